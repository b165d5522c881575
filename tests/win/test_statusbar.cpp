// The "msctls_statusbar32" class: parts with -1 edges, simple mode keeping the parts' texts,
// owner-drawn parts, the grip sizing its window (not when maximized), a text change repainting
// its part only, and bad input (too many parts, null arrays, short buffers, unknown parts).
#include "host/platform/headless/HeadlessBackend.h"
#include "host/win/ctl/OwnerDraw.h"
#include "host/win/ctl/StatusBar.h"
#include "tests/win/WinTestUtil.h"

using namespace vcl;
using namespace vcl::wintest;

namespace {

// Top is a 400x300 parent whose callback records each WM_NOTIFY code into Notes and copies each
// WM_DRAWITEM record into Draws, answering both with 1. Bar is the status bar laid along the
// bottom 22 pixels of Top's client area, with child id 7.
class StatusBar : public WinTest {
 protected:
  HWND Top = nullptr, Bar = nullptr;
  std::vector<UINT> Notes;
  std::vector<DRAWITEMSTRUCT> Draws;

  void MakeBar(DWORD topStyle, DWORD barStyle = 0) {
    Top = MakeWindow(topStyle | WS_VISIBLE, TRect(0, 0, 400, 300), nullptr, 0,
                     [this](HWND, UINT m, WPARAM, LPARAM lp, LRESULT& res) {
                       // Returning false hands every other message to default handling; only these
                       // two are marked handled.
                       if (m == WM_NOTIFY) Notes.push_back(reinterpret_cast<NMHDR*>(lp)->code);
                       else if (m == WM_DRAWITEM) Draws.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lp));
                       else return false;
                       res = 1;
                       return true;
                     });
    // The client rectangle gives the bar its width, so with a frameless WS_POPUP top a part ending
    // at -1 reaches 400.
    TRect c;
    GetClientRect(Top, &c);
    Bar = CreateWindowExW(0, u"msctls_statusbar32", u"", WS_CHILD | WS_VISIBLE | barStyle, 0,
                          c.Bottom - 22, c.Width(), 22, Top, ChildId(7), nullptr, nullptr);
    ASSERT_NE(Bar, nullptr);
  }
  LRESULT Send(UINT m, WPARAM wp = 0, LPARAM lp = 0) { return SendMessageW(Bar, m, wp, lp); }
  // The vector is taken by value, so its data stays alive for the whole send; the count travels in
  // wParam.
  LRESULT SetParts(std::vector<int> edges) {
    return Send(SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
  }
  // Fails the test through EXPECT_TRUE if SB_GETRECT refuses the index, then returns whatever the
  // rectangle holds.
  TRect PartRect(int i) {
    TRect r;
    EXPECT_TRUE(Send(SB_GETRECT, WPARAM(i), reinterpret_cast<LPARAM>(&r)));
    return r;
  }
  // The zero-filled buffer makes a reply that writes nothing read as empty; the part index goes in
  // the low word and the room in the high word.
  String Text(int i, WORD room = 64) {
    Char buf[64] = {};
    Send(SB_GETTEXTW, MAKEWPARAM(i, room), reinterpret_cast<LPARAM>(buf));
    return buf;
  }
};

TEST_F(StatusBar, PartsRunToTheEdgeAndSimpleModeKeepsTheirTexts) {
  MakeBar(WS_POPUP);
  // Part 0 ends at 100 and part 1 at 250, and -1 stretches part 2 to the bar's right edge.
  ASSERT_TRUE(SetParts({100, 250, -1}));
  int edges[3] = {};
  EXPECT_EQ(Send(SB_GETPARTS, 0, 0), 3);  // null array: the count
  EXPECT_EQ(Send(SB_GETPARTS, 3, reinterpret_cast<LPARAM>(edges)), 3);
  EXPECT_EQ(edges[2], -1);
  EXPECT_EQ(PartRect(0).Right, 100);
  // GT rather than EQ leaves room for a border between neighbouring parts.
  EXPECT_GT(PartRect(1).Left, 100);
  EXPECT_EQ(PartRect(2).Right, 400);

  // The drawing type rides in the high bits of wParam beside part index 1; the leading tab is
  // stored with the text.
  Send(SB_SETTEXTW, 1 | SBT_POPOUT, reinterpret_cast<LPARAM>(u"\tmiddle"));
  Send(SB_SIMPLE, 1);
  Send(SB_SETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(u"busy"));
  EXPECT_TRUE(Send(SB_ISSIMPLE));
  // Only SB_SIMPLE,1 has been sent at this point, so exactly one notification is expected.
  EXPECT_EQ(Notes, std::vector<UINT>{SBN_SIMPLEMODECHANGE});
  Send(SB_SIMPLE, 0);
  EXPECT_EQ(Text(1), u"\tmiddle");
  // The high word of the length reply carries the part's drawing type.
  EXPECT_EQ(HIWORD(DWORD(Send(SB_GETTEXTLENGTHW, 1))), SBT_POPOUT);
  EXPECT_EQ(Text(SB_SIMPLEID), u"busy");
}

TEST_F(StatusBar, OwnerDrawnPartsAreDrawnByTheParentWithTheirData) {
  MakeBar(WS_POPUP);
  SetParts({120, -1});
  // With SBT_OWNERDRAW, lParam is stored as item data rather than read as a string.
  Send(SB_SETTEXTW, 1 | SBT_OWNERDRAW, LPARAM(0x5A5A));
  EXPECT_EQ(Send(SB_GETTEXTW, MAKEWPARAM(1, 64), 0), 0x5A5A);  // the data, no text
  // Clearing first means only the paint forced by UpdateWindow is counted, and part 1 is the only
  // owner-drawn part.
  Draws.clear();
  UpdateWindow(Bar);
  ASSERT_EQ(Draws.size(), 1u);
  EXPECT_EQ(Draws[0].itemID, 1u);
  EXPECT_EQ(Draws[0].itemData, 0x5A5Au);
  EXPECT_EQ(Draws[0].CtlID, 7u);
  EXPECT_EQ(Draws[0].hwndItem, Bar);
  EXPECT_TRUE(PartRect(1).Contains(Draws[0].rcItem.TopLeft()));
}

TEST_F(StatusBar, ATextChangeRepaintsItsPartOnly) {
  MakeBar(WS_POPUP);
  SetParts({100, 200, -1});
  // Pending painting is flushed first; otherwise the bar's first paint would cover every part and
  // the bounds checks would fail.
  UpdateWindow(Top);
  Send(SB_SETTEXTW, 1, reinterpret_cast<LPARAM>(u"changed"));
  TRect update;
  ASSERT_TRUE(GetUpdateRect(Bar, &update, false));
  EXPECT_GE(update.Left, PartRect(1).Left);
  EXPECT_LE(update.Right, PartRect(1).Right);
}

TEST_F(StatusBar, TheGripSizesTheWindowUnlessMaximized) {
  // WS_THICKFRAME makes the top sizable, which the grip needs.
  MakeBar(WS_POPUP | WS_THICKFRAME, SBARS_SIZEGRIP);
  TRect bar;
  GetWindowRect(Bar, &bar);
  // A point 3 pixels in from the bar's bottom-right corner, in screen coordinates, lies on the
  // grip.
  TPoint grip(bar.Right - 3, bar.Bottom - 3);
  EXPECT_EQ(SendMessageW(Bar, WM_NCHITTEST, 0, PointToLParam(grip)), HTBOTTOMRIGHT);
  TRect before;
  GetWindowRect(Top, &before);
  // Pump after each injected step delivers press, drag by (30,20) and release in order.
  Headless().InjectMouseMove(grip.X, grip.Y);
  Headless().InjectMouseButton(platform::MouseButton::Left, true);
  Pump();
  Headless().InjectMouseMove(grip.X + 30, grip.Y + 20);
  Pump();
  Headless().InjectMouseButton(platform::MouseButton::Left, false);
  Pump();
  TRect after;
  GetWindowRect(Top, &after);
  EXPECT_EQ(after.Width(), before.Width() + 30);
  EXPECT_EQ(after.Height(), before.Height() + 20);

  ShowWindow(Top, SW_MAXIMIZE);
  // The bar is measured again because maximizing can move it.
  GetWindowRect(Bar, &bar);
  grip = TPoint(bar.Right - 3, bar.Bottom - 3);
  EXPECT_NE(SendMessageW(Bar, WM_NCHITTEST, 0, PointToLParam(grip)), HTBOTTOMRIGHT);
}

TEST_F(StatusBar, BadInputIsRefusedAndBuffersAreNeverOverrun) {
  MakeBar(WS_POPUP);
  // Three hundred parts are refused while 256 are accepted, so the limit lies between them.
  std::vector<int> many(300, -1);
  EXPECT_FALSE(SetParts(many));
  EXPECT_FALSE(Send(SB_SETPARTS, 2, 0));
  EXPECT_FALSE(Send(SB_SETPARTS, 0, reinterpret_cast<LPARAM>(many.data())));
  // The refused calls leave the single default part.
  EXPECT_EQ(Send(SB_GETPARTS), 1);
  EXPECT_TRUE(SetParts(std::vector<int>(256, -1)));
  EXPECT_EQ(Send(SB_GETPARTS), 256);
  SetParts({50, -1});
  int one = 0;
  // With room for one edge only the first is written, but the full count of 2 comes back.
  EXPECT_EQ(Send(SB_GETPARTS, 1, reinterpret_cast<LPARAM>(&one)), 2);  // fills what fits
  EXPECT_EQ(one, 50);
  EXPECT_FALSE(Send(SB_SETTEXTW, 5, reinterpret_cast<LPARAM>(u"x")));
  EXPECT_FALSE(Send(SB_GETRECT, 2, reinterpret_cast<LPARAM>(&one)));
  EXPECT_FALSE(Send(SB_GETRECT, 0, 0));
  EXPECT_FALSE(Send(SB_GETBORDERS, 0, 0));

  Send(SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(u"abcdef"));
  // '#' marks untouched chars: room 4 gives "abc" plus terminator, so buf[4] must stay '#'.
  Char buf[6];
  std::fill(std::begin(buf), std::end(buf), u'#');
  LRESULT r = Send(SB_GETTEXTW, MAKEWPARAM(0, 4), reinterpret_cast<LPARAM>(buf));
  EXPECT_EQ(LOWORD(DWORD(r)), 6);  // the whole length, as SB_GETTEXTLENGTH tells
  EXPECT_EQ(String(buf), u"abc");
  EXPECT_EQ(buf[4], u'#');
  // Part 9 does not exist, so both the text and the length replies are 0.
  EXPECT_EQ(Send(SB_GETTEXTW, MAKEWPARAM(9, 64), reinterpret_cast<LPARAM>(buf)), 0);
  EXPECT_EQ(Send(SB_GETTEXTLENGTHW, 9), 0);
}

}  // namespace
