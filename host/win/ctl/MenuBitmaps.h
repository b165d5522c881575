// Item bitmaps of menus, as the menu window draws them: an item's own bitmap (hbmpItem), the
// predefined HBMMENU_* ones and check bitmaps. Painters of menu windows (style hooks) call these
// so a styled menu shows the same bitmaps as the plain one.
#pragma once
#include "host/win/WinUser.h"

namespace vcl {

namespace menus {

enum class ItemLook { Normal, Grayed, Pushed };

// Whether `b` is one of the predefined HBMMENU_* values rather than a bitmap.
bool PredefinedBitmap(HBITMAP b);
// The size a bitmap takes at a density: its own for a real bitmap, the menu metrics for the
// predefined ones; empty for none, a freed bitmap or HBMMENU_CALLBACK.
TSize ItemBitmapSize(HBITMAP b, UINT dpi);
// Draws bitmap `b` into `box` (its size). `itemData` is the item's data: for HBMMENU_SYSTEM the
// window whose small icon is shown. `ink` colours the bare caption glyphs (HBMMENU_POPUP_*) of an
// enabled item, a styled menu's text colour; CLR_INVALID leaves them in the button text colour.
void DrawItemBitmap(HDC dc, HBITMAP b, ULONG_PTR itemData, const TRect& box, UINT dpi,
                    ItemLook look, COLORREF ink = CLR_INVALID);

}  // namespace menus

// The bitmaps an item shows in its check column when not checked and when checked (nullptr:
// nothing, and the check mark when checked). MF_BYCOMMAND or MF_BYPOSITION in `flags`.
BOOL SetMenuItemBitmaps(HMENU menu, UINT item, UINT flags, HBITMAP unchecked, HBITMAP checked);

// The bitmaps item `index` of an open menu window ("#32768") shows; all empty for another window
// or index.
struct TMenuWindowItemBitmaps {
  HBITMAP Bitmap = nullptr;           // the item's own bitmap, real or HBMMENU_*
  bool BitmapCaption = false;         // MFT_BITMAP: the bitmap stands in place of the caption
  HBITMAP CheckedBitmap = nullptr;    // drawn for the check mark when checked
  HBITMAP UncheckedBitmap = nullptr;  // drawn in the check column when not checked
  ULONG_PTR Data = 0;                 // the item's data (HBMMENU_SYSTEM: the window of the icon)
};
TMenuWindowItemBitmaps GetMenuWindowItemBitmaps(HWND menuWindow, int index);

}  // namespace vcl
