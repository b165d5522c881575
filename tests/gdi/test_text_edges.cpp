// DrawTextW and DrawTextExW at their edges (no text, a count of 0, empty text, measuring placed
// text, DT_TABSTOP with the flags it shares a byte with, the DRAWTEXTPARAMS size) and
// right-aligned (negative) tab stops of the tabbed-text functions.
#include <climits>
#include <vector>

#include "tests/gdi/test_text_support.h"

using namespace texttest;

namespace {

constexpr TRect kStart{5, 7, 105, 57};

struct EdgeCase {
  const char* Name;
  const Char* Text;
  int Count;
  UINT Format;
  int Result;    // -1: the line height
  TRect Rect;    // the rectangle afterwards
};

}  // namespace

TEST(DrawTextEdges, NoTextCountZeroAndEmptyText) {
  Canvas c(120, 80);
  const int lh = c.Metrics().tmHeight;
  const EdgeCase cases[] = {
      {"null, count 0", nullptr, 0, DT_CALCRECT, 0, kStart},
      {"null, count -1", nullptr, -1, DT_CALCRECT, 0, kStart},
      {"null, drawing", nullptr, -1, DT_LEFT, 0, kStart},
      {"count 0 measuring", u"text", 0, DT_CALCRECT, 0, kStart},
      {"count 0 drawing", u"text", 0, DT_LEFT, 0, kStart},
      {"empty, several lines", u"", -1, DT_CALCRECT, -1, {5, 7, 5, 7}},
      {"empty, one line", u"", -1, DT_CALCRECT | DT_SINGLELINE, -1, {5, 7, 5, 7 + lh}},
  };
  for (const EdgeCase& e : cases) {
    SCOPED_TRACE(e.Name);
    TRect r = kStart;
    EXPECT_EQ(DrawTextW(c.Dc, e.Text, e.Count, &r, e.Format), e.Result < 0 ? lh : e.Result);
    EXPECT_EQ(r, e.Rect);
  }
  EXPECT_EQ(c.InkCount({0, 0, 120, 80}), 0);
}

TEST(DrawTextEdges, MeasuringPlacedTextAnswersTheOffsetOfItsBottom) {
  Canvas c(120, 80);
  const int lh = c.Metrics().tmHeight;
  struct Case {
    const char* Name;
    UINT Format;
    TRect Start;
    int Result;
  };
  const Case cases[] = {
      {"top", DT_SINGLELINE, {0, 0, 100, 50}, lh},
      {"bottom", DT_SINGLELINE | DT_BOTTOM, {0, 0, 100, 50}, 50},
      {"centred", DT_SINGLELINE | DT_VCENTER, {0, 0, 100, 50}, (50 - lh) / 2 + lh},
      {"bottom of an empty rectangle: 1, not 0", DT_SINGLELINE | DT_BOTTOM, {0, 0, 100, 0}, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    TRect measured = k.Start;
    EXPECT_EQ(DrawTextW(c.Dc, u"Caption", -1, &measured, k.Format | DT_CALCRECT), k.Result);
    EXPECT_EQ(measured.Height(), lh);  // the rectangle is the text's, from the top
    TRect drawn = k.Start;
    if (k.Start.Height() > 0) {
      EXPECT_EQ(DrawTextW(c.Dc, u"Caption", -1, &drawn, k.Format), k.Result);
    }
  }
}

TEST(DrawTextEdges, TabStopKeepsTheFlagsItSharesItsByteWith) {
  Canvas c(200, 60);
  const int ave = c.Metrics().tmAveCharWidth;
  const int b = c.Extent(u"b").cx;
  // 4 << 8 is DT_CALCRECT as well: the call measures with a tab length of 4.
  TRect r{0, 0, 0, 0};
  int h = DrawTextW(c.Dc, u"a\tb", -1, &r, DT_EXPANDTABS | DT_TABSTOP | DT_SINGLELINE | (4 << 8));
  EXPECT_EQ(h, c.Metrics().tmHeight);
  EXPECT_EQ(r.Width(), 4 * ave + b);
  EXPECT_EQ(c.InkCount({0, 0, 200, 60}), 0);  // measured, not drawn
  // 8 << 8 is DT_NOPREFIX: the ampersand stays.
  TRect p{0, 0, 0, 0};
  DrawTextW(c.Dc, u"&a", -1, &p, DT_CALCRECT | DT_SINGLELINE | DT_TABSTOP | (8 << 8));
  EXPECT_EQ(p.Width(), c.Extent(u"&a").cx);
  // The high half of the byte (here DT_END_ELLIPSIS) is not taken as flags.
  TRect e{0, 0, 10, 0};
  DrawTextW(c.Dc, u"a long text", -1, &e,
            DT_CALCRECT | DT_SINGLELINE | DT_TABSTOP | DT_END_ELLIPSIS);
  EXPECT_EQ(e.Width(), c.Extent(u"a long text").cx);
}

TEST(DrawTextEdges, DrawTextExChecksTheParameterSize) {
  Canvas c(120, 40);
  const int lh = c.Metrics().tmHeight;
  DRAWTEXTPARAMS p;
  p.cbSize = sizeof(DRAWTEXTPARAMS) + 4;
  p.uiLengthDrawn = 77;
  TRect r = kStart;
  EXPECT_EQ(DrawTextExW(c.Dc, u"text", -1, &r, DT_CALCRECT, &p), 0);
  EXPECT_EQ(p.uiLengthDrawn, 77u);
  EXPECT_EQ(r, kStart);
  // A count of 0 measures nothing, answering 0 and writing nothing.
  EXPECT_EQ(DrawTextExW(c.Dc, u"text", 0, &r, DT_CALCRECT, &p), 0);
  EXPECT_EQ(DrawTextW(c.Dc, u"", 0, &r, DT_CALCRECT), 0);
  EXPECT_EQ(DrawTextW(c.Dc, nullptr, -1, &r, DT_CALCRECT), 0);
  EXPECT_EQ(r, kStart);
  EXPECT_EQ(p.uiLengthDrawn, 77u);
  p.cbSize = sizeof(DRAWTEXTPARAMS);
  EXPECT_EQ(DrawTextExW(c.Dc, u"text", -1, &r, DT_CALCRECT, &p), lh);
  EXPECT_EQ(p.uiLengthDrawn, 4u);
}

TEST(TabbedTextEdges, NegativeStopsAlignTheTextAfterThemToTheRight) {
  Canvas c(300, 40);
  const int interval = 8 * c.Metrics().tmAveCharWidth;
  const int a = c.Extent(u"a").cx, bb = c.Extent(u"bb").cx, cc = c.Extent(u"c").cx;
  auto extent = [&](const Char* s, int n, const int* tabs) {
    return int(GetTabbedTextExtentW(c.Dc, s, -1, n, tabs) & 0xFFFF);
  };
  struct Case {
    const char* Name;
    const Char* Text;
    std::vector<int> Tabs;
    int Width;
  };
  const Case cases[] = {
      {"one right stop ends the text at it", u"a\tbb", {-100}, 100},
      {"one left stop", u"a\tbb", {100}, 100 + bb},
      {"left then right", u"a\tbb\tc", {40, -150}, 150},
      {"right then left", u"a\tbb\tc", {-60, 150}, 150 + cc},
      {"text wider than the room keeps going", u"a\tbb", {-(a + 1)}, a + bb},
      {"two tabs in a row reach both stops", u"\t\tbb", {-40, -150}, 150},
      {"past the last stop: the default interval", u"a\tbb\tc\tc", {40, -150},
       (150 / interval + 1) * interval + cc},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    EXPECT_EQ(extent(k.Text, int(k.Tabs.size()), k.Tabs.data()), k.Width);
  }
  EXPECT_EQ(GetTabbedTextExtentW(c.Dc, u"a\tb", 0, 0, nullptr), 0u);

  // Drawing puts the right-aligned piece so that it ends at the stop.
  const int right[1] = {-200};
  TabbedTextOutW(c.Dc, 0, 5, u"\tbb", -1, 1, right, 0);
  TRect ink = c.InkBounds();
  EXPECT_LE(ink.Right, 200);
  EXPECT_GE(ink.Left, 200 - bb);
}

TEST(TabbedTextEdges, DrawTextExNegativeTabLengthMakesRightAlignedStops) {
  Canvas c(300, 40);
  const int ave = c.Metrics().tmAveCharWidth;
  const int a = c.Extent(u"a").cx, bb = c.Extent(u"bb").cx;
  const int longer = c.Extent(u"a long piece").cx;
  struct Case {
    const char* Name;
    const Char* Text;
    int TabLength;
    UINT Format;
    int Width;  // of the measured rectangle
  };
  const Case cases[] = {
      {"left stops", u"a\tbb", 10, 0, 10 * ave + bb},
      {"a right stop ends the piece at it", u"a\tbb", -10, 0, 10 * ave},
      {"stops repeat, each right-aligned", u"a\tbb\tbb", -10, 0, 20 * ave},
      {"two tabs in a row reach two stops", u"\t\tbb", -10, 0, 20 * ave},
      {"a tab at the end reaches its stop", u"a\t", -10, 0, 10 * ave},
      {"wider than the room: never back over the text", u"a\ta long piece", -1, 0, a + longer},
      {"DT_TABSTOP takes the record's length", u"a\tbb", -10, DT_TABSTOP | (12 << 8), 10 * ave},
      {"no length in the record: the format's", u"a\tbb", 0, DT_TABSTOP | (4 << 8), 4 * ave + bb},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Name);
    DRAWTEXTPARAMS p;
    p.iTabLength = k.TabLength;
    TRect r{0, 0, 0, 0};
    DrawTextExW(c.Dc, k.Text, -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS | k.Format, &p);
    EXPECT_EQ(r.Width(), k.Width);
  }
  // Drawn, the piece after the tab ends at the stop; several lines align alike.
  DRAWTEXTPARAMS p;
  p.iTabLength = -20;
  TRect r{0, 0, 300, 40};
  DrawTextExW(c.Dc, u"a\tbb\n\tbb", -1, &r, DT_EXPANDTABS, &p);
  TRect ink = c.InkBounds({a + 1, 0, 300, 40});
  EXPECT_LE(ink.Right, 20 * ave);
  EXPECT_GE(ink.Left, 20 * ave - bb);
  // Any length, however large, is measured without overflowing.
  for (int huge : {INT_MAX, INT_MIN, -65536}) {
    p.iTabLength = huge;
    TRect big{0, 0, 0, 0};
    DrawTextExW(c.Dc, u"a\tb", -1, &big, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS, &p);
    EXPECT_GT(big.Width(), 0);
  }
}

TEST(DrawTextEdges, TabStopKeepsNoClip) {
  // 1 << 8 is DT_NOCLIP: text drawn into a rectangle too small for it is not clipped to it;
  // 2 << 8 (DT_EXTERNALLEADING) leaves the clipping on.
  Canvas c(200, 60);
  TRect tiny{10, 10, 12, 12};
  DrawTextW(c.Dc, u"Wide text", -1, &tiny, DT_SINGLELINE | DT_TABSTOP | (1 << 8));
  EXPECT_GT(c.InkBounds().Right, 20);
  Canvas clipped(200, 60);
  TRect same{10, 10, 12, 12};
  DrawTextW(clipped.Dc, u"Wide text", -1, &same, DT_SINGLELINE | DT_TABSTOP | (2 << 8));
  EXPECT_LE(clipped.InkBounds().Right, 12);
}
