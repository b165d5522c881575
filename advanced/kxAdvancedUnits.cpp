// The units of the advanced layer in their order of start.
#include "advanced/kxAdvancedUnits.h"

#include "advanced/kxAdvancedListBox.h"
#include "advanced/kxAdvancedPager.h"
#include "advanced/kxCalcEdit.h"
#include "advanced/kxCalendar.h"
#include "advanced/kxModernControls.h"
#include "advanced/kxTimeEdit.h"

namespace kx {
namespace {

// Lists the advanced layer's units with their start and finish functions, in the order they start;
// AdvancedUnits hands the table out.
const TkxUnit Units[] = {
    {"kxAdvancedPager", InitializeAdvancedPager, FinalizeAdvancedPager},
    {"kxModernControls", InitializeModernControls, FinalizeModernControls},
    {"kxAdvancedControls", InitializeAdvancedControls, FinalizeAdvancedControls},
    {"kxCalcEdit", InitializeCalcEdit, FinalizeCalcEdit},
    {"kxExtControls", InitializeExtControls, FinalizeExtControls},
    {"kxCalendar", InitializeCalendar, FinalizeCalendar},
};

}  // namespace

// The span views a static table, so it stays valid for the life of the program.
std::span<const TkxUnit> AdvancedUnits() { return Units; }

}  // namespace kx
