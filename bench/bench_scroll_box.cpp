// The scroll box: one scroll step (a WM_VSCROLL line message) of a 400 x 300 box holding 30
// buttons, with FullUpdate (redrawing off, then the box and every child redrawn at once) beside
// the host's bit-copy scrolling with FullUpdate off, and with the background kept for the
// transparent children (StorePaintBuffer).
#include <benchmark/benchmark.h>

#include <memory>

#include "controls/kxButtons.h"
#include "controls/kxScrollBox.h"
#include "host/platform/headless/HeadlessBackend.h"
#include "host/win/WinUser.h"

namespace {

using namespace vcl;
using namespace kx;

struct ScrollScene {
  std::unique_ptr<TComponent> Owner;
  TkxScrollBox* Box = nullptr;
  HWND Top = nullptr;
  ScrollScene(bool fullUpdate, bool storeBuffer) {
    if (!platform::HasCurrentBackend())
      platform::SetCurrentBackend(std::make_unique<platform::HeadlessBackend>());
    RegisterKxControlClasses();
    WNDCLASSEXW wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"BenchScrollBox";
    RegisterClassExW(&wc);
    Top = CreateWindowExW(0, u"BenchScrollBox", u"bench", WS_POPUP | WS_VISIBLE, 0, 0, 420, 320,
                          nullptr, nullptr, nullptr, nullptr);
    Owner = std::make_unique<TComponent>(nullptr);
    Box = new TkxScrollBox(Owner.get());
    Box->SetBounds(0, 0, 400, 300);
    Box->SetFullUpdate(fullUpdate);
    Box->SetStorePaintBuffer(storeBuffer);
    Box->SetParentWindow(Top);
    // Three columns of ten buttons, twice as high as the box.
    for (int i = 0; i < 30; ++i) {
      auto* b = new TkxButton(Owner.get());
      b->SetBounds(12 + (i % 3) * 124, 12 + (i / 3) * 58, 112, 40);
      b->SetCaption(u"Button");
      b->SetParent(Box);
    }
    Box->HandleNeeded();
    Drain();
  }
  ~ScrollScene() {
    Owner.reset();
    DestroyWindow(Top);
    Drain();
  }
  static void Drain() {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
  }
};

void Step(benchmark::State& state, bool fullUpdate, bool storeBuffer) {
  ScrollScene scene(fullUpdate, storeBuffer);
  HWND h = scene.Box->Handle();
  bool down = true;
  for (auto _ : state) {
    // Down and up in turn, so every step moves the content by one increment.
    SendMessageW(h, WM_VSCROLL, down ? SB_LINEDOWN : SB_LINEUP, 0);
    ScrollScene::Drain();
    down = !down;
  }
}

void BM_ScrollBoxStepFullUpdate30Children(benchmark::State& state) { Step(state, true, false); }
BENCHMARK(BM_ScrollBoxStepFullUpdate30Children)->Unit(benchmark::kMicrosecond);

void BM_ScrollBoxStepFullUpdateKeptBuffer30Children(benchmark::State& state) {
  Step(state, true, true);
}
BENCHMARK(BM_ScrollBoxStepFullUpdateKeptBuffer30Children)->Unit(benchmark::kMicrosecond);

void BM_ScrollBoxStepBitCopy30Children(benchmark::State& state) { Step(state, false, false); }
BENCHMARK(BM_ScrollBoxStepBitCopy30Children)->Unit(benchmark::kMicrosecond);

}  // namespace
