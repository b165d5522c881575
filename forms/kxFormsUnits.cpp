// The units of the forms layer in their order of start.
#include "forms/kxFormsUnits.h"

#include "forms/kxColorDialog.h"
#include "forms/kxDlgStrs.h"
#include "forms/kxMsgDialog.h"
#include "forms/kxStyleManager.h"
#include "forms/kxStyledForm.h"

namespace kx {
namespace {

// A start routine of its own for the colour controls' class registration; their entry has no
// finaliser.
void InitializeColorControls() { RegisterKxColorControlClasses(); }

// Started top to bottom, the styled form first; the last three entries only register and carry no
// finaliser.
const TkxUnit Units[] = {
    {"kxStyledForm", InitializeStyledForm, FinalizeStyledForm},
    {"kxStyleManager", InitializeStyleManager, FinalizeStyleManager},
    {"kxDlgStrs", InitializeDlgStrs, FinalizeDlgStrs},
    {"kxColorControls", InitializeColorControls, nullptr},
    {"kxColorDialog", InitializeColorDialog, nullptr},
    {"kxMsgDialog", InitializeMsgDialog, nullptr},
};

}  // namespace

std::span<const TkxUnit> FormsUnits() { return Units; }

}  // namespace kx
