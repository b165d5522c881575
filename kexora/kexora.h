// Everything an application of the library includes: the host framework (application, forms,
// the standard controls, menus, timers, dialogs, styles), the library's controls, styled forms
// and dialogs, and the helpers that start the library and render windows without a display.
//
//   #include "kexora/kexora.h"
//
//   int main() {
//     kx::TkxLibrary library;
//     vcl::Application->Initialize();
//     auto* form = new vcl::TForm(vcl::Application);
//     auto* button = new kx::TkxButton(form);
//     button->SetParent(form);
//     button->SetOnClick([button](vcl::TObject*) { button->SetCaption(u"Thanks"); });
//     form->Show();
//     vcl::Application->Run();
//   }
//
// No file of a layer's internals is needed beside it.
#pragma once

#include "kxVersion.h"

#include "host/classes/TypInfo.h"
#include "host/rtl/DateUtils.h"
#include "host/rtl/NumFormat.h"
#include "host/rtl/Resources.h"
#include "host/themes/StyleManager.h"
#include "host/vcl/ActnList.h"
#include "host/vcl/Application.h"
#include "host/vcl/ColorDialog.h"
#include "host/vcl/ComCtrls.h"
#include "host/vcl/Dialogs.h"
#include "host/vcl/Edits.h"
#include "host/vcl/Forms.h"
#include "host/vcl/Headless.h"
#include "host/vcl/ListCtrls.h"
#include "host/vcl/Menus.h"
#include "host/vcl/Screen.h"
#include "host/vcl/StatusBars.h"
#include "host/vcl/ToolBars.h"
#include "host/vcl/CoolBars.h"
#include "host/vcl/StdCtrls.h"
#include "host/vcl/Timers.h"
#include "host/vcl/ListViews.h"
#include "host/vcl/TreeCtrls.h"

#include "controls/kxControls.h"
#include "controls/kxGPCharImage.h"
#include "controls/kxHint.h"
#include "controls/kxScrollBarUpDown.h"
#include "controls/kxSpinEdit.h"
#include "controls/kxStatusBars.h"
#include "controls/kxToolBars.h"
#include "controls/kxCoolBars.h"
#include "controls/kxTrackBars.h"
#include "controls/kxTrackEdit.h"
#include "controls/kxTreeViews.h"
#include "controls/kxListViews.h"
#include "controls/kxListViewStyleHook.h"

#include "forms/kxColorDialog.h"
#include "forms/kxDialogs.h"
#include "forms/kxStyleManager.h"
#include "forms/kxStyledForm.h"

#include "advanced/kxAdvancedComboBox.h"
#include "advanced/kxAdvancedListBox.h"
#include "advanced/kxAdvancedPager.h"
#include "advanced/kxCalcEdit.h"
#include "advanced/kxCalendar.h"
#include "advanced/kxColorButton.h"
#include "advanced/kxDateEdit.h"
#include "advanced/kxLibrary.h"
#include "advanced/kxFontBoxes.h"
#include "advanced/kxFrameBar.h"
#include "advanced/kxModernControls.h"
#include "advanced/kxTimeEdit.h"
