// TSpinEdit: the edit, its up/down buttons and the rules that keep its value a number in range.
#include "host/vcl/Spin.h"

#include <algorithm>
#include <climits>
#include <mutex>

#include "host/classes/TypInfo.h"
#include "host/rtl/NumFormat.h"
#include "host/vcl/ControlMessages.h"
#include "host/win/ctl/Edit.h"

namespace vcl {

const TClass TSpinEdit::Class = TClass::Define<TSpinEdit, TCustomEdit>(u"TSpinEdit", [](auto& c) {
  c.Property(u"AutoSelect", &TSpinEdit::AutoSelect, &TSpinEdit::SetAutoSelect).Default(true);
  c.Inherited(u"AutoSize").Default(true);
  c.Property(u"EditorEnabled", &TSpinEdit::EditorEnabled, &TSpinEdit::SetEditorEnabled).Default(true);
  c.Property(u"Increment", &TSpinEdit::Increment, &TSpinEdit::SetIncrement).Default(1);
  c.Property(u"MaxLength", &TSpinEdit::MaxLength, &TSpinEdit::SetMaxLength).Default(0);
  c.Property(u"MaxValue", &TSpinEdit::MaxValue, &TSpinEdit::SetMaxValue).Default(0);
  c.Property(u"MinValue", &TSpinEdit::MinValue, &TSpinEdit::SetMinValue).Default(0);
  c.Property(u"ReadOnly", &TSpinEdit::ReadOnly, &TSpinEdit::SetReadOnly).Default(false);
  c.Property(u"Value", &TSpinEdit::Value, &TSpinEdit::SetValue);
  c.Property(u"OnChange", &TSpinEdit::OnChange, &TSpinEdit::SetOnChange);
  c.Inherited(u"TabStop").Default(true);
  c.Inherited(u"ParentColor").Default(false);
});

namespace {
// The buttons' width at 96 dpi.
constexpr int kButtonWidth = 17;
// The up-down's own position is parked in the middle of a wide range, so that it always has
// room to move either way; the edit counts the steps, not the position.
constexpr int kParked = 0;

bool ParseInt(const String& text, int& out) {
  size_t i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  long long v = 0;
  bool any = false;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i, any = true)
    v = std::min<long long>(v * 10 + (text[i] - u'0'), 1LL << 32);
  while (i < text.size() && text[i] == u' ') ++i;
  if (!any || i != text.size()) return false;
  v = negative ? -v : v;
  out = int(std::clamp<long long>(v, INT_MIN, INT_MAX));
  return true;
}
}  // namespace

TSpinEdit::TSpinEdit(TComponent* owner) : TCustomEdit(owner) {
  FButton = new TUpDown(this);
  FButton->SetMin(-10000);
  FButton->SetMax(10000);
  FButton->SetPosition(kParked);
  FButton->SetArrowKeys(false);  // the edit takes the keys itself
  FButton->SetTabStop(false);
  FButton->SetOnClick(TUDClickEvent(this, &TSpinEdit::ButtonClick));
  FButton->SetParent(this);
  PlaceButton();
  SetText(u"0");
}

void TSpinEdit::CreateParams(TCreateParams& p) {
  TCustomEdit::CreateParams(p);
  p.Style |= WS_CLIPCHILDREN;
}

void TSpinEdit::CreateWnd() {
  TCustomEdit::CreateWnd();
  PlaceButton();
}

void TSpinEdit::Resize() {
  TCustomEdit::Resize();
  PlaceButton();
}

// The buttons fill the right end of the client area, and the text keeps clear of them.
void TSpinEdit::PlaceButton() {
  if (!FButton) return;
  const int w = ScaleValue(kButtonWidth);
  const TRect r = ClientRect();
  FButton->SetBounds(std::max(0, r.Right - w), 0, w, std::max(1, r.Bottom));
  if (HWND h = HandleIfAllocated())
    SendMessageW(h, EM_SETMARGINS, EC_RIGHTMARGIN, MAKELPARAM(0, w + ScaleValue(2)));
}

void TSpinEdit::SetMinValue(int v) {
  FMinValue = v;
  if (FMaxValue < v) FMaxValue = v;
  if (!ComponentState().Contains(csLoading)) SetValue(Value());
}

void TSpinEdit::SetMaxValue(int v) {
  FMaxValue = v;
  if (FMinValue > v) FMinValue = v;
  if (!ComponentState().Contains(csLoading)) SetValue(Value());
}

int TSpinEdit::CheckValue(int v) const {
  return Limited() ? std::clamp(v, FMinValue, FMaxValue) : v;
}

int TSpinEdit::Value() const {
  int v = FMinValue;
  if (!ParseInt(Text(), v)) v = FMinValue;
  return CheckValue(v);
}

void TSpinEdit::SetValue(int v) {
  const String text = IntToStr(CheckValue(v));
  if (Text() != text) SetText(text);
}

void TSpinEdit::Loaded() {
  TCustomEdit::Loaded();
  SetValue(Value());
}

void TSpinEdit::Step(int count) {
  if (ReadOnly()) {
    MessageBeep(0);
    return;
  }
  const long long next = (long long)Value() + (long long)count * FIncrement;
  SetValue(int(std::clamp<long long>(next, INT_MIN, INT_MAX)));
  if (Focused()) SelectAll();
}

void TSpinEdit::ButtonClick(TObject*, TUDBtnType button) {
  Step(button == btNext ? 1 : -1);
  FButton->SetPosition(kParked);
  if (CanFocus() && !Focused()) SetFocus();
}

void TSpinEdit::KeyDown(Word& key, TShiftState shift) {
  switch (key) {
    case VK_UP: Step(1); key = 0; break;
    case VK_DOWN: Step(-1); key = 0; break;
    case VK_PRIOR: Step(10); key = 0; break;
    case VK_NEXT: Step(-10); key = 0; break;
    default: break;
  }
  TCustomEdit::KeyDown(key, shift);
}

void TSpinEdit::KeyPress(Char& key) {
  TCustomEdit::KeyPress(key);
  if (key == 0 || key < u' ') {
    if (!FEditorEnabled && key != 0 && key != VK_TAB && key != VK_RETURN && key != VK_ESCAPE) key = 0;
    return;
  }
  const bool digit = key >= u'0' && key <= u'9';
  const bool sign = key == u'-' && (!Limited() || FMinValue < 0);
  if (!FEditorEnabled || !(digit || sign)) {
    key = 0;
    MessageBeep(0);
  }
}

bool TSpinEdit::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
  if (TCustomEdit::DoMouseWheel(shift, wheelDelta, mousePos)) return true;
  // Turns of a fine wheel add up to whole notches.
  FWheel += wheelDelta;
  const int notches = FWheel / WHEEL_DELTA;
  FWheel -= notches * WHEEL_DELTA;
  if (notches) Step(notches);
  return true;
}

// Leaving, the text becomes the value it stands for: a number put back in range, or MinValue
// for text that is none.
void TSpinEdit::CMExit(TMessage& m) {
  SetValue(Value());
  TCustomEdit::CMExit(m);
}

void RegisterSpinClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterEditClasses();
    RegisterComCtrlClasses();
    RegisterClasses({&TSpinEdit::Class});
  });
}

}  // namespace vcl
