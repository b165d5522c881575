// TBitmap: pixel storage in DIB sections, formats, alpha formats, drawing, BMP files.
#include <algorithm>
#include <cstring>
#include <vector>

#include "host/gdi/Codecs.h"
#include "host/gdi/GdiDraw.h"
#include "host/gdi/GdiInternal.h"
#include "host/graphics/Canvas.h"
#include "host/graphics/Graphic.h"
#include "host/graphics/GraphicsInternal.h"
#include "host/rtl/ScopeGuards.h"
#include "host/rtl/Streams.h"

namespace vcl {

using graphics_detail::BitmapWords;
using graphics_detail::TTempImage;

// ---- helpers --------------------------------------------------------------------------------

namespace {

// Any other format, including pfDevice and pf32bit, is stored as 32 bits per pixel.
int BppOf(TPixelFormat f) {
  switch (f) {
    case pf1bit: return 1;
    case pf4bit: return 4;
    case pf8bit: return 8;
    case pf24bit: return 24;
    default: return 32;
  }
}

TPixelFormat FormatOf(const BitmapObject* b) {
  switch (b->BitsPerPixel) {
    case 1: return pf1bit;
    case 4: return pf4bit;
    case 8: return pf8bit;
    case 24: return pf24bit;
    // A 32-bit handle counts as pf32bit only when it is a DIB.
    default: return b->IsDib ? pf32bit : pfDevice;
  }
}

String FormatName(TPixelFormat f) {
  static constexpr const char16_t* kNames[] = {u"pfDevice", u"pf1bit",  u"pf4bit",
                                               u"pf8bit",   u"pf15bit", u"pf16bit",
                                               u"pf24bit",  u"pf32bit", u"pfCustom"};
  // Indexes the names by enum value, so the names must follow the enum order from pfDevice to
  // pfCustom; any larger value gives "?".
  return unsigned(f) <= unsigned(pfCustom) ? kNames[f] : u"?";
}

// pfDevice is accepted; 15-bit, 16-bit, custom and unknown formats raise.
void CheckFormat(TPixelFormat f) {
  if (f == pf15bit || f == pf16bit || f == pfCustom || unsigned(f) > unsigned(pfCustom))
    throw EInvalidGraphicOperation(u"Pixel format " + FormatName(f) + u" is not supported");
}

void FillPalette(RGBQUAD* pal, int bpp) {
  // RGBQUAD stores blue, green, red in that order, with the reserved byte 0.
  auto set = [&](int i, int r, int g, int b) { pal[i] = {BYTE(b), BYTE(g), BYTE(r), 0}; };
  if (bpp == 1) {
    set(0, 0, 0, 0);
    set(1, 255, 255, 255);
  } else if (bpp == 4) {
    // The 16 entries are copied in table order.
    static constexpr int kVga[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},
                                        {128, 128, 0},   {0, 0, 128},   {128, 0, 128},
                                        {0, 128, 128},   {192, 192, 192}, {128, 128, 128},
                                        {255, 0, 0},     {0, 255, 0},   {255, 255, 0},
                                        {0, 0, 255},     {255, 0, 255}, {0, 255, 255},
                                        {255, 255, 255}};
    for (int i = 0; i < 16; ++i) set(i, kVga[i][0], kVga[i][1], kVga[i][2]);
  } else if (bpp == 8) {
    // A 6 x 6 x 6 cube in steps of 51 (0 to 255) fills 216 entries, then 40 greys from (k * 255 +
    // 19) / 39 fill the rest: k = 0 gives 0, k = 1 gives 7, k = 39 gives 255, 256 entries in all.
    int i = 0;
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 6; ++g)
        for (int b = 0; b < 6; ++b) set(i++, r * 51, g * 51, b * 51);
    for (int k = 0; k < 40; ++k) {
      int v = (k * 255 + 19) / 39;
      set(i++, v, v, v);
    }
  }
}

// A zero-filled top-down DIB section of the format; raises when it cannot be made.
HBITMAP NewDib(int w, int h, TPixelFormat f) {
  // Limits are checked before anything is allocated; the Int64 product keeps w * h from
  // overflowing.
  if (w > MaxImageSide || h > MaxImageSide || Int64(w) * h > MaxImagePixels)
    throw EInvalidGraphicOperation(u"Bitmap size " + S(std::to_string(w)) + u" x " +
                                   S(std::to_string(h)) + u" is too large");
  BITMAPINFO bi{};
  bi.bmiHeader.biWidth = w;
  // A negative height makes the rows top-down, so row 0 is the top row.
  bi.bmiHeader.biHeight = -h;
  int bpp = BppOf(f);
  bi.bmiHeader.biBitCount = WORD(bpp);
  if (bpp <= 8) FillPalette(bi.bmiColors, bpp);
  HBITMAP b = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, nullptr);
  if (!b)
    throw EOutOfResources(u"Cannot create a " + S(std::to_string(w)) + u" x " +
                          S(std::to_string(h)) + u" bitmap");
  return b;
}

}  // namespace

// ---- the bitmap's canvas ----------------------------------------------------------------------

class TBitmap::TBitmapCanvas : public TCanvas {
 public:
  explicit TBitmapCanvas(TBitmap* bitmap) : FBitmap(bitmap) {}
  ~TBitmapCanvas() override { FreeContext(); }

  // The canvas drops the handle before the DC is deleted, so it never keeps a deleted DC.
  void FreeContext() {
    if (!FDC) return;
    HDC dc = FDC;
    SetHandle(nullptr);
    FDC = nullptr;
    DeleteDC(dc);
  }

 protected:
  // The memory DC is made on first use and gets the bitmap's current handle selected; if the DC
  // cannot be made, the canvas stays without a handle.
  void CreateHandle() override {
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return;
    if (FBitmap->FHandle) SelectObject(dc, FBitmap->FHandle);
    FDC = dc;
    SetHandle(dc);
  }

 private:
  TBitmap* FBitmap;
  HDC FDC = nullptr;
};

// ---- TBitmap ----------------------------------------------------------------------------------

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int width, int height) { SetSize(width, height); }

TBitmap::~TBitmap() {
  // The canvas goes first so its DC, which has the bitmap selected, is deleted before the bitmap
  // is released.
  FCanvas.reset();
  if (FHandle) ReleaseGdiObject(AsGdiObj(FHandle));
}

void TBitmap::FreeContext() {
  if (FCanvas) FCanvas->FreeContext();
}

// The canvas DC is freed first because it still has the old bitmap selected. The size is only
// taken from a non-null handle; callers clearing the handle set the size themselves.
void TBitmap::ReplaceHandle(HBITMAP bitmap, TPixelFormat format) {
  FreeContext();
  if (FHandle) ReleaseGdiObject(AsGdiObj(FHandle));
  FHandle = bitmap;
  FPixelFormat = format;
  if (bitmap) {
    FWidth = bitmap->Width;
    FHeight = bitmap->Height;
  }
}

// Direct access to the rows: drawing not yet in the rows is flushed first, and the surface is
// told that its memory may change.
void TBitmap::BeginPixels() {
  // Flushes drawing still pending on the surface before the rows are read or written.
  if (FHandle && FHandle->Surface) cairo_surface_flush(FHandle->Surface);
}
void TBitmap::EndPixels() {
  // Tells the surface its memory was changed directly; shadow surfaces are skipped.
  if (FHandle && FHandle->Surface && !FHandle->IsShadow()) cairo_surface_mark_dirty(FHandle->Surface);
}

void TBitmap::Changed(TObject* sender) { TGraphic::Changed(sender); }

void TBitmap::CanvasChanged(TObject*) { Changed(this); }

int TBitmap::BitsPerPixel() const { return FHandle ? FHandle->BitsPerPixel : 0; }

int TBitmap::RowBytes() const {
  if (FHandle) return FHandle->Stride;
  // Without a handle the row size is computed and rounded up to whole 32-bit words, e.g. 10 pixels
  // at 24 bits: (240 + 31) / 32 * 4 = 32 bytes.
  return ((FWidth * BppOf(FPixelFormat) + 31) / 32) * 4;
}

void TBitmap::SetSize(int width, int height) {
  if (width < 0 || height < 0)
    throw EInvalidGraphicOperation(u"Invalid bitmap size " + S(std::to_string(width)) + u" x " +
                                   S(std::to_string(height)));
  if (width == FWidth && height == FHeight) return;
  // An empty size drops the handle but keeps the pixel format for the next allocation.
  if (width == 0 || height == 0) {
    ReplaceHandle(nullptr, FPixelFormat);
    FWidth = width;
    FHeight = height;
    Changed(this);
    return;
  }
  // NewDib raises before the old handle is touched, so a failed resize leaves the bitmap as it
  // was.
  HBITMAP nb = NewDib(width, height, FPixelFormat);
  if (FHandle) {
    BeginPixels();
    int rows = std::min(height, FHandle->Height);
    // The shared top-left area is copied only when both have the same depth; rows are rounded up
    // to whole bytes, e.g. 10 pixels at 1 bit give 2 bytes. Otherwise the new bitmap stays
    // zero-filled.
    int bytes = (std::min(width, FHandle->Width) * FHandle->BitsPerPixel + 7) / 8;
    if (FHandle->BitsPerPixel == nb->BitsPerPixel) {
      for (int y = 0; y < rows; ++y) std::memcpy(BitmapRow(nb, y), BitmapRow(FHandle, y), size_t(bytes));
      if (nb->BitsPerPixel <= 8) nb->Palette = FHandle->Palette;
    }
  }
  ReplaceHandle(nb, FPixelFormat);
  Changed(this);
}

void TBitmap::SetPixelFormat(TPixelFormat v) {
  if (v == FPixelFormat) return;
  CheckFormat(v);
  // With no handle, or the same depth (pfDevice and pf32bit are both 32 bits), only the format
  // label changes.
  if (!FHandle || BppOf(v) == FHandle->BitsPerPixel) {
    FPixelFormat = v;
    Changed(this);
    return;
  }
  // The old pixels are read as 32-bit words and passed to SetDIBits as a 32-bit top-down source
  // for the new bitmap.
  HBITMAP nb = NewDib(FWidth, FHeight, v);
  int stride = 0;
  const std::uint32_t* px = BitmapWords(FHandle, stride);
  if (px) {
    // Repacked through a contiguous 32-bit copy (the surface stride may be wider).
    std::vector<std::uint32_t> rows(size_t(FWidth) * size_t(FHeight));
    for (int y = 0; y < FHeight; ++y)
      std::memcpy(&rows[size_t(y) * FWidth], px + size_t(y) * stride, size_t(FWidth) * 4);
    BITMAPINFO bi{};
    bi.bmiHeader.biWidth = FWidth;
    bi.bmiHeader.biHeight = -FHeight;
    bi.bmiHeader.biBitCount = 32;
    SetDIBits(nullptr, nb, 0, UINT(FHeight), rows.data(), &bi, DIB_RGB_COLORS);
  }
  ReplaceHandle(nb, v);
  Changed(this);
}

void TBitmap::SetMonochrome(bool v) {
  if (v == Monochrome()) return;
  // Leaving monochrome goes to pfDevice.
  SetPixelFormat(v ? pf1bit : pfDevice);
}

void TBitmap::SetHandleType(TBitmapHandleType v) {
  if (v == HandleType()) return;
  SetPixelFormat(v == bmDDB ? pfDevice : pf32bit);
}

void TBitmap::SetAlphaFormat(TAlphaFormat v) {
  if (v == FAlphaFormat) return;
  // Rows are converted only when a 32-bit bitmap goes into or out of afPremultiplied; switching
  // between afIgnored and afDefined just relabels.
  if (FHandle && FHandle->BitsPerPixel == 32 &&
      (v == afPremultiplied || FAlphaFormat == afPremultiplied)) {
    BeginPixels();
    for (int y = 0; y < FHeight; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(BitmapRow(FHandle, y));
      if (v == afPremultiplied)
        PremultiplyRow(row, row, size_t(FWidth));
      else
        UnpremultiplyRow(row, row, size_t(FWidth));
    }
    EndPixels();
  }
  FAlphaFormat = v;
  Changed(this);
}

void* TBitmap::ScanLine(int y) {
  if (!FHandle || y < 0 || y >= FHeight)
    throw EInvalidGraphicOperation(u"Scan line index " + S(std::to_string(y)) +
                                   u" out of range (bitmap height " +
                                   S(std::to_string(FHeight)) + u")");
  // pfDevice is relabelled pf32bit; both are 32 bits, so no pixel changes.
  if (FPixelFormat == pfDevice) FPixelFormat = pf32bit;
  // Flushes, then marks the surface dirty before handing out the pointer, since the caller writes
  // only after this returns.
  BeginPixels();
  EndPixels();
  return BitmapRow(FHandle, y);
}

// ---- transparency -------------------------------------------------------------------------

void TBitmap::SetTransparent(bool v) { TGraphic::SetTransparent(v); }

TColor TBitmap::TransparentColor() {
  // A fixed colour wins, then white for monochrome bitmaps; otherwise the first pixel of the
  // bottom row, a 0xRRGGBB word, is used, or clDefault when there are no pixels.
  if (FTransparentColor != clDefault && FTransparentMode == tmFixed)
    return TColor(ColorToRGB(FTransparentColor));
  if (Monochrome()) return clWhite;
  if (!FHandle) return clDefault;
  int stride = 0;
  const std::uint32_t* px = BitmapWords(FHandle, stride);
  if (!px) return clDefault;
  std::uint32_t p = px[size_t(FHeight - 1) * size_t(stride)];
  return TColor(RGB(BYTE(p >> 16), BYTE(p >> 8), BYTE(p)));
}

void TBitmap::SetTransparentColor(TColor v) {
  if (v == FTransparentColor) return;
  // clDefault means automatic; any other colour fixes the mode.
  FTransparentMode = v == clDefault ? tmAuto : tmFixed;
  FTransparentColor = v;
  Changed(this);
}

void TBitmap::SetTransparentMode(TTransparentMode v) {
  if (v == FTransparentMode) return;
  // tmAuto clears the colour. Fixing on a bitmap whose computed colour is clDefault leaves the
  // mode automatic, because that colour maps back to tmAuto.
  if (v == tmAuto) {
    SetTransparentColor(clDefault);
  } else {
    // Fixing the mode keeps the colour the bitmap has now.
    SetTransparentColor(TransparentColor());
  }
}

// ---- canvas and handle ----------------------------------------------------------------------

TCanvas* TBitmap::Canvas() {
  // Made on first use; every canvas change reaches this bitmap's Changed through CanvasChanged.
  if (!FCanvas) {
    FCanvas = std::make_unique<TBitmapCanvas>(this);
    FCanvas->SetOnChange(TNotifyEvent(this, &TBitmap::CanvasChanged));
  }
  return FCanvas.get();
}

HBITMAP TBitmap::Handle() { return FHandle; }

// The bitmap takes ownership of the handle and releases the old one; the format is derived from
// the handle's depth.
void TBitmap::SetHandle(HBITMAP bitmap) {
  if (bitmap == FHandle) return;
  if (bitmap) {
    ReplaceHandle(bitmap, FormatOf(bitmap));
  } else {
    ReplaceHandle(nullptr, FPixelFormat);
    FWidth = FHeight = 0;
  }
  Changed(this);
}

void TBitmap::SetHandle(HBITMAP bitmap, TAlphaFormat alphaFormat) {
  // The alpha format is set, and Changed raised, even when the handle is already in use.
  FAlphaFormat = alphaFormat;
  if (bitmap == FHandle) {
    Changed(this);
    return;
  }
  SetHandle(bitmap);
}

// The caller owns the returned handle; it is not released here. The pixel format is kept, and
// Changed is raised only if there was a handle.
HBITMAP TBitmap::ReleaseHandle() {
  FreeContext();
  HBITMAP h = FHandle;
  FHandle = nullptr;
  FWidth = FHeight = 0;
  if (h) Changed(this);
  return h;
}

// ---- copying ----------------------------------------------------------------------------------

void TBitmap::Assign(TPersistent* source) {
  // Assigning itself does nothing; null leaves the bitmap empty.
  if (source == this) return;
  if (!source) {
    ReplaceHandle(nullptr, FPixelFormat);
    FWidth = FHeight = 0;
    Changed(this);
    return;
  }
  if (auto* b = dynamic_cast<TBitmap*>(source)) {
    HBITMAP nb = nullptr;
    if (b->FHandle) {
      // Deep copy: new rows with the source's depth, copied up to the smaller stride, with the
      // palette for 8 bits or less.
      nb = NewDib(b->FWidth, b->FHeight, FormatOf(b->FHandle));
      b->BeginPixels();
      int bytes = std::min(nb->Stride, b->FHandle->Stride);
      for (int y = 0; y < b->FHeight; ++y)
        std::memcpy(BitmapRow(nb, y), BitmapRow(b->FHandle, y), size_t(bytes));
      if (nb->BitsPerPixel <= 8) nb->Palette = b->FHandle->Palette;
    }
    ReplaceHandle(nb, b->FPixelFormat);
    FWidth = b->FWidth;
    FHeight = b->FHeight;
    FAlphaFormat = b->FAlphaFormat;
    FTransparent = b->FTransparent;
    FTransparentMode = b->FTransparentMode;
    FTransparentColor = b->FTransparentColor;
    Changed(this);
    return;
  }
  // Other graphics first try their own conversion; only when that raises EConvertError is the
  // graphic drawn here, and a non-graphic source raises again.
  auto* g = dynamic_cast<TGraphic*>(source);
  try {
    TGraphic::Assign(source);  // pictures that convert themselves (AssignTo)
  } catch (const EConvertError&) {
    if (!g) throw;
    // Any other picture is drawn into a transparent 32-bit bitmap of its size.
    ReplaceHandle(g->Empty() ? nullptr : NewDib(g->Width(), g->Height(), pf32bit), pf32bit);
    FWidth = g->Width();
    FHeight = g->Height();
    FAlphaFormat = afPremultiplied;
    // Drawing comes after ReplaceHandle, so the canvas DC selects the new bitmap.
    if (!g->Empty()) Canvas()->Draw(0, 0, g);
    Changed(this);
  }
}

void TBitmap::AssignTo(TPersistent* dest) { TGraphic::AssignTo(dest); }

// Returns a new 32-bit premultiplied DIB that the caller must delete, or null for an empty bitmap.
// Non-32-bit or afIgnored pixels are made opaque, afDefined rows are premultiplied, and
// premultiplied rows are copied as they are.
HBITMAP CreatePremultipliedCopy(TBitmap* bitmap) {
  if (!bitmap || bitmap->Empty() || !bitmap->Handle()) return nullptr;
  HBITMAP src = bitmap->Handle();
  int w = bitmap->Width(), h = bitmap->Height();
  std::uint32_t* out = nullptr;
  HBITMAP copy = CreateDIB32(w, h, reinterpret_cast<void**>(&out));
  if (!copy) throw EOutOfResources(u"Cannot create a temporary bitmap");
  int stride = 0;
  const std::uint32_t* px = BitmapWords(src, stride);
  // BitmapWords gives the stride in 32-bit words, while Stride is in bytes, hence the division.
  int outStride = copy->Stride / 4;
  bool is32 = src->BitsPerPixel == 32;
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* s = px + size_t(y) * size_t(stride);
    std::uint32_t* d = out + size_t(y) * size_t(outStride);
    if (!is32 || bitmap->AlphaFormat() == afIgnored) {
      for (int x = 0; x < w; ++x) d[x] = s[x] | 0xFF000000u;
    } else if (bitmap->AlphaFormat() == afDefined) {
      PremultiplyRow(s, d, size_t(w));
    } else {
      std::memcpy(d, s, size_t(w) * 4);
    }
  }
  return copy;
}

// ---- drawing ----------------------------------------------------------------------------------

void TBitmap::Draw(TCanvas* canvas, const TRect& r) { DrawInto(canvas, r, 255); }

void TBitmap::DrawTransparent(TCanvas* canvas, const TRect& r, Byte opacity) {
  DrawInto(canvas, r, opacity);
}

void TBitmap::DrawInto(TCanvas* canvas, const TRect& r, Byte opacity) {
  // Four paths: colour-keyed transparency, a premultiplied temporary copy for afDefined,
  // StretchBlt for a non-default copy mode, or AlphaBlend.
  if (Empty() || !FHandle || r.Width() <= 0 || r.Height() <= 0) return;
  HDC dst = canvas->HandleNoSelect();
  if (!dst) return;
  bool is32 = FHandle->BitsPerPixel == 32;
  bool alpha = is32 && FAlphaFormat != afIgnored;
  BLENDFUNCTION blend;
  blend.SourceConstantAlpha = opacity;
  if (!alpha && Transparent()) {
    // Keyed: the transparent colour becomes see-through, everything else opaque.
    TColor key = TransparentColor();
    // Only the colour bits are compared; matching pixels become all zero, a fully transparent
    // premultiplied pixel, and the others get full alpha.
    std::uint32_t k = OpaquePixel(COLORREF(key)) & 0xFFFFFFu;
    TTempImage tmp(FWidth, FHeight);
    int stride = 0;
    const std::uint32_t* px = BitmapWords(FHandle, stride);
    for (int y = 0; y < FHeight; ++y) {
      const std::uint32_t* s = px + size_t(y) * size_t(stride);
      std::uint32_t* d = tmp.Row(y);
      for (int x = 0; x < FWidth; ++x) d[x] = (s[x] & 0xFFFFFFu) == k ? 0 : s[x] | 0xFF000000u;
    }
    tmp.Touch();
    blend.AlphaFormat = AC_SRC_ALPHA;
    AlphaBlend(dst, r.Left, r.Top, r.Width(), r.Height(), tmp.Dc, 0, 0, FWidth, FHeight, blend);
    return;
  }
  if (alpha && FAlphaFormat == afDefined) {
    // The temporary copy and its DC live only for this call.
    HBITMAP copy = CreatePremultipliedCopy(this);
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, copy);
    blend.AlphaFormat = AC_SRC_ALPHA;
    AlphaBlend(dst, r.Left, r.Top, r.Width(), r.Height(), dc, 0, 0, FWidth, FHeight, blend);
    DeleteDC(dc);
    DeleteObject(copy);
    return;
  }
  HDC src = Canvas()->HandleNoSelect();
  if (!src) return;
  // Raster copy modes apply only to opaque drawing without per-pixel alpha at full opacity.
  if (!alpha && opacity == 255 && canvas->CopyMode() != cmSrcCopy) {
    StretchBlt(dst, r.Left, r.Top, r.Width(), r.Height(), src, 0, 0, FWidth, FHeight,
               DWORD(canvas->CopyMode()));
    return;
  }
  // Premultiplied rows blend as they are; anything else is drawn opaque (alpha taken as 255).
  blend.AlphaFormat = alpha ? AC_SRC_ALPHA : 0;
  AlphaBlend(dst, r.Left, r.Top, r.Width(), r.Height(), src, 0, 0, FWidth, FHeight, blend);
}

// ---- files ------------------------------------------------------------------------------------

void TBitmap::LoadFromStream(TStream* stream) {
  Int64 start = stream->Position();
  // All remaining bytes are read, since the BMP length is known only from the data.
  Int64 avail = stream->Size() - start;
  if (avail <= 0) throw EInvalidGraphic(u"Bitmap data is empty");
  std::vector<Byte> data(static_cast<size_t>(avail));
  stream->ReadBuffer(data.data(), avail);
  // The file header's size, when plausible, says where the file ends.
  size_t length = data.size();
  if (data.size() >= 6 && data[0] == 'B' && data[1] == 'M') {
    std::uint32_t bf = std::uint32_t(data[2]) | (std::uint32_t(data[3]) << 8) |
                       (std::uint32_t(data[4]) << 16) | (std::uint32_t(data[5]) << 24);
    // A plausible bfSize marks the end, e.g. 1000 in a 1500-byte stream leaves the stream at start
    // + 1000 for data that follows.
    if (bf >= 26 && bf <= data.size()) length = bf;
  }
  TDecodedImage img;
  {
    // A stream that holds no readable bitmap is left where it was.
    TOnFailure rewind([&] { stream->SetPosition(start); });
    img = DecodeBmp(data.data(), length,
                    SourceName().empty() ? StringView(u"bitmap stream") : StringView(SourceName()));
  }
  stream->SetPosition(start + Int64(length));
  // Only 32-bit sources stay 32-bit; all other depths, palette ones included, become 24-bit.
  TPixelFormat format = img.SourceBitDepth == 32 ? pf32bit : pf24bit;
  HBITMAP nb = NewDib(img.Width, img.Height, format);
  for (int y = 0; y < img.Height; ++y) {
    const std::uint32_t* s = &img.Pixels[size_t(y) * size_t(img.Width)];
    BYTE* d = BitmapRow(nb, y);
    if (format == pf32bit) {
      std::memcpy(d, s, size_t(img.Width) * 4);
    } else {
      for (int x = 0; x < img.Width; ++x) {
        d[3 * x] = BYTE(s[x]);
        d[3 * x + 1] = BYTE(s[x] >> 8);
        d[3 * x + 2] = BYTE(s[x] >> 16);
      }
    }
  }
  ReplaceHandle(nb, format);
  // Loaded pixels are treated as having no alpha, whatever their depth.
  FAlphaFormat = afIgnored;
  Changed(this);
}

void TBitmap::SaveToStream(TStream* stream) {
  // An empty bitmap writes nothing.
  if (Empty() || !FHandle) return;
  int stride = 0;
  const std::uint32_t* px = BitmapWords(FHandle, stride);
  if (!px) return;
  std::vector<Byte> file;
  if (FHandle->BitsPerPixel == 32 && FAlphaFormat == afPremultiplied) {
    // Premultiplied pixels are converted back into a contiguous buffer (stride equal to the width)
    // before encoding; other bitmaps are encoded from their own rows, at 24 bits unless 32-bit.
    std::vector<std::uint32_t> straight(size_t(FWidth) * size_t(FHeight));
    for (int y = 0; y < FHeight; ++y)
      UnpremultiplyRow(px + size_t(y) * stride, &straight[size_t(y) * FWidth], size_t(FWidth));
    file = EncodeBmp(straight.data(), FWidth, FHeight, FWidth, 32);
  } else {
    file = EncodeBmp(px, FWidth, FHeight, stride, FHandle->BitsPerPixel == 32 ? 32 : 24);
  }
  stream->WriteBuffer(file.data(), Int64(file.size()));
}

// The stored form: a 32-bit byte count, then the BMP file.
void TBitmap::ReadData(TStream* stream) {
  // The announced size is checked against the bytes left before anything is allocated.
  std::uint32_t size = stream->ReadData<std::uint32_t>();
  Int64 avail = stream->Size() - stream->Position();
  if (Int64(size) > avail)
    throw EInvalidGraphic(u"Bitmap data is truncated: " + S(std::to_string(size)) +
                          u" bytes announced, " + S(std::to_string(avail)) + u" present");
  if (size == 0) {
    Assign(nullptr);
    return;
  }
  // The BMP gets a stream of exactly its own bytes, so LoadFromStream cannot read past the
  // announced size.
  std::vector<Byte> bytes(size);
  stream->ReadBuffer(bytes.data(), size);
  TBytesStream file(std::move(bytes));
  LoadFromStream(&file);
}

void TBitmap::WriteData(TStream* stream) {
  TBytesStream file;
  SaveToStream(&file);
  // An empty bitmap is written as size 0, which ReadData turns back into an empty bitmap.
  stream->WriteData<std::uint32_t>(std::uint32_t(file.Size()));
  stream->WriteBuffer(file.Bytes().data(), file.Size());
}

}  // namespace vcl
