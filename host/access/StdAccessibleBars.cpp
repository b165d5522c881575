// The standard descriptions of a window's parts that are no windows (its menu bar, its own
// scroll bars) and of the common-control classes drawn as rows of items: list view, header,
// status bar, tool bar and rebar. Read through the classes' own messages, as in
// StdAccessible.cpp; items are pressed or chosen as the mouse or the keyboard would.
#include <algorithm>
#include <iterator>

#include "host/access/Accessible.h"
#include "host/access/StdAccessible.h"
#include "host/win/TitleBarInfo.h"
#include "host/win/WinUser.h"
#include "host/win/ctl/Header.h"
#include "host/win/ctl/ListView.h"
#include "host/win/ctl/Menus.h"
#include "host/win/ctl/ReBar.h"
#include "host/win/ctl/StatusBar.h"
#include "host/win/ctl/ToolBar.h"

namespace vcl::access {

namespace {

// MapWindowPoints with a null target converts the rectangle from hwnd's client coordinates to
// screen coordinates, which is what every Bounds in this file holds.
TRect OnScreen(HWND hwnd, TRect r) {
  MapWindowPoints(hwnd, nullptr, &r);
  return r;
}

// A press and a release of the left button at the middle of `r` (client coordinates), as a
// click of the mouse would send them.
void ClickAt(HWND hwnd, const TRect& r) {
  // Checked first because the action runs later than the description; the handle may no longer
  // name a window by then.
  if (!IsWindow(hwnd)) return;
  // The middle of the rectangle, still in client coordinates: a rectangle from (10,20) to (50,40)
  // is clicked at (30,30).
  const LPARAM at = PointToLParam(TPoint(r.Left + r.Width() / 2, r.Top + r.Height() / 2));
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
  // Handling the press may close or destroy the window, so the release is sent only if it still
  // exists.
  if (IsWindow(hwnd)) SendMessageW(hwnd, WM_LBUTTONUP, 0, at);
}

// Elements take their parent's hidden state: nothing shows under a hidden window.
TAccStates Hidden(const TAccessibleInfo& info) { return info.States & STATE_SYSTEM_INVISIBLE; }

// ---- List view ---------------------------------------------------------------------------------

String ItemText(HWND hwnd, int item, int sub) {
  // Text longer than 511 characters comes back cut; the last slot is zeroed afterwards so the
  // buffer always ends in a terminator.
  Char buffer[512] = {};
  LVITEMW lv;
  lv.iSubItem = sub;
  lv.pszText = buffer;
  lv.cchTextMax = int(std::size(buffer));
  SendMessageW(hwnd, LVM_GETITEMTEXTW, WPARAM(item), reinterpret_cast<LPARAM>(&lv));
  buffer[std::size(buffer) - 1] = 0;
  return buffer;
}

void DescribeListView(HWND hwnd, DWORD style, TAccessibleInfo& info) {
  // Only report view is read as a table of rows and cells; icon, small-icon and list views give
  // plain list items.
  const bool report = (style & LVS_TYPEMASK) == LVS_REPORT;
  const bool single = (style & LVS_SINGLESEL) != 0;
  const DWORD ex = DWORD(SendMessageW(hwnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
  const bool checks = (ex & LVS_EX_CHECKBOXES) != 0;
  info.Role = report ? ROLE_SYSTEM_TABLE : ROLE_SYSTEM_LIST;
  info.Name.clear();
  info.States |= STATE_SYSTEM_FOCUSABLE;
  if (!single) info.States |= STATE_SYSTEM_MULTISELECTABLE;
  HWND header = reinterpret_cast<HWND>(SendMessageW(hwnd, LVM_GETHEADER, 0, 0));
  // At least one column even if the header reports none. Outside report view, or with no header,
  // one column is used and no cells are built.
  const int columns = report && header ? std::max(1, int(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0))) : 1;
  const int count = int(SendMessageW(hwnd, LVM_GETITEMCOUNT, 0, 0));
  // An item shows as focused only while the list view itself holds the keyboard focus, not just
  // because it carries LVIS_FOCUSED.
  const bool focused = GetFocus() == hwnd;
  TRect client;
  GetClientRect(hwnd, &client);
  for (int i = 0; i < count; ++i) {
    TAccessibleInfo& item = info.AddChild(report ? ROLE_SYSTEM_ROW : ROLE_SYSTEM_LISTITEM, ItemText(hwnd, i, 0));
    const UINT state = UINT(SendMessageW(hwnd, LVM_GETITEMSTATE, WPARAM(i),
                                         LVIS_SELECTED | LVIS_FOCUSED | LVIS_STATEIMAGEMASK));
    // Assigned rather than or-ed, so each item starts from these states plus the list's own hidden
    // state.
    item.States = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE | STATE_KX_VISIBLE | Hidden(info);
    if (state & LVIS_SELECTED) item.States |= STATE_SYSTEM_SELECTED;
    if (focused && (state & LVIS_FOCUSED)) item.States |= STATE_SYSTEM_FOCUSED;
    TRect r;
    // LVM_GETITEMRECT takes the kind of rectangle wanted from the Left member, so it must be set
    // before sending.
    r.Left = LVIR_BOUNDS;
    if (SendMessageW(hwnd, LVM_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&r))) {
      // An item scrolled out of the client area is still listed, but marked off-screen.
      if (!client.IntersectsWith(r)) item.States |= STATE_SYSTEM_OFFSCREEN;
      item.Bounds = OnScreen(hwnd, r);
    }
    // Captures the index, not the item, so it selects whatever item sits at that index when run.
    item.AddAction(ACC_ACTION_SELECT, [hwnd, i, single] {
      if (!IsWindow(hwnd)) return;
      LVITEMW lv;
      lv.stateMask = LVIS_SELECTED;
      lv.state = 0;
      // A single choice: the others are let go first, as a click does.
      if (single) SendMessageW(hwnd, LVM_SETITEMSTATE, WPARAM(-1), reinterpret_cast<LPARAM>(&lv));
      // Focus is moved together with the selection, so keyboard navigation continues from the
      // chosen item.
      lv.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
      lv.state = LVIS_SELECTED | LVIS_FOCUSED;
      SendMessageW(hwnd, LVM_SETITEMSTATE, WPARAM(i), reinterpret_cast<LPARAM>(&lv));
    });
    if (checks) {
      // State image 2 is the ticked box, 1 the empty one.
      item.States |= STATE_KX_CHECKABLE;
      // The state image index sits in bits 12 to 15 of the item state, so index 2 reads as 0x2000
      // and index 1 as 0x1000.
      if ((state & LVIS_STATEIMAGEMASK) == 0x2000) item.States |= STATE_SYSTEM_CHECKED;
      item.AddAction(ACC_ACTION_TOGGLE, [hwnd, i] {
        if (!IsWindow(hwnd)) return;
        const UINT now = UINT(SendMessageW(hwnd, LVM_GETITEMSTATE, WPARAM(i), LVIS_STATEIMAGEMASK));
        LVITEMW lv;
        lv.stateMask = LVIS_STATEIMAGEMASK;
        // A ticked box becomes empty, and any other state image becomes ticked.
        lv.state = now == 0x2000 ? 0x1000 : 0x2000;
        SendMessageW(hwnd, LVM_SETITEMSTATE, WPARAM(i), reinterpret_cast<LPARAM>(&lv));
      });
    }
    if (!report) continue;
    // A row's cells: the item's text and its sub-items', in the columns' order of display.
    for (int c = 0; c < columns; ++c) {
      // HDM_ORDERTOINDEX maps a display position to a column index. If the user dragged column 2
      // to the front, position 0 gives index 2, so cells follow what is seen.
      const int sub = header ? int(SendMessageW(header, HDM_ORDERTOINDEX, WPARAM(c), 0)) : c;
      TAccessibleInfo& cell = item.AddChild(ROLE_SYSTEM_CELL, ItemText(hwnd, i, sub));
      // A cell takes only its row's hidden and off-screen states, not selection or focus.
      cell.States = STATE_KX_VISIBLE | (item.States & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN));
      TRect cr;
      // LVM_GETSUBITEMRECT reads the sub-item from Top and the kind of rectangle from Left.
      cr.Top = sub;
      cr.Left = LVIR_BOUNDS;
      if (SendMessageW(hwnd, LVM_GETSUBITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&cr))) cell.Bounds = OnScreen(hwnd, cr);
    }
  }
}

// ---- Header ------------------------------------------------------------------------------------

void DescribeHeader(HWND hwnd, TAccessibleInfo& info) {
  info.Role = ROLE_SYSTEM_LIST;
  info.Name.clear();
  const int count = int(SendMessageW(hwnd, HDM_GETITEMCOUNT, 0, 0));
  for (int order = 0; order < count; ++order) {
    // Sections are listed in display order, but read and measured by their column index.
    const int index = int(SendMessageW(hwnd, HDM_ORDERTOINDEX, WPARAM(order), 0));
    Char buffer[256] = {};
    HDITEMW hd;
    hd.mask = HDI_TEXT | HDI_FORMAT;
    hd.pszText = buffer;
    hd.cchTextMax = int(std::size(buffer));
    SendMessageW(hwnd, HDM_GETITEMW, WPARAM(index), reinterpret_cast<LPARAM>(&hd));
    buffer[std::size(buffer) - 1] = 0;
    TAccessibleInfo& e = info.AddChild(ROLE_SYSTEM_COLUMNHEADER, buffer);
    e.States = STATE_KX_VISIBLE | Hidden(info);
    // Both lines are checked; if both flags are set, the descending text wins.
    if (hd.fmt & HDF_SORTUP) e.Description = u"sorted ascending";
    if (hd.fmt & HDF_SORTDOWN) e.Description = u"sorted descending";
    TRect r;
    // A section whose rectangle cannot be read keeps no bounds and gets no click action.
    if (!SendMessageW(hwnd, HDM_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r))) continue;
    e.Bounds = OnScreen(hwnd, r);
    // A column dragged to zero width has an empty rectangle and reads as off-screen.
    if (r.IsEmpty()) e.States |= STATE_SYSTEM_OFFSCREEN;
    // Sections are pressed (and their columns sorted) only as buttons.
    if (GetWindowLongW(hwnd, GWL_STYLE) & HDS_BUTTONS)
      e.AddAction(ACC_ACTION_CLICK, [hwnd, index] {
        TRect now;
        // The rectangle is looked up again at click time, since the column may have moved or been
        // resized.
        if (IsWindow(hwnd) && SendMessageW(hwnd, HDM_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&now)))
          ClickAt(hwnd, now);
      });
  }
}

// ---- Status bar --------------------------------------------------------------------------------

void DescribeStatusBar(HWND hwnd, TAccessibleInfo& info) {
  info.Role = ROLE_SYSTEM_STATUSBAR;
  info.Name.clear();
  // In simple mode the bar shows one text, kept under SB_SIMPLEID, instead of its parts.
  const bool simple = SendMessageW(hwnd, SB_ISSIMPLE, 0, 0) != 0;
  // SB_GETPARTS with a null array returns the number of parts.
  const int parts = simple ? 1 : int(SendMessageW(hwnd, SB_GETPARTS, 0, 0));
  for (int p = 0; p < parts; ++p) {
    const int id = simple ? int(SB_SIMPLEID) : p;
    // The low word is the text length and the high word the drawing type. Owner-drawn parts have
    // no text to read and give an empty name.
    const DWORD kind = DWORD(SendMessageW(hwnd, SB_GETTEXTLENGTHW, WPARAM(id), 0));
    String text;
    if (!(HIWORD(kind) & SBT_OWNERDRAW) && LOWORD(kind) > 0) {
      // One extra slot for the terminator that SB_GETTEXTW writes, trimmed off again below.
      text.resize(size_t(LOWORD(kind)) + 1);
      SendMessageW(hwnd, SB_GETTEXTW, MAKEWPARAM(WORD(id), WORD(text.size())), reinterpret_cast<LPARAM>(text.data()));
      text.resize(size_t(LOWORD(kind)));
    }
    // Tabs place the text in its part (left, centre, right): read as spaces.
    for (Char& c : text)
      if (c == u'\t') c = u' ';
    TAccessibleInfo& e = info.AddChild(ROLE_SYSTEM_STATICTEXT, text);
    e.States = STATE_KX_VISIBLE | STATE_SYSTEM_READONLY | Hidden(info);
    e.Text.Present = true;
    e.Text.Text = text;
    TRect r;
    // In simple mode the bar's rectangle is asked for at index 0.
    if (SendMessageW(hwnd, SB_GETRECT, WPARAM(simple ? 0 : p), reinterpret_cast<LPARAM>(&r))) e.Bounds = OnScreen(hwnd, r);
  }
}

// ---- Tool bar ----------------------------------------------------------------------------------

// A button without a text is named by its tip, which the bar's parent gives (as it does for
// the bar's tool tips).
String ToolTipOf(HWND hwnd, const TBBUTTON& b) {
  HWND parent = GetParent(hwnd);
  if (!parent) return {};
  Char buffer[256] = {};
  NMTBGETINFOTIPW tip;
  // The request is shaped as the bar's own WM_NOTIFY would be, identifying the bar by its control
  // ID so the parent's handler recognises it.
  tip.hdr = NMHDR{hwnd, UINT_PTR(GetDlgCtrlID(hwnd)), TBN_GETINFOTIPW};
  tip.pszText = buffer;
  tip.cchTextMax = int(std::size(buffer));
  tip.iItem = b.idCommand;
  tip.lParam = LPARAM(b.dwData);
  SendMessageW(parent, WM_NOTIFY, tip.hdr.idFrom, reinterpret_cast<LPARAM>(&tip));
  buffer[std::size(buffer) - 1] = 0;
  return buffer;
}

void DescribeToolBar(HWND hwnd, TAccessibleInfo& info) {
  info.Role = ROLE_SYSTEM_TOOLBAR;
  const int count = int(SendMessageW(hwnd, TB_BUTTONCOUNT, 0, 0));
  // Asking the parent for a tip can run arbitrary code, so the bar's existence is checked before
  // each further button.
  for (int i = 0; i < count && IsWindow(hwnd); ++i) {
    TAccessibleInfo e;
    // Seeded with the bar's hidden state, which DescribeToolBarButton keeps because it only or-s
    // states in.
    e.States = Hidden(info);
    if (DescribeToolBarButton(hwnd, i, e)) info.Children.push_back(std::move(e));
  }
}

// ---- Rebar -------------------------------------------------------------------------------------

// The bands, named by their titles; what a band holds is a child window of the bar.
void DescribeReBar(HWND hwnd, TAccessibleInfo& info) {
  info.Role = ROLE_SYSTEM_TOOLBAR;
  const int count = int(SendMessageW(hwnd, RB_GETBANDCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    Char buffer[256] = {};
    REBARBANDINFOW band;
    band.fMask = RBBIM_TEXT | RBBIM_STYLE;
    band.lpText = buffer;
    band.cch = UINT(std::size(buffer));
    // A band whose information cannot be read is skipped, as is a hidden band below.
    if (!SendMessageW(hwnd, RB_GETBANDINFOW, WPARAM(i), reinterpret_cast<LPARAM>(&band))) continue;
    if (band.fStyle & RBBS_HIDDEN) continue;
    buffer[std::size(buffer) - 1] = 0;
    TAccessibleInfo& e = info.AddChild(ROLE_SYSTEM_GROUPING, buffer);
    e.States = STATE_KX_VISIBLE | Hidden(info);
    TRect r;
    if (SendMessageW(hwnd, RB_GETRECT, WPARAM(i), reinterpret_cast<LPARAM>(&r))) e.Bounds = OnScreen(hwnd, r);
  }
}

// ---- A window's own scroll bars ------------------------------------------------------------------

void AddOwnScrollBar(HWND hwnd, LONG object, TAccessibleInfo& info) {
  SCROLLBARINFO sbi;
  // rgstate[0] is the state of the bar as a whole; a bar reported invisible is not listed.
  if (!GetScrollBarInfo(hwnd, object, &sbi) || (sbi.rgstate[0] & STATE_SYSTEM_INVISIBLE)) return;
  const int bar = object == OBJID_VSCROLL ? SB_VERT : SB_HORZ;
  TAccessibleInfo& e = info.AddChild(ROLE_SYSTEM_SCROLLBAR, {});
  e.ObjectId = object;
  e.States = STATE_KX_VISIBLE | Hidden(info);
  e.Bounds = sbi.rcScrollBar;
  // The value can be set only while both the bar and its window are enabled.
  const bool enabled = !(sbi.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) && IsWindowEnabled(hwnd);
  if (!enabled) e.States |= STATE_SYSTEM_UNAVAILABLE;
  FillScrollValue(hwnd, bar, enabled, e.Value);
}

}  // namespace

void FillScrollValue(HWND hwnd, int bar, bool settable, TAccValue& value) {
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  if (!GetScrollInfo(hwnd, bar, &si)) return;
  // The maximum is the last position the thumb can reach. With min 0, max 99 and a page of 10, the
  // range read is 0 to 90.
  value.Fill(si.nPos, si.nMin, si.nMax - (si.nPage > 0 ? int(si.nPage) - 1 : 0), 1, nullptr);
  if (!settable) return;
  value.Set = [hwnd, bar](double to) {
    if (!IsWindow(hwnd)) return;
    SCROLLINFO set;
    set.fMask = SIF_POS;
    // Fractions are dropped: 41.7 sets 41.
    set.nPos = int(to);
    SetScrollInfo(hwnd, bar, &set, true);
    // Whoever the bar scrolls moves as for a dragged thumb: the owner of a bar control, the
    // window itself for its own bars. The whole position is the bar's (the message holds 16
    // bits of it).
    SCROLLINFO now;
    now.fMask = SIF_POS;
    // The position is read back because SetScrollInfo keeps it within the range; the notification
    // carries the position actually set.
    GetScrollInfo(hwnd, bar, &now);
    // A bar control with no parent has nobody to notify.
    HWND target = bar == SB_CTL ? GetParent(hwnd) : hwnd;
    if (!target) return;
    const bool vertical = bar == SB_VERT || (bar == SB_CTL && (GetWindowLongW(hwnd, GWL_STYLE) & SBS_VERT));
    const UINT msg = vertical ? WM_VSCROLL : WM_HSCROLL;
    // The bar control's handle lets its owner tell which bar moved; a window's own bars send 0.
    const LPARAM from = bar == SB_CTL ? reinterpret_cast<LPARAM>(hwnd) : 0;
    SendMessageW(target, msg, MAKEWPARAM(SB_THUMBPOSITION, WORD(now.nPos)), from);
    // The closing SB_ENDSCROLL is sent only if the target survived the first message.
    if (IsWindow(target)) SendMessageW(target, msg, MAKEWPARAM(SB_ENDSCROLL, 0), from);
  };
}

void AddMenuBar(HWND hwnd, TAccessibleInfo& info) {
  MENUBARINFO bar;
  HMENU menu = GetMenu(hwnd);
  // Nothing is added for a window without a menu, or when the bar's rectangle cannot be read.
  if (!menu || !GetMenuBarInfo(hwnd, OBJID_MENU, 0, &bar)) return;
  // The bar reads first, as it stands above the client area.
  info.Children.insert(info.Children.begin(), TAccessibleInfo{});
  TAccessibleInfo& e = info.Children.front();
  e.Role = ROLE_SYSTEM_MENUBAR;
  e.ObjectId = OBJID_MENU;
  e.States = STATE_KX_VISIBLE | Hidden(info);
  e.Bounds = bar.rcBar;
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    TMenuItemRead mi;
    if (!ReadMenuItem(menu, i, mi)) continue;
    MENUBARINFO item;
    // Item numbers for GetMenuBarInfo start at 1, since 0 means the bar itself.
    GetMenuBarInfo(hwnd, OBJID_MENU, i + 1, &item);
    AddMenuBarItem(e, {mi.Text, item.rcBar, (mi.Type & MFT_SEPARATOR) != 0, (mi.State & MFS_DISABLED) != 0,
                       (mi.State & MFS_CHECKED) != 0, mi.HasSubMenu, (mi.State & MFS_HILITE) != 0},
                   [hwnd, i] {
                     // As the mouse presses it: a drop-down opens beneath it, a command runs.
                     MENUBARINFO now;
                     // The item's rectangle is taken again when clicked, since the bar may have
                     // been rebuilt or rewrapped since.
                     if (!IsWindow(hwnd) || !GetMenuBarInfo(hwnd, OBJID_MENU, i + 1, &now)) return;
                     const TPoint at(now.rcBar.Left + now.rcBar.Width() / 2, now.rcBar.Top + now.rcBar.Height() / 2);
                     // SC_MOUSEMENU takes a point in screen coordinates, which rcBar already is.
                     SendMessageW(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU, PointToLParam(at));
                   });
  }
}

void AddOwnScrollBars(HWND hwnd, TAccessibleInfo& info) {
  const DWORD style = DWORD(GetWindowLongW(hwnd, GWL_STYLE));
  if (style & WS_VSCROLL) AddOwnScrollBar(hwnd, OBJID_VSCROLL, info);
  if (style & WS_HSCROLL) AddOwnScrollBar(hwnd, OBJID_HSCROLL, info);
}

void AddCaptionButtons(HWND hwnd, TAccessibleInfo& info) {
  const DWORD style = DWORD(GetWindowLongW(hwnd, GWL_STYLE));
  // Only top-level windows with the full caption get these; WS_CAPTION is two style bits, and both
  // must be set.
  if ((style & WS_CHILD) || (style & WS_CAPTION) != WS_CAPTION) return;
  TITLEBARINFOEX bar;
  if (!SendMessageW(hwnd, WM_GETTITLEBARINFOEX, 0, reinterpret_cast<LPARAM>(&bar))) return;
  const bool zoomed = IsZoomed(hwnd);
  struct Button {
    int Place;
    const Char* Name;
    WPARAM Command;
  };
  // Places index the frame's rgstate and rgrect arrays, where 2 to 5 are minimise, maximise, help
  // and close.
  const Button buttons[] = {{2, u"Minimize", SC_MINIMIZE},
                            {3, zoomed ? u"Restore" : u"Maximize", zoomed ? SC_RESTORE : SC_MAXIMIZE},
                            {4, u"Help", SC_CONTEXTHELP},
                            {5, u"Close", SC_CLOSE}};
  for (const Button& b : buttons) {
    const DWORD state = bar.rgstate[b.Place];
    if (state & STATE_SYSTEM_INVISIBLE) continue;
    TAccessibleInfo& e = info.AddChild(ROLE_SYSTEM_PUSHBUTTON, b.Name);
    e.ObjectId = OBJID_TITLEBAR;
    e.Bounds = bar.rgrect[b.Place];
    // Of the frame's states only unavailable and pressed carry over.
    e.States = STATE_KX_VISIBLE | Hidden(info) | (state & (STATE_SYSTEM_UNAVAILABLE | STATE_SYSTEM_PRESSED));
    // A greyed button is listed but gets no action.
    if (state & STATE_SYSTEM_UNAVAILABLE) continue;
    // As a click on the button ends: the command it stands for.
    e.AddAction(ACC_ACTION_PRESS, [hwnd, command = b.Command] {
      if (IsWindow(hwnd)) SendMessageW(hwnd, WM_SYSCOMMAND, command, 0);
    });
  }
}

bool DescribeToolBarButton(HWND hwnd, int index, TAccessibleInfo& e) {
  TBBUTTON b;
  // TB_GETBUTTON fails for an index outside the bar, and nothing is filled then.
  if (!SendMessageW(hwnd, TB_GETBUTTON, WPARAM(index), reinterpret_cast<LPARAM>(&b))) return false;
  if (b.fsState & TBSTATE_HIDDEN) return false;
  e.ChildId = index + 1;  // as the bar's events name it
  const bool separator = (b.fsStyle & BTNS_SEP) != 0;
  e.Role = separator ? ROLE_SYSTEM_SEPARATOR : ROLE_SYSTEM_PUSHBUTTON;
  // Or-ed in, so a hidden state the caller seeded stays.
  e.States |= STATE_KX_VISIBLE;
  TRect r;
  if (SendMessageW(hwnd, TB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r))) e.Bounds = OnScreen(hwnd, r);
  if (separator) return true;
  Char buffer[256] = {};
  TBBUTTONINFOW bi;
  // TBIF_BYINDEX makes the wParam a button index rather than a command ID.
  bi.dwMask = TBIF_TEXT | TBIF_BYINDEX;
  bi.pszText = buffer;
  bi.cchText = int(std::size(buffer));
  SendMessageW(hwnd, TB_GETBUTTONINFOW, WPARAM(index), reinterpret_cast<LPARAM>(&bi));
  buffer[std::size(buffer) - 1] = 0;
  String keys;
  SplitMenuText(buffer, e.Name, keys);  // '&' marks the accelerator, as in a menu
  // A button with no text, or whose text held only marks, takes its tip as its name.
  if (e.Name.empty()) e.Name = ToolTipOf(hwnd, b);
  if (b.fsStyle & BTNS_CHECK) e.States |= STATE_KX_CHECKABLE;
  // A checked button is also reported pressed, as it is drawn pushed in.
  if (b.fsState & TBSTATE_CHECKED) e.States |= STATE_SYSTEM_CHECKED | STATE_SYSTEM_PRESSED;
  if (b.fsState & TBSTATE_PRESSED) e.States |= STATE_SYSTEM_PRESSED;
  if (b.fsState & TBSTATE_INDETERMINATE) e.States |= STATE_SYSTEM_MIXED;
  if (b.fsStyle & (BTNS_DROPDOWN | BTNS_WHOLEDROPDOWN)) e.States |= STATE_SYSTEM_HASPOPUP;
  // A disabled button, or one on a bar that is gone or disabled, is described without any action.
  if (!(b.fsState & TBSTATE_ENABLED) || !IsWindow(hwnd) || !IsWindowEnabled(hwnd)) {
    e.States |= STATE_SYSTEM_UNAVAILABLE;
    return true;
  }
  // Found again by its command when clicked: the bar may have changed meanwhile.
  const int id = b.idCommand;
  // TB_GETRECT looks the button up by command ID, so the click finds it even after buttons are
  // inserted or removed before it.
  e.AddAction(ACC_ACTION_CLICK, [hwnd, id] {
    TRect now;
    if (IsWindow(hwnd) && SendMessageW(hwnd, TB_GETRECT, WPARAM(id), reinterpret_cast<LPARAM>(&now)))
      ClickAt(hwnd, now);
  });
  return true;
}

bool DescribeBarClass(HWND hwnd, const String& cls, TAccessibleInfo& info) {
  const DWORD style = DWORD(GetWindowLongW(hwnd, GWL_STYLE));
  // SameClass ignores case, so any spelling of a class name matches.
  if (SameClass(cls, u"SysListView32"))
    DescribeListView(hwnd, style, info);
  else if (SameClass(cls, u"SysHeader32"))
    DescribeHeader(hwnd, info);
  else if (SameClass(cls, u"msctls_statusbar32"))
    DescribeStatusBar(hwnd, info);
  else if (SameClass(cls, u"ToolbarWindow32"))
    DescribeToolBar(hwnd, info);
  else if (SameClass(cls, u"ReBarWindow32"))
    DescribeReBar(hwnd, info);
  else
    return false;
  // True tells the caller the class was one of these five and info was filled.
  return true;
}

}  // namespace vcl::access

namespace vcl {

void AddMenuBarItem(TAccessibleInfo& bar, const TAccMenuBarItem& item, std::function<void()> click) {
  String name, keys;
  access::SplitMenuText(item.Text, name, keys);
  // The name has the ampersand marks and any tab-separated shortcut removed.
  TAccessibleInfo& e = bar.AddChild(item.Separator ? ROLE_SYSTEM_SEPARATOR : ROLE_SYSTEM_MENUITEM, name);
  e.States = STATE_KX_VISIBLE | access::Hidden(bar);
  e.Bounds = item.Bounds;
  // An item the bar has no room to show reads as off-screen.
  if (item.Bounds.IsEmpty()) e.States |= STATE_SYSTEM_OFFSCREEN;
  if (item.Separator) return;
  // The accelerator: Alt with the marked letter opens the item from anywhere in the window.
  for (size_t i = 0; i + 1 < item.Text.size() && item.Text[i] != u'\t'; ++i) {
    if (item.Text[i] != u'&') continue;
    if (item.Text[i + 1] != u'&') {
      // The letter is kept as written; its case is not changed.
      e.KeyBinding = String(u"Alt+") + item.Text[i + 1];
      break;
    }
    ++i;
  }
  e.States |= STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
  if (item.Checked) e.States |= STATE_SYSTEM_CHECKED | STATE_KX_CHECKABLE;
  if (item.HasPopup) e.States |= STATE_SYSTEM_HASPOPUP;
  // The item that is hot (highlighted) reads as the selected one.
  if (item.Hot) e.States |= STATE_SYSTEM_SELECTED;
  // A disabled item keeps its states but gets no click, so the passed action is dropped.
  if (item.Disabled)
    e.States |= STATE_SYSTEM_UNAVAILABLE;
  else
    e.AddAction(ACC_ACTION_CLICK, std::move(click));
}

}  // namespace vcl
