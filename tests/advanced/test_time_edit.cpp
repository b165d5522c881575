// The time edit: steps with wrap-around in both forms, the field under the caret, typing and
// pasting checked at the position the mask writes, the values (Time, TimeValue, Milliseconds)
// with their refusals, the layouts of the three forms, and the spin buttons.
#include <limits>
#include <vector>

#include "advanced/kxTimeEdit.h"
#include "host/access/Accessible.h"
#include "host/classes/TypInfo.h"
#include "host/rtl/FormatSettings.h"
#include "host/rtl/ScopeGuards.h"
#include "tests/controls/EditsTest.h"

namespace {

using namespace edittest;

// Builds time edits on the test form and drives them through WM_CHAR, key strokes and caret
// placement; every edit is made by AddTime, so each has a window before the first message reaches
// it.
class TimeEdits : public EditsTest {
 protected:
  // Auto-size is turned off so the fixed 140 by 24 bounds hold, and HandleNeeded forces the window
  // so that SendMessageW in Type and the WM_PASTE and WM_MOUSEWHEEL tests have a handle to reach.
  TkxTimeEdit* AddTime(TkxTimeFormat format = kxtf24Hour, bool msec = false) {
    auto* e = new TkxTimeEdit(Form);
    e->SetParent(Form);
    e->SetAutoSize(false);
    e->SetBounds(10, 10, 140, 24);
    e->SetTimeFormat(format);
    e->SetShowMSec(msec);
    e->HandleNeeded();
    return e;
  }
  // WM_CHAR is sent straight to the edit's window, so no key-down handling runs and the edit need
  // not hold the focus.
  static void Type(TWinControl* e, Char c) { SendMessageW(e->Handle(), WM_CHAR, c, 0); }
  // Puts the overwrite caret (a one-character selection) at pos.
  static void Caret(TkxTimeEdit* e, int pos) {
    // The length is set after the start, so the one-character selection begins at pos.
    e->SetSelStart(pos);
    e->SetSelLength(1);
  }
};

// In "23:59:59" the hours sit at 0-1, the minutes at 3-4 and the seconds at 6-7, so caret 4 steps
// the minutes and caret 7 the seconds; each field wraps without touching its neighbours.
TEST_F(TimeEdits, StepsWrapAroundTheFieldUnderTheCaret) {
  auto* e = AddTime();
  e->SetTime(u"23:59:59");
  e->SetFocus();
  Caret(e, 0);
  Stroke(VK_UP);
  EXPECT_EQ(e->Time(), u"00:59:59") << "hours wrap alone";
  Stroke(VK_DOWN);
  EXPECT_EQ(e->Time(), u"23:59:59");
  EXPECT_EQ(e->SelStart(), 0) << "the caret stays where it was";
  Caret(e, 4);
  e->StepUp();
  EXPECT_EQ(e->Time(), u"23:00:59") << "minutes wrap without carrying into the hours";
  Caret(e, 7);
  e->StepUp();
  EXPECT_EQ(e->Time(), u"23:00:00");
  EXPECT_EQ(e->SelStart(), 7);

  // In 12-hour form a step changes the 24-hour value and reformats it: 11 AM is hour 11, plus one
  // is 12, shown as 12 PM; 11 PM is hour 23, plus one wraps to 0, shown as 12 AM.
  auto* h12 = AddTime(kxtf12Hour);
  h12->SetTime(u"11:00:00 AM");
  h12->SetFocus();
  Caret(h12, 0);
  h12->StepUp();
  EXPECT_EQ(h12->Time(), u"12:00:00 PM") << "hours step on the 24-hour value";
  h12->SetTime(u"11:00:00 PM");
  Caret(h12, 1);
  h12->StepUp();
  EXPECT_EQ(h12->Time(), u"12:00:00 AM") << "11 PM + 1 is midnight";
  h12->SetTime(u"03:15:00 AM");
  // Position 9 of "03:15:00 AM" is the A of the suffix, so this step works on the AM/PM field.
  Caret(h12, 9);
  h12->StepDown();
  EXPECT_EQ(h12->Time(), u"03:15:00 PM") << "either direction swaps AM and PM, digits stay";
  h12->StepDown();
  EXPECT_EQ(h12->Time(), u"03:15:00 AM");

  auto* ms = AddTime(kxtf24Hour, true);
  ms->SetTime(u"00:00:00.000");
  ms->SetFocus();
  // Position 10 lies inside the milliseconds at 9-11, and 000 stepped down wraps to 999.
  Caret(ms, 10);
  ms->StepDown();
  EXPECT_EQ(ms->Time(), u"00:00:00.999");
}

// The fields of "10:20:30.400 PM" begin at 0, 3, 6, 9 and 13; starting from 1, each Right moves to
// the next start, and the fifth press stays at 13.
TEST_F(TimeEdits, LeftAndRightGoFromFieldToField) {
  auto* e = AddTime(kxtf12Hour, true);
  e->SetTime(u"10:20:30.400 PM");
  e->SetFocus();
  Caret(e, 1);
  std::vector<int> seen;
  for (int i = 0; i < 5; ++i) {
    Stroke(VK_RIGHT);
    seen.push_back(e->SelStart());
  }
  EXPECT_EQ(seen, (std::vector<int>{3, 6, 9, 13, 13})) << "the last field stays";
  EXPECT_EQ(e->SelLength(), 1) << "the overwrite caret on the field";
  Stroke(VK_LEFT);
  EXPECT_EQ(e->FieldUnderCaret(), TkxTimeField::Milliseconds);
  // From 4, inside the minutes, Left goes to the hours at 0, and a second Left has no field before
  // it.
  Caret(e, 4);
  Stroke(VK_LEFT);
  EXPECT_EQ(e->SelStart(), 0);
  Stroke(VK_LEFT);
  EXPECT_EQ(e->SelStart(), 0);
  // The caret at 0 overwrites the hour's two digits in turn, so "10" becomes "11".
  Type(e, u'1');
  Type(e, u'1');
  EXPECT_EQ(e->Time(), u"11:20:30.400 PM") << "typing goes on through the field";
}

// With '.' as the time separator the separators and the decimal point look alike, so the field has
// to come from the position: 4 is minutes, 7 is seconds, and 2, the separator after the hours,
// counts as hours.
TEST_F(TimeEdits, TheFieldIsDecidedByPositionWhateverTheSeparator) {
  TValueScope<Char> sep(FormatSettings().TimeSeparator, u'.');
  auto* e = AddTime(kxtf24Hour, true);
  EXPECT_EQ(e->Time(), u"00.00.00.000");
  e->SetTime(u"10.20.30.400");
  e->SetFocus();
  Caret(e, 4);
  EXPECT_EQ(e->FieldUnderCaret(), TkxTimeField::Minutes);
  e->StepUp();
  EXPECT_EQ(e->Time(), u"10.21.30.400") << "the minutes step, not the milliseconds";
  Caret(e, 7);
  e->StepUp();
  EXPECT_EQ(e->Time(), u"10.21.31.400");
  EXPECT_EQ(e->FieldAt(2), TkxTimeField::Hours) << "the separator after a field belongs to it";
}

// Each typed digit is checked against the text it would make: '3' at 0 in "09" would give hour 39
// and is refused, while '1' gives 19.
TEST_F(TimeEdits, TypingIsCheckedAtThePositionTheMaskWrites) {
  auto* e = AddTime();
  e->SetTime(u"09:00:00");
  e->SetFocus();
  Caret(e, 0);
  Type(e, u'3');
  EXPECT_EQ(e->Time(), u"09:00:00") << "39 is no hour";
  Type(e, u'1');
  EXPECT_EQ(e->Time(), u"19:00:00");
  // The caret on a literal: the mask writes into the minutes, and that is what is checked.
  e->SetSelStart(2);
  e->SetSelLength(0);
  Type(e, u'9');
  EXPECT_EQ(e->Time(), u"19:00:00") << "minutes 90 stay out";
  e->SetSelStart(2);
  Type(e, u'5');
  EXPECT_EQ(e->Time(), u"19:50:00");
  // A wide selection is cut to its first character.
  e->SelectAll();
  Type(e, u'2');
  EXPECT_EQ(e->Time(), u"19:50:00") << "29 is no hour";
  Type(e, u'0');
  EXPECT_EQ(e->Time(), u"09:50:00");

  // 12-hour hours run from 01 to 12, so '0' at 0 in "10" would give 00 and is refused; '1' at 1
  // gives 11.
  auto* h12 = AddTime(kxtf12Hour);
  h12->SetTime(u"10:00:00 AM");
  h12->SetFocus();
  Caret(h12, 0);
  Type(h12, u'0');
  EXPECT_EQ(h12->Time(), u"10:00:00 AM") << "hour 00 does not exist in 12-hour form";
  Caret(h12, 1);
  Type(h12, u'1');
  EXPECT_EQ(h12->Time(), u"11:00:00 AM");
  // At 9 only the first letter of a suffix is taken ('p' turns AM into PM), and at 10 only 'M'.
  Caret(h12, 9);
  Type(h12, u'x');
  EXPECT_EQ(h12->Time(), u"11:00:00 AM");
  Caret(h12, 9);
  Type(h12, u'p');
  EXPECT_EQ(h12->Time(), u"11:00:00 PM");
  Caret(h12, 10);
  Type(h12, u'A');
  EXPECT_EQ(h12->Time(), u"11:00:00 PM") << "only M stands on the last letter";
  // The caret on the space before the suffix writes the A/P letter: the letter rule applies.
  h12->SetSelStart(8);
  h12->SetSelLength(0);
  Type(h12, u'7');
  EXPECT_EQ(h12->Time(), u"11:00:00 PM");
}

// The pasted text is refused when the result is not a valid time, and PasteFromClipboard and a
// plain WM_PASTE both go through that check.
TEST_F(TimeEdits, APasteThatLeavesNoValidTimeIsTakenBack) {
  auto* e = AddTime();
  e->SetTime(u"08:30:00");
  e->SetFocus();
  Caret(e, 0);
  Clipboard().SetAsText(u"99:99:99");
  e->PasteFromClipboard();
  EXPECT_EQ(e->Time(), u"08:30:00");
  SendMessageW(e->Handle(), WM_PASTE, 0, 0);
  EXPECT_EQ(e->Time(), u"08:30:00") << "Ctrl+V takes the same check";
  Clipboard().SetAsText(u"21:45:10");
  Caret(e, 0);
  SendMessageW(e->Handle(), WM_PASTE, 0, 0);
  EXPECT_EQ(e->Time(), u"21:45:10");
}

// TimeValue is the fraction of a day: 12:00 is 0.5 and shows as 12 PM, while 00:30 shows as 12:30
// AM.
TEST_F(TimeEdits, ValuesRoundTripAndOutOfRangeWritesKeepTheTime) {
  auto* h12 = AddTime(kxtf12Hour);
  h12->SetTimeValue(EncodeTime(12, 0, 0, 0));
  EXPECT_EQ(h12->Time(), u"12:00:00 PM");
  EXPECT_DOUBLE_EQ(h12->TimeValue(), 0.5);
  h12->SetTimeValue(EncodeTime(0, 30, 0, 0));
  EXPECT_EQ(h12->Time(), u"12:30:00 AM");
  EXPECT_DOUBLE_EQ(h12->TimeValue(), EncodeTime(0, 30, 0, 0));
  // A 24-hour text is turned into 12-hour form (17 becomes 05 PM); "13 PM" and "00 AM" are
  // refused, so 05:05:00 PM stays.
  h12->SetTime(u"17:05:00");
  EXPECT_EQ(h12->Time(), u"05:05:00 PM") << "a 24-hour value is converted";
  h12->SetTime(u"13:00:00 PM");
  h12->SetTime(u"00:10:00 AM");
  EXPECT_EQ(h12->Time(), u"05:05:00 PM");

  auto* e = AddTime(kxtf24Hour, true);
  e->SetTime(u"01:02:03.004");
  // 1*3600000 + 2*60000 + 3*1000 + 4 = 3723004; 86399999 is the last millisecond of the day.
  EXPECT_EQ(e->Milliseconds(), 3723004);
  e->SetMilliseconds(86399999);
  EXPECT_EQ(e->Time(), u"23:59:59.999");
  // Each of these writes is out of range or does not parse, and none changes the text, as the
  // check below shows.
  for (int bad : {86400000, -1, -3600000}) e->SetMilliseconds(bad);
  for (const char16_t* bad : {u"25:00:00.000", u"-1:00:00.000", u"12:60:00.000", u"ab:cd"})
    e->SetTime(bad);
  e->SetTimeValue(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(e->Time(), u"23:59:59.999") << "a write of no time leaves the text";
  e->SetTimeValue(-1e300);  // before year 1: midnight of its first day
  EXPECT_EQ(e->Time(), u"00:00:00.000");

  // Milliseconds reads the digits as shown, so 01 PM counts 3600000 and not thirteen hours; a
  // write keeps the current suffix.
  auto* ms12 = AddTime(kxtf12Hour, true);
  ms12->SetTime(u"01:00:00.000 PM");
  EXPECT_EQ(ms12->Milliseconds(), 3600000) << "the digits as shown";
  ms12->SetMilliseconds(2 * 3600000 + 5);
  EXPECT_EQ(ms12->Time(), u"02:00:00.005 PM") << "the suffix is kept";
  ms12->SetMilliseconds(13 * 3600000);  // no hour 13 in 12-hour form
  ms12->SetMilliseconds(0);              // nor hour 00
  EXPECT_EQ(ms12->Time(), u"02:00:00.005 PM");
  auto* noMs = AddTime();
  noMs->SetMilliseconds(5000);
  EXPECT_EQ(noMs->Time(), u"00:00:00") << "ignored without milliseconds";
  EXPECT_EQ(noMs->Milliseconds(), 0);
}

TEST_F(TimeEdits, EachFormHasItsMaskAndStartsAtMidnight) {
  auto* e = AddTime();
  // In the mask, '!' leads, '9' is an optional digit, '0' a required one and 'L' a required
  // letter, and ";1; " keeps the literals with space as the blank.
  EXPECT_EQ(e->EditMask(), u"!90:00:00;1; ");
  e->SetTime(u"10:11:12");
  // Changing ShowSec rebuilds the text at midnight, so 10:11:12 becomes 00:00; with ShowSec off,
  // ShowMSec shows no milliseconds.
  e->SetShowSec(false);
  EXPECT_EQ(e->EditMask(), u"!90:00;1; ");
  EXPECT_EQ(e->Time(), u"00:00");
  e->SetShowMSec(true);
  EXPECT_EQ(e->Time(), u"00:00") << "milliseconds need seconds";
  e->SetShowSec(true);
  EXPECT_EQ(e->Time(), u"00:00:00.000");
  e->SetTimeFormat(kxtf12Hour);
  EXPECT_EQ(e->EditMask(), u"!90:00:00.000 LL;1; ");
  EXPECT_EQ(e->Time(), u"12:00:00.000 AM");
  // Each part is preset to 9, so a sum of zero proves that DecodeTime wrote all four.
  Word h = 9, m = 9, s = 9, ms = 9;
  e->DecodeTime(h, m, s, ms);
  EXPECT_EQ(h + m + s + ms, 0) << "12 AM is hour 0";
}

TEST_F(TimeEdits, TheTwelveHourSuffixesAreTheLocales) {
  TFormatSettings& fs = FormatSettings();
  const TFormatSettings saved = fs;
  // The whole format settings are put back when the test ends, so the changed suffixes do not leak
  // into later tests.
  TFinally restore([&] { fs = saved; });
  fs.TimeAMString = u"vm";
  fs.TimePMString = u"nm";
  auto* e = AddTime(kxtf12Hour);
  EXPECT_EQ(e->Time(), u"12:00:00 VM");
  e->SetTimeValue(vcl::EncodeTime(13, 30, 0, 0));
  EXPECT_EQ(e->Time(), u"01:30:00 NM");
  EXPECT_EQ(e->TimeValue(), vcl::EncodeTime(13, 30, 0, 0));
  e->SetTime(u"12:15:00 AM");  // a stored English text still reads
  EXPECT_EQ(e->Time(), u"12:15:00 VM");
  EXPECT_EQ(e->TimeValue(), vcl::EncodeTime(0, 15, 0, 0));
  e->SetFocus();
  Caret(e, 9);
  EXPECT_EQ(e->FieldUnderCaret(), TkxTimeField::AmPm);
  e->StepUp();
  EXPECT_EQ(e->Time(), u"12:15:00 NM");
  // Typing picks a suffix by its distinguishing letter; a shared one passes, others are refused.
  Caret(e, 9);
  Type(e, u'v');
  EXPECT_EQ(e->Time(), u"12:15:00 VM");
  Caret(e, 9);
  Type(e, u'a');
  EXPECT_EQ(e->Time(), u"12:15:00 VM");
  Caret(e, 10);
  Type(e, u'x');
  EXPECT_EQ(e->Time(), u"12:15:00 VM");
  // Strings that do not fit a fixed-width field give way to AM and PM.
  fs.TimeAMString = u"a.m.";
  fs.TimePMString = u"p.m.";
  e->SetTimeFormat(kxtf12Hour);
  EXPECT_EQ(e->Time(), u"12:00:00 AM");
}

TEST_F(TimeEdits, SpinButtonsWheelAndReadOnly) {
  auto* e = AddTime();
  e->SetShowUpDown(true);
  TRect r;
  e->GetEditRect(r);
  // RightButton is the up arrow and LeftButton the down arrow, stacked at the right edge; the edit
  // area ends at least 2 pixels before them.
  const TRect up = e->RightButton()->ButtonRect, down = e->LeftButton()->ButtonRect;
  EXPECT_EQ(up.Left, down.Left) << "stacked in one column";
  EXPECT_EQ(up.Right, e->ClientWidth());
  EXPECT_EQ(down.Top, up.Bottom + 1);
  EXPECT_LE(r.Right, up.Left - 2);
  e->SetTime(u"10:00:00");
  Park();
  ClickAt(e, up.Left + 2, up.Top + 2);
  EXPECT_TRUE(e->Focused()) << "a button press focuses the edit";
  EXPECT_EQ(e->Time(), u"11:00:00");
  ClickAt(e, down.Left + 2, down.Bottom - 2);
  EXPECT_EQ(e->Time(), u"10:00:00");
  e->SetShowUpDown(false);
  e->GetEditRect(r);
  EXPECT_EQ(r, e->ClientRect());

  // The wheel steps an edit that did not have the focus, and takes the focus first.
  auto* other = AddTime();
  other->SetTime(u"05:00:00");
  ASSERT_FALSE(other->Focused());
  const TPoint at = other->ClientToScreen(TPoint{20, 10});
  // 240 is two notches of 120, yet it gives one step; WORD(-120) gives one step down.
  SendMessageW(other->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, 240), PointToLParam(at));
  EXPECT_TRUE(other->Focused());
  EXPECT_EQ(other->Time(), u"06:00:00") << "one step per message";
  SendMessageW(other->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-120)), PointToLParam(at));
  EXPECT_EQ(other->Time(), u"05:00:00");

  // StepUp and VK_UP both leave the value alone once the edit is read-only.
  other->SetReadOnly(true);
  other->StepUp();
  Stroke(VK_UP);
  EXPECT_EQ(other->Time(), u"05:00:00") << "a read-only edit does not step";
}

TEST_F(TimeEdits, TabLeavesAndTheTextStays) {
  auto* e = AddTime();
  auto* next = AddTime();
  e->SetTime(u"12:34:56");
  e->SetFocus();
  Stroke(VK_TAB);
  EXPECT_TRUE(next->Focused());
  EXPECT_EQ(e->Time(), u"12:34:56") << "no tab character entered the text";
}

TEST_F(TimeEdits, AnIncompleteTimeLeavesWithoutAnError) {
  auto* e = AddTime();
  auto* next = AddTime();
  e->SetFocus();
  Caret(e, 4);
  // Char code 8 is backspace; it blanks the minutes' first digit, leaving a required position
  // empty, and leaving the edit must still raise no error.
  Type(e, 8);
  ASSERT_EQ(e->EditText(), u"00: 0:00") << "a required digit is blank";
  EXPECT_NO_THROW(next->SetFocus());
  EXPECT_TRUE(next->Focused());
}

// The value is in seconds: 1 PM plus 2 minutes and 3 seconds is 46983, and the maximum 86399 is
// 23:59:59.
TEST_F(TimeEdits, ClientsReadTheTextAndSetTheTimeAsAValueInSeconds) {
  auto* e = AddTime(kxtf12Hour);
  e->SetTime(u"01:02:03 PM");
  TAccessible acc = TAccessible::FromWindow(e->Handle());
  TAccessibleInfo info;
  ASSERT_TRUE(acc.Describe(info));
  EXPECT_EQ(info.Role, ROLE_SYSTEM_SPINBUTTON);
  EXPECT_EQ(info.Text.Text, u"01:02:03 PM");
  EXPECT_DOUBLE_EQ(info.Value.Current, 13 * 3600 + 2 * 60 + 3);
  EXPECT_DOUBLE_EQ(info.Value.Maximum, 86399);
  ASSERT_TRUE(info.Value.Set);
  // 3661.4 rounds to 3661 seconds, which is 1:01:01 and shows as 01:01:01 AM; 1e9 is clamped to
  // 86399, which shows as 11:59:59 PM.
  info.Value.Set(3661.4);  // rounded to the second shown
  EXPECT_EQ(e->Time(), u"01:01:01 AM");
  info.Value.Set(1e9);  // held at the day's last second
  EXPECT_EQ(e->Time(), u"11:59:59 PM");
  // A read-only edit offers no setter to clients.
  e->SetReadOnly(true);
  ASSERT_TRUE(acc.Describe(info));
  EXPECT_FALSE(info.Value.Set);
}

}  // namespace
