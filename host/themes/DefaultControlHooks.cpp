// The engine's own control hooks, registered when the registry starts: the frame of forms, the
// scroll bars of scrolling controls, the colours of list boxes, the frames of tree views, the colours of list views, the
// text edits, the combo boxes, the extended combo boxes and the push buttons, and the painter of the native controls' parts. Later
// registrations for these classes (or their descendants) take over.
#include "host/themes/ButtonStyleHook.h"
#include "host/themes/ComboStyleHook.h"
#include "host/themes/ControlPartStyle.h"
#include "host/themes/EditStyleHook.h"
#include "host/themes/FormStyleHook.h"
#include "host/themes/ListStyleHooks.h"
#include "host/themes/ScrollingStyleHook.h"
#include "host/vcl/ComboBoxEx.h"
#include "host/vcl/ComboBoxes.h"
#include "host/vcl/DateTimePicker.h"
#include "host/vcl/Edits.h"
#include "host/vcl/Forms.h"
#include "host/vcl/Grids.h"
#include "host/vcl/ListCtrls.h"
#include "host/vcl/ListViews.h"
#include "host/vcl/StaticText.h"
#include "host/vcl/StdCtrls.h"
#include "host/vcl/TreeCtrls.h"
#include "host/themes/StyleSwitch.h"

namespace vcl::detail {

void RegisterDefaultControlStyleHooks() {
  InstallControlPartPainter();  // the parts the native controls draw in their style
  TStyleManager::RegisterStyleHook(TScrollingWinControl::Class, StyleHookClass<TScrollingStyleHook>());
  TStyleManager::RegisterStyleHook(TCustomForm::Class, StyleHookClass<TFormStyleHook>());
  TStyleManager::RegisterStyleHook(TCustomListBox::Class, StyleHookClass<TListBoxStyleHook>());
  TStyleManager::RegisterStyleHook(TCustomTreeView::Class, StyleHookClass<TTreeViewStyleHook>());
  TStyleManager::RegisterStyleHook(TCustomListView::Class, StyleHookClass<TListViewStyleHook>());
  TStyleManager::RegisterStyleHook(TCustomEdit::Class, StyleHookClass<TEditStyleHook>());
  TStyleManager::RegisterStyleHook(TCustomComboBox::Class, StyleHookClass<TComboBoxStyleHook>());
  TStyleManager::RegisterStyleHook(TCustomComboBoxEx::Class, StyleHookClass<TComboBoxExStyleHook>());
  TStyleManager::RegisterStyleHook(TButton::Class, StyleHookClass<TButtonStyleHook>());
  TStyleManager::RegisterStyleHook(TDrawGrid::Class, StyleHookClass<TScrollingStyleHook>());
  TStyleManager::RegisterStyleHook(TDateTimePicker::Class, StyleHookClass<TScrollingStyleHook>());
  TStyleManager::RegisterStyleHook(TStaticText::Class, StyleHookClass<TStaticTextStyleHook>());
}

}  // namespace vcl::detail
