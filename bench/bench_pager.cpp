// The advanced pager: a full paint of a 782 x 450 pager (TabHeight 40, offsets 120 and 200,
// three tabs with 24-pixel images, a scrolled strip, glow on) at 96 and 192 pixels per inch,
// and the repaint of a tab turning hot.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>

#include "advanced/kxAdvancedPager.h"
#include "bench/BenchImages.h"
#include "host/graphics/ImgList.h"
#include "host/platform/headless/HeadlessBackend.h"
#include "host/win/WinUser.h"

namespace {

using namespace vcl;
using namespace kx;

std::unique_ptr<TImageList> TabIcons() { return benchimg::SquareGlyphList(24, 3); }

struct PagerScene {
  std::unique_ptr<TImageList> Icons = TabIcons();
  std::unique_ptr<TComponent> Owner;
  TkxAdvancedPager* Pager = nullptr;
  HWND Top = nullptr;
  explicit PagerScene(int ppi) {
    if (!platform::HasCurrentBackend())
      platform::SetCurrentBackend(std::make_unique<platform::HeadlessBackend>());
    RegisterAdvancedPagerClasses();
    WNDCLASSEXW wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"BenchPager";
    RegisterClassExW(&wc);
    const int k = ppi / 96;
    Top = CreateWindowExW(0, u"BenchPager", u"bench", WS_POPUP | WS_VISIBLE, 0, 0, 800 * k,
                          470 * k, nullptr, nullptr, nullptr, nullptr);
    Owner = std::make_unique<TComponent>(nullptr);
    Pager = new TkxAdvancedPager(Owner.get());
    Pager->SetParentFont(false);
    Pager->SetBounds(0, 0, 782, 450);
    Pager->SetTabHeight(40);
    Pager->SetTabsLeftOffset(120);
    Pager->SetTabsRightOffset(200);
    Pager->SetTabImages(Icons.get());
    Pager->TabGlowEffect()->SetEnabled(true);
    Pager->SetParentWindow(Top);
    Pager->HandleNeeded();
    for (const char16_t* caption : {u"Overview of the whole project", u"Documents and shared files",
                                    u"Settings and preferences"}) {
      TkxAdvancedPagerTab* tab = Pager->Tabs()->Add();
      tab->SetCaption(caption);
      tab->SetImageIndex(0);
    }
    if (ppi != 96) Pager->ScaleForPPI(ppi);
    Drain();
    // Scrolled: the strip overflows and the row is moved towards its end.
    Pager->SetTabIndex(0);
    Pager->ScrollRight();
    Drain();
  }
  ~PagerScene() {
    Owner.reset();
    DestroyWindow(Top);
    Drain();
  }
  static void Drain() {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
  }
};

void FullPaint(benchmark::State& state, int ppi) {
  PagerScene scene(ppi);
  if (!scene.Pager->ScrollVisible()) {
    int total = 0;
    for (int i = 0; i < 3; ++i) total += scene.Pager->GetTabWidth(i);
    fprintf(stderr, "w=%d tabs=%d off=%d/%d th=%d\n", scene.Pager->Width(), total,
            scene.Pager->TabsLeftOffset(), scene.Pager->TabsRightOffset(), scene.Pager->TabHeight());
    state.SkipWithError("the strip does not overflow");
  }
  for (auto _ : state) scene.Pager->RePaintControl();
}
void BM_Pager_FullPaint_96(benchmark::State& state) { FullPaint(state, 96); }
void BM_Pager_FullPaint_192(benchmark::State& state) { FullPaint(state, 192); }
BENCHMARK(BM_Pager_FullPaint_96)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pager_FullPaint_192)->Unit(benchmark::kMillisecond);

// A tab turning hot and back, as the mouse moves over the strip.
void BM_Pager_TabHoverRepaint_96(benchmark::State& state) {
  PagerScene scene(96);
  TkxAdvancedPagerTab* tab = scene.Pager->Tabs()->Items(1);
  for (auto _ : state) {
    tab->Active = !tab->Active;
    scene.Pager->RePaintControl();
  }
}
BENCHMARK(BM_Pager_TabHoverRepaint_96)->Unit(benchmark::kMicrosecond);

}  // namespace
