// The advanced list box: TkxAdvancedListBox, an owner-scrolled list of rich items (title,
// caption with an image, detail, progress bar, push button, check box, indent, group headers)
// with filtering, incremental search and five selection looks; its items
// (TkxAdvancedListItem in TkxAdvancedListItems) and their button (TkxListBoxButton) and
// progress bar (TkxListBoxProgressBar). Item painting is in kxAdvancedListPaint.cpp.
#pragma once
#include <memory>

#include "advanced/kxAdvancedCustomControl.h"
#include "host/classes/Collection.h"

namespace vcl {
class TCustomImageList;
class TStrings;
class TFont;
struct TAccessibleInfo;
}  // namespace vcl

namespace kx {

class TkxAdvancedListBox;
struct TkxListPainter;

enum TkxAdvancedHeaderStyle { kxahsDefault, kxahsBottomLine, kxahsCustomImage };
constexpr vcl::TEnumNames EnumNames(TkxAdvancedHeaderStyle) {
  return {u"TkxAdvancedHeaderStyle", u"kxahsDefault kxahsBottomLine kxahsCustomImage"};
}
enum TkxAdvancedListBoxStyle { kxalbsPlain, kxalbsGroup, kxalbsTransparentGroup };
constexpr vcl::TEnumNames EnumNames(TkxAdvancedListBoxStyle) {
  return {u"TkxAdvancedListBoxStyle", u"kxalbsPlain kxalbsGroup kxalbsTransparentGroup"};
}
enum TkxListBoxDetailPosition { kxlbdBottom, kxlbdRight };
constexpr vcl::TEnumNames EnumNames(TkxListBoxDetailPosition) {
  return {u"TkxListBoxDetailPosition", u"kxlbdBottom kxlbdRight"};
}
enum TkxListButtonStyleKind { kxlbsPushButton, kxlbsTransparent, kxlbsCustomImage };
constexpr vcl::TEnumNames EnumNames(TkxListButtonStyleKind) {
  return {u"TkxListButtonStyleKind", u"kxlbsPushButton kxlbsTransparent kxlbsCustomImage"};
}

// Replaces the drawing of an item's check box, title, progress bar, detail, image and caption;
// TextRct comes in as the item's whole rectangle.
using TkxDrawAdvancedListItemEvent =
    vcl::TEvent<void(vcl::TCanvas* Cnvs, int Index, vcl::TRect& TextRct)>;

// ---- TkxListBoxButton --------------------------------------------------------------------------
class TkxListBoxButton : public vcl::TPersistent {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  TkxListBoxButton() = default;
  // Caption, Enabled, Visible, the three image indexes, Width and Height (not StyleKind).
  void Assign(vcl::TPersistent* source) override;

  const vcl::String& Caption() const { return FCaption; }
  void SetCaption(const vcl::String& value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool value);
  TkxListButtonStyleKind StyleKind() const { return FStyleKind; }
  void SetStyleKind(TkxListButtonStyleKind value);
  // At 96 pixels per inch; only values above 10 are taken.
  int Width() const { return FWidth; }
  void SetWidth(int value);
  int Height() const { return FHeight; }
  void SetHeight(int value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int value);
  int ImageHotIndex() const { return FImageHotIndex; }
  void SetImageHotIndex(int value) { FImageHotIndex = value; }
  int ImagePressedIndex() const { return FImagePressedIndex; }
  void SetImagePressedIndex(int value) { FImagePressedIndex = value; }
  const vcl::TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(const vcl::TNotifyEvent& e) { FOnChange = e; }
  const vcl::TNotifyEvent& OnVisibleChange() const { return FOnVisibleChange; }
  void SetOnVisibleChange(const vcl::TNotifyEvent& e) { FOnVisibleChange = e; }

  // Where the button was last painted, and its hover and press state.
  vcl::TRect ButtonRect;
  bool MouseIn = false;
  bool Down = false;

 private:
  void Changed();
  vcl::String FCaption;
  bool FEnabled = true;
  bool FVisible = false;
  TkxListButtonStyleKind FStyleKind = kxlbsPushButton;
  int FWidth = 50;
  int FHeight = 25;
  int FImageIndex = -1;
  int FImageHotIndex = -1;
  int FImagePressedIndex = -1;
  vcl::TNotifyEvent FOnChange;
  vcl::TNotifyEvent FOnVisibleChange;
};

// ---- TkxListBoxProgressBar ---------------------------------------------------------------------
class TkxListBoxProgressBar : public vcl::TPersistent {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  TkxListBoxProgressBar() = default;
  void Assign(vcl::TPersistent* source) override;

  int Min() const { return FMin; }
  void SetMin(int value) { Store(FMin, value); }
  int Max() const { return FMax; }
  void SetMax(int value) { Store(FMax, value); }
  int Value() const { return FValue; }
  void SetValue(int value) { Store(FValue, value); }
  const vcl::TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(const vcl::TNotifyEvent& e) { FOnChange = e; }

 private:
  void Store(int& field, int value);
  int FMin = 0;
  int FMax = 100;
  int FValue = 0;
  vcl::TNotifyEvent FOnChange;
};

// ---- TkxAdvancedListItem -----------------------------------------------------------------------
class TkxAdvancedListItem : public vcl::TCollectionItem {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  explicit TkxAdvancedListItem(vcl::TCollection* collection);
  ~TkxAdvancedListItem() override;

  // ImageIndex, Caption, Title, Enabled, Checked, Header, the custom colours and their alpha;
  // not Detail, Indent, Data, the button, the progress bar or the events.
  void Assign(vcl::TPersistent* source) override;

  int ImageIndex() const { return FImageIndex; }
  virtual void SetImageIndex(int value);
  const vcl::String& Detail() const { return FDetail; }
  virtual void SetDetail(const vcl::String& value);
  const vcl::String& Title() const { return FTitle; }
  virtual void SetTitle(const vcl::String& value);
  const vcl::String& Caption() const { return FCaption; }
  virtual void SetCaption(const vcl::String& value);
  void* Data() const { return FData; }
  virtual void SetData(void* value) { FData = value; }
  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool value);
  bool Header() const { return FHeader; }
  virtual void SetHeader(bool value);
  bool Checked() const { return FChecked; }
  virtual void SetChecked(bool value);
  vcl::TColor CustomColor() const { return FCustomColor; }
  virtual void SetCustomColor(vcl::TColor value);
  vcl::Byte CustomColorAlpha() const { return FCustomColorAlpha; }
  virtual void SetCustomColorAlpha(vcl::Byte value);
  vcl::TColor CustomTextColor() const { return FCustomTextColor; }
  virtual void SetCustomTextColor(vcl::TColor value);
  vcl::TColor CustomDetailTextColor() const { return FCustomDetailTextColor; }
  virtual void SetCustomDetailTextColor(vcl::TColor value);
  // Negative levels are not taken.
  int Indent() const { return FIndent; }
  void SetIndent(int value);
  TkxListBoxButton* Button() const { return FButton.get(); }
  void SetButton(TkxListBoxButton* value) { FButton->Assign(value); }
  TkxListBoxProgressBar* ProgressBar() const { return FProgressBar.get(); }
  void SetProgressBar(TkxListBoxProgressBar* value) { FProgressBar->Assign(value); }
  const vcl::TNotifyEvent& OnClick() const { return FOnClick; }
  void SetOnClick(const vcl::TNotifyEvent& e) { FOnClick = e; }
  const vcl::TNotifyEvent& OnButtonClick() const { return FOnButtonClick; }
  void SetOnButtonClick(const vcl::TNotifyEvent& e) { FOnButtonClick = e; }
  const vcl::TNotifyEvent& OnCheckClick() const { return FOnCheckClick; }
  void SetOnCheckClick(const vcl::TNotifyEvent& e) { FOnCheckClick = e; }

  TkxAdvancedListBox* ListBox() const;

  // ---- state of the last layout ----------------------------------------------------------
  vcl::TRect ItemRect;
  bool IsVisible = false;
  bool IsFilterVisible = true;
  bool Active = false;
  // An odd row of its group.
  bool AlternateColor = false;

 private:
  friend class TkxAdvancedListBox;
  friend struct TkxListPainter;
  void ItemChanged();
  void PartChanged(vcl::TObject*) { ItemChanged(); }
  // A custom colour changed: repaint only while the item shows.
  template <class T>
  void StoreShown(T& field, T value) {
    if (field == value) return;
    field = value;
    if (IsVisible) ItemChanged();
  }

  int FImageIndex = -1;
  vcl::String FTitle, FCaption, FDetail;
  bool FEnabled = true;
  void* FData = nullptr;
  bool FHeader = false;
  vcl::TNotifyEvent FOnClick, FOnButtonClick, FOnCheckClick;
  bool FChecked = false;
  std::unique_ptr<TkxListBoxButton> FButton;
  std::unique_ptr<TkxListBoxProgressBar> FProgressBar;
  int FIndent = 0;
  vcl::TColor FCustomColor = vcl::clNone;
  vcl::Byte FCustomColorAlpha = 255;
  vcl::TColor FCustomTextColor = vcl::clNone;
  vcl::TColor FCustomDetailTextColor = vcl::clNone;
};

// ---- TkxAdvancedListItems ----------------------------------------------------------------------
class TkxAdvancedListItems : public vcl::TCollection {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  explicit TkxAdvancedListItems(TkxAdvancedListBox* listBox);

  TkxAdvancedListItem* Add();
  TkxAdvancedListItem* Insert(int index);
  void Delete(int index);
  // Deletes every item; the list box's ItemIndex becomes -1.
  void Clear();
  TkxAdvancedListItem* Items(int index) const;  // EListError when out of range
  void SetItems(int index, TkxAdvancedListItem* value);

  TkxAdvancedListBox* AdvancedListBox() const { return FAdvancedListBox; }
  vcl::TPersistent* GetOwner() const override;

 protected:
  void Update(vcl::TCollectionItem* item) override;

 private:
  TkxAdvancedListBox* FAdvancedListBox;
};

// ---- TkxAdvancedListBox ------------------------------------------------------------------------
class TkxAdvancedListBox : public TkxAdvancedScrollingControl {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // Window timers: auto-scroll while a press is dragged outside the items, and the end of a
  // typed search word.
  static constexpr vcl::UINT_PTR kAutoScrollTimer = 2;
  static constexpr unsigned kAutoScrollDelay = 50;
  static constexpr vcl::UINT_PTR kSearchTimer = 7;
  static constexpr unsigned kSearchDelay = 1000;

  explicit TkxAdvancedListBox(vcl::TComponent* owner);
  ~TkxAdvancedListBox() override;

  // ---- items ---------------------------------------------------------------------------------
  TkxAdvancedListItem* Add(const vcl::String& S);
  // One item per string, with redrawing off meanwhile (also when adding fails).
  void Add(vcl::TStrings* items);
  void Delete(int index);
  void Clear();
  // Window redrawing off (while visible) and scroll-bar updates held back until the end.
  void BeginUpdateItems();
  void EndUpdateItems();
  // Ascending by caption (ordinal, case-sensitive); equal captions keep their order.
  void Sort();
  // The first item that passes the filter, shows, contains the point and is enabled (headers
  // included); -1 when none.
  int ItemAtPos(int X, int Y);
  // The next enabled non-header item after ItemIndex whose caption starts with the first
  // character of `S` (case-insensitive), wrapping around; -1 when none.
  int NextIndex(const vcl::String& S) const;
  int IndexOfCaption(const vcl::String& S, bool AStartOff) const;
  // The first selectable item (enabled, no header, passing the filter) whose caption starts
  // with `prefix` (case-insensitive); -1 when none. Typed searches use it.
  int SearchIndex(const vcl::String& prefix) const;
  int IndexOfTitle(const vcl::String& S, bool AStartOff) const;
  int IndexOfDetail(const vcl::String& S, bool AStartOff) const;
  void ScrollToItem(int Index);
  void Scroll(int AScrollOffset);
  void GetScrollInfo(int& AMin, int& AMax, int& APage, int& APosition);
  // Selects without repainting and without events.
  void InitItemIndex(int Index);
  // Lays the items out for the current size, filter and scroll offset.
  void LayoutItems();

  // ---- properties ----------------------------------------------------------------------------
  TkxAdvancedListItems* Items() const { return FItems.get(); }
  void SetItems(TkxAdvancedListItems* value);
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int value);
  // The selected item, or nullptr when ItemIndex names none.
  TkxAdvancedListItem* SelectedItem() const;
  const vcl::String& Filter() const { return FFilter; }
  void SetFilter(const vcl::String& value);
  bool AutoComplete() const { return FAutoComplete; }
  void SetAutoComplete(bool value) { FAutoComplete = value; }
  TkxListBoxDetailPosition DetailPosition() const { return FDetailPosition; }
  void SetDetailPosition(TkxListBoxDetailPosition value);
  bool DetailWordWrap() const { return FDetailWordWrap; }
  void SetDetailWordWrap(bool value);
  int IndentMargin() const { return FIndentMargin; }
  void SetIndentMargin(int value);
  TkxAdvancedListBoxStyle Style() const { return FStyle; }
  void SetStyle(TkxAdvancedListBoxStyle value) { Store(FStyle, value); }
  int CustomCheckedImageIndex() const { return FCustomCheckedImageIndex; }
  void SetCustomCheckedImageIndex(int v) { Store(FCustomCheckedImageIndex, v); }
  int CustomUnCheckedImageIndex() const { return FCustomUnCheckedImageIndex; }
  void SetCustomUnCheckedImageIndex(int v) { Store(FCustomUnCheckedImageIndex, v); }
  int CustomCheckedDisabledImageIndex() const { return FCustomCheckedDisabledImageIndex; }
  void SetCustomCheckedDisabledImageIndex(int v) { Store(FCustomCheckedDisabledImageIndex, v); }
  int CustomUnCheckedDisabledImageIndex() const { return FCustomUnCheckedDisabledImageIndex; }
  void SetCustomUnCheckedDisabledImageIndex(int v) {
    Store(FCustomUnCheckedDisabledImageIndex, v);
  }
  int CustomButtonImageNormalIndex() const { return FCustomButtonImageNormalIndex; }
  void SetCustomButtonImageNormalIndex(int v) { Store(FCustomButtonImageNormalIndex, v); }
  int CustomButtonImageHotIndex() const { return FCustomButtonImageHotIndex; }
  void SetCustomButtonImageHotIndex(int v) { FCustomButtonImageHotIndex = v; }
  int CustomButtonImagePressedIndex() const { return FCustomButtonImagePressedIndex; }
  void SetCustomButtonImagePressedIndex(int v) { FCustomButtonImagePressedIndex = v; }
  int CustomButtonImageDisabledIndex() const { return FCustomButtonImageDisabledIndex; }
  void SetCustomButtonImageDisabledIndex(int v) { Store(FCustomButtonImageDisabledIndex, v); }
  int CustomHeaderImageIndex() const { return FCustomHeaderImageIndex; }
  void SetCustomHeaderImageIndex(int v) { Store(FCustomHeaderImageIndex, v); }
  int GroupBackgroundCustomImageIndex() const { return FGroupBackgroundCustomImageIndex; }
  void SetGroupBackgroundCustomImageIndex(int v) { Store(FGroupBackgroundCustomImageIndex, v); }
  vcl::TColor GroupBackgroundColor() const { return FGroupBackgroundColor; }
  void SetGroupBackgroundColor(vcl::TColor v) { Store(FGroupBackgroundColor, v); }
  vcl::TFont* TitleFont() const { return FTitleFont.get(); }
  void SetTitleFont(vcl::TFont* value);
  vcl::TFont* DetailFont() const { return FDetailFont.get(); }
  void SetDetailFont(vcl::TFont* value);
  vcl::TFont* ButtonFont() const { return FButtonFont.get(); }
  void SetButtonFont(vcl::TFont* value);
  vcl::TFont* HeaderFont() const { return FHeaderFont.get(); }
  void SetHeaderFont(vcl::TFont* value);
  TkxAdvancedHeaderStyle HeaderStyle() const { return FHeaderStyle; }
  void SetHeaderStyle(TkxAdvancedHeaderStyle v) { Store(FHeaderStyle, v); }
  bool HeaderUseStyleColor() const { return FHeaderUseStyleColor; }
  void SetHeaderUseStyleColor(bool v) { Store(FHeaderUseStyleColor, v); }
  vcl::TColor LineColor() const { return FLineColor; }
  void SetLineColor(vcl::TColor v) { Store(FLineColor, v); }
  bool ShowCheckBoxes() const { return FShowCheckBoxes; }
  void SetShowCheckBoxes(bool v) { Store(FShowCheckBoxes, v); }
  bool MouseMoveChangeIndex() const { return FMouseMoveChangeIndex; }
  void SetMouseMoveChangeIndex(bool v) { FMouseMoveChangeIndex = v; }
  bool ShowLines() const { return FShowLines; }
  void SetShowLines(bool v) { Store(FShowLines, v); }
  vcl::TCustomImageList* Images() const { return FImages; }
  void SetImages(vcl::TCustomImageList* value);
  vcl::TCustomImageList* ButtonImages() const { return FButtonImages; }
  void SetButtonImages(vcl::TCustomImageList* value);
  bool ShowItemTitles() const { return FShowItemTitles; }
  void SetShowItemTitles(bool v) { Store(FShowItemTitles, v); }
  bool ShowItemDetails() const { return FShowItemDetails; }
  void SetShowItemDetails(bool v) { Store(FShowItemDetails, v); }
  bool ShowItemProgressBars() const { return FShowItemProgressBars; }
  void SetShowItemProgressBars(bool v) { Store(FShowItemProgressBars, v); }
  int ItemProgressBarWidth() const { return FItemProgressBarWidth; }
  void SetItemProgressBarWidth(int value);
  int ItemProgressBarHeight() const { return FItemProgressBarHeight; }
  void SetItemProgressBarHeight(int value);
  // Row heights: only values above 0 are taken (EInvalidOperation names the value).
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int value);
  int HeaderHeight() const { return FHeaderHeight; }
  void SetHeaderHeight(int value);
  int ItemSpacing() const { return FItemSpacing; }
  void SetItemSpacing(int v) { Store(FItemSpacing, v); }
  bool AlternateRow() const { return FAlternateRow; }
  void SetAlternateRow(bool v) { Store(FAlternateRow, v); }
  const TkxDrawAdvancedListItemEvent& OnDrawItem() const { return FOnDrawItem; }
  void SetOnDrawItem(const TkxDrawAdvancedListItemEvent& e) { FOnDrawItem = e; }
  const vcl::TNotifyEvent& OnItemClick() const { return FOnItemClick; }
  void SetOnItemClick(const vcl::TNotifyEvent& e) { FOnItemClick = e; }
  const vcl::TNotifyEvent& OnItemCheckClick() const { return FOnItemCheckClick; }
  void SetOnItemCheckClick(const vcl::TNotifyEvent& e) { FOnItemCheckClick = e; }
  const vcl::TNotifyEvent& OnItemButtonClick() const { return FOnItemButtonClick; }
  void SetOnItemButtonClick(const vcl::TNotifyEvent& e) { FOnItemButtonClick = e; }

  // ---- state, for callers that inspect it ----------------------------------------------------
  int ScrollOffset() const { return FScrollOffset; }
  int CheckOffset() const { return FCheckOffset; }
  const vcl::TRect& ItemsRect() const { return FItemsRect; }
  const vcl::String& SearchString() const { return FSearchString; }
  bool FocusFrameExist() const { return FFocusFrameExist; }
  int MaxBottom() const { return FMax; }

 protected:
  virtual void DrawItem(int Index, vcl::TCanvas* canvas);
  virtual void DoItemClick() {}
  virtual bool IsSelectionLocked() { return false; }

  bool HasContent() const override;
  void DrawContent(vcl::TCanvas* canvas, const vcl::TRect& rect) override;
  void VertScrollChanged(vcl::TObject* sender) override;
  void Loaded() override;
  // Row heights, spacing and the part fonts follow the density.
  void ChangeScale(int M, int D, bool isDpiChange) override;
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;
  void WndProc(vcl::TMessage& message) override;
  void WMSize(vcl::TMessage& message) override;
  void WMMouseWheel(vcl::TMessage& message) override;
  void CMMouseLeave(vcl::TMessage& message) override;
  void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
  void MouseMove(vcl::TShiftState shift, int x, int y) override;
  void MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
  void KeyDown(vcl::Word& key, vcl::TShiftState shift) override;
  void KeyUp(vcl::Word& key, vcl::TShiftState shift) override;
  void KeyPress(vcl::Char& key) override;

  // Selects as mouse tracking does: no events; the item (item 0 for -1) scrolls into view.
  void TrackItemIndex(int value);
  // Whether item `index` exists, is enabled, is no header and passes the filter.
  bool Selectable(int index) const;
  int PriorSelectable() const;
  int NextSelectable() const;
  // Page Up and Page Down: the header rule of the keyboard.
  int PageTarget(bool down);
  // Selects the found item with events, as keys do.
  void SelectByKey(int index);
  void UpdateVertScrollBar();
  void FireItemClick();
  void ToggleChecked(TkxAdvancedListItem* item);
  // Toggles the item's check as a click on its check box does, with the item's and the list's
  // check events; false when a handler freed the list.
  bool CheckClick(TkxAdvancedListItem* item);
  // What an assistive technology reads: a list whose items are named by title, caption and
  // detail, with their enabled, selected and checked states and progress as a value.
  void DescribeAccessible(vcl::TAccessibleInfo& info);
  // Tells window-event listeners (assistive technologies) of `event` on item `index`, by its
  // place among the items they read (filtered-out items are left out).
  void NotifyItemEvent(vcl::DWORD event, int index);

  bool FAutoComplete = true;
  TkxListBoxDetailPosition FDetailPosition = kxlbdBottom;
  bool FDetailWordWrap = false;
  vcl::String FSearchString;
  bool FSearchTimerEnabled = false;
  int FIndentMargin = 10;
  TkxAdvancedListBoxStyle FStyle = kxalbsPlain;
  int FCustomCheckedImageIndex = -1;
  int FCustomUnCheckedImageIndex = -1;
  int FCustomCheckedDisabledImageIndex = -1;
  int FCustomUnCheckedDisabledImageIndex = -1;
  int FCustomButtonImageNormalIndex = -1;
  int FCustomButtonImageHotIndex = -1;
  int FCustomButtonImagePressedIndex = -1;
  int FCustomButtonImageDisabledIndex = -1;
  int FCustomHeaderImageIndex = -1;
  int FGroupBackgroundCustomImageIndex = -1;
  vcl::TColor FGroupBackgroundColor = vcl::clWindow;
  int FTimerMode = 0;
  std::unique_ptr<vcl::TFont> FTitleFont, FDetailFont, FButtonFont, FHeaderFont;
  TkxAdvancedHeaderStyle FHeaderStyle = kxahsDefault;
  bool FHeaderUseStyleColor = true;
  int FPressedButtonIndex = -1;
  vcl::TColor FLineColor = vcl::clBtnFace;
  int FCheckOffset = 0;
  bool FShowCheckBoxes = false;
  bool FInUpdateItems = false;
  TkxDrawAdvancedListItemEvent FOnDrawItem;
  bool FMouseMoveChangeIndex = false;
  bool FShowLines = false;
  bool FClicksDisabled = false;
  bool FMouseDown = false;
  int FMouseActive = -1;
  int FOldButtonActive = -1;
  int FMax = 0;
  int FRealMax = 0;
  vcl::TRect FItemsRect;
  int FScrollOffset = 0;
  std::unique_ptr<TkxAdvancedListItems> FItems;
  vcl::TCustomImageList* FImages = nullptr;
  vcl::TCustomImageList* FButtonImages = nullptr;
  bool FShowItemTitles = true;
  bool FShowItemDetails = false;
  bool FShowItemProgressBars = false;
  int FItemProgressBarWidth = 0;
  int FItemProgressBarHeight = 15;
  int FItemHeight = 30;
  int FItemSpacing = 5;
  int FHeaderHeight = 20;
  int FOldHeight = -1;
  int FItemIndex = -1;
  vcl::TNotifyEvent FOnItemClick, FOnItemCheckClick, FOnItemButtonClick;
  bool FAlternateRow = false;
  vcl::String FFilter;
  bool FCheckIsReadOnly = false;
  bool FFocusFrameExist = false;
  bool FDestroying = false;

 private:
  friend class TkxAdvancedListItem;
  friend class TkxAdvancedListItems;
  friend struct TkxListPainter;
  template <class T>
  void Store(T& field, T value) {
    if (field == value) return;
    field = value;
    RePaintControl();
  }
  void FontChanged(vcl::TObject*) { RePaintControl(); }
  void StopAutoScroll();
  void SearchTyped(vcl::Char c);
  void ItemsChanged();
};

void InitializeAdvancedControls();
void FinalizeAdvancedControls();

}  // namespace kx
