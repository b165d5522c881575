// Bevels, shapes, group boxes and radio groups: read from a description, painted in whole
// device pixels at every density, and driven by real clicks and keys.
#include "host/classes/Filer.h"
#include "host/classes/StringList.h"
#include "host/gdi/GdiDraw.h"
#include "host/vcl/ExtCtrls.h"
#include "host/vcl/GroupBoxes.h"
#include "host/vcl/ImageControl.h"
#include "host/vcl/Splitter.h"
#include "host/vcl/StaticText.h"
#include "tests/vcl/FormsTest.h"

namespace vcl::formstest {
namespace {


std::uint32_t Rgb(COLORREF c) { return wintest::Px(GetRValue(c), GetGValue(c), GetBValue(c)); }

// The pixel at a point of a control's client area, as the screen shows it.
std::uint32_t PixelOf(TControl* c, int x, int y) {
  HWND top = GetParentForm(c)->Handle();
  TRect w;
  GetWindowRect(top, &w);
  const TPoint p = c->ClientToScreen(TPoint{x, y});
  return wintest::PixelAt(top, p.X - w.Left, p.Y - w.Top);
}

const char* const kGroups =
    "object F: TForm\n  Left = 50\n  Top = 50\n  ClientHeight = 200\n  ClientWidth = 320\n"
    "  Position = poDesigned\n  PixelsPerInch = 96\n"
    "  object Box: TBevel\n    Left = 8\n    Top = 8\n    Width = 40\n    Height = 30\n  end\n"
    "  object Line: TBevel\n    Left = 60\n    Top = 8\n    Width = 40\n    Height = 30\n"
    "    Shape = bsTopLine\n    Style = bsRaised\n  end\n"
    "  object Dot: TShape\n    Left = 110\n    Top = 8\n    Width = 40\n    Height = 30\n"
    "    Brush.Color = clRed\n    Pen.Color = clBlue\n    Shape = stCircle\n  end\n"
    "  object Pic: TImage\n    Left = 160\n    Top = 4\n    Width = 40\n    Height = 40\n"
    "    Center = True\n    Proportional = True\n    Stretch = True\n"
    "    Picture.Data = {0954506E67496D61676589504E470D0A1A0A0000000D49484452000000040000000208060000007FA87D630000001449444154789C63F8CFC0F01F84A1D47F0674010007290FF1F70E939D0000000049454E44AE426082}\n  end\n"
    "  object Options: TGroupBox\n    Left = 8\n    Top = 50\n    Width = 150\n    Height = 60\n"
    "    Caption = '&Options'\n    object Check: TCheckBox\n      Left = 10\n      Top = 20\n"
    "      Width = 100\n      Height = 17\n      Caption = 'Check'\n      TabOrder = 0\n    end\n  end\n"
    "  object Note: TStaticText\n    Left = 8\n    Top = 120\n    Caption = '&Tick'\n    BorderStyle = sbsSunken\n"
    "    FocusControl = Check\n  end\n"
    "  object Size: TRadioGroup\n    Left = 170\n    Top = 50\n    Width = 140\n    Height = 100\n"
    "    Caption = 'Size'\n    Columns = 1\n    ItemIndex = 2\n"
    "    Items.Strings = (\n      'Small'\n      'Medium'\n      'Large')\n    TabOrder = 1\n"
    "    OnClick = nil\n  end\n"
    "end\n";

class StdGroups : public FormsTest {
 protected:
  static TForm* Load(int ppi) {
    Monitors({ppi});
    auto* f = dynamic_cast<TForm*>(ReadComponentFromText(Utf8ToString(kGroups), nullptr, u"groups.dfm"));
    if (ppi != 96) f->ScaleForPPI(ppi);
    f->Show();
    Pump();
    return f;
  }
};

TEST_F(StdGroups, BevelsAndShapesPaintWholePixelsInTheirColoursAtEveryDensity) {
  const std::uint32_t shadow = Rgb(GetSysColor(COLOR_BTNSHADOW)), light = Rgb(GetSysColor(COLOR_BTNHIGHLIGHT));
  for (int ppi : {96, 192}) {
    std::unique_ptr<TForm> f(Load(ppi));
    const int px = ppi / 96;
    auto* box = f->Find<TBevel>(u"Box");
    // Lowered: the shadow at the top and left, the highlight at the bottom and right, px wide.
    EXPECT_EQ(PixelOf(box, px - 1, 10), shadow) << ppi;
    EXPECT_EQ(PixelOf(box, 10, px - 1), shadow) << ppi;
    EXPECT_NE(PixelOf(box, px, 10 * px), shadow) << ppi;
    EXPECT_EQ(PixelOf(box, box->Width() - px, 10), light) << ppi;
    EXPECT_EQ(PixelOf(box, 10, box->Height() - 1), light) << ppi;
    // A raised top line: the highlight above the shadow.
    auto* line = f->Find<TBevel>(u"Line");
    EXPECT_EQ(PixelOf(line, 10, 0), light) << ppi;
    EXPECT_EQ(PixelOf(line, 10, px), shadow) << ppi;
    EXPECT_NE(PixelOf(line, 10, 2 * px + 1), shadow) << ppi;
    // The circle: red in the middle, blue on its outline, nothing in the corners.
    auto* dot = f->Find<TShape>(u"Dot");
    EXPECT_EQ(PixelOf(dot, dot->Width() / 2, dot->Height() / 2), wintest::Px(255, 0, 0)) << ppi;
    EXPECT_EQ(PixelOf(dot, dot->Width() / 2, 0), wintest::Px(0, 0, 255)) << ppi;
    EXPECT_NE(PixelOf(dot, 1, 1), wintest::Px(255, 0, 0)) << ppi;
    // A 4 x 2 picture, red then blue, stretched with its proportions into a square, centred.
    auto* pic = f->Find<TImage>(u"Pic");
    const int w = pic->Width();
    EXPECT_EQ(pic->DestRect(), TRect(0, w / 4, w, 3 * w / 4)) << ppi;
    EXPECT_EQ(PixelOf(pic, w / 8, w / 2), wintest::Px(255, 0, 0)) << ppi;
    EXPECT_EQ(PixelOf(pic, 7 * w / 8, w / 2), wintest::Px(0, 0, 255)) << ppi;
    EXPECT_EQ(PixelOf(pic, w / 2, w / 8), PixelOf(f.get(), 2, 2)) << ppi;
  }
}

TEST_F(StdGroups, ARadioGroupFollowsClicksArrowsAndItsStoredIndex) {
  std::unique_ptr<TForm> f(Load(96));
  auto* group = f->Find<TRadioGroup>(u"Size");
  ASSERT_EQ(group->Items()->Count(), 3);
  EXPECT_EQ(group->ItemIndex(), 2);
  EXPECT_TRUE(group->Buttons(2)->Checked());
  TCounter clicks;
  group->SetOnClick(clicks.Event());
  // The buttons lie inside the frame, below the caption, one per row.
  TRect inside = group->ClientRect();
  for (int i = 0; i < 3; ++i) {
    const TRect b = group->Buttons(i)->BoundsRect();
    EXPECT_TRUE(inside.Contains(b.TopLeft()) && b.Top > 10) << i;
    if (i > 0) {
      EXPECT_GT(b.Top, group->Buttons(i - 1)->BoundsRect().Bottom - 1);
    }
  }
  ClickOn(group->Buttons(0));
  EXPECT_EQ(group->ItemIndex(), 0);
  EXPECT_FALSE(group->Buttons(2)->Checked());
  EXPECT_EQ(clicks.Count, 1);
  Key(VK_DOWN);
  EXPECT_EQ(group->ItemIndex(), 1);
  EXPECT_TRUE(group->Buttons(1)->Focused());
  EXPECT_EQ(clicks.Count, 2);
  // Fewer items: the index follows; an index out of range is kept out.
  group->SetItemIndex(7);
  EXPECT_EQ(group->ItemIndex(), 1);
  group->Items()->Delete(2);
  group->Items()->Delete(1);
  EXPECT_EQ(group->ItemIndex(), 0);
  // The group box's accelerator takes the focus into it; the static text's to its control.
  KeyWith(VK_MENU, 'O');
  EXPECT_TRUE(f->Find<TCheckBox>(u"Check")->Focused());
  group->Buttons(0)->SetFocus();
  KeyWith(VK_MENU, 'T');
  EXPECT_TRUE(f->Find<TCheckBox>(u"Check")->Focused());
  auto* note = f->Find<TStaticText>(u"Note");
  EXPECT_GT(note->Width(), 20);  // sized to its text and sunken edge
  EXPECT_TRUE(GetWindowLongW(note->Handle(), GWL_EXSTYLE) & WS_EX_STATICEDGE);
  // Written back: items and index, not the buttons made for them.
  const std::string out = StringToUtf8(WriteComponentText(f.get()));
  EXPECT_EQ(out.find("TRadioButton"), std::string::npos) << out;
  EXPECT_NE(out.find("'Small'"), std::string::npos) << out;
}

TEST_F(StdGroups, DraggingASplitterResizesItsNeighbourWithinMinSize) {
  std::unique_ptr<TForm> f(dynamic_cast<TForm*>(ReadComponentFromText(
      u"object F: TForm\n  Left = 50\n  Top = 50\n  ClientHeight = 200\n  ClientWidth = 400\n"
      u"  Position = poDesigned\n"
      u"  object Tree: TPanel\n    Align = alLeft\n    Width = 100\n  end\n"
      u"  object Split: TSplitter\n    Left = 100\n    Width = 4\n    MinSize = 50\n    AutoSnap = False\n"
      u"    ResizeStyle = rsUpdate\n  end\n"
      u"  object Grid: TPanel\n    Align = alClient\n  end\nend\n",
      nullptr, u"split.dfm")));
  f->Show();
  Pump();
  auto* tree = f->Find<TPanel>(u"Tree");
  auto* split = f->Find<TSplitter>(u"Split");
  ASSERT_EQ(split->Neighbour(), tree);
  auto drag = [&](int dx) {
    const TPoint p = CenterOf(split);
    Headless().InjectMouseMove(p.X, p.Y);
    Headless().InjectMouseButton(platform::MouseButton::Left, true);
    Pump();
    Headless().InjectMouseMove(p.X + dx / 2, p.Y);
    Pump();
    Headless().InjectMouseMove(p.X + dx, p.Y);
    Pump();
    Headless().InjectMouseButton(platform::MouseButton::Left, false);
    Pump();
  };
  TCounter moved;
  split->OnMoved = moved.Event();
  drag(40);
  EXPECT_EQ(tree->Width(), 140);
  EXPECT_EQ(split->Left(), 140);
  EXPECT_EQ(moved.Count, 1);
  drag(-200);  // the tree keeps MinSize
  EXPECT_EQ(tree->Width(), 50);
  drag(1000);  // and so does the rest
  EXPECT_EQ(tree->Width(), 400 - 4 - 50);
  // Drawn as a line while dragging, the size follows at the release.
  split->SetResizeStyle(rsPattern);
  split->SetAutoSnap(true);
  drag(-400);  // below half of MinSize: snapped shut
  EXPECT_EQ(tree->Width(), 0);
  EXPECT_EQ(split->Cursor(), crHSplit);
}

}  // namespace
}  // namespace vcl::formstest
