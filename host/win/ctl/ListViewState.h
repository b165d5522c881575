// The list view's state shared by its three files: messages, selection and input
// (ListView.cpp), layout, hit testing and scrolling (ListViewLayout.cpp), and painting
// (ListViewPaint.cpp). Not for use outside the list view.
#pragma once
#include <memory>
#include <vector>

#include "host/win/ctl/LabelEditor.h"
#include "host/win/ctl/ListView.h"
#include "host/win/ctl/TypeAhead.h"

namespace vcl::lv {

struct SubItem {
  String Text;
  bool Callback = false;
  int Image = -1;
};

struct Item {
  String Text;
  bool TextCallback = false;
  int Image = -1;
  UINT State = 0;  // every state bit but LVIS_FOCUSED (kept as ListState::Focus)
  LPARAM Param = 0;
  int Indent = 0;
  std::vector<SubItem> Subs;  // sub-item k + 1 at [k]
};

struct Column {
  String Text;
  int Fmt = LVCFMT_LEFT;
  int Width = 0;
  int SubItem = 0;
  int Image = -1;
};

// Sorted, disjoint, non-adjacent half-open ranges of indexes: the selection of an owner-data
// list, so that selecting a million items costs what ten do.
class TRangeSet {
 public:
  bool Contains(int i) const;
  void Add(int from, int to);     // [from, to)
  void Remove(int from, int to);  // [from, to)
  void Clear() { R.clear(); }
  long long Count() const;
  // The first index >= i in the set, or -1.
  int NextFrom(int i) const;
  // The last index <= i in the set, or -1.
  int PrevFrom(int i) const;
  void Truncate(int count) { Remove(count, 0x7FFFFFFF); }
  bool Empty() const { return R.empty(); }
  const std::vector<std::pair<int, int>>& Ranges() const { return R; }

 private:
  std::vector<std::pair<int, int>> R;
};

// The rectangles of an item in client coordinates.
struct ItemGeometry {
  TRect Bounds;  // the whole item (report: the row across the columns)
  TRect State;   // the check box or state image; empty without one
  TRect Icon;    // the image cell (small-icon view: with the check box slot)
  TRect Label;   // the caption's cell
  TRect Select;  // what a selection highlights
};

struct ListState {
  ListState() = default;
  ListState(const ListState&) = delete;
  ListState& operator=(const ListState&) = delete;
  ~ListState();  // frees the scaled font, once no paint can have it selected
  HWND Hwnd = nullptr;
  bool Dead = false;
  HWND Header = nullptr;
  int HeaderH = 0;      // the header's height as last placed; 0 when hidden
  DWORD ExStyle = 0;
  std::vector<std::unique_ptr<Item>> Items;
  int OwnerCount = 0;   // LVS_OWNERDATA: the item count
  TRangeSet OwnerSel;   // LVS_OWNERDATA: the selection
  std::vector<Column> Columns;
  std::vector<int> Order;  // the display order as last read from the header
  bool OrderDirty = true;
  int Focus = -1;       // the focused item
  int Mark = -1;        // the selection mark: the anchor of Shift extensions
  int Hot = -1;
  // Scrolling: report view rows and pixels; list view columns; icon views pixels.
  int Top = 0;          // report: first row; list: first column; icon views: y offset in pixels
  int HPos = 0;         // report: x offset in pixels
  int ItemHeight = 0;   // report, list and small-icon rows
  int CheckSide = 13;   // the check box's side: the style's, else 13 pixels at the window's density
  int ListColumnWidth = 0;  // list view; 0: from the widest caption
  bool Redraw = true;
  bool Focused = false;
  bool TrackingLeave = false;
  HFONT Font = nullptr;
  HFONT ScaledFont = nullptr;
  int ScaledFontDpi = 0;
  HIMAGELIST Large = nullptr, Small = nullptr, StateList = nullptr;
  COLORREF Back = CLR_NONE, TextBack = CLR_NONE, Fore = CLR_NONE;
  String DispText;      // the last text asked of the parent
  int WidestText = -1;  // cached for list and small-icon views; -1: measure again
  TLabelEditor Editor;
  int Editing = -1;
  TTypeAhead TypeAhead{kListViewTypeAheadMs};
  UINT Generation = 0;  // changes whenever items are inserted, deleted or moved
  // A press waiting to become a click, a drag or a second click on a selected label.
  int PressItem = -1;
  TPoint PressPoint;
  bool PressWasSelected = false;
};

using ListPtr = std::shared_ptr<ListState>;

// ---- shared helpers (ListView.cpp) -----------------------------------------------------------
DWORD StyleOf(const ListState& s);
DWORD ViewOf(const ListState& s);
int Scale(const ListState& s, int v);
TRect Client(const ListState& s);
int Count(const ListState& s);
bool Valid(const ListState& s, int i);
bool OwnerData(const ListState& s);
UINT StateOf(ListState& s, int i, UINT mask);
HFONT FontOf(ListState& s);
LRESULT Notify(ListState& s, NMHDR& hdr, UINT code);
// The item's text (sub = 0) or a sub-item's, asking the parent for callback texts; empty for
// a bad index. The view is valid until the next call.
StringView TextOf(ListState& s, int i, int sub);
int ImageOf(ListState& s, int i, int sub);
void InvalidateItem(ListState& s, int i);
void InvalidateAll(ListState& s);

// Sets the state bits `mask` of item i (-1: every item) to `state`, asking the parent first
// (LVN_ITEMCHANGING); false when refused, or when the item or the control did not survive.
bool ChangeState(ListState& s, int i, UINT state, UINT mask);

// ---- items and columns (ListViewItems.cpp) --------------------------------------------------
// After a change of the items: measures again, clamps the scrolling, repaints.
void Changed(ListState& s);
int InsertItem(ListState& s, const LVITEMW* item);  // the index, or -1
bool DeleteItem(ListState& s, int i);
void DeleteAll(ListState& s);
void SetItemCount(ListState& s, int count, LPARAM flags);
// Copies text into a caller's buffer of `cap` characters; answers the length copied.
int CopyOut(StringView text, Char* out, int cap);
void SetText(ListState& s, int i, int sub, const Char* text);
bool GetItem(ListState& s, LVITEMW* item);
bool SetItem(ListState& s, const LVITEMW* item);
bool SortItems(ListState& s, PFNLVCOMPARE compare, LPARAM data, bool byIndex);
int FindItem(ListState& s, int start, const LVFINDINFOW* find);
int NextItem(ListState& s, int start, UINT flags);
bool SetColumnWidth(ListState& s, int column, int width);
int InsertColumn(ListState& s, int at, const LVCOLUMNW* column);
bool DeleteColumn(ListState& s, int column);
bool GetColumn(ListState& s, int column, LVCOLUMNW* out);
bool SetColumn(ListState& s, int column, const LVCOLUMNW* in);

// ---- layout (ListViewLayout.cpp) ------------------------------------------------------------
void UpdateMetrics(ListState& s);
int CheckSize(const ListState& s);
bool HasCheckBoxes(const ListState& s);
TSize IconSize(HIMAGELIST list);
int TextWidth(ListState& s, StringView text);
int HeaderHeight(ListState& s);
void LayoutHeader(ListState& s);
// The columns' indexes in display order, read from the header once per message (the result
// lives until the next message reaches the control).
const std::vector<int>& ColumnOrder(ListState& s);
// The left edge of a column in report view (scrolled), and the total width.
int ColumnLeft(ListState& s, int column, const std::vector<int>& order);
int ColumnsWidth(const ListState& s);
ItemGeometry Geometry(ListState& s, int i);
// The cell of sub-item `column` of item i in report view.
TRect SubItemRect(ListState& s, int i, int column, const std::vector<int>& order);
int HitTest(ListState& s, TPoint p, UINT& flags, int* subItem = nullptr);
// Rows per page (report), rows per column (list, small icon), cells per row (icon views).
int RowsPerColumn(ListState& s);
int PerRow(ListState& s);
int CountPerPage(ListState& s);
int TopIndex(ListState& s);
TRect ViewRect(ListState& s);
void UpdateScroll(ListState& s);
void ClampScroll(ListState& s);
// Scrolls by pixels in every view: report rounds dy to rows, list rounds dx to columns.
void ScrollBy(ListState& s, int dx, int dy);
bool EnsureVisible(ListState& s, int i, bool partialOk);
void OnScrollMessage(ListState& s, int bar, WPARAM wp);
// The item `delta` places away in a direction (VK_UP ...) in the view's arrangement.
int Neighbour(ListState& s, int from, UINT vk);

// ---- painting (ListViewPaint.cpp) -----------------------------------------------------------
void Paint(ListState& s, HDC dc);

}  // namespace vcl::lv
