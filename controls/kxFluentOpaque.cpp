// The fluent opaque mode of the library's windowed controls.
#include "controls/kxFluentOpaque.h"

#include "draw/kxSystem.h"
#include "host/win/WinUser.h"

namespace kx {

using namespace vcl;

namespace {

bool SystemSupportsMode() { return IsWindows10() && WindowsBuildNumber() >= 17134; }

}  // namespace

bool FluentUIOpaqueActive(const TComponent* control, bool requested) {
  return requested && !control->ComponentState().Contains(csDesigning) && SystemSupportsMode();
}

void ChangeFluentUIOpaque(TWinControl* control, bool& requested, bool value) {
  if (requested == value) return;
  requested = value;
  TComponentState s = control->ComponentState();
  if (s.Contains(csDesigning) || s.Contains(csLoading) || s.Contains(csDestroying)) return;
  // The layered style is a creation parameter: the window is made again to take it.
  if (SystemSupportsMode()) control->Perform(CM_RECREATEWND, 0, 0);
}

void AddFluentUIOpaqueParams(TCreateParams& params, bool active) {
  if (active) params.ExStyle |= WS_EX_LAYERED;
}

void StartFluentUIOpaque(TWinControl* control) {
  SetLayeredWindowAttributes(control->Handle(), 0, 255, LWA_ALPHA);
  // One full redraw shortly after creation, once the layered window shows.
  if (control->Visible()) SetTimer(control->Handle(), kxFluentRedrawTimer, 10, nullptr);
}

void FluentUIOpaqueTimer(TWinControl* control, const TMessage& m, bool active) {
  if (m.Msg != WM_TIMER || m.WParam != kxFluentRedrawTimer || !active ||
      !control->HandleAllocated())
    return;
  KillTimer(control->Handle(), kxFluentRedrawTimer);
  RedrawWindow(control->Handle(), nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
}

}  // namespace kx
