// TDateTimePicker: a date or a time shown in the locale's format as fields (day, month, year or
// hour, minute, second, AM/PM) edited one at a time from the keyboard or stepped by up/down
// buttons inside the control's right edge.
#pragma once
#include "host/rtl/DateUtils.h"
#include "host/vcl/ComCtrls.h"

namespace vcl {

enum TDateTimeKind { dtkDate, dtkTime };
constexpr TEnumNames EnumNames(TDateTimeKind) { return {u"TDateTimeKind", u"dtkDate dtkTime"}; }
enum TDTDateMode { dmComboBox, dmUpDown };
constexpr TEnumNames EnumNames(TDTDateMode) { return {u"TDTDateMode", u"dmComboBox dmUpDown"}; }
enum TDTDateFormat { dfShort, dfLong };
constexpr TEnumNames EnumNames(TDTDateFormat) { return {u"TDTDateFormat", u"dfShort dfLong"}; }

class TDateTimePicker : public TCustomControl {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  explicit TDateTimePicker(TComponent* owner);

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
  // Kept and written back; dates are stepped by the up/down buttons in either mode for now.
  TDTDateMode DateMode() const { return FDateMode; }
  void SetDateMode(TDTDateMode v) { FDateMode = v; }
  // Raised after every change the user makes.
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
  // The up/down buttons.
  TUpDown* Button() const { return FButton; }

  void Dispatch(TMessage& message) override;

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
  };
  void Rebuild();
  void PlaceButton();
  void ButtonClick(TObject* sender, TUDBtnType button);
  // Stepping wraps a day round its month; a typed day past the month's end is its last day.
  enum class TFieldEntry { Step, Typed };
  // Sets the field's number (the day kept inside its month) and raises OnChange.
  void SetFieldValue(char16_t kind, int value, TFieldEntry how);
  void ChangeByUser(TDateTime v);
  void CommitTyped();
  int FieldAt(int x);
  int NextEditable(int from, int dir) const;

  TDateTimeKind FKind = dtkDate;
  TDTDateMode FDateMode = dmComboBox;
  TDTDateFormat FDateFormat = dfShort;
  TDateTime FDateTime = 0;
  TDate FMinDate = 0, FMaxDate = 0;
  String FText;
  std::vector<Field> FFields;
  int FField = -1;
  String FTyped;  // digits typed into the field so far
  TUpDown* FButton = nullptr;
};

void RegisterDateTimePickerClass();

}  // namespace vcl
