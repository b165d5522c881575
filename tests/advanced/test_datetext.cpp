// The date edit's texts: the locale matrix of orders, display formats and masks, writing dates
// with the locale's separator, and the two readings with their limits (invalid days, blank
// years, the two-digit year window, five digits, trailing separators, typing through a mask).
#include <gtest/gtest.h>

#include "advanced/kxDateText.h"

namespace {

using namespace vcl;
using namespace kx;

// Builds settings that carry only a short date format and a separator; every other field keeps its
// default.
TFormatSettings Locale(const char16_t* shortDate, Char separator) {
  TFormatSettings fs;
  fs.ShortDateFormat = shortDate;
  fs.DateSeparator = separator;
  return fs;
}

class DateText : public ::testing::Test {
 protected:
  // Pins "now" to 2026-06-10 so that a free reading without a year takes 2026, and so the
  // two-digit-year window is fixed.
  void SetUp() override {
    SetNowProvider([] { return EncodeDateTime(2026, 6, 10, 9, 0, 0, 0); });
  }
  void TearDown() override { ResetNowProvider(); }
  const TDateTime March15 = EncodeDate(2024, 3, 15);
};

TEST_F(DateText, TheLocaleDecidesOrderFormatAndMask) {
  struct TCase {
    const char16_t* Short;
    Char Sep;
    TkxDateOrder Order;
    const char16_t* Format;
    const char16_t* Mask;
    const char16_t* Text;
  };
  // The format text and the mask always use '/', whatever the locale's separator. The written date
  // uses the locale's own separator and the field order of its format.
  const TCase cases[] = {
      {u"M/d/yyyy", u'/', kxdoMDY, u"MM/DD/YYYY", u"!99/99/9999;1; ", u"03/15/2024"},
      {u"dd.MM.yyyy", u'.', kxdoDMY, u"DD/MM/YYYY", u"!99/99/9999;1; ", u"15.03.2024"},
      {u"yyyy-MM-dd", u'-', kxdoYMD, u"YYYY/MM/DD", u"!9999/99/99;1; ", u"2024-03-15"},
      {u"M/d/yy", u'/', kxdoMDY, u"MM/DD/YY", u"!99/99/99;1; ", u"03/15/24"},
      {u"yy.MM.dd", u'.', kxdoYMD, u"YY/MM/DD", u"!99/99/99;1; ", u"24.03.15"},
  };
  for (const TCase& c : cases) {
    const TFormatSettings fs = Locale(c.Short, c.Sep);
    SCOPED_TRACE(StringToUtf8(c.Short));
    EXPECT_EQ(DateOrder(fs), c.Order);
    EXPECT_EQ(DateFormatText(fs), c.Format);
    EXPECT_EQ(DateMaskText(u' ', fs), c.Mask);
    EXPECT_EQ(DateToText(March15, fs), c.Text);
    // What is written reads back.
    EXPECT_TRUE(IsDateText(c.Text, u' ', fs));
    EXPECT_EQ(TextToDate(c.Text, u' ', fs), March15);
  }
  // No field letter at all counts as month-day-year; the blank character ends the mask.
  EXPECT_EQ(DateOrder(Locale(u"ggg", u'/')), kxdoMDY);
  EXPECT_EQ(DateMaskText(u'_', Locale(u"M/d/yyyy", u'/')), u"!99/99/9999;1;_");
}

TEST_F(DateText, InvalidDaysAndBlankYearsAreNoDates) {
  const TFormatSettings us = Locale(u"M/d/yyyy", u'/');
  // 2024 is a leap year, so February 29 is valid but February 30 is not. An invalid date converts
  // to 0.
  EXPECT_FALSE(IsDateText(u"02/30/2024", u' ', us));
  EXPECT_EQ(TextToDate(u"02/30/2024", u' ', us), 0);
  EXPECT_TRUE(IsDateText(u"02/29/2024", u' ', us));
  EXPECT_FALSE(IsDateText(u"03/15/    ", u' ', us));
  // A year made only of blank characters counts as missing, whether the blank is a space or '_'.
  EXPECT_FALSE(IsDateText(u"03/15/____", u'_', us));
  EXPECT_FALSE(IsDateText(u"", u' ', us));
  EXPECT_FALSE(IsDateText(u"03-15-2024", u' ', us)) << "another separator than the locale's";
  EXPECT_EQ(TextToDate(u"", u' ', us), 0);
}

TEST_F(DateText, TwoDigitYearsFallWithinSixtyYearsBackAndThirtyNineAhead) {
  // Relative to 2026, the window runs from 1966 (2026 - 60) to 2065 (2026 + 39). So 65 becomes
  // 2065, 66 becomes 1966, and 0 becomes 2000. A year given with four digits passes through
  // unchanged.
  EXPECT_EQ(WidenTwoDigitYear(65, 2026), 2065);
  EXPECT_EQ(WidenTwoDigitYear(66, 2026), 1966);
  EXPECT_EQ(WidenTwoDigitYear(99, 2026), 1999);
  EXPECT_EQ(WidenTwoDigitYear(0, 2026), 2000);
  EXPECT_EQ(WidenTwoDigitYear(1999, 2026), 1999);
  const TFormatSettings yy = Locale(u"M/d/yy", u'/');
  EXPECT_EQ(TextToDate(u"01/01/65", u' ', yy), EncodeDate(2065, 1, 1));
  EXPECT_EQ(TextToDate(u"01/01/66", u' ', yy), EncodeDate(1966, 1, 1));
  EXPECT_EQ(TextToDate(u"12/31/99", u' ', yy), EncodeDate(1999, 12, 31));
}

TEST_F(DateText, TheFreeReadingTakesShortNumbersAndAtMostFourDigits) {
  const TFormatSettings us = Locale(u"M/d/yyyy", u'/');
  const TFormatSettings de = Locale(u"dd.MM.yyyy", u'.');
  // The free reading ignores spaces around fields and accepts one trailing separator. A missing
  // year takes the current year, 2026.
  EXPECT_EQ(TextToDate(u"3/5/2024", u' ', us), EncodeDate(2024, 3, 5));
  EXPECT_EQ(TextToDate(u" 3 / 5 / 2024 ", u' ', us), EncodeDate(2024, 3, 5));
  EXPECT_EQ(TextToDate(u"3/5/2024/", u' ', us), EncodeDate(2024, 3, 5)) << "trailing separator";
  EXPECT_EQ(TextToDate(u"3/5", u' ', us), EncodeDate(2026, 3, 5)) << "the current year";
  EXPECT_EQ(TextToDate(u"5.3", u' ', de), EncodeDate(2026, 3, 5));
  // "0003" is still four digits, so its leading zeros are accepted. Five digits in any field make
  // the text no date.
  EXPECT_EQ(TextToDate(u"0003/5/2024", u' ', us), EncodeDate(2024, 3, 5));
  EXPECT_EQ(TextToDate(u"3/5/20245", u' ', us), 0) << "five digits";
  EXPECT_EQ(TextToDate(u"3/5/", u' ', us), 0) << "a separator wants a third number";
  // A second trailing separator asks for yet another number, so the text fails.
  EXPECT_EQ(TextToDate(u"3/5/2024//", u' ', us), 0);
  EXPECT_EQ(TextToDate(u"3", u' ', us), 0);
  TkxDateFields f;
  // In month-day-year order, 13 would be the month and fails. In day-month-year order, 13 is the
  // day and 5 the month.
  EXPECT_FALSE(ReadDateFree(u"13/5/2024", f, us));
  EXPECT_TRUE(ReadDateFree(u"13/5/2024", f, Locale(u"d/M/yyyy", u'/')));
  EXPECT_EQ(f.Month, 5);
}

TEST_F(DateText, TypingThroughTheMaskReachesTheDateOnlyOnceTheYearHasDigits) {
  const TFormatSettings de = Locale(u"dd.MM.yyyy", u'.');
  // The text after each keystroke of 15.03.2024 (literals kept, blanks as spaces).
  const char16_t* states[] = {u"1 .  .    ", u"15.  .    ", u"15.0 .    ", u"15.03.    ",
                              u"15.03.2   ", u"15.03.20  ", u"15.03.202 ", u"15.03.2024"};
  // The first four states have no year digits and do not count. Each state from "15.03.2   " on
  // holds a valid year, so four states are dates.
  int dates = 0;
  for (const char16_t* s : states)
    if (IsDateText(s, u' ', de)) ++dates;
  EXPECT_EQ(dates, 4);
  EXPECT_FALSE(IsDateText(states[3], u' ', de));
  EXPECT_EQ(TextToDate(states[7], u' ', de), March15);
  // A text longer than the format is not read by position; the free reading still applies.
  EXPECT_EQ(TextToDate(u"15.03.2024 ", u' ', de), March15);
}

}  // namespace
