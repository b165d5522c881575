// The month calendar: TkxMonthCalendar, a panel that draws a month as a header with the month
// and year, four arrow buttons stepping the month or the year (TkxCalButton), a row of weekday
// names, six weeks of day numbers with the selected day marked, optional ISO week numbers on
// the left and an optional today line at the bottom; a click on the header opens a menu of the
// twelve months. TkxPopupMonthCalendar is the same calendar in a borderless pop-up window that
// never takes the activation. The grid arithmetic (first cell, month length, the rows' week
// numbers) is kept in free functions that the paint, the hit testing and the tests share. The
// paint lives in kxCalendarPaint.cpp.
#pragma once
#include <array>
#include <memory>
#include <unordered_map>

#include "controls/kxButtons.h"
#include "controls/kxPanels.h"
#include "host/rtl/DateUtils.h"

namespace vcl {
class TPopupMenu;
struct TAccessibleInfo;
}  // namespace vcl

namespace kx {

// The weekday of the grid's first column; stored by these names.
enum class TkxDaysOfWeek { Sun, Mon, Tue, Wed, Thu, Fri, Sat };
// The names under which first weekdays are stored.
constexpr vcl::TEnumNames EnumNames(TkxDaysOfWeek) {
  return {u"TkxDaysOfWeek", u"Sun Mon Tue Wed Thu Fri Sat"};
}

// The background a date edit gives its pop-up calendar: the panel, the form background or the
// edit field look.
enum TkxCalBackgroundStyle { kxcasPanel, kxcasFormBackground, kxcasEdit };
// The names under which calendar backgrounds are stored in window descriptions.
constexpr vcl::TEnumNames EnumNames(TkxCalBackgroundStyle) {
  return {u"TkxCalBackgroundStyle", u"kxcasPanel kxcasFormBackground kxcasEdit"};
}

// ---- grid arithmetic ---------------------------------------------------------------------------
// The grid has rows 1 to 6 and columns 0 to 6; the cell in row r and column c stands for day
// FirstCellDay + c + 7 (r - 1) of the month and shows it only when that lies in 1 .. the month's
// length (no days of the neighbouring months are shown).

// Days of a month of a year (leap years by the Gregorian rule).
int CalendarDaysInMonth(int year, int month);
// The day number of row 1, column 0: 1 minus the column of the month's first day, so -5 when
// the first falls on the weekday before firstDay (column 6) and 1 when it falls on firstDay.
int CalendarFirstCellDay(int year, int month, TkxDaysOfWeek firstDay);
// The week numbers drawn beside rows 1 to 6 (index 0 is row 1); 0 for a row without days. With
// Sun first a row takes the ISO week of its last day in the month (its Saturday, or the month's
// last day), with any other first day the ISO week of its first day in the month. With Sun
// first a number equal to the previous row's (a lone Sunday ending the month) is raised by one,
// but not above 52; when the raised number passes the last ISO week of that year (a lone Sunday
// after the last full week of December) the row shows 1, the first week of the next year.
std::array<int, 6> CalendarWeekNumbers(int year, int month, TkxDaysOfWeek firstDay);

// Colours that replace the style's in a calendar's paint; clNone keeps the style's. System
// colours are taken through the style.
struct TkxCalendarColors {
  vcl::TColor Back = vcl::clNone;       // the whole face, around the month
  vcl::TColor Text = vcl::clNone;       // weekday names, day numbers, the today line
  vcl::TColor TitleBack = vcl::clNone;  // the header band behind the month and year
  vcl::TColor TitleText = vcl::clNone;  // the month and year
  vcl::TColor MonthBack = vcl::clNone;  // behind the weekday names and the days
  // Whether every colour is the same.
  bool operator==(const TkxCalendarColors&) const = default;
};

// ---- TkxCalButton ------------------------------------------------------------------------------
// A button of the calendar's header: the normal button face with one or two arrows over it in
// the colour the face painting left. DrawCode 0 one left arrow, 1 one right arrow (centred in
// the button), 2 two left arrows, 3 two right arrows (centred in the halves (5, 0, W div 2, H)
// and (W div 2, 0, W - 5, H)); any other code no arrow.
class TkxCalButton : public TkxButton {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // A header button without arrows (DrawCode -1).
  explicit TkxCalButton(vcl::TComponent* owner);

  // The arrows drawn (see the class comment).
  int DrawCode = -1;
  // Whether the erase phase paints the button (pop-up calendars turn it off).
  void SetDrawOnBackground(bool value) { FDrawOnBackground = value; }

 protected:
  void DrawControl(vcl::TCanvas* canvas, TkxsCtrlState state) override;
};

// ---- TkxMonthCalendar --------------------------------------------------------------------------
// A month calendar: a header with the month and year between four stepping buttons (and a month
// menu), an optional weekday row and week numbers, the day grid and an optional today line. The
// arrow keys, Home/End, Page Up/Down (months; with Ctrl years) and the mouse choose a day.
class TkxMonthCalendar : public TkxPanel {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // A calendar on today's date with its four repeating stepping buttons and the month menu.
  explicit TkxMonthCalendar(vcl::TComponent* owner);
  ~TkxMonthCalendar() override;

  // ---- properties --------------------------------------------------------------------------
  // The shown and selected date (a time of day is kept until a step or a click replaces the
  // date). Held within 1 January 0001 .. 31 December 9999; NaN keeps the date in force.
  vcl::TDate Date() const { return FDate; }
  void SetDate(vcl::TDate value);
  // Shows the ISO week numbers beside the rows (see CalendarWeekNumbers).
  bool WeekNumbers() const { return FWeekNumbers; }
  void SetWeekNumbers(bool value);
  // Shows the today line under the grid; a click on it chooses today.
  bool ShowToday() const { return FShowToday; }
  void SetShowToday(bool value);
  // When set (and after loading with it set) the date becomes the current date and time.
  bool TodayDefault() const { return FTodayDefault; }
  void SetTodayDefault(bool value);
  // The weekday of the grid's first column.
  TkxDaysOfWeek FirstDayOfWeek() const { return FFirstDayOfWeek; }
  void SetFirstDayOfWeek(TkxDaysOfWeek value);
  // Colours replacing the style's (see TkxCalendarColors).
  const TkxCalendarColors& Colors() const { return FColors; }
  void SetColors(const TkxCalendarColors& value);
  // Draws the today line bold; the day numbers stay regular except the selected one.
  bool BoldDays() const { return FBoldDays; }
  void SetBoldDays(bool value);
  // A click on the month's name in the header drops a menu of the twelve months.
  bool ShowMonthMenu() const { return FShowMonthMenu; }
  void SetShowMonthMenu(bool value) { FShowMonthMenu = value; }
  // Raised after a day or the today line was clicked (never when Date is set by code).
  const vcl::TNotifyEvent& OnNumberClick() const { return FOnNumberClick; }
  void SetOnNumberClick(const vcl::TNotifyEvent& e) { FOnNumberClick = e; }

  // ---- operations ----------------------------------------------------------------------------
  // The button steps: each raises Click afterwards, also when the step was refused.
  void PriorMonthClick(vcl::TObject* sender = nullptr);
  void NextMonthClick(vcl::TObject* sender = nullptr);
  void PriorYearClick(vcl::TObject* sender = nullptr);
  void NextYearClick(vcl::TObject* sender = nullptr);
  // Steps the month by k (-1 or +1) within the year, clamping the day; the time is dropped.
  void OffsetMonth(int k);
  // Steps the year by k, clamping the day; refused (false, nothing changes) outside
  // 1761 .. 9999. The time is dropped.
  bool OffsetYear(int k);
  // Places the four buttons along the top edge.
  void ArrangeButtons();
  // The day number of the grid's first cell (see CalendarFirstCellDay), and the length of the month
  // shown.
  int FirstCellDay() const;
  int DaysThisMonth() const;
  // The day under a point by the last paint's geometry, or 0.
  int DayAtPoint(int x, int y) const;
  // Adds the twelve long month names once.
  void FillMonthMenu();
  // Shows the month of the chosen menu item (its position in the menu), keeping the day where
  // the month has it.
  void MonthMenuClick(vcl::TObject* sender);
  // Moves the selected day by `days` (crossing months and years); the time is dropped. A move
  // past the first or last date the calendar can hold does nothing (false).
  bool StepDays(int days);
  // Chooses the selected day as a click on it would: the time goes and OnNumberClick follows.
  void ChooseDay();
  // What an assistive technology reads: a table of the month's days (the selected one
  // selected), each chosen as a click on it would, after the stepping buttons.
  void DescribeAccessible(vcl::TAccessibleInfo& info);

  // ---- state -----------------------------------------------------------------------------------
  // Stepping button `index`: 0 previous month, 1 next month, 2 previous year, 3 next year.
  TkxCalButton* Button(int index) const { return FBtns.at(size_t(index)); }
  // The month menu, and whether it is showing.
  vcl::TPopupMenu* MonthMenu() const { return FMonthMenu; }
  bool MenuPopup() const { return FMenuPopup; }
  // Whether the system language is Chinese (the weekday row then shows one character a day).
  bool IsChina() const { return FIsChina; }
  // The today line's rectangle of the last paint, and whether the pointer is over it.
  const vcl::TRect& TodayRect() const { return FTodayR; }
  bool InTodayRect() const { return FInTodayR; }
  // The text colour and the colour of the selected day and today of the last paint.
  vcl::TColor CalendarFontColor() const { return CalFontColor; }
  vcl::TColor CalendarActiveFontColor() const { return CalActiveFontColor; }
  // The colour of the week numbers of the last paint.
  vcl::TColor WeekNumberColor() const { return FWeekColor; }
  // How many texts the paints measured (a repaint with the same font and scale measures none).
  int TextMeasureCount() const { return FMeasureCount; }
  // How many measured texts are kept (bounded: they go when the month shown changes).
  size_t KeptExtentCount() const { return FExtents[0].size() + FExtents[1].size(); }

  // Geometry of the last paint (0 before the first).
  ///@{
  int BevelTop = 0;
  int RowsTop = 0;  // the top of row 1 less CellH: BevelTop + 3, scaled
  int CellW = 0;
  int CellH = 0;
  int BottomOffset = 0;
  ///@}

 protected:
  void Loaded() override;
  void ChangeScale(int M, int D, bool isDpiChange) override;
  void WMSize(vcl::TMessage& message) override;
  void DrawControl(vcl::TCanvas* canvas, TkxsCtrlState state) override;
  void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
  void MouseMove(vcl::TShiftState shift, int x, int y) override;
  void CMMouseLeave(vcl::TMessage& message) override;
  // Keys of a focused calendar: Left/Right a day, Up/Down a week, PageUp/PageDown a month
  // (with Ctrl a year, as the buttons), Home/End the month's first and last day, Enter and
  // Space choose the day.
  void KeyDown(vcl::Word& key, vcl::TShiftState shift) override;
  void WndProc(vcl::TMessage& message) override;

  // ==== Painting: defined in kxCalendarPaint.cpp ===============================================
  void DrawCalendar(vcl::TCanvas* canvas);
  // The selected day's cell; sets the canvas font colour for its number.
  void DrawCurrentDayCell(const vcl::TRect& rect, vcl::TCanvas* canvas);

  bool FShowMonthMenu = true;
  bool FMenuPopup = false;
  vcl::TPopupMenu* FMonthMenu = nullptr;
  bool FIsChina = false;
  bool FWeekNumbers = false;
  bool FShowToday = false;
  bool FTodayDefault = false;
  std::array<TkxCalButton*, 4> FBtns{};
  vcl::TDate FDate = 0;
  TkxDaysOfWeek FFirstDayOfWeek = TkxDaysOfWeek::Sun;
  vcl::TColor CalFontColor = vcl::clBlack;
  vcl::TColor CalActiveFontColor = vcl::clBlack;
  vcl::TNotifyEvent FOnNumberClick;
  bool FBoldDays = false;
  TkxCalendarColors FColors;
  vcl::TRect FTodayR;
  bool FInTodayR = false;

 private:
  // The grid rectangle of a paint: the control less the week-number column and the today line.
  vcl::TRect GridRect() const;
  // The extent of a text in the canvas font, kept until the font or the scale changes.
  vcl::TSize Extent(vcl::TCanvas* canvas, vcl::StringView text);
  // How many characters of the weekday names the row shows: decided once per font, density,
  // cell width and names at the design density (100 %), so every density shows the same
  // abbreviation.
  size_t DayNameLength(const std::array<vcl::String, 7>& names, int cellWidth);

  struct TExtentKey {
    vcl::String Name;
    int Height = 0;
    int PixelsPerInch = 0;
    vcl::TFontStyles Style;
    double Scale = 0;
    int Month = 0;  // year * 12 + month shown: its header and today line are new texts
    bool operator==(const TExtentKey&) const = default;
  };
  TExtentKey FExtentKey;
  struct TNameLengthKey {
    TExtentKey Font;
    int CellWidth = 0;
    std::array<vcl::String, 7> Names;
    bool operator==(const TNameLengthKey&) const = default;
  };
  TNameLengthKey FNameLengthKey;
  size_t FNameLength = 0;
  std::unordered_map<vcl::String, vcl::TSize> FExtents[2];  // [bold]
  int FMeasureCount = 0;
  vcl::TColor FWeekColor = vcl::clBlack;
};

// ---- TkxPopupMonthCalendar --------------------------------------------------------------------
// The calendar in a pop-up window (WS_POPUP | WS_CLIPCHILDREN, a tool window with a drop shadow)
// that a click never activates, so the control that opened it keeps the focus. It paints in the
// paint phase only, with a flat border around the panel's pop-up look.
class TkxPopupMonthCalendar : public TkxMonthCalendar {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // A hidden pop-up calendar.
  explicit TkxPopupMonthCalendar(vcl::TComponent* owner);

 protected:
  void CreateParams(vcl::TCreateParams& params) override;
  void WMMouseActivate(vcl::TMessage& message) override;
};

// Registers the calendar classes for window descriptions; calling it again does nothing.
void RegisterCalendarClasses();
// Makes the host's date-time pickers drop this calendar from their button (kxPickerCalendar.cpp).
void RegisterPickerCalendar();
void InitializeCalendar();
void FinalizeCalendar();

}  // namespace kx
