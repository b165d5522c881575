// The tree view window class "SysTreeView32": its styles, messages, item records, notifications
// and hit-test results.
#pragma once
#include "host/gdi/ImageList.h"
#include "host/win/Messages.h"
#include "host/win/Notify.h"

namespace vcl {

// An item of a tree. Handles are never reused: a deleted item's handle stays invalid, and
// every message checks the handle it is given (FALSE or NULL for a stale one).
struct TreeItemHandle;
using HTREEITEM = TreeItemHandle*;

// Styles.
constexpr DWORD TVS_HASBUTTONS = 0x0001;
constexpr DWORD TVS_HASLINES = 0x0002;
constexpr DWORD TVS_LINESATROOT = 0x0004;
constexpr DWORD TVS_EDITLABELS = 0x0008;
constexpr DWORD TVS_DISABLEDRAGDROP = 0x0010;
constexpr DWORD TVS_SHOWSELALWAYS = 0x0020;
constexpr DWORD TVS_RTLREADING = 0x0040;
constexpr DWORD TVS_NOTOOLTIPS = 0x0080;
constexpr DWORD TVS_CHECKBOXES = 0x0100;
constexpr DWORD TVS_TRACKSELECT = 0x0200;
constexpr DWORD TVS_SINGLEEXPAND = 0x0400;
constexpr DWORD TVS_INFOTIP = 0x0800;
constexpr DWORD TVS_FULLROWSELECT = 0x1000;
constexpr DWORD TVS_NOSCROLL = 0x2000;
constexpr DWORD TVS_NONEVENHEIGHT = 0x4000;
constexpr DWORD TVS_NOHSCROLL = 0x8000;

// Special insertion places and the root.
inline const HTREEITEM TVI_ROOT = reinterpret_cast<HTREEITEM>(-0x10000);
inline const HTREEITEM TVI_FIRST = reinterpret_cast<HTREEITEM>(-0x0FFFF);
inline const HTREEITEM TVI_LAST = reinterpret_cast<HTREEITEM>(-0x0FFFE);
inline const HTREEITEM TVI_SORT = reinterpret_cast<HTREEITEM>(-0x0FFFD);

// TVITEMW.mask.
constexpr UINT TVIF_TEXT = 0x0001;
constexpr UINT TVIF_IMAGE = 0x0002;
constexpr UINT TVIF_PARAM = 0x0004;
constexpr UINT TVIF_STATE = 0x0008;
constexpr UINT TVIF_HANDLE = 0x0010;
constexpr UINT TVIF_SELECTEDIMAGE = 0x0020;
constexpr UINT TVIF_CHILDREN = 0x0040;
constexpr UINT TVIF_DI_SETITEM = 0x1000;  // TVN_GETDISPINFO: keep what the parent answered

// Item states. The state image index (1-based; 0 none) lives in bits 12..15: for check boxes
// 1 is unchecked, 2 checked.
constexpr UINT TVIS_SELECTED = 0x0002;
constexpr UINT TVIS_CUT = 0x0004;
constexpr UINT TVIS_DROPHILITED = 0x0008;
constexpr UINT TVIS_BOLD = 0x0010;
constexpr UINT TVIS_EXPANDED = 0x0020;
constexpr UINT TVIS_EXPANDEDONCE = 0x0040;
constexpr UINT TVIS_OVERLAYMASK = 0x0F00;
constexpr UINT TVIS_STATEIMAGEMASK = 0xF000;
constexpr UINT INDEXTOSTATEIMAGEMASK(UINT i) { return i << 12; }
constexpr UINT STATEIMAGEMASKTOINDEX(UINT state) { return (state & TVIS_STATEIMAGEMASK) >> 12; }

struct TVITEMW {
  UINT mask = 0;
  HTREEITEM hItem = nullptr;
  UINT state = 0;
  UINT stateMask = 0;
  Char* pszText = nullptr;  // in: the text; out: a buffer of cchTextMax characters
  int cchTextMax = 0;
  int iImage = 0;
  int iSelectedImage = 0;
  int cChildren = 0;  // 1: shows a button before any child exists; I_CHILDRENCALLBACK: ask
  LPARAM lParam = 0;
};

// TVITEMW.cChildren: the parent is asked (TVN_GETDISPINFO with TVIF_CHILDREN) whenever the
// tree needs to know whether the item has children: for its button and before it opens.
constexpr int I_CHILDRENCALLBACK = -1;

struct TVINSERTSTRUCTW {
  HTREEITEM hParent = nullptr;  // nullptr or TVI_ROOT: a top-level item
  HTREEITEM hInsertAfter = TVI_LAST;  // TVI_ROOT is taken as TVI_LAST
  TVITEMW item;
};

// Messages.
constexpr UINT TV_FIRST = 0x1100;
constexpr UINT TVM_DELETEITEM = TV_FIRST + 1;
constexpr UINT TVM_EXPAND = TV_FIRST + 2;
constexpr UINT TVM_GETITEMRECT = TV_FIRST + 4;
constexpr UINT TVM_GETCOUNT = TV_FIRST + 5;
constexpr UINT TVM_GETINDENT = TV_FIRST + 6;
constexpr UINT TVM_SETINDENT = TV_FIRST + 7;
constexpr UINT TVM_GETIMAGELIST = TV_FIRST + 8;
constexpr UINT TVM_SETIMAGELIST = TV_FIRST + 9;
constexpr UINT TVM_GETNEXTITEM = TV_FIRST + 10;
constexpr UINT TVM_SELECTITEM = TV_FIRST + 11;
constexpr UINT TVM_GETEDITCONTROL = TV_FIRST + 15;
constexpr UINT TVM_SORTCHILDREN = TV_FIRST + 19;    // wParam: also the levels below; lParam: the parent
constexpr UINT TVM_SORTCHILDRENCB = TV_FIRST + 21;  // lParam: TVSORTCB*
constexpr UINT TVM_GETVISIBLECOUNT = TV_FIRST + 16;
constexpr UINT TVM_HITTEST = TV_FIRST + 17;
constexpr UINT TVM_ENSUREVISIBLE = TV_FIRST + 20;
constexpr UINT TVM_ENDEDITLABELNOW = TV_FIRST + 22;
// The tool tip that shows a label the window cuts off (none with TVS_NOTOOLTIPS): the tree's
// own, made when first asked for or needed, or the one set (answering the one before).
constexpr UINT TVM_SETTOOLTIPS = TV_FIRST + 24;
constexpr UINT TVM_GETTOOLTIPS = TV_FIRST + 25;
constexpr UINT TVM_SETINSERTMARK = TV_FIRST + 26;  // wParam: after the item; lParam: the item (0: none)
constexpr UINT TVM_SETITEMHEIGHT = TV_FIRST + 27;
constexpr UINT TVM_GETITEMHEIGHT = TV_FIRST + 28;
constexpr UINT TVM_SETBKCOLOR = TV_FIRST + 29;
constexpr UINT TVM_SETTEXTCOLOR = TV_FIRST + 30;
constexpr UINT TVM_GETBKCOLOR = TV_FIRST + 31;
constexpr UINT TVM_GETTEXTCOLOR = TV_FIRST + 32;
constexpr UINT TVM_SETINSERTMARKCOLOR = TV_FIRST + 37;
constexpr UINT TVM_GETINSERTMARKCOLOR = TV_FIRST + 38;
constexpr UINT TVM_GETITEMSTATE = TV_FIRST + 39;
constexpr UINT TVM_SETLINECOLOR = TV_FIRST + 40;  // CLR_DEFAULT: the text colour blended halfway
constexpr UINT TVM_GETLINECOLOR = TV_FIRST + 41;
constexpr UINT TVM_INSERTITEMW = TV_FIRST + 50;
constexpr UINT TVM_GETITEMW = TV_FIRST + 62;
constexpr UINT TVM_SETITEMW = TV_FIRST + 63;
constexpr UINT TVM_EDITLABELW = TV_FIRST + 65;
constexpr UINT TVM_INSERTITEM = TVM_INSERTITEMW;
constexpr UINT TVM_GETITEM = TVM_GETITEMW;
constexpr UINT TVM_SETITEM = TVM_SETITEMW;
constexpr UINT TVM_EDITLABEL = TVM_EDITLABELW;

// TVM_EXPAND actions.
constexpr UINT TVE_COLLAPSE = 0x0001;
constexpr UINT TVE_EXPAND = 0x0002;
constexpr UINT TVE_TOGGLE = 0x0003;
constexpr UINT TVE_COLLAPSERESET = 0x8000;

// TVM_GETNEXTITEM / TVM_SELECTITEM relations.
constexpr UINT TVGN_ROOT = 0x0000;
constexpr UINT TVGN_NEXT = 0x0001;
constexpr UINT TVGN_PREVIOUS = 0x0002;
constexpr UINT TVGN_PARENT = 0x0003;
constexpr UINT TVGN_CHILD = 0x0004;
constexpr UINT TVGN_FIRSTVISIBLE = 0x0005;
constexpr UINT TVGN_NEXTVISIBLE = 0x0006;
constexpr UINT TVGN_PREVIOUSVISIBLE = 0x0007;
constexpr UINT TVGN_DROPHILITE = 0x0008;
constexpr UINT TVGN_CARET = 0x0009;
constexpr UINT TVGN_LASTVISIBLE = 0x000A;

// TVM_SETIMAGELIST / TVM_GETIMAGELIST.
constexpr WPARAM TVSIL_NORMAL = 0;
constexpr WPARAM TVSIL_STATE = 2;

// TVM_HITTEST.
constexpr UINT TVHT_NOWHERE = 0x0001;
constexpr UINT TVHT_ONITEMICON = 0x0002;
constexpr UINT TVHT_ONITEMLABEL = 0x0004;
constexpr UINT TVHT_ONITEMINDENT = 0x0008;
constexpr UINT TVHT_ONITEMBUTTON = 0x0010;
constexpr UINT TVHT_ONITEMRIGHT = 0x0020;
constexpr UINT TVHT_ONITEMSTATEICON = 0x0040;
constexpr UINT TVHT_ONITEM = TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON;
constexpr UINT TVHT_ABOVE = 0x0100;
constexpr UINT TVHT_BELOW = 0x0200;
constexpr UINT TVHT_TORIGHT = 0x0400;
constexpr UINT TVHT_TOLEFT = 0x0800;

struct TVHITTESTINFO {
  TPoint pt;
  UINT flags = 0;
  HTREEITEM hItem = nullptr;
};

// Notifications (WM_NOTIFY to the parent).
constexpr UINT TVN_FIRST = UINT(-400);
constexpr UINT TVN_KEYDOWN = TVN_FIRST - 12;
constexpr UINT TVN_SINGLEEXPAND = TVN_FIRST - 15;
constexpr UINT TVN_ITEMCHANGINGW = TVN_FIRST - 17;
constexpr UINT TVN_ITEMCHANGEDW = TVN_FIRST - 19;
constexpr UINT TVN_SELCHANGINGW = TVN_FIRST - 50;
constexpr UINT TVN_SELCHANGEDW = TVN_FIRST - 51;
constexpr UINT TVN_ITEMEXPANDINGW = TVN_FIRST - 54;
constexpr UINT TVN_ITEMEXPANDEDW = TVN_FIRST - 55;
constexpr UINT TVN_GETDISPINFOW = TVN_FIRST - 52;
constexpr UINT TVN_DELETEITEMW = TVN_FIRST - 58;
constexpr UINT TVN_BEGINLABELEDITW = TVN_FIRST - 59;
constexpr UINT TVN_ENDLABELEDITW = TVN_FIRST - 60;
constexpr UINT TVN_ITEMCHANGING = TVN_ITEMCHANGINGW;
constexpr UINT TVN_ITEMCHANGED = TVN_ITEMCHANGEDW;
constexpr UINT TVN_SELCHANGING = TVN_SELCHANGINGW;
constexpr UINT TVN_SELCHANGED = TVN_SELCHANGEDW;
constexpr UINT TVN_ITEMEXPANDING = TVN_ITEMEXPANDINGW;
constexpr UINT TVN_ITEMEXPANDED = TVN_ITEMEXPANDEDW;
constexpr UINT TVN_DELETEITEM = TVN_DELETEITEMW;
constexpr UINT TVN_GETDISPINFO = TVN_GETDISPINFOW;
constexpr UINT TVN_BEGINLABELEDIT = TVN_BEGINLABELEDITW;
constexpr UINT TVN_ENDLABELEDIT = TVN_ENDLABELEDITW;

// How a selection changed (NMTREEVIEWW.action of TVN_SELCHANGING / TVN_SELCHANGED).
constexpr UINT TVC_UNKNOWN = 0;
constexpr UINT TVC_BYMOUSE = 1;
constexpr UINT TVC_BYKEYBOARD = 2;

// TVN_SELCHANGING/ED, TVN_ITEMEXPANDING/ED (action: TVE_), TVN_DELETEITEM (itemOld: only the
// handle and lParam, mask TVIF_HANDLE | TVIF_PARAM).
// A non-zero answer to TVN_SELCHANGING or TVN_ITEMEXPANDING refuses.
struct NMTREEVIEWW {
  NMHDR hdr;
  UINT action = 0;
  TVITEMW itemOld;
  TVITEMW itemNew;
  TPoint ptDrag;
};

// TVN_SINGLEEXPAND (TVS_SINGLEEXPAND): after the selection moved, itemOld and itemNew as in
// TVN_SELCHANGED. The answer may keep the old branch open or the new item closed.
constexpr LRESULT TVNRET_DEFAULT = 0;
constexpr LRESULT TVNRET_SKIPOLD = 1;
constexpr LRESULT TVNRET_SKIPNEW = 2;

// TVM_SORTCHILDRENCB: the children of hParent ordered by lpfnCompare(lParam1, lParam2, lParam),
// negative when the first item goes first; items comparing equal keep their order.
using PFNTVCOMPARE = int (*)(LPARAM, LPARAM, LPARAM);
struct TVSORTCB {
  HTREEITEM hParent = nullptr;
  PFNTVCOMPARE lpfnCompare = nullptr;
  LPARAM lParam = 0;
};

// TVN_BEGINLABELEDIT (non-zero refuses) and TVN_ENDLABELEDIT (item.pszText null when
// cancelled; non-zero accepts the new text). TVN_GETDISPINFO asks for the parts in item.mask of
// an item inserted with LPSTR_TEXTCALLBACKW, I_IMAGECALLBACK or I_CHILDRENCALLBACK: the text
// copied to pszText (or pszText pointed at the parent's own), the images in iImage/
// iSelectedImage, whether it has children in cChildren; TVIF_DI_SETITEM
// added to the mask keeps them. The tree refuses insertions, deletions, expansion and sorting
// while it asks.
struct NMTVDISPINFOW {
  NMHDR hdr;
  TVITEMW item;
};

// TVN_ITEMCHANGING (non-zero refuses) and TVN_ITEMCHANGED: a change of the item's state.
struct NMTVITEMCHANGE {
  NMHDR hdr;
  UINT uChanged = TVIF_STATE;
  HTREEITEM hItem = nullptr;
  UINT uStateNew = 0;
  UINT uStateOld = 0;
  LPARAM lParam = 0;
};

struct NMTVKEYDOWN {
  NMHDR hdr;
  WORD wVKey = 0;
  UINT flags = 0;
};

// NM_CUSTOMDRAW of a tree: dwItemSpec is the HTREEITEM; the handler may change the colours.
struct NMTVCUSTOMDRAW {
  NMCUSTOMDRAW nmcd;
  COLORREF clrText = 0;
  COLORREF clrTextBk = 0;
  int iLevel = 0;
};

// Type-ahead: characters typed within this many milliseconds extend the prefix searched for.
constexpr DWORD kTreeTypeAheadMs = 1000;

LRESULT TreeViewWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

}  // namespace vcl
