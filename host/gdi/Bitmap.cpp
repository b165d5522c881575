// Bitmaps: DIB sections, compatible and device-dependent bitmaps, row transfer.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "host/gdi/GdiInternal.h"
#include "host/rtl/ReaderLimits.h"

namespace vcl {

namespace {

// Rows are padded to a multiple of four bytes: width 3 at 24 bits is 72 bits, (72 + 31) / 32 = 3
// words, so 12 bytes; width 10 at 1 bit gives 4 bytes.
int StrideFor(int width, int bpp) { return ((width * bpp + 31) / 32) * 4; }

bool ValidBpp(int bpp) { return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 24 || bpp == 32; }

// Returns null for a non-positive size, a depth ValidBpp rejects, more than MaxImagePixels pixels,
// or a failed allocation. Otherwise the pixels are zero-filled by calloc.
BitmapObject* NewBitmap(int width, int height, int bpp, bool topDown) {
  if (width <= 0 || height <= 0 || !ValidBpp(bpp)) return nullptr;
  // The product is taken in 64 bits so that a large width times height cannot overflow int before
  // the limit is checked.
  if ((long long)width * height > MaxImagePixels) return nullptr;
  auto* b = new BitmapObject;
  b->Width = width;
  b->Height = height;
  b->BitsPerPixel = bpp;
  b->Stride = StrideFor(width, bpp);
  b->TopDown = topDown;
  b->Bits = static_cast<BYTE*>(std::calloc(size_t(b->Stride) * size_t(height), 1));
  if (!b->Bits) {
    delete b;
    return nullptr;
  }
  return b;
}

// Palette entries become opaque pixels; the reserved byte of the RGBQUAD is not used.
inline std::uint32_t PaletteWord(const RGBQUAD& q) {
  return 0xFF000000u | (std::uint32_t(q.rgbRed) << 16) | (std::uint32_t(q.rgbGreen) << 8) | q.rgbBlue;
}

// Reads pixel x of a native row as a 0xAARRGGBB word.
inline std::uint32_t ReadNative(const BitmapObject* b, const BYTE* row, int x) {
  // A 32-bit pixel is returned with its own alpha byte, a 24-bit one is made opaque, and indexed
  // depths are looked up in the palette.
  switch (b->BitsPerPixel) {
    case 32: return reinterpret_cast<const std::uint32_t*>(row)[x];
    case 24: {
      const BYTE* p = row + x * 3;
      return 0xFF000000u | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
    }
    default: {
      int bpp = b->BitsPerPixel;
      int bit = x * bpp;
      // Indexed pixels are packed from the most significant bit. At 4 bits, x = 3 is bit 12, so
      // byte 1 with shift 8 - 4 - 4 = 0, the low nibble. At 1 bit, x = 2 has shift 5.
      int shift = 8 - bpp - (bit & 7);
      int idx = (row[bit >> 3] >> shift) & ((1 << bpp) - 1);
      // An index beyond the palette reads as opaque black.
      if (idx < int(b->Palette.size())) return PaletteWord(b->Palette[idx]);
      return 0xFF000000u;
    }
  }
}

// Squared RGB distance, ignoring alpha; on a tie the lower index wins, and an empty palette yields
// 0.
int NearestPaletteIndex(const std::vector<RGBQUAD>& pal, std::uint32_t px) {
  int r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, bl = px & 0xFF;
  int best = 0, bestD = std::numeric_limits<int>::max();
  for (size_t i = 0; i < pal.size(); ++i) {
    int dr = r - pal[i].rgbRed, dg = g - pal[i].rgbGreen, db = bl - pal[i].rgbBlue;
    int d = dr * dr + dg * dg + db * db;
    if (d < bestD) {
      bestD = d;
      best = int(i);
      if (d == 0) break;
    }
  }
  return best;
}

// lastPx caches the previous palette lookup; -1 (no 32-bit pixel has that value) means none.
inline void WriteNative(BitmapObject* b, BYTE* row, int x, std::uint32_t px, std::int64_t& lastPx,
                        int& lastIdx) {
  // At 32 bits the word is stored with its alpha, at 24 bits alpha is dropped, and indexed depths
  // store the nearest palette index.
  switch (b->BitsPerPixel) {
    case 32: reinterpret_cast<std::uint32_t*>(row)[x] = px; break;
    case 24: {
      BYTE* p = row + x * 3;
      p[0] = BYTE(px);
      p[1] = BYTE(px >> 8);
      p[2] = BYTE(px >> 16);
      break;
    }
    default: {
      // The cache is 64-bit so that its starting value -1 can never equal a pixel, which forces
      // the first lookup.
      if (std::int64_t(px) != lastPx) {
        lastPx = std::int64_t(px);
        lastIdx = NearestPaletteIndex(b->Palette, px);
      }
      int bpp = b->BitsPerPixel;
      int bit = x * bpp;
      int shift = 8 - bpp - (bit & 7);
      BYTE mask = BYTE(((1 << bpp) - 1) << shift);
      // Only the bits of pixel x change; the neighbours sharing the byte are kept by the mask.
      row[bit >> 3] = BYTE((row[bit >> 3] & ~mask) | ((lastIdx << shift) & mask));
      break;
    }
  }
}

// Black and white for 1 bit, otherwise a grey ramp: at 4 bits, i * 255 / 15 gives 0, 17, 34, ...
// 255.
void DefaultPalette(BitmapObject* b) {
  int n = 1 << b->BitsPerPixel;
  b->Palette.assign(size_t(n), RGBQUAD{});
  if (n == 2) {
    b->Palette[1] = {255, 255, 255, 0};
    return;
  }
  for (int i = 0; i < n; ++i) {
    BYTE v = BYTE(i * 255 / (n - 1));
    b->Palette[i] = {v, v, v, 0};
  }
}

// GetDIBits into 1, 4 or 8 bits per pixel. A bitmap of that depth hands over its own indexes
// and colour table; any other is mapped to the nearest colour of the default table of the
// depth (black and white, or a grey ramp).
int GetIndexedDIBits(BitmapObject* b, UINT start, UINT lines, BYTE* out, bool topDown,
                     BITMAPINFO* info) {
  // The requested depth comes from the caller's header; the source may have any depth.
  const int bpp = info->bmiHeader.biBitCount;
  const int dstStride = StrideFor(b->Width, bpp);
  const bool sameDepth = b->BitsPerPixel == bpp;
  std::vector<RGBQUAD> palette;
  if (sameDepth && !b->Palette.empty()) {
    palette = b->Palette;
  } else {
    const int n = 1 << bpp;
    palette.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
      BYTE v = BYTE(i * 255 / (n - 1));
      palette[size_t(i)] = {v, v, v, 0};
    }
  }
  // The table is brought to exactly 2^bpp entries, padded with black or cut, because the memcpy
  // below fills that many.
  palette.resize(size_t(1) << bpp);
  std::memcpy(info->bmiColors, palette.data(), palette.size() * sizeof(RGBQUAD));
  // A biClrUsed of 0 declares that the full 2^bpp table was written.
  info->bmiHeader.biClrUsed = 0;
  info->bmiHeader.biSizeImage = DWORD(dstStride) * DWORD(b->Height);
  // A lastIdx of -1 marks that no lookup is cached yet, so the first pixel is always matched.
  std::uint32_t lastPx = 0;
  int lastIdx = -1;
  UINT done = 0;
  for (UINT i = 0; i < lines; ++i) {
    UINT fromBottom = start + i;
    // start counts scan lines from the bottom, so lines past the image's top end the copy.
    if (fromBottom >= UINT(b->Height)) break;
    const BYTE* srow = BitmapRow(b, b->Height - 1 - int(fromBottom));
    BYTE* drow = topDown ? out + size_t(int(lines) - 1 - int(i)) * dstStride : out + size_t(i) * dstStride;
    if (sameDepth) {
      // With equal width and depth both strides are equal, so whole native rows are copied.
      std::memcpy(drow, srow, size_t(std::min(dstStride, b->Stride)));
    } else {
      // The row is cleared because the indexes below are ORed into it.
      std::memset(drow, 0, size_t(dstStride));
      for (int x = 0; x < b->Width; ++x) {
        std::uint32_t px = ReadNative(b, srow, x);
        if (lastIdx < 0 || px != lastPx) {
          lastPx = px;
          lastIdx = NearestPaletteIndex(palette, px);
        }
        int bit = x * bpp;
        drow[bit >> 3] = BYTE(drow[bit >> 3] | (lastIdx << (8 - bpp - (bit & 7))));
      }
    }
    ++done;
  }
  return int(done);
}

}  // namespace

// The surface may have been created over Bits, so it is destroyed before the buffer is freed.
BitmapObject::~BitmapObject() {
  if (Surface) cairo_surface_destroy(Surface);
  std::free(Bits);
}

// A bitmap for which IsShadow() is false gets a surface over its own bits, so drawing writes them
// in place. Otherwise a separate ARGB32 surface is created and refilled from the native rows on
// each call.
cairo_surface_t* BitmapSurface(BitmapObject* b) {
  if (!b) return nullptr;
  if (!b->Surface) {
    if (!b->IsShadow()) {
      b->Surface = cairo_image_surface_create_for_data(b->Bits, CAIRO_FORMAT_ARGB32, b->Width,
                                                       b->Height, b->Stride);
    } else {
      b->Surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, b->Width, b->Height);
    }
    // On failure Surface is left null, so a later call tries again.
    if (cairo_surface_status(b->Surface) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(b->Surface);
      b->Surface = nullptr;
      return nullptr;
    }
  }
  if (b->IsShadow()) {
    // Cairo must be flushed before its pixels are written directly and marked dirty afterwards.
    cairo_surface_flush(b->Surface);
    int sw;
    std::uint32_t* dst = SurfacePixels(b->Surface, sw);
    for (int y = 0; y < b->Height; ++y) {
      const BYTE* row = BitmapRow(b, y);
      std::uint32_t* d = dst + size_t(y) * sw;
      if (b->BitsPerPixel == 32) {
        std::memcpy(d, row, size_t(b->Width) * 4);
      } else {
        for (int x = 0; x < b->Width; ++x) d[x] = ReadNative(b, row, x);
      }
    }
    cairo_surface_mark_dirty(b->Surface);
  }
  return b->Surface;
}

// This is the reverse of BitmapSurface for shadow bitmaps: the surface's pixels are written back
// into the native depth. It does nothing until BitmapSurface has created the surface.
void StoreShadow(BitmapObject* b) {
  if (!b || !b->Surface || !b->IsShadow()) return;
  cairo_surface_flush(b->Surface);
  int sw;
  const std::uint32_t* src = SurfacePixels(b->Surface, sw);
  // One palette cache serves the whole image, so a run of equal colours costs one lookup.
  std::int64_t lastPx = -1;
  int lastIdx = 0;
  for (int y = 0; y < b->Height; ++y) {
    BYTE* row = BitmapRow(b, y);
    const std::uint32_t* s = src + size_t(y) * sw;
    if (b->BitsPerPixel == 32) {
      std::memcpy(row, s, size_t(b->Width) * 4);
    } else {
      for (int x = 0; x < b->Width; ++x) WriteNative(b, row, x, s[x], lastPx, lastIdx);
    }
  }
}

// *bits is cleared first, so every failure leaves the caller with null. The usage argument is
// ignored and the colour table is always read as RGB entries.
HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, void*, DWORD) {
  if (bits) *bits = nullptr;
  if (!info) return nullptr;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS) return nullptr;
  if (h.biCompression == BI_BITFIELDS && h.biBitCount != 32) return nullptr;
  // The most negative LONG has no positive counterpart, so the negation below would overflow.
  if (h.biHeight == std::numeric_limits<LONG>::min()) return nullptr;
  int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  BitmapObject* b = NewBitmap(h.biWidth, height, h.biBitCount, h.biHeight < 0);
  if (!b) return nullptr;
  b->IsDib = true;
  if (h.biBitCount <= 8) {
    int n = 1 << h.biBitCount;
    // biClrUsed is capped at 2^bpp. For example, 8 bits with biClrUsed 16 copies 16 entries, and
    // the resize pads the rest to 256 with black.
    int used = h.biClrUsed ? int(std::min<DWORD>(h.biClrUsed, DWORD(n))) : n;
    b->Palette.assign(info->bmiColors, info->bmiColors + used);
    b->Palette.resize(size_t(n));
  }
  if (h.biCompression == BI_BITFIELDS) {
    // With BI_BITFIELDS the three masks are read from where the colour table would start.
    std::memcpy(b->Masks, info->bmiColors, sizeof b->Masks);
  }
  if (bits) *bits = b->Bits;
  (void)usage;
  return b;
}

HBITMAP CreateDIB32(int width, int height, void** bits) {
  BITMAPINFO bi{};
  bi.bmiHeader.biWidth = width;
  // A negative height asks CreateDIBSection for a top-down bitmap.
  bi.bmiHeader.biHeight = -height;
  bi.bmiHeader.biBitCount = 32;
  return CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, bits);
}

// The result is always 32-bit top-down whatever the DC; a negative size makes NewBitmap return
// null.
HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
  if (width == 0 || height == 0) {
    // Win32 hands out a 1x1 monochrome bitmap for an empty size; a 1x1 surface serves.
    width = height = 1;
  }
  return NewBitmap(width, height, 32, true);
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bpp, const void* bits) {
  // Only 1-bit and 32-bit device-dependent bitmaps are made; any other depth or plane count
  // returns null.
  if (planes != 1 || (bpp != 1 && bpp != 32)) return nullptr;
  BitmapObject* b = NewBitmap(width, height, int(bpp), true);
  if (!b) return nullptr;
  if (bpp == 1) DefaultPalette(b);
  if (bits) {
    // Device-dependent rows are WORD aligned.
    int srcStride = ((width * int(bpp) + 15) / 16) * 2;
    const BYTE* s = static_cast<const BYTE*>(bits);
    for (int y = 0; y < height; ++y)
      std::memcpy(BitmapRow(b, y), s + size_t(y) * srcStride, size_t(std::min(srcStride, b->Stride)));
  }
  return b;
}

int GetObject(HBITMAP b, BITMAP* out) {
  if (!LiveObject(b) || !out) return 0;
  out->bmType = 0;
  out->bmWidth = b->Width;
  out->bmHeight = b->Height;
  out->bmWidthBytes = b->Stride;
  out->bmPlanes = 1;
  out->bmBitsPixel = WORD(b->BitsPerPixel);
  // Only a DIB section exposes its pixel pointer.
  out->bmBits = b->IsDib ? b->Bits : nullptr;
  return sizeof(BITMAP);
}

int GetObject(HBITMAP b, DIBSECTION* out) {
  if (!LiveObject(b) || !out) return 0;
  GetObject(b, &out->dsBm);
  if (!b->IsDib) return sizeof(BITMAP);
  out->dsBmih = BITMAPINFOHEADER{};
  out->dsBmih.biWidth = b->Width;
  out->dsBmih.biHeight = b->TopDown ? -b->Height : b->Height;
  out->dsBmih.biBitCount = WORD(b->BitsPerPixel);
  // BI_BITFIELDS is reported whenever any mask was set at creation.
  out->dsBmih.biCompression = (b->Masks[0] | b->Masks[1] | b->Masks[2]) ? BI_BITFIELDS : BI_RGB;
  out->dsBmih.biSizeImage = DWORD(b->Stride) * DWORD(b->Height);
  out->dsBmih.biClrUsed = b->BitsPerPixel <= 8 ? DWORD(1 << b->BitsPerPixel) : 0;
  std::memcpy(out->dsBitfields, b->Masks, sizeof b->Masks);
  return sizeof(DIBSECTION);
}

TSize GetBitmapDimension(HBITMAP b) { return LiveObject(b) ? TSize{b->Width, b->Height} : TSize{}; }

bool GdiFlush() { return true; }

int GetDIBits(HDC, HBITMAP b, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT) {
  if (!LiveObject(b) || !info) return 0;
  BITMAPINFOHEADER& h = info->bmiHeader;
  // With no buffer the call only fills the header, and the colour table for depths up to 8, then
  // returns the height.
  if (!bits) {
    if (h.biBitCount == 0) h.biBitCount = WORD(b->BitsPerPixel);
    h.biWidth = b->Width;
    h.biHeight = b->TopDown ? -b->Height : b->Height;
    h.biPlanes = 1;
    h.biCompression = BI_RGB;
    // The image size uses the requested depth, which may differ from the bitmap's.
    h.biSizeImage = DWORD(StrideFor(b->Width, h.biBitCount)) * DWORD(b->Height);
    if (h.biBitCount <= 8 && !b->Palette.empty())
      std::memcpy(info->bmiColors, b->Palette.data(),
                  std::min<size_t>(b->Palette.size(), 256) * sizeof(RGBQUAD));
    return b->Height;
  }
  int bpp = h.biBitCount;
  // Width and the magnitude of the height must match the bitmap exactly; no scaling is done.
  if (!ValidBpp(bpp) || h.biWidth != b->Width) return 0;
  if (h.biCompression != BI_RGB) return 0;
  if (h.biHeight == std::numeric_limits<LONG>::min()) return 0;
  int absH = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  if (absH != b->Height) return 0;
  bool topDown = h.biHeight < 0;
  int dstStride = StrideFor(b->Width, bpp);
  BYTE* out = static_cast<BYTE*>(bits);
  if (bpp <= 8) return GetIndexedDIBits(b, start, lines, out, topDown, info);
  UINT done = 0;
  // `start` counts scan lines from the bottom of the image, as in Win32.
  for (UINT i = 0; i < lines; ++i) {
    UINT fromBottom = start + i;
    if (fromBottom >= UINT(b->Height)) break;
    int y = b->Height - 1 - int(fromBottom);  // row index from the top
    const BYTE* srow = BitmapRow(b, y);
    // Bottom-up output holds the lowest requested line first; top-down output the highest.
    BYTE* drow = topDown ? out + size_t(int(lines) - 1 - int(i)) * dstStride
                         : out + size_t(i) * dstStride;
    for (int x = 0; x < b->Width; ++x) {
      std::uint32_t px = ReadNative(b, srow, x);
      // 32-bit output keeps each pixel's alpha byte, while 24-bit output stores blue, green and
      // red.
      if (bpp == 32) {
        reinterpret_cast<std::uint32_t*>(drow)[x] = px;
      } else {
        drow[x * 3] = BYTE(px);
        drow[x * 3 + 1] = BYTE(px >> 8);
        drow[x * 3 + 2] = BYTE(px >> 16);
      }
    }
    ++done;
  }
  return int(done);
}

int SetDIBits(HDC, HBITMAP b, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
              UINT) {
  if (!LiveObject(b) || !info || !bits) return 0;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  int bpp = h.biBitCount;
  // Only 24- and 32-bit sources are accepted. Only the sign of biHeight is read, to choose the row
  // order.
  if ((bpp != 24 && bpp != 32) || h.biWidth != b->Width || h.biCompression != BI_RGB) return 0;
  bool topDown = h.biHeight < 0;
  int srcStride = StrideFor(b->Width, bpp);
  const BYTE* in = static_cast<const BYTE*>(bits);
  std::int64_t lastPx = -1;
  int lastIdx = 0;
  UINT done = 0;
  for (UINT i = 0; i < lines; ++i) {
    UINT fromBottom = start + i;
    if (fromBottom >= UINT(b->Height)) break;
    int y = b->Height - 1 - int(fromBottom);
    const BYTE* srow = topDown ? in + size_t(int(lines) - 1 - int(i)) * srcStride
                               : in + size_t(i) * srcStride;
    BYTE* drow = BitmapRow(b, y);
    for (int x = 0; x < b->Width; ++x) {
      std::uint32_t px = bpp == 32 ? reinterpret_cast<const std::uint32_t*>(srow)[x]
                                   : 0xFF000000u | (std::uint32_t(srow[x * 3 + 2]) << 16) |
                                         (std::uint32_t(srow[x * 3 + 1]) << 8) | srow[x * 3];
      WriteNative(b, drow, x, px, lastPx, lastIdx);
    }
    ++done;
  }
  // Cairo is told the shared pixels changed. Shadow bitmaps need no marking because BitmapSurface
  // refills them.
  if (b->Surface && !b->IsShadow()) cairo_surface_mark_dirty(b->Surface);
  return int(done);
}

}  // namespace vcl
