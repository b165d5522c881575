// The style engine's painter of the native controls' parts (host/win/ctl/ControlParts.h):
// installed at start-up, it draws each part in the style of its window.
#pragma once

namespace vcl::detail {

// Installs the painter (once; later calls do nothing).
void InstallControlPartPainter();

}  // namespace vcl::detail
