// Track bars: the repaint of a drag step (the thumb pressed, the value moving by one pixel's
// worth, the control repainted with its background reused) of a 200-pixel track bar in the
// styled look and in colours with a progress part, at 96 and 192 pixels per inch.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/BenchWindow.h"
#include "controls/kxTrackBars.h"
#include "host/platform/headless/HeadlessBackend.h"
#include "host/win/WinUser.h"

namespace {

using namespace vcl;
using namespace kx;

// A track bar whose thumb the benchmark holds pressed.
class TBenchTrackBar : public TkxTrackBar {
 public:
  using TkxTrackBar::TkxTrackBar;
  void Press() { FDown = true; }
};

class TBenchTrackBack : public TkxCustomControl {
 public:
  explicit TBenchTrackBack(TComponent* owner) : TkxCustomControl(owner) {
    FTransparentBackground = false;
    FControlStyle.Include(csAcceptsControls);
  }

 protected:
  void DrawControl(TCanvas* canvas, TkxsCtrlState) override {
    canvas->Brush()->SetColor(clBtnFace);
    canvas->FillRect(Rect(0, 0, Width(), Height()));
  }
};

struct TrackScene {
  std::unique_ptr<TComponent> Owner;
  TBenchTrackBack* Back = nullptr;
  TBenchTrackBar* Bar = nullptr;
  HWND Top = nullptr;
  TrackScene(int ppi, TkxTrackStyleKind look) {
    RegisterKxControlClasses();
    Top = benchwin::TopWindow(u"BenchTrack", 240, 60, ppi);
    Owner = std::make_unique<TComponent>(nullptr);
    Back = new TBenchTrackBack(Owner.get());
    Back->SetBounds(0, 0, 240, 60);
    Back->SetParentWindow(Top);
    Bar = new TBenchTrackBar(Owner.get());
    Bar->SetBounds(20, 20, 200, 24);
    Bar->TrackOptions()->SetStyleKind(look);
    Bar->ThumbOptions()->SetStyleKind(look);
    Bar->SetParent(Back);
    if (ppi != 96) Back->ScaleForPPI(ppi);
    Drain();
    Bar->Press();
  }
  ~TrackScene() {
    Owner.reset();
    DestroyWindow(Top);
    Drain();
  }
  static void Drain() {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
  }
};

void DragRepaint(benchmark::State& state, int ppi, TkxTrackStyleKind look) {
  TrackScene scene(ppi, look);
  int v = 40;
  scene.Bar->SetValue(v);
  for (auto _ : state) {
    v = v == 40 ? 41 : 40;
    scene.Bar->SetValue(v);  // stores, repaints and raises OnChange, as a drag step does
  }
}
void BM_TrackBar_DragRepaint_Styled_96(benchmark::State& s) { DragRepaint(s, 96, kxtsStyled); }
void BM_TrackBar_DragRepaint_Styled_192(benchmark::State& s) { DragRepaint(s, 192, kxtsStyled); }
void BM_TrackBar_DragRepaint_Color_96(benchmark::State& s) { DragRepaint(s, 96, kxtsColor); }
void BM_TrackBar_DragRepaint_Color_192(benchmark::State& s) { DragRepaint(s, 192, kxtsColor); }
BENCHMARK(BM_TrackBar_DragRepaint_Styled_96)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrackBar_DragRepaint_Styled_192)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrackBar_DragRepaint_Color_96)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrackBar_DragRepaint_Color_192)->Unit(benchmark::kMicrosecond);

}  // namespace
