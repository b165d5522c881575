// The date edit's texts: order, display format and mask from the locale, and the two readings
// of a typed text.
#include "advanced/kxDateText.h"

namespace kx {

using namespace vcl;

namespace {

// Folds only ASCII a to z, so 'd', 'm' and 'y' in a format match 'D', 'M' and 'Y'; every other
// character passes unchanged.
Char Upper(Char c) { return c >= u'a' && c <= u'z' ? Char(c - u'a' + u'A') : c; }
bool IsDigit(Char c) { return c >= u'0' && c <= u'9'; }

}  // namespace

// Characters other than the three letters are skipped, so for example "yyyy-MM-dd" meets 'y' first
// and gives kxdoYMD.
TkxDateOrder DateOrder(const TFormatSettings& fs) {
  for (Char c : fs.ShortDateFormat) {
    switch (Upper(c)) {
      case u'D': return kxdoDMY;
      case u'M': return kxdoMDY;
      case u'Y': return kxdoYMD;
      default: break;
    }
  }
  return kxdoMDY;
}

bool FourDigitYear(const TFormatSettings& fs) {
  String upper;
  // So "dd/MM/yyyy" holds "YYYY", while "d/M/yy" does not.
  for (Char c : fs.ShortDateFormat) upper += Upper(c);
  return upper.find(u"YYYY") != String::npos;
}

String DateFormatText(const TFormatSettings& fs) {
  const bool four = FourDigitYear(fs);
  switch (DateOrder(fs)) {
    case kxdoDMY: return four ? u"DD/MM/YYYY" : u"DD/MM/YY";
    case kxdoYMD: return four ? u"YYYY/MM/DD" : u"YY/MM/DD";
    default: return four ? u"MM/DD/YYYY" : u"MM/DD/YY";
  }
}

String DateMaskText(Char blanksChar, const TFormatSettings& fs) {
  // The two-digit year mask is used unless the format has "YYYY"; then year-first order puts the
  // four nines in front, and both other orders put them at the end.
  String mask = u"!99/99/99;1;";
  if (FourDigitYear(fs)) mask = DateOrder(fs) == kxdoYMD ? u"!9999/99/99;1;" : u"!99/99/9999;1;";
  return mask + blanksChar;
}

String DateToText(TDateTime date, const TFormatSettings& fs) {
  return FormatDateTime(DateFormatText(fs), date, fs);
}

// Worked example with currentYear 2024: b is 1964 and the century base is 1900. Year 70 becomes
// 1970, which stays. Year 5 becomes 1905, which is below 1964, so it becomes 2005.
int WidenTwoDigitYear(int year, int currentYear) {
  if (year >= 100) return year;
  const int b = currentYear - 60;
  year += (b / 100) * 100;
  if (year < b) year += 100;
  return year;
}

bool TkxDateFields::Valid() const {
  return Year >= 1 && Year <= 9999 && Month >= 1 && Month <= 12 && Day >= 1 &&
         Day <= DaysInAMonth(Year, Month);
}

bool ReadDatePositional(StringView text, Char blanksChar, TkxDateFields& fields,
                        const TFormatSettings& fs) {
  const String format = DateFormatText(fs);
  // One field: the digits at the positions of the first run of `letter` in the format.
  auto read = [&](Char letter, int fallback, int& value) {
    // A text longer than the format gives every field its fallback, and the month's fallback 0
    // then fails Valid, so such a text never reads positionally.
    if (text.size() > format.size()) {
      value = fallback;
      return true;
    }
    // A field missing from the format also takes its fallback: day 1, the current year, or month
    // 0, which Valid rejects.
    const size_t start = format.find(letter);
    if (start == String::npos) {
      value = fallback;
      return true;
    }
    size_t end = start;
    while (end < format.size() && format[end] == letter) ++end;
    int v = 0, digits = 0;
    // A text shorter than the run gives only the digits present; with "DD/MM/YYYY" the text "3
    // /12/2024" reads day 3, since the space is skipped.
    for (size_t i = start; i < end && i < text.size(); ++i) {
      const Char c = text[i];
      if (c == u' ' || c == blanksChar) continue;
      if (!IsDigit(c)) return false;
      v = v * 10 + (c - u'0');
      ++digits;
    }
    if (digits == 0) return false;
    value = v;
    return true;
  };
  TkxDateFields f;
  if (!read(u'M', 0, f.Month) || !read(u'D', 1, f.Day) || !read(u'Y', CurrentYear(), f.Year))
    return false;
  // The number of digits is not kept, so a typed "0024" reads as 24 and is widened just like "24".
  f.Year = WidenTwoDigitYear(f.Year, CurrentYear());
  if (!f.Valid()) return false;
  fields = f;
  return true;
}

bool ReadDateFree(StringView text, TkxDateFields& fields, const TFormatSettings& fs) {
  size_t p = 0;
  auto skipSpaces = [&] {
    while (p < text.size() && text[p] == u' ') ++p;
  };
  auto number = [&](int& value) {
    skipSpaces();
    if (p >= text.size() || !IsDigit(text[p])) return false;
    value = 0;
    // At most four significant digits: a fifth digit is left over and fails the reading.
    while (p < text.size() && IsDigit(text[p]) && value <= 999)
      value = value * 10 + (text[p++] - u'0');
    return true;
  };
  auto separator = [&] {
    skipSpaces();
    if (p >= text.size() || text[p] != fs.DateSeparator) return false;
    ++p;
    return true;
  };
  int n1 = 0, n2 = 0, n3 = 0;
  if (!number(n1) || !separator() || !number(n2)) return false;
  TkxDateFields f;
  const TkxDateOrder order = DateOrder(fs);
  if (separator()) {
    if (!number(n3)) return false;
    switch (order) {
      // Fields are {Year, Month, Day}; with DMY, "3/12/24" gives year 24, month 12 and day 3
      // before the year is widened.
      case kxdoMDY: f = {n3, n1, n2}; break;
      case kxdoDMY: f = {n3, n2, n1}; break;
      case kxdoYMD: f = {n1, n2, n3}; break;
    }
    f.Year = WidenTwoDigitYear(f.Year, CurrentYear());
    // A single trailing separator is allowed but not required.
    separator();
  } else if (order == kxdoDMY) {
    f = {CurrentYear(), n2, n1};
  } else {
    f = {CurrentYear(), n1, n2};
  }
  skipSpaces();
  if (p != text.size() || !f.Valid()) return false;
  fields = f;
  return true;
}

bool IsDateText(StringView text, Char blanksChar, const TFormatSettings& fs) {
  // A space is rejected here unless it is the blank character, even though both readings skip
  // spaces.
  for (Char c : text)
    if (!IsDigit(c) && c != blanksChar && c != fs.DateSeparator) return false;
  TkxDateFields f;
  return ReadDatePositional(text, blanksChar, f, fs) || ReadDateFree(text, f, fs);
}

TDateTime TextToDate(StringView text, Char blanksChar, const TFormatSettings& fs) {
  if (text.empty()) return 0;
  TkxDateFields f;
  if (!ReadDatePositional(text, blanksChar, f, fs) && !ReadDateFree(text, f, fs)) return 0;
  TDateTime date = 0;
  // A date that TryEncodeDate rejects also yields 0, the same value that stands for no date.
  return TryEncodeDate(f.Year, f.Month, f.Day, date) ? date : 0;
}

}  // namespace kx
