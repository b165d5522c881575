// kxview's live preview: a description file read again when it changes on disk, mistakes in it
// shown over the last good form, which keeps its place on the screen.
#include <fstream>
#include <string>

#include "controls/kxCustomControl.h"
#include "tests/vcl/FormsTest.h"
#include "tools/preview/FormPreview.h"

namespace vcl::formstest {
namespace {

class FormPreview : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    kx::RegisterKxControlClasses();
    Path = ::testing::TempDir() + "kxview-" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".dfm";
    std::remove(Path.c_str());
  }
  void TearDown() override {
    std::remove(Path.c_str());
    FormsTest::TearDown();
  }
  void Write(const std::string& text) {
    std::ofstream(Path, std::ios::binary | std::ios::trunc) << text;
  }
  // What the timer of the program does: look, and look again once the writes have settled.
  static bool Settled(kxtools::TFormPreview& p) {
    EXPECT_FALSE(p.CheckFile());  // the write is seen, not yet read
    return p.CheckFile();
  }
  static TControl* ErrorShown(TCustomForm* f) {
    auto* c = dynamic_cast<TControl*>(f->FindComponent(u"kxviewError"));
    return c && c->Visible() ? c : nullptr;
  }
  static std::string Form(const char* controls) {
    return std::string("object PreviewForm: TForm1\n  Caption = 'Preview'\n  ClientWidth = 300\n"
                       "  ClientHeight = 200\n") + controls + "end\n";
  }
  std::string Path;
};

TEST_F(FormPreview, AChangedFileIsReadAgainAndAMistakeKeepsTheLastGoodForm) {
  Write(Form("  object Button1: TkxButton\n    Left = 10\n    Top = 10\n  end\n"));
  kxtools::TFormPreview preview(Path);
  ASSERT_TRUE(preview.Reload());
  TCustomForm* first = preview.Form();
  ASSERT_NE(first->FindComponent(u"Button1"), nullptr);
  first->SetBounds(300, 200, first->Width(), first->Height());
  Pump();

  // Half written, an unknown property value, binary garbage, empty: each is shown over the
  // good form, which stays.
  const std::string broken[] = {
      "object PreviewForm: TForm1\n  Caption = 'Pre",
      Form("  object Button1: TkxButton\n    Left = 'ten'\n  end\n"),
      std::string("\x00\xff\x13\x90 garbage\x01", 14),
      "",
  };
  for (const std::string& text : broken) {
    SCOPED_TRACE(text);
    Write(text);
    ASSERT_TRUE(Settled(preview));
    EXPECT_FALSE(preview.Error().empty());
    EXPECT_NE(preview.Error().find(Path), std::string::npos) << preview.Error();
    EXPECT_EQ(preview.Form(), first);
    EXPECT_TRUE(preview.HasGoodForm());
    ASSERT_NE(ErrorShown(first), nullptr);
  }
  EXPECT_NE(preview.Error().find("empty"), std::string::npos);

  Write(Form("  object Label1: TkxLabel\n    Caption = 'Changed'\n  end\n"));
  ASSERT_TRUE(Settled(preview));
  EXPECT_EQ(preview.Error(), "");
  TCustomForm* second = preview.Form();
  EXPECT_EQ(second->FindComponent(u"Button1"), nullptr);
  EXPECT_NE(second->FindComponent(u"Label1"), nullptr);
  EXPECT_EQ(ErrorShown(second), nullptr);
  EXPECT_EQ(second->Left(), 300);
  EXPECT_EQ(second->Top(), 200);
  EXPECT_TRUE(second->Visible());

  // Nothing changed: nothing is read.
  EXPECT_FALSE(preview.CheckFile());
  EXPECT_EQ(preview.Form(), second);
}

TEST_F(FormPreview, AMissingFileIsShownInAWindowOfItsOwnUntilItAppears) {
  kxtools::TFormPreview preview(Path);
  EXPECT_FALSE(preview.Reload());
  ASSERT_NE(preview.Form(), nullptr);
  EXPECT_FALSE(preview.HasGoodForm());
  EXPECT_NE(preview.Error().find("cannot open"), std::string::npos) << preview.Error();
  ASSERT_NE(ErrorShown(preview.Form()), nullptr);
  EXPECT_TRUE(preview.Form()->Visible());

  Write(Form(""));
  ASSERT_TRUE(Settled(preview));
  EXPECT_TRUE(preview.HasGoodForm());
  EXPECT_EQ(preview.Form()->Caption(), u"Preview");
  EXPECT_EQ(ErrorShown(preview.Form()), nullptr);

  // Another density reads the form again at it.
  preview.SetDensity(192);
  EXPECT_EQ(preview.Form()->CurrentPPI(), 192);
  EXPECT_EQ(preview.Form()->ClientWidth(), 600);
}

}  // namespace
}  // namespace vcl::formstest
