// The units of the advanced layer in their order of start.
#include "advanced/kxAdvancedUnits.h"

#include "advanced/kxAdvancedPager.h"
#include "advanced/kxTimeEdit.h"

namespace kx {
namespace {

const TkxUnit Units[] = {
    {"kxAdvancedPager", InitializeAdvancedPager, FinalizeAdvancedPager},
    {"kxExtControls", InitializeExtControls, FinalizeExtControls},
};

}  // namespace

std::span<const TkxUnit> AdvancedUnits() { return Units; }

}  // namespace kx
