#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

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

bool Bitmaps(FcPattern* match) {
  FcBool bitmaps = FcTrue;
  FcPatternGetBool(match, FC_EMBEDDED_BITMAP, 0, &bitmaps);
  return bitmaps;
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
// family), drawn from its outlines and emboldened at every size, small ones too, so that it has
// one weight at every density; regular Tahoma keeps its bitmap strikes only up to 12 pixels.
TEST(AppFonts, BoldTahomaIsItsOwnBoldFaceEmboldenedFromTheOutlinesAtEverySize) {
  vcl::EnsureAppFonts();
  for (const char* name : {"Tahoma:weight=200:pixelsize=11", "Tahoma:weight=200:pixelsize=16"}) {
    SCOPED_TRACE(name);
    TPattern match = BestMatch(name);
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(FamilyOf(match.get()), "Tahoma");
    int weight = 0;
    ASSERT_EQ(FcPatternGetInteger(match.get(), FC_WEIGHT, 0, &weight), FcResultMatch);
    EXPECT_GE(weight, FC_WEIGHT_BOLD);
    EXPECT_TRUE(Emboldened(match.get()));
    EXPECT_FALSE(Bitmaps(match.get()));
  }
  EXPECT_TRUE(Bitmaps(BestMatch("Tahoma:pixelsize=11").get()));
  EXPECT_FALSE(Bitmaps(BestMatch("Tahoma:pixelsize=16").get()));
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
// The coverage per column of a line drawn in Tahoma at the given em height and weight.
std::vector<int> InkColumns(const char16_t* text, int height, vcl::LONG weight, int dpi) {
  using namespace vcl;
  void* bits = nullptr;
  const int w = 900, h = 90;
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
  DrawTextW(dc, text, &r, DT_SINGLELINE | DT_NOPREFIX);
  GdiFlush();
  std::vector<int> columns(w);
  auto* px = static_cast<const std::uint32_t*>(bits);
  for (int i = 0; i < w * h; ++i) columns[i % w] += px[i] >> 24;  // black text on transparent
  SelectObject(dc, old);
  DeleteObject(font);
  DeleteDC(dc);
  DeleteObject(bmp);
  return columns;
}

int InkOf(int height, vcl::LONG weight, int dpi) {
  const std::vector<int> c = InkColumns(u"Primitives (exact pixels, Win32 edges)", height, weight, dpi);
  return std::accumulate(c.begin(), c.end(), 0);
}

// The last inked column, and the first inked one from `from` on.
int LastInk(const std::vector<int>& columns) {
  int x = int(columns.size()) - 1;
  while (x > 0 && columns[x] == 0) --x;
  return x;
}

int FirstInkFrom(const std::vector<int>& columns, int from) {
  int x = from;
  while (x < int(columns.size()) && columns[x] == 0) ++x;
  return x;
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

// A title has one weight at 100, 150 and 200 %: its ink grows with the square of the size, so
// the ink per square pixel of em stays within a narrow band over the sizes the densities make
// of 11 and 13 pixels (the design sizes of the demo's titles).
TEST(AppFonts, EachWeightKeepsItsStrokeAtEveryDensity) {
  for (vcl::LONG weight : {vcl::FW_NORMAL, vcl::FW_BOLD}) {
    double lightest = 1e9, heaviest = 0;
    int lightestPx = 0, heaviestPx = 0;
    for (int px : {11, 13, 16, 17, 20, 22, 26}) {
      const double perEm = double(InkOf(-px, weight, 96)) / (px * px);
      if (perEm < lightest) lightest = perEm, lightestPx = px;
      if (perEm > heaviest) heaviest = perEm, heaviestPx = px;
    }
    EXPECT_LT(heaviest / lightest, 1.2) << "weight " << weight << ": " << heaviestPx
                                        << " px is heavier than " << lightestPx << " px";
  }
}

// The space after a comma stays a space at every size: a bold title reads "December, 2026",
// with the comma against its word, not "December , 2026" or "December,2026".
TEST(AppFonts, TheSpaceAfterACommaStaysOpenInBoldText) {
  for (int px : {11, 12, 13, 16, 20, 22}) {
    const int word = LastInk(InkColumns(u"December", -px, vcl::FW_BOLD, 96));
    const std::vector<int> comma = InkColumns(u"December,", -px, vcl::FW_BOLD, 96);
    const std::vector<int> whole = InkColumns(u"December, 2026", -px, vcl::FW_BOLD, 96);
    const int before = FirstInkFrom(comma, word + 1) - word - 1;
    const int after = FirstInkFrom(whole, LastInk(comma) + 1) - LastInk(comma) - 1;
    EXPECT_GE(after - before, 3) << px << " px: " << before << " blank columns before the "
                                  << "comma, " << after << " after it";
  }
}
