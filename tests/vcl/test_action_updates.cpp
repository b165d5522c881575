// Actions at work in a form: OnUpdate run while the application idles (only for visible
// clients, the list's handler first), short-cut keys reaching actions from a focused edit,
// AutoCheck and Checked carried to a check box, a menu item following its action, and the
// list's OnExecute.
#include "host/classes/Filer.h"
#include "host/vcl/ActnList.h"
#include "host/vcl/Edits.h"
#include "host/vcl/Menus.h"
#include "host/vcl/StdCtrls.h"
#include "tests/vcl/FormsTest.h"

namespace vcl::formstest {
namespace {

struct TActionProbe : TObject {
  TEdit* Field = nullptr;
  int Saves = 0, BoldUpdates = 0, ListExecutes = 0;
  bool ListHandlesUpdates = false;
  void SaveUpdate(TObject* sender) {
    static_cast<TCustomAction*>(sender)->SetEnabled(!Field->Text().empty());
  }
  void SaveExecute(TObject*) { ++Saves; }
  void BoldUpdate(TObject*) { ++BoldUpdates; }
  void ListExecute(TBasicAction*, bool&) { ++ListExecutes; }
  void ListUpdate(TBasicAction*, bool& handled) { handled = ListHandlesUpdates; }
};

class ActionUpdates : public FormsTest {
 protected:
  // The application idles once (nothing waits in the queue).
  static void Idle() {
    Pump();
    Application->HandleMessage();
  }
  static void Ctrl(WORD vk) {
    Headless().InjectKey(VK_CONTROL, true);
    Key(vk);
    Headless().InjectKey(VK_CONTROL, false);
    Pump();
  }
};

TEST_F(ActionUpdates, IdleUpdatesVisibleClientsAndShortCutsRunActionsFromAnyControl) {
  RegisterActionClasses();
  RegisterMenuClasses();
  std::unique_ptr<TForm> f(dynamic_cast<TForm*>(ReadComponentFromText(
      u"object F: TForm\n  Left = 50\n  Top = 50\n  ClientHeight = 120\n  ClientWidth = 300\n"
      u"  Position = poDesigned\n  Menu = MainMenu1\n"
      u"  object MainMenu1: TMainMenu\n    object File1: TMenuItem\n      Caption = '&File'\n"
      u"      object SaveItem: TMenuItem\n        Action = Save\n      end\n    end\n  end\n"
      u"  object Field: TEdit\n    Left = 10\n    Top = 10\n    TabOrder = 0\n  end\n"
      u"  object BoldBox: TCheckBox\n    Left = 10\n    Top = 40\n    Width = 120\n"
      u"    Action = Bold\n    TabOrder = 1\n  end\n"
      u"  object SaveButton: TButton\n    Left = 10\n    Top = 70\n    Action = Save\n"
      u"    TabOrder = 2\n  end\n"
      u"  object Actions: TActionList\n"
      u"    object Bold: TAction\n      Caption = '&Bold'\n      AutoCheck = True\n"
      u"      ShortCut = 16450\n    end\n"
      u"    object Save: TAction\n      Caption = '&Save'\n      Hint = 'Save the file'\n"
      u"      ShortCut = 16467\n    end\n"
      u"  end\nend\n",
      nullptr, u"actions.dfm")));
  auto* field = f->Find<TEdit>(u"Field");
  auto* box = f->Find<TCheckBox>(u"BoldBox");
  auto* button = f->Find<TButton>(u"SaveButton");
  auto* list = f->Find<TActionList>(u"Actions");
  auto* item = f->Find<TMenuItem>(u"SaveItem");
  auto* bold = f->Find<TAction>(u"Bold");
  auto* save = f->Find<TAction>(u"Save");
  TActionProbe probe;
  probe.Field = field;
  save->OnUpdate = TNotifyEvent(&probe, &TActionProbe::SaveUpdate);
  save->SetOnExecute(TNotifyEvent(&probe, &TActionProbe::SaveExecute));
  bold->OnUpdate = TNotifyEvent(&probe, &TActionProbe::BoldUpdate);
  list->OnExecute = TActionEvent(&probe, &TActionProbe::ListExecute);
  list->OnUpdate = TActionEvent(&probe, &TActionProbe::ListUpdate);
  f->Show();
  field->SetFocus();
  EXPECT_EQ(button->Caption(), u"&Save");
  EXPECT_EQ(button->Hint(), u"Save the file");

  // Idle: an empty field disables Save, and its button with it; typing enables both.
  Idle();
  EXPECT_FALSE(save->Enabled());
  EXPECT_FALSE(button->Enabled());
  EXPECT_FALSE(item->Enabled());
  EXPECT_EQ(item->Caption(), u"&Save");
  EXPECT_EQ(item->ShortCut(), 16467);
  EXPECT_GE(probe.BoldUpdates, 1);
  Ctrl('S');
  EXPECT_EQ(probe.Saves, 0) << "a disabled action's key does nothing";
  Type('X', "x");
  Idle();
  EXPECT_TRUE(button->Enabled());

  // The short-cuts reach their actions past the focused edit (Save's through its menu item,
  // running it once).
  EXPECT_TRUE(item->Enabled());
  Ctrl('S');
  EXPECT_EQ(probe.Saves, 1);
  EXPECT_EQ(field->Text(), u"x");
  Ctrl('B');
  EXPECT_TRUE(bold->Checked()) << "AutoCheck";
  EXPECT_TRUE(box->Checked());
  EXPECT_EQ(probe.ListExecutes, 2);
  bold->SetChecked(false);
  EXPECT_FALSE(box->Checked());

  // The list's OnUpdate handling an action keeps the action's own from running.
  probe.BoldUpdates = 0;
  probe.ListHandlesUpdates = true;
  Idle();
  EXPECT_EQ(probe.BoldUpdates, 0);
  probe.ListHandlesUpdates = false;
  // A hidden client's action is not updated.
  bold->SetVisible(false);
  EXPECT_FALSE(box->Visible());
  Idle();
  EXPECT_EQ(probe.BoldUpdates, 0);
}

}  // namespace
}  // namespace vcl::formstest
