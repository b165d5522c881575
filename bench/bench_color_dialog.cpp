// The colour dialog: a full paint of the dialog (every control redrawn, its pictures already
// built) at 96 and 192 pixels per inch, and the repaint of the hue/saturation field while its
// marker is dragged, with the C++ allocations it makes.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/AllocCount.h"
#include "bench/BenchWindow.h"
#include "forms/kxColorDialog.h"
#include "host/platform/headless/HeadlessBackend.h"
#include "host/themes/StyleManager.h"
#include "host/vcl/Application.h"
#include "host/win/WinUser.h"

namespace {

using namespace vcl;
using namespace kx;

struct TColorDialogScene {
  TkxColorDlgFrm* Form = nullptr;
  explicit TColorDialogScene(int ppi) {
    benchwin::HeadlessMonitor(ppi);
    RegisterKxColorDialogClasses();
    Application->Initialize();
    Application->ProcessMessages();
    TStyleManager::SetStyle(u"Glow");
    Form = TCustomForm::Create<TkxColorDlgFrm>(nullptr);
    Form->Show();
    Application->ProcessMessages();
  }
  ~TColorDialogScene() {
    delete Form;
    TStyleManager::SetStyle(u"Windows");
    Application->ProcessMessages();
  }
};

void FullPaint(benchmark::State& state, int ppi) {
  TColorDialogScene scene(ppi);
  for (auto _ : state)
    RedrawWindow(scene.Form->Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}
void BM_ColorDialog_FullPaint_96(benchmark::State& state) { FullPaint(state, 96); }
void BM_ColorDialog_FullPaint_192(benchmark::State& state) { FullPaint(state, 192); }
BENCHMARK(BM_ColorDialog_FullPaint_96)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColorDialog_FullPaint_192)->Unit(benchmark::kMillisecond);

// The marker moving between two points as a drag does: the colour changes, the field repaints
// (its stretched picture kept) and reports the colour to the dialog.
void BM_ColorDialog_FieldDragRepaint_96(benchmark::State& state) {
  TColorDialogScene scene(96);
  TkxHSColorPicker* field = scene.Form->kxHSColorPicker1;
  const TColor colors[2] = {HSLToColor(40, 100, 120), HSLToColor(41, 101, 120)};
  field->SetSelectedColor(colors[1]);
  const long long before = benchalloc::OperatorNewCount();
  int i = 0;
  for (auto _ : state) field->SetSelectedColor(colors[i++ & 1]);
  state.counters["allocs"] = benchmark::Counter(
      double(benchalloc::OperatorNewCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ColorDialog_FieldDragRepaint_96)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The same without the dialog listening: the field's own share (its paint and marker).
void BM_ColorDialog_FieldRepaintAlone_96(benchmark::State& state) {
  TColorDialogScene scene(96);
  TkxHSColorPicker* field = scene.Form->kxHSColorPicker1;
  field->SetOnChange(TNotifyEvent());
  const TColor colors[2] = {HSLToColor(40, 100, 120), HSLToColor(41, 101, 120)};
  field->SetSelectedColor(colors[1]);
  const long long before = benchalloc::OperatorNewCount();
  int i = 0;
  for (auto _ : state) field->SetSelectedColor(colors[i++ & 1]);
  state.counters["allocs"] = benchmark::Counter(
      double(benchalloc::OperatorNewCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ColorDialog_FieldRepaintAlone_96)->Unit(benchmark::kMicrosecond);

}  // namespace
