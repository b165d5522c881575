// The dialog captions: English defaults, the system's texts when its modules have them, and
// the gaps that keep a default.
#include <gtest/gtest.h>

#include "forms/kxDlgStrs.h"
#include "host/win/PlatformFacts.h"
#include "host/win/SystemStrings.h"

using namespace vcl;
using namespace kx;

namespace {

class DlgStrs : public ::testing::Test {
 protected:
  void TearDown() override {
    FinalizeDlgStrs();
    ResetPlatformFacts();
  }
  static std::vector<String> All() {
    return {DlgCaptionOK,     DlgCaptionCancel, DlgCaptionYes,   DlgCaptionNo,
            DlgCaptionRetry,  DlgCaptionIgnore, DlgCaptionAbort, DlgCaptionHelp,
            DlgCaptionClose,  DlgCaptionColor};
  }
};

const std::vector<String> kDefaults = {u"Ok",    u"Cancel", u"Yes",  u"No",    u"Retry",
                                       u"Ignore", u"Abort", u"Help", u"Close", u"Color"};

}  // namespace

TEST_F(DlgStrs, DefaultsWithoutATable) {
  EXPECT_EQ(All(), kDefaults);
  // A language whose table is empty: nothing replaces the defaults.
  RegisterSystemStrings(u"xx", {});
  SetSystemLocale(u"xx_YY.UTF-8");
  InitializeDlgStrs();
  EXPECT_EQ(All(), kDefaults);
  // Without the modules at all, the same.
  SetSystemLocale(u"de_DE.UTF-8");
  SetModuleAvailable(u"user32.dll", false);
  SetModuleAvailable(u"compstui.dll", false);
  InitializeDlgStrs();
  EXPECT_EQ(All(), kDefaults);
}

TEST_F(DlgStrs, SystemTextsReplaceTheDefaults) {
  SetSystemLocale(u"en_GB.UTF-8");
  InitializeDlgStrs();
  EXPECT_EQ(All(), (std::vector<String>{u"OK", u"Cancel", u"&Yes", u"&No", u"&Retry", u"&Ignore",
                                        u"&Abort", u"&Help", u"&Close", u"Color"}));
  FinalizeDlgStrs();
  EXPECT_EQ(All(), kDefaults);
  SetSystemLocale(u"de_AT.UTF-8");
  InitializeDlgStrs();
  EXPECT_EQ(DlgCaptionCancel, u"Abbrechen");
  EXPECT_EQ(DlgCaptionClose, u"&Schließen");
  EXPECT_EQ(DlgCaptionColor, u"Farbe");
}

TEST_F(DlgStrs, RegisteredLanguageKeepsItsMarksAndItsGaps) {
  // A system whose user32.dll has no string 904 and no compstui.dll.
  TSystemStringTable t;
  t[u"user32.dll"] = {{800, u"&Okay"},    {801, u"Abbruch"}, {802, u"Ab&bruch"},
                      {803, u"&Nochmal"}, {804, u"Ig&no"},   {805, u"&Jo"},
                      {806, u"N&ee"},     {905, u"&Zu"}};
  RegisterSystemStrings(u"nds", t);
  SetSystemLocale(u"nds_DE.UTF-8");
  SetModuleAvailable(u"compstui.dll", false);
  InitializeDlgStrs();
  EXPECT_EQ(All(), (std::vector<String>{u"&Okay", u"Abbruch", u"&Jo", u"N&ee", u"&Nochmal",
                                        u"Ig&no", u"Ab&bruch", u"Help", u"&Zu", u"Color"}));
}

TEST_F(DlgStrs, AssignedTextsStayUntilTheUnitEnds) {
  DlgCaptionYes = u"Sure";
  // A string a test gives the module comes before the language's table.
  SetModuleString(u"user32.dll", 806, u"&Nope");
  SetSystemLocale(u"fr_FR.UTF-8");
  InitializeDlgStrs();
  EXPECT_EQ(DlgCaptionYes, u"&Oui");  // start-up replaces what it finds
  EXPECT_EQ(DlgCaptionNo, u"&Nope");
  // A text the program assigns after start-up stays until the unit ends, which puts the
  // defaults back.
  DlgCaptionYes = u"Sure";
  FinalizeDlgStrs();
  EXPECT_EQ(DlgCaptionYes, u"Yes");
  EXPECT_EQ(DlgCaptionNo, u"No");
}
