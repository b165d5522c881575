/*
 * Styles a window's non-client area: frame, caption, caption buttons and scroll bars. When
 * HasStyledWindowFrame does not hold, only the scroll bars are repainted over the default
 * painting. Otherwise WndProc takes over client-rectangle calculation, hit testing, title-bar info
 * and activation. FActive and the hot and pressed state in FButtons both feed FrameInfo, which
 * drives painting, hit testing and title-bar info alike. A press on a caption button starts
 * tracking, later mouse moves and the button release are routed back to FButtons, and a release
 * over the button sends the matching WM_SYSCOMMAND.
 */
#include "host/themes/SysFrameHook.h"

#include "host/graphics/Canvas.h"
#include "host/win/WinUser.h"

namespace vcl {

TSysFrameStyleHook::TSysFrameStyleHook(HWND handle)
    : TSysStyleHook(handle),
      FButtons([this] {
        // FButtons calls this when its hot or pressed button changes; the frame is invalidated and
        // repainted at once, not on the next paint cycle.
        InvalidateNC();
        UpdateWindow(Handle());
      }),
      FActive(GetActiveWindow() == handle) {
  SetOverridePaintNC(true);
}

bool TSysFrameStyleHook::Framed() const { return HasStyledWindowFrame(Handle()); }

TStyledFrameInfo TSysFrameStyleHook::FrameInfo() const {
  return StyledWindowFrameInfo(Handle(), FActive, FButtons.Hot(), FButtons.Pressed());
}

LRESULT TSysFrameStyleHook::HitTest(TPoint screen) const {
  return StyledWindowHitTest(Handle(), StyleServices(), FrameInfo(), screen);
}

void TSysFrameStyleHook::PaintScrollBarsOnly(TMessage& msg) {
  // The default procedure paints first; the styled scroll bars are then drawn over its result in
  // the window DC.
  CallDefaultProc(msg);
  DWORD style = DWORD(GetWindowLongW(Handle(), GWL_STYLE));
  if (style & (WS_VSCROLL | WS_HSCROLL)) {
    HDC dc = GetWindowDC(Handle());
    DrawStyledScrollBars(dc, Handle(), StyleServices());
    ReleaseDC(Handle(), dc);
  }
  msg.Result = 0;
  SetHandled(true);
}

void TSysFrameStyleHook::WndProc(TMessage& msg) {
  HWND h = Handle();
  if (!Framed()) {
    // Only the scroll bars are styled.
    if (msg.Msg == WM_NCPAINT) PaintScrollBarsOnly(msg);
    else TSysStyleHook::WndProc(msg);
    return;
  }
  switch (msg.Msg) {
    case WM_NCCALCSIZE: {
      // A null LParam carries no rectangle, so the message goes on to the base procedure.
      if (!msg.LParam) break;
      // With a nonzero WParam the first rectangle of NCCALCSIZE_PARAMS is converted in place; with
      // zero, LParam is a plain rectangle.
      TRect* r = msg.WParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(msg.LParam)->rgrc[0]
                            : reinterpret_cast<TRect*>(msg.LParam);
      StyledWindowCalcClientRect(h, StyleServices(), *r);
      msg.Result = 0;
      SetHandled(true);
      return;
    }
    case WM_NCHITTEST:
      msg.Result = HitTest(LParamToPoint(msg.LParam));
      SetHandled(true);
      return;
    case WM_GETTITLEBARINFOEX:
      msg.Result = StyledWindowTitleBarInfo(Handle(), StyleServices(), FrameInfo(), msg.LParam);
      SetHandled(true);
      return;
    case WM_NCACTIVATE:
      FActive = msg.WParam != 0;
      // The default procedure still runs for activation. The result of 1 lets the activation
      // change proceed, and the frame is invalidated afterwards so the styled look replaces
      // whatever default painting drew.
      CallDefaultProc(msg);
      msg.Result = 1;
      InvalidateNC();
      SetHandled(true);
      return;
    case WM_NCMOUSEMOVE:
      if (FButtons.NCMouseMove(h, LRESULT(msg.WParam))) {
        msg.Result = 0;
        SetHandled(true);
        return;
      }
      break;  // scroll-bar hot tracking
    case WM_NCMOUSELEAVE:
      FButtons.MouseLeave();
      break;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
      // Only presses that FButtons takes (caption buttons) are consumed; moving, sizing and other
      // frame clicks go on to the base procedure.
      if (!FButtons.NCButtonDown(h, LRESULT(msg.WParam), FrameInfo())) break;
      msg.Result = 0;
      SetHandled(true);
      return;
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: {
      // Runs only while a caption button press is being tracked; the client-coordinate point is
      // converted to screen coordinates for HitTest.
      if (!FButtons.Tracking(h)) break;
      TPoint p = LParamToPoint(msg.LParam);
      ClientToScreen(h, &p);
      LRESULT released = FButtons.Track(msg.Msg == WM_LBUTTONUP, HitTest(p));
      msg.Result = 0;
      SetHandled(true);
      // A zero command means the button was released off its area, so nothing is sent.
      if (WPARAM cmd = CaptionButtonCommand(h, released)) SendMessageW(h, WM_SYSCOMMAND, cmd, 0);
      return;
    }
    case WM_CAPTURECHANGED:
      FButtons.CaptureChanged();
      break;
    case WM_SETTEXT:
    case WM_SETICON:
      // The default procedure stores the text or icon first; then the frame is invalidated,
      // because the caption shows both.
      msg.Result = CallDefaultProc(msg);
      InvalidateNC();
      SetHandled(true);
      return;
    default: break;
  }
  TSysStyleHook::WndProc(msg);
}

void TSysFrameStyleHook::PaintNC(TCanvas& canvas) {
  HDC dc = canvas.Handle();
  // The frame is drawn before the scroll bars, so the scroll bars end up on top.
  DrawStyledFrame(dc, StyleServices(), FrameInfo());
  DrawStyledScrollBars(dc, Handle(), StyleServices());
}

}  // namespace vcl
