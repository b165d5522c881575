// The status bar window class "msctls_statusbar32": its styles, messages, text types and
// notifications.
#pragma once
#include "host/win/Messages.h"
#include "host/win/Notify.h"

namespace vcl {

// Common control styles the bars share.
constexpr DWORD CCS_TOP = 0x0001;
constexpr DWORD CCS_NOMOVEY = 0x0002;
constexpr DWORD CCS_BOTTOM = 0x0003;
constexpr DWORD CCS_NORESIZE = 0x0004;
constexpr DWORD CCS_NOPARENTALIGN = 0x0008;
constexpr DWORD CCS_ADJUSTABLE = 0x0020;
constexpr DWORD CCS_NODIVIDER = 0x0040;
constexpr DWORD CCS_VERT = 0x0080;

// Styles.
constexpr DWORD SBARS_SIZEGRIP = 0x0100;
constexpr DWORD SBARS_TOOLTIPS = 0x0800;

// Text types (the high byte of SB_SETTEXT's wParam, the high word of SB_GETTEXT's answer).
constexpr UINT SBT_NOBORDERS = 0x0100;
constexpr UINT SBT_POPOUT = 0x0200;
constexpr UINT SBT_RTLREADING = 0x0400;
constexpr UINT SBT_NOTABPARSING = 0x0800;
constexpr UINT SBT_OWNERDRAW = 0x1000;

// The part index of the simple-mode text.
constexpr UINT SB_SIMPLEID = 0x00FF;
// The most parts a bar holds; SB_SETPARTS refuses more.
constexpr int kStatusMaxParts = 256;

// Messages.
//   SB_SETTEXTW    wParam: part index | text type; lParam: the text (SBT_OWNERDRAW: item data).
//   SB_GETTEXTW    wParam: LOWORD the part, HIWORD the buffer's length in characters (the text
//                  is cut to fit, with its terminating zero; 0 copies nothing); lParam: the
//                  buffer. Answers MAKELONG(text length, text type); owner-drawn: the data.
//   SB_GETTEXTLENGTHW  wParam: the part. Answers MAKELONG(text length, text type).
//   SB_SETPARTS    wParam: count (1..256); lParam: right edges (-1 reaches the bar's edge).
//   SB_GETPARTS    wParam: the array's length; lParam: the array or null. Answers the count.
//   SB_GETBORDERS  lParam: int[3] (horizontal, vertical, between parts).
//   SB_SETMINHEIGHT wParam: the least height of the drawing area, without the borders.
//   SB_SIMPLE      wParam: TRUE shows the simple text (its own text, part SB_SIMPLEID).
//   SB_GETRECT     wParam: the part; lParam: TRect*. FALSE for an unknown part.
constexpr UINT SB_SETPARTS = WM_USER + 4;
constexpr UINT SB_GETPARTS = WM_USER + 6;
constexpr UINT SB_GETBORDERS = WM_USER + 7;
constexpr UINT SB_SETMINHEIGHT = WM_USER + 8;
constexpr UINT SB_SIMPLE = WM_USER + 9;
constexpr UINT SB_GETRECT = WM_USER + 10;
constexpr UINT SB_SETTEXTW = WM_USER + 11;
constexpr UINT SB_GETTEXTLENGTHW = WM_USER + 12;
constexpr UINT SB_GETTEXTW = WM_USER + 13;
constexpr UINT SB_ISSIMPLE = WM_USER + 14;
constexpr UINT SB_SETTEXT = SB_SETTEXTW;
constexpr UINT SB_GETTEXT = SB_GETTEXTW;
constexpr UINT SB_GETTEXTLENGTH = SB_GETTEXTLENGTHW;

// Notifications (WM_NOTIFY to the parent).
constexpr UINT SBN_FIRST = UINT(-880);
constexpr UINT SBN_SIMPLEMODECHANGE = SBN_FIRST - 0;

// NM_CLICK / NM_RCLICK of a status bar: dwItemSpec is the part under the mouse (SB_SIMPLEID
// in simple mode, -1 outside every part), pt in client coordinates.
struct NMMOUSE {
  NMHDR hdr;
  DWORD_PTR dwItemSpec = 0;
  DWORD_PTR dwItemData = 0;
  TPoint pt;
  LPARAM dwHitInfo = 0;
};

LRESULT StatusBarWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

}  // namespace vcl
