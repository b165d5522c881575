// The units of the forms layer in their order of start.
#include "forms/kxFormsUnits.h"

#include "forms/kxStyledForm.h"

namespace kx {
namespace {

const TkxUnit Units[] = {
    {"kxStyledForm", InitializeStyledForm, FinalizeStyledForm},
};

}  // namespace

std::span<const TkxUnit> FormsUnits() { return Units; }

}  // namespace kx
