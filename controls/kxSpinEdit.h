// TkxSpinEdit: a numeric edit whose two embedded buttons step its value, stacked at the far
// end (kxupkDefault) or at both ends (kxupkLeftRight). The value is an integer or a float with
// a fixed number of decimals, clamped to MinValue .. MaxValue; typed characters are filtered,
// and the value can be shown grouped with two decimals while the edit is not focused.
#pragma once
#include "controls/kxEdits.h"
#include "controls/kxWheelNotch.h"

namespace kx {

// How the value shows while the edit is not focused: as typed, or grouped with two decimals.
enum TkxNumEditDisplayType { kxedtNumeric, kxedtCurrency };
// The names under which display types, button layouts and value types are stored in window
// descriptions.
constexpr vcl::TEnumNames EnumNames(TkxNumEditDisplayType) {
  return {u"TkxNumEditDisplayType", u"kxedtNumeric kxedtCurrency"};
}
// Where the two buttons go: stacked at the far end, or down at the left and up at the right.
enum TkxUpDownKind { kxupkDefault, kxupkLeftRight };
// The names of the button layouts in window descriptions.
constexpr vcl::TEnumNames EnumNames(TkxUpDownKind) {
  return {u"TkxUpDownKind", u"kxupkDefault kxupkLeftRight"};
}
// Whole numbers (no decimal separator accepted, shown rounded), or Decimal places.
enum TkxValueType { kxvtInteger, kxvtFloat };
// The names of the value types in window descriptions.
constexpr vcl::TEnumNames EnumNames(TkxValueType) {
  return {u"TkxValueType", u"kxvtInteger kxvtFloat"};
}

// The spin edit (see the file's comment).
class TkxSpinEdit : public TkxCustomEdit {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // An integer edit showing 0, unbounded (MinValue = MaxValue = 0), with stacked buttons.
  explicit TkxSpinEdit(vcl::TComponent* owner);

  // The largest magnitude an integer value takes.
  static constexpr double kIntLimit = 2147483647.0;

  // The step of the buttons, the Up and Down keys and one wheel notch; taken as given (0 makes
  // them do nothing, a negative step reverses them). Default 1.
  double Increment() const { return FIncrement; }
  void SetIncrement(double v) { FIncrement = v; }
  // Where the buttons go; a change lays out the buttons and the text area again.
  TkxUpDownKind UpDownKind() const { return FUpDownKind; }
  void SetUpDownKind(TkxUpDownKind v);
  // The decimal places a float value is shown with. Default 2.
  int Decimal() const { return FDecimal; }
  // 0 .. 15 decimals; values outside are clamped.
  void SetDecimal(int v);
  // Integer (the default) or float; a float is shown with Decimal places.
  TkxValueType ValueType() const { return FValueType; }
  void SetValueType(TkxValueType v) { FValueType = v; }
  // The range of Value; equal bounds (both 0 by default) leave it unbounded.
  // Plain stores: the current value is not clamped again.
  double MinValue() const { return FMinValue; }
  void SetMinValue(double v) { FMinValue = v; }
  double MaxValue() const { return FMaxValue; }
  void SetMaxValue(double v) { FMaxValue = v; }
  // Whether the wheel steps the value while the edit has the focus. Default true.
  bool MouseWheelSupport() const { return FMouseWheelSupport; }
  void SetMouseWheelSupport(bool v) { FMouseWheelSupport = v; }
  // The number; setting clamps it (CheckValue) and writes the text. NaN is not taken.
  double Value() const { return FValue; }
  void SetValue(double v);
  // How the value shows while the edit is not focused. Default kxedtNumeric.
  TkxNumEditDisplayType DisplayType() const { return FDisplayType; }
  // Currency also sets Decimal to 2.
  void SetDisplayType(TkxNumEditDisplayType v);

  // Value rounded to the nearest integer (ties to even), saturated to the integer range.
  int ValueAsInt() const;
  // Whether the edit's current text is a number in the making that can be read.
  bool IsNumText(const vcl::String& text) const;
  // Whether the text was edited by the user (Modified), or a user's step is being applied (so
  // that an OnChange handler can tell a step from a value set by code).
  bool IsModified() const { return Modified() || FIsModified; }
  // The value limited by the integer range (integer values) and MinValue / MaxValue.
  double CheckValue(double v) const;

  // One step by Increment, as the user makes it (a read-only edit refuses it).
  void StepUp() { Step(FIncrement); }
  void StepDown() { Step(-FIncrement); }

  // Whether the user's steps are refused; ReadOnly unless a descendant says otherwise.
  virtual bool IsEditReadOnly() { return ReadOnly(); }
  // The text area: the client area less the buttons' room.
  void GetEditRect(vcl::TRect& r) override;

 protected:
  bool CanScaleButtons() override { return false; }
  bool DrawCustomText(vcl::HDC dc) override;
  void Change() override;
  void KeyDown(vcl::Word& key, vcl::TShiftState shift) override;
  void KeyPress(vcl::Char& key) override;
  void WndProc(vcl::TMessage& message) override;

 private:
  void SetupButtons();
  void Step(double delta);
  void UpClick(vcl::TObject*) { StepUp(); }
  void DownClick(vcl::TObject*) { StepDown(); }
  // The text the value is shown with while focused.
  vcl::String ValueText(double v) const;
  // Writes the text from code without parsing it back.
  void WriteText(const vcl::String& text);
  // Whether the typed character is refused.
  bool RejectsChar(vcl::Char c);
  void FocusLost();

  TkxNumEditDisplayType FDisplayType = kxedtNumeric;
  TkxUpDownKind FUpDownKind = kxupkDefault;
  bool StopCheck = false;
  bool FromEdit = false;
  double FMinValue = 0;
  double FMaxValue = 0;
  double FValue = 0;
  int FDecimal = 2;
  TkxValueType FValueType = kxvtInteger;
  double FIncrement = 1.0;
  bool FIsModified = false;
  bool FMouseWheelSupport = true;
  bool FCheckIsReadOnly = false;
  TkxWheelNotch FWheel;  // sub-notch turns (touch pads) add up to a step
};

// Paints a value as currency (",0.00": grouped, two decimals) on one line, right-aligned in the
// edit's text rectangle, in the edit's font colour or its style's edit text colour: how a
// numeric edit shows its value while it does not have the focus.
void DrawCurrencyText(TkxCustomEdit* edit, vcl::HDC dc, double value);

// Registers TkxSpinEdit with the streaming system (the library's start-up calls it).
void RegisterKxSpinEditClasses();

}  // namespace kx
