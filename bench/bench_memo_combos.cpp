// The library's memo: a 300 x 200 memo composed at 96 and 192 DPI, a keystroke in memos of 10
// and 10,000 lines (one composition each), and 10,000 Lines.Add inside BeginUpdate. The
// extended combo: 10,000 ItemsEx.Add inside BeginUpdate, its push-button face repainted, its
// dropped list repainted with 20 and 10,000 items, hovered, and dropped until painted; the
// library colour box's face repainted; at 96 and 192 DPI. The rich edit: 10,000 paragraphs
// loaded (set as its text, laid out and painted once).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "controls/kxControls.h"
#include "host/vcl/StdCtrls.h"
#include "host/win/ctl/ComboBox.h"
#include "host/win/ctl/Edit.h"
#include "host/win/ctl/ListBox.h"

#include "BenchWindow.h"

namespace {

using namespace vcl;

void Drain() {
  MSG m;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
}

TPanel* Host() {
  static TPanel* host = [] {
    HWND top = benchwin::TopWindow(u"BenchMemoParent", 640, 480, 96);
    kx::RegisterKxControlClasses();
    auto* p = new TPanel(nullptr);
    p->SetBounds(0, 0, 640, 480);
    p->SetParentWindow(top);
    p->HandleNeeded();
    return p;
  }();
  return host;
}

std::unique_ptr<kx::TkxMemo> MakeMemo(int ppi, int lines) {
  auto m = std::make_unique<kx::TkxMemo>(nullptr);
  m->SetBounds(10, 10, 300, 200);
  m->SetParent(Host());
  if (ppi != 96) m->ScaleForPPI(ppi);
  m->SetPromptText(u"unused while there is text");
  m->HandleNeeded();
  m->Lines()->BeginUpdate();
  for (int i = 0; i < lines; ++i) m->Lines()->Add(u"The quick brown fox jumps over the lazy dog");
  m->Lines()->EndUpdate();
  SetFocus(m->Handle());
  Drain();
  return m;
}

// range(0): the density.
void BM_KxMemoCompose(benchmark::State& state) {
  auto m = MakeMemo(int(state.range(0)), 20);
  for (auto _ : state) m->RedrawMemo();
}
BENCHMARK(BM_KxMemoCompose)->Arg(96)->Arg(192)->Unit(benchmark::kMicrosecond);

// range(0): the number of lines. A character typed and taken out again near the top.
void BM_KxMemoKeystroke(benchmark::State& state) {
  auto m = MakeMemo(96, int(state.range(0)));
  HWND h = m->Handle();
  SendMessageW(h, EM_SETSEL, 50, 50);
  for (auto _ : state) {
    m->Perform(WM_CHAR, u'x', 1);
    m->Perform(WM_CHAR, 0x08, 1);
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_KxMemoKeystroke)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_KxMemoAdd10000(benchmark::State& state) {
  auto m = MakeMemo(96, 0);
  for (auto _ : state) {
    m->Lines()->BeginUpdate();
    m->Lines()->Clear();
    for (int i = 0; i < 10000; ++i) m->Lines()->Add(u"The quick brown fox jumps over the lazy dog");
    m->Lines()->EndUpdate();
  }
}
BENCHMARK(BM_KxMemoAdd10000)->Unit(benchmark::kMillisecond);

std::unique_ptr<kx::TkxComboBoxEx> MakeComboEx(int ppi, int items) {
  auto c = std::make_unique<kx::TkxComboBoxEx>(nullptr);
  c->SetBounds(10, 230, 200, 22);
  c->SetStyle(csExDropDownList);
  c->SetParent(Host());
  if (ppi != 96) c->ScaleForPPI(ppi);
  c->ItemsEx()->BeginUpdate();
  for (int i = 0; i < items; ++i) c->ItemsEx()->AddItem(u"The quick brown fox", -1, -1, -1, i % 3);
  c->ItemsEx()->EndUpdate();
  c->HandleNeeded();
  c->SetItemIndex(0);
  Drain();
  return c;
}

void BM_KxComboBoxExAdd10000(benchmark::State& state) {
  auto c = MakeComboEx(96, 0);
  for (auto _ : state) {
    c->ItemsEx()->BeginUpdate();
    c->ItemsEx()->Clear();
    for (int i = 0; i < 10000; ++i) c->ItemsEx()->AddItem(u"The quick brown fox", -1, -1, -1, i % 3);
    c->ItemsEx()->EndUpdate();
  }
}
BENCHMARK(BM_KxComboBoxExAdd10000)->Unit(benchmark::kMillisecond);

// range(0): the density. The inner combo's push-button face painted at once.
void BM_KxComboBoxExFace(benchmark::State& state) {
  auto c = MakeComboEx(int(state.range(0)), 20);
  HWND inner = c->ComboBoxHandle();
  for (auto _ : state) RedrawWindow(inner, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}
BENCHMARK(BM_KxComboBoxExFace)->Arg(96)->Arg(192)->Unit(benchmark::kMicrosecond);

// The extended combo's list, dropped (csExDropDownList, 8 rows shown).
HWND DropList(kx::TkxComboBoxEx* c) {
  c->SetDroppedDown(true);
  Drain();
  COMBOBOXINFO info;
  GetComboBoxInfo(c->ComboBoxHandle(), &info);
  return info.hwndList;
}

void CloseList(kx::TkxComboBoxEx* c) {
  c->SetDroppedDown(false);
  Drain();
}

// range(0): the density; range(1): the number of items. The dropped list repainted at once
// (the same rows shown whatever the count).
void BM_KxComboBoxExListRepaint(benchmark::State& state) {
  auto c = MakeComboEx(int(state.range(0)), int(state.range(1)));
  HWND list = DropList(c.get());
  if (!list || !IsWindowVisible(list)) state.SkipWithError("the list did not drop");
  for (auto _ : state) RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  CloseList(c.get());
}
BENCHMARK(BM_KxComboBoxExListRepaint)
    ->Args({96, 20})
    ->Args({96, 10000})
    ->Args({192, 20})
    ->Args({192, 10000})
    ->Unit(benchmark::kMicrosecond);

// range(0): the density. The mouse moving between the second and third rows of the dropped
// list, each move shown at once (the hot row and the one it left repaint).
void BM_KxComboBoxExListHover(benchmark::State& state) {
  auto c = MakeComboEx(int(state.range(0)), 20);
  HWND list = DropList(c.get());
  if (!list || !IsWindowVisible(list)) state.SkipWithError("the list did not drop");
  const int row = std::max(1, int(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0)));
  int k = 0;
  for (auto _ : state) {
    const int y = row * (1 + (k++ & 1)) + row / 2;
    SendMessageW(list, WM_MOUSEMOVE, 0, MAKELPARAM(20, y));
    UpdateWindow(list);
  }
  CloseList(c.get());
}
BENCHMARK(BM_KxComboBoxExListHover)->Arg(96)->Arg(192)->Unit(benchmark::kMicrosecond);

// range(0): the density. The list dropped until it has painted (20 items, 8 rows shown); the
// closing is not timed.
void BM_KxComboBoxExDropDown(benchmark::State& state) {
  auto c = MakeComboEx(int(state.range(0)), 20);
  for (auto _ : state) {
    HWND list = DropList(c.get());
    UpdateWindow(list);
    state.PauseTiming();
    CloseList(c.get());
    state.ResumeTiming();
  }
}
BENCHMARK(BM_KxComboBoxExDropDown)->Arg(96)->Arg(192)->Unit(benchmark::kMicrosecond);

// range(0): the density. A push-button colour box's face painted at once.
void BM_KxColorBoxFace(benchmark::State& state) {
  auto c = std::make_unique<kx::TkxColorBox>(nullptr);
  c->SetBounds(220, 230, 200, 22);
  c->SetStyleKind(kx::kxscbPushButton);
  c->SetParent(Host());
  if (state.range(0) != 96) c->ScaleForPPI(int(state.range(0)));
  c->HandleNeeded();
  c->SetSelected(clTeal);
  Drain();
  for (auto _ : state) RedrawWindow(c->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}
BENCHMARK(BM_KxColorBoxFace)->Arg(96)->Arg(192)->Unit(benchmark::kMicrosecond);

void BM_KxRichEditLoad10000(benchmark::State& state) {
  auto r = std::make_unique<kx::TkxRichEdit>(nullptr);
  r->SetBounds(10, 260, 300, 200);
  r->SetScrollBars(TScrollStyle::ssVertical);
  r->SetParent(Host());
  r->HandleNeeded();
  String text;
  for (int i = 0; i < 10000; ++i) text += u"The quick brown fox jumps over the lazy dog, paragraph after paragraph\r\n";
  Drain();
  for (auto _ : state) {
    SetWindowTextW(r->Handle(), text.c_str());
    RedrawWindow(r->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  }
}
BENCHMARK(BM_KxRichEditLoad10000)->Unit(benchmark::kMillisecond);

}  // namespace
