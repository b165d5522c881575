// Touch input: injected fingers stay with the surface they went down on, leave the pointer
// alone, coalesce per finger and refuse impossible sequences; SDL's finger coordinates become
// surface pixels.
#include <gtest/gtest.h>

#include <cmath>

#include "PlatformTestUtil.h"
#include "host/platform/sdl/SdlTouch.h"

namespace vcl::platform {
namespace {

using test::Drain;
using test::MakeSurface;

TEST(PlatformTouch, FingersStayWithTheSurfaceTheyWentDownOn) {
  HeadlessBackend b;
  SurfaceId low = MakeSurface(b, Rect::FromSize(0, 0, 100, 100));
  SurfaceId high = MakeSurface(b, Rect::FromSize(50, 50, 100, 100));
  b.InjectMouseMove(5, 5);
  Drain(b);

  b.InjectTouchDown(7, 60, 70);
  // Over the other surface and off every surface: still reported to the first one.
  b.InjectTouchMove(7, 20, 20);
  b.InjectTouchDown(8, 10, 10);  // a second finger, on the lower surface
  b.InjectTouchMove(7, 300, 20);
  b.InjectTouchUp(7, 300, 25);
  b.InjectTouchUp(8, 12, 10);
  auto ev = Drain(b);
  ASSERT_EQ(ev.size(), 6u);
  EXPECT_EQ(ev[0].Type, EventType::TouchDown);
  EXPECT_EQ(ev[0].Surface, high);
  EXPECT_EQ(ev[0].Finger, 7);
  EXPECT_EQ(ev[0].X, 10);
  EXPECT_EQ(ev[0].Y, 20);
  EXPECT_EQ(ev[0].ScreenX, 60);
  EXPECT_EQ(ev[1].Type, EventType::TouchMove);
  EXPECT_EQ(ev[1].Surface, high);
  EXPECT_EQ(ev[1].X, -30);
  EXPECT_EQ(ev[2].Type, EventType::TouchDown);
  EXPECT_EQ(ev[2].Surface, low);
  EXPECT_EQ(ev[2].Finger, 8);
  EXPECT_EQ(ev[3].Surface, high);
  EXPECT_EQ(ev[3].X, 250);
  EXPECT_EQ(ev[4].Type, EventType::TouchUp);
  EXPECT_EQ(ev[4].Surface, high);
  EXPECT_EQ(ev[4].Y, -25);
  EXPECT_EQ(ev[5].Type, EventType::TouchUp);
  EXPECT_EQ(ev[5].Surface, low);
  EXPECT_EQ(ev[5].X, 12);
  // The pointer did not move, press or change hands.
  EXPECT_EQ(b.CursorPos(), (Point{5, 5}));
  EXPECT_EQ(b.MouseButtons(), 0);
  EXPECT_EQ(b.MouseCapture(), NoSurface);
}

TEST(PlatformTouch, MovesOfOneFingerCoalesceButNotAcrossFingers) {
  HeadlessBackend b;
  SurfaceId s = MakeSurface(b, Rect::FromSize(0, 0, 200, 200));
  Drain(b);
  b.InjectTouchDown(1, 10, 10);
  b.InjectTouchDown(2, 100, 100);
  for (int i = 1; i <= 5; ++i) b.InjectTouchMove(1, 10, 10 + i);
  b.InjectTouchMove(2, 100, 90);
  b.InjectTouchMove(1, 10, 30);
  auto ev = Drain(b);
  ASSERT_EQ(ev.size(), 5u);
  EXPECT_EQ(ev[2].Type, EventType::TouchMove);
  EXPECT_EQ(ev[2].Finger, 1);
  EXPECT_EQ(ev[2].Y, 15);
  EXPECT_EQ(ev[3].Finger, 2);
  EXPECT_EQ(ev[4].Finger, 1);
  EXPECT_EQ(ev[4].Y, 30);
  EXPECT_EQ(ev[4].Surface, s);
}

TEST(PlatformTouch, ImpossibleSequencesAreRefusedAndLostSurfacesForgotten) {
  HeadlessBackend b;
  SurfaceId s = MakeSurface(b, Rect::FromSize(0, 0, 100, 100));
  EXPECT_THROW(b.InjectTouchMove(3, 1, 1), EPlatformError);
  EXPECT_THROW(b.InjectTouchUp(3, 1, 1), EPlatformError);
  b.InjectTouchDown(3, 10, 10);
  try {
    b.InjectTouchDown(3, 10, 10);
    ADD_FAILURE() << "a finger went down twice";
  } catch (const EPlatformError& e) {
    EXPECT_NE(std::string(e.what()).find("finger 3"), std::string::npos) << e.what();
  }
  Drain(b);
  // The surface goes while the finger is down: the finger's later reports go nowhere.
  b.DestroySurface(s);
  b.InjectTouchMove(3, 20, 20);
  b.InjectTouchUp(3, 20, 20);
  EXPECT_TRUE(Drain(b).empty());
  // A finger down where there is no surface is not followed, even onto one.
  SurfaceId t = MakeSurface(b, Rect::FromSize(0, 0, 100, 100));
  b.InjectTouchDown(4, 500, 500);
  b.InjectTouchMove(4, 50, 50);
  b.InjectTouchUp(4, 50, 50);
  EXPECT_TRUE(Drain(b).empty());
  (void)t;
}

TEST(PlatformTouch, SdlFingerCoordinatesBecomeSurfacePixels) {
  // SDL's X11 driver divides by the size less one: 0 is the first pixel, 1 the last.
  EXPECT_EQ(FingerToSurface(0.f, 0.f, 200, 100), (Point{0, 0}));
  EXPECT_EQ(FingerToSurface(1.f, 1.f, 200, 100), (Point{199, 99}));
  EXPECT_EQ(FingerToSurface(0.5f, 0.25f, 201, 101), (Point{100, 25}));
  EXPECT_EQ(FingerToSurface(0.3f, 0.7f, 1000, 500), (Point{300, 349}));
  // A finger that left the window keeps going, on either side.
  EXPECT_EQ(FingerToSurface(-0.5f, 1.5f, 201, 101), (Point{-100, 150}));
  // Degenerate windows and values.
  EXPECT_EQ(FingerToSurface(0.7f, 0.7f, 1, 0), (Point{0, 0}));
  EXPECT_EQ(FingerToSurface(NAN, INFINITY, 100, 100), (Point{0, 0}));
}

}  // namespace
}  // namespace vcl::platform
