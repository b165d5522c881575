// The engine's hooks of list boxes, tree views and list views under a custom style.
#include "host/themes/ListStyleHooks.h"

#include "host/gdi/Gdi.h"
#include "host/win/ctl/ListView.h"
#include "host/win/ctl/TreeView.h"

namespace vcl {

// The base constructor's call of UpdateColors runs only the scrolling hook's version, because a
// virtual call made during construction does not reach this class; calling it again here puts in
// the list-box colours. Erasing is switched off again after the base may have switched it on for
// seClient.
TListBoxStyleHook::TListBoxStyleHook(TWinControl* control) : TScrollingStyleHook(control) {
  SetOverrideEraseBkgnd(false);
  UpdateColors();
}

void TListBoxStyleHook::UpdateColors() {
  TScrollingStyleHook::UpdateColors();
  TWinControl* c = Control();
  TCustomStyleServices* s = StyleServices();
  bool enabled = c->Enabled();
  // With seClient the background is the style's list-box colour, or its disabled variant while the
  // control is disabled; without it the control's own Color stays. The text colour follows the
  // same rule with seFont.
  TColor back = StyleElementsContain(seClient)
                    ? s->GetStyleColor(enabled ? scListBox : scListBoxDisabled)
                    : c->Color();
  TColor text = StyleElementsContain(seFont)
                    ? s->GetStyleFontColor(enabled ? sfListItemTextNormal : sfListItemTextDisabled)
                    : c->Font()->Color();
  SetColors(back, text);
}

void TListBoxStyleHook::WndProc(TMessage& msg) {
  switch (msg.Msg) {
    // The reflected colour message is answered entirely here: the DC's text and background colours
    // come from the hook's colours, and the hook's brush is returned. The message is marked
    // handled and does not reach the scrolling hook.
    case CN_CTLCOLORLISTBOX: {
      HDC dc = reinterpret_cast<HDC>(msg.WParam);
      SetTextColor(dc, COLORREF(ColorToRGB(FontColor())));
      SetBkColor(dc, COLORREF(ColorToRGB(Color())));
      msg.Result = reinterpret_cast<LRESULT>(Brush()->Handle());
      SetHandled(true);
      return;
    }
    // Enabling or disabling switches between the normal and disabled colours; the message still
    // goes on to the base afterwards.
    case CM_ENABLEDCHANGED: UpdateColors(); break;
    default: break;
  }
  TScrollingStyleHook::WndProc(msg);
  // The scrolling hook turns erasing back on for seClient on these two messages; switching it off
  // after that call keeps list boxes from being erased.
  if (msg.Msg == CM_STYLEELEMENTSCHANGED || msg.Msg == CM_COLORCHANGED) SetOverrideEraseBkgnd(false);
}

// As with the list box, UpdateColors is called again so the view's own colour entries replace the
// base's, and erasing stays off.
TItemViewStyleHook::TItemViewStyleHook(TWinControl* control, const TColorMessages& messages)
    : TScrollingStyleHook(control), FMessages(messages) {
  SetOverrideEraseBkgnd(false);
  UpdateColors();
}

void TItemViewStyleHook::UpdateColors() {
  TScrollingStyleHook::UpdateColors();
  TWinControl* c = Control();
  TCustomStyleServices* s = StyleServices();
  bool enabled = c->Enabled();
  // There is no disabled background entry in TColorMessages, so both kinds of view use
  // scListBoxDisabled when disabled.
  TColor back = StyleElementsContain(seClient)
                    ? s->GetStyleColor(enabled ? FMessages.StyleBack : scListBoxDisabled)
                    : c->Color();
  TColor text = StyleElementsContain(seFont)
                    ? s->GetStyleFontColor(enabled ? FMessages.StyleText : FMessages.StyleTextDisabled)
                    : c->Font()->Color();
  SetColors(back, text);
  // Until the hook has seen its first message, FStarted is false and SendColors does nothing, so
  // here only the hook's stored colours change.
  SendColors();
}

TItemViewStyleHook::~TItemViewStyleHook() {
  TWinControl* c = Control();
  HWND h = c ? c->HandleIfAllocated() : nullptr;
  // Nothing is sent back when the window is gone or the control is being destroyed.
  if (!h || !IsWindow(h) || c->ComponentState().Contains(csDestroying)) return;
  // The control's own colours, through the hook that follows this one if there is one.
  SendMessageW(h, FMessages.Back, 0, LPARAM(ColorToRGB(c->Color())));
  if (FMessages.TextBack) SendMessageW(h, FMessages.TextBack, 0, LPARAM(ColorToRGB(c->Color())));
  SendMessageW(h, FMessages.Text, 0, LPARAM(ColorToRGB(c->Font()->Color())));
  InvalidateRect(h, nullptr, true);
}

void TItemViewStyleHook::SendColors() {
  HWND h = Control()->HandleIfAllocated();
  // Before the first message nothing is sent; WndProc calls this again when that message arrives.
  if (!h || !FStarted) return;
  // The messages pass through WndProc, which puts the style's colours in.
  SendMessageW(h, FMessages.Back, 0, 0);
  if (FMessages.TextBack) SendMessageW(h, FMessages.TextBack, 0, 0);
  SendMessageW(h, FMessages.Text, 0, 0);
  InvalidateRect(h, nullptr, true);
}

void TItemViewStyleHook::WndProc(TMessage& msg) {
  // FStarted is set before SendColors because the messages SendColors sends come back through this
  // WndProc. The destroy messages do not start it, so a window being torn down is never sent
  // colours.
  if (!FStarted && msg.Msg != WM_NCDESTROY && msg.Msg != WM_DESTROY) {
    FStarted = true;
    SendColors();
  }
  // Whoever sends the colour messages, their LParam is rewritten. The background and
  // text-background messages carry Color(), and the text message carries FontColor(), each as a
  // COLORREF.
  if (msg.Msg == FMessages.Back || (FMessages.TextBack && msg.Msg == FMessages.TextBack))
    msg.LParam = LPARAM(ColorToRGB(Color()));
  else if (msg.Msg == FMessages.Text)
    msg.LParam = LPARAM(ColorToRGB(FontColor()));
  else if (msg.Msg == CM_ENABLEDCHANGED)
    UpdateColors();
  TScrollingStyleHook::WndProc(msg);
  // This has the same reason as in the list box hook: the base's seClient rule would otherwise
  // turn erasing back on.
  if (msg.Msg == CM_STYLEELEMENTSCHANGED || msg.Msg == CM_COLORCHANGED) SetOverrideEraseBkgnd(false);
}

// Tree views have no text-background message, so TextBack is 0 and every send and check of it is
// skipped.
TTreeViewStyleHook::TTreeViewStyleHook(TWinControl* control)
    : TItemViewStyleHook(control, {TVM_SETBKCOLOR, 0, TVM_SETTEXTCOLOR, scTreeView, sfTreeItemTextNormal,
                                   sfTreeItemTextDisabled}) {}

// List views use all three messages; the text background gets the same colour as the background.
TListViewStyleHook::TListViewStyleHook(TWinControl* control)
    : TItemViewStyleHook(control, {LVM_SETBKCOLOR, LVM_SETTEXTBKCOLOR, LVM_SETTEXTCOLOR, scListView,
                                   sfListItemTextNormal, sfListItemTextDisabled}) {}

}  // namespace vcl
