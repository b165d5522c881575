// Counts of what the window manager holds alive: windows, timers and hooks. Tests compare
// them before and after a run to find windows, timers or hooks that were never released.
#pragma once

namespace vcl {

struct TWindowManagerCounts {
  int Windows = 0;  // live windows (the desktop and the message-only root included)
  int Timers = 0;   // window and thread timers, system timers (caret blink) included
  int Hooks = 0;    // installed hooks not yet removed
  bool operator==(const TWindowManagerCounts&) const = default;
};

TWindowManagerCounts WindowManagerCounts();

}  // namespace vcl
