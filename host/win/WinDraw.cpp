// Small drawing helpers of the window manager's own painting (frames, scroll bars, carets).
#include <algorithm>
#include <cstdint>
#include <vector>

#include "host/gdi/GdiDraw.h"
#include "host/win/WinInternal.h"

namespace vcl {

// The SOURCE operator replaces the target's pixels, alpha included, instead of blending, so the
// fill is opaque. A dead DC, an empty rectangle or a DC without a cairo context draws nothing.
void WmFillSolid(HDC dc, const TRect& r, COLORREF color) {
  if (!LiveDc(dc) || r.IsEmpty()) return;
  cairo_t* cr = dc->Cairo();
  if (!cr) return;
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0,
                       GetBValue(color) / 255.0);
  cairo_rectangle(cr, r.Left, r.Top, r.Width(), r.Height());
  cairo_fill(cr);
  cairo_restore(cr);
  dc->EndDraw();
}

void WmFillRect(HDC dc, const TRect& r, HBRUSH brush) {
  if (!brush) return;
  auto v = reinterpret_cast<std::uintptr_t>(brush);
  // Values 1 to COLOR_COUNT stand for a system colour index plus 1. For example, the value 6
  // becomes GetSysColorBrush(5).
  if (v > 0 && v <= std::uintptr_t(COLOR_COUNT)) brush = GetSysColorBrush(int(v) - 1);
  if (brush->Style == BS_NULL) return;
  COLORREF c = brush->Color;
  // The DC brush colour overrides the brush's own colour, and a system colour index, checked after
  // it, overrides both.
  if (brush->UsesDcColor) c = dc->DcBrushColor;
  if (brush->SysColorIndex >= 0) c = GetSysColor(brush->SysColorIndex);
  WmFillSolid(dc, r, c);
}

namespace {

// The caption font of a density, created once.
HFONT CaptionFont(UINT dpi) {
  // Kept for the whole process, like the stock fonts.
  static auto* cache = new std::vector<std::pair<UINT, HFONT>>;
  // The cache is searched linearly and keeps one font per density.
  auto& fonts = *cache;
  for (auto& [d, f] : fonts)
    if (d == dpi) return f;
  NONCLIENTMETRICSW m;
  SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0, dpi);
  HFONT f = CreateFontIndirectW(m.lfCaptionFont);
  fonts.push_back({dpi, f});
  return f;
}

void DrawIconIn(HICON icon, HDC dc, const TRect& r) {
  // The icon image is stretched to fill r exactly; its aspect ratio is not kept.
  if (icon && icon->Image) {
    cairo_surface_t* src = BitmapSurface(icon->Image);
    cairo_t* cr = dc->Cairo();
    if (!src || !cr) return;
    cairo_save(cr);
    cairo_translate(cr, r.Left, r.Top);
    cairo_scale(cr, double(r.Width()) / icon->Image->Width, double(r.Height()) / icon->Image->Height);
    cairo_set_source_surface(cr, src, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    dc->EndDraw();
    return;
  }
  // The generic application icon: a small window with a blue title bar.
  int u = std::max(1, r.Width() / 16);
  TRect f = r;
  f.Inflate(-u, -2 * u);
  WmFillSolid(dc, f, RGB(96, 96, 96));
  TRect in = f;
  in.Inflate(-u, -u);
  WmFillSolid(dc, in, RGB(255, 255, 255));
  WmFillSolid(dc, TRect(in.Left, in.Top, in.Right, in.Top + 3 * u), RGB(0, 120, 215));
}

}  // namespace

void DrawWindowIcon(WindowObject* w, HDC dc, const TRect& r) {
  // The order is: the window's small icon, its big icon, the class's small icon, then the class
  // icon. With none, the generic icon is drawn.
  HICON icon = w->IconSmall ? w->IconSmall : w->IconBig;
  if (!icon) icon = w->Class->IconSm ? w->Class->IconSm : w->Class->Icon;
  DrawIconIn(icon, dc, r);
}

BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT, HBRUSH, UINT flags) {
  if (!LiveDc(dc) || !icon) return false;
  // A size of 0 takes the system icon size when DI_DEFAULTSIZE is set or the icon has no image.
  // Otherwise it takes the image's own size.
  if (cx == 0) cx = (flags & DI_DEFAULTSIZE) || !icon->Image ? GetSystemMetrics(SM_CXICON) : icon->Image->Width;
  if (cy == 0) cy = (flags & DI_DEFAULTSIZE) || !icon->Image ? GetSystemMetrics(SM_CYICON) : icon->Image->Height;
  DrawIconIn(icon, dc, TRect::FromSize(x, y, cx, cy));
  return true;
}

BOOL DrawStateW(HDC dc, HBRUSH, void* callback, LPARAM data, WPARAM, int x, int y, int cx, int cy,
                UINT flags) {
  // The low four bits give the kind and the rest the state. Callbacks, other kinds and other
  // states fail with ERROR_INVALID_PARAMETER.
  const UINT kind = flags & 0x000F, state = flags & 0x7FF0;
  if (!LiveDc(dc) || callback || (kind != DST_ICON && kind != DST_BITMAP) ||
      (state != DSS_NORMAL && state != DSS_DISABLED))
    return Fail(ERROR_INVALID_PARAMETER);
  HICON icon = kind == DST_ICON ? reinterpret_cast<HICON>(data) : nullptr;
  HBITMAP bmp = kind == DST_BITMAP ? reinterpret_cast<HBITMAP>(data) : nullptr;
  if (bmp && !LiveObject(bmp)) return false;
  if (kind == DST_ICON && !icon) return Fail(ERROR_INVALID_PARAMETER);
  // A size of 0 or less takes the image's natural size.
  if (cx <= 0) cx = icon ? (icon->Image ? icon->Image->Width : GetSystemMetrics(SM_CXICON)) : bmp->Width;
  if (cy <= 0) cy = icon ? (icon->Image ? icon->Image->Height : GetSystemMetrics(SM_CYICON)) : bmp->Height;
  // The image at its place, over transparent black in a 32-bit copy.
  void* bits = nullptr;
  HBITMAP copy = CreateDIB32(cx, cy, &bits);
  if (!copy) return false;
  HDC mem = CreateCompatibleDC(dc);
  SelectObject(mem, copy);
  if (icon) {
    DrawIconIn(icon, mem, TRect(0, 0, cx, cy));
  } else {
    HDC src = CreateCompatibleDC(dc);
    SelectObject(src, bmp);
    StretchBlt(mem, 0, 0, cx, cy, src, 0, 0, bmp->Width, bmp->Height, SRCCOPY);
    DeleteDC(src);
  }
  mem->BeginDraw();
  auto* px = static_cast<std::uint32_t*>(bits);
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  if (state == DSS_NORMAL) {
    // Bitmaps are blended with constant alpha 255 and no per-pixel alpha, so they are copied
    // opaque. Icons keep their own alpha.
    AlphaBlend(dc, x, y, cx, cy, mem, 0, 0, cx, cy, icon ? blend : BLENDFUNCTION{AC_SRC_OVER, 0, 255, 0});
  } else {
    // The shape is, for an icon, each pixel of alpha 0x80 or more; for a bitmap, each pixel that
    // is not white.
    std::vector<bool> shape(size_t(cx) * size_t(cy));
    for (size_t i = 0; i < shape.size(); ++i)
      shape[i] = icon ? (px[i] >> 24) >= 0x80 : (px[i] & 0xFFFFFFu) != 0xFFFFFFu;
    // The shape is drawn twice: highlight offset by (1, 1) first, then shadow at (x, y) on top of
    // it. This gives the embossed disabled look.
    for (int pass = 0; pass < 2; ++pass) {
      const std::uint32_t c = OpaquePixel(GetSysColor(pass == 0 ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW));
      for (size_t i = 0; i < shape.size(); ++i) px[i] = shape[i] ? c : 0u;
      mem->EndDraw();
      AlphaBlend(dc, x + (pass == 0 ? 1 : 0), y + (pass == 0 ? 1 : 0), cx, cy, mem, 0, 0, cx, cy, blend);
    }
  }
  DeleteDC(mem);
  DeleteObject(copy);
  return true;
}

// SaveDC and RestoreDC put back the font, text colour and background mode. DT_NOPREFIX draws '&'
// literally, and overlong titles end in an ellipsis.
void DrawCaptionText(HDC dc, const TRect& r, const String& text, COLORREF color, UINT dpi) {
  if (text.empty() || r.IsEmpty()) return;
  int saved = SaveDC(dc);
  SelectObject(dc, CaptionFont(dpi));
  SetTextColor(dc, color);
  SetBkMode(dc, TRANSPARENT);
  TRect t = r;
  DrawTextW(dc, text, &t, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX | DT_LEFT);
  RestoreDC(dc, saved);
}

}  // namespace vcl
