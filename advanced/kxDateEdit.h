// TkxDateEdit: a masked edit for a date typed in the locale's short date order, with a month
// calendar dropping down from its right button. The date lives in the owned pop-up calendar;
// the text follows it both ways (writing Date writes the text, a keystroke that leaves a valid
// date moves the calendar). Date 0 stands for no date and shows the empty mask.
#pragma once
#include "advanced/kxCalendar.h"
#include "controls/kxEdits.h"

namespace kx {

class TkxCustomImageCollection;

// How the drop-down closes.
enum class TkxCloseUp { Cancel, Accept };

// The date edit (see the file's comment).
class TkxDateEdit : public TkxCustomEdit {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // An edit showing the empty mask (Date 0) with its calendar pop-up closed.
  explicit TkxDateEdit(vcl::TComponent* owner);
  ~TkxDateEdit() override;

  // ---- properties ------------------------------------------------------------------------------
  // The character shown in the mask's empty places. Default a space.
  vcl::Char BlanksChar() const { return FBlanksChar; }
  // Stores the blank character and rebuilds the edit mask with it; a control character, a digit
  // or the date separator keeps the blank in force.
  void SetBlanksChar(vcl::Char value);
  // The calendar's date. Writing it writes the text (the empty mask for 0) and raises
  // OnDateChange. Held within years 1 .. 9999, as the calendar holds it.
  vcl::TDate Date() const;
  void SetDate(vcl::TDate value);
  bool TodayDefault() const { return FTodayDefault; }
  // Turning it on also sets Date to the current date and time.
  void SetTodayDefault(bool value);
  // The pop-up calendar's size in pixels (the calendar's own property).
  int CalendarWidth() const { return FMonthCalendar->Width(); }
  void SetCalendarWidth(int value) { FMonthCalendar->SetWidth(value); }
  int CalendarHeight() const { return FMonthCalendar->Height(); }
  void SetCalendarHeight(int value) { FMonthCalendar->SetHeight(value); }
  // The pop-up calendar's font; setting copies the given font.
  vcl::TFont* CalendarFont() const { return FMonthCalendar->Font(); }
  void SetCalendarFont(vcl::TFont* value) { FMonthCalendar->Font()->Assign(value); }
  // Whether the calendar shows the days with a date in bold (the calendar's BoldDays).
  bool CalendarBoldDays() const { return FMonthCalendar->BoldDays(); }
  void SetCalendarBoldDays(bool value) { FMonthCalendar->SetBoldDays(value); }
  // The calendar pop-up's background: a panel, the styled form background or an edit; applied when
  // it opens.
  TkxCalBackgroundStyle CalendarBackgroundStyle() const { return FCalendarBackgroundStyle; }
  void SetCalendarBackgroundStyle(TkxCalBackgroundStyle value) { FCalendarBackgroundStyle = value; }
  // The image collection and index of the calendar pop-up's wallpaper (free-notified); nullptr and
  // -1 (the defaults) for none. Applied when it opens.
  TkxCustomImageCollection* CalendarWallpapers() const { return FCalendarWallpapers; }
  void SetCalendarWallpapers(TkxCustomImageCollection* value);
  int CalendarWallpaperIndex() const { return FCalendarWallpaperIndex; }
  void SetCalendarWallpaperIndex(int value) { FCalendarWallpaperIndex = value; }
  // The calendar's first day of the week, its week numbers column and its "Today" line (the
  // calendar's own properties).
  TkxDaysOfWeek FirstDayOfWeek() const { return FMonthCalendar->FirstDayOfWeek(); }
  void SetFirstDayOfWeek(TkxDaysOfWeek value) { FMonthCalendar->SetFirstDayOfWeek(value); }
  bool WeekNumbers() const { return FMonthCalendar->WeekNumbers(); }
  void SetWeekNumbers(bool value) { FMonthCalendar->SetWeekNumbers(value); }
  bool ShowToday() const { return FMonthCalendar->ShowToday(); }
  void SetShowToday(bool value) { FMonthCalendar->SetShowToday(value); }
  // Fired when Date is written: by code, by a pick in the calendar or by typing a valid date.
  const vcl::TNotifyEvent& OnDateChange() const { return FOnDateChange; }
  void SetOnDateChange(const vcl::TNotifyEvent& e) { FOnDateChange = e; }

  // ---- operations ------------------------------------------------------------------------------
  // Whether the current text is a valid date.
  bool IsDateInput() const;
  bool IsCalendarVisible() const;
  TkxPopupMonthCalendar* Calendar() const { return FMonthCalendar; }
  // Closes the calendar without accepting when it shows, else opens it.
  void ButtonClick(vcl::TObject* sender = nullptr);
  // Opens the calendar below the edit (above it near the work area's bottom); nothing when
  // read-only.
  virtual void DropDown();
  // Hides the calendar. Accepting writes its date into the text; cancelling restores the date
  // it opened with (unless TodayDefault, where the calendar owns the date).
  void CloseUp(TkxCloseUp how);
  // The date in the display format; 0 (no date) gives the empty text.
  vcl::String DateToText(vcl::TDateTime date) const;
  vcl::TDateTime TextToDate(vcl::StringView text) const;
  bool IsDateText(vcl::StringView text) const;
  // An incomplete date leaves without an error and the focus is not held.
  void ValidateEdit() override;

 protected:
  void Loaded() override;
  void Change() override;
  void KeyDown(vcl::Word& key, vcl::TShiftState shift) override;
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;
  void WndProc(vcl::TMessage& message) override;

  bool StopCheck = false;

 private:
  // Writes the text from the calendar's date without reading it back.
  void WriteDateText();
  // Handles a key while the calendar shows; every key is taken.
  void CalendarKey(vcl::Word key);
  // Moves the calendar's date by whole days, kept within years 1 .. 9999.
  void StepDays(int days);
  void CalendarNumberClick(vcl::TObject* sender);
  void CalendarMouseUp(vcl::TObject* sender, vcl::TMouseButton button, vcl::TShiftState shift,
                       int x, int y);
  void RaiseDateChange();

  bool FTodayDefault = false;
  vcl::Char FBlanksChar = u' ';
  bool FDateSelected = false;
  TkxCalBackgroundStyle FCalendarBackgroundStyle = kxcasPanel;
  TkxCustomImageCollection* FCalendarWallpapers = nullptr;
  int FCalendarWallpaperIndex = -1;
  TkxPopupMonthCalendar* FMonthCalendar = nullptr;
  vcl::TNotifyEvent FOnDateChange;
  vcl::TDateTime FOldDateValue = 0;
};

// Registers TkxDateEdit with the streaming system (the library's start-up calls it).
void RegisterDateEditClasses();

}  // namespace kx
