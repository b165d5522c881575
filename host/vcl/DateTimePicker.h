// TDateTimePicker: a date or a time shown in the locale's format as fields (day, month, year or
// hour, minute, second, AM/PM) edited one at a time from the keyboard or stepped by up/down
// buttons inside the control's right edge; in dmComboBox mode a date drops a month calendar
// when a higher layer has registered one (TDateTimePickerDropDown).
#pragma once
#include <memory>
#include "host/rtl/DateUtils.h"
#include "host/vcl/ComCtrls.h"

namespace vcl {

enum TDateTimeKind { dtkDate, dtkTime };
constexpr TEnumNames EnumNames(TDateTimeKind) { return {u"TDateTimeKind", u"dtkDate dtkTime"}; }
enum TDTDateMode { dmComboBox, dmUpDown };
constexpr TEnumNames EnumNames(TDTDateMode) { return {u"TDTDateMode", u"dmComboBox dmUpDown"}; }
enum TDTDateFormat { dfShort, dfLong };
constexpr TEnumNames EnumNames(TDTDateFormat) { return {u"TDTDateFormat", u"dfShort dfLong"}; }
enum TDTCalAlignment { dtaLeft, dtaRight };
constexpr TEnumNames EnumNames(TDTCalAlignment) { return {u"TDTCalAlignment", u"dtaLeft dtaRight"}; }

class TDateTimePicker;

// The colours of a picker's drop-down calendar. A colour left at its default leaves the colour
// of the style that applies; another is painted as it is (system colours through the style).
class TMonthCalColors : public TPersistent {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  explicit TMonthCalColors(TControl* owner = nullptr) : FOwner(owner) {}
  void Assign(TPersistent* source) override;
  TPersistent* GetOwner() const override;

  // Around the month: the header's sides, the today line.
  TColor BackColor() const { return FBackColor; }
  void SetBackColor(TColor v) { FBackColor = v; }
  // The day numbers and weekday names.
  TColor TextColor() const { return FTextColor; }
  void SetTextColor(TColor v) { FTextColor = v; }
  // The header band with the month and year, and their text.
  TColor TitleBackColor() const { return FTitleBackColor; }
  void SetTitleBackColor(TColor v) { FTitleBackColor = v; }
  TColor TitleTextColor() const { return FTitleTextColor; }
  void SetTitleTextColor(TColor v) { FTitleTextColor = v; }
  // Behind the weekday names and the days.
  TColor MonthBackColor() const { return FMonthBackColor; }
  void SetMonthBackColor(TColor v) { FMonthBackColor = v; }
  // Days of the neighbouring months: the calendar shows none, so this is kept and written back.
  TColor TrailingTextColor() const { return FTrailingTextColor; }
  void SetTrailingTextColor(TColor v) { FTrailingTextColor = v; }

  static constexpr TColor DefaultBackColor = clWindow, DefaultTextColor = clWindowText,
                          DefaultTitleBackColor = clActiveCaption, DefaultTitleTextColor = clWhite,
                          DefaultMonthBackColor = clWhite,
                          DefaultTrailingTextColor = clInactiveCaptionText;

 private:
  TControl* FOwner;
  TColor FBackColor = DefaultBackColor, FTextColor = DefaultTextColor,
         FTitleBackColor = DefaultTitleBackColor, FTitleTextColor = DefaultTitleTextColor,
         FMonthBackColor = DefaultMonthBackColor, FTrailingTextColor = DefaultTrailingTextColor;
};

// The month calendar that drops down from a date picker. This layer has none of its own: a
// higher layer registers a factory, and a picker then drops its calendar; without one the date
// is stepped by the up/down buttons in every mode. The calendar reports back through
// TDateTimePicker::CloseUp.
class TDateTimePickerDropDown {
 public:
  virtual ~TDateTimePickerDropDown() = default;
  // Shows the calendar on `date` below `field` (screen coordinates; above it when the work area
  // ends first).
  virtual void Show(const TRect& field, TDate date) = 0;
  virtual void Hide() = 0;
  // A key pressed in the picker while the calendar shows (arrows, pages, Enter, Escape).
  virtual void Key(Word key) = 0;
  // The calendar's window: the focus going there keeps it open.
  virtual HWND Window() const = 0;
};
using TDateTimePickerDropDownFactory = std::unique_ptr<TDateTimePickerDropDown> (*)(TDateTimePicker* picker);
// Registers the factory (nullptr: none); pickers ask for it when they first drop down.
void SetDateTimePickerDropDownFactory(TDateTimePickerDropDownFactory factory);

// How a dropped calendar closes.
enum class TDropDownClose { Cancel, Accept };

class TDateTimePicker : public TCustomControl {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  explicit TDateTimePicker(TComponent* owner);
  ~TDateTimePicker() override;

  // ---- properties ----
  TDateTimeKind Kind() const { return FKind; }
  void SetKind(TDateTimeKind v);
  // The moment shown; kept within MinDate .. MaxDate (either 0: no bound) and the years
  // 1 .. 9999. Date and Time read and write its two halves.
  TDateTime DateTime() const { return FDateTime; }
  void SetDateTime(TDateTime v);
  TDate Date() const;
  void SetDate(TDate v);
  TTime Time() const;
  void SetTime(TTime v);
  TDate MinDate() const { return FMinDate; }
  void SetMinDate(TDate v);
  TDate MaxDate() const { return FMaxDate; }
  void SetMaxDate(TDate v);
  TDTDateFormat DateFormat() const { return FDateFormat; }
  void SetDateFormat(TDTDateFormat v);
  // A picture of the control's own instead of the locale's (empty: the locale's): d dd the day,
  // ddd dddd its name; M MM the month, MMM MMMM its name; y yy yyyy the year; h hh the hour of
  // a 12-hour clock, H HH of a 24-hour one; m mm minutes; s ss seconds; t tt AM/PM by its
  // first letter or whole; 'quoted' text ('' a quote); any other character stands as it is.
  const String& Format() const { return FFormat; }
  void SetFormat(const String& v);
  // Which edge of the control the dropped calendar lines up with.
  TDTCalAlignment CalAlignment() const { return FCalAlignment; }
  void SetCalAlignment(TDTCalAlignment v) { FCalAlignment = v; }
  // The dropped calendar's colours (taken each time it drops).
  TMonthCalColors* CalColors() const { return FCalColors.get(); }
  void SetCalColors(TMonthCalColors* v) {
    if (v) FCalColors->Assign(v);
  }
  // dmComboBox: a date drops a calendar from the button in the right edge (when one is
  // registered); dmUpDown, and every time, steps the field with up/down buttons.
  TDTDateMode DateMode() const { return FDateMode; }
  void SetDateMode(TDTDateMode v);
  // A check box before the text: unchecked, the value shows greyed (there is no date or time);
  // a click on it or Space toggles Checked, and any change the user makes checks it.
  bool ShowCheckbox() const { return FShowCheckbox; }
  void SetShowCheckbox(bool v);
  bool Checked() const { return FChecked; }
  void SetChecked(bool v);
  // Raised after every change the user makes (Checked too).
  TNotifyEvent OnChange;

  // ---- fields ----
  // The text shown, and the index of the field the keys edit (-1 when the format has none).
  const String& DisplayText() const { return FText; }
  int FieldIndex() const { return FField; }
  int FieldCount() const { return int(FFields.size()); }
  // The field's letter: 'y' 'm' 'd' (date), 'h' 'n' 's' 'a' (hour, minute, second, AM/PM).
  char16_t FieldKind(int index) const;
  // Where a field's text starts and ends in the client area.
  TRect FieldRect(int index);
  // Makes a field the one the keys edit (out of range: kept).
  void SelectField(int index);
  // Adds delta to the selected field as the user does, wrapping within the field (a day of
  // the month, hours of the day), and raises OnChange.
  void StepField(int delta);
  // The up/down buttons (hidden while the control has a drop-down button).
  TUpDown* Button() const { return FButton; }

  // ---- drop-down calendar ----
  // Whether the control drops a calendar: a date in dmComboBox mode with a registered factory.
  bool HasDropDown() const;
  // The drop-down button in client coordinates (empty without one).
  TRect DropButtonRect() const;
  bool DroppedDown() const { return FDropped; }
  // Opens the calendar on Date under the control (nothing without one, or when disabled).
  void DropDown();
  // Hides the calendar; accepting sets Date to `date` (the time kept) and raises OnChange once
  // when it differs.
  void CloseUp(TDropDownClose how, TDate date = 0);

  void Dispatch(TMessage& message) override;
  // The calendar goes before the controls it owns are torn down.
  void BeforeDestruction() override;

 protected:
  void Paint() override;
  void Resize() override;
  void Loaded() override;
  void KeyDown(Word& key, TShiftState shift) override;
  void KeyPress(Char& key) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void CreateParams(TCreateParams& params) override;

 private:
  struct Field {
    char16_t Kind;  // as FieldKind; 0 for text that is not edited (a day's name)
    int Start, Length;
    bool TwelveHour = false;  // an hour of a 12-hour clock
  };
  void Rebuild();
  // The fields of a custom Format.
  void BuildCustom();
  void PlaceButton();
  void ButtonClick(TObject* sender, TUDBtnType button);
  // Whether a key opens or closes the calendar (Alt+Down, Alt+Up, F4); the key is then taken.
  bool DropDownKey(Word key, TShiftState shift);
  // Stepping wraps a day round its month; a typed day past the month's end is its last day.
  enum class TFieldEntry { Step, Typed };
  // Sets the field's number (the day kept inside its month) and raises OnChange.
  void SetFieldValue(char16_t kind, int value, TFieldEntry how);
  void ChangeByUser(TDateTime v);
  void CommitTyped();
  int FieldAt(int x);
  int NextEditable(int from, int dir) const;
  // The check box (empty without one) and where the text starts.
  TRect CheckRect() const;
  int TextLeft() const;

  TDateTimeKind FKind = dtkDate;
  TDTDateMode FDateMode = dmComboBox;
  TDTDateFormat FDateFormat = dfShort;
  TDTCalAlignment FCalAlignment = dtaLeft;
  std::unique_ptr<TMonthCalColors> FCalColors;
  String FFormat;
  TDateTime FDateTime = 0;
  TDate FMinDate = 0, FMaxDate = 0;
  String FText;
  std::vector<Field> FFields;
  int FField = -1;
  String FTyped;  // digits typed into the field so far
  TUpDown* FButton = nullptr;
  std::unique_ptr<TDateTimePickerDropDown> FDropDown;  // made on the first drop
  bool FDropped = false;
  bool FShowCheckbox = false;
  bool FChecked = true;
};

void RegisterDateTimePickerClass();

}  // namespace vcl
