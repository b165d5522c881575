// The list view through its wrapper: a 400 x 300 report view with 4 columns, small images and
// check boxes,
// a full repaint with 10 and 100,000 items and with 1,000,000 owner-data items (the same cost:
// only the visible rows are drawn), at 96 and 192 DPI; a selection move; 10,000 items added;
// AlphaSort of 10,000 items; the same repaint of the library's list view (alternate rows and
// its own grid lines drawn over every item). Repaints and the selection move count their C++
// allocations (the "allocs" counter), which must not grow with the items drawn.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/BenchAllocs.h"
#include "bench/BenchImages.h"
#include "bench/BenchWindow.h"
#include "controls/kxControls.h"
#include "controls/kxListViews.h"
#include "host/classes/StringList.h"
#include "host/graphics/ImgList.h"
#include "host/rtl/NumFormat.h"
#include "host/themes/StyleManager.h"
#include "host/vcl/Application.h"
#include "host/vcl/Forms.h"
#include "host/vcl/ListViews.h"
#include "host/win/ctl/ListView.h"

namespace {

using namespace vcl;
using benchalloc::TAllocCount;

// Members are destroyed after the destructor body, so the form, and with it the list that refers
// to Icons, is gone before the image list is freed. Icons is declared first and so is built before
// the constructor runs.
struct ListScene {
  std::unique_ptr<TImageList> Icons = benchimg::SquareGlyphList(16, 3);
  TForm* Form = nullptr;
  TCustomListView* List = nullptr;
  ListScene(int ppi, int items, bool ownerData, bool library = false) {
    benchwin::HeadlessMonitor(ppi);
    RegisterListViewClasses();
    kx::RegisterKxControlClasses();
    Application->Initialize();
    Application->ProcessMessages();
    Form = new TForm(nullptr);
    Form->SetBounds(0, 0, 420, 320);
    // The library's list view is built with alternate row colours and grid lines switched on.
    // Either way List is owned by Form, so deleting the form frees it.
    if (library) {
      auto* kxList = new kx::TkxListView(Form);
      kxList->SetAlternateRow(true);
      kxList->SetGridLines(true);
      List = kxList;
    } else {
      List = new TListView(Form);
    }
    List->SetBounds(0, 0, 400, 300);
    List->SetViewStyle(vsReport);
    List->SetCheckboxes(true);
    List->SetRowSelect(true);
    List->SetSmallImages(Icons.get());
    for (const Char* c : {u"Name", u"Size", u"Kind", u"Date"}) {
      TListColumn* col = List->Columns()->Add();
      col->SetCaption(c);
      col->SetWidth(90);
    }
    // In owner-data mode the items are never stored. SetCount only sets how many exist, and OnData
    // fills each item from its index when the list asks for it, so 1,000,000 items cost no more to
    // set up than the rows actually fetched.
    if (ownerData) {
      List->SetOwnerData(true);
      List->SetOnData([](TObject*, TListItem* item) {
        item->SetCaption(u"Item " + IntToStr(item->Index()));
        item->SetImageIndex(0);
        item->SubItems()->Add(u"12 KB");
        item->SubItems()->Add(u"Document");
        item->SubItems()->Add(u"2026-12-14");
      });
      List->Items()->SetCount(items);
    } else {
      // All Add calls sit inside one BeginUpdate/EndUpdate pair rather than running one update per
      // item.
      List->Items()->BeginUpdate();
      for (int i = 0; i < items; ++i) {
        TListItem* item = List->Items()->Add();
        item->SetCaption(u"Item " + IntToStr(i));
        item->SetImageIndex(0);
        item->SubItems()->Add(u"12 KB");
        item->SubItems()->Add(u"Document");
        item->SubItems()->Add(u"2026-12-14");
      }
      List->Items()->EndUpdate();
    }
    List->SetParent(Form);
    Form->Show();
    Application->ProcessMessages();
    // With zero items, Item(items / 2) would ask for item 0 of an empty list, so the empty scenes
    // used by the add and sort benchmarks skip this. For 100,000 items, item 50,000 is scrolled
    // into view and selected. Messages are then processed so the timed repaints start from a
    // settled window.
    if (items > 0) {
      List->Items()->Item(items / 2)->MakeVisible(false);
      List->SetItemIndex(items / 2);
      Application->ProcessMessages();
    }
  }
  ~ListScene() {
    delete Form;
    Application->ProcessMessages();
  }
};

// range(0): the item count; range(1): owner data.
void Repaint(benchmark::State& state, int ppi) {
  // range(1) is nonzero only in the {1000000, 1} argument pair, the only owner-data case.
  ListScene scene(ppi, int(state.range(0)), state.range(1) != 0);
  TAllocCount allocs(state);
  // RDW_UPDATENOW makes the paint happen inside RedrawWindow, so each iteration times the
  // invalidation and the full paint.
  for (auto _ : state)
    RedrawWindow(scene.List->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}
void BM_ListView_Repaint_96(benchmark::State& s) { Repaint(s, 96); }
void BM_ListView_Repaint_192(benchmark::State& s) { Repaint(s, 192); }
BENCHMARK(BM_ListView_Repaint_96)->Args({10, 0})->Args({100000, 0})->Args({1000000, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListView_Repaint_192)->Args({10, 0})->Args({100000, 0})->Args({1000000, 1})->Unit(benchmark::kMicrosecond);

// The same repaint on the library's list view, always filled with stored items. Its arguments are
// only the item count.
void KxRepaint(benchmark::State& state, int ppi) {
  ListScene scene(ppi, int(state.range(0)), false, true);
  TAllocCount allocs(state);
  for (auto _ : state)
    RedrawWindow(scene.List->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}
void BM_KxListView_Repaint_96(benchmark::State& s) { KxRepaint(s, 96); }
void BM_KxListView_Repaint_192(benchmark::State& s) { KxRepaint(s, 192); }
BENCHMARK(BM_KxListView_Repaint_96)->Arg(10)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KxListView_Repaint_192)->Arg(10)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_ListView_SelectionMove_96(benchmark::State& state) {
  ListScene scene(96, 40, false);
  TAllocCount allocs(state);
  bool first = true;
  // The selection alternates between items 3 and 4 of the 40. UpdateWindow then paints the rows
  // the change invalidated inside the timed part.
  for (auto _ : state) {
    scene.List->SetItemIndex(first ? 3 : 4);
    first = !first;
    UpdateWindow(scene.List->Handle());
  }
}
BENCHMARK(BM_ListView_SelectionMove_96)->Unit(benchmark::kMicrosecond);

void BM_ListView_Add10000(benchmark::State& state) {
  ListScene scene(96, 0, false);
  for (auto _ : state) {
    TListItems* items = scene.List->Items();
    items->BeginUpdate();
    for (int i = 0; i < 10000; ++i) items->Add()->SetCaption(u"Item");
    items->EndUpdate();
    // Clearing is untimed, so every timed iteration adds 10,000 items to an empty list.
    state.PauseTiming();
    items->Clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ListView_Add10000)->Unit(benchmark::kMillisecond);

void BM_ListView_AlphaSort10000(benchmark::State& state) {
  ListScene scene(96, 0, false);
  TListItems* items = scene.List->Items();
  items->BeginUpdate();
  // Captions are "Item " followed by (i * 7919) % 10007. For example, i = 1 gives "Item 7919" and
  // i = 2 gives 15838 % 10007 = 5831, so the captions start out shuffled.
  for (int i = 0; i < 10000; ++i) items->Add()->SetCaption(u"Item " + IntToStr((i * 7919) % 10007));
  items->EndUpdate();
  for (auto _ : state) {
    state.PauseTiming();
    // The comparator compares b's caption with a's, which is the reverse of the caption order. It
    // casts each LPARAM to TListItem*. The sort is wrapped in PauseTiming/ResumeTiming, so only
    // AlphaSort is measured.
    scene.List->CustomSort([](LPARAM a, LPARAM b, LPARAM) {
      return reinterpret_cast<TListItem*>(b)->Caption().compare(reinterpret_cast<TListItem*>(a)->Caption());
    }, 0);  // the reverse order first, so each sort has work to do
    state.ResumeTiming();
    scene.List->AlphaSort();
  }
}
BENCHMARK(BM_ListView_AlphaSort10000)->Unit(benchmark::kMillisecond);

}  // namespace
