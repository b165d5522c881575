// Styled painting of selections, header sections, borders, focus rectangles, separators and
// 3D frames.
#include "draw/kxStyledPaintBorders.h"

#include "draw/kxBitmapUtils.h"
#include "draw/kxPaintCommon.h"
#include "draw/kxPixels.h"
#include "draw/kxStyleUtils.h"
#include "draw/kxSystem.h"
#include "host/gdi/DcGuards.h"
#include "host/gdi/GdiDraw.h"
#include "host/graphics/Canvas.h"

namespace kx {

using namespace vcl;
using detail::BlendColor;
using detail::BlendDetail;
using detail::DrawDetail;
using detail::PaintStyleOf;
using detail::TPaintStyle;

namespace {


// The dotted ring of a focus rectangle as pixels, clockwise from the top-left corner.
template <class SetDot>
void DottedRing(const TRect& r, SetDot&& dot) {
  const int w = r.Width(), h = r.Height();
  if (w <= 0 || h <= 0) return;
  // With both sides even, the top-left corner gets a dot; otherwise dotting starts at the second
  // ring pixel. Example: a 4 × 3 rectangle first dots (l + 1, t).
  const int phase = (w % 2 == 0 && h % 2 == 0) ? 0 : 1;
  int i = 0;
  // i counts every ring pixel walked, and every other pixel gets a dot.
  auto step = [&](int x, int y) {
    if ((i + phase) % 2 == 0) dot(x, y);
    ++i;
  };
  // rr and b are the last column and row inside the rectangle, inclusive.
  const int l = r.Left, t = r.Top, rr = r.Right - 1, b = r.Bottom - 1;
  for (int x = l; x <= rr; ++x) step(x, t);
  for (int y = t + 1; y <= b; ++y) step(rr, y);
  // The bottom row is walked only when there is more than one row, so a one-pixel-high ring is not
  // walked twice. Example: a 1 × 1 rectangle has phase 1 and draws no dot at all.
  if (b > t)
    for (int x = rr - 1; x >= l; --x) step(x, b);
  // The left column goes upward and skips both corners, which the other sides already visited.
  // Example: a 2 × 2 rectangle gets two diagonal dots, (l, t) and (rr, b).
  if (rr > l)
    for (int y = b - 1; y > t; --y) step(l, y);
}

// At 100 % single pixels; from 150 % on the same ring at the scale: dots of round(scale)
// square pixels every second dot, the ring as thick as a dot, its last dots flush with the
// rectangle's right and bottom edges.
void DottedRings(HDC dc, const TRect& rect, COLORREF color, double scale) {
  if (!dc) return;
  // Below scale 1.5 the ring uses single pixels. For example, scale 2 gives 2 × 2 dots.
  const int d = scale >= 1.5 ? detail::Round(scale) : 1;
  if (d == 1) {
    DottedRing(rect, [&](int x, int y) { SetPixelV(dc, x, y, color); });
    return;
  }
  // The ring is laid out on a grid of d-pixel cells. Example: 21 pixels at d = 2 gives 10 cells,
  // with the spare pixel dropped.
  const int w = rect.Width() / d, h = rect.Height() / d;
  if (w <= 0 || h <= 0) return;
  // One brush serves every dot and is deleted once the whole ring is drawn.
  HBRUSH brush = CreateSolidBrush(color);
  DottedRing(TRect(0, 0, w, h), [&](int x, int y) {
    // The last cell is pinned to Right - d and Bottom - d so the ring ends flush. Example: Left 0,
    // Right 21, d 2 puts cell 9 at 19 to 21 instead of 18 to 20.
    const int px = x == w - 1 ? rect.Right - d : rect.Left + x * d;
    const int py = y == h - 1 ? rect.Bottom - d : rect.Top + y * d;
    const TRect dot(px, py, px + d, py + d);
    FillRect(dc, &dot, brush);
  });
  DeleteObject(brush);
}

TColor SeparatorColor(const TPaintStyle& style, TColor color) { return style.Color(color); }

// The 2-pixel separator layer: the first line in the shadow colour, the second in the
// highlight colour, across (horizontal) or down (vertical).
void Separator(TCanvas* canvas, int x, int y, int length, bool vertical,
               const TComponent* control) {
  if (!canvas || length <= 0) return;
  TPaintStyle style = PaintStyleOf(control);
  // Both colours go through the style's colour mapping and are stored fully opaque in the layer.
  const std::uint32_t shadow = ColorToARGB(SeparatorColor(style, clBtnShadow), 255);
  const std::uint32_t light = ColorToARGB(SeparatorColor(style, clBtnHighlight), 255);
  TBitmap layer;
  detail::Make32(layer, vertical ? 2 : length, vertical ? length : 2);
  detail::TPixelRows rows;
  // Nothing is drawn when the layer's pixel rows cannot be obtained.
  if (!detail::Rows32(&layer, rows)) return;
  for (int yy = 0; yy < rows.Height; ++yy) {
    std::uint32_t* row = rows.Row(yy);
    for (int xx = 0; xx < rows.Width; ++xx)
      row[xx] = ((vertical ? xx : yy) == 0) ? shadow : light;
  }
  // The whole layer is drawn at alpha 125, so both lines blend with the background beneath.
  AlphaDrawBitmap(&layer, canvas, x, y, 125);
}

}  // namespace

void DrawSelection(TCanvas* canvas, const TRect& rect, Byte alpha, const TComponent* control) {
  if (!canvas || rect.IsEmpty()) return;
  TPaintStyle style = PaintStyleOf(control);
  // A custom style uses the grid's selected cell, a themed system style after XP the calendar's
  // selected cell, and anything else clHighlight. All three are blended with `alpha`.
  if (style.Custom)
    BlendDetail(canvas, rect, style, GetElementDetails(tgCellSelected), alpha);
  else if (style.Enabled && !IsWindowsXP())
    BlendDetail(canvas, rect, style, GetElementDetails(tmcGridCellBackgroundSelected), alpha);
  else
    BlendColor(canvas, rect, clHighlight, alpha);
}

void DrawItemSelection(TCanvas* canvas, const TRect& rect, bool focused, bool forceFocused,
                       const TComponent* control) {
  if (!canvas || rect.IsEmpty()) return;
  TPaintStyle style = PaintStyleOf(control);
  // forceFocused draws the focused look even when the item lacks focus.
  const bool focusLook = focused || forceFocused;
  if (style.Custom) {
    if (focusLook)
      DrawDetail(canvas, style, GetElementDetails(tgCellSelected), rect);
    else
      DrawSelection(canvas, rect, 175, control);
    return;
  }
  if (style.Enabled && !IsWindowsXP()) {
    DrawDetail(canvas, style,
               GetElementDetails(focusLook ? tmcGridCellBackgroundSelected
                                           : tmcGridCellBackgroundSelectedNotFocused),
               rect);
    return;
  }
  if (focusLook)
    detail::FillSolid(canvas, rect, clHighlight);
  else
    BlendColor(canvas, rect, clHighlight, 200);
}

void DrawHeaderSection(TCanvas* canvas, const TRect& rect, TkxsCtrlState state,
                       const TComponent* control) {
  if (!canvas || rect.IsEmpty()) return;
  TPaintStyle style = PaintStyleOf(control);
  if (style.Enabled) {
    TThemedGrid part = tgFixedCellNormal;
    // Focused looks hot, and pressed overrides both.
    if (state == kxsHot || state == kxsFocused) part = tgFixedCellHot;
    if (state == kxsPressed) part = tgFixedCellPressed;
    DrawDetail(canvas, style, GetElementDetails(part), rect);
    return;
  }
  detail::FillSolid(canvas, rect, clBtnFace);
  TRect r = rect;
  // Pressed draws a sunken frame, every other state a raised one.
  if (state == kxsPressed)
    DrawFrame3D(canvas, r, clBtnShadow, clBtnHighlight);
  else
    DrawFrame3D(canvas, r, clBtnHighlight, clBtnShadow);
}

// The width is twice the effective scale, rounded. Example: an effective scale of 1.5 gives 3.
int EditBorderWidth(double scale) { return detail::Round(2 * detail::EffectiveScale(scale)); }

void DrawEditBorder(TCanvas* canvas, const TRect& rect, TkxsCtrlState state,
                    const TComponent* control, double scale) {
  if (!canvas || rect.IsEmpty()) return;
  const int width = EditBorderWidth(scale);
  TPaintStyle style = PaintStyleOf(control);
  if (!style.Enabled) {
    // The two sunken levels share the width, the outer one taking the smaller half.
    TRect r = rect;
    // The outer level gets width / 2 frames and the inner level the rest. Example: width 3 gives 1
    // shadow/highlight frame, then 2 dark-shadow/light frames, each inset by one.
    for (int i = 0; i < width / 2; ++i) DrawFrame3D(canvas, r, clBtnShadow, clBtnHighlight);
    for (int i = width / 2; i < width; ++i) DrawFrame3D(canvas, r, cl3DDkShadow, cl3DLight);
    return;
  }
  // The band is filled with the face colour first, so wherever the themed border leaves gaps, such
  // as around rounded corners, the face shows through.
  detail::FrameSolid(canvas->Handle(), rect, style.Color(clBtnFace), width);
  TThemedEdit part = teEditBorderNoScrollNormal, field = teEditTextNormal;
  switch (state) {
    case kxsHot: part = teEditBorderNoScrollHot, field = teEditTextHot; break;
    case kxsPressed:
    case kxsFocused:
      // Pressed and focused share a part. A custom style draws that part as hot rather than
      // focused.
      part = style.Custom ? teEditBorderNoScrollHot : teEditBorderNoScrollFocused;
      field = teEditTextFocused;
      break;
    case kxsDisabled: part = teEditBorderNoScrollDisabled, field = teEditTextDisabled; break;
    default: break;
  }
  const int dpi = detail::ScaleDpi(scale);
  if (style.Custom) {
    // A style's border thinner than the frame leaves a ring inside it: the field's fill, as
    // inside the text area, within the field's own shape (its rounded corners keep the face).
    HDC dc = canvas->Handle();
    // TSavedDC brings back the clip region, so the exclusion affects only the field drawing.
    // Excluding the inner rectangle keeps the field fill inside the border band.
    TSavedDC saved(dc);
    const TRect inner = rect.Inflated(-width, -width);
    ExcludeClipRect(dc, inner.Left, inner.Top, inner.Right, inner.Bottom);
    DrawDetail(canvas, style, GetElementDetails(field), rect, dpi);
  }
  // The border is drawn last, over the field fill.
  DrawDetail(canvas, style, GetElementDetails(part), rect, dpi);
}

void DrawComboBorder(TCanvas* canvas, const TRect& rect, TkxsCtrlState state,
                     const TComponent* control) {
  if (!canvas || rect.IsEmpty()) return;
  TPaintStyle style = PaintStyleOf(control);
  // Only the themed system style on Windows 11 uses the combo-box border parts. Everything else is
  // drawn as an edit border at its default scale.
  if (!(style.Enabled && style.System() && IsWindows11())) {
    DrawEditBorder(canvas, rect, state, control);
    return;
  }
  // This band is always 2 pixels wide and not scaled.
  detail::FrameSolid(canvas->Handle(), rect, style.Color(clBtnFace), 2);
  TThemedComboBox part = tcBorderNormal;
  switch (state) {
    case kxsHot: part = tcBorderHot; break;
    case kxsPressed:
    case kxsFocused: part = tcBorderFocused; break;
    case kxsDisabled: part = tcBorderDisabled; break;
    default: break;
  }
  DrawDetail(canvas, style, GetElementDetails(part), rect);
}

void DrawFlatBorder(TCanvas* canvas, const TRect& rect, const TComponent* control) {
  if (!canvas || rect.IsEmpty()) return;
  TColor shadow = ColorToStyleColor(clBtnShadow, control);
  TColor window = ColorToStyleColor(clWindow, control);
  // The outer pixel ring is the shadow colour and the ring just inside it the window colour, both
  // mapped through the control's style.
  detail::FrameSolid(canvas->Handle(), rect, shadow, 1);
  detail::FrameSolid(canvas->Handle(), rect.Inflated(-1, -1), window, 1);
}

void DrawFocusRectDotted(TCanvas* canvas, const TRect& rect, double scale) {
  if (!canvas) return;
  // The dots take the canvas font's colour.
  DottedRings(canvas->Handle(), rect, vcl::ColorToRGB(canvas->Font()->Color()), scale);
}

void DrawFocusRectDotted(TCanvas* canvas, const TRect& rect, TColor color, double scale) {
  if (!canvas) return;
  canvas->Pen()->SetColor(color);
  // The colour goes through the pen, and the pen keeps it after the call.
  DottedRings(canvas->Handle(), rect, vcl::ColorToRGB(canvas->Pen()->Color()), scale);
}

void DrawFocusRectDottedDC(HDC dc, const TRect& rect, TColor color, double scale) {
  if (!dc) return;
  // The DC's pen colour is set and read back, leaving it changed after the call.
  SetDCPenColor(dc, vcl::ColorToRGB(color));
  DottedRings(dc, rect, GetDCPenColor(dc), scale);
}

void DrawHorzSeparator(TCanvas* canvas, const TRect& rect, const TComponent* control) {
  Separator(canvas, rect.Left, rect.Top, rect.Width(), false, control);
}

void DrawVertSeparator(TCanvas* canvas, const TRect& rect, const TComponent* control,
                       bool rightAligned) {
  // A right-aligned vertical separator occupies the last two columns, Right - 2 to Right.
  Separator(canvas, rightAligned ? rect.Right - 2 : rect.Left, rect.Top, rect.Height(), true,
            control);
}

void DrawFrame3D(TCanvas* canvas, TRect& rect, TColor topLeft, TColor bottomRight) {
  if (!canvas) return;
  // An empty rectangle draws nothing but is still shrunk below.
  if (!rect.IsEmpty()) {
    const int l = rect.Left, t = rect.Top, r = rect.Right - 1, b = rect.Bottom - 1;
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetColor(topLeft);
    const TPoint tl[] = {{l, b}, {l, t}, {r, t}};
    // Polyline leaves out its end point, so (r, t) is left to the second line.
    canvas->Polyline(tl);
    canvas->Pen()->SetColor(bottomRight);
    // Ending at l - 1 makes the bottom line include (l, b).
    const TPoint br[] = {{r, t}, {r, b}, {l - 1, b}};
    canvas->Polyline(br);
  }
  // The rectangle always shrinks by one. Repeated calls therefore nest frames inward, which
  // DrawTabSheetBody and DrawEditBorder rely on.
  rect.Inflate(-1, -1);
}

}  // namespace kx
