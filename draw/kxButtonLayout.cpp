// The glyph-and-caption layout of buttons and its four drawing variants.
#include "draw/kxButtonLayout.h"

#include <algorithm>
#include <cmath>

#include "draw/kxBitmapUtils.h"
#include "draw/kxPaintCommon.h"
#include "draw/kxStyledPaintBorders.h"
#include "host/gdi/GdiText.h"
#include "host/graphics/Canvas.h"
#include "host/graphics/ImgList.h"

namespace kx {

using namespace vcl;

namespace {

// Glyph beside the caption; the top and bottom layouts stack glyph and caption vertically instead.
bool SideLayout(TButtonLayout layout) { return layout == blGlyphLeft || layout == blGlyphRight; }

// The same flags serve measuring (with DT_CALCRECT) and drawing, so wrapping and prefix handling
// give the measured caption the size it is drawn at.
UINT BaseTextFlags(const TkxButtonContentOptions& o) {
  UINT flags = DT_EXPANDTABS;
  if (o.WordWrap == kxwwWordWrap) flags |= DT_WORDBREAK;
  if (o.Prefix == kxpmNoPrefix) flags |= DT_NOPREFIX;
  return flags;
}

// Only the plain variant may clip the caption with an end ellipsis; the glow variants keep the
// measured caption rectangle.
enum TkxVariant { kxvPlain, kxvGlow };

// The colour bar's height in pixels: scale 1.0 gives 3, 1.25 gives 3, 1.5 gives 4.
int BarLines(double scale) { return int(std::trunc(2 * scale)) + 1; }

// Lifts glyph and caption so the colour bar under them ends inside its room, as far as the
// room's top allows.
void KeepBarInItsRoom(const TkxButtonContentOptions& o, TkxButtonContentGeometry& g) {
  // Example: glyph bottom 30, scale 1 (3 bar lines), BarRoomBottom 31 gives an overhang of 2; with
  // the top at 10 and BarRoomTop 9 the lift is capped at 1, and DrawColorBar cuts off what still
  // hangs over.
  if (!o.ColorBar || o.BarColor == clNone || (!g.HasGlyph && !g.HasCaption)) return;
  const TRect& under = g.HasGlyph ? g.Glyph : g.Caption;
  const int overhang = under.Bottom + BarLines(o.Scale) - o.BarRoomBottom;
  if (overhang <= 0) return;
  int top = g.HasGlyph ? g.Glyph.Top : g.Caption.Top;
  if (g.HasCaption) top = std::min(top, g.Caption.Top);
  const int lift = int(std::min<long long>(overhang, (long long)top - o.BarRoomTop));
  if (lift <= 0) return;
  if (g.HasGlyph) g.Glyph.Offset(0, -lift);
  if (g.HasCaption) g.Caption.Offset(0, -lift);
}

// Sizes the glyph from the image list and measures the caption, then places both by Layout and
// Margin: centred as one block when the margin is -1, otherwise from the edge the glyph is on.
TkxButtonContentGeometry Layout(TCanvas* canvas, const TkxButtonContentOptions& o,
                                TkxCaptionAlign align, TkxVariant variant) {
  TkxButtonContentGeometry g;
  const TRect& r = o.Rect;
  int gw = 0, gh = 0;
  // A glyph counts only when ImageIndex is inside the list and the list's images have a positive
  // size.
  if (o.Images && o.ImageIndex >= 0 && o.ImageIndex < o.Images->Count()) {
    gw = o.Images->Width();
    gh = o.Images->Height();
    g.HasGlyph = gw > 0 && gh > 0;
  }
  const bool side = SideLayout(o.Layout);
  const UINT measureFlags = BaseTextFlags(o);
  int tw = 0, th = 0;
  g.HasCaption = !o.Text.empty();
  int p = o.Spacing;
  if (!g.HasGlyph) gw = gh = 0;
  // The spacing only separates two parts, so it is dropped when glyph or caption is missing.
  if (!g.HasGlyph || !g.HasCaption) p = 0;
  // Without a canvas handle the caption still counts as present but measures 0 by 0.
  if (g.HasCaption && canvas && canvas->Handle()) {
    // The caption is measured in what the glyph leaves of the rectangle.
    TRect m(0, 0, r.Width(), r.Height());
    // Beside a glyph the caption wraps in the width the glyph, spacing and any positive margin
    // leave; stacked, it gives up height instead.
    if (side) {
      m.Right -= gw + p;
      if (o.Margin > 0) m.Right -= o.Margin;
    } else {
      m.Bottom -= gh + p;
    }
    if (m.Right < 0) m.Right = 0;
    if (m.Bottom < 0) m.Bottom = 0;
    DrawTextW(canvas->Handle(), o.Text, &m, measureFlags | DT_CALCRECT);
    tw = m.Width();
    th = m.Height();
  }
  const int cx = r.Left + r.Width() / 2, cy = r.Top + r.Height() / 2;
  int margin = o.Margin;
  // A centred block that does not fit starts at the edge instead. Example: width 50, caption 40,
  // glyph 16, spacing 4 need 60, so the margin becomes 0.
  if (margin == -1 && g.HasCaption &&
      (side ? r.Width() < tw + gw + p : r.Height() < th + gh + p))
    margin = 0;
  // Any other negative margin means the same as -1: centred.
  if (margin < -1) margin = -1;
  int gx = 0, gy = 0, tx = 0, ty = 0;
  if (margin == -1) {
    // The block starts half its extent before the centre and the second part follows the
    // first at exactly the spacing (placing it from the far end would lose a pixel of the
    // spacing whenever the block's extent is odd).
    const int hw = (tw + gw + p) / 2, hh = (th + gh + p) / 2;
    switch (o.Layout) {
      case blGlyphLeft:
        gx = cx - hw, gy = cy - gh / 2, tx = gx + gw + p, ty = cy - th / 2;
        break;
      case blGlyphRight:
        tx = cx - hw, ty = cy - th / 2, gx = tx + tw + p, gy = cy - gh / 2;
        break;
      case blGlyphTop:
        gx = cx - gw / 2, gy = cy - hh, tx = cx - tw / 2, ty = gy + gh + p;
        break;
      case blGlyphBottom:
        tx = cx - tw / 2, ty = cy - hh, gx = cx - gw / 2, gy = ty + th + p;
        break;
    }
  } else {
    // A spacing below -100 centres the caption in the room between the glyph and the far edge.
    // Example for blGlyphLeft: left 0, margin 4, glyph 16, right 100 puts the caption's centre at
    // 60.
    const bool centreInRoom = o.Spacing < -100;
    switch (o.Layout) {
      case blGlyphLeft:
        gx = r.Left + margin;
        tx = centreInRoom ? gx + gw + (r.Right - (gx + gw)) / 2 - tw / 2 : gx + gw + p;
        gy = cy - gh / 2, ty = cy - th / 2;
        break;
      case blGlyphRight:
        gx = r.Right - gw - margin;
        tx = centreInRoom ? gx - tw + tw / 2 - (r.Width() - gw) / 2 : gx - p - tw;
        gy = cy - gh / 2, ty = cy - th / 2;
        break;
      case blGlyphTop:
        gy = r.Top + margin;
        ty = centreInRoom ? gy + gh + (r.Bottom - (gy + gh)) / 2 - th / 2 : gy + gh + p;
        gx = cx - gw / 2, tx = cx - tw / 2;
        break;
      case blGlyphBottom:
        gy = r.Bottom - gh - margin;
        ty = centreInRoom ? gy - th + th / 2 - (r.Height() - gh) / 2 : gy - p - th;
        gx = cx - gw / 2, tx = cx - tw / 2;
        break;
    }
  }
  if (g.HasGlyph) g.Glyph = TRect(gx, gy, gx + gw, gy + gh);
  // Drawing adds DT_NOCLIP and DT_VCENTER to the measuring flags; centred alignment also adds
  // DT_CENTER.
  UINT flags = measureFlags | DT_NOCLIP | DT_VCENTER;
  if (align == kxcaCentred) flags |= DT_CENTER;
  if (g.HasCaption) {
    g.Caption = TRect(tx, ty, tx + tw, ty + th);
    // Only a plain, side-aligned caption beside a glyph is cut with an ellipsis: kept inside the
    // rectangle's right, 4 pixels clear of the glyph, and at worst zero wide.
    if (variant == kxvPlain && align == kxcaSide && o.Fit == kxcfEndEllipsis && side) {
      flags |= DT_END_ELLIPSIS;
      if (g.Caption.Right > r.Right) g.Caption.Right = r.Right;
      if (g.HasGlyph && o.Layout == blGlyphLeft && g.Caption.Left < gx + gw + 4)
        g.Caption.Left = gx + gw + 4;
      if (g.HasGlyph && o.Layout == blGlyphRight && g.Caption.Right > gx - 4)
        g.Caption.Right = gx - 4;
      if (g.Caption.Right < g.Caption.Left) g.Caption.Right = g.Caption.Left;
    }
  }
  g.TextFlags = flags;
  // Lifting comes last, so it moves the final rectangles, ellipsis cuts included.
  KeepBarInItsRoom(o, g);
  return g;
}

// With no glyph and no caption the bar fills the rectangle as a swatch (inset 4, 2 on the right);
// otherwise it is a strip under the glyph, or else the caption, stopped at BarRoomBottom.
void DrawColorBar(TCanvas* canvas, const TkxButtonContentOptions& o,
                  const TkxButtonContentGeometry& g) {
  if (!o.ColorBar || o.BarColor == clNone) return;
  const TRect* under = g.HasGlyph ? &g.Glyph : g.HasCaption ? &g.Caption : nullptr;
  if (!under) {
    detail::FillSolid(canvas, TRect(o.Rect.Left + 4, o.Rect.Top + 4, o.Rect.Right - 2, o.Rect.Bottom - 4),
              o.BarColor);
    return;
  }
  const int bottom = std::min(under->Bottom + BarLines(o.Scale), o.BarRoomBottom);
  if (bottom > under->Bottom)
    detail::FillSolid(canvas, TRect(under->Left, under->Bottom, under->Right, bottom), o.BarColor);
}

// The dotted focus rectangle lies 2 pixels outside the marked rectangle.
void DrawFocusMark(TCanvas* canvas, const TkxButtonContentOptions& o, const TRect& around) {
  TRect f = around;
  f.Inflate(2, 2);
  DrawFocusRectDotted(canvas, f, o.Scale);
}

// Draws in a fixed order: glyph, colour bar, caption, then the focus mark, all at the positions
// Layout computed.
void DrawContent(TCanvas* canvas, const TkxButtonContentOptions& o, TkxCaptionAlign align,
                 const TkxButtonContentGlow* glow) {
  if (!canvas || !canvas->Handle()) return;
  // A content rectangle the insets have turned inside out holds nothing.
  if (o.Rect.Right < o.Rect.Left || o.Rect.Bottom < o.Rect.Top) return;
  const auto g = Layout(canvas, o, align, glow ? kxvGlow : kxvPlain);
  const bool rightToLeft = o.Reading == kxroRightToLeft;
  if (g.HasGlyph) {
    // The glowing glyph needs the glow option, an image buffer and the enabled look; every other
    // case draws the glyph plainly in its look.
    if (glow && glow->GlyphGlow == kxggGlow && glow->ImageBuffer && o.Look == kxglEnabled)
      DrawImageWithGlowCached(*glow->ImageBuffer, glow->Rebuild, canvas, g.Glyph.Left,
                              g.Glyph.Top, glow->Params.Alpha, glow->Params.Size,
                              glow->Params.Color, glow->Params.Offset, o.ImageIndex, o.Images);
    else
      DrawImageListGlyph(canvas, g.Glyph.Left, g.Glyph.Top, o.ImageIndex, o.Images, o.Look);
  }
  DrawColorBar(canvas, o, g);
  if (g.HasCaption) {
    // The glow text takes the reading order in its format, while the plain path turns it into
    // flags with DrawTextBiDiFlags; DrawTextW gets a copy since it takes a modifiable rectangle.
    if (glow && glow->TextBuffer) {
      const TkxGlowTextFormat format{g.TextFlags, o.Reading, o.Prefix};
      TkxGlowCache cache{*glow->TextBuffer, glow->Rebuild};
      DrawGlowText(canvas, g.Caption, o.Text, format, glow->Params, &cache);
    } else {
      TRect t = g.Caption;
      DrawTextW(canvas->Handle(), o.Text, &t, DrawTextBiDiFlags(g.TextFlags, rightToLeft));
    }
  }
  // The focus mark goes around the caption, else the glyph; with neither, none is drawn.
  if (o.Focus == kxfmDotted) {
    if (g.HasCaption)
      DrawFocusMark(canvas, o, g.Caption);
    else if (g.HasGlyph)
      DrawFocusMark(canvas, o, g.Glyph);
  }
}

}  // namespace

// Example: imageMargin 40, spacing 4, image 16, no inset gives margin 9 and spacing 19, so the
// caption starts at 44, imageMargin plus spacing; an inset of 2 gives 7 and 17, moving it 4 left.
TkxMarginSpacing ImageColumnMarginSpacing(int imageMargin, int spacing, int imageWidth,
                                          int glowInset) {
  TkxMarginSpacing ms;
  // The caption keeps its place after the column whatever the clamp does to the margin.
  ms.Margin = std::max(std::max(imageMargin / 2 - imageWidth / 2 - 3, 0) - glowInset, 0);
  ms.Spacing = imageMargin + spacing - 2 * glowInset - ms.Margin - imageWidth;
  return ms;
}

// The plain geometry DrawButtonContent uses for the same align, for callers that need the
// rectangles without drawing.
TkxButtonContentGeometry LayoutButtonContent(TCanvas* canvas,
                                             const TkxButtonContentOptions& options,
                                             TkxCaptionAlign align) {
  return Layout(canvas, options, align, kxvPlain);
}

// The four drawing variants differ only in caption alignment (side or centred) and in whether a
// glow description is passed.
void DrawButtonContent(TCanvas* canvas, const TkxButtonContentOptions& options) {
  DrawContent(canvas, options, kxcaSide, nullptr);
}

void DrawButtonContentCentred(TCanvas* canvas, const TkxButtonContentOptions& options) {
  DrawContent(canvas, options, kxcaCentred, nullptr);
}

void DrawButtonContentWithGlow(TCanvas* canvas, const TkxButtonContentOptions& options,
                               const TkxButtonContentGlow& glow) {
  DrawContent(canvas, options, kxcaSide, &glow);
}

void DrawButtonContentCentredWithGlow(TCanvas* canvas, const TkxButtonContentOptions& options,
                                      const TkxButtonContentGlow& glow) {
  DrawContent(canvas, options, kxcaCentred, &glow);
}

}  // namespace kx
