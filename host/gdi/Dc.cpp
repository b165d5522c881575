// Device contexts: selected objects, coordinate origins, clipping and saved states.
#include <algorithm>
#include <cstdlib>

#include "host/gdi/GdiInternal.h"

namespace vcl {

namespace {

// Built on first call from a screen-compatible 1x1 bitmap; because it is marked Stock,
// SelectObject and RestoreDC never record a DC in its SelectedInto, so any number of DCs can hold
// it at once.
BitmapObject* DefaultBitmap() {
  // The 1x1 bitmap every memory DC starts with; shared and never deleted.
  static BitmapObject* b = [] {
    BitmapObject* bmp = CreateCompatibleBitmap(nullptr, 1, 1);
    bmp->Stock = true;
    return bmp;
  }();
  return b;
}

// SelectCount counts the slots that reference an object, both current selections and saved states.
// Incrementing the new object before decrementing the old keeps the count from dipping when the
// same object is reselected, and a null obj just releases the slot.
template <class T>
void Hold(T*& slot, T* obj) {
  if (obj) ++obj->SelectCount;
  if (slot) --slot->SelectCount;
  slot = obj;
}

// A null region stays null, which in every clip slot means that no clip is set.
cairo_region_t* CopyRegion(const cairo_region_t* r) {
  return r ? cairo_region_copy(r) : nullptr;
}

// The slot takes ownership of r and destroys the region it held before.
void SetRegion(cairo_region_t*& slot, cairo_region_t* r) {
  if (slot) cairo_region_destroy(slot);
  slot = r;
}

// Maps the rectangle count to the GDI result kind: an empty region gives NULLREGION, one rectangle
// gives SIMPLEREGION, and two disjoint rectangles give COMPLEXREGION.
int ClipType(const cairo_region_t* r) {
  int n = cairo_region_num_rectangles(r);
  return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace

// ---- DcObject ---------------------------------------------------------------------------------

DcObject::DcObject() {
  // Every DC starts with the stock black pen, white brush, system font and the shared bitmap, so
  // Pen, Brush, Font and Bitmap are non-null from here on; SaveDC relies on that when it
  // dereferences them.
  gdihandles::Add(this);
  Hold(Pen, AsPen(GetStockObject(BLACK_PEN)));
  Hold(Brush, AsBrush(GetStockObject(WHITE_BRUSH)));
  Hold(Font, AsFont(GetStockObject(SYSTEM_FONT)));
  Hold(Bitmap, DefaultBitmap());
  Bitmap->SelectedInto = nullptr;  // the shared default bitmap belongs to no DC
}

// Each saved state holds its own count on four objects and owns a clip copy, so these are released
// before the current selection is.
DcObject::~DcObject() {
  gdihandles::Remove(this);
  for (DcState& s : Saved) {
    --s.Pen->SelectCount;
    --s.Brush->SelectCount;
    --s.Font->SelectCount;
    --s.Bitmap->SelectCount;
    if (s.ClipRgn) cairo_region_destroy(s.ClipRgn);
  }
  // The bitmap's owner is cleared only when it is this DC, so that another DC can select the
  // bitmap afterwards.
  if (Bitmap && Bitmap->SelectedInto == this) Bitmap->SelectedInto = nullptr;
  Hold<PenObject>(Pen, nullptr);
  Hold<BrushObject>(Brush, nullptr);
  Hold<FontObject>(Font, nullptr);
  Hold<BitmapObject>(Bitmap, nullptr);
  if (FCr) cairo_destroy(FCr);
  if (FClip) cairo_region_destroy(FClip);
  if (VisRgn) cairo_region_destroy(VisRgn);
  if (ClipRgn) cairo_region_destroy(ClipRgn);
}

// Both the computed clip and the cairo context's clip path derive from ClipRgn, VisRgn, the bitmap
// and the layout; the next Clip() or Cairo() call rebuilds them.
void DcObject::InvalidateClip() {
  FClipValid = false;
  FCrValid = false;
}

// Computed lazily in surface coordinates: bitmap bounds, then VisRgn as is, then ClipRgn, which is
// stored in device coordinates. For example, ClipRgn {0,0,10,10} with DcOrg (5,5) on a 100x100
// bitmap gives {5,5,10,10}.
const cairo_region_t* DcObject::Clip() {
  if (FClipValid) return FClip;
  cairo_rectangle_int_t bounds{0, 0, Bitmap ? Bitmap->Width : 0, Bitmap ? Bitmap->Height : 0};
  SetRegion(FClip, cairo_region_create_rectangle(&bounds));
  if (VisRgn) cairo_region_intersect(FClip, VisRgn);
  if (ClipRgn) {
    cairo_region_t* c;
    // A translate cannot flip a region, so a mirrored clip is rebuilt rectangle by rectangle
    // through DeviceToSurface.
    if (Mirrored()) {
      c = cairo_region_create();
      for (int i = 0, n = cairo_region_num_rectangles(ClipRgn); i < n; ++i) {
        cairo_rectangle_int_t d;
        cairo_region_get_rectangle(ClipRgn, i, &d);
        TRect m = DeviceToSurface({d.x, d.y, d.x + d.width, d.y + d.height});
        cairo_rectangle_int_t sr{m.Left, m.Top, m.Width(), m.Height()};
        cairo_region_union_rectangle(c, &sr);
      }
    } else {
      c = cairo_region_copy(ClipRgn);
      cairo_region_translate(c, DcOrg.X, DcOrg.Y);
    }
    cairo_region_intersect(FClip, c);
    cairo_region_destroy(c);
  }
  FClipValid = true;
  return FClip;
}

// Flushes pending cairo work before the caller touches pixels directly; it pairs with EndDraw,
// which marks the surface dirty and writes shadow bitmaps back.
cairo_surface_t* DcObject::BeginDraw() {
  cairo_surface_t* s = BitmapSurface(Bitmap);
  if (s) cairo_surface_flush(s);
  return s;
}

void DcObject::EndDraw() {
  if (!Bitmap || !Bitmap->Surface) return;
  cairo_surface_mark_dirty(Bitmap->Surface);
  if (Bitmap->IsShadow()) StoreShadow(Bitmap);
}

// One context is cached per DC and recreated when the selected bitmap's surface changes. The clip
// path is rebuilt only after InvalidateClip, but the matrix is reset on every call because the
// origin setters do not invalidate anything.
cairo_t* DcObject::Cairo() {
  cairo_surface_t* surface = BitmapSurface(Bitmap);
  if (!surface) return nullptr;
  if (FCr && FCrSurface != surface) {
    cairo_destroy(FCr);
    FCr = nullptr;
  }
  if (!FCr) {
    FCr = cairo_create(surface);
    FCrSurface = surface;
    FCrValid = false;
  }
  if (!FCrValid) {
    // The clip rectangles are in surface coordinates, so the identity matrix must be in place
    // while they are added.
    cairo_reset_clip(FCr);
    cairo_identity_matrix(FCr);
    const cairo_region_t* clip = Clip();
    int n = cairo_region_num_rectangles(clip);
    for (int i = 0; i < n; ++i) {
      cairo_rectangle_int_t r;
      cairo_region_get_rectangle(clip, i, &r);
      cairo_rectangle(FCr, r.x, r.y, r.width, r.height);
    }
    // A zero-size rectangle gives cairo_clip a path even when the clip region has no rectangles.
    if (n == 0) cairo_rectangle(FCr, 0, 0, 0, 0);
    cairo_clip(FCr);
    FCrValid = true;
  }
  cairo_matrix_t m;
  SurfaceMatrix(&m);
  cairo_set_matrix(FCr, &m);
  return FCr;
}

namespace {
// Keeps converted coordinates within plus or minus 2^29, so later sums and widths stay inside int;
// for example, 3,000,000,000 becomes 536,870,912.
int Clamped(long long v) {
  constexpr long long kLimit = 1LL << 29;
  return int(std::clamp(v, -kLimit, kLimit));
}
}  // namespace

// Device x of a grid point runs from the right edge in a mirrored layout; pixel x covers
// [x, x + 1), so its mirror image is the pixel at width - 1 - x.
TPoint DcObject::CornerToSurface(long long x, long long y) const {
  // The arithmetic is done in long long so that extreme origins cannot overflow. Mirrored with a
  // device width of 100, logical x 10 and zero origins gives dx = 90, to which DcOrg is then
  // added.
  long long dx = x + ViewportOrg.X - WindowOrg.X, dy = y + ViewportOrg.Y - WindowOrg.Y;
  if (Mirrored()) dx = DeviceWidth() - dx;
  return {Clamped(dx + DcOrg.X), Clamped(dy + DcOrg.Y)};
}

TPoint DcObject::PixelToSurface(long long x, long long y) const {
  TPoint p = CornerToSurface(x, y);
  // Shifts a mirrored pixel one step left: pixel 10 on a device 100 wide lands at 89, that is 100
  // - 1 - 10.
  if (Mirrored()) p.X = Clamped((long long)p.X - 1);
  return p;
}

TRect DcObject::ToSurface(const TRect& r) const {
  TPoint a = CornerToSurface(r.Left, r.Top), b = CornerToSurface(r.Right, r.Bottom);
  // Mirroring reverses left and right, so the swap keeps Left <= Right: 10..30 becomes corners 90
  // and 70, stored as 70..90.
  if (Mirrored()) std::swap(a.X, b.X);
  return {a.X, a.Y, b.X, b.Y};
}

// Takes device coordinates, where the viewport offset is already applied, which is how ClipRgn is
// stored. Mirrored on a device 100 wide with DcOrg 0, the range 10..30 becomes 70..90.
TRect DcObject::DeviceToSurface(const TRect& r) const {
  if (!Mirrored()) return r.Offsetted(DcOrg.X, DcOrg.Y);
  long long w = DeviceWidth();
  return {Clamped(DcOrg.X + w - r.Right), Clamped((long long)DcOrg.Y + r.Top),
          Clamped(DcOrg.X + w - r.Left), Clamped((long long)DcOrg.Y + r.Bottom)};
}

// Inverse of ToSurface. DcOrg.X is removed before the mirror and the viewport offset after it, so
// ox leaves DcOrg out. Mirrored on a device 100 wide, surface 70..90 gives back 10..30.
TRect DcObject::SurfaceToLogical(const TRect& r) const {
  long long ox = ViewportOrg.X - WindowOrg.X, oy = DcOrg.Y + ViewportOrg.Y - WindowOrg.Y;
  long long l = (long long)r.Left - DcOrg.X, rt = (long long)r.Right - DcOrg.X;
  if (Mirrored()) {
    long long w = DeviceWidth();
    std::swap(l, rt);
    l = w - l;
    rt = w - rt;
  }
  return {Clamped(l - ox), Clamped(r.Top - oy), Clamped(rt - ox), Clamped(r.Bottom - oy)};
}

// Maps logical grid points as CornerToSurface does; when mirrored, x' = -x + DcOrg.X + width - ox,
// the same value CornerToSurface computes.
void DcObject::SurfaceMatrix(cairo_matrix_t* m) const {
  double ox = ViewportOrg.X - WindowOrg.X, oy = double(DcOrg.Y) + ViewportOrg.Y - WindowOrg.Y;
  if (Mirrored())
    cairo_matrix_init(m, -1, 0, 0, 1, double(DcOrg.X) + DeviceWidth() - ox, oy);
  else
    cairo_matrix_init(m, 1, 0, 0, 1, DcOrg.X + ox, oy);
}

// A pen flagged UsesDcColor takes its colour from SetDCPenColor rather than from the pen itself.
COLORREF DcObject::PenColor() const {
  if (!Pen) return 0;
  return Pen->UsesDcColor ? DcPenColor : Pen->Color;
}

// A system-colour brush is resolved at each use, so it follows the current system colours.
COLORREF DcObject::BrushColor() const {
  if (!Brush) return 0;
  if (Brush->UsesDcColor) return DcBrushColor;
  if (Brush->SysColorIndex >= 0) return GetSysColor(Brush->SysColorIndex);
  return Brush->Color;
}

// ---- Creation and selection ---------------------------------------------------------------------

HDC CreateCompatibleDC(HDC dc) {
  // A null DC asks for one compatible with the screen; any other must be live.
  if (dc && !LiveDc(dc)) return nullptr;
  // Only the DPI is inherited from the source DC; the selections and attributes start at their
  // defaults.
  auto* d = new DcObject;
  if (dc) d->Dpi = dc->Dpi;
  return d;
}

bool DeleteDC(HDC dc) {
  if (!LiveDc(dc)) return false;
  // The destructor releases the saved states and the selected objects and unregisters the handle.
  delete dc;
  return true;
}

// Dispatches on the object's kind. Selecting a region sets it as the clip and returns the clip
// result type cast to a handle value.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ obj) {
  if (!LiveDc(dc) || !LiveObject(obj)) return nullptr;
  switch (obj->Kind) {
    case GdiKind::Pen: return SelectObject(dc, static_cast<HPEN>(obj));
    case GdiKind::Brush: return SelectObject(dc, static_cast<HBRUSH>(obj));
    case GdiKind::Font: return SelectObject(dc, static_cast<HFONT>(obj));
    case GdiKind::Bitmap: return SelectObject(dc, static_cast<HBITMAP>(obj));
    case GdiKind::Region: {
      int t = SelectClipRgn(dc, static_cast<HRGN>(obj));
      return reinterpret_cast<HGDIOBJ>(std::intptr_t(t));
    }
  }
  return nullptr;
}

HPEN SelectObject(HDC dc, HPEN obj) {
  if (!LiveDc(dc) || !LiveObject(obj)) return nullptr;
  HPEN old = dc->Pen;
  Hold(dc->Pen, obj);
  return old;
}

HBRUSH SelectObject(HDC dc, HBRUSH obj) {
  if (!LiveDc(dc) || !LiveObject(obj)) return nullptr;
  HBRUSH old = dc->Brush;
  Hold(dc->Brush, obj);
  return old;
}

HFONT SelectObject(HDC dc, HFONT obj) {
  if (!LiveDc(dc) || !LiveObject(obj)) return nullptr;
  HFONT old = dc->Font;
  Hold(dc->Font, obj);
  return old;
}

// Only memory DCs accept bitmaps, and a bitmap already selected into a different DC is refused.
HBITMAP SelectObject(HDC dc, HBITMAP obj) {
  if (!LiveDc(dc) || !LiveObject(obj) || !dc->IsMemoryDc) return nullptr;
  if (obj->SelectedInto && obj->SelectedInto != dc) return nullptr;
  HBITMAP old = dc->Bitmap;
  // Reselecting the current bitmap changes no counts and no ownership.
  if (old == obj) return old;
  if (old && old->SelectedInto == dc) old->SelectedInto = nullptr;
  Hold(dc->Bitmap, obj);
  if (!obj->Stock) obj->SelectedInto = dc;
  // The clip bounds depend on the bitmap size, and the cairo context depends on its surface.
  dc->InvalidateClip();
  return old;
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type) {
  if (!LiveDc(dc)) return nullptr;
  switch (type) {
    case OBJ_PEN: return dc->Pen;
    case OBJ_BRUSH: return dc->Brush;
    case OBJ_FONT: return dc->Font;
    case OBJ_BITMAP: return dc->Bitmap;
    default: return nullptr;
  }
}

// Checks only for null, not whether the DC is live.
HBITMAP GetDcBitmap(HDC dc) { return dc ? dc->Bitmap : nullptr; }

// ---- Saved states -----------------------------------------------------------------------------

int SaveDC(HDC dc) {
  if (!LiveDc(dc)) return 0;
  // The saved state holds its own counted references and its own copy of the clip region, so later
  // selections or clip changes do not alter it.
  DcState s{};
  s.Pen = dc->Pen;
  s.Brush = dc->Brush;
  s.Font = dc->Font;
  s.Bitmap = dc->Bitmap;
  s.ClipRgn = CopyRegion(dc->ClipRgn);
  CopyDcAttributes(*dc, s);
  ++s.Pen->SelectCount;
  ++s.Brush->SelectCount;
  ++s.Font->SelectCount;
  ++s.Bitmap->SelectCount;
  dc->Saved.push_back(s);
  // The new depth is returned, 1 for the first save, which RestoreDC accepts as an absolute level.
  return int(dc->Saved.size());
}

bool RestoreDC(HDC dc, int saved) {
  if (!LiveDc(dc)) return false;
  int depth = int(dc->Saved.size());
  // A negative value counts from the top. At depth 3, -1 gives 3 and -3 gives 1; a value of 0, or
  // -4 at depth 3, is rejected.
  int target = saved < 0 ? depth + saved + 1 : saved;  // the level to return to
  if (target < 1 || target > depth) return false;
  // Pop states above the target, then restore the target itself.
  while (int(dc->Saved.size()) > target) {
    DcState& s = dc->Saved.back();
    --s.Pen->SelectCount;
    --s.Brush->SelectCount;
    --s.Font->SelectCount;
    --s.Bitmap->SelectCount;
    if (s.ClipRgn) cairo_region_destroy(s.ClipRgn);
    dc->Saved.pop_back();
  }
  // The state is copied before it is popped; its clip region passes to the DC through SetRegion
  // below rather than being destroyed.
  DcState s = dc->Saved.back();
  dc->Saved.pop_back();
  Hold(dc->Pen, s.Pen);
  Hold(dc->Brush, s.Brush);
  Hold(dc->Font, s.Font);
  // Moves bitmap ownership as SelectObject does, so that the restored bitmap's SelectedInto names
  // this DC.
  if (dc->Bitmap != s.Bitmap) {
    if (dc->Bitmap && dc->Bitmap->SelectedInto == dc) dc->Bitmap->SelectedInto = nullptr;
    Hold(dc->Bitmap, s.Bitmap);
    if (!s.Bitmap->Stock) s.Bitmap->SelectedInto = dc;
  }
  // The saved state held one extra reference to each object; drop it.
  --s.Pen->SelectCount;
  --s.Brush->SelectCount;
  --s.Font->SelectCount;
  --s.Bitmap->SelectCount;
  SetRegion(dc->ClipRgn, s.ClipRgn);
  CopyDcAttributes(s, *dc);
  dc->InvalidateClip();
  return true;
}

// ---- Coordinates -------------------------------------------------------------------------------

namespace {
// Always succeeds. ClipRgn is kept in device coordinates and Cairo() reapplies the matrix on every
// call, so changing an origin invalidates nothing.
bool SetOrg(TPoint& org, int x, int y, TPoint* old) {
  if (old) *old = org;
  org = {x, y};
  return true;
}
}  // namespace

bool SetWindowOrgEx(HDC dc, int x, int y, TPoint* old) { return LiveDc(dc) && SetOrg(dc->WindowOrg, x, y, old); }
bool SetViewportOrgEx(HDC dc, int x, int y, TPoint* old) { return LiveDc(dc) && SetOrg(dc->ViewportOrg, x, y, old); }
bool SetBrushOrgEx(HDC dc, int x, int y, TPoint* old) { return LiveDc(dc) && SetOrg(dc->BrushOrg, x, y, old); }
bool GetWindowOrgEx(HDC dc, TPoint* out) { if (!LiveDc(dc) || !out) return false; *out = dc->WindowOrg; return true; }
bool GetViewportOrgEx(HDC dc, TPoint* out) { if (!LiveDc(dc) || !out) return false; *out = dc->ViewportOrg; return true; }
bool GetBrushOrgEx(HDC dc, TPoint* out) { if (!LiveDc(dc) || !out) return false; *out = dc->BrushOrg; return true; }

bool OffsetWindowOrgEx(HDC dc, int dx, int dy, TPoint* old) {
  return LiveDc(dc) && SetOrg(dc->WindowOrg, dc->WindowOrg.X + dx, dc->WindowOrg.Y + dy, old);
}
bool OffsetViewportOrgEx(HDC dc, int dx, int dy, TPoint* old) {
  return LiveDc(dc) && SetOrg(dc->ViewportOrg, dc->ViewportOrg.X + dx, dc->ViewportOrg.Y + dy, old);
}

// Points are pixel addresses: in a mirrored layout logical x maps to width - 1 - x.
bool LPtoDP(HDC dc, TPoint* pts, int count) {
  if (!LiveDc(dc) || !pts) return false;
  for (int i = 0; i < count; ++i) pts[i] = dc->PixelToSurface(pts[i].X, pts[i].Y) - dc->DcOrg;
  return true;
}

// Inverse of LPtoDP: on a mirrored device 100 wide, device x 89 becomes 100 - 1 - 89 = 10 before
// the origins are applied.
bool DPtoLP(HDC dc, TPoint* pts, int count) {
  if (!LiveDc(dc) || !pts) return false;
  for (int i = 0; i < count; ++i) {
    int x = dc->Mirrored() ? dc->DeviceWidth() - 1 - pts[i].X : pts[i].X;
    pts[i] = {x + dc->WindowOrg.X - dc->ViewportOrg.X, pts[i].Y + dc->WindowOrg.Y - dc->ViewportOrg.Y};
  }
  return true;
}

DWORD SetLayout(HDC dc, DWORD layout) {
  if (!LiveDc(dc)) return GDI_ERROR;
  DWORD old = dc->Layout;
  // Only the RTL and bitmap-orientation flags are kept; a layout change invalidates the clip
  // because Clip() mirrors ClipRgn.
  dc->Layout = layout & (LAYOUT_RTL | LAYOUT_BITMAPORIENTATIONPRESERVED);
  if (dc->Layout != old) dc->InvalidateClip();
  return old;
}

DWORD GetLayout(HDC dc) { return LiveDc(dc) ? dc->Layout : GDI_ERROR; }

// ---- Clipping ---------------------------------------------------------------------------------

namespace {

// The device-space rectangle of a logical rectangle.
cairo_rectangle_int_t DeviceRect(HDC dc, int l, int t, int r, int b) {
  // The rectangle is normalised and only the viewport and window offset is applied; mirroring and
  // DcOrg come later in Clip(). Left 30 and right 10 give x 10 and width 20.
  if (r < l) std::swap(l, r);
  if (b < t) std::swap(t, b);
  int dx = dc->ViewportOrg.X - dc->WindowOrg.X, dy = dc->ViewportOrg.Y - dc->WindowOrg.Y;
  return {l + dx, t + dy, r - l, b - t};
}

// The region a clip operation starts from when no clip is set: the whole device surface.
cairo_region_t* CurrentClipOrAll(HDC dc) {
  if (dc->ClipRgn) return cairo_region_copy(dc->ClipRgn);
  // A square spanning 2^29 from -2^28 stands for "no clip", so ExcludeClipRect on an unclipped DC
  // yields everything except the rectangle.
  cairo_rectangle_int_t all{-(1 << 28), -(1 << 28), 1 << 29, 1 << 29};
  return cairo_region_create_rectangle(&all);
}

// Reports the effective clip, after the bitmap bounds and VisRgn, not ClipRgn alone.
int ResultType(HDC dc) { return ClipType(dc->Clip()); }

}  // namespace

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
  if (!LiveDc(dc)) return ERROR;
  cairo_region_t* r = CurrentClipOrAll(dc);
  cairo_rectangle_int_t c = DeviceRect(dc, left, top, right, bottom);
  cairo_region_intersect_rectangle(r, &c);
  SetRegion(dc->ClipRgn, r);
  dc->InvalidateClip();
  return ResultType(dc);
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
  if (!LiveDc(dc)) return ERROR;
  cairo_region_t* r = CurrentClipOrAll(dc);
  cairo_rectangle_int_t c = DeviceRect(dc, left, top, right, bottom);
  cairo_region_subtract_rectangle(r, &c);
  SetRegion(dc->ClipRgn, r);
  dc->InvalidateClip();
  return ResultType(dc);
}

int SelectClipRgn(HDC dc, HRGN rgn) { return ExtSelectClipRgn(dc, rgn, RGN_COPY); }

// The given region is copied, never adopted, and is taken as device coordinates. A null region is
// allowed only with RGN_COPY, where it removes the clip.
int ExtSelectClipRgn(HDC dc, HRGN rgn, int mode) {
  if (!LiveDc(dc)) return ERROR;
  if (rgn && !LiveObject(rgn)) return ERROR;
  if (!rgn) {
    if (mode != RGN_COPY) return ERROR;
    SetRegion(dc->ClipRgn, nullptr);
    dc->InvalidateClip();
    return ResultType(dc);
  }
  cairo_region_t* r;
  if (mode == RGN_COPY) {
    r = cairo_region_copy(rgn->Rgn);
  } else {
    r = CurrentClipOrAll(dc);
    switch (mode) {
      case RGN_AND: cairo_region_intersect(r, rgn->Rgn); break;
      case RGN_OR: cairo_region_union(r, rgn->Rgn); break;
      case RGN_XOR: cairo_region_xor(r, rgn->Rgn); break;
      case RGN_DIFF: cairo_region_subtract(r, rgn->Rgn); break;
      // The working copy is destroyed before an unknown mode returns, leaving ClipRgn unchanged.
      default: cairo_region_destroy(r); return ERROR;
    }
  }
  SetRegion(dc->ClipRgn, r);
  dc->InvalidateClip();
  return ResultType(dc);
}

int OffsetClipRgn(HDC dc, int dx, int dy) {
  if (!LiveDc(dc)) return ERROR;
  // The offset is in device units; with no clip set, only the result type is reported.
  if (dc->ClipRgn) cairo_region_translate(dc->ClipRgn, dx, dy);
  dc->InvalidateClip();
  return ResultType(dc);
}

// Returns 0 and leaves rgn untouched when no clip is set; otherwise rgn's region is replaced by a
// device-coordinate copy of ClipRgn.
int GetClipRgn(HDC dc, HRGN rgn) {
  if (!LiveDc(dc) || !LiveObject(rgn)) return -1;
  if (!dc->ClipRgn) return 0;
  cairo_region_destroy(rgn->Rgn);
  rgn->Rgn = cairo_region_copy(dc->ClipRgn);
  return 1;
}

int GetClipBox(HDC dc, TRect* box) {
  if (!LiveDc(dc) || !box) return ERROR;
  const cairo_region_t* clip = dc->Clip();
  if (cairo_region_is_empty(clip)) {
    *box = {};
    return NULLREGION;
  }
  cairo_rectangle_int_t e;
  cairo_region_get_extents(clip, &e);
  *box = dc->SurfaceToLogical({e.x, e.y, e.x + e.width, e.y + e.height});
  return ClipType(clip);
}

bool PtVisible(HDC dc, int x, int y) {
  if (!LiveDc(dc)) return false;
  TPoint p = dc->PixelToSurface(x, y);
  // The point is a pixel address, so a mirrored DC tests width - 1 - x.
  return cairo_region_contains_point(dc->Clip(), p.X, p.Y);
}

bool RectVisible(HDC dc, const TRect* r) {
  if (!LiveDc(dc) || !r) return false;
  TRect s = dc->ToSurface(*r);
  cairo_rectangle_int_t c{s.Left, s.Top, s.Width(), s.Height()};
  if (c.width <= 0 || c.height <= 0) return false;
  // True when any part of the rectangle lies inside the clip; an empty or inverted rectangle is
  // never visible.
  return cairo_region_contains_rectangle(dc->Clip(), &c) != CAIRO_REGION_OVERLAP_OUT;
}

// ---- Attributes -------------------------------------------------------------------------------

namespace {
template <class T>
T Swap(T& slot, T v) {
  T old = slot;
  slot = v;
  return old;
}
}  // namespace

// These attribute getters and setters check only for null. Colours keep their low 24 bits, so
// 0x02FF8040 is stored as 0xFF8040, and the old value is returned.
COLORREF SetTextColor(HDC dc, COLORREF c) { return dc ? Swap(dc->TextColor, c & 0xFFFFFF) : CLR_INVALID; }
COLORREF GetTextColor(HDC dc) { return dc ? dc->TextColor : CLR_INVALID; }
COLORREF SetBkColor(HDC dc, COLORREF c) { return dc ? Swap(dc->BkColor, c & 0xFFFFFF) : CLR_INVALID; }
COLORREF GetBkColor(HDC dc) { return dc ? dc->BkColor : CLR_INVALID; }
int SetBkMode(HDC dc, int mode) {
  if (!LiveDc(dc) || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  return Swap(dc->BkMode, mode);
}
int GetBkMode(HDC dc) { return dc ? dc->BkMode : 0; }
COLORREF SetDCPenColor(HDC dc, COLORREF c) { return dc ? Swap(dc->DcPenColor, c & 0xFFFFFF) : CLR_INVALID; }
COLORREF GetDCPenColor(HDC dc) { return dc ? dc->DcPenColor : CLR_INVALID; }
COLORREF SetDCBrushColor(HDC dc, COLORREF c) { return dc ? Swap(dc->DcBrushColor, c & 0xFFFFFF) : CLR_INVALID; }
COLORREF GetDCBrushColor(HDC dc) { return dc ? dc->DcBrushColor : CLR_INVALID; }
int SetROP2(HDC dc, int rop2) {
  // Values outside R2_BLACK..R2_WHITE are refused with 0 and leave the mode unchanged.
  if (!LiveDc(dc) || rop2 < R2_BLACK || rop2 > R2_WHITE) return 0;
  return Swap(dc->Rop2, rop2);
}
int GetROP2(HDC dc) { return dc ? dc->Rop2 : 0; }
int SetStretchBltMode(HDC dc, int mode) {
  // Modes outside BLACKONWHITE..HALFTONE are refused with 0.
  if (!LiveDc(dc) || mode < BLACKONWHITE || mode > HALFTONE) return 0;
  return Swap(dc->StretchMode, mode);
}
int GetStretchBltMode(HDC dc) { return LiveDc(dc) ? dc->StretchMode : 0; }

// The resolution comes from the selected bitmap's size, and the depth is always reported as 32
// bits.
int GetDeviceCaps(HDC dc, int index) {
  if (!LiveDc(dc)) return 0;
  switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY: return dc->Dpi;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case HORZRES: return dc->Bitmap ? dc->Bitmap->Width : 0;
    case VERTRES: return dc->Bitmap ? dc->Bitmap->Height : 0;
    default: return 0;
  }
}

void SetDcDpi(HDC dc, int dpi) {
  // Non-positive values are ignored, so Dpi stays positive.
  if (LiveDc(dc) && dpi > 0) dc->Dpi = dpi;
}

}  // namespace vcl
