// The icon font (its private collection, glyph drawing, the shared instance) and GPDrawText.
#include "images/kxGPFontControls.h"

#include <algorithm>
#include <cmath>

#include "host/gdi/GdiPlus.h"
#include "host/graphics/Canvas.h"
#include "host/graphics/GraphicsObjects.h"
#include "host/rtl/Resources.h"
#include "host/rtl/SysUtils.h"
#include "images/kxGPUtils.h"

namespace kx {

using namespace vcl;

// ---- TkxGPFontAwesome -------------------------------------------------------------------------

TkxGPFontAwesome::TkxGPFontAwesome() {
  ResourceData res{};
  if (!FindResource(RT_RCDATA, kxIconFontResource, res))
    throw EResNotFound(u"Resource " + String(kxIconFontResource) + u" of type RCDATA not found");
  FPrivateFontCollection = std::make_unique<TGPPrivateFontCollection>();
  // The resource data stays in place for the life of the process.
  if (FPrivateFontCollection->AddMemoryFont(res.Data, int(res.Size)) != Ok)
    throw EInvalidOperation(u"Resource " + String(kxIconFontResource) + u" holds no usable font");
}

TkxGPFontAwesome::~TkxGPFontAwesome() = default;

void TkxGPFontAwesome::Draw(TCanvas* ACanvas, TColor AColor, Byte AColorAlpha, const TRect& ARect,
                            int AFontHeight, int AIndex) {
  // A null canvas draws nothing and creates no graphics object.
  if (!ACanvas) return;
  // The graphics object lives only for this call and is released when it goes out of scope, so the
  // smoothing and offset settings below never outlast the call.
  TGPGraphics g(ACanvas->Handle());
  g.SetSmoothingMode(SmoothingModeHighQuality);
  g.SetPixelOffsetMode(PixelOffsetModeHalf);
  // Converts the colour and its alpha to ARGB and the rectangle to floats, then hands over to the
  // graphics overload, which makes all the size and index checks.
  Draw(&g, ColorToGPColor(AColor, AColorAlpha), RectToGPRectF(ARect), AFontHeight, AIndex);
}

void TkxGPFontAwesome::Draw(TGPGraphics* AGraphics, DWORD AColor, const TGPRectF& ARect,
                            int AFontHeight, int AIndex) {
  if (!AGraphics) return;
  // Each side is truncated before the smaller is taken: a 20 x 16 rectangle gives 0.9 * 16 = 14.4,
  // truncated to a 14-pixel font.
  if (AFontHeight == 0)
    AFontHeight = kxTrunc(0.9 * std::min(kxTrunc(ARect.Width), kxTrunc(ARect.Height)));
  // A rectangle under two pixels gives no height; a font of no size has nothing to show.
  if (AFontHeight <= 0) return;
  // Outside the block of 16-bit code points there is no glyph to draw.
  if (AIndex < 0 || AIndex > 0xFFFF - kxIconFontFirstChar) return;
  // The anti-aliased hint is set on the caller's graphics object and is left set after the call.
  AGraphics->SetTextRenderingHint(TextRenderingHintAntiAlias);
  // The family is looked up in the private collection only, so an installed font of the same name
  // plays no part.
  TGPFontFamily family(kxIconFontFamily, FPrivateFontCollection.get());
  // UnitPixel makes AFontHeight the em height in device pixels.
  TGPFont font(&family, REAL(AFontHeight), FontStyleRegular, UnitPixel);
  TGPSolidBrush brush(AColor);
  TGPStringFormat format(StringFormatFlagsNoClip);
  format.SetAlignment(StringAlignmentCenter);
  TGPRectF r = ARect;
  // Vertical centring is done by moving the band: ARect at Y 10 with height 24 and a 20-pixel font
  // gives a band from 12 to 32.
  r.Y = ARect.Y + (ARect.Height - REAL(AFontHeight)) / 2;
  r.Height = REAL(AFontHeight);
  // Glyph index 5 is drawn as the single character U+F005.
  const Char ch = Char(kxIconFontFirstChar + AIndex);
  AGraphics->DrawString(&ch, 1, &font, r, &format, &brush);
}

namespace {
std::unique_ptr<TkxGPFontAwesome> GSharedIconFont;
}

TkxGPFontAwesome* SharedIconFont() { return GSharedIconFont.get(); }

void InitializeGPFontControls() {
  // Repeated calls keep the first instance; a constructor that throws leaves the pointer empty and
  // the exception reaches the caller.
  if (!GSharedIconFont) GSharedIconFont = std::make_unique<TkxGPFontAwesome>();
}

// Any pointer obtained from SharedIconFont before this call no longer points to a live object
// afterwards.
void FinalizeGPFontControls() { GSharedIconFont.reset(); }

// ---- GPDrawText -------------------------------------------------------------------------------

void GPDrawText(TGPGraphics* AGraphics, TGPFont* AFont, TCanvas* ACanvas, int AAlpha, UINT AFlags,
                const String& AText, TRect& ARect) {
  const bool calc = (AFlags & DT_CALCRECT) != 0;
  // The empty case is settled before the canvas check, so measuring empty text collapses ARect to
  // its top-left corner even without a canvas.
  if (AText.empty()) {
    if (calc) {
      ARect.Right = ARect.Left;
      ARect.Bottom = ARect.Top;
    }
    return;
  }
  // With text but no canvas the call returns without drawing, and in measuring mode it leaves
  // ARect unchanged.
  if (!ACanvas) return;

  // A graphics object made here is owned by `own` and freed on return; a caller's object is only
  // borrowed.
  std::unique_ptr<TGPGraphics> own;
  TGPGraphics* g = AGraphics;
  if (!g) {
    own = std::make_unique<TGPGraphics>(ACanvas->Handle());
    g = own.get();
  }
  // Both settings are saved so that a borrowed graphics object gets its own values back at the
  // end.
  const PixelOffsetMode savedOffset = g->GetPixelOffsetMode();
  const TextRenderingHint savedHint = g->GetTextRenderingHint();
  g->SetPixelOffsetMode(PixelOffsetModeDefault);
  g->SetTextRenderingHint(TextRenderingHintAntiAlias);

  std::unique_ptr<TGPFont> ownFont;
  TGPFont* font = AFont;
  if (!font) {
    // The fallback font is built from the canvas's device context and current font handle and is
    // freed on return.
    ownFont = std::make_unique<TGPFont>(ACanvas->Handle(), ACanvas->Font()->Handle());
    font = ownFont.get();
  }

  int flags = StringFormatFlagsNoClip;
  if (!(AFlags & DT_WORDBREAK)) flags |= StringFormatFlagsNoWrap;
  if (AFlags & DT_RTLREADING) flags |= StringFormatFlagsDirectionRightToLeft;
  TGPStringFormat format(flags);
  format.SetHotkeyPrefix((AFlags & DT_NOPREFIX) ? HotkeyPrefixNone : HotkeyPrefixShow);
  // DT_RIGHT is tested first, so it wins when both it and DT_CENTER are set; with neither, the
  // format keeps its default near alignment.
  if (AFlags & DT_RIGHT) format.SetAlignment(StringAlignmentFar);
  else if (AFlags & DT_CENTER) format.SetAlignment(StringAlignmentCenter);
  if (AFlags & DT_VCENTER) format.SetLineAlignment(StringAlignmentCenter);
  format.SetTrimming((AFlags & DT_END_ELLIPSIS) ? StringTrimmingEllipsisCharacter : StringTrimmingNone);

  const TGPRectF layout = RectToGPRectF(ARect);
  if (calc) {
    TGPRectF box;
    g->MeasureString(AText.data(), int(AText.size()), font, layout, &format, &box);
    // Only Right and Bottom move: a measured box of 37.6 x 15.2 sets Right to Left + 38 and Bottom
    // to Top + 15.
    ARect.Right = ARect.Left + kxRound(box.Width);
    ARect.Bottom = ARect.Top + kxRound(box.Height);
  } else {
    // A byte of alpha: nothing given means opaque, and more than a byte stays opaque rather
    // than wrapping round to a faint colour.
    const Byte alpha = Byte(AAlpha <= 0 ? 255 : std::min(AAlpha, 255));
    // The colour always comes from the canvas font, even when a separate AFont is passed.
    TGPSolidBrush brush(ColorToGPColor(ACanvas->Font()->Color(), alpha));
    g->DrawString(AText.data(), int(AText.size()), font, layout, &format, &brush);
  }
  g->SetTextRenderingHint(savedHint);
  g->SetPixelOffsetMode(savedOffset);
}

}  // namespace kx
