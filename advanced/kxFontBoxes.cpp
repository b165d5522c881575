// TkxFontListBox, TkxFontComboBox and TkxFontSizeComboBox: the family lists over the library's
// list and combo designs, their filter, font cache and TrueType mark, and the size box.
#include "advanced/kxFontBoxes.h"

#include <climits>
#include <cmath>

#include "controls/kxScrollingStyleHooks.h"
#include "draw/kxStyleUtils.h"
#include "draw/kxStyledPaintText.h"
#include "host/classes/TypInfo.h"
#include "host/gdi/FontEnum.h"
#include "host/graphics/Canvas.h"
#include "host/rtl/CaseFold.h"
#include "host/rtl/ScopeGuards.h"
#include "host/gdi/GdiDraw.h"
#include "host/rtl/NumFormat.h"
#include "host/themes/StyleManager.h"
#include "host/vcl/Screen.h"
#include "host/win/Subclass.h"
#include "host/win/ctl/ComboBox.h"

namespace kx {

using namespace vcl;

namespace {

// Folds each character separately, so names of different lengths never match; IndexOfName finds
// families through it.
bool SameNameIgnoringCase(StringView a, StringView b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  return true;
}

int Round(double v) { return int(std::lround(v)); }

// The families of one device context, filtered, each once, with their object words.
struct TFamilyFill {
  TStrings* Items;
  TkxFontListOptions Options;
};

// Enumeration callback: returning 1 lets EnumFontFamiliesW go on, so a rejected or repeated family
// is simply skipped.
int AddFamily(const LOGFONTW* lf, const TEXTMETRICW*, DWORD type, std::intptr_t lp) {
  auto* fill = reinterpret_cast<TFamilyFill*>(lp);
  if (!FontFamilyAccepted(fill->Options, lf->lfCharSet, lf->lfPitchAndFamily, type)) return 1;
  const String name(lf->lfFaceName);
  if (fill->Items->IndexOf(name) >= 0) return 1;
  // The item's object is a word rather than a pointer: the font type's low byte, plus
  // kxFontNotSymbol for any non-symbol character set; DrawFamilyItem tests its TrueType bit.
  std::uintptr_t word = type & 0xFF;
  if (lf->lfCharSet != SYMBOL_CHARSET) word |= kxFontNotSymbol;
  fill->Items->AddObject(name, reinterpret_cast<TObject*>(word));
  return 1;
}

// A T-shaped glyph of the TrueType mark at (x, y) at scale f; strokes `px` device pixels wide.
void FillMarkGlyph(HDC dc, int x, int y, double f, int px, HBRUSH brush) {
  // The width is forced odd so the stem sits centred: at f 1 and px 1, w is 7 and the stem starts
  // 3 in, 2 wide; at f 2, 14 becomes 13.
  int w = Round(7 * f);
  if (w % 2 == 0) --w;
  const int stemHeight = Round(8 * f);
  const int stem = x + (w - 2 * px + 1) / 2;
  const TRect parts[] = {
      {x, y, x + w, y + px},                                              // top bar
      {x, y, x + px, y + 3 * px},                                         // left serif
      {x + w - px, y, x + w, y + 3 * px},                                 // right serif
      {x + px, y + px, x + 2 * px, y + 2 * px},                           // corners, inside
      {x + w - 2 * px, y + px, x + w - px, y + 2 * px},
      {stem, y, stem + 2 * px, y + stemHeight},                           // stem
      {stem - px, y + stemHeight - px, stem + 3 * px, y + stemHeight},    // foot
  };
  for (const TRect& r : parts) FillRect(dc, &r, brush);
}

}  // namespace

bool FontFamilyAccepted(TkxFontListOptions options, BYTE charSet, BYTE pitchAndFamily, DWORD fontType) {
  const bool notAnsi = options.Contains(foAnsiOnly) && charSet != ANSI_CHARSET;
  // With foTrueTypeOnly, a family needs the TrueType bit and, when foAnsiOnly is set, the ANSI
  // character set; without it only the ANSI test applies.
  if (options.Contains(foTrueTypeOnly) ? !(fontType & TRUETYPE_FONTTYPE) || notAnsi : notAnsi) return false;
  if (options.Contains(foFixedPitchOnly) && (pitchAndFamily & 3) != FIXED_PITCH) return false;
  if (options.Contains(foOEMFontsOnly) && charSet != OEM_CHARSET) return false;
  if (options.Contains(foNoOEMFonts) && charSet == OEM_CHARSET) return false;
  if (options.Contains(foNoSymbolFonts) && charSet == SYMBOL_CHARSET) return false;
  if (options.Contains(foScalableOnly) && (fontType & RASTER_FONTTYPE)) return false;
  return true;
}

// ---- TkxFamilyFontCache ----------------------------------------------------------------------------

TkxFamilyFontCache::~TkxFamilyFontCache() { Clear(); }

void TkxFamilyFontCache::Clear() {
  for (auto& e : FFonts) DeleteObject(e.second);
  FFonts.clear();
}

// Each cached font copies its height and quality from the base font, so a change in either drops
// every cached font before the lookup.
HFONT TkxFamilyFontCache::For(StringView family, HFONT base) {
  LOGFONTW lf;
  GetObject(base, &lf);
  if (lf.lfHeight != FHeight || lf.lfQuality != FQuality) {
    Clear();
    FHeight = lf.lfHeight;
    FQuality = lf.lfQuality;
  }
  auto it = FFonts.find(String(family));
  if (it != FFonts.end()) return it->second;
  // Weight, italic, underline and strike-out are reset, so a bold base font still shows each
  // family in its plain face.
  lf.lfWeight = FW_NORMAL;
  lf.lfItalic = lf.lfUnderline = lf.lfStrikeOut = 0;
  lf.lfCharSet = DEFAULT_CHARSET;
  // Face names are cut to LF_FACESIZE - 1 characters to leave room for the terminator, while the
  // cache key keeps the full name.
  const size_t n = std::min(family.size(), size_t(LF_FACESIZE - 1));
  std::copy_n(family.data(), n, lf.lfFaceName);
  lf.lfFaceName[n] = 0;
  return FFonts.emplace(String(family), CreateFontIndirectW(lf)).first->second;
}

// ---- TkxFontFamilyList ------------------------------------------------------------------------------

template <class TBase>
TkxFontFamilyList<TBase>::TkxFontFamilyList(TComponent* owner) : TBase(owner) {
  this->SetSorted(true);
}

template <class TBase>
TkxFontFamilyList<TBase>::~TkxFontFamilyList() = default;

template <class TBase>
void TkxFontFamilyList<TBase>::SetDevice(TkxFontDevice value) {
  // Values outside fdScreen .. fdBoth are ignored, and only a real change rebuilds the list.
  if (value == FDevice || value < fdScreen || value > fdBoth) return;
  FDevice = value;
  Reset();
}

template <class TBase>
void TkxFontFamilyList<TBase>::SetOptions(TkxFontListOptions value) {
  // Masks the value down to the seven filter options; an unchanged set leaves the list as it is.
  value = value * TkxFontListOptions{foAnsiOnly, foTrueTypeOnly, foFixedPitchOnly, foNoOEMFonts,
                                     foOEMFontsOnly, foScalableOnly, foNoSymbolFonts};
  if (value == FOptions) return;
  FOptions = value;
  Reset();
}

template <class TBase>
void TkxFontFamilyList<TBase>::SetTrueTypeOnly(bool value) {
  TkxFontListOptions o = FOptions;
  if (value) o.Include(foTrueTypeOnly);
  else o.Exclude(foTrueTypeOnly);
  // Going through SetOptions means a change rebuilds the list like any other option.
  SetOptions(o);
}

template <class TBase>
String TkxFontFamilyList<TBase>::FontName() const {
  // A name set before the families are listed is reported as written, even when no family has it.
  if (FHasPending) return FPendingName;
  const int i = this->ItemIndex();
  return i >= 0 && i < this->Items()->Count() ? this->Items()->Strings(i) : String();
}

template <class TBase>
bool TkxFontFamilyList<TBase>::Selects(int index, StringView name) const {
  return SameNameIgnoringCase(this->Items()->Strings(index), name);
}

template <class TBase>
int TkxFontFamilyList<TBase>::IndexOfName(StringView name) const {
  for (int i = 0; i < this->Items()->Count(); ++i)
    if (Selects(i, name)) return i;
  return -1;
}

template <class TBase>
void TkxFontFamilyList<TBase>::SetFontName(StringView value) {
  const bool loading = this->ComponentState().Contains(csLoading);
  if (loading || !this->HandleAllocated()) {
    // Kept until the families are listed (Loaded, CreateWnd).
    FPendingName = String(value);
    FHasPending = true;
    // Outside loading, Click fires at once even though nothing is selected yet.
    if (!loading) Click();
    return;
  }
  FHasPending = false;
  // FHasPending is cleared first, so this compares against the selected item; the comparison is
  // case-sensitive, while the search below is not.
  if (FontName() == value) return;
  const int i = IndexOfName(value);
  // An unknown name keeps the current selection, yet Click still fires.
  if (i >= 0) this->SetItemIndex(i);
  Click();
}

template <class TBase>
void TkxFontFamilyList<TBase>::PopulateList() {
  if (!this->HandleAllocated()) return;
  const String kept = FontName();
  TStrings* items = this->Items();
  items->BeginUpdate();
  // EndUpdate runs even when the enumeration throws, so the items are not left in update mode.
  TFinally endUpdate([items] { items->EndUpdate(); });
  items->Clear();
  TFamilyFill fill{items, FOptions};
  // fdPrinter and fdBoth would add the printer's families; no printer exists here, which the
  // families of fdBoth ignore as a failing printer.
  if (FDevice == fdScreen || FDevice == fdBoth) {
    HDC dc = GetDC(nullptr);
    EnumFontFamiliesW(dc, nullptr, AddFamily, reinterpret_cast<std::intptr_t>(&fill));
    ReleaseDC(nullptr, dc);
  }
  // The families may have changed, so cached fonts are dropped and made again on the next paint.
  FFonts.Clear();
  // The same family again, wherever it is now (or none when it is gone).
  this->SetItemIndex(IndexOfName(kept));
}

template <class TBase>
void TkxFontFamilyList<TBase>::Reset() {
  if (!this->HandleAllocated()) return;
  // FUpdate holds back Click while the list is rebuilt; the guard clears it before the final test,
  // even on an exception.
  FUpdate = true;
  String kept;
  {
    TFinally done([this] { FUpdate = false; });
    // Read while the pending name still counts, so a name set before the handle existed is the one
    // selected after the rebuild.
    kept = FontName();
    FHasPending = false;
    PopulateList();
    const int i = IndexOfName(kept);
    this->SetItemIndex(i);
  }
  // Click fires only when the shown name differs from the kept one, for example when a pending
  // name that no family has leaves an empty name; the test is case-sensitive, so a difference in
  // case alone also fires.
  if (FontName() != kept) Click();
}

template <class TBase>
void TkxFontFamilyList<TBase>::Click() {
  // Suppressed while rebuilding, loading or reading, so neither rebuilds nor streaming reach the
  // base Click.
  if (FUpdate || this->ComponentState().Contains(csLoading) || this->ComponentState().Contains(csReading))
    return;
  TBase::Click();
}

template <class TBase>
void TkxFontFamilyList<TBase>::CreateWnd() {
  TBase::CreateWnd();
  // During loading, Loaded lists the families instead; at design time CreateWnd does not list
  // them.
  if (!this->ComponentState().Contains(csDesigning) && !this->ComponentState().Contains(csLoading)) Reset();
}

template <class TBase>
void TkxFontFamilyList<TBase>::Loaded() {
  TBase::Loaded();
  if (!this->HandleAllocated()) return;
  // Like Reset, but it never fires Click, so a streamed FontName is selected silently.
  FUpdate = true;
  TFinally done([this] { FUpdate = false; });
  const String kept = FontName();
  FHasPending = false;
  PopulateList();
  this->SetItemIndex(IndexOfName(kept));
}

template <class TBase>
void TkxFontFamilyList<TBase>::Dispatch(TMessage& message) {
  TBase::Dispatch(message);
  // WM_FONTCHANGE arrives when fonts are added to or removed from the system, and the list is
  // rebuilt to match.
  if (message.Msg == WM_FONTCHANGE) Reset();
}

template <class TBase>
void TkxFontFamilyList<TBase>::DrawFamilyItem(TCanvas* canvas, const TRect& rect, int index) {
  if (index < 0 || index >= this->Items()->Count()) return;
  const double f = FontScale();
  // The stroke width follows the scale but is at least one pixel: f 1.25 gives 1, and f 1.5 gives
  // 2.
  const int px = std::max(1, Round(f));
  const bool rtl = this->UseRightToLeftAlignment();
  const String name = this->Items()->Strings(index);
  const auto word = reinterpret_cast<std::uintptr_t>(this->Items()->Objects(index));
  HDC dc = canvas->Handle();
  if (word & TRUETYPE_FONTTYPE) {
    const TColor window = ColorToRGB(ColorToStyleColor(clWindow, this));
    const TColor text = ColorToRGB(ColorToStyleColor(clWindowText, this));
    // The mark sits 2 pixels from the left edge, or 15 scaled pixels from the right edge when
    // right to left, with its top 6 scaled pixels above the item's middle.
    const int x = rtl ? rect.Right - Round(15 * f) : rect.Left + 2;
    const int y = rect.Top + rect.Height() / 2 - Round(6 * f);
    // The stock DC brush takes each colour: nothing is made per item.
    HBRUSH brush = HBRUSH(GetStockObject(DC_BRUSH));
    // A first glyph is drawn in the colour midway between the window and text colours, then a
    // second, 4 scaled pixels down and right, in the text colour.
    SetDCBrushColor(dc, COLORREF(MiddleColor(window, text)));
    FillMarkGlyph(dc, x, y, f, px, brush);
    SetDCBrushColor(dc, COLORREF(text));
    FillMarkGlyph(dc, x + Round(4 * f), y + Round(4 * f), f, px, brush);
  }
  TRect t = rect;
  // The text is inset on the mark's side for every item, so TrueType and other names line up.
  const int inset = Round(15 * f) + 2;
  if (rtl) t.Right -= inset;
  else t.Left += inset;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, COLORREF(ColorToRGB(canvas->Font()->Color())));
  // A name longer than the item stops at its edge (not under a combo's button).
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, rect.Left, rect.Top, rect.Right, rect.Bottom);
  // Each name is drawn in its own family at the canvas font's height, taken from the cache;
  // RestoreDC then puts back the DC's font and clip.
  SelectObject(dc, FFonts.For(name, canvas->Font()->Handle()));
  DrawTextLine(canvas, name, t, rtl, true);
  RestoreDC(dc, saved);
}

// The template's members are defined in this file, so both list bases are instantiated here.
template class TkxFontFamilyList<TkxCustomListBox>;
template class TkxFontFamilyList<TkxCustomComboBox>;

// ---- the two family lists -------------------------------------------------------------------------

namespace {
template <class T, class C>
void PublishFamilyListProperties(C& c) {
  c.Property(u"Device", &T::Device, &T::SetDevice).Default(fdScreen);
  c.Property(u"Options", &T::Options, &T::SetOptions);
  c.Property(u"TrueTypeOnly", &T::TrueTypeOnly, &T::SetTrueTypeOnly).Stored(false);
  c.Property(u"FontName", [](const T& t) { return t.FontName(); },
             [](T& t, const String& v) { t.SetFontName(v); });
  // Sorted defaults to true, matching the constructor, so it is streamed only when turned off.
  c.Inherited(u"Sorted").Default(true);
}
}  // namespace

const TClass TkxFontListBox::Class =
    TClass::Define<TkxFontListBox, TkxCustomListBox>(u"TkxFontListBox", [](auto& c) { PublishFamilyListProperties<TkxFontListBox>(c); });

TkxFontListBox::TkxFontListBox(TComponent* owner) : TkxFontFamilyList<TkxCustomListBox>(owner) {}

void TkxFontListBox::DrawItemContent(TCanvas* canvas, const TRect& rect, TOwnerDrawState, int index) {
  DrawFamilyItem(canvas, rect, index);
}

const TClass TkxFontComboBox::Class = TClass::Define<TkxFontComboBox, TkxCustomComboBox>(
    u"TkxFontComboBox", [](auto& c) {
      PublishFamilyListProperties<TkxFontComboBox>(c);
      // Owner-draw fixed, as the constructor sets, so the family items are drawn through
      // DrawItemContent.
      c.Inherited(u"Style").Default(csOwnerDrawFixed);
    });

TkxFontComboBox::TkxFontComboBox(TComponent* owner) : TkxFontFamilyList<TkxCustomComboBox>(owner) {
  SetStyle(csOwnerDrawFixed);
}

void TkxFontComboBox::DrawItemContent(TCanvas* canvas, const TRect& rect, TkxComboItemPlace, TOwnerDrawState,
                                      int index) {
  DrawFamilyItem(canvas, rect, index);
}

// ---- TkxFontSizeComboBox --------------------------------------------------------------------------

namespace {

// The list offered for every TrueType family, which scales to any size.
constexpr const char16_t* kTrueTypeSizes[] = {u"8",  u"9",  u"10", u"11", u"12", u"14", u"16", u"18",
                                              u"20", u"22", u"24", u"26", u"28", u"36", u"48", u"72"};

struct TSizeFill {
  TStrings* Items;
  int PixelsPerInch;
};

int AddSize(const LOGFONTW* lf, const TEXTMETRICW* tm, DWORD type, std::intptr_t lp) {
  auto* fill = reinterpret_cast<TSizeFill*>(lp);
  TStrings* items = fill->Items;
  // A TrueType family gets the fixed list, and returning 0 ends the enumeration so that list is
  // added once.
  if (type & TRUETYPE_FONTTYPE) {
    for (const char16_t* s : kTrueTypeSizes) items->Add(s);
    return 0;
  }
  // Point size comes from cell height less internal leading: lfHeight 16 and leading 3 at 96 dpi
  // give 13 × 72 / 96 = 9.75, rounded to 10.
  const int size = Round(double(lf->lfHeight - tm->tmInternalLeading) * 72 / fill->PixelsPerInch);
  // Finds the first listed size not below the new one, keeping sizes in ascending numeric order; a
  // size already listed is skipped.
  int at = 0;
  while (at < items->Count() && StrToIntDef(items->Strings(at), 0) < size) ++at;
  if (at < items->Count() && StrToIntDef(items->Strings(at), 0) == size) return 1;
  items->Insert(at, IntToStr(size));
  return 1;
}

LRESULT SizeEditProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) {
  if (msg == WM_CHAR) {
    const int n = GetWindowTextLengthW(hwnd);
    String text(size_t(n), Char(0));
    if (n > 0) GetWindowTextW(hwnd, text.data(), n + 1);
    // A rejected key beeps and is swallowed; every other message reaches the edit as usual.
    if (!TkxFontSizeComboBox::AcceptsKey(Char(wp), text)) {
      MessageBeep(0);
      return 0;
    }
  }
  return DefSubclassProc(hwnd, msg, wp, lp);
}

}  // namespace

const TClass TkxFontSizeComboBox::Class =
    TClass::Define<TkxFontSizeComboBox, TkxCustomComboBox>(u"TkxFontSizeComboBox", [](auto& c) {
      using T = TkxFontSizeComboBox;
      c.Property(u"FontName", [](const T& t) { return t.FontName(); },
                 [](T& t, const String& v) { t.SetFontName(v); });
    });

TkxFontSizeComboBox::TkxFontSizeComboBox(TComponent* owner) : TkxCustomComboBox(owner) {
  TControlStyle style = ControlStyle();
  style.Exclude(csSetCaption);
  SetControlStyle(style);
}

TkxFontSizeComboBox::~TkxFontSizeComboBox() = default;

bool TkxFontSizeComboBox::AcceptsKey(Char key, StringView text) {
  // Digits pass except a 0 typed into an empty text; control characters below 32, such as
  // Backspace, pass except Enter; letters, '-' and other printable keys are refused.
  if (key >= u'0' && key <= u'9') return !(key == u'0' && text.empty());
  return key < 32 && key != VK_RETURN;
}

void TkxFontSizeComboBox::SetFontName(StringView value) {
  FFontName = String(value);
  Rebuild();
}

void TkxFontSizeComboBox::Rebuild() {
  // The size typed or chosen so far stays, whichever family comes.
  const String prior = Text();
  Items()->BeginUpdate();
  {
    TFinally endUpdate([this] { Items()->EndUpdate(); });
    Items()->Clear();
    if (!FFontName.empty()) {
      // Kept at least 1 so the division in AddSize never divides by zero; an empty family name
      // leaves the list empty.
      FPixelsPerInch = std::max(1, Screen->PixelsPerInch());
      HDC dc = GetDC(nullptr);
      TSizeFill fill{Items(), FPixelsPerInch};
      EnumFontFamiliesW(dc, FFontName.c_str(), AddSize, reinterpret_cast<std::intptr_t>(&fill));
      ReleaseDC(nullptr, dc);
    }
  }
  // OnClick is detached while the kept size is reselected and restored by the guard, then a single
  // Click runs with the handler back in place.
  const TNotifyEvent click = OnClick();
  SetOnClick(nullptr);
  {
    TFinally restore([this, &click] { SetOnClick(click); });
    const int i = Items()->IndexOf(prior);
    SetItemIndex(i);
    // In drop-down style, an unlisted size typed earlier is put back as text; in other styles the
    // selection is simply cleared.
    if (i < 0 && Style() == csDropDown) SetText(prior);
  }
  Click();
}

int TkxFontSizeComboBox::SizeValue() const {
  // Outside drop-down style, the value is the selected item's number, or 0 with no selection.
  if (Style() != csDropDown) {
    const int i = ItemIndex();
    return i < 0 || i >= Items()->Count() ? 0 : StrToIntDef(Items()->Strings(i), 0);
  }
  const String text = Text();
  // Typed text is parsed: "-12" gives -12, while "12a", "" and any value past INT_MAX give 0.
  if (text.empty() || text == u"-") return 0;
  long long v = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const Char c = text[i];
    if (c == u'-' && i == 0) continue;
    if (c < u'0' || c > u'9') return 0;
    v = v * 10 + (c - u'0');
    if (v > INT_MAX) return 0;  // no size, as for any other text that is not one
  }
  return int(text[0] == u'-' ? -v : v);
}

void TkxFontSizeComboBox::CreateWnd() {
  TkxCustomComboBox::CreateWnd();
  COMBOBOXINFO info;
  // When GetComboBoxInfo succeeds and reports an edit, that edit is subclassed with this object's
  // address as the id, which DestroyWnd uses to remove it.
  if (GetComboBoxInfo(Handle(), &info) && info.hwndItem) {
    FEdit = info.hwndItem;
    SetWindowSubclass(FEdit, SizeEditProc, reinterpret_cast<UINT_PTR>(this), 0);
  }
}

void TkxFontSizeComboBox::DestroyWnd() {
  // Removed before the base destroys the window, and FEdit is cleared so a second call does
  // nothing.
  if (FEdit) RemoveWindowSubclass(FEdit, SizeEditProc, reinterpret_cast<UINT_PTR>(this));
  FEdit = nullptr;
  TkxCustomComboBox::DestroyWnd();
}

// ---- registration ------------------------------------------------------------------------------------

void RegisterFontBoxClasses() {
  // The static's initializer runs once, on the first call; the list and combo base classes are
  // registered before these three.
  static const bool done = [] {
    RegisterKxListBoxClasses();
    RegisterKxComboBoxClasses();
    RegisterClasses({&TkxFontListBox::Class, &TkxFontComboBox::Class, &TkxFontSizeComboBox::Class});
    return true;
  }();
  (void)done;
}

void RegisterFontBoxStyleHooks() {
  // A hook is registered only where a class does not already have this one, so repeated calls add
  // nothing.
  const TStyleHookClass combo = StyleHookClass<TkxComboBoxStyleHook>();
  const TStyleHookClass list = StyleHookClass<TkxListBoxStyleHook>();
  for (const TClass* c : {&TkxFontComboBox::Class, &TkxFontSizeComboBox::Class})
    if (TStyleManager::StyleHookClassOf(*c) != combo) TStyleManager::RegisterStyleHook(*c, combo);
  if (TStyleManager::StyleHookClassOf(TkxFontListBox::Class) != list)
    TStyleManager::RegisterStyleHook(TkxFontListBox::Class, list);
}

void UnregisterFontBoxStyleHooks() {
  TStyleManager::UnRegisterStyleHook(TkxFontListBox::Class, StyleHookClass<TkxListBoxStyleHook>());
  TStyleManager::UnRegisterStyleHook(TkxFontSizeComboBox::Class, StyleHookClass<TkxComboBoxStyleHook>());
  TStyleManager::UnRegisterStyleHook(TkxFontComboBox::Class, StyleHookClass<TkxComboBoxStyleHook>());
}

}  // namespace kx
