// The advanced pager: a full paint of a 782 x 450 pager (TabHeight 40, offsets 120 and 200,
// three tabs with 24-pixel images, a scrolled strip, glow on) at 96 and 192 pixels per inch,
// the repaint of a tab turning hot as the mouse moves over it, a FullUpdate scroll step of a
// page holding 30 children, and the allocations of each (a paint at 192 DPI makes no more
// allocations than one at 96: nothing is allocated per pixel). The page viewer: a full
// repaint of an empty viewer, and switching between two 400 x 300 pages of ten controls until
// painted, at 96 and 192 pixels per inch. The frame bar: a full repaint of five headers with one
// open frame at 96 and 192 pixels per inch, a header turning hot, one slide pass (the pause on
// the headless clock costs nothing), and a layout of 10 to 100 items, which grows linearly.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>

#include "advanced/kxAdvancedPager.h"
#include "advanced/kxFrameBar.h"
#include "advanced/kxModernControls.h"
#include "bench/BenchWindow.h"
#include "bench/BenchAllocs.h"
#include "bench/BenchImages.h"
#include "controls/kxButtons.h"
#include "host/graphics/ImgList.h"
#include "host/platform/headless/HeadlessBackend.h"
#include "host/win/WinUser.h"

namespace {

using namespace vcl;
using namespace kx;

using benchalloc::TAllocCount;

std::unique_ptr<TImageList> TabIcons() { return benchimg::SquareGlyphList(24, 3); }

struct PagerScene {
  std::unique_ptr<TImageList> Icons = TabIcons();
  std::unique_ptr<TComponent> Owner;
  TkxAdvancedPager* Pager = nullptr;
  HWND Top = nullptr;
  explicit PagerScene(int ppi) {
    RegisterAdvancedPagerClasses();
    Top = benchwin::TopWindow(u"BenchPager", 800, 470, ppi);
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
  if (!scene.Pager->ScrollVisible()) state.SkipWithError("the strip does not overflow");
  scene.Pager->RePaintControl();  // the halos are made once
  TAllocCount allocs(state);
  for (auto _ : state) scene.Pager->RePaintControl();
}
void BM_Pager_FullPaint_96(benchmark::State& state) { FullPaint(state, 96); }
void BM_Pager_FullPaint_192(benchmark::State& state) { FullPaint(state, 192); }
BENCHMARK(BM_Pager_FullPaint_96)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pager_FullPaint_192)->Unit(benchmark::kMillisecond);

// The mouse onto a tab and off it into the page, as it moves over the strip: the pager
// repaints only the tab whose state changes.
void BM_Pager_TabHoverRepaint_96(benchmark::State& state) {
  PagerScene scene(96);
  const TRect r = scene.Pager->Tabs()->Items(1)->TabRect;
  const LPARAM onTab = MAKELPARAM((r.Left + r.Right) / 2, r.Top + r.Height() / 2);
  const LPARAM inPage = MAKELPARAM(300, 300);
  HWND h = scene.Pager->Handle();
  SendMessageW(h, WM_MOUSEMOVE, 0, onTab);  // the hot halo is made once
  SendMessageW(h, WM_MOUSEMOVE, 0, inPage);
  TAllocCount allocs(state);
  bool on = true;
  for (auto _ : state) {
    SendMessageW(h, WM_MOUSEMOVE, 0, on ? onTab : inPage);
    on = !on;
  }
  if (!scene.Pager->Tabs()->Items(1)->TabRect.IntersectsWith(
          TRect(scene.Pager->TabsLeftOffset(), 0, 782 - scene.Pager->TabsRightOffset(), 40)))
    state.SkipWithError("tab 1 is not in the strip");
}
BENCHMARK(BM_Pager_TabHoverRepaint_96)->Unit(benchmark::kMicrosecond);

// No allocation per pixel: a full paint at 192 DPI (four times the pixels) allocates no more
// than one at 96.
void BM_Pager_AllocationsDoNotGrowWithThePixels(benchmark::State& state) {
  long long per[2] = {0, 0};
  for (auto _ : state) {
    for (int k = 0; k < 2; ++k) {
      PagerScene scene(k == 0 ? 96 : 192);
      scene.Pager->RePaintControl();
      const long long start = benchalloc::OperatorNewCount();
      scene.Pager->RePaintControl();
      per[k] = benchalloc::OperatorNewCount() - start;
    }
  }
  state.counters["allocs96"] = double(per[0]);
  state.counters["allocs192"] = double(per[1]);
  if (per[1] > per[0]) state.SkipWithError("a paint at 192 DPI allocates more than one at 96");
}
BENCHMARK(BM_Pager_AllocationsDoNotGrowWithThePixels)->Iterations(1)->Unit(benchmark::kMillisecond);

// A FullUpdate scroll step of the selected page (a scroll box) holding 30 buttons: redrawing
// off, then the page and every child redrawn at once.
void BM_Pager_PageScrollStepFullUpdate30Children(benchmark::State& state) {
  PagerScene scene(96);
  TkxAdvancedPagerPage* page = scene.Pager->ActivePage();
  if (!page) {
    state.SkipWithError("no active page");
    return;
  }
  page->SetFullUpdate(true);
  for (int i = 0; i < 30; ++i) {
    auto* b = new TkxButton(scene.Owner.get());
    b->SetBounds(12 + (i % 3) * 124, 12 + (i / 3) * 58, 112, 40);
    b->SetCaption(u"Button");
    b->SetParent(page);
  }
  PagerScene::Drain();
  HWND h = page->Handle();
  SendMessageW(h, WM_VSCROLL, SB_LINEDOWN, 0);
  PagerScene::Drain();
  if (page->VertScrollBar()->Position() == 0) state.SkipWithError("the page does not scroll");
  bool down = false;
  TAllocCount allocs(state);
  for (auto _ : state) {
    // Up and down in turn, so every step moves the content by one increment.
    SendMessageW(h, WM_VSCROLL, down ? SB_LINEDOWN : SB_LINEUP, 0);
    PagerScene::Drain();
    down = !down;
  }
}
BENCHMARK(BM_Pager_PageScrollStepFullUpdate30Children)->Unit(benchmark::kMicrosecond);

// ---- the page viewer ------------------------------------------------------------------------------

struct ViewerScene {
  std::unique_ptr<TComponent> Owner;
  TkxPageViewer* Viewer = nullptr;
  HWND Top = nullptr;
  ViewerScene(int ppi, int pages) {
    RegisterModernControlsClasses();
    Top = benchwin::TopWindow(u"BenchViewer", 420, 320, ppi);
    Owner = std::make_unique<TComponent>(nullptr);
    Viewer = new TkxPageViewer(Owner.get());
    Viewer->SetBounds(0, 0, 400, 300);
    Viewer->SetParentWindow(Top);
    Viewer->HandleNeeded();
    for (int p = 0; p < pages; ++p) {
      TkxPageViewerPage* page = Viewer->Pages()->Add()->Page();
      for (int i = 0; i < 10; ++i) {
        auto* b = new TkxButton(Owner.get());
        b->SetBounds(12 + (i % 2) * 190, 12 + (i / 2) * 56, 176, 40);
        b->SetCaption(u"Button");
        b->SetParent(page);
      }
    }
    if (ppi != 96) Viewer->ScaleForPPI(ppi);
    PagerScene::Drain();
  }
  ~ViewerScene() {
    Owner.reset();
    DestroyWindow(Top);
    PagerScene::Drain();
  }
};

void ViewerEmptyPaint(benchmark::State& state, int ppi) {
  ViewerScene scene(ppi, 0);
  TAllocCount allocs(state);
  for (auto _ : state) scene.Viewer->RePaintControl();
}
void BM_PageViewer_EmptyFullPaint_96(benchmark::State& state) { ViewerEmptyPaint(state, 96); }
void BM_PageViewer_EmptyFullPaint_192(benchmark::State& state) { ViewerEmptyPaint(state, 192); }
BENCHMARK(BM_PageViewer_EmptyFullPaint_96)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageViewer_EmptyFullPaint_192)->Unit(benchmark::kMillisecond);

// One page to the other and every paint that follows.
void ViewerSwitch(benchmark::State& state, int ppi) {
  ViewerScene scene(ppi, 2);
  int next = 0;
  TAllocCount allocs(state);
  for (auto _ : state) {
    scene.Viewer->SetPageIndex(next);
    PagerScene::Drain();
    next = 1 - next;
  }
  if (scene.Viewer->Pages()->Count() != 2) state.SkipWithError("the viewer lost a page");
}
void BM_PageViewer_SwitchPages_96(benchmark::State& state) { ViewerSwitch(state, 96); }
void BM_PageViewer_SwitchPages_192(benchmark::State& state) { ViewerSwitch(state, 192); }
BENCHMARK(BM_PageViewer_SwitchPages_96)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageViewer_SwitchPages_192)->Unit(benchmark::kMillisecond);

// ---- the frame bar --------------------------------------------------------------------------------

struct FrameBarScene {
  std::unique_ptr<TComponent> Owner;
  TkxFrameBar* Bar = nullptr;
  HWND Top = nullptr;
  FrameBarScene(int ppi, int items) {
    RegisterFrameBarClasses();
    Top = benchwin::TopWindow(u"BenchFrameBar", 260, 420, ppi);
    Owner = std::make_unique<TComponent>(nullptr);
    Bar = new TkxFrameBar(Owner.get());
    Bar->SetBounds(0, 0, 240, 400);
    Bar->SetButtonStyle(kxbbHeaderSection);
    Bar->SetParentWindow(Top);
    Bar->HandleNeeded();
    Bar->Items()->BeginUpdate();
    for (int i = 0; i < items; ++i) {
      TkxFrameBarItem* item = Bar->Items()->Add();
      item->SetCaption(u"Header of an item");
      // A frame of three buttons, kept when it closes.
      item->SetOnFrameCreate([this](TObject*, TCustomFrame*& frame) {
        auto* f = new TFrame(Owner.get());
        f->SetBounds(0, 0, 236, 140);
        for (int b = 0; b < 3; ++b) {
          auto* button = new TkxButton(f);
          button->SetBounds(12, 12 + b * 40, 150, 32);
          button->SetCaption(u"Button");
          button->SetParent(f);
        }
        frame = f;
      });
      item->SetOnFrameDestroy([](TObject*, TCustomFrame*&, bool& can) { can = false; });
    }
    Bar->Items()->EndUpdate();
    if (ppi != 96) Bar->ScaleForPPI(ppi);
    PagerScene::Drain();
  }
  ~FrameBarScene() {
    Owner.reset();
    DestroyWindow(Top);
    PagerScene::Drain();
  }
};

void FrameBarPaint(benchmark::State& state, int ppi) {
  FrameBarScene scene(ppi, 5);
  scene.Bar->SetAnimation(false);
  scene.Bar->OpenFrame(1);
  PagerScene::Drain();
  if (!scene.Bar->Items()->Items(1)->Frame) state.SkipWithError("no frame opened");
  TAllocCount allocs(state);
  for (auto _ : state) scene.Bar->FullRedraw();
}
void BM_FrameBar_FullPaint_96(benchmark::State& state) { FrameBarPaint(state, 96); }
void BM_FrameBar_FullPaint_192(benchmark::State& state) { FrameBarPaint(state, 192); }
BENCHMARK(BM_FrameBar_FullPaint_96)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameBar_FullPaint_192)->Unit(benchmark::kMillisecond);

// The mouse onto a header and off it onto the bar below the headers: one header repaints.
void BM_FrameBar_HeaderHoverRepaint_96(benchmark::State& state) {
  FrameBarScene scene(96, 5);
  auto& headless = dynamic_cast<platform::HeadlessBackend&>(platform::CurrentBackend());
  const TPoint onHeader = scene.Bar->ClientToScreen(TPoint(100, 40));
  const TPoint below = scene.Bar->ClientToScreen(TPoint(100, 300));
  headless.InjectMouseMove(onHeader.X, onHeader.Y);
  PagerScene::Drain();
  TAllocCount allocs(state);
  bool on = false;
  for (auto _ : state) {
    const TPoint p = on ? onHeader : below;
    headless.InjectMouseMove(p.X, p.Y);
    PagerScene::Drain();
    on = !on;
  }
}
BENCHMARK(BM_FrameBar_HeaderHoverRepaint_96)->Unit(benchmark::kMicrosecond);

// A frame sliding open and closed: fourteen presented passes per iteration ("per_pass").
void BM_FrameBar_SlidePass_96(benchmark::State& state) {
  FrameBarScene scene(96, 5);
  scene.Bar->SetAnimation(true);
  scene.Bar->OpenFrame(2);  // made once, kept afterwards
  scene.Bar->CloseFrame(2);
  TAllocCount allocs(state);
  for (auto _ : state) {
    scene.Bar->OpenFrame(2);
    scene.Bar->CloseFrame(2);
  }
  state.counters["per_pass"] = benchmark::Counter(
      14, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameBar_SlidePass_96)->Unit(benchmark::kMillisecond);

// One layout (no slide) of n items, one frame open.
void BM_FrameBar_Layout(benchmark::State& state) {
  FrameBarScene scene(96, int(state.range(0)));
  scene.Bar->SetAnimation(false);
  scene.Bar->OpenFrame(0);
  PagerScene::Drain();
  for (auto _ : state) scene.Bar->AdjustControls(false);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FrameBar_Layout)->RangeMultiplier(2)->Range(10, 100)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
