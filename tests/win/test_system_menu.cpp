// The system menu and the keyboard's way into menus: the commands enabled by the window's
// state when the menu opens, the chosen command carried out, the ways it opens (0x313, the
// icon, Alt+Space, a right click on the caption), and Alt or F10 opening the menu bar.
#include <gtest/gtest.h>

#include "host/platform/headless/HeadlessBackend.h"
#include "host/win/WinUser.h"
#include "host/win/ctl/Menus.h"
#include "tests/win/WinTestUtil.h"

namespace vcl::wintest {
namespace {

class SystemMenu : public WinTest {
 protected:
  // Records the sub-menus that open on `w` and what the system menu's commands were then;
  // `whileOpen` runs once the menu idles (then it is closed unless it closed it itself).
  void Watch(HWND w, std::function<void(HWND menuWindow)> whileOpen = nullptr) {
    Handlers()[w] = [this, w, whileOpen](HWND, UINT m, WPARAM wp, LPARAM lp, LRESULT&) {
      if (m == WM_INITMENUPOPUP) {
        Opened.push_back(reinterpret_cast<HMENU>(wp));
        HMENU sys = GetSystemMenu(w, false);
        if (reinterpret_cast<HMENU>(wp) == sys) {
          Grayed.clear();
          for (WPARAM c : {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE})
            Grayed.push_back((GetMenuState(sys, UINT(c), MF_BYCOMMAND) & MF_GRAYED) != 0);
        }
      }
      if (m == WM_ENTERIDLE) {
        if (whileOpen) whileOpen(reinterpret_cast<HWND>(lp));
        else EndMenu();
      }
      return false;
    };
  }
  static void KeyDown(WORD vk) { Headless().InjectKey(vk, true); }
  static void KeyUp(WORD vk) { Headless().InjectKey(vk, false); }

  std::vector<HMENU> Opened;
  std::vector<bool> Grayed;  // Restore, Move, Size, Minimize, Maximize, Close
};

TEST_F(SystemMenu, CommandsFollowTheWindowsStateWhenTheMenuOpens) {
  HWND w = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, TRect(100, 100, 500, 400));
  Watch(w);
  SendMessageW(w, WM_POPUPSYSTEMMENU, 0, MAKELPARAM(120, 130));
  ASSERT_EQ(Opened.size(), 1u);
  EXPECT_EQ(Opened[0], GetSystemMenu(w, false));
  EXPECT_EQ(Grayed, (std::vector<bool>{true, false, false, false, false, false}));
  ShowWindow(w, SW_MAXIMIZE);
  SendMessageW(w, WM_POPUPSYSTEMMENU, 0, MAKELPARAM(120, 130));
  EXPECT_EQ(Grayed, (std::vector<bool>{false, true, true, false, true, false}));
  ShowWindow(w, SW_MINIMIZE);
  SendMessageW(w, WM_POPUPSYSTEMMENU, 0, MAKELPARAM(120, 130));
  EXPECT_EQ(Grayed, (std::vector<bool>{false, false, true, true, false, false}));
  // Restored from minimised it is maximised again; restored once more, normal.
  ShowWindow(w, SW_RESTORE);
  ShowWindow(w, SW_RESTORE);
  SendMessageW(w, WM_POPUPSYSTEMMENU, 0, MAKELPARAM(120, 130));
  EXPECT_EQ(Grayed, (std::vector<bool>{true, false, false, false, false, false}));
  // A window without a maximise box never offers Maximize; one without a sizing frame no Size.
  HWND fixed = MakeWindow(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, TRect(100, 100, 300, 200));
  Watch(fixed);
  SendMessageW(fixed, WM_POPUPSYSTEMMENU, 0, MAKELPARAM(120, 130));
  EXPECT_EQ(Grayed, (std::vector<bool>{true, false, true, true, true, false}));
}

TEST_F(SystemMenu, TheChosenCommandIsCarriedOut) {
  HWND w = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, TRect(100, 100, 500, 400));
  Watch(w, [](HWND menuWindow) {
    SendMessageW(menuWindow, MN_SELECTITEM, 4, 0);  // Maximize
    PostMessageW(menuWindow, WM_KEYDOWN, VK_RETURN, 0);
  });
  SendMessageW(w, WM_POPUPSYSTEMMENU, 0, MAKELPARAM(120, 130));
  Pump();
  EXPECT_TRUE(IsZoomed(w));
}

TEST_F(SystemMenu, TheIconAltSpaceAndARightClickOnTheCaptionOpenIt) {
  HWND w = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, TRect(100, 100, 500, 400));
  SetActiveWindow(w);
  Watch(w);
  const HMENU sys = GetSystemMenu(w, false);
  MENUBARINFO icon;
  ASSERT_TRUE(GetMenuBarInfo(w, OBJID_SYSMENU, 0, &icon));
  SendMessageW(w, WM_NCLBUTTONDOWN, HTSYSMENU, PointToLParam(icon.rcBar.CenterPoint()));
  ASSERT_EQ(Opened.size(), 1u);
  EXPECT_EQ(Opened.back(), sys);

  KeyDown(VK_MENU);
  KeyDown(VK_SPACE);
  Headless().InjectText(" ");
  KeyUp(VK_SPACE);
  KeyUp(VK_MENU);
  Pump();
  ASSERT_EQ(Opened.size(), 2u);
  EXPECT_EQ(Opened.back(), sys);

  TRect wr;
  GetWindowRect(w, &wr);
  const TPoint caption{wr.Left + wr.Width() / 2, wr.Top + 8};
  ASSERT_EQ(SendMessageW(w, WM_NCHITTEST, 0, PointToLParam(caption)), HTCAPTION);
  SendMessageW(w, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(w), PointToLParam(caption));
  ASSERT_EQ(Opened.size(), 3u);
  EXPECT_EQ(Opened.back(), sys);
  // A right click in the client area is the window's own business.
  TPoint client{wr.Left + wr.Width() / 2, wr.Top + wr.Height() / 2};
  SendMessageW(w, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(w), PointToLParam(client));
  EXPECT_EQ(Opened.size(), 3u);
}

TEST_F(SystemMenu, AltAndF10OpenTheMenuBarAndEscapeClosesIt) {
  HMENU bar = CreateMenu();
  HMENU gray = CreatePopupMenu();
  AppendMenuW(gray, MF_STRING, 1, u"One");
  AppendMenuW(bar, MF_POPUP | MF_GRAYED, reinterpret_cast<UINT_PTR>(gray), u"&Gray");
  HMENU file = CreatePopupMenu();
  AppendMenuW(file, MF_STRING, 2, u"&Open");
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), u"&File");
  HMENU edit = CreatePopupMenu();
  AppendMenuW(edit, MF_STRING, 3, u"&Undo");
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), u"&Edit");
  HWND w = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, TRect(100, 100, 500, 400));
  ASSERT_TRUE(SetMenu(w, bar));
  SetActiveWindow(w);
  SetFocus(w);
  int commands = 0;
  Watch(w, [](HWND menuWindow) { PostMessageW(menuWindow, WM_KEYDOWN, VK_ESCAPE, 0); });
  Handlers()[w] = [old = Handlers()[w], &commands](HWND h, UINT m, WPARAM wp, LPARAM lp, LRESULT& r) {
    if (m == WM_COMMAND) ++commands;
    return old(h, m, wp, lp, r);
  };
  // F10: the first enabled item's sub-menu (the grayed one is skipped); Escape closes it
  // without a command.
  KeyDown(VK_F10);
  KeyUp(VK_F10);
  Pump();
  ASSERT_EQ(Opened.size(), 1u);
  EXPECT_EQ(Opened[0], file);
  // Alt alone does the same.
  KeyDown(VK_MENU);
  KeyUp(VK_MENU);
  Pump();
  ASSERT_EQ(Opened.size(), 2u);
  EXPECT_EQ(Opened[1], file);
  // Alt+E: the item whose accelerator it is.
  KeyDown(VK_MENU);
  KeyDown('E');
  Headless().InjectText("e");
  KeyUp('E');
  KeyUp(VK_MENU);
  Pump();
  ASSERT_EQ(Opened.size(), 3u);
  EXPECT_EQ(Opened[2], edit);
  EXPECT_EQ(commands, 0);
  EXPECT_EQ(TrackedMenu(), nullptr);
}

}  // namespace
}  // namespace vcl::wintest
