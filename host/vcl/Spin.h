// TSpinEdit: an edit for a whole number with up and down buttons inside its right edge. The
// buttons, the arrow keys, Page Up/Down and the wheel step Value by Increment within MinValue ..
// MaxValue; only digits (and a minus sign where the range allows one) can be typed.
#pragma once
#include "host/vcl/ComCtrls.h"
#include "host/vcl/Edits.h"

namespace vcl {

class TSpinEdit : public TCustomEdit {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  explicit TSpinEdit(TComponent* owner);

  // The range; MinValue and MaxValue both 0 set no limit. Setting either keeps Value inside
  // the new range (a minimum above the maximum leaves the range to the one set last).
  int MinValue() const { return FMinValue; }
  void SetMinValue(int v);
  int MaxValue() const { return FMaxValue; }
  void SetMaxValue(int v);
  // The step of the buttons and the arrow keys (Page Up/Down step ten times it); below 1 it is 1.
  int Increment() const { return FIncrement; }
  void SetIncrement(int v) { FIncrement = v < 1 ? 1 : v; }
  // The number in the text, kept inside the range; text that is no number reads as MinValue.
  int Value() const;
  // Writes the value, kept inside the range, as the text.
  void SetValue(int v);
  // Off, the text cannot be typed into; the buttons and keys still step.
  bool EditorEnabled() const { return FEditorEnabled; }
  void SetEditorEnabled(bool v) { FEditorEnabled = v; }
  // The value within the range.
  int CheckValue(int v) const;
  // A step as the user makes it (refused while ReadOnly): Increment times the count, up or down.
  void Step(int count);
  // The up/down buttons, a child of the edit.
  TUpDown* Button() const { return FButton; }

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void Loaded() override;
  void Resize() override;
  void KeyDown(Word& key, TShiftState shift) override;
  void KeyPress(Char& key) override;
  bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) override;
  void CMExit(TMessage& message) override;

 private:
  void ButtonClick(TObject* sender, TUDBtnType button);
  void PlaceButton();
  bool Limited() const { return FMinValue != 0 || FMaxValue != 0; }

  int FMinValue = 0, FMaxValue = 0, FIncrement = 1;
  bool FEditorEnabled = true;
  TUpDown* FButton = nullptr;
  int FWheel = 0;  // wheel turns short of a notch
};

void RegisterSpinClasses();

}  // namespace vcl
