// Loading of the SDL library and its function table (see SdlLibrary.h).
#include "host/platform/sdl/SdlLibrary.h"

#include <dlfcn.h>

#include <string>

#include "host/platform/Platform.h"

namespace vcl::platform {

namespace {

constexpr const char* kSdlLibrary = "libSDL2-2.0.so.0";

template <class F>
void Resolve(void* lib, const char* symbol, F& slot) {
  slot = reinterpret_cast<F>(dlsym(lib, symbol));
  if (!slot) throw EPlatformError(std::string("the SDL library ") + kSdlLibrary + " has no " + symbol);
}

TSdlLibrary Load() {
  // Already loaded (by a program that links SDL itself, say): the same instance is used.
  void* lib = dlopen(kSdlLibrary, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
  if (!lib) lib = dlopen(kSdlLibrary, RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    const char* why = dlerror();
    throw EPlatformError(std::string("cannot load the SDL library ") + kSdlLibrary + ": " +
                         (why ? why : "unknown error"));
  }
  // The library stays loaded for the life of the process: windows, cursors and SDL's own
  // threads outlive any one backend.
  TSdlLibrary t;
#define KX_SDL_RESOLVE(name) Resolve(lib, "SDL_" #name, t.name);
  KX_SDL_FUNCTIONS(KX_SDL_RESOLVE)
#undef KX_SDL_RESOLVE
  Resolve(lib, "SDL_GetWindowWMInfo", t.GetWindowWMInfo);
  t.FlashWindow = reinterpret_cast<decltype(t.FlashWindow)>(dlsym(lib, "SDL_FlashWindow"));
  return t;
}

}  // namespace

const TSdlLibrary& Sdl() {
  static const TSdlLibrary library = Load();
  return library;
}

}  // namespace vcl::platform
