// Combo box wrappers: items and selection kept across window re-creation and read from a
// stored description, the events from real input in order, Enter and Escape kept from the
// form while the list is open, owner drawing, and errors naming the bad value.
#include "host/classes/Filer.h"
#include "host/classes/TypInfo.h"
#include "host/vcl/ComboBoxes.h"
#include "host/win/ctl/ComboBox.h"
#include "host/win/ctl/ListBox.h"
#include "tests/vcl/VclTest.h"

namespace vcl::vcltest {
namespace {

// A test root with a class record of its own, so a stored description can name TComboRoot as its
// top object; SetUp registers this record before any test reads a description.
class TComboRoot : public TTestRoot {
 public:
  static const TClass Class;
  // Returns this class's record instead of TTestRoot's, so the object reports the name that
  // descriptions and writing use.
  const TClass* ClassType() const override { return &Class; }
  using TTestRoot::TTestRoot;
};
const TClass TComboRoot::Class = TClass::Define<TComboRoot, TTestRoot>(u"TComboRoot");

class ComboBoxes : public VclTest {
 protected:
  void SetUp() override {
    VclTest::SetUp();
    RegisterComboBoxClasses();
    // The lambda runs only on the first SetUp in the process, so TComboRoot is registered once
    // while the combo box classes are registered before every test.
    static bool once = [] {
      RegisterClass(&TComboRoot::Class);
      return true;
    }();
    (void)once;
  }
  // Records handler calls in arrival order and each owner-draw call's index and state; tests
  // compare whole vectors, so an extra, missing or reordered event fails.
  struct Log : TObject {
    std::vector<std::string> Events;
    std::vector<std::pair<int, TOwnerDrawState>> Drawn;
    void Change(TObject*) { Events.push_back("change"); }
    void Select(TObject*) { Events.push_back("select"); }
    void DropDown(TObject*) { Events.push_back("dropdown"); }
    void CloseUp(TObject*) { Events.push_back("closeup"); }
    void Draw(TWinControl*, int index, TRect, TOwnerDrawState state) { Drawn.push_back({index, state}); }
  };
  // Sets the style before adding red, green and blue at indexes 0 to 2, binds the four handlers
  // only when a log is given, and pumps pending messages before returning.
  TComboBox* MakeCombo(TWinControl* root, TComboBoxStyle style, Log* log) {
    auto* c = Make<TComboBox>(root, TRect(10, 10, 160, 31));
    c->SetStyle(style);
    for (const char16_t* s : {u"red", u"green", u"blue"}) c->Items()->Add(s);
    if (log) {
      c->SetOnChange(TNotifyEvent(log, &Log::Change));
      c->SetOnSelect(TNotifyEvent(log, &Log::Select));
      c->SetOnDropDown(TNotifyEvent(log, &Log::DropDown));
      c->SetOnCloseUp(TNotifyEvent(log, &Log::CloseUp));
    }
    Pump();
    return c;
  }
  // Asks the native combo for its button rectangle and returns a point 3 pixels inside its
  // top-left corner, in screen coordinates, for Click.
  TPoint ButtonPoint(TComboBox* c) {
    COMBOBOXINFO i;
    EXPECT_TRUE(GetComboBoxInfo(c->Handle(), &i));
    TPoint p(i.rcButton.Left + 3, i.rcButton.Top + 3);
    ClientToScreen(c->Handle(), &p);
    return p;
  }
  // Takes the item's rectangle from the drop-down list window, 10 pixels in from its left edge at
  // half its height, then converts from the list's client coordinates to screen; a rectangle with
  // top 34 and height 17 gives y = 34 + 8 = 42. The list must be open for the point to be
  // clickable.
  TPoint ItemPoint(TComboBox* c, int index) {
    COMBOBOXINFO i;
    EXPECT_TRUE(GetComboBoxInfo(c->Handle(), &i));
    TRect r;
    SendMessageW(i.hwndList, LB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r));
    TPoint p(r.Left + 10, r.Top + r.Height() / 2);
    ClientToScreen(i.hwndList, &p);
    return p;
  }
};

TEST_F(ComboBoxes, ChoosingWithTheMouseRaisesTheEventsInOrder) {
  TTestRoot* root = MakeRoot();
  Log log;
  TComboBox* c = MakeCombo(root, csDropDownList, &log);
  EXPECT_EQ(c->Height(), 21);  // the closed height of the default font
  Click(ButtonPoint(c));
  EXPECT_TRUE(c->DroppedDown());
  MoveMouse(ItemPoint(c, 2));
  EXPECT_EQ(c->ItemIndex(), 2);  // the highlight, not yet chosen
  Click(ItemPoint(c, 2));
  EXPECT_FALSE(c->DroppedDown());
  // Select comes after CloseUp, and only once for the whole pick.
  EXPECT_EQ(log.Events, (std::vector<std::string>{"dropdown", "closeup", "select"}));
  EXPECT_EQ(c->Text(), u"blue");
  // Cancelled: no selection event and the item comes back.
  log.Events.clear();
  // Opening from code also raises OnDropDown, which is why the expected events below start with
  // it.
  c->SetDroppedDown(true);
  MoveMouse(ItemPoint(c, 0));
  Key(VK_ESCAPE);
  EXPECT_EQ(c->ItemIndex(), 2);
  EXPECT_EQ(log.Events, (std::vector<std::string>{"dropdown", "closeup"}));
}

TEST_F(ComboBoxes, EnterAndEscapeNeverReachTheFormWhileTheListIsOpen) {
  TTestRoot* root = MakeRoot();
  auto* other = Make<TLogControl>(root, TRect(200, 10, 260, 40));
  other->DialogKey = VK_ESCAPE;
  other->DialogKeyResult = 1;
  // SCOPED_TRACE labels each failure with the style's number; the combo is deleted at the end of
  // each pass so the next style starts with a fresh one in the same place.
  for (TComboBoxStyle style : {csDropDownList, csDropDown}) {
    SCOPED_TRACE(int(style));
    TComboBox* c = MakeCombo(root, style, nullptr);
    c->SetFocus();
    Pump();
    // Cleared after focusing, so the CM_DIALOGKEY count covers only the keys sent below.
    other->Messages.clear();
    c->SetDroppedDown(true);
    Key(VK_ESCAPE);
    EXPECT_FALSE(c->DroppedDown());
    c->SetDroppedDown(true);
    Key(VK_RETURN);
    EXPECT_FALSE(c->DroppedDown());
    EXPECT_EQ(other->Count(CM_DIALOGKEY), 0);
    // Closed, Escape is the form's again.
    Key(VK_ESCAPE);
    EXPECT_EQ(other->Count(CM_DIALOGKEY), 1);
    delete c;
  }
}

TEST_F(ComboBoxes, DropDownTextChangesRaiseOnChange) {
  TTestRoot* root = MakeRoot();
  Log log;
  TComboBox* c = MakeCombo(root, csDropDown, &log);
  c->SetFocus();
  Pump();
  Type('G', "g");
  Type('R', "r");
  EXPECT_EQ(c->Text(), u"gr");
  EXPECT_EQ(log.Events, (std::vector<std::string>{"change", "change"}));
  // After "gr" the first 'e' fills the three characters; the second is refused, and the text stays
  // "gre".
  c->SetMaxLength(3);
  Type('E', "e");
  Type('E', "e");
  EXPECT_EQ(c->Text(), u"gre");
}

TEST_F(ComboBoxes, ItemsSelectionAndStyleSurviveRecreationAndBadValuesNameThemselves) {
  TTestRoot* root = MakeRoot();
  // Items and ItemIndex are set before the control has a parent or window, so the wrapper must
  // hold them and hand them to the window once it exists.
  auto* c = new TComboBox(root);
  c->Items()->Add(u"one");
  c->Items()->Add(u"two");
  c->SetItemIndex(1);
  EXPECT_EQ(c->Text(), u"two");
  c->SetStyle(csDropDownList);
  c->SetParent(root);
  Pump();
  ASSERT_TRUE(c->HandleAllocated());
  EXPECT_EQ(c->ItemIndex(), 1);
  EXPECT_EQ(c->Text(), u"two");
  c->SetStyle(csSimple);  // re-creates the window
  EXPECT_EQ(c->Items()->Count(), 2);
  EXPECT_EQ(c->ItemIndex(), 1);
  EXPECT_EQ(c->Text(), u"two");
  try {
    c->SetItemIndex(5);
    FAIL() << "no error";
  } catch (const EListError& e) {
    // The error's message carries the bad index in parentheses.
    EXPECT_NE(std::string(e.what()).find("(5)"), std::string::npos);
  }
  // With two items, -1 and 2 both lie outside 0..1.
  EXPECT_THROW(c->Items()->Strings(-1), EListError);
  EXPECT_THROW(c->Items()->Delete(2), EListError);
  c->SetDropDownCount(0);  // held at one row
  EXPECT_EQ(c->DropDownCount(), 1);
  EXPECT_EQ(c->ItemIndex(), 1);
  c->SetDropDownCount(3);
  // Read back from the window, which shows the count reached the native control.
  EXPECT_EQ(SendMessageW(c->Handle(), CB_GETMINVISIBLE, 0, 0), 3);
}

TEST_F(ComboBoxes, StoredDescriptionFillsTheItemsAndSelects) {
  auto root = std::make_unique<TComboRoot>();
  // ItemIndex comes before Items.Strings in the text, yet index 1 selects "magenta" once the items
  // are in.
  ReadComponentFromText(u"object Root: TComboRoot\n"
                        u"  Left = 10\n  Top = 10\n  Width = 300\n  Height = 200\n"
                        u"  object Colours: TComboBox\n"
                        u"    Left = 8\n    Top = 8\n    Width = 120\n    Height = 21\n"
                        u"    Style = csDropDownList\n"
                        u"    DropDownCount = 4\n"
                        u"    ItemIndex = 1\n"
                        u"    Items.Strings = (\n      'cyan'\n      'magenta'\n      'yellow')\n"
                        u"  end\n"
                        u"end\n",
                        root.get(), u"combos.txt");
  auto* c = dynamic_cast<TComboBox*>(root->FindComponent(u"Colours"));
  ASSERT_TRUE(c);
  root->Show();
  Pump();
  ASSERT_TRUE(c->HandleAllocated());
  EXPECT_EQ(c->Items()->Count(), 3);
  EXPECT_EQ(c->ItemIndex(), 1);
  EXPECT_EQ(c->Text(), u"magenta");
  EXPECT_EQ(c->DropDownCount(), 4);
  EXPECT_EQ(c->Style(), csDropDownList);
  // csRound is no TComboBoxStyle value, so reading must throw; a fresh root is used so the first
  // one stays untouched.
  EXPECT_THROW(ReadComponentFromText(u"object Root: TComboRoot\n  object C: TComboBox\n    Style = csRound\n  end\nend\n",
                                     std::make_unique<TComboRoot>().get(), u"bad.txt"),
               std::exception);
}

TEST_F(ComboBoxes, OwnerDrawItemsAndTheFieldReachOnDrawItem) {
  TTestRoot* root = MakeRoot();
  Log log;
  TComboBox* c = MakeCombo(root, csOwnerDrawFixed, nullptr);
  c->SetOnDrawItem(TDrawItemEvent(&log, &Log::Draw));
  c->SetItemHeight(20);
  c->SetItemIndex(1);
  c->SetFocus();
  c->Invalidate();
  Pump();
  ASSERT_FALSE(log.Drawn.empty());
  EXPECT_EQ(log.Drawn.back().first, 1);
  EXPECT_TRUE(log.Drawn.back().second.Contains(odComboBoxEdit));
  EXPECT_TRUE(log.Drawn.back().second.Contains(odSelected));
  // The closed height follows the item height: 20 plus 6.
  EXPECT_EQ(c->Height(), 20 + 6);
  log.Drawn.clear();
  c->SetDroppedDown(true);
  Pump();
  int items = 0;
  // Entries without odComboBoxEdit are list rows; exactly three must be drawn and only row 1
  // marked selected.
  for (auto& [index, state] : log.Drawn)
    if (!state.Contains(odComboBoxEdit)) {
      ++items;
      EXPECT_EQ(state.Contains(odSelected), index == 1);
    }
  EXPECT_EQ(items, 3);
}

}  // namespace
}  // namespace vcl::vcltest
