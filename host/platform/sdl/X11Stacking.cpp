// Xlib is reached through the library SDL's X11 driver has already loaded, so the platform
// layer needs no link-time X11 dependency.
#include "host/platform/sdl/X11Stacking.h"

#include <SDL2/SDL_syswm.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "host/platform/sdl/SdlLibrary.h"

namespace vcl::platform::x11 {

namespace {

// Entry points of Xlib and libXext, looked up by name at run time. Ok is true only when every Xlib
// pointer above it was found; the two shape pointers are optional and SetShape tests them itself.
struct XlibCalls {
  int (*Raise)(Display*, Window) = nullptr;
  Status (*Reconfigure)(Display*, Window, int, unsigned, XWindowChanges*) = nullptr;
  int (*DefaultScreenOf)(Display*) = nullptr;
  int (*Flush)(Display*) = nullptr;
  int (*Ring)(Display*, int) = nullptr;
  XIOErrorHandler (*SetIOErrorHandler)(XIOErrorHandler) = nullptr;
  Bool (*QueryPointer)(Display*, Window, Window*, Window*, int*, int*, int*, int*,
                       unsigned*) = nullptr;
  bool Ok = false;
  // libXext (X Shape extension), optional.
  void (*ShapeRects)(Display*, Window, int, int, int, XRectangle*, int, int, int) = nullptr;
  void (*ShapeMask)(Display*, Window, int, int, int, Pixmap, int) = nullptr;
};

// Built once, on first use, as a function-local static, so every later call gets the same table.
// When libX11 cannot be opened, the table stays empty with Ok false and X11Of refuses every
// window.
const XlibCalls& Xlib() {
  static const XlibCalls calls = [] {
    XlibCalls c;
    // RTLD_NOLOAD first picks up the copy SDL's X11 driver already mapped; the plain open runs
    // only when none is mapped yet.
    void* lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL | RTLD_NOLOAD);
    if (!lib) lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (!lib) return c;
    // The library stays loaded for the life of the process, as SDL keeps it too.
    c.Raise = reinterpret_cast<decltype(c.Raise)>(dlsym(lib, "XRaiseWindow"));
    c.Reconfigure = reinterpret_cast<decltype(c.Reconfigure)>(dlsym(lib, "XReconfigureWMWindow"));
    c.DefaultScreenOf = reinterpret_cast<decltype(c.DefaultScreenOf)>(dlsym(lib, "XDefaultScreen"));
    c.Flush = reinterpret_cast<decltype(c.Flush)>(dlsym(lib, "XFlush"));
    c.Ring = reinterpret_cast<decltype(c.Ring)>(dlsym(lib, "XBell"));
    c.SetIOErrorHandler =
        reinterpret_cast<decltype(c.SetIOErrorHandler)>(dlsym(lib, "XSetIOErrorHandler"));
    c.QueryPointer = reinterpret_cast<decltype(c.QueryPointer)>(dlsym(lib, "XQueryPointer"));
    c.Ok = c.Raise && c.Reconfigure && c.DefaultScreenOf && c.Flush && c.Ring && c.QueryPointer &&
           c.SetIOErrorHandler;
    // libXext is opened the same way; when it or its shape symbols are missing, only SetShape
    // fails.
    void* ext = dlopen("libXext.so.6", RTLD_LAZY | RTLD_LOCAL | RTLD_NOLOAD);
    if (!ext) ext = dlopen("libXext.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (ext) {
      c.ShapeRects = reinterpret_cast<decltype(c.ShapeRects)>(dlsym(ext, "XShapeCombineRectangles"));
      c.ShapeMask = reinterpret_cast<decltype(c.ShapeMask)>(dlsym(ext, "XShapeCombineMask"));
    }
    return c;
  }();
  return calls;
}

// Gives the X display and window behind an SDL window: false for a null window, a window of
// another video driver, or an incomplete Xlib table, and display and window are written only on
// success. SDL_VERSION fills the version SDL_GetWindowWMInfo checks the structure against.
bool X11Of(SDL_Window* w, Display*& display, Window& window) {
  if (!w) return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!Sdl().GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  if (!Xlib().Ok) return false;
  display = info.info.x11.display;
  window = info.info.x11.window;
  return true;
}

}  // namespace

bool RaiseWindow(SDL_Window* w) {
  Display* d;
  Window x;
  if (!X11Of(w, d, x)) return false;
  Xlib().Raise(d, x);
  // Xlib buffers requests; the flush sends this one to the server at once.
  Xlib().Flush(d);
  return true;
}

bool StackBelow(SDL_Window* w, SDL_Window* above) {
  Display* d;
  Window x, sibling;
  // Fails as a whole, before any request is sent, when either window is not an X11 window.
  if (!X11Of(w, d, x) || !X11Of(above, d, sibling)) return false;
  XWindowChanges changes{};
  changes.sibling = sibling;
  changes.stack_mode = Below;
  // Unlike XConfigureWindow, this goes through the window manager for managed (reparented)
  // windows instead of failing with BadMatch.
  Xlib().Reconfigure(d, x, Xlib().DefaultScreenOf(d), CWSibling | CWStackMode, &changes);
  Xlib().Flush(d);
  return true;
}

bool Bell(SDL_Window* anyWindow) {
  Display* d;
  Window x;
  if (!X11Of(anyWindow, d, x)) return false;
  // A percent of 0 rings at the server's base volume.
  Xlib().Ring(d, 0);
  Xlib().Flush(d);
  return true;
}

bool SetShape(SDL_Window* w, const ShapeRect* rects, int count, bool shaped) {
  Display* d;
  Window x;
  if (!X11Of(w, d, x) || !Xlib().ShapeRects || !Xlib().ShapeMask) return false;
  constexpr int ShapeBounding = 0, ShapeSet = 0;  // X Shape extension constants
  // Unshaping goes through the mask call: with no pixmap the bounding shape is removed rather than
  // set to an empty region.
  if (!shaped) {
    Xlib().ShapeMask(d, x, ShapeBounding, 0, 0, 0 /* no mask: the plain rectangle */, ShapeSet);
  } else {
    std::vector<XRectangle> xr;
    xr.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
      const ShapeRect& r = rects[i];
      // X rectangles hold 16-bit signed positions and unsigned sizes; values out of range are
      // clamped, not wrapped: X = 40000 becomes 32767 and W = -5 becomes 0.
      xr.push_back(XRectangle{short(std::clamp(r.X, -32768, 32767)),
                              short(std::clamp(r.Y, -32768, 32767)),
                              static_cast<unsigned short>(std::clamp(r.W, 0, 65535)),
                              static_cast<unsigned short>(std::clamp(r.H, 0, 65535))});
    }
    // ShapeSet replaces the whole bounding shape with these rectangles, and Unsorted makes the
    // server assume no order among them; with a count of 0 the set region is empty.
    Xlib().ShapeRects(d, x, ShapeBounding, 0, 0, xr.data(), int(xr.size()), ShapeSet, Unsorted);
  }
  Xlib().Flush(d);
  return true;
}

// Reads the root coordinates from the raw X event. Other event types, LeaveNotify among them,
// return false and leave x and y untouched.
bool PointerEventRoot(const SDL_SysWMmsg* msg, int& x, int& y) {
  if (!msg || msg->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& e = msg->msg.x11.event;
  switch (e.type) {
    case MotionNotify: x = e.xmotion.x_root; y = e.xmotion.y_root; return true;
    case ButtonPress:
    case ButtonRelease: x = e.xbutton.x_root; y = e.xbutton.y_root; return true;
    case EnterNotify: x = e.xcrossing.x_root; y = e.xcrossing.y_root; return true;
    default: return false;
  }
}

// x and y receive the root-relative position straight from XQueryPointer; the child window,
// window-relative position and button mask are read but not used.
bool QueryPointer(SDL_Window* anyWindow, int& x, int& y) {
  Display* d;
  Window w;
  if (!X11Of(anyWindow, d, w)) return false;
  Window root = 0, child = 0;
  int wx = 0, wy = 0;
  unsigned mask = 0;
  // False only when the pointer is on another screen, where the root position still holds.
  Xlib().QueryPointer(d, w, &root, &child, &x, &y, &wx, &wy, &mask);
  return root != 0;
}

namespace {
// Formatted while the connection is still up, so the handler itself does no formatting or
// allocation and only calls write and _exit.
char gLostDisplayLine[160];
}  // namespace

void ExitOnLostDisplay() {
  // Without a complete Xlib table no handler is installed and Xlib's own stays in place.
  if (!Xlib().Ok) return;
  std::snprintf(gLostDisplayLine, sizeof gLostDisplayLine,
                "%s: the connection to the X server was lost\n", program_invocation_short_name);
  Xlib().SetIOErrorHandler([](Display*) -> int {
    // Writes to descriptor 2 directly, with no stdio buffering; the result is ignored, as nothing
    // can be done if it fails.
    [[maybe_unused]] ssize_t n = write(2, gLostDisplayLine, std::strlen(gLostDisplayLine));
    _exit(1);
  });
}

}  // namespace vcl::platform::x11
