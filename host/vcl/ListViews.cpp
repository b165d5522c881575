// The list view wrappers: TListItem, TListItems (with their stored form "Items.ItemData"),
// TListColumn / TListColumns, TIconOptions and TCustomListView / TListView over the native
// "SysListView32" class.
//
// The wrapper's items are the stored truth and stay in the window's order: the window never
// sorts by itself (no sorted styles); AlphaSort and CustomSort order the wrapper's items and then
// the window's by rank. Each native item carries its TListItem as lParam. A handler may delete
// items or free the control in any notification: the control checks that it is still alive and
// that its items did not change (a generation count) before going on.
#include "host/vcl/ListViews.h"

#include <algorithm>
#include <mutex>

#include "host/classes/Filer.h"
#include "host/classes/StringList.h"
#include "host/classes/TypInfo.h"
#include "host/graphics/CanvasBinding.h"
#include "host/graphics/ImgList.h"
#include "host/rtl/NumFormat.h"
#include "host/rtl/ScopeGuards.h"
#include "host/vcl/ControlMessages.h"
#include "host/win/ctl/Header.h"
#include "host/win/ctl/ListView.h"
#include "host/win/ctl/RobustSort.h"
#include "host/win/WinUser.h"

namespace vcl {

// The sub-item texts of one item: every change goes to the window.
class TSubItems : public TStringList {
 public:
  // The back-pointer is not owned: the TListItem holds this list through its FSubItems member, so
  // the item always outlives it.
  explicit TSubItems(TListItem* item) : FItem(item) {}

 protected:
  // TStringList's own change handling runs first. UpdateCount() is 0 only outside every
  // BeginUpdate, so changes made inside an update bracket are not pushed to the window one by one.
  void Changed() override {
    TStringList::Changed();
    if (UpdateCount() == 0) FItem->SubItemsChanged();
  }

 private:
  TListItem* FItem;
};

namespace {

// Used by Item and Delete for an index outside 0 .. Count - 1. Being noreturn lets those callers
// go on without an else branch.
[[noreturn]] void ItemIndexError(int index) {
  throw EListError(u"List view item index out of bounds (" + IntToStr(index) + u")");
}

// The state image index sits in bits 12..15 of the native item state, under LVIS_STATEIMAGEMASK.
// Negative indexes become 0, which means no state image. For example, index 2 gives 0x2000.
constexpr UINT StateImageMask(int index) { return UINT(std::max(0, index)) << 12; }
// The inverse of StateImageMask: a state of 0x2000 gives 2, and 0 means the item has no state
// image.
constexpr int StateImageIndex(UINT state) { return int((state & LVIS_STATEIMAGEMASK) >> 12); }

// taRightJustify and taCenter map to their LVCFMT_ flags, and anything else maps to LVCFMT_LEFT.
// LVCFMT_IMAGE is added only when the column has an image index of 0 or more.
int ColumnFormat(TAlignment a, int image) {
  int fmt = a == taRightJustify ? LVCFMT_RIGHT : a == taCenter ? LVCFMT_CENTER : LVCFMT_LEFT;
  return image >= 0 ? fmt | LVCFMT_IMAGE : fmt;
}

// A case-insensitive prefix test: an empty prefix matches any string, and a string shorter than
// the prefix never matches.
bool StartsWithNoCase(StringView s, StringView prefix) {
  return s.size() >= prefix.size() && detail::CompareTextIgnoreCase(s.substr(0, prefix.size()), prefix) == 0;
}

}  // namespace

// ---- TListItem ----------------------------------------------------------------------------------

TListItem::TListItem(TListItems* owner) : FOwner(owner), FSubItems(std::make_unique<TSubItems>(this)) {}

// Defined here, where TSubItems is a complete type, which the destructor of the unique_ptr member
// needs.
TListItem::~TListItem() = default;

// The item reaches its control through the owning TListItems; it holds no pointer of its own to
// the view.
TCustomListView* TListItem::ListView() const { return FOwner->Owner(); }

TStrings* TListItem::SubItems() const { return FSubItems.get(); }

const String& TListItem::SubItemText(int index) const { return FSubItems->StringAt(index); }

void TListItem::SetSubItems(TStrings* v) { FSubItems->Assign(v); }

// For the reusable owner-data item, this is the index that OnData is filling. Otherwise it is a
// linear search of the owner's list, giving -1 once the item has been removed. For example, during
// OnDeletion, because Delete erases the item before the notification.
int TListItem::Index() const {
  if (FOwnerDataIndex >= 0) return FOwnerDataIndex;
  return FOwner->IndexOf(this);
}

// True only for a real item (not owner-data) that is still in the list while the window exists.
// Setters use it to decide whether to mirror a change to the window. Otherwise only the fields
// keep the change, and CreateItem sends them when the window is made.
bool TListItem::Live() const { return FOwnerDataIndex < 0 && ListView()->HandleAllocated() && Index() >= 0; }

// Returns only the bits in `mask`. The caller must make sure the window exists and that Index() is
// valid.
UINT TListItem::NativeState(UINT mask) const {
  return UINT(ListView()->Send(LVM_GETITEMSTATE, WPARAM(Index()), LPARAM(mask)));
}

// LVM_SETITEMSTATE changes only the bits named in stateMask, setting them to the matching bits of
// `state`.
void TListItem::SetNativeState(UINT state, UINT mask) {
  LVITEMW item;
  item.state = state;
  item.stateMask = mask;
  ListView()->Send(LVM_SETITEMSTATE, WPARAM(Index()), reinterpret_cast<LPARAM>(&item));
}

// The field is written first, so the caption survives while there is no window; CreateItem sends
// it later.
void TListItem::SetCaption(StringView v) {
  FCaption = String(v);
  if (!Live()) return;
  LVITEMW item;
  item.iSubItem = 0;
  // pszText points into FCaption, which must not change until the send returns.
  item.pszText = FCaption.data();
  ListView()->Send(LVM_SETITEMTEXTW, WPARAM(Index()), reinterpret_cast<LPARAM>(&item));
  // A changed caption can move the item when sorting by text. Inside BeginUpdate the sort is
  // deferred to the outermost EndUpdate.
  TSortType sort = ListView()->SortType();
  if (sort == stText || sort == stBoth) {
    if (FOwner->FUpdateCount > 0) FOwner->FSortPending = true;
    else ListView()->AlphaSort();
  }
}

// Called by TSubItems once a change is complete. It re-sends every sub-item column of this item.
void TListItem::SubItemsChanged() {
  if (Live()) PushSubItems(Index());
}

// The caller passes the index, so the linear search in Index() is not repeated. Column 0 is the
// caption, so sub-item k goes to iSubItem k + 1 together with its image.
void TListItem::PushSubItems(int index) {
  TCustomListView* view = ListView();
  // Columns past the last sub-item are emptied, so a shorter list leaves no old texts behind.
  int n = std::max(FSubItems->Count(), view->Columns()->Count() - 1);
  // Example: 2 sub-items and 4 columns give n = max(2, 3) = 3, so the third sub-item column is
  // sent an empty text.
  for (int k = 0; k < n; ++k) {
    String text = k < FSubItems->Count() ? FSubItems->Strings(k) : String();
    LVITEMW item;
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = index;
    item.iSubItem = k + 1;
    item.pszText = text.data();
    item.iImage = SubItemImages(k);
    view->Send(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
}

// Gives -1 (no image) for any index beyond the stored vector, so sub-items whose image was never
// set show none.
int TListItem::SubItemImages(int index) const {
  return index >= 0 && size_t(index) < FSubItemImages.size() ? FSubItemImages[size_t(index)] : -1;
}

// Indexes above 255 are dropped, which matches the 255 sub-item limit of the stored form. The
// vector grows with -1 fillers, and values below -1 are stored as -1.
void TListItem::SetSubItemImages(int index, int v) {
  if (index < 0 || index > 255) return;  // no such column
  if (FSubItemImages.size() <= size_t(index)) FSubItemImages.resize(size_t(index) + 1, -1);
  FSubItemImages[size_t(index)] = std::max(-1, v);
  if (!Live()) return;
  LVITEMW item;
  item.mask = LVIF_IMAGE;
  item.iItem = Index();
  item.iSubItem = index + 1;
  item.iImage = FSubItemImages[size_t(index)];
  ListView()->Send(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

// Values below -1 are stored as -1. Without a live window only the field changes, and CreateItem
// sends it later.
void TListItem::SetImageIndex(int v) {
  FImageIndex = std::max(-1, v);
  if (!Live()) return;
  LVITEMW item;
  item.mask = LVIF_IMAGE;
  item.iItem = Index();
  item.iImage = FImageIndex;
  ListView()->Send(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

// With a live window the state image bits are read back. A 0 there (no state image) falls back to
// the field, so a stored -1 or 0 is returned as stored.
int TListItem::StateIndex() const {
  if (Live()) {
    int index = StateImageIndex(NativeState(LVIS_STATEIMAGEMASK));
    return index ? index : FStateIndex;
  }
  return FStateIndex;
}

// Clamped to -1 .. 15, the range of the four state image bits. For example, 20 becomes 15 and -5
// becomes -1.
void TListItem::SetStateIndex(int v) {
  FStateIndex = std::clamp(v, -1, 15);
  if (!Live()) return;
  SetNativeState(StateImageMask(FStateIndex), LVIS_STATEIMAGEMASK);
  // A refused change leaves the window's state, which is the item's then.
  if (Live()) FStateIndex = StateImageIndex(NativeState(LVIS_STATEIMAGEMASK));
}

// Unlike Live(), this also reads the window for the owner-data item, whose Index() is its OnData
// index. Owner-data selection therefore lives only in the window.
bool TListItem::Selected() const {
  if (ListView()->HandleAllocated() && Index() >= 0) return NativeState(LVIS_SELECTED) != 0;
  return (FState & LVIS_SELECTED) != 0;
}

// Without a window, the owner-data item keeps nothing: it is a single object reused for every
// index.
void TListItem::SetSelected(bool v) {
  if (ListView()->HandleAllocated() && Index() >= 0) SetNativeState(v ? LVIS_SELECTED : 0, LVIS_SELECTED);
  else if (FOwnerDataIndex < 0) FState = v ? FState | LVIS_SELECTED : FState & ~LVIS_SELECTED;
}

// Read from the window when it exists; otherwise from the stored FState bits that ForgetItems
// saved or the setters wrote.
bool TListItem::Focused() const {
  if (ListView()->HandleAllocated() && Index() >= 0) return NativeState(LVIS_FOCUSED) != 0;
  return (FState & LVIS_FOCUSED) != 0;
}

// Without a window, focus is kept in FState. Setting it first clears the flag on every stored
// item, so at most one stored item is focused.
void TListItem::SetFocused(bool v) {
  if (ListView()->HandleAllocated() && Index() >= 0) {
    SetNativeState(v ? LVIS_FOCUSED : 0, LVIS_FOCUSED);
    return;
  }
  if (FOwnerDataIndex >= 0) return;
  if (v)
    for (auto& other : FOwner->FItems) other->FState &= ~LVIS_FOCUSED;
  FState = v ? FState | LVIS_FOCUSED : FState & ~LVIS_FOCUSED;
}

// Re-sorts when the sort type uses Data. This is skipped for owner-data items and for items no
// longer in the list. SortBy orders the wrapper's items, so this works with or without a window,
// and it is deferred while the items are being updated.
void TListItem::SetData(void* v) {
  FData = v;
  TSortType sort = ListView()->SortType();
  if (FOwnerDataIndex >= 0 || (sort != stData && sort != stBoth) || Index() < 0) return;
  if (FOwner->FUpdateCount > 0) FOwner->FSortPending = true;
  else ListView()->AlphaSort();
}

// LVM_GETITEMRECT takes the kind of rectangle in Left on input. An empty rectangle comes back with
// no window, for an item not in the list, or when the send fails.
TRect TListItem::DisplayRect(TDisplayCode code) const {
  TCustomListView* view = ListView();
  if (!view->HandleAllocated() || Index() < 0) return TRect();
  TRect r;
  r.Left = int(code);
  if (!view->Send(LVM_GETITEMRECT, WPARAM(Index()), reinterpret_cast<LPARAM>(&r))) return TRect();
  return r;
}

// Focuses the control first. SetFocus can run handlers that destroy the window, so the handle is
// checked again before LVM_EDITLABELW. Returns whether an edit began.
bool TListItem::EditCaption() {
  TCustomListView* view = ListView();
  if (!view->HandleAllocated() || Index() < 0 || view->ReadOnly()) return false;
  if (view->CanFocus()) view->SetFocus();
  if (!view->HandleAllocated()) return false;
  return view->Send(LVM_EDITLABELW, WPARAM(Index())) != 0;
}

// Ends any label edit in the control, whichever item it is on. Without a window Send does nothing.
void TListItem::CancelEdit() { ListView()->Send(LVM_CANCELEDITLABEL); }

// partialOK travels as lParam: 1 accepts an item that is only partly visible.
void TListItem::MakeVisible(bool partialOK) {
  if (Index() >= 0) ListView()->Send(LVM_ENSUREVISIBLE, WPARAM(Index()), partialOK ? 1 : 0);
}

// A no-op for an item that is no longer in the list.
void TListItem::Delete() {
  int index = Index();
  if (index >= 0) FOwner->Delete(index);
}

// ---- TListItems ---------------------------------------------------------------------------------

const TClass TListItems::Class = TClass::Define<TListItems, TPersistent>(u"TListItems");

// FTempItem is the single item handed out by Item() for every owner-data index.
TListItems::TListItems(TCustomListView* owner) : FOwner(owner), FTempItem(std::make_unique<TListItem>(this)) {}

TListItems::~TListItems() = default;

TPersistent* TListItems::GetOwner() const { return FOwner; }

// In owner-data mode the count is the one given by SetCount; otherwise it is the number of owned
// items.
int TListItems::Count() const { return FOwner->OwnerData() ? FOwnerCount : int(FItems.size()); }

// Ignored unless OwnerData is set, and negative values become 0. The generation bump makes code
// that is in the middle of a notification notice the change.
void TListItems::SetCount(int v) {
  v = std::max(0, v);
  if (!FOwner->OwnerData()) return;
  FOwnerCount = v;
  ++FGeneration;
  FOwner->Send(LVM_SETITEMCOUNT, WPARAM(v), 0);
}

// Checks the last item first, then searches linearly. A null item, or one not in the list, gives
// -1.
int TListItems::IndexOf(const TListItem* item) const {
  if (!item) return -1;
  // Most calls are for the item just added.
  if (!FItems.empty() && FItems.back().get() == item) return int(FItems.size()) - 1;
  for (size_t k = 0; k < FItems.size(); ++k)
    if (FItems[k].get() == item) return int(k);
  return -1;
}

// Raises EListError for an index outside 0 .. Count - 1. In owner-data mode the temporary item is
// reset and OnData fills it. Every call returns the same object, so a later call overwrites what
// an earlier one returned.
TListItem* TListItems::Item(int index) const {
  if (index < 0 || index >= Count()) ItemIndexError(index);
  if (!FOwner->OwnerData()) return FItems[size_t(index)].get();
  TListItem* t = FTempItem.get();
  t->FCaption.clear();
  t->FSubItems->Clear();
  t->FSubItemImages.clear();
  t->FImageIndex = -1;
  t->FStateIndex = -1;
  t->FData = nullptr;
  t->FOwnerDataIndex = index;
  FOwner->FOnData(FOwner, t);
  return t;
}

// Appends, because Insert clamps its index to the current size.
TListItem* TListItems::Add() { return Insert(int(FItems.size())); }

// Raises in owner-data mode. The index is clamped: with 5 items, Insert(-3) puts the item first
// and Insert(100) puts it last.
TListItem* TListItems::Insert(int index) {
  if (FOwner->OwnerData())
    throw EInvalidOperation(u"List view '" + FOwner->Name() + u"': an owner-data list has no items of its own");
  int at = std::clamp(index, 0, int(FItems.size()));
  FItems.insert(FItems.begin() + at, std::make_unique<TListItem>(this));
  ++FGeneration;
  TListItem* added = FItems[size_t(at)].get();
  // With no window the item exists only in the wrapper; CreateWnd's CreateItems adds it to the
  // window later.
  if (!FOwner->HandleAllocated()) return added;
  // An OnInsert handler may delete the item or free the control: then there is no item to give.
  std::shared_ptr<bool> alive = FOwner->FAlive;
  CreateItem(at);
  // The alive flag is tested before IndexOf, because FItems belongs to the control and would be
  // gone with it.
  if (!*alive) return nullptr;
  return IndexOf(added) >= 0 ? added : nullptr;
}

// A negative index appends. FSubItemImages is copied before SetSubItems, so the push started by
// the sub-item change sends the right images. FData is set directly, so no re-sort starts. Returns
// null, with nothing copied, when Insert gave no item.
TListItem* TListItems::AddItem(TListItem* from, int index) {
  TListItem* n = Insert(index < 0 ? int(FItems.size()) : index);
  if (n && from) {
    n->SetCaption(from->Caption());
    n->FSubItemImages = from->FSubItemImages;
    n->SetSubItems(from->SubItems());
    n->SetImageIndex(from->ImageIndex());
    n->SetStateIndex(from->StateIndex());
    n->FData = from->Data();
  }
  return n;
}

// Sends the stored item to the window at its wrapper index. lParam carries the TListItem pointer,
// which ItemOf and Detached compare against in later notifications.
void TListItems::CreateItem(int index) {
  TListItem* n = FItems[size_t(index)].get();
  LVITEMW item;
  item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
  item.iItem = index;
  // LVITEMW wants a mutable buffer; the copy leaves FCaption untouched.
  String text = n->FCaption;
  item.pszText = text.data();
  item.iImage = n->FImageIndex;
  item.lParam = reinterpret_cast<LPARAM>(n);
  // The state image bits are named in the mask only when the index is above 0, so an item with
  // state index 0 or -1 does not have its state image set by this call.
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED | (n->FStateIndex > 0 ? LVIS_STATEIMAGEMASK : 0);
  item.state = (n->FState & (LVIS_SELECTED | LVIS_FOCUSED)) | StateImageMask(n->FStateIndex);
  // OnInsert runs inside: its handler may change the list or free the control.
  std::shared_ptr<bool> alive = FOwner->FAlive;
  // LVN_INSERTITEM runs OnInsert inside the send; a changed generation afterwards means the
  // handler changed the items.
  const unsigned generation = FGeneration;
  int at = int(FOwner->Send(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  // If a handler changed the list or freed the control, `index` may no longer name this item, so
  // nothing more is checked or sent.
  if (!*alive || FGeneration != generation) return;
  // The window has no sorted styles, so any position other than `index` (including -1) means the
  // insert failed.
  if (at != index)
    throw EOutOfResources(u"List view '" + FOwner->Name() + u"': the item '" + n->FCaption + u"' could not be added");
  // Sub-items go after the item exists, and only when there are texts or images to send.
  if (n->FSubItems->Count() || !n->FSubItemImages.empty()) n->PushSubItems(index);
}

// Owner-data mode only tells the window the count. Otherwise items are sent in order. The bound is
// re-read on each pass because handlers may change the list, and the loop stops if the control is
// freed.
void TListItems::CreateItems() {
  if (FOwner->OwnerData()) {
    FOwner->Send(LVM_SETITEMCOUNT, WPARAM(FOwnerCount), 0);
    return;
  }
  std::shared_ptr<bool> alive = FOwner->FAlive;
  for (int k = 0; *alive && k < int(FItems.size()); ++k) CreateItem(k);
}

// Run before the window is destroyed. It copies selection, focus and the state image from the
// window into the fields, so the re-created window gets them back. A state image is copied only
// when the window has a nonzero one.
void TListItems::ForgetItems() {
  if (FOwner->OwnerData()) return;
  for (size_t k = 0; k < FItems.size(); ++k) {
    TListItem* n = FItems[k].get();
    UINT st = UINT(FOwner->Send(LVM_GETITEMSTATE, WPARAM(k), LVIS_SELECTED | LVIS_FOCUSED | LVIS_STATEIMAGEMASK));
    if (StateImageIndex(st)) n->FStateIndex = StateImageIndex(st);
    n->FState = st & (LVIS_SELECTED | LVIS_FOCUSED);
  }
}

// Raises EListError when out of range. In owner-data mode only the count drops, and the window
// deletes the row.
void TListItems::Delete(int index) {
  if (index < 0 || index >= Count()) ItemIndexError(index);
  if (FOwner->OwnerData()) {
    --FOwnerCount;
    ++FGeneration;
    FOwner->Send(LVM_DELETEITEM, WPARAM(index));
    return;
  }
  // The item leaves the list first, so the list and the window agree while OnDeletion runs;
  // it is freed when this returns, even when a handler freed the control.
  std::unique_ptr<TListItem> gone = std::move(FItems[size_t(index)]);
  FItems.erase(FItems.begin() + index);
  ++FGeneration;
  // FDeleting lets Detached recognise the pointer in LVN_DELETEITEM, although it is no longer in
  // FItems.
  FDeleting.push_back(gone.get());
  std::shared_ptr<bool> alive = FOwner->FAlive;
  TCustomListView* owner = FOwner;
  TListItems* self = this;
  // FDeleting is cleared only while the control lives, because this TListItems is owned by the
  // control and would be gone with it.
  TFinally done([&] {
    if (*alive) self->FDeleting.clear();
  });
  // With a window, OnDeletion comes through the LVN_DELETEITEM notification; without one it is
  // called directly. Either way it runs once for the item.
  if (owner->HandleAllocated()) owner->Send(LVM_DELETEITEM, WPARAM(index));
  else owner->Deletion(gone.get());
}

// Owner-data mode only drops the count to 0. Otherwise every item is swapped out at once, so the
// list is already empty while OnDeletion runs, and any deferred sort is dropped.
void TListItems::Clear() {
  if (FOwner->OwnerData()) {
    SetCount(0);
    return;
  }
  std::vector<std::unique_ptr<TListItem>> gone;
  gone.swap(FItems);
  ++FGeneration;
  FSortPending = false;
  for (auto& n : gone) FDeleting.push_back(n.get());
  std::shared_ptr<bool> alive = FOwner->FAlive;
  TCustomListView* owner = FOwner;
  TListItems* self = this;
  TFinally done([&] {
    if (*alive) self->FDeleting.clear();
  });
  if (owner->HandleAllocated()) {
    // Each item's OnDeletion comes through the window's LVN_DELETEITEM notifications, matched by
    // Detached against FDeleting.
    owner->Send(LVM_DELETEALLITEMS);
    return;
  }
  // Without a window, OnDeletion is called for each removed item in order, stopping as soon as a
  // handler frees the control.
  for (auto& n : gone) {
    if (!*alive) return;
    owner->Deletion(n.get());
  }
}

// Fast path: the pointer sits at the notification's index in FDeleting. Otherwise a linear search.
// Returns null for any pointer that is not being deleted.
TListItem* TListItems::Detached(LPARAM param, int index) const {
  auto* p = reinterpret_cast<TListItem*>(param);
  if (index >= 0 && size_t(index) < FDeleting.size() && FDeleting[size_t(index)] == p) return p;
  auto it = std::find(FDeleting.begin(), FDeleting.end(), p);
  return it == FDeleting.end() ? nullptr : p;
}

// Calls nest, and only the outermost one turns window redraw off.
void TListItems::BeginUpdate() {
  if (FUpdateCount++ == 0) FOwner->Send(WM_SETREDRAW, 0);
}

// An EndUpdate without a matching BeginUpdate is ignored. The outermost one turns redraw back on,
// then runs a sort deferred by SetCaption or SetData.
void TListItems::EndUpdate() {
  if (FUpdateCount == 0 || --FUpdateCount > 0) return;
  FOwner->Send(WM_SETREDRAW, 1);
  if (FSortPending) {
    FSortPending = false;
    FOwner->AlphaSort();
  }
}

// Other sources go to the base class, and assigning to itself does nothing. TFinally ends the
// update bracket even when AddItem throws part way.
void TListItems::Assign(TPersistent* source) {
  auto* other = dynamic_cast<TListItems*>(source);
  if (!other) {
    TPersistent::Assign(source);
    return;
  }
  if (other == this) return;
  BeginUpdate();
  TFinally updated([this] { EndUpdate(); });
  Clear();
  for (auto& from : other->FItems) AddItem(from.get());
}

// The stored form: one entry per item, its caption, image, state image and sub-item count,
// then each sub-item's text and image.
void TListItems::DefineProperties(TFiler* filer) {
  // The third argument decides whether the property is written: only when there are items and the
  // list is not owner-data.
  filer->DefineProperty(
      u"ItemData",
      [this](TReader& reader) {
        // Reading replaces the current items, and the update bracket defers redraw and sorting to
        // the end.
        BeginUpdate();
        TFinally updated([this] { EndUpdate(); });
        Clear();
        reader.ReadListBegin();
        while (!reader.EndOfList()) {
          String caption = reader.ReadString();
          int image = int(reader.ReadInteger());
          int state = int(reader.ReadInteger());
          Int64 subs = reader.ReadInteger();
          // The count in the message is clamped so the int conversion cannot wrap. For example,
          // 5,000,000,000 is reported as 1000000.
          if (subs < 0 || subs > 255)
            throw EReadError(u"List view '" + FOwner->Name() + u"': item '" + caption + u"' has " +
                             IntToStr(int(std::clamp<Int64>(subs, -1000000, 1000000))) +
                             u" sub-items (0 to 255 allowed)");
          // The entries are still read, so the reader stays positioned for the next item.
          if (FOwner->OwnerData()) {  // the stored items have no place; read past them
            for (Int64 k = 0; k < subs; ++k) {
              (void)reader.ReadString();
              (void)reader.ReadInteger();
            }
            continue;
          }
          // Add sends the item while a window exists; the setters that follow mirror each value to
          // it.
          TListItem* n = Add();
          n->SetCaption(caption);
          n->SetImageIndex(image);
          n->SetStateIndex(state);
          // Inside this bracket TSubItems::Changed runs with UpdateCount above 0, so the strings
          // are not pushed one per Add.
          n->FSubItems->BeginUpdate();
          for (Int64 k = 0; k < subs; ++k) {
            n->FSubItems->Add(reader.ReadString());
            // The image for sub-item k is read right after its text, in the order the writer uses.
            n->SetSubItemImages(int(k), int(reader.ReadInteger()));
          }
          n->FSubItems->EndUpdate();
        }
        reader.ReadListEnd();
      },
      [this](TWriter& writer) {
        writer.WriteListBegin();
        // Writes the same five-part layout that the reader expects, for each owned item.
        for (auto& n : FItems) {
          writer.WriteString(n->Caption());
          writer.WriteInteger(n->ImageIndex());
          // StateIndex reads the window's state image when the item is live, so a check toggled by
          // the user is stored.
          writer.WriteInteger(n->StateIndex());
          writer.WriteInteger(n->FSubItems->Count());
          for (int k = 0; k < n->FSubItems->Count(); ++k) {
            writer.WriteString(n->FSubItems->Strings(k));
            writer.WriteInteger(n->SubItemImages(k));
          }
        }
        writer.WriteListEnd();
      },
      !FItems.empty() && !FOwner->OwnerData());
}

// ---- TListColumn / TListColumns -----------------------------------------------------------------

const TClass TListColumn::Class = TClass::Define<TListColumn, TCollectionItem>(u"TListColumn", [](auto& c) {
  using T = TListColumn;
  // The published column properties. Default gives the value each property starts with in the
  // streaming table.
  c.Property(u"Alignment", &T::Alignment, &T::SetAlignment).Default(taLeftJustify);
  c.Property(u"AutoSize", &T::AutoSize, &T::SetAutoSize).Default(false);
  c.Property(u"Caption", &T::Caption, &T::SetCaption);
  c.Property(u"ImageIndex", &T::ImageIndex, &T::SetImageIndex).Default(-1);
  c.Property(u"MaxWidth", &T::MaxWidth, &T::SetMaxWidth).Default(0);
  c.Property(u"MinWidth", &T::MinWidth, &T::SetMinWidth).Default(0);
  c.Property(u"Tag", &T::Tag, &T::SetTag).Default(0);
  c.Property(u"Width", &T::Width, &T::SetWidth).Default(50);
});

TListColumn::TListColumn(TCollection* collection) : TCollectionItem(collection) {}

// Changed(false) reports a change of this column alone, which TListColumns::Update passes to
// UpdateColumns.
void TListColumn::SetCaption(StringView v) {
  if (v == FCaption) return;
  FCaption = String(v);
  Changed(false);
}

// Negative widths are automatic sizing codes and pass unchanged. A MaxWidth of 0 means no maximum,
// and MinWidth wins over MaxWidth. With Min 40 and Max 100: 150 gives 100, 20 gives 40, and -1
// stays -1.
int TListColumn::Clamped(int v) const {
  if (v < 0) return v;
  if (FMaxWidth > 0) v = std::min(v, FMaxWidth);
  return std::max(v, FMinWidth);
}

// In report view with a window, the live width is returned, including one dragged by the user.
// This is skipped while the columns are being rebuilt, when the window's columns may not match.
int TListColumn::Width() const {
  if (FWidth < 0) return FWidth;
  auto* columns = static_cast<TListColumns*>(Collection());
  TCustomListView* view = columns ? columns->Owner() : nullptr;
  if (view && view->HandleAllocated() && !view->FUpdatingColumns && view->ViewStyle() == vsReport)
    return int(view->Send(LVM_GETCOLUMNWIDTH, WPARAM(Index())));
  return FWidth;
}

// Negative values other than ColumnTextWidth and ColumnHeaderWidth become 0, then the result is
// clamped. No equality test is made, so Changed always follows.
void TListColumn::SetWidth(int v) {
  if (v < 0 && v != ColumnTextWidth && v != ColumnHeaderWidth) v = 0;
  v = Clamped(v);
  FWidth = v;
  Changed(false);
}

void TListColumn::SetAlignment(TAlignment v) {
  if (v == FAlignment) return;
  FAlignment = v;
  Changed(false);
}

// Changed(true) reports a change of the whole collection, so every column is rebuilt and re-sized.
void TListColumn::SetAutoSize(bool v) {
  if (v == FAutoSize) return;
  FAutoSize = v;
  Changed(true);
}

// Values below -1 are stored as -1, and an unchanged value sends nothing.
void TListColumn::SetImageIndex(int v) {
  v = std::max(-1, v);
  if (v == FImageIndex) return;
  FImageIndex = v;
  Changed(false);
}

// Negatives become 0, and the value is capped by a MaxWidth that is set. A fixed width is then
// re-clamped. For example, with Max 100, SetMinWidth(150) stores 100.
void TListColumn::SetMinWidth(int v) {
  v = std::max(0, v);
  if (FMaxWidth > 0) v = std::min(v, FMaxWidth);
  FMinWidth = v;
  if (FWidth >= 0) FWidth = Clamped(FWidth);
  Changed(false);
}

// A nonzero maximum is raised to MinWidth, and 0 removes the maximum. A fixed width is then
// re-clamped.
void TListColumn::SetMaxWidth(int v) {
  v = std::max(0, v);
  if (v > 0) v = std::max(v, FMinWidth);
  FMaxWidth = v;
  if (FWidth >= 0) FWidth = Clamped(FWidth);
  Changed(false);
}

// The header's order array lists column indexes in display order; the result is the position of
// this column's index. It falls back to Index() without a window, with no columns, or when the
// send fails.
int TListColumn::DisplayIndex() const {
  auto* columns = static_cast<TListColumns*>(Collection());
  TCustomListView* view = columns ? columns->Owner() : nullptr;
  int n = columns ? columns->Count() : 0;
  if (!view || !view->HandleAllocated() || n == 0) return Index();
  std::vector<int> order(size_t(n), 0);
  if (!view->Send(LVM_GETCOLUMNORDERARRAY, WPARAM(n), reinterpret_cast<LPARAM>(order.data()))) return Index();
  auto it = std::find(order.begin(), order.end(), Index());
  return it == order.end() ? Index() : int(it - order.begin());
}

// Fields are copied directly so the column is updated once, through the single Changed(false).
void TListColumn::Assign(TPersistent* source) {
  if (auto* c = dynamic_cast<TListColumn*>(source)) {
    FCaption = c->FCaption;
    FWidth = c->FWidth;
    FAlignment = c->FAlignment;
    FAutoSize = c->FAutoSize;
    FImageIndex = c->FImageIndex;
    FMinWidth = c->FMinWidth;
    FMaxWidth = c->FMaxWidth;
    FTag = c->FTag;
    Changed(false);
    return;
  }
  TCollectionItem::Assign(source);
}

// An empty caption falls back to the collection item's default name.
String TListColumn::DisplayName() const { return FCaption.empty() ? TCollectionItem::DisplayName() : FCaption; }

const TClass TListColumns::Class = TClass::Define<TListColumns, TCollection>(u"TListColumns");

// A collection of TListColumn items that knows its control, so column changes reach the window.
TListColumns::TListColumns(TCustomListView* owner) : TCollection(&TListColumn::Class), FOwner(owner) {}

TPersistent* TListColumns::GetOwner() const { return FOwner; }

// Passes the collection's change notices to UpdateColumns; a null item there means every column.
void TListColumns::Update(TCollectionItem* item) { FOwner->UpdateColumns(static_cast<TListColumn*>(item)); }

// ---- TIconOptions -------------------------------------------------------------------------------

const TClass TIconOptions::Class = TClass::Define<TIconOptions, TPersistent>(u"TIconOptions", [](auto& c) {
  using T = TIconOptions;
  c.Property(u"Arrangement", &T::Arrangement, &T::SetArrangement).Default(iaTop);
  c.Property(u"AutoArrange", &T::AutoArrange, &T::SetAutoArrange).Default(false);
  c.Property(u"WrapText", &T::WrapText, &T::SetWrapText).Default(true);
});

TPersistent* TIconOptions::GetOwner() const { return FOwner; }

// These options are window styles read in CreateParams, so a change takes effect only by
// re-creating the window. Without a window, nothing is needed.
void TIconOptions::Changed() {
  if (FOwner->HandleAllocated()) FOwner->RecreateWnd();
}

void TIconOptions::SetArrangement(TIconArrangement v) {
  if (v == FArrangement) return;
  FArrangement = v;
  Changed();
}

void TIconOptions::SetAutoArrange(bool v) {
  if (v == FAutoArrange) return;
  FAutoArrange = v;
  Changed();
}

void TIconOptions::SetWrapText(bool v) {
  if (v == FWrapText) return;
  FWrapText = v;
  Changed();
}

// Copies all three options and calls Changed once, even when nothing differs.
void TIconOptions::Assign(TPersistent* source) {
  if (auto* o = dynamic_cast<TIconOptions*>(source)) {
    FArrangement = o->FArrangement;
    FAutoArrange = o->FAutoArrange;
    FWrapText = o->FWrapText;
    Changed();
    return;
  }
  TPersistent::Assign(source);
}

// ---- TCustomListView ----------------------------------------------------------------------------

const TClass TCustomListView::Class =
    TClass::Define<TCustomListView, TWinControl>(u"TCustomListView", [](auto& c) {
      using T = TCustomListView;
      // The published list view properties and events for streaming, with the defaults they start
      // at.
      c.Property(u"BorderStyle", &T::BorderStyle, &T::SetBorderStyle).Default(bsSingle);
      c.Property(u"Checkboxes", &T::Checkboxes, &T::SetCheckboxes).Default(false);
      c.Property(u"ColumnClick", &T::ColumnClick, &T::SetColumnClick).Default(true);
      c.Property(u"Columns", &T::Columns, &T::SetColumns);
      c.Property(u"FullDrag", &T::FullDrag, &T::SetFullDrag).Default(false);
      c.Property(u"HideSelection", &T::HideSelection, &T::SetHideSelection).Default(true);
      c.Property(u"HotTrack", &T::HotTrack, &T::SetHotTrack).Default(false);
      c.Property(u"IconOptions", &T::IconOptions, &T::SetIconOptions);
      c.Property(u"Items", &T::Items, &T::SetItems);
      c.Property(u"LargeImages", &T::LargeImages, &T::SetLargeImages);
      c.Property(u"MultiSelect", &T::MultiSelect, &T::SetMultiSelect).Default(false);
      c.Property(u"OwnerData", &T::OwnerData, &T::SetOwnerData).Default(false);
      c.Property(u"ReadOnly", &T::ReadOnly, &T::SetReadOnly).Default(false);
      c.Property(u"RowSelect", &T::RowSelect, &T::SetRowSelect).Default(false);
      c.Property(u"SmallImages", &T::SmallImages, &T::SetSmallImages);
      c.Property(u"SortType", &T::SortType, &T::SetSortType).Default(stNone);
      c.Property(u"StateImages", &T::StateImages, &T::SetStateImages);
      c.Property(u"ViewStyle", &T::ViewStyle, &T::SetViewStyle).Default(vsIcon);
      c.Property(u"OnAdvancedCustomDrawItem", &T::FOnAdvancedCustomDrawItem);
      c.Property(u"OnAdvancedCustomDrawSubItem", &T::FOnAdvancedCustomDrawSubItem);
      c.Property(u"OnChange", &T::FOnChange);
      c.Property(u"OnChanging", &T::FOnChanging);
      c.Property(u"OnDataHint", &T::FOnDataHint);
      c.Property(u"OnDataStateChange", &T::FOnDataStateChange);
      c.Property(u"OnEditing", &T::FOnEditing);
      c.Property(u"OnInsert", &T::FOnInsert);
      c.Property(u"OnColumnClick", &T::FOnColumnClick);
      c.Property(u"OnCompare", &T::FOnCompare);
      c.Property(u"OnData", &T::FOnData);
      c.Property(u"OnDataFind", &T::FOnDataFind);
      c.Property(u"OnDeletion", &T::FOnDeletion);
      c.Property(u"OnEdited", &T::FOnEdited);
      c.Property(u"OnItemChecked", &T::FOnItemChecked);
      c.Property(u"OnSelectItem", &T::FOnSelectItem);
      // These inherited defaults match what the constructor sets.
      c.Inherited(u"TabStop").Default(true);
      c.Inherited(u"ParentColor").Default(false);
    });

const TClass TListView::Class = TClass::Define<TListView, TCustomListView>(u"TListView");

TCustomListView::TCustomListView(TComponent* owner)
    : TWinControl(owner),
      FAlive(std::make_shared<bool>(true)),
      FItems(std::make_unique<TListItems>(this)),
      FColumns(std::make_unique<TListColumns>(this)),
      FIconOptions(std::make_unique<TIconOptions>(this)),
      FCanvas(std::make_shared<TCanvas>()) {
  // Sets up the same defaults the property table declares: TabStop on, ParentColor off, and the
  // window colour. FAlive is shared, so code copies it before calling handlers and tests it
  // afterwards.
  FControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque};
  FWidth = 250;
  FHeight = 150;
  FTabStop = true;
  FParentColor = false;
  FColor = clWindow;
  FBrush->SetColor(FColor);
}

// The flag is cleared first, so every held copy sees the control as gone. The image lists stop
// notifying a control that no longer exists.
TCustomListView::~TCustomListView() {
  *FAlive = false;
  for (TCustomImageList* list : {FLargeImages, FSmallImages, FStateImages})
    if (list) list->RemoveFreeNotification(this);
}

// Returns 0 with no window, so callers may send unconditionally, but must read 0 as "nothing
// happened".
LRESULT TCustomListView::Send(UINT msg, WPARAM wp, LPARAM lp) const {
  HWND h = HandleIfAllocated();
  return h ? SendMessageW(h, msg, wp, lp) : 0;
}

// kViews is indexed by FViewStyle in the order vsIcon .. vsReport. LVS_SHAREIMAGELISTS keeps the
// window from destroying the image lists, which belong to the image list components. No sorted
// style is used, so the window keeps the wrapper's order.
void TCustomListView::CreateParams(TCreateParams& p) {
  TWinControl::CreateParams(p);
  CreateSubClass(p, u"SysListView32");
  static constexpr DWORD kViews[] = {LVS_ICON, LVS_SMALLICON, LVS_LIST, LVS_REPORT};
  p.Style |= kViews[FViewStyle] | LVS_SHAREIMAGELISTS;
  if (!FReadOnly) p.Style |= LVS_EDITLABELS;
  if (!FHideSelection) p.Style |= LVS_SHOWSELALWAYS;
  if (!FMultiSelect) p.Style |= LVS_SINGLESEL;
  if (FOwnerData) p.Style |= LVS_OWNERDATA;
  if (!FColumnClick) p.Style |= LVS_NOSORTHEADER;
  if (FIconOptions->AutoArrange()) p.Style |= LVS_AUTOARRANGE;
  if (!FIconOptions->WrapText()) p.Style |= LVS_NOLABELWRAP;
  if (FIconOptions->Arrangement() == iaLeft) p.Style |= LVS_ALIGNLEFT;
  if (FBorderStyle == bsSingle) p.ExStyle |= WS_EX_CLIENTEDGE;
}

// Colours and image lists go first, then the columns. The items are added with redraw off, so they
// are drawn once at the end.
void TCustomListView::CreateWnd() {
  TWinControl::CreateWnd();
  UpdateExStyle();
  Send(LVM_SETBKCOLOR, 0, LPARAM(ColorToRGB(Color())));
  Send(LVM_SETTEXTBKCOLOR, 0, LPARAM(ColorToRGB(Color())));
  Send(LVM_SETTEXTCOLOR, 0, LPARAM(ColorToRGB(Font()->Color())));
  UpdateImageLists();
  Send(WM_SETREDRAW, 0);
  UpdateColumns();
  FItems->CreateItems();
  Send(WM_SETREDRAW, 1);
}

// Before the window goes, fixed widths dragged in report view and each item's selection, focus and
// state image are saved into the wrapper.
void TCustomListView::DestroyWnd() {
  if (HandleAllocated()) {
    // Widths dragged in the window stay with the columns.
    FUpdatingColumns = true;
    for (int k = 0; k < FColumns->Count(); ++k) {
      TListColumn* c = FColumns->Items(k);
      if (c->FWidth >= 0 && !c->FAutoSize && FViewStyle == vsReport)
        c->FWidth = int(Send(LVM_GETCOLUMNWIDTH, WPARAM(k)));
    }
    FUpdatingColumns = false;
    FItems->ForgetItems();
  }
  TWinControl::DestroyWnd();
}

// For options that are window styles read in CreateParams: a change re-creates the window.
void TCustomListView::SetStyleFlag(bool& flag, bool v) {
  if (flag == v) return;
  flag = v;
  RecreateWnd();
}

// Out-of-range values are ignored. Leaving report view first saves dragged widths. The switch
// changes the style bits in place without re-creating the window, and entering report view
// re-shares the free width among AutoSize columns.
void TCustomListView::SetViewStyle(TViewStyle v) {
  if (v == FViewStyle || v < vsIcon || v > vsReport) return;
  if (HandleAllocated() && FViewStyle == vsReport) {
    FUpdatingColumns = true;  // keep dragged widths across the switch
    for (int k = 0; k < FColumns->Count(); ++k) {
      TListColumn* c = FColumns->Items(k);
      if (c->FWidth >= 0 && !c->FAutoSize) c->FWidth = int(Send(LVM_GETCOLUMNWIDTH, WPARAM(k)));
    }
    FUpdatingColumns = false;
  }
  FViewStyle = v;
  if (!HandleAllocated()) return;
  static constexpr DWORD kViews[] = {LVS_ICON, LVS_SMALLICON, LVS_LIST, LVS_REPORT};
  HWND h = Handle();
  LONG style = GetWindowLongW(h, GWL_STYLE);
  SetWindowLongW(h, GWL_STYLE, LONG((DWORD(style) & ~LVS_TYPEMASK) | kViews[v]));
  if (v == vsReport) ApplyAutoSize();
}

// The whole extended style is set each time. Sub-item images and double buffering are always on.
void TCustomListView::UpdateExStyle() {
  if (!HandleAllocated()) return;
  DWORD ex = LVS_EX_SUBITEMIMAGES | LVS_EX_DOUBLEBUFFER;
  if (FCheckboxes) ex |= LVS_EX_CHECKBOXES;
  if (FRowSelect) ex |= LVS_EX_FULLROWSELECT;
  if (FFullDrag) ex |= LVS_EX_HEADERDRAGDROP;
  if (FHotTrack) ex |= LVS_EX_TRACKSELECT;
  Send(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LPARAM(ex));
}

void TCustomListView::SetCheckboxes(bool v) {
  if (v == FCheckboxes) return;
  FCheckboxes = v;
  UpdateExStyle();
}

void TCustomListView::SetFullDrag(bool v) {
  if (v == FFullDrag) return;
  FFullDrag = v;
  UpdateExStyle();
}

void TCustomListView::SetHotTrack(bool v) {
  if (v == FHotTrack) return;
  FHotTrack = v;
  UpdateExStyle();
}

void TCustomListView::SetRowSelect(bool v) {
  if (v == FRowSelect) return;
  FRowSelect = v;
  UpdateExStyle();
}

// The items are cleared while the old mode still decides what Clear does. In owner-data mode the
// count drops to 0; otherwise the owned items are deleted with OnDeletion. Then the window is
// re-created.
void TCustomListView::SetOwnerData(bool v) {
  if (v == FOwnerData) return;
  FItems->Clear();
  SetStyleFlag(FOwnerData, v);
}

// Out-of-range values are ignored. A sort type other than stNone sorts at once, except while the
// component is loading.
void TCustomListView::SetSortType(TSortType v) {
  if (v == FSortType || v < stNone || v > stBoth) return;
  FSortType = v;
  if (v != stNone && !ComponentState().Contains(csLoading)) AlphaSort();
}

void TCustomListView::SetBorderStyle(TBorderStyle v) {
  if (v == FBorderStyle) return;
  FBorderStyle = v;
  RecreateWnd();
}

// The free notification moves to the new list, so Notification can empty the slot when that list
// is freed.
void TCustomListView::SetImageList(TCustomImageList*& slot, TCustomImageList* v) {
  if (v == slot) return;
  if (slot) slot->RemoveFreeNotification(this);
  slot = v;
  if (slot) slot->FreeNotification(this);
  UpdateImageLists();
}

void TCustomListView::SetLargeImages(TCustomImageList* v) { SetImageList(FLargeImages, v); }
void TCustomListView::SetSmallImages(TCustomImageList* v) { SetImageList(FSmallImages, v); }
void TCustomListView::SetStateImages(TCustomImageList* v) { SetImageList(FStateImages, v); }

// A missing list sends a null handle, which detaches that image list from the window.
void TCustomListView::UpdateImageLists() {
  if (!HandleAllocated()) return;
  Send(LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(FLargeImages ? FLargeImages->Handle() : nullptr));
  Send(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(FSmallImages ? FSmallImages->Handle() : nullptr));
  Send(LVM_SETIMAGELIST, LVSIL_STATE, reinterpret_cast<LPARAM>(FStateImages ? FStateImages->Handle() : nullptr));
}

// When an image list in use is freed, its slot is emptied and the window stops using it.
void TCustomListView::Notification(TComponent* component, TOperation operation) {
  TWinControl::Notification(component, operation);
  if (operation != opRemove) return;
  for (TCustomImageList** slot : {&FLargeImages, &FSmallImages, &FStateImages})
    if (component == *slot) {
      *slot = nullptr;
      UpdateImageLists();
    }
}

// A null `only` rebuilds every column. FUpdatingColumns stops re-entry and makes Width() return
// stored values meanwhile. TOnFailure resets it only if something throws; the normal path resets
// it below.
void TCustomListView::UpdateColumns(TListColumn* only) {
  if (!*FAlive || !HandleAllocated() || FUpdatingColumns) return;  // not while the columns go
  FUpdatingColumns = true;
  TOnFailure failed([this] { FUpdatingColumns = false; });
  // A negative width code is sent as 0 here; autoWidth then applies the code itself.
  auto describe = [](TListColumn* c, LVCOLUMNW& col, String& text) {
    text = c->FCaption;
    col.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_IMAGE | LVCF_SUBITEM;
    col.fmt = ColumnFormat(c->FAlignment, c->FImageIndex);
    col.cx = std::max(0, c->FWidth);
    col.pszText = text.data();
    col.iImage = c->FImageIndex;
    col.iSubItem = c->Index();
  };
  // LVM_SETCOLUMNWIDTH takes the automatic codes in the low word, so -1 travels as 0xFFFF through
  // short then WORD.
  auto autoWidth = [this](TListColumn* c) {
    if (c->FWidth < 0) Send(LVM_SETCOLUMNWIDTH, WPARAM(c->Index()), LPARAM(WORD(short(c->FWidth))));
  };
  String text;
  {
  if (only) {
    LVCOLUMNW col;
    describe(only, col, text);
    Send(LVM_SETCOLUMNW, WPARAM(only->Index()), reinterpret_cast<LPARAM>(&col));
    autoWidth(only);
  } else {
    // The header's item count is the window's current column count. Columns are deleted from the
    // last one down, so the remaining indexes stay valid.
    HWND header = reinterpret_cast<HWND>(Send(LVM_GETHEADER));
    int had = header ? int(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
    for (int k = had - 1; k >= 0; --k) Send(LVM_DELETECOLUMN, WPARAM(k));
    for (int k = 0; k < FColumns->Count(); ++k) {
      LVCOLUMNW col;
      describe(FColumns->Items(k), col, text);
      Send(LVM_INSERTCOLUMNW, WPARAM(k), reinterpret_cast<LPARAM>(&col));
      autoWidth(FColumns->Items(k));
    }
  }
  }
  FUpdatingColumns = false;
  ApplyAutoSize();
}

// Columns with AutoSize share what the others leave of the client width, each at least its
// MinWidth and at most its MaxWidth.
void TCustomListView::ApplyAutoSize() {
  // Example: client width 500, fixed columns of 200, two AutoSize columns with the second's
  // MinWidth 200. The first gets 300 / 2 = 150, leaving 150. The second gets 150 / 1 = 150,
  // clamped up to 200, and room becomes max(0, -50) = 0.
  if (!*FAlive || !HandleAllocated() || FViewStyle != vsReport || FUpdatingColumns) return;
  int fixed = 0, autos = 0;
  for (int k = 0; k < FColumns->Count(); ++k) {
    TListColumn* c = FColumns->Items(k);
    if (c->FAutoSize) ++autos;
    else fixed += int(Send(LVM_GETCOLUMNWIDTH, WPARAM(k)));
  }
  if (!autos) return;
  int room = std::max(0, ClientWidth() - fixed);
  FUpdatingColumns = true;
  TFinally done([this] { FUpdatingColumns = false; });
  int left = autos;
  // HandleAllocated is re-tested on each pass, because a send can reach handlers that destroy the
  // window.
  for (int k = 0; k < FColumns->Count() && HandleAllocated(); ++k) {
    TListColumn* c = FColumns->Items(k);
    if (!c->FAutoSize) continue;
    int w = c->Clamped(room / left);
    room = std::max(0, room - w);
    --left;
    // The width is capped at 0x7FFF so it fits the short in the low word.
    Send(LVM_SETCOLUMNWIDTH, WPARAM(k), LPARAM(WORD(short(std::min(w, 0x7FFF)))));
  }
}

// Each width is read before the limits are scaled, and MulDiv rounds the result. With M 144 and D
// 96 a width of 100 becomes 150. Automatic codes (negative) are left as they are. The changes are
// made inside the collection's update bracket.
void TCustomListView::ChangeScale(int M, int D, bool isDpiChange) {
  TWinControl::ChangeScale(M, D, isDpiChange);
  if (M == D || M <= 0 || D <= 0) return;
  FColumns->BeginUpdate();
  TFinally done([this] { FColumns->EndUpdate(); });
  for (int k = 0; k < FColumns->Count(); ++k) {
    TListColumn* c = FColumns->Items(k);
    int w = c->Width();
    c->FMinWidth = MulDiv(c->FMinWidth, M, D);
    c->FMaxWidth = MulDiv(c->FMaxWidth, M, D);
    if (w >= 0) c->FWidth = c->Clamped(MulDiv(w, M, D));
  }
}

// Gives null outside 0 .. Count - 1 instead of raising. In owner-data mode it gives the
// OnData-filled temporary item.
TListItem* TCustomListView::ItemAtIndex(int index) const {
  if (index < 0 || index >= FItems->Count()) return nullptr;
  return FItems->Item(index);
}

// In owner-data mode the index alone names the item. Otherwise the index is trusted when its slot
// holds the lParam pointer (or there is none). Failing that, the pointer is looked up in the list,
// then among the items being deleted.
TListItem* TCustomListView::ItemOf(LPARAM param, int index) const {
  if (FOwnerData) return ItemAtIndex(index);
  // The window's index and the wrapper's agree; the lParam confirms it when there is one.
  auto& items = FItems->FItems;
  auto* p = reinterpret_cast<TListItem*>(param);
  if (index >= 0 && size_t(index) < items.size() && (!p || items[size_t(index)].get() == p))
    return items[size_t(index)].get();
  if (!p) return nullptr;
  return FItems->IndexOf(p) >= 0 ? p : FItems->Detached(param, index);
}

// With a window, the window's first selected item; otherwise the first stored item, in list order,
// whose saved state is selected.
TListItem* TCustomListView::Selected() const {
  if (HandleAllocated()) return ItemAtIndex(int(Send(LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED)));
  for (auto& n : FItems->FItems)
    if (n->FState & LVIS_SELECTED) return n.get();
  return nullptr;
}

// Items of another list are ignored. ClearSelection can raise change notifications whose handlers
// free the control. A null item only clears the selection.
void TCustomListView::SetSelected(TListItem* item) {
  if (item && item->Owner() != FItems.get()) return;
  std::shared_ptr<bool> alive = FAlive;
  ClearSelection();
  if (!*alive || !item) return;
  item->SetSelected(true);
  if (*alive) item->SetFocused(true);
}

TListItem* TCustomListView::ItemFocused() const {
  if (HandleAllocated()) return ItemAtIndex(int(Send(LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED)));
  for (auto& n : FItems->FItems)
    if (n->FState & LVIS_FOCUSED) return n.get();
  return nullptr;
}

void TCustomListView::SetItemFocused(TListItem* item) {
  if (item && item->Owner() == FItems.get()) item->SetFocused(true);
}

// The first selected index, or -1; without a window, the index of the first stored selected item.
int TCustomListView::ItemIndex() const {
  if (HandleAllocated()) return int(Send(LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED));
  TListItem* item = Selected();
  return item ? item->Index() : -1;
}

// Any index outside 0 .. Count - 1 clears the selection instead of raising.
void TCustomListView::SetItemIndex(int v) {
  if (v < 0 || v >= FItems->Count()) {
    ClearSelection();
    return;
  }
  SetSelected(FItems->Item(v));
}

int TCustomListView::SelCount() const {
  if (HandleAllocated()) return int(Send(LVM_GETSELECTEDCOUNT));
  return int(std::count_if(FItems->FItems.begin(), FItems->FItems.end(),
                           [](auto& n) { return (n->FState & LVIS_SELECTED) != 0; }));
}

// Does nothing unless MultiSelect is on. Index -1 in LVM_SETITEMSTATE applies the change to every
// item.
void TCustomListView::SelectAll() {
  if (!FMultiSelect) return;
  if (!HandleAllocated()) {
    for (auto& n : FItems->FItems) n->FState |= LVIS_SELECTED;
    return;
  }
  LVITEMW item;
  item.state = LVIS_SELECTED;
  item.stateMask = LVIS_SELECTED;
  Send(LVM_SETITEMSTATE, WPARAM(-1), reinterpret_cast<LPARAM>(&item));
}

// Without a window only the stored flags are cleared; focus is kept.
void TCustomListView::ClearSelection() {
  if (!HandleAllocated()) {
    for (auto& n : FItems->FItems) n->FState &= ~LVIS_SELECTED;
    return;
  }
  LVITEMW item;
  item.stateMask = LVIS_SELECTED;
  Send(LVM_SETITEMSTATE, WPARAM(-1), reinterpret_cast<LPARAM>(&item));
}

// With no window, the first item (or null when empty) stands for the top one.
TListItem* TCustomListView::TopItem() const {
  if (!HandleAllocated()) return ItemAtIndex(0);
  return ItemAtIndex(int(Send(LVM_GETTOPINDEX)));
}

// Null without a window, or when the point is not on an item.
TListItem* TCustomListView::GetItemAt(int x, int y) const {
  if (!HandleAllocated()) return nullptr;
  LVHITTESTINFO ht;
  ht.pt = TPoint(x, y);
  int index = int(Send(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&ht)));
  if (!(ht.flags & LVHT_ONITEM)) return nullptr;
  return ItemAtIndex(index);
}

// fsFromStart searches from startIndex itself, and other starts from the next index. With 5 items,
// a start after 3 and fwWrap visits 4, 0, 1, 2, 3; without wrap only 4. An empty list gives a span
// of 0, so the modulo never runs. In owner-data mode LVM_FINDITEMW begins after its wParam, hence
// first - 1.
TListItem* TCustomListView::FindCaption(int startIndex, StringView value, TFindMatch match, TFindStart from,
                                        TFindWrap wrap) const {
  int n = FItems->Count();
  int first = from == fsFromStart ? startIndex : startIndex + 1;
  if (FOwnerData) {
    if (!HandleAllocated()) return nullptr;
    String key(value);
    LVFINDINFOW fi;
    fi.flags = LVFI_STRING | (match == fmPrefix ? LVFI_PARTIAL : 0) | (wrap == fwWrap ? LVFI_WRAP : 0);
    fi.psz = key.c_str();
    return ItemAtIndex(int(Send(LVM_FINDITEMW, WPARAM(first - 1), reinterpret_cast<LPARAM>(&fi))));
  }
  first = std::clamp(first, 0, n);
  int span = wrap == fwWrap ? n : n - first;
  for (int k = 0; k < span; ++k) {
    TListItem* item = FItems->FItems[size_t((first + k) % n)].get();
    bool hit = match == fmPrefix ? StartsWithNoCase(item->FCaption, value)
                                 : detail::SameTextIgnoreCase(item->FCaption, value);
    if (hit) return item;
  }
  return nullptr;
}

// Searches like FindCaption, comparing Data pointers. In owner-data mode there are no stored
// items, so the result is always null.
TListItem* TCustomListView::FindData(int startIndex, void* value, TFindStart from, TFindWrap wrap) const {
  if (FOwnerData) return nullptr;
  int n = FItems->Count();
  int first = std::clamp(from == fsFromStart ? startIndex : startIndex + 1, 0, n);
  int span = wrap == fwWrap ? n : n - first;
  for (int k = 0; k < span; ++k) {
    TListItem* item = FItems->FItems[size_t((first + k) % n)].get();
    if (item->FData == value) return item;
  }
  return nullptr;
}

void TCustomListView::Scroll(int dx, int dy) { Send(LVM_SCROLL, WPARAM(dx), LPARAM(dy)); }

// The label edit control exists only while a caption is being edited.
bool TCustomListView::IsEditing() const { return Send(LVM_GETEDITCONTROL) != 0; }

namespace {

// A case-insensitive caption order, used when neither OnCompare nor stData decides.
int CompareCaptions(TListItem* a, TListItem* b, const void*) {
  return detail::CompareTextIgnoreCase(a->Caption(), b->Caption());
}

// Carries a CustomSort callback and its data through SortBy's context pointer.
struct TUserSort {
  TLVCompare Compare;
  LPARAM Data;
};

// Hands the items to the callback as LPARAM pointers, with the caller's data.
int CompareByUser(TListItem* a, TListItem* b, const void* context) {
  auto* sort = static_cast<const TUserSort*>(context);
  return sort->Compare(reinterpret_cast<LPARAM>(a), reinterpret_cast<LPARAM>(b), sort->Data);
}

}  // namespace

// Given to LVM_SORTITEMS, whose lParams are the TListItem pointers. SortBy sets every FRank before
// the sort, so the window's order ends up matching the wrapper's.
int TCustomListView::CompareRanks(LPARAM a, LPARAM b, LPARAM) {
  int x = reinterpret_cast<TListItem*>(a)->FRank, y = reinterpret_cast<TListItem*>(b)->FRank;
  return x < y ? -1 : x > y ? 1 : 0;
}

// OnCompare wins when assigned. stData compares the Data pointer values, and every other sort type
// compares captions.
int TCustomListView::CompareItems(TListItem* a, TListItem* b, const void* context) {
  auto* view = static_cast<const TCustomListView*>(context);
  if (view->FOnCompare) {
    int result = 0;
    view->FOnCompare(const_cast<TCustomListView*>(view), a, b, 0, result);
    return result;
  }
  if (view->FSortType == stData) {
    auto x = reinterpret_cast<std::uintptr_t>(a->Data()), y = reinterpret_cast<std::uintptr_t>(b->Data());
    return x < y ? -1 : x > y ? 1 : 0;
  }
  return CompareCaptions(a, b, nullptr);
}

bool TCustomListView::AlphaSort() { return SortBy(&TCustomListView::CompareItems, this); }

// A null comparator falls back to AlphaSort.
bool TCustomListView::CustomSort(TLVCompare compare, LPARAM data) {
  if (!compare) return AlphaSort();
  TUserSort sort{compare, data};
  return SortBy(&CompareByUser, &sort);
}

// Positions are sorted rather than the items, so the comparator always sees the unchanged `before`
// array. Returns false in owner-data mode, or when a comparator changed the list or freed the
// control.
bool TCustomListView::SortBy(ItemCompare compare, const void* context) {
  if (FOwnerData) return false;
  std::shared_ptr<bool> alive = FAlive;
  auto& items = FItems->FItems;
  unsigned generation = FItems->FGeneration;
  std::vector<TListItem*> before(items.size());
  for (size_t k = 0; k < items.size(); ++k) before[k] = items[k].get();
  std::vector<int> order(before.size());
  for (size_t k = 0; k < order.size(); ++k) order[k] = int(k);
  // A comparator that changes the list or frees the control ends the sort with the list as it
  // left it.
  auto same = [&] { return *alive && FItems->FGeneration == generation; };
  RobustSort(order, [&](int a, int b) {
    if (!same()) return false;
    return compare(before[size_t(a)], before[size_t(b)], context) < 0;
  });
  if (!same()) return false;
  std::vector<std::unique_ptr<TListItem>> sorted(order.size());
  // The owned items are moved into their new order, which leaves `items` complete.
  for (size_t k = 0; k < order.size(); ++k) sorted[k] = std::move(items[size_t(order[k])]);
  items.swap(sorted);
  // The bump tells code in the middle of a notification that the order changed.
  ++FItems->FGeneration;
  for (size_t k = 0; k < items.size(); ++k) items[k]->FRank = int(k);
  // The window takes the same order: the items' new indexes are a consistent comparator.
  if (HandleAllocated()) Send(LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(&CompareRanks));
  return true;
}

// OnChanging may set `allow` to false to veto; it stays true when no handler changes it.
bool TCustomListView::CanChange(TListItem* item, TItemChange change) {
  bool allow = true;
  FOnChanging(this, item, change, allow);
  return allow;
}

// No OnChange while the control is being destroyed.
void TCustomListView::Change(TListItem* item, TItemChange change) {
  if (ComponentState().Contains(csDestroying)) return;
  FOnChange(this, item, change);
}

// No OnDeletion while the control is being destroyed.
void TCustomListView::Deletion(TListItem* item) {
  if (ComponentState().Contains(csDestroying)) return;
  FOnDeletion(this, item);
}

// Custom draw notifications are answered only when at least one of these handlers is assigned.
bool TCustomListView::IsCustomDrawn() const {
  return bool(FOnAdvancedCustomDrawItem) || bool(FOnAdvancedCustomDrawSubItem);
}

bool TCustomListView::CustomDrawItem(TListItem* item, TCustomDrawState state, TCustomDrawStage stage) {
  bool defaultDraw = true;
  FOnAdvancedCustomDrawItem(this, item, state, stage, defaultDraw);
  return defaultDraw;
}

bool TCustomListView::CustomDrawSubItem(TListItem* item, int subItem, TCustomDrawState state,
                                        TCustomDrawStage stage) {
  bool defaultDraw = true;
  FOnAdvancedCustomDrawSubItem(this, item, subItem, state, stage, defaultDraw);
  return defaultDraw;
}

// This class never claims to draw a whole item in post-paint; a descendant can override this to
// return true.
bool TCustomListView::PostPaintCoversItem(TListItem*, TCustomDrawState) const { return false; }

// Pre-paint of the control asks for item notifications. Item stages resolve the item, bind Canvas
// to the DC, and run the handler. Pre-paint results also ask for post-paint, and for sub-item
// notifications when a sub-item handler exists.
LRESULT TCustomListView::CustomDraw(void* record) {
  auto* cd = static_cast<NMLVCUSTOMDRAW*>(record);
  if (!IsCustomDrawn()) return CDRF_DODEFAULT;
  DWORD stage = cd->nmcd.dwDrawStage;
  if (stage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
  if (!(stage & CDDS_ITEM)) return CDRF_DODEFAULT;
  std::shared_ptr<bool> alive = FAlive;
  // In owner-data mode this runs OnData, which may free the control.
  TListItem* item = ItemOf(cd->nmcd.lItemlParam, int(cd->nmcd.dwItemSpec));
  if (!*alive) return CDRF_SKIPDEFAULT;
  if (!item) return CDRF_DODEFAULT;
  // Stripping the item and sub-item bits leaves the bare pre-paint or post-paint stage.
  DWORD base = stage & ~(CDDS_ITEM | CDDS_SUBITEM);
  bool pre = base == CDDS_PREPAINT;
  if (!pre && base != CDDS_POSTPAINT) return CDRF_DODEFAULT;
  bool defaultDraw;
  const TCustomDrawState state = CustomDrawStateOf(cd->nmcd.uItemState);
  {
    // The canvas is held here, so a handler freeing the control leaves it to this scope.
    std::shared_ptr<TCanvas> canvas = FCanvas;
    // The binding attaches the canvas to the window's DC for this scope only.
    TCanvasBinding binding(canvas.get(), cd->nmcd.hdc);
    canvas->Font()->SetPixelsPerInch(CurrentPPI());
    canvas->Font()->Assign(Font());
    canvas->Font()->SetColor(TColor(cd->clrText));
    canvas->Brush()->SetColor(TColor(cd->clrTextBk));
    TCustomDrawStage at = pre ? cdPrePaint : cdPostPaint;
    defaultDraw = (stage & CDDS_SUBITEM) ? CustomDrawSubItem(item, cd->iSubItem, state, at)
                                         : CustomDrawItem(item, state, at);
    if (*alive && HandleAllocated() && pre && defaultDraw) {
      // The handler's colours for the default drawing.
      cd->clrText = COLORREF(ColorToRGB(canvas->Font()->Color()));
      cd->clrTextBk = COLORREF(ColorToRGB(canvas->Brush()->Color()));
    }
  }
  // SKIPDEFAULT once the control or its window is gone, so the window draws nothing for this item.
  if (!*alive || !HandleAllocated()) return CDRF_SKIPDEFAULT;
  if (!pre) return CDRF_DODEFAULT;
  if (!defaultDraw) return CDRF_SKIPDEFAULT;
  LRESULT result = CDRF_NOTIFYPOSTPAINT;
  if (!(stage & CDDS_SUBITEM)) {
    // Sub-item notifications are asked for only when a sub-item handler exists.
    if (FOnAdvancedCustomDrawSubItem) result |= CDRF_NOTIFYSUBITEMDRAW;
    else if (PostPaintCoversItem(item, state)) result |= CDRF_SKIPDEFAULT;  // drawn once, after
  }
  return result;
}

// Fills what the window asks of an owner-data item through OnData.
void TCustomListView::OwnerDataInfo(void* record) {
  // Ignored unless the control is owner-data and the index is in range. The text is cut to fit the
  // buffer with its terminator: cchTextMax 5 and "abcdefg" give "abcd".
  auto* nm = static_cast<NMLVDISPINFOW*>(record);
  if (!FOwnerData || nm->item.iItem < 0 || nm->item.iItem >= FItems->Count()) return;
  std::shared_ptr<bool> alive = FAlive;
  TListItem* item = FItems->Item(nm->item.iItem);
  if (!*alive) return;
  int sub = nm->item.iSubItem;
  if ((nm->item.mask & LVIF_TEXT) && nm->item.pszText && nm->item.cchTextMax > 0) {
    String text = sub == 0 ? item->FCaption
                           : sub - 1 < item->FSubItems->Count() ? item->FSubItems->Strings(sub - 1) : String();
    size_t len = std::min(text.size(), size_t(nm->item.cchTextMax - 1));
    std::copy(text.begin(), text.begin() + std::ptrdiff_t(len), nm->item.pszText);
    nm->item.pszText[len] = 0;
  }
  if (nm->item.mask & LVIF_IMAGE) nm->item.iImage = sub == 0 ? item->FImageIndex : item->SubItemImages(sub - 1);
  // The state image bits are filled only when the window asks for them, and the other state bits
  // are kept.
  if ((nm->item.mask & LVIF_STATE) && (nm->item.stateMask & LVIS_STATEIMAGEMASK))
    nm->item.state = (nm->item.state & ~LVIS_STATEIMAGEMASK) | StateImageMask(item->FStateIndex);
}

// Flags are mapped by priority: param, then partial, then string, else nearest. Without a handler,
// or when the handler leaves it, the result is -1 (not found).
int TCustomListView::OwnerDataFind(void* record) {
  auto* nm = static_cast<NMLVFINDITEMW*>(record);
  if (!FOnDataFind) return -1;
  UINT f = nm->lvfi.flags;
  TItemFind find = (f & LVFI_PARAM)     ? ifData
                   : (f & LVFI_PARTIAL) ? ifPartialString
                   : (f & LVFI_STRING)  ? ifExactString
                                        : ifNearest;
  String key = nm->lvfi.psz ? String(nm->lvfi.psz) : String();
  int index = -1;
  FOnDataFind(this, find, key, nm->lvfi.pt, reinterpret_cast<void*>(nm->lvfi.lParam), nm->iStart, sdAll,
              (f & LVFI_WRAP) != 0, index);
  return index;
}

// Handles notifications the parent reflects back to the control. The result is 0 unless a case
// sets it, and the alive flag is copied before any handler can run.
void TCustomListView::CNNotify(TMessage& m) {
  auto* hdr = reinterpret_cast<NMHDR*>(m.LParam);
  m.Result = 0;
  if (!hdr) return;
  std::shared_ptr<bool> alive = FAlive;
  switch (hdr->code) {
    case NM_CUSTOMDRAW: m.Result = CustomDraw(hdr); return;
    // A result of 1 vetoes the change in the window.
    case LVN_ITEMCHANGING: {
      auto* nm = reinterpret_cast<NMLISTVIEW*>(hdr);
      TListItem* item = ItemOf(nm->lParam, nm->iItem);
      if (!*alive || !item) return;
      // One change kind is reported by priority: text, then image, then state.
      TItemChange change = (nm->uChanged & LVIF_TEXT) ? ctText : (nm->uChanged & LVIF_IMAGE) ? ctImage : ctState;
      bool allow = CanChange(item, change);
      m.Result = allow ? 0 : 1;
      return;
    }
    // The state index is stored before OnChange so handlers read the new value. Generation and
    // alive checks stop the later events if a handler changed the items or freed the control.
    case LVN_ITEMCHANGED: {
      auto* nm = reinterpret_cast<NMLISTVIEW*>(hdr);
      TListItem* item = ItemOf(nm->lParam, nm->iItem);
      if (!*alive || !item) return;
      unsigned generation = FItems->FGeneration;
      auto still = [&] { return *alive && FItems->FGeneration == generation; };
      UINT diff = nm->uOldState ^ nm->uNewState;
      if ((nm->uChanged & LVIF_STATE) && (diff & LVIS_STATEIMAGEMASK) && !FOwnerData)
        item->FStateIndex = StateImageIndex(nm->uNewState);
      TItemChange change = (nm->uChanged & LVIF_TEXT) ? ctText : (nm->uChanged & LVIF_IMAGE) ? ctImage : ctState;
      Change(item, change);
      if (!still() || !(nm->uChanged & LVIF_STATE)) return;
      if (diff & LVIS_SELECTED) {
        FOnSelectItem(this, item, (nm->uNewState & LVIS_SELECTED) != 0);
        if (!still()) return;
      }
      // OnItemChecked fires only when the state image changed and Checkboxes is on.
      if ((diff & LVIS_STATEIMAGEMASK) && FCheckboxes) FOnItemChecked(this, item);
      return;
    }
    case LVN_COLUMNCLICK: {
      auto* nm = reinterpret_cast<NMLISTVIEW*>(hdr);
      // Clicks on a header item with no matching column are ignored.
      if (nm->iSubItem >= 0 && nm->iSubItem < FColumns->Count()) FOnColumnClick(this, FColumns->Items(nm->iSubItem));
      return;
    }
    case LVN_GETDISPINFOW: OwnerDataInfo(hdr); return;
    case LVN_ODFINDITEMW: m.Result = OwnerDataFind(hdr); return;
    case LVN_BEGINLABELEDITW: {
      // A result of 1 refuses the edit, so ReadOnly blocks editing before OnEditing runs.
      if (FReadOnly) {
        m.Result = 1;
        return;
      }
      auto* nm = reinterpret_cast<NMLVDISPINFOW*>(hdr);
      TListItem* item = ItemOf(nm->item.lParam, nm->item.iItem);
      if (!*alive || !item) return;
      bool allow = true;
      FOnEditing(this, item, allow);
      // The edit is refused when the control or its window is gone after OnEditing.
      m.Result = *alive && HandleAllocated() && allow ? 0 : 1;
      return;
    }
    case LVN_INSERTITEM: {
      auto* nm = reinterpret_cast<NMLISTVIEW*>(hdr);
      // Arrives from inside CreateItem's LVM_INSERTITEMW, whose caller checks alive and the
      // generation afterwards.
      if (FOwnerData || !FOnInsert) return;
      if (TListItem* item = ItemOf(nm->lParam, nm->iItem); *alive && item) FOnInsert(this, item);
      return;
    }
    case LVN_ODCACHEHINT: {
      auto* nm = reinterpret_cast<NMLVCACHEHINT*>(hdr);
      FOnDataHint(this, nm->iFrom, nm->iTo);
      return;
    }
    case LVN_ODSTATECHANGED: {
      auto* nm = reinterpret_cast<NMLVODSTATECHANGE*>(hdr);
      auto states = [](UINT s) {
        TItemStates r;
        if (s & LVIS_CUT) r.Include(isCut);
        if (s & LVIS_DROPHILITED) r.Include(isDropHilited);
        if (s & LVIS_FOCUSED) r.Include(isFocused);
        if (s & LVIS_SELECTED) r.Include(isSelected);
        return r;
      };
      FOnDataStateChange(this, nm->iFrom, nm->iTo, states(nm->uOldState), states(nm->uNewState));
      return;
    }
    case LVN_ENDLABELEDITW: {
      auto* nm = reinterpret_cast<NMLVDISPINFOW*>(hdr);
      // A null text means the edit was cancelled, so OnEdited does not run.
      if (!nm->item.pszText) return;
      TListItem* item = ItemOf(nm->item.lParam, nm->item.iItem);
      if (!*alive || !item) return;
      unsigned generation = FItems->FGeneration;
      String s(nm->item.pszText);
      FOnEdited(this, item, s);
      // SetCaption is skipped when OnEdited changed the items, freed the control, or the list is
      // owner-data. It may re-sort.
      if (!*alive || FItems->FGeneration != generation || FOwnerData) return;
      // The item's caption follows the edit as the handler left it.
      item->SetCaption(s);
      return;
    }
    case LVN_DELETEITEM: {
      auto* nm = reinterpret_cast<NMLISTVIEW*>(hdr);
      if (FOwnerData) return;
      // Detached finds only items in FDeleting, so OnDeletion runs just for deletions started by
      // Delete or Clear.
      if (TListItem* item = FItems->Detached(nm->lParam, nm->iItem)) Deletion(item);
      return;
    }
    default: return;
  }
}

// CN_NOTIFY is answered entirely here; everything else goes on to the base dispatch.
void TCustomListView::Dispatch(TMessage& m) {
  if (m.Msg == CN_NOTIFY) {
    CNNotify(m);
    return;
  }
  if (m.Msg == WM_NOTIFY && HandleAllocated()) {
    // A divider dragged in the header stays within the column's MinWidth..MaxWidth.
    auto* nm = reinterpret_cast<NMHEADERW*>(m.LParam);
    // Only this control's own header is handled, for a real column without AutoSize and a change
    // that sets a width.
    if (nm && nm->hdr.code == HDN_ITEMCHANGINGW && nm->pitem && (nm->pitem->mask & HDI_WIDTH) &&
        nm->hdr.hwndFrom == reinterpret_cast<HWND>(Send(LVM_GETHEADER)) && nm->iItem >= 0 &&
        nm->iItem < FColumns->Count() && !FColumns->Items(nm->iItem)->FAutoSize)
      nm->pitem->cxy = std::max(0, FColumns->Items(nm->iItem)->Clamped(nm->pitem->cxy));
  }
  std::shared_ptr<bool> alive = FAlive;
  TWinControl::Dispatch(m);
  // After a resize the AutoSize columns share the new client width, unless the control was freed.
  if (m.Msg == WM_SIZE && *alive) ApplyAutoSize();
}

// Runs once, even with concurrent calls. The base control classes are registered before TListView.
void RegisterListViewClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterControlClasses();
    RegisterClasses({&TListView::Class});
  });
}

}  // namespace vcl
