// The cool bar window class "ReBarWindow32": bands in rows (RBBS_BREAK starts one), each with a
// header (gripper, image, text) and a child window placed at its minimum height; the last band
// of a row takes the rest of it. RBS_VARHEIGHT rows are as high as their highest band,
// RBS_BANDBORDERS draws etched lines between bands and rows, CCS_VERT stands the bar on its
// side (the layout runs across, then is turned), and without CCS_NORESIZE the bar keeps its
// height to its rows.
//
// Dragging a gripper (RBN_BEGINDRAG, which the parent may refuse) moves the band's left edge
// within its row, or the band to another row or a new one above or below the others
// (RBS_FIXEDORDER: sizing only); the release sends RBN_ENDDRAG, RBN_LAYOUTCHANGED and, when
// the bar's height changed, RBN_HEIGHTCHANGE. A click on a gripper maximizes the band, or
// minimizes it when it already is. The parent may destroy the bar in any notification.
#include "host/win/ctl/ReBar.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "host/gdi/GdiDraw.h"
#include "host/gdi/GdiText.h"
#include "host/gdi/ImageList.h"
#include "host/win/PaintMessage.h"
#include "host/win/WinUser.h"
#include "host/win/ctl/ControlParts.h"
#include "host/win/ctl/ControlStates.h"
#include "host/win/ctl/StatusBar.h"

namespace vcl {

namespace {

// One band as the bar keeps it. Serial never changes while the band's index shifts through
// inserts, deletions and moves, so a drag can find its band again. Rect, Header and Row are
// recomputed by every Layout.
struct Band {
  REBARBANDINFOW Info;  // lpText unused: Text holds it
  String Text;
  // Comes from NextSerial, which starts at 1, so a serial is never 0 and Drag == 0 means no drag.
  unsigned Serial = 0;
  // As laid out, in the bar's turned coordinates (across = x).
  TRect Rect;
  // Width in pixels of the gripper, image and title part, before the child window starts.
  int Header = 0;
  // Stays -1 for a hidden band, because Layout resets it and only visible bands join rows.
  int Row = -1;
};

// Per-window state, looked up through Bars().
struct ReBarState {
  HWND Hwnd = nullptr;
  // Checked after messages sent to the parent, which may destroy the bar there. Once it is set,
  // the handlers return without touching the bands.
  bool Dead = false;
  std::vector<Band> Bands;
  HIMAGELIST Images = nullptr;
  HFONT Font = nullptr;
  // Starting at 1 keeps 0 free to mean "no band" in Drag.
  unsigned NextSerial = 1;
  // Row count and total height from the last Layout; RB_GETROWCOUNT and RB_GETBARHEIGHT answer
  // from these.
  int Rows = 0;
  int Height = 0;  // of all rows, across the bar
  // The drag of a gripper.
  unsigned Drag = 0;
  // Press point in laid-out coordinates. WM_MOUSEMOVE compares against it to tell a drag from a
  // click.
  TPoint DragStart;
  // DragTo subtracts it, so the band keeps the same grip point while its neighbour is resized.
  int DragOffset = 0;  // from the band's left edge to the pointer at the press
  // Set once the pointer passes the drag threshold, or when a click toggles the band. It decides
  // whether a release counts as a click and whether RBN_LAYOUTCHANGED follows.
  bool Moved = false;
  bool TrackingLeave = false;
};

using ReBarPtr = std::shared_ptr<ReBarState>;

// The shared state map for all bars; ReBarWndProc passes it to StatefulWindowProc.
TControlStateMap<ReBarState>& Bars() { return ControlStates<ReBarState>(); }

DWORD StyleOf(const ReBarState& s) { return DWORD(GetWindowLongW(s.Hwnd, GWL_STYLE)); }
bool Vertical(const ReBarState& s) { return StyleOf(s) & CCS_VERT; }
// Converts 96-DPI pixels to the window's DPI. For example, at 144 DPI Scale(s, 10) is 15.
int Scale(const ReBarState& s, int v) { return MulDiv(v, int(GetDpiForWindow(s.Hwnd)), 96); }
// WPARAM is unsigned, so an index of -1 becomes huge and fails here.
bool Valid(const ReBarState& s, WPARAM i) { return i < s.Bands.size(); }
bool Visible(const Band& b) { return !(b.Info.fStyle & RBBS_HIDDEN); }

// A horizontal bar of a right-to-left window runs its bands from the right.
bool Mirrored(const ReBarState& s) {
  // Only horizontal bars mirror; a vertical bar's layout is turned instead.
  return !Vertical(s) && (DWORD(GetWindowLongW(s.Hwnd, GWL_EXSTYLE)) & WS_EX_LAYOUTRTL);
}
int ClientWidth(const ReBarState& s) {
  TRect c;
  GetClientRect(s.Hwnd, &c);
  return c.Width();
}

// Turns a rectangle or point between the laid-out and the client coordinates (the same for a
// horizontal bar; x and y swapped for a vertical one; mirrored right to left). Each is its own
// inverse.
TRect Turn(const ReBarState& s, const TRect& r) {
  // Vertical: x and y swap. For example, the laid-out (10, 0, 50, 26) becomes (0, 10, 26, 50) in
  // the client area.
  if (Vertical(s)) return TRect(r.Top, r.Left, r.Bottom, r.Right);
  if (!Mirrored(s)) return r;
  // Mirrored: with width 200, the laid-out span [10, 30) becomes [170, 190).
  const int w = ClientWidth(s);
  return TRect(w - r.Right, r.Top, w - r.Left, r.Bottom);
}
TPoint Turn(const ReBarState& s, TPoint p) {
  if (Vertical(s)) return TPoint(p.Y, p.X);
  // The -1 maps pixel 0 to w-1. Applying the turn twice gives back the same pixel.
  return Mirrored(s) ? TPoint(ClientWidth(s) - 1 - p.X, p.Y) : p;
}

// Returns -1 once the band has been deleted, for instance by the parent during a notification.
int IndexOfSerial(const ReBarState& s, unsigned serial) {
  for (size_t i = 0; i < s.Bands.size(); ++i)
    if (s.Bands[i].Serial == serial) return int(i);
  return -1;
}

HFONT FontOf(const ReBarState& s) {
  // Falls back to the stock GUI font when WM_SETFONT gave none or gave nullptr.
  return s.Font ? s.Font : reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

int VisibleCount(const ReBarState& s) {
  return int(std::count_if(s.Bands.begin(), s.Bands.end(), [](const Band& b) { return Visible(b); }));
}

bool HasGripper(const ReBarState& s, const Band& b) {
  if (b.Info.fStyle & (RBBS_NOGRIPPER | RBBS_FIXEDSIZE)) return false;
  // A single visible band shows no gripper unless RBBS_GRIPPERALWAYS is set. RBBS_NOGRIPPER and
  // RBBS_FIXEDSIZE always suppress it.
  return VisibleCount(s) > 1 || (b.Info.fStyle & RBBS_GRIPPERALWAYS);
}

// The gripper's strip in laid-out coordinates (2 to 6 pixels in at 96 DPI).
TRect GripperRect(const ReBarState& s, const Band& b) {
  // At 96 DPI the strip is 4 pixels wide, from Left+2 to Left+6, and inset 2 pixels at top and
  // bottom.
  return TRect(b.Rect.Left + Scale(s, 2), b.Rect.Top + Scale(s, 2), b.Rect.Left + Scale(s, 6),
               b.Rect.Bottom - Scale(s, 2));
}

TSize ImageSize(const ReBarState& s) {
  int cx = 0, cy = 0;
  // With no image list the size stays 0 × 0.
  if (s.Images) ImageList_GetIconSize(s.Images, &cx, &cy);
  return TSize(cx, cy);
}

bool HasImage(const ReBarState& s, const Band& b) {
  // Checks the index against the current list, so swapping image lists cannot make a band draw
  // beyond the list's end.
  return s.Images && b.Info.iImage >= 0 && b.Info.iImage < ImageList_GetImageCount(s.Images);
}

// ---- layout -------------------------------------------------------------------------------------

int HeaderWidth(const ReBarState& s, HDC dc, const Band& b) {
  // An explicit header width is used only when Apply recorded RBBIM_HEADERSIZE and the width is
  // nonzero.
  if (b.Info.fMask & RBBIM_HEADERSIZE && b.Info.cxHeader) return int(b.Info.cxHeader);
  // The header is 10 pixels with a gripper, else 2. An image adds its width + 3, and a title adds
  // its text width + 4. For example, at 96 DPI a gripper, a 16-pixel image and a 40-pixel title
  // give 10 + 19 + 44 = 73.
  int w = HasGripper(s, b) ? Scale(s, 10) : Scale(s, 2);
  if (HasImage(s, b)) w += ImageSize(s).cx + Scale(s, 3);
  // Vertical bars never show the title, so it takes no header room; Paint makes the same check.
  if (!b.Text.empty() && !(b.Info.fStyle & RBBS_HIDETITLE) && !Vertical(s)) {
    TRect r(0, 0, 0, 0);
    // Measures with the font Layout selected into dc, which is the same font Paint draws with.
    DrawTextW(dc, b.Text, &r, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    w += r.Width() + Scale(s, 4);
  }
  return w;
}

// The height is the largest of cyMinChild, the image height and the font height, plus 4 with band
// borders or 2 without. For example, cyMinChild 22 and a 16-pixel font with borders give 26.
int BandHeight(const ReBarState& s, HDC dc, const Band& b) {
  int h = int(b.Info.cyMinChild);
  if (HasImage(s, b)) h = std::max(h, ImageSize(s).cy);
  if (!b.Text.empty()) {
    TEXTMETRICW tm;
    GetTextMetricsW(dc, &tm);
    h = std::max(h, int(tm.tmHeight));
  }
  return h + (StyleOf(s) & RBS_BANDBORDERS ? Scale(s, 4) : Scale(s, 2));
}

// Moves each band's child into the part of the band after its header.
void PlaceChildren(ReBarState& s) {
  for (Band& b : s.Bands) {
    HWND child = b.Info.hwndChild;
    if (!child || !IsWindow(child)) continue;
    // Hides the children of hidden bands, which have an empty Rect after Layout.
    if (!Visible(b) || b.Rect.IsEmpty()) {
      ShowWindow(child, SW_HIDE);
      continue;
    }
    // The child spans the band minus its header minus a 2-pixel right margin, never below 0.
    int across = std::max(0, b.Rect.Width() - b.Header - Scale(s, 2));
    // Without RBBS_VARIABLEHEIGHT the child keeps cyMinChild, capped at the row height, and is
    // centred vertically.
    int high = b.Info.fStyle & RBBS_VARIABLEHEIGHT ? b.Rect.Height() : std::min(int(b.Info.cyMinChild), b.Rect.Height());
    // A cyMinChild of 0 means the child fills the row's height.
    if (high <= 0) high = b.Rect.Height();
    TRect r(b.Rect.Left + b.Header, b.Rect.Top + (b.Rect.Height() - high) / 2, b.Rect.Left + b.Header + across,
            b.Rect.Top + (b.Rect.Height() - high) / 2 + high);
    // SetWindowPos needs client coordinates, so the rectangle is turned back from the laid-out
    // ones.
    r = Turn(s, r);
    SetWindowPos(child, nullptr, r.Left, r.Top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  }
}

void Layout(ReBarState& s) {
  TRect client;
  GetClientRect(s.Hwnd, &client);
  // The bar's long dimension, along which the bands of a row sit.
  const int across = Vertical(s) ? client.Height() : client.Width();
  // The bar's font is selected so that header widths and band heights are measured as Paint will
  // draw them.
  HDC dc = GetDC(s.Hwnd);
  auto oldFont = SelectObject(dc, FontOf(s));
  std::vector<std::vector<size_t>> rows;
  for (size_t i = 0; i < s.Bands.size(); ++i) {
    Band& b = s.Bands[i];
    // Cleared first, so hidden bands end with an empty Rect and Row -1, which PlaceChildren, Paint
    // and BandAt skip.
    b.Rect = TRect();
    b.Row = -1;
    if (!Visible(b)) continue;
    // A row starts at the first visible band or at any RBBS_BREAK. A break on the first visible
    // band still makes only one row.
    if (rows.empty() || (b.Info.fStyle & RBBS_BREAK)) rows.emplace_back();
    rows.back().push_back(i);
    b.Header = HeaderWidth(s, dc, b);
  }
  std::vector<int> heights(rows.size(), 0);
  int common = 0;
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t i : rows[r]) heights[r] = std::max(heights[r], BandHeight(s, dc, s.Bands[i]));
    common = std::max(common, heights[r]);
  }
  SelectObject(dc, oldFont);
  ReleaseDC(s.Hwnd, dc);
  // Without RBS_VARHEIGHT every row gets the height of the tallest row.
  if (!(StyleOf(s) & RBS_VARHEIGHT)) std::fill(heights.begin(), heights.end(), common);

  int y = 0;
  for (size_t r = 0; r < rows.size(); ++r) {
    std::vector<size_t>& row = rows[r];
    std::vector<int> width(row.size()), least(row.size());
    int total = 0;
    for (size_t k = 0; k < row.size(); ++k) {
      const Band& b = s.Bands[row[k]];
      // A band never gets narrower than its header plus cxMinChild.
      least[k] = b.Header + int(b.Info.cxMinChild);
      width[k] = std::max(int(b.Info.cx), least[k]);
      total += width[k];
    }
    // The last band takes the rest; when the row is too narrow, bands give way from the right.
    total -= width.back();
    // The last band's stored cx is ignored; it gets what remains, but at least its minimum.
    width.back() = std::max(least.back(), across - total);
    // For example, with across 300, two bands of 120 and 150 and a last band of least 50: total is
    // 270, the last band gets 50, and over is 20.
    int over = total + width.back() - across;
    // Starts at the second-to-last band and walks left. In the example, band 1 (least 100) gives
    // up 20 and shrinks to 130. If every band is already at its least, the row stays too wide.
    for (size_t k = row.size() - 1; over > 0 && k-- > 0;) {
      int give = std::min(over, width[k] - least[k]);
      width[k] -= give;
      over -= give;
    }
    int x = 0;
    for (size_t k = 0; k < row.size(); ++k) {
      Band& b = s.Bands[row[k]];
      b.Rect = TRect(x, y, x + width[k], y + heights[r]);
      b.Row = int(r);
      // A squeezed width is stored, so the next layout starts from it.
      if (k + 1 < row.size()) b.Info.cx = UINT(width[k]);  // the last band's width follows the bar's
      x += width[k];
    }
    y += heights[r];
  }
  s.Rows = int(rows.size());
  s.Height = y;
  PlaceChildren(s);
}

// Lays the bands out again; without CCS_NORESIZE the bar takes its rows' height. Sends
// RBN_HEIGHTCHANGE when that changed (false: the bar went away meanwhile).
bool Relayout(ReBarState& s) {
  int before = s.Height;
  Layout(s);
  InvalidateRect(s.Hwnd, nullptr, true);
  if (!(StyleOf(s) & CCS_NORESIZE)) {
    TRect w;
    GetWindowRect(s.Hwnd, &w);
    TRect c;
    GetClientRect(s.Hwnd, &c);
    // The frame thickness along the height (or width, for a vertical bar) is added so the client
    // area exactly fits the rows.
    int frame = Vertical(s) ? w.Width() - c.Width() : w.Height() - c.Height();
    // At least 1 pixel, even with no visible bands. For example, two rows of 26 plus a frame of 4
    // give 56.
    int want = std::max(s.Height, 1) + frame;
    // Resizes only on a change. The WM_SIZE this causes calls Layout directly and does not come
    // back here.
    if (Vertical(s) ? w.Width() != want : w.Height() != want)
      SetWindowPos(s.Hwnd, nullptr, 0, 0, Vertical(s) ? want : w.Width(), Vertical(s) ? w.Height() : want,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (s.Height == before) return true;
  // RBN_HEIGHTCHANGE carries only an NMHDR.
  NMHDR h{s.Hwnd, UINT_PTR(GetDlgCtrlID(s.Hwnd)), RBN_HEIGHTCHANGE};
  if (HWND parent = GetParent(s.Hwnd)) SendMessageW(parent, WM_NOTIFY, h.idFrom, reinterpret_cast<LPARAM>(&h));
  // false tells callers that the parent destroyed the bar in the notification.
  return !s.Dead;
}

// ---- painting -----------------------------------------------------------------------------------

void Paint(ReBarState& s, HDC dc) {
  TRect client;
  GetClientRect(s.Hwnd, &client);
  // Falls back to the button face colour when no themed background is drawn.
  if (!DrawControlPart({s.Hwnd, dc, client, TControlPart::CoolBack, cpsNormal}))
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  const bool borders = StyleOf(s) & RBS_BANDBORDERS;
  auto oldFont = SelectObject(dc, FontOf(s));
  int oldMode = SetBkMode(dc, TRANSPARENT);
  COLORREF oldColor = SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  for (const Band& b : s.Bands) {
    // Hidden bands have an empty Rect and are skipped.
    if (b.Rect.IsEmpty()) continue;
    if (borders) {
      // Turned so the etched edges land where the band is on screen.
      TRect e = Turn(s, b.Rect);
      DrawEdge(dc, &e, EDGE_ETCHED, Vertical(s) ? BF_BOTTOM | BF_RIGHT : BF_RIGHT | BF_BOTTOM);
    }
    if (HasGripper(s, b)) {
      TRect g = Turn(s, GripperRect(s, b));
      TControlPart part = Vertical(s) ? TControlPart::CoolGripperVert : TControlPart::CoolGripper;
      // Without a themed gripper, a raised edge is drawn over the strip.
      if (!DrawControlPart({s.Hwnd, dc, g, part, cpsNormal})) {
        TRect e = g;
        DrawEdge(dc, &e, BDR_RAISEDINNER, BF_RECT);
      }
    }
    // Repeats HeaderWidth's offsets (10 or 2, then image width + 3), so the image and title land
    // where they were measured.
    int x = b.Rect.Left + (HasGripper(s, b) ? Scale(s, 10) : Scale(s, 2));
    if (HasImage(s, b)) {
      TSize img = ImageSize(s);
      // Only the turned rectangle's left and top are used. In a mirrored bar, left comes out as
      // width - (x + cx).
      TRect at = Turn(s, TRect(x, b.Rect.Top + (b.Rect.Height() - img.cy) / 2, x + img.cx, 0));
      ImageList_Draw(s.Images, b.Info.iImage, dc, at.Left, at.Top, ILD_TRANSPARENT);
      x += img.cx + Scale(s, 3);
    }
    if (!b.Text.empty() && !(b.Info.fStyle & RBBS_HIDETITLE) && !Vertical(s)) {
      // The title is clipped at the header's end and shortened with an ellipsis.
      TRect t = Turn(s, TRect(x, b.Rect.Top, b.Rect.Left + b.Header, b.Rect.Bottom));
      // Mirrored bars align the title to the right and read it right to left.
      UINT side = Mirrored(s) ? DT_RIGHT | DT_RTLREADING : DT_LEFT;
      DrawTextW(dc, b.Text, &t, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | side);
    }
  }
  // Restores the DC's colour, mode and font, since WM_PRINTCLIENT hands in a caller's DC.
  SetTextColor(dc, oldColor);
  SetBkMode(dc, oldMode);
  SelectObject(dc, oldFont);
}

// ---- the mouse ----------------------------------------------------------------------------------

int BandAt(const ReBarState& s, TPoint p, UINT* flags = nullptr) {
  for (size_t i = 0; i < s.Bands.size(); ++i) {
    const Band& b = s.Bands[i];
    if (b.Rect.IsEmpty() || !b.Rect.Contains(p)) continue;
    if (flags)
      *flags = HasGripper(s, b) && p.X < b.Rect.Left + Scale(s, 10) ? RBHT_GRABBER
               : p.X < b.Rect.Left + b.Header                      ? RBHT_CAPTION
                                                                    : RBHT_CLIENT;
    return int(i);
  }
  if (flags) *flags = RBHT_NOWHERE;
  return -1;
}

// Sends an NMREBAR with the band's index, id, style and lParam, or uBand -1 for the bar as a
// whole. It returns the parent's answer, and ButtonDown treats a nonzero answer to RBN_BEGINDRAG
// as a refusal.
LRESULT NotifyBand(ReBarState& s, UINT code, int index) {
  NMREBAR nm;
  nm.hdr = NMHDR{s.Hwnd, UINT_PTR(GetDlgCtrlID(s.Hwnd)), code};
  if (index >= 0 && index < int(s.Bands.size())) {
    const Band& b = s.Bands[size_t(index)];
    nm.dwMask = RBBIM_ID | RBBIM_STYLE | RBBIM_LPARAM;
    nm.uBand = UINT(index);
    nm.fStyle = b.Info.fStyle;
    nm.wID = b.Info.wID;
    nm.lParam = b.Info.lParam;
  } else {
    nm.uBand = UINT(-1);
  }
  HWND parent = GetParent(s.Hwnd);
  return parent ? SendMessageW(parent, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm)) : 0;
}

// The band takes its row's room (others at their least), or gives it all up.
void MaximizeBand(ReBarState& s, int index, bool maximize) {
  // To maximize, the other bands of the row are set to their least width and this band asks for
  // 0x7FFF. Layout's give-way loop then cuts it down to what fits.
  Band& b = s.Bands[size_t(index)];
  if (maximize) {
    for (Band& o : s.Bands)
      if (&o != &b && o.Row == b.Row) o.Info.cx = UINT(o.Header + int(o.Info.cxMinChild));
    b.Info.cx = 0x7FFF;
  } else {
    // To minimize, the band shrinks to its least width. If it is the last band of its row, Layout
    // would still fill the row with it, so the previous band asks for 0x7FFF instead and the last
    // band drops to its least.
    b.Info.cx = UINT(b.Header + int(b.Info.cxMinChild));
    // The last band of a row fills it: the band before it takes the room instead.
    const size_t at = size_t(&b - s.Bands.data());
    Band* prev = nullptr;
    bool last = true;
    // Finds the nearest earlier band of the same row, and whether any band follows in that row.
    for (size_t k = 0; k < s.Bands.size(); ++k) {
      if (s.Bands[k].Row != b.Row || k == at) continue;
      if (k < at) prev = &s.Bands[k];
      else last = false;
    }
    if (last && prev) prev->Info.cx = 0x7FFF;
  }
}

bool IsMaximized(const ReBarState& s, const Band& b) {
  for (const Band& o : s.Bands)
    if (&o != &b && o.Row == b.Row && o.Rect.Width() > o.Header + int(o.Info.cxMinChild)) return false;
  return true;
}

// Moves band `from` to position `to` (indexes), keeping the rows' starts where they belong.
void MoveBand(ReBarState& s, size_t from, size_t to) {
  // The target is clamped after the erase. Callers moving a band forward pass to - 1, because the
  // erase shifts later indexes down by one.
  Band b = std::move(s.Bands[from]);
  s.Bands.erase(s.Bands.begin() + std::ptrdiff_t(from));
  to = std::min(to, s.Bands.size());
  s.Bands.insert(s.Bands.begin() + std::ptrdiff_t(to), std::move(b));
}

// The drag reached p: the band's left edge follows it in its row, or the band moves rows.
void DragTo(ReBarState& s, TPoint p) {
  // Looks the band up by serial, since earlier moves may have changed its index.
  int index = IndexOfSerial(s, s.Drag);
  if (index < 0) return;
  Band& b = s.Bands[size_t(index)];
  const bool fixedOrder = StyleOf(s) & RBS_FIXEDORDER;
  int row = b.Row;
  int targetRow = row;
  // Only a pointer above or below the band's own row looks for another row.
  if (p.Y < b.Rect.Top || p.Y >= b.Rect.Bottom) {
    targetRow = -2;  // none yet
    for (const Band& o : s.Bands)
      if (!o.Rect.IsEmpty() && p.Y >= o.Rect.Top && p.Y < o.Rect.Bottom) targetRow = o.Row;
    // Above the bar means a new first row (-1); anywhere else outside the rows means a new last
    // row (Rows).
    if (targetRow == -2) targetRow = p.Y < 0 ? -1 : s.Rows;  // a new row above or below
  }
  // With RBS_FIXEDORDER a row change is ignored, and the drag falls through to sizing within the
  // current row.
  if (targetRow != row && !fixedOrder) {
    // Leaving its row: the band after it starts that row when it did.
    bool wasFirst = b.Info.fStyle & RBBS_BREAK || index == 0;
    for (size_t k = size_t(index) + 1; wasFirst && k < s.Bands.size(); ++k)
      if (Visible(s.Bands[k])) {
        if (s.Bands[k].Row == row) s.Bands[k].Info.fStyle |= RBBS_BREAK;
        break;
      }
    unsigned serial = b.Serial;
    if (targetRow < 0 || targetRow >= s.Rows) {
      size_t to = targetRow < 0 ? 0 : s.Bands.size();
      // For a new first row, the old first band gets RBBS_BREAK so it begins the second row.
      if (targetRow < 0 && !s.Bands.empty()) s.Bands[0].Info.fStyle |= RBBS_BREAK;
      // For example, moving index 2 to the end of 5 bands calls MoveBand(s, 2, 4). After the erase
      // that is the end of the 4 remaining bands.
      MoveBand(s, size_t(index), to > size_t(index) ? to - 1 : to);
      Band& moved = s.Bands[size_t(IndexOfSerial(s, serial))];
      moved.Info.fStyle |= RBBS_BREAK;
      // cx 0 lets the band start a new row at its least width.
      moved.Info.cx = 0;
    } else {
      // Into the row, after the bands whose left edge lies left of the pointer.
      size_t to = size_t(-1);
      bool first = true;
      for (size_t k = 0; k < s.Bands.size(); ++k) {
        const Band& o = s.Bands[k];
        if (o.Row != targetRow || int(k) == index) continue;
        if (to == size_t(-1)) to = k;  // before the row's first band at the least
        if (o.Rect.Left < p.X) {
          to = k + 1;
          first = false;
        }
      }
      // When the band goes to the front of the row, the row's old first band loses its break and
      // the moved band takes it.
      if (first) s.Bands[to].Info.fStyle &= ~RBBS_BREAK;  // the row's old first band follows
      MoveBand(s, size_t(index), to > size_t(index) ? to - 1 : to);
      Band& moved = s.Bands[size_t(IndexOfSerial(s, serial))];
      if (first) moved.Info.fStyle |= RBBS_BREAK;
      else moved.Info.fStyle &= ~RBBS_BREAK;
    }
    // Layout starts the first row anyway; a break left on band 0 would only affect the wasFirst
    // test of a later drag.
    if (!s.Bands.empty()) s.Bands[0].Info.fStyle &= ~RBBS_BREAK;  // the first row needs none
    s.Moved = true;
    Relayout(s);
    return;
  }
  // Sizing: the previous band of the row ends where the pointer is.
  for (int k = index - 1; k >= 0; --k) {
    // Sizing resizes the previous visible band of the same row, so the dragged band's left edge
    // sits at p.X - DragOffset. For example, with prev.Left 0, offset 5 and pointer at 120,
    // prev.cx becomes 115, but never less than its least. The first band of a row has no such
    // band, so it does not size.
    Band& prev = s.Bands[size_t(k)];
    if (!Visible(prev)) continue;
    if (prev.Row != row) break;
    int least = prev.Header + int(prev.Info.cxMinChild);
    int w = std::max(least, p.X - s.DragOffset - prev.Rect.Left);
    // Lays out again only when the width really changed.
    if (UINT(w) != prev.Info.cx) {
      prev.Info.cx = UINT(w);
      s.Moved = true;
      Relayout(s);
    }
    break;
  }
}

void EndDrag(ReBarState& s, bool click) {
  int index = IndexOfSerial(s, s.Drag);
  // Drag is cleared before ReleaseCapture, so the WM_CAPTURECHANGED that follows finds no drag and
  // does not end it twice.
  s.Drag = 0;
  if (GetCapture() == s.Hwnd) ReleaseCapture();
  if (index < 0) return;
  // A release without movement is a click. On a gripper or caption it toggles the band, unless
  // RBS_DBLCLKTOGGLE leaves that to the double-click.
  if (click && !s.Moved && !(StyleOf(s) & RBS_DBLCLKTOGGLE)) {
    MaximizeBand(s, index, !IsMaximized(s, s.Bands[size_t(index)]));
    s.Moved = true;
    // Stops if the parent destroyed the bar in RBN_HEIGHTCHANGE.
    if (!Relayout(s)) return;
  }
  // Moved is read and reset before the notifications, which may start something new.
  bool moved = s.Moved;
  s.Moved = false;
  NotifyBand(s, RBN_ENDDRAG, index);
  // RBN_LAYOUTCHANGED follows only when the drag or the click changed the layout, and only if the
  // bar survived RBN_ENDDRAG.
  if (s.Dead || !moved) return;
  NotifyBand(s, RBN_LAYOUTCHANGED, -1);
}

void ButtonDown(ReBarState& s, TPoint p) {
  UINT flags = 0;
  int index = BandAt(s, p, &flags);
  // Only presses on a gripper or a caption start a drag; RBBS_FIXEDSIZE bands never do.
  if (index < 0 || (flags != RBHT_GRABBER && flags != RBHT_CAPTION)) return;
  if (s.Bands[size_t(index)].Info.fStyle & RBBS_FIXEDSIZE) return;
  unsigned serial = s.Bands[size_t(index)].Serial;
  if (NotifyBand(s, RBN_BEGINDRAG, index) || s.Dead) return;  // refused
  // The parent may have deleted the band while answering RBN_BEGINDRAG.
  if (IndexOfSerial(s, serial) < 0) return;
  s.Drag = serial;
  s.DragStart = p;
  // The index is looked up again for the same reason.
  s.DragOffset = p.X - s.Bands[size_t(IndexOfSerial(s, serial))].Rect.Left;
  s.Moved = false;
  // Capture keeps moves and the release coming to the bar when the pointer leaves it.
  SetCapture(s.Hwnd);
}

// ---- messages -----------------------------------------------------------------------------------

void Apply(ReBarState& s, Band& b, const REBARBANDINFOW& in) {
  // Copies only the fields named in fMask. Sizes are capped at 0x7FFF, so Layout's sums of widths
  // stay well inside int.
  UINT m = in.fMask;
  if (m & RBBIM_STYLE) b.Info.fStyle = in.fStyle;
  if (m & RBBIM_COLORS) b.Info.clrFore = in.clrFore, b.Info.clrBack = in.clrBack;
  // The text is copied into Text; lpText itself is never kept.
  if (m & RBBIM_TEXT) b.Text = in.lpText ? String(in.lpText) : String();
  if (m & RBBIM_IMAGE) b.Info.iImage = in.iImage;
  if (m & RBBIM_CHILD) {
    // A replaced child is hidden, not destroyed. The new child is made a child of the bar so it
    // can be placed in the bar's client coordinates.
    if (b.Info.hwndChild && b.Info.hwndChild != in.hwndChild && IsWindow(b.Info.hwndChild))
      ShowWindow(b.Info.hwndChild, SW_HIDE);
    b.Info.hwndChild = in.hwndChild;
    if (in.hwndChild && GetParent(in.hwndChild) != s.Hwnd) SetParent(in.hwndChild, s.Hwnd);
  }
  if (m & RBBIM_CHILDSIZE) {
    b.Info.cxMinChild = std::min(in.cxMinChild, 0x7FFFu);
    b.Info.cyMinChild = std::min(in.cyMinChild, 0x7FFFu);
    b.Info.cyChild = in.cyChild, b.Info.cyMaxChild = in.cyMaxChild, b.Info.cyIntegral = in.cyIntegral;
  }
  if (m & RBBIM_SIZE) b.Info.cx = std::min(in.cx, 0x7FFFu);
  if (m & RBBIM_ID) b.Info.wID = in.wID;
  if (m & RBBIM_IDEALSIZE) b.Info.cxIdeal = in.cxIdeal;
  if (m & RBBIM_LPARAM) b.Info.lParam = in.lParam;
  if (m & RBBIM_HEADERSIZE) b.Info.cxHeader = std::min(in.cxHeader, 0x7FFFu);
  // Of the mask bits, only RBBIM_HEADERSIZE is remembered, because HeaderWidth tests it.
  b.Info.fMask |= m & RBBIM_HEADERSIZE;
}

void Fill(const ReBarState& s, const Band& b, REBARBANDINFOW& out) {
  UINT m = out.fMask;
  if (m & RBBIM_STYLE) out.fStyle = b.Info.fStyle;
  if (m & RBBIM_COLORS) out.clrFore = b.Info.clrFore, out.clrBack = b.Info.clrBack;
  // A null buffer or cch 0 skips the text. Longer text is cut to cch - 1 characters plus the NUL.
  if ((m & RBBIM_TEXT) && out.lpText && out.cch > 0) {
    size_t n = std::min(b.Text.size(), size_t(out.cch - 1));
    std::copy_n(b.Text.data(), n, out.lpText);
    out.lpText[n] = 0;
  }
  if (m & RBBIM_IMAGE) out.iImage = b.Info.iImage;
  if (m & RBBIM_CHILD) out.hwndChild = b.Info.hwndChild;
  if (m & RBBIM_CHILDSIZE) {
    out.cxMinChild = b.Info.cxMinChild, out.cyMinChild = b.Info.cyMinChild;
    out.cyChild = b.Info.cyChild, out.cyMaxChild = b.Info.cyMaxChild, out.cyIntegral = b.Info.cyIntegral;
  }
  // Reports the laid-out width for a shown band and the stored cx for a hidden one.
  if (m & RBBIM_SIZE) out.cx = b.Rect.IsEmpty() ? b.Info.cx : UINT(b.Rect.Width());
  if (m & RBBIM_ID) out.wID = b.Info.wID;
  if (m & RBBIM_IDEALSIZE) out.cxIdeal = b.Info.cxIdeal;
  if (m & RBBIM_LPARAM) out.lParam = b.Info.lParam;
  // Reports the computed header width, not the requested cxHeader.
  if (m & RBBIM_HEADERSIZE) out.cxHeader = UINT(b.Header);
  (void)s;
}

LRESULT ReBarMessage(ReBarState& s, UINT msg, WPARAM wp, LPARAM lp) {
  HWND h = s.Hwnd;
  switch (msg) {
    case RB_INSERTBANDW: {
      auto* in = reinterpret_cast<const REBARBANDINFOW*>(lp);
      // A structure smaller than REBARBANDINFOW is rejected.
      if (!in || in->cbSize < sizeof(REBARBANDINFOW)) return 0;
      Band b;
      b.Serial = s.NextSerial++;
      Apply(s, b, *in);
      // Any index past the end, including -1 made huge by the unsigned conversion, appends.
      size_t at = std::min(size_t(wp), s.Bands.size());  // -1 appends
      s.Bands.insert(s.Bands.begin() + std::ptrdiff_t(at), std::move(b));
      Relayout(s);
      return 1;
    }
    case RB_DELETEBAND: {
      if (!Valid(s, wp)) return 0;
      // Deleting the dragged band ends the drag first, which sends RBN_ENDDRAG. The parent may
      // destroy the bar or delete bands there, so the checks are repeated.
      if (s.Bands[wp].Serial == s.Drag) EndDrag(s, false);
      if (s.Dead || !Valid(s, wp)) return 0;
      HWND child = s.Bands[wp].Info.hwndChild;
      s.Bands.erase(s.Bands.begin() + std::ptrdiff_t(wp));
      // The band's child is hidden but stays alive.
      if (child && IsWindow(child)) ShowWindow(child, SW_HIDE);
      Relayout(s);
      return 1;
    }
    case RB_SETBANDINFOW: {
      auto* in = reinterpret_cast<const REBARBANDINFOW*>(lp);
      if (!in || in->cbSize < sizeof(REBARBANDINFOW) || !Valid(s, wp)) return 0;
      Apply(s, s.Bands[wp], *in);
      Relayout(s);
      return 1;
    }
    case RB_GETBANDINFOW: {
      auto* out = reinterpret_cast<REBARBANDINFOW*>(lp);
      if (!out || out->cbSize < sizeof(REBARBANDINFOW) || !Valid(s, wp)) return 0;
      Fill(s, s.Bands[wp], *out);
      return 1;
    }
    case RB_GETBANDCOUNT: return LRESULT(s.Bands.size());
    case RB_GETROWCOUNT: return s.Rows;
    // The row height comes from the band's laid-out Rect, so a hidden band reports 0.
    case RB_GETROWHEIGHT: return Valid(s, wp) ? s.Bands[wp].Rect.Height() : 0;
    case RB_IDTOINDEX:
      for (size_t i = 0; i < s.Bands.size(); ++i)
        if (s.Bands[i].Info.wID == UINT(wp)) return LRESULT(i);
      return -1;
    case RB_GETRECT: {
      auto* out = reinterpret_cast<TRect*>(lp);
      if (!out || !Valid(s, wp) || s.Bands[wp].Rect.IsEmpty()) return 0;
      *out = Turn(s, s.Bands[wp].Rect);
      return 1;
    }
    case RB_GETBANDBORDERS: {
      auto* out = reinterpret_cast<TRect*>(lp);
      if (!out || !Valid(s, wp)) return 0;
      // 2 scaled pixels with band borders, else 1. The header width is on the left, or at the top
      // for a vertical bar.
      int edge = StyleOf(s) & RBS_BANDBORDERS ? Scale(s, 2) : Scale(s, 1);
      *out = Vertical(s) ? TRect(edge, s.Bands[wp].Header, edge, edge) : TRect(s.Bands[wp].Header, edge, edge, edge);
      return 1;
    }
    case RB_GETBARHEIGHT: return s.Height;
    case RB_SHOWBAND: {
      if (!Valid(s, wp)) return 0;
      Band& b = s.Bands[wp];
      // A nonzero lp shows the band; 0 hides it.
      if (lp) b.Info.fStyle &= ~RBBS_HIDDEN;
      else b.Info.fStyle |= RBBS_HIDDEN;
      Relayout(s);
      return 1;
    }
    case RB_MOVEBAND: {
      if (!Valid(s, wp) || !Valid(s, WPARAM(lp))) return 0;
      MoveBand(s, size_t(wp), size_t(lp));
      Relayout(s);
      return 1;
    }
    case RB_MINIMIZEBAND:
    case RB_MAXIMIZEBAND:
      if (!Valid(s, wp)) return 0;
      // Both messages answer 0 even when they acted.
      MaximizeBand(s, int(wp), msg == RB_MAXIMIZEBAND);
      Relayout(s);
      return 0;
    case RB_HITTEST: {
      auto* info = reinterpret_cast<RBHITTESTINFO*>(lp);
      if (!info) return -1;
      // The point is given in client coordinates and turned before the test. The result is the
      // band index or -1.
      info->iBand = BandAt(s, Turn(s, info->pt), &info->flags);
      return info->iBand;
    }
    case RB_SETBARINFO: {
      auto* in = reinterpret_cast<const REBARINFO*>(lp);
      if (!in || in->cbSize < sizeof(REBARINFO)) return 0;
      // Bands keep their iImage values; HasImage checks them against the new list.
      if (in->fMask & RBIM_IMAGELIST) s.Images = reinterpret_cast<HIMAGELIST>(in->himl);
      Relayout(s);
      return 1;
    }
    case RB_GETBARINFO: {
      auto* out = reinterpret_cast<REBARINFO*>(lp);
      if (!out || out->cbSize < sizeof(REBARINFO)) return 0;
      if (out->fMask & RBIM_IMAGELIST) out->himl = s.Images;
      return 1;
    }
    case WM_SETFONT:
      // nullptr falls back to the stock GUI font in FontOf.
      s.Font = reinterpret_cast<HFONT>(wp);
      Relayout(s);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s.Font);
    case WM_SIZE:
      // Uses plain Layout, so the bar's own resize in Relayout neither resizes again nor sends a
      // second RBN_HEIGHTCHANGE.
      Layout(s);
      InvalidateRect(h, nullptr, true);
      return 0;
    case WM_STYLECHANGED:
    case WM_DPICHANGED_AFTERPARENT: Relayout(s); return 0;
    // Nothing is erased here, since Paint fills the whole client area itself.
    case WM_ERASEBKGND: return 1;  // WM_PAINT fills every pixel
    case WM_PAINT: PaintClientMessage(h, wp, [&](HDC dc) { Paint(s, dc); }); return 0;
    case WM_PRINTCLIENT: Paint(s, reinterpret_cast<HDC>(wp)); return 0;
    case WM_SETCURSOR: {
      // Only for the bar's own client area: a sizing cursor during a drag or over a gripper,
      // north-south for a vertical bar.
      if (reinterpret_cast<HWND>(wp) == h && LOWORD(DWORD(lp)) == HTCLIENT) {
        TPoint p;
        GetCursorPos(&p);
        ScreenToClient(h, &p);
        UINT flags = 0;
        if (s.Drag || (BandAt(s, Turn(s, p), &flags) >= 0 && flags == RBHT_GRABBER)) {
          SetCursor(LoadCursorW(nullptr, Vertical(s) ? IDC_SIZENS : IDC_SIZEWE));
          return 1;
        }
      }
      return DefWindowProcW(h, msg, wp, lp);
    }
    case WM_LBUTTONDOWN:
      // A second press during a drag is ignored. The point is turned into laid-out coordinates.
      if (!s.Drag) ButtonDown(s, Turn(s, LParamToPoint(lp)));
      return 0;  // a bar takes no focus
    case WM_LBUTTONDBLCLK: {
      UINT flags = 0;
      int i = BandAt(s, Turn(s, LParamToPoint(lp)), &flags);
      // With RBS_DBLCLKTOGGLE, only a double-click on a gripper toggles the band.
      if (i >= 0 && (StyleOf(s) & RBS_DBLCLKTOGGLE) && flags == RBHT_GRABBER) {
        MaximizeBand(s, i, !IsMaximized(s, s.Bands[size_t(i)]));
        // Relayout answers false when the parent destroyed the bar, and then nothing more is sent.
        if (Relayout(s)) NotifyBand(s, RBN_LAYOUTCHANGED, -1);
      }
      return 0;
    }
    case WM_MOUSEMOVE:
      if (s.Drag) {
        TPoint p = Turn(s, LParamToPoint(lp));
        // The drag threshold is SM_CXDRAG at the bar's DPI, used for both axes. With a value of 4,
        // the pointer must move 5 pixels.
        int slop = GetSystemMetricsForDpi(SM_CXDRAG, GetDpiForWindow(h));
        // Once Moved is set, every further move drags.
        if (s.Moved || std::abs(p.X - s.DragStart.X) > slop || std::abs(p.Y - s.DragStart.Y) > slop) {
          s.Moved = true;
          DragTo(s, p);
        }
      }
      return 0;
    case WM_LBUTTONUP:
      if (s.Drag) EndDrag(s, true);
      return 0;
    case WM_CAPTURECHANGED:
      // lp is the window taking the capture. Losing the capture to another window ends the drag
      // without counting it as a click.
      if (s.Drag && reinterpret_cast<HWND>(lp) != h) EndDrag(s, false);
      return 0;
    case WM_NOTIFY:
    case WM_COMMAND:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
      // The bands' children talk to the bar's parent.
      if (HWND parent = GetParent(h)) return SendMessageW(parent, msg, wp, lp);
      return 0;
    default: return DefWindowProcW(h, msg, wp, lp);
  }
}

}  // namespace

LRESULT ReBarWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // Every message for a bar goes through StatefulWindowProc, which is handed the bars' state map
  // and ReBarMessage.
  return StatefulWindowProc(Bars(), hwnd, msg, wp, lp, ReBarMessage);
}

}  // namespace vcl
