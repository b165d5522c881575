// The images behind cursors and icons: the monochrome masks of the standard cursors (drawn at
// the system cursor size from outlines in a 32-pixel cell), GetIconInfo, which hands out
// copies of a cursor's or icon's mask and colour bitmaps with its hot spot, and
// CreateIconIndirect, which makes a cursor or icon from such bitmaps.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/gdi/GdiInternal.h"
#include "host/win/WinInternal.h"
#include "host/win/WinUser.h"

namespace vcl {

namespace {

constexpr int kCell = 32;  // the design cell of the standard cursors

// A standard cursor drawn in the design cell: `ink` pixels in the cursor's main colour, then a
// one-pixel outline of the other colour around them, as the usual cursors have.
struct TCursorDesign {
  std::vector<bool> Ink = std::vector<bool>(kCell * kCell, false);
  bool WhiteInk = false;  // white shape with a black outline (else black with a white one)
  TPoint HotSpot;

  void Plot(int x, int y) {
    if (x >= 0 && y >= 0 && x < kCell && y < kCell) Ink[size_t(y * kCell + x)] = true;
  }
  // A straight stroke `width` pixels thick from (x0, y0) to (x1, y1).
  void Line(int x0, int y0, int x1, int y1, int width = 1) {
    int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= steps; ++i) {
      int x = steps ? x0 + (x1 - x0) * i / steps : x0;
      int y = steps ? y0 + (y1 - y0) * i / steps : y0;
      for (int d = 0; d < width; ++d) {
        if (std::abs(x1 - x0) >= std::abs(y1 - y0)) Plot(x, y + d - width / 2);
        else Plot(x + d - width / 2, y);
      }
    }
  }
  // A filled polygon (pixel centres inside by the even-odd rule).
  void Polygon(std::initializer_list<TPoint> points) {
    std::vector<TPoint> p(points);
    for (int y = 0; y < kCell; ++y)
      for (int x = 0; x < kCell; ++x) {
        double px = x + 0.5, py = y + 0.5;
        bool inside = false;
        for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
          if ((p[i].Y > py) != (p[j].Y > py) &&
              px < double(p[j].X - p[i].X) * (py - p[i].Y) / double(p[j].Y - p[i].Y) + p[i].X)
            inside = !inside;
        }
        if (inside) Plot(x, y);
      }
  }
  // A ring of the given radius and thickness around (cx, cy) (pixel centres).
  void Ring(double cx, double cy, double radius, double thickness) {
    for (int y = 0; y < kCell; ++y)
      for (int x = 0; x < kCell; ++x) {
        double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
        if (d <= radius && d >= radius - thickness) Plot(x, y);
      }
  }
  // An arrow head pointing from (x, y) in direction (dx, dy) (each -1, 0 or 1).
  void Head(int x, int y, int dx, int dy, int size = 4) {
    for (int i = 0; i <= size; ++i) {
      // A row across the direction, widening away from the tip.
      int bx = x - dx * i, by = y - dy * i;
      if (dx != 0 && dy != 0) {
        Line(bx, by, bx + dx * i, by, 1);
        Line(bx, by, bx, by + dy * i, 1);
      } else if (dx != 0) {
        Line(bx, by - i, bx, by + i);
      } else {
        Line(bx - i, by, bx + i, by);
      }
    }
  }
};

void ArrowShape(TCursorDesign& d) {
  d.WhiteInk = true;
  d.Polygon({{0, 0}, {0, 17}, {4, 13}, {7, 19}, {9, 18}, {6, 12}, {11, 12}});
  d.Plot(0, 0);  // the tip, on the polygon's edge, is the hot spot
}

TCursorDesign Design(int id) {
  TCursorDesign d;
  switch (id) {
    case IDC_ARROW: ArrowShape(d); break;
    case IDC_IBEAM:
      d.HotSpot = {8, 9};
      d.Line(8, 1, 8, 17);
      d.Line(5, 1, 11, 1);
      d.Line(5, 17, 11, 17);
      break;
    case IDC_WAIT:
      d.HotSpot = {8, 11};
      d.WhiteInk = true;
      d.Polygon({{2, 2}, {15, 2}, {9, 11}, {15, 20}, {2, 20}, {8, 11}});
      d.Line(1, 1, 16, 1);
      d.Line(1, 21, 16, 21);
      break;
    case IDC_CROSS:
      d.HotSpot = {10, 10};
      d.Line(10, 1, 10, 19);
      d.Line(1, 10, 19, 10);
      break;
    case IDC_UPARROW:
      d.HotSpot = {6, 1};
      d.Head(6, 1, 0, -1, 5);
      d.Line(6, 5, 6, 20, 3);
      break;
    case IDC_SIZENWSE:
      d.HotSpot = {9, 9};
      d.Line(3, 3, 15, 15, 2);
      d.Head(2, 2, -1, -1);
      d.Head(16, 16, 1, 1);
      break;
    case IDC_SIZENESW:
      d.HotSpot = {9, 9};
      d.Line(15, 3, 3, 15, 2);
      d.Head(16, 2, 1, -1);
      d.Head(2, 16, -1, 1);
      break;
    case IDC_SIZEWE:
      d.HotSpot = {11, 5};
      d.Line(2, 5, 20, 5, 2);
      d.Head(1, 5, -1, 0);
      d.Head(21, 5, 1, 0);
      break;
    case IDC_SIZENS:
      d.HotSpot = {5, 11};
      d.Line(5, 2, 5, 20, 2);
      d.Head(5, 1, 0, -1);
      d.Head(5, 21, 0, 1);
      break;
    case IDC_SIZEALL:
      d.HotSpot = {11, 11};
      d.Line(2, 11, 20, 11, 2);
      d.Line(11, 2, 11, 20, 2);
      d.Head(1, 11, -1, 0);
      d.Head(21, 11, 1, 0);
      d.Head(11, 1, 0, -1);
      d.Head(11, 21, 0, 1);
      break;
    case IDC_NO:
      d.HotSpot = {10, 10};
      d.Ring(10.5, 10.5, 9.5, 3);
      d.Line(4, 4, 16, 16, 3);
      break;
    case IDC_HAND:
      d.HotSpot = {6, 1};
      d.WhiteInk = true;
      d.Polygon({{5, 1}, {8, 1}, {8, 8}, {16, 9}, {17, 16}, {15, 21}, {6, 21}, {1, 13}, {2, 11},
                 {5, 13}});
      break;
    case IDC_APPSTARTING:
      ArrowShape(d);
      d.Polygon({{15, 12}, {24, 12}, {20, 17}, {24, 22}, {15, 22}, {19, 17}});
      break;
    case IDC_HELP:
      ArrowShape(d);
      d.Ring(19.5, 9.5, 4, 2);
      d.Line(19, 13, 19, 16, 2);
      d.Line(19, 19, 19, 20, 2);
      break;
    default: break;
  }
  return d;
}

// The cursor's masks at `size` pixels: a 1-bit bitmap `size` wide and twice as high, the AND
// mask on top (1: the screen shows through) and the XOR mask below (1: white).
BitmapObject* StandardCursorMask(int id, int size) {
  TCursorDesign d = Design(id);
  auto ink = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < kCell && y < kCell && d.Ink[size_t(y * kCell + x)];
  };
  HBITMAP mask = CreateBitmap(size, size * 2, 1, 1, nullptr);
  if (!mask) return nullptr;
  auto set = [&](int x, int y) {
    BYTE* row = BitmapRow(mask, y);
    row[x >> 3] = BYTE(row[x >> 3] | (0x80 >> (x & 7)));
  };
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Nearest design pixel; the outline is every pixel next to the ink.
      int cx = x * kCell / size, cy = y * kCell / size;
      bool isInk = ink(cx, cy);
      bool outline = false;
      if (!isInk)
        for (int dy = -1; dy <= 1 && !outline; ++dy)
          for (int dx = -1; dx <= 1 && !outline; ++dx) outline = ink(cx + dx, cy + dy);
      if (!isInk && !outline) {
        set(x, y);  // transparent: AND 1, XOR 0
        continue;
      }
      bool white = isInk == d.WhiteInk;
      if (white) set(x, size + y);
    }
  return mask;
}

// A copy of a bitmap (same depth, rows and colour table).
HBITMAP CopyBitmapObject(BitmapObject* b) {
  if (!b) return nullptr;
  BITMAPINFO bi{};
  bi.bmiHeader.biWidth = b->Width;
  bi.bmiHeader.biHeight = -b->Height;
  bi.bmiHeader.biBitCount = WORD(b->BitsPerPixel);
  HBITMAP copy = b->BitsPerPixel == 1 ? CreateBitmap(b->Width, b->Height, 1, 1, nullptr)
                                       : CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, nullptr);
  if (!copy) return nullptr;
  if (b->Surface) cairo_surface_flush(b->Surface);
  for (int y = 0; y < b->Height; ++y)
    std::memcpy(BitmapRow(copy, y), BitmapRow(b, y), size_t(std::min(copy->Stride, b->Stride)));
  copy->Palette = b->Palette;
  if (copy->Surface) cairo_surface_mark_dirty(copy->Surface);
  return copy;
}

// The AND mask of a 32-bit image: 1 where the image is fully transparent.
HBITMAP MaskFromAlpha(BitmapObject* image) {
  HBITMAP mask = CreateBitmap(image->Width, image->Height, 1, 1, nullptr);
  if (!mask) return nullptr;
  if (image->Surface) cairo_surface_flush(image->Surface);
  for (int y = 0; y < image->Height; ++y) {
    const BYTE* src = BitmapRow(image, y);
    BYTE* row = BitmapRow(mask, y);
    for (int x = 0; x < image->Width; ++x) {
      std::uint32_t px;
      std::memcpy(&px, src + size_t(x) * 4, 4);
      if ((px >> 24) == 0) row[x >> 3] = BYTE(row[x >> 3] | (0x80 >> (x & 7)));
    }
  }
  return mask;
}

bool IsStandardCursorId(int id) { return id > 0 && id < 0x10000; }

}  // namespace

BOOL GetIconInfo(HICON icon, ICONINFO* info) {
  if (!icon || !info) return false;
  *info = ICONINFO{};
  info->fIcon = icon->IsIcon;
  info->xHotspot = DWORD(std::max(0, icon->HotSpot.X));
  info->yHotspot = DWORD(std::max(0, icon->HotSpot.Y));
  if (icon->Mask) {
    info->hbmMask = CopyBitmapObject(icon->Mask);
    info->hbmColor = CopyBitmapObject(icon->Image);
  } else if (icon->Image) {
    info->hbmColor = CopyBitmapObject(icon->Image);
    info->hbmMask = MaskFromAlpha(icon->Image);
  } else if (IsStandardCursorId(icon->StandardId)) {
    // Drawn afresh at the current system cursor size (the size follows the system DPI).
    int size = std::max(1, GetSystemMetrics(SM_CXCURSOR));
    info->hbmMask = StandardCursorMask(icon->StandardId, size);
    TPoint hot = Design(icon->StandardId).HotSpot;
    info->xHotspot = DWORD(hot.X * size / kCell);
    info->yHotspot = DWORD(hot.Y * size / kCell);
  } else {
    return false;  // a standard icon has no image of its own
  }
  if (!info->hbmMask || (icon->Image && !info->hbmColor)) {
    if (info->hbmMask) DeleteObject(info->hbmMask);
    if (info->hbmColor) DeleteObject(info->hbmColor);
    *info = ICONINFO{};
    return false;
  }
  return true;
}

HICON CreateIconIndirect(const ICONINFO* info) {
  if (!info || !info->hbmMask) return nullptr;
  // A monochrome cursor's mask holds the AND and XOR masks one above the other.
  if (!info->hbmColor && info->hbmMask->Height % 2 != 0) return nullptr;
  if (info->hbmColor && (info->hbmColor->Width != info->hbmMask->Width ||
                         info->hbmColor->Height != info->hbmMask->Height))
    return nullptr;
  auto* c = new CursorObject;
  c->IsIcon = info->fIcon;
  if (info->fIcon) {
    c->HotSpot = {info->hbmMask->Width / 2,
                  (info->hbmColor ? info->hbmMask->Height : info->hbmMask->Height / 2) / 2};
  } else {
    c->HotSpot = {int(std::min<DWORD>(info->xHotspot, 0x7FFF)),
                  int(std::min<DWORD>(info->yHotspot, 0x7FFF))};
  }
  c->Mask = CopyBitmapObject(info->hbmMask);
  c->Image = CopyBitmapObject(info->hbmColor);
  if (!c->Mask || (info->hbmColor && !c->Image)) {
    DestroyCursor(c);
    return nullptr;
  }
  return c;
}

}  // namespace vcl
