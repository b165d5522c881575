// The tooltip window class "tooltips_class32": a top-level WS_POPUP window that shows the text
// of one of its tools. Tools are added with TTM_ADDTOOLW (a window and an id, a rectangle, a
// text); a tracking tool (TTF_TRACK) is shown with TTM_TRACKACTIVATE at the point given by
// TTM_TRACKPOSITION, sized to its text. TTS_BALLOON gives the rounded balloon look with wider
// margins. TTM_ADJUSTRECT converts between the window rectangle and the rectangle the text is
// drawn in (wParam TRUE: text to window; FALSE: window to text).
// Hover: the owner relays its mouse messages (TTM_RELAYEVENT); resting on a tool for the
// initial delay shows its tip below the pointer (a text of LPSTR_TEXTCALLBACKW is asked for
// with TTN_GETDISPINFOW, sent to the tool's window), the autopop delay hides it, moving to
// another tool shows that one after the shorter reshow delay, a press hides the tip until the
// pointer leaves the tool. TTF_SUBCLASS is ignored: owners relay.
#pragma once
#include "host/win/Messages.h"
#include "host/win/Notify.h"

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
constexpr UINT TTM_SETDELAYTIME = WM_USER + 3;  // wParam: TTDT_; LOWORD(lParam): ms (-1 default)
constexpr UINT TTM_RELAYEVENT = WM_USER + 7;    // lParam: MSG* of a mouse message
constexpr UINT TTM_GETDELAYTIME = WM_USER + 21;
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

// The delays (TTM_SETDELAYTIME): all three from one (initial; reshow a fifth; autopop ten
// times), or each.
constexpr WPARAM TTDT_AUTOMATIC = 0;
constexpr WPARAM TTDT_RESHOW = 1;
constexpr WPARAM TTDT_AUTOPOP = 2;
constexpr WPARAM TTDT_INITIAL = 3;

// (The text of a tool that asks its window each time, TTN_GETDISPINFOW: LPSTR_TEXTCALLBACKW,
// host/win/Notify.h.)

constexpr UINT TTN_FIRST = UINT(-520);
constexpr UINT TTN_GETDISPINFOW = TTN_FIRST - 10;

// TTN_GETDISPINFOW: hdr.idFrom is the tool's id. The window points lpszText at its text (kept
// alive until the message returns) or fills szText.
struct NMTTDISPINFOW {
  NMHDR hdr;
  Char* lpszText = nullptr;
  Char szText[80] = {};
  void* hinst = nullptr;
  UINT uFlags = 0;
  LPARAM lParam = 0;
};

struct TOOLINFOW {
  UINT cbSize = sizeof(TOOLINFOW);
  UINT uFlags = 0;
  HWND hwnd = nullptr;   // the window the tool belongs to
  UINT_PTR uId = 0;      // its id (with TTF_IDISHWND: a window handle)
  TRect rect;            // its area in hwnd's client coordinates
  void* hinst = nullptr;
  const Char* lpszText = nullptr;  // copied; LPSTR_TEXTCALLBACKW: asked for when shown
  LPARAM lParam = 0;
};

LRESULT ToolTipWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

}  // namespace vcl
