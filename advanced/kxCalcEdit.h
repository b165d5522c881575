// The calculator edit: TkxCalcEdit, a numeric edit whose right button drops a small pocket
// calculator; the calculator's keys (TCalcButton), its engine and key panel
// (TCalculatorPanel) and the non-activating pop-up holding display and panel
// (TkxPopupCalculatorForm).
#pragma once
#include <memory>

#include "controls/kxButtons.h"
#include "controls/kxPanels.h"
#include "controls/kxSpinEdit.h"

namespace kx {

class TkxLabel;
class TkxCalcEdit;

// The calculator engine's state.
enum TkxCalcState {
  csFirst,  // the next digit starts a new number
  csValid,  // a number is being entered
  csError   // the display shows "Error"
};

// The calculator's keys: none, the digits, sign, decimal separator, the four operators, square
// root, percent, reciprocal, equals, backspace, clear, the memory keys (M+, MS, MR, MC), OK and
// Cancel.
enum TkxCalcBtnKind {
  cbNone, cbNum0, cbNum1, cbNum2, cbNum3, cbNum4, cbNum5, cbNum6, cbNum7, cbNum8, cbNum9,
  cbSgn, cbDcm, cbDiv, cbMul, cbSub, cbAdd, cbSqr, cbPcnt, cbRev, cbEql, cbBck, cbClr,
  cbMP, cbMS, cbMR, cbMC, cbOk, cbCancel
};

// The background of the drop-down calculator: a panel colour or the styled form background.
enum TkxCalcBackgroundStyle { kxcbsPanel, kxcbsFormBackground };
// The names under which calculator backgrounds are stored in window descriptions.
constexpr vcl::TEnumNames EnumNames(TkxCalcBackgroundStyle) {
  return {u"TkxCalcBackgroundStyle", u"kxcbsPanel kxcbsFormBackground"};
}
// The face of the calculator's keys: push buttons, or tool buttons that show a face only while hot.
enum TkxCalcButtonStyle { kxcbsPushButton, kxcbsToolButton };
// The names under which calculator key faces are stored in window descriptions.
constexpr vcl::TEnumNames EnumNames(TkxCalcButtonStyle) {
  return {u"TkxCalcButtonStyle", u"kxcbsPushButton kxcbsToolButton"};
}

// One key of the calculator. It never takes the focus. Tag carries the key's position in the
// typed-key map (the digit for digit keys), -1 for keys without a typed character.
class TCalcButton : public TkxButton {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // A key of `kind`.
  TCalcButton(vcl::TComponent* owner, TkxCalcBtnKind kind);
  // The key's kind.
  TkxCalcBtnKind Kind() const { return FKind; }

 private:
  TkxCalcBtnKind FKind;
};

// The key panel and the engine. The display text is FText; FControl (the display strip)
// mirrors it. Keys arrive as characters through CalcKey: digits, the decimal separator, "_"
// (sign), "/", "*", "-", "+", "Q" (square root), "%", "R" (reciprocal), "=", backspace, "C",
// Enter, Escape, Ctrl+C and Ctrl+V. Operators apply left to right, without precedence.
class TCalculatorPanel : public TkxPanel {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // Builds the memory label and the 28 keys at 96 pixels per inch.
  explicit TCalculatorPanel(vcl::TComponent* owner);

  // The typed-key map: a key's position in it is the Tag of its button.
  static constexpr vcl::Char kKeyMap[] = u"0123456789_./*-+Q%R=\bC";

  // Processes one key character.
  void CalcKey(vcl::Char key);
  // Maps a typed key to its button and clicks it; keys without a button go to CalcKey.
  void CalcKeyPress(vcl::TObject* sender, vcl::Char& key);
  // Clicks a command or memory key as the user would.
  void DoButtonClick(TkxCalcBtnKind kind);
  // The key of a kind, or nullptr.
  TCalcButton* Key(TkxCalcBtnKind kind) const;

  // 0 in the error state or when the text does not read as a number; never raises.
  double DisplayValue() const;
  // Shows the value with max(Precision, 2) significant digits; a value that is not finite
  // (an overflow) is an error.
  void SetDisplayValue(double v);

  // The display text ("0" at first, "Error" in the error state).
  const vcl::String& Text() const { return FText; }
  // The engine's state, and the pending operator ('=' for none); set to continue from a shown
  // value.
  TkxCalcState Status() const { return FStatus; }
  void SetStatus(TkxCalcState v) { FStatus = v; }
  vcl::Char Operator() const { return FOperator; }
  void SetOperator(vcl::Char v) { FOperator = v; }
  // The memory value; the memory label shows while it is not 0.
  double Memory() const { return FMemory; }
  void SetMemory(double v);
  // Significant digits shown (see SetDisplayValue), clamped to 0..255. Default 15.
  int Precision() const { return FPrecision; }
  void SetPrecision(int v);
  // Beeps when the engine enters the error state. Default true.
  bool BeepOnError() const { return FBeepOnError; }
  void SetBeepOnError(bool v) { FBeepOnError = v; }
  // The control whose text mirrors the display (free-notified); nullptr for none.
  vcl::TControl* DisplayControl() const { return FControl; }
  void SetDisplayControl(vcl::TControl* v);
  // The "M" label that shows while Memory is not 0.
  TkxLabel* MemoryLabel() const { return FMemoryLabel; }
  // Animates the keys' state changes. Default false.
  bool ButtonAnimation() const { return FButtonAnimation; }
  void SetButtonAnimation(bool v);
  // Lays the keys out left to right or mirrored for a right-to-left reading order.
  void SetMirrored(bool v);

  // Fired when the engine enters the error state; OnOk and OnCancel when the OK or Cancel key is
  // clicked; OnResult after Enter, "%" or "=" gave a result.
  const vcl::TNotifyEvent& OnError() const { return FOnError; }
  void SetOnError(const vcl::TNotifyEvent& e) { FOnError = e; }
  const vcl::TNotifyEvent& OnOk() const { return FOnOk; }
  void SetOnOk(const vcl::TNotifyEvent& e) { FOnOk = e; }
  const vcl::TNotifyEvent& OnCancel() const { return FOnCancel; }
  void SetOnCancel(const vcl::TNotifyEvent& e) { FOnCancel = e; }
  const vcl::TNotifyEvent& OnResult() const { return FOnResult; }
  void SetOnResult(const vcl::TNotifyEvent& e) { FOnResult = e; }
  // Fired after every change of Text; OnDisplayChange after SetDisplayValue showed a new value.
  const vcl::TNotifyEvent& OnTextChange() const { return FOnTextChange; }
  void SetOnTextChange(const vcl::TNotifyEvent& e) { FOnTextChange = e; }
  const vcl::TNotifyEvent& OnDisplayChange() const { return FOnDisplayChange; }
  void SetOnDisplayChange(const vcl::TNotifyEvent& e) { FOnDisplayChange = e; }
  // Fired with each key character CalcKey receives, before it is processed.
  const vcl::TKeyPressEvent& OnCalcKey() const { return FOnCalcKey; }
  void SetOnCalcKey(const vcl::TKeyPressEvent& e) { FOnCalcKey = e; }

 protected:
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

 private:
  void ButtonClicked(vcl::TObject* sender);
  void SetText(const vcl::String& text);
  void StartNumber();
  void Error();
  void Clear();
  void Beep();
  void Paste();
  void UpdateMemoryLabel();

  vcl::String FText = u"0";
  TkxCalcState FStatus = csFirst;
  vcl::Char FOperator = u'=';
  double FOperand = 0;
  double FMemory = 0;
  int FPrecision = 15;
  bool FBeepOnError = true;
  bool FMirrored = false;
  TkxLabel* FMemoryLabel = nullptr;
  vcl::TNotifyEvent FOnError, FOnOk, FOnCancel, FOnResult, FOnTextChange, FOnDisplayChange;
  vcl::TKeyPressEvent FOnCalcKey;
  vcl::TControl* FControl = nullptr;
  bool FButtonAnimation = false;
};

// The drop-down: a flat-bordered pop-up window that never takes the activation, holding the
// display strip over the key panel.
class TkxPopupCalculatorForm : public TkxPanel {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // A hidden pop-up with its display strip and key panel.
  explicit TkxPopupCalculatorForm(vcl::TComponent* owner);

  // Places the window at a screen point and shows it without activation; size unchanged.
  void Show(int X, int Y);
  // Hides it without activation.
  void Hide();

  // The edit that drops the calculator, the key panel and the display strip.
  ///@{
  TkxCalcEdit* CalcEdit = nullptr;
  TCalculatorPanel* FCalcPanel = nullptr;
  TkxPanel* FDisplayLabel = nullptr;
  ///@}

 protected:
  void CreateParams(vcl::TCreateParams& params) override;
  void WMMouseActivate(vcl::TMessage& message) override;

 private:
  void Accept(vcl::TObject* sender);
  void Cancel(vcl::TObject* sender);
};

// A numeric edit whose right button drops a pocket calculator; the calculator's OK (or Enter) takes
// its display value into Value. Typing is limited to what can still make a number.
class TkxCalcEdit : public TkxCustomEdit {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // An edit showing 0 with its calculator button.
  explicit TkxCalcEdit(vcl::TComponent* owner);
  ~TkxCalcEdit() override;

  // How the value is shown (numeric, currency and the like). Default kxedtNumeric.
  TkxNumEditDisplayType DisplayType() const { return FDisplayType; }
  // Currency also sets Decimal to 2.
  void SetDisplayType(TkxNumEditDisplayType v);
  // Significant digits of the shown value, 0..255. Default 15.
  int Precision() const { return FPrecision; }
  // 0 .. 255 (the calculator uses at least 2).
  void SetPrecision(int v);
  // Digits after the decimal separator, 0..15. Default 2.
  int Decimal() const { return FDecimal; }
  // 0 .. 15 decimals.
  void SetDecimal(int v);
  // Plain stores: the current value is not clamped again. Inactive while equal.
  double MinValue() const { return FMinValue; }
  void SetMinValue(double v) { FMinValue = v; }
  double MaxValue() const { return FMaxValue; }
  void SetMaxValue(double v) { FMaxValue = v; }
  // A step value kept for window descriptions (the calculator edit has no step keys). Default 1.
  double Increment() const { return FIncrement; }
  void SetIncrement(double v) { FIncrement = v; }
  // Whether the value is a whole number or a floating-point one. Default kxvtFloat.
  TkxValueType ValueType() const { return FValueType; }
  // Integer rounds Increment to a whole number (0 becomes 1).
  void SetValueType(TkxValueType v);
  // The value; setting clamps it (see CheckValue) and shows it. Not-a-number and infinities are
  // ignored.
  double Value() const { return FValue; }
  void SetValue(double v);
  // The drop-down calculator's look, applied at each drop-down: key animation, background, key
  // face, wallpaper (free-notified; -1 for none) and font.
  bool CalcButtonAnimation() const { return FCalcButtonAnimation; }
  void SetCalcButtonAnimation(bool v) { FCalcButtonAnimation = v; }
  TkxCalcBackgroundStyle CalcBackgroundStyle() const { return FCalcBackgroundStyle; }
  void SetCalcBackgroundStyle(TkxCalcBackgroundStyle v) { FCalcBackgroundStyle = v; }
  TkxCalcButtonStyle CalcButtonStyle() const { return FCalcButtonStyle; }
  void SetCalcButtonStyle(TkxCalcButtonStyle v) { FCalcButtonStyle = v; }
  TkxCustomImageCollection* CalcWallpapers() const { return FCalcWallpapers; }
  void SetCalcWallpapers(TkxCustomImageCollection* v);
  int CalcWallpaperIndex() const { return FCalcWallpaperIndex; }
  void SetCalcWallpaperIndex(int v) { FCalcWallpaperIndex = v; }
  vcl::TFont* CalcFont() const { return FCalcFont.get(); }
  void SetCalcFont(vcl::TFont* v) { FCalcFont->Assign(v); }

  // The drop-down calculator.
  TkxPopupCalculatorForm* Calculator() const { return FCalc; }
  // Whether the calculator is open.
  bool IsPopupVisible() const;
  // Whether the text is a number in the making that reads as one.
  bool IsNumText(const vcl::String& text) const;
  // The value clamped to MinValue .. MaxValue (when they differ).
  double CheckValue(double v) const;
  // Opens the calculator when closed, closes it when open.
  void ButtonClick(vcl::TObject* sender = nullptr);
  // Opens the calculator below the edit (above it where the work area ends) with the value shown;
  // CloseUp closes it without taking its value.
  void DropDown();
  void CloseUp();
  // The calculator's "OK": its display value becomes Value, then it closes.
  void AcceptCalculator();

  // Whether the value is protected from the user (the calculator cannot set it).
  virtual bool IsReadOnly() { return ReadOnly(); }

 protected:
  bool DrawCustomText(vcl::HDC dc) override;
  void Change() override;
  void KeyDown(vcl::Word& key, vcl::TShiftState shift) override;
  void KeyPress(vcl::Char& key) override;
  void ChangeScale(int M, int D, bool isDpiChange) override;
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;
  void WndProc(vcl::TMessage& message) override;

 private:
  vcl::String ValueText(double v) const;
  void WriteText(const vcl::String& text);
  bool RejectsChar(vcl::Char c);
  void FocusLost();

  TkxNumEditDisplayType FDisplayType = kxedtNumeric;
  double FMemory = 0;
  int FPrecision = 15;
  TkxPopupCalculatorForm* FCalc = nullptr;
  bool StopCheck = false;
  bool FromEdit = false;
  int FDecimal = 2;
  double FMinValue = 0;
  double FMaxValue = 0;
  double FIncrement = 1.0;
  TkxValueType FValueType = kxvtFloat;
  double FValue = 0;
  bool FCalcButtonAnimation = false;
  TkxCalcBackgroundStyle FCalcBackgroundStyle = kxcbsPanel;
  TkxCustomImageCollection* FCalcWallpapers = nullptr;
  int FCalcWallpaperIndex = -1;
  TkxCalcButtonStyle FCalcButtonStyle = kxcbsPushButton;
  bool FCheckIsReadOnly = false;
  std::unique_ptr<vcl::TFont> FCalcFont;
};

// Registers the calculator edit's classes for window descriptions; InitializeCalcEdit calls it,
// FinalizeCalcEdit has nothing to undo.
void RegisterKxCalcEditClasses();
void InitializeCalcEdit();
void FinalizeCalcEdit();

}  // namespace kx
