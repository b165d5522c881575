// The list view wrappers over the native "SysListView32" class: TListItem (one item, its
// caption, sub-items, images, states and data), TListItems (the items of a list, stored in
// window descriptions as "Items.ItemData"; a count only with owner data), TListColumn /
// TListColumns (the report view's columns), TIconOptions and TCustomListView / TListView
// (properties, the change, sorting, owner-data, editing and custom-draw events).
#pragma once
#include <memory>
#include <vector>

#include "host/classes/Collection.h"
#include "host/vcl/Controls.h"
#include "host/vcl/CustomDraw.h"

namespace vcl {

class TCustomListView;
class TListItems;
class TCustomImageList;
class TStrings;
class TSubItems;

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
constexpr TEnumNames EnumNames(TViewStyle) { return {u"TViewStyle", u"vsIcon vsSmallIcon vsList vsReport"}; }
enum TIconArrangement { iaTop, iaLeft };
constexpr TEnumNames EnumNames(TIconArrangement) { return {u"TIconArrangement", u"iaTop iaLeft"}; }
enum TItemChange { ctText, ctImage, ctState };
enum TDisplayCode { drBounds, drIcon, drLabel, drSelectBounds };
enum TItemFind { ifData, ifPartialString, ifExactString, ifNearest };
enum TSearchDirection { sdLeft, sdRight, sdAbove, sdBelow, sdAll };
// Whether FindCaption looks at the start item itself, and whether it wraps past the end.
enum TFindStart { fsAfterStart, fsFromStart };
enum TFindWrap { fwNoWrap, fwWrap };
enum TFindMatch { fmExact, fmPrefix };
// The states an owner-data range changed in (OnDataStateChange).
enum TItemState { isNone, isCut, isDropHilited, isFocused, isSelected, isActivating };
using TItemStates = TSet<TItemState>;

// A column width that follows the widest text, or that and the heading.
constexpr int ColumnTextWidth = -1;
constexpr int ColumnHeaderWidth = -2;

// One item. Items keep their own values, so they live on while the window is re-created;
// while the window exists every change goes to it at once. With owner data the list has one
// item only, filled by OnData for the index asked for.
class TListItem {
 public:
  explicit TListItem(TListItems* owner);
  ~TListItem();
  TListItem(const TListItem&) = delete;
  TListItem& operator=(const TListItem&) = delete;

  TListItems* Owner() const { return FOwner; }
  TCustomListView* ListView() const;
  const String& Caption() const { return FCaption; }
  void SetCaption(StringView v);
  // The texts of columns 1, 2, ...
  TStrings* SubItems() const;
  // The text of sub-item `index` (0 for column 1) without a copy; EStringListError past the end.
  const String& SubItemText(int index) const;
  void SetSubItems(TStrings* v);
  // The image of sub-item `index` (0 for column 1); -1 for none or past the end.
  int SubItemImages(int index) const;
  void SetSubItemImages(int index, int v);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int v);
  // The state image (1-based; 0 or -1 none). With check boxes 1 is unchecked and 2 checked.
  int StateIndex() const;
  void SetStateIndex(int v);
  bool Checked() const { return StateIndex() == 2; }
  void SetChecked(bool v) { SetStateIndex(v ? 2 : 1); }
  bool Selected() const;
  void SetSelected(bool v);
  bool Focused() const;
  void SetFocused(bool v);
  void* Data() const { return FData; }
  void SetData(void* v);
  // The position in the list; -1 once it has left.
  int Index() const;
  // A part of the item in client coordinates; empty while it has no window.
  TRect DisplayRect(TDisplayCode code) const;
  // Starts editing the caption; false when the list refused or has no window.
  bool EditCaption();
  void CancelEdit();
  void MakeVisible(bool partialOK);
  void Delete();

 private:
  friend class TListItems;
  friend class TCustomListView;
  friend class TSubItems;
  void SubItemsChanged();
  void PushSubItems(int index);  // the sub-items' texts and images to the window's item
  bool Live() const;  // has a native item
  UINT NativeState(UINT mask) const;
  void SetNativeState(UINT state, UINT mask);
  TListItems* FOwner;
  String FCaption;
  std::unique_ptr<TSubItems> FSubItems;
  std::vector<int> FSubItemImages;
  int FImageIndex = -1;
  int FStateIndex = -1;
  UINT FState = 0;  // selected / focused while there is no window
  void* FData = nullptr;
  int FOwnerDataIndex = -1;
  int FRank = 0;  // the place a sort gave it, for the window's sort
};

class TListItems : public TPersistent {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  explicit TListItems(TCustomListView* owner);
  ~TListItems() override;

  TCustomListView* Owner() const { return FOwner; }
  int Count() const;
  // With OwnerData the number of items the list shows; otherwise keeps the count.
  void SetCount(int v);
  // Out-of-range indexes raise EListError naming the index. With owner data the one reused
  // item, filled by OnData.
  TListItem* Item(int index) const;
  TListItem* operator[](int index) const { return Item(index); }
  // A new item at the end; nullptr when an OnInsert handler deleted it or freed the list.
  TListItem* Add();
  // A new item at `index` (clamped into the list); nullptr as for Add.
  TListItem* Insert(int index);
  TListItem* AddItem(TListItem* copyFrom, int index = -1);
  void Delete(int index);
  void Clear();
  void BeginUpdate();
  void EndUpdate();
  int IndexOf(const TListItem* item) const;
  void Assign(TPersistent* source) override;
  void DefineProperties(TFiler* filer) override;
  TPersistent* GetOwner() const override;

 private:
  friend class TListItem;
  friend class TCustomListView;
  void CreateItem(int index);  // in the window
  void CreateItems();          // every item, when the window is made
  void ForgetItems();          // the window is going: keep the states
  // An item on its way out (in Delete or Clear), found by its lParam while OnDeletion runs.
  TListItem* Detached(LPARAM param, int index) const;
  TCustomListView* FOwner;
  std::vector<std::unique_ptr<TListItem>> FItems;
  std::vector<TListItem*> FDeleting;
  unsigned FGeneration = 0;  // counts changes of the list
  std::unique_ptr<TListItem> FTempItem;  // owner data
  int FOwnerCount = 0;
  int FUpdateCount = 0;
  bool FSortPending = false;
};

class TListColumn : public TCollectionItem {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  explicit TListColumn(TCollection* collection);

  const String& Caption() const { return FCaption; }
  void SetCaption(StringView v);
  // The width in pixels, or ColumnTextWidth / ColumnHeaderWidth; other negative values become
  // 0 and the width stays within MinWidth..MaxWidth (0: no limit).
  int Width() const;
  void SetWidth(int v);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment v);
  // Columns with AutoSize share the width the other columns leave.
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool v);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int v);
  int MinWidth() const { return FMinWidth; }
  void SetMinWidth(int v);
  int MaxWidth() const { return FMaxWidth; }
  void SetMaxWidth(int v);
  NativeInt Tag() const { return FTag; }
  void SetTag(NativeInt v) { FTag = v; }
  // The position among the columns as shown (the header's order).
  int DisplayIndex() const;

  void Assign(TPersistent* source) override;
  String DisplayName() const override;

 private:
  friend class TCustomListView;
  int Clamped(int v) const;
  String FCaption;
  int FWidth = 50;
  TAlignment FAlignment = taLeftJustify;
  bool FAutoSize = false;
  int FImageIndex = -1;
  int FMinWidth = 0;
  int FMaxWidth = 0;
  NativeInt FTag = 0;
};

class TListColumns : public TCollection {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  explicit TListColumns(TCustomListView* owner);
  TListColumn* Add() { return static_cast<TListColumn*>(TCollection::Add()); }
  TListColumn* Items(int index) const { return static_cast<TListColumn*>(TCollection::Items(index)); }
  TCustomListView* Owner() const { return FOwner; }
  TPersistent* GetOwner() const override;

 protected:
  void Update(TCollectionItem* item) override;

 private:
  TCustomListView* FOwner;
};

// The icon views' arrangement, auto-arrangement and caption wrapping.
class TIconOptions : public TPersistent {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  explicit TIconOptions(TCustomListView* owner) : FOwner(owner) {}
  TIconArrangement Arrangement() const { return FArrangement; }
  void SetArrangement(TIconArrangement v);
  bool AutoArrange() const { return FAutoArrange; }
  void SetAutoArrange(bool v);
  bool WrapText() const { return FWrapText; }
  void SetWrapText(bool v);
  void Assign(TPersistent* source) override;
  TPersistent* GetOwner() const override;

 private:
  void Changed();
  TCustomListView* FOwner;
  TIconArrangement FArrangement = iaTop;
  bool FAutoArrange = false;
  bool FWrapText = true;
};

using TLVChangeEvent = TEvent<void(TObject* Sender, TListItem* Item, TItemChange Change)>;
using TLVChangingEvent = TEvent<void(TObject* Sender, TListItem* Item, TItemChange Change, bool& AllowChange)>;
using TLVSelectItemEvent = TEvent<void(TObject* Sender, TListItem* Item, bool Selected)>;
using TLVCheckedItemEvent = TEvent<void(TObject* Sender, TListItem* Item)>;
using TLVColumnClickEvent = TEvent<void(TObject* Sender, TListColumn* Column)>;
using TLVCompareEvent = TEvent<void(TObject* Sender, TListItem* Item1, TListItem* Item2, int Data, int& Compare)>;
using TLVOwnerDataEvent = TEvent<void(TObject* Sender, TListItem* Item)>;
using TLVOwnerDataFindEvent =
    TEvent<void(TObject* Sender, TItemFind Find, const String& FindString, const TPoint& FindPosition,
                void* FindData, int StartIndex, TSearchDirection Direction, bool Wrap, int& Index)>;
using TLVEditedEvent = TEvent<void(TObject* Sender, TListItem* Item, String& S)>;
using TLVDeletedEvent = TEvent<void(TObject* Sender, TListItem* Item)>;
// Owner data: the items StartIndex..EndIndex are about to be shown (fill a cache with them).
using TLVOwnerDataHintEvent = TEvent<void(TObject* Sender, int StartIndex, int EndIndex)>;
// Owner data: the states of the items StartIndex..EndIndex changed from OldState to NewState.
using TLVOwnerDataStateChangeEvent = TEvent<void(TObject* Sender, int StartIndex, int EndIndex,
                                                 TItemStates OldState, TItemStates NewState)>;
// A label edit is about to start; clearing AllowEdit refuses it.
using TLVEditingEvent = TEvent<void(TObject* Sender, TListItem* Item, bool& AllowEdit)>;
using TLVAdvancedCustomDrawItemEvent =
    TEvent<void(TCustomListView* Sender, TListItem* Item, TCustomDrawState State, TCustomDrawStage Stage,
                bool& DefaultDraw)>;
using TLVAdvancedCustomDrawSubItemEvent =
    TEvent<void(TCustomListView* Sender, TListItem* Item, int SubItem, TCustomDrawState State,
                TCustomDrawStage Stage, bool& DefaultDraw)>;
// CustomSort's comparator: the two items (TListItem*) and the caller's data.
using TLVCompare = int (*)(LPARAM item1, LPARAM item2, LPARAM data);

class TCustomListView : public TWinControl {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  explicit TCustomListView(TComponent* owner);
  ~TCustomListView() override;

  TListItems* Items() const { return FItems.get(); }
  void SetItems(TListItems* v) { FItems->Assign(v); }
  TListColumns* Columns() const { return FColumns.get(); }
  void SetColumns(TListColumns* v) { FColumns->Assign(v); }
  TIconOptions* IconOptions() const { return FIconOptions.get(); }
  void SetIconOptions(TIconOptions* v) { FIconOptions->Assign(v); }
  TCanvas* Canvas() const { return FCanvas.get(); }

  TViewStyle ViewStyle() const { return FViewStyle; }
  void SetViewStyle(TViewStyle v);
  bool Checkboxes() const { return FCheckboxes; }
  void SetCheckboxes(bool v);
  bool ColumnClick() const { return FColumnClick; }
  void SetColumnClick(bool v) { SetStyleFlag(FColumnClick, v); }
  // The columns may be reordered by dragging their headings.
  bool FullDrag() const { return FFullDrag; }
  void SetFullDrag(bool v);
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool v) { SetStyleFlag(FHideSelection, v); }
  bool HotTrack() const { return FHotTrack; }
  void SetHotTrack(bool v);
  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool v) { SetStyleFlag(FMultiSelect, v); }
  // The items are the application's: Items->SetCount sets their number and OnData fills them.
  bool OwnerData() const { return FOwnerData; }
  void SetOwnerData(bool v);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool v) { SetStyleFlag(FReadOnly, v); }
  bool RowSelect() const { return FRowSelect; }
  void SetRowSelect(bool v);
  // Items added or renamed are sorted (by caption, by OnCompare, or both).
  TSortType SortType() const { return FSortType; }
  void SetSortType(TSortType v);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle v);
  TCustomImageList* LargeImages() const { return FLargeImages; }
  void SetLargeImages(TCustomImageList* v);
  TCustomImageList* SmallImages() const { return FSmallImages; }
  void SetSmallImages(TCustomImageList* v);
  TCustomImageList* StateImages() const { return FStateImages; }
  void SetStateImages(TCustomImageList* v);

  // The first selected item, or nullptr; setting it selects that item alone.
  TListItem* Selected() const;
  void SetSelected(TListItem* item);
  TListItem* ItemFocused() const;
  void SetItemFocused(TListItem* item);
  int ItemIndex() const;
  void SetItemIndex(int v);
  int SelCount() const;
  void SelectAll();
  void ClearSelection();
  // The item at the top of the view (report and list views), or nullptr.
  TListItem* TopItem() const;
  TListItem* GetItemAt(int x, int y) const;
  // The next item after `start` (nullptr: from the top) whose caption is `value` (or begins
  // with it), starting at `start` itself with fsFromStart, wrapping with fwWrap.
  TListItem* FindCaption(int startIndex, StringView value, TFindMatch match, TFindStart from, TFindWrap wrap) const;
  TListItem* FindData(int startIndex, void* value, TFindStart from, TFindWrap wrap) const;
  // Scrolls by pixels (rounded to whole rows in report view and columns in list view).
  void Scroll(int dx, int dy);
  // Sorts by SortType (OnCompare, or the captions); false when the list went meanwhile.
  bool AlphaSort();
  // Sorts with `compare` (nullptr: as AlphaSort). Any comparator keeps every item.
  bool CustomSort(TLVCompare compare, LPARAM data);
  bool IsEditing() const;

  const TLVChangeEvent& OnChange() const { return FOnChange; }
  void SetOnChange(const TLVChangeEvent& e) { FOnChange = e; }
  const TLVChangingEvent& OnChanging() const { return FOnChanging; }
  void SetOnChanging(const TLVChangingEvent& e) { FOnChanging = e; }
  const TLVSelectItemEvent& OnSelectItem() const { return FOnSelectItem; }
  void SetOnSelectItem(const TLVSelectItemEvent& e) { FOnSelectItem = e; }
  const TLVCheckedItemEvent& OnItemChecked() const { return FOnItemChecked; }
  void SetOnItemChecked(const TLVCheckedItemEvent& e) { FOnItemChecked = e; }
  const TLVColumnClickEvent& OnColumnClick() const { return FOnColumnClick; }
  void SetOnColumnClick(const TLVColumnClickEvent& e) { FOnColumnClick = e; }
  const TLVCompareEvent& OnCompare() const { return FOnCompare; }
  void SetOnCompare(const TLVCompareEvent& e) { FOnCompare = e; }
  const TLVOwnerDataEvent& OnData() const { return FOnData; }
  void SetOnData(const TLVOwnerDataEvent& e) { FOnData = e; }
  const TLVOwnerDataFindEvent& OnDataFind() const { return FOnDataFind; }
  void SetOnDataFind(const TLVOwnerDataFindEvent& e) { FOnDataFind = e; }
  const TLVEditedEvent& OnEdited() const { return FOnEdited; }
  void SetOnEdited(const TLVEditedEvent& e) { FOnEdited = e; }
  const TLVDeletedEvent& OnDeletion() const { return FOnDeletion; }
  void SetOnDeletion(const TLVDeletedEvent& e) { FOnDeletion = e; }
  // Owner data: the range about to be painted.
  const TLVOwnerDataHintEvent& OnDataHint() const { return FOnDataHint; }
  void SetOnDataHint(const TLVOwnerDataHintEvent& e) { FOnDataHint = e; }
  // Owner data: a range of items changed state (a Shift-click or Shift-arrow selection).
  const TLVOwnerDataStateChangeEvent& OnDataStateChange() const { return FOnDataStateChange; }
  void SetOnDataStateChange(const TLVOwnerDataStateChangeEvent& e) { FOnDataStateChange = e; }
  // A label edit is about to start (not raised while ReadOnly refuses every edit).
  const TLVEditingEvent& OnEditing() const { return FOnEditing; }
  void SetOnEditing(const TLVEditingEvent& e) { FOnEditing = e; }
  // An item joined the list (also each item of a window being re-created).
  const TLVDeletedEvent& OnInsert() const { return FOnInsert; }
  void SetOnInsert(const TLVDeletedEvent& e) { FOnInsert = e; }
  const TLVAdvancedCustomDrawItemEvent& OnAdvancedCustomDrawItem() const { return FOnAdvancedCustomDrawItem; }
  void SetOnAdvancedCustomDrawItem(const TLVAdvancedCustomDrawItemEvent& e) { FOnAdvancedCustomDrawItem = e; }
  const TLVAdvancedCustomDrawSubItemEvent& OnAdvancedCustomDrawSubItem() const { return FOnAdvancedCustomDrawSubItem; }
  void SetOnAdvancedCustomDrawSubItem(const TLVAdvancedCustomDrawSubItemEvent& e) { FOnAdvancedCustomDrawSubItem = e; }

  void Dispatch(TMessage& message) override;
  void ChangeScale(int M, int D, bool isDpiChange) override;
  // Sends a message to the window (0 while there is none).
  LRESULT Send(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const;
  // Writes the columns to the window again (all of them for nullptr).
  void UpdateColumns(TListColumn* column = nullptr);

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void Notification(TComponent* component, TOperation operation) override;
  virtual bool CanChange(TListItem* item, TItemChange change);
  virtual void Change(TListItem* item, TItemChange change);
  virtual void Deletion(TListItem* item);
  // Whether the items' custom-draw stages are wanted (the events, or a descendant drawing).
  virtual bool IsCustomDrawn() const;
  // The advanced custom-draw events at one stage of an item or sub-item; false when they drew it.
  virtual bool CustomDrawItem(TListItem* item, TCustomDrawState state, TCustomDrawStage stage);
  virtual bool CustomDrawSubItem(TListItem* item, int subItem, TCustomDrawState state, TCustomDrawStage stage);
  // Whether what the post-paint stage draws for `item` covers everything the window would draw
  // for it: the window then leaves its own drawing of the item out (no sub-item events wanted).
  virtual bool PostPaintCoversItem(TListItem* item, TCustomDrawState state) const;
  // The reflected WM_NOTIFY of the window.
  virtual void CNNotify(TMessage& message);

 private:
  friend class TListItems;
  friend class TListItem;
  friend class TIconOptions;
  friend class TListColumn;
  void SetStyleFlag(bool& flag, bool v);
  void UpdateExStyle();
  void UpdateImageLists();
  void ApplyAutoSize();
  void SetImageList(TCustomImageList*& slot, TCustomImageList* v);
  LRESULT CustomDraw(void* record);
  void OwnerDataInfo(void* record);
  int OwnerDataFind(void* record);
  TListItem* ItemOf(LPARAM param, int index) const;
  TListItem* ItemAtIndex(int index) const;
  using ItemCompare = int (*)(TListItem* a, TListItem* b, const void* context);
  bool SortBy(ItemCompare compare, const void* context);
  static int CompareItems(TListItem* a, TListItem* b, const void* view);
  static int CompareRanks(LPARAM a, LPARAM b, LPARAM);
  std::shared_ptr<bool> FAlive;  // false once the control is being freed (declared first: gone last)
  std::unique_ptr<TListItems> FItems;
  std::unique_ptr<TListColumns> FColumns;
  std::unique_ptr<TIconOptions> FIconOptions;
  std::shared_ptr<TCanvas> FCanvas;  // held by a paint while a handler may free the control
  TCustomImageList* FLargeImages = nullptr;
  TCustomImageList* FSmallImages = nullptr;
  TCustomImageList* FStateImages = nullptr;
  TViewStyle FViewStyle = vsIcon;
  TSortType FSortType = stNone;
  TBorderStyle FBorderStyle = bsSingle;
  bool FCheckboxes = false, FColumnClick = true, FFullDrag = false, FHideSelection = true;
  bool FHotTrack = false, FMultiSelect = false, FOwnerData = false, FReadOnly = false;
  bool FRowSelect = false;
  bool FUpdatingColumns = false;
  TLVChangeEvent FOnChange;
  TLVChangingEvent FOnChanging;
  TLVSelectItemEvent FOnSelectItem;
  TLVCheckedItemEvent FOnItemChecked;
  TLVColumnClickEvent FOnColumnClick;
  TLVCompareEvent FOnCompare;
  TLVOwnerDataEvent FOnData;
  TLVOwnerDataFindEvent FOnDataFind;
  TLVEditedEvent FOnEdited;
  TLVDeletedEvent FOnDeletion;
  TLVOwnerDataHintEvent FOnDataHint;
  TLVOwnerDataStateChangeEvent FOnDataStateChange;
  TLVEditingEvent FOnEditing;
  TLVDeletedEvent FOnInsert;
  TLVAdvancedCustomDrawItemEvent FOnAdvancedCustomDrawItem;
  TLVAdvancedCustomDrawSubItemEvent FOnAdvancedCustomDrawSubItem;
};

class TListView : public TCustomListView {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }
  explicit TListView(TComponent* owner) : TCustomListView(owner) {}
};

void RegisterListViewClasses();

}  // namespace vcl
