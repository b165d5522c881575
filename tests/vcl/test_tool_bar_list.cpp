// A list tool bar with captions keeps its ButtonWidth; only an AutoSize button fits its caption.
#include "host/classes/Filer.h"
#include "host/vcl/ToolBars.h"
#include "tests/vcl/FormsTest.h"

namespace vcl::formstest {
namespace {

// Adds nothing to FormsTest; TEST_F needs a fixture class to name this suite.
class ToolBarList : public FormsTest {};

TEST_F(ToolBarList, ListButtonsKeepButtonWidthUnlessAutoSized) {
  std::unique_ptr<TForm> f(dynamic_cast<TForm*>(ReadComponentFromText(
      u"object F: TForm\n  Left = 50\n  Top = 50\n  ClientHeight = 120\n  ClientWidth = 400\n"
      u"  Position = poDesigned\n"
      u"  object Bar: TToolBar\n    Left = 0\n    Top = 0\n    Width = 400\n    Height = 29\n"
      u"    ButtonWidth = 75\n    List = True\n    ShowCaptions = True\n"
      u"    object A: TToolButton\n      Left = 0\n      Top = 0\n      Caption = 'A'\n    end\n"
      u"    object B: TToolButton\n      Left = 75\n      Top = 0\n      AutoSize = True\n      Caption = 'B'\n    end\n"
      u"  end\nend\n",
      nullptr, u"bar.dfm")));
  f->Show();
  Pump();
  auto* a = f->Find<TToolButton>(u"A");
  auto* b = f->Find<TToolButton>(u"B");
  // A has no AutoSize, so it takes the bar's ButtonWidth of 75 even though its one-letter caption
  // needs far less.
  EXPECT_EQ(a->Width(), 75);
  // B's AutoSize fits it to the caption 'B'; staying under 50 shows it did not take the 75.
  EXPECT_LT(b->Width(), 50);
  // With AutoSize off, B goes back to ButtonWidth once the layout runs in Pump.
  b->SetAutoSize(false);
  Pump();
  EXPECT_EQ(b->Width(), 75);
}

}  // namespace
}  // namespace vcl::formstest
