// TkxTimeEdit: a masked single-line edit for a time of day in 24-hour or 12-hour form, with
// optional seconds and milliseconds. The field under the caret (hours, minutes, seconds,
// milliseconds or the AM/PM suffix) steps with the Up and Down keys, the wheel and two optional
// stacked spin buttons; Left and Right go from field to field; typing and pasting are checked
// so that the text stays a valid time.
//
// The text has fixed positions (counted from 0): hours 0-1, minutes 3-4, seconds 6-7,
// milliseconds 9-11 after a '.', and in 12-hour form a space and the locale's morning or
// afternoon string (TimeAMString / TimePMString, AM and PM when they do not suit a fixed-width
// field) at the end; the separators between hours, minutes and seconds are the locale's time
// separator.
#pragma once
#include "controls/kxEdits.h"
#include "host/rtl/DateUtils.h"

namespace vcl {
struct TAccessibleInfo;
}

namespace kx {

// A 24-hour clock, or a 12-hour clock with the locale's morning and afternoon suffix.
enum TkxTimeFormat { kxtf24Hour, kxtf12Hour };
// The names under which time formats are stored in window descriptions.
constexpr vcl::TEnumNames EnumNames(TkxTimeFormat) {
  return {u"TkxTimeFormat", u"kxtf24Hour kxtf12Hour"};
}

// The fields of the text, in the order the caret meets them.
enum class TkxTimeField { Hours, Minutes, Seconds, Milliseconds, AmPm };

// The time edit (see the file's comment).
class TkxTimeEdit : public TkxCustomEdit {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // A 24-hour edit with seconds, without milliseconds and without spin buttons.
  explicit TkxTimeEdit(vcl::TComponent* owner);

  // Whether the two spin buttons show. Default false.
  bool ShowUpDown() const { return FShowUpDown; }
  // Shows or hides the spin buttons: the right one steps up, the left one down.
  void SetShowUpDown(bool v);
  // Whether the seconds field shows. Default true.
  bool ShowSec() const { return FShowSec; }
  // A change rewrites the mask and resets the text to midnight.
  void SetShowSec(bool v);
  // Whether the milliseconds field shows (only with seconds). Default false.
  bool ShowMSec() const { return FShowMSec; }
  // A change rewrites the mask and resets the text to midnight (no effect on the mask while
  // seconds are hidden).
  void SetShowMSec(bool v);
  // The clock the text uses. Default kxtf24Hour.
  TkxTimeFormat TimeFormat() const { return FTimeFormat; }
  // Always rewrites the mask and resets the text to midnight.
  void SetTimeFormat(TkxTimeFormat v);

  // The text as shown.
  vcl::String Time() const { return Text(); }
  // Hours at 0-1, minutes at 3-4, seconds at 6-7 (when shown), milliseconds at 9-11 after a
  // '.' (when shown); " AM" / " PM" at the end is honoured in either form. The text is kept
  // unchanged when a field is not a number or a part is out of range.
  void SetTime(const vcl::String& value);
  // The time of day shown, as the host's time value.
  vcl::TTime TimeValue() const;
  // NaN keeps the time in force; a value beyond the date range is held at its nearest end.
  void SetTimeValue(vcl::TTime value);
  // With ShowMSec: the shown digits as milliseconds since 00:00 (the AM/PM suffix not
  // applied; 0 when a field is not a number); otherwise 0.
  int Milliseconds() const;
  // With ShowMSec: writes the digits (the AM/PM suffix is kept); ignored otherwise. The text is
  // kept unchanged for a negative value or hours the form cannot show (above 23, or outside
  // 1 .. 12 in 12-hour form).
  void SetMilliseconds(int value);

  // The parts of the shown time as a 24-hour value (blanks read 0, clamped to their ranges).
  void DecodeTime(vcl::Word& hour, vcl::Word& min, vcl::Word& sec, vcl::Word& msec) const;
  // Writes the time in the current form; out-of-range parts leave the text unchanged (false).
  bool EncodeTime(vcl::Word hour, vcl::Word min, vcl::Word sec, vcl::Word msec);

  // The field a caret position lies in (a position of the separator after a field still
  // belongs to that field).
  TkxTimeField FieldAt(int pos) const;
  TkxTimeField FieldUnderCaret() const { return FieldAt(SelStart()); }
  // One step of the field under the caret, wrapping around; focuses the edit first and keeps
  // the caret. A read-only edit does not change.
  void StepUp() { Step(1); }
  void StepDown() { Step(-1); }

  void GetEditRect(vcl::TRect& r) override { GetStackedButtonsEditRect(r); }
  // The mask's check runs, but an incomplete time raises no error.
  void ValidateEdit() override;
  // Through the mask; a paste that leaves no valid time is taken back.
  void PasteFromClipboard() override;

 protected:
  bool CanScaleButtons() override { return false; }
  void KeyDown(vcl::Word& key, vcl::TShiftState shift) override;
  void KeyPress(vcl::Char& key) override;
  void WndProc(vcl::TMessage& message) override;

 private:
  // The parts read from a text by the fixed positions (blanks as 0); false when a field is not
  // a number.
  struct TParts {
    int Hour = 0, Min = 0, Sec = 0, MSec = 0;
  };
  bool ReadParts(vcl::StringView text, TParts& parts) const;
  // The suffixes of the 12-hour form, in upper case and of one length.
  struct TAmPm {
    vcl::String Am, Pm;
  };
  static TAmPm AmPmStrings();
  int SuffixLength() const;
  // Whether a text ends in the afternoon's suffix.
  bool IsPm(vcl::StringView text) const;
  bool Is12Hour() const { return FTimeFormat == kxtf12Hour; }
  // Milliseconds are shown only together with seconds.
  bool MSecShown() const { return FShowSec && FShowMSec; }
  // The mask of the current form and its midnight text, written to the edit.
  void ResetMask();
  vcl::String FormatDigits(const TParts& parts) const;
  void WriteText(const vcl::String& text);
  void Step(int delta);
  void UpClick(vcl::TObject*) { StepUp(); }
  void DownClick(vcl::TObject*) { StepDown(); }
  // Whether the text is a time the form can show.
  bool IsValidText(vcl::StringView text) const;
  void PasteChecked(vcl::TMessage& message);
  // For assistive technologies: its text, and the time of day as a value in seconds.
  void DescribeAccessible(vcl::TAccessibleInfo& info);

  bool FShowMSec = false;
  bool FShowSec = true;
  bool FShowUpDown = false;
  TkxTimeFormat FTimeFormat = kxtf24Hour;
  TAmPm FAmPm{u"AM", u"PM"};  // the suffixes of the text as written by the last reset
};

// Registers TkxTimeEdit with the streaming system (the library's start-up calls it).
void RegisterTimeEditClasses();
// The unit kxExtControls.
void InitializeExtControls();
void FinalizeExtControls();

}  // namespace kx
