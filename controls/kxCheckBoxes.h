// Check boxes and radio buttons: TkxCustomCheckBox, what both share (the box beside the
// caption, drawn from the style or from an image collection by check state and control
// state, the box side, the click guard, the control and glow state rules), TkxCheckBox with its
// three-state check cycle, and TkxRadioButton, checked as one of the radio buttons of its
// parent.
#pragma once
#include <vector>

#include "controls/kxButtons.h"

namespace kx {

class TkxCustomImageCollection;

// The custom images of one check state: normal, hot, pressed and disabled.
struct TkxCheckImageIndexes {
  // The image index of the normal state; -1 (the default) for none.
  int Normal = -1;
  // The index while the pointer is over the control; -1 takes Normal.
  int Hot = -1;
  // The index while pressed; -1 takes Normal.
  int Pressed = -1;
  // The index while disabled; -1 takes Normal.
  int Disabled = -1;
  // The index of a control state; -1 (and any other state) falls back to Normal.
  int ForState(TkxsCtrlState state) const;
};

// What check boxes and radio buttons share (see the file's comment).
class TkxCustomCheckBox : public TkxCustomButtonControl {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // An unchecked box, caption at the right of the box (taRightJustify), without custom images.
  explicit TkxCustomCheckBox(vcl::TComponent* owner);
  ~TkxCustomCheckBox() override;

  // The side of the caption relative to the box (see BoxAtRight).
  vcl::TAlignment Alignment() const { return FAlignment; }
  // taLeftJustify or taRightJustify.
  void SetAlignment(vcl::TAlignment value);
  // The caption takes the font's colour mapped to the style (ColorToStyleColor) instead of the
  // style's check-box text colour, except when disabled. Default false.
  bool UseFontColorToStyleColor() const { return FUseFontColorToStyleColor; }
  void SetUseFontColorToStyleColor(bool value) { FUseFontColorToStyleColor = value; }
  // The image collection the box is drawn from (free-notified); it is used only when it has
  // CustomCheckedImageIndex. nullptr (the default) draws the style's box.
  TkxCustomImageCollection* CustomImages() const { return FCustomImages; }
  void SetCustomImages(TkxCustomImageCollection* value);
  // The images of the checked box: normal, hot, pressed and disabled (-1 for the state's own falls
  // back to the normal image; see TkxCheckImageIndexes). A change repaints.
  int CustomCheckedImageIndex() const { return FCheckedImages.Normal; }
  void SetCustomCheckedImageIndex(int v) { SetIndex(FCheckedImages.Normal, v); }
  int CustomCheckedImageHotIndex() const { return FCheckedImages.Hot; }
  void SetCustomCheckedImageHotIndex(int v) { SetIndex(FCheckedImages.Hot, v); }
  int CustomCheckedImagePressedIndex() const { return FCheckedImages.Pressed; }
  void SetCustomCheckedImagePressedIndex(int v) { SetIndex(FCheckedImages.Pressed, v); }
  int CustomCheckedImageDisabledIndex() const { return FCheckedImages.Disabled; }
  void SetCustomCheckedImageDisabledIndex(int v) { SetIndex(FCheckedImages.Disabled, v); }
  // The images of the unchecked box, as the checked ones.
  int CustomUnCheckedImageIndex() const { return FUnCheckedImages.Normal; }
  void SetCustomUnCheckedImageIndex(int v) { SetIndex(FUnCheckedImages.Normal, v); }
  int CustomUnCheckedImageHotIndex() const { return FUnCheckedImages.Hot; }
  void SetCustomUnCheckedImageHotIndex(int v) { SetIndex(FUnCheckedImages.Hot, v); }
  int CustomUnCheckedImagePressedIndex() const { return FUnCheckedImages.Pressed; }
  void SetCustomUnCheckedImagePressedIndex(int v) { SetIndex(FUnCheckedImages.Pressed, v); }
  int CustomUnCheckedImageDisabledIndex() const { return FUnCheckedImages.Disabled; }
  void SetCustomUnCheckedImageDisabledIndex(int v) { SetIndex(FUnCheckedImages.Disabled, v); }

  // While set, a change of the check state from code fires no click.
  bool ClickDisabled() const { return FClickDisabled; }
  void SetClickDisabled(bool value) { FClickDisabled = value; }

  // Whether the box is drawn at the right edge: caption left of the box (taLeftJustify) left
  // to right, or taRightJustify right to left.
  bool BoxAtRight() const;
  // Whether the custom images are used: a collection that has CustomCheckedImageIndex.
  bool UsesCustomImages() const;
  // The caption's rectangle after the box took its part (before glow or focus insets).
  vcl::TRect CaptionRect() const;

 protected:
  // ---- what the two controls differ in ------------------------------------------------------
  // The custom images of the current check state.
  virtual const TkxCheckImageIndexes& CurrentImages() const = 0;
  // The style's box for the current check state.
  virtual void DrawStyledBox(vcl::TCanvas* canvas, const vcl::TRect& rect,
                             TkxsCtrlState state) = 0;
  // What the caption keeps from a custom box W pixels wide: W + 7 (check box), W + 5 (radio).
  virtual int CustomBoxGap() const = 0;

  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;
  TkxsCtrlState GetCtrlState() override;
  void DrawControl(vcl::TCanvas* canvas, TkxsCtrlState state) override;
  bool GetGlowParams(TkxsCtrlState state, TkxGlowParams& params) override;
  void AcceleratorClick() override { ButtonClick(); }
  void ChangeScale(int M, int D, bool isDpiChange) override;

  // Runs the click of the button base (OnClick or the action) with the guard held, so a
  // handler that changes the check state does not click again from inside its own click; the
  // guard is restored however the handler leaves.
  void FireClick();

  TkxCheckImageIndexes FCheckedImages;
  TkxCheckImageIndexes FUnCheckedImages;
  bool FClickDisabled = false;

 private:
  void SetIndex(int& field, int value);
  // The box rectangle and the caption rectangle for the whole client area.
  void SplitBox(vcl::TRect& box, vcl::TRect& caption) const;

  vcl::TAlignment FAlignment = vcl::taRightJustify;
  bool FUseFontColorToStyleColor = false;
  TkxCustomImageCollection* FCustomImages = nullptr;
};

// A check box with an optional third, grayed state.
class TkxCheckBox : public TkxCustomCheckBox {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // An unchecked two-state check box owned by `owner`.
  explicit TkxCheckBox(vcl::TComponent* owner);

  // The check state: unchecked (the default), checked or grayed (mixed).
  vcl::TCheckBoxState State() const { return FState; }
  // A new value repaints and, unless ClickDisabled, fires OnClick once.
  virtual void SetState(vcl::TCheckBoxState value);
  // Whether State is cbChecked; setting true checks, false unchecks (as SetState).
  bool Checked() const { return FState == vcl::cbChecked; }
  void SetChecked(bool value) { SetState(value ? vcl::cbChecked : vcl::cbUnchecked); }
  // Whether a click passes through cbGrayed (unchecked, grayed, checked).
  bool AllowGrayed() const { return FAllowGrayed; }
  void SetAllowGrayed(bool value) { FAllowGrayed = value; }
  int CustomGrayedImageIndex() const { return FGrayedImages.Normal; }
  void SetCustomGrayedImageIndex(int v) { SetGrayedIndex(FGrayedImages.Normal, v); }
  int CustomGrayedImageHotIndex() const { return FGrayedImages.Hot; }
  void SetCustomGrayedImageHotIndex(int v) { SetGrayedIndex(FGrayedImages.Hot, v); }
  int CustomGrayedImagePressedIndex() const { return FGrayedImages.Pressed; }
  void SetCustomGrayedImagePressedIndex(int v) { SetGrayedIndex(FGrayedImages.Pressed, v); }
  int CustomGrayedImageDisabledIndex() const { return FGrayedImages.Disabled; }
  void SetCustomGrayedImageDisabledIndex(int v) { SetGrayedIndex(FGrayedImages.Disabled, v); }

  // Advances the check cycle, then fires OnClick (or the action) once.
  void ButtonClick() override;

 protected:
  const TkxCheckImageIndexes& CurrentImages() const override;
  void DrawStyledBox(vcl::TCanvas* canvas, const vcl::TRect& rect, TkxsCtrlState state) override;
  int CustomBoxGap() const override { return 7; }
  // A check box with its checked or mixed state and its "toggle" action.
  void DescribeAccessible(vcl::TAccessibleInfo& info) override;

 private:
  void SetGrayedIndex(int& field, int value);
  vcl::TCheckBoxState FState = vcl::cbUnchecked;
  bool FAllowGrayed = false;
  TkxCheckImageIndexes FGrayedImages;
};

// A radio button, one of the radio buttons of its parent.
class TkxRadioButton : public TkxCustomCheckBox {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // An unchecked radio button owned by `owner`.
  explicit TkxRadioButton(vcl::TComponent* owner);

  // Whether the button is the checked one of its parent's radio buttons. Default false.
  bool Checked() const { return FChecked; }
  // Checking unchecks every other radio button of the same parent (graphic and windowed
  // children alike) without their OnClick; radio buttons of other parents keep their state.
  void SetChecked(bool value);

  // Checks an unchecked button and fires OnClick; a checked one does nothing.
  void ButtonClick() override;

 protected:
  const TkxCheckImageIndexes& CurrentImages() const override;
  void DrawStyledBox(vcl::TCanvas* canvas, const vcl::TRect& rect, TkxsCtrlState state) override;
  int CustomBoxGap() const override { return 5; }
  // A radio button with its checked state and its "click" action.
  void DescribeAccessible(vcl::TAccessibleInfo& info) override;
  // The radio buttons of one parent are a group: the arrow keys move the check and the focus
  // through it, and Tab stops only at its checked button (the first when none is checked).
  void WndProc(vcl::TMessage& message) override;

 private:
  // The focusable radio buttons of this one's parent, in tab order.
  std::vector<TkxRadioButton*> Group();
  // Whether Tab stops here: the group's checked button, or its first when none is checked.
  bool IsGroupTabStop();
  bool FChecked = false;
};

}  // namespace kx
