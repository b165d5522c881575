// Font objects, and their resolution into a drawable face: face substitution, Win32 height
// semantics and the text metrics computed from the face's own tables.
#include <hb-ot.h>
#include <hb.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-font.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/gdi/TextInternal.h"
#include "host/rtl/SysUtils.h"

namespace vcl {

// Font objects only record a LOGFONTW; resolving one into drawable data happens in BuildFontData.
// BuildFontData maps the face name to an installed family, loads a Pango font at the requested
// size and reads the face's hhea, post and OS/2 tables through HarfBuzz. It then derives
// TEXTMETRICW values, underline and strike-out geometry, and the face name from those tables.
// Positive heights take a second load, because the em size can only be known after the first
// load's tables give the cell height. FontDescriptionFor goes through FontDataFor, so it reuses
// data that has already been resolved.
void FreeFontCache(FontCache* cache);

// The per-object cache is attached lazily, so a font that was never resolved has none to free.
FontObject::~FontObject() {
  if (Cache) FreeFontCache(Cache);
}

HFONT CreateFontIndirectW(const LOGFONTW& lf) {
  auto* f = new FontObject;
  f->Log = lf;
  // Forces a terminator even when the caller filled every slot, so later scans of the face name
  // stop inside the array.
  f->Log.lfFaceName[LF_FACESIZE - 1] = 0;
  return f;
}

HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight,
                  DWORD italic, DWORD underline, DWORD strikeOut, DWORD charSet,
                  DWORD outPrecision, DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily,
                  const Char* faceName) {
  LOGFONTW lf;
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = BYTE(italic != 0);
  lf.lfUnderline = BYTE(underline != 0);
  lf.lfStrikeOut = BYTE(strikeOut != 0);
  lf.lfCharSet = BYTE(charSet);
  lf.lfOutPrecision = BYTE(outPrecision);
  lf.lfClipPrecision = BYTE(clipPrecision);
  lf.lfQuality = BYTE(quality);
  lf.lfPitchAndFamily = BYTE(pitchAndFamily);
  if (faceName) {
    int i = 0;
    // Copies at most LF_FACESIZE - 1 characters, so a longer name is truncated rather than
    // overflowing.
    for (; i < LF_FACESIZE - 1 && faceName[i]; ++i) lf.lfFaceName[i] = faceName[i];
    lf.lfFaceName[i] = 0;
  }
  return CreateFontIndirectW(lf);
}

// ---- Resolution -------------------------------------------------------------------------------

namespace {

struct Substitute {
  const char16_t* From;
  const char* To;
};

// Windows face names with no installed face of their own.
constexpr Substitute kSubstitutes[] = {
    {u"MS Shell Dlg", "Tahoma"},     {u"MS Shell Dlg 2", "Tahoma"},   {u"MS Sans Serif", "Tahoma"},
    {u"Microsoft Sans Serif", "Tahoma"}, {u"Segoe UI", "Tahoma"},     {u"System", "Tahoma"},
    {u"Small Fonts", "Tahoma"},      {u"Courier", "monospace"},       {u"Courier New", "monospace"},
    {u"Fixedsys", "monospace"},      {u"Terminal", "monospace"},      {u"Consolas", "monospace"},
    {u"Lucida Console", "monospace"},
};

// Compares case-insensitively for ASCII letters only, and both strings must end together, so "MS
// Shell Dlg" does not match "MS Shell Dlg 2".
bool SameFace(const Char* a, const char16_t* b) {
  auto lower = [](Char c) { return c >= u'A' && c <= u'Z' ? Char(c + 32) : c; };
  for (; *a && *b; ++a, ++b)
    if (lower(*a) != lower(*b)) return false;
  return *a == 0 && *b == 0;
}

// Big-endian readers of raw font tables.
int S16(const unsigned char* p) { return std::int16_t((p[0] << 8) | p[1]); }
int U16(const unsigned char* p) { return (p[0] << 8) | p[1]; }
std::uint32_t U32(const unsigned char* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// Holds a reference to one raw table for the scope of a block. A table the face lacks yields Size
// 0, which the size checks in ReadFaceTables turn into skipped reads.
struct Table {
  hb_blob_t* Blob;
  const unsigned char* Data;
  unsigned Size;
  Table(hb_face_t* face, hb_tag_t tag) : Blob(hb_face_reference_table(face, tag)) {
    Data = reinterpret_cast<const unsigned char*>(hb_blob_get_data(Blob, &Size));
  }
  ~Table() { hb_blob_destroy(Blob); }
};

}  // namespace

// Returns default-initialised FaceTables for a null face. Each table is read only when it is long
// enough for every field taken from it, and missing values fall back in order at the end.
FaceTables ReadFaceTables(hb_face_t* face) {
  FaceTables t;
  if (!face) return t;
  t.Upem = int(hb_face_get_upem(face));
  // A face reporting no units per em is treated as having 2048, so later divisions by Upem never
  // divide by zero.
  if (t.Upem <= 0) t.Upem = 2048;
  {
    // The hhea offsets are ascender, descender, lineGap and advanceWidthMax, and 12 bytes cover
    // the last of them.
    Table head(face, HB_TAG('h', 'h', 'e', 'a'));
    if (head.Size >= 12) {
      t.HheaAscent = S16(head.Data + 4);
      t.HheaDescent = S16(head.Data + 6);
      t.LineGap = S16(head.Data + 8);
      t.MaxAdvance = U16(head.Data + 10);
    }
  }
  {
    // The post offsets are underlinePosition, underlineThickness and isFixedPitch.
    Table post(face, HB_TAG('p', 'o', 's', 't'));
    if (post.Size >= 16) {
      t.UnderlinePos = S16(post.Data + 8);
      t.UnderlineSize = S16(post.Data + 10);
      t.FixedPitch = U32(post.Data + 12) != 0;
    }
  }
  {
    // The classic average width: lowercase letters and space weighted by English frequency
    // (OS/2 version 3 and later average all glyphs instead, which widens tab stops).
    static constexpr int kWeights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3,  6,  35, 20, 56,
                                         56, 17, 4,  49, 56,  71, 31, 10, 18, 3, 18, 2,  166};
    // A font created without a size measures advances in font units. The loop stops at the first
    // letter the face lacks, which leaves WeightedAvgWidth unset. The weights sum to 1000, so
    // dividing by 1000 gives the weighted mean: if every advance were 500, the sum would be 500000
    // and the result 500.
    hb_font_t* unscaled = hb_font_create(face);
    long sum = 0;
    bool complete = true;
    for (int i = 0; i < 27 && complete; ++i) {
      hb_codepoint_t glyph;
      complete = hb_font_get_nominal_glyph(unscaled, i < 26 ? 'a' + i : ' ', &glyph);
      if (complete) sum += long(hb_font_get_glyph_h_advance(unscaled, glyph)) * kWeights[i];
    }
    hb_font_destroy(unscaled);
    if (complete) t.WeightedAvgWidth = int(sum / 1000);
  }
  Table os2(face, HB_TAG('O', 'S', '/', '2'));
  // 78 bytes reach usWinDescent. Version 1 adds the code page range, whose bit 31 marks a symbol
  // face, and version 2 adds the default and break characters; a zero there keeps the preset
  // value.
  if (os2.Size >= 78) {
    const unsigned char* d = os2.Data;
    int version = U16(d);
    t.AvgCharWidth = S16(d + 2);
    t.StrikeSize = S16(d + 26);
    t.StrikePos = S16(d + 28);
    t.FamilyClass = S16(d + 30);
    t.PanoseFamily = d[32];
    t.PanoseSerif = d[33];
    t.FirstChar = U16(d + 64);
    t.LastChar = U16(d + 66);
    t.WinAscent = U16(d + 74);
    t.WinDescent = U16(d + 76);
    if (version >= 1 && os2.Size >= 86) t.Symbol = (U32(d + 78) & 0x80000000u) != 0;
    if (version >= 2 && os2.Size >= 96) {
      if (U16(d + 92)) t.DefaultChar = U16(d + 92);
      if (U16(d + 94)) t.BreakChar = U16(d + 94);
    }
  }
  // Falls back first to hhea, negating its descender because it is stored below the baseline, and
  // then to an 80/20 split of the em. For example, an em of 2048 gives an ascent of 1638 and a
  // descent of 409.
  if (t.WinAscent + t.WinDescent <= 0) {
    t.WinAscent = std::max(0, t.HheaAscent);
    t.WinDescent = std::max(0, -t.HheaDescent);
  }
  if (t.WinAscent + t.WinDescent <= 0) {
    t.WinAscent = t.Upem * 4 / 5;
    t.WinDescent = t.Upem / 5;
  }
  // This runs before the underline fallback, so UnderlineSize may still be 0; the max keeps the
  // thickness at least 1 unit.
  if (t.StrikeSize <= 0) {
    t.StrikeSize = std::max(1, t.UnderlineSize);
    t.StrikePos = t.WinAscent / 3;
  }
  // For an em of 2048 the fallback gives a thickness of 128 units and a position of -204.
  if (t.UnderlineSize <= 0) {
    t.UnderlineSize = std::max(1, t.Upem / 16);
    t.UnderlinePos = -t.Upem / 10;
  }
  return t;
}

namespace {

FaceTables ReadTables(PangoFont* font) {
  hb_font_t* hb = pango_font_get_hb_font(font);
  return ReadFaceTables(hb ? hb_font_get_face(hb) : nullptr);
}

// The name a face answers to: the asked family when the face carries it among its family names
// (a face such as "DejaVu Sans Condensed" is also "DejaVu Sans", its first name), else its
// first family name (a substitute chosen by fontconfig).
std::string FaceNameOf(PangoFont* font, const std::string& asked) {
  if (PANGO_IS_FC_FONT(font)) {
    FcPattern* pattern = pango_fc_font_get_pattern(PANGO_FC_FONT(font));
    FcChar8* name = nullptr;
    for (int i = 0; pattern && FcPatternGetString(pattern, FC_FAMILY, i, &name) == FcResultMatch; ++i)
      if (name && FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(asked.c_str())) == 0)
        return asked;
    if (pattern && FcPatternGetString(pattern, FC_FAMILY, 0, &name) == FcResultMatch && name)
      return reinterpret_cast<const char*>(name);
  }
  PangoFontDescription* used = pango_font_describe(font);
  const char* usedFamily = pango_font_description_get_family(used);
  std::string result = usedFamily ? usedFamily : asked;
  pango_font_description_free(used);
  return result;
}

int RoundPx(double v) { return int(std::lround(v)); }

// Throws instead of returning null, so callers always receive a font they own a reference to.
PangoFont* LoadFont(PangoContext* ctx, PangoFontDescription* desc, const std::string& family) {
  PangoFont* font = pango_font_map_load_font(TextFontMap(), ctx, desc);
  if (!font) throw Exception("No installed font can draw the face \"" + family + "\"");
  return font;
}

}  // namespace

// A null or empty name becomes "Tahoma". The length scan stops at LF_FACESIZE, so a name with no
// terminator is still bounded.
std::string MappedFamily(const Char* faceName) {
  const Char empty[1] = {0};
  if (!faceName) faceName = empty;
  if (!*faceName) return "Tahoma";
  for (const Substitute& s : kSubstitutes)
    if (SameFace(faceName, s.From)) return s.To;
  int n = 0;
  while (n < LF_FACESIZE && faceName[n]) ++n;
  std::string family = StringToUtf8(StringView(faceName, size_t(n)));
  // A comma would make Pango read a list of families.
  std::replace(family.begin(), family.end(), ',', ' ');
  return family;
}

std::shared_ptr<FontData> BuildFontData(const LOGFONTW& lf, int dpi) {
  if (dpi <= 0) dpi = 96;
  auto fd = std::make_shared<FontData>();
  fd->Antialias = lf.lfQuality != NONANTIALIASED_QUALITY;
  fd->Underline = lf.lfUnderline != 0;
  fd->StrikeOut = lf.lfStrikeOut != 0;
  // The remainder keeps the sign of the input, so -4500 becomes -900.
  fd->Escapement = lf.lfEscapement % 3600;
  PangoContext* ctx = TextContext(fd->Antialias, false);

  const std::string family = MappedFamily(lf.lfFaceName);
  // A weight of 0 or less means normal. Other weights are clamped to 100–1000 and passed straight
  // through as the Pango weight.
  int weight = lf.lfWeight <= 0 ? int(FW_NORMAL) : std::clamp(int(lf.lfWeight), 100, 1000);
  fd->Desc = pango_font_description_new();
  pango_font_description_set_family(fd->Desc, family.c_str());
  pango_font_description_set_weight(fd->Desc, PangoWeight(weight));
  pango_font_description_set_style(fd->Desc, lf.lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);

  // Height: < 0 the em height, > 0 the cell height (ascent + descent), 0 the default 8 pt.
  int height = lf.lfHeight == 0 ? -MulDiv(8, dpi, 72) : int(lf.lfHeight);
  // The clamp bounds the pixel size. The line after it turns a zero that MulDiv can return at a
  // tiny dpi into -1. At 96 dpi the default is MulDiv(8, 96, 72) = -11.
  height = std::clamp(height, -4096, 4096);
  if (height == 0) height = -1;
  int em = height < 0 ? -height : height;
  pango_font_description_set_absolute_size(fd->Desc, double(em) * PANGO_SCALE);
  // The tables are read from this first load. For a cell height the em is then rescaled; for
  // example, a height of 16 with Upem 2048 and a cell of 2472 gives round(13.26) = 13, and the
  // font is reloaded at that size.
  PangoFont* font = LoadFont(ctx, fd->Desc, family);
  FaceTables t = ReadTables(font);
  const int cell = t.WinAscent + t.WinDescent;
  if (height > 0) {
    em = std::max(1, RoundPx(double(height) * t.Upem / cell));
    // Releases the first load's reference before replacing it.
    g_object_unref(font);
    pango_font_description_set_absolute_size(fd->Desc, double(em) * PANGO_SCALE);
    font = LoadFont(ctx, fd->Desc, family);
  }
  fd->Font = font;
  fd->EmPixels = em;

  const double scale = double(em) / t.Upem;
  TEXTMETRICW& tm = fd->Tm;
  // For a cell height, the ascent is the face's share of the requested height and the descent
  // takes the rest, so tmHeight equals lfHeight exactly: 16 × 2049 / 2472 rounds to 13, leaving 3.
  // For an em height, each part is rounded on its own.
  if (height > 0) {
    tm.tmAscent = RoundPx(double(t.WinAscent) * height / cell);
    tm.tmDescent = height - tm.tmAscent;
  } else {
    tm.tmAscent = RoundPx(t.WinAscent * scale);
    tm.tmDescent = RoundPx(t.WinDescent * scale);
  }
  tm.tmHeight = tm.tmAscent + tm.tmDescent;
  // The internal leading is whatever the cell adds to the em, for example 16 - 13 = 3.
  tm.tmInternalLeading = std::max(0, int(tm.tmHeight) - em);
  // The external leading is the hhea line height (HheaDescent is negative) minus the Windows cell,
  // scaled and never negative.
  tm.tmExternalLeading =
      std::max(0, RoundPx((t.HheaAscent - t.HheaDescent + t.LineGap - cell) * scale));
  tm.tmWeight = weight;
  tm.tmOverhang = 0;
  tm.tmDigitizedAspectX = dpi;
  tm.tmDigitizedAspectY = dpi;
  tm.tmFirstChar = Char(t.FirstChar);
  tm.tmLastChar = Char(t.LastChar);
  tm.tmDefaultChar = Char(t.DefaultChar);
  tm.tmBreakChar = Char(t.BreakChar);
  tm.tmItalic = lf.lfItalic ? 1 : 0;
  tm.tmUnderlined = lf.lfUnderline ? 1 : 0;
  tm.tmStruckOut = lf.lfStrikeOut ? 1 : 0;
  // A fixed pitch takes precedence. Otherwise the high byte of sFamilyClass chooses the family,
  // and PANOSE decides only when no class matches.
  BYTE familyBits = FF_DONTCARE;
  int cls = t.FamilyClass >> 8;
  if (t.FixedPitch) familyBits = FF_MODERN;
  else if (cls == 8) familyBits = FF_SWISS;
  else if (cls >= 1 && cls <= 7) familyBits = FF_ROMAN;
  else if (cls == 10) familyBits = FF_SCRIPT;
  else if (cls == 9 || cls == 12 || t.PanoseFamily == 5) familyBits = FF_DECORATIVE;
  else if (t.PanoseSerif >= 11 && t.PanoseSerif <= 13) familyBits = FF_SWISS;
  else if (t.PanoseSerif >= 2 && t.PanoseSerif <= 10) familyBits = FF_ROMAN;
  // A set TMPF_FIXED_PITCH means variable pitch in Win32, hence the inverted test.
  tm.tmPitchAndFamily = BYTE((t.FixedPitch ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE | familyBits);
  tm.tmCharSet = (t.Symbol || lf.lfCharSet == SYMBOL_CHARSET) ? SYMBOL_CHARSET : ANSI_CHARSET;
  tm.tmMaxCharWidth = std::max(1, RoundPx(t.MaxAdvance * scale));

  // Underline below the baseline, strike-out above it, both at least a pixel and kept inside
  // the cell.
  fd->UnderlineHeight = std::max(1, RoundPx(t.UnderlineSize * scale));
  int below = std::max(1, RoundPx(-t.UnderlinePos * scale));
  // Keeps the line's bottom edge inside the descent. With a descent of 3 and a height of 1, the
  // gap below the baseline is at most 2, and it can fall to 0.
  below = std::min(below, std::max(0, int(tm.tmDescent) - fd->UnderlineHeight));
  fd->UnderlineTop = tm.tmAscent + below;
  fd->StrikeHeight = std::max(1, RoundPx(t.StrikeSize * scale));
  // StrikePos is measured above the baseline, so the top is the ascent minus that offset, and
  // never above row 0.
  fd->StrikeTop = std::max(0, int(tm.tmAscent) - std::max(1, RoundPx(t.StrikePos * scale)));

  fd->Face = Utf8ToString(FaceNameOf(font, family).c_str());

  fd->Attrs = pango_attr_list_new();
  // Turning off kerning and ligatures keeps glyph pairs such as "fi" separate and leaves their
  // advances unadjusted.
  pango_attr_list_insert(fd->Attrs, pango_attr_font_features_new("kern=0,liga=0,clig=0"));

  // The average width: the weighted letter average, OS/2's value for faces without all the
  // letters (symbol faces), else the width of "x".
  if (t.WeightedAvgWidth > 0) tm.tmAveCharWidth = std::max(1, RoundPx(t.WeightedAvgWidth * scale));
  else if (t.AvgCharWidth > 0) tm.tmAveCharWidth = std::max(1, RoundPx(t.AvgCharWidth * scale));
  else tm.tmAveCharWidth = std::max(1, TextWidth(fd, u"x"));
  return fd;
}

// Each Pango object is released only when it was created, so partly built data can be destroyed.
FontData::~FontData() {
  if (Desc) pango_font_description_free(Desc);
  if (Font) g_object_unref(Font);
  if (Attrs) pango_attr_list_unref(Attrs);
}

PangoFontDescription* FontDescriptionFor(const LOGFONTW& lf, int dpi) {
  // The caller owns the copy and must free it; the shared FontData keeps its own description.
  return pango_font_description_copy(FontDataFor(lf, dpi)->Desc);
}

}  // namespace vcl
