// The rich edit wrapper: Lines over one-position paragraph ends, files in and out (rich text
// format refused naming the file, text round trips), attributes of the selection against the
// default and kept through a recreated window, and the background colour told to the window on
// creation and on a colour change.
#include <cstdio>
#include <fstream>

#include "host/vcl/RichEdits.h"
#include "tests/vcl/VclTest.h"

namespace vcl::vcltest {

class RichEditTest : public VclTest {};

TEST_F(RichEditTest, LinesAndFilesKeepTheTextAndRichTextIsRefusedNamingTheFile) {
  TTestRoot* root = MakeRoot();
  auto* r = Make<TRichEdit>(root, TRect(10, 10, 300, 200));
  r->Lines()->BeginUpdate();
  for (const Char* s : {u"one", u"two", u"three"}) r->Lines()->Add(s);
  r->Lines()->EndUpdate();
  r->Lines()->Insert(1, u"mid");
  r->Lines()->Delete(0);
  ASSERT_EQ(r->Lines()->Count(), 3);
  EXPECT_EQ(r->Lines()->Strings(0), u"mid");
  EXPECT_EQ(r->Lines()->Strings(2), u"three");
  EXPECT_EQ(r->Text(), u"mid\rtwo\rthree\r");

  const std::string dir = ::testing::TempDir();
  const String rtfName = Utf8ToString(dir + "kx_richedit_in.rtf");
  { std::ofstream(dir + "kx_richedit_in.rtf") << "{\\rtf1\\ansi bold}"; }
  try {
    r->LoadFromFile(rtfName);
    ADD_FAILURE() << "rich text format loaded";
  } catch (const ERichEditError& e) {
    EXPECT_NE(Utf8ToString(e.what()).find(rtfName), String::npos);
  }
  EXPECT_EQ(r->Lines()->Count(), 3);
  EXPECT_THROW(r->SaveToFile(Utf8ToString(dir + "kx_richedit_out.rtf")), ERichEditError);
  r->SetPlainText(true);
  r->LoadFromFile(rtfName);
  EXPECT_EQ(r->Text(), u"{\\rtf1\\ansi bold}");

  r->SetText(u"caf\u00e9 \U0001F600\rnext");
  const String txt = Utf8ToString(dir + "kx_richedit.txt");
  r->SaveToFile(txt);
  r->SetText(u"");
  r->LoadFromFile(txt);
  EXPECT_EQ(r->Text(), u"caf\u00e9 \U0001F600\rnext");
  std::remove((dir + "kx_richedit_in.rtf").c_str());
  std::remove((dir + "kx_richedit.txt").c_str());
}

TEST_F(RichEditTest, SelectionAttributesLeaveTheDefaultAndTheBackgroundFollowsColor) {
  TTestRoot* root = MakeRoot();
  auto* r = Make<TRichEdit>(root, TRect(10, 10, 300, 200));
  r->SetColor(clNavy);  // before the window exists: told on creation
  r->SetText(u"plain bold");
  r->SetSelStart(6);
  r->SetSelLength(4);
  r->SelAttributes()->SetStyle(TFontStyles{fsBold});
  r->SelAttributes()->SetColor(clRed);
  EXPECT_TRUE(r->SelAttributes()->Style().Contains(fsBold));
  EXPECT_EQ(r->SelAttributes()->Color(), clRed);
  r->SetSelStart(0);
  r->SetSelLength(10);
  EXPECT_FALSE(r->SelAttributes()->ConsistentAttributes().Contains(caBold));
  EXPECT_TRUE(r->SelAttributes()->ConsistentAttributes().Contains(caFace));
  EXPECT_FALSE(r->DefAttributes()->Style().Contains(fsBold));
  EXPECT_EQ(r->DefAttributes()->Color(), clWindowText);
  // A recreated window keeps the formats.
  r->SetWordWrap(false);
  r->SetSelStart(6);
  r->SetSelLength(4);
  EXPECT_TRUE(r->SelAttributes()->Style().Contains(fsBold));
  EXPECT_EQ(r->SelAttributes()->Color(), clRed);
  EXPECT_EQ(r->Text(), u"plain bold");
  Pump();
  EXPECT_EQ(Pixel(root, 290, 190), Rgb(clNavy));
  r->SetColor(clMaroon);
  Pump();
  EXPECT_EQ(Pixel(root, 290, 190), Rgb(clMaroon));
}

}  // namespace vcl::vcltest
