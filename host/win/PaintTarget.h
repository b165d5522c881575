// Where a window's drawing goes before it reaches the screen.
#pragma once
#include "host/win/WinTypes.h"

namespace vcl {

// Whether what is drawn into `dc` reaches the screen only later, in one step, so that composing
// a paint in a bitmap of its own first and copying it in shows nothing different. True for a
// memory DC and for a window DC: a window draws into its top-level window's back buffer, which
// is presented once no paint is pending (never while a paint runs, unless the paint itself
// pumps messages). False without a DC.
bool DrawsOffScreen(HDC dc);

}  // namespace vcl
