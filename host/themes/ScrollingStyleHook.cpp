/*
 * Paints the frame of scrolling controls in the active style. WM_NCPAINT reaches PaintNC, which
 * draws the border through the virtual PaintBorder and then the style's scroll bars into the
 * window DC. The client area is erased only while the control's StyleElements contain seClient;
 * this choice is made at construction and made again when the style elements or the colour change.
 * TStaticTextStyleHook replaces only PaintBorder: it draws a static edge itself and otherwise
 * falls back to the scrolling border.
 */
#include "host/themes/ScrollingStyleHook.h"

#include "host/gdi/Gdi.h"
#include "host/gdi/GdiDraw.h"
#include "host/themes/StyledFrame.h"

namespace vcl {

TScrollingStyleHook::TScrollingStyleHook(TWinControl* control) : TMouseTrackControlStyleHook(control) {
  SetOverridePaintNC(true);
  SetOverrideEraseBkgnd(StyleElementsContain(seClient));
  UpdateColors();
}

void TScrollingStyleHook::UpdateColors() {
  TStyleHook::UpdateColors();
  TWinControl* c = Control();
  // With seClient the background is the style's mapping of the control's Color; without it the
  // control's Color stays. The text colour is left as the base set it.
  TColor back = StyleElementsContain(seClient) ? StyleServices()->GetSystemColor(c->Color()) : c->Color();
  SetColors(back, FontColor());
}

void TScrollingStyleHook::WndProc(TMessage& msg) {
  switch (msg.Msg) {
    case CM_STYLEELEMENTSCHANGED:
    case CM_COLORCHANGED:
      // Either change can alter whether the client follows the style, so erasing is decided again
      // and the client area is repainted.
      SetOverrideEraseBkgnd(StyleElementsContain(seClient));
      Invalidate();
      break;
    default: break;
  }
  TMouseTrackControlStyleHook::WndProc(msg);
}

void TScrollingStyleHook::PaintBorder(HDC dc) {
  TRect wr;
  GetWindowRect(Handle(), &wr);
  // The window DC's origin is the window's top-left corner, so the rectangle is the window's size
  // placed at 0,0.
  TRect r(0, 0, wr.Width(), wr.Height());
  TCustomStyleServices* s = StyleServices();
  if (HasClientEdge()) {
    // A style's border may draw only its outer lines: the rest of the band shows the
    // control's background, not whatever the window showed there before. The client area
    // is left alone (a paint copy's DC does not exclude it).
    TRect client;
    GetClientRect(Handle(), &client);
    TPoint origin{0, 0};
    ClientToScreen(Handle(), &origin);
    // The client rectangle moves from client to window coordinates by the offset between the
    // client origin and the window's top-left on screen. For example, a window at (100,50) with
    // its client origin at (102,52) gives an offset of (2,2).
    client.Offset(origin.X - wr.Left, origin.Y - wr.Top);
    // SaveDC and RestoreDC limit the client exclusion to the fill, so DrawElement afterwards works
    // with the DC's clip as it was given.
    const int saved = SaveDC(dc);
    ExcludeClipRect(dc, client.Left, client.Top, client.Right, client.Bottom);
    HBRUSH back = CreateSolidBrush(COLORREF(ColorToRGB(Color())));
    FillRect(dc, &r, back);
    DeleteObject(back);
    RestoreDC(dc, saved);
    // The states take precedence in this order: disabled over focused, focused over hot, and hot
    // over normal.
    TThemedEdit state = !Control()->Enabled() ? teEditBorderNoScrollDisabled
                        : Focused()           ? teEditBorderNoScrollFocused
                        : MouseInControl()    ? teEditBorderNoScrollHot
                                              : teEditBorderNoScrollNormal;
    s->DrawElement(dc, s->GetElementDetails(state), r, nullptr, int(GetDpiForWindow(Handle())));
  } else if (HasBorder()) {
    HBRUSH b = CreateSolidBrush(COLORREF(ColorToRGB(s->GetSystemColor(clWindowFrame))));
    FrameRect(dc, &r, b);
    DeleteObject(b);
  }
}

void TStaticTextStyleHook::PaintBorder(HDC dc) {
  // Without a live window or without WS_EX_STATICEDGE, the scrolling hook's border is used.
  if (!IsWindow(Handle()) || !(GetWindowLongW(Handle(), GWL_EXSTYLE) & WS_EX_STATICEDGE)) {
    TScrollingStyleHook::PaintBorder(dc);
    return;
  }
  // The static edge is one device pixel: shadow above and left, highlight below and right.
  TRect wr;
  GetWindowRect(Handle(), &wr);
  const TRect r(0, 0, wr.Width(), wr.Height());
  TCustomStyleServices* s = StyleServices();
  HBRUSH shadow = CreateSolidBrush(COLORREF(ColorToRGB(s->GetSystemColor(clBtnShadow))));
  HBRUSH light = CreateSolidBrush(COLORREF(ColorToRGB(s->GetSystemColor(clBtnHighlight))));
  // Each strip is one pixel wide. The highlight strips are drawn after the shadow strips, so the
  // top-right and bottom-left corner pixels end up in the highlight colour.
  const TRect top(r.Left, r.Top, r.Right, r.Top + 1), left(r.Left, r.Top, r.Left + 1, r.Bottom);
  const TRect bottom(r.Left, r.Bottom - 1, r.Right, r.Bottom), right(r.Right - 1, r.Top, r.Right, r.Bottom);
  FillRect(dc, &top, shadow);
  FillRect(dc, &left, shadow);
  FillRect(dc, &bottom, light);
  FillRect(dc, &right, light);
  DeleteObject(shadow);
  DeleteObject(light);
}

void TScrollingStyleHook::PaintNC(TCanvas& canvas) {
  HDC dc = canvas.Handle();
  PaintBorder(dc);
  // The scroll bars are drawn after the border, so they lie over it where the two meet.
  DrawStyledScrollBars(dc, Handle(), StyleServices());
}

void TScrollingStyleHook::PaintBackground(TCanvas& canvas) {
  // A control that shows its parent's background gets it drawn instead of the fill with the hook's
  // brush.
  if (Control()->ParentBackground()) {
    DrawParentBackground(canvas.Handle());
    return;
  }
  TStyleHook::PaintBackground(canvas);
}

}  // namespace vcl
