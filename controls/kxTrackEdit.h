// TkxTrackEdit: an edit for an integer in MinValue .. MaxValue whose right button opens a
// pop-up track bar (TkxPopupTrackBar) below the edit, or above it where the work area ends.
// The focus stays in the edit while the pop-up is open; Escape, a focus loss, a cancel-mode
// notice and a second click of the button close it.
#pragma once
#include "controls/kxEdits.h"
#include "controls/kxTrackBars.h"

namespace kx {

// The track edit (see the file's comment).
class TkxTrackEdit : public TkxCustomEdit {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // An edit for 0 .. 100 showing 0, with its track-bar button and a hidden pop-up.
  explicit TkxTrackEdit(vcl::TComponent* owner);

  // The step of the Up and Down keys and of one wheel notch (Down and a turn towards the user
  // subtract it); taken as given, 0 makes them do nothing. Default 1.
  int Increment() const { return FIncrement; }
  void SetIncrement(int v) { FIncrement = v; }
  // Whether Up and Down step the value (Alt+Down always opens the pop-up). Default true.
  bool SupportUpDownKeys() const { return FSupportUpDownKeys; }
  void SetSupportUpDownKeys(bool v) { FSupportUpDownKeys = v; }
  // Which edges the pop-up lines up with when its width differs from the edit's: kxtbpRight
  // (the default) the left edges, growing to the right; kxtbpLeft the right edges.
  TkxTrackBarPopupPos PopupKind() const { return FPopupKind; }
  void SetPopupKind(TkxTrackBarPopupPos v) { FPopupKind = v; }
  // The pop-up track bar's JumpWhenClick: a click beside the thumb moves it there.
  bool JumpWhenClick() const { return FPopupTrackBar->JumpWhenClick(); }
  void SetJumpWhenClick(bool v) { FPopupTrackBar->SetJumpWhenClick(v); }
  // The pop-up's size in pixels; 0 (the default) takes the edit's width, and a height of the
  // edit's plus 5 (10 under a custom style) scaled. Negative values are taken as 0.
  int TrackBarWidth() const { return FTrackBarWidth; }
  void SetTrackBarWidth(int v);
  int TrackBarHeight() const { return FTrackBarHeight; }
  void SetTrackBarHeight(int v);
  // A double click in the edit opens the pop-up. Default false.
  bool DblClickShowTrackBar() const { return FDblClickShowTrackBar; }
  void SetDblClickShowTrackBar(bool v) { FDblClickShowTrackBar = v; }
  // The range of Value (defaults 0 and 100); equal bounds leave Value unclamped.
  // Plain stores: the value is not clamped again.
  int MinValue() const { return FMinValue; }
  void SetMinValue(int v) { FMinValue = v; }
  int MaxValue() const { return FMaxValue; }
  void SetMaxValue(int v) { FMaxValue = v; }
  // The number shown; setting clamps it (CheckValue), writes the text and moves an open pop-up.
  int Value() const { return FValue; }
  void SetValue(int v);

  // Whether the text is a number in the making that can be read.
  static bool IsNumText(const vcl::String& text);
  // Clamped into MinValue .. MaxValue unless the two are equal.
  int CheckValue(vcl::Int64 v) const;

  // The pop-up track bar the edit owns.
  TkxPopupTrackBar* PopupTrackBar() const { return FPopupTrackBar; }
  // Whether the pop-up is open.
  bool DroppedDown() const { return FPopupTrackBar->Visible(); }
  // Opens the pop-up with the edit's range and value below the edit (above it where the work
  // area ends); nothing without a window or when open already.
  void DropDown();
  // Closes the pop-up; the focus stays in the edit.
  void CloseUp();

 protected:
  void Change() override;
  void KeyDown(vcl::Word& key, vcl::TShiftState shift) override;
  void KeyPress(vcl::Char& key) override;
  void ChangeScale(int M, int D, bool isDpiChange) override;
  void WndProc(vcl::TMessage& message) override;

 private:
  void ButtonClick(vcl::TObject*);
  void PopupChanged(vcl::TObject*);
  // Adds to the pop-up's value while it is open, else to Value.
  void StepBy(int delta);
  void WriteText(const vcl::String& text);

  int FIncrement = 1;
  bool FSupportUpDownKeys = true;
  TkxTrackBarPopupPos FPopupKind = kxtbpRight;
  int FTrackBarWidth = 0;
  int FTrackBarHeight = 0;
  bool StopCheck = false;
  bool FromEdit = false;
  int FMinValue = 0;
  int FMaxValue = 100;
  int FValue = 0;
  TkxPopupTrackBar* FPopupTrackBar = nullptr;
  bool FDblClickShowTrackBar = false;
  TkxWheelNotch FWheel;  // sub-notch turns (touch pads) add up to a step
};

// Registers TkxTrackEdit with the streaming system (the library's start-up calls it).
void RegisterKxTrackEditClasses();

}  // namespace kx
