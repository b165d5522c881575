// Track bars: the options of the track and of the thumb (TkxTrackBarTrackOptions,
// TkxTrackBarThumbOptions), TkxCustomTrackBar with its geometry, paint, value and input
// (mouse drag, click to jump, keys, wheel), TkxTrackBar publishing the options and images, and
// TkxPopupTrackBar, the track bar in a pop-up window that never takes the activation or the
// focus (the track edit opens it below or above itself).
#pragma once
#include <memory>

#include "controls/kxCustomControl.h"
#include "controls/kxOptions.h"
#include "controls/kxWheelNotch.h"

namespace kx {

class TkxCustomImageCollection;
// The edit that owns a pop-up track bar; built on the edit with buttons.
class TkxTrackEdit;

// How a track or thumb is drawn: the style's track-bar elements, plain colours, or images of
// the control's CustomImages.
enum TkxTrackStyleKind { kxtsStyled, kxtsColor, kxtsCustomImage };
// The names under which track and thumb looks are stored in window descriptions.
constexpr vcl::TEnumNames EnumNames(TkxTrackStyleKind) {
  return {u"TkxTrackStyleKind", u"kxtsStyled kxtsColor kxtsCustomImage"};
}

// Which edge of its edit a pop-up track bar keeps to.
enum TkxTrackBarPopupPos { kxtbpRight, kxtbpLeft };
// The names under which pop-up sides are stored in window descriptions.
constexpr vcl::TEnumNames EnumNames(TkxTrackBarPopupPos) {
  return {u"TkxTrackBarPopupPos", u"kxtbpRight kxtbpLeft"};
}

// ---- TkxTrackBarTrackOptions ---------------------------------------------------------------
// The track: thickness, end insets, look, colours and images. Every setter stores a different
// value and raises OnChange; sizes below 0 are taken as 0.
class TkxTrackBarTrackOptions : public TkxOptionsPersistent {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // A styled track 10 pixels thick, inset 5 at both ends; `control` maps the colours.
  explicit TkxTrackBarTrackOptions(vcl::TControl* control = nullptr) : FControl(control) {}

  // Every published value of another track options object (not OnChange), one OnChange.
  void Assign(vcl::TPersistent* source) override;
  // The owning control, for the streaming system's names.
  vcl::TPersistent* GetOwner() const override;

  // Thickness across the axis; 0: the whole inner thickness.
  int Size() const { return FSize; }
  void SetSize(int value);
  // Inset of both ends along the axis.
  int Offset() const { return FOffset; }
  void SetOffset(int value);
  // How the track is drawn (see TkxTrackStyleKind). Default kxtsStyled.
  TkxTrackStyleKind StyleKind() const { return FStyleKind; }
  void SetStyleKind(TkxTrackStyleKind value) { Store(FStyleKind, value); }
  // The colours of the kxtsColor track: the track, and its progress part from the minimum to the
  // thumb. Defaults clBtnShadow and clHighlight.
  TColor Color() const { return FColor; }
  void SetColor(TColor value) { Store(FColor, value); }
  TColor ProgressColor() const { return FProgressColor; }
  void SetProgressColor(TColor value) { Store(FProgressColor, value); }
  // Maps the colours through the control's custom style. Default true.
  bool StyleColors() const { return FStyleColors; }
  void SetStyleColors(bool value) { Store(FStyleColors, value); }
  // A frame around the kxtsColor track in this colour, FrameWidth pixels wide; clNone (the default)
  // for none. FrameWidth defaults to 1.
  TColor FrameColor() const { return FFrameColor; }
  void SetFrameColor(TColor value) { Store(FFrameColor, value); }
  int FrameWidth() const { return FFrameWidth; }
  void SetFrameWidth(int value);
  // The images of the control's CustomImages drawn as the kxtsCustomImage track and its progress
  // part; -1 (the defaults) for none.
  int CustomImageIndex() const { return FCustomImageIndex; }
  void SetCustomImageIndex(int value) { Store(FCustomImageIndex, value); }
  int CustomImageProgressIndex() const { return FCustomImageProgressIndex; }
  void SetCustomImageProgressIndex(int value) { Store(FCustomImageProgressIndex, value); }

  // The colours as painted: mapped through the control's style while StyleColors is set.
  TColor GetColor() const;
  TColor GetProgressColor() const;
  TColor GetFrameColor() const;

  // The owning control, whose style maps the colours.
  vcl::TControl* FControl = nullptr;

 private:
  TColor Map(TColor color) const;

  int FSize = 10;
  int FOffset = 5;
  TkxTrackStyleKind FStyleKind = kxtsStyled;
  TColor FColor = vcl::clBtnShadow;
  TColor FProgressColor = vcl::clHighlight;
  bool FStyleColors = true;
  TColor FFrameColor = vcl::clNone;
  int FFrameWidth = 1;
  int FCustomImageIndex = -1;
  int FCustomImageProgressIndex = -1;
};

// ---- TkxTrackBarThumbOptions ---------------------------------------------------------------
// The thumb: look, size (automatic unless Width x Height >= 1), colours and images per state,
// and the cursor shown over it.
class TkxTrackBarThumbOptions : public TkxOptionsPersistent {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // A styled thumb of automatic size; `control` maps the colours.
  explicit TkxTrackBarThumbOptions(vcl::TControl* control = nullptr) : FControl(control) {}

  // Every published value of another thumb options object except Width, Height and OnChange,
  // one OnChange.
  void Assign(vcl::TPersistent* source) override;
  // The owning control, for the streaming system's names.
  vcl::TPersistent* GetOwner() const override;

  // How the thumb is drawn (see TkxTrackStyleKind). Default kxtsStyled.
  TkxTrackStyleKind StyleKind() const { return FStyleKind; }
  void SetStyleKind(TkxTrackStyleKind value) { Store(FStyleKind, value); }
  // Maps the colours through the control's custom style. Default true.
  bool StyleColors() const { return FStyleColors; }
  void SetStyleColors(bool value) { Store(FStyleColors, value); }
  // The thumb's size; both 0 (or any pair whose product is below 1): automatic.
  int Width() const { return FWidth; }
  void SetWidth(int value);
  int Height() const { return FHeight; }
  void SetHeight(int value);
  // Whether Width and Height give the thumb's size (their product is at least 1, computed
  // without overflow).
  bool HasFixedSize() const;
  // The fill of the kxtsColor thumb in each state: normal, hot, pressed (clHighlight by default)
  // and disabled (grey).
  TColor NormalColor() const { return FNormalColor; }
  void SetNormalColor(TColor value) { Store(FNormalColor, value); }
  TColor HotColor() const { return FHotColor; }
  void SetHotColor(TColor value) { Store(FHotColor, value); }
  TColor PressedColor() const { return FPressedColor; }
  void SetPressedColor(TColor value) { Store(FPressedColor, value); }
  TColor DisabledColor() const { return FDisabledColor; }
  void SetDisabledColor(TColor value) { Store(FDisabledColor, value); }
  // The images of the control's CustomImages drawn as the kxtsCustomImage thumb in each state; -1
  // (the defaults) shows the normal one, or none.
  int CustomImageNormalIndex() const { return FCustomImageNormalIndex; }
  void SetCustomImageNormalIndex(int value) { Store(FCustomImageNormalIndex, value); }
  int CustomImageHotIndex() const { return FCustomImageHotIndex; }
  void SetCustomImageHotIndex(int value) { Store(FCustomImageHotIndex, value); }
  int CustomImagePressedIndex() const { return FCustomImagePressedIndex; }
  void SetCustomImagePressedIndex(int value) { Store(FCustomImagePressedIndex, value); }
  int CustomImageDisabledIndex() const { return FCustomImageDisabledIndex; }
  void SetCustomImageDisabledIndex(int value) { Store(FCustomImageDisabledIndex, value); }
  // The cursor over the thumb while UseCursor is set (plain values, no OnChange).
  vcl::TCursor Cursor() const { return FCursor; }
  void SetCursor(vcl::TCursor value) { FCursor = value; }
  bool UseCursor() const { return FUseCursor; }
  void SetUseCursor(bool value) { FUseCursor = value; }

  // The fill of a state (kxsDisabled, kxsPressed, kxsHot, else normal), mapped through the
  // control's style while StyleColors is set.
  TColor GetColor(TkxsCtrlState state) const;
  // The image of a state; a state without its own image shows the normal one.
  int ImageIndex(TkxsCtrlState state) const;

  // The owning control, whose style maps the colours.
  vcl::TControl* FControl = nullptr;

 private:

  TkxTrackStyleKind FStyleKind = kxtsStyled;
  bool FStyleColors = true;
  int FWidth = 0;
  int FHeight = 0;
  TColor FNormalColor = vcl::clHighlight;
  TColor FHotColor = vcl::clHighlight;
  TColor FPressedColor = vcl::clHighlight;
  TColor FDisabledColor = TColor(0x808080);
  int FCustomImageNormalIndex = -1;
  int FCustomImageHotIndex = -1;
  int FCustomImagePressedIndex = -1;
  int FCustomImageDisabledIndex = -1;
  vcl::TCursor FCursor = vcl::crDefault;
  bool FUseCursor = false;
};

// ---- TkxCustomTrackBar ---------------------------------------------------------------------
// A slider keeping an integer Value in MinValue..MaxValue: horizontal (minimum at the left) or
// vertical (minimum at the bottom). The mouse drags the thumb or, with JumpWhenClick, moves
// it to a clicked point; the arrow keys, Home/End and Page Up/Down and the wheel step it.
// A read-only track bar ignores the user but follows Value set from code.
class TkxCustomTrackBar : public TkxCustomControl {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // A focusable horizontal 100 x 20 track bar from 0 to 100 at 50.
  explicit TkxCustomTrackBar(vcl::TComponent* owner);
  ~TkxCustomTrackBar() override;

  // ---- value ---------------------------------------------------------------------------------
  // The range of Value. Defaults 0 and 100.
  int MinValue() const { return FMinValue; }
  // Stores a different minimum, pulls Value into the range without OnChange and repaints.
  void SetMinValue(int value);
  // Stores a different maximum, pulls Value into the range without OnChange and repaints.
  int MaxValue() const { return FMaxValue; }
  void SetMaxValue(int value);
  // The position, always within MinValue .. MaxValue. Default 0.
  int Value() const { return FValue; }
  // Clamps into the range; a different value is stored, repainted and raises OnChange.
  void SetValue(int value);
  // The value whose thumb centre lies `pos` pixels from the minimum's position.
  int GetValueFromPos(int pos) const;

  // ---- options -------------------------------------------------------------------------------
  // Runs the track bar upwards (minimum at the bottom) instead of to the right. Default false.
  bool Vertical() const { return FVertical; }
  void SetVertical(bool value);
  // Ignores the user's mouse, keys and wheel; Value set from code still shows. Default false.
  bool ReadOnly() const { return FReadOnly; }
  // Turning it on ends a drag in progress (the thumb shows released).
  void SetReadOnly(bool value);
  // Draws a focus rectangle while the control has the focus. Default true.
  bool ShowFocusRect() const { return FShowFocusRect; }
  void SetShowFocusRect(bool value);
  // Whether the control takes the focus and the keys (also sets TabStop).
  bool CanFocused() const { return FCanFocused; }
  void SetCanFocused(bool value);
  // Whether the mouse can drag the thumb. Default true.
  bool MouseSupport() const { return FMouseSupport; }
  void SetMouseSupport(bool value) { FMouseSupport = value; }
  // A click beside the thumb moves it there (else such a click does nothing). Default false.
  bool JumpWhenClick() const { return FJumpWhenClick; }
  void SetJumpWhenClick(bool value) { FJumpWhenClick = value; }
  // The wheel steps the value by one per notch (default true); MouseWheelOpposite reverses the
  // direction (default false).
  bool MouseWheelSupport() const { return FMouseWheelSupport; }
  void SetMouseWheelSupport(bool value) { FMouseWheelSupport = value; }
  bool MouseWheelOpposite() const { return FMouseWheelOpposite; }
  void SetMouseWheelOpposite(bool value) { FMouseWheelOpposite = value; }
  // Recaptures the background and repaints when changed.
  void SetTransparentBackground(bool value) override;

  // The track's and the thumb's options; setting copies the given options. A change repaints.
  TkxTrackBarTrackOptions* TrackOptions() const { return FTrackOptions.get(); }
  void SetTrackOptions(TkxTrackBarTrackOptions* value) { FTrackOptions->Assign(value); }
  TkxTrackBarThumbOptions* ThumbOptions() const { return FThumbOptions.get(); }
  void SetThumbOptions(TkxTrackBarThumbOptions* value) { FThumbOptions->Assign(value); }
  // The collection of the track's, the thumb's and the background's images (free-notified); nullptr
  // for none.
  TkxCustomImageCollection* CustomImages() const { return FCustomImages; }
  void SetCustomImages(TkxCustomImageCollection* value);
  // The image of CustomImages drawn over the background; -1 (the default) for none.
  int CustomBackgroundImageIndex() const { return FCustomBackgroundImageIndex; }
  void SetCustomBackgroundImageIndex(int value);

  // ---- events --------------------------------------------------------------------------------
  // Every change of Value.
  const vcl::TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(const vcl::TNotifyEvent& e) { FOnChange = e; }
  // The end of a user's change: a drag released, a key or a wheel step.
  const vcl::TNotifyEvent& OnLastChange() const { return FOnLastChange; }
  void SetOnLastChange(const vcl::TNotifyEvent& e) { FOnLastChange = e; }
  // The thumb was pressed to start a drag.
  const vcl::TNotifyEvent& OnStartDragButton() const { return FOnStartDragButton; }
  void SetOnStartDragButton(const vcl::TNotifyEvent& e) { FOnStartDragButton = e; }

  // ---- geometry (read by tests and descendants) ------------------------------------------------
  // Recomputes TrackR, ThumbR, Offset1, Offset2 and BOffset for the current size and value;
  // every paint starts with it.
  void CalcGeometry();
  // The track's and the thumb's rectangles of the last geometry pass (client coordinates).
  const vcl::TRect& TrackRect() const { return TrackR; }
  const vcl::TRect& ThumbRect() const { return ThumbR; }
  // The progress part of the track: from the minimum's end to the thumb's centre.
  vcl::TRect ProgressRect() const;
  // The positions along the axis of the minimum, the maximum and the thumb's centre.
  int MinPos() const { return Offset1; }
  int MaxPos() const { return Offset2; }
  int ThumbPos() const { return BOffset; }
  // Whether the thumb is being dragged.
  bool Dragging() const { return FDown; }
  // Whether the pointer is over the thumb.
  bool ThumbHot() const { return FMouseOver; }

  // Answers the accessibility description (a slider whose value a client can set) and asks for the
  // arrow keys while the control can take the focus and is not read-only.
  void Dispatch(vcl::TMessage& message) override;

 protected:
  // ---- virtual operations ----
  // A track or thumb option changed: repaint.
  virtual void OptionsChanged();
  virtual bool IsReadOnly() { return FReadOnly; }
  // The thumb's rectangle for a track rectangle (its size, then its place for Value).
  virtual void CalcThumbRect(const vcl::TRect& trackRect, vcl::TRect& thumbRect);
  // Raises OnChange.
  virtual void DoChange();

  void DrawBackground(vcl::TCanvas* canvas) override;
  void DrawControl(vcl::TCanvas* canvas, TkxsCtrlState state) override;
  void WndProc(vcl::TMessage& message) override;
  void KeyDown(vcl::Word& key, vcl::TShiftState shift) override;
  void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
  void MouseMove(vcl::TShiftState shift, int x, int y) override;
  void MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
  void ChangeScale(int M, int D, bool isDpiChange) override;
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;
  void CMMouseLeave(vcl::TMessage& message) override;
  void WMMouseWheel(vcl::TMessage& message) override;
  void WMSetFocus(vcl::TMessage& message) override;
  void WMKillFocus(vcl::TMessage& message) override;
  void WMCancelMode(vcl::TMessage& message) override;

  std::unique_ptr<TkxTrackBarTrackOptions> FTrackOptions;
  std::unique_ptr<TkxTrackBarThumbOptions> FThumbOptions;
  bool FClicksDisabled = false;
  bool FShowFocusRect = true;
  bool FCanFocused = true;
  int Offset1 = 0;
  int Offset2 = 0;
  int BOffset = 0;
  vcl::TRect ThumbR;
  vcl::TRect TrackR;
  int FMinValue = 0;
  int FMaxValue = 100;
  int FValue = 50;
  bool FVertical = false;
  bool FMouseSupport = true;
  bool FDown = false;
  bool FMouseOver = false;
  int OMPos = 0;
  int OldBOffset = 0;
  vcl::TNotifyEvent FOnChange;
  vcl::TNotifyEvent FOnLastChange;
  vcl::TNotifyEvent FOnStartDragButton;
  bool FJumpWhenClick = false;
  TkxCustomImageCollection* FCustomImages = nullptr;
  int FCustomBackgroundImageIndex = -1;
  bool FReadOnly = false;
  vcl::TCursor FSaveCursor = vcl::crDefault;
  bool FMouseWheelSupport = true;
  bool FMouseWheelOpposite = false;
  bool FCheckIsReadOnly = false;

 private:
  // Value := v for a value computed from the user's input (64 bits, so steps past the ends of
  // the integer range saturate); nothing happens while IsReadOnly. False when the control
  // went away inside OnChange.
  bool UserSetValue(long long value);
  // Moves the value by `delta` (the user's step) and raises OnLastChange; false when the
  // control went away inside a handler.
  bool UserStep(long long delta);
  // Ends a drag: the thumb shows its hover state for `x`, `y` and the cursor is restored.
  void EndDrag(bool overThumb);
  // Shows or hides the thumb cursor as the mouse enters or leaves the thumb.
  void ShowThumbCursor(bool show);
  void OptionsChangedEvent(vcl::TObject*) { OptionsChanged(); }
  bool FThumbCursorShown = false;
  // Set while the left button's release is handled (its capture change is no lost drag).
  bool FInMouseRelease = false;
  TkxWheelNotch FWheel;  // sub-notch turns (touch pads) add up to a step
};

// ---- TkxTrackBar ---------------------------------------------------------------------------
// The track bar as stored in window descriptions: also publishes the options and the images.
class TkxTrackBar : public TkxCustomTrackBar {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }
  // See TkxCustomTrackBar::TkxCustomTrackBar.
  using TkxCustomTrackBar::TkxCustomTrackBar;
};

// ---- TkxPopupTrackBar ----------------------------------------------------------------------
// A track bar in a pop-up window: with a parent it still has a top-level window of its own,
// owned by the parent's form and placed in screen coordinates, that never takes the activation
// (a click answers MA_NOACTIVATE) or the focus (CanFocused is off). It draws a one-pixel frame
// in the style's clBtnShadow around itself.
class TkxPopupTrackBar : public TkxTrackBar {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // A hidden pop-up track bar that cannot take the focus.
  explicit TkxPopupTrackBar(vcl::TComponent* owner);

  // The edit that opened the pop-up (nullptr: none).
  TkxTrackEdit* TrackEdit = nullptr;

 protected:
  void CreateParams(vcl::TCreateParams& params) override;
  void DrawControl(vcl::TCanvas* canvas, TkxsCtrlState state) override;
  void WMMouseActivate(vcl::TMessage& message) override;
};

// Registers the track bar classes for window descriptions.
void RegisterKxTrackBarClasses();

}  // namespace kx
