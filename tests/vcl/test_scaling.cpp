// Scaling controls to another pixel density: bounds, constraints, margins, padding and fonts
// by MulDiv, exact on the way back, with inherited fonts and anchors kept.
#include "tests/vcl/VclTest.h"

namespace vcl::vcltest {
namespace {

using ScalingTest = VclTest;

// Gathers the values a round trip must restore, so one defaulted equality compares bounds, font
// height, the two set limits and margins at once.
struct Snapshot {
  TRect Bounds;
  int FontHeight;
  int MinW, MaxH;
  TRect Margins;
  bool operator==(const Snapshot&) const = default;
};
// Reads each field through the control's own accessors at the moment of the call; padding is left
// out and checked on its own.
Snapshot Take(TControl* c) {
  return {c->BoundsRect(), c->Font()->Height(), c->Constraints()->MinWidth(),
          c->Constraints()->MaxHeight(), c->Margins()->AsRect()};
}

TEST_F(ScalingTest, UpAndBackDownReturnsToTheExactBoundsFontsAndLimits) {
  // Odd sizes and offsets make every edge land on a half pixel at 1.5 times, so rounding on the
  // way up and the exact return on the way down are both exercised.
  TTestRoot* root = MakeRoot(333, 221, 7, 9);
  root->Font()->SetHeight(-11);
  auto* box = Make<TLogControl>(root, Bounds(3, 5, 101, 77));
  box->Font()->SetHeight(-13);
  box->Constraints()->SetMinWidth(33);
  box->Constraints()->SetMaxHeight(101);
  box->Margins()->SetBounds(1, 2, 3, 5);
  box->Padding()->SetBounds(1, 1, 3, 3);
  auto* odd = Make<TLogGraphic>(box, Bounds(1, 1, 7, 9));
  auto* inherits = Make<TLogGraphic>(box, Bounds(11, 13, 15, 17));
  Pump();
  Snapshot rootBefore = Take(root), boxBefore = Take(box), oddBefore = Take(odd);
  TRect inheritsBefore = inherits->BoundsRect();

  // 144 over 96 is 1.5; half pixels round away from zero, e.g. MinWidth 33 gives 49.5, seen as 50,
  // and font height -13 gives -19.5, seen as -20.
  root->ScaleForPPI(144);
  EXPECT_EQ(root->CurrentPPI(), 144);
  EXPECT_EQ(odd->CurrentPPI(), 144);
  EXPECT_DOUBLE_EQ(odd->ScaleFactor(), 1.5);
  EXPECT_EQ(box->BoundsRect(), Rect(5, 8, 156, 123));  // edges 3,5,104,82 times 1.5
  EXPECT_EQ(box->Font()->Height(), -20);
  EXPECT_EQ(box->Font()->PixelsPerInch(), 144);
  EXPECT_EQ(box->Constraints()->MinWidth(), 50);
  EXPECT_EQ(box->Constraints()->MaxHeight(), 152);
  EXPECT_EQ(box->Margins()->AsRect(), Rect(2, 3, 5, 8));
  EXPECT_EQ(box->Padding()->AsRect(), Rect(2, 2, 5, 5));
  EXPECT_EQ(root->Font()->Height(), -17);
  EXPECT_EQ(inherits->Font()->Height(), -20) << "an inherited font follows its parent's";
  EXPECT_TRUE(inherits->ParentFont());

  // Scaling back must give the stored values again, not 96/144 of the rounded ones: a margin of 5
  // scaled to 8 would come back as 5.33, which rounds to 5, while 2 from 1 would come back as
  // 1.33.
  root->ScaleForPPI(96);
  EXPECT_EQ(Take(root), rootBefore);
  EXPECT_EQ(Take(box), boxBefore);
  EXPECT_EQ(Take(odd), oddBefore);
  EXPECT_EQ(inherits->BoundsRect(), inheritsBefore);
  EXPECT_EQ(inherits->Font()->Height(), -13);
  EXPECT_EQ(box->Padding()->AsRect(), Rect(1, 1, 3, 3));
}

TEST_F(ScalingTest, AlignedAndAnchoredChildrenStayInPlaceAfterScaling) {
  TTestRoot* root = MakeRoot(200, 100);
  auto* top = Make<TLogControl>(root, Bounds(0, 0, 10, 20));
  top->SetAlign(alTop);
  auto* corner = Make<TLogControl>(root, Bounds(150, 60, 40, 30));
  corner->SetAnchors({akRight, akBottom});
  // Twice the density: the top-aligned child spans the new width of 400 at twice its height, and
  // the anchored one lands at 300,120 with size 80 by 60.
  root->ScaleForPPI(192);
  Pump();
  EXPECT_EQ(root->Width(), 400);
  EXPECT_EQ(top->BoundsRect(), Bounds(0, 0, 400, 40));
  EXPECT_EQ(corner->BoundsRect(), Bounds(300, 120, 80, 60));
  // The right-hand gap is 400 minus 380, so 20 scaled pixels; at width 500 the left edge is 500 -
  // 20 - 80 = 400.
  root->SetWidth(500);
  Pump();
  EXPECT_EQ(corner->Left(), 400) << "the anchor distance is the scaled one";
}

TEST_F(ScalingTest, FixedSizesAndUnscaledChildrenAreLeftAlone) {
  TTestRoot* root = MakeRoot(200, 100);
  auto* fixed = Make<TLogGraphic>(root, Bounds(10, 10, 30, 30));
  // Adding csFixedWidth keeps the width at 30 while left, top and height still double.
  fixed->SetControlStyle(fixed->ControlStyle() + TControlStyle{csFixedWidth});
  root->ScaleForPPI(192);
  EXPECT_EQ(fixed->BoundsRect(), Bounds(20, 20, 30, 60));
  root->ScaleForPPI(192);
  EXPECT_EQ(fixed->BoundsRect(), Bounds(20, 20, 30, 60)) << "the same density changes nothing";
}

TEST_F(ScalingTest, AControlPutIntoAScaledParentTakesItsDensity) {
  TTestRoot* root = MakeRoot(200, 100);
  root->ScaleForPPI(144);
  // Bounds(10, 20, 30, 40) given at 96 dpi become edges 15, 30, 60, 90 under the parent's 1.5.
  auto* late = Make<TLogGraphic>(root, Bounds(10, 20, 30, 40));
  EXPECT_EQ(late->CurrentPPI(), 144);
  EXPECT_EQ(late->BoundsRect(), Rect(15, 30, 60, 90));
  EXPECT_EQ(late->ScaleValue(10), 15);
}

}  // namespace
}  // namespace vcl::vcltest

namespace vcl::vcltest {
namespace {

// Paints with its own font, as labels and custom controls do, and notes the height the canvas
// got.
template <class Base>
class TFontProbe : public Base {
 public:
  using Base::Base;
  int PaintedHeight = 0;

 protected:
  // Copying the control's font into the canvas first means PaintedHeight shows whatever the canvas
  // keeps of that height after the assignment.
  void Paint() override {
    this->Canvas()->Font()->Assign(this->Font());
    PaintedHeight = this->Canvas()->Font()->Height();
  }
};

TEST_F(ScalingTest, AScaledControlPaintsWithItsScaledFont) {
  TTestRoot* root = MakeRoot(200, 100);
  auto* graphic = Make<TFontProbe<TGraphicControl>>(root, Bounds(10, 10, 80, 20));
  auto* custom = Make<TFontProbe<TCustomControl>>(root, Bounds(10, 40, 80, 20));
  const int before = graphic->Font()->Height();
  root->ScaleForPPI(192);
  ASSERT_EQ(graphic->CurrentPPI(), 192);
  const int scaled = graphic->Font()->Height();
  ASSERT_EQ(scaled, 2 * before);
  root->Repaint();
  Pump();
  EXPECT_EQ(graphic->PaintedHeight, scaled) << "the canvas font measured at 96 dpi shrank it";
  EXPECT_EQ(custom->PaintedHeight, custom->Font()->Height());
}

}  // namespace
}  // namespace vcl::vcltest
