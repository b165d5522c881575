// Edit masks and the masked edit: typing over literals, blanks for Backspace and Delete,
// paste through the mask, Escape, validation on focus loss.
#include "host/vcl/Mask.h"

#include <algorithm>
#include <cwctype>
#include <mutex>

#include "host/classes/TypInfo.h"
#include "host/rtl/FormatSettings.h"
#include "host/rtl/NumFormat.h"
#include "host/win/ctl/Edit.h"

namespace vcl {

namespace {

// Code units from 0xD800 up are never letters, whatever iswalpha would say. Below that, the answer
// comes from the C library's classification for the current locale.
bool IsLetter(Char c) { return c < 0xD800 && std::iswalpha(wint_t(c)); }
// Only the ASCII digits '0' to '9' count here, not digits from other scripts.
bool IsDigit(Char c) { return c >= u'0' && c <= u'9'; }

}  // namespace

// ---- TEditMaskInfo --------------------------------------------------------------------------

TEditMaskInfo::TEditMaskInfo(StringView editMask) {
  // The mask field ends at the first ';' that is not escaped.
  size_t end = 0;
  // A backslash skips the character after it, so "\;" stays inside the mask field. For
  // "99\;99;0;_" the loop stops at index 6, giving the mask "99\;99". A trailing backslash pushes
  // end to size + 1, which is why the substr on the next line clamps it.
  for (; end < editMask.size(); ++end) {
    if (editMask[end] == u'\\') {
      ++end;
      continue;
    }
    if (editMask[end] == u';') break;
  }
  StringView mask = editMask.substr(0, std::min(end, editMask.size()));
  // Only the first character of the second field counts: anything but '0' keeps the literals, and
  // an empty field leaves the default. The blank is the first character of the third field. For
  // "(999);0; " that gives FSaveLiterals false and FBlank ' '.
  if (end < editMask.size()) {
    StringView rest = editMask.substr(end + 1);
    size_t semi = rest.find(u';');
    StringView save = rest.substr(0, semi);
    if (!save.empty()) FSaveLiterals = save[0] != u'0';
    if (semi != StringView::npos && semi + 1 < rest.size()) FBlank = rest[semi + 1];
  }
  const TFormatSettings& fs = FormatSettings();
  // The case mode carries over to every later position until another '>' or '<' changes it.
  TMaskCase mode = TMaskCase::None;
  for (size_t i = 0; i < mask.size(); ++i) {
    Char c = mask[i];
    TMaskPosition p;
    switch (c) {
      // '!' is consumed here without adding a position and without any other effect.
      case u'!': continue;
      // ">" followed by "<" switches case conversion off, and the extra ++i consumes the pair. The
      // '<' branch handles "<>" the same way.
      case u'>':
        if (i + 1 < mask.size() && mask[i + 1] == u'<') {
          mode = TMaskCase::None;
          ++i;
        } else {
          mode = TMaskCase::Upper;
        }
        continue;
      case u'<':
        if (i + 1 < mask.size() && mask[i + 1] == u'>') {
          mode = TMaskCase::None;
          ++i;
        } else {
          mode = TMaskCase::Lower;
        }
        continue;
      // When the backslash is the mask's last character, i does not advance, so the backslash
      // itself becomes the literal.
      case u'\\':
        if (i + 1 < mask.size()) ++i;
        p.Literal = mask[i];
        break;
      // Only these upper-case codes and '0' mark a position as required, which Validate checks.
      case u'L': case u'A': case u'C': case u'0':
        p.Input = true;
        p.Required = true;
        p.Code = c;
        break;
      case u'l': case u'a': case u'c': case u'9': case u'#':
        p.Input = true;
        p.Code = c;
        break;
      // The separators are read from FormatSettings once, at parse time. A mask already parsed
      // keeps the separators it had then.
      case u':': p.Literal = fs.TimeSeparator; break;
      case u'/': p.Literal = fs.DateSeparator; break;
      case u'_': p.Literal = u' '; break;
      default: p.Literal = c; break;
    }
    // Literal positions also record the case mode, but Accepts rejects them before it looks at the
    // case.
    p.Case = mode;
    FPositions.push_back(p);
  }
}

// The case is converted in the caller's c before the test, so the caller sees the converted
// character. With mask ">L", 'a' becomes 'A' and is accepted. 'C' and 'c' take any code unit from
// 0x20 up.
bool TEditMaskInfo::Accepts(int pos, Char& c) const {
  if (pos < 0 || pos >= Length()) return false;
  const TMaskPosition& p = FPositions[size_t(pos)];
  if (!p.Input) return false;
  if (p.Case == TMaskCase::Upper) c = ApplyCharCase(c, ecUpperCase);
  if (p.Case == TMaskCase::Lower) c = ApplyCharCase(c, ecLowerCase);
  switch (p.Code) {
    case u'L': case u'l': return IsLetter(c);
    case u'A': case u'a': return IsLetter(c) || IsDigit(c);
    case u'C': case u'c': return c >= 0x20;
    case u'0': case u'9': return IsDigit(c);
    case u'#': return IsDigit(c) || c == u'+' || c == u'-';
    default: return false;
  }
}

// A negative pos starts at 0. For the mask "(999)", NextInput(0) is 1 and NextInput(4) is 5, which
// equals Length().
int TEditMaskInfo::NextInput(int pos) const {
  pos = std::max(pos, 0);
  while (pos < Length() && !FPositions[size_t(pos)].Input) ++pos;
  return pos;
}

// The search looks strictly before pos, after clamping pos to Length(). For "(999)", PrevInput(5)
// is 3 and PrevInput(1) is -1.
int TEditMaskInfo::PrevInput(int pos) const {
  pos = std::min(pos, Length()) - 1;
  while (pos >= 0 && !FPositions[size_t(pos)].Input) --pos;
  return pos;
}

// The result always has exactly Length() characters. A literal consumes a value character only
// when literals are saved, so the value is read in TextOf's form. Missing characters, blanks and
// rejected characters all show as the blank. With "(999);0;_", the value "12" becomes "(12_)".
String TEditMaskInfo::FormatText(StringView value) const {
  String out;
  out.reserve(FPositions.size());
  size_t v = 0;
  for (int i = 0; i < Length(); ++i) {
    const TMaskPosition& p = FPositions[size_t(i)];
    if (!p.Input) {
      out += p.Literal;
      if (FSaveLiterals) ++v;
      continue;
    }
    Char c = v < value.size() ? value[v] : FBlank;
    ++v;
    out += (c != FBlank && Accepts(i, c)) ? c : FBlank;
  }
  return out;
}

// The walk stops at the shorter of the mask and the text. For "(999);0;_", the edit text "(12_)"
// gives "12 ".
String TEditMaskInfo::TextOf(StringView editText) const {
  String out;
  for (int i = 0; i < Length() && i < int(editText.size()); ++i) {
    const TMaskPosition& p = FPositions[size_t(i)];
    Char c = editText[size_t(i)];
    if (!p.Input) {
      if (FSaveLiterals) out += c;
      continue;
    }
    out += c == FBlank ? u' ' : c;
  }
  return out;
}

// Only required input positions are checked, and text shorter than the mask counts its missing
// positions as blank. For the mask "000" and the text "1_3", the result is false with pos 1.
// Accepts gets a local copy, so case conversion only affects the check.
bool TEditMaskInfo::Validate(StringView editText, int& pos) const {
  for (int i = 0; i < Length(); ++i) {
    const TMaskPosition& p = FPositions[size_t(i)];
    if (!p.Input || !p.Required) continue;
    Char c = i < int(editText.size()) ? editText[size_t(i)] : FBlank;
    if (c == FBlank || !Accepts(i, c)) {
      pos = i;
      return false;
    }
  }
  pos = -1;
  return true;
}

// A mask that parses to no positions returns the value unchanged.
String FormatMaskText(StringView editMask, StringView value) {
  TEditMaskInfo m(editMask);
  return m.Empty() ? String(value) : m.FormatText(value);
}

// ---- TCustomMaskEdit ------------------------------------------------------------------------

const TClass TCustomMaskEdit::Class =
    TClass::Define<TCustomMaskEdit, TCustomEdit>(u"TCustomMaskEdit");

const TClass TMaskEdit::Class = TClass::Define<TMaskEdit, TCustomMaskEdit>(u"TMaskEdit", [](auto& c) {
  c.Property(u"Alignment", &TMaskEdit::Alignment, &TMaskEdit::SetAlignment).Default(taLeftJustify);
  c.Property(u"AutoSelect", &TMaskEdit::AutoSelect, &TMaskEdit::SetAutoSelect).Default(true);
  c.Inherited(u"AutoSize").Default(true);
  c.Property(u"BorderStyle", &TMaskEdit::BorderStyle, &TMaskEdit::SetBorderStyle).Default(bsSingle);
  c.Property(u"CharCase", &TMaskEdit::CharCase, &TMaskEdit::SetCharCase).Default(ecNormal);
  c.Property(u"EditMask", &TMaskEdit::EditMask, &TMaskEdit::SetEditMask);
  c.Property(u"MaxLength", &TMaskEdit::MaxLength, &TMaskEdit::SetMaxLength).Default(0);
  c.Property(u"PasswordChar", &TMaskEdit::PasswordChar, &TMaskEdit::SetPasswordChar).Default(Char(0));
  c.Property(u"ReadOnly", &TMaskEdit::ReadOnly, &TMaskEdit::SetReadOnly).Default(false);
  c.Property(u"Text", [](const TMaskEdit& t) { return t.Text(); },
             [](TMaskEdit& t, const String& v) { t.SetText(v); });
  c.Property(u"OnChange", &TMaskEdit::OnChange, &TMaskEdit::SetOnChange);
  c.Inherited(u"TabStop").Default(true);
  c.Inherited(u"ParentColor").Default(false);
});

TCustomMaskEdit::TCustomMaskEdit(TComponent* owner) : TCustomEdit(owner) {}

// The value is read through GetText before FMask changes, so it is taken in the old mask's Text
// form and reformatted by the new mask. ApplyLimit runs first so the window's length limit follows
// the new mask.
void TCustomMaskEdit::SetEditMask(StringView v) {
  String text = GetText();
  FEditMask = String(v);
  FMask = TEditMaskInfo(v);
  ApplyLimit();
  // The current value, reformatted by the new mask (or kept as it stands without one).
  if (IsMasked()) SetEditText(FMask.FormatText(text));
}

// EditText reads the raw shown text from the base class, with no mask applied. SetEditText writes
// it the same way.
String TCustomMaskEdit::EditText() const { return TCustomEdit::GetText(); }

void TCustomMaskEdit::SetEditText(StringView v) { TCustomEdit::SetTextValue(v); }

String TCustomMaskEdit::GetText() const {
  String t = TCustomEdit::GetText();
  return IsMasked() ? FMask.TextOf(t) : t;
}

// Text written while a mask is set always passes through FormatText, so the shown text keeps one
// character per mask position.
void TCustomMaskEdit::SetTextValue(StringView v) {
  if (!IsMasked()) {
    TCustomEdit::SetTextValue(v);
    return;
  }
  TCustomEdit::SetTextValue(FMask.FormatText(v));
}

void TCustomMaskEdit::SetMaxLength(int v) {
  TCustomEdit::SetMaxLength(v);
  ApplyLimit();
}

// ApplyLimit does nothing until a window exists. CreateWnd calls it again once one does.
void TCustomMaskEdit::ApplyLimit() {
  // While a mask is set, the mask decides the length.
  if (HWND h = HandleIfAllocated())
    SendMessageW(h, EM_LIMITTEXT, WPARAM(IsMasked() ? FMask.Length() : MaxLength()), 0);
}

void TCustomMaskEdit::CreateWnd() {
  TCustomEdit::CreateWnd();
  ApplyLimit();
}

bool TCustomMaskEdit::EditCanModify() { return !ReadOnly(); }

// EM_GETSEL fills start and end as character offsets. The const_cast is there because Handle() is
// not const.
void TCustomMaskEdit::Selection(int& a, int& b) const {
  DWORD s = 0, e = 0;
  SendMessageW(const_cast<TCustomMaskEdit*>(this)->Handle(), EM_GETSEL,
               reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
  a = int(s);
  b = int(e);
}

// Flag keeps FWriting true for exactly this call, even if an exception is thrown. This lets the
// EM_REPLACESEL below reach the window through Dispatch instead of re-entering InputChars. The
// wParam 1 makes the replacement undoable. The final selection is set only if the window still
// exists.
void TCustomMaskEdit::WriteRange(int a, int b, const String& text, int selA, int selB) {
  HWND h = Handle();
  struct Flag {
    bool& F;
    explicit Flag(bool& f) : F(f) { F = true; }
    ~Flag() { F = false; }
  } writing(FWriting);
  SendMessageW(h, EM_SETSEL, WPARAM(a), LPARAM(b));
  SendMessageW(h, EM_REPLACESEL, 1, reinterpret_cast<LPARAM>(text.c_str()));
  if (IsWindow(h)) SendMessageW(h, EM_SETSEL, WPARAM(selA), LPARAM(selB));
}

// The text is normalised to the mask's length first, so indexes into work stay valid. Example:
// with "(999);0;_", the edit "(___)" and the caret selection [1,2), typing "1" writes position 1,
// giving "(1__)". Position 2 is then selected.
void TCustomMaskEdit::InputChars(StringView chars, bool beepOnRefusal) {
  String edit = EditText();
  if (int(edit.size()) != FMask.Length()) edit = FMask.FormatText(FMask.TextOf(edit));
  int a = 0, b = 0;
  Selection(a, b);
  a = std::clamp(a, 0, FMask.Length());
  b = std::clamp(b, a, FMask.Length());
  String work = edit;
  // A wider selection is cleared to blanks first.
  if (b - a > 1)
    for (int i = a; i < b; ++i)
      if (FMask.At(i).Input) work[size_t(i)] = FMask.Blank();
  int pos = a;
  bool any = false;
  // Each character goes to the next input position that accepts it. The first refused character
  // stops the loop, but the characters accepted before it are still written.
  for (Char c : chars) {
    c = ApplyCharCase(c, CharCase());
    // Pasting "(123)" into "(999)" works this way. '(' and ')' match their literals, and the
    // digits fill positions 1 to 3.
    if (pos < FMask.Length() && !FMask.At(pos).Input && FMask.At(pos).Literal == c) {
      ++pos;  // a pasted separator lines up with the mask's own
      continue;
    }
    int p = FMask.NextInput(pos);
    if (p >= FMask.Length() || !FMask.Accepts(p, c)) {
      if (beepOnRefusal) MessageBeep(0);
      break;
    }
    work[size_t(p)] = c;
    pos = p + 1;
    any = true;
  }
  // If nothing was accepted and the selection was only the caret, nothing changes. A wider
  // selection is still written as blanks.
  if (!any && b - a <= 1) return;
  int next = FMask.NextInput(pos);
  // The written range covers the old selection, every position filled and at least one character,
  // clamped to the mask length. selB selects the next input position as the overwrite caret, or
  // leaves an empty selection at the end.
  int end = std::max({b, pos, a + 1});
  end = std::min(end, FMask.Length());
  int selB = next < FMask.Length() ? next + 1 : next;
  WriteRange(a, end, work.substr(size_t(a), size_t(end - a)), next, selB);
}

// Example for Backspace: with "(12_)" and the caret selection [3,4), PrevInput(3) is 2. Position 2
// is blanked, giving "(1__)", and the caret is left empty at 2.
void TCustomMaskEdit::BlankSelection(bool backspace) {
  String edit = EditText();
  if (int(edit.size()) != FMask.Length()) edit = FMask.FormatText(FMask.TextOf(edit));
  int a = 0, b = 0;
  Selection(a, b);
  a = std::clamp(a, 0, FMask.Length());
  b = std::clamp(b, a, FMask.Length());
  // A one-character selection is the overwrite caret: Backspace blanks the position before
  // it, Delete the one under it.
  if (b - a <= 1) {
    int p = backspace ? FMask.PrevInput(a) : FMask.NextInput(a);
    // p is -1 for Backspace with no input position before the caret, and Length() for Delete with
    // none at or after it.
    if (p < 0 || p >= FMask.Length()) return;
    a = p;
    b = p + 1;
  }
  String part = edit.substr(size_t(a), size_t(b - a));
  // Inside a wider selection, literals stay and only input positions are blanked.
  for (int i = a; i < b; ++i)
    if (FMask.At(i).Input) part[size_t(i - a)] = FMask.Blank();
  WriteRange(a, b, part, a, a);
}

// With an empty selection nothing is copied. The text is blanked only when the edit may be
// modified.
void TCustomMaskEdit::CutThroughMask() {
  int a = 0, b = 0;
  Selection(a, b);
  if (a == b) return;
  CopyToClipboard();
  if (EditCanModify()) BlankSelection(false);
}

void TCustomMaskEdit::PasteFromClipboard() {
  if (!IsMasked()) {
    TCustomEdit::PasteFromClipboard();
    return;
  }
  if (!EditCanModify()) return;
  String t = Clipboard().AsText();
  // Line breaks are removed so that a multi-line clipboard text fills the mask as one run.
  std::erase_if(t, [](Char c) { return c == u'\r' || c == u'\n'; });
  InputChars(t, true);
}

// Only Delete is handled here, after the base class's KeyDown. Shift+Delete cuts through the mask.
// The key is zeroed even when the edit is read-only, so the window never deletes characters
// itself.
void TCustomMaskEdit::KeyDown(Word& key, TShiftState shift) {
  TCustomEdit::KeyDown(key, shift);
  if (!IsMasked() || key != VK_DELETE) return;
  if (shift.Contains(ssShift)) CutThroughMask();
  else if (EditCanModify()) BlankSelection(false);
  key = 0;
}

void TCustomMaskEdit::KeyPress(Char& key) {
  TCustomEdit::KeyPress(key);
  MaskKeyPress(key);
}

void TCustomMaskEdit::MaskKeyPress(Char& key) {
  // A key already zeroed, for example by OnKeyPress in KeyPress, is skipped.
  if (!IsMasked() || key == 0) return;
  if (key == 0x1B) {
    Reset();
    key = 0;
    return;
  }
  // 0x08 and 0x7F both blank backwards, as Backspace does.
  if (key == 0x08 || key == 0x7F) {
    if (EditCanModify()) BlankSelection(true);
    key = 0;
    return;
  }
  if (key < 0x20) return;  // clipboard and selection keys go to the window
  Char c = key;
  // The key is zeroed before the edit check, so a read-only masked edit drops printable keys
  // instead of letting the window insert them.
  key = 0;
  if (EditCanModify()) InputChars(StringView(&c, 1), true);
}

void TCustomMaskEdit::Reset() {
  // If the text already matches, nothing happens, so Modified and the selection stay as they are.
  if (EditText() == FFocusText) return;
  SetEditText(FFocusText);
  SetModified(false);
  SelectAll();
}

void TCustomMaskEdit::CMEnter(TMessage& m) {
  // The raw edit text is captured before the base class handles the focus, and Reset restores
  // exactly this.
  FFocusText = EditText();
  TCustomEdit::CMEnter(m);
}

void TCustomMaskEdit::CMExit(TMessage& m) {
  // Validation runs only for a masked, modified edit outside the designer. If ValidateEdit throws,
  // the base CMExit does not run.
  if (IsMasked() && Modified() && !ComponentState().Contains(csDesigning)) ValidateEdit();
  TCustomEdit::CMExit(m);
}

void TCustomMaskEdit::ValidateEdit() {
  int pos = -1;
  if (IsMasked() && Modified() && !Validate(EditText(), pos)) ValidateError(pos);
}

void TCustomMaskEdit::ValidateError(int pos) {
  MessageBeep(0);
  SetFocus();
  // pos is a 0-based position, and the caret selects that one character. The message shows pos +
  // 1, so index 2 reads as "position 3".
  if (HWND h = HandleIfAllocated()) SendMessageW(h, EM_SETSEL, WPARAM(pos), LPARAM(pos + 1));
  throw EMaskEditError(u"Control '" + Name() + u"': the value '" + EditText() +
                       u"' is incomplete for the edit mask '" + FEditMask + u"' at position " +
                       IntToStr(pos + 1));
}

void TCustomMaskEdit::Dispatch(TMessage& m) {
  // Messages are intercepted only while a mask is set, a window exists and WriteRange is not
  // running. Outside WriteRange, an EM_REPLACESEL goes through InputChars without beeping. A null
  // lParam gives an empty text, which only clears a wider selection.
  if (IsMasked() && !FWriting && HandleAllocated()) {
    switch (m.Msg) {
      case WM_PASTE: PasteFromClipboard(); m.Result = 0; return;
      case WM_CUT: CutThroughMask(); m.Result = 0; return;
      case WM_CLEAR:
        if (EditCanModify()) BlankSelection(false);
        m.Result = 0;
        return;
      case EM_REPLACESEL: {
        // Replacing goes through the mask as typing does.
        const Char* t = reinterpret_cast<const Char*>(m.LParam);
        String text = t ? String(t) : String();
        std::erase_if(text, [](Char c) { return c == u'\r' || c == u'\n'; });
        InputChars(text, false);
        m.Result = 0;
        return;
      }
      default: break;
    }
  }
  TCustomEdit::Dispatch(m);
}

void RegisterMaskClasses() {
  // call_once runs the registration a single time, and the edit classes these derive from are
  // registered first.
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterEditClasses();
    RegisterClasses({&TCustomMaskEdit::Class, &TMaskEdit::Class});
  });
}

}  // namespace vcl
