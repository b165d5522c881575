// The wheel's turn summed over messages: touch pads send parts of a notch, which add up until
// they make one; a turn the other way starts afresh. The library's stepping controls (scroll
// box, pager, spin and track controls, the simple combo's list) take one step per completed
// notch, whatever a single message brings.
#pragma once
#include <cstdlib>

namespace kx {

// Sums one control's wheel messages into notches.
class TkxWheelNotch {
 public:
  static constexpr int NotchDelta = 120;  // one notch of a wheel, as the window manager sends it

  // Adds a message's delta: +1 (turned away from the user) or -1 (towards) once a notch is
  // complete, the sum then starting afresh; 0 while it is not.
  int Add(int delta) {
    if (delta == 0) return 0;
    if (FSum != 0 && (delta > 0) != (FSum > 0)) FSum = 0;
    FSum += delta;
    if (std::abs(FSum) < NotchDelta) return 0;
    const int way = FSum > 0 ? 1 : -1;
    FSum = 0;
    return way;
  }
  // Whether adding `delta` would complete a notch (nothing is added).
  bool Completes(int delta) const {
    if (delta == 0) return false;
    const bool sameWay = (delta > 0) == (FSum > 0);
    return std::abs(sameWay ? FSum + delta : delta) >= NotchDelta;
  }

 private:
  int FSum = 0;
};

}  // namespace kx
