// The glyph-and-caption layout of buttons: placement numbers, the image column, the ellipsis,
// and what the drawing variants put on the canvas (disabled glyphs, focus, colour bars, halos).
#include <memory>

#include "DrawTest.h"
#include "draw/kxButtonLayout.h"
#include "host/classes/TypInfo.h"
#include "host/gdi/GdiText.h"
#include "host/graphics/ImgList.h"

using namespace vcl;
using namespace kx;
using namespace drawtest;

namespace {

constexpr std::uint32_t kBlue = 0xFF0000FFu;

// A list of one 16 x 16 glyph: opaque blue with a transparent one-pixel border.
std::unique_ptr<TImageList> BlueList(int size = 16) {
  auto il = std::make_unique<TImageList>(size, size);
  il->SetColorDepth(cd32Bit);
  TBitmap g;
  Make32(g, size, size, 0);
  for (int y = 1; y < size - 1; ++y)
    for (int x = 1; x < size - 1; ++x) Px(g, x, y) = kBlue;
  g.SetAlphaFormat(afDefined);
  il->Add(&g, nullptr);
  return il;
}

// A list of the host's "TVirtualImageList" class, recognised by its name alone.
class TNamedVirtualList : public TImageList {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }
  TNamedVirtualList() : TImageList(16, 16) {}
};
const TClass TNamedVirtualList::Class =
    TClass::Define<TNamedVirtualList, TImageList>(u"TVirtualImageList");

TSize Measure(TCanvas* c, StringView text) {
  TRect r(0, 0, 1000, 1000);
  DrawTextW(c->Handle(), text, &r, DT_CALCRECT | DT_EXPANDTABS | DT_WORDBREAK);
  return r.Size();
}

struct TLayoutFixture : ::testing::Test {
  TTarget T{200, 60};
  std::unique_ptr<TImageList> Images = BlueList();
  void SetUp() override { UseFont(T.Canvas(), 13, clWhite); }
  TkxButtonContentOptions Options(TRect r, StringView text) {
    TkxButtonContentOptions o;
    o.Rect = r;
    o.Images = Images.get();
    o.ImageIndex = 0;
    o.Text = text;
    return o;
  }
};

}  // namespace

TEST_F(TLayoutFixture, CentredBlockAndItsFallbackToTheEdge) {
  const TSize t = Measure(T.Canvas(), u"Caption");
  auto o = Options(TRect(10, 0, 190, 40), u"Caption");
  o.Spacing = 4;
  auto g = LayoutButtonContent(T.Canvas(), o);
  // One block centred about x = 100: glyph, 4 pixels, caption.
  const int hw = (t.cx + 16 + 4) / 2;
  EXPECT_EQ(g.Glyph, TRect(100 - hw, 12, 100 - hw + 16, 28));
  EXPECT_EQ(g.Caption.Left, 100 - hw + 16 + 4);
  EXPECT_EQ(g.Caption.Width(), t.cx);
  EXPECT_EQ(g.Caption.Height(), t.cy);

  // Glyph right mirrors it; glyph top stacks the two about y = 20.
  o.Layout = blGlyphRight;
  g = LayoutButtonContent(T.Canvas(), o);
  EXPECT_EQ(g.Caption.Left, 100 - hw);
  EXPECT_EQ(g.Glyph.Left, g.Caption.Right + 4);
  o.Layout = blGlyphTop;
  g = LayoutButtonContent(T.Canvas(), o);
  const int hh = (t.cy + 16 + 4) / 2;
  EXPECT_EQ(g.Glyph.Top, 20 - hh);
  EXPECT_EQ(g.Caption.Top, 20 - hh + 16 + 4);
  EXPECT_EQ(g.Glyph.Left, 92);

  // The spacing is kept whole whatever the parity of the block: captions one pixel apart in
  // width, spacings of a 100, 150 and 200 % button, every placement.
  for (const char16_t* text : {u"Caption", u"Caption!", u"Ca", u"Cap"})
    for (int spacing : {4, 6, 8})
      for (TButtonLayout layout : {blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom}) {
        SCOPED_TRACE(testing::Message() << int(layout) << " spacing " << spacing);
        auto c = Options(TRect(10, 0, 190, 80), text);
        c.Spacing = spacing;
        c.Layout = layout;
        const auto q = LayoutButtonContent(T.Canvas(), c);
        const int gap = layout == blGlyphLeft    ? q.Caption.Left - q.Glyph.Right
                        : layout == blGlyphRight ? q.Glyph.Left - q.Caption.Right
                        : layout == blGlyphTop   ? q.Caption.Top - q.Glyph.Bottom
                                                 : q.Glyph.Top - q.Caption.Bottom;
        EXPECT_EQ(gap, spacing);
      }

  // Too narrow for the block: the glyph goes to the left edge (margin 0).
  o.Layout = blGlyphLeft;
  o.Rect = TRect(10, 0, 10 + t.cx + 16 + 4 - 1, 40);
  o.WordWrap = kxwwSingleLine;
  g = LayoutButtonContent(T.Canvas(), o);
  EXPECT_EQ(g.Glyph.Left, 10);
  EXPECT_EQ(g.Caption.Left, 10 + 16 + 4);
}

TEST_F(TLayoutFixture, WithoutImagesTheCaptionIsAloneAndSpacingIgnored) {
  const TSize t = Measure(T.Canvas(), u"Caption");
  for (int spacing : {1, 30}) {
    auto o = Options(TRect(0, 0, 200, 40), u"Caption");
    o.Images = nullptr;
    o.Spacing = spacing;
    auto g = LayoutButtonContent(T.Canvas(), o);
    EXPECT_FALSE(g.HasGlyph);
    EXPECT_EQ(g.Caption.Left, 100 + t.cx / 2 - t.cx) << spacing;
    // An index outside the list counts as no glyph too.
    o.Images = Images.get();
    o.ImageIndex = 1;
    EXPECT_EQ(LayoutButtonContent(T.Canvas(), o).Caption, g.Caption) << spacing;
  }
}

TEST_F(TLayoutFixture, ImageColumnPlacesGlyphAndCaption) {
  // A 40-pixel column for 16-pixel glyphs: glyph 9 pixels in, caption 41 (40 + spacing 1).
  auto ms = ImageColumnMarginSpacing(40, 1, 16);
  EXPECT_EQ(ms.Margin, 9);
  auto o = Options(TRect(3, 3, 197, 37), u"Caption");
  o.Margin = ms.Margin;
  o.Spacing = ms.Spacing;
  auto g = LayoutButtonContent(T.Canvas(), o);
  EXPECT_EQ(g.Glyph.Left, 3 + 9);
  EXPECT_EQ(g.Caption.Left, 3 + 41);

  // A column barely wider than the glyph gives a negative margin: clamped to 0, and the
  // caption still starts after the column.
  ms = ImageColumnMarginSpacing(20, 1, 16);
  EXPECT_EQ(ms.Margin, 0);
  o.Margin = ms.Margin;
  o.Spacing = ms.Spacing;
  g = LayoutButtonContent(T.Canvas(), o);
  EXPECT_EQ(g.Glyph.Left, 3);
  EXPECT_EQ(g.Caption.Left, 3 + 21);
  EXPECT_GE(ImageColumnMarginSpacing(0, 1, 32).Margin, 0);

  // With a glow both lose half the glow size.
  ms = ImageColumnMarginSpacing(40, 1, 16, 3);
  EXPECT_EQ(ms.Margin, 6);
  EXPECT_EQ(ms.Spacing, 13);
}

TEST_F(TLayoutFixture, SpacingBelowMinus100CentresTheCaptionInTheRoomLeft) {
  const TSize t = Measure(T.Canvas(), u"Go");
  auto o = Options(TRect(0, 0, 200, 60), u"Go");
  o.Margin = 5;
  o.Spacing = -101;
  auto g = LayoutButtonContent(T.Canvas(), o);
  EXPECT_EQ(g.Glyph.Left, 5);
  EXPECT_EQ(g.Caption.Left, 21 + (200 - 21) / 2 - t.cx / 2);
  o.Layout = blGlyphRight;
  g = LayoutButtonContent(T.Canvas(), o);
  EXPECT_EQ(g.Glyph.Left, 200 - 16 - 5);
  EXPECT_EQ(g.Caption.Left, 179 - t.cx + t.cx / 2 - (200 - 16) / 2);
  o.Layout = blGlyphTop;
  g = LayoutButtonContent(T.Canvas(), o);
  EXPECT_EQ(g.Glyph.Top, 5);
  EXPECT_EQ(g.Caption.Top, 21 + (60 - 21) / 2 - t.cy / 2);
  o.Layout = blGlyphBottom;
  g = LayoutButtonContent(T.Canvas(), o);
  EXPECT_EQ(g.Glyph.Top, 60 - 16 - 5);
  EXPECT_EQ(g.Caption.Top, 39 - t.cy + t.cy / 2 - (60 - 16) / 2);
  // A spacing of -100 is an ordinary overlap.
  o.Layout = blGlyphLeft;
  o.Spacing = -100;
  EXPECT_EQ(LayoutButtonContent(T.Canvas(), o).Caption.Left, 21 - 100);
}

TEST_F(TLayoutFixture, EndEllipsisKeepsTheCaptionInsideAndAwayFromTheGlyph) {
  auto o = Options(TRect(0, 0, 60, 30), u"A caption far too long to fit");
  o.WordWrap = kxwwSingleLine;
  o.Fit = kxcfEndEllipsis;
  o.Spacing = 0;
  o.Margin = 2;
  auto g = LayoutButtonContent(T.Canvas(), o);
  EXPECT_TRUE(g.TextFlags & DT_END_ELLIPSIS);
  EXPECT_EQ(g.Caption.Left, 2 + 16 + 4);
  EXPECT_EQ(g.Caption.Right, 60);
  o.Layout = blGlyphRight;
  g = LayoutButtonContent(T.Canvas(), o);
  EXPECT_EQ(g.Glyph.Left, 60 - 16 - 2);
  EXPECT_EQ(g.Caption.Right, g.Glyph.Left - 4);
  // Nothing of the caption is drawn over the glyph or past the rectangle.
  TTarget d(100, 30);
  UseFont(d.Canvas(), 13, clWhite);
  o.Layout = blGlyphLeft;
  DrawButtonContent(d.Canvas(), o);
  for (int y = 0; y < 30; ++y) {
    for (int x = 18; x < 22; ++x) EXPECT_EQ(Red(d.At(x, y)), 0) << x << "," << y;
    for (int x = 60; x < 100; ++x) EXPECT_EQ(Red(d.At(x, y)), 0) << x << "," << y;
  }
  // Without the ellipsis the caption runs on.
  o.Fit = kxcfOverflow;
  TTarget e(100, 30);
  UseFont(e.Canvas(), 13, clWhite);
  DrawButtonContent(e.Canvas(), o);
  EXPECT_GT(e.Sum(16, TRect(60, 0, 100, 30)), 0);
}

TEST_F(TLayoutFixture, DisabledGlyphByListKind) {
  TNamedVirtualList named;
  {
    TBitmap g;
    Make32(g, 16, 16, 0xFF00FF00u);
    for (int y = 4; y < 12; ++y)
      for (int x = 4; x < 12; ++x) Px(g, x, y) = kBlue;
    named.Add(&g, nullptr);
  }
  auto o = Options(TRect(0, 0, 40, 40), u"");
  o.Images = &named;
  o.Look = kxglDisabled;
  TTarget d(40, 40);
  DrawButtonContent(d.Canvas(), o);
  // Glyph at (12, 12): its blue blended at 80 over black, its green keyed out.
  EXPECT_EQ(Hex(d.At(20, 20)), Hex(0xFF000050u));
  EXPECT_EQ(d.Count(8), 0);
  o.Look = kxglEnabled;
  TTarget e(40, 40);
  DrawButtonContent(e.Canvas(), o);
  EXPECT_EQ(Hex(e.At(20, 20)), Hex(kBlue));
}

TEST_F(TLayoutFixture, FocusMarkAndColourBar) {
  // The focus rectangle 2 pixels around the caption, in the font colour.
  auto o = Options(TRect(0, 0, 200, 60), u"Focus");
  o.Images = nullptr;
  o.Focus = kxfmDotted;
  TTarget f(200, 60);
  UseFont(f.Canvas(), 13, clWhite);
  auto g = LayoutButtonContent(f.Canvas(), o);
  DrawButtonContent(f.Canvas(), o);
  const TRect ext = f.Extent(16);
  EXPECT_EQ(ext.Left, g.Caption.Left - 2);
  EXPECT_EQ(ext.Top, g.Caption.Top - 2);
  EXPECT_EQ(ext.Right, g.Caption.Right + 2);
  EXPECT_EQ(ext.Bottom, g.Caption.Bottom + 2);

  // Colour bar under the glyph: trunc(2 x scale) + 1 lines, as wide as the glyph.
  for (double scale : {1.0, 1.5}) {
    auto c = Options(TRect(0, 0, 60, 60), u"");
    c.ColorBar = true;
    c.BarColor = clRed;
    c.Scale = scale;
    TTarget b(60, 60);
    DrawButtonContent(b.Canvas(), c);
    const int lines = int(2 * scale) + 1;
    EXPECT_EQ(b.Extent(16), TRect(22, 38, 38, 38 + lines)) << scale;
  }
  // Neither glyph nor caption: a solid block inside the rectangle.
  auto n = Options(TRect(0, 0, 30, 20), u"");
  n.Images = nullptr;
  n.ColorBar = true;
  n.BarColor = clRed;
  TTarget b(30, 20);
  DrawButtonContent(b.Canvas(), n);
  EXPECT_EQ(b.Extent(16), TRect(4, 4, 28, 16));
}

TEST_F(TLayoutFixture, InsideOutRectangleDrawsNothing) {
  auto o = Options(TRect(10, 10, 4, 4), u"Caption");
  o.Focus = kxfmDotted;
  std::unique_ptr<TBitmap> text, image;
  TkxButtonContentGlow glow;
  glow.TextBuffer = &text;
  glow.ImageBuffer = &image;
  TTarget d(40, 40);
  UseFont(d.Canvas(), 13, clWhite);
  DrawButtonContent(d.Canvas(), o);
  DrawButtonContentCentredWithGlow(d.Canvas(), o, glow);
  EXPECT_EQ(d.Count(0) + d.Count(8) + d.Count(16), 0);
  EXPECT_FALSE(text);
  EXPECT_FALSE(image);
}

TEST_F(TLayoutFixture, GlowCachesAreKeptUntilARebuildIsAsked) {
  auto o = Options(TRect(0, 0, 200, 60), u"Glow");
  std::unique_ptr<TBitmap> text, image;
  TkxButtonContentGlow glow;
  glow.Params.Color = clRed;
  glow.Params.Size = 4;
  glow.TextBuffer = &text;
  glow.ImageBuffer = &image;
  TTarget a(200, 60);
  UseFont(a.Canvas(), 13, clWhite);
  DrawButtonContentWithGlow(a.Canvas(), o, glow);
  ASSERT_TRUE(text && image);
  TBitmap* const t0 = text.get();
  TBitmap* const i0 = image.get();
  TTarget b(200, 60);
  UseFont(b.Canvas(), 13, clWhite);
  DrawButtonContentWithGlow(b.Canvas(), o, glow);
  EXPECT_EQ(text.get(), t0);
  EXPECT_EQ(image.get(), i0);
  EXPECT_EQ(Pixels(a.Bitmap), Pixels(b.Bitmap));
  // A halo exists around the glyph (red beside the blue).
  auto g = LayoutButtonContent(a.Canvas(), o);
  EXPECT_GT(Red(a.At(g.Glyph.Left - 2, g.Glyph.Top + 8)), 0);
  // Without the glyph glow the glyph is drawn plainly and its cache is left alone.
  glow.GlyphGlow = kxggNone;
  glow.Rebuild = true;
  TTarget c(200, 60);
  UseFont(c.Canvas(), 13, clWhite);
  DrawButtonContentWithGlow(c.Canvas(), o, glow);
  EXPECT_EQ(image.get(), i0);
  EXPECT_EQ(Red(c.At(g.Glyph.Left - 2, g.Glyph.Top + 8)), 0);
}
