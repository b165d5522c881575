// What the SDL backend's tests share: starting the backend where SDL can start, and reading the
// window framebuffer through SDL's own description of it.
#pragma once
#include <SDL2/SDL.h>

#include <cstdint>
#include <iostream>
#include <memory>

#include "host/platform/sdl/SdlBackend.h"

namespace vcl::platform::test {

// The backend, or null (the reason printed) where SDL cannot start; the caller skips.
inline std::unique_ptr<SdlBackend> StartSdl() {
  try {
    return std::make_unique<SdlBackend>();
  } catch (const EPlatformError& e) {
    std::cerr << "SDL unavailable: " << e.what() << "\n";
    return nullptr;
  }
}

// A framebuffer pixel as 0xRRGGBB, pitch included. Only valid while the framebuffer is current:
// the caller has fetched the back buffer since any resize.
inline std::uint32_t FramebufferPixel(SDL_Window* w, int x, int y) {
  SDL_Surface* fb = SDL_GetWindowSurface(w);
  const auto* row = static_cast<const std::uint8_t*>(fb->pixels) + size_t(y) * fb->pitch;
  return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
}

}  // namespace vcl::platform::test
