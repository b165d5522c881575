// Window menus: SetMenu/GetMenu and the frame, GetMenuBarInfo, HiliteMenuItem, the system menu,
// menus loaded from in-memory templates and item bitmaps the owner measures and draws.
#include <cstdint>
#include <vector>

#include "host/gdi/LastError.h"
#include "host/platform/headless/HeadlessBackend.h"
#include "host/win/ctl/Menus.h"
#include "tests/win/WinTestUtil.h"

using namespace vcl;
using namespace vcl::wintest;

namespace {

// The tests use the WinTest helpers as they are; each builds its own windows and menus.
class WindowMenus : public WinTest {};

// Returns the client rectangle in client coordinates, so its Height is the height of the client
// area.
TRect Client(HWND h) {
  TRect r;
  GetClientRect(h, &r);
  return r;
}

}  // namespace

TEST_F(WindowMenus, SetMenuTakesALineOfTheFrame) {
  HWND top = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, TRect(100, 100, 500, 400));
  HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, TRect(0, 0, 50, 50), top);
  HMENU bar = CreateMenu();
  AppendMenuW(bar, MF_STRING, 1, u"&File");
  // Measured before any menu is set, so each case can expect either this height or this height
  // less one menu line.
  const int before = Client(top).Height();
  struct Case {
    const char* Name;
    HWND Window;
    HMENU Menu;
    BOOL Result;
    HMENU After;
    int ClientHeight;
  };
  // A one-line menu bar takes SM_CYMENU from the client area.
  const int cyMenu = GetSystemMetrics(SM_CYMENU);
  // The cases run in order and each starts from the state the previous one left: "not a menu"
  // fails and keeps bar, "removed" restores the full height, and a child window cannot take a menu
  // at all.
  const Case cases[] = {
      {"set", top, bar, true, bar, before - cyMenu},
      {"set again", top, bar, true, bar, before - cyMenu},
      {"not a menu", top, reinterpret_cast<HMENU>(std::uintptr_t(0x4321)), false, bar, before - cyMenu},
      {"removed", top, nullptr, true, nullptr, before},
      {"a child has none", child, bar, false, nullptr, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(SetMenu(c.Window, c.Menu), c.Result);
    EXPECT_EQ(GetMenu(c.Window), c.After);
    EXPECT_EQ(Client(c.Window).Height(), c.ClientHeight);
  }

  // The bar lies between the caption and the client area.
  SetMenu(top, bar);
  MENUBARINFO mbi;
  ASSERT_TRUE(GetMenuBarInfo(top, OBJID_MENU, 0, &mbi));
  EXPECT_EQ(mbi.hMenu, bar);
  EXPECT_EQ(mbi.rcBar.Height(), cyMenu);
  TPoint origin{0, 0};
  ClientToScreen(top, &origin);
  // The bar's bottom lies at or above the client area's top edge in screen coordinates.
  EXPECT_LE(mbi.rcBar.Bottom, origin.Y);
  EXPECT_FALSE(GetMenuBarInfo(child, OBJID_MENU, 0, &mbi));
  // A cbSize that fits no MENUBARINFO makes the call fail.
  mbi.cbSize = 3;
  EXPECT_FALSE(GetMenuBarInfo(top, OBJID_MENU, 0, &mbi));
  SetMenu(top, nullptr);
  DestroyMenu(bar);
}

// HiliteMenuItem sets or clears MF_HILITE on the item, addressed by position or by command.
TEST_F(WindowMenus, HiliteMenuItemSetsAndClearsTheHighlight) {
  HWND top = MakeWindow(WS_OVERLAPPEDWINDOW, TRect(0, 0, 200, 200));
  HMENU m = CreateMenu();
  AppendMenuW(m, MF_STRING, 10, u"A");
  AppendMenuW(m, MF_STRING, 11, u"B");
  struct Case {
    UINT Item, Flags;
    BOOL Result;
    UINT StateOfB;
  };
  // The cases run in order, so the last one, at a position that does not exist, fails and leaves B
  // highlighted from the case before it.
  const Case cases[] = {
      {1, MF_BYPOSITION | MF_HILITE, true, MF_HILITE},
      {11, MF_BYCOMMAND | MF_UNHILITE, true, 0},
      {11, MF_BYCOMMAND | MF_HILITE, true, MF_HILITE},
      {7, MF_BYPOSITION | MF_HILITE, false, MF_HILITE},  // no such item
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HiliteMenuItem(top, m, c.Item, c.Flags), c.Result);
    EXPECT_EQ(GetMenuState(m, 11, MF_BYCOMMAND) & MF_HILITE, c.StateOfB);
  }
  // Item A was never addressed, so no case above may have highlighted it.
  EXPECT_EQ(GetMenuState(m, 10, MF_BYCOMMAND) & MF_HILITE, 0u);
  DestroyMenu(m);
}

TEST_F(WindowMenus, TheSystemMenuFollowsTheWindowsStyle) {
  struct Case {
    const char* Name;
    DWORD Style;
    bool HasMenu;
    UINT SizeState, MinState, MaxState;
  };
  // A captioned pop-up with a system menu but no sizing frame and no minimize or maximize box
  // shows Size, Minimize and Maximize grayed.
  const Case cases[] = {
      {"overlapped", WS_OVERLAPPEDWINDOW, true, 0, 0, 0},
      {"fixed dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU, true, MF_GRAYED, MF_GRAYED, MF_GRAYED},
      {"no system menu", WS_POPUP | WS_CAPTION, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    HWND w = MakeWindow(c.Style, TRect(0, 0, 300, 200));
    HMENU sys = GetSystemMenu(w, false);
    EXPECT_EQ(sys != nullptr, c.HasMenu);
    if (sys) {
      EXPECT_EQ(GetSystemMenu(w, false), sys);  // the same menu each time
      EXPECT_EQ(GetMenuItemCount(sys), 7);
      // Restore is grayed in every case because the window is neither minimized nor maximized.
      EXPECT_EQ(GetMenuState(sys, UINT(SC_RESTORE), MF_BYCOMMAND) & MF_GRAYED, UINT(MF_GRAYED));
      EXPECT_EQ(GetMenuState(sys, UINT(SC_SIZE), MF_BYCOMMAND) & MF_GRAYED, c.SizeState);
      EXPECT_EQ(GetMenuState(sys, UINT(SC_MINIMIZE), MF_BYCOMMAND) & MF_GRAYED, c.MinState);
      EXPECT_EQ(GetMenuState(sys, UINT(SC_MAXIMIZE), MF_BYCOMMAND) & MF_GRAYED, c.MaxState);
      EXPECT_EQ(GetMenuState(sys, UINT(SC_CLOSE), MF_BYCOMMAND) & MF_GRAYED, 0u);
      // Reverting with bRevert true returns null and destroys the copy handed out above.
      EXPECT_EQ(GetSystemMenu(w, true), nullptr);
      EXPECT_FALSE(IsMenu(sys));  // reverting destroyed the copy
    }
    DestroyWindow(w);
  }
}

namespace {

// Appends the UTF-16 code units of s and then its terminating zero, as a menu template stores item
// text.
void Push(std::vector<WORD>& t, const char16_t* s) {
  for (; *s; ++s) t.push_back(WORD(*s));
  t.push_back(0);
}

}  // namespace

// Builds a classic and an extended menu template in memory, and checks that LoadMenuIndirectW
// builds both and refuses an unknown version.
TEST_F(WindowMenus, LoadMenuIndirectBuildsBothTemplateFormats) {
  // Classic: &File { &Open (1), separator, E&xit (2, last) }, &Help (3, last).
  std::vector<WORD> t = {0, 0};
  // A pop-up item in the classic format has flags and text but no id; its sub-items follow right
  // after it.
  t.push_back(WORD(MF_POPUP));
  Push(t, u"&File");
  // A plain item is written as flags, id and text; flags of 0 mean an ordinary string item.
  t.push_back(0);
  t.push_back(1);
  Push(t, u"&Open");
  t.push_back(0);
  t.push_back(0);
  t.push_back(0);  // separator: no flags, no id, no text
  // The flag 0x80 marks the last item of its level, here ending the File pop-up and then the top
  // level at Help.
  t.push_back(0x80);
  t.push_back(2);
  Push(t, u"E&xit");
  t.push_back(0x80);
  t.push_back(3);
  Push(t, u"&Help");
  HMENU m = LoadMenuIndirectW(t.data());
  ASSERT_TRUE(m);
  // Two top-level items, File and Help, and File holds Open, the separator and Exit.
  EXPECT_EQ(GetMenuItemCount(m), 2);
  HMENU file = GetSubMenu(m, 0);
  ASSERT_TRUE(file);
  EXPECT_EQ(GetMenuItemCount(file), 3);
  EXPECT_EQ(GetMenuString(file, 2, MF_BYPOSITION), u"E&xit");
  EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION) & MF_SEPARATOR, UINT(MF_SEPARATOR));
  EXPECT_EQ(GetMenuItemID(m, 1), 3u);
  DestroyMenu(m);

  // Extended: header {1, 4, help id}, then items of DWORD type, state, id, WORD flags, text.
  std::vector<WORD> x = {1, 4, 0, 0};
  // Pads to a DWORD boundary, writes type, state and id as low-high WORD pairs, and then the flags
  // WORD and the text.
  auto item = [&](DWORD type, DWORD state, DWORD id, WORD flags, const char16_t* s) {
    while (x.size() % 2) x.push_back(0);  // DWORD aligned
    for (DWORD v : {type, state, id}) {
      x.push_back(WORD(v & 0xFFFF));
      x.push_back(WORD(v >> 16));
    }
    x.push_back(flags);
    Push(x, s);
  };
  // Flags 0x01 mark a pop-up item; in the extended format a DWORD help id follows it, aligned,
  // before its sub-items.
  item(MFT_STRING, 0, 100, 0x01, u"&Edit");
  while (x.size() % 2) x.push_back(0);
  x.push_back(0);  // the pop-up's help id
  x.push_back(0);
  // Wrap is the last item of the Edit pop-up and View the last item of the top level, both marked
  // with 0x80.
  item(MFT_STRING, MFS_CHECKED, 101, 0x80, u"&Wrap");
  item(MFT_STRING, MFS_GRAYED, 102, 0x80, u"&View");
  HMENU e = LoadMenuIndirectW(x.data());
  ASSERT_TRUE(e);
  EXPECT_EQ(GetMenuItemCount(e), 2);
  HMENU edit = GetSubMenu(e, 0);
  ASSERT_TRUE(edit);
  EXPECT_EQ(GetMenuState(edit, 101, MF_BYCOMMAND) & MF_CHECKED, UINT(MF_CHECKED));
  // View is found through the top-level menu by its command, and its MFS_GRAYED state reads back
  // as MF_GRAYED.
  EXPECT_EQ(GetMenuState(e, 102, MF_BYCOMMAND) & MF_GRAYED, UINT(MF_GRAYED));
  DestroyMenu(e);

  // A template version of 7 is neither format, so no menu is built.
  const WORD unknown[] = {7, 0, 0, 0};
  EXPECT_EQ(LoadMenuIndirectW(unknown), nullptr);
}

TEST_F(WindowMenus, AppendInsertAndModifyKeepWhatWin32Keeps) {
  HMENU m = CreatePopupMenu();
  struct Case {
    const char* Name;
    UINT Flags;
    UINT State;  // GetMenuState afterwards
  };
  // Each case appends one item and inserts another at position 0; both must report the same state,
  // and a separator reports itself grayed and disabled too.
  const Case cases[] = {
      {"separator: grayed", MF_SEPARATOR, MF_SEPARATOR | MF_GRAYED | MF_DISABLED},
      {"MF_DEFAULT is not kept", MF_STRING | MF_DEFAULT, 0},
      {"checked and grayed are", MF_STRING | MF_CHECKED | MF_GRAYED, MF_CHECKED | MF_GRAYED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_TRUE(AppendMenuW(m, c.Flags, 0, (c.Flags & MF_SEPARATOR) ? nullptr : u"x"));
    UINT pos = UINT(GetMenuItemCount(m) - 1);
    EXPECT_EQ(GetMenuState(m, pos, MF_BYPOSITION), c.State);
    ASSERT_TRUE(InsertMenuW(m, 0, MF_BYPOSITION | c.Flags, 0, (c.Flags & MF_SEPARATOR) ? nullptr : u"x"));
    EXPECT_EQ(GetMenuState(m, 0, MF_BYPOSITION), c.State);
  }
  // MF_DEFAULT was dropped both times, so there is no default item even when disabled items count.
  EXPECT_EQ(GetMenuDefaultItem(m, true, GMDI_USEDISABLED), UINT(-1));
  // A sub-menu handle that is not a menu is refused by every way of adding or changing an item,
  // and the menu is left as it was.
  AppendMenuW(m, MF_STRING, 60, u"Target");
  // Target is the last item, at position count - 1, which must still have no sub-menu after each
  // refused call.
  const int count = GetMenuItemCount(m);
  const UINT_PTR notAMenu = 0x7777;
  MENUITEMINFOW sub;
  sub.fMask = MIIM_SUBMENU | MIIM_STRING;
  sub.hSubMenu = reinterpret_cast<HMENU>(notAMenu);
  sub.dwTypeData = const_cast<Char*>(u"bad");
  struct Refused {
    const char* Name;
    std::function<BOOL()> Do;
  };
  // Every route is given the same non-menu handle 0x7777 and must fail before changing anything.
  const Refused refused[] = {
      {"AppendMenu", [&] { return AppendMenuW(m, MF_POPUP, notAMenu, u"bad"); }},
      {"InsertMenu", [&] { return InsertMenuW(m, 0, MF_BYPOSITION | MF_POPUP, notAMenu, u"bad"); }},
      {"ModifyMenu", [&] { return ModifyMenuW(m, 60, MF_BYCOMMAND | MF_POPUP, notAMenu, u"bad"); }},
      {"InsertMenuItem", [&] { return InsertMenuItemW(m, 0, true, &sub); }},
      {"SetMenuItemInfo", [&] { return SetMenuItemInfoW(m, 60, false, &sub); }},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.Name);
    EXPECT_FALSE(r.Do());
    EXPECT_EQ(GetMenuItemCount(m), count);
    EXPECT_EQ(GetMenuString(m, 60, MF_BYCOMMAND), u"Target");
    EXPECT_EQ(GetSubMenu(m, UINT(count - 1)), nullptr);
  }

  // ModifyMenu changes the text, id and flags it is given; the item data, the check-mark
  // bitmaps and the default state stay.
  AppendMenuW(m, MF_STRING, 50, u"Old");
  MENUITEMINFOW mi;
  mi.fMask = MIIM_DATA;
  mi.dwItemData = 1234;
  ASSERT_TRUE(SetMenuItemInfoW(m, 50, false, &mi));
  ASSERT_TRUE(SetMenuDefaultItem(m, 50, false));
  // The item changes its id from 50 to 51 and gains a check mark; later lookups must use 51.
  ASSERT_TRUE(ModifyMenuW(m, 50, MF_BYCOMMAND | MF_STRING | MF_CHECKED, 51, u"New"));
  EXPECT_EQ(GetMenuString(m, 51, MF_BYCOMMAND), u"New");
  mi.fMask = MIIM_DATA | MIIM_STATE;
  ASSERT_TRUE(GetMenuItemInfoW(m, 51, false, &mi));
  EXPECT_EQ(mi.dwItemData, 1234u);
  // The default state set before ModifyMenu survives next to the new check.
  EXPECT_EQ(mi.fState, MFS_DEFAULT | MFS_CHECKED);
  DestroyMenu(m);
}

namespace {

// Appends a pop-up item with the given id and text to the end of parent, and returns its new,
// empty sub-menu; DestroyMenu on the parent destroys it along with the parent.
HMENU PopupItem(HMENU parent, UINT id, const Char* text) {
  HMENU sub = CreatePopupMenu();
  MENUITEMINFOW mii{};
  mii.cbSize = sizeof mii;
  mii.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
  mii.wID = id;
  mii.hSubMenu = sub;
  mii.dwTypeData = const_cast<Char*>(text);
  InsertMenuItemW(parent, UINT(GetMenuItemCount(parent)), true, &mii);
  return sub;
}

// The buffer starts zeroed, so a failed lookup gives an empty string; at most 31 characters are
// read.
String TextOf(HMENU menu, UINT id) {
  Char buf[32] = {};
  GetMenuStringW(menu, id, buf, 32, MF_BYCOMMAND);
  return String(buf);
}

}  // namespace

TEST_F(WindowMenus, CommandsAreFoundInTheSystemsOrder) {
  HMENU root = CreatePopupMenu();
  // Root holds, in order: pop-up A (5) holding command 3, command five (5), command three (3), and
  // pop-up B (9) holding command 4.
  HMENU a = PopupItem(root, 5, u"A");
  AppendMenuW(a, MF_STRING, 3, u"three in A");
  AppendMenuW(root, MF_STRING, 5, u"five");
  AppendMenuW(root, MF_STRING, 3, u"three");
  HMENU b = PopupItem(root, 9, u"B");
  AppendMenuW(b, MF_STRING, 4, u"four in B");
  struct Case {
    UINT Id;
    const char16_t* Text;
  };
  const Case cases[] = {
      {3, u"three in A"},  // a sub-menu is searched where it stands
      {5, u"five"},        // a command item wins over a popup item with the same number
      {9, u"B"},           // a popup item is found when nothing else carries the number
      {4, u"four in B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Id);
    EXPECT_EQ(TextOf(root, c.Id), String(c.Text));
  }
  // A number that no item carries reports -1.
  EXPECT_EQ(GetMenuState(root, 42, MF_BYCOMMAND), UINT(-1));
  // The default item is looked for in the menu's own level only: the first item with the
  // number there, a popup item included; a command inside a sub-menu is not found.
  EXPECT_FALSE(SetMenuDefaultItem(root, 4, false));
  ASSERT_TRUE(SetMenuDefaultItem(root, 5, false));
  EXPECT_EQ(GetMenuDefaultItem(root, true, 0), 0u);  // popup A, before the command "five"
  ASSERT_TRUE(SetMenuDefaultItem(root, 9, false));
  // Pop-up B stands at position 3; asked by command instead of position, the same default reads
  // back as 9.
  EXPECT_EQ(GetMenuDefaultItem(root, true, 0), 3u);
  EXPECT_EQ(GetMenuDefaultItem(root, false, 0), 9u);
  DestroyMenu(root);
}

// CheckMenuRadioItem searches the whole tree by command and works on the menu where the first
// command in the range was found.
TEST_F(WindowMenus, RadioGroupsAcrossSubMenus) {
  HMENU bar = CreateMenu();
  HMENU a = PopupItem(bar, 100, u"A");
  HMENU b = PopupItem(bar, 101, u"B");
  AppendMenuW(a, MF_STRING | MF_CHECKED, 10, u"ten");
  AppendMenuW(a, MF_STRING, 11, u"eleven");
  AppendMenuW(b, MF_STRING | MF_CHECKED, 12, u"twelve");
  auto checked = [&](UINT id) { return (GetMenuState(bar, id, MF_BYCOMMAND) & MF_CHECKED) != 0; };
  // The group is the menu of the first command found; items elsewhere are left alone.
  EXPECT_TRUE(CheckMenuRadioItem(bar, 10, 12, 11, MF_BYCOMMAND));
  EXPECT_FALSE(checked(10));
  EXPECT_TRUE(checked(11));
  EXPECT_TRUE(checked(12));
  // A check item outside the group: the group is cleared and the call answers FALSE.
  EXPECT_FALSE(CheckMenuRadioItem(bar, 10, 11, 12, MF_BYCOMMAND));
  // The group in A is cleared, but 12 sits in B and keeps its check.
  EXPECT_FALSE(checked(11));
  EXPECT_TRUE(checked(12));
  // A range with nothing in it.
  EXPECT_FALSE(CheckMenuRadioItem(bar, 200, 300, 250, MF_BYCOMMAND));
  DestroyMenu(bar);
}

TEST_F(WindowMenus, NestingIsLimited) {
  // Built from the top down and from the bottom up, a tree may have 30 levels, not 31.
  HMENU top = CreatePopupMenu();
  HMENU at = top;
  // top counts as level 1, so this loop makes levels 2 to 30 and leaves at on the deepest one.
  for (int level = 2; level <= 30; ++level) {
    HMENU sub = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuW(at, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"deeper")) << level;
    at = sub;
  }
  HMENU extra = CreatePopupMenu();
  EXPECT_FALSE(AppendMenuW(at, MF_POPUP, reinterpret_cast<UINT_PTR>(extra), u"too deep"));
  HMENU outer = CreatePopupMenu();
  // Putting the 30-level tree under another menu would make 31 levels, so it is refused.
  EXPECT_FALSE(AppendMenuW(outer, MF_POPUP, reinterpret_cast<UINT_PTR>(top), u"too deep"));
  MENUITEMINFOW mii{};
  mii.cbSize = sizeof mii;
  mii.fMask = MIIM_SUBMENU;
  mii.hSubMenu = top;
  // InsertMenuItemW refuses the same nesting, and the refusal leaves outer with no items.
  EXPECT_FALSE(InsertMenuItemW(outer, 0, true, &mii));
  EXPECT_EQ(GetMenuItemCount(outer), 0);
  AppendMenuW(at, MF_STRING, 1, u"leaf");  // a plain item at the deepest level is fine
  EXPECT_EQ(GetMenuItemCount(at), 1);
  DestroyMenu(top);
  DestroyMenu(extra);
  DestroyMenu(outer);
}

TEST_F(WindowMenus, TrackingStartsWithInitMenuAndSkipsAnEmptyPopup) {
  HWND owner = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, TRect(0, 0, 300, 300));
  HMENU empty = CreatePopupMenu();
  HMENU filled = CreatePopupMenu();
  // Fills filled the first time it is initialised while still empty, and closes the menu at the
  // first idle so each TrackPopupMenu returns.
  Handlers()[owner] = [&](HWND, UINT m, WPARAM wp, LPARAM, LRESULT&) {
    if (m == WM_INITMENUPOPUP && HMENU(wp) == filled && GetMenuItemCount(filled) == 0)
      AppendMenuW(filled, MF_STRING, 7, u"Added");
    if (m == WM_ENTERIDLE) EndMenu();
    return false;
  };
  // The expected sequences below list only these messages, in the order the owner receives them.
  const std::vector<UINT> watched{WM_ENTERMENULOOP, WM_INITMENU,    WM_INITMENUPOPUP,
                                  WM_MENUSELECT,    WM_ENTERIDLE,   WM_EXITMENULOOP};
  struct Case {
    const char* Name;
    HMENU Menu;
    std::vector<UINT> Messages;
  };
  // The empty pop-up is initialised but has nothing to show, so tracking ends with no idle or
  // selection; the filled one is shown, idles once and reports its selection as it closes.
  const Case cases[] = {
      {"empty: not shown", empty,
       {WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_EXITMENULOOP}},
      {"filled by its handler: shown", filled,
       {WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_ENTERIDLE, WM_MENUSELECT,
        WM_EXITMENULOOP}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Log().clear();
    // Without TPM_RETURNCMD the result reports success rather than a command, so 0 for the empty
    // menu and 1 for the shown one.
    int r = TrackPopupMenu(c.Menu, 0, 20, 20, 0, owner, nullptr);
    EXPECT_EQ(Msgs(owner, watched), c.Messages);
    if (c.Menu == empty) EXPECT_EQ(r, 0);
    else EXPECT_EQ(r, 1);  // closed without a choice
  }
  // The menu handle travels with WM_INITMENU.
  const Logged* init = Last(owner, WM_INITMENU);
  ASSERT_TRUE(init);
  EXPECT_EQ(HMENU(init->WParam), filled);
  DestroyMenu(empty);
  DestroyMenu(filled);
}

TEST_F(WindowMenus, TheBarShowsItsItemsAndOpensThemWhenClicked) {
  HMENU bar = CreateMenu();
  HMENU file = PopupItem(bar, 100, u"&File");
  AppendMenuW(file, MF_STRING, 10, u"&Open");
  AppendMenuW(bar, MF_STRING, 30, u"&Help");
  AppendMenuW(bar, MF_STRING | MF_GRAYED, 31, u"Gray");
  HWND top = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, TRect(100, 100, 500, 400));
  ASSERT_TRUE(SetMenu(top, bar));
  // Pumping lets the frame lay out and paint the bar before it is measured.
  Pump();

  // Items side by side across the bar's line, from its left end.
  MENUBARINFO whole;
  ASSERT_TRUE(GetMenuBarInfo(top, OBJID_MENU, 0, &whole));
  std::vector<TRect> items;
  // Index 0 is the whole bar and indexes 1 to 3 are its items, so each item starts where the one
  // before it ended.
  for (LONG i = 1; i <= 3; ++i) {
    MENUBARINFO mbi;
    ASSERT_TRUE(GetMenuBarInfo(top, OBJID_MENU, i, &mbi)) << i;
    EXPECT_EQ(mbi.rcBar.Top, whole.rcBar.Top);
    EXPECT_EQ(mbi.rcBar.Bottom, whole.rcBar.Bottom);
    EXPECT_EQ(mbi.rcBar.Left, items.empty() ? whole.rcBar.Left : items.back().Right);
    EXPECT_GT(mbi.rcBar.Width(), 0);
    items.push_back(mbi.rcBar);
  }
  MENUBARINFO past;
  // The bar has three items, so index 4 is refused.
  EXPECT_FALSE(GetMenuBarInfo(top, OBJID_MENU, 4, &past));

  // Painted in the bar's colour, with the first caption's ink inside its item.
  TRect wr;
  GetWindowRect(top, &wr);
  const COLORREF c = GetSysColor(COLOR_MENUBAR);
  const std::uint32_t back = Px(GetRValue(c), GetGValue(c), GetBValue(c));
  // The bar is converted from screen to window coordinates; a pixel near its right end, past the
  // items, must show the bar colour.
  const TRect end = whole.rcBar.Offsetted(-wr.Left, -wr.Top);
  EXPECT_EQ(PixelAt(top, end.Right - 2, end.Top + 1), back);
  int ink = 0;
  const TRect first = items[0].Offsetted(-wr.Left, -wr.Top);
  for (int y = first.Top; y < first.Bottom; ++y)
    for (int x = first.Left; x < first.Right; ++x) ink += PixelAt(top, x, y) != back;
  EXPECT_GT(ink, 0);
  EXPECT_EQ(SendMessageW(top, WM_NCHITTEST, 0, PointToLParam(items[0].CenterPoint())), HTMENU);

  TRect popup;
  bool litWhileOpen = false;
  // At the first idle it records the opened pop-up's screen rectangle and whether the bar's first
  // item is highlighted, then closes the menu.
  Handlers()[top] = [&](HWND, UINT m, WPARAM, LPARAM lp, LRESULT&) {
    if (m == WM_ENTERIDLE) {
      GetWindowRect(HWND(lp), &popup);
      litWhileOpen = (GetMenuState(bar, 0, MF_BYPOSITION) & MF_HILITE) != 0;
      EndMenu();
    }
    return false;
  };
  struct Case {
    const char* Name;
    size_t Item;
    bool Opens;
    UINT Command;  // the WM_COMMAND that arrives, 0 for none
  };
  const Case cases[] = {
      {"a sub-menu opens beneath its item", 0, true, 0},
      {"a command item sends its command", 1, false, 30},
      {"a grayed item does nothing", 2, false, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    Log().clear();
    popup = TRect();
    // Clicks the middle of the item in screen coordinates; Pump lets the click and any menu loop
    // run to the end.
    Headless().InjectClick(items[k.Item].CenterPoint().X, items[k.Item].CenterPoint().Y);
    Pump();
    EXPECT_EQ(Count(top, WM_INITMENUPOPUP) > 0, k.Opens);
    const Logged* cmd = Last(top, WM_COMMAND);
    // The command id travels in the low word of wParam; no WM_COMMAND means 0.
    EXPECT_EQ(cmd ? UINT(LOWORD(cmd->WParam)) : 0u, k.Command);
    if (k.Opens) {
      const Logged* init = Last(top, WM_INITMENU);
      ASSERT_TRUE(init);
      EXPECT_EQ(HMENU(init->WParam), bar);  // the bar, not the sub-menu
      EXPECT_EQ(popup.Left, items[k.Item].Left);
      // The pop-up opens with its left edge at the item's left and its top at the item's bottom.
      EXPECT_EQ(popup.Top, items[k.Item].Bottom);
      EXPECT_TRUE(litWhileOpen);
    }
    // Once the menu has closed, no bar item stays highlighted, whether it opened or not.
    EXPECT_EQ(GetMenuState(bar, UINT(k.Item), MF_BYPOSITION) & MF_HILITE, 0u);
  }
  SetMenu(top, nullptr);
  DestroyMenu(bar);
}

TEST_F(WindowMenus, HelpItemsStayLastAndPredefinedBitmapsAreDrawnByTheMenu) {
  const Char* bitmap = reinterpret_cast<const Char*>(HBMMENU_MBAR_CLOSE);
  HMENU bar = CreateMenu();
  AppendMenuW(bar, MF_STRING, 1, u"&File");
  // An MF_HELP item holding a predefined bitmap value in place of text.
  AppendMenuW(bar, MF_BITMAP | MF_HELP, 2, bitmap);
  AppendMenuW(bar, MF_STRING, 3, u"&Edit");                    // goes before the help item
  InsertMenuW(bar, 9, MF_BYPOSITION | MF_STRING, 4, u"&View");  // so does a late position
  InsertMenuW(bar, 0, MF_BYPOSITION | MF_STRING | MF_HELP, 5, u"&About");  // a help item goes last
  std::vector<UINT> order;
  for (int i = 0; i < GetMenuItemCount(bar); ++i) order.push_back(GetMenuItemID(bar, i));
  // Ordinary items keep their order ahead of the help items, and the help items keep the order in
  // which they were added.
  EXPECT_EQ(order, (std::vector<UINT>{1, 3, 4, 2, 5}));

  // Predefined bitmaps are reported as they were given.
  MENUITEMINFOW set;
  set.fMask = MIIM_BITMAP;
  set.hbmpItem = HBMMENU_POPUP_CLOSE;
  ASSERT_TRUE(SetMenuItemInfoW(bar, 1, false, &set));
  // Both predefined values read back unchanged, the one given at append time and the one set
  // later.
  for (auto [id, expected] : {std::pair{2u, HBMMENU_MBAR_CLOSE}, std::pair{1u, HBMMENU_POPUP_CLOSE}}) {
    MENUITEMINFOW got;
    got.fMask = MIIM_BITMAP | MIIM_FTYPE;
    ASSERT_TRUE(GetMenuItemInfoW(bar, id, false, &got));
    EXPECT_EQ(got.hbmpItem, expected) << id;
  }

  HWND top = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, TRect(100, 100, 600, 400));
  SetLastError(0);
  ASSERT_TRUE(SetMenu(top, bar));
  Pump();
  EXPECT_EQ(GetLastError(), 0u);  // no bitmap handle was looked up for them

  // The help items stand at the bar's right end; the close button is a caption button of the
  // menu-button size with its glyph on the face colour.
  MENUBARINFO whole, close, about;
  ASSERT_TRUE(GetMenuBarInfo(top, OBJID_MENU, 0, &whole));
  ASSERT_TRUE(GetMenuBarInfo(top, OBJID_MENU, 4, &close));
  ASSERT_TRUE(GetMenuBarInfo(top, OBJID_MENU, 5, &about));
  EXPECT_EQ(about.rcBar.Right, whole.rcBar.Right);
  EXPECT_EQ(close.rcBar.Right, about.rcBar.Left);
  // The close button is wider than SM_CXMENUSIZE and sits just left of the About item, at the
  // bar's right end.
  EXPECT_GT(close.rcBar.Width(), GetSystemMetrics(SM_CXMENUSIZE));
  TRect wr;
  GetWindowRect(top, &wr);
  const TRect button = close.rcBar.Offsetted(-wr.Left, -wr.Top);
  const COLORREF f = GetSysColor(COLOR_3DFACE);
  int face = 0, glyph = 0;
  for (int y = button.Top; y < button.Bottom; ++y)
    for (int x = button.Left; x < button.Right; ++x) {
      face += PixelAt(top, x, y) == Px(GetRValue(f), GetGValue(f), GetBValue(f));
      glyph += PixelAt(top, x, y) == 0;
    }
  // More than 100 pixels show the face colour and more than 10 pixels have the value 0, the glyph.
  EXPECT_GT(face, 100);
  EXPECT_GT(glyph, 10);

  // In a pop-up menu the glyph alone is drawn in the image column.
  HMENU popup = CreatePopupMenu();
  MENUITEMINFOW item;
  item.fMask = MIIM_STRING | MIIM_ID | MIIM_BITMAP;
  item.dwTypeData = const_cast<Char*>(u"Close");
  item.wID = 7;
  item.hbmpItem = HBMMENU_POPUP_CLOSE;
  ASSERT_TRUE(InsertMenuItemW(popup, 0, true, &item));
  // columnInk starts at -1 so only the first idle measures; columnOther counts any pixel that
  // belongs to neither glyph nor background.
  int columnInk = -1, columnOther = 0;
  Handlers()[top] = [&](HWND, UINT m, WPARAM, LPARAM lp, LRESULT&) {
    if (m == WM_ENTERIDLE && columnInk < 0) {
      HWND w = HWND(lp);
      TRect r;
      // The item rectangle is in screen coordinates; offsetting it by the screen origin mapped
      // into the menu window makes it window-client coordinates for PixelAt.
      GetMenuItemRect(nullptr, popup, 0, &r);
      TPoint o{0, 0};
      ScreenToClient(w, &o);
      r.Offset(o.X, o.Y);
      columnInk = 0;
      for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Left + 28; ++x) {
          const std::uint32_t p = PixelAt(w, x, y);
          columnInk += p == 0;
          // A pixel that is neither 0 nor the other accepted value counts as something else drawn
          // there.
          columnOther += p != 0 && p != Px(0xF2, 0xF2, 0xF2);
        }
      EndMenu();
    }
    return false;
  };
  SetCursorPos(5, 5);  // nothing highlighted
  TrackPopupMenu(popup, TPM_RETURNCMD, 200, 200, 0, top, nullptr);
  EXPECT_GT(columnInk, 10);
  EXPECT_EQ(columnOther, 0);  // no button face or frame
  SetMenu(top, nullptr);
  DestroyMenu(bar);
  DestroyMenu(popup);
}

// An item whose bitmap is HBMMENU_CALLBACK sends its owner WM_MEASUREITEM and WM_DRAWITEM with the
// item's id and data.
TEST_F(WindowMenus, CallbackBitmapsAreMeasuredAndDrawnByTheOwner) {
  HWND top = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, TRect(100, 100, 600, 400));
  HMENU popup = CreatePopupMenu();
  MENUITEMINFOW item;
  item.fMask = MIIM_STRING | MIIM_ID | MIIM_BITMAP | MIIM_DATA;
  item.dwTypeData = const_cast<Char*>(u"Paint");
  item.wID = 7;
  item.dwItemData = 77;
  item.hbmpItem = HBMMENU_CALLBACK;
  ASSERT_TRUE(InsertMenuItemW(popup, 0, true, &item));
  // Copies of each request as received, kept for checking after the menu closes.
  std::vector<MEASUREITEMSTRUCT> measured;
  std::vector<DRAWITEMSTRUCT> drawn;
  TRect row;
  std::uint32_t centre = 0;
  Handlers()[top] = [&](HWND, UINT m, WPARAM, LPARAM lp, LRESULT& res) {
    if (m == WM_MEASUREITEM) {
      auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
      measured.push_back(*mi);
      // The owner's answer of 40 by 36 is the size that the bitmap's box must take.
      mi->itemWidth = 40;
      mi->itemHeight = 36;
      res = 1;
      return true;
    }
    if (m == WM_DRAWITEM) {
      auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
      drawn.push_back(*d);
      HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
      FillRect(d->hDC, &d->rcItem, red);
      DeleteObject(red);
      res = 1;
      return true;
    }
    // row.Bottom stays 0 until the first idle fills it, so only that idle reads the pixel and
    // closes the menu.
    if (m == WM_ENTERIDLE && !row.Bottom) {
      GetMenuItemRect(nullptr, popup, 0, &row);
      if (!drawn.empty()) {
        // The centre of the last drawn box is read in the menu window, whose handle arrives in
        // lParam.
        const TPoint c = drawn.back().rcItem.CenterPoint();
        centre = PixelAt(HWND(lp), c.X, c.Y);
      }
      EndMenu();
    }
    return false;
  };
  SetCursorPos(5, 5);
  TrackPopupMenu(popup, TPM_RETURNCMD, 200, 200, 0, top, nullptr);
  ASSERT_EQ(measured.size(), 1u);
  EXPECT_EQ(measured[0].CtlType, ODT_MENU);
  EXPECT_EQ(measured[0].itemID, 7u);
  EXPECT_EQ(measured[0].itemData, 77u);
  ASSERT_FALSE(drawn.empty());
  const DRAWITEMSTRUCT& d = drawn.back();
  EXPECT_EQ(d.CtlType, ODT_MENU);
  EXPECT_EQ(d.itemID, 7u);
  EXPECT_EQ(d.itemData, 77u);
  EXPECT_EQ(MenuOfDrawItem(d), popup);
  EXPECT_EQ(d.rcItem.Size(), TSize(40, 36));  // the bitmap's box, not the row
  EXPECT_GE(row.Height(), 36);                // the row makes room for it
  EXPECT_EQ(centre, Px(255, 0, 0));

  // In a menu bar a callback bitmap in place of a caption is as wide as the owner says.
  HMENU bar = CreateMenu();
  AppendMenuW(bar, MF_BITMAP, 2, reinterpret_cast<const Char*>(HBMMENU_CALLBACK));
  measured.clear();
  drawn.clear();
  ASSERT_TRUE(SetMenu(top, bar));
  Pump();
  MENUBARINFO info;
  ASSERT_TRUE(GetMenuBarInfo(top, OBJID_MENU, 1, &info));
  // Wider than the owner's 40 but less than 60, leaving room only for the item's own spacing.
  EXPECT_GT(info.rcBar.Width(), 40);
  EXPECT_LT(info.rcBar.Width(), 60);
  EXPECT_EQ(measured.size(), 1u);  // once for the density, not at every paint
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.back().itemID, 2u);
  MENUITEMINFOW data;
  data.fMask = MIIM_DATA;
  data.dwItemData = 5;
  ASSERT_TRUE(SetMenuItemInfoW(bar, 0, true, &data));  // a changed item is asked again
  // DrawMenuBar and the pump repaint the bar; the changed item is measured again, with the new
  // item data 5.
  DrawMenuBar(top);
  Pump();
  ASSERT_EQ(measured.size(), 2u);
  EXPECT_EQ(measured[1].itemData, 5u);
  SetMenu(top, nullptr);
  DestroyMenu(bar);
  DestroyMenu(popup);
}
