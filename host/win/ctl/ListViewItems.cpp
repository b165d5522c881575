// The list view's items and columns: ranges of selected owner-data items, inserting (sorted
// styles by binary search), deleting, reading and writing items, sorting that survives any
// comparator, finding, walking by state, and the columns mirrored in the report header.
#include <algorithm>

#include "host/rtl/CaseFold.h"
#include "host/win/WinUser.h"
#include "host/win/ctl/Header.h"
#include "host/win/ctl/ListViewState.h"
#include "host/win/ctl/RobustSort.h"

namespace vcl::lv {

// ---- ranges -----------------------------------------------------------------------------------

bool TRangeSet::Contains(int i) const {
  // R holds sorted, disjoint half-open ranges [first, second). upper_bound finds the first range
  // starting after i, so only the range before it can hold i. With R = {[2,5), [8,10)}, i = 4
  // falls in [2,5), while i = 5 fails because 5 < 5 is false.
  auto it = std::upper_bound(R.begin(), R.end(), i, [](int v, const std::pair<int, int>& r) { return v < r.first; });
  return it != R.begin() && i < std::prev(it)->second;
}

// Keeps R sorted and disjoint. The lower_bound below finds the first range ending at or after
// `from`, so a range ending exactly at `from` is merged as well.
void TRangeSet::Add(int from, int to) {
  if (from >= to) return;
  // Every range touching [from, to) merges into one.
  auto first = std::lower_bound(R.begin(), R.end(), from, [](const std::pair<int, int>& r, int v) { return r.second < v; });
  // The loop also takes ranges starting exactly at `to`, so ranges that only touch are joined.
  // With R = {[2,5), [8,10)}, Add(5, 8) absorbs both and leaves {[2,10)}.
  auto last = first;
  while (last != R.end() && last->first <= to) {
    from = std::min(from, last->first);
    to = std::max(to, last->second);
    ++last;
  }
  // erase returns the position of the gap, so inserting there keeps R in order.
  first = R.erase(first, last);
  R.insert(first, {from, to});
}

void TRangeSet::Remove(int from, int to) {
  if (from >= to) return;
  // One range that straddles both ends splits in two, which is why one extra slot is reserved.
  // Removing [4,6) from [2,10) leaves [2,4) and [6,10).
  std::vector<std::pair<int, int>> out;
  out.reserve(R.size() + 1);
  for (auto& r : R) {
    if (r.second <= from || r.first >= to) {
      out.push_back(r);
      continue;
    }
    if (r.first < from) out.push_back({r.first, from});
    if (r.second > to) out.push_back({to, r.second});
  }
  R.swap(out);
}

// Sums in long long so that many wide ranges cannot overflow an int.
long long TRangeSet::Count() const {
  long long n = 0;
  for (auto& r : R) n += r.second - r.first;
  return n;
}

// Answers the smallest member at or after i, or -1. The search finds the first range ending after
// i. With R = {[2,5)}: NextFrom(0) is 2, NextFrom(3) is 3 and NextFrom(5) is -1.
int TRangeSet::NextFrom(int i) const {
  auto it = std::lower_bound(R.begin(), R.end(), i, [](const std::pair<int, int>& r, int v) { return r.second <= v; });
  if (it == R.end()) return -1;
  return std::max(i, it->first);
}

// Answers the largest member at or before i, or -1. With R = {[2,5)}: PrevFrom(9) is 4,
// PrevFrom(3) is 3 and PrevFrom(1) is -1.
int TRangeSet::PrevFrom(int i) const {
  auto it = std::upper_bound(R.begin(), R.end(), i, [](int v, const std::pair<int, int>& r) { return v < r.first; });
  if (it == R.begin()) return -1;
  --it;
  return std::min(i, it->second - 1);
}

namespace {

// Compares case-folded characters one by one. If one text is a prefix of the other, the shorter
// sorts first, so "ab" against "ABC" gives -1.
int CompareNoCase(StringView a, StringView b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    Char x = FoldCase(a[i]), y = FoldCase(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Indexes at or after `from` move by `by` (an insertion, or a deletion with by = -1).
void ShiftIndexes(ListState& s, int from, int by) {
  // Index -1 (none) never satisfies *p >= from for a non-negative `from`, so cleared indexes stay
  // -1.
  for (int* p : {&s.Focus, &s.Mark, &s.Hot, &s.Editing, &s.PressItem})
    if (*p >= from) *p += by;
}


}  // namespace

// ---- items ----------------------------------------------------------------------------------



void Changed(ListState& s) {
  // Every structural change resets WidestText to -1. The scroll position is clamped before the
  // scroll bars are updated, and then everything is repainted.
  s.WidestText = -1;
  ClampScroll(s);
  UpdateScroll(s);
  InvalidateAll(s);
}

int InsertItem(ListState& s, const LVITEMW* in) {
  // Owner-data lists keep their items in the parent, and only whole items (sub-item 0) can be
  // inserted. Each of these cases answers -1.
  if (!in || OwnerData(s) || in->iSubItem != 0) return -1;
  auto item = std::make_unique<Item>();
  if (in->mask & LVIF_TEXT) {
    // The callback marker is compared as a pointer and is never copied; the text is then asked of
    // the parent.
    if (in->pszText == LPSTR_TEXTCALLBACKW) item->TextCallback = true;
    else if (in->pszText) item->Text = in->pszText;
  }
  if (in->mask & LVIF_IMAGE) item->Image = in->iImage;
  if (in->mask & LVIF_PARAM) item->Param = in->lParam;
  if (in->mask & LVIF_INDENT) item->Indent = std::max(0, in->iIndent);
  UINT focus = 0;
  if (in->mask & LVIF_STATE) {
    // Focus is kept out of the stored state. It is applied to s.Focus only once the final index
    // `at` is known.
    item->State = in->state & in->stateMask & ~LVIS_FOCUSED;
    focus = in->state & in->stateMask & LVIS_FOCUSED;
    if (StyleOf(s) & LVS_SINGLESEL) item->State &= ~LVIS_SELECTED;  // selected later, with notice
  }
  // With check boxes, an item given no state image gets index 1 (unchecked) in bits 12..15.
  if ((s.ExStyle & LVS_EX_CHECKBOXES) && !(item->State & LVIS_STATEIMAGEMASK)) item->State |= 1u << 12;
  int n = int(s.Items.size());
  // Out-of-range positions clamp. With 3 items, -5 becomes 0 and 1000 becomes 3, which appends.
  int at = std::clamp(in->iItem, 0, n);
  DWORD st = StyleOf(s);
  // Callback captions have no stored text to compare, so those items keep the clamped position.
  if ((st & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) && !item->TextCallback) {
    // Sorted lists insert by binary search, after equal captions.
    bool down = st & LVS_SORTDESCENDING;
    // upper_bound lands after equal captions, and `down` flips the test for descending order. In
    // ascending order over "a", "b", "b", "c", inserting "B" gives index 3.
    auto pos = std::upper_bound(s.Items.begin(), s.Items.end(), item->Text, [&](const String& t, const std::unique_ptr<Item>& e) {
      int c = CompareNoCase(t, e->Text);
      return down ? c > 0 : c < 0;
    });
    at = int(pos - s.Items.begin());
  }
  // Param is read before `item` is moved into the list.
  LPARAM param = item->Param;
  s.Items.insert(s.Items.begin() + at, std::move(item));
  // Generation changes on every insert, delete or reorder, which is how SortItems detects a list
  // changed under it.
  ++s.Generation;
  // The shift must come before Focus is set, or the new focus would be moved as well.
  ShiftIndexes(s, at, 1);
  if (focus) s.Focus = at;
  Changed(s);
  NMLISTVIEW nm;
  nm.iItem = at;
  nm.lParam = param;
  Notify(s, nm.hdr, LVN_INSERTITEM);
  return at;
}

// Removes item i; its LVN_DELETEITEM goes out after it has left the list.
bool DeleteItem(ListState& s, int i) {
  if (!Valid(s, i)) return false;
  // The label being edited belongs to the item going away, so the edit is dropped.
  if (i == s.Editing) {
    s.Editor.Abandon();
    s.Editing = -1;
  }
  // Each range bound past i drops by one. Selection [3,7) becomes [3,6) when item 5 goes. A lone
  // [5,6) becomes the empty [5,5), which Add ignores.
  if (OwnerData(s)) {
    // The parent owns the items: the count drops and the selection closes up.
    std::vector<std::pair<int, int>> old = s.OwnerSel.Ranges();
    s.OwnerSel.Clear();
    for (auto r : old) {
      int a = r.first > i ? r.first - 1 : r.first;
      int b = r.second > i ? r.second - 1 : r.second;
      s.OwnerSel.Add(a, b);
    }
    --s.OwnerCount;
  }
  // Holds the removed Item until its notice has gone out, so its Param can still be reported.
  std::unique_ptr<Item> gone;
  if (!OwnerData(s)) {
    gone = std::move(s.Items[size_t(i)]);
    s.Items.erase(s.Items.begin() + i);
  }
  ++s.Generation;
  // Indexes equal to i are cleared before the shift, so they are not moved onto a neighbour.
  // Editing was handled above.
  for (int* p : {&s.Focus, &s.Mark, &s.Hot, &s.PressItem})
    if (*p == i) *p = -1;
  ShiftIndexes(s, i + 1, -1);
  Changed(s);
  NMLISTVIEW nm;
  nm.iItem = i;
  // Owner-data items have no stored Param, so their notice carries 0.
  nm.lParam = gone ? gone->Param : 0;
  Notify(s, nm.hdr, LVN_DELETEITEM);
  return true;
}

void DeleteAll(ListState& s) {
  if (s.Editor.Window()) s.Editor.Abandon();
  s.Editing = -1;
  NMLISTVIEW nm;
  nm.iItem = -1;
  // LVN_DELETEALLITEMS goes out before anything is removed. A non-zero reply suppresses the
  // per-item LVN_DELETEITEM notices. The function stops if the list was marked Dead meanwhile.
  bool quiet = Notify(s, nm.hdr, LVN_DELETEALLITEMS) != 0;
  if (s.Dead) return;
  // The items move to a local vector, so the list is already empty while the per-item notices run.
  std::vector<std::unique_ptr<Item>> gone;
  gone.swap(s.Items);
  s.OwnerCount = 0;
  s.OwnerSel.Clear();
  s.Focus = s.Mark = s.Hot = s.PressItem = -1;
  s.Top = s.HPos = 0;
  ++s.Generation;
  Changed(s);
  if (quiet) return;
  for (size_t k = 0; k < gone.size() && !s.Dead; ++k) {
    NMLISTVIEW one;
    // Each notice reports the item's former index, in order from 0.
    one.iItem = int(k);
    one.lParam = gone[k]->Param;
    Notify(s, one.hdr, LVN_DELETEITEM);
  }
}

void SetItemCount(ListState& s, int count, LPARAM flags) {
  // A negative count becomes 0. Without owner data the count only reserves room and changes
  // nothing visible.
  count = std::max(0, count);
  if (!OwnerData(s)) {
    s.Items.reserve(size_t(count));  // a hint only
    return;
  }
  s.OwnerCount = count;
  // Selection at or past the new count is dropped, and the same goes for focus, mark, hot and
  // pressed items and any label edit.
  s.OwnerSel.Truncate(count);
  for (int* p : {&s.Focus, &s.Mark, &s.Hot, &s.PressItem})
    if (*p >= count) *p = -1;
  if (s.Editing >= count) {
    s.Editor.Abandon();
    s.Editing = -1;
  }
  ++s.Generation;
  s.WidestText = -1;
  // LVSICF_NOSCROLL skips clamping the scroll position and LVSICF_NOINVALIDATEALL skips the full
  // repaint; the scroll bars are updated either way.
  if (!(flags & LVSICF_NOSCROLL)) ClampScroll(s);
  UpdateScroll(s);
  if (!(flags & LVSICF_NOINVALIDATEALL)) InvalidateAll(s);
}

// Copies text into an LVITEMW's buffer; answers the length copied.
int CopyOut(StringView text, Char* out, int cap) {
  // The copy is cut to cap - 1 characters and always terminated. With "hello" and cap 4 it writes
  // "hel" and returns 3. A null buffer or cap <= 0 writes nothing.
  if (!out || cap <= 0) return 0;
  size_t len = std::min(text.size(), size_t(cap - 1));
  std::copy(text.begin(), text.begin() + std::ptrdiff_t(len), out);
  out[len] = 0;
  return int(len);
}

void SetText(ListState& s, int i, int sub, const Char* text) {
  // Owner-data lists, bad indexes and negative sub-items are ignored without any answer.
  if (OwnerData(s) || !Valid(s, i) || sub < 0) return;
  Item& it = *s.Items[size_t(i)];
  bool callback = text == LPSTR_TEXTCALLBACKW;
  // Both null and the callback marker store an empty text; the callback flag is kept separately.
  String value = callback || !text ? String() : String(text);
  if (sub == 0) {
    it.Text = std::move(value);
    it.TextCallback = callback;
    s.WidestText = -1;
  } else {
    // Sub-item k lives in Subs[k - 1], and Subs grows on demand. Writing sub 3 when Subs has 1
    // entry resizes it to 3.
    if (it.Subs.size() < size_t(sub)) it.Subs.resize(size_t(sub));
    it.Subs[size_t(sub - 1)].Text = std::move(value);
    it.Subs[size_t(sub - 1)].Callback = callback;
  }
  InvalidateItem(s, i);
}

bool GetItem(ListState& s, LVITEMW* item) {
  if (!item || !Valid(s, item->iItem) || item->iSubItem < 0) return false;
  int i = item->iItem, sub = item->iSubItem;
  if (item->mask & LVIF_TEXT) CopyOut(TextOf(s, i, sub), item->pszText, item->cchTextMax);
  // The Dead and validity checks are repeated after the text copy, so the other fields are read
  // only if the item is still there.
  if (s.Dead || !Valid(s, i)) return false;
  if (item->mask & LVIF_IMAGE) item->iImage = ImageOf(s, i, sub);
  if (item->mask & LVIF_STATE) item->state = StateOf(s, i, item->stateMask);
  // Owner-data items leave lParam and iIndent as the caller set them.
  if (!OwnerData(s)) {
    if (item->mask & LVIF_PARAM) item->lParam = s.Items[size_t(i)]->Param;
    if (item->mask & LVIF_INDENT) item->iIndent = s.Items[size_t(i)]->Indent;
  }
  return true;
}

bool SetItem(ListState& s, const LVITEMW* item) {
  if (!item || !Valid(s, item->iItem) || item->iSubItem < 0) return false;
  int i = item->iItem, sub = item->iSubItem;
  // Owner-data items only accept state changes on sub-item 0; anything else fails.
  if (OwnerData(s)) {
    if (!(item->mask & LVIF_STATE) || sub) return false;
    return ChangeState(s, i, item->state, item->stateMask);
  }
  Item& it = *s.Items[size_t(i)];
  if (item->mask & LVIF_TEXT) SetText(s, i, sub, item->pszText);
  if (item->mask & LVIF_IMAGE) {
    if (sub == 0) it.Image = item->iImage;
    else {
      if (it.Subs.size() < size_t(sub)) it.Subs.resize(size_t(sub));
      it.Subs[size_t(sub - 1)].Image = item->iImage;
    }
  }
  // Param and indent belong to the whole item and are ignored when a sub-item is addressed.
  if (sub == 0) {
    if (item->mask & LVIF_PARAM) it.Param = item->lParam;
    if (item->mask & LVIF_INDENT) it.Indent = std::max(0, item->iIndent);
  }
  InvalidateItem(s, i);
  // State goes last, after the other fields and the repaint, and ChangeState's result becomes the
  // answer.
  if ((item->mask & LVIF_STATE) && sub == 0) return ChangeState(s, i, item->state, item->stateMask);
  return true;
}


// LVM_SORTITEMS (by lParams) and LVM_SORTITEMSEX (by the indexes the items had when the sort
// began). A comparator that changes the list ends the sort with the list as it left it.
bool SortItems(ListState& s, PFNLVCOMPARE compare, LPARAM data, bool byIndex) {
  if (!compare || OwnerData(s)) return false;
  // Reordering would move the item being edited, so any label edit is dropped first.
  if (s.Editor.Window()) {
    s.Editor.Abandon();
    s.Editing = -1;
  }
  // Snapshots the lParams, so the comparator sees fixed values whatever happens to the items.
  std::vector<LPARAM> params(s.Items.size());
  for (size_t k = 0; k < params.size(); ++k) params[k] = s.Items[k]->Param;
  std::vector<int> order(params.size());
  for (size_t k = 0; k < order.size(); ++k) order[k] = int(k);
  // Once the list changes or dies, the comparator answers false for every pair, so RobustSort can
  // finish. The result is then thrown away below and the list stays as the comparator left it.
  UINT generation = s.Generation;
  RobustSort(order, [&](int a, int b) {
    if (s.Dead || s.Generation != generation) return false;
    LPARAM x = byIndex ? LPARAM(a) : params[size_t(a)], y = byIndex ? LPARAM(b) : params[size_t(b)];
    return compare(x, y, data) < 0;
  });
  if (s.Dead || s.Generation != generation || order.size() != s.Items.size()) return false;
  // order[k] is the old index now at position k, so an old index is found by searching order. With
  // order {2,0,1}, old focus 0 becomes 1.
  auto remap = [&](int& index) {
    if (index < 0) return;
    index = int(std::find(order.begin(), order.end(), index) - order.begin());
  };
  std::vector<std::unique_ptr<Item>> sorted(order.size());
  for (size_t k = 0; k < order.size(); ++k) sorted[k] = std::move(s.Items[size_t(order[k])]);
  s.Items.swap(sorted);
  for (int* p : {&s.Focus, &s.Mark, &s.Hot}) remap(*p);
  ++s.Generation;
  InvalidateAll(s);
  return true;
}

int FindItem(ListState& s, int start, const LVFINDINFOW* fi) {
  if (!fi) return -1;
  int n = Count(s);
  if (OwnerData(s)) {
    NMLVFINDITEMW nm;
    // The parent searches owner-data lists, starting after `start` (-1 starts at 0). A reply that
    // is not a valid index becomes -1.
    nm.iStart = std::max(0, start + 1);
    nm.lvfi = *fi;
    LRESULT r = Notify(s, nm.hdr, LVN_ODFINDITEMW);
    return s.Dead || !Valid(s, int(r)) ? -1 : int(r);
  }
  int from = std::clamp(start + 1, 0, n);
  // Without LVFI_WRAP the search covers from..n-1. With it, all n items are checked, going around.
  // For n = 5, start = 3 the order is 4, 0, 1, 2, 3.
  int span = (fi->flags & LVFI_WRAP) ? n : n - from;
  StringView key = fi->psz ? StringView(fi->psz) : StringView();
  for (int k = 0; k < span; ++k) {
    // max(1, n) keeps the modulo defined; with n = 0 the span is 0 and the loop never runs.
    int i = (from + k) % std::max(1, n);
    // LVFI_PARAM takes precedence; when it is set the string flags are not consulted.
    if (fi->flags & LVFI_PARAM) {
      if (s.Items[size_t(i)]->Param == fi->lParam) return i;
      continue;
    }
    if (!(fi->flags & (LVFI_STRING | LVFI_PARTIAL | LVFI_SUBSTRING))) continue;
    StringView text = TextOf(s, i, 0);
    // LVFI_PARTIAL and LVFI_SUBSTRING both match a case-insensitive prefix. LVFI_STRING alone
    // needs the whole caption to be equal.
    bool prefix = fi->flags & (LVFI_PARTIAL | LVFI_SUBSTRING);
    if (prefix ? StartsWithNoCase(text, key) : CompareNoCase(text, key) == 0) return i;
  }
  return -1;
}

int NextItem(ListState& s, int start, UINT flags) {
  int n = Count(s);
  UINT dir = flags & (LVNI_ABOVE | LVNI_BELOW | LVNI_TOLEFT | LVNI_TORIGHT);
  if (dir) {
    if (!Valid(s, start)) return -1;
    // When several direction flags are given, ABOVE wins over BELOW, BELOW over TOLEFT, and TOLEFT
    // over TORIGHT.
    UINT vk = dir & LVNI_ABOVE ? VK_UP : dir & LVNI_BELOW ? VK_DOWN : dir & LVNI_TOLEFT ? VK_LEFT : VK_RIGHT;
    if (ViewOf(s) == LVS_REPORT && (vk == VK_LEFT || vk == VK_RIGHT)) return -1;
    int to = Neighbour(s, start, vk);
    // A neighbour equal to start means there was nowhere to move.
    return to == start ? -1 : to;
  }
  UINT want = flags & (LVNI_SELECTED | LVNI_FOCUSED | LVNI_CUT | LVNI_DROPHILITED);
  // Asking for focus alone answers the focused item only if it lies after start.
  if (want == LVNI_FOCUSED) return s.Focus > start ? s.Focus : -1;
  int from = std::max(0, start + 1);
  // Selected owner-data items are walked range by range instead of index by index.
  if (OwnerData(s) && (want & LVNI_SELECTED)) {
    for (int i = s.OwnerSel.NextFrom(from); i >= 0 && i < n; i = s.OwnerSel.NextFrom(i + 1))
      if ((StateOf(s, i, want) & want) == want) return i;
    return -1;
  }
  // With no state flags (LVNI_ALL), want is 0 and the first index after start matches.
  for (int i = from; i < n; ++i)
    if ((StateOf(s, i, want) & want) == want) return i;
  return -1;
}

// ---- columns ----------------------------------------------------------------------------------

namespace {

int AutoWidth(ListState& s, int column, bool useHeader) {
  // Measures the column's sub-item text over all items. Owner-data lists measure nothing, so only
  // the padding and the heading count.
  int sub = s.Columns[size_t(column)].SubItem;
  int w = 0;
  if (!OwnerData(s)) {
    for (int i = 0; i < Count(s); ++i) w = std::max(w, TextWidth(s, TextOf(s, i, sub)));
  }
  w += 12;
  // The item column also adds the distance from the column's left edge to the first item's label,
  // which covers the icon and indent.
  if (column == 0) {
    ItemGeometry g = Count(s) ? Geometry(s, 0) : ItemGeometry();
    int x0 = ColumnLeft(s, 0, ColumnOrder(s));
    if (Count(s)) w += g.Label.Left - x0;
  }
  if (useHeader) {
    w = std::max(w, TextWidth(s, s.Columns[size_t(column)].Text) + Scale(s, 12));
    const auto& order = ColumnOrder(s);
    // The last column in display order is widened to reach the client's right edge.
    if (!order.empty() && order.back() == column) {
      // The last column fills what is left of the client.
      int left = ColumnLeft(s, column, order) + s.HPos;
      w = std::max(w, Client(s).Width() - left);
    }
  }
  return w;
}

void SyncHeaderItem(ListState& s, int column, UINT what) {
  if (!s.Header) return;
  const Column& c = s.Columns[size_t(column)];
  HDITEMW hi;
  hi.mask = what;
  hi.cxy = c.Width;
  // The text is copied into a local String whose buffer stays alive for the synchronous send.
  String text = c.Text;
  hi.pszText = text.data();
  // Justification passes through unchanged, and the image flags map to their header equivalents.
  hi.fmt = (c.Fmt & LVCFMT_JUSTIFYMASK) | HDF_STRING | ((c.Fmt & LVCFMT_IMAGE) ? HDF_IMAGE : 0) |
           ((c.Fmt & LVCFMT_BITMAP_ON_RIGHT) ? HDF_BITMAP_ON_RIGHT : 0);
  hi.iImage = c.Image;
  SendMessageW(s.Header, HDM_SETITEMW, WPARAM(column), reinterpret_cast<LPARAM>(&hi));
}

}  // namespace

bool SetColumnWidth(ListState& s, int column, int width) {
  // List view has only column 0, and its width lives in ListColumnWidth.
  if (ViewOf(s) == LVS_LIST) {
    if (column != 0) return false;
    s.ListColumnWidth = std::max(0, width);
    Changed(s);
    return true;
  }
  if (column < 0 || column >= int(s.Columns.size())) return false;
  // The automatic codes are resolved to a pixel width now; the stored width never keeps -1 or -2.
  if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) width = AutoWidth(s, column, width == LVSCW_AUTOSIZE_USEHEADER);
  s.Columns[size_t(column)].Width = std::max(0, width);
  SyncHeaderItem(s, column, HDI_WIDTH);
  Changed(s);
  return true;
}

int InsertColumn(ListState& s, int at, const LVCOLUMNW* in) {
  if (!in || at < 0) return -1;
  at = std::min(at, int(s.Columns.size()));
  Column c;
  if (in->mask & LVCF_FMT) c.Fmt = in->fmt;
  if (in->mask & LVCF_TEXT) c.Text = in->pszText && in->pszText != LPSTR_TEXTCALLBACKW ? String(in->pszText) : String();
  if (in->mask & LVCF_IMAGE) c.Image = in->iImage;
  // SubItem defaults to the insertion position.
  c.SubItem = (in->mask & LVCF_SUBITEM) ? std::max(0, in->iSubItem) : at;
  if (at == 0) c.Fmt &= ~LVCFMT_JUSTIFYMASK;  // the item column is always left-aligned
  int width = (in->mask & LVCF_WIDTH) ? in->cx : 0;
  s.Columns.insert(s.Columns.begin() + at, c);
  if (s.Header) {
    HDITEMW hi;
    hi.mask = HDI_TEXT | HDI_FORMAT | HDI_WIDTH | HDI_IMAGE;
    String text = c.Text;
    hi.pszText = text.data();
    hi.fmt = (c.Fmt & LVCFMT_JUSTIFYMASK) | HDF_STRING;
    hi.iImage = c.Image;
    // The header item starts at width 0. SetColumnWidth below sets the real width and mirrors it
    // to the header.
    hi.cxy = 0;
    SendMessageW(s.Header, HDM_INSERTITEMW, WPARAM(at), reinterpret_cast<LPARAM>(&hi));
    if (s.Dead) return -1;
  }
  // Negative widths other than the two automatic codes become 0.
  if (width < 0 && width != LVSCW_AUTOSIZE && width != LVSCW_AUTOSIZE_USEHEADER) width = 0;
  SetColumnWidth(s, at, width);
  LayoutHeader(s);
  return at;
}

bool DeleteColumn(ListState& s, int column) {
  if (column < 0 || column >= int(s.Columns.size())) return false;
  s.Columns.erase(s.Columns.begin() + column);
  // The header item at the same index goes too. Other columns keep their SubItem numbers.
  if (s.Header) SendMessageW(s.Header, HDM_DELETEITEM, WPARAM(column), 0);
  Changed(s);
  return true;
}

bool GetColumn(ListState& s, int column, LVCOLUMNW* out) {
  if (!out || column < 0 || column >= int(s.Columns.size())) return false;
  const Column& c = s.Columns[size_t(column)];
  if (out->mask & LVCF_FMT) out->fmt = c.Fmt;
  if (out->mask & LVCF_WIDTH) out->cx = c.Width;
  if (out->mask & LVCF_TEXT) CopyOut(c.Text, out->pszText, out->cchTextMax);
  if (out->mask & LVCF_SUBITEM) out->iSubItem = c.SubItem;
  if (out->mask & LVCF_IMAGE) out->iImage = c.Image;
  if (out->mask & LVCF_ORDER) {
    const auto& order = ColumnOrder(s);
    // iOrder is the column's position in display order.
    out->iOrder = int(std::find(order.begin(), order.end(), column) - order.begin());
  }
  return true;
}

bool SetColumn(ListState& s, int column, const LVCOLUMNW* in) {
  if (!in || column < 0 || column >= int(s.Columns.size())) return false;
  Column& c = s.Columns[size_t(column)];
  UINT what = 0;
  // The comma operator also records which header fields changed. Column 0 loses any justification,
  // as on insert.
  if (in->mask & LVCF_FMT) c.Fmt = column == 0 ? in->fmt & ~LVCFMT_JUSTIFYMASK : in->fmt, what |= HDI_FORMAT;
  if (in->mask & LVCF_TEXT) c.Text = in->pszText && in->pszText != LPSTR_TEXTCALLBACKW ? String(in->pszText) : String(), what |= HDI_TEXT;
  if (in->mask & LVCF_SUBITEM) c.SubItem = std::max(0, in->iSubItem);
  if (in->mask & LVCF_IMAGE) c.Image = in->iImage, what |= HDI_IMAGE;
  // Only the changed header fields are sent; `what` stays 0 when only sub-item, width or order
  // were given.
  SyncHeaderItem(s, column, what);
  // Width goes through SetColumnWidth, so the automatic codes work here as well.
  if (in->mask & LVCF_WIDTH) SetColumnWidth(s, column, in->cx);
  if (in->mask & LVCF_ORDER) {
    auto order = ColumnOrder(s);
    auto it = std::find(order.begin(), order.end(), column);
    if (it != order.end()) {
      order.erase(it);
      // The requested order position is clamped to the range of the display order.
      order.insert(order.begin() + std::clamp(in->iOrder, 0, int(order.size())), column);
      SendMessageW(s.Header, HDM_SETORDERARRAY, order.size(), reinterpret_cast<LPARAM>(order.data()));
      s.OrderDirty = true;
    }
  }
  InvalidateAll(s);
  return true;
}

}  // namespace vcl::lv
