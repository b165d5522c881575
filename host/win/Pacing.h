// Pacing an animation that runs inside one call (a control sliding a child in a few steps
// before it returns): waiting on the backend clock, and showing each step at once.
//
// Presents normally happen only when the message queue runs dry, so steps painted inside one
// call would show as one; PresentWindow shows what is painted so far.
#pragma once
#include "host/win/WinTypes.h"

namespace vcl {

// Waits ms milliseconds on the backend clock: a real delay under a desktop, an advance of the
// virtual clock in the headless backend. Messages wait meanwhile.
void Sleep(DWORD ms);

// Shows at once the areas painted into the top-level window that holds hwnd (its pending
// paints are not run: UpdateWindow first). False for an invalid window.
BOOL PresentWindow(HWND hwnd);

}  // namespace vcl
