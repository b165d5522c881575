// The demonstration program: the host and the library's units, the application object, the
// "Glow" style, the main window from its stored description, and the message loop until the
// main window closes.
//
//   kx_demo    the main window on the current display (a virtual screen without one)
#include <cstdio>
#include <exception>

#include "app/Program.h"
#include "host/platform/QuitSignals.h"
#include "host/vcl/Application.h"

int main() {
  // A close request (SIGTERM, SIGINT, SIGHUP) is kept from the first moment on, before the
  // units and the main window take their time to start, and honoured once the loop runs.
  vcl::platform::InstallQuitSignals();
  try {
    kx::TkxUnitsScope units(app::ProgramUnits());
    app::StartProgram();
    vcl::Application->Run();
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kx_demo: %s\n", e.what());
    return 1;
  }
}
