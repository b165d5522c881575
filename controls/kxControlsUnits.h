// The units of the host framework and of the controls layer, in their order of start. The
// layers above add theirs after these (advanced/kxLibrary.h holds the whole list).
#pragma once
#include <span>

#include "draw/kxUnits.h"

namespace kx {

// The units of the controls layer, in their order of start.
std::span<const TkxUnit> ControlsUnits();

}  // namespace kx
