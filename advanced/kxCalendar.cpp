// The month calendar's behaviour: the grid arithmetic and week numbers, the buttons and their
// steps, the month menu, the mouse, scaling and the class metadata for window descriptions.
// Painting is in kxCalendarPaint.cpp.
#include "advanced/kxCalendar.h"

#include "advanced/kxDateEdit.h"

#include <algorithm>
#include <cmath>

#include "host/access/Accessible.h"
#include "host/classes/TypInfo.h"
#include "host/rtl/ScopeGuards.h"
#include "host/rtl/SysUtils.h"
#include "host/vcl/Menus.h"
#include "host/win/WinNls.h"
#include "host/win/WinUser.h"

namespace kx {

using namespace vcl;

// ---- grid arithmetic ---------------------------------------------------------------------------

int CalendarDaysInMonth(int year, int month) { return DaysInAMonth(year, month); }

int CalendarFirstCellDay(int year, int month, TkxDaysOfWeek firstDay) {
  // DayOfWeek counts Sunday as 1, the enumeration Sun as 0: a is one more than the column of the
  // first, and 0 when the first sits in column 6.
  const int a = (DayOfWeek(EncodeDate(year, month, 1)) - int(firstDay) + 7) % 7;
  return a != 0 ? 2 - a : -5;
}

namespace {

// The number of ISO weeks of a year: 53 when 28 December falls in week 53.
int IsoWeeksInYear(int year) { return WeekOfTheYear(EncodeDate(year, 12, 28)); }

}  // namespace

std::array<int, 6> CalendarWeekNumbers(int year, int month, TkxDaysOfWeek firstDay) {
  std::array<int, 6> numbers{};
  const int first = CalendarFirstCellDay(year, month, firstDay);
  const int days = CalendarDaysInMonth(year, month);
  int previous = 0;
  for (int r = 1; r <= 6; ++r) {
    int day = 0;
    for (int c = 0; c < 7; ++c) {
      const int d = first + c + 7 * (r - 1);
      if (d < 1 || d > days) continue;
      day = d;
      if (firstDay != TkxDaysOfWeek::Sun) break;  // the first day in the month decides
    }
    if (day == 0) continue;
    const TDateTime date = EncodeDate(year, month, day);
    int week = WeekOfTheYear(date);
    // Only with Sun first can a row repeat the week above it: a lone Sunday ending the month
    // belongs to the week of the Saturday before it. With a first day from Tue to Sat, row 1
    // may hold only days of the week row 2 starts in; raising there would push every later
    // row one week ahead, so those rows keep their own weeks.
    if (week == previous && firstDay == TkxDaysOfWeek::Sun) {
      week = std::min(week + 1, 52);
      // A lone last row that repeats the final week of the year starts the next year's first
      // week (the raise would otherwise show the same number twice, or a week the year lacks).
      if (previous + 1 > IsoWeeksInYear(year)) week = 1;
    }
    numbers[size_t(r - 1)] = week;
    previous = week;
  }
  return numbers;
}

// ---- TkxCalButton --------------------------------------------------------------------------------

TkxCalButton::TkxCalButton(TComponent* owner) : TkxButton(owner) {}

// ---- TkxMonthCalendar: construction ---------------------------------------------------------------

TkxMonthCalendar::TkxMonthCalendar(TComponent* owner) : TkxPanel(owner) {
  // Click belongs to the button steps: a press on a day, an empty cell or the header is no
  // click of the calendar.
  FControlStyle.Exclude(csClickEvents);
  FMonthMenu = new TPopupMenu(this);
  FIsChina = PRIMARYLANGID(GetSystemDefaultLangID()) == LANG_CHINESE;
  // [0] previous month, [1] next month, [2] previous year, [3] next year; the index is also
  // the arrow artwork's code.
  for (int i = 0; i < 4; ++i) {
    auto* b = new TkxCalButton(this);
    b->DrawCode = i;
    b->SetBounds(0, 0, 23, 23);
    b->SetCanFocused(false);
    b->SetTabStop(false);
    b->SetRepeatClick(true);
    // Months step every 100 ms while held, years every 50 ms.
    b->SetRepeatClickInterval(i < 2 ? 100 : 50);
    static const Char* const names[] = {u"Previous month", u"Next month", u"Previous year", u"Next year"};
    b->SetAccessibleName(names[i]);
    b->SetParent(this);
    FBtns[size_t(i)] = b;
  }
  FBtns[0]->SetOnClick(TNotifyEvent(this, &TkxMonthCalendar::PriorMonthClick));
  FBtns[1]->SetOnClick(TNotifyEvent(this, &TkxMonthCalendar::NextMonthClick));
  FBtns[2]->SetOnClick(TNotifyEvent(this, &TkxMonthCalendar::PriorYearClick));
  FBtns[3]->SetOnClick(TNotifyEvent(this, &TkxMonthCalendar::NextYearClick));
  SetBounds(Left(), Top(), 200, 150);
  // The calendar takes keys, so Tab reaches it; its buttons never take the focus.
  SetTabStop(true);
  FDate = Now();
  ArrangeButtons();
}

TkxMonthCalendar::~TkxMonthCalendar() = default;  // the menu and buttons are owned components

// ---- properties ------------------------------------------------------------------------------------

// A date before 1 January 0001 or after 31 December 9999 is held at that end; not a number
// keeps the date in force.
void TkxMonthCalendar::SetDate(TDate value) {
  if (std::isnan(value)) return;
  FDate = std::clamp(value, double(MinDateTime), double(MaxDateTime));
  RePaintControl();
}

void TkxMonthCalendar::SetColors(const TkxCalendarColors& value) {
  if (FColors == value) return;
  FColors = value;
  RePaintControl();
}

void TkxMonthCalendar::SetWeekNumbers(bool value) {
  if (FWeekNumbers == value) return;
  FWeekNumbers = value;
  RePaintControl();
}

void TkxMonthCalendar::SetShowToday(bool value) {
  if (FShowToday == value) return;
  FShowToday = value;
  if (!value) FInTodayR = false;
  RePaintControl();
}

void TkxMonthCalendar::SetTodayDefault(bool value) {
  FTodayDefault = value;
  if (value) SetDate(Now());
}

void TkxMonthCalendar::SetFirstDayOfWeek(TkxDaysOfWeek value) {
  if (int(value) < 0 || int(value) > 6) return;  // no weekday: the one in force stays
  FFirstDayOfWeek = value;
  RePaintControl();
}

void TkxMonthCalendar::SetBoldDays(bool value) {
  FBoldDays = value;
  RePaintControl();
}

// ---- steps -------------------------------------------------------------------------------------------

int TkxMonthCalendar::FirstCellDay() const {
  return CalendarFirstCellDay(YearOf(FDate), MonthOf(FDate), FFirstDayOfWeek);
}

int TkxMonthCalendar::DaysThisMonth() const {
  return CalendarDaysInMonth(YearOf(FDate), MonthOf(FDate));
}

void TkxMonthCalendar::OffsetMonth(int k) {
  Word y, m, d;
  DecodeDate(FDate, y, m, d);
  int month = m + k;
  if (month > 12) month = 1;
  if (month < 1) month = 12;
  const int day = std::min<int>(d, CalendarDaysInMonth(y, month));
  SetDate(EncodeDate(y, month, day));
}

bool TkxMonthCalendar::OffsetYear(int k) {
  Word y, m, d;
  DecodeDate(FDate, y, m, d);
  const int year = y + k;
  if (year <= 1760 || year > 9999) return false;
  const int day = std::min<int>(d, CalendarDaysInMonth(year, m));
  SetDate(EncodeDate(year, m, day));
  return true;
}

void TkxMonthCalendar::NextMonthClick(TObject*) {
  // Past December the year moves first; when that is refused (9999) the month stays too, so
  // the calendar does not wrap back to January of the same year.
  if (MonthOf(FDate) != 12 || OffsetYear(+1)) OffsetMonth(+1);
  Click();
}

void TkxMonthCalendar::PriorMonthClick(TObject*) {
  if (MonthOf(FDate) != 1 || OffsetYear(-1)) OffsetMonth(-1);
  Click();
}

void TkxMonthCalendar::NextYearClick(TObject*) {
  OffsetYear(+1);
  Click();
}

void TkxMonthCalendar::PriorYearClick(TObject*) {
  OffsetYear(-1);
  Click();
}

void TkxMonthCalendar::ArrangeButtons() {
  if (!FBtns[0]) return;
  const TRect r(1, 1, Width() - 1, Height() - 1);
  const int a = int(std::lround(23 * CurrentScaleFactor()));
  TkxCalButton *priorYear = FBtns[2], *priorMonth = FBtns[0], *nextYear = FBtns[3],
               *nextMonth = FBtns[1];
  priorYear->SetBounds(r.Left + 2, r.Top + 2, priorYear->Width(), priorYear->Height());
  priorMonth->SetBounds(priorYear->Left() + priorYear->Width() + 1, r.Top + 2, priorMonth->Width(),
                        priorMonth->Height());
  nextYear->SetBounds(r.Right - a - 2, r.Top + 2, nextYear->Width(), nextYear->Height());
  nextMonth->SetBounds(nextYear->Left() - nextMonth->Width() - 1, r.Top + 2, nextMonth->Width(),
                       nextMonth->Height());
}

// ---- month menu -----------------------------------------------------------------------------------

void TkxMonthCalendar::FillMonthMenu() {
  if (FMonthMenu->Items()->Count() > 0) return;
  for (int m = 1; m <= 12; ++m) {
    auto* item = new TMenuItem(FMonthMenu);
    item->SetCaption(FormatSettings().LongMonthNames[m]);
    item->SetOnClick(TNotifyEvent(this, &TkxMonthCalendar::MonthMenuClick));
    FMonthMenu->Items()->Add(item);
  }
}

void TkxMonthCalendar::MonthMenuClick(TObject* sender) {
  auto* item = dynamic_cast<TMenuItem*>(sender);
  if (!item) return;
  const int month = item->MenuIndex() + 1;
  if (month < 1 || month > 12) return;
  const int year = YearOf(FDate);
  const int day = std::min<int>(DayOf(FDate), CalendarDaysInMonth(year, month));
  SetDate(EncodeDate(year, month, day));
}

// ---- keyboard ------------------------------------------------------------------------------------

bool TkxMonthCalendar::StepDays(int days) {
  const TDateTime d = std::floor(FDate) + days;
  if (d < MinDateTime || d > std::floor(MaxDateTime)) return false;
  SetDate(d);
  return true;
}

void TkxMonthCalendar::DescribeAccessible(TAccessibleInfo& info) {
  info.Role = ROLE_SYSTEM_TABLE;
  const TPoint origin = HandleAllocated() ? ClientToScreen(TPoint{0, 0}) : TPoint{0, 0};
  const TRect grid = GridRect();
  const int first = FirstCellDay(), days = DaysThisMonth();
  const int year = YearOf(FDate), month = MonthOf(FDate), selected = DayOf(FDate);
  for (int d = 1; d <= days; ++d) {
    const TDate date = EncodeDate(Word(year), Word(month), Word(d));
    TAccessibleInfo& cell = info.AddChild(ROLE_SYSTEM_CELL, DateToStr(date));
    cell.States = STATE_SYSTEM_SELECTABLE | STATE_KX_VISIBLE | (info.States & STATE_SYSTEM_INVISIBLE);
    if (d == selected) {
      cell.States |= STATE_SYSTEM_SELECTED;
      if (Focused()) cell.States |= STATE_SYSTEM_FOCUSED;
    }
    if (!Enabled()) cell.States |= STATE_SYSTEM_UNAVAILABLE;
    // The cell's place by the last paint's geometry (as DayAtPoint reads it); none before.
    const int index = d - first + 7;  // row 1 holds the first week
    const int row = index / 7, col = index % 7;
    if (CellW > 0 && CellH > 0) {
      const int bottom = RowsTop + row * CellH;
      const int left = grid.Left + 1 + col * CellW;
      cell.Bounds = TRect(left, bottom - CellH, left + CellW, bottom).Offsetted(origin.X, origin.Y);
    }
    cell.AddAction(ACC_ACTION_SELECT, [this, date] {
      SetDate(date);
      if (FOnNumberClick) FOnNumberClick(this);
    });
  }
}

void TkxMonthCalendar::ChooseDay() {
  SetDate(std::floor(FDate));
  if (FOnNumberClick) FOnNumberClick(this);
}

void TkxMonthCalendar::KeyDown(Word& key, TShiftState shift) {
  TkxPanel::KeyDown(key, shift);
  const bool ctrl = shift.Contains(ssCtrl);
  switch (key) {
    case VK_LEFT: StepDays(-1); break;
    case VK_RIGHT: StepDays(1); break;
    case VK_UP: StepDays(-7); break;
    case VK_DOWN: StepDays(7); break;
    case VK_PRIOR: ctrl ? PriorYearClick() : PriorMonthClick(); break;
    case VK_NEXT: ctrl ? NextYearClick() : NextMonthClick(); break;
    case VK_HOME: StepDays(1 - DayOf(FDate)); break;
    case VK_END: StepDays(DaysThisMonth() - DayOf(FDate)); break;
    case VK_RETURN:
    case VK_SPACE: ChooseDay(); break;
    default: return;
  }
  key = 0;
}

void TkxMonthCalendar::WndProc(TMessage& m) {
  switch (m.Msg) {
    case WM_GETDLGCODE: m.Result = DLGC_WANTARROWS; return;
    case WM_GETOBJECT:
      if (m.LParam == OBJID_KXINFO && m.WParam) {
        TkxPanel::WndProc(m);  // the framework's description first
        DescribeAccessible(*reinterpret_cast<TAccessibleInfo*>(m.WParam));
        return;
      }
      break;
    case CM_WANTSPECIALKEY:
      // Enter chooses the day instead of pressing the form's default button.
      if (m.WParam == VK_RETURN) {
        m.Result = 1;
        return;
      }
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // A click focuses a stand-alone calendar; the pop-up one leaves the focus where it is.
      if (!FPopupMode && !ComponentState().Contains(csDesigning) && !Focused() && CanFocus()) {
        TDestroyCheck alive(this);
        SetFocus();
        if (alive.Destroyed()) return;
      }
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      TkxPanel::WndProc(m);
      RePaintControl();  // the focus mark on the selected day
      return;
    default: break;
  }
  TkxPanel::WndProc(m);
}

// ---- geometry and mouse ----------------------------------------------------------------------------

TRect TkxMonthCalendar::GridRect() const {
  TRect r(0, 0, Width(), Height());
  if (FWeekNumbers) r.Left += Width() / 8;
  if (FShowToday) r.Bottom -= BottomOffset;
  return r;
}

int TkxMonthCalendar::DayAtPoint(int x, int y) const {
  if (CellW <= 0 || CellH <= 0) return 0;  // nothing painted yet
  const TRect r = GridRect();
  if (!PtInRect(r, TPoint(x, y))) return 0;
  const int first = FirstCellDay(), days = DaysThisMonth();
  for (int row = 0; row <= 6; ++row) {
    const int b = RowsTop + row * CellH;
    if (y < b - CellH || y >= b) continue;
    for (int c = 0; c < 7; ++c) {
      const int cx = r.Left + 1 + c * CellW;
      if (x < cx || x >= cx + CellW) continue;
      const int d = first + c + 7 * (row - 1);
      return d >= 1 && d <= days ? d : 0;
    }
  }
  return 0;
}

void TkxMonthCalendar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TkxPanel::MouseDown(button, shift, x, y);
  if (button != mbLeft) return;
  const TRect prior = FBtns[0]->BoundsRect();
  if (FShowMonthMenu && x > prior.Right && x < FBtns[1]->Left() && y > 2 && y <= prior.Bottom) {
    FillMonthMenu();
    TPoint p;
    GetCursorPos(&p);
    TFlagScope showing(FMenuPopup);
    FMonthMenu->Popup(p.X, p.Y);
    return;
  }
  if (const int d = DayAtPoint(x, y)) {
    SetDate(EncodeDate(YearOf(FDate), MonthOf(FDate), d));
    if (FOnNumberClick) FOnNumberClick(this);
  } else if (FShowToday && PtInRect(FTodayR, TPoint(x, y))) {
    SetDate(Now());
    if (FOnNumberClick) FOnNumberClick(this);
  }
}

void TkxMonthCalendar::MouseMove(TShiftState shift, int x, int y) {
  TkxPanel::MouseMove(shift, x, y);
  if (!FShowToday) return;
  const bool in = PtInRect(FTodayR, TPoint(x, y));
  if (in == FInTodayR) return;
  FInTodayR = in;
  RePaintControl();
}

void TkxMonthCalendar::CMMouseLeave(TMessage& m) {
  TkxPanel::CMMouseLeave(m);
  if (!FInTodayR) return;
  FInTodayR = false;
  RePaintControl();
}

// ---- lifecycle --------------------------------------------------------------------------------------

void TkxMonthCalendar::Loaded() {
  TkxPanel::Loaded();
  ArrangeButtons();
  if (FTodayDefault) SetDate(Now());
}

void TkxMonthCalendar::ChangeScale(int M, int D, bool isDpiChange) {
  TkxPanel::ChangeScale(M, D, isDpiChange);
  ArrangeButtons();
}

void TkxMonthCalendar::WMSize(TMessage& m) {
  TkxPanel::WMSize(m);
  ArrangeButtons();
  UpdateControls();
}

// ---- TkxPopupMonthCalendar -----------------------------------------------------------------------------

TkxPopupMonthCalendar::TkxPopupMonthCalendar(TComponent* owner) : TkxMonthCalendar(owner) {
  FControlStyle.Include(csNoDesignVisible);
  FDrawOnBackground = false;
  for (TkxCalButton* b : FBtns) b->SetDrawOnBackground(false);
  FPopupMode = true;
  SetTabStop(false);  // the edit that opens it keeps the focus and passes the keys on
  SetStyleKind(kxpsPanel);
  SetBorderStyle(kxpbsFlat);
}

void TkxPopupMonthCalendar::CreateParams(TCreateParams& params) {
  TkxMonthCalendar::CreateParams(params);
  // A window of its own above the form, placed in screen coordinates.
  params.Style = WS_POPUP | WS_CLIPCHILDREN;
  params.ExStyle = WS_EX_TOOLWINDOW;
  params.WindowClass.style |= CS_SAVEBITS | CS_DROPSHADOW;
}

void TkxPopupMonthCalendar::WMMouseActivate(TMessage& m) { m.Result = MA_NOACTIVATE; }

// ---- class metadata ------------------------------------------------------------------------------------

const TClass TkxCalButton::Class = TClass::Define<TkxCalButton, TkxButton>(u"TkxCalButton");

const TClass TkxMonthCalendar::Class =
    TClass::Define<TkxMonthCalendar, TkxPanel>(u"TkxMonthCalendar", [](auto& c) {
      using T = TkxMonthCalendar;
      c.Property(u"Date", &T::Date, &T::SetDate);
      c.Property(u"WeekNumbers", &T::WeekNumbers, &T::SetWeekNumbers).Default(false);
      c.Property(u"ShowToday", &T::ShowToday, &T::SetShowToday).Default(false);
      c.Property(u"TodayDefault", &T::TodayDefault, &T::SetTodayDefault).Default(false);
      c.Property(u"FirstDayOfWeek", &T::FirstDayOfWeek, &T::SetFirstDayOfWeek)
          .Default(TkxDaysOfWeek::Sun);
      c.Property(u"BoldDays", &T::BoldDays, &T::SetBoldDays).Default(false);
      c.Property(u"ShowMonthMenu", &T::ShowMonthMenu, &T::SetShowMonthMenu).Default(true);
      c.Property(u"OnNumberClick", &T::FOnNumberClick);
      c.Inherited(u"TabStop").Default(true);
    });

const TClass TkxPopupMonthCalendar::Class =
    TClass::Define<TkxPopupMonthCalendar, TkxMonthCalendar>(u"TkxPopupMonthCalendar");

void RegisterCalendarClasses() {
  static const bool done = [] {
    RegisterKxControlClasses();
    RegisterClasses(
        {&TkxMonthCalendar::Class, &TkxPopupMonthCalendar::Class, &TkxCalButton::Class});
    return true;
  }();
  (void)done;
}

void InitializeCalendar() {
  RegisterCalendarClasses();
  RegisterDateEditClasses();
  RegisterPickerCalendar();
}

void FinalizeCalendar() {}

}  // namespace kx
