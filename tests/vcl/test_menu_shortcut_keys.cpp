// Short-cut keys of a form's main menu pressed while any control inside has the focus.
#include "host/classes/Filer.h"
#include "host/vcl/Edits.h"
#include "host/vcl/Menus.h"
#include "tests/vcl/FormsTest.h"

namespace vcl::formstest {
namespace {

class MenuShortCutKeys : public FormsTest {
 protected:
  // RegisterMenuClasses lets the form text below create TMainMenu and TMenuItem objects from their
  // class names.
  void SetUp() override {
    FormsTest::SetUp();
    RegisterMenuClasses();
  }
};

TEST_F(MenuShortCutKeys, AMainMenusShortCutClicksItsItemFromAFocusedEdit) {
  // The edit is first in tab order, and Menu = MainMenu1 binds the menu read in the same text as
  // the form's main menu. The unique_ptr frees the form at the end of the test.
  std::unique_ptr<TForm> f(dynamic_cast<TForm*>(ReadComponentFromText(
      u"object F: TForm\n  Left = 50\n  Top = 50\n  ClientHeight = 120\n  ClientWidth = 300\n"
      u"  Position = poDesigned\n  Menu = MainMenu1\n"
      u"  object Field: TEdit\n    Left = 10\n    Top = 10\n    TabOrder = 0\n  end\n"
      u"  object MainMenu1: TMainMenu\n"
      u"    object File1: TMenuItem\n      Caption = '&File'\n"
      u"      object Open1: TMenuItem\n        Caption = '&Open'\n        ShortCut = 16463\n      end\n"
      u"    end\n  end\nend\n",
      nullptr, u"menu.dfm")));
  f->Show();
  Pump();
  auto* field = f->Find<TEdit>(u"Field");
  auto* open = f->Find<TMenuItem>(u"Open1");
  TCounter clicks;
  open->SetOnClick(clicks.Event());
  field->SetFocus();
  // Ctrl is held down around the typed letter, so the key reaches the form's menu as a shortcut
  // even though the edit has the focus.
  Headless().InjectKey(VK_CONTROL, true);
  Type('O', "o");
  Headless().InjectKey(VK_CONTROL, false);
  Pump();
  EXPECT_EQ(clicks.Count, 1);
  EXPECT_EQ(field->Text(), u"") << "the key went to the menu, not the edit";
  Type('O', "o");  // without Ctrl: a plain letter for the edit
  EXPECT_EQ(clicks.Count, 1);
  EXPECT_EQ(field->Text(), u"o");
  // Once Open1 is disabled, the same chord must produce no click. Raw key events are injected here
  // rather than Type.
  open->SetEnabled(false);
  Headless().InjectKey(VK_CONTROL, true);
  Headless().InjectKey('O', true);
  Headless().InjectKey('O', false);
  Headless().InjectKey(VK_CONTROL, false);
  Pump();
  EXPECT_EQ(clicks.Count, 1) << "a disabled item does nothing";
}

}  // namespace
}  // namespace vcl::formstest
