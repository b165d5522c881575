// Counts of the window manager's live windows, timers and hooks.
#include "host/win/WindowManagerStats.h"

#include "host/win/WinInternal.h"

namespace vcl {

TWindowManagerCounts WindowManagerCounts() {
  WinState& s = Wm();
  TWindowManagerCounts c;
  for (WindowObject* w : s.Windows)
    if (!w->Dead) ++c.Windows;
  c.Timers = int(s.Timers.size());
  for (HookObject* h : s.Hooks)
    if (!h->Dead) ++c.Hooks;
  return c;
}

}  // namespace vcl
