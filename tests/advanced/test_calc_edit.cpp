// The calculator edit: the calculator's engine (operators left to right, percent, errors and
// overflow, the digit limit, memory, paste, typed keys reaching their buttons), the edit's
// text check and typing filter, and the drop-down (placement, OK versus X, focus, closing).
#include <cmath>

#include "advanced/kxCalcEdit.h"
#include "advanced/kxPopupMouseHook.h"
#include "controls/kxLabels.h"
#include "host/access/Accessible.h"
#include "host/classes/TypInfo.h"
#include "host/rtl/FormatSettings.h"
#include "host/vcl/Edits.h"
#include "host/vcl/Screen.h"
#include "tests/controls/EditsTest.h"

namespace {

using namespace edittest;

class CalcEdits : public EditsTest {
 protected:
  void SetUp() override {
    EditsTest::SetUp();
    RegisterKxCalcEditClasses();
  }
  TkxCalcEdit* AddCalcEdit(int x, int y, int w = 120, int h = 22) {
    auto* e = new TkxCalcEdit(Form);
    e->SetParent(Form);
    e->SetAutoSize(false);
    e->SetBounds(x, y, w, h);
    e->HandleNeeded();
    return e;
  }
  // A stand-alone calculator panel, beeping as a stand-alone panel does.
  std::unique_ptr<TCalculatorPanel> NewPanel() {
    auto p = std::make_unique<TCalculatorPanel>(nullptr);
    return p;
  }
  static void Keys(TCalculatorPanel* p, std::u16string_view keys) {
    for (Char c : keys) p->CalcKey(c);
  }
  static void Type(TWinControl* e, Char c) { SendMessageW(e->Handle(), WM_CHAR, c, 0); }
  static void Clear(TCustomEdit* e) {
    e->SelectAll();
    Type(e, 8);
  }
  static TRect WindowRect(TWinControl* c) {
    TRect r;
    GetWindowRect(c->Handle(), &r);
    return r;
  }
  static void ClickKey(TkxCalcEdit* e, TkxCalcBtnKind kind) {
    TCalcButton* k = e->Calculator()->FCalcPanel->Key(kind);
    ASSERT_NE(k, nullptr);
    ClickAt(k, k->Width() / 2, k->Height() / 2);
  }
};

TEST_F(CalcEdits, OperatorsApplyLeftToRightAndPercentFollowsThePendingOperator) {
  auto p = NewPanel();
  Keys(p.get(), u"12+3*2=");
  EXPECT_EQ(p->Text(), u"30");
  Keys(p.get(), u"C200+10%");
  EXPECT_EQ(p->Text(), u"220");
  Keys(p.get(), u"C200*10%");
  EXPECT_EQ(p->Text(), u"20");
  Keys(p.get(), u"C7/2=");
  EXPECT_EQ(p->Text(), u"3.5");
  // Two operators in a row: only the last one counts.
  Keys(p.get(), u"C9+-4=");
  EXPECT_EQ(p->Text(), u"5");
  // Backspace, sign and square root.
  Keys(p.get(), u"C123\b\b");
  EXPECT_EQ(p->Text(), u"1");
  Keys(p.get(), u"\b");
  EXPECT_EQ(p->Text(), u"0");
  Keys(p.get(), u"C16Q");
  EXPECT_EQ(p->Text(), u"4");
  Keys(p.get(), u"_");
  EXPECT_EQ(p->Text(), u"-4");
}

TEST_F(CalcEdits, ErrorsAndOverflowShowErrorUntilCleared) {
  auto p = NewPanel();
  const UINT beeps = MessageBeepCount();
  Keys(p.get(), u"0R");
  EXPECT_EQ(p->Text(), u"Error");
  EXPECT_EQ(p->Status(), csError);
  EXPECT_EQ(MessageBeepCount(), beeps + 1);
  Keys(p.get(), u"5+");
  EXPECT_EQ(p->Text(), u"Error");
  EXPECT_EQ(p->DisplayValue(), 0);
  Keys(p.get(), u"C");
  EXPECT_EQ(p->Text(), u"0");
  EXPECT_EQ(p->Status(), csFirst);

  // 1e200 x 1e200 does not fit a double: an error, not "INF".
  p->SetDisplayValue(1e200);
  p->SetStatus(csValid);
  Keys(p.get(), u"*");
  p->SetDisplayValue(1e200);
  p->SetStatus(csValid);
  Keys(p.get(), u"=");
  EXPECT_EQ(p->Text(), u"Error");
  EXPECT_NO_THROW(p->DisplayValue());
  EXPECT_EQ(p->DisplayValue(), 0);

  // Division by zero and the square root of a negative number; no beep when silenced.
  p->SetBeepOnError(false);
  const UINT quiet = MessageBeepCount();
  Keys(p.get(), u"C5/0=");
  EXPECT_EQ(p->Text(), u"Error");
  Keys(p.get(), u"C4_Q");
  EXPECT_EQ(p->Text(), u"Error");
  EXPECT_EQ(MessageBeepCount(), quiet);
  // "OK" in the error state does nothing but refuse.
  int oks = 0;
  TClicks ok;
  ok.OnEach = [&](TObject*) { ++oks; };
  p->SetOnOk(ok.Event());
  p->DoButtonClick(cbOk);
  EXPECT_EQ(oks, 0);
  Keys(p.get(), u"C3");
  p->DoButtonClick(cbOk);
  EXPECT_EQ(oks, 1);
}

TEST_F(CalcEdits, TheSixteenthDigitIsRefusedAndTheSignDoesNotCount) {
  auto p = NewPanel();
  const UINT beeps = MessageBeepCount();
  Keys(p.get(), u"123456789012345");
  EXPECT_EQ(p->Text(), u"123456789012345");
  Keys(p.get(), u"6");
  EXPECT_EQ(p->Text(), u"123456789012345");
  EXPECT_EQ(MessageBeepCount(), beeps + 1);
  Keys(p.get(), u"C12345678901234_5");
  EXPECT_EQ(p->Text(), u"-123456789012345");
  // Neither does the separator: 15 digits fit around it.
  Keys(p.get(), u"C1234567.89012345");
  EXPECT_EQ(p->Text(), u"1234567.89012345");
}

TEST_F(CalcEdits, MemoryRecallIsExtendedByDigitsAndTheLabelFollowsTheMemory) {
  auto p = NewPanel();
  Keys(p.get(), u"12");
  p->DoButtonClick(cbMS);
  EXPECT_EQ(p->Memory(), 12);
  EXPECT_TRUE(p->MemoryLabel()->Visible());
  Keys(p.get(), u"C");
  p->DoButtonClick(cbMR);
  Keys(p.get(), u"3");
  EXPECT_EQ(p->Text(), u"123");
  p->DoButtonClick(cbMP);
  EXPECT_EQ(p->Memory(), 135);
  p->DoButtonClick(cbMC);
  EXPECT_EQ(p->Memory(), 0);
  EXPECT_FALSE(p->MemoryLabel()->Visible());
}

TEST_F(CalcEdits, PasteTakesAmountsAndTurnsGarbageIntoZero) {
  auto p = NewPanel();
  Clipboard().SetAsText(u"$1,234.5");
  Keys(p.get(), u"\x16");
  EXPECT_EQ(p->Text(), u"1234.5");
  // The pasted number takes part in the next operation.
  Keys(p.get(), u"+1=");
  EXPECT_EQ(p->Text(), u"1235.5");
  Clipboard().SetAsText(u"twelve");
  Keys(p.get(), u"\x16");
  EXPECT_EQ(p->Text(), u"0");
  // Without a currency string the rest is still read (no endless removal of "").
  TFormatSettings saved = FormatSettings();
  FormatSettings().CurrencyString = u"";
  Clipboard().SetAsText(u" 42 ");
  Keys(p.get(), u"\x16");
  FormatSettings() = saved;
  EXPECT_EQ(p->Text(), u"42");
  // Copy puts the display on the clipboard.
  Keys(p.get(), u"\x03");
  EXPECT_EQ(Clipboard().AsText(), u"42");
}

TEST_F(CalcEdits, TypedKeysClickTheirButtonsNotTheMemoryLabel) {
  auto p = NewPanel();
  EXPECT_EQ(p->MemoryLabel()->Tag(), 0);
  EXPECT_EQ(p->Key(cbNum7)->Tag(), 7);
  EXPECT_EQ(p->Key(cbBck)->Tag(), 20);
  EXPECT_EQ(p->Key(cbClr)->Tag(), -1);
  TClicks clicks;
  for (TkxCalcBtnKind k : {cbNum0, cbNum5, cbEql}) p->Key(k)->SetOnClick(clicks.Event());
  // Typed keys click the buttons (whose handler is replaced here to count them).
  auto press = [&](Char c) { p->CalcKeyPress(nullptr, c); };
  press(u'5');
  press(u'0');
  press(u'\r');
  EXPECT_EQ(clicks[p->Key(cbNum5)], 1);
  EXPECT_EQ(clicks[p->Key(cbNum0)], 1);
  EXPECT_EQ(clicks[p->Key(cbEql)], 1);

  auto q = NewPanel();
  auto pressQ = [&](Char c) { q->CalcKeyPress(nullptr, c); };
  for (Char c : std::u16string_view(u"9q")) pressQ(c);
  EXPECT_EQ(q->Text(), u"3");
  for (Char c : std::u16string_view(u"\x1b" u"50,5")) pressQ(c);
  EXPECT_EQ(q->Text(), u"50.5");
}

TEST_F(CalcEdits, TypingClampsOnlyWhenTheNumberCannotRecover) {
  auto* e = AddCalcEdit(10, 10);
  e->SetMinValue(10);
  e->SetMaxValue(100);
  e->SetFocus();
  Clear(e);
  Type(e, u'5');
  EXPECT_EQ(e->Text(), u"5");
  EXPECT_EQ(e->Value(), 10);
  Type(e, u'0');
  EXPECT_EQ(e->Text(), u"50");
  EXPECT_EQ(e->Value(), 50);
  Clear(e);
  for (Char c : std::u16string_view(u"150")) Type(e, c);
  EXPECT_EQ(e->Text(), u"100.00");
  EXPECT_EQ(e->Value(), 100);
  // A number left below the minimum shows its value once the focus goes.
  Clear(e);
  Type(e, u'5');
  Form->SetFocusedControl(nullptr);
  ::SetFocus(Form->Handle());
  Pump();
  EXPECT_EQ(e->Text(), u"10.00");
  e->SetValue(NAN);  // not a number: the value in force stays
  EXPECT_EQ(e->Text(), u"10.00");
  e->SetDecimal(16);
  EXPECT_EQ(e->Decimal(), 15);
}

TEST_F(CalcEdits, TheFilterLimitsDecimalsOnTheTextWithTheSelectionReplaced) {
  auto* e = AddCalcEdit(10, 10);
  e->SetFocus();
  e->SetText(u"1.25");
  e->SetSelStart(4);
  const UINT beeps = MessageBeepCount();
  Type(e, u'3');
  EXPECT_EQ(e->Text(), u"1.25");
  EXPECT_EQ(MessageBeepCount(), beeps + 1);
  // Control keys after the last decimal pass.
  Type(e, 3);
  Type(e, 8);
  EXPECT_EQ(e->Text(), u"1.2");
  EXPECT_EQ(MessageBeepCount(), beeps + 1);
  // A selection of decimals is replaced.
  e->SetText(u"1.25");
  e->SetSelStart(2);
  e->SetSelLength(2);
  Type(e, u'7');
  EXPECT_EQ(e->Text(), u"1.7");
  // A second separator and a "-" that is not first are refused; a selected one may be replaced.
  Type(e, u'.');
  e->SetSelStart(1);
  e->SetSelLength(0);
  Type(e, u'-');
  EXPECT_EQ(e->Text(), u"1.7");
  e->SetSelStart(1);
  e->SetSelLength(1);
  Type(e, u'.');
  EXPECT_EQ(e->Text(), u"1.7");
  EXPECT_EQ(MessageBeepCount(), beeps + 3);
  // A read-only edit refuses typing and backspace.
  e->SetReadOnly(true);
  e->SetSelStart(3);
  Type(e, 8);
  EXPECT_EQ(e->Text(), u"1.7");
}

TEST_F(CalcEdits, OkWritesTheValueAndXLeavesIt) {
  auto* e = AddCalcEdit(10, 10);
  e->SetFocus();
  e->SetValue(4);
  e->ButtonClick();
  ASSERT_TRUE(e->IsPopupVisible());
  // The calculator starts from the edit's value; its keys never take the focus.
  EXPECT_EQ(e->Calculator()->FCalcPanel->Text(), u"4");
  ClickKey(e, cbMul);
  ClickKey(e, cbNum3);
  EXPECT_EQ(GetFocus(), e->Handle());
  EXPECT_EQ(GetActiveWindow(), Form->Handle());
  EXPECT_TRUE(e->IsPopupVisible());
  ClickKey(e, cbCancel);
  EXPECT_FALSE(e->IsPopupVisible());
  EXPECT_EQ(e->Value(), 4);

  e->ButtonClick();
  ClickKey(e, cbMul);
  ClickKey(e, cbNum3);
  ClickKey(e, cbOk);
  EXPECT_FALSE(e->IsPopupVisible());
  EXPECT_EQ(e->Value(), 12);
  EXPECT_EQ(e->Text(), u"12.00");
  EXPECT_EQ(PopupMouseHookControl(), nullptr);

  // The drop-down calculator does not beep, and a read-only edit keeps its value.
  e->SetReadOnly(true);
  e->ButtonClick();
  const UINT beeps = MessageBeepCount();
  ClickKey(e, cbRev);
  ClickKey(e, cbClr);
  EXPECT_EQ(MessageBeepCount(), beeps);
  ClickKey(e, cbNum5);
  ClickKey(e, cbOk);
  EXPECT_EQ(e->Value(), 12);
}

TEST_F(CalcEdits, EscapeTypingAndTheButtonCloseTheCalculator) {
  auto* e = AddCalcEdit(10, 10);
  e->SetFocus();
  e->ButtonClick();
  ASSERT_TRUE(e->IsPopupVisible());
  Stroke(VK_ESCAPE);
  EXPECT_FALSE(e->IsPopupVisible());
  e->ButtonClick();
  e->SelectAll();
  Type(e, u'7');
  EXPECT_FALSE(e->IsPopupVisible());
  EXPECT_EQ(e->Text(), u"7");
  e->ButtonClick();
  e->ButtonClick();
  EXPECT_FALSE(e->IsPopupVisible());
}

// A screen reader reads the edit's text and its pop-up: "open" opens the calculator and
// closes it again, the state following.
TEST_F(CalcEdits, ReadsItsTextAndOpensAndClosesTheCalculatorThroughItsAction) {
  auto* e = AddCalcEdit(10, 10);
  e->SetText(u"12");
  TAccessible acc = TAccessible::FromWindow(e->Handle());
  TAccessibleInfo info;
  ASSERT_TRUE(acc.Describe(info));
  EXPECT_EQ(info.Text.Text, u"12");
  EXPECT_EQ(info.States & (STATE_SYSTEM_HASPOPUP | STATE_SYSTEM_COLLAPSED),
            STATE_SYSTEM_HASPOPUP | STATE_SYSTEM_COLLAPSED);
  ASSERT_EQ(info.Actions.size(), 1u);
  EXPECT_EQ(info.Actions[0].Name, u"open");
  ASSERT_TRUE(acc.DoAction(0));
  ASSERT_TRUE(e->IsPopupVisible());
  ASSERT_TRUE(acc.Describe(info));
  EXPECT_TRUE(info.States & STATE_SYSTEM_EXPANDED);
  ASSERT_TRUE(acc.DoAction(0));
  EXPECT_FALSE(e->IsPopupVisible());
  EXPECT_EQ(e->Text(), u"12");
}

TEST_F(CalcEdits, TheCalculatorStaysOnTheWorkAreaNearItsEdges) {
  const TRect wa = vcl::Screen->WorkAreaRect();
  auto* e = AddCalcEdit(10, 10);
  e->ButtonClick();
  TRect er = WindowRect(e), cr = WindowRect(e->Calculator());
  EXPECT_EQ(cr.Top, er.Bottom);
  EXPECT_EQ(cr.Left, er.Left);
  EXPECT_EQ(cr.Width(), 220);
  EXPECT_EQ(cr.Height(), 150 + 25 + 2);
  e->CloseUp();

  // Near the right and bottom edges: above the edit, shifted left to stay on the work area.
  Form->SetBounds(wa.Right - 150, wa.Bottom - 80, 150, 80);
  Pump();
  e->SetBounds(0, 0, 120, 22);
  e->ButtonClick();
  er = WindowRect(e);
  cr = WindowRect(e->Calculator());
  EXPECT_EQ(cr.Bottom, er.Top);
  EXPECT_EQ(cr.Right, wa.Right);
  e->CloseUp();

  // Past the left edge: moved right onto it.
  Form->SetBounds(wa.Left - 100, wa.Top + 20, 300, 80);
  Pump();
  e->ButtonClick();
  cr = WindowRect(e->Calculator());
  EXPECT_EQ(cr.Left, wa.Left);
  e->CloseUp();
}

}  // namespace
