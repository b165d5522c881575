// The library's scroll box: which erase path paints what, one complete redraw per scroll
// message and none for a plain resize or a child already in view, the wheel rules, redrawing
// back on after an exception, the redraw after a scale change, a transparent child over the
// kept background, and reading from a window description.
#include <stdexcept>
#include <string>

#include "ControlsTest.h"
#include "controls/kxScrollBox.h"
#include "host/classes/Filer.h"
#include "host/themes/StyleManager.h"
#include "host/vcl/Forms.h"
#include "images/kxImageCollection.h"

namespace ctltest {
namespace {

constexpr std::uint32_t kPanelFill = 0x2050A0, kWall = 0xD0A020, kCustom = 0x30C060;

TColor Col(std::uint32_t rgb) { return TColor(RGB(BYTE(rgb >> 16), BYTE(rgb >> 8), BYTE(rgb))); }
std::uint32_t Rgb(TColor c) {
  COLORREF r = ColorToRGB(c);
  return (std::uint32_t(GetRValue(r)) << 16) | (GetGValue(r) << 8) | GetBValue(r);
}
using ctltest::Rgb;

// A collection of colours that notes every drawing ("W" for the wallpaper collection, "C" for
// the custom one) and fills only the rectangle inset by Inset, so what lies beneath shows.
class TNotingCollection : public TkxCustomImageCollection {
 public:
  TNotingCollection(TComponent* owner, std::string* log, char tag, std::uint32_t colour)
      : TkxCustomImageCollection(owner), FLog(log), FTag(tag), FColour(colour) {}
  bool Solid = false;
  int Inset = 0;
  double LastScale = 0;

  int GetCount() const override { return 1; }
  bool IsIndexAvailable(int i) const override { return i == 0; }
  bool IsSolidDrawing(int i) const override { return Solid && i == 0; }
  void Draw(TCanvas* canvas, const TRect& r, int i, double scale) override {
    if (i != 0) return;
    *FLog += FTag;
    LastScale = scale;
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Col(FColour));
    canvas->FillRect(TRect(r.Left + Inset, r.Top + Inset, r.Right - Inset, r.Bottom - Inset));
  }

 private:
  std::string* FLog;
  char FTag;
  std::uint32_t FColour;
};

// A scroll box whose complete redraws are counted.
class TCountingBox : public TkxScrollBox {
 public:
  explicit TCountingBox(TComponent* owner) : TkxScrollBox(owner) {}
  int FullRedraws = 0;
  void FullRedraw() override {
    ++FullRedraws;
    TkxScrollBox::FullRedraw();
  }
  using TkxScrollBox::FIgnoreAutoScroll;
};

// A windowed child that raises when it is moved, while Armed.
class TRaisingChild : public TWinControl {
 public:
  explicit TRaisingChild(TComponent* owner) : TWinControl(owner) {}
  bool Armed = false;
  void Dispatch(TMessage& m) override {
    if (m.Msg == WM_MOVE && Armed) throw std::runtime_error("moved");
    TWinControl::Dispatch(m);
  }
};

class ScrollBox : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    TStyleManager::SetStyle(u"Windows");
    FWall = new TNotingCollection(FOwner.get(), &FLog, 'W', kWall);
    FCustom = new TNotingCollection(FOwner.get(), &FLog, 'C', kCustom);
  }
  void TearDown() override {
    TStyleManager::SetStyle(u"Windows");
    ControlsTest::TearDown();
  }
  // A borderless 160 x 120 box at the top-left of the test window.
  TCountingBox* MakeBox(int w = 160, int h = 120) {
    auto* box = new TCountingBox(FOwner.get());
    box->SetBorderStyle(bsNone);
    box->SetBounds(0, 0, w, h);
    box->SetColor(Col(kPanelFill));
    box->SetParentWindow(FTop);
    box->HandleNeeded();
    wintest::Pump();
    return box;
  }
  // Gives the box content of 400 x 300, so both bars show.
  TWinControl* AddContent(TkxScrollBox* box, int w = 400, int h = 300) {
    return Make<TProbe>(box, Rect(w - 20, h - 20, w, h));
  }
  // Repaints the box now and returns what was drawn from the collections.
  std::string Repaint(TCountingBox* box) {
    FLog.clear();
    box->FullRedraw();
    return FLog;
  }
  static bool RedrawOn(TWinControl* c) {
    return (GetWindowLongW(c->Handle(), GWL_STYLE) & WS_VISIBLE) != 0;
  }
  static LRESULT Wheel(TWinControl* c, int delta, WORD keys = 0) {
    return SendMessageW(c->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(keys, WORD(short(delta))), 0);
  }

  std::string FLog;
  TNotingCollection* FWall = nullptr;
  TNotingCollection* FCustom = nullptr;
};

TEST_F(ScrollBox, ErasePathsPaintWhatTheirSettingsAsk) {
  TCountingBox* box = MakeBox();
  box->SetWallpapers(FWall);
  box->SetWallpaperIndex(0);
  box->SetCustomImages(FCustom);
  box->SetCustomBackgroundImageIndex(0);
  FWall->Inset = 20;
  FCustom->Inset = 10;

  // FullUpdate (the default): off screen, the background, the custom image, the wallpaper on
  // top; nothing is kept unless asked.
  box->SetBackgroundStyle(kxsbsPanel);
  EXPECT_EQ(Repaint(box), "CW");
  EXPECT_EQ(Shown(5, 5), kPanelFill);
  EXPECT_EQ(Shown(15, 15), kCustom);
  EXPECT_EQ(Shown(80, 60), kWall);
  EXPECT_EQ(box->FPaintBuffer, nullptr);

  // A solid wallpaper covers everything: drawn first, the custom image over it, no background.
  FWall->Solid = true;
  FWall->Inset = 0;
  EXPECT_EQ(Repaint(box), "WC");
  EXPECT_EQ(Shown(5, 5), kWall);
  EXPECT_EQ(Shown(80, 60), kCustom);
  EXPECT_DOUBLE_EQ(FWall->LastScale, 1.0);

  // Neither FullUpdate nor a kept buffer, a panel colour: the colour alone, straight on.
  FWall->Solid = false;
  box->SetFullUpdate(false);
  EXPECT_EQ(Repaint(box), "");
  EXPECT_EQ(Shown(80, 60), kPanelFill);
  // The same for another style while automatic scrolling is off.
  box->SetAutoScroll(false);
  box->SetBackgroundStyle(kxsbsFormBackground);
  EXPECT_EQ(Repaint(box), "");
  EXPECT_EQ(Shown(80, 60), Rgb(clBtnFace)) << "the form background of the plain style";
  // With automatic scrolling a styled background goes through the buffer again.
  box->SetAutoScroll(true);
  EXPECT_EQ(Repaint(box), "CW");

  // A kept buffer holds exactly what the window shows, also under a solid wallpaper.
  box->SetStorePaintBuffer(true);
  FWall->Solid = true;
  FWall->Inset = 20;
  EXPECT_EQ(Repaint(box), "CW") << "a kept buffer never takes the solid shortcut";
  ASSERT_NE(box->FPaintBuffer, nullptr);
  EXPECT_EQ(box->FPaintBuffer->Width(), 160);
  EXPECT_EQ(box->FPaintBuffer->Height(), 120);
  for (TPoint p : {TPoint{5, 5}, TPoint{15, 15}, TPoint{80, 60}})
    EXPECT_EQ(Rgb(box->FPaintBuffer.get(), p.X, p.Y), Shown(p.X, p.Y)) << p.X << "," << p.Y;
  // Switched off, the buffer stays but is no longer painted.
  TBitmap* kept = box->FPaintBuffer.get();
  box->SetStorePaintBuffer(false);
  FWall->Solid = false;
  Repaint(box);
  EXPECT_EQ(box->FPaintBuffer.get(), kept);
  EXPECT_EQ(Rgb(kept, 80, 60), kWall);
  EXPECT_EQ(Shown(80, 60), kWall);

  // The erase is always answered as done, the host's erasing never runs.
  HDC dc = GetDC(box->Handle());
  EXPECT_EQ(box->Perform(WM_ERASEBKGND, WPARAM(dc), 0), 1);
  ReleaseDC(box->Handle(), dc);
  // A freed collection is forgotten.
  delete FWall;
  EXPECT_EQ(box->Wallpapers(), nullptr);
  EXPECT_EQ(Repaint(box), "C");
}

TEST_F(ScrollBox, EachScrollMessageRedrawsEverythingOnce) {
  TCountingBox* box = MakeBox();
  AddContent(box);
  ASSERT_TRUE(box->VertScrollBar()->IsScrollBarVisible());
  const int increment = box->VertScrollBar()->Increment();

  box->FullRedraws = 0;
  SendMessageW(box->Handle(), WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(box->VertScrollBar()->Position(), increment);
  EXPECT_EQ(box->FullRedraws, 1) << "the scroll inside the message does not redraw again";
  EXPECT_TRUE(RedrawOn(box));

  box->FullRedraws = 0;
  SendMessageW(box->Handle(), WM_HSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(box->HorzScrollBar()->Position(), box->ClientWidth());
  EXPECT_EQ(box->FullRedraws, 1);

  // A direct scroll is one redraw too; a gesture message is bracketed as a scroll.
  box->FullRedraws = 0;
  box->ScrollBy(0, -4);
  EXPECT_EQ(box->FullRedraws, 1);
  box->FullRedraws = 0;
  box->Perform(CM_GESTURE, 0, 0);
  EXPECT_EQ(box->FullRedraws, 1);

  // Without FullUpdate the host scrolls alone; without automatic scrolling the messages are
  // not bracketed unless the box asks to be treated as scrolling automatically.
  box->SetFullUpdate(false);
  box->FullRedraws = 0;
  SendMessageW(box->Handle(), WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(box->VertScrollBar()->Position(), 2 * increment) << "ScrollBy leaves the bars";
  EXPECT_EQ(box->FullRedraws, 0);
  box->SetFullUpdate(true);
  box->SetAutoScroll(false);
  box->VertScrollBar()->SetRange(300);
  box->FullRedraws = 0;
  box->Perform(CM_GESTURE, 0, 0);
  EXPECT_EQ(box->FullRedraws, 0);
  box->FIgnoreAutoScroll = true;
  box->Perform(CM_GESTURE, 0, 0);
  EXPECT_EQ(box->FullRedraws, 1);

  // A hidden box gets no bracket: switching redrawing on would show it.
  box->Hide();
  box->ScrollBy(0, 4);
  EXPECT_FALSE(RedrawOn(box));
}

TEST_F(ScrollBox, RedrawingComesBackWhenScrollingRaises) {
  TCountingBox* box = MakeBox();
  AddContent(box);
  auto* child = Make<TRaisingChild>(box, Rect(10, 10, 40, 40));
  child->HandleNeeded();
  child->Armed = true;
  EXPECT_THROW(box->ScrollBy(0, -10), std::runtime_error);
  EXPECT_TRUE(RedrawOn(box));
  EXPECT_THROW(SendMessageW(box->Handle(), WM_VSCROLL, SB_LINEDOWN, 0), std::runtime_error);
  EXPECT_TRUE(RedrawOn(box));
  // The nesting was unwound too: the next scroll redraws at its end again.
  child->Armed = false;
  box->FullRedraws = 0;
  SendMessageW(box->Handle(), WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(box->FullRedraws, 1);
  EXPECT_TRUE(RedrawOn(box));
}

TEST_F(ScrollBox, ResizesAreBracketedOnlyForBackgroundsThatMove) {
  TCountingBox* box = MakeBox();
  box->SetBackgroundStyle(kxsbsPanel);
  box->FullRedraws = 0;
  box->SetBounds(0, 0, 150, 110);
  EXPECT_EQ(box->FullRedraws, 0) << "a flat colour without images";

  box->SetWallpapers(FWall);
  box->SetWallpaperIndex(0);
  box->FullRedraws = 0;
  box->SetBounds(0, 0, 160, 120);
  EXPECT_EQ(box->FullRedraws, 1) << "a wallpaper follows the size";
  box->SetWallpaperIndex(-1);

  // A styled background depends on the scroll position only under a custom style.
  box->SetBackgroundStyle(kxsbsFormBackground);
  AddContent(box);
  box->VertScrollBar()->SetPosition(30);
  box->FullRedraws = 0;
  box->SetBounds(0, 0, 150, 110);
  EXPECT_EQ(box->FullRedraws, 0) << "the plain style";
  TStyleManager::SetStyle(u"Glow");
  wintest::Pump();
  box->FullRedraws = 0;
  box->SetBounds(0, 0, 160, 120);
  EXPECT_EQ(box->FullRedraws, 1);
  box->VertScrollBar()->SetPosition(0);
  box->FullRedraws = 0;
  box->SetBounds(0, 0, 150, 110);
  EXPECT_EQ(box->FullRedraws, 0) << "not scrolled";
}

TEST_F(ScrollBox, ScrollingIntoViewRedrawsOnlyWhenItScrolls) {
  // On a form, so that focusing a child scrolls it into view.
  auto* form = new TForm(FOwner.get());
  form->SetBounds(300, 200, 300, 200);
  auto* box = Make<TCountingBox>(form, Rect(0, 0, 160, 120));
  box->SetBorderStyle(bsNone);
  AddContent(box);
  form->Show();
  wintest::Pump();
  const int cw = box->ClientWidth(), ch = box->ClientHeight();
  // A pixel past the right and bottom edges still counts as in view (the far corner lies
  // inside the client area enlarged by 2).
  auto* nearEdge = Make<TProbe>(box, Rect(cw - 40, ch - 40, cw + 1, ch + 1));
  auto* far = Make<TProbe>(box, Rect(250, 200, 290, 230));
  nearEdge->SetTabStop(true);
  box->FullRedraws = 0;
  box->ScrollInView(nearEdge);
  EXPECT_EQ(box->FullRedraws, 0);
  nearEdge->SetFocus();
  ASSERT_TRUE(nearEdge->Focused());
  EXPECT_EQ(box->FullRedraws, 0) << "focusing a visible child";

  box->ScrollInView(far);
  EXPECT_EQ(box->FullRedraws, 1);
  EXPECT_EQ(box->HorzScrollBar()->Position(), 290 - cw);
  EXPECT_EQ(box->VertScrollBar()->Position(), 230 - ch);

  box->FullRedraws = 0;
  far->SetTabStop(true);
  far->SetFocus();
  EXPECT_EQ(box->FullRedraws, 0);
  nearEdge->SetFocus();
  EXPECT_EQ(box->VertScrollBar()->Position(), ch - 40);
  EXPECT_EQ(box->FullRedraws, 1) << "focusing a child out of view scrolls it in once";
  box->ScrollInView(nullptr);
  EXPECT_EQ(box->FullRedraws, 1);
}

TEST_F(ScrollBox, TheWheelScrollsOneIncrementPerNotch) {
  TCountingBox* box = MakeBox();
  AddContent(box);
  TControlScrollBar* vert = box->VertScrollBar();
  TControlScrollBar* horz = box->HorzScrollBar();
  const int step = vert->Increment();

  // Without the support the box leaves the wheel to the host, which does not scroll it.
  Wheel(box, -120);
  EXPECT_EQ(vert->Position(), 0);

  box->SetMouseWheelSupport(true);
  box->FullRedraws = 0;
  Wheel(box, -240);
  EXPECT_EQ(vert->Position(), step) << "one increment, however large the delta";
  EXPECT_EQ(box->FullRedraws, 1);
  Wheel(box, 120);
  EXPECT_EQ(vert->Position(), 0);

  // Exactly Shift with both bars: horizontally; Shift with Ctrl: vertically.
  Wheel(box, -120, MK_SHIFT);
  EXPECT_EQ(horz->Position(), horz->Increment());
  Wheel(box, -120, MK_SHIFT | MK_CONTROL);
  EXPECT_EQ(vert->Position(), step);
  EXPECT_EQ(horz->Position(), horz->Increment());

  // A zero delta does nothing at all.
  box->FullRedraws = 0;
  Wheel(box, 0);
  EXPECT_EQ(vert->Position(), step);
  EXPECT_EQ(box->FullRedraws, 0);
  // Parts of a notch add up; only the completed notch scrolls and redraws.
  Wheel(box, -40);
  Wheel(box, -40);
  EXPECT_EQ(vert->Position(), step);
  EXPECT_EQ(box->FullRedraws, 0);
  Wheel(box, -40);
  EXPECT_EQ(vert->Position(), 2 * step);
  EXPECT_EQ(box->FullRedraws, 1);
  // A turn the other way starts afresh.
  Wheel(box, -80);
  Wheel(box, 80);
  Wheel(box, 40);
  EXPECT_EQ(vert->Position(), step);

  // With only the horizontal bar the plain wheel scrolls it, and so does Shift.
  vert->SetVisible(false);
  ASSERT_TRUE(horz->IsScrollBarVisible());
  const int h0 = horz->Position();
  Wheel(box, -120);
  EXPECT_EQ(horz->Position(), h0 + horz->Increment());
  Wheel(box, -120, MK_SHIFT);
  EXPECT_EQ(horz->Position(), h0 + 2 * horz->Increment());
}

TEST_F(ScrollBox, AScaleChangeEndsInOneRedraw) {
  TCountingBox* box = MakeBox();
  box->FullRedraws = 0;
  box->ScaleForPPI(192);
  EXPECT_EQ(box->FullRedraws, 0) << "not until the scaling settles";
  wintest::AdvanceClock(10);
  wintest::Pump();
  EXPECT_EQ(box->FullRedraws, 1);
  wintest::AdvanceClock(50);
  wintest::Pump();
  EXPECT_EQ(box->FullRedraws, 1) << "the timer runs once";
  // Images are drawn at the new scale.
  box->SetWallpapers(FWall);
  box->SetWallpaperIndex(0);
  EXPECT_DOUBLE_EQ(FWall->LastScale, 2.0);
}

TEST_F(ScrollBox, ATransparentChildCopiesTheKeptBackground) {
  TCountingBox* box = MakeBox();
  box->SetStorePaintBuffer(true);
  box->SetWallpapers(FWall);
  box->SetWallpaperIndex(0);
  FWall->Inset = 30;
  auto* probe = Make<TProbe>(box, Rect(20, 20, 60, 50));
  wintest::Pump();
  box->FullRedraw();
  ASSERT_NE(box->FPaintBuffer, nullptr);
  // The probe straddles the wallpaper's edge: both colours, as the box shows them.
  EXPECT_EQ(Rgb(probe->ParentBackgroundBuffer(), 5, 5), Shown(25, 25));
  EXPECT_EQ(Rgb(probe->ParentBackgroundBuffer(), 15, 15), kWall);
  EXPECT_EQ(Shown(35, 35), kWall) << "the probe shows its capture";

  // The capture comes out of the kept image, not from painting the box again.
  FLog.clear();
  static_cast<std::uint32_t*>(box->FPaintBuffer->ScanLine(27))[23] = 0x123456;
  SendMessageW(probe->Handle(), WM_PARENTBGCHANGED, 0, 0);
  EXPECT_EQ(FLog, "");
  EXPECT_EQ(Rgb(probe->ParentBackgroundBuffer(), 3, 7), 0x123456u);

  // Scrolled, the probe captures the new part of the background.
  Make<TProbe>(box, Rect(300, 200, 320, 220));
  box->VertScrollBar()->SetPosition(10);
  wintest::Pump();
  EXPECT_EQ(probe->Top(), 10);
  EXPECT_EQ(Rgb(probe->ParentBackgroundBuffer(), 15, 15), Rgb(box->FPaintBuffer.get(), 35, 25));
}

TEST_F(ScrollBox, WindowDescriptionsReadTheBoxesProperties) {
  TPatternControl* root = MakeRoot();
  ReadComponentFromText(u"object Root: TkxCustomControl\n"
                        u"  object Box: TkxScrollBox\n"
                        u"    Width = 120\n    Height = 80\n"
                        u"    BackgroundStyle = kxsbsTabSheet\n"
                        u"    FullUpdate = False\n    StorePaintBuffer = True\n"
                        u"    MouseWheelSupport = True\n    WallpaperIndex = 2\n"
                        u"  end\n"
                        u"end\n",
                        root);
  auto* box = dynamic_cast<TkxScrollBox*>(root->FindComponent(u"Box"));
  ASSERT_TRUE(box);
  EXPECT_EQ(box->BackgroundStyle(), kxsbsTabSheet);
  EXPECT_FALSE(box->FullUpdate());
  EXPECT_TRUE(box->StorePaintBuffer());
  EXPECT_TRUE(box->MouseWheelSupport());
  EXPECT_EQ(box->WallpaperIndex(), 2);
  EXPECT_TRUE(box->HorzScrollBar()->Tracking());
  EXPECT_TRUE(box->VertScrollBar()->Tracking());
  String text = WriteComponentText(root);
  EXPECT_NE(text.find(u"BackgroundStyle = kxsbsTabSheet"), String::npos);
  EXPECT_EQ(text.find(u"CustomBackgroundImageIndex"), String::npos) << "defaults are not written";
}

}  // namespace
}  // namespace ctltest
