// What the library's buttons tell an assistive technology: push, toggle and menu buttons,
// check boxes and radio buttons with their states, names from captions or hints, and actions
// that act as the keyboard does (one click each, group and toggle rules kept).
#include "ButtonsTest.h"

#include <algorithm>

#include "controls/kxCheckBoxes.h"
#include "host/access/Accessible.h"
#include "host/vcl/StdCtrls.h"
#include "host/win/WinEvent.h"

namespace btntest {
namespace {

using ButtonsAccess = ButtonsTest;

TAccessibleInfo Describe(TWinControl* c) {
  TAccessibleInfo info;
  EXPECT_TRUE(TAccessible::FromWindow(c->Handle()).Describe(info));
  return info;
}

TEST_F(ButtonsAccess, ButtonsAreNamedByCaptionOrHintAndPressToggleAndOpenAsTheKeyboardDoes) {
  auto* plain = Add(20, 20);
  plain->SetDefault(true);
  TAccessibleInfo p = Describe(plain);
  EXPECT_EQ(p.Role, ROLE_SYSTEM_PUSHBUTTON);
  EXPECT_EQ(p.Name, u"Button");
  EXPECT_TRUE(p.States & STATE_SYSTEM_DEFAULT);
  EXPECT_FALSE(p.States & STATE_KX_CHECKABLE);
  ASSERT_EQ(p.Actions.size(), 1u);
  EXPECT_EQ(p.Actions[0].Name, u"press");
  ASSERT_TRUE(TAccessible::FromWindow(plain->Handle()).DoAction(0));
  EXPECT_EQ(Clicks[plain], 1);

  auto* icon = Add(130, 20, 35, 35, u"");
  icon->SetHint(u"Settings");
  EXPECT_EQ(Describe(icon).Name, u"Settings");

  auto* toggle = Add(20, 80);
  toggle->SetToggleMode(true);
  TAccessible t = TAccessible::FromWindow(toggle->Handle());
  EXPECT_TRUE(Describe(toggle).States & STATE_KX_CHECKABLE);
  EXPECT_FALSE(Describe(toggle).States & STATE_SYSTEM_PRESSED);
  ASSERT_TRUE(t.DoAction(0));
  EXPECT_TRUE(toggle->Down());
  EXPECT_TRUE(Describe(toggle).States & STATE_SYSTEM_PRESSED);
  ASSERT_TRUE(t.DoAction(0));
  EXPECT_FALSE(toggle->Down());
  EXPECT_EQ(Clicks[toggle], 2);

  auto* menu = Add(20, 140);
  auto* popup = new TPopupMenu(Form);
  menu->SetDropDownMenu(popup);
  TAccessibleInfo m = Describe(menu);
  EXPECT_EQ(m.Role, ROLE_SYSTEM_BUTTONMENU);
  EXPECT_TRUE(m.States & STATE_SYSTEM_HASPOPUP);
  ASSERT_EQ(m.Actions.size(), 1u);
  EXPECT_EQ(m.Actions[0].Name, u"open");
}

// The application's own naming has the last word, over the caption, the hint and what the
// control itself says (a glyph button names itself by its hint), windowless controls too; a
// new name is told to listening clients.
TEST_F(ButtonsAccess, AccessibleNameAndDescriptionWinOverCaptionHintAndTheControlsOwnNaming) {
  auto* icon = Add(20, 20, 35, 35, u"");
  icon->SetHint(u"Settings");
  auto* label = new TLabel(Form);
  label->SetParent(Form);
  label->SetCaption(u"Caption");
  static int named = 0;
  named = 0;
  HWINEVENTHOOK hook = SetWinEventHook(
      EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, nullptr,
      [](HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD) { ++named; }, 0, 0, WINEVENT_INCONTEXT);
  icon->SetAccessibleName(u"Open settings");
  icon->SetAccessibleDescription(u"Shows the settings of the program");
  label->SetAccessibleName(u"Status");
  EXPECT_EQ(named, 1);
  icon->SetAccessibleName(u"Open settings");  // unchanged: nothing told
  EXPECT_EQ(named, 1);
  UnhookWinEvent(hook);
  TAccessibleInfo i = Describe(icon);
  EXPECT_EQ(i.Name, u"Open settings");
  EXPECT_EQ(i.Description, u"Shows the settings of the program");
  TAccessibleInfo form = Describe(Form);
  auto it = std::find_if(form.Children.begin(), form.Children.end(),
                         [](const TAccessibleInfo& c) { return !c.Window && c.Role == ROLE_SYSTEM_STATICTEXT; });
  ASSERT_NE(it, form.Children.end());
  EXPECT_EQ(it->Name, u"Status");
  EXPECT_EQ(it->Text.Text, u"Caption");  // what it shows is still its caption
  icon->SetAccessibleName(u"");
  EXPECT_EQ(Describe(icon).Name, u"Settings");
}

TEST_F(ButtonsAccess, CheckBoxesAndRadioButtonsShowTheirStateAndChangeItThroughTheirAction) {
  auto* check = Add<TkxCheckBox>(20, 20, 150, 30, u"&Remember me");
  check->SetAllowGrayed(true);
  TAccessible c = TAccessible::FromWindow(check->Handle());
  TAccessibleInfo info = Describe(check);
  EXPECT_EQ(info.Role, ROLE_SYSTEM_CHECKBUTTON);
  EXPECT_EQ(info.Name, u"Remember me");
  EXPECT_FALSE(info.States & (STATE_SYSTEM_CHECKED | STATE_SYSTEM_MIXED));
  ASSERT_TRUE(c.DoAction(0));  // the cycle: unchecked, grayed, checked
  EXPECT_TRUE(Describe(check).States & STATE_SYSTEM_MIXED);
  ASSERT_TRUE(c.DoAction(0));
  EXPECT_TRUE(Describe(check).States & STATE_SYSTEM_CHECKED);
  EXPECT_EQ(Clicks[check], 2);

  auto* r1 = Add<TkxRadioButton>(20, 60, 150, 30, u"One");
  auto* r2 = Add<TkxRadioButton>(20, 100, 150, 30, u"Two");
  r1->SetChecked(true);
  EXPECT_EQ(Describe(r2).Role, ROLE_SYSTEM_RADIOBUTTON);
  ASSERT_TRUE(TAccessible::FromWindow(r2->Handle()).DoAction(0));
  EXPECT_TRUE(Describe(r2).States & STATE_SYSTEM_CHECKED);
  EXPECT_FALSE(Describe(r1).States & STATE_SYSTEM_CHECKED);
}

}  // namespace
}  // namespace btntest
