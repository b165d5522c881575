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

// How group header items are drawn: the style's header section, a line under the header text, or
// image CustomHeaderImageIndex of the list's CustomImages.
enum TkxAdvancedHeaderStyle { kxahsDefault, kxahsBottomLine, kxahsCustomImage };
// The names under which header styles are stored in window descriptions.
constexpr vcl::TEnumNames EnumNames(TkxAdvancedHeaderStyle) {
  return {u"TkxAdvancedHeaderStyle", u"kxahsDefault kxahsBottomLine kxahsCustomImage"};
}
// The list's layout: plain rows, or rows grouped under their headers on a group background
// (GroupBackgroundColor or GroupBackgroundCustomImageIndex), or the same over the list's own
// background.
enum TkxAdvancedListBoxStyle { kxalbsPlain, kxalbsGroup, kxalbsTransparentGroup };
// The names under which list styles are stored in window descriptions.
constexpr vcl::TEnumNames EnumNames(TkxAdvancedListBoxStyle) {
  return {u"TkxAdvancedListBoxStyle", u"kxalbsPlain kxalbsGroup kxalbsTransparentGroup"};
}
// Where an item's detail text goes: under the caption, or in a column at the item's far end.
enum TkxListBoxDetailPosition { kxlbdBottom, kxlbdRight };
// The names under which detail positions are stored in window descriptions.
constexpr vcl::TEnumNames EnumNames(TkxListBoxDetailPosition) {
  return {u"TkxListBoxDetailPosition", u"kxlbdBottom kxlbdRight"};
}
// The face of an item's button: the style's push button, no face (caption and image only), or the
// list's CustomButtonImage images.
enum TkxListButtonStyleKind { kxlbsPushButton, kxlbsTransparent, kxlbsCustomImage };
// The names under which item button kinds are stored in window descriptions.
constexpr vcl::TEnumNames EnumNames(TkxListButtonStyleKind) {
  return {u"TkxListButtonStyleKind", u"kxlbsPushButton kxlbsTransparent kxlbsCustomImage"};
}

// Replaces the drawing of an item's check box, title, progress bar, detail, image and caption;
// TextRct comes in as the item's whole rectangle.
using TkxDrawAdvancedListItemEvent =
    vcl::TEvent<void(vcl::TCanvas* Cnvs, int Index, vcl::TRect& TextRct)>;

// ---- TkxListBoxButton --------------------------------------------------------------------------
// The push button an advanced list item can show at its far end, vertically centred. Hidden by
// default; a click fires the item's OnButtonClick and the list's OnItemButtonClick.
class TkxListBoxButton : public vcl::TPersistent {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // A hidden, enabled 50 x 25 push button without caption or image.
  TkxListBoxButton() = default;
  // Caption, Enabled, Visible, the three image indexes, Width and Height (not StyleKind).
  void Assign(vcl::TPersistent* source) override;

  // The text on the button (in the list's ButtonFont). A change repaints a visible button.
  const vcl::String& Caption() const { return FCaption; }
  void SetCaption(const vcl::String& value);
  // A disabled button is drawn disabled and ignores clicks. Default true.
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value);
  // Whether the item shows the button; the caption's room shrinks by its width. Default false.
  bool Visible() const { return FVisible; }
  void SetVisible(bool value);
  // The button's face (see TkxListButtonStyleKind). Default kxlbsPushButton.
  TkxListButtonStyleKind StyleKind() const { return FStyleKind; }
  void SetStyleKind(TkxListButtonStyleKind value);
  // At 96 pixels per inch; only values above 10 are taken.
  int Width() const { return FWidth; }
  void SetWidth(int value);
  // At 96 pixels per inch, like Width; only values above 10 are taken. Default 25.
  int Height() const { return FHeight; }
  void SetHeight(int value);
  // The image of the list's ButtonImages drawn on the button; -1 (the default) for none. The hot
  // and pressed indexes replace it while the pointer is over the button or it is held; -1 keeps
  // ImageIndex.
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int value);
  int ImageHotIndex() const { return FImageHotIndex; }
  void SetImageHotIndex(int value) { FImageHotIndex = value; }
  int ImagePressedIndex() const { return FImagePressedIndex; }
  void SetImagePressedIndex(int value) { FImagePressedIndex = value; }
  // Fired when the look of a visible button changes; the owning item repaints through it.
  const vcl::TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(const vcl::TNotifyEvent& e) { FOnChange = e; }
  // Fired when Visible, or the size of a visible button, changes; the owning item lays out again
  // through it.
  const vcl::TNotifyEvent& OnVisibleChange() const { return FOnVisibleChange; }
  void SetOnVisibleChange(const vcl::TNotifyEvent& e) { FOnVisibleChange = e; }

  // Where the button was last painted, and its hover and press state.
  vcl::TRect ButtonRect;
  // Whether the pointer is over the button (drawn hot).
  bool MouseIn = false;
  // Whether the button is held down by the mouse (drawn pressed while the pointer is over it).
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
// The progress bar an advanced list item shows at its bottom while the list's ShowItemProgressBars
// is set.
class TkxListBoxProgressBar : public vcl::TPersistent {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // An empty bar from 0 to 100.
  TkxListBoxProgressBar() = default;
  // From another TkxListBoxProgressBar: Min, Max and Value, with one OnChange.
  void Assign(vcl::TPersistent* source) override;

  // The range and the position shown: the bar is filled by (Value - Min) / (Max - Min), empty
  // below Min or when Max is not above Min, full beyond Max. Defaults 0, 100 and 0. Each change
  // fires OnChange (the item repaints).
  int Min() const { return FMin; }
  void SetMin(int value) { Store(FMin, value); }
  int Max() const { return FMax; }
  void SetMax(int value) { Store(FMax, value); }
  int Value() const { return FValue; }
  void SetValue(int value) { Store(FValue, value); }
  // Fired when Min, Max or Value changes; the owning item repaints through it.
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
// One row of an advanced list box: a caption with an optional title above it, an image, a detail
// text, a check box, a button, a progress bar and an indent; or a group header.
class TkxAdvancedListItem : public vcl::TCollectionItem {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // An enabled, unchecked item without texts or image, added to `collection`.
  explicit TkxAdvancedListItem(vcl::TCollection* collection);
  ~TkxAdvancedListItem() override;

  // ImageIndex, Caption, Title, Enabled, Checked, Header, the custom colours and their alpha;
  // not Detail, Indent, Data, the button, the progress bar or the events.
  void Assign(vcl::TPersistent* source) override;
  // Moves the item; the list's selection stays with the item it names.
  void SetIndex(int value) override;

  // The image of the list's Images drawn before the caption; -1 (the default) for none. Each setter
  // below repaints the item (the list lays out again where the row's size can change).
  int ImageIndex() const { return FImageIndex; }
  virtual void SetImageIndex(int value);
  // A second text in the list's DetailFont, under the caption or at the far end (the list's
  // DetailPosition), shown while the list's ShowItemDetails is set.
  const vcl::String& Detail() const { return FDetail; }
  virtual void SetDetail(const vcl::String& value);
  // A line in the list's TitleFont above the caption, shown while the list's ShowItemTitles is set.
  const vcl::String& Title() const { return FTitle; }
  virtual void SetTitle(const vcl::String& value);
  // The item's main text; the filter, the typed search and IndexOfCaption match it.
  const vcl::String& Caption() const { return FCaption; }
  virtual void SetCaption(const vcl::String& value);
  // Application data carried with the item (not owned, not stored, not copied by Assign).
  void* Data() const { return FData; }
  virtual void SetData(void* value) { FData = value; }
  // A disabled item is drawn greyed and cannot be selected, clicked or checked. Default true.
  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool value);
  // Makes the item a group header: HeaderHeight high, drawn as HeaderStyle says, never selected.
  // Default false.
  bool Header() const { return FHeader; }
  virtual void SetHeader(bool value);
  // The state of the item's check box (shown while the list's ShowCheckBoxes is set). Setting it
  // fires no event; a click or Space fires OnCheckClick.
  bool Checked() const { return FChecked; }
  virtual void SetChecked(bool value);
  // A background colour for the item while it is not selected, blended at CustomColorAlpha (255,
  // the default, is opaque); clNone (the default) for the list's background.
  vcl::TColor CustomColor() const { return FCustomColor; }
  virtual void SetCustomColor(vcl::TColor value);
  vcl::Byte CustomColorAlpha() const { return FCustomColorAlpha; }
  virtual void SetCustomColorAlpha(vcl::Byte value);
  // The colour of the caption, and of the detail, while the item is enabled and not selected;
  // clNone (the default) for the list's colours.
  vcl::TColor CustomTextColor() const { return FCustomTextColor; }
  virtual void SetCustomTextColor(vcl::TColor value);
  vcl::TColor CustomDetailTextColor() const { return FCustomDetailTextColor; }
  virtual void SetCustomDetailTextColor(vcl::TColor value);
  // Negative levels are not taken.
  // Negative levels are not taken. Each level moves the item's content by the list's IndentMargin.
  int Indent() const { return FIndent; }
  void SetIndent(int value);
  // The item's button (hidden by default); setting copies the given button's options.
  TkxListBoxButton* Button() const { return FButton.get(); }
  void SetButton(TkxListBoxButton* value) { FButton->Assign(value); }
  // The item's progress bar; setting copies the given bar's range and value.
  TkxListBoxProgressBar* ProgressBar() const { return FProgressBar.get(); }
  void SetProgressBar(TkxListBoxProgressBar* value) { FProgressBar->Assign(value); }
  // Fired (Sender: the list) when the item becomes the selection by the user or by ItemIndex,
  // before the list's OnItemClick.
  const vcl::TNotifyEvent& OnClick() const { return FOnClick; }
  void SetOnClick(const vcl::TNotifyEvent& e) { FOnClick = e; }
  // Fired (Sender: the list) when the item's button is clicked, before the list's
  // OnItemButtonClick.
  const vcl::TNotifyEvent& OnButtonClick() const { return FOnButtonClick; }
  void SetOnButtonClick(const vcl::TNotifyEvent& e) { FOnButtonClick = e; }
  // Fired (Sender: the list) after a click or Space toggled the item's check box, before the list's
  // OnItemCheckClick.
  const vcl::TNotifyEvent& OnCheckClick() const { return FOnCheckClick; }
  void SetOnCheckClick(const vcl::TNotifyEvent& e) { FOnCheckClick = e; }

  // The list box the item belongs to; nullptr for an item of a free collection.
  TkxAdvancedListBox* ListBox() const;

  // ---- state of the last layout ----------------------------------------------------------
  // The item's rectangle in the list's client coordinates (empty when filtered out).
  vcl::TRect ItemRect;
  // Whether the item lies in the visible part of the list.
  bool IsVisible = false;
  // Whether the item passes the list's Filter.
  bool IsFilterVisible = true;
  // Whether the item is the selected one.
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
// The items of an advanced list box; adding, deleting and changing an item lays the list out again
// and repaints it.
class TkxAdvancedListItems : public vcl::TCollection {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // An empty collection of `listBox`'s items (nullptr for a free one).
  explicit TkxAdvancedListItems(TkxAdvancedListBox* listBox);

  // Appends an empty item and answers it.
  TkxAdvancedListItem* Add();
  // Inserts an empty item before position `index` and answers it.
  TkxAdvancedListItem* Insert(int index);
  // Deletes the item at `index` (EListError when out of range); see TkxAdvancedListBox::Delete
  // for the selection.
  void Delete(int index);
  // Deletes every item; the list box's ItemIndex becomes -1.
  void Clear();
  TkxAdvancedListItem* Items(int index) const;  // EListError when out of range
  // Copies `value` into the item at `index` (TkxAdvancedListItem::Assign).
  void SetItems(int index, TkxAdvancedListItem* value);

  // The list box the items belong to.
  TkxAdvancedListBox* AdvancedListBox() const { return FAdvancedListBox; }
  // The list box, for the streaming system's names.
  vcl::TPersistent* GetOwner() const override;

 protected:
  void Update(vcl::TCollectionItem* item) override;
  // An item leaving (deleted, freed or moved to another collection) takes the selection along.
  void Notify(vcl::TCollectionItem* item, vcl::TCollectionNotification action) override;

 private:
  TkxAdvancedListBox* FAdvancedListBox;
};

// ---- TkxAdvancedListBox ------------------------------------------------------------------------
// A scrolling list of rich items (TkxAdvancedListItem), with group headers, check boxes, item
// buttons and progress bars, a filter, typed search and the selection looks of the advanced
// controls.
class TkxAdvancedListBox : public TkxAdvancedScrollingControl {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // Window timers: auto-scroll while a press is dragged outside the items, and the end of a
  // typed search word.
  static constexpr vcl::UINT_PTR kAutoScrollTimer = 2;
  // Milliseconds between auto-scroll steps.
  static constexpr unsigned kAutoScrollDelay = 50;
  // The window timer that ends a typed search word.
  static constexpr vcl::UINT_PTR kSearchTimer = 7;
  // Milliseconds of silence that end a typed search word.
  static constexpr unsigned kSearchDelay = 1000;

  // An empty 150 x 150 list with 30-pixel rows, 20-pixel headers, bold title and header fonts and a
  // grey detail font.
  explicit TkxAdvancedListBox(vcl::TComponent* owner);
  ~TkxAdvancedListBox() override;

  // ---- items ---------------------------------------------------------------------------------
  // Appends an item with caption `S` and answers it.
  TkxAdvancedListItem* Add(const vcl::String& S);
  // One item per string, with redrawing off meanwhile (also when adding fails).
  void Add(vcl::TStrings* items);
  // Deletes the item at `index` (EListError when out of range). The selection stays with its
  // item (ItemIndex moves down when an earlier item goes); deleting the selected item selects
  // nothing (ItemIndex -1) and fires OnChange. The same holds for an item freed or moved away
  // by other code.
  void Delete(int index);
  // Deletes every item; ItemIndex becomes -1.
  void Clear();
  // Window redrawing off (while visible) and scroll-bar updates held back until the end.
  void BeginUpdateItems();
  // Ends BeginUpdateItems: redrawing back on, the scroll bar updated and the list repainted.
  void EndUpdateItems();
  // Ascending by caption (ordinal, case-sensitive); equal captions keep their order.
  void Sort();
  // The first item that passes the filter, shows, contains the point and is enabled (headers
  // included); -1 when none.
  int ItemAtPos(int X, int Y);
  // The next enabled non-header item after ItemIndex whose caption starts with the first
  // character of `S` (case-insensitive), wrapping around; -1 when none.
  int NextIndex(const vcl::String& S) const;
  // The first item, headers left out, whose caption equals `S` (case-insensitive) or, with
  // `AStartOff`, starts with it; -1 when none.
  int IndexOfCaption(const vcl::String& S, bool AStartOff) const;
  // The first selectable item (enabled, no header, passing the filter) whose caption starts
  // with `prefix` (case-insensitive); -1 when none. Typed searches use it.
  int SearchIndex(const vcl::String& prefix) const;
  // The same for titles and for details, headers included.
  int IndexOfTitle(const vcl::String& S, bool AStartOff) const;
  int IndexOfDetail(const vcl::String& S, bool AStartOff) const;
  // Scrolls the least needed to show item `Index` whole.
  void ScrollToItem(int Index);
  // Scrolls the items to `AScrollOffset` pixels from the top, kept within the scroll range: from 0
  // to the content height less the visible height (0 when everything fits).
  void Scroll(int AScrollOffset);
  // The vertical scroll range in pixels: 0, the content height less one, the visible height and the
  // current offset; range and page are 0 when everything fits.
  void GetScrollInfo(int& AMin, int& AMax, int& APage, int& APosition);
  // Selects without repainting and without events.
  void InitItemIndex(int Index);
  // Lays the items out for the current size, filter and scroll offset.
  void LayoutItems();

  // ---- properties ----------------------------------------------------------------------------
  // The items; setting copies the given collection's items.
  TkxAdvancedListItems* Items() const { return FItems.get(); }
  void SetItems(TkxAdvancedListItems* value);
  // The selected item; -1 for none. Setting scrolls it into view and fires its OnClick,
  // OnItemClick and then OnChange; a header or disabled item is not taken, a negative index
  // selects nothing (-1). An index past the end is kept (items read later may reach it) but
  // selects nothing.
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int value);
  // The selected item, or nullptr when ItemIndex names none.
  TkxAdvancedListItem* SelectedItem() const;
  // Shows only the items whose caption (or title and detail, where shown) contains this text,
  // ignoring case; headers always show. Empty (the default) shows all. A change scrolls to the top.
  const vcl::String& Filter() const { return FFilter; }
  void SetFilter(const vcl::String& value);
  // Typed characters accumulate into a prefix search until kSearchDelay of silence; off, each
  // character finds the next caption starting with it. Default true.
  bool AutoComplete() const { return FAutoComplete; }
  void SetAutoComplete(bool value) { FAutoComplete = value; }
  // Where the detail text goes (see TkxListBoxDetailPosition). Default kxlbdBottom.
  TkxListBoxDetailPosition DetailPosition() const { return FDetailPosition; }
  void SetDetailPosition(TkxListBoxDetailPosition value);
  // Wraps a right-hand detail into a column of a third of the item's width. Default false.
  bool DetailWordWrap() const { return FDetailWordWrap; }
  void SetDetailWordWrap(bool value);
  // The width in pixels of one indent level (TkxAdvancedListItem::Indent); values below 5 are not
  // taken. Default 10, scaled with the density.
  int IndentMargin() const { return FIndentMargin; }
  void SetIndentMargin(int value);
  // Plain rows or groups under their headers (see TkxAdvancedListBoxStyle). Default kxalbsPlain.
  TkxAdvancedListBoxStyle Style() const { return FStyle; }
  void SetStyle(TkxAdvancedListBoxStyle value) { Store(FStyle, value); }
  // Images of the list's CustomImages drawn as the check boxes, checked and unchecked, enabled and
  // disabled; -1 (the default) for the style's check box.
  int CustomCheckedImageIndex() const { return FCustomCheckedImageIndex; }
  void SetCustomCheckedImageIndex(int v) { Store(FCustomCheckedImageIndex, v); }
  int CustomUnCheckedImageIndex() const { return FCustomUnCheckedImageIndex; }
  void SetCustomUnCheckedImageIndex(int v) { Store(FCustomUnCheckedImageIndex, v); }
  int CustomCheckedDisabledImageIndex() const { return FCustomCheckedDisabledImageIndex; }
  void SetCustomCheckedDisabledImageIndex(int v) { Store(FCustomCheckedDisabledImageIndex, v); }
  int CustomUnCheckedDisabledImageIndex() const { return FCustomUnCheckedDisabledImageIndex; }
  // Sets the disabled unchecked check-box image (see CustomCheckedImageIndex).
  void SetCustomUnCheckedDisabledImageIndex(int v) {
    Store(FCustomUnCheckedDisabledImageIndex, v);
  }
  // Images of CustomImages drawn as the face of kxlbsCustomImage item buttons in each state; -1
  // takes the normal image (for the normal face: none).
  int CustomButtonImageNormalIndex() const { return FCustomButtonImageNormalIndex; }
  void SetCustomButtonImageNormalIndex(int v) { Store(FCustomButtonImageNormalIndex, v); }
  int CustomButtonImageHotIndex() const { return FCustomButtonImageHotIndex; }
  void SetCustomButtonImageHotIndex(int v) { FCustomButtonImageHotIndex = v; }
  int CustomButtonImagePressedIndex() const { return FCustomButtonImagePressedIndex; }
  void SetCustomButtonImagePressedIndex(int v) { FCustomButtonImagePressedIndex = v; }
  int CustomButtonImageDisabledIndex() const { return FCustomButtonImageDisabledIndex; }
  void SetCustomButtonImageDisabledIndex(int v) { Store(FCustomButtonImageDisabledIndex, v); }
  // The image of CustomImages drawn behind headers in the kxahsCustomImage header style; -1 (the
  // default) for none.
  int CustomHeaderImageIndex() const { return FCustomHeaderImageIndex; }
  void SetCustomHeaderImageIndex(int v) { Store(FCustomHeaderImageIndex, v); }
  // The image of CustomImages drawn behind each item in the kxalbsGroup style, in place of
  // GroupBackgroundColor; -1 (the default) for none.
  int GroupBackgroundCustomImageIndex() const { return FGroupBackgroundCustomImageIndex; }
  void SetGroupBackgroundCustomImageIndex(int v) { Store(FGroupBackgroundCustomImageIndex, v); }
  // The items' background in the kxalbsGroup style. Default clWindow.
  vcl::TColor GroupBackgroundColor() const { return FGroupBackgroundColor; }
  void SetGroupBackgroundColor(vcl::TColor v) { Store(FGroupBackgroundColor, v); }
  // The fonts of the items' titles (bold), details (grey), buttons and of the headers (bold).
  // Setting copies the given font; a change repaints.
  vcl::TFont* TitleFont() const { return FTitleFont.get(); }
  void SetTitleFont(vcl::TFont* value);
  vcl::TFont* DetailFont() const { return FDetailFont.get(); }
  void SetDetailFont(vcl::TFont* value);
  vcl::TFont* ButtonFont() const { return FButtonFont.get(); }
  void SetButtonFont(vcl::TFont* value);
  vcl::TFont* HeaderFont() const { return FHeaderFont.get(); }
  void SetHeaderFont(vcl::TFont* value);
  // How headers are drawn (see TkxAdvancedHeaderStyle). Default kxahsDefault.
  TkxAdvancedHeaderStyle HeaderStyle() const { return FHeaderStyle; }
  void SetHeaderStyle(TkxAdvancedHeaderStyle v) { Store(FHeaderStyle, v); }
  // Under a custom style, headers take the style's header text colour instead of HeaderFont's.
  // Default true.
  bool HeaderUseStyleColor() const { return FHeaderUseStyleColor; }
  void SetHeaderUseStyleColor(bool v) { Store(FHeaderUseStyleColor, v); }
  // The colour of the lines ShowLines draws between items. Default clBtnFace.
  vcl::TColor LineColor() const { return FLineColor; }
  void SetLineColor(vcl::TColor v) { Store(FLineColor, v); }
  // Shows a check box before each item; a click on it or Space toggles
  // TkxAdvancedListItem::Checked. Default false.
  bool ShowCheckBoxes() const { return FShowCheckBoxes; }
  void SetShowCheckBoxes(bool v) { Store(FShowCheckBoxes, v); }
  // Moves the selection with the pointer, as a menu does (with no button held). Default false.
  bool MouseMoveChangeIndex() const { return FMouseMoveChangeIndex; }
  void SetMouseMoveChangeIndex(bool v) { FMouseMoveChangeIndex = v; }
  // Draws a line in LineColor under each item. Default false.
  bool ShowLines() const { return FShowLines; }
  void SetShowLines(bool v) { Store(FShowLines, v); }
  // The image list of the items' images (free-notified); nullptr for none.
  vcl::TCustomImageList* Images() const { return FImages; }
  void SetImages(vcl::TCustomImageList* value);
  // The image list of the item buttons' images (free-notified); nullptr for none.
  vcl::TCustomImageList* ButtonImages() const { return FButtonImages; }
  void SetButtonImages(vcl::TCustomImageList* value);
  // Whether the items' titles are shown (default true) and their details (default false); the
  // filter also searches what is shown.
  bool ShowItemTitles() const { return FShowItemTitles; }
  void SetShowItemTitles(bool v) { Store(FShowItemTitles, v); }
  bool ShowItemDetails() const { return FShowItemDetails; }
  void SetShowItemDetails(bool v) { Store(FShowItemDetails, v); }
  // Shows each item's progress bar at its bottom. Default false.
  bool ShowItemProgressBars() const { return FShowItemProgressBars; }
  void SetShowItemProgressBars(bool v) { Store(FShowItemProgressBars, v); }
  // The progress bars' width in pixels; 0 (the default) fills the item's width.
  int ItemProgressBarWidth() const { return FItemProgressBarWidth; }
  void SetItemProgressBarWidth(int value);
  // The progress bars' height in pixels. Default 15.
  int ItemProgressBarHeight() const { return FItemProgressBarHeight; }
  void SetItemProgressBarHeight(int value);
  // Row and header heights in pixels (defaults 30 and 20, scaled with the density); values
  // below 1 are taken as 1.
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int value);
  int HeaderHeight() const { return FHeaderHeight; }
  void SetHeaderHeight(int value);
  // The gap in pixels between an item's image and its texts. Default 5, scaled with the density.
  int ItemSpacing() const { return FItemSpacing; }
  void SetItemSpacing(int v) { Store(FItemSpacing, v); }
  // Shades every second row of each group (with a colour background). Default false.
  bool AlternateRow() const { return FAlternateRow; }
  void SetAlternateRow(bool v) { Store(FAlternateRow, v); }
  // When set, draws the items' parts in place of the list (see TkxDrawAdvancedListItemEvent); the
  // background, selection and lines are drawn first.
  const TkxDrawAdvancedListItemEvent& OnDrawItem() const { return FOnDrawItem; }
  void SetOnDrawItem(const TkxDrawAdvancedListItemEvent& e) { FOnDrawItem = e; }
  // Fired when an item becomes the selection (after the item's own OnClick).
  const vcl::TNotifyEvent& OnItemClick() const { return FOnItemClick; }
  // Fired after ItemIndex changed: set by code, moved by the user (each row a held press passes
  // over) or lost because the selected item was deleted. Not fired by InitItemIndex, while
  // reading or while the list is being freed.
  const vcl::TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(const vcl::TNotifyEvent& e) { FOnChange = e; }
  void SetOnItemClick(const vcl::TNotifyEvent& e) { FOnItemClick = e; }
  // Fired after the user toggled an item's check box (after the item's OnCheckClick); the item is
  // ItemIndex.
  const vcl::TNotifyEvent& OnItemCheckClick() const { return FOnItemCheckClick; }
  void SetOnItemCheckClick(const vcl::TNotifyEvent& e) { FOnItemCheckClick = e; }
  // Fired when an item's button is clicked (after the item's OnButtonClick).
  const vcl::TNotifyEvent& OnItemButtonClick() const { return FOnItemButtonClick; }
  void SetOnItemButtonClick(const vcl::TNotifyEvent& e) { FOnItemButtonClick = e; }

  // ---- state, for callers that inspect it ----------------------------------------------------
  // How far the items are scrolled, in pixels.
  int ScrollOffset() const { return FScrollOffset; }
  // The width of the check-box column of the last paint.
  int CheckOffset() const { return FCheckOffset; }
  // The area the items are laid out in (client coordinates).
  const vcl::TRect& ItemsRect() const { return FItemsRect; }
  // The typed search word so far (AutoComplete).
  const vcl::String& SearchString() const { return FSearchString; }
  // Whether the last paint drew a focus frame.
  bool FocusFrameExist() const { return FFocusFrameExist; }
  // The bottom of the last item, unscrolled: the content height.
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
  // The first selectable item whose caption equals `S` (case-insensitive) or, with `AStartOff`,
  // starts with it; -1 when none.
  int SelectableIndexOfCaption(const vcl::String& S, bool AStartOff) const;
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
  vcl::TNotifyEvent FOnItemClick, FOnItemCheckClick, FOnItemButtonClick, FOnChange;
  // The selected item was removed; OnChange is owed once the items settle.
  bool FSelectionRemoved = false;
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
  // Keeps ItemIndex on its item when the item at `index` leaves the list.
  void ItemRemoved(int index);
  // Fires OnChange (not while reading); false when a handler freed the list.
  bool Change();
  // Fires the OnChange an earlier removal of the selected item owes.
  void ReportRemovedSelection();
};

// Registers the advanced controls' classes with the streaming system (the library's start-up calls
// it); FinalizeAdvancedControls has nothing to undo.
void InitializeAdvancedControls();
void FinalizeAdvancedControls();

}  // namespace kx
