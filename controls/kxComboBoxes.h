// Combo boxes: TkxCustomComboBox / TkxComboBox, owner-drawn wrappers of the host combo box
// (items with images, bold titles, word wrap and two selection looks, drawn off screen; the
// closed face painted as a push button for kxscbPushButton and for drop-down lists on a themed
// system), and TkxComboBoxStyleHook, which under a custom style draws the frame, the drop-down
// button and the shown item, and gives a simple combo's list a styled scroll bar of its own.
#pragma once
#include <memory>

#include "controls/kxSelectionStyle.h"
#include "controls/kxWheelNotch.h"
#include "draw/kxStates.h"
#include "host/themes/ControlStyleHooks.h"
#include "host/vcl/ComboBoxes.h"

namespace vcl {
class TBitmap;
class TChangeLink;
}  // namespace vcl

namespace kx {

// The closed face: the combo's own, or a push button (drop-down lists only).
enum TkxComboStyleKind { kxscbDefault, kxscbPushButton };
// The names under which face kinds are stored in window descriptions.
constexpr vcl::TEnumNames EnumNames(TkxComboStyleKind) {
  return {u"TkxComboStyleKind", u"kxscbDefault kxscbPushButton"};
}

// Whether DrawItemContent draws the closed face's item or an item of the list.
enum TkxComboItemPlace { kxcipList, kxcipFace };

// The owner-drawn combo design over a host combo base (TCustomComboBox or TCustomColorBox).
template <class TBase>
class TkxComboBoxControl : public TBase {
 public:
  /// A combo owned by `owner`, its items measured and drawn by the control.
  explicit TkxComboBoxControl(vcl::TComponent* owner);
  ~TkxComboBoxControl() override;

  /// The images items show before their text (nullptr: none).
  vcl::TCustomImageList* Images() const { return FImages; }
  /// Sets Images, followed until it is freed; repaints.
  void SetImages(vcl::TCustomImageList* value);
  /// The image every item shows; -1: each item shows the image with its own index.
  int ImageIndex() const { return FImageIndex; }
  /// Sets ImageIndex and repaints.
  void SetImageIndex(int value);
  /// Whether item text wraps at word breaks.
  bool WordBreak() const { return FWordBreak; }
  /// Sets WordBreak and repaints.
  void SetWordBreak(bool value);
  /// Separates a bold title line from the item's text ("Name|Detail" with "|").
  const vcl::String& TitleDivider() const { return FTitleDivider; }
  /// Sets TitleDivider and repaints.
  void SetTitleDivider(const vcl::String& value);
  /// How selected items are marked: the style's selection, or a flat colour.
  TkxSelectionStyle SelectionStyle() const { return FSelectionStyle; }
  /// Sets SelectionStyle and repaints.
  void SetSelectionStyle(TkxSelectionStyle value);
  /// The fill of selected items with kxstColor; clNone: the style's highlight colour.
  vcl::TColor SelectionColor() const { return FSelectionColor; }
  /// Sets SelectionColor and repaints.
  void SetSelectionColor(vcl::TColor value);
  /// The text of selected items with kxstColor while SelectionColor is set.
  vcl::TColor SelectionTextColor() const { return FSelectionTextColor; }
  /// Sets SelectionTextColor and repaints.
  void SetSelectionTextColor(vcl::TColor value);
  // kxscbPushButton only for the drop-down list styles; for csDropDown and csSimple a new
  // value is stored as kxscbDefault.
  TkxComboStyleKind StyleKind() const { return FStyleKind; }
  void SetStyleKind(TkxComboStyleKind value);
  // A layered window that stays opaque over a translucent form (where the system has it).
  bool FluentUIOpaque() const { return FFluentUIOpaque; }
  void SetFluentUIOpaque(bool value);
  // Draws a focus rectangle round the focused item; under a custom style, off shows the focus
  // by the face's focused state instead. Default true.
  bool ShowFocusRect() const { return FShowFocusRect; }
  void SetShowFocusRect(bool value) { FShowFocusRect = value; }
  // The height of every list item (and of the closed field); a new value recreates the window.
  // Below 1 is taken as 1.
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int value);
  // csDropDown sets ItemHeight from the font ("Wq" + 2); csDropDown and csSimple reset
  // StyleKind.
  void SetComboStyle(vcl::TComboBoxStyle value);
  // The host combo's style (the colour box's Style is its colour groups).
  vcl::TComboBoxStyle ComboStyle() const { return this->vcl::TCustomComboBox::Style(); }
  // When set, draws the items in place of the built-in drawing (see TkxDrawItemEvent).
  const TkxDrawItemEvent& OnDrawItem() const { return FOnDrawItem; }
  void SetOnDrawItem(const TkxDrawItemEvent& e) { FOnDrawItem = e; }
  // Asked before each item is drawn, to change its image, title and text (see the event type).
  const TkxGetDrawItemParamsEvent& OnGetDrawItemParams() const { return FOnGetDrawItemParams; }
  void SetOnGetDrawItemParams(const TkxGetDrawItemParamsEvent& e) { FOnGetDrawItemParams = e; }

  // The item the face shows while the list is open: captured at drop-down and at every
  // selection change.
  int TempItemIndex() const { return FTempItemIndex; }
  // Whether the closed face is painted by the control itself (a push-button face).
  bool FaceSelfPainted() const;
  // The item the face shows: TempItemIndex while dropped down, else ItemIndex.
  int ShownItemIndex() const;

  // An empty value is ignored; a new one is inserted at the top, an existing one moved there.
  void AddMRUItem(const vcl::String& value);
  // Paints the control into dc with its top left at (x, y), as a copy (csPaintCopy).
  void PaintToDC(vcl::HDC dc, int x, int y);

  /// The item, face, redraw-bracket and library messages.
  void Dispatch(vcl::TMessage& message) override;

  // The built-in content drawing of an item (image, title, text) into rect.
  virtual void DrawItemContent(vcl::TCanvas* canvas, const vcl::TRect& rect, TkxComboItemPlace place,
                               vcl::TOwnerDrawState state, int index);

 protected:
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;
  void CreateParams(vcl::TCreateParams& params) override;
  void CreateWnd() override;
  void ChangeScale(int M, int D, bool isDpiChange) override;
  void CNDrawItem(vcl::TMessage& message) override;

  // The face (self-painted) into dc, client coordinates.
  void PaintFace(vcl::HDC dc);
  TkxsCtrlState FaceState() const;

  TkxDrawItemEvent FOnDrawItem;
  TkxGetDrawItemParamsEvent FOnGetDrawItemParams;

 private:
  void CNMeasureItem(vcl::TMessage& message);
  void CNCommand(vcl::TMessage& message);
  void PaintFaceMessage(vcl::TMessage& message);  // WM_PAINT of a self-painted face
  // WM_SETFOCUS, WM_KILLFOCUS, CB_SETCURSEL: the host's handling with redrawing off, then an
  // immediate redraw; redrawing comes back however the handling leaves.
  void RedrawBracketed(vcl::TMessage& message);
  void RedrawNow();
  void FontChanged();
  int TextHeight(vcl::StringView text) const;
  void InvalidateIfShown();

  vcl::TCustomImageList* FImages = nullptr;
  int FImageIndex = -1;
  bool FWordBreak = false;
  vcl::String FTitleDivider;
  TkxSelectionStyle FSelectionStyle = kxstStyled;
  int FItemHeight = 16;
  vcl::TColor FSelectionColor = vcl::clNone;
  vcl::TColor FSelectionTextColor = vcl::clHighlightText;
  TkxComboStyleKind FStyleKind = kxscbDefault;
  bool FShowFocusRect = true;
  int FTempItemIndex = -1;
  bool FFluentUIOpaque = false;
  // The item and face images, reused by every paint.
  std::unique_ptr<vcl::TBitmap> FItemBuffer;
  std::unique_ptr<vcl::TBitmap> FFaceBuffer;
};

/// The library's combo box over the host combo box.
class TkxCustomComboBox : public TkxComboBoxControl<vcl::TCustomComboBox> {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }
  /// A drop-down combo owned by `owner`.
  explicit TkxCustomComboBox(vcl::TComponent* owner) : TkxComboBoxControl(owner) {}
  /// As SetComboStyle.
  void SetStyle(vcl::TComboBoxStyle value) { SetComboStyle(value); }
};

// The combo box with its properties published, as window descriptions name it.
class TkxComboBox : public TkxCustomComboBox {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }
  // A drop-down combo owned by `owner`.
  explicit TkxComboBox(vcl::TComponent* owner) : TkxCustomComboBox(owner) {}
};

extern template class TkxComboBoxControl<vcl::TCustomComboBox>;

// The hook of the library's combo boxes under a custom style.
class TkxComboBoxStyleHook : public vcl::TMouseTrackControlStyleHook {
 public:
  // Hooks `control`'s window and finds its edit and list children.
  explicit TkxComboBoxStyleHook(vcl::TWinControl* control);
  // Lets go of the list window and stops its repeat timer.
  ~TkxComboBoxStyleHook() override;

  // The field's colour and text colour: the style's combo-box colours (enabled or disabled) for
  // the style elements seClient and seFont, else the control's Color and font colour.
  void UpdateColors() override;

  // The drop-down button: the client area inset by 2, SM_CXVSCROLL - 1 wide at the right edge
  // (the left edge right to left).
  vcl::TRect GetButtonRect() const;
  // The combo's list window and edit window; nullptr where it has none.
  vcl::HWND ListHandle() const { return FListHandle; }
  vcl::HWND EditHandle() const { return FEditHandle; }
  // Whether the pointer is over the drop-down button.
  bool MouseOnButton() const { return FMouseOnButton; }

  // The simple list's scroll bar, in the list's window coordinates, and its parts' states.
  struct TListBar {
    vcl::TRect Scroll;  // the whole bar
    vcl::TRect Up;      // the up arrow button
    vcl::TRect Down;    // the down arrow button
    vcl::TRect Track;   // between the arrows
    vcl::TRect Thumb;   // the thumb; empty without one
    bool HasThumb = false;  // whether the items outnumber the rows shown
  };
  // The bar's geometry for the list's current size and top item.
  TListBar ListBarGeometry() const;
  // The styled states the thumb and the two arrows were last painted in.
  vcl::TThemedScrollBar ThumbState() const { return FVSliderState; }
  vcl::TThemedScrollBar UpState() const { return FVUpState; }
  vcl::TThemedScrollBar DownState() const { return FVDownState; }
  // The list's repeat timer: 0 when stopped, else the code of what repeats (1 up, 2 down,
  // 3 page up, 4 page down; 5 to 8 once repeating).
  int ListTimerCode() const { return FListBoxTimerCode; }

  static constexpr vcl::UINT_PTR ListTimerId = 0x4B58;  // the list's repeat timer
  static constexpr vcl::UINT ListFirstDelay = 300;  // ms before a held arrow repeats
  static constexpr vcl::UINT ListRepeatDelay = 50;  // ms between repeats

 protected:
  void WndProc(vcl::TMessage& message) override;
  void MouseEnter() override;
  void MouseLeave() override;
  bool IsChildHandle(vcl::HWND h) const { return h && h == FEditHandle; }

  void DrawItem(vcl::TCanvas* canvas, int index, bool focused, const vcl::TRect& rect);
  void PaintBorder(vcl::TCanvas* canvas);
  vcl::LRESULT ListBoxWndProc(vcl::UINT msg, vcl::WPARAM wp, vcl::LPARAM lp);

 private:
  friend vcl::LRESULT ComboHookListProc(vcl::HWND, vcl::UINT, vcl::WPARAM, vcl::LPARAM, vcl::UINT_PTR,
                                        vcl::DWORD_PTR);
  void PaintWhole(vcl::HDC dc);
  // FMouseOnButton from the cursor: over the button and over the combo itself (not its edit).
  void UpdateButtonHover();
  void TakeChild(vcl::HWND child);
  void FindChildren();
  void ReleaseList();
  bool IsSimple() const;
  bool Dropped() const;
  int ItemCount() const;
  int TopIndex() const;
  int VisibleItems() const;
  void SetTopIndex(int index);
  void PaintListBar(vcl::HDC dc);
  void RepaintListBar();
  void StartListTimer(int code);
  void StopListTimer();
  void ListTimerTick();
  void ListMouseDown(vcl::TPoint p, bool dbl);
  void ListMouseMove(vcl::TPoint p);
  void ListMouseUp(vcl::TPoint p);
  void ResetListParts();
  int Metric(int index) const;

  bool FMouseOnButton = false;
  bool FFindingChildren = false;
  vcl::HWND FListHandle = nullptr;
  vcl::HWND FEditHandle = nullptr;
  int FListBoxTimerCode = 0;
  bool FListBoxUpBtnDown = false;
  bool FListBoxDownBtnDown = false;
  bool FListBoxTrackUpDown = false;
  bool FListBoxTrackDownDown = false;
  bool FListBoxDown = false;  // the thumb is dragged
  int FDownPos = 0;           // the grab offset inside the thumb
  int FInvisibleCount = 0;    // items that do not fit, for the drag
  vcl::TThemedScrollBar FVSliderState = vcl::tsThumbBtnVertNormal;
  vcl::TThemedScrollBar FVUpState = vcl::tsArrowBtnUpNormal;
  vcl::TThemedScrollBar FVDownState = vcl::tsArrowBtnDownNormal;
  std::unique_ptr<vcl::TBitmap> FBuffer;  // the frame and the list bar, reused
  TkxWheelNotch FListWheel;               // the simple combo's list: sub-notch turns add up
};

// Registers the class and its hook, and takes the hook back: part of the kxControls unit.
void RegisterKxComboBoxClasses();
void RegisterKxComboBoxStyleHooks();
void UnregisterKxComboBoxStyleHooks();

}  // namespace kx
