// The engine's hooks of list boxes, tree views and list views under a custom style.
#include "host/themes/ListStyleHooks.h"

#include "host/gdi/Gdi.h"
#include "host/win/ctl/ListView.h"

namespace vcl {

TListBoxStyleHook::TListBoxStyleHook(TWinControl* control) : TScrollingStyleHook(control) {
  SetOverrideEraseBkgnd(false);
  UpdateColors();
}

void TListBoxStyleHook::UpdateColors() {
  TScrollingStyleHook::UpdateColors();
  TWinControl* c = Control();
  TCustomStyleServices* s = StyleServices();
  bool enabled = c->Enabled();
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
    case CN_CTLCOLORLISTBOX: {
      HDC dc = reinterpret_cast<HDC>(msg.WParam);
      SetTextColor(dc, COLORREF(ColorToRGB(FontColor())));
      SetBkColor(dc, COLORREF(ColorToRGB(Color())));
      msg.Result = reinterpret_cast<LRESULT>(Brush()->Handle());
      SetHandled(true);
      return;
    }
    case CM_ENABLEDCHANGED: UpdateColors(); break;
    default: break;
  }
  TScrollingStyleHook::WndProc(msg);
  if (msg.Msg == CM_STYLEELEMENTSCHANGED || msg.Msg == CM_COLORCHANGED) SetOverrideEraseBkgnd(false);
}

TTreeViewStyleHook::TTreeViewStyleHook(TWinControl* control) : TScrollingStyleHook(control) {
  SetOverrideEraseBkgnd(false);
}

void TTreeViewStyleHook::WndProc(TMessage& msg) {
  TScrollingStyleHook::WndProc(msg);
  if (msg.Msg == CM_STYLEELEMENTSCHANGED || msg.Msg == CM_COLORCHANGED) SetOverrideEraseBkgnd(false);
}

TListViewStyleHook::TListViewStyleHook(TWinControl* control) : TScrollingStyleHook(control) {
  SetOverrideEraseBkgnd(false);
  UpdateColors();
}

void TListViewStyleHook::UpdateColors() {
  TScrollingStyleHook::UpdateColors();
  TWinControl* c = Control();
  TCustomStyleServices* s = StyleServices();
  bool enabled = c->Enabled();
  TColor back = StyleElementsContain(seClient)
                    ? s->GetStyleColor(enabled ? scListView : scListBoxDisabled)
                    : c->Color();
  TColor text = StyleElementsContain(seFont)
                    ? s->GetStyleFontColor(enabled ? sfListItemTextNormal : sfListItemTextDisabled)
                    : c->Font()->Color();
  SetColors(back, text);
  SendColors();
}

TListViewStyleHook::~TListViewStyleHook() {
  TWinControl* c = Control();
  HWND h = c ? c->HandleIfAllocated() : nullptr;
  if (!h || !IsWindow(h) || c->ComponentState().Contains(csDestroying)) return;
  // The control's own colours, through the hook that follows this one if there is one.
  SendMessageW(h, LVM_SETBKCOLOR, 0, LPARAM(ColorToRGB(c->Color())));
  SendMessageW(h, LVM_SETTEXTBKCOLOR, 0, LPARAM(ColorToRGB(c->Color())));
  SendMessageW(h, LVM_SETTEXTCOLOR, 0, LPARAM(ColorToRGB(c->Font()->Color())));
  InvalidateRect(h, nullptr, true);
}

void TListViewStyleHook::SendColors() {
  HWND h = Control()->HandleIfAllocated();
  if (!h || !FStarted) return;
  // The messages pass through WndProc, which puts the style's colours in.
  SendMessageW(h, LVM_SETBKCOLOR, 0, 0);
  SendMessageW(h, LVM_SETTEXTBKCOLOR, 0, 0);
  SendMessageW(h, LVM_SETTEXTCOLOR, 0, 0);
  InvalidateRect(h, nullptr, true);
}

void TListViewStyleHook::WndProc(TMessage& msg) {
  if (!FStarted && msg.Msg != WM_NCDESTROY && msg.Msg != WM_DESTROY) {
    FStarted = true;
    SendColors();
  }
  switch (msg.Msg) {
    case LVM_SETBKCOLOR:
    case LVM_SETTEXTBKCOLOR: msg.LParam = LPARAM(ColorToRGB(Color())); break;
    case LVM_SETTEXTCOLOR: msg.LParam = LPARAM(ColorToRGB(FontColor())); break;
    case CM_ENABLEDCHANGED: UpdateColors(); break;
    default: break;
  }
  TScrollingStyleHook::WndProc(msg);
  if (msg.Msg == CM_STYLEELEMENTSCHANGED || msg.Msg == CM_COLORCHANGED) SetOverrideEraseBkgnd(false);
}

}  // namespace vcl
