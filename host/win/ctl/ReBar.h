// The cool bar window class "ReBarWindow32": its styles, band styles, messages, records and
// notifications.
#pragma once
#include "host/win/Messages.h"
#include "host/win/Notify.h"

namespace vcl {

// Bar styles (CCS_ styles are in StatusBar.h; CCS_VERT stands the bar on its side).
constexpr DWORD RBS_TOOLTIPS = 0x0100;
constexpr DWORD RBS_VARHEIGHT = 0x0200;     // each row as high as its highest band
constexpr DWORD RBS_BANDBORDERS = 0x0400;   // etched lines between bands and rows
constexpr DWORD RBS_FIXEDORDER = 0x0800;    // drags size bands but never reorder them
constexpr DWORD RBS_REGISTERDROP = 0x1000;
constexpr DWORD RBS_AUTOSIZE = 0x2000;
constexpr DWORD RBS_VERTICALGRIPPER = 0x4000;
constexpr DWORD RBS_DBLCLKTOGGLE = 0x8000;  // a double click, not a click, toggles a band

// Band styles.
constexpr UINT RBBS_BREAK = 0x0001;          // the band starts a row
constexpr UINT RBBS_FIXEDSIZE = 0x0002;      // no gripper, never sized
constexpr UINT RBBS_CHILDEDGE = 0x0004;
constexpr UINT RBBS_HIDDEN = 0x0008;
constexpr UINT RBBS_NOVERT = 0x0010;
constexpr UINT RBBS_FIXEDBMP = 0x0020;
constexpr UINT RBBS_VARIABLEHEIGHT = 0x0040;
constexpr UINT RBBS_GRIPPERALWAYS = 0x0080;  // a gripper even on a lone band
constexpr UINT RBBS_NOGRIPPER = 0x0100;
constexpr UINT RBBS_USECHEVRON = 0x0200;
constexpr UINT RBBS_HIDETITLE = 0x0400;

// REBARBANDINFOW.fMask.
constexpr UINT RBBIM_STYLE = 0x0001;
constexpr UINT RBBIM_COLORS = 0x0002;
constexpr UINT RBBIM_TEXT = 0x0004;
constexpr UINT RBBIM_IMAGE = 0x0008;
constexpr UINT RBBIM_CHILD = 0x0010;
constexpr UINT RBBIM_CHILDSIZE = 0x0020;
constexpr UINT RBBIM_SIZE = 0x0040;
constexpr UINT RBBIM_BACKGROUND = 0x0080;
constexpr UINT RBBIM_ID = 0x0100;
constexpr UINT RBBIM_IDEALSIZE = 0x0200;
constexpr UINT RBBIM_LPARAM = 0x0400;
constexpr UINT RBBIM_HEADERSIZE = 0x0800;

struct REBARBANDINFOW {
  UINT cbSize = sizeof(REBARBANDINFOW);
  UINT fMask = 0;
  UINT fStyle = 0;
  COLORREF clrFore = 0;
  COLORREF clrBack = 0;
  Char* lpText = nullptr;  // copied when set; got: at most cch characters with the zero
  UINT cch = 0;
  int iImage = -1;
  HWND hwndChild = nullptr;
  UINT cxMinChild = 0;
  UINT cyMinChild = 0;
  UINT cx = 0;  // the band's width, its header included
  void* hbmBack = nullptr;  // band bitmaps are not drawn
  UINT wID = 0;
  UINT cyChild = 0;
  UINT cyMaxChild = 0;
  UINT cyIntegral = 0;
  UINT cxIdeal = 0;
  LPARAM lParam = 0;
  UINT cxHeader = 0;  // 0: from the gripper, image and text
};

constexpr UINT RBIM_IMAGELIST = 0x0001;
struct REBARINFO {
  UINT cbSize = sizeof(REBARINFO);
  UINT fMask = 0;
  void* himl = nullptr;  // HIMAGELIST; the bar does not own it
};

constexpr UINT RBHT_NOWHERE = 0x0001;
constexpr UINT RBHT_CAPTION = 0x0002;
constexpr UINT RBHT_CLIENT = 0x0003;
constexpr UINT RBHT_GRABBER = 0x0004;
struct RBHITTESTINFO {
  TPoint pt;
  UINT flags = 0;
  int iBand = -1;
};

// Messages; a bad index answers FALSE (0) or -1, a short record is refused.
//   RB_INSERTBANDW  wParam: the index (-1 or past the end appends); lParam: REBARBANDINFOW*.
//   RB_DELETEBAND / RB_SHOWBAND (lParam: show) / RB_MINIMIZEBAND / RB_MAXIMIZEBAND  wParam: index.
//   RB_SETBANDINFOW / RB_GETBANDINFOW  wParam: index; lParam: REBARBANDINFOW*.
//   RB_GETRECT     wParam: index; lParam: TRect* (the band with its header, client coordinates).
//   RB_GETBANDBORDERS  wParam: index; lParam: TRect* of the margins round the child (left: the
//                  header).
//   RB_GETBARHEIGHT  the height of all rows (the width with CCS_VERT).
//   RB_MOVEBAND    wParam: from; lParam: to.
//   RB_HITTEST     lParam: RBHITTESTINFO*. Answers the band, -1 outside every band.
constexpr UINT RB_DELETEBAND = WM_USER + 2;
constexpr UINT RB_GETBARINFO = WM_USER + 3;
constexpr UINT RB_SETBARINFO = WM_USER + 4;
constexpr UINT RB_HITTEST = WM_USER + 8;
constexpr UINT RB_GETRECT = WM_USER + 9;
constexpr UINT RB_INSERTBANDW = WM_USER + 10;
constexpr UINT RB_SETBANDINFOW = WM_USER + 11;
constexpr UINT RB_GETBANDCOUNT = WM_USER + 12;
constexpr UINT RB_GETROWCOUNT = WM_USER + 13;
constexpr UINT RB_GETROWHEIGHT = WM_USER + 14;
constexpr UINT RB_IDTOINDEX = WM_USER + 16;
constexpr UINT RB_GETBARHEIGHT = WM_USER + 27;
constexpr UINT RB_GETBANDINFOW = WM_USER + 28;
constexpr UINT RB_MINIMIZEBAND = WM_USER + 30;
constexpr UINT RB_MAXIMIZEBAND = WM_USER + 31;
constexpr UINT RB_GETBANDBORDERS = WM_USER + 34;
constexpr UINT RB_SHOWBAND = WM_USER + 35;
constexpr UINT RB_MOVEBAND = WM_USER + 39;

// Notifications (WM_NOTIFY to the parent).
constexpr UINT RBN_FIRST = UINT(-831);
constexpr UINT RBN_HEIGHTCHANGE = RBN_FIRST - 0;
constexpr UINT RBN_LAYOUTCHANGED = RBN_FIRST - 2;
constexpr UINT RBN_BEGINDRAG = RBN_FIRST - 4;  // a nonzero answer refuses the drag
constexpr UINT RBN_ENDDRAG = RBN_FIRST - 5;

struct NMREBAR {
  NMHDR hdr;
  DWORD dwMask = 0;
  UINT uBand = 0;
  UINT fStyle = 0;
  UINT wID = 0;
  LPARAM lParam = 0;
};

LRESULT ReBarWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

}  // namespace vcl
