// The units of the advanced layer in their order of start.
#include "advanced/kxAdvancedUnits.h"

namespace kx {

// No unit of this layer needs starting yet; each one adds its row {name, initialise,
// finalise} to a table here, in its order of start.
std::span<const TkxUnit> AdvancedUnits() { return {}; }

}  // namespace kx
