// How an assistive technology reads a control that opens a pop-up (a drop-down list, calendar,
// calculator or track bar): it has a pop-up, expanded while open, and an "open" action that
// opens it or closes it again without a choice.
#pragma once
#include <functional>
#include <utility>

#include "host/access/Accessible.h"

namespace kx {

// Adds the pop-up's states and its "open" action to a control's description.
inline void DescribePopup(vcl::TAccessibleInfo& info, bool open, std::function<void()> toggle) {
  info.States |= vcl::STATE_SYSTEM_HASPOPUP | (open ? vcl::STATE_SYSTEM_EXPANDED : vcl::STATE_SYSTEM_COLLAPSED);
  info.AddAction(vcl::ACC_ACTION_OPEN, std::move(toggle));
}

}  // namespace kx
