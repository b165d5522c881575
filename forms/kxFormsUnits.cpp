// The units of the forms layer in their order of start.
#include "forms/kxFormsUnits.h"

#include "forms/kxColorDialog.h"
#include "forms/kxStyledForm.h"

namespace kx {
namespace {

void InitializeColorControls() { RegisterKxColorControlClasses(); }

const TkxUnit Units[] = {
    {"kxStyledForm", InitializeStyledForm, FinalizeStyledForm},
    {"kxColorControls", InitializeColorControls, nullptr},
    {"kxColorDialog", InitializeColorDialog, FinalizeColorDialog},
};

}  // namespace

std::span<const TkxUnit> FormsUnits() { return Units; }

}  // namespace kx
