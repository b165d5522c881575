// The extended combo box wrapper: ItemsEx read from and written to a stored description with a
// stored selection that waits for its items, items and selection kept across a new window, the
// editing events, and a control freed while its list is open.
#include "host/classes/Filer.h"
#include "host/classes/TypInfo.h"
#include "host/vcl/ComboBoxEx.h"
#include "host/win/ctl/ComboBoxEx.h"
#include "tests/vcl/VclTest.h"

namespace vcl::vcltest {
namespace {

// Same pattern as the other test roots: its own class record, registered once in SetUp, so kStored
// can name TComboExRoot.
class TComboExRoot : public TTestRoot {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }
  using TTestRoot::TTestRoot;
};
const TClass TComboExRoot::Class = TClass::Define<TComboExRoot, TTestRoot>(u"TComboExRoot");

class ComboBoxEx : public VclTest {
 protected:
  void SetUp() override {
    VclTest::SetUp();
    RegisterComboBoxExClasses();
    static bool once = [] {
      RegisterClass(&TComboExRoot::Class);
      return true;
    }();
    (void)once;
  }
  struct Log : TObject {
    int Begins = 0, Ends = 0, Selects = 0;
    void Begin(TObject*) { ++Begins; }
    void End(TObject*) { ++Ends; }
    void Select(TObject*) { ++Selects; }
  };
  // Reads item i straight from the native control with CBEM_GETITEMW, asking for text, image and
  // indent; the text lands in the caller's 32-character buffer, and pszText in the result points
  // there, so the buffer must outlive the result.
  static COMBOBOXEXITEMW WindowItem(TCustomComboBoxEx* c, int i, Char* text) {
    COMBOBOXEXITEMW it;
    it.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_INDENT;
    it.iItem = i;
    it.pszText = text;
    it.cchTextMax = 32;
    EXPECT_TRUE(c->Send(CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it)));
    return it;
  }
};

// ItemIndex precedes ItemsEx on purpose, and Work's Indent of 300 tests how an indent is stored.
constexpr const char16_t* kStored =
    u"object Root: TComboExRoot\n"
    u"  Left = 10\n  Top = 10\n  Width = 300\n  Height = 200\n"
    u"  object Places: TComboBoxEx\n"
    u"    Left = 8\n    Top = 8\n    Width = 160\n    Height = 22\n"
    u"    ItemIndex = 1\n"
    u"    Style = csExDropDownList\n"
    u"    ItemsEx = <\n"
    u"      item\n        Caption = 'Home'\n        ImageIndex = 0\n      end\n"
    u"      item\n        Caption = 'Work'\n        Indent = 300\n        OverlayImageIndex = 2\n      end>\n"
    u"  end\n"
    u"end\n";

}  // namespace

TEST_F(ComboBoxEx, ItemsExAndAStoredSelectionRoundTripThroughADescription) {
  auto root = std::make_unique<TComboExRoot>();
  ReadComponentFromText(kStored, root.get(), u"combos.txt");
  auto* c = dynamic_cast<TComboBoxEx*>(root->FindComponent(u"Places"));
  ASSERT_TRUE(c);
  root->Show();
  Pump();
  ASSERT_TRUE(c->HandleAllocated());
  // The index came before its items and still selects.
  EXPECT_EQ(c->ItemIndex(), 1);
  EXPECT_EQ(c->Text(), u"Work");
  ASSERT_EQ(c->ItemsEx()->Count(), 2);
  // The stored 300 reads back as MaxIndent, in the item here and in the window below.
  EXPECT_EQ(c->ItemsEx()->Items(1)->Indent(), TComboExItem::MaxIndent);
  Char text[32] = {};
  COMBOBOXEXITEMW w = WindowItem(c, 0, text);
  EXPECT_EQ(String(text), u"Home");
  EXPECT_EQ(w.iImage, 0);
  EXPECT_EQ(WindowItem(c, 1, text).iIndent, TComboExItem::MaxIndent);

  // The written text is read into a second root and written again; the two texts must match, so a
  // second round trip changes nothing.
  String written = WriteComponentText(root.get());
  EXPECT_NE(written.find(u"Caption = 'Work'"), String::npos);
  EXPECT_NE(written.find(u"OverlayImageIndex = 2"), String::npos);
  auto again = std::make_unique<TComboExRoot>();
  ReadComponentFromText(written, again.get(), u"again.txt");
  auto* d = dynamic_cast<TComboBoxEx*>(again->FindComponent(u"Places"));
  ASSERT_TRUE(d);
  again->Show();
  Pump();
  EXPECT_EQ(d->ItemIndex(), 1);
  EXPECT_EQ(WriteComponentText(again.get()), written);
}

TEST_F(ComboBoxEx, ItemsFollowTheCollectionAndSurviveANewWindow) {
  TTestRoot* root = MakeRoot();
  auto* c = Make<TComboBoxEx>(root, TRect(10, 10, 170, 32));
  Pump();
  // Count: 2 added, 50 more inside BeginUpdate/EndUpdate, one deleted, 51 in all; after deleting
  // "a", item 0 is "b", renamed "B".
  c->ItemsEx()->AddItem(u"a", 0);
  c->ItemsEx()->AddItem(u"b");
  c->ItemsEx()->BeginUpdate();
  for (int i = 0; i < 50; ++i) c->ItemsEx()->AddItem(u"x");
  c->ItemsEx()->EndUpdate();
  c->ItemsEx()->Delete(0);
  c->ItemsEx()->Items(0)->SetCaption(u"B");
  EXPECT_EQ(c->Send(CB_GETCOUNT), 51);
  Char text[32] = {};
  WindowItem(c, 0, text);
  EXPECT_EQ(String(text), u"B");
  c->SetItemIndex(0);
  c->SetItemIndex(99);  // kept, not raised
  EXPECT_EQ(c->ItemIndex(), 0);
  // Changing the style makes a new window; count, selection and text must come through it.
  c->SetStyle(csExDropDownList);  // a new window
  Pump();
  EXPECT_EQ(c->Send(CB_GETCOUNT), 51);
  EXPECT_EQ(c->ItemIndex(), 0);
  EXPECT_EQ(c->Text(), u"B");
}

TEST_F(ComboBoxEx, EditingEventsAndFreeingWhileOpen) {
  TTestRoot* root = MakeRoot();
  Log log;
  auto* c = Make<TComboBoxEx>(root, TRect(10, 10, 170, 32));
  auto* other = Make<TComboBoxEx>(root, TRect(10, 60, 170, 82));
  for (const char16_t* s : {u"red", u"green", u"blue"}) c->ItemsEx()->AddItem(s);
  c->SetOnBeginEdit(TNotifyEvent(&log, &Log::Begin));
  c->SetOnEndEdit(TNotifyEvent(&log, &Log::End));
  c->SetOnSelect(TNotifyEvent(&log, &Log::Select));
  Pump();
  c->SetFocus();
  Pump();
  // Focusing the control starts one edit.
  EXPECT_EQ(log.Begins, 1);
  Type('G', "g");
  Type('R', "reen");
  // Typing "green" and Enter ends the edit and selects item 1, green, with one event each.
  Key(VK_RETURN);
  EXPECT_EQ(log.Ends, 1);
  EXPECT_EQ(log.Selects, 1);
  EXPECT_EQ(c->ItemIndex(), 1);
  other->SetFocus();
  Pump();
  EXPECT_EQ(log.Ends, 1) << "nothing was being edited";

  // The test passes if freeing the control with its list open, then pumping messages, raises
  // nothing.
  c->SetDroppedDown(true);
  EXPECT_TRUE(c->DroppedDown());
  delete c;
  Pump();
}

}  // namespace vcl::vcltest
