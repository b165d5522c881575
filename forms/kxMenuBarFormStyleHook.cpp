// The form style hook with the styled main menu bar (see the header).
#include "forms/kxMenuBarFormStyleHook.h"

#include "host/vcl/Forms.h"
#include "host/win/WinUser.h"

namespace kx {

using namespace vcl;

TkxMenuBarFormStyleHook::TkxMenuBarFormStyleHook(TWinControl* form) : TFormStyleHook(form) { UpdateMenuBar(); }

TkxMenuBarFormStyleHook::~TkxMenuBarFormStyleHook() = default;

void TkxMenuBarFormStyleHook::UpdateMenuBar() {
  const bool wanted = TkxMainMenuBarStyleHook::FormHasMenuBar(Form());
  if (wanted && !FMenuBar) FMenuBar = std::make_unique<TkxMainMenuBarStyleHook>(this);
  else if (!wanted && FMenuBar && !FMenuBar->InMenuLoop()) FMenuBar.reset();
}

TPoint TkxMenuBarFormStyleHook::BarPoint(TPoint screen) const {
  TRect wr;
  GetWindowRect(Handle(), &wr);
  const TRect b = FMenuBar ? FMenuBar->BoundsRect() : TRect();
  return {screen.X - wr.Left - b.Left, screen.Y - wr.Top - b.Top};
}

void TkxMenuBarFormStyleHook::WndProc(TMessage& msg) {
  if (!BorderFollowsStyle()) {
    TFormStyleHook::WndProc(msg);
    return;
  }
  switch (msg.Msg) {
    case WM_NCCALCSIZE: {
      if (!msg.LParam) break;
      UpdateMenuBar();
      TRect* r = msg.WParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(msg.LParam)->rgrc[0]
                            : reinterpret_cast<TRect*>(msg.LParam);
      const TRect window = *r;
      TFormStyleHook::WndProc(msg);
      if (FMenuBar) {
        const int h = FMenuBar->GetMenuHeight(r->Width());
        FMenuBar->SetBoundsRect(TRect(r->Left - window.Left, r->Top - window.Top, r->Right - window.Left,
                                      r->Top - window.Top + h));
        r->Top = std::min(r->Top + h, r->Bottom);
      }
      return;
    }
    case WM_NCHITTEST:
      TFormStyleHook::WndProc(msg);
      if (FMenuBar && FMenuBar->BoundsRect().Width() > 0) {
        const TPoint p = BarPoint(LParamToPoint(msg.LParam));
        const TRect b = FMenuBar->BoundsRect();
        if (p.X >= 0 && p.Y >= 0 && p.X < b.Width() && p.Y < b.Height()) {
          msg.Result = HTMENU;
          SetHandled(true);
        }
      }
      return;
    case WM_NCMOUSEMOVE:
      if (FMenuBar) {
        const TPoint p = BarPoint(LParamToPoint(msg.LParam));
        if (msg.WParam == HTMENU) FMenuBar->MouseMove(p.X, p.Y);
        else if (FMenuBar->MouseInMainMenu()) FMenuBar->MouseMove(-1, -1);
      }
      break;
    case WM_NCLBUTTONDOWN:
      if (FMenuBar && FMenuBar->PerformPendingActivation()) {
        msg.Result = 0;
        SetHandled(true);
        return;
      }
      if (FMenuBar && msg.WParam == HTMENU) {
        const TPoint p = BarPoint(LParamToPoint(msg.LParam));
        FMenuBar->MouseDown(p.X, p.Y);  // may end the window: nothing after it
        msg.Result = 0;
        SetHandled(true);
        return;
      }
      break;
    case WM_NCLBUTTONUP:
      if (FMenuBar && msg.WParam == HTMENU) {
        const TPoint p = BarPoint(LParamToPoint(msg.LParam));
        FMenuBar->MouseUp(p.X, p.Y);
        msg.Result = 0;
        SetHandled(true);
        return;
      }
      break;
    case WM_NCACTIVATE:
      if (FMenuBar && !msg.WParam) FMenuBar->Deactivated();
      break;
    case WM_SYSCOMMAND:
      if (FMenuBar && (msg.WParam & 0xFFF0) == SC_KEYMENU) {
        FMenuBar->KeyMenu(WPARAM(msg.LParam));
        msg.Result = 0;
        SetHandled(true);
        return;
      }
      break;
    default: break;
  }
  TFormStyleHook::WndProc(msg);
}

void TkxMenuBarFormStyleHook::PaintNC(TCanvas& canvas) {
  TFormStyleHook::PaintNC(canvas);
  if (FMenuBar) FMenuBar->Paint(canvas);
}

}  // namespace kx
