/*
 * Keeps an ordered list of items that belong to one collection, with each item's FCollection
 * pointing back at the list that holds it. Items join through InsertItem, either silently from
 * their constructor or announced by SetCollection. They leave through RemoveItem when they move or
 * are destroyed, so deleting an item is how it is removed. Each item takes an FID from FNextID,
 * which only grows, so IDs are not reused within a collection. BeginUpdate and EndUpdate nest
 * through FUpdateCount, and Update runs only when that count is zero.
 */
#include "host/classes/Collection.h"

#include <algorithm>
#include <iterator>
#include <variant>

#include "host/classes/TypInfo.h"
#include "host/rtl/NumFormat.h"
#include "host/rtl/ScopeGuards.h"

namespace vcl {

const TClass TCollectionItem::Class = TClass::Define<TCollectionItem, TPersistent>(u"TCollectionItem");
const TClass TCollection::Class = TClass::Define<TCollection, TPersistent>(u"TCollection");
const TClass TOwnedCollection::Class = TClass::Define<TOwnedCollection, TCollection>(u"TOwnedCollection");

// ---- TCollectionItem ----

// The item joins silently: it is not complete yet. Add() announces it (Notify, Update).
TCollectionItem::TCollectionItem(TCollection* collection) {
  // InsertItem with false skips the class check and the notifications; Add checks afterwards that
  // the created object landed in this collection.
  if (collection) collection->InsertItem(this, false);
}

// Leaving on destruction takes the pointer out of FItems, so the collection's destructor and Clear
// loops shrink by one item per delete.
TCollectionItem::~TCollectionItem() { SetCollection(nullptr); }

void TCollectionItem::BeforeDestruction() { SetCollection(nullptr); }

// A move removes the item first (cnExtracting, Changed in the old collection) and then announces
// it in the new one, where it gets a fresh FID.
void TCollectionItem::SetCollection(TCollection* value) {
  if (FCollection == value) return;
  if (FCollection) FCollection->RemoveItem(this);
  if (value) value->InsertItem(this, true);
}

int TCollectionItem::Index() const {
  if (!FCollection) return -1;
  auto& items = FCollection->FItems;
  return static_cast<int>(std::find(items.begin(), items.end(), this) - items.begin());
}

// Only an attached item with a non-negative target moves. Targets past the end clamp to the last
// slot: with 3 items, SetIndex(10) moves to 2. Changed(true) reports every item because the
// indices in between shift.
void TCollectionItem::SetIndex(int value) {
  int cur = Index();
  if (cur < 0 || value < 0 || value == cur) return;
  if (value >= FCollection->Count()) value = FCollection->Count() - 1;
  FCollection->MoveItem(cur, value);
  Changed(true);
}

String TCollectionItem::DisplayName() const { return String(ClassName()); }

void TCollectionItem::SetDisplayName(StringView) { Changed(false); }

TPersistent* TCollectionItem::GetOwner() const { return FCollection; }

// Example: collection path "Form1.Columns" and index 2 give "Form1.Columns[2]".
String TCollectionItem::GetNamePath() const {
  if (!FCollection) return String(ClassName());
  return FCollection->GetNamePath() + u"[" + IntToStr(Index()) + u"]";
}

// Suppressed while an update is open, because EndUpdate reports a single Changed; nullptr stands
// for all items.
void TCollectionItem::Changed(bool allItems) {
  if (FCollection && FCollection->FUpdateCount == 0) FCollection->Update(allItems ? nullptr : this);
}

// ---- TCollection ----

TCollection::TCollection(const TClass* itemClass) : FItemClass(itemClass) {
  // Checked here, so Add can rely on FItemClass creating TCollectionItem descendants.
  if (!itemClass || !itemClass->InheritsFrom(&TCollectionItem::Class))
    throw EInvalidOperation("A collection needs a TCollectionItem class");
}

TCollection::~TCollection() {
  // A nonzero count keeps each RemoveItem's Changed from calling Update while the collection is
  // being torn down.
  FUpdateCount = 1;
  while (!FItems.empty()) delete FItems.back();
}

// The created object must be an item that its constructor attached to this collection; anything
// else is deleted and rejected before any notification goes out.
TCollectionItem* TCollection::Add() {
  TObject* obj = FItemClass->Create(this);
  auto* item = dynamic_cast<TCollectionItem*>(obj);
  if (!item || item->FCollection != this) {
    delete obj;
    throw EInvalidOperation(u"Class " + String(FItemClass->ClassName()) + u" did not create an item of this collection");
  }
  Notify(item, cnAdded);
  Changed();
  return item;
}

// Appends and then moves the item. An index past the end leaves it last, and a negative index also
// leaves it last, because SetIndex ignores negatives.
TCollectionItem* TCollection::Insert(int index) {
  TCollectionItem* item = Add();
  item->SetIndex(index);
  return item;
}

// Items throws on a bad index before anything is sent; cnDeleting comes before the destructor,
// which then sends cnExtracting through RemoveItem.
void TCollection::Delete(int index) {
  TCollectionItem* item = Items(index);
  Notify(item, cnDeleting);
  delete item;
}

void TCollection::Clear() {
  if (FItems.empty()) return;
  // Held open so each removal's Changed is suppressed and EndUpdate issues one Update at the end.
  BeginUpdate();
  TFinally updated([this] { EndUpdate(); });
  while (!FItems.empty()) delete FItems.back();
}

void TCollection::BeginUpdate() { ++FUpdateCount; }

void TCollection::EndUpdate() {
  // An EndUpdate with no open update is ignored instead of taking the count below zero.
  if (FUpdateCount > 0 && --FUpdateCount == 0) Changed();
}

TCollectionItem* TCollection::Items(int index) const {
  if (index < 0 || index >= Count()) throw EListError(u"List index out of bounds (" + IntToStr(index) + u")");
  return FItems[static_cast<size_t>(index)];
}

// Copies into the existing item; the slot keeps its object.
void TCollection::SetItems(int index, TCollectionItem* value) { Items(index)->Assign(value); }

TCollectionItem* TCollection::FindItemID(int id) const {
  for (TCollectionItem* item : FItems)
    if (item->FID == id) return item;
  return nullptr;
}

// Non-collections go to TPersistent::Assign, which asks the source to AssignTo. Self-assignment
// returns early because Clear would empty the source. The outer update makes Clear's own EndUpdate
// silent, so one Update follows the whole copy.
void TCollection::Assign(TPersistent* source) {
  auto* other = dynamic_cast<TCollection*>(source);
  if (!other) {
    TPersistent::Assign(source);
    return;
  }
  if (other == this) return;
  BeginUpdate();
  TFinally updated([this] { EndUpdate(); });
  Clear();
  for (TCollectionItem* item : other->FItems) Add()->Assign(item);
}

// Finds the owner's published collection property that holds this collection. Example: owner path
// "Form1.Grid1" and property Columns give "Form1.Grid1.Columns". With no owner, an empty owner
// path or no matching property, the result is the class name.
String TCollection::GetNamePath() const {
  TPersistent* owner = GetOwner();
  if (!owner) return String(ClassName());
  String path = owner->GetNamePath();
  if (path.empty()) return String(ClassName());
  // The owner's published property that holds this collection.
  for (const TPropInfo* p : GetPropList(owner->ClassType()))
    if (p->Kind == pkCollection && std::get<TObject*>(p->Get(owner)) == this) return path + u"." + p->Name;
  return String(ClassName());
}

void TCollection::Changed() {
  if (FUpdateCount == 0) Update(nullptr);
}

void TCollection::InsertItem(TCollectionItem* item, bool announce) {
  if (announce && !item->InheritsFrom(FItemClass))
    throw EInvalidOperation(u"A " + String(item->ClassName()) + u" cannot join a collection of " +
                            String(FItemClass->ClassName()));
  FItems.push_back(item);
  item->FCollection = this;
  // IDs are taken even for items that later leave.
  item->FID = FNextID++;
  if (!announce) return;
  Notify(item, cnAdded);
  Changed();
}

void TCollection::RemoveItem(TCollectionItem* item) {
  // Notified while the item is still listed. The item is expected to be in FItems, because it is
  // only called when item->FCollection is this collection. base() of the reverse match points one
  // past it, hence std::prev.
  Notify(item, cnExtracting);
  // Searched from the end: Clear and freeing the collection remove the last item first.
  FItems.erase(std::prev(std::find(FItems.rbegin(), FItems.rend(), item).base()));
  item->FCollection = nullptr;
  Changed();
}

// from and to must be valid indices. Example: [A,B,C] with from 0 and to 2 gives [B,C,A].
void TCollection::MoveItem(int from, int to) {
  TCollectionItem* item = FItems[static_cast<size_t>(from)];
  FItems.erase(FItems.begin() + from);
  FItems.insert(FItems.begin() + to, item);
}

}  // namespace vcl
