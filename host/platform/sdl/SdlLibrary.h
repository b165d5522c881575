// The SDL library, reached through a table of its functions that is filled when the first SDL
// backend starts. The library (and the audio, video and input libraries it pulls in) is loaded
// then and only then: a headless process never maps it.
#pragma once
#include <SDL2/SDL.h>

// Declared by SDL_syswm.h, which brings Xlib's macros along: only the X11 code includes it.
struct SDL_SysWMinfo;

namespace vcl::platform {

// The functions of SDL the backend calls, each named as in SDL without its prefix.
#define KX_SDL_FUNCTIONS(X)                                                                      \
  X(CaptureMouse) X(ConvertPixels) X(CreateColorCursor) X(CreateRGBSurfaceWithFormatFrom)       \
  X(CreateSystemCursor) X(CreateWindow) X(DestroyWindow) X(EventState) X(FreeCursor)            \
  X(FreeSurface) X(GetClipboardText) X(GetCurrentVideoDriver) X(GetDisplayBounds)               \
  X(GetDisplayDPI) X(GetDisplayName) X(GetDisplayUsableBounds) X(GetError)                      \
  X(GetGlobalMouseState) X(GetModState) X(GetNumVideoDisplays) X(GetTicks64) X(GetTouchDeviceType) X(GetWindowID)     \
  X(GetWindowPosition) X(GetWindowSize) X(GetWindowSurface)                                      \
  X(HasClipboardText) X(HideWindow) X(InitSubSystem) X(IsTextInputActive) X(PollEvent)          \
  X(PushEvent) X(QuitSubSystem) X(RaiseWindow) X(RegisterEvents) X(SetClipboardText)            \
  X(SetCursor) X(SetHint) X(SetTextInputRect) X(SetWindowAlwaysOnTop) X(SetWindowInputFocus)    \
  X(SetWindowModalFor) X(SetWindowOpacity) X(SetWindowPosition) X(SetWindowSize)                \
  X(SetWindowTitle) X(ShowCursor) X(ShowWindow) X(StartTextInput) X(UpdateWindowSurface)        \
  X(UpdateWindowSurfaceRects) X(WaitEventTimeout) X(WarpMouseGlobal) X(free)

struct TSdlLibrary {
#define KX_SDL_POINTER(name) decltype(&::SDL_##name) name = nullptr;
  KX_SDL_FUNCTIONS(KX_SDL_POINTER)
#undef KX_SDL_POINTER
  SDL_bool (*GetWindowWMInfo)(SDL_Window*, SDL_SysWMinfo*) = nullptr;
  decltype(&::SDL_FlashWindow) FlashWindow = nullptr;  // null before SDL 2.0.16
};

// The table, the library loaded on the first call. Throws EPlatformError naming the library
// (or the missing function) when it cannot be loaded.
const TSdlLibrary& Sdl();

}  // namespace vcl::platform
