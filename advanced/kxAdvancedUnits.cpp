// The units of the advanced layer in their order of start.
#include "advanced/kxAdvancedUnits.h"

#include "advanced/kxAdvancedListBox.h"
#include "advanced/kxAdvancedPager.h"

namespace kx {
namespace {

const TkxUnit Units[] = {
    {"kxAdvancedPager", InitializeAdvancedPager, FinalizeAdvancedPager},
    {"kxAdvancedControls", InitializeAdvancedControls, FinalizeAdvancedControls},
};

}  // namespace

std::span<const TkxUnit> AdvancedUnits() { return Units; }

}  // namespace kx
