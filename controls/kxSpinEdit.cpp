// TkxSpinEdit: value, clamping, typing filter, text parsing, steps, focus-loss rounding, the
// stacked button layout and the currency display.
#include "controls/kxSpinEdit.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "controls/kxHint.h"
#include "controls/kxPanels.h"
#include "draw/kxStyleUtils.h"
#include "draw/kxStyledPaintText.h"
#include "host/access/Accessible.h"
#include "host/classes/TypInfo.h"
#include "host/gdi/DcGuards.h"
#include "host/graphics/CanvasBinding.h"
#include "host/graphics/ImgList.h"
#include "host/rtl/NumFormat.h"
#include "host/rtl/ScopeGuards.h"

namespace kx {

using namespace vcl;

namespace {

// Nearest integer, ties to even, saturated to the integer range (NaN gives 0).
Int64 RoundSaturated(double v, double limit) {
  // NaN has no integer to round to, so it maps to 0 before any rounding takes place.
  if (std::isnan(v)) return 0;
  // Under the default rounding mode nearbyint rounds ties to even. For example, 2.5 gives 2 and
  // 3.5 gives 4.
  v = std::nearbyint(v);
  if (v > limit) return Int64(limit);
  // The lower end is one past -limit. With kIntLimit this is -2147483648, the smallest int, so
  // -3e9 gives -2147483648.
  if (v < -limit - 1) return Int64(-limit - 1);
  return Int64(v);
}

}  // namespace

TkxSpinEdit::TkxSpinEdit(TComponent* owner) : TkxCustomEdit(owner) {
  {
    // StopCheck is held while the first text is written, so Change leaves the text unparsed and
    // FValue keeps its 0.
    TFlagScope fromValue(StopCheck);
    SetText(u"0");
  }
  SetWidth(120);
  SetHeight(20);
  FButtonsSystemSize = true;
  // Runs once the size is set, so the buttons are styled, sized and wired to the step handlers
  // from the start.
  SetupButtons();
}

void TkxSpinEdit::SetupButtons() {
  const bool leftRight = FUpDownKind == kxupkLeftRight;
  // Each button is as wide as the system scroll bar arrow at the control's own DPI, not the
  // primary screen's.
  const int w = GetSystemMetricsForDpi(SM_CYHSCROLL, UINT(CurrentPPI()));
  // The left button always steps down and the right one up. Only their look changes with the
  // layout.
  TkxEditButton* down = LeftButton();
  TkxEditButton* up = RightButton();
  down->SetStyleKind(leftRight ? kxbsLeftSpinButton : kxbsDownSpinButton);
  up->SetStyleKind(leftRight ? kxbsRightSpinButton : kxbsUpSpinButton);
  for (TkxEditButton* b : {down, up}) {
    b->SetWidth(w);
    b->SetVisible(true);
    // While a button is held, its click repeats every 100 ms, so each repeat is one more Step.
    b->SetRepeatClick(true);
    b->SetRepeatClickInterval(100);
  }
  SetOnLeftButtonClick(TNotifyEvent(this, &TkxSpinEdit::DownClick));
  SetOnRightButtonClick(TNotifyEvent(this, &TkxSpinEdit::UpClick));
}

void TkxSpinEdit::SetUpDownKind(TkxUpDownKind v) {
  FUpDownKind = v;
  // Style kinds change with the layout, and so does the text area, since stacked buttons take room
  // at one end only.
  SetupButtons();
  UpdateEditRect();
  Invalidate();
}

// Decimal places are held within 0 .. 15, the digits a double carries.
void TkxSpinEdit::SetDecimal(int v) { FDecimal = std::clamp(v, 0, 15); }

void TkxSpinEdit::SetDisplayType(TkxNumEditDisplayType v) {
  FDisplayType = v;
  // Currency painting always shows two decimals (",0.00"). Forcing Decimal to 2 keeps the text
  // shown while focused consistent with it.
  if (v == kxedtCurrency) FDecimal = 2;
  Invalidate();
}

// The integer limit is applied first, then the range. The range tests read v, not r, so a range
// result replaces the integer clamp. With Min 10 and Max 20, 25 gives 20. With Min = Max = 5,
// anything gives 5. With Min = Max = 0, or equal bounds below 0, only the integer clamp applies.
double TkxSpinEdit::CheckValue(double v) const {
  double r = v;
  if (FValueType == kxvtInteger) {
    if (v > kIntLimit) r = kIntLimit;
    else if (v < -kIntLimit) r = -kIntLimit;
  }
  if (FMinValue != FMaxValue) {
    if (v < FMinValue) r = FMinValue;
    else if (v > FMaxValue) r = FMaxValue;
  } else if (FMinValue > 0) {
    r = FMinValue;
  }
  return r;
}

// RoundSaturated keeps the result within int, so the narrowing cast cannot overflow.
int TkxSpinEdit::ValueAsInt() const { return int(RoundSaturated(FValue, kIntLimit)); }

String TkxSpinEdit::ValueText(double v) const {
  // A float is shown in fixed notation with Decimal places. An integer value is rounded to the
  // nearest integer before it is printed.
  if (FValueType == kxvtFloat) return FloatToStrF(v, ffFixed, 15, FDecimal);
  return IntToStr(RoundSaturated(v, kIntLimit));
}

void TkxSpinEdit::WriteText(const String& text) {
  TFlagScope fromValue(StopCheck);
  // StopCheck stays set for the whole SetText, so Change skips parsing the text back.
  SetText(text);
}

void TkxSpinEdit::SetValue(double x) {
  if (std::isnan(x)) return;  // not a number: the value in force stays
  const double old = FValue;
  const double checked = CheckValue(x);
  // An unchanged value clears FIsModified, even inside Step, so a step stopped by the range is not
  // reported as modified. The text is still rewritten in its normal form.
  if (checked == old) {
    FIsModified = false;
  } else if (FCheckIsReadOnly && IsEditReadOnly()) {
    // A step the user makes on a read-only edit changes nothing, value nor text.
    return;
  }
  // The text is written through WriteText, so setting the value never re-enters the parsing in
  // Change.
  FValue = checked;
  WriteText(ValueText(FValue));
}

void TkxSpinEdit::Step(double delta) {
  // Both flags are raised only for this call. IsModified reports the step to an OnChange handler,
  // and SetValue refuses it on a read-only edit.
  TFlagScope modified(FIsModified);
  TFlagScope checkReadOnly(FCheckIsReadOnly);
  SetValue(FValue + delta);
}

bool TkxSpinEdit::IsNumText(const String& text) const {
  // Parsing accepts digits, one minus only at the start and, for floats, one separator that is not
  // first. For example, "-1.5" passes, while ".5", "1-" and "1.2.3" fail. "-." passes here but
  // then fails TryStrToFloat.
  if (text.empty() || text == u"-") return false;
  const Char sep = FormatSettings().DecimalSeparator;
  int seps = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const Char c = text[i];
    if (c >= u'0' && c <= u'9') continue;
    if (c == u'-') {
      if (i != 0) return false;
      continue;
    }
    if (FValueType == kxvtFloat && c == sep) {
      if (i == 0 || ++seps > 1) return false;
      continue;
    }
    return false;
  }
  return true;
}

void TkxSpinEdit::Change() {
  // FromEdit is set only by the rewrite below, so the SetText it makes does not parse its own
  // output again.
  if (FromEdit) return;
  const String text = Text();
  double v = 0;
  // A number in the making ("-." for one) may not read as a number yet: the value stays.
  if (!StopCheck && IsNumText(text) && TryStrToFloat(text, v)) {
    auto rewrite = [this](const String& t) {
      TFlagScope own(FromEdit);
      SetText(t);
      SetSelStart(int(t.size()));
    };
    if (FValueType == kxvtInteger) {
      if (v > kIntLimit) {
        v = kIntLimit;
        // A typed integer past the limit is cut back at once. For example, typing 3000000000
        // leaves "2147483647" in the edit.
        rewrite(u"2147483647");
      } else if (v < -kIntLimit) {
        v = -kIntLimit;
        rewrite(u"-2147483647");
      } else {
        Int64 i = 0;
        // The integer text is re-read as Int64, so the value comes from the exact digits rather
        // than a float parse.
        if (TryStrToInt64(Text(), i)) v = double(i);
      }
    }
    const double c = CheckValue(v);
    // The value follows the typed text at once, clamped, even while the text itself may stay out
    // of range.
    if (c != FValue) FValue = c;
    // Rewritten only when typing on cannot bring the number into the range.
    const bool cannotRecover = ((c >= 0 || v >= 0) && v > c) || (c < 0 && v < 0 && v < c) ||
                               (FMinValue > 0 && v < 0) || (FMaxValue < 0 && v > 0);
    if (cannotRecover)
      rewrite(FValueType == kxvtFloat ? FloatToStrF(c, ffFixed, 15, FDecimal) : ValueText(FValue));
  }
  // The base Change runs in every case, including the guarded and unparsed ones.
  TkxCustomEdit::Change();
}

bool TkxSpinEdit::RejectsChar(Char c) {
  const Char sep = FormatSettings().DecimalSeparator;
  const String text = Text();
  const bool digit = c >= u'0' && c <= u'9';
  // Control characters pass the base test, except Enter.
  const bool control = c < 32 && c != u'\r';
  const bool inBase =
      digit || control || c == u'-' || (FValueType == kxvtFloat && c == sep);
  bool rejected = !inBase;
  if (c == sep) {
    // A second separator is refused. In an integer edit the separator is already refused because
    // it is not in the base set.
    if (text.find(sep) != String::npos) rejected = true;
  } else if (c == u'-') {
    // A minus is accepted at the start when a selection from the start will be replaced. Anywhere
    // else it is refused. At the start with no selection, it passes only if the text has no minus
    // yet.
    if (SelStart() == 0 && SelLength() > 0) rejected = false;
    else if (SelStart() != 0) rejected = true;
    else rejected = !(inBase && text.find(u'-') == String::npos);
  }
  // On a read-only edit, printable keys, Backspace and '.' are refused. Other control keys, such
  // as Ctrl+C, still pass.
  if (!rejected && ReadOnly() && (c >= 32 || c == 8 || c == u'.')) rejected = true;
  // After the separator, no more digits than Decimal (control keys such as Ctrl+C pass).
  if (!rejected && c >= 32 && c != u'.') {
    const size_t p = text.find(sep);
    // The limit applies only with the caret after the separator and no selection. For example,
    // with Decimal 2 and text "1.25", a '3' at the end is refused, but a digit before the
    // separator is still taken.
    if (p != String::npos && SelLength() == 0 && size_t(SelStart()) > p &&
        int(text.size() - p - 1) >= FDecimal)
      rejected = true;
  }
  return rejected;
}

void TkxSpinEdit::KeyPress(Char& key) {
  if (RejectsChar(key)) {
    // Setting key to 0 cancels the character before the base class sees it.
    key = 0;
    MessageBeep(0);
  }
  TkxCustomEdit::KeyPress(key);
}

void TkxSpinEdit::KeyDown(Word& key, TShiftState shift) {
  // The base handling runs first, then Up and Down step the value once per key press or
  // auto-repeat.
  TkxCustomEdit::KeyDown(key, shift);
  if (key == VK_UP) StepUp();
  else if (key == VK_DOWN) StepDown();
}

void TkxSpinEdit::FocusLost() {
  // The text is rewritten from the value, which normalises whatever the user left typed.
  WriteText(ValueText(FValue));
  if (FValueType != kxvtFloat) return;
  double shown = 0;
  // A float value is then made equal to what is shown. For example, with Decimal 2, a value of
  // 1.234 shows "1.23", FValue becomes 1.23 and OnChange is raised.
  if (TryStrToFloat(Text(), shown) && shown != FValue) {
    FValue = shown;
    OnChange()(this);
  }
}

void TkxSpinEdit::WndProc(TMessage& m) {
  switch (m.Msg) {
    case WM_KILLFOCUS: {
      // The base handling of a focus change may free the edit, so FocusLost runs only if it is
      // still alive.
      TDestroyCheck alive(this);
      TkxCustomEdit::WndProc(m);
      if (!alive.Destroyed()) FocusLost();
      return;
    }
    case WM_MOUSEWHEEL: {
      TDestroyCheck alive(this);
      TkxCustomEdit::WndProc(m);
      if (alive.Destroyed() || !FMouseWheelSupport || ReadOnly()) return;
      // One step per completed notch, whatever the size of the delta.
      const int way = FWheel.Add(short(HIWORD(m.WParam)));
      if (way > 0) StepUp();
      else if (way < 0) StepDown();
      return;
    }
    case WM_GETOBJECT:
      TkxCustomEdit::WndProc(m);  // the edit's text first
      // The extra info is filled only for the library's own object id and only when a target
      // structure is given.
      if (m.LParam == OBJID_KXINFO && m.WParam) {
        // A spin button whose value can be read and set as well as its text.
        auto& info = *reinterpret_cast<TAccessibleInfo*>(m.WParam);
        info.Role = ROLE_SYSTEM_SPINBUTTON;
        // Without a range, the accessible range is the integer limit or the full double range.
        double limit = FValueType == kxvtInteger ? kIntLimit : DBL_MAX;
        bool ranged = FMinValue != FMaxValue;
        std::function<void(double)> set;
        // The setter is left empty when the edit cannot be changed, so the value is exposed as
        // read-only. A set goes through SetValue and its clamping.
        if (!ReadOnly() && Enabled()) set = [this](double x) { SetValue(x); };
        info.Value.Fill(FValue, ranged ? FMinValue : -limit, ranged ? FMaxValue : limit, FIncrement, std::move(set));
      }
      return;
    default: TkxCustomEdit::WndProc(m);
  }
}

void TkxSpinEdit::GetEditRect(TRect& r) {
  if (FUpDownKind != kxupkDefault) {
    // In the left-right layout the base rectangle is kept. Only the stacked layout uses the helper
    // that takes room for the buttons at one end.
    TkxCustomEdit::GetEditRect(r);
    return;
  }
  GetStackedButtonsEditRect(r);
}

bool TkxSpinEdit::DrawCustomText(HDC dc) {
  if (FDisplayType != kxedtCurrency) return TkxCustomEdit::DrawCustomText(dc);
  // Currency display paints the value itself and returns true. Other display types are left to the
  // base drawing.
  DrawCurrencyText(this, dc, FValue);
  return true;
}

void DrawCurrencyText(TkxCustomEdit* edit, HDC dc, double value) {
  // The saved DC state and the canvas binding are both undone when the function returns.
  TSavedDC saved(dc);
  TCanvas canvas;
  TCanvasBinding bound(&canvas, dc);
  // Where the native text stands when focused: one line centred in the text rectangle.
  TRect r = edit->TextRect();
  // One pixel is taken off the right of a single border, so the right-aligned text does not touch
  // it.
  if (edit->BorderStyle() == bsSingle) r.Right -= 1;
  AssignCanvasFont(&canvas, edit->Font());
  const bool styled = edit->StyleElements().Contains(seFont) && IsCustomStyle(edit);
  TColor c;
  // The style's edit text colours are used only when the style governs the font and a custom style
  // is active. Otherwise the system grey or the font's own colour is used.
  if (!edit->Enabled()) c = styled ? GetEditTextColor(kxsDisabled, edit) : clGrayText;
  else c = styled ? GetEditTextColor(kxsNormal, edit) : edit->Font()->Color();
  canvas.Font()->SetColor(c);
  canvas.Brush()->SetStyle(bsClear);
  // The text is grouped with two decimals and right-aligned, with right-to-left reading when the
  // edit's BiDiMode asks for it.
  DrawTextAligned(&canvas, FormatFloat(u",0.00", value), r, taRightJustify,
                  edit->BiDiMode() == bdRightToLeft);
}

const TClass TkxSpinEdit::Class =
    TClass::Define<TkxSpinEdit, TkxCustomEdit>(u"TkxSpinEdit", [](auto& c) {
      using T = TkxSpinEdit;
      // Each property is registered for streaming with a default matching the field initialiser or
      // the constructor, so values equal to it are not stored.
      c.Property(u"Increment", &T::Increment, &T::SetIncrement).Default(1.0);
      c.Property(u"UpDownKind", &T::UpDownKind, &T::SetUpDownKind).Default(kxupkDefault);
      c.Property(u"Alignment", &T::Alignment, &T::SetAlignment).Default(taLeftJustify);
      c.Property(u"Decimal", &T::Decimal, &T::SetDecimal).Default(2);
      c.Property(u"ValueType", &T::ValueType, &T::SetValueType).Default(kxvtInteger);
      c.Property(u"MinValue", &T::MinValue, &T::SetMinValue).Default(0.0);
      c.Property(u"MaxValue", &T::MaxValue, &T::SetMaxValue).Default(0.0);
      c.Property(u"MouseWheelSupport", &T::MouseWheelSupport, &T::SetMouseWheelSupport)
          .Default(true);
      c.Property(u"Value", &T::Value, &T::SetValue).Default(0.0);
      c.Property(u"DisplayType", &T::DisplayType, &T::SetDisplayType).Default(kxedtNumeric);
      c.Property(u"Transparent", &T::Transparent, &T::SetTransparent).Default(false);
      c.Property(u"BorderKind", &T::BorderKind, &T::SetBorderKind).Default(kxebFrame);
      c.Property(u"ButtonImages", &T::ButtonImages, &T::SetButtonImages);
      // The buttons' hints go through it, as in the edit with buttons.
      c.Property(u"HintComponent", &T::HintComponent, &T::SetHintComponent);
      c.Property(u"AutoSelect", &T::AutoSelect, &T::SetAutoSelect).Default(true);
      // Inherited properties are redeclared here only to give them this control's defaults.
      c.Inherited(u"AutoSize").Default(true);
      c.Property(u"BorderStyle", &T::BorderStyle, &T::SetBorderStyle).Default(bsSingle);
      c.Property(u"EditMask", &T::EditMask, &T::SetEditMask);
      c.Property(u"MaxLength", &T::MaxLength, &T::SetMaxLength).Default(0);
      c.Property(u"ReadOnly", &T::ReadOnly, &T::SetReadOnly).Default(false);
      c.Property(u"OnChange", &T::OnChange, &T::SetOnChange);
      c.Inherited(u"TabStop").Default(true);
      c.Inherited(u"ParentColor").Default(false);
      c.Property(u"FluentUIOpaque", &T::FluentUIOpaque, &T::SetFluentUIOpaque).Default(false);
    });

// Only TkxSpinEdit is registered here.
void RegisterKxSpinEditClasses() { RegisterClasses({&TkxSpinEdit::Class}); }

}  // namespace kx
