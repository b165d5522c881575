// Shared state of the control framework's source files.
#pragma once
#include "host/rtl/ScopeGuards.h"
#include "host/vcl/Controls.h"

namespace vcl {
struct TAccessibleInfo;
}

namespace vcl::ctl {

// The control whose mouse capture is active (set by SetCaptureControl).
TControl*& CaptureControl();
// The anchors each alignment keeps fixed.
TAnchors AnchorAlign(TAlign align);
// The hint machinery's view of mouse messages (may be null).
THintMouseHook HintMouseHook();
// The popup-menu handler (may be null).
TPopupMenuHandler PopupMenuHandler();
// Whether the control and every parent up to the root (exclusive) is visible and enabled.
bool VisibleAndEnabledChain(const TControl* control);
// A mouse message to the source of the running drag (host/vcl/DragDrop.cpp); true when the
// drag used it and the control must not handle it.
bool DragSourceMessage(TControl* control, TMessage& message);
// A control being destroyed leaves the running drag.
void ForgetDragControl(TControl* control);
// A press on `sender`: every form from the sender up that is active sends CM_CANCELMODE
// (lParam the sender) to its active control, so a mode that control runs (an open drop-down, a
// pop-up) ends. The mouse-button handlers call it before a press is handled. False when the
// sender was freed meanwhile.
bool SendCancelMode(TControl* sender);
// The framework's amendment of a control's accessible description (host/vcl/ControlAccess.cpp):
// what WM_GETOBJECT with OBJID_KXINFO does unless a control handles it first.
void DescribeControl(TControl* control, TAccessibleInfo& info);
// The application's own naming (AccessibleName, AccessibleDescription) over whatever the
// control's description said; applied once the whole chain has answered WM_GETOBJECT.
void ApplyAccessibleNaming(const TControl* control, TAccessibleInfo& info);

}  // namespace vcl::ctl
