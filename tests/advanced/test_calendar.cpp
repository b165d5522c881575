// The month calendar: the grid for every first weekday, week numbers at year boundaries and
// the lone-Sunday rows, the button steps with their limits and events, hit testing after a
// paint, the month menu, colours in a dark and a light style, the bold rules, shortened day
// names, the kept text extents, the pop-up window and streaming.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "advanced/kxCalendar.h"
#include "draw/kxStyleUtils.h"
#include "host/access/Accessible.h"
#include "host/classes/Filer.h"
#include "host/platform/headless/HeadlessBackend.h"
#include "host/rtl/DateUtils.h"
#include "host/rtl/FormatSettings.h"
#include "host/rtl/ScopeGuards.h"
#include "host/themes/StyleManager.h"
#include "host/vcl/Forms.h"
#include "host/vcl/Menus.h"
#include "host/win/WinNls.h"
#include "host/win/WinUser.h"
#include "host/win/ctl/Menus.h"
#include "tests/win/WinTestUtil.h"

namespace {

using namespace vcl;
using namespace kx;
using D = TkxDaysOfWeek;

// Counts the calendar's events.
class TEvents : public TObject {
 public:
  int Clicks = 0;
  int Numbers = 0;
  void Click(TObject*) { ++Clicks; }
  void Number(TObject*) { ++Numbers; }
};

class Calendar : public wintest::WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    RegisterCalendarClasses();
    TStyleManager::SetStyle(u"Windows10");
    // Friday 15 March 2024, noon.
    SetNowProvider([] { return EncodeDateTime(2024, 3, 15, 12, 0, 0, 0); });
    FTop = wintest::MakeWindow(WS_POPUP | WS_VISIBLE, Rect(0, 0, 520, 400));
    FOwner = std::make_unique<TComponent>(nullptr);
    C = Make();
  }
  void TearDown() override {
    FOwner.reset();
    ResetNowProvider();
    SetSystemDefaultLangID(0);
    TStyleManager::SetStyle(u"Windows");
    WinTest::TearDown();
  }
  TkxMonthCalendar* Make(int x = 0, int y = 0, int w = 224, int h = 157) {
    auto* c = new TkxMonthCalendar(FOwner.get());
    c->SetBounds(x, y, w, h);
    c->SetParentWindow(FTop);
    c->SetOnClick(TNotifyEvent(&Events, &TEvents::Click));
    c->SetOnNumberClick(TNotifyEvent(&Events, &TEvents::Number));
    c->HandleNeeded();
    wintest::Pump();
    return c;
  }
  void Paint(TkxMonthCalendar* c) {
    c->Repaint();
    wintest::Pump();
  }
  void Press(TWinControl* c, int x, int y) {
    SendMessageW(c->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(c->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  }
  // Moves the pointer onto a point of a control through the backend.
  void MoveTo(TControl* c, int x, int y) {
    const TPoint p = c->ClientToScreen(TPoint{x, y});
    wintest::Headless().InjectMouseMove(p.X, p.Y);
    wintest::Pump();
  }
  // The centre of the cell in grid row `row` (1..6) and column `col` after the last paint.
  TPoint CellCentre(TkxMonthCalendar* c, int row, int col) {
    const int left = c->WeekNumbers() ? c->Width() / 8 : 0;
    return TPoint(left + 1 + col * c->CellW + c->CellW / 2,
                  c->RowsTop + row * c->CellH - c->CellH / 2);
  }
  // The pixels of a rectangle of the calendar (its window lies at `origin` of the test window).
  std::vector<std::uint32_t> Pixels(TkxMonthCalendar* c, const TRect& r) {
    std::vector<std::uint32_t> out;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x)
        out.push_back(wintest::PixelAt(FTop, c->Left() + x, c->Top() + y));
    return out;
  }
  int CountColor(TkxMonthCalendar* c, const TRect& r, TColor color) {
    const COLORREF rgb = ColorToRGB(color);
    const std::uint32_t want = wintest::Px(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
    int n = 0;
    for (std::uint32_t p : Pixels(c, r)) n += p == want;
    return n;
  }
  // The ink of a text in a rectangle, anti-aliased or not: how far its pixels lie from the
  // colour of its top-left pixel, summed over the three channels.
  long InkIn(TkxMonthCalendar* c, const TRect& r) {
    const std::vector<std::uint32_t> px = Pixels(c, r);
    long ink = 0;
    for (std::uint32_t p : px)
      for (int shift : {0, 8, 16}) ink += std::abs(int((p >> shift) & 0xFF) - int((px[0] >> shift) & 0xFF));
    return ink;
  }

  HWND FTop = nullptr;
  std::unique_ptr<TComponent> FOwner;
  TkxMonthCalendar* C = nullptr;
  TEvents Events;
};

// ---- the grid ----------------------------------------------------------------------------------

TEST(CalendarGrid, FirstCellDayForEveryFirstWeekday) {
  // 1 March 2024 is a Friday: it sits in the column that many days after the first weekday.
  const int expected[7] = {-4, -3, -2, -1, 0, 1, -5};  // Sun .. Sat first
  for (int f = 0; f < 7; ++f)
    EXPECT_EQ(CalendarFirstCellDay(2024, 3, TkxDaysOfWeek(f)), expected[f]) << "first day " << f;
  // A month starting on the first column shows 1 in row 1, column 0; the day before the first
  // weekday puts it in column 6.
  EXPECT_EQ(CalendarFirstCellDay(2024, 9, D::Sun), 1);  // Sunday 1 September 2024
  EXPECT_EQ(CalendarFirstCellDay(2024, 9, D::Mon), -5);
}

TEST(CalendarGrid, MonthLengthsAndRowsNeeded) {
  EXPECT_EQ(CalendarDaysInMonth(2024, 2), 29);
  EXPECT_EQ(CalendarDaysInMonth(1900, 2), 28);
  EXPECT_EQ(CalendarDaysInMonth(2000, 2), 29);
  // February 2015 starts on a Sunday: with Sun first it fills rows 1 to 4 exactly.
  const int feb = CalendarFirstCellDay(2015, 2, D::Sun);
  EXPECT_EQ(feb + 6 + 7 * 3, 28);  // row 4, column 6 is the last day
  // March 2024 with Sun first needs the sixth row for the 31st.
  const int mar = CalendarFirstCellDay(2024, 3, D::Sun);
  EXPECT_EQ(mar + 7 * 5, 31);  // row 6, column 0
}

// ---- week numbers --------------------------------------------------------------------------------

TEST(CalendarWeeks, SundayFirstTakesTheLastDayMondayFirstTheFirst) {
  using W = std::array<int, 6>;
  // March 2024: the lone Sunday 31 shares week 13 with the row above and is raised to 14.
  EXPECT_EQ(CalendarWeekNumbers(2024, 3, D::Sun), (W{9, 10, 11, 12, 13, 14}));
  EXPECT_EQ(CalendarWeekNumbers(2024, 3, D::Mon), (W{9, 10, 11, 12, 13, 0}));
}

TEST(CalendarWeeks, YearBoundaries) {
  using W = std::array<int, 6>;
  // 1 January 2021 lies in week 53 of 2020; December 2020 ends in its week 53.
  EXPECT_EQ(CalendarWeekNumbers(2021, 1, D::Mon), (W{53, 1, 2, 3, 4, 0}));
  EXPECT_EQ(CalendarWeekNumbers(2020, 12, D::Sun), (W{49, 50, 51, 52, 53, 0}));
  // Saturday 1 January 2022 belongs to week 52 of 2021.
  EXPECT_EQ(CalendarWeekNumbers(2022, 1, D::Sun), (W{52, 1, 2, 3, 4, 5}));
}

TEST(CalendarWeeks, OtherFirstDaysKeepEachRowsOwnWeek) {
  using W = std::array<int, 6>;
  // April 2024 with Tue first: Monday 1 stands alone in row 1 and shares week 14 with row 2's
  // Tuesday; the later rows are not pushed a week ahead.
  EXPECT_EQ(CalendarWeekNumbers(2024, 4, D::Tue), (W{14, 14, 15, 16, 17, 18}));
}

TEST(CalendarWeeks, ALoneSundayAfterTheLastWeekOfTheYearShowsWeekOne) {
  // Sunday 31 December 2023 shares week 52 with the row above; 2023 has 52 weeks, so the row
  // belongs to the next year's first week rather than a second 52.
  using W = std::array<int, 6>;
  EXPECT_EQ(CalendarWeekNumbers(2023, 12, D::Sun), (W{48, 49, 50, 51, 52, 1}));
}

TEST(SystemLanguage, TheLocaleDecidesUnlessATestFixesIt) {
  EXPECT_EQ(LangIdFromLocaleName("zh_CN.UTF-8"), 0x0804);
  EXPECT_EQ(LangIdFromLocaleName("zh-TW"), 0x0404);
  EXPECT_EQ(LangIdFromLocaleName("de_DE.UTF-8@euro"), 0x0407);
  EXPECT_EQ(LangIdFromLocaleName("en_GB"), 0x0809);
  EXPECT_EQ(LangIdFromLocaleName("C"), 0x0409);
  EXPECT_EQ(PRIMARYLANGID(LangIdFromLocaleName("xx_YY")), LANG_NEUTRAL);
  SetSystemDefaultLangID(0x0411);
  EXPECT_EQ(GetSystemDefaultLangID(), 0x0411);
  SetSystemDefaultLangID(0);
}

// ---- navigation --------------------------------------------------------------------------------

TEST_F(Calendar, DefaultsAndButtons) {
  auto* c = new TkxMonthCalendar(FOwner.get());
  EXPECT_EQ(c->Width(), 200);
  EXPECT_EQ(c->Height(), 150);
  EXPECT_EQ(c->Date(), Now());
  EXPECT_EQ(c->FirstDayOfWeek(), D::Sun);
  EXPECT_TRUE(c->ShowMonthMenu());
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(c->Button(i)->DrawCode, i);
    EXPECT_FALSE(c->Button(i)->CanFocused());
    EXPECT_TRUE(c->Button(i)->RepeatClick());
    EXPECT_EQ(c->Button(i)->RepeatClickInterval(), i < 2 ? 100 : 50);
    EXPECT_EQ(c->Button(i)->Width(), 23);
  }
  // Previous year, previous month | ... | next month, next year along the top edge.
  EXPECT_EQ(c->Button(2)->BoundsRect(), Rect(3, 3, 26, 26));
  EXPECT_EQ(c->Button(0)->BoundsRect(), Rect(27, 3, 50, 26));
  EXPECT_EQ(c->Button(3)->BoundsRect(), Rect(200 - 1 - 23 - 2, 3, 200 - 3, 26));
  EXPECT_EQ(c->Button(1)->Left(), c->Button(3)->Left() - 24);
  c->SetDate(MaxDateTime + 2);  // held at the last day
  EXPECT_EQ(c->Date(), MaxDateTime);
}

TEST_F(Calendar, MonthAndYearStepsClampTheDayAndDropTheTime) {
  C->SetDate(EncodeDateTime(2024, 3, 31, 10, 30, 0, 0));
  C->NextMonthClick();
  EXPECT_EQ(C->Date(), EncodeDate(2024, 4, 30));
  C->SetDate(EncodeDate(2024, 2, 29));
  C->NextYearClick();
  EXPECT_EQ(C->Date(), EncodeDate(2025, 2, 28));
  C->SetDate(EncodeDateTime(2024, 1, 15, 8, 0, 0, 0));
  C->PriorMonthClick();
  EXPECT_EQ(C->Date(), EncodeDate(2023, 12, 15));
  EXPECT_EQ(Events.Clicks, 3);
  EXPECT_EQ(Events.Numbers, 0);
}

TEST_F(Calendar, StepsPastTheYearLimitsChangeNothingButStillClick) {
  const TDate lastMonth = EncodeDate(9999, 12, 20);
  C->SetDate(lastMonth);
  C->NextMonthClick();
  EXPECT_EQ(C->Date(), lastMonth) << "no wrap back to January 9999";
  C->NextYearClick();
  EXPECT_EQ(C->Date(), lastMonth);
  const TDate firstMonth = EncodeDate(1761, 1, 5);
  C->SetDate(firstMonth);
  C->PriorMonthClick();
  EXPECT_EQ(C->Date(), firstMonth) << "no wrap forward to December 1761";
  C->PriorYearClick();
  EXPECT_EQ(C->Date(), firstMonth);
  EXPECT_EQ(Events.Clicks, 4);
  // Within the limits the year steps work up to the edges.
  C->SetDate(EncodeDate(1762, 6, 1));
  C->PriorYearClick();
  EXPECT_EQ(YearOf(C->Date()), 1761);
}

TEST_F(Calendar, ButtonsStepThroughTheMouseAndCodeRaisesNoEvents) {
  C->SetDate(EncodeDate(2024, 3, 15));
  C->SetDate(EncodeDate(2024, 5, 31));
  EXPECT_EQ(Events.Clicks + Events.Numbers, 0);
  Press(C->Button(1), 10, 10);  // next month
  EXPECT_EQ(C->Date(), EncodeDate(2024, 6, 30));
  Press(C->Button(3), 10, 10);  // next year
  EXPECT_EQ(C->Date(), EncodeDate(2025, 6, 30));
  EXPECT_EQ(Events.Clicks, 2);
  // The month menu's choice moves the date without events.
  C->FillMonthMenu();
  C->FillMonthMenu();
  ASSERT_EQ(C->MonthMenu()->Items()->Count(), 12);
  EXPECT_EQ(C->MonthMenu()->Items()->Items(1)->Caption(), FormatSettings().LongMonthNames[2]);
  C->MonthMenuClick(C->MonthMenu()->Items()->Items(1));  // February
  EXPECT_EQ(C->Date(), EncodeDate(2025, 2, 28));
  EXPECT_EQ(Events.Clicks, 2);
  EXPECT_EQ(Events.Numbers, 0);
}

TEST_F(Calendar, HeldButtonsRepeatYearsTwiceAsFastAsMonths) {
  // Holds a button for a second and a half of the virtual clock; returns the steps taken.
  auto hold = [&](TkxCalButton* b, auto stepsOf) {
    const TDate start = EncodeDate(2000, 1, 15);
    C->SetDate(start);
    const int clicks = Events.Clicks;
    MoveTo(b, 10, 10);
    wintest::Headless().InjectMouseButton(platform::MouseButton::Left, true);
    wintest::Pump();
    for (int t = 0; t < 1500; t += 10) {
      wintest::AdvanceClock(10);
      wintest::Pump();
    }
    wintest::Headless().InjectMouseButton(platform::MouseButton::Left, false);
    wintest::Pump();
    const int steps = stepsOf(start, C->Date());
    EXPECT_EQ(Events.Clicks - clicks, steps) << "one Click per step";
    return steps;
  };
  const int months = hold(C->Button(1), [](TDate a, TDate b) {
    return (YearOf(b) - YearOf(a)) * 12 + MonthOf(b) - MonthOf(a);
  });
  const int years = hold(C->Button(3), [](TDate a, TDate b) { return YearOf(b) - YearOf(a); });
  EXPECT_GT(months, 3);
  EXPECT_GT(years, months + 3);
  EXPECT_FALSE(C->Button(1)->Focused());
  EXPECT_FALSE(C->Button(3)->Focused());
}

// ---- hit testing after a paint -------------------------------------------------------------------

TEST_F(Calendar, DaysAreHitWhereTheyWerePaintedAndNowhereElse) {
  C->SetDate(EncodeDate(2024, 3, 15));
  C->SetWeekNumbers(true);
  C->SetShowToday(true);
  C->SetShowMonthMenu(false);
  Paint(C);
  ASSERT_GT(C->CellW, 0);
  // 1 March (a Friday) in row 1, column 5; the lone 31 in row 6, column 0.
  TPoint p = CellCentre(C, 1, 5);
  EXPECT_EQ(C->DayAtPoint(p.X, p.Y), 1);
  p = CellCentre(C, 6, 0);
  EXPECT_EQ(C->DayAtPoint(p.X, p.Y), 31);
  // Empty cells, the weekday row, the header, the week-number column: no day, no event.
  const TDate before = C->Date();
  for (TPoint q : {CellCentre(C, 1, 0), CellCentre(C, 6, 3), TPoint(100, C->BevelTop - 5),
                   TPoint(112, 10), TPoint(C->Width() / 8 - 4, CellCentre(C, 3, 0).Y)}) {
    EXPECT_EQ(C->DayAtPoint(q.X, q.Y), 0) << q.X << "," << q.Y;
    Press(C, q.X, q.Y);
  }
  EXPECT_EQ(C->Date(), before);
  EXPECT_EQ(Events.Numbers, 0);
  EXPECT_EQ(C->MonthMenu()->Items()->Count(), 0) << "no month menu with ShowMonthMenu off";
  // A day click selects the day (the time goes) and raises OnNumberClick once.
  C->SetDate(EncodeDateTime(2024, 3, 15, 9, 0, 0, 0));
  p = CellCentre(C, 4, 2);
  Press(C, p.X, p.Y);
  EXPECT_EQ(C->Date(), EncodeDate(2024, 3, 19));
  EXPECT_EQ(Events.Numbers, 1);
  EXPECT_EQ(Events.Clicks, 0);
}

// A screen reader reads a table of the month's days where they were painted, the selected
// one selected; choosing a cell acts as a click on it.
TEST_F(Calendar, DaysReadAsATableOfCellsWhereTheyArePaintedAndAreChosenAsByAClick) {
  C->SetDate(EncodeDateTime(2024, 3, 15, 9, 0, 0, 0));
  C->SetWeekNumbers(true);
  Paint(C);
  TAccessible acc = TAccessible::FromWindow(C->Handle());
  TAccessibleInfo info;
  ASSERT_TRUE(acc.Describe(info));
  EXPECT_EQ(info.Role, ROLE_SYSTEM_TABLE);
  std::vector<int> cells, selected;
  for (size_t i = 0; i < info.Children.size(); ++i)
    if (info.Children[i].Role == ROLE_SYSTEM_CELL) {
      cells.push_back(int(i));
      if (info.Children[i].States & STATE_SYSTEM_SELECTED) selected.push_back(int(i));
    }
  ASSERT_EQ(cells.size(), 31u);
  ASSERT_EQ(selected, std::vector<int>{cells[14]});
  const TAccessibleInfo& last = info.Children[size_t(cells[30])];
  EXPECT_EQ(last.Name, DateToStr(EncodeDate(2024, 3, 31)));
  const TPoint centre = C->ScreenToClient(last.Bounds.CenterPoint());
  EXPECT_EQ(C->DayAtPoint(centre.X, centre.Y), 31);
  ASSERT_TRUE(acc.Child(cells[18]).DoAction(0));
  EXPECT_EQ(C->Date(), EncodeDate(2024, 3, 19));
  EXPECT_EQ(Events.Numbers, 1);
}

TEST_F(Calendar, TheTodayLineSelectsTodayAndLightsUpUnderTheMouse) {
  C->SetDate(EncodeDate(2020, 7, 4));
  C->SetShowToday(true);
  Paint(C);
  const TRect t = C->TodayRect();
  ASSERT_FALSE(t.IsEmpty());
  EXPECT_LE(t.Bottom, C->Height()) << "the today line is not clipped";
  EXPECT_EQ(C->DayAtPoint(t.Left + 3, (t.Top + t.Bottom) / 2), 0);
  const TRect ink(t.Left, t.Top, t.Right, t.Bottom);
  EXPECT_EQ(CountColor(C, ink, C->CalendarActiveFontColor()), 0);
  MoveTo(C, t.Left + 4, t.Top + 4);
  EXPECT_TRUE(C->InTodayRect());
  EXPECT_GT(CountColor(C, ink, C->CalendarActiveFontColor()), 0);
  Press(C, t.Left + 4, t.Top + 4);
  EXPECT_EQ(C->Date(), Now());
  EXPECT_EQ(Events.Numbers, 1);
  MoveTo(C, 5, C->Height() - 5);
  EXPECT_FALSE(C->InTodayRect());
}

TEST_F(Calendar, TheHeaderBandOpensTheMonthMenuAndItsChoiceMovesTheMonth) {
  C->SetDate(EncodeDate(2024, 3, 31));
  Paint(C);
  // While the menu shows, MenuPopup is set; Down Down Enter chooses February.
  static std::deque<std::function<bool()>> steps;
  static TkxMonthCalendar* calendar = nullptr;
  static bool sawPopupFlag = false;
  calendar = C;
  sawPopupFlag = false;
  steps = {[] { return MenuWindowOf(calendar->MonthMenu()->Handle()) != nullptr; },
           [] {
             sawPopupFlag = calendar->MenuPopup();
             for (int vk : {VK_DOWN, VK_DOWN, VK_RETURN}) {
               wintest::Headless().InjectKey(std::uint16_t(vk), true);
               wintest::Headless().InjectKey(std::uint16_t(vk), false);
             }
             return true;
           }};
  const UINT_PTR timer = SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR id, DWORD) {
    if (steps.empty()) {
      KillTimer(nullptr, id);
      return;
    }
    if (steps.front()()) steps.pop_front();
  });
  const int x = (C->Button(0)->BoundsRect().Right + C->Button(1)->Left()) / 2;
  Press(C, x, 10);
  KillTimer(nullptr, timer);
  EXPECT_TRUE(sawPopupFlag);
  EXPECT_FALSE(C->MenuPopup());
  EXPECT_EQ(C->MonthMenu()->Items()->Count(), 12);
  EXPECT_EQ(C->Date(), EncodeDate(2024, 2, 29));
  EXPECT_EQ(Events.Clicks + Events.Numbers, 0);
}

// ---- painting --------------------------------------------------------------------------------------

TEST_F(Calendar, ActiveAndWeekColoursFollowTheStylesLightness) {
  auto mean = [](TColor c) {
    const COLORREF rgb = ColorToRGB(c);
    return (GetRValue(rgb) + GetGValue(rgb) + GetBValue(rgb)) / 3;
  };
  C->SetWeekNumbers(true);
  for (const char16_t* style : {u"Windows10", u"Windows10 Dark"}) {
    TStyleManager::SetStyle(style);
    Paint(C);
    const bool dark = mean(ColorToStyleColor(clBtnFace, C)) < 128;
    const int highlight = mean(ColorToStyleColor(clHighlight, C));
    const int text = mean(C->CalendarFontColor());
    if (dark) {
      EXPECT_GT(mean(C->CalendarActiveFontColor()), highlight) << "lighter in a dark style";
      EXPECT_LT(mean(C->WeekNumberColor()), text) << "week numbers dimmer than light text";
    } else {
      EXPECT_LT(mean(C->CalendarActiveFontColor()), highlight) << "darker in a light style";
      EXPECT_GT(mean(C->WeekNumberColor()), text) << "week numbers paler than dark text";
    }
    // The week numbers are drawn in their colour on the rows.
    const TPoint row = CellCentre(C, 3, 0);
    const int col = C->Width() / 8;
    EXPECT_GT(CountColor(C, TRect(0, row.Y - C->CellH / 2, col - 1, row.Y + C->CellH / 2),
                         C->WeekNumberColor()),
              0)
        << StringToUtf8(style);
  }
}

TEST_F(Calendar, TheSelectedCellCoversItsNumber) {
  for (const char16_t* style : {u"Windows10", u"Windows10 Dark", u"Windows"}) {
    TStyleManager::SetStyle(style);
    for (TkxPanelStyleKind kind : {kxpsPanel, kxpsEdit}) {
      C->SetStyleKind(kind);
      C->SetDate(EncodeDate(2024, 3, 15));  // row 3, column 5 with Sun first
      Paint(C);
      const TPoint sel = CellCentre(C, 3, 5), other = CellCentre(C, 3, 3);
      const int hw = C->CellW / 2 - 2, hh = C->CellH / 2 - 2;
      // Near the cell's corners the selection shows where an unselected cell shows background.
      for (TPoint d : {TPoint(-hw, -hh), TPoint(hw, -hh), TPoint(-hw, hh), TPoint(hw, hh)}) {
        const auto at = [&](TPoint p) {
          return wintest::PixelAt(FTop, C->Left() + p.X + d.X, C->Top() + p.Y + d.Y);
        };
        EXPECT_NE(at(sel), at(other))
            << StringToUtf8(style) << " kind " << int(kind) << " at " << d.X << "," << d.Y;
      }
    }
  }
}

TEST_F(Calendar, BoldDaysMakesTheTodayLineBoldButNotTheDays) {
  C->SetDate(EncodeDate(2024, 3, 15));
  C->SetShowToday(true);
  Paint(C);
  const TRect today(C->TodayRect());
  const TPoint p = CellCentre(C, 2, 2);  // 5 March, not selected
  const TRect day(p.X - C->CellW / 2, p.Y - C->CellH / 2, p.X + C->CellW / 2, p.Y + C->CellH / 2);
  const auto dayRegular = Pixels(C, day);
  const long inkRegular = InkIn(C, today);
  C->SetBoldDays(true);
  Paint(C);
  EXPECT_GT(InkIn(C, C->TodayRect()), inkRegular * 5 / 4);
  EXPECT_GE(C->TodayRect().Width(), today.Width());
  EXPECT_EQ(Pixels(C, day), dayRegular) << "other days stay regular";
}

TEST_F(Calendar, DayNamesAreShortenedForTheRow) {
  TFormatSettings& fs = FormatSettings();
  const TFormatSettings saved = fs;
  TFinally restore([&] { fs = saved; });
  auto nameRow = [&](TkxMonthCalendar* c) {
    Paint(c);
    return Pixels(c, TRect(0, c->BevelTop - 16, c->Width(), c->BevelTop - 1));
  };
  // Five characters are cut to four.
  fs.ShortDayNames = {u"Sunda", u"Monda", u"Tuesd", u"Wedne", u"Thurs", u"Frida", u"Satur"};
  const auto cut = nameRow(C);
  fs.ShortDayNames = {u"Sund", u"Mond", u"Tues", u"Wedn", u"Thur", u"Frid", u"Satu"};
  EXPECT_EQ(nameRow(C), cut);
  // On a Chinese system a three-character name shows its third character alone.
  SetSystemDefaultLangID(MAKELANGID(LANG_CHINESE, 0x02));
  auto* china = Make(260, 0);
  EXPECT_TRUE(china->IsChina());
  EXPECT_FALSE(C->IsChina());
  fs.ShortDayNames = {u"\u661F\u671F\u65E5", u"\u661F\u671F\u4E00", u"\u661F\u671F\u4E8C",
                      u"\u661F\u671F\u4E09", u"\u661F\u671F\u56DB", u"\u661F\u671F\u4E94",
                      u"\u661F\u671F\u516D"};
  const auto third = nameRow(china);
  fs.ShortDayNames = {u"\u65E5", u"\u4E00", u"\u4E8C", u"\u4E09", u"\u56DB", u"\u4E94", u"\u516D"};
  EXPECT_EQ(nameRow(china), third);
  EXPECT_NE(nameRow(C), cut);  // the names changed, so the row did
}

TEST_F(Calendar, DayNamesTooWideForTheirCellsLoseCharactersUntilTheyFit) {
  TFormatSettings& fs = FormatSettings();
  const TFormatSettings saved = fs;
  TFinally restore([&] { fs = saved; });
  fs.ShortDayNames = {u"WWWW", u"MMMM", u"WWWW", u"MMMM", u"WWWW", u"MMMM", u"WWWW"};
  auto* narrow = Make(260, 0, 170, 150);
  narrow->SetWeekNumbers(true);
  Paint(narrow);
  const int left = narrow->Width() / 8 + 1, w = narrow->CellW;
  const int top = narrow->BevelTop - 14, bottom = narrow->BevelTop - 1;
  // The week-number column beside the names is bare background.
  const std::uint32_t back = Pixels(narrow, TRect(3, top, 4, top + 1))[0];
  for (int c = 1; c < 7; ++c)
    for (int x = left + c * w - 1; x <= left + c * w; ++x)
      for (std::uint32_t p : Pixels(narrow, TRect(x, top, x + 1, bottom)))
        EXPECT_EQ(p, back)
          << "names meet at the border of cell " << c;
  // The row keeps one length of name: the English names come out as all cut to one length.
  const TRect row(0, top, narrow->Width(), bottom);
  const TWeekNameArray english3 = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
  fs.ShortDayNames = english3;
  Paint(narrow);
  const auto english = Pixels(narrow, row);
  bool uniform = false;
  for (size_t k = 1; k < 3 && !uniform; ++k) {
    fs.ShortDayNames = english3;
    for (int d = 1; d <= 7; ++d) fs.ShortDayNames[d].resize(k);
    Paint(narrow);
    uniform = Pixels(narrow, row) == english;
  }
  EXPECT_TRUE(uniform) << "all names cut to one length (three letters do not fit here)";
}

TEST_F(Calendar, ARepaintWithTheSameFontMeasuresNothingAgain) {
  C->SetWeekNumbers(true);
  C->SetShowToday(true);
  Paint(C);
  const int first = C->TextMeasureCount();
  EXPECT_GT(first, 0);
  Paint(C);
  C->SetBoldDays(true);  // the today line bold: one new extent at most
  Paint(C);
  EXPECT_LE(C->TextMeasureCount(), first + 1);
  const int before = C->TextMeasureCount();
  C->Font()->SetSize(C->Font()->Size() + 2);
  Paint(C);
  EXPECT_GT(C->TextMeasureCount(), before) << "a new font measures afresh";
}

TEST_F(Calendar, BrowsingMonthsKeepsTheMeasuredTextsBounded) {
  C->SetWeekNumbers(true);
  C->SetShowToday(true);
  Paint(C);
  const size_t kept = C->KeptExtentCount();
  EXPECT_GT(kept, 0u);
  // Four years month by month: each month has its own header, yet the kept texts stay as many
  // as one month needs.
  TDate d = C->Date();
  size_t most = 0;
  for (int i = 0; i < 48; ++i) {
    d = IncMonth(d, 1);
    C->SetDate(d);
    Paint(C);
    most = std::max(most, C->KeptExtentCount());
  }
  EXPECT_LE(most, kept + 8);
  // Within one month a repaint still measures nothing again.
  const int before = C->TextMeasureCount();
  Paint(C);
  EXPECT_EQ(C->TextMeasureCount(), before);
}

TEST_F(Calendar, ScalingDoublesTheButtonsAndKeepsThemAtTheEdges) {
  C->ScaleForPPI(192);
  wintest::Pump();
  EXPECT_EQ(C->Button(2)->Width(), 46);
  EXPECT_EQ(C->Button(2)->Left(), 3);
  EXPECT_EQ(C->Button(3)->BoundsRect().Right, C->Width() - 3);
  EXPECT_EQ(C->Button(1)->BoundsRect().Right, C->Button(3)->Left() - 1);
  Paint(C);
  // The weekday names sit below the buttons.
  EXPECT_GT(C->BevelTop, C->Button(0)->BoundsRect().Bottom + 10);
}

// The weekday names keep one abbreviation at every density: decided at 100 % with room to
// spare, the demo's calendar (224 pixels with week numbers) shows two letters at 100, 150 and
// 200 %, a wider one three.
class CalendarAtDensity : public Calendar, public ::testing::WithParamInterface<int> {};

TEST_P(CalendarAtDensity, TheDayNamesKeepTheirLength) {
  const int dpi = GetParam();
  TFormatSettings& fs = FormatSettings();
  const TFormatSettings saved = fs;
  TFinally restore([&] { fs = saved; });
  fs.ShortDayNames = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
  auto* wide = Make(230, 0, 280, 157);
  C->SetWeekNumbers(true);
  if (dpi != 96) {
    C->ScaleForPPI(dpi);
    wide->ScaleForPPI(dpi);
  }
  auto nameRow = [&](TkxMonthCalendar* c) {
    Paint(c);
    return Pixels(c, TRect(0, c->BevelTop - MulDiv(16, dpi, 96), c->Width(), c->BevelTop - 1));
  };
  const auto demo = nameRow(C), three = nameRow(wide);
  fs.ShortDayNames = {u"Su", u"Mo", u"Tu", u"We", u"Th", u"Fr", u"Sa"};
  EXPECT_EQ(nameRow(C), demo) << "two letters in the demo's calendar";
  EXPECT_NE(nameRow(wide), three) << "three letters in the wide one";
}

INSTANTIATE_TEST_SUITE_P(Densities, CalendarAtDensity, ::testing::Values(96, 144, 192),
                         [](const auto& info) { return std::to_string(info.param); });


// ---- keyboard ----------------------------------------------------------------------------------

TEST_F(Calendar, AClickFocusesItAndItsKeysMoveAndChooseTheDay) {
  auto hold = [](int vk, bool down) {
    wintest::Headless().InjectKey(std::uint16_t(vk), down);
    wintest::Pump();
  };
  auto key = [&](int vk) {
    hold(vk, true);
    hold(vk, false);
  };
  C->SetDate(EncodeDateTime(2024, 3, 15, 12, 0, 0, 0));
  Paint(C);
  EXPECT_TRUE(C->TabStop());
  ASSERT_FALSE(C->Focused());
  // A click on an arrow button steps but leaves the focus alone; one on the grid focuses.
  Press(C->Button(1), 5, 5);
  EXPECT_FALSE(C->Focused());
  EXPECT_FALSE(C->Button(1)->Focused());
  C->SetDate(EncodeDateTime(2024, 3, 15, 12, 0, 0, 0));
  Paint(C);
  const TPoint p = CellCentre(C, 3, 5);  // Friday 15
  Press(C, p.X, p.Y);
  ASSERT_TRUE(C->Focused());
  Events.Clicks = Events.Numbers = 0;
  key(VK_RIGHT);
  EXPECT_EQ(C->Date(), EncodeDate(2024, 3, 16)) << "a day on, the time dropped";
  for (int i = 0; i < 16; ++i) key(VK_LEFT);
  EXPECT_EQ(C->Date(), EncodeDate(2024, 2, 29));
  key(VK_DOWN);
  EXPECT_EQ(C->Date(), EncodeDate(2024, 3, 7));
  key(VK_UP);
  key(VK_UP);
  EXPECT_EQ(C->Date(), EncodeDate(2024, 2, 22));
  key(VK_END);
  EXPECT_EQ(C->Date(), EncodeDate(2024, 2, 29));
  key(VK_HOME);
  EXPECT_EQ(C->Date(), EncodeDate(2024, 2, 1));
  EXPECT_EQ(Events.Clicks + Events.Numbers, 0) << "day moves raise nothing";
  // Months and years step as the buttons do, and click as they do.
  key(VK_NEXT);
  EXPECT_EQ(C->Date(), EncodeDate(2024, 3, 1));
  hold(VK_CONTROL, true);
  key(VK_PRIOR);
  hold(VK_CONTROL, false);
  EXPECT_EQ(C->Date(), EncodeDate(2023, 3, 1));
  key(VK_PRIOR);
  EXPECT_EQ(C->Date(), EncodeDate(2023, 2, 1));
  EXPECT_EQ(Events.Clicks, 3);
  // Enter and Space choose the day as a click on it would.
  C->SetDate(EncodeDateTime(2023, 2, 1, 8, 30, 0, 0));
  key(VK_RETURN);
  EXPECT_EQ(Events.Numbers, 1);
  EXPECT_EQ(C->Date(), EncodeDate(2023, 2, 1));
  key(VK_SPACE);
  EXPECT_EQ(Events.Numbers, 2);
  // At the last date the calendar holds a step on does nothing.
  C->SetDate(EncodeDate(9999, 12, 31));
  key(VK_DOWN);
  key(VK_RIGHT);
  EXPECT_EQ(C->Date(), EncodeDate(9999, 12, 31));
  EXPECT_EQ(SendMessageW(C->Handle(), WM_GETDLGCODE, 0, 0) & DLGC_WANTARROWS, DLGC_WANTARROWS);
}

TEST_F(Calendar, TheFocusedCalendarMarksItsDayAndThePopUpTakesNoFocus) {
  C->SetDate(EncodeDate(2024, 3, 15));
  Paint(C);
  const TPoint p = CellCentre(C, 3, 5);
  const TRect cell(p.X - C->CellW / 2, p.Y - C->CellH / 2, p.X + C->CellW / 2, p.Y + C->CellH / 2);
  const auto plain = Pixels(C, cell);
  C->SetFocus();
  wintest::Pump();
  Paint(C);
  ASSERT_TRUE(C->Focused());
  EXPECT_NE(Pixels(C, cell), plain) << "the focus shows on the selected day";
  auto* other = Make(260, 0);
  other->SetFocus();
  Paint(C);
  EXPECT_EQ(Pixels(C, cell), plain) << "and goes with the focus";

  auto* pop = new TkxPopupMonthCalendar(FOwner.get());
  pop->SetBounds(260, 170, 210, 180);
  pop->SetParentWindow(FTop);
  pop->HandleNeeded();
  wintest::Pump();
  EXPECT_FALSE(pop->TabStop());
  Press(pop, 100, 120);
  EXPECT_TRUE(other->Focused()) << "a click on the pop-up leaves the focus where it is";
}

// ---- pop-up and streaming --------------------------------------------------------------------------

TEST_F(Calendar, ThePopUpNeverActivatesAndPaintsOnlyInThePaintPhase) {
  auto* p = new TkxPopupMonthCalendar(FOwner.get());
  p->SetBounds(50, 50, 210, 180);
  p->SetParentWindow(FTop);
  p->HandleNeeded();
  const HWND h = p->Handle();
  EXPECT_TRUE(GetWindowLongW(h, GWL_STYLE) & WS_POPUP);
  EXPECT_TRUE(GetWindowLongW(h, GWL_STYLE) & WS_CLIPCHILDREN);
  EXPECT_TRUE(GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
  EXPECT_TRUE(GetClassLongPtrW(h, GCL_STYLE) & CS_DROPSHADOW);
  EXPECT_EQ(SendMessageW(h, WM_MOUSEACTIVATE, WPARAM(FTop), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
            LRESULT(MA_NOACTIVATE));
  EXPECT_EQ(p->StyleKind(), kxpsPanel);
  EXPECT_EQ(p->BorderStyle(), kxpbsFlat);
}

TEST_F(Calendar, StoredCalendarsKeepTheirWeekdayByName) {
  std::unique_ptr<TForm> form(new TForm(nullptr));
  form->SetName(u"Root");
  auto* c = new TkxMonthCalendar(form.get());
  c->SetName(u"Cal");
  c->SetParent(form.get());
  c->SetFirstDayOfWeek(D::Mon);
  c->SetWeekNumbers(true);
  c->SetDate(EncodeDate(2024, 3, 15));
  const String text = WriteComponentText(form.get());
  EXPECT_NE(text.find(u"FirstDayOfWeek = Mon"), String::npos);
  EXPECT_EQ(text.find(u"TkxCalButton"), String::npos) << "the buttons are the calendar's own";
  EXPECT_EQ(text.find(u"TPopupMenu"), String::npos) << "and so is the month menu";
  std::unique_ptr<TForm> back(new TForm(nullptr));
  ReadComponentFromText(text, back.get());
  auto* read = dynamic_cast<TkxMonthCalendar*>(back->FindComponent(u"Cal"));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->FirstDayOfWeek(), D::Mon);
  EXPECT_TRUE(read->WeekNumbers());
  EXPECT_EQ(read->Date(), EncodeDate(2024, 3, 15));
  EXPECT_EQ(read->ControlCount(), 4);
  std::unique_ptr<TForm> bad(new TForm(nullptr));
  EXPECT_THROW(ReadComponentFromText(u"object Root: TForm\n  object X: TkxMonthCalendar\n"
                                     u"    FirstDayOfWeek = Sunday\n  end\nend\n",
                                     bad.get()),
               Exception);
}

}  // namespace
