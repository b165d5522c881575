// TkxSpinEdit: a numeric edit whose two embedded buttons step its value, stacked at the far
// end (kxupkDefault) or at both ends (kxupkLeftRight). The value is an integer or a float with
// a fixed number of decimals, clamped to MinValue .. MaxValue; typed characters are filtered,
// and the value can be shown grouped with two decimals while the edit is not focused.
#pragma once
#include "controls/kxEdits.h"
#include "controls/kxWheelNotch.h"

namespace kx {

enum TkxNumEditDisplayType { kxedtNumeric, kxedtCurrency };
constexpr vcl::TEnumNames EnumNames(TkxNumEditDisplayType) {
  return {u"TkxNumEditDisplayType", u"kxedtNumeric kxedtCurrency"};
}
enum TkxUpDownKind { kxupkDefault, kxupkLeftRight };
constexpr vcl::TEnumNames EnumNames(TkxUpDownKind) {
  return {u"TkxUpDownKind", u"kxupkDefault kxupkLeftRight"};
}
enum TkxValueType { kxvtInteger, kxvtFloat };
constexpr vcl::TEnumNames EnumNames(TkxValueType) {
  return {u"TkxValueType", u"kxvtInteger kxvtFloat"};
}

class TkxSpinEdit : public TkxCustomEdit {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  explicit TkxSpinEdit(vcl::TComponent* owner);

  // The largest magnitude an integer value takes.
  static constexpr double kIntLimit = 2147483647.0;

  double Increment() const { return FIncrement; }
  void SetIncrement(double v) { FIncrement = v; }
  TkxUpDownKind UpDownKind() const { return FUpDownKind; }
  void SetUpDownKind(TkxUpDownKind v);
  int Decimal() const { return FDecimal; }
  // 0 .. 15 decimals.
  void SetDecimal(int v);
  TkxValueType ValueType() const { return FValueType; }
  void SetValueType(TkxValueType v) { FValueType = v; }
  // Plain stores: the current value is not clamped again.
  double MinValue() const { return FMinValue; }
  void SetMinValue(double v) { FMinValue = v; }
  double MaxValue() const { return FMaxValue; }
  void SetMaxValue(double v) { FMaxValue = v; }
  bool MouseWheelSupport() const { return FMouseWheelSupport; }
  void SetMouseWheelSupport(bool v) { FMouseWheelSupport = v; }
  double Value() const { return FValue; }
  void SetValue(double v);
  TkxNumEditDisplayType DisplayType() const { return FDisplayType; }
  // Currency also sets Decimal to 2.
  void SetDisplayType(TkxNumEditDisplayType v);

  // Value rounded to the nearest integer (ties to even), saturated to the integer range.
  int ValueAsInt() const;
  // Whether the edit's current text is a number in the making that can be read.
  bool IsNumText(const vcl::String& text) const;
  bool IsModified() const { return Modified() || FIsModified; }
  // The value limited by the integer range (integer values) and MinValue / MaxValue.
  double CheckValue(double v) const;

  // One step by Increment, as the user makes it (a read-only edit refuses it).
  void StepUp() { Step(FIncrement); }
  void StepDown() { Step(-FIncrement); }

  virtual bool IsEditReadOnly() { return ReadOnly(); }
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

void RegisterKxSpinEditClasses();

}  // namespace kx
