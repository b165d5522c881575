// The top-level window the control benchmarks put their scene into, on the headless backend.
#pragma once
#include <memory>

#include "host/platform/headless/HeadlessBackend.h"
#include "host/win/WinUser.h"

namespace benchwin {

// A visible pop-up window of `width` x `height` pixels at 96 dpi, scaled for `ppi`, of a window
// class `className` registered here; the headless backend is set up first when there is none.
inline vcl::HWND TopWindow(const char16_t* className, int width, int height, int ppi) {
  using namespace vcl;
  if (!platform::HasCurrentBackend())
    platform::SetCurrentBackend(std::make_unique<platform::HeadlessBackend>());
  WNDCLASSEXW wc;
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = className;
  RegisterClassExW(&wc);
  const int k = ppi / 96;
  return CreateWindowExW(0, className, u"bench", WS_POPUP | WS_VISIBLE, 0, 0, width * k,
                         height * k, nullptr, nullptr, nullptr, nullptr);
}

// The headless backend (set up first when there is none) showing one primary monitor of 1920 x
// 1080 pixels at 96 dpi, scaled for `ppi`.
inline void HeadlessMonitor(int ppi) {
  using namespace vcl;
  if (!platform::HasCurrentBackend())
    platform::SetCurrentBackend(std::make_unique<platform::HeadlessBackend>());
  auto& headless = dynamic_cast<platform::HeadlessBackend&>(platform::CurrentBackend());
  platform::MonitorInfo m;
  m.Bounds = {0, 0, 1920 * ppi / 96, 1080 * ppi / 96};
  m.WorkArea = m.Bounds;
  m.Dpi = ppi;
  m.Primary = true;
  headless.SetMonitors({m});
}

}  // namespace benchwin
