// Raster core shared by the drawing calls: sessions, paints, shape rows and coverage masks.
#include "host/gdi/GdiRaster.h"

#include <algorithm>
#include <cmath>

namespace vcl::raster {

// ---- Drawing session --------------------------------------------------------------------------

DrawTarget::DrawTarget(HDC dc, bool write) : Dc(dc), Write(write) {
  // If the DC is not live or BeginDraw yields no surface, construction stops here, and the
  // destructor then skips EndDraw because it requires a surface.
  if (!LiveDc(dc)) return;
  Surface = dc->BeginDraw();
  if (!Surface) return;
  Px = SurfacePixels(Surface, Stride);
  W = cairo_image_surface_get_width(Surface);
  H = cairo_image_surface_get_height(Surface);
  Clip = dc->Clip();
  NumRects = cairo_region_num_rectangles(Clip);
  // ClipBox is filled in only when the clip region has rectangles; it is the region's extents,
  // converted from x/y/width/height to left/top/right/bottom edges.
  if (NumRects > 0) {
    cairo_rectangle_int_t e;
    cairo_region_get_extents(Clip, &e);
    ClipBox = {e.x, e.y, e.x + e.width, e.y + e.height};
  }
}

DrawTarget::~DrawTarget() {
  // EndDraw runs only for sessions opened with write set and a surface actually obtained.
  if (Surface && Write) Dc->EndDraw();
}

bool DrawTarget::Visible(int x, int y) const {
  if (!ClipBox.Contains(TPoint{x, y})) return false;
  // With exactly one rectangle the region equals its extents, so the box test already decided and
  // the region query is skipped.
  return NumRects == 1 || cairo_region_contains_point(Clip, x, y);
}

// ---- Paints ---------------------------------------------------------------------------------------

namespace {

// 8x8 hatch patterns, bit 7 = leftmost pixel.
constexpr std::uint8_t kHatch[6][8] = {
    {0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00},  // HS_HORIZONTAL
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // HS_VERTICAL
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // HS_FDIAGONAL
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // HS_BDIAGONAL
    {0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08, 0x08},  // HS_CROSS
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // HS_DIAGCROSS
};

// C++ % truncates toward zero, so Mod(-3, 8) gives -3 + 8 = 5; this keeps pattern indices in [0,
// m) left of or above the origin.
inline int Mod(int a, int m) {
  int r = a % m;
  return r < 0 ? r + m : r;
}

// Fills the half-open columns [a, b) of a row pointer already positioned at row y; a and b are
// expected to be clipped by the caller.
void FillRun(std::uint32_t* row, int y, int a, int b, const Paint& p) {
  switch (p.K) {
    case Paint::Kind::None: return;
    case Paint::Kind::Solid:
      // R2_COPYPEN just stores the colour, so a plain fill replaces the per-pixel Rop2 call.
      if (p.Mix == R2_COPYPEN) {
        std::fill(row + a, row + b, p.Color);
      } else {
        for (int x = a; x < b; ++x) row[x] = Rop2(p.Mix, row[x], p.Color);
      }
      return;
    case Paint::Kind::Hatch: {
      // Masking with 7 is modulo 8 even for negative offsets, e.g. y - OrgY = -1 selects pattern
      // row 7.
      std::uint8_t bits = p.HatchRows[(y - p.OrgY) & 7];
      for (int x = a; x < b; ++x) {
        bool fg = (bits >> (7 - (p.PatternX(x) & 7))) & 1;
        // With a transparent background, pixels on hatch background bits keep their existing
        // value.
        if (!fg && p.BkTransparent) continue;
        row[x] = Rop2(p.Mix, row[x], fg ? p.Color : p.Bk);
      }
      return;
    }
    case Paint::Kind::Pattern: {
      const std::uint32_t* pr = p.Pat + size_t(Mod(y - p.OrgY, p.PatH)) * size_t(p.PatStride);
      // The pattern column is computed once for a and then stepped per pixel, backwards when
      // mirrored, e.g. PatW 8 and px 0 wraps to 7.
      int px = Mod(p.PatternX(a), p.PatW);
      for (int x = a; x < b; ++x) {
        row[x] = Rop2(p.Mix, row[x], Opaque(pr[px]));
        if (p.MirrorX) {
          if (--px < 0) px = p.PatW - 1;
        } else if (++px == p.PatW) {
          px = 0;
        }
      }
      return;
    }
  }
}

}  // namespace

// Per-pixel form of FillRun: returns the paint colour without applying the mix, and sets skip
// where nothing should be drawn (no paint, or a transparent hatch background bit).
std::uint32_t Paint::At(int x, int y, bool* skip) const {
  *skip = false;
  switch (K) {
    case Kind::Solid: return Color;
    case Kind::Hatch: {
      bool fg = (HatchRows[(y - OrgY) & 7] >> (7 - (PatternX(x) & 7))) & 1;
      if (!fg && BkTransparent) *skip = true;
      return fg ? Color : Bk;
    }
    case Kind::Pattern:
      return Opaque(Pat[size_t(Mod(y - OrgY, PatH)) * size_t(PatStride) + size_t(Mod(PatternX(x), PatW))]);
    case Kind::None: break;
  }
  *skip = true;
  return 0;
}

Paint SolidPaint(COLORREF c, int mix) {
  Paint p;
  p.K = Paint::Kind::Solid;
  p.Mix = mix;
  p.Color = OpaquePixel(c);
  return p;
}

BrushObject* ResolveBrush(HBRUSH h) {
  auto v = reinterpret_cast<std::uintptr_t>(h);
  if (v == 0) return nullptr;
  // Small handle values are system colour brushes offset by one, e.g. handle 6 maps to
  // GetSysColorBrush(5).
  if (v <= std::uintptr_t(COLOR_COUNT)) return GetSysColorBrush(int(v) - 1);
  return LiveObject(h) && h->Kind == GdiKind::Brush ? h : nullptr;
}

COLORREF BrushObjectColor(HDC dc, const BrushObject* b) {
  // Colour precedence: the DC brush colour, then a system colour index, then the brush's own
  // colour.
  if (b->UsesDcColor) return dc->DcBrushColor;
  if (b->SysColorIndex >= 0) return GetSysColor(b->SysColorIndex);
  return b->Color;
}

Paint BrushPaint(HDC dc, HBRUSH brush, int mix) {
  Paint p;
  BrushObject* b = ResolveBrush(brush);
  // An unusable DC or brush returns the default-constructed paint unchanged.
  if (!LiveDc(dc) || !b) return p;
  p.Mix = mix;
  // Patterns are aligned to the device (mirrored with it): the brush origin in device pixels.
  TPoint org = dc->DcOrg + dc->BrushOrg;
  // On a mirrored DC the origin X is reflected across the device, e.g. DcOrg.X 0, width 100,
  // BrushOrg.X 3 gives 96.
  if (dc->Mirrored()) org.X = dc->DcOrg.X + dc->DeviceWidth() - 1 - dc->BrushOrg.X;
  p.OrgX = org.X;
  p.OrgY = org.Y;
  p.MirrorX = dc->Mirrored();
  switch (b->Style) {
    case BS_SOLID:
      p.K = Paint::Kind::Solid;
      p.Color = OpaquePixel(BrushObjectColor(dc, b));
      break;
    case BS_HATCHED:
      p.K = Paint::Kind::Hatch;
      p.Color = OpaquePixel(BrushObjectColor(dc, b));
      p.Bk = OpaquePixel(dc->BkColor);
      p.BkTransparent = dc->BkMode == TRANSPARENT;
      // The hatch index is clamped so out-of-range styles use the first or last pattern.
      std::copy(std::begin(kHatch[std::clamp(b->Hatch, 0, 5)]),
                std::end(kHatch[std::clamp(b->Hatch, 0, 5)]), p.HatchRows);
      break;
    case BS_PATTERN:
      // A pattern without bits or with a non-positive size leaves the kind as defaulted above.
      if (b->Pattern && b->Pattern->Bits && b->Pattern->Width > 0 && b->Pattern->Height > 0) {
        p.K = Paint::Kind::Pattern;
        p.Pat = reinterpret_cast<const std::uint32_t*>(b->Pattern->Bits);
        p.PatW = b->Pattern->Width;
        p.PatH = b->Pattern->Height;
        // Stride is in bytes; dividing by 4 gives 32-bit pixels per row.
        p.PatStride = b->Pattern->Stride / 4;
      }
      break;
    default:
      break;  // BS_NULL
  }
  return p;
}

Paint SelectedBrushPaint(HDC dc) { return BrushPaint(dc, dc->Brush, dc->Rop2); }

void PaintSpan(const DrawTarget& t, int y, int x0, int x1, const Paint& p) {
  if (!p.Visible()) return;
  // ForSpan hands back only the clipped pieces of the span, each filled directly.
  t.ForSpan(y, x0, x1, [&](int yy, int a, int b) { FillRun(t.Row(yy), yy, a, b, p); });
}

void PaintRect(const DrawTarget& t, const TRect& r, const Paint& p) {
  if (!p.Visible() || r.IsEmpty()) return;
  t.ForRect(r, [&](const TRect& c) {
    for (int y = c.Top; y < c.Bottom; ++y) FillRun(t.Row(y), y, c.Left, c.Right, p);
  });
}

void PaintPixel(const DrawTarget& t, int x, int y, const Paint& p) {
  // A single pixel is clip-tested with Visible, then filled as a one-pixel run.
  if (!p.Visible() || !t.Visible(x, y)) return;
  FillRun(t.Row(y), y, x, x + 1, p);
}

// ---- Shape rows -----------------------------------------------------------------------------------

namespace {

// The floating estimate is corrected in both directions to the exact floor square root, e.g. 15
// gives 3.
long long ISqrt(unsigned long long v) {
  auto r = static_cast<unsigned long long>(std::sqrt(static_cast<long double>(v)));
  while (r > 0 && r * r > v) --r;
  while ((r + 1) * (r + 1) <= v) ++r;
  return static_cast<long long>(r);
}

// Rounds toward minus infinity, unlike /: FloorDiv2(-3) is -2 where -3 / 2 is -1.
long long FloorDiv2(long long v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }
long long CeilDiv2(long long v) { return -FloorDiv2(-v); }

// Columns [j0, j1] (inclusive, relative to the box's left) of row i of the ellipse inscribed in
// a w x h box: pixel centres with (2dx/w)^2 + (2dy/h)^2 <= 1, in exact integer arithmetic.
void EllipseRow(long long w, long long h, long long i, long long& j0, long long& j1) {
  // Offsets are doubled to stay integral: row i's centre is (2i + 1 - h) half-pixels from the
  // centre. A column j is kept when |2j + 1 - w| <= m, which gives the ceil/floor bounds below.
  // For w = h = 4, i = 0: dy2 = -3, bound = 16 * 7 / 16 = 7, m = 2, so columns 1..2.
  long long dy2 = 2 * i + 1 - h;
  unsigned __int128 num = (unsigned __int128)(w * w) * (unsigned __int128)(h * h - dy2 * dy2);
  auto bound = static_cast<unsigned long long>(num / (unsigned __int128)(h * h));
  long long m = ISqrt(bound);
  j0 = std::max(0LL, CeilDiv2(w - 1 - m));
  j1 = std::min(w - 1, FloorDiv2(w - 1 + m));
}

// The rows of box worth computing for a view `lim` (one extra row each side for outlines).
bool RowRange(const TRect& box, const TRect& lim, int& y0, int& y1) {
  // One extra row on each side lets OutlineRuns look at the neighbours of the first and last
  // visible rows.
  y0 = std::max(box.Top, lim.Top - 1);
  y1 = std::min(box.Bottom, lim.Bottom + 1);
  return y0 < y1 && box.Left < box.Right;
}

}  // namespace

void EllipseRows(const TRect& box, const TRect& lim, Rows& out) {
  out.R.clear();
  int y0, y1;
  if (!RowRange(box, lim, y0, y1)) return;
  out.Top = y0;
  long long w = (long long)box.Right - box.Left, h = (long long)box.Bottom - box.Top;
  for (int y = y0; y < y1; ++y) {
    long long j0, j1;
    EllipseRow(w, h, y - box.Top, j0, j1);
    // Inclusive j1 becomes the exclusive end of the half-open run.
    out.R.push_back({int(box.Left + j0), int(box.Left + j1 + 1)});
  }
}

void RoundRectRows(const TRect& box, int ew, int eh, const TRect& lim, Rows& out) {
  out.R.clear();
  int y0, y1;
  if (!RowRange(box, lim, y0, y1)) return;
  out.Top = y0;
  long long w = (long long)box.Right - box.Left, h = (long long)box.Bottom - box.Top;
  // Corner ellipse sizes are taken as absolute values and capped at the box size.
  long long cw = std::min<long long>(std::abs((long long)ew), w);
  long long ch = std::min<long long>(std::abs((long long)eh), h);
  for (int y = y0; y < y1; ++y) {
    long long i = y - box.Top;
    long long edge = std::min(i, h - 1 - i);  // rows from the nearer horizontal edge
    long long inset = 0;
    // Only rows within the corner ellipse's outer half are inset, e.g. ch 6 insets rows 0-2 from
    // each edge; the inset is the corner ellipse's left column for that row, applied to both
    // sides.
    if (cw > 0 && ch > 0 && 2 * edge + 1 < ch) {
      long long j0, j1;
      EllipseRow(cw, ch, edge, j0, j1);
      inset = j0;
    }
    out.R.push_back({int(box.Left + inset), int(box.Right - inset)});
  }
}

void RectRows(const TRect& box, const TRect& lim, Rows& out) {
  out.R.clear();
  int y0, y1;
  if (!RowRange(box, lim, y0, y1)) return;
  out.Top = y0;
  out.R.assign(size_t(y1 - y0), Run{box.Left, box.Right});
}

// Splits row y into border runs: pixels not inside both neighbouring rows and not at the row's
// ends. For r {0,10}, up {2,8}, down {1,9}: a = 2, b = 8, so left {0,2} and right {8,10}. An empty
// neighbour, or no interior, makes the whole row the left run.
void OutlineRuns(const Rows& s, int y, Run& left, Run& right) {
  Run r = s.At(y);
  right = {0, 0};
  if (r.X0 >= r.X1) {
    left = {0, 0};
    return;
  }
  Run up = s.At(y - 1), dn = s.At(y + 1);
  if (up.X0 >= up.X1 || dn.X0 >= dn.X1) {
    left = r;
    return;
  }
  int a = std::max({up.X0, dn.X0, r.X0 + 1});
  int b = std::min({up.X1, dn.X1, r.X1 - 1});
  if (a >= b) {
    left = r;
    return;
  }
  left = {r.X0, a};
  right = {b, r.X1};
}

// ---- Coverage mask --------------------------------------------------------------------------------

Mask::Mask(const TRect& bounds) : B(bounds.IsEmpty() ? TRect{} : bounds) {
  // Empty bounds give a zero-sized mask; every cell starts at 0.
  D.assign(size_t(B.Width()) * size_t(B.Height()), 0);
}

void Mask::Span(int y, int x0, int x1, std::uint8_t v) {
  if (y < B.Top || y >= B.Bottom) return;
  x0 = std::max(x0, B.Left);
  x1 = std::min(x1, B.Right);
  if (x0 < x1) std::fill(Row(y) + (x0 - B.Left), Row(y) + (x1 - B.Left), v);
}

// Scanline fill at integer y. Edges are half-open [Y0, Y1), so a shared vertex is crossed once.
// Each ring is closed implicitly and horizontal edges are dropped. Dir records the original
// orientation before the endpoints are swapped, for the non-zero rule.
void Mask::FillPolygons(const std::vector<std::vector<DPoint>>& rings, bool winding, std::uint8_t v) {
  if (Empty()) return;
  struct Edge {
    double X0, Y0, X1, Y1;
    int Dir;
  };
  std::vector<Edge> edges;
  double minY = 1e300, maxY = -1e300;
  for (const auto& ring : rings) {
    size_t n = ring.size();
    if (n < 2) continue;
    for (size_t i = 0; i < n; ++i) {
      DPoint a = ring[i], b = ring[(i + 1) % n];
      if (a.Y == b.Y) continue;
      int dir = b.Y > a.Y ? 1 : -1;
      if (a.Y > b.Y) std::swap(a, b);
      edges.push_back({a.X, a.Y, b.X, b.Y, dir});
      minY = std::min(minY, a.Y);
      maxY = std::max(maxY, b.Y);
    }
  }
  if (edges.empty()) return;
  // Bounds are clamped to plus or minus 1e9 before conversion to int.
  int y0 = std::max(B.Top, int(std::max(-1e9, std::ceil(minY))));
  int y1 = std::min(B.Bottom, int(std::min(1e9, std::ceil(maxY))));
  struct Cross {
    double X;
    int Dir;
  };
  std::vector<Cross> xs;
  for (int y = y0; y < y1; ++y) {
    xs.clear();
    for (const Edge& e : edges) {
      if (y < e.Y0 || y >= e.Y1) continue;
      xs.push_back({e.X0 + (y - e.Y0) * (e.X1 - e.X0) / (e.Y1 - e.Y0), e.Dir});
    }
    std::sort(xs.begin(), xs.end(), [](const Cross& p, const Cross& q) { return p.X < q.X; });
    int wind = 0;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
      bool inside;
      if (winding) {
        wind += xs[i].Dir;
        inside = wind != 0;
      } else {
        // Even-odd: the gap after an even-indexed crossing is inside.
        inside = (i % 2) == 0;
      }
      if (!inside) continue;
      // Covers pixels from ceil of one crossing up to, but not including, ceil of the next.
      double a = std::clamp(std::ceil(xs[i].X), -1e9, 1e9), b = std::clamp(std::ceil(xs[i + 1].X), -1e9, 1e9);
      Span(y, int(a), int(b), v);
    }
  }
}

// Covers pixels whose integer coordinates lie strictly inside the circle. For centre 0 and r 2,
// row 0 covers x -1..1, and rows with q <= 0 are skipped.
void Mask::Disc(double cx, double cy, double r, std::uint8_t v) {
  if (Empty() || r <= 0) return;
  int y0 = std::max(B.Top, int(std::floor(cy - r)));
  int y1 = std::min(B.Bottom - 1, int(std::ceil(cy + r)));
  for (int y = y0; y <= y1; ++y) {
    double dy = y - cy, q = r * r - dy * dy;
    if (q <= 0) continue;
    double hw = std::sqrt(q);
    int x0 = int(std::floor(cx - hw)) + 1, x1 = int(std::ceil(cx + hw)) - 1;
    Span(y, x0, x1 + 1, v);
  }
}

// Walks each mask row in runs of equal value; values 0-3 select a paint, and null entries or
// larger values draw nothing.
void Mask::PaintTo(const DrawTarget& t, const Paint* const paints[4]) {
  int w = B.Width();
  for (int y = B.Top; y < B.Bottom; ++y) {
    const std::uint8_t* row = Row(y);
    int x = 0;
    while (x < w) {
      std::uint8_t v = row[x];
      int e = x + 1;
      while (e < w && row[e] == v) ++e;
      if (v < 4 && paints[v]) PaintSpan(t, y, B.Left + x, B.Left + e, *paints[v]);
      x = e;
    }
  }
}

// ---- Cosmetic pen styles --------------------------------------------------------------------------

namespace {
constexpr std::uint8_t kDash[] = {18, 6};
constexpr std::uint8_t kDot[] = {3, 3};
constexpr std::uint8_t kDashDot[] = {9, 6, 3, 6};
constexpr std::uint8_t kDashDotDot[] = {9, 3, 3, 3, 3, 3};
}  // namespace

// For styles not listed, Pat and N keep their defaults.
Dasher::Dasher(UINT style) {
  switch (style & PS_STYLE_MASK) {
    case PS_DASH: Pat = kDash; N = 2; break;
    case PS_DOT: Pat = kDot; N = 2; break;
    case PS_DASHDOT: Pat = kDashDot; N = 4; break;
    case PS_DASHDOTDOT: Pat = kDashDotDot; N = 6; break;
    default: break;
  }
  // Period is the pattern length, e.g. dash-dot 9 + 6 + 3 + 6 = 24.
  for (int i = 0; i < N; ++i) Period += Pat[i];
}

// Even pattern slots are on. For dash-dot, n 26 gives r 2, which falls in slot 0 (on); n 11 leaves
// 2 after the first slot, so slot 1 (off). Negative n wraps into the period.
bool Dasher::On(long long n) const {
  // N of zero means a solid line: every position is on.
  if (!N) return true;
  long long r = n % Period;
  if (r < 0) r += Period;
  for (int i = 0; i < N; ++i) {
    if (r < Pat[i]) return (i & 1) == 0;
    r -= Pat[i];
  }
  return true;
}

}  // namespace vcl::raster
