// The form style hook with the styled main menu bar (see the header).
#include "forms/kxMenuBarFormStyleHook.h"

#include "host/access/Accessible.h"
#include "host/win/WinUser.h"

namespace kx {

using namespace vcl;

TkxMenuBarFormStyleHook::TkxMenuBarFormStyleHook(TWinControl* form) : TFormStyleHook(form), TkxFormMenuBar(this) {
  UpdateMenuBar();
}

TkxMenuBarFormStyleHook::~TkxMenuBarFormStyleHook() = default;

// Every message passes MDIFrameMessage first, then the menu bar's own handling while the border
// follows the style; a message the bar consumes goes no further.
void TkxMenuBarFormStyleHook::WndProc(TMessage& msg) {
  MDIFrameMessage(msg);
  if (BorderFollowsStyle() && MenuBarMessage(msg)) return;
  // Here WParam carries the TAccessibleInfo to fill, so a null WParam falls through to the base
  // handler.
  if (msg.Msg == WM_GETOBJECT && msg.LParam == OBJID_KXINFO && msg.WParam && BorderFollowsStyle() && MenuBar()) {
    CallDefaultProc(msg);  // the form's own description first
    DescribeMenuBar(*reinterpret_cast<TAccessibleInfo*>(msg.WParam));
    SetHandled(true);
    return;
  }
  TFormStyleHook::WndProc(msg);
}

// Screen points over the bar report HTMENU, so the non-client mouse reaches the bar.
LRESULT TkxMenuBarFormStyleHook::HitTest(TPoint screen) const {
  return MenuBarContains(screen) ? LRESULT(HTMENU) : TFormStyleHook::HitTest(screen);
}

void TkxMenuBarFormStyleHook::ReserveBelowCaption(const TRect& window, TRect& client) {
  ReserveMenuBar(window, client);
}

void TkxMenuBarFormStyleHook::PaintNC(TCanvas& canvas) {
  // The frame is painted first, so the bar is drawn over it.
  TFormStyleHook::PaintNC(canvas);
  PaintMenuBar(canvas);
}

}  // namespace kx
