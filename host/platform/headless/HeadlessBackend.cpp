/*
 * Implements the headless backend. Surfaces are kept in FZ, a bottom-to-top list of ids split into
 * a normal band below a topmost band, and raise, show, activate and place-below rearrange that
 * list. Injected input is hit-tested against FZ and handed to CommonBackend's Deliver routines,
 * stamped with the virtual clock FClock; close, expose, quit and display changes are queued as
 * events. Each present copies back-buffer rows into a per-surface opaque front copy unless
 * ScreenSource is BackBuffers. Screen captures paint those copies, or the back buffers, over the
 * desktop colour in FZ order.
 */
#include "host/platform/headless/HeadlessBackend.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "host/platform/VirtualKeys.h"

namespace vcl::platform {

namespace {

std::string Num(long long v) { return std::to_string(v); }

// Copies the 4-byte pixels of r row by row, using each surface's own stride; r must lie inside
// both surfaces. Example: r = {10, 5, 30, 7} copies rows 5 and 6, 80 bytes each, starting at byte
// offset 40 of each row.
void CopyRows(cairo_surface_t* from, cairo_surface_t* to, const Rect& r) {
  const unsigned char* src = cairo_image_surface_get_data(from);
  unsigned char* dst = cairo_image_surface_get_data(to);
  int ss = cairo_image_surface_get_stride(from), ds = cairo_image_surface_get_stride(to);
  size_t bytes = size_t(r.Width()) * 4;
  for (int y = r.Top; y < r.Bottom; ++y)
    std::memcpy(dst + size_t(y) * ds + size_t(r.Left) * 4, src + size_t(y) * ss + size_t(r.Left) * 4,
                bytes);
}

// The whole surface at the origin; SysPresent intersects two of these to copy only the overlap
// between an old and a resized front copy.
Rect SurfaceRect(cairo_surface_t* s) {
  return {0, 0, cairo_image_surface_get_width(s), cairo_image_surface_get_height(s)};
}

// An image surface owned by the scope that made it.
struct TSurfaceRelease {
  // Lets a TSurfaceRef destroy its surface when the scope ends, including when WritePng throws.
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using TSurfaceRef = std::unique_ptr<cairo_surface_t, TSurfaceRelease>;

// Any cairo failure, such as an unwritable path, becomes an EPlatformError carrying the path and
// cairo's status text.
void WritePng(cairo_surface_t* s, const std::string& path) {
  cairo_status_t st = cairo_surface_write_to_png(s, path.c_str());
  if (st != CAIRO_STATUS_SUCCESS)
    throw EPlatformError("cannot write PNG file '" + path + "': " + cairo_status_to_string(st));
}

}  // namespace

// The presented contents: an opaque copy of the back buffer areas passed to Present.
struct HeadlessBackend::HSurface : CommonBackend::Surface {
  // Front exists only once a present has made one, or not at all after
  // SetScreenSource(BackBuffers).
  ~HSurface() override {
    if (Front) cairo_surface_destroy(Front);
  }
  cairo_surface_t* Front = nullptr;  // RGB24; nullptr until the first present
};

// FMonitors holds one monitor from construction on, and SetMonitors never empties it;
// VirtualScreen relies on this when it reads front().
HeadlessBackend::HeadlessBackend() {
  MonitorInfo m;
  m.Bounds = {0, 0, 1920, 1080};
  m.WorkArea = {0, 0, 1920, 1040};
  m.Dpi = 96;
  m.Primary = true;
  m.Name = "Headless 1";
  FMonitors.push_back(m);
}

HeadlessBackend::~HeadlessBackend() { DestroyAllSurfaces(); }

// Never blocks. It returns a queued event if there is one; otherwise it consumes a pending Wake
// and returns false without moving time. Failing both, it advances the clock by the timeout as if
// the wait had run out. Example: timeoutMs 250 at 1'000'000 leaves the clock at 1'000'250; a zero
// or negative timeout leaves it unchanged.
bool HeadlessBackend::WaitEvent(Event& e, int timeoutMs) {
  if (PollEvent(e)) return true;
  if (FWoken.exchange(false)) return false;
  if (timeoutMs > 0) FClock += std::uint64_t(timeoutMs);
  return false;
}

void HeadlessBackend::SetMonitors(std::vector<MonitorInfo> monitors) {
  // Every check runs before any state changes, so a rejected list leaves the previous monitors and
  // queues nothing.
  if (monitors.empty()) throw EPlatformError("SetMonitors: at least one monitor is required");
  int primaries = 0;
  for (size_t i = 0; i < monitors.size(); ++i) {
    const MonitorInfo& m = monitors[i];
    std::string which = "SetMonitors: monitor " + Num(long(i));
    if (m.Bounds.IsEmpty()) throw EPlatformError(which + " has empty bounds");
    if (m.WorkArea.IsEmpty() || !m.Bounds.Contains(m.WorkArea))
      throw EPlatformError(which + ": the work area must be a non-empty part of the bounds");
    if (m.Dpi < 48 || m.Dpi > 960)
      throw EPlatformError(which + ": invalid DPI " + Num(m.Dpi) + " (expected 48..960)");
    primaries += m.Primary;
  }
  if (primaries > 1) throw EPlatformError("SetMonitors: more than one primary monitor");
  // With no monitor marked primary, the first one becomes primary.
  if (primaries == 0) monitors.front().Primary = true;
  FMonitors = std::move(monitors);
  Event e;
  e.Type = EventType::DisplayChanged;
  e.Time = FClock;
  Queue(std::move(e));
}

// ---- Surfaces and z-order --------------------------------------------------------------------

std::unique_ptr<CommonBackend::Surface> HeadlessBackend::SysCreate(SurfaceId id,
                                                                   const SurfaceParams& params) {
  // New surfaces start at the top of their band.
  size_t pos = BandTop(params.Topmost);
  // The band top is the index where the new id goes. For a normal surface that is just below the
  // lowest topmost surface; for a topmost one it is the end of the list.
  FZ.insert(FZ.begin() + std::ptrdiff_t(pos), id);
  return std::make_unique<HSurface>();
}

void HeadlessBackend::SysDestroy(Surface& s) {
  // Also forgets the surface as the focus target that InjectFocus(true) would restore.
  std::erase(FZ, s.Id);
  if (FLastFocus == s.Id) FLastFocus = NoSurface;
}

// Counts surfaces from the bottom up to the first topmost one; since topmost surfaces sit above
// all others, that count is the normal band's top. Example: FZ = [A, B, T] with only T topmost
// gives 2 for the normal band and 3 for the topmost band. Ids that Find cannot resolve count as
// normal.
size_t HeadlessBackend::BandTop(bool topmost) const {
  if (topmost) return FZ.size();
  size_t n = 0;
  for (SurfaceId id : FZ) {
    Surface* s = Find(id);
    if (s && s->Topmost) break;
    ++n;
  }
  return n;
}

void HeadlessBackend::Restack(SurfaceId id, size_t pos) {
  // Clamps pos so an index beyond the list appends the id.
  FZ.insert(FZ.begin() + std::ptrdiff_t(std::min(pos, FZ.size())), id);
}

void HeadlessBackend::SysRaise(Surface& s) {
  // Erased first, so BandTop counts the remaining surfaces without this one.
  std::erase(FZ, s.Id);
  Restack(s.Id, BandTop(s.Topmost));
}

void HeadlessBackend::SysPlaceBelow(Surface& s, Surface& above) {
  std::erase(FZ, s.Id);
  // Across bands the boundary is as close as it gets: the bottom of the topmost band, or the
  // top of the normal band (which is already below every topmost surface).
  size_t pos = s.Topmost == above.Topmost
                   ? size_t(std::find(FZ.begin(), FZ.end(), above.Id) - FZ.begin())
                   : BandTop(false);
  Restack(s.Id, pos);
}

// Reinsertion picks the band from the surface's Topmost flag, moving it to the top of whichever
// band that flag selects.
void HeadlessBackend::SysSetTopmost(Surface& s) { SysRaise(s); }

void HeadlessBackend::SysSetAttention(Surface&) {}  // the request is kept and answered

void HeadlessBackend::SysShow(Surface& s) { SysRaise(s); }

// Raises the surface and records it as the focus to restore. No focus event is delivered from
// here.
void HeadlessBackend::SysActivate(Surface& s) {
  SysRaise(s);
  FLastFocus = s.Id;
}

void HeadlessBackend::SetScreenSource(ScreenSource source) {
  FScreenSource = source;
  // Presents stop updating front copies in this mode, so the copies are freed. After switching
  // back, a surface composes as black until its next present.
  if (source == ScreenSource::BackBuffers)
    for (SurfaceId id : FZ) {
      auto* s = static_cast<HSurface*>(Find(id));
      if (s && s->Front) {
        cairo_surface_destroy(s->Front);
        s->Front = nullptr;
      }
    }
}

void HeadlessBackend::SysPresent(Surface& base, std::span<const Rect> rects) {
  auto& s = static_cast<HSurface&>(base);
  if (FScreenSource == ScreenSource::BackBuffers) return;
  int w = s.Bounds.Width(), h = s.Bounds.Height();
  // The front copy is recreated whenever it is missing or its size differs from Bounds. The old
  // pixels are carried over in the overlap, so areas not presented since keep what was shown
  // before.
  if (!s.Front || cairo_image_surface_get_width(s.Front) != w ||
      cairo_image_surface_get_height(s.Front) != h) {
    // RGB24 ignores the alpha byte, so the ARGB32 bytes copied from Back read as opaque.
    cairo_surface_t* fresh = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    if (cairo_surface_status(fresh) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(fresh);
      throw EPlatformError("Present: cannot allocate the presented copy of surface " +
                           Num(s.Id));
    }
    if (s.Front) {
      cairo_surface_flush(s.Front);
      CopyRows(s.Front, fresh, SurfaceRect(s.Front).Intersect(SurfaceRect(fresh)));
      cairo_surface_destroy(s.Front);
    }
    s.Front = fresh;
  }
  // Flushed before the raw memcpy into the copy, and marked dirty after it, so cairo sees the
  // bytes written behind its back.
  cairo_surface_flush(s.Front);
  for (const Rect& r : rects) CopyRows(s.Back, s.Front, r);
  cairo_surface_mark_dirty(s.Front);
}

// FZ is bottom to top; reversing it gives topmost first.
std::vector<SurfaceId> HeadlessBackend::ZOrder() const { return {FZ.rbegin(), FZ.rend()}; }

SurfaceId HeadlessBackend::SurfaceAt(int x, int y) const {
  // Walks from the top. The shape test takes coordinates relative to the surface's own top-left
  // corner.
  for (auto it = FZ.rbegin(); it != FZ.rend(); ++it) {
    Surface* s = Find(*it);
    if (s && s->Visible && s->Bounds.Contains(x, y) &&
        s->InShape(x - s->Bounds.Left, y - s->Bounds.Top))
      return *it;
  }
  return NoSurface;
}

// ---- Input injection -------------------------------------------------------------------------

void HeadlessBackend::InjectMouseMove(int x, int y) {
  DeliverMouseMove(SurfaceAt(x, y), {x, y}, FClock);
}

void HeadlessBackend::InjectMouseButton(MouseButton b, bool down) {
  // Rejects any value ordered after X2 in MouseButton.
  if (unsigned(b) > unsigned(MouseButton::X2))
    throw EPlatformError("InjectMouseButton: invalid button " + Num(int(b)));
  Point p = CursorPos();
  DeliverMouseButton(SurfaceAt(p.X, p.Y), p, b, down, FClock);
}

void HeadlessBackend::InjectClick(int x, int y, MouseButton b) {
  // A click moves the pointer first, so the press and the release both hit-test at (x, y).
  InjectMouseMove(x, y);
  InjectMouseButton(b, true);
  InjectMouseButton(b, false);
}

void HeadlessBackend::InjectWheel(int delta, bool horizontal) {
  Point p = CursorPos();
  // The delta goes to one axis only; the other axis receives 0.
  DeliverWheel(SurfaceAt(p.X, p.Y), p, horizontal ? 0 : delta, horizontal ? delta : 0, FClock);
}

void HeadlessBackend::InjectTouchDown(std::int64_t finger, int x, int y) {
  // FFingersDown enforces the down, move, up order per finger. Only a down hit-tests; moves and
  // ups pass NoSurface.
  if (std::find(FFingersDown.begin(), FFingersDown.end(), finger) != FFingersDown.end())
    throw EPlatformError("InjectTouchDown: finger " + Num(finger) + " is already down");
  FFingersDown.push_back(finger);
  DeliverTouch(EventType::TouchDown, SurfaceAt(x, y), finger, {x, y}, FClock);
}

void HeadlessBackend::InjectTouchMove(std::int64_t finger, int x, int y) {
  if (std::find(FFingersDown.begin(), FFingersDown.end(), finger) == FFingersDown.end())
    throw EPlatformError("InjectTouchMove: finger " + Num(finger) + " is not down");
  DeliverTouch(EventType::TouchMove, NoSurface, finger, {x, y}, FClock);
}

void HeadlessBackend::InjectTouchUp(std::int64_t finger, int x, int y) {
  auto it = std::find(FFingersDown.begin(), FFingersDown.end(), finger);
  if (it == FFingersDown.end())
    throw EPlatformError("InjectTouchUp: finger " + Num(finger) + " is not down");
  FFingersDown.erase(it);
  DeliverTouch(EventType::TouchUp, NoSurface, finger, {x, y}, FClock);
}

void HeadlessBackend::InjectKey(std::uint16_t vk, bool down) {
  // Rejects 0, codes above 0xFE, and the mouse-button codes, which are not keys.
  if (vk == 0 || vk > 0xFE || vk == VK_LBUTTON || vk == VK_RBUTTON || vk == VK_MBUTTON ||
      vk == VK_XBUTTON1 || vk == VK_XBUTTON2)
    throw EPlatformError("InjectKey: invalid virtual-key code " + Num(vk));
  // The scan code is derived from the virtual-key code, since an injection has no hardware to
  // supply one.
  DeliverKey(vk, VkToScanCode(vk), down, FClock);
}

void HeadlessBackend::InjectText(const std::string& utf8) { DeliverText(utf8, FClock); }

void HeadlessBackend::InjectComposition(const std::string& utf8) { DeliverComposition(utf8, FClock); }

void HeadlessBackend::InjectFocus(bool gained) {
  // On loss, the focused surface is remembered for the next gain before the focus is delivered as
  // NoSurface.
  if (!gained) {
    if (FocusSurface()) FLastFocus = FocusSurface();
    DeliverFocus(NoSurface, FClock);
    return;
  }
  auto eligible = [this](SurfaceId id) {
    Surface* s = Find(id);
    return s && s->Visible && s->Kind == SurfaceKind::Normal;
  };
  // On gain, the remembered surface is used if it is still a visible Normal surface; otherwise the
  // topmost eligible surface is searched from the top. If none is eligible, no focus event is
  // delivered.
  SurfaceId target = eligible(FLastFocus) ? FLastFocus : NoSurface;
  for (auto it = FZ.rbegin(); !target && it != FZ.rend(); ++it)
    if (eligible(*it)) target = *it;
  if (target) DeliverFocus(target, FClock);
}

void HeadlessBackend::InjectClose(SurfaceId s) {
  // Get is called only for its check of the id; its result is not used.
  Get(s, "InjectClose");
  Event e;
  e.Type = EventType::Close;
  e.Surface = s;
  e.Time = FClock;
  Queue(std::move(e));
}

void HeadlessBackend::InjectExpose(SurfaceId s) {
  Surface& surf = Get(s, "InjectExpose");
  Event e;
  e.Type = EventType::Expose;
  e.Surface = s;
  e.Time = FClock;
  // An expose of the whole surface, in surface coordinates.
  e.Bounds = {0, 0, surf.Bounds.Width(), surf.Bounds.Height()};
  Queue(std::move(e));
}

void HeadlessBackend::InjectQuit() {
  Event e;
  e.Type = EventType::Quit;
  e.Time = FClock;
  Queue(std::move(e));
}

void HeadlessBackend::InjectSystemBounds(SurfaceId s, const Rect& r) {
  Get(s, "InjectSystemBounds");
  // A zero width or height is accepted; only negative sizes are rejected.
  if (r.Width() < 0 || r.Height() < 0)
    throw EPlatformError("InjectSystemBounds: negative size " + Num(r.Width()) + "x" +
                         Num(r.Height()));
  DeliverSystemBounds(s, r, FClock);
}

// ---- Capture ---------------------------------------------------------------------------------

PixelBuffer HeadlessBackend::CaptureSurface(SurfaceId id) const {
  Surface& s = Get(id, "CaptureSurface");
  // Flushed so cairo's pending drawing is in memory. Rows are then copied one by one because the
  // stride can exceed Width * 4.
  cairo_surface_flush(s.Back);
  PixelBuffer pb;
  pb.Left = s.Bounds.Left;
  pb.Top = s.Bounds.Top;
  pb.Width = cairo_image_surface_get_width(s.Back);
  pb.Height = cairo_image_surface_get_height(s.Back);
  pb.Pixels.resize(size_t(pb.Width) * size_t(pb.Height));
  const unsigned char* data = cairo_image_surface_get_data(s.Back);
  int stride = cairo_image_surface_get_stride(s.Back);
  for (int y = 0; y < pb.Height; ++y)
    std::memcpy(pb.Pixels.data() + size_t(y) * size_t(pb.Width), data + size_t(y) * stride,
                size_t(pb.Width) * 4);
  return pb;
}

PixelView HeadlessBackend::SurfacePixels(SurfaceId id) const {
  Surface& s = Get(id, "SurfacePixels");
  cairo_surface_flush(s.Back);
  PixelView v;
  v.Width = cairo_image_surface_get_width(s.Back);
  v.Height = cairo_image_surface_get_height(s.Back);
  // ARGB32 rows are whole words apart.
  v.StrideWords = cairo_image_surface_get_stride(s.Back) / 4;
  // Points straight into the back buffer; nothing is copied.
  v.Pixels = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s.Back));
  return v;
}

Rect HeadlessBackend::VirtualScreen() const {
  // Example: monitors {0, 0, 1920, 1080} and {1920, -200, 3200, 824} give {0, -200, 3200, 1080}.
  Rect screen = FMonitors.front().Bounds;
  for (const MonitorInfo& m : FMonitors) {
    screen.Left = std::min(screen.Left, m.Bounds.Left);
    screen.Top = std::min(screen.Top, m.Bounds.Top);
    screen.Right = std::max(screen.Right, m.Bounds.Right);
    screen.Bottom = std::max(screen.Bottom, m.Bounds.Bottom);
  }
  return screen;
}

// Returns a new image the caller must destroy, and throws if it cannot be allocated.
cairo_surface_t* HeadlessBackend::ComposeScreen() const {
  Rect screen = VirtualScreen();
  cairo_surface_t* out =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, screen.Width(), screen.Height());
  if (cairo_surface_status(out) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(out);
    throw EPlatformError("CaptureScreen: cannot allocate a " + Num(screen.Width()) + "x" +
                         Num(screen.Height()) + " image");
  }
  cairo_t* cr = cairo_create(out);
  // FDesktop is 0xRRGGBB, split into the three channels on a 0..1 scale.
  cairo_set_source_rgb(cr, ((FDesktop >> 16) & 0xFF) / 255.0, ((FDesktop >> 8) & 0xFF) / 255.0,
                       (FDesktop & 0xFF) / 255.0);
  cairo_paint(cr);
  for (SurfaceId id : FZ) {
    auto* s = static_cast<HSurface*>(Find(id));
    // Hidden, empty and fully transparent surfaces add nothing and are skipped.
    if (!s || !s->Visible || s->Bounds.IsEmpty() || s->Opacity == 0) continue;
    // Moves the surface into image coordinates, because the virtual screen can start at negative
    // positions.
    Rect r = s->Bounds.Offset(-screen.Left, -screen.Top);
    cairo_save(cr);
    cairo_rectangle(cr, r.Left, r.Top, r.Width(), r.Height());
    cairo_clip(cr);
    // The second clip intersects the bounds clip with the union of the shape rectangles.
    if (s->IsShaped) {
      for (const Rect& part : s->Shape)
        cairo_rectangle(cr, r.Left + part.Left, r.Top + part.Top, part.Width(), part.Height());
      cairo_clip(cr);  // an empty shape leaves an empty clip
    }
    // The RGB24 wrapper over Back is released at the end of each iteration, after it has been
    // painted.
    TSurfaceRef opaque;
    if (FScreenSource == ScreenSource::BackBuffers) {
      // The same pixels read as opaque, as a present would have copied them.
      cairo_surface_flush(s->Back);
      opaque.reset(cairo_image_surface_create_for_data(
          cairo_image_surface_get_data(s->Back), CAIRO_FORMAT_RGB24,
          cairo_image_surface_get_width(s->Back), cairo_image_surface_get_height(s->Back),
          cairo_image_surface_get_stride(s->Back)));
      cairo_set_source_surface(cr, opaque.get(), r.Left, r.Top);
    } else if (s->Front) {
      cairo_set_source_surface(cr, s->Front, r.Left, r.Top);
    } else {
      cairo_set_source_rgb(cr, 0, 0, 0);  // mapped but never presented
    }
    if (s->Opacity == 255)
      cairo_paint(cr);
    else
      cairo_paint_with_alpha(cr, s->Opacity / 255.0);
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  cairo_surface_flush(out);
  return out;
}

PixelBuffer HeadlessBackend::CaptureScreen() const {
  cairo_surface_t* img = ComposeScreen();
  PixelBuffer pb;
  pb.Left = VirtualScreen().Left;
  pb.Top = VirtualScreen().Top;
  pb.Width = cairo_image_surface_get_width(img);
  pb.Height = cairo_image_surface_get_height(img);
  pb.Pixels.resize(size_t(pb.Width) * size_t(pb.Height));
  const unsigned char* data = cairo_image_surface_get_data(img);
  int stride = cairo_image_surface_get_stride(img);
  for (int y = 0; y < pb.Height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + size_t(y) * stride);
    std::uint32_t* out = pb.Pixels.data() + size_t(y) * size_t(pb.Width);
    // RGB24 leaves the high byte unspecified, so it is forced to 255.
    for (int x = 0; x < pb.Width; ++x) out[x] = row[x] | 0xFF000000u;
  }
  cairo_surface_destroy(img);
  return pb;
}

void HeadlessBackend::SaveSurfacePng(SurfaceId id, const std::string& path) const {
  Surface& s = Get(id, "SaveSurfacePng");
  // An empty surface is rejected before any file is opened.
  if (s.Bounds.IsEmpty())
    throw EPlatformError("SaveSurfacePng: surface " + Num(id) + " is empty; cannot write '" +
                         path + "'");
  cairo_surface_flush(s.Back);
  // The same pixels read as opaque: what the surface shows.
  cairo_surface_t* view = cairo_image_surface_create_for_data(
      cairo_image_surface_get_data(s.Back), CAIRO_FORMAT_RGB24,
      cairo_image_surface_get_width(s.Back), cairo_image_surface_get_height(s.Back),
      cairo_image_surface_get_stride(s.Back));
  // The TSurfaceRef destroys the wrapper even when WritePng throws; the back buffer itself is only
  // borrowed by it.
  WritePng(TSurfaceRef(view).get(), path);
}

void HeadlessBackend::SaveScreenPng(const std::string& path) const {
  WritePng(TSurfaceRef(ComposeScreen()).get(), path);
}

void HeadlessBackend::SaveScreenPng(const std::string& path, const Rect& area) const {
  Rect screen = VirtualScreen();
  // cut is area intersected with the virtual screen. Example: area {-50, 10, 300, 200} on screen
  // {0, 0, 1920, 1080} gives {0, 10, 300, 200}.
  Rect cut{std::max(area.Left, screen.Left), std::max(area.Top, screen.Top),
           std::min(area.Right, screen.Right), std::min(area.Bottom, screen.Bottom)};
  if (cut.IsEmpty())
    throw EPlatformError("SaveScreenPng: the area lies outside the screen; cannot write '" + path + "'");
  cairo_surface_t* img = ComposeScreen();
  cairo_surface_t* part = cairo_image_surface_create(CAIRO_FORMAT_RGB24, cut.Width(), cut.Height());
  cairo_t* cr = cairo_create(part);
  // Offsets the composed image so that its pixel at (cut.Left - screen.Left, cut.Top - screen.Top)
  // lands at the origin of part. Example: with screen.Left 0 and cut.Left 100, the source is
  // placed at x = -100.
  cairo_set_source_surface(cr, img, screen.Left - cut.Left, screen.Top - cut.Top);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(img);
  WritePng(TSurfaceRef(part).get(), path);
}

// ---- Clipboard, shell ------------------------------------------------------------------------

void HeadlessBackend::SetClipboardText(const std::string& utf8) {
  // A one-shot hook: the flag is cleared before throwing, so only the next write fails, and the
  // clipboard is left untouched.
  if (FFailNextClipboardWrite) {
    FFailNextClipboardWrite = false;
    throw EPlatformError("SetClipboardText: the clipboard refused the text (test hook)");
  }
  // As on a real desktop, an empty text leaves no text on the clipboard.
  FClipboard = utf8;
  FHasClipboard = !utf8.empty();
}

bool HeadlessBackend::OpenUrl(const std::string& url) {
  // A refused URL returns false and is not recorded.
  if (!IsAcceptableUrl(url)) return false;
  FUrls.push_back(url);
  return true;
}

}  // namespace vcl::platform
