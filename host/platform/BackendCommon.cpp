/*
 * Keeps the platform-independent state of a windowing backend: surfaces mapped by id, each with a
 * cairo ARGB32 back buffer, plus focus, capture, hover, held buttons, key states and touch
 * fingers. Public calls check ids and arguments, update that state, then call the matching Sys*
 * hook. The platform reports input through the Deliver* methods, which resolve a target surface
 * and append Event records to a FIFO queue. PollEvent drains that queue and pumps the platform
 * only when it is empty. Destroying a surface clears it from every piece of that state and drops
 * its queued events.
 */
#include "host/platform/BackendCommon.h"

#include <cairo.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "host/platform/QuitSignals.h"
#include "host/platform/VirtualKeys.h"

namespace vcl::platform {

namespace {

// The largest side accepted for a surface, in pixels. CheckBounds rejects larger sides, and
// DeliverSystemBounds clamps to it.
constexpr int MaxSurfaceSize = 32767;

std::string Num(long long v) { return std::to_string(v); }

// Zero is allowed on either side. A negative or oversize side throws with the caller's name, for
// example "SetBounds: invalid surface size 40000x10 ...".
void CheckBounds(const Rect& r, const char* call) {
  if (r.Width() < 0 || r.Height() < 0 || r.Width() > MaxSurfaceSize ||
      r.Height() > MaxSurfaceSize)
    throw EPlatformError(std::string(call) + ": invalid surface size " + Num(r.Width()) + "x" +
                         Num(r.Height()) + " (each side must be 0.." + Num(MaxSurfaceSize) +
                         ")");
}

// cairo reports a failed creation through the surface status rather than a null pointer, so the
// failed surface is still destroyed before throwing.
cairo_surface_t* NewBackBuffer(int w, int h) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    std::string why = cairo_status_to_string(cairo_surface_status(s));
    cairo_surface_destroy(s);
    throw EPlatformError("cannot allocate a " + Num(w) + "x" + Num(h) + " back buffer: " + why);
  }
  return s;
}

// The FKeys slot that records a mouse button's state; an unknown value gives 0.
std::uint16_t ButtonVk(MouseButton b) {
  switch (b) {
    case MouseButton::Left: return VK_LBUTTON;
    case MouseButton::Right: return VK_RBUTTON;
    case MouseButton::Middle: return VK_MBUTTON;
    case MouseButton::X1: return VK_XBUTTON1;
    case MouseButton::X2: return VK_XBUTTON2;
  }
  return 0;
}

// The side-specific code of a modifier key reported by its generic code.
std::uint16_t SidedVk(std::uint16_t vk, KeyScanCode scan) {
  switch (vk) {
    // Shift tells its sides apart by scan code, with 0x36 taken as the right key and any other as
    // the left. Control and Alt use the extended flag instead.
    case VK_SHIFT: return scan.Scan == 0x36 ? VK_RSHIFT : VK_LSHIFT;
    case VK_CONTROL: return scan.Extended ? VK_RCONTROL : VK_LCONTROL;
    case VK_MENU: return scan.Extended ? VK_RMENU : VK_LMENU;
    default: return vk;
  }
}

// Covers code points up to three UTF-8 bytes long; for example, U+00E9 gives C3 A9.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

}  // namespace

// ---- Small helpers ---------------------------------------------------------------------------

int ClickTracker::Press(SurfaceId target, MouseButton b, Point screen, std::uint64_t time,
                        unsigned doubleClickTime) {
  // A press repeats the last one only on the same surface and button, within doubleClickTime ms,
  // and within half the double-click width and height each way. time >= FTime keeps the unsigned
  // subtraction from wrapping. Example: a press gives 1, then a nearby press 200 ms later with a
  // 500 ms limit gives 2.
  bool repeat = FCount > 0 && target == FTarget && b == FButton && time >= FTime &&
                time - FTime <= doubleClickTime &&
                std::abs(screen.X - FPos.X) <= DoubleClickWidth / 2 &&
                std::abs(screen.Y - FPos.Y) <= DoubleClickHeight / 2;
  FCount = repeat ? FCount + 1 : 1;
  FTarget = target;
  FButton = b;
  FPos = screen;
  FTime = time;
  return FCount;
}

// Collects fine wheel deltas and releases them in whole WheelDelta steps. With a WheelDelta of
// 120: adding 50 returns 0 and keeps 50; adding 100 reaches 150, returns 120 and keeps 30.
int WheelAccumulator::Add(int fineDelta) {
  constexpr int Limit = WheelDelta * 10000;
  // Clamping each input keeps FRest within about 10001 steps either way, so the sum cannot
  // overflow.
  FRest += std::clamp(fineDelta, -Limit, Limit);
  int notches = FRest / WheelDelta;  // towards zero: the remainder keeps its sign
  FRest -= notches * WheelDelta;
  return notches * WheelDelta;
}

// Returns 0, meaning no override, when KX_DPI is unset or empty. Any other value must be a whole
// integer from 48 to 960 with nothing after it, or the call throws.
int DpiOverride() {
  const char* v = std::getenv("KX_DPI");
  if (!v || !*v) return 0;
  int dpi = 0;
  const char* end = v + std::strlen(v);
  auto [p, ec] = std::from_chars(v, end, dpi);
  if (ec != std::errc() || p != end || dpi < 48 || dpi > 960)
    throw EPlatformError(std::string("KX_DPI: invalid value \"") + v +
                         "\" (expected an integer 48..960, e.g. 144)");
  return dpi;
}

// Rejects an empty string, one starting with '-' (which a command line could read as an option),
// and any string containing an ASCII control character or DEL.
bool IsAcceptableUrl(const std::string& url) {
  if (url.empty() || url.front() == '-') return false;
  return std::none_of(url.begin(), url.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  });
}

// Presents the whole surface, in surface-local coordinates from 0,0.
void Backend::Present(SurfaceId s) {
  Rect b = Bounds(s);
  Rect all{0, 0, b.Width(), b.Height()};
  Present(s, std::span<const Rect>(&all, 1));
}

// ---- CommonBackend: surfaces -----------------------------------------------------------------

CommonBackend::Surface::~Surface() {
  if (Back) cairo_surface_destroy(Back);
}

// An unshaped surface accepts every point. A shaped one accepts only points inside one of its
// rectangles, so an empty shape accepts none.
bool CommonBackend::Surface::InShape(int x, int y) const {
  return !IsShaped || std::any_of(Shape.begin(), Shape.end(),
                                  [x, y](const Rect& r) { return r.Contains(x, y); });
}

CommonBackend::CommonBackend() = default;
CommonBackend::~CommonBackend() = default;

// Destroys surfaces from the highest id down, each through DestroySurface so the full cleanup
// runs. The map is read again each time because every call erases an entry.
void CommonBackend::DestroyAllSurfaces() {
  while (!FSurfaces.empty()) DestroySurface(FSurfaces.rbegin()->first);
}

// Returns nullptr for an unknown id, where Get throws naming the caller.
CommonBackend::Surface* CommonBackend::Find(SurfaceId s) const {
  auto it = FSurfaces.find(s);
  return it == FSurfaces.end() ? nullptr : it->second.get();
}

CommonBackend::Surface& CommonBackend::Get(SurfaceId s, const char* call) const {
  Surface* p = Find(s);
  if (!p) throw EPlatformError(std::string(call) + ": no surface with id " + Num(s));
  return *p;
}

SurfaceId CommonBackend::CreateSurface(const SurfaceParams& params) {
  CheckBounds(params.Bounds, "CreateSurface");
  if (params.Kind != SurfaceKind::Normal && params.Kind != SurfaceKind::Popup &&
      params.Kind != SurfaceKind::Tooltip)
    throw EPlatformError("CreateSurface: invalid surface kind " + Num(int(params.Kind)));
  // Only checks that the owner exists; the surface found is discarded.
  if (params.Owner != NoSurface) Get(params.Owner, "CreateSurface (owner)");
  SurfaceId id = FNextId;
  // The back buffer is freed if the system surface cannot be made.
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> back(
      NewBackBuffer(params.Bounds.Width(), params.Bounds.Height()), &cairo_surface_destroy);
  std::unique_ptr<Surface> s = SysCreate(id, params);
  // The id is used up only after SysCreate returns, so a throwing SysCreate leaves FNextId
  // unchanged and the buffer is freed.
  ++FNextId;
  s->Id = id;
  s->Kind = params.Kind;
  s->Owner = params.Owner;
  s->Bounds = params.Bounds;
  s->Title = params.Title;
  s->Topmost = params.Topmost;
  s->Opacity = params.Opacity;
  s->Back = back.release();
  FSurfaces.emplace(id, std::move(s));
  return id;
}

// Clears every input reference to the surface, so later events never target a dead id; a held
// capture is also released with the system.
void CommonBackend::ForgetSurface(SurfaceId s) {
  if (FFocus == s) FFocus = NoSurface;
  if (FCapture == s) {
    FCapture = NoSurface;
    SysSetCapture(nullptr);
  }
  if (FPressTarget == s) FPressTarget = NoSurface;
  if (FHover == s) FHover = NoSurface;
  if (FMouseSurface == s) FMouseSurface = NoSurface;
  std::erase_if(FFingers, [s](const auto& f) { return f.second == s; });
}

// The entry is erased last, so s stays valid through SysDestroy. Queued events for the surface are
// dropped first, and surfaces it owned become unowned. UpdateCursor then shows the cursor of
// whatever the pointer now targets.
void CommonBackend::DestroySurface(SurfaceId id) {
  Surface& s = Get(id, "DestroySurface");
  ForgetSurface(id);
  std::erase_if(FQueue, [id](const Event& e) { return e.Surface == id; });
  for (auto& [_, other] : FSurfaces)
    if (other->Owner == id) other->Owner = NoSurface;
  SysDestroy(s);
  FSurfaces.erase(id);
  UpdateCursor();
}

bool CommonBackend::SurfaceExists(SurfaceId s) const { return Find(s) != nullptr; }
SurfaceKind CommonBackend::Kind(SurfaceId s) const { return Get(s, "Kind").Kind; }
Rect CommonBackend::Bounds(SurfaceId s) const { return Get(s, "Bounds").Bounds; }
bool CommonBackend::Visible(SurfaceId s) const { return Get(s, "Visible").Visible; }
bool CommonBackend::Topmost(SurfaceId s) const { return Get(s, "Topmost").Topmost; }
std::uint8_t CommonBackend::Opacity(SurfaceId s) const { return Get(s, "Opacity").Opacity; }
std::string CommonBackend::Title(SurfaceId s) const { return Get(s, "Title").Title; }
Attention CommonBackend::AttentionOf(SurfaceId s) const { return Get(s, "AttentionOf").Asks; }
CursorShape CommonBackend::Cursor(SurfaceId s) const { return Get(s, "Cursor").Cursor; }
cairo_surface_t* CommonBackend::BackBuffer(SurfaceId s) { return Get(s, "BackBuffer").Back; }

// Copies the top-left overlap of two ARGB32 image surfaces row by row, honouring each stride; for
// example, 800x600 into 640x700 copies 640x600. The flushes come before the raw access, and
// mark_dirty after it tells cairo the data changed.
void CopyOverlap(cairo_surface_t* from, cairo_surface_t* to) {
  cairo_surface_flush(from);
  int cw = std::min(cairo_image_surface_get_width(to), cairo_image_surface_get_width(from));
  int ch = std::min(cairo_image_surface_get_height(to), cairo_image_surface_get_height(from));
  if (cw <= 0 || ch <= 0) return;
  cairo_surface_flush(to);
  const unsigned char* src = cairo_image_surface_get_data(from);
  unsigned char* dst = cairo_image_surface_get_data(to);
  size_t ss = size_t(cairo_image_surface_get_stride(from));
  size_t ds = size_t(cairo_image_surface_get_stride(to));
  for (int y = 0; y < ch; ++y) std::memcpy(dst + y * ds, src + y * ss, size_t(cw) * 4);
  cairo_surface_mark_dirty(to);
}

void CommonBackend::ResizeBackBuffer(Surface& s, int w, int h, ResizeContents contents) {
  // The new buffer is made before the old one is freed, so a failed allocation throws with the
  // surface unchanged. With Discard, the new buffer is left as cairo allocated it.
  cairo_surface_t* fresh = NewBackBuffer(w, h);
  cairo_surface_t* old = s.Back;
  // A fresh buffer is zeroed memory nothing has touched yet; copying a blank one into it would
  // only fault its pages in (a window's buffer is several MiB).
  if (contents == ResizeContents::Keep) CopyOverlap(old, fresh);
  s.Back = fresh;
  cairo_surface_destroy(old);
}

void CommonBackend::SetBounds(SurfaceId id, const Rect& r, ResizeContents contents) {
  Surface& s = Get(id, "SetBounds");
  CheckBounds(r, "SetBounds");
  // Equal bounds do nothing. A pure move keeps the back buffer; SysSetBounds gets the previous
  // rect and whether the size changed.
  if (r == s.Bounds) return;
  Rect old = s.Bounds;
  bool sizeChanged = r.Width() != old.Width() || r.Height() != old.Height();
  if (sizeChanged) ResizeBackBuffer(s, r.Width(), r.Height(), contents);
  s.Bounds = r;
  SysSetBounds(s, old, sizeChanged);
}

void CommonBackend::Show(SurfaceId id) {
  Surface& s = Get(id, "Show");
  // Show and Hide return early when the state already matches, so the hooks see only real changes.
  if (s.Visible) return;
  s.Visible = true;
  SysShow(s);
}

void CommonBackend::Hide(SurfaceId id) {
  Surface& s = Get(id, "Hide");
  if (!s.Visible) return;
  s.Visible = false;
  // A hidden surface loses the keyboard focus and stops counting as the surface under the pointer,
  // but no FocusLost event is queued here.
  if (FFocus == id) FFocus = NoSurface;
  if (FMouseSurface == id) FMouseSurface = NoSurface;
  SysHide(s);
  UpdateCursor();
}

void CommonBackend::Raise(SurfaceId id) { SysRaise(Get(id, "Raise")); }

void CommonBackend::PlaceBelow(SurfaceId id, SurfaceId above) {
  Surface& s = Get(id, "PlaceBelow");
  Surface& a = Get(above, "PlaceBelow (above)");
  // Placing a surface below itself does nothing.
  if (&s != &a) SysPlaceBelow(s, a);
}

void CommonBackend::SetTopmost(SurfaceId id, bool topmost) {
  Surface& s = Get(id, "SetTopmost");
  if (s.Topmost == topmost) return;
  s.Topmost = topmost;
  SysSetTopmost(s);
}

void CommonBackend::SetAttention(SurfaceId id, Attention a) {
  Surface& s = Get(id, "SetAttention");
  // A repeated non-None request is passed on again; only a repeated None is skipped.
  if (s.Asks == a && a == Attention::None) return;
  s.Asks = a;
  SysSetAttention(s);
}

void CommonBackend::SetOpacity(SurfaceId id, std::uint8_t opacity) {
  Surface& s = Get(id, "SetOpacity");
  if (s.Opacity == opacity) return;
  s.Opacity = opacity;
  SysSetOpacity(s);
}

void CommonBackend::SetTitle(SurfaceId id, const std::string& utf8) {
  Surface& s = Get(id, "SetTitle");
  if (s.Title == utf8) return;
  s.Title = utf8;
  SysSetTitle(s);
}

void CommonBackend::SetShape(SurfaceId id, std::span<const Rect> rects) {
  Surface& s = Get(id, "SetShape");
  // An empty list still makes the surface shaped, with nothing inside its shape; empty rectangles
  // are dropped. ResetShape is the way back to an unshaped surface.
  s.IsShaped = true;
  s.Shape.clear();
  for (const Rect& r : rects)
    if (!r.IsEmpty()) s.Shape.push_back(r);
  SysSetShape(s);
}

void CommonBackend::ResetShape(SurfaceId id) {
  Surface& s = Get(id, "ResetShape");
  if (!s.IsShaped) return;
  s.IsShaped = false;
  s.Shape.clear();
  SysSetShape(s);
}

bool CommonBackend::Shaped(SurfaceId s) const { return Get(s, "Shaped").IsShaped; }

void CommonBackend::SetCursor(SurfaceId id, CursorShape shape) {
  // Any value above None, as an unsigned number, throws.
  if (unsigned(shape) > unsigned(CursorShape::None))
    throw EPlatformError("SetCursor: invalid cursor shape " + Num(int(shape)));
  Get(id, "SetCursor").Cursor = shape;
  UpdateCursor();
}

void CommonBackend::Activate(SurfaceId id) {
  Surface& s = Get(id, "Activate");
  if (s.Kind != SurfaceKind::Normal)
    throw EPlatformError("Activate: surface " + Num(id) +
                         " is a popup or tooltip surface, which never takes the focus");
  SysActivate(s);
  // The focus is recorded and FocusGained is queued at once, not left to a later platform report.
  DeliverFocus(id, TickCount());
}

void CommonBackend::Present(SurfaceId id, std::span<const Rect> dirty) {
  Surface& s = Get(id, "Present");
  Rect all{0, 0, s.Bounds.Width(), s.Bounds.Height()};
  // A handful of rectangles is the usual case; keep them on the stack.
  constexpr size_t Inline = 16;
  Rect local[Inline];
  std::vector<Rect> many;
  Rect* out = local;
  // More than 16 rectangles use a heap vector of the same size, so n never runs past out.
  if (dirty.size() > Inline) {
    many.resize(dirty.size());
    out = many.data();
  }
  size_t n = 0;
  // Each rect is clipped to the surface; on a 100x100 surface, (90,90,120,120) becomes
  // (90,90,100,100), and a rect fully outside is dropped. If none remain, nothing is flushed or
  // presented.
  for (const Rect& r : dirty) {
    Rect c = r.Intersect(all);
    if (!c.IsEmpty()) out[n++] = c;
  }
  if (n == 0) return;
  // The flush makes pending cairo drawing land in the buffer's memory before the platform reads
  // it.
  cairo_surface_flush(s.Back);
  SysPresent(s, std::span<const Rect>(out, n));
}

// ---- Pointer ---------------------------------------------------------------------------------

SurfaceId CommonBackend::PointerTarget(SurfaceId hit) const {
  // Capture comes first. While any button is held, events go to the surface the press started on;
  // otherwise they go to the surface under the pointer.
  if (FCapture) return FCapture;
  if (FButtons && FPressTarget) return FPressTarget;
  return hit;
}

CursorShape CommonBackend::CurrentCursor() const {
  SurfaceId id = PointerTarget(FMouseSurface);
  Surface* s = Find(id);
  // With no target, or one that no longer exists, the arrow is used.
  return s ? s->Cursor : CursorShape::Arrow;
}

void CommonBackend::UpdateCursor() {
  CursorShape shape = CurrentCursor();
  // The system cursor changes only when the shape differs from the one last applied.
  if (shape == FAppliedCursor) return;
  FAppliedCursor = shape;
  SysApplyCursor(shape);
}

// Only a MouseLeave for the previous surface is generated here, and only if that surface still
// exists.
void CommonBackend::UpdateHover(SurfaceId target, std::uint64_t time) {
  if (FHover == target) return;
  if (FHover && Find(FHover)) {
    Event e = PointerEvent(EventType::MouseLeave, FHover, time);
    Queue(std::move(e));
  }
  FHover = target;
}

Event CommonBackend::PointerEvent(EventType type, SurfaceId target, std::uint64_t time) const {
  Event e;
  e.Type = type;
  e.Surface = target;
  e.Time = time;
  e.ScreenX = FMousePos.X;
  e.ScreenY = FMousePos.Y;
  // Local coordinates are filled in only when the target exists; otherwise X and Y keep Event's
  // defaults.
  if (Surface* s = Find(target)) {
    e.X = FMousePos.X - s->Bounds.Left;
    e.Y = FMousePos.Y - s->Bounds.Top;
  }
  e.Buttons = FButtons;
  e.Mods = Modifiers();
  return e;
}

void CommonBackend::SetMouseCapture(SurfaceId id) {
  if (id == NoSurface) {
    if (!FCapture) return;
    FCapture = NoSurface;
    SysSetCapture(nullptr);
  } else {
    Surface& s = Get(id, "SetMouseCapture");
    FCapture = id;
    SysSetCapture(&s);
  }
  UpdateHover(PointerTarget(FMouseSurface), TickCount());
  UpdateCursor();
}

void CommonBackend::DeliverMouseMove(SurfaceId hit, Point screen, std::uint64_t time) {
  FMousePos = screen;
  // An id that no longer exists counts as no surface.
  FMouseSurface = Find(hit) ? hit : NoSurface;
  SurfaceId target = PointerTarget(FMouseSurface);
  UpdateHover(target, time);
  UpdateCursor();
  if (target) Queue(PointerEvent(EventType::MouseMove, target, time));
}

void CommonBackend::DeliverMouseButton(SurfaceId hit, Point screen, MouseButton b, bool down,
                                       std::uint64_t time) {
  FMousePos = screen;
  FMouseSurface = Find(hit) ? hit : NoSurface;
  std::uint8_t bit = ButtonBit(b);
  size_t bi = size_t(b);
  SurfaceId target;
  if (down) {
    // The first button down fixes the press target (the capture surface, if any). Later moves and
    // releases go there while any button stays down.
    if (FButtons == 0) FPressTarget = FCapture ? FCapture : FMouseSurface;
    target = PointerTarget(FMouseSurface);
    FButtons |= bit;
    FKeys[ButtonVk(b)] = true;
    FLastClickCount[bi] = FClicks.Press(target, b, screen, time, FDoubleClickTime);
  } else {
    // The target is taken before the bit is cleared, so a release goes to the press target.
    target = PointerTarget(FMouseSurface);
    FButtons &= std::uint8_t(~bit);
    FKeys[ButtonVk(b)] = false;
  }
  UpdateHover(target, time);
  if (target) {
    Event e = PointerEvent(down ? EventType::MouseDown : EventType::MouseUp, target, time);
    e.Button = b;
    // A release carries the count of that button's last press; max keeps it at least 1.
    e.ClickCount = std::max(1, FLastClickCount[bi]);
    Queue(std::move(e));
  }
  // Once all buttons are up, the press target is dropped and hover moves to the surface under the
  // pointer. This can queue a MouseLeave after the MouseUp.
  if (FButtons == 0) {
    FPressTarget = NoSurface;
    UpdateHover(PointerTarget(FMouseSurface), time);
  }
  UpdateCursor();
}

void CommonBackend::DeliverWheel(SurfaceId hit, Point screen, int fineY, int fineX,
                                 std::uint64_t time) {
  FMousePos = screen;
  FMouseSurface = Find(hit) ? hit : NoSurface;
  // Both axes accumulate even without a target, so partial steps carry over; an event goes out
  // only when a whole step is ready.
  int dy = FWheelY.Add(fineY);
  int dx = FWheelX.Add(fineX);
  SurfaceId target = PointerTarget(FMouseSurface);
  if ((dy == 0 && dx == 0) || !target) return;
  Event e = PointerEvent(EventType::MouseWheel, target, time);
  e.WheelDelta = dy;
  e.WheelDeltaX = dx;
  Queue(std::move(e));
}

void CommonBackend::DeliverMouseLeftAll(std::uint64_t time) {
  FMouseSurface = NoSurface;
  UpdateHover(PointerTarget(NoSurface), time);
  UpdateCursor();
}

void CommonBackend::DeliverTouch(EventType type, SurfaceId hit, std::int64_t finger,
                                 Point screen, std::uint64_t time) {
  SurfaceId target = NoSurface;
  if (type == EventType::TouchDown) {
    // A finger reported down again (a lost release) starts over.
    FFingers.erase(finger);
    // A touch that starts on no known surface is not recorded, so its later moves and release are
    // ignored too.
    if (!Find(hit)) return;
    FFingers[finger] = target = hit;
  } else if (type == EventType::TouchMove || type == EventType::TouchUp) {
    auto it = FFingers.find(finger);
    if (it == FFingers.end()) return;
    // Moves and releases go to the surface the finger went down on, wherever the finger is now;
    // TouchUp forgets the finger. Other event types are ignored.
    target = it->second;
    if (type == EventType::TouchUp) FFingers.erase(it);
  } else {
    return;
  }
  Surface* s = Find(target);
  if (!s) return;
  Event e;
  e.Type = type;
  e.Surface = target;
  e.Time = time;
  e.Finger = finger;
  e.ScreenX = screen.X;
  e.ScreenY = screen.Y;
  e.X = screen.X - s->Bounds.Left;
  e.Y = screen.Y - s->Bounds.Top;
  e.Mods = Modifiers();
  e.Buttons = FButtons;
  Queue(std::move(e));
}

// ---- Keyboard --------------------------------------------------------------------------------

std::uint8_t CommonBackend::Modifiers() const {
  std::uint8_t m = 0;
  // Shift, Ctrl and Alt read the generic slots, which DeliverKey keeps as the OR of both sides;
  // the lock bits come from the toggled flags.
  if (FKeys[VK_SHIFT]) m |= ModShift;
  if (FKeys[VK_CONTROL]) m |= ModCtrl;
  if (FKeys[VK_MENU]) m |= ModAlt;
  if (FCaps) m |= ModCapsLock;
  if (FNum) m |= ModNumLock;
  if (FScroll) m |= ModScrollLock;
  return m;
}

// Codes out of range read as up.
bool CommonBackend::IsKeyDown(std::uint16_t vk) const { return vk < FKeys.size() && FKeys[vk]; }

void CommonBackend::SetLockState(bool caps, bool num, bool scroll) {
  FCaps = caps;
  FNum = num;
  FScroll = scroll;
}

void CommonBackend::DeliverKey(std::uint16_t vk, KeyScanCode scan, bool down,
                               std::uint64_t time) {
  if (vk == 0 || vk >= FKeys.size()) return;
  std::uint16_t sided = SidedVk(vk, scan);
  std::uint16_t generic = GenericVk(sided);
  // wasDown is read from the sided slot, so repeats are detected per physical key.
  bool wasDown = FKeys[sided];
  FKeys[sided] = down;
  if (generic != sided) {
    switch (generic) {
      case VK_SHIFT: FKeys[VK_SHIFT] = FKeys[VK_LSHIFT] || FKeys[VK_RSHIFT]; break;
      case VK_CONTROL: FKeys[VK_CONTROL] = FKeys[VK_LCONTROL] || FKeys[VK_RCONTROL]; break;
      case VK_MENU: FKeys[VK_MENU] = FKeys[VK_LMENU] || FKeys[VK_RMENU]; break;
    }
  }
  // Locks toggle only on a fresh press, not on auto-repeat.
  if (down && !wasDown) {
    if (generic == VK_CAPITAL) FCaps = !FCaps;
    if (generic == VK_NUMLOCK) FNum = !FNum;
    if (generic == VK_SCROLL) FScroll = !FScroll;
  }
  Event e;
  e.Type = down ? EventType::KeyDown : EventType::KeyUp;
  e.Surface = FFocus;
  e.Time = time;
  // Events carry the generic code; the sides are kept only in FKeys. The surface is FFocus, which
  // may be NoSurface.
  e.VirtualKey = generic;
  e.ScanCode = scan.Scan;
  e.Extended = scan.Extended;
  e.Repeat = down && wasDown;
  e.Mods = Modifiers();
  e.Buttons = FButtons;
  e.ScreenX = FMousePos.X;
  e.ScreenY = FMousePos.Y;
  Queue(e);
  if (down) {
    // When the key maps to a control character under the current modifiers, a Text event with that
    // character follows the KeyDown, reusing its fields.
    if (char32_t c = ControlCharForKey(generic, e.Mods)) {
      e.Type = EventType::Text;
      e.Repeat = false;
      AppendUtf8(e.Text, c);
      Queue(std::move(e));
    }
  }
}

void CommonBackend::DeliverText(const std::string& utf8, std::uint64_t time) {
  // Empty text is dropped, while DeliverComposition queues an empty string as well.
  if (utf8.empty()) return;
  Event e;
  e.Type = EventType::Text;
  e.Surface = FFocus;
  e.Time = time;
  e.Text = utf8;
  e.Mods = Modifiers();
  e.Buttons = FButtons;
  Queue(std::move(e));
}

void CommonBackend::DeliverComposition(const std::string& utf8, std::uint64_t time) {
  Event e;
  e.Type = EventType::Composition;
  e.Surface = FFocus;
  e.Time = time;
  e.Text = utf8;
  e.Mods = Modifiers();
  e.Buttons = FButtons;
  Queue(std::move(e));
}

void CommonBackend::DeliverFocus(SurfaceId id, std::uint64_t time) {
  // Unknown ids and calls that change nothing are ignored.
  if (id != NoSurface && !Find(id)) return;
  if (id == FFocus) return;
  Event e;
  e.Time = time;
  e.Surface = id;
  if (id == NoSurface) {
    // Keys released while another application has the focus are never reported to us.
    for (size_t vk = 0; vk < FKeys.size(); ++vk)
      if (vk != VK_LBUTTON && vk != VK_RBUTTON && vk != VK_MBUTTON && vk != VK_XBUTTON1 &&
          vk != VK_XBUTTON2)
        FKeys[vk] = false;
    // FocusLost names the surface that had the focus. The mouse-button slots keep their state.
    e.Surface = FFocus;
    e.Type = EventType::FocusLost;
  } else {
    e.Type = EventType::FocusGained;
    Find(id)->Asks = Attention::None;  // the window manager stops asking on its own
  }
  FFocus = id;
  e.Mods = Modifiers();
  Queue(std::move(e));
}

void CommonBackend::DeliverSystemBounds(SurfaceId id, const Rect& bounds, std::uint64_t time) {
  Surface* s = Find(id);
  if (!s || bounds == s->Bounds) return;
  Rect r = bounds;
  // System sizes out of range are clamped, not rejected; for example, a width of 40000 becomes
  // 32767 and -5 becomes 0. A move queues Moved, a size change queues Resized, and a change of
  // both queues both. The buffer keeps its overlapping contents.
  r.Right = r.Left + std::clamp(r.Width(), 0, MaxSurfaceSize);
  r.Bottom = r.Top + std::clamp(r.Height(), 0, MaxSurfaceSize);
  bool moved = r.Left != s->Bounds.Left || r.Top != s->Bounds.Top;
  bool sized = r.Width() != s->Bounds.Width() || r.Height() != s->Bounds.Height();
  if (sized) ResizeBackBuffer(*s, r.Width(), r.Height(), ResizeContents::Keep);
  s->Bounds = r;
  Event e;
  e.Surface = id;
  e.Time = time;
  e.Bounds = r;
  if (moved) {
    e.Type = EventType::Moved;
    Queue(e);
  }
  if (sized) {
    e.Type = EventType::Resized;
    Queue(e);
  }
}

// ---- Queue -----------------------------------------------------------------------------------

void CommonBackend::Queue(Event e) {
  // Like Win32, consecutive pointer moves collapse into the latest one; so do consecutive
  // moves of one finger.
  if ((e.Type == EventType::MouseMove || e.Type == EventType::TouchMove) && !FQueue.empty()) {
    Event& last = FQueue.back();
    // Only the move at the very tail is replaced, and only with the same surface, finger, buttons
    // and modifiers, so a move never jumps ahead of a button or key event.
    if (last.Type == e.Type && last.Surface == e.Surface && last.Finger == e.Finger &&
        last.Buttons == e.Buttons && last.Mods == e.Mods) {
      last = std::move(e);
      return;
    }
  }
  FQueue.push_back(std::move(e));
}

bool CommonBackend::PopQueued(Event& e) {
  if (FQueue.empty()) return false;
  e = std::move(FQueue.front());
  FQueue.pop_front();
  return true;
}

bool CommonBackend::PollEvent(Event& e) {
  // A pending quit request is queued behind the events already waiting.
  if (TakeQuitRequest()) {
    Event q;
    q.Type = EventType::Quit;
    q.Time = TickCount();
    Queue(std::move(q));
  }
  if (FQueue.empty()) Pump();
  return PopQueued(e);
}

void CommonBackend::SetDoubleClickTime(unsigned ms) {
  // 0 selects the default; other values are capped at 5000 ms.
  FDoubleClickTime = ms == 0 ? DefaultDoubleClickTime : std::min(ms, 5000u);
}

std::vector<MonitorInfo> CommonBackend::Monitors() const {
  std::vector<MonitorInfo> m = SystemMonitors();
  // The override replaces every monitor's DPI.
  if (int dpi = DpiOverride())
    for (MonitorInfo& mi : m) mi.Dpi = dpi;
  // Primary monitors move to the front, and the system order is otherwise kept.
  std::stable_partition(m.begin(), m.end(), [](const MonitorInfo& mi) { return mi.Primary; });
  return m;
}

}  // namespace vcl::platform
