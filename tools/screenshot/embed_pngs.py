#!/usr/bin/env python3
"""Writes PNG files into a stored window description.

  embed_pngs.py [--property "NAME = VALUE"]... FORM.dfm COMPONENT PNG...
  embed_pngs.py --image-list FORM.dfm COMPONENT PNG...

The first form replaces the Images list of the TkxGPImageCollection named COMPONENT in
FORM.dfm with one item per PNG, in the order given, its PngImage.Data being the file's bytes,
followed by the properties given with --property (for example "VirtualWidth = 16" or
"DrawStyle = idsStretch").

The second form replaces the Bitmap block of the TImageList named COMPONENT with the PNGs as
its images, in the order given. Every PNG must be 8-bit RGBA and as large as the list's Width
and Height. The block is the image list's stored form: "KXIL", version 1, no masks, the image
size and count, then one PNG holding the images side by side in a grid (see
host/graphics/ImgListStream.cpp); their pixels are copied unchanged.

The blocks of a description that holds artwork are made by this script from the PNG sources
(see the description's folder for the command line); they are never edited by hand.
"""
import re
import struct
import sys
import zlib

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def read_png(path):
    data = open(path, "rb").read()
    if not data.startswith(PNG_SIGNATURE):
        sys.exit(f"embed_pngs: {path}: not a PNG file")
    return data


def hex_block(data, indent, head):
    """The lines of a binary property: `head = {` then the bytes in rows of 32."""
    hexed = data.hex().upper()
    rows = [hexed[i:i + 64] for i in range(0, len(hexed), 64)]
    pad = " " * indent
    lines = [f"{pad}{head} = {{"] + [f"{pad}  {row}" for row in rows]
    lines[-1] += "}"
    return lines


def png_item(path, indent, properties):
    pad = " " * indent
    lines = [f"{pad}item"] + hex_block(read_png(path), indent + 2, "PngImage.Data")
    lines += [f"{pad}  {p}" for p in properties]
    lines.append(f"{pad}end")
    return lines


# ---- PNG pixels (8-bit RGBA, not interlaced: what the artwork tools write) -------------------

def decode_rgba(path):
    """(width, height, rows of width*4 bytes) of an 8-bit RGBA PNG."""
    data = read_png(path)
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    if header is None:
        sys.exit(f"embed_pngs: {path}: no IHDR chunk")
    w, h, depth, colour, _, _, interlace = header
    if depth != 8 or colour != 6 or interlace != 0:
        sys.exit(f"embed_pngs: {path}: not an 8-bit RGBA PNG without interlacing")
    raw = zlib.decompress(idat)
    stride = w * 4
    if len(raw) != h * (stride + 1):
        sys.exit(f"embed_pngs: {path}: image data of the wrong size")
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - 4] if x >= 4 else 0
            b = prev[x]
            c = prev[x - 4] if x >= 4 else 0
            if f == 1:
                line[x] = (line[x] + a) & 255
            elif f == 2:
                line[x] = (line[x] + b) & 255
            elif f == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[x] = (line[x] + pred) & 255
            elif f != 0:
                sys.exit(f"embed_pngs: {path}: unknown row filter {f}")
        rows.append(bytes(line))
        prev = line
    return w, h, rows


def encode_rgba(w, h, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\x00" + r for r in rows)
    return (PNG_SIGNATURE + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def image_list_block(pngs, w, h):
    """The stored form of an image list holding the PNGs (one row of cells while it fits)."""
    n = len(pngs)
    cols = min(n, 32768 // w)
    grid_rows = (n + cols - 1) // cols
    rows = [bytearray(cols * w * 4) for _ in range(grid_rows * h)]
    for i, path in enumerate(pngs):
        pw, ph, pixels = decode_rgba(path)
        if (pw, ph) != (w, h):
            sys.exit(f"embed_pngs: {path}: {pw} x {ph}, the list holds {w} x {h} images")
        cx, cy = (i % cols) * w * 4, (i // cols) * h
        for y in range(h):
            rows[cy + y][cx:cx + w * 4] = pixels[y]
    picture = encode_rgba(cols * w, grid_rows * h, rows)
    return b"KXIL" + struct.pack("<HHIIII", 1, 0, w, h, n, len(picture)) + picture


# ---- editing the description -----------------------------------------------------------------

def find_object(lines, name, cls, form):
    head = re.compile(r"^(\s*)object " + re.escape(name) + r": " + cls + r"\s*$")
    start = next((i for i, l in enumerate(lines) if head.match(l)), None)
    if start is None:
        sys.exit(f"embed_pngs: {form}: no {cls} named {name}")
    indent = len(head.match(lines[start]).group(1)) + 2
    end = start + 1
    while lines[end].strip() != "end" or len(lines[end]) - len(lines[end].lstrip()) != indent - 2:
        end += 1
    return start, end, indent


def integer_property(body, name, default):
    for l in body:
        m = re.match(r"^\s*" + name + r" = (\d+)\s*$", l)
        if m:
            return int(m.group(1))
    return default


def drop_block(body, prefix, closing):
    """Removes the property starting with `prefix` up to the line ending in `closing`."""
    first = next((i for i, l in enumerate(body) if l.strip().startswith(prefix)), None)
    if first is None:
        return None
    last = first
    while not body[last].rstrip().endswith(closing) or (
            closing == ">" and body[last].strip().startswith("PngImage")):
        last += 1
    del body[first:last + 1]
    return first


def embed_collection(form, name, pngs, properties):
    lines = open(form, encoding="utf-8").read().split("\n")
    start, end, indent = find_object(lines, name, "TkxGPImageCollection", form)
    body = lines[start + 1:end]
    drop_block(body, "Images = <", ">")
    items = [f"{' ' * indent}Images = <"]
    for p in pngs:
        items += png_item(p, indent + 2, properties)
    items[-1] += ">"
    body[0:0] = items
    lines[start + 1:end] = body
    open(form, "w", encoding="utf-8").write("\n".join(lines))


def embed_image_list(form, name, pngs):
    lines = open(form, encoding="utf-8").read().split("\n")
    start, end, indent = find_object(lines, name, "TImageList", form)
    body = lines[start + 1:end]
    drop_block(body, "Bitmap = {", "}")
    w, h = integer_property(body, "Width", 16), integer_property(body, "Height", 16)
    body += hex_block(image_list_block(pngs, w, h), indent, "Bitmap")
    lines[start + 1:end] = body
    open(form, "w", encoding="utf-8").write("\n".join(lines))


def main(argv):
    if len(argv) > 1 and argv[1] == "--image-list":
        if len(argv) < 5:
            sys.exit(__doc__.strip())
        embed_image_list(argv[2], argv[3], argv[4:])
        return
    properties = []
    while len(argv) > 2 and argv[1] == "--property":
        if "=" not in argv[2]:
            sys.exit(f"embed_pngs: --property {argv[2]!r}: not NAME = VALUE")
        properties.append(argv[2].strip())
        argv = argv[:1] + argv[3:]
    if len(argv) < 4:
        sys.exit(__doc__.strip())
    embed_collection(argv[1], argv[2], argv[3:], properties)


if __name__ == "__main__":
    main(sys.argv)
