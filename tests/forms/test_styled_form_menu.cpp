// The styled form with a main menu: the bar's rows taken from the client area (and given back),
// rows wrapping at a narrow width, the bar at several densities, hit-testing and hot painting,
// a click opening an item's drop-down, F10 entering menu mode; and the styles submenu of the
// system menu (built, checked, sorted, switching the style, kept single across switches,
// removed).
#include "tests/forms/FormsLayerTest.h"

#include <functional>

#include "host/vcl/Application.h"
#include "host/vcl/Menus.h"
#include "host/win/ctl/Menus.h"
#include "tests/win/WinTestUtil.h"

using namespace formstest;

namespace {

// Messages of the form's window seen through a subclass (the styled form's and the hook's
// handling come after).
struct TWindowSpy {
  static inline std::function<void(UINT, WPARAM)> OnMessage;
  static inline WNDPROC Old = nullptr;
  HWND Window;
  explicit TWindowSpy(HWND h) : Window(h) {
    Old = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(h, GWLP_WNDPROC));
    SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
      if (OnMessage) OnMessage(m, wp);
      return CallWindowProcW(Old, w, m, wp, lp);
    }));
  }
  ~TWindowSpy() {
    if (IsWindow(Window)) SetWindowLongPtrW(Window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Old));
    OnMessage = nullptr;
  }
};

class StyledFormMenu : public StyledFormTest {
 protected:
  TForm* f = nullptr;
  TkxStyledForm* s = nullptr;
  TMainMenu* menu = nullptr;

  void Make(int cw = 400) {
    f = NewStyled(s, 100, 100, cw, 200);
    f->Show();
    Pump();
    menu = new TMainMenu(f);
  }
  TMenuItem* AddItem(StringView caption, bool withSub = true) {
    auto* item = new TMenuItem(f);
    item->SetCaption(caption);
    menu->Items()->Add(item);
    if (withSub) {
      auto* sub = new TMenuItem(f);
      sub->SetCaption(u"Entry");
      item->Add(sub);
    }
    return item;
  }
  TkxMainMenuBarStyleHook* Bar() const { return HookOf(f) ? HookOf(f)->MenuBar() : nullptr; }
  // An item's rectangle in window coordinates.
  TRect ItemInWindow(int i) const {
    return Bar()->Items()[size_t(i)].ItemRect.Offsetted(Bar()->BoundsRect().Left, Bar()->BoundsRect().Top);
  }
};

TEST_F(StyledFormMenu, TheBarTakesItsRowFromTheClientAreaAndGivesItBack) {
  Make();
  const int clientBefore = f->ClientHeight(), windowBefore = f->Height();
  EXPECT_EQ(Bar(), nullptr);
  AddItem(u"&File");
  AddItem(u"&Edit");
  AddItem(u"&Help");
  f->SetMenu(menu);
  Pump();
  ASSERT_NE(Bar(), nullptr);
  const int m = GetSystemMetricsForDpi(SM_CYMENU, GetDpiForWindow(f->Handle()));
  EXPECT_EQ(f->Height(), windowBefore);
  EXPECT_EQ(f->ClientHeight(), clientBefore - m);
  // The bar sits right above the client area.
  TPoint client0 = f->ClientToScreen(TPoint(0, 0));
  TRect wr;
  GetWindowRect(f->Handle(), &wr);
  EXPECT_EQ(Bar()->BoundsRect().Bottom, client0.Y - wr.Top);
  EXPECT_EQ(Bar()->BoundsRect().Height(), m);
  // It is hit as the menu, its items are not caption or client.
  const TPoint mid = ScreenOfWindowPoint(f, ItemInWindow(1).CenterPoint());
  EXPECT_EQ(SendMessageW(f->Handle(), WM_NCHITTEST, 0, MAKELPARAM(WORD(mid.X), WORD(mid.Y))), LRESULT(HTMENU));

  f->SetMenu(nullptr);
  Pump();
  EXPECT_EQ(Bar(), nullptr);
  EXPECT_EQ(f->ClientHeight(), clientBefore);
}

TEST_F(StyledFormMenu, TheFormsBorderWidthLiesBelowTheBarInTheStylesWindowColour) {
  Make();
  AddItem(u"&File");
  AddItem(u"&Edit");
  f->SetMenu(menu);
  f->SetStyleElements({seFont, seBorder});
  f->SetColor(clRed);
  Pump();
  ASSERT_NE(Bar(), nullptr);
  const TRect barBefore = Bar()->BoundsRect();
  const int clientBefore = f->ClientWidth();
  f->SetBorderWidth(5);
  Pump();
  EXPECT_EQ(Bar()->BoundsRect(), barBefore) << "the bar keeps the frame's full width";
  EXPECT_EQ(f->ClientWidth(), clientBefore - 10);
  TRect wr;
  GetWindowRect(f->Handle(), &wr);
  const TPoint client0 = f->ClientToScreen(TPoint(0, 0)) - wr.TopLeft();
  EXPECT_EQ(client0, TPoint(barBefore.Left + 5, barBefore.Bottom + 5));
  COLORREF w = ColorToRGB(TStyleManager::ActiveStyle()->GetStyleColor(scWindow));
  const std::uint32_t window = wintest::Px(GetRValue(w), GetGValue(w), GetBValue(w));
  ASSERT_NE(window, 0xFF0000u);
  EXPECT_EQ(wintest::PixelAt(f->Handle(), client0.X + 20, client0.Y - 5), window) << "the strip under the bar";
  EXPECT_EQ(wintest::PixelAt(f->Handle(), client0.X - 5, client0.Y + 20), window) << "the strip on the left";
  EXPECT_EQ(wintest::PixelAt(f->Handle(), client0.X + f->ClientWidth() + 4, client0.Y + f->ClientHeight() + 4),
            window);
  EXPECT_EQ(wintest::PixelAt(f->Handle(), client0.X, client0.Y), 0xFF0000u);
  // A click on the strip is not a click on the bar.
  const TPoint strip = ScreenOfWindowPoint(f, TPoint(client0.X + 20, client0.Y - 3));
  EXPECT_NE(SendMessageW(f->Handle(), WM_NCHITTEST, 0, MAKELPARAM(WORD(strip.X), WORD(strip.Y))), LRESULT(HTMENU));
}

TEST_F(StyledFormMenu, ItemsWrapIntoRowsAtANarrowWidth) {
  Make(400);
  for (StringView c : {u"&File", u"&Edit", u"&View", u"&Window", u"&Tools", u"&Help"}) AddItem(c);
  f->SetMenu(menu);
  Pump();
  ASSERT_NE(Bar(), nullptr);
  const int m = Bar()->RowHeight();
  const int wide = f->ClientHeight();
  EXPECT_EQ(Bar()->BoundsRect().Height(), m);
  // Narrow enough for two or more rows: the client area loses each extra row.
  f->SetWidth(150);
  Pump();
  Bar()->Paint(*f->Canvas());  // the items as the painting lays them out
  const int rows = Bar()->BoundsRect().Height() / m;
  EXPECT_GE(rows, 2);
  EXPECT_EQ(Bar()->BoundsRect().Height() % m, 0);
  EXPECT_EQ(f->ClientHeight(), wide - (rows - 1) * m);
  int lastTop = -1, distinctRows = 0;
  for (const TkxMenuBarItem& it : Bar()->Items()) {
    EXPECT_LE(it.ItemRect.Bottom, Bar()->BoundsRect().Height()) << "every item inside the bar";
    if (it.ItemRect.Top != lastTop) ++distinctRows, lastTop = it.ItemRect.Top;
  }
  EXPECT_EQ(distinctRows, rows) << "height and painting follow the same rows";
}

TEST_F(StyledFormMenu, TheBarFollowsTheWindowsDensityAndPaintsItsHotItem) {
  for (int dpi : {96, 144, 240}) {
    SCOPED_TRACE(dpi);
    platform::MonitorInfo mi;
    mi.Bounds = {0, 0, 3840, 2160};
    mi.WorkArea = {0, 0, 3840, 2100};
    mi.Dpi = dpi;
    mi.Primary = true;
    Headless().SetMonitors({mi});
    Pump();
    Make();
    AddItem(u"&File");
    AddItem(u"&Edit");
    f->SetMenu(menu);
    Pump();
    ASSERT_NE(Bar(), nullptr);
    const int m = GetSystemMetricsForDpi(SM_CYMENU, UINT(dpi));
    EXPECT_EQ(Bar()->RowHeight(), m);
    EXPECT_EQ(Bar()->BoundsRect().Height(), m);
    // The mouse over an item makes it hot: its background is painted anew.
    const TRect item = ItemInWindow(0);
    const TPoint probe(item.Left + 2, item.CenterPoint().Y);
    const std::uint32_t normal = wintest::PixelAt(f->Handle(), probe.X, probe.Y);
    const TPoint at = ScreenOfWindowPoint(f, item.CenterPoint());
    Headless().InjectMouseMove(at.X, at.Y);
    Pump();
    EXPECT_EQ(Bar()->ActiveItem(), 0);
    EXPECT_NE(wintest::PixelAt(f->Handle(), probe.X, probe.Y), normal) << "the hot item is drawn";
    const TPoint away = ScreenOfWindowPoint(f, TPoint(item.Left + 5, Bar()->BoundsRect().Bottom + 30));
    Headless().InjectMouseMove(away.X, away.Y);
    Pump();
    EXPECT_EQ(wintest::PixelAt(f->Handle(), probe.X, probe.Y), normal);
    delete f;
    f = nullptr;
  }
}

TEST_F(StyledFormMenu, AMaximisedMDIChildShowsItsIconAndButtonsWhichCommandTheChild) {
  f = Application->CreateForm<TForm>();
  f->SetPosition(poDesigned);
  f->SetBounds(100, 100, 500, 300);
  f->SetFormStyle(fsMDIForm);
  s = new TkxStyledForm(f);
  menu = new TMainMenu(f);
  AddItem(u"&File");
  AddItem(u"&Edit");
  f->SetMenu(menu);
  f->Show();
  Pump();
  auto* child = new TForm(Application);
  child->SetFormStyle(fsMDIChild);
  child->SetBounds(0, 0, 200, 150);
  child->Show();
  Pump();
  TkxMainMenuBarStyleHook* bar = Bar();
  ASSERT_NE(bar, nullptr);
  const int m = bar->RowHeight();
  EXPECT_FALSE(bar->ShowMDIButtons());
  // Maximised: the child's move tells the frame, whose bar makes room for its icon.
  child->SetWindowState(wsMaximized);
  Pump();
  ASSERT_TRUE(bar->ShowMDIButtons());
  EXPECT_EQ(bar->MDIChild(), child->Handle());
  EXPECT_EQ(bar->MDIIconRect(), TRect(0, 0, m, m));
  EXPECT_EQ(bar->Items()[0].ItemRect.Left, m);
  const int W = bar->BoundsRect().Width(), H = bar->BoundsRect().Height();
  EXPECT_EQ(H, m);
  EXPECT_EQ(bar->MDIButton(mbkClose).Rect, TRect(W - m, 0, W, m));
  EXPECT_EQ(bar->MDIButton(mbkMinimize).Rect, TRect(W - 3 * m, 0, W - 2 * m, m));
  // No room left after the items: the buttons take a row of their own.
  const int end = bar->Items()[1].ItemRect.Right;
  EXPECT_EQ(bar->GetMenuHeight(end + 3 * m), m);
  EXPECT_EQ(bar->GetMenuHeight(end + 3 * m - 1), 2 * m);
  // The keyboard's ring: Left from the first item to the child's system menu, the form's, the
  // last item; Right back round.
  std::vector<std::string> ring;
  HWND ringProbe = wintest::MakeWindow(WS_POPUP, TRect(0, 0, 10, 10), nullptr, 0,
                                   [&](HWND, UINT msg, WPARAM, LPARAM, LRESULT&) {
                                     if (msg == WM_USER + 77)
                                       ring.push_back(bar->MDIChildSysMenuActive() ? "child"
                                                      : bar->SysMenuActive()      ? "form"
                                                                                  : std::to_string(bar->ActiveItem()));
                                     return false;
                                   });
  for (WORD key : {VK_LEFT, VK_LEFT, VK_LEFT, VK_RIGHT, VK_RIGHT, VK_RIGHT}) {
    PostMessageW(f->Handle(), WM_KEYDOWN, key, 0);
    PostMessageW(ringProbe, WM_USER + 77, 0, 0);
  }
  PostMessageW(f->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
  bar->SetMenuActive(true);
  bar->MenuEnter(false);
  EXPECT_EQ(ring, (std::vector<std::string>{"child", "form", "1", "form", "child", "0"}));
  DestroyWindow(ringProbe);
  // The mouse over a button paints it hot.
  const TRect restore = bar->MDIButton(mbkRestore).Rect.Offsetted(bar->BoundsRect().Left, bar->BoundsRect().Top);
  const TPoint probe(restore.Left + 1, restore.Top + 1);
  const std::uint32_t normal = wintest::PixelAt(f->Handle(), probe.X, probe.Y);
  const TPoint at = ScreenOfWindowPoint(f, restore.CenterPoint());
  Headless().InjectMouseMove(at.X, at.Y);
  Pump();
  EXPECT_EQ(bar->HotMDIButton(), int(mbkRestore));
  EXPECT_NE(wintest::PixelAt(f->Handle(), probe.X, probe.Y), normal);
  // A click on restore restores the child, and the buttons go.
  Headless().InjectClick(at.X, at.Y);
  Pump();
  EXPECT_FALSE(IsZoomed(child->Handle()));
  EXPECT_FALSE(bar->ShowMDIButtons());
  EXPECT_EQ(bar->Items()[0].ItemRect.Left, 0);
  // Maximised again, a click on close frees it (caFree) and the buttons go with it.
  child->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
  child->SetWindowState(wsMaximized);
  Pump();
  ASSERT_TRUE(bar->ShowMDIButtons());
  const TRect close = bar->MDIButton(mbkClose).Rect.Offsetted(bar->BoundsRect().Left, bar->BoundsRect().Top);
  const TPoint at2 = ScreenOfWindowPoint(f, close.CenterPoint());
  Headless().InjectClick(at2.X, at2.Y);
  Pump();
  EXPECT_EQ(f->MDIChildCount(), 0);
  EXPECT_FALSE(bar->ShowMDIButtons());
}

TEST_F(StyledFormMenu, AClickOpensTheItemsDropDownAndAnEntryWithoutOneRuns) {
  Make();
  TMenuItem* file = AddItem(u"&File");
  TMenuItem* run = AddItem(u"&Run", false);
  TRecorder rec;
  run->SetOnClick(TNotifyEvent(&rec, &TRecorder::Click));
  f->SetMenu(menu);
  Pump();
  ASSERT_NE(Bar(), nullptr);
  std::vector<HMENU> opened;
  TWindowSpy spy(f->Handle());
  TWindowSpy::OnMessage = [&](UINT msg, WPARAM wp) {
    if (msg == WM_INITMENUPOPUP) opened.push_back(reinterpret_cast<HMENU>(wp));
    if (msg == WM_ENTERIDLE && TrackedMenu()) {
      // The drop-down is open: closed again, the bar stays in keyboard menu mode until Escape.
      EndMenu();
      PostMessageW(f->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    }
  };
  const TPoint at = ScreenOfWindowPoint(f, ItemInWindow(0).CenterPoint());
  Headless().InjectClick(at.X, at.Y);
  Pump();
  ASSERT_FALSE(opened.empty());
  EXPECT_EQ(opened.front(), file->Handle());
  EXPECT_EQ(rec.Count("click"), 0);
  EXPECT_FALSE(Bar()->InMenuLoop());
  // An item without entries is a command of its own.
  const TPoint at2 = ScreenOfWindowPoint(f, ItemInWindow(1).CenterPoint());
  Headless().InjectClick(at2.X, at2.Y);
  Pump();
  EXPECT_EQ(rec.Count("click"), 1);
}

TEST_F(StyledFormMenu, F10AndAltEnterMenuModeOnTheFirstItem) {
  Make();
  AddItem(u"&File");
  AddItem(u"&Edit");
  f->SetMenu(menu);
  Pump();
  ASSERT_NE(Bar(), nullptr);
  // A window of its own runs the probe when the menu loop takes its posted message.
  struct TState {
    bool Active = false, Keyboard = false;
    int Item = -2;
  } seen;
  HWND probe = wintest::MakeWindow(WS_POPUP, TRect(0, 0, 10, 10), nullptr, 0,
                                   [&](HWND, UINT msg, WPARAM, LPARAM, LRESULT&) {
                                     if (msg == WM_USER + 77)
                                       seen = {Bar()->MenuActive(), Bar()->EnterWithKeyboard(), Bar()->ActiveItem()};
                                     return false;
                                   });
  TWindowSpy spy(f->Handle());
  int keyMenus = 0;
  TWindowSpy::OnMessage = [&](UINT msg, WPARAM wp) {
    if (msg == WM_SYSCOMMAND && (wp & 0xFFF0) == SC_KEYMENU) {
      ++keyMenus;
      PostMessageW(probe, WM_USER + 77, 0, 0);
    }
  };
  for (WORD key : {WORD(VK_F10), WORD(VK_MENU)}) {
    SCOPED_TRACE(key);
    seen = TState{};
    f->SetFocus();
    Headless().InjectKey(key, true);
    Headless().InjectKey(key, false);
    Pump();
    EXPECT_TRUE(seen.Active) << "menu mode while the loop ran";
    EXPECT_TRUE(seen.Keyboard);
    EXPECT_EQ(seen.Item, 0);
    EXPECT_FALSE(Bar()->InMenuLoop()) << "and left when the queue ran dry";
  }
  EXPECT_EQ(keyMenus, 2);
  DestroyWindow(probe);
}

TEST_F(StyledFormMenu, AltAndALetterOpensThatItemsDropDown) {
  Make();
  AddItem(u"&File");
  TMenuItem* edit = AddItem(u"&Edit");
  f->SetMenu(menu);
  Pump();
  ASSERT_NE(Bar(), nullptr);
  std::vector<HMENU> opened;
  TWindowSpy spy(f->Handle());
  TWindowSpy::OnMessage = [&](UINT msg, WPARAM wp) {
    if (msg == WM_INITMENUPOPUP) opened.push_back(reinterpret_cast<HMENU>(wp));
    if (msg == WM_ENTERIDLE && TrackedMenu()) {
      EndMenu();
      PostMessageW(f->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    }
  };
  f->SetFocus();
  Headless().InjectKey(VK_MENU, true);
  Headless().InjectKey('E', true);
  Headless().InjectKey('E', false);
  Headless().InjectKey(VK_MENU, false);
  Pump();
  ASSERT_FALSE(opened.empty());
  EXPECT_EQ(opened.front(), edit->Handle());
  EXPECT_FALSE(Bar()->InMenuLoop());
}

// ---- the styles submenu --------------------------------------------------------------------------

class StylesMenu : public StyledFormTest {
 protected:
  TForm* f = nullptr;
  TkxStyledForm* s = nullptr;
  HMENU Sys() const { return GetSystemMenu(f->Handle(), false); }
  // The popup item's position (-1 when absent) and the submenu.
  int PopupAt(HMENU& sub) const {
    for (int i = 0; i < GetMenuItemCount(Sys()); ++i)
      if ((sub = GetSubMenu(Sys(), i))) return i;
    sub = nullptr;
    return -1;
  }
  static String ItemText(HMENU m, int i) {
    Char buf[64] = {};
    GetMenuStringW(m, UINT(i), buf, 63, MF_BYPOSITION);
    return String(buf);
  }
  void Make() {
    f = NewStyled(s);
    f->Show();
    Pump();
  }
};

TEST_F(StylesMenu, ListsEveryStyleChecksTheActiveOneAndSwitchesTheStyle) {
  Make();
  const int before = GetMenuItemCount(Sys());
  s->SetShowStylesMenu(true);
  HMENU sub;
  const int at = PopupAt(sub);
  ASSERT_GE(at, 0);
  // Before the last two entries of the standard system menu, after a separator of its own.
  EXPECT_EQ(at, before - 2 + 1);
  EXPECT_TRUE(GetMenuState(Sys(), UINT(at - 1), MF_BYPOSITION) & MF_SEPARATOR);
  EXPECT_EQ(ItemText(Sys(), at), u"Styles");
  MENUITEMINFOW info;
  info.fMask = MIIM_ID;
  ASSERT_TRUE(GetMenuItemInfoW(Sys(), UINT(at), true, &info));
  EXPECT_EQ(info.wID, KXM_STYLESMENU);
  const std::vector<String> names = TStyleManager::StyleNames();
  ASSERT_EQ(GetMenuItemCount(sub), int(names.size()));
  int checked = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(ItemText(sub, int(i)), names[i]);
    EXPECT_EQ(GetMenuItemID(sub, int(i)), KXM_STYLESMENUFIRST + i);
    if (GetMenuState(sub, UINT(i), MF_BYPOSITION) & MF_CHECKED) {
      ++checked;
      EXPECT_EQ(names[i], u"Glow");
    }
  }
  EXPECT_EQ(checked, 1);

  // Choosing an entry switches the application style; the check follows, and the submenu stays
  // the only one.
  const auto dark = std::find(names.begin(), names.end(), String(u"Windows10 Dark"));
  ASSERT_NE(dark, names.end());
  const size_t di = size_t(dark - names.begin());
  SendMessageW(f->Handle(), WM_SYSCOMMAND, KXM_STYLESMENUFIRST + di, 0);
  Pump();
  EXPECT_EQ(TStyleManager::ActiveStyle()->Name(), u"Windows10 Dark");
  int popups = 0;
  for (int i = 0; i < GetMenuItemCount(Sys()); ++i) popups += GetSubMenu(Sys(), i) != nullptr;
  EXPECT_EQ(popups, 1);
  EXPECT_EQ(GetMenuItemCount(Sys()), before + 2);
  PopupAt(sub);
  checked = 0;
  for (int i = 0; i < GetMenuItemCount(sub); ++i) checked += (GetMenuState(sub, UINT(i), MF_BYPOSITION) & MF_CHECKED) != 0;
  EXPECT_EQ(checked, 1);
  EXPECT_TRUE(GetMenuState(sub, UINT(di), MF_BYPOSITION) & MF_CHECKED);
  // A command past the list is not a style (left to the default handling).
  SendMessageW(f->Handle(), WM_SYSCOMMAND, KXM_STYLESMENUFIRST + names.size() + 1, 0);
  EXPECT_EQ(TStyleManager::ActiveStyle()->Name(), u"Windows10 Dark");

  // Switched off: separator and entry go, the system menu is as it was.
  s->SetShowStylesMenu(false);
  EXPECT_EQ(PopupAt(sub), -1);
  EXPECT_EQ(GetMenuItemCount(Sys()), before);
}

TEST_F(StylesMenu, SortedItemsKeepTheCommandOfTheirPlaceAndTheCaptionIsRenamed) {
  Make();
  s->SetStylesMenuSorted(true);
  s->SetShowStylesMenu(true);
  s->SetStylesMenuCaption(u"Themes");
  HMENU sub;
  const int at = PopupAt(sub);
  ASSERT_GE(at, 0);
  EXPECT_EQ(ItemText(Sys(), at), u"Themes");
  const std::vector<String> names = TStyleManager::StyleNames();
  ASSERT_EQ(GetMenuItemCount(sub), int(names.size()));
  for (int i = 0; i + 1 < GetMenuItemCount(sub); ++i)
    EXPECT_LE(detail::CompareTextIgnoreCase(ItemText(sub, i), ItemText(sub, i + 1)), 0);
  for (int i = 0; i < GetMenuItemCount(sub); ++i) {
    const UINT id = GetMenuItemID(sub, i);
    ASSERT_GE(id, KXM_STYLESMENUFIRST);
    EXPECT_EQ(names[id - KXM_STYLESMENUFIRST], ItemText(sub, i));
  }
}

}  // namespace
