// The advanced list box: a full repaint of a 262 x 282 list with titles, details, progress
// bars, a button and a glowing selection at 96 and 192 pixels per inch, the repaint of an
// item button turning hot, the layout and filter pass over 10,000 items, and sorting 2,000.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "advanced/kxAdvancedComboBox.h"
#include "advanced/kxAdvancedListBox.h"
#include "bench/BenchWindow.h"
#include "bench/BenchImages.h"
#include "host/graphics/ImgList.h"
#include "host/platform/headless/HeadlessBackend.h"
#include "host/rtl/NumFormat.h"
#include "host/win/WinUser.h"

namespace {

using namespace vcl;
using namespace kx;

struct ListScene {
  std::unique_ptr<TImageList> Icons = benchimg::SquareGlyphList(16, 3);
  std::unique_ptr<TComponent> Owner;
  TkxAdvancedListBox* List = nullptr;
  HWND Top = nullptr;
  explicit ListScene(int ppi, int items = 12) {
    RegisterAdvancedControlClasses();
    Top = benchwin::TopWindow(u"BenchAdvList", 300, 300, ppi);
    Owner = std::make_unique<TComponent>(nullptr);
    List = new TkxAdvancedListBox(Owner.get());
    List->SetBounds(0, 0, 262, 282);
    List->SetImages(Icons.get());
    List->SetShowItemDetails(true);
    List->SetShowItemProgressBars(true);
    List->SetSelectionStyle(kxastGlow);
    List->SetItemHeight(70);
    List->SetParentWindow(Top);
    List->HandleNeeded();
    List->BeginUpdateItems();
    for (int i = 0; i < items; ++i) {
      TkxAdvancedListItem* item = List->Add(u"Caption " + IntToStr(items - i));
      item->SetTitle(u"Title");
      item->SetDetail(u"Detail line " + IntToStr(i));
      item->SetImageIndex(i % 3);
      item->ProgressBar()->SetValue((i * 37) % 100);
    }
    List->Items()->Items(1)->Button()->SetCaption(u"Open");
    List->Items()->Items(1)->Button()->SetVisible(true);
    List->EndUpdateItems();
    List->SetItemIndex(0);
    if (ppi != 96) List->ScaleForPPI(ppi);
    Drain();
  }
  ~ListScene() {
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
  ListScene scene(ppi);
  for (auto _ : state) scene.List->RePaintControl();
}
void BM_AdvList_FullPaint_96(benchmark::State& state) { FullPaint(state, 96); }
void BM_AdvList_FullPaint_192(benchmark::State& state) { FullPaint(state, 192); }
BENCHMARK(BM_AdvList_FullPaint_96)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdvList_FullPaint_192)->Unit(benchmark::kMillisecond);

// The button of the second row turning hot and back, as the mouse moves over it.
void BM_AdvList_ButtonHoverRepaint_96(benchmark::State& state) {
  ListScene scene(96);
  TkxListBoxButton* button = scene.List->Items()->Items(1)->Button();
  for (auto _ : state) {
    button->MouseIn = !button->MouseIn;
    scene.List->RePaintControl();
  }
}
BENCHMARK(BM_AdvList_ButtonHoverRepaint_96)->Unit(benchmark::kMillisecond);

void BM_AdvList_LayoutFilter_10000(benchmark::State& state) {
  ListScene scene(96, 10000);
  scene.List->SetFilter(u"7");
  for (auto _ : state) scene.List->LayoutItems();
}
BENCHMARK(BM_AdvList_LayoutFilter_10000)->Unit(benchmark::kMillisecond);

void BM_AdvList_Sort_2000(benchmark::State& state) {
  ListScene scene(96, 2000);
  for (auto _ : state) {
    state.PauseTiming();
    // Descending again, so every round sorts the same order.
    const int n = scene.List->Items()->Count();
    scene.List->BeginUpdateItems();
    for (int i = 0; i < n; ++i)
      scene.List->Items()->Items(i)->SetCaption(u"Caption " + IntToStr(n - i));
    scene.List->EndUpdateItems();
    state.ResumeTiming();
    scene.List->Sort();
  }
}
BENCHMARK(BM_AdvList_Sort_2000)->Unit(benchmark::kMillisecond);

// Opening a combo box's drop-down (20 items, 7 rows shown) until its list has painted, and
// closing it again without accepting.
void BM_AdvCombo_DropDown_96(benchmark::State& state) {
  ListScene scene(96);
  auto* combo = new TkxAdvancedComboBox(scene.Owner.get());
  combo->SetBounds(10, 10, 160, 30);
  combo->SetParentWindow(scene.Top);
  combo->HandleNeeded();
  for (int i = 0; i < 20; ++i) combo->Add(u"Item " + IntToStr(i));
  combo->SetItemIndex(3);
  ListScene::Drain();
  for (auto _ : state) {
    combo->DropDown();
    ListScene::Drain();
    state.PauseTiming();
    combo->CloseUp(false);
    ListScene::Drain();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AdvCombo_DropDown_96)->Unit(benchmark::kMillisecond);

}  // namespace
