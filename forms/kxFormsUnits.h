// The units of the forms layer (styled form, style manager component, dialogs), in their order
// of start; they start after the controls layer's units.
#pragma once
#include <span>

#include "draw/kxUnits.h"

namespace kx {

// The units of the forms layer, in their order of start.
std::span<const TkxUnit> FormsUnits();

}  // namespace kx
