// The units of the host framework and of the controls layer in their order of start.
#include "controls/kxControlsUnits.h"

#include "controls/kxControls.h"
#include "controls/kxComboBoxes.h"
#include "controls/kxListBoxes.h"
#include "controls/kxListViewStyleHook.h"
#include "controls/kxScrollingStyleHooks.h"
#include "controls/kxStatusBars.h"
#include "controls/kxToolBars.h"
#include "controls/kxCoolBars.h"
#include "controls/kxTreeViews.h"
#include "draw/kxSystem.h"
#include "host/themes/StyleManager.h"
#include "host/vcl/DataModules.h"
#include "host/vcl/Mask.h"
#include "host/vcl/Menus.h"
#include "host/vcl/StdCtrls.h"
#include "host/vcl/Timers.h"
#include "images/kxGPFontControls.h"

namespace kx {
namespace {

void InitializeHost() {
  vcl::RegisterStdControlClasses();
  vcl::RegisterMenuClasses();
  vcl::RegisterTimerClasses();
  vcl::RegisterDataModuleClasses();
  vcl::RegisterMaskClasses();  // the edits and the masked edit
  // Registers the embedded styles and the engine's own hooks.
  vcl::TStyleManager::Initialize();
}

void InitializeControls() {
  RegisterKxControlClasses();
  RegisterKxScrollingStyleHooks();
  RegisterKxEditStyleHooks();
  RegisterKxTreeViewStyleHooks();
  RegisterKxListViewStyleHooks();
  RegisterKxListBoxStyleHooks();
  RegisterKxComboBoxStyleHooks();
  RegisterKxComboBoxExStyleHooks();
  RegisterKxStatusBarStyleHooks();
  RegisterKxToolBarStyleHooks();
  RegisterKxCoolBarStyleHooks();
}

// Hooks leave in the reverse order of their registration.
void FinalizeControls() {
  UnregisterKxCoolBarStyleHooks();
  UnregisterKxToolBarStyleHooks();
  UnregisterKxStatusBarStyleHooks();
  UnregisterKxComboBoxExStyleHooks();
  UnregisterKxComboBoxStyleHooks();
  UnregisterKxListBoxStyleHooks();
  UnregisterKxListViewStyleHooks();
  UnregisterKxTreeViewStyleHooks();
  UnregisterKxEditStyleHooks();
  UnregisterKxScrollingStyleHooks();
}

const TkxUnit Units[] = {
    {"host framework", InitializeHost, nullptr},
    {"kxDrawUtils", InitializeDrawUtils, FinalizeDrawUtils},
    // The shared icon font that char images and the message dialog draw with.
    {"kxGPFontControls", InitializeGPFontControls, FinalizeGPFontControls},
    {"kxControls", InitializeControls, FinalizeControls},
};

}  // namespace

std::span<const TkxUnit> ControlsUnits() { return Units; }

}  // namespace kx
