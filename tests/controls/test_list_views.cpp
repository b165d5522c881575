// The library's list view: progress and check cells (numbers, empty and long texts, "-"), the
// alternate tints stopping above the grid lines, a list-view label kept inside its column,
// sub-items under their headings after a reorder, handlers deleting items or freeing the
// control while it draws; and its style hook: the header found after a switch to report view,
// hot and pressed sections (a lost capture clears the press), the thumb drag scrolling whole
// rows and stopping at the last page, and style switches in the middle of a drag.
#include <memory>
#include <vector>

#include "ControlsTest.h"
#include "controls/kxListViewStyleHook.h"
#include "controls/kxListViews.h"
#include "draw/kxStyleUtils.h"
#include "draw/kxStyledPaintButtons.h"
#include "draw/kxStyledPaintText.h"
#include "host/classes/StringList.h"
#include "host/platform/headless/HeadlessBackend.h"
#include "host/rtl/NumFormat.h"
#include "host/themes/StyleManager.h"
#include "host/win/ctl/Header.h"
#include "host/win/ctl/ListView.h"

namespace ctltest {
namespace {

class ListViews : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    RegisterKxListViewStyleHooks();
    DestroyWindow(FTop);
    FTop = wintest::MakeWindow(WS_POPUP | WS_VISIBLE, Rect(0, 0, 400, 300));
  }
  void TearDown() override {
    TStyleManager::SetStyle(u"Windows");
    delete FRoot;
    FRoot = nullptr;
    FOwner.reset();
    wintest::Pump();
    UnregisterKxListViewStyleHooks();
    ControlsTest::TearDown();
  }
  // A borderless report view at the test window's top-left on a control of the library (which
  // passes the list's notifications back to it): client and window coordinates agree.
  TkxListView* List(TViewStyle view, int columns = 3, int w = 300, int h = 200) {
    if (!FRoot) FRoot = MakeRoot(400, 300);
    auto* l = new TkxListView(FOwner.get());
    l->SetBorderStyle(bsNone);
    l->SetBounds(0, 0, w, h);
    l->SetViewStyle(view);
    for (int c = 0; c < columns; ++c) {
      TListColumn* col = l->Columns()->Add();
      col->SetCaption(u"Column " + IntToStr(c));
      col->SetWidth(80);
    }
    l->SetParent(FRoot);
    l->HandleNeeded();
    return l;
  }
  TListItem* Add(TkxListView* l, const String& caption, std::initializer_list<const char16_t*> subs = {}) {
    TListItem* item = l->Items()->Add();
    item->SetCaption(caption);
    for (const char16_t* s : subs) item->SubItems()->Add(s);
    return item;
  }
  void Repaint(TWinControl* c) {
    InvalidateRect(c->Handle(), nullptr, true);
    wintest::Pump();
  }
  static std::uint32_t Px(TColor color) {
    COLORREF c = COLORREF(ColorToRGB(color));
    return wintest::Px(GetRValue(c), GetGValue(c), GetBValue(c));
  }
  TRect Cell(TkxListView* l, int index, int sub) {
    TRect r;
    r.Top = sub;
    r.Left = LVIR_BOUNDS;
    SendMessageW(l->Handle(), LVM_GETSUBITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r));
    return r;
  }
  static TkxListViewStyleHook* Hook(TWinControl* c) {
    return dynamic_cast<TkxListViewStyleHook*>(TStyleManager::StyleHookOf(c));
  }
  static HWND Header(TWinControl* c) {
    return reinterpret_cast<HWND>(SendMessageW(c->Handle(), LVM_GETHEADER, 0, 0));
  }
  static TPoint ScreenOf(HWND h, TPoint client) {
    ClientToScreen(h, &client);
    return client;
  }
  void MoveTo(TPoint screen) {
    wintest::Headless().InjectMouseMove(screen.X, screen.Y);
    wintest::Pump();
  }
  void Button(bool down) {
    wintest::Headless().InjectMouseButton(platform::MouseButton::Left, down);
    wintest::Pump();
  }
  TPatternControl* FRoot = nullptr;
};

TEST(ListViewCells, ProgressPositionsComeOnlyFromDigitsAndStopAt100) {
  EXPECT_EQ(ProgressCellPosition(u"45"), 45);
  EXPECT_EQ(ProgressCellPosition(u""), 0);
  EXPECT_EQ(ProgressCellPosition(u"abc"), 0);
  EXPECT_EQ(ProgressCellPosition(u"4a"), 0);
  EXPECT_EQ(ProgressCellPosition(u"250"), 100);
  // Far more digits than an int holds: no overflow inside a paint.
  EXPECT_EQ(ProgressCellPosition(u"99999999999999999999999999"), 100);
}

TEST_F(ListViews, ExtendedColumnsShowProgressAndNothingForADash) {
  TkxListView* l = List(vsReport);
  l->SetExtendedColumnDraw(true);
  l->Columns()->Items(1)->SetTag(1);
  Add(l, u"a", {u"45"});
  Add(l, u"b", {u"abc"});
  Add(l, u"c", {u"-"});
  Repaint(l);
  const TRect c0 = Cell(l, 0, 1), c1 = Cell(l, 1, 1), c2 = Cell(l, 2, 1);
  const int y0 = (c0.Top + c0.Bottom) / 2, y1 = (c1.Top + c1.Bottom) / 2;
  // 30 % into the bar the 45 % row is filled and the empty one not; at 80 % they look alike.
  const int x30 = c0.Left + c0.Width() * 3 / 10, x80 = c0.Left + c0.Width() * 8 / 10;
  EXPECT_NE(Shown(x30, y0), Shown(x30, y1));
  EXPECT_EQ(Shown(x80, y0), Shown(x80, y1));
  EXPECT_NE(Shown(x80, y1), Px(l->Color())) << "an empty bar is still a bar";
  // "-" draws nothing at all.
  for (int x = c2.Left + 1; x < c2.Right - 1; ++x)
    ASSERT_EQ(Shown(x, (c2.Top + c2.Bottom) / 2), Px(l->Color())) << "x " << x;
}

TEST_F(ListViews, AlternateTintsStopAboveTheGridLines) {
  TkxListView* l = List(vsReport, 2);
  l->SetAlternateRow(true);
  for (int i = 0; i < 3; ++i) Add(l, u"Row " + IntToStr(i));
  Repaint(l);
  const int x = 250;  // past the columns: the tint runs across the whole width
  TRect r0 = l->Items()->Item(0)->DisplayRect(drBounds), r1 = l->Items()->Item(1)->DisplayRect(drBounds);
  const TColor back = l->Color();
  EXPECT_EQ(Shown(x, (r0.Top + r0.Bottom) / 2), Px(back));
  EXPECT_EQ(Shown(x, (r1.Top + r1.Bottom) / 2), Px(ShadeColor(back)));
  EXPECT_EQ(Shown(x, r1.Bottom - 1), Px(ShadeColor(back))) << "without grid lines the tint fills the row";
  l->SetGridLines(true);
  Repaint(l);
  EXPECT_EQ(SendMessageW(l->Handle(), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_GRIDLINES, 0)
      << "the grid lines are the library's";
  const TColor font = l->Font()->Color();
  const TColor grid = MiddleColor(MiddleColor(MiddleColor(font, back), back), back);
  EXPECT_EQ(Shown(x, r1.Bottom - 2), Px(ShadeColor(back)));
  EXPECT_EQ(Shown(x, r1.Bottom - 1), Px(grid));
  const TRect c1 = Cell(l, 1, 1);
  EXPECT_EQ(Shown(c1.Right - 1, (r1.Top + r1.Bottom) / 2), Px(grid));
}

TEST_F(ListViews, DefaultDrawLeavesItemsToTheNativeListOnlyWithoutACustomStyle) {
  TkxListView* l = List(vsReport, 2);
  l->SetAlternateRow(true);
  l->SetDefaultDraw(true);
  for (int i = 0; i < 2; ++i) Add(l, u"Row " + IntToStr(i));
  Repaint(l);
  const TRect r1 = l->Items()->Item(1)->DisplayRect(drBounds);
  const int x = 250, y = (r1.Top + r1.Bottom) / 2;
  EXPECT_EQ(Shown(x, y), Px(l->Color())) << "the native list draws: no tint";
  TStyleManager::SetStyle(u"Sky");
  Repaint(l);
  const TColor back = ColorToStyleColor(l->Color(), l);
  EXPECT_EQ(Shown(x, y), Px(ShadeColor(back))) << "a custom style keeps the library's drawing";
}

TEST_F(ListViews, AListViewLabelNeverRunsIntoTheNextColumn) {
  TkxListView* l = List(vsList, 0, 300, 80);
  l->SetSelectionStyle(kxstColor);
  l->SetHideSelection(false);
  Add(l, u"Item");
  wintest::Pump();
  // One item more than a column holds: the second column has its first row only.
  const int rows = l->ClientHeight() / l->Items()->Item(0)->DisplayRect(drBounds).Height();
  ASSERT_GE(rows, 2);
  for (int i = 1; i <= rows; ++i)
    Add(l, i == 1 ? u"A caption far too long to fit any column of a list view at all" : u"Item");
  // Columns narrower than the long caption.
  SendMessageW(l->Handle(), LVM_SETCOLUMNWIDTH, 0, 100);
  l->Items()->Item(1)->SetSelected(true);
  Repaint(l);
  const TRect d1 = l->Items()->Item(1)->DisplayRect(drBounds), d2 = l->Items()->Item(rows)->DisplayRect(drBounds);
  ASSERT_EQ(d2.Top, 0) << "the last item heads the second column";
  ASSERT_GE(d2.Left, d1.Right);
  for (int y = d1.Top; y < d1.Bottom; ++y)
    for (int x = d1.Right; x < std::min(d2.Right, l->ClientWidth()); ++x)
      ASSERT_EQ(Shown(x, y), Px(l->Color())) << x << "," << y;
  // The selection is there, inside the item.
  EXPECT_EQ(Shown(d1.Right - 1, d1.Top + 1), Px(clHighlight));
}

TEST_F(ListViews, AStylesLargerCheckBoxGetsItsRoomAfterASwitch) {
  // The styled box is drawn at the style's size: the native layout has to leave that much room,
  // or the box covers the caption before it (small icons) and the rows run into each other.
  for (TViewStyle view : {vsSmallIcon, vsReport}) {
    TStyleManager::SetStyle(u"Sky");
    TkxListView* l = List(view, view == vsReport ? 1 : 0);
    l->SetCheckboxes(true);
    for (const char16_t* c : {u"One", u"Two", u"Three", u"Four"}) Add(l, c);
    wintest::Pump();
    TStyleManager::SetStyle(u"Tablet Dark");
    wintest::Pump();
    const int box = GetCheckBoxSize(l, l->ScaleFactor());
    ASSERT_GT(box, 13) << "the style's check box is larger than the classic one";
    for (int i = 0; i < l->Items()->Count(); ++i) {
      TListItem* item = l->Items()->Item(i);
      const TRect bounds = item->DisplayRect(drBounds), check = l->CheckBoxRect(item);
      SCOPED_TRACE(testing::Message() << "view " << int(view) << ", item " << i);
      EXPECT_EQ(check.Width(), box);
      EXPECT_GE(check.Left, bounds.Left);
      EXPECT_GE(check.Top, bounds.Top);
      EXPECT_LE(check.Bottom, bounds.Bottom);
      EXPECT_LE(check.Right, item->DisplayRect(drIcon).Left + (view == vsSmallIcon ? box + 3 : 0));
    }
    delete l;
  }
}

TEST_F(ListViews, SubItemsFollowTheHeadingsAfterAReorder) {
  TkxListView* l = List(vsReport, 3);
  Add(l, u"x", {u"one", u"two"});
  std::vector<std::pair<int, int>> cells;  // sub-item, left edge of its content
  l->SetOnDrawSubItem([&](TCustomListView*, TListItem*, int sub, TCustomDrawState, TCanvas*, TRect r) {
    cells.emplace_back(sub, r.Left);
  });
  int order[] = {0, 2, 1};
  SendMessageW(l->Handle(), LVM_SETCOLUMNORDERARRAY, 3, reinterpret_cast<LPARAM>(order));
  Repaint(l);
  ASSERT_EQ(cells.size(), 2u);
  for (auto [sub, left] : cells) {
    TRect heading;
    SendMessageW(Header(l), HDM_GETITEMRECT, WPARAM(sub), reinterpret_cast<LPARAM>(&heading));
    EXPECT_EQ(left, heading.Left + 3) << "sub-item " << sub;
  }
}

TEST_F(ListViews, HandlersMayDeleteItemsOrFreeTheControlWhileItDraws) {
  for (int way = 0; way < 2; ++way) {
    SCOPED_TRACE(way);
    TkxListView* l = List(vsReport);
    l->SetRowSelect(true);
    for (int i = 0; i < 5; ++i) Add(l, u"Row", {u"a", u"b"});
    l->Items()->Item(1)->SetSelected(true);
    int calls = 0;
    l->SetOnDrawSubItem([&, way](TCustomListView*, TListItem*, int, TCustomDrawState, TCanvas*, TRect) {
      ++calls;
      if (way == 0) l->Items()->Clear();
      else delete std::exchange(l, nullptr);
    });
    Repaint(l);
    EXPECT_GE(calls, 1);
    if (l) {
      l->SetOnDrawSubItem(nullptr);
      EXPECT_EQ(l->Items()->Count(), 0);
      delete l;
    }
    wintest::Pump();
  }
}

// ---- the style hook ------------------------------------------------------------------------------

TEST_F(ListViews, TheHookFindsTheHeaderAndShowsHotAndPressedSections) {
  TStyleManager::SetStyle(u"Sky");
  TkxListView* l = List(vsIcon);
  Add(l, u"one");
  wintest::Pump();
  ASSERT_NE(Hook(l), nullptr);
  l->SetViewStyle(vsReport);
  wintest::Pump();
  HWND header = Header(l);
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(Hook(l)->HeaderHandle(), header);

  TRect section;
  SendMessageW(header, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&section));
  const TPoint middle = section.CenterPoint();
  const std::uint32_t normal = wintest::PixelAt(FTop, middle.X, 2);
  MoveTo(ScreenOf(header, middle));
  EXPECT_EQ(Hook(l)->HotSection(), 1);
  wintest::Pump();
  EXPECT_NE(wintest::PixelAt(FTop, middle.X, 2), normal) << "the hot section looks hot";
  Button(true);
  EXPECT_EQ(Hook(l)->PressedSection(), 1);
  Button(false);
  EXPECT_EQ(Hook(l)->PressedSection(), -1);
  // A handler taking the capture (a dialog opened by a column click) ends the press as well.
  Button(true);
  ASSERT_EQ(Hook(l)->PressedSection(), 1);
  SetCapture(l->Handle());
  EXPECT_EQ(Hook(l)->PressedSection(), -1);
  ReleaseCapture();
  Button(false);
  // Over a divider no section is hot.
  MoveTo(ScreenOf(header, TPoint(section.Right, middle.Y)));
  EXPECT_EQ(Hook(l)->HotSection(), -1);
}

TEST_F(ListViews, TheThumbDragScrollsWholeRowsAndStopsAtTheLastPage) {
  TStyleManager::SetStyle(u"Sky");
  TkxListView* l = List(vsReport, 2, 300, 200);
  for (int i = 0; i < 100; ++i) Add(l, u"Row " + IntToStr(i));
  wintest::Pump();
  TkxListViewStyleHook* h = Hook(l);
  ASSERT_NE(h, nullptr);
  const TRect thumb = h->SliderRect(kxsbkVert), track = h->TrackRect(kxsbkVert);
  ASSERT_FALSE(thumb.IsEmpty());
  TRect wr;
  GetWindowRect(l->Handle(), &wr);
  auto at = [&](int y) { return TPoint(wr.Left + thumb.CenterPoint().X, wr.Top + y); };
  MoveTo(at(thumb.CenterPoint().Y));
  Button(true);
  ASSERT_TRUE(h->Dragging());
  auto pos = [&] {
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    GetScrollInfo(l->Handle(), SB_VERT, &si);
    return si;
  };
  MoveTo(at(thumb.CenterPoint().Y + 20));
  EXPECT_GT(pos().nPos, 0);
  EXPECT_EQ(SendMessageW(l->Handle(), LVM_GETTOPINDEX, 0, 0), pos().nPos) << "whole rows";
  // Far below: the last page, not nMax.
  MoveTo(at(track.Bottom + 50));
  const SCROLLINFO last = pos();
  EXPECT_EQ(last.nPos, last.nMax - int(last.nPage) + 1);
  EXPECT_EQ(SendMessageW(l->Handle(), LVM_GETTOPINDEX, 0, 0), last.nPos);
  // Back up from the edge: the list follows at once.
  MoveTo(at(track.Bottom - 30));
  EXPECT_LT(pos().nPos, last.nPos);
  EXPECT_EQ(SendMessageW(l->Handle(), LVM_GETTOPINDEX, 0, 0), pos().nPos);
  Button(false);
  EXPECT_FALSE(h->Dragging());
}

TEST_F(ListViews, InListViewTheThumbDragScrollsWholeColumns) {
  TStyleManager::SetStyle(u"Sky");
  TkxListView* l = List(vsList, 0, 300, 120);
  for (int i = 0; i < 200; ++i) Add(l, u"Item " + IntToStr(i));
  SendMessageW(l->Handle(), LVM_SETCOLUMNWIDTH, 0, 80);
  wintest::Pump();
  TkxListViewStyleHook* h = Hook(l);
  ASSERT_NE(h, nullptr);
  const TRect thumb = h->SliderRect(kxsbkHorz), track = h->TrackRect(kxsbkHorz);
  ASSERT_FALSE(thumb.IsEmpty());
  TRect wr;
  GetWindowRect(l->Handle(), &wr);
  auto at = [&](int x) { return TPoint(wr.Left + x, wr.Top + thumb.CenterPoint().Y); };
  MoveTo(at(thumb.CenterPoint().X));
  Button(true);
  ASSERT_TRUE(h->Dragging());
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  // The first item of the first column shown starts at the left edge: whole columns.
  auto firstShownAtLeft = [&] {
    GetScrollInfo(l->Handle(), SB_HORZ, &si);
    const int rows = l->ClientHeight() / l->Items()->Item(0)->DisplayRect(drBounds).Height();
    return l->Items()->Item(si.nPos * rows)->DisplayRect(drBounds).Left;
  };
  MoveTo(at(thumb.CenterPoint().X + 25));
  EXPECT_EQ(firstShownAtLeft(), 0);
  EXPECT_GT(si.nPos, 0);
  MoveTo(at(track.Right + 40));
  EXPECT_EQ(firstShownAtLeft(), 0);
  EXPECT_EQ(si.nPos, si.nMax - int(si.nPage) + 1) << "the last page, not past it";
  Button(false);
}

TEST_F(ListViews, AStyleSwitchInTheMiddleOfADragLeavesTheHeaderWorking) {
  TStyleManager::SetStyle(u"Sky");
  TkxListView* l = List(vsReport, 2, 300, 200);
  for (int i = 0; i < 60; ++i) Add(l, u"Row " + IntToStr(i));
  wintest::Pump();
  HWND header = Header(l);
  TkxListViewStyleHook* h = Hook(l);
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(h->HeaderHandle(), header);
  TRect wr;
  GetWindowRect(l->Handle(), &wr);
  const TPoint thumb = h->SliderRect(kxsbkVert).CenterPoint();
  MoveTo(TPoint(wr.Left + thumb.X, wr.Top + thumb.Y));
  Button(true);
  ASSERT_TRUE(h->Dragging());
  // Another custom style: the new hook takes the header over from the retired one.
  TStyleManager::SetStyle(u"Tablet Dark");
  wintest::Pump();
  MoveTo(TPoint(wr.Left + thumb.X, wr.Top + thumb.Y + 15));
  Repaint(l);
  ASSERT_NE(Hook(l), nullptr);
  EXPECT_EQ(Hook(l)->HeaderHandle(), header);
  const std::uint32_t dark = wintest::PixelAt(FTop, 20, 3);
  // No custom style: the header paints itself again, through no freed hook.
  TStyleManager::SetStyle(u"Windows");
  wintest::Pump();
  Button(false);
  InvalidateRect(header, nullptr, true);
  wintest::Pump();
  EXPECT_EQ(Hook(l), nullptr);
  EXPECT_NE(wintest::PixelAt(FTop, 20, 3), dark);
  MoveTo(ScreenOf(header, TPoint(20, 3)));
  EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
}  // namespace ctltest
