// Parents and owners as Win32 reports them (GetParent, GA_ROOTOWNER, EnumChildWindows), and
// windows flashing for attention.
#include <vector>

#include "host/gdi/LastError.h"
#include "host/platform/headless/HeadlessBackend.h"
#include "host/win/Flash.h"
#include "tests/win/WinTestUtil.h"

using namespace vcl;
using namespace vcl::wintest;

namespace {

class Relations : public WinTest {};

}  // namespace

// Builds a small tree: owner is unowned, popup and overlapped are owned by owner, child sits in
// popup and grandChild in child. GetParent answers the owner for a pop-up but nothing for an owned
// overlapped window, while the root owner climbs both parents and owners up to owner.
TEST_F(Relations, GetParentAnswersTheOwnerOfPopupsAndTheParentOfChildren) {
  HWND owner = MakeWindow(WS_OVERLAPPEDWINDOW, TRect(0, 0, 300, 300));
  HWND popup = MakeWindow(WS_POPUP, TRect(0, 0, 100, 100), owner);
  HWND overlapped = MakeWindow(WS_OVERLAPPED | WS_CAPTION, TRect(0, 0, 100, 100), owner);
  HWND child = MakeWindow(WS_CHILD, TRect(0, 0, 10, 10), popup);
  HWND grandChild = MakeWindow(WS_CHILD, TRect(0, 0, 5, 5), child);
  struct Case {
    const char* Name;
    HWND Window;
    HWND Parent;     // GetParent
    HWND RootOwner;  // GetAncestor(GA_ROOTOWNER)
  };
  // Each row pairs a window with its expected GetParent and GA_ROOTOWNER answers, and SCOPED_TRACE
  // names the row that fails.
  const Case cases[] = {
      {"unowned top-level", owner, nullptr, owner},
      {"owned pop-up", popup, owner, owner},
      {"owned overlapped window: no parent", overlapped, nullptr, overlapped},
      {"child", child, popup, owner},
      {"grandchild", grandChild, child, owner},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(GetParent(c.Window), c.Parent);
    EXPECT_EQ(GetAncestor(c.Window, GA_ROOTOWNER), c.RootOwner);
  }
  // GWLP_HWNDPARENT: the parent unless it is the desktop, else the owner.
  EXPECT_EQ(HWND(GetWindowLongPtrW(child, GWLP_HWNDPARENT)), popup);
  // overlapped has no parent but the desktop, so GWLP_HWNDPARENT falls back to its owner, where
  // GetParent answered nullptr for the same window.
  EXPECT_EQ(HWND(GetWindowLongPtrW(overlapped, GWLP_HWNDPARENT)), owner);
  // owner has neither a real parent nor an owner, so there is nothing to report.
  EXPECT_EQ(HWND(GetWindowLongPtrW(owner, GWLP_HWNDPARENT)), nullptr);
  EXPECT_EQ(GetWindow(overlapped, GW_OWNER), owner);  // still owned
}

// The lambda counts each visited window through the int passed as LPARAM and returns true so
// enumeration goes on.
TEST_F(Relations, EnumChildWindowsWithoutChildrenAnswersFalse) {
  HWND top = MakeWindow(WS_POPUP, TRect(0, 0, 100, 100));
  auto count = [](HWND, LPARAM lp) {
    ++*reinterpret_cast<int*>(lp);
    return BOOL(true);
  };
  int n = 0;
  // With no children EnumChildWindows reports false and the callback never runs.
  EXPECT_FALSE(EnumChildWindows(top, count, reinterpret_cast<LPARAM>(&n)));
  EXPECT_EQ(n, 0);
  HWND kid = MakeWindow(WS_CHILD, TRect(0, 0, 10, 10), top);
  MakeWindow(WS_CHILD, TRect(0, 0, 5, 5), kid);
  // n is not reset, so reaching 2 means kid and its own child were both visited, one each.
  EXPECT_TRUE(EnumChildWindows(top, count, reinterpret_cast<LPARAM>(&n)));
  EXPECT_EQ(n, 2);  // the whole tree
}

// Each row gives the styles passed at creation and whether WS_EX_WINDOWEDGE should end up set: a
// thick, dialog or modal frame earns it, a static edge cancels it unless there is a modal frame,
// and asking for it alone gives nothing.
TEST_F(Relations, StylesAreAdjustedAsAtCreationAndCreateStructKeepsTheCallers) {
  struct Case {
    const char* Name;
    DWORD Style, ExStyle;
    bool WindowEdge;
  };
  const Case cases[] = {
      {"sizing border", WS_POPUP | WS_THICKFRAME, 0, true},
      {"dialog frame", WS_POPUP | WS_DLGFRAME, 0, true},
      {"static edge wins over the border", WS_POPUP | WS_THICKFRAME, WS_EX_STATICEDGE, false},
      {"modal frame", WS_POPUP, WS_EX_DLGMODALFRAME, true},
      {"modal frame with a static edge", WS_POPUP, WS_EX_DLGMODALFRAME | WS_EX_STATICEDGE, true},
      {"asked for, not deserved", WS_POPUP, WS_EX_WINDOWEDGE, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    DWORD seenStyle = 0;
    // The handler records the style CREATESTRUCT carries at WM_CREATE and returns false, so
    // default handling still runs.
    HWND w = MakeWindow(c.Style, TRect(0, 0, 100, 100), nullptr, c.ExStyle,
                        [&](HWND, UINT m, WPARAM, LPARAM lp, LRESULT&) {
                          if (m == WM_CREATE)
                            seenStyle = DWORD(reinterpret_cast<CREATESTRUCTW*>(lp)->style);
                          return false;
                        });
    ASSERT_TRUE(w);
    EXPECT_EQ(seenStyle, c.Style);  // without the WS_CLIPSIBLINGS the window got
    // The stored style has WS_CLIPSIBLINGS even though the caller never asked for it.
    EXPECT_NE(DWORD(GetWindowLongW(w, GWL_STYLE)) & WS_CLIPSIBLINGS, 0u);
    auto edge = [&] { return (DWORD(GetWindowLongW(w, GWL_EXSTYLE)) & WS_EX_WINDOWEDGE) != 0; };
    EXPECT_EQ(edge(), c.WindowEdge);
    // Setting the extended style again applies the same rule.
    SetWindowLongW(w, GWL_EXSTYLE, LONG(c.ExStyle ^ WS_EX_WINDOWEDGE));
    EXPECT_EQ(edge(), c.WindowEdge);
    // A top-level window keeps WS_CLIPSIBLINGS.
    SetWindowLongW(w, GWL_STYLE, LONG(c.Style & ~WS_CLIPSIBLINGS));
    EXPECT_NE(DWORD(GetWindowLongW(w, GWL_STYLE)) & WS_CLIPSIBLINGS, 0u);
    DestroyWindow(w);
  }
  HWND desktop = GetDesktopWindow();
  LONG before = GetWindowLongW(desktop, GWL_STYLE);
  // Flipping WS_DISABLED on the desktop must read back as the old style, so the write is ignored.
  SetWindowLongW(desktop, GWL_STYLE, before ^ LONG(WS_DISABLED));
  EXPECT_EQ(GetWindowLongW(desktop, GWL_STYLE), before);
}

// The window is disabled before any command is sent, so the rows check that DefWindowProcW neither
// closes nor minimises it.
TEST_F(Relations, SystemCommandsToADisabledWindowAreIgnored) {
  HWND w = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, TRect(0, 0, 300, 200));
  EnableWindow(w, false);
  struct Case {
    WPARAM Command;
    bool Alive;
    bool Minimized;
  };
  const Case cases[] = {{SC_CLOSE, true, false}, {SC_MINIMIZE, true, false}};
  for (const Case& c : cases) {
    DefWindowProcW(w, WM_SYSCOMMAND, c.Command, 0);
    EXPECT_EQ(IsWindow(w) != 0, c.Alive);
    EXPECT_EQ(IsIconic(w) != 0, c.Minimized);
  }
  EnableWindow(w, true);
  // The same SC_CLOSE that did nothing while disabled now destroys the window.
  DefWindowProcW(w, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(IsWindow(w));  // enabled again, it closes
}

TEST_F(Relations, ParentsOwnersAndReparenting) {
  HWND a = MakeWindow(WS_OVERLAPPEDWINDOW, TRect(0, 0, 300, 300));
  HWND b = MakeWindow(WS_OVERLAPPEDWINDOW, TRect(0, 0, 300, 300));
  HWND inner = MakeWindow(WS_CHILD, TRect(0, 0, 100, 100), a);
  // Writing GWLP_HWNDPARENT moves a child to the new parent and answers the old one.
  HWND kid = MakeWindow(WS_CHILD, TRect(0, 0, 10, 10), a);
  // The write answers the previous parent a and moves kid under b, which IsChild then confirms.
  EXPECT_EQ(HWND(SetWindowLongPtrW(kid, GWLP_HWNDPARENT, LONG_PTR(b))), a);
  EXPECT_EQ(GetParent(kid), b);
  EXPECT_TRUE(IsChild(b, kid));
  // A pop-up that is also WS_CHILD is a pop-up: it needs no parent and is top-level.
  HWND both = MakeWindow(WS_POPUP | WS_CHILD, TRect(0, 0, 50, 50));
  ASSERT_TRUE(both);
  // A WS_POPUP | WS_CHILD window made without a parent hangs off the desktop, and having no owner,
  // GetParent gives nullptr.
  EXPECT_EQ(GetAncestor(both, GA_PARENT), GetDesktopWindow());
  EXPECT_EQ(GetParent(both), nullptr);
  // ... and given a window, it is owned by that window's top-level window.
  HWND ownedBoth = MakeWindow(WS_POPUP | WS_CHILD, TRect(0, 0, 50, 50), inner);
  ASSERT_TRUE(ownedBoth);
  EXPECT_EQ(GetAncestor(ownedBoth, GA_PARENT), GetDesktopWindow());
  EXPECT_EQ(GetWindow(ownedBoth, GW_OWNER), a);
  // For a pop-up GetParent answers the owner, here a, the top-level window above inner.
  EXPECT_EQ(GetParent(ownedBoth), a);
  // The owner at creation and through GWLP_HWNDPARENT is the top-level window of the one given.
  HWND popup = MakeWindow(WS_POPUP, TRect(0, 0, 50, 50), inner);
  EXPECT_EQ(GetWindow(popup, GW_OWNER), a);
  // kid now lives in b, so the owner becomes b, kid's top-level window, not kid itself.
  SetWindowLongPtrW(popup, GWLP_HWNDPARENT, LONG_PTR(kid));
  EXPECT_EQ(GetWindow(popup, GW_OWNER), b);
  // SetParent keeps the owner.
  EXPECT_EQ(SetParent(popup, a), GetDesktopWindow());
  EXPECT_EQ(GetAncestor(popup, GA_PARENT), a);
  EXPECT_EQ(GetWindow(popup, GW_OWNER), b);
  EXPECT_EQ(GetParent(popup), b);  // WS_POPUP: the owner
  // A window cannot become the child of a window it owns (or of a child of one).
  HWND ownedByB = MakeWindow(WS_POPUP, TRect(0, 0, 50, 50), b);
  HWND grandOwned = MakeWindow(WS_POPUP, TRect(0, 0, 50, 50), ownedByB);
  HWND inOwned = MakeWindow(WS_CHILD, TRect(0, 0, 5, 5), grandOwned);
  struct Case {
    const char* Name;
    HWND Parent;
  };
  // Every candidate leads back to b: ownedByB is owned by b, grandOwned is owned by ownedByB, and
  // inOwned is a child of grandOwned.
  const Case refused[] = {{"owned", ownedByB}, {"owned by an owned one", grandOwned}, {"inside an owned one", inOwned}};
  for (const Case& c : refused) {
    SCOPED_TRACE(c.Name);
    // Each refusal answers nullptr and must leave b top-level, because the next row reuses the
    // same b.
    EXPECT_EQ(SetParent(b, c.Parent), nullptr);
    EXPECT_EQ(GetAncestor(b, GA_PARENT), GetDesktopWindow());
  }
}

TEST_F(Relations, EnabledPopupIgnoresWindowsNoLongerTopLevel) {
  HWND owner = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, TRect(0, 0, 300, 300));
  HWND host = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, TRect(0, 0, 300, 300));
  HWND popup = MakeWindow(WS_POPUP | WS_VISIBLE, TRect(0, 0, 50, 50), owner);
  // While popup is a top-level, visible window owned by owner, GW_ENABLEDPOPUP finds it.
  EXPECT_EQ(GetWindow(owner, GW_ENABLEDPOPUP), popup);
  SetParent(popup, host);
  EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);
  // After SetParent into host, popup keeps its owner but is no longer top-level, so the query
  // answers nothing.
  EXPECT_EQ(GetWindow(owner, GW_ENABLEDPOPUP), nullptr);
  // Its owner gone, the moved pop-up has none.
  DestroyWindow(owner);
  ASSERT_TRUE(IsWindow(popup));
  // popup survives because it is now host's child; its owner link is cleared, and since GetParent
  // reports the owner for a WS_POPUP, that is nullptr too.
  EXPECT_EQ(GetWindow(popup, GW_OWNER), nullptr);
  EXPECT_EQ(GetParent(popup), nullptr);
}

namespace {

class Placement : public WinTest {};

// Returns the window's rectangle in screen coordinates, as GetWindowRect fills it.
TRect WindowRectOf(HWND h) {
  TRect r;
  GetWindowRect(h, &r);
  return r;
}

}  // namespace

TEST_F(Placement, AMinimizedWindowHasNoClientAreaAndKeepsItsSize) {
  HWND w = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, TRect(50, 50, 450, 350));
  ShowWindow(w, SW_MINIMIZE);
  ASSERT_TRUE(IsIconic(w));
  TRect client;
  GetClientRect(w, &client);
  EXPECT_TRUE(client.IsEmpty());
  TRect calc{10, 20, 300, 400};
  DefWindowProcW(w, WM_NCCALCSIZE, 0, reinterpret_cast<LPARAM>(&calc));
  // While minimised, WM_NCCALCSIZE collapses the proposed rectangle to its top-left corner: {10,
  // 20, 300, 400} becomes {10, 20, 10, 20}.
  EXPECT_EQ(calc, TRect(10, 20, 10, 20));
  const TRect before = WindowRectOf(w);
  struct Case {
    const char* Name;
    int X, Y, Cx, Cy;
    UINT Flags;
  };
  // Both rows ask for sizes (500 x 500, 600 x 40) unlike the minimised one, and the calls succeed
  // while width and height stay those of before.
  const Case cases[] = {
      {"SetWindowPos", 0, 0, 500, 500, SWP_NOMOVE | SWP_NOZORDER},
      {"moved and sized", 10, 10, 600, 40, SWP_NOZORDER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_TRUE(SetWindowPos(w, nullptr, c.X, c.Y, c.Cx, c.Cy, c.Flags | SWP_NOACTIVATE));
    EXPECT_EQ(WindowRectOf(w).Width(), before.Width());
    EXPECT_EQ(WindowRectOf(w).Height(), before.Height());
  }
  MoveWindow(w, 0, 0, 700, 700, true);
  EXPECT_EQ(WindowRectOf(w).Width(), before.Width());
  // Restored, it gets its client area and sizes again.
  ShowWindow(w, SW_RESTORE);
  GetClientRect(w, &client);
  EXPECT_FALSE(client.IsEmpty());
  // After SW_RESTORE, size requests apply again, so the window is exactly 320 x 240.
  MoveWindow(w, 0, 0, 320, 240, true);
  EXPECT_EQ(WindowRectOf(w), TRect(0, 0, 320, 240));
}

TEST_F(Placement, MaximizingFillsTheWorkAreaOrTheWholeMonitor) {
  HMONITOR mon = MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY);
  MONITORINFO mi;
  mi.cbSize = sizeof mi;
  ASSERT_TRUE(GetMonitorInfoW(mon, &mi));
  // The cases can only tell the work area from the whole monitor if the two differ.
  ASSERT_NE(mi.rcWork, mi.rcMonitor);  // a task bar takes part of the screen
  struct Case {
    const char* Name;
    DWORD Style;
    bool WorkArea;
  };
  // Only WS_OVERLAPPEDWINDOW, a captioned window with a maximise box that is not a pop-up, stops
  // at the work area; a pop-up, a missing box or a missing caption fills the whole monitor.
  const Case cases[] = {
      {"captioned with a maximise box", WS_OVERLAPPEDWINDOW, true},
      {"pop-up with caption and box", WS_POPUP | WS_CAPTION | WS_MAXIMIZEBOX | WS_SYSMENU, false},
      {"caption without the box", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, false},
      {"box without a caption", WS_POPUP | WS_THICKFRAME | WS_MAXIMIZEBOX, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    HWND w = MakeWindow(c.Style | WS_VISIBLE, TRect(100, 100, 300, 300));
    ShowWindow(w, SW_MAXIMIZE);
    TRect r = WindowRectOf(w);
    TRect client;
    GetClientRect(w, &client);
    MapWindowPoints(w, nullptr, &client);
    // The frame lies outside the area; the client area fills it across.
    const TRect& area = c.WorkArea ? mi.rcWork : mi.rcMonitor;
    EXPECT_LE(r.Left, area.Left);
    EXPECT_GE(r.Right, area.Right);
    EXPECT_LE(r.Top, area.Top);
    EXPECT_GE(r.Bottom, area.Bottom);
    EXPECT_EQ(client.Left, area.Left) << "frame outside";
    EXPECT_LE(r.Bottom - area.Bottom, GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CXPADDEDBORDER) + 1);
    DestroyWindow(w);
  }
}

TEST_F(Placement, OwnedPopupsComeOnTopAndFollowATopmostOwner) {
  HWND owner = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, TRect(0, 0, 300, 300));
  HWND other = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, TRect(0, 0, 300, 300));
  ASSERT_EQ(GetTopWindow(nullptr), other);
  HWND popup = MakeWindow(WS_POPUP | WS_VISIBLE, TRect(0, 0, 50, 50), owner, 0);
  // A new owned pop-up goes above every top-level window, including other, which was first until
  // then.
  EXPECT_EQ(GetTopWindow(nullptr), popup);
  EXPECT_EQ(GetWindowLongW(popup, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  // A topmost owner makes its new pop-ups topmost.
  HWND high = MakeWindow(WS_POPUP | WS_VISIBLE, TRect(0, 0, 50, 50), nullptr, WS_EX_TOPMOST);
  // tip is created without WS_EX_TOPMOST, yet it takes it from its topmost owner high and ends up
  // first in the z-order.
  HWND tip = MakeWindow(WS_POPUP, TRect(0, 0, 20, 20), high, WS_EX_TOOLWINDOW);
  EXPECT_NE(GetWindowLongW(tip, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  EXPECT_EQ(GetTopWindow(nullptr), tip);
  (void)other;
}

namespace {

// Walks GW_HWNDNEXT from first until it runs out, listing first and every sibling below it, top to
// bottom.
std::vector<HWND> ZOrder(HWND first) {
  std::vector<HWND> out;
  for (HWND h = first; h; h = GetWindow(h, GW_HWNDNEXT)) out.push_back(h);
  return out;
}

}  // namespace

TEST_F(Placement, AnInsertAfterWindowThatIsNotASiblingLeavesTheOrderAlone) {
  HWND top = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, TRect(0, 0, 300, 300));
  HWND other = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, TRect(0, 0, 300, 300));
  HWND a = MakeWindow(WS_CHILD | WS_VISIBLE, TRect(0, 0, 50, 50), top);
  HWND b = MakeWindow(WS_CHILD | WS_VISIBLE, TRect(10, 10, 60, 60), top);
  HWND c = MakeWindow(WS_CHILD | WS_VISIBLE, TRect(20, 20, 70, 70), top);
  HWND grandChild = MakeWindow(WS_CHILD | WS_VISIBLE, TRect(0, 0, 5, 5), a);
  HWND foreign = MakeWindow(WS_CHILD | WS_VISIBLE, TRect(0, 0, 5, 5), other);
  struct Case {
    const char* Name;
    HWND Window, After;
    HWND Parent;  // whose children's order is watched (nullptr: the top-level windows)
  };
  // Each row asks SetWindowPos to place a window after one that is not its sibling; the call must
  // succeed and leave the watched list as it was.
  const Case cases[] = {
      {"a child of another window", a, foreign, top},
      {"a grandchild", c, grandChild, top},
      {"the parent itself", b, top, top},
      {"a top-level window", a, other, top},
      {"a top-level window after a child", other, b, nullptr},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    // Parent picks the list: that window's children from GW_CHILD, or the top-level windows when
    // it is nullptr.
    auto order = [&] { return ZOrder(k.Parent ? GetWindow(k.Parent, GW_CHILD) : GetTopWindow(nullptr)); };
    const std::vector<HWND> before = order();
    EXPECT_TRUE(SetWindowPos(k.Window, k.After, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE));
    EXPECT_EQ(order(), before);
  }
  // A sibling does move it: the first child goes below the last.
  const std::vector<HWND> children = ZOrder(GetWindow(top, GW_CHILD));
  ASSERT_EQ(children.size(), 3u);
  EXPECT_TRUE(SetWindowPos(children.front(), children.back(), 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE));
  EXPECT_EQ(ZOrder(GetWindow(top, GW_CHILD)),
            (std::vector<HWND>{children[1], children[2], children[0]}));
}

namespace {

// Captions filters the shared message log for one window, Tick advances the test clock and then
// pumps so due timers fire, and Flash fills a FLASHWINFO with its size field set.
class Flashing : public WinTest {
 protected:
  // The WM_NCACTIVATE states a window was sent since the log was last cleared.
  static std::vector<WPARAM> Captions(HWND h) {
    std::vector<WPARAM> r;
    for (const Logged& l : Log())
      if (l.Hwnd == h && l.Msg == WM_NCACTIVATE) r.push_back(l.WParam);
    return r;
  }
  static void Tick(unsigned ms) {
    AdvanceClock(ms);
    Pump();
  }
  // The 100 ms default matches Tick(100), so each tick is one flash step.
  static BOOL Flash(HWND h, DWORD flags, UINT count, DWORD timeout = 100) {
    FLASHWINFO fi{sizeof(FLASHWINFO), h, flags, count, timeout};
    return FlashWindowEx(&fi);
  }
};

}  // namespace

TEST_F(Flashing, TheCaptionTurnsOverOnTheTimerAndTheHintFollowsTheFlags) {
  HWND back = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, TRect(0, 0, 200, 200));
  HWND front = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, TRect(300, 300, 500, 500));
  // back is inactive, so each caption flip shows up as WM_NCACTIVATE 1 (drawn active) or 0;
  // surface is taken at (100, 100), which back covers and front does not.
  SetActiveWindow(front);
  Pump();
  const platform::SurfaceId surface = Headless().SurfaceAt(100, 100);
  ASSERT_NE(surface, platform::NoSurface);
  Log().clear();

  // A counted flash: two flashes of the caption, the hint asked for once, then all as it was.
  EXPECT_FALSE(Flash(back, FLASHW_ALL, 2));
  EXPECT_EQ(Headless().AttentionOf(surface), platform::Attention::Briefly);
  for (int i = 0; i < 6; ++i) Tick(100);
  EXPECT_EQ(Captions(back), (std::vector<WPARAM>{1, 0, 1, 0}));
  EXPECT_EQ(Headless().AttentionOf(surface), platform::Attention::None);

  // FLASHW_TIMERNOFG flashes until the window comes to the foreground.
  Log().clear();
  // Count 0 with FLASHW_TIMERNOFG has no end: four ticks give five states, one of them from the
  // call itself.
  Flash(back, FLASHW_ALL | FLASHW_TIMERNOFG, 0);
  EXPECT_EQ(Headless().AttentionOf(surface), platform::Attention::UntilFocused);
  for (int i = 0; i < 4; ++i) Tick(100);
  EXPECT_EQ(Captions(back), (std::vector<WPARAM>{1, 0, 1, 0, 1}));
  EXPECT_TRUE(Flash(back, FLASHW_CAPTION, 0) == 1);  // answers the inverted caption, and stops
  EXPECT_EQ(Captions(back).back(), 0u);               // back to the truth
  // Flashing restarts, then activating back ends it; the log is cleared after activation, so later
  // ticks must add nothing.
  Flash(back, FLASHW_ALL | FLASHW_TIMERNOFG, 0);
  SetActiveWindow(back);
  Pump();
  Log().clear();
  for (int i = 0; i < 3; ++i) Tick(100);
  EXPECT_TRUE(Captions(back).empty());
  EXPECT_EQ(Headless().AttentionOf(surface), platform::Attention::None);

  // FlashWindow turns the caption over once and back; a bad record or window fails.
  EXPECT_TRUE(FlashWindow(back, true));
  EXPECT_FALSE(FlashWindow(back, false));
  EXPECT_EQ(Captions(back), (std::vector<WPARAM>{0, 1}));
  FLASHWINFO bad{sizeof(FLASHWINFO) - 1, back, FLASHW_ALL, 1, 0};
  // Clearing the error first means the check cannot pass on a code left by an earlier call.
  SetLastError(0);
  EXPECT_FALSE(FlashWindowEx(&bad));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  // A destroyed handle fails with its own error, separate from the malformed record.
  DestroyWindow(front);
  EXPECT_FALSE(Flash(front, FLASHW_ALL, 1));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
}
