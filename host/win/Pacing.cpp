// Waiting on the backend clock and presenting a window's painted areas at once.
#include "host/win/Pacing.h"

#include <chrono>
#include <thread>

#include "host/platform/headless/HeadlessBackend.h"
#include "host/win/WinInternal.h"

namespace vcl {

void Sleep(DWORD ms) {
  if (auto* headless = dynamic_cast<platform::HeadlessBackend*>(&platform::CurrentBackend()))
    headless->AdvanceClock(ms);
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

BOOL PresentWindow(HWND hwnd) {
  WindowObject* w = Live(hwnd);
  if (!w) return false;
  PresentNow(TopLevelOf(w));
  return true;
}

}  // namespace vcl
