// Finger positions from SDL's touch events.
#pragma once
#include <cmath>

#include "host/platform/Platform.h"

namespace vcl::platform {

// SDL reports a finger on a touch screen at coordinates normalised to the window it touches:
// the X11 driver divides the window-relative position by the window's size less one, so 0 is
// the first pixel and 1 the last. This is the inverse, in surface pixels. A finger that left
// the window during a gesture has values outside 0..1 and lands outside the surface; a window
// one pixel wide or high maps everything to pixel 0.
inline Point FingerToSurface(float nx, float ny, int width, int height) {
  auto axis = [](float n, int size) {
    if (!std::isfinite(n) || size <= 1) return 0;
    return int(std::lround(double(n) * double(size - 1)));
  };
  return {axis(nx, width), axis(ny, height)};
}

}  // namespace vcl::platform
