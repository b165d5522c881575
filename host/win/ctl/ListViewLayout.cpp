// The list view's layout: metrics at the window's DPI, the rectangles of items in the four
// views, the report header placed by HDM_LAYOUT, hit testing, and scrolling (report view by
// rows and pixels, list view by columns, the icon views by pixels).
//
// Where things sit: outside icon view a check box is C = round(13 x scale) square, 2 pixels
// after the item's left edge; the image cell follows 2 pixels later (4 in report view); the
// label follows the image. In small-icon view the image cell includes the check box's slot. In
// icon view the image is centred, moved right by C div 2 + 1 when check boxes show, with the
// box left of it, and the label sits below. The library's painting over the items relies on
// these places.
#include <algorithm>

#include "host/gdi/GdiText.h"
#include "host/gdi/ImageList.h"
#include "host/win/WinUser.h"
#include "host/win/ctl/ControlParts.h"
#include "host/win/ctl/Header.h"
#include "host/win/ctl/ListViewState.h"

namespace vcl::lv {

namespace {

bool IconView(const ListState& s) { return ViewOf(s) == LVS_ICON; }
bool Report(const ListState& s) { return ViewOf(s) == LVS_REPORT; }

// The list's font is selected into a screen DC and the old object is put back before the DC is
// released; the result is the font's full height in pixels, measured again on every call.
int LineHeight(ListState& s) {
  HDC dc = GetDC(nullptr);
  auto old = SelectObject(dc, FontOf(s));
  TEXTMETRICW tm;
  GetTextMetricsW(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return int(tm.tmHeight);
}

// The widest caption, measured once per change (owner data: a fixed width, since measuring a
// million callback texts would cost what the list must not).
int WidestText(ListState& s) {
  // A negative value marks the cache as stale, and UpdateMetrics sets it to -1. An empty list
  // caches 0, which still counts as measured.
  if (s.WidestText >= 0) return s.WidestText;
  int w = 0;
  if (OwnerData(s)) {
    // With owner data the texts come from callbacks, so a fixed width of 120 logical pixels is
    // used.
    w = Scale(s, 120);
  } else {
    HDC dc = GetDC(nullptr);
    auto old = SelectObject(dc, FontOf(s));
    // Only the captions (sub-item 0) are measured, so a longer sub-item text in another column
    // does not widen list or small-icon cells.
    for (int i = 0; i < Count(s); ++i) {
      StringView t = TextOf(s, i, 0);
      TSize size;
      GetTextExtentPoint32W(dc, t.data(), int(t.size()), &size);
      w = std::max(w, int(size.cx));
    }
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
  }
  s.WidestText = w;
  return w;
}

// Lead is the space before an item's first part; Gap is the space between the image and the label.
// Both are 2 logical pixels.
int Lead(const ListState& s) { return Scale(s, 2); }
int Gap(const ListState& s) { return Scale(s, 2); }

// The width of a cell in list and small-icon views.
int CellWidth(ListState& s) {
  // An explicit list column width (above 0) is used as it stands, with no clamping.
  if (ViewOf(s) == LVS_LIST && s.ListColumnWidth > 0) return s.ListColumnWidth;
  // For example, if Scale leaves values unchanged, there are no check boxes, small icons are 16
  // pixels and the widest caption is 100: 2 + 16 + 2 + 100 + 6 = 126, inside both clamps. A
  // 200-pixel caption gives 226, which stays 226 in list view but is cut to 150 in small-icon
  // view.
  int w = Lead(s) + (HasCheckBoxes(s) ? CheckSize(s) + 3 : 0) + IconSize(s.Small).cx + Gap(s) + WidestText(s) + 6;
  // Small icons sit in a grid of narrower cells; longer captions end in an ellipsis.
  return std::clamp(w, Scale(s, 40), ViewOf(s) == LVS_LIST ? Scale(s, 400) : Scale(s, 150));
}

// The image area of icon view: room for the image, or for a check box without one.
int IconAreaHeight(ListState& s) {
  // With 32-pixel large icons and a 13-pixel box at 96 DPI this gives 32 + 4 + 4 = 40. Without an
  // image list but with check boxes, the box's height holds the area open.
  return std::max(IconSize(s.Large).cy, HasCheckBoxes(s) ? CheckSize(s) : 0) + 4 + Scale(s, 4);
}

// Icon view: the cell and the image area's height.
TSize IconCell(ListState& s) {
  TSize is = IconSize(s.Large);
  // With 32-pixel icons, max(75, 32 + 43) = 75 at 96 DPI; check boxes add the box and 4 more, e.g.
  // 75 + 13 + 4 = 92.
  int w = std::max(Scale(s, 75), is.cx + Scale(s, 43)) + (HasCheckBoxes(s) ? CheckSize(s) + 4 : 0);
  // Room is left for two text lines, matching the two-line cap Geometry places on the labels of
  // unfocused items.
  int h = Scale(s, 2) + IconAreaHeight(s) + 2 * LineHeight(s) + Scale(s, 10);
  return TSize(w, h);
}


}  // namespace

// The value is the one UpdateMetrics last stored, so it is meaningful only after that has run.
int CheckSize(const ListState& s) { return s.CheckSide; }
bool HasCheckBoxes(const ListState& s) { return (s.ExStyle & LVS_EX_CHECKBOXES) != 0; }

TSize IconSize(HIMAGELIST list) {
  int cx = 0, cy = 0;
  // A null list, or one whose size query fails, gives 0 x 0, so callers treat a missing image list
  // as an image with no width.
  if (list && !ImageList_GetIconSize(list, &cx, &cy)) cx = cy = 0;
  return TSize(cx, cy);
}

int TextWidth(ListState& s, StringView text) {
  HDC dc = GetDC(nullptr);
  auto old = SelectObject(dc, FontOf(s));
  TSize size;
  GetTextExtentPoint32W(dc, text.data(), int(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return size.cx;
}

// Row height, check size and the cached caption width all derive from the DPI, font, image lists
// and check-box style, so they go stale when any of these change until this runs again.
void UpdateMetrics(ListState& s) {
  // A style may draw its check box larger than the classic one: rows and cells make room for it.
  const int classic = MulDiv(13, int(GetDpiForWindow(s.Hwnd)), 96);
  // The classic box is 13 pixels at 96 DPI scaled by the window's DPI (26 at 192 DPI). It is only
  // a fallback for the themed part size.
  const TSize box = ControlPartSize(s.Hwnd, TControlPart::CheckBox, cpsChecked, TSize(classic, classic));
  // The larger side is kept, so a part that is not square still fits into a square slot.
  s.CheckSide = std::max(box.cx, box.cy);
  int h = LineHeight(s) + Scale(s, 3);
  h = std::max(h, IconSize(s.Small).cy + 1);
  h = std::max(h, IconSize(s.StateList).cy + 1);
  if (HasCheckBoxes(s)) h = std::max(h, CheckSize(s) + 4);
  // An odd height is rounded up to the next even one: for example 19 becomes 20 because h & 1 adds
  // 1. A height is never below 1.
  s.ItemHeight = std::max(1, h + (h & 1));
  // The next WidestText call re-measures with the current font.
  s.WidestText = -1;
}

// ---- columns and the header -----------------------------------------------------------------

int HeaderHeight(ListState& s) { return Report(s) ? s.HeaderH : 0; }

void LayoutHeader(ListState& s) {
  // Without a header window nothing changes, not even HeaderH.
  if (!s.Header) return;
  bool show = Report(s) && !(StyleOf(s) & LVS_NOCOLUMNHEADER);
  if (!show) {
    // A zero height makes rows start at the top of the client.
    s.HeaderH = 0;
    if (IsWindowVisible(s.Header)) ShowWindow(s.Header, SW_HIDE);
    return;
  }
  TRect area = Client(s);
  // The layout area starts HPos pixels left of the client, so the header's items line up with the
  // column cells, which are also drawn shifted by -HPos.
  area.Left -= s.HPos;  // the header scrolls with the columns
  WINDOWPOS pos;
  HDLAYOUT layout{&area, &pos};
  SendMessageW(s.Header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout));
  // The header's handler runs inside SendMessage and may destroy the list or its header, so
  // neither is touched after that.
  if (s.Dead || !s.Header) return;
  // HeaderHeight returns this value, and every report row's y is offset by it.
  s.HeaderH = pos.cy;
  SetWindowPos(s.Header, nullptr, pos.x, pos.y, pos.cx, pos.cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

const std::vector<int>& ColumnOrder(ListState& s) {
  // The cached order is kept until it is marked dirty or the number of columns changes. The
  // returned reference is s.Order itself, so a later rebuild changes what earlier callers see.
  if (!s.OrderDirty && s.Order.size() == s.Columns.size()) return s.Order;
  s.OrderDirty = false;
  s.Order.resize(s.Columns.size());
  for (size_t i = 0; i < s.Order.size(); ++i) s.Order[i] = int(i);
  // The identity order stays unless the header holds exactly as many items as there are columns,
  // so a header that is out of step never supplies a short or overlong order.
  if (s.Header && !s.Order.empty() &&
      int(SendMessageW(s.Header, HDM_GETITEMCOUNT, 0, 0)) == int(s.Order.size()))
    SendMessageW(s.Header, HDM_GETORDERARRAY, s.Order.size(), reinterpret_cast<LPARAM>(s.Order.data()));
  return s.Order;
}

int ColumnLeft(ListState& s, int column, const std::vector<int>& order) {
  // Widths are summed in display order, starting at -HPos. For example, with order {2, 0, 1} and
  // widths 50, 80 and 60 for columns 0, 1 and 2, column 0 starts at 60 when HPos is 0. A column
  // not in the order gets the total width.
  int x = -s.HPos;
  for (int c : order) {
    if (c == column) return x;
    x += s.Columns[size_t(c)].Width;
  }
  return x;
}

int ColumnsWidth(const ListState& s) {
  int w = 0;
  for (const Column& c : s.Columns) w += c.Width;
  return w;
}

// ---- geometry --------------------------------------------------------------------------------

int RowsPerColumn(ListState& s) {
  // Only whole rows count: a client height of 200 with a 24-pixel header and 20-pixel rows gives
  // 176 / 20 = 8. The result is at least 1 even for a tiny client.
  int h = Client(s).Height() - HeaderHeight(s);
  return std::max(1, h / std::max(1, s.ItemHeight));
}

int PerRow(ListState& s) {
  int cw = IconView(s) ? IconCell(s).cx : CellWidth(s);
  // There is at least one cell per row, even when the client is narrower than a cell.
  return std::max(1, Client(s).Width() / std::max(1, cw));
}

namespace {

// The parts of an item laid out from its left edge x0 over the row [y, y + h).
void RowParts(ListState& s, ItemGeometry& g, int i, int x0, int y, int h, int cellRight) {
  DWORD view = ViewOf(s);
  int c = CheckSize(s);
  TSize is = IconSize(s.Small);
  int x = x0 + Lead(s);
  // A state image list without the check-box style also reserves a slot, which then has the state
  // image's width instead of the check box's.
  bool checks = HasCheckBoxes(s) || s.StateList;
  int slot = s.StateList && !HasCheckBoxes(s) ? IconSize(s.StateList).cx : c;
  // In small-icon view the Icon rectangle begins at the slot, and the image is drawn State.Width()
  // + 3 pixels in; DrawImage relies on this.
  if (view == LVS_SMALLICON) {
    int iconLeft = x;
    if (checks) {
      g.State = TRect(iconLeft + 1, y, iconLeft + 1 + slot, y + h);
      x += slot + 3;
    }
    g.Icon = TRect(iconLeft, y, x + is.cx, y + h);
    x = g.Icon.Right;
  } else {
    if (checks) {
      g.State = TRect(x, y, x + slot, y + h);
      // The gap after the slot is 4 pixels in report view and 2 elsewhere.
      x = g.State.Right + (view == LVS_REPORT ? 4 : 2);
    }
    g.Icon = TRect(x, y, x + is.cx, y + h);
    x = g.Icon.Right;
  }
  // The gap before the label is added only when the small image list gives a nonzero width.
  if (is.cx) x += Gap(s);
  // The label never starts past the cell's right edge, unless the image itself already ends past
  // it.
  x = std::min(x, std::max(cellRight, g.Icon.Right));
  if (view == LVS_REPORT) {
    g.Label = TRect(x, y, std::max(x, cellRight), y + h);
    bool fullRow = (s.ExStyle & LVS_EX_FULLROWSELECT) != 0;
    // Full-row selection reads g.Bounds.Right, so Bounds must be set before RowParts runs;
    // Geometry's report case does this.
    g.Select = TRect(g.Label.Left, y, fullRow ? g.Bounds.Right : g.Label.Right, y + h);
  } else {
    // The label ends 2 pixels past the caption, and never past the item.
    StringView text = TextOf(s, i, 0);
    // The label is the caption's width plus 2, cut at the cell's right edge.
    int tw = TextWidth(s, text);
    g.Label = TRect(x, y, std::min(x + tw + 2, std::max(x, cellRight)), y + h);
    // An empty caption gets a 20-pixel selection area, so its highlight and focus rectangle still
    // have width.
    int extra = text.empty() ? 20 : 4;
    g.Select = TRect(g.Label.Left, y, std::min(g.Label.Right + extra, std::max(x, cellRight)), y + h);
  }
}

}  // namespace

ItemGeometry Geometry(ListState& s, int i) {
  ItemGeometry g;
  DWORD view = ViewOf(s);
  int h = s.ItemHeight;
  switch (view) {
    case LVS_REPORT: {
      const auto& order = ColumnOrder(s);
      // In report view Top counts rows, so the row of item i sits (i - Top) rows below the header.
      int y = HeaderHeight(s) + (i - s.Top) * h;
      // The item's parts follow column 0 wherever it has been dragged in the display order.
      int x0 = s.Columns.empty() ? -s.HPos : ColumnLeft(s, 0, order);
      int w0 = s.Columns.empty() ? 0 : s.Columns[0].Width;
      // Bounds cover every column, so full-row selection and sub-item hit tests reach past column
      // 0.
      g.Bounds = TRect(-s.HPos, y, -s.HPos + ColumnsWidth(s), y + h);
      RowParts(s, g, i, x0, y, h, x0 + w0);
      // A zero-width first column leaves its parts empty at its edge.
      g.State = TRect::Intersect(g.State, TRect(x0, y, x0 + w0, y + h)).IsEmpty() ? TRect() : g.State;
      // HitTest skips an empty State, so a state rectangle cleared here can never report the state
      // icon.
      break;
    }
    case LVS_LIST: {
      int rows = RowsPerColumn(s), cw = CellWidth(s);
      // List view fills columns from top to bottom, and Top counts columns. For example, with 8
      // rows, item 19 is in column 2, row 3; with Top 1 it sits one cell width in, 3 rows down.
      int col = i / rows, row = i % rows;
      int x = (col - s.Top) * cw, y = row * h;
      g.Bounds = TRect(x, y, x + cw, y + h);
      RowParts(s, g, i, x, y, h, x + cw);
      break;
    }
    case LVS_SMALLICON: {
      int per = PerRow(s), cw = CellWidth(s);
      // Small-icon view fills rows from left to right, and Top is a pixel offset.
      int x = (i % per) * cw, y = (i / per) * h - s.Top;
      g.Bounds = TRect(x, y, x + cw, y + h);
      RowParts(s, g, i, x, y, h, x + cw);
      break;
    }
    default: {
      TSize cell = IconCell(s);
      int per = PerRow(s);
      // Icon view uses the same row-major order, with IconCell's size and Top in pixels.
      int x = (i % per) * cell.cx, y = (i / per) * cell.cy - s.Top;
      TSize is = IconSize(s.Large);
      int c = CheckSize(s);
      bool checks = HasCheckBoxes(s);
      // The Icon rectangle spans the full cell width; DrawImage centres the image inside it.
      g.Icon = TRect(x, y + Scale(s, 2), x + cell.cx, y + Scale(s, 2) + IconAreaHeight(s));
      // The label: wrapped below the image, two lines unless the item is focused.
      int pad = Scale(s, 2);
      // The text rectangle starts with no height; only its width and top are used below.
      TRect text(x + pad, g.Icon.Bottom, x + cell.cx - pad, g.Icon.Bottom);
      StringView caption = TextOf(s, i, 0);
      HDC dc = GetDC(nullptr);
      auto old = SelectObject(dc, FontOf(s));
      // The caption is wrapped at the text width less 4, and a zero width is raised to 1 so
      // DT_CALCRECT has something to wrap at.
      TRect calc(0, 0, std::max(1, text.Width() - 4), 0);
      DrawTextW(dc, caption, &calc, DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_CENTER);
      SelectObject(dc, old);
      ReleaseDC(nullptr, dc);
      int line = LineHeight(s);
      // The wrapped height is rounded up to whole lines: 40 pixels at 16 per line gives 3. Every
      // item except the focused one is then capped at 2 lines.
      int lines = std::max(1, (calc.Height() + line - 1) / std::max(1, line));
      if (i != s.Focus) lines = std::min(lines, 2);
      // The label is as wide as the wider of the wrapped and single-line widths plus 6, but never
      // wider than the text area.
      int wide = std::min(text.Width(), std::max(calc.Width(), TextWidth(s, caption)) + 6);
      int mid = (text.Left + text.Right) / 2;
      g.Label = TRect(mid - wide / 2, text.Top, mid - wide / 2 + wide, text.Top + lines * line + 2);
      // A focused label with more than two lines makes Bounds taller than the cell.
      g.Bounds = TRect(x, y, x + cell.cx, std::max(g.Label.Bottom, y + cell.cy));
      if (checks) {
        if (is.cx) {
          // This is the x that DrawImage uses for icon view, so the box sits 3 pixels left of
          // where the image is drawn, and spans from the image area's top to the label's top.
          int imageX = (g.Icon.Left + g.Icon.Right) / 2 + c / 2 + 1 - is.cx / 2;
          g.State = TRect(imageX - c - 3, g.Icon.Top, imageX - 3, g.Label.Top);
        } else {
          // Without an image the box is centred on a point c + 2 left of the cell's middle, and is
          // c + 3 wide.
          int centre = (g.Bounds.Left + g.Bounds.Right) / 2 - (c + 2);
          g.State = TRect(centre - (c + 3) / 2, g.Bounds.Top, centre - (c + 3) / 2 + c + 3, g.Label.Top);
        }
      }
      // Select is the label itself in icon view, so highlights and focus rectangles surround only
      // the caption.
      g.Select = g.Label;
      break;
    }
  }
  return g;
}

TRect SubItemRect(ListState& s, int i, int column, const std::vector<int>& order) {
  // The row's y uses the same formula as report-view Geometry. The column must be a valid index
  // into Columns.
  int y = HeaderHeight(s) + (i - s.Top) * s.ItemHeight;
  int x = ColumnLeft(s, column, order);
  return TRect(x, y, x + s.Columns[size_t(column)].Width, y + s.ItemHeight);
}

int HitTest(ListState& s, TPoint p, UINT& flags, int* subItem) {
  TRect c = Client(s);
  flags = 0;
  if (subItem) *subItem = 0;
  // Points outside the client only get position flags and return -1; LVHT_NOWHERE is set only for
  // points inside.
  if (p.Y < 0) flags |= LVHT_ABOVE;
  if (p.Y >= c.Bottom) flags |= LVHT_BELOW;
  if (p.X < 0) flags |= LVHT_TOLEFT;
  if (p.X >= c.Right) flags |= LVHT_TORIGHT;
  if (flags) return -1;
  flags = LVHT_NOWHERE;
  int n = Count(s), i = -1;
  switch (ViewOf(s)) {
    case LVS_REPORT: {
      int y = p.Y - HeaderHeight(s);
      // A point on the header is no item.
      if (y < 0) return -1;
      // With a 24-pixel header, 20-pixel rows and Top 5, a point at y 70 gives 46 / 20 = 2, so
      // item 7.
      i = s.Top + y / std::max(1, s.ItemHeight);
      break;
    }
    case LVS_LIST: {
      int rows = RowsPerColumn(s), row = p.Y / std::max(1, s.ItemHeight);
      // The partly shown row below the last whole row hits nothing.
      if (row >= rows) return -1;
      // The column index is Top plus whole cells to the left; the item is that column times rows
      // plus the row.
      i = (s.Top + p.X / std::max(1, CellWidth(s))) * rows + row;
      break;
    }
    case LVS_SMALLICON: {
      int per = PerRow(s), col = p.X / std::max(1, CellWidth(s));
      if (col >= per) return -1;
      i = (p.Y + s.Top) / std::max(1, s.ItemHeight) * per + col;
      break;
    }
    default: {
      TSize cell = IconCell(s);
      int per = PerRow(s), col = p.X / std::max(1, cell.cx);
      if (col >= per) return -1;
      i = (p.Y + s.Top) / std::max(1, cell.cy) * per + col;
      break;
    }
  }
  // Cells past the last item, or a negative result, hit nothing.
  if (i < 0 || i >= n) return -1;
  ItemGeometry g = Geometry(s, i);
  // The state icon takes priority over the image, and the image over the label.
  if (!g.State.IsEmpty() && g.State.Contains(p)) flags = LVHT_ONITEMSTATEICON;
  else if (ViewOf(s) != LVS_SMALLICON && g.Icon.Contains(p)) flags = LVHT_ONITEMICON;
  else if (ViewOf(s) == LVS_SMALLICON && g.Icon.Contains(p)) flags = LVHT_ONITEMICON;
  else if (g.Label.Contains(p) || (Report(s) && (s.ExStyle & LVS_EX_FULLROWSELECT) && g.Bounds.Contains(p)))
    flags = LVHT_ONITEMLABEL;
  // Sub-item is set to the display-order column whose cell contains the point; otherwise it stays
  // 0.
  if (subItem && Report(s)) {
    const auto& order = ColumnOrder(s);
    for (int col : order)
      if (SubItemRect(s, i, col, order).Contains(p)) *subItem = col;
  }
  if (flags == LVHT_NOWHERE) {
    // Report view: beside the caption but on the row still names the row for sub-item tests.
    if (subItem && Report(s) && g.Bounds.Contains(p)) return i;
    return -1;
  }
  return i;
}

// ---- scrolling -------------------------------------------------------------------------------

int CountPerPage(ListState& s) {
  switch (ViewOf(s)) {
    // Report view counts only whole rows; list view counts whole rows times whole columns. The
    // icon views treat every item as being on the page.
    case LVS_REPORT: return RowsPerColumn(s);
    case LVS_LIST: return RowsPerColumn(s) * std::max(1, Client(s).Width() / std::max(1, CellWidth(s)));
    default: return Count(s);
  }
}

int TopIndex(ListState& s) {
  switch (ViewOf(s)) {
    // The result is clamped to the last item, and is 0 for an empty list.
    case LVS_REPORT: return std::min(s.Top, std::max(0, Count(s) - 1));
    // In list view, Top (counted in columns) is converted to the first item of the first visible
    // column.
    case LVS_LIST: return std::min(s.Top * RowsPerColumn(s), std::max(0, Count(s) - 1));
    // The icon views scroll by pixels, so they have no item index for the top.
    default: return 0;
  }
}

namespace {

// The scrolled extent and page along the axis the view scrolls by its Top.
int ListColumns(ListState& s) { return (Count(s) + RowsPerColumn(s) - 1) / RowsPerColumn(s); }

int ContentHeight(ListState& s) {
  // For example, 25 items at 4 per row take 7 rows.
  int per = PerRow(s), rows = (Count(s) + per - 1) / per;
  return rows * (IconView(s) ? IconCell(s).cy : s.ItemHeight);
}

int MaxTop(ListState& s) {
  switch (ViewOf(s)) {
    // Report view can scroll until the last row sits at the bottom of a full page; list view until
    // the last column is in view; the icon views until the content's bottom meets the client's
    // bottom.
    case LVS_REPORT: return std::max(0, Count(s) - RowsPerColumn(s));
    case LVS_LIST: return std::max(0, ListColumns(s) - std::max(1, Client(s).Width() / std::max(1, CellWidth(s))));
    default: return std::max(0, ContentHeight(s) - Client(s).Height());
  }
}

// Only report view scrolls sideways by pixels; the other views keep HPos at 0.
int MaxHPos(ListState& s) { return Report(s) ? std::max(0, ColumnsWidth(s) - Client(s).Width()) : 0; }

}  // namespace

TRect ViewRect(ListState& s) {
  switch (ViewOf(s)) {
    case LVS_REPORT:
      // The rectangle covers all content in client coordinates, shifted by the current scroll
      // position.
      return TRect(-s.HPos, HeaderHeight(s) - s.Top * s.ItemHeight, -s.HPos + ColumnsWidth(s),
                   HeaderHeight(s) + (Count(s) - s.Top) * s.ItemHeight);
    case LVS_LIST: {
      int cw = CellWidth(s);
      return TRect(-s.Top * cw, 0, (ListColumns(s) - s.Top) * cw, std::min(Count(s), RowsPerColumn(s)) * s.ItemHeight);
    }
    default: {
      // When there are fewer items than cells per row, the rectangle is only as wide as the items
      // present.
      int per = std::min(PerRow(s), std::max(1, Count(s)));
      int cw = IconView(s) ? IconCell(s).cx : CellWidth(s);
      return TRect(0, -s.Top, per * cw, ContentHeight(s) - s.Top);
    }
  }
}

void UpdateScroll(ListState& s) {
  // When redraw is off or scrolling is disabled by style, the bars are left as they are.
  if (!s.Redraw || (StyleOf(s) & LVS_NOSCROLL)) return;
  SCROLLINFO v, hz;
  v.fMask = hz.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  switch (ViewOf(s)) {
    case LVS_REPORT:
      // With a range of 0 to Count - 1 and a page of whole rows, the bar's highest position is
      // Count - rows, which equals MaxTop.
      v.nMax = std::max(0, Count(s) - 1);
      v.nPage = UINT(RowsPerColumn(s));
      v.nPos = s.Top;
      hz.nMax = std::max(0, ColumnsWidth(s) - 1);
      hz.nPage = UINT(std::max(0, Client(s).Width()));
      hz.nPos = s.HPos;
      break;
    case LVS_LIST:
      // List view scrolls by columns on the horizontal bar.
      hz.nMax = std::max(0, ListColumns(s) - 1);
      hz.nPage = UINT(std::max(1, Client(s).Width() / std::max(1, CellWidth(s))));
      hz.nPos = s.Top;
      break;
    default:
      v.nMax = std::max(0, ContentHeight(s) - 1);
      v.nPage = UINT(std::max(0, Client(s).Height()));
      v.nPos = s.Top;
      break;
  }
  SetScrollInfo(s.Hwnd, SB_VERT, &v, true);
  SetScrollInfo(s.Hwnd, SB_HORZ, &hz, true);
  // Showing or hiding a bar resizes the client, so the header is laid out again.
  if (Report(s)) LayoutHeader(s);  // the client may have changed with the bars
}

void ClampScroll(ListState& s) {
  // Top and HPos are pulled into range without invalidating or updating the bars.
  s.Top = std::clamp(s.Top, 0, MaxTop(s));
  s.HPos = std::clamp(s.HPos, 0, MaxHPos(s));
}

namespace {

void SetScroll(ListState& s, int top, int hpos) {
  top = std::clamp(top, 0, MaxTop(s));
  hpos = std::clamp(hpos, 0, MaxHPos(s));
  // An unchanged position causes no repaint and no update of the bars.
  if (top == s.Top && hpos == s.HPos) return;
  bool moveHeader = hpos != s.HPos;
  s.Top = top;
  s.HPos = hpos;
  // Any open in-place editor is abandoned, because its item moves.
  if (s.Editor.Window()) s.Editor.Abandon(), s.Editing = -1;
  InvalidateAll(s);
  UpdateScroll(s);
  if (moveHeader) LayoutHeader(s);
}

}  // namespace

void ScrollBy(ListState& s, int dx, int dy) {
  switch (ViewOf(s)) {
    // Report view converts dy pixels into rows with rounding: 25 pixels at 20 per row moves 1 row.
    // dx moves HPos by pixels.
    case LVS_REPORT: SetScroll(s, s.Top + MulDiv(dy, 1, std::max(1, s.ItemHeight)), s.HPos + dx); break;
    // List view converts dx pixels into columns and ignores dy; the icon views move by dy pixels
    // and ignore dx.
    case LVS_LIST: SetScroll(s, s.Top + MulDiv(dx, 1, std::max(1, CellWidth(s))), 0); break;
    default: SetScroll(s, s.Top + dy, 0); break;
  }
}

bool EnsureVisible(ListState& s, int i, bool partialOk) {
  if (!Valid(s, i)) return false;
  switch (ViewOf(s)) {
    case LVS_REPORT: {
      int page = RowsPerColumn(s);
      // Scrolling is the least needed: an item below the page becomes its last row. For example,
      // Top 10, page 8 and item 20 give Top 13. Report and list views ignore partialOk.
      if (i < s.Top) SetScroll(s, i, s.HPos);
      else if (i >= s.Top + page) SetScroll(s, i - page + 1, s.HPos);
      return true;
    }
    case LVS_LIST: {
      int col = i / RowsPerColumn(s), page = std::max(1, Client(s).Width() / std::max(1, CellWidth(s)));
      if (col < s.Top) SetScroll(s, col, 0);
      else if (col >= s.Top + page) SetScroll(s, col - page + 1, 0);
      return true;
    }
    default: {
      ItemGeometry g = Geometry(s, i);
      int h = Client(s).Height();
      // With partialOk, any overlap with the client counts as visible.
      if (partialOk && g.Bounds.Bottom > 0 && g.Bounds.Top < h) return true;
      // An item below the client is scrolled until its bottom meets the client's bottom, but never
      // past its own top when it is taller than the client.
      if (g.Bounds.Top < 0) SetScroll(s, s.Top + g.Bounds.Top, 0);
      else if (g.Bounds.Bottom > h) SetScroll(s, s.Top + std::min(g.Bounds.Top, g.Bounds.Bottom - h), 0);
      return true;
    }
  }
}

void OnScrollMessage(ListState& s, int bar, WPARAM wp) {
  bool horz = bar == SB_HORZ;
  DWORD view = ViewOf(s);
  // The unit of a line and a page along this bar, in the bar's own units.
  int pos = horz ? (view == LVS_REPORT ? s.HPos : s.Top) : s.Top;
  int line = 1, page = 1;
  if (view == LVS_REPORT) {
    // A vertical page in report view is one row less than the whole rows, so one row stays in view
    // after paging.
    line = horz ? Scale(s, 16) : 1;
    page = horz ? Client(s).Width() : std::max(1, RowsPerColumn(s) - 1);
  } else if (view == LVS_LIST) {
    // In list view a line is one column and a page is the whole columns that fit.
    page = std::max(1, Client(s).Width() / std::max(1, CellWidth(s)));
  } else {
    // In small-icon view a line is one row; in icon view it is 16 logical pixels.
    line = IconView(s) ? Scale(s, 16) : s.ItemHeight;
    page = Client(s).Height();
  }
  int to = pos;
  switch (LOWORD(wp)) {
    case SB_LINEUP: to = pos - line; break;
    case SB_LINEDOWN: to = pos + line; break;
    case SB_PAGEUP: to = pos - page; break;
    case SB_PAGEDOWN: to = pos + page; break;
    case SB_TOP: to = 0; break;
    // An oversized target is clamped to the maximum by SetScroll.
    case SB_BOTTOM: to = 1 << 30; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SCROLLINFO si;
      si.fMask = SIF_TRACKPOS | SIF_POS;
      // The bar's 32-bit position is preferred; the 16-bit HIWORD is used only when the bar cannot
      // be read.
      to = GetScrollInfo(s.Hwnd, bar, &si) ? (LOWORD(wp) == SB_THUMBTRACK ? si.nTrackPos : si.nPos) : int(HIWORD(wp));
      // For SB_THUMBPOSITION, the message's position wins when the bar's stored position differs
      // from it even in its low 16 bits.
      if (LOWORD(wp) == SB_THUMBPOSITION && si.nPos != int(HIWORD(wp)) && WORD(si.nPos) != HIWORD(wp)) to = int(HIWORD(wp));
      break;
    }
    default: return;
  }
  if (view == LVS_REPORT && horz) SetScroll(s, s.Top, to);
  else SetScroll(s, to, s.HPos);
}

int Neighbour(ListState& s, int from, UINT vk) {
  int n = Count(s);
  // An empty list has no neighbour; without a current item the first one is chosen.
  if (n == 0) return -1;
  if (from < 0) return 0;
  int step = 0;
  switch (ViewOf(s)) {
    case LVS_REPORT: step = vk == VK_UP ? -1 : vk == VK_DOWN ? 1 : 0; break;
    case LVS_LIST: {
      int rows = RowsPerColumn(s);
      // In list view, left and right move a whole column (rows items); in report view they do not
      // move.
      step = vk == VK_UP ? -1 : vk == VK_DOWN ? 1 : vk == VK_LEFT ? -rows : vk == VK_RIGHT ? rows : 0;
      break;
    }
    default: {
      int per = PerRow(s);
      // The icon views move one item sideways and a whole row up or down.
      step = vk == VK_LEFT ? -1 : vk == VK_RIGHT ? 1 : vk == VK_UP ? -per : vk == VK_DOWN ? per : 0;
      break;
    }
  }
  int to = from + step;
  if (to < 0 || to >= n) return from;  // nothing further that way
  return to;
}

}  // namespace vcl::lv
