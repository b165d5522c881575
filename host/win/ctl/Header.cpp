// The header window class "SysHeader32": a row of sections (text, width, format, image, sort
// arrow, lParam) kept in index order with a separate display order, their image list, and
// HDM_LAYOUT for the parent that places it.
//
// The mouse drags dividers (HDN_BEGINTRACK, HDN_TRACK, HDN_ITEMCHANGING/-CHANGED live with
// HDS_FULLDRAG or at release after a track line, HDN_ENDTRACK; Escape or a lost capture put the
// width back), presses sections with HDS_BUTTONS (HDN_ITEMCLICK on release over the same one),
// and with HDS_DRAGDROP drags a section to a new display position past the drag distance
// (HDN_BEGINDRAG / HDN_ENDDRAG, both refusable) with a drop marker. Painting sends the
// NM_CUSTOMDRAW stages and draws the faces through the control-part painter, classic raised
// edges without one.
//
// The parent may destroy the header or change its sections inside any notification: each
// message holds the state alive and every send is followed by a check.
#include "host/win/ctl/Header.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "host/gdi/DcGuards.h"
#include "host/gdi/GdiDraw.h"
#include "host/gdi/GdiText.h"
#include "host/gdi/ImageList.h"
#include "host/win/PaintMessage.h"
#include "host/win/WinUser.h"
#include "host/win/ctl/ControlParts.h"
#include "host/win/ctl/ControlStates.h"

namespace vcl {

namespace {

// One header section, stored at its index. Format starts as left-aligned text. Image -1 means no
// image, so DrawContent draws none until HDI_IMAGE sets a non-negative one.
struct Section {
  String Text;
  int Width = 0;
  int Format = HDF_LEFT | HDF_STRING;
  LPARAM Param = 0;
  int Image = -1;
};

// The mouse gesture in progress. There is at most one at a time, and every way out of Track, Press
// or Drag passes through EndGesture, which returns to None.
enum class Mode { None, Track, Press, Drag };

// Per-window state held in the control-state map. Items is addressed by section index and Order by
// display position, so insert, delete and reorder must keep Order a permutation of the current
// indexes.
struct HeaderState {
  HWND Hwnd = nullptr;
  // Tested after each notification send; once it is set, handlers return at once instead of
  // touching sections or the window again.
  bool Dead = false;
  HFONT Font = nullptr;        // WM_SETFONT's
  HFONT ScaledFont = nullptr;  // the default font at ScaledFontDpi, owned
  int ScaledFontDpi = 0;
  HIMAGELIST Images = nullptr;
  std::vector<Section> Items;
  std::vector<int> Order;  // display position -> index
  int Hot = -1;            // section under the mouse (HDS_HOTTRACK / HDS_BUTTONS)
  // Whether a TME_LEAVE request is outstanding; WM_MOUSELEAVE clears it so the next mouse move
  // asks again.
  bool TrackingLeave = false;
  // The gesture in progress.
  Mode Gesture = Mode::None;
  int Item = -1;           // the tracked, pressed or dragged section
  int StartWidth = 0;      // tracking: the width to restore
  int GrabOffset = 0;      // tracking: cursor x minus the divider at the press
  int TrackX = -1;         // tracking without HDS_FULLDRAG: where the line is drawn
  // Where a press began; the horizontal distance from it decides when a press turns into a drag.
  TPoint PressPoint;
  bool PressedLook = false;  // the pressed section is drawn pressed (cursor over it)
  int DropOrder = -1;        // dragging: the display position it would land at
  int DragX = 0;
};

using HeaderPtr = std::shared_ptr<HeaderState>;

// The map from window to HeaderState that HeaderWndProc hands to StatefulWindowProc.
TControlStateMap<HeaderState>& Headers() { return ControlStates<HeaderState>(); }

DWORD StyleOf(const HeaderState& s) { return DWORD(GetWindowLongW(s.Hwnd, GWL_STYLE)); }
// Converts 96-DPI pixels to the window's DPI, rounding through MulDiv; at 144 DPI, Scale(s, 4) is
// 6.
int Scale(const HeaderState& s, int v) { return MulDiv(v, int(GetDpiForWindow(s.Hwnd)), 96); }
int Count(const HeaderState& s) { return int(s.Items.size()); }
// Code that resumes after a send re-checks indexes with this, because the parent may have deleted
// sections in between.
bool Valid(const HeaderState& s, int i) { return i >= 0 && i < Count(s); }

// The parent's font, else the stock GUI font scaled to the window's DPI (made once per DPI).
HFONT FontOf(HeaderState& s) {
  // A WM_SETFONT font wins and is not owned here; only ScaledFont is ever deleted, here and in the
  // window procedure's final callback.
  if (s.Font) return s.Font;
  int dpi = int(GetDpiForWindow(s.Hwnd));
  // The scaled font is rebuilt only when none exists or the DPI has changed, and the old one is
  // deleted first, so a DPI change leaves one font alive.
  if (!s.ScaledFont || s.ScaledFontDpi != dpi) {
    if (s.ScaledFont) DeleteObject(s.ScaledFont);
    LOGFONTW lf;
    GetObject(reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)), &lf);
    // The height keeps its sign and scales in proportion; a height of -12 would become -18 at 144
    // DPI.
    lf.lfHeight = MulDiv(lf.lfHeight, dpi, 96);
    s.ScaledFont = CreateFontIndirectW(lf);
    s.ScaledFontDpi = dpi;
  }
  return s.ScaledFont;
}

TRect Client(const HeaderState& s) {
  TRect r;
  GetClientRect(s.Hwnd, &r);
  return r;
}

// Linear search over the display order; -1 only when Order does not hold the index.
int PositionOf(const HeaderState& s, int index) {
  auto it = std::find(s.Order.begin(), s.Order.end(), index);
  return it == s.Order.end() ? -1 : int(it - s.Order.begin());
}

// The section's rectangle: left edges follow the display order; the height is the client's.
TRect ItemRect(const HeaderState& s, int index) {
  // Sums widths in display order until the section is reached; an index missing from Order yields
  // an empty rectangle.
  int x = 0, h = Client(s).Height();
  for (int i : s.Order) {
    if (i == index) return TRect(x, 0, x + s.Items[size_t(i)].Width, h);
    x += s.Items[size_t(i)].Width;
  }
  return TRect();
}

// Sum over all sections regardless of order, which is also the right edge of the last displayed
// section.
int TotalWidth(const HeaderState& s) {
  int w = 0;
  for (const Section& e : s.Items) w += e.Width;
  return w;
}

// ---- hit testing --------------------------------------------------------------------------------

// Half the width of the grip round a divider.
int Grip(const HeaderState& s) { return std::max(2, Scale(s, 4)); }

// A point outside the client gets only the HHT_ABOVE, HHT_BELOW, HHT_TOLEFT and HHT_TORIGHT bits
// and no section.
HDHITTESTINFO HitTest(const HeaderState& s, TPoint p) {
  HDHITTESTINFO hit;
  hit.pt = p;
  TRect c = Client(s);
  if (p.Y < 0) hit.flags |= HHT_ABOVE;
  if (p.Y >= c.Bottom) hit.flags |= HHT_BELOW;
  if (p.X < 0) hit.flags |= HHT_TOLEFT;
  if (p.X >= c.Right) hit.flags |= HHT_TORIGHT;
  if (hit.flags) return hit;
  // Dividers first. Left of a divider the grip belongs to the section it ends (never more than
  // half of it); right of it, to the last section ending there, so a run of zero-width
  // sections can still be opened from its right side.
  int grip = Grip(s), x = 0;
  int best = -1;
  UINT bestFlags = 0;
  for (size_t pos = 0; pos < s.Order.size(); ++pos) {
    int i = s.Order[pos];
    int w = s.Items[size_t(i)].Width;
    x += w;
    // Example with a grip of 4 and widths 100 then 0, so both dividers sit at x=100. At x=98 the
    // first section gets HHT_ONDIVIDER. At x=101 the first section matches on the right side, then
    // the zero-width one overrides it with HHT_ONDIVOPEN.
    if (p.X >= x - std::min(grip, w / 2) && p.X < x) {
      // A left-side match keeps an earlier HHT_ONDIVIDER candidate and replaces only none or an
      // HHT_ONDIVOPEN one.
      if (best < 0 || bestFlags != HHT_ONDIVIDER) best = i, bestFlags = HHT_ONDIVIDER;
    } else if (p.X >= x && p.X < x + grip) {
      // A right-side match always overrides, so the last section whose divider lies within the
      // grip to the left wins.
      best = i;
      bestFlags = w == 0 ? HHT_ONDIVOPEN : HHT_ONDIVIDER;
    }
  }
  if (best >= 0) {
    hit.flags = bestFlags;
    hit.iItem = best;
    return hit;
  }
  // With no divider near, a second pass finds the section whose span holds x; zero-width sections
  // never match here.
  x = 0;
  for (int i : s.Order) {
    int w = s.Items[size_t(i)].Width;
    if (p.X >= x && p.X < x + w) {
      hit.flags = HHT_ONHEADER;
      hit.iItem = i;
      return hit;
    }
    x += w;
  }
  // Inside the client but right of the last section.
  hit.flags = HHT_NOWHERE;
  return hit;
}

// The display position a dragged section would take when dropped at x.
int DropOrderAt(const HeaderState& s, int x) {
  // Returns an insertion slot from 0 to the count, switching at each section's midpoint. With
  // widths 100 and 80: x=40 gives 0, x=60 gives 1 (60 < 100+40), and x=150 gives 2.
  int left = 0;
  for (size_t pos = 0; pos < s.Order.size(); ++pos) {
    int w = s.Items[size_t(s.Order[pos])].Width;
    if (x < left + w / 2) return int(pos);
    left += w;
  }
  return int(s.Order.size());
}

// ---- notifications ------------------------------------------------------------------------------

LRESULT Notify(HeaderState& s, UINT code, int item, int button = 0, HDITEMW* data = nullptr) {
  // With no parent nothing can refuse, so 0 is returned and begin or changing requests go ahead.
  HWND parent = GetParent(s.Hwnd);
  if (!parent) return 0;
  NMHEADERW nm;
  nm.hdr.hwndFrom = s.Hwnd;
  nm.hdr.idFrom = UINT_PTR(GetDlgCtrlID(s.Hwnd));
  nm.hdr.code = code;
  nm.iItem = item;
  nm.iButton = button;
  // pitem points at the caller's stack HDITEMW; the parent may edit it, and ChangeWidth reads cxy
  // back after HDN_ITEMCHANGING.
  nm.pitem = data;
  return SendMessageW(parent, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

void Invalidate(HeaderState& s) { InvalidateRect(s.Hwnd, nullptr, true); }

// Sets a width with HDN_ITEMCHANGING (refusable) and HDN_ITEMCHANGED; false when refused or when
// the header or the section did not survive.
bool ChangeWidth(HeaderState& s, int index, int width) {
  // Negative widths clamp to 0. An unchanged width sends nothing and counts as success while the
  // index is valid.
  width = std::max(0, width);
  if (!Valid(s, index) || s.Items[size_t(index)].Width == width) return Valid(s, index);
  HDITEMW item;
  item.mask = HDI_WIDTH;
  item.cxy = width;
  // A nonzero reply refuses the change. Dead and Valid are checked before writing, because the
  // parent may have shrunk Items.
  if (Notify(s, HDN_ITEMCHANGINGW, index, 0, &item) || s.Dead || !Valid(s, index)) return false;
  // The parent may rewrite cxy: a request of 50 answered with 80 stores 80, and HDN_ITEMCHANGED
  // reports 80.
  s.Items[size_t(index)].Width = std::max(0, item.cxy);
  Invalidate(s);
  item.cxy = s.Items[size_t(index)].Width;
  Notify(s, HDN_ITEMCHANGEDW, index, 0, &item);
  return !s.Dead && Valid(s, index);
}

// ---- the gestures -------------------------------------------------------------------------------

void EndGesture(HeaderState& s) {
  s.Gesture = Mode::None;
  s.Item = -1;
  s.TrackX = -1;
  s.PressedLook = false;
  s.DropOrder = -1;
  if (GetCapture() == s.Hwnd) ReleaseCapture();  // WM_CAPTURECHANGED finds no gesture
  // The repaint removes the pressed look and any drop or track marker.
  Invalidate(s);
}

void EndTrack(HeaderState& s, bool apply) {
  // The gesture values are copied because EndGesture wipes them.
  int index = s.Item, trackX = s.TrackX, restore = s.StartWidth;
  bool full = StyleOf(s) & HDS_FULLDRAG;
  EndGesture(s);
  if (!Valid(s, index)) return;
  // Releasing without HDS_FULLDRAG applies the track line's position. Cancelling with HDS_FULLDRAG
  // restores StartWidth, since the width changed live. Other cases keep the current width, and
  // trackX < 0 means the mouse never moved.
  if (apply && !full && trackX >= 0) {
    int left = ItemRect(s, index).Left;
    // A refused change stops here only if the header died; otherwise HDN_ENDTRACK still reports
    // the unchanged width.
    if (!ChangeWidth(s, index, trackX - left)) {
      if (s.Dead) return;
    }
  } else if (!apply && full) {
    if (!ChangeWidth(s, index, restore) && s.Dead) return;
  }
  if (!Valid(s, index)) return;
  HDITEMW item;
  item.mask = HDI_WIDTH;
  item.cxy = s.Items[size_t(index)].Width;
  Notify(s, HDN_ENDTRACKW, index, 0, &item);
}

// GrabOffset keeps the divider at the same spot under the cursor. With left 100, a press at 198 on
// a right edge of 200 gives an offset of -2, so moving to 250 gives a width of 250+2-100=152.
void TrackTo(HeaderState& s, int x) {
  int index = s.Item;
  if (!Valid(s, index)) {
    EndGesture(s);
    return;
  }
  int left = ItemRect(s, index).Left;
  int width = std::max(0, x - s.GrabOffset - left);
  HDITEMW item;
  item.mask = HDI_WIDTH;
  item.cxy = width;
  // A refused HDN_TRACK leaves the width and the line as they were for this move.
  if (Notify(s, HDN_TRACKW, index, 0, &item) || s.Dead) return;
  // The handler may have ended the gesture (for example by taking capture) or deleted the section.
  if (s.Gesture != Mode::Track || !Valid(s, index)) return;
  if (StyleOf(s) & HDS_FULLDRAG) {
    ChangeWidth(s, index, width);
    return;
  }
  // Without HDS_FULLDRAG only the line moves; the width changes at release in EndTrack.
  if (s.TrackX != left + width) {
    s.TrackX = left + width;
    Invalidate(s);
  }
}

void BeginTrack(HeaderState& s, int index, TPoint p) {
  HDITEMW item;
  item.mask = HDI_WIDTH;
  item.cxy = s.Items[size_t(index)].Width;
  // Capture is taken only after the parent accepts HDN_BEGINTRACK, so a refusal leaves no gesture
  // behind.
  if (Notify(s, HDN_BEGINTRACKW, index, 0, &item) || s.Dead || !Valid(s, index)) return;
  s.Gesture = Mode::Track;
  s.Item = index;
  s.StartWidth = s.Items[size_t(index)].Width;
  // Positive or negative within the grip, depending on which side of the divider was pressed.
  s.GrabOffset = p.X - ItemRect(s, index).Right;
  s.TrackX = -1;
  SetCapture(s.Hwnd);
}

void EndDrag(HeaderState& s, bool apply) {
  // `to` is a slot from DropOrderAt and becomes a position counted after removal. With order
  // A,B,C, dragging A to slot 2 gives target 1 and order B,A,C; slot 0 or 1 gives target 0 and no
  // change.
  int index = s.Item, to = s.DropOrder;
  EndGesture(s);
  if (!apply || !Valid(s, index)) return;
  int from = PositionOf(s, index);
  // Dropping on either side of itself leaves it where it is.
  int target = to > from ? to - 1 : to;
  HDITEMW item;
  item.mask = HDI_ORDER;
  item.iOrder = target;
  if (Notify(s, HDN_ENDDRAG, index, 0, &item) || s.Dead || !Valid(s, index)) return;
  // from is re-read and target clamped because HDN_ENDDRAG's handler may have reordered or removed
  // sections.
  from = PositionOf(s, index);
  target = std::clamp(target, 0, Count(s) - 1);
  if (from < 0 || from == target) return;
  s.Order.erase(s.Order.begin() + from);
  s.Order.insert(s.Order.begin() + target, index);
  Invalidate(s);
}

void SetHot(HeaderState& s, int hot) {
  // Hot is shown only with HDS_HOTTRACK or HDS_BUTTONS. Otherwise it is forced to -1, which also
  // clears a stale hot section after a style change.
  if (!(StyleOf(s) & (HDS_HOTTRACK | HDS_BUTTONS))) hot = -1;
  if (hot == s.Hot) return;
  s.Hot = hot;
  Invalidate(s);
}

void MouseMove(HeaderState& s, TPoint p) {
  // One leave request at a time; its WM_MOUSELEAVE clears the hot section.
  if (!s.TrackingLeave) {
    TRACKMOUSEEVENT tme;
    tme.dwFlags = TME_LEAVE;
    tme.hwndTrack = s.Hwnd;
    s.TrackingLeave = TrackMouseEvent(&tme);
  }
  switch (s.Gesture) {
    case Mode::Track: TrackTo(s, p.X); return;
    case Mode::Press: {
      // A press becomes a drag only with HDS_DRAGDROP and only after horizontal movement beyond
      // the system drag width at the window's DPI.
      if ((StyleOf(s) & HDS_DRAGDROP) &&
          (std::abs(p.X - s.PressPoint.X) > GetSystemMetricsForDpi(SM_CXDRAG, GetDpiForWindow(s.Hwnd)))) {
        int index = s.Item;
        // A refused HDN_BEGINDRAG leaves the gesture in Press, so the next move past the distance
        // asks again.
        if (Notify(s, HDN_BEGINDRAG, index) || s.Dead) return;
        if (s.Gesture != Mode::Press || !Valid(s, index)) return;
        s.Gesture = Mode::Drag;
        s.PressedLook = false;
      } else {
        HDHITTESTINFO hit = HitTest(s, p);
        // The pressed look follows whether the cursor is over the pressed section's body, as a
        // push button does.
        bool over = hit.flags == HHT_ONHEADER && hit.iItem == s.Item;
        if (over != s.PressedLook) {
          s.PressedLook = over;
          Invalidate(s);
        }
        return;
      }
      // Falls into the Drag case so the very first drag move already sets the drop slot.
      [[fallthrough]];
    }
    case Mode::Drag:
      s.DragX = p.X;
      s.DropOrder = DropOrderAt(s, p.X);
      Invalidate(s);
      return;
    case Mode::None: {
      HDHITTESTINFO hit = HitTest(s, p);
      // Only a section body becomes hot; dividers and the empty area clear it.
      SetHot(s, hit.flags == HHT_ONHEADER ? hit.iItem : -1);
      return;
    }
  }
}

void ButtonDown(HeaderState& s, TPoint p, bool dbl) {
  HDHITTESTINFO hit = HitTest(s, p);
  // Dividers take precedence over sections. A click within the grip starts tracking, while a
  // double-click there only sends HDN_DIVIDERDBLCLICK.
  if (hit.flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN)) {
    if (dbl) {
      Notify(s, HDN_DIVIDERDBLCLICKW, hit.iItem);
      return;
    }
    BeginTrack(s, hit.iItem, p);
    return;
  }
  if (hit.flags != HHT_ONHEADER) return;
  // A double-click on a section notifies the parent and then goes on to start a press, since the
  // double-click stands in for the second button-down.
  if (dbl) {
    Notify(s, HDN_ITEMDBLCLICKW, hit.iItem);
    if (s.Dead) return;
  }
  // Without HDS_BUTTONS or HDS_DRAGDROP a click starts no gesture. With HDS_DRAGDROP alone the
  // press is not drawn pressed.
  if (!(StyleOf(s) & (HDS_BUTTONS | HDS_DRAGDROP))) return;
  s.Gesture = Mode::Press;
  s.Item = hit.iItem;
  s.PressPoint = p;
  s.PressedLook = StyleOf(s) & HDS_BUTTONS;
  SetCapture(s.Hwnd);
  Invalidate(s);
}

void ButtonUp(HeaderState& s, TPoint p) {
  switch (s.Gesture) {
    case Mode::Track: EndTrack(s, true); return;
    case Mode::Drag: EndDrag(s, true); return;
    case Mode::Press: {
      int index = s.Item;
      bool buttons = StyleOf(s) & HDS_BUTTONS;
      EndGesture(s);
      HDHITTESTINFO hit = HitTest(s, p);
      // HDN_ITEMCLICK needs a release over the same section's body. It is sent after the gesture
      // has ended and capture is released, so the parent finds the header idle.
      if (buttons && hit.flags == HHT_ONHEADER && hit.iItem == index) Notify(s, HDN_ITEMCLICKW, index);
      return;
    }
    case Mode::None: return;
  }
}

void CancelGesture(HeaderState& s) {
  // Tracking ends with the width restored (under HDS_FULLDRAG) and still sends HDN_ENDTRACK. A
  // drag ends without HDN_ENDDRAG, and a press ends without a click.
  switch (s.Gesture) {
    case Mode::Track: EndTrack(s, false); return;
    case Mode::Drag: EndDrag(s, false); return;
    case Mode::Press: EndGesture(s); return;
    case Mode::None: return;
  }
}

// ---- painting -----------------------------------------------------------------------------------

UINT PartState(const HeaderState& s, int index) {
  // Disabled takes precedence. Pressed needs the cursor over the pressed section, and hot is not
  // shown during any gesture.
  if (!IsWindowEnabled(s.Hwnd)) return cpsDisabled;
  if (s.Gesture == Mode::Press && s.Item == index && s.PressedLook) return cpsPressed;
  if (s.Gesture == Mode::None && s.Hot == index) return cpsHot;
  return cpsNormal;
}

void DrawFace(HeaderState& s, HDC dc, const TRect& r, UINT state) {
  // The painter draws the face when it can. The classic face is filled with COLOR_BTNFACE, with a
  // flat sunken edge when pressed and a soft raised edge otherwise.
  if (DrawControlPart({s.Hwnd, dc, r, TControlPart::HeaderItem, state})) return;
  FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
  TRect e = r;
  if (state & cpsPressed) DrawEdge(dc, &e, BDR_SUNKENOUTER, BF_RECT | BF_FLAT);
  else DrawEdge(dc, &e, EDGE_RAISED, BF_RECT | BF_SOFT);
}

// A small filled triangle pointing up or down, classic colours, whole device pixels.
void DrawSortArrow(HeaderState& s, HDC dc, const TRect& r, bool up, UINT state) {
  if (DrawControlPart({s.Hwnd, dc, r, up ? TControlPart::HeaderSortUp : TControlPart::HeaderSortDown, state}))
    return;
  // half is the triangle's height in rows; at 96 DPI it is 4, giving rows 1, 3, 5 and 7 pixels
  // wide, narrowest at the top for an up arrow.
  int half = std::max(3, Scale(s, 4));
  int cx = r.Left + r.Width() / 2, cy = r.Top + (r.Height() - half) / 2;
  HBRUSH b = GetSysColorBrush(state & cpsDisabled ? COLOR_GRAYTEXT : COLOR_BTNSHADOW);
  for (int row = 0; row < half; ++row) {
    int w = up ? row : half - 1 - row;
    TRect line(cx - w, cy + row, cx + w + 1, cy + row + 1);
    FillRect(dc, &line, b);
  }
}

void DrawContent(HeaderState& s, HDC dc, int index, const TRect& face, UINT state) {
  const Section& e = s.Items[size_t(index)];
  // 6 pixels of padding on each side. Pressed content shifts one pixel right and down, and a face
  // too narrow for the padding gets no content.
  int pad = Scale(s, 6);
  TRect r(face.Left + pad, face.Top, face.Right - pad, face.Bottom);
  if (state & cpsPressed) r.Offset(1, 1);
  if (r.Width() <= 0) return;
  TSavedDC keep(dc);
  // Clipping to the face stops long text, the image or the arrow from spilling onto neighbouring
  // sections.
  IntersectClipRect(dc, face.Left, face.Top, face.Right, face.Bottom);
  // The sort arrow takes the right end; the image goes before the text, or after it with
  // HDF_BITMAP_ON_RIGHT.
  if (e.Format & (HDF_SORTUP | HDF_SORTDOWN)) {
    // The arrow takes 12 scaled pixels plus a 2-pixel gap from the text area; a narrower area is
    // given to the arrow whole.
    int aw = Scale(s, 12);
    TRect a(std::max(r.Left, r.Right - aw), r.Top, r.Right, r.Bottom);
    DrawSortArrow(s, dc, a, e.Format & HDF_SORTUP, state);
    r.Right = a.Left - Scale(s, 2);
  }
  int iw = 0, ih = 0;
  // The image is drawn only with HDF_IMAGE, a list, and an index within the list's count.
  bool image = (e.Format & HDF_IMAGE) && s.Images && e.Image >= 0 &&
               ImageList_GetIconSize(s.Images, &iw, &ih) && e.Image < ImageList_GetImageCount(s.Images);
  auto old = SelectObject(dc, FontOf(s));
  TSize ext;
  GetTextExtentPoint32W(dc, e.Text.c_str(), int(e.Text.size()), &ext);
  int gap = image && !e.Text.empty() ? Scale(s, 4) : 0;
  // block is the width of the text plus the image and gap, used to right-justify or centre. It
  // never starts left of r.
  int block = ext.cx + (image ? iw + gap : 0);
  int left = r.Left;
  switch (e.Format & HDF_JUSTIFYMASK) {
    case HDF_RIGHT: left = std::max(r.Left, r.Right - block); break;
    case HDF_CENTER: left = std::max(r.Left, r.Left + (r.Width() - block) / 2); break;
    default: break;
  }
  TRect text(left, r.Top, r.Right, r.Bottom);
  if (image) {
    bool right = e.Format & HDF_BITMAP_ON_RIGHT;
    // An image on the right follows the text but is pulled left to stay inside r; the text then
    // ends a gap before it.
    int ix = right ? std::min(left + ext.cx + gap, r.Right - iw) : left;
    ImageList_Draw(s.Images, e.Image, dc, ix, r.Top + (r.Height() - ih) / 2, ILD_TRANSPARENT);
    if (right) text.Right = ix - gap;
    else text.Left = ix + iw + gap;
  }
  SetBkMode(dc, TRANSPARENT);
  COLORREF fallback = GetSysColor((state & cpsDisabled) ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
  SetTextColor(dc, PartTextColor(s.Hwnd, TControlPart::HeaderItem, state, fallback));
  UINT flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
  if (e.Format & HDF_RTLREADING) flags |= DT_RTLREADING;
  DrawTextW(dc, e.Text, &text, flags);
  SelectObject(dc, old);
}

// Refills the header, stage, DC and rectangle on each send; item fields set by Paint persist in cd
// between sends. With no parent it returns CDRF_DODEFAULT, so default painting goes ahead.
LRESULT CustomDraw(HeaderState& s, NMCUSTOMDRAW& cd, DWORD stage, HDC dc, const TRect& rc) {
  HWND parent = GetParent(s.Hwnd);
  if (!parent) return CDRF_DODEFAULT;
  cd.hdr.hwndFrom = s.Hwnd;
  cd.hdr.idFrom = UINT_PTR(GetDlgCtrlID(s.Hwnd));
  cd.hdr.code = NM_CUSTOMDRAW;
  cd.dwDrawStage = stage;
  cd.hdc = dc;
  cd.rc = rc;
  return SendMessageW(parent, WM_NOTIFY, cd.hdr.idFrom, reinterpret_cast<LPARAM>(&cd));
}

void Paint(HeaderState& s, HDC dc) {
  if (!dc) return;
  TSavedDC saved(dc);
  TRect c = Client(s);
  NMCUSTOMDRAW cd;
  LRESULT pre = CustomDraw(s, cd, CDDS_PREPAINT, dc, c);
  if (s.Dead || (pre & CDRF_SKIPDEFAULT)) return;
  int x = 0;
  // A handler may change the sections: positions are re-read after each send.
  for (size_t pos = 0; pos < s.Order.size(); ++pos) {
    int index = s.Order[pos];
    const Section& e = s.Items[size_t(index)];
    TRect r(x, 0, x + e.Width, c.Bottom);
    x = r.Right;
    // Zero-width sections and sections wholly left of the client are skipped; a section starting
    // past the right edge ends the loop, as all later ones lie further right.
    if (r.Width() <= 0 || r.Right <= 0) continue;
    if (r.Left >= c.Right) break;
    UINT state = PartState(s, index);
    LRESULT item = CDRF_DODEFAULT;
    if (pre & CDRF_NOTIFYITEMDRAW) {
      cd.dwItemSpec = DWORD_PTR(index);
      // Part states map onto the CDIS flags the parent reads.
      cd.uItemState = (state & cpsPressed ? CDIS_SELECTED : 0) | (state & cpsHot ? CDIS_HOT : 0) |
                      (state & cpsDisabled ? CDIS_DISABLED : 0);
      cd.lItemlParam = e.Param;
      item = CustomDraw(s, cd, CDDS_ITEMPREPAINT, dc, r);
      if (s.Dead) return;
      // If another section now sits at this position, painting stops instead of drawing from the
      // reference e, which may no longer be valid.
      if (pos >= s.Order.size() || s.Order[pos] != index) break;
    }
    if (!(item & CDRF_SKIPDEFAULT)) {
      DrawFace(s, dc, r, state);
      DrawContent(s, dc, index, r, state);
    }
    if (item & CDRF_NOTIFYPOSTPAINT) {
      CustomDraw(s, cd, CDDS_ITEMPOSTPAINT, dc, r);
      if (s.Dead) return;
      if (pos >= s.Order.size()) break;
    }
  }
  // The part right of the last section is an empty section.
  x = std::max(0, std::min(x, TotalWidth(s)));
  // The filler starts where the last drawn section ended and reaches 2 scaled pixels past the
  // client, so its right edge falls outside.
  if (x < c.Right) {
    TRect rest(x, 0, c.Right + Scale(s, 2), c.Bottom);
    DrawFace(s, dc, rest, IsWindowEnabled(s.Hwnd) ? cpsNormal : cpsDisabled);
  }
  // Where a dragged section would land, and where a divider is being dragged to.
  int marker = -1;
  // The drop marker sits at the slot's left edge, the sum of widths before DropOrder; the slot
  // equal to the count marks the right end.
  if (s.Gesture == Mode::Drag && s.DropOrder >= 0) {
    marker = 0;
    for (int pos = 0; pos < s.DropOrder && pos < int(s.Order.size()); ++pos)
      marker += s.Items[size_t(s.Order[size_t(pos)])].Width;
  } else if (s.Gesture == Mode::Track && s.TrackX >= 0) {
    marker = s.TrackX;
  }
  if (marker >= 0) {
    // At least one pixel thick and centred on marker; at 144 DPI t=3 covers marker-1 to marker+1.
    int t = std::max(1, Scale(s, 2));
    TRect line(marker - t / 2, 0, marker - t / 2 + t, c.Bottom);
    FillRect(dc, &line, GetSysColorBrush(COLOR_HIGHLIGHT));
  }
  if (pre & CDRF_NOTIFYPOSTPAINT) CustomDraw(s, cd, CDDS_POSTPAINT, dc, c);
}

// ---- the messages -------------------------------------------------------------------------------

int Height(HeaderState& s) {
  // Measured on the screen DC. The height is the text height plus 8 scaled pixels, raised to the
  // image height plus 4 when that is larger.
  HDC dc = GetDC(nullptr);
  auto old = SelectObject(dc, FontOf(s));
  TEXTMETRICW tm;
  GetTextMetricsW(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  int h = int(tm.tmHeight) + Scale(s, 8);
  int iw = 0, ih = 0;
  if (s.Images && ImageList_GetIconSize(s.Images, &iw, &ih)) h = std::max(h, ih + Scale(s, 4));
  return h;
}

void CopyText(const String& text, HDITEMW& item) {
  if (!item.pszText || item.cchTextMax <= 0) return;
  // Truncates to cchTextMax-1 characters and always terminates; "Name" with cchTextMax 3 gives
  // "Na". An absent or empty buffer is left untouched.
  size_t n = std::min(text.size(), size_t(item.cchTextMax - 1));
  std::copy(text.begin(), text.begin() + std::ptrdiff_t(n), item.pszText);
  item.pszText[n] = 0;
}

void Apply(HeaderState& s, int index, const HDITEMW& item) {
  // Only masked fields change. Text is copied into the section, so the caller's buffer need not
  // outlive the call. HDI_ORDER moves the index to the clamped position.
  Section& e = s.Items[size_t(index)];
  if (item.mask & HDI_WIDTH) e.Width = std::max(0, item.cxy);
  if (item.mask & HDI_TEXT) e.Text = item.pszText ? String(item.pszText) : String();
  if (item.mask & HDI_FORMAT) e.Format = item.fmt;
  if (item.mask & HDI_LPARAM) e.Param = item.lParam;
  if (item.mask & HDI_IMAGE) e.Image = item.iImage;
  if (item.mask & HDI_ORDER) {
    int from = PositionOf(s, index);
    int to = std::clamp(item.iOrder, 0, Count(s) - 1);
    if (from >= 0 && from != to) {
      s.Order.erase(s.Order.begin() + from);
      s.Order.insert(s.Order.begin() + to, index);
    }
  }
}

LRESULT HeaderMessage(HeaderState& s, UINT msg, WPARAM wp, LPARAM lp) {
  HWND h = s.Hwnd;
  switch (msg) {
    case WM_PAINT: PaintClientMessage(h, wp, [&](HDC dc) { Paint(s, dc); }); return 0;
    case WM_PRINTCLIENT: Paint(s, reinterpret_cast<HDC>(wp)); return 0;
    // Nothing is erased; Paint draws the sections and the filler over the client.
    case WM_ERASEBKGND: return 1;
    case WM_ENABLE: Invalidate(s); return 0;
    case WM_SETFONT:
      // Not owned. WM_GETFONT returns null until this is set, even though FontOf falls back to the
      // scaled default.
      s.Font = reinterpret_cast<HFONT>(wp);
      if (lp) Invalidate(s);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s.Font);
    case WM_STYLECHANGED: Invalidate(s); return 0;
    case WM_SETCURSOR: {
      // Applies only to the header's own client area: the sizing cursor shows throughout tracking,
      // and when idle only over a divider.
      if (reinterpret_cast<HWND>(wp) == h && LOWORD(DWORD(lp)) == HTCLIENT) {
        TPoint p;
        GetCursorPos(&p);
        ScreenToClient(h, &p);
        bool divider = s.Gesture == Mode::Track || (s.Gesture == Mode::None &&
                                                    (HitTest(s, p).flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN)));
        if (divider) {
          SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
          return 1;
        }
      }
      return DefWindowProcW(h, msg, wp, lp);
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // A button-down during a gesture is ignored.
      if (s.Gesture == Mode::None) ButtonDown(s, LParamToPoint(lp), msg == WM_LBUTTONDBLCLK);
      return 0;
    case WM_MOUSEMOVE: MouseMove(s, LParamToPoint(lp)); return 0;
    case WM_LBUTTONUP: ButtonUp(s, LParamToPoint(lp)); return 0;
    case WM_MOUSELEAVE:
      s.TrackingLeave = false;
      SetHot(s, -1);
      return 0;
    case WM_CAPTURECHANGED:
      // A dialog taking the mouse cancels the gesture; a header being hidden or destroyed
      // just drops it, sending nothing more.
      if (s.Gesture != Mode::None && reinterpret_cast<HWND>(lp) != h) {
        if (IsWindowVisible(h)) CancelGesture(s);
        else EndGesture(s);
      }
      return 0;
    case WM_KEYDOWN:
      if (wp == VK_ESCAPE && s.Gesture != Mode::None) {
        CancelGesture(s);
        return 0;
      }
      return DefWindowProcW(h, msg, wp, lp);
    case WM_RBUTTONUP: {
      NMHDR hdr;
      hdr.hwndFrom = h;
      hdr.idFrom = UINT_PTR(GetDlgCtrlID(h));
      hdr.code = NM_RCLICK;
      if (HWND parent = GetParent(h)) SendMessageW(parent, WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
      return 0;
    }
    case HDM_GETITEMCOUNT: return Count(s);
    case HDM_INSERTITEMW: {
      auto* item = reinterpret_cast<const HDITEMW*>(lp);
      if (!item) return -1;
      // wp clamps to 0..count. Existing indexes at or above it shift up to make room; inserting at
      // 5 into three sections gives index 3.
      int index = std::clamp(int(wp), 0, Count(s));
      for (int& i : s.Order)
        if (i >= index) ++i;
      s.Items.insert(s.Items.begin() + index, Section());
      // The display position comes from HDI_ORDER, clamped, or else equals the index, capped at
      // the last position.
      int pos = (item->mask & HDI_ORDER) ? std::clamp(item->iOrder, 0, Count(s) - 1)
                                         : std::min(index, Count(s) - 1);
      s.Order.insert(s.Order.begin() + pos, index);
      HDITEMW data = *item;
      // HDI_ORDER is stripped so Apply does not move a section that has already been placed.
      data.mask &= ~HDI_ORDER;
      Apply(s, index, data);
      Invalidate(s);
      return index;
    }
    case HDM_DELETEITEM: {
      int index = int(wp);
      if (!Valid(s, index)) return 0;
      // A gesture on the deleted section ends; one on a later section follows its index down so it
      // continues on the same section.
      if (s.Item == index) EndGesture(s);
      else if (s.Item > index) --s.Item;
      s.Items.erase(s.Items.begin() + index);
      // Order still holds the old index here; the entries after it are renumbered next, and Hot is
      // adjusted the same way.
      s.Order.erase(s.Order.begin() + PositionOf(s, index));
      for (int& i : s.Order)
        if (i > index) --i;
      if (s.Hot == index) s.Hot = -1;
      else if (s.Hot > index) --s.Hot;
      Invalidate(s);
      return 1;
    }
    case HDM_GETITEMW: {
      auto* item = reinterpret_cast<HDITEMW*>(lp);
      int index = int(wp);
      if (!item || !Valid(s, index)) return 0;
      const Section& e = s.Items[size_t(index)];
      if (item->mask & HDI_WIDTH) item->cxy = e.Width;
      if (item->mask & HDI_TEXT) CopyText(e.Text, *item);
      if (item->mask & HDI_FORMAT) item->fmt = e.Format;
      if (item->mask & HDI_LPARAM) item->lParam = e.Param;
      if (item->mask & HDI_IMAGE) item->iImage = e.Image;
      if (item->mask & HDI_ORDER) item->iOrder = PositionOf(s, index);
      return 1;
    }
    case HDM_SETITEMW: {
      auto* item = reinterpret_cast<const HDITEMW*>(lp);
      int index = int(wp);
      if (!item || !Valid(s, index)) return 0;
      // The copy lets HDN_ITEMCHANGING's handler edit the change, and those edits are what gets
      // applied; a refusal returns 0.
      HDITEMW data = *item;
      if (Notify(s, HDN_ITEMCHANGINGW, index, 0, &data) || s.Dead || !Valid(s, index)) return 0;
      Apply(s, index, data);
      Invalidate(s);
      Notify(s, HDN_ITEMCHANGEDW, index, 0, &data);
      return 1;
    }
    case HDM_GETITEMRECT: {
      auto* r = reinterpret_cast<TRect*>(lp);
      if (!r || !Valid(s, int(wp))) return 0;
      *r = ItemRect(s, int(wp));
      return 1;
    }
    case HDM_HITTEST: {
      auto* hit = reinterpret_cast<HDHITTESTINFO*>(lp);
      if (!hit) return -1;
      *hit = HitTest(s, hit->pt);
      return hit->iItem;
    }
    case HDM_LAYOUT: {
      auto* layout = reinterpret_cast<HDLAYOUT*>(lp);
      if (!layout || !layout->prc || !layout->pwpos) return 0;
      // HDS_HIDDEN gives zero height but still fills WINDOWPOS. The remaining area's top moves
      // down by the height and never past its bottom.
      int height = (StyleOf(s) & HDS_HIDDEN) ? 0 : Height(s);
      TRect& area = *layout->prc;
      WINDOWPOS& wpos = *layout->pwpos;
      wpos.hwnd = h;
      wpos.hwndInsertAfter = nullptr;
      wpos.x = area.Left;
      wpos.y = area.Top;
      wpos.cx = area.Width();
      wpos.cy = height;
      wpos.flags = SWP_NOZORDER | SWP_NOACTIVATE;
      area.Top = std::min(area.Bottom, area.Top + height);
      return 1;
    }
    case HDM_SETIMAGELIST: {
      // The list is not owned: the previous one goes back to the caller and nothing here deletes
      // it.
      HIMAGELIST old = s.Images;
      s.Images = reinterpret_cast<HIMAGELIST>(lp);
      Invalidate(s);
      return reinterpret_cast<LRESULT>(old);
    }
    case HDM_GETIMAGELIST: return reinterpret_cast<LRESULT>(s.Images);
    case HDM_ORDERTOINDEX: {
      int pos = int(wp);
      return pos >= 0 && pos < Count(s) ? s.Order[size_t(pos)] : -1;
    }
    case HDM_GETORDERARRAY: {
      auto* out = reinterpret_cast<int*>(lp);
      // wp must equal the count exactly.
      if (!out || int(wp) != Count(s)) return 0;
      std::copy(s.Order.begin(), s.Order.end(), out);
      return 1;
    }
    case HDM_SETORDERARRAY: {
      auto* in = reinterpret_cast<const int*>(lp);
      if (!in || int(wp) != Count(s)) return 0;
      // The whole array is checked before Order is replaced, so a bad array leaves the order as it
      // was.
      std::vector<int> order(in, in + wp);
      std::vector<bool> seen(size_t(Count(s)), false);
      for (int i : order) {
        if (!Valid(s, i) || seen[size_t(i)]) return 0;  // not a permutation of the indexes
        seen[size_t(i)] = true;
      }
      s.Order = std::move(order);
      Invalidate(s);
      return 1;
    }
    default: return DefWindowProcW(h, msg, wp, lp);
  }
}

}  // namespace

LRESULT HeaderWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // The last callback deletes and clears the owned scaled font; the WM_SETFONT font is left to its
  // owner.
  return StatefulWindowProc(Headers(), hwnd, msg, wp, lp, HeaderMessage, TNoStateHook{}, [](HeaderState& s) {
    if (s.ScaledFont) DeleteObject(s.ScaledFont);
    s.ScaledFont = nullptr;
  });
}

}  // namespace vcl
