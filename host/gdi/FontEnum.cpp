// Font enumeration over fontconfig: one table of every face, built on first use and again after
// each change of the font set; added font files; the change announcement.
#include "host/gdi/FontEnum.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>
#include <pango/pangofc-fontmap.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "host/gdi/AppFonts.h"
#include "host/gdi/LastError.h"
#include "host/gdi/TextInternal.h"

namespace vcl {

void FlushFontRegistry();

namespace {

struct TFace {
  String Family;       // the name that selects the face
  ENUMLOGFONTEXW Elf;
  NEWTEXTMETRICEXW Tm;
  DWORD Type = 0;
  int Rank = 0;        // the order inside the family: regular first, then by weight and slant
};

struct TFaceTable {
  std::vector<TFace> Faces;  // grouped by family, families sorted ignoring case
};

struct TFontState {
  std::shared_ptr<const TFaceTable> Table;
  std::set<std::string> AddedFiles;    // re-added after a rescan
  std::set<std::string> HiddenFiles;   // FR_NOT_ENUM
  void (*Listener)() = nullptr;
};

TFontState& State() {
  static TFontState* s = new TFontState;  // lives for the process, like the font map
  return *s;
}

Char LowerChar(Char c) { return c >= u'A' && c <= u'Z' ? Char(c + 32) : c; }

int CompareNoCase(const String& a, const String& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    Char x = LowerChar(a[i]), y = LowerChar(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

void CopyName(Char* to, int room, const String& from) {
  int n = std::min(int(from.size()), room - 1);
  std::copy_n(from.data(), n, to);
  to[n] = 0;
}

String FcString(FcPattern* p, const char* object, int i = 0) {
  FcChar8* v = nullptr;
  if (FcPatternGetString(p, object, i, &v) != FcResultMatch || !v) return {};
  return Utf8ToString(reinterpret_cast<const char*>(v));
}

// The family name a face is selected by: its last English family name. fontconfig lists the
// typographic family first ("DejaVu Sans") and the face's own family after it ("DejaVu Sans
// Condensed"); asking for the first would give the family's regular face.
String SelectingFamily(FcPattern* p) {
  String chosen;
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(p, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    FcChar8* lang = nullptr;
    const bool english = FcPatternGetString(p, FC_FAMILYLANG, i, &lang) != FcResultMatch || !lang ||
                         std::strncmp(reinterpret_cast<const char*>(lang), "en", 2) == 0;
    if (name && (english || chosen.empty())) chosen = Utf8ToString(reinterpret_cast<const char*>(name));
  }
  return chosen;
}

// What every face shares: names, weight, slant, pitch and the font signature's code pages.
void FillCommon(TFace& f, FcPattern* p, bool symbol) {
  LOGFONTW& lf = f.Elf.elfLogFont;
  CopyName(lf.lfFaceName, LF_FACESIZE, f.Family);
  String style = FcString(p, FC_STYLE);
  CopyName(f.Elf.elfStyle, LF_FACESIZE, style);
  String full = FcString(p, FC_FULLNAME);
  if (full.empty()) full = f.Family + (style.empty() ? String() : u" " + style);
  CopyName(f.Elf.elfFullName, LF_FULLFACESIZE, full);
  CopyName(f.Elf.elfScript, LF_FACESIZE, symbol ? String(u"Symbol") : String(u"Western"));

  int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN, spacing = FC_PROPORTIONAL;
  FcPatternGetInteger(p, FC_WEIGHT, 0, &weight);
  FcPatternGetInteger(p, FC_SLANT, 0, &slant);
  FcPatternGetInteger(p, FC_SPACING, 0, &spacing);
  const bool fixed = spacing == FC_MONO || spacing == FC_CHARCELL || spacing == FC_DUAL;
  lf.lfWeight = std::clamp(FcWeightToOpenType(weight), 100, 900);
  lf.lfItalic = slant != FC_SLANT_ROMAN;
  lf.lfCharSet = symbol ? SYMBOL_CHARSET : ANSI_CHARSET;
  lf.lfPitchAndFamily = BYTE((fixed ? FIXED_PITCH : VARIABLE_PITCH) | (fixed ? FF_MODERN : FF_DONTCARE));

  NEWTEXTMETRICW& tm = f.Tm.ntmTm;
  tm.tmWeight = lf.lfWeight;
  tm.tmItalic = lf.lfItalic;
  tm.tmCharSet = lf.lfCharSet;
  tm.tmPitchAndFamily = BYTE((fixed ? 0 : TMPF_FIXED_PITCH) | (fixed ? FF_MODERN : FF_DONTCARE));
  tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = 96;
  tm.ntmFlags = (lf.lfWeight >= FW_BOLD ? NTM_BOLD : 0) | (lf.lfItalic ? NTM_ITALIC : 0);
  if (!(tm.ntmFlags & (NTM_BOLD | NTM_ITALIC))) tm.ntmFlags |= NTM_REGULAR;
  f.Tm.ntmFontSig.fsCsb[0] = symbol ? 0x80000000u : 1u;
  f.Rank = std::abs(int(lf.lfWeight) - 400) * 2 + (lf.lfItalic ? 1 : 0);
}

// An outline face: TrueType or CFF outlines report TRUETYPE, other outlines no type bit. The
// metrics are those at an em of the face's units, from the same tables text drawing reads.
void AddOutlineFace(std::vector<TFace>& out, FcPattern* p, const String& family) {
  FcChar8* file = nullptr;
  int index = 0;
  FcPatternGetString(p, FC_FILE, 0, &file);
  FcPatternGetInteger(p, FC_INDEX, 0, &index);
  FaceTables t;
  if (file) {
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(reinterpret_cast<const char*>(file));
    if (blob) {
      hb_face_t* face = hb_face_create(blob, unsigned(index & 0xFFFF));
      t = ReadFaceTables(face);
      hb_face_destroy(face);
      hb_blob_destroy(blob);
    }
  }
  TFace f;
  f.Family = family;
  FillCommon(f, p, t.Symbol);
  String format = FcString(p, FC_FONTFORMAT);
  const bool trueType = format == u"TrueType" || format == u"CFF";
  f.Type = trueType ? TRUETYPE_FONTTYPE : 0;
  NEWTEXTMETRICW& tm = f.Tm.ntmTm;
  tm.tmAscent = t.WinAscent;
  tm.tmDescent = t.WinDescent;
  tm.tmHeight = t.WinAscent + t.WinDescent;
  tm.tmInternalLeading = std::max(0, int(tm.tmHeight) - t.Upem);
  tm.tmAveCharWidth = std::max(1, t.WeightedAvgWidth > 0 ? t.WeightedAvgWidth : t.AvgCharWidth);
  tm.tmMaxCharWidth = std::max(1, t.MaxAdvance);
  tm.tmFirstChar = Char(t.FirstChar);
  tm.tmLastChar = Char(t.LastChar);
  tm.tmDefaultChar = Char(t.DefaultChar);
  tm.tmBreakChar = Char(t.BreakChar);
  tm.tmPitchAndFamily |= TMPF_VECTOR | (trueType ? TMPF_TRUETYPE : 0);
  if (trueType) tm.ntmFlags |= format == u"CFF" ? NTM_PS_OPENTYPE : NTM_TT_OPENTYPE;
  tm.ntmSizeEM = UINT(t.Upem);
  tm.ntmCellHeight = UINT(tm.tmHeight);
  tm.ntmAvgWidth = UINT(tm.tmAveCharWidth);
  LOGFONTW& lf = f.Elf.elfLogFont;
  lf.lfHeight = tm.tmHeight;
  lf.lfWidth = tm.tmAveCharWidth;
  lf.lfOutPrecision = 3;  // OUT_STROKE_PRECIS, as outline faces report
  lf.lfClipPrecision = 2;
  lf.lfQuality = PROOF_QUALITY;
  out.push_back(std::move(f));
}

// A bitmap-only face: one entry per strike, each with its cell height and the internal leading
// above its pixel size.
void AddRasterFaces(std::vector<TFace>& out, FcPattern* p, const String& family, FT_Library ft) {
  FcChar8* file = nullptr;
  int index = 0;
  FcPatternGetString(p, FC_FILE, 0, &file);
  FcPatternGetInteger(p, FC_INDEX, 0, &index);
  FT_Face face = nullptr;
  if (!ft || !file || FT_New_Face(ft, reinterpret_cast<const char*>(file), index & 0xFFFF, &face) != 0) return;
  for (int i = 0; i < face->num_fixed_sizes; ++i) {
    if (FT_Select_Size(face, i) != 0) continue;
    const FT_Size_Metrics& m = face->size->metrics;
    TFace f;
    f.Family = family;
    FillCommon(f, p, false);
    f.Type = RASTER_FONTTYPE;
    NEWTEXTMETRICW& tm = f.Tm.ntmTm;
    const int ppem = std::max(1, int(std::lround(face->available_sizes[i].y_ppem / 64.0)));
    tm.tmAscent = LONG(m.ascender >> 6);
    tm.tmDescent = LONG(-(m.descender >> 6));
    tm.tmHeight = std::max<LONG>(face->available_sizes[i].height, tm.tmAscent + tm.tmDescent);
    tm.tmInternalLeading = std::max(0, int(tm.tmHeight) - ppem);
    tm.tmAveCharWidth = std::max(1, int(face->available_sizes[i].width));
    tm.tmMaxCharWidth = std::max<LONG>(tm.tmAveCharWidth, LONG(m.max_advance >> 6));
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.ntmSizeEM = UINT(ppem);
    tm.ntmCellHeight = UINT(tm.tmHeight);
    tm.ntmAvgWidth = UINT(tm.tmAveCharWidth);
    LOGFONTW& lf = f.Elf.elfLogFont;
    lf.lfHeight = tm.tmHeight;
    lf.lfWidth = tm.tmAveCharWidth;
    lf.lfOutPrecision = 1;  // OUT_STRING_PRECIS, as raster faces report
    lf.lfClipPrecision = 2;
    lf.lfQuality = DRAFT_QUALITY;
    f.Rank = f.Rank * 4096 + int(tm.tmHeight);
    out.push_back(std::move(f));
  }
  FT_Done_Face(face);
}

std::shared_ptr<const TFaceTable> BuildTable() {
  EnsureAppFonts();
  auto table = std::make_shared<TFaceTable>();
  const TFontState& st = State();
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_STYLE, FC_FULLNAME, FC_WEIGHT,
                                          FC_SLANT, FC_SPACING, FC_OUTLINE, FC_FONTFORMAT, FC_FILE,
                                          FC_INDEX, nullptr);
  FcFontSet* set = FcFontList(nullptr, pattern, objects);
  FT_Library ft = nullptr;
  if (FT_Init_FreeType(&ft) != 0) ft = nullptr;
  for (int i = 0; set && i < set->nfont; ++i) {
    FcPattern* p = set->fonts[i];
    FcChar8* file = nullptr;
    if (FcPatternGetString(p, FC_FILE, 0, &file) == FcResultMatch && file &&
        st.HiddenFiles.count(reinterpret_cast<const char*>(file)))
      continue;
    String family = SelectingFamily(p);
    // A longer name cannot be written into a LOGFONTW, so it could not select the face.
    if (family.empty() || family.size() >= size_t(LF_FACESIZE)) continue;
    FcBool outline = FcTrue;
    FcPatternGetBool(p, FC_OUTLINE, 0, &outline);
    if (outline) AddOutlineFace(table->Faces, p, family);
    else AddRasterFaces(table->Faces, p, family, ft);
  }
  if (ft) FT_Done_FreeType(ft);
  if (set) FcFontSetDestroy(set);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  std::stable_sort(table->Faces.begin(), table->Faces.end(), [](const TFace& a, const TFace& b) {
    int c = CompareNoCase(a.Family, b.Family);
    return c != 0 ? c < 0 : a.Rank < b.Rank;
  });
  // A strike or face listed twice (the same file seen through two folders) is listed once.
  table->Faces.erase(std::unique(table->Faces.begin(), table->Faces.end(),
                                 [](const TFace& a, const TFace& b) {
                                   return CompareNoCase(a.Family, b.Family) == 0 && a.Rank == b.Rank &&
                                          a.Type == b.Type &&
                                          std::char_traits<Char>::compare(a.Elf.elfStyle, b.Elf.elfStyle,
                                                                          LF_FACESIZE) == 0;
                                 }),
                     table->Faces.end());
  return table;
}

std::shared_ptr<const TFaceTable> Table() {
  TFontState& st = State();
  if (!st.Table) st.Table = BuildTable();
  return st.Table;
}

// Everything that remembers the old font set forgets it, then the listener hears of it.
void FontSetChanged() {
  TFontState& st = State();
  st.Table.reset();
  pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(TextFontMap()));
  FlushFontRegistry();
  if (st.Listener) st.Listener();
}

int Enumerate(HDC dc, const Char* family, BYTE charSet, FONTENUMPROCW proc, std::intptr_t lp) {
  if (!LiveDc(dc)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  if (!proc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The callback may add fonts or enumerate again: the table it walks stays alive.
  std::shared_ptr<const TFaceTable> table = Table();
  const bool oneEach = !family || !*family;
  String wanted = oneEach ? String() : String(family);
  if (wanted.size() >= size_t(LF_FACESIZE)) wanted.resize(LF_FACESIZE - 1);
  int result = 1;
  const TFace* previous = nullptr;
  for (const TFace& f : table->Faces) {
    if (charSet != DEFAULT_CHARSET && f.Elf.elfLogFont.lfCharSet != charSet) continue;
    if (oneEach) {
      if (previous && CompareNoCase(previous->Family, f.Family) == 0) continue;
      previous = &f;
    } else if (CompareNoCase(f.Family, wanted) != 0) {
      continue;
    }
    ENUMLOGFONTEXW elf = f.Elf;
    NEWTEXTMETRICEXW tm = f.Tm;
    result = proc(&elf.elfLogFont, &tm.ntmTm, f.Type, lp);
    if (result == 0) break;
  }
  return result;
}

}  // namespace

int EnumFontFamiliesW(HDC dc, const Char* family, FONTENUMPROCW proc, std::intptr_t lp) {
  return Enumerate(dc, family, DEFAULT_CHARSET, proc, lp);
}

int EnumFontFamiliesExW(HDC dc, const LOGFONTW* lf, FONTENUMPROCW proc, std::intptr_t lp, DWORD flags) {
  if (!lf || flags != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return Enumerate(dc, lf->lfFaceName, lf->lfCharSet, proc, lp);
}

std::vector<String> EnumeratedFamilyNames() {
  std::vector<String> names;
  std::shared_ptr<const TFaceTable> table = Table();
  for (const TFace& f : table->Faces)
    if (names.empty() || CompareNoCase(names.back(), f.Family) != 0) names.push_back(f.Family);
  return names;
}

int AddFontResourceExW(const Char* fileName, DWORD flags, void* reserved) {
  if (!fileName || !*fileName || reserved || (flags & ~(FR_PRIVATE | FR_NOT_ENUM))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::string path = StringToUtf8(fileName);
  struct stat info;
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return 0;
  }
  EnsureAppFonts();
  FcConfig* config = FcConfigGetCurrent();
  auto countFaces = [&] {
    int n = 0;
    FcFontSet* app = FcConfigGetFonts(config, FcSetApplication);
    for (int i = 0; app && i < app->nfont; ++i) {
      FcChar8* file = nullptr;
      if (FcPatternGetString(app->fonts[i], FC_FILE, 0, &file) == FcResultMatch && file && path == reinterpret_cast<const char*>(file))
        ++n;
    }
    return n;
  };
  const int before = countFaces();
  // fontconfig skips a file it already holds, and files its rules reject.
  if (before == 0) FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path.c_str()));
  const int faces = countFaces();
  if (faces == 0) {
    SetLastError(ERROR_INVALID_DATA);
    return 0;
  }
  TFontState& st = State();
  st.AddedFiles.insert(path);
  if (flags & FR_NOT_ENUM) st.HiddenFiles.insert(path);
  FontSetChanged();
  return faces;
}

bool RescanFonts() {
  EnsureAppFonts();
  FcConfig* before = FcConfigGetCurrent();
  FcConfigReference(before);
  FcInitBringUptoDate();
  FcConfig* now = FcConfigGetCurrent();
  const bool same = now == before;
  FcConfigDestroy(before);
  if (same) return false;
  // A new configuration knows only the system's folders.
  ReloadAppFonts();
  for (const std::string& file : State().AddedFiles)
    FcConfigAppFontAddFile(now, reinterpret_cast<const FcChar8*>(file.c_str()));
  FontSetChanged();
  return true;
}

void SetFontChangeListener(void (*listener)()) { State().Listener = listener; }

}  // namespace vcl
