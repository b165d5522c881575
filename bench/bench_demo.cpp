// The demo's main window as the program builds it (units, "Glow", the window from its stored
// description), shown on the headless backend with three monitors side by side at 96, 144
// and 192 pixels per inch:
//   BM_DemoPagePaint/<page>/<dpi>/<style>  a full repaint of the window (frame, strip, page)
//   BM_DemoStyleSwitch                     the application style switched with the window shown
//   BM_DemoDpiChange96To144               the window moved onto the 144-dpi monitor (rescale,
//                                          both image lists rebuilt, repaint) and back to 96
//   BM_DemoLinkHoverFade                   the mouse onto the glowing link button of page 3 and
//                                          off it again, each fade run to its end
//   BM_DemoLinkHoverRepaint                one RePaintControl of that button while hovered (fade
//                                          ended, glow cached), presented as the message loop
//                                          presents it
//   BM_DemoStartUp/<bus>                  the program started and its window shown and painted,
//                                          without (0) and with (1) a session bus named in the
//                                          environment: the accessibility bridge's part of the
//                                          start (it connects later, when an interactive loop
//                                          first waits; the headless loop never does)
//   BM_DemoAccessTreeWalk/<page>          what a client's full walk of the window asks of the
//                                          model: every object described, its children counted
//                                          and each child taken (the bridge adds the D-Bus
//                                          marshalling; the client test prints the whole walk)
//   BM_DemoAccessFocusChange              a focus change between two edits heard by a window
//                                          event listener and described as the bridge does to
//                                          tell it (without the D-Bus send)
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "advanced/kxAdvancedPager.h"
#include "app/Program.h"
#include "app/Unit1.h"
#include "host/access/Accessible.h"
#include "host/win/WinEvent.h"
#include "controls/kxButtons.h"
#include "host/platform/headless/HeadlessBackend.h"
#include "host/themes/StyleManager.h"
#include "host/vcl/Application.h"
#include "host/win/WinUser.h"

namespace {

using namespace vcl;

platform::HeadlessBackend& Headless() {
  if (!platform::HasCurrentBackend())
    platform::SetCurrentBackend(std::make_unique<platform::HeadlessBackend>());
  return dynamic_cast<platform::HeadlessBackend&>(platform::CurrentBackend());
}

void Pump() { Application->ProcessMessages(); }

// Runs the virtual clock on in steps, handling what comes due (timers, fades).
void Wait(unsigned ms) {
  for (unsigned t = 0; t < ms; t += 10) {
    Headless().AdvanceClock(10);
    Pump();
  }
}

// The program, started for one benchmark and ended with it.
struct TDemo {
  std::unique_ptr<kx::TkxUnitsScope> Units;
  TDemo() {
    std::vector<platform::MonitorInfo> ms;
    const int dpis[] = {96, 144, 192};
    for (int i = 0; i < 3; ++i) {
      platform::MonitorInfo m;
      m.Bounds = {i * 1920, 0, (i + 1) * 1920, 1080};
      m.WorkArea = m.Bounds;
      m.Dpi = dpis[i];
      m.Primary = i == 0;
      ms.push_back(m);
    }
    Headless().SetMonitors(ms);
    Units = std::make_unique<kx::TkxUnitsScope>(app::ProgramUnits());
    app::StartProgram();
    app::Form1->Show();
    Pump();
  }
  ~TDemo() {
    // The window goes before the units that its controls draw with.
    delete app::Form1;
    app::Form1 = nullptr;
    TStyleManager::SetStyle(u"Windows");
    Pump();
    Units.reset();
  }
  app::TForm1* Form() const { return app::Form1; }
  kx::TkxAdvancedPager* Pager() const {
    return dynamic_cast<kx::TkxAdvancedPager*>(app::Form1->FindComponent(u"kxAdvancedPager1"));
  }
  // The window onto the monitor of that density.
  void MoveTo(int dpi) {
    const int monitor = dpi == 96 ? 0 : dpi == 144 ? 1 : 2;
    TForm* f = Form();
    f->SetBounds(monitor * 1920 + 60, 60, f->Width(), f->Height());
    Pump();
  }
  void Repaint() {
    RedrawWindow(Form()->Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  }
};

void PagePaint(benchmark::State& state, int page, int dpi, const char16_t* style) {
  TDemo d;
  TStyleManager::SetStyle(style);
  d.MoveTo(dpi);
  d.Pager()->SetTabIndex(page);
  Pump();
  d.Repaint();  // caches (glows, layouts, glyphs) are made once
  for (auto _ : state) d.Repaint();
  if (d.Form()->PixelsPerInch() != dpi) state.SkipWithError("the window is not at that density");
}

void RegisterPagePaints() {
  for (int page = 1; page <= 3; ++page)
    for (int dpi : {96, 192})
      for (const char16_t* style : {u"Glow", u"Windows10"}) {
        std::string name = "BM_DemoPagePaint/" + std::to_string(page) + "/" + std::to_string(dpi) +
                           "/" + StringToUtf8(style);
        benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& s) {
          PagePaint(s, page - 1, dpi, style);
        })->Unit(benchmark::kMillisecond);
      }
}

void BM_DemoStyleSwitch(benchmark::State& state) {
  TDemo d;
  d.MoveTo(96);
  d.Pager()->SetTabIndex(2);
  bool glow = false;
  TStyleManager::SetStyle(u"Glow");
  Pump();
  for (auto _ : state) {
    TStyleManager::SetStyle(glow ? u"Glow" : u"Windows10");
    glow = !glow;
    Pump();  // every window restyled and repainted
  }
}
BENCHMARK(BM_DemoStyleSwitch)->Unit(benchmark::kMillisecond);

// Each iteration: 96 -> 144 and back, two density changes (the figure is for both).
void BM_DemoDpiChange96To144(benchmark::State& state) {
  TDemo d;
  TStyleManager::SetStyle(u"Glow");
  d.MoveTo(96);
  d.Pager()->SetTabIndex(0);
  Pump();
  for (auto _ : state) {
    d.MoveTo(144);
    d.MoveTo(96);
  }
  state.counters["changes"] = benchmark::Counter(2, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DemoDpiChange96To144)->Unit(benchmark::kMillisecond);

// The demo on page 3 at 96 dpi in "Glow", with the link button.
struct TLinkDemo : TDemo {
  TControl* Link = nullptr;
  TLinkDemo() {
    TStyleManager::SetStyle(u"Glow");
    MoveTo(96);
    Pager()->SetTabIndex(2);
    Pump();
    Link = dynamic_cast<TControl*>(Form()->FindComponent(u"kxButton10"));
  }
  TPoint On() const { return Link->ClientToScreen(TPoint(Link->Width() / 2, Link->Height() / 2)); }
  TPoint Off() const {
    return Link->ClientToScreen(TPoint(Link->Width() / 2, Link->Height() + 60));
  }
};

void BM_DemoLinkHoverFade(benchmark::State& state) {
  TLinkDemo d;
  const TPoint on = d.On(), off = d.Off();
  for (auto _ : state) {
    Headless().InjectMouseMove(on.X, on.Y);
    Wait(200);
    Headless().InjectMouseMove(off.X, off.Y);
    Wait(200);
  }
}
BENCHMARK(BM_DemoLinkHoverFade)->Unit(benchmark::kMillisecond);

void BM_DemoLinkHoverRepaint(benchmark::State& state) {
  TLinkDemo d;
  auto* link = dynamic_cast<kx::TkxButton*>(d.Link);
  if (!link) {
    state.SkipWithError("kxButton10 is not a button");
    return;
  }
  const TPoint on = d.On();
  Headless().InjectMouseMove(on.X, on.Y);
  Wait(400);  // the fade in ends; its last frame makes the hovered glow
  link->RePaintControl();
  Pump();
  const vcl::TBitmap* glow = link->GlowBuffer();
  for (auto _ : state) {
    link->RePaintControl();
    Pump();  // nothing left to paint: the window is presented
  }
  if (!link->MouseInClient()) state.SkipWithError("the link button is not hovered");
  if (!glow || link->GlowBuffer() != glow) state.SkipWithError("the glow was not kept");
}
BENCHMARK(BM_DemoLinkHoverRepaint)->Unit(benchmark::kMicrosecond);

void BM_DemoStartUp(benchmark::State& state) {
  const bool bus = state.range(0) != 0;
  const char* saved = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const std::string was = saved ? saved : "";
  if (bus)
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kx-bench-bus", 1);
  else
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
  for (auto _ : state) {
    TDemo d;
    d.Repaint();
  }
  if (saved) setenv("DBUS_SESSION_BUS_ADDRESS", was.c_str(), 1);
  else unsetenv("DBUS_SESSION_BUS_ADDRESS");
}
BENCHMARK(BM_DemoStartUp)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// As a client walks: each object's description (name, role, states), its children counted and
// each taken, depth first. Answers the number of objects met.
int Walk(const TAccessible& a) {
  TAccessibleInfo info;
  if (!a.Describe(info)) return 0;
  int met = 1;
  const int n = a.ChildCount();
  for (int i = 0; i < n; ++i) met += Walk(a.Child(i));
  return met;
}

void BM_DemoAccessTreeWalk(benchmark::State& state) {
  TDemo d;
  d.MoveTo(96);
  d.Pager()->SetTabIndex(int(state.range(0)) - 1);
  Pump();
  const TAccessible window = TAccessible::FromWindow(d.Form()->Handle());
  int objects = 0;
  for (auto _ : state) objects = Walk(window);
  state.counters["objects"] = objects;
}
BENCHMARK(BM_DemoAccessTreeWalk)->DenseRange(1, 3)->Unit(benchmark::kMillisecond);

int& FocusHeard() {
  static int heard = 0;
  return heard;
}

void BM_DemoAccessFocusChange(benchmark::State& state) {
  TDemo d;
  d.MoveTo(96);
  d.Pager()->SetTabIndex(1);
  Pump();
  auto* a = dynamic_cast<TWinControl*>(d.Form()->FindComponent(u"kxSpinEdit2"));
  auto* b = dynamic_cast<TWinControl*>(d.Form()->FindComponent(u"kxCalcEdit2"));
  if (!a || !b) {
    state.SkipWithError("page 2's edits are not there");
    return;
  }
  HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr,
                                       [](HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD) { ++FocusHeard(); },
                                       0, 0, 0);
  bool first = true;
  for (auto _ : state) {
    (first ? a : b)->SetFocus();
    first = !first;
    // What the bridge does to tell it: the focused object described.
    TAccessibleInfo info;
    TAccessible::FromWindow(GetFocus()).Describe(info);
    benchmark::DoNotOptimize(info.States);
  }
  UnhookWinEvent(hook);
  if (FocusHeard() == 0) state.SkipWithError("no focus change was heard");
}
BENCHMARK(BM_DemoAccessFocusChange)->Unit(benchmark::kMicrosecond);

const bool registered = (RegisterPagePaints(), true);

}  // namespace
