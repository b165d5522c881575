// The library's own window messages, answered by its edits, combo boxes and scrolling style
// hooks: paint the face or the frame into the device context a caller passes in WParam, and
// tell how a combo's face is painted.
#pragma once
#include "host/vcl/ControlMessages.h"

namespace kx {

// Paint the control's face (a combo's edit window, a scroll overlay) into the DC in WParam.
constexpr vcl::UINT KXM_PAINTFACE = vcl::CM_BASE + 456;  // 45512
// Paint the control's frame into the DC in WParam; a control that has one answers
// KXM_FRAMEPAINTED.
constexpr vcl::UINT KXM_PAINTFRAME = vcl::CM_BASE + 457;  // 45513
// What a control answers KXM_PAINTFRAME with when it painted its frame.
constexpr vcl::LRESULT KXM_FRAMEPAINTED = 12851;
// Asks a combo box how its closed face is painted: a library combo fills the record LParam
// points to and answers KXM_FACEINFOGIVEN; any other control answers 0.
constexpr vcl::UINT KXM_GETFACEINFO = vcl::CM_BASE + 458;  // 45514
/// The answer of a control that filled the KXM_GETFACEINFO record.
constexpr vcl::LRESULT KXM_FACEINFOGIVEN = 12852;
// The answer to KXM_GETFACEINFO.
struct TkxComboFaceInfo {
  bool SelfPainted = false;  // the control paints its face itself; the hook leaves it alone
  bool HasEdit = false;      // an edit window shows the text (csDropDown, csSimple)
  int ShownItem = -1;        // the item the face shows (the one under the open list's cursor)
};

}  // namespace kx
