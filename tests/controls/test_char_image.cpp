// The char image: glyph placement with and without a frame, rotation about the centre, the
// ignored values, scaling and the spin on the virtual clock.
#include <algorithm>

#include "ControlsTest.h"
#include "controls/kxGPCharImage.h"
#include "host/vcl/Timers.h"
#include "images/kxGPFontControls.h"

using namespace ctltest;

namespace {

constexpr int kCircle = 0x111;      // U+F111, a full disc
constexpr int kCaretRight = 0xDA;   // U+F0DA, a triangle pointing right

struct TInk {
  TRect Box{10000, 10000, -1, -1};
  int Left = 0, Right = 0, Top = 0, Bottom = 0;  // dark pixels in each half of the box
};

class CharImage : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    InitializeGPFontControls();
    Root = Make<TkxPanel>(nullptr, Rect(0, 0, 240, 180));
    Root->SetColor(clWhite);
    Root->SetParentWindow(FTop);
    Root->HandleNeeded();
    Image = Make<TkxGPCharImage>(Root, Rect(10, 10, 115, 115));
    Image->SetImageColor(clBlack);
  }
  void TearDown() override {
    ControlsTest::TearDown();
    FinalizeGPFontControls();
  }

  // The dark pixels of the image's area (window coordinates), split by the box's middle.
  TInk Ink() {
    wintest::Pump();
    Image->RePaintControl();
    TInk ink;
    auto dark = [&](int x, int y) {
      const std::uint32_t c = Shown(x, y);
      return (c >> 16) < 96 && ((c >> 8) & 0xFF) < 96 && (c & 0xFF) < 96;
    };
    for (int y = 10; y < 115; ++y)
      for (int x = 10; x < 115; ++x)
        if (dark(x, y)) {
          ink.Box.Left = std::min(ink.Box.Left, x);
          ink.Box.Top = std::min(ink.Box.Top, y);
          ink.Box.Right = std::max(ink.Box.Right, x + 1);
          ink.Box.Bottom = std::max(ink.Box.Bottom, y + 1);
        }
    const int mx2 = ink.Box.Left + ink.Box.Right, my2 = ink.Box.Top + ink.Box.Bottom;
    for (int y = ink.Box.Top; y < ink.Box.Bottom; ++y)
      for (int x = ink.Box.Left; x < ink.Box.Right; ++x)
        if (dark(x, y)) {
          (2 * x < mx2 ? ink.Left : ink.Right)++;
          (2 * y < my2 ? ink.Top : ink.Bottom)++;
        }
    return ink;
  }

  TkxPanel* Root = nullptr;
  TkxGPCharImage* Image = nullptr;
};

}  // namespace

TEST_F(CharImage, GlyphFillsNineTenthsAndIsCentred) {
  Image->SetImageIndex(kCircle);
  TInk ink = Ink();
  // Automatic height trunc(0.9 x 105) = 94; the disc is 1536/1792 of the em.
  EXPECT_NEAR(ink.Box.Height(), 94 * 1536 / 1792, 2);
  EXPECT_NEAR((ink.Box.Left + ink.Box.Right) / 2.0, 62.5, 1.0);
  EXPECT_NEAR((ink.Box.Top + ink.Box.Bottom) / 2.0, 62.5, 1.0);

  Image->SetImageSize(42);
  ink = Ink();
  EXPECT_NEAR(ink.Box.Height(), 42 * 1536 / 1792, 2);
  EXPECT_NEAR((ink.Box.Top + ink.Box.Bottom) / 2.0, 62.5, 1.0);
}

TEST_F(CharImage, RotationTurnsAboutTheCentre) {
  Image->SetImageIndex(kCaretRight);
  TInk plain = Ink();
  // Pointing right: the base (most ink) on the left.
  EXPECT_GT(plain.Left, plain.Right);
  EXPECT_GT(plain.Box.Height(), plain.Box.Width());

  // Out of range: ignored.
  Image->SetRotationAngle(400);
  EXPECT_EQ(Image->RotationAngle(), 0);
  Image->SetRotationAngle(-361);
  EXPECT_EQ(Image->RotationAngle(), 0);

  // -90 turns counter-clockwise: the triangle points up, its base at the bottom.
  Image->SetRotationAngle(-90);
  EXPECT_EQ(Image->RotationAngle(), -90);
  TInk up = Ink();
  EXPECT_GT(up.Bottom, up.Top);
  EXPECT_GT(up.Box.Width(), up.Box.Height());
  Image->SetRotationAngle(90);
  TInk down = Ink();
  EXPECT_GT(down.Top, down.Bottom);

  // A disc turned by 45 degrees stays where it was: the turn is about the control's centre.
  Image->SetImageIndex(kCircle);
  Image->SetRotationAngle(45);
  TInk disc = Ink();
  EXPECT_NEAR((disc.Box.Left + disc.Box.Right) / 2.0, 62.5, 1.0);
  EXPECT_NEAR((disc.Box.Top + disc.Box.Bottom) / 2.0, 62.5, 1.0);
}

TEST_F(CharImage, FrameShapesAndTheGlyphInside) {
  Image->SetImageIndex(kCircle);
  Image->SetImageColor(clBlack);
  Image->SetFrame(kxgpcfEllipse);
  Image->SetFrameFillColor(TColor(RGB(0, 200, 0)));
  Image->SetFrameColor(TColor(RGB(0, 0, 255)));
  TInk ink = Ink();
  // The glyph lives in the control less 1 + 2 x 2 pixels a side: 95 -> height trunc(85.5).
  EXPECT_NEAR(ink.Box.Height(), 85 * 1536 / 1792, 2);
  EXPECT_EQ(Shown(12, 12), 0xFFFFFFu);           // outside the ellipse: the parent
  EXPECT_EQ(Shown(62, 11), 0x0000FFu);           // the outline at the top
  EXPECT_EQ(Shown(62, 18) & 0x00FF00u, 0x00C800u);  // the fill between outline and glyph
  // Without an outline colour the edge shows the fill.
  Image->SetFrameColor(clNone);
  Ink();
  EXPECT_EQ(Shown(62, 11), 0x00C800u);
  // A rounded rectangle covers the middle of each edge but not the very corner.
  Image->SetFrame(kxgpcfRoundedRect);
  Image->SetFrameRadius(-4);  // ignored
  EXPECT_EQ(Image->FrameRadius(), 10);
  Ink();
  EXPECT_EQ(Shown(11, 11), 0xFFFFFFu);
  EXPECT_EQ(Shown(12, 62), 0x00C800u);
}

TEST_F(CharImage, ScalingMultipliesTheFrameAndAGivenSize) {
  Image->SetImageSize(20);
  Image->ScaleForPPI(144);
  EXPECT_EQ(Image->FrameWidth(), 3);
  EXPECT_EQ(Image->FrameRadius(), 15);
  EXPECT_EQ(Image->ImageSize(), 30);
  // An automatic size stays automatic.
  auto* other = Make<TkxGPCharImage>(Root, Rect(120, 0, 220, 100));
  other->ScaleForPPI(192);
  EXPECT_EQ(other->ImageSize(), 0);
  EXPECT_EQ(other->FrameWidth(), 4);
}

TEST_F(CharImage, SpinStepsOnTheClock) {
  Image->SetImageIndex(kCaretRight);
  Image->SetRotateAnimation(true);
  ASSERT_NE(Image->AnimationTimer(), nullptr);
  EXPECT_EQ(Image->AnimationTimer()->Interval(), 40u);
  for (int step = 1; step <= 3; ++step) {
    wintest::AdvanceClock(40);
    wintest::Pump();
    EXPECT_EQ(Image->RotationAngle(), 10 * step);
  }
  // Above 350 it starts over.
  Image->SetRotationAngle(350);
  wintest::AdvanceClock(40);
  wintest::Pump();
  EXPECT_EQ(Image->RotationAngle(), 0);

  // Accelerated: the interval follows the angle; beyond 20 ms the steps are 5 degrees.
  Image->SetAnimationAcceleration(true);
  Image->SetRotationAngle(300);  // round(300 / 360 x 30) = 25 ms
  wintest::AdvanceClock(40);
  wintest::Pump();
  EXPECT_EQ(Image->RotationAngle(), 305);
  EXPECT_EQ(Image->AnimationTimer()->Interval(), 25u);
  Image->SetRotationAngle(60);  // 5 ms, 10 degrees
  wintest::AdvanceClock(30);
  wintest::Pump();
  EXPECT_EQ(Image->AnimationTimer()->Interval(), 5u);
  EXPECT_GE(Image->RotationAngle(), 70);

  Image->SetRotateAnimation(false);
  EXPECT_EQ(Image->AnimationTimer(), nullptr);
  const int angle = Image->RotationAngle();
  wintest::AdvanceClock(200);
  wintest::Pump();
  EXPECT_EQ(Image->RotationAngle(), angle);
}

TEST_F(CharImage, NothingDrawnWithoutTheSharedFontOrForATinyControl) {
  Image->SetImageIndex(kCircle);
  Image->SetBounds(10, 10, 1, 1);
  TInk tiny = Ink();
  EXPECT_EQ(tiny.Box.Right, -1);
  FinalizeGPFontControls();
  Image->SetBounds(10, 10, 105, 105);
  TInk none = Ink();
  EXPECT_EQ(none.Box.Right, -1);
}
