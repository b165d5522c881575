// Window menus: the menu bar a top-level window holds (SetMenu, GetMenu, GetMenuBarInfo), the
// window's system menu, highlighting items, and menus built from in-memory templates.
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "host/win/WinEvent.h"
#include "host/win/WinInternal.h"
#include "host/win/ctl/MenuInternal.h"

namespace vcl {

namespace {

// The system menus handed out, per window; destroyed with their window.
std::unordered_map<WindowObject*, HMENU>& SystemMenus() {
  static auto* map = new std::unordered_map<WindowObject*, HMENU>;
  return *map;
}

void ForgetSystemMenu(WindowObject* w) {
  auto& map = SystemMenus();
  auto it = map.find(w);
  if (it == map.end()) return;
  DestroyMenu(it->second);
  map.erase(it);
}

// Enables the standard commands as the window's style and state allow now.
void UpdateSystemMenu(WindowObject* w, HMENU m) {
  const DWORD st = w->Style;
  const bool minimized = (st & WS_MINIMIZE) != 0, maximized = (st & WS_MAXIMIZE) != 0;
  auto set = [&](WPARAM cmd, bool enabled) {
    EnableMenuItem(m, UINT(cmd), MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
  };
  set(SC_RESTORE, minimized || maximized);
  set(SC_MOVE, !maximized);
  set(SC_SIZE, (st & WS_THICKFRAME) && !maximized && !minimized);
  set(SC_MINIMIZE, (st & WS_MINIMIZEBOX) && !minimized);
  set(SC_MAXIMIZE, (st & WS_MAXIMIZEBOX) && !maximized);
  set(SC_CLOSE, !(w->Class->Style & CS_NOCLOSE));
}

// The standard commands, enabled as the window's style and state allow.
HMENU MakeSystemMenu(WindowObject* w) {
  HMENU m = CreatePopupMenu();
  AppendMenuW(m, MF_STRING, UINT_PTR(SC_RESTORE), u"&Restore");
  AppendMenuW(m, MF_STRING, UINT_PTR(SC_MOVE), u"&Move");
  AppendMenuW(m, MF_STRING, UINT_PTR(SC_SIZE), u"&Size");
  AppendMenuW(m, MF_STRING, UINT_PTR(SC_MINIMIZE), u"Mi&nimize");
  AppendMenuW(m, MF_STRING, UINT_PTR(SC_MAXIMIZE), u"Ma&ximize");
  AppendMenuW(m, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(m, MF_STRING, UINT_PTR(SC_CLOSE), u"&Close\tAlt+F4");
  SetMenuDefaultItem(m, UINT(SC_CLOSE), false);
  UpdateSystemMenu(w, m);
  return m;
}

// ---- Templates -------------------------------------------------------------------------------------

constexpr WORD kTemplateEnd = 0x0080;    // MF_END: the last item of its level
constexpr WORD kExPopup = 0x0001;        // MENUEX item with a sub-menu
constexpr int kMaxTemplateDepth = 16;

const BYTE* SkipString(const BYTE* p, String* out) {
  const Char* c = reinterpret_cast<const Char*>(p);
  size_t n = 0;
  while (c[n]) ++n;
  if (out) out->assign(c, n);
  return p + (n + 1) * sizeof(Char);
}

WORD ReadWord(const BYTE*& p) {
  WORD v;
  std::memcpy(&v, p, sizeof v);
  p += sizeof v;
  return v;
}

DWORD ReadDword(const BYTE*& p) {
  DWORD v;
  std::memcpy(&v, p, sizeof v);
  p += sizeof v;
  return v;
}

const BYTE* AlignDword(const BYTE* base, const BYTE* p) {
  size_t off = size_t(p - base);
  return base + ((off + 3) & ~size_t(3));
}

// The classic format: WORD flags, WORD id (not for pop-ups), text; pop-ups nest.
const BYTE* ReadItems(HMENU menu, const BYTE* p, int depth, bool& ok) {
  if (depth > kMaxTemplateDepth) {
    ok = false;
    return p;
  }
  for (;;) {
    WORD flags = ReadWord(p);
    WORD id = 0;
    if (!(flags & MF_POPUP)) id = ReadWord(p);
    String text;
    p = SkipString(p, &text);
    UINT add = flags & ~UINT(kTemplateEnd);
    if (flags & MF_POPUP) {
      HMENU sub = CreatePopupMenu();
      p = ReadItems(sub, p, depth + 1, ok);
      if (!ok || !AppendMenuW(menu, add, reinterpret_cast<UINT_PTR>(sub), text.c_str())) {
        DestroyMenu(sub);
        ok = false;
        return p;
      }
    } else if (!id && text.empty() && !(flags & ~UINT(kTemplateEnd))) {
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    } else {
      AppendMenuW(menu, add, id, text.c_str());
    }
    if (flags & kTemplateEnd) return p;
  }
}

// The extended format: DWORD type, state, id; WORD flags; text (DWORD aligned after it); a
// pop-up's help id and items follow it.
const BYTE* ReadExItems(const BYTE* base, HMENU menu, const BYTE* p, int depth, bool& ok) {
  if (depth > kMaxTemplateDepth) {
    ok = false;
    return p;
  }
  for (;;) {
    p = AlignDword(base, p);
    MENUITEMINFOW mi;
    mi.fType = ReadDword(p);
    mi.fState = ReadDword(p);
    mi.wID = ReadDword(p);
    WORD flags = ReadWord(p);
    String text;
    p = SkipString(p, &text);
    mi.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID;
    if (!(mi.fType & (MFT_SEPARATOR | MFT_BITMAP | MFT_OWNERDRAW))) {
      mi.fMask |= MIIM_STRING;
      mi.dwTypeData = text.data();
    }
    if (flags & kExPopup) {
      p = AlignDword(base, p);
      ReadDword(p);  // the pop-up's help id
      HMENU sub = CreatePopupMenu();
      p = ReadExItems(base, sub, p, depth + 1, ok);
      mi.fMask |= MIIM_SUBMENU;
      mi.hSubMenu = sub;
      if (!ok || !InsertMenuItemW(menu, UINT(GetMenuItemCount(menu)), true, &mi)) {
        DestroyMenu(sub);
        ok = false;
        return p;
      }
    } else {
      InsertMenuItemW(menu, UINT(GetMenuItemCount(menu)), true, &mi);
    }
    if (flags & kTemplateEnd) return p;
  }
}

}  // namespace

// ---- The menu bar ------------------------------------------------------------------------------------
// The bar is one line under the caption, inside the frame and outside the client edge. Its items
// stand side by side from the left, each its caption (or bitmap) with 6 pixels on either side at
// 96 DPI; items past the right end are cut off (the bar does not wrap onto a second line).
// Alt or F10 (SC_KEYMENU) opens the first enabled item's sub-menu, Alt and a character the item
// it is the accelerator of; Escape closes it.
// Known limits: owner-drawn bar items are not measured or drawn by their owner, and Left and
// Right do not move on to the neighbouring item while a sub-menu is open.

namespace {

int BarPad(UINT dpi) { return MulDiv(6, int(dpi), 96); }

// The items' rectangles, in window coordinates, one per item (separators are empty).
std::vector<TRect> BarItems(WindowObject* w) {
  std::vector<TRect> out;
  TRect line = MenuBarLine(w);
  MenuObject* m = menus::LiveMenu(w->Menu);
  if (line.IsEmpty() || !m) return out;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, menus::MenuFont(w->Dpi, false));
  int x = line.Left;
  for (menus::Item& it : m->Items) {
    int width = 0;
    if (it.Separator()) {
      out.push_back(TRect(x, line.Top, x, line.Bottom));
      continue;
    }
    if (it.Type & MFT_BITMAP) {
      width = menus::MeasureItemBitmap(w, it, w->Dpi, menus::TAskAgain::No).cx;
    } else if (!it.Text.empty()) {
      TRect r;
      String caption = it.Text.substr(0, it.Text.find(u'\t'));
      DrawTextW(dc, caption, &r, DT_SINGLELINE | DT_CALCRECT);
      width = r.Width();
    }
    width += 2 * BarPad(w->Dpi);
    out.push_back(TRect(x, line.Top, x + width, line.Bottom));
    x += width;
  }
  // Help items (MF_RIGHTJUSTIFY), kept last, stand at the right end of the bar.
  size_t help = out.size();
  while (help > 0 && (m->Items[help - 1].Type & MFT_RIGHTJUSTIFY)) --help;
  if (const int shift = line.Right - x; shift > 0)
    for (size_t i = help; i < out.size(); ++i) out[i].Offset(shift, 0);
  SelectObject(dc, old);
  DeleteDC(dc);
  return out;
}

}  // namespace

TRect MenuBarLine(WindowObject* w) {
  // Where the frame reserves it: a top-level window with a menu, not minimised.
  if (!w || !IsTopLevel(w) || !w->Menu || (w->Style & WS_MINIMIZE)) return {};
  TRect in = NonClientInsets(w->Style & ~(WS_VSCROLL | WS_HSCROLL),
                             w->ExStyle & ~(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE), w->Dpi, false);
  TRect line(in.Left, in.Top, w->WindowRect.Width() - in.Right,
             in.Top + GetSystemMetricsForDpi(SM_CYMENU, w->Dpi));
  if (line.Right < line.Left) line.Right = line.Left;
  return line;
}

void PaintMenuBar(WindowObject* w, HDC dc) {
  TRect line = MenuBarLine(w);
  if (line.IsEmpty()) return;
  WmFillSolid(dc, line, GetSysColor(COLOR_MENUBAR));
  MenuObject* m = menus::LiveMenu(w->Menu);
  if (!m) return;
  const std::vector<TRect> items = BarItems(w);
  int saved = SaveDC(dc);
  IntersectClipRect(dc, line.Left, line.Top, line.Right, line.Bottom);
  SelectObject(dc, menus::MenuFont(w->Dpi, false));
  SetBkMode(dc, TRANSPARENT);
  // Access keys are underlined only when the system shows keyboard cues, as in popup menus.
  BOOL cues = false;
  SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &cues, 0);
  for (size_t i = 0; i < items.size() && i < m->Items.size(); ++i) {
    const menus::Item& it = m->Items[i];
    TRect r = items[i];
    if (it.Separator() || r.Left >= line.Right) continue;
    const bool grayed = it.Grayed() || it.Disabled();
    if ((it.State & MFS_HILITE) && !grayed) WmFillSolid(dc, r, menus::kHotFill);
    if (it.Type & MFT_BITMAP) {
      const TSize z = menus::KnownItemBitmapSize(it, w->Dpi);
      menus::TItemBitmapDraw how;
      how.Owner = w;
      how.Menu = w->Menu;
      how.Dpi = w->Dpi;
      how.Look = grayed                          ? menus::ItemLook::Grayed
                 : (it.State & MFS_HILITE) != 0 ? menus::ItemLook::Pushed
                                                : menus::ItemLook::Normal;
      how.OwnerDrawState = (grayed ? ODS_GRAYED : 0) | ((it.State & MFS_HILITE) ? ODS_SELECTED : 0);
      menus::DrawItemBitmapOf(dc, it, TRect::FromSize(r.Left + BarPad(w->Dpi), r.Top + (r.Height() - z.cy) / 2, z.cx, z.cy),
                              how);
      continue;
    }
    SetTextColor(dc, GetSysColor(grayed ? COLOR_GRAYTEXT : COLOR_MENUTEXT));
    String caption = it.Text.substr(0, it.Text.find(u'\t'));
    DrawTextW(dc, caption, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER | (cues ? 0 : DT_HIDEPREFIX));
  }
  RestoreDC(dc, saved);
}

namespace {

// Opens the sub-menu of bar item `index` beneath it, or sends a command item's WM_COMMAND.
void OpenBarItem(WindowObject* w, size_t index, const std::vector<TRect>& items) {
  HWND hwnd = w;
  HMENU bar = w->Menu;
  MenuObject* m = menus::LiveMenu(bar);
  if (!m || index >= m->Items.size() || index >= items.size()) return;
  const menus::Item& it = m->Items[index];
  if (it.Separator() || it.Grayed() || it.Disabled()) return;
  HMENU sub = menus::LiveMenu(it.SubMenu) ? it.SubMenu : nullptr;
  if (!sub) {
    PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(WORD(it.Id), 0), 0);
    return;
  }
  // The item stays highlighted while its sub-menu is open beneath it.
  const UINT id = UINT(index);
  const TPoint o = WindowOrigin(w);
  HiliteMenuItem(hwnd, bar, id, MF_BYPOSITION | MF_HILITE);
  const TRect r = items[index];
  NotifyWinEvent(EVENT_SYSTEM_MENUSTART, hwnd, OBJID_MENU, CHILDID_SELF);
  menus::Track(sub, bar, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, o.X + r.Left, o.Y + r.Bottom,
               hwnd, nullptr);
  if (IsWindow(hwnd)) NotifyWinEvent(EVENT_SYSTEM_MENUEND, hwnd, OBJID_MENU, CHILDID_SELF);
  // The handlers may have changed the bar, or destroyed the window, meanwhile.
  if (!IsWindow(hwnd) || !IsMenu(bar)) return;
  HiliteMenuItem(hwnd, bar, id, MF_BYPOSITION | MF_UNHILITE);
}

}  // namespace

void PressMenuBar(WindowObject* w, TPoint screen) {
  const std::vector<TRect> items = BarItems(w);
  const TPoint o = WindowOrigin(w);
  const TPoint p{screen.X - o.X, screen.Y - o.Y};
  size_t index = items.size();
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].Contains(p)) index = i;
  OpenBarItem(w, index, items);
}

bool KeyMenuBar(WindowObject* w, Char key) {
  if (MenuBarLine(w).IsEmpty()) return false;
  MenuObject* m = menus::LiveMenu(w->Menu);
  if (!m) return false;
  const std::vector<TRect> items = BarItems(w);
  for (size_t i = 0; i < m->Items.size() && i < items.size(); ++i) {
    const menus::Item& it = m->Items[i];
    if (it.Separator() || it.Grayed() || it.Disabled()) continue;
    if (key && menus::FoldChar(menus::Accelerator(it.Text)) != menus::FoldChar(key)) continue;
    OpenBarItem(w, i, items);
    return true;
  }
  return false;
}

void TrackSystemMenuAt(WindowObject* w, TPoint screen) {
  HWND hwnd = w;
  HMENU sys = GetSystemMenu(hwnd, false);
  if (!sys) return;
  UpdateSystemMenu(w, sys);
  const int cmd = TrackPopupMenu(sys, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, screen.X,
                                 screen.Y, 0, hwnd, nullptr);
  if (cmd && IsWindow(hwnd)) SendMessageW(hwnd, WM_SYSCOMMAND, WPARAM(cmd), 0);
}

HMENU GetMenu(HWND hwnd) {
  WindowObject* w = WindowArg(hwnd);
  if (!w || (w->Style & WS_CHILD)) return nullptr;
  return w->Menu;
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
  WindowObject* w = WindowArg(hwnd);
  if (!w || (w->Style & WS_CHILD)) return false;
  if (menu && !IsMenu(menu)) return false;
  if (w->Menu == menu) return true;
  w->Menu = menu;
  // The bar takes its line of the frame (or gives it back).
  SetWindowPosInternal(w, nullptr, 0, 0, 0, 0,
                       SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}

BOOL DrawMenuBar(HWND hwnd) {
  WindowObject* w = WindowArg(hwnd);
  if (!w || MenuBarLine(w).IsEmpty()) return false;
  RedrawFrameNow(w);
  return true;
}

BOOL GetMenuBarInfo(HWND hwnd, LONG objectId, LONG item, MENUBARINFO* info) {
  WindowObject* w = WindowArg(hwnd);
  if (!w || !info || info->cbSize != sizeof(MENUBARINFO) || item < 0) return false;
  MENUBARINFO out;
  if (objectId == OBJID_MENU) {
    TRect line = MenuBarLine(w);
    if (line.IsEmpty()) return false;
    TPoint o = WindowOrigin(w);
    if (item == 0) {
      out.rcBar = line.Offsetted(o.X, o.Y);
    } else {
      std::vector<TRect> items = BarItems(w);
      if (size_t(item) > items.size()) return false;
      out.rcBar = items[size_t(item - 1)].Offsetted(o.X, o.Y);
    }
    out.hMenu = w->Menu;
    out.fBarFocused = TrackedMenu() == w->Menu;
  } else if (objectId == OBJID_CLIENT) {
    // A menu window: the menu it shows, or one of its items.
    menus::Level* level = menus::LevelOfWindow(w);
    if (!level) return false;
    out.hMenu = level->Menu;
    if (item == 0) {
      GetWindowRect(w, &out.rcBar);
    } else if (!GetMenuItemRect(w, level->Menu, UINT(item - 1), &out.rcBar)) {
      return false;
    }
    out.fBarFocused = true;
    out.fFocused = item > 0 && level->Hot == item - 1;
  } else if (objectId == OBJID_SYSMENU) {
    CaptionLayout l = GetCaptionLayout(w);
    if (!(w->Style & WS_SYSMENU) || l.SysMenu.IsEmpty() || item > 1) return false;
    TPoint o = WindowOrigin(w);
    out.rcBar = l.SysMenu.Offsetted(o.X, o.Y);
    out.hMenu = GetSystemMenu(w, false);
  } else {
    return false;
  }
  *info = out;
  return true;
}

BOOL HiliteMenuItem(HWND hwnd, HMENU menu, UINT item, UINT flags) {
  if (!IsWindow(hwnd)) return false;
  MenuObject* m = menus::LiveMenu(menu);
  if (!m) return false;
  MenuObject* owner = nullptr;
  menus::Item* it = menus::FindItem(m, item, (flags & MF_BYPOSITION) != 0, &owner);
  if (!it) return false;
  UINT before = it->State;
  if (flags & MF_HILITE)
    it->State |= MFS_HILITE;
  else
    it->State &= ~MFS_HILITE;
  if (before != it->State) {
    menus::MenuChanged(owner);
    // An item of the window's bar shows its new state at once.
    WindowObject* w = Live(hwnd);
    if (w && w->Menu == menu && !MenuBarLine(w).IsEmpty()) RedrawFrameNow(w);
  }
  return true;
}

// ---- The system menu ---------------------------------------------------------------------------------

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
  WindowObject* w = WindowArg(hwnd);
  if (!w) return nullptr;
  static bool observing = (AddWindowFreedObserver(ForgetSystemMenu), true);
  (void)observing;
  if (revert) {
    ForgetSystemMenu(w);
    return nullptr;
  }
  if (!(w->Style & WS_SYSMENU)) return nullptr;
  auto& map = SystemMenus();
  auto it = map.find(w);
  if (it != map.end() && IsMenu(it->second)) return it->second;
  HMENU m = MakeSystemMenu(w);
  map[w] = m;
  return m;
}

// ---- Templates -----------------------------------------------------------------------------------------

HMENU LoadMenuIndirectW(const void* menuTemplate) {
  if (!menuTemplate) return nullptr;
  const BYTE* base = static_cast<const BYTE*>(menuTemplate);
  const BYTE* p = base;
  WORD version = ReadWord(p);
  WORD offset = ReadWord(p);
  HMENU menu = CreateMenu();
  bool ok = true;
  if (version == 0) {
    ReadItems(menu, p + offset, 0, ok);
  } else if (version == 1) {
    ReadExItems(base, menu, p + offset, 0, ok);  // the offset counts from after the header words
  } else {
    ok = false;
  }
  if (!ok) {
    DestroyMenu(menu);
    return nullptr;
  }
  return menu;
}

}  // namespace vcl
