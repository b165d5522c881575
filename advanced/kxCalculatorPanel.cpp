// The calculator's keys (TCalcButton) and the key panel with its engine (TCalculatorPanel):
// the layout table, states, operators, percent, square root, reciprocal, sign, precision,
// memory, copy and paste.
#include <algorithm>
#include <cmath>

#include "advanced/kxCalcEdit.h"
#include "controls/kxLabels.h"
#include "host/classes/TypInfo.h"
#include "host/rtl/NumFormat.h"
#include "host/vcl/Edits.h"
#include "host/win/WinUser.h"

namespace kx {

using namespace vcl;

namespace {

// Counts the blanks that Trimmed strips from displayed or pasted text.
bool IsSpace(Char c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0xA0; }

// Returns the text between the first and last non-blank character, so an empty or all-blank string
// gives an empty string, which TryStrToFloat then rejects.
String Trimmed(const String& s) {
  size_t b = 0, e = s.size();
  while (b < e && IsSpace(s[b])) ++b;
  while (e > b && IsSpace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// Removes every occurrence of `what` (nothing when it is empty).
void RemoveAll(String& s, const String& what) {
  // The guard is needed: find of an empty string matches at every position, so the loop below
  // would never end.
  if (what.empty()) return;
  // The search resumes at p itself because erase shifts the following text left; "1,,234" with ","
  // becomes "1234".
  for (size_t p = s.find(what); p != String::npos; p = s.find(what, p)) s.erase(p, what.size());
}

// One row of kLayout: a key kind, its position at 96 pixels per inch and its caption.
struct TKeyPlace {
  TkxCalcBtnKind Kind;
  int X, Y;
  const Char* Caption;  // nullptr: the digit, or the locale's decimal separator
};

// The keys in rows; each stands at (X + 5, Y), 30 x 23 (backspace and clear 46 wide).
constexpr TKeyPlace kLayout[] = {
    {cbOk, 38, 6, u"OK"},     {cbCancel, 71, 6, u"X"},  {cbBck, 104, 6, u"<<"},
    {cbClr, 154, 6, u"C"},    {cbMC, 5, 36, u"MC"},     {cbNum7, 38, 36, nullptr},
    {cbNum8, 71, 36, nullptr}, {cbNum9, 104, 36, nullptr}, {cbDiv, 137, 36, u"/"},
    {cbSqr, 170, 36, u"sqrt"}, {cbMR, 5, 64, u"MR"},    {cbNum4, 38, 64, nullptr},
    {cbNum5, 71, 64, nullptr}, {cbNum6, 104, 64, nullptr}, {cbMul, 137, 64, u"*"},
    {cbPcnt, 170, 64, u"%"},  {cbMS, 5, 92, u"MS"},     {cbNum1, 38, 92, nullptr},
    {cbNum2, 71, 92, nullptr}, {cbNum3, 104, 92, nullptr}, {cbSub, 137, 92, u"-"},
    {cbRev, 170, 92, u"1/x"}, {cbMP, 5, 120, u"MP"},    {cbNum0, 38, 120, nullptr},
    {cbSgn, 71, 120, u"+/-"}, {cbDcm, 104, 120, nullptr}, {cbAdd, 137, 120, u"+"},
    {cbEql, 170, 120, u"="},
};

// The character a key sends to the engine (0: a command key that acts directly).
Char KeyChar(TkxCalcBtnKind kind) {
  // The digit kinds are consecutive, so cbNum7 gives '0' + 7, that is '7'.
  if (kind >= cbNum0 && kind <= cbNum9) return Char(u'0' + (kind - cbNum0));
  switch (kind) {
    case cbSgn: return u'_';
    // The locale's separator, so the key's caption and CalcKey's separator test agree.
    case cbDcm: return FormatSettings().DecimalSeparator;
    case cbDiv: return u'/';
    case cbMul: return u'*';
    case cbSub: return u'-';
    case cbAdd: return u'+';
    case cbSqr: return u'Q';
    case cbPcnt: return u'%';
    case cbRev: return u'R';
    case cbEql: return u'=';
    // Backspace, the same character as '\b' in kKeyMap.
    case cbBck: return 8;
    case cbClr: return u'C';
    // cbNone, the memory keys, OK and Cancel send nothing; DoButtonClick handles them itself.
    default: return 0;
  }
}

}  // namespace

// ---- TCalcButton -----------------------------------------------------------------------------

TCalcButton::TCalcButton(TComponent* owner, TkxCalcBtnKind kind) : TkxButton(owner), FKind(kind) {
  // Keys never take the focus, so typing keeps going to the control that owns the keyboard.
  SetCanFocused(false);
  FControlStyle.Include(csReplicatable);
  FDrawOnBackground = false;
  // The captions are numbers and operators ("1/x", "+/-"): they read left to right whatever
  // the panel's reading order (the panel mirrors the key positions instead).
  SetParentBiDiMode(false);
  SetBiDiMode(bdLeftToRight);
  // kind - 1 is the kind's position in kKeyMap: cbNum0 (1) gets 0, cbSgn (11) gets 10 for '_', and
  // cbBck (21) gets 20 for '\b'. cbNone, cbClr and the later kinds get -1.
  SetTag(kind >= cbNum0 && kind <= cbBck ? NativeInt(kind) - 1 : -1);
}

// ---- TCalculatorPanel --------------------------------------------------------------------------

TCalculatorPanel::TCalculatorPanel(TComponent* owner) : TkxPanel(owner) {
  SetShowCaption(false);
  SetBorderStyle(kxpbsNone);
  FDrawOnBackground = false;
  SetHeight(150);
  // Only the width follows the current scale; the widest rows end at X 205 (170 + 5 + 30, and 154
  // + 5 + 46 for clear).
  SetWidth(int(std::lround(210 * CurrentScaleFactor())) + 5);
  FMemoryLabel = new TkxLabel(this);
  FMemoryLabel->SetParent(this);
  FMemoryLabel->SetBounds(15, 8, 20, 20);
  FMemoryLabel->SetCaption(u"M");
  // Hidden at first because the memory starts at 0; UpdateMemoryLabel shows it later.
  FMemoryLabel->SetVisible(false);
  for (const TKeyPlace& k : kLayout) {
    auto* b = new TCalcButton(this, k.Kind);
    b->SetParent(this);
    // Backspace at X 104 spans 109..155 and clear at 154 spans 159..205.
    const bool wide = k.Kind == cbBck || k.Kind == cbClr;
    b->SetBounds(k.X + 5, k.Y, wide ? 46 : 30, 23);
    // A nullptr caption takes KeyChar's character: the digit, or the locale's decimal separator
    // for cbDcm.
    String caption = k.Caption ? String(k.Caption) : String(1, KeyChar(k.Kind));
    b->SetCaption(caption);
    // Every key reports to ButtonClicked, which dispatches on its kind.
    b->SetOnClick(TNotifyEvent(this, &TCalculatorPanel::ButtonClicked));
  }
}

// Searches the children linearly and returns the first key of that kind; the memory label is
// skipped by the cast.
TCalcButton* TCalculatorPanel::Key(TkxCalcBtnKind kind) const {
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* b = dynamic_cast<TCalcButton*>(Controls(i)); b && b->Kind() == kind) return b;
  return nullptr;
}

// Drops the pointers to a display control or memory label being freed, so SetText and
// UpdateMemoryLabel never touch them afterwards.
void TCalculatorPanel::Notification(TComponent* component, TOperation operation) {
  TkxPanel::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == FControl) FControl = nullptr;
  if (component == FMemoryLabel) FMemoryLabel = nullptr;
}

// The old control's free notification is removed and the new one registered. The new control gets
// the current text at once, because SetText only pushes text that changes.
void TCalculatorPanel::SetDisplayControl(TControl* v) {
  if (FControl == v) return;
  if (FControl) FControl->RemoveFreeNotification(this);
  FControl = v;
  if (FControl) {
    FControl->FreeNotification(this);
    FControl->SetText(FText);
  }
}

// Out-of-range values are clamped: -3 becomes 0 and 300 becomes 255.
void TCalculatorPanel::SetPrecision(int v) { FPrecision = std::clamp(v, 0, 255); }

// Applies the setting to the keys that already exist.
void TCalculatorPanel::SetButtonAnimation(bool v) {
  FButtonAnimation = v;
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* b = dynamic_cast<TCalcButton*>(Controls(i))) b->SetAnimation(v);
}

// The early return keeps a repeated call from flipping the keys back.
void TCalculatorPanel::SetMirrored(bool v) {
  if (FMirrored == v) return;
  FMirrored = v;
  // Every child flips around the panel's vertical centre line.
  const int w = ClientWidth();
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    // For example, with a client width of 215, a key at left 43 and 30 wide moves to 142. Flipping
    // again returns it to 43.
    c->SetLeft(w - c->Left() - c->Width());
  }
}

void TCalculatorPanel::SetMemory(double v) {
  FMemory = v;
  UpdateMemoryLabel();
}

void TCalculatorPanel::UpdateMemoryLabel() {
  if (FMemoryLabel) FMemoryLabel->SetVisible(FMemory != 0);
}

// Unchanged text returns early, so the display control and OnTextChange see only real changes.
void TCalculatorPanel::SetText(const String& text) {
  if (FText == text) return;
  FText = text;
  if (FControl) FControl->SetText(text);
  FOnTextChange(this);
}

// The text is parsed with the locale's settings after trimming, so a text such as "12." still
// reads as 12.
double TCalculatorPanel::DisplayValue() const {
  if (FStatus == csError) return 0;
  double v = 0;
  if (!TryStrToFloat(Trimmed(FText), v, FormatSettings()) || !std::isfinite(v)) return 0;
  return v;
}

// Uses the general format with at least 2 significant digits; with Precision 15, 1/3 shows as
// "0.333333333333333". When the text is unchanged, no event fires.
void TCalculatorPanel::SetDisplayValue(double v) {
  if (!std::isfinite(v)) {
    Error();
    return;
  }
  const String text = FloatToStrF(v, ffGeneral, std::max(FPrecision, 2), 0);
  if (text == FText) return;
  SetText(text);
  FOnDisplayChange(this);
}

void TCalculatorPanel::Beep() {
  if (FBeepOnError) MessageBeep(0);
}

// The state is set before SetText, so OnTextChange handlers already see csError.
void TCalculatorPanel::Error() {
  FStatus = csError;
  SetText(u"Error");
  Beep();
  FOnError(this);
}

// Resetting the operator to '=' keeps the next operator from combining with the old operand.
void TCalculatorPanel::Clear() {
  FStatus = csFirst;
  FOperand = 0;
  FOperator = u'=';
  SetDisplayValue(0);
}

// Acts only in csFirst: it switches to csValid and clears the text to "0", so the key that follows
// starts a new number instead of extending a result.
void TCalculatorPanel::StartNumber() {
  if (FStatus != csFirst) return;
  FStatus = csValid;
  SetText(u"0");
}

// Only Unicode text on the clipboard is read; anything else leaves the display untouched.
void TCalculatorPanel::Paste() {
  TClipboard& clip = Clipboard();
  if (!clip.HasFormat(CF_UNICODETEXT)) return;
  String text = clip.AsText();
  const TFormatSettings& fs = FormatSettings();
  // A pasted amount may carry the currency string and thousands separators ("$1,234.5").
  RemoveAll(text, fs.CurrencyString);
  // Thousands separators are removed only when one is set and differs from the decimal separator;
  // otherwise the decimal point would be lost.
  if (fs.ThousandSeparator && fs.ThousandSeparator != fs.DecimalSeparator)
    RemoveAll(text, String(1, fs.ThousandSeparator));
  text = Trimmed(text);
  double v = 0;
  // Set before parsing, so digits typed next extend the pasted number and a following operator
  // applies the pending one. Text that does not parse shows "0".
  FStatus = csValid;
  if (TryStrToFloat(text, v, fs)) SetDisplayValue(v);
  else SetText(u"0");
}

void TCalculatorPanel::CalcKey(Char key) {
  // Lower-case letters are upper-cased, so 'c', 'q' and 'r' work like 'C', 'Q' and 'R'.
  if (key >= u'a' && key <= u'z') key = Char(key - u'a' + u'A');
  // In the error state only clear or Escape gets through, and OnCalcKey is not fired for the
  // others.
  if (FStatus == csError && key != u'C' && key != VK_ESCAPE) return;
  FOnCalcKey(this, key);
  const Char sep = FormatSettings().DecimalSeparator;
  // '.', ',' and the locale's separator all add the separator, once only. Just after a result, "0"
  // becomes "0.".
  if (key == u'.' || key == u',' || key == sep) {
    StartNumber();
    if (FText.find(sep) == String::npos) SetText(FText + sep);
    return;
  }
  switch (key) {
    // 3 is Ctrl+C and copies the display text; 22 is Ctrl+V.
    case 3: Clipboard().SetAsText(FText); return;
    case 22: Paste(); return;
    case 8:
      StartNumber();
      // Removing the last digit leaves "0", not "" or "-": "-5" becomes "0" and "12" becomes "1".
      if (FText.size() == 1 || (FText.size() == 2 && FText[0] == u'-')) SetText(u"0");
      else SetText(FText.substr(0, FText.size() - 1));
      return;
    case VK_RETURN:
    case u'%':
    case u'*':
    case u'+':
    case u'-':
    case u'/':
    case u'=': {
      // Only after a number was entered is the pending operator applied. When operators are
      // pressed twice in a row, the newer one replaces the older.
      if (FStatus == csValid) {
        FStatus = csFirst;
        double v = DisplayValue();
        if (key == u'%') {
          // With * or / pending, v is taken as a fraction; with + or -, v becomes that percent of
          // the operand: 200 + 10 % gives 200 * 10 / 100 = 20, then 220.
          if (FOperator == u'*' || FOperator == u'/') v = v / 100;
          else if (FOperator == u'+' || FOperator == u'-') v = FOperand * v / 100;
        }
        switch (FOperator) {
          case u'*': SetDisplayValue(FOperand * v); break;
          case u'+': SetDisplayValue(FOperand + v); break;
          case u'-': SetDisplayValue(FOperand - v); break;
          case u'/':
            if (v == 0) Error();
            else SetDisplayValue(FOperand / v);
            break;
          // '=' or Enter pending: nothing is computed, and the shown value becomes the new
          // operand.
          default: break;
        }
        // After an error, the operator and operand are not recorded.
        if (FStatus == csError) return;
      }
      // For 8 + 2 *, '*' shows 10, then stores '*' with operand 10, so operators apply left to
      // right.
      FOperator = key;
      FOperand = DisplayValue();
      if (key == VK_RETURN || key == u'%' || key == u'=') FOnResult(this);
      return;
    }
    case VK_ESCAPE:
    case u'C': Clear(); return;
    case u'Q':
    case u'R': {
      // Square root and reciprocal act on the shown value at once. A negative root or 1/0 is an
      // error, and the next digit starts a new number.
      FStatus = csFirst;
      const double v = DisplayValue();
      if (key == u'Q') {
        if (v < 0) Error();
        else SetDisplayValue(std::sqrt(v));
      } else {
        if (v == 0) Error();
        else SetDisplayValue(1 / v);
      }
      return;
    }
    case u'_': SetDisplayValue(-DisplayValue()); return;
    default: break;
  }
  if (key >= u'0' && key <= u'9') {
    StartNumber();
    // A lone "0" is replaced rather than extended: "0" then '5' gives "5".
    String t = FText == u"0" ? String() : FText;
    // A number shown in exponent form takes no more digits.
    if (t.find(u'E') != String::npos) return;
    // Only digits count against the precision: the sign and the separator do not.
    int digits = 0;
    for (Char c : t) digits += c >= u'0' && c <= u'9';
    // With Precision 15, a 16th digit beeps. "-1.5" counts as 2 digits.
    if (digits < std::max(FPrecision, 2)) SetText(t + key);
    else Beep();
  }
}

void TCalculatorPanel::CalcKeyPress(TObject*, Char& key) {
  Char k = key;
  const Char sep = FormatSettings().DecimalSeparator;
  // Typed keys are normalised to kKeyMap's characters before the button search: Enter becomes '=',
  // Escape becomes 'C'.
  if (k == u',' || k == sep) k = u'.';
  else if (k == VK_RETURN) k = u'=';
  else if (k == VK_ESCAPE) k = u'C';
  else if (k >= u'a' && k <= u'z') k = Char(k - u'a' + u'A');
  // Only the keys are searched: the memory label's Tag is 0 too.
  const String map(kKeyMap);
  const size_t p = map.find(k);
  if (p != String::npos) {
    for (int i = 0; i < ControlCount(); ++i) {
      auto* b = dynamic_cast<TCalcButton*>(Controls(i));
      if (b && b->Tag() == NativeInt(p)) {
        // Clicking the button runs the same path as a mouse click: ButtonClicked, DoButtonClick,
        // then CalcKey.
        b->ButtonClick();
        return;
      }
    }
  }
  // Keys with no matching button, such as Ctrl+C, Ctrl+V, clear and Escape, reach CalcKey
  // unmapped.
  CalcKey(key);
}

void TCalculatorPanel::DoButtonClick(TkxCalcBtnKind kind) {
  if (const Char c = KeyChar(kind)) {
    CalcKey(c);
    return;
  }
  switch (kind) {
    case cbMP:
    case cbMS:
    case cbMR:
      // Memory keys are ignored while the display shows "Error".
      if (FStatus == csError) return;
      FStatus = csFirst;
      if (kind == cbMP) FMemory += DisplayValue();
      else if (kind == cbMS) FMemory = DisplayValue();
      else {
        SetDisplayValue(FMemory);
        // Digits typed next extend the recalled number.
        FStatus = csValid;
      }
      // An overflowing M+ resets the memory to 0 instead of storing an infinity.
      if (!std::isfinite(FMemory)) FMemory = 0;
      UpdateMemoryLabel();
      return;
    case cbMC:
      FMemory = 0;
      UpdateMemoryLabel();
      return;
    case cbOk:
      if (FStatus == csError) {
        Beep();
        return;
      }
      // '=' completes the pending operation first. If that fails, for example on a division by 0,
      // OnOk does not fire.
      CalcKey(u'=');
      if (FStatus == csError) return;
      // Reformats a half-typed text such as "12." to "12" before OnOk reads it.
      SetDisplayValue(DisplayValue());
      FOnOk(this);
      return;
    case cbCancel: FOnCancel(this); return;
    default: return;
  }
}

void TCalculatorPanel::ButtonClicked(TObject* sender) {
  // Senders that are not keys are ignored.
  if (auto* b = dynamic_cast<TCalcButton*>(sender)) DoButtonClick(b->Kind());
}

// ---- class metadata ------------------------------------------------------------------------------

const TClass TCalcButton::Class = TClass::Define<TCalcButton, TkxButton>(u"TCalcButton");
// Records the panel's class name and base class for ClassType.
const TClass TCalculatorPanel::Class =
    TClass::Define<TCalculatorPanel, TkxPanel>(u"TCalculatorPanel");

}  // namespace kx
