// The library's whole list of units: the host framework's and each layer's, bottom up.
#include "advanced/kxLibrary.h"

#include <vector>

#include "advanced/kxAdvancedUnits.h"
#include "controls/kxControlsUnits.h"
#include "forms/kxFormsUnits.h"
#include "host/atspi/AtspiBridge.h"

namespace kx {

std::span<const TkxUnit> LibraryUnits() {
  static const std::vector<TkxUnit> units = [] {
    std::vector<TkxUnit> all;
    for (auto layer : {ControlsUnits(), FormsUnits(), AdvancedUnits()})
      all.insert(all.end(), layer.begin(), layer.end());
    // Last: the accessibility bridge, which connects (when a bus exists) once the loop waits.
    all.push_back({"kxAccessibility", vcl::atspi::StartAccessibilityBridge,
                   vcl::atspi::StopAccessibilityBridge});
    return all;
  }();
  return units;
}

}  // namespace kx
