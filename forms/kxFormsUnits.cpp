// The units of the forms layer in their order of start.
#include "forms/kxFormsUnits.h"

#include "forms/kxStyleManager.h"

namespace kx {
namespace {

const TkxUnit Units[] = {
    {"kxStyleManager", InitializeStyleManager, FinalizeStyleManager},
};

}  // namespace

std::span<const TkxUnit> FormsUnits() { return Units; }

}  // namespace kx
