// The library's memo: a 300 x 200 memo composed at 96 and 192 DPI, a keystroke in memos of 10
// and 10,000 lines (one composition each), and 10,000 Lines.Add inside BeginUpdate.
#include <benchmark/benchmark.h>

#include <memory>

#include "controls/kxControls.h"
#include "host/vcl/StdCtrls.h"
#include "host/win/ctl/Edit.h"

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

}  // namespace
