// DragDetect: whether the mouse button held down on a window starts a drag.
#pragma once
#include "host/win/WinTypes.h"

namespace vcl {

// Holds the capture while the left button stays down: true once the mouse leaves the drag
// rectangle (SM_CXDRAG by SM_CYDRAG on each side of `pt`, screen coordinates), false when the
// button comes up, Escape is pressed or the capture is taken away.
BOOL DragDetect(HWND hwnd, TPoint pt);

}  // namespace vcl
