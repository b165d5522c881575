// The "ToolbarWindow32" class: rows from TBSTATE_WRAP and wrapable bars, hidden buttons taking
// no room, a press dragged out and back, check groups, TBN_DROPDOWN's answers with the arrow
// held down meanwhile, refused hot changes, a parent destroying the bar from a notification,
// tooltips shown after their delay, and bad input (unknown ids and indexes, null records, short buffers, repeated ids).
#include <functional>

#include "host/platform/headless/HeadlessBackend.h"
#include "host/win/ctl/StatusBar.h"
#include "host/win/ctl/ToolBar.h"
#include "host/win/ctl/ToolTip.h"
#include "tests/win/WinTestUtil.h"

using namespace vcl;
using namespace vcl::wintest;

namespace {

class ToolBar : public WinTest {
 protected:
  HWND Top = nullptr, Bar = nullptr;
  std::vector<UINT> Notes;
  std::vector<int> Commands;
  // Answers a notification; the default lets everything pass.
  std::function<LRESULT(NMHDR*)> OnNotify;

  void MakeBar(DWORD barStyle, int width = 400) {
    Top = MakeWindow(WS_POPUP | WS_VISIBLE, TRect(0, 0, 420, 300), nullptr, 0,
                     [this](HWND, UINT m, WPARAM wp, LPARAM lp, LRESULT& res) {
                       if (m == WM_NOTIFY) {
                         auto* hdr = reinterpret_cast<NMHDR*>(lp);
                         if (hdr->code != UINT(NM_CUSTOMDRAW)) Notes.push_back(hdr->code);
                         res = OnNotify ? OnNotify(hdr) : 0;
                         return true;
                       }
                       if (m != WM_COMMAND) return false;
                       Commands.push_back(LOWORD(wp));
                       res = 0;
                       return true;
                     });
    Bar = CreateWindowExW(0, u"ToolbarWindow32", u"", WS_CHILD | WS_VISIBLE | CCS_NORESIZE | barStyle, 0, 0,
                          width, 100, Top, ChildId(9), nullptr, nullptr);
    ASSERT_NE(Bar, nullptr);
  }
  LRESULT Send(UINT m, WPARAM wp = 0, LPARAM lp = 0) { return SendMessageW(Bar, m, wp, lp); }
  void Add(int id, BYTE style = BTNS_BUTTON, BYTE state = TBSTATE_ENABLED, int image = 0) {
    TBBUTTON b;
    b.idCommand = id;
    b.fsStyle = style;
    b.fsState = state;
    b.iBitmap = image;
    ASSERT_TRUE(Send(TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&b)));
  }
  TRect Rect(int index) {
    TRect r;
    Send(TB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r));
    return r;
  }
  TPoint Mid(int index) { return Rect(index).CenterPoint(); }
  void Down(TPoint p) { Send(WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam(p)); }
  void Move(TPoint p) { Send(WM_MOUSEMOVE, MK_LBUTTON, PointToLParam(p)); }
  void Up(TPoint p) { Send(WM_LBUTTONUP, 0, PointToLParam(p)); }
  void Print() {
    HDC dc = GetDC(Bar);
    Send(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    ReleaseDC(Bar, dc);
  }
  void ClickAt(TPoint p) {
    Down(p);
    Up(p);
  }
};

TEST_F(ToolBar, HiddenButtonsTakeNoRoomAndWrapsStartRows) {
  MakeBar(0);
  Add(1);
  Add(2, BTNS_BUTTON, TBSTATE_ENABLED | TBSTATE_HIDDEN);
  Add(3, BTNS_BUTTON, TBSTATE_ENABLED | TBSTATE_WRAP);
  Add(4);
  TRect none;
  EXPECT_FALSE(Send(TB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&none)));  // hidden: no rectangle
  EXPECT_EQ(Rect(2).Left, Rect(0).Right);
  EXPECT_EQ(Send(TB_GETROWS), 2);
  EXPECT_EQ(Rect(3).Left, 0);
  EXPECT_EQ(Rect(3).Top, Rect(0).Bottom);

  // A wrapped separator of a bar that does not wrap lies across it as a row of its own.
  TBBUTTON sep;
  sep.fsStyle = BTNS_SEP;
  sep.fsState = TBSTATE_WRAP;
  sep.iBitmap = 6;
  Send(TB_SETSTATE, 3, TBSTATE_ENABLED);
  Send(TB_INSERTBUTTONW, 3, reinterpret_cast<LPARAM>(&sep));
  EXPECT_EQ(Rect(3).Top, Rect(0).Bottom);
  EXPECT_EQ(Rect(3).Height(), 6);
  EXPECT_EQ(Rect(4).Top, Rect(3).Bottom);

  // A wrapable bar too narrow for its buttons breaks the row itself.
  SetWindowPos(Bar, nullptr, 0, 0, Rect(0).Width() * 2 + 1, 100, SWP_NOMOVE | SWP_NOZORDER);
  SetWindowLongW(Bar, GWL_STYLE, LONG(GetWindowLongW(Bar, GWL_STYLE) | TBSTYLE_WRAPABLE));
  TBBUTTONINFOW hide;
  hide.dwMask = TBIF_STATE | TBIF_BYINDEX;
  hide.fsState = TBSTATE_HIDDEN;
  Send(TB_SETBUTTONINFOW, 3, reinterpret_cast<LPARAM>(&hide));  // the separator
  Add(5);
  Add(6);
  EXPECT_EQ(Rect(2).Top, Rect(0).Top);
  EXPECT_EQ(Rect(4).Top, Rect(0).Bottom);
  EXPECT_EQ(Rect(5).Top, Rect(4).Top);
  EXPECT_EQ(Rect(6).Top, Rect(4).Bottom);
  EXPECT_EQ(Send(TB_GETROWS), 3);
}

TEST_F(ToolBar, APressDraggedOutPopsUpAndClicksOnlyWhenReleasedInside) {
  MakeBar(TBSTYLE_FLAT);
  Add(10);
  Add(11);
  TPoint away(Rect(1).Right + 50, 5);
  Down(Mid(0));
  Move(away);
  Up(away);
  EXPECT_TRUE(Commands.empty());
  Down(Mid(0));
  Move(away);
  Move(Mid(0));
  Up(Mid(0));
  EXPECT_EQ(Commands, std::vector<int>{10});
  EXPECT_EQ(std::count(Notes.begin(), Notes.end(), UINT(NM_CLICK)), 1);
  EXPECT_NE(GetFocus(), Bar);  // a bar takes no focus
  EXPECT_FALSE(Send(TB_ISBUTTONPRESSED, 10));
}

TEST_F(ToolBar, OneButtonOfACheckGroupStaysDown) {
  MakeBar(0);
  Add(1, BTNS_CHECKGROUP);
  Add(2, BTNS_CHECKGROUP);
  Add(3, BTNS_CHECK);
  ClickAt(Mid(0));
  ClickAt(Mid(1));
  EXPECT_FALSE(Send(TB_ISBUTTONCHECKED, 1));
  EXPECT_TRUE(Send(TB_ISBUTTONCHECKED, 2));
  ClickAt(Mid(1));  // a second click keeps it down
  EXPECT_TRUE(Send(TB_ISBUTTONCHECKED, 2));
  ClickAt(Mid(2));  // a lone check button is not in the group
  EXPECT_TRUE(Send(TB_ISBUTTONCHECKED, 2));
  EXPECT_TRUE(Send(TB_ISBUTTONCHECKED, 3));
  ClickAt(Mid(2));
  EXPECT_FALSE(Send(TB_ISBUTTONCHECKED, 3));
  EXPECT_EQ(Commands, (std::vector<int>{1, 2, 2, 3, 3}));
}

TEST_F(ToolBar, DropDownsAnswerWithTheCommandIdAndHoldTheArrowUntilTheyReturn) {
  MakeBar(0);
  Send(TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
  Add(20, BTNS_DROPDOWN);
  Add(21, BTNS_WHOLEDROPDOWN);
  TRect arrow;
  ASSERT_TRUE(Send(TB_GETITEMDROPDOWNRECT, 0, reinterpret_cast<LPARAM>(&arrow)));
  EXPECT_EQ(arrow.Right, Rect(0).Right);

  LRESULT answer = TBDDRET_DEFAULT;
  int item = 0;
  UINT stateDuring = 0, stateAfter = 0;
  bool drawn = false;
  OnNotify = [&](NMHDR* h) -> LRESULT {
    if (h->code == TBN_DROPDOWN) {
      item = reinterpret_cast<NMTOOLBARW*>(h)->iItem;
      drawn = false;
      Print();
      stateDuring = stateAfter;
      return answer;
    }
    if (h->code == UINT(NM_CUSTOMDRAW)) {
      auto* cd = reinterpret_cast<NMCUSTOMDRAW*>(h);
      if (cd->dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
      if (cd->dwDrawStage == CDDS_ITEMPREPAINT && cd->dwItemSpec == 21) {
        stateAfter = cd->uItemState;
        drawn = true;
      }
    }
    return 0;
  };
  ClickAt(Mid(1));
  EXPECT_EQ(item, 21);  // the command id, not the index
  EXPECT_TRUE(stateDuring & CDIS_SELECTED);
  Print();
  EXPECT_TRUE(drawn);
  EXPECT_FALSE(stateAfter & CDIS_SELECTED);
  EXPECT_TRUE(Commands.empty());  // handled: no click

  answer = TBDDRET_TREATPRESSED;
  ClickAt(Mid(1));
  EXPECT_EQ(Commands, std::vector<int>{21});
  answer = TBDDRET_NODEFAULT;  // a whole drop-down button then acts as a plain one ...
  ClickAt(Mid(1));
  EXPECT_EQ(Commands, (std::vector<int>{21, 21}));
  ClickAt(arrow.CenterPoint());  // ... a separate arrow does nothing more
  EXPECT_EQ(item, 20);
  EXPECT_EQ(Commands, (std::vector<int>{21, 21}));
  ClickAt(TPoint(Rect(0).Left + 3, Mid(0).Y));  // the face of a split button clicks
  EXPECT_EQ(Commands, (std::vector<int>{21, 21, 20}));

  // A press on the arrow that closes the menu does not open it again.
  int drops = 0;
  OnNotify = [&](NMHDR* h) -> LRESULT {
    if (h->code != TBN_DROPDOWN) return 0;
    ++drops;
    if (drops == 1) PostMessageW(Bar, WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam(Mid(1)));  // the closing press
    return TBDDRET_DEFAULT;
  };
  Down(Mid(1));
  Pump();
  EXPECT_EQ(drops, 1);

  // The parent may destroy the bar while its menu is open.
  OnNotify = [&](NMHDR* h) -> LRESULT {
    if (h->code == TBN_DROPDOWN) DestroyWindow(Bar);
    return TBDDRET_TREATPRESSED;
  };
  Down(Mid(1));
  EXPECT_FALSE(IsWindow(Bar));
}

TEST_F(ToolBar, FlatBarsHotTrackUnlessTheParentRefuses) {
  MakeBar(TBSTYLE_FLAT);
  Add(1);
  Add(2, BTNS_BUTTON, 0);  // disabled: never hot
  bool refuse = false;
  OnNotify = [&](NMHDR* h) -> LRESULT { return h->code == TBN_HOTITEMCHANGE && refuse; };
  Send(WM_MOUSEMOVE, 0, PointToLParam(Mid(0)));
  EXPECT_EQ(Send(TB_GETHOTITEM), 0);
  Send(WM_MOUSEMOVE, 0, PointToLParam(Mid(1)));
  EXPECT_EQ(Send(TB_GETHOTITEM), -1);
  refuse = true;
  Send(WM_MOUSEMOVE, 0, PointToLParam(Mid(0)));
  EXPECT_EQ(Send(TB_GETHOTITEM), -1);
  EXPECT_EQ(std::count(Notes.begin(), Notes.end(), TBN_HOTITEMCHANGE), 3);
}

TEST_F(ToolBar, TipsShowAfterTheirDelayWithTheParentsInfoTipElseTheText) {
  MakeBar(TBSTYLE_FLAT | TBSTYLE_TOOLTIPS);
  TBBUTTON b;
  b.idCommand = 1;
  b.iString = reinterpret_cast<INT_PTR>(u"Open");
  Send(TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&b));
  b.idCommand = 2;
  b.iString = reinterpret_cast<INT_PTR>(u"Save");
  Send(TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&b));
  OnNotify = [](NMHDR* h) -> LRESULT {
    auto* tip = reinterpret_cast<NMTBGETINFOTIPW*>(h);
    if (h->code == TBN_GETINFOTIPW && tip->iItem == 1) std::copy_n(u"Open a file", 12, tip->pszText);
    return 0;
  };
  auto hover = [&](int index) {
    TPoint p = Mid(index);
    TPoint screen = p;
    ClientToScreen(Bar, &screen);
    Headless().InjectMouseMove(screen.X, screen.Y);
    Pump();
  };
  auto after = [&](unsigned ms) {
    AdvanceClock(ms);
    Pump();
  };
  hover(0);
  HWND tips = reinterpret_cast<HWND>(Send(TB_GETTOOLTIPS));
  ASSERT_NE(tips, nullptr);
  const int initial = int(SendMessageW(tips, TTM_GETDELAYTIME, TTDT_INITIAL, 0));
  after(unsigned(initial) - 50);
  EXPECT_FALSE(IsWindowVisible(tips));
  after(60);
  ASSERT_TRUE(IsWindowVisible(tips));
  EXPECT_EQ(GetWindowText(tips), u"Open a file");
  hover(1);  // the neighbour after the shorter reshow delay, with its own text
  after(unsigned(SendMessageW(tips, TTM_GETDELAYTIME, TTDT_RESHOW, 0)) + 10);
  EXPECT_TRUE(IsWindowVisible(tips));
  EXPECT_EQ(GetWindowText(tips), u"Save");
  Send(WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam(Mid(1)));  // a press hides it for good
  Send(WM_LBUTTONUP, 0, PointToLParam(Mid(1)));
  hover(1);
  after(unsigned(initial) + 10);
  EXPECT_FALSE(IsWindowVisible(tips));
  DestroyWindow(Bar);
  EXPECT_FALSE(IsWindow(tips));  // the bar's own tooltip goes with it
}

TEST_F(ToolBar, BadInputIsRefusedAndBuffersAreNeverOverrun) {
  MakeBar(0);
  TBBUTTON sep;
  sep.fsStyle = BTNS_SEP;
  Send(TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&sep));
  TBBUTTON b;
  b.idCommand = 5;
  b.iString = reinterpret_cast<INT_PTR>(u"Open");
  Send(TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&b));
  Send(TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&sep));
  EXPECT_FALSE(Send(TB_ADDBUTTONSW, 3, 0));
  EXPECT_FALSE(Send(TB_INSERTBUTTONW, 0, 0));
  EXPECT_EQ(Send(TB_COMMANDTOINDEX, 99), -1);
  EXPECT_FALSE(Send(TB_ENABLEBUTTON, 99, 1));
  EXPECT_EQ(Send(TB_GETSTATE, 99), -1);
  EXPECT_FALSE(Send(TB_DELETEBUTTON, 3));
  EXPECT_FALSE(Send(TB_GETBUTTON, 0, 0));
  EXPECT_FALSE(Send(TB_GETITEMRECT, 7, reinterpret_cast<LPARAM>(&b)));
  EXPECT_FALSE(Send(TB_GETITEMDROPDOWNRECT, 1, reinterpret_cast<LPARAM>(&b)));  // no arrow
  EXPECT_EQ(Send(TB_HITTEST, 0, 0), -4);
  EXPECT_EQ(Send(TB_GETBUTTONINFOW, 5, 0), -1);

  // Separators all have id 0: asked by index, the last one answers for itself.
  TBBUTTONINFOW info;
  info.dwMask = TBIF_STYLE | TBIF_BYINDEX;
  EXPECT_EQ(Send(TB_GETBUTTONINFOW, 2, reinterpret_cast<LPARAM>(&info)), 2);
  EXPECT_EQ(info.fsStyle, BTNS_SEP);
  info.dwMask = TBIF_BYINDEX;
  EXPECT_EQ(Send(TB_GETBUTTONINFOW, 3, reinterpret_cast<LPARAM>(&info)), -1);

  Char buf[4];
  std::fill(std::begin(buf), std::end(buf), u'#');
  info.dwMask = TBIF_TEXT;
  info.pszText = buf;
  info.cchText = 3;
  EXPECT_EQ(Send(TB_GETBUTTONINFOW, 5, reinterpret_cast<LPARAM>(&info)), 1);
  EXPECT_EQ(String(buf), u"Op");
  EXPECT_EQ(buf[3], u'#');

  EXPECT_EQ(Send(TB_ADDSTRINGW, 0, reinterpret_cast<LPARAM>(u"Save\0Close\0")), 0);
  std::fill(std::begin(buf), std::end(buf), u'#');
  EXPECT_EQ(Send(TB_GETSTRINGW, MAKEWPARAM(2, 1), reinterpret_cast<LPARAM>(buf)), 5);
  EXPECT_EQ(String(buf), u"C");
  EXPECT_EQ(buf[2], u'#');
  EXPECT_EQ(Send(TB_GETSTRINGW, MAKEWPARAM(4, 2), reinterpret_cast<LPARAM>(buf)), -1);
  EXPECT_EQ(Send(TB_GETSTRINGW, MAKEWPARAM(0, 0), 0), 4);
}

}  // namespace
