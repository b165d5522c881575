// Shared pieces of the styled painting routines.
#include "draw/kxPaintCommon.h"

#include "draw/kxBitmapUtils.h"
#include "draw/kxPixels.h"
#include "draw/kxStyleUtils.h"
#include "host/classes/Component.h"
#include "host/gdi/GdiDraw.h"
#include "host/graphics/Canvas.h"

namespace kx::detail {

using namespace vcl;

// While the style is themed and has services, the style maps the colour (so a system colour shows
// as the style paints it); otherwise the system's own RGB value of it is returned.
TColor TPaintStyle::Color(TColor color) const {
  if (Enabled && Services) return TColor(Services->ColorToRGB(color));
  return TColor(vcl::ColorToRGB(color));
}

// The fallback is used when there are no services, when the style reports no text colour for the
// element, or when it reports clNone.
TColor TPaintStyle::TextColor(const TThemedElementDetails& details, TColor fallback) const {
  TColor c = clNone;
  if (Services && Services->GetElementColor(details, ecTextColor, c) && c != clNone) return c;
  return fallback;
}

// A control in the designer never counts as custom styled, and Custom is false whenever the style
// is not themed.
TPaintStyle PaintStyleOf(const TComponent* control) {
  TPaintStyle s;
  s.Services = ControlStyleServices(control);
  s.Enabled = StyleServicesEnabled(s.Services);
  // As IsCustomStyle, without asking the control for its styling a second time.
  s.Custom = s.Enabled && !s.Services->IsSystemStyle() &&
             !(control && control->ComponentState().Contains(csDesigning));
  return s;
}

// False without a canvas, without services, for an empty rectangle or when the canvas has no
// handle; otherwise the style's own result of drawing the element.
bool DrawDetail(TCanvas* canvas, const TPaintStyle& style, const TThemedElementDetails& details,
                const TRect& r, int dpi) {
  if (!canvas || !style.Services || r.IsEmpty()) return false;
  HDC dc = canvas->Handle();
  return dc && style.Services->DrawElement(dc, details, r, nullptr, dpi);
}

bool MakeLayer(TBitmap& layer, const TRect& r) {
  if (r.IsEmpty()) return false;
  Make32(layer, r.Width(), r.Height());
  return true;
}

// Only the clip region is saved and restored (not the whole DC), so the objects the canvas
// selects meanwhile stay selected as the canvas believes.
bool BlendDetail(TCanvas* canvas, const TRect& r, const TPaintStyle& style,
                 const TThemedElementDetails& details, Byte alpha) {
  // The layer is local and freed on return; the element is drawn at its origin in layer
  // coordinates and then blended at r's top-left corner.
  TBitmap layer;
  if (!canvas || !style.Services || !MakeLayer(layer, r)) return false;
  HDC dc = layer.Canvas()->Handle();
  if (!dc || !style.Services->DrawElement(dc, details, TRect(0, 0, r.Width(), r.Height())))
    return false;
  // The element was drawn premultiplied over transparent pixels.
  MarkAlphaFormat(&layer, afPremultiplied);
  AlphaDrawBitmap(&layer, canvas, r.Left, r.Top, alpha);
  return true;
}

// The layer is filled fully opaque and the constant alpha is applied only when blending, so an
// alpha of 128 gives the colour at half opacity over what is below.
void BlendColor(TCanvas* canvas, const TRect& r, TColor color, Byte alpha) {
  TBitmap layer;
  if (!canvas || !MakeLayer(layer, r)) return;
  FillBitmap(&layer, ColorToARGB(color, 255));
  AlphaDrawBitmap(&layer, canvas, r.Left, r.Top, alpha);
}

// GetClipRgn returns 1 only when the DC has a clip region; otherwise nothing is saved and the
// destructor selects a null region, removing the clip altogether. IntersectClipRect narrows any
// existing clip rather than replacing it.
TClipScope::TClipScope(TCanvas* canvas, const TRect& clip) {
  FDC = canvas ? canvas->Handle() : nullptr;
  if (!FDC) return;
  FSaved = CreateRectRgn(0, 0, 0, 0);
  if (GetClipRgn(FDC, FSaved) != 1) {
    DeleteObject(FSaved);
    FSaved = nullptr;
  }
  IntersectClipRect(FDC, clip.Left, clip.Top, clip.Right, clip.Bottom);
}

TClipScope::~TClipScope() {
  if (!FDC) return;
  SelectClipRgn(FDC, FSaved);
  if (FSaved) DeleteObject(FSaved);
}

void FillSolid(TCanvas* canvas, const TRect& r, TColor color) {
  if (canvas) FillSolid(canvas->Handle(), r, color);
}

void FillSolid(HDC dc, const TRect& r, TColor color) {
  if (dc && !r.IsEmpty()) FillRectColor(dc, &r, vcl::ColorToRGB(color));
}

// Each pass draws a one-pixel frame and then shrinks the rectangle by one pixel on every side,
// stopping early once it is empty: a 10x10 rectangle with width 3 gets frames of 10x10, 8x8 and
// 6x6. A width of 0 or less draws nothing.
void FrameSolid(HDC dc, const TRect& rect, TColor color, int width) {
  if (!dc) return;
  const COLORREF c = vcl::ColorToRGB(color);
  TRect r = rect;
  for (int i = 0; i < width && !r.IsEmpty(); ++i) {
    FrameRectColor(dc, &r, c);
    r.Inflate(-1, -1);
  }
}

}  // namespace kx::detail
