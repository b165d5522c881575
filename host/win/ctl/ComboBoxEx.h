// The extended combo box window class "ComboBoxEx32": a container holding an owner-drawn inner
// "COMBOBOX" whose items carry an image, a selected image, an overlay and an indent, and (for
// the drop-down style) an "EDIT" child of its own beside the image. The container takes the
// CBEM_ messages and forwards CB_ ones; the inner combo's CBN_ notifications reach the
// container's parent with the container's identifier.
#pragma once
#include "host/gdi/ImageList.h"
#include "host/win/Messages.h"
#include "host/win/Notify.h"
#include "host/win/ctl/ComboBox.h"

namespace vcl {

// Extended styles (CBEM_SETEXTENDEDSTYLE).
constexpr DWORD CBES_EX_NOEDITIMAGE = 0x00000001;        // the field shows no image
constexpr DWORD CBES_EX_NOEDITIMAGEINDENT = 0x00000002;  // ... and the edit does not leave room for one
constexpr DWORD CBES_EX_PATHWORDBREAKPROC = 0x00000004;
constexpr DWORD CBES_EX_NOSIZELIMIT = 0x00000008;
constexpr DWORD CBES_EX_CASESENSITIVE = 0x00000010;      // the edit's text names an item case-sensitively
constexpr DWORD CBES_EX_TEXTENDELLIPSIS = 0x00000020;

// COMBOBOXEXITEMW.mask.
constexpr UINT CBEIF_TEXT = 0x00000001;
constexpr UINT CBEIF_IMAGE = 0x00000002;
constexpr UINT CBEIF_SELECTEDIMAGE = 0x00000004;
constexpr UINT CBEIF_OVERLAY = 0x00000008;
constexpr UINT CBEIF_INDENT = 0x00000010;
constexpr UINT CBEIF_LPARAM = 0x00000020;
constexpr UINT CBEIF_DI_SETITEM = 0x10000000;  // CBEN_GETDISPINFOW: keep the answer

// An item. iOverlay is one-based (0: no overlay) and names an image of the same list drawn over
// the item's image. I_IMAGECALLBACK in an image field and LPSTR_TEXTCALLBACKW as the text ask
// the parent each time (CBEN_GETDISPINFOW). iIndent counts steps of 10 pixels (at 96 DPI).
struct COMBOBOXEXITEMW {
  UINT mask = 0;
  INT_PTR iItem = 0;      // -1: CBEM_INSERTITEMW appends; CBEM_GET/SETITEMW mean the field
  Char* pszText = nullptr;
  int cchTextMax = 0;
  int iImage = 0;
  int iSelectedImage = 0;
  int iOverlay = 0;
  int iIndent = 0;
  LPARAM lParam = 0;
};

// Messages.
constexpr UINT CBEM_SETIMAGELIST = WM_USER + 2;   // lParam HIMAGELIST; returns the previous one
constexpr UINT CBEM_GETIMAGELIST = WM_USER + 3;
constexpr UINT CBEM_DELETEITEM = CB_DELETESTRING;
constexpr UINT CBEM_GETCOMBOCONTROL = WM_USER + 6;
constexpr UINT CBEM_GETEDITCONTROL = WM_USER + 7;  // nullptr without an edit
constexpr UINT CBEM_SETEXSTYLE = WM_USER + 8;      // wParam 0: lParam replaces the whole style
constexpr UINT CBEM_GETEXSTYLE = WM_USER + 9;
constexpr UINT CBEM_GETEXTENDEDSTYLE = WM_USER + 9;
constexpr UINT CBEM_HASEDITCHANGED = WM_USER + 10;
constexpr UINT CBEM_INSERTITEMW = WM_USER + 11;    // returns the new index, or -1
constexpr UINT CBEM_SETITEMW = WM_USER + 12;
constexpr UINT CBEM_GETITEMW = WM_USER + 13;
constexpr UINT CBEM_SETEXTENDEDSTYLE = WM_USER + 14;  // wParam: the bits changed (0: all)

// Notifications (WM_NOTIFY to the parent).
constexpr UINT CBEN_FIRST = UINT(0U - 800U);
constexpr UINT CBEN_INSERTITEM = CBEN_FIRST - 1;
constexpr UINT CBEN_DELETEITEM = CBEN_FIRST - 2;
constexpr UINT CBEN_BEGINEDIT = CBEN_FIRST - 4;
constexpr UINT CBEN_ENDEDITW = CBEN_FIRST - 6;
constexpr UINT CBEN_GETDISPINFOW = CBEN_FIRST - 7;

// CBEN_INSERTITEM, CBEN_DELETEITEM and CBEN_GETDISPINFOW (the parent fills in what the mask
// asks, into ceItem.pszText for the text).
struct NMCOMBOBOXEXW {
  NMHDR hdr;
  COMBOBOXEXITEMW ceItem;
};

// CBEN_ENDEDITW: why editing ended, the edit's text, whether the user changed it and the item
// it names exactly (CB_ERR for none). A nonzero answer refuses the text: the edit shows the
// selected item again.
constexpr int CBEMAXSTRLEN = 260;
constexpr int CBENF_KILLFOCUS = 1;
constexpr int CBENF_RETURN = 2;
constexpr int CBENF_ESCAPE = 3;
constexpr int CBENF_DROPDOWN = 4;
struct NMCBEENDEDITW {
  NMHDR hdr;
  BOOL fChanged = false;
  int iNewSelection = 0;
  Char szText[CBEMAXSTRLEN] = {};
  int iWhy = 0;
};

LRESULT ComboBoxExWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

}  // namespace vcl
