// The styled main menu bar carried by a form hook (see the header).
#include "forms/kxFormMenuBar.h"

#include <algorithm>

#include "forms/kxMDIClientStyleHook.h"
#include "host/access/Accessible.h"
#include "host/themes/FormStyleHook.h"
#include "host/win/ctl/Menus.h"
#include "host/vcl/Forms.h"
#include "host/win/WinUser.h"

namespace kx {

using namespace vcl;

TkxFormMenuBar::TkxFormMenuBar(TFormStyleHook* hook) : FHook(hook) {
  TkxMDIClientStyleHook::CheckFirstShowing(FMDIClientHook, FHook->Form(), nullptr);
}

TkxFormMenuBar::~TkxFormMenuBar() = default;

void TkxFormMenuBar::UpdateMenuBar() {
  const bool wanted = TkxMainMenuBarStyleHook::FormHasMenuBar(FHook->Form());
  if (wanted && !FMenuBar) FMenuBar = std::make_unique<TkxMainMenuBarStyleHook>(FHook);
  // A bar in its menu loop is still on the stack: it goes at the next frame change.
  else if (!wanted && FMenuBar && !FMenuBar->InMenuLoop()) FMenuBar.reset();
}

void TkxFormMenuBar::ReserveMenuBar(const TRect& window, TRect& client) {
  UpdateMenuBar();
  if (!FMenuBar) return;
  // The maximised child's buttons take their room in the bar (also when its child sent no
  // word: a child form without this hook).
  FMenuBar->UpdateMDIButtons();
  const int h = FMenuBar->GetMenuHeight(client.Width());
  FMenuBar->SetBoundsRect(TRect(client.Left - window.Left, client.Top - window.Top, client.Right - window.Left,
                                client.Top - window.Top + h));
  client.Top = std::min(client.Top + h, client.Bottom);
}

TPoint TkxFormMenuBar::BarPoint(TPoint screen) const {
  TRect wr;
  GetWindowRect(FHook->Handle(), &wr);
  const TRect b = FMenuBar ? FMenuBar->BoundsRect() : TRect();
  return {screen.X - wr.Left - b.Left, screen.Y - wr.Top - b.Top};
}

bool TkxFormMenuBar::MenuBarContains(TPoint screen) const {
  if (!FMenuBar || FMenuBar->BoundsRect().IsEmpty()) return false;
  const TPoint p = BarPoint(screen);
  const TRect b = FMenuBar->BoundsRect();
  return p.X >= 0 && p.Y >= 0 && p.X < b.Width() && p.Y < b.Height();
}

bool TkxFormMenuBar::MenuBarMessage(TMessage& msg) {
  if (!FMenuBar) return false;
  auto handled = [&] {
    msg.Result = 0;
    FHook->SetHandled(true);
    return true;
  };
  switch (msg.Msg) {
    case WM_NCMOUSEMOVE: {
      const TPoint p = BarPoint(LParamToPoint(msg.LParam));
      if (msg.WParam == HTMENU) FMenuBar->MouseMove(p.X, p.Y);
      else if (FMenuBar->MouseInMainMenu()) FMenuBar->MouseMove(-1, -1);
      return false;  // the caption buttons and the mouse tracking go on
    }
    case WM_MOUSEMOVE:
    case WM_NCMOUSELEAVE:
      // The mouse went from the bar into the client area or out of the frame.
      if (FMenuBar->MouseInMainMenu()) FMenuBar->MouseMove(-1, -1);
      return false;
    case WM_NCLBUTTONDOWN:
      if (FMenuBar->PerformPendingActivation()) return handled();
      if (msg.WParam == HTMENU) {
        const TPoint p = BarPoint(LParamToPoint(msg.LParam));
        handled();
        FMenuBar->MouseDown(p.X, p.Y);  // may end the window: nothing after it
        return true;
      }
      return false;
    case WM_NCLBUTTONUP:
      if (msg.WParam != HTMENU) return false;
      {
        const TPoint p = BarPoint(LParamToPoint(msg.LParam));
        handled();
        FMenuBar->MouseUp(p.X, p.Y);
        return true;
      }
    case WM_NCRBUTTONDOWN:
      return msg.WParam == HTMENU ? handled() : false;
    case WM_NCACTIVATE:
      if (!msg.WParam) FMenuBar->Deactivated();
      return false;
    case WM_SYSCOMMAND:
      if ((msg.WParam & 0xFFF0) != SC_KEYMENU) return false;
      handled();
      FMenuBar->KeyMenu(WPARAM(msg.LParam));
      return true;
    default: return false;
  }
}

void TkxFormMenuBar::DescribeMenuBar(TAccessibleInfo& info) {
  if (!FMenuBar || FMenuBar->BoundsRect().IsEmpty()) return;
  for (TAccessibleInfo& c : info.Children)
    if (!c.Window && c.ObjectId == OBJID_MENU) return FMenuBar->DescribeItems(c);
}

void TkxFormMenuBar::RecalcMDIScrollBars() {
  if (FMDIClientHook) FMDIClientHook->UpdateScrollBars();
}

void TkxFormMenuBar::MDIFrameMessage(const TMessage& msg) {
  TkxMDIClientStyleHook::CheckFirstShowing(FMDIClientHook, FHook->Form(), &msg);
  const HWND h = FHook->Handle();
  switch (msg.Msg) {
    case WM_WINDOWPOSCHANGED:
    case WM_DESTROY: {
      if (!(GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_MDICHILD)) return;
      bool going = msg.Msg == WM_DESTROY;
      if (msg.Msg == WM_WINDOWPOSCHANGED) {
        const auto* wp = reinterpret_cast<const WINDOWPOS*>(msg.LParam);
        if (!wp || (wp->flags & (SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_HIDEWINDOW)) == (SWP_NOMOVE | SWP_NOSIZE))
          return;  // only the z-order changed
        going = (wp->flags & SWP_HIDEWINDOW) != 0;
      }
      const HWND client = GetParent(h);
      const HWND frame = client ? GetParent(client) : nullptr;
      if (frame) SendMessageW(frame, KXM_MDICHILDMOVED, reinterpret_cast<WPARAM>(h), going ? 1 : 0);
      return;
    }
    case KXM_MDICHILDMOVED: {
      RecalcMDIScrollBars();
      if (!FMenuBar) return;
      const HWND going = msg.LParam ? reinterpret_cast<HWND>(msg.WParam) : nullptr;
      if (!FMenuBar->UpdateMDIButtons(going)) return;
      // The buttons may need a row of their own: the frame is measured again (and repainted);
      // otherwise repainting the bar is enough.
      const TRect b = FMenuBar->BoundsRect();
      if (!b.IsEmpty() && FMenuBar->GetMenuHeight(b.Width()) != b.Height())
        SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      else
        FMenuBar->Invalidate();
      return;
    }
    default: return;
  }
}

void TkxFormMenuBar::PaintMenuBar(TCanvas& canvas) {
  if (FMenuBar) FMenuBar->Paint(canvas);
}

}  // namespace kx
