// kxshot: renders a window headlessly to a PNG, whole window including its frame, in a
// chosen style and density, optionally after a scripted sequence of input.
//
//   kxshot [options] [FILE]
//
// Without FILE it shows the demo's main window; with FILE, the stored window description in
// it (text or binary form) on a plain form. See Usage() for the options.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/Program.h"
#include "advanced/kxAdvancedPager.h"
#include "advanced/kxModernControls.h"
#include "app/Unit1.h"
#include "controls/kxControls.h"
#include "forms/kxMenuBarFormStyleHook.h"
#include "forms/kxStyledForm.h"
#include "host/classes/Filer.h"
#include "host/classes/TypInfo.h"
#include "host/gdi/Codecs.h"
#include "host/platform/VirtualKeys.h"
#include "host/platform/headless/HeadlessBackend.h"
#include "host/rtl/Resources.h"
#include "host/themes/StyleManager.h"
#include "host/vcl/Application.h"
#include "host/vcl/ColorDialog.h"
#include "host/vcl/DataModules.h"
#include "host/vcl/Screen.h"
#include "forms/kxColorDialog.h"
#include "host/vcl/StdCtrls.h"
#include "host/win/PlatformFacts.h"
#include "host/win/WinInternal.h"
#include "host/win/ctl/Menus.h"
#include "images/kxGPVirtualImageList.h"
#include "tools/preview/FormPreview.h"
#include "tools/screenshot/ShotClock.h"

namespace {

using namespace vcl;

const char* const kUsage =
    "Usage: kxshot [options] [FILE]\n"
    "Renders a window headlessly to a PNG, the whole window including its frame.\n"
    "\n"
    "  FILE              a stored window description (text or binary form) shown on a\n"
    "                    plain form; without it, the demo's main window. A folder: each\n"
    "                    description in it (*.dfm), shot to OUT-NAME.png, and a line per file;\n"
    "                    its data modules are read first (not shot), for the forms naming them\n"
    "  --skip-unknown    pass over the properties, classes, handlers and references the\n"
    "                    host does not know instead of stopping, and print per file what\n"
    "                    was skipped\n"
    "  --form CLASS      a form class of the library built from its own stored description\n"
    "                    (TkxColorDlgFrm, the colour dialog, say) instead of FILE\n"
    "  --style NAME      the style to render in (default: Glow)\n"
    "  --dpi N           the monitor's pixels per inch, 48 to 960 (default: 96)\n"
    "  --page N          show page N (from 0) of the window's pager or page viewer first\n"
    "  --now YYYY-MM-DD  fix the clock at noon of that day (today in calendars, say)\n"
    "  --hover NAME      move the mouse onto the middle of the named control; NAME:X,Y\n"
    "                    onto that point of its client area (a tab, say)\n"
    "  --click NAME      click the middle of the named control (or NAME:X,Y)\n"
    "  --type NAME:TEXT  focus the named control and type TEXT\n"
    "  --hint            wait for the hint of what the mouse is over (after --hover): the\n"
    "                    virtual clock runs past the application's hint pause\n"
    "  --key VK          press and release a key: a number (13, 0x0D) or a name (VK_RETURN,\n"
    "                    VK_TAB, VK_F1, A ...), held with Shift+, Ctrl+ or Alt+ before it\n"
    "  --maximize        maximise the window (it is then shot as its monitor shows it); a\n"
    "                    shadowed window (--shadow) the way its styled form maximises it\n"
    "  --shadow          desktop composition on, and the window's styled form in its\n"
    "                    shadowed borderless mode with the resize frame around it\n"
    "  --mdi-child FILE  after showing the window (a multiple-document frame), show the\n"
    "                    child form FILE describes in it; repeatable, the last one active\n"
    "  --execute NAME    run the named dialog component (TkxColorDialog, TColorDialog)\n"
    "  --modal           shoot the modal window (a dialog) the input steps open, once it has\n"
    "                    settled, instead of the window; it is then closed with Cancel\n"
    "  --inactive        another window takes the activation before the capture\n"
    "  --menu N          after the steps, click item N (from 0) of the window's menu bar and\n"
    "                    shoot the window with the item's drop-down open\n"
    "  --popup NAME      after the steps, click the named control (a button with a\n"
    "                    drop-down menu, say) and shoot the window with the pop-up menu open\n"
    "  -o, --out FILE    the PNG to write (default: kxshot.png)\n"
    "  --list-styles     print the style names and stop\n"
    "  -h, --help        print this text and stop\n"
    "\n"
    "Input steps run in the order given; the window settles (timers and animations run on\n"
    "the virtual clock) after each. Event handlers named in FILE are left unbound, but for\n"
    "MessageDlgClick and the frame bar's FrameBarCreateFrame and FrameBarDestroyFrame.\n";

struct TStep {
  enum TKind { Hover, Click, Type, Key, Hint, Execute, Maximize } Kind;
  std::string Target;  // control name, or the key for Key
  std::string Text;    // for Type
};

struct TOptions {
  std::string Style = "Glow";
  int Dpi = 96;
  int Page = -1;
  // The fixed clock (0: the system's).
  double Now = 0;
  int Menu = -1;  // the menu-bar item whose drop-down is shot open
  std::string Popup;  // the control whose click opens the pop-up menu that is shot open
  std::vector<TStep> Steps;
  std::string Out = "kxshot.png";
  std::string File;
  std::string FormClass;
  std::vector<std::string> MdiChildren;
  bool Modal = false;
  bool ListStyles = false;
  bool Inactive = false;
  bool Shadow = false;
  bool SkipUnknown = false;
};

// A command-line mistake: reported with the usage hint and exit code 2.
struct TUsageError {
  std::string Message;
};

int ParseInt(const std::string& text, const char* what) {
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 0);
  if (text.empty() || *end || errno || v < -2147483647L || v > 2147483647L)
    throw TUsageError{std::string(what) + ": '" + text + "' is not a number"};
  return int(v);
}

// ---- keys ------------------------------------------------------------------------------------

// The modifiers in front of a key ("Shift+Ctrl+VK_DOWN"), taken off `key`.
std::vector<std::uint16_t> TakeModifiers(std::string& key) {
  std::vector<std::uint16_t> held;
  for (;;) {
    const auto plus = key.find('+');
    if (plus == std::string::npos || plus + 1 == key.size()) return held;
    std::string name;
    for (char c : key.substr(0, plus)) name += char(std::tolower(static_cast<unsigned char>(c)));
    if (name == "shift") held.push_back(0x10);
    else if (name == "ctrl") held.push_back(0x11);
    else if (name == "alt") held.push_back(0x12);
    else throw TUsageError{"--key: '" + key.substr(0, plus) + "' is no modifier (Shift, Ctrl, Alt)"};
    key.erase(0, plus + 1);
  }
}

std::uint16_t ParseKey(std::string key) {
  TakeModifiers(key);
  struct TName {
    const char* Name;
    std::uint16_t Vk;
  };
  static const TName names[] = {
      {"VK_BACK", 0x08},   {"VK_TAB", 0x09},    {"VK_RETURN", 0x0D}, {"VK_SHIFT", 0x10},
      {"VK_CONTROL", 0x11}, {"VK_MENU", 0x12},  {"VK_ESCAPE", 0x1B}, {"VK_SPACE", 0x20},
      {"VK_PRIOR", 0x21},  {"VK_NEXT", 0x22},   {"VK_END", 0x23},    {"VK_HOME", 0x24},
      {"VK_LEFT", 0x25},   {"VK_UP", 0x26},     {"VK_RIGHT", 0x27},  {"VK_DOWN", 0x28},
      {"VK_INSERT", 0x2D}, {"VK_DELETE", 0x2E}, {"VK_APPS", 0x5D},
  };
  std::string upper;
  for (char c : key) upper += char(std::toupper(static_cast<unsigned char>(c)));
  for (const TName& n : names)
    if (upper == n.Name) return n.Vk;
  if (upper.size() >= 5 && upper.compare(0, 4, "VK_F") == 0) {
    int f = std::atoi(upper.c_str() + 4);
    if (f >= 1 && f <= 24 && upper == "VK_F" + std::to_string(f)) return std::uint16_t(0x6F + f);
  }
  if (upper.size() == 1 && std::isalnum(static_cast<unsigned char>(upper[0])))
    return std::uint16_t(upper[0]);
  if (!key.empty() && std::isdigit(static_cast<unsigned char>(key[0]))) {
    int v = ParseInt(key, "--key");
    if (v >= 1 && v <= 254) return std::uint16_t(v);
  }
  throw TUsageError{"--key: '" + key + "' is no virtual key"};
}

TOptions ParseArgs(int argc, char** argv) {
  TOptions o;
  auto value = [&](int& i, const char* opt) -> std::string {
    if (i + 1 >= argc) throw TUsageError{std::string(opt) + " needs a value"};
    return argv[++i];
  };
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "-h" || a == "--help") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    } else if (a == "--form") {
      o.FormClass = value(i, "--form");
    } else if (a == "--style") {
      o.Style = value(i, "--style");
    } else if (a == "--dpi") {
      o.Dpi = ParseInt(value(i, "--dpi"), "--dpi");
      if (o.Dpi < 48 || o.Dpi > 960)
        throw TUsageError{"--dpi: " + std::to_string(o.Dpi) + " is outside 48 to 960"};
    } else if (a == "--page") {
      o.Page = ParseInt(value(i, "--page"), "--page");
      if (o.Page < 0) throw TUsageError{"--page: pages count from 0"};
    } else if (a == "--now") {
      const std::string v = value(i, "--now");
      if (!shot::ParseShotDay(v.c_str(), o.Now))
        throw TUsageError{"--now: '" + v + "' is not a date YYYY-MM-DD"};
    } else if (a == "--hover") {
      o.Steps.push_back({TStep::Hover, value(i, "--hover"), {}});
    } else if (a == "--hint") {
      o.Steps.push_back({TStep::Hint, {}, {}});
    } else if (a == "--click") {
      o.Steps.push_back({TStep::Click, value(i, "--click"), {}});
    } else if (a == "--type") {
      std::string v = value(i, "--type");
      size_t colon = v.find(':');
      if (colon == std::string::npos || colon == 0)
        throw TUsageError{"--type: '" + v + "' is not NAME:TEXT"};
      o.Steps.push_back({TStep::Type, v.substr(0, colon), v.substr(colon + 1)});
    } else if (a == "--key") {
      std::string key = value(i, "--key");
      ParseKey(key);  // a mistake is told before anything runs
      o.Steps.push_back({TStep::Key, key, {}});
    } else if (a == "--popup") {
      o.Popup = value(i, "--popup");
    } else if (a == "--menu") {
      o.Menu = ParseInt(value(i, "--menu"), "--menu");
      if (o.Menu < 0) throw TUsageError{"--menu: items count from 0"};
    } else if (a == "-o" || a == "--out") {
      o.Out = value(i, a.c_str());
    } else if (a == "--maximize") {
      o.Steps.push_back({TStep::Maximize, {}, {}});
    } else if (a == "--mdi-child") {
      o.MdiChildren.push_back(value(i, "--mdi-child"));
    } else if (a == "--execute") {
      o.Steps.push_back({TStep::Execute, value(i, "--execute"), {}});
    } else if (a == "--modal") {
      o.Modal = true;
    } else if (a == "--inactive") {
      o.Inactive = true;
    } else if (a == "--shadow") {
      o.Shadow = true;
    } else if (a == "--skip-unknown") {
      o.SkipUnknown = true;
    } else if (a == "--list-styles") {
      o.ListStyles = true;
    } else if (!a.empty() && a[0] == '-') {
      throw TUsageError{"unknown option '" + a + "'"};
    } else if (!o.File.empty()) {
      throw TUsageError{"more than one FILE: '" + o.File + "' and '" + a + "'"};
    } else {
      o.File = a;
    }
  }
  return o;
}

// ---- the window ------------------------------------------------------------------------------

TCustomForm* LoadDescription(const std::string& path, kxtools::TFormRole role = kxtools::TFormRole::MainForm) {
  const kxtools::TDescription d = kxtools::ReadDescription(path);
  if (d.DataModule)
    throw Exception(path + ": a data module has no window to show (give its folder: the forms in it "
                           "are shown with the data modules read first)");
  for (const String& name : d.DroppedHandlers)
    std::fprintf(stderr, "kxshot: %s: handler %s left unbound\n", path.c_str(), StringToUtf8(name).c_str());
  // The application's main form, as in a program (application-wide hint settings, for one,
  // are looked up on it).
  return kxtools::CreatePreviewForm(d, role);
}

// What the readers skipped since the last report, under the file's line.
void ReportSkips(const std::string& path, const std::string& outcome) {
  const std::vector<String> skipped = TakeReaderSkips();
  std::printf("%s: %s%s\n", path.c_str(), outcome.c_str(),
              skipped.empty() ? "" : (", skipped " + std::to_string(skipped.size()) + ":").c_str());
  for (const String& s : skipped) std::printf("  %s\n", StringToUtf8(s).c_str());
}

// A registered form class, created as the program would: its constructor, then the reading of
// its stored description, the scaling and OnCreate.
TCustomForm* CreateFormOfClass(const std::string& name) {
  const TClass* cls = nullptr;
  try {
    cls = FindClass(Utf8ToString(name));
  } catch (const EClassNotFound&) {
    throw Exception("--form: no class named '" + name + "' is registered");
  }
  if (!cls->InheritsFrom(&TCustomForm::Class) || !cls->CanCreate())
    throw Exception("--form: " + name + " is not a form class that can be created");
  auto* form = static_cast<TCustomForm*>(cls->Create(Application));
  form->AfterConstruction();
  return form;
}

platform::HeadlessBackend& Headless() {
  return dynamic_cast<platform::HeadlessBackend&>(platform::CurrentBackend());
}

// Handles what is queued and lets timers and animations run for `ms` of virtual time.
void Settle(int ms = 400) {
  Application->ProcessMessages();
  for (int t = 0; t < ms; t += 10) {
    Headless().AdvanceClock(10);
    Application->ProcessMessages();
  }
}

TComponent* FindNamed(TComponent* root, StringView name) {
  if (TComponent* c = root->FindComponent(name)) return c;
  for (int i = 0; i < root->ComponentCount(); ++i)
    if (TComponent* c = FindNamed(root->Components(i), name)) return c;
  return nullptr;
}

TControl* FindControlNamed(TCustomForm* form, const std::string& name, const char* step) {
  TComponent* c = FindNamed(form, Utf8ToString(name));
  if (!c) throw Exception(std::string(step) + ": the window has no component named '" + name + "'");
  auto* control = dynamic_cast<TControl*>(c);
  if (!control)
    throw Exception(std::string(step) + ": '" + name + "' is a " + StringToUtf8(c->ClassName()) +
                    ", not a control");
  if (!control->IsShowing())
    throw Exception(std::string(step) + ": the control '" + name + "' is not showing");
  return control;
}

TPoint MiddleOnScreen(TControl* c) { return c->ClientToScreen(TPoint(c->Width() / 2, c->Height() / 2)); }

// The screen point of a step's target: "NAME" is the middle of the control, "NAME:X,Y" a point
// in its client coordinates (a tab of a pager, say), which must lie inside the control.
TPoint TargetOnScreen(TCustomForm* form, const std::string& target, const char* step) {
  const auto colon = target.rfind(':');
  if (colon == std::string::npos) return MiddleOnScreen(FindControlNamed(form, target, step));
  TControl* c = FindControlNamed(form, target.substr(0, colon), step);
  const std::string point = target.substr(colon + 1);
  const auto comma = point.find(',');
  if (comma == std::string::npos)
    throw Exception(std::string(step) + ": '" + target + "': the point is not X,Y");
  const int x = ParseInt(point.substr(0, comma), step), y = ParseInt(point.substr(comma + 1), step);
  if (x < 0 || y < 0 || x >= c->Width() || y >= c->Height())
    throw Exception(std::string(step) + ": '" + target + "': the point lies outside the control (" +
                    std::to_string(c->Width()) + " x " + std::to_string(c->Height()) + ")");
  return c->ClientToScreen(TPoint(x, y));
}

void RunStep(TCustomForm* form, const TStep& s) {
  switch (s.Kind) {
    case TStep::Hover: {
      TPoint p = TargetOnScreen(form, s.Target, "--hover");
      Headless().InjectMouseMove(p.X, p.Y);
      break;
    }
    case TStep::Click: {
      TPoint p = TargetOnScreen(form, s.Target, "--click");
      Headless().InjectMouseMove(p.X, p.Y);
      Application->ProcessMessages();
      Headless().InjectClick(p.X, p.Y);
      break;
    }
    case TStep::Type: {
      auto* w = dynamic_cast<TWinControl*>(FindControlNamed(form, s.Target, "--type"));
      if (!w || !w->CanFocus())
        throw Exception("--type: the control '" + s.Target + "' cannot take the focus");
      w->SetFocus();
      Application->ProcessMessages();
      Headless().InjectText(s.Text);
      break;
    }
    case TStep::Hint:
      // The settle after a step is shorter than the hint pause: the pause runs out here, and
      // a fade-in has time to finish.
      Settle(Application->HintPause() + 400);
      break;
    case TStep::Maximize:
      if (kx::TkxStyledForm* styled = kx::FindStyledForm(form); styled && styled->DWMClientShadow())
        styled->DWMClientMaximize();
      else
        form->SetWindowState(wsMaximized);
      break;
    case TStep::Execute: {
      TComponent* c = FindNamed(form, Utf8ToString(s.Target));
      if (auto* d = dynamic_cast<kx::TkxColorDialog*>(c)) d->Execute();
      else if (auto* h = dynamic_cast<TColorDialog*>(c)) h->Execute();
      else throw Exception("--execute: the window has no dialog component named '" + s.Target + "'");
      break;
    }
    case TStep::Key: {
      std::string key = s.Target;
      const std::vector<std::uint16_t> held = TakeModifiers(key);
      for (std::uint16_t m : held) Headless().InjectKey(m, true);
      std::uint16_t vk = ParseKey(key);
      Headless().InjectKey(vk, true);
      Application->ProcessMessages();
      Headless().InjectKey(vk, false);
      for (auto m = held.rbegin(); m != held.rend(); ++m) Headless().InjectKey(*m, false);
      break;
    }
  }
  Settle();
}

// Shows page N of the first pager: a component that publishes ActivePageIndex, the advanced
// pager's TabIndex, or the page viewer's PageIndex.
void ShowPage(TCustomForm* form, int page) {
  std::vector<TComponent*> pending{form};
  while (!pending.empty()) {
    TComponent* c = pending.back();
    pending.pop_back();
    const Char* prop = GetPropInfo(c->ClassType(), u"ActivePageIndex") ? u"ActivePageIndex"
                       : c->ClassType()->InheritsFrom(&kx::TkxAdvancedPager::Class) ? u"TabIndex"
                       : c->ClassType()->InheritsFrom(&kx::TkxPageViewer::Class)    ? u"PageIndex"
                                                                                      : nullptr;
    if (prop) {
      SetPropValue(c, prop, TPropValue(Int64(page)));
      Int64 now = std::get<Int64>(GetPropValue(c, prop));
      if (now != page)
        throw Exception("--page: " + StringToUtf8(c->Name()) + " has no page " + std::to_string(page));
      return;
    }
    for (int i = c->ComponentCount() - 1; i >= 0; --i) pending.push_back(c->Components(i));
  }
  throw Exception("--page: the window has no pager");
}

// Whether a top-level window belongs in the shot of `form`: one of its owned windows (the
// owner chain leads to the form, or to a window inside it), or an unowned pop-up.
bool IsPopupOf(HWND h, HWND form) {
  HWND owner = GetWindow(h, GW_OWNER);
  if (!owner) return (DWORD(GetWindowLongW(h, GWL_STYLE)) & WS_POPUP) != 0;
  for (HWND o = owner; o; o = GetWindow(o, GW_OWNER)) {
    if (o == form || IsChild(form, o)) return true;
    if (!(DWORD(GetWindowLongW(o, GWL_STYLE)) & WS_POPUP)) break;
  }
  return false;
}

// ---- the PNG files -----------------------------------------------------------------------------

void WritePngFile(const std::string& path, const std::vector<Byte>& png) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f || !f.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size())) || !f.flush())
    throw Exception(path + ": cannot write the PNG file (" + std::strerror(errno) + ")");
}

// A shot is written on every run and looked at once: it is compressed for speed, and shown
// opaque.
void WriteShot(const std::uint32_t* pixels, int width, int height, int strideWords, const std::string& out) {
  WritePngFile(out, EncodePng(pixels, width, height, strideWords, pcFastest, pauIgnore));
}

// A window's surface as it shows: opaque, encoded straight from its back buffer (a copy of a
// whole window is a fresh buffer of several MiB, its page faults a good part of a shot's time).
void ShootSurface(platform::SurfaceId id, const std::string& out) {
  const platform::PixelView px = Headless().SurfacePixels(id);
  if (px.Width <= 0 || px.Height <= 0) throw Exception("the window has no area to capture");
  WriteShot(px.Pixels, px.Width, px.Height, px.StrideWords, out);
}

// The part of the screen inside `area` (screen pixels, cut to the screen), as a person sees it:
// a window with the pop-ups open over it.
void ShootScreen(const TRect& area, const std::string& out) {
  const platform::PixelBuffer px = Headless().CaptureScreen();
  TRect cut;
  IntersectRect(cut, area, TRect(px.Left, px.Top, px.Left + px.Width, px.Top + px.Height));
  if (cut.IsEmpty()) throw Exception("the area to capture lies outside the screen");
  const size_t first = size_t(cut.Top - px.Top) * size_t(px.Width) + size_t(cut.Left - px.Left);
  WriteShot(px.Pixels.data() + first, cut.Width(), cut.Height(), px.Width, out);
}

// Writes the window, and the pop-ups open over it, to `out`.
void Capture(HWND window, const std::string& out) {
  if (!window->Surface) throw Exception("the window has no surface to capture");
  struct TOpen {
    HWND Form;
    TRect Area;
    bool Any = false;
  } open{window, {}};
  GetWindowRect(window, &open.Area);
  EnumWindows(
      [](HWND h, LPARAM lp) {
        auto* o = reinterpret_cast<TOpen*>(lp);
        if (h != o->Form && IsWindowVisible(h) && IsPopupOf(h, o->Form)) {
          TRect r;
          GetWindowRect(h, &r);
          UnionRect(o->Area, o->Area, r);
          o->Any = true;
        }
        return BOOL(true);
      },
      reinterpret_cast<LPARAM>(&open));
  // A maximised window hangs its frame over its monitor's work area: what the work area shows.
  if (IsZoomed(window)) {
    MONITORINFO mi;
    mi.cbSize = sizeof(mi);
    if (GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &mi))
      IntersectRect(open.Area, open.Area, mi.rcWork);
    open.Any = true;
  }
  if (open.Any)
    ShootScreen(open.Area, out);
  else
    ShootSurface(window->Surface->Id, out);
}

// --modal: while a modal window runs, every idle moment shoots it again (the last shot shows it
// settled: its timers and animations run on the virtual clock between idles); after enough of
// them, or when nothing is left to happen, the modal loop ends.
struct TModalShot : TObject {
  std::string Out;
  bool Taken = false;
  int Idles = 0;
  void Idle(TObject*, bool&) {
    for (int i = 0; i < Screen->FormCount(); ++i) {
      TCustomForm* f = Screen->Forms(i);
      if (!f->FormState().Contains(fsModal) || !f->Visible()) continue;
      Capture(f->Handle(), Out);
      Taken = true;
      if (++Idles >= 40) f->SetModalResult(mrCancel);
      return;
    }
  }
};

// The menu-bar drop-down is open only inside its menu loop: the shot is taken when the loop
// first idles (WM_ENTERIDLE to the form), and the menu is then closed.
struct TMenuShot {
  static inline WNDPROC Old = nullptr;
  static inline std::string Out;
  static inline bool Taken = false;
  static LRESULT Proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_ENTERIDLE && !Taken) {
      Taken = true;
      Settle(0);
      Capture(h, Out);
      EndMenu();
      // A styled bar stays in keyboard menu mode after a cancelled drop-down: Escape ends it.
      PostMessageW(h, WM_KEYDOWN, VK_ESCAPE, 0);
    }
    return CallWindowProcW(Old, h, m, wp, lp);
  }
};

void ShootWithMenu(TCustomForm* form, int item, const std::string& out) {
  HWND window = form->Handle();
  TRect wr;
  GetWindowRect(window, &wr);
  TPoint at;
  auto* hook = dynamic_cast<kx::TkxFormMenuBar*>(TStyleManager::StyleHookOf(form));
  auto* formHook = dynamic_cast<TFormStyleHook*>(TStyleManager::StyleHookOf(form));
  if (hook && formHook && hook->MenuBar() && formHook->BorderFollowsStyle()) {
    const auto& items = hook->MenuBar()->Items();
    if (item >= int(items.size()) || items[size_t(item)].ItemRect.IsEmpty())
      throw Exception("--menu: the menu bar has no item " + std::to_string(item));
    const TRect r = items[size_t(item)].ItemRect.Offsetted(hook->MenuBar()->BoundsRect().Left + wr.Left,
                                                             hook->MenuBar()->BoundsRect().Top + wr.Top);
    at = r.CenterPoint();
  } else {
    MENUBARINFO mbi;
    if (!GetMenuBarInfo(window, OBJID_MENU, LONG(item + 1), &mbi))
      throw Exception("--menu: the window's menu bar has no item " + std::to_string(item));
    at = mbi.rcBar.CenterPoint();
  }
  TMenuShot::Out = out;
  TMenuShot::Old = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC));
  SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TMenuShot::Proc));
  Headless().InjectMouseMove(at.X, at.Y);
  Application->ProcessMessages();
  Headless().InjectClick(at.X, at.Y);
  Application->ProcessMessages();
  if (IsWindow(window)) SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(TMenuShot::Old));
  if (!TMenuShot::Taken) throw Exception("--menu: item " + std::to_string(item) + " opened no drop-down");
}

// --popup: a pop-up menu runs its loop until input closes it. A mouse move queued behind the
// click is the loop's first message: the message filter that sees it lets the open menu paint
// and fade in, and takes the shot, the window and the menu together. The loop then finds no
// more input and closes the menu.
struct TPopupShot {
  static inline HHOOK Hook = nullptr;
  static inline HWND Form = nullptr;
  static inline std::string Out;
  static inline bool Taken = false;
  static LRESULT Filter(int code, WPARAM wp, LPARAM lp) {
    HWND menu = code == MSGF_MENU && !Taken ? FindWindowW(u"#32768", nullptr) : nullptr;
    if (menu && IsWindowVisible(menu)) {
      Taken = true;
      Settle(300);  // the menu paints and fades in
      TRect area, r;
      GetWindowRect(Form, &area);
      GetWindowRect(menu, &r);
      UnionRect(area, area, r);
      ShootScreen(area, Out);
    }
    return CallNextHookEx(Hook, code, wp, lp);
  }
};

void ShootWithPopup(TCustomForm* form, const std::string& target, const std::string& out) {
  TPoint p = TargetOnScreen(form, target, "--popup");
  TPopupShot::Form = form->Handle();
  TPopupShot::Out = out;
  TPopupShot::Hook = SetWindowsHookExW(WH_MSGFILTER, &TPopupShot::Filter, nullptr, 0);
  Headless().InjectMouseMove(p.X, p.Y);
  Application->ProcessMessages();
  Headless().InjectClick(p.X, p.Y);
  // Input still queued when the menu's loop starts: its first message reaches the hook.
  Headless().InjectMouseMove(p.X, p.Y);
  Application->ProcessMessages();
  UnhookWindowsHookEx(TPopupShot::Hook);
  if (!TPopupShot::Taken) throw Exception("--popup: a click on " + target + " opened no pop-up menu");
}

// Every description of a folder, each shot on its own to OUT-NAME.png, with a line per file:
// shown, or why not, and what was skipped. Exit code 1 when any was not shown.
int ShootFolder(const TOptions& o) {
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(o.File))
    if (e.is_regular_file() && e.path().extension() == ".dfm") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  if (files.empty()) throw Exception(o.File + ": no window descriptions (*.dfm) in the folder");
  std::string stem = o.Out;
  if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".png") == 0) stem.resize(stem.size() - 4);
  int failed = 0;
  // Data modules first, kept while the forms are shown: the forms name their components.
  std::vector<std::unique_ptr<TDataModule>> modules;
  std::vector<std::filesystem::path> forms;
  for (const auto& f : files) {
    TakeReaderSkips();
    try {
      const kxtools::TDescription d = kxtools::ReadDescription(f.string());
      if (!d.DataModule) {
        forms.push_back(f);
        continue;
      }
      modules.emplace_back(kxtools::CreatePreviewModule(d));
      ReportSkips(f.string(), "read as a data module of " + std::to_string(modules.back()->ComponentCount()) +
                                  " components");
    } catch (const std::exception& e) {
      ++failed;
      ReportSkips(f.string(), std::string("not read: ") + e.what());
    }
  }
  for (const auto& f : forms) {
    const std::string out = stem + "-" + f.stem().string() + ".png";
    TakeReaderSkips();
    try {
      std::unique_ptr<TCustomForm> form(LoadDescription(f.string(), kxtools::TFormRole::Preview));
      form->Show();
      Settle();
      Capture(form->Handle(), out);
      ReportSkips(f.string(), "shown in " + out);
    } catch (const std::exception& e) {
      ++failed;
      ReportSkips(f.string(), std::string("not shown: ") + e.what());
    }
  }
  return failed ? 1 : 0;
}

int Run(const TOptions& o) {
  // The same units, in the same order, as the program starts.
  kx::TkxUnitsScope units(app::ProgramUnits());
  // The shot taken, the windows leave the screen before the units end: a unit ending (a style
  // hook unregistered, say) would otherwise restyle and redraw them on the way out.
  TFinally hideWindows([] {
    for (int i = 0; i < Screen->FormCount(); ++i)
      if (Screen->Forms(i)->HandleAllocated()) ShowWindow(Screen->Forms(i)->Handle(), SW_HIDE);
  });
  if (o.Now != 0) shot::FixShotClock(o.Now);
  if (o.ListStyles) {
    for (const String& n : TStyleManager::StyleNames()) std::printf("%s\n", StringToUtf8(n).c_str());
    return 0;
  }
  if (!TStyleManager::Style(Utf8ToString(o.Style))) {
    std::string known;
    for (const String& n : TStyleManager::StyleNames()) known += (known.empty() ? "" : ", ") + StringToUtf8(n);
    throw Exception("unknown style '" + o.Style + "' (styles: " + known + ")");
  }
  Application->Initialize();
  // Shots are taken once everything is drawn and presented: the screen is read from the back
  // buffers, and no present copies a window for nobody.
  Headless().SetScreenSource(platform::HeadlessBackend::ScreenSource::BackBuffers);
  TStyleManager::SetStyle(Utf8ToString(o.Style));

  // A plain form shows its main menu in the style too.
  kxtools::RegisterPreviewFormHooks();
  SetReaderSkipsUnknown(o.SkipUnknown);
  if (!o.File.empty() && std::filesystem::is_directory(o.File)) {
    if (!o.FormClass.empty()) throw TUsageError{"--form and FILE exclude each other"};
    return ShootFolder(o);
  }
  TCustomForm* form;
  if (!o.FormClass.empty()) {
    if (!o.File.empty()) throw TUsageError{"--form and FILE exclude each other"};
    form = CreateFormOfClass(o.FormClass);
  } else if (o.File.empty()) {
    Application->CreateForm(app::Form1);
    form = app::Form1;
  } else {
    form = LoadDescription(o.File);
    if (o.SkipUnknown) ReportSkips(o.File, "read");
    // Nothing rescales a form's virtual image lists with its density yet: a description's
    // lists are sized here for the form's density, so glyphs are rendered at it.
    for (int i = 0; i < form->ComponentCount(); ++i)
      if (auto* list = dynamic_cast<kx::TkxGPVirtualImageList*>(form->Components(i)))
        list->SetScaleFactor(form->ScaleFactor());
  }
  if (o.Shadow) {
    kx::TkxStyledForm* styled = kx::FindStyledForm(form);
    if (!styled) throw Exception("--shadow: the window has no styled form");
    SetDwmCompositionAvailable(true);
    styled->SetDWMClientShadowHitTest(true);
    styled->SetDWMClientShadow(true);
  }
  form->Show();
  Settle();
  for (const std::string& file : o.MdiChildren) {
    if (form->FormStyle() != fsMDIForm) throw TUsageError{"--mdi-child: the window is no multiple-document frame"};
    LoadDescription(file)->Show();
    Settle();
  }
  if (o.Page >= 0) {
    ShowPage(form, o.Page);
    Settle();
  }
  TModalShot modal;
  modal.Out = o.Out;
  if (o.Modal) Application->OnIdle = TIdleEvent(&modal, &TModalShot::Idle);
  for (const TStep& s : o.Steps) RunStep(form, s);
  Application->OnIdle = nullptr;
  if (o.Inactive) {
    // A window of its own elsewhere on the desktop takes the activation.
    auto* other = new TForm(form);
    other->SetPosition(poDesigned);
    other->SetBounds(4000, 4000, 120, 80);
    other->Show();
    Settle();
  }

  if (o.Modal) {
    if (!modal.Taken) throw Exception("--modal: the input steps opened no modal window");
  } else {
    if (!o.Popup.empty())
      ShootWithPopup(form, o.Popup, o.Out);
    else if (o.Menu >= 0)
      ShootWithMenu(form, o.Menu, o.Out);
    else
      Capture(form->Handle(), o.Out);
  }
  std::printf("%s\n", o.Out.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  TOptions options;
  try {
    options = ParseArgs(argc, argv);
  } catch (const TUsageError& e) {
    std::fprintf(stderr, "kxshot: %s\n(kxshot --help shows the options)\n", e.Message.c_str());
    return 2;
  }
  // Always the virtual screen, at the chosen density, whatever the environment says.
  setenv("KX_BACKEND", "headless", 1);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("KX_DPI", std::to_string(options.Dpi).c_str(), 1);
  try {
    return Run(options);
  } catch (const TUsageError& e) {
    std::fprintf(stderr, "kxshot: %s\n(kxshot --help shows the options)\n", e.Message.c_str());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kxshot: %s\n", e.what());
    return 1;
  }
}
