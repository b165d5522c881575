// TkxTrackEdit: an edit for an integer in MinValue .. MaxValue whose right button opens a
// pop-up track bar (TkxPopupTrackBar) below the edit, or above it where the work area ends.
// The focus stays in the edit while the pop-up is open; Escape, a focus loss, a cancel-mode
// notice and a second click of the button close it.
#pragma once
#include "controls/kxEdits.h"
#include "controls/kxTrackBars.h"

namespace kx {

class TkxTrackEdit : public TkxCustomEdit {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  explicit TkxTrackEdit(vcl::TComponent* owner);

  int Increment() const { return FIncrement; }
  void SetIncrement(int v) { FIncrement = v; }
  bool SupportUpDownKeys() const { return FSupportUpDownKeys; }
  void SetSupportUpDownKeys(bool v) { FSupportUpDownKeys = v; }
  TkxTrackBarPopupPos PopupKind() const { return FPopupKind; }
  void SetPopupKind(TkxTrackBarPopupPos v) { FPopupKind = v; }
  bool JumpWhenClick() const { return FPopupTrackBar->JumpWhenClick(); }
  void SetJumpWhenClick(bool v) { FPopupTrackBar->SetJumpWhenClick(v); }
  // 0: the edit's width / a height from the edit's.
  int TrackBarWidth() const { return FTrackBarWidth; }
  void SetTrackBarWidth(int v);
  int TrackBarHeight() const { return FTrackBarHeight; }
  void SetTrackBarHeight(int v);
  bool DblClickShowTrackBar() const { return FDblClickShowTrackBar; }
  void SetDblClickShowTrackBar(bool v) { FDblClickShowTrackBar = v; }
  // Plain stores: the value is not clamped again.
  int MinValue() const { return FMinValue; }
  void SetMinValue(int v) { FMinValue = v; }
  int MaxValue() const { return FMaxValue; }
  void SetMaxValue(int v) { FMaxValue = v; }
  int Value() const { return FValue; }
  void SetValue(int v);

  // Whether the text is a number in the making that can be read.
  static bool IsNumText(const vcl::String& text);
  // Clamped into MinValue .. MaxValue unless the two are equal.
  int CheckValue(vcl::Int64 v) const;

  TkxPopupTrackBar* PopupTrackBar() const { return FPopupTrackBar; }
  bool DroppedDown() const { return FPopupTrackBar->Visible(); }
  void DropDown();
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

void RegisterKxTrackEditClasses();

}  // namespace kx
