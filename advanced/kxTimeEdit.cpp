// TkxTimeEdit: the masks of the three layouts in both forms, reading and writing the parts,
// the field under the caret, stepping, the typing and paste checks, and the spin buttons.
#include "advanced/kxTimeEdit.h"

#include "advanced/kxColorButton.h"
#include "advanced/kxFontBoxes.h"
#include "advanced/kxFrameBar.h"
#include "controls/kxScrollingStyleHooks.h"
#include "host/themes/ControlStyleHooks.h"
#include "host/themes/StyleManager.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <vector>

#include "controls/kxCustomControl.h"
#include "controls/kxHint.h"
#include "host/classes/TypInfo.h"
#include "host/rtl/FormatSettings.h"
#include "host/rtl/NumFormat.h"
#include "host/access/Accessible.h"
#include "host/win/WinUser.h"

namespace kx {

using namespace vcl;

namespace {

// Positions of the fields in the text.
constexpr int kHourPos = 0, kMinPos = 3, kSecPos = 6, kMSecPos = 9;

// The number a field of `len` characters at `pos` holds (blanks read 0); -1 when the text is
// too short or the field holds anything else.
int FieldValue(StringView text, size_t pos, size_t len) {
  if (text.size() < pos + len) return -1;
  int v = 0;
  for (size_t i = pos; i < pos + len; ++i) {
    const Char c = text[i];
    if (c == u' ') v *= 10;
    else if (c >= u'0' && c <= u'9') v = v * 10 + (c - u'0');
    else return -1;
  }
  return v;
}

String Digits(int v, int width) {
  String s = IntToStr(v);
  while (int(s.size()) < width) s.insert(s.begin(), u'0');
  return s;
}

// The mask's idea of a letter (its 'L' takes nothing else).
bool IsMaskLetter(Char c) { return c < 0xD800 && std::iswalpha(wint_t(c)) != 0; }

}  // namespace

// The run-time format settings' strings for the two halves of the day, in upper case as the
// edit shows its text. They must suit the fixed layout: letters only, both of one length (1 to
// 4) and different; otherwise the edit falls back to AM and PM.
TkxTimeEdit::TAmPm TkxTimeEdit::AmPmStrings() {
  const TFormatSettings& fs = FormatSettings();
  TAmPm r{ApplyCharCase(fs.TimeAMString, ecUpperCase), ApplyCharCase(fs.TimePMString, ecUpperCase)};
  auto letters = [](const String& t) {
    return std::all_of(t.begin(), t.end(), [](Char c) { return IsMaskLetter(c); });
  };
  const bool fits = !r.Am.empty() && r.Am.size() <= 4 && r.Am.size() == r.Pm.size() &&
                    r.Am != r.Pm && letters(r.Am) && letters(r.Pm);
  if (!fits) r = TAmPm{u"AM", u"PM"};
  return r;
}

int TkxTimeEdit::SuffixLength() const { return Is12Hour() ? int(FAmPm.Am.size()) : 0; }

bool TkxTimeEdit::IsPm(StringView text) const {
  const size_t n = FAmPm.Pm.size();
  return text.size() >= n && ApplyCharCase(text.substr(text.size() - n), ecUpperCase) == FAmPm.Pm;
}

TkxTimeEdit::TkxTimeEdit(TComponent* owner) : TkxCustomEdit(owner) {
  SetCharCase(ecUpperCase);
  FButtonsSystemSize = true;
  ResetMask();
}

// ---- form and mask -------------------------------------------------------------------------------

void TkxTimeEdit::ResetMask() {
  String mask = u"!90:00";
  TParts midnight;
  if (Is12Hour()) midnight.Hour = 12;
  if (FShowSec) mask += MSecShown() ? u":00.000" : u":00";
  // The suffix strings are taken afresh with each reset, so a changed locale shows from the
  // next change of form on.
  FAmPm = AmPmStrings();
  if (Is12Hour()) mask += u' ' + String(FAmPm.Am.size(), u'L');
  mask += u";1; ";
  String text = FormatDigits(midnight);
  if (Is12Hour()) text += u' ' + FAmPm.Am;
  SetEditMask(mask);
  WriteText(text);
}

void TkxTimeEdit::SetTimeFormat(TkxTimeFormat v) {
  FTimeFormat = v;
  ResetMask();
}

void TkxTimeEdit::SetShowSec(bool v) {
  if (FShowSec == v) return;
  FShowSec = v;
  ResetMask();
}

void TkxTimeEdit::SetShowMSec(bool v) {
  if (FShowMSec == v) return;
  FShowMSec = v;
  ResetMask();
}

void TkxTimeEdit::SetShowUpDown(bool v) {
  FShowUpDown = v;
  TkxEditButton* down = LeftButton();
  TkxEditButton* up = RightButton();
  if (v) {
    up->SetStyleKind(kxbsUpSpinButton);
    down->SetStyleKind(kxbsDownSpinButton);
    const int w = GetSystemMetricsForDpi(SM_CYHSCROLL, UINT(CurrentPPI()));
    for (TkxEditButton* b : {down, up}) {
      b->SetWidth(w);
      b->SetVisible(true);
      b->SetRepeatClick(true);
      b->SetRepeatClickInterval(100);
    }
    SetOnLeftButtonClick(TNotifyEvent(this, &TkxTimeEdit::DownClick));
    SetOnRightButtonClick(TNotifyEvent(this, &TkxTimeEdit::UpClick));
  } else {
    down->SetVisible(false);
    up->SetVisible(false);
    SetOnLeftButtonClick(TNotifyEvent());
    SetOnRightButtonClick(TNotifyEvent());
  }
  UpdateEditRect();
  Invalidate();
}

// ---- parts ---------------------------------------------------------------------------------------

bool TkxTimeEdit::ReadParts(StringView text, TParts& parts) const {
  parts.Hour = FieldValue(text, kHourPos, 2);
  parts.Min = FieldValue(text, kMinPos, 2);
  parts.Sec = FShowSec ? FieldValue(text, kSecPos, 2) : 0;
  parts.MSec = MSecShown() ? FieldValue(text, kMSecPos, 3) : 0;
  return parts.Hour >= 0 && parts.Min >= 0 && parts.Sec >= 0 && parts.MSec >= 0;
}

String TkxTimeEdit::FormatDigits(const TParts& parts) const {
  const Char sep = FormatSettings().TimeSeparator;
  String s = Digits(parts.Hour, 2) + sep + Digits(parts.Min, 2);
  if (FShowSec) s += sep + Digits(parts.Sec, 2);
  if (MSecShown()) s += u'.' + Digits(parts.MSec, 3);
  return s;
}

void TkxTimeEdit::WriteText(const String& text) { SetEditText(text); }

void TkxTimeEdit::DecodeTime(Word& hour, Word& min, Word& sec, Word& msec) const {
  const String text = EditText();
  TParts p;
  ReadParts(text, p);
  // A field that is not a number reads 0.
  int h = std::max(p.Hour, 0), m = std::max(p.Min, 0), s = std::max(p.Sec, 0),
      ms = std::max(p.MSec, 0);
  if (Is12Hour()) {
    if (IsPm(text)) {
      if (h < 12) h += 12;
    } else if (h == 12) {
      h = 0;
    }
  }
  hour = Word(std::min(h, 23));
  min = Word(std::min(m, 59));
  sec = Word(std::min(s, 59));
  msec = Word(std::min(ms, 999));
}

bool TkxTimeEdit::EncodeTime(Word hour, Word min, Word sec, Word msec) {
  if (hour > 23 || min > 59 || sec > 59 || msec > 999) return false;
  TParts p{hour, min, sec, msec};
  String suffix;
  if (Is12Hour()) {
    suffix = u' ' + (hour >= 12 ? FAmPm.Pm : FAmPm.Am);
    if (p.Hour >= 13) p.Hour -= 12;
    else if (p.Hour == 0) p.Hour = 12;
  }
  WriteText(FormatDigits(p) + suffix);
  return true;
}

bool TkxTimeEdit::IsValidText(StringView text) const {
  TParts p;
  if (!ReadParts(text, p)) return false;
  if (p.Min > 59 || p.Sec > 59 || p.MSec > 999) return false;
  return Is12Hour() ? p.Hour >= 1 && p.Hour <= 12 : p.Hour <= 23;
}

// ---- values --------------------------------------------------------------------------------------

// A text that is no time of day (a part out of range, an hour the 12-hour form cannot show)
// keeps the time in force: a description written elsewhere still loads.
void TkxTimeEdit::SetTime(const String& value) {
  const String v = ApplyCharCase(value, ecUpperCase);
  TParts p;
  p.Hour = FieldValue(v, kHourPos, 2);
  p.Min = FieldValue(v, kMinPos, 2);
  p.Sec = FShowSec ? FieldValue(v, kSecPos, 2) : 0;
  p.MSec = MSecShown() && v.size() > 11 && v.find(u'.') != String::npos
               ? FieldValue(v, kMSecPos, 3)
               : 0;
  if (p.Hour < 0 || p.Min < 0 || p.Sec < 0 || p.MSec < 0) return;
  // A 12-hour time, in either form: it ends in the locale's suffix, or in AM or PM (as stored
  // texts have it).
  const auto endsWith = [&v](StringView t) {
    return v.size() >= t.size() && StringView(v).substr(v.size() - t.size()) == t;
  };
  const bool pmSuffix = endsWith(FAmPm.Pm) || endsWith(u"PM");
  if (pmSuffix || endsWith(FAmPm.Am) || endsWith(u"AM")) {
    if (p.Hour < 1 || p.Hour > 12) return;
    const bool pm = pmSuffix;
    if (pm && p.Hour < 12) p.Hour += 12;
    else if (!pm && p.Hour == 12) p.Hour = 0;
  }
  EncodeTime(Word(std::min(p.Hour, 0xFFFF)), Word(p.Min), Word(p.Sec), Word(p.MSec));
}

TTime TkxTimeEdit::TimeValue() const {
  Word h = 0, m = 0, s = 0, ms = 0;
  DecodeTime(h, m, s, ms);
  return vcl::EncodeTime(h, m, s, ms);
}

// Not a number keeps the time in force; a date and time beyond the calendar's range is held
// at its nearest end.
void TkxTimeEdit::SetTimeValue(TTime value) {
  if (std::isnan(value)) return;
  value = std::clamp(value, double(MinDateTime), double(MaxDateTime));
  Word h = 0, m = 0, s = 0, ms = 0;
  vcl::DecodeTime(value, h, m, s, ms);
  EncodeTime(h, m, s, ms);
}

int TkxTimeEdit::Milliseconds() const {
  if (!MSecShown()) return 0;
  TParts p;
  if (!ReadParts(EditText(), p)) return 0;
  return ((p.Sec + p.Hour * 3600 + p.Min * 60) * 1000) + p.MSec;
}

void TkxTimeEdit::SetMilliseconds(int value) {
  if (!MSecShown()) return;
  const TParts p{value / 3600000, value / 60000 % 60, value / 1000 % 60, value % 1000};
  // A count that is no time the shown form can hold keeps the time in force.
  const bool fits = value >= 0 && (Is12Hour() ? p.Hour >= 1 && p.Hour <= 12 : p.Hour <= 23);
  if (!fits) return;
  String suffix;
  if (Is12Hour()) {
    suffix = u' ' + (IsPm(EditText()) ? FAmPm.Pm : FAmPm.Am);
  }
  WriteText(FormatDigits(p) + suffix);
}

// ---- fields and steps ----------------------------------------------------------------------------

TkxTimeField TkxTimeEdit::FieldAt(int pos) const {
  // By position, not by the characters before it: the locale's separator may be a '.' too.
  const int n = int(EditText().size());
  if (Is12Hour() && pos >= n - SuffixLength()) return TkxTimeField::AmPm;
  if (pos < kMinPos) return TkxTimeField::Hours;
  if (pos < kSecPos || !FShowSec) return TkxTimeField::Minutes;
  if (pos < kMSecPos || !MSecShown()) return TkxTimeField::Seconds;
  return TkxTimeField::Milliseconds;
}

void TkxTimeEdit::Step(int delta) {
  if (ReadOnly()) return;
  TDestroyCheck alive(this);
  if (!Focused() && CanFocus()) {
    SetFocus();
    if (alive.Destroyed()) return;
  }
  const int start = SelStart(), length = SelLength();
  const TkxTimeField field = FieldAt(start);
  if (field == TkxTimeField::AmPm) {
    // Either direction swaps the halves of the day; the digits stay.
    String text = EditText();
    const size_t n = FAmPm.Am.size();
    text.replace(text.size() - n, n, IsPm(text) ? FAmPm.Am : FAmPm.Pm);
    WriteText(text);
  } else {
    Word h = 0, m = 0, s = 0, ms = 0;
    DecodeTime(h, m, s, ms);
    auto wrap = [delta](Word v, int count) { return Word((v + delta + count) % count); };
    switch (field) {
      case TkxTimeField::Hours: h = wrap(h, 24); break;
      case TkxTimeField::Minutes: m = wrap(m, 60); break;
      case TkxTimeField::Seconds: s = wrap(s, 60); break;
      case TkxTimeField::Milliseconds: ms = wrap(ms, 1000); break;
      case TkxTimeField::AmPm: break;
    }
    EncodeTime(h, m, s, ms);
  }
  if (alive.Destroyed() || !HandleAllocated()) return;
  SetSelStart(start);
  SetSelLength(length);
}

// ---- input ---------------------------------------------------------------------------------------

void TkxTimeEdit::KeyDown(Word& key, TShiftState shift) {
  if (key == VK_UP || key == VK_DOWN) {
    const bool up = key == VK_UP;
    key = 0;
    if (up) StepUp();
    else StepDown();
    return;
  }
  if ((key == VK_LEFT || key == VK_RIGHT) && shift.Empty() && HandleAllocated()) {
    // Left and Right go from field to field, the overwrite caret on the field's first digit.
    std::vector<int> starts{kHourPos, kMinPos};
    if (FShowSec) starts.push_back(kSecPos);
    if (MSecShown()) starts.push_back(kMSecPos);
    if (Is12Hour()) starts.push_back(int(EditText().size()) - SuffixLength());
    const int caret = SelStart();
    int current = 0;
    for (size_t i = 0; i < starts.size(); ++i)
      if (starts[i] <= caret) current = int(i);
    const int next = key == VK_LEFT ? std::max(current - 1, 0)
                                    : std::min(current + 1, int(starts.size()) - 1);
    key = 0;
    SetSelStart(starts[size_t(next)]);
    SetSelLength(1);
    return;
  }
  TkxCustomEdit::KeyDown(key, shift);
}

void TkxTimeEdit::KeyPress(Char& key) {
  if (key == u'\r' || key == 8 || key < 0x20) {
    TkxCustomEdit::KeyPress(key);
    return;
  }
  if (HandleAllocated() && SelLength() > 1) SetSelLength(1);
  const String text = EditText();
  const int n = int(text.size());
  // The position the mask writes to: the caret's, or the next input position after a literal.
  const int pos = IsMasked() ? MaskInfo().NextInput(SelStart()) : SelStart();
  bool refused = false;
  const int suffixAt = n - SuffixLength();
  if (Is12Hour() && pos >= suffixAt && pos < n) {
    // A letter of either suffix at its place: one that only one of them has there picks that
    // whole suffix; one both share passes on; any other is refused.
    const Char c = ApplyCharCase(key, ecUpperCase);
    const size_t i = size_t(pos - suffixAt);
    const bool am = FAmPm.Am[i] == c, pm = FAmPm.Pm[i] == c;
    refused = !am && !pm;
    if (am != pm) {
      String copy = text;
      copy.replace(size_t(suffixAt), FAmPm.Am.size(), am ? FAmPm.Am : FAmPm.Pm);
      WriteText(copy);
      if (HandleAllocated()) {
        SetSelStart(std::min(pos + 1, n - 1));
        SetSelLength(1);
      }
      key = 0;
      return;
    }
  } else if (key >= u'0' && key <= u'9') {
    String copy = text;
    if (pos < n) copy[size_t(pos)] = key;
    refused = !IsValidText(copy);
  }
  if (refused) {
    key = 0;
    MessageBeep(0);
  }
  TkxCustomEdit::KeyPress(key);
}

void TkxTimeEdit::PasteChecked(TMessage& m) {
  // Pasted text goes through the mask; a result that is no valid time is taken back.
  const String before = EditText();
  const int start = SelStart(), length = SelLength();
  TDestroyCheck alive(this);
  TkxCustomEdit::WndProc(m);
  if (alive.Destroyed() || !HandleAllocated() || IsValidText(EditText())) return;
  WriteText(before);
  SetSelStart(start);
  SetSelLength(length);
  MessageBeep(0);
}

void TkxTimeEdit::PasteFromClipboard() {
  TMessage m{WM_PASTE, 0, 0, 0};
  PasteChecked(m);
}

void TkxTimeEdit::WndProc(TMessage& m) {
  switch (m.Msg) {
    case WM_MOUSEWHEEL: {
      TDestroyCheck alive(this);
      TkxCustomEdit::WndProc(m);
      if (alive.Destroyed()) return;
      // One step per message, whatever the size of the delta.
      if (short(HIWORD(m.WParam)) > 0) StepUp();
      else StepDown();
      return;
    }
    case WM_PASTE: PasteChecked(m); return;
    case WM_GETOBJECT:
      TkxCustomEdit::WndProc(m);  // the edit's text first
      if (m.LParam == OBJID_KXINFO && m.WParam) DescribeAccessible(*reinterpret_cast<TAccessibleInfo*>(m.WParam));
      return;
    default: TkxCustomEdit::WndProc(m);
  }
}

void TkxTimeEdit::DescribeAccessible(TAccessibleInfo& info) {
  // A spin button over its text: the time of day in seconds, stepped by the smallest field
  // shown (a minute without seconds), settable as typing a time is.
  info.Role = ROLE_SYSTEM_SPINBUTTON;
  Word h = 0, min = 0, sec = 0, ms = 0;
  DecodeTime(h, min, sec, ms);
  const double step = FShowSec ? 1 : 60;
  const double last = 86400 - (MSecShown() ? 0.001 : step);
  std::function<void(double)> set;
  if (!ReadOnly() && Enabled())
    set = [this, last](double x) {
      if (std::isnan(x)) return;
      const long long total = std::llround(std::clamp(x, 0.0, last) * 1000);
      EncodeTime(Word(total / 3600000), Word(total / 60000 % 60), Word(total / 1000 % 60), Word(total % 1000));
    };
  const double now = h * 3600.0 + min * 60.0 + (FShowSec ? sec : 0) + (MSecShown() ? ms / 1000.0 : 0);
  info.Value.Fill(now, 0, last, step, std::move(set));
}

void TkxTimeEdit::ValidateEdit() {
  int pos = -1;
  if (IsMasked() && Modified()) (void)Validate(EditText(), pos);
}

// ---- class ---------------------------------------------------------------------------------------

const TClass TkxTimeEdit::Class =
    TClass::Define<TkxTimeEdit, TkxCustomEdit>(u"TkxTimeEdit", [](auto& c) {
      using T = TkxTimeEdit;
      c.Property(u"ShowUpDown", &T::ShowUpDown, &T::SetShowUpDown).Default(false);
      c.Property(u"ShowMSec", &T::ShowMSec, &T::SetShowMSec).Default(false);
      c.Property(u"ShowSec", &T::ShowSec, &T::SetShowSec).Default(true);
      c.Property(u"TimeFormat", &T::TimeFormat, &T::SetTimeFormat).Default(kxtf24Hour);
      c.Property(u"Transparent", &T::Transparent, &T::SetTransparent).Default(false);
      c.Property(u"BorderKind", &T::BorderKind, &T::SetBorderKind).Default(kxebFrame);
      c.Property(u"FrameColor", &T::FrameColor, &T::SetFrameColor).Default(clBtnShadow);
      c.Property(u"FrameActiveColor", &T::FrameActiveColor, &T::SetFrameActiveColor)
          .Default(clHighlight);
      c.Property(u"HintComponent", &T::HintComponent, &T::SetHintComponent);
      c.Property(u"AutoSelect", &T::AutoSelect, &T::SetAutoSelect).Default(true);
      c.Inherited(u"AutoSize").Default(true);
      c.Property(u"BorderStyle", &T::BorderStyle, &T::SetBorderStyle).Default(bsSingle);
      c.Property(u"ReadOnly", &T::ReadOnly, &T::SetReadOnly).Default(false);
      c.Property(u"CharCase", &T::CharCase, &T::SetCharCase).Default(ecUpperCase);
      c.Property(u"MaxLength", &T::MaxLength, &T::SetMaxLength).Default(0);
      c.Property(u"Time", [](const T& t) { return t.Time(); },
                 [](T& t, const String& v) { t.SetTime(v); });
      c.Property(u"OnChange", &T::OnChange, &T::SetOnChange);
      c.Inherited(u"TabStop").Default(true);
      c.Inherited(u"ParentColor").Default(false);
      c.Property(u"FluentUIOpaque", &T::FluentUIOpaque, &T::SetFluentUIOpaque).Default(false);
    });

void RegisterTimeEditClasses() {
  static const bool done = [] {
    RegisterKxControlClasses();
    RegisterClasses({&TkxTimeEdit::Class});
    return true;
  }();
  (void)done;
}

void InitializeExtControls() {
  RegisterTimeEditClasses();
  RegisterFontBoxClasses();
  RegisterFontBoxStyleHooks();
  RegisterColorButtonClasses();
  RegisterFrameBarClasses();
  const TStyleHookClass hook = StyleHookClass<TkxScrollBoxStyleHook>();
  if (TStyleManager::StyleHookClassOf(TkxFrameBar::Class) != hook)
    TStyleManager::RegisterStyleHook(TkxFrameBar::Class, hook);
}

void FinalizeExtControls() {
  TStyleManager::UnRegisterStyleHook(TkxFrameBar::Class, StyleHookClass<TkxScrollBoxStyleHook>());
  UnregisterFontBoxStyleHooks();
}

}  // namespace kx
