// The scrolling style hooks: overlays laid exactly over the native bars of list boxes, trees and
// memos (client edge, border, right to left, pop-up, 96 and 192 DPI), following the control
// when it hides and moves and going with the hook; disabled arrows without a range; the thumb
// drag (past the end, a lost capture); the mapped thumb; the scroll box's own background under
// a custom style.
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "ControlsTest.h"
#include "controls/kxLibraryMessages.h"
#include "controls/kxScrollBarUpDown.h"
#include "controls/kxScrollBox.h"
#include "controls/kxScrollingStyleHooks.h"
#include "host/platform/headless/HeadlessBackend.h"
#include "host/rtl/NumFormat.h"
#include "host/themes/StyleManager.h"
#include "host/themes/StyledFrame.h"
#include "host/vcl/Edits.h"
#include "host/vcl/ListCtrls.h"
#include "host/vcl/TreeCtrls.h"
#include "host/win/ctl/Edit.h"
#include "host/win/ctl/ListBox.h"
#include "host/win/ctl/TreeView.h"
#include "images/kxImageCollection.h"

namespace ctltest {
namespace {

enum class TFrame { Edge, Border, None };

// A host control with a chosen frame, scroll bars at the left on request, optionally a pop-up,
// noting the scroll codes it receives.
template <class TBase>
class TFramed : public TBase {
 public:
  explicit TFramed(TComponent* owner) : TBase(owner) {}
  TFrame Frame = TFrame::Edge;
  bool LeftBar = false;
  HWND PopupOwner = nullptr;
  std::vector<int> VScrollCodes;
  int Paints = 0;
  void Dispatch(TMessage& m) override {
    if (m.Msg == WM_VSCROLL) VScrollCodes.push_back(LOWORD(m.WParam));
    if (m.Msg == WM_PAINT) ++Paints;
    TBase::Dispatch(m);
  }
  int Count(int code) const { return int(std::count(VScrollCodes.begin(), VScrollCodes.end(), code)); }

 protected:
  void CreateParams(TCreateParams& p) override {
    TBase::CreateParams(p);
    p.ExStyle &= ~WS_EX_CLIENTEDGE;
    p.Style &= ~WS_BORDER;
    if (Frame == TFrame::Edge) p.ExStyle |= WS_EX_CLIENTEDGE;
    if (Frame == TFrame::Border) p.Style |= WS_BORDER;
    if (LeftBar) p.ExStyle |= WS_EX_LEFTSCROLLBAR;
    if (PopupOwner) {
      p.Style = (p.Style & ~WS_CHILD) | WS_POPUP;
      p.ExStyle |= WS_EX_TOOLWINDOW;
      p.WndParent = PopupOwner;
    }
  }
};

using TList = TFramed<TListBox>;
using TTree = TFramed<TTreeView>;
using TMemoBox = TFramed<TMemo>;

TRect ScreenRectOf(HWND h) {
  TRect r;
  GetWindowRect(h, &r);
  return r;
}

TRect NativeBar(HWND h, LONG id) {
  SCROLLBARINFO sbi;
  GetScrollBarInfo(h, id, &sbi);
  return sbi.rcScrollBar;
}

class ScrollingHooks : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    TStyleManager::RegisterStyleHook(TCustomListBox::Class, StyleHookClass<TkxListBoxStyleHook>());
    TStyleManager::RegisterStyleHook(TCustomTreeView::Class, StyleHookClass<TkxTreeViewStyleHook>());
    TStyleManager::RegisterStyleHook(TCustomMemo::Class, StyleHookClass<TkxScrollingStyleHook>());
    TStyleManager::SetStyle(u"Windows10");
  }
  void TearDown() override {
    TStyleManager::SetStyle(u"Windows");
    FOwner.reset();
    TStyleManager::UnRegisterStyleHook(TCustomMemo::Class, StyleHookClass<TkxScrollingStyleHook>());
    TStyleManager::UnRegisterStyleHook(TCustomTreeView::Class, StyleHookClass<TkxTreeViewStyleHook>());
    TStyleManager::UnRegisterStyleHook(TCustomListBox::Class, StyleHookClass<TkxListBoxStyleHook>());
    if (!FMonitors.empty()) wintest::Headless().SetMonitors(FMonitors);
    wintest::Pump();
    ControlsTest::TearDown();
  }

  template <class T>
  T* Host(TRect bounds, TFrame frame = TFrame::Edge, bool leftBar = false) {
    auto* c = new T(FOwner.get());
    c->Frame = frame;
    c->LeftBar = leftBar;
    c->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    c->SetParentWindow(FTop);
    return c;
  }
  TList* List(TRect bounds, int items, TFrame frame = TFrame::Edge, bool leftBar = false) {
    TList* l = Host<TList>(bounds, frame, leftBar);
    for (int i = 0; i < items; ++i) l->Items()->Add(u"Item " + IntToStr(i));
    l->HandleNeeded();
    wintest::Pump();
    return l;
  }
  TTree* Tree(TRect bounds, TFrame frame) {
    TTree* t = Host<TTree>(bounds, frame);
    t->HandleNeeded();
    for (int i = 0; i < 60; ++i) t->Items()->Add(nullptr, u"Node " + IntToStr(i));
    wintest::Pump();
    return t;
  }
  TMemoBox* Memo(TRect bounds, TFrame frame, int lines) {
    TMemoBox* m = Host<TMemoBox>(bounds, frame);
    m->SetScrollBars(TScrollStyle::ssVertical);
    for (int i = 0; i < lines; ++i) m->Lines()->Add(u"Line " + IntToStr(i));
    m->HandleNeeded();
    wintest::Pump();
    return m;
  }
  static TkxScrollingStyleHook* Hook(TWinControl* c) {
    return dynamic_cast<TkxScrollingStyleHook*>(TStyleManager::StyleHookOf(c));
  }
  static HWND Overlay(TWinControl* c, TkxScrollBarKind kind) {
    TkxScrollingStyleHook* h = Hook(c);
    auto* w = h ? h->ScrollWindow(kind) : nullptr;
    return w && w->HandleAllocated() ? w->Handle() : nullptr;
  }
  // The vertical overlay lies exactly over the native bar, W across, at the expected place.
  ::testing::AssertionResult CoversVerticalBar(TWinControl* c, int expectedLeft) {
    HWND o = Overlay(c, kxsbkVert);
    if (!o) return ::testing::AssertionFailure() << "no overlay";
    if (!IsWindowVisible(o)) return ::testing::AssertionFailure() << "overlay hidden";
    TRect native = NativeBar(c->Handle(), OBJID_VSCROLL), over = ScreenRectOf(o);
    if (over != native)
      return ::testing::AssertionFailure() << "overlay " << over.Left << "," << over.Top << "-" << over.Right
                                           << "," << over.Bottom << " native " << native.Left << ","
                                           << native.Top << "-" << native.Right << "," << native.Bottom;
    TRect local = Hook(c)->ScrollRect(kxsbkVert);
    if (local.Left != expectedLeft)
      return ::testing::AssertionFailure() << "bar at x " << local.Left << ", expected " << expectedLeft;
    return ::testing::AssertionSuccess();
  }
  void UseDpi(UINT dpi) {
    // The backend's default monitor, restored at the end.
    platform::MonitorInfo m;
    m.Bounds = {0, 0, 1920, 1080};
    m.WorkArea = {0, 0, 1920, 1040};
    m.Dpi = 96;
    m.Primary = true;
    FMonitors = {m};
    m.Dpi = int(dpi);
    wintest::Headless().SetMonitors({m});
    wintest::Pump();
    DestroyWindow(FTop);
    FTop = wintest::MakeWindow(WS_POPUP | WS_VISIBLE, Rect(0, 0, 480, 360));
  }
  void MoveTo(TPoint screen) {
    wintest::Headless().InjectMouseMove(screen.X, screen.Y);
    wintest::Pump();
  }
  void Button(bool down) {
    wintest::Headless().InjectMouseButton(platform::MouseButton::Left, down);
    wintest::Pump();
  }
  TPoint ScreenOfWindowPoint(TWinControl* c, TPoint p) {
    TRect wr = ScreenRectOf(c->Handle());
    return TPoint(wr.Left + p.X, wr.Top + p.Y);
  }

  std::vector<platform::MonitorInfo> FMonitors;
};

TEST_F(ScrollingHooks, OverlaysCoverTheNativeBarsOfListsTreesAndMemos) {
  const int W = GetSystemMetricsForDpi(SM_CXVSCROLL, 96);
  // Client edge: the bar's window x is the width less 2 and W.
  TList* edge = List(Rect(5, 5, 105, 105), 50, TFrame::Edge);
  EXPECT_TRUE(CoversVerticalBar(edge, 100 - 2 - W));
  EXPECT_EQ(Hook(edge)->ScrollRect(kxsbkVert).Top, 2);
  EXPECT_EQ(GetParent(Overlay(edge, kxsbkVert)), FTop) << "a child of the control's parent";
  EXPECT_EQ(Overlay(edge, kxsbkHorz), nullptr) << "no horizontal bar, no overlay";
  // A border: 1.
  TList* border = List(Rect(110, 5, 210, 105), 50, TFrame::Border);
  EXPECT_TRUE(CoversVerticalBar(border, 100 - 1 - W));
  // Right to left: the bar at the left edge, inside the frame.
  TList* rtl = List(Rect(215, 5, 315, 105), 50, TFrame::Edge, true);
  EXPECT_TRUE(CoversVerticalBar(rtl, 2));
  // A tree and a memo take theirs as well.
  TTree* tree = Tree(Rect(5, 110, 105, 210), TFrame::Edge);
  EXPECT_TRUE(CoversVerticalBar(tree, 100 - 2 - W));
  TMemoBox* memo = Memo(Rect(110, 110, 210, 210), TFrame::Border, 40);
  EXPECT_TRUE(CoversVerticalBar(memo, 100 - 1 - W));
  // The tree's colours, whatever it is given, are the style's.
  SendMessageW(tree->Handle(), TVM_SETBKCOLOR, 0, LPARAM(RGB(255, 0, 0)));
  EXPECT_EQ(COLORREF(SendMessageW(tree->Handle(), TVM_GETBKCOLOR, 0, 0)),
            COLORREF(ColorToRGB(TStyleManager::ActiveStyle()->GetStyleColor(scTreeView))));

  // The overlays are transparent to the mouse: the list beneath gets the point.
  TRect over = ScreenRectOf(Overlay(edge, kxsbkVert));
  EXPECT_EQ(WindowFromPoint(over.CenterPoint()), edge->Handle());
  // What shows over the bar is the overlay's painting: the style's thumb, not the native one.
  TRect thumb = Hook(edge)->SliderRect(kxsbkVert);
  ASSERT_FALSE(thumb.IsEmpty());
  TBitmap ref;
  ref.SetSize(100, 100);
  Hook(edge)->DrawScroll(ref.Canvas()->Handle(), kxsbkVert);
  TPoint inThumb = thumb.CenterPoint();
  EXPECT_EQ(Shown(5 + inThumb.X, 5 + inThumb.Y), Rgb(&ref, inThumb.X, inThumb.Y));
}

TEST_F(ScrollingHooks, APaintCopyGetsTheFrameTheBarsAndTheSizeBox) {
  TMemoBox* memo = Memo(Rect(5, 5, 165, 125), TFrame::Edge, 40);
  memo->SetWordWrap(false);
  memo->SetScrollBars(TScrollStyle::ssBoth);
  memo->Lines()->Add(String(200, u'x'));
  wintest::Pump();
  TkxScrollingStyleHook* hook = Hook(memo);
  ASSERT_NE(hook, nullptr);
  const TRect v = hook->ScrollRect(kxsbkVert), h = hook->ScrollRect(kxsbkHorz);
  ASSERT_FALSE(v.IsEmpty());
  ASSERT_FALSE(h.IsEmpty());
  const TColor marker = TColor(0x00FF00FF);
  TBitmap copy;
  copy.SetSize(160, 120);
  copy.Canvas()->Brush()->SetColor(marker);
  copy.Canvas()->FillRect(TRect(0, 0, 160, 120));
  EXPECT_EQ(memo->Perform(KXM_PAINTFRAME, reinterpret_cast<WPARAM>(copy.Canvas()->Handle()), 0),
            KXM_FRAMEPAINTED);
  // The two bars where the overlays lie, as they paint them.
  TBitmap ref;
  ref.SetSize(160, 120);
  hook->DrawScroll(ref.Canvas()->Handle(), kxsbkVert);
  hook->DrawScroll(ref.Canvas()->Handle(), kxsbkHorz);
  int differ = 0;
  for (const TRect& bar : {v, h})
    for (int y = bar.Top; y < bar.Bottom; ++y)
      for (int x = bar.Left; x < bar.Right; ++x) differ += Rgb(&copy, x, y) != Rgb(&ref, x, y);
  EXPECT_EQ(differ, 0);
  // The size box in the style's button face, the frame drawn, the client left alone.
  TCustomStyleServices* s = TStyleManager::ActiveStyle();
  EXPECT_EQ(Rgb(&copy, v.Left + 2, h.Top + 2), std::uint32_t(ColorToRGB(s->GetSystemColor(clBtnFace))));
  EXPECT_NE(Rgb(&copy, 0, 60), std::uint32_t(ColorToRGB(marker)));
  EXPECT_EQ(Rgb(&copy, 40, 40), std::uint32_t(ColorToRGB(marker)));
  // No DC: answered, nothing painted.
  EXPECT_EQ(memo->Perform(KXM_PAINTFRAME, 0, 0), KXM_FRAMEPAINTED);
}

TEST_F(ScrollingHooks, TheListErasesOnlyBelowItsLastItemAndRedrawsOnAFocusChange) {
  TList* few = List(Rect(5, 5, 125, 125), 3, TFrame::Edge);
  const int itemHeight = few->ItemHeight();
  const TColor marker = TColor(0x00FF00FF);
  TBitmap dcImage;
  dcImage.SetSize(116, 116);
  auto erase = [&](TList* l) {
    dcImage.Canvas()->Brush()->SetColor(marker);
    dcImage.Canvas()->FillRect(TRect(0, 0, 116, 116));
    return SendMessageW(l->Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dcImage.Canvas()->Handle()), 0);
  };
  EXPECT_EQ(erase(few), 1);
  const auto listColor = std::uint32_t(ColorToRGB(TStyleManager::ActiveStyle()->GetStyleColor(scListBox)));
  EXPECT_EQ(Rgb(&dcImage, 10, 3 * itemHeight - 1), std::uint32_t(ColorToRGB(marker))) << "the items' area is left";
  EXPECT_EQ(Rgb(&dcImage, 10, 3 * itemHeight), listColor) << "below the last item";
  EXPECT_EQ(Rgb(&dcImage, 10, 110), listColor);
  // Scrolled to the last items of a long list: only below the last one.
  TList* many = List(Rect(130, 5, 250, 125), 40, TFrame::Edge);
  SendMessageW(many->Handle(), LB_SETTOPINDEX, 39, 0);
  const int shown = int(40 - SendMessageW(many->Handle(), LB_GETTOPINDEX, 0, 0));
  ASSERT_GT(shown, 0);
  EXPECT_EQ(erase(many), 1);
  EXPECT_EQ(Rgb(&dcImage, 10, shown * itemHeight - 1), std::uint32_t(ColorToRGB(marker)));
  EXPECT_EQ(Rgb(&dcImage, 10, shown * itemHeight), listColor);
  // A page of items: nothing to erase.
  SendMessageW(many->Handle(), LB_SETTOPINDEX, 0, 0);
  erase(many);
  EXPECT_EQ(Rgb(&dcImage, 10, 110), std::uint32_t(ColorToRGB(marker)));

  // Focus gained and lost: the list has painted before the messages return.
  const int before = few->Paints;
  SetFocus(few->Handle());
  EXPECT_GT(few->Paints, before);
  const int focused = few->Paints;
  SetFocus(many->Handle());
  EXPECT_GT(few->Paints, focused);
}

TEST_F(ScrollingHooks, OverlaysCoverTheNativeBarsAt192Dpi) {
  UseDpi(192);
  const int W = GetSystemMetricsForDpi(SM_CXVSCROLL, 192);
  ASSERT_GT(W, GetSystemMetricsForDpi(SM_CXVSCROLL, 96));
  TList* edge = List(Rect(10, 10, 210, 210), 80, TFrame::Edge);
  if (edge->CurrentPPI() != 192) edge->ScaleForPPI(192);
  wintest::Pump();
  ASSERT_EQ(GetDpiForWindow(edge->Handle()), 192u);
  // The frame scales with the density: the client edge is 4 pixels, a border 2.
  const int w = edge->Width();
  EXPECT_TRUE(CoversVerticalBar(edge, w - 4 - W));
  TMemoBox* memo = Memo(Rect(220, 10, 420, 210), TFrame::Border, 60);
  if (memo->CurrentPPI() != 192) memo->ScaleForPPI(192);
  wintest::Pump();
  EXPECT_TRUE(CoversVerticalBar(memo, memo->Width() - 2 - W));
  // Same density on both sides: the native thumb as it is.
  SCROLLBARINFO sbi;
  GetScrollBarInfo(edge->Handle(), OBJID_VSCROLL, &sbi);
  TRect s = Hook(edge)->SliderRect(kxsbkVert);
  EXPECT_EQ(s.Top - Hook(edge)->ScrollRect(kxsbkVert).Top, sbi.xyThumbTop);
  EXPECT_EQ(s.Height(), sbi.xyThumbBottom - sbi.xyThumbTop);
}

TEST_F(ScrollingHooks, APopUpGetsTopmostOverlaysInScreenCoordinates) {
  auto* pop = new TList(FOwner.get());
  pop->PopupOwner = FTop;
  pop->SetBounds(300, 200, 120, 90);
  for (int i = 0; i < 40; ++i) pop->Items()->Add(u"Item " + IntToStr(i));
  pop->HandleNeeded();
  ShowWindow(pop->Handle(), SW_SHOWNOACTIVATE);
  RedrawWindow(pop->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  wintest::Pump();
  HWND o = Overlay(pop, kxsbkVert);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(GetWindowLongW(o, GWL_STYLE) & WS_CHILD, 0);
  EXPECT_NE(GetWindowLongW(o, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  EXPECT_EQ(ScreenRectOf(o), NativeBar(pop->Handle(), OBJID_VSCROLL));
  EXPECT_EQ(WindowFromPoint(ScreenRectOf(o).CenterPoint()), pop->Handle());
}

TEST_F(ScrollingHooks, OverlaysHideAndMoveWithTheControl) {
  TList* l = List(Rect(5, 5, 105, 105), 50);
  HWND o = Overlay(l, kxsbkVert);
  ASSERT_NE(o, nullptr);
  l->SetVisible(false);
  wintest::Pump();
  EXPECT_FALSE(IsWindowVisible(o));
  l->SetVisible(true);
  wintest::Pump();
  EXPECT_TRUE(IsWindowVisible(o));
  l->SetBounds(40, 30, 120, 110);
  wintest::Pump();
  EXPECT_EQ(ScreenRectOf(Overlay(l, kxsbkVert)), NativeBar(l->Handle(), OBJID_VSCROLL));
  // The bar goes when the range does: so does the overlay.
  l->Items()->Clear();
  wintest::Pump();
  EXPECT_FALSE(IsWindowVisible(Overlay(l, kxsbkVert)));
}

TEST_F(ScrollingHooks, WithoutARangeBothArrowsAreDisabledAndThereIsNoThumb) {
  // A memo keeps its vertical bar without anything to scroll.
  TMemoBox* m = Memo(Rect(5, 5, 125, 125), TFrame::Edge, 2);
  TkxScrollingStyleHook* h = Hook(m);
  ASSERT_NE(h, nullptr);
  TRect bar = h->ScrollRect(kxsbkVert);
  ASSERT_FALSE(bar.IsEmpty());
  EXPECT_TRUE(h->SliderRect(kxsbkVert).IsEmpty());
  // The arrow shows the style's disabled arrow, even with the mouse on it.
  TRect up = h->StartButtonRect(kxsbkVert);
  MoveTo(ScreenOfWindowPoint(m, up.CenterPoint()));
  EXPECT_EQ(h->StartState(kxsbkVert), tsArrowBtnUpNormal);
  TBitmap ref;
  ref.SetSize(up.Width(), up.Height());
  TStyleManager::ActiveStyle()->DrawElement(ref.Canvas()->Handle(),
                                            TStyleManager::ActiveStyle()->GetElementDetails(tsArrowBtnUpDisabled),
                                            TRect(0, 0, up.Width(), up.Height()), nullptr, 96);
  TBitmap normal;
  normal.SetSize(up.Width(), up.Height());
  TStyleManager::ActiveStyle()->DrawElement(normal.Canvas()->Handle(),
                                            TStyleManager::ActiveStyle()->GetElementDetails(tsArrowBtnUpNormal),
                                            TRect(0, 0, up.Width(), up.Height()), nullptr, 96);
  int same = 0, differsFromNormal = 0;
  for (int y = 0; y < up.Height(); ++y)
    for (int x = 0; x < up.Width(); ++x) {
      std::uint32_t shown = Shown(5 + up.Left + x, 5 + up.Top + y);
      same += shown == Rgb(&ref, x, y);
      differsFromNormal += Rgb(&ref, x, y) != Rgb(&normal, x, y);
    }
  EXPECT_EQ(same, up.Width() * up.Height());
  EXPECT_GT(differsFromNormal, 0) << "the style draws disabled arrows differently";
}

TEST_F(ScrollingHooks, ADragPastTheEndStopsAtTheLastPageAndPostsNothingMore) {
  TList* l = List(Rect(5, 5, 125, 125), 200);
  TkxScrollingStyleHook* h = Hook(l);
  ASSERT_NE(h, nullptr);
  TRect thumb = h->SliderRect(kxsbkVert), track = h->TrackRect(kxsbkVert);
  MoveTo(ScreenOfWindowPoint(l, thumb.CenterPoint()));
  EXPECT_EQ(h->SliderState(kxsbkVert), tsThumbBtnVertHot);
  Button(true);
  ASSERT_TRUE(h->Dragging());
  EXPECT_EQ(h->SliderState(kxsbkVert), tsThumbBtnVertPressed);
  EXPECT_EQ(GetCapture(), l->Handle());
  // A few pixels down: the list follows, through posted SB_THUMBTRACK.
  MoveTo(ScreenOfWindowPoint(l, thumb.CenterPoint() + TPoint(0, 10)));
  EXPECT_GE(l->Count(SB_THUMBTRACK), 1);
  EXPECT_GT(SendMessageW(l->Handle(), LB_GETTOPINDEX, 0, 0), 0);
  // Far below the track: the last page, exactly.
  MoveTo(ScreenOfWindowPoint(l, TPoint(thumb.CenterPoint().X, track.Bottom + 40)));
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  GetScrollInfo(l->Handle(), SB_VERT, &si);
  EXPECT_EQ(si.nPos, si.nMax - int(si.nPage) + 1);
  EXPECT_EQ(SendMessageW(l->Handle(), LB_GETTOPINDEX, 0, 0), si.nPos);
  const int tracks = l->Count(SB_THUMBTRACK);
  for (int dy : {60, 90, 70, 120}) MoveTo(ScreenOfWindowPoint(l, TPoint(thumb.CenterPoint().X, track.Bottom + dy)));
  EXPECT_EQ(l->Count(SB_THUMBTRACK), tracks) << "nothing more while the cursor stays outside";
  // Back inside, counted from the track's edge: one step up moves at once.
  MoveTo(ScreenOfWindowPoint(l, TPoint(thumb.CenterPoint().X, track.Bottom - 20)));
  EXPECT_GT(l->Count(SB_THUMBTRACK), tracks);
  Button(false);
  EXPECT_FALSE(h->Dragging());
  EXPECT_EQ(l->Count(SB_THUMBPOSITION), 1);
  EXPECT_EQ(l->Count(SB_ENDSCROLL), 1);
  EXPECT_NE(GetCapture(), l->Handle());
}

TEST_F(ScrollingHooks, AMemoTakesTheWholePositionOfAPostedThumbTrack) {
  // More lines than 16 bits count: the hook's drag sets the position and posts its low word.
  TMemoBox* m = Host<TMemoBox>(Rect(5, 5, 125, 125), TFrame::Edge);
  m->SetScrollBars(TScrollStyle::ssVertical);
  m->SetWordWrap(false);
  String text;
  for (int i = 0; i < 70000; ++i) text += u"x\r\n";
  m->HandleNeeded();
  SetWindowText(m->Handle(), text);
  wintest::Pump();
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(m->Handle(), SB_VERT, &si));
  ASSERT_GT(si.nMax, 0xFFFF);
  si.fMask = SIF_POS;
  si.nPos = 68000;
  SetScrollInfo(m->Handle(), SB_VERT, &si, false);
  PostMessageW(m->Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, WORD(68000)), 0);
  wintest::Pump();
  EXPECT_EQ(SendMessageW(m->Handle(), EM_GETFIRSTVISIBLELINE, 0, 0), 68000);
}

TEST_F(ScrollingHooks, HotPartsFollowTheMouse) {
  TList* l = List(Rect(5, 5, 125, 125), 200);
  TkxScrollingStyleHook* h = Hook(l);
  MoveTo(ScreenOfWindowPoint(l, h->SliderRect(kxsbkVert).CenterPoint()));
  EXPECT_EQ(h->SliderState(kxsbkVert), tsThumbBtnVertHot);
  MoveTo(ScreenOfWindowPoint(l, h->EndButtonRect(kxsbkVert).CenterPoint()));
  EXPECT_EQ(h->SliderState(kxsbkVert), tsThumbBtnVertNormal);
  EXPECT_EQ(h->EndState(kxsbkVert), tsArrowBtnDownHot);
  // Pressed while held, the native bar scrolling by a line; hot again on release.
  Button(true);
  EXPECT_EQ(h->EndState(kxsbkVert), tsArrowBtnDownPressed);
  Button(false);
  EXPECT_GT(SendMessageW(l->Handle(), LB_GETTOPINDEX, 0, 0), 0);
  EXPECT_NE(h->EndState(kxsbkVert), tsArrowBtnDownPressed);
  // Away from the control: everything normal.
  MoveTo(wintest::ScreenOf(FTop, {200, 170}));
  wintest::AdvanceClock(300);
  wintest::Pump();
  EXPECT_EQ(h->EndState(kxsbkVert), tsArrowBtnDownNormal);
  EXPECT_EQ(h->SliderState(kxsbkVert), tsThumbBtnVertNormal);
}

TEST_F(ScrollingHooks, ALostCaptureEndsTheDrag) {
  TList* l = List(Rect(5, 5, 125, 125), 200);
  TkxScrollingStyleHook* h = Hook(l);
  TRect thumb = h->SliderRect(kxsbkVert);
  MoveTo(ScreenOfWindowPoint(l, thumb.CenterPoint()));
  Button(true);
  ASSERT_TRUE(h->Dragging());
  // Something else takes the mouse in the middle of the drag.
  SetCapture(FTop);
  wintest::Pump();
  EXPECT_FALSE(h->Dragging());
  EXPECT_EQ(l->Count(SB_ENDSCROLL), 1);
  ReleaseCapture();
  Button(false);
  const int tracks = l->Count(SB_THUMBTRACK);
  const LRESULT top = SendMessageW(l->Handle(), LB_GETTOPINDEX, 0, 0);
  // Moves without the button scroll nothing.
  for (int dy : {20, 40, 60}) MoveTo(ScreenOfWindowPoint(l, thumb.CenterPoint() + TPoint(0, dy)));
  EXPECT_EQ(l->Count(SB_THUMBTRACK), tracks);
  EXPECT_EQ(SendMessageW(l->Handle(), LB_GETTOPINDEX, 0, 0), top);
}

TEST_F(ScrollingHooks, TheNativeThumbIsMappedOntoAWiderStyledTrack) {
  // The control's density changes while its window keeps the native 96-DPI bar.
  TList* l = List(Rect(5, 5, 165, 205), 300);
  l->ScaleForPPI(192);
  wintest::Pump();
  TkxScrollingStyleHook* h = Hook(l);
  const int native = NativeBar(l->Handle(), OBJID_VSCROLL).Width();
  const int TH = GetSystemMetricsForDpi(SM_CXHTHUMB, 192);
  ASSERT_NE(native, TH);
  TRect track = h->TrackRect(kxsbkVert), s = h->SliderRect(kxsbkVert);
  ASSERT_FALSE(s.IsEmpty());
  EXPECT_EQ(s.Width(), TH);
  EXPECT_GE(s.Height(), TH / 2);
  EXPECT_EQ(s.Top, track.Top) << "at the start";
  // At the end of the range the mapped thumb ends at the track's end (within rounding).
  SendMessageW(l->Handle(), WM_VSCROLL, SB_BOTTOM, 0);
  s = h->SliderRect(kxsbkVert);
  EXPECT_LE(s.Bottom, track.Bottom);
  EXPECT_GE(s.Bottom, track.Bottom - 2);
  // Half way: about half way along the styled track.
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  GetScrollInfo(l->Handle(), SB_VERT, &si);
  SendMessageW(l->Handle(), LB_SETTOPINDEX, WPARAM((si.nMax - int(si.nPage) + 1) / 2), 0);
  s = h->SliderRect(kxsbkVert);
  const int mid = track.Top + (track.Height() - s.Height()) / 2;
  EXPECT_NEAR(s.Top, mid, 3);
}

TEST_F(ScrollingHooks, EveryThumbStaysInsideItsTrack) {
  TList* l = List(Rect(5, 5, 125, 125), 120);
  for (int ppi : {96, 192, 120}) {
    l->ScaleForPPI(ppi);
    for (int height = 10; height <= 130; height += 7) {
      l->SetBounds(5, 5, 120, height);
      for (WPARAM code : {WPARAM(SB_TOP), WPARAM(SB_PAGEDOWN), WPARAM(SB_BOTTOM)}) {
        SendMessageW(l->Handle(), WM_VSCROLL, code, 0);
        TkxScrollingStyleHook* h = Hook(l);
        TRect s = h->SliderRect(kxsbkVert), t = h->TrackRect(kxsbkVert);
        if (s.IsEmpty()) continue;
        EXPECT_GE(s.Top, t.Top) << ppi << " " << height;
        EXPECT_LE(s.Bottom, t.Bottom) << ppi << " " << height;
        EXPECT_GT(s.Height(), 0);
      }
    }
  }
}

TEST_F(ScrollingHooks, OverlaysGoWithTheHook) {
  TList* l = List(Rect(5, 5, 105, 105), 50);
  HWND first = Overlay(l, kxsbkVert);
  ASSERT_NE(first, nullptr);
  // Moved into another parent: the overlay goes along.
  TPatternControl* panel = MakeRoot(200, 160);
  l->SetParentWindow(nullptr);
  l->SetParent(panel);
  wintest::Pump();
  RedrawWindow(l->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  HWND moved = Overlay(l, kxsbkVert);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(GetParent(moved), panel->Handle());
  EXPECT_EQ(ScreenRectOf(moved), NativeBar(l->Handle(), OBJID_VSCROLL));
  // A re-created window: the old overlays are gone.
  l->RecreateWnd();
  l->HandleNeeded();
  wintest::Pump();
  EXPECT_FALSE(IsWindow(moved));
  HWND again = Overlay(l, kxsbkVert);
  ASSERT_NE(again, nullptr);
  // A switch to the system style removes the hook and its overlays.
  TStyleManager::SetStyle(u"Windows");
  wintest::Pump();
  EXPECT_EQ(Hook(l), nullptr);
  EXPECT_FALSE(IsWindow(again));
  // Back to a custom style, then the control freed: nothing is left behind.
  TStyleManager::SetStyle(u"Windows10 Dark");
  wintest::Pump();
  HWND dark = Overlay(l, kxsbkVert);
  ASSERT_NE(dark, nullptr);
  delete l;
  wintest::Pump();
  EXPECT_FALSE(IsWindow(dark));
}

// A collection drawing one colour over everything.
class TSolidCollection : public TkxCustomImageCollection {
 public:
  TSolidCollection(TComponent* owner, TColor c) : TkxCustomImageCollection(owner), FColor(c) {}
  int GetCount() const override { return 1; }
  bool IsIndexAvailable(int i) const override { return i == 0; }
  bool IsSolidDrawing(int i) const override { return i == 0; }
  void Draw(TCanvas* canvas, const TRect& r, int, double) override {
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(FColor);
    canvas->FillRect(r);
  }

 private:
  TColor FColor;
};

TEST_F(ScrollingHooks, TheScrollBoxShowsItsWallpaperUnderACustomStyle) {
  RegisterKxScrollingStyleHooks();
  RegisterKxScrollingStyleHooks();  // a second start keeps the one registration
  auto* wall = new TSolidCollection(FOwner.get(), TColor(RGB(0x20, 0xC0, 0x40)));
  auto* box = new TkxScrollBox(FOwner.get());
  box->SetBounds(0, 0, 160, 120);
  box->SetWallpapers(wall);
  box->SetWallpaperIndex(0);
  box->SetParentWindow(FTop);
  box->HandleNeeded();
  auto* child = new TPatternControl(FOwner.get());
  child->SetBounds(300, 300, 20, 20);
  child->SetParent(box);
  wintest::Pump();
  box->FullRedraw();
  wintest::Pump();
  EXPECT_NE(dynamic_cast<TkxScrollBoxStyleHook*>(TStyleManager::StyleHookOf(box)), nullptr);
  EXPECT_EQ(Shown(40, 40), 0x20C040u);
  ASSERT_NE(Overlay(box, kxsbkVert), nullptr);
  ASSERT_NE(Overlay(box, kxsbkHorz), nullptr);
  EXPECT_EQ(ScreenRectOf(Overlay(box, kxsbkHorz)), NativeBar(box->Handle(), OBJID_HSCROLL));
  // Scrolling keeps it.
  SendMessageW(box->Handle(), WM_VSCROLL, SB_LINEDOWN, 0);
  wintest::Pump();
  EXPECT_EQ(Shown(40, 40), 0x20C040u);
  UnregisterKxScrollingStyleHooks();
  EXPECT_EQ(TStyleManager::StyleHookClassOf(TkxScrollBox::Class), TStyleManager::StyleHookClassOf(TScrollBox::Class));
}

}  // namespace
}  // namespace ctltest

namespace ctltest {
namespace {

// An up-down whose own handling of a press raises while Armed.
class TRaisingUpDown : public TkxUpDown {
 public:
  using TkxUpDown::TkxUpDown;
  bool Armed = false;
  int Raised = 0;
  void Dispatch(TMessage& m) override {
    if (m.Msg == WM_LBUTTONDOWN && Armed) {
      ++Raised;
      throw std::runtime_error("pressed");
    }
    TkxUpDown::Dispatch(m);
  }
};

class BarHooks : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    RegisterKxScrollingStyleHooks();
    TStyleManager::SetStyle(u"Windows10 Dark");
  }
  void TearDown() override {
    TStyleManager::SetStyle(u"Windows");
    FOwner.reset();
    UnregisterKxScrollingStyleHooks();
    ControlsTest::TearDown();
  }
  template <class T>
  T* Place(TRect r) {
    auto* c = new T(FOwner.get());
    c->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    c->SetParentWindow(FTop);
    c->HandleNeeded();
    wintest::Pump();
    return c;
  }
  // Every pixel of the element drawn alone shows at r (test window coordinates).
  ::testing::AssertionResult ShowsElement(TThemedSpin e, TRect r) {
    TBitmap ref;
    ref.SetSize(r.Width(), r.Height());
    TCustomStyleServices* s = TStyleManager::ActiveStyle();
    ref.Canvas()->Brush()->SetColor(s->GetSystemColor(clBtnFace));
    ref.Canvas()->FillRect(TRect(0, 0, r.Width(), r.Height()));
    s->DrawElement(ref.Canvas()->Handle(), s->GetElementDetails(e), TRect(0, 0, r.Width(), r.Height()), nullptr, 96);
    for (int y = 0; y < r.Height(); ++y)
      for (int x = 0; x < r.Width(); ++x)
        if (Shown(r.Left + x, r.Top + y) != Rgb(&ref, x, y))
          return ::testing::AssertionFailure() << "at " << x << "," << y;
    return ::testing::AssertionSuccess();
  }
};

TEST_F(BarHooks, TheUpDownShowsTheStylesSpinButtonsAndTheirStates) {
  auto* ud = Place<TkxUpDown>(Rect(10, 10, 27, 40));
  auto* hook = dynamic_cast<TkxUpDownStyleHook*>(TStyleManager::StyleHookOf(ud));
  ASSERT_NE(hook, nullptr);
  EXPECT_TRUE(ShowsElement(tsUpNormal, Rect(10, 10, 27, 25)));
  EXPECT_TRUE(ShowsElement(tsDownNormal, Rect(10, 25, 27, 40)));
  // Held: the lower button shows pressed, and the position went down.
  ud->SetPosition(5);
  TPoint lower = wintest::ScreenOf(FTop, {18, 33});
  wintest::Headless().InjectMouseMove(lower.X, lower.Y);
  wintest::Pump();
  EXPECT_TRUE(hook->DownHot());
  EXPECT_TRUE(ShowsElement(tsDownHot, Rect(10, 25, 27, 40)));
  wintest::Headless().InjectMouseButton(platform::MouseButton::Left, true);
  wintest::Pump();
  EXPECT_TRUE(hook->DownPressed());
  EXPECT_TRUE(ShowsElement(tsDownPressed, Rect(10, 25, 27, 40)));
  wintest::Headless().InjectMouseButton(platform::MouseButton::Left, false);
  wintest::Pump();
  EXPECT_FALSE(hook->DownPressed());
  EXPECT_EQ(ud->Position(), 4);
  // Side by side with the horizontal orientation.
  auto* horz = Place<TkxUpDown>(Rect(40, 10, 80, 27));
  horz->SetOrientation(udHorizontal);
  horz->SetBounds(40, 10, 40, 17);
  horz->HandleNeeded();
  wintest::Pump();
  EXPECT_TRUE(ShowsElement(tsDownHorzNormal, Rect(40, 10, 60, 27)));
  EXPECT_TRUE(ShowsElement(tsUpHorzNormal, Rect(60, 10, 80, 27)));
}

TEST_F(BarHooks, AnUpDownWhoseHandlingRaisesStillPaints) {
  auto* ud = Place<TRaisingUpDown>(Rect(10, 10, 27, 40));
  ud->Armed = true;
  // The control's exception handling (or the caller) gets the exception.
  try {
    SendMessageW(ud->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  } catch (const std::runtime_error&) {
  }
  ASSERT_EQ(ud->Raised, 1);
  EXPECT_NE(GetWindowLongW(ud->Handle(), GWL_STYLE) & WS_VISIBLE, 0) << "redrawing is back on";
  ud->Armed = false;
  InvalidateRect(ud->Handle(), nullptr, true);
  wintest::Pump();
  EXPECT_TRUE(ShowsElement(tsUpNormal, Rect(10, 10, 27, 25)));
}

TEST_F(BarHooks, TheScrollBarIsPaintedInTheStyle) {
  auto* bar = Place<TkxScrollBar>(Rect(10, 50, 170, 67));
  EXPECT_FALSE(bar->TabStop());
  bar->SetPageSize(20);
  bar->SetPosition(40);
  wintest::Pump();
  ASSERT_NE(dynamic_cast<TkxScrollBarStyleHook*>(TStyleManager::StyleHookOf(bar)), nullptr);
  SCROLLBARINFO info;
  ASSERT_TRUE(GetScrollBarInfo(bar->Handle(), OBJID_CLIENT, &info));
  TBitmap ref;
  ref.SetSize(160, 17);
  DrawStyledScrollBar(ref.Canvas()->Handle(), TStyleManager::ActiveStyle(), TRect(0, 0, 160, 17), info, false, 96);
  int differ = 0;
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 160; ++x) differ += Shown(10 + x, 50 + y) != Rgb(&ref, x, y);
  EXPECT_EQ(differ, 0);
  // A copy into another DC is the same bar; the frame counts as painted.
  TBitmap copy;
  copy.SetSize(160, 17);
  EXPECT_EQ(bar->Perform(KXM_PAINTFACE, reinterpret_cast<WPARAM>(copy.Canvas()->Handle()), 0), 0);
  differ = 0;
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 160; ++x) differ += Rgb(&copy, x, y) != Rgb(&ref, x, y);
  EXPECT_EQ(differ, 0);
  EXPECT_EQ(bar->Perform(KXM_PAINTFRAME, 0, 0), KXM_FRAMEPAINTED);
  // The thumb under the mouse is hot.
  auto* hook = dynamic_cast<TkxScrollBarStyleHook*>(TStyleManager::StyleHookOf(bar));
  const TPoint thumb((info.xyThumbTop + info.xyThumbBottom) / 2, 8);
  TPoint at = wintest::ScreenOf(FTop, {10 + thumb.X, 50 + thumb.Y});
  wintest::Headless().InjectMouseMove(at.X, at.Y);
  wintest::Pump();
  EXPECT_EQ(hook->HotPart(), 3);
  info.rgstate[3] |= STATE_SYSTEM_HOTTRACKED;
  DrawStyledScrollBar(ref.Canvas()->Handle(), TStyleManager::ActiveStyle(), TRect(0, 0, 160, 17), info, false, 96);
  EXPECT_EQ(Shown(10 + thumb.X, 50 + 3), Rgb(&ref, thumb.X, 3));
  // The system style leaves the native look.
  TStyleManager::SetStyle(u"Windows");
  wintest::Pump();
  EXPECT_EQ(TStyleManager::StyleHookOf(bar), nullptr);
}

}  // namespace
}  // namespace ctltest
