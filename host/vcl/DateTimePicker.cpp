// TDateTimePicker: the fields of the locale's date or time format, their keys and buttons, and
// the painting of the edit-like face.
#include "host/vcl/DateTimePicker.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <mutex>

#include "host/classes/TypInfo.h"
#include "host/graphics/Canvas.h"
#include "host/gdi/GdiDraw.h"
#include "host/rtl/NumFormat.h"
#include "host/vcl/ControlMessages.h"
#include "host/win/ctl/ControlParts.h"

namespace vcl {

// Registers the colour properties for the class system, each with its getter, setter, TColor
// identifiers and default, so a freshly made TMonthCalColors equals its defaults.
const TClass TMonthCalColors::Class = TClass::Define<TMonthCalColors, TPersistent>(u"TMonthCalColors", [](auto& c) {
  using C = TMonthCalColors;
  c.Property(u"BackColor", &C::BackColor, &C::SetBackColor).Idents(u"TColor").Default(C::DefaultBackColor);
  c.Property(u"TextColor", &C::TextColor, &C::SetTextColor).Idents(u"TColor").Default(C::DefaultTextColor);
  c.Property(u"TitleBackColor", &C::TitleBackColor, &C::SetTitleBackColor).Idents(u"TColor").Default(C::DefaultTitleBackColor);
  c.Property(u"TitleTextColor", &C::TitleTextColor, &C::SetTitleTextColor).Idents(u"TColor").Default(C::DefaultTitleTextColor);
  c.Property(u"MonthBackColor", &C::MonthBackColor, &C::SetMonthBackColor).Idents(u"TColor").Default(C::DefaultMonthBackColor);
  c.Property(u"TrailingTextColor", &C::TrailingTextColor, &C::SetTrailingTextColor)
      .Idents(u"TColor")
      .Default(C::DefaultTrailingTextColor);
});

// Copies only the six colours from another TMonthCalColors; the owner this object was built with
// is kept.
void TMonthCalColors::Assign(TPersistent* source) {
  if (auto* s = dynamic_cast<TMonthCalColors*>(source)) {
    FBackColor = s->FBackColor;
    FTextColor = s->FTextColor;
    FTitleBackColor = s->FTitleBackColor;
    FTitleTextColor = s->FTitleTextColor;
    FMonthBackColor = s->FMonthBackColor;
    FTrailingTextColor = s->FTrailingTextColor;
    return;
  }
  // Any other kind of source is handed to the base class.
  TPersistent::Assign(source);
}

// Returns the control given to the constructor; the picker passes itself.
TPersistent* TMonthCalColors::GetOwner() const { return FOwner; }

// Publishes the picker's properties. MinDate and MaxDate default to 0, which SetDateTime reads as
// no bound. Date and Time have no default because both come from the one stored moment.
const TClass TDateTimePicker::Class = TClass::Define<TDateTimePicker, TCustomControl>(u"TDateTimePicker", [](auto& c) {
  c.Property(u"Kind", &TDateTimePicker::Kind, &TDateTimePicker::SetKind).Default(dtkDate);
  c.Property(u"DateFormat", &TDateTimePicker::DateFormat, &TDateTimePicker::SetDateFormat).Default(dfShort);
  c.Property(u"DateMode", &TDateTimePicker::DateMode, &TDateTimePicker::SetDateMode).Default(dmComboBox);
  c.Property(u"CalAlignment", &TDateTimePicker::CalAlignment, &TDateTimePicker::SetCalAlignment).Default(dtaLeft);
  // The setter copies colours into the object the picker owns rather than taking the pointer.
  c.Property(u"CalColors", &TDateTimePicker::CalColors, &TDateTimePicker::SetCalColors);
  c.Property(u"Format", &TDateTimePicker::Format, &TDateTimePicker::SetFormat).Default(String());
  c.Property(u"MaxDate", &TDateTimePicker::MaxDate, &TDateTimePicker::SetMaxDate).Default(0.0);
  c.Property(u"MinDate", &TDateTimePicker::MinDate, &TDateTimePicker::SetMinDate).Default(0.0);
  c.Property(u"Date", &TDateTimePicker::Date, &TDateTimePicker::SetDate);
  c.Property(u"Time", &TDateTimePicker::Time, &TDateTimePicker::SetTime);
  c.Inherited(u"TabStop").Default(true);
  c.Inherited(u"ParentColor").Default(false);
  c.Property(u"ShowCheckbox", &TDateTimePicker::ShowCheckbox, &TDateTimePicker::SetShowCheckbox).Default(false);
  c.Property(u"Checked", &TDateTimePicker::Checked, &TDateTimePicker::SetChecked).Default(true);
  c.Property(u"OnChange", &TDateTimePicker::OnChange);
});

namespace {
// Scaled through ScaleValue before use, so at 144 dpi the button would be about 25 pixels wide.
constexpr int kButtonWidth = 17;  // at 96 dpi

void Fill(TCanvas* c, const TRect& r, TColor color) {
  c->Brush()->SetColor(color);
  c->Brush()->SetStyle(bsSolid);
  c->FillRect(r);
}

TDateTimePickerDropDownFactory& DropDownFactory() {
  // One factory shared by every picker; it stays null until SetDateTimePickerDropDownFactory is
  // called, and while null HasDropDown is false.
  static TDateTimePickerDropDownFactory factory = nullptr;
  return factory;
}

// Maps v into lo..hi by counting round the range, and works for values below lo too. With lo 1 and
// hi 12: 0 gives 12, 13 gives 1, and -1 gives 11.
int Wrap(int v, int lo, int hi) {
  const int n = hi - lo + 1;
  return lo + ((v - lo) % n + n) % n;
}
}  // namespace

TDateTimePicker::TDateTimePicker(TComponent* owner)
    : TCustomControl(owner), FCalColors(std::make_unique<TMonthCalColors>(this)) {
  // The face is painted by Paint rather than by a native edit, so mouse capture and double clicks
  // are asked for here.
  FControlStyle = TControlStyle{csCaptureMouse, csDoubleClicks};
  FWidth = 186;
  FHeight = 25;
  FTabStop = true;
  FParentColor = false;
  FColor = clWindow;
  // The picker starts on the current moment; Rebuild below turns it into fields.
  FDateTime = Now();
  FButton = new TUpDown(this);
  // The range only has to be wide enough that a click never stops at an end, because ButtonClick
  // sets the position back to 0 after every step.
  FButton->SetMin(-10000);
  FButton->SetMax(10000);
  FButton->SetArrowKeys(false);
  FButton->SetTabStop(false);
  // Clicks on the up-down button go to ButtonClick, which steps the selected field by one.
  FButton->SetOnClick(TUDClickEvent(this, &TDateTimePicker::ButtonClick));
  FButton->SetParent(this);
  PlaceButton();
  // PlaceButton runs first so the button exists and is placed before Rebuild's Invalidate.
  Rebuild();
}

TDateTimePicker::~TDateTimePicker() = default;

void TDateTimePicker::BeforeDestruction() {
  // Clearing FDropped first means no later CloseUp or paint treats the calendar as still open once
  // reset destroys it.
  FDropped = false;
  FDropDown.reset();
  TCustomControl::BeforeDestruction();
}

void SetDateTimePickerDropDownFactory(TDateTimePickerDropDownFactory factory) {
  DropDownFactory() = factory;
}

void TDateTimePicker::CreateParams(TCreateParams& p) {
  TCustomControl::CreateParams(p);
  // WS_CLIPCHILDREN keeps Paint's fill from drawing over the up-down child window;
  // WS_EX_CLIENTEDGE gives the sunken edit border.
  p.Style |= WS_CLIPCHILDREN;
  p.ExStyle |= WS_EX_CLIENTEDGE;
}

void TDateTimePicker::Resize() {
  TCustomControl::Resize();
  PlaceButton();
}

void TDateTimePicker::PlaceButton() {
  const int w = ScaleValue(kButtonWidth);
  const TRect r = ClientRect();
  // The button is placed even when hidden, because DropButtonRect reuses its bounds as the
  // drop-down button. The height is at least 1 so a zero-height client never gives it an empty
  // size.
  FButton->SetBounds(std::max(0, r.Right - w), 0, w, std::max(1, r.Bottom));
  // The drop-down button is painted by the control itself in the same place.
  FButton->SetVisible(!HasDropDown());
  Invalidate();
}

void TDateTimePicker::SetDateMode(TDTDateMode v) {
  if (FDateMode == v) return;
  // An open calendar is cancelled first, because dmUpDown makes HasDropDown false and the calendar
  // would then have no button to close it.
  if (FDropped) CloseUp(TDropDownClose::Cancel);
  FDateMode = v;
  PlaceButton();
}

// ---- value --------------------------------------------------------------------------------------

void TDateTimePicker::SetKind(TDateTimeKind v) {
  if (FKind == v) return;
  if (FDropped) CloseUp(TDropDownClose::Cancel);
  FKind = v;
  // The old field index may not exist in the new picture, so it is cleared and Rebuild picks the
  // first editable field.
  FField = -1;
  Rebuild();
  PlaceButton();
}

void TDateTimePicker::SetDateFormat(TDTDateFormat v) {
  if (FDateFormat == v) return;
  FDateFormat = v;
  FField = -1;
  Rebuild();
}

void TDateTimePicker::SetFormat(const String& v) {
  if (FFormat == v) return;
  FFormat = v;
  FField = -1;
  // Digits typed for a field of the old picture must not be applied to whatever field now sits at
  // that index.
  FTyped.clear();
  Rebuild();
}

void TDateTimePicker::SetDateTime(TDateTime v) {
  if (!std::isfinite(v)) return;  // not a moment: the previous one stays
  // Bounds the moment to MinDateTime..MaxDateTime before the MinDate and MaxDate checks.
  v = std::clamp(v, MinDateTime, MaxDateTime);
  // The bounds count in whole days and the time of day is kept. With MinDate 45000.7, a value of
  // 44990.25 becomes 45000.25, and 45000.1 is already allowed.
  if (FMinDate != 0 && v < std::floor(FMinDate)) v = std::floor(FMinDate) + (v - std::floor(v));
  // MaxDate's whole day is allowed. With MaxDate 45010.3, 45010.9 stays, but 45011.2 becomes
  // 45010.2.
  if (FMaxDate != 0 && v >= std::floor(FMaxDate) + 1) v = std::floor(FMaxDate) + (v - std::floor(v));
  FDateTime = v;
  Rebuild();
}

TDate TDateTimePicker::Date() const { return std::floor(FDateTime); }
void TDateTimePicker::SetDate(TDate v) { SetDateTime(std::floor(v) + Time()); }
// The fraction past the day number is the time of day, for example 0.5 for noon.
TTime TDateTimePicker::Time() const { return FDateTime - std::floor(FDateTime); }
// Only the fraction of v is used, so SetTime(1.5) sets noon on the current date.
void TDateTimePicker::SetTime(TTime v) { SetDateTime(Date() + (v - std::floor(v))); }

void TDateTimePicker::SetMinDate(TDate v) {
  if (v != 0 && FMaxDate != 0 && v > FMaxDate) return;  // an empty range is refused
  FMinDate = v;
  // While loading, the other bound may not be read yet, so clamping waits for Loaded.
  if (!ComponentState().Contains(csLoading)) SetDateTime(FDateTime);
}

void TDateTimePicker::SetMaxDate(TDate v) {
  if (v != 0 && FMinDate != 0 && v < FMinDate) return;
  FMaxDate = v;
  if (!ComponentState().Contains(csLoading)) SetDateTime(FDateTime);
}

// A stored moment is brought inside the stored range once both are read.
void TDateTimePicker::Loaded() {
  TCustomControl::Loaded();
  SetDateTime(FDateTime);
}

void TDateTimePicker::ChangeByUser(TDateTime v) {
  const TDateTime old = FDateTime;
  const bool wasChecked = FChecked;
  // SetDateTime may clamp v, so the change test below compares the stored result, not v.
  SetDateTime(v);
  if (FShowCheckbox) SetChecked(true);
  // OnChange is raised once, and only when the moment or the check state actually changed;
  // stepping into a bound that clamps back gives no event.
  if (FDateTime != old || FChecked != wasChecked) OnChange(this);
}

void TDateTimePicker::SetShowCheckbox(bool v) {
  if (FShowCheckbox == v) return;
  FShowCheckbox = v;
  Invalidate();
}

void TDateTimePicker::SetChecked(bool v) {
  if (FChecked == v) return;
  FChecked = v;
  Invalidate();
}

TRect TDateTimePicker::CheckRect() const {
  if (!FShowCheckbox) return TRect();
  const int box = ScaleValue(13);
  // A 13-pixel box, scaled, 3 pixels in from the left and centred vertically.
  return TRect::FromSize(ScaleValue(3), (ClientHeight() - box) / 2, box, box);
}

int TDateTimePicker::TextLeft() const {
  // With a check box, the text starts 4 scaled pixels after it; without one, 3 pixels in, matching
  // the box's own inset.
  return FShowCheckbox ? CheckRect().Right + ScaleValue(4) : ScaleValue(3);
}

// ---- fields -------------------------------------------------------------------------------------

// Splits the format into fields, each formatted on its own, and the text between them.
void TDateTimePicker::Rebuild() {
  // A custom Format replaces the locale's picture entirely and uses its own case-sensitive
  // letters.
  if (!FFormat.empty()) {
    BuildCustom();
    return;
  }
  const TFormatSettings& fs = FormatSettings();
  // Time kind always uses the long time format; a date uses the long or short date format.
  const String picture = FKind == dtkTime ? fs.LongTimeFormat
                         : FDateFormat == dfLong ? fs.LongDateFormat : fs.ShortDateFormat;
  FText.clear();
  FFields.clear();
  // Lowercases only ASCII letters, so the locale's picture letters match in either case.
  auto lower = [](Char c) { return c >= u'A' && c <= u'Z' ? Char(c + 32) : c; };
  bool afterHour = false;
  for (size_t i = 0; i < picture.size();) {
    const Char c = lower(picture[i]);
    // A quote runs to the next quote of the same kind; an unclosed quote takes the rest of the
    // picture as text.
    if (c == u'\'' || c == u'"') {  // literal text
      const size_t end = picture.find(picture[i], i + 1);
      FText += picture.substr(i + 1, (end == String::npos ? picture.size() : end) - i - 1);
      i = end == String::npos ? picture.size() : end + 1;
      continue;
    }
    // Matches the longest of the three AM/PM spellings in any case; a lone 'a' that matches none
    // is taken as a one-letter token.
    if (c == u'a') {  // AMPM, am/pm, a/p
      size_t n = 1;
      for (StringView t : {StringView(u"ampm"), StringView(u"am/pm"), StringView(u"a/p")}) {
        String part = picture.substr(i, t.size());
        std::transform(part.begin(), part.end(), part.begin(), lower);
        if (part == t) {
          n = t.size();
          break;
        }
      }
      // Each field is formatted alone from its own token, so its text length is known and FText
      // offsets can be recorded.
      const String s = FormatDateTime(picture.substr(i, n), FDateTime, fs);
      FFields.push_back({u'a', int(FText.size()), int(s.size())});
      FText += s;
      i += n;
      continue;
    }
    if (c == u'/' || c == u':') {
      FText += c == u'/' ? fs.DateSeparator : fs.TimeSeparator;
      ++i;
      continue;
    }
    // Any character that is not a field letter is copied as it stands.
    if (c != u'd' && c != u'm' && c != u'y' && c != u'h' && c != u'n' && c != u's') {
      FText += picture[i++];
      continue;
    }
    size_t n = 1;
    while (i + n < picture.size() && lower(picture[i + n]) == c) ++n;
    Char kind = c;
    String token = picture.substr(i, n);
    // An m after an hour, or any m in a time picture, is minutes. afterHour stays set, so in "h:m
    // d/m" the second m is also read as minutes.
    if (c == u'm' && (afterHour || FKind == dtkTime)) {
      kind = u'n';
      token.assign(n, u'n');
    }
    // ddd and dddd give the weekday name, which is shown but not edited.
    if (c == u'd' && n >= 3) kind = 0;  // a day's name follows the date
    if (c == u'h') afterHour = true;
    const String s = FormatDateTime(token, FDateTime, fs);
    FFields.push_back({kind, int(FText.size()), int(s.size())});
    FText += s;
    i += n;
  }
  // Rebuild runs after every value change, so the selected index is kept when it is still an
  // editable field of the rebuilt list.
  if (FField < 0 || FField >= int(FFields.size()) || FFields[size_t(FField)].Kind == 0)
    FField = NextEditable(-1, 1);
  Invalidate();
}

void TDateTimePicker::BuildCustom() {
  const TFormatSettings& fs = FormatSettings();
  Word y, mo, d, h, mi, s, ms;
  DecodeDateTime(FDateTime, y, mo, d, h, mi, s, ms);
  FText.clear();
  FFields.clear();
  // Pads v with leading zeros to the given digits; a longer number stays whole. For example, 7
  // with 2 digits gives "07".
  auto number = [](int v, size_t digits) {
    String t = IntToStr(v);
    if (t.size() < digits) t.insert(0, digits - t.size(), u'0');
    return t;
  };
  const String& picture = FFormat;
  for (size_t i = 0; i < picture.size();) {
    const Char c = picture[i];
    // A quote directly followed by another gives one literal quote. Inside quoted text, a doubled
    // quote gives one quote. An unclosed quote runs to the end. For example, 'o''clock' gives
    // o'clock.
    if (c == u'\'') {  // quoted text; two quotes make one
      size_t j = i + 1;
      if (j < picture.size() && picture[j] == u'\'') {
        FText += u'\'';
        i = j + 1;
        continue;
      }
      for (; j < picture.size(); ++j) {
        if (picture[j] != u'\'') {
          FText += picture[j];
        } else if (j + 1 < picture.size() && picture[j + 1] == u'\'') {
          FText += u'\'';
          ++j;
        } else {
          break;
        }
      }
      i = j + 1;
      continue;
    }
    // Unlike Rebuild, letters here are case-sensitive: M is the month, m the minute, H a 24-hour
    // and h a 12-hour hour.
    if (c != u'd' && c != u'M' && c != u'y' && c != u'h' && c != u'H' && c != u'm' && c != u's' && c != u't') {
      FText += c;
      ++i;
      continue;
    }
    size_t n = 1;
    while (i + n < picture.size() && picture[i + n] == c) ++n;
    Field f{c, int(FText.size()), 0};
    String text;
    switch (c) {
      case u'd':
        if (n >= 3) {
          const int dow = DayOfWeek(FDateTime);
          text = n == 3 ? fs.ShortDayNames[dow] : fs.LongDayNames[dow];  // 1 = Sunday
          f.Kind = 0;
        } else {
          text = number(d, n);
        }
        break;
      case u'M':
        f.Kind = u'm';
        text = n >= 4 ? fs.LongMonthNames[mo] : n == 3 ? fs.ShortMonthNames[mo] : number(mo, n);  // from 1
        break;
      // For the year 2007: y gives "7", yy gives "07", and yyy or yyyy gives "2007".
      case u'y': text = n >= 3 ? number(y, 4) : number(n == 1 ? y % 10 : y % 100, n); break;
      case u'h':
        f.TwelveHour = true;
        // Midnight and noon show as 12, so h=0 gives 12 and h=13 gives 1. More than two letters
        // still give two digits but consume all the letters.
        text = number(h % 12 == 0 ? 12 : h % 12, std::min<size_t>(n, 2));
        break;
      case u'H':
        f.Kind = u'h';
        text = number(h, std::min<size_t>(n, 2));
        break;
      case u'm':
        f.Kind = u'n';
        text = number(mi, std::min<size_t>(n, 2));
        break;
      case u's': text = number(s, std::min<size_t>(n, 2)); break;
      case u't': {
        // t uses only the first character of the locale's AM or PM string; tt uses all of it.
        const String& half = h < 12 ? fs.TimeAMString : fs.TimePMString;
        f.Kind = u'a';
        text = n == 1 ? half.substr(0, 1) : half;
        break;
      }
      default: break;
    }
    f.Length = int(text.size());
    FFields.push_back(f);
    FText += text;
    i += n;
  }
  if (FField < 0 || FField >= int(FFields.size()) || FFields[size_t(FField)].Kind == 0)
    FField = NextEditable(-1, 1);
  Invalidate();
}

// Walks from the field after from in direction dir and returns the first editable one. With none,
// it stays on from, or -1 when from is out of range; Home and End pass -1 and the field count to
// search from either end.
int TDateTimePicker::NextEditable(int from, int dir) const {
  for (int i = from + dir; i >= 0 && i < int(FFields.size()); i += dir)
    if (FFields[size_t(i)].Kind) return i;
  return from >= 0 && from < int(FFields.size()) ? from : -1;
}

char16_t TDateTimePicker::FieldKind(int index) const {
  return index >= 0 && index < int(FFields.size()) ? FFields[size_t(index)].Kind : 0;
}

void TDateTimePicker::SelectField(int index) {
  // Non-editable text, an out-of-range index and the current field are all ignored, so -1 from
  // NextEditable never clears the selection.
  if (FieldKind(index) == 0 || index == FField) return;
  // A partly typed year is applied before the selection moves away from it.
  CommitTyped();
  FField = index;
  Invalidate();
}

void TDateTimePicker::SetFieldValue(char16_t kind, int value, TFieldEntry how) {
  Word y, mo, d, h, mi, s, ms;
  DecodeDateTime(FDateTime, y, mo, d, h, mi, s, ms);
  // Only the chosen component is replaced; the others, milliseconds included, are taken from the
  // stored moment.
  int Y = y, M = mo, D = d, H = h, N = mi, S = s;
  switch (kind) {
    case u'y': Y = std::clamp(value, 1, 9999); break;
    case u'm': M = Wrap(value, 1, 12); break;
    case u'd': D = value; break;
    case u'h': H = Wrap(value, 0, 23); break;
    case u'n': N = Wrap(value, 0, 59); break;
    case u's': S = Wrap(value, 0, 59); break;
    // AM/PM moves the hour by twelve either way, so 9 becomes 21 and 21 becomes 9; value is
    // ignored.
    case u'a': H = (H + 12) % 24; break;
    default: return;
  }
  const int last = DaysInAMonth(Y, M);
  // The day is fitted to the month of the new year and month. Stepping day 31 up in a 31-day month
  // wraps to 1. Setting February on January 31 clamps the day to 28 or 29.
  D = kind == u'd' && how == TFieldEntry::Step ? Wrap(D, 1, last) : std::clamp(D, 1, last);
  ChangeByUser(EncodeDateTime(Y, M, D, H, N, S, ms));
}

void TDateTimePicker::StepField(int delta) {
  const char16_t kind = FieldKind(FField);
  if (!kind) return;
  FTyped.clear();
  Word y, mo, d, h, mi, s, ms;
  DecodeDateTime(FDateTime, y, mo, d, h, mi, s, ms);
  // For AM/PM, cur stays 0, since SetFieldValue toggles the half whatever the value.
  int cur = 0;
  switch (kind) {
    case u'y': cur = y; break;
    case u'm': cur = mo; break;
    case u'd': cur = d; break;
    case u'h': cur = h; break;
    case u'n': cur = mi; break;
    case u's': cur = s; break;
    default: break;
  }
  // The year is clamped at 1 and 9999 rather than wrapped; the other numbers wrap.
  SetFieldValue(kind, cur + delta, TFieldEntry::Step);
}

// Digits typed into a year take effect once the field is left or four are typed; a year of
// one or two digits falls in this century.
void TDateTimePicker::CommitTyped() {
  if (FTyped.empty()) return;
  // The digits are taken out and cleared before SetFieldValue runs, so a handler reached through
  // OnChange sees no pending digits.
  const String typed = std::move(FTyped);
  FTyped.clear();
  if (FieldKind(FField) != u'y') return;
  int v = std::stoi(std::string(typed.begin(), typed.end()));
  // One or two digits fall in the current century: typed "7" in 2024 gives 2007. Three or four
  // digits are taken as the year itself.
  if (typed.size() <= 2) v += CurrentYear() / 100 * 100;
  SetFieldValue(u'y', v, TFieldEntry::Typed);
}

// ---- drop-down calendar ------------------------------------------------------------------------

bool TDateTimePicker::HasDropDown() const {
  // Design time never shows the drop-down, so the up-down button is used there.
  return FKind == dtkDate && FDateMode == dmComboBox && DropDownFactory() != nullptr &&
         !ComponentState().Contains(csDesigning);
}

TRect TDateTimePicker::DropButtonRect() const {
  if (!HasDropDown()) return TRect();
  // The drop-down button shares the hidden up-down button's place, which PlaceButton keeps up to
  // date.
  return FButton->BoundsRect();
}

void TDateTimePicker::DropDown() {
  if (FDropped || !HasDropDown() || !Enabled() || !HandleAllocated()) return;
  CommitTyped();
  // The calendar is made once by the factory and reused for later drops; a null result means no
  // drop.
  if (!FDropDown) FDropDown = DropDownFactory()(this);
  if (!FDropDown) return;
  TRect r;
  // The picker's window rectangle in screen coordinates is what the calendar lines up under.
  GetWindowRect(Handle(), &r);
  FDropped = true;
  Invalidate();
  FDropDown->Show(r, Date());
}

void TDateTimePicker::CloseUp(TDropDownClose how, TDate date) {
  if (!FDropped) return;
  // FDropped is cleared before Hide, so a nested CloseUp, such as one from the focus leaving while
  // the calendar hides, returns at once.
  FDropped = false;
  if (FDropDown) FDropDown->Hide();
  Invalidate();
  // Only the day of the chosen date is used; the picker's time of day is kept.
  if (how == TDropDownClose::Accept) ChangeByUser(std::floor(date) + Time());
}

bool TDateTimePicker::DropDownKey(Word key, TShiftState shift) {
  const bool alt = shift.Contains(ssAlt);
  if (!HasDropDown()) return false;
  // F4 toggles the calendar. Alt+F4 is not taken here and goes on as usual.
  if (key == VK_F4 && !alt) {
    if (FDropped) CloseUp(TDropDownClose::Cancel);
    else DropDown();
    return true;
  }
  if (alt && key == VK_DOWN && !FDropped) {
    DropDown();
    return true;
  }
  if (alt && key == VK_UP && FDropped) {
    CloseUp(TDropDownClose::Cancel);
    return true;
  }
  return false;
}

// ---- input --------------------------------------------------------------------------------------

void TDateTimePicker::ButtonClick(TObject*, TUDBtnType button) {
  // Resetting the position keeps the up-down button from ever reaching its limits, so every click
  // is a plain one-step move.
  FButton->SetPosition(0);
  if (CanFocus() && !Focused()) SetFocus();
  CommitTyped();
  StepField(button == btNext ? 1 : -1);
}

void TDateTimePicker::KeyDown(Word& key, TShiftState shift) {
  // A key zeroed by the base class, for example by an OnKeyDown handler, is not handled further.
  TCustomControl::KeyDown(key, shift);
  if (key == 0) return;
  if (DropDownKey(key, shift)) {
    key = 0;
    return;
  }
  // While the calendar shows, the keys drive it.
  if (FDropped) {
    // Every key is swallowed while dropped, so arrows move the calendar's day rather than the
    // picker's fields.
    if (FDropDown) FDropDown->Key(key);
    key = 0;
    return;
  }
  switch (key) {
    case VK_UP: StepField(1); break;
    case VK_DOWN: StepField(-1); break;
    case VK_LEFT: SelectField(NextEditable(FField, -1)); break;
    case VK_RIGHT: SelectField(NextEditable(FField, 1)); break;
    case VK_HOME: SelectField(NextEditable(-1, 1)); break;
    case VK_END: SelectField(NextEditable(int(FFields.size()), -1)); break;
    default: return;
  }
  key = 0;
}

void TDateTimePicker::KeyPress(Char& key) {
  TCustomControl::KeyPress(key);
  // While dropped, characters are swallowed so nothing is typed into the fields behind the
  // calendar.
  if (FDropped) key = 0;
  const char16_t kind = FieldKind(FField);
  if (key == 0 || !kind) return;
  const TFormatSettings& fs = FormatSettings();
  // With a check box, Space toggles it and raises OnChange; without one, Space moves on to the
  // next field like a separator.
  if (key == u' ' && FShowCheckbox) {
    SetChecked(!FChecked);
    OnChange(this);
    key = 0;
    return;
  }
  // Typing a separator finishes the field early, so "3/" moves from a month to the day.
  if (key == fs.DateSeparator || key == fs.TimeSeparator || key == u' ') {
    SelectField(NextEditable(FField, 1));
    key = 0;
    return;
  }
  if (kind == u'a') {
    // Lowercase letters are shifted to uppercase. A sets AM and P sets PM, and only when the half
    // must change.
    const Char k = key >= u'a' ? Char(key - 32) : key;
    Word h, mi, s, ms;
    DecodeTime(FDateTime, h, mi, s, ms);
    if ((k == u'A' && h >= 12) || (k == u'P' && h < 12)) SetFieldValue(u'a', 0, TFieldEntry::Step);
    key = 0;
    return;
  }
  if (key < u'0' || key > u'9') return;
  FTyped += key;
  key = 0;
  // A year takes four digits before moving on; every other field takes two.
  const int width = kind == u'y' ? 4 : 2;
  const int v = std::stoi(std::string(FTyped.begin(), FTyped.end()));
  // Other fields apply each digit at once. The year waits for CommitTyped.
  if (kind != u'y') {
    // The highest value the field can take, used both to accept a typed number and to decide when
    // the field is full.
    const int most = kind == u'm' ? 12 : kind == u'd' ? 31 : kind == u'h' ? 23 : 59;
    if (kind == u'h' && (FFields[size_t(FField)].TwelveHour || FieldKind(NextEditable(FField, 1)) == u'a')) {
      // A 12-hour clock: the typed hour keeps the half of the day.
      Word h, mi, s, ms;
      DecodeTime(FDateTime, h, mi, s, ms);
      // The typed hour is put into the current half of the day. In the afternoon, "7" gives 19 and
      // "12" gives 12, which is noon.
      const int twelve = v % 12 + (h >= 12 ? 12 : 0);
      if (v >= 1 && v <= 12) SetFieldValue(u'h', twelve, TFieldEntry::Typed);
    } else if (v >= (kind == u'm' || kind == u'd' ? 1 : 0) && v <= most) {
      SetFieldValue(kind, v, TFieldEntry::Typed);
    }
    // The field is full when no further digit could make a number in range.
    if (int(FTyped.size()) >= width || v * 10 > most) {
      // For a month, "3" moves on at once because 30 is over 12. A "1" waits, since "12" is still
      // possible. A leading "0" is not applied but is kept for the second digit.
      FTyped.clear();
      SelectField(NextEditable(FField, 1));
    }
  } else if (int(FTyped.size()) >= width) {
    CommitTyped();
    SelectField(NextEditable(FField, 1));
  }
  Invalidate();
}

// Picks the editable field nearest to x by horizontal distance, with 0 inside a field; on a tie
// the earlier field wins. Returns -1 when nothing is editable.
int TDateTimePicker::FieldAt(int x) {
  int best = -1, bestDist = INT_MAX;
  for (int i = 0; i < int(FFields.size()); ++i) {
    if (!FFields[size_t(i)].Kind) continue;
    const TRect r = FieldRect(i);
    const int dist = x < r.Left ? r.Left - x : x >= r.Right ? x - r.Right + 1 : 0;
    if (dist < bestDist) best = i, bestDist = dist;
  }
  return best;
}

void TDateTimePicker::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (CanFocus() && !Focused()) SetFocus();
  // The drop-down button and the check box are tested before the fields, because the fields could
  // lie under either of them.
  if (button == mbLeft && PtInRect(DropButtonRect(), TPoint(x, y))) {
    if (FDropped) CloseUp(TDropDownClose::Cancel);
    else DropDown();
  } else if (button == mbLeft && PtInRect(CheckRect(), TPoint(x, y))) {
    SetChecked(!FChecked);
    OnChange(this);
  } else if (button == mbLeft) {
    SelectField(FieldAt(x));
  }
  // The base handler runs last, after the focus and selection have changed.
  TCustomControl::MouseDown(button, shift, x, y);
}

void TDateTimePicker::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_GETDLGCODE:
      // Enter and Escape belong to an open calendar, not to the form's buttons.
      message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | (FDropped ? DLGC_WANTALLKEYS : 0);
      return;
    case WM_KILLFOCUS:
      CommitTyped();
      // WParam names the window gaining the focus; the calendar is closed unless that window is
      // the calendar's own.
      if (FDropped && !(FDropDown && reinterpret_cast<HWND>(message.WParam) == FDropDown->Window()))
        CloseUp(TDropDownClose::Cancel);
      // Both focus messages repaint, so the highlighted field appears or disappears.
      [[fallthrough]];
    case WM_SETFOCUS:
      TCustomControl::Dispatch(message);
      Invalidate();
      return;
    default: break;
  }
  TCustomControl::Dispatch(message);
}

// ---- painting -----------------------------------------------------------------------------------

TRect TDateTimePicker::FieldRect(int index) {
  if (index < 0 || index >= int(FFields.size())) return TRect();
  TCanvas* c = Canvas();
  // The canvas font is set here because FieldAt calls this from MouseDown, outside Paint.
  c->Font()->Assign(Font());
  const Field& f = FFields[size_t(index)];
  // The field's left edge is the width of all text before it, so fields follow the font's real
  // glyph widths.
  const int left = TextLeft() + c->TextWidth(StringView(FText).substr(0, size_t(f.Start)));
  const int w = c->TextWidth(StringView(FText).substr(size_t(f.Start), size_t(f.Length)));
  const int h = c->TextHeight(u"0");
  const int top = (ClientHeight() - h) / 2;
  return TRect(left, top, left + w, top + h);
}

void TDateTimePicker::Paint() {
  TCanvas* c = Canvas();
  c->Font()->Assign(Font());
  // A disabled picker is filled with the button-face colour rather than its own colour.
  const TColor back = StyleColor(Enabled() ? Color() : clBtnFace, seClient);
  Fill(c, ClientRect(), back);
  const bool shown = Enabled() && FChecked;
  // The text turns gray both when disabled and when unchecked, meaning there is no value.
  const TColor text = StyleColor(shown ? Font()->Color() : clGrayText, seFont);
  const int h = c->TextHeight(u"0");
  const int top = (ClientHeight() - h) / 2;
  c->Brush()->SetStyle(bsClear);
  c->Font()->SetColor(text);
  c->TextOut(TextLeft(), top, FText);
  if (FShowCheckbox) {
    TRect b = CheckRect();
    // The check state and enabled state are combined into one part state for the themed check box.
    const UINT part = (FChecked ? cpsChecked : cpsNormal) | (Enabled() ? cpsNormal : cpsDisabled);
    // When the themed part can't be drawn, the classic frame-control check box is drawn in the
    // same rectangle.
    if (!DrawControlPart({Handle(), c->Handle(), b, TControlPart::CheckBox, part}))
      DrawFrameControl(c->Handle(), &b, DFC_BUTTON,
                       DFCS_BUTTONCHECK | (FChecked ? DFCS_CHECKED : 0) | (Enabled() ? 0 : DFCS_INACTIVE));
  }
  // The field the keys edit shows selected while the control has the focus.
  if (Focused() && FField >= 0 && FChecked) {
    const Field& f = FFields[size_t(FField)];
    const TRect r = FieldRect(FField);
    // The selected field is drawn again over the full text, on the highlight colour, at the
    // position FieldRect measured.
    Fill(c, r, StyleColor(clHighlight, seClient));
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetColor(StyleColor(clHighlightText, seFont));
    c->TextOut(r.Left, r.Top, StringView(FText).substr(size_t(f.Start), size_t(f.Length)));
  }
  if (HasDropDown()) {
    TRect b = DropButtonRect();
    // A disabled state wins over dropped, and dropped shows the button pressed.
    const UINT state = !Enabled() ? cpsDisabled : FDropped ? cpsPressed : cpsNormal;
    if (!DrawControlPart({Handle(), c->Handle(), b, TControlPart::ComboButton, state})) {
      const UINT classic = DFCS_SCROLLCOMBOBOX | (FDropped ? DFCS_PUSHED | DFCS_FLAT : 0) |
                           (Enabled() ? 0 : DFCS_INACTIVE);
      DrawFrameControl(c->Handle(), &b, DFC_SCROLL, classic);
    }
  }
}

void RegisterDateTimePickerClass() {
  // call_once makes repeated calls register the classes only once, with the common control classes
  // registered first.
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterComCtrlClasses();
    RegisterClasses({&TDateTimePicker::Class, &TMonthCalColors::Class});
  });
}

}  // namespace vcl
