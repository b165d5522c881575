// The advanced list box's behaviour: the item button and progress bar, the items and their
// collection, the layout pass, scroll information and scrolling into view, selection by index
// and by mouse tracking, mouse, wheel and keys, incremental search, sorting, bulk updates, and
// the class metadata of the list box and its parts. Painting is in kxAdvancedListPaint.cpp.
#include "advanced/kxAdvancedListBox.h"

#include "advanced/kxAdvancedComboBox.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "advanced/kxAdvancedPager.h"
#include "host/access/Accessible.h"
#include "host/classes/StringList.h"
#include "host/classes/TypInfo.h"
#include "host/gdi/DcGuards.h"
#include "host/graphics/GraphicsObjects.h"
#include "host/graphics/ImgList.h"
#include "host/rtl/CaseFold.h"
#include "host/rtl/NumFormat.h"
#include "host/rtl/ScopeGuards.h"
#include "host/rtl/SysUtils.h"
#include "host/vcl/ComCtrls.h"
#include "host/win/WinEvent.h"
#include "host/win/WinUser.h"

namespace kx {

using namespace vcl;

namespace {

// Sets a flag of the list for a while and restores it, unless an event handler freed the list
// meanwhile: the list is asked whether it still exists after every event it raises.
class TListFlagScope {
 public:
  // The destroy check is taken before the flag is set, and the old value is kept, so nested scopes
  // on the same flag each restore what they found.
  TListFlagScope(TControl* list, bool& flag) : FAlive(list), FFlag(flag), FOld(flag) {
    flag = true;
  }
  // If an event handler freed the list, the flag is left alone, because it lives inside the freed
  // list.
  ~TListFlagScope() {
    if (!FAlive.Destroyed()) FFlag = FOld;
  }
  TListFlagScope(const TListFlagScope&) = delete;
  TListFlagScope& operator=(const TListFlagScope&) = delete;
  // WndProc asks this after SetFocus to stop handling a click whose list is gone.
  bool Destroyed() const { return FAlive.Destroyed(); }

 private:
  TControl::TDestroyCheck FAlive;
  bool& FFlag;
  bool FOld;
};

// Folds each character with FoldCase in place, so the result has the same length as s.
String Lower(const String& s) {
  String r = s;
  for (Char& c : r) c = FoldCase(c);
  return r;
}

// Whether `text` contains `lowered` (already lower-cased), ignoring the case of `text`; no
// copies are made, as the layout pass asks this of every item.
bool ContainsNoCase(const String& text, const String& lowered) {
  // An empty filter matches everything; otherwise each start position whose first character
  // matches is checked character by character. Example: text "Blue Sky" and lowered "sky" match at
  // i = 5.
  const size_t n = lowered.size();
  if (n == 0) return true;
  if (text.size() < n) return false;
  const Char first = lowered[0];
  // Writing i + n <= size avoids subtracting unsigned sizes; text.size() < n already returned
  // false above.
  for (size_t i = 0; i + n <= text.size(); ++i) {
    if (FoldCase(text[i]) != first) continue;
    size_t k = 1;
    while (k < n && FoldCase(text[i + k]) == lowered[k]) ++k;
    if (k == n) return true;
  }
  return false;
}

// Case-sensitive; every caller lowers both sides first.
bool StartsWith(const String& text, const String& prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// The first index whose lower-cased text equals the lower-cased `s` or, with `startOff`,
// starts with it.
template <class Get>
int IndexOfText(const TkxAdvancedListItems* items, const String& s, bool startOff,
                bool skipHeaders, Get get) {
  // The key is lowered once, but each item's text is lowered into a copy; the first match wins, −1
  // means none, and an empty s with startOff matches the first item checked.
  const String key = Lower(s);
  for (int i = 0; i < items->Count(); ++i) {
    TkxAdvancedListItem* item = items->Items(i);
    if (skipHeaders && item->Header()) continue;
    const String text = Lower(get(item));
    if (startOff ? StartsWith(text, key) : text == key) return i;
  }
  return -1;
}

}  // namespace

// ---- TkxListBoxButton --------------------------------------------------------------------------

void TkxListBoxButton::Assign(TPersistent* source) {
  // Copies the listed fields from another button and then raises OnVisibleChange once, even for a
  // hidden button; any other source goes to the base Assign.
  auto* other = dynamic_cast<TkxListBoxButton*>(source);
  if (!other) {
    TPersistent::Assign(source);
    return;
  }
  FCaption = other->FCaption;
  FEnabled = other->FEnabled;
  FVisible = other->FVisible;
  FImageIndex = other->FImageIndex;
  FImageHotIndex = other->FImageHotIndex;
  FImagePressedIndex = other->FImagePressedIndex;
  FWidth = other->FWidth;
  FHeight = other->FHeight;
  if (FOnVisibleChange) FOnVisibleChange(this);
}

// Edits to a hidden button raise no OnChange; visibility itself is reported through
// OnVisibleChange.
void TkxListBoxButton::Changed() {
  if (FVisible && FOnChange) FOnChange(this);
}

void TkxListBoxButton::SetCaption(const String& value) {
  if (FCaption == value) return;
  FCaption = value;
  Changed();
}

void TkxListBoxButton::SetEnabled(bool value) {
  if (FEnabled == value) return;
  FEnabled = value;
  Changed();
}

void TkxListBoxButton::SetStyleKind(TkxListButtonStyleKind value) {
  if (FStyleKind == value) return;
  FStyleKind = value;
  Changed();
}

void TkxListBoxButton::SetImageIndex(int value) {
  if (FImageIndex == value) return;
  FImageIndex = value;
  Changed();
}

// Visibility changes always notify, since showing or hiding the button changes the item either
// way.
void TkxListBoxButton::SetVisible(bool value) {
  if (FVisible == value) return;
  FVisible = value;
  if (FOnVisibleChange) FOnVisibleChange(this);
}

void TkxListBoxButton::SetWidth(int value) {
  // Widths of 10 or less are ignored: SetWidth(10) keeps the default 50; the same rule holds for
  // the height.
  if (value <= 10 || value == FWidth) return;
  FWidth = value;
  if (FVisible && FOnVisibleChange) FOnVisibleChange(this);
}

void TkxListBoxButton::SetHeight(int value) {
  if (value <= 10 || value == FHeight) return;
  FHeight = value;
  if (FVisible && FOnVisibleChange) FOnVisibleChange(this);
}

// ---- TkxListBoxProgressBar ---------------------------------------------------------------------

void TkxListBoxProgressBar::Assign(TPersistent* source) {
  // One OnChange for the three copied values; Store raises one per changed field.
  auto* other = dynamic_cast<TkxListBoxProgressBar*>(source);
  if (!other) {
    TPersistent::Assign(source);
    return;
  }
  FMin = other->FMin;
  FMax = other->FMax;
  FValue = other->FValue;
  if (FOnChange) FOnChange(this);
}

// The value is stored as given, with no clamping to Min and Max.
void TkxListBoxProgressBar::Store(int& field, int value) {
  if (field == value) return;
  field = value;
  if (FOnChange) FOnChange(this);
}

// ---- TkxAdvancedListItem -----------------------------------------------------------------------

TkxAdvancedListItem::TkxAdvancedListItem(TCollection* collection)
    : TCollectionItem(collection),
      FButton(std::make_unique<TkxListBoxButton>()),
      FProgressBar(std::make_unique<TkxListBoxProgressBar>()) {
  // Button edits, button visibility changes and progress bar edits all reach the item through
  // PartChanged.
  FButton->SetOnChange(TNotifyEvent(this, &TkxAdvancedListItem::PartChanged));
  FButton->SetOnVisibleChange(TNotifyEvent(this, &TkxAdvancedListItem::PartChanged));
  FProgressBar->SetOnChange(TNotifyEvent(this, &TkxAdvancedListItem::PartChanged));
  // An item created at the list's selected index starts active; for example, an index kept past
  // the last item takes effect once an item is added at that position.
  if (TkxAdvancedListBox* list = ListBox()) Active = Index() == list->FItemIndex;
}

TkxAdvancedListItem::~TkxAdvancedListItem() = default;

TkxAdvancedListBox* TkxAdvancedListItem::ListBox() const {
  auto* items = static_cast<TkxAdvancedListItems*>(Collection());
  return items ? items->AdvancedListBox() : nullptr;
}

void TkxAdvancedListItem::ItemChanged() { Changed(false); }

// The selection follows its item across the move. Example: with D selected at 3, moving item 0 to
// 5 leaves D at 2, and FItemIndex becomes 2.
void TkxAdvancedListItem::SetIndex(int value) {
  TkxAdvancedListBox* list = ListBox();
  TkxAdvancedListItem* selected = list ? list->SelectedItem() : nullptr;
  TCollectionItem::SetIndex(value);
  if (selected) list->FItemIndex = selected->Index();
}

// One ItemChanged for all the copied fields; any other source goes to the collection item's
// Assign.
void TkxAdvancedListItem::Assign(TPersistent* source) {
  auto* other = dynamic_cast<TkxAdvancedListItem*>(source);
  if (!other) {
    TCollectionItem::Assign(source);
    return;
  }
  FImageIndex = other->FImageIndex;
  FCaption = other->FCaption;
  FTitle = other->FTitle;
  FEnabled = other->FEnabled;
  FChecked = other->FChecked;
  FHeader = other->FHeader;
  FCustomTextColor = other->FCustomTextColor;
  FCustomDetailTextColor = other->FCustomDetailTextColor;
  FCustomColor = other->FCustomColor;
  FCustomColorAlpha = other->FCustomColorAlpha;
  ItemChanged();
}

// These setters do not compare, so writing the same value still runs ItemChanged and its repaint.
void TkxAdvancedListItem::SetImageIndex(int value) {
  FImageIndex = value;
  ItemChanged();
}
void TkxAdvancedListItem::SetDetail(const String& value) {
  FDetail = value;
  ItemChanged();
}
void TkxAdvancedListItem::SetTitle(const String& value) {
  FTitle = value;
  ItemChanged();
}
void TkxAdvancedListItem::SetCaption(const String& value) {
  FCaption = value;
  ItemChanged();
}
void TkxAdvancedListItem::SetEnabled(bool value) {
  FEnabled = value;
  ItemChanged();
}
void TkxAdvancedListItem::SetHeader(bool value) {
  FHeader = value;
  ItemChanged();
}
void TkxAdvancedListItem::SetChecked(bool value) {
  // The accessibility state event is sent only when the checked state really flips; the item
  // change is reported either way.
  const bool changed = FChecked != value;
  FChecked = value;
  ItemChanged();
  if (TkxAdvancedListBox* list = ListBox(); list && changed)
    list->NotifyItemEvent(EVENT_OBJECT_STATECHANGE, Index());
}
void TkxAdvancedListItem::SetCustomColor(TColor value) { StoreShown(FCustomColor, value); }
void TkxAdvancedListItem::SetCustomColorAlpha(Byte value) { StoreShown(FCustomColorAlpha, value); }
void TkxAdvancedListItem::SetCustomTextColor(TColor value) { StoreShown(FCustomTextColor, value); }
void TkxAdvancedListItem::SetCustomDetailTextColor(TColor value) {
  StoreShown(FCustomDetailTextColor, value);
}

// Negative indents and unchanged values are ignored.
void TkxAdvancedListItem::SetIndent(int value) {
  if (value < 0 || value == FIndent) return;
  FIndent = value;
  ItemChanged();
}

// ---- TkxAdvancedListItems ----------------------------------------------------------------------

TkxAdvancedListItems::TkxAdvancedListItems(TkxAdvancedListBox* listBox)
    : TCollection(&TkxAdvancedListItem::Class), FAdvancedListBox(listBox) {}

// The list box is the collection's owner for persistence.
TPersistent* TkxAdvancedListItems::GetOwner() const { return FAdvancedListBox; }

TkxAdvancedListItem* TkxAdvancedListItems::Add() {
  return static_cast<TkxAdvancedListItem*>(TCollection::Add());
}

TkxAdvancedListItem* TkxAdvancedListItems::Insert(int index) {
  return static_cast<TkxAdvancedListItem*>(TCollection::Insert(index));
}

// The collection notification has already adjusted the selection through ItemRemoved before
// ItemsChanged repaints and reports it.
void TkxAdvancedListItems::Delete(int index) {
  TCollection::Delete(index);
  FAdvancedListBox->ItemsChanged();
}

// The selection is reset to −1 directly after the collection is emptied, and ItemsChanged then
// refreshes the list.
void TkxAdvancedListItems::Clear() {
  TCollection::Clear();
  FAdvancedListBox->FItemIndex = -1;
  FAdvancedListBox->ItemsChanged();
}

TkxAdvancedListItem* TkxAdvancedListItems::Items(int index) const {
  return static_cast<TkxAdvancedListItem*>(TCollection::Items(index));
}

void TkxAdvancedListItems::SetItems(int index, TkxAdvancedListItem* value) {
  TCollection::SetItems(index, value);
}

// Every collection update, for one item or for all of them, refreshes the whole list.
void TkxAdvancedListItems::Update(TCollectionItem*) {
  if (FAdvancedListBox) FAdvancedListBox->ItemsChanged();
}

void TkxAdvancedListItems::Notify(TCollectionItem* item, TCollectionNotification action) {
  TCollection::Notify(item, action);
  // Deleting announces cnDeleting and then cnExtracting as the item leaves: count it once.
  if (action == cnExtracting && FAdvancedListBox) FAdvancedListBox->ItemRemoved(item->Index());
}

// ---- TkxAdvancedListBox: life ------------------------------------------------------------------

TkxAdvancedListBox::TkxAdvancedListBox(TComponent* owner)
    : TkxAdvancedScrollingControl(owner),
      FTitleFont(std::make_unique<TFont>()),
      FDetailFont(std::make_unique<TFont>()),
      FButtonFont(std::make_unique<TFont>()),
      FHeaderFont(std::make_unique<TFont>()),
      FItems(std::make_unique<TkxAdvancedListItems>(this)) {
  // Each font copies the control's Font and loses its style first; only afterwards are title and
  // header made bold and the detail text grey.
  for (TFont* f : {FTitleFont.get(), FDetailFont.get(), FButtonFont.get(), FHeaderFont.get()}) {
    f->Assign(Font());
    f->SetStyle({});
  }
  FTitleFont->SetStyle({fsBold});
  FHeaderFont->SetStyle({fsBold});
  FDetailFont->SetColor(clGrayText);
  // OnChange is attached only after the setup, so the setup itself does not call FontChanged.
  for (TFont* f : {FTitleFont.get(), FDetailFont.get(), FButtonFont.get(), FHeaderFont.get()})
    f->SetOnChange(TNotifyEvent(this, &TkxAdvancedListBox::FontChanged));
  // Gives a new list a 150 × 150 size at its current position.
  SetBounds(Left(), Top(), 150, 150);
  SetTabStop(true);
}

TkxAdvancedListBox::~TkxAdvancedListBox() {
  // FDestroying makes ItemsChanged, ItemRemoved and Change return at once while FItems.reset frees
  // the items below.
  FDestroying = true;
  StopAutoScroll();
  if (FSearchTimerEnabled && HandleAllocated()) KillTimer(Handle(), kSearchTimer);
  FItems.reset();
}

// The layout and the bar wait until loading ends, since stored values such as the items and the
// heights arrive during loading.
void TkxAdvancedListBox::Loaded() {
  TkxAdvancedScrollingControl::Loaded();
  LayoutItems();
  UpdateVertScrollBar();
}

// Only a real rescale with positive factors changes the metrics. Example: M 144 and D 96 turn an
// item height of 30 into 45, a header height of 20 into 30 and an indent margin of 10 into 15; the
// heights stay at least 1 and the margin at least 5.
void TkxAdvancedListBox::ChangeScale(int M, int D, bool isDpiChange) {
  if (M != D && M > 0 && D > 0) {
    FItemHeight = std::max(1, MulDiv(FItemHeight, M, D));
    FHeaderHeight = std::max(1, MulDiv(FHeaderHeight, M, D));
    FItemSpacing = MulDiv(FItemSpacing, M, D);
    FItemProgressBarHeight = MulDiv(FItemProgressBarHeight, M, D);
    FItemProgressBarWidth = MulDiv(FItemProgressBarWidth, M, D);
    FIndentMargin = std::max(5, MulDiv(FIndentMargin, M, D));
    FScrollOffset = MulDiv(FScrollOffset, M, D);
    for (TFont* f : {FTitleFont.get(), FDetailFont.get(), FButtonFont.get(), FHeaderFont.get()})
      f->SetHeight(MulDiv(f->Height(), M, D));
  }
  TkxAdvancedScrollingControl::ChangeScale(M, D, isDpiChange);
  // ScrollBarSize follows the pixel density, so an existing bar is re-placed after the base
  // rescale.
  if (FVertScrollBar) UpdateScrollBars();
  UpdateVertScrollBar();
}

void TkxAdvancedListBox::Notification(TComponent* component, TOperation operation) {
  TkxAdvancedScrollingControl::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == FImages) FImages = nullptr;
  if (component == FButtonImages) FButtonImages = nullptr;
}

// During a bulk update nothing happens; EndUpdateItems runs the same three steps once the update
// ends.
void TkxAdvancedListBox::ItemsChanged() {
  if (FDestroying || FInUpdateItems || !FItems) return;
  RePaintControl();
  UpdateVertScrollBar();
  ReportRemovedSelection();
}

// Example: with item 5 selected, removing item 2 moves the selection to 4; removing item 5 clears
// it and flags the loss for ReportRemovedSelection. An index at or past the current count is left
// as it is.
void TkxAdvancedListBox::ItemRemoved(int index) {
  if (FDestroying || !FItems) return;
  if (index == FItemIndex) {
    FItemIndex = -1;
    FSelectionRemoved = true;
  } else if (index < FItemIndex && FItemIndex < FItems->Count()) {
    --FItemIndex;
  }
}

// Returns false only when OnChange freed the list; while loading or destroying, nothing is raised
// and the result is true.
bool TkxAdvancedListBox::Change() {
  if (Loading() || FDestroying) return true;
  TDestroyCheck alive(this);
  // The handler is copied first, so it may replace OnChange while it runs.
  if (const auto onChange = FOnChange) onChange(this);
  return !alive.Destroyed();
}

// A removed selection is reported by one OnChange, held back until any bulk update ends.
void TkxAdvancedListBox::ReportRemovedSelection() {
  if (!FSelectionRemoved || FInUpdateItems) return;
  FSelectionRemoved = false;
  Change();
}

// ---- items ---------------------------------------------------------------------------------------

TkxAdvancedListItem* TkxAdvancedListBox::Add(const String& S) {
  TkxAdvancedListItem* item = FItems->Add();
  item->SetCaption(S);
  return item;
}

void TkxAdvancedListBox::Add(TStrings* items) {
  if (!items) return;
  // TFinally ends the update even when adding throws; a null list adds nothing.
  BeginUpdateItems();
  TFinally end([this] { EndUpdateItems(); });
  for (int i = 0; i < items->Count(); ++i) Add(items->Strings(i));
}

void TkxAdvancedListBox::Delete(int index) { FItems->Delete(index); }

void TkxAdvancedListBox::Clear() {
  BeginUpdateItems();
  TFinally end([this] { EndUpdateItems(); });
  FItems->Clear();
}

// The update is a flag, not a count: the first EndUpdateItems ends it, even after nested
// BeginUpdateItems calls.
void TkxAdvancedListBox::BeginUpdateItems() {
  FInUpdateItems = true;
  if (Visible()) SetRedraw(false);
}

// The update ends with a single refresh and at most one OnChange for a selection removed
// meanwhile.
void TkxAdvancedListBox::EndUpdateItems() {
  FInUpdateItems = false;
  if (Visible()) SetRedraw(true, false);
  RePaintControl();
  UpdateVertScrollBar();
  ReportRemovedSelection();
}

void TkxAdvancedListBox::Sort() {
  const int n = FItems->Count();
  if (n < 2) return;
  TkxAdvancedListItem* selected = SelectedItem();
  // Headers are items like any other here: they sort by their caption too. The comparisons
  // are n log n; equal captions keep their present order.
  std::vector<TkxAdvancedListItem*> order(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) order[size_t(i)] = FItems->Items(i);
  // Caption().compare is an ordinal comparison of code units, so it is case-sensitive: "b", "A",
  // "a" sort as "A", "a", "b".
  std::stable_sort(order.begin(), order.end(),
                   [](const TkxAdvancedListItem* a, const TkxAdvancedListItem* b) {
                     return a->Caption().compare(b->Caption()) < 0;
                   });
  BeginUpdateItems();
  TFinally end([this] { EndUpdateItems(); });
  // One collection notification for the whole reorder, not one per moved item.
  FItems->BeginUpdate();
  TFinally endCollection([this] { FItems->EndUpdate(); });
  // Items before p are in place, so the wanted item can only sit at p or later; an item
  // already at p is not looked up at all.
  // Known limit: the host collection moves one item at a time (a pointer shift over the rest
  // of its list), so the placement is linear per moved item; it has no bulk reorder.
  for (int p = 0; p < n; ++p) {
    TkxAdvancedListItem* item = order[size_t(p)];
    // Each SetIndex also re-points FItemIndex to the selected item, through
    // TkxAdvancedListItem::SetIndex.
    if (FItems->Items(p) != item) item->SetIndex(p);
  }
  // The selection follows its item.
  if (selected) FItemIndex = selected->Index();
}

void TkxAdvancedListBox::SetItems(TkxAdvancedListItems* value) {
  FItems->Assign(value);
  RePaintControl();
  UpdateVertScrollBar();
}

// Null when nothing is selected or when the index is kept past the last item.
TkxAdvancedListItem* TkxAdvancedListBox::SelectedItem() const {
  if (FItemIndex < 0 || !FItems || FItemIndex >= FItems->Count()) return nullptr;
  return FItems->Items(FItemIndex);
}

// ---- searching -----------------------------------------------------------------------------------

int TkxAdvancedListBox::IndexOfCaption(const String& S, bool AStartOff) const {
  return IndexOfText(FItems.get(), S, AStartOff, true, [](auto* i) { return i->Caption(); });
}

int TkxAdvancedListBox::IndexOfTitle(const String& S, bool AStartOff) const {
  return IndexOfText(FItems.get(), S, AStartOff, false, [](auto* i) { return i->Title(); });
}

int TkxAdvancedListBox::IndexOfDetail(const String& S, bool AStartOff) const {
  return IndexOfText(FItems.get(), S, AStartOff, false, [](auto* i) { return i->Detail(); });
}

// Only the first character of S is used; disabled items and headers are skipped.
int TkxAdvancedListBox::NextIndex(const String& S) const {
  const int n = FItems->Count();
  if (S.empty() || n == 0) return -1;
  const String key = Lower(S.substr(0, 1));
  // The search starts after the selection and wraps around: with 5 items and item 4 selected it
  // starts at 0, as it does with no selection.
  int start = FItemIndex + 1;
  if (start < 0 || start >= n) start = 0;
  for (int k = 0; k < n; ++k) {
    const int i = (start + k) % n;
    TkxAdvancedListItem* item = FItems->Items(i);
    if (item->Enabled() && !item->Header() && StartsWith(Lower(item->Caption()), key)) return i;
  }
  return -1;
}

// ---- layout and scrolling ------------------------------------------------------------------------

void TkxAdvancedListBox::LayoutItems() {
  // The filter is lowered once per pass; ContainsNoCase folds the item texts as it goes.
  const String filter = Lower(FFilter);
  FRealMax = 0;
  FItemsRect = PaintArea();
  int y = FItemsRect.Top;
  const int w = FItemsRect.Width();
  bool alternate = false;
  for (int i = 0; i < FItems->Count(); ++i) {
    TkxAdvancedListItem* item = FItems->Items(i);
    // Headers always pass the filter; titles and details are searched only while they are shown.
    bool passes = item->FHeader || filter.empty() || ContainsNoCase(item->FCaption, filter);
    if (!passes && FShowItemTitles) passes = ContainsNoCase(item->FTitle, filter);
    if (!passes && FShowItemDetails) passes = ContainsNoCase(item->FDetail, filter);
    // A filtered-out item gets an empty rectangle and takes no height, so the items below it move
    // up.
    item->IsFilterVisible = passes;
    if (!passes) {
      item->IsVisible = false;
      item->ItemRect = TRect();
      continue;
    }
    item->AlternateColor = alternate;
    // Example: with FItemsRect.Top 2, no scroll, a header and then two items, the rows span 2–22,
    // 22–52 and 52–82; each one moves up by FScrollOffset.
    const int h = item->FHeader ? FHeaderHeight : FItemHeight;
    item->ItemRect = TRect(FItemsRect.Left, y - FScrollOffset, FItemsRect.Left + w,
                           y + h - FScrollOffset);
    const TRect& r = item->ItemRect;
    const bool intersects = r.Top < FItemsRect.Bottom && r.Bottom > FItemsRect.Top;
    const bool covers = r.Top <= FItemsRect.Top && r.Bottom >= FItemsRect.Bottom;
    item->IsVisible = intersects || covers;
    if (item->IsVisible) FRealMax = r.Bottom;
    y += h;
    // Alternation restarts after every header, so the first item of each group is never the
    // alternate one.
    alternate = item->FHeader ? false : !alternate;
  }
  // FMax is the unscrolled bottom of the last row, which includes the area's top offset.
  FMax = y;
}

// Example: top 2, height 146 and ten 30-pixel items give FMax 302, AMax 299 and a page of 146;
// when the page is at least AMax, both become 0, which means that no bar is needed.
void TkxAdvancedListBox::GetScrollInfo(int& AMin, int& AMax, int& APage, int& APosition) {
  LayoutItems();
  AMin = 0;
  AMax = FMax - FItemsRect.Top - 1;
  APage = FItemsRect.Height();
  if (APage >= AMax) APage = AMax = 0;
  APosition = FScrollOffset;
}

// Nothing can be shown before the window exists, so Loaded and the later size messages call this
// again.
void TkxAdvancedListBox::UpdateVertScrollBar() {
  if (!HandleAllocated() || FInUpdateItems || FDestroying) return;
  int aMin, aMax, aPage, aPos;
  GetScrollInfo(aMin, aMax, aPage, aPos);
  if (aMax != 0) {
    CreateVertScrollBar();
    SetVertScrollInfo(aMin, aMax, aPos, aPage);
    // A large change moves one page (at least 1 pixel) and a small change one item height, which
    // is also the step of the mouse wheel.
    FVertScrollBar->SetLargeChange(std::max(aPage, 1));
    FVertScrollBar->SetSmallChange(FItemHeight);
  } else if (FVertScrollBar) {
    FreeVertScrollBar();
  }
}

void TkxAdvancedListBox::VertScrollChanged(TObject*) {
  if (FChangingScrollInfo || !FVertScrollBar) return;
  // The bar's furthest position is Max − PageSize + 1: 299 − 146 + 1 = 154, which is also the last
  // offset that Scroll allows (302 − 2 − 146).
  Scroll(std::max(0, std::min(FVertScrollBar->Position(),
                              FVertScrollBar->Max() - FVertScrollBar->PageSize() + 1)));
}

// The layout runs first so that FMax is current for the clamp; the bar update that follows writes
// the clamped offset back into the bar.
void TkxAdvancedListBox::Scroll(int AScrollOffset) {
  LayoutItems();
  const int last = std::max(0, FMax - FItemsRect.Top - FItemsRect.Height());
  FScrollOffset = std::clamp(AScrollOffset, 0, last);
  RePaintControl();
  UpdateVertScrollBar();
}

void TkxAdvancedListBox::ScrollToItem(int Index) {
  if (Index < 0 || Index >= FItems->Count()) return;
  LayoutItems();
  TkxAdvancedListItem* item = FItems->Items(Index);
  TRect u = item->ItemRect;
  // u holds the item's unscrolled position, so the new offset can be taken from it directly.
  u.Offset(0, FScrollOffset);
  if (FItemsRect.Top >= item->ItemRect.Top) {
    // The header above the first item comes into view with it.
    FScrollOffset = Index == 1 && FItems->Items(0)->FHeader ? 0 : u.Top - FItemsRect.Top;
    LayoutItems();
    RePaintControl();
  } else if (item->ItemRect.Bottom >= FItemsRect.Bottom) {
    // Example: area 2–148 and no scroll with item 5 at 152–182 give an offset of 182 − 148 = 34,
    // which puts the item's bottom on the area's bottom.
    FScrollOffset = u.Bottom - FItemsRect.Bottom;
    LayoutItems();
    RePaintControl();
  }
  UpdateVertScrollBar();
}

// Only a change of height relayouts; FOldHeight is stored at the end for the next message.
void TkxAdvancedListBox::WMSize(TMessage& message) {
  TkxAdvancedScrollingControl::WMSize(message);
  if (!FItems) return;
  if (Height() != FOldHeight) {
    LayoutItems();
    // Example: an offset of 100 with the last visible row now ending at 202 above an area bottom
    // of 250 gives 100 + 202 − 250 = 52.
    if (FItemsRect.Bottom >= FRealMax && FScrollOffset > 0) {
      // Scrolled past the end: the rows move down to fill the area.
      FScrollOffset = std::max(0, FScrollOffset + FRealMax - FItemsRect.Bottom);
      LayoutItems();
      RePaintControl();
    }
  }
  UpdateVertScrollBar();
  FOldHeight = Height();
}

// ---- selection -----------------------------------------------------------------------------------

bool TkxAdvancedListBox::Selectable(int index) const {
  // Headers, disabled items, items hidden by the filter and indices out of range can never be
  // selected.
  if (index < 0 || index >= FItems->Count()) return false;
  TkxAdvancedListItem* item = FItems->Items(index);
  return !item->FHeader && item->FEnabled && item->IsFilterVisible;
}

int TkxAdvancedListBox::SelectableIndexOfCaption(const String& S, bool AStartOff) const {
  const String key = Lower(S);
  for (int i = 0; i < FItems->Count(); ++i) {
    if (!Selectable(i)) continue;
    const String text = Lower(FItems->Items(i)->FCaption);
    if (AStartOff ? StartsWith(text, key) : text == key) return i;
  }
  return -1;
}

void TkxAdvancedListBox::InitItemIndex(int Index) {
  // The accessibility selection event is sent only when the index changes; NotifyItemEvent ignores
  // an index that has no item.
  const bool changed = Index != FItemIndex;
  FItemIndex = Index;
  if (changed) NotifyItemEvent(EVENT_OBJECT_SELECTION, Index);
  // Exactly the item at Index becomes active; when Index has no item, none is.
  for (int i = 0; i < FItems->Count(); ++i) FItems->Items(i)->Active = i == Index;
}

void TkxAdvancedListBox::SetItemIndex(int value) {
  // Clearing the selection raises OnChange only when an item was really selected, not when the
  // index had been kept past the last item.
  if (value < 0) {
    if (FItemIndex == -1) return;
    if (TkxAdvancedListItem* old = SelectedItem()) old->Active = false;
    const bool hadItem = SelectedItem() != nullptr;
    FItemIndex = -1;
    RePaintControl();
    if (hadItem) Change();
    return;
  }
  if (value == FItemIndex) return;
  // Headers and disabled items refuse the selection; an index past the end skips this check.
  if (value < FItems->Count()) {
    TkxAdvancedListItem* item = FItems->Items(value);
    if (item->FHeader || !item->FEnabled) return;
  }
  // FCheckIsReadOnly is set during key navigation and typed search, so only then can a locked
  // selection refuse the change.
  if (FCheckIsReadOnly && IsSelectionLocked()) return;
  // An index past the last item is kept (items may follow) but selects nothing.
  InitItemIndex(value);
  RePaintControl();
  ScrollToItem(value);
  if (!SelectedItem()) return;
  TDestroyCheck alive(this);
  // While the mouse is down, MouseUp raises the item click itself, so it is not raised here.
  if (!Designing() && !Loading() && !FMouseDown) FireItemClick();
  // If a click handler moved the selection, that change reported itself, so no second OnChange is
  // raised here.
  if (!alive.Destroyed() && FItemIndex == value) Change();
}

void TkxAdvancedListBox::TrackItemIndex(int value) {
  // Unlike SetItemIndex this checks neither headers nor enabled state and raises no item click; a
  // negative value scrolls to the top.
  const bool changed = value != FItemIndex;
  InitItemIndex(value);
  RePaintControl();
  ScrollToItem(value < 0 ? 0 : value);
  if (changed) Change();
}

void TkxAdvancedListBox::FireItemClick() {
  // The order is the item's OnClick, then the list's OnItemClick, then DoItemClick.
  TkxAdvancedListItem* item = SelectedItem();
  if (!item) return;
  // A handler may free the item, empty the list or free it: each event is a copy, and the list
  // is asked whether it still exists after each.
  TDestroyCheck alive(this);
  if (const auto onClick = item->FOnClick) {
    onClick(this);
    if (alive.Destroyed()) return;
  }
  if (const auto onItemClick = FOnItemClick) {
    onItemClick(this);
    if (alive.Destroyed()) return;
  }
  DoItemClick();
}

void TkxAdvancedListBox::ToggleChecked(TkxAdvancedListItem* item) {
  item->SetChecked(!item->FChecked);
}

bool TkxAdvancedListBox::CheckClick(TkxAdvancedListItem* item) {
  TDestroyCheck alive(this);
  // The state flips before the handlers run, so they see the new value; returns false when a
  // handler freed the list.
  ToggleChecked(item);
  if (const auto onCheckClick = item->FOnCheckClick) {
    onCheckClick(this);
    if (alive.Destroyed()) return false;
  }
  if (const auto onItemCheckClick = FOnItemCheckClick) {
    onItemCheckClick(this);
    if (alive.Destroyed()) return false;
  }
  return true;
}

int TkxAdvancedListBox::PriorSelectable() const {
  // Example: with no selection the scan starts at −2 and finds nothing; with an index of 7 kept in
  // a list of 5, it starts at item 4.
  for (int i = std::min(FItemIndex, FItems->Count()) - 1; i >= 0; --i)
    if (Selectable(i)) return i;
  return -1;
}

int TkxAdvancedListBox::NextSelectable() const {
  // With no selection the scan starts at item 0.
  for (int i = std::max(FItemIndex + 1, 0); i < FItems->Count(); ++i)
    if (Selectable(i)) return i;
  return -1;
}

int TkxAdvancedListBox::PageTarget(bool down) {
  // The layout runs first so that FItemsRect holds the current height for the page size.
  LayoutItems();
  const int count = FItems->Count();
  if (count == 0) return -1;
  // The page counts rows of FItemHeight, with headers counted as rows: an area of 146 with
  // 30-pixel items gives 4.
  const int n = std::max(1, FItemsRect.Height() / FItemHeight);
  const int current = std::min(FItemIndex, count);
  int found = -1;
  bool headerPassed = false;
  if (down) {
    const int start = current < 0 ? 0 : current + 1;
    // Downwards the furthest selectable item within n + 1 rows is kept, but the first selectable
    // item after a header stops the scan. Example: from item 0 with item 3 a header, items 1, 2
    // and 4 are found in turn and 4 is returned.
    for (int i = start; i <= std::min(start + n, count - 1); ++i) {
      if (FItems->Items(i)->FHeader) {
        headerPassed = true;
      } else if (Selectable(i)) {
        found = i;
        if (headerPassed) break;
      }
    }
  } else {
    const int start = current - 1;
    for (int i = start; i >= std::max(start - n, 0); --i) {
      if (FItems->Items(i)->FHeader) {
        headerPassed = true;
      } else if (Selectable(i)) {
        found = i;
        if (headerPassed) break;
      }
    }
  }
  return found;
}

void TkxAdvancedListBox::SelectByKey(int index) {
  // −1 (nothing found) leaves the selection as it is.
  if (index >= 0) SetItemIndex(index);
}

void TkxAdvancedListBox::SetFilter(const String& value) {
  if (FFilter == value) return;
  FFilter = value;
  // A new filter scrolls back to the top, since the old offset belongs to a different set of rows.
  FScrollOffset = 0;
  RePaintControl();
  UpdateVertScrollBar();
}

// ---- property setters ----------------------------------------------------------------------------

// Item and header heights are at least one pixel.
void TkxAdvancedListBox::SetItemHeight(int value) {
  // Example: SetItemHeight(0) stores 1.
  value = std::max(value, 1);
  if (value == FItemHeight) return;
  FItemHeight = value;
  RePaintControl();
  UpdateVertScrollBar();
}

void TkxAdvancedListBox::SetHeaderHeight(int value) {
  value = std::max(value, 1);
  if (value == FHeaderHeight) return;
  FHeaderHeight = value;
  RePaintControl();
  UpdateVertScrollBar();
}

void TkxAdvancedListBox::SetIndentMargin(int value) {
  // Margins of 4 or less are ignored, in line with the minimum of 5 that ChangeScale keeps.
  if (value <= 4 || value == FIndentMargin) return;
  FIndentMargin = value;
  RePaintControl();
}

void TkxAdvancedListBox::SetDetailPosition(TkxListBoxDetailPosition value) {
  if (FDetailPosition == value) return;
  FDetailPosition = value;
  // The value is stored in any case; a repaint is needed only while details are shown.
  if (FShowItemDetails) RePaintControl();
}

void TkxAdvancedListBox::SetDetailWordWrap(bool value) {
  if (FDetailWordWrap == value) return;
  FDetailWordWrap = value;
  if (FShowItemDetails && FDetailPosition == kxlbdRight) RePaintControl();
}

void TkxAdvancedListBox::SetItemProgressBarWidth(int value) {
  if (FItemProgressBarWidth == value) return;
  FItemProgressBarWidth = value;
  if (FShowItemProgressBars) RePaintControl();
}

void TkxAdvancedListBox::SetItemProgressBarHeight(int value) {
  if (FItemProgressBarHeight == value) return;
  FItemProgressBarHeight = value;
  if (FShowItemProgressBars) RePaintControl();
}

// The fonts are copied, not shared; each copy's OnChange goes to FontChanged.
void TkxAdvancedListBox::SetTitleFont(TFont* value) { FTitleFont->Assign(value); }
void TkxAdvancedListBox::SetDetailFont(TFont* value) { FDetailFont->Assign(value); }
void TkxAdvancedListBox::SetButtonFont(TFont* value) { FButtonFont->Assign(value); }
void TkxAdvancedListBox::SetHeaderFont(TFont* value) { FHeaderFont->Assign(value); }

void TkxAdvancedListBox::SetImages(TCustomImageList* value) {
  if (FImages == value) return;
  if (FImages) FImages->RemoveFreeNotification(this);
  FImages = value;
  if (value) value->FreeNotification(this);
  RePaintControl();
}

void TkxAdvancedListBox::SetButtonImages(TCustomImageList* value) {
  if (FButtonImages == value) return;
  if (FButtonImages) FButtonImages->RemoveFreeNotification(this);
  FButtonImages = value;
  if (value) value->FreeNotification(this);
  RePaintControl();
}

// With no items, DrawControl skips DrawContent.
bool TkxAdvancedListBox::HasContent() const { return FItems && FItems->Count() > 0; }

// ---- mouse ---------------------------------------------------------------------------------------

int TkxAdvancedListBox::ItemAtPos(int X, int Y) {
  // The rows are laid out first so that the test uses the current rectangles; headers can be
  // returned, and callers reject them.
  LayoutItems();
  for (int i = 0; i < FItems->Count(); ++i) {
    TkxAdvancedListItem* item = FItems->Items(i);
    if (item->IsFilterVisible && item->IsVisible && item->FEnabled &&
        item->ItemRect.Contains(TPoint(X, Y)))
      return i;
  }
  return -1;
}

namespace {
bool ButtonHit(TkxAdvancedListItem* item, int x, int y) {
  // Uses ButtonRect as it was last stored; a hidden or disabled button is never hit.
  TkxListBoxButton* b = item->Button();
  return b->Visible() && b->Enabled() && b->ButtonRect.Contains(TPoint(x, y));
}
}  // namespace

void TkxAdvancedListBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // The base handles the press first; a press on a header, or with any button but the left one,
  // stops after the pressed button index is cleared.
  TkxAdvancedScrollingControl::MouseDown(button, shift, x, y);
  const int i = ItemAtPos(x, y);
  FPressedButtonIndex = -1;
  if (i < 0 || button != mbLeft || FItems->Items(i)->FHeader) return;
  // With the selection locked, only the item that is already selected can be pressed.
  if (i != FItemIndex && IsSelectionLocked()) return;
  TrackItemIndex(i);
  // FMouseDown tells SetItemIndex and MouseUp that a press is in progress, and FMouseActive holds
  // the row that drag selection last reached.
  FMouseDown = true;
  FMouseActive = i;
  TkxAdvancedListItem* item = FItems->Items(i);
  if (ButtonHit(item, x, y)) {
    item->Button()->Down = true;
    FPressedButtonIndex = i;
    RePaintControl();
  }
}

void TkxAdvancedListBox::StopAutoScroll() {
  // Modes: 0 is none, 1 scrolls up and 2 scrolls down; the timer is killed only when one is
  // running.
  if (FTimerMode != 0 && HandleAllocated()) KillTimer(Handle(), kAutoScrollTimer);
  FTimerMode = 0;
}

void TkxAdvancedListBox::MouseMove(TShiftState shift, int x, int y) {
  TkxAdvancedScrollingControl::MouseMove(shift, x, y);
  // The count is read before the layout; LayoutItems never changes it.
  const int count = FItems->Count();
  LayoutItems();
  // Inside the rows, any automatic scroll stops and the row under the pointer follows a drag, or
  // hovering when MouseMoveChangeIndex is set.
  if (count > 0 && FItemsRect.Contains(TPoint(x, y))) {
    StopAutoScroll();
    const int i = ItemAtPos(x, y);
    if (i >= 0 && !FItems->Items(i)->FHeader) {
      // FMouseActive keeps the selection from being set again while the pointer stays on the same
      // row.
      if (i != FMouseActive && (FMouseDown || FMouseMoveChangeIndex) && !IsSelectionLocked()) {
        TrackItemIndex(i);
        FMouseActive = i;
      }
      TkxAdvancedListItem* item = FItems->Items(i);
      if (ButtonHit(item, x, y)) {
        if (!item->Button()->MouseIn) {
          item->Button()->MouseIn = true;
          RePaintControl();
        }
        // Moving onto another item's button releases the previous hot button, its pressed look
        // included.
        if (FOldButtonActive != i && FOldButtonActive >= 0 && FOldButtonActive < count) {
          TkxListBoxButton* old = FItems->Items(FOldButtonActive)->Button();
          old->MouseIn = false;
          old->Down = false;
        }
        FOldButtonActive = i;
      }
    }
  } else if (FMouseDown && HandleAllocated()) {
    // Above the rows is mode 1 and below them is mode 2; each tick of the timer in WndProc selects
    // one more selectable item in that direction.
    const int mode = y < FItemsRect.Top ? 1 : y >= FItemsRect.Bottom ? 2 : 0;
    if (mode == 0) {
      StopAutoScroll();
    } else if (mode != FTimerMode) {
      // The timer is set only when the mode changes, so continued movement does not restart it.
      FTimerMode = mode;
      SetTimer(Handle(), kAutoScrollTimer, kAutoScrollDelay, nullptr);
    }
  }
  // Whatever path came before, leaving the hot button's rectangle clears its hot look.
  if (FOldButtonActive >= 0 && FOldButtonActive < count) {
    TkxAdvancedListItem* hot = FItems->Items(FOldButtonActive);
    if (!hot->Button()->ButtonRect.Contains(TPoint(x, y))) {
      hot->Button()->MouseIn = false;
      FOldButtonActive = -1;
      RePaintControl();
    }
  }
}

void TkxAdvancedListBox::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  // Every event below may change the items or free the list: after each, the list is asked
  // whether it still exists, and items are looked up again by index.
  TDestroyCheck alive(this);
  const auto itemAt = [this](int k) {
    return k >= 0 && k < FItems->Count() ? FItems->Items(k) : nullptr;
  };
  // The press state is read first, since it decides below whether the click is reported.
  const bool pressed = FMouseDown;
  StopAutoScroll();
  const int i = ItemAtPos(x, y);
  if (button == mbLeft && i >= 0 && !FItems->Items(i)->FHeader && !IsSelectionLocked()) {
    // Still inside the press (FMouseDown as it was): a release on another item than the
    // pressed one reports the click once, below, not also from the index write.
    SetItemIndex(i);
    if (alive.Destroyed()) return;
  }
  // The press ends only after the index write, which therefore still skips its own item click.
  FMouseDown = false;
  if (pressed) {
    FireItemClick();
    if (alive.Destroyed()) return;
  }
  // The check box zone is tested only when the release falls on the item that is now selected.
  TkxAdvancedListItem* item = i >= 0 && i == FItemIndex ? SelectedItem() : nullptr;
  if (item && FShowCheckBoxes && button == mbLeft) {
    // Example: left to right, ItemRect.Left 2 with indent 1 and margin 10 gives a zone from x 12
    // to 12 + FCheckOffset; right to left, it is measured back from the right edge.
    const int indent = item->FIndent * FIndentMargin;
    bool inZone;
    if (IsBiDiRightToLeft()) {
      const int x1 = item->ItemRect.Right - indent;
      inZone = x1 - FCheckOffset <= x && x <= x1;
    } else {
      const int x0 = item->ItemRect.Left + indent;
      inZone = x0 <= x && x <= x0 + FCheckOffset;
    }
    // A false result means that a handler freed the list, so nothing further may touch it.
    if (inZone && !CheckClick(item)) return;
  }
  // The item is looked up again by index, since the earlier handlers may have changed the items.
  TkxAdvancedListItem* hit = itemAt(i);
  if (hit && ButtonHit(hit, x, y)) {
    hit->Button()->Down = false;
    RePaintControl();
    if (const auto onButtonClick = hit->FOnButtonClick) {
      onButtonClick(this);
      if (alive.Destroyed()) return;
    }
    if (const auto onItemButtonClick = FOnItemButtonClick) {
      onItemButtonClick(this);
      if (alive.Destroyed()) return;
    }
  } else if (TkxAdvancedListItem* down = itemAt(FPressedButtonIndex)) {
    // A release away from the pressed button still clears its pressed look.
    down->Button()->Down = false;
    RePaintControl();
  }
  FPressedButtonIndex = -1;
  // The base MouseUp runs last, and only while the list still exists.
  TkxAdvancedScrollingControl::MouseUp(button, shift, x, y);
}

// Leaving the control clears the hot button, which MouseMove can no longer do.
void TkxAdvancedListBox::CMMouseLeave(TMessage& message) {
  TkxAdvancedScrollingControl::CMMouseLeave(message);
  if (FOldButtonActive >= 0 && FOldButtonActive < FItems->Count()) {
    FItems->Items(FOldButtonActive)->Button()->MouseIn = false;
    FOldButtonActive = -1;
    RePaintControl();
  }
}

void TkxAdvancedListBox::WMMouseWheel(TMessage& message) {
  TkxAdvancedScrollingControl::WMMouseWheel(message);
  if (!FVertScrollBar) return;
  // Only the sign of the delta counts: each message moves one small change, whatever its size.
  const int delta = GET_WHEEL_DELTA_WPARAM(message.WParam);
  const int step = FVertScrollBar->SmallChange();
  // A negative delta, the wheel turned towards the user, moves down; the bar's OnChange then
  // scrolls the rows through VertScrollChanged.
  FVertScrollBar->SetPosition(FVertScrollBar->Position() + (delta < 0 ? step : -step));
  // A result of 1 marks the wheel message handled.
  message.Result = 1;
}

// ---- keys ----------------------------------------------------------------------------------------

void TkxAdvancedListBox::KeyDown(Word& key, TShiftState shift) {
  // The base runs first, so its OnKeyDown sees the key before the navigation below.
  TkxAdvancedScrollingControl::KeyDown(key, shift);
  // Key navigation sets FCheckIsReadOnly so that SetItemIndex consults IsSelectionLocked; the
  // scope restores it unless the list was freed.
  TListFlagScope readOnly(this, FCheckIsReadOnly);
  switch (key) {
    case VK_UP:
    // Left and right move like up and down.
    case VK_LEFT: SelectByKey(PriorSelectable()); break;
    case VK_DOWN:
    case VK_RIGHT: SelectByKey(NextSelectable()); break;
    case VK_PRIOR: SelectByKey(PageTarget(false)); break;
    case VK_NEXT: SelectByKey(PageTarget(true)); break;
    default: break;
  }
}

void TkxAdvancedListBox::KeyUp(Word& key, TShiftState shift) {
  TkxAdvancedScrollingControl::KeyUp(key, shift);
  // Space toggles the selected item's check box only when check boxes are shown.
  if (key != VK_SPACE || !FShowCheckBoxes) return;
  if (TkxAdvancedListItem* item = SelectedItem()) {
    ToggleChecked(item);
    // Only the list's OnItemCheckClick is raised here; the item's own OnCheckClick is not.
    if (const auto onItemCheckClick = FOnItemCheckClick) onItemCheckClick(this);
  }
}

void TkxAdvancedListBox::KeyPress(Char& key) {
  TkxAdvancedScrollingControl::KeyPress(key);
  // Codes below 34 start no search; among them are the control characters and the space that KeyUp
  // uses for check boxes.
  if (key < 34) return;
  TListFlagScope readOnly(this, FCheckIsReadOnly);
  SearchTyped(key);
}

// Returns the first selectable item whose caption starts with the prefix, ignoring case, or −1.
int TkxAdvancedListBox::SearchIndex(const String& prefix) const {
  const String key = Lower(prefix);
  for (int i = 0; i < FItems->Count(); ++i)
    if (Selectable(i) && StartsWith(Lower(FItems->Items(i)->FCaption), key)) return i;
  return -1;
}

void TkxAdvancedListBox::SearchTyped(Char c) {
  // Without AutoComplete, each key jumps to the next item starting with that character, cycling
  // past the end.
  if (!FAutoComplete) {
    SelectByKey(NextIndex(String(1, c)));
    return;
  }
  // Each key restarts the search timer, so the typed prefix lasts until the user pauses for
  // kSearchDelay. Example: "b" then "l" typed quickly search for "b" and then for "bl".
  if (FSearchTimerEnabled && HandleAllocated()) KillTimer(Handle(), kSearchTimer);
  FSearchString += c;
  // None leaves the selection as it is.
  if (const int i = SearchIndex(FSearchString); i >= 0) {
    // Selecting may raise events that free the list, so the timer below is set only while it still
    // exists.
    TDestroyCheck alive(this);
    SetItemIndex(i);
    if (alive.Destroyed()) return;
  }
  // Without a window no timer is set, so the prefix is not cleared.
  if (HandleAllocated()) {
    SetTimer(Handle(), kSearchTimer, kSearchDelay, nullptr);
    FSearchTimerEnabled = true;
  }
}

// ---- messages ------------------------------------------------------------------------------------

void TkxAdvancedListBox::WndProc(TMessage& message) {
  switch (message.Msg) {
    // DLGC_WANTARROWS keeps the arrow keys for this control instead of dialog navigation.
    case WM_GETDLGCODE: message.Result = DLGC_WANTARROWS; return;
    case WM_GETOBJECT:
      // The accessibility description is filled by the framework first; DescribeAccessible then
      // puts the items in front of it.
      if (message.LParam == OBJID_KXINFO && message.WParam) {
        TkxAdvancedScrollingControl::WndProc(message);  // the framework's description first
        DescribeAccessible(*reinterpret_cast<TAccessibleInfo*>(message.WParam));
        return;
      }
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // Clicking an unfocused list first takes the focus, with FClicksDisabled set so that
      // WM_COMMAND arriving during the focus change is ignored.
      if (!Focused() && !Designing() && !FPopupMode && CanFocus()) {
        {
          // The inner block ends the scope, restoring the flag, before the focus is checked.
          TListFlagScope clicks(this, FClicksDisabled);
          SetFocus();
          if (clicks.Destroyed()) return;
        }
        // The click is dropped when the focus went elsewhere.
        if (!Focused()) return;  // the focus went elsewhere: the click is dropped
      }
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      // The focus rectangle and the focused selection colour show and go at once.
      TDestroyCheck alive(this);
      TkxAdvancedScrollingControl::WndProc(message);
      if (!alive.Destroyed()) RePaintControl();
      return;
    }
    case WM_COMMAND:
      // Commands are swallowed while the focus is being taken for a click.
      if (FClicksDisabled) return;
      break;
    case WM_TIMER:
      // Each auto-scroll tick selects one selectable item upwards or downwards; FMouseDown is
      // still set, so no item click is raised by it.
      if (message.WParam == kAutoScrollTimer) {
        if (FTimerMode == 1) SelectByKey(PriorSelectable());
        else if (FTimerMode == 2) SelectByKey(NextSelectable());
        return;
      }
      if (message.WParam == kSearchTimer) {
        // The search timer acts once: it clears the prefix and kills itself.
        FSearchString.clear();
        KillTimer(Handle(), kSearchTimer);
        FSearchTimerEnabled = false;
        return;
      }
      break;
    default: break;
  }
  TkxAdvancedScrollingControl::WndProc(message);
}

// ---- accessibility ------------------------------------------------------------------------------

void TkxAdvancedListBox::NotifyItemEvent(DWORD event, int index) {
  // Items hidden by the filter have no accessible child, so no event is sent for them.
  if (!HandleAllocated() || index < 0 || index >= FItems->Count() || !FItems->Items(index)->IsFilterVisible) return;
  LONG id = 1;
  // Child ids start at 1 and count only the filter-visible items before index. Example: item 0
  // hidden and items 1 and 2 shown give item 2 the id 2.
  for (int i = 0; i < index; ++i) id += FItems->Items(i)->IsFilterVisible ? 1 : 0;
  NotifyWinEvent(event, Handle(), OBJID_CLIENT, id);
}

void TkxAdvancedListBox::DescribeAccessible(TAccessibleInfo& info) {
  // The children follow the numbering NotifyItemEvent uses: filter-visible items only, in order.
  info.Role = ROLE_SYSTEM_LIST;
  // Its items come first, then whatever the framework listed (scroll bars, child controls).
  TAccessibleInfo list;
  // Without a window, the bounds stay in client coordinates.
  const TPoint origin = HandleAllocated() ? ClientToScreen(TPoint{0, 0}) : TPoint{0, 0};
  const TRect client = ClientRect();
  const bool focused = Focused();
  for (int i = 0; i < FItems->Count(); ++i) {
    TkxAdvancedListItem* item = FItems->Items(i);
    if (!item->IsFilterVisible) continue;
    String name;
    // The name joins the non-empty parts with ", ": title "Mail", caption "Inbox" and no detail
    // give "Mail, Inbox".
    for (const String* part : {&item->FTitle, &item->FCaption, &item->FDetail}) {
      if (part->empty()) continue;
      if (!name.empty()) name += u", ";
      name += *part;
    }
    TAccessibleInfo& e = list.AddChild(ROLE_SYSTEM_LISTITEM, name);
    // Each item takes the list's invisibility.
    e.States = STATE_KX_VISIBLE | (info.States & STATE_SYSTEM_INVISIBLE);
    e.Bounds = item->ItemRect.Offsetted(origin.X, origin.Y);
    // Rows scrolled out of the client area are marked off-screen.
    if (!item->IsVisible || item->ItemRect.IsEmpty() || !client.IntersectsWith(item->ItemRect))
      e.States |= STATE_SYSTEM_OFFSCREEN;
    if (!item->FEnabled || !Enabled()) e.States |= STATE_SYSTEM_UNAVAILABLE;
    // Headers get no selection, focus or actions.
    if (item->FHeader) continue;  // a group's heading: read, never selected
    e.States |= STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;
    if (i == FItemIndex) {
      e.States |= STATE_SYSTEM_SELECTED;
      if (focused) e.States |= STATE_SYSTEM_FOCUSED;
    }
    // The actions capture the index, not the item; the toggle checks the range again when it runs.
    if (item->FEnabled) e.AddAction(ACC_ACTION_SELECT, [this, i] { SetItemIndex(i); });
    if (FShowCheckBoxes) {
      e.States |= STATE_KX_CHECKABLE;
      if (item->FChecked) e.States |= STATE_SYSTEM_CHECKED;
      if (item->FEnabled)
        e.AddAction(ACC_ACTION_TOGGLE, [this, i] {
          // The toggle goes through CheckClick, so it raises the same events as a click.
          if (i < FItems->Count()) CheckClick(FItems->Items(i));
        });
    }
    if (FShowItemProgressBars) {
      const TkxListBoxProgressBar* bar = item->ProgressBar();
      // Only the bar's value, minimum and maximum are reported.
      e.Value.Fill(bar->Value(), bar->Min(), bar->Max(), 1, nullptr);
    }
  }
  // The items are moved to the front, before the children the framework listed.
  info.Children.insert(info.Children.begin(), std::make_move_iterator(list.Children.begin()),
                       std::make_move_iterator(list.Children.end()));
}

// ---- class metadata ------------------------------------------------------------------------------

const TClass TkxListBoxButton::Class =
    TClass::Define<TkxListBoxButton, TPersistent>(u"TkxListBoxButton", [](auto& c) {
      using T = TkxListBoxButton;
      c.Property(u"Caption", &T::Caption, &T::SetCaption);
      c.Property(u"Enabled", &T::Enabled, &T::SetEnabled).Default(true);
      c.Property(u"Visible", &T::Visible, &T::SetVisible).Default(false);
      c.Property(u"StyleKind", &T::StyleKind, &T::SetStyleKind).Default(kxlbsPushButton);
      // The size defaults match the button's initial values; the setters refuse sizes of 10 or
      // less.
      c.Property(u"Width", &T::Width, &T::SetWidth).Default(50);
      c.Property(u"Height", &T::Height, &T::SetHeight).Default(25);
      c.Property(u"ImageIndex", &T::ImageIndex, &T::SetImageIndex).Default(-1);
      c.Property(u"ImageHotIndex", &T::ImageHotIndex, &T::SetImageHotIndex).Default(-1);
      c.Property(u"ImagePressedIndex", &T::ImagePressedIndex, &T::SetImagePressedIndex)
          .Default(-1);
    });

const TClass TkxListBoxProgressBar::Class =
    TClass::Define<TkxListBoxProgressBar, TPersistent>(u"TkxListBoxProgressBar", [](auto& c) {
      using T = TkxListBoxProgressBar;
      // Min 0, Max 100 and Value 0 are the defaults, so only other values are stored.
      c.Property(u"Min", &T::Min, &T::SetMin).Default(0);
      c.Property(u"Max", &T::Max, &T::SetMax).Default(100);
      c.Property(u"Value", &T::Value, &T::SetValue).Default(0);
    });

const TClass TkxAdvancedListItem::Class =
    TClass::Define<TkxAdvancedListItem, TCollectionItem>(u"TkxAdvancedListItem", [](auto& c) {
      using T = TkxAdvancedListItem;
      c.Property(u"ImageIndex", &T::ImageIndex, &T::SetImageIndex).Default(-1);
      c.Property(u"Title", &T::Title, &T::SetTitle);
      c.Property(u"Caption", &T::Caption, &T::SetCaption);
      c.Property(u"Detail", &T::Detail, &T::SetDetail);
      c.Property(u"Enabled", &T::Enabled, &T::SetEnabled).Default(true);
      c.Property(u"Header", &T::Header, &T::SetHeader).Default(false);
      c.Property(u"Checked", &T::Checked, &T::SetChecked).Default(false);
      c.Property(u"Button", &T::Button, &T::SetButton);
      c.Property(u"ProgressBar", &T::ProgressBar, &T::SetProgressBar);
      c.Property(u"Indent", &T::Indent, &T::SetIndent).Default(0);
      // CustomColor and the text colours are stored with the TColor identifiers and default to
      // clNone.
      c.Property(u"CustomColor", &T::CustomColor, &T::SetCustomColor).Idents(u"TColor").Default(clNone);
      c.Property(u"CustomColorAlpha", &T::CustomColorAlpha, &T::SetCustomColorAlpha)
          .Default(Byte(255));
      c.Property(u"CustomTextColor", &T::CustomTextColor, &T::SetCustomTextColor)
          .Idents(u"TColor").Default(clNone);
      c.Property(u"CustomDetailTextColor", &T::CustomDetailTextColor,
                 &T::SetCustomDetailTextColor)
          .Idents(u"TColor").Default(clNone);
      c.Property(u"OnClick", &T::FOnClick);
      c.Property(u"OnButtonClick", &T::FOnButtonClick);
      c.Property(u"OnCheckClick", &T::FOnCheckClick);
    });

const TClass TkxAdvancedListItems::Class =
    TClass::Define<TkxAdvancedListItems, TCollection>(u"TkxAdvancedListItems");

const TClass TkxAdvancedListBox::Class = TClass::Define<TkxAdvancedListBox,
                                                        TkxAdvancedScrollingControl>(
    u"TkxAdvancedListBox", [](auto& c) {
      using T = TkxAdvancedListBox;
      // The constructor makes the list a tab stop: only a cleared one is stored.
      c.Inherited(u"TabStop").Default(true);
      // Each default matches the list box's initial value, so only changed settings are stored.
      c.Property(u"AutoComplete", &T::AutoComplete, &T::SetAutoComplete).Default(true);
      c.Property(u"DetailPosition", &T::DetailPosition, &T::SetDetailPosition)
          .Default(kxlbdBottom);
      c.Property(u"DetailWordWrap", &T::DetailWordWrap, &T::SetDetailWordWrap).Default(false);
      c.Property(u"IndentMargin", &T::IndentMargin, &T::SetIndentMargin).Default(10);
      c.Property(u"Style", &T::Style, &T::SetStyle).Default(kxalbsPlain);
      c.Property(u"CustomCheckedImageIndex", &T::CustomCheckedImageIndex,
                 &T::SetCustomCheckedImageIndex).Default(-1);
      c.Property(u"CustomUnCheckedImageIndex", &T::CustomUnCheckedImageIndex,
                 &T::SetCustomUnCheckedImageIndex).Default(-1);
      c.Property(u"CustomCheckedDisabledImageIndex", &T::CustomCheckedDisabledImageIndex,
                 &T::SetCustomCheckedDisabledImageIndex).Default(-1);
      c.Property(u"CustomUnCheckedDisabledImageIndex", &T::CustomUnCheckedDisabledImageIndex,
                 &T::SetCustomUnCheckedDisabledImageIndex).Default(-1);
      c.Property(u"CustomButtonImageNormalIndex", &T::CustomButtonImageNormalIndex,
                 &T::SetCustomButtonImageNormalIndex).Default(-1);
      c.Property(u"CustomButtonImageHotIndex", &T::CustomButtonImageHotIndex,
                 &T::SetCustomButtonImageHotIndex).Default(-1);
      c.Property(u"CustomButtonImagePressedIndex", &T::CustomButtonImagePressedIndex,
                 &T::SetCustomButtonImagePressedIndex).Default(-1);
      c.Property(u"CustomButtonImageDisabledIndex", &T::CustomButtonImageDisabledIndex,
                 &T::SetCustomButtonImageDisabledIndex).Default(-1);
      c.Property(u"CustomHeaderImageIndex", &T::CustomHeaderImageIndex,
                 &T::SetCustomHeaderImageIndex).Default(-1);
      c.Property(u"GroupBackgroundCustomImageIndex", &T::GroupBackgroundCustomImageIndex,
                 &T::SetGroupBackgroundCustomImageIndex).Default(-1);
      c.Property(u"GroupBackgroundColor", &T::GroupBackgroundColor, &T::SetGroupBackgroundColor)
          .Idents(u"TColor").Default(clWindow);
      c.Property(u"TitleFont", &T::TitleFont, &T::SetTitleFont);
      c.Property(u"DetailFont", &T::DetailFont, &T::SetDetailFont);
      c.Property(u"ButtonFont", &T::ButtonFont, &T::SetButtonFont);
      c.Property(u"HeaderFont", &T::HeaderFont, &T::SetHeaderFont);
      c.Property(u"HeaderStyle", &T::HeaderStyle, &T::SetHeaderStyle).Default(kxahsDefault);
      c.Property(u"HeaderUseStyleColor", &T::HeaderUseStyleColor, &T::SetHeaderUseStyleColor)
          .Default(true);
      c.Property(u"LineColor", &T::LineColor, &T::SetLineColor).Idents(u"TColor").Default(clBtnFace);
      c.Property(u"ShowCheckBoxes", &T::ShowCheckBoxes, &T::SetShowCheckBoxes).Default(false);
      c.Property(u"MouseMoveChangeIndex", &T::MouseMoveChangeIndex, &T::SetMouseMoveChangeIndex)
          .Default(false);
      c.Property(u"ShowLines", &T::ShowLines, &T::SetShowLines).Default(false);
      c.Property(u"Images", &T::Images, &T::SetImages);
      c.Property(u"ButtonImages", &T::ButtonImages, &T::SetButtonImages);
      c.Property(u"ShowItemTitles", &T::ShowItemTitles, &T::SetShowItemTitles).Default(true);
      c.Property(u"ShowItemDetails", &T::ShowItemDetails, &T::SetShowItemDetails).Default(false);
      c.Property(u"ShowItemProgressBars", &T::ShowItemProgressBars, &T::SetShowItemProgressBars)
          .Default(false);
      c.Property(u"ItemProgressBarWidth", &T::ItemProgressBarWidth, &T::SetItemProgressBarWidth)
          .Default(0);
      c.Property(u"ItemProgressBarHeight", &T::ItemProgressBarHeight,
                 &T::SetItemProgressBarHeight).Default(15);
      // These heights and spacings are stored unscaled at their defaults; ChangeScale scales the
      // live values.
      c.Property(u"ItemHeight", &T::ItemHeight, &T::SetItemHeight).Default(30);
      c.Property(u"ItemSpacing", &T::ItemSpacing, &T::SetItemSpacing).Default(5);
      c.Property(u"HeaderHeight", &T::HeaderHeight, &T::SetHeaderHeight).Default(20);
      c.Property(u"AlternateRow", &T::AlternateRow, &T::SetAlternateRow).Default(false);
      c.Property(u"SelectionStyle", &T::SelectionStyle, &T::SetSelectionStyle)
          .Default(kxastStyled);
      c.Property(u"SelectionColor", &T::SelectionColor, &T::SetSelectionColor).Idents(u"TColor").Default(clNone);
      c.Property(u"SelectionTextColor", &T::SelectionTextColor, &T::SetSelectionTextColor)
          .Idents(u"TColor").Default(clHighlightText);
      c.Property(u"ShowFocusRect", &T::ShowFocusRect, &T::SetShowFocusRect).Default(true);
      c.Property(u"SelectionGlow", &T::SelectionGlow, &T::SetSelectionGlow);
      c.Property(u"Items", &T::Items, &T::SetItems);
      // After the items, so that reading it finds them.
      c.Property(u"ItemIndex", &T::ItemIndex, &T::SetItemIndex).Default(-1);
      c.Property(u"OnDrawItem", &T::FOnDrawItem);
      c.Property(u"OnItemClick", &T::FOnItemClick);
      c.Property(u"OnItemCheckClick", &T::FOnItemCheckClick);
      c.Property(u"OnItemButtonClick", &T::FOnItemButtonClick);
      c.Property(u"OnChange", &T::FOnChange);
    });

// The static local runs its initializer only once, so repeated calls register nothing again.
void RegisterAdvancedControlClasses() {
  // The pager classes are registered before the list box.
  static const bool done = [] {
    RegisterAdvancedPagerClasses();
    RegisterClasses({&TkxAdvancedListBox::Class});
    return true;
  }();
  (void)done;
}

// Besides the list box and the pager, this also registers the combo box classes.
void InitializeAdvancedControls() {
  RegisterAdvancedControlClasses();
  RegisterAdvancedComboClasses();
}
// There is nothing to undo when the advanced controls are finalized.
void FinalizeAdvancedControls() {}

}  // namespace kx
