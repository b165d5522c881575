// The units of the advanced layer (pager, advanced lists, calendar, ...), in their order of
// start; they start after the forms layer's units.
#pragma once
#include <span>

#include "draw/kxUnits.h"

namespace kx {

// The units of the advanced layer, in their order of start.
std::span<const TkxUnit> AdvancedUnits();

}  // namespace kx
