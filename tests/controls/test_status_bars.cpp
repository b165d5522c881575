// The library's status bar: stored panels reaching the native parts and back, scaling that
// never scales twice, owner drawing under a custom style (only owner-drawn panels, the canvas
// released when a handler raises, panels deleted by a handler), and the grip drawn only where
// the bar offers one; the host's own bar's text under a dark style.
#include <algorithm>
#include <memory>
#include <stdexcept>

#include "ControlsTest.h"
#include "controls/kxStatusBars.h"
#include "host/classes/Filer.h"
#include "host/themes/StyleManager.h"
#include "host/vcl/Application.h"
#include "host/vcl/Forms.h"
#include "host/vcl/Screen.h"
#include "host/win/ctl/StatusBar.h"

namespace ctltest {
namespace {

// Counts OnDrawPanel calls; raises or deletes every panel on request.
class TPanelDrawer : public TObject {
 public:
  int Calls = 0;
  bool Raise = false, DeleteAll = false;
  void DrawPanel(TStatusBar* bar, TStatusPanel*, const TRect&) {
    ++Calls;
    if (DeleteAll) bar->Panels()->Clear();
    if (Raise) throw std::runtime_error("drawing failed");
  }
};

class StatusBars : public ControlsTest {
 protected:
  void TearDown() override {
    TStyleManager::SetStyle(u"Windows");
    wintest::Pump();
    ControlsTest::TearDown();
  }
  TPanelDrawer Drawer;  // outlives the bars, which keep it as their handler
  TkxStatusBar* OnForm(TFormBorderStyle border, TForm*& form) {
    form = new TForm(FOwner.get());
    form->SetBorderStyle(border);
    form->SetBounds(100, 100, 320, 200);
    auto* bar = new TkxStatusBar(form);
    bar->SetParent(form);
    form->Show();
    wintest::Pump();
    return bar;
  }
};


TEST_F(StatusBars, StoredPanelsBecomeNativePartsAndRoundTrip) {
  const char16_t* text =
      u"object S: TkxStatusBar\n"
      u"  Panels = <\n"
      u"    item\n      Text = 'One'\n      Width = 100\n    end\n"
      u"    item\n      Alignment = taCenter\n      Style = psOwnerDraw\n      Width = 80\n    end\n"
      u"    item\n      Bevel = pbRaised\n      Text = 'Three'\n      Width = 40\n    end>\n"
      u"  SimpleText = 'busy'\n"
      u"end\n";
  std::unique_ptr<TComponent> read(ReadComponentFromText(text, nullptr));
  auto* bar = dynamic_cast<TkxStatusBar*>(read.get());
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->Panels()->Count(), 3);
  bar->SetBounds(0, 0, 300, 20);
  bar->SetParentWindow(FTop);
  bar->HandleNeeded();
  HWND h = bar->Handle();
  int edges[3] = {};
  ASSERT_EQ(SendMessageW(h, SB_GETPARTS, 3, reinterpret_cast<LPARAM>(edges)), 3);
  EXPECT_EQ(edges[0], 100);
  EXPECT_EQ(edges[1], 180);
  EXPECT_EQ(edges[2], -1) << "the last panel reaches the edge";
  EXPECT_TRUE(HIWORD(DWORD(SendMessageW(h, SB_GETTEXTLENGTHW, 2, 0))) & SBT_POPOUT);
  EXPECT_EQ(SendMessageW(h, SB_GETTEXTW, MAKEWPARAM(1, 8), 0), 1) << "owner-drawn: its index";

  bar->SetSimplePanel(true);
  bar->Panels()->Items(0)->SetText(u"kept");
  bar->SetSimplePanel(false);
  Char buf[16] = {};
  SendMessageW(h, SB_GETTEXTW, MAKEWPARAM(0, 16), reinterpret_cast<LPARAM>(buf));
  EXPECT_EQ(String(buf), u"kept");

  std::unique_ptr<TComponent> again(ReadComponentFromText(WriteComponentText(bar), nullptr));
  auto* copy = static_cast<TkxStatusBar*>(again.get());
  ASSERT_EQ(copy->Panels()->Count(), 3);
  EXPECT_EQ(copy->Panels()->Items(1)->Style(), psOwnerDraw);
  EXPECT_EQ(copy->Panels()->Items(1)->Alignment(), taCenter);
  EXPECT_EQ(copy->Panels()->Items(2)->Bevel(), pbRaised);
  EXPECT_EQ(copy->SimpleText(), u"busy");
  EXPECT_FALSE(copy->UseSystemFont());
}

TEST_F(StatusBars, PanelsAreScaledOnceEvenWhenTheFirstCannotChange) {
  TkxStatusBar bar(nullptr);
  bar.Panels()->Add()->SetWidth(1);
  bar.Panels()->Add()->SetWidth(100);
  bar.ChangeScale(120, 96, false);
  EXPECT_EQ(bar.Panels()->Items(0)->Width(), 1);
  EXPECT_EQ(bar.Panels()->Items(1)->Width(), 125);

  TkxStatusBar three(nullptr);
  for (int w : {100, 100, 0}) three.Panels()->Add()->SetWidth(w);
  three.ChangeScale(144, 96, false);
  EXPECT_EQ(three.Panels()->Items(0)->Width(), 150);
  EXPECT_EQ(three.Panels()->Items(1)->Width(), 150);
  EXPECT_EQ(three.Panels()->Items(2)->Width(), 0);
}

TEST_F(StatusBars, OnlyOwnerDrawnPanelsAreDrawnByTheHandlerWhichMayRaiseOrDeletePanels) {
  TStyleManager::SetStyle(u"Sky");
  TForm* form = nullptr;
  TkxStatusBar* bar = OnForm(bsSizeable, form);
  bar->Panels()->Add()->SetWidth(60);  // empty text panel
  bar->Panels()->Add()->SetStyle(psOwnerDraw);
  bar->Panels()->Add()->SetStyle(psOwnerDraw);
  bar->OnDrawPanel = TDrawPanelEvent(&Drawer, &TPanelDrawer::DrawPanel);
  bar->Repaint();
  EXPECT_EQ(Drawer.Calls, 2);

  Drawer.Raise = true;
  try {
    bar->Repaint();  // reported by the message layer, or passed on to here
  } catch (const std::runtime_error&) {
  }
  EXPECT_GE(Drawer.Calls, 3);
  Drawer.Raise = false;
  EXPECT_EQ(bar->Canvas()->LockCount(), 0);
  EXPECT_FALSE(bar->Canvas()->HandleAllocated());

  Drawer.DeleteAll = true;
  Drawer.Calls = 0;
  bar->Repaint();
  EXPECT_EQ(Drawer.Calls, 1) << "the loop stops at the new count";
  EXPECT_EQ(bar->Panels()->Count(), 0);
}

// Pixels of the grip's square that differ from the bar further left on the same rows (the bar's
// own right edge adds a few of its own).
int GripPixels(TkxStatusBar* bar) {
  TBitmap shot;
  shot.SetPixelFormat(pf32bit);
  shot.SetSize(bar->Width(), bar->Height());
  bar->PaintTo(shot.Canvas()->Handle(), 0, 0);
  int size = bar->ScaleValue(17), changed = 0;
  for (int y = bar->Height() - size; y < bar->Height(); ++y)
    for (int x = bar->Width() - size; x < bar->Width(); ++x)
      if (Rgb(&shot, x, y) != Rgb(&shot, bar->Width() - size - 20, y)) ++changed;
  return changed;
}

TEST_F(StatusBars, TheGripIsDrawnOnlyWhereTheBarOffersOne) {
  TStyleManager::SetStyle(u"Sky");
  TForm* dialog = nullptr;
  const int none = GripPixels(OnForm(bsDialog, dialog));
  TForm* sizeable = nullptr;
  TkxStatusBar* withGrip = OnForm(bsSizeable, sizeable);
  EXPECT_GT(GripPixels(withGrip), none + 10);
  sizeable->SetWindowState(wsMaximized);
  wintest::Pump();
  EXPECT_EQ(GripPixels(withGrip), none);
}

}  // namespace
}  // namespace ctltest

namespace ctltest {
namespace {

TEST_F(StatusBars, TheApplicationsHintReachesAnAutoHintBar) {
  TForm* form = nullptr;
  TkxStatusBar* bar = OnForm(bsSizeable, form);
  bar->SetSimplePanel(true);
  Screen->SetActiveForm(form);
  Application->SetHint(u"Saves the file");
  EXPECT_EQ(bar->SimpleText(), u"") << "AutoHint off";
  bar->SetAutoHint(true);
  Application->SetHint(u"Opens a file");
  EXPECT_EQ(bar->SimpleText(), u"Opens a file");
  Application->SetHint(u"");
}

}  // namespace
}  // namespace ctltest

namespace ctltest {
namespace {

// The host's own bar under a dark style: its text takes the style's colour, not the system's
// black, which would vanish on the dark panes.
TEST_F(StatusBars, TheHostBarsTextFollowsADarkStyle) {
  TStyleManager::SetStyle(u"Glow");
  TForm* form = new TForm(FOwner.get());
  form->SetBounds(100, 100, 320, 200);
  auto* bar = new TStatusBar(form);
  bar->SetParent(form);
  bar->SetSimplePanel(true);
  bar->SetSimpleText(u"WWWWWWWW");
  form->Show();
  wintest::Pump();
  TBitmap shot;
  shot.SetPixelFormat(pf32bit);
  shot.SetSize(bar->Width(), bar->Height());
  bar->PaintTo(shot.Canvas()->Handle(), 0, 0);
  auto light = [&](int x, int y) {
    std::uint32_t c = Rgb(&shot, x, y);
    return int(((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF)) / 3;
  };
  const int middle = bar->Height() / 2;
  const int back = light(bar->Width() / 2 + 60, middle);
  int brightest = 0;
  for (int y = middle - 3; y <= middle + 3; ++y)
    for (int x = 6; x < 60; ++x) brightest = std::max(brightest, light(x, y));
  EXPECT_LT(back, 90) << "a dark style";
  EXPECT_GT(brightest, back + 80) << "the text stands out of the pane";
}

}  // namespace
}  // namespace ctltest
