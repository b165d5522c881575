// Styled painting of track bars, progress bars, tool, form and status backgrounds, tab sheets
// and tab buttons, and popup-menu selections.
#include "draw/kxStyledPaintBars.h"

#include <algorithm>

#include "draw/kxBitmapUtils.h"
#include "draw/kxPaintCommon.h"
#include "draw/kxPixels.h"
#include "draw/kxStyleUtils.h"
#include "draw/kxStyledPaintBorders.h"
#include "draw/kxSystem.h"
#include "host/gdi/GdiDraw.h"
#include "host/graphics/Canvas.h"

namespace kx {

using namespace vcl;
using detail::BlendColor;
using detail::BlendDetail;
using detail::DrawDetail;
using detail::FourState;
using detail::PaintStyleOf;
using detail::TPaintStyle;

namespace {

// Callers set the pen width and style. GDI's LineTo leaves out its end point, so each call draws
// from (x1, y1) up to one pixel short of (x2, y2). That is why the tab outlines chain their
// segments corner to corner without drawing any pixel twice.
void Line(TCanvas* canvas, TColor color, int x1, int y1, int x2, int y2) {
  canvas->Pen()->SetColor(color);
  canvas->MoveTo(x1, y1);
  canvas->LineTo(x2, y2);
}

// The classic tab: clBtnFace with a highlight edge on the left and top (with a cut corner), a
// dark shadow and a shadow on the right, light inside the highlight; open at the bottom.
void ClassicTab(TCanvas* canvas, TRect r) {
  // The cut corner needs columns l to l + 2 and rows t to t + 2. A rectangle narrower than 4 or
  // lower than 3 therefore gets only the face colour, with no outline.
  if (r.Width() < 4 || r.Height() < 3) {
    detail::FillSolid(canvas, r, clBtnFace);
    return;
  }
  // The fill stops one pixel short on the left, top and right, where the outline lines go. It runs
  // to Bottom because the tab is open there.
  detail::FillSolid(canvas, TRect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom), clBtnFace);
  canvas->Pen()->SetWidth(1);
  canvas->Pen()->SetStyle(psSolid);
  // rr is the last column inside the rectangle, while b is one past the last row. Lines that end
  // at b therefore still reach the bottom row.
  const int l = r.Left, t = r.Top, rr = r.Right - 1, b = r.Bottom;
  Line(canvas, clBtnHighlight, l, b - 1, l, t + 2);      // left edge
  Line(canvas, clBtnHighlight, l, t + 2, l + 2, t);      // corner
  Line(canvas, clBtnHighlight, l + 2, t, rr - 1, t);     // top edge
  Line(canvas, cl3DLight, l + 1, b - 1, l + 1, t + 2);   // inner left
  Line(canvas, cl3DLight, l + 2, t + 1, rr - 1, t + 1);  // inner top
  Line(canvas, cl3DDkShadow, rr - 1, t + 1, rr, t + 2);  // corner
  Line(canvas, cl3DDkShadow, rr, t + 2, rr, b);          // right edge
  Line(canvas, clBtnShadow, rr - 1, t + 2, rr - 1, b);   // inner right
}

}  // namespace

void DrawTrackBarTrack(TCanvas* canvas, const TRect& rect, bool vertical,
                       const TComponent* control, double scale) {
  if (!canvas || rect.IsEmpty()) return;
  TPaintStyle style = PaintStyleOf(control);
  if (style.Enabled) {
    // A custom style renders the track at the density of `scale`. The system style always renders
    // it at 96 dpi.
    DrawDetail(canvas, style, GetElementDetails(vertical ? ttbTrackVert : ttbTrack), rect,
               style.Custom ? detail::ScaleDpi(scale) : 96);
    return;
  }
  // DrawEdge takes a non-const rectangle pointer, so it is given a copy. Nothing is drawn when the
  // canvas has no device context.
  TRect r = rect;
  if (HDC dc = canvas->Handle()) DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
}

void DrawTrackBarThumb(TCanvas* canvas, const TRect& rect, TkxsCtrlState state, bool vertical,
                       const TComponent* control, double scale) {
  if (!canvas || rect.IsEmpty()) return;
  TPaintStyle style = PaintStyleOf(control);
  if (style.Enabled) {
    // FourState picks one of the four thumb parts for the state, with separate sets for vertical
    // and horizontal bars.
    TThemedTrackBar part =
        vertical ? FourState(state, ttbThumbVertNormal, ttbThumbVertHot, ttbThumbVertPressed,
                             ttbThumbVertDisabled)
                 : FourState(state, ttbThumbNormal, ttbThumbHot, ttbThumbPressed,
                             ttbThumbDisabled);
    DrawDetail(canvas, style, GetElementDetails(part), rect,
               style.Custom ? detail::ScaleDpi(scale) : 96);
    return;
  }
  TRect r = rect;
  // The classic thumb is a push-button frame, shown pushed only for kxsPressed.
  if (HDC dc = canvas->Handle())
    DrawFrameControl(dc, &r, DFC_BUTTON,
                     DFCS_BUTTONPUSH | (state == kxsPressed ? DFCS_PUSHED : 0));
}

TRect ProgressBarChunkRect(const TRect& rect, int min, int max, int position) {
  // The chunk lies inside the one-pixel outline. Example: a 102-pixel rectangle has 100 pixels to
  // fill.
  TRect inner = rect.Inflated(-1, -1);
  // Requiring max > min keeps the division below from dividing by zero. A position below min gives
  // an empty chunk.
  if (inner.IsEmpty() || max <= min || position < min) return {};
  // A position beyond the maximum fills the bar, never more.
  const long long done = std::min<long long>(position, max) - min;
  // Example: inner width 100, min 0, max 200, position 50 gives 100 × 50 / 200 = 25. A position of
  // 300 is clamped to 200, giving 100.
  const double width = double(inner.Width()) * double(done) / (double(max) - double(min));
  // SetWidth keeps Left, so the chunk always grows from the left edge.
  inner.SetWidth(detail::Round(width));
  // A width that rounds to 0 (position 1 of 1000 on 100 pixels gives 0.1) yields the default empty
  // rectangle, and no chunk is drawn.
  return inner.IsEmpty() ? TRect{} : inner;
}

void DrawProgressBar(TCanvas* canvas, const TRect& rect, int min, int max, int position,
                     const TComponent* control) {
  if (!canvas || rect.IsEmpty()) return;
  TPaintStyle style = PaintStyleOf(control);
  const TRect chunk = ProgressBarChunkRect(rect, min, max, position);
  if (style.Enabled) {
    // The bar covers the whole rectangle first. The chunk is drawn over it only when it has some
    // width.
    DrawDetail(canvas, style, GetElementDetails(tpBar), rect);
    if (!chunk.IsEmpty()) DrawDetail(canvas, style, GetElementDetails(tpChunk), chunk);
    return;
  }
  canvas->Pen()->SetWidth(1);
  canvas->Pen()->SetStyle(psSolid);
  canvas->Pen()->SetColor(clBtnShadow);
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(clWhite);
  // The pen draws the clBtnShadow outline and the brush fills the inside white. The chunk, inset
  // by one, leaves the outline visible.
  canvas->Rectangle(rect);
  if (!chunk.IsEmpty()) detail::FillSolid(canvas, chunk, clGreen);
}

void DrawToolBarBackground(TCanvas* canvas, const TRect& rect, const TComponent* control) {
  if (!canvas || rect.IsEmpty()) return;
  TPaintStyle style = PaintStyleOf(control);
  if (style.Enabled)
    DrawDetail(canvas, style, GetElementDetails(ttbToolBarRoot), rect);
  else
    detail::FillSolid(canvas, rect, clBtnFace);
}

void DrawFormBackground(TCanvas* canvas, const TRect& rect, const TComponent* control) {
  if (!canvas || rect.IsEmpty()) return;
  TPaintStyle style = PaintStyleOf(control);
  // Only a custom style tries the window-root element. If DrawDetail reports failure, the code
  // falls through to the solid fill, as does the system style even when themed.
  if (style.Custom && DrawDetail(canvas, style, GetElementDetails(twWindowRoot), rect)) return;
  // Under a custom style the fill uses the style's own face colour rather than the system
  // clBtnFace.
  detail::FillSolid(canvas, rect, style.Custom ? style.Color(clBtnFace) : clBtnFace);
}

void DrawStatusBarBackground(TCanvas* canvas, const TRect& rect, const TComponent* control) {
  if (!canvas || rect.IsEmpty()) return;
  TPaintStyle style = PaintStyleOf(control);
  if (style.Enabled)
    DrawDetail(canvas, style, GetElementDetails(tsStatusRoot), rect);
  else
    detail::FillSolid(canvas, rect, clBtnFace);
}

void DrawStatusBarPane(TCanvas* canvas, const TRect& rect, const TComponent* control) {
  if (!canvas || rect.IsEmpty()) return;
  TPaintStyle style = PaintStyleOf(control);
  if (style.Enabled) {
    DrawDetail(canvas, style, GetElementDetails(tsPane), rect);
    return;
  }
  // DrawFrame3D shrinks the rectangle it is given, so it works on a copy. Shadow on the top-left
  // and highlight on the bottom-right make the pane look sunken.
  TRect r = rect;
  DrawFrame3D(canvas, r, clBtnShadow, clBtnHighlight);
}

void DrawTabSheetBody(TCanvas* canvas, const TRect& rect, const TComponent* control) {
  if (!canvas || rect.IsEmpty()) return;
  TPaintStyle style = PaintStyleOf(control);
  if (style.Enabled) {
    DrawDetail(canvas, style, GetElementDetails(ttPane), rect);
    return;
  }
  detail::FillSolid(canvas, rect, clBtnFace);
  // Each DrawFrame3D insets r by one. The outer highlight and dark-shadow level therefore sits
  // around the inner light and shadow level.
  TRect r = rect;
  DrawFrame3D(canvas, r, clBtnHighlight, cl3DDkShadow);
  DrawFrame3D(canvas, r, cl3DLight, clBtnShadow);
}

void DrawTabButton(TCanvas* canvas, const TRect& rect, TkxsCtrlState state,
                   const TComponent* control) {
  if (!canvas || rect.IsEmpty()) return;
  TPaintStyle style = PaintStyleOf(control);
  // Pressed and focused both count as the selected tab.
  const bool selected = state == kxsPressed || state == kxsFocused;
  if (style.Enabled) {
    if (state == kxsDisabled) {
      // A disabled tab is the normal part blended at 150. On Windows XP with the system style
      // nothing at all is drawn.
      if (style.Custom || !IsWindowsXP())
        BlendDetail(canvas, rect, style, GetElementDetails(ttTabItemNormal), 150);
      return;
    }
    TRect r = rect;
    TThemedTab part = ttTabItemNormal;
    if (state == kxsHot) part = ttTabItemHot;
    if (selected) {
      part = ttTabItemSelected;
      // The selected tab reaches 2 pixels below the rectangle to cover the sheet's edge.
      r.Bottom += 2;
    }
    DrawDetail(canvas, style, GetElementDetails(part), r);
    return;
  }
  TRect r = rect;
  // The classic tab has no hot or disabled look, since ClassicTab never sees the state. An
  // unselected tab only starts 2 pixels lower, so the selected one stands taller.
  if (!selected) r.Top += 2;
  ClassicTab(canvas, r);
}

void DrawPagerTabItem(TCanvas* canvas, const TRect& rect, TkxsCtrlState state, TkxTabEdge edge,
                      const TComponent* control) {
  if (!canvas || rect.IsEmpty()) return;
  TPaintStyle style = PaintStyleOf(control);
  if (style.Enabled) {
    // Left-edge parts are used only with the system style, never with a custom style.
    const bool leftEdge = edge == kxteLeftEdge && !style.Custom;
    TThemedTab part = ttTabItemNormal;
    // kxsPressed falls through every branch to a normal-looking part. kxsDisabled gets its own
    // part only on the left edge on Windows 10.
    if (state == kxsFocused)
      part = leftEdge ? ttTabItemLeftEdgeSelected : ttTabItemSelected;
    else if (leftEdge && IsWindows10())
      part = state == kxsHot        ? ttTabItemLeftEdgeHot
             : state == kxsDisabled ? ttTabItemLeftEdgeDisabled
                                    : ttTabItemLeftEdgeNormal;
    else if (state == kxsHot)
      part = ttTabItemHot;
    DrawDetail(canvas, style, GetElementDetails(part), rect);
    return;
  }
  detail::FillSolid(canvas, rect, clBtnFace);
  canvas->Pen()->SetWidth(1);
  canvas->Pen()->SetStyle(psSolid);
  // No line is drawn along b, so the classic pager tab stays open at the bottom.
  const int l = rect.Left, t = rect.Top, r = rect.Right - 1, b = rect.Bottom;
  Line(canvas, clBtnHighlight, l, b, l, t);
  Line(canvas, clBtnHighlight, l, t, r, t);
  Line(canvas, cl3DDkShadow, r, t, r, b);
  Line(canvas, cl3DLight, l + 1, b, l + 1, t + 1);
  Line(canvas, cl3DLight, l + 1, t + 1, r - 1, t + 1);
  Line(canvas, clBtnShadow, r - 1, t + 1, r - 1, b);
}

void DrawPopupItemSelection(TCanvas* canvas, const TRect& rect, const TComponent* control,
                            Byte alpha) {
  if (!canvas || rect.IsEmpty()) return;
  TPaintStyle style = PaintStyleOf(control);
  if (style.Enabled) {
    // The hot popup item is blended with `alpha` over what is already drawn, both themed and, in
    // classic mode, in clHighlight.
    BlendDetail(canvas, rect, style, GetElementDetails(tmPopupItemHot), alpha);
    return;
  }
  BlendColor(canvas, rect, clHighlight, alpha);
}

}  // namespace kx
