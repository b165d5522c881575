// Bars: the full repaint of a form with a 12-button captioned tool bar, a 4-panel status bar and
// a 3-band cool bar, natively ("Windows") and hooked ("Sky"), at 96 and 192 pixels per inch; a
// hover move between two tool buttons; SB_SETTEXT with its repaint; reading a stored bar of 200
// buttons, and a hover there.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/BenchWindow.h"
#include "controls/kxCoolBars.h"
#include "controls/kxCustomControl.h"
#include "controls/kxStatusBars.h"
#include "controls/kxToolBars.h"
#include "host/classes/Filer.h"
#include "host/rtl/NumFormat.h"
#include "host/themes/StyleManager.h"
#include "host/vcl/Application.h"
#include "host/vcl/Forms.h"
#include "host/win/ctl/StatusBar.h"
#include "host/win/ctl/ToolBar.h"

namespace {

using namespace vcl;
using namespace kx;

String ToolBarText(int buttons, const Char* name = u"Tools") {
  String t = String(u"object ") + name + u": TkxToolBar\n  Width = 480\n  ShowCaptions = True\n  Flat = True\n";
  for (int i = 0; i < buttons; ++i) {
    String n = String(u"B") + IntToStr(i);
    t += u"  object ";
    t += n;
    t += u": TToolButton\n    Caption = '";
    t += n;
    t += u"'\n  end\n";
  }
  return t + u"end\n";
}

struct BarsScene {
  TForm* Form = nullptr;
  TkxToolBar* Tools = nullptr;
  TkxStatusBar* Status = nullptr;
  BarsScene(int ppi, const Char* style) {
    benchwin::HeadlessMonitor(ppi);
    RegisterKxControlClasses();
    Application->Initialize();
    Application->ProcessMessages();
    TStyleManager::SetStyle(style);
    Form = new TForm(nullptr);
    // At 192 pixels per inch the form is 960 x 400 (480·192/96 and 200·192/96); at 96 it stays 480
    // x 200.
    Form->SetBounds(0, 0, MulDiv(480, ppi, 96), MulDiv(200, ppi, 96));  // the bars scale; the form holds them
    auto* cool = new TkxCoolBar(Form);
    cool->SetParent(Form);
    for (const Char* text : {u"One", u"Two", u"Three"}) {
      TCoolBand* b = cool->Bands()->Add();
      b->SetText(text);
      b->SetBreak(false);
    }
    // The bar is read without an owner, so inserting it into the form makes the form own it and
    // free it in the destructor's delete Form.
    Tools = static_cast<TkxToolBar*>(ReadComponentFromText(ToolBarText(12), nullptr));
    Form->InsertComponent(Tools);
    Tools->SetTop(40);
    Tools->SetParent(Form);
    Status = new TkxStatusBar(Form);
    Status->SetParent(Form);
    for (const Char* text : {u"Ready", u"Line 1", u"Col 1", u"UTF-8"}) {
      TStatusPanel* p = Status->Panels()->Add();
      p->SetText(text);
      p->SetWidth(100);
    }
    // Showing and draining messages here creates the handles and runs the first paint, so setup
    // work stays out of the timed loops.
    Form->Show();
    Application->ProcessMessages();
  }
  // Restoring the "Windows" style after the form is gone keeps a hooked scene from leaking its
  // style into the next benchmark.
  ~BarsScene() {
    delete Form;
    TStyleManager::SetStyle(u"Windows");
    Application->ProcessMessages();
  }
  void Drain() { Application->ProcessMessages(); }
  // Asks the native bar for button i's rectangle and returns its centre; the result of
  // TB_GETITEMRECT is not checked.
  TPoint ButtonMid(TToolBar* bar, int i) {
    TRect r;
    SendMessageW(bar->Handle(), TB_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&r));
    return r.CenterPoint();
  }
};

// Each iteration invalidates and erases the form and all its children, and RDW_UPDATENOW paints
// them before RedrawWindow returns, so the paint is inside the timing.
void FullRepaint(benchmark::State& state, int ppi, const Char* style) {
  BarsScene scene(ppi, style);
  for (auto _ : state)
    RedrawWindow(scene.Form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}
void BM_Bars_FullRepaint_Native_96(benchmark::State& s) { FullRepaint(s, 96, u"Windows"); }
void BM_Bars_FullRepaint_Native_192(benchmark::State& s) { FullRepaint(s, 192, u"Windows"); }
void BM_Bars_FullRepaint_Hooked_96(benchmark::State& s) { FullRepaint(s, 96, u"Sky"); }
void BM_Bars_FullRepaint_Hooked_192(benchmark::State& s) { FullRepaint(s, 192, u"Sky"); }

// Alternating between the centres of buttons 0 and 1 makes every move change the hot button;
// UpdateWindow forces the resulting paint into the same iteration.
void HoverMove(benchmark::State& state, TToolBar* bar, BarsScene& scene) {
  TPoint a = scene.ButtonMid(bar, 0), b = scene.ButtonMid(bar, 1);
  bool first = true;
  for (auto _ : state) {
    TPoint p = first ? a : b;
    first = !first;
    SendMessageW(bar->Handle(), WM_MOUSEMOVE, 0, PointToLParam(p));
    UpdateWindow(bar->Handle());
  }
}

void BM_Bars_HoverMove_96(benchmark::State& state) {
  BarsScene scene(96, u"Windows");
  HoverMove(state, scene.Tools, scene);
}

void BM_Bars_StatusSetText_96(benchmark::State& state) {
  BarsScene scene(96, u"Windows");
  HWND h = scene.Status->Handle();
  bool first = true;
  for (auto _ : state) {
    SendMessageW(h, SB_SETTEXTW, 1, reinterpret_cast<LPARAM>(first ? u"Line 12" : u"Line 13"));
    first = !first;
    UpdateWindow(h);
  }
}

// The unique_ptr is the bar's only owner, so each iteration times reading, parenting, handle
// creation and the bar's destruction at the end of the iteration.
void BM_Bars_Read200Buttons(benchmark::State& state) {
  BarsScene scene(96, u"Windows");
  String text = ToolBarText(200);
  for (auto _ : state) {
    std::unique_ptr<TToolBar> bar(static_cast<TToolBar*>(ReadComponentFromText(text, nullptr)));
    bar->SetParent(scene.Form);
    bar->HandleNeeded();
    benchmark::DoNotOptimize(bar.get());
  }
}

// The 200-button bar joins the scene's 12-button bar, owned by the form; draining first paints it,
// and only its first two buttons are hovered.
void BM_Bars_HoverMove_200Buttons(benchmark::State& state) {
  BarsScene scene(96, u"Windows");
  auto* bar = static_cast<TToolBar*>(ReadComponentFromText(ToolBarText(200, u"Long"), nullptr));
  scene.Form->InsertComponent(bar);
  bar->SetTop(100);
  bar->SetParent(scene.Form);
  scene.Drain();
  HoverMove(state, bar, scene);
}

}  // namespace

BENCHMARK(BM_Bars_FullRepaint_Native_96)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Bars_FullRepaint_Native_192)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Bars_FullRepaint_Hooked_96)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Bars_FullRepaint_Hooked_192)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Bars_HoverMove_96)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Bars_StatusSetText_96)->Unit(benchmark::kMicrosecond);
// Reading 200 buttons is reported in milliseconds; every other benchmark here is reported in
// microseconds.
BENCHMARK(BM_Bars_Read200Buttons)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bars_HoverMove_200Buttons)->Unit(benchmark::kMicrosecond);
