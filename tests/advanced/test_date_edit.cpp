// The date edit: typing in a day-month-year locale moving the calendar, date 0 as the empty
// mask, the drop-down (placement, the keys while it shows, Alt keys, a day click, the arrow
// buttons and the month menu, outside clicks, focus loss) and freeing the edit while it shows.
#include <deque>
#include <functional>

#include "advanced/kxDateEdit.h"
#include "advanced/kxPopupMouseHook.h"
#include "host/classes/TypInfo.h"
#include "host/rtl/FormatSettings.h"
#include "host/vcl/Menus.h"
#include "host/vcl/Screen.h"
#include "host/win/ctl/Menus.h"
#include "tests/controls/EditsTest.h"

namespace {

using namespace edittest;

// Collects the date-change notifications of every edit a test creates; it derives from TObject so
// that a TNotifyEvent can bind to its member function.
class TDateEvents : public TObject {
 public:
  int Changes = 0;
  void DateChanged(TObject*) { ++Changes; }
};

class DateEdits : public EditsTest {
 protected:
  // The tests change the global FormatSettings, so the locale is saved here and restored in
  // TearDown. "Now" is pinned to 2026-06-10 09:00 so that Today and the calendar's Space key give
  // fixed results.
  void SetUp() override {
    EditsTest::SetUp();
    RegisterDateEditClasses();
    FSavedLocale = FormatSettings();
    SetNowProvider([] { return EncodeDateTime(2026, 6, 10, 9, 0, 0, 0); });
  }
  void TearDown() override {
    // Undoes SetUp in reverse order before the base class tears the form down.
    ResetNowProvider();
    FormatSettings() = FSavedLocale;
    EditsTest::TearDown();
  }
  // Fixes the size at 120x22 with AutoSize off, so button clicks and calendar placement are
  // measured against known bounds. Every edit reports to the same Events, so Changes counts across
  // all of them. HandleNeeded lets SendMessageW reach the edit before the form has been shown.
  TkxDateEdit* AddDateEdit(int x = 10, int y = 10) {
    auto* e = new TkxDateEdit(Form);
    e->SetParent(Form);
    e->SetAutoSize(false);
    e->SetBounds(x, y, 120, 22);
    e->SetOnDateChange(TNotifyEvent(&Events, &TDateEvents::DateChanged));
    e->HandleNeeded();
    return e;
  }
  // Posts WM_CHAR straight to the edit, without a key-down, so each character goes through the
  // mask's character handling alone.
  static void Type(TWinControl* e, Char c) { SendMessageW(e->Handle(), WM_CHAR, c, 0); }
  static TRect WindowRect(TWinControl* c) {
    TRect r;
    GetWindowRect(c->Handle(), &r);
    return r;
  }
  // Holds Alt down around the stroke so the edit sees the key as an Alt combination.
  static void AltStroke(int vk) {
    Key(VK_MENU, true);
    Stroke(vk);
    Key(VK_MENU, false);
  }
  // A point of the open calendar that shows `day` (after its paint).
  static TPoint DayPoint(TkxPopupMonthCalendar* c, int day) {
    // Scans in row-major order, so the first hit is the top-left pixel of the day's cell; adding
    // two moves the point inside that cell. This only works after the calendar has painted its
    // layout.
    for (int y = 0; y < c->Height(); ++y)
      for (int x = 0; x < c->Width(); ++x)
        if (c->DayAtPoint(x, y) == day) return TPoint(x + 2, y + 2);
    ADD_FAILURE() << "day " << day << " not shown";
    return TPoint(0, 0);
  }

  TFormatSettings FSavedLocale;
  TDateEvents Events;
  // Refers to the counter inside Events, so a test can reset the count with Changes = 0.
  int& Changes = Events.Changes;
  // Matches the value the now provider returns in SetUp, including its 09:00 time.
  const TDateTime Today = EncodeDateTime(2026, 6, 10, 9, 0, 0, 0);
};

TEST_F(DateEdits, TypingADayMonthYearDateMovesTheCalendarOnEachValidKeystroke) {
  FormatSettings().ShortDateFormat = u"dd.MM.yyyy";
  FormatSettings().DateSeparator = u'.';
  auto* e = AddDateEdit();
  // The mask keeps '/' as its literal placeholder whatever the locale, while the text shows the
  // locale's '.' separator.
  EXPECT_EQ(e->EditMask(), u"!99/99/9999;1; ");
  EXPECT_EQ(e->Text(), u"  .  .    ");
  e->SetFocus();
  e->SetSelStart(0);
  std::vector<int> changesAfter;
  // After four digits the text is "15.03.    ", which has no year. From the fifth digit on, each
  // keystroke forms a new year (2, 20, 202, 2024), and each new year raises one change.
  for (Char c : std::u16string_view(u"15032024")) {
    Type(e, c);
    changesAfter.push_back(Changes);
  }
  EXPECT_EQ(e->Text(), u"15.03.2024");
  EXPECT_EQ(e->Date(), EncodeDate(2024, 3, 15));
  // "15.03.2", "15.03.20", "15.03.202" and "15.03.2024" read as dates; fewer digits do not.
  EXPECT_EQ(changesAfter, (std::vector<int>{0, 0, 0, 0, 1, 2, 3, 4}));
  EXPECT_TRUE(e->IsDateInput());

  // A text that is no date keeps the last valid one.
  e->SetSelStart(0);
  // Typing '3' first gives "35.03.2024"; neither that text nor the following "32.03.2024" is a
  // valid date, so neither raises a change.
  Type(e, u'3');
  Type(e, u'2');
  EXPECT_EQ(e->Text(), u"32.03.2024");
  EXPECT_FALSE(e->IsDateInput());
  EXPECT_EQ(e->Date(), EncodeDate(2024, 3, 15));
  EXPECT_EQ(Changes, 4);
}

TEST_F(DateEdits, AYearFirstLocaleShowsItsDashesAndTwoDigitYearsTheirOwnMask) {
  FormatSettings().ShortDateFormat = u"yyyy-MM-dd";
  FormatSettings().DateSeparator = u'-';
  auto* e = AddDateEdit();
  EXPECT_EQ(e->Text(), u"    -  -  ");
  e->SetSelStart(0);
  for (Char c : std::u16string_view(u"20240315")) Type(e, c);
  EXPECT_EQ(e->Text(), u"2024-03-15");
  EXPECT_EQ(e->Date(), EncodeDate(2024, 3, 15));

  // This locale is set after the first edit already exists; the edit created next picks up the
  // two-digit-year mask.
  FormatSettings().ShortDateFormat = u"M/d/yy";
  FormatSettings().DateSeparator = u'/';
  auto* shortYears = AddDateEdit(10, 60);
  shortYears->SetDate(EncodeDate(1999, 12, 31));
  EXPECT_EQ(shortYears->Text(), u"12/31/99");
  // Position 6 is the first year digit of "12/31/99". "65" then lies in the window around 2026, so
  // it widens to 2065.
  shortYears->SetSelStart(6);
  Type(shortYears, u'6');
  Type(shortYears, u'5');
  EXPECT_EQ(shortYears->Date(), EncodeDate(2065, 12, 31));
}

TEST_F(DateEdits, DateZeroShowsTheEmptyMaskAndACalendarOpeningOnItShowsToday) {
  // The restored default locale in these tests is month/day/year with '/'.
  auto* e = AddDateEdit();
  const String empty = e->Text();
  EXPECT_EQ(empty, u"  /  /    ");
  e->SetDate(EncodeDate(2024, 3, 15));
  EXPECT_EQ(e->Text(), u"03/15/2024");
  EXPECT_EQ(Changes, 1);
  // Clearing the date counts as a change, just as setting one does.
  e->SetDate(0);
  EXPECT_EQ(e->Text(), empty);
  EXPECT_EQ(Changes, 2);

  // A complete but cleared text opens on today too, and a cancel restores no date.
  e->SetFocus();
  e->ButtonClick();
  ASSERT_TRUE(e->IsCalendarVisible());
  // With no date set, the calendar opens on Today, including its 09:00 time.
  EXPECT_EQ(e->Calendar()->Date(), Today);
  Stroke(VK_ESCAPE);
  EXPECT_FALSE(e->IsCalendarVisible());
  EXPECT_EQ(e->Date(), 0);
  EXPECT_EQ(e->Text(), empty);
}

TEST_F(DateEdits, ATypedDateSurvivesFocusLossAndACloseOfTheClosedCalendar) {
  auto* e = AddDateEdit();
  auto* other = AddDateEdit(10, 60);
  e->SetFocus();
  // Tab still moves on while the calendar shows, closing it.
  e->ButtonClick();
  // Focus goes to the next edit in tab order, and the calendar closes without writing a date.
  Stroke(VK_TAB);
  EXPECT_EQ(GetFocus(), other->Handle());
  EXPECT_FALSE(e->IsCalendarVisible());
  EXPECT_EQ(e->Date(), 0);
  e->SetFocus();
  e->SetSelStart(0);
  for (Char c : std::u16string_view(u"04012025")) Type(e, c);
  EXPECT_EQ(e->Date(), EncodeDate(2025, 4, 1));
  other->SetFocus();
  // A cancel while no calendar is showing leaves the typed date alone; it has no opening date to
  // restore.
  e->CloseUp(TkxCloseUp::Cancel);
  EXPECT_EQ(e->Date(), EncodeDate(2025, 4, 1));
  EXPECT_EQ(e->Text(), u"04/01/2025");

  // The blank character: a visible one shows in the empty mask; a digit or the separator
  // keeps the one in force.
  e->SetBlanksChar(u'_');
  EXPECT_EQ(e->EditMask(), u"!99/99/9999;1;_");
  // '0' is a digit and '/' is the separator, so both are refused and '_' stays.
  e->SetBlanksChar(u'0');
  e->SetBlanksChar(u'/');
  EXPECT_EQ(e->BlanksChar(), u'_');
  EXPECT_EQ(e->EditMask(), u"!99/99/9999;1;_");
  e->SetDate(0);
  EXPECT_EQ(e->EditText(), u"__/__/____");
}

TEST_F(DateEdits, TheCalendarOpensBelowOrAboveAndStaysOnTheWorkArea) {
  const TRect wa = vcl::Screen->WorkAreaRect();
  auto* e = AddDateEdit();
  e->ButtonClick();
  TRect er = WindowRect(e), cr = WindowRect(e->Calendar());
  // Below the edit and aligned to its left edge, at the fixed size of 200 by 150.
  EXPECT_EQ(cr.Top, er.Bottom);
  EXPECT_EQ(cr.Left, er.Left);
  EXPECT_EQ(cr.Width(), 200);
  EXPECT_EQ(cr.Height(), 150);
  e->CloseUp(TkxCloseUp::Cancel);

  // Places the form in the work area's bottom-right corner, so there is no room below or to the
  // right. The calendar must open above the edit and shift left until it ends at the work area's
  // right edge.
  Form->SetBounds(wa.Right - 150, wa.Bottom - 80, 150, 80);
  Pump();
  e->SetBounds(0, 0, 120, 22);
  e->ButtonClick();
  er = WindowRect(e);
  cr = WindowRect(e->Calendar());
  EXPECT_EQ(cr.Bottom, er.Top);
  EXPECT_EQ(cr.Right, wa.Right);
  e->CloseUp(TkxCloseUp::Cancel);
}

TEST_F(DateEdits, KeysDriveTheOpenCalendarWhileTheCaretStaysInTheEdit) {
  auto* e = AddDateEdit();
  e->SetDate(EncodeDate(2024, 3, 15));
  e->SetFocus();
  Changes = 0;
  e->ButtonClick();
  // Right adds one day and Down adds seven: 15 + 1 + 7 = 23. While the calendar shows, Date()
  // reports the calendar's date, not the edit's text.
  Stroke(VK_RIGHT);
  Stroke(VK_DOWN);
  EXPECT_EQ(e->Date(), EncodeDate(2024, 3, 23));
  // 23 - 1 - 7 - 7 = 8. Page Down then moves one month forward, and Page Up twice moves two months
  // back, giving February 8.
  Stroke(VK_LEFT);
  Stroke(VK_UP);
  Stroke(VK_UP);
  EXPECT_EQ(e->Date(), EncodeDate(2024, 3, 8));
  Stroke(VK_NEXT);
  EXPECT_EQ(e->Date(), EncodeDate(2024, 4, 8));
  Stroke(VK_PRIOR);
  Stroke(VK_PRIOR);
  EXPECT_EQ(e->Date(), EncodeDate(2024, 2, 8));
  // Characters are swallowed; the text and the focus stay.
  Type(e, u'7');
  EXPECT_EQ(e->Text(), u"03/15/2024");
  EXPECT_EQ(GetFocus(), e->Handle());
  EXPECT_EQ(Changes, 0);
  // Escape restores the date the calendar opened with.
  Stroke(VK_ESCAPE);
  EXPECT_FALSE(e->IsCalendarVisible());
  EXPECT_EQ(e->Date(), EncodeDate(2024, 3, 15));
  EXPECT_EQ(e->Text(), u"03/15/2024");

  // Enter writes the moved date.
  e->ButtonClick();
  Stroke(VK_LEFT);
  // Left gives March 14, and Enter writes it into the text, raising exactly one change.
  Stroke(VK_RETURN);
  EXPECT_FALSE(e->IsCalendarVisible());
  EXPECT_EQ(e->Text(), u"03/14/2024");
  EXPECT_EQ(Changes, 1);

  // A released Space moves the calendar to today.
  e->ButtonClick();
  Stroke(VK_SPACE);
  EXPECT_EQ(e->Calendar()->Date(), Today);
  Stroke(VK_RETURN);
  EXPECT_EQ(e->Text(), u"06/10/2026");
}

TEST_F(DateEdits, TheArrowKeysKeepTheDateWithinYearsOneToNineThousandNineHundredNinetyNine) {
  auto* e = AddDateEdit();
  e->SetFocus();
  e->SetDate(EncodeDate(9999, 12, 30));
  e->ButtonClick();
  // The first Right reaches December 31, 9999. The second Right and the Down would pass the last
  // supported day, so the date stays there.
  Stroke(VK_RIGHT);
  Stroke(VK_RIGHT);
  Stroke(VK_DOWN);
  EXPECT_EQ(e->Date(), EncodeDate(9999, 12, 31));
  Stroke(VK_RETURN);
  EXPECT_EQ(e->Text(), u"12/31/9999");

  e->SetDate(EncodeDate(1, 1, 3));
  e->ButtonClick();
  // Up would go seven days before January 3 of year 1, and the date stays unchanged rather than
  // clamping. Each Left steps one day: 2, 1, then it holds at 1.
  Stroke(VK_UP);
  EXPECT_EQ(e->Date(), EncodeDate(1, 1, 3));
  for (int i = 0; i < 3; ++i) Stroke(VK_LEFT);
  EXPECT_EQ(e->Date(), EncodeDate(1, 1, 1));
  Stroke(VK_RETURN);
  EXPECT_EQ(e->Text(), u"01/01/0001");
}

TEST_F(DateEdits, EscapeWithTodayDefaultKeepsTheMovedDateAndFocusLossWritesIt) {
  auto* e = AddDateEdit();
  auto* other = AddDateEdit(10, 60);
  // Turning TodayDefault on fills the empty edit with Today at once.
  e->SetTodayDefault(true);
  EXPECT_EQ(e->Date(), Today);
  EXPECT_EQ(e->Text(), u"06/10/2026");
  e->SetFocus();
  e->ButtonClick();
  Stroke(VK_DOWN);
  // With TodayDefault, Escape keeps the moved date (Today + 7) as Date(), but the text is not
  // rewritten.
  Stroke(VK_ESCAPE);
  EXPECT_EQ(e->Date(), Today + 7);
  EXPECT_EQ(e->Text(), u"06/10/2026");
  // A half-typed date reverts to the calendar's when the focus leaves.
  e->SetSelStart(3);
  // Position 3 is the first day digit of "06/10/2026", so '3' turns the day 10 into 30, and the
  // text reads as June 30.
  Type(e, u'3');
  EXPECT_EQ(e->Text(), u"06/30/2026");
  EXPECT_EQ(e->Date(), EncodeDate(2026, 6, 30));
  e->SetSelStart(3);
  e->SetSelLength(1);
  // Deleting the selected digit leaves a blank in the day field, so the text no longer reads as a
  // date.
  SendMessageW(e->Handle(), WM_KEYDOWN, VK_DELETE, 0);
  EXPECT_FALSE(e->IsDateInput());
  other->SetFocus();
  EXPECT_EQ(e->Text(), u"06/30/2026");
}

TEST_F(DateEdits, AltKeysOpenAndCloseTheCalendar) {
  auto* e = AddDateEdit();
  e->SetDate(EncodeDate(2024, 3, 15));
  e->SetFocus();
  AltStroke(VK_DOWN);
  EXPECT_TRUE(e->IsCalendarVisible());
  Stroke(VK_RIGHT);
  // Alt+Up closes the calendar like a cancel, so the Right step is dropped and the date goes back
  // to the 15th.
  AltStroke(VK_UP);
  EXPECT_FALSE(e->IsCalendarVisible());
  EXPECT_EQ(e->Date(), EncodeDate(2024, 3, 15));
  AltStroke(VK_RIGHT);
  EXPECT_TRUE(e->IsCalendarVisible());
  AltStroke(VK_LEFT);
  EXPECT_FALSE(e->IsCalendarVisible());
  // Closing the calendar releases the popup mouse hook.
  EXPECT_EQ(PopupMouseHookControl(), nullptr);
  // A click on the edit's button toggles the calendar.
  ClickAt(e, e->Width() - 6, e->Height() / 2);
  EXPECT_TRUE(e->IsCalendarVisible());
  ClickAt(e, e->Width() - 6, e->Height() / 2);
  EXPECT_FALSE(e->IsCalendarVisible());
  // Read-only: no calendar.
  e->SetReadOnly(true);
  AltStroke(VK_DOWN);
  EXPECT_FALSE(e->IsCalendarVisible());
}

TEST_F(DateEdits, ADayClickClosesOnMouseUpAndTheArrowButtonsKeepItOpen) {
  auto* e = AddDateEdit();
  e->SetDate(EncodeDate(2024, 3, 15));
  e->SetFocus();
  e->ButtonClick();
  TkxPopupMonthCalendar* c = e->Calendar();
  // Pumping lets the calendar paint, which sets its cell size; DayPoint depends on that layout.
  Pump();
  ASSERT_GT(c->CellW, 0);
  // The next-month button moves the date and leaves the calendar open.
  ClickAt(c->Button(1), 5, 5);
  EXPECT_TRUE(e->IsCalendarVisible());
  // The next-month button moves the calendar's date from March 15 to April 15, while the text
  // still shows the opening date.
  EXPECT_EQ(e->Date(), EncodeDate(2024, 4, 15));
  EXPECT_EQ(e->Text(), u"03/15/2024");
  Pump();
  const TPoint p = DayPoint(c, 20);
  MoveTo(c, p.X, p.Y);
  // A press on a day only selects it. The release closes the calendar, writes the date and leaves
  // focus in the edit.
  Mouse(true);
  EXPECT_TRUE(e->IsCalendarVisible());
  EXPECT_EQ(e->Date(), EncodeDate(2024, 4, 20));
  Mouse(false);
  EXPECT_FALSE(e->IsCalendarVisible());
  EXPECT_EQ(e->Text(), u"04/20/2024");
  EXPECT_EQ(GetFocus(), e->Handle());
  EXPECT_EQ(PopupMouseHookControl(), nullptr);
}

TEST_F(DateEdits, APressOutsideClosesButTheEditAndTheMonthMenuKeepItOpen) {
  auto* e = AddDateEdit();
  auto* other = AddDateEdit(10, 200);
  e->SetDate(EncodeDate(2024, 3, 15));
  e->SetFocus();
  e->ButtonClick();
  Stroke(VK_RIGHT);
  // A click on the edit itself does not count as an outside press.
  ClickAt(e, 5, 5);
  EXPECT_TRUE(e->IsCalendarVisible());

  // While the month menu shows, a press on it (outside the calendar) keeps the calendar.
  static std::deque<std::function<bool()>> steps;
  static TkxDateEdit* edit = nullptr;
  static bool openDuringMenu = false;
  edit = e;
  openDuringMenu = false;
  steps = {[] { return MenuWindowOf(edit->Calendar()->MonthMenu()->Handle()) != nullptr; },
           [] {
             HWND menu = MenuWindowOf(edit->Calendar()->MonthMenu()->Handle());
             // Sends the hook's press notification as if the press fell on the menu window. The
             // step records whether the calendar is still open, then picks a menu item with Down
             // and Enter.
             SendMessageW(edit->Handle(), WM_POPUPMOUSEDOWN, reinterpret_cast<WPARAM>(menu), 0);
             openDuringMenu = edit->IsCalendarVisible();
             for (int vk : {VK_DOWN, VK_RETURN}) {
               wintest::Headless().InjectKey(std::uint16_t(vk), true);
               wintest::Headless().InjectKey(std::uint16_t(vk), false);
             }
             return true;
           }};
  const UINT_PTR timer = SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR id, DWORD) {
    // The timer stops itself once the last step is done. Each step stays at the front of the queue
    // until it returns true.
    if (steps.empty()) {
      KillTimer(nullptr, id);
      return;
    }
    if (steps.front()()) steps.pop_front();
  });
  TkxPopupMonthCalendar* c = e->Calendar();
  // Halfway between the two arrow buttons is the calendar's title, where a click opens the month
  // menu.
  const int x = (c->Button(0)->BoundsRect().Right + c->Button(1)->Left()) / 2;
  SendMessageW(c->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 10));
  SendMessageW(c->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(x, 10));
  // Stops the timer in case the menu loop ended before every step had run.
  KillTimer(nullptr, timer);
  EXPECT_TRUE(openDuringMenu);
  EXPECT_TRUE(e->IsCalendarVisible());
  EXPECT_EQ(MonthOf(e->Date()), 1);

  // A press on another control cancels: the date it opened with comes back.
  ClickAt(other, 5, 5);
  EXPECT_FALSE(e->IsCalendarVisible());
  EXPECT_EQ(e->Date(), EncodeDate(2024, 3, 15));
  EXPECT_EQ(PopupMouseHookControl(), nullptr);
}

TEST_F(DateEdits, AnEditFreedWithItsCalendarOpenLeavesNoRegistration) {
  auto* e = AddDateEdit();
  auto* other = AddDateEdit(10, 200);
  e->SetFocus();
  e->ButtonClick();
  ASSERT_EQ(PopupMouseHookControl(), e);
  // Deleting the edit while its calendar shows must clear the hook's registration.
  delete e;
  EXPECT_EQ(PopupMouseHookControl(), nullptr);
  // A press anywhere afterwards reaches nothing freed.
  ClickAt(other, 5, 5);
  EXPECT_EQ(GetFocus(), other->Handle());
}

}  // namespace
