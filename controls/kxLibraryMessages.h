// The library's own window messages, answered by its edits, combo boxes and scrolling style
// hooks: paint the face or the frame into the device context a caller passes in WParam.
#pragma once
#include "host/vcl/ControlMessages.h"

namespace kx {

// Paint the control's face (a combo's edit window, a scroll overlay) into the DC in WParam.
constexpr vcl::UINT KXM_PAINTFACE = vcl::CM_BASE + 456;  // 45512
// Paint the control's frame into the DC in WParam; a control that has one answers
// KXM_FRAMEPAINTED.
constexpr vcl::UINT KXM_PAINTFRAME = vcl::CM_BASE + 457;  // 45513
constexpr vcl::LRESULT KXM_FRAMEPAINTED = 12851;

}  // namespace kx
