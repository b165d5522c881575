// The tooltip window class "tooltips_class32": a top-level WS_POPUP window that shows the text
// of one of its tools. Tools are added with TTM_ADDTOOLW (a window and an id, a rectangle, a
// text); a tracking tool (TTF_TRACK) is shown with TTM_TRACKACTIVATE at the point given by
// TTM_TRACKPOSITION, sized to its text. TTS_BALLOON gives the rounded balloon look with wider
// margins. TTM_ADJUSTRECT converts between the window rectangle and the rectangle the text is
// drawn in (wParam TRUE: text to window; FALSE: window to text).
// Known limits: tools are shown by tracking only (no hover detection of their own, no
// TTM_RELAYEVENT), and TTF_SUBCLASS is ignored.
#pragma once
#include "host/win/Messages.h"

namespace vcl {

constexpr DWORD TTS_ALWAYSTIP = 0x01;
constexpr DWORD TTS_NOPREFIX = 0x02;
constexpr DWORD TTS_NOANIMATE = 0x10;
constexpr DWORD TTS_NOFADE = 0x20;
constexpr DWORD TTS_BALLOON = 0x40;
constexpr DWORD TTS_CLOSE = 0x80;

constexpr UINT TTF_IDISHWND = 0x0001;
constexpr UINT TTF_CENTERTIP = 0x0002;
constexpr UINT TTF_SUBCLASS = 0x0010;
constexpr UINT TTF_TRACK = 0x0020;
constexpr UINT TTF_ABSOLUTE = 0x0080;
constexpr UINT TTF_TRANSPARENT = 0x0100;

constexpr UINT TTM_ACTIVATE = WM_USER + 1;
constexpr UINT TTM_GETTOOLCOUNT = WM_USER + 13;
constexpr UINT TTM_TRACKACTIVATE = WM_USER + 17;
constexpr UINT TTM_TRACKPOSITION = WM_USER + 18;
constexpr UINT TTM_SETMAXTIPWIDTH = WM_USER + 24;
constexpr UINT TTM_POP = WM_USER + 28;
constexpr UINT TTM_ADJUSTRECT = WM_USER + 31;
constexpr UINT TTM_ADDTOOLW = WM_USER + 50;
constexpr UINT TTM_DELTOOLW = WM_USER + 51;
constexpr UINT TTM_GETTOOLINFOW = WM_USER + 53;
constexpr UINT TTM_UPDATETIPTEXTW = WM_USER + 57;

struct TOOLINFOW {
  UINT cbSize = sizeof(TOOLINFOW);
  UINT uFlags = 0;
  HWND hwnd = nullptr;   // the window the tool belongs to
  UINT_PTR uId = 0;      // its id (with TTF_IDISHWND: a window handle)
  TRect rect;            // its area in hwnd's client coordinates
  void* hinst = nullptr;
  const Char* lpszText = nullptr;  // copied
  LPARAM lParam = 0;
};

LRESULT ToolTipWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

}  // namespace vcl
