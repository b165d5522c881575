// kxview: a live preview of a window description. It opens the description in a real window
// and reads it again whenever the file changes on disk, so a person writing one by hand sees
// each change at once; a mistake in the file is shown inside the window, over the last good
// picture, instead of ending the program.
//
//   kxview [--style NAME] [--dpi N] FILE.dfm        a real window until it is closed
//   kxview -o OUT.png [--style NAME] [--dpi N] FILE  rendered on the virtual screen to PNG
//   --skip-unknown                                 passes over what the host does not know
//
// Keys in the window: F5 reads the file again, F6 / Shift+F6 the next / previous style,
// F7 / Shift+F7 a higher / lower density.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "kexora/kexora.h"
#include "host/classes/Filer.h"
#include "tools/preview/FormPreview.h"

namespace {

using namespace vcl;

const char* const kUsage =
    "Usage: kxview [options] FILE\n"
    "Shows the window description FILE (text or binary form) in a window and shows it again\n"
    "whenever the file changes; a mistake in it is shown in the window.\n"
    "\n"
    "  --style NAME    the style to start in (default: Glow)\n"
    "  --dpi N         the density to show the window at, 48 to 960 pixels per inch\n"
    "                  (default: the monitor's)\n"
    "  -o, --out FILE  render once on the virtual screen to the PNG FILE and stop; exits\n"
    "                  with 1 when the description has a mistake (the PNG then shows it)\n"
    "  --skip-unknown  pass over the properties, classes, handlers and references the host\n"
    "                  does not know instead of stopping, and print each read what was skipped\n"
    "  -h, --help      print this text and stop\n"
    "\n"
    "In the window: F5 reads the file again, F6 and Shift+F6 switch to the next and previous\n"
    "style, F7 and Shift+F7 to a higher and lower density.\n";

struct TOptions {
  std::string File, Out, Style = "Glow";
  int Dpi = 0;
};

// The densities F7 steps through, in pixels per inch.
constexpr int kDensities[] = {96, 120, 144, 168, 192, 240};

// The next density above `now` (step > 0) or below it, staying at the ends of the list.
int StepDensity(int now, int step) {
  if (step > 0) {
    for (int d : kDensities)
      if (d > now) return d;
    return kDensities[std::size(kDensities) - 1];
  }
  for (auto it = std::rbegin(kDensities); it != std::rend(kDensities); ++it)
    if (*it < now) return *it;
  return kDensities[0];
}

void StepStyle(int step) {
  const std::vector<String> names = TStyleManager::StyleNames();
  if (names.empty()) return;
  const String now = TStyleManager::ActiveStyle() ? TStyleManager::ActiveStyle()->Name() : String();
  auto at = std::find(names.begin(), names.end(), now);
  const int count = int(names.size());
  const int i = at == names.end() ? 0 : (int(at - names.begin()) + step + count) % count;
  TStyleManager::SetStyle(names[size_t(i)]);
}

int Run(const TOptions& o) {
  kx::TkxLibrary library;
  Application->Initialize();
  if (!TStyleManager::TrySetStyle(Utf8ToString(o.Style), false))
    std::fprintf(stderr, "kxview: unknown style '%s', going on in %s\n", o.Style.c_str(),
                 StringToUtf8(TStyleManager::ActiveStyle()->Name()).c_str());
  kxtools::RegisterPreviewFormHooks();
  kxtools::TFormPreview preview(o.File);
  preview.SetDensity(o.Dpi);
  const bool good = preview.Reload();
  if (!preview.Error().empty()) std::fprintf(stderr, "kxview: %s\n", preview.Error().c_str());
  if (!o.Out.empty()) {
    SettleHeadless();
    SaveWindowPng(preview.Form(), o.Out);
    return good ? 0 : 1;
  }

  preview.OnClose = [](TObject*) { Application->Terminate(); };
  Application->OnMessage = [&preview](MSG& msg, bool& handled) {
    if (msg.message != WM_KEYDOWN) return;
    const bool back = GetKeyState(VK_SHIFT) < 0;
    switch (msg.wParam) {
      case VK_F5: preview.Reload(); break;
      case VK_F6: StepStyle(back ? -1 : 1); break;
      case VK_F7: {
        const int now = preview.Density() ? preview.Density() : preview.Form()->CurrentPPI();
        preview.SetDensity(StepDensity(now, back ? -1 : 1));
        break;
      }
      default: return;
    }
    // Reloading frees the window the key was meant for.
    handled = true;
  };
  TTimer watch(nullptr);
  watch.SetInterval(60);
  watch.SetOnTimer([&preview](TObject*) {
    if (preview.CheckFile() && !preview.Error().empty())
      std::fprintf(stderr, "kxview: %s\n", preview.Error().c_str());
  });
  Application->Run();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  TOptions o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 < argc) return argv[++i];
      std::fprintf(stderr, "kxview: %s needs a value\n", a.c_str());
      std::exit(2);
    };
    if (a == "-h" || a == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (a == "--style") {
      o.Style = value();
    } else if (a == "--dpi") {
      const std::string v = value();
      char* end = nullptr;
      const long dpi = std::strtol(v.c_str(), &end, 10);
      if (v.empty() || *end || dpi < 48 || dpi > 960) {
        std::fprintf(stderr, "kxview: --dpi: '%s' is not a density from 48 to 960\n", v.c_str());
        return 2;
      }
      o.Dpi = int(dpi);
    } else if (a == "-o" || a == "--out") {
      o.Out = value();
    } else if (a == "--skip-unknown") {
      SetReaderSkipsUnknown(true);
    } else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "kxview: unknown option '%s'\n(kxview --help shows the options)\n", a.c_str());
      return 2;
    } else if (!o.File.empty()) {
      std::fprintf(stderr, "kxview: more than one FILE: '%s' and '%s'\n", o.File.c_str(), a.c_str());
      return 2;
    } else {
      o.File = a;
    }
  }
  if (o.File.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (!o.Out.empty()) UseHeadlessScreen(o.Dpi ? o.Dpi : 96);
  try {
    return Run(o);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kxview: %s\n", e.what());
    return 1;
  }
}
