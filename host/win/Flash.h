// FlashWindowEx and FlashWindow: a window asking for the user's attention by flashing its
// caption and through the window manager's urgency hint.
#pragma once
#include "host/win/WinTypes.h"

namespace vcl {

constexpr DWORD FLASHW_STOP = 0;
constexpr DWORD FLASHW_CAPTION = 0x1;
constexpr DWORD FLASHW_TRAY = 0x2;
constexpr DWORD FLASHW_ALL = FLASHW_CAPTION | FLASHW_TRAY;
constexpr DWORD FLASHW_TIMER = 0x4;
constexpr DWORD FLASHW_TIMERNOFG = 0xC;

struct FLASHWINFO {
  UINT cbSize;
  HWND hwnd;
  DWORD dwFlags;
  UINT uCount;
  DWORD dwTimeout;  // 0: the caret blink time
};

// Both answer whether the caption was drawn active before the call.
BOOL FlashWindowEx(const FLASHWINFO* info);
BOOL FlashWindow(HWND hwnd, BOOL invert);

}  // namespace vcl
