// Running windows without a display: the virtual screen, settling it, and window pictures.
#include "host/vcl/Headless.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "host/gdi/Codecs.h"
#include "host/platform/headless/HeadlessBackend.h"
#include "host/vcl/Application.h"
#include "host/vcl/Controls.h"
#include "host/win/WinInternal.h"

namespace vcl {

namespace {
// Returns the running backend only when it is the headless one. When no backend has started, or a
// different backend is running, it returns nullptr, so every caller treats both cases the same
// way.
platform::HeadlessBackend* Headless() {
  if (!platform::HasCurrentBackend()) return nullptr;
  return dynamic_cast<platform::HeadlessBackend*>(&platform::CurrentBackend());
}
}  // namespace

void UseHeadlessScreen(int dpi) {
  // Out-of-range values are clamped, e.g. 30 becomes 48 and 2000 becomes 960. The three variables
  // are overwritten on each call, and only a backend started afterwards reads them.
  dpi = std::clamp(dpi, 48, 960);
  setenv("KX_BACKEND", "headless", 1);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("KX_DPI", std::to_string(dpi).c_str(), 1);
}

bool HeadlessScreenActive() { return Headless() != nullptr; }

void SettleHeadless(int ms) {
  Application->ProcessMessages();
  platform::HeadlessBackend* screen = Headless();
  if (!screen) return;
  // Virtual time advances in 10 ms steps, with the queue handled after each step: 400 gives 40
  // steps. A value that is not a multiple of 10 rounds up (25 gives 3 steps, 30 ms), and zero or
  // less handles the queue only once.
  for (int t = 0; t < ms; t += 10) {
    screen->AdvanceClock(10);
    Application->ProcessMessages();
  }
}

void SaveWindowPng(TWinControl* control, const std::string& path) {
  platform::HeadlessBackend* screen = Headless();
  if (!screen) throw Exception(path + ": window pictures need the virtual screen (UseHeadlessScreen)");
  if (!control || !control->HandleAllocated())
    throw Exception(path + ": the control has no window to picture");
  HWND window = control->Handle();
  // Children draw into their top-level window's surface, so the pixels are read from that surface.
  HWND root = GetAncestor(window, GA_ROOT);
  if (!root || !root->Surface) throw Exception(path + ": the window has no surface to picture");
  const platform::PixelView px = screen->SurfacePixels(root->Surface->Id);
  // The control's rectangle in its top-level window's surface, which starts at that window's
  // top-left corner.
  TRect r, rootRect;
  GetWindowRect(window, &r);
  GetWindowRect(root, &rootRect);
  // Converts from screen coordinates to surface coordinates, whose origin is the root window's
  // top-left corner.
  r.Offset(-rootRect.Left, -rootRect.Top);
  TRect cut;
  // Clipping to the surface keeps only the visible part of a control that lies partly outside its
  // window.
  IntersectRect(cut, r, TRect(0, 0, px.Width, px.Height));
  if (cut.IsEmpty()) throw Exception(path + ": the window has no area to picture");
  // Row `cut.Top` starts `StrideWords` 32-bit words per row into the surface. The encoder keeps
  // the same stride, so it reads the cut rectangle without copying it.
  const std::uint32_t* first = px.Pixels + std::size_t(cut.Top) * std::size_t(px.StrideWords) + std::size_t(cut.Left);
  const std::vector<Byte> png = EncodePng(first, cut.Width(), cut.Height(), px.StrideWords, pcFastest, pauIgnore);
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f || !f.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size())) || !f.flush())
    throw Exception(path + ": cannot write the PNG file (" + std::strerror(errno) + ")");
}

}  // namespace vcl
