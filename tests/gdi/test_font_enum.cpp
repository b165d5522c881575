// Font enumeration: every listed family selects its own face, the types, pitch and character
// sets reported, a bitmap family listed strike by strike, and added fonts announced.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "host/gdi/FontEnum.h"
#include "host/gdi/Gdi.h"
#include "host/gdi/LastError.h"
#include "tests/support/BdfFonts.h"

namespace vcl {
namespace {

struct TListed {
  String Family;
  LOGFONTW Lf;
  NEWTEXTMETRICW Tm;
  DWORD Type;
};

int Collect(const LOGFONTW* lf, const TEXTMETRICW* tm, DWORD type, std::intptr_t lp) {
  reinterpret_cast<std::vector<TListed>*>(lp)->push_back(
      {String(lf->lfFaceName), *lf, *static_cast<const NEWTEXTMETRICW*>(tm), type});
  return 1;
}

std::vector<TListed> List(HDC dc, const Char* family) {
  std::vector<TListed> out;
  EXPECT_EQ(EnumFontFamiliesW(dc, family, Collect, reinterpret_cast<std::intptr_t>(&out)), 1);
  return out;
}

const TListed* Find(const std::vector<TListed>& list, StringView family) {
  for (const TListed& l : list)
    if (l.Family == family) return &l;
  return nullptr;
}

int Announced = 0;

TEST(FontEnum, EveryFamilySelectsItsOwnFaceWithItsTypePitchAndCharset) {
  HDC dc = CreateCompatibleDC(nullptr);
  const std::vector<TListed> all = List(dc, nullptr);
  ASSERT_GT(all.size(), 3u);
  for (size_t i = 0; i < all.size(); ++i) {
    const TListed& l = all[i];
    SCOPED_TRACE(StringToUtf8(l.Family));
    EXPECT_EQ(l.Type & DEVICE_FONTTYPE, 0u);
    if (i > 0) {
      EXPECT_NE(all[i - 1].Family, l.Family);  // once each
    }
    if (l.Type != TRUETYPE_FONTTYPE) continue;  // bitmap faces are drawn with an outline stand-in
    HFONT font = CreateFontW(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, l.Family.c_str());
    HGDIOBJ old = SelectObject(dc, font);
    Char face[LF_FACESIZE] = {};
    ASSERT_GT(GetTextFaceW(dc, LF_FACESIZE, face), 0);
    EXPECT_EQ(String(face), l.Family);
    SelectObject(dc, old);
    DeleteObject(font);
  }
  // A face the first family name hides is listed under the name that selects it.
  ASSERT_NE(Find(all, u"DejaVu Sans Condensed"), nullptr);
  EXPECT_EQ(Find(all, u"DejaVu Sans Mono")->Lf.lfPitchAndFamily & 3, FIXED_PITCH);
  EXPECT_EQ(Find(all, u"DejaVu Sans")->Lf.lfPitchAndFamily & 3, VARIABLE_PITCH);
  EXPECT_EQ(Find(all, u"DejaVu Sans")->Lf.lfCharSet, ANSI_CHARSET);
  ASSERT_NE(Find(all, u"Marlett"), nullptr);
  EXPECT_EQ(Find(all, u"Marlett")->Lf.lfCharSet, SYMBOL_CHARSET);

  // A family's faces: its regular face first, the hidden condensed faces not among them.
  const std::vector<TListed> faces = List(dc, u"dejavu sans");
  ASSERT_EQ(faces.size(), 4u);  // book, bold, oblique, bold oblique
  EXPECT_NE(Find(all, u"DejaVu Sans Light"), nullptr);
  EXPECT_EQ(faces[0].Lf.lfWeight, FW_NORMAL);
  EXPECT_FALSE(faces[0].Lf.lfItalic);
  EXPECT_EQ(List(dc, u"DejaVu Sans Condensed").size(), 4u);

  // Only the asked character set; a stop from the callback ends the enumeration.
  LOGFONTW symbol;
  symbol.lfCharSet = SYMBOL_CHARSET;
  std::vector<TListed> symbols;
  EnumFontFamiliesExW(dc, &symbol, Collect, reinterpret_cast<std::intptr_t>(&symbols), 0);
  ASSERT_FALSE(symbols.empty());
  for (const TListed& l : symbols) EXPECT_EQ(l.Lf.lfCharSet, SYMBOL_CHARSET);
  int calls = 0;
  auto stop = [](const LOGFONTW*, const TEXTMETRICW*, DWORD, std::intptr_t lp) {
    ++*reinterpret_cast<int*>(lp);
    return 0;
  };
  EXPECT_EQ(EnumFontFamiliesW(dc, nullptr, stop, reinterpret_cast<std::intptr_t>(&calls)), 0);
  EXPECT_EQ(calls, 1);
  DeleteDC(dc);

  SetLastError(0);
  EXPECT_EQ(EnumFontFamiliesW(dc, nullptr, Collect, 0), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(FontEnum, BitmapFamilyIsListedStrikeByStrikeAndItsAdditionAnnounced) {
  kxtest::TBdfFamily bdf("KxEnumRaster");
  SetFontChangeListener([] { ++Announced; });
  Announced = 0;
  // Out of order, and a bold strike of a size the regular face has too.
  EXPECT_EQ(bdf.Add({16, 13, 4}), 1);
  EXPECT_EQ(bdf.Add({10, 8, 3}), 1);
  EXPECT_EQ(bdf.Add({13, 11, 3}), 1);
  EXPECT_EQ(bdf.Add({13, 11, 3, true}), 1);
  EXPECT_EQ(Announced, 4);

  HDC dc = CreateCompatibleDC(nullptr);
  const std::vector<TListed> all = List(dc, nullptr);
  const TListed* family = Find(all, u"KxEnumRaster");
  ASSERT_NE(family, nullptr);
  EXPECT_EQ(family->Type, RASTER_FONTTYPE);
  EXPECT_EQ(family->Lf.lfPitchAndFamily & 3, FIXED_PITCH);

  const std::vector<TListed> strikes = List(dc, u"KxEnumRaster");
  ASSERT_EQ(strikes.size(), 4u);
  const int cells[] = {11, 14, 17, 14};  // regular ascending, then bold
  const int ems[] = {10, 13, 16, 13};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(strikes[i].Type, RASTER_FONTTYPE);
    EXPECT_EQ(strikes[i].Lf.lfHeight, cells[i]);
    EXPECT_EQ(strikes[i].Lf.lfHeight - strikes[i].Tm.tmInternalLeading, ems[i]);
  }
  EXPECT_EQ(strikes[3].Lf.lfWeight, FW_BOLD);
  DeleteDC(dc);

  // Failures say why, and announce nothing.
  const std::string text = bdf.Dir + "/notes.txt";
  std::ofstream(text) << "not a font\n";
  const String notFont(text.begin(), text.end());
  EXPECT_EQ(AddFontResourceExW(notFont.c_str(), FR_PRIVATE, nullptr), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
  EXPECT_EQ(AddFontResourceExW(u"/nonexistent/x.ttf", 0, nullptr), 0);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(AddFontResourceExW(notFont.c_str(), 0x4000, nullptr), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(Announced, 4);
  SetFontChangeListener(nullptr);
}

}  // namespace
}  // namespace vcl
