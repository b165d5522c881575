// The library's whole list of units: the host framework's and each layer's, bottom up.
#include "advanced/kxLibrary.h"

#include <vector>

#include "advanced/kxAdvancedUnits.h"
#include "controls/kxControlsUnits.h"
#include "forms/kxFormsUnits.h"

namespace kx {

std::span<const TkxUnit> LibraryUnits() {
  static const std::vector<TkxUnit> units = [] {
    std::vector<TkxUnit> all;
    for (auto layer : {ControlsUnits(), FormsUnits(), AdvancedUnits()})
      all.insert(all.end(), layer.begin(), layer.end());
    return all;
  }();
  return units;
}

}  // namespace kx
