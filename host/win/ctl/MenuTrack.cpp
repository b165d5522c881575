// Tracking a popup menu: opening menu windows where they fit, the modal loop with its mouse and
// keyboard handling, sub-menus, and closing.
#include <algorithm>

#include "host/win/WinEvent.h"
#include "host/win/WinInternal.h"
#include "host/win/ctl/MenuInternal.h"

namespace vcl {

namespace menus {

namespace {

// Counts client and non-client presses and double-clicks alike. It also serves the low-level mouse
// hook, whose wParam carries the message identifier, so one test covers both the queued messages
// and the hook.
bool IsButtonDown(UINT m) {
  return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN || m == WM_XBUTTONDOWN ||
         m == WM_LBUTTONDBLCLK || m == WM_RBUTTONDBLCLK || m == WM_MBUTTONDBLCLK || m == WM_XBUTTONDBLCLK ||
         m == WM_NCLBUTTONDOWN || m == WM_NCRBUTTONDOWN || m == WM_NCMBUTTONDOWN || m == WM_NCXBUTTONDOWN ||
         m == WM_NCLBUTTONDBLCLK || m == WM_NCRBUTTONDBLCLK || m == WM_NCMBUTTONDBLCLK;
}

// Marks the messages that Run hands to OnMouse rather than dispatching them, client and non-client
// ranges together.
bool IsMouseMessage(UINT m) {
  return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCXBUTTONDBLCLK);
}

// The key range also takes in WM_CHAR and WM_SYSCHAR, which OnKey passes on to OnChar.
bool IsKeyMessage(UINT m) { return m >= WM_KEYFIRST && m <= WM_KEYLAST; }

// The work area of the monitor nearest the point. When GetMonitorInfoW fails, the work area from
// SPI_GETWORKAREA is used instead.
TRect WorkAreaAt(TPoint p) {
  MONITORINFO mi;
  if (GetMonitorInfoW(MonitorFromPoint(p, MONITOR_DEFAULTTONEAREST), &mi)) return mi.rcWork;
  TRect r;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
  return r;
}

// The effective density of the monitor where a menu will open, used for the first layout before
// its window exists. A failed query or a zero answer gives 96.
UINT DpiAtPoint(TPoint p) {
  UINT dx = 96, dy = 96;
  if (GetDpiForMonitor(MonitorFromPoint(p, MONITOR_DEFAULTTONEAREST), MDT_EFFECTIVE_DPI, &dx, &dy) != S_OK) return 96;
  return dx ? dx : 96;
}

// Pushes a w x h box at `left` inside [lo, hi).
int Inside(int left, int size, int lo, int hi) { return std::max(lo, std::min(left, hi - size)); }

// Only these items can be highlighted by keys, reached by mnemonics or chosen; SetHot alone still
// lets the mouse highlight a disabled item.
bool Selectable(const Item& it) { return !it.Separator() && !it.Disabled(); }

// gTracker is the one tracking in progress. Track refuses to start while it is set, and the hook
// and the window-procedure entry points below reach the tracker only through it.
struct MenuTracker;
MenuTracker* gTracker = nullptr;
// Installed only while Run loops; TrackScope removes it.
HHOOK gMouseHook = nullptr;

// The state of one modal tracking. Levels runs from the top-level menu at 0 to the deepest open
// sub-menu, and each Level's Index equals its place there. Done stops Run; Chosen and Command
// carry the result back to Track.
struct MenuTracker {
  HWND Owner = nullptr;
  UINT Flags = 0;
  bool Notify = true;
  std::vector<std::unique_ptr<Level>> Levels;
  bool Done = false;
  // Set only by Choose on a command item; a cancel leaves it false.
  bool Chosen = false;
  UINT Command = 0;
  // CheckState cancels as soon as the active window differs from this.
  HWND ActiveAtStart = nullptr;
  // The last pointer position seen; a move message at the same point is ignored.
  TPoint LastMouse;
  bool Moved = false;          // the pointer moved since the menu opened
  bool PressedInMenu = false;  // a button went down inside a menu window
  bool AltPending = false;     // Alt is down and nothing else was pressed since
  bool ShowAccel = false;
  // Keeps WM_ENTERIDLE to one per idle stretch; any message removed from the queue resets it.
  bool IdleSent = false;
  bool Opened = false;  // the top-level menu window was shown

  // TrackScope normally closes the levels first; this catches a tracker left with windows open.
  ~MenuTracker() { CloseAll(); }

  // Looked up each time because any message sent to the owner may destroy the menu; nullptr then.
  MenuObject* MenuOf(const Level& l) const { return LiveMenu(l.Menu); }
  int IndexOf(const Level& l) const { return l.Index; }

  // The deepest open level whose window contains a screen point, -1 for none.
  int LevelAt(TPoint pt) const {
    // Searched from the deepest level, because a sub-menu overlaps its parent's edge and must win
    // there.
    for (size_t i = Levels.size(); i-- > 0;) {
      TRect r;
      if (Levels[i]->Window && GetWindowRect(Levels[i]->Window, &r) && r.Contains(pt)) return int(i);
    }
    return -1;
  }

  TPoint ToClient(const Level& l, TPoint pt) const {
    ScreenToClient(l.Window, &pt);
    return pt;
  }

  void Cancel() { Done = true; }

  // WM_MENUSELECT carries the position for a popup item and the command otherwise. For example,
  // pointing at popup item 2 sends MAKEWPARAM(2, MF_HILITE | MF_POPUP | MF_MOUSESELECT). Removing
  // the highlight (i = -1) sends nothing.
  void SendSelect(Level& l, int i, bool byMouse) {
    if (!Notify || i < 0) return;
    MenuObject* m = MenuOf(l);
    if (!m || size_t(i) >= m->Items.size()) return;
    const Item& it = m->Items[size_t(i)];
    UINT f = MF_HILITE | (it.State & (MF_GRAYED | MF_DISABLED | MF_CHECKED)) |
             (it.Type & (MF_SEPARATOR | MF_OWNERDRAW | MF_BITMAP));
    if (byMouse) f |= MF_MOUSESELECT;
    bool popup = LiveMenu(it.SubMenu) != nullptr;
    if (popup) f |= MF_POPUP;
    SendMessageW(Owner, WM_MENUSELECT, MAKEWPARAM(WORD(popup ? UINT(i) : it.Id), WORD(f)),
                 reinterpret_cast<LPARAM>(l.Menu));
  }

  // Indices outside the menu and separators become -1. The old item is repainted and unmarked
  // before the new one is marked, so at most one item of a menu carries MFS_HILITE.
  void SetHot(Level& l, int i, bool byMouse) {
    MenuObject* m = MenuOf(l);
    if (!m || i < -1 || i >= int(m->Items.size())) i = -1;
    if (i >= 0 && m->Items[size_t(i)].Separator()) i = -1;
    if (i == l.Hot) return;
    InvalidateItem(l, l.Hot);
    MarkHilite(m, l.Hot, false);
    l.Hot = i;
    MarkHilite(m, i, true);
    InvalidateItem(l, i);
    // The highlighted item has the focus, for assistive technologies (its place from 1).
    if (i >= 0 && l.Window) NotifyWinEvent(EVENT_OBJECT_FOCUS, l.Window, OBJID_CLIENT, i + 1);
    SendSelect(l, i, byMouse);
  }

  // The menu knows its highlighted item, as the tracking does: GetMenuItemInfo reports
  // MFS_HILITE for it (a program driving the menu from WM_ENTERIDLE waits for that).
  static void MarkHilite(MenuObject* m, int i, bool on) {
    if (!m || i < 0 || i >= int(m->Items.size())) return;
    UINT& state = m->Items[size_t(i)].State;
    state = on ? state | MFS_HILITE : state & ~UINT(MFS_HILITE);
  }

  // Done once, on the first key other than Alt, Shift or Ctrl; levels opened later take the flag
  // from MakeLevel.
  void ShowAccelerators() {
    if (ShowAccel) return;
    ShowAccel = true;
    for (auto& l : Levels) {
      l->ShowAccel = true;
      if (l->Window) InvalidateRect(l->Window, nullptr, false);
    }
  }

  // ---- opening and closing -----------------------------------------------------------------------

  std::unique_ptr<Level> MakeLevel(HMENU menu, int index, int parentItem, TPoint at) {
    // A menu already shown in another window is refused. WM_INITMENUPOPUP gets the parent item's
    // position in its low word (0 for the top level). Everything is checked again afterwards,
    // since the owner may destroy the menu or end the tracking. The layout uses the density at the
    // opening point.
    MenuObject* m = LiveMenu(menu);
    if (!m || m->Shown) return nullptr;
    if (Notify)
      SendMessageW(Owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
                   MAKELPARAM(WORD(parentItem < 0 ? 0 : parentItem), 0));
    m = LiveMenu(menu);  // the owner may have destroyed it
    if (!m || m->Shown || Done) return nullptr;
    auto l = std::make_unique<Level>();
    l->Menu = menu;
    l->Owner = Owner;
    l->Index = index;
    l->ParentItem = parentItem;
    l->Notify = Notify;
    l->ShowAccel = ShowAccel;
    l->Dpi = DpiAtPoint(at);
    LayoutLevel(*l);
    return l;
  }

  // Creates a non-activating topmost window, so that the owner keeps the activation that
  // CheckState watches. If the window's own density differs from the guess, the level is laid out
  // again and resized before it is shown. The Level lives on the heap, so `ref` stays valid after
  // the move into Levels.
  bool ShowLevel(std::unique_ptr<Level> l, TPoint pos) {
    Level& ref = *l;
    HWND w = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, u"#32768", u"",
                             WS_POPUP | WS_CLIPSIBLINGS, pos.X, pos.Y, ref.Size.cx, ref.Size.cy, nullptr,
                             nullptr, nullptr, nullptr);
    if (!w) return false;
    ref.Window = w;
    RegisterLevelWindow(ref);
    if (MenuObject* m = MenuOf(ref)) m->Shown = &ref;
    UINT dpi = GetDpiForWindow(w);
    if (dpi && dpi != ref.Dpi) {
      ref.Dpi = dpi;
      LayoutLevel(ref);
      SetWindowPos(w, nullptr, 0, 0, ref.Size.cx, ref.Size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    Levels.push_back(std::move(l));
    Opened = true;
    SetWindowPos(w, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    if (IsWindow(w)) NotifyWinEvent(EVENT_SYSTEM_MENUPOPUPSTART, w, OBJID_CLIENT, CHILDID_SELF);
    return true;
  }

  // Where the top-level menu goes: aligned at (x, y) by the flags, opening to the other side of
  // the point where it would leave the work area, then pushed inside it; clear of `exclude`.
  TPoint PlaceTop(TSize z, TPoint p, UINT flags, const TRect* exclude) const {
    // Example with no alignment flags: point (1900, 500), size 200 x 300, work area right edge
    // 1920. 1900 + 200 overflows, so x becomes 1700, to the left of the point. With TPM_VERTICAL
    // an overlap with `exclude` moves the menu below or above it; otherwise it moves to its right
    // or left.
    TRect work = WorkAreaAt(p);
    int x = p.X, y = p.Y;
    if (flags & TPM_RIGHTALIGN) x -= z.cx;
    else if (flags & TPM_CENTERALIGN) x -= z.cx / 2;
    if (flags & TPM_BOTTOMALIGN) y -= z.cy;
    else if (flags & TPM_VCENTERALIGN) y -= z.cy / 2;
    if (x + z.cx > work.Right && !(flags & (TPM_RIGHTALIGN | TPM_CENTERALIGN))) x = p.X - z.cx;
    else if (x < work.Left && (flags & TPM_RIGHTALIGN)) x = p.X;
    if (y + z.cy > work.Bottom && !(flags & (TPM_BOTTOMALIGN | TPM_VCENTERALIGN))) y = p.Y - z.cy;
    else if (y < work.Top && (flags & TPM_BOTTOMALIGN)) y = p.Y;
    x = Inside(x, z.cx, work.Left, work.Right);
    y = Inside(y, z.cy, work.Top, work.Bottom);
    if (exclude && !exclude->IsEmpty() && TRect::FromSize(x, y, z.cx, z.cy).IntersectsWith(*exclude)) {
      if (flags & TPM_VERTICAL) {
        if (exclude->Bottom + z.cy <= work.Bottom) y = exclude->Bottom;
        else if (exclude->Top - z.cy >= work.Top) y = exclude->Top - z.cy;
      } else {
        if (exclude->Right + z.cx <= work.Right) x = exclude->Right;
        else if (exclude->Left - z.cx >= work.Left) x = exclude->Left - z.cx;
      }
    }
    return {x, y};
  }

  // A sub-menu opens beside its item: to the right of the parent menu, or to its left when it
  // would leave the work area; its first item level with the parent item, moved up to fit.
  TPoint PlaceSub(TSize z, const Level& parent, int item) const {
    // At 192 DPI the overlap is 6: with the parent's right edge at 500, x is 494. When that
    // overflows, x mirrors onto the parent's left side. y starts at the item's top, raised by the
    // same scaled amount.
    TRect pr;
    GetWindowRect(parent.Window, &pr);
    TRect ir = parent.Rects[size_t(item)];
    TPoint itemTop = pr.TopLeft() + TPoint(ir.Left, ir.Top);
    TRect work = WorkAreaAt(itemTop);
    int overlap = MulDiv(3, int(parent.Dpi), 96);
    int x = pr.Right - overlap;
    if (x + z.cx > work.Right) x = pr.Left - z.cx + overlap;
    int y = itemTop.Y - MulDiv(3, int(parent.Dpi), 96);
    return {Inside(x, z.cx, work.Left, work.Right), Inside(y, z.cy, work.Top, work.Bottom)};
  }

  // Returns false when MakeLevel refuses, or when the menu is empty after WM_INITMENUPOPUP; Track
  // then returns 0 without running the loop.
  bool OpenTop(HMENU menu, TPoint p, UINT flags, const TRect* exclude) {
    auto l = MakeLevel(menu, 0, -1, p);
    if (!l) return false;
    // A menu still empty once WM_INITMENUPOPUP was answered is not shown.
    MenuObject* m = MenuOf(*l);
    if (!m || m->Items.empty()) return false;
    TPoint pos = PlaceTop(l->Size, p, flags, exclude);
    return ShowLevel(std::move(l), pos);
  }

  // Always closes the deepest level, so closing goes from the inside out. The menu loses Shown and
  // its MFS_HILITE mark, and the hover timer is killed before the window goes. WM_UNINITMENUPOPUP
  // follows only once the window is destroyed.
  void CloseLevel() {
    std::unique_ptr<Level> l = std::move(Levels.back());
    Levels.pop_back();
    if (MenuObject* m = MenuOf(*l)) {
      m->Shown = nullptr;
      MarkHilite(m, l->Hot, false);
    }
    if (l->Window) {
      NotifyWinEvent(EVENT_SYSTEM_MENUPOPUPEND, l->Window, OBJID_CLIENT, CHILDID_SELF);
      KillTimer(l->Window, kHoverTimer);
      UnregisterLevelWindow(*l);
      DestroyWindow(l->Window);
    }
    if (Notify && IsWindow(Owner)) SendMessageW(Owner, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(l->Menu), 0);
  }

  // Keeps levels 0..index: with four open and index 1, levels 3 and 2 close. An index of -1 closes
  // all.
  void CloseLevelsAbove(int index) {
    while (int(Levels.size()) > index + 1) CloseLevel();
  }

  void CloseAll() {
    while (!Levels.empty()) CloseLevel();
  }

  bool ChildOpenFor(int index, int item) const {
    return int(Levels.size()) > index + 1 && Levels[size_t(index) + 1]->ParentItem == item;
  }

  // Clearing Hot first makes MoveHot start before item 0 and land on the first selectable item.
  void SelectFirst(Level& l) {
    MarkHilite(MenuOf(l), l.Hot, false);
    l.Hot = -1;
    MoveHot(l, 1, false);
  }

  // An item whose sub-menu is already open only gets that sub-menu's first item selected when
  // asked. Otherwise deeper levels close and a new level is made. The owner's WM_INITMENUPOPUP may
  // end the tracking or change Levels, in which case the new level is dropped unshown.
  void OpenSubMenu(int index, int item, bool selectFirst) {
    Level& l = *Levels[size_t(index)];
    MenuObject* m = MenuOf(l);
    if (!m || item < 0 || size_t(item) >= m->Items.size()) return;
    const Item& it = m->Items[size_t(item)];
    HMENU sub = it.SubMenu;
    if (!LiveMenu(sub) || it.Disabled()) return;
    KillTimer(l.Window, kHoverTimer);
    SetHot(l, item, false);
    if (ChildOpenFor(index, item)) {
      Level& child = *Levels[size_t(index) + 1];
      if (selectFirst && child.Hot < 0) SelectFirst(child);
      return;
    }
    CloseLevelsAbove(index);
    TRect pr;
    GetWindowRect(l.Window, &pr);
    auto c = MakeLevel(sub, index + 1, item, pr.TopLeft() + l.Rects[size_t(item)].TopLeft());
    if (!c || int(Levels.size()) != index + 1 || Done) return;
    TPoint pos = PlaceSub(c->Size, l, item);
    if (ShowLevel(std::move(c), pos) && selectFirst) SelectFirst(*Levels.back());
  }

  // Chooses item i of a level: a sub-menu opens, a command ends the menu.
  void Choose(int index, int i, bool byKeyboard) {
    // A command ends the loop: Run sees Done, and Track returns or posts Command. Keyboard choice
    // opens a sub-menu with its first item selected; mouse choice opens it with nothing selected.
    Level& l = *Levels[size_t(index)];
    MenuObject* m = MenuOf(l);
    if (!m || i < 0 || size_t(i) >= m->Items.size()) return;
    const Item& it = m->Items[size_t(i)];
    if (!Selectable(it)) return;
    if (LiveMenu(it.SubMenu)) {
      OpenSubMenu(index, i, byKeyboard);
      return;
    }
    Chosen = true;
    Command = it.Id;
    Done = true;
  }

  // ---- keyboard ---------------------------------------------------------------------------------------

  // Moves the highlight by one selectable item (wrapping), skipping separators and disabled items.
  void MoveHot(Level& l, int dir, bool) {
    // Positions wrap modulo the item count. With 5 items, Hot 4 and dir 1 give 0; with Hot -1 and
    // dir -1, `at` becomes 5 and the first try is 4. A menu with nothing selectable keeps its
    // highlight.
    MenuObject* m = MenuOf(l);
    if (!m || m->Items.empty()) return;
    int n = int(m->Items.size());
    int at = l.Hot;
    if (at < 0) at = dir > 0 ? -1 : n;
    for (int k = 1; k <= n; ++k) {
      int i = ((at + dir * k) % n + n) % n;
      if (Selectable(m->Items[size_t(i)])) {
        SetHot(l, i, false);
        return;
      }
    }
  }

  // Home and End: the first or last selectable item.
  void HotEnd(Level& l, bool last) {
    MenuObject* m = MenuOf(l);
    if (!m) return;
    int n = int(m->Items.size());
    for (int k = 0; k < n; ++k) {
      int i = last ? n - 1 - k : k;
      if (Selectable(m->Items[size_t(i)])) {
        SetHot(l, i, false);
        return;
      }
    }
  }

  // Characters below 32 are ignored; Enter and Escape arrive as key presses instead. Mnemonics are
  // matched in the deepest level only, and bitmap items are excluded. A single match is chosen at
  // once. Several matches cycle: with matches {1, 4, 6}, Hot 4 moves to 6 and Hot 6 wraps to 1.
  void OnChar(Char c) {
    if (c < 32 || Levels.empty()) return;
    int di = int(Levels.size()) - 1;
    Level& d = *Levels.back();
    MenuObject* m = MenuOf(d);
    if (!m) return;
    Char key = FoldChar(c);
    std::vector<int> matches;
    for (size_t i = 0; i < m->Items.size(); ++i) {
      const Item& it = m->Items[i];
      if (Selectable(it) && !(it.Type & MFT_BITMAP) && FoldChar(Accelerator(it.Text)) == key) matches.push_back(int(i));
    }
    if (matches.size() == 1) {
      SetHot(d, matches[0], false);
      Choose(di, matches[0], true);
      return;
    }
    if (matches.size() > 1) {
      auto next = std::upper_bound(matches.begin(), matches.end(), d.Hot);
      SetHot(d, next == matches.end() ? matches.front() : *next, false);
      return;
    }
    // With no match the owner decides through WM_MENUCHAR: the high word of the answer is the
    // action and the low word the position. The level is checked again first, since the owner may
    // have closed it.
    LRESULT r = 0;
    if (Notify)
      r = SendMessageW(Owner, WM_MENUCHAR, MAKEWPARAM(WORD(c), WORD(MF_POPUP)), reinterpret_cast<LPARAM>(d.Menu));
    if (Done || Levels.size() != size_t(di) + 1) return;
    int pos = LOWORD(std::uintptr_t(r));
    switch (HIWORD(std::uintptr_t(r))) {
      case MNC_EXECUTE:
        SetHot(d, pos, false);
        Choose(di, pos, true);
        break;
      case MNC_SELECT: SetHot(d, pos, false); break;
      case MNC_CLOSE: Cancel(); break;
      default: MessageBeep(MB_OK);
    }
  }

  // Alt pressed and released with nothing in between cancels the menu; any other key in between
  // clears AltPending. Auto-repeats of a held Alt (bit 30) do not arm it. Escape closes the
  // deepest sub-menu, or cancels at the top level; Left does nothing at the top level.
  void OnKey(MSG& msg) {
    UINT id = msg.message;
    if (id == WM_CHAR || id == WM_SYSCHAR) {
      OnChar(Char(msg.wParam));
      return;
    }
    int vk = int(msg.wParam);
    bool down = id == WM_KEYDOWN || id == WM_SYSKEYDOWN;
    bool up = id == WM_KEYUP || id == WM_SYSKEYUP;
    if (up) {
      if (vk == VK_MENU && AltPending) Cancel();
      if (vk == VK_MENU) AltPending = false;
      return;
    }
    if (!down || Levels.empty()) return;
    bool repeat = (msg.lParam >> 30) & 1;
    if (vk == VK_MENU) {
      if (!repeat) AltPending = true;
      return;
    }
    AltPending = false;
    if (vk == VK_SHIFT || vk == VK_CONTROL) return;
    ShowAccelerators();
    int di = int(Levels.size()) - 1;
    Level& d = *Levels.back();
    switch (vk) {
      case VK_ESCAPE:
        if (di > 0) CloseLevelsAbove(di - 1);
        else Cancel();
        break;
      case VK_LEFT:
        if (di > 0) CloseLevelsAbove(di - 1);
        break;
      case VK_RIGHT:
        if (d.Hot >= 0) OpenSubMenu(di, d.Hot, true);
        break;
      case VK_UP: MoveHot(d, -1, false); break;
      case VK_DOWN: MoveHot(d, 1, false); break;
      case VK_HOME: HotEnd(d, false); break;
      case VK_END: HotEnd(d, true); break;
      case VK_RETURN:
        if (d.Hot >= 0) Choose(di, d.Hot, true);
        break;
      default: TranslateMessage(&msg);  // characters come as WM_CHAR / WM_SYSCHAR
    }
  }

  // ---- mouse ----------------------------------------------------------------------------------------

  void HoverAt(TPoint pt) {
    // Outside all windows only the deepest level loses its highlight. Over an outer level, the
    // items leading to the open sub-menus are highlighted again.
    int li = LevelAt(pt);
    if (li < 0) {
      Level& d = *Levels.back();
      SetHot(d, -1, true);
      return;
    }
    // Back in a menu whose sub-menu is open: the path to it is highlighted again.
    for (int k = 0; k < li; ++k) {
      Level& a = *Levels[size_t(k)];
      int want = Levels[size_t(k) + 1]->ParentItem;
      if (a.Hot != want) SetHot(a, want, true);
      KillTimer(a.Window, kHoverTimer);
    }
    Level& l = *Levels[size_t(li)];
    int i = ItemAt(l, ToClient(l, pt));
    if (i == l.Hot) {
      if (i >= 0 && ChildOpenFor(li, i)) KillTimer(l.Window, kHoverTimer);
      return;
    }
    SetHot(l, i, true);
    i = l.Hot;
    MenuObject* m = MenuOf(l);
    bool sub = m && i >= 0 && LiveMenu(m->Items[size_t(i)].SubMenu) && !m->Items[size_t(i)].Disabled();
    bool childOpen = int(Levels.size()) > li + 1;
    // The timer starts both for a sub-menu item and for a plain item while a deeper level is open,
    // so that TrackerOnTimer can close that level. The delay comes from SPI_GETMENUSHOWDELAY, 400
    // ms when unread, and is at least 1.
    if (sub || childOpen) {
      int delay = 400;
      SystemParametersInfoW(SPI_GETMENUSHOWDELAY, 0, &delay, 0);
      SetTimer(l.Window, kHoverTimer, UINT(std::max(delay, 1)), nullptr);
    }
  }

  // A press outside every window cancels the menu. A press on a popup item opens its sub-menu at
  // once. A release chooses only with the left button, or the right one under TPM_RIGHTBUTTON.
  void OnMouse(const MSG& msg) {
    if (Levels.empty()) return;
    TPoint pt = msg.pt;
    UINT id = msg.message;
    if (id == WM_MOUSEMOVE || id == WM_NCMOUSEMOVE) {
      if (pt == LastMouse) return;
      LastMouse = pt;
      Moved = true;
      HoverAt(pt);
      return;
    }
    int li = LevelAt(pt);
    if (IsButtonDown(id)) {
      if (li < 0) {
        Cancel();
        return;
      }
      PressedInMenu = true;
      Level& l = *Levels[size_t(li)];
      int i = ItemAt(l, ToClient(l, pt));
      if (i >= 0) {
        SetHot(l, i, true);
        MenuObject* m = MenuOf(l);
        if (m && LiveMenu(m->Items[size_t(i)].SubMenu)) OpenSubMenu(li, i, false);
      }
      return;
    }
    bool chooses = id == WM_LBUTTONUP || id == WM_NCLBUTTONUP ||
                   ((Flags & TPM_RIGHTBUTTON) && (id == WM_RBUTTONUP || id == WM_NCRBUTTONUP));
    if (!chooses || li < 0) return;
    // The release of the press that opened the menu, where the menu appeared under it.
    if (!PressedInMenu && !Moved) return;
    Level& l = *Levels[size_t(li)];
    int i = ItemAt(l, ToClient(l, pt));
    if (i >= 0) Choose(li, i, false);
  }

  // ---- the loop -------------------------------------------------------------------------------------

  void CheckState() {
    // The menu ends when the owner is gone, activation has moved, no level is open, or the top
    // window has lost capture.
    if (Done) return;
    if (!IsWindow(Owner) || GetActiveWindow() != ActiveAtStart || Levels.empty() ||
        GetCapture() != Levels.front()->Window)
      Cancel();
  }

  // The queue is peeked first without removing, so that WM_QUIT stays for the caller. When idle,
  // WM_ENTERIDLE is sent once and then the loop waits. Filter hooks may take a message through
  // CallMsgFilterW; mouse and key messages are handled here, and everything else is dispatched.
  void Run() {
    while (!Done) {
      MSG msg;
      bool got = PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
      // Reading the queue routes raw input, and a press outside closes the menu on the way.
      if (Done) break;
      if (!got) {
        if (Notify && !IdleSent) {
          IdleSent = true;
          SendMessageW(Owner, WM_ENTERIDLE, WPARAM(MSGF_MENU), reinterpret_cast<LPARAM>(Levels.front()->Window));
          CheckState();
          continue;
        }
        // Nothing can ever arrive (a desktop without a user): the menu closes.
        if (!WaitMessage()) Cancel();
        IdleSent = false;
        continue;
      }
      if (msg.message == WM_QUIT) {
        Cancel();  // left in the queue for the caller's loop
        break;
      }
      PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
      IdleSent = false;
      if (CallMsgFilterW(&msg, MSGF_MENU)) {
        CheckState();
        continue;
      }
      if (msg.message == MN_MOUSEMOVE) {
        TrackerMouseAtCursor();
      } else if (IsMouseMessage(msg.message)) {
        OnMouse(msg);
      } else if (IsKeyMessage(msg.message)) {
        OnKey(msg);
      } else {
        DispatchMessageW(&msg);
      }
      CheckState();
    }
  }
};

// A press outside every menu window closes the menu before the press is routed, so that it goes
// to the window under the pointer (which it activates as usual) and stays in its queue.
LRESULT MenuMouseHook(int code, WPARAM wp, LPARAM lp) {
  // Runs for every press system-wide. Releasing capture lets the press be routed to the window
  // under the pointer.
  if (code == HC_ACTION && gTracker && !gTracker->Done && IsButtonDown(UINT(wp))) {
    const auto* ms = reinterpret_cast<const MSLLHOOKSTRUCT*>(lp);
    if (gTracker->LevelAt(ms->pt) < 0) {
      gTracker->Cancel();
      if (!gTracker->Levels.empty() && GetCapture() == gTracker->Levels.front()->Window) ReleaseCapture();
    }
  }
  return CallNextHookEx(gMouseHook, code, wp, lp);
}

// Restores the global state however the tracking ends (a handler may throw).
struct TrackScope {
  // The destructor unhooks first, then ends the loop, releases capture and closes every level
  // before clearing gTracker. Only then is the owner notified, with Notify copied at construction.
  // WM_MENUSELECT with 0xFFFF is sent only if a window was shown.
  MenuTracker& T;
  bool Notify;
  explicit TrackScope(MenuTracker& t) : T(t), Notify(t.Notify) { gTracker = &t; }
  ~TrackScope() {
    if (gMouseHook) {
      UnhookWindowsHookEx(gMouseHook);
      gMouseHook = nullptr;
    }
    HWND top = T.Levels.empty() ? nullptr : T.Levels.front()->Window;
    T.Done = true;
    if (top && GetCapture() == top) ReleaseCapture();
    T.CloseAll();
    gTracker = nullptr;
    if (Notify && IsWindow(T.Owner)) {
      if (T.Opened) SendMessageW(T.Owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
      SendMessageW(T.Owner, WM_EXITMENULOOP, WPARAM(true), 0);
    }
  }
};

}  // namespace

// Killing the timer first makes it one-shot. A timer from a level no longer at its place in Levels
// is ignored. A child opened for another item is closed, then the highlighted item's sub-menu
// opens; OpenSubMenu ignores plain items.
void TrackerOnTimer(Level& level, UINT_PTR id) {
  KillTimer(level.Window, id);
  MenuTracker* t = gTracker;
  if (!t || t->Done || id != kHoverTimer) return;
  int index = level.Index;
  if (index >= int(t->Levels.size()) || t->Levels[size_t(index)].get() != &level) return;
  int hot = level.Hot;
  if (int(t->Levels.size()) > index + 1 && t->Levels[size_t(index) + 1]->ParentItem != hot)
    t->CloseLevelsAbove(index);
  if (hot >= 0) t->OpenSubMenu(index, hot, false);
}

void TrackerCancel() {
  if (gTracker) gTracker->Cancel();
}

void TrackerSelect(Level& level, int index) {
  if (gTracker) gTracker->SetHot(level, index, false);
}

// The level is looked for again after SetHot, since WM_MENUSELECT handlers may end the tracking or
// close levels.
void TrackerChoose(Level& level, int index) {
  MenuTracker* t = gTracker;
  if (!t || t->Done) return;
  for (size_t di = 0; di < t->Levels.size(); ++di)
    if (t->Levels[di].get() == &level) {
      t->SetHot(level, index, false);
      if (!t->Done && di < t->Levels.size() && t->Levels[di].get() == &level) t->Choose(int(di), index, true);
      return;
    }
}

// Storing the cursor position makes the next WM_MOUSEMOVE at the same spot a no-op.
void TrackerMouseAtCursor() {
  MenuTracker* t = gTracker;
  if (!t || t->Done || t->Levels.empty()) return;
  TPoint p;
  GetCursorPos(&p);
  t->LastMouse = p;
  t->HoverAt(p);
}

// Only losing capture on the top-level window cancels the menu.
void TrackerCaptureLost(HWND hwnd) {
  MenuTracker* t = gTracker;
  if (t && !t->Levels.empty() && t->Levels.front()->Window == hwnd) t->Cancel();
}

}  // namespace menus

namespace menus {

// Nested tracking, a menu already shown, or an invalid owner returns 0 at once. Keyboard cues
// start shown when SPI_GETKEYBOARDCUES says so.
int Track(HMENU menu, HMENU initMenu, UINT flags, int x, int y, HWND owner, const TPMPARAMS* params) {
  MenuObject* m = LiveMenu(menu);
  if (!m || m->Shown || !IsWindow(owner) || gTracker) return 0;
  MenuTracker t;
  t.Owner = owner;
  t.Flags = flags;
  t.Notify = !(flags & TPM_NONOTIFY);
  t.ActiveAtStart = GetActiveWindow();
  BOOL cues = false;
  SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &cues, 0);
  t.ShowAccel = cues;
  GetCursorPos(&t.LastMouse);
  bool shown = false;
  {
    TrackScope scope(t);
    if (t.Notify) {
      SendMessageW(owner, WM_ENTERMENULOOP, WPARAM(true), 0);
      if (IsWindow(owner)) SendMessageW(owner, WM_INITMENU, reinterpret_cast<WPARAM>(initMenu), 0);
      // The handlers may destroy the menu or the owner; tracking then ends before anything opens.
      if (!LiveMenu(menu) || !IsWindow(owner)) t.Done = true;
    }
    // rcExclude is read only from a record at least as large as TPMPARAMS.
    const TRect* exclude = params && params->cbSize >= sizeof(TPMPARAMS) ? &params->rcExclude : nullptr;
    shown = !t.Done && t.OpenTop(menu, {x, y}, flags, exclude);
    if (shown) {
      // Capture goes to the top-level window; CheckState cancels the menu once it moves elsewhere.
      SetCapture(t.Levels.front()->Window);
      gMouseHook = SetWindowsHookExW(WH_MOUSE_LL, MenuMouseHook, nullptr, 0);
      t.Run();
    }
  }
  // Results: 0 when nothing was shown; on cancel, 0 with TPM_RETURNCMD and 1 without. A choice
  // returns the command under TPM_RETURNCMD; otherwise WM_COMMAND is posted, after
  // WM_EXITMENULOOP.
  if (!shown) return 0;
  if (!t.Chosen) return (flags & TPM_RETURNCMD) ? 0 : 1;
  if (flags & TPM_RETURNCMD) return int(t.Command);
  if (t.Notify && IsWindow(owner)) PostMessageW(owner, WM_COMMAND, MAKEWPARAM(WORD(t.Command), 0), 0);
  return 1;
}

}  // namespace menus

int TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const TPMPARAMS* params) {
  return menus::Track(menu, menu, flags, x, y, owner, params);
}

// The reserved argument and the rectangle are not used; no exclusion applies.
int TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const TRect*) {
  return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}

// False when no tracking is running or it is already ending.
BOOL EndMenu() {
  if (!menus::gTracker || menus::gTracker->Done) return false;
  menus::gTracker->Cancel();
  return true;
}

// Cancels only a tracking started for this owner.
bool EndMenuOf(HWND owner) {
  menus::MenuTracker* t = menus::gTracker;
  if (!t || t->Done || t->Owner != owner) return false;
  t->Cancel();
  return true;
}

// True for every window other than a menu window while a menu is open.
bool MenuHoldsCapture(WindowObject* w) {
  menus::MenuTracker* t = menus::gTracker;
  return t && !t->Done && !t->Levels.empty() && !menus::LevelOfWindow(w);
}

HMENU TrackedMenu() {
  menus::MenuTracker* t = menus::gTracker;
  return t && !t->Levels.empty() ? t->Levels.front()->Menu : nullptr;
}

HWND MenuWindowOf(HMENU menu) {
  MenuObject* m = menus::LiveMenu(menu);
  return m && m->Shown ? m->Shown->Window : nullptr;
}

// Only for a menu currently shown: the item's client rectangle is moved by the window's client
// origin into screen coordinates.
BOOL GetMenuItemRect(HWND, HMENU menu, UINT item, TRect* rect) {
  MenuObject* m = menus::LiveMenu(menu);
  if (!m || !m->Shown || !rect || item >= m->Shown->Rects.size()) return false;
  TRect r = m->Shown->Rects[item];
  TPoint o{0, 0};
  ClientToScreen(m->Shown->Window, &o);
  *rect = r.Offsetted(o.X, o.Y);
  return true;
}

// -1 when the menu is not shown or no item lies under the point.
int MenuItemFromPoint(HWND, HMENU menu, TPoint screen) {
  MenuObject* m = menus::LiveMenu(menu);
  if (!m || !m->Shown) return -1;
  TPoint p = screen;
  ScreenToClient(m->Shown->Window, &p);
  return menus::ItemAt(*m->Shown, p);
}

}  // namespace vcl
