// Scroll information as Win32 keeps it: none until set, the SCROLLBAR control's empty start,
// enabling and disabling, SIF_DISABLENOSCROLL, and the API reaching a control through its SBM_
// messages (a subclassed control sees every call; a class forwarding to the scroll-bar
// procedure is a scroll bar).
#include <algorithm>

#include "host/win/PlatformFacts.h"
#include "tests/win/WinTestUtil.h"

using namespace vcl;
using namespace vcl::wintest;

namespace {

// Fixture that gives each scroll test a visible 300x300 pop-up, Top, to parent every control and
// child window the test makes.
class ScrollInfo : public WinTest {
 protected:
  HWND Top = nullptr;
  // Runs the base set-up first so that MakeWindow is usable before Top is created.
  void SetUp() override {
    WinTest::SetUp();
    Top = MakeWindow(WS_POPUP | WS_VISIBLE, TRect(0, 0, 300, 300));
  }
  // Creates a 150x17 scroll-bar control at (10,10) in Top; cls lets a test pass a class of its own
  // that should behave as a scroll bar.
  HWND Bar(DWORD style = WS_CHILD | WS_VISIBLE | SBS_HORZ, const Char* cls = u"SCROLLBAR") {
    return CreateWindowExW(0, cls, nullptr, style, 10, 10, 150, 17, Top, ChildId(5), nullptr,
                           nullptr);
  }
};

// One reading of a bar: whether GetScrollInfo succeeded, plus the range and position that the
// older calls report.
struct Range {
  BOOL InfoOk;  // GetScrollInfo
  int Min, Max, Pos;
};

// Reads a bar through both APIs and cross-checks them. GetScrollRange must succeed even when
// GetScrollInfo fails, and when GetScrollInfo succeeds the two must agree on min and max; the
// position comes from GetScrollPos alone.
Range Read(HWND h, int bar) {
  ::vcl::SCROLLINFO si;
  si.fMask = SIF_ALL;
  // Seeds the fields with -7 so that a call which succeeds without writing them shows up as a
  // mismatch rather than as matching zeros.
  si.nMin = si.nMax = si.nPos = -7;
  Range r;
  r.InfoOk = GetScrollInfo(h, bar, &si);
  // The same seed for GetScrollRange; a bar with no information must still write 0 and 0 here, as
  // the {false, 0, 0, 0} rows require.
  int mn = -7, mx = -7;
  EXPECT_TRUE(GetScrollRange(h, bar, &mn, &mx));
  if (r.InfoOk) {
    EXPECT_EQ(si.nMin, mn);
    EXPECT_EQ(si.nMax, mx);
  }
  r.Min = mn;
  r.Max = mx;
  r.Pos = GetScrollPos(h, bar);
  return r;
}

void ExpectRange(const Range& got, const Range& want) {
  EXPECT_EQ(got.InfoOk, want.InfoOk);
  EXPECT_EQ(got.Min, want.Min);
  EXPECT_EQ(got.Max, want.Max);
  EXPECT_EQ(got.Pos, want.Pos);
}

}  // namespace

// Each case makes a fresh child window, optionally acts on it, then reads one bar; the bars get
// information only from creation with a scroll style or from a Set call.
TEST_F(ScrollInfo, ABarHasInformationOnlyOnceSetOrCreatedWithIt) {
  struct Case {
    const char* Name;
    DWORD Style;
    std::function<void(HWND)> Do;
    int Bar;
    Range Want;
  };
  // Creating with WS_VSCROLL alone gives both bars a 0..100 range, and SetScrollPos on a bar
  // without information creates that same default range before holding 30.
  const Case cases[] = {
      {"plain window", 0, nullptr, SB_VERT, {false, 0, 0, 0}},
      {"style added later", 0,
       [](HWND h) {
         SetWindowLongW(h, GWL_STYLE, GetWindowLongW(h, GWL_STYLE) | WS_VSCROLL | WS_HSCROLL);
       },
       SB_VERT, {false, 0, 0, 0}},
      {"created with WS_VSCROLL", WS_VSCROLL, nullptr, SB_VERT, {true, 0, 100, 0}},
      {"... and so the other bar", WS_VSCROLL, nullptr, SB_HORZ, {true, 0, 100, 0}},
      {"SetScrollRange creates it", 0, [](HWND h) { SetScrollRange(h, SB_HORZ, 0, 50, false); },
       SB_HORZ, {true, 0, 50, 0}},
      {"SetScrollPos creates the default range", 0,
       [](HWND h) { SetScrollPos(h, SB_VERT, 30, false); }, SB_VERT, {true, 0, 100, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    HWND w = MakeWindow(WS_CHILD | WS_VISIBLE | c.Style, TRect(0, 0, 100, 100), Top);
    if (c.Do) c.Do(w);
    ExpectRange(Read(w, c.Bar), c.Want);
    // Destroying each case's window keeps the cases from seeing one another's state.
    DestroyWindow(w);
  }
}

TEST_F(ScrollInfo, AScrollBarControlStartsWithAnEmptyRange) {
  HWND sb = Bar();
  ASSERT_TRUE(sb);
  ExpectRange(Read(sb, SB_CTL), {true, 0, 0, 0});
  // SetScrollPos answers the previous position, 0, and the requested 30 cannot hold in the empty
  // range.
  EXPECT_EQ(SetScrollPos(sb, SB_CTL, 30, false), 0);
  EXPECT_EQ(GetScrollPos(sb, SB_CTL), 0);  // nothing to scroll in 0..0
  EXPECT_TRUE(SetScrollRange(sb, SB_CTL, 0, 100, false));
  // The previous position was still 0, so the answer is 0 even though 30 holds from now on.
  EXPECT_EQ(SetScrollPos(sb, SB_CTL, 30, false), 0);
  ExpectRange(Read(sb, SB_CTL), {true, 0, 100, 30});
  // SB_CTL on a window that is not a scroll bar.
  HWND plain = MakeWindow(WS_CHILD | WS_VISIBLE, TRect(0, 0, 50, 50), Top);
  ::vcl::SCROLLINFO si;
  si.fMask = SIF_ALL;
  // SB_CTL treats the window itself as the scroll bar; a plain child is not one, so GetScrollInfo
  // fails and GetScrollPos reports 0.
  EXPECT_FALSE(GetScrollInfo(plain, SB_CTL, &si));
  EXPECT_EQ(GetScrollPos(plain, SB_CTL), 0);
}

TEST_F(ScrollInfo, EnableScrollBarOnAControlSwitchesItsWindow) {
  HWND sb = Bar();
  SetScrollRange(sb, SB_CTL, 0, 100, false);
  struct Step {
    UINT Arrows;
    BOOL Result;
    bool WindowEnabled;
    bool Unavailable;  // GetScrollBarInfo: the bar as a whole
  };
  // The steps run in order on one control, so each row's expectations follow from the state the
  // earlier rows left behind.
  const Step steps[] = {
      {ESB_DISABLE_BOTH, true, false, true},
      {ESB_DISABLE_BOTH, true, false, true},  // unchanged, still TRUE
      {ESB_ENABLE_BOTH, true, true, false},
      {ESB_DISABLE_LTUP, true, true, false},  // one arrow: the window stays enabled
      {ESB_ENABLE_BOTH, true, true, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.Arrows);
    EXPECT_EQ(EnableScrollBar(sb, SB_CTL, s.Arrows), s.Result);
    EXPECT_EQ(IsWindowEnabled(sb) != 0, s.WindowEnabled);
    SCROLLBARINFO sbi;
    ASSERT_TRUE(GetScrollBarInfo(sb, OBJID_CLIENT, &sbi));
    // rgstate[0] follows the window's enabled state, so the ESB_DISABLE_LTUP row, which leaves the
    // window enabled, does not mark the bar unavailable.
    EXPECT_EQ((sbi.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) != 0, s.Unavailable);
  }
  // Only the window changed: the control was disabled with EnableWindow.
  EnableWindow(sb, false);
  // Enabling both arrows of a control that was disabled with EnableWindow re-enables its window
  // and answers TRUE.
  EXPECT_TRUE(EnableScrollBar(sb, SB_CTL, ESB_ENABLE_BOTH));
  EXPECT_TRUE(IsWindowEnabled(sb));
  // Not a scroll bar.
  HWND plain = MakeWindow(WS_CHILD | WS_VISIBLE, TRect(0, 0, 50, 50), Top);
  // Clearing the error first makes sure the check below sees the code set by this call and not an
  // earlier one.
  SetLastError(0);
  EXPECT_FALSE(EnableScrollBar(plain, SB_CTL, ESB_DISABLE_BOTH));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_TRUE(IsWindowEnabled(plain));
}

TEST_F(ScrollInfo, DisableNoScrollDisablesTheControlUntilTheRangeScrollsAgain) {
  HWND sb = Bar();
  struct Step {
    UINT Mask;
    int Min, Max;
    UINT Page;
    bool WindowEnabled;
  };
  // The range 0..10 spans 11 units: a page of 5 leaves room to scroll, a page of 20 covers
  // everything.
  const Step steps[] = {
      {SIF_RANGE | SIF_PAGE, 0, 10, 5, true},
      {SIF_PAGE, 0, 10, 20, true},                          // no longer scrolls, not asked to disable
      {SIF_PAGE | SIF_DISABLENOSCROLL, 0, 10, 20, false},   // asked to: disabled
      {SIF_PAGE, 0, 10, 5, false},                          // the page alone does not re-enable
      {SIF_RANGE, 0, 100, 5, true},                         // a range that scrolls does
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.Mask);
    ::vcl::SCROLLINFO si;
    si.fMask = s.Mask;
    si.nMin = s.Min;
    si.nMax = s.Max;
    si.nPage = s.Page;
    // Only the fields named in Mask are read, so Min and Max in a SIF_PAGE row do not reach the
    // bar.
    SetScrollInfo(sb, SB_CTL, &si, true);
    EXPECT_EQ(IsWindowEnabled(sb) != 0, s.WindowEnabled);
  }
  // A window's own bar with SIF_DISABLENOSCROLL stays shown, disabled.
  HWND w = MakeWindow(WS_CHILD | WS_VISIBLE, TRect(0, 0, 100, 100), Top);
  ::vcl::SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL;
  si.nMin = 0;
  // The span 0..9 is ten units and the page is ten, so this bar has nothing to scroll.
  si.nMax = 9;
  si.nPage = 10;
  SetScrollInfo(w, SB_VERT, &si, true);
  SCROLLBARINFO sbi;
  ASSERT_TRUE(GetScrollBarInfo(w, OBJID_VSCROLL, &sbi));
  EXPECT_FALSE(sbi.rgstate[0] & STATE_SYSTEM_INVISIBLE);
  EXPECT_TRUE(sbi.rgstate[0] & STATE_SYSTEM_UNAVAILABLE);
}

namespace {

// The control's procedure from before subclassing; every message is passed on to it.
WNDPROC gBarProc = nullptr;
// Where the subclass records messages; while it is null, nothing is recorded.
std::vector<UINT>* gSeen = nullptr;

LRESULT CALLBACK_Subclass(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  // Records the messages numbered from SBM_SETPOS through SBM_GETSCROLLBARINFO, and WM_PAINT, then
  // lets the real scroll bar handle every message unchanged.
  if (gSeen && ((m >= SBM_SETPOS && m <= SBM_GETSCROLLBARINFO) || m == WM_PAINT)) gSeen->push_back(m);
  return CallWindowProcW(gBarProc, h, m, wp, lp);
}

}  // namespace

TEST_F(ScrollInfo, TheApiReachesAControlThroughItsMessages) {
  HWND sb = Bar();
  // Pumping first finishes the control's initial paint before recording starts.
  Pump();
  // Stores the old procedure in gBarProc, which the subclass needs as soon as its first message
  // arrives.
  gBarProc = LongToProc(SetWindowLongPtrW(sb, GWLP_WNDPROC, ProcToLong(CALLBACK_Subclass)));
  std::vector<UINT> seen;
  gSeen = &seen;
  struct Call {
    const char* Name;
    std::function<void()> Do;
    UINT Msg;
  };
  ::vcl::SCROLLINFO si;
  si.fMask = SIF_ALL;
  si.nMin = 0;
  si.nMax = 50;
  si.nPage = 10;
  si.nPos = 3;
  SCROLLBARINFO sbi;
  int mn, mx;
  // Each row names the first message its call must send; SetScrollPos is expected to go through
  // SBM_SETSCROLLINFO rather than SBM_SETPOS.
  const Call calls[] = {
      {"SetScrollInfo", [&] { SetScrollInfo(sb, SB_CTL, &si, false); }, SBM_SETSCROLLINFO},
      {"GetScrollInfo", [&] { GetScrollInfo(sb, SB_CTL, &si); }, SBM_GETSCROLLINFO},
      {"SetScrollPos", [&] { SetScrollPos(sb, SB_CTL, 7, false); }, SBM_SETSCROLLINFO},
      {"GetScrollPos", [&] { GetScrollPos(sb, SB_CTL); }, SBM_GETPOS},
      {"SetScrollRange", [&] { SetScrollRange(sb, SB_CTL, 0, 60, false); }, SBM_SETRANGE},
      {"SetScrollRange redraw", [&] { SetScrollRange(sb, SB_CTL, 0, 60, true); }, SBM_SETRANGEREDRAW},
      {"GetScrollRange", [&] { GetScrollRange(sb, SB_CTL, &mn, &mx); }, SBM_GETRANGE},
      {"EnableScrollBar", [&] { EnableScrollBar(sb, SB_CTL, ESB_ENABLE_BOTH); }, SBM_ENABLE_ARROWS},
      {"GetScrollBarInfo", [&] { GetScrollBarInfo(sb, OBJID_CLIENT, &sbi); }, SBM_GETSCROLLBARINFO},
  };
  for (const Call& c : calls) {
    SCOPED_TRACE(c.Name);
    seen.clear();
    c.Do();
    // An empty list would mean the call never passed through the control's procedure.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), c.Msg);
  }
  // The 7 from the SetScrollPos row survived the later 0..60 range and the remaining calls.
  EXPECT_EQ(GetScrollPos(sb, SB_CTL), 7);
  // Without the redraw flag a change paints nothing; with it, the bar repaints once.
  struct Redraw {
    const char* Name;
    std::function<void(BOOL)> Do;
  };
  // A shared counter bumped on every call so that no call repeats the previous value: SetScrollPos
  // sets 10 then 11, SetScrollRange a max of 73 then 74, SetScrollInfo 25 then 26.
  int step = 0;
  const Redraw redraws[] = {
      {"SetScrollPos", [&](BOOL r) { SetScrollPos(sb, SB_CTL, 9 + ++step, r); }},
      {"SetScrollRange", [&](BOOL r) { SetScrollRange(sb, SB_CTL, 0, 70 + ++step, r); }},
      {"SetScrollInfo", [&](BOOL r) {
         ::vcl::SCROLLINFO pos;
         pos.fMask = SIF_POS;
         pos.nPos = 20 + ++step;
         SetScrollInfo(sb, SB_CTL, &pos, r);
       }},
  };
  for (const Redraw& r : redraws) {
    SCOPED_TRACE(r.Name);
    for (BOOL redraw : {BOOL(false), BOOL(true)}) {
      // Pumping before clearing keeps paints left pending by earlier steps out of this call's
      // count.
      Pump();
      seen.clear();
      r.Do(redraw);
      // The second pump delivers any WM_PAINT the call caused, so that it is counted.
      Pump();
      EXPECT_EQ(std::count(seen.begin(), seen.end(), WM_PAINT), redraw ? 1 : 0);
    }
  }
  gSeen = nullptr;
}

namespace {

WNDPROC gRealBar = nullptr;

// Answers the scroll-bar messages itself, never handing them to the control.
LRESULT CALLBACK_Answering(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  // Each SBM_ message gets a fixed, recognisable answer, so the test can tell that an API result
  // came from this procedure.
  switch (m) {
    case SBM_GETPOS: return 42;
    case SBM_SETPOS: return 3;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: return 4;
    // Writes 5 and 9 through the pointers in wp and lp as a min and max, without touching the
    // control.
    case SBM_GETRANGE:
      *reinterpret_cast<int*>(wp) = 5;
      *reinterpret_cast<int*>(lp) = 9;
      return 0;
    case SBM_SETSCROLLINFO: return 6;
    case SBM_GETSCROLLINFO: reinterpret_cast<::vcl::SCROLLINFO*>(lp)->nPos = 77; return 1;
    case SBM_ENABLE_ARROWS: return 1;
    case SBM_GETSCROLLBARINFO: return 0;
    default: return CallWindowProcW(gRealBar, h, m, wp, lp);
  }
}

}  // namespace

// Every SBM_ message is answered by the subclass, so the APIs report its answers and the real
// control is never changed.
TEST_F(ScrollInfo, ASubclassAnsweringTheMessagesDecidesWhatTheApiReports) {
  HWND sb = Bar();
  gRealBar = LongToProc(SetWindowLongPtrW(sb, GWLP_WNDPROC, ProcToLong(CALLBACK_Answering)));
  ::vcl::SCROLLINFO si;
  si.fMask = SIF_ALL;
  si.nMin = 0;
  si.nMax = 50;
  si.nPage = 10;
  si.nPos = 3;
  SCROLLBARINFO sbi;
  // The -1 seeds show whether the subclass wrote the range outputs.
  int mn = -1, mx = -1;
  struct Call {
    const char* Name;
    std::function<LRESULT()> Do;
    LRESULT Result;
  };
  // The GetScrollRange row packs both outputs into one number: 5 * 10 + 9 = 59.
  const Call calls[] = {
      {"GetScrollPos", [&] { return LRESULT(GetScrollPos(sb, SB_CTL)); }, 42},
      // The position the bar itself held, whatever SBM_SETSCROLLINFO answers.
      {"SetScrollPos", [&] { return LRESULT(SetScrollPos(sb, SB_CTL, 30, true)); }, 0},
      {"SetScrollInfo", [&] { return LRESULT(SetScrollInfo(sb, SB_CTL, &si, true)); }, 6},
      {"GetScrollInfo", [&] { return LRESULT(GetScrollInfo(sb, SB_CTL, &si) ? si.nPos : -1); }, 77},
      {"GetScrollRange", [&] { GetScrollRange(sb, SB_CTL, &mn, &mx); return LRESULT(mn * 10 + mx); }, 59},
      {"EnableScrollBar", [&] { return LRESULT(EnableScrollBar(sb, SB_CTL, ESB_DISABLE_BOTH)); }, 1},
      {"GetScrollBarInfo", [&] { return LRESULT(GetScrollBarInfo(sb, OBJID_CLIENT, &sbi)); }, 0},
  };
  for (const Call& c : calls) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(c.Do(), c.Result);
  }
  // SetScrollRange answers TRUE even though the subclass swallowed the message.
  EXPECT_TRUE(SetScrollRange(sb, SB_CTL, 0, 100, false));
  // The control itself was never reached: its range is still empty and its window enabled.
  SetWindowLongPtrW(sb, GWLP_WNDPROC, ProcToLong(gRealBar));
  ExpectRange(Read(sb, SB_CTL), {true, 0, 0, 0});
  EXPECT_TRUE(IsWindowEnabled(sb));
}

namespace {

// The system SCROLLBAR procedure, read from GetClassInfoExW before the class below is registered.
WNDPROC gForwardTo = nullptr;
LRESULT CALLBACK_Forward(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  return CallWindowProcW(gForwardTo, h, m, wp, lp);
}

}  // namespace

TEST_F(ScrollInfo, AClassForwardingToTheScrollBarProcedureIsAScrollBar) {
  WNDCLASSEXW sys;
  ASSERT_TRUE(GetClassInfoExW(nullptr, u"SCROLLBAR", &sys));
  gForwardTo = sys.lpfnWndProc;
  WNDCLASSEXW wc;
  wc.lpfnWndProc = CALLBACK_Forward;
  wc.lpszClassName = u"ConformanceOwnBar";
  // The static registers the class only once per process, because a second RegisterClassExW under
  // the same name would fail.
  static bool registered = RegisterClassExW(&wc) != 0;
  ASSERT_TRUE(registered);
  HWND sb = Bar(WS_CHILD | WS_VISIBLE | SBS_VERT, u"ConformanceOwnBar");
  ASSERT_TRUE(sb);
  EXPECT_TRUE(SetScrollRange(sb, SB_CTL, 0, 20, false));
  SetScrollPos(sb, SB_CTL, 12, false);
  // The range and position went through the forwarded procedure, so this class keeps scroll
  // information as a real scroll bar does.
  ExpectRange(Read(sb, SB_CTL), {true, 0, 20, 12});
  EXPECT_TRUE(EnableScrollBar(sb, SB_CTL, ESB_DISABLE_BOTH));
  EXPECT_FALSE(IsWindowEnabled(sb));
}

// The control reports visibility from its own WS_VISIBLE state, even though the pop-up it sits in
// was never shown.
TEST_F(ScrollInfo, AVisibleControlReportsItsOwnVisibility) {
  HWND hidden = MakeWindow(WS_POPUP, TRect(0, 0, 100, 100));
  HWND sb = CreateWindowExW(0, u"SCROLLBAR", nullptr, WS_CHILD | WS_VISIBLE | SBS_HORZ, 0, 0, 80,
                            17, hidden, ChildId(1), nullptr, nullptr);
  SCROLLBARINFO sbi;
  ASSERT_TRUE(GetScrollBarInfo(sb, OBJID_CLIENT, &sbi));
  EXPECT_FALSE(sbi.rgstate[0] & STATE_SYSTEM_INVISIBLE);
  ShowWindow(sb, SW_HIDE);
  ASSERT_TRUE(GetScrollBarInfo(sb, OBJID_CLIENT, &sbi));
  EXPECT_TRUE(sbi.rgstate[0] & STATE_SYSTEM_INVISIBLE);
}

TEST_F(ScrollInfo, ScrollingChildrenCarriesTheirPixelsAndKeepsTheOthers) {
  // Builds a hook that, on WM_PAINT only, fills the client area with one colour and reports the
  // message handled.
  auto painter = [](COLORREF c) {
    return [c](HWND h, UINT m, WPARAM, LPARAM, LRESULT& r) {
      if (m != WM_PAINT) return false;
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      // A rectangle larger than any window here; BeginPaint's clipping limits the fill.
      TRect all(0, 0, 1000, 1000);
      FillRectColor(dc, &all, c);
      EndPaint(h, &ps);
      r = 0;
      return true;
    };
  };
  // A blue parent at Top's origin holds a red child at 20..80 and a green child at
  // (150,200)..(210,260).
  HWND parent = MakeWindow(WS_CHILD | WS_VISIBLE, TRect(0, 0, 300, 300), Top, 0, painter(RGB(0, 0, 255)));
  HWND moved = MakeWindow(WS_CHILD | WS_VISIBLE, TRect(20, 20, 80, 80), parent, 0, painter(RGB(255, 0, 0)), nullptr, 1);
  HWND stays = MakeWindow(WS_CHILD | WS_VISIBLE, TRect(150, 200, 210, 260), parent, 0, painter(RGB(0, 255, 0)), nullptr, 2);
  Pump();
  // Clearing the log means Count below sees only the messages that follow the scroll.
  Log().clear();
  // Only the top part scrolls, down over the second child; the whole window is the clip.
  const TRect part(0, 0, 300, 150);
  // Rows 0..150 move down by 150. The red child, inside that part, goes from top 20 to 170; the
  // green child at 200 lies outside it and stays.
  ScrollWindowEx(parent, 0, 150, &part, nullptr, nullptr, nullptr, SW_SCROLLCHILDREN);
  TRect r;
  GetWindowRect(moved, &r);
  EXPECT_EQ(r.Top, 170);
  GetWindowRect(stays, &r);
  EXPECT_EQ(r.Top, 200);
  // Before any painting: the moved child's pixels are at its new place, the other child's kept.
  EXPECT_EQ(PixelAt(Top, 50, 190), Px(255, 0, 0));
  EXPECT_EQ(PixelAt(Top, 180, 255), Px(0, 255, 0));
  EXPECT_EQ(PixelAt(Top, 100, 190), Px(0, 0, 255));
  Pump();
  EXPECT_EQ(Count(moved, WM_PAINT), 0);  // nothing of it was left to paint
  EXPECT_EQ(PixelAt(Top, 50, 190), Px(255, 0, 0));
  EXPECT_EQ(PixelAt(Top, 180, 255), Px(0, 255, 0));
}

// Pixels moved from under a sibling were never shown: where they land is left to paint too.
TEST_F(ScrollInfo, ScrollDCLeavesToPaintWhatCameFromUnderAnotherWindow) {
  // Sibling STATIC windows of 100x100 with WS_CLIPSIBLINGS; one at x=0 and one at x=50 overlap in
  // the first one's columns 50..100.
  auto child = [&](int x) {
    return CreateWindowExW(0, u"STATIC", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, x, 0, 100, 100, Top,
                           nullptr, nullptr, nullptr);
  };
  HWND under = child(0), over = child(50);
  // Raising over above under hides under's columns 50..100, so under's DC shows only columns
  // 0..50.
  SetWindowPos(over, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  HDC dc = GetDC(under);
  const TRect all(0, 0, 100, 100);
  HRGN update = CreateRectRgn(0, 0, 0, 0);
  TRect box;
  ASSERT_TRUE(ScrollDC(dc, -20, 0, &all, &all, update, &box));
  // [80, 100) is uncovered by the scroll; [30, 80) received pixels from under `over`.
  EXPECT_EQ(box, TRect(30, 0, 100, 100));
  TRect rgnBox;
  // The area left to paint is exactly that one rectangle.
  EXPECT_EQ(GetRgnBox(update, &rgnBox), SIMPLEREGION);
  EXPECT_EQ(rgnBox, box);
  // Scrolled down by 10, the hidden columns' pixels land in the same columns.
  ASSERT_TRUE(ScrollDC(dc, 0, 10, &all, &all, update, &box));
  EXPECT_EQ(box, TRect(0, 0, 100, 100));
  EXPECT_TRUE(PtInRegion(update, 60, 50));
  EXPECT_FALSE(PtInRegion(update, 20, 50));
  ReleaseDC(under, dc);
  DeleteObject(AsGdiObj(update));
}

// A memory DC has no windows over it, so only what the scroll uncovers is left to paint.
TEST_F(ScrollInfo, ScrollDCMovesPixelsWithinItsClipAndAnswersWhatIsLeft) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, 100, 100);
  HGDIOBJ old = SelectObject(dc, AsGdiObj(bmp));
  // A white bitmap with a red band in columns 0..20.
  TRect all(0, 0, 100, 100), red(0, 0, 20, 100);
  FillRectColor(dc, &all, RGB(255, 255, 255));
  FillRectColor(dc, &red, RGB(255, 0, 0));
  const TRect scroll(0, 0, 60, 100), clip(0, 0, 80, 100);
  HRGN update = CreateRectRgn(0, 0, 0, 0);
  TRect box;
  // Columns 0..60 move right by 30 and land at 30..90, cut to the clip at 80. Red ends up in
  // 30..50, (55,50) takes the white that was at 25, and columns 0..30 are uncovered.
  ASSERT_TRUE(ScrollDC(dc, 30, 0, &scroll, &clip, update, &box));
  EXPECT_EQ(GetPixel(dc, 35, 50), RGB(255, 0, 0));    // moved
  EXPECT_EQ(GetPixel(dc, 55, 50), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 85, 50), RGB(255, 255, 255));  // beyond the clip: untouched
  EXPECT_EQ(box, TRect(0, 0, 30, 100));
  TRect rgnBox;
  GetRgnBox(update, &rgnBox);
  EXPECT_EQ(rgnBox, box);
  // The old object is selected back before the DC is deleted, so the bitmap is no longer in the DC
  // when it is deleted.
  SelectObject(dc, old);
  DeleteDC(dc);
  EXPECT_FALSE(ScrollDC(dc, 1, 1, nullptr, nullptr, nullptr, nullptr));  // a freed DC
  DeleteObject(AsGdiObj(bmp));
  DeleteObject(AsGdiObj(update));
  ReleaseDC(nullptr, screen);
}
