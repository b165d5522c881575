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
constexpr vcl::TEnumNames EnumNames(TkxAdvancedComboStyle) {
  return {u"TkxAdvancedComboStyle",
          u"kxcbCombo kxcbPushButton kxcbToolButton kxcbPushButtonTransparent "
          u"kxcbToolButtonTransparent kxcbTransparent kxcbTransparentBottomLine "
          u"kxcbTransparentActiveBottomLine kxcbColorCombo kxcbCustomImage "
          u"kxcbCustomImageOverContent"};
}

struct TkxCBItem {
  vcl::TRect R;
};
struct TkxCBButton {
  vcl::TRect R;
  bool MouseIn = false;
  bool Down = false;
};

// ---- TkxAdvancedPopupListBox --------------------------------------------------------------
class TkxAdvancedPopupListBox : public TkxAdvancedListBox {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  TkxAdvancedPopupListBox(vcl::TComponent* owner, vcl::TControl* popupOwner);

  // Shows the window at `origin` (screen coordinates) without activation, the selected item
  // scrolled into view and no item tracked yet.
  void Show(vcl::TPoint origin);
  void Hide();
  // Tracking selection of "nothing": ItemIndex -1, the top shown.
  void SelectNothing() { TrackItemIndex(-1); }
  // Mouse-tracking selection (no events), as moves over the list make.
  void Track(int index) { TrackItemIndex(index); }
  int PriorItem() const { return PriorSelectable(); }
  int NextItem() const { return NextSelectable(); }
  int PageItem(bool down) { return PageTarget(down); }
  bool HasVertBar() const;
  // The list's own window procedure (the combo routes messages through itself first).
  void OwnWndProc(vcl::TMessage& m) { WndProc(m); }

 protected:
  void CreateParams(vcl::TCreateParams& params) override;
  void WndProc(vcl::TMessage& m) override;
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
  void StopAutoScroll(vcl::TWinControl* control);
  // Whether `clientPoint` of `control` lies over the shown list (its scroll bar included).
  static bool OverList(vcl::TWinControl* control, TkxAdvancedPopupListBox* list,
                       vcl::TPoint clientPoint);
};

// ---- TkxAdvancedCustomCombo ---------------------------------------------------------------
class TkxAdvancedCustomCombo : public TkxCustomActiveControl {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  explicit TkxAdvancedCustomCombo(vcl::TComponent* owner);

  TkxAdvancedComboStyle Style() const { return FStyle; }
  void SetStyle(TkxAdvancedComboStyle value);
  bool ShowFocusRect() const { return FShowFocusRect; }
  void SetShowFocusRect(bool v) { Store(FShowFocusRect, v); }
  vcl::TColor BottomLineColor() const { return FBottomLineColor; }
  void SetBottomLineColor(vcl::TColor v) { Store(FBottomLineColor, v); }
  vcl::TColor BottomActiveLineColor() const { return FBottomActiveLineColor; }
  void SetBottomActiveLineColor(vcl::TColor v) { Store(FBottomActiveLineColor, v); }
  TkxAdvancedSelectionStyle SelectionStyle() const { return FSelectionStyle; }
  void SetSelectionStyle(TkxAdvancedSelectionStyle v) { Store(FSelectionStyle, v); }
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool v) { Store(FHideSelection, v); }
  vcl::TColor SelectionColor() const { return FSelectionColor; }
  void SetSelectionColor(vcl::TColor v) { Store(FSelectionColor, v); }
  vcl::TColor SelectionTextColor() const { return FSelectionTextColor; }
  void SetSelectionTextColor(vcl::TColor v) { Store(FSelectionTextColor, v); }
  TkxDropDownPosition DropDownPosition() const { return FDropDownPosition; }
  void SetDropDownPosition(TkxDropDownPosition v) { FDropDownPosition = v; }
  bool UseFontColorToStyleColor() const { return FUseFontColorToStyleColor; }
  void SetUseFontColorToStyleColor(bool v) { Store(FUseFontColorToStyleColor, v); }

  // Areas of the last paint, for callers and hit tests.
  const vcl::TRect& ButtonRect() const { return Button.R; }
  const vcl::TRect& ItemRect() const { return CBItem.R; }
  bool IsDroppedDown() const { return FDropDown; }

 protected:
  virtual void DrawComboItem(vcl::TCanvas*, const vcl::TRect&) {}
  virtual bool HasItem() { return true; }
  // Computes Button.R and CBItem.R for the current size, style and direction.
  void LayoutAreas();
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
  TkxCBItem CBItem;
  TkxCBButton Button;
  bool FDropDown = false;
};

// ---- TkxAdvancedCustomComboBox ------------------------------------------------------------
class TkxAdvancedCustomComboBox : public TkxAdvancedCustomCombo {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }
  static constexpr unsigned kAutoScrollDelay = 50;

  explicit TkxAdvancedCustomComboBox(vcl::TComponent* owner);
  ~TkxAdvancedCustomComboBox() override;

  virtual void DropDown();
  // Closes the list; `Accept` takes the tracked item.
  void CloseUp(bool Accept);
  bool IsPopupVisible() const;
  bool CanCancelDropDown() const;

  TkxAdvancedListItem* Add(const vcl::String& S) { return FListBox->Add(S); }
  void Add(vcl::TStrings* items) { FListBox->Add(items); }
  void Delete(int index) { FListBox->Delete(index); }
  void Clear();
  void Sort() { FListBox->Sort(); }
  void BeginUpdateItems() { FListBox->BeginUpdateItems(); }
  void EndUpdateItems() { FListBox->EndUpdateItems(); }
  int IndexOfCaption(const vcl::String& S, bool AStartOff) const {
    return FListBox->IndexOfCaption(S, AStartOff);
  }
  void InitItemIndex(int Value);

  TkxAdvancedPopupListBox* ListBox() const { return FListBox; }
  TkxAdvancedListItems* Items() const { return FListBox->Items(); }
  void SetItems(TkxAdvancedListItems* v) { FListBox->SetItems(v); }
  int ItemIndex() const { return FListBox->ItemIndex(); }
  void SetItemIndex(int value);
  int DropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(int v) {
    if (v >= 0) FDropDownCount = v;
  }
  int ListBoxWidth() const { return FListBoxWidth; }
  void SetListBoxWidth(int v) { FListBoxWidth = std::max(0, v); }
  int ListBoxHeight() const { return FListBoxHeight; }
  void SetListBoxHeight(int v) { FListBoxHeight = std::max(0, v); }
  int ListBoxItemHeight() const { return FListBox->ItemHeight(); }
  void SetListBoxItemHeight(int v) { FListBox->SetItemHeight(v); }
  bool CheckedListMode() const { return FCheckedListMode; }
  void SetCheckedListMode(bool v);
  bool CheckedListWrap() const { return FCheckedListWrap; }
  void SetCheckedListWrap(bool v) { Store(FCheckedListWrap, v); }
  bool AutoComplete() const { return FListBox->AutoComplete(); }
  void SetAutoComplete(bool v) { FListBox->SetAutoComplete(v); }
  bool ShowItemTitle() const { return FShowItemTitle; }
  void SetShowItemTitle(bool v) { Store(FShowItemTitle, v); }
  bool ShowItemImage() const { return FShowItemImage; }
  void SetShowItemImage(bool v) { Store(FShowItemImage, v); }
  bool ShowItemText() const { return FShowItemText; }
  void SetShowItemText(bool v) { Store(FShowItemText, v); }
  bool ShowItemDetail() const { return FShowItemDetail; }
  void SetShowItemDetail(bool v) { Store(FShowItemDetail, v); }
  vcl::TCustomImageList* Images() const { return FListBox->Images(); }
  void SetImages(vcl::TCustomImageList* v) { FListBox->SetImages(v); }

  // The captions of the checked items joined by "; " (what checked-list mode shows).
  vcl::String CheckedText() const;

  vcl::TNotifyEvent OnChange, OnClick, OnCloseUp, OnDropDown, OnItemCheckClick;
  TkxDrawAdvancedListItemEvent OnDrawItem, OnListBoxDrawItem;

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
  void ToggleListItem();
  void SelectStep(int index);
  void StopAutoScroll();

  TkxAdvancedPopupListBox* FListBox = nullptr;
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

class TkxAdvancedComboBox : public TkxAdvancedCustomComboBox {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }
  using TkxAdvancedCustomComboBox::TkxAdvancedCustomComboBox;
};

// ---- TkxAdvancedComboEdit -----------------------------------------------------------------
class TkxAdvancedComboEdit : public TkxCustomEdit {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }
  static constexpr unsigned kAutoScrollDelay = 25;

  explicit TkxAdvancedComboEdit(vcl::TComponent* owner);
  ~TkxAdvancedComboEdit() override;

  virtual void DropDown();
  void CloseUp(bool Accept);
  bool IsPopupVisible() const;
  int IndexOf(const vcl::String& S, bool AStartOff) const {
    return FListBox->IndexOfCaption(S, AStartOff);
  }
  bool IsModified() const { return Modified() || FIsModified; }

  TkxAdvancedPopupListBox* ListBox() const { return FListBox; }
  TkxAdvancedListItems* Items() const { return FListBox->Items(); }
  void SetItems(TkxAdvancedListItems* v) { FListBox->SetItems(v); }
  int ItemIndex() const { return FListBox->ItemIndex(); }
  void SetItemIndex(int value);
  int DropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(int v) {
    if (v >= 0) FDropDownCount = v;
  }
  TkxDropDownPosition DropDownPosition() const { return FDropDownPosition; }
  void SetDropDownPosition(TkxDropDownPosition v) { FDropDownPosition = v; }
  int ListBoxWidth() const { return FListBoxWidth; }
  void SetListBoxWidth(int v) { FListBoxWidth = std::max(0, v); }
  int ListBoxHeight() const { return FListBoxHeight; }
  void SetListBoxHeight(int v) { FListBoxHeight = std::max(0, v); }
  int ListBoxItemHeight() const { return FListBox->ItemHeight(); }
  void SetListBoxItemHeight(int v) { FListBox->SetItemHeight(v); }
  bool UseFilter() const { return FUseFilter; }
  void SetUseFilter(bool v) { FUseFilter = v; }
  bool MouseWheelSupport() const { return FMouseWheelSupport; }
  void SetMouseWheelSupport(bool v) { FMouseWheelSupport = v; }
  // How the drop-down list marks its selected item (the list's own SelectionStyle).
  TkxAdvancedSelectionStyle ListBoxSelectionStyle() const { return FListBox->SelectionStyle(); }
  void SetListBoxSelectionStyle(TkxAdvancedSelectionStyle v) { FListBox->SetSelectionStyle(v); }

  vcl::TNotifyEvent OnCloseUp, OnDropDown;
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

  TkxAdvancedPopupListBox* FListBox = nullptr;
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

void RegisterAdvancedComboClasses();

}  // namespace kx
