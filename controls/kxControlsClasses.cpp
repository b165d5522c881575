// Class metadata of the library's controls: names and published properties for window
// descriptions, and registration.
#include "controls/kxControls.h"
#include "controls/kxGPCharImage.h"
#include "controls/kxListBoxes.h"
#include "controls/kxHint.h"
#include "controls/kxScrollBarUpDown.h"
#include "controls/kxSpinEdit.h"
#include "controls/kxTrackEdit.h"
#include "controls/kxTrackBars.h"
#include "controls/kxStatusBars.h"
#include "controls/kxToolBars.h"
#include "controls/kxCoolBars.h"
#include "controls/kxTreeViews.h"
#include "controls/kxListViews.h"
#include "host/classes/TypInfo.h"
#include "images/kxGPImageCollection.h"

namespace kx {

using namespace vcl;

// Publishes FluentUIOpaque through its getter and setter with a declared default of false, so the
// default here and the field's initial value must stay the same.
const TClass TkxCustomControl::Class =
    TClass::Define<TkxCustomControl, TCustomControl>(u"TkxCustomControl", [](auto& c) {
      c.Property(u"FluentUIOpaque", &TkxCustomControl::FluentUIOpaque,
                 &TkxCustomControl::SetFluentUIOpaque)
          .Default(false);
      // The event is bound straight to the field, with no setter.
      c.Property(u"OnChangeScale", &TkxCustomControl::FOnChangeScale);
    });

void RegisterKxControlClasses() {
  // A function-local static is initialised only once, even across threads, so later calls register
  // nothing again; the lambda's true result serves only to drive that first run.
  static const bool done = [] {
    RegisterControlClasses();
    // Image classes are registered here as well, because window descriptions that hold controls
    // also hold wallpapers and images.
    RegisterImageClasses();  // wallpapers and images are read with the controls
    RegisterClasses({&TkxCustomControl::Class, &TkxCustomActiveControl::Class, &TkxPanel::Class,
                     &TkxLabel::Class, &TkxButtonColorOptions::Class,
                     &TkxCustomButtonControl::Class, &TkxButton::Class,
                     &TkxCustomCheckBox::Class, &TkxCheckBox::Class, &TkxRadioButton::Class});
    RegisterClasses({&TkxCustomScrollBox::Class, &TkxScrollBox::Class});
    RegisterKxScrollBarUpDownClasses();
    RegisterKxTrackBarClasses();
    RegisterMaskClasses();
    RegisterClasses({&TkxEditButton::Class, &TkxCustomEdit::Class, &TkxEdit::Class});
    RegisterKxSpinEditClasses();
    RegisterKxTrackEditClasses();
    RegisterKxTreeViewClasses();
    RegisterKxListViewClasses();
    RegisterKxStatusBarClasses();
    RegisterKxToolBarClasses();
    RegisterKxCoolBarClasses();
    RegisterClasses({&TkxGalleryMenuItem::Class, &TkxGalleryMenuItems::Class,
                     &TkxGalleryMenu::Class, &TkxGalleryMenuPopupWindow::Class});
    RegisterKxListBoxClasses();
    RegisterKxColorBoxClasses();
    // Registers the combo box classes; their style hook is registered separately by
    // RegisterKxComboBoxStyleHooks.
    RegisterKxComboBoxClasses();
    RegisterKxComboBoxExClasses();
    RegisterKxHintClasses();
    RegisterKxMemoClasses();
    RegisterKxRichEditClasses();
    RegisterClass(&TkxGPCharImage::Class);
    return true;
  }();
  (void)done;
}

}  // namespace kx
