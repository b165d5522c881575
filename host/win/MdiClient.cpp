// Multiple-document windows: the "MDICLIENT" window class, the bookkeeping of its child frames
// (activation, the maximised child, numbering, the window menu, the frame's title and menu-bar
// buttons), cascading, tiling and icon arrangement, and the frame's and children's default
// procedures, and the client's scroll bars over children reaching beyond it.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "host/gdi/Gdi.h"
#include "host/win/Mdi.h"
#include "host/win/WinInternal.h"
#include "host/win/ctl/Button.h"
#include "host/win/ctl/Dialog.h"
#include "host/win/ctl/ListBox.h"
#include "host/win/ctl/Menus.h"

namespace vcl {

namespace {

// At most this many children are listed in the window menu.
constexpr int kMaxListed = 9;

struct MdiInfo {
  HWND Frame = nullptr;
  HMENU WindowMenu = nullptr;
  UINT FirstId = 0;
  std::vector<HWND> Children;  // in the order they were made: their numbers and ids
  HWND Active = nullptr;
  HWND Maximized = nullptr;
  String FrameTitle;  // the frame's own title, without the maximised child's
  // What this client put into menus, so it can take exactly that out again.
  HMENU ButtonsIn = nullptr;   // the frame menu holding the maximised child's buttons
  HMENU ListedIn = nullptr;    // the window menu holding the list of children
  std::vector<UINT> ListedIds;  // the children's and "More Windows..."
  UINT MoreId = 0;              // the command of "More Windows..." while it is listed
  bool SeparatorAdded = false;
  bool ThumbTracking = false;  // a bar's thumb is being dragged: the bars keep their range
};

std::unordered_map<const WindowObject*, MdiInfo>& Clients() {
  static std::unordered_map<const WindowObject*, MdiInfo> map;
  return map;
}

void ForgetClient(WindowObject* w) { Clients().erase(w); }

MdiInfo* InfoOf(HWND client) {
  auto& map = Clients();
  auto it = map.find(client);
  return it == map.end() ? nullptr : &it->second;
}

bool IsMdiChildOf(HWND child, HWND client) {
  WindowObject* c = Live(child);
  return c && c->Parent == client && (c->ExStyle & WS_EX_MDICHILD);
}

// The client of an MDI child, or nullptr.
WindowObject* ClientOf(HWND child) {
  WindowObject* c = Live(child);
  if (!c || !(c->ExStyle & WS_EX_MDICHILD) || !c->Parent || !InfoOf(c->Parent)) return nullptr;
  return c->Parent;
}

bool FrameIsActive(WindowObject* client) {
  WindowObject* top = TopLevelOf(client);
  return top && Live(Wm().Active) == top;
}

// The children in z-order (top first) that count for a command.
enum class TSkip { Nothing, Iconic };
std::vector<HWND> ChildrenInZOrder(WindowObject* client, TSkip skip, bool skipDisabled) {
  std::vector<HWND> out;
  for (WindowObject* c : client->Children) {
    if (!(c->ExStyle & WS_EX_MDICHILD) || !(c->Style & WS_VISIBLE) || c->Destroying) continue;
    if (skip == TSkip::Iconic && (c->Style & WS_MINIMIZE)) continue;
    if (skipDisabled && (c->Style & WS_DISABLED)) continue;
    out.push_back(c);
  }
  return out;
}

// ---- The frame's title and menu ---------------------------------------------------------------------

void UpdateFrameTitle(MdiInfo& ci) {
  WindowObject* frame = Live(ci.Frame);
  if (!frame) return;
  String title = ci.FrameTitle;
  if (WindowObject* m = Live(ci.Maximized)) {
    if (!m->Text.empty()) title = title.empty() ? u"[" + m->Text + u"]" : title + u" - [" + m->Text + u"]";
  }
  if (frame->Text != title) DefWindowProcW(frame, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(title.c_str()));
}

bool IsButtonBitmap(HBITMAP b) {
  return b == HBMMENU_SYSTEM || b == HBMMENU_MBAR_MINIMIZE || b == HBMMENU_MBAR_MINIMIZE_D ||
         b == HBMMENU_MBAR_RESTORE || b == HBMMENU_MBAR_CLOSE || b == HBMMENU_MBAR_CLOSE_D;
}

void RemoveFrameButtons(MdiInfo& ci) {
  HMENU menu = ci.ButtonsIn;
  ci.ButtonsIn = nullptr;
  if (!IsMenu(menu)) return;
  bool removed = false;
  for (int i = GetMenuItemCount(menu) - 1; i >= 0; --i) {
    MENUITEMINFOW mi;
    mi.fMask = MIIM_BITMAP;
    if (GetMenuItemInfoW(menu, UINT(i), true, &mi) && IsButtonBitmap(mi.hbmpItem)) {
      RemoveMenu(menu, UINT(i), MF_BYPOSITION);  // the child's system menu lives on
      removed = true;
    }
  }
  if (removed && Live(ci.Frame) && GetMenu(ci.Frame) == menu) DrawMenuBar(ci.Frame);
}

// The maximised child's system menu (the icon) and caption buttons in the frame's menu bar.
void AddFrameButtons(MdiInfo& ci) {
  RemoveFrameButtons(ci);
  WindowObject* child = Live(ci.Maximized);
  HMENU menu = Live(ci.Frame) ? GetMenu(ci.Frame) : nullptr;
  if (!child || !menu) return;
  if (HMENU sys = GetSystemMenu(child, false)) {
    InsertMenuW(menu, 0, MF_BYPOSITION | MF_POPUP | MF_BITMAP, reinterpret_cast<UINT_PTR>(sys),
                reinterpret_cast<const Char*>(HBMMENU_SYSTEM));
    MENUITEMINFOW mi;
    mi.fMask = MIIM_DATA;
    mi.dwItemData = reinterpret_cast<ULONG_PTR>(HWND(child));
    SetMenuItemInfoW(menu, 0, true, &mi);
  }
  const bool minBox = (child->Style & WS_MINIMIZEBOX) != 0;
  const bool closable = !(child->Class->Style & CS_NOCLOSE);
  AppendMenuW(menu, MF_HELP | MF_BITMAP | (minBox ? 0 : MF_GRAYED), UINT_PTR(SC_MINIMIZE),
              reinterpret_cast<const Char*>(minBox ? HBMMENU_MBAR_MINIMIZE : HBMMENU_MBAR_MINIMIZE_D));
  AppendMenuW(menu, MF_HELP | MF_BITMAP, UINT_PTR(SC_RESTORE), reinterpret_cast<const Char*>(HBMMENU_MBAR_RESTORE));
  AppendMenuW(menu, MF_HELP | MF_BITMAP | (closable ? 0 : MF_GRAYED), UINT_PTR(SC_CLOSE),
              reinterpret_cast<const Char*>(closable ? HBMMENU_MBAR_CLOSE : HBMMENU_MBAR_CLOSE_D));
  ci.ButtonsIn = menu;
  DrawMenuBar(ci.Frame);
}

void RemoveWindowList(MdiInfo& ci) {
  HMENU menu = ci.ListedIn;
  ci.ListedIn = nullptr;
  std::vector<UINT> ids;
  ids.swap(ci.ListedIds);
  const bool separator = ci.SeparatorAdded;
  ci.SeparatorAdded = false;
  if (!IsMenu(menu)) return;
  for (UINT id : ids) RemoveMenu(menu, id, MF_BYCOMMAND);
  const int n = GetMenuItemCount(menu);
  if (separator && n > 0 && (GetMenuState(menu, UINT(n - 1), MF_BYPOSITION) & MF_SEPARATOR))
    RemoveMenu(menu, UINT(n - 1), MF_BYPOSITION);
}

// Lists the visible children ("&1 Title", ...) at the end of the window menu, the active one
// checked.
void RefreshWindowList(MdiInfo& ci) {
  RemoveWindowList(ci);
  HMENU menu = ci.WindowMenu;
  if (!IsMenu(menu)) return;
  std::vector<WindowObject*> shown;
  for (HWND h : ci.Children)
    if (WindowObject* c = Live(h); c && (c->Style & WS_VISIBLE)) shown.push_back(c);
  const bool more = shown.size() > size_t(kMaxListed);
  if (more) {
    // An active child beyond the ninth is listed as the ninth.
    auto active = std::find(shown.begin(), shown.end(), Live(ci.Active));
    if (active != shown.end() && active - shown.begin() >= kMaxListed) shown[kMaxListed - 1] = *active;
    shown.resize(kMaxListed);
  }
  if (!shown.empty() && GetMenuItemCount(menu) > 0) {
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    ci.SeparatorAdded = true;
  }
  int number = 0;
  for (WindowObject* c : shown) {
    ++number;
    String text = u"&" + String(1, Char(u'0' + number)) + u" " + c->Text;
    const UINT id = UINT(c->Id);
    AppendMenuW(menu, MF_STRING | (c == Live(ci.Active) ? MF_CHECKED : 0), id, text.c_str());
    ci.ListedIds.push_back(id);
  }
  // "More Windows..." takes the id after the last child's, so it meets none of theirs.
  ci.MoreId = more ? ci.FirstId + UINT(ci.Children.size()) : 0;
  if (more) {
    AppendMenuW(menu, MF_STRING, ci.MoreId, u"&More Windows...");
    ci.ListedIds.push_back(ci.MoreId);
  }
  ci.ListedIn = menu;
}

// ---- "More Windows..." ----------------------------------------------------------------------------------

constexpr WORD kMoreList = 100;

// The dialog's template: a prompt, the list of children, OK and Cancel (dialog units).
std::vector<WORD> MoreWindowsTemplate() {
  std::vector<WORD> t;
  auto word = [&](WORD w) { t.push_back(w); };
  auto dword = [&](DWORD d) {
    word(WORD(d & 0xFFFF));
    word(WORD(d >> 16));
  };
  auto text = [&](const Char* s) {
    for (; *s; ++s) word(WORD(*s));
    word(0);
  };
  dword(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT);
  dword(0);
  const size_t count = t.size();
  word(0);
  for (short v : {short(0), short(0), short(172), short(124)}) word(WORD(v));
  word(0);  // no menu
  word(0);  // the dialog class
  text(u"Select Window");
  word(8);
  text(u"Tahoma");
  auto item = [&](WORD cls, const Char* s, WORD id, DWORD style, short x, short y, short cx, short cy) {
    if (t.size() % 2) word(0);
    dword(style | WS_CHILD | WS_VISIBLE);
    dword(0);
    for (short v : {x, y, cx, cy}) word(WORD(v));
    word(id);
    word(0xFFFF);
    word(cls);
    text(s);
    word(0);
    ++t[count];
  };
  item(0x0082, u"&Select Window:", WORD(-1), 0, 7, 7, 158, 9);
  item(0x0083, u"", kMoreList, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 7, 18, 158, 78);
  item(0x0080, u"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 61, 103, 50, 14);
  item(0x0080, u"Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 115, 103, 50, 14);
  return t;
}

INT_PTR MoreWindowsProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG: {
      WindowObject* client = Live(reinterpret_cast<HWND>(lp));
      MdiInfo* ci = client ? InfoOf(client) : nullptr;
      HWND list = GetDlgItem(dlg, kMoreList);
      if (!ci || !list) return true;
      for (HWND h : ci->Children) {
        WindowObject* c = Live(h);
        if (!c || !(c->Style & WS_VISIBLE)) continue;
        const LRESULT at = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c->Text.c_str()));
        if (at < 0) continue;
        SendMessageW(list, LB_SETITEMDATA, WPARAM(at), reinterpret_cast<LPARAM>(h));
        if (h == ci->Active) SendMessageW(list, LB_SETCURSEL, WPARAM(at), 0);
      }
      if (SendMessageW(list, LB_GETCURSEL, 0, 0) < 0) SendMessageW(list, LB_SETCURSEL, 0, 0);
      SetFocus(list);
      return false;
    }
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case kMoreList:
          if (HIWORD(wp) != LBN_DBLCLK) return false;
          [[fallthrough]];
        case IDOK: {
          HWND list = GetDlgItem(dlg, kMoreList);
          const LRESULT sel = SendMessageW(list, LB_GETCURSEL, 0, 0);
          EndDialog(dlg, sel < 0 ? 0 : INT_PTR(SendMessageW(list, LB_GETITEMDATA, WPARAM(sel), 0)));
          return true;
        }
        case IDCANCEL: EndDialog(dlg, 0); return true;
        default: return false;
      }
    default: return false;
  }
}

void ActivateFromMenu(WindowObject* client, HWND child);

// Lists every child in a modal dialog; the one chosen becomes active.
void ShowMoreWindows(WindowObject* client) {
  MdiInfo* ci = InfoOf(client);
  if (!ci) return;
  const std::vector<WORD> t = MoreWindowsTemplate();
  const INT_PTR chosen = DialogBoxIndirectParamW(nullptr, reinterpret_cast<const DLGTEMPLATE*>(t.data()),
                                                 Live(ci->Frame), MoreWindowsProc, reinterpret_cast<LPARAM>(HWND(client)));
  HWND child = chosen > 0 ? reinterpret_cast<HWND>(chosen) : nullptr;
  if (Live(client) && IsMdiChildOf(child, client)) ActivateFromMenu(client, child);
}

// ---- Activation ---------------------------------------------------------------------------------------

// Makes `child` (nullptr: none) the active child: the one losing and the one gaining are told
// (WM_NCACTIVATE for their captions, WM_MDIACTIVATE), a maximised state passes on, and the
// focus goes to the new child while the frame is active.
void ChildActivate(WindowObject* client, HWND child) {
  MdiInfo* ci = InfoOf(client);
  if (!ci) return;
  HWND prev = Live(ci->Active);
  if (child == prev) return;
  ci->Active = child;
  const bool frameActive = FrameIsActive(client);
  if (prev) {
    SendMessageW(prev, WM_NCACTIVATE, false, 0);
    SendMessageW(prev, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(prev), reinterpret_cast<LPARAM>(child));
  }
  if (!(ci = InfoOf(client))) return;
  RefreshWindowList(*ci);
  if (!Live(child)) {
    if (frameActive && Live(client)) SetFocus(client);
    return;
  }
  // The next child takes over the maximised state: maximised first, so the frame's buttons
  // move across in one step; then the other is restored behind it.
  if (prev && IsZoomed(prev) && !IsZoomed(child)) {
    ShowWindow(child, SW_MAXIMIZE);
    if (Live(prev) && !prev->Destroying && IsZoomed(prev)) ShowWindow(prev, SW_SHOWNOACTIVATE);
    if (!Live(child) || ci != InfoOf(client) || ci->Active != child) return;
  }
  if (frameActive) {
    SendMessageW(child, WM_NCACTIVATE, true, 0);
    if (!Live(client)) return;
    if (SetFocus(client) == HWND(client)) SendMessageW(client, WM_SETFOCUS, reinterpret_cast<WPARAM>(HWND(client)), 0);
  }
  if (Live(child))
    SendMessageW(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(prev), reinterpret_cast<LPARAM>(child));
}

// Activates `to` as the client's commands do: raised, which activates it (WM_CHILDACTIVATE).
void SwitchActive(WindowObject* client, HWND to) {
  MdiInfo* ci = InfoOf(client);
  if (!ci || !IsMdiChildOf(to, client)) return;
  if (IsIconic(to) && !(ci->Active && IsZoomed(ci->Active))) ShowWindow(to, SW_RESTORE);
  if (!Live(to)) return;
  SetWindowPos(to, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  // A child whose procedure keeps WM_CHILDACTIVATE from the default one is activated anyway.
  if ((ci = InfoOf(client)) && ci->Active != to && Live(to)) ChildActivate(client, to);
}

// A child chosen from the window menu or its dialog: restored from an icon (unless the active
// one is maximised, which it then takes over) and activated.
void ActivateFromMenu(WindowObject* client, HWND child) {
  MdiInfo* ci = InfoOf(client);
  if (!ci) return;
  if (IsIconic(child) && !(ci->Active && IsZoomed(ci->Active))) ShowWindow(child, SW_RESTORE);
  if (Live(client) && Live(child)) SendMessageW(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
}

// ---- Arranging -----------------------------------------------------------------------------------------

TSize IconSlot(UINT dpi) {
  return {std::max(GetSystemMetricsForDpi(SM_CXMINSPACING, dpi), GetSystemMetricsForDpi(SM_CXMINIMIZED, dpi)),
          GetSystemMetricsForDpi(SM_CYMINIMIZED, dpi)};
}

// Slot `i` of the icon rows at the bottom of the client, left to right, rows going up.
TPoint IconPosition(WindowObject* client, int i) {
  const TSize slot = IconSlot(client->Dpi);
  const int perRow = std::max(1, client->ClientRect.Width() / std::max(1, int(slot.cx)));
  return {(i % perRow) * int(slot.cx), client->ClientRect.Height() - (i / perRow + 1) * int(slot.cy)};
}

void ArrangeIcons(WindowObject* client) {
  MdiInfo* ci = InfoOf(client);
  if (!ci) return;
  int i = 0;
  for (HWND h : ci->Children) {
    WindowObject* c = Live(h);
    if (!c || !(c->Style & WS_MINIMIZE) || !(c->Style & WS_VISIBLE)) continue;
    const TPoint p = IconPosition(client, i++);
    SetWindowPos(c, nullptr, p.X, p.Y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// A newly minimised child takes the first free slot.
void PlaceIcon(WindowObject* client, WindowObject* child) {
  for (int i = 0;; ++i) {
    const TPoint p = IconPosition(client, i);
    bool taken = false;
    for (WindowObject* c : client->Children)
      if (c != child && (c->Style & WS_MINIMIZE) && (c->Style & WS_VISIBLE) && c->WindowRect.Left == p.X &&
          c->WindowRect.Top == p.Y)
        taken = true;
    if (taken && i < 1000) continue;
    if (child->WindowRect.TopLeft() != p)
      SetWindowPos(child, nullptr, p.X, p.Y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
}

// The client area less the icon rows (when there are icons).
TRect ArrangeArea(WindowObject* client) {
  TRect r(0, 0, client->ClientRect.Width(), client->ClientRect.Height());
  int icons = 0;
  for (WindowObject* c : client->Children)
    if ((c->ExStyle & WS_EX_MDICHILD) && (c->Style & WS_MINIMIZE) && (c->Style & WS_VISIBLE)) ++icons;
  if (icons > 0) {
    const TSize slot = IconSlot(client->Dpi);
    const int perRow = std::max(1, r.Width() / std::max(1, int(slot.cx)));
    const int bottom = r.Bottom - ((icons + perRow - 1) / perRow) * int(slot.cy);
    if (bottom - r.Top >= int(slot.cy)) r.Bottom = bottom;
  }
  return r;
}

// The n-th cascade position and the cascade size: each step a caption lower and to the right,
// starting over after a third of the height.
TRect CascadeRect(WindowObject* client, const TRect& area, int n) {
  const int spacing = GetSystemMetricsForDpi(SM_CYCAPTION, client->Dpi) + GetSystemMetricsForDpi(SM_CYFRAME, client->Dpi) - 1;
  const int stagger = std::max(0, area.Height() / std::max(1, 3 * spacing));
  const int cx = std::max(1, area.Width() - spacing * stagger);
  const int cy = std::max(1, area.Height() - spacing * stagger);
  const int at = spacing * (n % (stagger + 1));
  return TRect::FromSize(area.Left + at, area.Top + at, cx, cy);
}

void RestoreMaximized(WindowObject* client) {
  MdiInfo* ci = InfoOf(client);
  if (ci && Live(ci->Maximized)) ShowWindow(ci->Maximized, SW_SHOWNOACTIVATE);
}

int Cascade(WindowObject* client, UINT how) {
  RestoreMaximized(client);
  ArrangeIcons(client);
  if (!Live(client)) return 0;
  const TRect area = ArrangeArea(client);
  std::vector<HWND> list = ChildrenInZOrder(client, TSkip::Iconic, (how & MDITILE_SKIPDISABLED) != 0);
  // From the bottom up, so the top child ends frontmost at the last position.
  int n = 0;
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (!Live(*it)) continue;
    const TRect r = CascadeRect(client, area, n++);
    SetWindowPos(*it, nullptr, r.Left, r.Top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return n > 0;
}

int Tile(WindowObject* client, UINT how) {
  RestoreMaximized(client);
  ArrangeIcons(client);
  if (!Live(client)) return 0;
  const TRect area = ArrangeArea(client);
  std::vector<HWND> list = ChildrenInZOrder(client, TSkip::Iconic, (how & MDITILE_SKIPDISABLED) != 0);
  const int total = int(list.size());
  if (total == 0) return 0;
  // A grid as square as the count allows: columns side by side (MDITILE_VERTICAL) or rows one
  // above the other (MDITILE_HORIZONTAL); the last column (row) takes the rest.
  int rows = std::max(1, int(std::sqrt(double(total))));
  int columns = total / rows;
  if (how & MDITILE_HORIZONTAL) std::swap(rows, columns);
  const bool horizontal = (how & MDITILE_HORIZONTAL) != 0;
  const int lines = horizontal ? rows : columns;   // the outer direction
  int perLine = horizontal ? columns : rows;
  const int outer = horizontal ? area.Height() : area.Width();
  const int outerSize = outer / lines;
  int i = 0;
  for (int l = 0; l < lines && i < total; ++l) {
    if (l == lines - 1) perLine = total - i;
    const int inner = horizontal ? area.Width() : area.Height();
    const int innerSize = inner / perLine;
    for (int k = 0; k < perLine && i < total; ++k, ++i) {
      // The last of a line and the last line take the pixels the division leaves over.
      const int o0 = l * outerSize, o1 = l == lines - 1 ? outer : o0 + outerSize;
      const int i0 = k * innerSize, i1 = k == perLine - 1 ? inner : i0 + innerSize;
      TRect r = horizontal ? TRect(area.Left + i0, area.Top + o0, area.Left + i1, area.Top + o1)
                           : TRect(area.Left + o0, area.Top + i0, area.Left + o1, area.Top + i1);
      if (Live(list[size_t(i)]))
        SetWindowPos(list[size_t(i)], nullptr, r.Left, r.Top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  return 1;
}

// WM_MDINEXT: the child after `from` in z-order, or (previous) the bottom-most one.
HWND NextChild(WindowObject* client, HWND from, bool previous) {
  std::vector<HWND> list = ChildrenInZOrder(client, TSkip::Nothing, true);
  auto it = std::find(list.begin(), list.end(), from);
  if (it == list.end() || list.size() < 2) return nullptr;
  if (previous) return list.back() == from ? *(list.end() - 2) : list.back();
  ++it;
  return it == list.end() ? list.front() : *it;
}

// ---- Scroll bars ---------------------------------------------------------------------------------------

// One recalculation on its way is enough (whoever takes it: a subclass may answer it).
void PostRecalc(WindowObject* client) {
  if (!client || !InfoOf(client) || client->Destroying) return;
  for (const QueuedMessage& q : Wm().Posted)
    if (q.Msg.hwnd == HWND(client) && q.Msg.message == WM_MDICALCCHILDSCROLL) return;
  PostMessageW(client, WM_MDICALCCHILDSCROLL, 0, 0);
}

// The client's own bars follow its children (not while a thumb is dragged: the bar would
// move under the pointer).
void RecalcScrollBars(WindowObject* client) {
  MdiInfo* ci = InfoOf(client);
  if (!ci || ci->ThumbTracking) return;
  const int bw = GetSystemMetricsForDpi(SM_CXVSCROLL, client->Dpi);
  const int bh = GetSystemMetricsForDpi(SM_CYHSCROLL, client->Dpi);
  const TSize area{client->ClientRect.Width() + ((client->Style & WS_VSCROLL) ? bw : 0),
                   client->ClientRect.Height() + ((client->Style & WS_HSCROLL) ? bh : 0)};
  MDISCROLLLAYOUT l;
  if (!GetMDIScrollLayout(client, area, bw, bh, &l)) return;
  if (l.Horz) SetScrollInfo(client, SB_HORZ, &l.H, true);
  if (l.Vert) SetScrollInfo(client, SB_VERT, &l.V, true);
  if (!Live(client)) return;
  if (bool(client->Style & WS_HSCROLL) != l.Horz) ShowScrollBar(client, SB_HORZ, l.Horz);
  if (Live(client) && bool(client->Style & WS_VSCROLL) != l.Vert) ShowScrollBar(client, SB_VERT, l.Vert);
}

// ---- The client window procedure ------------------------------------------------------------------------

LRESULT SetWindowMenus(WindowObject* client, MdiInfo& ci, HMENU frameMenu, HMENU windowMenu) {
  HMENU old = Live(ci.Frame) ? GetMenu(ci.Frame) : nullptr;
  if (windowMenu && windowMenu != ci.WindowMenu) {
    RemoveWindowList(ci);
    ci.WindowMenu = windowMenu;
  }
  if (frameMenu && frameMenu != old && IsMenu(frameMenu)) {
    RemoveFrameButtons(ci);
    SetMenu(ci.Frame, frameMenu);
    if (!InfoOf(client)) return LRESULT(old);
    if (Live(ci.Maximized)) AddFrameButtons(ci);
  }
  RefreshWindowList(ci);
  return reinterpret_cast<LRESULT>(old);
}

}  // namespace

bool IsMdiClient(const WindowObject* w) { return w && Clients().count(w) != 0; }

LRESULT MdiClientWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  WindowObject* client = Live(hwnd);
  if (!client) return 0;
  if (msg == WM_NCCREATE) {
    static bool observing = (AddWindowFreedObserver(ForgetClient), true);
    (void)observing;
    MdiInfo& ci = Clients()[client];
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
    if (cs && cs->lpCreateParams) {
      const auto* ccs = static_cast<const CLIENTCREATESTRUCT*>(cs->lpCreateParams);
      ci.WindowMenu = ccs->hWindowMenu;
      ci.FirstId = ccs->idFirstChild;
    }
    ci.Frame = (client->Style & WS_CHILD) ? client->Parent : nullptr;
    if (ci.Frame) ci.FrameTitle = ci.Frame->Text;
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
  MdiInfo* ci = InfoOf(client);
  if (!ci) return DefWindowProcW(hwnd, msg, wp, lp);
  switch (msg) {
    case WM_NCDESTROY:
      RemoveFrameButtons(*ci);
      RemoveWindowList(*ci);
      Clients().erase(client);
      return DefWindowProcW(hwnd, msg, wp, lp);
    case WM_MDICREATE: {
      auto* mcs = reinterpret_cast<MDICREATESTRUCTW*>(lp);
      if (!mcs) return 0;
      return reinterpret_cast<LRESULT>(CreateWindowExW(WS_EX_MDICHILD, mcs->szClass, mcs->szTitle, mcs->style, mcs->x, mcs->y,
                                                       mcs->cx, mcs->cy, hwnd, nullptr, mcs->hOwner, mcs));
    }
    case WM_MDIDESTROY:
      if (IsMdiChildOf(reinterpret_cast<HWND>(wp), client)) DestroyWindow(reinterpret_cast<HWND>(wp));
      return 0;
    case WM_MDIACTIVATE:
      SwitchActive(client, reinterpret_cast<HWND>(wp));
      return 0;
    case WM_MDIGETACTIVE: {
      HWND active = Live(ci->Active);
      if (lp) *reinterpret_cast<BOOL*>(lp) = active && IsZoomed(active);
      return reinterpret_cast<LRESULT>(active);
    }
    case WM_MDINEXT: {
      HWND from = wp ? reinterpret_cast<HWND>(wp) : Live(ci->Active);
      if (!IsMdiChildOf(from, client)) return 0;
      HWND to = NextChild(client, from, lp != 0);
      if (!to) return 0;
      SwitchActive(client, to);
      // Going forward sends the one left behind to the bottom, so repeating goes round them all.
      if (lp == 0 && Live(from))
        SetWindowPos(from, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      return 0;
    }
    case WM_MDIMAXIMIZE:
      if (IsMdiChildOf(reinterpret_cast<HWND>(wp), client)) ShowWindow(reinterpret_cast<HWND>(wp), SW_MAXIMIZE);
      return 0;
    case WM_MDIRESTORE:
      if (IsMdiChildOf(reinterpret_cast<HWND>(wp), client))
        SendMessageW(reinterpret_cast<HWND>(wp), WM_SYSCOMMAND, SC_RESTORE, 0);
      return 0;
    case WM_MDICASCADE: return Cascade(client, UINT(wp));
    case WM_MDITILE: return Tile(client, UINT(wp));
    case WM_MDIICONARRANGE: ArrangeIcons(client); return 0;
    case WM_MDISETMENU:
      return SetWindowMenus(client, *ci, reinterpret_cast<HMENU>(wp), reinterpret_cast<HMENU>(lp));
    case WM_MDIREFRESHMENU:
      // A frame menu rebuilt by its owner has lost the maximised child's buttons: they return.
      if (Live(ci->Maximized) && Live(ci->Frame)) {
        HMENU bar = GetMenu(ci->Frame);
        bool present = false;
        for (int i = 0; bar && i < GetMenuItemCount(bar) && !present; ++i) {
          MENUITEMINFOW mi;
          mi.fMask = MIIM_BITMAP;
          present = GetMenuItemInfoW(bar, UINT(i), true, &mi) && mi.hbmpItem == HBMMENU_MBAR_CLOSE;
        }
        if (!present) AddFrameButtons(*ci);
      }
      RefreshWindowList(*ci);
      return reinterpret_cast<LRESULT>(Live(ci->Frame) ? GetMenu(ci->Frame) : nullptr);
    case WM_SETFOCUS:
      if (WindowObject* a = Live(ci->Active); a && !(a->Style & WS_MINIMIZE)) SetFocus(a);
      return 0;
    case WM_NCACTIVATE:
      if (Live(ci->Active)) SendMessageW(ci->Active, WM_NCACTIVATE, wp, lp);
      return DefWindowProcW(hwnd, msg, wp, lp);
    case WM_MDICALCCHILDSCROLL:
      RecalcScrollBars(client);
      return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
      ScrollChildren(hwnd, msg, wp, lp);
      return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL: ScrollMDIChildrenByWheel(hwnd, msg, wp, nullptr, nullptr); return 0;
    case WM_SIZE: {
      PostRecalc(client);
      // A maximised child keeps filling the client; icons stay at its bottom.
      if (WindowObject* m = Live(ci->Maximized)) {
        TRect r(0, 0, LOWORD(lp), HIWORD(lp));
        AdjustWindowRectExForDpi(&r, m->Style, false, m->ExStyle, m->Dpi);
        SetWindowPos(m, nullptr, r.Left, r.Top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
      }
      if ((ci = InfoOf(client))) ArrangeIcons(client);
      return 0;
    }
    case WM_ERASEBKGND: {
      TRect r;
      GetClipBox(reinterpret_cast<HDC>(wp), &r);
      WmFillRect(reinterpret_cast<HDC>(wp), r, GetSysColorBrush(COLOR_APPWORKSPACE));
      return 1;
    }
    default: return DefWindowProcW(hwnd, msg, wp, lp);
  }
}

// ---- Hooks of window creation, destruction and input ----------------------------------------------------

void MdiPrepareChild(WindowObject* client, DWORD* style, int* x, int* y, int* cx, int* cy, HMENU* id) {
  MdiInfo* ci = InfoOf(client);
  if (!ci) return;
  if (!(client->Style & MDIS_ALLCHILDSTYLES))
    *style |= WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  *style = (*style & ~WS_POPUP) | WS_CHILD | WS_CLIPSIBLINGS;
  *id = ChildId(int(ci->FirstId) + int(ci->Children.size()));
  // A child made while the active one is maximised comes maximised.
  if ((*style & WS_VISIBLE) && Live(ci->Active) && IsZoomed(ci->Active)) *style = (*style & ~WS_MINIMIZE) | WS_MAXIMIZE;
  if (*x == CW_USEDEFAULT || *cx == CW_USEDEFAULT) {
    const TRect r = CascadeRect(client, ArrangeArea(client), int(ci->Children.size()));
    if (*x == CW_USEDEFAULT) {
      *x = r.Left;
      *y = r.Top;
    }
    if (*cx == CW_USEDEFAULT) {
      *cx = r.Width();
      *cy = r.Height();
    }
  }
}

void MdiChildCreated(WindowObject* child) {
  MdiInfo* ci = InfoOf(child->Parent);
  if (!ci) return;
  ci->Children.push_back(child);
  // The system menu of a child names its own keys and offers the next child.
  if (HMENU sys = GetSystemMenu(child, false)) {
    ModifyMenuW(sys, UINT(SC_CLOSE), MF_BYCOMMAND | MF_STRING, UINT_PTR(SC_CLOSE), u"&Close\tCtrl+F4");
    if (GetMenuState(sys, UINT(SC_NEXTWINDOW), MF_BYCOMMAND) == UINT(-1)) {
      AppendMenuW(sys, MF_SEPARATOR, 0, nullptr);
      AppendMenuW(sys, MF_STRING, UINT_PTR(SC_NEXTWINDOW), u"Nex&t\tCtrl+F6");
    }
  }
}

void MdiChildShown(WindowObject* child) {
  WindowObject* client = ClientOf(child);
  if (!client) return;
  PostRecalc(client);
  SendMessageW(client, WM_MDIREFRESHMENU, 0, 0);
  // Showing does not activate a child window: raising it does.
  if (Live(child) && (child->Style & WS_VISIBLE))
    SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void MdiChildDestroying(WindowObject* child) {
  WindowObject* client = ClientOf(child);
  MdiInfo* ci = client ? InfoOf(client) : nullptr;
  if (!ci) return;
  if (ci->Active == child && !client->Destroying) {
    // The next child in z-order takes over (and the maximised state with it).
    HWND next = nullptr;
    for (HWND h : ChildrenInZOrder(client, TSkip::Nothing, false))
      if (h != child) {
        next = h;
        break;
      }
    if (next) SwitchActive(client, next);
    if ((ci = InfoOf(client)) && ci->Active == child) ChildActivate(client, nullptr);
  }
  if (!(ci = InfoOf(client))) return;
  PostRecalc(client);
  auto& list = ci->Children;
  list.erase(std::remove(list.begin(), list.end(), child), list.end());
  // The later children move up a number.
  for (size_t i = 0; i < list.size(); ++i)
    if (WindowObject* c = Live(list[i])) c->Id = LONG_PTR(ci->FirstId + i);
  if (ci->Active == child) ci->Active = nullptr;
  if (ci->Maximized == child) {
    ci->Maximized = nullptr;
    RemoveFrameButtons(*ci);
    UpdateFrameTitle(*ci);
  }
  RefreshWindowList(*ci);
}

void MdiClickActivate(WindowObject* target) {
  for (WindowObject* w = target; w && (w->Style & WS_CHILD); w = w->Parent) {
    WindowObject* client = ClientOf(w);
    if (!client) continue;
    MdiInfo* ci = InfoOf(client);
    if (ci->Active != w && !(w->Style & WS_DISABLED)) SwitchActive(client, w);
    return;
  }
}

// ---- Public API -------------------------------------------------------------------------------------------

BOOL GetMDIScrollLayout(HWND hwnd, TSize area, int barWidth, int barHeight, MDISCROLLLAYOUT* out) {
  WindowObject* client = Live(hwnd);
  MdiInfo* ci = client ? InfoOf(client) : nullptr;
  if (!ci || !out) return false;
  *out = MDISCROLLLAYOUT();
  const int width = std::max(0, int(area.cx)), height = std::max(0, int(area.cy));
  out->H.fMask = out->V.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  out->H.nMax = width - 1;
  out->H.nPage = UINT(width);
  out->V.nMax = height - 1;
  out->V.nPage = UINT(height);
  if (Live(ci->Maximized)) return true;
  bool any = false;
  TRect ext;
  for (WindowObject* c : client->Children) {
    if (!(c->ExStyle & WS_EX_MDICHILD) || !(c->Style & WS_VISIBLE) || c->Destroying) continue;
    ext = any ? TRect(std::min(ext.Left, c->WindowRect.Left), std::min(ext.Top, c->WindowRect.Top),
                      std::max(ext.Right, c->WindowRect.Right), std::max(ext.Bottom, c->WindowRect.Bottom))
              : c->WindowRect;
    any = true;
  }
  if (!any) return true;
  // One bar takes room from the other direction, which may then need its bar too.
  bool horz = ext.Left < 0 || ext.Right > width;
  bool vert = ext.Top < 0 || ext.Bottom > height;
  if (horz && !vert) vert = ext.Bottom > height - barHeight;
  if (vert && !horz) horz = ext.Right > width - barWidth;
  if (horz && !vert) vert = ext.Bottom > height - barHeight;
  const int w = std::max(0, width - (vert ? barWidth : 0)), h = std::max(0, height - (horz ? barHeight : 0));
  out->Horz = horz;
  out->Vert = vert;
  out->H.nMin = std::min(0, ext.Left);
  out->H.nMax = std::max(w, ext.Right) - 1;
  out->H.nPage = UINT(w);
  out->V.nMin = std::min(0, ext.Top);
  out->V.nMax = std::max(h, ext.Bottom) - 1;
  out->V.nPage = UINT(h);
  return true;
}

void ScrollMDIChildrenByWheel(HWND hwnd, UINT msg, WPARAM wp, HWND horzBar, HWND vertBar) {
  WindowObject* w = Live(hwnd);
  if (!w || (msg != WM_MOUSEWHEEL && msg != WM_MOUSEHWHEEL)) return;
  auto shown = [&](HWND control, DWORD own) { return control ? IsWindowVisible(control) != 0 : (w->Style & own) != 0; };
  // Whole lines by the notch; a vertical wheel with only a horizontal bar scrolls sideways.
  const bool horz = msg == WM_MOUSEHWHEEL || !shown(vertBar, WS_VSCROLL);
  if (!shown(horz ? horzBar : vertBar, horz ? WS_HSCROLL : WS_VSCROLL)) return;
  UINT lines = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  const int notches = GET_WHEEL_DELTA_WPARAM(wp) / WHEEL_DELTA;
  const int steps = std::min(100, std::abs(notches) * int(std::max(1u, std::min(lines, 100u))));
  const bool back = msg == WM_MOUSEHWHEEL ? notches < 0 : notches > 0;
  HWND control = horz ? horzBar : vertBar;
  for (int i = 0; i < steps && Live(hwnd); ++i)
    ScrollChildren(hwnd, horz ? WM_HSCROLL : WM_VSCROLL, back ? SB_LINEUP : SB_LINEDOWN,
                   reinterpret_cast<LPARAM>(control));
}

BOOL MoveMDIIconsAbove(HWND hwnd, int line, int reach) {
  WindowObject* client = Live(hwnd);
  if (!client || !InfoOf(client)) return false;
  bool moved = false;
  for (HWND h = GetWindow(hwnd, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
    if (!IsWindowVisible(h) || !IsIconic(h) || !(GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_MDICHILD)) continue;
    TRect r;
    GetWindowRect(h, &r);
    MapWindowPoints(nullptr, hwnd, &r);
    if (r.Bottom <= line || r.Top - line >= reach) continue;
    SetWindowPos(h, nullptr, r.Left, r.Top - (r.Bottom - line), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    moved = true;
  }
  return moved;
}

void MoveMDIChildren(HWND hwnd, int dx, int dy) {
  if (!Live(hwnd) || (!dx && !dy)) return;
  ScrollWindowEx(hwnd, dx, dy, nullptr, nullptr, nullptr, nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
}

void ScrollChildren(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  WindowObject* w = Live(hwnd);
  if (!w || (msg != WM_HSCROLL && msg != WM_VSCROLL)) return;
  // A scroll-bar control standing in for the window's own bar scrolls it the same way.
  HWND barWindow = hwnd;
  int bar = msg == WM_VSCROLL ? SB_VERT : SB_HORZ;
  if (WindowObject* control = lp ? Live(reinterpret_cast<HWND>(lp)) : nullptr) {
    barWindow = control;
    bar = SB_CTL;
  }
  MdiInfo* ci = InfoOf(w);
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  if (!GetScrollInfo(barWindow, bar, &si)) return;
  const int page = std::max(1, int(si.nPage));
  const int maxPos = si.nMax - std::max(int(si.nPage) - 1, 0);
  const bool vertical = msg == WM_VSCROLL;
  const int line = GetSystemMetricsForDpi(vertical ? SM_CYHSCROLL : SM_CXVSCROLL, w->Dpi);
  int pos = si.nPos;
  switch (LOWORD(wp)) {
    case SB_LINEUP: pos -= line; break;
    case SB_LINEDOWN: pos += line; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_TOP: pos = si.nMin; break;
    case SB_BOTTOM: pos = maxPos; break;
    case SB_THUMBTRACK:
      if (ci) ci->ThumbTracking = true;
      pos = si.nTrackPos;
      break;
    case SB_THUMBPOSITION: pos = si.nTrackPos; break;
    case SB_ENDSCROLL:
      if (ci) {
        ci->ThumbTracking = false;
        PostRecalc(w);
      }
      return;
    default: return;
  }
  pos = std::max(si.nMin, std::min(pos, maxPos));
  if (pos == si.nPos) return;
  SetScrollPos(barWindow, bar, pos, true);
  MoveMDIChildren(hwnd, vertical ? 0 : si.nPos - pos, vertical ? si.nPos - pos : 0);
}

HWND CreateMDIWindowW(const Char* className, const Char* windowName, DWORD style, int x, int y, int width,
                      int height, HWND client, HINSTANCE instance, LPARAM lParam) {
  if (!IsMdiClient(Live(client))) return nullptr;
  MDICREATESTRUCTW mcs;
  mcs.szClass = className;
  mcs.szTitle = windowName;
  mcs.hOwner = instance;
  mcs.x = x;
  mcs.y = y;
  mcs.cx = width;
  mcs.cy = height;
  mcs.style = style;
  mcs.lParam = lParam;
  return reinterpret_cast<HWND>(SendMessageW(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
}

HWND FindMDIClient(HWND frame) {
  WindowObject* f = Live(frame);
  if (!f) return nullptr;
  for (WindowObject* c : f->Children)
    if (IsMdiClient(c)) return c;
  return nullptr;
}

LRESULT DefFrameProcW(HWND hwnd, HWND client, UINT msg, WPARAM wp, LPARAM lp) {
  WindowObject* c = Live(client);
  MdiInfo* ci = c ? InfoOf(c) : nullptr;
  if (!ci) return DefWindowProcW(hwnd, msg, wp, lp);
  switch (msg) {
    case WM_COMMAND: {
      const UINT id = LOWORD(wp);
      if (ci->MoreId && id == ci->MoreId) {
        ShowMoreWindows(c);
        return 0;
      }
      // A child chosen in the window menu.
      for (HWND h : ci->Children)
        if (WindowObject* child = Live(h); child && UINT(child->Id) == id && id >= ci->FirstId) {
          ActivateFromMenu(c, h);
          return 0;
        }
      // The maximised child's buttons and system menu in the frame's menu bar.
      if (id >= 0xF000) {
        if (HWND m = Live(ci->Maximized)) return SendMessageW(m, WM_SYSCOMMAND, id, lp);
      }
      return 0;
    }
    case WM_NCACTIVATE:
      SendMessageW(client, WM_NCACTIVATE, wp, lp);
      return DefWindowProcW(hwnd, msg, wp, lp);
    case WM_SETTEXT:
      ci->FrameTitle = lp ? String(reinterpret_cast<const Char*>(lp)) : String();
      UpdateFrameTitle(*ci);
      return 1;
    case WM_SETFOCUS:
      SetFocus(client);
      return 0;
    case WM_SIZE:
      MoveWindow(client, 0, 0, LOWORD(lp), HIWORD(lp), true);
      return 0;
    default: return DefWindowProcW(hwnd, msg, wp, lp);
  }
}

LRESULT DefMDIChildProcW(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  WindowObject* client = ClientOf(hwnd);
  if (!client) return DefWindowProcW(hwnd, msg, wp, lp);
  MdiInfo* ci = InfoOf(client);
  WindowObject* w = Live(hwnd);
  switch (msg) {
    case WM_SETTEXT: {
      LRESULT r = DefWindowProcW(hwnd, msg, wp, lp);
      if ((ci = InfoOf(client))) {
        if (ci->Maximized == hwnd) UpdateFrameTitle(*ci);
        RefreshWindowList(*ci);
      }
      return r;
    }
    case WM_CLOSE: SendMessageW(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(hwnd), 0); return 0;
    case WM_SETFOCUS:
      if (ci->Active != hwnd) ChildActivate(client, hwnd);
      return DefWindowProcW(hwnd, msg, wp, lp);
    case WM_CHILDACTIVATE: ChildActivate(client, hwnd); return 0;
    case WM_SYSCOMMAND:
      switch (wp & 0xFFF0) {
        case SC_MOVE:
          if (w->Style & WS_MAXIMIZE) return 0;
          break;
        case SC_MAXIMIZE:
          // The maximised child's maximise command maximises the frame.
          if (ci->Maximized == hwnd && Live(ci->Frame)) return SendMessageW(ci->Frame, msg, wp, lp);
          break;
        case SC_NEXTWINDOW: SendMessageW(client, WM_MDINEXT, 0, 0); return 0;
        case SC_PREVWINDOW: SendMessageW(client, WM_MDINEXT, 0, 1); return 0;
        default: break;
      }
      return DefWindowProcW(hwnd, msg, wp, lp);
    case WM_SYSCHAR:
      if (wp == '-') {  // Alt+minus: the child's system menu
        SendMessageW(hwnd, WM_SYSCOMMAND, SC_KEYMENU, ' ');
        return 0;
      }
      return DefWindowProcW(hwnd, msg, wp, lp);
    case WM_GETMINMAXINFO: {
      // Maximised, the child's frame lies outside the client.
      auto* mmi = reinterpret_cast<MINMAXINFO*>(lp);
      if (!mmi) return 0;
      TRect r(0, 0, client->ClientRect.Width(), client->ClientRect.Height());
      AdjustWindowRectExForDpi(&r, w->Style, false, w->ExStyle, w->Dpi);
      mmi->ptMaxPosition = {r.Left, r.Top};
      mmi->ptMaxSize = {r.Width(), r.Height()};
      mmi->ptMaxTrackSize.X = std::max(mmi->ptMaxTrackSize.X, r.Width());
      mmi->ptMaxTrackSize.Y = std::max(mmi->ptMaxTrackSize.Y, r.Height());
      return 0;
    }
    case WM_SIZE: {
      if (wp == SIZE_MAXIMIZED) {
        if (ci->Maximized != hwnd) {
          HWND old = Live(ci->Maximized);
          ci->Maximized = hwnd;
          if (old && IsZoomed(old)) ShowWindow(old, SW_SHOWNOACTIVATE);
          if (!(ci = InfoOf(client)) || ci->Maximized != hwnd) return 0;
          AddFrameButtons(*ci);
          UpdateFrameTitle(*ci);
        }
      } else if (ci->Maximized == hwnd) {
        ci->Maximized = nullptr;
        RemoveFrameButtons(*ci);
        UpdateFrameTitle(*ci);
      }
      if (wp == SIZE_MINIMIZED && Live(w)) PlaceIcon(client, w);
      return DefWindowProcW(hwnd, msg, wp, lp);
    }
    case WM_WINDOWPOSCHANGED: {
      // Moved, sized, shown or hidden: the client's bars are looked at again.
      const auto* wpos = reinterpret_cast<const WINDOWPOS*>(lp);
      if (!wpos || (wpos->flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE) ||
          (wpos->flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)))
        PostRecalc(client);
      return DefWindowProcW(hwnd, msg, wp, lp);
    }
    default: return DefWindowProcW(hwnd, msg, wp, lp);
  }
}

BOOL TranslateMDISysAccel(HWND client, const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return false;
  WindowObject* c = Live(client);
  MdiInfo* ci = c ? InfoOf(c) : nullptr;
  WindowObject* active = ci ? Live(ci->Active) : nullptr;
  if (!active || (active->Style & WS_DISABLED)) return false;
  if (!(GetKeyState(VK_CONTROL) & 0x8000)) return false;
  WPARAM cmd = 0;
  switch (msg->wParam) {
    case VK_F6:
    case VK_TAB: cmd = (GetKeyState(VK_SHIFT) & 0x8000) ? SC_PREVWINDOW : SC_NEXTWINDOW; break;
    case VK_F4: cmd = SC_CLOSE; break;
    default: return false;
  }
  SendMessageW(active, WM_SYSCOMMAND, cmd, LPARAM(msg->wParam));
  return true;
}

}  // namespace vcl
