// The scrolling style hooks: overlay windows over the native scroll bars, their geometry and
// painting, hot and pressed parts, the hook's own thumb drag, and the list-box, tree-view and
// scroll-box hooks with the unit's registration.
#include "controls/kxScrollingStyleHooks.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "controls/kxLibraryMessages.h"
#include "controls/kxMemo.h"
#include "controls/kxRichEdit.h"
#include "controls/kxScrollBarUpDown.h"
#include "controls/kxScrollBox.h"
#include "host/gdi/Gdi.h"
#include "host/gdi/GdiDraw.h"
#include "host/graphics/Graphics.h"
#include "host/themes/StyledFrame.h"
#include "host/win/ctl/ListBox.h"
#include "host/win/ctl/TreeView.h"
#include "host/win/WinUser.h"

namespace kx {

using namespace vcl;

namespace {

// Maps a bar kind to the SB_ constant that GetScrollInfo and SetScrollInfo take; any kind other
// than vertical counts as horizontal.
int BarOf(TkxScrollBarKind kind) { return kind == kxsbkVert ? SB_VERT : SB_HORZ; }
// The scroll message posted to the control when the hook's own thumb drag moves the position, so
// the control scrolls its content as if its native bar had moved.
UINT ScrollMsgOf(TkxScrollBarKind kind) { return kind == kxsbkVert ? WM_VSCROLL : WM_HSCROLL; }
// The order every per-bar loop visits the bars: vertical first, so where both bars contain a point
// the vertical one wins in PressAt.
constexpr TkxScrollBarKind Kinds[2] = {kxsbkVert, kxsbkHorz};

// A part's state: hot, pressed or normal, as an offset from the normal value.
int StateOffset(TThemedScrollBar state) { return int(state) % 4; }
// Keeps the part's base value, which is the state minus its offset, and adds the new offset.
// Example: a state of 5 has offset 1 (hot), so WithOffset(5, kPressed) gives 5 - 1 + 2 = 6. This
// relies on each part's states sitting in a block of four that starts at a multiple of four.
TThemedScrollBar WithOffset(TThemedScrollBar state, int offset) {
  return TThemedScrollBar(int(state) - StateOffset(state) + offset);
}
// The offsets inside such a block of four; the fourth offset has no name here and is painted like
// normal.
constexpr int kNormal = 0, kHot = 1, kPressed = 2;

// The SCROLLBARINFO state bits of a part state.
DWORD StateBits(TThemedScrollBar state) {
  // These bits go into the rgstate entries that DrawScroll builds for DrawStyledScrollBar; normal
  // and the fourth offset both give 0.
  switch (StateOffset(state)) {
    case kHot: return STATE_SYSTEM_HOTTRACKED;
    case kPressed: return STATE_SYSTEM_PRESSED;
    default: return 0;
  }
}

}  // namespace

// ---- the overlay window --------------------------------------------------------------------------

TkxScrollingStyleHook::TkxScrollWindow::TkxScrollWindow(TkxScrollingStyleHook* hook,
                                                        TkxScrollBarKind kind, bool popup)
    : TWinControl(nullptr), FStyleHook(hook), FVertical(kind == kxsbkVert), FPopup(popup) {
  // The overlay paints itself in Dispatch's WM_PAINT from the hook's geometry.
  FControlStyle.Include(csOverrideStylePaint);
  // Starts hidden; UpdateScrollWindows places it and shows it with SWP_SHOWWINDOW once its bar has
  // a rectangle.
  SetVisible(false);
}

// A child overlay lives in the control's parent and is clipped against its siblings; for a pop-up
// control it becomes an ownerless, top-most tool window so that it can stay above that pop-up.
void TkxScrollingStyleHook::TkxScrollWindow::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  // Creating or destroying the overlay sends no WM_PARENTNOTIFY to the parent.
  params.ExStyle |= WS_EX_NOPARENTNOTIFY;
  params.Style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  if (FPopup) {
    // A window cannot be a child and a pop-up at once, so WS_CHILD is taken out before WS_POPUP
    // goes in.
    params.Style = (params.Style & ~WS_CHILD) | WS_POPUP;
    params.ExStyle |= WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    params.WndParent = nullptr;
  } else {
    params.Style |= WS_CHILD;
  }
}

void TkxScrollingStyleHook::TkxScrollWindow::Dispatch(TMessage& m) {
  switch (m.Msg) {
    // Reported as erased: the paint covers the whole overlay with one blit, so erasing first would
    // only flicker.
    case WM_ERASEBKGND: m.Result = 1; return;
    case WM_NCHITTEST:
      // The mouse reaches the control beneath, whose frame holds the native bar.
      if (!FPopup) FStyleHook->FIsMouseInScrolls = true;
      // Clicks, moves and wheel turns over the overlay thus land on the native bar beneath, and
      // the hook sees them as the control's non-client messages.
      m.Result = HTTRANSPARENT;
      return;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(Handle(), &ps);
      if (dc) {
        TkxScrollBarKind kind = FVertical ? kxsbkVert : kxsbkHorz;
        TRect r = FStyleHook->ScrollRect(kind);
        // Example: a vertical bar at (200,2)-(217,150) in window coordinates; DrawScroll blits to
        // (200,2), which the viewport offset maps to the overlay's (0,0). An empty rectangle (bar
        // hidden or gone) paints nothing; UpdateScrollWindows then hides the overlay.
        if (!r.IsEmpty()) {
          // The hook paints in the control's window coordinates.
          SetViewportOrgEx(dc, -r.Left, -r.Top, nullptr);
          FStyleHook->DrawScroll(dc, kind);
        }
      }
      // EndPaint runs even when BeginPaint gave no DC, so the update region is validated and
      // WM_PAINT does not repeat.
      EndPaint(Handle(), &ps);
      m.Result = 0;
      return;
    }
    default: break;
  }
  // Everything else goes to the host window's handling.
  TWinControl::Dispatch(m);
}

// ---- construction ----------------------------------------------------------------------------------

TkxScrollingStyleHook::TkxScrollingStyleHook(TWinControl* control)
    : TScrollingStyleHook(control), FBuffer(std::make_unique<TBitmap>()) {}

TkxScrollingStyleHook::~TkxScrollingStyleHook() {
  // A hook taken away in the middle of a thumb drag (a style switch) leaves no capture behind.
  if (FLeftButtonDown && GetCapture() == Handle()) {
    FLeftButtonDown = false;
    ReleaseCapture();
  }
  // The overlays are owned by the hook and go with it.
  FreeScrollWindows();
}

// FInitingScrollBars stays set while the overlays are destroyed, so UpdateScrollWindows,
// RepaintScrollBars and PaintNC, if reached by messages sent meanwhile, return at once instead of
// making or painting overlays.
void TkxScrollingStyleHook::FreeScrollWindows() {
  FInitingScrollBars = true;
  FVertScrollWnd.reset();
  FHorzScrollWnd.reset();
  FInitingScrollBars = false;
}

// ---- geometry --------------------------------------------------------------------------------------

int TkxScrollingStyleHook::Metric(int index) const {
  // The metric at the control's own PPI, so sizes follow the monitor the control is on.
  return GetSystemMetricsForDpi(index, UINT(Control()->CurrentPPI()));
}

// Reads the native bar. False when the window is gone, the query fails, the bar is invisible or
// the window or bar rectangle is empty. rcScrollBar is in screen coordinates; subtracting the
// window's top-left gives window coordinates. Example: bar (1200,300)-(1217,500) in a window at
// (1000,280) gives (200,20)-(217,220).
bool TkxScrollingStyleHook::NativeBar(TkxScrollBarKind kind, SCROLLBARINFO& info, TRect& bar) const {
  HWND h = Handle();
  if (!IsWindow(h)) return false;
  if (!GetScrollBarInfo(h, kind == kxsbkVert ? OBJID_VSCROLL : OBJID_HSCROLL, &info)) return false;
  // rgstate[0] is the state of the whole bar.
  if (info.rgstate[0] & STATE_SYSTEM_INVISIBLE) return false;
  TRect wr;
  GetWindowRect(h, &wr);
  if (wr.IsEmpty()) return false;
  bar = info.rcScrollBar.Offsetted(-wr.Left, -wr.Top);
  return !bar.IsEmpty();
}

// The native bar's place and length with its thickness replaced by the style metric at the current
// PPI. Example: a native vertical bar 200..234 wide and SM_CXVSCROLL of 17 give 200..217. All
// other geometry derives from this rectangle.
TRect TkxScrollingStyleHook::ScrollRect(TkxScrollBarKind kind) const {
  SCROLLBARINFO info;
  TRect bar;
  if (!NativeBar(kind, info, bar)) return {};
  if (kind == kxsbkVert) bar.Right = bar.Left + Metric(SM_CXVSCROLL);
  else bar.Bottom = bar.Top + Metric(SM_CYHSCROLL);
  return bar;
}

// The top or left arrow: the thumb metric long, capped at half the bar so the two arrows never
// overlap. Example: a bar 30 high with a metric of 17 gives an arrow of min(17, 15) = 15.
TRect TkxScrollingStyleHook::StartButtonRect(TkxScrollBarKind kind) const {
  TRect r = ScrollRect(kind);
  if (kind == kxsbkVert) r.Bottom = r.Top + std::min(Metric(SM_CYVTHUMB), r.Height() / 2);
  else r.Right = r.Left + std::min(Metric(SM_CXHTHUMB), r.Width() / 2);
  return r;
}

// The bottom or right arrow, measured back from the bar's end with the same cap as
// StartButtonRect.
TRect TkxScrollingStyleHook::EndButtonRect(TkxScrollBarKind kind) const {
  TRect r = ScrollRect(kind);
  if (kind == kxsbkVert) r.Top = r.Bottom - std::min(Metric(SM_CYVTHUMB), r.Height() / 2);
  else r.Left = r.Right - std::min(Metric(SM_CXHTHUMB), r.Width() / 2);
  return r;
}

// The track between the arrows; the max keeps its length at zero or more. Example: a bar 31 high
// has arrows of 15 each, so the track is the one pixel 15..16.
TRect TkxScrollingStyleHook::TrackRect(TkxScrollBarKind kind) const {
  TRect r = ScrollRect(kind);
  TRect a = StartButtonRect(kind), b = EndButtonRect(kind);
  if (kind == kxsbkVert) {
    r.Top = a.Bottom;
    r.Bottom = std::max(r.Top, b.Top);
  } else {
    r.Left = a.Right;
    r.Right = std::max(r.Left, b.Left);
  }
  return r;
}

// The thumb in window coordinates, empty when the whole bar is unavailable, the thumb (rgstate[3])
// is invisible or the native thumb has no length; callers treat an empty thumb as nothing to
// scroll.
TRect TkxScrollingStyleHook::SliderRect(TkxScrollBarKind kind) const {
  SCROLLBARINFO info;
  TRect bar;
  if (!NativeBar(kind, info, bar)) return {};
  if ((info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) || (info.rgstate[3] & STATE_SYSTEM_INVISIBLE) ||
      info.xyThumbBottom <= info.xyThumbTop)
    return {};
  const bool vert = kind == kxsbkVert;
  const TRect track = TrackRect(kind);
  const TRect whole = ScrollRect(kind);
  // The track's start measured from the bar's start, the same origin as SCROLLBARINFO's thumb
  // offsets.
  const int trackStart = vert ? track.Top - whole.Top : track.Left - whole.Left;
  const int trackLen = vert ? track.Height() : track.Width();
  if (trackLen <= 0) return {};
  // The thumb's size across the bar, and the native bar's.
  const int cross = vert ? Metric(SM_CXHTHUMB) : Metric(SM_CYVTHUMB);
  // When the style thumb's thickness equals the native bar's, the native thumb offsets are used as
  // they are.
  const int nativeCross = vert ? bar.Width() : bar.Height();
  int start = info.xyThumbTop, len = info.xyThumbBottom - info.xyThumbTop;
  // Example with a page: native bar 300 long with 34-pixel arrows gives a native track of 232; a
  // styled track of 200 gives a ratio of about 0.862, so a native thumb at 84 and 50 long maps to
  // start trackStart + 43 and length 43, or cross / 2 if that is larger.
  if (nativeCross != cross) {
    // The native bar belongs to another density: its thumb mapped onto the styled track.
    const int nativeLen = vert ? bar.Height() : bar.Width();
    const int nativeTrack = nativeLen - 2 * info.dxyLineButton;
    if (nativeTrack <= 0) return {};
    const double ratio = double(trackLen) / nativeTrack;
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    GetScrollInfo(Handle(), BarOf(kind), &si);
    const int minLen = cross / 2;
    // Without a page the thumb has a fixed length of cross / 2 placed by the position in the
    // range. Example: nMin 0, nMax 100, nPos 25, track 200, cross 17: length 8, start trackStart +
    // int(0.25 * 192) = trackStart + 48.
    if (si.nPage) {
      len = std::max(int(len * ratio), minLen);
      start = trackStart + int((info.xyThumbTop - info.dxyLineButton) * ratio);
    } else {
      len = minLen;
      const double range = double(si.nMax) - si.nMin;
      const double at = range > 0 ? (double(si.nPos) - si.nMin) / range : 0;
      start = trackStart + int(at * (trackLen - len));
    }
  }
  // Whatever the native bar says, the thumb stays inside the track.
  len = std::clamp(len, 1, trackLen);
  // Example: track starting at 17 and 200 long with a thumb of 40 allows starts from 17 to 177
  // only.
  start = std::clamp(start, trackStart, trackStart + trackLen - len);
  if (vert) return TRect(whole.Left, whole.Top + start, whole.Left + cross, whole.Top + start + len);
  return TRect(whole.Left + start, whole.Top, whole.Left + start + len, whole.Top + cross);
}

// These three read the same per-bar states that HotTrack, PressAt, EndDrag and ReleaseArrows
// change.
TThemedScrollBar TkxScrollingStyleHook::SliderState(TkxScrollBarKind kind) const { return Parts(kind).Slider; }
TThemedScrollBar TkxScrollingStyleHook::StartState(TkxScrollBarKind kind) const { return Parts(kind).Start; }
TThemedScrollBar TkxScrollingStyleHook::EndState(TkxScrollBarKind kind) const { return Parts(kind).End; }

// Non-client mouse messages and GetCursorPos give screen coordinates; subtracting the window's
// top-left puts them in the window coordinates all the rectangles here use.
TPoint TkxScrollingStyleHook::WindowPoint(TPoint screen) const {
  TRect wr;
  GetWindowRect(Handle(), &wr);
  return TPoint(screen.X - wr.Left, screen.Y - wr.Top);
}

// Turns a window-coordinate rectangle into the overlay's place: parent client coordinates for a
// child overlay, screen coordinates for a pop-up one.
TRect TkxScrollingStyleHook::PlacedRect(const TRect& r) const {
  TRect wr;
  GetWindowRect(Handle(), &wr);
  TPoint o = wr.TopLeft();
  if (!FIsPopupWindow) ScreenToClient(GetParent(Handle()), &o);
  return r.Offsetted(o.X, o.Y);
}

// ---- overlay windows -------------------------------------------------------------------------------

void TkxScrollingStyleHook::UpdateScrollWindows() {
  // Brings both overlays in line with the control: made, moved, shown or hidden. Skipped while
  // overlays are being made or freed, which would otherwise recurse through the messages of
  // creation.
  HWND h = Handle();
  if (FInitingScrollBars || !IsWindow(h)) return;
  const DWORD style = DWORD(GetWindowLongW(h, GWL_STYLE));
  const DWORD ex = DWORD(GetWindowLongW(h, GWL_EXSTYLE));
  // The control counts as a pop-up when it has WS_POPUP, is a tool window or is not a child; its
  // overlays are then top-level windows.
  const bool popup = (style & WS_POPUP) || (ex & WS_EX_TOOLWINDOW) || !(style & WS_CHILD);
  HWND parent = popup ? nullptr : GetParent(h);
  // A child control without a parent window gets no overlays.
  if (!popup && !parent) return;
  const bool visible = IsWindowVisible(h);
  for (TkxScrollBarKind kind : Kinds) {
    std::unique_ptr<TkxScrollWindow>& w = kind == kxsbkVert ? FVertScrollWnd : FHorzScrollWnd;
    // A lost window, or a control that moved to another parent (or became a pop-up): made anew
    // where the control is now.
    if (w && (!w->HandleAllocated() || !IsWindow(w->Handle()) || popup != FIsPopupWindow ||
              (!popup && GetParent(w->Handle()) != parent))) {
      FInitingScrollBars = true;
      w.reset();
      FInitingScrollBars = false;
    }
    // Updated after the comparison above and before PlacedRect, which reads it.
    FIsPopupWindow = popup;
    const TRect r = ScrollRect(kind);
    const bool show = visible && !r.IsEmpty();
    if (!w) {
      // An overlay is only made when there is a visible bar to cover.
      if (!show) continue;
      FInitingScrollBars = true;
      w = std::make_unique<TkxScrollWindow>(this, kind, popup);
      // A child overlay is hosted by the parent's window handle without a host parent control.
      if (!popup) w->SetParentWindow(parent);
      // The handle is made while FInitingScrollBars is set, for the same reason as the reset
      // above.
      w->HandleNeeded();
      FInitingScrollBars = false;
    }
    HWND o = w->Handle();
    if (!show) {
      if (IsWindowVisible(o)) ShowWindow(o, SW_HIDE);
      continue;
    }
    const TRect placed = PlacedRect(r);
    TRect now;
    GetWindowRect(o, &now);
    TPoint at = now.TopLeft();
    if (!popup) ScreenToClient(parent, &at);
    // The overlay's current place in the same coordinates as placed.
    const bool moved = at.X != placed.Left || at.Y != placed.Top || now.Width() != placed.Width() ||
                       now.Height() != placed.Height();
    // SetWindowPos only on a change or when hidden, so repeated frame paints do not keep moving
    // the overlay in the z-order; HWND_TOP or HWND_TOPMOST keeps it above the control.
    if (moved || !IsWindowVisible(o))
      SetWindowPos(o, popup ? HWND_TOPMOST : HWND_TOP, placed.Left, placed.Top, placed.Width(),
                   placed.Height(), SWP_NOACTIVATE | SWP_SHOWWINDOW);
  }
}

// Hiding only hides existing overlays; showing goes through UpdateScrollWindows, which checks the
// control's visibility and the bars again.
void TkxScrollingStyleHook::ShowScrollWindows(bool show) {
  if (!show) {
    for (TkxScrollBarKind kind : Kinds)
      if (TkxScrollWindow* w = ScrollWindow(kind); w && w->HandleAllocated() && IsWindow(w->Handle()))
        ShowWindow(w->Handle(), SW_HIDE);
    return;
  }
  UpdateScrollWindows();
}

// Invalidates without erasing and paints at once through the overlay's WM_PAINT, so the styled bar
// follows each state or position change immediately.
void TkxScrollingStyleHook::RepaintScrollBars() {
  if (FInitingScrollBars) return;
  for (TkxScrollBarKind kind : Kinds) {
    TkxScrollWindow* w = ScrollWindow(kind);
    if (!w || !w->HandleAllocated() || !IsWindow(w->Handle())) continue;
    InvalidateRect(w->Handle(), nullptr, false);
    UpdateWindow(w->Handle());
  }
}

// ---- painting ------------------------------------------------------------------------------------

void TkxScrollingStyleHook::DrawScroll(HDC dc, TkxScrollBarKind kind) {
  // Builds its own SCROLLBARINFO from the hook's geometry and part states rather than the native
  // bar's, so the style draws at styled sizes.
  const TRect r = ScrollRect(kind);
  if (!dc || r.IsEmpty()) return;
  const bool vert = kind == kxsbkVert;
  const TBarParts& p = Parts(kind);
  SCROLLBARINFO info;
  const TRect start = StartButtonRect(kind), slider = SliderRect(kind);
  // dxyLineButton is the arrow length along the bar.
  info.dxyLineButton = vert ? start.Height() : start.Width();
  if (slider.IsEmpty()) {
    // No thumb: nothing to scroll, both arrows disabled.
    info.rgstate[3] = STATE_SYSTEM_INVISIBLE;
    info.rgstate[1] = info.rgstate[5] = STATE_SYSTEM_UNAVAILABLE;
  } else {
    // Thumb offsets from the bar's start, the form SCROLLBARINFO uses.
    info.xyThumbTop = vert ? slider.Top - r.Top : slider.Left - r.Left;
    info.xyThumbBottom = vert ? slider.Bottom - r.Top : slider.Right - r.Left;
    info.rgstate[1] = StateBits(p.Start);
    info.rgstate[3] = StateBits(p.Slider);
    info.rgstate[5] = StateBits(p.End);
  }
  // FBuffer is reused: the bar is drawn at (0,0) off screen and copied in one blit, which keeps
  // the overlay from flickering.
  FBuffer->SetSize(r.Width(), r.Height());
  HDC bdc = FBuffer->Canvas()->Handle();
  DrawStyledScrollBar(bdc, StyleServices(), TRect(0, 0, r.Width(), r.Height()), info, vert,
                      Control()->CurrentPPI());
  BitBlt(dc, r.Left, r.Top, r.Width(), r.Height(), bdc, 0, 0, SRCCOPY);
}

// Used for copies of the control (KXM_PAINTFRAME): the border, then the size box.
void TkxScrollingStyleHook::PaintBorderToDC(HDC dc) {
  if (!dc) return;
  PaintBorder(dc);
  // The size box: the square where the two bars meet (the left one for bars at the left).
  const TRect v = ScrollRect(kxsbkVert), h = ScrollRect(kxsbkHorz);
  if (v.IsEmpty() || h.IsEmpty()) return;
  // Example: vertical bar (200,2)-(217,150) and horizontal bar (2,150)-(200,167) give the box
  // (200,150)-(217,167).
  const TRect box(v.Left, h.Top, v.Right, h.Bottom);
  // A brush made and deleted on each call.
  HBRUSH b = CreateSolidBrush(COLORREF(ColorToRGB(StyleServices()->GetSystemColor(clBtnFace))));
  FillRect(dc, &box, b);
  DeleteObject(b);
}

void TkxScrollingStyleHook::PaintNC(TCanvas& canvas) {
  // No frame painting while overlays are being made or freed.
  if (FInitingScrollBars) return;
  // The border, the size box and the native bars in the style (hidden by the overlays).
  TScrollingStyleHook::PaintNC(canvas);
  // After the base paints the frame, the overlays are placed and repainted over the native bars.
  UpdateScrollWindows();
  RepaintScrollBars();
}

// The overlays are repainted after every background paint as well.
void TkxScrollingStyleHook::PaintBackground(TCanvas& canvas) {
  TScrollingStyleHook::PaintBackground(canvas);
  RepaintScrollBars();
}

// ---- mouse ---------------------------------------------------------------------------------------

void TkxScrollingStyleHook::ResetStates() {
  // Every part of both bars goes back to normal, each keeping its base.
  for (TkxScrollBarKind kind : Kinds) {
    TBarParts& p = Parts(kind);
    p.Slider = WithOffset(p.Slider, kNormal);
    p.Start = WithOffset(p.Start, kNormal);
    p.End = WithOffset(p.End, kNormal);
  }
}

// Only normal and hot swap here; a pressed part stays pressed until release. Only an actual change
// repaints.
void TkxScrollingStyleHook::HotTrack(TPoint pt) {
  bool changed = false;
  auto track = [&](TThemedScrollBar& state, const TRect& r) {
    const int off = StateOffset(state);
    if (off == kNormal && r.Contains(pt)) state = WithOffset(state, kHot);
    else if (off == kHot && !r.Contains(pt)) state = WithOffset(state, kNormal);
    else return;
    changed = true;
  };
  for (TkxScrollBarKind kind : Kinds) {
    TBarParts& p = Parts(kind);
    // Computed once per bar and reused for the thumb and as the test for live arrows.
    const TRect slider = SliderRect(kind);
    track(p.Slider, slider);
    // Arrows are live only while there is something to scroll.
    track(p.Start, slider.IsEmpty() ? TRect() : StartButtonRect(kind));
    track(p.End, slider.IsEmpty() ? TRect() : EndButtonRect(kind));
  }
  if (changed) RepaintScrollBars();
}

void TkxScrollingStyleHook::MouseLeave() {
  // During the hook's thumb drag the states stay, since the captured mouse still owns the thumb.
  if (!FLeftButtonDown) {
    FIsMouseInScrolls = false;
    for (TkxScrollBarKind kind : Kinds) {
      TBarParts& p = Parts(kind);
      for (TThemedScrollBar* s : {&p.Slider, &p.Start, &p.End})
        if (StateOffset(*s) == kHot) *s = WithOffset(*s, kNormal);
    }
  }
  // Repaints in every case, then lets the base hook end its own mouse tracking.
  RepaintScrollBars();
  TScrollingStyleHook::MouseLeave();
}

// A press on a thumb starts the hook's own drag and returns true, so WndProc keeps the message
// from the native bar; a press on an arrow only marks it pressed and returns false, so the native
// bar still scrolls.
bool TkxScrollingStyleHook::PressAt(TPoint pt, TMessage& m) {
  for (TkxScrollBarKind kind : Kinds) {
    // A bar with no track has no thumb to drag.
    if (TrackRect(kind).IsEmpty() || !SliderRect(kind).Contains(pt)) continue;
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    if (!GetScrollInfo(Handle(), BarOf(kind), &si)) continue;
    FLeftButtonDown = true;
    FDragBar = kind;
    // FScrollPos is a float so that small cursor moves add up between whole positions.
    FListPos = FScrollPos = float(si.nPos);
    TPoint cursor;
    GetCursorPos(&cursor);
    // FPrevScrollPos holds the last cursor coordinate along the bar, in screen pixels.
    FPrevScrollPos = kind == kxsbkVert ? cursor.Y : cursor.X;
    Parts(kind).Slider = WithOffset(Parts(kind).Slider, kPressed);
    RepaintScrollBars();
    // With the capture, WM_MOUSEMOVE and WM_LBUTTONUP reach the control even outside it; WndProc
    // routes them to DragStep and EndDrag.
    SetCapture(Handle());
    m.Result = 0;
    SetHandled(true);
    return true;
  }
  // An arrow shows pressed; the native bar scrolls, with its own repeat.
  for (TkxScrollBarKind kind : Kinds) {
    // Arrows are live only while there is a thumb, as in HotTrack.
    if (SliderRect(kind).IsEmpty()) continue;
    TBarParts& p = Parts(kind);
    if (StartButtonRect(kind).Contains(pt)) p.Start = WithOffset(p.Start, kPressed);
    else if (EndButtonRect(kind).Contains(pt)) p.End = WithOffset(p.End, kPressed);
    else continue;
    RepaintScrollBars();
    // At most one arrow is pressed per click.
    break;
  }
  return false;
}

void TkxScrollingStyleHook::PostThumbTrack(TkxScrollBarKind kind, int position) {
  SCROLLINFO si;
  si.fMask = SIF_POS;
  si.nPos = position;
  // The position is set without a redraw; the posted SB_THUMBTRACK then makes the control scroll
  // its content.
  SetScrollInfo(Handle(), BarOf(kind), &si, false);
  PostMessageW(Handle(), ScrollMsgOf(kind), MAKEWPARAM(SB_THUMBTRACK, WORD(position)), 0);
}

// Works in screen coordinates, the same as GetCursorPos. Updates FScrollPos and FPrevScrollPos and
// tells whether the rounded position now differs from the native one.
bool TkxScrollingStyleHook::TrackThumb(TkxScrollBarKind kind, int cursor, SCROLLINFO& si) {
  TRect track = TrackRect(kind);
  TRect wr;
  GetWindowRect(Handle(), &wr);
  track.Offset(wr.Left, wr.Top);
  const bool vert = kind == kxsbkVert;
  const int t0 = vert ? track.Top : track.Left, t1 = vert ? track.Bottom : track.Right;
  // A track without length cannot map pixels to positions.
  if (t1 <= t0) return false;
  si.fMask = SIF_ALL;
  if (!GetScrollInfo(Handle(), BarOf(kind), &si)) return false;
  // Both bars stop at the last page, not at nMax.
  const float last = si.nPage ? std::max(float(si.nMin), float(si.nMax) - float(si.nPage) + 1)
                              : float(si.nMax);
  // Beyond an end: the first move out reaches that end of the range, however quick; further
  // moves outside change nothing, and the way back counts from the edge.
  const bool before = cursor < t0 && cursor <= FPrevScrollPos;
  const bool after = cursor > t1 && cursor >= FPrevScrollPos;
  // Example of the last page: nMin 0, nMax 99, nPage 10 give last = 90.
  if (before || after) {
    const int edge = before ? t0 : t1;
    const bool atEdge = before ? FPrevScrollPos <= t0 : FPrevScrollPos >= t1;
    FPrevScrollPos = edge;
    // Already at the edge from an earlier move: nothing more to post.
    if (atEdge) return false;
    FScrollPos = before ? float(si.nMin) : last;
  } else {
    // Someone else moved the bar since the last step.
    if (si.nPos != int(std::lround(FScrollPos))) FScrollPos = float(si.nPos);
    // Pixels moved scaled to the range. Example: a 200-pixel track and range 0..99: a 20-pixel
    // move adds 9.9, so 30 becomes 39.9, which rounds to 40.
    FScrollPos += float(cursor - FPrevScrollPos) / float(t1 - t0) * float(si.nMax - si.nMin);
    // Clamped between nMin and the last page.
    FScrollPos = std::clamp(FScrollPos, float(si.nMin), last);
    FPrevScrollPos = cursor;
  }
  // A move smaller than one position changes nothing, so nothing is posted.
  return int(std::lround(FScrollPos)) != si.nPos;
}

void TkxScrollingStyleHook::DragStep(TkxScrollBarKind kind, int cursor) {
  SCROLLINFO si;
  if (!TrackThumb(kind, cursor, si)) return;
  // The rounded position goes to the native bar and the control.
  PostThumbTrack(kind, int(std::lround(FScrollPos)));
  RepaintScrollBars();
}

// post is false at WM_DESTROY, so nothing is posted to a window that is going away.
void TkxScrollingStyleHook::EndDrag(bool post) {
  if (!FLeftButtonDown) return;
  // Cleared first: the WM_CAPTURECHANGED that ReleaseCapture below sends then finds no drag and
  // does not end it a second time.
  FLeftButtonDown = false;
  const TkxScrollBarKind kind = FDragBar;
  const int pos = int(std::lround(FScrollPos));
  // The final position, then (after the capture is released) SB_ENDSCROLL, in that order; the
  // scroll box hook reacts to SB_ENDSCROLL.
  if (post) PostMessageW(Handle(), ScrollMsgOf(kind), MAKEWPARAM(SB_THUMBPOSITION, WORD(pos)), 0);
  TPoint cursor;
  GetCursorPos(&cursor);
  TBarParts& p = Parts(kind);
  // Hot if the cursor is still over the thumb, otherwise normal.
  p.Slider = WithOffset(p.Slider, SliderRect(kind).Contains(WindowPoint(cursor)) ? kHot : kNormal);
  if (GetCapture() == Handle()) ReleaseCapture();
  if (post) PostMessageW(Handle(), ScrollMsgOf(kind), MAKEWPARAM(SB_ENDSCROLL, 0), 0);
  RepaintScrollBars();
}

// Only pressed arrows change: hot if the release is over them, otherwise normal.
void TkxScrollingStyleHook::ReleaseArrows(TPoint pt) {
  bool changed = false;
  for (TkxScrollBarKind kind : Kinds) {
    TBarParts& p = Parts(kind);
    if (StateOffset(p.Start) == kPressed) {
      p.Start = WithOffset(p.Start, StartButtonRect(kind).Contains(pt) ? kHot : kNormal);
      changed = true;
    }
    if (StateOffset(p.End) == kPressed) {
      p.End = WithOffset(p.End, EndButtonRect(kind).Contains(pt) ? kHot : kNormal);
      changed = true;
    }
  }
  if (changed) RepaintScrollBars();
}

// ---- messages ------------------------------------------------------------------------------------

void TkxScrollingStyleHook::WndProc(TMessage& m) {
  // The control handles the message first, the hook's follow-up then sees its result, and the base
  // hook's WndProc is skipped.
  auto passOnThen = [&](auto after) {
    CallDefaultProc(m);
    after();
    SetHandled(true);
  };
  switch (m.Msg) {
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
      // A thumb press is consumed; any other press goes on to the base hook and the native bar.
      if (PressAt(WindowPoint(LParamToPoint(m.LParam)), m)) return;
      break;
    case WM_NCMOUSEMOVE: HotTrack(WindowPoint(LParamToPoint(m.LParam))); break;
    case WM_NCLBUTTONUP: ReleaseArrows(WindowPoint(LParamToPoint(m.LParam))); break;
    // While the hook drags, moves arrive as client messages because of the capture; the cursor is
    // read in screen coordinates to match TrackThumb.
    case WM_MOUSEMOVE:
      if (FLeftButtonDown) {
        TPoint cursor;
        GetCursorPos(&cursor);
        DragStep(FDragBar, FDragBar == kxsbkVert ? cursor.Y : cursor.X);
        m.Result = 0;
        SetHandled(true);
        return;
      }
      break;
    case WM_LBUTTONUP:
      if (FLeftButtonDown) {
        EndDrag(true);
        m.Result = 0;
        SetHandled(true);
        return;
      } else {
        TPoint cursor;
        GetCursorPos(&cursor);
        // Without a drag the release only resets pressed arrows, at the cursor's current place.
        ReleaseArrows(WindowPoint(cursor));
      }
      break;
    case WM_CAPTURECHANGED: {
      // A capture lost in the middle of a drag ends the drag: moves without the button must
      // not go on scrolling.
      if (FLeftButtonDown && reinterpret_cast<HWND>(m.LParam) != Handle()) EndDrag(true);
      TPoint cursor;
      GetCursorPos(&cursor);
      ReleaseArrows(WindowPoint(cursor));
      break;
    }
    // The overlays follow the control when it moves or changes size.
    case WM_MOVE:
    case WM_SIZE:
      passOnThen([&] { UpdateScrollWindows(); });
      return;
    case WM_WINDOWPOSCHANGED:
      passOnThen([&] {
        auto* wp = reinterpret_cast<const WINDOWPOS*>(m.LParam);
        // A hidden control hides its overlays; any other change of position or size updates them.
        if (wp && (wp->flags & SWP_HIDEWINDOW)) ShowScrollWindows(false);
        else UpdateScrollWindows();
      });
      return;
    case WM_SHOWWINDOW:
      passOnThen([&] { ShowScrollWindows(m.WParam != 0); });
      return;
    case CM_VISIBLECHANGED:
      passOnThen([&] { ShowScrollWindows(Control()->Visible()); });
      return;
    // These may move the native thumb or states, so the overlays are repainted after the control
    // has handled them.
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_MOUSEWHEEL:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_LBUTTONDOWN:
      passOnThen([&] { RepaintScrollBars(); });
      return;
    case KXM_PAINTFRAME: {
      // A copy of the control (a caller painting it into its own DC): the frame and the two
      // bars as the overlays show them.
      HDC dc = reinterpret_cast<HDC>(m.WParam);
      PaintBorderToDC(dc);
      if (dc)
        for (TkxScrollBarKind kind : Kinds) DrawScroll(dc, kind);
      // Tells the caller the frame has been painted into its DC.
      m.Result = KXM_FRAMEPAINTED;
      SetHandled(true);
      return;
    }
    case WM_DESTROY:
      // The overlays go with the window (a re-created window gets a new hook).
      EndDrag(false);
      FreeScrollWindows();
      break;
    default: break;
  }
  // Every message not returned above reaches the base hook.
  TScrollingStyleHook::WndProc(m);
}

// ---- TkxListBoxStyleHook ---------------------------------------------------------------------------

TkxListBoxStyleHook::TkxListBoxStyleHook(TWinControl* control) : TkxScrollingStyleHook(control) {
  // The erase is left to the control; the list box's own WM_ERASEBKGND case below fills what lies
  // below the items.
  SetOverrideEraseBkgnd(false);
  UpdateColors();
}

// Style colours for the client and the font when the matching style elements are on, otherwise the
// control's own; the disabled list colours when the control is disabled.
void TkxListBoxStyleHook::UpdateColors() {
  TkxScrollingStyleHook::UpdateColors();
  TWinControl* c = Control();
  TCustomStyleServices* s = StyleServices();
  const bool enabled = c->Enabled();
  TColor back = StyleElementsContain(seClient)
                    ? s->GetStyleColor(enabled ? scListBox : scListBoxDisabled)
                    : c->Color();
  TColor text = StyleElementsContain(seFont)
                    ? s->GetStyleFontColor(enabled ? sfListItemTextNormal : sfListItemTextDisabled)
                    : c->Font()->Color();
  SetColors(back, text);
}

void TkxListBoxStyleHook::WndProc(TMessage& m) {
  switch (m.Msg) {
    // The native list paints its items with these colours and fills with the hook's brush.
    case CN_CTLCOLORLISTBOX: {
      HDC dc = reinterpret_cast<HDC>(m.WParam);
      SetTextColor(dc, COLORREF(ColorToRGB(FontColor())));
      SetBkColor(dc, COLORREF(ColorToRGB(Color())));
      m.Result = reinterpret_cast<LRESULT>(Brush()->Handle());
      SetHandled(true);
      return;
    }
    // The colours switch between normal and disabled; the message still goes on to the base.
    case CM_ENABLEDCHANGED: UpdateColors(); break;
    case WM_ERASEBKGND:
      // Multi-column lists lay items side by side, so the area below the last item is not the free
      // area; they go to the base.
      if (!(GetWindowLongW(Handle(), GWL_STYLE) & LBS_MULTICOLUMN)) {
        EraseBelowItems(reinterpret_cast<HDC>(m.WParam));
        m.Result = 1;
        SetHandled(true);
        return;
      }
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // The focused item's look changes with the focus: shown at once, not at the next paint.
      CallDefaultProc(m);
      if (IsWindow(Handle())) RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
      SetHandled(true);
      return;
    default: break;
  }
  TkxScrollingStyleHook::WndProc(m);
  // The items paint the part of the list they cover.
  if (m.Msg == CM_STYLEELEMENTSCHANGED || m.Msg == CM_COLORCHANGED) SetOverrideEraseBkgnd(false);
}

// Fills only the area below the lowest visible item; the items paint their own rows, and erasing
// them first would flicker. Example: items 16 high from the top index in a client 100 high: five
// show, bottom is 80, and 80..100 is filled.
void TkxListBoxStyleHook::EraseBelowItems(HDC dc) {
  if (!dc) return;
  HWND h = Handle();
  TRect c;
  GetClientRect(h, &c);
  // The bottom of the last item that shows (items may differ in height).
  const LRESULT count = SendMessageW(h, LB_GETCOUNT, 0, 0);
  int bottom = 0;
  // Starts at the top index (never below 0) and stops at the first item starting below the client
  // area.
  for (LRESULT i = std::max<LRESULT>(0, SendMessageW(h, LB_GETTOPINDEX, 0, 0)); i < count; ++i) {
    TRect item;
    if (SendMessageW(h, LB_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&item)) == LB_ERR) break;
    if (item.Top >= c.Bottom) break;
    bottom = std::max(bottom, int(item.Bottom));
  }
  const TRect below(0, bottom, c.Right, c.Bottom);
  // Nothing to fill when the items reach the bottom.
  if (below.IsEmpty()) return;
  FillRect(dc, &below, Brush()->Handle());
}

// ---- TkxTreeViewStyleHook --------------------------------------------------------------------------

TkxTreeViewStyleHook::TkxTreeViewStyleHook(TWinControl* control) : TkxScrollingStyleHook(control) {
  SetOverrideEraseBkgnd(false);
  UpdateColors();
}

void TkxTreeViewStyleHook::UpdateColors() {
  TkxScrollingStyleHook::UpdateColors();
  TWinControl* c = Control();
  TCustomStyleServices* s = StyleServices();
  // As for the list box, without disabled colours.
  TColor back = StyleElementsContain(seClient) ? s->GetStyleColor(scTreeView) : c->Color();
  TColor text = StyleElementsContain(seFont) ? s->GetStyleFontColor(sfTreeItemTextNormal) : c->Font()->Color();
  SetColors(back, text);
}

void TkxTreeViewStyleHook::WndProc(TMessage& m) {
  switch (m.Msg) {
    // Colours the program sets are replaced by the hook's before the control sees them.
    case TVM_SETBKCOLOR: m.LParam = LPARAM(ColorToRGB(Color())); break;
    case TVM_SETTEXTCOLOR: m.LParam = LPARAM(ColorToRGB(FontColor())); break;
    default: break;
  }
  TkxScrollingStyleHook::WndProc(m);
  switch (m.Msg) {
    case CM_STYLEELEMENTSCHANGED:
    case CM_COLORCHANGED: SetOverrideEraseBkgnd(false); break;
    // The erase may paint over the overlays' area, so they are repainted after it.
    case WM_ERASEBKGND: RepaintScrollBars(); break;
    default: break;
  }
}

// ---- TkxScrollBoxStyleHook -------------------------------------------------------------------------

TkxScrollBoxStyleHook::TkxScrollBoxStyleHook(TWinControl* control) : TkxScrollingStyleHook(control) {
  // The box's own erase paints its background (style, images, wallpaper).
  SetOverrideEraseBkgnd(false);
}

void TkxScrollBoxStyleHook::WndProc(TMessage& m) {
  TkxScrollingStyleHook::WndProc(m);
  switch (m.Msg) {
    case CM_STYLEELEMENTSCHANGED:
    case CM_COLORCHANGED: SetOverrideEraseBkgnd(false); break;
    case WM_HSCROLL:
    case WM_VSCROLL:
      // The frame follows the position once the scroll is over.
      if (LOWORD(m.WParam) == SB_ENDSCROLL && IsWindow(Handle()))
        SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
      // Other scroll codes leave the frame as it is.
      break;
    default: break;
  }
}

// ---- TkxMemoStyleHook ------------------------------------------------------------------------------

TkxMemoStyleHook::TkxMemoStyleHook(TWinControl* control) : TkxScrollingStyleHook(control) {
  SetOverrideEraseBkgnd(false);
}

void TkxMemoStyleHook::WndProc(TMessage& m) {
  TkxScrollingStyleHook::WndProc(m);
  // The memo's own erase stays in force after element or colour changes.
  if (m.Msg == CM_STYLEELEMENTSCHANGED || m.Msg == CM_COLORCHANGED) SetOverrideEraseBkgnd(false);
}

// ---- registration ------------------------------------------------------------------------------------

namespace {
// A control class and the hook class that styles it.
struct TRegistration {
  const TClass* ControlClass;
  TStyleHookClass Hook;
};
// One static table for registering and unregistering; its count is given back through count.
const TRegistration* Registrations(std::size_t& count) {
  static const TRegistration list[] = {
      {&TkxCustomScrollBox::Class, StyleHookClass<TkxScrollBoxStyleHook>()},
      {&TkxScrollBar::Class, StyleHookClass<TkxScrollBarStyleHook>()},
      {&TkxUpDown::Class, StyleHookClass<TkxUpDownStyleHook>()},
      {&TkxMemo::Class, StyleHookClass<TkxMemoStyleHook>()},
      {&TkxRichEdit::Class, StyleHookClass<TkxRichEditStyleHook>()},
  };
  count = std::size(list);
  return list;
}
}  // namespace

void RegisterKxScrollingStyleHooks() {
  std::size_t n = 0;
  const TRegistration* list = Registrations(n);
  // Each control class gets its hook unless that very hook is already registered for it.
  for (std::size_t i = 0; i < n; ++i)
    // Registering twice (a second start of the unit) keeps the one registration.
    if (TStyleManager::StyleHookClassOf(*list[i].ControlClass) != list[i].Hook)
      TStyleManager::RegisterStyleHook(*list[i].ControlClass, list[i].Hook);
}

void UnregisterKxScrollingStyleHooks() {
  std::size_t n = 0;
  const TRegistration* list = Registrations(n);
  // Unregisters in reverse order; with n of 0 the loop does not run.
  for (std::size_t i = n; i-- > 0;)
    TStyleManager::UnRegisterStyleHook(*list[i].ControlClass, list[i].Hook);
}

}  // namespace kx
