// TCustomRichEdit / TRichEdit over "RICHEDIT50W", with their text and paragraph attributes.
#include "host/vcl/RichEdits.h"

#include <algorithm>
#include <cwctype>
#include <mutex>

#include "host/rtl/Streams.h"
#include "host/classes/TypInfo.h"
#include "host/rtl/NumFormat.h"
#include "host/rtl/SysUtils.h"
#include "host/vcl/ControlMessages.h"
#include "host/win/ctl/RichEdit.h"
#include "host/win/ctl/RichEditDoc.h"

namespace vcl {

// ---- TTextAttributes ----------------------------------------------------------------------

struct TTextAttributes::Record : CHARFORMAT2W {};

const TClass TTextAttributes::Class = TClass::Define<TTextAttributes, TPersistent>(u"TTextAttributes");

// Fills r from the window: the selection's format when FType is atSelected, otherwise the
// control's default format. Handle() is used, so the window is created if it does not exist yet.
void TTextAttributes::Read(Record& r) const {
  // cbSize tells the control that r is a CHARFORMAT2W, the larger structure that also has the back
  // colour fields.
  r.cbSize = sizeof(CHARFORMAT2W);
  SendMessageW(FRichEdit->Handle(), EM_GETCHARFORMAT, FType == atSelected ? SCF_SELECTION : SCF_DEFAULT,
               reinterpret_cast<LPARAM>(static_cast<CHARFORMAT2W*>(&r)));
}

// The control applies only the fields named in r.dwMask, so each setter sets the mask and just
// those fields before calling this.
void TTextAttributes::Write(Record& r) const {
  r.cbSize = sizeof(CHARFORMAT2W);
  SendMessageW(FRichEdit->Handle(), EM_SETCHARFORMAT, FType == atSelected ? SCF_SELECTION : SCF_DEFAULT,
               reinterpret_cast<LPARAM>(static_cast<CHARFORMAT2W*>(&r)));
}

String TTextAttributes::Name() const {
  Record r;
  Read(r);
  // szFaceName is a fixed array of 32 characters. The name ends at its first NUL, or after all 32
  // if there is none.
  return String(r.szFaceName, std::find(r.szFaceName, r.szFaceName + 32, Char(0)));
}

void TTextAttributes::SetName(StringView v) {
  if (v.empty()) return;
  Record r;
  r.dwMask = CFM_FACE;
  // Names longer than 31 characters are cut to their first 31.
  std::copy_n(v.begin(), std::min<size_t>(v.size(), 31), r.szFaceName);
  Write(r);
}

int TTextAttributes::Size() const {
  Record r;
  Read(r);
  // yHeight is in twips (1/20 point), and adding 10 rounds to the nearest point: 230 twips gives
  // 240 / 20 = 12, while 229 gives 11.
  return (r.yHeight + 10) / 20;
}

void TTextAttributes::SetSize(int v) {
  Record r;
  r.dwMask = CFM_SIZE;
  // Clamped in points, then turned into twips: 0 becomes 20 twips and 2000 becomes 32760.
  r.yHeight = std::clamp(v, 1, 1638) * 20;
  Write(r);
}

// Goes through Size, so the height is rounded to whole points before being scaled: 12 pt at 96 PPI
// gives MulDiv(12, 96, 72) = 16 pixels.
int TTextAttributes::Height() const { return MulDiv(Size(), FRichEdit->CurrentPPI(), 72); }

void TTextAttributes::SetHeight(int v) {
  Record r;
  r.dwMask = CFM_SIZE;
  // Pixels to twips through 1440 twips per inch: 16 px at 96 PPI gives 240 twips (12 pt). A
  // negative height counts by its magnitude, max(1, ...) keeps a zero density from dividing by
  // zero, and the clamp matches SetSize's 1..1638 points.
  r.yHeight = std::clamp(MulDiv(std::abs(v), 1440, std::max(1, FRichEdit->CurrentPPI())), 20, 1638 * 20);
  Write(r);
}

TFontStyles TTextAttributes::Style() const {
  Record r;
  Read(r);
  TFontStyles s;
  // Only these four effects are mapped; other effect bits in the record are ignored.
  if (r.dwEffects & CFE_BOLD) s.Include(fsBold);
  if (r.dwEffects & CFE_ITALIC) s.Include(fsItalic);
  if (r.dwEffects & CFE_UNDERLINE) s.Include(fsUnderline);
  if (r.dwEffects & CFE_STRIKEOUT) s.Include(fsStrikeOut);
  return s;
}

void TTextAttributes::SetStyle(TFontStyles v) {
  Record r;
  // All four style bits are in the mask, so a style left out of v is cleared rather than kept.
  r.dwMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT;
  r.dwEffects = (v.Contains(fsBold) ? CFE_BOLD : 0) | (v.Contains(fsItalic) ? CFE_ITALIC : 0) |
                (v.Contains(fsUnderline) ? CFE_UNDERLINE : 0) | (v.Contains(fsStrikeOut) ? CFE_STRIKEOUT : 0);
  Write(r);
}

TColor TTextAttributes::Color() const {
  Record r;
  Read(r);
  // The automatic-colour flag wins over crTextColor and reads back as clWindowText.
  return (r.dwEffects & CFE_AUTOCOLOR) ? clWindowText : TColor(r.crTextColor);
}

void TTextAttributes::SetColor(TColor v) {
  Record r;
  r.dwMask = CFM_COLOR;
  // clNone also means automatic here. Other colours go through ColorToRGB, so system colour
  // constants become plain RGB.
  if (v == clWindowText || v == clDefault || v == clNone) r.dwEffects = CFE_AUTOCOLOR;
  else r.crTextColor = ColorToRGB(v);
  Write(r);
}

TColor TTextAttributes::BackColor() const {
  Record r;
  Read(r);
  // With the automatic back colour flag set, the result is clNone, meaning no back colour of its
  // own.
  return (r.dwEffects & CFE_AUTOBACKCOLOR) ? clNone : TColor(r.crBackColor);
}

void TTextAttributes::SetBackColor(TColor v) {
  Record r;
  r.dwMask = CFM_BACKCOLOR;
  if (v == clNone || v == clDefault) r.dwEffects = CFE_AUTOBACKCOLOR;
  else r.crBackColor = ColorToRGB(v);
  Write(r);
}

TFontCharset TTextAttributes::Charset() const {
  Record r;
  Read(r);
  return r.bCharSet;
}

void TTextAttributes::SetCharset(TFontCharset v) {
  Record r;
  r.dwMask = CFM_CHARSET;
  r.bCharSet = v;
  Write(r);
}

TConsistentAttributes TTextAttributes::ConsistentAttributes() const {
  Record r;
  Read(r);
  TConsistentAttributes c;
  // For a selection the control clears the mask bits of fields that vary across it, so each bit
  // still set becomes one consistent attribute.
  if (r.dwMask & CFM_BOLD) c.Include(caBold);
  if (r.dwMask & CFM_COLOR) c.Include(caColor);
  if (r.dwMask & CFM_FACE) c.Include(caFace);
  if (r.dwMask & CFM_ITALIC) c.Include(caItalic);
  if (r.dwMask & CFM_SIZE) c.Include(caSize);
  if (r.dwMask & CFM_STRIKEOUT) c.Include(caStrikeOut);
  if (r.dwMask & CFM_UNDERLINE) c.Include(caUnderline);
  if (r.dwMask & CFM_PROTECTED) c.Include(caProtected);
  return c;
}

void TTextAttributes::Assign(TPersistent* source) {
  if (auto* f = dynamic_cast<TFont*>(source)) {
    Record r;
    r.dwMask = CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_COLOR | CFM_CHARSET;
    const String& name = f->Name();
    std::copy_n(name.begin(), std::min<size_t>(name.size(), 31), r.szFaceName);
    // The font's size is taken by magnitude and clamped in points, as in SetSize.
    r.yHeight = std::clamp(std::abs(f->Size()), 1, 1638) * 20;
    const TFontStyles s = f->Style();
    r.dwEffects = (s.Contains(fsBold) ? CFE_BOLD : 0) | (s.Contains(fsItalic) ? CFE_ITALIC : 0) |
                  (s.Contains(fsUnderline) ? CFE_UNDERLINE : 0) | (s.Contains(fsStrikeOut) ? CFE_STRIKEOUT : 0);
    // The colour is added to the effects computed just above. Unlike SetColor, clNone is not
    // treated as automatic here.
    if (f->Color() == clWindowText || f->Color() == clDefault) r.dwEffects |= CFE_AUTOCOLOR;
    else r.crTextColor = ColorToRGB(f->Color());
    r.bCharSet = f->Charset();
    // A single write carries face, size, styles, colour and charset together.
    Write(r);
    return;
  }
  if (auto* a = dynamic_cast<TTextAttributes*>(source)) {
    Record r;
    a->Read(r);
    // The mask is replaced by CFM_KEPT, so only the fields that constant names are copied over,
    // whatever the source's read left in the mask.
    r.dwMask = CFM_KEPT;
    Write(r);
    return;
  }
  TPersistent::Assign(source);
}

void TTextAttributes::AssignTo(TPersistent* dest) {
  if (auto* f = dynamic_cast<TFont*>(dest)) {
    // Each getter reads the window again, and Size brings only whole points across.
    f->SetName(Name());
    f->SetSize(Size());
    f->SetStyle(Style());
    f->SetColor(Color());
    f->SetCharset(Charset());
    return;
  }
  TPersistent::AssignTo(dest);
}

// ---- TParaAttributes ----------------------------------------------------------------------

struct TParaAttributes::Record : PARAFORMAT2 {};

const TClass TParaAttributes::Class = TClass::Define<TParaAttributes, TPersistent>(u"TParaAttributes");

void TParaAttributes::Read(Record& r) const {
  // wParam is 0 and the format read is that of the paragraphs the selection touches.
  SendMessageW(FRichEdit->Handle(), EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(static_cast<PARAFORMAT2*>(&r)));
}

void TParaAttributes::Write(Record& r, DWORD mask) {
  // Only the fields in mask are applied; the rest of r is ignored by the control.
  r.dwMask = mask;
  SendMessageW(FRichEdit->Handle(), EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(static_cast<PARAFORMAT2*>(&r)));
}

TAlignment TParaAttributes::Alignment() const {
  Record r;
  Read(r);
  // Any other alignment value, justified included, reads as taLeftJustify.
  return r.wAlignment == PFA_RIGHT ? taRightJustify : r.wAlignment == PFA_CENTER ? taCenter : taLeftJustify;
}

void TParaAttributes::SetAlignment(TAlignment v) {
  Record r;
  r.wAlignment = v == taRightJustify ? PFA_RIGHT : v == taCenter ? PFA_CENTER : PFA_LEFT;
  Write(r, PFM_ALIGNMENT);
}

int TParaAttributes::FirstIndent() const {
  Record r;
  Read(r);
  // Twips to points with truncating integer division: 250 twips gives 12.
  return r.dxStartIndent / 20;
}

void TParaAttributes::SetFirstIndent(int v) {
  Record r;
  // Negative values become 0; 1584 points is 31680 twips.
  r.dxStartIndent = std::clamp(v, 0, 1584) * 20;  // up to 22 inches
  Write(r, PFM_STARTINDENT);
}

int TParaAttributes::LeftIndent() const {
  Record r;
  Read(r);
  return r.dxOffset / 20;
}

void TParaAttributes::SetLeftIndent(int v) {
  Record r;
  // Unlike the other indents this one may be negative, since dxOffset places the other lines
  // relative to the first line's indent.
  r.dxOffset = std::clamp(v, -1584, 1584) * 20;
  Write(r, PFM_OFFSET);
}

int TParaAttributes::RightIndent() const {
  Record r;
  Read(r);
  return r.dxRightIndent / 20;
}

void TParaAttributes::SetRightIndent(int v) {
  Record r;
  r.dxRightIndent = std::clamp(v, 0, 1584) * 20;
  Write(r, PFM_RIGHTINDENT);
}

void TParaAttributes::Assign(TPersistent* source) {
  if (auto* p = dynamic_cast<TParaAttributes*>(source)) {
    Record r;
    p->Read(r);
    // Only these four fields are copied from the other paragraph format; the others stay as they
    // are.
    Write(r, PFM_ALIGNMENT | PFM_STARTINDENT | PFM_OFFSET | PFM_RIGHTINDENT);
    return;
  }
  TPersistent::Assign(source);
}

// ---- TCustomRichEdit ------------------------------------------------------------------------

const TClass TCustomRichEdit::Class = TClass::Define<TCustomRichEdit, TCustomMemo>(u"TCustomRichEdit");

const TClass TRichEdit::Class = TClass::Define<TRichEdit, TCustomRichEdit>(u"TRichEdit", [](auto& c) {
  using T = TRichEdit;
  c.Property(u"Alignment", &T::Alignment, &T::SetAlignment).Default(taLeftJustify);
  c.Property(u"BorderStyle", &T::BorderStyle, &T::SetBorderStyle).Default(bsSingle);
  c.Property(u"HideSelection", &T::HideSelection, &T::SetHideSelection).Default(true);
  c.Property(u"Lines", &T::Lines, &T::SetLines);
  c.Property(u"MaxLength", &T::MaxLength, &T::SetMaxLength).Default(0);
  c.Property(u"PlainText", &T::PlainText, &T::SetPlainText).Default(false);
  c.Property(u"ReadOnly", &T::ReadOnly, &T::SetReadOnly).Default(false);
  c.Property(u"ScrollBars", &T::ScrollBars, &T::SetScrollBars).Default(TScrollStyle::ssNone);
  c.Property(u"WantReturns", &T::WantReturns, &T::SetWantReturns).Default(true);
  c.Property(u"WantTabs", &T::WantTabs, &T::SetWantTabs).Default(false);
  c.Property(u"WordWrap", &T::WordWrap, &T::SetWordWrap).Default(true);
  c.Property(u"OnChange", &T::OnChange, &T::SetOnChange);
  c.Property(u"OnSelectionChange", &T::OnSelectionChange, &T::SetOnSelectionChange);
  // Base-class properties get new defaults for rich edits: TabStop on and ParentColor off.
  c.Inherited(u"TabStop").Default(true);
  c.Inherited(u"ParentColor").Default(false);
});

// The three attribute objects are owned here and keep a pointer back to this control, so they must
// not be used after it is destroyed.
TCustomRichEdit::TCustomRichEdit(TComponent* owner)
    : TCustomMemo(owner),
      FSelAttributes(std::make_unique<TTextAttributes>(this, atSelected)),
      FDefAttributes(std::make_unique<TTextAttributes>(this, atDefaultText)),
      FParagraph(std::make_unique<TParaAttributes>(this)) {}

// Defined here rather than in the header because destroying the unique_ptr members needs the
// complete TRichFragment type.
TCustomRichEdit::~TCustomRichEdit() = default;

void TCustomRichEdit::CreateParams(TCreateParams& p) {
  TCustomMemo::CreateParams(p);
  // The window is created from the "RICHEDIT50W" class on top of the memo's creation parameters.
  CreateSubClass(p, u"RICHEDIT50W");
}

void TCustomRichEdit::CreateWnd() {
  TCustomMemo::CreateWnd();
  HWND h = HandleIfAllocated();
  if (!h) return;
  SendBackgroundColor();
  SendFontColor();
  // The document kept by DestroyWnd is put into the new window and then released, so it is
  // restored only once.
  if (FSavedDocument) {
    SendMessageW(h, EM_IMPORTDOCUMENT, 0, reinterpret_cast<LPARAM>(FSavedDocument.get()));
    FSavedDocument.reset();
  }
  // Without this mask the control sends no change, selection or resize notifications; Dispatch
  // relies on EN_SELCHANGE.
  SendMessageW(h, EM_SETEVENTMASK, 0, LPARAM(ENM_CHANGE | ENM_SELCHANGE | ENM_REQUESTRESIZE));
}

void TCustomRichEdit::DestroyWnd() {
  // The document is kept only when the window is being recreated; when the control itself is being
  // destroyed, nothing is kept.
  if (HWND h = HandleIfAllocated(); h && !ComponentState().Contains(csDestroying)) {
    auto saved = std::make_unique<TRichFragment>();
    // If the export returns 0, nothing is stored and FSavedDocument keeps its previous contents.
    if (SendMessageW(h, EM_EXPORTDOCUMENT, 0, reinterpret_cast<LPARAM>(saved.get()))) FSavedDocument = std::move(saved);
  }
  TCustomMemo::DestroyWnd();
}

void TCustomRichEdit::SendBackgroundColor() {
  HWND h = HandleIfAllocated();
  if (!h) return;
  // wParam 1 selects the system background colour. Otherwise wParam 0 and lParam carries the RGB
  // colour.
  if (Color() == clWindow || Color() == clDefault) SendMessageW(h, EM_SETBKGNDCOLOR, 1, 0);
  else SendMessageW(h, EM_SETBKGNDCOLOR, 0, LPARAM(ColorToRGB(Color())));
}

// The font's colour becomes the default text colour (the window colour's text: automatic).
void TCustomRichEdit::SendFontColor() {
  HWND h = HandleIfAllocated();
  if (!h) return;
  CHARFORMAT2W cf;
  cf.dwMask = CFM_COLOR;
  if (Font()->Color() == clWindowText || Font()->Color() == clDefault) cf.dwEffects = CFE_AUTOCOLOR;
  else cf.crTextColor = ColorToRGB(Font()->Color());
  // SCF_DEFAULT changes only the default format's colour, not that of text already formatted.
  SendMessageW(h, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf));
}

void TCustomRichEdit::CMColorChanged(TMessage& m) {
  // The base handles the change first, then the new colour is sent to the rich edit window.
  TCustomMemo::CMColorChanged(m);
  SendBackgroundColor();
}

void TCustomRichEdit::CMFontChanged(TMessage& m) {
  TCustomMemo::CMFontChanged(m);
  SendFontColor();
}

void TCustomRichEdit::SelectionChange() {
  if (FOnSelectionChange) FOnSelectionChange(this);
}

namespace {
// Passed to the stream callbacks through EDITSTREAM::dwCookie: the byte buffer and, for reading,
// how far it has been consumed.
struct TStreamCookie {
  std::string* Bytes;
  size_t At = 0;
};
DWORD ReadBytes(DWORD_PTR cookie, BYTE* buf, LONG cb, LONG* got) {
  auto* c = reinterpret_cast<TStreamCookie*>(cookie);
  // Never more than remains: with 10 bytes left and cb 4096, n is 10. At the end n is 0, which
  // ends the stream-in. A negative cb counts as 0.
  const size_t n = std::min(size_t(std::max<LONG>(cb, 0)), c->Bytes->size() - c->At);
  std::copy_n(c->Bytes->data() + c->At, n, reinterpret_cast<char*>(buf));
  c->At += n;
  *got = LONG(n);
  return 0;
}
DWORD WriteBytes(DWORD_PTR cookie, BYTE* buf, LONG cb, LONG* took) {
  auto* c = reinterpret_cast<TStreamCookie*>(cookie);
  // Every byte offered is appended and all of them are reported as taken.
  c->Bytes->append(reinterpret_cast<const char*>(buf), size_t(std::max<LONG>(cb, 0)));
  *took = cb;
  return 0;
}
// Case-insensitive test of the last four characters, so "A.RTF" matches and names shorter than
// four characters never do.
bool EndsWithRtf(const String& name) {
  if (name.size() < 4) return false;
  String ext = name.substr(name.size() - 4);
  for (Char& c : ext) c = Char(std::towlower(c));
  return ext == u".rtf";
}
}  // namespace

void TCustomRichEdit::LoadFromFile(const String& fileName) {
  std::string bytes;
  {
    TFileStream f(fileName, fmOpenRead);
    bytes.resize(size_t(f.Size()));
    if (!bytes.empty()) f.ReadBuffer(bytes.data(), Int64(bytes.size()));
  }
  // FF FE is the little-endian UTF-16 byte-order mark.
  const bool utf16 = bytes.size() >= 2 && BYTE(bytes[0]) == 0xFF && BYTE(bytes[1]) == 0xFE;
  // With the mark, the next ten bytes are checked against "{\rtf" written as UTF-16LE characters;
  // without it, the first five bytes are checked. A shorter file never compares equal.
  const bool rtf = utf16 ? bytes.size() >= 12 && bytes.compare(2, 10, std::string("{\0\\\0r\0t\0f\0", 10)) == 0
                         : bytes.compare(0, 5, "{\\rtf") == 0;
  if (rtf && !FPlainText)
    throw ERichEditError(u"Cannot load \"" + fileName +
                         u"\": it is in rich text format, which this rich edit does not read (set PlainText to "
                         u"load it as text)");
  TStreamCookie cookie{&bytes};
  EDITSTREAM es;
  es.dwCookie = reinterpret_cast<DWORD_PTR>(&cookie);
  es.pfnCallback = ReadBytes;
  SendMessageW(Handle(), EM_STREAMIN, utf16 ? SF_TEXT | SF_UNICODE : SF_TEXT, reinterpret_cast<LPARAM>(&es));
  // A nonzero dwError after streaming is raised with its number in the message.
  if (es.dwError)
    throw ERichEditError(u"Cannot load \"" + fileName + u"\": error " + IntToStr(int(es.dwError)));
}

void TCustomRichEdit::SaveToFile(const String& fileName) {
  // The refusal comes before anything is streamed or created, so an existing file of that name is
  // left alone.
  if (!FPlainText && EndsWithRtf(fileName))
    throw ERichEditError(u"Cannot save \"" + fileName +
                         u"\" in rich text format, which this rich edit does not write (set PlainText to save "
                         u"the text)");
  std::string bytes;
  TStreamCookie cookie{&bytes};
  EDITSTREAM es;
  es.dwCookie = reinterpret_cast<DWORD_PTR>(&cookie);
  es.pfnCallback = WriteBytes;
  SendMessageW(Handle(), EM_STREAMOUT, SF_TEXT, reinterpret_cast<LPARAM>(&es));
  // The file is created, and emptied, only after all the text has been gathered in bytes.
  TFileStream f(fileName, fmCreate);
  if (!bytes.empty()) f.WriteBuffer(bytes.data(), Int64(bytes.size()));
}

void TCustomRichEdit::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case CN_NOTIFY: {
      const auto* nm = reinterpret_cast<const NMHDR*>(m.LParam);
      // The notification header may be null and is checked; EN_SELCHANGE is the only code acted
      // on, and every CN_NOTIFY returns here without reaching the base.
      if (nm && nm->code == EN_SELCHANGE) SelectionChange();
      return;
    }
    case CM_STYLECHANGED:
      TCustomMemo::Dispatch(m);
      // The background is told again (a style hook answers it with the style's colour).
      SendBackgroundColor();
      return;
    default: TCustomMemo::Dispatch(m); return;
  }
}

void RegisterRichEditClasses() {
  static std::once_flag once;
  // call_once registers the classes at most once, even when several threads call this; the edit
  // classes are registered first.
  std::call_once(once, [] {
    RegisterEditClasses();
    RegisterClasses({&TCustomRichEdit::Class, &TRichEdit::Class});
  });
}

}  // namespace vcl
