// The units of the forms layer in their order of start.
#include "forms/kxFormsUnits.h"

#include "forms/kxDlgStrs.h"

namespace kx {
namespace {

const TkxUnit Units[] = {
    {"kxDlgStrs", InitializeDlgStrs, FinalizeDlgStrs},
};

}  // namespace

std::span<const TkxUnit> FormsUnits() { return Units; }

}  // namespace kx
