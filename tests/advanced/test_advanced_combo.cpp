// The advanced combo box and combo edit: drop-down size and placement, accepting and
// cancelling by keys and mouse, checked-list mode, prefix and filter typing, the wheel, and
// the outside-click hook with a combo's list open.
#include "advanced/kxAdvancedComboBox.h"
#include "advanced/kxPopupMouseHook.h"
#include "host/vcl/ComCtrls.h"
#include "host/vcl/Screen.h"
#include "tests/controls/EditsTest.h"

namespace {

using namespace edittest;

struct TComboEvents : TObject {
  std::vector<std::string> Log;
  void CloseUp(TObject*) { Log.push_back("closeup"); }
  void Click(TObject*) { Log.push_back("click"); }
  void Change(TObject*) { Log.push_back("change"); }
};

class AdvCombo : public EditsTest {
 protected:
  void SetUp() override {
    EditsTest::SetUp();
    RegisterAdvancedComboClasses();
  }
  TkxAdvancedComboBox* AddCombo(int x, int y, int items, int w = 120, int h = 30) {
    auto* c = new TkxAdvancedComboBox(Form);
    c->SetParent(Form);
    c->SetBounds(x, y, w, h);
    for (int i = 0; i < items; ++i) c->Add(String(1, Char(u'A' + i)));
    c->HandleNeeded();
    return c;
  }
  TkxAdvancedComboEdit* AddComboEdit(int x, int y) {
    auto* e = new TkxAdvancedComboEdit(Form);
    e->SetParent(Form);
    e->SetAutoSize(false);
    e->SetBounds(x, y, 120, 22);
    for (auto s : {u"apple", u"apricot", u"banana", u"blueberry", u"cherry"}) e->Items()->Add()->SetCaption(s);
    e->HandleNeeded();
    return e;
  }
  void Hook(TkxAdvancedComboBox* c, TComboEvents& ev) {
    c->OnCloseUp = TNotifyEvent(&ev, &TComboEvents::CloseUp);
    c->OnClick = TNotifyEvent(&ev, &TComboEvents::Click);
    c->OnChange = TNotifyEvent(&ev, &TComboEvents::Change);
  }
  static TRect ScreenRect(TWinControl* c) {
    TRect r;
    GetWindowRect(c->Handle(), &r);
    return r;
  }
};

TEST_F(AdvCombo, DropDownHeightIsRowsPlusFrameAndOpensAboveAtTheWorkAreaBottom) {
  auto* few = AddCombo(10, 10, 3);
  few->DropDown();
  ASSERT_TRUE(few->IsPopupVisible());
  EXPECT_EQ(few->ListBox()->Height(), 3 * 30 + 4);
  EXPECT_EQ(ScreenRect(few->ListBox()).Top, ScreenRect(few).Bottom);
  EXPECT_EQ(ScreenRect(few->ListBox()).Right, ScreenRect(few).Right);
  few->CloseUp(false);

  auto* many = AddCombo(10, 60, 20);
  many->SetListBoxWidth(200);
  many->DropDown();
  EXPECT_EQ(many->ListBox()->Height(), 7 * 30 + 4);
  EXPECT_EQ(many->ListBox()->Width(), 200);
  // Right edges meet: the wider list reaches 80 pixels to the left of the control.
  EXPECT_EQ(ScreenRect(many->ListBox()).Left, ScreenRect(many).Left - 80);
  many->CloseUp(false);

  // Near the bottom of the work area the list opens above the control.
  const TRect wa = vcl::Screen->WorkAreaRect();
  TRect fr = ScreenRect(Form);
  SetWindowPos(Form->Handle(), nullptr, fr.Left, wa.Bottom - fr.Height(), 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  Pump();
  many->SetTop(Form->ClientHeight() - many->Height());
  many->DropDown();
  EXPECT_EQ(ScreenRect(many->ListBox()).Bottom, ScreenRect(many).Top);
  many->CloseUp(false);

  // Nothing to show: no list; negative row counts are ignored.
  auto* empty = AddCombo(150, 10, 0);
  empty->DropDown();
  EXPECT_FALSE(empty->IsPopupVisible());
  empty->SetDropDownCount(-3);
  EXPECT_EQ(empty->DropDownCount(), 7);
}

TEST_F(AdvCombo, ArrowKeysCommitMouseTrackingIsUndoneByEscape) {
  auto* c = AddCombo(10, 10, 5);
  TComboEvents ev;
  Hook(c, ev);
  c->SetItemIndex(0);
  c->SetFocus();
  c->DropDown();
  Stroke(VK_DOWN);
  Stroke(VK_DOWN);
  EXPECT_EQ(c->ItemIndex(), 2);
  Stroke(VK_ESCAPE);
  EXPECT_FALSE(c->IsPopupVisible());
  EXPECT_EQ(c->ItemIndex(), 2);

  // The mouse over the open list tracks without committing: Escape restores.
  c->DropDown();
  ev.Log.clear();
  MoveTo(c->ListBox(), 20, 30 * 3 + 10);
  EXPECT_EQ(c->ListBox()->ItemIndex(), 3);
  Stroke(VK_ESCAPE);
  EXPECT_EQ(c->ItemIndex(), 2);
  EXPECT_TRUE(ev.Log.empty());

  // Enter accepts and reports, also when nothing changed.
  c->DropDown();
  Stroke(VK_RETURN);
  EXPECT_EQ(ev.Log, (std::vector<std::string>{"closeup", "click", "change"}));
  EXPECT_EQ(GetFocus(), c->Handle());
}

TEST_F(AdvCombo, ASecondPressOnTheControlClosesWithoutAccepting) {
  auto* c = AddCombo(10, 10, 5);
  TComboEvents ev;
  Hook(c, ev);
  c->SetItemIndex(1);
  ev.Log.clear();
  ClickAt(c, 110, 15);
  ASSERT_TRUE(c->IsPopupVisible());
  EXPECT_EQ(GetFocus(), c->Handle());
  MoveTo(c->ListBox(), 20, 30 * 4 + 10);
  EXPECT_EQ(c->ListBox()->ItemIndex(), 4);
  // Back on the arrow and pressed again: closed at once, the old choice kept.
  ClickAt(c, 110, 15);
  EXPECT_FALSE(c->IsPopupVisible());
  EXPECT_EQ(c->ItemIndex(), 1);
  EXPECT_TRUE(ev.Log.empty());

  // A press in the list and a release there accept the item under the mouse.
  ClickAt(c, 110, 15);
  ClickAt(c->ListBox(), 20, 30 * 3 + 10);
  EXPECT_FALSE(c->IsPopupVisible());
  EXPECT_EQ(c->ItemIndex(), 3);
  EXPECT_EQ(ev.Log, (std::vector<std::string>{"closeup", "click", "change"}));
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(AdvCombo, CheckedListClicksToggleAndKeepTheListOpen) {
  auto* c = AddCombo(10, 10, 3, 200);
  c->SetCheckedListMode(true);
  EXPECT_TRUE(c->ListBox()->ShowCheckBoxes());
  ClickAt(c, 190, 15);
  ASSERT_TRUE(c->IsPopupVisible());
  ClickAt(c->ListBox(), 60, 10);
  ClickAt(c->ListBox(), 60, 70);
  EXPECT_TRUE(c->IsPopupVisible());
  EXPECT_TRUE(c->Items()->Items(0)->Checked());
  EXPECT_FALSE(c->Items()->Items(1)->Checked());
  EXPECT_TRUE(c->Items()->Items(2)->Checked());
  EXPECT_EQ(c->CheckedText(), u"A; C");
  ClickAt(c->ListBox(), 60, 70);
  EXPECT_EQ(c->CheckedText(), u"A");
  // Space toggles the tracked item.
  EXPECT_EQ(GetFocus(), c->Handle());
  EXPECT_EQ(c->ListBox()->ItemIndex(), 2);
  Stroke(VK_SPACE);
  EXPECT_EQ(c->CheckedText(), u"A; C");
  Stroke(VK_ESCAPE);
  EXPECT_FALSE(c->IsPopupVisible());
}

TEST_F(AdvCombo, TheWheelMovesTheListWhileOpenAndTheSelectionWhileClosed) {
  auto* c = AddCombo(10, 10, 5);
  TComboEvents ev;
  Hook(c, ev);
  c->SetItemIndex(0);
  ev.Log.clear();
  c->SetFocus();
  SendMessageW(c->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(short(-120))), 0);
  EXPECT_EQ(c->ItemIndex(), 1);
  EXPECT_EQ(ev.Log, (std::vector<std::string>{"click", "change"}));
  c->DropDown();
  ev.Log.clear();
  SendMessageW(c->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(short(-120))), 0);
  SendMessageW(c->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(short(-120))), 0);
  EXPECT_EQ(c->ListBox()->ItemIndex(), 3);
  EXPECT_TRUE(ev.Log.empty());
  Stroke(VK_ESCAPE);
  EXPECT_EQ(c->ItemIndex(), 1);

  auto* e = AddComboEdit(10, 60);
  e->SetFocus();
  SendMessageW(e->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(short(-120))), 0);
  EXPECT_EQ(e->ItemIndex(), 0);
  EXPECT_EQ(e->Text(), u"apple");
}

TEST_F(AdvCombo, ComboEditSelectsByPrefixOrFilters) {
  auto* e = AddComboEdit(10, 10);
  e->SetFocus();
  e->SetText(u"banana");
  EXPECT_EQ(e->ItemIndex(), 2);
  e->DropDown();
  ASSERT_TRUE(e->IsPopupVisible());
  EXPECT_EQ(e->ListBox()->ItemIndex(), 2);
  e->SetText(u"bl");
  EXPECT_EQ(e->ListBox()->ItemIndex(), 3);
  Stroke(VK_RETURN);
  EXPECT_EQ(e->Text(), u"blueberry");
  EXPECT_EQ(e->ItemIndex(), 3);

  e->SetUseFilter(true);
  e->SetText(u"ap");
  e->DropDown();
  EXPECT_EQ(e->ListBox()->Filter(), u"ap");
  // Two rows pass the filter ("apple", "apricot"): the list is two rows high.
  EXPECT_EQ(e->ListBox()->Height(), 2 * e->ListBox()->ItemHeight() + 4);
  e->SetText(u"apr");
  EXPECT_EQ(e->ListBox()->Filter(), u"apr");
  // Only the filtered item is selectable.
  Stroke(VK_DOWN);
  EXPECT_EQ(e->ListBox()->ItemIndex(), 1);
  Stroke(VK_ESCAPE);
  EXPECT_FALSE(e->IsPopupVisible());
  EXPECT_EQ(e->ListBox()->Filter(), u"");
}

TEST_F(AdvCombo, TheHookKeepsTheListOpenForItsOwnWindowsOnly) {
  auto* c = AddCombo(10, 10, 20);
  auto* other = AddCombo(10, 150, 3);
  c->SetFocus();
  c->DropDown();
  ASSERT_TRUE(c->IsPopupVisible());
  EXPECT_EQ(PopupMouseHookControl(), c);
  ASSERT_TRUE(c->ListBox()->HasVertBar());
  // The list's scroll bar.
  TScrollBar* bar = c->ListBox()->VertScrollBar();
  SendMessageW(c->Handle(), WM_POPUPMOUSEDOWN, WPARAM(bar->Handle()), 0);
  EXPECT_TRUE(c->IsPopupVisible());
  SendMessageW(c->Handle(), WM_POPUPMOUSEDOWN, WPARAM(c->ListBox()->Handle()), 0);
  SendMessageW(c->Handle(), WM_POPUPMOUSEDOWN, WPARAM(c->Handle()), 0);
  EXPECT_TRUE(c->IsPopupVisible());
  // A press on the form closes it.
  ClickAt(Form, 350, 230);
  EXPECT_FALSE(c->IsPopupVisible());
  EXPECT_EQ(PopupMouseHookControl(), nullptr);

  // A second drop-down takes over; the first one's late close-up leaves it registered.
  c->DropDown();
  other->DropDown();
  EXPECT_EQ(PopupMouseHookControl(), other);
  c->CloseUp(false);
  EXPECT_EQ(PopupMouseHookControl(), other);
  other->CloseUp(false);

  // Freed while open: unregistered, and later presses reach nobody.
  c->DropDown();
  delete c;
  EXPECT_EQ(PopupMouseHookControl(), nullptr);
  ClickAt(Form, 350, 230);
  auto* e = AddComboEdit(150, 10);
  e->DropDown();
  EXPECT_EQ(PopupMouseHookControl(), e);
  delete e;
  EXPECT_EQ(PopupMouseHookControl(), nullptr);
  ClickAt(Form, 350, 230);
}

TEST_F(AdvCombo, ButtonAndItemAreasNeverOverlapAndMirror) {
  auto* c = AddCombo(10, 10, 3, 120, 30);
  c->SetItemIndex(0);
  c->Repaint();
  EXPECT_LE(c->ItemRect().Right, c->ButtonRect().Left);
  EXPECT_EQ(c->ButtonRect().Right, 119);
  c->SetBiDiMode(bdRightToLeft);
  c->Repaint();
  EXPECT_EQ(c->ButtonRect().Left, 1);
  EXPECT_GE(c->ItemRect().Left, c->ButtonRect().Right);
  c->SetWidth(10);
  c->Repaint();
  EXPECT_GE(c->ItemRect().Width(), 0);
}

}  // namespace

namespace {

// A press in the list dragged below it scrolls the list down: every 50 ms in the combo box,
// every 25 ms in the combo edit; moving back into the list stops it, and a release outside
// the list closes without accepting.
TEST_F(AdvCombo, DraggingBelowTheListAutoScrollsAtEachControlsPace) {
  auto* c = AddCombo(10, 10, 20);
  c->SetItemIndex(0);
  c->SetFocus();
  c->DropDown();
  TkxAdvancedPopupListBox* list = c->ListBox();
  MoveTo(list, 20, 10);
  Mouse(true);
  EXPECT_EQ(GetCapture(), c->Handle());
  const int start = list->ItemIndex();
  MoveTo(list, 20, list->Height() + 5);
  Advance(200);
  const int boxSteps = list->ItemIndex() - start;
  EXPECT_GE(boxSteps, 3);
  EXPECT_LE(boxSteps, 5);
  MoveTo(list, 20, 40);
  const int stopped = list->ItemIndex();
  Advance(200);
  EXPECT_EQ(list->ItemIndex(), stopped);
  MoveTo(Form, 350, 230);
  Mouse(false);
  EXPECT_FALSE(c->IsPopupVisible());
  EXPECT_EQ(c->ItemIndex(), 0);

  auto* e = AddComboEdit(150, 10);
  for (int i = 0; i < 15; ++i) e->Items()->Add()->SetCaption(u"more");
  e->SetFocus();
  e->DropDown();
  MoveTo(e->ListBox(), 20, 5);
  Mouse(true);
  const int editStart = e->ListBox()->ItemIndex();
  MoveTo(e->ListBox(), 20, e->ListBox()->Height() + 5);
  Advance(200);
  // Ticks land on the clock's 10 ms steps: every 30 ms here, against every 50 ms in the box.
  EXPECT_GE(e->ListBox()->ItemIndex() - editStart, boxSteps + 2);
  MoveTo(Form, 350, 230);
  Mouse(false);
  EXPECT_FALSE(e->IsPopupVisible());
}

}  // namespace
