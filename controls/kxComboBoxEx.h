// The library's extended combo box: TkxCustomComboBoxEx / TkxComboBoxEx over the host's
// "ComboBoxEx32" wrapper. Every item is drawn off screen (indent, the reserved image column,
// the two selection looks); a drop-down list paints a push-button face of its own on the inner
// combo, which the control subclasses through the window's subclass chain. Under a custom
// style TkxComboBoxExStyleHook paints the inner combo instead: the styled frame, button and
// shown item, or the push-button face at the control's scale.
#pragma once
#include <memory>

#include "controls/kxComboBoxes.h"
#include "host/vcl/ComboBoxEx.h"

namespace vcl {
class TBitmap;
class TCanvas;
}  // namespace vcl

namespace kx {

/// An extended combo box drawn by the library: the host's ItemsEx, Images, Style and StyleEx
/// with the library's item drawing, selection looks and push-button face.
class TkxCustomComboBoxEx : public vcl::TCustomComboBoxEx {
 public:
  /// The class of TkxCustomComboBoxEx for window descriptions.
  static const vcl::TClass Class;
  /// Answers Class.
  const vcl::TClass* ClassType() const override { return &Class; }

  /// An extended combo box owned by `owner`.
  explicit TkxCustomComboBoxEx(vcl::TComponent* owner);
  ~TkxCustomComboBoxEx() override;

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
  /// Under a custom style, a drop-down list shows the styled combo face rather than the
  /// push-button face.
  bool DrawSelectionWithStyles() const { return FDrawSelectionWithStyles; }
  /// Sets DrawSelectionWithStyles and repaints.
  void SetDrawSelectionWithStyles(bool value);
  /// Whether the face shows the dotted focus rectangle while focused.
  bool ShowFocusRect() const { return FShowFocusRect; }
  /// Sets ShowFocusRect and repaints.
  void SetShowFocusRect(bool value);
  /// kxscbPushButton: a drop-down list paints the push-button face whatever the system.
  TkxComboStyleKind StyleKind() const { return FStyleKind; }
  /// Sets StyleKind and repaints.
  void SetStyleKind(TkxComboStyleKind value);

  /// Switches the inner combo's redrawing off while the control is shown; nests.
  void BeginUpdate();
  /// Ends one BeginUpdate; the last switches redrawing on again and repaints at once, also
  /// when the control was hidden meanwhile.
  void EndUpdate();
  /// The BeginUpdate calls not yet ended.
  int UpdateCount() const { return FUpdateCount; }

  /// Whether the control paints the inner combo's face itself (a drop-down list with the
  /// push-button kind, or on a themed system).
  bool IsSelfDrawn() const;
  /// Whether the control draws the items (self-drawn, or on a themed system).
  bool ItemDrawingActive() const;
  /// The inner combo the control paints (nullptr without a window).
  vcl::HWND ComboBoxHandle() const { return FComboBoxHandle; }
  /// Whether the mouse is over the inner combo.
  bool MouseIn() const { return FMouseIn; }
  /// The item the face shows: the one under the open list's cursor while dropped down.
  int ShownItemIndex() const;

  /// The push-button face of the inner combo, at the control's scale, into a canvas of the
  /// inner combo's client size.
  virtual void DrawFace(vcl::TCanvas* canvas);
  /// An item's image and caption on a face inside `rect`: the image 5 pixels (scaled) in,
  /// vertically centred, the caption 5 pixels after it (without images, 5 pixels in); for a
  /// drop-down style only the image (its edit shows the text). Mirrored right to left.
  void DrawFaceItem(vcl::TCanvas* canvas, const vcl::TRect& rect, int index, vcl::TColor textColor);
  /// One item of the list (or of the field) into dc: the fill or selection, then 5 pixels
  /// plus 10 per indent step (scaled), the image column whenever Images is set, the caption.
  /// Nothing for an index outside the items.
  void DrawListItem(vcl::HDC dc, const vcl::TRect& rect, bool selected, bool field, int index);

  /// The library's face and item messages, WM_DRAWITEM while item drawing is active.
  void Dispatch(vcl::TMessage& message) override;

 protected:
  void CreateWnd() override;
  void DestroyWnd() override;

 private:
  friend vcl::LRESULT KxComboExInnerProc(vcl::HWND, vcl::UINT, vcl::WPARAM, vcl::LPARAM, vcl::UINT_PTR,
                                         vcl::DWORD_PTR);
  friend class TkxComboBoxExStyleHook;
  vcl::LRESULT InnerProc(vcl::UINT msg, vcl::WPARAM wp, vcl::LPARAM lp);
  // The inner combo's own handling with its redrawing off, then painted at once; redrawing
  // comes back however the handling leaves.
  vcl::LRESULT Bracketed(vcl::UINT msg, vcl::WPARAM wp, vcl::LPARAM lp);
  void AttachInner();
  void DetachInner();
  void TrackMouse(bool in);
  void PaintFaceTo(vcl::HDC dc);
  void InvalidateInner();
  TkxsCtrlState FaceState() const;

  TkxSelectionStyle FSelectionStyle = kxstStyled;
  vcl::TColor FSelectionColor = vcl::clNone;
  vcl::TColor FSelectionTextColor = vcl::clHighlightText;
  bool FDrawSelectionWithStyles = false;
  bool FShowFocusRect = true;
  vcl::HWND FComboBoxHandle = nullptr;
  bool FMouseIn = false;
  TkxComboStyleKind FStyleKind = kxscbDefault;
  int FTempItemIndex = -1;
  int FUpdateCount = 0;
  vcl::HWND FRedrawOff = nullptr;  // the inner combo whose redrawing the update switched off
  std::unique_ptr<vcl::TBitmap> FItemBuffer;
  std::unique_ptr<vcl::TBitmap> FFaceBuffer;
};

/// The extended combo box with its published properties.
class TkxComboBoxEx : public TkxCustomComboBoxEx {
 public:
  /// The class of TkxComboBoxEx for window descriptions.
  static const vcl::TClass Class;
  /// Answers Class.
  const vcl::TClass* ClassType() const override { return &Class; }
  /// An extended combo box owned by `owner`.
  explicit TkxComboBoxEx(vcl::TComponent* owner) : TkxCustomComboBoxEx(owner) {}
};

/// The hook of the library's extended combo boxes under a custom style: the combo hook's
/// colours and list, and the inner combo (subclassed through its chain) painted in the style.
class TkxComboBoxExStyleHook : public TkxComboBoxStyleHook {
 public:
  /// The hook of `control`, an extended combo box.
  explicit TkxComboBoxExStyleHook(vcl::TWinControl* control);
  ~TkxComboBoxExStyleHook() override;

  /// The inner combo the hook paints (nullptr until the first message after its creation).
  vcl::HWND ComboBoxHandle() const { return FComboBoxHandle; }
  /// Whether the mouse is over the inner combo's drop-down button.
  bool MouseOnInnerButton() const { return FOnButton; }

 protected:
  /// Attaches to the inner combo, and follows the list opening and closing.
  void WndProc(vcl::TMessage& message) override;
  /// The styled face (frame, button, shown item) or, for a drop-down list without
  /// DrawSelectionWithStyles, the control's push-button face; into dc.
  virtual void PaintFace(vcl::HDC dc);

 private:
  friend vcl::LRESULT KxComboExHookInnerProc(vcl::HWND, vcl::UINT, vcl::WPARAM, vcl::LPARAM, vcl::UINT_PTR,
                                             vcl::DWORD_PTR);
  vcl::LRESULT InnerProc(vcl::UINT msg, vcl::WPARAM wp, vcl::LPARAM lp);
  void Attach();
  void Detach();
  void RedrawInner();
  vcl::TRect InnerButtonRect() const;

  vcl::HWND FComboBoxHandle = nullptr;
  bool FDroppedDown = false;
  bool FInnerHot = false;
  bool FOnButton = false;
  bool FAttaching = false;
  std::unique_ptr<vcl::TBitmap> FFace;
};

/// Registers the extended combo box classes for window descriptions.
void RegisterKxComboBoxExClasses();
/// Attaches TkxComboBoxExStyleHook to the extended combo boxes, and takes it back in reverse:
/// part of the start and end of the kxControls unit.
void RegisterKxComboBoxExStyleHooks();
/// Takes back what RegisterKxComboBoxExStyleHooks attached.
void UnregisterKxComboBoxExStyleHooks();

}  // namespace kx
