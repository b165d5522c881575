// The glyph-and-caption layout of buttons, check boxes, radio buttons, gallery items and colour
// buttons: where a glyph of an image list and a caption go inside a content rectangle, and the
// four drawing variants (plain or glowing, side-aligned or centred caption).
#pragma once
#include <climits>
#include <memory>

#include "draw/kxGlow.h"
#include "draw/kxImageListGlyphs.h"
#include "host/gdi/Types.h"
#include "host/rtl/System.h"
#include "host/vcl/ButtonLayout.h"

namespace vcl {
class TBitmap;
class TCanvas;
class TCustomImageList;
}  // namespace vcl

namespace kx {

enum TkxWordWrap { kxwwSingleLine, kxwwWordWrap };
enum TkxFocusMark { kxfmNone, kxfmDotted };
enum TkxCaptionFit { kxcfOverflow, kxcfEndEllipsis };

// What the layout places and draws. Margin -1 centres glyph and caption as one block; a margin
// of 0 or more puts the glyph that far from the layout's edge. A spacing below -100 centres the
// caption in the room the glyph leaves.
struct TkxButtonContentOptions {
  vcl::TRect Rect;
  int Margin = -1;
  int Spacing = 1;
  vcl::TButtonLayout Layout = vcl::blGlyphLeft;
  TkxWordWrap WordWrap = kxwwWordWrap;
  double Scale = 1;
  TkxReadingOrder Reading = kxroLeftToRight;
  TkxGlyphLook Look = kxglEnabled;
  vcl::TCustomImageList* Images = nullptr;
  int ImageIndex = -1;
  vcl::StringView Text;
  TkxPrefixMode Prefix = kxpmPrefix;
  // A dotted focus rectangle 2 pixels around the caption (or the glyph without one).
  TkxFocusMark Focus = kxfmNone;
  // With ColorBar, trunc(2 x Scale) + 1 lines of BarColor under the glyph (or the caption);
  // with neither, a solid rectangle of it inside Rect.
  bool ColorBar = false;
  vcl::TColor BarColor = vcl::clNone;
  // With ColorBar under a glyph or caption: the rows [BarRoomTop, BarRoomBottom) they share
  // with the bar. A bar that would end below BarRoomBottom lifts glyph, caption and bar together
  // (their top no higher than BarRoomTop), and what still overhangs is cut off, so a low button
  // keeps the bar off the part below it (the split part of an arrow at the bottom).
  int BarRoomTop = INT_MIN;
  int BarRoomBottom = INT_MAX;
  // Side layouts only: the caption stops at Rect's right edge with an ellipsis and keeps 4
  // pixels from the glyph (used by the plain side variant).
  TkxCaptionFit Fit = kxcfOverflow;
};

// The glow inputs of the glowing variants: the halo's look, the two caches the control keeps
// (the caption's and the glyph's halo) and whether they are to be rebuilt, and whether the
// glyph glows too.
enum TkxGlyphGlow { kxggNone, kxggGlow };
struct TkxButtonContentGlow {
  TkxGlowParams Params;
  std::unique_ptr<vcl::TBitmap>* TextBuffer = nullptr;
  std::unique_ptr<vcl::TBitmap>* ImageBuffer = nullptr;
  bool Rebuild = false;
  TkxGlyphGlow GlyphGlow = kxggGlow;
};

// Where the glyph and the caption land. An absent part has an empty rectangle at (0, 0).
struct TkxButtonContentGeometry {
  vcl::TRect Glyph;
  vcl::TRect Caption;
  bool HasGlyph = false;
  bool HasCaption = false;
  // The DrawTextW format the caption is drawn with (DT_CENTER in the centred variants).
  vcl::UINT TextFlags = 0;
};

enum TkxCaptionAlign : int { kxcaSide, kxcaCentred };

// Margin and spacing that centre the glyph in a column `imageMargin` pixels wide with the
// caption starting `spacing` pixels after the column: margin = imageMargin div 2 - imageWidth
// div 2 - 3 (at least 0, so a narrow column never falls back to centring), spacing =
// imageMargin + spacing - margin - imageWidth; both less glowInset (a glow's half size).
struct TkxMarginSpacing {
  int Margin = -1;
  int Spacing = 1;
};
TkxMarginSpacing ImageColumnMarginSpacing(int imageMargin, int spacing, int imageWidth,
                                          int glowInset = 0);

// The layout as the reading order shows it: right to left, glyph left and glyph right swap.
inline vcl::TButtonLayout LayoutInReadingOrder(vcl::TButtonLayout layout,
                                               TkxReadingOrder reading) {
  if (reading != kxroRightToLeft) return layout;
  if (layout == vcl::blGlyphLeft) return vcl::blGlyphRight;
  if (layout == vcl::blGlyphRight) return vcl::blGlyphLeft;
  return layout;
}

// The placement alone, measured with the canvas's font; nothing is drawn.
TkxButtonContentGeometry LayoutButtonContent(vcl::TCanvas* canvas,
                                             const TkxButtonContentOptions& options,
                                             TkxCaptionAlign align = kxcaSide);

// Glyph and caption without a glow: caption left-aligned in its rectangle, or centred.
void DrawButtonContent(vcl::TCanvas* canvas, const TkxButtonContentOptions& options);
void DrawButtonContentCentred(vcl::TCanvas* canvas, const TkxButtonContentOptions& options);
// The same with the caption (and, with GlyphGlow, the glyph) drawn over cached halos. The
// end-ellipsis input is ignored here: a halo is made for the whole caption.
void DrawButtonContentWithGlow(vcl::TCanvas* canvas, const TkxButtonContentOptions& options,
                               const TkxButtonContentGlow& glow);
void DrawButtonContentCentredWithGlow(vcl::TCanvas* canvas,
                                      const TkxButtonContentOptions& options,
                                      const TkxButtonContentGlow& glow);

}  // namespace kx
