// The tool bar window class "ToolbarWindow32": its styles, button states and styles, messages,
// records and notifications.
#pragma once
#include "host/win/Messages.h"
#include "host/win/Notify.h"

namespace vcl {

// Bar styles (CCS_ styles are in StatusBar.h).
constexpr DWORD TBSTYLE_TOOLTIPS = 0x0100;
constexpr DWORD TBSTYLE_WRAPABLE = 0x0200;
constexpr DWORD TBSTYLE_ALTDRAG = 0x0400;
constexpr DWORD TBSTYLE_FLAT = 0x0800;
constexpr DWORD TBSTYLE_LIST = 0x1000;
constexpr DWORD TBSTYLE_CUSTOMERASE = 0x2000;
constexpr DWORD TBSTYLE_TRANSPARENT = 0x8000;

// Extended styles (TB_SETEXTENDEDSTYLE).
constexpr DWORD TBSTYLE_EX_DRAWDDARROWS = 0x0001;  // drop-down buttons get a separate arrow
constexpr DWORD TBSTYLE_EX_MIXEDBUTTONS = 0x0008;  // list bars show texts of BTNS_SHOWTEXT only
constexpr DWORD TBSTYLE_EX_HIDECLIPPEDBUTTONS = 0x0010;
constexpr DWORD TBSTYLE_EX_DOUBLEBUFFER = 0x0080;

// Button states.
constexpr BYTE TBSTATE_CHECKED = 0x01;
constexpr BYTE TBSTATE_PRESSED = 0x02;
constexpr BYTE TBSTATE_ENABLED = 0x04;
constexpr BYTE TBSTATE_HIDDEN = 0x08;
constexpr BYTE TBSTATE_INDETERMINATE = 0x10;
constexpr BYTE TBSTATE_WRAP = 0x20;  // the next button starts a new row
constexpr BYTE TBSTATE_ELLIPSES = 0x40;
constexpr BYTE TBSTATE_MARKED = 0x80;

// Button styles.
constexpr BYTE BTNS_BUTTON = 0x00;
constexpr BYTE BTNS_SEP = 0x01;
constexpr BYTE BTNS_CHECK = 0x02;
constexpr BYTE BTNS_GROUP = 0x04;
constexpr BYTE BTNS_CHECKGROUP = BTNS_GROUP | BTNS_CHECK;  // one of a run stays down
constexpr BYTE BTNS_DROPDOWN = 0x08;
constexpr BYTE BTNS_AUTOSIZE = 0x10;  // as wide as its own image and text
constexpr BYTE BTNS_NOPREFIX = 0x20;
constexpr BYTE BTNS_SHOWTEXT = 0x40;
constexpr BYTE BTNS_WHOLEDROPDOWN = 0x80;  // the arrow inside the face; the whole button drops

struct TBBUTTON {
  int iBitmap = 0;       // image index (I_IMAGENONE: none); a separator's width (0: the default)
  int idCommand = 0;
  BYTE fsState = TBSTATE_ENABLED;
  BYTE fsStyle = BTNS_BUTTON;
  DWORD_PTR dwData = 0;
  INT_PTR iString = -1;  // a string-pool index, or a pointer to the text (above 0xFFFF); -1 none
};

// TB_GET/SETBUTTONINFOW.
constexpr DWORD TBIF_IMAGE = 0x0001;
constexpr DWORD TBIF_TEXT = 0x0002;
constexpr DWORD TBIF_STATE = 0x0004;
constexpr DWORD TBIF_STYLE = 0x0008;
constexpr DWORD TBIF_LPARAM = 0x0010;
constexpr DWORD TBIF_COMMAND = 0x0020;
constexpr DWORD TBIF_SIZE = 0x0040;
constexpr DWORD TBIF_BYINDEX = 0x80000000;  // wParam is an index, not a command id

struct TBBUTTONINFOW {
  UINT cbSize = sizeof(TBBUTTONINFOW);
  DWORD dwMask = 0;
  int idCommand = 0;
  int iImage = 0;
  BYTE fsState = 0;
  BYTE fsStyle = 0;
  WORD cx = 0;
  DWORD_PTR lParam = 0;
  Char* pszText = nullptr;
  int cchText = 0;  // the buffer's length in characters when getting
};

// Messages. "id" is a command id, "index" a position; unknown ones answer FALSE, -1 or 0 as
// listed, and texts are never copied past the caller's length.
//   TB_ENABLEBUTTON/CHECKBUTTON/PRESSBUTTON/HIDEBUTTON/INDETERMINATE/MARKBUTTON  wParam: id;
//                  LOWORD(lParam): on or off. FALSE for an unknown id.
//   TB_ISBUTTON...  wParam: id. Nonzero when the state is set; 0 for an unknown id.
//   TB_SETSTATE/GETSTATE  wParam: id; -1 from GETSTATE for an unknown id.
//   TB_ADDBUTTONSW  wParam: count; lParam: TBBUTTON[]. TB_INSERTBUTTONW wParam: the index
//                  (past the end appends); lParam: one TBBUTTON.
//   TB_DELETEBUTTON / TB_GETBUTTON (lParam TBBUTTON*)  wParam: index.
//   TB_COMMANDTOINDEX  wParam: id. -1 for an unknown id.
//   TB_GETITEMRECT / TB_GETITEMDROPDOWNRECT  wParam: index; lParam: TRect*. TB_GETRECT: id.
//   TB_HITTEST     lParam: TPoint*. The index of the button there; negative otherwise:
//                  -(index + 1) of the separator there, or -1 - the count past every button.
//   TB_SETIMAGELIST/SETHOTIMAGELIST/SETDISABLEDIMAGELIST  lParam: the list (the bar does
//                  not own it). Answer the previous list.
//   TB_SETBUTTONSIZE / TB_SETBITMAPSIZE  lParam: MAKELONG(cx, cy), 96-DPI-free pixels.
//   TB_GETBUTTONSIZE  MAKELONG(cx, cy) of a plain button as laid out.
//   TB_GETROWS     the number of rows. TB_SETMAXTEXTROWS wParam: 0 hides every text.
//   TB_SETEXTENDEDSTYLE  lParam: the styles. Answers the previous ones.
//   TB_GETHOTITEM / TB_SETHOTITEM  an index, -1 for none; SET answers the previous one.
//   TB_ADDSTRINGW  lParam: a list of texts, each ended by a zero, ended by an empty one.
//                  Answers the index of the first.
//   TB_GETSTRINGW  wParam: MAKEWPARAM(buffer length, string index); lParam: the buffer (null:
//                  the length only). -1 for an unknown index.
//   TB_SETINDENT   wParam: the left indent in pixels. TB_GETMAXSIZE lParam: TSize*.
constexpr UINT TB_ENABLEBUTTON = WM_USER + 1;
constexpr UINT TB_CHECKBUTTON = WM_USER + 2;
constexpr UINT TB_PRESSBUTTON = WM_USER + 3;
constexpr UINT TB_HIDEBUTTON = WM_USER + 4;
constexpr UINT TB_INDETERMINATE = WM_USER + 5;
constexpr UINT TB_MARKBUTTON = WM_USER + 6;
constexpr UINT TB_ISBUTTONENABLED = WM_USER + 9;
constexpr UINT TB_ISBUTTONCHECKED = WM_USER + 10;
constexpr UINT TB_ISBUTTONPRESSED = WM_USER + 11;
constexpr UINT TB_ISBUTTONHIDDEN = WM_USER + 12;
constexpr UINT TB_ISBUTTONINDETERMINATE = WM_USER + 13;
constexpr UINT TB_ISBUTTONHIGHLIGHTED = WM_USER + 14;
constexpr UINT TB_SETSTATE = WM_USER + 17;
constexpr UINT TB_GETSTATE = WM_USER + 18;
constexpr UINT TB_DELETEBUTTON = WM_USER + 22;
constexpr UINT TB_GETBUTTON = WM_USER + 23;
constexpr UINT TB_BUTTONCOUNT = WM_USER + 24;
constexpr UINT TB_COMMANDTOINDEX = WM_USER + 25;
constexpr UINT TB_GETITEMRECT = WM_USER + 29;
constexpr UINT TB_BUTTONSTRUCTSIZE = WM_USER + 30;
constexpr UINT TB_SETBUTTONSIZE = WM_USER + 31;
constexpr UINT TB_SETBITMAPSIZE = WM_USER + 32;
constexpr UINT TB_AUTOSIZE = WM_USER + 33;
constexpr UINT TB_GETTOOLTIPS = WM_USER + 35;
constexpr UINT TB_SETTOOLTIPS = WM_USER + 36;
constexpr UINT TB_GETROWS = WM_USER + 40;
constexpr UINT TB_SETCMDID = WM_USER + 42;
constexpr UINT TB_SETINDENT = WM_USER + 47;
constexpr UINT TB_SETIMAGELIST = WM_USER + 48;
constexpr UINT TB_GETIMAGELIST = WM_USER + 49;
constexpr UINT TB_GETRECT = WM_USER + 51;
constexpr UINT TB_SETHOTIMAGELIST = WM_USER + 52;
constexpr UINT TB_GETHOTIMAGELIST = WM_USER + 53;
constexpr UINT TB_SETDISABLEDIMAGELIST = WM_USER + 54;
constexpr UINT TB_GETDISABLEDIMAGELIST = WM_USER + 55;
constexpr UINT TB_SETSTYLE = WM_USER + 56;
constexpr UINT TB_GETSTYLE = WM_USER + 57;
constexpr UINT TB_GETBUTTONSIZE = WM_USER + 58;
constexpr UINT TB_SETMAXTEXTROWS = WM_USER + 60;
constexpr UINT TB_GETTEXTROWS = WM_USER + 61;
constexpr UINT TB_GETBUTTONINFOW = WM_USER + 63;
constexpr UINT TB_SETBUTTONINFOW = WM_USER + 64;
constexpr UINT TB_INSERTBUTTONW = WM_USER + 67;
constexpr UINT TB_ADDBUTTONSW = WM_USER + 68;
constexpr UINT TB_HITTEST = WM_USER + 69;
constexpr UINT TB_GETHOTITEM = WM_USER + 71;
constexpr UINT TB_SETHOTITEM = WM_USER + 72;
constexpr UINT TB_ADDSTRINGW = WM_USER + 77;
constexpr UINT TB_GETMAXSIZE = WM_USER + 83;
constexpr UINT TB_SETEXTENDEDSTYLE = WM_USER + 84;
constexpr UINT TB_GETEXTENDEDSTYLE = WM_USER + 85;
constexpr UINT TB_GETSTRINGW = WM_USER + 91;
constexpr UINT TB_GETITEMDROPDOWNRECT = WM_USER + 103;

// Notifications (WM_NOTIFY to the parent).
constexpr UINT TBN_FIRST = UINT(-700);
constexpr UINT TBN_DROPDOWN = TBN_FIRST - 10;
constexpr UINT TBN_HOTITEMCHANGE = TBN_FIRST - 13;
constexpr UINT TBN_GETINFOTIPW = TBN_FIRST - 19;

// TBN_DROPDOWN: iItem is the button's command id; the answer is a TBDDRET_.
struct NMTOOLBARW {
  NMHDR hdr;
  int iItem = 0;
  TBBUTTON tbButton;
  int cchText = 0;
  Char* pszText = nullptr;
  TRect rcButton;
};
constexpr LRESULT TBDDRET_DEFAULT = 0;       // the drop-down was handled
constexpr LRESULT TBDDRET_NODEFAULT = 1;     // it was not: a whole drop-down button acts as a plain one
constexpr LRESULT TBDDRET_TREATPRESSED = 2;  // handled, and the button is pressed as a plain one

// TBN_HOTITEMCHANGE: a nonzero answer keeps the old hot item.
constexpr DWORD HICF_OTHER = 0x00;
constexpr DWORD HICF_MOUSE = 0x01;
constexpr DWORD HICF_ARROWKEYS = 0x02;
constexpr DWORD HICF_ENTERING = 0x10;
constexpr DWORD HICF_LEAVING = 0x20;
struct NMTBHOTITEM {
  NMHDR hdr;
  int idOld = 0;
  int idNew = 0;
  DWORD dwFlags = 0;
};

// TBN_GETINFOTIPW: the parent writes at most cchTextMax characters (with the zero) into pszText.
struct NMTBGETINFOTIPW {
  NMHDR hdr;
  Char* pszText = nullptr;
  int cchTextMax = 0;
  int iItem = 0;  // the command id
  LPARAM lParam = 0;
};

// NM_CUSTOMDRAW of a tool bar: the item stages carry the command id in nmcd.dwItemSpec and the
// button's data in lItemlParam. The answers may add these to CDRF_.
constexpr LRESULT TBCDRF_NOEDGES = 0x00010000;      // no face or edge
constexpr LRESULT TBCDRF_NOOFFSET = 0x00100000;     // no shift of a pressed image
constexpr LRESULT TBCDRF_NOBACKGROUND = 0x00400000; // no face at all
struct NMTBCUSTOMDRAW {
  NMCUSTOMDRAW nmcd;
  COLORREF clrText = 0;
  COLORREF clrBtnFace = 0;
  TRect rcText;
};

LRESULT ToolBarWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

}  // namespace vcl
