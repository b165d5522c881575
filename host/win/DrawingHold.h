// Held drawing of a window tree: while a whole window is rebuilt at once (a change of density
// rescales, moves and resizes every control in it), nothing in it erases or paints. Invalid
// areas still collect; when the last hold of the window ends, the whole window is invalidated
// and its frames and backgrounds are erased once, and its WM_PAINT follows from the queue.
#pragma once
#include "host/win/WinTypes.h"

namespace vcl {

// Holds the drawing of `window` and all its descendants for the life of the object. Holds of
// the same window nest; a window destroyed during the hold is simply released. Left by an
// exception, the hold ends without the erase (the window stays invalid and paints from the
// queue); the erase at its end may raise what a window procedure raises.
class TDrawingHold {
 public:
  explicit TDrawingHold(HWND window);
  ~TDrawingHold() noexcept(false);
  TDrawingHold(const TDrawingHold&) = delete;
  TDrawingHold& operator=(const TDrawingHold&) = delete;

 private:
  HWND FWindow;
  int FUncaught;
};

// Whether the drawing of `window` is held (by a hold of it or of one of its ancestors). A
// control need not prepare what it would show (a captured background, say) while it is: it is
// drawn afresh when the hold ends.
bool IsDrawingHeld(HWND window);

}  // namespace vcl
