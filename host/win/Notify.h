// WM_NOTIFY: the header every notification record starts with, and the notification codes
// common to the native controls (NM_).
#pragma once
#include "host/win/WinTypes.h"

namespace vcl {

// The header of a WM_NOTIFY / CN_NOTIFY record (lParam points at one).
struct NMHDR {
  HWND hwndFrom = nullptr;
  UINT_PTR idFrom = 0;
  UINT code = 0;
};

// The native controls' shared markers: a text or image the parent is asked for when it is
// needed (through the control's GETDISPINFO notification), and no image at all.
inline Char* const LPSTR_TEXTCALLBACKW = reinterpret_cast<Char*>(~UINT_PTR(0));
constexpr int I_IMAGECALLBACK = -1;
constexpr int I_IMAGENONE = -2;

constexpr UINT NM_FIRST = 0;
constexpr UINT NM_OUTOFMEMORY = UINT(NM_FIRST - 1);
constexpr UINT NM_CLICK = UINT(NM_FIRST - 2);
constexpr UINT NM_DBLCLK = UINT(NM_FIRST - 3);
constexpr UINT NM_RETURN = UINT(NM_FIRST - 4);
constexpr UINT NM_RCLICK = UINT(NM_FIRST - 5);
constexpr UINT NM_RDBLCLK = UINT(NM_FIRST - 6);
constexpr UINT NM_SETFOCUS = UINT(NM_FIRST - 7);
constexpr UINT NM_KILLFOCUS = UINT(NM_FIRST - 8);
constexpr UINT NM_CUSTOMDRAW = UINT(NM_FIRST - 12);
constexpr UINT NM_HOVER = UINT(NM_FIRST - 13);

// Custom drawing (NM_CUSTOMDRAW): the stage being drawn ...
constexpr DWORD CDDS_PREPAINT = 0x00000001;
constexpr DWORD CDDS_POSTPAINT = 0x00000002;
constexpr DWORD CDDS_PREERASE = 0x00000003;
constexpr DWORD CDDS_POSTERASE = 0x00000004;
constexpr DWORD CDDS_ITEM = 0x00010000;
constexpr DWORD CDDS_ITEMPREPAINT = CDDS_ITEM | CDDS_PREPAINT;
constexpr DWORD CDDS_ITEMPOSTPAINT = CDDS_ITEM | CDDS_POSTPAINT;
constexpr DWORD CDDS_SUBITEM = 0x00020000;
// ... the answers ...
constexpr LRESULT CDRF_DODEFAULT = 0x00;
constexpr LRESULT CDRF_NEWFONT = 0x02;
constexpr LRESULT CDRF_SKIPDEFAULT = 0x04;
constexpr LRESULT CDRF_DOERASE = 0x08;
constexpr LRESULT CDRF_NOTIFYPOSTPAINT = 0x10;
constexpr LRESULT CDRF_NOTIFYITEMDRAW = 0x20;
constexpr LRESULT CDRF_NOTIFYSUBITEMDRAW = 0x20;
constexpr LRESULT CDRF_NOTIFYPOSTERASE = 0x40;
constexpr LRESULT CDRF_SKIPPOSTPAINT = 0x100;
// ... and the item's state.
constexpr UINT CDIS_SELECTED = 0x0001;
constexpr UINT CDIS_GRAYED = 0x0002;
constexpr UINT CDIS_DISABLED = 0x0004;
constexpr UINT CDIS_CHECKED = 0x0008;
constexpr UINT CDIS_FOCUS = 0x0010;
constexpr UINT CDIS_DEFAULT = 0x0020;
constexpr UINT CDIS_HOT = 0x0040;
constexpr UINT CDIS_MARKED = 0x0080;
constexpr UINT CDIS_INDETERMINATE = 0x0100;
constexpr UINT CDIS_SHOWKEYBOARDCUES = 0x0200;

struct NMCUSTOMDRAW {
  NMHDR hdr;
  DWORD dwDrawStage = 0;
  HDC hdc = nullptr;
  TRect rc;
  DWORD_PTR dwItemSpec = 0;
  UINT uItemState = 0;
  LPARAM lItemlParam = 0;
};

}  // namespace vcl
