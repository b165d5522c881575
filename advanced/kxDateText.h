// Dates as the date edit shows and reads them, derived from the locale's short date format each
// time they are needed: the order of day, month and year, whether the year has four digits,
// the display format and edit mask built from them, writing a date, and reading a typed text
// back either position by position against the display format or freely (numbers separated by
// the locale's date separator). Two-digit years fall in the hundred years from 60 years before
// the current year.
#pragma once
#include "host/rtl/DateUtils.h"
#include "host/rtl/FormatSettings.h"

namespace kx {

// The order of the fields: the first of the letters D, M and Y (either case) in the short date
// format decides; a format without any counts as month-day-year.
enum TkxDateOrder { kxdoMDY, kxdoDMY, kxdoYMD };

// The field order of `fs`'s short date format.
TkxDateOrder DateOrder(const vcl::TFormatSettings& fs = vcl::FormatSettings());
// Whether the short date format, upper-cased, holds "YYYY".
bool FourDigitYear(const vcl::TFormatSettings& fs = vcl::FormatSettings());
// "MM/DD/YYYY", "DD/MM/YYYY" or "YYYY/MM/DD" (two Y for two-digit years); the "/" stands for
// the locale's date separator when the format is used.
vcl::String DateFormatText(const vcl::TFormatSettings& fs = vcl::FormatSettings());
// The edit mask: "!99/99/9999;1;" (or "!9999/99/99;1;" year first, "!99/99/99;1;" with
// two-digit years) followed by the blank character.
vcl::String DateMaskText(vcl::Char blanksChar = u' ',
                         const vcl::TFormatSettings& fs = vcl::FormatSettings());
// The date in the display format (0 gives 30 December 1899, the host's day zero).
vcl::String DateToText(vcl::TDateTime date, const vcl::TFormatSettings& fs = vcl::FormatSettings());

// A year below 100 moved into currentYear - 60 .. currentYear + 39; others unchanged.
int WidenTwoDigitYear(int year, int currentYear);

// A date split into its fields, not yet checked.
struct TkxDateFields {
  int Year = 0;   // 1 .. 9999 when valid
  int Month = 0;  // 1 .. 12 when valid
  int Day = 0;    // 1 .. the month's length when valid
  // Year 1..9999, month 1..12, the day within the month.
  bool Valid() const;
};

// The text read against the display format: the characters of the text at the positions of
// each field's run (spaces and the blank character left out) form its digits. A text longer
// than the format, or a field without digits, fails.
bool ReadDatePositional(vcl::StringView text, vcl::Char blanksChar, TkxDateFields& fields,
                        const vcl::TFormatSettings& fs = vcl::FormatSettings());
// The text read as N1 / N2 [/ N3] [/] with the locale's separator, numbers of at most four
// significant digits and spaces around them; without N3 the year is the current one. Nothing
// may be left over.
bool ReadDateFree(vcl::StringView text, TkxDateFields& fields,
                  const vcl::TFormatSettings& fs = vcl::FormatSettings());
// Every character a digit, the blank character or the date separator, and one of the two
// readings gives a valid date.
bool IsDateText(vcl::StringView text, vcl::Char blanksChar = u' ',
                const vcl::TFormatSettings& fs = vcl::FormatSettings());
// The date the text stands for (positional reading first, then free), or 0 when it stands for
// none.
vcl::TDateTime TextToDate(vcl::StringView text, vcl::Char blanksChar = u' ',
                          const vcl::TFormatSettings& fs = vcl::FormatSettings());

}  // namespace kx
