// Buttons: the hover repaint of a glowing push button with a caption and a 16-pixel glyph
// (normal and hot in turn, the halos kept), and a full paint of 24 buttons, one per style
// kind, warm and cold, at 96 and 192 pixels per inch. The C++ allocations of each repaint
// are counted (the "allocs" counter: allocations per iteration).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/BenchAllocs.h"
#include "bench/BenchControls.h"
#include "bench/BenchImages.h"
#include "bench/BenchWindow.h"
#include "controls/kxButtons.h"
#include "host/graphics/ImgList.h"
#include "host/platform/headless/HeadlessBackend.h"
#include "host/win/WinUser.h"

namespace {

using namespace vcl;
using namespace kx;

using benchalloc::TAllocCount;

using TBenchButton = benchctl::TShown<TkxButton>;
using benchctl::TBenchBack;

std::unique_ptr<TImageList> Glyphs() { return benchimg::SquareGlyphList(16, 2); }

struct Scene {
  std::unique_ptr<TComponent> Owner;
  std::unique_ptr<TImageList> Images = Glyphs();
  TBenchBack* Back = nullptr;
  HWND Top = nullptr;
  explicit Scene(int ppi) {
    RegisterKxControlClasses();
    Top = benchwin::TopWindow(u"BenchButtons", 700, 200, ppi);
    Owner = std::make_unique<TComponent>(nullptr);
    Back = new TBenchBack(Owner.get());
    Back->SetBounds(0, 0, 700, 200);
    Back->SetParentWindow(Top);
  }
  TBenchButton* Add(TkxButtonStyleKind kind, int i) {
    auto* b = new TBenchButton(Owner.get());
    b->SetBounds(8 + (i % 6) * 110, 8 + (i / 6) * 40, 104, 32);
    b->SetStyleKind(kind);
    b->SetCaption(u"Button");
    b->SetImages(Images.get());
    b->SetImageIndex(0);
    b->SetParent(Back);
    return b;
  }
  void Scale(int ppi) {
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

void HoverRepaint(benchmark::State& state, int ppi) {
  Scene scene(ppi);
  TBenchButton* b = scene.Add(kxbsPushButton, 0);
  b->GlowEffect()->SetEnabled(true);
  b->GlowEffect()->SetStates(TkxsCtrlStates{kxsNormal, kxsHot, kxsPressed, kxsFocused});
  scene.Scale(ppi);
  b->RePaintControl();
  b->Shown = kxsHot;
  b->RePaintControl();
  TAllocCount count(state);
  for (auto _ : state) {
    b->Shown = b->Shown == kxsNormal ? kxsHot : kxsNormal;
    b->RePaintControl();
  }
}
void BM_Button_HoverRepaintGlow_96(benchmark::State& state) { HoverRepaint(state, 96); }
void BM_Button_HoverRepaintGlow_192(benchmark::State& state) { HoverRepaint(state, 192); }
BENCHMARK(BM_Button_HoverRepaintGlow_96)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Button_HoverRepaintGlow_192)->Unit(benchmark::kMicrosecond);

// Every kind once, painted by the window's full repaint (background and all 24 buttons).
void PaintAll(Scene& scene) {
  RedrawWindow(scene.Top, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}
void AddAll(Scene& scene) {
  for (int k = kxbsPushButton; k <= kxbsDropDownCombo; ++k)
    scene.Add(TkxButtonStyleKind(k), k);
}

enum TBackground { kPaintedPerChild, kStoredBuffer };
void FullPaintWarm(benchmark::State& state, int ppi, TBackground background = kPaintedPerChild) {
  Scene scene(ppi);
  // A stored paint buffer lets the transparent buttons copy their background out of it
  // instead of having the parent paint once for each of them.
  if (background == kStoredBuffer) scene.Back->SetStorePaintBuffer(true);
  AddAll(scene);
  scene.Scale(ppi);
  PaintAll(scene);
  TAllocCount count(state);
  for (auto _ : state) PaintAll(scene);
}
void FullPaintCold(benchmark::State& state, int ppi) {
  for (auto _ : state) {
    state.PauseTiming();
    {
      auto scene = std::make_unique<Scene>(ppi);
      AddAll(*scene);
      scene->Scale(ppi);
      state.ResumeTiming();
      PaintAll(*scene);
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}
void BM_Button_Paint24Kinds_Warm_96(benchmark::State& state) { FullPaintWarm(state, 96); }
void BM_Button_Paint24Kinds_Warm_192(benchmark::State& state) { FullPaintWarm(state, 192); }
void BM_Button_Paint24Kinds_Cold_96(benchmark::State& state) { FullPaintCold(state, 96); }
void BM_Button_Paint24Kinds_Cold_192(benchmark::State& state) { FullPaintCold(state, 192); }
void BM_Button_Paint24Kinds_StoredBack_Warm_96(benchmark::State& state) {
  FullPaintWarm(state, 96, kStoredBuffer);
}
void BM_Button_Paint24Kinds_StoredBack_Warm_192(benchmark::State& state) {
  FullPaintWarm(state, 192, kStoredBuffer);
}
BENCHMARK(BM_Button_Paint24Kinds_StoredBack_Warm_96)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Button_Paint24Kinds_StoredBack_Warm_192)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Button_Paint24Kinds_Warm_96)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Button_Paint24Kinds_Warm_192)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Button_Paint24Kinds_Cold_96)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Button_Paint24Kinds_Cold_192)->Unit(benchmark::kMillisecond);

}  // namespace
