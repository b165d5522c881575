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

// Whether a caption stays on one line or breaks at word boundaries to fit the room it has.
enum TkxWordWrap { kxwwSingleLine, kxwwWordWrap };
// Whether a focus rectangle marks the content (see TkxButtonContentOptions::Focus).
enum TkxFocusMark { kxfmNone, kxfmDotted };
// Whether a caption too long for its room runs over it or ends in an ellipsis.
enum TkxCaptionFit { kxcfOverflow, kxcfEndEllipsis };

// What the layout places and draws. Margin -1 centres glyph and caption as one block; a margin
// of 0 or more puts the glyph that far from the layout's edge. A spacing below -100 centres the
// caption in the room the glyph leaves.
struct TkxButtonContentOptions {
  // The content rectangle (canvas coordinates) glyph and caption are placed in.
  vcl::TRect Rect;
  // Pixels from the layout's edge to the glyph; -1 centres glyph and caption as one block.
  int Margin = -1;
  // Pixels between glyph and caption; below -100 the caption centres in the room left over.
  int Spacing = 1;
  // Which side of the caption the glyph goes (mirrored right to left, LayoutInReadingOrder).
  vcl::TButtonLayout Layout = vcl::blGlyphLeft;
  // One line, or words wrapped to the caption's room.
  TkxWordWrap WordWrap = kxwwWordWrap;
  // The control's scale (1 at 96 dpi): the glyph's size and the fixed gaps follow it.
  double Scale = 1;
  // Right to left mirrors the layout and reads the caption right to left.
  TkxReadingOrder Reading = kxroLeftToRight;
  // The glyph as enabled or as the image list's disabled picture.
  TkxGlyphLook Look = kxglEnabled;
  // The image list of the glyph; nullptr (or an ImageIndex it lacks) for no glyph.
  vcl::TCustomImageList* Images = nullptr;
  // The glyph's index in Images; -1 for none.
  int ImageIndex = -1;
  // The caption; empty for none. Only viewed: it must outlive the call.
  vcl::StringView Text;
  // Whether "&" marks an accelerator (underlined, "&&" for a literal ampersand).
  TkxPrefixMode Prefix = kxpmPrefix;
  // A dotted focus rectangle 2 pixels around the caption (or the glyph without one).
  TkxFocusMark Focus = kxfmNone;
  // With ColorBar, trunc(2 x Scale) + 1 lines of BarColor under the glyph (or the caption);
  // with neither, a solid rectangle of it inside Rect.
  bool ColorBar = false;
  // The colour bar's or rectangle's colour; clNone draws neither.
  vcl::TColor BarColor = vcl::clNone;
  // With ColorBar under a glyph or caption: the rows [BarRoomTop, BarRoomBottom) they share
  // with the bar. A bar that would end below BarRoomBottom lifts glyph, caption and bar together
  // (their top no higher than BarRoomTop), and what still overhangs is cut off, so a low button
  // keeps the bar off the part below it (the split part of an arrow at the bottom).
  int BarRoomTop = INT_MIN;
  int BarRoomBottom = INT_MAX;  // see BarRoomTop
  // Side layouts only: the caption stops at Rect's right edge with an ellipsis and keeps 4
  // pixels from the glyph (used by the plain side variant).
  TkxCaptionFit Fit = kxcfOverflow;
};

// The glow inputs of the glowing variants: the halo's look, the two caches the control keeps
// (the caption's and the glyph's halo) and whether they are to be rebuilt, and whether the
// glyph glows too.
enum TkxGlyphGlow { kxggNone, kxggGlow };
// The halo inputs of one glowing draw (see TkxGlyphGlow for what glows).
struct TkxButtonContentGlow {
  // The halo's colour, size and opacity.
  TkxGlowParams Params;
  // The control's cache of the caption's halo; created on first use, nullptr for no cache.
  std::unique_ptr<vcl::TBitmap>* TextBuffer = nullptr;
  // The control's cache of the glyph's halo, as TextBuffer.
  std::unique_ptr<vcl::TBitmap>* ImageBuffer = nullptr;
  // Rebuilds both caches (the caption, glyph, font or glow changed); otherwise they are reused.
  bool Rebuild = false;
  // Whether the glyph gets a halo as well as the caption.
  TkxGlyphGlow GlyphGlow = kxggGlow;
};

// Where the glyph and the caption land. An absent part has an empty rectangle at (0, 0).
struct TkxButtonContentGeometry {
  // The glyph's rectangle, at the image list's size times Scale.
  vcl::TRect Glyph;
  // The caption's rectangle as DrawTextW measures it with TextFlags.
  vcl::TRect Caption;
  // Whether a glyph is drawn (an image list with the index).
  bool HasGlyph = false;
  // Whether a caption is drawn (non-empty text).
  bool HasCaption = false;
  // The DrawTextW format the caption is drawn with (DT_CENTER in the centred variants).
  vcl::UINT TextFlags = 0;
};

// The caption left-aligned in its rectangle (the side variants) or centred in it.
enum TkxCaptionAlign : int { kxcaSide, kxcaCentred };

// Margin and spacing that centre the glyph in a column `imageMargin` pixels wide with the
// caption starting `spacing` pixels after the column: margin = imageMargin div 2 - imageWidth
// div 2 - 3 (at least 0, so a narrow column never falls back to centring), spacing =
// imageMargin + spacing - margin - imageWidth; both less glowInset (a glow's half size).
struct TkxMarginSpacing {
  int Margin = -1;  // as TkxButtonContentOptions::Margin
  int Spacing = 1;  // as TkxButtonContentOptions::Spacing
};
// Computes the margin and spacing above for a glyph `imageWidth` pixels wide.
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
// The glowing variant with the caption centred.
void DrawButtonContentCentredWithGlow(vcl::TCanvas* canvas,
                                      const TkxButtonContentOptions& options,
                                      const TkxButtonContentGlow& glow);

}  // namespace kx
