// The system modules' strings: the embedded language tables, the choice of language by locale
// and the table reader's refusals.
#include <gtest/gtest.h>

#include "host/rtl/SysUtils.h"
#include "host/win/PlatformFacts.h"
#include "host/win/SystemStrings.h"

using namespace vcl;

namespace {

// Tests change the system locale, and TearDown restores the platform facts after each one.
class SystemStrings : public ::testing::Test {
 protected:
  void TearDown() override { ResetPlatformFacts(); }

  // n is the number of chars LoadStringW copied, so an id missing from the table gives n == 0 and
  // an empty String.
  static String Load(const Char* module, UINT id) {
    HMODULE m = LoadLibraryW(module);
    Char buf[256];
    int n = LoadStringW(m, id, buf, 256);
    FreeLibrary(m);
    return String(buf, size_t(n));
  }
};

}  // namespace

TEST_F(SystemStrings, EveryLanguageFileHasEveryId) {
  std::vector<String> languages = SystemStringLanguages();
  // At least two language tables must exist, one of them "en".
  ASSERT_GE(languages.size(), 2u);
  EXPECT_NE(std::find(languages.begin(), languages.end(), u"en"), languages.end());
  const UINT user32[] = {800, 801, 802, 803, 804, 805, 806, 904, 905};
  for (const String& lang : languages) {
    SCOPED_TRACE(StringToUtf8(lang));
    // A null table fails the language; t maps lowercase module names to maps from id to text.
    const TSystemStringTable* t = SystemStringTable(lang);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->count(u"user32.dll"));
    for (UINT id : user32) EXPECT_TRUE(t->at(u"user32.dll").count(id)) << id;
    ASSERT_TRUE(t->count(u"compstui.dll"));
    EXPECT_TRUE(t->at(u"compstui.dll").count(64744));
  }
}

TEST_F(SystemStrings, EnglishAsTheSystemLabelsItsButtons) {
  SetSystemLocale(u"en_US.UTF-8");
  const std::pair<UINT, const Char*> expected[] = {
      {800, u"OK"},     {801, u"Cancel"}, {802, u"&Abort"}, {803, u"&Retry"}, {804, u"&Ignore"},
      {805, u"&Yes"},   {806, u"&No"},    {904, u"&Help"},  {905, u"&Close"}};
  for (auto [id, text] : expected) EXPECT_EQ(Load(u"user32.dll", id), text) << id;
  EXPECT_EQ(Load(u"compstui.dll", 64744), u"Color");
  // Id 807 is in no table, so the result is empty.
  EXPECT_EQ(Load(u"user32.dll", 807), u"");
}

TEST_F(SystemStrings, LocaleChoosesTerritoryThenLanguageThenEnglish) {
  // No de_DE table is registered, so the territory is dropped and "de" is chosen.
  SetSystemLocale(u"de_DE.UTF-8");
  EXPECT_EQ(SystemStringsLanguage(), u"de");
  EXPECT_EQ(Load(u"user32.dll", 905), u"&Schließen");  // UTF-8 in the file
  EXPECT_EQ(Load(u"compstui.dll", 64744), u"Farbe");

  // A territory of its own wins over the language.
  TSystemStringTable swiss;
  swiss[u"user32.dll"][905] = u"&Schliessen";
  RegisterSystemStrings(u"de_CH", swiss);
  // The codeset and the "@euro" modifier are stripped before matching against "de_CH".
  SetSystemLocale(u"de_CH.UTF-8@euro");
  EXPECT_EQ(SystemStringsLanguage(), u"de_CH");
  EXPECT_EQ(Load(u"user32.dll", 905), u"&Schliessen");
  // Id 805 is missing from the swiss table, and the result stays empty instead of falling back to
  // "de".
  EXPECT_EQ(Load(u"user32.dll", 805), u"");  // that table's own gap stays a gap

  // An unknown language, as well as the C and POSIX locales, falls back to "en".
  for (const Char* other : {u"sw_KE.UTF-8", u"C", u"POSIX", u"C.UTF-8"}) {
    SetSystemLocale(other);
    EXPECT_EQ(SystemStringsLanguage(), u"en") << StringToUtf8(other);
  }
  // The environment decides when nothing is set: LC_ALL before LC_MESSAGES before LANG.
  SetSystemLocale(u"");
  // The values are copied into std::string because later setenv calls may change what getenv's
  // pointers show.
  const char* saved[3] = {std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")};
  std::string keep[3];
  for (int i = 0; i < 3; ++i) keep[i] = saved[i] ? saved[i] : "";
  // LC_ALL is set but empty, so it is skipped and LC_MESSAGES ("fr") wins over LANG.
  setenv("LC_ALL", "", 1);
  setenv("LC_MESSAGES", "fr_FR.UTF-8", 1);
  setenv("LANG", "de_DE.UTF-8", 1);
  EXPECT_EQ(SystemStringsLanguage(), u"fr");
  // A non-empty LC_ALL decides; there is no de_AT table, so this gives "de".
  setenv("LC_ALL", "de_AT.UTF-8", 1);
  EXPECT_EQ(SystemStringsLanguage(), u"de");
  const char* names[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  // Each variable gets its old value back, or is removed if it was unset.
  for (int i = 0; i < 3; ++i) {
    if (saved[i]) setenv(names[i], keep[i].c_str(), 1);
    else unsetenv(names[i]);
  }
}

TEST_F(SystemStrings, ReaderNamesTheBadLine) {
  // Shows the accepted format: the UTF-8 BOM is skipped, "#" lines are comments, section names are
  // lowercased, CRLF and trailing spaces are trimmed, and blank lines are ignored.
  TSystemStringTable t = ParseSystemStrings("\xEF\xBB\xBF# c\n[User32.DLL]\r\n800 O&K \r\n\n", u"t.txt");
  EXPECT_EQ(t.at(u"user32.dll").at(800), u"O&K");
  // Each one is refused: an entry before any section, an oversized id, text without an id, an id
  // without text, and an unclosed section header.
  for (const char* bad : {"800 OK\n", "[user32.dll]\n70000 Big\n", "[user32.dll]\nOK\n",
                          "[user32.dll]\n800\n", "[user32.dll\n"}) {
    try {
      ParseSystemStrings(bad, u"bad.txt");
      ADD_FAILURE() << "accepted: " << bad;
    } catch (const EConvertError& e) {
      // The error message must name the file and a line.
      EXPECT_NE(std::string(e.what()).find("bad.txt, line "), std::string::npos) << e.what();
    }
  }
}
