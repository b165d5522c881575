// GDI+ text: font families (system families through fontconfig, private families loaded
// from memory or files through FreeType), fonts, string formats, and string drawing and
// measuring.
//
// System families are laid out and drawn by Pango (shaping, fallback fonts, bidi, word
// wrapping, ellipsis). Private families are not known to fontconfig, so their text is laid
// out here glyph by glyph (FreeType character map, cairo glyph advances, line breaks at
// spaces) and drawn with cairo_show_glyphs on a cairo-ft face; trimming does not add an
// ellipsis for them. Both share the placement rules: lines aligned near/centre/far inside
// the layout rectangle less a padding of 1/6 em on each side (none for typographic formats),
// the block aligned vertically, clipped to the rectangle unless NoClip.
#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "host/gdi/AppFonts.h"
#include "host/gdi/GdiPlusInternal.h"
#include "host/gdi/TextInternal.h"

namespace vcl {

// ---- FreeType faces ------------------------------------------------------------------------------

namespace {

// Returns the one mutex that guards every FreeType call here; FreeType requires face creation and
// destruction on a shared FT_Library to be serialised, so OpenFace, CloseFace and DestroyHolder
// all take it.
std::mutex& FtMutex() {
  static std::mutex m;
  return m;
}

// Initialised once on first use; if FT_Init_FreeType fails the library stays null, and OpenFace
// then returns null for every request instead of calling into FreeType.
FT_Library FtLibrary() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    FT_Init_FreeType(&l);
    return l;
  }();
  return lib;
}

using Bytes = std::shared_ptr<const std::vector<BYTE>>;

// An FT_Face with the memory it reads; freed when the cairo face built on it goes away.
struct FtHolder {
  // The face this holder owns; it is released by DestroyHolder under the FreeType mutex.
  FT_Face Face = nullptr;
  // Keeps a memory font's bytes alive for as long as the face exists, because FT_New_Memory_Face
  // reads the caller's buffer in place instead of copying it; null for file-backed faces.
  Bytes Data;
};
// Only the address of this key matters: cairo identifies the attached FtHolder by it, and its
// contents are never read.
const cairo_user_data_key_t kFtHolderKey{};

// Runs when cairo drops the last reference to a font face built by CairoFace, or directly when
// attaching the holder fails; closes the FT_Face under the mutex, then frees the holder.
void DestroyHolder(void* p) {
  auto* h = static_cast<FtHolder*>(p);
  {
    std::lock_guard<std::mutex> lock(FtMutex());
    FT_Done_Face(h->Face);
  }
  delete h;
}

// Opens face `index` from the shared bytes when `data` is set, otherwise from the UTF-8 path in
// `file`. Returns null on any FreeType error or when the library failed to initialise. The caller
// owns the result and must release it with CloseFace or through an FtHolder.
FT_Face OpenFace(const Bytes& data, const std::string& file, int index) {
  std::lock_guard<std::mutex> lock(FtMutex());
  FT_Library lib = FtLibrary();
  if (!lib) return nullptr;
  FT_Face face = nullptr;
  FT_Error err = data ? FT_New_Memory_Face(lib, data->data(), FT_Long(data->size()), index, &face)
                      : FT_New_Face(lib, file.c_str(), index, &face);
  return err ? nullptr : face;
}

void CloseFace(FT_Face face) {
  std::lock_guard<std::mutex> lock(FtMutex());
  FT_Done_Face(face);
}

// Maps FreeType's bold and italic style flags to the FontStyle bits; underline and strikeout never
// come from a face.
int StyleOfFace(FT_Face f) {
  return ((f->style_flags & FT_STYLE_FLAG_BOLD) ? FontStyleBold : 0) |
         ((f->style_flags & FT_STYLE_FLAG_ITALIC) ? FontStyleItalic : 0);
}

}  // namespace

// ---- Families --------------------------------------------------------------------------------------

struct GpFamilyData {
  // One face of a family: memory bytes or a file path, the face index inside them, and the face's
  // bold/italic bits.
  struct Source {
    Bytes Data;        // private memory font
    std::string File;  // or a font file
    int Index = 0;
    int Style = 0;
  };

  String Name;
  std::string NameUtf8;
  bool Private = false;
  std::vector<Source> Sources;  // private families: one per face

  // Design metrics of the regular face.
  int EmHeight = 2048, CellAscent = 1854, CellDescent = 434, LineSpacing = 2355;
  // Set before any loading is tried, so a face that fails to open is not retried and the defaults
  // above stay in use.
  bool MetricsLoaded = false;

  // Drops this family's reference to each cached cairo face; the FT_Face itself is closed by
  // DestroyHolder once cairo releases the face.
  ~GpFamilyData() {
    for (cairo_font_face_t* f : FFaces)
      if (f) cairo_font_face_destroy(f);
  }

  // The cairo face of a private family for the bold/italic bits of style (created once).
  cairo_font_face_t* CairoFace(int style) {
    // Only bold and italic choose a face, so the index stays within 0..3 for FFaces; underline and
    // strikeout are drawn later as rectangles or Pango attributes.
    style &= FontStyleBoldItalic;
    std::lock_guard<std::mutex> lock(FMutex);
    if (FFaces[style]) return FFaces[style];
    // Choice order: a source with exactly the wanted bits (the last one listed wins), else the
    // source carrying the most wanted bits and nothing extra, else the first source. Example:
    // bold-italic (3) requested, sources regular (0) and bold (1): both fit, bold wins as the
    // larger value, and italic is synthesised below.
    const Source* best = nullptr;
    for (const Source& s : Sources)
      if (s.Style == style) best = &s;
    if (!best)
      for (const Source& s : Sources)
        if ((s.Style & ~style) == 0 && (!best || s.Style > best->Style)) best = &s;
    if (!best && !Sources.empty()) best = &Sources.front();
    if (!best) return nullptr;
    // A fresh FT_Face per style; it belongs to the cairo face from here on and is never shared
    // with LoadMetrics.
    FT_Face face = OpenFace(best->Data, best->File, best->Index);
    if (!face) return nullptr;
    cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(face, 0);
    auto* holder = new FtHolder{face, best->Data};
    // Attaching the holder ties the FT_Face's lifetime to the cairo face; if cairo refuses it,
    // both are released here and the caller gets null.
    if (cairo_font_face_set_user_data(cf, &kFtHolderKey, holder, DestroyHolder) != CAIRO_STATUS_SUCCESS) {
      DestroyHolder(holder);
      cairo_font_face_destroy(cf);
      return nullptr;
    }
    // Synthesis covers only what the chosen face lacks, so a real bold face is never emboldened a
    // second time.
    unsigned synth = 0;
    if ((style & FontStyleBold) && !(best->Style & FontStyleBold)) synth |= CAIRO_FT_SYNTHESIZE_BOLD;
    if ((style & FontStyleItalic) && !(best->Style & FontStyleItalic)) synth |= CAIRO_FT_SYNTHESIZE_OBLIQUE;
    if (synth) cairo_ft_font_face_set_synthesize(cf, synth);
    // Cached under the lock, so concurrent callers asking for the same style get the same face,
    // and it is created only once.
    FFaces[style] = cf;
    return cf;
  }

  // Recovers the FT_Face from a cairo face that CairoFace created; faces without the holder key
  // yield null.
  static FT_Face FtFaceOf(cairo_font_face_t* cf) {
    auto* h = static_cast<FtHolder*>(cairo_font_face_get_user_data(cf, &kFtHolderKey));
    return h ? h->Face : nullptr;
  }

  // Loads design metrics once, preferring the last regular (style 0) source and otherwise the
  // first. System families have at most one fontconfig source; with no source, or a face that will
  // not open, the defaults stay.
  void LoadMetrics() {
    std::lock_guard<std::mutex> lock(FMutex);
    if (MetricsLoaded) return;
    MetricsLoaded = true;
    const Source* src = nullptr;
    for (const Source& s : Sources)
      if (s.Style == 0) src = &s;
    if (!src && !Sources.empty()) src = &Sources.front();
    if (!src) return;
    FT_Face f = OpenFace(src->Data, src->File, src->Index);
    if (!f) return;
    if (f->units_per_EM > 0) {
      EmHeight = f->units_per_EM;
      // FreeType reports the descender as negative, so it is negated to a positive depth; `height`
      // is the hhea baseline-to-baseline distance.
      int asc = f->ascender, desc = -f->descender, spacing = f->height;
      if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2)); os2 && os2->version != 0xFFFF) {
        // Win ascent and descent replace the hhea values only when they add up to more than zero.
        if (os2->usWinAscent + os2->usWinDescent > 0) {
          asc = os2->usWinAscent;
          desc = os2->usWinDescent;
        }
      }
      // Ascent is kept at least 1 and descent at least 0, and line spacing never drops below their
      // sum. Example: ascent 1854, descent 434, height 2000 gives line spacing 2288.
      CellAscent = std::max(asc, 1);
      CellDescent = std::max(desc, 0);
      LineSpacing = std::max(spacing, CellAscent + CellDescent);
    }
    CloseFace(f);
  }

 private:
  // Guards FFaces and the one-time metrics load, since families are shared between fonts,
  // collections and threads.
  std::mutex FMutex;
  // Cairo faces indexed by the bold/italic bits; null until CairoFace first creates them.
  cairo_font_face_t* FFaces[4] = {};
};

// Families in the order they were first added; TGPFontFamily and TGPFont objects hold shared
// references into this list.
struct GpCollectionData {
  std::vector<std::shared_ptr<GpFamilyData>> Families;
};

namespace {

// Case-insensitive only for ASCII letters; every other character must match exactly. Example:
// "arial" equals "ARIAL", but strings of different lengths never match.
bool SameName(StringView a, StringView b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    Char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = Char(x + 32);
    if (y >= 'A' && y <= 'Z') y = Char(y + 32);
    if (x != y) return false;
  }
  return true;
}

// Lowers ASCII letters only, so cache keys and fontconfig name comparisons agree with SameName.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c + 32);
  return s;
}

// Looks a system family up through fontconfig. strict: the match must carry the requested
// family name; otherwise the best substitute is taken (as the GDI font mapper would).
std::shared_ptr<GpFamilyData> SystemFamily(StringView name, bool strict) {
  // Application fonts are registered before fontconfig is queried, so they can be matched like
  // installed fonts.
  EnsureAppFonts();
  static std::mutex mutex;
  // A failed strict lookup is cached as null as well, so a missing name is only queried once per
  // process.
  static std::map<std::string, std::shared_ptr<GpFamilyData>> cache;  // "s:" / "l:" + lower name
  std::string utf8 = StringToUtf8(name);
  std::string key = (strict ? "s:" : "l:") + Lower(utf8);
  // The lock is held across the fontconfig calls too, so lookups are serialised.
  std::lock_guard<std::mutex> lock(mutex);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  std::shared_ptr<GpFamilyData> fam;
  FcPattern* pat = FcPatternCreate();
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8.c_str()));
  // Applies the configuration's substitutions and defaults before matching, as fontconfig requires
  // for FcFontMatch to work on the pattern.
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  if (match) {
    FcChar8* fam8 = nullptr;
    std::string first, exact;
    // A matched font can carry several family names; the first is remembered as the substitute,
    // and the loop stops at the first name equal to the request ignoring ASCII case.
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &fam8) == FcResultMatch; ++i) {
      std::string f = reinterpret_cast<const char*>(fam8);
      if (i == 0) first = f;
      if (Lower(f) == Lower(utf8)) {
        exact = f;
        break;
      }
    }
    // Strict lookups accept only an exact name; non-strict ones fall back to the font fontconfig
    // picked. An empty choice leaves `fam` null.
    std::string chosen = !exact.empty() ? exact : strict ? std::string() : first;
    if (!chosen.empty()) {
      fam = std::make_shared<GpFamilyData>();
      fam->NameUtf8 = chosen;
      fam->Name = Utf8ToString(chosen);
      FcChar8* file = nullptr;
      int index = 0;
      // Records the matched file and face index so LoadMetrics can read the real metrics; without
      // a file the family keeps the default metrics.
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        fam->Sources.push_back({nullptr, reinterpret_cast<const char*>(file), index, 0});
      }
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  cache[key] = fam;
  return fam;
}

// With a collection, only that collection is searched (the first family with the name); there is
// no fallback to system fonts. Without one, the lookup is strict.
std::shared_ptr<GpFamilyData> FindFamily(StringView name, const TGPFontCollection* collection) {
  if (collection) {
    for (const auto& f : collection->Data()->Families)
      if (SameName(f->Name, name)) return f;
    return nullptr;
  }
  return SystemFamily(name, true);
}

}  // namespace

// Reaches the private family data of TGPFontFamily for the generic families below.
struct GpFamilyAccess {
  static void Set(TGPFontFamily& f, std::shared_ptr<GpFamilyData> d) { f.FData = std::move(d); }
  // Tries each listed name strictly, in order, and takes the first that exists; if none does, the
  // fallback alias is looked up non-strictly, so fontconfig's substitute is used. The family
  // object is never deleted.
  static const TGPFontFamily* Generic(const char16_t* const* names, const char16_t* fallback) {
    auto* f = new TGPFontFamily;  // process lifetime
    for (const char16_t* const* n = names; *n; ++n) {
      if (auto d = SystemFamily(*n, true)) {
        Set(*f, d);
        return f;
      }
    }
    Set(*f, SystemFamily(fallback, false));
    return f;
  }
};

// ---- Collections --------------------------------------------------------------------------------

TGPFontCollection::TGPFontCollection() : FData(std::make_unique<GpCollectionData>()) {}
TGPFontCollection::~TGPFontCollection() = default;

int TGPFontCollection::GetFamilyCount() const { return int(FData->Families.size()); }

// Copies up to `numSought` shared family references into the caller's array; asking for 0 returns
// Ok with 0 found.
Status TGPFontCollection::GetFamilies(int numSought, TGPFontFamily* families, int* numFound) const {
  if (!families || !numFound || numSought < 0) return InvalidParameter;
  int n = std::min(numSought, int(FData->Families.size()));
  for (int i = 0; i < n; ++i) families[i].FData = FData->Families[size_t(i)];
  *numFound = n;
  return Ok;
}

namespace {

// Reads the face count from face 0, then opens each face and skips those that fail, have no family
// name, or are not scalable. Faces are grouped into families by case-insensitive name, and new
// families go to the end. Returns FileNotFound or NotTrueTypeFont when the first open fails, and
// NotTrueTypeFont when no face was usable.
Status AddFaces(GpCollectionData& c, const Bytes& data, const std::string& file) {
  FT_Face probe = OpenFace(data, file, 0);
  if (!probe) return data ? NotTrueTypeFont : FileNotFound;
  long count = probe->num_faces;
  CloseFace(probe);
  int added = 0;
  for (long i = 0; i < count; ++i) {
    FT_Face f = i == 0 ? OpenFace(data, file, 0) : OpenFace(data, file, int(i));
    if (!f) continue;
    if (!f->family_name || !FT_IS_SCALABLE(f)) {
      CloseFace(f);
      continue;
    }
    String name = Utf8ToString(f->family_name);
    int style = StyleOfFace(f);
    CloseFace(f);
    std::shared_ptr<GpFamilyData> fam;
    for (const auto& existing : c.Families)
      if (SameName(existing->Name, name)) fam = existing;
    if (!fam) {
      fam = std::make_shared<GpFamilyData>();
      fam->Name = name;
      fam->NameUtf8 = StringToUtf8(name);
      fam->Private = true;
      c.Families.push_back(fam);
    }
    // Every usable face adds a source, even to an existing family, so adding the same font twice
    // lists its faces twice.
    fam->Sources.push_back({data, file, int(i), style});
    ++added;
  }
  return added ? Ok : NotTrueTypeFont;
}

}  // namespace

// The caller's bytes are copied into a shared vector that every source from this call holds, so
// the caller may free its buffer afterwards. FLastStatus changes only on failure.
Status TGPPrivateFontCollection::AddMemoryFont(const void* memory, int length) {
  if (!memory || length <= 0) return FLastStatus = InvalidParameter;
  auto bytes = std::make_shared<std::vector<BYTE>>(static_cast<const BYTE*>(memory),
                                                   static_cast<const BYTE*>(memory) + length);
  Status s = AddFaces(*FData, bytes, {});
  if (s != Ok) FLastStatus = s;
  return s;
}

// The path is stored, not the contents: CairoFace and LoadMetrics open the file again later, so it
// has to stay readable.
Status TGPPrivateFontCollection::AddFontFile(StringView filename) {
  if (filename.empty()) return FLastStatus = InvalidParameter;
  Status s = AddFaces(*FData, nullptr, StringToUtf8(filename));
  if (s != Ok) FLastStatus = s;
  return s;
}

// ---- TGPFontFamily --------------------------------------------------------------------------------

TGPFontFamily::TGPFontFamily() = default;
TGPFontFamily::~TGPFontFamily() = default;

// An empty name fails without a lookup; an unknown name leaves FData null and records
// FontFamilyNotFound.
TGPFontFamily::TGPFontFamily(StringView name, const TGPFontCollection* collection) {
  if (name.empty()) {
    FLastStatus = InvalidParameter;
    return;
  }
  FData = FindFamily(name, collection);
  if (!FData) FLastStatus = FontFamilyNotFound;
}

// The clone shares the same family data, including its cached faces and metrics.
TGPFontFamily* TGPFontFamily::Clone() const {
  auto* f = new TGPFontFamily;
  f->FData = FData;
  return f;
}

// Resolved once on first call and then shared; the name list ends at the null entry.
const TGPFontFamily* TGPFontFamily::GenericSansSerif() {
  static const char16_t* names[] = {u"Microsoft Sans Serif", u"Tahoma", nullptr};
  static const TGPFontFamily* f = GpFamilyAccess::Generic(names, u"sans-serif");
  return f;
}

const TGPFontFamily* TGPFontFamily::GenericSerif() {
  static const char16_t* names[] = {u"Times New Roman", nullptr};
  static const TGPFontFamily* f = GpFamilyAccess::Generic(names, u"serif");
  return f;
}

const TGPFontFamily* TGPFontFamily::GenericMonospace() {
  static const char16_t* names[] = {u"Courier New", nullptr};
  static const TGPFontFamily* f = GpFamilyAccess::Generic(names, u"monospace");
  return f;
}

Status TGPFontFamily::GetFamilyName(String& name, LANGID) const {
  if (!FData) return InvalidParameter;
  name = FData->Name;
  return Ok;
}

String TGPFontFamily::FamilyName() const { return FData ? FData->Name : String(); }

// The range 0..15 covers every combination of the bold, italic, underline and strikeout bits.
bool TGPFontFamily::IsStyleAvailable(int style) const {
  // Bold and italic are synthesised when a family has no such face.
  return FData != nullptr && style >= 0 && style <= 15;
}

// The style argument is ignored: each metric comes from the family's regular face, in font design
// units.
WORD TGPFontFamily::GetEmHeight(int) const {
  if (!FData) return 0;
  FData->LoadMetrics();
  return WORD(FData->EmHeight);
}
WORD TGPFontFamily::GetCellAscent(int) const {
  if (!FData) return 0;
  FData->LoadMetrics();
  return WORD(FData->CellAscent);
}
WORD TGPFontFamily::GetCellDescent(int) const {
  if (!FData) return 0;
  FData->LoadMetrics();
  return WORD(FData->CellDescent);
}
WORD TGPFontFamily::GetLineSpacing(int) const {
  if (!FData) return 0;
  FData->LoadMetrics();
  return WORD(FData->LineSpacing);
}

// ---- TGPFont --------------------------------------------------------------------------------------

namespace {
// Relies on the enum order, accepting World, Display, Pixel, Point, Inch, Document and Millimeter.
bool ValidUnit(Unit u) { return u >= UnitWorld && u <= UnitMillimeter; }
}  // namespace

// A null or unavailable family, an em size that is zero, negative, NaN or infinite, an unknown
// unit or a style outside 0..15 leaves FFamily null and records InvalidParameter.
TGPFont::TGPFont(const TGPFontFamily* family, REAL emSize, int style, Unit unit)
    : FSize(emSize), FStyle(style), FUnit(unit) {
  if (!family || !family->IsAvailable() || !(emSize > 0) || !std::isfinite(emSize) || !ValidUnit(unit) ||
      style < 0 || style > 15) {
    FLastStatus = InvalidParameter;
    return;
  }
  FFamily = family->Data();
}

// An empty or unknown name still produces a usable font on the generic sans-serif family, while
// FLastStatus reports FontFamilyNotFound.
TGPFont::TGPFont(StringView familyName, REAL emSize, int style, Unit unit, const TGPFontCollection* collection)
    : FSize(emSize), FStyle(style), FUnit(unit) {
  if (!(emSize > 0) || !std::isfinite(emSize) || !ValidUnit(unit) || style < 0 || style > 15) {
    FLastStatus = InvalidParameter;
    return;
  }
  FFamily = familyName.empty() ? nullptr : FindFamily(familyName, collection);
  if (!FFamily) {
    FFamily = TGPFontFamily::GenericSansSerif()->Data();
    FLastStatus = FontFamilyNotFound;
  }
}

// Uses the font selected into the DC at the DC's DPI; with no font selected, no LOGFONT is passed,
// so bold and italic are not set.
TGPFont::TGPFont(HDC dc) {
  if (!LiveDc(dc)) {
    FLastStatus = InvalidParameter;
    return;
  }
  InitFromFontData(FontDataFor(dc->Font, dc->Dpi).get(), dc->Font ? &dc->Font->Log : nullptr);
}

// Without a DC, the font is resolved at 96 DPI.
TGPFont::TGPFont(HDC dc, HFONT font) {
  if (!font) {
    FLastStatus = InvalidParameter;
    return;
  }
  InitFromFontData(FontDataFor(font, dc ? dc->Dpi : 96).get(), &font->Log);
}

TGPFont::TGPFont(HDC dc, const LOGFONTW& lf) { InitFromFontData(FontDataFor(lf, dc ? dc->Dpi : 96).get(), &lf); }

// The face the GDI font resolves to (substitutions included), its pixel em size and style.
void TGPFont::InitFromFontData(const FontData* fd, const LOGFONTW* lf) {
  // The face GDI resolved is looked up non-strictly, so a name fontconfig lacks still maps to its
  // substitute.
  FFamily = SystemFamily(fd->Face, false);
  if (!FFamily) FFamily = TGPFontFamily::GenericSansSerif()->Data();
  FUnit = UnitPixel;
  // The em size is stored in pixels, so EmPixels returns it unchanged at any DPI; at least 1
  // pixel.
  FSize = REAL(std::max(1, fd->EmPixels));
  FStyle = (fd->Underline ? FontStyleUnderline : 0) | (fd->StrikeOut ? FontStyleStrikeout : 0);
  // Bold starts at semibold weight (600) and above.
  if (lf) FStyle |= (lf->lfWeight >= FW_SEMIBOLD ? FontStyleBold : 0) | (lf->lfItalic ? FontStyleItalic : 0);
}

TGPFont::~TGPFont() = default;

// Copies family, size, style and unit; the clone's status is Ok whatever this font's status is.
TGPFont* TGPFont::Clone() const {
  auto* f = new TGPFont;
  f->FFamily = FFamily;
  f->FSize = FSize;
  f->FStyle = FStyle;
  f->FUnit = FUnit;
  f->FLastStatus = Ok;
  return f;
}

Status TGPFont::GetFamily(TGPFontFamily* family) const {
  if (!family || !FFamily) return InvalidParameter;
  family->FData = FFamily;
  return Ok;
}

// Converts the em size to device pixels. Example: 12 points at 96 DPI gives 12 * 96 / 72 = 16
// pixels; Document units are 1/300 inch. World, Display and Pixel return the size unchanged.
REAL TGPFont::EmPixels(REAL dpi) const {
  switch (FUnit) {
    case UnitPoint: return FSize * dpi / 72;
    case UnitInch: return FSize * dpi;
    case UnitDocument: return FSize * dpi / 300;
    case UnitMillimeter: return REAL(FSize * dpi / 25.4);
    default: return FSize;
  }
}

// Line spacing in pixels: the pixel em scaled by LineSpacing/EmHeight. Example: a 16-pixel em with
// 2355/2048 gives about 18.4 pixels.
REAL TGPFont::GetHeight(REAL dpi) const {
  if (!FFamily) return 0;
  FFamily->LoadMetrics();
  return EmPixels(dpi) * REAL(FFamily->LineSpacing) / REAL(FFamily->EmHeight);
}

// A null graphics measures at 96 DPI.
REAL TGPFont::GetHeight(const TGPGraphics* g) const { return GetHeight(g ? REAL(g->Data()->Dpi()) : 96.0f); }

// ---- TGPStringFormat --------------------------------------------------------------------------------

TGPStringFormat::TGPStringFormat(const TGPStringFormat* f) {
  // A null source records InvalidParameter and keeps the default settings.
  if (!f) {
    FLastStatus = InvalidParameter;
    return;
  }
  FFlags = f->FFlags;
  FAlign = f->FAlign;
  FLineAlign = f->FLineAlign;
  FTrimming = f->FTrimming;
  FHotkey = f->FHotkey;
  FTypographic = f->FTypographic;
}

// One shared default format, built on first use.
const TGPStringFormat* TGPStringFormat::GenericDefault() {
  static const TGPStringFormat f;
  return &f;
}

const TGPStringFormat* TGPStringFormat::GenericTypographic() {
  // Typographic formats neither clip nor trim, and LayoutString gives them no side padding.
  static const TGPStringFormat f = [] {
    TGPStringFormat t(StringFormatFlagsNoClip | StringFormatFlagsLineLimit);
    t.FTrimming = StringTrimmingNone;
    t.FTypographic = true;
    return t;
  }();
  return &f;
}

Status TGPStringFormat::SetAlignment(StringAlignment a) {
  // Relies on the enum order Near, Center, Far; any other value is rejected and the alignment is
  // kept.
  if (a < StringAlignmentNear || a > StringAlignmentFar) return FLastStatus = InvalidParameter;
  FAlign = a;
  return Ok;
}

Status TGPStringFormat::SetLineAlignment(StringAlignment a) {
  if (a < StringAlignmentNear || a > StringAlignmentFar) return FLastStatus = InvalidParameter;
  FLineAlign = a;
  return Ok;
}

Status TGPStringFormat::SetTrimming(StringTrimming t) {
  if (t < StringTrimmingNone || t > StringTrimmingEllipsisPath) return FLastStatus = InvalidParameter;
  FTrimming = t;
  return Ok;
}

Status TGPStringFormat::SetHotkeyPrefix(HotkeyPrefix h) {
  if (h < HotkeyPrefixNone || h > HotkeyPrefixHide) return FLastStatus = InvalidParameter;
  FHotkey = h;
  return Ok;
}

// ---- Layout ------------------------------------------------------------------------------------------

namespace {

// One laid-out line. X and Width give its aligned left edge and visible width; Top, Height and
// Baseline are in device pixels.
struct StringLine {
  double X = 0, Top = 0, Baseline = 0, Width = 0, Height = 0;
  size_t GlyphStart = 0, GlyphCount = 0;  // private path
  PangoLayoutLine* Line = nullptr;        // Pango path
  double LineOriginX = 0;                 // Pango: logical x of the line
};

// The result of LayoutString, in device pixels. Only one of the private fields (Glyphs, Face,
// Underlines) or the Pango field is filled, depending on the family. Fitted counts UTF-16 units.
struct StringLayout {
  std::vector<StringLine> Lines;
  std::vector<cairo_glyph_t> Glyphs;  // private path, positions relative to the line origin
  cairo_font_face_t* Face = nullptr;  // private path
  PangoLayout* Pango = nullptr;       // Pango path (thread-local, valid until the next layout)
  double Em = 0, Pad = 0;
  double Ascent = 0, Descent = 0;
  TGPRectF Box;
  int Fitted = 0;
  // A hotkey underline: the index of its line, its x offset from the line's start, and its width.
  struct Span { size_t Line; double X, W; };
  std::vector<Span> Underlines;  // private path: the hotkey character
  // Owned here and destroyed with the layout; GpDrawString applies it to the cairo context.
  cairo_font_options_t* Options = nullptr;
  ~StringLayout() {
    if (Options) cairo_font_options_destroy(Options);
  }
};

// Maps a GDI+ rendering hint to cairo options. Single-bit hints turn antialiasing off, and the
// other hints use grayscale. Grid-fit hints and SystemDefault turn hinting on (full when
// monochrome, slight otherwise). Metric hinting is always off, so advances stay fractional.
cairo_font_options_t* OptionsFor(TextRenderingHint hint) {
  cairo_font_options_t* o = cairo_font_options_create();
  bool mono = hint == TextRenderingHintSingleBitPerPixel || hint == TextRenderingHintSingleBitPerPixelGridFit;
  bool grid = hint == TextRenderingHintSingleBitPerPixelGridFit || hint == TextRenderingHintAntiAliasGridFit ||
              hint == TextRenderingHintClearTypeGridFit || hint == TextRenderingHintSystemDefault;
  cairo_font_options_set_antialias(o, mono ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(o, !grid ? CAIRO_HINT_STYLE_NONE
                                       : mono ? CAIRO_HINT_STYLE_FULL
                                              : CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
  return o;
}

// The text with hotkey prefixes resolved; `underline` receives the index of the character to
// underline (HotkeyPrefixShow), or stays -1.
String ResolveHotkeys(StringView text, HotkeyPrefix mode, int& underline) {
  // A '&' followed by another character is dropped and the next character kept; "&&" yields one
  // '&', and a trailing '&' stays. Only the first prefixed character is recorded, and only in Show
  // mode. Example: "Save &As" gives "Save As" with underline 5; "A&&B" gives "A&B" with -1.
  underline = -1;
  if (mode == HotkeyPrefixNone) return String(text);
  String out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) {
      ++i;
      if (text[i] != u'&' && mode == HotkeyPrefixShow && underline < 0) underline = int(out.size());
    }
    out.push_back(text[i]);
  }
  return out;
}

// Either a horizontal range with the padding already removed, or a single anchor point when not
// bounded; vertically, a box or an anchor.
struct Placement {
  double Left, Right;  // horizontal room (bounded) or anchor (Left == Right)
  bool BoundedX, BoundedY;
  double Top, Height;
};

// Bounded: placed within [Left, Right], e.g. Left 10, Right 110, width 40, centred gives 40.
// Unbounded: placed relative to the anchor, with the padding added on near and far but not when
// centred.
double AlignX(const Placement& p, StringAlignment a, double w, double pad) {
  if (p.BoundedX) {
    switch (a) {
      case StringAlignmentCenter: return (p.Left + p.Right - w) / 2;
      case StringAlignmentFar: return p.Right - w;
      default: return p.Left;
    }
  }
  switch (a) {
    case StringAlignmentCenter: return p.Left - w / 2;
    case StringAlignmentFar: return p.Left - w - pad;
    default: return p.Left + pad;
  }
}

// No vertical padding. Unbounded, near puts the block below the anchor, far puts it above, and
// centre straddles it.
double AlignY(const Placement& p, StringAlignment a, double h) {
  switch (a) {
    case StringAlignmentCenter: return p.BoundedY ? p.Top + (p.Height - h) / 2 : p.Top - h / 2;
    case StringAlignmentFar: return p.BoundedY ? p.Top + p.Height - h : p.Top - h;
    default: return p.Top;
  }
}

// Contexts on the text code's font map (application fonts included), one per rendering hint
// and direction: fractional positions and the hint's font options instead of GDI's integer
// metrics. Layouts made on them stay valid, so they can be cached.
PangoContext* ContextFor(TextRenderingHint hint, bool rtl) {
  // Created once per hint and direction, and kept for the life of the process; hints outside 0..5
  // are clamped.
  static PangoContext* contexts[6][2] = {};
  int h = std::clamp(int(hint), 0, 5);
  PangoContext*& c = contexts[h][rtl ? 1 : 0];
  if (!c) {
    c = pango_font_map_create_context(TextFontMap());
    // Glyph positions stay fractional, so Pango widths match GDI+'s unrounded advances.
    pango_context_set_round_glyph_positions(c, FALSE);
    cairo_font_options_t* o = OptionsFor(TextRenderingHint(h));
    pango_cairo_context_set_font_options(c, o);
    cairo_font_options_destroy(o);
    pango_context_set_base_dir(c, rtl ? PANGO_DIRECTION_RTL : PANGO_DIRECTION_LTR);
  }
  return c;
}

// Everything a Pango layout of a string depends on.
struct PangoKey {
  std::string Family;
  double Em = 0;
  int Style = 0;
  std::string Text;
  int Hotkey = -1;
  int Width = -1, Height = -1;
  PangoEllipsizeMode Ellipsize = PANGO_ELLIPSIZE_NONE;
  bool Rtl = false;
  int Hint = 0;
  bool operator==(const PangoKey&) const = default;
};

// The most recently used layouts (captions are drawn and measured again at every paint).
class PangoLayoutCache {
 public:
  // Holds at most 64 layouts, evicting the least recently used.
  static constexpr size_t kCapacity = 64;
  ~PangoLayoutCache() {
    for (Entry& e : FEntries) g_object_unref(e.Layout);
  }
  // Linear search; a hit refreshes the entry's stamp. The returned layout stays owned by the
  // cache, so callers must not unref it, and it remains valid until evicted.
  PangoLayout* Get(const PangoKey& key, const String& text) {
    for (Entry& e : FEntries)
      if (e.Key == key) {
        e.Stamp = ++FClock;
        return e.Layout;
      }
    if (FEntries.size() >= kCapacity) {
      // Evicts the entry with the oldest stamp by moving the last entry into its slot, so the
      // vector's order is not kept.
      auto oldest = std::min_element(FEntries.begin(), FEntries.end(),
                                     [](const Entry& a, const Entry& b) { return a.Stamp < b.Stamp; });
      g_object_unref(oldest->Layout);
      *oldest = std::move(FEntries.back());
      FEntries.pop_back();
    }
    PangoLayout* layout = Build(key, text);
    FEntries.push_back({key, layout, ++FClock});
    return layout;
  }

 private:
  // `text` is the UTF-16 form of key.Text and is used only to turn the hotkey's UTF-16 index into
  // UTF-8 byte offsets.
  static PangoLayout* Build(const PangoKey& key, const String& text) {
    PangoLayout* layout = pango_layout_new(ContextFor(TextRenderingHint(key.Hint), key.Rtl));
    // Direction comes from the context's base direction, set by the format's RTL flag, not from
    // the text.
    pango_layout_set_auto_dir(layout, FALSE);
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, key.Family.c_str());
    // Absolute size, so the em is in device pixels scaled by PANGO_SCALE, independent of Pango's
    // resolution.
    pango_font_description_set_absolute_size(desc, key.Em * PANGO_SCALE);
    pango_font_description_set_weight(desc, (key.Style & FontStyleBold) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(desc, (key.Style & FontStyleItalic) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    pango_layout_set_text(layout, key.Text.data(), int(key.Text.size()));
    PangoAttrList* attrs = pango_attr_list_new();
    if (key.Style & FontStyleUnderline) pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (key.Style & FontStyleStrikeout) pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
    if (key.Hotkey >= 0) {
      PangoAttribute* u = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
      // Byte range of the hotkey character. Example: in u"Ünd" with hotkey 1, "Ü" is 2 UTF-8
      // bytes, so the range is [2, 3).
      u->start_index = guint(StringToUtf8(StringView(text).substr(0, size_t(key.Hotkey))).size());
      u->end_index = guint(StringToUtf8(StringView(text).substr(0, size_t(key.Hotkey) + 1)).size());
      pango_attr_list_insert(attrs, u);
    }
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
    // Pango keeps left alignment, because AlignX positions each line itself using its own extents.
    pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
    // Breaks at word boundaries, and inside a word only when the word alone is wider than the
    // line.
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_width(layout, key.Width);
    pango_layout_set_ellipsize(layout, key.Ellipsize);
    // A positive height, with ellipsizing on, limits the lines to that height; -1 allows one line
    // per paragraph, which Pango then ellipsizes.
    pango_layout_set_height(layout, key.Height);
    return layout;
  }
  struct Entry {
    PangoKey Key;
    PangoLayout* Layout;
    std::uint64_t Stamp;
  };
  std::vector<Entry> FEntries;
  // Increases on every hit and insert, so a larger stamp always means more recent use.
  std::uint64_t FClock = 0;
};

// Lays the text out: line breaks, line extents and the positions of the lines.
Status LayoutString(const GpGraphicsData& g, StringView raw, const TGPFont* font, const TGPRectF& rect,
              bool fromOrigin, const TGPStringFormat& fmt, StringLayout& L) {
  // Metrics are loaded first, since both paths place lines by the family's cell metrics. All
  // measures are in device pixels at the graphics' DPI.
  GpFamilyData* fam = font->FamilyData().get();
  fam->LoadMetrics();
  L.Em = font->EmPixels(REAL(g.Dpi()));
  // Rejects an em that is zero, negative, NaN or infinite, for example from a zero DPI.
  if (!(L.Em > 0) || !std::isfinite(L.Em)) return InvalidParameter;
  L.Pad = fmt.Typographic() ? 0 : L.Em / 6;
  int flags = fmt.GetFormatFlags();
  bool rtl = flags & StringFormatFlagsDirectionRightToLeft;
  bool noWrap = flags & StringFormatFlagsNoWrap;
  Placement P;
  // A side is bounded only when it has a positive size and the caller did not ask to draw from a
  // point. Example: rect X 0 and width 100 with a 12-pixel em gives padding 2, Left 2, Right 98,
  // and 96 pixels of room.
  P.BoundedX = !fromOrigin && rect.Width > 0;
  P.BoundedY = !fromOrigin && rect.Height > 0;
  P.Left = P.BoundedX ? rect.X + L.Pad : rect.X;
  P.Right = P.BoundedX ? rect.X + rect.Width - L.Pad : rect.X;
  P.Top = rect.Y;
  P.Height = rect.Height;
  double room = P.BoundedX ? std::max(0.0, P.Right - P.Left) : 0;
  bool wrap = P.BoundedX && !noWrap;
  StringAlignment align = fmt.GetAlignment();
  // Placement is in physical coordinates, so right-to-left swaps near and far; centre is
  // unaffected.
  if (rtl && align != StringAlignmentCenter)
    align = align == StringAlignmentNear ? StringAlignmentFar : StringAlignmentNear;
  int hotkey = -1;
  String text = ResolveHotkeys(raw, fmt.GetHotkeyPrefix(), hotkey);
  L.Options = OptionsFor(g.S.TextHint);
  // Fitted starts as the whole raw length; only the Pango path lowers it, and only when lines fall
  // below the rectangle.
  L.Fitted = int(raw.size());

  if (fam->Private) {
    L.Face = fam->CairoFace(font->GetStyle());
    FT_Face ft = L.Face ? GpFamilyData::FtFaceOf(L.Face) : nullptr;
    if (!ft) return FontFamilyNotFound;
    // Scales design units to pixels. Example: a 16-pixel em with ascent 1854 of 2048 gives about
    // 14.5 pixels.
    L.Ascent = L.Em * fam->CellAscent / fam->EmHeight;
    L.Descent = L.Em * fam->CellDescent / fam->EmHeight;
    double lineH = L.Em * fam->LineSpacing / fam->EmHeight;
    cairo_matrix_t fm, ctm;
    cairo_matrix_init_scale(&fm, L.Em, L.Em);
    cairo_matrix_init_identity(&ctm);
    // Identity device matrix, so the extents below are in the same pixels as L.Em.
    cairo_scaled_font_t* sf = cairo_scaled_font_create(L.Face, &fm, &ctm, L.Options);
    // Glyphs and advances per UTF-16 unit (surrogate pairs give one glyph on the lead unit).
    struct G { unsigned long Index; double Adv; Char Ch; };
    std::vector<G> gl;
    gl.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
      char32_t cp = text[i];
      // A lead and trail surrogate combine into one code point, e.g. D83D DE00 gives 0x1F600. An
      // unpaired surrogate is looked up as it stands.
      if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
        cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      }
      // Characters the face lacks get glyph 0; private families have no fallback font.
      cairo_glyph_t cg{FT_Get_Char_Index(ft, FT_ULong(cp)), 0, 0};
      cairo_text_extents_t ext;
      cairo_scaled_font_glyph_extents(sf, &cg, 1, &ext);
      gl.push_back({cg.index, ext.x_advance, text[i]});
      // The trail unit gets a placeholder with no glyph and no advance, so `gl` stays
      // index-aligned with `text`, which the hotkey index relies on.
      if (cp > 0xFFFF) {
        gl.push_back({0, 0, text[i + 1]});
        ++i;
      }
    }
    cairo_scaled_font_destroy(sf);
    // Line breaking: explicit breaks, then at spaces (or anywhere within an over-long word).
    struct Range { size_t B, E; double W; };
    std::vector<Range> lines;
    size_t i = 0, n = gl.size();
    auto widthOf = [&](size_t b, size_t e) {
      double w = 0;
      for (size_t k = b; k < e; ++k) w += gl[k].Adv;
      return w;
    };
    auto isBreak = [&](size_t k) { return gl[k].Ch == u'\n' || gl[k].Ch == u'\r'; };
    // One pass per paragraph, i.e. per run between explicit line breaks.
    for (;;) {
      size_t e = i;
      while (e < n && !isBreak(e)) ++e;
      // Paragraph [i, e); an empty one still makes a line.
      size_t b = i;
      do {
        size_t end = e;
        if (wrap) {
          double w = 0;
          size_t k = b, lastSpace = SIZE_MAX;
          for (; k < e; ++k) {
            if (gl[k].Ch == u' ') lastSpace = k;
            // A line breaks before a non-space glyph that would overflow; spaces may hang past the
            // edge. The first glyph of a line always fits, so every line makes progress.
            if (w + gl[k].Adv > room + 1e-6 && k > b && gl[k].Ch != u' ') break;
            w += gl[k].Adv;
          }
          // Breaks after the last space past the line start, otherwise mid-word. Example: room 50
          // with 10-pixel glyphs in "aaa bbb": the glyph at 6 would reach 60, so the line ends
          // after the space at 3 and is "aaa ", with a visible width of 30.
          if (k < e) end = lastSpace != SIZE_MAX && lastSpace > b ? lastSpace + 1 : k;
        }
        size_t visEnd = end;
        while (visEnd > b && gl[visEnd - 1].Ch == u' ' && !(flags & StringFormatFlagsMeasureTrailingSpaces)) --visEnd;
        lines.push_back({b, end, widthOf(b, visEnd)});
        b = end;
      } while (b < e);
      if (e >= n) break;
      i = e + 1;
      // CR LF counts as a single break.
      if (gl[e].Ch == u'\r' && i < n && gl[i].Ch == u'\n') ++i;
      if (i >= n) break;  // a final line break adds no line
    }
    // All lines are placed, with no line limit; clipping, if any, happens at draw time.
    double blockH = lines.size() * lineH;
    double top = AlignY(P, fmt.GetLineAlignment(), blockH);
    for (size_t li = 0; li < lines.size(); ++li) {
      StringLine ll;
      ll.Width = lines[li].W;
      ll.Height = lineH;
      ll.Top = top + li * lineH;
      ll.Baseline = ll.Top + L.Ascent;
      ll.X = AlignX(P, align, ll.Width, L.Pad);
      ll.GlyphStart = L.Glyphs.size();
      double x = 0;
      for (size_t k = lines[li].B; k < lines[li].E; ++k) {
        if (isBreak(k)) continue;
        // Skips surrogate placeholders, so each code point yields exactly one glyph.
        if (gl[k].Adv == 0 && gl[k].Index == 0 && gl[k].Ch >= 0xDC00 && gl[k].Ch < 0xE000) continue;
        // The hotkey index refers to the resolved text, which matches `k` because of the
        // placeholders.
        if (int(k) == hotkey) L.Underlines.push_back({L.Lines.size(), x, gl[k].Adv});
        // x is relative to the line start; GpDrawString adds the line's X and sets y to its
        // baseline.
        L.Glyphs.push_back({gl[k].Index, x, 0});
        x += gl[k].Adv;
      }
      ll.GlyphCount = L.Glyphs.size() - ll.GlyphStart;
      L.Lines.push_back(ll);
    }
  } else {
    PangoKey key;
    key.Family = fam->NameUtf8;
    key.Em = L.Em;
    key.Style = font->GetStyle();
    key.Text = StringToUtf8(text);
    key.Hotkey = hotkey;
    // The width only makes Pango wrap when wrapping is wanted; otherwise each paragraph stays on
    // one line.
    key.Width = wrap ? int(room * PANGO_SCALE) : -1;
    key.Rtl = rtl;
    key.Hint = int(g.S.TextHint);
    StringTrimming trim = fmt.GetTrimming();
    // Ellipsis needs a horizontal bound; with wrapping it also needs a vertical bound, otherwise
    // wrapped text just grows downward.
    bool ellipsis = P.BoundedX && (trim == StringTrimmingEllipsisCharacter || trim == StringTrimmingEllipsisWord ||
                                   trim == StringTrimmingEllipsisPath);
    if (ellipsis && (!wrap || P.BoundedY)) {
      // With NoWrap, lines are only broken at explicit breaks; the width is for the ellipsis.
      key.Ellipsize = trim == StringTrimmingEllipsisPath ? PANGO_ELLIPSIZE_MIDDLE : PANGO_ELLIPSIZE_END;
      key.Width = int(room * PANGO_SCALE);
      key.Height = wrap ? int(P.Height * PANGO_SCALE) : -1;
    }
    // Per thread, so layouts and their contexts are never shared across threads.
    thread_local PangoLayoutCache cache;
    PangoLayout* layout = cache.Get(key, text);
    const std::string& utf8 = key.Text;
    L.Pango = layout;
    // Lines are placed with the family's own cell metrics (ascent and line spacing from the
    // font tables), as GDI+ does, not with the typographic metrics Pango may use.
    L.Ascent = L.Em * fam->CellAscent / fam->EmHeight;
    L.Descent = L.Em * fam->CellDescent / fam->EmHeight;
    double lineH = L.Em * fam->LineSpacing / fam->EmHeight;
    // Block height uses the family's line spacing, not Pango's line heights, so both paths stack
    // lines alike.
    double blockH = pango_layout_get_line_count(layout) * lineH;
    double top = AlignY(P, fmt.GetLineAlignment(), blockH);
    PangoLayoutIter* it = pango_layout_get_iter(layout);
    int lastVisibleEnd = -1;
    do {
      PangoLayoutLine* line = pango_layout_iter_get_line_readonly(it);
      PangoRectangle own;
      pango_layout_line_get_extents(line, nullptr, &own);
      StringLine ll;
      ll.Line = line;
      ll.Width = double(own.width) / PANGO_SCALE;
      // The logical x of the line inside the layout, subtracted at draw time so the line starts at
      // ll.X.
      ll.LineOriginX = double(own.x) / PANGO_SCALE;
      ll.Top = top + double(L.Lines.size()) * lineH;
      ll.Height = lineH;
      ll.Baseline = ll.Top + L.Ascent;
      ll.X = AlignX(P, align, ll.Width, L.Pad);
      // A line counts as visible when its top lies above the rectangle's bottom; the byte index is
      // where the visible text ends.
      if (!P.BoundedY || ll.Top - rect.Y < P.Height) lastVisibleEnd = line->start_index + line->length;
      L.Lines.push_back(ll);
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);
    // Fitted shrinks only when text lies past the last visible line, and it counts UTF-16 units of
    // the resolved text. Example: with 20-pixel lines and a height of 35, the line whose top is at
    // 40 is left out.
    if (P.BoundedY && lastVisibleEnd >= 0 && size_t(lastVisibleEnd) < utf8.size())
      L.Fitted = int(Utf8ToString(std::string_view(utf8.data(), size_t(lastVisibleEnd))).size());
  }

  // The box around all lines, padding included.
  if (L.Lines.empty()) {
    // With no lines, an empty box at the aligned point, padding excluded.
    L.Box = {REAL(AlignX(P, align, 0, L.Pad) - L.Pad), REAL(AlignY(P, fmt.GetLineAlignment(), 0)), 0, 0};
  } else {
    // Union of the lines' horizontal extents, widened by the padding on each side; vertically,
    // from the first line's top to the last line's bottom. Example: lines at X 10 width 40 and X
    // 20 width 20 with padding 2 give X 8 and width 44.
    double x0 = 1e300, x1 = -1e300, y0 = L.Lines.front().Top, y1 = L.Lines.back().Top + L.Lines.back().Height;
    for (const StringLine& l : L.Lines) {
      x0 = std::min(x0, l.X);
      x1 = std::max(x1, l.X + l.Width);
    }
    L.Box = {REAL(x0 - L.Pad), REAL(y0), REAL(x1 - x0 + 2 * L.Pad), REAL(y1 - y0)};
  }
  return Ok;
}

// A negative length means the text ends at its first zero character.
int Length16(const Char* s, int length) {
  if (length >= 0) return length;
  int n = 0;
  while (s[n]) ++n;
  return n;
}

}  // namespace

// Empty text reports a zero box at the rectangle's origin, with no fitted characters and no lines,
// without any layout; `fitted` and `lines` are optional.
Status GpMeasureString(const GpGraphicsData& g, const Char* text, int length, const TGPFont* font,
                       const TGPRectF& rect, bool fromOrigin, const TGPStringFormat* format,
                       TGPRectF* box, int* fitted, int* lines) {
  if (!text || !font || !font->IsAvailable() || !box) return InvalidParameter;
  int n = Length16(text, length);
  const TGPStringFormat& fmt = format ? *format : *TGPStringFormat::GenericDefault();
  if (n == 0) {
    *box = {rect.X, rect.Y, 0, 0};
    if (fitted) *fitted = 0;
    if (lines) *lines = 0;
    return Ok;
  }
  StringLayout L;
  if (Status s = LayoutString(g, StringView(text, size_t(n)), font, rect, fromOrigin, fmt, L); s != Ok) return s;
  *box = L.Box;
  if (fitted) *fitted = L.Fitted;
  if (lines) *lines = int(L.Lines.size());
  return Ok;
}

// Lays the text out, then draws between g.Begin and g.End; a null format uses the default format,
// and empty text draws nothing.
Status GpDrawString(GpGraphicsData& g, const Char* text, int length, const TGPFont* font,
                    const TGPRectF& rect, bool fromOrigin, const TGPStringFormat* format,
                    const TGPBrush* brush) {
  if (!text || !font || !font->IsAvailable() || !brush) return InvalidParameter;
  int n = Length16(text, length);
  if (n == 0) return Ok;
  const TGPStringFormat& fmt = format ? *format : *TGPStringFormat::GenericDefault();
  StringLayout L;
  if (Status s = LayoutString(g, StringView(text, size_t(n)), font, rect, fromOrigin, fmt, L); s != Ok) return s;
  Status st;
  cairo_t* cr = g.Begin(st);
  if (!cr) return st;
  // Clipping needs a real rectangle with both sides positive; drawing from a point is never
  // clipped.
  bool clip = !(fmt.GetFormatFlags() & StringFormatFlagsNoClip) && !fromOrigin && rect.Width > 0 && rect.Height > 0;
  if (clip) {
    // The clip rectangle is set without antialiasing so its edges are pixel-sharp; the previous
    // antialias mode is restored for the text.
    cairo_antialias_t aa = cairo_get_antialias(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    EmitRect(cr, rect);
    cairo_clip(cr);
    cairo_set_antialias(cr, aa);
  }
  // A brush that cannot become a cairo source ends the drawing before reporting InvalidParameter.
  if (!SetBrushSource(cr, brush)) {
    g.End();
    return InvalidParameter;
  }
  cairo_set_font_options(cr, L.Options);
  if (L.Face) {
    cairo_set_font_face(cr, L.Face);
    cairo_set_font_size(cr, L.Em);
    FT_Face ft = GpFamilyData::FtFaceOf(L.Face);
    // Fallback underline metrics for a face without units per em; FreeType's underline position is
    // negative below the baseline, so it is negated for cairo's downward y.
    double ulPos = L.Em * 0.1, ulThick = std::max(1.0, L.Em / 14);
    if (ft && ft->units_per_EM) {
      ulPos = -double(ft->underline_position) * L.Em / ft->units_per_EM;
      ulThick = std::max(1.0, double(ft->underline_thickness) * L.Em / ft->units_per_EM);
    }
    // Reused per thread, so drawing a line does not allocate each time.
    thread_local std::vector<cairo_glyph_t> placed;
    for (const StringLine& l : L.Lines) {
      placed.assign(L.Glyphs.begin() + std::ptrdiff_t(l.GlyphStart),
                    L.Glyphs.begin() + std::ptrdiff_t(l.GlyphStart + l.GlyphCount));
      // Every glyph sits on its line's baseline, shifted by the line's aligned left edge.
      for (cairo_glyph_t& gl : placed) {
        gl.x += l.X;
        gl.y = l.Baseline;
      }
      if (!placed.empty()) cairo_show_glyphs(cr, placed.data(), int(placed.size()));
      int style = font->GetStyle();
      // Underline and strikeout span the visible width; strikeout lies 30% of the ascent above the
      // baseline. The rectangles build one path that is filled once below.
      if (style & FontStyleUnderline) cairo_rectangle(cr, l.X, l.Baseline + ulPos, l.Width, ulThick);
      if (style & FontStyleStrikeout) cairo_rectangle(cr, l.X, l.Baseline - L.Ascent * 0.3, l.Width, ulThick);
    }
    // Each hotkey underline sits at its character's offset within its line.
    for (const StringLayout::Span& u : L.Underlines) {
      const StringLine& l = L.Lines[u.Line];
      cairo_rectangle(cr, l.X + u.X, l.Baseline + ulPos, u.W, ulThick);
    }
    // Fills every underline, strikeout and hotkey rectangle with the brush source.
    cairo_fill(cr);
  } else {
    for (const StringLine& l : L.Lines) {
      // Pango draws a line with its baseline at the current point; subtracting the logical x puts
      // the line's start at l.X. Underline, strikeout and hotkey come from the layout's
      // attributes.
      cairo_move_to(cr, l.X - l.LineOriginX, l.Baseline);
      pango_cairo_show_layout_line(cr, l.Line);
    }
  }
  // Ends the drawing begun above, on the success path as well.
  g.End();
  return Ok;
}

}  // namespace vcl
