#include "draw/kxUnits.h"

#include <cstdio>
#include <exception>

#include "host/gdi/AppFonts.h"
#include "host/rtl/ScopeGuards.h"

namespace kx {

TkxUnitsScope::TkxUnitsScope(std::span<const TkxUnit> units) {
  // Nothing measures text before the units have started and a window is being made: the font
  // configuration is read meanwhile.
  vcl::PrepareAppFontsInBackground();
  FDone.reserve(units.size());
  // A unit that fails to start finalises the ones started before it (the destructor of a
  // scope whose constructor raises does not run).
  vcl::TOnFailure finalize([this] { FinalizeAll(); });
  for (const TkxUnit& u : units) {
    if (u.Initialize) u.Initialize();
    FDone.push_back(&u);
  }
}

TkxUnitsScope::~TkxUnitsScope() { FinalizeAll(); }

void TkxUnitsScope::FinalizeAll() noexcept {
  while (!FDone.empty()) {
    const TkxUnit* u = FDone.back();
    FDone.pop_back();
    if (!u->Finalize) continue;
    // A unit that fails to finalise must not keep the ones below it from finalising.
    try {
      u->Finalize();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "finalising %s: %s\n", u->Name, e.what());
    } catch (...) {
      std::fprintf(stderr, "finalising %s failed\n", u->Name);
    }
  }
}

}  // namespace kx
