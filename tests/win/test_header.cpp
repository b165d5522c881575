// The "SysHeader32" class: divider drags (refused, live, at release, Escape, a zero-width
// section), click against drag-to-reorder, messages with bad arguments, layout at two DPIs,
// the custom-draw stages, and a parent destroying the header mid-drag.
#include "host/platform/headless/HeadlessBackend.h"
#include "host/win/ctl/Header.h"
#include "tests/win/WinTestUtil.h"

using namespace vcl;
using namespace vcl::wintest;

namespace {

struct Note {
  UINT Code;
  int Item;
  int Value;  // the width, or the display position for HDN_ENDDRAG
};

class Header : public WinTest {
 protected:
  HWND Top = nullptr, Hdr = nullptr;
  std::vector<Note> Notes;
  std::function<LRESULT(NMHEADERW&)> OnNote;
  std::vector<DWORD> Stages;  // NM_CUSTOMDRAW stages
  LRESULT PrePaint = CDRF_NOTIFYITEMDRAW;

  void Make(DWORD style, std::vector<int> widths = {100, 80, 120}) {
    Top = MakeWindow(WS_POPUP | WS_VISIBLE, TRect(0, 0, 500, 200), nullptr, 0,
                     [this](HWND, UINT m, WPARAM, LPARAM lp, LRESULT& r) {
                       if (m != WM_NOTIFY) return false;
                       auto* hdr = reinterpret_cast<NMHDR*>(lp);
                       if (hdr->code == NM_CUSTOMDRAW) {
                         auto* cd = reinterpret_cast<NMCUSTOMDRAW*>(lp);
                         Stages.push_back(cd->dwDrawStage);
                         r = cd->dwDrawStage == CDDS_PREPAINT ? PrePaint : CDRF_DODEFAULT;
                         return true;
                       }
                       auto* nm = reinterpret_cast<NMHEADERW*>(lp);
                       int value = !nm->pitem ? -1 : hdr->code == HDN_ENDDRAG ? nm->pitem->iOrder : nm->pitem->cxy;
                       Notes.push_back({hdr->code, nm->iItem, value});
                       r = OnNote ? OnNote(*nm) : 0;
                       return true;
                     });
    Hdr = CreateWindowExW(0, u"SysHeader32", u"", WS_CHILD | WS_VISIBLE | style, 0, 0, 500, 24, Top,
                          ChildId(5), nullptr, nullptr);
    ASSERT_NE(Hdr, nullptr);
    for (size_t i = 0; i < widths.size(); ++i) {
      HDITEMW item;
      item.mask = HDI_WIDTH | HDI_TEXT | HDI_LPARAM;
      item.cxy = widths[i];
      String text = u"Column " + String(1, Char(u'A' + i));
      item.pszText = text.data();
      item.lParam = LPARAM(10 + i);
      EXPECT_EQ(SendMessageW(Hdr, HDM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item)), LRESULT(i));
    }
    Pump();
    Notes.clear();
  }
  int Width(int i) {
    HDITEMW item;
    item.mask = HDI_WIDTH;
    SendMessageW(Hdr, HDM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
    return item.cxy;
  }
  std::vector<int> Order() {
    std::vector<int> o(size_t(SendMessageW(Hdr, HDM_GETITEMCOUNT, 0, 0)));
    SendMessageW(Hdr, HDM_GETORDERARRAY, o.size(), reinterpret_cast<LPARAM>(o.data()));
    return o;
  }
  std::vector<UINT> Codes() {
    std::vector<UINT> c;
    for (const Note& n : Notes) c.push_back(n.Code);
    return c;
  }
  int CountOf(UINT code) {
    int n = 0;
    for (const Note& e : Notes) n += e.Code == code;
    return n;
  }
  void Down(int x, int y = 10) {
    AdvanceClock(1000);  // never a double click
    TPoint p = ScreenOf(Hdr, TPoint(x, y));
    Headless().InjectMouseMove(p.X, p.Y);
    Headless().InjectMouseButton(platform::MouseButton::Left, true);
    Pump();
  }
  void Move(int x, int y = 10) {
    TPoint p = ScreenOf(Hdr, TPoint(x, y));
    Headless().InjectMouseMove(p.X, p.Y);
    Pump();
  }
  void Up() {
    Headless().InjectMouseButton(platform::MouseButton::Left, false);
    Pump();
  }
  void TearDown() override {
    Headless().InjectMouseButton(platform::MouseButton::Left, false);
    WinTest::TearDown();
  }
};

}  // namespace

TEST_F(Header, DividerDragsLiveCanBeRefusedAndEscapePutsTheWidthBack) {
  Make(HDS_BUTTONS | HDS_FULLDRAG);
  // Live: every move changes the width; the section's right neighbour moves with it.
  Down(99);
  Move(130);
  EXPECT_EQ(Width(0), 131);
  TRect r;
  SendMessageW(Hdr, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.Left, 131);
  Move(60);
  Up();
  EXPECT_EQ(Width(0), 61);
  EXPECT_EQ(Codes().front(), HDN_BEGINTRACKW);
  EXPECT_EQ(Codes().back(), HDN_ENDTRACKW);
  EXPECT_EQ(CountOf(HDN_ITEMCHANGEDW), 2);
  EXPECT_EQ(CountOf(HDN_ITEMCLICKW), 0);  // a divider press is not a click
  // A refused change keeps the width while the drag goes on.
  Notes.clear();
  OnNote = [](NMHEADERW& nm) { return LRESULT(nm.hdr.code == HDN_ITEMCHANGINGW && nm.pitem->cxy > 100); };
  Down(60);
  Move(90);
  Move(150);
  EXPECT_EQ(Width(0), 91);
  // Escape puts back the width the drag started from, and the drag ends.
  SendMessageW(Hdr, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(Width(0), 61);
  EXPECT_EQ(Codes().back(), HDN_ENDTRACKW);
  EXPECT_NE(GetCapture(), Hdr);
  Move(30);
  Up();
  EXPECT_EQ(Width(0), 61);
  // A refused HDN_BEGINTRACK: no drag at all.
  Notes.clear();
  OnNote = [](NMHEADERW& nm) { return LRESULT(nm.hdr.code == HDN_BEGINTRACKW); };
  Down(60);
  Move(100);
  Up();
  EXPECT_EQ(Width(0), 61);
  EXPECT_EQ(Codes(), std::vector<UINT>{HDN_BEGINTRACKW});
  // A double click on the divider.
  OnNote = nullptr;
  Notes.clear();
  TPoint p = ScreenOf(Hdr, TPoint(60, 10));
  Headless().InjectClick(p.X, p.Y);
  Headless().InjectClick(p.X, p.Y);
  Pump();
  EXPECT_EQ(CountOf(HDN_DIVIDERDBLCLICKW), 1);
}

TEST_F(Header, WithoutFullDragTheWidthChangesOnlyAtRelease) {
  Make(HDS_BUTTONS);
  Down(99);
  Move(150);
  EXPECT_EQ(Width(0), 100);
  EXPECT_EQ(CountOf(HDN_TRACKW), 1);
  EXPECT_EQ(Notes.back().Value, 151);
  Up();
  EXPECT_EQ(Width(0), 151);
  EXPECT_EQ(Codes().back(), HDN_ENDTRACKW);
  // Losing the capture (a dialog taking it) cancels the drag.
  Down(150);
  Move(200);
  HWND other = MakeWindow(WS_POPUP | WS_VISIBLE, TRect(300, 300, 320, 320));
  SetCapture(other);
  Pump();
  ReleaseCapture();
  Up();
  EXPECT_EQ(Width(0), 151);
}

TEST_F(Header, AZeroWidthSectionsDividerCanStillBeDraggedOpen) {
  Make(HDS_FULLDRAG, {100, 0, 120});
  HDHITTESTINFO hit;
  hit.pt = TPoint(101, 10);  // right of the shared divider: the hidden section
  EXPECT_EQ(SendMessageW(Hdr, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 1);
  EXPECT_EQ(hit.flags, HHT_ONDIVOPEN);
  hit.pt = TPoint(98, 10);  // left of it: the visible section
  EXPECT_EQ(SendMessageW(Hdr, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 0);
  EXPECT_EQ(hit.flags, HHT_ONDIVIDER);
  Down(101);
  Move(141);
  Up();
  EXPECT_EQ(Width(0), 100);
  EXPECT_EQ(Width(1), 40);
}

TEST_F(Header, AClickReportsTheSectionADragReordersIt) {
  Make(HDS_BUTTONS | HDS_DRAGDROP);
  // Pressed and released over the same section: a click.
  Down(40);
  Move(42);
  Up();
  EXPECT_EQ(Codes(), std::vector<UINT>{HDN_ITEMCLICKW});
  // Released elsewhere: nothing.
  Notes.clear();
  Down(40);
  Move(40, 60);
  Up();
  EXPECT_TRUE(Notes.empty());
  // Dragged past the drag distance onto the right half of the last section: the first section
  // moves to the end, without a click.
  Notes.clear();
  Down(40);
  Move(80);
  Move(290);
  Up();
  EXPECT_EQ(Codes(), (std::vector<UINT>{HDN_BEGINDRAG, HDN_ENDDRAG}));
  EXPECT_EQ(Notes.back().Value, 2);
  EXPECT_EQ(Order(), (std::vector<int>{1, 2, 0}));
  TRect r;
  SendMessageW(Hdr, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r, TRect(200, 0, 300, 24));
  EXPECT_EQ(SendMessageW(Hdr, HDM_ORDERTOINDEX, 0, 0), 1);
  // A refused drop keeps the order; a refused start leaves a plain press.
  OnNote = [](NMHEADERW& nm) { return LRESULT(nm.hdr.code == HDN_ENDDRAG); };
  Down(10);
  Move(260);
  Up();
  EXPECT_EQ(Order(), (std::vector<int>{1, 2, 0}));
  Notes.clear();
  OnNote = [](NMHEADERW& nm) { return LRESULT(nm.hdr.code == HDN_BEGINDRAG); };
  Down(10);
  Move(260);
  Up();
  EXPECT_EQ(Order(), (std::vector<int>{1, 2, 0}));
  EXPECT_EQ(CountOf(HDN_ENDDRAG), 0);
}

TEST_F(Header, BadArgumentsAnswerFalseOrMinusOneAndTheOrderStaysAPermutation) {
  Make(0);
  HDITEMW item;
  item.mask = HDI_WIDTH;
  TRect r;
  EXPECT_EQ(SendMessageW(Hdr, HDM_GETITEMW, 3, reinterpret_cast<LPARAM>(&item)), 0);
  EXPECT_EQ(SendMessageW(Hdr, HDM_SETITEMW, WPARAM(-1), reinterpret_cast<LPARAM>(&item)), 0);
  EXPECT_EQ(SendMessageW(Hdr, HDM_GETITEMRECT, 7, reinterpret_cast<LPARAM>(&r)), 0);
  EXPECT_EQ(SendMessageW(Hdr, HDM_DELETEITEM, 3, 0), 0);
  EXPECT_EQ(SendMessageW(Hdr, HDM_ORDERTOINDEX, 3, 0), -1);
  EXPECT_EQ(SendMessageW(Hdr, HDM_INSERTITEMW, 0, 0), -1);
  int dup[3] = {0, 0, 1}, bad[3] = {0, 1, 5};
  EXPECT_EQ(SendMessageW(Hdr, HDM_SETORDERARRAY, 3, reinterpret_cast<LPARAM>(dup)), 0);
  EXPECT_EQ(SendMessageW(Hdr, HDM_SETORDERARRAY, 3, reinterpret_cast<LPARAM>(bad)), 0);
  EXPECT_EQ(SendMessageW(Hdr, HDM_GETORDERARRAY, 2, reinterpret_cast<LPARAM>(dup)), 0);
  // A negative width is stored as 0; a text longer than the buffer is cut, ended by a zero.
  item.cxy = -40;
  SendMessageW(Hdr, HDM_SETITEMW, 1, reinterpret_cast<LPARAM>(&item));
  EXPECT_EQ(Width(1), 0);
  Char buf[4] = {u'x', u'x', u'x', u'x'};
  item.mask = HDI_TEXT | HDI_LPARAM | HDI_ORDER;
  item.pszText = buf;
  item.cchTextMax = 4;
  SendMessageW(Hdr, HDM_GETITEMW, 2, reinterpret_cast<LPARAM>(&item));
  EXPECT_EQ(String(buf), u"Col");
  EXPECT_EQ(item.lParam, 12);
  EXPECT_EQ(item.iOrder, 2);
  // Inserting at display position 0 and deleting keep the order a permutation of the indexes.
  int order[3] = {2, 0, 1};
  EXPECT_EQ(SendMessageW(Hdr, HDM_SETORDERARRAY, 3, reinterpret_cast<LPARAM>(order)), 1);
  HDITEMW first;
  first.mask = HDI_WIDTH | HDI_ORDER;
  first.cxy = 30;
  first.iOrder = 0;
  EXPECT_EQ(SendMessageW(Hdr, HDM_INSERTITEMW, 1, reinterpret_cast<LPARAM>(&first)), 1);
  EXPECT_EQ(Order(), (std::vector<int>{1, 3, 0, 2}));
  EXPECT_EQ(SendMessageW(Hdr, HDM_DELETEITEM, 0, 0), 1);
  EXPECT_EQ(Order(), (std::vector<int>{0, 2, 1}));
  SendMessageW(Hdr, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.Left, 0);
  EXPECT_EQ(r.Right, 30);
}

TEST_F(Header, LayoutHeightFollowsTheWindowsDpi) {
  auto layoutHeight = [this] {
    TRect area(0, 0, 300, 200);
    WINDOWPOS pos;
    HDLAYOUT layout{&area, &pos};
    EXPECT_EQ(SendMessageW(Hdr, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout)), 1);
    EXPECT_EQ(area.Top, pos.cy);
    EXPECT_EQ(pos.cx, 300);
    return pos.cy;
  };
  Make(0);
  int at96 = layoutHeight();
  EXPECT_GE(at96, 17);
  SetWindowLongW(Hdr, GWL_STYLE, GetWindowLongW(Hdr, GWL_STYLE) | LONG(HDS_HIDDEN));
  EXPECT_EQ(layoutHeight(), 0);
  DestroyWindow(Top);
  platform::MonitorInfo hi;
  hi.Bounds = {0, 0, 1920, 1080};
  hi.WorkArea = {0, 0, 1920, 1040};
  hi.Dpi = 192;
  hi.Primary = true;
  Headless().SetMonitors({hi});
  Pump();
  Make(0);
  int at192 = layoutHeight();
  platform::MonitorInfo normal = hi;
  normal.Dpi = 96;
  Headless().SetMonitors({normal});
  Pump();
  EXPECT_NEAR(at192, 2 * at96, 2);
}

TEST_F(Header, EveryPaintSendsTheCustomDrawStagesAndAParentMayDestroyItMidDrag) {
  Make(HDS_BUTTONS | HDS_FULLDRAG);
  Stages.clear();
  InvalidateRect(Hdr, nullptr, true);
  Pump();
  EXPECT_EQ(Stages, (std::vector<DWORD>{CDDS_PREPAINT, CDDS_ITEMPREPAINT, CDDS_ITEMPREPAINT,
                                        CDDS_ITEMPREPAINT}));
  // A pressed section is drawn pressed: its face differs from a normal one.
  TPoint origin = ScreenOf(Hdr, TPoint(0, 0)), top = ScreenOf(Top, TPoint(0, 0));
  auto pixel = [&](int x, int y) { return PixelAt(Top, origin.X - top.X + x, origin.Y - top.Y + y); };
  std::uint32_t normal = pixel(1, 1);
  Down(40);
  EXPECT_NE(pixel(1, 1), normal);
  Up();
  EXPECT_EQ(pixel(1, 1), normal);
  // The parent destroys the header while a divider is being dragged.
  OnNote = [this](NMHEADERW& nm) {
    if (nm.hdr.code == HDN_ITEMCHANGEDW) DestroyWindow(Hdr);
    return LRESULT(0);
  };
  Down(99);
  Move(140);
  EXPECT_FALSE(IsWindow(Hdr));
  Move(160);
  Up();
  EXPECT_EQ(CountOf(HDN_ITEMCHANGEDW), 1);
}
