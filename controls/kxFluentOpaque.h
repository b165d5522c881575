// The fluent opaque mode shared by the library's windowed controls: a control that is to stay
// opaque over a translucent form background becomes a layered window (Windows 10 build 17134
// and later, outside design), and redraws itself fully once shortly after its window is made.
#pragma once
#include "host/vcl/Controls.h"

namespace kx {

// The window timer of the one full redraw after creation.
constexpr vcl::UINT_PTR kxFluentRedrawTimer = 101;

// Whether the mode is in force for a control that asks for it (`requested`).
bool FluentUIOpaqueActive(const vcl::TComponent* control, bool requested);
// Stores a new request and, where the system supports the mode and the control is neither
// designed, loaded nor destroyed, makes the window again to take the layered style.
void ChangeFluentUIOpaque(vcl::TWinControl* control, bool& requested, bool value);
// The creation parameters of an active mode.
void AddFluentUIOpaqueParams(vcl::TCreateParams& params, bool active);
// After the window is made with the mode active: the layered attributes and, for a visible
// control, the redraw timer.
void StartFluentUIOpaque(vcl::TWinControl* control);
// After the host's WM_TIMER handling: the redraw timer of an active mode ends in one complete
// redraw of the window, its frame and its children; the timer is killed at its first tick.
void FluentUIOpaqueTimer(vcl::TWinControl* control, const vcl::TMessage& message, bool active);

}  // namespace kx
