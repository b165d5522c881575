// Actions at work in a form: OnUpdate run while the application idles (only for visible
// clients, the list's handler first), short-cut keys reaching actions from a focused edit,
// AutoCheck and Checked carried to a check box, a menu item following its action, and the
// list's OnExecute.
#include "host/classes/Filer.h"
#include "host/vcl/ActnList.h"
#include "host/vcl/Edits.h"
#include "host/vcl/Menus.h"
#include "host/vcl/StdCtrls.h"
#include "host/win/ctl/Menus.h"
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

// Seen from inside the open pop-up menu's loop: whether the item showed enabled.
int& PopupItemEnabled() {
  static int v = -1;
  return v;
}

TEST_F(ActionUpdates, PopupItemsFollowTheirActionsAndGroupsCheckOneAtATime) {
  RegisterActionClasses();
  RegisterMenuClasses();
  std::unique_ptr<TForm> f(dynamic_cast<TForm*>(ReadComponentFromText(
      u"object F: TForm\n  Left = 50\n  Top = 50\n  ClientHeight = 120\n  ClientWidth = 300\n"
      u"  Position = poDesigned\n"
      u"  object Field: TEdit\n    Left = 10\n    Top = 10\n    PopupMenu = Context\n    TabOrder = 0\n  end\n"
      u"  object Context: TPopupMenu\n    object SaveItem: TMenuItem\n      Action = Save\n    end\n  end\n"
      u"  object Actions: TActionList\n"
      u"    object Save: TAction\n      Caption = '&Save'\n      ShortCut = 16467\n"
      u"      SecondaryShortCuts.Strings = (\n        'F2'\n        'Shift+F12')\n    end\n"
      u"    object Left1: TAction\n      Caption = 'Left'\n      AutoCheck = True\n      Checked = True\n"
      u"      GroupIndex = 1\n      ShortCut = 16460\n    end\n"
      u"    object Right1: TAction\n      Caption = 'Right'\n      AutoCheck = True\n      GroupIndex = 1\n"
      u"      ShortCut = 16466\n    end\n"
      u"  end\nend\n",
      nullptr, u"popup.dfm")));
  auto* field = f->Find<TEdit>(u"Field");
  auto* item = f->Find<TMenuItem>(u"SaveItem");
  auto* save = f->Find<TAction>(u"Save");
  auto* left = f->Find<TAction>(u"Left1");
  auto* right = f->Find<TAction>(u"Right1");
  TActionProbe probe;
  probe.Field = field;
  save->OnUpdate = TNotifyEvent(&probe, &TActionProbe::SaveUpdate);
  save->SetOnExecute(TNotifyEvent(&probe, &TActionProbe::SaveExecute));
  f->Show();
  field->SetFocus();
  // Idle reaches the items of the form's pop-up menus.
  Idle();
  EXPECT_FALSE(item->Enabled());
  // Popping up updates the items first: the text typed since shows Save enabled in the menu.
  field->SetText(u"x");
  PopupItemEnabled() = -1;
  SetTimer(nullptr, 0, 1, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    HWND menu = FindWindowW(u"#32768", nullptr);
    if (!menu) return;
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STATE;
    GetMenuItemInfoW(HMENU(SendMessageW(menu, MN_GETHMENU, 0, 0)), 0, true, &info);
    PopupItemEnabled() = (info.fState & MFS_DISABLED) ? 0 : 1;
    Headless().InjectKey(VK_ESCAPE, true);
    Headless().InjectKey(VK_ESCAPE, false);
  });
  const TPoint at = CenterOf(field);
  Headless().InjectClick(at.X, at.Y, platform::MouseButton::Right);
  Pump();
  EXPECT_EQ(PopupItemEnabled(), 1);
  EXPECT_TRUE(item->Enabled());

  // The secondary keys run the action as its own does; text that is no key is passed over.
  Key(VK_F2);
  EXPECT_EQ(probe.Saves, 1);
  KeyWith(VK_SHIFT, VK_F12);
  EXPECT_EQ(probe.Saves, 2);
  save->SecondaryShortCuts()->Add(u"no such key");
  Key(VK_F3);
  EXPECT_EQ(probe.Saves, 2);
  // One of a group checked at a time; running the checked one keeps it checked.
  EXPECT_TRUE(left->Checked());
  Ctrl('R');
  EXPECT_TRUE(right->Checked());
  EXPECT_FALSE(left->Checked());
  Ctrl('R');
  EXPECT_TRUE(right->Checked());
  left->SetChecked(true);
  EXPECT_FALSE(right->Checked());
  right->SetGroupIndex(2);
  right->SetChecked(true);
  EXPECT_TRUE(left->Checked()) << "another group";
  const std::string out = StringToUtf8(WriteComponentText(f.get()));
  EXPECT_NE(out.find("'Shift+F12'"), std::string::npos) << out;
  EXPECT_NE(out.find("GroupIndex = 2"), std::string::npos) << out;
}

// Items of grouped actions become radio items of the group: the radio mark in the menu, and
// the check moving between them as the actions' does (a shortcut key running one).
TEST_F(ActionUpdates, MenuItemsOfGroupedActionsAreRadioItems) {
  RegisterActionClasses();
  RegisterMenuClasses();
  std::unique_ptr<TForm> f(dynamic_cast<TForm*>(ReadComponentFromText(
      u"object F: TForm\n  Left = 50\n  Top = 50\n  ClientHeight = 120\n  ClientWidth = 300\n"
      u"  Position = poDesigned\n  Menu = MainMenu1\n"
      u"  object MainMenu1: TMainMenu\n    object View1: TMenuItem\n      Caption = '&View'\n"
      u"      object LeftItem: TMenuItem\n        Action = Left1\n      end\n"
      u"      object RightItem: TMenuItem\n        Action = Right1\n      end\n"
      u"    end\n  end\n"
      u"  object Actions: TActionList\n"
      u"    object Left1: TAction\n      Caption = 'Left'\n      AutoCheck = True\n      Checked = True\n"
      u"      GroupIndex = 1\n    end\n"
      u"    object Right1: TAction\n      Caption = 'Right'\n      AutoCheck = True\n      GroupIndex = 1\n"
      u"      ShortCut = 16466\n    end\n"
      u"  end\nend\n",
      nullptr, u"radio.dfm")));
  f->Show();
  Pump();
  auto* leftItem = f->Find<TMenuItem>(u"LeftItem");
  auto* rightItem = f->Find<TMenuItem>(u"RightItem");
  EXPECT_TRUE(leftItem->RadioItem());
  EXPECT_EQ(rightItem->GroupIndex(), 1);
  auto radioMark = [&](int index) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE;
    GetMenuItemInfoW(f->Find<TMenuItem>(u"View1")->Handle(), UINT(index), true, &info);
    return (info.fType & MFT_RADIOCHECK) && (info.fState & MFS_CHECKED);
  };
  EXPECT_TRUE(radioMark(0));
  EXPECT_FALSE(radioMark(1));
  Ctrl('R');
  EXPECT_TRUE(rightItem->Checked());
  EXPECT_FALSE(leftItem->Checked());
  EXPECT_FALSE(radioMark(0));
  EXPECT_TRUE(radioMark(1));
}

}  // namespace
}  // namespace vcl::formstest
