// The demo window's layout at high density: the client size when the window is shown first on
// a 144 or 192 dpi monitor (and after moving between monitors), the height of the auto-sized
// edits, the glowing word-wrapped label showing its whole caption, the glowing heading lined
// up with the label under it, and kxButton1's caption as far from its glyph at every density.
#include "tests/app/DemoWindowTest.h"

#include "advanced/kxAdvancedPager.h"
#include "controls/kxLabels.h"
#include "draw/kxStyledPaintText.h"
#include "host/gdi/GdiText.h"
#include "host/graphics/Graphics.h"
#include "host/platform/headless/HeadlessBackend.h"
#include "host/win/WinInternal.h"

using namespace demotest;
using namespace kx;

namespace {

struct TShown {
  int Dpi;
  const char16_t* Style;
};
void PrintTo(const TShown& s, std::ostream* os) { *os << vcl::StringToUtf8(s.Style) << " at " << s.Dpi << " dpi"; }

class FirstShown : public DemoWindow, public ::testing::WithParamInterface<TShown> {};

TEST_P(FirstShown, TheClientIsTheDesignSizeScaledWhateverTheFrame) {
  const TShown p = GetParam();
  Monitors({p.Dpi, 96});
  app::StartProgram(p.Style);
  app::TForm1* f = app::Form1;
  f->Show();
  Pump();
  ASSERT_EQ(TStyleManager::ActiveStyle()->Name(), String(p.Style));
  const int cw = MulDiv(782, p.Dpi, 96), ch = MulDiv(450, p.Dpi, 96);
  EXPECT_EQ(f->ClientWidth(), cw);
  EXPECT_EQ(f->ClientHeight(), ch);
  // The window is the client area and its frame, nothing more.
  TRect wr, cr;
  GetWindowRect(f->Handle(), &wr);
  GetClientRect(f->Handle(), &cr);
  EXPECT_EQ(cr.Width(), cw);
  EXPECT_EQ(cr.Height(), ch);
  // The style list sits right of the tab strip, inside the window.
  auto* pager = Get<TkxAdvancedPager>(u"kxAdvancedPager1");
  auto* list = Get<TControl>(u"kxComboBox1");
  EXPECT_EQ(list->Left(), pager->Width() - pager->TabsRightOffset() + 10);
  EXPECT_LE(list->Left() + list->Width(), pager->Width());
  // Over to the 96 dpi monitor and back: the same client sizes again.
  f->SetBounds(1920 + 100, 100, f->Width(), f->Height());
  Pump();
  EXPECT_EQ(f->ClientWidth(), 782);
  EXPECT_EQ(f->ClientHeight(), 450);
  f->SetBounds(100, 100, f->Width(), f->Height());
  Pump();
  EXPECT_EQ(f->ClientWidth(), cw);
  EXPECT_EQ(f->ClientHeight(), ch);
}

INSTANTIATE_TEST_SUITE_P(Dpi, FirstShown,
                         ::testing::Values(TShown{144, u"Glow"}, TShown{192, u"Glow"},
                                           TShown{144, u"Windows"}, TShown{192, u"Windows"}),
                         [](const ::testing::TestParamInfo<TShown>& info) {
                           // A stable name per case: CTest finds each case by its name.
                           return vcl::StringToUtf8(info.param.Style) + "_" + std::to_string(info.param.Dpi);
                         });

// Reading the stored window makes no windows: they are made when it is first shown, at the
// sizes the description gives (a window made mid-read is made at an unfinished size and its
// back buffer replaced on the way to the final one).
TEST_F(DemoWindow, ReadingTheWindowMakesNoWindowsUntilItIsShown) {
  app::StartProgram();
  app::TForm1* f = app::Form1;
  EXPECT_FALSE(f->HandleAllocated());
  int controls = 0;
  for (int i = 0; i < f->ComponentCount(); ++i)
    if (auto* w = dynamic_cast<TWinControl*>(f->Components(i))) {
      ++controls;
      EXPECT_FALSE(w->HandleAllocated()) << StringToUtf8(w->Name());
    }
  EXPECT_GT(controls, 20);
  EXPECT_EQ(f->ClientWidth(), 782);
  EXPECT_EQ(f->ClientHeight(), 450);
  f->Show();
  Pump();
  TRect wr;
  GetWindowRect(f->Handle(), &wr);
  const platform::PixelView px = wintest::Headless().SurfacePixels(f->Handle()->Surface->Id);
  EXPECT_EQ(px.Width, wr.Width());
  EXPECT_EQ(px.Height, wr.Height());
  EXPECT_EQ(f->ClientWidth(), 782);
  EXPECT_EQ(f->ClientHeight(), 450);
}

class AtDensity : public DemoWindow, public ::testing::WithParamInterface<int> {
 protected:
  void ShowPage2() {
    Monitors({GetParam()});
    Start();
    Get<TkxAdvancedPager>(u"kxAdvancedPager1")->SetTabIndex(1);
    Pump();
  }
  // The screen column of a control's leftmost pixel that passes the test (-1: none).
  template <class Test>
  static int FirstInkColumn(TControl* c, Test ink) {
    for (int x = 0; x < c->Width(); ++x)
      for (int y = 0; y < c->Height(); ++y)
        if (ink(PixelOf(c, TPoint(x, y)))) return c->ClientToScreen(TPoint(x, 0)).X;
    return -1;
  }
};

TEST_P(AtDensity, AutoSizedEditsTakeTheirLineAndAScaledBorderAllowance) {
  // Tahoma's line is 13, 21 and 27 pixels high at 11, 17 and 22 pixels; the single border
  // leaves 8 pixels at 96 dpi, 12 at 144 and 16 at 192.
  ShowPage2();
  const int expected = GetParam() == 96 ? 21 : GetParam() == 144 ? 33 : 43;
  for (const char16_t* name : {u"kxSpinEdit2", u"kxCalcEdit2", u"kxDateEdit1", u"kxTimeEdit1",
                               u"kxAdvancedComboEdit1", u"kxAdvancedComboEdit2"}) {
    SCOPED_TRACE(StringToUtf8(name));
    auto* e = Get<TControl>(name);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->AutoSize());
    EXPECT_EQ(e->Height(), expected);
  }
}

// Pixels clearly of the text (light text on the dark page; the halo and the page are darker).
bool Ink(std::uint32_t p) {
  return ((p >> 16) & 0xFF) > 128 && ((p >> 8) & 0xFF) > 128 && (p & 0xFF) > 128;
}

TEST_P(AtDensity, TheGlowingWrappedLabelShowsItsWholeCaption) {
  ShowPage2();
  auto* label = Get<TkxLabel>(u"kxLabel1");
  ASSERT_NE(label, nullptr);
  ASSERT_TRUE(label->GlowEffect()->Enabled());
  ASSERT_TRUE(label->WordWrap());
  int shown = 0;
  for (int y = 0; y < label->Height(); ++y)
    for (int x = 0; x < label->Width(); ++x) shown += Ink(PixelOf(label, TPoint(x, y)));
  // The caption on one line, in the label's font and text colour, on black.
  TBitmap ref;
  ref.SetSize(4 * label->Width(), 2 * label->Height());
  ref.Canvas()->Brush()->SetColor(clBlack);
  ref.Canvas()->FillRect(TRect(0, 0, ref.Width(), ref.Height()));
  ref.Canvas()->Font()->SetPixelsPerInch(label->Font()->PixelsPerInch());
  ref.Canvas()->Font()->Assign(label->Font());
  ref.Canvas()->Font()->SetColor(GetCheckBoxTextColor(kxsNormal, label));
  ref.Canvas()->Brush()->SetStyle(bsClear);
  TRect r(0, 0, ref.Width(), ref.Height());
  DrawTextW(ref.Canvas()->Handle(), label->Caption(), &r, DT_SINGLELINE | DT_NOPREFIX);
  int whole = 0;
  for (int y = 0; y < ref.Height(); ++y) {
    auto* row = static_cast<std::uint32_t*>(ref.ScanLine(y));
    for (int x = 0; x < ref.Width(); ++x) whole += Ink(row[x]);
  }
  ASSERT_GT(whole, 0);
  // Wrapping moves words, it does not hide them: as much of the text shows as on one line
  // (a missing last word alone is about a tenth of it).
  EXPECT_GE(shown * 100, whole * 98) << shown << " of " << whole;
  // A line cut by the label's edge leaves its letters' ink in the bottom row (a missing
  // descent is too little of the text for the count above).
  int cut = 0;
  for (int x = 0; x < label->Width(); ++x) cut += Ink(PixelOf(label, TPoint(x, label->Height() - 1)));
  EXPECT_EQ(cut, 0) << "a line is cut at the label's bottom edge, " << label->Height() << " px high";
}

TEST_P(AtDensity, TheGlowingHeadingStartsWhereTheHomeLabelStarts) {
  // Page 3: the glowing heading's black letters and the "Home:" label below it begin in the
  // same column at 96 dpi; the glow's inset scales with the density, so they still do.
  Monitors({GetParam()});
  Start();
  Get<TkxAdvancedPager>(u"kxAdvancedPager1")->SetTabIndex(2);
  Pump();
  const int heading = FirstInkColumn(Get<TControl>(u"kxLabel28"), [](std::uint32_t p) {
    return ((p >> 16) & 0xFF) < 16 && ((p >> 8) & 0xFF) < 16 && (p & 0xFF) < 16;
  });
  const int home = FirstInkColumn(Get<TControl>(u"kxLabel4"), Ink);
  ASSERT_GE(heading, 0);
  ASSERT_GE(home, 0);
  EXPECT_LE(std::abs(heading - home), MulDiv(2, GetParam(), 96)) << heading << " against " << home;
}

TEST_P(AtDensity, KxButton1sCaptionFollowsItsGlyphAtAScaledGap) {
  // The purple glyph's last column and the light caption's first: as far apart in logical
  // pixels at every density (the gap grew from 2 pixels at 100 % to 4-6 at 150-200 % once).
  Monitors({GetParam()});
  Start();
  auto* b = Get<TControl>(u"kxButton1");
  ASSERT_NE(b, nullptr);
  const auto purple = [](std::uint32_t p) {
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, bl = p & 0xFF;
    return r > g + 40 && bl > g + 40;
  };
  int glyphEnd = -1, captionStart = -1;
  for (int x = 0; x < b->Width() && captionStart < 0; ++x) {
    bool glyph = false, text = false;
    for (int y = b->Height() / 4; y < b->Height() * 3 / 4; ++y) {
      const std::uint32_t p = PixelOf(b, TPoint(x, y));
      glyph = glyph || purple(p);
      text = text || Ink(p);
    }
    if (glyph) glyphEnd = x;
    else if (text && glyphEnd >= 0) captionStart = x;
  }
  ASSERT_GE(glyphEnd, 0);
  ASSERT_GT(captionStart, glyphEnd);
  const int gap = captionStart - glyphEnd - 1;
  // 4 pixels at 100 %: the glyph's clear edge, the spacing and the first letter's bearing.
  EXPECT_NEAR(gap, MulDiv(4, GetParam(), 96), 1) << "glyph ends at " << glyphEnd << ", caption starts at " << captionStart;
}

INSTANTIATE_TEST_SUITE_P(Dpi, AtDensity, ::testing::Values(96, 144, 192));

}  // namespace
