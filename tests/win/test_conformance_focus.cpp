// Activation, focus and capture as Win32 has them: showing through SetWindowPos, minimised
// windows, hidden and disabled ancestors, children of the desktop, re-parented pop-ups and
// the capture while a menu is tracked.
#include "host/win/ctl/Menus.h"
#include "tests/win/WinTestUtil.h"

using namespace vcl;
using namespace vcl::wintest;

namespace {

// The tests use the WinTest helpers as they are, and each test builds its own windows.
class Activation : public WinTest {};

}  // namespace

// Showing a hidden top-level window through SWP_SHOWWINDOW makes it active unless SWP_NOACTIVATE
// is also given.
TEST_F(Activation, ShowingThroughSetWindowPosActivatesUnlessTold) {
  HWND first = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, TRect(0, 0, 200, 200));
  ASSERT_EQ(GetActiveWindow(), first);
  struct Case {
    const char* Name;
    UINT Flags;
    bool Activates;
  };
  const Case cases[] = {
      {"no activation asked", SWP_NOACTIVATE, false},
      {"activation by default", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case starts from first being active, so the result depends only on this case's
    // SetWindowPos.
    SetActiveWindow(first);
    // The window is created without WS_VISIBLE, so it is shown only by the SetWindowPos call
    // below.
    HWND w = MakeWindow(WS_OVERLAPPEDWINDOW, TRect(20, 20, 220, 220));
    ASSERT_TRUE(SetWindowPos(w, nullptr, 0, 0, 0, 0,
                             SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW | c.Flags));
    EXPECT_TRUE(IsWindowVisible(w));
    EXPECT_EQ(GetActiveWindow() == w, c.Activates);
    DestroyWindow(w);
  }
}

TEST_F(Activation, ShowMinimizedKeepsTheWindowActiveWhileMinimizeDoesNot) {
  HWND other = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, TRect(0, 0, 200, 200));
  struct Case {
    int Command;
    bool StaysActive;
  };
  const Case cases[] = {{SW_SHOWMINIMIZED, true}, {SW_MINIMIZE, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Command);
    HWND w = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, TRect(20, 20, 220, 220));
    // A newly created visible overlapped window takes activation, so each case starts with w
    // active.
    ASSERT_EQ(GetActiveWindow(), w);
    ShowWindow(w, c.Command);
    EXPECT_TRUE(IsIconic(w));
    EXPECT_EQ(GetActiveWindow() == w, c.StaysActive);
    if (!c.StaysActive) {
      // SW_MINIMIZE passes activation on, and here the only other top-level window is other.
      EXPECT_EQ(GetActiveWindow(), other);
    }
    DestroyWindow(w);
  }
}

TEST_F(Activation, HidingOrDisablingAnAncestorLeavesTheFocus) {
  HWND top = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, TRect(0, 0, 300, 300));
  HWND panel = MakeWindow(WS_CHILD | WS_VISIBLE, TRect(0, 0, 200, 200), top);
  HWND edit = MakeWindow(WS_CHILD | WS_VISIBLE, TRect(0, 0, 50, 20), panel);
  // SetFocus returns the previous focus window, which may be null, so the focus itself is checked
  // as well.
  ASSERT_TRUE(SetFocus(edit) || GetFocus() == edit);
  ShowWindow(panel, SW_HIDE);
  EXPECT_EQ(GetFocus(), edit);
  ShowWindow(panel, SW_SHOW);
  // Disabling the ancestor, like hiding it above, must leave the focus on the edit.
  EnableWindow(panel, false);
  EXPECT_EQ(GetFocus(), edit);
  EnableWindow(panel, true);
  // The focus window itself loses it: hidden, it goes to the parent; disabled, to nobody.
  ShowWindow(edit, SW_HIDE);
  EXPECT_EQ(GetFocus(), panel);
  ShowWindow(edit, SW_SHOW);
  SetFocus(edit);
  EnableWindow(edit, false);
  EXPECT_EQ(GetFocus(), nullptr);
}

// A WS_CHILD window whose parent is the desktop is accepted, but it can take neither focus nor
// activation.
TEST_F(Activation, AChildOfTheDesktopTakesNeitherFocusNorActivation) {
  HWND top = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, TRect(0, 0, 300, 300));
  ASSERT_EQ(GetFocus(), top);
  HWND loose = MakeWindow(WS_CHILD | WS_VISIBLE, TRect(10, 10, 110, 110), GetDesktopWindow());
  ASSERT_TRUE(loose);
  EXPECT_EQ(GetParent(loose), GetDesktopWindow());
  EXPECT_EQ(GetAncestor(loose, GA_PARENT), GetDesktopWindow());
  // SetFocus refuses the window and returns null; the activation and z-order calls that follow
  // must also leave focus and activation on top.
  EXPECT_EQ(SetFocus(loose), nullptr);
  SetActiveWindow(loose);
  SetWindowPos(loose, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetFocus(), top);
  EXPECT_EQ(GetActiveWindow(), top);
}

TEST_F(Activation, AReparentedPopupStillBecomesActive) {
  HWND host = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, TRect(0, 0, 300, 300));
  HWND popup = MakeWindow(WS_POPUP | WS_VISIBLE, TRect(0, 0, 100, 100));
  // After SetParent the pop-up has host as its parent, yet as checked below it can still be
  // activated on its own.
  ASSERT_TRUE(SetParent(popup, host));
  SetActiveWindow(host);
  ASSERT_EQ(GetActiveWindow(), host);
  SetActiveWindow(popup);
  EXPECT_EQ(GetActiveWindow(), popup);
  SetActiveWindow(host);
  // Setting the focus on the pop-up also makes it the active window.
  SetFocus(popup);
  EXPECT_EQ(GetActiveWindow(), popup);
  EXPECT_EQ(GetFocus(), popup);
  // Hidden, or gone with the window holding it, it passes activation on.
  HWND other = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, TRect(0, 0, 200, 200));
  SetActiveWindow(popup);
  ASSERT_EQ(GetActiveWindow(), popup);
  ShowWindow(popup, SW_HIDE);
  EXPECT_NE(GetActiveWindow(), popup);
  EXPECT_NE(GetActiveWindow(), nullptr);
  ShowWindow(popup, SW_SHOW);
  SetActiveWindow(popup);
  ASSERT_EQ(GetActiveWindow(), popup);
  // Destroying host also destroys the re-parented pop-up, and activation falls to other, the
  // remaining top-level window.
  DestroyWindow(host);
  EXPECT_FALSE(IsWindow(popup));
  EXPECT_EQ(GetActiveWindow(), other);
}

TEST_F(Activation, SetCaptureFailsWhileAMenuIsTracked) {
  HWND owner = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, TRect(0, 0, 300, 300));
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, 1, u"One");
  // Starts as owner, so a null afterwards shows that the handler ran and SetCapture returned null.
  HWND got = owner;
  HWND capture = nullptr;
  Handlers()[owner] = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT&) {
    if (m == WM_ENTERIDLE) {
      // While the menu is tracked the capture is held by the menu's window; SetCapture from the
      // owner must fail and leave it there.
      HWND menuWindow = GetCapture();
      got = SetCapture(h);
      capture = GetCapture();
      EXPECT_EQ(capture, menuWindow);
      // Ending the menu from inside the idle message lets TrackPopupMenu return, so the test goes
      // on.
      EndMenu();
    }
    return false;
  };
  TrackPopupMenu(menu, TPM_RETURNCMD, 10, 10, 0, owner, nullptr);
  EXPECT_EQ(got, nullptr);
  EXPECT_NE(capture, owner);
  // With the menu closed, capture works again.
  SetCapture(owner);
  EXPECT_EQ(GetCapture(), owner);
  ReleaseCapture();
  DestroyMenu(menu);
}
