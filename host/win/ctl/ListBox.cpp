// The list box window class "LISTBOX": item storage (strings and item data, sorted or not),
// single, multiple and extended selection with caret and anchor, fixed and variable item
// heights, multiple columns, scrolling by items, keyboard navigation with type-ahead, mouse
// selection with capture, and the standard or owner-drawn (WM_DRAWITEM) painting.
//
// The parent may do anything inside a notification (WM_COMMAND, WM_DRAWITEM, WM_MEASUREITEM,
// WM_CTLCOLORLISTBOX, WM_VKEYTOITEM), destroying the list box included: the state is held by a
// shared pointer for the duration of each message and every send is followed by a check.
#include "host/win/ctl/ListBox.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "host/gdi/DcGuards.h"
#include "host/gdi/GdiDraw.h"
#include "host/gdi/GdiText.h"
#include "host/rtl/CaseFold.h"
#include "host/win/Messages.h"
#include "host/win/PaintMessage.h"
#include "host/win/WinEvent.h"
#include "host/win/WinUser.h"
#include "host/win/ctl/ControlParts.h"
#include "host/win/ctl/ControlStates.h"
#include "host/win/ctl/OwnerDraw.h"
#include "host/win/ctl/TypeAhead.h"

namespace vcl {

namespace {

// Timer that runs only while a mouse drag tracks the selection. It is set on a button press and
// killed on button up, on loss of capture and on destruction. Every 50 ms it lets AutoScrollStep
// scroll by one item, or by one column, while the cursor is outside the client area.
constexpr UINT_PTR kAutoScrollTimer = 1;
constexpr UINT kAutoScrollMs = 50;
// LB_SETCOUNT beyond this many rows answers LB_ERRSPACE: every row holds a full item here.
constexpr INT_PTR kMaxNoDataItems = 1 << 20;

// One row of the list. Text is filled only when the list keeps strings. Data is the item data, or,
// for an owner-draw list without strings, the value passed in place of the text. Selected is read
// only by multiple-selection lists; a single-selection list keeps its choice in ListState::Cur
// instead.
struct Item {
  String Text;
  ULONG_PTR Data = 0;
  bool Selected = false;
  // Starts as ItemHeight and is replaced by the parent's WM_MEASUREITEM answer, which is never
  // less than 1.
  int Height = 0;  // owner-draw variable only
};

// Per-window state reached through Lists(). Top, Cur, Caret and Anchor are item indexes, and -1 in
// the last three means none. Dead is read after every send to the parent; once it is true the
// window went away inside the handler and the code stops at once.
struct ListState {
  HWND Hwnd = nullptr;
  bool Dead = false;
  std::vector<Item> Items;
  // First visible item. In a multi-column list SetTop and WM_SIZE keep it a multiple of PageRows,
  // so it is always the first item of a column.
  int Top = 0;
  // The item that draws the focus rectangle. It is -1 until a key, a click or a message places it.
  int Caret = -1;
  // Fixed end of shift-extended ranges. It is moved by plain clicks, by Space toggles and by
  // LB_SETANCHORINDEX.
  int Anchor = -1;
  int Cur = -1;  // single selection
  // Placeholder only: WM_CREATE replaces it with the font's height, or with the parent's answer
  // for LBS_OWNERDRAWFIXED.
  int ItemHeight = 13;
  // Set by LB_SETCOLUMNWIDTH. Zero means one column spans the whole client width (see
  // ColumnWidthOf).
  int ColumnWidth = 0;
  // Scrollable width in pixels set by LB_SETHORIZONTALEXTENT. HPos is the pixel offset into it,
  // kept within 0..HExtent minus the client width.
  int HExtent = 0;
  int HPos = 0;
  // Null means DEFAULT_GUI_FONT is used for both measuring and painting.
  HFONT Font = nullptr;
  bool Focused = false;
  // While false, InvalidateAll, InvalidateItem and UpdateScroll do nothing. WM_SETREDRAW with a
  // non-zero wParam catches up on both at once.
  bool Redraw = true;
  // Stored in dialog units as given to LB_SETTABSTOPS, and converted at paint time to a quarter of
  // the font's average character width each.
  std::vector<int> Tabs;  // dialog units
  TTypeAhead TypeAhead{kListBoxTypeAheadMs};
  // True from a button press until button up or loss of capture. TrackCtrl records that the drag
  // began with a ctrl-click, so the extended range copies the anchor's state and keeps other
  // selections.
  bool Tracking = false;
  bool TrackCtrl = false;
  // The scroll bars asked for at creation (the window's WS_VSCROLL / WS_HSCROLL come and go
  // as the bars show and hide).
  bool VBar = false;
  // Read from CREATESTRUCT in ListBoxWndProc. UpdateScroll only drives the bars requested here.
  bool HBar = false;
  // The selection mode is the one the list was created with: a later style change does not
  // turn a single-selection list into a multiple-selection one or back.
  bool Created = false;
  // Selection bits captured at WM_CREATE; StyleOf substitutes them for the live ones from then on.
  DWORD SelectionStyle = 0;  // LBS_MULTIPLESEL | LBS_EXTENDEDSEL
};

using ListPtr = std::shared_ptr<ListState>;

// The shared map from window handle to ListState used by StatefulWindowProc.
TControlStateMap<ListState>& Lists() { return ControlStates<ListState>(); }

// The window that hears from the list: its parent, or the combo box a combo's list belongs to.
HWND NotifyWindow(HWND list) {
  // A combo box marks its list with kListOwnerProp, so notifications, measuring, drawing and
  // colours go to the combo rather than to the list's parent.
  if (HANDLE owner = GetPropW(list, kListOwnerProp)) return reinterpret_cast<HWND>(owner);
  return GetParent(list);
}

constexpr DWORD kSelectionStyles = LBS_MULTIPLESEL | LBS_EXTENDEDSEL;

// Before WM_CREATE this answers the live style. After it, the live style with its selection bits
// swapped for the captured ones, so a list created with LBS_EXTENDEDSEL keeps answering extended
// even if SetWindowLong later clears the bit.
DWORD StyleOf(const ListState& s) {
  const auto st = DWORD(GetWindowLongW(s.Hwnd, GWL_STYLE));
  return s.Created ? (st & ~kSelectionStyles) | s.SelectionStyle : st;
}
bool IsOwnerDraw(DWORD st) { return st & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE); }
// A multi-column list lays out every row at ItemHeight, so LBS_OWNERDRAWVARIABLE is ignored there.
bool IsVariable(DWORD st) {
  return (st & LBS_OWNERDRAWVARIABLE) && !(st & LBS_MULTICOLUMN);
}
// A list that is not owner-drawn always keeps strings; an owner-draw list keeps them only with
// LBS_HASSTRINGS.
bool HasStrings(DWORD st) { return !IsOwnerDraw(st) || (st & LBS_HASSTRINGS); }
bool IsMulti(DWORD st) { return st & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL); }
bool IsExtended(DWORD st) { return st & LBS_EXTENDEDSEL; }
int Count(const ListState& s) { return int(s.Items.size()); }
// The signed cast makes a WPARAM of -1, or any huge value, fail the check instead of wrapping.
bool InRange(const ListState& s, WPARAM i) { return INT_PTR(i) >= 0 && INT_PTR(i) < Count(s); }

TRect Client(const ListState& s) {
  TRect r;
  GetClientRect(s.Hwnd, &r);
  return r;
}

// Compares case-folded characters one by one; when one string is a prefix of the other, the
// shorter sorts first, so "ab" < "abc". Used by sorting and by LB_FINDSTRINGEXACT.
int CompareNoCase(StringView a, StringView b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    Char x = FoldCase(a[i]), y = FoldCase(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// ---- geometry ----------------------------------------------------------------------------------

int HeightOf(const ListState& s, DWORD st, int i) {
  // Indexes outside the list, and every item of a fixed-height list, answer the common ItemHeight.
  if (IsVariable(st) && i >= 0 && i < Count(s)) return s.Items[size_t(i)].Height;
  return s.ItemHeight;
}

// Rows in one column (multi-column lists) or whole rows on the page.
int PageRows(const ListState& s) { return std::max(1, Client(s).Height() / s.ItemHeight); }

// Kept at least 1 so the column divisions elsewhere never divide by zero on a zero-width client.
int ColumnWidthOf(const ListState& s) {
  return s.ColumnWidth > 0 ? s.ColumnWidth : std::max(1, Client(s).Width());
}

// Items that fit wholly from `top` on (at least 1 when any exist).
int FitFrom(const ListState& s, DWORD st, int top) {
  // Variable heights are summed from top until the client height is passed. With heights 10, 20,
  // 30 and a client 35 pixels high, 10 and 30 fit, 60 does not, and the answer is 2. A lone item
  // taller than the client still counts as 1.
  if (!IsVariable(st)) return PageRows(s);
  int h = Client(s).Height(), used = 0, n = 0;
  for (int i = top; i < Count(s); ++i) {
    used += HeightOf(s, st, i);
    if (used > h) break;
    ++n;
  }
  return std::max(1, n);
}

// Largest Top that still fills the view. Multi-column, with 25 items, 10 rows and 2 visible
// columns: 3 columns, so (3 - 2) * 10 = 10. For variable heights it walks back from the end while
// the items fit; when the last item alone is taller than the client the walk never starts, and
// min(top, n - 1) leaves that item reachable.
int MaxTop(const ListState& s, DWORD st) {
  int n = Count(s);
  if (n == 0) return 0;
  if (st & LBS_MULTICOLUMN) {
    int rows = PageRows(s);
    int cols = (n + rows - 1) / rows;
    int visible = std::max(1, Client(s).Width() / ColumnWidthOf(s));
    return std::max(0, cols - visible) * rows;
  }
  if (!IsVariable(st)) return std::max(0, n - PageRows(s));
  int h = Client(s).Height(), used = 0, top = n;
  while (top > 0 && used + HeightOf(s, st, top - 1) <= h) used += HeightOf(s, st, --top);
  return std::min(top, n - 1);
}

// In multi-column lists the column counts from the first visible one, and HPos does not apply.
// Otherwise the row spans the wider of the client and HExtent, shifted left by HPos. Variable
// heights are summed from Top, and items above Top get a negative y.
TRect ItemRectOf(const ListState& s, DWORD st, int i) {
  TRect c = Client(s);
  if (st & LBS_MULTICOLUMN) {
    int rows = PageRows(s), w = ColumnWidthOf(s);
    int col = i / rows - s.Top / rows;
    int y = (i % rows) * s.ItemHeight;
    return TRect(col * w, y, col * w + w, y + s.ItemHeight);
  }
  int width = std::max(c.Width(), s.HExtent);
  int y = 0;
  if (IsVariable(st)) {
    if (i >= s.Top)
      for (int k = s.Top; k < i; ++k) y += HeightOf(s, st, k);
    else
      for (int k = i; k < s.Top; ++k) y -= HeightOf(s, st, k);
  } else {
    y = (i - s.Top) * s.ItemHeight;
  }
  return TRect(-s.HPos, y, width - s.HPos, y + HeightOf(s, st, i));
}

// The item under a client point (clamped to the list) and whether the point lies outside
// every item; -1 for an empty list.
int ItemFromPoint(const ListState& s, DWORD st, TPoint p, bool& outside) {
  // Multi-column: the row is clamped into the column, so with 10 rows and Top 10, a point in the
  // second visible column at row 3 gives 10 + 10 + 3 = 23. Points past the last item clamp to n -
  // 1 and set outside, which MouseSelect and LB_ITEMFROMPOINT both rely on.
  outside = false;
  int n = Count(s);
  if (n == 0) {
    outside = true;
    return -1;
  }
  TRect c = Client(s);
  int i;
  if (st & LBS_MULTICOLUMN) {
    int rows = PageRows(s), w = ColumnWidthOf(s);
    int row = std::clamp(p.Y / s.ItemHeight, 0, rows - 1);
    int col = std::max(0, p.X / w);
    if (p.Y < 0 || p.Y >= rows * s.ItemHeight || p.X < 0) outside = true;
    i = s.Top + col * rows + row;
  } else if (IsVariable(st)) {
    i = s.Top;
    int y = 0;
    if (p.Y < 0) outside = true;
    while (i < n - 1 && p.Y >= y + HeightOf(s, st, i)) y += HeightOf(s, st, i++);
    if (p.Y >= y + HeightOf(s, st, i)) outside = true;
  } else {
    if (p.Y < 0) {
      outside = true;
      i = s.Top;
    } else {
      i = s.Top + p.Y / s.ItemHeight;
    }
  }
  if (p.X < 0 || p.X >= c.Width() || p.Y >= c.Height()) outside = true;
  if (i >= n) {
    outside = true;
    i = n - 1;
  }
  return std::max(0, i);
}

// ---- invalidation and scrolling ----------------------------------------------------------------

void InvalidateAll(ListState& s) {
  // Erases the background as well, because the rows may have moved.
  if (s.Redraw) InvalidateRect(s.Hwnd, nullptr, true);
}

// No erase: standard painting fills the item rectangle itself, and owner-draw painting leaves the
// item to the owner.
void InvalidateItem(ListState& s, int i) {
  if (!s.Redraw || i < 0 || i >= Count(s)) return;
  TRect r = ItemRectOf(s, StyleOf(s), i);
  InvalidateRect(s.Hwnd, &r, false);
}

// Three scales are used: a multi-column list scrolls horizontally in columns, a single-column list
// scrolls vertically in items and horizontally in pixels of HExtent. Each bar is set only when it
// was requested at creation.
void UpdateScroll(ListState& s) {
  if (!s.Redraw) return;
  DWORD st = StyleOf(s);
  SCROLLINFO si;
  // SIF_DISABLENOSCROLL keeps an unneeded bar visible but disabled instead of hiding it.
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | ((st & LBS_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0);
  int n = Count(s);
  if (st & LBS_MULTICOLUMN) {
    // A multi-column list without a horizontal bar has no bar to drive: its vertical bar is never
    // set.
    if (!s.HBar) return;
    int rows = PageRows(s);
    si.nMin = 0;
    si.nMax = std::max(0, (n + rows - 1) / rows - 1);
    si.nPage = UINT(std::max(1, Client(s).Width() / ColumnWidthOf(s)));
    si.nPos = s.Top / rows;
    SetScrollInfo(s.Hwnd, SB_HORZ, &si, true);
    return;
  }
  if (s.VBar) {
    si.nMin = 0;
    si.nMax = std::max(0, n - 1);
    // The page is the number of items that fit from Top, so a variable list's thumb size changes
    // as it scrolls.
    si.nPage = UINT(n ? FitFrom(s, st, s.Top) : 0);
    si.nPos = s.Top;
    SetScrollInfo(s.Hwnd, SB_VERT, &si, true);
  }
  if (s.HBar) {
    si.nMin = 0;
    si.nMax = std::max(0, s.HExtent - 1);
    si.nPage = UINT(std::max(0, Client(s).Width()));
    si.nPos = s.HPos;
    SetScrollInfo(s.Hwnd, SB_HORZ, &si, true);
  }
}

// Clamps, then rounds a multi-column Top down to its column's first item: with 10 rows, 23 becomes
// 20. Redraws and updates the bars only when Top actually changed.
void SetTop(ListState& s, int top) {
  DWORD st = StyleOf(s);
  top = std::clamp(top, 0, MaxTop(s, st));
  if (st & LBS_MULTICOLUMN) top -= top % PageRows(s);
  if (top == s.Top) return;
  s.Top = top;
  InvalidateAll(s);
  UpdateScroll(s);
}

// The range is 0..HExtent minus the client width; an extent narrower than the client pins HPos at
// 0.
void SetHPos(ListState& s, int pos) {
  pos = std::clamp(pos, 0, std::max(0, s.HExtent - Client(s).Width()));
  if (pos == s.HPos) return;
  s.HPos = pos;
  InvalidateAll(s);
  UpdateScroll(s);
}

// Multi-column: scrolls so the item's column becomes the first or the last visible one. With 10
// rows, 2 visible columns, Top 0 and i = 35, column 3 is past the view, so Top becomes (3 - 2 + 1)
// * 10 = 20 and columns 2 and 3 show.
void EnsureVisible(ListState& s, int i) {
  if (i < 0 || i >= Count(s)) return;
  DWORD st = StyleOf(s);
  if (st & LBS_MULTICOLUMN) {
    int rows = PageRows(s);
    int visible = std::max(1, Client(s).Width() / ColumnWidthOf(s));
    int col = i / rows, first = s.Top / rows;
    if (col < first) SetTop(s, col * rows);
    else if (col >= first + visible) SetTop(s, (col - visible + 1) * rows);
    return;
  }
  if (i < s.Top) {
    SetTop(s, i);
    return;
  }
  // An item already wholly in view causes no scrolling.
  if (i < s.Top + FitFrom(s, st, s.Top)) return;
  if (!IsVariable(st)) {
    // A fixed-height list puts the item on the bottom row.
    SetTop(s, i - PageRows(s) + 1);
    return;
  }
  // A variable list walks back from i, adding heights while they fit, so that i ends as the last
  // whole item on the page.
  int h = Client(s).Height(), used = HeightOf(s, st, i), top = i;
  while (top > 0 && used + HeightOf(s, st, top - 1) <= h) used += HeightOf(s, st, --top);
  SetTop(s, top);
}

// ---- notifications ------------------------------------------------------------------------------

// WM_COMMAND to the parent; false when the list box did not survive it.
bool Notify(ListState& s, WORD code) {
  // LBN_ERRSPACE goes out regardless of style; every other code needs LBS_NOTIFY. A list without a
  // window to notify counts as having survived.
  if (code != LBN_ERRSPACE && !(StyleOf(s) & LBS_NOTIFY)) return true;
  HWND parent = NotifyWindow(s.Hwnd);
  if (!parent) return true;
  SendMessageW(parent, WM_COMMAND, MAKEWPARAM(WORD(GetDlgCtrlID(s.Hwnd)), code),
               reinterpret_cast<LPARAM>(s.Hwnd));
  return !s.Dead;
}

// ---- selection ----------------------------------------------------------------------------------

bool IsSelected(const ListState& s, DWORD st, int i) {
  // Multiple-selection lists read the per-item flag; single-selection lists compare with Cur.
  if (i < 0 || i >= Count(s)) return false;
  return IsMulti(st) ? s.Items[size_t(i)].Selected : i == s.Cur;
}

// Invalidates both the old and the new caret row so the focus rectangle moves.
void SetCaret(ListState& s, int i) {
  if (i == s.Caret) return;
  InvalidateItem(s, s.Caret);
  s.Caret = i;
  InvalidateItem(s, s.Caret);
}

// Single selection: one item (or none); true when it changed.
bool SelectSingle(ListState& s, int i) {
  // Passing -1 clears both selection and caret but keeps the old anchor.
  bool changed = i != s.Cur;
  if (i >= 0) s.Anchor = i;  // a single-selection list's anchor is its selected item
  if (changed) {
    InvalidateItem(s, s.Cur);
    s.Cur = i;
    InvalidateItem(s, i);
    // Accessibility child ids count from 1, so item i is reported as i + 1.
    if (i >= 0) NotifyWinEvent(EVENT_OBJECT_SELECTION, s.Hwnd, OBJID_CLIENT, i + 1);
  }
  SetCaret(s, i);
  return changed;
}

// Expects i in range. It raises a selection add or remove event only when the flag actually flips.
bool SetItemSel(ListState& s, int i, bool on) {
  Item& it = s.Items[size_t(i)];
  if (it.Selected == on) return false;
  it.Selected = on;
  InvalidateItem(s, i);
  NotifyWinEvent(on ? EVENT_OBJECT_SELECTIONADD : EVENT_OBJECT_SELECTIONREMOVE, s.Hwnd, OBJID_CLIENT, i + 1);
  return true;
}

// Multiple selection: items first..last (either order) take `on`; with `only` every other
// item is cleared. True when anything changed.
bool SelectRange(ListState& s, int first, int last, bool on, bool only) {
  // Visits every item, so a call with only = true also clears selections far outside the range.
  // Reversed bounds are swapped: 5..2 covers 2 through 5.
  if (first > last) std::swap(first, last);
  bool changed = false;
  for (int i = 0; i < Count(s); ++i) {
    bool inside = i >= first && i <= last;
    if (inside) changed |= SetItemSel(s, i, on);
    else if (only) changed |= SetItemSel(s, i, false);
  }
  return changed;
}

// Moves the caret to `i` as the keyboard or mouse does, selecting by the list's kind.
bool MoveTo(ListState& s, DWORD st, int i, bool shift, bool ctrl) {
  // Single selection selects i. LBS_MULTIPLESEL only moves the caret, and Space toggles. Extended:
  // shift selects anchor..i, clearing the others unless ctrl is held; ctrl alone moves only the
  // caret; a plain move selects just i and makes it the anchor.
  bool changed = false;
  if (!IsMulti(st)) {
    changed = SelectSingle(s, i);
  } else if (!IsExtended(st)) {
    SetCaret(s, i);
  } else if (shift) {
    // An anchor left out of range falls back to the caret, or to item 0.
    if (s.Anchor < 0 || s.Anchor >= Count(s)) s.Anchor = std::max(0, s.Caret);
    changed = SelectRange(s, s.Anchor, i, true, !ctrl);
    SetCaret(s, i);
  } else if (ctrl) {
    SetCaret(s, i);
  } else {
    changed = SelectRange(s, i, i, true, true);
    s.Anchor = i;
    SetCaret(s, i);
  }
  EnsureVisible(s, i);
  return changed;
}

// ---- item storage -------------------------------------------------------------------------------

int InsertAt(ListState& s, int i, String text, ULONG_PTR data) {
  // A string list stores the text and no data, because its lParam was the text pointer. A list
  // without strings stores the lParam as its data.
  DWORD st = StyleOf(s);
  Item item;
  if (HasStrings(st)) item.Text = std::move(text);
  item.Data = HasStrings(st) ? 0 : data;
  item.Height = s.ItemHeight;
  s.Items.insert(s.Items.begin() + i, std::move(item));
  // Cur, Caret and Anchor at or after the insertion point move down one. Top moves only when
  // strictly after it, so inserting at Top shows the new item at the top.
  auto shift = [i](int& v) {
    if (v >= i) ++v;
  };
  shift(s.Cur);
  shift(s.Caret);
  shift(s.Anchor);
  if (s.Top > i) ++s.Top;
  // Each new item of a variable list asks the parent for its height, with the common height preset
  // as the default answer.
  if (IsVariable(st)) {
    if (HWND parent = NotifyWindow(s.Hwnd)) {
      MEASUREITEMSTRUCT mi;
      mi.CtlType = ODT_LISTBOX;
      mi.CtlID = UINT(GetDlgCtrlID(s.Hwnd));
      mi.itemID = UINT(i);
      mi.itemHeight = UINT(s.ItemHeight);
      mi.itemData = data;
      SendMessageW(parent, WM_MEASUREITEM, mi.CtlID, reinterpret_cast<LPARAM>(&mi));
      // The list was destroyed inside WM_MEASUREITEM, so nothing more is touched.
      if (s.Dead) return int(LB_ERR);
      // The handler may have changed the items; find ours again by position.
      if (i < Count(s)) s.Items[size_t(i)].Height = std::max(1, int(mi.itemHeight));
    }
  }
  InvalidateAll(s);
  UpdateScroll(s);
  return i;
}

// upper_bound places the new text after equal entries, so duplicates keep the order they were
// added in. Adding "B" to "a", "b", "b", "c" gives index 3.
int SortedIndex(const ListState& s, StringView text) {
  auto it = std::upper_bound(s.Items.begin(), s.Items.end(), text,
                             [](StringView t, const Item& e) { return CompareNoCase(t, e.Text) < 0; });
  return int(it - s.Items.begin());
}

// A list without strings, or a null pointer, yields empty text.
String TextArg(DWORD st, LPARAM lp) {
  if (!HasStrings(st) || !lp) return {};
  return String(reinterpret_cast<const Char*>(lp));
}

// Answers the remaining count. Deleting the selected item clears Cur. Caret and Anchor shift up
// when they were after i, or drop back when they fall off the end: deleting item 0 of three leaves
// a caret of 0 on the next item, and deleting the only item leaves -1.
LRESULT DeleteAt(ListState& s, int i) {
  s.Items.erase(s.Items.begin() + i);
  int n = Count(s);
  if (s.Cur == i) s.Cur = -1;
  else if (s.Cur > i) --s.Cur;
  if (s.Caret > i || s.Caret >= n) --s.Caret;
  if (s.Anchor > i || s.Anchor >= n) --s.Anchor;
  s.Top = std::clamp(s.Top, 0, MaxTop(s, StyleOf(s)));
  InvalidateAll(s);
  UpdateScroll(s);
  return n;
}

// Finds from the item after `start` round to `start`: a prefix match, or an exact one.
int Find(const ListState& s, DWORD st, WPARAM start, LPARAM lp, bool exact) {
  // Starts after start, and wraps round to end on start itself: with 5 items and start 3 the order
  // is 4, 0, 1, 2, 3. A start of -1, or one out of range, searches from 0.
  int n = Count(s);
  if (n == 0) return int(LB_ERR);
  int from = InRange(s, start) ? int(start) + 1 : 0;
  for (int k = 0; k < n; ++k) {
    int i = (from + k) % n;
    const Item& it = s.Items[size_t(i)];
    // Without strings, the lParam is compared with each item's data, and exact makes no
    // difference.
    if (!HasStrings(st)) {
      if (it.Data == ULONG_PTR(lp)) return i;
      continue;
    }
    if (!lp) return int(LB_ERR);
    StringView text(reinterpret_cast<const Char*>(lp));
    if (exact ? CompareNoCase(it.Text, text) == 0 : StartsWithNoCase(it.Text, text)) return i;
  }
  return int(LB_ERR);
}

// ---- painting -----------------------------------------------------------------------------------

HFONT FontOf(const ListState& s) {
  // A null font means the stock GUI font.
  return s.Font ? s.Font : reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

int FontHeight(HFONT font) {
  // Measures on the screen DC. The answer is at least 1, since ItemHeight is used as a divisor.
  HDC dc = GetDC(nullptr);
  HFONT old = SelectObject(dc, font);
  TEXTMETRICW tm;
  GetTextMetricsW(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return std::max(1, int(tm.tmHeight));
}

// The parent's colours for the list (WM_CTLCOLORLISTBOX), set on the DC.
HBRUSH ListBrush(ListState& s, HDC dc) {
  // The parent's WM_CTLCOLORLISTBOX may set the DC's colours and returns the brush. A zero answer
  // falls back to the system window colours, which are set here on the DC.
  HWND parent = NotifyWindow(s.Hwnd);
  LRESULT r = parent ? SendMessageW(parent, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc),
                                    reinterpret_cast<LPARAM>(s.Hwnd))
                     : DefWindowProcW(s.Hwnd, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc),
                                      reinterpret_cast<LPARAM>(s.Hwnd));
  if (!r) {
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    return GetSysColorBrush(COLOR_WINDOW);
  }
  return reinterpret_cast<HBRUSH>(r);
}

// Captured after ListBrush, so owner-draw items start from the parent's colours even after an
// earlier item changed the DC.
struct PaintColors {
  HBRUSH Brush;
  COLORREF Text;
  COLORREF Back;
};

void DrawStandardItem(ListState& s, DWORD st, HDC dc, int i, const TRect& r, UINT state,
                      const PaintColors& colors) {
  bool sel = state & ODS_SELECTED;
  // The selection in the highlight of the list's style (the system's under the system style).
  TItemColors high = sel ? SelectedItemColors(s.Hwnd, TItemKind::ListItem) : TItemColors{};
  // A brush is created for each selected item and deleted straight after the fill.
  HBRUSH selBrush = sel ? CreateSolidBrush(high.Back) : nullptr;
  FillRect(dc, &r, sel ? selBrush : colors.Brush);
  if (selBrush) DeleteObject(selBrush);
  COLORREF text = (state & ODS_DISABLED) ? GetSysColor(COLOR_GRAYTEXT)
                  : sel                  ? high.Text
                                         : colors.Text;
  SetTextColor(dc, text);
  SetBkMode(dc, TRANSPARENT);
  const String& t = s.Items[size_t(i)].Text;
  // A 2-pixel inset at 96 dpi, scaled with the window: 3 pixels at 144 dpi.
  int pad = MulDiv(2, int(GetDpiForWindow(s.Hwnd)), 96);
  if (st & LBS_USETABSTOPS) {
    TEXTMETRICW tm;
    GetTextMetricsW(dc, &tm);
    std::vector<int> tabs;
    // Four dialog units per average character width: a stop of 32 with a 7-pixel average becomes
    // 56 pixels.
    for (int d : s.Tabs) tabs.push_back(MulDiv(d, int(tm.tmAveCharWidth), 4));
    int y = r.Top + (r.Height() - int(tm.tmHeight)) / 2;
    // The last argument is the tab origin, so stops are measured from where the text starts, not
    // from the window edge.
    TabbedTextOutW(dc, r.Left + pad, y, t.c_str(), int(t.size()), int(tabs.size()),
                   tabs.empty() ? nullptr : tabs.data(), r.Left + pad);
  } else {
    TRect tr(r.Left + pad, r.Top, r.Right, r.Bottom);
    DrawTextW(dc, t, &tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  if (state & ODS_FOCUS) DrawFocusRect(dc, &r);
}

// Draws item i (or the focus of an empty list for -1); false when the list did not survive.
bool DrawOne(ListState& s, DWORD st, HDC dc, int i, const TRect& r, const PaintColors& colors) {
  // The focus flag goes to the caret row, or to the empty-list row (-1) when no caret is set.
  UINT state = 0;
  if (i >= 0 && IsSelected(s, st, i)) state |= ODS_SELECTED;
  if (s.Focused && (i == s.Caret || (i < 0 && s.Caret < 0))) state |= ODS_FOCUS;
  if (!IsWindowEnabled(s.Hwnd)) state |= ODS_DISABLED;
  if (!IsOwnerDraw(st)) {
    if (i >= 0) DrawStandardItem(s, st, dc, i, r, state, colors);
    else if (state & ODS_FOCUS) DrawFocusRect(dc, &r);
    return true;
  }
  HWND parent = NotifyWindow(s.Hwnd);
  if (!parent) return true;
  DRAWITEMSTRUCT d;
  d.CtlType = ODT_LISTBOX;
  d.CtlID = UINT(GetDlgCtrlID(s.Hwnd));
  d.itemID = UINT(i);
  // The empty-list call sends ODA_FOCUS with an itemID of UINT(-1) and no data.
  d.itemAction = i >= 0 ? ODA_DRAWENTIRE : ODA_FOCUS;
  d.itemState = state;
  d.hwndItem = s.Hwnd;
  d.hDC = dc;
  d.rcItem = r;
  d.itemData = i >= 0 ? s.Items[size_t(i)].Data : 0;
  SetTextColor(dc, colors.Text);
  SetBkColor(dc, colors.Back);
  // The saved DC restores font, colours and clip after the owner draws, and the clip keeps the
  // owner inside its item.
  TSavedDC saved(dc);
  IntersectClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);  // the owner draws in the item only
  SendMessageW(parent, WM_DRAWITEM, d.CtlID, reinterpret_cast<LPARAM>(&d));
  return !s.Dead;
}

// Selects the font, asks the parent for colours, then draws visible items from Top. Each drawn
// item is excluded from the clip, so the closing FillRect paints only the space left around the
// items.
void Paint(ListState& s, HDC dc) {
  if (!dc) return;
  DWORD st = StyleOf(s);
  TSavedDC saved(dc);
  SelectObject(dc, FontOf(s));
  HBRUSH brush = ListBrush(s, dc);
  if (s.Dead) return;
  PaintColors colors{brush, GetTextColor(dc), GetBkColor(dc)};
  TRect c = Client(s);
  // An empty list is filled and, when focused, shows a focus rectangle one row high at the top.
  if (Count(s) == 0) {
    FillRect(dc, &c, brush);
    TRect r(0, 0, c.Right, s.ItemHeight);
    if (s.Focused) DrawOne(s, st, dc, -1, r, colors);
    return;
  }
  TRect clip;
  GetClipBox(dc, &clip);
  // The handler of an item may change the list; the bounds are re-read for every item.
  for (int i = s.Top; i < Count(s); ++i) {
    TRect r = ItemRectOf(s, st, i);
    // Stops at the first item that starts beyond the client: to the right for multi-column lists,
    // below for the others.
    if ((st & LBS_MULTICOLUMN) ? r.Left >= c.Right : r.Top >= c.Bottom) break;
    TRect hit;
    if (!IntersectRect(hit, r, clip)) continue;
    if (!DrawOne(s, st, dc, i, r, colors)) return;
    ExcludeClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
  }
  FillRect(dc, &c, brush);
}

// ---- input --------------------------------------------------------------------------------------

bool KeyDown(ListState& s, WPARAM vk) {
  // With LBS_WANTKEYBOARDINPUT the parent hears the key and the caret first. -2 means it handled
  // the key; any other answer goes on to the built-in handling below.
  DWORD st = StyleOf(s);
  if (st & LBS_WANTKEYBOARDINPUT) {
    if (HWND parent = NotifyWindow(s.Hwnd)) {
      LRESULT r = SendMessageW(parent, WM_VKEYTOITEM, MAKEWPARAM(WORD(vk), WORD(s.Caret)),
                               reinterpret_cast<LPARAM>(s.Hwnd));
      if (s.Dead) return false;
      if (r == -2) return true;
    }
  }
  int n = Count(s);
  if (n == 0) return true;
  bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
  // Without a caret the start is the selected item, or 0.
  int caret = s.Caret < 0 ? std::max(0, s.Cur) : s.Caret;
  int rows = (st & LBS_MULTICOLUMN) ? PageRows(s) : 1;
  // A page is the items that fit less one, so one row stays in view: with 10 fitting, Page Down
  // from 4 goes to 13.
  int page = std::max(1, FitFrom(s, st, s.Top) - 1);
  int to = -1;
  switch (vk) {
    case VK_UP: to = caret - 1; break;
    case VK_DOWN: to = caret + 1; break;
    // Left and right move by a whole column in multi-column lists, and by one item otherwise.
    case VK_LEFT: to = caret - rows; break;
    case VK_RIGHT: to = caret + rows; break;
    case VK_PRIOR: to = caret - ((st & LBS_MULTICOLUMN) ? rows : page); break;
    case VK_NEXT: to = caret + ((st & LBS_MULTICOLUMN) ? rows : page); break;
    case VK_HOME: to = 0; break;
    case VK_END: to = n - 1; break;
    case VK_SPACE:
      // Space toggles the caret item in a LBS_MULTIPLESEL list, or in an extended list when ctrl
      // is held, and it sets the anchor there.
      if (IsMulti(st) && (!IsExtended(st) || ctrl) && InRange(s, WPARAM(caret))) {
        SetCaret(s, caret);
        SetItemSel(s, caret, !s.Items[size_t(caret)].Selected);
        s.Anchor = caret;
        return Notify(s, LBN_SELCHANGE);
      }
      return true;
    default: return true;
  }
  // The first navigation key with no caret only places the caret on its starting item.
  if (s.Caret < 0) to = caret;  // the first arrow only shows the caret
  to = std::clamp(to, 0, n - 1);
  bool changed = MoveTo(s, st, to, shift, ctrl);
  // Single-selection lists notify on every navigation key, even when the selection stays put.
  if (changed || !IsMulti(st)) return Notify(s, LBN_SELCHANGE);
  return true;
}

bool CharTyped(ListState& s, Char ch) {
  // Lists without strings cannot type-ahead; with LBS_WANTKEYBOARDINPUT the parent's WM_CHARTOITEM
  // answer, when it is a valid index, is moved to like a plain click.
  DWORD st = StyleOf(s);
  if (!HasStrings(st)) {
    if ((st & LBS_WANTKEYBOARDINPUT) && NotifyWindow(s.Hwnd)) {
      LRESULT r = SendMessageW(NotifyWindow(s.Hwnd), WM_CHARTOITEM, MAKEWPARAM(ch, WORD(s.Caret)),
                               reinterpret_cast<LPARAM>(s.Hwnd));
      if (s.Dead) return false;
      if (r >= 0 && r < Count(s)) return !MoveTo(s, st, int(r), false, false) || Notify(s, LBN_SELCHANGE);
    }
    return true;
  }
  // Control characters are ignored, and Space in a multiple-selection list is left to the
  // WM_KEYDOWN toggle.
  if (ch < 0x20 || (ch == u' ' && IsMulti(st))) return true;
  int i = s.TypeAhead.Find(ch, s.Caret, Count(s), [&](int k) { return StringView(s.Items[size_t(k)].Text); });
  if (i < 0) return true;
  bool changed = MoveTo(s, st, i, false, false);
  // Multiple-selection lists notify only on a change; single-selection lists notify on every
  // match.
  return (!changed && IsMulti(st)) || Notify(s, LBN_SELCHANGE);
}

// press distinguishes a button press from a drag or auto-scroll step. Only presses in the empty
// space below or right of the last item are ignored; drags clamp to the nearest item.
bool MouseSelect(ListState& s, TPoint p, WPARAM keys, bool press) {
  DWORD st = StyleOf(s);
  bool outside = false;
  int i = ItemFromPoint(s, st, p, outside);
  if (i < 0) return true;
  if (press && outside) {
    TRect last = ItemRectOf(s, st, Count(s) - 1);
    if (p.Y >= last.Bottom || p.X >= last.Right) return true;  // the empty area below the items
  }
  bool changed = false;
  bool shift = keys & MK_SHIFT, ctrl = keys & MK_CONTROL;
  if (st & LBS_NOSEL) return true;
  if (!IsMulti(st)) {
    changed = SelectSingle(s, i);
  } else if (!IsExtended(st)) {
    if (!press) return true;
    SetCaret(s, i);
    changed = SetItemSel(s, i, !s.Items[size_t(i)].Selected);
    s.Anchor = i;
  } else if (press && ctrl && !shift) {
    SetCaret(s, i);
    changed = SetItemSel(s, i, !s.Items[size_t(i)].Selected);
    s.Anchor = i;
    s.TrackCtrl = true;
  } else if (press && !shift) {
    changed = SelectRange(s, i, i, true, true);
    s.Anchor = i;
    SetCaret(s, i);
    s.TrackCtrl = false;
  } else {
    if (s.Anchor < 0) s.Anchor = i;
    bool on = !s.TrackCtrl || IsSelected(s, st, s.Anchor);
    changed = SelectRange(s, s.Anchor, i, on, !(ctrl || s.TrackCtrl));
    SetCaret(s, i);
  }
  EnsureVisible(s, i);
  return !changed || Notify(s, LBN_SELCHANGE);
}

// With the cursor outside the client, scrolls one item, or one column in multi-column lists, then
// selects at the cursor clamped into the client as a drag step.
void AutoScrollStep(ListState& s) {
  TPoint p;
  GetCursorPos(&p);
  ScreenToClient(s.Hwnd, &p);
  TRect c = Client(s);
  DWORD st = StyleOf(s);
  if (st & LBS_MULTICOLUMN) {
    int rows = PageRows(s);
    if (p.X < 0) SetTop(s, s.Top - rows);
    else if (p.X >= c.Right) SetTop(s, s.Top + rows);
    else return;
  } else {
    if (p.Y < 0) SetTop(s, s.Top - 1);
    else if (p.Y >= c.Bottom) SetTop(s, s.Top + 1);
    else return;
  }
  TPoint q(std::clamp(p.X, 0, std::max(0, c.Right - 1)), std::clamp(p.Y, 0, std::max(0, c.Bottom - 1)));
  // MK_SHIFT is always passed, so each step extends the range from the anchor.
  MouseSelect(s, q, (GetKeyState(VK_SHIFT) < 0 ? MK_SHIFT : 0) | (GetKeyState(VK_CONTROL) < 0 ? MK_CONTROL : 0) | MK_SHIFT, false);
}

// Three units are in play: columns (horizontal bar of a multi-column list), pixels (horizontal bar
// of other lists) and items (vertical bar). pos and to are counted in the chosen unit.
void Scroll(ListState& s, int bar, WPARAM wp) {
  DWORD st = StyleOf(s);
  WORD code = LOWORD(wp);
  bool byColumns = (st & LBS_MULTICOLUMN) && bar == SB_HORZ;
  bool pixels = bar == SB_HORZ && !byColumns;
  int unit = byColumns ? PageRows(s) : 1;
  int pos = pixels ? s.HPos : s.Top / unit;
  int page = pixels ? Client(s).Width()
             : byColumns ? std::max(1, Client(s).Width() / ColumnWidthOf(s))
                         : std::max(1, FitFrom(s, st, s.Top) - 1);
  // One line on the pixel scale is one item height.
  int line = pixels ? std::max(1, s.ItemHeight) : 1;
  int to = pos;
  switch (code) {
    case SB_LINEUP: to = pos - line; break;
    case SB_LINEDOWN: to = pos + line; break;
    case SB_PAGEUP: to = pos - page; break;
    case SB_PAGEDOWN: to = pos + page; break;
    case SB_TOP: to = 0; break;
    // The large value is clamped to the end by SetTop or SetHPos.
    case SB_BOTTOM: to = 1 << 30; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      // The message carries 16 bits; the scroll information holds the whole position,
      // as the tracking position (a drag of the bar) or the position (set by whoever posted
      // the message). The one whose low 16 bits match is taken.
      to = int(HIWORD(wp));
      SCROLLINFO si;
      si.fMask = SIF_RANGE | SIF_TRACKPOS | SIF_POS;
      if (GetScrollInfo(s.Hwnd, bar, &si) && si.nMax > 0xFFFF) {
        // Example: a true position of 70000 arrives as 4464, its low 16 bits. The stored
        // position's low word also reads 4464, so 70000 is used.
        if (code == SB_THUMBTRACK && WORD(si.nTrackPos) == WORD(to)) to = si.nTrackPos;
        else if (WORD(si.nPos) == WORD(to)) to = si.nPos;
      }
      break;
    }
    default: return;
  }
  // Columns are turned back into the index of their first item.
  if (pixels) SetHPos(s, to);
  else SetTop(s, std::max(0, to) * unit);
}

// ---- messages -----------------------------------------------------------------------------------

LRESULT ListMessage(ListState& s, UINT msg, WPARAM wp, LPARAM lp) {
  // The style is read once per message, but the handlers called below read it again where a send
  // could have changed it.
  HWND h = s.Hwnd;
  DWORD st = StyleOf(s);
  switch (msg) {
    case WM_CREATE: {
      // From here on StyleOf reports this selection mode.
      s.SelectionStyle = st & kSelectionStyles;
      s.Created = true;
      s.ItemHeight = FontHeight(FontOf(s));
      // A fixed owner-draw list asks the parent once for the height all its rows share.
      if ((st & LBS_OWNERDRAWFIXED) && NotifyWindow(h)) {
        MEASUREITEMSTRUCT mi;
        mi.CtlType = ODT_LISTBOX;
        mi.CtlID = UINT(GetDlgCtrlID(h));
        mi.itemHeight = UINT(s.ItemHeight);
        SendMessageW(NotifyWindow(h), WM_MEASUREITEM, mi.CtlID, reinterpret_cast<LPARAM>(&mi));
        // -1 makes the window creation fail.
        if (s.Dead) return -1;
        s.ItemHeight = std::max(1, int(mi.itemHeight));
      }
      UpdateScroll(s);
      return 0;
    }
    case WM_SETFONT:
      s.Font = reinterpret_cast<HFONT>(wp);
      // An owner-draw list keeps its measured height when the font changes.
      if (!IsOwnerDraw(st)) s.ItemHeight = FontHeight(FontOf(s));
      s.Top = std::clamp(s.Top, 0, MaxTop(s, st));
      UpdateScroll(s);
      // A non-zero lParam asks for an immediate repaint.
      if (lp) InvalidateAll(s);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s.Font);
    case WM_SETREDRAW:
      // Turning redraw back on refreshes the bars and repaints everything.
      s.Redraw = wp != 0;
      if (s.Redraw) {
        UpdateScroll(s);
        InvalidateRect(h, nullptr, true);
      }
      return 0;
    case WM_SIZE:
      // A size change can leave Top or HPos past their new limits, so both are clamped again.
      s.Top = std::clamp(s.Top, 0, MaxTop(s, st));
      if (st & LBS_MULTICOLUMN) s.Top -= s.Top % PageRows(s);
      s.HPos = std::clamp(s.HPos, 0, std::max(0, s.HExtent - Client(s).Width()));
      UpdateScroll(s);
      InvalidateAll(s);
      return 0;
    case WM_ENABLE: InvalidateAll(s); return 0;
    // The dialog manager passes arrows and characters through to the list.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
      s.Focused = true;
      // An empty list has no caret row to invalidate, so its focus rectangle needs a full repaint.
      if (Count(s) == 0) InvalidateAll(s);
      InvalidateItem(s, s.Caret);
      Notify(s, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      s.Focused = false;
      if (Count(s) == 0) InvalidateAll(s);
      InvalidateItem(s, s.Caret);
      Notify(s, LBN_KILLFOCUS);
      return 0;
    case WM_ERASEBKGND: {
      HDC dc = reinterpret_cast<HDC>(wp);
      HBRUSH b = ListBrush(s, dc);
      // Answers 1 so the background counts as erased even when the list died inside the colour
      // request.
      if (s.Dead) return 1;
      TRect c = Client(s);
      FillRect(dc, &c, b);
      return 1;
    }
    case WM_PAINT:
      PaintClientMessage(h, wp, [&](HDC dc) { Paint(s, dc); });
      return 0;
    case WM_PRINTCLIENT: Paint(s, reinterpret_cast<HDC>(wp)); return 0;
    case WM_KEYDOWN: KeyDown(s, wp); return 0;
    case WM_CHAR: CharTyped(s, Char(wp)); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // Takes the focus first; LBN_SETFOCUS may reach the parent, which can destroy the list.
      if (GetFocus() != h) {
        SetFocus(h);
        if (s.Dead) return 0;
      }
      if (!MouseSelect(s, LParamToPoint(lp), wp, true)) return 0;
      if (msg == WM_LBUTTONDBLCLK && !Notify(s, LBN_DBLCLK)) return 0;
      // Tracking and its timer start even for a press on the empty area.
      s.Tracking = true;
      SetCapture(h);
      SetTimer(h, kAutoScrollTimer, kAutoScrollMs, nullptr);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (s.Tracking && (wp & MK_LBUTTON)) {
        TPoint p = LParamToPoint(lp);
        TRect c = Client(s);
        // Points outside the client are left to the timer; MK_SHIFT makes a drag extend from the
        // anchor, keeping any ctrl state.
        if (c.Contains(p)) MouseSelect(s, p, (wp & MK_CONTROL) | MK_SHIFT, false);
      }
      return 0;
    case WM_TIMER:
      if (wp == kAutoScrollTimer && s.Tracking) AutoScrollStep(s);
      return 0;
    case WM_LBUTTONUP:
      if (s.Tracking) {
        s.Tracking = false;
        KillTimer(h, kAutoScrollTimer);
        if (GetCapture() == h) ReleaseCapture();
      }
      return 0;
    // Capture taken away ends tracking without a ReleaseCapture, since capture is already gone.
    case WM_CAPTURECHANGED:
      if (s.Tracking) {
        s.Tracking = false;
        KillTimer(h, kAutoScrollTimer);
      }
      return 0;
    case WM_MOUSEWHEEL: {
      // Whole notches only: a delta of 240 gives 2 notches, 3 items each, so 6 items up. Deltas
      // under 120 do nothing.
      int notches = GET_WHEEL_DELTA_WPARAM(wp) / WHEEL_DELTA;
      if (st & LBS_MULTICOLUMN) SetTop(s, s.Top - notches * PageRows(s));
      else SetTop(s, s.Top - notches * 3);
      return 0;
    }
    case WM_VSCROLL: Scroll(s, SB_VERT, wp); return 0;
    case WM_HSCROLL: Scroll(s, SB_HORZ, wp); return 0;

    case LB_ADDSTRING: {
      String text = TextArg(st, lp);
      // Only a string list with LBS_SORT inserts in order; all others append.
      int at = ((st & LBS_SORT) && HasStrings(st)) ? SortedIndex(s, text) : Count(s);
      return InsertAt(s, at, std::move(text), ULONG_PTR(lp));
    }
    case LB_INSERTSTRING: {
      INT_PTR at = INT_PTR(wp);
      // -1 appends; the count itself is also a valid position.
      if (at == -1) at = Count(s);
      if (at < 0 || at > Count(s)) return LB_ERR;
      return InsertAt(s, int(at), TextArg(st, lp), ULONG_PTR(lp));
    }
    case LB_DELETESTRING:
      if (!InRange(s, wp)) return LB_ERR;
      return DeleteAt(s, int(wp));
    case LB_RESETCONTENT:
      s.Items.clear();
      s.Top = s.HPos = 0;
      s.Cur = s.Caret = s.Anchor = -1;
      InvalidateAll(s);
      UpdateScroll(s);
      return LB_OKAY;
    // Answers the capacity after reserving.
    case LB_INITSTORAGE: s.Items.reserve(s.Items.size() + size_t(wp)); return LRESULT(s.Items.capacity());
    case LB_GETCOUNT: return Count(s);
    case LB_GETTEXTLEN:
      if (!InRange(s, wp)) return LB_ERR;
      // A list without strings reports the size of the item data.
      return HasStrings(st) ? LRESULT(s.Items[wp].Text.size()) : LRESULT(sizeof(ULONG_PTR));
    case LB_GETTEXT: {
      // The caller's buffer must hold the text and a terminating zero.
      if (!InRange(s, wp) || !lp) return LB_ERR;
      const Item& it = s.Items[wp];
      if (!HasStrings(st)) {
        *reinterpret_cast<ULONG_PTR*>(lp) = it.Data;
        return sizeof(ULONG_PTR);
      }
      auto* out = reinterpret_cast<Char*>(lp);
      std::copy(it.Text.begin(), it.Text.end(), out);
      out[it.Text.size()] = 0;
      return LRESULT(it.Text.size());
    }
    case LB_GETITEMDATA:
      if (!InRange(s, wp)) return LB_ERR;
      return LRESULT(s.Items[wp].Data);
    case LB_SETITEMDATA:
      if (!InRange(s, wp)) return LB_ERR;
      s.Items[wp].Data = ULONG_PTR(lp);
      return 0;
    case LB_FINDSTRING: return Find(s, st, wp, lp, false);
    case LB_FINDSTRINGEXACT: return Find(s, st, wp, lp, true);
    case LB_SELECTSTRING: {
      if (IsMulti(st)) return LB_ERR;
      int i = Find(s, st, wp, lp, false);
      if (i < 0) return LB_ERR;
      SelectSingle(s, i);
      EnsureVisible(s, i);
      return i;
    }
    case LB_GETCURSEL:
      // A multiple-selection list answers its caret, the first item until it moves.
      if (IsMulti(st)) return s.Caret >= 0 ? s.Caret : (Count(s) ? 0 : LB_ERR);
      return s.Cur >= 0 ? s.Cur : LB_ERR;
    case LB_SETCURSEL: {
      if (IsMulti(st)) return LB_ERR;
      // -1 clears the selection and still answers LB_ERR.
      if (INT_PTR(wp) == -1) {
        SelectSingle(s, -1);
        return LB_ERR;
      }
      if (!InRange(s, wp)) return LB_ERR;
      SelectSingle(s, int(wp));
      EnsureVisible(s, int(wp));
      return LRESULT(wp);
    }
    case LB_GETSEL:
      if (!InRange(s, wp)) return LB_ERR;
      return IsSelected(s, st, int(wp)) ? 1 : 0;
    case LB_SETSEL: {
      if (!IsMulti(st)) return LB_ERR;
      INT_PTR i = INT_PTR(lp);
      // -1 applies to every item and leaves the caret where it is.
      if (i == -1) {
        if (Count(s)) SelectRange(s, 0, Count(s) - 1, wp != 0, false);
        return 0;
      }
      if (!InRange(s, WPARAM(i))) return LB_ERR;
      SetItemSel(s, int(i), wp != 0);
      SetCaret(s, int(i));
      EnsureVisible(s, int(i));
      return 0;
    }
    case LB_SELITEMRANGE:
    case LB_SELITEMRANGEEX: {
      if (!IsMulti(st)) return LB_ERR;
      int first, last;
      bool on = true;
      // The plain form packs 16-bit bounds into lParam with on or off in wParam. The Ex form sets
      // on when first <= last and clears when reversed: wParam 7, lParam 3 clears items 3 through
      // 7.
      if (msg == LB_SELITEMRANGE) {
        first = LOWORD(lp);
        last = HIWORD(lp);
        on = wp != 0;
      } else {
        first = int(INT_PTR(wp));
        last = int(lp);
        on = first <= last;
      }
      if (!InRange(s, WPARAM(first)) || !InRange(s, WPARAM(last))) return LB_ERR;
      SelectRange(s, first, last, on, false);
      return 0;
    }
    case LB_GETSELCOUNT: {
      if (!IsMulti(st)) return LB_ERR;
      return std::count_if(s.Items.begin(), s.Items.end(), [](const Item& i) { return i.Selected; });
    }
    case LB_GETSELITEMS: {
      if (!IsMulti(st) || !lp) return LB_ERR;
      auto* out = reinterpret_cast<int*>(lp);
      // wParam caps how many indexes are written to the caller's array.
      int max = int(INT_PTR(wp)), n = 0;
      for (int i = 0; i < Count(s) && n < max; ++i)
        if (s.Items[size_t(i)].Selected) out[n++] = i;
      return n;
    }
    case LB_GETTOPINDEX: return s.Top;
    case LB_SETTOPINDEX:
      if (!InRange(s, wp)) return LB_ERR;
      SetTop(s, int(wp));
      return 0;
    case LB_GETCARETINDEX: return s.Caret >= 0 ? s.Caret : (Count(s) ? 0 : LB_ERR);
    case LB_SETCARETINDEX:
      if (!InRange(s, wp)) return LB_ERR;
      // A single-selection list selects the item as well.
      if (!IsMulti(st)) SelectSingle(s, int(wp));
      else SetCaret(s, int(wp));
      EnsureVisible(s, int(wp));
      return 0;
    case LB_GETANCHORINDEX: return s.Anchor;
    case LB_SETANCHORINDEX:
      if (!InRange(s, wp)) return LB_ERR;
      s.Anchor = int(wp);
      return 0;
    case LB_GETITEMHEIGHT:
      // A variable list answers the height of the item named in wParam; others answer the common
      // height.
      if (IsVariable(st)) {
        if (!InRange(s, wp)) return LB_ERR;
        return s.Items[wp].Height;
      }
      return s.ItemHeight;
    case LB_SETITEMHEIGHT: {
      // Heights below 1 would leave nothing to hit or scroll by; no upper limit.
      int height = int(lp);
      if (height < 1) return LB_ERR;
      if (IsVariable(st)) {
        if (!InRange(s, wp)) return LB_ERR;
        s.Items[wp].Height = height;
      } else {
        s.ItemHeight = height;
      }
      s.Top = std::clamp(s.Top, 0, MaxTop(s, st));
      if (st & LBS_MULTICOLUMN) s.Top -= s.Top % PageRows(s);
      InvalidateAll(s);
      UpdateScroll(s);
      return 0;
    }
    case LB_GETITEMRECT: {
      if (!lp) return LB_ERR;
      // An empty list answers the rectangle of the first row for index 0.
      if (!InRange(s, wp) && !(wp == 0 && Count(s) == 0)) return LB_ERR;
      TRect r = Count(s) ? ItemRectOf(s, st, int(wp)) : TRect(0, 0, Client(s).Right, s.ItemHeight);
      *reinterpret_cast<TRect*>(lp) = r;
      return 1;
    }
    case LB_ITEMFROMPOINT: {
      bool outside = false;
      int i = ItemFromPoint(s, st, LParamToPoint(lp), outside);
      // An empty list answers item 0 with the outside flag set.
      if (i < 0) return MAKELRESULT(0, 1);
      // The index is truncated to 16 bits in the low word.
      return MAKELRESULT(WORD(i), outside ? 1 : 0);
    }
    case LB_SETCOLUMNWIDTH:
      // Widths below 1 are refused.
      if (INT_PTR(wp) < 1) return LB_ERR;
      s.ColumnWidth = int(wp);
      s.Top = std::clamp(s.Top, 0, MaxTop(s, st));
      InvalidateAll(s);
      UpdateScroll(s);
      return 0;
    case LB_GETHORIZONTALEXTENT: return s.HExtent;
    case LB_SETHORIZONTALEXTENT:
      // A negative extent is stored as 0.
      s.HExtent = std::max(0, int(INT_PTR(wp)));
      s.HPos = std::clamp(s.HPos, 0, std::max(0, s.HExtent - Client(s).Width()));
      UpdateScroll(s);
      InvalidateAll(s);
      return 0;
    case LB_SETTABSTOPS: {
      int n = int(INT_PTR(wp));
      // A count of 0 clears the stops; a negative count, or a missing array, answers 0 and changes
      // nothing.
      if (n < 0 || (n > 0 && !lp)) return 0;
      const int* tabs = reinterpret_cast<const int*>(lp);
      s.Tabs.assign(tabs, tabs + n);
      InvalidateAll(s);
      return 1;
    }
    // Answers the rows per column for multi-column lists and 0 for the others.
    case LB_GETLISTBOXINFO: return (st & LBS_MULTICOLUMN) ? PageRows(s) : 0;
    case LB_SETCOUNT: {
      // Only a list without data of its own (LBS_NODATA) takes a count; its items are blank
      // rows the owner draws by index.
      if (!(st & LBS_NODATA) || HasStrings(st)) return LB_ERR;
      const INT_PTR n = INT_PTR(wp);
      if (n < 0) return LB_ERR;
      if (n > kMaxNoDataItems) return LB_ERRSPACE;
      // New rows are blank items.
      s.Items.resize(size_t(n));
      const int last = int(n) - 1;
      // Indexes past the new end are cleared or pulled back to the last row.
      if (s.Cur > last) s.Cur = -1;
      if (s.Caret > last) s.Caret = last;
      if (s.Anchor > last) s.Anchor = -1;
      s.Top = std::clamp(s.Top, 0, std::max(0, last));
      InvalidateAll(s);
      UpdateScroll(s);
      return LB_OKAY;
    }
    default: return DefWindowProcW(h, msg, wp, lp);
  }
}

}  // namespace

// Answers the rows per column of a multi-column list, 0 otherwise.
DWORD GetListBoxInfo(HWND hwnd) { return DWORD(SendMessageW(hwnd, LB_GETLISTBOXINFO, 0, 0)); }

LRESULT ListBoxWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // Hands StatefulWindowProc the map, ListMessage, a callback reading the requested scroll bars
  // from the creation data, and one that kills the auto-scroll timer.
  return StatefulWindowProc(
      Lists(), hwnd, msg, wp, lp, ListMessage,
      [](ListState& s, LPARAM lp) {
        if (auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lp)) {
          // Read from CREATESTRUCT because the live WS_VSCROLL and WS_HSCROLL bits change as the
          // bars show and hide.
          s.VBar = DWORD(cs->style) & WS_VSCROLL;
          s.HBar = DWORD(cs->style) & WS_HSCROLL;
        }
      },
      [](ListState& s) { KillTimer(s.Hwnd, kAutoScrollTimer); });
}

}  // namespace vcl
