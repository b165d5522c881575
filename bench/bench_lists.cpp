// Native list repaints: a full repaint of a "LISTBOX" or a "SysTreeView32" scrolled to the
// middle of 40 or of 100,000 items should cost the same (only the visible rows are drawn).
// Both counts fill the 300-pixel page from the middle on, so both paint the same number of
// rows; a smaller list would paint fewer rows and so cost less for that reason alone.
// The library's list box as the demo shows it (153 x 131, items "Item1" to "Item7" of 25
// pixels, 24-pixel images): a selection change and a full repaint, at 96 and 192 DPI.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/BenchImages.h"
#include "controls/kxListBoxes.h"
#include "controls/kxPanels.h"
#include "host/platform/headless/HeadlessBackend.h"
#include "host/win/WinUser.h"
#include "host/win/ctl/ListBox.h"
#include "host/win/ctl/TreeView.h"

namespace {

using namespace vcl;

void Drain() {
  MSG m;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
}

HWND BenchTop() {
  if (!platform::HasCurrentBackend())
    platform::SetCurrentBackend(std::make_unique<platform::HeadlessBackend>());
  static HWND top = [] {
    WNDCLASSEXW wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"BenchListTop";
    RegisterClassExW(&wc);
    return CreateWindowExW(0, u"BenchListTop", u"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                           220, 320, nullptr, nullptr, nullptr, nullptr);
  }();
  return top;
}

HWND MakeList(int items) {
  HWND top = BenchTop();
  HWND list = CreateWindowExW(0, u"LISTBOX", u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 0, 200, 300,
                              top, ChildId(1), nullptr, nullptr);
  SendMessageW(list, WM_SETREDRAW, 0, 0);
  for (int i = 0; i < items; ++i)
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"An item of the list"));
  SendMessageW(list, WM_SETREDRAW, 1, 0);
  SendMessageW(list, LB_SETTOPINDEX, WPARAM(items / 2), 0);
  SendMessageW(list, LB_SETCURSEL, WPARAM(items / 2 + 1), 0);
  Drain();
  return list;
}

// range(0): the item count.
void BM_ListBoxRepaint(benchmark::State& state) {
  HWND list = MakeList(int(state.range(0)));
  for (auto _ : state) {
    InvalidateRect(list, nullptr, true);
    Drain();
  }
  DestroyWindow(list);
}
BENCHMARK(BM_ListBoxRepaint)->Arg(40)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A tree of `items` nodes: top-level nodes of up to 100 children each, all expanded, with
// lines, buttons and check boxes, scrolled to the middle with a node selected there.
HWND MakeTree(int items) {
  HWND tree = CreateWindowExW(0, u"SysTreeView32", u"",
                              WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES |
                                  TVS_LINESATROOT | TVS_CHECKBOXES | TVS_SHOWSELALWAYS,
                              0, 0, 200, 300, BenchTop(), ChildId(2), nullptr, nullptr);
  SendMessageW(tree, WM_SETREDRAW, 0, 0);
  Char text[] = u"A node of the tree";
  TVINSERTSTRUCTW is;
  is.item.mask = TVIF_TEXT;
  is.item.pszText = text;
  HTREEITEM parent = nullptr, middle = nullptr;
  for (int i = 0; i < items; ++i) {
    bool top = i % 100 == 0;
    is.hParent = top ? TVI_ROOT : parent;
    HTREEITEM h = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&is)));
    if (top) parent = h;
    if (i == items / 2) middle = h;
    if (!top && i % 100 == 1) SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(parent));
  }
  SendMessageW(tree, WM_SETREDRAW, 1, 0);
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(middle));
  Drain();
  return tree;
}

// range(0): the node count.
void BM_TreeViewRepaint(benchmark::State& state) {
  HWND tree = MakeTree(int(state.range(0)));
  for (auto _ : state) {
    InvalidateRect(tree, nullptr, true);
    Drain();
  }
  DestroyWindow(tree);
}
BENCHMARK(BM_TreeViewRepaint)->Arg(40)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The demo's list box on a panel of a top-level window, at a density.
struct TDemoList {
  std::unique_ptr<TComponent> Owner = std::make_unique<TComponent>(nullptr);
  std::unique_ptr<TImageList> Images;
  kx::TkxListBox* List = nullptr;
  explicit TDemoList(int ppi) {
    kx::RegisterKxControlClasses();
    auto* panel = new kx::TkxPanel(Owner.get());
    panel->SetBounds(0, 0, 200, 300);
    panel->SetParentWindow(BenchTop());
    Images = benchimg::SquareGlyphList(24 * ppi / 96, 2 * ppi / 96);
    List = new kx::TkxListBox(Owner.get());
    List->SetBounds(16, 54, 153, 131);
    List->SetItemHeight(25);
    List->SetImages(Images.get());
    List->SetSelectionStyle(kx::kxstStyled);
    for (int i = 1; i <= 7; ++i) List->Items()->Add(u"Item" + String(1, Char(u'0' + i)));
    List->SetParent(panel);
    if (ppi != 96) panel->ScaleForPPI(ppi);
    List->SetItemIndex(0);
    Drain();
  }
  ~TDemoList() {
    Owner.reset();
    Drain();
  }
};

// range(0): pixels per inch. The selection moves between two neighbouring items.
void BM_KxListBox_SelectionChange(benchmark::State& state) {
  TDemoList demo(int(state.range(0)));
  int index = 2;
  for (auto _ : state) {
    index = index == 2 ? 3 : 2;
    demo.List->SetItemIndex(index);
    Drain();
  }
}
BENCHMARK(BM_KxListBox_SelectionChange)->Arg(96)->Arg(192)->Unit(benchmark::kMicrosecond);

// range(0): pixels per inch.
void BM_KxListBox_FullRepaint(benchmark::State& state) {
  TDemoList demo(int(state.range(0)));
  HWND h = demo.List->Handle();
  for (auto _ : state) {
    InvalidateRect(h, nullptr, true);
    Drain();
  }
}
BENCHMARK(BM_KxListBox_FullRepaint)->Arg(96)->Arg(192)->Unit(benchmark::kMicrosecond);

}  // namespace

// ---- the library combo box --------------------------------------------------------------------
// Opening the style chooser's drop-down (a TkxComboBox drop-down list of the six style names,
// its face painted as a push button) until the list and the face are painted, at 96 and 192
// pixels per inch. Closing it again is not timed.
#include "controls/kxComboBoxes.h"
#include "controls/kxControls.h"

namespace {

struct ComboScene {
  std::unique_ptr<vcl::TComponent> Owner;
  kx::TkxComboBox* Combo = nullptr;
  vcl::HWND Top = nullptr;
  explicit ComboScene(int ppi) {
    using namespace vcl;
    if (!platform::HasCurrentBackend())
      platform::SetCurrentBackend(std::make_unique<platform::HeadlessBackend>());
    kx::RegisterKxControlClasses();
    WNDCLASSEXW wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"BenchComboTop";
    RegisterClassExW(&wc);
    const int k = ppi / 96;
    Top = CreateWindowExW(0, u"BenchComboTop", u"", WS_POPUP | WS_VISIBLE, 0, 0, 300 * k, 300 * k, nullptr,
                          nullptr, nullptr, nullptr);
    Owner = std::make_unique<TComponent>(nullptr);
    Combo = new kx::TkxComboBox(Owner.get());
    Combo->SetStyle(csDropDownList);
    Combo->SetBounds(8, 8, 180, 24);
    Combo->SetParentWindow(Top);
    for (const Char* name : {u"Glow", u"Sky", u"TabletDark", u"Windows", u"Windows10", u"Windows10 Dark"})
      Combo->Items()->Add(name);
    Combo->SetItemIndex(0);
    if (ppi != 96) Combo->ScaleForPPI(ppi);
    Combo->HandleNeeded();
    Drain();
  }
  ~ComboScene() {
    Owner.reset();
    vcl::DestroyWindow(Top);
    Drain();
  }
};

void OpenStyleCombo(benchmark::State& state, int ppi) {
  ComboScene scene(ppi);
  for (auto _ : state) {
    scene.Combo->SetDroppedDown(true);
    Drain();
    state.PauseTiming();
    scene.Combo->SetDroppedDown(false);
    Drain();
    state.ResumeTiming();
  }
}
void BM_StyleCombo_OpenDropDown_96(benchmark::State& state) { OpenStyleCombo(state, 96); }
void BM_StyleCombo_OpenDropDown_192(benchmark::State& state) { OpenStyleCombo(state, 192); }
BENCHMARK(BM_StyleCombo_OpenDropDown_96)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StyleCombo_OpenDropDown_192)->Unit(benchmark::kMicrosecond);

}  // namespace
