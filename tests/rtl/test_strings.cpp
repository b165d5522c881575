#include <gtest/gtest.h>

#include <utility>

#include "host/rtl/CaseFold.h"
#include "host/rtl/SysUtils.h"

using namespace vcl;

TEST(Utf, RoundTripsEveryPlane) {
  const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z";  // a é € 😀 z
  String s = Utf8ToString(text);
  ASSERT_EQ(s.size(), 6u);  // the emoji takes a surrogate pair
  EXPECT_EQ(s[1], u'\u00E9');
  EXPECT_EQ(s[2], u'\u20AC');
  EXPECT_EQ(s[3], 0xD83D);
  EXPECT_EQ(s[4], 0xDE00);
  EXPECT_EQ(StringToUtf8(s), text);
}

TEST(Utf, MalformedInputBecomesReplacementCharacters) {
  // Lone continuation byte, overlong '/', truncated sequence at the end, encoded surrogate.
  String s = Utf8ToString("\x80" "A" "\xC0\xAF" "B" "\xED\xA0\x80" "C" "\xE2\x82");
  EXPECT_EQ(s, u"\uFFFDA\uFFFDB\uFFFDC\uFFFD");
  // An unpaired surrogate in UTF-16 encodes as U+FFFD.
  EXPECT_EQ(StringToUtf8(String(u"x") + Char(0xD800) + u"y"), "x\xEF\xBF\xBDy");
}

// Capitals fold to their small letters, the irregular spots of the tables included; small
// letters and characters without case stay; folding twice changes nothing anywhere.
TEST(CaseFold, CapitalsFoldAndEverythingElseStays) {
  const std::pair<Char, Char> folds[] = {
      {u'A', u'a'},       {u'Z', u'z'},       {0xC0, 0xE0},     {0xDE, 0xFE},
      {0x100, 0x101},     {0x130, u'i'},      {0x139, 0x13A},   {0x147, 0x148},
      {0x14A, 0x14B},     {0x178, 0xFF},      {0x179, 0x17A},   {0x17D, 0x17E},
      {0x386, 0x3AC},     {0x389, 0x3AE},     {0x38C, 0x3CC},   {0x38F, 0x3CE},
      {0x391, 0x3B1},     {0x3A3, 0x3C3},     {0x3AB, 0x3CB},   {0x400, 0x450},
      {0x40F, 0x45F},     {0x410, 0x430},     {0x42F, 0x44F},   {0x460, 0x461},
      {0x4C0, 0x4CF},     {0x4C1, 0x4C2},     {0x4D0, 0x4D1},   {0x52E, 0x52F}};
  for (auto [capital, small] : folds) EXPECT_EQ(FoldCase(capital), small) << int(capital);
  const Char keep[] = {u'@', u'[', u'a', u'1', 0xD7, 0xDF, 0xF7, 0xFF, 0x131, 0x138,
                       0x149, 0x17F, 0x3A2, 0x3C2, 0x450, 0x4CF, 0xD800, 0x20AC};
  for (Char c : keep) EXPECT_EQ(FoldCase(c), c) << int(c);
  int unstable = 0;
  for (int c = 0; c <= 0xFFFF; ++c)
    if (FoldCase(FoldCase(Char(c))) != FoldCase(Char(c))) ++unstable;
  EXPECT_EQ(unstable, 0);
}

TEST(Exceptions, CarryTheirMessageInBothEncodings) {
  try {
    throw EReadError("Cannot read \xE2\x80\x9C" "file.png\xE2\x80\x9D");
  } catch (const EStreamError& e) {
    EXPECT_EQ(e.Message(), u"Cannot read \u201Cfile.png\u201D");
    EXPECT_STREQ(e.what(), "Cannot read \xE2\x80\x9C" "file.png\xE2\x80\x9D");
  }
  Exception e(String(u"first"));
  e.SetMessage(u"second");
  EXPECT_STREQ(e.what(), "second");
}
