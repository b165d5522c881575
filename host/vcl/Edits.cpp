// TCustomEdit, TEdit, TCustomMemo, TMemo and the clipboard object.
#include "host/vcl/Edits.h"

#include <algorithm>
#include <cwctype>
#include <mutex>

#include "host/classes/TypInfo.h"
#include "host/gdi/GdiText.h"
#include "host/rtl/NumFormat.h"
#include "host/rtl/ScopeGuards.h"
#include "host/win/PlatformFacts.h"
#include "host/win/SystemStrings.h"
#include "host/win/ctl/Edit.h"

namespace vcl {

// UTF-16 surrogate halves are returned unchanged. Any other unit goes through the C library's
// towupper or towlower. ecNormal changes nothing.
Char ApplyCharCase(Char c, TEditCharCase charCase) {
  if (c >= 0xD800 && c <= 0xDFFF) return c;
  if (charCase == ecUpperCase) return Char(std::towupper(wint_t(c)));
  if (charCase == ecLowerCase) return Char(std::towlower(wint_t(c)));
  return c;
}

// Converts one code unit at a time, so the length never changes.
String ApplyCharCase(StringView s, TEditCharCase charCase) {
  String r(s);
  for (Char& c : r) c = ApplyCharCase(c, charCase);
  return r;
}

// ---- clipboard ------------------------------------------------------------------------------

void TClipboard::Open() {
  // Nested Open calls share one OpenClipboard; only the first one opens. On failure the exception
  // leaves the count at 0.
  if (FOpenRefCount == 0) {
    if (!OpenClipboard(nullptr))
      throw EClipboardException(u"Cannot open clipboard: " + SysErrorMessage(GetLastError()));
  }
  ++FOpenRefCount;
}

// Extra Close calls at count 0 are ignored. Only the call that brings the count to 0 closes the
// clipboard.
void TClipboard::Close() {
  if (FOpenRefCount == 0) return;
  if (--FOpenRefCount == 0) CloseClipboard();
}

// Works like Close, but a failing CloseClipboard after a write is reported by an exception. A
// nested call only lowers the count.
void TClipboard::CloseAfterWrite() {
  if (FOpenRefCount == 0) return;
  if (--FOpenRefCount == 0 && !CloseClipboard())
    throw EClipboardException(u"Cannot set clipboard data: " + SysErrorMessage(GetLastError()));
}

// The guard closes on every path. The length stops at the first null, but never passes the global
// block's size in Char units. If there is no CF_UNICODETEXT data, the result is empty.
String TClipboard::AsText() {
  Open();
  TFinally close([this] { Close(); });
  String t;
  if (HANDLE d = GetClipboardData(CF_UNICODETEXT)) {
    if (auto* p = static_cast<const Char*>(GlobalLock(d))) {
      size_t cap = GlobalSize(d) / sizeof(Char);
      size_t n = 0;
      while (n < cap && p[n]) ++n;
      t.assign(p, n);
      GlobalUnlock(d);
    }
  }
  return t;
}

// The guard closes only when an exception comes before filled is set. On the normal path
// CloseAfterWrite closes instead, and it reports a failed close.
void TClipboard::SetAsText(StringView text) {
  Open();
  bool filled = false;
  TFinally close([this, &filled] {
    if (!filled) Close();  // a failure while filling
  });
  EmptyClipboard();
  // Room for the text and its terminator; "abc" takes 4 Chars.
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(Char));
  auto* p = static_cast<Char*>(GlobalLock(mem));
  if (!p) {
    GlobalFree(mem);
    throw EOutOfMemory(u"Out of memory while putting text on the clipboard");
  }
  std::copy(text.begin(), text.end(), p);
  p[text.size()] = 0;
  GlobalUnlock(mem);
  // The clipboard owns the memory once it has taken it.
  if (!SetClipboardData(CF_UNICODETEXT, mem)) GlobalFree(mem);
  filled = true;
  CloseAfterWrite();
}

bool TClipboard::HasFormat(UINT format) const { return IsClipboardFormatAvailable(format) != 0; }

void TClipboard::Clear() {
  Open();
  EmptyClipboard();
  CloseAfterWrite();
}

// A single instance, created on its first use.
TClipboard& Clipboard() {
  static TClipboard c;
  return c;
}

// ---- TCustomEdit ----------------------------------------------------------------------------

const TClass TCustomEdit::Class = TClass::Define<TCustomEdit, TWinControl>(u"TCustomEdit");

// Registers TEdit's published properties, with getter, setter and default. Inherited re-declares a
// base property with the default this class gives it.
const TClass TEdit::Class = TClass::Define<TEdit, TCustomEdit>(u"TEdit", [](auto& c) {
  c.Property(u"Alignment", &TEdit::Alignment, &TEdit::SetAlignment).Default(taLeftJustify);
  c.Property(u"AutoSelect", &TEdit::AutoSelect, &TEdit::SetAutoSelect).Default(true);
  c.Inherited(u"AutoSize").Default(true);
  c.Property(u"BorderStyle", &TEdit::BorderStyle, &TEdit::SetBorderStyle).Default(bsSingle);
  c.Property(u"CharCase", &TEdit::CharCase, &TEdit::SetCharCase).Default(ecNormal);
  c.Property(u"HideSelection", &TEdit::HideSelection, &TEdit::SetHideSelection).Default(true);
  c.Property(u"MaxLength", &TEdit::MaxLength, &TEdit::SetMaxLength).Default(0);
  c.Property(u"NumbersOnly", &TEdit::NumbersOnly, &TEdit::SetNumbersOnly).Default(false);
  c.Property(u"PasswordChar", &TEdit::PasswordChar, &TEdit::SetPasswordChar).Default(Char(0));
  c.Property(u"ReadOnly", &TEdit::ReadOnly, &TEdit::SetReadOnly).Default(false);
  c.Property(u"Text", [](const TEdit& t) { return t.Text(); },
             [](TEdit& t, const String& v) { t.SetText(v); });
  c.Property(u"OnChange", &TEdit::OnChange, &TEdit::SetOnChange);
  c.Inherited(u"TabStop").Default(true);
  c.Inherited(u"ParentColor").Default(false);
});

// These field values match the defaults registered for TEdit: TabStop, ParentColor and AutoSize.
TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner) {
  FControlStyle = TControlStyle{csClickEvents, csSetCaption, csDoubleClicks};
  FWidth = 121;
  FHeight = 25;
  FTabStop = true;
  FParentColor = false;
  FColor = clWindow;
  FAutoSize = true;
  Brush()->SetColor(clWindow);
}

// Turns properties into EDIT window styles. Styles are fixed when the window is created, which is
// why these properties' setters call RecreateWnd.
void TCustomEdit::CreateParams(TCreateParams& p) {
  TWinControl::CreateParams(p);
  CreateSubClass(p, u"EDIT");
  p.Style |= ES_AUTOHSCROLL | ES_AUTOVSCROLL;
  if (FBorderStyle == bsSingle) p.ExStyle |= WS_EX_CLIENTEDGE;
  if (!FHideSelection) p.Style |= ES_NOHIDESEL;
  if (FReadOnly) p.Style |= ES_READONLY;
  if (FNumbersOnly) p.Style |= ES_NUMBER;
  if (FCharCase == ecUpperCase) p.Style |= ES_UPPERCASE;
  if (FCharCase == ecLowerCase) p.Style |= ES_LOWERCASE;
  if (FAlignment == taRightJustify) p.Style |= ES_RIGHT;
  if (FAlignment == taCenter) p.Style |= ES_CENTER;
}

// FCreating keeps CNCommand from raising Change while the window is built. The local destructor
// clears it even if creation throws. Afterwards the window gets the settings that are not styles,
// including the Modified flag DestroyWnd saved.
void TCustomEdit::CreateWnd() {
  FCreating = true;
  struct Reset {
    bool& Flag;
    ~Reset() { Flag = false; }
  } reset{FCreating};
  TWinControl::CreateWnd();
  HWND h = HandleIfAllocated();
  SendMessageW(h, EM_LIMITTEXT, WPARAM(FMaxLength), 0);
  if (FPasswordChar) SendMessageW(h, EM_SETPASSWORDCHAR, FPasswordChar, 0);
  SendMessageW(h, EM_SETMODIFY, FModified, 0);
}

void TCustomEdit::DestroyWnd() {
  // The modify flag is read while the window still exists, so a recreated window gets it back.
  if (HWND h = HandleIfAllocated()) FModified = SendMessageW(h, EM_GETMODIFY, 0, 0) != 0;
  TWinControl::DestroyWnd();
}

void TCustomEdit::SetBorderStyle(TBorderStyle v) {
  if (FBorderStyle == v) return;
  FBorderStyle = v;
  // The border enters the auto-size height, since CanAutoSize adds 8 px at 96 dpi for bsSingle.
  AdjustHeight();
  RecreateWnd();
}

void TCustomEdit::SetCharCase(TEditCharCase v) {
  if (FCharCase == v) return;
  FCharCase = v;
  // Text already in the control is converted here.
  if (v != ecNormal) SetText(ApplyCharCase(Text(), v));
  RecreateWnd();
}

void TCustomEdit::SetHideSelection(bool v) {
  if (FHideSelection == v) return;
  FHideSelection = v;
  RecreateWnd();
}

// The value is kept even without a window, and CreateWnd sends it when one is made.
void TCustomEdit::SetMaxLength(int v) {
  v = std::max(v, 0);  // negative: no limit, as 0
  FMaxLength = v;
  if (HWND h = HandleIfAllocated()) SendMessageW(h, EM_LIMITTEXT, WPARAM(v), 0);
}

void TCustomEdit::SetPasswordChar(Char v) {
  if (FPasswordChar == v) return;
  FPasswordChar = v;
  if (HWND h = HandleIfAllocated()) {
    // This takes effect on the existing window without recreating it. The redraw shows the text
    // with the new character.
    SendMessageW(h, EM_SETPASSWORDCHAR, v, 0);
    InvalidateRect(h, nullptr, true);
  }
}

void TCustomEdit::SetReadOnly(bool v) {
  FReadOnly = v;
  if (HWND h = HandleIfAllocated()) SendMessageW(h, EM_SETREADONLY, v, 0);
}

void TCustomEdit::SetAlignment(TAlignment v) {
  if (FAlignment == v) return;
  FAlignment = v;
  RecreateWnd();
}

void TCustomEdit::SetNumbersOnly(bool v) {
  if (FNumbersOnly == v) return;
  FNumbersOnly = v;
  RecreateWnd();
}

bool TCustomEdit::Modified() const {
  // While a window exists, its own modify flag is the answer; FModified counts only without one.
  if (HWND h = HandleIfAllocated()) return SendMessageW(h, EM_GETMODIFY, 0, 0) != 0;
  return FModified;
}

void TCustomEdit::SetModified(bool v) {
  FModified = v;
  if (HWND h = HandleIfAllocated()) SendMessageW(h, EM_SETMODIFY, v, 0);
}

bool TCustomEdit::CanUndo() const {
  HWND h = HandleIfAllocated();
  return h && SendMessageW(h, EM_CANUNDO, 0, 0) != 0;
}

// Handle() creates the window if there is none. EM_GETSEL fills a with the start and b with the
// end of the selection.
int TCustomEdit::SelStart() const {
  DWORD a = 0, b = 0;
  SendMessageW(const_cast<TCustomEdit*>(this)->Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&a),
               reinterpret_cast<LPARAM>(&b));
  return int(a);
}

int TCustomEdit::SelLength() const {
  DWORD a = 0, b = 0;
  SendMessageW(const_cast<TCustomEdit*>(this)->Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&a),
               reinterpret_cast<LPARAM>(&b));
  return int(b - a);
}

void TCustomEdit::SetSelStart(int v) { SendMessageW(Handle(), EM_SETSEL, WPARAM(v), LPARAM(v)); }

// Keeps the start and selects v characters from it, with negative v taken as 0. For example, start
// 3 and v 5 select 3..8.
void TCustomEdit::SetSelLength(int v) {
  int start = SelStart();
  SendMessageW(Handle(), EM_SETSEL, WPARAM(start), LPARAM(start + std::max(0, v)));
}

// Clamped to the text, so a selection past its end gives a shorter or empty result. For example,
// with 5 characters and start 7: a = 5 and the length is 0.
String TCustomEdit::SelText() const {
  String t = Text();
  int a = std::min(SelStart(), int(t.size()));
  return t.substr(size_t(a), size_t(std::clamp(SelLength(), 0, int(t.size()) - a)));
}

void TCustomEdit::SetSelText(StringView v) {
  // EM_REPLACESEL reads a null-terminated string, so the view is copied into a String first.
  String t(v);
  SendMessageW(Handle(), EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(t.c_str()));
}

void TCustomEdit::Clear() { SetText(u""); }
// Each of these forwards a standard edit message to the window, creating the window first if there
// is none.
void TCustomEdit::ClearSelection() { SendMessageW(Handle(), WM_CLEAR, 0, 0); }
void TCustomEdit::SelectAll() { SendMessageW(Handle(), EM_SETSEL, 0, -1); }
void TCustomEdit::CopyToClipboard() { SendMessageW(Handle(), WM_COPY, 0, 0); }
void TCustomEdit::CutToClipboard() { SendMessageW(Handle(), WM_CUT, 0, 0); }
void TCustomEdit::PasteFromClipboard() { SendMessageW(Handle(), WM_PASTE, 0, 0); }
void TCustomEdit::Undo() { SendMessageW(Handle(), WM_UNDO, 0, 0); }
void TCustomEdit::ClearUndo() { SendMessageW(Handle(), EM_EMPTYUNDOBUFFER, 0, 0); }

void TCustomEdit::Change() {
  if (FOnChange) FOnChange(this);
}

// The font is selected into a screen DC to read its tmHeight, and the DC's old font is put back
// before the DC is released.
int TCustomEdit::FontLineHeight() const {
  HDC dc = GetDC(nullptr);
  HFONT old = SelectObject(dc, FFont->Handle());
  TEXTMETRICW tm;
  GetTextMetricsW(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return int(tm.tmHeight);
}

// Only the height is set. For example, tmHeight 16 at 144 ppi gives 16 + 12 = 28.
bool TCustomEdit::CanAutoSize(int& newWidth, int& newHeight) {
  (void)newWidth;
  // A single border leaves 8 pixels at 96 dpi around the line (the frame and the margins
  // above and below the text), scaled to the control's density like the font is.
  newHeight = FontLineHeight() + (FBorderStyle == bsSingle ? MulDiv(8, FCurrentPPI, 96) : 0);
  return true;
}

void TCustomEdit::AdjustHeight() {
  if (FAutoSize) AdjustSize();
}

void TCustomEdit::CMFontChanged(TMessage& m) {
  TWinControl::CMFontChanged(m);
  AdjustHeight();
}

void TCustomEdit::CMEnter(TMessage& m) {
  // A click places the caret itself; keyboard focus selects everything.
  if (FAutoSelect && GetKeyState(VK_LBUTTON) >= 0) SelectAll();
  TWinControl::CMEnter(m);
}

void TCustomEdit::CNCommand(TMessage& m) {
  // EN_CHANGE reaches the control as CN_COMMAND.
  if (HIWORD(m.WParam) == EN_CHANGE && !FCreating) Change();
}

// CNCommand is reached through Dispatch, so TCustomMemo's override of it runs for memos.
void TCustomEdit::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case CN_COMMAND: CNCommand(m); return;
    default: TWinControl::Dispatch(m); return;
  }
}

// ---- TCustomMemo ----------------------------------------------------------------------------

// The memo's lines: the paragraphs of its text (CR LF, CR or LF separated). With a window they
// are changed in place with EM_REPLACESEL and read from the edit's line table, through a table
// of the paragraphs' positions that the memo's own changes keep up to date (any other change
// of the text has it rebuilt on next use), so adding a line costs the same however long the
// text is. Without a window they work on the stored text.
class TMemoStrings : public TStrings {
 public:
  // FMemo is the memo that owns these lines.
  explicit TMemoStrings(TCustomMemo* memo) : FMemo(memo) {}

  int Count() const override {
    HWND h = FMemo->HandleIfAllocated();
    // A trailing line break adds no empty line: "a\r\nb\r\n" gives 2.
    if (!h) return int(Split().size());
    return int(Table(h).size());
  }
  String Strings(int index) const override {
    HWND h = FMemo->HandleIfAllocated();
    if (!h) {
      auto lines = Split();
      if (index < 0 || index >= int(lines.size())) IndexError(index);
      return lines[size_t(index)];
    }
    const auto& t = Table(h);
    if (index < 0 || index >= int(t.size())) IndexError(index);
    const int a = t[size_t(index)].Start, b = t[size_t(index)].End;
    // The paragraph's shown lines follow each other without a gap.
    String r;
    // EM_GETLINE returns shown lines, and a wrapped paragraph spans several of them. They are
    // joined, starting from the line holding Start, until one reaches End.
    for (int k = int(SendMessageW(h, EM_LINEFROMCHAR, WPARAM(a), 0));; ++k) {
      const int start = int(SendMessageW(h, EM_LINEINDEX, WPARAM(k), 0));
      if (start < 0) break;
      const int n = int(SendMessageW(h, EM_LINELENGTH, WPARAM(start), 0));
      if (n > 0xFFFF) return FMemo->Text().substr(size_t(a), size_t(b - a));  // past EM_GETLINE's reach
      String part(size_t(n) + 1, Char(0));
      // EM_GETLINE reads the buffer's capacity from its first Char; the result is then cut to the
      // count it copied.
      part[0] = Char(n);
      part.resize(size_t(SendMessageW(h, EM_GETLINE, WPARAM(k), reinterpret_cast<LPARAM>(part.data()))));
      r += part;
      if (start + n >= b) break;
    }
    return r;
  }
  void SetStrings(int index, StringView value) override {
    HWND h = FMemo->HandleIfAllocated();
    if (!h) {
      auto lines = Split();
      if (index < 0 || index >= int(lines.size())) IndexError(index);
      lines[size_t(index)] = String(value);
      Join(lines);
      return;
    }
    const auto& t = Table(h);
    if (index < 0 || index >= int(t.size())) IndexError(index);
    const TParagraph p = t[size_t(index)];
    // Only [Start, End) is replaced, so the line break stays. For example, "abc" becoming "hello"
    // moves every later paragraph by +2.
    Replace(h, p.Start, p.End, value, [&](std::vector<TParagraph>& table) {
      table[size_t(index)].End = p.Start + int(value.size());
      Shift(table, index + 1, int(value.size()) - (p.End - p.Start));
    });
  }
  void Insert(int index, StringView s) override {
    HWND h = FMemo->HandleIfAllocated();
    if (!h) {
      auto lines = Split();
      if (index < 0 || index > int(lines.size())) IndexError(index);
      lines.insert(lines.begin() + index, String(s));
      Join(lines);
      return;
    }
    const auto& t = Table(h);
    if (index < 0 || index > int(t.size())) IndexError(index);
    const int n = int(s.size());
    const String br(FMemo->ParagraphBreak());
    const int brLength = int(br.size());
    // Before an existing paragraph, the text and a break go at its Start. Later paragraphs move by
    // n + brLength, and the new entry takes index's place.
    if (index < int(t.size())) {
      const int at = t[size_t(index)].Start;
      Replace(h, at, at, String(s) + br, [&](std::vector<TParagraph>& table) {
        Shift(table, index, n + brLength);
        table.insert(table.begin() + index, TParagraph{at, at + n});
      });
      return;
    }
    // After the last paragraph: a text not ending in a line break gets one first. (The table
    // has just been checked against the text's length.)
    const int length = FLength;
    const bool open = !t.empty() && t.back().End == length;
    // "ab" (open, length 2) with CR LF breaks gets "\r\ncd\r\n" inserted for "cd", which gives the
    // entry {4, 6}.
    const int at = length + (open ? brLength : 0);
    Replace(h, length, length, (open ? br : String()) + String(s) + br,
            [&](std::vector<TParagraph>& table) { table.push_back({at, at + n}); });
  }
  void Delete(int index) override {
    HWND h = FMemo->HandleIfAllocated();
    if (!h) {
      auto lines = Split();
      if (index < 0 || index >= int(lines.size())) IndexError(index);
      lines.erase(lines.begin() + index);
      Join(lines);
      return;
    }
    const auto& t = Table(h);
    if (index < 0 || index >= int(t.size())) IndexError(index);
    // With its line break: up to the next paragraph, or to the end of the text.
    const int a = t[size_t(index)].Start;
    // For example, deleting paragraph 1 of "a\r\nbc" removes 3..5.
    const int b = index + 1 < int(t.size()) ? t[size_t(index) + 1].Start
                                            : int(SendMessageW(h, WM_GETTEXTLENGTH, 0, 0));
    Replace(h, a, b, u"", [&](std::vector<TParagraph>& table) {
      table.erase(table.begin() + index);
      Shift(table, index, a - b);
    });
  }
  void Clear() override { FMemo->SetText(u""); }
  void SetText(StringView value) override { FMemo->SetText(value); }

  // The text changed: the table is rebuilt on next use, unless the change is the one the
  // table is being updated for.
  void TextChanged() {
    // Replace sets FExpected to 1 around its EM_REPLACESEL, so the EN_CHANGE it causes is consumed
    // here. Any other notification invalidates the table.
    if (FExpected > 0) --FExpected;
    else FValid = false;
  }

 protected:
  void SetUpdateState(bool updating) override { FMemo->LinesUpdateState(updating); }

 private:
  struct TParagraph {
    int Start = 0;
    int End = 0;  // where its line break starts
  };

  // (A change of another length that passed unnoticed, as in a memo whose parent window is not
  // a control and so does not pass EN_CHANGE back, is caught by the length.)
  const std::vector<TParagraph>& Table(HWND h) const {
    // The table is rebuilt when it is invalid or the length differs. Each break ends a paragraph,
    // and text after the last break forms a final one. So "a\r\n" gives {0, 1}, and "\n\n" gives
    // two empty paragraphs.
    const int length = int(SendMessageW(h, WM_GETTEXTLENGTH, 0, 0));
    if (FValid && length == FLength) return FTable;
    FTable.clear();
    const String t = GetWindowText(h);
    FLength = int(t.size());
    size_t start = 0;
    for (size_t i = 0; i < t.size(); ++i) {
      if (t[i] != u'\r' && t[i] != u'\n') continue;
      FTable.push_back({int(start), int(i)});
      // CR LF counts as one break; a lone CR or LF counts as one as well.
      if (t[i] == u'\r' && i + 1 < t.size() && t[i + 1] == u'\n') ++i;
      start = i + 1;
    }
    if (start < t.size()) FTable.push_back({int(start), int(t.size())});
    FValid = true;
    return FTable;
  }
  static void Shift(std::vector<TParagraph>& table, int from, int by) {
    for (size_t i = size_t(from); i < table.size(); ++i) {
      table[i].Start += by;
      table[i].End += by;
    }
  }
  static bool HasBreak(StringView s) { return s.find_first_of(u"\r\n") != StringView::npos; }

  // Replaces [a, b) of the text; `update` brings the table along when nothing else changed
  // the text meanwhile (and `text` adds no line break of its own).
  template <class F>
  void Replace(HWND h, int a, int b, StringView text, F update) {
    // update accounts for the breaks Insert adds at the ends of text. A break inside body would
    // start a paragraph update does not know about, so in that case the table is dropped.
    StringView body = text;
    while (!body.empty() && (body.back() == u'\n' || body.back() == u'\r')) body.remove_suffix(1);
    while (!body.empty() && (body.front() == u'\n' || body.front() == u'\r')) body.remove_prefix(1);
    const bool keep = FValid && !HasBreak(body);
    if (!keep) FValid = false;
    // Lines given in code are not held to the typing limit, and are not undone by Ctrl+Z.
    const auto limit = SendMessageW(h, EM_GETLIMITTEXT, 0, 0);
    // The limit is lifted for the call and restored afterwards.
    SendMessageW(h, EM_LIMITTEXT, 0, 0);
    SendMessageW(h, EM_SETSEL, WPARAM(a), LPARAM(b));
    const String t(text);
    if (keep) {
      // The table and FLength are updated before EM_REPLACESEL. Table's length check then matches
      // the edited text.
      update(FTable);
      FLength += int(text.size()) - (b - a);
    }
    FExpected = 1;
    SendMessageW(h, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(t.c_str()));
    FExpected = 0;
    // The window is checked before the old limit is restored, because a handler of the change may
    // have destroyed it.
    if (IsWindow(h)) SendMessageW(h, EM_LIMITTEXT, WPARAM(limit), 0);
  }
  // Follows the same paragraph rules as Table. Join ends every line with CR LF, so "a\nb" is
  // rewritten as "a\r\nb\r\n".
  std::vector<String> Split() const {
    std::vector<String> lines;
    String t = FMemo->Text();
    size_t start = 0;
    for (size_t i = 0; i < t.size(); ++i) {
      if (t[i] != u'\r' && t[i] != u'\n') continue;
      lines.push_back(t.substr(start, i - start));
      if (t[i] == u'\r' && i + 1 < t.size() && t[i + 1] == u'\n') ++i;
      start = i + 1;
    }
    if (start < t.size()) lines.push_back(t.substr(start));
    return lines;
  }
  void Join(const std::vector<String>& lines) {
    String t;
    for (const String& l : lines) t += l + u"\r\n";
    FMemo->SetText(t);
  }
  TCustomMemo* FMemo;
  // A cache built by the const Table.
  mutable std::vector<TParagraph> FTable;
  mutable bool FValid = false;
  mutable int FLength = 0;  // of the text the table describes
  // Only Replace sets FExpected above 0.
  int FExpected = 0;  // the notifications of the change being made
};

const TClass TCustomMemo::Class = TClass::Define<TCustomMemo, TCustomEdit>(u"TCustomMemo");

const TClass TMemo::Class = TClass::Define<TMemo, TCustomMemo>(u"TMemo", [](auto& c) {
  c.Property(u"Alignment", &TMemo::Alignment, &TMemo::SetAlignment).Default(taLeftJustify);
  c.Property(u"BorderStyle", &TMemo::BorderStyle, &TMemo::SetBorderStyle).Default(bsSingle);
  c.Property(u"HideSelection", &TMemo::HideSelection, &TMemo::SetHideSelection).Default(true);
  c.Property(u"Lines", &TMemo::Lines, &TMemo::SetLines);
  c.Property(u"MaxLength", &TMemo::MaxLength, &TMemo::SetMaxLength).Default(0);
  c.Property(u"ReadOnly", &TMemo::ReadOnly, &TMemo::SetReadOnly).Default(false);
  c.Property(u"ScrollBars", &TMemo::ScrollBars, &TMemo::SetScrollBars).Default(TScrollStyle::ssNone);
  c.Property(u"WantReturns", &TMemo::WantReturns, &TMemo::SetWantReturns).Default(true);
  c.Property(u"WantTabs", &TMemo::WantTabs, &TMemo::SetWantTabs).Default(false);
  c.Property(u"WordWrap", &TMemo::WordWrap, &TMemo::SetWordWrap).Default(true);
  c.Property(u"OnChange", &TMemo::OnChange, &TMemo::SetOnChange);
  c.Inherited(u"TabStop").Default(true);
  c.Inherited(u"ParentColor").Default(false);
});

TCustomMemo::TCustomMemo(TComponent* owner)
    : TCustomEdit(owner), FLines(std::make_unique<TMemoStrings>(this)) {
  FWidth = 185;
  FHeight = 89;
  FAutoSize = false;
  SetAutoSelect(false);
}

TCustomMemo::~TCustomMemo() = default;

void TCustomMemo::CreateParams(TCreateParams& p) {
  TCustomEdit::CreateParams(p);
  // ES_AUTOHSCROLL is added back only without word wrap. A horizontal scroll bar is likewise only
  // given without word wrap.
  p.Style = (p.Style & ~(ES_AUTOHSCROLL | ES_AUTOVSCROLL)) | ES_MULTILINE | ES_AUTOVSCROLL;
  if (!FWordWrap) p.Style |= ES_AUTOHSCROLL;
  if (FScrollBars == TScrollStyle::ssVertical || FScrollBars == TScrollStyle::ssBoth) p.Style |= WS_VSCROLL;
  if ((FScrollBars == TScrollStyle::ssHorizontal || FScrollBars == TScrollStyle::ssBoth) && !FWordWrap) p.Style |= WS_HSCROLL;
}

void TCustomMemo::SetScrollBars(TScrollStyle v) {
  if (FScrollBars == v) return;
  FScrollBars = v;
  RecreateWnd();
}

void TCustomMemo::SetWordWrap(bool v) {
  if (FWordWrap == v) return;
  FWordWrap = v;
  RecreateWnd();
}

TPoint TCustomMemo::CaretPos() const {
  HWND h = const_cast<TCustomMemo*>(this)->Handle();
  DWORD a = 0, b = 0;
  // The caret is taken as the end of the selection. The column is that end minus the start of its
  // shown line, so wrapped lines count as lines.
  SendMessageW(h, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
  int line = int(SendMessageW(h, EM_LINEFROMCHAR, b, 0));
  int start = int(SendMessageW(h, EM_LINEINDEX, WPARAM(line), 0));
  return {int(b) - start, line};
}

void TCustomMemo::CNCommand(TMessage& m) {
  // The lines hear of the change before Change runs, so an OnChange handler reading Lines sees the
  // new text.
  if (HIWORD(m.WParam) == EN_CHANGE) static_cast<TMemoStrings*>(FLines.get())->TextChanged();
  TCustomEdit::CNCommand(m);
}

void TCustomMemo::CreateWnd() {
  // A new window may hold different text, so the table is marked for a rebuild.
  static_cast<TMemoStrings*>(FLines.get())->TextChanged();
  TCustomEdit::CreateWnd();
}

void TCustomMemo::LinesUpdateState(bool updating) {
  FLinesUpdating = updating;
  HWND h = HandleIfAllocated();
  if (updating) {
    // Only a shown window is switched off (switching on shows a window).
    FLinesRedrawOff = h && (GetWindowLongPtrW(h, GWL_STYLE) & WS_VISIBLE);
    if (FLinesRedrawOff) SendMessageW(h, WM_SETREDRAW, 0, 0);
    return;
  }
  if (!FLinesRedrawOff) return;
  FLinesRedrawOff = false;
  if (h && IsWindow(h)) {
    SendMessageW(h, WM_SETREDRAW, 1, 0);
    InvalidateRect(h, nullptr, true);
  }
}

void TCustomMemo::KeyPress(Char& key) {
  // The base KeyPress runs first. A Return or Tab the memo does not want is then cancelled by
  // setting it to 0.
  TCustomEdit::KeyPress(key);
  if (key == u'\r' && !FWantReturns) key = 0;
  if (key == u'\t' && !FWantTabs) key = 0;
}

void TCustomMemo::Dispatch(TMessage& m) {
  if (m.Msg == WM_GETDLGCODE) {
    // Starts from the base answer. Tab goes to the memo only with WantTabs, and without
    // WantReturns the keys are left to the dialog, such as Return for a default button.
    TCustomEdit::Dispatch(m);
    if (FWantTabs) m.Result |= DLGC_WANTTAB;
    else m.Result &= ~DLGC_WANTTAB;
    if (!FWantReturns) m.Result &= ~DLGC_WANTALLKEYS;
    return;
  }
  TCustomEdit::Dispatch(m);
}

void RegisterEditClasses() {
  static std::once_flag once;
  // call_once registers the classes only once, even across threads. The control classes come
  // first.
  std::call_once(once, [] {
    RegisterControlClasses();
    RegisterClasses({&TCustomEdit::Class, &TEdit::Class, &TCustomMemo::Class, &TMemo::Class});
  });
}

}  // namespace vcl
