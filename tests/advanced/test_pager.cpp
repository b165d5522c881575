// The advanced pager: properties and their stored defaults, page names and rectangles, the
// overflow boundary and scrolling to the end, selection with its vetoes and event order,
// hiding, closing and deleting tabs, the close button of another tab, the wheel, keys in
// both reading orders, and the selected tab's pixels over the page border.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "advanced/kxAdvancedPager.h"
#include "controls/kxScrollingStyleHooks.h"
#include "host/platform/headless/HeadlessBackend.h"
#include "host/themes/StyleManager.h"
#include "host/win/WinUser.h"
#include "tests/win/WinTestUtil.h"

namespace {

using namespace vcl;
using namespace kx;

// Records the pager's events in order.
class TRecorder : public TObject {
 public:
  std::string Log;
  bool Allow = true;
  bool AllowClose = true;
  TkxAdvancedPager* Pager = nullptr;
  TObject* CloseSender = nullptr;
  void CanChange(int index, bool& can) {
    Log += "can" + std::to_string(index) + " ";
    can = Allow;
  }
  void Changing(TObject*) {
    Log += "changing" + std::to_string(Pager->TabIndex());
    // The old page is still the one shown.
    Log += Pager->ActivePage() && Pager->ActivePage()->Visible() ? "(old shown) " : " ";
  }
  void Changed(TObject*) { Log += "changed" + std::to_string(Pager->TabIndex()) + " "; }
  void DrawParams(int index, TkxsCtrlState, TCanvas* canvas) {
    if (index == 1) canvas->Font()->SetSize(canvas->Font()->Size() * 2);
  }
  void Close(TObject* sender, bool& can) {
    CloseSender = sender;
    Log += "close ";
    can = AllowClose;
  }
};

// Notes the clip box of every paint.
class TClipPager : public TkxAdvancedPager {
 public:
  using TkxAdvancedPager::TkxAdvancedPager;
  std::vector<TRect> Clips;

 protected:
  void DrawControl(TCanvas* canvas, TkxsCtrlState state) override {
    TRect r;
    GetClipBox(canvas->Handle(), &r);
    Clips.push_back(r);
    TkxAdvancedPager::DrawControl(canvas, state);
  }
};

class Pager : public wintest::WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    RegisterAdvancedPagerClasses();
    TStyleManager::SetStyle(u"Windows");
    FTop = wintest::MakeWindow(WS_POPUP | WS_VISIBLE, Rect(0, 0, 640, 300));
    FOwner = std::make_unique<TComponent>(nullptr);
    P = new TkxAdvancedPager(FOwner.get());
    P->SetBounds(0, 0, 600, 240);
    P->SetParentWindow(FTop);
    P->HandleNeeded();
    Rec.Pager = P;
  }
  void TearDown() override {
    FOwner.reset();
    TStyleManager::SetStyle(u"Windows");
    WinTest::TearDown();
  }
  void AddTabs(int n) {
    for (int i = 0; i < n; ++i) P->Tabs()->Add();
    wintest::Pump();
  }
  int TotalWidth() {
    int w = 0;
    for (int i = 0; i < P->Tabs()->Count(); ++i)
      if (P->Tabs()->Items(i)->Visible()) w += P->GetTabWidth(i);
    return w;
  }
  TkxAdvancedPagerPage* PageOf(int i) { return P->Tabs()->Items(i)->Page(); }
  void Click(TPoint p, bool up = true) {
    SendMessageW(P->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(p.X, p.Y));
    SendMessageW(P->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.X, p.Y));
    if (up) SendMessageW(P->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(p.X, p.Y));
  }
  LRESULT Wheel(int delta) {
    return SendMessageW(P->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(short(delta))), 0);
  }
  TPoint Centre(const TRect& r) { return TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2); }
  // The real mouse (the pager's window lies at the screen's origin).
  void MouseTo(TPoint p) {
    wintest::Headless().InjectMouseMove(p.X, p.Y);
    wintest::Pump();
  }

  HWND FTop = nullptr;
  std::unique_ptr<TComponent> FOwner;
  TkxAdvancedPager* P = nullptr;
  TRecorder Rec;
};

TEST_F(Pager, DefaultsAndRefusedValues) {
  EXPECT_EQ(P->TabHeight(), 30);
  EXPECT_EQ(P->TabIndex(), -1);
  EXPECT_EQ(P->BorderStyle(), kxapbsFrame);
  EXPECT_EQ(P->TabsLeftOffset(), 15);
  EXPECT_EQ(P->TabsRightOffset(), 15);
  EXPECT_TRUE(P->MouseWheelSupport());
  // Below 20 the default 15 stays; 20 takes effect.
  P->SetScrollButtonWidth(16);
  EXPECT_EQ(P->ScrollButtonWidth(), 15);
  P->SetScrollButtonWidth(20);
  EXPECT_EQ(P->ScrollButtonWidth(), 20);
  P->SetTabMargin(0);
  P->SetTabSpacing(-1);
  P->SetTabsLeftOffset(-3);
  P->SetTabHeight(0);
  P->SetTabHeight(-5);
  EXPECT_EQ(P->TabHeight(), 30);
  EXPECT_EQ(P->TabMargin(), 10);
  EXPECT_EQ(P->TabSpacing(), 10);
  EXPECT_EQ(P->TabsLeftOffset(), 15);
  AddTabs(2);
  EXPECT_EQ(P->Tabs()->Items(1)->Caption(), u"TkxAdvancedPagerTab2");
}

TEST_F(Pager, PagesTakeTheSmallestFreeNameAndOnlyTheSelectedOneShows) {
  auto* squatter = new TComponent(FOwner.get());
  squatter->SetName(u"kxAdvancedPagerPage2");
  AddTabs(3);
  EXPECT_EQ(PageOf(0)->Name(), u"kxAdvancedPagerPage1");
  EXPECT_EQ(PageOf(1)->Name(), u"kxAdvancedPagerPage3");
  EXPECT_EQ(PageOf(2)->Name(), u"kxAdvancedPagerPage4");
  EXPECT_EQ(P->TabIndex(), 2);  // a new tab is selected
  EXPECT_EQ(P->ActivePage(), PageOf(2));
  EXPECT_FALSE(PageOf(0)->Visible());
  EXPECT_FALSE(PageOf(1)->Visible());
  EXPECT_TRUE(PageOf(2)->Visible());
  delete squatter;
  P->Tabs()->Add();
  EXPECT_EQ(PageOf(3)->Name(), u"kxAdvancedPagerPage2");
}

TEST_F(Pager, ABareCreatePageBecomesTheActivePageUntilATabTakesIt) {
  AddTabs(2);
  TkxAdvancedPagerPage* page = P->CreatePage();
  EXPECT_EQ(P->ActivePage(), page);
  EXPECT_EQ(P->TabIndex(), -1);
  EXPECT_TRUE(page->Visible());
  EXPECT_FALSE(PageOf(1)->Visible());
  P->Tabs()->Items(0)->SetPage(nullptr);
  P->Tabs()->Items(0)->SetPage(page);
  EXPECT_EQ(P->TabIndex(), 0);
  EXPECT_EQ(P->ActivePage(), page);
}

TEST_F(Pager, PageRectangleByBorderStyleAndStyle) {
  AddTabs(1);
  TkxAdvancedPagerPage* page = PageOf(0);
  // The system look's frame: 5 pixels narrower and shorter.
  EXPECT_EQ(page->BoundsRect(), Rect(2, 32, 2 + 595, 32 + 205));
  TStyleManager::SetStyle(u"Windows10");
  P->SetBorderStyle(kxapbsLine);
  P->SetBorderStyle(kxapbsFrame);
  EXPECT_EQ(page->BoundsRect(), Rect(2, 32, 2 + 596, 32 + 206));
  P->SetBorderStyle(kxapbsLine2);
  EXPECT_EQ(page->BoundsRect(), Rect(0, 32, 600, 240));
  P->SetBorderStyle(kxapbsNone);
  EXPECT_EQ(page->BoundsRect(), Rect(0, 30, 600, 240));
  // Bounds given by others are overruled.
  page->SetBounds(10, 10, 50, 50);
  EXPECT_EQ(page->BoundsRect(), Rect(0, 30, 600, 240));
}

TEST_F(Pager, OverflowBoundaryAndScrollingToTheEnd) {
  AddTabs(5);
  const int total = TotalWidth();
  P->SetWidth(15 + total + 15);
  EXPECT_FALSE(P->ScrollVisible());
  EXPECT_EQ(P->LeftScrollButton(), nullptr);
  P->SetWidth(15 + total + 15 - 1);
  ASSERT_TRUE(P->ScrollVisible());
  ASSERT_NE(P->LeftScrollButton(), nullptr);
  ASSERT_NE(P->RightScrollButton(), nullptr);
  const int w = P->Width();
  EXPECT_EQ(P->LeftScrollButton()->BoundsRect(), Rect(15, 0, 30, 30));
  EXPECT_EQ(P->RightScrollButton()->BoundsRect(), Rect(w - 30, 0, w - 15, 30));
  EXPECT_FALSE(P->LeftScrollButton()->TabStop());
  EXPECT_TRUE(P->LeftScrollButton()->RepeatClick());
  P->SetTabIndex(0);
  P->ArrangeTabs();
  EXPECT_EQ(P->Tabs()->Items(0)->TabRect.Left, 30);  // right of the left button
  // Nothing lies left of the first tab: only the right button can scroll.
  EXPECT_FALSE(P->LeftScrollButton()->Enabled());
  EXPECT_TRUE(P->RightScrollButton()->Enabled());

  // Scroll right until nothing is hidden at the right end.
  for (int guard = 0; guard < 10 && P->RightTabIndex() >= 0; ++guard) {
    P->ScrollRight();
    EXPECT_GE(P->ScrollOffset(), 0);
    P->ArrangeTabs();
  }
  EXPECT_EQ(P->RightTabIndex(), -1);
  EXPECT_EQ(P->Tabs()->Items(4)->TabRect.Right, w - 30);  // meets the right button
  EXPECT_TRUE(P->LeftScrollButton()->Enabled());
  EXPECT_FALSE(P->RightScrollButton()->Enabled());
  const int end = P->ScrollOffset();
  P->ScrollRight();
  EXPECT_EQ(P->ScrollOffset(), end);
  // Widening again never leaves the row scrolled past its end.
  P->SetWidth(w + 1);
  EXPECT_FALSE(P->ScrollVisible());
  EXPECT_EQ(P->ScrollOffset(), 0);
  EXPECT_EQ(P->LeftScrollButton(), nullptr);
  // Shrinking by much does not grow the offset beyond the end.
  P->SetWidth(w - 2);
  P->SetTabIndex(4);
  P->SetWidth(w - 100);
  P->ArrangeTabs();
  EXPECT_LE(P->Tabs()->Items(4)->TabRect.Right, P->Width() - 15);
  EXPECT_GE(P->Tabs()->Items(4)->TabRect.Right,
            P->Width() - 15 - P->ScrollButtonWidth() - P->GetTabWidth(4));
}

// A pager scaled before it has a window (a form read at a higher density) settles at once: the
// scroll buttons then follow later resizes (they stayed over the tabs of a maximised window).
TEST_F(Pager, ScaledBeforeItsWindowExistsTheScrollButtonsFollowResizes) {
  auto* q = new TkxAdvancedPager(FOwner.get());
  q->SetBounds(0, 0, 300, 240);
  for (int i = 0; i < 6; ++i) q->Tabs()->Add();
  q->ScaleForPPI(144);
  q->SetParentWindow(FTop);
  q->HandleNeeded();
  wintest::Pump();
  ASSERT_TRUE(q->ScrollVisible());
  ASSERT_NE(q->LeftScrollButton(), nullptr);
  q->SetWidth(4000);
  EXPECT_FALSE(q->ScrollVisible());
  EXPECT_EQ(q->LeftScrollButton(), nullptr);
  EXPECT_EQ(q->RightScrollButton(), nullptr);
}

// In a style whose scroll arrow is filled with the tab row's colour, each scroll button keeps
// an edge of its own towards the tabs, so the chevron does not run into a clipped caption; the
// edge is whole device pixels at every density.
TEST_F(Pager, ScrollButtonsStandApartFromTheTabRowInAFlatStyle) {
  TStyleManager::SetStyle(u"Tablet Dark");
  AddTabs(8);
  P->SetWidth(TotalWidth() / 2);
  ASSERT_TRUE(P->ScrollVisible());
  P->Repaint();
  wintest::Pump();
  // The edge is one pixel at 100 % and whole device pixels above: 2 at 150 and 200 %.
  for (const int dpi : {96, 144, 192}) {
    SCOPED_TRACE(dpi);
    if (dpi != 96) {
      P->ScaleForPPI(dpi);
      P->SetBounds(0, 0, 600, 240);  // inside the test window, the tabs still overflowing
      for (int ms = 0; ms < 150; ms += 10) {  // the scale settles
        wintest::Headless().AdvanceClock(10);
        wintest::Pump();
      }
      ASSERT_TRUE(P->ScrollVisible());
      P->Repaint();
      wintest::Pump();
    }
    const TRect left = P->LeftScrollButton()->BoundsRect();
    const TRect right = P->RightScrollButton()->BoundsRect();
    const int y = MulDiv(3, dpi, 96);  // above any chevron and caption
    const int line = dpi == 96 ? 1 : 2;
    const std::uint32_t face = wintest::PixelAt(FTop, (right.Left + right.Right) / 2, y);
    for (int i = 0; i < line; ++i) {
      EXPECT_NE(wintest::PixelAt(FTop, right.Left + i, y), face);
      EXPECT_NE(wintest::PixelAt(FTop, left.Right - 1 - i, y), face);
    }
    EXPECT_EQ(wintest::PixelAt(FTop, right.Left + line, y), face);
    EXPECT_EQ(wintest::PixelAt(FTop, left.Right - 1 - line, y), face);
  }
}

TEST_F(Pager, ScrollingBackUnderTheLeftButtonDoesNotOvershoot) {
  AddTabs(5);
  P->SetWidth(15 + TotalWidth() + 15 - 40);
  P->SetTabIndex(4);
  P->ArrangeTabs();
  ASSERT_GT(P->ScrollOffset(), 0);
  ASSERT_GE(P->LeftTabIndex(), 0);
  const int index = P->LeftTabIndex();
  P->ScrollLeft();
  P->ArrangeTabs();
  // Exactly at the inner edge of the left button.
  EXPECT_EQ(P->Tabs()->Items(index)->TabRect.Left, 15 + 15);
}

TEST_F(Pager, SelectionVetoesAndEventOrder) {
  AddTabs(3);
  P->SetOnCanChangePage(TkxCanChangePageEvent(&Rec, &TRecorder::CanChange));
  P->SetOnChangingPage(TNotifyEvent(&Rec, &TRecorder::Changing));
  P->SetOnChangePage(TNotifyEvent(&Rec, &TRecorder::Changed));
  P->SetTabIndex(2);  // already selected: still asked
  EXPECT_EQ(Rec.Log, "can2 ");
  Rec.Log.clear();
  P->SetTabIndex(0);
  EXPECT_EQ(Rec.Log, "can0 changing0(old shown) changed0 ");
  EXPECT_TRUE(PageOf(0)->Visible());
  EXPECT_FALSE(PageOf(2)->Visible());
  Rec.Allow = false;
  Rec.Log.clear();
  P->SetTabIndex(1);
  EXPECT_EQ(Rec.Log, "can1 ");
  EXPECT_EQ(P->TabIndex(), 0);
  P->SetTabIndex(7);  // out of range: ignored
  EXPECT_EQ(P->TabIndex(), 0);
}

TEST_F(Pager, FocusInTheStripDoesNotVetoAChange) {
  AddTabs(2);
  auto* strip = new TkxButton(FOwner.get());
  strip->SetBounds(0, 0, 12, 12);
  strip->SetParent(P);
  strip->HandleNeeded();
  ::vcl::SetFocus(strip->Handle());
  P->SetTabIndex(0);
  EXPECT_EQ(P->TabIndex(), 0);
  EXPECT_EQ(GetFocus(), strip->Handle());
  // The strip's control stays above the pages.
  EXPECT_EQ(GetWindow(PageOf(0)->Handle(), GW_HWNDPREV) != nullptr, true);
}

TEST_F(Pager, HidingClosingAndDeleting) {
  AddTabs(3);
  P->SetTabIndex(1);
  P->Tabs()->Items(1)->SetVisible(false);  // the next to the right
  EXPECT_EQ(P->TabIndex(), 2);
  EXPECT_FALSE(PageOf(1)->Visible());
  P->Tabs()->Items(2)->SetVisible(false);  // none right: to the left
  EXPECT_EQ(P->TabIndex(), 0);
  P->Tabs()->Items(0)->SetVisible(false);  // none left
  EXPECT_EQ(P->TabIndex(), -1);
  EXPECT_FALSE(PageOf(0)->Visible());
  EXPECT_EQ(P->ActivePage(), nullptr);
  // Selecting a hidden tab shows it.
  P->SetTabIndex(1);
  EXPECT_TRUE(P->Tabs()->Items(1)->Visible());
  EXPECT_TRUE(PageOf(1)->Visible());

  // Deleting the selected tab selects the one that moved into its place, else the one before.
  P->Tabs()->Items(0)->SetVisible(true);
  P->Tabs()->Items(2)->SetVisible(true);
  P->SetTabIndex(1);
  P->Tabs()->Delete(1);
  EXPECT_EQ(P->TabIndex(), 1);
  EXPECT_EQ(P->ActivePage(), PageOf(1));
  EXPECT_TRUE(PageOf(1)->Visible());
  P->Tabs()->Delete(1);
  EXPECT_EQ(P->TabIndex(), 0);
  EXPECT_EQ(P->ActivePage(), PageOf(0));
  P->Tabs()->Delete(0);
  EXPECT_EQ(P->TabIndex(), -1);
  EXPECT_EQ(P->ActivePage(), nullptr);
}

TEST_F(Pager, ClosingHidesOrFreesWithThePageAsSender) {
  AddTabs(2);
  P->SetOnClose(TkxTabCloseEvent(&Rec, &TRecorder::Close));
  TkxAdvancedPagerPage* closed = PageOf(1);
  P->DoClose();
  EXPECT_EQ(Rec.CloseSender, closed);
  EXPECT_FALSE(P->Tabs()->Items(1)->Visible());
  EXPECT_EQ(P->TabIndex(), 0);
  Rec.AllowClose = false;
  P->DoClose();
  EXPECT_TRUE(P->Tabs()->Items(0)->Visible());
  Rec.AllowClose = true;
  P->SetFreeOnClose(true);
  P->DoClose();  // the last visible tab: deleted with its page
  EXPECT_EQ(P->Tabs()->Count(), 1);
  EXPECT_EQ(FOwner->FindComponent(u"kxAdvancedPagerPage1"), nullptr);
  P->SetTabIndex(0);
  P->DoClose();
  EXPECT_EQ(P->Tabs()->Count(), 0);
  EXPECT_EQ(P->TabIndex(), -1);
  EXPECT_EQ(P->ActivePage(), nullptr);
}

TEST_F(Pager, AnActivePageWithoutATabIsNotClosed) {
  AddTabs(2);
  TkxAdvancedPagerPage* page = PageOf(1);
  P->Tabs()->Items(1)->SetPage(nullptr);
  ASSERT_EQ(P->ActivePage(), page);
  P->SetFreeOnClose(true);
  P->DoClose();
  EXPECT_EQ(P->Tabs()->Count(), 2);
  EXPECT_EQ(FOwner->FindComponent(u"kxAdvancedPagerPage2"), page);
}

TEST_F(Pager, ReleasingOverAnotherTabsCloseButtonClosesThatTab) {
  P->SetShowCloseButtons(true);
  P->SetFreeOnClose(true);
  AddTabs(3);
  P->SetTabIndex(0);
  P->Repaint();
  wintest::Pump();
  TkxAdvancedPagerTab* b = P->Tabs()->Items(1);
  ASSERT_FALSE(b->CloseButtonRect.IsEmpty());
  TkxAdvancedPagerPage* pageA = PageOf(0);
  // Selecting B is vetoed; releasing over B's button closes B all the same, never A.
  P->SetOnCanChangePage(TkxCanChangePageEvent(&Rec, &TRecorder::CanChange));
  Rec.Allow = false;
  Click(Centre(b->CloseButtonRect));
  EXPECT_EQ(P->Tabs()->Count(), 2);
  EXPECT_EQ(PageOf(0), pageA);
  EXPECT_EQ(P->TabIndex(), 0);
  EXPECT_EQ(P->Tabs()->Items(1)->Caption(), u"TkxAdvancedPagerTab3");
}

TEST_F(Pager, DeletingTheDragSourceForgetsIt) {
  P->SetEnableDragReorderTabs(true);
  AddTabs(3);
  P->Repaint();
  wintest::Pump();
  Click(Centre(P->Tabs()->Items(1)->TabRect), false);
  EXPECT_EQ(P->DragSourceTab(), P->Tabs()->Items(1));
  P->Tabs()->Delete(1);
  EXPECT_EQ(P->DragSourceTab(), nullptr);
  SendMessageW(P->Handle(), WM_LBUTTONUP, 0, 0);
  ReleaseCapture();
}

TEST_F(Pager, WheelIsNeverPassedOnAndZeroIsIgnored) {
  AddTabs(3);
  P->SetTabIndex(1);
  Wheel(0);
  EXPECT_EQ(P->TabIndex(), 1);
  Wheel(-120);  // down: the next tab
  EXPECT_EQ(P->TabIndex(), 2);
  Wheel(60);
  EXPECT_EQ(P->TabIndex(), 2);
  Wheel(60);  // two half notches make one
  EXPECT_EQ(P->TabIndex(), 1);
  Wheel(360);  // more than a notch: one step
  EXPECT_EQ(P->TabIndex(), 0);
  const int before = wintest::Count(FTop, WM_MOUSEWHEEL);
  P->SetMouseWheelSupport(false);
  Wheel(-120);
  EXPECT_EQ(P->TabIndex(), 0);
  EXPECT_EQ(wintest::Count(FTop, WM_MOUSEWHEEL), before);
}

TEST_F(Pager, ArrowKeysInBothReadingOrders) {
  AddTabs(4);
  P->Tabs()->Items(2)->SetEnabled(false);
  P->SetTabIndex(1);
  SendMessageW(P->Handle(), WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(P->TabIndex(), 3);  // the disabled tab is skipped
  SendMessageW(P->Handle(), WM_KEYDOWN, VK_PRIOR, 0);
  EXPECT_EQ(P->TabIndex(), 0);
  P->SetBiDiMode(bdRightToLeft);
  SendMessageW(P->Handle(), WM_KEYDOWN, VK_LEFT, 0);
  EXPECT_EQ(P->TabIndex(), 1);
  SendMessageW(P->Handle(), WM_KEYDOWN, VK_PRIOR, 0);
  EXPECT_EQ(P->TabIndex(), 3);
  // Right to left the first tab lies at the right end.
  P->ArrangeTabs();
  EXPECT_EQ(P->Tabs()->Items(0)->TabRect.Right, P->Width() - 15);
  EXPECT_LT(P->Tabs()->Items(1)->TabRect.Right, P->Tabs()->Items(0)->TabRect.Left + 1);
}

TEST_F(Pager, ScalingChangesSixMetricsButNotTheSpacing) {
  AddTabs(2);
  P->ScaleForPPI(192);
  EXPECT_EQ(P->TabHeight(), 60);
  EXPECT_EQ(P->TabMargin(), 20);
  EXPECT_EQ(P->ScrollButtonWidth(), 30);
  EXPECT_EQ(P->TabsLeftOffset(), 30);
  EXPECT_EQ(P->CloseButtonSize(), 32);
  EXPECT_EQ(P->TabSpacing(), 10);
}

TEST_F(Pager, TheSelectedTabCoversThePageBorder) {
  AddTabs(3);
  P->SetTabIndex(1);
  P->Repaint();
  wintest::Pump();
  const TRect sel = P->Tabs()->Items(1)->TabRect;
  const int x = (sel.Left + sel.Right) / 2;
  // Under the selected tab the page's top border row shows the tab's fill instead.
  const std::uint32_t underTab = wintest::PixelAt(FTop, x, 30);
  const std::uint32_t border = wintest::PixelAt(FTop, 5, 30);
  EXPECT_NE(underTab, border);
  EXPECT_EQ(underTab, wintest::PixelAt(FTop, x, 20));
  // Unselected tabs sit two pixels lower: their top row is the strip's background.
  const TRect other = P->Tabs()->Items(0)->TabRect;
  const int ox = (other.Left + other.Right) / 2;
  EXPECT_EQ(wintest::PixelAt(FTop, ox, 0), wintest::PixelAt(FTop, ox, 1));
  EXPECT_NE(wintest::PixelAt(FTop, x, 0), wintest::PixelAt(FTop, ox, 0));
}

TEST_F(Pager, NeighboursOfTheSelectedTabHaveTheirFacingEdgeCut) {
  AddTabs(4);
  P->SetTabIndex(1);
  P->Repaint();
  wintest::Pump();
  const TRect after = P->Tabs()->Items(2)->TabRect, other = P->Tabs()->Items(3)->TabRect;
  const int y = (after.Top + after.Bottom) / 2;
  // An ordinary tab shows its left border; the one right of the selected tab does not.
  EXPECT_NE(wintest::PixelAt(FTop, other.Left, y), wintest::PixelAt(FTop, other.Left + 4, y));
  EXPECT_EQ(wintest::PixelAt(FTop, after.Left, y), wintest::PixelAt(FTop, after.Left + 4, y));
  const TRect before = P->Tabs()->Items(0)->TabRect;
  EXPECT_EQ(wintest::PixelAt(FTop, before.Right - 1, y), wintest::PixelAt(FTop, before.Right - 5, y));
}

TEST_F(Pager, TheFocusRectangleShowsOnlyWithTheFocus) {
  AddTabs(2);
  P->SetTabIndex(0);
  P->Repaint();
  wintest::Pump();
  const TRect r = P->Tabs()->Items(0)->TabRect;
  auto row = [&] {
    std::string s;
    for (int x = r.Left + 4; x < r.Left + 30; ++x) s += std::to_string(wintest::PixelAt(FTop, x, r.Top + 4)) + ",";
    return s;
  };
  const std::string unfocused = row();
  ::vcl::SetFocus(P->Handle());
  P->Repaint();
  wintest::Pump();
  ASSERT_TRUE(P->Focused());
  EXPECT_NE(row(), unfocused);
  ::vcl::SetFocus(FTop);
  P->Repaint();
  wintest::Pump();
  EXPECT_EQ(row(), unfocused);
}

TEST_F(Pager, AHeldCloseButtonShowsItsPressedFace) {
  P->SetShowCloseButtons(true);
  AddTabs(2);
  P->Repaint();
  wintest::Pump();
  TkxAdvancedPagerTab* tab = P->Tabs()->Items(1);
  const TRect b = tab->CloseButtonRect;
  ASSERT_FALSE(b.IsEmpty());
  const std::uint32_t plain = wintest::PixelAt(FTop, b.Left + 1, b.Top + 1);
  auto& input = wintest::Headless();
  const TPoint on = P->ClientToScreen(Centre(b));
  input.InjectMouseMove(on.X, on.Y);
  wintest::Pump();
  input.InjectMouseButton(platform::MouseButton::Left, true);
  wintest::Pump();
  EXPECT_TRUE(tab->CloseButtonMouseDown);
  EXPECT_NE(wintest::PixelAt(FTop, b.Left + 1, b.Top + 1), plain);
  // Moving off it while held removes the face.
  const TPoint off = P->ClientToScreen(TPoint(tab->TabRect.Left + 3, 10));
  input.InjectMouseMove(off.X, off.Y);
  wintest::Pump();
  EXPECT_FALSE(tab->CloseButtonMouseDown);
  EXPECT_EQ(wintest::PixelAt(FTop, b.Left + 1, b.Top + 1), plain);
  input.InjectMouseButton(platform::MouseButton::Left, false);
  wintest::Pump();
  EXPECT_EQ(P->Tabs()->Count(), 2);  // released away from the button: nothing closes
  EXPECT_TRUE(tab->Visible());
}

TEST_F(Pager, CaptionsWithAnAmpersandAreMeasuredAsDrawn) {
  AddTabs(2);
  P->Tabs()->Items(0)->SetCaption(u"A&B");
  P->Tabs()->Items(1)->SetCaption(u"AB");
  // Without an image the caption is drawn with prefix processing: the "&" underlines the B
  // and takes no room, so it is not measured either.
  EXPECT_EQ(P->GetTabWidth(0), P->GetTabWidth(1));
}

TEST_F(Pager, TheDrawParamsHandlerCanWidenATab) {
  AddTabs(2);
  const int plain = P->GetTabWidth(1);
  ASSERT_EQ(plain, P->GetTabWidth(0));
  P->SetOnGetTabDrawParams(TkxGetAdvTabDrawParamsEvent(&Rec, &TRecorder::DrawParams));
  EXPECT_GT(P->GetTabWidth(1), plain);
  EXPECT_EQ(P->GetTabWidth(0), plain);
}

TEST_F(Pager, RightToLeftScrollsTowardsTheLeftEnd) {
  AddTabs(5);
  P->SetBiDiMode(bdRightToLeft);
  P->SetWidth(15 + TotalWidth() + 15 - 60);
  P->SetTabIndex(0);
  P->ArrangeTabs();
  ASSERT_TRUE(P->ScrollVisible());
  EXPECT_EQ(P->Tabs()->Items(0)->TabRect.Right, P->Width() - 30);
  // The first tab reaching under the left button is the one one step brings in.
  EXPECT_EQ(P->RightTabIndex(), -1);
  ASSERT_GE(P->LeftTabIndex(), 0);
  for (int guard = 0; guard < 10 && P->LeftTabIndex() >= 0; ++guard) {
    P->ScrollLeft();
    P->ArrangeTabs();
    EXPECT_GE(P->ScrollOffset(), 0);
  }
  EXPECT_EQ(P->LeftTabIndex(), -1);
  EXPECT_EQ(P->Tabs()->Items(4)->TabRect.Left, 30);
  EXPECT_GE(P->RightTabIndex(), 0);
}

TEST_F(Pager, APageFreedByOtherCodeTakesItsTabAlong) {
  AddTabs(3);
  P->SetTabIndex(1);
  TkxAdvancedPagerTab* last = P->Tabs()->Items(2);
  delete PageOf(1);  // the selected page
  ASSERT_EQ(P->Tabs()->Count(), 2);
  EXPECT_EQ(P->Tabs()->Items(1), last);
  EXPECT_EQ(P->TabIndex(), 1);  // the tab that moved into its place
  EXPECT_EQ(P->ActivePage(), PageOf(1));
  EXPECT_TRUE(PageOf(1)->Visible());
  delete PageOf(0);  // before the selected one
  EXPECT_EQ(P->TabIndex(), 0);
  EXPECT_EQ(P->ActivePage(), last->Page());
  delete PageOf(0);
  EXPECT_EQ(P->Tabs()->Count(), 0);
  EXPECT_EQ(P->TabIndex(), -1);
  EXPECT_EQ(P->ActivePage(), nullptr);
  P->Repaint();  // nothing left that points at a freed page
  wintest::Pump();
}

}  // namespace

TEST_F(Pager, PagesScrollWithTheScrollBoxHookUnderACustomStyle) {
  InitializeAdvancedPager();
  AddTabs(2);
  TStyleManager::SetStyle(u"Windows10 Dark");
  wintest::Pump();
  for (int i = 0; i < 2; ++i)
    EXPECT_NE(dynamic_cast<TkxScrollBoxStyleHook*>(TStyleManager::StyleHookOf(PageOf(i))), nullptr)
        << "page " << i;
  TStyleManager::SetStyle(u"Windows");
  wintest::Pump();
  EXPECT_EQ(TStyleManager::StyleHookOf(PageOf(0)), nullptr);
  FinalizeAdvancedPager();
}

TEST_F(Pager, AHoverRepaintsOnlyTheTabsWhoseStateChanges) {
  auto* cp = new TClipPager(FOwner.get());
  cp->SetBounds(0, 0, 600, 240);
  cp->SetParentWindow(FTop);
  cp->HandleNeeded();
  P->SetVisible(false);
  for (int i = 0; i < 3; ++i) cp->Tabs()->Add();
  cp->SetTabIndex(0);
  cp->Repaint();
  wintest::Pump();
  const TRect t1 = cp->Tabs()->Items(1)->TabRect, t2 = cp->Tabs()->Items(2)->TabRect;
  const TPoint in1 = Centre(t1);
  const std::uint32_t before = wintest::PixelAt(FTop, in1.X, t1.Top + 4);
  // Onto tab 1: one paint, clipped to that tab (with the two rows it may reach below).
  cp->Clips.clear();
  MouseTo(in1);
  ASSERT_EQ(cp->Clips.size(), 1u);
  EXPECT_EQ(cp->Clips[0], TRect(t1.Left, t1.Top, t1.Right, t1.Bottom + 2));
  EXPECT_NE(wintest::PixelAt(FTop, in1.X, t1.Top + 4), before) << "tab 1 shows hot";
  // From tab 1 to tab 2: both, and nothing of the page.
  cp->Clips.clear();
  const TPoint in2 = Centre(t2);
  MouseTo(in2);
  ASSERT_EQ(cp->Clips.size(), 1u);
  EXPECT_EQ(cp->Clips[0], TRect(t1.Left, 0, t2.Right, t2.Bottom + 2));
  EXPECT_EQ(wintest::PixelAt(FTop, in1.X, t1.Top + 4), before) << "tab 1 back to normal";
  // Moving within the tab repaints nothing.
  cp->Clips.clear();
  MouseTo(TPoint(in2.X + 1, in2.Y));
  EXPECT_TRUE(cp->Clips.empty());
}

TEST_F(Pager, GlowingTabsKeepTheirHalosThroughHoverRepaints) {
  P->TabGlowEffect()->SetEnabled(true);
  P->TabGlowEffect()->SetStates(TkxsCtrlStates{kxsNormal, kxsHot, kxsPressed, kxsFocused});
  AddTabs(3);
  P->SetTabIndex(0);
  P->Repaint();
  wintest::Pump();
  int builds[3];
  for (int i = 0; i < 3; ++i) {
    builds[i] = P->Tabs()->Items(i)->HaloBuilds();
    EXPECT_GT(builds[i], 0) << "tab " << i << " glows";
  }
  // A full repaint reuses every halo.
  P->RePaintControl();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(P->Tabs()->Items(i)->HaloBuilds(), builds[i]);
  // The first hover over tab 2 makes its hot halo; back and forth after that makes none.
  const TPoint in2 = Centre(P->Tabs()->Items(2)->TabRect);
  MouseTo(in2);
  EXPECT_EQ(P->Tabs()->Items(2)->HaloBuilds(), builds[2] + 1);
  builds[2] += 1;
  for (int k = 0; k < 3; ++k) {
    MouseTo(TPoint(in2.X, 200));
    MouseTo(in2);
  }
  EXPECT_EQ(P->HotTab(), 2);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(P->Tabs()->Items(i)->HaloBuilds(), builds[i]) << "tab " << i;
  // A new caption is a new halo, for that tab only.
  P->Tabs()->Items(1)->SetCaption(u"Renamed");
  P->RePaintControl();
  EXPECT_GT(P->Tabs()->Items(1)->HaloBuilds(), builds[1]);
  EXPECT_EQ(P->Tabs()->Items(0)->HaloBuilds(), builds[0]);
}
// The selected tab's face is drawn inside a saved DC state; the captions drawn after it must
// still be transparent (a canvas that kept believing its face brush was selected drew every
// later caption on an opaque box, seen as white bars in a dark style).
TEST_F(Pager, CaptionsAfterTheSelectedTabsFaceStayTransparent) {
  TStyleManager::SetStyle(u"Windows10 Dark");
  P->SetTransparentBackground(true);
  AddTabs(3);
  P->SetTabIndex(1);
  for (int pass = 0; pass < 2; ++pass) {  // the second paint reuses the kept canvas
    P->RePaintControl();
    wintest::Pump();
    for (int i = 0; i < 3; ++i) {
      const TRect r = P->Tabs()->Items(i)->TabRect;
      const int y0 = (r.Top + r.Bottom) / 2;
      int bright = 0, total = 0;
      for (int y = y0 - 3; y <= y0 + 3; ++y)
        for (int x = r.Left + P->TabMargin() + 2; x < r.Right - P->TabMargin() - 2; ++x) {
          const std::uint32_t c = wintest::PixelAt(FTop, x, y);
          if ((c & 0xFF) > 200 && ((c >> 8) & 0xFF) > 200 && ((c >> 16) & 0xFF) > 200) ++bright;
          ++total;
        }
      ASSERT_GT(total, 0);
      EXPECT_LT(bright * 2, total) << "tab " << i << " pass " << pass;
    }
  }
}
