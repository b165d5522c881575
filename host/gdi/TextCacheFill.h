// The text caches' fill, for tests and diagnostics.
#pragma once
#include <cstddef>

namespace vcl {

// How full the text caches are: the shaped runs and the DrawText layouts, each a cache of a
// fixed number of entries that drops the least recently used. A long session fills both; the
// random-input test fills them before it takes its baseline.
struct TTextCacheFill {
  std::size_t Runs = 0, RunCapacity = 0;
  std::size_t Layouts = 0, LayoutCapacity = 0;
};
TTextCacheFill TextCacheFill();

}  // namespace vcl
