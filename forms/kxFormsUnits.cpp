// The units of the forms layer in their order of start.
#include "forms/kxFormsUnits.h"

namespace kx {

// No unit of this layer needs starting yet; each one adds its row {name, initialise,
// finalise} to a table here, in its order of start.
std::span<const TkxUnit> FormsUnits() { return {}; }

}  // namespace kx
