// The outside-click hook: one registration per process on the low-level mouse hook.
#include "advanced/kxPopupMouseHook.h"

#include "host/classes/Component.h"
#include "host/vcl/Controls.h"
#include "host/rtl/Assert.h"
#include "host/win/WinUser.h"

namespace kx {

using namespace vcl;

namespace {

// Holds the registration and forgets a registered control that is freed, so the hook never
// sends to freed memory even when the control did not unregister itself.
class TPopupHookRegistration : public TComponent {
 public:
  TPopupHookRegistration() : TComponent(nullptr) {}
  // At the end of the process the window manager may be gone already: its hooks go with it.
  ~TPopupHookRegistration() override { Set(nullptr); }

  TWinControl* Control = nullptr;
  HHOOK Hook = nullptr;
  // Watches the control's top-level window: moving it is an outside press too.
  HHOOK MoveHook = nullptr;
  HWND Root = nullptr;
  TPoint RootPos{};

  void Set(TWinControl* control) {
    if (Control == control) return;
    if (Control) Control->RemoveFreeNotification(this);
    Control = control;
    if (Control) Control->FreeNotification(this);
  }
  void Clear() {
    Set(nullptr);
    Unhook();
  }
  void Unhook() {
    if (Hook) UnhookWindowsHookEx(Hook);
    if (MoveHook) UnhookWindowsHookEx(MoveHook);
    Hook = MoveHook = nullptr;
    Root = nullptr;
  }

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == Control) {
      Control = nullptr;
      Unhook();
    }
  }
};

TPopupHookRegistration& Registration() {
  static TPopupHookRegistration r;
  return r;
}

LRESULT PopupMouseHook(int code, WPARAM wp, LPARAM lp) {
  TPopupHookRegistration& r = Registration();
  // Kept before sending: the control may unregister (and unhook) while it handles the press.
  const HHOOK self = r.Hook;
  if (code == HC_ACTION && (wp == WM_LBUTTONDOWN || wp == WM_RBUTTONDOWN) && r.Control) {
    const auto* ms = reinterpret_cast<const MSLLHOOKSTRUCT*>(lp);
    const HWND under = WindowFromPoint(ms->pt);
    r.Control->Perform(WM_POPUPMOUSEDOWN, reinterpret_cast<WPARAM>(under), 0);
  }
  return CallNextHookEx(self, code, wp, lp);
}

LRESULT PopupMoveHook(int code, WPARAM wp, LPARAM lp) {
  TPopupHookRegistration& r = Registration();
  const HHOOK self = r.MoveHook;
  const auto* cwp = reinterpret_cast<const CWPSTRUCT*>(lp);
  if (code == HC_ACTION && cwp && cwp->message == WM_WINDOWPOSCHANGED && cwp->hwnd == r.Root &&
      r.Control) {
    const auto* pos = reinterpret_cast<const WINDOWPOS*>(cwp->lParam);
    if (pos && !(pos->flags & SWP_NOMOVE) && TPoint{pos->x, pos->y} != r.RootPos) {
      r.RootPos = TPoint{pos->x, pos->y};
      r.Control->Perform(WM_POPUPMOUSEDOWN, 0, 0);
    }
  }
  return CallNextHookEx(self, code, wp, lp);
}

}  // namespace

void InstallPopupMouseHook(TWinControl* control) {
  KX_ASSERT(control);
  TPopupHookRegistration& r = Registration();
  r.Set(control);
  if (!r.Hook) r.Hook = SetWindowsHookExW(WH_MOUSE_LL, PopupMouseHook, nullptr, 0);
  if (!r.MoveHook) r.MoveHook = SetWindowsHookExW(WH_CALLWNDPROC, PopupMoveHook, nullptr, 0);
  r.Root = control->HandleAllocated() ? GetAncestor(control->Handle(), GA_ROOT) : nullptr;
  r.RootPos = TPoint{};
  if (r.Root) {
    TRect wr;
    GetWindowRect(r.Root, &wr);
    r.RootPos = wr.TopLeft();
  }
}

void RemovePopupMouseHook(TWinControl* control) {
  TPopupHookRegistration& r = Registration();
  if (!control || r.Control != control) return;
  r.Clear();
}

TWinControl* PopupMouseHookControl() { return Registration().Control; }

bool IsPopupWindowOf(HWND window, TWinControl* control) {
  if (!window || !control) return false;
  // The first window of the chain that belongs to a control (a native part such as a scroll
  // bar belongs to its parent's), then that control's parents: a pop-up's parent is the
  // control that opened it, though its window is owned by the form.
  for (HWND h = window; h; h = GetParent(h)) {
    TWinControl* c = FindControl(h);
    if (!c) continue;
    for (TControl* p = c; p; p = p->Parent())
      if (p == control) return true;
    return false;
  }
  return false;
}

}  // namespace kx
