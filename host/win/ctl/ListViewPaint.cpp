// The list view's painting: the background, then each item in view with the NM_CUSTOMDRAW
// stages (pre-paint, item, report sub-items, item post-paint on request, post-paint): its check
// box or state image, image, highlight, caption, report cells in the columns' display order,
// focus rectangle, and the grid lines. Handlers may change the list: painting stops when the
// list changed under it and paints again.
#include <algorithm>

#include "host/gdi/DcGuards.h"
#include "host/gdi/GdiDraw.h"
#include "host/gdi/GdiText.h"
#include "host/gdi/ImageList.h"
#include "host/win/WinUser.h"
#include "host/win/ctl/ControlParts.h"
#include "host/win/ctl/ListViewState.h"

namespace vcl::lv {

namespace {

// CLR_NONE as the back colour means the system window colour.
COLORREF BackColor(const ListState& s) { return s.Back != CLR_NONE ? s.Back : GetSysColor(COLOR_WINDOW); }

void Fill(HDC dc, const TRect& r, COLORREF c) {
  if (!r.IsEmpty()) FillRectColor(dc, &r, c);
}

struct ItemColors {
  COLORREF Text;
  COLORREF TextBack;  // CLR_NONE: transparent
  UINT State;         // CDIS_
};

// Only the stage, DC and rectangle are filled in here; item fields are the caller's.
LRESULT CustomDraw(ListState& s, NMLVCUSTOMDRAW& cd, DWORD stage, HDC dc, const TRect& rc) {
  cd.nmcd.dwDrawStage = stage;
  cd.nmcd.hdc = dc;
  cd.nmcd.rc = rc;
  return Notify(s, cd.nmcd.hdr, NM_CUSTOMDRAW);
}

void DrawCheck(ListState& s, HDC dc, int i, const TRect& r) {
  // The state image index is held in the item state's bits from 12 up. Dead is checked afterwards,
  // so a list destroyed during StateOf draws nothing.
  UINT index = StateOf(s, i, LVIS_STATEIMAGEMASK) >> 12;
  if (s.Dead || r.IsEmpty()) return;
  // With a state image list and no check-box style, the indexed image is drawn, and index 0 draws
  // nothing.
  if (s.StateList && !(s.ExStyle & LVS_EX_CHECKBOXES)) {
    if (!index) return;
    TSize is = IconSize(s.StateList);
    ImageList_Draw(s.StateList, int(index), dc, r.Left, r.Top + (r.Height() - is.cy) / 2, ILD_TRANSPARENT);
    return;
  }
  int c = CheckSize(s);
  TRect box = TRect::FromSize(r.Left, r.Top + (r.Height() - c) / 2, c, c);
  bool enabled = IsWindowEnabled(s.Hwnd);
  // Index 2 draws a checked box; any other index draws an unchecked one.
  UINT partState = (index == 2 ? cpsChecked : cpsNormal) | (enabled ? cpsNormal : cpsDisabled);
  // The themed part is tried first; the classic frame control is drawn only when that fails.
  if (DrawControlPart({s.Hwnd, dc, box, TControlPart::CheckBox, partState})) return;
  UINT dfc = DFCS_BUTTONCHECK | (index == 2 ? DFCS_CHECKED : 0) | (enabled ? 0 : DFCS_INACTIVE);
  DrawFrameControl(dc, &box, DFC_BUTTON, dfc);
}

void DrawImage(ListState& s, HDC dc, int i, const ItemGeometry& g) {
  bool icon = ViewOf(s) == LVS_ICON;
  HIMAGELIST list = icon ? s.Large : s.Small;
  if (!list) return;
  int image = ImageOf(s, i, 0);
  // An image index outside the list draws nothing.
  if (s.Dead || image < 0 || image >= ImageList_GetImageCount(list)) return;
  TSize is = IconSize(list);
  bool checks = (s.ExStyle & LVS_EX_CHECKBOXES) != 0;
  int c = CheckSize(s);
  int x, y;
  if (icon) {
    x = (g.Icon.Left + g.Icon.Right) / 2 + (checks ? c / 2 + 1 : 0) - is.cx / 2;
    y = g.Icon.Top + 2;
  } else {
    // In small-icon view the Icon rectangle includes the check slot, so the image starts past it,
    // as RowParts laid it out.
    x = g.Icon.Left + (ViewOf(s) == LVS_SMALLICON && (checks || s.StateList) ? g.State.Width() + 3 : 0);
    y = g.Icon.Top + (g.Icon.Height() - is.cy) / 2;
  }
  UINT style = ILD_TRANSPARENT;
  ImageList_Draw(list, image, dc, x, y, style);
}

void DrawCaption(ListState& s, HDC dc, int i, const ItemGeometry& g, const ItemColors& colors) {
  StringView text = TextOf(s, i, 0);
  if (s.Dead) return;
  // The selection area is filled only for an opaque text back colour.
  if (colors.TextBack != CLR_NONE) Fill(dc, g.Select, colors.TextBack);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colors.Text);
  switch (ViewOf(s)) {
    case LVS_REPORT: {
      TRect r(g.Label.Left + 3, g.Label.Top, g.Label.Right - 3, g.Label.Bottom);
      DrawTextW(dc, text, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
      break;
    }
    case LVS_ICON: {
      TRect r(g.Label.Left + 2, g.Label.Top + 1, g.Label.Right - 2, g.Label.Bottom);
      UINT f = DT_CENTER | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX;
      // A focused icon-view item shows every wrapped line; others end in an ellipsis, matching
      // Geometry's two-line cap.
      if (i != s.Focus) f |= DT_END_ELLIPSIS;
      DrawTextW(dc, text, &r, f);
      break;
    }
    default: {
      TRect r(g.Label.Left + 2, g.Label.Top, g.Label.Right, g.Label.Bottom);
      DrawTextW(dc, text, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
      break;
    }
  }
}

void DrawCell(ListState& s, HDC dc, int i, int column, const TRect& cell, COLORREF text) {
  // The column maps to the sub-item whose text and image it shows.
  int sub = s.Columns[size_t(column)].SubItem;
  TRect r(cell.Left + 3, cell.Top, cell.Right - 3, cell.Bottom);
  if ((s.ExStyle & LVS_EX_SUBITEMIMAGES) && s.Small) {
    int image = ImageOf(s, i, sub);
    if (s.Dead) return;
    if (image >= 0 && image < ImageList_GetImageCount(s.Small)) {
      TSize is = IconSize(s.Small);
      ImageList_Draw(s.Small, image, dc, r.Left, r.Top + (r.Height() - is.cy) / 2, ILD_TRANSPARENT);
      // A drawn sub-item image pushes the text 3 pixels past it.
      r.Left += is.cx + 3;
    }
  }
  StringView t = TextOf(s, i, sub);
  if (s.Dead || r.IsEmpty()) return;
  int fmt = s.Columns[size_t(column)].Fmt & LVCFMT_JUSTIFYMASK;
  UINT align = fmt == LVCFMT_RIGHT ? DT_RIGHT : fmt == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, text);
  DrawTextW(dc, t, &r, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

// Draws item i; false when the list changed under a handler and painting must stop.
bool DrawItem(ListState& s, HDC dc, int i, ItemGeometry g, ItemColors colors, LRESULT itemAnswer,
              const std::vector<int>& order) {
  // Handlers reached through callbacks can change the list; a changed Generation tells the caller
  // to stop.
  UINT gen = s.Generation;
  bool report = ViewOf(s) == LVS_REPORT;
  bool fullRow = report && (s.ExStyle & LVS_EX_FULLROWSELECT);
  bool subStages = report && (itemAnswer & CDRF_NOTIFYSUBITEMDRAW);
  // Cells other than column 0 use this colour unless full-row selection spreads the highlight
  // colours across the row.
  COLORREF plainText = IsWindowEnabled(s.Hwnd) ? (s.Fore != CLR_NONE ? s.Fore : GetSysColor(COLOR_WINDOWTEXT))
                                                : GetSysColor(COLOR_GRAYTEXT);
  if (!report) {
    DrawCheck(s, dc, i, g.State);
    DrawImage(s, dc, i, g);
    DrawCaption(s, dc, i, g, colors);
    if ((colors.State & CDIS_FOCUS) && i != s.Editing) DrawFocusRect(dc, &g.Select);
    // Outside report view the item is drawn in one pass: state, image, caption, then the focus
    // rectangle.
    return !s.Dead && s.Generation == gen;
  }
  // Report view: the cells in the columns' display order.
  if (fullRow && colors.TextBack != CLR_NONE) Fill(dc, g.Select, colors.TextBack);
  // With full-row selection the highlight was filled once across the row before the cells; column
  // 0's caption then skips its own fill.
  for (int column : order) {
    TRect cell = SubItemRect(s, i, column, order);
    COLORREF text = column == 0 || fullRow ? colors.Text : plainText;
    if (subStages) {
      NMLVCUSTOMDRAW cd;
      cd.nmcd.dwItemSpec = DWORD_PTR(i);
      cd.nmcd.lItemlParam = OwnerData(s) ? 0 : s.Items[size_t(i)]->Param;
      cd.nmcd.uItemState = colors.State;
      cd.clrText = text;
      // A transparent back colour is reported as the list's background.
      cd.clrTextBk = colors.TextBack == CLR_NONE ? BackColor(s) : colors.TextBack;
      cd.iSubItem = column;
      LRESULT r = CustomDraw(s, cd, CDDS_ITEMPREPAINT | CDDS_SUBITEM, dc, cell);
      if (s.Dead || s.Generation != gen) return false;
      if (r & CDRF_SKIPDEFAULT) continue;
      text = cd.clrText;
      // A colour the handler gives column 0 is kept for the rest of the row, which matters under
      // full-row selection.
      if (column == 0) colors.Text = cd.clrText;
    }
    if (column == 0) {
      // The item's own cell: check box, image, highlight, caption.
      TSavedDC clip(dc);
      // The check box, image and caption are clipped to column 0's cell so they never spill into
      // neighbouring columns; the saved DC restores the clip.
      IntersectClipRect(dc, cell.Left, cell.Top, cell.Right, cell.Bottom);
      DrawCheck(s, dc, i, g.State);
      DrawImage(s, dc, i, g);
      ItemColors own = colors;
      if (fullRow) own.TextBack = CLR_NONE;
      DrawCaption(s, dc, i, g, own);
    } else {
      DrawCell(s, dc, i, column, cell, text);
    }
    if (s.Dead || s.Generation != gen) return false;
  }
  // The focus rectangle is drawn after every cell, so no cell paints over it.
  if ((colors.State & CDIS_FOCUS) && i != s.Editing) DrawFocusRect(dc, &g.Select);
  return true;
}

// The items that may show, in index order.
void VisibleRange(ListState& s, int& first, int& last) {
  int n = Count(s);
  TRect c = Client(s);
  switch (ViewOf(s)) {
    case LVS_REPORT:
      first = s.Top;
      // The partly shown row after the last whole row is included.
      last = s.Top + RowsPerColumn(s);
      break;
    case LVS_LIST: {
      int rows = RowsPerColumn(s);
      // List view takes its cell width from item 0's bounds and adds one column for the partly
      // shown one.
      int cw = n ? std::max(1, Geometry(s, 0).Bounds.Width()) : 1;
      first = s.Top * rows;
      last = (s.Top + c.Width() / cw + 1) * rows - 1;
      break;
    }
    default: {
      int per = PerRow(s);
      int rowH = n ? std::max(1, Geometry(s, 0).Bounds.Height()) : 1;
      // In icon view, row height is the distance from item 0 to the first item of the second row,
      // because a focused label can make Bounds taller than the row.
      if (n && ViewOf(s) == LVS_ICON) rowH = std::max(1, Geometry(s, std::min(n - 1, per)).Bounds.Top - Geometry(s, 0).Bounds.Top);
      if (n <= per) rowH = std::max(rowH, 1);
      // One extra row above and below is included; the range is clamped to the items afterwards.
      first = std::max(0, s.Top / rowH - 1) * per;
      last = ((s.Top + c.Height()) / rowH + 1) * per - 1;
      break;
    }
  }
  first = std::max(0, first);
  last = std::min(last, n - 1);
}

void GridLines(ListState& s, HDC dc, const std::vector<int>& order) {
  TRect c = Client(s);
  int top = HeaderHeight(s);
  COLORREF line = GetSysColor(COLOR_BTNFACE);
  for (int column : order) {
    // Each vertical line is the last pixel of a column, in display order.
    int x = ColumnLeft(s, column, order) + s.Columns[size_t(column)].Width - 1;
    Fill(dc, TRect(x, top, x + 1, c.Bottom), line);
  }
  int h = std::max(1, s.ItemHeight);
  int right = std::min(c.Right, ColumnsWidth(s) - s.HPos);
  // Horizontal lines fall on each row's last pixel and stop where the columns end, or at the
  // client's edge.
  for (int y = top + h - 1; y < c.Bottom; y += h) Fill(dc, TRect(std::min(0, -s.HPos), y, right, y + 1), line);
}

}  // namespace

void Paint(ListState& s, HDC dc) {
  if (!dc) return;
  // The saved DC restores the font and clip when painting returns.
  TSavedDC saved(dc);
  SelectObject(dc, FontOf(s));
  TRect c = Client(s);
  NMLVCUSTOMDRAW cd;
  LRESULT pre = CustomDraw(s, cd, CDDS_PREPAINT, dc, c);
  // CDRF_SKIPDEFAULT at pre-paint leaves everything to the handler, including the background.
  if (s.Dead || (pre & CDRF_SKIPDEFAULT)) return;
  COLORREF back = BackColor(s);
  TRect clip;
  GetClipBox(dc, &clip);
  // The background is filled only where the clip box meets the client.
  Fill(dc, TRect::Intersect(clip, c), back);
  int first = 0, last = -1;
  VisibleRange(s, first, last);
  if (OwnerData(s) && last >= first) {
    NMLVCACHEHINT hint;
    hint.iFrom = first;
    hint.iTo = last;
    Notify(s, hint.hdr, LVN_ODCACHEHINT);
    if (s.Dead) return;
    // The range is worked out again, since the cache-hint handler may have changed the list.
    VisibleRange(s, first, last);
  }
  bool report = ViewOf(s) == LVS_REPORT;
  std::vector<int> order = report ? ColumnOrder(s) : std::vector<int>();
  // Report rows scrolled under the header are clipped so they never draw over it.
  if (report) IntersectClipRect(dc, c.Left, HeaderHeight(s), c.Right, c.Bottom);
  DWORD st = StyleOf(s);
  bool enabled = IsWindowEnabled(s.Hwnd);
  bool showSel = s.Focused || (st & LVS_SHOWSELALWAYS);
  UINT gen = s.Generation;
  for (int i = first; i <= last; ++i) {
    ItemGeometry g = Geometry(s, i);
    // A report row tests out to the client's right edge, so every row that reaches the invalid
    // area is drawn.
    TRect area = report ? TRect(std::min(0, g.Bounds.Left), g.Bounds.Top, c.Right, g.Bounds.Bottom) : g.Bounds;
    if (!area.IntersectsWith(clip)) continue;
    // Owner data: selection and focus are the control's, so painting asks the parent nothing.
    UINT state = StateOf(s, i, LVIS_SELECTED | LVIS_FOCUSED | (OwnerData(s) ? 0 : LVIS_DROPHILITED));
    if (s.Dead) return;
    if (s.Generation != gen) {  // a callback text or image changed the list: paint it again
      InvalidateAll(s);
      return;
    }
    ItemColors colors{enabled ? (s.Fore != CLR_NONE ? s.Fore : GetSysColor(COLOR_WINDOWTEXT)) : GetSysColor(COLOR_GRAYTEXT),
                      s.TextBack, 0};
    // A drop-highlighted item takes the focused selection colours even when the list has no focus;
    // an unfocused selection uses button colours.
    if (((state & LVIS_SELECTED) && showSel) || (state & LVIS_DROPHILITED)) {
      colors.State |= CDIS_SELECTED;
      TItemColors high = s.Focused || (state & LVIS_DROPHILITED)
                             ? SelectedItemColors(s.Hwnd, TItemKind::ListItem)
                             : TItemColors{GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNTEXT)};
      colors.TextBack = high.Back;
      colors.Text = high.Text;
    }
    if ((state & LVIS_FOCUSED) && s.Focused) colors.State |= CDIS_FOCUS;
    if (i == s.Hot && (s.ExStyle & LVS_EX_TRACKSELECT)) {
      colors.State |= CDIS_HOT;
      // Hot tracking recolours the text only of items that are not selected.
      if (!(colors.State & CDIS_SELECTED)) colors.Text = GetSysColor(COLOR_HOTLIGHT);
    }
    if (!enabled) colors.State |= CDIS_DISABLED;
    LRESULT answer = CDRF_DODEFAULT;
    if (pre & CDRF_NOTIFYITEMDRAW) {
      // The structure is cleared for each item so no field carries over from the last item.
      cd = NMLVCUSTOMDRAW();
      cd.nmcd.dwItemSpec = DWORD_PTR(i);
      cd.nmcd.uItemState = colors.State;
      cd.nmcd.lItemlParam = OwnerData(s) ? 0 : s.Items[size_t(i)]->Param;
      cd.clrText = colors.Text;
      cd.clrTextBk = colors.TextBack == CLR_NONE ? back : colors.TextBack;
      answer = CustomDraw(s, cd, CDDS_ITEMPREPAINT, dc, g.Bounds);
      if (s.Dead) return;
      if (s.Generation != gen) {  // the handler changed the list: paint it again as it is now
        InvalidateAll(s);
        return;
      }
      colors.Text = cd.clrText;
      // The back colour changes only when the handler changed the value it was given, so an
      // unchanged transparent back stays transparent.
      if (cd.clrTextBk != (colors.TextBack == CLR_NONE ? back : colors.TextBack)) colors.TextBack = cd.clrTextBk;
    }
    if (!(answer & CDRF_SKIPDEFAULT)) {
      if (!DrawItem(s, dc, i, g, colors, answer, order)) {
        if (!s.Dead) InvalidateAll(s);
        return;
      }
    }
    // After the item is drawn, the list's font is selected again in place of any font the handler
    // selected.
    if (answer & CDRF_NEWFONT) SelectObject(dc, FontOf(s));
    // Post-paint reuses the pre-paint structure with the item fields filled in again.
    if (answer & CDRF_NOTIFYPOSTPAINT) {
      cd.nmcd.dwItemSpec = DWORD_PTR(i);
      cd.nmcd.lItemlParam = OwnerData(s) ? 0 : s.Items[size_t(i)]->Param;
      cd.nmcd.uItemState = colors.State;
      CustomDraw(s, cd, CDDS_ITEMPOSTPAINT, dc, g.Bounds);
      if (s.Dead) return;
      if (s.Generation != gen) {
        InvalidateAll(s);
        return;
      }
    }
  }
  // Grid lines are drawn after all items, so no item covers them.
  if (report && (s.ExStyle & LVS_EX_GRIDLINES) && !s.Columns.empty()) GridLines(s, dc, order);
  if (pre & CDRF_NOTIFYPOSTPAINT) {
    // The clip is removed, so the post-paint handler can draw anywhere on the DC.
    SelectClipRgn(dc, nullptr);
    cd = NMLVCUSTOMDRAW();
    CustomDraw(s, cd, CDDS_POSTPAINT, dc, c);
  }
}

}  // namespace vcl::lv
