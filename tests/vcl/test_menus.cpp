// Menu items and menus without showing them: the item tree, radio groups and defaults, the
// system menu kept in step with the items, commands and shortcut keys, shortcut texts, change
// events, images, and menus in window descriptions.
#include <gtest/gtest.h>

#include "host/classes/Filer.h"
#include "host/classes/TypInfo.h"
#include "host/graphics/ImgList.h"
#include "host/vcl/Controls.h"
#include "host/vcl/Menus.h"

using namespace vcl;

namespace {

// A function-local static, so every handler can append to it, and each test's SetUp clears it so a
// test sees only its own entries.
std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

// Exit1Click logs the sender's name. Changed logs "change:" with the source item's name, or "-"
// when there is none, and appends "+" when a rebuild is asked for.
class TMenuTestForm : public TComponent {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }
  explicit TMenuTestForm(TComponent* owner) : TComponent(owner) {}
  void Exit1Click(TObject* sender) {
    Log().push_back("Exit1Click:" + StringToUtf8(static_cast<TComponent*>(sender)->Name()));
  }
  void Changed(TObject*, TMenuItem* source, bool rebuild) {
    Log().push_back("change:" + (source ? StringToUtf8(source->Name()) : std::string("-")) + (rebuild ? "+" : ""));
  }
};

// Registering Exit1Click by name lets a description's OnClick = Exit1Click bind to it on reading
// and be written back by name.
const TClass TMenuTestForm::Class = TClass::Define<TMenuTestForm, TComponent>(u"TMenuTestForm", [](auto& c) {
  c.Method(u"Exit1Click", &TMenuTestForm::Exit1Click);
});

// Makes an item owned by owner with the given name and caption; it is placed in no menu until a
// test adds it.
TMenuItem* Item(TComponent* owner, const char16_t* name, const char16_t* caption) {
  auto* i = new TMenuItem(owner);
  i->SetName(name);
  i->SetCaption(caption);
  return i;
}

class Menus : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterMenuClasses();
    // The class is registered so descriptions whose root is TMenuTestForm can be read.
    RegisterClass(&TMenuTestForm::Class);
    Log().clear();
    // Form owns every menu and item the tests create, so deleting it in TearDown frees whatever a
    // test leaves.
    Form = new TMenuTestForm(nullptr);
  }
  void TearDown() override { delete Form; }
  TMenuTestForm* Form = nullptr;
};

// Both radio items in Recent1 are Checked, so reading must leave only the later one checked.
// Exit1's handler is bound by name.
const char16_t* kDescription =
    u"object MenuTestForm: TMenuTestForm\n"
    u"  object PopupMenu1: TPopupMenu\n"
    u"    Alignment = paRight\n"
    u"    object Open1: TMenuItem\n"
    u"      Caption = '&Open...'\n"
    u"      ShortCut = 16463\n"
    u"    end\n"
    u"    object N1: TMenuItem\n"
    u"      Caption = '-'\n"
    u"    end\n"
    u"    object Recent1: TMenuItem\n"
    u"      Caption = '&Recent'\n"
    u"      object File11: TMenuItem\n"
    u"        Caption = 'File 1'\n"
    u"        RadioItem = True\n"
    u"        Checked = True\n"
    u"      end\n"
    u"      object File21: TMenuItem\n"
    u"        Caption = 'File 2'\n"
    u"        RadioItem = True\n"
    u"        Checked = True\n"
    u"      end\n"
    u"    end\n"
    u"    object Exit1: TMenuItem\n"
    u"      Caption = 'E&xit'\n"
    u"      OnClick = Exit1Click\n"
    u"    end\n"
    u"  end\n"
    u"end\n";

}  // namespace

TEST_F(Menus, TheTreeAddsInsertsMovesAndRemovesItems) {
  TPopupMenu* menu = new TPopupMenu(Form);
  TMenuItem* a = Item(Form, u"A", u"A");
  TMenuItem* b = Item(Form, u"B", u"B");
  TMenuItem* c = Item(Form, u"C", u"C");
  // The list adds a then c; inserting b at 1 gives the order a, b, c.
  menu->Items()->Add({a, c});
  menu->Items()->Insert(1, b);
  EXPECT_EQ(menu->Items()->Count(), 3);
  EXPECT_EQ(b->MenuIndex(), 1);
  EXPECT_EQ(b->Parent(), menu->Items());
  EXPECT_EQ(b->GetParentMenu(), menu);
  // Moving c to index 0 gives the order c, a, b.
  c->SetMenuIndex(0);
  EXPECT_EQ(menu->Items()->IndexOf(c), 0);
  // The search text "&b" finds the item captioned "B".
  EXPECT_EQ(menu->Items()->Find(u"&b"), b);
  // An item in one place only, never inside itself.
  TMenuItem* d = Item(Form, u"D", u"D");
  b->Add(d);
  // d already sits under b, so adding it elsewhere fails. d->Add(b) would put b under its own
  // child.
  EXPECT_THROW(menu->Items()->Add(d), EMenuError);
  EXPECT_THROW(d->Add(b), EMenuError);
  EXPECT_THROW(d->Add(d), EMenuError);
  // Index 9 is past the count of 3, and Items(3) is past the last index, 2.
  EXPECT_THROW(menu->Items()->Insert(9, Item(Form, u"E", u"E")), EMenuError);
  EXPECT_THROW(menu->Items()->Items(3), EMenuError);
  // Delete takes out without freeing; freeing an item takes it out of its parent.
  menu->Items()->Delete(0);
  EXPECT_EQ(c->Parent(), nullptr);
  EXPECT_EQ(Form->FindComponent(u"C"), c);
  delete a;
  EXPECT_EQ(menu->Items()->Count(), 1);
  // Freeing a parent frees its sub-items, which leave their owner.
  delete b;
  // D was under b and owned by Form; freeing b frees D as well, and Form can no longer find it.
  EXPECT_EQ(Form->FindComponent(u"D"), nullptr);
  EXPECT_EQ(menu->Items()->Count(), 0);
  delete c;
}

TEST_F(Menus, RadioItemsUncheckTheirGroupAndOneItemIsTheDefault) {
  TPopupMenu* menu = new TPopupMenu(Form);
  TMenuItem *r1 = Item(Form, u"R1", u"1"), *r2 = Item(Form, u"R2", u"2"), *r3 = Item(Form, u"R3", u"3");
  TMenuItem* plain = Item(Form, u"P", u"p");
  menu->Items()->Add({r1, r2, r3, plain});
  // r1 and r2 share group 0, while r3 is moved to group 1 below.
  for (TMenuItem* r : {r1, r2, r3}) r->SetRadioItem(true);
  r3->SetGroupIndex(1);
  plain->SetChecked(true);
  r1->SetChecked(true);
  r3->SetChecked(true);
  // Checking r2 unchecks r1, its only checked peer in group 0.
  r2->SetChecked(true);
  EXPECT_FALSE(r1->Checked());
  EXPECT_TRUE(r2->Checked());
  EXPECT_TRUE(r3->Checked());     // another group
  EXPECT_TRUE(plain->Checked());  // not a radio item
  // r3 is checked as it joins group 0, so it keeps its check and r2 loses its own.
  r3->SetGroupIndex(0);           // joins the group: the others go off
  EXPECT_FALSE(r2->Checked());
  // AutoCheck toggles on a click; disabled items do nothing.
  plain->SetAutoCheck(true);
  // With AutoCheck set, a click flips Checked from true to false.
  plain->Click();
  EXPECT_FALSE(plain->Checked());
  plain->SetEnabled(false);
  plain->Click();
  EXPECT_FALSE(plain->Checked());
  // Only one item can be the default: setting r2 clears r1.
  r1->SetDefault(true);
  r2->SetDefault(true);
  EXPECT_FALSE(r1->Default());
  EXPECT_TRUE(r2->Default());
}

TEST_F(Menus, TheSystemMenuFollowsTheItems) {
  TPopupMenu* menu = new TPopupMenu(Form);
  TMenuItem* open = Item(Form, u"Open1", u"&Open");
  TMenuItem* line = Item(Form, u"N1", u"-");
  TMenuItem* more = Item(Form, u"More1", u"More");
  TMenuItem* inner = Item(Form, u"Inner1", u"Inner");
  TMenuItem* hidden = Item(Form, u"Hidden1", u"Hidden");
  more->Add(inner);
  hidden->SetVisible(false);
  menu->Items()->Add({open, line, hidden, more});
  open->SetShortCut(TextToShortCut(u"Ctrl+O"));
  HMENU h = menu->Handle();
  // Four items minus the hidden one leave three, so position 2 holds more's sub-menu.
  ASSERT_EQ(GetMenuItemCount(h), 3);  // the hidden item is left out
  // The shortcut text follows the caption after a tab.
  EXPECT_EQ(GetMenuString(h, 0, MF_BYPOSITION), u"&Open\tCtrl+O");
  EXPECT_EQ(GetMenuItemID(h, 0), open->Command());
  EXPECT_EQ(GetMenuState(h, 1, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
  EXPECT_EQ(GetSubMenu(h, 2), more->Handle());
  EXPECT_EQ(GetMenuItemID(more->Handle(), 0), inner->Command());
  // Changes reach the same handle.
  open->SetEnabled(false);
  open->SetChecked(true);
  open->SetCaption(u"&Open file");
  // The lookup goes by command, so it still finds the item if positions shift.
  EXPECT_EQ(GetMenuState(h, open->Command(), MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED), MF_GRAYED | MF_CHECKED);
  EXPECT_EQ(GetMenuString(h, 0, MF_BYPOSITION), u"&Open file\tCtrl+O");
  // Showing the item inserts it into the existing handle, which stays the same.
  hidden->SetVisible(true);
  EXPECT_EQ(GetMenuItemCount(h), 4);
  EXPECT_EQ(menu->Handle(), h);
  // An item without sub-items loses its sub-menu entry; one that gains them gets one.
  delete inner;
  // The order is now open, line, hidden, more, so more is at position 3; with its only sub-item
  // gone, it loses its sub-menu.
  EXPECT_EQ(GetSubMenu(h, 3), nullptr);
  open->Add(Item(Form, u"Sub1", u"Sub"));
  EXPECT_NE(GetSubMenu(h, 0), nullptr);
  // Commands are unique and found again.
  EXPECT_NE(open->Command(), more->Command());
  // FindItem looks items up by command, by sub-menu handle, or by shortcut.
  EXPECT_EQ(menu->FindItem(more->Command(), fkCommand), more);
  EXPECT_EQ(menu->FindItem(reinterpret_cast<NativeUInt>(more->Handle()), fkHandle), more);
  EXPECT_EQ(menu->FindItem(TextToShortCut(u"Ctrl+O"), fkShortCut), open);
  EXPECT_EQ(menu->FindItem(0xFFFF, fkCommand), nullptr);
}

TEST_F(Menus, CommandsAndShortCutKeysClickTheirItems) {
  TPopupMenu* menu = new TPopupMenu(Form);
  TMenuItem* exit = Item(Form, u"Exit1", u"E&xit");
  TMenuItem* parent = Item(Form, u"Parent1", u"Parent");
  TMenuItem* inner = Item(Form, u"Save1", u"Save");
  parent->Add(inner);
  menu->Items()->Add({exit, parent});
  // Both items share one handler, which logs the sender's name.
  exit->SetOnClick(TNotifyEvent(Form, &TMenuTestForm::Exit1Click));
  inner->SetOnClick(TNotifyEvent(Form, &TMenuTestForm::Exit1Click));
  inner->SetShortCut(ShortCut('S', {ssCtrl}));
  // DispatchCommand clicks the item with the command and returns true; no item has command 0.
  EXPECT_TRUE(menu->DispatchCommand(exit->Command()));
  EXPECT_FALSE(menu->DispatchCommand(0));
  // IsShortCut searches nested items, and the modifiers must match exactly, so Shift+Ctrl+S fails.
  EXPECT_TRUE(menu->IsShortCut('S', {ssCtrl}));
  EXPECT_FALSE(menu->IsShortCut('S', {ssCtrl, ssShift}));
  // Disabling the parent makes its child's shortcut do nothing.
  parent->SetEnabled(false);  // a shortcut under a disabled item does nothing
  EXPECT_FALSE(menu->IsShortCut('S', {ssCtrl}));
  // Only two clicks ran: the dispatch of Exit1 and the first IsShortCut for Save1.
  EXPECT_EQ(Log(), (std::vector<std::string>{"Exit1Click:Exit1", "Exit1Click:Save1"}));
}

TEST_F(Menus, ShortCutTextsRoundTrip) {
  EXPECT_EQ(ShortCutToText(ShortCut('O', {ssCtrl})), u"Ctrl+O");
  // Modifiers are written in the order Shift, Ctrl, Alt. Parsing accepts any order and any case,
  // as the later lines show.
  EXPECT_EQ(ShortCutToText(ShortCut('S', {ssCtrl, ssShift})), u"Shift+Ctrl+S");
  EXPECT_EQ(ShortCutToText(ShortCut(VK_F4, {ssAlt})), u"Alt+F4");
  EXPECT_EQ(ShortCutToText(ShortCut(VK_DELETE, {})), u"Del");
  EXPECT_EQ(ShortCutToText(ShortCut(VK_NUMPAD5, {ssCtrl})), u"Ctrl+Num 5");
  EXPECT_EQ(ShortCutToText(0), u"");
  EXPECT_EQ(TextToShortCut(u"Ctrl+O"), ShortCut('O', {ssCtrl}));
  EXPECT_EQ(TextToShortCut(u"ctrl+shift+s"), ShortCut('S', {ssCtrl, ssShift}));
  EXPECT_EQ(TextToShortCut(u"Alt+Ctrl+PgDn"), ShortCut(VK_NEXT, {ssCtrl, ssAlt}));
  EXPECT_EQ(TextToShortCut(u"F12"), TShortCut(VK_F12));
  // Any text that cannot be parsed gives 0, the empty shortcut.
  for (const char16_t* bad : {u"", u"Ctrl+", u"Ctrl+Nothing", u"Hyper+A", u"+"}) EXPECT_EQ(TextToShortCut(bad), 0) << StringToUtf8(bad);
  // Every key that has a text comes back from it, with any modifiers.
  int named = 0;
  // Every virtual key from 1 to 255 is tried with four modifier sets; keys with no text are
  // skipped.
  for (int key = 1; key < 256; ++key)
    for (TShortCut mods : {TShortCut(0), scShift, TShortCut(scCtrl | scAlt), TShortCut(scShift | scCtrl | scAlt)}) {
      TShortCut sc = TShortCut(key) | mods;
      String text = ShortCutToText(sc);
      if (text.empty()) continue;
      ++named;
      EXPECT_EQ(TextToShortCut(text), sc) << StringToUtf8(text);
    }
  // More than 320 pairs means more than 80 keys have a text per modifier set, on average.
  EXPECT_GT(named, 4 * 80);
  WORD key = 0;
  TShiftState shift;
  // ShortCutToKey splits a shortcut back into its key and its shift state.
  ShortCutToKey(ShortCut(VK_F1, {ssShift, ssAlt}), key, shift);
  EXPECT_EQ(key, VK_F1);
  EXPECT_EQ(shift, (TShiftState{ssShift, ssAlt}));
  // A single & is dropped and && becomes &.
  EXPECT_EQ(StripHotkey(u"Save &As && Close"), u"Save As & Close");
}

TEST_F(Menus, ChangesAreAnnouncedWithTheirSource) {
  TMainMenu* menu = new TMainMenu(Form);
  menu->SetOnChange(TMenuChangeEvent(Form, &TMenuTestForm::Changed));
  TMenuItem* file = Item(Form, u"File1", u"&File");
  menu->Items()->Add(file);
  file->SetCaption(u"&Files");
  TMenuItem* n = Item(Form, u"New1", u"&New");
  file->Add(n);
  n->SetVisible(false);
  // Adding file logs "change:+" (no source, rebuild). The caption change logs "change:File1".
  // Adding New1 logs "change:File1+", and hiding New1 logs "change:New1+".
  EXPECT_EQ(Log(), (std::vector<std::string>{"change:+", "change:File1", "change:File1+", "change:New1+"}));
  // A main menu's handle is a menu bar with the items' drop-downs.
  HMENU bar = menu->Handle();
  ASSERT_EQ(GetMenuItemCount(bar), 1);
  EXPECT_EQ(GetSubMenu(bar, 0), file->Handle());
}

TEST_F(Menus, ImagesAreForgottenWhenTheListGoes) {
  TPopupMenu* menu = new TPopupMenu(Form);
  auto* images = new TImageList(Form);
  menu->SetImages(images);
  menu->SetOnChange(TMenuChangeEvent(Form, &TMenuTestForm::Changed));
  // Freeing the list clears Images and fires one change with no source and no rebuild.
  delete images;
  EXPECT_EQ(menu->Images(), nullptr);
  EXPECT_EQ(Log(), (std::vector<std::string>{"change:-"}));
}

TEST_F(Menus, AMenuReadFromADescriptionBindsItsHandlers) {
  // Form is the root, so the components in the text are created in Form, and Exit1Click binds
  // through TMenuTestForm::Class.
  ReadComponentFromText(kDescription, Form);
  auto* menu = dynamic_cast<TPopupMenu*>(Form->FindComponent(u"PopupMenu1"));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->Alignment(), paRight);
  ASSERT_EQ(menu->Items()->Count(), 4);
  TMenuItem* recent = menu->Items()->Items(2);
  EXPECT_EQ(recent->Name(), u"Recent1");
  ASSERT_EQ(recent->Count(), 2);
  // Both items are read as Checked in order; checking File21 unchecks File11.
  EXPECT_FALSE(recent->Items(0)->Checked());  // the later one of the group won
  EXPECT_TRUE(recent->Items(1)->Checked());
  EXPECT_TRUE(menu->Items()->Items(1)->IsLine());
  // The description's ShortCut = 16463 reads back as Ctrl+O.
  EXPECT_EQ(menu->Items()->Items(0)->ShortCut(), ShortCut('O', {ssCtrl}));
  TMenuItem* exit = menu->Items()->Items(3);
  EXPECT_TRUE(menu->DispatchCommand(exit->Command()));
  EXPECT_EQ(Log(), (std::vector<std::string>{"Exit1Click:Exit1"}));
  // Written out and read again, the tree is the same.
  String text = WriteComponentText(Form);
  EXPECT_NE(text.find(u"OnClick = Exit1Click"), String::npos);
  EXPECT_NE(text.find(u"ShortCut = 16463"), String::npos);
  auto* copy = new TMenuTestForm(nullptr);
  ReadComponentFromText(text, copy);
  auto* again = dynamic_cast<TPopupMenu*>(copy->FindComponent(u"PopupMenu1"));
  ASSERT_NE(again, nullptr);
  ASSERT_EQ(again->Items()->Count(), 4);
  EXPECT_EQ(again->Items()->Items(2)->Items(1)->Caption(), u"File 2");
  // The handler read into copy binds to copy, not to Form.
  EXPECT_EQ(again->Items()->Items(3)->OnClick(), TNotifyEvent(copy, &TMenuTestForm::Exit1Click));
  delete copy;
}

TEST_F(Menus, BadDescriptionsNameWhatIsWrong) {
  // Returns the message of the exception thrown while reading, or an empty string when nothing is
  // thrown. The root is freed either way.
  auto message = [&](const char16_t* text) {
    auto* f = new TMenuTestForm(nullptr);
    std::string what;
    try {
      ReadComponentFromText(text, f, u"bad.dfm");
    } catch (const Exception& e) {
      what = StringToUtf8(e.Message());
    }
    delete f;
    return what;
  };
  // The out-of-range ShortCut must be named in the error together with its value.
  std::string range = message(
      u"object F: TMenuTestForm\n object P: TPopupMenu\n  object I: TMenuItem\n   ShortCut = 70000\n  end\n end\nend\n");
  EXPECT_NE(range.find("ShortCut"), std::string::npos) << range;
  EXPECT_NE(range.find("70000"), std::string::npos) << range;
  // A menu item directly under the root, in no menu, must be reported with its name and the file
  // name given to the reader.
  std::string place = message(u"object F: TMenuTestForm\n object Loose1: TMenuItem\n end\nend\n");
  EXPECT_NE(place.find("Loose1"), std::string::npos) << place;
  EXPECT_NE(place.find("bad.dfm"), std::string::npos) << place;
}

TEST_F(Menus, AMergedMenuTakesItsGroupsPlaceAndItsItemsAnswerThroughTheMainMenu) {
  auto* main = new TMainMenu(Form);
  // Adds an item named and captioned name, with group index g, to the end of m's items.
  auto group = [&](TMenu* m, const char16_t* name, int g) {
    TMenuItem* i = Item(Form, name, name);
    i->SetGroupIndex(g);
    m->Items()->Add(i);
    return i;
  };
  TMenuItem* file = group(main, u"File", 0);
  TMenuItem* edit = group(main, u"Edit", 1);
  TMenuItem* help = group(main, u"Help", 9);
  // Help and Window share group 9; their relative order must survive a merge.
  TMenuItem* window = group(main, u"Window", 9);
  auto* child = new TMainMenu(Form);
  TMenuItem* childEdit = group(child, u"ChildEdit", 1);
  TMenuItem* report = group(child, u"Report", 5);
  TMenuItem* copy = Item(Form, u"Copy1", u"Copy");
  childEdit->Add(copy);
  copy->SetShortCut(ShortCut('C', {ssCtrl}));
  copy->SetOnClick(TNotifyEvent(Form, &TMenuTestForm::Exit1Click));
  HMENU bar = main->Handle();
  HMENU childBar = child->Handle();
  // The child's group 1 replaces the main menu's group 1, and group 5 goes between groups 1 and 9,
  // giving file, childEdit, report, help, window.
  main->Merge(child);
  // The child's Edit replaces the main Edit; Report goes between groups 1 and 9, whose two
  // items keep their order.
  using Items = std::vector<TMenuItem*>;
  EXPECT_EQ(main->Items()->MergedItems(), (Items{file, childEdit, report, help, window}));
  ASSERT_EQ(GetMenuItemCount(bar), 5);
  EXPECT_EQ(GetSubMenu(bar, 1), childEdit->Handle());
  // childEdit's sub-menu moved into bar, so childBar is left empty.
  EXPECT_EQ(GetMenuItemCount(childBar), 0) << "a sub-menu stands in one menu only";
  // The merged items' commands and shortcuts reach them; the replaced item's do not.
  EXPECT_TRUE(main->DispatchCommand(copy->Command()));
  EXPECT_TRUE(main->IsShortCut('C', {ssCtrl}));
  // Edit is replaced while the merge lasts, so its command no longer dispatches.
  EXPECT_FALSE(main->DispatchCommand(edit->Command()));
  // One click came from DispatchCommand and one from IsShortCut.
  EXPECT_EQ(Log(), (std::vector<std::string>{"Exit1Click:Copy1", "Exit1Click:Copy1"}));
  // A change in the merged menu shows in the main menu's bar.
  report->SetVisible(false);
  // Hiding Report drops the bar from 5 items to 4.
  EXPECT_EQ(GetMenuItemCount(bar), 4);
  // Unmerging another menu does nothing; unmerging this one gives the main items back.
  main->Unmerge(new TMainMenu(Form));
  EXPECT_EQ(main->MergedMenu(), child);
  main->Unmerge(child);
  EXPECT_EQ(main->Items()->MergedItems(), (Items{file, edit, help, window}));
  EXPECT_EQ(GetMenuItemCount(bar), 4);
  // Unmerging returns childEdit's sub-menu to the child's own bar.
  EXPECT_EQ(GetSubMenu(childBar, 0), childEdit->Handle());
  // A merged menu freed leaves the main menu without it, and merging never loops.
  main->Merge(child);
  // main already holds child, so child merging main drops main's merge; the test expects no cycle
  // to remain.
  child->Merge(main);
  EXPECT_EQ(main->MergedMenu(), nullptr);
  EXPECT_EQ(child->MergedMenu(), main);
  // Clearing child's merge lets main merge child again.
  child->Merge(nullptr);
  main->Merge(child);
  // Freeing the merged child resets main's merge and bar, and Copy's shortcut is gone with it.
  delete child;
  EXPECT_EQ(main->MergedMenu(), nullptr);
  EXPECT_EQ(GetMenuItemCount(bar), 4);
  EXPECT_FALSE(main->IsShortCut('C', {ssCtrl}));
  // The main menu freed while merged gives the merged menu its sub-menus back.
  auto* second = new TMainMenu(Form);
  TMenuItem* tools = group(second, u"Tools", 3);
  tools->Add(Item(Form, u"Options1", u"Options"));
  HMENU secondBar = second->Handle();
  // Tools' sub-menu moves into main's bar, which empties secondBar.
  main->Merge(second);
  EXPECT_EQ(GetMenuItemCount(secondBar), 0);
  // Freeing main while merged tells second's items they are no longer merged and puts tools back
  // in secondBar.
  delete main;
  EXPECT_EQ(second->Items()->MergedInto(), nullptr);
  EXPECT_EQ(GetSubMenu(secondBar, 0), tools->Handle());
}
