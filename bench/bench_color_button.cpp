// Colour button: the repaint of its face (normal and hot in turn, caption and colour bar), the
// rebuild of its colour menu and swatches (what a scale change costs it), and opening and
// closing its 40-colour palette with the pop-up painted, at 96 and 192 pixels per inch.
#include <benchmark/benchmark.h>

#include <memory>

#include "advanced/kxColorButton.h"
#include "bench/BenchControls.h"
#include "bench/BenchWindow.h"
#include "host/win/WinUser.h"

namespace {

using namespace vcl;
using namespace kx;

using TBenchColorButton = benchctl::TShown<TkxColorButton>;
using benchctl::TBenchBack;

struct Scene {
  std::unique_ptr<TComponent> Owner;
  TBenchBack* Back = nullptr;
  TBenchColorButton* Button = nullptr;
  HWND Top = nullptr;
  explicit Scene(int ppi) {
    RegisterColorButtonClasses();
    Top = benchwin::TopWindow(u"BenchColorButton", 400, 400, ppi);
    Owner = std::make_unique<TComponent>(nullptr);
    Back = new TBenchBack(Owner.get());
    Back->SetBounds(0, 0, 400, 400);
    Back->SetParentWindow(Top);
    Button = new TBenchColorButton(Owner.get());
    Button->SetBounds(8, 8, 130, 30);
    Button->SetCaption(u"Colour");
    Button->SetColorValue(clRed);
    Button->SetSplitButton(true);
    Button->SetParent(Back);
    if (ppi != 96) Back->ScaleForPPI(ppi);
    Drain();
  }
  ~Scene() {
    Owner.reset();
    DestroyWindow(Top);
    Drain();
  }
  static void Drain() {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
  }
};

void FaceRepaint(benchmark::State& state, int ppi) {
  Scene scene(ppi);
  TBenchColorButton* b = scene.Button;
  b->RePaintControl();
  for (auto _ : state) {
    b->Shown = b->Shown == kxsNormal ? kxsHot : kxsNormal;
    b->RePaintControl();
  }
}
void BM_ColorButton_FaceRepaint_96(benchmark::State& state) { FaceRepaint(state, 96); }
void BM_ColorButton_FaceRepaint_192(benchmark::State& state) { FaceRepaint(state, 192); }
BENCHMARK(BM_ColorButton_FaceRepaint_96)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ColorButton_FaceRepaint_192)->Unit(benchmark::kMicrosecond);

void Rebuild(benchmark::State& state, int ppi) {
  Scene scene(ppi);
  scene.Button->SetShowCustomColors(true);
  for (auto _ : state) scene.Button->InitColors();
}
void BM_ColorButton_RebuildMenu_96(benchmark::State& state) { Rebuild(state, 96); }
void BM_ColorButton_RebuildMenu_192(benchmark::State& state) { Rebuild(state, 192); }
BENCHMARK(BM_ColorButton_RebuildMenu_96)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ColorButton_RebuildMenu_192)->Unit(benchmark::kMicrosecond);

// Opens the palette under the button as its press does (the popup handler selects the
// button's colour, the pop-up is laid out, shown and painted) and closes it again.
void OpenPalette(benchmark::State& state, int ppi) {
  Scene scene(ppi);
  TBenchColorButton* b = scene.Button;
  TkxGalleryMenu* menu = b->ColorMenu();
  const TRect r = b->ClientToScreen(b->ClientRect());
  for (auto _ : state) {
    menu->SetScaleFactor(b->CurrentScaleFactor());
    menu->SetControl(b);
    menu->PopupFromRect(r);
    if (!menu->IsOpen()) {
      state.SkipWithError("the palette did not open");
      break;
    }
    Scene::Drain();
    menu->Hide();
    Scene::Drain();
  }
}
void BM_ColorButton_OpenPalette_96(benchmark::State& state) { OpenPalette(state, 96); }
void BM_ColorButton_OpenPalette_192(benchmark::State& state) { OpenPalette(state, 192); }
BENCHMARK(BM_ColorButton_OpenPalette_96)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ColorButton_OpenPalette_192)->Unit(benchmark::kMicrosecond);

}  // namespace
