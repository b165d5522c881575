// Multiple-document windows driven by their messages and by input: activation and the
// maximised state passing between children, the frame's title and menu-bar buttons, the window
// menu, the keyboard commands, and cascading, tiling and icons.
#include <gtest/gtest.h>

#include <functional>

#include "host/platform/headless/HeadlessBackend.h"
#include "host/win/Mdi.h"
#include "host/win/ctl/ListBox.h"
#include "host/win/ctl/Menus.h"
#include "tests/win/WinTestUtil.h"

namespace vcl::wintest {
namespace {

HWND gClient = nullptr;
std::function<void(UINT, LPARAM)> gFrameSpy;  // sees the frame's messages (a modal loop's idle)

LRESULT FrameProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  Log().push_back({h, m, wp, lp});
  if (gFrameSpy) gFrameSpy(m, lp);
  return DefFrameProcW(h, gClient, m, wp, lp);
}

LRESULT ChildProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  Log().push_back({h, m, wp, lp});
  return DefMDIChildProcW(h, m, wp, lp);
}

void Register(const Char* name, WNDPROC proc) {
  WNDCLASSEXW wc;
  wc.lpfnWndProc = proc;
  wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
  wc.lpszClassName = name;
  RegisterClassExW(&wc);
}

class Mdi : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    static bool once = (Register(u"MdiTestFrame", FrameProc), Register(u"MdiTestChild", ChildProc), true);
    (void)once;
    Menu = CreateMenu();
    WindowMenu = CreatePopupMenu();
    AppendMenuW(WindowMenu, MF_STRING, 10, u"&Cascade");
    AppendMenuW(Menu, MF_STRING, 11, u"&File");
    AppendMenuW(Menu, MF_POPUP, reinterpret_cast<UINT_PTR>(WindowMenu), u"&Window");
    Frame = CreateWindowExW(0, u"MdiTestFrame", u"Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 700, 500,
                            nullptr, Menu, nullptr, nullptr);
    CLIENTCREATESTRUCT ccs{WindowMenu, 100};
    TRect r;
    GetClientRect(Frame, &r);
    gClient = Client = CreateWindowExW(WS_EX_CLIENTEDGE, u"MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                                       0, 0, r.Width(), r.Height(), Frame, nullptr, nullptr, &ccs);
    SetActiveWindow(Frame);
  }
  void TearDown() override {
    WinTest::TearDown();
    DestroyMenu(Menu);
    gClient = nullptr;
    gFrameSpy = nullptr;
  }
  HWND Child(const Char* title, DWORD style = WS_VISIBLE) {
    return CreateMDIWindowW(u"MdiTestChild", title, style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, Client, nullptr, 0);
  }
  HWND Active(BOOL* maximized = nullptr) {
    return reinterpret_cast<HWND>(SendMessageW(Client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(maximized)));
  }
  // The window menu's list of children after its own items: "text" with a '*' for a check.
  std::vector<std::u16string> Listed() {
    std::vector<std::u16string> out;
    for (int i = 2; i < GetMenuItemCount(WindowMenu); ++i)
      out.push_back(GetMenuString(WindowMenu, UINT(i), MF_BYPOSITION) +
                    ((GetMenuState(WindowMenu, UINT(i), MF_BYPOSITION) & MF_CHECKED) ? u"*" : u"") +
                    u"#" + String(1, Char(u'0' + GetMenuItemID(WindowMenu, i) - 100)));
    return out;
  }
  HBITMAP BarBitmap(int pos) {
    MENUITEMINFOW mi;
    mi.fMask = MIIM_BITMAP;
    GetMenuItemInfoW(Menu, UINT(pos), true, &mi);
    return mi.hbmpItem;
  }
  void ClickAt(TPoint screen) {
    Headless().InjectClick(screen.X, screen.Y);
    Pump();
  }
  static TRect ScreenClient(HWND h) {
    TRect r;
    GetClientRect(h, &r);
    MapWindowPoints(h, nullptr, &r);
    return r;
  }

  HMENU Menu = nullptr;
  HMENU WindowMenu = nullptr;
  HWND Frame = nullptr;
  HWND Client = nullptr;
};

TEST_F(Mdi, ActivationAndTheMaximisedStatePassBetweenChildrenWithTheFramesTitleAndButtons) {
  HWND a = Child(u"A");
  HWND b = Child(u"B");
  BOOL zoomed = true;
  ASSERT_EQ(Active(&zoomed), b);
  EXPECT_FALSE(zoomed);
  EXPECT_EQ(GetDlgCtrlID(a), 100);
  EXPECT_EQ(GetDlgCtrlID(b), 101);
  // The child losing was told so, with the one gaining; its caption went inactive.
  const Logged* deact = Last(a, WM_MDIACTIVATE);
  ASSERT_NE(deact, nullptr);
  EXPECT_EQ(reinterpret_cast<HWND>(deact->WParam), a);
  EXPECT_EQ(reinterpret_cast<HWND>(deact->LParam), b);
  ASSERT_NE(Last(a, WM_NCACTIVATE), nullptr);
  EXPECT_EQ(Last(a, WM_NCACTIVATE)->WParam, 0u);
  EXPECT_EQ(Last(b, WM_NCACTIVATE)->WParam, 1u);
  EXPECT_TRUE(IsChild(b, GetFocus()) || GetFocus() == b);
  EXPECT_EQ(Listed(), (std::vector<std::u16string>{u"&1 A#0", u"&2 B*#1"}));

  const int items = GetMenuItemCount(Menu);
  SendMessageW(Client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(b), 0);
  Active(&zoomed);
  EXPECT_TRUE(zoomed);
  // Maximised, the child's client area is the client's: its frame lies outside.
  EXPECT_EQ(ScreenClient(b), ScreenClient(Client));
  EXPECT_EQ(GetWindowText(Frame), u"Frame - [B]");
  ASSERT_EQ(GetMenuItemCount(Menu), items + 4);
  EXPECT_EQ(BarBitmap(0), HBMMENU_SYSTEM);
  EXPECT_EQ(BarBitmap(items + 1), HBMMENU_MBAR_MINIMIZE);
  EXPECT_EQ(BarBitmap(items + 2), HBMMENU_MBAR_RESTORE);
  EXPECT_EQ(BarBitmap(items + 3), HBMMENU_MBAR_CLOSE);
  // The frame keeps its own title under the combined one.
  SetWindowTextW(Frame, u"Editor");
  EXPECT_EQ(GetWindowText(Frame), u"Editor - [B]");

  // Chosen in the window menu, A becomes active and takes the maximised state over.
  SendMessageW(Frame, WM_COMMAND, 100, 0);
  EXPECT_EQ(Active(&zoomed), a);
  EXPECT_TRUE(zoomed);
  EXPECT_FALSE(IsZoomed(b));
  EXPECT_EQ(GetWindowText(Frame), u"Editor - [A]");
  EXPECT_EQ(GetMenuItemCount(Menu), items + 4);
  EXPECT_EQ(Listed(), (std::vector<std::u16string>{u"&1 A*#0", u"&2 B#1"}));

  // The close button in the menu bar closes A: B follows, maximised, and moves up a number.
  MENUBARINFO bar;
  ASSERT_TRUE(GetMenuBarInfo(Frame, OBJID_MENU, items + 4, &bar));
  ClickAt(bar.rcBar.CenterPoint());
  EXPECT_FALSE(IsWindow(a));
  EXPECT_EQ(Active(&zoomed), b);
  EXPECT_TRUE(zoomed);
  EXPECT_EQ(GetDlgCtrlID(b), 100);
  EXPECT_EQ(GetWindowText(Frame), u"Editor - [B]");
  EXPECT_EQ(Listed(), (std::vector<std::u16string>{u"&1 B*#0"}));

  // The restore button gives the frame its own title and bar back.
  ASSERT_TRUE(GetMenuBarInfo(Frame, OBJID_MENU, items + 3, &bar));
  ClickAt(bar.rcBar.CenterPoint());
  EXPECT_FALSE(IsZoomed(b));
  EXPECT_EQ(GetWindowText(Frame), u"Editor");
  EXPECT_EQ(GetMenuItemCount(Menu), items);
  // The last child gone, nothing is active and the list is empty again.
  SendMessageW(Client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(b), 0);
  EXPECT_EQ(Active(), nullptr);
  EXPECT_EQ(GetMenuItemCount(WindowMenu), 1);
}

TEST_F(Mdi, KeysAndClicksMoveBetweenChildren) {
  HWND a = Child(u"A");
  HWND b = Child(u"B");
  HWND c = Child(u"C");
  auto press = [&](std::initializer_list<WORD> keys) {
    for (WORD k : keys) Headless().InjectKey(k, true);
    for (auto it = std::rbegin(keys); it != std::rend(keys); ++it) Headless().InjectKey(*it, false);
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (TranslateMDISysAccel(Client, &m)) continue;
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
  };
  // Ctrl+F6 goes round all three; Ctrl+Shift+F6 goes back.
  press({VK_CONTROL, VK_F6});
  EXPECT_EQ(Active(), b);
  press({VK_CONTROL, VK_F6});
  EXPECT_EQ(Active(), a);
  press({VK_CONTROL, VK_F6});
  EXPECT_EQ(Active(), c);
  press({VK_CONTROL, VK_SHIFT, VK_F6});
  EXPECT_EQ(Active(), a);
  // Ctrl+F4 closes the active child.
  press({VK_CONTROL, VK_F4});
  EXPECT_FALSE(IsWindow(a));
  ASSERT_NE(Active(), nullptr);
  // A click in an inactive child's client area activates it.
  HWND other = Active() == b ? c : b;
  TRect r = ScreenClient(other);
  SetWindowPos(other, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SendMessageW(Client, WM_MDITILE, MDITILE_VERTICAL, 0);
  r = ScreenClient(other);
  ClickAt(r.CenterPoint());
  EXPECT_EQ(Active(), other);
}

TEST_F(Mdi, CascadeTileAndIconsShareTheClient) {
  HWND a = Child(u"A");
  HWND b = Child(u"B");
  HWND c = Child(u"C");
  TRect area;
  GetClientRect(Client, &area);
  // A minimised child sits at the client's bottom left; a second one beside it.
  ShowWindow(a, SW_MINIMIZE);
  ShowWindow(b, SW_MINIMIZE);
  TRect ra, rb;
  GetWindowRect(a, &ra);
  GetWindowRect(b, &rb);
  MapWindowPoints(nullptr, Client, &ra);
  MapWindowPoints(nullptr, Client, &rb);
  EXPECT_EQ(ra.Left, 0);
  EXPECT_EQ(ra.Bottom, area.Bottom);
  EXPECT_EQ(rb.Left, ra.Right);
  EXPECT_EQ(rb.Bottom, area.Bottom);
  ShowWindow(b, SW_RESTORE);
  // Tiled one above the other, B and C share the width and the height above the icons.
  SendMessageW(Client, WM_MDITILE, MDITILE_HORIZONTAL, 0);
  TRect r1, r2;
  GetWindowRect(b, &r1);
  GetWindowRect(c, &r2);
  MapWindowPoints(nullptr, Client, &r1);
  MapWindowPoints(nullptr, Client, &r2);
  EXPECT_EQ(r1.Width(), area.Width());
  EXPECT_EQ(r2.Width(), area.Width());
  EXPECT_EQ(std::min(r1.Top, r2.Top), 0);
  EXPECT_EQ(std::max(r1.Bottom, r2.Bottom), ra.Top);
  EXPECT_EQ(std::min(r1.Bottom, r2.Bottom), std::max(r1.Top, r2.Top));
  // Cascaded, the top child (the active one) stands frontmost at the later position.
  SendMessageW(Client, WM_MDICASCADE, 0, 0);
  HWND top = Active();
  HWND under = top == b ? c : b;
  GetWindowRect(top, &r1);
  GetWindowRect(under, &r2);
  EXPECT_GT(r1.Left, r2.Left);
  EXPECT_EQ(r1.Left - r2.Left, r1.Top - r2.Top);
  EXPECT_EQ(r1.Size(), r2.Size());
  EXPECT_EQ(GetWindow(Client, GW_CHILD), top);
  // A child made while the active one is maximised comes maximised.
  SendMessageW(Client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(top), 0);
  HWND d = Child(u"D");
  BOOL zoomed = false;
  EXPECT_EQ(Active(&zoomed), d);
  EXPECT_TRUE(zoomed);
  EXPECT_FALSE(IsZoomed(top));
}

TEST_F(Mdi, MoreWindowsListsEveryChildAndActivatesTheChosenOne) {
  std::vector<HWND> kids;
  for (int i = 0; i < 11; ++i) kids.push_back(Child((String(u"Doc ") + String(1, Char(u'A' + i))).c_str()));
  // Nine listed, the active eleventh in the ninth place, then the dialog's item.
  std::vector<std::u16string> listed = Listed();
  ASSERT_EQ(listed.size(), 10u);
  EXPECT_EQ(listed[8], u"&9 Doc K*#:");
  EXPECT_EQ(GetMenuString(WindowMenu, UINT(GetMenuItemCount(WindowMenu) - 1), MF_BYPOSITION), u"&More Windows...");
  const UINT more = GetMenuItemID(WindowMenu, GetMenuItemCount(WindowMenu) - 1);
  for (HWND k : kids) EXPECT_NE(UINT(GetDlgCtrlID(k)), more);

  // The dialog lists all eleven with the active one selected; keys and a double click choose.
  auto choose = [&](std::function<void(HWND list)> act) {
    int rows = -1, sel = -1;
    gFrameSpy = [&, act](UINT m, LPARAM lp) {
      if (m != WM_ENTERIDLE || rows >= 0) return;
      HWND list = GetDlgItem(reinterpret_cast<HWND>(lp), 100);
      rows = int(SendMessageW(list, LB_GETCOUNT, 0, 0));
      sel = int(SendMessageW(list, LB_GETCURSEL, 0, 0));
      act(list);
    };
    SendMessageW(Frame, WM_COMMAND, more, 0);
    gFrameSpy = nullptr;
    EXPECT_EQ(rows, 11);
    return sel;
  };
  auto keys = [&](std::initializer_list<WORD> vks) {
    for (WORD k : vks) {
      Headless().InjectKey(k, true);
      Headless().InjectKey(k, false);
    }
  };
  EXPECT_EQ(choose([&](HWND) { keys({VK_HOME, VK_DOWN, VK_RETURN}); }), 10);
  EXPECT_EQ(Active(), kids[1]);
  EXPECT_EQ(choose([&](HWND) { keys({VK_END, VK_ESCAPE}); }), 1);
  EXPECT_EQ(Active(), kids[1]);
  choose([&](HWND list) {
    TRect item;
    SendMessageW(list, LB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&item));
    MapWindowPoints(list, nullptr, &item);
    Headless().InjectClick(item.CenterPoint().X, item.CenterPoint().Y);
    Headless().InjectClick(item.CenterPoint().X, item.CenterPoint().Y);
  });
  EXPECT_EQ(Active(), kids[3]);
  EXPECT_FALSE(FindWindowW(u"#32770", u"Select Window"));
  // Down to nine children, the item goes.
  DestroyWindow(kids[9]);
  DestroyWindow(kids[10]);
  EXPECT_EQ(Listed().size(), 9u);
}

TEST_F(Mdi, ScrollBarsAppearForChildrenBeyondTheClientAndScrollThemAll) {
  HWND a = Child(u"A");
  HWND b = Child(u"B");
  auto bars = [&] { return GetWindowLongPtrW(Client, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL); };
  auto place = [&](HWND h) {
    TRect r;
    GetWindowRect(h, &r);
    MapWindowPoints(nullptr, Client, &r);
    return r;
  };
  const int bw = GetSystemMetrics(SM_CXVSCROLL), bh = GetSystemMetrics(SM_CYHSCROLL);
  TRect whole, area;
  GetClientRect(Client, &whole);
  SetWindowPos(b, nullptr, 10, 2, 100, 80, SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(a, nullptr, 20, 20, 100, 80, SWP_NOZORDER | SWP_NOACTIVATE);
  Pump();
  EXPECT_EQ(bars(), 0);
  // Reaching past the right edge takes a horizontal bar; the child's bottom then lies under
  // that bar, so the vertical one is needed too.
  SetWindowPos(a, nullptr, whole.Right - 50, whole.Bottom - 80 - bh / 2, 100, 80, SWP_NOZORDER | SWP_NOACTIVATE);
  Pump();
  ASSERT_EQ(bars(), WS_HSCROLL | WS_VSCROLL);
  GetClientRect(Client, &area);
  EXPECT_EQ(area.Size(), TSize(whole.Width() - bw, whole.Height() - bh));

  // The bar's right arrow moves both children a line to the left.
  SCROLLBARINFO sbi;
  ASSERT_TRUE(GetScrollBarInfo(Client, OBJID_HSCROLL, &sbi));
  ClickAt({sbi.rcScrollBar.Right - sbi.dxyLineButton / 2, sbi.rcScrollBar.CenterPoint().Y});
  EXPECT_EQ(place(b).Left, 10 - bw);
  EXPECT_EQ(place(a).Left, whole.Right - 50 - bw);
  // The wheel over a child scrolls down, no further than its bottom edge.
  Headless().InjectMouseMove(ScreenClient(b).CenterPoint().X, ScreenClient(b).CenterPoint().Y);
  Headless().InjectWheel(-WHEEL_DELTA);
  Pump();
  EXPECT_EQ(place(a).Bottom, area.Bottom);
  EXPECT_EQ(place(b).Top, 2 - (bh - bh / 2));
  EXPECT_EQ(bars(), WS_HSCROLL | WS_VSCROLL);

  // No bars while a child is maximised; back when it is restored.
  SendMessageW(Client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(a), 0);
  Pump();
  EXPECT_EQ(bars(), 0);
  SendMessageW(Client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(a), 0);
  Pump();
  EXPECT_EQ(bars(), WS_HSCROLL | WS_VSCROLL);
  // Everything inside again: the bars go; a smaller client brings one back.
  SetWindowPos(a, nullptr, 30, 30, 100, 80, SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(b, nullptr, 10, 10, 100, 80, SWP_NOZORDER | SWP_NOACTIVATE);
  Pump();
  EXPECT_EQ(bars(), 0);
  TRect frame;
  GetWindowRect(Frame, &frame);
  SetWindowPos(Frame, nullptr, 0, 0, frame.Width(), frame.Height() - (whole.Height() - 100), SWP_NOMOVE | SWP_NOZORDER);
  Pump();
  EXPECT_EQ(bars(), WS_VSCROLL);
}

}  // namespace
}  // namespace vcl::wintest
