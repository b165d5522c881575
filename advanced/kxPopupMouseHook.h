// The outside-click hook shared by every drop-down (advanced combos, calculator edit, date
// edit): one process-wide registration on the window manager's low-level mouse hook.
//
// While a control is registered, every left or right button press anywhere reaches it as
// WM_POPUPMOUSEDOWN with WParam = the window under the cursor (an HWND; null when the press is
// outside every window of ours, which is also what deactivating the application reports).
// Moving the control's top-level window reports the same way, with a null window (a drop-down
// left behind would float away from its control). The press itself then goes on as usual. The control decides: a press in the control or in
// its pop-up keeps the drop-down open, anything else closes it without accepting.
//
// Usage: InstallPopupMouseHook(this) when the drop-down opens, RemovePopupMouseHook(this) when
// it closes and in the destructor. A second registration takes over from the first. Removal
// only acts for the registered control, so a late close-up of another control leaves the
// current one registered. A registered control that is freed is unregistered by itself.
#pragma once
#include "host/win/Messages.h"

namespace vcl {
class TWinControl;
}

namespace kx {

// See the file's comment: a press anywhere, WParam the window under the cursor.
constexpr vcl::UINT WM_POPUPMOUSEDOWN = vcl::WM_USER + 270;

// Registers the control (replacing any earlier registration) and installs the hook.
void InstallPopupMouseHook(vcl::TWinControl* control);
// Unregisters the control and removes the hook, when it is the registered one.
void RemovePopupMouseHook(vcl::TWinControl* control);
// The registered control, or nullptr.
vcl::TWinControl* PopupMouseHookControl();

// Whether `window` is the control's window or a window inside it (children, and pop-ups it
// parents through their owner chain): the test a drop-down makes on WM_POPUPMOUSEDOWN.
bool IsPopupWindowOf(vcl::HWND window, vcl::TWinControl* control);

}  // namespace kx
