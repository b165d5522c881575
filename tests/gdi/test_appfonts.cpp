#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "host/gdi/AppFonts.h"
#include "host/gdi/GdiText.h"

namespace {
struct TPatternFree {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using TPattern = std::unique_ptr<FcPattern, TPatternFree>;

// The font fontconfig chooses for a pattern written as a font name ("Tahoma:pixelsize=11").
TPattern BestMatch(const char* name) {
  TPattern pat(FcNameParse(reinterpret_cast<const FcChar8*>(name)));
  FcConfigSubstitute(nullptr, pat.get(), FcMatchPattern);
  FcDefaultSubstitute(pat.get());
  FcResult result;
  return TPattern(FcFontMatch(nullptr, pat.get(), &result));
}

std::string FamilyOf(FcPattern* match) {
  FcChar8* name = nullptr;
  if (FcPatternGetString(match, FC_FAMILY, 0, &name) != FcResultMatch) return {};
  return reinterpret_cast<char*>(name);
}

bool Emboldened(FcPattern* match) {
  FcBool embolden = FcFalse;
  FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden);
  return embolden;
}
}  // namespace

// The design font of the controls must resolve to the real face, not a fallback.
TEST(AppFonts, TahomaAndMarlettResolveToTheirOwnFaces) {
  vcl::EnsureAppFonts();
  for (const char* family : {"Tahoma", "Marlett"}) {
    TPattern match = BestMatch(family);
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(FamilyOf(match.get()), family);
  }
}

// Bold Tahoma is the face's own bold (not a synthetic bold of the regular face nor another
// family): its narrow space and wide slash are that face's metrics.
TEST(AppFonts, BoldTahomaResolvesToItsOwnBoldFace) {
  vcl::EnsureAppFonts();
  TPattern match = BestMatch("Tahoma:weight=200:pixelsize=11");
  ASSERT_NE(match, nullptr);
  EXPECT_EQ(FamilyOf(match.get()), "Tahoma");
  int weight = 0;
  ASSERT_EQ(FcPatternGetInteger(match.get(), FC_WEIGHT, 0, &weight), FcResultMatch);
  EXPECT_GE(weight, FC_WEIGHT_BOLD);
  EXPECT_FALSE(Emboldened(match.get())) << "no synthetic bold at the size its bitmaps cover";
}

// The configuration read on the loader thread is the one lookups use: the application's own
// folder and rules are in it (Tahoma found, and emboldened where its outlines are too light).
TEST(AppFonts, AConfigurationReadInTheBackgroundServesTheLookups) {
  vcl::PrepareAppFontsInBackground();
  vcl::PrepareAppFontsInBackground();  // started once
  vcl::EnsureAppFonts();
  vcl::EnsureAppFonts();
  TPattern match = BestMatch("Tahoma:weight=200:pixelsize=16");
  ASSERT_NE(match, nullptr);
  EXPECT_EQ(FamilyOf(match.get()), "Tahoma");
  EXPECT_TRUE(Emboldened(match.get())) << "the application's rule for large bold Tahoma is loaded";
}

namespace {
// Dark pixels of a sample line drawn with Tahoma at the given em height and weight.
int InkOf(int height, vcl::LONG weight, int dpi) {
  using namespace vcl;
  void* bits = nullptr;
  const int w = 600, h = 60;
  HBITMAP bmp = CreateDIB32(w, h, &bits);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, bmp);
  SetDcDpi(dc, dpi);
  LOGFONTW lf;
  lf.lfHeight = height;
  lf.lfWeight = weight;
  std::u16string face = u"Tahoma";
  face.copy(lf.lfFaceName, face.size());
  HFONT font = CreateFontIndirectW(lf);
  HFONT old = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  TRect r{0, 0, w, h};
  DrawTextW(dc, u"Primitives (exact pixels, Win32 edges)", &r, DT_SINGLELINE | DT_NOPREFIX);
  GdiFlush();
  int ink = 0;
  auto* px = static_cast<const std::uint32_t*>(bits);
  for (int i = 0; i < w * h; ++i) ink += px[i] >> 24;  // coverage of black text on transparent
  SelectObject(dc, old);
  DeleteObject(font);
  DeleteDC(dc);
  DeleteObject(bmp);
  return ink;
}
}  // namespace

// Bold must look bold at every size the densities from 100 % to 250 % produce.
TEST(AppFonts, BoldTahomaIsHeavierThanRegularAtEverySize) {
  for (int dpi : {96, 144, 192})
    for (int px : {11, 12, 13, 14, 16, 18, 21, 24, 28}) {
      SCOPED_TRACE(testing::Message() << px << " px at " << dpi << " dpi");
      int regular = InkOf(-px, vcl::FW_NORMAL, dpi), bold = InkOf(-px, vcl::FW_BOLD, dpi);
      EXPECT_GT(bold, regular * 5 / 4);
      EXPECT_LT(bold, regular * 2);  // never emboldened twice
    }
}
