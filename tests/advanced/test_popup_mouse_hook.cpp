// The outside-click hook with a calculator edit as its drop-down: presses in the control, its
// pop-up and a native child of the pop-up keep it open; presses elsewhere and deactivating the
// application close it; a second registration takes over; a freed control is forgotten.
#include "advanced/kxCalcEdit.h"
#include "advanced/kxPopupMouseHook.h"
#include "tests/controls/EditsTest.h"

namespace {

using namespace edittest;

class PopupHook : public EditsTest {
 protected:
  void SetUp() override {
    EditsTest::SetUp();
    RegisterKxCalcEditClasses();
  }
  TkxCalcEdit* AddCalcEdit(int x, int y) {
    auto* e = new TkxCalcEdit(Form);
    e->SetParent(Form);
    e->SetAutoSize(false);
    e->SetBounds(x, y, 120, 22);
    e->HandleNeeded();
    return e;
  }
  static void PressAt(TPoint screen) {
    wintest::Headless().InjectMouseMove(screen.X, screen.Y);
    Pump();
    Mouse(true);
    Mouse(false);
  }
};

TEST_F(PopupHook, TheControlItsPopupAndThePopupsChildKeepItOpenElsewhereCloses) {
  auto* e = AddCalcEdit(10, 10);
  e->SetFocus();
  e->ButtonClick();
  ASSERT_TRUE(e->IsPopupVisible());
  EXPECT_EQ(PopupMouseHookControl(), e);

  // The edit's text and the pop-up's display strip.
  ClickAt(e, 20, 8);
  EXPECT_TRUE(e->IsPopupVisible());
  TkxPanel* display = e->Calculator()->FDisplayLabel;
  ClickAt(display, 10, 10);
  EXPECT_TRUE(e->IsPopupVisible());
  EXPECT_EQ(WindowFromPoint(display->ClientToScreen(TPoint{10, 10})), display->Handle());

  // A native window inside the pop-up (as a list's scroll bar is): found by WindowFromPoint and
  // counted as the pop-up's.
  TCalculatorPanel* panel = e->Calculator()->FCalcPanel;
  HWND bar = wintest::MakeWindow(WS_CHILD | WS_VISIBLE, Rect(0, 130, 20, 150), panel->Handle());
  const TPoint inBar = panel->ClientToScreen(TPoint{5, 140});
  EXPECT_EQ(WindowFromPoint(inBar), bar);
  PressAt(inBar);
  EXPECT_TRUE(e->IsPopupVisible());
  EXPECT_EQ(GetFocus(), e->Handle());

  // The form's caption (where a move starts) is elsewhere.
  TRect fr;
  GetWindowRect(Form->Handle(), &fr);
  PressAt(TPoint{fr.Left + 60, fr.Top + 8});
  EXPECT_FALSE(e->IsPopupVisible());
  EXPECT_EQ(PopupMouseHookControl(), nullptr);

  // A right press on the form's client area closes too.
  e->ButtonClick();
  MoveTo(Form, 300, 200);
  wintest::Headless().InjectMouseButton(platform::MouseButton::Right, true);
  wintest::Headless().InjectMouseButton(platform::MouseButton::Right, false);
  Pump();
  EXPECT_FALSE(e->IsPopupVisible());
}

TEST_F(PopupHook, APressInThePopupDraggedOntoTheFormStaysWithItsKey) {
  auto* e = AddCalcEdit(10, 10);
  e->SetFocus();
  e->ButtonClick();
  TCalcButton* seven = e->Calculator()->FCalcPanel->Key(cbNum7);
  MoveTo(seven, 10, 10);
  Mouse(true);
  EXPECT_EQ(GetCapture(), seven->Handle());
  // Released over the form, another top-level window: the key keeps the mouse, no click, and
  // the calculator stays open.
  MoveTo(Form, 300, 200);
  Mouse(false);
  EXPECT_EQ(e->Calculator()->FCalcPanel->Text(), u"0");
  EXPECT_TRUE(e->IsPopupVisible());
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(PopupHook, DeactivatingTheApplicationClosesTheDropDown) {
  auto* e = AddCalcEdit(10, 10);
  e->SetFocus();
  e->ButtonClick();
  ASSERT_TRUE(e->IsPopupVisible());
  wintest::Headless().InjectFocus(false);
  Pump();
  EXPECT_FALSE(e->IsPopupVisible());
  EXPECT_EQ(PopupMouseHookControl(), nullptr);
  wintest::Headless().InjectFocus(true);
  Pump();
}

TEST_F(PopupHook, MovingTheWindowClosesTheDropDownButResizingInPlaceDoesNot) {
  auto* e = AddCalcEdit(10, 10);
  e->SetFocus();
  e->ButtonClick();
  ASSERT_TRUE(e->IsPopupVisible());
  TRect fr;
  GetWindowRect(Form->Handle(), &fr);
  SetWindowPos(Form->Handle(), nullptr, fr.Left, fr.Top, fr.Width() + 20, fr.Height(),
               SWP_NOZORDER | SWP_NOACTIVATE);
  Pump();
  EXPECT_TRUE(e->IsPopupVisible());
  SetWindowPos(Form->Handle(), nullptr, fr.Left + 30, fr.Top, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  Pump();
  EXPECT_FALSE(e->IsPopupVisible());
  EXPECT_EQ(PopupMouseHookControl(), nullptr);
}

TEST_F(PopupHook, ASecondDropDownTakesOverAndALateCloseUpLeavesIt) {
  auto* a = AddCalcEdit(10, 10);
  auto* b = AddCalcEdit(10, 120);
  a->DropDown();
  b->DropDown();
  EXPECT_EQ(PopupMouseHookControl(), b);
  a->CloseUp();
  EXPECT_EQ(PopupMouseHookControl(), b);
  EXPECT_TRUE(b->IsPopupVisible());
  RemovePopupMouseHook(a);
  EXPECT_EQ(PopupMouseHookControl(), b);
  ClickAt(Form, 350, 230);
  EXPECT_FALSE(b->IsPopupVisible());
}

TEST_F(PopupHook, AControlFreedWhileOpenIsForgotten) {
  auto* e = AddCalcEdit(10, 10);
  e->DropDown();
  ASSERT_EQ(PopupMouseHookControl(), e);
  delete e;
  EXPECT_EQ(PopupMouseHookControl(), nullptr);
  ClickAt(Form, 350, 230);

  // Also a control that never unregisters itself: the registration follows its freeing.
  auto* plain = new TWinControl(Form);
  plain->SetParent(Form);
  InstallPopupMouseHook(plain);
  delete plain;
  EXPECT_EQ(PopupMouseHookControl(), nullptr);
  ClickAt(Form, 350, 230);
}

}  // namespace
