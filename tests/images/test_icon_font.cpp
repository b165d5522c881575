// The icon font: the embedded resource, glyph codes and placement, the guards of the glyph
// drawing, and GPDrawText's drawing and measuring.
#include <algorithm>

#include "ImagesTest.h"
#include "host/graphics/GraphicsObjects.h"
#include "host/rtl/Resources.h"
#include "images/kxGPFontControls.h"

using namespace imgtest;

namespace {

// The bounding box of the pixels whose alpha is at least `threshold`.
TRect InkBox(const TSurface& s, int threshold = 1) {
  TRect box(s.W, s.H, -1, -1);
  for (int y = 0; y < s.H; ++y)
    for (int x = 0; x < s.W; ++x)
      if (s.Alpha(x, y) >= threshold) {
        box.Left = std::min(box.Left, x);
        box.Top = std::min(box.Top, y);
        box.Right = std::max(box.Right, x + 1);
        box.Bottom = std::max(box.Bottom, y + 1);
      }
  return box;
}

int MaxAlpha(const TSurface& s) {
  int m = 0;
  for (int y = 0; y < s.H; ++y)
    for (int x = 0; x < s.W; ++x) m = std::max(m, s.Alpha(x, y));
  return m;
}

class IconFont : public ::testing::Test {
 protected:
  TkxGPFontAwesome Font;
};

}  // namespace

TEST_F(IconFont, EmbeddedResourceIsTheFontAwesomeFile) {
  ResourceData res{};
  ASSERT_TRUE(FindResource(RT_RCDATA, u"fontawesome", res));
  EXPECT_EQ(res.Size, 165548u);
  TGPFontFamily family(u"FontAwesome", Font.FontCollection());
  ASSERT_TRUE(family.IsAvailable());
  EXPECT_EQ(family.FamilyName(), u"FontAwesome");
}

TEST_F(IconFont, SharedInstanceLivesBetweenUnitStartAndEnd) {
  EXPECT_EQ(SharedIconFont(), nullptr);
  InitializeGPFontControls();
  TkxGPFontAwesome* first = SharedIconFont();
  ASSERT_NE(first, nullptr);
  InitializeGPFontControls();
  EXPECT_EQ(SharedIconFont(), first);
  FinalizeGPFontControls();
  EXPECT_EQ(SharedIconFont(), nullptr);
}

TEST_F(IconFont, IndexCountsFromThePrivateUseBlock) {
  // Index 0x111 is U+F111, the filled circle: a square ink box that the disc fills to pi / 4.
  // Its neighbours in the block (a ring of dots, an arrow) draw other shapes, so an index
  // counted from anywhere else fails here. Index 0 draws a glyph too.
  TSurface disc(64, 64), next(64, 64), first(64, 64);
  Font.Draw(&disc.Canvas, clBlack, 255, TRect(0, 0, 64, 64), 56, 0x111);
  Font.Draw(&next.Canvas, clBlack, 255, TRect(0, 0, 64, 64), 56, 0x112);
  Font.Draw(&first.Canvas, clBlack, 255, TRect(0, 0, 64, 64), 40, 0);
  const TRect box = InkBox(disc, 128);
  ASSERT_GT(box.Width(), 20);
  EXPECT_NEAR(box.Width(), box.Height(), 1);
  int inked = 0;
  for (int y = box.Top; y < box.Bottom; ++y)
    for (int x = box.Left; x < box.Right; ++x)
      if (disc.Alpha(x, y) >= 128) ++inked;
  EXPECT_NEAR(double(inked) / (box.Width() * box.Height()), 0.785, 0.03);
  EXPECT_NE(disc.Snapshot(), next.Snapshot());
  EXPECT_GT(first.Ink(TRect(0, 0, 64, 64)), 100);
}

TEST_F(IconFont, GlyphInkIsCentredInTheRectangle) {
  // The circle (U+F111) is symmetric, so its ink shows where the glyph was placed.
  for (int size : {16, 42, 94}) {
    SCOPED_TRACE(size);
    TSurface s(140, 120);
    TRect r(10, 6, 130, 114);  // centre (70, 60)
    Font.Draw(&s.Canvas, clNavy, 255, r, size, 0x111);
    TRect ink = InkBox(s, 128);
    ASSERT_GT(ink.Width(), 0);
    EXPECT_NEAR((ink.Left + ink.Right) / 2.0, 70.0, 1.0);
    EXPECT_NEAR((ink.Top + ink.Bottom) / 2.0, 60.0, 1.0);
    EXPECT_NEAR(ink.Height(), size * 1536.0 / 1792.0, 2.0);  // the circle's design height
  }
}

TEST_F(IconFont, AutomaticHeightAndItsGuards) {
  // Height 0: nine tenths of the smaller side (105 -> 94), the same as asking for 94.
  TSurface autoSized(105, 120), given(105, 120);
  Font.Draw(&autoSized.Canvas, clBlack, 255, TRect(0, 0, 105, 120), 0, 0x111);
  Font.Draw(&given.Canvas, clBlack, 255, TRect(0, 0, 105, 120), 94, 0x111);
  EXPECT_GT(autoSized.Ink(TRect(0, 0, 105, 120)), 1000);
  EXPECT_EQ(autoSized.Snapshot(), given.Snapshot());

  // A one-pixel rectangle gives no height, a negative height and an index beyond the 16-bit
  // block are refused: nothing is drawn.
  TSurface s(20, 20);
  Font.Draw(&s.Canvas, clBlack, 255, TRect(5, 5, 6, 6), 0, 0x111);
  Font.Draw(&s.Canvas, clBlack, 255, TRect(0, 0, 20, 20), -12, 0x111);
  Font.Draw(&s.Canvas, clBlack, 255, TRect(0, 0, 20, 20), 12, 0x10000);
  Font.Draw(&s.Canvas, clBlack, 255, TRect(0, 0, 20, 20), 12, -1);
  EXPECT_EQ(s.Ink(TRect(0, 0, 20, 20)), 0);
}

TEST_F(IconFont, ColourAndAlphaReachTheInk) {
  TSurface s(60, 60);
  Font.Draw(&s.Canvas, TColor(RGB(255, 0, 0)), 128, TRect(0, 0, 60, 60), 50, 0x111);
  EXPECT_NEAR(MaxAlpha(s), 128, 1);
  std::uint32_t centre = s.At(30, 30);
  EXPECT_TRUE(Near(centre, 0x80800000u, 2)) << Hex(centre);
}

// ---- GPDrawText ---------------------------------------------------------------------------------

namespace {

class GPText : public ::testing::Test {
 protected:
  void SetUp() override {
    S.Canvas.Font()->SetName(u"DejaVu Sans");
    S.Canvas.Font()->SetHeight(-16);
    S.Canvas.Font()->SetColor(clBlack);
  }
  TRect Measure(const String& text, UINT flags, TRect r = TRect(10, 10, 10, 10)) {
    GPDrawText(nullptr, nullptr, &S.Canvas, 255, flags | DT_CALCRECT, text, r);
    return r;
  }
  TSurface S{200, 60};
};

}  // namespace

TEST_F(GPText, MeasuresFromTheRectanglesTopLeft) {
  TRect r = Measure(u"Caption", DT_SINGLELINE);
  EXPECT_EQ(r.Left, 10);
  EXPECT_EQ(r.Top, 10);
  EXPECT_GT(r.Width(), 40);
  EXPECT_GE(r.Height(), 16);
  // The shown prefix takes no room; without prefixes the "&" is a character of its own.
  EXPECT_LT(Measure(u"&Caption", DT_SINGLELINE).Width(), Measure(u"&Caption", DT_NOPREFIX).Width());
  // An empty text measures empty and draws nothing.
  EXPECT_EQ(Measure(u"", 0), TRect(10, 10, 10, 10));
  TRect e(0, 0, 200, 60);
  GPDrawText(nullptr, nullptr, &S.Canvas, 255, 0, u"", e);
  EXPECT_EQ(S.Ink(TRect(0, 0, 200, 60)), 0);
}

TEST_F(GPText, AlignmentPlacesTheInk) {
  TRect r(0, 0, 200, 60);
  GPDrawText(nullptr, nullptr, &S.Canvas, 255, DT_RIGHT | DT_VCENTER | DT_SINGLELINE, u"Right", r);
  TRect ink = InkBox(S);
  EXPECT_GT(ink.Left, 120);
  EXPECT_GE(ink.Right, 185);
  EXPECT_GT(ink.Top, 15);
  EXPECT_LT(ink.Bottom, 45);

  TSurface c(200, 60);
  c.Canvas.Font()->Assign(S.Canvas.Font());
  TRect rc(0, 0, 200, 60);
  GPDrawText(nullptr, nullptr, &c.Canvas, 255, DT_CENTER | DT_SINGLELINE, u"Mid", rc);
  TRect cink = InkBox(c);
  EXPECT_NEAR((cink.Left + cink.Right) / 2.0, 100.0, 3.0);
  EXPECT_LT(cink.Top, 10);
}

TEST_F(GPText, AlphaIsClampedToAByte) {
  // 300 is more than opaque: it stays opaque instead of wrapping round to 44.
  TRect r(0, 0, 200, 60);
  GPDrawText(nullptr, nullptr, &S.Canvas, 300, DT_SINGLELINE, u"Wide stroke", r);
  EXPECT_EQ(MaxAlpha(S), 255);
  TSurface half(200, 60);
  half.Canvas.Font()->Assign(S.Canvas.Font());
  TRect r2(0, 0, 200, 60);
  GPDrawText(nullptr, nullptr, &half.Canvas, 100, DT_SINGLELINE, u"Wide stroke", r2);
  EXPECT_NEAR(MaxAlpha(half), 100, 1);
  // 0 and below mean opaque.
  TSurface zero(200, 60);
  zero.Canvas.Font()->Assign(S.Canvas.Font());
  TRect r3(0, 0, 200, 60);
  GPDrawText(nullptr, nullptr, &zero.Canvas, 0, DT_SINGLELINE, u"Wide stroke", r3);
  EXPECT_EQ(MaxAlpha(zero), 255);
}

TEST_F(GPText, CallersGraphicsKeepsItsPixelOffsetMode) {
  TGPGraphics g(S.Dc);
  g.SetPixelOffsetMode(PixelOffsetModeHalf);
  TRect r(0, 0, 200, 60);
  GPDrawText(&g, nullptr, &S.Canvas, 255, DT_SINGLELINE, u"Text", r);
  EXPECT_EQ(g.GetPixelOffsetMode(), PixelOffsetModeHalf);
  EXPECT_GT(S.Ink(TRect(0, 0, 200, 60)), 50);
}

TEST_F(GPText, EllipsisShortensAndRightToLeftMovesTheLine) {
  // Without wrapping, a line too long for the box runs on (no clip) unless an ellipsis cuts it.
  TSurface plain(200, 60), cut(200, 60);
  for (TSurface* s : {&plain, &cut}) s->Canvas.Font()->Assign(S.Canvas.Font());
  TRect a(0, 0, 80, 30), b(0, 0, 80, 30);
  GPDrawText(nullptr, nullptr, &plain.Canvas, 255, DT_SINGLELINE, u"A rather long caption", a);
  GPDrawText(nullptr, nullptr, &cut.Canvas, 255, DT_SINGLELINE | DT_END_ELLIPSIS,
             u"A rather long caption", b);
  EXPECT_GT(InkBox(plain).Right, 100);
  EXPECT_LE(InkBox(cut).Right, 82);

  // Right-to-left reading starts the line at the right edge.
  TSurface rtl(200, 60);
  rtl.Canvas.Font()->Assign(S.Canvas.Font());
  TRect c(0, 0, 200, 60);
  GPDrawText(nullptr, nullptr, &rtl.Canvas, 255, DT_SINGLELINE | DT_RTLREADING, u"Start", c);
  EXPECT_GT(InkBox(rtl).Left, 100);
}
