#include "host/themes/FormStyleHook.h"

#include <array>

#include "host/graphics/Canvas.h"
#include "host/themes/StyleManager.h"
#include "host/vcl/Forms.h"
#include "host/win/Mdi.h"

namespace vcl {

namespace {

// Repaints the caption buttons of the hit-test codes (0 for none) in the frame `info`; the whole
// frame when none of them has a place in it.
void RepaintCaptionButtons(HWND h, const TStyledFrameInfo& info, std::initializer_list<LRESULT> codes) {
  if (!IsWindow(h)) return;
  TStyledFrameLayout layout = GetStyledFrameLayout(TStyleManager::ActiveStyle(), info);
  TRect area;
  for (LRESULT code : codes) {
    int b = StyledCaptionButtonOf(code);
    if (b < 0 || layout.Buttons[b].IsEmpty()) continue;
    area = TRect::Union(area, layout.Buttons[b]);
  }
  if (area.IsEmpty()) area = TRect(0, 0, info.Size.cx, info.Size.cy);
  // RedrawWindow takes client coordinates.
  TRect wr;
  GetWindowRect(h, &wr);
  TPoint origin{0, 0};
  ClientToScreen(h, &origin);
  area.Offset(wr.Left - origin.X, wr.Top - origin.Y);
  HRGN rgn = CreateRectRgnIndirect(area);
  RedrawWindow(h, nullptr, rgn, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN);
  DeleteObject(rgn);
  UpdateWindow(h);
}

}  // namespace

TFormStyleHook::TFormStyleHook(TWinControl* form)
    : TMouseTrackControlStyleHook(form),
      FButtons([this, shown = std::array<LRESULT, 2>{}]() mutable {
        // Only the buttons that were or are now hot or pressed are painted again.
        const std::array<LRESULT, 2> now{FButtons.Hot(), FButtons.Pressed()};
        RepaintCaptionButtons(Handle(), FrameInfo(), {shown[0], shown[1], now[0], now[1]});
        shown = now;
      }),
      FActive(Handle() && GetActiveWindow() == Handle()) {
  SetOverridePaintNC(true);
  SetOverrideEraseBkgnd(StyleElementsContain(seClient));
  UpdateColors();
}

void TFormStyleHook::UpdateColors() {
  TStyleHook::UpdateColors();
  TColor c = Control()->Color();
  SetColors(StyleElementsContain(seClient) ? StyleServices()->GetSystemColor(c) : c, FontColor());
}

TCustomForm* TFormStyleHook::Form() const { return dynamic_cast<TCustomForm*>(Control()); }

bool TFormStyleHook::BorderFollowsStyle() const {
  if (TStyleManager::FormBorderStyle() != TStyleManager::fbsCurrentStyle) return false;
  if (!StyleElementsContain(seBorder) || !IsWindow(Handle())) return false;
  return HasStyledWindowFrame(Handle());
}

TStyledFrameInfo TFormStyleHook::FrameInfo() const {
  return StyledWindowFrameInfo(Handle(), FActive, FButtons.Hot(), FButtons.Pressed());
}

LRESULT TFormStyleHook::HitTest(TPoint screen) const {
  return StyledWindowHitTest(Handle(), StyleServices(), FrameInfo(), screen);
}

void TFormStyleHook::MouseLeave() { FButtons.MouseLeave(); }

void TFormStyleHook::CalcSize(TMessage& msg) {
  TRect* r = msg.WParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(msg.LParam)->rgrc[0]
                        : reinterpret_cast<TRect*>(msg.LParam);
  const TRect window = *r;
  StyledWindowCalcClientRect(Handle(), StyleServices(), *r, FrameInfo().Dpi);
  ReserveBelowCaption(window, *r);
  if (Control()) Control()->ExcludeBorderWidth(*r);
  msg.Result = 0;
  SetHandled(true);
}

TColor TFormStyleHook::BorderWidthColor() const { return StyleServices()->GetStyleColor(scWindow); }

void TFormStyleHook::Close() { SendMessageW(Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); }

void TFormStyleHook::Help() { SendMessageW(Handle(), WM_SYSCOMMAND, SC_CONTEXTHELP, 0); }

void TFormStyleHook::Maximize() {
  FButtons.Set(0, 0);
  SendMessageW(Handle(), WM_SYSCOMMAND, CaptionButtonCommand(Handle(), HTMAXBUTTON), 0);
}

void TFormStyleHook::Minimize() {
  FButtons.Set(0, 0);
  SendMessageW(Handle(), WM_SYSCOMMAND, CaptionButtonCommand(Handle(), HTMINBUTTON), 0);
}

void TFormStyleHook::Restore() {
  FButtons.Set(0, 0);
  SendMessageW(Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
}

void TFormStyleHook::Command(LRESULT button) {
  switch (button) {
    case HTCLOSE: Close(); break;
    case HTMAXBUTTON: Maximize(); break;
    case HTMINBUTTON: Minimize(); break;
    case HTHELP: Help(); break;
    default: break;
  }
}

void TFormStyleHook::WndProc(TMessage& msg) {
  bool styled = BorderFollowsStyle();
  SetOverridePaintNC(styled);
  if (msg.Msg == CM_STYLEELEMENTSCHANGED) SetOverrideEraseBkgnd(StyleElementsContain(seClient));
  if (msg.Msg == WM_NCACTIVATE) FActive = msg.WParam != 0;  // kept for a later styled frame too
  if (!styled) {
    TMouseTrackControlStyleHook::WndProc(msg);
    return;
  }
  HWND h = Handle();
  switch (msg.Msg) {
    case WM_NCCALCSIZE:
      if (!msg.LParam) break;
      CalcSize(msg);
      return;
    case WM_NCHITTEST:
      msg.Result = HitTest(LParamToPoint(msg.LParam));
      SetHandled(true);
      return;
    case WM_GETTITLEBARINFOEX:
      msg.Result = StyledWindowTitleBarInfo(Handle(), StyleServices(), FrameInfo(), msg.LParam);
      SetHandled(true);
      return;
    case WM_NCACTIVATE:
      if (IsMDIChildWindow(h)) {
        // A child frame needs the default processing (the MDI activation goes by it), but
        // the system caption it paints must not show: redrawing is off during it, and the
        // whole window is drawn again after it.
        // (Switching redrawing on shows a window: a hidden one is left as it is.)
        const bool shown = IsWindowVisible(h);
        if (shown) SendMessageW(h, WM_SETREDRAW, false, 0);
        CallDefaultProc(msg);
        if (shown && IsWindow(h)) SendMessageW(h, WM_SETREDRAW, true, 0);
        if (IsWindow(h)) RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN);
      } else {
        // The default processing would paint the system caption; the result lets the
        // activation change.
        msg.Result = 1;
        // The frame's own activation goes to its MDI client (its active child's caption).
        if (HWND client = FindMDIClient(h)) SendMessageW(client, WM_NCACTIVATE, msg.WParam, msg.LParam);
      }
      SetHandled(true);
      InvalidateNC();
      return;
    case WM_GETMINMAXINFO: {
      CallDefaultProc(msg);
      auto* mmi = reinterpret_cast<MINMAXINFO*>(msg.LParam);
      if (mmi) {
        DWORD style = DWORD(GetWindowLongW(h, GWL_STYLE)), ex = DWORD(GetWindowLongW(h, GWL_EXSTYLE));
        TStyledFrameMetrics m = GetStyledFrameMetrics(StyleServices(), (ex & WS_EX_TOOLWINDOW) != 0,
                                                      (style & WS_CAPTION) == WS_CAPTION, int(GetDpiForWindow(h)));
        mmi->ptMinTrackSize.Y = std::max(mmi->ptMinTrackSize.Y, LONG(m.Top + m.Bottom));
      }
      SetHandled(true);
      return;
    }
    case WM_NCMOUSEMOVE:
      // The default processing goes on (mouse tracking, hot scroll-bar parts), but it must not
      // track the system's own caption buttons: they are not drawn on a styled frame, and each
      // change of their hot state would repaint the whole frame.
      if (FButtons.NCMouseMove(h, LRESULT(msg.WParam))) msg.WParam = HTCAPTION;
      break;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
      // Caption and borders: moving, sizing, maximising by a double click.
      if (!FButtons.NCButtonDown(h, LRESULT(msg.WParam), FrameInfo())) break;
      msg.Result = 0;
      SetHandled(true);
      return;
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: {
      if (!FButtons.Tracking(h)) break;
      TPoint p = LParamToPoint(msg.LParam);
      ClientToScreen(h, &p);
      msg.Result = 0;
      SetHandled(true);
      if (LRESULT released = FButtons.Track(msg.Msg == WM_LBUTTONUP, HitTest(p)))
        Command(released);  // may end the window: nothing after it
      return;
    }
    case WM_CAPTURECHANGED:
      FButtons.CaptureChanged();
      break;
    case WM_SETTEXT:
    case WM_SETICON:
      CallDefaultProc(msg);
      InvalidateNC();
      SetHandled(true);
      return;
    default: break;
  }
  TMouseTrackControlStyleHook::WndProc(msg);
}

void TFormStyleHook::PaintNC(TCanvas& canvas) {
  // A maximised MDI child's frame lies outside its MDI client: there is nothing to see.
  if (IsZoomedMDIChild(Handle())) return;
  HDC dc = canvas.Handle();
  DrawStyledFrame(dc, StyleServices(), FrameInfo());
  DrawStyledScrollBars(dc, Handle(), StyleServices());
}

}  // namespace vcl
