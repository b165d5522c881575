// The spin edit: clamping and rewriting of typed numbers, the typing filter, steps by
// buttons, keys and wheel, focus-loss rounding, the currency display and both button layouts.
#include <cmath>

#include "EditsTest.h"
#include "controls/kxHint.h"
#include "controls/kxSpinEdit.h"
#include "host/classes/Filer.h"
#include "host/rtl/FormatSettings.h"

namespace {

using namespace edittest;

class SpinEdits : public EditsTest {
 protected:
  TkxSpinEdit* AddSpin(int x, int y, int w = 120, int h = 24) {
    auto* e = new TkxSpinEdit(Form);
    e->SetParent(Form);
    e->SetAutoSize(false);
    e->SetBounds(x, y, w, h);
    e->HandleNeeded();
    return e;
  }
  // Types one character as the keyboard would deliver it.
  static void Type(TWinControl* e, Char c) { SendMessageW(e->Handle(), WM_CHAR, c, 0); }
  static void TypeText(TWinControl* e, StringView s) {
    for (Char c : s) Type(e, c);
  }
  static void Clear(TkxSpinEdit* e) {
    e->SelectAll();
    Type(e, 8);
  }
};

// Typed text outside the limits stays while more digits could still bring it into range. Value
// already reads the clamped number, 10 here. Once no continuation can reach the range, the text is
// rewritten to the nearest limit.
TEST_F(SpinEdits, OutOfRangeTextIsRewrittenOnlyWhenTypingOnCannotBringItIn) {
  auto* e = AddSpin(10, 10);
  e->SetMinValue(10);
  e->SetMaxValue(100);
  e->SetFocus();
  Clear(e);
  Type(e, u'5');
  EXPECT_EQ(e->Text(), u"5") << "5 may still become 50";
  EXPECT_EQ(e->Value(), 10);
  TypeText(e, u"00");
  EXPECT_EQ(e->Text(), u"100");
  EXPECT_EQ(e->Value(), 100);

  auto* neg = AddSpin(10, 40);
  neg->SetMinValue(-100);
  neg->SetMaxValue(-10);
  neg->SetFocus();
  Clear(neg);
  Type(neg, u'5');
  // A positive first digit can never grow into -100..-10, so the text is replaced at once by the
  // nearer limit, -10.
  EXPECT_EQ(neg->Text(), u"-10") << "no digit typed after 5 reaches a negative range";
  EXPECT_EQ(neg->Value(), -10);

  // Beyond the integer range, by code or pasting.
  e->SetMinValue(0);
  // With both limits 0 the range is open, so only the integer saturation below applies. Note that
  // the negative side stops at -2147483647, not -2147483648.
  e->SetMaxValue(0);
  e->SetText(u"99999999999");
  EXPECT_EQ(e->Value(), 2147483647.0);
  EXPECT_EQ(e->Text(), u"2147483647");
  e->SetText(u"-99999999999");
  EXPECT_EQ(e->Value(), -2147483647.0);
  EXPECT_EQ(e->Text(), u"-2147483647");
}

// Equal nonzero limits pin a positive value: -7 becomes 5. With both at -3 the value -7 still
// passes, as the last check shows.
TEST_F(SpinEdits, EqualLimitsPinAPositiveValueAndLeaveZeroUnlimited) {
  auto* e = AddSpin(10, 10);
  e->SetValue(123456);
  EXPECT_EQ(e->Value(), 123456);
  EXPECT_EQ(e->Text(), u"123456");
  e->SetMinValue(5);
  e->SetMaxValue(5);
  e->SetValue(-7);
  EXPECT_EQ(e->Value(), 5);
  EXPECT_EQ(e->Text(), u"5");
  e->SetMinValue(-3);
  e->SetMaxValue(-3);
  e->SetValue(-7);
  EXPECT_EQ(e->Value(), -7);
}

// In float mode the default of two decimals decides what may be typed. Each refused character
// beeps once. Counting the refusals 7, '.', '-' and 'x' gives the four beeps expected at the end.
TEST_F(SpinEdits, TypingFilterBeepsOnRefusedCharacters) {
  auto* e = AddSpin(10, 10);
  e->SetValueType(kxvtFloat);
  e->SetFocus();
  e->SetText(u"1.25");
  e->SetSelStart(4);
  const UINT beeps = MessageBeepCount();
  Type(e, u'7');
  EXPECT_EQ(e->Text(), u"1.25") << "a third decimal is refused";
  EXPECT_EQ(MessageBeepCount(), beeps + 1);
  Type(e, u'.');
  EXPECT_EQ(e->Text(), u"1.25") << "a second separator is refused";
  e->SetSelStart(0);
  Type(e, u'3');
  EXPECT_EQ(e->Text(), u"31.25") << "digits before the separator pass";
  EXPECT_EQ(e->Value(), 31.25);
  e->SetSelStart(2);
  Type(e, u'-');
  EXPECT_EQ(e->Text(), u"31.25");
  Type(e, u'x');
  EXPECT_EQ(e->Text(), u"31.25");
  EXPECT_EQ(MessageBeepCount(), beeps + 4);
  // A minus over a selection from the start replaces it.
  e->SetSelStart(0);
  e->SetSelLength(2);
  Type(e, u'-');
  EXPECT_EQ(e->Text(), u"-.25");
  EXPECT_EQ(MessageBeepCount(), beeps + 4);
}

// A half-typed "-." cannot be read as a number, so the last good value, 4, stays in force instead
// of raising. The next digit makes the text readable, and it gives -0.5.
TEST_F(SpinEdits, UnreadableNumberInTheMakingKeepsTheValue) {
  auto* e = AddSpin(10, 10);
  e->SetValueType(kxvtFloat);
  e->SetValue(4);
  e->SetFocus();
  Clear(e);
  Type(e, u'-');
  EXPECT_NO_THROW(Type(e, u'.'));
  EXPECT_EQ(e->Text(), u"-.");
  EXPECT_EQ(e->Value(), 4);
  Type(e, u'5');
  EXPECT_EQ(e->Value(), -0.5);
}

// While focused, the text keeps every typed decimal. Losing focus rounds it to Decimal places,
// 1.256 to 1.26, and that rewrite raises OnChange.
TEST_F(SpinEdits, FloatTextIsRoundedToItsDecimalsOnFocusLoss) {
  auto* other = AddSpin(10, 60);
  auto* e = AddSpin(10, 10);
  e->SetValueType(kxvtFloat);
  e->SetFocus();
  e->SetText(u"1.256");
  EXPECT_EQ(e->Value(), 1.256);
  // The handler is attached after SetText, so only the focus-loss rewrite is counted.
  e->SetOnChange(Clicks.Event());
  other->SetFocus();
  Pump();
  EXPECT_EQ(e->Text(), u"1.26");
  EXPECT_EQ(e->Value(), 1.26);
  EXPECT_GE(Clicks[e], 1);
}

TEST_F(SpinEdits, StepsByButtonsKeysAndOnePerWheelMessage) {
  auto* e = AddSpin(10, 10);
  e->SetFocus();
  Pump();
  // In the default layout the right button is the upper step-up half and the left button is the
  // lower step-down half.
  const TRect up = e->RightButton()->ButtonRect;
  const TRect down = e->LeftButton()->ButtonRect;
  ClickAt(e, up.Left + 3, up.Top + 3);
  EXPECT_EQ(e->Value(), 1);
  ClickAt(e, down.Left + 3, down.Top + 3);
  ClickAt(e, down.Left + 3, down.Top + 3);
  EXPECT_EQ(e->Value(), -1);
  EXPECT_EQ(e->Text(), u"-1");
  Stroke(VK_UP);
  Stroke(VK_UP);
  EXPECT_EQ(e->Value(), 1);
  Stroke(VK_DOWN);
  EXPECT_EQ(e->Value(), 0);
  // A wheel message moves exactly one step, whatever its delta: +240 gives +1 and -120 gives -1.
  e->Perform(WM_MOUSEWHEEL, MAKEWPARAM(0, 240), 0);
  EXPECT_EQ(e->Value(), 1) << "a 240 delta is still one step";
  e->Perform(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-120)), 0);
  EXPECT_EQ(e->Value(), 0);
  e->SetMouseWheelSupport(false);
  e->Perform(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
  EXPECT_EQ(e->Value(), 0);
}

// ReadOnly blocks button clicks, arrow keys and the wheel alike, while SetValue from code still
// changes both the value and the text.
TEST_F(SpinEdits, ReadOnlyEditRefusesEveryUserStep) {
  auto* e = AddSpin(10, 10);
  e->SetValue(3);
  e->SetReadOnly(true);
  e->SetFocus();
  Pump();
  const TRect up = e->RightButton()->ButtonRect;
  ClickAt(e, up.Left + 3, up.Top + 3);
  Stroke(VK_DOWN);
  e->Perform(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
  EXPECT_EQ(e->Value(), 3);
  EXPECT_EQ(e->Text(), u"3");
  // Code still sets the value.
  e->SetValue(8);
  EXPECT_EQ(e->Text(), u"8");
}

// ValueAsInt rounds halves to even, so 2.5 gives 2. It saturates at the full int range, including
// -2147483648. SetDecimal clamps its argument to 0..15.
TEST_F(SpinEdits, ValueAsIntRoundsToEvenAndSaturates) {
  auto* e = AddSpin(10, 10);
  e->SetValueType(kxvtFloat);
  e->SetValue(2.5);
  EXPECT_EQ(e->ValueAsInt(), 2);
  e->SetValue(1e12);
  EXPECT_EQ(e->ValueAsInt(), 2147483647);
  e->SetValue(-1e12);
  EXPECT_EQ(e->ValueAsInt(), -2147483647 - 1);
  // NaN is ignored, so ValueAsInt still reports the saturated minimum from the previous value.
  e->SetValue(std::nan(""));  // not a number: the value in force stays
  EXPECT_EQ(e->ValueAsInt(), -2147483647 - 1);
  e->SetDecimal(16);
  EXPECT_EQ(e->Decimal(), 15);
  e->SetDecimal(-1);
  EXPECT_EQ(e->Decimal(), 0);
}

// Stacked layout: both buttons are SM_CYHSCROLL wide at the right edge. With a client height of
// 20, the up button covers rows 0..10 and the down button rows 11..20. Row 10 counts as the seam
// in hit tests. The text rect ends 2 pixels before the buttons.
TEST_F(SpinEdits, ButtonsStackAtTheEndOrSitAtBothEnds) {
  auto* e = AddSpin(10, 10, 120, 24);
  const TRect c = e->ClientRect();
  const int w = GetSystemMetricsForDpi(SM_CYHSCROLL, 96);
  const int h = c.Height();
  EXPECT_EQ(e->RightButton()->ButtonRect, TRect(c.Right - w, 0, c.Right, h / 2));
  EXPECT_EQ(e->LeftButton()->ButtonRect, TRect(c.Right - w, h / 2 + 1, c.Right, h));
  EXPECT_EQ(HitAt(e, c.Right - 3, h / 2), kxHitButtonSeam);
  EXPECT_EQ(HitAt(e, c.Right - 3, 1), kxHitRightButton);
  EXPECT_EQ(HitAt(e, c.Right - 3, h - 2), kxHitLeftButton);
  TRect text;
  e->GetEditRect(text);
  EXPECT_EQ(text.Right, c.Right - w - 2);

  // In the left-right layout each button takes the full height at its own end. The text rect keeps
  // a 2-pixel gap on both sides.
  e->SetUpDownKind(kxupkLeftRight);
  EXPECT_EQ(e->LeftButton()->StyleKind(), kxbsLeftSpinButton);
  EXPECT_EQ(e->LeftButton()->ButtonRect, TRect(0, 0, w, h));
  EXPECT_EQ(e->RightButton()->ButtonRect, TRect(c.Right - w, 0, c.Right, h));
  e->GetEditRect(text);
  EXPECT_EQ(text.Left, w + 2);
  EXPECT_EQ(text.Right, c.Right - w - 2);
}

TEST_F(SpinEdits, CurrencyDisplayOnlyWhileUnfocused) {
  auto* other = AddSpin(10, 100);
  auto* plain = AddSpin(10, 10, 160, 24);
  auto* money = AddSpin(10, 50, 160, 24);
  for (TkxSpinEdit* e : {plain, money}) {
    e->SetValueType(kxvtFloat);
    e->SetValue(1234.5);
  }
  money->SetDisplayType(kxedtCurrency);
  other->SetFocus();
  Pump();
  // Unfocused: the grouped form, right-aligned; the plain edit shows "1234.50" at the left.
  auto a = Snapshot(plain);
  auto b = Snapshot(money);
  const TRect c = money->ClientRect();
  // Finds the rightmost pixel that differs from the background sampled at (4,2). It scans only
  // inside the 4-pixel margins and left of the buttons, so only text ink counts.
  auto inkRight = [&](TBitmap* bmp) {
    int right = -1;
    const std::uint32_t bg = Px(bmp, 4, 2);
    for (int y = 4; y < bmp->Height() - 4; ++y)
      for (int x = 4; x < c.Right - money->RightButton()->Width() - 2; ++x)
        if (Px(bmp, x, y) != bg) right = std::max(right, x);
    return right;
  };
  // Unfocused, the currency edit draws grouped, right-aligned text. Its ink must end more than 20
  // pixels right of the plain edit's left-aligned "1234.50".
  EXPECT_GT(inkRight(b.get()), inkRight(a.get()) + 20);
  // Focused (a window paint; a copy paints as unfocused), the plain number at the left.
  money->SetFocus();
  Pump();
  // Without a selection no highlight adds ink to the focused paint.
  money->SetSelLength(0);
  TBitmap focused;
  focused.SetSize(c.Width(), c.Height());
  // Passing the bitmap's DC in wParam makes the edit paint its focused state into the bitmap. A
  // PaintTo copy would show the unfocused currency form instead.
  money->Perform(WM_PAINT, reinterpret_cast<WPARAM>(focused.Canvas()->Handle()), 0);
  EXPECT_LT(inkRight(&focused), 80);
  EXPECT_GT(inkRight(&focused), 20);
  // The display type changes only the drawing. Text keeps the plain two-decimal form.
  EXPECT_EQ(money->Text(), u"1234.50");
}

// HintComponent is written by name. After the originals are deleted, reading the text back binds
// the new Spin to the newly read Tips.
TEST_F(SpinEdits, AStoredHintComponentCarriesTheButtonsHints) {
  auto* hint = new TkxHint(Form);
  hint->SetName(u"Tips");
  auto* e = AddSpin(10, 10, 120, 24);
  e->SetName(u"Spin");
  e->SetHintComponent(hint);
  const String text = WriteComponentText(Form);
  EXPECT_NE(text.find(u"HintComponent = Tips"), String::npos);
  delete e;
  delete hint;
  ReadComponentFromText(text, Form);
  auto* read = dynamic_cast<TkxSpinEdit*>(Form->FindComponent(u"Spin"));
  auto* tips = dynamic_cast<TkxHint*>(Form->FindComponent(u"Tips"));
  ASSERT_TRUE(read && tips);
  ASSERT_EQ(read->HintComponent(), tips);
  read->HandleNeeded();
  read->RightButton()->SetHint(u"One more");
  read->RightButton()->SetShowHint(true);
  const TRect up = read->RightButton()->ButtonRect;
  MoveTo(read, (up.Left + up.Right) / 2, (up.Top + up.Bottom) / 2);
  // Waiting past HintPause lets the hint timer fire over the up button. The shown hint must then
  // carry that button's own text.
  Advance(Application->HintPause() + 50);
  ASSERT_TRUE(tips->IsVisible());
  EXPECT_EQ(tips->HintWindow()->Caption(), u"One more");
}

}  // namespace
