// The popup menu window "#32768": layout of a menu's items, the default (light) painting, the
// window procedure, and what style hooks read from it.
//
// Layout at 96 DPI, scaled to the window's density: a 1-pixel border and 2 pixels of padding
// around the items; each row is the image column (the gutter, 28 pixels or the image width +
// 12), the caption, the shortcut column (right-aligned, 28 pixels after the widest caption)
// and the sub-menu arrow column (20 pixels). Rows are at least 22 pixels high; separators 7.
#include <algorithm>
#include <map>
#include <unordered_map>

#include "host/gdi/GdiDraw.h"
#include "host/win/UiState.h"
#include "host/win/WinInternal.h"
#include "host/win/ctl/MenuInternal.h"

namespace vcl {

namespace menus {

// Copies the top-left z.cx by z.cy pixels of the bitmap onto dc at (x, y) through a temporary
// memory DC. The old selection is restored before the DC is deleted, so the bitmap is not left
// selected in it.
void DrawBitmap(HDC dc, HBITMAP b, int x, int y, TSize z) {
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, AsGdiObj(b));
  BitBlt(dc, x, y, z.cx, z.cy, mem, 0, 0, SRCCOPY);
  SelectObject(mem, old);
  DeleteDC(mem);
}

// Fonts are cached per (dpi, bold) pair and never deleted, so callers must not delete the handle
// they get; a second call with the same pair returns the same handle. The font is the menu font
// from the non-client metrics for that DPI, with only the weight changed for bold.
HFONT MenuFont(UINT dpi, bool bold) {
  static auto* cache = new std::map<std::pair<UINT, bool>, HFONT>;  // process lifetime
  auto key = std::make_pair(dpi, bold);
  auto it = cache->find(key);
  if (it != cache->end()) return it->second;
  NONCLIENTMETRICSW m;
  SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0, dpi);
  LOGFONTW lf = m.lfMenuFont;
  if (bold) lf.lfWeight = FW_BOLD;
  HFONT f = CreateFontIndirectW(lf);
  cache->emplace(key, f);
  return f;
}

namespace {

// Colours of the light painting: background fill, window border, fill for a hot disabled row, and
// the separator line.
constexpr COLORREF kBack = RGB(0xF2, 0xF2, 0xF2);
constexpr COLORREF kBorder = RGB(0xCC, 0xCC, 0xCC);
constexpr COLORREF kHotDisabled = RGB(0xE6, 0xE6, 0xE6);
constexpr COLORREF kSeparator = RGB(0xD7, 0xD7, 0xD7);

// Maps each popup window to its Level. RegisterLevelWindow fills it and LevelOfWindow reads it, so
// a window with no entry paints plain background and ignores tracking messages. The map is
// allocated once and never freed.
std::unordered_map<HWND, Level*>& Windows() {
  static auto* map = new std::unordered_map<HWND, Level*>;
  return *map;
}

// Scales a 96-DPI length to dpi with MulDiv rounding; for example Px(22, 144) is 33.
int Px(int v, UINT dpi) { return MulDiv(v, int(dpi), 96); }

// Splits at the first tab only: "Open\tCtrl+O" gives caption "Open" and shortcut "Ctrl+O". Text
// with no tab leaves the shortcut empty, and any later tabs stay in the shortcut.
void SplitText(const String& text, String& caption, String& shortcut) {
  size_t tab = text.find(u'\t');
  if (tab == String::npos) {
    caption = text;
    shortcut.clear();
  } else {
    caption = text.substr(0, tab);
    shortcut = text.substr(tab + 1);
  }
}

// An empty string is measured as a single space so the height still matches the font, but its
// width is reported as 0. DT_CALCRECT only measures; nothing is drawn.
TSize TextSize(HDC dc, const String& s, UINT flags) {
  TRect r;
  DrawTextW(dc, s.empty() ? String(u" ") : s, &r, DT_SINGLELINE | DT_CALCRECT | flags);
  return {s.empty() ? 0 : r.Width(), r.Height()};
}

// Builds the ODS_ flags the owner receives: selected for the hot row, grayed, disabled, checked
// and default from the item, and NOACCEL while keyboard cues are hidden.
UINT OwnerDrawState(const Level& l, const Item& it, int index) {
  UINT s = 0;
  if (index == l.Hot) s |= ODS_SELECTED;
  if (it.Grayed()) s |= ODS_GRAYED;
  if (it.State & MF_DISABLED) s |= ODS_DISABLED;
  if (it.State & MFS_CHECKED) s |= ODS_CHECKED;
  if (it.State & MFS_DEFAULT) s |= ODS_DEFAULT;
  if (!l.ShowAccel) s |= ODS_NOACCEL;
  return s;
}

// The owner draws the whole row inside its layout rectangle, with hwndItem carrying the menu
// handle. SaveDC and RestoreDC undo any font, colour or clip changes the owner leaves on dc. The
// index must be valid for l.Rects.
void SendDrawItem(const Level& l, const Item& it, int index, HDC dc) {
  DRAWITEMSTRUCT d;
  d.CtlType = ODT_MENU;
  d.itemID = it.Id;
  d.itemAction = ODA_DRAWENTIRE;
  d.itemState = OwnerDrawState(l, it, index);
  d.hwndItem = reinterpret_cast<HWND>(l.Menu);
  d.hDC = dc;
  d.rcItem = l.Rects[size_t(index)];
  d.itemData = it.Data;
  int saved = SaveDC(dc);
  SendMessageW(l.Owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&d));
  RestoreDC(dc, saved);
}

// Packs what DrawItemBitmapOf needs to pass a callback bitmap to the owner, using the same state
// flags as a fully owner-drawn row.
TItemBitmapDraw BitmapDraw(const Level& l, const Item& it, int index, ItemLook look) {
  TItemBitmapDraw how;
  how.Owner = l.Owner;
  how.Menu = l.Menu;
  how.Dpi = l.Dpi;
  how.Look = look;
  how.OwnerDrawState = OwnerDrawState(l, it, index);
  return how;
}

}  // namespace

// Bitmaps that are not callbacks are measured directly. For HBMMENU_CALLBACK the owner is asked
// through WM_MEASUREITEM when again is Yes or the cached size was taken at another DPI. The answer
// is clamped to 32767 and stored with its DPI, so later paints can use KnownItemBitmapSize without
// sending a message.
TSize MeasureItemBitmap(HWND owner, Item& it, UINT dpi, TAskAgain again) {
  if (it.Bitmap != HBMMENU_CALLBACK) return ItemBitmapSize(it.Bitmap, dpi);
  if (again == TAskAgain::Yes || it.OwnerBitmapDpi != dpi) {
    MEASUREITEMSTRUCT mi;
    mi.CtlType = ODT_MENU;
    mi.itemID = it.Id;
    mi.itemData = it.Data;
    if (owner) SendMessageW(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mi));
    it.OwnerBitmapSize = TSize(int(std::min<UINT>(mi.itemWidth, 32767)), int(std::min<UINT>(mi.itemHeight, 32767)));
    it.OwnerBitmapDpi = dpi;
  }
  return it.OwnerBitmapSize;
}

// Sends no messages: a callback bitmap yields whatever size the last MeasureItemBitmap stored.
TSize KnownItemBitmapSize(const Item& it, UINT dpi) {
  return it.Bitmap == HBMMENU_CALLBACK ? it.OwnerBitmapSize : ItemBitmapSize(it.Bitmap, dpi);
}

// Ordinary bitmaps go to DrawItemBitmap. A callback bitmap is drawn by the owner through
// WM_DRAWITEM, with rcItem set to just the bitmap box. Nothing is drawn when there is no owner or
// the box is empty.
void DrawItemBitmapOf(HDC dc, const Item& it, const TRect& box, const TItemBitmapDraw& how) {
  if (it.Bitmap != HBMMENU_CALLBACK) return DrawItemBitmap(dc, it, box, how.Dpi, how.Look);
  if (!how.Owner || box.IsEmpty()) return;
  DRAWITEMSTRUCT d;
  d.CtlType = ODT_MENU;
  d.itemID = it.Id;
  d.itemAction = ODA_DRAWENTIRE;
  d.itemState = how.OwnerDrawState;
  d.hwndItem = reinterpret_cast<HWND>(how.Menu);
  d.hDC = dc;
  d.rcItem = box;
  d.itemData = it.Data;
  int saved = SaveDC(dc);
  SendMessageW(how.Owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&d));
  RestoreDC(dc, saved);
}

namespace {

// Fills r with the frame colour, then fills its inside one pixel in with fill, which leaves a
// one-pixel outline; the inset is not scaled with DPI.
void Frame(HDC dc, const TRect& r, COLORREF frame, COLORREF fill) {
  WmFillSolid(dc, r, frame);
  WmFillSolid(dc, r.Inflated(-1, -1), fill);
}

// Paints one row over the background PaintLevel has already laid down. The order is hot highlight,
// image column, shortcut and caption, then arrow, so later parts draw over the highlight. Rows
// with empty rectangles are skipped.
void PaintItem(Level& l, HDC dc, MenuObject* m, int index) {
  const Item& it = m->Items[size_t(index)];
  const TRect& r = l.Rects[size_t(index)];
  if (r.IsEmpty()) return;
  UINT dpi = l.Dpi;
  if (it.Separator()) {
    // The separator is a line at the row's vertical middle, running from the gutter edge to 2
    // scaled pixels short of the right, and at least one pixel thick.
    int y = r.Top + r.Height() / 2;
    WmFillSolid(dc, TRect(r.Left + l.Gutter, y, r.Right - Px(2, dpi), y + std::max(1, Px(1, dpi))), kSeparator);
    return;
  }
  bool hot = index == l.Hot;
  bool disabled = it.Disabled();
  // Owner-drawn rows get only the plain background; the highlight, check and text are left
  // entirely to the owner.
  if (it.OwnerDraw()) {
    WmFillSolid(dc, r, kBack);
    SendDrawItem(l, it, index, dc);
    return;
  }
  if (hot) {
    if (disabled) WmFillSolid(dc, r, kHotDisabled);
    else Frame(dc, r, kHotFrame, kHotFill);
  }
  // The image column: the item's bitmap or image, else its check mark.
  TRect column(r.Left, r.Top, r.Left + l.Gutter, r.Bottom);
  const TMenuItemImage& img = l.Images[size_t(index)];
  bool checked = (it.State & MFS_CHECKED) != 0;
  TSize imgSize;
  ItemLook look = disabled ? ItemLook::Grayed : ItemLook::Normal;
  // A bitmap item (MFT_BITMAP) shows its bitmap in place of the caption, not in the column.
  const bool columnBitmap = it.Bitmap && !(it.Type & MFT_BITMAP);
  // Which image the column shows: first an item bitmap that is not the caption, else an image-list
  // entry whose index is in range. Otherwise imgSize stays zero.
  if (columnBitmap) imgSize = KnownItemBitmapSize(it, dpi);
  else if (img.Images && img.Index >= 0 && img.Index < ImageList_GetImageCount(img.Images))
    ImageList_GetIconSize(img.Images, &imgSize.cx, &imgSize.cy);
  // The item's own check bitmaps stand for the check mark (hbmpChecked, hbmpUnchecked).
  HBITMAP checkBitmap = checked ? it.CheckedBitmap : it.UncheckedBitmap;
  const TSize checkSize = ItemBitmapSize(checkBitmap, dpi);
  // Centring example: a 28-pixel gutter and a 16-pixel image give x = Left + 6, and a 22-pixel row
  // gives y = Top + 3.
  if (imgSize.cx > 0) {
    int x = column.Left + (column.Width() - imgSize.cx) / 2, y = r.Top + (r.Height() - imgSize.cy) / 2;
    // A checked item that has an image shows its check as a highlight frame 3 scaled pixels around
    // the image, clipped to the row.
    if (checked) {
      TRect box(x - Px(3, dpi), y - Px(3, dpi), x + imgSize.cx + Px(3, dpi), y + imgSize.cy + Px(3, dpi));
      Frame(dc, TRect::Intersect(box, r), kHotFrame, kHotFill);
    }
    if (columnBitmap) DrawItemBitmapOf(dc, it, TRect::FromSize(x, y, imgSize.cx, imgSize.cy), BitmapDraw(l, it, index, look));
    else
      ImageList_DrawEx(img.Images, img.Index, dc, x, y, 0, 0, CLR_NONE, disabled ? CLR_NONE : CLR_DEFAULT,
                       ILD_TRANSPARENT | (disabled ? ILD_BLEND50 : 0));
  } else if (checkSize.cx > 0 && checkSize.cy > 0) {
    // The item's own check bitmap is clipped to the column width and the row height, then centred.
    TSize z{std::min(checkSize.cx, column.Width()), std::min(checkSize.cy, r.Height())};
    DrawItemBitmap(dc, checkBitmap, 0,
                   TRect::FromSize(column.Left + (column.Width() - z.cx) / 2,
                                   r.Top + (r.Height() - z.cy) / 2, z.cx, z.cy),
                   dpi, look);
  } else if (checked) {
    // With no image and no check bitmap, a checked item gets a 16-pixel system check or bullet
    // glyph. The backing frame is drawn only when the row is not hot, because the hot frame
    // already covers it.
    int side = Px(16, dpi);
    TRect box = TRect::FromSize(column.Left + (column.Width() - side) / 2, r.Top + (r.Height() - side) / 2, side, side);
    TRect back = box.Inflated(Px(2, dpi), Px(2, dpi));
    if (!hot) Frame(dc, TRect::Intersect(back, r), kHotFrame, kHotFill);
    UINT glyph = (it.Type & MFT_RADIOCHECK) ? DFCS_MENUBULLET : DFCS_MENUCHECK;
    DrawFrameControl(dc, &box, DFC_MENU, glyph | DFCS_TRANSPARENT | (disabled ? DFCS_INACTIVE : 0));
  }
  String caption, shortcut;
  SplitText(it.Text, caption, shortcut);
  int saved = SaveDC(dc);
  // Inside SaveDC, so the font, background mode and text colour set here do not carry over to the
  // arrow or the next row.
  SelectObject(dc, (it.State & MFS_DEFAULT) ? l.BoldFont : l.Font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_MENUTEXT));
  // The text area runs from TextLeft to ShortcutRight. LayoutLevel gives every row the same
  // values, so shortcuts line up on the right.
  TRect text(r.Left + l.TextLeft, r.Top, l.ShortcutRight, r.Bottom);
  if (!shortcut.empty()) {
    TRect sc = text;
    DrawTextW(dc, shortcut, &sc, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
    // After the right-aligned shortcut is drawn, the caption area is shortened by its width plus
    // 12 scaled pixels, so the ellipsis cuts the caption before it reaches the shortcut.
    text.Right -= TextSize(dc, shortcut, DT_NOPREFIX).cx + Px(12, dpi);
  }
  if (it.Type & MFT_BITMAP) {
    // A bitmap instead of a caption: drawn where the caption would go.
    TSize z = KnownItemBitmapSize(it, dpi);
    DrawItemBitmapOf(dc, it, TRect::FromSize(text.Left, r.Top + (r.Height() - z.cy) / 2, z.cx, z.cy),
                     BitmapDraw(l, it, index, look));
  } else {
    DrawTextW(dc, caption, &text,
              DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | (l.ShowAccel ? 0 : DT_HIDEPREFIX));
  }
  RestoreDC(dc, saved);
  // The arrow is drawn only for a sub-menu that still resolves through LiveMenu, centred in the
  // ArrowWidth column at the row's right end.
  if (LiveMenu(it.SubMenu)) {
    int side = Px(16, dpi);
    TRect a = TRect::FromSize(r.Right - l.ArrowWidth + (l.ArrowWidth - side) / 2, r.Top + (r.Height() - side) / 2,
                              side, side);
    DrawFrameControl(dc, &a, DFC_MENU, DFCS_MENUARROW | DFCS_TRANSPARENT | (disabled ? DFCS_INACTIVE : 0));
  }
}

}  // namespace

// Returns null for a window that was never registered or has been unregistered.
Level* LevelOfWindow(HWND hwnd) {
  auto& w = Windows();
  auto it = w.find(hwnd);
  return it == w.end() ? nullptr : it->second;
}

// The map keeps a pointer, so the Level must stay alive while it is registered and be unregistered
// before it is destroyed.
void RegisterLevelWindow(Level& level) { Windows()[level.Window] = &level; }
void UnregisterLevelWindow(Level& level) { Windows().erase(level.Window); }

// Rebuilds Rects, Images and Size from the current menu, so it must run again whenever items
// change (MenuChanged does this). With no live menu the rectangles are cleared and a 60 by 12
// scaled size is used. A first pass finds the widest image, which fixes the gutter; a second pass
// finds each row's height and the widest caption and shortcut.
void LayoutLevel(Level& l) {
  MenuObject* m = LiveMenu(l.Menu);
  l.Rects.clear();
  l.Images.clear();
  if (!m) {
    l.Size = {Px(60, l.Dpi), Px(12, l.Dpi)};
    return;
  }
  UINT dpi = l.Dpi;
  l.Font = MenuFont(dpi, false);
  l.BoldFont = MenuFont(dpi, true);
  // The border is 3 scaled pixels from the window edge to the rows; PaintLevel draws a one-pixel
  // line inside it.
  l.Border = Px(3, dpi);
  l.ArrowWidth = Px(20, dpi);
  size_t n = m->Items.size();
  l.Images.resize(n);
  l.Rects.resize(n);
  // A memory DC compatible with the screen serves only for text measurement, so no window is
  // needed.
  HDC dc = CreateCompatibleDC(nullptr);
  int imageW = Px(16, dpi), imageH = Px(16, dpi);
  int captionW = 0, shortcutW = 0, ownerW = 0, textH = 0;
  std::vector<int> heights(n, 0);
  for (size_t i = 0; i < n; ++i) {
    Item& it = m->Items[i];
    // Images come from the menu's callback, keyed by menu, position and item data.
    if (m->Images) l.Images[i] = m->Images(l.Menu, UINT(i), it.Data);
    TSize z;
    // Callback bitmaps are measured again on every layout.
    if (it.Bitmap) z = MeasureItemBitmap(l.Owner, it, dpi, TAskAgain::Yes);
    // A caption bitmap does not widen the column; the second pass counts its size toward the
    // caption width instead.
    if (it.Type & MFT_BITMAP) z = TSize();  // in place of the caption, not in the column
    else if (l.Images[i].Images) ImageList_GetIconSize(l.Images[i].Images, &z.cx, &z.cy);
    // Check bitmaps widen the column too, even when the item has an image of its own.
    for (HBITMAP check : {it.CheckedBitmap, it.UncheckedBitmap}) {
      TSize c = ItemBitmapSize(check, dpi);
      z = {std::max(z.cx, c.cx), std::max(z.cy, c.cy)};
    }
    imageW = std::max(imageW, z.cx);
    imageH = std::max(imageH, z.cy);
  }
  // At 96 DPI, 16-pixel images give max(28, 28) = 28, and 24-pixel images give 36.
  int gutter = std::max(Px(28, dpi), imageW + Px(12, dpi));
  for (size_t i = 0; i < n; ++i) {
    const Item& it = m->Items[i];
    if (it.Separator()) {
      heights[i] = Px(7, dpi);
      continue;
    }
    // Owner-drawn rows offer a default height of 22 scaled pixels. The owner's height is clamped
    // to 1..32767, and its width only sets a minimum for the whole menu width.
    if (it.OwnerDraw()) {
      MEASUREITEMSTRUCT mi;
      mi.CtlType = ODT_MENU;
      mi.itemID = it.Id;
      mi.itemHeight = UINT(Px(22, dpi));
      mi.itemData = it.Data;
      SendMessageW(l.Owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mi));
      ownerW = std::max(ownerW, int(std::min<UINT>(mi.itemWidth, 32767)));
      heights[i] = std::clamp(int(mi.itemHeight), 1, 32767);
      continue;
    }
    String caption, shortcut;
    SplitText(it.Text, caption, shortcut);
    SelectObject(dc, (it.State & MFS_DEFAULT) ? l.BoldFont : l.Font);
    TSize c = TextSize(dc, caption, 0);
    if (it.Type & MFT_BITMAP) c = KnownItemBitmapSize(it, dpi);
    TSize k = shortcut.empty() ? TSize{} : TextSize(dc, shortcut, DT_NOPREFIX);
    captionW = std::max(captionW, c.cx);
    shortcutW = std::max(shortcutW, k.cx);
    textH = std::max(textH, c.cy);
    // Row height is the largest of 22 scaled pixels, caption height plus 6, and tallest image plus
    // 6; a 32-pixel image at 96 DPI gives 38.
    heights[i] = std::max({Px(22, dpi), c.cy + Px(6, dpi), imageH + Px(6, dpi)});
  }
  DeleteDC(dc);
  l.Gutter = gutter;
  l.TextLeft = gutter + Px(4, dpi);
  // At 96 DPI with gutter 28, caption 60 and shortcut 40: TextLeft is 32 and inner = 32 + 60 + (28
  // + 40) + 8 + 20 = 188. When no row has a shortcut, the 28-pixel gap is dropped as well.
  int inner = l.TextLeft + captionW + (shortcutW ? Px(28, dpi) + shortcutW : 0) + Px(8, dpi) + l.ArrowWidth;
  inner = std::max({inner, ownerW, Px(40, dpi)});
  int y = l.Border;
  // Rows are stacked from Border downward with no gaps, all inner wide, so ItemAt can test them in
  // order.
  for (size_t i = 0; i < n; ++i) {
    l.Rects[i] = TRect(l.Border, y, l.Border + inner, y + heights[i]);
    y += heights[i];
  }
  // ShortcutRight sits 4 scaled pixels left of the arrow column.
  l.ShortcutRight = l.Border + inner - l.ArrowWidth - Px(4, dpi);
  // The height never falls below twice the border plus 6 scaled pixels, which covers a menu with
  // no items.
  l.Size = {inner + 2 * l.Border, std::max(y + l.Border, 2 * l.Border + Px(6, dpi))};
  (void)textH;
}

// Uses the laid-out Size when the Level has no window. Only rows present in both the item list and
// the layout are painted, so a stale layout does not read past either vector.
void PaintLevel(Level& l, HDC dc) {
  TRect client(0, 0, l.Size.cx, l.Size.cy);
  if (l.Window) GetClientRect(l.Window, &client);
  WmFillSolid(dc, client, kBorder);
  int line = std::max(1, Px(1, l.Dpi));
  WmFillSolid(dc, client.Inflated(-line, -line), kBack);
  MenuObject* m = LiveMenu(l.Menu);
  if (!m) return;
  size_t n = std::min(m->Items.size(), l.Rects.size());
  for (size_t i = 0; i < n; ++i) PaintItem(l, dc, m, int(i));
}

// Invalidates without erasing; an out-of-range index or a Level without a window is ignored.
void InvalidateItem(Level& l, int index) {
  if (!l.Window || index < 0 || size_t(index) >= l.Rects.size()) return;
  InvalidateRect(l.Window, &l.Rects[size_t(index)], false);
}

// Returns the first row whose rectangle holds p, or -1 for the border or outside. Separators are
// returned like any other row.
int ItemAt(const Level& l, TPoint p) {
  for (size_t i = 0; i < l.Rects.size(); ++i)
    if (l.Rects[i].Contains(p)) return int(i);
  return -1;
}

// Lays out the level showing m again, drops a hot index that no longer exists, then resizes the
// window in place and repaints all of it. Menus not currently shown are ignored.
void MenuChanged(MenuObject* m) {
  if (!m || !m->Shown) return;
  Level& l = *m->Shown;
  LayoutLevel(l);
  if (l.Hot >= int(l.Rects.size())) l.Hot = -1;
  if (l.Window) {
    SetWindowPos(l.Window, nullptr, 0, 0, l.Size.cx, l.Size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(l.Window, nullptr, true);
  }
}

}  // namespace menus

// The popup never takes activation and treats its whole area as client. Tracking messages reach
// the tracker only when the window has a registered Level.
LRESULT MenuWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  using namespace menus;
  Level* l = LevelOfWindow(hwnd);
  switch (msg) {
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_NCHITTEST: return HTCLIENT;
    case WM_ERASEBKGND: return 1;  // the painting covers everything
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (l) {
        PaintLevel(*l, dc);
      } else {
        TRect r;
        GetClientRect(hwnd, &r);
        WmFillSolid(dc, r, kBack);
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      if (l) PaintLevel(*l, reinterpret_cast<HDC>(wp));
      return 0;
    case WM_TIMER:
      if (l) TrackerOnTimer(*l, wp);
      return 0;
    case WM_QUERYUISTATE:
      // Painters over the default painting (style hooks) follow the same rule as PaintItem.
      if (l) return l->ShowAccel ? 0 : UISF_HIDEACCEL;
      return DefWindowProcW(hwnd, msg, wp, lp);
    // Answered from the Level; without one, the menu is null and the hot item is -1.
    case MN_GETHMENU: return l ? reinterpret_cast<LRESULT>(l->Menu) : 0;
    case MN_GETHOTITEM: return l ? l->Hot : -1;
    case MN_SELECTITEM:
      // wp carries the item index; going through intptr_t keeps -1 as -1.
      if (l) TrackerSelect(*l, int(std::intptr_t(wp)));
      return 0;
    case MN_DBLCLK:
      if (l) TrackerChoose(*l, int(std::intptr_t(wp)));
      return 0;
    case MN_MOUSEMOVE:
      if (l) TrackerMouseAtCursor();
      return 0;
    case WM_CANCELMODE:
      if (l) TrackerCancel();
      return 0;
    case WM_CAPTURECHANGED:
      if (l) TrackerCaptureLost(hwnd);
      return 0;
    default: return DefWindowProcW(hwnd, msg, wp, lp);
  }
}

// A snapshot for style hooks: one entry per row present in both the items and the layout, with
// text already split and flags decoded. An unregistered window or a dead menu yields an empty
// vector.
std::vector<TMenuWindowItem> GetMenuWindowItems(HWND hwnd) {
  using namespace menus;
  std::vector<TMenuWindowItem> out;
  Level* l = LevelOfWindow(hwnd);
  MenuObject* m = l ? LiveMenu(l->Menu) : nullptr;
  if (!m) return out;
  size_t n = std::min(m->Items.size(), l->Rects.size());
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const Item& it = m->Items[i];
    TMenuWindowItem w;
    SplitText(it.Text, w.Text, w.ShortCut);
    w.Rect = l->Rects[i];
    w.Separator = it.Separator();
    w.Hot = int(i) == l->Hot;
    w.Disabled = it.Disabled();
    w.Checked = (it.State & MFS_CHECKED) != 0;
    w.RadioCheck = (it.Type & MFT_RADIOCHECK) != 0;
    w.HasSubMenu = LiveMenu(it.SubMenu) != nullptr;
    w.Default = (it.State & MFS_DEFAULT) != 0;
    w.OwnerDraw = it.OwnerDraw();
    w.Images = l->Images[i].Images;
    w.ImageIndex = l->Images[i].Index;
    w.Bitmap = it.Bitmap;
    out.push_back(std::move(w));
  }
  return out;
}

// Returns a default result for an unknown window, a dead menu or an out-of-range index. Unlike
// GetMenuWindowItems, it checks only the item count, not the layout.
TMenuWindowItemBitmaps GetMenuWindowItemBitmaps(HWND hwnd, int index) {
  using namespace menus;
  TMenuWindowItemBitmaps out;
  Level* l = LevelOfWindow(hwnd);
  MenuObject* m = l ? LiveMenu(l->Menu) : nullptr;
  if (!m || index < 0 || size_t(index) >= m->Items.size()) return out;
  const Item& it = m->Items[size_t(index)];
  out.Bitmap = it.Bitmap;
  out.BitmapCaption = (it.Type & MFT_BITMAP) != 0;
  out.CheckedBitmap = it.CheckedBitmap;
  out.UncheckedBitmap = it.UncheckedBitmap;
  out.Data = it.Data;
  return out;
}

// Returns 0 for a window without a Level.
int MenuWindowBorder(HWND hwnd) {
  menus::Level* l = menus::LevelOfWindow(hwnd);
  return l ? l->Border : 0;
}

// Hands one owner-drawn row back to its owner on the caller's DC. A row that is not owner-drawn, a
// null dc or an invalid index does nothing.
void DrawMenuWindowOwnerItem(HWND hwnd, int index, HDC dc) {
  using namespace menus;
  Level* l = LevelOfWindow(hwnd);
  MenuObject* m = l ? LiveMenu(l->Menu) : nullptr;
  if (!m || !dc || index < 0 || size_t(index) >= std::min(m->Items.size(), l->Rects.size())) return;
  const Item& it = m->Items[size_t(index)];
  if (it.OwnerDraw()) SendDrawItem(*l, it, index, dc);
}

}  // namespace vcl
