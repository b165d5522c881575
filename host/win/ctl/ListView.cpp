// The list view window class "SysListView32": items with sub-items, states and lParams (or,
// with LVS_OWNERDATA, only a count, with texts asked of the parent and the selection kept as
// ranges), columns shown by a real header child in report view, selection by keys and mouse
// with refusable LVN_ITEMCHANGING, check boxes, label editing through the shared label editor,
// type-ahead, and the LVM_ messages. Items and columns live in ListViewItems.cpp, layout and
// scrolling in ListViewLayout.cpp, painting in ListViewPaint.cpp.
//
// The parent may do anything inside a notification, deleting items or destroying the control
// included: each message holds the state alive, and after every send the control checks that
// it is alive and finds the item it works on again (items are followed by identity, and a
// changed generation tells that indexes moved).
#include "host/win/ctl/ListView.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>

#include "host/gdi/GdiText.h"
#include "host/gdi/ImageList.h"
#include "host/win/WinEvent.h"
#include "host/win/WinUser.h"
#include "host/win/ctl/ControlStates.h"
#include "host/win/ctl/Edit.h"
#include "host/win/ctl/Header.h"
#include "host/win/ctl/ListViewState.h"

namespace vcl::lv {

// ---- shared helpers ---------------------------------------------------------------------------

namespace {

// The state map for list views, keyed by window handle. The window procedure and the label
// editor's end callback both look lists up here, so a callback that comes after the list is gone
// finds nothing.
TControlStateMap<ListState>& Lists() { return ControlStates<ListState>(); }

// Timer id armed by MouseUp and disarmed by BeginEdit, MouseDown and WM_DESTROY. When WM_TIMER
// arrives with this id, editing starts on the focused item if it is still selected.
constexpr UINT_PTR kEditTimer = 0x4C56;  // a slow second click on a selected label

}  // namespace

// The style is read from the window on every call, so a change made with SetWindowLongW is seen at
// once by ViewOf, OwnerData and Count.
DWORD StyleOf(const ListState& s) { return DWORD(GetWindowLongW(s.Hwnd, GWL_STYLE)); }
DWORD ViewOf(const ListState& s) { return StyleOf(s) & LVS_TYPEMASK; }
// Converts a length at 96 DPI to the window's DPI. For example, 40 at 144 DPI gives MulDiv(40,
// 144, 96) = 60.
int Scale(const ListState& s, int v) { return MulDiv(v, int(GetDpiForWindow(s.Hwnd)), 96); }
TRect Client(const ListState& s) {
  TRect r;
  GetClientRect(s.Hwnd, &r);
  return r;
}
bool OwnerData(const ListState& s) { return (StyleOf(s) & LVS_OWNERDATA) != 0; }
// With owner data the count is OwnerCount, set by LVM_SETITEMCOUNT, and no Item objects exist.
// Otherwise the count is the size of the item vector.
int Count(const ListState& s) { return OwnerData(s) ? s.OwnerCount : int(s.Items.size()); }
bool Valid(const ListState& s, int i) { return i >= 0 && i < Count(s); }

// Only the DPI-scaled default font is deleted here; a font handed in by WM_SETFONT is never
// deleted by this code.
ListState::~ListState() {
  if (ScaledFont) DeleteObject(ScaledFont);
}

// A font set by WM_SETFONT wins. Otherwise the stock GUI font is scaled to the window's DPI, and
// it is rebuilt only when the DPI differs from the one it was made for. Once the control is dead,
// the window's DPI is no longer read; the last scaled font or the stock font is returned.
HFONT FontOf(ListState& s) {
  if (s.Font) return s.Font;
  if (s.Dead) return s.ScaledFont ? s.ScaledFont : reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  int dpi = int(GetDpiForWindow(s.Hwnd));
  if (!s.ScaledFont || s.ScaledFontDpi != dpi) {
    if (s.ScaledFont) DeleteObject(s.ScaledFont);
    LOGFONTW lf;
    GetObject(reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)), &lf);
    // Scales the negative character height. For example, -11 at 120 DPI gives MulDiv(-11, 120, 96)
    // = -14 after rounding.
    lf.lfHeight = MulDiv(lf.lfHeight, dpi, 96);
    s.ScaledFont = CreateFontIndirectW(lf);
    s.ScaledFontDpi = dpi;
  }
  return s.ScaledFont;
}

// Fills the header and sends WM_NOTIFY to the parent, returning the parent's answer. It returns 0
// without sending when there is no parent or the control is dead. Callers check s.Dead afterwards,
// because the handler may destroy the control.
LRESULT Notify(ListState& s, NMHDR& hdr, UINT code) {
  hdr.hwndFrom = s.Hwnd;
  hdr.idFrom = UINT_PTR(GetDlgCtrlID(s.Hwnd));
  hdr.code = code;
  HWND parent = GetParent(s.Hwnd);
  if (!parent || s.Dead) return 0;
  return SendMessageW(parent, WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
}

// For owner data, selection comes from the OwnerSel ranges, and any other requested bits are asked
// of the parent. For stored items, every bit comes from Item::State. In both cases the focus bit
// comes from s.Focus alone. The result is cut to the mask.
UINT StateOf(ListState& s, int i, UINT mask) {
  if (!Valid(s, i)) return 0;
  UINT st = 0;
  if (OwnerData(s)) {
    if (s.OwnerSel.Contains(i)) st |= LVIS_SELECTED;
    // The parent is asked only when the caller wants bits beyond selection and focus, so the usual
    // selection tests send no notification.
    if (mask & ~(LVIS_SELECTED | LVIS_FOCUSED)) {
      // Other states (check boxes) are the parent's.
      NMLVDISPINFOW nm;
      nm.item.mask = LVIF_STATE;
      nm.item.iItem = i;
      nm.item.stateMask = mask & ~(LVIS_SELECTED | LVIS_FOCUSED);
      Notify(s, nm.hdr, LVN_GETDISPINFOW);
      st |= nm.item.state & nm.item.stateMask;
    }
  } else {
    st = s.Items[size_t(i)]->State;
  }
  if (i == s.Focus) st |= LVIS_FOCUSED;
  return st & mask;
}

// Stored text is returned directly unless it is marked as a callback. Callback text is copied into
// s.DispText, so the returned view stays valid only until the next TextOf call on this list.
StringView TextOf(ListState& s, int i, int sub) {
  if (!Valid(s, i) || sub < 0) return StringView();
  bool callback = OwnerData(s);
  if (!callback) {
    Item& it = *s.Items[size_t(i)];
    if (sub == 0) {
      if (!it.TextCallback) return it.Text;
      callback = true;
    } else {
      // Sub-item n lives in Subs[n - 1]. A sub-item past the stored ones reads as empty: with two
      // stored sub-items, sub 3 gives an empty view.
      if (size_t(sub) > it.Subs.size()) return StringView();
      if (!it.Subs[size_t(sub - 1)].Callback) return it.Subs[size_t(sub - 1)].Text;
      callback = true;
    }
  }
  // The parent fills a buffer on this stack frame (or answers a pointer of its own), so a
  // handler asking for texts of its own meanwhile cannot pull the buffer away.
  Char local[260] = {};
  NMLVDISPINFOW nm;
  nm.item.mask = LVIF_TEXT;
  nm.item.iItem = i;
  nm.item.iSubItem = sub;
  nm.item.pszText = local;
  nm.item.cchTextMax = int(std::size(local));
  // Stored items pass their lParam so the parent can tell which item is asked about; owner data
  // has only the index.
  if (!OwnerData(s)) nm.item.lParam = s.Items[size_t(i)]->Param;
  Notify(s, nm.hdr, LVN_GETDISPINFOW);
  // DispText is cleared after the send. If the handler called TextOf itself, that call filled
  // DispText, and it is overwritten here with this answer.
  s.DispText.clear();
  if (s.Dead || !nm.item.pszText) return StringView();
  const Char* p = nm.item.pszText;
  // When the answer is in the local buffer, the length stops at 259 characters even if no
  // terminator was written. A pointer of the parent's own is read up to its terminator.
  size_t cap = p == local ? std::size(local) - 1 : size_t(-1);
  size_t len = 0;
  while (len < cap && p[len]) ++len;
  s.DispText.assign(p, len);
  return s.DispText;
}

// A stored image other than I_IMAGECALLBACK is returned as it is. Owner data, and stored callback
// images, send LVN_GETDISPINFOW with iImage preset to -1, and that -1 is returned if the parent
// leaves it.
int ImageOf(ListState& s, int i, int sub) {
  if (!Valid(s, i)) return -1;
  int image = -1;
  if (!OwnerData(s)) {
    Item& it = *s.Items[size_t(i)];
    if (sub == 0) image = it.Image;
    else image = size_t(sub) <= it.Subs.size() ? it.Subs[size_t(sub - 1)].Image : -1;
    if (image != I_IMAGECALLBACK) return image;
  }
  NMLVDISPINFOW nm;
  nm.item.mask = LVIF_IMAGE;
  nm.item.iItem = i;
  nm.item.iSubItem = sub;
  nm.item.iImage = -1;
  Notify(s, nm.hdr, LVN_GETDISPINFOW);
  return s.Dead ? -1 : nm.item.iImage;
}

void InvalidateAll(ListState& s) {
  // Does nothing while WM_SETREDRAW has turned redrawing off, or once the control is dead.
  if (s.Redraw && !s.Dead) InvalidateRect(s.Hwnd, nullptr, true);
}

void InvalidateItem(ListState& s, int i) {
  if (!s.Redraw || !Valid(s, i)) return;
  TRect r = Geometry(s, i).Bounds;
  // In report view the rectangle is widened from x ≤ 0 to the client's right edge, so the whole
  // row repaints even when it is scrolled sideways.
  if (ViewOf(s) == LVS_REPORT) r.Right = std::max(r.Right, Client(s).Right), r.Left = std::min(r.Left, 0);
  InvalidateRect(s.Hwnd, &r, true);
}

namespace {

// ---- following an item through notifications -------------------------------------------------

// An item held across a notification: its index again afterwards, or -1 when it is gone.
struct Held {
  ListState& S;
  // The index at the time the item was taken, used as it is when indexes cannot have moved.
  int Index;
  // The item's identity, used to find it again after indexes moved. It stays null for owner data
  // and for an index that was out of range.
  Item* Ptr = nullptr;
  // A copy of s.Generation. While it still matches, the indexes have not moved and Index is still
  // right.
  UINT Generation;
  Held(ListState& s, int i) : S(s), Index(i), Generation(s.Generation) {
    if (!OwnerData(s) && Valid(s, i)) Ptr = s.Items[size_t(i)].get();
  }
  // A dead control gives -1. Owner data has no identity, so the same index is kept while it is in
  // range. Stored items keep Index while the generation is unchanged; otherwise they are found by
  // pointer with a linear search. For example, item 5 after an insert at 0 is found at 6, and a
  // deleted item gives -1.
  int Now() const {
    if (S.Dead) return -1;
    if (OwnerData(S)) return Valid(S, Index) ? Index : -1;
    if (S.Generation == Generation) return Valid(S, Index) ? Index : -1;
    for (size_t k = 0; k < S.Items.size(); ++k)
      if (S.Items[k].get() == Ptr) return int(k);
    return -1;
  }
};

// Writes state bits with no notification and no repaint. Owner data keeps only the selection, as
// one-item ranges [i, i+1). Stored items keep every bit except focus. Focus is s.Focus for both
// kinds, and clearing focus on an item that does not have it leaves s.Focus alone.
void SetFlagRaw(ListState& s, int i, UINT state, UINT mask) {
  if (OwnerData(s)) {
    if (mask & LVIS_SELECTED) {
      if (state & LVIS_SELECTED) s.OwnerSel.Add(i, i + 1);
      else s.OwnerSel.Remove(i, i + 1);
    }
  } else {
    Item& it = *s.Items[size_t(i)];
    UINT plain = mask & ~LVIS_FOCUSED;
    it.State = (it.State & ~plain) | (state & plain);
  }
  if (mask & LVIS_FOCUSED) {
    if (state & LVIS_FOCUSED) s.Focus = i;
    else if (s.Focus == i) s.Focus = -1;
  }
}

// Tells listeners that item i's selection or check box changed (from `old` to `now`). The
// item's child id is its place walking the accessible elements: in report view each row is
// followed by its cells, one per column.
void TellItemChange(ListState& s, int i, UINT old, UINT now) {
  // The bits that differ. For example, old 0x0002 and now 0 means the selection was removed.
  const UINT changed = old ^ now;
  DWORD event = 0;
  if (changed & LVIS_SELECTED)
    event = !(now & LVIS_SELECTED)        ? EVENT_OBJECT_SELECTIONREMOVE
            : (StyleOf(s) & LVS_SINGLESEL) ? EVENT_OBJECT_SELECTION
                                           : EVENT_OBJECT_SELECTIONADD;
  const bool checked = (changed & LVIS_STATEIMAGEMASK) != 0;
  // Returns before querying the header when nobody listens for the selection event or the
  // state-change event.
  if (!(event && IsWinEventHeard(event)) && !(checked && IsWinEventHeard(EVENT_OBJECT_STATECHANGE))) return;
  LONG child = i + 1;
  if ((StyleOf(s) & LVS_TYPEMASK) == LVS_REPORT && s.Header) {
    const LONG columns = std::max<LONG>(1, LONG(SendMessageW(s.Header, HDM_GETITEMCOUNT, 0, 0)));
    // Each earlier row takes one id for itself plus one per column. With 3 columns, row 0 is 1
    // with cells 2 to 4, row 1 is 5, and row 2 is 2 × 4 + 1 = 9.
    child = LONG(i) * (columns + 1) + 1;
  }
  if (event) NotifyWinEvent(event, s.Hwnd, OBJID_CLIENT, child);
  if (checked) NotifyWinEvent(EVENT_OBJECT_STATECHANGE, s.Hwnd, OBJID_CLIENT, child);
}

// Changes one item's state bits, asking the parent first; false when refused or lost.
bool ChangeOne(ListState& s, int i, UINT state, UINT mask) {
  // The full set of bits reported as old and new state in LVN_ITEMCHANGING and LVN_ITEMCHANGED,
  // whatever the mask.
  UINT all = LVIS_FOCUSED | LVIS_SELECTED | LVIS_CUT | LVIS_DROPHILITED | LVIS_OVERLAYMASK | LVIS_STATEIMAGEMASK;
  if (OwnerData(s)) mask &= LVIS_FOCUSED | LVIS_SELECTED;  // the parent keeps the rest
  UINT old = StateOf(s, i, all);
  UINT next = (old & ~mask) | (state & mask);
  // A change that alters nothing succeeds without any notification.
  if (next == old) return true;
  Held held(s, i);
  NMLISTVIEW nm;
  nm.iItem = i;
  nm.uChanged = LVIF_STATE;
  nm.uOldState = old;
  nm.uNewState = next;
  nm.lParam = OwnerData(s) ? 0 : s.Items[size_t(i)]->Param;
  // A nonzero answer from the parent refuses the change; nothing has been written yet.
  if (Notify(s, nm.hdr, LVN_ITEMCHANGING)) return false;
  i = held.Now();
  if (i < 0) return false;
  // One selected item in a single-selection list, one focused item in any.
  if ((next & LVIS_SELECTED) && !(old & LVIS_SELECTED) && (StyleOf(s) & LVS_SINGLESEL)) {
    for (int k = 0; k < Count(s); ++k) {
      if (k == i || !StateOf(s, k, LVIS_SELECTED)) continue;
      ChangeOne(s, k, 0, LVIS_SELECTED);
      if ((i = held.Now()) < 0) return false;
    }
  }
  // The item holding the focus gives it up first, with notifications, so at most one item is
  // focused.
  if ((next & LVIS_FOCUSED) && s.Focus >= 0 && s.Focus != i) {
    ChangeOne(s, s.Focus, 0, LVIS_FOCUSED);
    if ((i = held.Now()) < 0) return false;
  }
  // The old state is read again because the handlers above may have changed this item.
  old = StateOf(s, i, all);
  SetFlagRaw(s, i, state, mask);
  // The selection mark is set only when there is none. An existing mark is kept here; MoveTo sets
  // it explicitly.
  if (next & LVIS_SELECTED) s.Mark = s.Mark < 0 ? i : s.Mark;
  InvalidateItem(s, i);
  nm.iItem = i;
  nm.uOldState = old;
  nm.uNewState = StateOf(s, i, all);
  TellItemChange(s, i, old, nm.uNewState);
  Notify(s, nm.hdr, LVN_ITEMCHANGED);
  // True only if the item still exists after the LVN_ITEMCHANGED handler ran.
  return held.Now() >= 0;
}

}  // namespace

// i = -1: every item. Owner data changes the selection of all items at once.
bool ChangeState(ListState& s, int i, UINT state, UINT mask) {
  // For one item, the index must be valid. For -1 with owner data and a selection bit, the whole
  // list changes at once: one LVN_ITEMCHANGING and one LVN_ITEMCHANGED with iItem -1, no per-item
  // notifications, and any other bits in the mask are ignored.
  if (i >= 0) return Valid(s, i) && ChangeOne(s, i, state, mask);
  if (OwnerData(s) && (mask & LVIS_SELECTED)) {
    NMLISTVIEW nm;
    nm.iItem = -1;
    nm.uChanged = LVIF_STATE;
    nm.uNewState = state & LVIS_SELECTED;
    // The old state is given as the opposite of the new one, since it is not tracked per item.
    nm.uOldState = state & LVIS_SELECTED ? 0 : LVIS_SELECTED;
    if (Notify(s, nm.hdr, LVN_ITEMCHANGING) || s.Dead) return false;
    if (state & LVIS_SELECTED) {
      if (StyleOf(s) & LVS_SINGLESEL) return false;
      s.OwnerSel.Clear();
      // The range is half-open: a count of 100 selects [0, 100).
      s.OwnerSel.Add(0, s.OwnerCount);
    } else {
      s.OwnerSel.Clear();
    }
    InvalidateAll(s);
    NotifyWinEvent(EVENT_OBJECT_SELECTIONWITHIN, s.Hwnd, OBJID_CLIENT, CHILDID_SELF);
    Notify(s, nm.hdr, LVN_ITEMCHANGED);
    return !s.Dead;
  }
  // Selecting every stored item is refused in a single-selection list before any notification is
  // sent.
  if ((state & mask & LVIS_SELECTED) && (StyleOf(s) & LVS_SINGLESEL)) return false;
  bool ok = true;
  // Focus is taken out of the mask so the -1 form never moves the focus through each item in turn.
  // Each item is changed and notified separately, and the result is false if any change was
  // refused or its item was lost.
  for (int k = 0; k < Count(s) && !s.Dead; ++k)
    if (!ChangeOne(s, k, state, mask & ~LVIS_FOCUSED)) ok = false;
  return ok && !s.Dead;
}

namespace {

bool IsSelected(ListState& s, int i) { return StateOf(s, i, LVIS_SELECTED) != 0; }

int SelectedCount(ListState& s) {
  // The owner-data selection count is clamped to the largest int before it is returned.
  if (OwnerData(s)) return int(std::min<long long>(s.OwnerSel.Count(), 0x7FFFFFFF));
  int n = 0;
  for (auto& it : s.Items) n += (it->State & LVIS_SELECTED) ? 1 : 0;
  return n;
}

// Deselects every item but `keep`; false when the control died.
bool DeselectOthers(ListState& s, int keep) {
  // Owner data sends one LVN_ODSTATECHANGED for the whole range 0 to OwnerCount - 1, reporting the
  // old state as selected. Nothing is sent when nothing is selected or only keep is. With keep -1
  // everything is cleared.
  if (OwnerData(s)) {
    if (s.OwnerSel.Empty() || (s.OwnerSel.Count() == 1 && s.OwnerSel.Contains(keep))) return true;
    Held held(s, keep);
    NMLVODSTATECHANGE nm;
    nm.iFrom = 0;
    nm.iTo = s.OwnerCount - 1;
    nm.uOldState = LVIS_SELECTED;
    // keep stays selected only if it was selected before.
    bool had = keep >= 0 && s.OwnerSel.Contains(keep);
    s.OwnerSel.Clear();
    if (had) s.OwnerSel.Add(keep, keep + 1);
    InvalidateAll(s);
    NotifyWinEvent(EVENT_OBJECT_SELECTIONWITHIN, s.Hwnd, OBJID_CLIENT, CHILDID_SELF);
    Notify(s, nm.hdr, LVN_ODSTATECHANGED);
    return !s.Dead;
  }
  // Stored items are each deselected through ChangeOne. keep is found again on every step because
  // handlers may move it. With keep -1, Now() gives -1, which matches no k.
  Held held(s, keep);
  for (int k = 0; k < Count(s) && !s.Dead; ++k) {
    if (k == held.Now() || !IsSelected(s, k)) continue;
    ChangeOne(s, k, 0, LVIS_SELECTED);
  }
  return !s.Dead;
}

// Selects the items between a and b (inclusive) and no others.
bool SelectRange(ListState& s, int a, int b) {
  // Orders the ends. For example, an anchor of 7 and a click on 3 select items 3 to 7.
  if (a > b) std::swap(a, b);
  if (OwnerData(s)) {
    NMLVODSTATECHANGE nm;
    nm.iFrom = a;
    nm.iTo = b;
    nm.uNewState = LVIS_SELECTED;
    s.OwnerSel.Clear();
    s.OwnerSel.Add(a, b + 1);
    InvalidateAll(s);
    NotifyWinEvent(EVENT_OBJECT_SELECTIONWITHIN, s.Hwnd, OBJID_CLIENT, CHILDID_SELF);
    Notify(s, nm.hdr, LVN_ODSTATECHANGED);
    return !s.Dead;
  }
  // Only items whose selection differs from the wanted one get a ChangeOne, so items that are
  // already right send no notifications.
  for (int k = 0; k < Count(s) && !s.Dead; ++k) {
    bool want = k >= a && k <= b;
    if (want != IsSelected(s, k)) ChangeOne(s, k, want ? LVIS_SELECTED : 0, LVIS_SELECTED);
  }
  return !s.Dead;
}

// The focus and, unless only the focus moves, the selection go to i.
enum class TMove { Select, Extend, FocusOnly, Toggle };

void MoveTo(ListState& s, int i, TMove how) {
  if (!Valid(s, i)) return;
  bool single = StyleOf(s) & LVS_SINGLESEL;
  // In a single-selection list, Extend and FocusOnly act as Select; Toggle is kept.
  if (single && how != TMove::Toggle) how = TMove::Select;
  Held held(s, i);
  switch (how) {
    case TMove::Select:
      // Select focuses and selects i, clears every other item, and moves the mark to i. Each step
      // stops if the item was lost or the change refused.
      if (!ChangeOne(s, i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED)) return;
      if ((i = held.Now()) < 0) return;
      if (!DeselectOthers(s, i) || (i = held.Now()) < 0) return;
      s.Mark = i;
      break;
    case TMove::Extend: {
      // Extend keeps the mark, so repeated Shift moves grow or shrink the range from the same
      // anchor. Without a valid mark, the range is just i.
      int anchor = Valid(s, s.Mark) ? s.Mark : i;
      if (!SelectRange(s, anchor, i) || (i = held.Now()) < 0) return;
      if (!ChangeOne(s, i, LVIS_FOCUSED, LVIS_FOCUSED)) return;
      break;
    }
    case TMove::FocusOnly:
      if (!ChangeOne(s, i, LVIS_FOCUSED, LVIS_FOCUSED)) return;
      break;
    case TMove::Toggle:
      // Toggle flips i's selection, leaves the others alone, focuses i and moves the mark there.
      if (!ChangeOne(s, i, (IsSelected(s, i) ? 0 : LVIS_SELECTED) | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED)) return;
      if ((i = held.Now()) >= 0) s.Mark = i;
      break;
  }
  // Scrolls the item into view if it still exists after all the notifications.
  if ((i = held.Now()) >= 0) EnsureVisible(s, i, false);
}

// Space or a click on the check box: unchecked (1) and checked (2) alternate.
void ToggleCheck(ListState& s, int i) {
  // The state image index sits in bits 12 to 15. For example, a state of 0x2000 gives index 2,
  // which is checked.
  UINT index = StateOf(s, i, LVIS_STATEIMAGEMASK) >> 12;
  // A stored item with no state image has no check box and is left alone. Owner data goes on even
  // with index 0, because the parent holds the real state.
  if (!index && !OwnerData(s)) return;
  UINT next = index == 2 ? 1 : 2;
  // With a custom state image list and no LVS_EX_CHECKBOXES, the index cycles through 1 to count -
  // 1. With 4 images that is 1 → 2 → 3 → 1.
  if (s.StateList && !(s.ExStyle & LVS_EX_CHECKBOXES)) {
    int count = ImageList_GetImageCount(s.StateList);
    next = int(index) + 1 < count ? index + 1 : 1;
  }
  // Owner data stores nothing here. The parent is told of the change, may refuse it, and answers
  // the new state when the item is next drawn.
  if (OwnerData(s)) {
    // The parent keeps the state: it hears of the change and answers the new state.
    NMLISTVIEW nm;
    nm.iItem = i;
    nm.uChanged = LVIF_STATE;
    nm.uOldState = index << 12;
    nm.uNewState = next << 12;
    if (Notify(s, nm.hdr, LVN_ITEMCHANGING) || s.Dead) return;
    InvalidateItem(s, i);
    Notify(s, nm.hdr, LVN_ITEMCHANGED);
    return;
  }
  ChangeOne(s, i, next << 12, LVIS_STATEIMAGEMASK);
}

// ---- label editing ----------------------------------------------------------------------------

void EndEdit(ListState& s, bool cancel);

// Any running edit is committed first. The item is scrolled into view, and the parent is offered
// its text, state and lParam through LVN_BEGINLABELEDITW, where a nonzero answer refuses. The
// editor's rectangle then depends on the view.
HWND BeginEdit(ListState& s, int i) {
  if (s.Editor.Window()) EndEdit(s, false);
  if (s.Dead || !Valid(s, i)) return nullptr;
  KillTimer(s.Hwnd, kEditTimer);
  EnsureVisible(s, i, false);
  Held held(s, i);
  NMLVDISPINFOW nm;
  nm.item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
  nm.item.iItem = i;
  // The text is copied before notifying, because TextOf's view points into DispText, which the
  // handler's own calls can overwrite.
  String text(TextOf(s, i, 0));
  if ((i = held.Now()) < 0) return nullptr;
  nm.item.pszText = text.data();
  // The size counts the terminator.
  nm.item.cchTextMax = int(text.size()) + 1;
  nm.item.state = StateOf(s, i, 0xFFFF);
  nm.item.lParam = OwnerData(s) ? 0 : s.Items[size_t(i)]->Param;
  if (Notify(s, nm.hdr, LVN_BEGINLABELEDITW)) return nullptr;
  if ((i = held.Now()) < 0) return nullptr;
  ItemGeometry g = Geometry(s, i);
  TRect r = g.Label;
  DWORD style = ES_AUTOHSCROLL;
  // Icon view uses a multiline editor that is at least two rows tall.
  if (ViewOf(s) == LVS_ICON) {
    style = ES_MULTILINE | ES_CENTER | ES_AUTOVSCROLL;  // a long label scrolls rather than stops
    r.Bottom = std::max(r.Bottom, r.Top + 2 * s.ItemHeight);
  } else {
    // Other views widen the label by 40 scaled pixels, to at least 80, then clip it to the
    // client's right edge, keeping at least 20. At 96 DPI, a label at 10..50 in a client 300 wide
    // ends at max(90, 90) = 90.
    r.Right = std::max(r.Right + Scale(s, 40), r.Left + Scale(s, 80));
    r.Right = std::min(r.Right, std::max(r.Left + Scale(s, 20), Client(s).Right));
  }
  HWND list = s.Hwnd;
  TLabelEditorOptions o;
  o.Owner = list;
  o.Bounds = r;
  o.Text = text;
  o.Font = FontOf(s);
  o.EditStyle = style;
  // The callback keeps the window handle, not the state. A destroyed list is not found in the map,
  // and the ListPtr keeps the state alive while EndEdit runs.
  o.OnEnd = [list](bool cancelled) {
    auto it = Lists().find(list);
    if (it == Lists().end()) return;
    ListPtr keep = it->second;
    EndEdit(*keep, cancelled);
  };
  HWND edit = s.Editor.Begin(std::move(o));
  if (!edit || (i = held.Now()) < 0) return nullptr;
  // Records the index the edit began on; EndEdit reads and clears it.
  s.Editing = i;
  return edit;
}

void EndEdit(ListState& s, bool cancel) {
  if (!s.Editor.Window()) return;
  // Editing is cleared before the editor ends. The item is followed by identity across End() and
  // across the notification.
  int i = s.Editing;
  s.Editing = -1;
  Held held(s, i);
  String text = s.Editor.End();
  if ((i = held.Now()) < 0) return;
  NMLVDISPINFOW nm;
  nm.item.mask = LVIF_TEXT | LVIF_PARAM;
  nm.item.iItem = i;
  // A null pszText tells the parent the edit was cancelled. The parent's answer only matters when
  // it was not cancelled.
  nm.item.pszText = cancel ? nullptr : text.data();
  nm.item.cchTextMax = int(text.size()) + 1;
  nm.item.lParam = OwnerData(s) ? 0 : s.Items[size_t(i)]->Param;
  LRESULT accept = Notify(s, nm.hdr, LVN_ENDLABELEDITW);
  // The text is stored only if the parent answers nonzero. Owner data keeps nothing, and a
  // callback item's text stays with the parent.
  if (cancel || !accept || (i = held.Now()) < 0 || OwnerData(s)) return;
  if (s.Items[size_t(i)]->TextCallback) return;  // the parent keeps the text
  SetText(s, i, 0, text.c_str());
}

// ---- input ------------------------------------------------------------------------------------

NMITEMACTIVATE Activation(ListState& s, int i, int sub, TPoint p) {
  NMITEMACTIVATE nm;
  nm.iItem = i;
  nm.iSubItem = sub;
  nm.ptAction = p;
  if (Valid(s, i)) {
    nm.uOldState = nm.uNewState = StateOf(s, i, 0xFFFF);
    nm.lParam = OwnerData(s) ? 0 : s.Items[size_t(i)]->Param;
  }
  if (GetKeyState(VK_SHIFT) < 0) nm.uKeyFlags |= LVKF_SHIFT;
  if (GetKeyState(VK_CONTROL) < 0) nm.uKeyFlags |= LVKF_CONTROL;
  if (GetKeyState(VK_MENU) < 0) nm.uKeyFlags |= LVKF_ALT;
  return nm;
}

void Activate(ListState& s, int i) {
  NMITEMACTIVATE nm = Activation(s, i, 0, TPoint());
  Notify(s, nm.hdr, LVN_ITEMACTIVATE);
}

// Report view: the rows in view minus one, so one row overlaps. List view: the rows per column
// times the visible columns minus one; for example, 20 rows, a client 500 wide and items 100 wide
// give 20 × 4 = 80. Icon views: the items per row times the visible rows minus one.
int PageStep(ListState& s) {
  switch (ViewOf(s)) {
    case LVS_REPORT: return std::max(1, RowsPerColumn(s) - 1);
    case LVS_LIST: return RowsPerColumn(s) * std::max(1, Client(s).Width() / std::max(1, Geometry(s, 0).Bounds.Width()) - 1);
    default: {
      int rowH = Count(s) ? std::max(1, Geometry(s, 0).Bounds.Height()) : 1;
      return PerRow(s) * std::max(1, Client(s).Height() / rowH - 1);
    }
  }
}

// LVN_KEYDOWN goes to the parent for every key, before any handling. A `to` of -2 means no move
// was chosen, and -1 means the list is empty.
void KeyDown(ListState& s, WPARAM vk) {
  NMLVKEYDOWN kd;
  kd.wVKey = WORD(vk);
  Notify(s, kd.hdr, LVN_KEYDOWN);
  if (s.Dead) return;
  bool ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
  int n = Count(s);
  int from = Valid(s, s.Focus) ? s.Focus : -1;
  int to = -2;
  switch (vk) {
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
      // In report view, Left and Right scroll 16 scaled pixels sideways instead of moving the
      // focus.
      if (ViewOf(s) == LVS_REPORT && (vk == VK_LEFT || vk == VK_RIGHT)) {
        ScrollBy(s, vk == VK_LEFT ? -Scale(s, 16) : Scale(s, 16), 0);
        return;
      }
      // With no focused item, the first item is taken. Otherwise Neighbour gives the item in the
      // key's direction.
      to = from < 0 ? (n ? 0 : -1) : Neighbour(s, from, UINT(vk));
      break;
    case VK_HOME: to = n ? 0 : -1; break;
    case VK_END: to = n - 1; break;
    // Pages from the focus, clamped to the list. For example, focus 5 with a step of 19 goes to 0.
    case VK_PRIOR: to = n ? std::max(0, (from < 0 ? 0 : from) - PageStep(s)) : -1; break;
    case VK_NEXT: to = n ? std::min(n - 1, (from < 0 ? 0 : from) + PageStep(s)) : -1; break;
    case VK_SPACE:
      if (from < 0) return;
      // Ctrl+Space toggles selection in a multi-selection list. Otherwise Space toggles the check
      // box when there is one, or selects the focused item.
      if (ctrl && !(StyleOf(s) & LVS_SINGLESEL)) MoveTo(s, from, TMove::Toggle);
      else if (s.ExStyle & LVS_EX_CHECKBOXES) ToggleCheck(s, from);
      else if (!IsSelected(s, from)) MoveTo(s, from, TMove::Select);
      return;
    case VK_F2:
      if ((StyleOf(s) & LVS_EDITLABELS) && from >= 0) BeginEdit(s, from);
      return;
    case VK_RETURN: {
      if (from >= 0) Activate(s, from);
      if (s.Dead) return;
      NMHDR hdr;
      // NM_RETURN follows, whether or not there was an item to activate.
      Notify(s, hdr, NM_RETURN);
      return;
    }
    case 'A':
      if (ctrl && !(StyleOf(s) & LVS_SINGLESEL)) ChangeState(s, -1, LVIS_SELECTED, LVIS_SELECTED);
      return;
    default: return;
  }
  if (to < 0) return;
  bool multi = !(StyleOf(s) & LVS_SINGLESEL);
  // Shift extends from the mark, Ctrl moves only the focus, and a plain key selects. A
  // single-selection list always selects.
  MoveTo(s, to, shift && multi ? TMove::Extend : ctrl && multi ? TMove::FocusOnly : TMove::Select);
}

void CharTyped(ListState& s, Char ch) {
  // Control characters are ignored as well as space.
  if (ch <= 0x20) return;  // Space is a key of its own
  int n = Count(s);
  if (!n) return;
  int found;
  if (OwnerData(s)) {
    // The parent searches its own items.
    String key(1, ch);
    LVFINDINFOW fi;
    fi.flags = LVFI_PARTIAL | LVFI_WRAP | LVFI_STRING;
    fi.psz = key.c_str();
    // The parent's search gets only the one character just typed, searching partially and wrapping
    // from the focused item.
    s.TypeAhead.Find(ch, s.Focus, 0, [](int) { return StringView(); });  // keeps the prefix timing
    found = FindItem(s, s.Focus, &fi);
  } else {
    // Stored items are searched by TypeAhead over their texts, starting from the focused item.
    found = s.TypeAhead.Find(ch, s.Focus, n, [&](int i) { return TextOf(s, i, 0); });
  }
  if (found >= 0 && !s.Dead) MoveTo(s, found, TMove::Select);
}

void MouseDown(ListState& s, TPoint p, bool dbl, bool right) {
  // A click commits any running edit and cancels a pending slow-click edit.
  if (s.Editor.Window()) EndEdit(s, false);
  if (s.Dead) return;
  KillTimer(s.Hwnd, kEditTimer);
  UINT flags = 0;
  int sub = 0;
  int i = HitTest(s, p, flags, &sub);
  if (!(flags & LVHT_ONITEM)) i = -1;
  bool ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
  bool multi = !(StyleOf(s) & LVS_SINGLESEL);
  if (i < 0) {
    // Empty space clears a selection (not with a modifier, which keeps it).
    if (!ctrl && !shift) DeselectOthers(s, -1);
    if (s.Dead) return;
    // Clicks on empty space are still reported, with item -1.
    NMITEMACTIVATE nm = Activation(s, -1, 0, p);
    Notify(s, nm.hdr, right ? NM_RCLICK : dbl ? NM_DBLCLK : NM_CLICK);
    return;
  }
  Held held(s, i);
  // A left click on the check box toggles it without changing the selection.
  if (!right && (flags & LVHT_ONITEMSTATEICON) && (s.ExStyle & LVS_EX_CHECKBOXES)) {
    ToggleCheck(s, i);
    return;
  }
  // True only for an item that was both selected and focused. Only such an item can start editing
  // on a slow second click.
  bool wasSelected = IsSelected(s, i) && s.Focus == i;
  // Ctrl toggles and Shift extends, except on a right click, where Ctrl counts as a plain click. A
  // plain click selects an unselected item.
  if (ctrl && multi && !right) MoveTo(s, i, TMove::Toggle);
  else if (shift && multi) MoveTo(s, i, TMove::Extend);
  else if (!IsSelected(s, i)) MoveTo(s, i, TMove::Select);
  else MoveTo(s, i, TMove::FocusOnly);  // the others go at release, unless this starts a drag
  if ((i = held.Now()) < 0) return;
  if (s.Focus != i) return;  // refused: the press does nothing more
  if (right) {
    NMITEMACTIVATE nm = Activation(s, i, sub, p);
    Notify(s, nm.hdr, NM_RCLICK);
    return;
  }
  if (dbl) {
    NMITEMACTIVATE nm = Activation(s, i, sub, p);
    Notify(s, nm.hdr, NM_DBLCLK);
    if ((i = held.Now()) < 0) return;
    Activate(s, i);
    return;
  }
  // Records the press for drag detection in MouseMove and for MouseUp, and captures the mouse so
  // the release comes here.
  s.PressItem = i;
  s.PressPoint = p;
  // Only a plain click on the label of an item that was already selected and focused may start
  // editing.
  s.PressWasSelected = wasSelected && (flags & LVHT_ONITEMLABEL) && !ctrl && !shift;
  SetCapture(s.Hwnd);
}

// While the left button is held after a press, moving more than SM_CXDRAG pixels on either axis
// (at least 1) starts a drag. The press is cleared first, so the coming MouseUp does nothing.
void MouseMove(ListState& s, TPoint p, WPARAM keys) {
  if (s.PressItem >= 0 && (keys & MK_LBUTTON)) {
    int d = std::max(1, GetSystemMetricsForDpi(SM_CXDRAG, GetDpiForWindow(s.Hwnd)));
    if (std::abs(p.X - s.PressPoint.X) > d || std::abs(p.Y - s.PressPoint.Y) > d) {
      int i = s.PressItem;
      s.PressItem = -1;
      if (GetCapture() == s.Hwnd) ReleaseCapture();
      if (s.Dead || !Valid(s, i)) return;
      NMLISTVIEW nm;
      nm.iItem = i;
      nm.ptAction = s.PressPoint;
      nm.lParam = OwnerData(s) ? 0 : s.Items[size_t(i)]->Param;
      Notify(s, nm.hdr, LVN_BEGINDRAG);
    }
    return;
  }
  // Hot tracking runs only with LVS_EX_TRACKSELECT. The old and new hot items repaint, and leave
  // tracking is asked for once, until WM_MOUSELEAVE resets it.
  if (!(s.ExStyle & LVS_EX_TRACKSELECT)) return;
  UINT flags = 0;
  int i = HitTest(s, p, flags);
  if (!(flags & LVHT_ONITEM)) i = -1;
  if (i != s.Hot) {
    int old = s.Hot;
    s.Hot = i;
    InvalidateItem(s, old);
    InvalidateItem(s, i);
  }
  if (!s.TrackingLeave) {
    TRACKMOUSEEVENT tme;
    tme.dwFlags = TME_LEAVE;
    tme.hwndTrack = s.Hwnd;
    s.TrackingLeave = TrackMouseEvent(&tme);
  }
}

// A plain release on a selected item now deselects the others. MouseDown only moved the focus, so
// a drag of a multiple selection could start.
void MouseUp(ListState& s, TPoint p) {
  int i = s.PressItem;
  s.PressItem = -1;
  if (GetCapture() == s.Hwnd) ReleaseCapture();
  if (s.Dead || !Valid(s, i)) return;
  Held held(s, i);
  bool modifier = GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_SHIFT) < 0;
  if (!modifier && !(StyleOf(s) & LVS_SINGLESEL) && IsSelected(s, i)) {
    if (!DeselectOthers(s, i) || (i = held.Now()) < 0) return;
    s.Mark = i;
  }
  if (s.PressWasSelected && (StyleOf(s) & LVS_EDITLABELS) && s.Focused)
    SetTimer(s.Hwnd, kEditTimer, GetDoubleClickTime(), nullptr);
  UINT flags = 0;
  int sub = 0;
  HitTest(s, p, flags, &sub);
  NMITEMACTIVATE nm = Activation(s, i, sub, p);
  Notify(s, nm.hdr, NM_CLICK);
  if ((i = held.Now()) < 0) return;
  if (s.ExStyle & LVS_EX_ONECLICKACTIVATE) Activate(s, i);
}

// ---- the header's notifications ----------------------------------------------------------------

LRESULT HeaderNotify(ListState& s, NMHDR* hdr) {
  // Header notifications go to the list's parent unchanged, still naming the header as the sender,
  // and the list acts on some of them around that.
  auto* nm = reinterpret_cast<NMHEADERW*>(hdr);
  HWND parent = GetParent(s.Hwnd);
  auto forward = [&]() -> LRESULT {
    return parent ? SendMessageW(parent, WM_NOTIFY, hdr->idFrom, reinterpret_cast<LPARAM>(hdr)) : 0;
  };
  switch (hdr->code) {
    case HDN_ITEMCHANGEDW: {
      LRESULT r = forward();
      if (s.Dead) return r;
      // A new width is copied into Columns, with negatives stored as 0. Any edit ends and the
      // layout is redone.
      if (nm->pitem && (nm->pitem->mask & HDI_WIDTH) && nm->iItem >= 0 && nm->iItem < int(s.Columns.size())) {
        s.Columns[size_t(nm->iItem)].Width = std::max(0, nm->pitem->cxy);
        if (s.Editor.Window()) EndEdit(s, false);
        if (!s.Dead) Changed(s);
      }
      return r;
    }
    case HDN_BEGINDRAG:
      // Without LVS_EX_HEADERDRAGDROP, a column drag is refused without asking the parent.
      if (!(s.ExStyle & LVS_EX_HEADERDRAGDROP)) return 1;
      return forward();
    case HDN_ENDDRAG: {
      LRESULT r = forward();
      if (!s.Dead) InvalidateAll(s);  // the header takes the new order when this returns
      return r;
    }
    case HDN_ITEMCLICKW: {
      LRESULT r = forward();
      // After the parent has seen the header click, LVN_COLUMNCLICK follows with the column index
      // in iSubItem, unless LVS_NOSORTHEADER is set.
      if (s.Dead || (StyleOf(s) & LVS_NOSORTHEADER)) return r;
      NMLISTVIEW click;
      click.iItem = -1;
      click.iSubItem = nm->iItem;
      Notify(s, click.hdr, LVN_COLUMNCLICK);
      return r;
    }
    default: return forward();
  }
}

// ---- messages ---------------------------------------------------------------------------------

TRect* RectArg(LPARAM lp) { return reinterpret_cast<TRect*>(lp); }

// In report view, LVIR_SELECTBOUNDS runs from the icon's left edge to the selection's right edge
// over the full row height. Other views use the union of icon and label.
bool ItemRect(ListState& s, int i, int code, TRect& out) {
  if (!Valid(s, i)) return false;
  ItemGeometry g = Geometry(s, i);
  switch (code) {
    case LVIR_BOUNDS: out = g.Bounds; return true;
    case LVIR_ICON: out = g.Icon; return true;
    case LVIR_LABEL: out = g.Label; return true;
    case LVIR_SELECTBOUNDS:
      out = ViewOf(s) == LVS_REPORT ? TRect(g.Icon.Left, g.Bounds.Top, g.Select.Right, g.Bounds.Bottom)
                                    : TRect::Union(g.Icon, g.Label);
      return true;
    default: return false;
  }
}

LRESULT ApplyExStyle(ListState& s, DWORD mask, DWORD styles) {
  DWORD old = s.ExStyle;
  // A mask of 0 means every bit, so styles replaces the whole extended style.
  if (!mask) mask = 0xFFFFFFFF;
  s.ExStyle = (s.ExStyle & ~mask) | (styles & mask);
  // Turning check boxes on gives each stored item without a state image index 1, unchecked.
  if ((s.ExStyle & LVS_EX_CHECKBOXES) && !(old & LVS_EX_CHECKBOXES))
    for (auto& it : s.Items)
      if (!(it->State & LVIS_STATEIMAGEMASK)) it->State |= 1u << 12;
  if (s.Header) {
    DWORD hs = DWORD(GetWindowLongW(s.Header, GWL_STYLE));
    hs = (s.ExStyle & LVS_EX_HEADERDRAGDROP) ? hs | HDS_DRAGDROP : hs & ~HDS_DRAGDROP;
    SetWindowLongW(s.Header, GWL_STYLE, LONG(hs));
  }
  UpdateMetrics(s);
  Changed(s);
  // Returns the previous extended style.
  return LRESULT(old);
}

LRESULT ListMessage(ListState& s, UINT msg, WPARAM wp, LPARAM lp) {
  // wp is read as a signed index, so -1 (all items, or search from the start) survives.
  int i = int(INT_PTR(wp));
  switch (msg) {
    case LVM_GETITEMCOUNT: return Count(s);
    case LVM_SETITEMCOUNT: SetItemCount(s, i, lp); return 1;
    case LVM_INSERTITEMW: return InsertItem(s, reinterpret_cast<const LVITEMW*>(lp));
    case LVM_DELETEITEM: return DeleteItem(s, i) ? 1 : 0;
    case LVM_DELETEALLITEMS: DeleteAll(s); return 1;
    case LVM_GETITEMW: return GetItem(s, reinterpret_cast<LVITEMW*>(lp)) ? 1 : 0;
    case LVM_SETITEMW: return SetItem(s, reinterpret_cast<const LVITEMW*>(lp)) ? 1 : 0;
    case LVM_GETITEMTEXTW: {
      auto* item = reinterpret_cast<LVITEMW*>(lp);
      if (!item || !Valid(s, i)) return 0;
      return CopyOut(TextOf(s, i, item->iSubItem), item->pszText, item->cchTextMax);
    }
    case LVM_SETITEMTEXTW: {
      auto* item = reinterpret_cast<const LVITEMW*>(lp);
      // Owner-data text cannot be set, since the parent keeps it.
      if (!item || !Valid(s, i) || OwnerData(s) || item->iSubItem < 0) return 0;
      SetText(s, i, item->iSubItem, item->pszText);
      return 1;
    }
    case LVM_SETITEMSTATE: {
      auto* item = reinterpret_cast<const LVITEMW*>(lp);
      // An index of -1 is allowed and changes every item.
      if (!item || (i != -1 && !Valid(s, i))) return 0;
      return ChangeState(s, i, item->state, item->stateMask) ? 1 : 0;
    }
    case LVM_GETITEMSTATE: return LRESULT(StateOf(s, i, UINT(lp)));
    case LVM_GETNEXTITEM: return NextItem(s, i, UINT(lp));
    case LVM_GETSELECTEDCOUNT: return SelectedCount(s);
    case LVM_GETSELECTIONMARK: return s.Mark;
    case LVM_SETSELECTIONMARK: {
      int old = s.Mark;
      // An index out of range clears the mark to -1. The old mark is returned.
      s.Mark = Valid(s, int(lp)) ? int(lp) : -1;
      return old;
    }
    case LVM_GETHOTITEM: return s.Hot;
    case LVM_SETHOTITEM: {
      int old = s.Hot;
      s.Hot = Valid(s, i) ? i : -1;
      InvalidateItem(s, old);
      InvalidateItem(s, s.Hot);
      return old;
    }
    case LVM_FINDITEMW: return FindItem(s, i, reinterpret_cast<const LVFINDINFOW*>(lp));
    case LVM_GETITEMRECT: {
      TRect* r = RectArg(lp);
      if (!r) return 0;
      // The rectangle kind is read from Left before the same rectangle is overwritten with the
      // result.
      return ItemRect(s, i, r->Left, *r) ? 1 : 0;
    }
    case LVM_GETSUBITEMRECT: {
      TRect* r = RectArg(lp);
      if (!r || !Valid(s, i) || ViewOf(s) != LVS_REPORT) return 0;
      // The sub-item is passed in Top and the kind in Left.
      int sub = r->Top, code = r->Left;
      if (sub < 0 || sub >= int(s.Columns.size())) return 0;
      // Column 0 uses the item's own rectangles.
      if (sub == 0) {
        if (code == LVIR_BOUNDS) return ItemRect(s, i, LVIR_BOUNDS, *r) ? 1 : 0;
        return ItemRect(s, i, code, *r) ? 1 : 0;
      }
      TRect cell = SubItemRect(s, i, sub, ColumnOrder(s));
      // With sub-item images, the icon part is the first image-width of the cell and the label is
      // the rest. For example, with 16-pixel images and a cell at 100..180, the icon is 100..116
      // and the label 116..180.
      int image = (s.ExStyle & LVS_EX_SUBITEMIMAGES) ? IconSize(s.Small).cx : 0;
      if (code == LVIR_ICON) cell.Right = std::min(cell.Right, cell.Left + image);
      else if (code == LVIR_LABEL) cell.Left = std::min(cell.Right, cell.Left + image);
      *r = cell;
      return 1;
    }
    case LVM_GETITEMPOSITION: {
      auto* pt = reinterpret_cast<TPoint*>(lp);
      if (!pt || !Valid(s, i)) return 0;
      *pt = Geometry(s, i).Bounds.TopLeft();
      return 1;
    }
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST: {
      auto* ht = reinterpret_cast<LVHITTESTINFO*>(lp);
      if (!ht) return -1;
      int sub = 0;
      // LVM_HITTEST does not look for sub-items, so iSubItem is 0.
      ht->iItem = HitTest(s, ht->pt, ht->flags, msg == LVM_SUBITEMHITTEST ? &sub : nullptr);
      ht->iSubItem = sub;
      return ht->iItem;
    }
    case LVM_ENSUREVISIBLE: return EnsureVisible(s, i, lp != 0) ? 1 : 0;
    case LVM_ISITEMVISIBLE: {
      if (!Valid(s, i)) return 0;
      TRect c = Client(s), b = Geometry(s, i).Bounds;
      // The header's height is taken off the top, so rows under the header count as hidden.
      c.Top += HeaderHeight(s);
      return b.IntersectsWith(c) ? 1 : 0;
    }
    case LVM_SCROLL: ScrollBy(s, i, int(lp)); return 1;
    case LVM_GETTOPINDEX: return TopIndex(s);
    case LVM_GETCOUNTPERPAGE: return CountPerPage(s);
    case LVM_GETORIGIN: {
      auto* pt = reinterpret_cast<TPoint*>(lp);
      if (!pt) return 0;
      DWORD view = ViewOf(s);
      *pt = view == LVS_REPORT || view == LVS_LIST ? TPoint() : TPoint(0, s.Top);
      return view == LVS_REPORT || view == LVS_LIST ? 0 : 1;
    }
    case LVM_GETVIEWRECT: {
      TRect* r = RectArg(lp);
      if (!r) return 0;
      *r = ViewRect(s);
      return 1;
    }
    case LVM_REDRAWITEMS: {
      int to = int(lp);
      if (!Valid(s, i) || to < i) return 0;
      // The end is clamped to the last item. For example, 3..10 in a list of 6 repaints 3..5.
      for (int k = i; k <= std::min(to, Count(s) - 1); ++k) InvalidateItem(s, k);
      return 1;
    }
    case LVM_UPDATE: InvalidateItem(s, i); return Valid(s, i) ? 1 : 0;
    case LVM_ARRANGE: Changed(s); return 1;
    case LVM_GETITEMSPACING: {
      ItemGeometry g = Count(s) ? Geometry(s, 0) : ItemGeometry();
      // Width in the low word and height in the high word, both taken from item 0's bounds, or 0
      // when the list is empty.
      return MAKELONG(WORD(g.Bounds.Width()), WORD(g.Bounds.Height()));
    }
    case LVM_GETSTRINGWIDTHW: return lp ? TextWidth(s, reinterpret_cast<const Char*>(lp)) : 0;
    case LVM_SORTITEMS: return SortItems(s, reinterpret_cast<PFNLVCOMPARE>(lp), LPARAM(wp), false) ? 1 : 0;
    case LVM_SORTITEMSEX: return SortItems(s, reinterpret_cast<PFNLVCOMPARE>(lp), LPARAM(wp), true) ? 1 : 0;
    case LVM_INSERTCOLUMNW: return InsertColumn(s, i, reinterpret_cast<const LVCOLUMNW*>(lp));
    case LVM_DELETECOLUMN: return DeleteColumn(s, i) ? 1 : 0;
    case LVM_GETCOLUMNW: return GetColumn(s, i, reinterpret_cast<LVCOLUMNW*>(lp)) ? 1 : 0;
    case LVM_SETCOLUMNW: return SetColumn(s, i, reinterpret_cast<const LVCOLUMNW*>(lp)) ? 1 : 0;
    case LVM_GETCOLUMNWIDTH:
      // In list view only column 0 exists. Its width is item 0's, or ListColumnWidth when the list
      // is empty.
      if (ViewOf(s) == LVS_LIST) return i == 0 ? (Count(s) ? Geometry(s, 0).Bounds.Width() : s.ListColumnWidth) : 0;
      return i >= 0 && i < int(s.Columns.size()) ? s.Columns[size_t(i)].Width : 0;
    case LVM_SETCOLUMNWIDTH: {
      // The low word is sign-extended so LVSCW_AUTOSIZE and LVSCW_AUTOSIZE_USEHEADER survive. Any
      // other negative width becomes 0.
      int w = int(short(LOWORD(lp)));
      if (w < 0 && w != LVSCW_AUTOSIZE && w != LVSCW_AUTOSIZE_USEHEADER) w = 0;
      return SetColumnWidth(s, i, w) ? 1 : 0;
    }
    case LVM_GETCOLUMNORDERARRAY:
    case LVM_SETCOLUMNORDERARRAY: {
      // The count in wp must equal the number of columns. The work is done by the header, and the
      // cached order is marked stale.
      if (!lp || i != int(s.Columns.size()) || !s.Header) return 0;
      LRESULT r = SendMessageW(s.Header, msg == LVM_GETCOLUMNORDERARRAY ? HDM_GETORDERARRAY : HDM_SETORDERARRAY, wp, lp);
      s.OrderDirty = true;
      if (msg == LVM_SETCOLUMNORDERARRAY) InvalidateAll(s);
      return r;
    }
    case LVM_GETHEADER: return reinterpret_cast<LRESULT>(s.Header);
    case LVM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(wp == LVSIL_NORMAL ? s.Large : wp == LVSIL_SMALL ? s.Small : wp == LVSIL_STATE ? s.StateList : nullptr);
    case LVM_SETIMAGELIST: {
      HIMAGELIST list = reinterpret_cast<HIMAGELIST>(lp), old;
      HIMAGELIST* slot = wp == LVSIL_NORMAL ? &s.Large : wp == LVSIL_SMALL ? &s.Small : wp == LVSIL_STATE ? &s.StateList : nullptr;
      if (!slot) return 0;
      old = *slot;
      *slot = list;
      // The small image list is also given to the header.
      if (wp == LVSIL_SMALL && s.Header) SendMessageW(s.Header, HDM_SETIMAGELIST, 0, lp);
      UpdateMetrics(s);
      Changed(s);
      return reinterpret_cast<LRESULT>(old);
    }
    // CLR_NONE stands for the system colours, which is what gets reported.
    case LVM_GETBKCOLOR: return LRESULT(s.Back == CLR_NONE ? GetSysColor(COLOR_WINDOW) : s.Back);
    case LVM_GETTEXTCOLOR: return LRESULT(s.Fore == CLR_NONE ? GetSysColor(COLOR_WINDOWTEXT) : s.Fore);
    // The text background falls back to the background colour, and then to the window colour.
    case LVM_GETTEXTBKCOLOR: return LRESULT(s.TextBack == CLR_NONE ? (s.Back == CLR_NONE ? GetSysColor(COLOR_WINDOW) : s.Back) : s.TextBack);
    case LVM_SETBKCOLOR:
    case LVM_SETTEXTCOLOR:
    case LVM_SETTEXTBKCOLOR: {
      COLORREF& slot = msg == LVM_SETBKCOLOR ? s.Back : msg == LVM_SETTEXTCOLOR ? s.Fore : s.TextBack;
      slot = COLORREF(lp);
      InvalidateAll(s);
      return 1;
    }
    case LVM_SETEXTENDEDLISTVIEWSTYLE: return ApplyExStyle(s, DWORD(wp), DWORD(lp));
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return LRESULT(s.ExStyle);
    case LVM_EDITLABELW:
      // A negative index cancels the running edit.
      if (i < 0) {
        if (s.Editor.Window()) EndEdit(s, true);
        return 0;
      }
      return reinterpret_cast<LRESULT>(BeginEdit(s, i));
    case LVM_CANCELEDITLABEL: EndEdit(s, true); return 0;
    case LVM_GETEDITCONTROL: return reinterpret_cast<LRESULT>(s.Editor.Window());
    default: return DefWindowProcW(s.Hwnd, msg, wp, lp);
  }
}

void CreateHeader(ListState& s) {
  DWORD st = StyleOf(s);
  // The header gets clickable, hot-tracking buttons unless LVS_NOSORTHEADER is set.
  DWORD hs = WS_CHILD | HDS_HORZ | HDS_FULLDRAG | ((st & LVS_NOSORTHEADER) ? 0 : HDS_BUTTONS | HDS_HOTTRACK);
  s.Header = CreateWindowExW(0, u"SysHeader32", u"", hs, 0, 0, 0, 0, s.Hwnd, nullptr, nullptr, nullptr);
  if (s.Header && s.Font) SendMessageW(s.Header, WM_SETFONT, reinterpret_cast<WPARAM>(s.Font), 0);
}

LRESULT WindowMessage(ListState& s, UINT msg, WPARAM wp, LPARAM lp) {
  HWND h = s.Hwnd;
  switch (msg) {
    case WM_CREATE:
      CreateHeader(s);
      // Returning -1 from WM_CREATE makes the window creation fail.
      if (s.Dead) return -1;
      UpdateMetrics(s);
      LayoutHeader(s);
      UpdateScroll(s);
      return 0;
    case WM_SETFONT:
      // The font is kept and handed on to the header; it is not deleted by this code.
      s.Font = reinterpret_cast<HFONT>(wp);
      if (s.Header) SendMessageW(s.Header, WM_SETFONT, wp, 0);
      UpdateMetrics(s);
      LayoutHeader(s);
      Changed(s);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s.Font);
    case WM_SETREDRAW:
      // While this is off, InvalidateAll and InvalidateItem do nothing. Turning it back on redoes
      // the layout and repaints.
      s.Redraw = wp != 0;
      if (s.Redraw) Changed(s);
      return 0;
    case WM_STYLECHANGED:
      if (wp == WPARAM(GWL_STYLE)) {
        // A view change: the edit goes, the scroll origin restarts, the header shows or hides.
        auto* ss = reinterpret_cast<const STYLESTRUCT*>(lp);
        // Only a change of view ends the edit and resets both scroll positions.
        if (ss && ((ss->styleOld ^ ss->styleNew) & LVS_TYPEMASK)) {
          if (s.Editor.Window()) EndEdit(s, false);
          if (s.Dead) return 0;
          s.Top = s.HPos = 0;
        }
        if (ss && (ss->styleNew & LVS_OWNERDATA) != (ss->styleOld & LVS_OWNERDATA)) {
          // Owner data is chosen at creation, as the items' storage depends on it.
          SetWindowLongW(h, GWL_STYLE, LONG((ss->styleNew & ~LVS_OWNERDATA) | (ss->styleOld & LVS_OWNERDATA)));
        }
      }
      UpdateMetrics(s);
      LayoutHeader(s);
      Changed(s);
      return 0;
    case WM_DPICHANGED_AFTERPARENT:
    case WM_THEMECHANGED:
      UpdateMetrics(s);
      LayoutHeader(s);
      Changed(s);
      return 0;
    case WM_SIZE:
      LayoutHeader(s);
      Changed(s);
      return 0;
    case WM_ENABLE: InvalidateAll(s); return 0;
    // Arrow keys and characters stay with the list instead of being used by dialog navigation.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      s.Focused = msg == WM_SETFOCUS;
      InvalidateAll(s);
      NMHDR hdr;
      Notify(s, hdr, s.Focused ? NM_SETFOCUS : NM_KILLFOCUS);
      return 0;
    }
    case WM_ERASEBKGND: return 1;  // WM_PAINT fills every pixel
    case WM_PAINT: {
      // A device context in wp paints into it directly, without BeginPaint.
      if (wp) {
        Paint(s, reinterpret_cast<HDC>(wp));
        return 0;
      }
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      Paint(s, dc);
      // EndPaint is skipped if a notification sent while painting killed the control.
      if (!s.Dead) EndPaint(h, &ps);
      return 0;
    }
    case WM_PRINTCLIENT: Paint(s, reinterpret_cast<HDC>(wp)); return 0;
    case WM_KEYDOWN: KeyDown(s, wp); return 0;
    case WM_CHAR: CharTyped(s, Char(wp)); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
      // The click takes the focus first. The NM_SETFOCUS this sends may destroy the control.
      if (GetFocus() != h) {
        SetFocus(h);
        if (s.Dead) return 0;
      }
      MouseDown(s, LParamToPoint(lp), msg == WM_LBUTTONDBLCLK, msg == WM_RBUTTONDOWN);
      return 0;
    case WM_LBUTTONUP: MouseUp(s, LParamToPoint(lp)); return 0;
    case WM_CAPTURECHANGED:
      // Losing the capture to another window cancels the pending press, so no drag or release
      // follows.
      if (reinterpret_cast<HWND>(lp) != h) s.PressItem = -1;
      return 0;
    case WM_MOUSEMOVE: MouseMove(s, LParamToPoint(lp), wp); return 0;
    case WM_MOUSELEAVE: {
      s.TrackingLeave = false;
      int old = s.Hot;
      s.Hot = -1;
      InvalidateItem(s, old);
      return 0;
    }
    case WM_TIMER:
      if (wp == kEditTimer) {
        KillTimer(h, kEditTimer);
        // The edit starts only if the list still has the keyboard focus and the focused item is
        // still selected.
        if (s.Focused && Valid(s, s.Focus) && IsSelected(s, s.Focus)) BeginEdit(s, s.Focus);
        return 0;
      }
      return DefWindowProcW(h, msg, wp, lp);
    case WM_MOUSEWHEEL: {
      // Whole notches only, so a delta of 240 gives 2 and a delta of 60 gives 0. List view scrolls
      // sideways by one item width per notch; other views scroll three rows per notch.
      int notches = GET_WHEEL_DELTA_WPARAM(wp) / WHEEL_DELTA;
      if (ViewOf(s) == LVS_LIST) ScrollBy(s, -notches * std::max(1, Count(s) ? Geometry(s, 0).Bounds.Width() : 1), 0);
      else ScrollBy(s, 0, -notches * 3 * s.ItemHeight);
      return 0;
    }
    case WM_VSCROLL: OnScrollMessage(s, SB_VERT, wp); return 0;
    case WM_HSCROLL: OnScrollMessage(s, SB_HORZ, wp); return 0;
    case WM_NOTIFY: {
      auto* hdr = reinterpret_cast<NMHDR*>(lp);
      // Only the header's notifications are handled; any other child's get 0.
      if (hdr && s.Header && hdr->hwndFrom == s.Header) return HeaderNotify(s, hdr);
      return 0;
    }
    case WM_DESTROY:
      KillTimer(h, kEditTimer);
      // The editor is forgotten rather than ended, so no LVN_ENDLABELEDITW reaches the parent
      // during destruction. Then every item is deleted.
      s.Editor.Forget();
      s.Editing = -1;
      DeleteAll(s);
      return 0;
    default: return ListMessage(s, msg, wp, lp);
  }
}

}  // namespace

}  // namespace vcl::lv

namespace vcl {

// Dispatches each message through StatefulWindowProc with this control's state map. Each message
// first marks the column order stale, and the last lambda given to it empties the item vector.
LRESULT ListViewWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return StatefulWindowProc(
      lv::Lists(), hwnd, msg, wp, lp,
      [](lv::ListState& s, UINT m, WPARAM w, LPARAM l) {
        s.OrderDirty = true;  // the header may have been reordered since the last message
        return lv::WindowMessage(s, m, w, l);
      },
      TNoStateHook{}, [](lv::ListState& s) { s.Items.clear(); });
}

}  // namespace vcl
