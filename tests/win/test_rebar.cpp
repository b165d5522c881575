// The "ReBarWindow32" class: bands in rows with the last one taking the rest, children at their
// minimum height, grippers (none on a lone band unless asked), hidden bands, a band dragged to a
// new row and back, a refused drag, a click toggling a band's size, and bad input.
#include <algorithm>
#include <functional>

#include "host/win/ctl/ReBar.h"
#include "host/win/ctl/StatusBar.h"
#include "tests/win/WinTestUtil.h"

using namespace vcl;
using namespace vcl::wintest;

namespace {

// Top is a 400 by 300 popup whose handler records each WM_NOTIFY code in Notes and answers with
// OnNotify's result, or 0 when OnNotify is unset. Bar is a 400 by 60 rebar child of Top.
class ReBar : public WinTest {
 protected:
  HWND Top = nullptr, Bar = nullptr;
  std::vector<UINT> Notes;
  std::function<LRESULT(NMHDR*)> OnNotify;

  void MakeBar(DWORD barStyle) {
    Top = MakeWindow(WS_POPUP | WS_VISIBLE, TRect(0, 0, 400, 300), nullptr, 0,
                     [this](HWND, UINT m, WPARAM, LPARAM lp, LRESULT& res) {
                       // Only WM_NOTIFY is handled here, and other messages go on to default
                       // handling.
                       if (m != WM_NOTIFY) return false;
                       auto* hdr = reinterpret_cast<NMHDR*>(lp);
                       Notes.push_back(hdr->code);
                       // res is what the rebar gets back from its notice, so a nonzero answer to
                       // RBN_BEGINDRAG refuses a drag.
                       res = OnNotify ? OnNotify(hdr) : 0;
                       return true;
                     });
    Bar = CreateWindowExW(0, u"ReBarWindow32", u"", WS_CHILD | WS_VISIBLE | barStyle, 0, 0, 400, 60, Top,
                          ChildId(4), nullptr, nullptr);
    ASSERT_NE(Bar, nullptr);
  }
  LRESULT Send(UINT m, WPARAM wp = 0, LPARAM lp = 0) { return SendMessageW(Bar, m, wp, lp); }
  // Inserts at the end (index -1) with a minimum child width of 30, which makes a band's least
  // width its header plus 30. Text is sent only when given.
  HWND AddBand(UINT style, UINT cx, UINT minHeight = 20, const Char* text = nullptr) {
    HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, TRect(0, 0, 10, 10), Top);
    REBARBANDINFOW b;
    b.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | (text ? RBBIM_TEXT : 0);
    b.fStyle = style;
    b.hwndChild = child;
    b.cxMinChild = 30;
    b.cyMinChild = minHeight;
    b.cx = cx;
    b.lpText = const_cast<Char*>(text);
    EXPECT_TRUE(Send(RB_INSERTBANDW, WPARAM(-1), reinterpret_cast<LPARAM>(&b)));
    return child;
  }
  TRect Rect(int i) {
    TRect r;
    Send(RB_GETRECT, WPARAM(i), reinterpret_cast<LPARAM>(&r));
    return r;
  }
  // The left border from RB_GETBANDBORDERS is the header in front of the child: gripper and
  // caption.
  int Header(int i) {
    TRect r;
    Send(RB_GETBANDBORDERS, WPARAM(i), reinterpret_cast<LPARAM>(&r));
    return r.Left;
  }
  UINT Style(int i) {
    REBARBANDINFOW b;
    b.fMask = RBBIM_STYLE;
    Send(RB_GETBANDINFOW, WPARAM(i), reinterpret_cast<LPARAM>(&b));
    return b.fStyle;
  }
  // All three messages go straight to Bar in its client coordinates, with one move between press
  // and release.
  void Drag(TPoint from, TPoint to) {
    Send(WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam(from));
    Send(WM_MOUSEMOVE, MK_LBUTTON, PointToLParam(to));
    Send(WM_LBUTTONUP, 0, PointToLParam(to));
  }
  // The point is 4 pixels in from the band's left edge at its vertical centre, inside the gripper.
  TPoint Gripper(int i) { return TPoint(Rect(i).Left + 4, Rect(i).CenterPoint().Y); }
};

TEST_F(ReBar, BandsFillTheirRowsWithChildrenAtTheirMinimumHeight) {
  // CCS_NORESIZE keeps the bar at 60 pixels, and RBS_VARHEIGHT lets each row take its own height.
  MakeBar(CCS_NORESIZE | RBS_VARHEIGHT);
  HWND first = AddBand(0, 150);
  // This is checked before the second band exists.
  EXPECT_LT(Header(0), 10) << "a lone band has no gripper";
  AddBand(0, 100, 24);
  // RBBS_BREAK starts a second row, and this band has a caption but no gripper.
  HWND third = AddBand(RBBS_BREAK | RBBS_NOGRIPPER, 100, 16, u"Address");
  EXPECT_EQ(Send(RB_GETROWCOUNT), 2);
  EXPECT_EQ(Rect(0).Width(), 150);
  EXPECT_EQ(Rect(1).Left, 150);
  // Band 1 asked for 100 but stretches from 150 to the bar's 400.
  EXPECT_EQ(Rect(1).Right, 400) << "the last band of a row takes the rest";
  EXPECT_EQ(Rect(2).Top, Rect(0).Bottom);
  // Row 2's tallest child minimum is 16, while row 1's is 24.
  EXPECT_LT(Rect(2).Height(), Rect(0).Height()) << "variable-height rows";
  TRect child;
  GetWindowRect(first, &child);
  MapWindowPoints(nullptr, Bar, &child);
  // The child keeps its minimum of 20 even though the second band makes the row 24 tall.
  EXPECT_EQ(child.Height(), 20);
  EXPECT_EQ(child.Left, Rect(0).Left + Header(0));
  EXPECT_GE(Header(0), 10) << "two bands: grippers";
  EXPECT_LT(Header(2), Header(0) + 60) << "no gripper, a caption";

  // A zero in RB_SHOWBAND hides band 0. Its rectangle is then refused, band 1 moves to 0 and the
  // hidden band's child is hidden.
  EXPECT_TRUE(Send(RB_SHOWBAND, 0, 0));  // hidden bands take no room
  TRect none;
  EXPECT_FALSE(Send(RB_GETRECT, 0, reinterpret_cast<LPARAM>(&none)));
  EXPECT_EQ(Rect(1).Left, 0);
  EXPECT_FALSE(IsWindowVisible(first));
  EXPECT_TRUE(IsWindowVisible(third));
}

TEST_F(ReBar, ABandDraggedToANewRowAndBackAndARefusedDrag) {
  // Without CCS_NORESIZE, the bar's own height follows its rows.
  MakeBar(RBS_BANDBORDERS);
  AddBand(0, 150);
  AddBand(0, 100);
  const int height = int(Send(RB_GETBARHEIGHT));
  Notes.clear();
  // Dropping band 1's gripper 10 pixels below the bar moves the band to a new row with RBBS_BREAK
  // set.
  Drag(Gripper(1), TPoint(60, height + 10));
  EXPECT_EQ(Send(RB_GETROWCOUNT), 2);
  EXPECT_TRUE(Style(1) & RBBS_BREAK);
  EXPECT_GT(Send(RB_GETBARHEIGHT), height);
  TRect w;
  GetClientRect(Bar, &w);
  EXPECT_EQ(w.Height(), Send(RB_GETBARHEIGHT)) << "the bar keeps its rows' height";
  // All four codes must arrive, but their order is not checked.
  for (UINT code : {RBN_BEGINDRAG, RBN_HEIGHTCHANGE, RBN_ENDDRAG, RBN_LAYOUTCHANGED})
    EXPECT_NE(std::find(Notes.begin(), Notes.end(), code), Notes.end()) << code;

  // Dropped on row 0 to the right of the first band, the break is cleared and the bar shrinks
  // back.
  Drag(Gripper(1), TPoint(300, Rect(0).CenterPoint().Y));  // back beside the first
  EXPECT_EQ(Send(RB_GETROWCOUNT), 1);
  EXPECT_FALSE(Style(1) & RBBS_BREAK);
  EXPECT_EQ(Send(RB_GETBARHEIGHT), height);

  // Answering 1 to RBN_BEGINDRAG refuses the drag, so no other notice follows and the rows stay as
  // they are.
  OnNotify = [](NMHDR* h) -> LRESULT { return h->code == RBN_BEGINDRAG; };
  Notes.clear();
  Drag(Gripper(1), TPoint(60, height + 10));
  EXPECT_EQ(Send(RB_GETROWCOUNT), 1);
  EXPECT_EQ(Notes, std::vector<UINT>{RBN_BEGINDRAG});
}

TEST_F(ReBar, AClickOnAGripperMaximizesThenMinimizesItsBand) {
  MakeBar(CCS_NORESIZE);
  AddBand(0, 150);
  AddBand(0, 100);
  // This is band 1's least width: its header plus the 30-pixel minimum child.
  const int least = Header(1) + 30;
  // A click without movement on band 1's gripper maximizes it, leaving band 0 at its least width.
  Send(WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam(Gripper(1)));
  Send(WM_LBUTTONUP, 0, PointToLParam(Gripper(1)));
  EXPECT_EQ(Rect(0).Width(), Header(0) + 30) << "the other band at its least";
  // A second click gives band 0 room again, while band 1 keeps at least its least width.
  Send(WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam(Gripper(1)));
  Send(WM_LBUTTONUP, 0, PointToLParam(Gripper(1)));
  EXPECT_GT(Rect(0).Width(), Header(0) + 30);
  EXPECT_GE(Rect(1).Width(), least);
  // Dragging the gripper moves the band's left edge.
  Drag(Gripper(1), TPoint(200, Gripper(1).Y));
  // The press was 4 pixels right of the band's edge, so moving it to 200 puts the edge at 196.
  EXPECT_EQ(Rect(1).Left, 196);
}

TEST_F(ReBar, BadInputIsRefusedAndTextsAreCutToTheirBuffer) {
  MakeBar(CCS_NORESIZE);
  AddBand(0, 100, 20, u"Links");
  REBARBANDINFOW b;
  // A missing record is refused, as is one whose cbSize of 8 is short.
  EXPECT_FALSE(Send(RB_INSERTBANDW, 0, 0));
  b.cbSize = 8;  // short
  EXPECT_FALSE(Send(RB_INSERTBANDW, 0, reinterpret_cast<LPARAM>(&b)));
  EXPECT_FALSE(Send(RB_GETBANDINFOW, 0, reinterpret_cast<LPARAM>(&b)));
  b.cbSize = sizeof b;
  // Only band 0 exists, so indexes 1, 3, 5 and 9 are all out of range.
  EXPECT_FALSE(Send(RB_SETBANDINFOW, 3, reinterpret_cast<LPARAM>(&b)));
  EXPECT_FALSE(Send(RB_DELETEBAND, 1));
  EXPECT_FALSE(Send(RB_MOVEBAND, 0, 5));
  EXPECT_FALSE(Send(RB_SHOWBAND, 9, 1));
  EXPECT_FALSE(Send(RB_GETRECT, 0, 0));
  EXPECT_EQ(Send(RB_HITTEST, 0, 0), -1);
  // No band was given an id, so 77 maps to no index.
  EXPECT_EQ(Send(RB_IDTOINDEX, 77), -1);
  Char buf[4];
  std::fill(std::begin(buf), std::end(buf), u'#');
  b.fMask = RBBIM_TEXT;
  b.lpText = buf;
  // cch 3 copies the two characters of Links that fit plus a terminator, and buf[3] keeps its #.
  b.cch = 3;
  EXPECT_TRUE(Send(RB_GETBANDINFOW, 0, reinterpret_cast<LPARAM>(&b)));
  EXPECT_EQ(String(buf), u"Li");
  EXPECT_EQ(buf[3], u'#');
  EXPECT_TRUE(Send(RB_DELETEBAND, 0));
  EXPECT_EQ(Send(RB_GETBANDCOUNT), 0);
}

}  // namespace
