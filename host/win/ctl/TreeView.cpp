// The tree view window class "SysTreeView32": items in a tree of sibling lists with handles
// checked on every use, expansion and selection with refusable notifications, state images
// (check boxes) changed through TVN_ITEMCHANGING, label editing in an "EDIT" child, keyboard
// navigation with type-ahead, hot tracking, scrolling by rows vertically and by pixels
// horizontally, and painting with the NM_CUSTOMDRAW stages.
//
// The parent may do anything inside a notification, deleting items or destroying the tree
// included: the state is held by a shared pointer for each message, and after every send the
// tree checks that it is alive and looks the items it works on up again by handle.
#include "host/win/ctl/TreeView.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "host/gdi/DcGuards.h"
#include "host/gdi/GdiDraw.h"
#include "host/gdi/GdiText.h"
#include "host/rtl/CaseFold.h"
#include "host/win/WinEvent.h"
#include "host/win/WinUser.h"
#include "host/win/ctl/ControlParts.h"
#include "host/win/ctl/ControlStates.h"
#include "host/win/ctl/Edit.h"
#include "host/win/ctl/LabelEditor.h"
#include "host/win/ctl/RobustSort.h"
#include "host/win/ctl/ToolTip.h"
#include "host/win/ctl/TypeAhead.h"

namespace vcl {

namespace {

// One tree item. Its siblings form a doubly linked list through Prev and Next, and Parent keeps
// that list's ends in First and Last. Every item except the Root sentinel is owned by
// TreeState::Items.
struct Node {
  // The item's handle value, from NextId. HandleOf turns it into an HTREEITEM and Find maps it
  // back, so the handle never exposes the node's address.
  UINT_PTR Id = 0;
  Node* Parent = nullptr;
  Node* First = nullptr;
  Node* Last = nullptr;
  Node* Next = nullptr;
  Node* Prev = nullptr;
  String Text;
  bool TextCallback = false;  // LPSTR_TEXTCALLBACKW: the parent keeps the text
  int Image = 0;
  int SelImage = 0;
  UINT State = 0;
  LPARAM Param = 0;
  int Children = 0;  // the cChildren flag: 1 shows a button before any child exists;
                     // I_CHILDRENCALLBACK asks the parent
  int Level = 0;
  int TextWidth = -1;  // measured on demand
  int Row = -1;        // index in the visible rows when visible
};

// A null node gives a null handle. A deleted item's handle finds nothing in Items, because ids are
// never given out again.
HTREEITEM HandleOf(const Node* n) { return n ? reinterpret_cast<HTREEITEM>(n->Id) : nullptr; }

// The state of one tree window. It is looked up through ControlStates and held by a shared pointer
// while a message runs. Dead is tested after each notification: once it is set, no code here
// touches the window again.
struct TreeState {
  HWND Hwnd = nullptr;
  bool Dead = false;
  // Owns every item except Root, keyed by Id. Leaving this map is what makes a handle invalid.
  std::unordered_map<UINT_PTR, std::unique_ptr<Node>> Items;
  // The sentinel parent of the top-level items. It is not in Items, so Find never returns it.
  Node Root;
  // The caret. Hot is the hot-tracked item and Drop the drop highlight. DeleteNode clears Sel,
  // Hot, Drop, Mark and Editing when their item goes.
  Node* Sel = nullptr;
  Node* Hot = nullptr;
  Node* Drop = nullptr;
  // Rebuilt lazily by Rebuild when RowsDirty is set. Each node's Row indexes into this vector.
  std::vector<Node*> Rows;  // the visible items in order
  bool RowsDirty = true;
  // The right edge of the widest visible row, in pixels before horizontal scrolling. It gives the
  // horizontal scroll range.
  int ContentWidth = 0;
  int Top = 0;   // first row shown
  int HPos = 0;  // horizontal scroll in pixels
  // Computed by UpdateMetrics unless a TVM_SETITEMHEIGHT value set CustomHeight. CustomIndent
  // likewise keeps a TVM_SETINDENT value through later metric updates.
  int ItemHeight = 0;
  bool CustomHeight = false;
  int Indent = 0;
  bool CustomIndent = false;
  HFONT Font = nullptr;
  HFONT HotFont = nullptr;  // the font underlined, for hot tracking
  HIMAGELIST Images = nullptr;
  HIMAGELIST StateImages = nullptr;
  // CLR_NONE means the system window colours. Line and MarkColor at CLR_DEFAULT are derived when
  // painting.
  COLORREF Back = CLR_NONE;
  COLORREF Fore = CLR_NONE;
  COLORREF Line = CLR_DEFAULT;
  COLORREF MarkColor = CLR_DEFAULT;
  Node* Mark = nullptr;  // the insert mark's item
  // True puts the insert mark along the bottom of Mark's row, false along its top.
  bool MarkAfter = false;
  bool Focused = false;
  // Cleared by WM_SETREDRAW FALSE. While it is false, invalidation and scroll bar updates are
  // skipped.
  bool Redraw = true;
  // A TME_LEAVE request is outstanding, so WM_MOUSEMOVE asks for one only once. WM_MOUSELEAVE
  // clears it.
  bool TrackingLeave = false;
  TLabelEditor Editor;
  // The item whose label the editor holds. It is set only once the edit window exists.
  Node* Editing = nullptr;
  TTypeAhead TypeAhead{kTreeTypeAheadMs};
  // TVN_GETDISPINFO under way: the items stay as they are, and those of a tree destroyed
  // meanwhile are kept here until its state goes.
  int Asking = 0;
  // Nodes moved out of Items by the teardown in TreeViewWndProc while Asking is non-zero. Callers
  // still inside a TVN_GETDISPINFO send keep valid pointers until the state itself is freed.
  std::vector<std::unique_ptr<Node>> Retired;
  // The tool tip for cut-off labels: the window, whether the tree made it (and destroys it),
  // whether one was set (null included), the tip window its tool was added to, and the item
  // whose label it shows (0: none).
  HWND Tips = nullptr;
  bool OwnTips = false;
  bool TipsSet = false;
  HWND TipToolIn = nullptr;
  UINT_PTR TipItem = 0;
  UINT_PTR TipPending = 0;  // the item whose cut-off label the pointer rests on, until the delay
};

// A single counter shared by every tree in the process. Each call returns a larger value, so no
// two items of any trees ever share a handle.
UINT_PTR NextId() {
  static UINT_PTR next = 0;
  return ++next;  // never reused, so a stale handle never names a newer item
}

// The style is read again on each call, so WM_STYLECHANGED needs no cached copy.
DWORD StyleOf(const TreeState& s) { return DWORD(GetWindowLongW(s.Hwnd, GWL_STYLE)); }
int Dpi(const TreeState& s) { return int(GetDpiForWindow(s.Hwnd)); }
// Converts 96-dpi pixels to the window's density. MulDiv rounds, so 19 at 144 dpi gives 2736 / 96
// = 28.5, rounded to 29.
int Scale(const TreeState& s, int v) { return MulDiv(v, Dpi(s), 96); }

TRect Client(const TreeState& s) {
  TRect r;
  GetClientRect(s.Hwnd, &r);
  return r;
}

// Null for an unknown or deleted handle, and for TVI_ROOT, since the Root is not in Items.
Node* Find(TreeState& s, HTREEITEM h) {
  auto it = s.Items.find(reinterpret_cast<UINT_PTR>(h));
  return it == s.Items.end() ? nullptr : it->second.get();
}

// The check made after every send: the tree still exists and the item with this id is still in it.
bool Alive(TreeState& s, UINT_PTR id) { return !s.Dead && s.Items.count(id); }

bool IsExpanded(const Node* n) { return n->State & TVIS_EXPANDED; }

// True when every ancestor below the Root is expanded. The item's own expansion does not matter.
// The loop stops at the Root, whose Parent is null.
bool IsShown(const Node* n) {
  for (Node* p = n->Parent; p && p->Parent; p = p->Parent)
    if (!IsExpanded(p)) return false;
  return true;
}

// Strict: a node is not its own descendant, and a null node has none.
bool IsDescendant(const Node* n, const Node* ancestor) {
  for (const Node* p = n ? n->Parent : nullptr; p; p = p->Parent)
    if (p == ancestor) return true;
  return false;
}

// Compares folded characters one by one; on a common prefix, the shorter string sorts first. For
// example, "ab" against "AbC" folds equal for two characters and gives -1.
int CompareNoCase(StringView a, StringView b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    Char x = FoldCase(a[i]), y = FoldCase(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// ---- metrics ------------------------------------------------------------------------------------

HFONT FontOf(const TreeState& s) {
  // Without a WM_SETFONT font, the stock GUI font. The tree owns neither.
  return s.Font ? s.Font : reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// A null list, or a failed query, gives 0 by 0, so the callers' max and add steps simply drop that
// list.
TSize IconSize(HIMAGELIST list) {
  int cx = 0, cy = 0;
  if (list && !ImageList_GetIconSize(list, &cx, &cy)) cx = cy = 0;
  return TSize(cx, cy);
}

// The check box slot of an item with a state image: the state list's width, or a drawn box.
int StateWidth(const TreeState& s) {
  if (s.StateImages) return IconSize(s.StateImages).cx;
  // Without a state list, a 16-pixel slot (scaled) holds the drawn 13-pixel check box.
  return Scale(s, 16);
}

// The icon plus a 3-pixel gap (scaled), or nothing without an image list.
int ImageWidth(const TreeState& s) { return s.Images ? IconSize(s.Images).cx + Scale(s, 3) : 0; }
int TextPad(const TreeState& s) { return Scale(s, 2); }

// Sets Indent and ItemHeight from the density, the font and both image lists. The height is the
// font's tmHeight plus 3, at least each list's icon height plus 1, and with check boxes at least
// 15 (all scaled).
void UpdateMetrics(TreeState& s) {
  if (!s.CustomIndent) s.Indent = Scale(s, 19);
  if (s.CustomHeight) return;
  // Measured on a screen DC, so this works before the window is painted.
  HDC dc = GetDC(nullptr);
  auto old = SelectObject(dc, FontOf(s));
  TEXTMETRICW tm;
  GetTextMetricsW(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  int h = int(tm.tmHeight) + Scale(s, 3);
  h = std::max(h, IconSize(s.Images).cy + 1);
  h = std::max(h, IconSize(s.StateImages).cy + 1);
  if (StyleOf(s) & TVS_CHECKBOXES) h = std::max(h, Scale(s, 13) + 2);
  if (!(StyleOf(s) & TVS_NONEVENHEIGHT)) {
    // Even in 96-dpi pixels, rounded once at the window's density: the 25 pixels of a row of
    // 24-pixel icons are 26 at 100 % and 52 (not 50) at 200 %, so the rows keep their places.
    const int step = Scale(s, 2) + (Scale(s, 2) & 1);
    h = (h + step - 1) / step * step;
  }
  // Never below 1, so divisions by the row height stay defined.
  s.ItemHeight = std::max(1, h);
}

// ---- parts of an item its parent keeps (TVN_GETDISPINFO) --------------------------------------

String TextOf(TreeState& s, Node* n);
int ImageOf(TreeState& s, Node* n, bool selected);
bool HasButton(TreeState& s, Node* n);
void HideLabelTip(TreeState& s);

// Cached in the node until ForgetTextWidths runs or the text changes (-1 means not measured). For
// callback text, measuring asks the parent through TextOf.
int TextWidth(TreeState& s, Node* n) {
  if (n->TextWidth >= 0) return n->TextWidth;
  HDC dc = GetDC(nullptr);
  auto old = SelectObject(dc, FontOf(s));
  TSize size;
  const String text = TextOf(s, n);
  GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  n->TextWidth = size.cx;
  return n->TextWidth;
}

// Run when the font or the density changes, since every cached width came from the old font.
void ForgetTextWidths(TreeState& s) {
  for (auto& [id, n] : s.Items) n->TextWidth = -1;
}

// TVS_LINESATROOT counts only together with lines or buttons. Then each top-level item gets an
// indentation cell of its own for its button and lines.
bool RootLines(DWORD st) { return (st & TVS_LINESATROOT) && (st & (TVS_HASLINES | TVS_HASBUTTONS)); }

// The left edge of an item's indentation cell (its button and lines live in the cell before).
int LevelLeft(const TreeState& s, DWORD st, const Node* n) {
  // With Level 1, root lines, Indent 19 and HPos 0, the cell starts at (1 + 1) × 19 = 38, and
  // Geometry puts the button's centre at 38 - 9 = 29.
  return (n->Level + (RootLines(st) ? 1 : 0)) * s.Indent - s.HPos;
}

// All rectangles are in client coordinates for the item's current Row and scroll position, so they
// go stale after any scroll or rebuild.
struct ItemGeometry {
  TRect Row;
  int ButtonX = 0;  // centre of the button cell; valid when the item has one
  bool Button = false;
  TRect StateIcon;  // empty without a state image
  TRect Icon;       // empty without an image list
  TRect Text;
};

// Lays the item out left to right: its indentation and button cell, the state slot, the icon, then
// the label padded by TextPad on both sides. It needs n->Row from a current Rebuild. HasButton and
// TextWidth may ask the parent.
ItemGeometry Geometry(TreeState& s, DWORD st, Node* n) {
  ItemGeometry g;
  TRect c = Client(s);
  int y = (n->Row - s.Top) * s.ItemHeight;
  g.Row = TRect(0, y, c.Right, y + s.ItemHeight);
  int x = LevelLeft(s, st, n);
  // A top-level item gets a button only with root lines, since without them it has no cell to draw
  // one in.
  g.Button = (st & TVS_HASBUTTONS) && HasButton(s, n) && (n->Level > 0 || RootLines(st));
  g.ButtonX = x - s.Indent / 2;
  // The state slot appears only when the item has a non-zero state image index and there is a
  // state list or TVS_CHECKBOXES to draw it.
  if (STATEIMAGEMASKTOINDEX(n->State) && (s.StateImages || (st & TVS_CHECKBOXES))) {
    g.StateIcon = TRect(x, y, x + StateWidth(s), y + s.ItemHeight);
    x = g.StateIcon.Right;
  }
  if (s.Images) {
    TSize is = IconSize(s.Images);
    int top = y + (s.ItemHeight - is.cy) / 2;
    g.Icon = TRect(x, top, x + is.cx, top + is.cy);
    x += ImageWidth(s);
  }
  g.Text = TRect(x, y, x + TextWidth(s, n) + 2 * TextPad(s), y + s.ItemHeight);
  return g;
}

// ---- visible rows and scrolling -----------------------------------------------------------------

void UpdateScroll(TreeState& s);

// Lists the visible items in display order: a pre-order walk that descends only into expanded
// items with children. It also finds the widest row for the horizontal range and updates the
// scroll bars. It does nothing unless RowsDirty is set.
void Rebuild(TreeState& s) {
  if (!s.RowsDirty) return;
  // Cleared before the walk. A Rebuild reached again through a TVN_GETDISPINFOW sent by TextWidth
  // returns at once instead of restarting. Structural messages are refused while that ask is under
  // way.
  s.RowsDirty = false;
  // Every item that was visible forgets its row first, so items hidden now read Row -1.
  for (Node* r : s.Rows) r->Row = -1;
  s.Rows.clear();
  DWORD st = StyleOf(s);
  int widest = 0;
  Node* n = s.Root.First;
  while (n) {
    n->Row = int(s.Rows.size());
    s.Rows.push_back(n);
    // Measured without HPos, so ContentWidth does not depend on the current horizontal scroll.
    int right = (n->Level + (RootLines(st) ? 1 : 0)) * s.Indent + TextWidth(s, n) + 2 * TextPad(s) +
                ImageWidth(s) + (STATEIMAGEMASKTOINDEX(n->State) ? StateWidth(s) : 0);
    widest = std::max(widest, right);
    if (n->First && IsExpanded(n)) {
      n = n->First;
      continue;
    }
    while (n && !n->Next) n = n->Parent == &s.Root ? nullptr : n->Parent;
    if (n) n = n->Next;
  }
  s.ContentWidth = widest;
  UpdateScroll(s);
}

// Counts only whole rows, at least 1. A 100-pixel client with 18-pixel rows gives 5.
int PageRows(const TreeState& s) { return std::max(1, Client(s).Height() / std::max(1, s.ItemHeight)); }
// With 12 rows and a page of 5, the top row can go as far as row 7, so the last page stays full.
int MaxTop(const TreeState& s) { return std::max(0, int(s.Rows.size()) - PageRows(s)); }
int MaxHPos(const TreeState& s) { return std::max(0, s.ContentWidth - Client(s).Width()); }

// Vertical scrolling counts rows and horizontal scrolling counts pixels. Nothing is set while
// redraw is off; WM_SETREDRAW TRUE rebuilds, which calls this again.
void UpdateScroll(TreeState& s) {
  if (!s.Redraw || (StyleOf(s) & TVS_NOSCROLL)) return;
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = 0;
  si.nMax = std::max(0, int(s.Rows.size()) - 1);
  si.nPage = UINT(PageRows(s));
  si.nPos = s.Top;
  SetScrollInfo(s.Hwnd, SB_VERT, &si, true);
  if (StyleOf(s) & TVS_NOHSCROLL) return;
  si.nMax = std::max(0, s.ContentWidth - 1);
  si.nPage = UINT(std::max(0, Client(s).Width()));
  si.nPos = s.HPos;
  SetScrollInfo(s.Hwnd, SB_HORZ, &si, true);
}

void InvalidateAll(TreeState& s) {
  if (s.Redraw) InvalidateRect(s.Hwnd, nullptr, true);
}

// Marks the rows as stale and repaints everything. The rows are rebuilt at their next use, not
// here.
void Changed(TreeState& s) {
  s.RowsDirty = true;
  InvalidateAll(s);
}

// Rebuilds first so Row is current. A null or hidden item (Row -1) invalidates nothing.
void InvalidateNode(TreeState& s, Node* n) {
  if (!s.Redraw || !n) return;
  Rebuild(s);
  if (n->Row < 0) return;
  int y = (n->Row - s.Top) * s.ItemHeight;
  TRect r(0, y, Client(s).Right, y + s.ItemHeight);
  InvalidateRect(s.Hwnd, &r, true);
}

// Clamps to the scroll range: with 12 rows and a page of 5, SetTop(s, 20) lands on 7. Repainting
// and scroll bar updates happen only on a real change.
void SetTop(TreeState& s, int top) {
  Rebuild(s);
  top = std::clamp(top, 0, MaxTop(s));
  if (top == s.Top) return;
  s.Top = top;
  InvalidateAll(s);
  UpdateScroll(s);
}

void SetHPos(TreeState& s, int pos) {
  Rebuild(s);
  pos = std::clamp(pos, 0, MaxHPos(s));
  if (pos == s.HPos) return;
  s.HPos = pos;
  InvalidateAll(s);
  UpdateScroll(s);
}

// ---- notifications ------------------------------------------------------------------------------

LRESULT Notify(TreeState& s, NMHDR& hdr, UINT code) {
  hdr.hwndFrom = s.Hwnd;
  hdr.idFrom = UINT_PTR(GetDlgCtrlID(s.Hwnd));
  hdr.code = code;
  HWND parent = GetParent(s.Hwnd);
  if (!parent) return 0;
  return SendMessageW(parent, WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
}

// Describes n for a notification. A null n gives mask 0 and leaves the other fields as they were.
// cChildren passes I_CHILDRENCALLBACK through; otherwise it is 1 when the item has children or its
// flag says so.
void FillItem(TVITEMW& item, const Node* n) {
  item.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN;
  if (!n) {
    item.mask = 0;
    return;
  }
  item.hItem = HandleOf(n);
  item.state = n->State;
  item.stateMask = 0xFFFF;
  item.lParam = n->Param;
  item.iImage = n->Image;
  item.iSelectedImage = n->SelImage;
  item.cChildren = n->Children == I_CHILDRENCALLBACK ? I_CHILDRENCALLBACK : (n->First || n->Children > 0 ? 1 : 0);
}

// ---- expansion, selection, state ----------------------------------------------------------------

bool Select(TreeState& s, Node* n, UINT action);
void SingleExpand(TreeState& s, NMTREEVIEWW& nm, UINT_PTR oldId, UINT_PTR newId);
bool EnsureVisible(TreeState& s, Node* n);
void DeleteNode(TreeState& s, Node* n);

// code's low bits choose collapse, expand or toggle. Any other value does nothing and fails.
// TVN_ITEMEXPANDINGW may refuse. TVE_COLLAPSERESET also deletes the children and forgets the first
// expansion. True means the item ends in the asked state with the tree alive.
bool Expand(TreeState& s, Node* n, UINT code) {
  UINT what = code & TVE_TOGGLE;
  if (!n || !what) return false;
  bool open = IsExpanded(n);
  // TVE_TOGGLE (both bits) flips the current state. Otherwise only TVE_EXPAND opens.
  bool want = what == TVE_TOGGLE ? !open : what == TVE_EXPAND;
  UINT_PTR id = n->Id;
  // Nothing to change, so no notification: expanding an open item succeeds only while it still has
  // a button, and collapsing a closed one always succeeds.
  if (want == open && !(code & TVE_COLLAPSERESET)) return want ? HasButton(s, n) : true;
  if (want && !HasButton(s, n)) return false;  // (also when the tree went while asked)
  NMTREEVIEWW nm;
  nm.action = want ? TVE_EXPAND : TVE_COLLAPSE;
  FillItem(nm.itemNew, n);
  if (Notify(s, nm.hdr, TVN_ITEMEXPANDINGW)) return false;
  if (!Alive(s, id)) return false;
  // TVIS_EXPANDEDONCE stays set through later collapses and is cleared only by TVE_COLLAPSERESET
  // below.
  if (want) n->State |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
  else n->State &= ~TVIS_EXPANDED;
  if (!want && (code & TVE_COLLAPSERESET)) {
    n->State &= ~TVIS_EXPANDEDONCE;
    while (n->First && Alive(s, id)) DeleteNode(s, n->First);
    if (!Alive(s, id)) return false;
  }
  Changed(s);
  Rebuild(s);
  // Collapsing removes rows, so the top row is pulled back inside the new range.
  s.Top = std::clamp(s.Top, 0, MaxTop(s));
  // A collapse hides a selection below the item: it moves to the item.
  if (!want && s.Sel && IsDescendant(s.Sel, n)) {
    // Goes through Select, so the parent sees TVN_SELCHANGING and may refuse the move.
    Select(s, n, TVC_UNKNOWN);
    if (!Alive(s, id)) return false;
  }
  // Clients find an item by its visible row (the order they walk the tree in).
  if (n->Row >= 0) NotifyWinEvent(EVENT_OBJECT_STATECHANGE, s.Hwnd, OBJID_CLIENT, n->Row + 1);
  // Filled again because the state bits and the children changed since TVN_ITEMEXPANDING.
  FillItem(nm.itemNew, n);
  Notify(s, nm.hdr, TVN_ITEMEXPANDEDW);
  return !s.Dead;
}

// Expands each closed ancestor from the outermost down, then scrolls as little as needed. An item
// above the top row becomes the top row. One below the page becomes its last row: Row 20, Top 5
// and 10 rows per page give SetTop(s, 11).
bool EnsureVisible(TreeState& s, Node* n) {
  if (!n) return false;
  UINT_PTR id = n->Id;
  std::vector<UINT_PTR> chain;
  // Ancestors are kept by id, not by pointer, because each expansion notifies the parent, which
  // may delete them.
  for (Node* p = n->Parent; p && p != &s.Root; p = p->Parent) chain.push_back(p->Id);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    Node* p = Find(s, reinterpret_cast<HTREEITEM>(*it));
    if (!p) return false;
    if (!IsExpanded(p) && !Expand(s, p, TVE_EXPAND)) return false;
    if (!Alive(s, id)) return false;
  }
  Rebuild(s);
  if (n->Row < 0) return false;
  if (n->Row < s.Top) SetTop(s, n->Row);
  else if (n->Row >= s.Top + PageRows(s)) SetTop(s, n->Row - PageRows(s) + 1);
  return true;
}

// Moves the caret (selection) to n (nullptr: none); false when refused or lost.
bool Select(TreeState& s, Node* n, UINT action) {
  // Already the caret: the item is only scrolled into view, with no notifications. A null n with
  // no caret also succeeds.
  if (n == s.Sel) {
    if (n) EnsureVisible(s, n);
    return true;
  }
  UINT_PTR id = n ? n->Id : 0;
  NMTREEVIEWW nm;
  nm.action = action;
  FillItem(nm.itemOld, s.Sel);
  FillItem(nm.itemNew, n);
  if (Notify(s, nm.hdr, TVN_SELCHANGINGW)) return false;
  // Stops if the tree went, or if the new item was deleted by the TVN_SELCHANGING handler.
  if (s.Dead || (id && !Alive(s, id))) return false;
  Node* old = s.Sel;
  if (old) {
    // Only the old caret loses TVIS_SELECTED. Items highlighted through TVM_SETITEM keep theirs.
    old->State &= ~TVIS_SELECTED;
    InvalidateNode(s, old);
  }
  s.Sel = n;
  if (n) {
    n->State |= TVIS_SELECTED;
    InvalidateNode(s, n);
    // A refused expansion leaves the caret on a hidden item and still counts as a success. Only a
    // lost tree or item aborts.
    if (!EnsureVisible(s, n) && (s.Dead || !Alive(s, id))) return false;
  }
  if (s.Sel && s.Sel->Row >= 0) NotifyWinEvent(EVENT_OBJECT_SELECTION, s.Hwnd, OBJID_CLIENT, s.Sel->Row + 1);
  // An old item deleted by a handler meanwhile is reported in TVN_SELCHANGED as no item.
  if (old && !s.Items.count(old->Id)) old = nullptr;
  FillItem(nm.itemOld, old);
  FillItem(nm.itemNew, s.Sel);
  Notify(s, nm.hdr, TVN_SELCHANGEDW);
  if (s.Dead) return false;
  // Single-expand runs only while the new item survives TVN_SELCHANGED.
  if ((StyleOf(s) & TVS_SINGLEEXPAND) && n && Alive(s, id)) SingleExpand(s, nm, old ? old->Id : 0, id);
  return !s.Dead;
}

// TVS_SINGLEEXPAND after the selection moved from `oldId` to `newId`: the old item's branch
// closes up to the first ancestor the new item shares, and the new item opens, unless the
// parent's answer to TVN_SINGLEEXPAND (or Ctrl held during a click) keeps either as it is.
void SingleExpand(TreeState& s, NMTREEVIEWW& nm, UINT_PTR oldId, UINT_PTR newId) {
  FillItem(nm.itemOld, oldId ? Find(s, reinterpret_cast<HTREEITEM>(oldId)) : nullptr);
  FillItem(nm.itemNew, Find(s, reinterpret_cast<HTREEITEM>(newId)));
  LRESULT r = Notify(s, nm.hdr, TVN_SINGLEEXPAND);
  // Ctrl held during a click keeps the old branch open, as the parent's TVNRET_SKIPOLD would.
  if (nm.action == TVC_BYMOUSE && (GetKeyState(VK_CONTROL) & 0x8000)) r |= TVNRET_SKIPOLD;
  if (!(r & TVNRET_SKIPOLD) && oldId) {
    std::vector<UINT_PTR> close;
    Node* now = Find(s, reinterpret_cast<HTREEITEM>(newId));
    // Walks up from the old item and collects each ancestor that is neither the new item nor one
    // of its ancestors. From old A/B/C to new A/D, C and B close and A stays. The ids are
    // collected first, because each collapse notifies the parent.
    for (Node* o = Find(s, reinterpret_cast<HTREEITEM>(oldId)); o && o != &s.Root; o = o->Parent)
      if (!now || (o != now && !IsDescendant(now, o))) close.push_back(o->Id);
    for (UINT_PTR c : close)
      if (Node* o = Find(s, reinterpret_cast<HTREEITEM>(c)); o && IsExpanded(o)) {
        // Each id is looked up again, since an earlier collapse's handlers may have deleted the
        // item.
        Expand(s, o, TVE_COLLAPSE);
        if (s.Dead) return;
      }
  }
  if (!(r & TVNRET_SKIPNEW))
    if (Node* now = Find(s, reinterpret_cast<HTREEITEM>(newId)); now && !IsExpanded(now))
      Expand(s, now, TVE_EXPAND);
}

// Changes an item's state bits, asking the parent first (TVN_ITEMCHANGING, non-zero refuses);
// false when refused or when the item did not survive a notification.
bool ChangeState(TreeState& s, Node* n, UINT state, UINT mask) {
  UINT next = (n->State & ~mask) | (state & mask);
  // No change, so no notifications and success.
  if (next == n->State) return true;
  UINT_PTR id = n->Id;
  NMTVITEMCHANGE nm;
  nm.hItem = HandleOf(n);
  nm.uStateOld = n->State;
  nm.uStateNew = next;
  nm.lParam = n->Param;
  if (Notify(s, nm.hdr, TVN_ITEMCHANGINGW)) return false;
  if (!Alive(s, id)) return false;  // the handler deleted the item or the tree
  // Applies the mask to the state as it is now. A handler's TVM_SETITEM changes to other bits
  // survive, and TVN_ITEMCHANGED reports the real old state.
  nm.uStateOld = n->State;
  n->State = (n->State & ~mask) | (state & mask);
  nm.uStateNew = n->State;
  InvalidateNode(s, n);
  Notify(s, nm.hdr, TVN_ITEMCHANGEDW);
  // Still true only if the item survives TVN_ITEMCHANGEDW.
  return Alive(s, id);
}

// Space or a click on the check box: unchecked (1) and checked (2) alternate.
void ToggleCheck(TreeState& s, Node* n) {
  // Index 0 means no state image. Such items have no box to toggle.
  UINT index = STATEIMAGEMASKTOINDEX(n->State);
  if (!index) return;
  UINT next = index == 2 ? 1 : 2;
  if (s.StateImages) {
    int count = ImageList_GetImageCount(s.StateImages);
    // With a state list, the index cycles over all of its images except image 0. With 4 images: 1,
    // 2, 3, then back to 1.
    next = index + 1 < UINT(count) ? index + 1 : 1;
  }
  ChangeState(s, n, INDEXTOSTATEIMAGEMASK(next), TVIS_STATEIMAGEMASK);
}

// ---- items --------------------------------------------------------------------------------------

void Link(Node* parent, Node* after, Node* n) {
  n->Parent = parent;
  n->Prev = after;
  n->Next = after ? after->Next : parent->First;
  if (n->Next) n->Next->Prev = n;
  else parent->Last = n;
  if (after) after->Next = n;
  else parent->First = n;
}

// Takes n out of its parent's list. Parent stays set, so callers can still reach the former
// parent.
void Unlink(Node* n) {
  Node* p = n->Parent;
  if (n->Prev) n->Prev->Next = n->Next;
  else p->First = n->Next;
  if (n->Next) n->Next->Prev = n->Prev;
  else p->Last = n->Prev;
  n->Prev = n->Next = nullptr;
}

// Adds an item and returns its handle. It returns null for an unknown parent, or for an
// insert-after item that is not a child of that parent. The new item gets a fresh id, and only the
// fields in item.mask are taken.
HTREEITEM Insert(TreeState& s, const TVINSERTSTRUCTW* is) {
  if (!is) return nullptr;
  Node* parent = &s.Root;
  if (is->hParent && is->hParent != TVI_ROOT) {
    parent = Find(s, is->hParent);
    if (!parent) return nullptr;
  }
  Node* after = nullptr;
  HTREEITEM where = is->hInsertAfter;
  const TVITEMW& item = is->item;
  const bool callback = (item.mask & TVIF_TEXT) && item.pszText == LPSTR_TEXTCALLBACKW;
  // Text is copied here. A callback item keeps an empty Text and asks the parent through TextOf.
  String text = (item.mask & TVIF_TEXT) && item.pszText && !callback ? String(item.pszText) : String();
  if (where == TVI_FIRST) {
    after = nullptr;
  } else if (where == TVI_LAST || where == TVI_ROOT || !where) {
    after = parent->Last;
  } else if (where == TVI_SORT) {
    after = nullptr;
    // Goes after the last child of the leading run that compares not greater. With "apple",
    // "Berry" and "cherry", a new "berry" lands after "Berry". TextOf may ask the parent for the
    // children's texts.
    for (Node* c = parent->First; c && CompareNoCase(TextOf(s, c), text) <= 0; c = c->Next) after = c;
  } else {
    after = Find(s, where);
    if (!after || after->Parent != parent) return nullptr;
  }
  auto owned = std::make_unique<Node>();
  Node* n = owned.get();
  n->Id = NextId();
  n->Text = std::move(text);
  n->TextCallback = callback;
  if (item.mask & TVIF_IMAGE) n->Image = item.iImage;
  if (item.mask & TVIF_SELECTEDIMAGE) n->SelImage = item.iSelectedImage;
  if (item.mask & TVIF_PARAM) n->Param = item.lParam;
  // I_CHILDRENCALLBACK is -1, so any negative count is stored as a callback.
  if (item.mask & TVIF_CHILDREN) n->Children = std::max(I_CHILDRENCALLBACK, item.cChildren);
  if (item.mask & TVIF_STATE)
    n->State = item.state & item.stateMask & ~(TVIS_SELECTED | TVIS_EXPANDEDONCE);
  if ((StyleOf(s) & TVS_CHECKBOXES) && !STATEIMAGEMASKTOINDEX(n->State))
    n->State |= INDEXTOSTATEIMAGEMASK(1);
  n->Level = parent->Level + 1;
  s.Items.emplace(n->Id, std::move(owned));
  Link(parent, after, n);
  // Repaints when the new item may add a visible row. Otherwise, when it is the first child of a
  // hidden-children parent, only the parent repaints, to draw its new button.
  if (parent == &s.Root || (IsExpanded(parent) && IsShown(parent))) Changed(s);
  else if (!parent->First->Next) InvalidateNode(s, parent);  // its first child: a button now
  return HandleOf(n);
}

// Pre-order: n first, then each child's subtree. It recurses as deep as the branch goes.
void CollectSubtree(Node* n, std::vector<Node*>& out) {
  out.push_back(n);
  for (Node* c = n->First; c; c = c->Next) CollectSubtree(c, out);
}

// Deletes n and its descendants. They leave the tree (and their handles become invalid) before
// any TVN_DELETEITEM goes out, so a handler sees a consistent tree whatever it does.
void DeleteNode(TreeState& s, Node* n) {
  Node* successor = nullptr;
  // The replacement for a caret inside the deleted branch: the next sibling, else the previous
  // one, else the parent unless it is the Root.
  bool selGone = s.Sel && (s.Sel == n || IsDescendant(s.Sel, n));
  if (selGone) {
    successor = n->Next ? n->Next : n->Prev;
    if (!successor && n->Parent != &s.Root) successor = n->Parent;
  }
  std::vector<Node*> doomed;
  CollectSubtree(n, doomed);
  Node* parent = n->Parent;
  Unlink(n);
  // A parent left without children cannot stay open.
  if (parent != &s.Root && !parent->First) parent->State &= ~TVIS_EXPANDED;
  std::vector<std::unique_ptr<Node>> owned;
  owned.reserve(doomed.size());
  for (Node* d : doomed) {
    // Every pointer into the branch is cleared before the nodes leave Items, so no later code
    // reaches a node being deleted.
    if (s.Hot == d) s.Hot = nullptr;
    if (s.Drop == d) s.Drop = nullptr;
    if (s.Sel == d) s.Sel = nullptr;
    if (s.Mark == d) s.Mark = nullptr;
    if (s.Editing == d) s.Editing = nullptr;
    if (s.TipItem == d->Id) HideLabelTip(s);
    auto it = s.Items.find(d->Id);
    // Ownership moves into `owned`, so the nodes stay in memory while TVN_DELETEITEM goes out and
    // are freed when this function returns.
    owned.push_back(std::move(it->second));
    s.Items.erase(it);
  }
  // An edit whose item was deleted ends without TVN_ENDLABELEDIT.
  if (s.Editing == nullptr && s.Editor.Window()) s.Editor.Abandon();
  // The rows may hold deleted nodes, so they are dropped at once rather than left for Rebuild.
  for (auto& r : s.Rows) r->Row = -1;
  s.Rows.clear();
  Changed(s);
  for (auto& d : owned) {
    // Once the tree has gone, the remaining items get no TVN_DELETEITEM.
    if (s.Dead) break;
    NMTREEVIEWW nm;
    nm.itemOld.mask = TVIF_HANDLE | TVIF_PARAM;
    nm.itemOld.hItem = HandleOf(d.get());
    nm.itemOld.lParam = d->Param;
    Notify(s, nm.hdr, TVN_DELETEITEMW);
  }
  if (s.Dead) return;
  Rebuild(s);
  s.Top = std::clamp(s.Top, 0, MaxTop(s));
  // The replacement is selected only if the handlers left it in the tree.
  if (selGone && successor && s.Items.count(successor->Id)) Select(s, successor, TVC_UNKNOWN);
}

// Deletes the first top-level item until none is left or the tree died in a handler, then resets
// scrolling.
void DeleteAll(TreeState& s) {
  while (s.Root.First && !s.Dead) DeleteNode(s, s.Root.First);
  s.Top = s.HPos = 0;
}

// TVGN_ROOT, CARET, DROPHILITE and the first and last visible row ignore n. The other codes need
// n, and a null n gives null. TVGN_PARENT of a top-level item is null rather than the Root.
Node* NextItem(TreeState& s, UINT code, Node* n) {
  switch (code) {
    case TVGN_ROOT: return s.Root.First;
    case TVGN_CARET: return s.Sel;
    case TVGN_DROPHILITE: return s.Drop;
    case TVGN_FIRSTVISIBLE:
      Rebuild(s);
      return s.Top < int(s.Rows.size()) ? s.Rows[size_t(s.Top)] : nullptr;
    case TVGN_LASTVISIBLE:
      Rebuild(s);
      return s.Rows.empty() ? nullptr : s.Rows.back();
    default: break;
  }
  if (!n) return code == TVGN_CHILD ? nullptr : nullptr;
  switch (code) {
    case TVGN_NEXT: return n->Next;
    case TVGN_PREVIOUS: return n->Prev;
    case TVGN_PARENT: return n->Parent == &s.Root ? nullptr : n->Parent;
    case TVGN_CHILD: return n->First;
    case TVGN_NEXTVISIBLE:
    case TVGN_PREVIOUSVISIBLE: {
      Rebuild(s);
      if (n->Row < 0) return nullptr;
      // With n on row 4, TVGN_PREVIOUSVISIBLE gives row 3. The ends of Rows give null.
      int r = n->Row + (code == TVGN_NEXTVISIBLE ? 1 : -1);
      return r >= 0 && r < int(s.Rows.size()) ? s.Rows[size_t(r)] : nullptr;
    }
    default: return nullptr;
  }
}

// ---- label editing ------------------------------------------------------------------------------

void EndEdit(TreeState& s, bool cancel);

// Commits any edit under way, scrolls n into view, and offers its text with TVN_BEGINLABELEDITW,
// where a non-zero answer cancels. Then it opens the editor over the label. Each step that
// notifies is followed by a survival check.
HWND BeginEdit(TreeState& s, Node* n) {
  if (s.Editor.Window()) EndEdit(s, false);
  if (s.Dead || !n || !s.Items.count(n->Id)) return nullptr;
  UINT_PTR id = n->Id;
  if (!EnsureVisible(s, n) || !Alive(s, id)) return nullptr;
  NMTVDISPINFOW nm;
  FillItem(nm.item, n);
  nm.item.mask |= TVIF_TEXT;
  String text = TextOf(s, n);
  if (!Alive(s, id)) return nullptr;
  nm.item.pszText = text.data();
  nm.item.cchTextMax = int(text.size()) + 1;
  if (Notify(s, nm.hdr, TVN_BEGINLABELEDITW)) return nullptr;
  if (!Alive(s, id)) return nullptr;
  ItemGeometry g = Geometry(s, StyleOf(s), n);
  TRect r = g.Text;
  // Widened by 40 pixels, to at least 80, then cut at the client's right edge but kept at least 20
  // wide. At 96 dpi a label 50–70 with the client right at 150 gives 50–130.
  r.Right = std::max(r.Right + Scale(s, 40), r.Left + Scale(s, 80));
  r.Right = std::min(r.Right, std::max(r.Left + Scale(s, 20), Client(s).Right));
  HWND tree = s.Hwnd;
  TLabelEditorOptions o;
  o.Owner = tree;
  o.Bounds = r;
  o.Text = text;
  o.Font = FontOf(s);
  o.EditStyle = ES_AUTOHSCROLL;
  // Captures the window handle, not the state. The state is looked up when the edit ends, and a
  // window with no state left does nothing.
  o.OnEnd = [tree](bool cancelled) {
    if (std::shared_ptr<TreeState> keep = ControlStateOf<TreeState>(tree)) EndEdit(*keep, cancelled);
  };
  HWND edit = s.Editor.Begin(std::move(o));
  if (!edit || !Alive(s, id)) return nullptr;
  s.Editing = n;
  return edit;
}

// Ends the edit and reports it with TVN_ENDLABELEDITW: a null pszText when cancelled, else the new
// text. The text is stored only when the parent returns non-zero and the item survived.
void EndEdit(TreeState& s, bool cancel) {
  if (!s.Editor.Window()) return;
  Node* n = s.Editing;
  // Cleared before the editor closes, so nothing reached from End or from the notification still
  // sees the item as edited.
  s.Editing = nullptr;
  String text = s.Editor.End();
  if (s.Dead || !n || !s.Items.count(n->Id)) return;
  UINT_PTR id = n->Id;
  NMTVDISPINFOW nm;
  FillItem(nm.item, n);
  nm.item.mask |= TVIF_TEXT;
  nm.item.pszText = cancel ? nullptr : text.data();
  nm.item.cchTextMax = int(text.size()) + 1;
  LRESULT accept = Notify(s, nm.hdr, TVN_ENDLABELEDITW);
  if (!cancel && accept && Alive(s, id)) {
    // A stored label replaces a callback text, and the width and rows are redone since its length
    // changed.
    n->Text = text;
    n->TextCallback = false;
    n->TextWidth = -1;
    s.RowsDirty = true;
    InvalidateAll(s);
  }
}

// ---- parts of an item its parent keeps (TVN_GETDISPINFO) --------------------------------------

constexpr int kTreeTextCallbackMax = 260;  // the room a parent is given for an item's text

// The parts of an item its parent keeps, as it answered them.
struct TDisplayParts {
  String Text;
  int Image = I_IMAGECALLBACK;
  int SelImage = I_IMAGECALLBACK;
  int Children = 0;
};

// Asks the parent for the parts in `mask` of n; false when n is gone meanwhile. What the parent
// marks TVIF_DI_SETITEM is stored in n and asked for no more.
bool AskDisplayInfo(TreeState& s, Node* n, UINT mask, TDisplayParts& parts) {
  const UINT_PTR id = n->Id;
  NMTVDISPINFOW nm;
  FillItem(nm.item, n);
  nm.item.mask = mask;
  // Zeroed, so a parent that writes nothing answers an empty text.
  Char buffer[kTreeTextCallbackMax] = {};
  nm.item.pszText = buffer;
  nm.item.cchTextMax = kTreeTextCallbackMax;
  // Cleared, so a parent that does not answer children reads as none.
  nm.item.cChildren = 0;
  // While the count is non-zero, ItemMessage refuses structural changes, and WM_DESTROY leaves the
  // items to the state's teardown. Nested asks just raise the count.
  ++s.Asking;
  Notify(s, nm.hdr, TVN_GETDISPINFOW);
  --s.Asking;
  if (!Alive(s, id)) return false;
  const TVITEMW& got = nm.item;
  if ((mask & TVIF_TEXT) && got.pszText && got.pszText != LPSTR_TEXTCALLBACKW) {
    const Char* p = got.pszText;
    size_t len = 0;
    // The buffer holds at most its room; the parent's own text ends with its 0.
    const size_t limit = p == buffer ? size_t(kTreeTextCallbackMax - 1) : size_t(-1);
    while (len < limit && p[len]) ++len;
    parts.Text.assign(p, len);
  }
  if (mask & TVIF_IMAGE) parts.Image = got.iImage;
  if (mask & TVIF_SELECTEDIMAGE) parts.SelImage = got.iSelectedImage;
  // An answer of I_CHILDRENCALLBACK again is no answer: no children.
  if (mask & TVIF_CHILDREN) parts.Children = std::max(0, got.cChildren);
  // TVIF_DI_SETITEM: each part asked for is stored in the node, and a stored text stops being a
  // callback, so the parent is not asked for it again.
  if (got.mask & TVIF_DI_SETITEM) {
    if (mask & TVIF_TEXT) {
      n->Text = parts.Text;
      n->TextCallback = false;
    }
    if (mask & TVIF_IMAGE) n->Image = parts.Image;
    if (mask & TVIF_SELECTEDIMAGE) n->SelImage = parts.SelImage;
    if (mask & TVIF_CHILDREN) n->Children = parts.Children;
  }
  return true;
}

// A callback item whose parent answers nothing, or that goes meanwhile, gives an empty text.
String TextOf(TreeState& s, Node* n) {
  if (!n->TextCallback) return n->Text;
  TDisplayParts parts;
  AskDisplayInfo(s, n, TVIF_TEXT, parts);
  return parts.Text;
}

// -1 when n went while the parent was asked. DrawItem draws no icon for a negative index.
int ImageOf(TreeState& s, Node* n, bool selected) {
  const int own = selected ? n->SelImage : n->Image;
  if (own != I_IMAGECALLBACK) return own;
  TDisplayParts parts;
  if (!AskDisplayInfo(s, n, selected ? TVIF_SELECTEDIMAGE : TVIF_IMAGE, parts)) return -1;
  return selected ? parts.SelImage : parts.Image;
}

// The item's cChildren flag, asked of the parent for I_CHILDRENCALLBACK (0 when n went).
int ChildrenOf(TreeState& s, Node* n) {
  if (n->Children != I_CHILDRENCALLBACK) return n->Children;
  TDisplayParts parts;
  return AskDisplayInfo(s, n, TVIF_CHILDREN, parts) ? parts.Children : 0;
}

// Whether n shows a button and can open: children of its own, or the flag saying it has some.
// False as well when the tree or n went while the parent was asked.
bool HasButton(TreeState& s, Node* n) {
  if (n->First) return true;
  const UINT_PTR id = n->Id;
  return ChildrenOf(s, n) > 0 && Alive(s, id);
}

// ---- painting -----------------------------------------------------------------------------------

COLORREF BackColor(const TreeState& s) { return s.Back != CLR_NONE ? s.Back : GetSysColor(COLOR_WINDOW); }
COLORREF ForeColor(const TreeState& s) { return s.Fore != CLR_NONE ? s.Fore : GetSysColor(COLOR_WINDOWTEXT); }

// Averages each channel. Black text on a white background gives RGB(127, 127, 127), the default
// line colour.
COLORREF Mix(COLORREF a, COLORREF b) {
  auto ch = [](COLORREF c, int shift) { return int((c >> shift) & 0xFF); };
  return RGB((ch(a, 0) + ch(b, 0)) / 2, (ch(a, 8) + ch(b, 8)) / 2, (ch(a, 16) + ch(b, 16)) / 2);
}

// Lights only even coordinates, so the dots of neighbouring rows and levels line up. The end is
// exclusive: y0 = 5 to y1 = 12 lights 6, 8 and 10.
void Dotted(HDC dc, int x0, int y0, int x1, int y1, COLORREF c) {
  if (x0 == x1)
    for (int y = y0 + ((y0 & 1) ? 1 : 0); y < y1; y += 2) SetPixelV(dc, x0, y, c);
  else
    for (int x = x0 + ((x0 & 1) ? 1 : 0); x < x1; x += 2) SetPixelV(dc, x, y0, c);
}

// What one row is drawn with once the custom-draw answer is applied. TextBack CLR_NONE leaves the
// label on the row's background.
struct ItemPaint {
  HDC Dc;
  DWORD Style;
  COLORREF Text;
  COLORREF TextBack;  // CLR_NONE: transparent
  COLORREF Back;
  UINT State;         // CDIS_
};

// Draws the dotted connectors through the item's button cell, each ancestor's continuing line, and
// the button. The vertical line's upper half is left out for the very first top-level item, and
// its lower half when the item has no next sibling.
void DrawLinesAndButton(TreeState& s, const ItemPaint& p, Node* n, const ItemGeometry& g) {
  DWORD st = p.Style;
  bool lines = (st & TVS_HASLINES) && (n->Level > 0 || RootLines(st));
  int mid = g.Row.Top + g.Row.Height() / 2;
  COLORREF line = s.Line != CLR_DEFAULT ? s.Line : Mix(ForeColor(s), p.Back);
  if (lines) {
    int cx = g.ButtonX;
    bool first = !n->Prev && n->Parent == &s.Root;
    if (!first) Dotted(p.Dc, cx, g.Row.Top, cx, mid, line);
    if (n->Next) Dotted(p.Dc, cx, mid, cx, g.Row.Bottom, line);
    Dotted(p.Dc, cx, mid, LevelLeft(s, st, n), mid, line);
    // The lines of the ancestors that have siblings below.
    for (Node* a = n->Parent; a && a != &s.Root; a = a->Parent) {
      // A top-level ancestor has no cell to draw in without root lines, so the climb stops there.
      if (a->Level == 0 && !RootLines(st)) break;
      if (!a->Next) continue;
      int ax = LevelLeft(s, st, a) - s.Indent / 2;
      Dotted(p.Dc, ax, g.Row.Top, ax, g.Row.Bottom, line);
    }
  }
  if (!g.Button) return;
  // The style's glyph in a square as wide as the indent allows, else the classic box.
  int side = std::max(2, std::min(Scale(s, 16), s.Indent) / 2);
  TRect area(g.ButtonX - side, mid - side, g.ButtonX + side + 1, mid + side + 1);
  UINT glyphState = (IsExpanded(n) ? cpsExpanded : cpsNormal) | (n == s.Hot ? cpsHot : cpsNormal) |
                    (IsWindowEnabled(s.Hwnd) ? cpsNormal : cpsDisabled);
  if (DrawControlPart({s.Hwnd, p.Dc, area, TControlPart::TreeButton, glyphState})) return;
  // The classic box: at 96 dpi half is 4, so the box is 9 by 9. With a 1-pixel frame and a 1-pixel
  // gap, the arms are 2, giving a 5-pixel minus, with a vertical bar added for the plus of a
  // closed item.
  int half = std::max(2, Scale(s, 9) / 2);
  TRect box(g.ButtonX - half, mid - half, g.ButtonX + half + 1, mid + half + 1);
  FillRectColor(p.Dc, &box, p.Back);
  int t = std::max(1, Scale(s, 1));
  for (int k = 0; k < t; ++k) {
    TRect f(box.Left + k, box.Top + k, box.Right - k, box.Bottom - k);
    FrameRectColor(p.Dc, &f, GetSysColor(COLOR_BTNSHADOW));
  }
  const COLORREF glyph = ForeColor(s);
  int arm = half - t - std::max(1, Scale(s, 1));
  TRect h(g.ButtonX - arm, mid - (t - 1) / 2, g.ButtonX + arm + 1, mid - (t - 1) / 2 + t);
  FillRectColor(p.Dc, &h, glyph);
  if (!IsExpanded(n)) {
    TRect v(g.ButtonX - (t - 1) / 2, mid - arm, g.ButtonX - (t - 1) / 2 + t, mid + arm + 1);
    FillRectColor(p.Dc, &v, glyph);
  }
}

// Created on first use from the current font with underline. WM_SETFONT and the state's teardown
// delete it.
HFONT HotFontOf(TreeState& s) {
  if (!s.HotFont) {
    LOGFONTW lf;
    GetObject(FontOf(s), &lf);
    lf.lfUnderline = 1;
    s.HotFont = CreateFontIndirectW(lf);
  }
  return s.HotFont;
}

// Paints one row: the background, the connectors and button, the state image or check box, the
// icon, then the label and the focus rectangle. When newFont is set, the font the custom-draw
// handler selected stays in the DC.
void DrawItem(TreeState& s, const ItemPaint& p, Node* n, const ItemGeometry& g, bool newFont) {
  DWORD st = p.Style;
  FillRectColor(p.Dc, &g.Row, p.Back);
  DrawLinesAndButton(s, p, n, g);
  UINT stateIndex = STATEIMAGEMASKTOINDEX(n->State);
  if (!g.StateIcon.IsEmpty()) {
    if (s.StateImages) {
      TSize is = IconSize(s.StateImages);
      ImageList_Draw(s.StateImages, int(stateIndex), p.Dc, g.StateIcon.Left,
                     g.StateIcon.Top + (g.StateIcon.Height() - is.cy) / 2, ILD_TRANSPARENT);
    } else {
      int box = Scale(s, 13);
      TRect b = TRect::FromSize(g.StateIcon.Left + (g.StateIcon.Width() - box) / 2,
                                g.StateIcon.Top + (g.StateIcon.Height() - box) / 2, box, box);
      bool enabled = IsWindowEnabled(s.Hwnd);
      UINT partState = (stateIndex == 2 ? cpsChecked : cpsNormal) | (enabled ? cpsNormal : cpsDisabled);
      if (!DrawControlPart({s.Hwnd, p.Dc, b, TControlPart::CheckBox, partState})) {
        UINT dfc = DFCS_BUTTONCHECK | (stateIndex == 2 ? DFCS_CHECKED : 0);
        if (!enabled) dfc |= DFCS_INACTIVE;
        DrawFrameControl(p.Dc, &b, DFC_BUTTON, dfc);
      }
    }
  }
  if (!g.Icon.IsEmpty()) {
    // The selected image is used whenever the row is drawn highlighted, including as the drop
    // target.
    int index = ImageOf(s, n, (p.State & CDIS_SELECTED) != 0);
    if (index >= 0) ImageList_Draw(s.Images, index, p.Dc, g.Icon.Left, g.Icon.Top, ILD_TRANSPARENT);
  }
  TRect tr = g.Text;
  // Full-row selection without lines extends the highlight and the focus rectangle to the row's
  // right end.
  TRect fill = (st & TVS_FULLROWSELECT) && !(st & TVS_HASLINES) ? TRect(tr.Left, tr.Top, g.Row.Right, tr.Bottom) : tr;
  if (p.TextBack != CLR_NONE) FillRectColor(p.Dc, &fill, p.TextBack);
  if (!newFont && (p.State & CDIS_HOT)) SelectObject(p.Dc, HotFontOf(s));
  SetBkMode(p.Dc, TRANSPARENT);
  SetTextColor(p.Dc, p.Text);
  TRect text(tr.Left + TextPad(s), tr.Top, tr.Right, tr.Bottom);
  DrawTextW(p.Dc, TextOf(s, n), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  if (!newFont) SelectObject(p.Dc, FontOf(s));
  if ((p.State & CDIS_FOCUS)) DrawFocusRect(p.Dc, &fill);
}

// The insert mark: a bar along the top (or bottom) of the item from its label's left to the
// client's right, with short ticks at both ends.
void DrawInsertMark(TreeState& s, HDC dc, const ItemGeometry& g) {
  const COLORREF c = s.MarkColor != CLR_DEFAULT ? s.MarkColor : GetSysColor(COLOR_WINDOWTEXT);
  const int t = std::max(1, Scale(s, 1)), tick = std::max(2, Scale(s, 3));
  // The bar starts at the icon, or at the label without an image list, and always spans at least
  // two thicknesses.
  const int left = (g.Icon.IsEmpty() ? g.Text : g.Icon).Left, right = std::max(left + 2 * t, Client(s).Right - t);
  const int y = s.MarkAfter ? g.Row.Bottom - t : g.Row.Top;
  TRect bar(left, y, right, y + t);
  FillRectColor(dc, &bar, c);
  const int top = s.MarkAfter ? y - tick + t : y, bottom = s.MarkAfter ? y + t : y + tick;
  TRect a(left, top, left + t, bottom), b(right - t, top, right, bottom);
  FillRectColor(dc, &a, c);
  FillRectColor(dc, &b, c);
}

// Reuses cd, so item fields filled by the caller travel with the stage.
LRESULT CustomDraw(TreeState& s, NMTVCUSTOMDRAW& cd, DWORD stage, HDC dc, const TRect& rc) {
  cd.nmcd.dwDrawStage = stage;
  cd.nmcd.hdc = dc;
  cd.nmcd.rc = rc;
  return Notify(s, cd.nmcd.hdr, NM_CUSTOMDRAW);
}

// Paints from the top row down to the client's bottom, with NM_CUSTOMDRAW before the paint, around
// each item when asked, and after the paint. Each drawn row is excluded from the clip, so the
// final fill covers only the space no row took.
void Paint(TreeState& s, HDC dc) {
  if (!dc) return;
  Rebuild(s);
  TSavedDC saved(dc);
  DWORD st = StyleOf(s);
  SelectObject(dc, FontOf(s));
  TRect c = Client(s);
  NMTVCUSTOMDRAW cd;
  LRESULT pre = CustomDraw(s, cd, CDDS_PREPAINT, dc, c);
  if (s.Dead) return;
  COLORREF back = BackColor(s);
  if (pre & CDRF_SKIPDEFAULT) return;
  TRect clip;
  GetClipBox(dc, &clip);
  bool enabled = IsWindowEnabled(s.Hwnd);
  // The handler of an item may change the tree: the rows are looked up again after each send.
  for (int row = s.Top;; ++row) {
    // Rebuilt on every pass, because an item handler may have changed the tree since the last row.
    Rebuild(s);
    if (row >= int(s.Rows.size())) break;
    Node* n = s.Rows[size_t(row)];
    ItemGeometry g = Geometry(s, st, n);
    if (g.Row.Top >= c.Bottom) break;
    TRect hit;
    // Rows outside the update region are skipped without notifications.
    if (!IntersectRect(hit, g.Row, clip)) continue;
    UINT_PTR id = n->Id;
    ItemPaint p{dc, st, enabled ? ForeColor(s) : GetSysColor(COLOR_GRAYTEXT), CLR_NONE, back, 0};
    bool showSel = s.Focused || (st & TVS_SHOWSELALWAYS);
    // Highlighted when selected and the tree has the focus or TVS_SHOWSELALWAYS, and always as the
    // drop target.
    if (((n->State & TVIS_SELECTED) && showSel) || n == s.Drop) {
      p.State |= CDIS_SELECTED;
      bool active = s.Focused || n == s.Drop;
      // Without the focus, a selection still shown uses the button-face colours.
      TItemColors high = active ? SelectedItemColors(s.Hwnd, TItemKind::TreeItem)
                                : TItemColors{GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNTEXT)};
      p.TextBack = high.Back;
      p.Text = high.Text;
    }
    if (n == s.Sel && s.Focused) p.State |= CDIS_FOCUS;
    if (n == s.Hot && (st & TVS_TRACKSELECT)) {
      p.State |= CDIS_HOT;
      // A hot item not highlighted draws its text in the hot-light colour.
      if (!(p.State & CDIS_SELECTED)) p.Text = GetSysColor(COLOR_HOTLIGHT);
    }
    if (!enabled) p.State |= CDIS_DISABLED;
    LRESULT itemResult = CDRF_DODEFAULT;
    if (pre & CDRF_NOTIFYITEMDRAW) {
      // Cleared per item, so nothing from the previous row's answer carries over.
      cd = NMTVCUSTOMDRAW();
      cd.nmcd.dwItemSpec = DWORD_PTR(HandleOf(n));
      cd.nmcd.uItemState = p.State;
      cd.nmcd.lItemlParam = n->Param;
      cd.clrText = p.Text;
      cd.clrTextBk = p.TextBack == CLR_NONE ? back : p.TextBack;
      cd.iLevel = n->Level;
      itemResult = CustomDraw(s, cd, CDDS_ITEMPREPAINT, dc, g.Row);
      if (s.Dead) return;
      if (!s.Items.count(id)) continue;  // deleted by the handler: the row now holds another
      Rebuild(s);
      // Laid out again, since the handler may have scrolled or changed the tree.
      g = Geometry(s, st, n);
      p.Text = cd.clrText;
      // The handler's background counts only if it changed. An unselected row offered the window
      // colour keeps CLR_NONE and gets no label fill.
      if (cd.clrTextBk != (p.TextBack == CLR_NONE ? back : p.TextBack)) p.TextBack = cd.clrTextBk;
    }
    if (!(itemResult & CDRF_SKIPDEFAULT)) DrawItem(s, p, n, g, itemResult & CDRF_NEWFONT);
    if (n == s.Mark) DrawInsertMark(s, dc, g);
    // Restores the tree's font after a handler's CDRF_NEWFONT choice, for the next row.
    if (itemResult & CDRF_NEWFONT) SelectObject(dc, FontOf(s));
    if (itemResult & CDRF_NOTIFYPOSTPAINT) {
      cd.nmcd.dwItemSpec = DWORD_PTR(HandleOf(n));
      CustomDraw(s, cd, CDDS_ITEMPOSTPAINT, dc, g.Row);
      if (s.Dead) return;
    }
    // Excluded so the fill after the loop cannot paint over this row.
    ExcludeClipRect(dc, g.Row.Left, g.Row.Top, g.Row.Right, g.Row.Bottom);
  }
  FillRectColor(dc, &c, back);
  if (pre & CDRF_NOTIFYPOSTPAINT) {
    SelectClipRgn(dc, nullptr);
    cd = NMTVCUSTOMDRAW();
    CustomDraw(s, cd, CDDS_POSTPAINT, dc, c);
  }
}

// ---- sorting ------------------------------------------------------------------------------------

// Orders the children of `parent` by `less` (stable), and their children too when `recurse`.
template <class Less>
void SortChildren(TreeState& s, Node* parent, bool recurse, Less less, int depth = 0) {
  std::vector<Node*> kids;
  for (Node* c = parent->First; c; c = c->Next) kids.push_back(c);
  std::vector<int> order(kids.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
  RobustSort(order, [&](int a, int b) { return less(kids[size_t(a)], kids[size_t(b)]); });
  // The list is emptied and each child appended in order, which also sets Prev, Next and Last
  // again.
  parent->First = parent->Last = nullptr;
  for (int i : order) Link(parent, parent->Last, kids[size_t(i)]);
  if (recurse && depth < 1000)
    for (Node* c : kids) SortChildren(s, c, true, less, depth + 1);
}

// A null handle or TVI_ROOT means the Root. Any other handle must name an item.
Node* ParentArg(TreeState& s, HTREEITEM h) { return !h || h == TVI_ROOT ? &s.Root : Find(s, h); }

// TVM_SORTCHILDREN sorts by text without case, recursing when wp is non-zero. TVM_SORTCHILDRENCB
// uses the caller's comparison on one level only. It fails for an unknown parent or a missing
// callback.
bool SortMessage(TreeState& s, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == TVM_SORTCHILDREN) {
    Node* parent = ParentArg(s, reinterpret_cast<HTREEITEM>(lp));
    if (!parent) return false;
    SortChildren(s, parent, wp != 0,
                 [&s](Node* a, Node* b) { return CompareNoCase(TextOf(s, a), TextOf(s, b)) < 0; });
  } else {
    const auto* cb = reinterpret_cast<const TVSORTCB*>(lp);
    Node* parent = cb ? ParentArg(s, cb->hParent) : nullptr;
    if (!parent || !cb->lpfnCompare) return false;
    // The callback may not change the tree: it is given only the items' lParam values.
    SortChildren(s, parent, false, [cb](const Node* a, const Node* b) {
      return cb->lpfnCompare(a->Param, b->Param, cb->lParam) < 0;
    });
  }
  Changed(s);
  return true;
}

// ---- input --------------------------------------------------------------------------------------

Node* HitTest(TreeState& s, TPoint p, UINT& flags) {
  Rebuild(s);
  TRect c = Client(s);
  flags = 0;
  if (p.Y < 0) flags |= TVHT_ABOVE;
  if (p.Y >= c.Bottom) flags |= TVHT_BELOW;
  if (p.X < 0) flags |= TVHT_TOLEFT;
  if (p.X >= c.Right) flags |= TVHT_TORIGHT;
  if (flags) return nullptr;
  int row = s.Top + p.Y / std::max(1, s.ItemHeight);
  if (row >= int(s.Rows.size())) {
    flags = TVHT_NOWHERE;
    return nullptr;
  }
  Node* n = s.Rows[size_t(row)];
  ItemGeometry g = Geometry(s, StyleOf(s), n);
  // The button's zone is the drawn box's half-width plus 2 pixels of slack. At 96 dpi that is 6,
  // so a 13-pixel zone centred on the button.
  int half = std::max(2, Scale(s, 9) / 2) + Scale(s, 2);
  if (g.Button && p.X >= g.ButtonX - half && p.X <= g.ButtonX + half) flags = TVHT_ONITEMBUTTON;
  else if (!g.StateIcon.IsEmpty() && p.X >= g.StateIcon.Left && p.X < g.StateIcon.Right) flags = TVHT_ONITEMSTATEICON;
  else if (!g.Icon.IsEmpty() && p.X >= g.Icon.Left && p.X < g.Text.Left) flags = TVHT_ONITEMICON;
  else if (p.X >= g.Text.Left && p.X < g.Text.Right) flags = TVHT_ONITEMLABEL;
  else if (p.X >= g.Text.Right) flags = TVHT_ONITEMRIGHT;
  else flags = TVHT_ONITEMINDENT;
  return n;
}

// The row to select `delta` rows from the selection (or the first row without one).
Node* RowFrom(TreeState& s, int delta) {
  Rebuild(s);
  if (s.Rows.empty()) return nullptr;
  int at = s.Sel && s.Sel->Row >= 0 ? s.Sel->Row + delta : 0;
  return s.Rows[size_t(std::clamp(at, 0, int(s.Rows.size()) - 1))];
}

// Expands n and every descendant, depth first. Ids are stacked last child first, so the first
// child is opened first. A refused or failed expansion skips that subtree, and each id is looked
// up again because every expansion notifies.
void ExpandAll(TreeState& s, Node* n) {
  std::vector<UINT_PTR> pending{n->Id};
  while (!pending.empty() && !s.Dead) {
    Node* x = Find(s, reinterpret_cast<HTREEITEM>(pending.back()));
    pending.pop_back();
    if (!x) continue;
    const UINT_PTR id = x->Id;
    if (!IsExpanded(x) && !Expand(s, x, TVE_EXPAND)) continue;
    x = Find(s, reinterpret_cast<HTREEITEM>(id));
    if (!x) continue;
    for (Node* c = x->Last; c; c = c->Prev) pending.push_back(c->Id);
  }
}

// TVN_KEYDOWN goes out first and its answer is ignored. Ctrl with the arrows and the page keys
// scrolls without moving the caret. The others move, expand, edit, check or report.
void KeyDown(TreeState& s, WPARAM vk) {
  NMTVKEYDOWN kd;
  kd.wVKey = WORD(vk);
  Notify(s, kd.hdr, TVN_KEYDOWN);
  if (s.Dead) return;
  DWORD st = StyleOf(s);
  bool ctrl = GetKeyState(VK_CONTROL) < 0;
  Rebuild(s);
  // A page keeps one row of overlap: 10 whole rows give page steps of 9.
  int page = std::max(1, PageRows(s) - 1);
  if (ctrl) {
    switch (vk) {
      case VK_UP: SetTop(s, s.Top - 1); return;
      case VK_DOWN: SetTop(s, s.Top + 1); return;
      case VK_LEFT: SetHPos(s, s.HPos - s.Indent); return;
      case VK_RIGHT: SetHPos(s, s.HPos + s.Indent); return;
      case VK_PRIOR: SetTop(s, s.Top - page); return;
      case VK_NEXT: SetTop(s, s.Top + page); return;
      default: break;
    }
  }
  Node* sel = s.Sel;
  switch (vk) {
    // Without a caret, Up and Down select the first row.
    case VK_UP: Select(s, RowFrom(s, sel ? -1 : 0), TVC_BYKEYBOARD); return;
    case VK_DOWN: Select(s, RowFrom(s, sel ? 1 : 0), TVC_BYKEYBOARD); return;
    case VK_PRIOR: Select(s, RowFrom(s, -page), TVC_BYKEYBOARD); return;
    case VK_NEXT: Select(s, RowFrom(s, page), TVC_BYKEYBOARD); return;
    case VK_HOME: Select(s, s.Rows.empty() ? nullptr : s.Rows.front(), TVC_BYKEYBOARD); return;
    case VK_END: Select(s, s.Rows.empty() ? nullptr : s.Rows.back(), TVC_BYKEYBOARD); return;
    default: break;
  }
  // Without a caret, any other key selects the first row, except F2, which has no label to edit.
  if (!sel) {
    if (!s.Rows.empty() && vk != VK_F2) Select(s, s.Rows.front(), TVC_BYKEYBOARD);
    return;
  }
  switch (vk) {
    case VK_LEFT:
      // Left collapses an open item, or else moves to its parent. The middle branch stops if
      // HasButton's ask deleted the tree or the item.
      if (IsExpanded(sel) && HasButton(s, sel)) Expand(s, sel, TVE_COLLAPSE);
      else if (s.Dead || !s.Items.count(sel->Id)) return;
      else if (sel->Parent != &s.Root) Select(s, sel->Parent, TVC_BYKEYBOARD);
      return;
    case VK_BACK:
      if (sel->Parent != &s.Root) Select(s, sel->Parent, TVC_BYKEYBOARD);
      return;
    case VK_RIGHT:
      // Right expands a closed item, and moves into an open one's first child.
      if (!HasButton(s, sel)) return;
      if (!IsExpanded(sel)) Expand(s, sel, TVE_EXPAND);
      else if (sel->First) Select(s, sel->First, TVC_BYKEYBOARD);
      return;
    case VK_ADD: Expand(s, sel, TVE_EXPAND); return;
    case VK_SUBTRACT: Expand(s, sel, TVE_COLLAPSE); return;
    case VK_MULTIPLY: ExpandAll(s, sel); return;
    case VK_F2:
      if (st & TVS_EDITLABELS) BeginEdit(s, sel);
      return;
    case VK_SPACE:
      if (st & TVS_CHECKBOXES) ToggleCheck(s, sel);
      return;
    // Enter only tells the parent.
    case VK_RETURN: {
      NMHDR hdr;
      Notify(s, hdr, NM_RETURN);
      return;
    }
    default: return;
  }
}

// ---- tool tips for cut-off labels --------------------------------------------------------------

constexpr UINT_PTR kLabelTipId = 1;
constexpr UINT_PTR kLabelTipTimer = 1;  // the tip's initial delay

// A tracking tool at an absolute screen position. The tip never follows the pointer by itself.
TOOLINFOW LabelTool(const TreeState& s) {
  TOOLINFOW info;
  info.uFlags = TTF_TRACK | TTF_ABSOLUTE | TTF_TRANSPARENT;
  info.hwnd = s.Hwnd;
  info.uId = kLabelTipId;
  info.lpszText = u"";
  return info;
}

// The tool tip, made unless TVS_NOTOOLTIPS or one was set, with the label's tool added.
HWND TipsOf(TreeState& s) {
  // A tip window destroyed elsewhere is forgotten. A tree-made one is then made again.
  if (s.Tips && !IsWindow(s.Tips)) s.Tips = nullptr;
  if (!s.Tips && !s.TipsSet && !(StyleOf(s) & TVS_NOTOOLTIPS)) {
    s.Tips = CreateWindowExW(WS_EX_TOPMOST, u"tooltips_class32", u"", WS_POPUP | TTS_NOPREFIX, 0, 0, 0, 0, s.Hwnd,
                             nullptr, nullptr, nullptr);
    s.OwnTips = s.Tips != nullptr;
  }
  // The label's tool is added once to each tip window in use. TipToolIn remembers which window
  // holds it.
  if (s.Tips && s.TipToolIn != s.Tips) {
    TOOLINFOW info = LabelTool(s);
    SendMessageW(s.Tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    s.TipToolIn = s.Tips;
  }
  return s.Tips;
}

// Cancels a tip waiting for its delay, then hides a shown tip.
void HideLabelTip(TreeState& s) {
  if (s.TipPending) {
    s.TipPending = 0;
    KillTimer(s.Hwnd, kLabelTipTimer);
  }
  if (!s.TipItem) return;
  s.TipItem = 0;
  if (s.Tips && IsWindow(s.Tips)) {
    TOOLINFOW info = LabelTool(s);
    SendMessageW(s.Tips, TTM_TRACKACTIVATE, false, reinterpret_cast<LPARAM>(&info));
  }
}

// Shows the whole label of n over the cut-off one, its text where the label's text starts.
void ShowLabelTip(TreeState& s, Node* n) {
  if (s.TipItem == n->Id) return;
  HideLabelTip(s);
  const UINT_PTR id = n->Id;
  HWND tips = TipsOf(s);
  if (!tips) return;
  const String text = TextOf(s, n);
  if (!Alive(s, id) || !IsWindow(tips)) return;
  s.TipItem = id;
  TOOLINFOW info = LabelTool(s);
  info.lpszText = text.c_str();
  // Only a tree-made tip takes the tree's font. A tip set by TVM_SETTOOLTIPS keeps its own.
  if (s.OwnTips) SendMessageW(tips, WM_SETFONT, reinterpret_cast<WPARAM>(FontOf(s)), false);
  SendMessageW(tips, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
  const ItemGeometry g = Geometry(s, StyleOf(s), n);
  TRect r(g.Text.Left + TextPad(s), g.Text.Top, g.Text.Right, g.Text.Bottom);
  MapWindowPoints(s.Hwnd, nullptr, &r);
  SendMessageW(tips, TTM_ADJUSTRECT, true, reinterpret_cast<LPARAM>(&r));
  SendMessageW(tips, TTM_TRACKPOSITION, 0, MAKELPARAM(r.Left, r.Top));
  SendMessageW(tips, TTM_TRACKACTIVATE, true, reinterpret_cast<LPARAM>(&info));
}

// On a mouse move: the tip for the label under the pointer when the window cuts it off, once
// the pointer has rested there for the tip's initial delay (TTDT_INITIAL: the double-click time
// unless set); from one cut-off label to the next while a tip shows, at once.
void LabelTipAt(TreeState& s, TPoint p) {
  UINT flags = 0;
  Node* n = HitTest(s, p, flags);
  if (n && (flags & TVHT_ONITEMLABEL)) {
    const UINT_PTR id = n->Id;
    const TRect label = Geometry(s, StyleOf(s), n).Text, client = Client(s);
    if (!Alive(s, id)) return;
    if (label.Right > client.Right || label.Left < client.Left) {
      if (s.TipItem == id || s.TipPending == id) return;
      // With a tip already showing, the next cut-off label takes it over at once.
      if (s.TipItem) return ShowLabelTip(s, n);
      HWND tips = TipsOf(s);
      if (!tips) return;
      s.TipPending = id;
      // The timer lasts the tip window's own initial delay, asked for each time.
      SetTimer(s.Hwnd, kLabelTipTimer, UINT(SendMessageW(tips, TTM_GETDELAYTIME, TTDT_INITIAL, 0)), nullptr);
      return;
    }
  }
  HideLabelTip(s);
}

// The initial delay ran out with the pointer still on the label.
void LabelTipDue(TreeState& s) {
  KillTimer(s.Hwnd, kLabelTipTimer);
  const UINT_PTR id = s.TipPending;
  s.TipPending = 0;
  if (Node* n = id && !s.Dead ? Find(s, reinterpret_cast<HTREEITEM>(id)) : nullptr) ShowLabelTip(s, n);
}

// TVM_SETTOOLTIPS: the tree's tool moves to the tip given; the one before is answered (and
// no longer the tree's to destroy).
HWND SetTips(TreeState& s, HWND tips) {
  HideLabelTip(s);
  HWND old = s.Tips;
  if (old && IsWindow(old) && s.TipToolIn == old) {
    TOOLINFOW info = LabelTool(s);
    SendMessageW(old, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
  }
  s.Tips = tips;
  s.OwnTips = false;
  // TipsSet stops TipsOf making a tip of its own, even when the tip set is null.
  s.TipsSet = true;
  s.TipToolIn = nullptr;
  return old;
}

// Type-ahead over the visible rows, starting from the caret's row. Control characters are ignored,
// and so is the space with check boxes, which KeyDown uses to toggle.
void CharTyped(TreeState& s, Char ch) {
  if (ch < 0x20 || (ch == u' ' && (StyleOf(s) & TVS_CHECKBOXES))) return;
  Rebuild(s);
  if (s.Rows.empty()) return;
  int current = s.Sel && s.Sel->Row >= 0 ? s.Sel->Row : -1;
  // The callback stores each row's text here, so the view it returns stays valid until the next
  // call.
  String text;  // the row's text while it is compared
  int found = s.TypeAhead.Find(ch, current, int(s.Rows.size()), [&](int i) {
    text = TextOf(s, s.Rows[size_t(i)]);
    return StringView(text);
  });
  if (found >= 0) Select(s, s.Rows[size_t(found)], TVC_BYKEYBOARD);
}

// Ends an edit under way, then acts on the item hit. The button toggles without selecting. The
// state slot toggles the check and still selects. A double click that NM_DBLCLK leaves unhandled
// toggles expansion.
void MouseDown(TreeState& s, TPoint p, bool dbl) {
  UINT flags = 0;
  Node* n = HitTest(s, p, flags);
  if (s.Editor.Window()) EndEdit(s, false);
  if (s.Dead) return;
  // Ending the edit notifies the parent, so the item hit before may be gone.
  if (n && !s.Items.count(n->Id)) n = nullptr;
  DWORD st = StyleOf(s);
  if (!n) return;
  UINT_PTR id = n->Id;
  if (flags & TVHT_ONITEMBUTTON) {
    Expand(s, n, TVE_TOGGLE);
    return;
  }
  if (flags & TVHT_ONITEMSTATEICON) {
    ToggleCheck(s, n);
    if (!Alive(s, id)) return;
  }
  // TVHT_ONITEM covers the icon, the label and the state slot. Full-row selection adds the
  // indentation and the space right of the label.
  bool onItem = (flags & (TVHT_ONITEM)) || ((st & TVS_FULLROWSELECT) && (flags & (TVHT_ONITEMRIGHT | TVHT_ONITEMINDENT)));
  if (!onItem) return;
  const bool wasSelected = n == s.Sel;
  if (!Select(s, n, TVC_BYMOUSE) || !Alive(s, id)) return;
  // A click on the selected item of a single-expand tree opens it.
  if (wasSelected && !dbl && (st & TVS_SINGLEEXPAND) && !IsExpanded(n) && HasButton(s, n)) {
    Expand(s, n, TVE_EXPAND);
    if (!Alive(s, id)) return;
  }
  NMHDR hdr;
  LRESULT handled = Notify(s, hdr, dbl ? NM_DBLCLK : NM_CLICK);
  if (!Alive(s, id)) return;
  if (dbl && !handled && !(flags & TVHT_ONITEMSTATEICON)) Expand(s, n, TVE_TOGGLE);
}

// Repaints the old and the new hot row, and nothing when it is unchanged.
void SetHot(TreeState& s, Node* n) {
  if (n == s.Hot) return;
  InvalidateNode(s, s.Hot);
  s.Hot = n;
  InvalidateNode(s, n);
}

int ThumbPosition(HWND h, int bar, WPARAM wp) {
  // The message carries 16 bits; the scroll information holds the whole position as the
  // tracking position (a drag of the bar) or the position (set by whoever posted the message).
  int to = int(HIWORD(wp));
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_TRACKPOS | SIF_POS;
  // With a range of 100000 and a drag to 70000, the message carries 70000 mod 65536 = 4464. The
  // scroll information's track position matches in its low 16 bits, so 70000 is used.
  if (GetScrollInfo(h, bar, &si) && si.nMax > 0xFFFF) {
    if (LOWORD(wp) == SB_THUMBTRACK && WORD(si.nTrackPos) == WORD(to)) to = si.nTrackPos;
    else if (WORD(si.nPos) == WORD(to)) to = si.nPos;
  }
  return to;
}

// Vertical scrolling moves by rows, a page being PageRows minus 1. Horizontal scrolling moves by
// pixels, a line being one indent and a page the client's width.
void Scroll(TreeState& s, int bar, WPARAM wp) {
  Rebuild(s);
  bool horz = bar == SB_HORZ;
  int pos = horz ? s.HPos : s.Top;
  int page = horz ? Client(s).Width() : std::max(1, PageRows(s) - 1);
  int line = horz ? std::max(1, s.Indent) : 1;
  int to = pos;
  switch (LOWORD(wp)) {
    case SB_LINEUP: to = pos - line; break;
    case SB_LINEDOWN: to = pos + line; break;
    case SB_PAGEUP: to = pos - page; break;
    case SB_PAGEDOWN: to = pos + page; break;
    case SB_TOP: to = 0; break;
    // A value past any range. SetTop or SetHPos clamps it to the end.
    case SB_BOTTOM: to = 1 << 30; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: to = ThumbPosition(s.Hwnd, bar, wp); break;
    default: return;
  }
  if (horz) SetHPos(s, to);
  else SetTop(s, to);
}

// ---- messages -----------------------------------------------------------------------------------

// The messages that change the tree's structure, refused while the parent is asked for an
// item's parts (the tree is then in the middle of laying out or painting its rows).
bool ChangesStructure(UINT msg) {
  return msg == TVM_INSERTITEMW || msg == TVM_DELETEITEM || msg == TVM_EXPAND || msg == TVM_SORTCHILDREN ||
         msg == TVM_SORTCHILDRENCB;
}

// The item, appearance and editing messages. Structural ones return 0 without acting while the
// parent is being asked.
LRESULT ItemMessage(TreeState& s, UINT msg, WPARAM wp, LPARAM lp) {
  if (s.Asking && ChangesStructure(msg)) return 0;
  DWORD st = StyleOf(s);
  switch (msg) {
    case TVM_INSERTITEMW: return reinterpret_cast<LRESULT>(Insert(s, reinterpret_cast<const TVINSERTSTRUCTW*>(lp)));
    case TVM_DELETEITEM: {
      HTREEITEM h = reinterpret_cast<HTREEITEM>(lp);
      // A null handle or TVI_ROOT deletes every item.
      if (!h || h == TVI_ROOT) {
        DeleteAll(s);
        return 1;
      }
      Node* n = Find(s, h);
      if (!n) return 0;
      DeleteNode(s, n);
      return 1;
    }
    case TVM_EXPAND: return Expand(s, Find(s, reinterpret_cast<HTREEITEM>(lp)), UINT(wp)) ? 1 : 0;
    case TVM_GETNEXTITEM: {
      HTREEITEM h = reinterpret_cast<HTREEITEM>(lp);
      // TVI_ROOT or null with TVGN_CHILD gives the first top-level item. With the other codes, a
      // null start reaches NextItem, where only the codes that ignore their item answer.
      Node* from = (h == TVI_ROOT || !h) ? (wp == TVGN_CHILD ? &s.Root : nullptr) : Find(s, h);
      if (h && h != TVI_ROOT && !from) return 0;
      if (from == &s.Root) return reinterpret_cast<LRESULT>(HandleOf(s.Root.First));
      return reinterpret_cast<LRESULT>(HandleOf(NextItem(s, UINT(wp), from)));
    }
    case TVM_SELECTITEM: {
      HTREEITEM h = reinterpret_cast<HTREEITEM>(lp);
      Node* n = h ? Find(s, h) : nullptr;
      if (h && !n) return 0;
      // Only the low byte picks the action.
      switch (wp & 0xFF) {
        case TVGN_CARET: return Select(s, n, TVC_UNKNOWN) ? 1 : 0;
        // The drop highlight moves without notifications. A null handle clears it.
        case TVGN_DROPHILITE:
          InvalidateNode(s, s.Drop);
          s.Drop = n;
          InvalidateNode(s, n);
          return 1;
        case TVGN_FIRSTVISIBLE:
          // The item is made visible first, so its Row is current. SetTop then clamps it, and an
          // item near the end only scrolls as far as the last page allows.
          if (!n || !EnsureVisible(s, n)) return 0;
          SetTop(s, n->Row);
          return 1;
        default: return 0;
      }
    }
    // Fills the asked parts, asking the parent for callback parts. Text is cut to fit: "Documents"
    // into a 5-character buffer gives "Docu" and its 0.
    case TVM_GETITEMW: {
      auto* item = reinterpret_cast<TVITEMW*>(lp);
      if (!item) return 0;
      Node* n = Find(s, item->hItem);
      if (!n) return 0;
      if (item->mask & TVIF_TEXT) {
        if (item->pszText && item->cchTextMax > 0) {
          const String text = TextOf(s, n);
          size_t len = std::min(text.size(), size_t(item->cchTextMax - 1));
          std::copy(text.begin(), text.begin() + std::ptrdiff_t(len), item->pszText);
          item->pszText[len] = 0;
        }
      }
      if (item->mask & TVIF_IMAGE) item->iImage = ImageOf(s, n, false);
      if (item->mask & TVIF_SELECTEDIMAGE) item->iSelectedImage = ImageOf(s, n, true);
      if (item->mask & TVIF_PARAM) item->lParam = n->Param;
      if (item->mask & TVIF_STATE) item->state = n->State & item->stateMask;
      if (item->mask & TVIF_CHILDREN) {
        const int children = ChildrenOf(s, n);
        // The children ask may delete the item. The answer is then 0, with the other parts already
        // filled.
        if (!Alive(s, n->Id)) return 0;
        item->cChildren = n->First || children > 0 ? 1 : 0;
      }
      return 1;
    }
    case TVM_SETITEMW: {
      auto* item = reinterpret_cast<const TVITEMW*>(lp);
      if (!item) return 0;
      Node* n = Find(s, item->hItem);
      if (!n) return 0;
      UINT_PTR id = n->Id;
      if (item->mask & TVIF_TEXT) {
        // LPSTR_TEXTCALLBACKW turns the text into a callback. Any other pointer is copied, and
        // null clears the text.
        n->TextCallback = item->pszText == LPSTR_TEXTCALLBACKW;
        n->Text = item->pszText && !n->TextCallback ? String(item->pszText) : String();
        n->TextWidth = -1;
        s.RowsDirty = true;
      }
      if (item->mask & TVIF_IMAGE) n->Image = item->iImage;
      if (item->mask & TVIF_SELECTEDIMAGE) n->SelImage = item->iSelectedImage;
      if (item->mask & TVIF_PARAM) n->Param = item->lParam;
      if (item->mask & TVIF_CHILDREN) n->Children = std::max(I_CHILDRENCALLBACK, item->cChildren);
      InvalidateNode(s, n);
      if (item->mask & TVIF_STATE) {
        // The caret is moved with TVM_SELECTITEM; TVIS_SELECTED here only highlights the item
        // (a tree selecting several items keeps them so). The state image asks the parent first.
        UINT mask = item->stateMask & ~TVIS_EXPANDEDONCE;
        UINT plain = mask & ~TVIS_STATEIMAGEMASK;
        UINT before = n->State;
        n->State = (n->State & ~plain) | (item->state & plain);
        // Expansion set this way sends no TVN_ITEMEXPANDING. The rows are only marked for
        // rebuilding.
        if ((before ^ n->State) & TVIS_EXPANDED) Changed(s);
        if (mask & TVIS_STATEIMAGEMASK) {
          // A refused state-image change still answers 1 while the item lives. Only a lost tree or
          // item answers 0.
          if (!ChangeState(s, n, item->state, TVIS_STATEIMAGEMASK)) return s.Dead || !Alive(s, id) ? 0 : 1;
        }
      }
      return 1;
    }
    // lParam is the mask of the state bits wanted.
    case TVM_GETITEMSTATE: {
      Node* n = Find(s, reinterpret_cast<HTREEITEM>(wp));
      return n ? LRESULT(n->State & UINT(lp)) : 0;
    }
    // lParam points at the item's handle on entry and receives the rectangle. wParam non-zero
    // gives the label's rectangle, zero the whole row. An item that is not shown gives 0.
    case TVM_GETITEMRECT: {
      if (!lp) return 0;
      Node* n = Find(s, *reinterpret_cast<HTREEITEM*>(lp));
      if (!n || !IsShown(n)) return 0;
      Rebuild(s);
      if (n->Row < 0) return 0;
      ItemGeometry g = Geometry(s, st, n);
      *reinterpret_cast<TRect*>(lp) = wp ? g.Text : g.Row;
      return 1;
    }
    case TVM_HITTEST: {
      auto* ht = reinterpret_cast<TVHITTESTINFO*>(lp);
      if (!ht) return 0;
      ht->hItem = HandleOf(HitTest(s, ht->pt, ht->flags));
      return reinterpret_cast<LRESULT>(ht->hItem);
    }
    case TVM_GETCOUNT: return LRESULT(s.Items.size());
    // Only whole rows count.
    case TVM_GETVISIBLECOUNT: return PageRows(s);
    case TVM_ENSUREVISIBLE: {
      Node* n = Find(s, reinterpret_cast<HTREEITEM>(lp));
      return n && EnsureVisible(s, n) ? 1 : 0;
    }
    case TVM_GETIMAGELIST:
      if (wp == TVSIL_NORMAL) return reinterpret_cast<LRESULT>(s.Images);
      if (wp == TVSIL_STATE) return reinterpret_cast<LRESULT>(s.StateImages);
      return 0;
    // Answers the list it replaces. The metrics are redone because the icon heights bound the row
    // height and the widths change.
    case TVM_SETIMAGELIST: {
      HIMAGELIST list = reinterpret_cast<HIMAGELIST>(lp);
      HIMAGELIST old;
      if (wp == TVSIL_NORMAL) {
        old = s.Images;
        s.Images = list;
      } else if (wp == TVSIL_STATE) {
        old = s.StateImages;
        s.StateImages = list;
      } else {
        return 0;
      }
      UpdateMetrics(s);
      Changed(s);
      return reinterpret_cast<LRESULT>(old);
    }
    case TVM_SETBKCOLOR:
    case TVM_SETTEXTCOLOR: {
      COLORREF& slot = msg == TVM_SETBKCOLOR ? s.Back : s.Fore;
      COLORREF old = slot;
      slot = COLORREF(lp);
      InvalidateAll(s);
      // -1 reports the system default colour.
      return old == CLR_NONE ? -1 : LRESULT(old);
    }
    case TVM_GETBKCOLOR: return s.Back == CLR_NONE ? -1 : LRESULT(s.Back);
    case TVM_GETTEXTCOLOR: return s.Fore == CLR_NONE ? -1 : LRESULT(s.Fore);
    case TVM_GETINDENT: return s.Indent;
    case TVM_SETINDENT: {
      // Narrower than a button leaves no room for it; such a request is refused.
      int v = int(INT_PTR(wp));
      // At 96 dpi, any indent under 11 pixels is refused.
      if (v < Scale(s, 9) + 2) return 0;
      s.Indent = v;
      s.CustomIndent = true;
      Changed(s);
      return 1;
    }
    case TVM_GETITEMHEIGHT: return s.ItemHeight;
    case TVM_SORTCHILDREN:
    case TVM_SORTCHILDRENCB: return SortMessage(s, msg, wp, lp) ? 1 : 0;
    case TVM_GETTOOLTIPS: return reinterpret_cast<LRESULT>(TipsOf(s));
    case TVM_SETTOOLTIPS: return reinterpret_cast<LRESULT>(SetTips(s, reinterpret_cast<HWND>(wp)));
    case TVM_SETINSERTMARK: {
      Node* n = lp ? Find(s, reinterpret_cast<HTREEITEM>(lp)) : nullptr;
      if (lp && !n) return 0;
      if (s.Mark) InvalidateNode(s, s.Mark);
      s.Mark = n;
      s.MarkAfter = wp != 0;
      if (n) InvalidateNode(s, n);
      return 1;
    }
    case TVM_SETINSERTMARKCOLOR:
    case TVM_SETLINECOLOR: {
      COLORREF& slot = msg == TVM_SETLINECOLOR ? s.Line : s.MarkColor;
      COLORREF old = slot;
      slot = COLORREF(lp);
      InvalidateRect(s.Hwnd, nullptr, true);
      return LRESULT(old);
    }
    case TVM_GETINSERTMARKCOLOR: return LRESULT(s.MarkColor);
    case TVM_GETLINECOLOR: return LRESULT(s.Line);
    case TVM_SETITEMHEIGHT: {
      int old = s.ItemHeight;
      int v = int(INT_PTR(wp));
      // -1 returns to the automatic height. Any other value is kept through later metric updates.
      // An odd 17 becomes 16 unless TVS_NONEVENHEIGHT is set. The previous height is answered.
      if (v == -1) {
        s.CustomHeight = false;
      } else {
        // Below 1 is taken as 1; an odd height is rounded down to an even one (never to 0).
        v = std::max(v, 1);
        s.CustomHeight = true;
        s.ItemHeight = (st & TVS_NONEVENHEIGHT) ? v : std::max(2, v & ~1);
      }
      UpdateMetrics(s);
      Changed(s);
      return old;
    }
    case TVM_EDITLABELW: {
      // Label editing answers only under TVS_EDITLABELS.
      if (!(st & TVS_EDITLABELS)) return 0;
      return reinterpret_cast<LRESULT>(BeginEdit(s, Find(s, reinterpret_cast<HTREEITEM>(lp))));
    }
    case TVM_ENDEDITLABELNOW:
      if (!s.Editor.Window()) return 0;
      // wParam non-zero cancels, zero commits.
      EndEdit(s, wp != 0);
      return 1;
    case TVM_GETEDITCONTROL: return reinterpret_cast<LRESULT>(s.Editor.Window());
    default: return DefWindowProcW(s.Hwnd, msg, wp, lp);
  }
}

// The window messages that size, paint, focus and feed input to the tree. Every other message goes
// to ItemMessage.
LRESULT TreeMessage(TreeState& s, UINT msg, WPARAM wp, LPARAM lp) {
  HWND h = s.Hwnd;
  switch (msg) {
    case WM_CREATE:
      UpdateMetrics(s);
      UpdateScroll(s);
      return 0;
    case WM_SETFONT:
      // The tree does not own the font. The underlined copy is made again from it on next use.
      s.Font = reinterpret_cast<HFONT>(wp);
      if (s.HotFont) DeleteObject(s.HotFont);
      s.HotFont = nullptr;
      ForgetTextWidths(s);
      UpdateMetrics(s);
      s.RowsDirty = true;
      if (lp) InvalidateAll(s);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s.Font);
    case WM_SETREDRAW:
      s.Redraw = wp != 0;
      // Turning redraw back on rebuilds the rows, which updates the scroll bars skipped meanwhile,
      // and repaints.
      if (s.Redraw) {
        s.RowsDirty = true;
        Rebuild(s);
        InvalidateRect(h, nullptr, true);
      }
      return 0;
    case WM_STYLECHANGED:
      UpdateMetrics(s);
      Changed(s);
      return 0;
    case WM_DPICHANGED_AFTERPARENT:
      UpdateMetrics(s);
      ForgetTextWidths(s);
      Changed(s);
      return 0;
    // A new client size changes the page, so both scroll positions are pulled back inside their
    // ranges.
    case WM_SIZE:
      Rebuild(s);
      s.Top = std::clamp(s.Top, 0, MaxTop(s));
      s.HPos = std::clamp(s.HPos, 0, MaxHPos(s));
      UpdateScroll(s);
      InvalidateAll(s);
      return 0;
    case WM_ENABLE: InvalidateAll(s); return 0;
    // In a dialog, arrows and characters reach the tree instead of moving the focus.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS: {
      s.Focused = true;
      InvalidateNode(s, s.Sel);
      NMHDR hdr;
      Notify(s, hdr, NM_SETFOCUS);
      return 0;
    }
    case WM_KILLFOCUS: {
      s.Focused = false;
      InvalidateNode(s, s.Sel);
      NMHDR hdr;
      Notify(s, hdr, NM_KILLFOCUS);
      return 0;
    }
    case WM_ERASEBKGND: return 1;  // WM_PAINT fills every pixel
    case WM_PAINT: {
      Rebuild(s);
      // A DC in wParam is painted into directly, with no BeginPaint.
      if (wp) {
        Paint(s, reinterpret_cast<HDC>(wp));
        return 0;
      }
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      Paint(s, dc);
      if (!s.Dead) EndPaint(h, &ps);
      return 0;
    }
    case WM_PRINTCLIENT: Paint(s, reinterpret_cast<HDC>(wp)); return 0;
    case WM_KEYDOWN: KeyDown(s, wp); return 0;
    case WM_CHAR: CharTyped(s, Char(wp)); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      HideLabelTip(s);
      // The focus is taken before the click is handled. SetFocus runs the focus notifications,
      // which may destroy the tree.
      if (GetFocus() != h) {
        SetFocus(h);
        if (s.Dead) return 0;
      }
      MouseDown(s, LParamToPoint(lp), msg == WM_LBUTTONDBLCLK);
      return 0;
    case WM_RBUTTONDOWN: {
      NMHDR hdr;
      Notify(s, hdr, NM_RCLICK);
      return 0;
    }
    case WM_MOUSEMOVE: {
      LabelTipAt(s, LParamToPoint(lp));
      if (s.Dead) return 0;
      if (StyleOf(s) & TVS_TRACKSELECT) {
        UINT flags = 0;
        Node* n = HitTest(s, LParamToPoint(lp), flags);
        SetHot(s, (flags & TVHT_ONITEM) ? n : nullptr);
      }
      // Leave tracking is asked for only when hot tracking or a label tip needs to know the
      // pointer left.
      if (!s.TrackingLeave && ((StyleOf(s) & TVS_TRACKSELECT) || s.TipItem || s.TipPending)) {
        TRACKMOUSEEVENT tme;
        tme.dwFlags = TME_LEAVE;
        tme.hwndTrack = h;
        s.TrackingLeave = TrackMouseEvent(&tme);
      }
      return 0;
    }
    case WM_TIMER:
      // Only the label tip's timer is handled here.
      if (wp != kLabelTipTimer) return DefWindowProcW(h, msg, wp, lp);
      LabelTipDue(s);
      return 0;
    case WM_MOUSELEAVE:
      s.TrackingLeave = false;
      HideLabelTip(s);
      SetHot(s, nullptr);
      return 0;
    case WM_MOUSEWHEEL:
      HideLabelTip(s);
      // Three rows per wheel notch: a delta of -240 scrolls 6 rows down.
      SetTop(s, s.Top - GET_WHEEL_DELTA_WPARAM(wp) / WHEEL_DELTA * 3);
      return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
      HideLabelTip(s);
      Scroll(s, msg == WM_VSCROLL ? SB_VERT : SB_HORZ, wp);
      return 0;
    case WM_DESTROY:
      // The editor is dropped without TVN_ENDLABELEDIT, and a tree-made tip is destroyed. The
      // items are deleted with their notifications unless the parent is being asked, in which case
      // the teardown in TreeViewWndProc keeps them.
      s.Editor.Forget();
      s.Editing = nullptr;
      if (s.OwnTips && s.Tips && IsWindow(s.Tips)) DestroyWindow(s.Tips);
      s.Tips = nullptr;
      if (!s.Asking) DeleteAll(s);  // else the items are kept until the state goes
      return 0;
    default: return ItemMessage(s, msg, wp, lp);
  }
}

}  // namespace

// Runs each message through TreeMessage on the window's state. The state is made with the Root at
// level -1 and torn down by the second lambda.
LRESULT TreeViewWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return StatefulWindowProc(
      ControlStates<TreeState>(), hwnd, msg, wp, lp, TreeMessage, [](TreeState& s, LPARAM) { s.Root.Level = -1; },
      [](TreeState& s) {
        if (s.HotFont) DeleteObject(s.HotFont);
        s.HotFont = nullptr;
        // While a TVN_GETDISPINFO is under way, the nodes move to Retired instead of being freed,
        // so the frames still using them stay valid as long as the state lives.
        if (s.Asking) {
          for (auto& [id, n] : s.Items) s.Retired.push_back(std::move(n));
        } else {
          s.Rows.clear();
        }
        s.Items.clear();
      });
}

}  // namespace vcl
