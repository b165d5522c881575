// Window geometry: coordinates, SetWindowPos and ShowWindow with their message sequences,
// minimise/maximise, placement, window regions, hit testing and DPI changes.
#include <algorithm>

#include "host/rtl/ScopeGuards.h"
#include "host/win/DrawingHold.h"
#include "host/win/WinEvent.h"
#include "host/win/WinInternal.h"
#include "host/win/PlatformFacts.h"

namespace vcl {

// ---- Coordinates --------------------------------------------------------------------------------------

TPoint ClientOrigin(const WindowObject* w) {
  // Adds up the client top-left of w and of each ancestor, stopping before the desktop or message
  // root, so the sum is where w's client area sits on screen. For example, a child whose
  // ClientRect starts at (8,30) inside a top level whose ClientRect starts at (108,130) gives
  // (116,160). A null window, the desktop or the root gives (0,0).
  WinState& s = Wm();
  TPoint p{};
  for (; w && w != s.Desktop && w != s.MessageRoot; w = w->Parent) p = p + w->ClientRect.TopLeft();
  return p;
}

// WindowRect is in the parent's client coordinates, so the parent's client origin is added to it.
// The desktop, the message root and null all give (0,0).
TPoint WindowOrigin(const WindowObject* w) {
  WinState& s = Wm();
  if (!w || w == s.Desktop || w == s.MessageRoot) return {};
  return ClientOrigin(w->Parent) + w->WindowRect.TopLeft();
}

// The desktop's rectangles are already in screen coordinates; any other window is shifted by its
// parent's client origin.
TRect ScreenWindowRect(const WindowObject* w) {
  WinState& s = Wm();
  if (w == s.Desktop) return w->WindowRect;
  TPoint o = ClientOrigin(w->Parent);
  return w->WindowRect.Offsetted(o.X, o.Y);
}

TRect ScreenClientRect(const WindowObject* w) {
  WinState& s = Wm();
  if (w == s.Desktop) return w->ClientRect;
  TPoint o = ClientOrigin(w->Parent);
  return w->ClientRect.Offsetted(o.X, o.Y);
}

// Expresses the client rectangle relative to the window's own top-left. For example, WindowRect
// starting at (10,10) and ClientRect at (18,40) gives a client starting at (8,30).
TRect ClientRectInWindow(const WindowObject* w) {
  return w->ClientRect.Offsetted(-w->WindowRect.Left, -w->WindowRect.Top);
}

// For a top level, WindowOrigin equals its WindowRect top-left, so the offset is (0,0); a
// descendant gets its position inside the top level's surface.
TPoint SurfaceOffset(const WindowObject* w) {
  WindowObject* top = TopLevelOf(const_cast<WindowObject*>(w));
  if (!top) return {};
  return WindowOrigin(w) - top->WindowRect.TopLeft();
}

BOOL GetWindowRect(HWND hwnd, TRect* rect) {
  WindowObject* w = WindowArg(hwnd);
  if (!w || !rect) return false;
  *rect = ScreenWindowRect(w);
  return true;
}

BOOL GetClientRect(HWND hwnd, TRect* rect) {
  WindowObject* w = WindowArg(hwnd);
  if (!w || !rect) return false;
  *rect = {0, 0, w->ClientRect.Width(), w->ClientRect.Height()};
  return true;
}

BOOL ClientToScreen(HWND hwnd, TPoint* pt) {
  WindowObject* w = WindowArg(hwnd);
  if (!w || !pt) return false;
  *pt = *pt + ClientOrigin(w);
  return true;
}

BOOL ScreenToClient(HWND hwnd, TPoint* pt) {
  WindowObject* w = WindowArg(hwnd);
  if (!w || !pt) return false;
  *pt = *pt - ClientOrigin(w);
  return true;
}

// A null handle stands for the screen. A non-null handle that is no longer live makes the call
// return 0 without touching the points. The shift d is the source client origin minus the target
// client origin.
int MapWindowPoints(HWND from, HWND to, TPoint* points, UINT count) {
  WindowObject* f = from ? Live(from) : nullptr;
  WindowObject* t = to ? Live(to) : nullptr;
  if ((from && !f) || (to && !t)) return 0;
  TPoint d = (f ? ClientOrigin(f) : TPoint{}) - (t ? ClientOrigin(t) : TPoint{});
  for (UINT i = 0; points && i < count; ++i) points[i] = points[i] + d;
  // Packs the shift as X in the low word and Y in the high word. For example, d = (-10,5) gives
  // 0x0005FFF6.
  return int(MAKELONG(WORD(d.X), WORD(d.Y)));
}

int MapWindowPoints(HWND from, HWND to, TRect* rect) {
  if (!rect) return 0;
  // Both corners are mapped, so the rectangle keeps its size.
  TPoint pts[2] = {rect->TopLeft(), rect->BottomRight()};
  int r = MapWindowPoints(from, to, pts, 2);
  *rect = {pts[0], pts[1]};
  return r;
}

// ---- Non-client metrics ---------------------------------------------------------------------------------

TRect NonClientInsets(DWORD style, DWORD exStyle, UINT dpi, bool menu) {
  // Reads each metric at the given DPI rather than the system's.
  auto m = [dpi](int idx) { return GetSystemMetricsForDpi(idx, dpi); };
  // The frame is built from the outside in: an outer edge (a line for a static edge alone, a
  // raised edge for a dialog, modal or sizing frame), the sizing band with the padded border
  // (from Vista) for WS_THICKFRAME, and the line of WS_BORDER or a dialog frame. Lines and
  // edges are whole device pixels, thicker only at whole multiples of 100 %.
  const int border = m(SM_CXBORDER);
  // A static edge counts as a single line only when no dialog modal frame is present. A dialog
  // modal frame, a sizing frame or a dialog frame takes a raised edge instead.
  int frame = 0;
  if ((exStyle & (WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME)) == WS_EX_STATICEDGE)
    frame = border;
  else if ((exStyle & WS_EX_DLGMODALFRAME) || (style & (WS_THICKFRAME | WS_DLGFRAME)))
    frame = m(SM_CXEDGE);
  if (style & WS_THICKFRAME) {
    // Adds only the part of the sizing frame beyond the dialog frame, never a negative amount.
    frame += std::max(0, m(SM_CXFRAME) - m(SM_CXDLGFRAME));
    if (EmulatedVersionAtLeast(6, 0)) frame += m(SM_CXPADDEDBORDER);
  }
  if ((style & (WS_BORDER | WS_DLGFRAME)) || (exStyle & WS_EX_DLGMODALFRAME)) frame += border;
  const int edge = (exStyle & WS_EX_CLIENTEDGE) ? m(SM_CXEDGE) : 0;
  // Every side gets the same frame and client edge; the caption and the menu only add to the top.
  // For example, WS_CAPTION alone with a 1-pixel border and a 2-pixel edge gives 3 on each side,
  // plus the caption on top.
  TRect r{frame + edge, frame + edge, frame + edge, frame + edge};
  // WS_CAPTION is two bits (WS_BORDER and WS_DLGFRAME), so both must be set. Tool windows take the
  // small caption height.
  if ((style & WS_CAPTION) == WS_CAPTION)
    r.Top += (exStyle & WS_EX_TOOLWINDOW) ? m(SM_CYSMCAPTION) : m(SM_CYCAPTION);
  if (menu) r.Top += m(SM_CYMENU);
  return r;
}

// Grows a client rectangle outward into a window rectangle. For example, (0,0,100,50) with insets
// (3,26,3,3) becomes (-3,-26,103,53).
BOOL AdjustWindowRectExForDpi(TRect* rect, DWORD style, BOOL menu, DWORD exStyle, UINT dpi) {
  if (!rect) return false;
  TRect i = NonClientInsets(style, exStyle, dpi, menu);
  rect->Left -= i.Left;
  rect->Top -= i.Top;
  rect->Right += i.Right;
  rect->Bottom += i.Bottom;
  return true;
}

BOOL AdjustWindowRectEx(TRect* rect, DWORD style, BOOL menu, DWORD exStyle) {
  // Uses the system DPI, not any window's.
  return AdjustWindowRectExForDpi(rect, style, menu, exStyle, GetDpiForSystem());
}

// A nonzero wp means lp is an NCCALCSIZE_PARAMS and only rgrc[0], the proposed window rectangle,
// is turned into the client rectangle. A zero wp means lp points straight at one rectangle. The
// desktop's rectangle is left as it is.
LRESULT DefNcCalcSize(WindowObject* w, WPARAM wp, LPARAM lp) {
  if (!lp) return 0;
  TRect* r = wp ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lp)->rgrc[0] : reinterpret_cast<TRect*>(lp);
  if (w == Wm().Desktop) return 0;
  if (w->Style & WS_MINIMIZE) {  // a minimised window has no client area
    r->Right = r->Left;
    r->Bottom = r->Top;
    return 0;
  }
  // The menu bar counts only for top-level windows that have a menu.
  TRect in = NonClientInsets(w->Style, w->ExStyle, w->Dpi, IsTopLevel(w) && w->Menu);
  r->Left += in.Left;
  r->Top += in.Top;
  r->Right -= in.Right;
  r->Bottom -= in.Bottom;
  int cxv = GetSystemMetricsForDpi(SM_CXVSCROLL, w->Dpi);
  int cyh = GetSystemMetricsForDpi(SM_CYHSCROLL, w->Dpi);
  // A scroll bar is taken out only when there is room for it. WS_EX_LEFTSCROLLBAR puts it on the
  // left edge.
  if ((w->Style & WS_VSCROLL) && r->Width() >= cxv) {
    if (w->ExStyle & WS_EX_LEFTSCROLLBAR)
      r->Left += cxv;
    else
      r->Right -= cxv;
  }
  if ((w->Style & WS_HSCROLL) && r->Height() >= cyh) r->Bottom -= cyh;
  // A frame wider than the window leaves an empty client rectangle, never an inverted one.
  if (r->Right < r->Left) r->Right = r->Left;
  if (r->Bottom < r->Top) r->Bottom = r->Top;
  return 0;
}

// ---- Min/max ------------------------------------------------------------------------------------------------

void GetMinMaxInfo(WindowObject* w, MINMAXINFO* mmi) {
  // Scroll bars and the menu are left out, so the increments measure the frame alone. A maximised
  // window is widened by them so that its frame lies outside the area.
  TRect in = NonClientInsets(w->Style & ~(WS_VSCROLL | WS_HSCROLL), w->ExStyle, w->Dpi, false);
  // Both increments take the left inset, so the overhang is the same on every side.
  int xinc = in.Left, yinc = in.Left;
  *mmi = {};
  TRect area;
  if (IsTopLevel(w)) {
    // Captioned windows with a maximise box keep the task bar in view; pop-ups and other
    // windows cover the whole monitor.
    MonitorObject* mon = MonitorForRect(w->WindowRect, MONITOR_DEFAULTTONEAREST);
    bool workArea = (w->Style & WS_CAPTION) == WS_CAPTION && (w->Style & WS_MAXIMIZEBOX) &&
                    !(w->Style & WS_POPUP);
    // With no monitor found, the primary work area is used.
    area = mon ? (workArea ? mon->Info.Work : mon->Info.Bounds) : PrimaryWorkArea();
  } else {
    // A child maximises into its parent's client area, starting at (0,0).
    area = {0, 0, w->Parent->ClientRect.Width(), w->Parent->ClientRect.Height()};
  }
  // For example, a 1920x1040 work area at (0,0) with an increment of 8 gives a size of 1936x1056
  // at (-8,-8).
  mmi->ptMaxSize = {area.Width() + 2 * xinc, area.Height() + 2 * yinc};
  mmi->ptMaxPosition = {area.Left - xinc, area.Top - yinc};
  if ((w->Style & WS_CAPTION) == WS_CAPTION)
    mmi->ptMinTrackSize = {GetSystemMetricsForDpi(SM_CXMINTRACK, w->Dpi),
                           GetSystemMetricsForDpi(SM_CYMINTRACK, w->Dpi)};
  else
    mmi->ptMinTrackSize = {2 * xinc, 2 * yinc};
  mmi->ptMaxTrackSize = {GetSystemMetricsForDpi(SM_CXMAXTRACK, w->Dpi),
                         GetSystemMetricsForDpi(SM_CYMAXTRACK, w->Dpi)};
  // A maximised position stored by SetWindowPlacement wins unless both of its coordinates are -1.
  if (w->MaxPos.X != -1 || w->MaxPos.Y != -1) mmi->ptMaxPosition = w->MaxPos;
  // The handler may rewrite any field of the structure.
  SendMessageW(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(mmi));
  // Whatever the handler answered, the largest tracking size is never smaller than the smallest.
  mmi->ptMaxTrackSize.X = std::max(mmi->ptMaxTrackSize.X, mmi->ptMinTrackSize.X);
  mmi->ptMaxTrackSize.Y = std::max(mmi->ptMaxTrackSize.Y, mmi->ptMinTrackSize.Y);
}

namespace {

// Changes the min/max state for a show command; returns SetWindowPos flags and the new rect.
UINT MinMaximize(WindowObject* w, int cmd, TRect* out) {
  *out = w->WindowRect;
  // The normal rectangle is remembered only while the window is in the normal state, so a restore
  // later returns to it and not to a minimised or maximised rectangle.
  if (!(w->Style & (WS_MINIMIZE | WS_MAXIMIZE))) {
    w->NormalRect = w->WindowRect;
    w->NormalRectValid = true;
  }
  // Moves the window to the maximised state and takes its target rectangle from the min/max
  // information, which includes any WM_GETMINMAXINFO answer.
  auto maximize = [&] {
    MINMAXINFO mmi;
    GetMinMaxInfo(w, &mmi);
    w->Style = (w->Style & ~WS_MINIMIZE) | WS_MAXIMIZE;
    *out = TRect::FromSize(mmi.ptMaxPosition.X, mmi.ptMaxPosition.Y, mmi.ptMaxSize.X,
                           mmi.ptMaxSize.Y);
  };
  switch (cmd) {
    case SW_MINIMIZE: {
      // Minimising an already minimised window changes nothing.
      if (w->Style & WS_MINIMIZE) return SWP_NOSIZE | SWP_NOMOVE;
      // Remembers a maximised state so that restoring from minimised returns to it.
      w->RestoreToMaximized = (w->Style & WS_MAXIMIZE) != 0;
      w->Style = (w->Style & ~WS_MAXIMIZE) | WS_MINIMIZE;
      int cx = GetSystemMetricsForDpi(SM_CXMINIMIZED, w->Dpi);
      int cy = GetSystemMetricsForDpi(SM_CYMINIMIZED, w->Dpi);
      // A top level is parked at (-32000,-32000). A child goes to the bottom-left corner of its
      // parent's client area.
      if (IsTopLevel(w)) {
        *out = TRect::FromSize(-32000, -32000, cx, cy);
      } else {
        int ph = w->Parent->ClientRect.Height();
        *out = TRect::FromSize(0, ph - cy, cx, cy);
      }
      // A stored minimised position replaces either default.
      if (w->MinPos.X != -1 || w->MinPos.Y != -1) *out = TRect::FromSize(w->MinPos.X, w->MinPos.Y, cx, cy);
      return SWP_NOCOPYBITS | SWP_STATECHANGED | SWP_FRAMECHANGED;
    }
    case SW_MAXIMIZE: {
      if ((w->Style & WS_MAXIMIZE) && !(w->Style & WS_MINIMIZE)) return SWP_NOSIZE | SWP_NOMOVE;
      maximize();
      return SWP_STATECHANGED | SWP_FRAMECHANGED;
    }
    default: {  // restore
      // Restoring from minimised goes back to maximised if the window was maximised before
      // minimising; otherwise it goes back to the normal rectangle.
      if (w->Style & WS_MINIMIZE) {
        w->Style &= ~WS_MINIMIZE;
        if (w->RestoreToMaximized) {
          w->RestoreToMaximized = false;
          maximize();
          return SWP_STATECHANGED | SWP_FRAMECHANGED;
        }
      } else if (w->Style & WS_MAXIMIZE) {
        w->Style &= ~WS_MAXIMIZE;
      } else {
        // A window already in the normal state is neither moved nor resized.
        return SWP_NOSIZE | SWP_NOMOVE;
      }
      *out = w->NormalRectValid ? w->NormalRect : w->WindowRect;
      return SWP_STATECHANGED | SWP_FRAMECHANGED;
    }
  }
}

bool IsSpecialInsertAfter(HWND h) {
  return h == HWND_TOP || h == HWND_BOTTOM || h == HWND_TOPMOST || h == HWND_NOTOPMOST;
}

// Sets or clears the topmost flag on w, tells the window manager port about its surface, and
// repeats this for each top level owned by w, so owned windows follow their owner's band. The t !=
// w test keeps a window that owns itself from recursing without end.
void SetTopmostTree(WindowObject* w, bool topmost) {
  if (topmost)
    w->ExStyle |= WS_EX_TOPMOST;
  else
    w->ExStyle &= ~WS_EX_TOPMOST;
  if (w->Surface && w->Surface->Id) wm::Port().SetTopmost(w->Surface->Id, topmost);
  // Owned windows share the band of their owner.
  for (WindowObject* t : Wm().Desktop->Children)
    if (t->Owner == w && t != w) SetTopmostTree(t, topmost);
}

cairo_region_t* RectRegion(const TRect& r) {
  // A negative width or height becomes an empty rectangle. The caller owns the returned region and
  // must destroy it.
  cairo_rectangle_int_t c{r.Left, r.Top, std::max(0, r.Width()), std::max(0, r.Height())};
  return cairo_region_create_rectangle(&c);
}

// Invalidates part of a parent's client area (parent client coordinates) with its children.
void InvalidateParentArea(WindowObject* parent, const cairo_region_t* area) {
  // The desktop and the message root are never repainted from here.
  if (!parent || parent == Wm().Desktop || parent == Wm().MessageRoot) return;
  // Works on a copy so that the caller's region is left as it was.
  cairo_region_t* r = cairo_region_copy(area);
  TRect c = ClientRectInWindow(parent);
  // RedrawWindowInternal takes regions relative to the window's top-left, as SetWindowPosInternal
  // uses it, so the client-relative area is shifted by the client offset.
  cairo_region_translate(r, c.Left, c.Top);
  RedrawWindowInternal(parent, r, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  cairo_region_destroy(r);
}

}  // namespace

void ClampWindowPos(int& x, int& y, int& cx, int& cy) {
  x = std::clamp(x, kMinWindowCoord, kMaxWindowCoord);
  y = std::clamp(y, kMinWindowCoord, kMaxWindowCoord);
  // Sizes are never negative; positions and sizes are held to the fixed limits.
  cx = std::clamp(cx, 0, kMaxWindowSize);
  cy = std::clamp(cy, 0, kMaxWindowSize);
}

// Normalises the flags, sends WM_WINDOWPOSCHANGING and WM_NCCALCSIZE, reorders siblings, then
// commits the new rectangles and visibility. It then updates the top level's surface, invalidates
// what changed, activates, erases, sends WM_WINDOWPOSCHANGED and checks for a DPI change. After
// each send the window may be gone: before the state is committed this returns false; after it,
// true.
BOOL SetWindowPosInternal(WindowObject* w, HWND after, int x, int y, int cx, int cy, UINT flags) {
  WinState& s = Wm();
  if (!w || w == s.Desktop || w == s.MessageRoot) return false;
  WindowLock lock(w);
  bool top = IsTopLevel(w);

  WINDOWPOS wp{w, after, x, y, cx, cy, flags};
  // A minimised window keeps its size until its state changes.
  const bool keepSize = (w->Style & WS_MINIMIZE) && !(flags & SWP_STATECHANGED);
  if (keepSize) wp.flags |= SWP_NOSIZE;
  // A show or hide request that matches the current state is dropped. A hidden window that is not
  // being shown gets SWP_NOREDRAW, because nothing of it is on screen.
  if (w->Style & WS_VISIBLE) {
    wp.flags &= ~SWP_SHOWWINDOW;
  } else {
    wp.flags &= ~SWP_HIDEWINDOW;
    if (!(wp.flags & SWP_SHOWWINDOW)) wp.flags |= SWP_NOREDRAW;
  }
  ClampWindowPos(wp.x, wp.y, wp.cx, wp.cy);
  TRect cur = w->WindowRect;
  // A size or position equal to the current one becomes SWP_NOSIZE or SWP_NOMOVE, so the later
  // steps see no change.
  if (!(wp.flags & SWP_NOSIZE) && cur.Width() == wp.cx && cur.Height() == wp.cy) wp.flags |= SWP_NOSIZE;
  if (!(wp.flags & SWP_NOMOVE) && cur.Left == wp.x && cur.Top == wp.y) wp.flags |= SWP_NOMOVE;
  // Placing a window after itself leaves the order as it is.
  if (after == w) wp.flags |= SWP_NOZORDER;
  if (!(wp.flags & SWP_NOZORDER)) {
    // Children have no topmost band, so HWND_TOPMOST and HWND_NOTOPMOST become HWND_TOP for them.
    if (!top && (after == HWND_TOPMOST || after == HWND_NOTOPMOST)) wp.hwndInsertAfter = HWND_TOP;
    if (!IsSpecialInsertAfter(wp.hwndInsertAfter)) {
      WindowObject* a = Live(wp.hwndInsertAfter);
      // An insert-after handle that is not live fails the whole call before any message is sent.
      if (!a) return false;
      if (a->Parent != w->Parent) wp.flags |= SWP_NOZORDER;  // not a sibling: the order stays
    }
  }

  if (!(wp.flags & SWP_NOSENDCHANGING)) {
    SendMessageW(w, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    if (!Live(w)) return false;
    // The handler may have changed any field, the handle included, or moved the window itself, so
    // the handle is restored and the current rectangle is read again.
    wp.hwnd = w;
    cur = w->WindowRect;
    ClampWindowPos(wp.x, wp.y, wp.cx, wp.cy);  // the handler may have asked for anything
    if (keepSize) wp.flags |= SWP_NOSIZE;
  }

  TRect newWin = cur;
  // A move keeps the current size, and a resize keeps the new top-left. For example, cur
  // (10,10,110,60) moved to (20,30) with SWP_NOSIZE becomes (20,30,120,80).
  if (!(wp.flags & SWP_NOMOVE)) newWin = TRect::FromSize(wp.x, wp.y, cur.Width(), cur.Height());
  if (!(wp.flags & SWP_NOSIZE)) {
    newWin.Right = newWin.Left + std::max(0, wp.cx);
    newWin.Bottom = newWin.Top + std::max(0, wp.cy);
  }
  bool sized = newWin.Width() != cur.Width() || newWin.Height() != cur.Height();
  bool moved = newWin.Left != cur.Left || newWin.Top != cur.Top;
  TRect oldClient = w->ClientRect;
  // Unless WM_NCCALCSIZE is sent, the client rectangle moves by the same amount as the window.
  TRect newClient = oldClient.Offsetted(newWin.Left - cur.Left, newWin.Top - cur.Top);
  if (sized || (wp.flags & SWP_FRAMECHANGED)) {
    NCCALCSIZE_PARAMS params;
    // rgrc[0] is the new window rectangle, rgrc[1] the old one and rgrc[2] the old client
    // rectangle. The handler returns the new client rectangle in rgrc[0].
    params.rgrc[0] = newWin;
    params.rgrc[1] = cur;
    params.rgrc[2] = oldClient;
    params.lppos = &wp;
    SendMessageW(w, WM_NCCALCSIZE, 1, reinterpret_cast<LPARAM>(&params));
    if (!Live(w)) return false;
    newClient = params.rgrc[0];
    // Whatever a handler answers, a minimised window has no client area.
    if (w->Style & WS_MINIMIZE) newClient = TRect::FromSize(newWin.Left, newWin.Top, 0, 0);
  }
  // These flags reach WM_WINDOWPOSCHANGED only; they are not used for any decision here.
  if (newClient.Width() == oldClient.Width() && newClient.Height() == oldClient.Height())
    wp.flags |= SWP_NOCLIENTSIZE;
  if (newClient.Left == oldClient.Left && newClient.Top == oldClient.Top)
    wp.flags |= SWP_NOCLIENTMOVE;

  // Taken before any state changes: only what was on screen needs its old area repainted in the
  // parent.
  bool wasDrawn = IsVisibleTree(w) && !(wp.flags & SWP_NOREDRAW);
  bool showing = (wp.flags & SWP_SHOWWINDOW) != 0;
  bool hiding = (wp.flags & SWP_HIDEWINDOW) != 0;
  bool zchanged = false;

  bool wasTopmost = (w->ExStyle & WS_EX_TOPMOST) != 0;
  if (!(wp.flags & SWP_NOZORDER)) {
    HWND ia = wp.hwndInsertAfter;
    if (top) {
      if (ia == HWND_TOPMOST)
        SetTopmostTree(w, true);
      else if (ia == HWND_NOTOPMOST || (ia == HWND_BOTTOM))
        SetTopmostTree(w, false);
    }
    auto& sib = w->Parent->Children;
    // Comparing the index before and after tells whether the order really changed. For example,
    // HWND_TOP on a window that is already first gives the same index, so zchanged stays false.
    size_t oldIndex = size_t(std::find(sib.begin(), sib.end(), w) - sib.begin());
    Unlink(w);
    LinkWindow(w, w->Parent, ia);
    // Windows owned by w are raised above it, unless SWP_NOOWNERZORDER is set or w goes to the
    // bottom.
    if (top && !(wp.flags & SWP_NOOWNERZORDER) && ia != HWND_BOTTOM) RaiseOwnedAbove(w);
    size_t newIndex = size_t(std::find(sib.begin(), sib.end(), w) - sib.begin());
    zchanged = oldIndex != newIndex;
    if (top) RestackSurfaces();
  }

  // A call that changes nothing (a window raised where it already is, for one) only
  // activates: no repainting, no WM_WINDOWPOSCHANGED.
  if (!moved && !sized && !zchanged && !showing && !hiding &&
      wasTopmost == ((w->ExStyle & WS_EX_TOPMOST) != 0) && newClient == oldClient &&
      !(wp.flags & (SWP_FRAMECHANGED | SWP_STATECHANGED | SWP_NOSENDCHANGING))) {
    // Activates the same way as the full path further below.
    if (!(wp.flags & SWP_NOACTIVATE) && (w->Style & WS_VISIBLE)) {
      if ((w->Style & (WS_CHILD | WS_POPUP)) == WS_CHILD) {
        if (!top) SendMessageW(w, WM_CHILDACTIVATE, 0, 0);
      } else {
        SetForegroundWindow(w);
      }
    }
    return true;
  }

  // The new state is committed only now, after every message that could veto or reshape it.
  w->WindowRect = newWin;
  w->ClientRect = newClient;
  if (showing) w->Style |= WS_VISIBLE;
  if (hiding) w->Style &= ~WS_VISIBLE;
  if (showing || hiding) NotifyWinEvent(showing ? EVENT_OBJECT_SHOW : EVENT_OBJECT_HIDE, w, OBJID_WINDOW, CHILDID_SELF);
  // A hidden tree keeps its update regions but is not painted (nor counted as waiting for
  // paint, which would keep every waiting loop busy and hold back the top level's present);
  // shown again, it is painted.
  if (showing || hiding) SetPaintQueuedTree(w);
  // Taken after the visibility change, so a window being shown counts as drawn here.
  bool nowDrawn = IsVisibleTree(w) && !(wp.flags & SWP_NOREDRAW);

  if (top) {
    // Only top levels have surfaces. Bounds follow a move or resize, and a minimised window's
    // surface stays hidden.
    if (moved || sized) SyncSurfaceBounds(w);
    if (showing || hiding) ShowSurface(w, showing && !(w->Style & WS_MINIMIZE));
    else if (wp.flags & SWP_STATECHANGED) ShowSurface(w, (w->Style & WS_VISIBLE) && !(w->Style & WS_MINIMIZE));
  }

  // Repainting.
  bool frameChanged = (wp.flags & SWP_FRAMECHANGED) != 0;
  if (top) {
    // A top level is invalidated whole on show, resize or frame change. A pure move or reorder of
    // a top level invalidates nothing here.
    if (nowDrawn && (showing || sized || frameChanged))
      RedrawWindowInternal(w, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  } else if (!(wp.flags & SWP_NOREDRAW) || showing || hiding) {
    WindowObject* parent = w->Parent;
    bool parentDrawn = IsVisibleTree(parent);
    if (parentDrawn && (hiding || (wasDrawn && (moved || sized || zchanged)))) {
      // What the window no longer covers shows the parent and the siblings beneath.
      cairo_region_t* uncovered = RectRegion(cur);
      if (!hiding) {
        cairo_rectangle_int_t nr{newWin.Left, newWin.Top, newWin.Width(), newWin.Height()};
        // When the order changed, the whole old rectangle is invalidated, because what overlaps it
        // among the siblings has changed. Otherwise only the old rectangle minus the new one is
        // invalidated.
        if (!zchanged) cairo_region_subtract_rectangle(uncovered, &nr);
      }
      InvalidateParentArea(parent, uncovered);
      cairo_region_destroy(uncovered);
    }
    if (nowDrawn && (showing || moved || zchanged || frameChanged)) {
      RedrawWindowInternal(w, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    } else if (nowDrawn && sized) {
      UINT cs = w->Class->Style;
      // CS_HREDRAW or CS_VREDRAW asks for the whole window to be redrawn when its width or height
      // changes.
      bool full = ((cs & CS_HREDRAW) && newWin.Width() != cur.Width()) ||
                  ((cs & CS_VREDRAW) && newWin.Height() != cur.Height());
      if (full) {
        RedrawWindowInternal(w, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
      } else {
        // The newly exposed part of the client area, and the frame.
        TRect keep = TRect::Intersect(ClientRectInWindow(w),
                                      oldClient.Offsetted(-cur.Left, -cur.Top));
        // Everything of the window except the kept client part is invalidated.
        cairo_region_t* exposed = RectRegion(TRect(0, 0, newWin.Width(), newWin.Height()));
        cairo_rectangle_int_t k{keep.Left, keep.Top, keep.Width(), keep.Height()};
        if (!keep.IsEmpty()) cairo_region_subtract_rectangle(exposed, &k);
        RedrawWindowInternal(w, exposed, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        // The frame alone: the kept part of the client area stays valid.
        TRect client = ClientRectInWindow(w);
        // When the client area covers the whole window there is no frame to redraw.
        if (client != TRect(0, 0, newWin.Width(), newWin.Height())) {
          cairo_region_t* frame = RectRegion(TRect(0, 0, newWin.Width(), newWin.Height()));
          cairo_rectangle_int_t c{client.Left, client.Top, client.Width(), client.Height()};
          cairo_region_subtract_rectangle(frame, &c);
          RedrawWindowInternal(w, frame, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN);
          cairo_region_destroy(frame);
        }
        cairo_region_destroy(exposed);
      }
    }
  }

  // Leaving the screen: the active window or the focus moves elsewhere.
  if (hiding && s.Active == w) ActivateOtherWindow(w);  // a re-parented pop-up too
  // Activating another window may have destroyed w.
  if (!Live(w)) return true;

  // Activation comes before the erasing, so a window appearing active draws its frame once,
  // in the active look.
  if (!(wp.flags & SWP_NOACTIVATE) && (w->Style & WS_VISIBLE) && !hiding) {
    // A pure child gets WM_CHILDACTIVATE; pop-ups and overlapped windows go to the foreground
    // instead.
    if ((w->Style & (WS_CHILD | WS_POPUP)) == WS_CHILD) {
      if (!top) SendMessageW(w, WM_CHILDACTIVATE, 0, 0);
    } else {
      SetForegroundWindow(w);
    }
    if (!Live(w)) return true;
  }

  // Backgrounds and frames are drawn now; the client contents wait for WM_PAINT.
  if (!(wp.flags & SWP_DEFERERASE) && (nowDrawn || hiding)) {
    // A top level erases itself. For a child the parent is erased, together with its children, so
    // the area the child left is covered too.
    WindowObject* scope = (top || hiding) ? (top ? w : w->Parent) : w->Parent;
    // The desktop is never erased from here.
    if (scope && scope != s.Desktop && IsVisibleTree(scope))
      RedrawWindowInternal(scope, nullptr, RDW_ERASENOW | RDW_ALLCHILDREN);
    if (!Live(w)) return true;
  }

  // WM_WINDOWPOSCHANGED reports no reordering when the index did not move, even if a reorder was
  // requested.
  if (!zchanged) wp.flags |= SWP_NOZORDER;

  // The notice carries the rectangle actually applied, which can differ from the one requested.
  WINDOWPOS done = wp;
  done.x = newWin.Left;
  done.y = newWin.Top;
  done.cx = newWin.Width();
  done.cy = newWin.Height();
  SendMessageW(w, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&done));
  if (!Live(w)) return true;
  // A minimised window is parked off-screen, so its position says nothing about the monitor it
  // belongs to.
  if (top && (moved || sized) && !(w->Style & WS_MINIMIZE)) CheckDpiChange(w);
  return true;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  // An unknown handle becomes null, which the internal call rejects with false.
  return SetWindowPosInternal(Live(hwnd), insertAfter, x, y, cx, cy, flags);
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hwnd) {
  // Without SWP_NOACTIVATE, raising a window also activates it.
  return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Returns whether the window was visible before the call, not whether the call succeeded.
BOOL ShowWindow(HWND hwnd, int cmd) {
  WinState& s = Wm();
  WindowObject* w = WindowArg(hwnd);
  if (!w || w == s.Desktop) return false;
  WindowLock lock(w);
  bool wasVisible = (w->Style & WS_VISIBLE) != 0;
  bool show = true;
  bool child = (w->Style & WS_CHILD) != 0;
  UINT swp = 0;
  TRect r = w->WindowRect;
  switch (cmd) {
    case SW_HIDE:
      // Hiding a hidden window does nothing and reports that it was not visible.
      if (!wasVisible) return false;
      show = false;
      swp |= SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE;
      // Hiding a window that is not active leaves activation and order alone.
      if (w != s.Active) swp |= SWP_NOACTIVATE | SWP_NOZORDER;
      break;
    case SW_SHOWMINNOACTIVE:
    case SW_MINIMIZE:
    case SW_FORCEMINIMIZE:
      swp |= SWP_NOACTIVATE | SWP_NOZORDER;
      [[fallthrough]];
    case SW_SHOWMINIMIZED:
      swp |= SWP_SHOWWINDOW;
      swp |= MinMaximize(w, SW_MINIMIZE, &r);
      break;
    case SW_SHOWMAXIMIZED:
      if (!wasVisible) swp |= SWP_SHOWWINDOW;
      swp |= SWP_FRAMECHANGED;
      swp |= MinMaximize(w, SW_MAXIMIZE, &r);
      break;
    case SW_SHOWNA:
      swp |= SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE;
      if (child) swp |= SWP_NOZORDER;
      break;
    case SW_SHOW:
      // Showing a visible window returns at once, with no messages sent.
      if (wasVisible) return true;
      swp |= SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE;
      // Children are shown in place, without activation or reordering.
      if (child) swp |= SWP_NOACTIVATE | SWP_NOZORDER;
      break;
    case SW_SHOWNOACTIVATE:
      swp |= SWP_NOACTIVATE | SWP_NOZORDER;
      [[fallthrough]];
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
    case SW_RESTORE:
      if (!wasVisible) swp |= SWP_SHOWWINDOW;
      if (w->Style & (WS_MINIMIZE | WS_MAXIMIZE))
        swp |= MinMaximize(w, SW_RESTORE, &r);
      else
        swp |= SWP_NOSIZE | SWP_NOMOVE;
      // A child restored without a state change is neither activated nor reordered.
      if (child && !(swp & SWP_STATECHANGED)) swp |= SWP_NOACTIVATE | SWP_NOZORDER;
      break;
    // Unknown commands change nothing.
    default: return wasVisible;
  }
  if (w->ExStyle & WS_EX_NOACTIVATE) swp |= SWP_NOACTIVATE;
  // WM_SHOWWINDOW goes out only for a real visibility change, or always for SW_SHOWNA. It is not
  // sent for maximising or for any min/max state change.
  if ((show != wasVisible || cmd == SW_SHOWNA) && cmd != SW_SHOWMAXIMIZED && !(swp & SWP_STATECHANGED)) {
    SendMessageW(w, WM_SHOWWINDOW, show ? 1 : 0, 0);
    if (!Live(w)) return wasVisible;
  }
  // HWND_TOP matters only where the flags allow reordering.
  SetWindowPosInternal(w, HWND_TOP, r.Left, r.Top, r.Width(), r.Height(), swp);
  if (!Live(w)) return wasVisible;
  // Only the focus window itself gives the focus away; hiding an ancestor leaves it.
  if (cmd == SW_HIDE && s.Focus == w) {
    WindowObject* parent = w->Parent;
    // A child hands the focus to its parent; any other window clears it.
    SetFocus((child && parent != s.Desktop && parent != s.MessageRoot) ? parent : nullptr);
    if (!Live(w)) return wasVisible;
  }
  // SW_SHOWMINIMIZED keeps the window active; the other minimising commands pass activation on.
  if ((w->Style & WS_MINIMIZE) && s.Active == w && cmd != SW_SHOWMINIMIZED) ActivateOtherWindow(w);
  return wasVisible;
}

// CloseWindow minimises rather than destroys. Both functions return true for any live handle,
// whatever ShowWindow answered.
BOOL CloseWindow(HWND hwnd) { return Live(hwnd) && (ShowWindow(hwnd, SW_MINIMIZE), true); }
BOOL OpenIcon(HWND hwnd) { return Live(hwnd) && (ShowWindow(hwnd, SW_RESTORE), true); }

// ---- Placement --------------------------------------------------------------------------------------

namespace {
// Placement rectangles of top levels other than tool windows are relative to the primary work
// area. For example, with a work area starting at (0,40), a window at (100,140) is reported at
// (100,100).
TPoint WorkspaceOffset(const WindowObject* w) {
  if (!IsTopLevel(w) || (w->ExStyle & WS_EX_TOOLWINDOW)) return {};
  return PrimaryWorkArea().TopLeft();
}
}  // namespace

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* wp) {
  WindowObject* w = WindowArg(hwnd);
  if (!w || !wp) return false;
  // Only the restore-to-maximised flag is reported.
  wp->flags = w->RestoreToMaximized ? WPF_RESTORETOMAXIMIZED : 0;
  if (w->Style & WS_MINIMIZE)
    wp->showCmd = SW_SHOWMINIMIZED;
  else if (w->Style & WS_MAXIMIZE)
    wp->showCmd = SW_SHOWMAXIMIZED;
  else
    wp->showCmd = SW_SHOWNORMAL;
  wp->ptMinPosition = w->MinPos;
  wp->ptMaxPosition = w->MaxPos;
  // The stored normal rectangle is used only while the window is minimised or maximised; otherwise
  // the current rectangle stands for it.
  TRect n = (w->Style & (WS_MINIMIZE | WS_MAXIMIZE)) && w->NormalRectValid ? w->NormalRect : w->WindowRect;
  TPoint o = WorkspaceOffset(w);
  wp->rcNormalPosition = n.Offsetted(-o.X, -o.Y);
  return true;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* wp) {
  WindowObject* w = WindowArg(hwnd);
  if (!w || !wp) return false;
  TPoint o = WorkspaceOffset(w);
  w->NormalRect = wp->rcNormalPosition.Offsetted(o.X, o.Y);
  w->NormalRectValid = true;
  // The minimised position is taken only with WPF_SETMINPOSITION; the maximised position is always
  // taken.
  if (wp->flags & WPF_SETMINPOSITION) w->MinPos = wp->ptMinPosition;
  w->MaxPos = wp->ptMaxPosition;
  w->RestoreToMaximized = (wp->flags & WPF_RESTORETOMAXIMIZED) != 0;
  // In the normal state the rectangle is applied at once. Otherwise it waits for the next restore.
  if (!(w->Style & (WS_MINIMIZE | WS_MAXIMIZE))) {
    TRect n = w->NormalRect;
    SetWindowPosInternal(w, nullptr, n.Left, n.Top, n.Width(), n.Height(),
                         SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (Live(w)) ShowWindow(w, int(wp->showCmd));
  // Returns true even if the show command failed.
  return true;
}

// ---- Deferred positions -------------------------------------------------------------------------------

struct DeferPosObject {
  // Holds one entry per window, in the order of each window's first DeferWindowPos call.
  std::vector<WINDOWPOS> Items;
};

HDWP BeginDeferWindowPos(int count) {
  // A negative count fails; any other count only reserves room.
  if (count < 0) return nullptr;
  auto* d = new DeferPosObject;
  d->Items.reserve(size_t(count));
  return d;
}

HDWP DeferWindowPos(HDWP info, HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  if (!info) return nullptr;
  if (!Live(hwnd)) {
    // A handle that is not live frees the whole set and returns null, so every queued position is
    // lost and the old HDWP must not be used again.
    delete info;
    return nullptr;
  }
  for (WINDOWPOS& p : info->Items)
    if (p.hwnd == hwnd) {  // a later call for the same window replaces the parts it sets
      if (!(flags & SWP_NOMOVE)) {
        p.x = x;
        p.y = y;
        p.flags &= ~SWP_NOMOVE;
      }
      if (!(flags & SWP_NOSIZE)) {
        p.cx = cx;
        p.cy = cy;
        p.flags &= ~SWP_NOSIZE;
      }
      if (!(flags & SWP_NOZORDER)) {
        p.hwndInsertAfter = insertAfter;
        p.flags &= ~SWP_NOZORDER;
      }
      // Other flags add to those already queued and are never cleared.
      p.flags |= flags & ~(SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
      return info;
    }
  info->Items.push_back({hwnd, insertAfter, x, y, cx, cy, flags});
  return info;
}

BOOL EndDeferWindowPos(HDWP info) {
  if (!info) return false;
  // Takes ownership and frees the set in every case. The entries are applied in order, and a
  // failure does not stop the rest.
  std::unique_ptr<DeferPosObject> hold(info);
  bool ok = true;
  for (const WINDOWPOS& p : hold->Items)
    if (Live(p.hwnd))
      ok = SetWindowPos(p.hwnd, p.hwndInsertAfter, p.x, p.y, p.cx, p.cy, p.flags) && ok;
  return ok;
}

// ---- Window regions ---------------------------------------------------------------------------------

int SetWindowRgn(HWND hwnd, HRGN rgn, BOOL redraw) {
  WindowObject* w = WindowArg(hwnd);
  if (!w) return 0;
  if (w->WindowRgn) cairo_region_destroy(w->WindowRgn);
  // The window keeps a copy, and the handle that was passed in is deleted. A null handle removes
  // the region.
  w->WindowRgn = rgn ? cairo_region_copy(rgn->Rgn) : nullptr;
  if (rgn) DeleteObject(rgn);
  ApplySurfaceShape(w);
  // The frame is recalculated with the new region. With redraw off, nothing is repainted.
  SetWindowPosInternal(w, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE |
                           (redraw ? SWP_FRAMECHANGED : SWP_NOREDRAW));
  // For a child, the parent is repainted over the whole window rectangle, so anything the new
  // region leaves uncovered shows the parent.
  if (Live(w) && redraw && !IsTopLevel(w) && IsVisibleTree(w->Parent)) {
    cairo_region_t* area = RectRegion(w->WindowRect);
    InvalidateParentArea(w->Parent, area);
    cairo_region_destroy(area);
  }
  // Returns 1 whenever the handle names a window.
  return 1;
}

void ApplySurfaceShape(WindowObject* w) {
  // Only top levels with a surface id can be shaped.
  if (!IsTopLevel(w) || !w->Surface || !w->Surface->Id) return;
  if (!w->WindowRgn && !w->LayeredShape) {
    wm::Port().ResetShape(w->Surface->Id);
    return;
  }
  cairo_region_t* shape = cairo_region_copy(w->WindowRgn ? w->WindowRgn : w->LayeredShape);
  // With both a window region and a layered shape, only their intersection stays visible.
  if (w->WindowRgn && w->LayeredShape) cairo_region_intersect(shape, w->LayeredShape);
  std::vector<TRect> rects;
  int n = cairo_region_num_rectangles(shape);
  rects.reserve(size_t(n));
  // The rectangles stay in window coordinates, as the region holds them.
  for (int i = 0; i < n; ++i) {
    cairo_rectangle_int_t c;
    cairo_region_get_rectangle(shape, i, &c);
    rects.push_back(TRect::FromSize(c.x, c.y, c.width, c.height));
  }
  cairo_region_destroy(shape);
  wm::Port().SetShape(w->Surface->Id, rects);
}

int GetWindowRgn(HWND hwnd, HRGN rgn) {
  WindowObject* w = WindowArg(hwnd);
  // A window without a region gives ERROR and leaves rgn untouched.
  if (!w || !rgn || !w->WindowRgn) return ERROR;
  cairo_region_destroy(rgn->Rgn);
  rgn->Rgn = cairo_region_copy(w->WindowRgn);
  int n = cairo_region_num_rectangles(rgn->Rgn);
  // Classifies by the number of rectangles: none, one, or more.
  return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

BOOL GetWindowInfo(HWND hwnd, WINDOWINFO* info) {
  WindowObject* w = WindowArg(hwnd);
  if (!w) return false;
  if (!info) return Fail(ERROR_NOACCESS);
  info->rcWindow = ScreenWindowRect(w);
  info->rcClient = ScreenClientRect(w);
  info->dwStyle = w->Style;
  info->dwExStyle = w->ExStyle;
  info->dwWindowStatus = (Wm().Active == w) ? WS_ACTIVECAPTION : 0;
  // The style loses WS_DLGFRAME (WS_CAPTION without WS_BORDER) and the ex-style loses its client
  // and static edges, with no menu. The left and top insets then give the horizontal and vertical
  // border widths.
  TRect in = NonClientInsets(w->Style & ~(WS_CAPTION & ~WS_BORDER), w->ExStyle & ~(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE), w->Dpi, false);
  info->cxWindowBorders = UINT(in.Left);
  info->cyWindowBorders = UINT(in.Top);
  info->atomWindowType = w->Class->Atom;
  // The version the emulated system's own windows are made for: major in the high byte.
  const TWindowsVersion& v = EmulatedWindowsVersion();
  // For example, version 6.1 gives 0x0601.
  info->wCreatorVersion = WORD(((v.Major & 0xFF) << 8) | (v.Minor & 0xFF));
  return true;
}

// ---- Hit testing ---------------------------------------------------------------------------------------

namespace {

bool InWindowShape(const WindowObject* w, TPoint screen) {
  TRect r = ScreenWindowRect(w);
  if (!r.Contains(screen)) return false;
  // A layered window made wholly transparent (alpha 0), and fully transparent pixels of one,
  // let the pointer through.
  if ((w->ExStyle & WS_EX_LAYERED) && (w->LayeredFlags & LWA_ALPHA) && w->Alpha == 0) return false;
  // The layered shape and the window region are tested relative to the window's top-left.
  if (w->LayeredShape && !cairo_region_contains_point(w->LayeredShape, screen.X - r.Left, screen.Y - r.Top))
    return false;
  if (!w->WindowRgn) return true;
  return cairo_region_contains_point(w->WindowRgn, screen.X - r.Left, screen.Y - r.Top);
}

bool ClickThrough(const WindowObject* w) {
  // Only a window that is both layered and transparent lets clicks through.
  return (w->ExStyle & (WS_EX_LAYERED | WS_EX_TRANSPARENT)) == (WS_EX_LAYERED | WS_EX_TRANSPARENT);
}

// Searches depth first. The children are tried in list order and the first to claim the point
// wins; the list is copied because the sends may change it. Children are searched only while the
// point lies in w's client area and w is neither disabled nor minimised. If no child claims the
// point, w itself is asked. HTTRANSPARENT, or w being destroyed, returns null so that the caller
// tries the next sibling.
WindowObject* SearchChildren(WindowObject* w, TPoint pt, LRESULT* hit) {
  if (!(w->Style & WS_DISABLED) && !(w->Style & WS_MINIMIZE) && ScreenClientRect(w).Contains(pt)) {
    std::vector<WindowObject*> kids = w->Children;
    for (WindowObject* c : kids) {
      if (!Live(c) || !(c->Style & WS_VISIBLE) || (c->Style & WS_DISABLED)) continue;
      if (ClickThrough(c) || !InWindowShape(c, pt)) continue;
      if (WindowObject* r = SearchChildren(c, pt, hit)) return r;
    }
  }
  LRESULT h = SendMessageW(w, WM_NCHITTEST, 0, PointToLParam(pt));
  if (!Live(w) || h == HTTRANSPARENT) return nullptr;
  *hit = h;
  return w;
}

}  // namespace

WindowObject* HitTestWindow(TPoint pt, LRESULT* hit) {
  WinState& s = Wm();
  // Lets callers pass a null hit pointer.
  LRESULT dummy;
  if (!hit) hit = &dummy;
  *hit = HTNOWHERE;
  std::vector<WindowObject*> tops = s.Desktop->Children;
  for (WindowObject* t : tops) {
    // Only visible, unminimised top levels whose surface is shown take part.
    if (!Live(t) || !(t->Style & WS_VISIBLE) || (t->Style & WS_MINIMIZE)) continue;
    if (!t->Surface || !t->Surface->Shown || ClickThrough(t) || !InWindowShape(t, pt)) continue;
    // A disabled top level stops the search and is returned with HTERROR.
    if (t->Style & WS_DISABLED) {
      *hit = HTERROR;
      return t;
    }
    if (WindowObject* r = SearchChildren(t, pt, hit)) return r;
  }
  return nullptr;
}

HWND WindowFromPoint(TPoint pt) {
  LRESULT hit;
  WindowObject* w = HitTestWindow(pt, &hit);
  // A point over a disabled window gives no window.
  return (w && hit != HTERROR) ? w : nullptr;
}

// pt is in the parent's client coordinates, and a point outside that client area gives null. Only
// direct children are tested, in list order. When no child contains the point, the parent is
// returned.
HWND ChildWindowFromPointEx(HWND parent, TPoint pt, UINT flags) {
  WindowObject* p = Live(parent);
  if (!p) return nullptr;
  if (!TRect(0, 0, p->ClientRect.Width(), p->ClientRect.Height()).Contains(pt)) return nullptr;
  TPoint scr = pt + ClientOrigin(p);
  for (WindowObject* c : p->Children) {
    if ((flags & CWP_SKIPINVISIBLE) && !(c->Style & WS_VISIBLE)) continue;
    if ((flags & CWP_SKIPDISABLED) && (c->Style & WS_DISABLED)) continue;
    if ((flags & CWP_SKIPTRANSPARENT) && (c->ExStyle & WS_EX_TRANSPARENT)) continue;
    if (InWindowShape(c, scr)) return c;
  }
  return p;
}

HWND ChildWindowFromPoint(HWND parent, TPoint pt) { return ChildWindowFromPointEx(parent, pt, CWP_ALL); }

// Hidden children and those answering HTTRANSPARENT are passed over. No bounds test is made on the
// parent, so a point that hits no child returns the parent.
HWND RealChildWindowFromPoint(HWND parent, TPoint pt) {
  WindowObject* p = Live(parent);
  if (!p) return nullptr;
  TPoint scr = pt + ClientOrigin(p);
  std::vector<WindowObject*> kids = p->Children;
  for (WindowObject* c : kids) {
    if (!Live(c) || !(c->Style & WS_VISIBLE) || !InWindowShape(c, scr)) continue;
    if (SendMessageW(c, WM_NCHITTEST, 0, PointToLParam(scr)) == HTTRANSPARENT) continue;
    return c;
  }
  return p;
}

// ---- DPI ------------------------------------------------------------------------------------------------

UINT DpiAt(const TRect& r) {
  MonitorObject* m = MonitorForRect(r, MONITOR_DEFAULTTONEAREST);
  // Without a monitor, 96 is assumed.
  return m ? UINT(m->Info.Dpi) : 96;
}

namespace {

// Set while a DPI change runs, so that the SetWindowPos calls made by its handlers do not start
// another one.
bool gInDpiChange = false;

// Sets the DPI of descendants only; the caller sets the window itself.
void SetTreeDpi(WindowObject* w, UINT dpi) {
  for (WindowObject* c : w->Children) {
    c->Dpi = dpi;
    SetTreeDpi(c, dpi);
  }
}

// Parents are notified before their children. The window passed in is not notified itself.
void NotifyTree(WindowObject* w, UINT msg) {
  std::vector<WindowObject*> kids = w->Children;
  for (WindowObject* c : kids) {
    if (!Live(c)) continue;
    SendMessageW(c, msg, 0, 0);
    if (Live(c)) NotifyTree(c, msg);
  }
}

// Children with a frame or scroll bars get SWP_FRAMECHANGED, so WM_NCCALCSIZE runs again with
// metrics at the new DPI. Menus are not counted.
void RecalcFrames(WindowObject* w) {
  std::vector<WindowObject*> kids = w->Children;
  for (WindowObject* c : kids) {
    if (!Live(c)) continue;
    TRect in = NonClientInsets(c->Style, c->ExStyle, c->Dpi, false);
    if (in.Left || in.Top || (c->Style & (WS_VSCROLL | WS_HSCROLL)))
      SetWindowPosInternal(c, nullptr, 0, 0, 0, 0,
                           SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (Live(c)) RecalcFrames(c);
  }
}

}  // namespace

void CheckDpiChange(WindowObject* top) {
  // Runs only for top levels and never nested.
  if (gInDpiChange || !IsTopLevel(top)) return;
  UINT dpi = DpiAt(top->WindowRect);
  if (dpi == top->Dpi) return;
  TFlagScope changing(gInDpiChange);
  WindowLock lock(top);
  // Every control of the window is rescaled, moved and resized: what each of those steps would
  // draw is out of date at once. The window is drawn once, at the new density, at the end.
  TDrawingHold hold(top);
  UINT old = top->Dpi;
  top->Dpi = dpi;
  // All DPI values are updated before any notice goes out, so each handler already sees the new
  // density.
  SetTreeDpi(top, dpi);
  NotifyTree(top, WM_DPICHANGED_BEFOREPARENT);
  if (Live(top)) {
    TRect r = top->WindowRect;
    // Scales the whole window rectangle by default. For example, 800x600 going from 96 to 144
    // gives 1200x900.
    int w = MulDiv(r.Width(), int(dpi), int(old));
    int h = MulDiv(r.Height(), int(dpi), int(old));
    // A window with the window manager's own frame gets the client scaled and the frame of the
    // new density around it: lines and edges grow only at whole multiples of 100 %, so the
    // scaled window rectangle would leave the client a pixel off. A frame drawn by someone
    // else (it differs from the default) keeps the scaled window rectangle.
    const bool menu = top->Menu != nullptr;
    const TRect was = NonClientInsets(top->Style, top->ExStyle, old, menu);
    const TRect client = top->ClientRect;
    // The default frame is recognised when the window rectangle exceeds the client rectangle by
    // exactly the insets at the old DPI, and there are no scroll bars.
    if (!(top->Style & (WS_VSCROLL | WS_HSCROLL)) && r.Width() - client.Width() == was.Left + was.Right &&
        r.Height() - client.Height() == was.Top + was.Bottom) {
      const TRect now = NonClientInsets(top->Style, top->ExStyle, dpi, menu);
      w = MulDiv(client.Width(), int(dpi), int(old)) + now.Left + now.Right;
      h = MulDiv(client.Height(), int(dpi), int(old)) + now.Top + now.Bottom;
    }
    TPoint c = r.CenterPoint();
    // The suggested rectangle keeps the old centre. For example, a centre of (500,400) with
    // 1200x900 gives a top-left of (-100,-50).
    TRect suggested = TRect::FromSize(c.X - w / 2, c.Y - h / 2, w, h);
    // The new DPI is sent in both words of wParam, and lParam points at the suggested rectangle.
    SendMessageW(top, WM_DPICHANGED, MAKEWPARAM(WORD(dpi), WORD(dpi)),
                 reinterpret_cast<LPARAM>(&suggested));
  }
  if (Live(top)) RecalcFrames(top);
  if (Live(top)) NotifyTree(top, WM_DPICHANGED_AFTERPARENT);
}

UINT GetDpiForWindow(HWND hwnd) {
  WindowObject* w = WindowArg(hwnd);
  // Returns 0 for an unknown handle.
  return w ? w->Dpi : 0;
}

}  // namespace vcl
