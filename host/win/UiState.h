// Keyboard cues: the UISF_xxx bits of a window's UI state (WM_QUERYUISTATE answers them,
// WM_CHANGEUISTATE / WM_UPDATEUISTATE set and clear them with UIS_SET / UIS_CLEAR), and the
// question painters ask before drawing an accelerator underline.
//
// A menu window answers with UISF_HIDEACCEL while its menu was entered with the mouse and the
// system does not show keyboard cues always; the first menu key (arrows, Alt, a letter) clears
// it and the menu windows repaint.
#pragma once
#include "host/win/WinUser.h"

namespace vcl {

constexpr WORD UIS_SET = 1;
constexpr WORD UIS_CLEAR = 2;
constexpr WORD UIS_INITIALIZE = 3;

constexpr WORD UISF_HIDEFOCUS = 0x1;
constexpr WORD UISF_HIDEACCEL = 0x2;
constexpr WORD UISF_ACTIVE = 0x4;

// Whether the window's accelerator prefixes are hidden (text calls take DT_HIDEPREFIX).
inline bool HidesAccelerators(HWND window) {
  return window && (SendMessageW(window, WM_QUERYUISTATE, 0, 0) & UISF_HIDEACCEL) != 0;
}

}  // namespace vcl
