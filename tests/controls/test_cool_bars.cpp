// The library's cool bar: stored bands with their controls reaching the native bands and back,
// a user's drag written back to the bands with OnChange, and under a custom style grippers drawn
// both ways, a band without a control on a vertical bar, and hidden bands left out.
#include <memory>

#include "ControlsTest.h"
#include "controls/kxCoolBars.h"
#include "controls/kxStatusBars.h"
#include "controls/kxToolBars.h"
#include "host/vcl/ToolBars.h"
#include "host/classes/Filer.h"
#include "host/themes/StyleManager.h"
#include "host/vcl/ComboBoxes.h"
#include "host/vcl/Forms.h"
#include "host/win/ctl/ReBar.h"
#include "host/win/ctl/StatusBar.h"
#include "host/win/ctl/ToolBar.h"

namespace ctltest {
namespace {

class TChangeCounter : public TObject {
 public:
  int Changes = 0;
  void Changed(TObject*) { ++Changes; }
};

class CoolBars : public ControlsTest {
 protected:
  void TearDown() override {
    TStyleManager::SetStyle(u"Windows");
    wintest::Pump();
    ControlsTest::TearDown();
  }
  TChangeCounter Counter;  // outlives the bars
  TkxCoolBar* MakeBar(bool vertical) {
    auto* bar = new TkxCoolBar(FOwner.get());
    bar->SetVertical(vertical);
    bar->SetBounds(0, 0, vertical ? 60 : 240, vertical ? 180 : 60);
    bar->SetParentWindow(FTop);
    bar->HandleNeeded();
    return bar;
  }
};

TEST_F(CoolBars, StoredBandsKeepTheirControlsAndRoundTrip) {
  const char16_t* text =
      u"object C: TkxCoolBar\n"
      u"  Width = 240\n"
      u"  Bands = <\n"
      u"    item\n      Control = Combo\n      Text = 'Find'\n      Width = 150\n    end\n"
      u"    item\n      Break = False\n      Text = 'Empty'\n    end>\n"
      u"  object Combo: TComboBox\n    Width = 100\n    Height = 21\n  end\n"
      u"end\n";
  std::unique_ptr<TComponent> read(ReadComponentFromText(text, nullptr));
  auto* bar = dynamic_cast<TkxCoolBar*>(read.get());
  ASSERT_NE(bar, nullptr);
  bar->SetParentWindow(FTop);
  bar->HandleNeeded();
  auto* combo = dynamic_cast<TWinControl*>(bar->FindComponent(u"Combo"));
  ASSERT_NE(combo, nullptr);
  ASSERT_EQ(bar->Bands()->Items(0)->Control(), combo);
  HWND h = bar->Handle();
  ASSERT_EQ(SendMessageW(h, RB_GETBANDCOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessageW(h, RB_GETROWCOUNT, 0, 0), 1);
  REBARBANDINFOW info;
  info.fMask = RBBIM_CHILD | RBBIM_SIZE;
  SendMessageW(h, RB_GETBANDINFOW, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.hwndChild, combo->Handle());
  EXPECT_EQ(info.cx, 150u);

  std::unique_ptr<TComponent> again(ReadComponentFromText(WriteComponentText(bar), nullptr));
  auto* copy = static_cast<TkxCoolBar*>(again.get());
  ASSERT_EQ(copy->Bands()->Count(), 2);
  ASSERT_NE(copy->Bands()->Items(0)->Control(), nullptr);
  EXPECT_EQ(copy->Bands()->Items(0)->Control()->Name(), u"Combo");
  EXPECT_FALSE(copy->Bands()->Items(1)->Break());
  EXPECT_EQ(copy->Bands()->Items(1)->Text(), u"Empty");
}

TEST_F(CoolBars, ADragIsWrittenBackToTheBands) {
  auto* form = new TForm(FOwner.get());  // the bar's notifications come back through its parent
  form->SetBounds(100, 100, 300, 200);
  auto* bar = new TkxCoolBar(form);
  bar->SetParent(form);
  form->Show();
  wintest::Pump();
  bar->OnChange = TNotifyEvent(&Counter, &TChangeCounter::Changed);
  bar->Bands()->Add()->SetText(u"One");
  TCoolBand* two = bar->Bands()->Add();
  two->SetText(u"Two");
  two->SetBreak(false);
  HWND h = bar->Handle();
  TRect r;
  ASSERT_TRUE(SendMessageW(h, RB_GETRECT, 1, reinterpret_cast<LPARAM>(&r)));
  TPoint grip(r.Left + 4, r.CenterPoint().Y), below(20, int(SendMessageW(h, RB_GETBARHEIGHT, 0, 0)) + 10);
  SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam(grip));
  SendMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, PointToLParam(below));
  SendMessageW(h, WM_LBUTTONUP, 0, PointToLParam(below));
  EXPECT_EQ(SendMessageW(h, RB_GETROWCOUNT, 0, 0), 2);
  EXPECT_TRUE(two->Break());
  EXPECT_GT(Counter.Changes, 0);
  EXPECT_EQ(bar->Bands()->Items(1), two);
}

// Pixels of `strip` that differ from the pixel just right of it on the same row.
int StripPixels(TCoolBar* bar, const TRect& strip) {
  TBitmap shot;
  shot.SetPixelFormat(pf32bit);
  shot.SetSize(bar->Width(), bar->Height());
  bar->PaintTo(shot.Canvas()->Handle(), 0, 0);
  int changed = 0;
  for (int y = strip.Top; y < strip.Bottom; ++y)
    for (int x = strip.Left; x < strip.Right; ++x)
      if (Rgb(&shot, x, y) != Rgb(&shot, bar->Width() - 2, y)) ++changed;
  return changed;
}

TEST_F(CoolBars, GrippersBothWaysAndNoControlNorHiddenBandNeeded) {
  TStyleManager::SetStyle(u"Sky");
  for (bool vertical : {false, true}) {
    TkxCoolBar* bar = MakeBar(vertical);
    bar->Bands()->Add()->SetText(u"A");  // no control
    bar->Bands()->Add()->SetText(u"B");
    TCoolBand* hidden = bar->Bands()->Add();
    hidden->SetVisible(false);
    wintest::Pump();
    TRect r;
    ASSERT_TRUE(SendMessageW(bar->Handle(), RB_GETRECT, 1, reinterpret_cast<LPARAM>(&r)));
    TRect strip = vertical ? TRect(r.Left + 3, r.Top, r.Right - 3, r.Top + 4) : TRect(r.Left + 2, r.Top + 3, r.Left + 6, r.Bottom - 3);
    EXPECT_GT(StripPixels(bar, strip), 2) << (vertical ? "vertical" : "horizontal");
    EXPECT_FALSE(SendMessageW(bar->Handle(), RB_GETRECT, 2, reinterpret_cast<LPARAM>(&r)));
  }
}

// A tool bar aligns to the top of its parent by default; on a cool bar its band places it.
TEST_F(CoolBars, AToolBarBuiltInCodeSitsInItsBandRightOfTheGripper) {
  auto* form = new TForm(FOwner.get());
  form->SetBounds(100, 100, 500, 300);
  auto* bar = new TkxCoolBar(form);
  bar->SetAlign(alNone);
  bar->SetBounds(12, 20, 420, 60);
  bar->SetParent(form);
  auto* tools = new TkxToolBar(form);
  tools->SetList(true);
  tools->SetShowCaptions(true);
  for (const char16_t* caption : {u"Cut", u"Copy"}) {
    auto* b = new TToolButton(form);
    b->SetCaption(caption);
    b->SetParent(tools);
  }
  tools->SetParent(bar);
  (new TComboBox(form))->SetParent(bar);
  form->Show();
  wintest::Pump();
  ASSERT_EQ(tools->Align(), alTop);
  TRect band;
  ASSERT_TRUE(SendMessageW(bar->Handle(), RB_GETRECT, 0, reinterpret_cast<LPARAM>(&band)));
  EXPECT_GE(tools->Left(), band.Left + 8);  // the gripper and its gap
  EXPECT_GE(tools->Top(), band.Top);
  EXPECT_LE(tools->BoundsRect().Bottom, band.Bottom);
  EXPECT_LE(tools->BoundsRect().Right, band.Right);
}

// Right to left, bands, buttons and panels run from the right: the first band's header
// (gripper) at the bar's right end, its tool bar left of it, the tool bar's first button at its
// right end, the status bar's first panel at its right end.
TEST_F(CoolBars, RightToLeftRunsFromTheRight) {
  auto* form = new TForm(FOwner.get());
  form->SetBounds(100, 100, 500, 300);
  form->SetBiDiMode(bdRightToLeft);
  auto* bar = new TkxCoolBar(form);
  bar->SetAlign(alNone);
  bar->SetBounds(12, 20, 420, 60);
  bar->SetParent(form);
  auto* tools = new TkxToolBar(form);
  tools->SetList(true);
  tools->SetShowCaptions(true);
  for (const char16_t* caption : {u"Cut", u"Copy"}) {
    auto* b = new TToolButton(form);
    b->SetCaption(caption);
    b->SetParent(tools);
  }
  tools->SetParent(bar);
  (new TComboBox(form))->SetParent(bar);
  auto* status = new TkxStatusBar(form);
  status->SetParent(form);
  status->Panels()->Add()->SetWidth(100);
  status->Panels()->Add();
  form->Show();
  wintest::Pump();
  TRect panel;
  ASSERT_TRUE(SendMessageW(status->Handle(), SB_GETRECT, 0, reinterpret_cast<LPARAM>(&panel)));
  EXPECT_GT(panel.Left, status->ClientWidth() / 2) << "the status bar's first panel at the right";
  TRect band, borders, first;
  ASSERT_TRUE(SendMessageW(bar->Handle(), RB_GETRECT, 0, reinterpret_cast<LPARAM>(&band)));
  SendMessageW(bar->Handle(), RB_GETBANDBORDERS, 0, reinterpret_cast<LPARAM>(&borders));
  EXPECT_EQ(band.Right, bar->ClientWidth());
  EXPECT_LE(tools->BoundsRect().Right, band.Right - borders.Left);  // the header at the right
  EXPECT_GE(tools->Left(), band.Left);
  ASSERT_TRUE(SendMessageW(tools->Handle(), TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first)));
  EXPECT_GT(first.Left, tools->ClientWidth() / 2);
}

}  // namespace
}  // namespace ctltest
