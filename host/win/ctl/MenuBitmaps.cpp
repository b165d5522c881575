// Item bitmaps of menus: the size and drawing of an item's bitmap, the predefined HBMMENU_*
// ones (caption buttons, bare caption glyphs, a window's small icon) drawn by the menu itself
// at the density of the menu, so they stay whole pixels at any scale, and check bitmaps.
#include "host/win/ctl/MenuBitmaps.h"

#include <algorithm>
#include <cstdlib>

#include "host/gdi/GdiDraw.h"
#include "host/win/Messages.h"
#include "host/win/WinInternal.h"
#include "host/win/ctl/MenuInternal.h"

namespace vcl {

namespace menus {

namespace {

std::intptr_t Code(HBITMAP b) { return reinterpret_cast<std::intptr_t>(b); }

bool BarButton(HBITMAP b) { return Code(b) >= 2 && Code(b) <= 7; }

// The DFCS_CAPTION* glyph of a predefined bitmap other than the system icon.
UINT CaptionGlyph(HBITMAP b) {
  switch (Code(b)) {
    case 2:
    case 9: return DFCS_CAPTIONRESTORE;
    case 3:
    case 7:
    case 11: return DFCS_CAPTIONMIN;
    case 10: return DFCS_CAPTIONMAX;
    default: return DFCS_CAPTIONCLOSE;
  }
}

HICON SmallIconOf(HWND hwnd) {
  HICON icon = nullptr;
  if (hwnd && IsWindow(hwnd)) {
    icon = reinterpret_cast<HICON>(SendMessageW(hwnd, WM_GETICON, ICON_SMALL, 0));
    if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrW(hwnd, GCLP_HICONSM));
    if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrW(hwnd, GCLP_HICON));
  }
  return icon ? icon : LoadIconW(nullptr, IDI_APPLICATION);
}

}  // namespace

bool PredefinedBitmap(HBITMAP b) {
  std::intptr_t c = Code(b);
  return c == -1 || (c >= 1 && c <= 11 && c != 4);
}

TSize ItemBitmapSize(HBITMAP b, UINT dpi) {
  if (!b) return {};
  if (PredefinedBitmap(b)) {
    if (b == HBMMENU_CALLBACK) return {};  // the owner's to measure: MeasureItemBitmap
    if (b == HBMMENU_SYSTEM || BarButton(b))
      return {GetSystemMetricsForDpi(SM_CXMENUSIZE, dpi), GetSystemMetricsForDpi(SM_CYMENUSIZE, dpi)};
    int side = GetSystemMetricsForDpi(SM_CXMENUCHECK, dpi);
    return {side, side};
  }
  BITMAP bm;
  if (!GetObject(b, &bm)) return {};
  return {bm.bmWidth, std::abs(bm.bmHeight)};
}

void DrawItemBitmap(HDC dc, HBITMAP b, ULONG_PTR itemData, const TRect& box, UINT dpi,
                    ItemLook look, COLORREF ink) {
  if (!b || box.IsEmpty()) return;
  if (!PredefinedBitmap(b)) {
    DrawBitmap(dc, b, box.Left, box.Top, box.Size());
    return;
  }
  if (b == HBMMENU_CALLBACK) return;  // the owner's to draw: DrawItemBitmapOf
  if (b == HBMMENU_SYSTEM) {
    int side = std::min({GetSystemMetricsForDpi(SM_CXSMICON, dpi), box.Width(), box.Height()});
    DrawIconEx(dc, box.Left + (box.Width() - side) / 2, box.Top + (box.Height() - side) / 2,
               SmallIconOf(reinterpret_cast<HWND>(itemData)), side, side, 0, nullptr, DI_NORMAL);
    return;
  }
  TRect r = box;
  UINT state = CaptionGlyph(b);
  if (Code(b) == 6 || Code(b) == 7 || look == ItemLook::Grayed) state |= DFCS_INACTIVE;
  if (!BarButton(b)) state |= DFCS_FLAT | DFCS_TRANSPARENT;  // the glyph alone
  else if (look == ItemLook::Pushed) state |= DFCS_PUSHED;
  if (!BarButton(b) && ink != CLR_INVALID && !(state & DFCS_INACTIVE)) {
    // The frame control draws glyphs in the button text colour: lent the ink for this one.
    const COLORREF text = GetSysColor(COLOR_BTNTEXT);
    SetSysColor(COLOR_BTNTEXT, ink);
    DrawFrameControl(dc, &r, DFC_CAPTION, state);
    SetSysColor(COLOR_BTNTEXT, text);
    return;
  }
  DrawFrameControl(dc, &r, DFC_CAPTION, state);
}

}  // namespace menus

}  // namespace vcl
