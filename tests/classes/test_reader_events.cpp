// Reading descriptions written for other programs: the reader's events decide about errors,
// unknown classes, names, unknown properties and methods, and the process-wide switch skips
// what is unknown and reports it.
#include <gtest/gtest.h>

#include "TestClasses.h"
#include "host/classes/Filer.h"
#include "host/classes/TypInfo.h"

using namespace vcl;
using namespace kxtest;

namespace {

class ReaderEvents : public ::testing::Test {
 protected:
  void SetUp() override { RegisterTestClasses(); }
  void TearDown() override {
    SetReaderSkipsUnknown(false);
    TakeReaderSkips();
  }
};

TWidget* W(TComponent* owner, StringView name) { return dynamic_cast<TWidget*>(owner->FindComponent(name)); }

// Another program's window: a property, a class and a handler this one does not have, and a
// reference to the component of the unknown class.
const char16_t* const kForeign =
    u"object F: TTestForm\n"
    u"  object A: TWidget\n    Width = 10\n    Shadow = True\n    Caption = 'a'\n    Buddy = Grid\n"
    u"    OnClick = GridDblClick\n  end\n"
    u"  object Grid: TDBGrid\n    DataSource = DS\n    object Inner: TWidget\n    end\n  end\n"
    u"  object B: TWidget\n    Width = 20\n    Glow.Size = 3\n    Glow.Depth = 9\n  end\n"
    u"end\n";

TEST_F(ReaderEvents, HandledErrorsGoOnPastThePropertyOrComponentAndTheEventsSteer) {
  TTestForm form(nullptr);
  TReader reader(u"foreign.dfm");
  std::vector<std::string> errors;
  reader.OnError = [&](TReader*, const String& message, bool& handled) {
    errors.push_back(StringToUtf8(message));
    handled = true;
  };
  reader.OnPropertyNotFound = [](TReader*, TPersistent*, String& name, bool, bool& handled, bool& skip) {
    if (name == u"Depth") skip = true;  // Glow.Depth: passed over without an error
    if (name == u"Shadow") {
      name = u"Flag";  // another name for the same meaning
      handled = true;
    }
  };
  reader.OnSetName = [](TReader*, TComponent*, String& name) {
    if (name == u"B") name = u"B2";
  };
  reader.OnFindMethod = [](TReader*, String& name, bool&) { name = u"OtherClick"; };
  reader.ReadRootComponent(ParseFormText(kForeign, u"foreign.dfm"), &form);

  // The unknown class and everything inside it went; the component reference to it failed.
  EXPECT_EQ(form.FindComponent(u"Grid"), nullptr);
  EXPECT_EQ(form.FindComponent(u"Inner"), nullptr);
  EXPECT_EQ(form.ComponentCount(), 2);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("foreign.dfm: line 9,"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("TDBGrid"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("Component Grid not found"), std::string::npos) << errors[1];
  // What followed each error was read; renamed property, name and method took effect.
  TWidget* a = W(&form, u"A");
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->Flag());
  EXPECT_EQ(a->Caption(), u"a");
  EXPECT_EQ(a->LoadedCount, 1);
  a->OnClick(a);
  EXPECT_EQ(Log().back(), "OtherClick");
  TWidget* b = W(&form, u"B2");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Width(), 20);
  EXPECT_EQ(b->Glow()->Size(), 3);

  // Without a handler the first error ends the read as before: nothing made stays.
  TTestForm again(nullptr);
  EXPECT_THROW(ReadComponentFromText(kForeign, &again, u"foreign.dfm"), EReadError);
  EXPECT_EQ(again.ComponentCount(), 0);
}

TEST_F(ReaderEvents, TheSwitchSkipsWhatIsUnknownAndReportsEachWithItsPlace) {
  SetReaderSkipsUnknown(true);
  TTestForm form(nullptr);
  ReadComponentFromText(kForeign, &form, u"foreign.dfm");
  EXPECT_EQ(form.ComponentCount(), 2);
  const std::vector<String> skipped = TakeReaderSkips();
  std::string all;
  for (const String& s : skipped) all += StringToUtf8(s) + "\n";
  EXPECT_EQ(skipped.size(), 5u) << all;
  for (const char* what : {"foreign.dfm: line 4, column 5: property A.Shadow", "class TDBGrid (Grid)", "property B.Glow.Depth",
                           "method GridDblClick (A.OnClick)", "reference Grid (A.Buddy)"})
    EXPECT_NE(all.find(what), std::string::npos) << what << "\n" << all;
  EXPECT_TRUE(TakeReaderSkips().empty());
  // A bad value is no unknown: it still stops the read.
  TTestForm bad(nullptr);
  EXPECT_THROW(ReadComponentFromText(u"object F: TTestForm\n object A: TWidget\n  Width = 'x'\n end\nend", &bad), EReadError);
}

}  // namespace
