#include "host/gdi/AppFonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>


namespace vcl {

namespace {
constexpr const char* kAppFontDirs[] = {
    "/usr/share/wine/fonts",
};

// Tahoma's bitmap strikes (8 to 16 pixels) do not keep the outlines' weight: the bold face's
// strikes up to 12 pixels are heavy and wide (a title at 100 % lost its space after a comma),
// its 15- and 16-pixel strikes and all its outlines are barely heavier than the regular face,
// and the regular face's 13- to 16-pixel strikes are thinner than its outlines. So that a text
// has one weight at every density, bold Tahoma is always drawn from the outlines, emboldened,
// and regular Tahoma from its strikes only up to 12 pixels, where they match the outlines.
constexpr const char* kAppFontRules = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <match target="font">
    <test name="family"><string>Tahoma</string></test>
    <test name="weight" compare="more_eq"><const>bold</const></test>
    <edit name="embeddedbitmap" mode="assign"><bool>false</bool></edit>
    <edit name="embolden" mode="assign"><bool>true</bool></edit>
  </match>
  <match target="font">
    <test name="family"><string>Tahoma</string></test>
    <test name="pixelsize" compare="more"><double>12.5</double></test>
    <edit name="embeddedbitmap" mode="assign"><bool>false</bool></edit>
  </match>
</fontconfig>
)";
void LoadAppFonts() {
  FcConfig* config = FcConfigGetCurrent();
  for (const char* dir : kAppFontDirs) FcConfigAppFontAddDir(config, reinterpret_cast<const FcChar8*>(dir));
  FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kAppFontRules), FcTrue);
}

// Not started, being read on the loader thread, or ready.
enum class TAppFontsState { Idle, Loading, Ready };

struct TAppFontsLoad {
  std::mutex Lock;
  TAppFontsState State = TAppFontsState::Idle;
  std::atomic<bool> Ready{false};  // lets EnsureAppFonts return without the lock once done
  std::thread Loader;
  ~TAppFontsLoad() {
    if (Loader.joinable()) Loader.join();
  }
};

TAppFontsLoad& AppFontsLoad() {
  static TAppFontsLoad load;
  return load;
}
}  // namespace

void ReloadAppFonts() {
  EnsureAppFonts();
  LoadAppFonts();
}

void PrepareAppFontsInBackground() {
  TAppFontsLoad& l = AppFontsLoad();
  std::lock_guard<std::mutex> hold(l.Lock);
  if (l.State != TAppFontsState::Idle) return;
  try {
    l.Loader = std::thread(LoadAppFonts);
    l.State = TAppFontsState::Loading;
  } catch (const std::system_error&) {
    // No thread to be had: EnsureAppFonts reads the configuration itself when it is needed.
  }
}

void EnsureAppFonts() {
  TAppFontsLoad& l = AppFontsLoad();
  if (l.Ready.load(std::memory_order_acquire)) return;
  std::lock_guard<std::mutex> hold(l.Lock);
  if (l.State == TAppFontsState::Loading)
    l.Loader.join();
  else if (l.State == TAppFontsState::Idle)
    LoadAppFonts();
  l.State = TAppFontsState::Ready;
  l.Ready.store(true, std::memory_order_release);
}

}  // namespace vcl
