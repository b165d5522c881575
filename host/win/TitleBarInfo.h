// WM_GETTITLEBARINFOEX: what a frame tells of its caption and the buttons on it, for the
// accessibility model; the system look's answer is DefTitleBarInfo (DefWindowProcW's).
#pragma once
#include "host/win/WinTypes.h"

namespace vcl {

// lParam of WM_GETTITLEBARINFOEX: the caption and its buttons, in screen coordinates. Index 0
// is the title bar, 2 minimise, 3 maximise (restore while maximised), 4 help, 5 close; a
// button the frame does not show has STATE_SYSTEM_INVISIBLE.
constexpr int CCHILDREN_TITLEBAR = 5;
constexpr LONG OBJID_TITLEBAR = LONG(0xFFFFFFFE);
struct TITLEBARINFOEX {
  DWORD cbSize = sizeof(TITLEBARINFOEX);
  TRect rcTitleBar;
  DWORD rgstate[CCHILDREN_TITLEBAR + 1] = {};
  TRect rgrect[CCHILDREN_TITLEBAR + 1];
};

// The caption a window of the system look draws, for DefWindowProcW; 0 for a bad lParam.
LRESULT DefTitleBarInfo(HWND hwnd, LPARAM lp);

}  // namespace vcl
