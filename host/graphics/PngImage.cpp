// TPngImage.
#include "host/graphics/PngImage.h"

#include <cstring>
#include <string>

#include "host/gdi/Codecs.h"
#include "host/gdi/GdiDraw.h"
#include "host/graphics/Canvas.h"
#include "host/graphics/GraphicsInternal.h"
#include "host/rtl/ScopeGuards.h"
#include "host/rtl/Streams.h"

namespace vcl {

using graphics_detail::BitmapWords;

namespace {

std::uint32_t BigEndian32(const Byte* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
         p[3];
}

// Length of the PNG at the start of data: up to and including the IEND chunk, or everything
// when no complete IEND chunk is found (the decoder then reports what is wrong).
size_t PngLength(const std::vector<Byte>& data) {
  // Skips the eight-byte signature. Each chunk is a 4-byte length, a 4-byte type, the data and a
  // 4-byte CRC, hence length + 12; the sum is taken in 64 bits so a huge length cannot wrap.
  // Example: an IHDR chunk of 13 data bytes (25 in all), then IEND (12): pos goes 8, 33, 45, and
  // 45 is returned.
  size_t pos = 8;
  while (pos + 12 <= data.size()) {
    std::uint64_t next = std::uint64_t(pos) + 12 + BigEndian32(&data[pos]);
    if (next > data.size()) break;
    // The type is tested before pos moves past the chunk, so the length returned includes IEND's
    // CRC.
    bool end = std::memcmp(&data[pos + 4], "IEND", 4) == 0;
    pos = size_t(next);
    if (end) return pos;
  }
  return data.size();
}

// Colour types that carry alpha always count as partial; for the others the decoded pixels decide,
// and any classification other than Partial or Bit counts as none.
TPngTransparencyMode ModeOf(Byte colorType, const std::uint32_t* px, size_t count) {
  if (colorType == COLOR_RGBALPHA || colorType == COLOR_GRAYSCALEALPHA) return ptmPartial;
  switch (ClassifyTransparency(px, count)) {
    case TImageTransparency::Partial: return ptmPartial;
    case TImageTransparency::Bit: return ptmBit;
    default: return ptmNone;
  }
}

}  // namespace

TPngImage::TPngImage() = default;

TPngImage::~TPngImage() { FreeDrawCache(); }

// The DC is deleted before the bitmap selected into it. Both are reset to nullptr so DrawInto
// rebuilds the cache and a second call does nothing.
void TPngImage::FreeDrawCache() {
  if (FDrawDC) DeleteDC(FDrawDC);
  if (FDrawBitmap) DeleteObject(FDrawBitmap);
  FDrawDC = nullptr;
  FDrawBitmap = nullptr;
}

// Every change of content passes through here. The draw cache is dropped first because it holds a
// premultiplied copy of the old pixels. file keeps the original PNG bytes for SaveToStream; an
// empty file means the pixels are re-encoded when saved.
void TPngImage::SetPixels(int width, int height, std::vector<std::uint32_t> pixels,
                          Byte colorType, Byte bitDepth, std::vector<Byte> file) {
  FreeDrawCache();
  FWidth = width;
  FHeight = height;
  FPixels = std::move(pixels);
  FFile = std::move(file);
  FColorType = colorType;
  FBitDepth = bitDepth;
  FMode = ModeOf(colorType, FPixels.data(), FPixels.size());
  Changed(this);
}

// Out-of-range coordinates give 0. Rows are stored without padding, FWidth words each.
std::uint32_t TPngImage::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= FWidth || y >= FHeight) return 0;
  return FPixels[size_t(y) * size_t(FWidth) + size_t(x)];
}

// The product is taken in Int64, so for example 100000 x 100000 cannot overflow before the check.
// A zero side gives an empty image. Otherwise the new pixels are all zero, so the alpha byte is
// zero and every pixel is fully transparent.
void TPngImage::SetSize(int width, int height) {
  if (width < 0 || height < 0 || width > MaxImageSide || height > MaxImageSide ||
      Int64(width) * height > MaxImagePixels)
    throw EInvalidGraphicOperation(u"Invalid PNG size " + S(std::to_string(width)) + u" x " +
                                   S(std::to_string(height)));
  if (width == 0 || height == 0) {
    SetPixels(0, 0, {}, COLOR_RGBALPHA, 8, {});
    return;
  }
  SetPixels(width, height, std::vector<std::uint32_t>(size_t(width) * size_t(height), 0u),
            COLOR_RGBALPHA, 8, {});
}

// ---- files ------------------------------------------------------------------------------------

void TPngImage::LoadFromStream(TStream* stream) {
  Int64 start = stream->Position();
  Int64 avail = stream->Size() - start;
  String name = SourceName().empty() ? String(u"PNG stream") : SourceName();
  if (avail <= 0) throw EInvalidGraphic(name + u": no PNG data");
  std::vector<Byte> data(static_cast<size_t>(avail));
  stream->ReadBuffer(data.data(), avail);
  // Only the bytes up to IEND are decoded and kept, so data after the PNG in the same stream is
  // left for the next reader.
  size_t length = PngLength(data);
  TDecodedImage img;
  {
    // A stream that holds no readable PNG is left where it was.
    TOnFailure rewind([&] { stream->SetPosition(start); });
    img = DecodePng(data.data(), length, name);
  }
  // On success the stream sits just after IEND; for example, a start of 100 and a length of 45
  // leave it at 145.
  stream->SetPosition(start + Int64(length));
  // Trimmed to the PNG alone, so SaveToStream writes back exactly the bytes that were loaded.
  data.resize(length);
  SetPixels(img.Width, img.Height, std::move(img.Pixels), Byte(img.SourceColorType),
            Byte(img.SourceBitDepth), std::move(data));
}

// An empty image writes nothing. Loaded bytes go out unchanged; pixels from SetSize or from a
// bitmap are encoded afresh, with a stride of one row.
void TPngImage::SaveToStream(TStream* stream) {
  if (Empty()) return;
  if (!FFile.empty()) {
    stream->WriteBuffer(FFile.data(), Int64(FFile.size()));
    return;
  }
  std::vector<Byte> png = EncodePng(FPixels.data(), FWidth, FHeight, FWidth);
  stream->WriteBuffer(png.data(), Int64(png.size()));
}

// ---- conversion -----------------------------------------------------------------------------

void TPngImage::Assign(TPersistent* source) {
  if (source == this) return;
  if (!source) {
    SetPixels(0, 0, {}, COLOR_RGBALPHA, 8, {});
    return;
  }
  if (auto* p = dynamic_cast<TPngImage*>(source)) {
    // The original file bytes are copied too, so the copy saves the same PNG.
    SetPixels(p->FWidth, p->FHeight, p->FPixels, p->FColorType, p->FBitDepth, p->FFile);
    return;
  }
  if (auto* b = dynamic_cast<TBitmap*>(source)) {
    if (b->Empty() || !b->Handle()) {
      SetPixels(0, 0, {}, COLOR_RGBALPHA, 8, {});
      return;
    }
    int w = b->Width(), h = b->Height(), stride;
    const std::uint32_t* px = BitmapWords(b->Handle(), stride);
    if (!px) throw EInvalidGraphicOperation(u"Cannot read the bitmap's pixels");
    std::vector<std::uint32_t> out(size_t(w) * size_t(h));
    // Pixels carry alpha only at 32 bits with a format other than afIgnored. Otherwise, for a
    // transparent bitmap, pixels matching TransparentColor become fully transparent and all others
    // fully opaque.
    bool alpha = b->BitsPerPixel() == 32 && b->AlphaFormat() != afIgnored;
    bool keyed = !alpha && b->Transparent();
    std::uint32_t key = 0;
    // Only the low 24 colour bits are compared, so the key ignores whatever is in the top byte.
    if (keyed) key = OpaquePixel(COLORREF(b->TransparentColor())) & 0xFFFFFFu;
    bool opaque = true;
    for (int y = 0; y < h; ++y) {
      const std::uint32_t* s = px + size_t(y) * size_t(stride);
      std::uint32_t* d = &out[size_t(y) * size_t(w)];
      if (alpha && b->AlphaFormat() == afPremultiplied)
        UnpremultiplyRow(s, d, size_t(w));
      else if (alpha)
        std::memcpy(d, s, size_t(w) * 4);
      else
        for (int x = 0; x < w; ++x)
          d[x] = keyed && (s[x] & 0xFFFFFFu) == key ? 0u : s[x] | 0xFF000000u;
      // The scan stops at the first pixel that is not fully opaque; COLOR_RGB is chosen only when
      // every pixel has alpha 0xFF.
      for (int x = 0; x < w && opaque; ++x) opaque = (d[x] >> 24) == 0xFF;
    }
    // The colour type the picture would be saved with.
    SetPixels(w, h, std::move(out), opaque ? COLOR_RGB : COLOR_RGBALPHA, 8, {});
    return;
  }
  TGraphic::Assign(source);
}

void TPngImage::AssignTo(TPersistent* dest) {
  auto* b = dynamic_cast<TBitmap*>(dest);
  if (!b) {
    TGraphic::AssignTo(dest);
    return;
  }
  if (Empty()) {
    b->Assign(nullptr);
    return;
  }
  std::uint32_t* bits = nullptr;
  HBITMAP h = CreateDIB32(FWidth, FHeight, reinterpret_cast<void**>(&bits));
  if (!h) throw EOutOfResources(u"Cannot create a bitmap for the PNG image");
  // DIB rows may be padded, so the stride in words comes from the bitmap, while FPixels rows are
  // exactly FWidth words.
  int stride = h->Stride / 4;
  // Without transparency the alpha byte is forced to 0xFF and the bitmap is marked afIgnored.
  // Otherwise the straight pixels are copied and marked afDefined.
  bool opaque = FMode == ptmNone;
  for (int y = 0; y < FHeight; ++y) {
    const std::uint32_t* s = &FPixels[size_t(y) * size_t(FWidth)];
    std::uint32_t* d = bits + size_t(y) * size_t(stride);
    if (opaque)
      for (int x = 0; x < FWidth; ++x) d[x] = s[x] | 0xFF000000u;
    else
      std::memcpy(d, s, size_t(FWidth) * 4);
  }
  b->SetHandle(h, opaque ? afIgnored : afDefined);
}

// ---- drawing ----------------------------------------------------------------------------------

void TPngImage::Draw(TCanvas* canvas, const TRect& r) { DrawInto(canvas, r, 255); }

void TPngImage::DrawTransparent(TCanvas* canvas, const TRect& r, Byte opacity) {
  DrawInto(canvas, r, opacity);
}

void TPngImage::DrawInto(TCanvas* canvas, const TRect& r, Byte opacity) {
  if (Empty() || r.Width() <= 0 || r.Height() <= 0) return;
  HDC dst = canvas->HandleNoSelect();
  if (!dst) return;
  // The premultiplied copy and its DC are built on the first draw and reused until SetPixels or
  // the destructor frees them. AlphaBlend with AC_SRC_ALPHA expects premultiplied source pixels.
  if (!FDrawBitmap) {
    std::uint32_t* bits = nullptr;
    FDrawBitmap = CreateDIB32(FWidth, FHeight, reinterpret_cast<void**>(&bits));
    if (!FDrawBitmap) throw EOutOfResources(u"Cannot create a bitmap for the PNG image");
    int stride = FDrawBitmap->Stride / 4;
    for (int y = 0; y < FHeight; ++y)
      PremultiplyRow(&FPixels[size_t(y) * size_t(FWidth)], bits + size_t(y) * size_t(stride),
                     size_t(FWidth));
    FDrawDC = CreateCompatibleDC(nullptr);
    SelectObject(FDrawDC, FDrawBitmap);
  }
  BLENDFUNCTION blend;
  blend.SourceConstantAlpha = opacity;
  // Opaque images skip per-pixel alpha and use only the constant opacity.
  blend.AlphaFormat = FMode == ptmNone ? 0 : AC_SRC_ALPHA;
  // The whole image is stretched to r; for example, a 16x16 image in a 32x32 rect doubles on each
  // side.
  AlphaBlend(dst, r.Left, r.Top, r.Width(), r.Height(), FDrawDC, 0, 0, FWidth, FHeight, blend);
}

}  // namespace vcl
