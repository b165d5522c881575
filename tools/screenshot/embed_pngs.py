#!/usr/bin/env python3
"""Writes PNG files into the image collection of a stored window description.

  embed_pngs.py [--property "NAME = VALUE"]... FORM.dfm COMPONENT PNG...

Replaces the Images list of the TkxGPImageCollection named COMPONENT in FORM.dfm with one
item per PNG, in the order given, its PngImage.Data being the file's bytes, followed by the
properties given with --property (for example "VirtualWidth = 16" or "DrawStyle = idsStretch"). The blocks of a
description that holds artwork are made by this script from the PNG sources (see the
description's folder for the command line); they are never edited by hand.
"""
import re
import sys


def png_item(path, indent, properties):
    data = open(path, "rb").read()
    if not data.startswith(b"\x89PNG\r\n\x1a\n"):
        sys.exit(f"embed_pngs: {path}: not a PNG file")
    hexed = data.hex().upper()
    rows = [hexed[i:i + 64] for i in range(0, len(hexed), 64)]
    pad = " " * indent
    lines = [f"{pad}item", f"{pad}  PngImage.Data = {{"]
    lines += [f"{pad}    {row}" for row in rows]
    lines[-1] += "}"
    lines += [f"{pad}  {p}" for p in properties]
    lines.append(f"{pad}end")
    return lines


def main(argv):
    properties = []
    while len(argv) > 2 and argv[1] == "--property":
        if "=" not in argv[2]:
            sys.exit(f"embed_pngs: --property {argv[2]!r}: not NAME = VALUE")
        properties.append(argv[2].strip())
        argv = argv[:1] + argv[3:]
    if len(argv) < 4:
        sys.exit(__doc__.strip())
    form, name, pngs = argv[1], argv[2], argv[3:]
    lines = open(form, encoding="utf-8").read().split("\n")
    head = re.compile(r"^(\s*)object " + re.escape(name) + r": TkxGPImageCollection\s*$")
    start = next((i for i, l in enumerate(lines) if head.match(l)), None)
    if start is None:
        sys.exit(f"embed_pngs: {form}: no TkxGPImageCollection named {name}")
    indent = len(head.match(lines[start]).group(1)) + 2
    # The collection's own lines up to its end: an Images list (replaced) or none (added).
    end = start + 1
    while lines[end].strip() != "end" or len(lines[end]) - len(lines[end].lstrip()) != indent - 2:
        end += 1
    body = lines[start + 1:end]
    first = next((i for i, l in enumerate(body) if l.strip().startswith("Images = <")), None)
    if first is not None:
        last = first
        while not body[last].rstrip().endswith(">") or body[last].strip().startswith("PngImage"):
            last += 1
        del body[first:last + 1]
    items = [f"{' ' * indent}Images = <"]
    for p in pngs:
        items += png_item(p, indent + 2, properties)
    items[-1] += ">"
    body[0:0] = items
    lines[start + 1:end] = body
    open(form, "w", encoding="utf-8").write("\n".join(lines))


if __name__ == "__main__":
    main(sys.argv)
