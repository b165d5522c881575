/*
 * Draws and measures styled popup-menu items and tooltips from the style's menu and tooltip
 * elements, using 96-dpi pixel amounts scaled by Px wherever the style reports no element size.
 * StyledMenuItemOf gathers a menu window's item together with its bitmaps.
 * DrawStyledMenuBackground lays down the border, background and gutter, and DrawStyledMenuItem
 * then draws each row over them. DrawStyledMenuItem and MeasureStyledMenuItem take the gutter, the
 * 8-px text insets, the 12-px shortcut gap and the arrow column from the same helpers. Tooltips
 * are drawn and measured from the content margins of tttStandardNormal.
 */
#include "host/themes/StyledMenu.h"

#include <algorithm>
#include <map>

#include "host/gdi/GdiDraw.h"
#include "host/gdi/GdiInternal.h"
#include "host/gdi/GdiText.h"
#include "host/win/ctl/MenuBitmaps.h"
#include "host/win/ctl/Menus.h"

namespace vcl {

namespace {

// MulDiv rounds to nearest, so Px(8, 144) = 12 and Px(1, 144) = 2.
int Px(int v96, int dpi) { return MulDiv(v96, dpi, 96); }

TThemedElementDetails Menu(TThemedMenu m) { return GetElementDetails(m); }

// Each dimension that the style fails to give, or gives as zero, is replaced by the scaled
// fallback: {22, 22} at 120 dpi gives 28 x 28 (27.5 rounded).
TSize SizeOf(TCustomStyleServices* s, const TThemedElementDetails& d, int dpi, TSize fallback96) {
  TSize z;
  if (!s->GetElementSize(nullptr, d, esActual, z, dpi)) z = {};
  if (z.cx <= 0) z.cx = Px(fallback96.cx, dpi);
  if (z.cy <= 0) z.cy = Px(fallback96.cy, dpi);
  return z;
}

// Integer halving puts an odd spare pixel below and to the right; a size larger than the area
// spills out equally on both sides.
TRect Centered(const TRect& area, TSize z) {
  return TRect::FromSize(area.Left + (area.Width() - z.cx) / 2, area.Top + (area.Height() - z.cy) / 2, z.cx, z.cy);
}

// A bold version of a font, made once per font.
HFONT BoldOf(HFONT f) {
  // Keyed by font handle; each bold font is created on the first request for its base font and
  // returned unchanged afterwards.
  static auto* cache = new std::map<HFONT, HFONT>;  // process lifetime, like the fonts it knows
  auto it = cache->find(f);
  if (it != cache->end()) return it->second;
  LOGFONTW lf;
  GetObject(f, &lf);
  lf.lfWeight = FW_BOLD;
  HFONT b = CreateFontIndirectW(lf);
  cache->emplace(f, b);
  return b;
}

// The arrow column is reserved by drawing and measuring for every item, whether or not it has a
// sub-menu.
int ArrowWidth(TCustomStyleServices* s, int dpi) { return SizeOf(s, Menu(tmPopupSubMenuNormal), dpi, {16, 16}).cx; }

// Splits "Open\tCtrl+O" into caption and shortcut when no shortcut was given apart.
void SplitCaption(const TStyledMenuItem& item, String& caption, String& shortcut) {
  caption = item.Text;
  shortcut = item.ShortCut;
  // Only the first tab splits. The caption is cut there even when ShortCut was given: Text
  // "Open\tCtrl+O" with ShortCut "F3" gives "Open" and "F3".
  size_t tab = caption.find(u'\t');
  if (tab != String::npos) {
    if (shortcut.empty()) shortcut = caption.substr(tab + 1);
    caption.resize(tab);
  }
}

menus::ItemLook LookOf(const TStyledMenuItem& item) {
  return item.Disabled ? menus::ItemLook::Grayed : menus::ItemLook::Normal;
}

// The check background, as large as the style makes it but clear of the rows above and below,
// and at least around `inner`.
void DrawCheckBackground(HDC dc, TCustomStyleServices* s, const TStyledMenuItem& item,
                         const TRect& column, int dpi, TSize inner = {}) {
  TThemedMenu back = item.Disabled ? tmPopupCheckBackgroundDisabled : tmPopupCheckBackgroundNormal;
  const TRect& r = item.Rect;
  TSize z = SizeOf(s, Menu(back), dpi, {22, 22});
  // Grows the background to at least the inner glyph plus 3 px on each side.
  z = {std::max(z.cx, inner.cx + 2 * Px(3, dpi)), std::max(z.cy, inner.cy + 2 * Px(3, dpi))};
  int fit = r.Height() - 2 * Px(2, dpi);
  // When too tall for the row less 2 px above and below, both sides shrink by the excess: a 22 x
  // 22 background in a 20-px row at 96 dpi (fit 16) becomes 16 x 16, never below 1.
  if (z.cy > fit) z = {std::max(1, z.cx - (z.cy - fit)), std::max(1, fit)};
  z.cx = std::min(z.cx, column.Width());
  s->DrawElement(dc, Menu(back), Centered(column, z), nullptr, dpi);
}

}  // namespace

TStyledMenuItem StyledMenuItemOf(HWND menuWindow, int index, const TMenuWindowItem& w) {
  TStyledMenuItem s;
  s.Text = w.Text;
  s.ShortCut = w.ShortCut;
  s.Rect = w.Rect;
  s.Separator = w.Separator;
  s.Hot = w.Hot;
  s.Disabled = w.Disabled;
  s.Checked = w.Checked;
  s.RadioCheck = w.RadioCheck;
  s.HasSubMenu = w.HasSubMenu;
  s.Default = w.Default;
  s.Images = w.Images;
  s.ImageIndex = w.ImageIndex;
  // The bitmaps are not in TMenuWindowItem; they are fetched from the menu window by index.
  const TMenuWindowItemBitmaps b = GetMenuWindowItemBitmaps(menuWindow, index);
  s.Bitmap = b.Bitmap;
  s.BitmapCaption = b.BitmapCaption;
  s.BitmapData = b.Data;
  s.CheckedBitmap = b.CheckedBitmap;
  s.UncheckedBitmap = b.UncheckedBitmap;
  return s;
}

bool DrawStyledMenuItemBitmap(HDC dc, TCustomStyleServices* s, const TStyledMenuItem& item,
                              const TRect& column, int dpi) {
  if (!dc || !s) return false;
  // A bitmap standing for the caption is drawn in the text area by DrawStyledMenuItem, so only a
  // gutter bitmap is considered here.
  HBITMAP own = item.BitmapCaption ? nullptr : item.Bitmap;
  TSize z = menus::ItemBitmapSize(own, UINT(dpi));
  HBITMAP b = own;
  ULONG_PTR data = item.BitmapData;
  // With no usable own bitmap, the check or unchecked bitmap of the item's state is used, without
  // the item's bitmap data.
  if (z.cx <= 0 || z.cy <= 0) {
    b = item.Checked ? item.CheckedBitmap : item.UncheckedBitmap;
    data = 0;
    z = menus::ItemBitmapSize(b, UINT(dpi));
  }
  if (!b || z.cx <= 0 || z.cy <= 0) return false;
  // Clipped to the gutter's width and the row's height.
  z = {std::min(z.cx, column.Width()), std::min(z.cy, item.Rect.Height())};
  // The check background is fitted around the item's own bitmap only; behind a check bitmap it
  // keeps the style's size.
  if (item.Checked) DrawCheckBackground(dc, s, item, column, dpi, b == own ? z : TSize{});
  menus::DrawItemBitmap(dc, b, data, Centered(column, z), UINT(dpi), LookOf(item),
                        ColorToRGB(StyledMenuItemTextColor(s, item.Hot, item.Disabled)));
  return true;
}

int StyledMenuGutterWidth(TCustomStyleServices* s, int dpi) {
  TSize gutter = SizeOf(s, Menu(tmPopupGutter), dpi, {0, 0});
  TSize check = SizeOf(s, Menu(tmPopupCheckBackgroundNormal), dpi, {22, 22});
  // At 96 dpi, with no gutter size and a 22-px check background: max(0, 28, 24) = 28.
  return std::max({gutter.cx, check.cx + Px(6, dpi), Px(24, dpi)});
}

TColor StyledMenuItemTextColor(TCustomStyleServices* s, bool hot, bool disabled) {
  TThemedMenu d = disabled ? (hot ? tmPopupItemDisabledHot : tmPopupItemDisabled) : hot ? tmPopupItemHot : tmPopupItemNormal;
  TColor c;
  // A style names its disabled menu text as a font colour; the disabled item element mostly has
  // no text colour of its own and inherits the enabled one, which would make disabled entries
  // look enabled.
  if (disabled) {
    // clNone means the style names no disabled colour, so the element and font colours below are
    // tried.
    c = s->GetStyleFontColor(sfPopupMenuItemTextDisabled);
    if (c != clNone) return c;
  }
  if (s->GetElementColor(Menu(d), ecTextColor, c)) return c;
  return s->GetStyleFontColor(hot ? sfPopupMenuItemTextHot : sfPopupMenuItemTextNormal);
}

int StyledMenuBorderWidth(TCustomStyleServices* s, int dpi) {
  TColor c;
  // One scaled pixel, at least 1, only when the borders element has a border colour; otherwise 0.
  return s->GetElementColor(Menu(tmPopupBorders), ecBorderColor, c) ? std::max(1, Px(1, dpi)) : 0;
}

void DrawStyledMenuBackground(HDC dc, TCustomStyleServices* s, const TRect& itemArea, int dpi, const TRect* window) {
  if (!dc || !s) return;
  // The border goes first so that the background, drawn over the item area, covers its inside.
  if (window) s->DrawElement(dc, Menu(tmPopupBorders), *window, nullptr, dpi);
  s->DrawElement(dc, Menu(tmPopupBackground), itemArea, nullptr, dpi);
  TRect gutter(itemArea.Left, itemArea.Top, itemArea.Left + StyledMenuGutterWidth(s, dpi), itemArea.Bottom);
  s->DrawElement(dc, Menu(tmPopupGutter), gutter, nullptr, dpi);
}

void DrawStyledMenuItem(HDC dc, TCustomStyleServices* s, const TStyledMenuItem& item, int dpi, HFONT font) {
  const TRect& r = item.Rect;
  if (!dc || !s || r.IsEmpty()) return;
  int gutter = StyledMenuGutterWidth(s, dpi);
  if (item.Separator) {
    // The separator runs from 4 px past the gutter to 4 px short of the right edge.
    s->DrawElement(dc, Menu(tmPopupSeparator), TRect(r.Left + gutter + Px(4, dpi), r.Top, r.Right - Px(4, dpi), r.Bottom),
                   nullptr, dpi);
    return;
  }
  if (item.Hot) {
    TRect hot = r;
    // The hot highlight is inset 2 px at each side.
    hot.Inflate(-Px(2, dpi), 0);
    s->DrawElement(dc, Menu(item.Disabled ? tmPopupItemDisabledHot : tmPopupItemHot), hot, nullptr, dpi);
  }
  TRect column(r.Left, r.Top, r.Left + gutter, r.Bottom);
  // As the plain menu: the item's bitmap before its image, a check bitmap for the mark.
  bool image = DrawStyledMenuItemBitmap(dc, s, item, column, dpi) ||
               (item.Images && item.ImageIndex >= 0 &&
                s->DrawIcon(dc, Menu(item.Disabled ? tmPopupItemDisabled : tmPopupItemNormal),
                            column, item.Images, item.ImageIndex, dpi));
  if (item.Checked && !image) {
    DrawCheckBackground(dc, s, item, column, dpi);
    TThemedMenu mark = item.RadioCheck ? (item.Disabled ? tmPopupBulletDisabled : tmPopupBulletNormal)
                                       : (item.Disabled ? tmPopupCheckMarkDisabled : tmPopupCheckMarkNormal);
    s->DrawElement(dc, Menu(mark), Centered(column, SizeOf(s, Menu(mark), dpi, {16, 16})), nullptr, dpi);
  }
  int arrow = ArrowWidth(s, dpi);
  if (item.HasSubMenu) {
    TThemedMenu sub = item.Disabled ? tmPopupSubMenuDisabled : tmPopupSubMenuNormal;
    TSize z = SizeOf(s, Menu(sub), dpi, {16, 16});
    s->DrawElement(dc, Menu(sub), Centered(TRect(r.Right - arrow - Px(4, dpi), r.Top, r.Right - Px(4, dpi), r.Bottom), z),
                   nullptr, dpi);
  }
  String caption, shortcut;
  SplitCaption(item, caption, shortcut);
  // SaveDC/RestoreDC put back the caller's font, background mode and text colour.
  int saved = SaveDC(dc);
  HFONT base = font ? font : AsFont(GetCurrentObject(dc, OBJ_FONT));
  SelectObject(dc, item.Default && base ? BoldOf(base) : base);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ColorToRGB(StyledMenuItemTextColor(s, item.Hot, item.Disabled)));
  TRect text(r.Left + gutter + Px(8, dpi), r.Top, r.Right - arrow - Px(8, dpi), r.Bottom);
  if (!shortcut.empty()) {
    TRect sc = text;
    // The shortcut is drawn right-aligned first, then measured so that the caption stops short of
    // it: a 40-px shortcut at 96 dpi moves the caption's right edge 52 px left.
    DrawTextW(dc, shortcut, &sc, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
    TRect ext = text;
    DrawTextW(dc, shortcut, &ext, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    text.Right -= ext.Width() + Px(12, dpi);
  }
  if (item.BitmapCaption) {
    TSize z = menus::ItemBitmapSize(item.Bitmap, UINT(dpi));
    // A caption bitmap is clipped to the text width (0 when that is negative) and the row height,
    // left-aligned and centred vertically.
    z = {std::min(z.cx, std::max(0, text.Width())), std::min(z.cy, r.Height())};
    menus::DrawItemBitmap(dc, item.Bitmap, item.BitmapData,
                          TRect::FromSize(text.Left, r.Top + (r.Height() - z.cy) / 2, z.cx, z.cy),
                          UINT(dpi), LookOf(item),
                          ColorToRGB(StyledMenuItemTextColor(s, item.Hot, item.Disabled)));
  } else {
    // Without DT_NOPREFIX, "&" underlines the accelerator; DT_HIDEPREFIX keeps the gap but hides
    // the underline.
    DrawTextW(dc, caption, &text,
              DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS |
                  (item.HideAccel ? DT_HIDEPREFIX : 0));
  }
  RestoreDC(dc, saved);
}

TSize MeasureStyledMenuItem(HDC dc, TCustomStyleServices* s, const TStyledMenuItem& item, int dpi, HFONT font) {
  // A separator asks for no width; its height is the element's, or 7 px.
  if (item.Separator) return {0, SizeOf(s, Menu(tmPopupSeparator), dpi, {0, 7}).cy};
  String caption, shortcut;
  SplitCaption(item, caption, shortcut);
  int saved = SaveDC(dc);
  HFONT base = font ? font : AsFont(GetCurrentObject(dc, OBJ_FONT));
  SelectObject(dc, item.Default && base ? BoldOf(base) : base);
  TRect c, k;
  // An empty caption is measured as a space, so the row still gets a text height.
  DrawTextW(dc, caption.empty() ? String(u" ") : caption, &c, DT_SINGLELINE | DT_CALCRECT);
  if (!shortcut.empty()) DrawTextW(dc, shortcut, &k, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
  RestoreDC(dc, saved);
  // A bitmap standing for the caption replaces the caption's extent and no longer counts as a
  // gutter glyph.
  TSize own = menus::ItemBitmapSize(item.Bitmap, UINT(dpi)), glyph = own;
  if (item.BitmapCaption) {
    c = TRect::FromSize(0, 0, own.cx, own.cy);
    glyph = {};
  }
  for (HBITMAP check : {item.CheckedBitmap, item.UncheckedBitmap})
    glyph.cy = std::max(glyph.cy, menus::ItemBitmapSize(check, UINT(dpi)).cy);
  TElementMargins m;
  if (!s->GetElementMargins(dc, Menu(tmPopupItemNormal), emContent, m, dpi)) m = {};
  // At 96 dpi with gutter 28, caption 60, shortcut 40 and arrow 16: 28+8+60+12+40+8+16+4 = 176.
  int w = StyledMenuGutterWidth(s, dpi) + Px(8, dpi) + c.Width() + (k.IsEmpty() ? 0 : Px(12, dpi) + k.Width()) +
          Px(8, dpi) + ArrowWidth(s, dpi) + Px(4, dpi);
  // The height is the tallest of: the text with the item's content margins plus 4 px, the check
  // background, 22 px, and the tallest glyph plus 3 px above and below.
  int h = std::max({c.Height() + m.cyTopHeight + m.cyBottomHeight + Px(4, dpi),
                    SizeOf(s, Menu(tmPopupCheckBackgroundNormal), dpi, {22, 22}).cy, Px(22, dpi),
                    glyph.cy + Px(6, dpi)});
  return {w, h};
}

void DrawStyledToolTip(HDC dc, TCustomStyleServices* s, const TRect& r, StringView text, int dpi) {
  if (!dc || !s || r.IsEmpty()) return;
  auto d = GetElementDetails(tttStandardNormal);
  // Only a style whose element has transparent parts gets the fill underneath.
  if (s->HasTransparentParts(d)) {
    // Rounded corners in a square window: what shows through is the tooltip colour.
    HBRUSH b = CreateSolidBrush(ColorToRGB(s->GetSystemColor(clInfoBk)));
    FillRect(dc, &r, b);
    DeleteObject(b);
  }
  s->DrawElement(dc, d, r, nullptr, dpi);
  if (text.empty()) return;
  TRect content;
  s->GetElementContentRect(dc, d, r, content, dpi);
  // An empty content rectangle falls back to the whole tooltip.
  if (content.Width() <= 0 || content.Height() <= 0) content = r;
  TColor color;
  if (!s->GetElementColor(d, ecTextColor, color)) color = s->GetStyleFontColor(sfWindowTextNormal);
  TRect ext = content;
  UINT format = DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS;
  // Measured with DT_CALCRECT first to learn the wrapped height; only spare height is split above
  // the text, so taller text starts at the content top.
  s->DrawText(dc, d, text, ext, format | DT_CALCRECT, color, dpi);
  TRect t = content;
  if (ext.Height() < content.Height()) t.Top += (content.Height() - ext.Height()) / 2;
  s->DrawText(dc, d, text, t, format, color, dpi);
}

TSize MeasureStyledToolTip(HDC dc, TCustomStyleServices* s, StringView text, int maxWidth, int dpi) {
  auto d = GetElementDetails(tttStandardNormal);
  TElementMargins m;
  if (!s->GetElementMargins(dc, d, emContent, m, dpi)) m = {};
  // At least 1 px, so wrapping always has a width even when the margins exceed maxWidth.
  int inner = std::max(1, maxWidth - m.cxLeftWidth - m.cxRightWidth);
  TRect ext(0, 0, inner, 0);
  if (!text.empty()) DrawTextW(dc, text, &ext, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS | DT_CALCRECT);
  // For empty text nothing is measured, so the width is the wrap width plus margins and the height
  // is the margins alone.
  return {ext.Width() + m.cxLeftWidth + m.cxRightWidth, ext.Height() + m.cyTopHeight + m.cyBottomHeight};
}

}  // namespace vcl
