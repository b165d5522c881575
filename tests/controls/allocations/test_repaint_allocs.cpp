// A warm repaint of a glowing button with a caption and a glyph makes no C++ allocation: the
// window's paint DC, the paint buffer and its canvas, the canvas's font handle and the glow are
// kept between paints; a list view's repaint allocates nothing per row. Every operator new of this program is counted (bench/AllocCount.cpp,
// shared with the benchmarks), which is why the test is a program of its own.
#include "bench/AllocCount.h"
#include "bench/BenchImages.h"
#include "controls/kxButtons.h"
#include "controls/kxListViews.h"
#include "host/classes/StringList.h"
#include "host/graphics/ImgList.h"
#include "tests/controls/ControlsTest.h"

using namespace ctltest;

namespace {

// A button that counts its paints, so that the test knows the repaint took place.
class TCountedButton : public TkxButton {
 public:
  using TkxButton::TkxButton;
  int Paints = 0;

 protected:
  void DrawControl(TCanvas* canvas, TkxsCtrlState state) override {
    ++Paints;
    TkxButton::DrawControl(canvas, state);
  }
};

long long NewsDuring(auto&& action) {
  const long long before = benchalloc::OperatorNewCount();
  action();
  return benchalloc::OperatorNewCount() - before;
}

}  // namespace

TEST_F(ControlsTest, AWarmRepaintOfAButtonAllocatesNothing) {
  TPatternControl* root = MakeRoot(200, 100);
  std::unique_ptr<TImageList> glyphs = benchimg::SquareGlyphList(16, 2);
  auto* b = Make<TCountedButton>(root, Rect(8, 8, 112, 40));
  b->SetCaption(u"Button");
  b->SetImages(glyphs.get());
  b->SetImageIndex(0);
  b->GlowEffect()->SetEnabled(true);
  UpdateWindow(FTop);
  b->RePaintControl();
  const int paints = b->Paints;
  EXPECT_EQ(NewsDuring([&] { b->RePaintControl(); }), 0);
  EXPECT_EQ(NewsDuring([&] { b->RePaintControl(); }), 0);
  EXPECT_EQ(b->Paints, paints + 2);
  // What a paint does make is counted: a font of another description needs a handle of its own,
  // once.
  b->Font()->SetHeight(b->Font()->Height() - 3);
  EXPECT_GT(NewsDuring([&] { b->RePaintControl(); }), 0);
  EXPECT_EQ(NewsDuring([&] { b->RePaintControl(); }), 0);
  EXPECT_GE(b->Paints, paints + 4);
}

// A list view's repaint costs no allocation per row: the rows' fills take no brush objects, the
// parent's custom-draw notifications find their control without building a string, and texts
// are drawn from the items without copies (longer than a string's own buffer).
TEST_F(ControlsTest, AListViewRepaintAllocatesNothingPerRow) {
  TPatternControl* root = MakeRoot(400, 300);
  auto newsForRows = [&](int rows) {
    auto* l = new TkxListView(FOwner.get());
    l->SetBounds(0, 0, 300, 260);
    l->SetViewStyle(vsReport);
    l->SetGridLines(true);
    for (int c = 0; c < 2; ++c) l->Columns()->Add()->SetWidth(80);
    for (int i = 0; i < rows; ++i) {
      TListItem* item = l->Items()->Add();
      item->SetCaption(u"Item text");
      item->SubItems()->Add(u"Sub text");
    }
    l->SetParent(root);
    UpdateWindow(FTop);
    auto repaint = [&] { RedrawWindow(l->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW); };
    repaint();
    const long long news = NewsDuring(repaint);
    delete l;
    return news;
  };
  const long long two = newsForRows(2), twelve = newsForRows(12);
  EXPECT_EQ(twelve, two);
}
