// Painting: top-level back buffers and presents, update regions, window device contexts with
// visible regions, BeginPaint/EndPaint, RedrawWindow, scrolling and printing.
#include <algorithm>
#include <exception>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host/gdi/GdiDraw.h"
#include "host/rtl/ScopeGuards.h"
#include "host/win/DrawingHold.h"
#include "host/win/WinInternal.h"

namespace vcl {

namespace {

// Bookkeeping for one live window DC: the window it is bound to, its effective DCX flags, an extra
// clip in surface coordinates that each bind subtracts from the visible region when Exclude is set
// or intersects with it otherwise, and a caller's region that ReleaseDC deletes. Hwnd is set to
// null when the window or its surface goes away, and the DC then draws nowhere.
struct WindowDc {
  HWND Hwnd = nullptr;
  DWORD Flags = 0;
  cairo_region_t* ExtraClip = nullptr;  // surface coordinates (intersect) — owned
  bool Exclude = false;
  HRGN OwnedRgn = nullptr;              // GetDCEx region to delete at release
};

// The live window DCs, keyed by DC object. ReleaseDC and WindowFromDC look DCs up here, and
// DestroySurface, RebindDcsOf and ReleaseWindowDcs walk it to rebind them. Allocated with new and
// never freed, so it stays usable while other statics are destroyed.
std::unordered_map<DcObject*, WindowDc>& Dcs() {
  static auto* m = new std::unordered_map<DcObject*, WindowDc>;
  return *m;
}

// Released window DCs kept with their map nodes for the next GetDCEx or BeginPaint, so that a
// repaint makes no allocation for its DC. A parked DC has its state reset and holds no surface.
using DcNode = std::unordered_map<DcObject*, WindowDc>::node_type;
// ReleaseDC parks a DC only while fewer than this many are parked; past the limit the DC is
// deleted.
constexpr size_t kParkedDcs = 8;
std::vector<DcNode>& ParkedDcs() {
  // Reserving the full count up front means parking never grows the vector.
  static auto* v = [] {
    auto* p = new std::vector<DcNode>;
    p->reserve(kParkedDcs);
    return p;
  }();
  return *v;
}

// Regions handed to WM_NCPAINT: the sender deletes them, so GetDCEx must not.
std::unordered_set<HRGN>& SystemRegions() {
  static auto* s = new std::unordered_set<HRGN>;
  return *s;
}

// The single window LockWindowUpdate has locked. VisibleRegion is empty for it and its descendants
// unless DCX_LOCKWINDOWUPDATE is passed. It is read through Live, so a destroyed window stops
// counting as locked.
HWND gLockedWindow = nullptr;

// Windows whose drawing is held (TDrawingHold), once per hold.
std::vector<HWND>& HeldWindows() {
  // Nested holds of the same window push it twice, and each destructor erases one entry, so the
  // window stays held until the outermost hold ends.
  static auto* v = new std::vector<HWND>;
  return *v;
}

// Whether `w` is a held window itself (a walk down a tree stops there).
bool IsHeldRoot(const WindowObject* w) {
  // Testing for empty first keeps the usual case, with no hold at all, to a single check.
  const auto& held = HeldWindows();
  return !held.empty() && std::find(held.begin(), held.end(), w) != held.end();
}

// True when w is a held window or lies inside one. Held windows that are no longer live are
// skipped. Updates, erases and paint searches use this test to stay out of held trees.
bool InHeldTree(const WindowObject* w) {
  for (HWND h : HeldWindows()) {
    const WindowObject* l = Live(h);
    if (l && (w == l || IsDescendant(l, w))) return true;
  }
  return false;
}

// Converts to cairo's x, y, width, height form. A negative width or height is clamped to zero, so
// an inverted rectangle becomes empty: Left 10 with Right 5 gives width 0.
cairo_rectangle_int_t ToCairo(const TRect& r) {
  return {r.Left, r.Top, std::max(0, r.Width()), std::max(0, r.Height())};
}

// The caller owns the new region. An inverted rectangle gives an empty region.
cairo_region_t* RectRgn(const TRect& r) {
  cairo_rectangle_int_t c{r.Left, r.Top, std::max(0, r.Width()), std::max(0, r.Height())};
  return cairo_region_create_rectangle(&c);
}

// Negative sizes are clamped, as in ToCairo, so an inverted rectangle empties the region.
void IntersectRect(cairo_region_t* rgn, const TRect& r) {
  cairo_rectangle_int_t c{r.Left, r.Top, std::max(0, r.Width()), std::max(0, r.Height())};
  cairo_region_intersect_rectangle(rgn, &c);
}

// Only a non-empty rectangle reaches cairo, so its width and height are positive and need no
// clamping.
void SubtractRect(cairo_region_t* rgn, const TRect& r) {
  if (r.IsEmpty()) return;
  cairo_rectangle_int_t c{r.Left, r.Top, r.Width(), r.Height()};
  cairo_region_subtract_rectangle(rgn, &c);
}

// A null or empty region gives the empty TRect. Otherwise the bounding box is turned back into
// edges: x 2, y 3, width 4, height 5 gives (2, 3, 6, 8).
TRect Extents(const cairo_region_t* r) {
  if (!r || cairo_region_is_empty(r)) return {};
  cairo_rectangle_int_t e;
  cairo_region_get_extents(r, &e);
  return {e.x, e.y, e.x + e.width, e.y + e.height};
}

// Subtracts a window's shape (screen coordinates) from a region.
void SubtractWindowShape(cairo_region_t* rgn, const WindowObject* w) {
  // WindowRgn is relative to the window's top left, so it is moved to the window's screen origin
  // before the subtraction. A window with no shape takes its whole rectangle out.
  TRect r = ScreenWindowRect(w);
  if (!w->WindowRgn) {
    SubtractRect(rgn, r);
    return;
  }
  cairo_region_t* shape = cairo_region_copy(w->WindowRgn);
  cairo_region_translate(shape, r.Left, r.Top);
  cairo_region_subtract(rgn, shape);
  cairo_region_destroy(shape);
}

// A window with no shape is rectangular, and the region is left as it is.
void IntersectWindowShape(cairo_region_t* rgn, const WindowObject* w) {
  if (!w->WindowRgn) return;
  TRect r = ScreenWindowRect(w);
  cairo_region_t* shape = cairo_region_copy(w->WindowRgn);
  cairo_region_translate(shape, r.Left, r.Top);
  cairo_region_intersect(rgn, shape);
  cairo_region_destroy(shape);
}

bool InLockedTree(WindowObject* w) {
  WindowObject* l = Live(gLockedWindow);
  return l && (w == l || IsDescendant(l, w));
}

// A window needs a paint when its update region is non-empty, when an internal paint was asked
// for, or when its frame is invalid. A pending erase alone does not count.
bool NeedsPaint(const WindowObject* w) {
  return (w->Update && !cairo_region_is_empty(w->Update)) || w->InternalPaint || w->FrameNeeded;
}

// Adds a region in surface coordinates to the top level's dirty region, creating that region on
// first use. PresentNow consumes it later. Nothing happens when the window has no surface.
void MarkDirty(WindowObject* top, const cairo_region_t* surfaceRgn) {
  if (!top || !top->Surface || !surfaceRgn) return;
  if (!top->Surface->Dirty) top->Surface->Dirty = cairo_region_create();
  cairo_region_union(top->Surface->Dirty, surfaceRgn);
}

// Wraps the port's back buffer in a bitmap object that window DCs select.
BitmapObject* WrapBuffer(cairo_surface_t* s) {
  // A null back buffer gives a null bitmap. The bitmap shares the port's pixels: Bits points into
  // the image surface's data, and the surface gains a reference.
  if (!s) return nullptr;
  auto* b = new BitmapObject;
  b->Width = cairo_image_surface_get_width(s);
  b->Height = cairo_image_surface_get_height(s);
  b->BitsPerPixel = 32;
  b->Stride = cairo_image_surface_get_stride(s);
  b->TopDown = true;
  b->IsDib = true;
  b->Bits = cairo_image_surface_get_data(s);
  b->Surface = cairo_surface_reference(s);
  b->Stock = true;  // never deleted through DeleteObject
  return b;
}

// Bits is cleared before the delete. Callers unbind or rebind every DC that selects the buffer
// before they call this.
void FreeBuffer(BitmapObject* b) {
  if (!b) return;
  b->Bits = nullptr;  // the pixels belong to the port
  delete b;
}

// Declared here because RebindDcsOf and DestroySurface call it before its definition.
void BindDc(DcObject* dc, WindowObject* w, const WindowDc& info);

// Called after a top level's back buffer is replaced. Each DC bound to a window in that top level
// is bound again, so it selects the new buffer and recomputes its visible region and origin.
void RebindDcsOf(WindowObject* top) {
  for (auto& [dc, info] : Dcs()) {
    WindowObject* w = Live(info.Hwnd);
    if (w && TopLevelOf(w) == top) BindDc(dc, w, info);
  }
}

}  // namespace

// ---- Surfaces --------------------------------------------------------------------------------------

namespace {

// The backend surface of a window: at least 1 x 1, and no larger than a back buffer the
// backend can allocate; a window larger than that shows its top left part only.
constexpr int kMaxBufferSide = 8192;

// Keeps the position and clamps each side into 1..kMaxBufferSide. A window 0 wide and 10000 tall
// gets a 1 x 8192 surface.
TRect SurfaceBounds(const TRect& window) {
  return TRect::FromSize(window.Left, window.Top, std::clamp(window.Width(), 1, kMaxBufferSide),
                         std::clamp(window.Height(), 1, kMaxBufferSide));
}

}  // namespace

// Only a top-level window without a surface gets one. Once the surface exists, the window's title
// and its layered alpha are applied, and all surfaces are restacked.
void EnsureSurface(WindowObject* top) {
  if (!top || top->Surface || !IsTopLevel(top)) return;
  auto st = std::make_unique<SurfaceState>();
  wm::SurfaceKind kind = wm::SurfaceKind::Normal;
  // The kind depends on the window. The tooltip class gets Tooltip. A popup without a full caption
  // that is a tool window, topmost or non-activating gets Popup. Every other window gets Normal.
  if (top->Class->Name == u"tooltips_class32")
    kind = wm::SurfaceKind::Tooltip;
  else if ((top->Style & WS_POPUP) && ((top->Style & WS_CAPTION) != WS_CAPTION) &&
           (top->ExStyle & (WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE)))
    kind = wm::SurfaceKind::Popup;
  TRect r = SurfaceBounds(top->WindowRect);
  // The owner's surface id goes to the backend. It is 0 when there is no owner, or when the owner
  // has no surface.
  wm::SurfaceId owner = (top->Owner && top->Owner->Surface) ? top->Owner->Surface->Id : 0;
  st->Id = wm::Port().CreateSurface(kind, r, (top->ExStyle & WS_EX_TOPMOST) != 0, owner);
  // When the backend offers no back buffer, Buffer stays null and BindDc binds DCs to the null
  // bitmap.
  st->Buffer = WrapBuffer(wm::Port().BackBuffer(st->Id));
  top->Surface = std::move(st);
  if (!top->Text.empty()) wm::Port().SetTitle(top->Surface->Id, top->Text);
  // Alpha runs from 0 to 255 and is scaled to 0..1: 128 gives about 0.502.
  if ((top->ExStyle & WS_EX_LAYERED) && (top->LayeredFlags & LWA_ALPHA))
    wm::Port().SetOpacity(top->Surface->Id, top->Alpha / 255.0);
  RestackSurfaces();
}

// DCs bound into this top level are unbound first, with Hwnd cleared and the null bitmap selected,
// so no DC still selects the buffer when FreeBuffer deletes it. A later ReleaseDC of one of those
// DCs then marks nothing dirty.
void DestroySurface(WindowObject* top) {
  if (!top || !top->Surface) return;
  for (auto& [dc, info] : Dcs()) {
    WindowObject* w = Live(info.Hwnd);
    if (w && TopLevelOf(w) == top) {
      info.Hwnd = nullptr;
      BindDc(dc, nullptr, info);
    }
  }
  // An id of 0 has no backend surface to destroy.
  if (top->Surface->Id) wm::Port().DestroySurface(top->Surface->Id);
  FreeBuffer(top->Surface->Buffer);
  top->Surface.reset();
}

void SyncSurfaceBounds(WindowObject* top) {
  // A minimized window keeps its surface bounds. The old pixels are kept across the resize only
  // once something has been drawn; BindDc sets Drawn.
  if (!top || !top->Surface || (top->Style & WS_MINIMIZE)) return;
  TRect r = SurfaceBounds(top->WindowRect);
  BitmapObject* old = top->Surface->Buffer;
  wm::Port().SetBounds(top->Surface->Id, r,
                       top->Surface->Drawn ? wm::ResizeContents::Keep : wm::ResizeContents::Discard);
  // A new back buffer comes with a size change, or with a backend's report of unchanged
  // bounds (its pixels moved to other memory).
  cairo_surface_t* back = wm::Port().BackBuffer(top->Surface->Id);
  // The buffer counts as replaced when none was wrapped before, or when the port's current back
  // buffer is another cairo surface than the one wrapped.
  bool resized = !old || old->Surface != back;
  // DCs are rebound to the new wrapper before the old one is freed, and the dirty region gathered
  // against the old buffer is dropped with it.
  if (resized) {
    top->Surface->Buffer = WrapBuffer(back);
    RebindDcsOf(top);
    FreeBuffer(old);
    if (top->Surface->Dirty) {
      cairo_region_destroy(top->Surface->Dirty);
      top->Surface->Dirty = nullptr;
    }
  }
}

void ShowSurface(WindowObject* top, bool show) {
  // Nothing happens when the state does not change. Showing syncs the bounds first, so the backend
  // shows the surface at its current size.
  if (!top || !top->Surface || top->Surface->Shown == show) return;
  if (show) SyncSurfaceBounds(top);
  top->Surface->Shown = show;
  wm::Port().Show(top->Surface->Id, show);
}

// The dirty region is taken and cleared before anything is sent, and destroyed in every case, so
// the pending area of a hidden surface, or of one without a buffer, is dropped. What is left is
// clipped to the buffer and split into rectangles. cairo_surface_flush makes sure pending cairo
// drawing has reached the pixels before the present.
void PresentNow(WindowObject* top) {
  if (!top || !top->Surface || !top->Surface->Dirty) return;
  cairo_region_t* d = top->Surface->Dirty;
  top->Surface->Dirty = nullptr;
  if (top->Surface->Shown && top->Surface->Buffer) {
    BitmapObject* b = top->Surface->Buffer;
    IntersectRect(d, TRect(0, 0, b->Width, b->Height));
    int n = cairo_region_num_rectangles(d);
    if (n > 0) {
      std::vector<TRect> rects;
      rects.reserve(size_t(n));
      for (int i = 0; i < n; ++i) {
        cairo_rectangle_int_t c;
        cairo_region_get_rectangle(d, i, &c);
        rects.push_back(TRect::FromSize(c.x, c.y, c.width, c.height));
      }
      cairo_surface_flush(b->Surface);
      wm::Port().Present(top->Surface->Id, rects);
    }
  }
  cairo_region_destroy(d);
}

// Marks an area, in surface coordinates, to be presented again from the pixels already in the
// buffer. Nothing is invalidated or repainted.
void ExposeSurface(WindowObject* top, const TRect& area) {
  if (!top->Surface) return;
  cairo_rectangle_int_t c = ToCairo(area);
  cairo_region_t* r = cairo_region_create_rectangle(&c);
  MarkDirty(top, r);
  cairo_region_destroy(r);
}

namespace {

// True when w or any window under it has a paint queued.
bool TreeNeedsPaint(WindowObject* w) {
  if (w->PaintQueued) return true;
  for (WindowObject* c : w->Children)
    if (TreeNeedsPaint(c)) return true;
  return false;
}

}  // namespace

// Walks a copy of the list of top-level windows, so a change to that list during a present does
// not disturb the walk.
void FlushPresents() {
  WinState& s = Wm();
  std::vector<WindowObject*> tops = s.Desktop->Children;
  for (WindowObject* t : tops) {
    if (!t->Surface || !t->Surface->Dirty) continue;
    if (s.PendingPaint > 0 && TreeNeedsPaint(t)) continue;  // never a half-painted frame
    PresentNow(t);
  }
}

// ---- Update regions ------------------------------------------------------------------------------

void SetPaintQueued(WindowObject* w) {
  // Keeps PaintQueued and the global PendingPaint count in step. The count moves only when the
  // flag flips, so repeated calls never count a window twice. The desktop and windows in hidden
  // trees are never queued.
  WinState& s = Wm();
  bool want = NeedsPaint(w) && IsVisibleTree(w) && w != s.Desktop;
  if (want != w->PaintQueued) {
    w->PaintQueued = want;
    s.PendingPaint += want ? 1 : -1;
  }
}

// Applies SetPaintQueued to w and to every window under it, since each descendant's visibility
// depends on its ancestors.
void SetPaintQueuedTree(WindowObject* w) {
  SetPaintQueued(w);
  for (WindowObject* c : w->Children) SetPaintQueuedTree(c);
}

namespace {

WindowObject* FindPaintIn(WindowObject* w) {
  // The search stops at hidden windows and at held roots. A queued window is returned before its
  // children, so a parent paints before what lies on it. Children are searched from the end of the
  // list, which VisibleRegion treats as the bottom of the z-order.
  if (!(w->Style & WS_VISIBLE) || IsHeldRoot(w)) return nullptr;
  if (w->PaintQueued) return w;
  for (auto it = w->Children.rbegin(); it != w->Children.rend(); ++it)
    if (WindowObject* r = FindPaintIn(*it)) return r;
  return nullptr;
}

}  // namespace

WindowObject* FindPaintWindow(WindowObject* filter) {
  WinState& s = Wm();
  // With nothing pending, the tree walk is skipped.
  if (s.PendingPaint <= 0) return nullptr;
  // With a filter, only that window's subtree is searched, and only when it is visible and not
  // inside a held tree at any level. FindPaintIn alone checks only for held roots on the way down.
  if (filter) return IsVisibleTree(filter) && !InHeldTree(filter) ? FindPaintIn(filter) : nullptr;
  for (WindowObject* t : s.Desktop->Children)
    if (WindowObject* r = FindPaintIn(t)) return r;
  return nullptr;
}

namespace {

// A top level with LayeredUpdate shows pixels it is given directly, so invalidation skips every
// window in it.
bool ShowsLayeredPixels(WindowObject* w) {
  WindowObject* top = TopLevelOf(w);
  return top && top->LayeredUpdate;
}

// Works in window coordinates, with the origin at the window's top left. With no region, the
// client area is used, or the whole window with RDW_FRAME. The result is always clipped to the
// window's bounds. The local copy r is destroyed at the end.
void Invalidate(WindowObject* w, const cairo_region_t* rgn, UINT flags, bool child) {
  if (!IsVisibleTree(w) || ShowsLayeredPixels(w)) return;
  TRect whole(0, 0, w->WindowRect.Width(), w->WindowRect.Height());
  TRect client = ClientRectInWindow(w);
  cairo_region_t* r;
  if (rgn)
    r = cairo_region_copy(rgn);
  else
    r = RectRgn((flags & RDW_FRAME) ? whole : client);
  // Children always take the frame part; the window itself only with RDW_FRAME.
  if (!child && !(flags & RDW_FRAME)) IntersectRect(r, client);
  IntersectRect(r, whole);

  // Invalidating adds r to the update region. Any part that lies outside the client area marks the
  // frame as needing WM_NCPAINT.
  if (flags & RDW_INVALIDATE) {
    if (!cairo_region_is_empty(r)) {
      if (!w->Update) w->Update = cairo_region_create();
      cairo_region_union(w->Update, r);
      cairo_region_t* nc = cairo_region_copy(r);
      SubtractRect(nc, client);
      if (!cairo_region_is_empty(nc)) w->FrameNeeded = true;
      cairo_region_destroy(nc);
      if (flags & RDW_ERASE) w->EraseNeeded = true;
    }
  } else if (flags & RDW_VALIDATE) {
    // Validating removes r from the update region. With RDW_NOFRAME, the whole non-client part is
    // removed as well. FrameNeeded is cleared once no part of the region is left outside the
    // client area, and EraseNeeded once the region is empty.
    if (w->Update) {
      cairo_region_subtract(w->Update, r);
      if (flags & RDW_NOFRAME) {
        cairo_region_t* nc = RectRgn(whole);
        SubtractRect(nc, client);
        cairo_region_subtract(w->Update, nc);
        cairo_region_destroy(nc);
      }
      cairo_region_t* nc = cairo_region_copy(w->Update);
      SubtractRect(nc, client);
      if (cairo_region_is_empty(nc)) w->FrameNeeded = false;
      cairo_region_destroy(nc);
      if (cairo_region_is_empty(w->Update)) w->EraseNeeded = false;
    }
    if (flags & RDW_NOFRAME) w->FrameNeeded = false;
  }
  if (flags & RDW_NOERASE) w->EraseNeeded = false;
  if (flags & RDW_INTERNALPAINT) w->InternalPaint = true;
  if (flags & RDW_NOINTERNALPAINT) w->InternalPaint = false;
  // The paint queue is refreshed after all the flags have been changed.
  SetPaintQueued(w);

  // RDW_ALLCHILDREN always reaches the children. Otherwise they are reached unless RDW_NOCHILDREN
  // is given or the window has WS_CLIPCHILDREN.
  bool kids = (flags & RDW_ALLCHILDREN) ||
              (!(flags & RDW_NOCHILDREN) && !(w->Style & WS_CLIPCHILDREN));
  if (kids && !w->Children.empty()) {
    // The part over the client area, in the parent's client coordinates.
    IntersectRect(r, client);
    // Example: the client area sits at (4, 20) in the window, and r is (10, 30)-(50, 60). r
    // becomes (6, 10)-(46, 40) in client coordinates. For a child at (5, 5) it then becomes (1,
    // 5)-(41, 35).
    cairo_region_translate(r, -client.Left, -client.Top);
    for (WindowObject* c : w->Children) {
      if (!(c->Style & WS_VISIBLE)) continue;
      cairo_rectangle_int_t cr0 = ToCairo(c->WindowRect);
      // Both the child's rectangle and r are in the parent's client coordinates. A child that r
      // does not touch is skipped.
      if (cairo_region_contains_rectangle(r, &cr0) == CAIRO_REGION_OVERLAP_OUT) continue;
      cairo_region_t* cr = cairo_region_copy(r);
      cairo_region_translate(cr, -c->WindowRect.Left, -c->WindowRect.Top);
      // Passing child as true keeps the frame part of the region for the child.
      Invalidate(c, cr, flags, true);
      cairo_region_destroy(cr);
    }
  }
  cairo_region_destroy(r);
}

}  // namespace


namespace {

// Sends WM_NCPAINT for an invalid frame; the frame part of the update region is validated.
void SendNcPaint(WindowObject* w) {
  // The frame part is the update region minus the client area, or the whole window minus the
  // client area when there is no update region. The update region keeps only its client part
  // afterwards. The frame part is moved to screen coordinates and registered as a system region
  // during the send, so a GetDCEx on it does not take it over. It is deleted once the send
  // returns. When the frame part is empty, no message goes out.
  if (!w->FrameNeeded) return;
  w->FrameNeeded = false;
  TRect whole(0, 0, w->WindowRect.Width(), w->WindowRect.Height());
  TRect client = ClientRectInWindow(w);
  // A fresh region object whose cairo region is swapped for the computed one.
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  cairo_region_destroy(rgn->Rgn);
  rgn->Rgn = w->Update ? cairo_region_copy(w->Update) : RectRgn(whole);
  SubtractRect(rgn->Rgn, client);
  if (w->Update) IntersectRect(w->Update, client);
  // The queue is refreshed before the send, because the frame part has just been taken out of the
  // update region.
  SetPaintQueued(w);
  if (cairo_region_is_empty(rgn->Rgn)) {
    DeleteObject(rgn);
    return;
  }
  TPoint o = WindowOrigin(w);
  cairo_region_translate(rgn->Rgn, o.X, o.Y);
  SystemRegions().insert(rgn);
  SendMessageW(w, WM_NCPAINT, reinterpret_cast<WPARAM>(rgn), 0);
  SystemRegions().erase(rgn);
  DeleteObject(rgn);
}

}  // namespace

// Sends WM_NCPAINT at once for an area in window coordinates. FrameNeeded and the update region
// are left untouched.
void SendNcPaintNow(WindowObject* w, const TRect& area) {
  if (!IsVisibleTree(w) || area.IsEmpty()) return;
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  cairo_region_destroy(rgn->Rgn);
  rgn->Rgn = RectRgn(area);
  TPoint o = WindowOrigin(w);
  cairo_region_translate(rgn->Rgn, o.X, o.Y);
  SystemRegions().insert(rgn);
  SendMessageW(w, WM_NCPAINT, reinterpret_cast<WPARAM>(rgn), 0);
  SystemRegions().erase(rgn);
  DeleteObject(rgn);
}

namespace {

// The client part of the update region in surface coordinates (for a paint or erase DC).
cairo_region_t* UpdateInSurface(WindowObject* w) {
  // The update region, or an empty region when there is none, clipped to the client area and moved
  // by SurfaceOffset. The caller owns the result.
  TRect client = ClientRectInWindow(w);
  cairo_region_t* r = w->Update ? cairo_region_copy(w->Update) : cairo_region_create();
  if (w->InternalPaint && cairo_region_is_empty(r)) {
    // An internal paint with nothing invalid paints nothing.
  }
  IntersectRect(r, client);
  TPoint off = SurfaceOffset(w);
  cairo_region_translate(r, off.X, off.Y);
  return r;
}

HDC MakeWindowDc(WindowObject* w, DWORD flags, cairo_region_t* extraSurface, bool exclude,
                 HRGN owned);

// Sends WM_ERASEBKGND with a DC clipped to the update region; returns its result.
LRESULT SendErase(WindowObject* w) {
  // EraseNeeded is cleared before the send. The clip region passes to the DC as its ExtraClip and
  // is destroyed when the DC is released.
  w->EraseNeeded = false;
  cairo_region_t* clip = UpdateInSurface(w);
  HDC dc = MakeWindowDc(w, DCX_USESTYLE | DCX_INTERSECTRGN, clip, false, nullptr);
  LRESULT r = SendMessageW(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  ReleaseDC(w, dc);
  return r;
}

// Lists visible windows top down, each before its children, with children taken from the end of
// the list. A hidden window and everything under it are left out.
void CollectUpdates(WindowObject* w, UINT flags, std::vector<WindowObject*>& out, bool root) {
  if (!(w->Style & WS_VISIBLE)) return;
  out.push_back(w);
  bool kids = (flags & RDW_ALLCHILDREN) ||
              (!(flags & RDW_NOCHILDREN) && !(w->Style & WS_CLIPCHILDREN));
  if (!kids && root) return;
  if (!kids) return;
  for (auto it = w->Children.rbegin(); it != w->Children.rend(); ++it)
    CollectUpdates(*it, flags, out, false);
}

// Lists of windows kept for UpdateNow, so that an update allocates nothing once warm. Each
// update takes a list of its own: a paint handler may start another update.
std::vector<std::vector<WindowObject*>>& SpareUpdateLists() {
  // Room for four lists. UpdateNow never parks more than the vector's capacity.
  static auto* v = [] {
    auto* p = new std::vector<std::vector<WindowObject*>>;
    p->reserve(4);
    return p;
  }();
  return *v;
}

// Borrows a spare list, or starts an empty one. The guard hands the list back cleared, keeping its
// room, even when a handler throws. Windows are collected first and checked again one by one,
// since any message sent may destroy windows or hold their drawing. With RDW_UPDATENOW only
// WM_PAINT is sent, and only to queued windows. Otherwise each window gets its frame paint and a
// pending erase.
void UpdateNow(WindowObject* w, UINT flags) {
  std::vector<WindowObject*> list;
  if (auto& spare = SpareUpdateLists(); !spare.empty()) {
    list = std::move(spare.back());
    spare.pop_back();
  }
  TFinally keep([&list] {
    list.clear();
    auto& spare = SpareUpdateLists();
    if (spare.size() < spare.capacity()) spare.push_back(std::move(list));
  });
  CollectUpdates(w, flags, list, true);
  for (WindowObject* c : list) {
    if (!Live(c) || !IsVisibleTree(c) || InHeldTree(c)) continue;
    WindowLock lock(c);
    if (flags & RDW_UPDATENOW) {
      if (c->PaintQueued && c != Wm().Desktop) SendMessageW(c, WM_PAINT, 0, 0);
    } else {
      SendNcPaint(c);
      // The window is checked again because its WM_NCPAINT handler may have destroyed it. The
      // erase result is not used here.
      if (Live(c) && c->EraseNeeded) SendErase(c);
    }
  }
}

}  // namespace

// The region is in w's window coordinates. The flags that change state reach Invalidate first.
// Then the synchronous work runs, unless w is inside a held tree. With RDW_UPDATENOW the erase bit
// is dropped and only WM_PAINT goes out, so frames and backgrounds are drawn by BeginPaint inside
// the handler.
void RedrawWindowInternal(WindowObject* w, const cairo_region_t* rgn, UINT flags) {
  if (!w) return;
  if (flags & (RDW_INVALIDATE | RDW_VALIDATE | RDW_INTERNALPAINT | RDW_NOINTERNALPAINT |
               RDW_NOERASE | RDW_NOFRAME))
    Invalidate(w, rgn, flags, false);
  if ((flags & (RDW_UPDATENOW | RDW_ERASENOW)) && !InHeldTree(w)) {
    WindowLock lock(w);
    if (flags & RDW_UPDATENOW) {
      UpdateNow(w, (flags & ~RDW_ERASENOW));
    } else {
      UpdateNow(w, flags);
    }
  }
}

BOOL RedrawWindow(HWND hwnd, const TRect* rect, HRGN rgn, UINT flags) {
  // A null handle means the desktop.
  WindowObject* w = hwnd ? Live(hwnd) : Wm().Desktop;
  if (!w) return false;
  // rect and rgn are client coordinates; the region wins over the rectangle.
  TRect c = ClientRectInWindow(w);
  // Client coordinates are shifted by the client area's offset in the window. With the client area
  // at (3, 22), the rectangle (0, 0, 10, 10) becomes (3, 22, 13, 32). Invalidate copies its input,
  // so the region built here is freed after the call.
  cairo_region_t* r = nullptr;
  if (rgn) {
    r = cairo_region_copy(rgn->Rgn);
    cairo_region_translate(r, c.Left, c.Top);
  } else if (rect) {
    r = RectRgn(rect->Offsetted(c.Left, c.Top));
  }
  RedrawWindowInternal(w, r, flags);
  if (r) cairo_region_destroy(r);
  return true;
}

BOOL InvalidateRect(HWND hwnd, const TRect* rect, BOOL erase) {
  return RedrawWindow(hwnd, rect, nullptr, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase) {
  return RedrawWindow(hwnd, nullptr, rgn, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL ValidateRect(HWND hwnd, const TRect* rect) {
  return RedrawWindow(hwnd, rect, nullptr, RDW_VALIDATE);
}

BOOL ValidateRgn(HWND hwnd, HRGN rgn) { return RedrawWindow(hwnd, nullptr, rgn, RDW_VALIDATE); }

// RDW_ALLCHILDREN means children are painted at once even under a WS_CLIPCHILDREN parent.
BOOL UpdateWindow(HWND hwnd) {
  return RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

BOOL GetUpdateRect(HWND hwnd, TRect* rect, BOOL erase) {
  // With erase set, the frame and background are drawn first, for this window only. That may
  // destroy the window, so it is checked again. The result is the bounding box of the client part
  // of the update region, in client coordinates. rect may be null, and the return value tells
  // whether that box is non-empty.
  WindowObject* w = WindowArg(hwnd);
  if (!w) return false;
  if (erase) RedrawWindowInternal(w, nullptr, RDW_ERASENOW | RDW_NOCHILDREN);
  if (!Live(w)) return false;
  TRect client = ClientRectInWindow(w);
  TRect r;
  if (w->Update) {
    cairo_region_t* u = cairo_region_copy(w->Update);
    IntersectRect(u, client);
    r = Extents(u).Offsetted(-client.Left, -client.Top);
    cairo_region_destroy(u);
  }
  if (rect) *rect = r;
  return !r.IsEmpty();
}

int GetUpdateRgn(HWND hwnd, HRGN rgn, BOOL erase) {
  // The caller's region is replaced by the client part of the update region, in client
  // coordinates. The kind reported follows the rectangle count: 0 gives NULLREGION, 1
  // SIMPLEREGION, and more COMPLEXREGION.
  WindowObject* w = WindowArg(hwnd);
  if (!w || !rgn) return ERROR;
  if (erase) RedrawWindowInternal(w, nullptr, RDW_ERASENOW | RDW_NOCHILDREN);
  if (!Live(w)) return ERROR;
  TRect client = ClientRectInWindow(w);
  cairo_region_t* u = w->Update ? cairo_region_copy(w->Update) : cairo_region_create();
  IntersectRect(u, client);
  cairo_region_translate(u, -client.Left, -client.Top);
  cairo_region_destroy(rgn->Rgn);
  rgn->Rgn = u;
  int n = cairo_region_num_rectangles(u);
  return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int ExcludeUpdateRgn(HDC dc, HWND hwnd) {
  WindowObject* w = WindowArg(hwnd);
  if (!w || !dc) return ERROR;
  HRGN u = CreateRectRgn(0, 0, 0, 0);
  GetUpdateRgn(hwnd, u, false);
  // Client coordinates -> the DC's device coordinates.
  TPoint clientInSurface = SurfaceOffset(w) + ClientRectInWindow(w).TopLeft();
  OffsetRgn(u, clientInSurface.X - dc->DcOrg.X, clientInSurface.Y - dc->DcOrg.Y);
  int r = ExtSelectClipRgn(dc, u, RGN_DIFF);
  DeleteObject(u);
  return r;
}

// The count of uncaught exceptions is recorded so the destructor can tell whether it runs during
// unwinding. A null window holds nothing.
TDrawingHold::TDrawingHold(HWND window)
    : FWindow(window), FUncaught(std::uncaught_exceptions()) {
  if (FWindow) HeldWindows().push_back(FWindow);
}

// One entry for the window is removed. Nothing else happens when the window is gone or is still
// inside another hold. During unwinding, RDW_ERASENOW is left out, so only invalidation happens
// and no messages are sent while the exception propagates. noexcept(false) lets an exception from
// the redraw leave the destructor.
TDrawingHold::~TDrawingHold() noexcept(false) {
  if (!FWindow) return;
  auto& held = HeldWindows();
  held.erase(std::find(held.begin(), held.end(), FWindow));
  WindowObject* w = Live(FWindow);
  if (!w || InHeldTree(w)) return;
  // Everything in the window may have changed: it is invalidated whole. Frames and backgrounds
  // are drawn now (as a move or resize erases them), the client areas at their WM_PAINT.
  const bool unwinding = std::uncaught_exceptions() > FUncaught;
  RedrawWindowInternal(w, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | (unwinding ? 0 : RDW_ERASENOW));
}

// True when the window is live and it, or one of its ancestors, is held.
bool IsDrawingHeld(HWND window) {
  const WindowObject* w = Live(window);
  return w && !HeldWindows().empty() && InHeldTree(w);
}

// A window can be locked only while no live window holds the lock and the handle is live.
// Unlocking always succeeds, and it invalidates and erases the whole formerly locked tree, since
// its DCs had empty visible regions while it was locked.
BOOL LockWindowUpdate(HWND hwnd) {
  if (hwnd) {
    if (Live(gLockedWindow) || !Live(hwnd)) return false;
    gLockedWindow = hwnd;
    return true;
  }
  WindowObject* l = Live(gLockedWindow);
  gLockedWindow = nullptr;
  if (l) RedrawWindowInternal(l, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  return true;
}

// ---- Visible regions and window DCs -------------------------------------------------------------------

cairo_region_t* VisibleRegion(WindowObject* w, DWORD flags) {
  // Computed in screen coordinates and returned in surface coordinates, relative to the top
  // level's window rectangle. The caller owns the result. It is empty for a window in a hidden
  // tree, under a minimized or layered top level, or inside the locked tree without
  // DCX_LOCKWINDOWUPDATE.
  WindowObject* top = TopLevelOf(w);
  if (!top || !IsVisibleTree(w) || (top->Style & WS_MINIMIZE) || top->LayeredUpdate ||
      (!(flags & DCX_LOCKWINDOWUPDATE) && InLockedTree(w)))
    return cairo_region_create();
  TRect base = (flags & DCX_WINDOW) ? ScreenWindowRect(w) : ScreenClientRect(w);
  cairo_region_t* rgn = RectRgn(base);
  IntersectWindowShape(rgn, w);
  if (flags & DCX_CLIPCHILDREN)
    for (WindowObject* c : w->Children)
      if (c->Style & WS_VISIBLE) SubtractWindowShape(rgn, c);
  bool clipSiblings = (flags & DCX_CLIPSIBLINGS) != 0;
  // Each step up the tree removes the siblings that come before c in its parent's list, then clips
  // to the parent's client area and shape. At the first level DCX_CLIPSIBLINGS decides whether
  // siblings are removed; higher up, the WS_CLIPSIBLINGS style of the window at that level
  // decides. The walk stops at the top level, so other top-level windows never cut into the
  // region.
  for (WindowObject* c = w; c != top; c = c->Parent) {
    WindowObject* p = c->Parent;
    if (clipSiblings) {
      for (WindowObject* sib : p->Children) {
        if (sib == c) break;  // siblings above c come first
        if (sib->Style & WS_VISIBLE) SubtractWindowShape(rgn, sib);
      }
    }
    IntersectRect(rgn, ScreenClientRect(p));
    IntersectWindowShape(rgn, p);
    clipSiblings = (p->Style & WS_CLIPSIBLINGS) != 0;
  }
  // The region is moved from screen to surface coordinates and clamped to the back buffer, whose
  // sides are at most kMaxBufferSide.
  cairo_region_translate(rgn, -top->WindowRect.Left, -top->WindowRect.Top);
  if (top->Surface && top->Surface->Buffer)
    IntersectRect(rgn, TRect(0, 0, top->Surface->Buffer->Width, top->Surface->Buffer->Height));
  return rgn;
}

namespace {

// Without DCX_USESTYLE, the flags pass through unchanged. With it, the caller's clip flags are
// replaced by ones taken from the window: sibling clipping from WS_CLIPSIBLINGS for any DC. Parent
// clipping from CS_PARENTDC and child clipping from WS_CLIPCHILDREN apply only to client DCs, and
// child clipping is left off for a minimized window.
DWORD EffectiveDcFlags(WindowObject* w, DWORD flags) {
  if (!(flags & DCX_USESTYLE)) return flags;
  flags &= ~(DCX_CLIPCHILDREN | DCX_CLIPSIBLINGS | DCX_PARENTCLIP);
  if (w->Style & WS_CLIPSIBLINGS) flags |= DCX_CLIPSIBLINGS;
  if (!(flags & DCX_WINDOW)) {
    if (w->Class->Style & CS_PARENTDC) flags |= DCX_PARENTCLIP;
    if ((w->Style & WS_CLIPCHILDREN) && !(w->Style & WS_MINIMIZE)) flags |= DCX_CLIPCHILDREN;
  }
  return flags;
}

// Keeps SelectCount right on both the old and the new bitmap. Selecting the bitmap already
// selected changes nothing.
void SelectBuffer(DcObject* dc, BitmapObject* b) {
  if (dc->Bitmap == b) return;
  if (b) ++b->SelectCount;
  if (dc->Bitmap) --dc->Bitmap->SelectCount;
  dc->Bitmap = b;
}

// A shared 1 x 1 bitmap for DCs bound to nothing, created on first use. Stock keeps DeleteObject
// from freeing it.
BitmapObject* NullBitmap() {
  static BitmapObject* b = [] {
    BitmapObject* bmp = CreateCompatibleBitmap(nullptr, 1, 1);
    bmp->Stock = true;
    return bmp;
  }();
  return b;
}

// With a buffer: the DC selects it, Drawn is set, the visible region is combined with the extra
// clip, and DcOrg becomes the window's surface offset, plus the client offset for a client DC. The
// whole area the DC can reach is marked dirty at once. Without a buffer: the null bitmap, an empty
// visible region, a zero origin and the window's or the system's DPI. Either way the old visible
// region is freed and the cached clip is dropped.
void BindDc(DcObject* dc, WindowObject* w, const WindowDc& info) {
  WindowObject* top = w ? TopLevelOf(w) : nullptr;
  cairo_region_t* vis;
  if (top && top->Surface && top->Surface->Buffer) {
    SelectBuffer(dc, top->Surface->Buffer);
    top->Surface->Drawn = true;
    vis = VisibleRegion(w, info.Flags);
    if (info.ExtraClip) {
      if (info.Exclude)
        cairo_region_subtract(vis, info.ExtraClip);
      else
        cairo_region_intersect(vis, info.ExtraClip);
    }
    TPoint off = SurfaceOffset(w);
    if (!(info.Flags & DCX_WINDOW)) off = off + ClientRectInWindow(w).TopLeft();
    dc->DcOrg = off;
    dc->Dpi = int(w->Dpi);
    MarkDirty(top, vis);
  } else {
    SelectBuffer(dc, NullBitmap());
    vis = cairo_region_create();
    dc->DcOrg = {};
    dc->Dpi = int(w ? w->Dpi : GetDpiForSystem());
  }
  if (dc->VisRgn) cairo_region_destroy(dc->VisRgn);
  dc->VisRgn = vis;
  dc->InvalidateClip();
}

// Returns a released DC to the state of a new one for its next use: saved states dropped (the
// vector keeps its room), stock pen, brush and font selected, no clip region, origins, colours
// and modes at their defaults. The surface, visible region and device origin are the binding's.
void ResetDcState(DcObject* dc) {
  // Restoring to level 1 unwinds every saved state at once.
  if (!dc->Saved.empty()) RestoreDC(dc, 1);
  // Selecting the default object's pen, brush and font puts back the objects a new DC starts with.
  const DcObject fresh;  // the defaults of the constructor and the member initialisers
  SelectObject(dc, fresh.Pen);
  SelectObject(dc, fresh.Brush);
  SelectObject(dc, fresh.Font);
  SelectClipRgn(dc, nullptr);
  CopyDcAttributes(fresh, *dc);
  dc->InvalidateClip();
}

// Reuses a parked DC together with its map node, or allocates both. The extra clip and the owned
// region pass into the map entry, and ReleaseDC frees them. With w null, the DC is bound to
// nothing.
HDC MakeWindowDc(WindowObject* w, DWORD flags, cairo_region_t* extraSurface, bool exclude,
                 HRGN owned) {
  DcNode node;
  if (!ParkedDcs().empty()) {
    node = std::move(ParkedDcs().back());
    ParkedDcs().pop_back();
  }
  // A parked node's key is the parked DC object itself.
  DcObject* dc = node ? node.key() : new DcObject;
  dc->IsMemoryDc = false;
  WindowDc info;
  info.Hwnd = w;
  info.Flags = w ? EffectiveDcFlags(w, flags) : flags;
  info.ExtraClip = extraSurface;
  info.Exclude = exclude;
  info.OwnedRgn = owned;
  // Owner points at the DC map. ReleaseDC clears it.
  dc->Owner = &Dcs();
  BindDc(dc, w, info);
  if (node) {
    node.mapped() = info;
    Dcs().insert(std::move(node));
  } else {
    Dcs()[dc] = info;
  }
  return dc;
}

}  // namespace

// For the desktop or a null handle, the DC is bound to nothing, so its visible region is empty.
// The clip region is used only with DCX_INTERSECTRGN or DCX_EXCLUDERGN. DCX_EXCLUDERGN wins when
// both are given. A copy is moved from screen to surface coordinates.
HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags) {
  WinState& s = Wm();
  WindowObject* w = hwnd ? Live(hwnd) : s.Desktop;
  if (!w) return nullptr;
  if (w == s.Desktop) return MakeWindowDc(nullptr, flags, nullptr, false, nullptr);
  cairo_region_t* extra = nullptr;
  bool exclude = false;
  HRGN owned = nullptr;
  if (clip && (flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN))) {
    // The region is in screen coordinates.
    extra = cairo_region_copy(clip->Rgn);
    WindowObject* top = TopLevelOf(w);
    if (top) cairo_region_translate(extra, -top->WindowRect.Left, -top->WindowRect.Top);
    exclude = (flags & DCX_EXCLUDERGN) != 0;
    // The caller's region is deleted when the DC is released, except a region handed over by
    // WM_NCPAINT, which its sender deletes.
    if (!SystemRegions().count(clip)) owned = clip;
  }
  return MakeWindowDc(w, flags, extra, exclude, owned);
}

// A client DC, clipped as the window's styles ask.
HDC GetDC(HWND hwnd) { return GetDCEx(hwnd, nullptr, DCX_CACHE | DCX_USESTYLE); }

// A DC for the whole window, frame included, with sibling clipping from the style.
HDC GetWindowDC(HWND hwnd) { return GetDCEx(hwnd, nullptr, DCX_CACHE | DCX_WINDOW | DCX_USESTYLE); }

// The handle argument is ignored; an unknown DC returns 0. What the DC could reach is marked dirty
// again so the drawing done through it gets presented. The extra clip and the owned region are
// freed. Up to kParkedDcs DCs are parked after a reset; beyond that the DC is deleted.
int ReleaseDC(HWND, HDC dc) {
  auto it = Dcs().find(dc);
  if (it == Dcs().end()) return 0;
  DcNode node = Dcs().extract(it);
  WindowDc info = node.mapped();
  WindowObject* w = Live(info.Hwnd);
  if (w && dc->VisRgn) MarkDirty(TopLevelOf(w), dc->VisRgn);
  if (info.ExtraClip) cairo_region_destroy(info.ExtraClip);
  if (info.OwnedRgn) DeleteObject(info.OwnedRgn);
  dc->Owner = nullptr;
  if (ParkedDcs().size() < kParkedDcs) {
    ResetDcState(dc);
    SelectBuffer(dc, NullBitmap());
    if (dc->VisRgn) cairo_region_destroy(dc->VisRgn);
    dc->VisRgn = nullptr;
    dc->InvalidateClip();
    node.mapped() = WindowDc{};
    ParkedDcs().push_back(std::move(node));
  } else {
    delete dc;
  }
  return 1;
}

// Null for a DC that is not a window DC, or whose window is gone.
HWND WindowFromDC(HDC dc) {
  auto it = Dcs().find(dc);
  return it == Dcs().end() ? nullptr : Live(it->second.Hwnd);
}

// Only DCs bound to w itself are unbound, not those of its children. They stay in the map, so a
// later ReleaseDC of them still works.
void ReleaseWindowDcs(WindowObject* w) {
  for (auto& [dc, info] : Dcs())
    if (info.Hwnd == w) {
      info.Hwnd = nullptr;
      BindDc(dc, nullptr, info);
    }
}

// ---- BeginPaint / EndPaint ----------------------------------------------------------------------------

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  // Order matters. The caret is hidden, the frame is painted, which validates it, and the window
  // is checked again. Then the client part of the update region is captured, and every paint flag
  // is cleared and the window dequeued, so a WM_PAINT handler that calls BeginPaint is not called
  // again for the same area. The background is erased last, with the paint DC itself.
  WindowObject* w = WindowArg(hwnd);
  if (!w || !ps) return nullptr;
  WindowLock lock(w);
  CaretHideForPaint(w, true);
  SendNcPaint(w);
  if (!Live(w)) return nullptr;
  cairo_region_t* clip = UpdateInSurface(w);
  bool erase = w->EraseNeeded;
  w->EraseNeeded = false;
  if (w->Update) {
    cairo_region_destroy(w->Update);
    w->Update = nullptr;
  }
  w->InternalPaint = false;
  w->FrameNeeded = false;
  SetPaintQueued(w);
  // rcPaint is the update extents cut to the DC's visible extents, in client coordinates. With the
  // client area at surface (8, 30) and extents of (8, 30)-(108, 80), rcPaint is (0, 0)-(100, 50).
  TPoint clientInSurface = SurfaceOffset(w) + ClientRectInWindow(w).TopLeft();
  TRect paint = Extents(clip);
  HDC dc = MakeWindowDc(w, DCX_USESTYLE | DCX_INTERSECTRGN, clip, false, nullptr);
  TRect vis = Extents(dc->VisRgn);
  paint = TRect::Intersect(paint, vis);
  ps->hdc = dc;
  ps->rcPaint = paint.IsEmpty() ? TRect{} : paint.Offsetted(-clientInSurface.X, -clientInSurface.Y);
  ps->fRestore = false;
  ps->fIncUpdate = false;
  ps->fErase = false;
  w->InPaint = true;
  // fErase is true when the WM_ERASEBKGND handler returned 0, meaning it did not erase.
  if (erase) ps->fErase = SendMessageW(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0;
  return dc;
}

// Releases the paint DC, clears InPaint and shows the caret again. It returns true even for an
// invalid window.
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  WindowObject* w = WindowArg(hwnd);
  if (ps && ps->hdc) ReleaseDC(hwnd, ps->hdc);
  if (w) {
    w->InPaint = false;
    CaretHideForPaint(w, false);
  }
  return true;
}

// ---- Scrolling -------------------------------------------------------------------------------------------

int ScrollWindowEx(HWND hwnd, int dx, int dy, const TRect* scrollRect, const TRect* clipRect,
                   HRGN update, TRect* updateRect, UINT flags) {
  // Works in client coordinates. The scroll and clip rectangles are first cut to the client area.
  WindowObject* w = WindowArg(hwnd);
  if (!w) return ERROR;
  WindowLock lock(w);
  TRect client(0, 0, w->ClientRect.Width(), w->ClientRect.Height());
  TRect src = scrollRect ? TRect::Intersect(*scrollRect, client) : client;
  TRect clip = clipRect ? TRect::Intersect(*clipRect, client) : client;

  // With SW_SCROLLCHILDREN the children the scrolled rectangle touches move, and their pixels
  // move with them: they are copied along with the window's own; the children that stay keep
  // theirs.
  std::vector<WindowObject*> moving;
  // The children that move are those the scroll rectangle touches, or all of them when there is
  // none. Their WindowRect is in the parent's client coordinates, as the rectangles here are.
  if (flags & SW_SCROLLCHILDREN)
    for (WindowObject* c : w->Children)
      if (Live(c) && (!scrollRect || scrollRect->IntersectsWith(c->WindowRect))) moving.push_back(c);

  // Client coordinates -> surface coordinates.
  TPoint base = SurfaceOffset(w) + ClientRectInWindow(w).TopLeft();
  // With SW_SCROLLCHILDREN, children are not clipped out of the visible region, so their pixels
  // travel with the window's. The children that stay are cut out below.
  cairo_region_t* vis = VisibleRegion(w, (flags & SW_SCROLLCHILDREN) ? DCX_CLIPSIBLINGS : DCX_CLIPCHILDREN | DCX_CLIPSIBLINGS);
  cairo_region_translate(vis, -base.X, -base.Y);  // now client coordinates
  if (flags & SW_SCROLLCHILDREN)
    for (WindowObject* c : w->Children)
      if ((c->Style & WS_VISIBLE) && std::find(moving.begin(), moving.end(), c) == moving.end()) {
        cairo_region_t* r = RectRgn(c->WindowRect);
        cairo_region_subtract(vis, r);
        cairo_region_destroy(r);
      }
  // srcRgn is the visible part of the source. dst is where that lands after the shift, cut to the
  // clip rectangle and the visible region.
  cairo_region_t* srcRgn = cairo_region_copy(vis);
  IntersectRect(srcRgn, src);
  cairo_region_t* dst = cairo_region_copy(srcRgn);
  cairo_region_translate(dst, dx, dy);
  IntersectRect(dst, clip);
  cairo_region_intersect(dst, vis);

  WindowObject* top = TopLevelOf(w);
  // The pixels go through a temporary surface the size of the source extents, because source and
  // destination overlap in one buffer. Example: dy -10 with dst extents (0, 0)-(100, 90) gives e =
  // (0, 10)-(100, 100). Those pixels are copied and painted back at (0, 0) of the client area,
  // clipped to dst.
  if (top && top->Surface && top->Surface->Buffer && !cairo_region_is_empty(dst) && (dx || dy)) {
    cairo_surface_t* surf = top->Surface->Buffer->Surface;
    cairo_surface_flush(surf);
    TRect e = Extents(dst).Offsetted(-dx, -dy);  // source extents
    cairo_surface_t* tmp = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, e.Width(), e.Height());
    cairo_t* cr = cairo_create(tmp);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, surf, -(e.Left + base.X), -(e.Top + base.Y));
    cairo_paint(cr);
    cairo_destroy(cr);
    cr = cairo_create(surf);
    int n = cairo_region_num_rectangles(dst);
    for (int i = 0; i < n; ++i) {
      cairo_rectangle_int_t c;
      cairo_region_get_rectangle(dst, i, &c);
      cairo_rectangle(cr, c.x + base.X, c.y + base.Y, c.width, c.height);
    }
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, tmp, e.Left + dx + base.X, e.Top + dy + base.Y);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(tmp);
    // After the copy, cairo is told the pixels changed, and the destination is marked dirty for
    // the next present.
    cairo_surface_mark_dirty(surf);
    cairo_region_t* dirty = cairo_region_copy(dst);
    cairo_region_translate(dirty, base.X, base.Y);
    MarkDirty(top, dirty);
    cairo_region_destroy(dirty);
  }

  // The invalid part of the window moves along; what was not copied becomes invalid.
  if (w->Update) {
    // The update region is in window coordinates, so src and clip are shifted by the client
    // offset. The invalid part inside src moves by dx and dy and is cut to clip.
    TRect cw = ClientRectInWindow(w);
    cairo_region_t* moving = cairo_region_copy(w->Update);
    IntersectRect(moving, src.Offsetted(cw.Left, cw.Top));
    cairo_region_subtract(w->Update, moving);
    cairo_region_translate(moving, dx, dy);
    IntersectRect(moving, clip.Offsetted(cw.Left, cw.Top));
    cairo_region_union(w->Update, moving);
    cairo_region_destroy(moving);
  }
  // The children move now (their pixels already have); a part of one the copy did not bring
  // along is painted afresh.
  std::vector<HWND> repaint;
  // The children move without a redraw, since their pixels have already moved. Any child with a
  // part outside dst is collected here and invalidated whole after the loop.
  for (WindowObject* c : moving) {
    if (!Live(c)) continue;
    SetWindowPosInternal(c, nullptr, c->WindowRect.Left + dx, c->WindowRect.Top + dy, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    if (!Live(c) || !(c->Style & WS_VISIBLE)) continue;
    cairo_region_t* r = RectRgn(c->WindowRect);
    cairo_region_subtract(r, dst);
    if (!cairo_region_is_empty(r)) repaint.push_back(c);
    cairo_region_destroy(r);
  }
  for (HWND c : repaint) RedrawWindow(c, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  // Messages sent during the moves may have destroyed the window. In that case the regions are
  // freed and ERROR is returned.
  if (!Live(w)) {
    cairo_region_destroy(dst);
    cairo_region_destroy(srcRgn);
    cairo_region_destroy(vis);
    return ERROR;
  }
  // What shows afresh is the part of src within clip that nothing moved into, in client
  // coordinates. It fills the caller's region and rectangle. Any non-empty result is reported as
  // SIMPLEREGION.
  cairo_region_t* exposed = RectRgn(TRect::Intersect(src, clip));
  cairo_region_subtract(exposed, dst);
  if (update) {
    cairo_region_destroy(update->Rgn);
    update->Rgn = cairo_region_copy(exposed);
  }
  if (updateRect) *updateRect = Extents(exposed);
  int type = cairo_region_is_empty(exposed) ? NULLREGION : SIMPLEREGION;
  // The exposed area is shifted to window coordinates and invalidated. It also reaches the
  // children when they were scrolled.
  if (flags & (SW_INVALIDATE | SW_ERASE)) {
    TRect cw = ClientRectInWindow(w);
    cairo_region_translate(exposed, cw.Left, cw.Top);
    RedrawWindowInternal(w, exposed,
                         RDW_INVALIDATE | ((flags & SW_ERASE) ? RDW_ERASE : 0) |
                             ((flags & SW_SCROLLCHILDREN) ? RDW_ALLCHILDREN : 0));
  }
  cairo_region_destroy(exposed);
  cairo_region_destroy(dst);
  cairo_region_destroy(srcRgn);
  cairo_region_destroy(vis);
  return type;
}

// Works in the DC's logical coordinates. The source defaults to the clip box and the limit to the
// source. Example: source (0, 0)-(100, 100) with dy 10 gives dst (0, 10)-(100, 100), and (0,
// 0)-(100, 10) shows afresh.
BOOL ScrollDC(HDC dc, int dx, int dy, const TRect* scroll, const TRect* clip, HRGN update, TRect* updateRect) {
  TRect box;
  if (GetClipBox(dc, &box) == ERROR) return false;  // not a live DC (the error is set)
  const TRect src = scroll ? *scroll : box;
  const TRect limit = clip ? *clip : src;
  const TRect dst = TRect::Intersect(src.Offsetted(dx, dy), limit);
  if (!dst.IsEmpty() && (dx || dy))
    BitBlt(dc, dst.Left, dst.Top, dst.Width(), dst.Height(), dc, dst.Left - dx, dst.Top - dy, SRCCOPY);
  // What the scrolled area shows afresh: its part within the limit nothing moved into, and
  // where the moved pixels came from a part of the source the DC does not show (under another
  // window, outside its visible region or clip), which held nothing worth moving.
  HRGN left = CreateRectRgnIndirect(TRect::Intersect(src, limit));
  HRGN moved = CreateRectRgnIndirect(dst);
  CombineRgn(left, left, moved, RGN_DIFF);
  if (!dst.IsEmpty() && (dx || dy)) {
    HRGN hidden = CreateRectRgnIndirect(src);
    const cairo_region_t* shown = dc->Clip();
    for (int i = 0, n = cairo_region_num_rectangles(shown); i < n; ++i) {
      cairo_rectangle_int_t c;
      cairo_region_get_rectangle(shown, i, &c);
      HRGN part = CreateRectRgnIndirect(dc->SurfaceToLogical({c.x, c.y, c.x + c.width, c.y + c.height}));
      CombineRgn(hidden, hidden, part, RGN_DIFF);
      DeleteObject(AsGdiObj(part));
    }
    OffsetRgn(hidden, dx, dy);
    CombineRgn(hidden, hidden, moved, RGN_AND);
    CombineRgn(left, left, hidden, RGN_OR);
    DeleteObject(AsGdiObj(hidden));
  }
  // Combining the region with itself copies it into the caller's region.
  if (update) CombineRgn(update, left, left, RGN_AND);
  if (updateRect) GetRgnBox(left, updateRect);
  DeleteObject(AsGdiObj(left));
  DeleteObject(AsGdiObj(moved));
  return true;
}

// Always invalidates and erases what is exposed. Children scroll along only when the whole client
// area scrolls.
BOOL ScrollWindow(HWND hwnd, int dx, int dy, const TRect* scrollRect, const TRect* clipRect) {
  return ScrollWindowEx(hwnd, dx, dy, scrollRect, clipRect, nullptr, nullptr,
                        SW_INVALIDATE | SW_ERASE | (scrollRect ? 0 : SW_SCROLLCHILDREN)) != ERROR;
}

// Asks for children, client area and background, plus the frame unless PW_CLIENTONLY is given. It
// returns true whatever the handler does.
BOOL PrintWindow(HWND hwnd, HDC dc, UINT flags) {
  if (!Live(hwnd) || !dc) return false;
  LPARAM prf = PRF_CHILDREN | PRF_CLIENT | PRF_ERASEBKGND;
  if (!(flags & PW_CLIENTONLY)) prf |= PRF_NONCLIENT;
  SendMessageW(hwnd, WM_PRINT, reinterpret_cast<WPARAM>(dc), prf);
  return true;
}

}  // namespace vcl
