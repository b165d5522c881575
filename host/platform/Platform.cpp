#include "host/platform/Platform.h"

#include <cstdlib>
#include <string_view>

#include "host/platform/QuitSignals.h"
#include "host/platform/headless/HeadlessBackend.h"
#include "host/platform/sdl/SdlBackend.h"

namespace vcl::platform {

namespace {

bool EnvSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// The process's back end. The signal wake thread may still be running when static
// destructors run, so the slot withdraws the back end from it before destroying it.
struct TBackendSlot {
  std::unique_ptr<Backend> Current;
  ~TBackendSlot() {
    SetQuitWakeTarget(nullptr);
    Current.reset();
  }
};

std::unique_ptr<Backend>& CurrentSlot() {
  static TBackendSlot slot;
  return slot.Current;
}

}  // namespace

std::unique_ptr<Backend> CreateDefaultBackend() {
  const char* choice = std::getenv("KX_BACKEND");
  std::string_view kind = choice ? choice : "";
  if (kind == "headless") return std::make_unique<HeadlessBackend>();
  if (kind == "sdl") return std::make_unique<SdlBackend>();
  if (!kind.empty())
    throw EPlatformError("KX_BACKEND: unknown backend \"" + std::string(kind) +
                         "\" (expected \"sdl\" or \"headless\")");
  if (EnvSet("SDL_VIDEODRIVER") || EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY")) {
    try {
      return std::make_unique<SdlBackend>();
    } catch (const EPlatformError&) {
      // No usable display after all: fall through to the virtual screen.
    }
  }
  return std::make_unique<HeadlessBackend>();
}

Backend& CurrentBackend() {
  std::unique_ptr<Backend>& slot = CurrentSlot();
  if (!slot) {
    slot = CreateDefaultBackend();
    SetQuitWakeTarget(slot.get());
  }
  return *slot;
}

void SetCurrentBackend(std::unique_ptr<Backend> backend) {
  std::unique_ptr<Backend>& slot = CurrentSlot();
  SetQuitWakeTarget(nullptr);
  slot.reset();  // the old one goes first: only one SDL backend may exist at a time
  slot = std::move(backend);
  SetQuitWakeTarget(slot.get());
}

bool HasCurrentBackend() { return CurrentSlot() != nullptr; }

}  // namespace vcl::platform
