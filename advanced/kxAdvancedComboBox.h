// Drop-down controls over the advanced list box: TkxAdvancedPopupListBox (the borderless,
// non-activating pop-up list), TkxAdvancedCustomCombo / TkxAdvancedCustomComboBox /
// TkxAdvancedComboBox (a custom-drawn, non-editable combo box in eleven looks, with a
// checked-list mode) and TkxAdvancedComboEdit (an edit whose right button drops the list;
// typing selects by prefix or filters).
//
// While a list is open the focus and caret stay in the control: the list never activates,
// and its window procedure runs through the control, which captures the mouse for a press
// that began in the list and converts its moves over the control into list coordinates.
// The outside-click hook (kxPopupMouseHook.h) closes the list on a press anywhere else.
#pragma once

#include "advanced/kxAdvancedListBox.h"
#include "controls/kxActiveControl.h"
#include "controls/kxEdits.h"
#include "draw/kxStates.h"

namespace kx {

class TkxButtonColorOptions;
class TkxCustomImageCollection;

// The look of a closed advanced combo box: the style's combo frame (kxcbCombo); a push or tool
// button face, opaque or only while hot; the bare text over the parent, with or without a bottom
// line (always, or while hot or focused); the ColorOptions face; or a CustomImages skin behind or
// over the content. Every look but kxcbCombo shows the parent through.
enum TkxAdvancedComboStyle {
  kxcbCombo,
  kxcbPushButton,
  kxcbToolButton,
  kxcbPushButtonTransparent,
  kxcbToolButtonTransparent,
  kxcbTransparent,
  kxcbTransparentBottomLine,
  kxcbTransparentActiveBottomLine,
  kxcbColorCombo,
  kxcbCustomImage,
  kxcbCustomImageOverContent
};
// The names under which combo looks are stored in window descriptions.
constexpr vcl::TEnumNames EnumNames(TkxAdvancedComboStyle) {
  return {u"TkxAdvancedComboStyle",
          u"kxcbCombo kxcbPushButton kxcbToolButton kxcbPushButtonTransparent "
          u"kxcbToolButtonTransparent kxcbTransparent kxcbTransparentBottomLine "
          u"kxcbTransparentActiveBottomLine kxcbColorCombo kxcbCustomImage "
          u"kxcbCustomImageOverContent"};
}

// The area of a combo's shown item, as the last paint placed it.
struct TkxCBItem {
  // The item's rectangle in client coordinates.
  vcl::TRect R;
};
// The area and state of a combo's drop-down arrow.
struct TkxCBButton {
  // The arrow's rectangle in client coordinates.
  vcl::TRect R;
  // Whether the pointer is over the arrow.
  bool MouseIn = false;
  // Whether the arrow is held down.
  bool Down = false;
};

// ---- TkxAdvancedPopupListBox --------------------------------------------------------------
// The drop-down list of the advanced combo controls: a borderless advanced list box with a drop
// shadow that never takes the activation, so the focus stays in its owner.
class TkxAdvancedPopupListBox : public TkxAdvancedListBox {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // A hidden list owned by `owner`, dropped by `popupOwner` (whose window it stays above).
  TkxAdvancedPopupListBox(vcl::TComponent* owner, vcl::TControl* popupOwner);

  // Shows the window at `origin` (screen coordinates) without activation, the selected item
  // scrolled into view and no item tracked yet.
  void Show(vcl::TPoint origin);
  // Hides the window; the tracked item is forgotten.
  void Hide();
  // Tracking selection of "nothing": ItemIndex -1, the top shown.
  void SelectNothing() { TrackItemIndex(-1); }
  // Mouse-tracking selection (no events), as moves over the list make; an item that cannot be
  // chosen (disabled, a header, filtered out) tracks nothing.
  void Track(int index) { TrackItemIndex(Selectable(index) ? index : -1); }
  // Whether item `index` can be chosen: it exists, is enabled, is no header and passes the filter.
  bool CanChoose(int index) const { return Selectable(index); }
  // The first item that can be chosen whose caption equals `text` (case-insensitive) or, with
  // `startOff`, starts with it; -1 when none. What typed and set texts find.
  int ChoosableCaption(const vcl::String& text, bool startOff) const { return SelectableIndexOfCaption(text, startOff); }
  // The selectable item before and after ItemIndex, and a page above or below it as Page Up and
  // Page Down find it (-1 when none); what the owner's arrow keys step to.
  int PriorItem() const { return PriorSelectable(); }
  int NextItem() const { return NextSelectable(); }
  int PageItem(bool down) { return PageTarget(down); }
  // Whether the list shows its vertical scroll bar.
  bool HasVertBar() const;
  // The list's own window procedure (the combo routes messages through itself first).
  void OwnWndProc(vcl::TMessage& m) { WndProc(m); }

 protected:
  void CreateParams(vcl::TCreateParams& params) override;
  void WndProc(vcl::TMessage& m) override;
  // The pop-up's frame is always the flat one, whatever BorderStyle and the style say.
  void DrawBorder(vcl::TCanvas* canvas, const vcl::TRect& rect) override;
};

// How a quick second click in an open list counts: as a press of its own (a checked list
// toggles again) or not at all.
enum class TkxListDoubleClick { Press, Swallow };

// The mouse while a control's list is open. A press that began in the list belongs to the
// control, which holds the capture; its moves reach the list in list coordinates, and past the
// list's top or bottom edge the list scrolls on the control's auto-scroll timer.
struct TkxPopupListDrag {
  bool Down = false;       // the left button is down since a press in the list or on the control
  bool WasInList = false;  // the mouse has been over the list since
  int TimerMode = 0;       // auto-scroll: 0 off, 1 up, 2 down

  // The list's own messages as the control routes them first: a press is taken over by the
  // control, the other buttons are swallowed, the list never activates. False for messages
  // the list handles itself.
  bool ListMessage(vcl::TWinControl* control, vcl::TMessage& m, TkxListDoubleClick doubleClick);
  // A move over `control` at `clientPoint`, with auto-scroll every `delay` ms.
  void Move(vcl::TWinControl* control, TkxAdvancedPopupListBox* list, vcl::TPoint clientPoint,
            unsigned delay);
  // One auto-scroll step; false when `timerId` is not the auto-scroll timer.
  bool Timer(TkxAdvancedPopupListBox* list, vcl::UINT_PTR timerId) const;
  // Stops the auto-scroll timer of `control`.
  void StopAutoScroll(vcl::TWinControl* control);
  // Whether `clientPoint` of `control` lies over the shown list (its scroll bar included).
  static bool OverList(vcl::TWinControl* control, TkxAdvancedPopupListBox* list,
                       vcl::TPoint clientPoint);
};

// The pop-up list a drop-down control owns: made with the control (parented by it outside the
// designer, its window procedure routed through the control), dressed in the control's looks,
// sized and placed at each drop-down, hidden at each close-up, and freed with the control.
struct TkxPopupListOwner {
  // The list, owned by the control (nullptr once freed).
  TkxAdvancedPopupListBox* List = nullptr;
  // Not owned; cleared when the collection goes.
  TkxCustomImageCollection* Wallpapers = nullptr;
  // The image of Wallpapers drawn behind the list; -1 for none.
  int WallpaperIndex = -1;

  // Makes the list for `control`, its messages routed through `route` first.
  void Create(vcl::TWinControl* control, vcl::TWndMethod route);
  // Unregisters the control from the outside-click hook and frees a list still there.
  void Destroy(vcl::TWinControl* control);
  // The removal notification of the control: forgets the list or the wallpapers.
  void Forget(vcl::TComponent* component, vcl::TOperation operation);
  // Sets Wallpapers, free-notifying `control`.
  void SetWallpapers(vcl::TComponent* control, TkxCustomImageCollection* value);
  // The control's font, colour, reading order and style elements and the wallpapers for the
  // list.
  void Dress(vcl::TControl* control, const TkxDrawAdvancedListItemEvent& draw);
  // Sizes the list (a fixed width and height when above 0, else the control's width and the
  // rows of `dropDownCount`), shows it under the control or above it where the work area
  // ends, and registers the control with the outside-click hook.
  void Show(vcl::TWinControl* control, int width, int height, int dropDownCount,
            TkxDropDownPosition position);
  // Unregisters the hook; false when the list was not showing (nothing more to do).
  bool Hide(vcl::TWinControl* control);
  // Whether the list is showing.
  bool Visible() const;
};

// ---- TkxAdvancedCustomCombo ---------------------------------------------------------------
// The closed part of the advanced combo controls: one item and a drop-down arrow painted in one of
// the TkxAdvancedComboStyle looks. TkxAdvancedCustomComboBox adds the list.
class TkxAdvancedCustomCombo : public TkxCustomActiveControl {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // A combo-frame look in clWindow with a focus rectangle, a glowing selection look ready and the
  // arrow on the right.
  explicit TkxAdvancedCustomCombo(vcl::TComponent* owner);
  ~TkxAdvancedCustomCombo() override;

  // The closed look (see TkxAdvancedComboStyle); every look but kxcbCombo sets
  // TransparentBackground. Default kxcbCombo.
  TkxAdvancedComboStyle Style() const { return FStyle; }
  void SetStyle(TkxAdvancedComboStyle value);
  // Draws a dotted focus rectangle around the shown item while the control has the focus. Default
  // true.
  bool ShowFocusRect() const { return FShowFocusRect; }
  void SetShowFocusRect(bool v) { Store(FShowFocusRect, v); }
  // The line of the bottom-line looks, and the line of kxcbTransparentActiveBottomLine while the
  // control is hot or focused. Defaults clBtnShadow and clHighlight.
  vcl::TColor BottomLineColor() const { return FBottomLineColor; }
  void SetBottomLineColor(vcl::TColor v) { Store(FBottomLineColor, v); }
  vcl::TColor BottomActiveLineColor() const { return FBottomActiveLineColor; }
  void SetBottomActiveLineColor(vcl::TColor v) { Store(FBottomActiveLineColor, v); }
  // How the focused kxcbCombo look marks its shown item: the style's selection, a colour
  // (SelectionColor, SelectionTextColor) or a glow (SelectionGlow). Default kxastStyled.
  TkxAdvancedSelectionStyle SelectionStyle() const { return FSelectionStyle; }
  void SetSelectionStyle(TkxAdvancedSelectionStyle v) { Store(FSelectionStyle, v); }
  // Leaves the shown item unmarked while focused. Default false.
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool v) { Store(FHideSelection, v); }
  // The glow of the kxastGlow selection look (enabled by default); setting copies the options.
  TkxGlowEffect* SelectionGlow() const { return FSelectionGlow.get(); }
  void SetSelectionGlow(TkxGlowEffect* v) { FSelectionGlow->Assign(v); }
  // The background of the kxastColor selection; clNone (the default) takes clHighlight, and the
  // text then keeps the style's colours.
  vcl::TColor SelectionColor() const { return FSelectionColor; }
  void SetSelectionColor(vcl::TColor v) { Store(FSelectionColor, v); }
  // The text colour of the kxastColor selection with a SelectionColor. Default clHighlightText.
  vcl::TColor SelectionTextColor() const { return FSelectionTextColor; }
  void SetSelectionTextColor(vcl::TColor v) { Store(FSelectionTextColor, v); }
  // The side of the control a list wider than it is aligned to. Default kxdpRight.
  TkxDropDownPosition DropDownPosition() const { return FDropDownPosition; }
  void SetDropDownPosition(TkxDropDownPosition v) { FDropDownPosition = v; }
  // Under a custom style the text takes Font's colour instead of the look's text colour. Default
  // false.
  bool UseFontColorToStyleColor() const { return FUseFontColorToStyleColor; }
  void SetUseFontColorToStyleColor(bool v) { Store(FUseFontColorToStyleColor, v); }
  // Colours of the colour look, and the text colour of the custom-image looks.
  TkxButtonColorOptions* ColorOptions() const { return FColorOptions.get(); }
  void SetColorOptions(TkxButtonColorOptions* value);
  // Skins of the custom-image looks and arrow images of every look but the combo frame.
  TkxCustomImageCollection* CustomImages() const { return FCustomImages; }
  void SetCustomImages(TkxCustomImageCollection* value);
  // The skin of the custom-image looks in each state: normal, hot, open (pressed), focused and
  // disabled; an unavailable state's image falls back to the normal one, and without that no skin
  // is drawn. -1 by default.
  int CustomImageNormalIndex() const { return FCustomImageNormalIndex; }
  void SetCustomImageNormalIndex(int v) { Store(FCustomImageNormalIndex, v); }
  int CustomImageHotIndex() const { return FCustomImageHotIndex; }
  void SetCustomImageHotIndex(int v) { Store(FCustomImageHotIndex, v); }
  int CustomImagePressedIndex() const { return FCustomImagePressedIndex; }
  void SetCustomImagePressedIndex(int v) { Store(FCustomImagePressedIndex, v); }
  int CustomImageFocusedIndex() const { return FCustomImageFocusedIndex; }
  void SetCustomImageFocusedIndex(int v) { Store(FCustomImageFocusedIndex, v); }
  int CustomImageDisabledIndex() const { return FCustomImageDisabledIndex; }
  void SetCustomImageDisabledIndex(int v) { Store(FCustomImageDisabledIndex, v); }
  // Images of CustomImages drawn as the arrow in each state, in place of the arrow glyph, once the
  // normal one is available; an unavailable state's image falls back to it. -1 by default.
  int CustomArrowImageNormalIndex() const { return FCustomArrowImageNormalIndex; }
  void SetCustomArrowImageNormalIndex(int v) { Store(FCustomArrowImageNormalIndex, v); }
  int CustomArrowImageHotIndex() const { return FCustomArrowImageHotIndex; }
  void SetCustomArrowImageHotIndex(int v) { Store(FCustomArrowImageHotIndex, v); }
  int CustomArrowImagePressedIndex() const { return FCustomArrowImagePressedIndex; }
  void SetCustomArrowImagePressedIndex(int v) { Store(FCustomArrowImagePressedIndex, v); }
  // Stored and repainted; no look draws a focused arrow of its own.
  int CustomArrowImageFocusedIndex() const { return FCustomArrowImageFocusedIndex; }
  void SetCustomArrowImageFocusedIndex(int v) { Store(FCustomArrowImageFocusedIndex, v); }
  int CustomArrowImageDisabledIndex() const { return FCustomArrowImageDisabledIndex; }
  void SetCustomArrowImageDisabledIndex(int v) { Store(FCustomArrowImageDisabledIndex, v); }

  // Areas of the last paint, for callers and hit tests.
  const vcl::TRect& ButtonRect() const { return Button.R; }
  const vcl::TRect& ItemRect() const { return CBItem.R; }
  // Whether the list is open.
  bool IsDroppedDown() const { return FDropDown; }

 protected:
  virtual void DrawComboItem(vcl::TCanvas*, const vcl::TRect&) {}
  virtual bool HasItem() { return true; }
  // Computes Button.R and CBItem.R for the current size, style and direction (the skin's
  // content margins shape them in the custom-image looks).
  void LayoutAreas();
  // The skin of the custom-image looks for the control's state; -1 when none is available.
  int SkinIndex(TkxsCtrlState state) const;
  // The arrow image for the state; -1 when the looks draw the arrow glyph.
  int ArrowImageIndex(TkxsCtrlState state) const;
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;
  // The shown item in CBItem.R, with the combo frame's selection and the focus rectangle.
  void DrawItemArea(vcl::TCanvas* canvas, vcl::TColor T, bool focused, double scale);
  void DrawControl(vcl::TCanvas* canvas, TkxsCtrlState state) override;
  void MouseMove(vcl::TShiftState shift, int x, int y) override;
  void DoMouseEnter() override;
  void DoMouseLeave() override;
  template <class T>
  void Store(T& field, T value) {
    if (field == value) return;
    field = value;
    RePaintControl();
  }

  TkxAdvancedComboStyle FStyle = kxcbCombo;
  bool FShowFocusRect = true;
  vcl::TColor FBottomLineColor = vcl::clBtnShadow;
  vcl::TColor FBottomActiveLineColor = vcl::clHighlight;
  TkxAdvancedSelectionStyle FSelectionStyle = kxastStyled;
  bool FHideSelection = false;
  vcl::TColor FSelectionColor = vcl::clNone;
  vcl::TColor FSelectionTextColor = vcl::clHighlightText;
  TkxDropDownPosition FDropDownPosition = kxdpRight;
  bool FUseFontColorToStyleColor = false;
  std::unique_ptr<TkxGlowEffect> FSelectionGlow;
  std::unique_ptr<TkxButtonColorOptions> FColorOptions;
  TkxCustomImageCollection* FCustomImages = nullptr;
  int FCustomImageNormalIndex = -1;
  int FCustomImageHotIndex = -1;
  int FCustomImagePressedIndex = -1;
  int FCustomImageFocusedIndex = -1;
  int FCustomImageDisabledIndex = -1;
  int FCustomArrowImageNormalIndex = -1;
  int FCustomArrowImageHotIndex = -1;
  int FCustomArrowImagePressedIndex = -1;
  int FCustomArrowImageFocusedIndex = -1;
  int FCustomArrowImageDisabledIndex = -1;
  TkxCBItem CBItem;
  TkxCBButton Button;
  bool FDropDown = false;

 private:
  void ColorOptionsChanged(vcl::TObject*);
  void RepaintOnChange(vcl::TObject*) { RePaintControl(); }
};

// ---- TkxAdvancedCustomComboBox ------------------------------------------------------------
// The advanced combo box: a non-editable combo whose list is an advanced list box (rich items with
// titles, images, details and group headers), choosing one item, or several in checked-list mode.
// Keys: arrows and Page keys step the selection, Alt+Down opens and Alt+Up closes, Enter
// accepts, Escape cancels, Space toggles a check box of the open list; typing searches by
// caption.
class TkxAdvancedCustomComboBox : public TkxAdvancedCustomCombo {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }
  // Milliseconds between auto-scroll steps while a press is dragged past the open list.
  static constexpr unsigned kAutoScrollDelay = 50;

  // An empty 120 x 41 combo box with a seven-row list.
  explicit TkxAdvancedCustomComboBox(vcl::TComponent* owner);
  ~TkxAdvancedCustomComboBox() override;

  // Opens the list below the control (above it where the screen ends) at the selected item; fires
  // OnDropDown first. Nothing happens when it is open, empty or the control has no window.
  virtual void DropDown();
  // Closes the list; `Accept` takes the tracked item.
  void CloseUp(bool Accept);
  // Whether the list is open.
  bool IsPopupVisible() const;
  // Whether the list is open and the pointer is outside the control (a press there would close it).
  bool CanCancelDropDown() const;

  // Appends an item with caption `S`, or one per string of `items`; answers the single item.
  TkxAdvancedListItem* Add(const vcl::String& S) { return FPopup.List->Add(S); }
  void Add(vcl::TStrings* items) { FPopup.List->Add(items); }
  // Deletes the item at `index` (EListError when out of range).
  void Delete(int index) { FPopup.List->Delete(index); }
  // Deletes every item; nothing is selected.
  void Clear();
  // Sorts the items by caption (see TkxAdvancedListBox::Sort).
  void Sort() { FPopup.List->Sort(); }
  // Brackets many item changes (see TkxAdvancedListBox::BeginUpdateItems).
  void BeginUpdateItems() { FPopup.List->BeginUpdateItems(); }
  void EndUpdateItems() { FPopup.List->EndUpdateItems(); }
  // See TkxAdvancedListBox::IndexOfCaption.
  int IndexOfCaption(const vcl::String& S, bool AStartOff) const {
    return FPopup.List->IndexOfCaption(S, AStartOff);
  }
  // Selects item `Value` without events or repainting.
  void InitItemIndex(int Value);

  // The drop-down list, for options not forwarded here.
  TkxAdvancedPopupListBox* ListBox() const { return FPopup.List; }
  // The items of the list; setting copies the given collection's items.
  TkxAdvancedListItems* Items() const { return FPopup.List->Items(); }
  void SetItems(TkxAdvancedListItems* v) { FPopup.List->SetItems(v); }
  // The selected item (-1 for none). Setting it selects and repaints, then fires OnClick and
  // OnChange (not while loading).
  int ItemIndex() const { return FPopup.List->ItemIndex(); }
  void SetItemIndex(int value);
  // The number of rows the open list shows without ListBoxHeight; negative values are not taken.
  // Default 7.
  ///@{
  int DropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(int v) {
    if (v >= 0) FDropDownCount = v;
  }
  ///@}
  // The open list's width and height in pixels; 0 (the default) takes the control's width and
  // DropDownCount rows. Negative values are taken as 0.
  int ListBoxWidth() const { return FListBoxWidth; }
  void SetListBoxWidth(int v) { FListBoxWidth = std::max(0, v); }
  int ListBoxHeight() const { return FListBoxHeight; }
  void SetListBoxHeight(int v) { FListBoxHeight = std::max(0, v); }
  // The list's row height (see TkxAdvancedListBox::ItemHeight).
  int ListBoxItemHeight() const { return FPopup.List->ItemHeight(); }
  void SetListBoxItemHeight(int v) { FPopup.List->SetItemHeight(v); }
  // Shows check boxes in the list; the closed control shows the checked captions (CheckedText) and
  // closing the list always reports. Default false.
  bool CheckedListMode() const { return FCheckedListMode; }
  void SetCheckedListMode(bool v);
  // Wraps the checked captions onto more lines in the closed control. Default true.
  bool CheckedListWrap() const { return FCheckedListWrap; }
  void SetCheckedListWrap(bool v) { Store(FCheckedListWrap, v); }
  // Typed characters accumulate into a prefix search until a second of silence; off, each
  // character finds the next caption starting with it.
  bool AutoComplete() const { return FAutoComplete; }
  void SetAutoComplete(bool v) { FAutoComplete = v; }
  // The typed search word so far.
  const vcl::String& SearchString() const { return FSearchString; }
  // Which parts of the selected item the closed control shows: its title and its detail (also only
  // where the list shows them), its image and its caption. Defaults true, true, true and false.
  bool ShowItemTitle() const { return FShowItemTitle; }
  void SetShowItemTitle(bool v) { Store(FShowItemTitle, v); }
  bool ShowItemImage() const { return FShowItemImage; }
  void SetShowItemImage(bool v) { Store(FShowItemImage, v); }
  bool ShowItemText() const { return FShowItemText; }
  void SetShowItemText(bool v) { Store(FShowItemText, v); }
  bool ShowItemDetail() const { return FShowItemDetail; }
  void SetShowItemDetail(bool v) { Store(FShowItemDetail, v); }
  // The image list of the items' images.
  vcl::TCustomImageList* Images() const { return FPopup.List->Images(); }
  void SetImages(vcl::TCustomImageList* v) { FPopup.List->SetImages(v); }
  // ---- the list's own options, forwarded ------------------------------------------------------
  // The list's options, forwarded: see the TkxAdvancedListBox property of the same name (without
  // the ListBox prefix). Those that also shape the closed control repaint it.
  bool AlternateRow() const { return FPopup.List->AlternateRow(); }
  void SetAlternateRow(bool v) { FPopup.List->SetAlternateRow(v); }
  // The detail's place in the list and in the closed box (which repaints).
  TkxListBoxDetailPosition DetailPosition() const { return FPopup.List->DetailPosition(); }
  void SetDetailPosition(TkxListBoxDetailPosition v);
  bool DetailWordWrap() const { return FPopup.List->DetailWordWrap(); }
  void SetDetailWordWrap(bool v);
  vcl::TFont* TitleFont() const { return FPopup.List->TitleFont(); }
  void SetTitleFont(vcl::TFont* v);
  vcl::TFont* HeaderFont() const { return FPopup.List->HeaderFont(); }
  void SetHeaderFont(vcl::TFont* v) { FPopup.List->SetHeaderFont(v); }
  vcl::TFont* DetailFont() const { return FPopup.List->DetailFont(); }
  void SetDetailFont(vcl::TFont* v);
  bool ListBoxHeaderUseStyleColor() const { return FPopup.List->HeaderUseStyleColor(); }
  void SetListBoxHeaderUseStyleColor(bool v) { FPopup.List->SetHeaderUseStyleColor(v); }
  TkxAdvancedHeaderStyle ListBoxHeaderStyle() const { return FPopup.List->HeaderStyle(); }
  void SetListBoxHeaderStyle(TkxAdvancedHeaderStyle v) { FPopup.List->SetHeaderStyle(v); }
  vcl::TColor ListBoxLineColor() const { return FPopup.List->LineColor(); }
  void SetListBoxLineColor(vcl::TColor v) { FPopup.List->SetLineColor(v); }
  bool ListBoxShowItemTitles() const { return FPopup.List->ShowItemTitles(); }
  void SetListBoxShowItemTitles(bool v) { FPopup.List->SetShowItemTitles(v); }
  bool ListBoxShowItemDetails() const { return FPopup.List->ShowItemDetails(); }
  void SetListBoxShowItemDetails(bool v);
  bool ListBoxShowLines() const { return FPopup.List->ShowLines(); }
  void SetListBoxShowLines(bool v) { FPopup.List->SetShowLines(v); }
  int ListBoxHeaderHeight() const { return FPopup.List->HeaderHeight(); }
  void SetListBoxHeaderHeight(int v) { FPopup.List->SetHeaderHeight(v); }
  TkxAdvancedSelectionStyle ListBoxSelectionStyle() const { return FPopup.List->SelectionStyle(); }
  void SetListBoxSelectionStyle(TkxAdvancedSelectionStyle v) { FPopup.List->SetSelectionStyle(v); }
  vcl::TColor ListBoxSelectionColor() const { return FPopup.List->SelectionColor(); }
  void SetListBoxSelectionColor(vcl::TColor v) { FPopup.List->SetSelectionColor(v); }
  vcl::TColor ListBoxSelectionTextColor() const { return FPopup.List->SelectionTextColor(); }
  void SetListBoxSelectionTextColor(vcl::TColor v) { FPopup.List->SetSelectionTextColor(v); }
  int ListBoxCustomSelectionImageIndex() const { return FPopup.List->CustomSelectionImageIndex(); }
  void SetListBoxCustomSelectionImageIndex(int v) { FPopup.List->SetCustomSelectionImageIndex(v); }
  int ListBoxCustomHeaderImageIndex() const { return FPopup.List->CustomHeaderImageIndex(); }
  void SetListBoxCustomHeaderImageIndex(int v) { FPopup.List->SetCustomHeaderImageIndex(v); }
  // Handed to the list at each drop-down.
  TkxCustomImageCollection* ListBoxWallpapers() const { return FPopup.Wallpapers; }
  void SetListBoxWallpapers(TkxCustomImageCollection* v) { FPopup.SetWallpapers(this, v); }
  int ListBoxWallpaperIndex() const { return FPopup.WallpaperIndex; }
  void SetListBoxWallpaperIndex(int v) { FPopup.WallpaperIndex = v; }

  // The captions of the checked items joined by "; " (what checked-list mode shows).
  vcl::String CheckedText() const;

  // Events: OnChange and OnClick after the selection changed (OnClick first); OnCloseUp when the
  // list closed with acceptance (then OnClick and OnChange); OnDropDown before the list opens;
  // OnItemCheckClick after a check box was toggled in checked-list mode.
  ///@{
  vcl::TNotifyEvent OnChange, OnClick, OnCloseUp, OnDropDown, OnItemCheckClick;
  ///@}
  // Draw the items of the open list in place of the list (see TkxDrawAdvancedListItemEvent):
  // OnListBoxDrawItem when set, else OnDrawItem.
  ///@{
  TkxDrawAdvancedListItemEvent OnDrawItem, OnListBoxDrawItem;
  ///@}

 protected:
  virtual void DoChange();
  virtual bool IsReadOnly() { return false; }
  bool HasItem() override;
  void DrawComboItem(vcl::TCanvas* canvas, const vcl::TRect& rect) override;
  bool CanAnimate() override;
  void ChangeScale(int M, int D, bool isDpiChange) override;
  void WndProc(vcl::TMessage& m) override;
  void Dispatch(vcl::TMessage& m) override;
  void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
  void MouseMove(vcl::TShiftState shift, int x, int y) override;
  void MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
  void KeyDown(vcl::Word& key, vcl::TShiftState shift) override;
  void KeyPress(vcl::Char& key) override;
  bool DoMouseWheel(vcl::TShiftState shift, int wheelDelta, vcl::TPoint mousePos) override;
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

  void ListWndProc(vcl::TMessage& m);
  void DrawShownDetail(vcl::TCanvas* canvas, const vcl::String& detail, vcl::TRect& r);
  void ToggleListItem();
  void SelectStep(int index);
  void StopAutoScroll();

  TkxPopupListOwner FPopup;
  bool FAutoComplete = false;
  vcl::String FSearchString;
  bool FSearchTimerEnabled = false;
  int FDropDownCount = 7;
  TkxPopupListDrag FDrag;
  int FListBoxWidth = 0;
  int FListBoxHeight = 0;
  int FOldItemIndex = -1;
  bool FCheckedListMode = false;
  bool FCheckedListWrap = true;
  bool FCheckIsReadOnly = false;
  bool FShowItemTitle = true;
  bool FShowItemImage = true;
  bool FShowItemText = true;
  bool FShowItemDetail = false;
  bool FDestroying = false;
};

// The advanced combo box with everything published.
class TkxAdvancedComboBox : public TkxAdvancedCustomComboBox {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }
  // See TkxAdvancedCustomComboBox::TkxAdvancedCustomComboBox.
  using TkxAdvancedCustomComboBox::TkxAdvancedCustomComboBox;
};

// ---- TkxAdvancedComboEdit -----------------------------------------------------------------
// An edit with the advanced list as its drop-down: the right button (a combo button) opens it;
// typing selects the first caption starting with the text, or filters the list (UseFilter); Enter
// takes the tracked item's caption into the text, Escape closes without it.
class TkxAdvancedComboEdit : public TkxCustomEdit {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }
  // Milliseconds between auto-scroll steps while a press is dragged past the open list.
  static constexpr unsigned kAutoScrollDelay = 25;

  // A 120 x 41 edit with its combo button shown and an empty list of 16-pixel rows.
  explicit TkxAdvancedComboEdit(vcl::TComponent* owner);
  ~TkxAdvancedComboEdit() override;

  // Opens the list at the item whose caption equals the text (filtered by it with UseFilter); fires
  // OnDropDown first. Nothing happens when it is open, empty or the edit has no window.
  virtual void DropDown();
  // Closes the list; with `Accept` the tracked item's caption becomes the text and OnCloseUp fires.
  void CloseUp(bool Accept);
  // Whether the list is open.
  bool IsPopupVisible() const;
  // See TkxAdvancedListBox::IndexOfCaption.
  int IndexOf(const vcl::String& S, bool AStartOff) const {
    return FPopup.List->IndexOfCaption(S, AStartOff);
  }
  // Whether the text was changed by the user, or by a choice from the list being accepted.
  bool IsModified() const { return Modified() || FIsModified; }

  // The drop-down list, for options not forwarded here.
  TkxAdvancedPopupListBox* ListBox() const { return FPopup.List; }
  // The items of the list; setting copies the given collection's items.
  TkxAdvancedListItems* Items() const { return FPopup.List->Items(); }
  void SetItems(TkxAdvancedListItems* v) { FPopup.List->SetItems(v); }
  // The selected item (-1 for none); setting it puts its caption into the text (not while loading,
  // nor into a read-only edit).
  int ItemIndex() const { return FPopup.List->ItemIndex(); }
  void SetItemIndex(int value);
  // The number of rows the open list shows without ListBoxHeight; negative values are not taken.
  // Default 7.
  ///@{
  int DropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(int v) {
    if (v >= 0) FDropDownCount = v;
  }
  ///@}
  // The side of the edit a list wider than it is aligned to. Default kxdpRight.
  TkxDropDownPosition DropDownPosition() const { return FDropDownPosition; }
  void SetDropDownPosition(TkxDropDownPosition v) { FDropDownPosition = v; }
  // The open list's width and height in pixels; 0 (the default) takes the edit's width and
  // DropDownCount rows. Negative values are taken as 0.
  int ListBoxWidth() const { return FListBoxWidth; }
  void SetListBoxWidth(int v) { FListBoxWidth = std::max(0, v); }
  int ListBoxHeight() const { return FListBoxHeight; }
  void SetListBoxHeight(int v) { FListBoxHeight = std::max(0, v); }
  // The list's row height (see TkxAdvancedListBox::ItemHeight). Default 16.
  int ListBoxItemHeight() const { return FPopup.List->ItemHeight(); }
  void SetListBoxItemHeight(int v) { FPopup.List->SetItemHeight(v); }
  // While the list is open, typing filters it to the captions containing the text instead of
  // selecting by prefix. Default false.
  bool UseFilter() const { return FUseFilter; }
  void SetUseFilter(bool v) { FUseFilter = v; }
  // The mouse wheel steps the selection (the tracked item while the list is open). Default true.
  bool MouseWheelSupport() const { return FMouseWheelSupport; }
  void SetMouseWheelSupport(bool v) { FMouseWheelSupport = v; }
  // The list's image list and fonts, forwarded (see TkxAdvancedListBox).
  vcl::TCustomImageList* Images() const { return FPopup.List->Images(); }
  void SetImages(vcl::TCustomImageList* v) { FPopup.List->SetImages(v); }
  vcl::TFont* TitleFont() const { return FPopup.List->TitleFont(); }
  void SetTitleFont(vcl::TFont* v) { FPopup.List->SetTitleFont(v); }
  vcl::TFont* HeaderFont() const { return FPopup.List->HeaderFont(); }
  void SetHeaderFont(vcl::TFont* v) { FPopup.List->SetHeaderFont(v); }
  vcl::TFont* DetailFont() const { return FPopup.List->DetailFont(); }
  void SetDetailFont(vcl::TFont* v) { FPopup.List->SetDetailFont(v); }

  // ---- the list's own options, forwarded ------------------------------------------------------
  // The list's options, forwarded: see the TkxAdvancedListBox property of the same name (without
  // the ListBox prefix).
  bool AlternateRow() const { return FPopup.List->AlternateRow(); }
  void SetAlternateRow(bool v) { FPopup.List->SetAlternateRow(v); }
  TkxListBoxDetailPosition ListBoxDetailPosition() const { return FPopup.List->DetailPosition(); }
  void SetListBoxDetailPosition(TkxListBoxDetailPosition v) { FPopup.List->SetDetailPosition(v); }
  bool ListBoxDetailWordWrap() const { return FPopup.List->DetailWordWrap(); }
  void SetListBoxDetailWordWrap(bool v) { FPopup.List->SetDetailWordWrap(v); }
  int ListBoxIndentMargin() const { return FPopup.List->IndentMargin(); }
  void SetListBoxIndentMargin(int v) { FPopup.List->SetIndentMargin(v); }
  bool ListBoxHeaderUseStyleColor() const { return FPopup.List->HeaderUseStyleColor(); }
  void SetListBoxHeaderUseStyleColor(bool v) { FPopup.List->SetHeaderUseStyleColor(v); }
  vcl::TColor ListBoxLineColor() const { return FPopup.List->LineColor(); }
  void SetListBoxLineColor(vcl::TColor v) { FPopup.List->SetLineColor(v); }
  TkxAdvancedHeaderStyle ListBoxHeaderStyle() const { return FPopup.List->HeaderStyle(); }
  void SetListBoxHeaderStyle(TkxAdvancedHeaderStyle v) { FPopup.List->SetHeaderStyle(v); }
  TkxAdvancedSelectionStyle ListBoxSelectionStyle() const { return FPopup.List->SelectionStyle(); }
  void SetListBoxSelectionStyle(TkxAdvancedSelectionStyle v) { FPopup.List->SetSelectionStyle(v); }
  vcl::TColor ListBoxSelectionColor() const { return FPopup.List->SelectionColor(); }
  void SetListBoxSelectionColor(vcl::TColor v) { FPopup.List->SetSelectionColor(v); }
  vcl::TColor ListBoxSelectionTextColor() const { return FPopup.List->SelectionTextColor(); }
  void SetListBoxSelectionTextColor(vcl::TColor v) { FPopup.List->SetSelectionTextColor(v); }
  bool ListBoxShowItemTitles() const { return FPopup.List->ShowItemTitles(); }
  void SetListBoxShowItemTitles(bool v) { FPopup.List->SetShowItemTitles(v); }
  bool ListBoxShowItemDetails() const { return FPopup.List->ShowItemDetails(); }
  void SetListBoxShowItemDetails(bool v) { FPopup.List->SetShowItemDetails(v); }
  bool ListBoxShowLines() const { return FPopup.List->ShowLines(); }
  void SetListBoxShowLines(bool v) { FPopup.List->SetShowLines(v); }
  int ListBoxHeaderHeight() const { return FPopup.List->HeaderHeight(); }
  void SetListBoxHeaderHeight(int v) { FPopup.List->SetHeaderHeight(v); }
  // Handed to the list at each drop-down.
  TkxCustomImageCollection* ListBoxWallpapers() const { return FPopup.Wallpapers; }
  void SetListBoxWallpapers(TkxCustomImageCollection* v) { FPopup.SetWallpapers(this, v); }
  int ListBoxWallpaperIndex() const { return FPopup.WallpaperIndex; }
  void SetListBoxWallpaperIndex(int v) { FPopup.WallpaperIndex = v; }

  // Fired when the list closed with acceptance, and before it opens.
  ///@{
  vcl::TNotifyEvent OnCloseUp, OnDropDown;
  ///@}
  // Draws the items of the open list in place of the list (see TkxDrawAdvancedListItemEvent).
  TkxDrawAdvancedListItemEvent OnDrawItem;

 protected:
  virtual bool IsReadOnly() { return ReadOnly(); }
  void Change() override;
  void WndProc(vcl::TMessage& m) override;
  void KeyDown(vcl::Word& key, vcl::TShiftState shift) override;
  bool DoMouseWheel(vcl::TShiftState shift, int wheelDelta, vcl::TPoint mousePos) override;
  void ChangeScale(int M, int D, bool isDpiChange) override;
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

  void ListWndProc(vcl::TMessage& m);
  void ButtonClick(vcl::TObject*);
  void SelectStep(int index);
  void StopAutoScroll();

  TkxPopupListOwner FPopup;
  bool FIsModified = false;
  TkxDropDownPosition FDropDownPosition = kxdpRight;
  int FDropDownCount = 7;
  TkxPopupListDrag FDrag;
  int FListBoxWidth = 0;
  int FListBoxHeight = 0;
  int FOldItemIndex = -1;
  bool FUseFilter = false;
  bool FStopUseFilter = false;
  bool FMouseWheelSupport = true;
  bool FCheckIsReadOnly = false;
  bool FDestroying = false;
};

// Registers the advanced combo classes with the streaming system (InitializeAdvancedControls calls
// it).
void RegisterAdvancedComboClasses();

}  // namespace kx
