// The month calendar: a full paint of a 224 x 157 calendar with week numbers and the today
// line at 96 and 192 pixels per inch, and the repaint of the today line lighting up under the
// mouse; opening a date edit's drop-down calendar (shown and painted).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/BenchWindow.h"
#include "advanced/kxCalendar.h"
#include "advanced/kxDateEdit.h"
#include "host/platform/headless/HeadlessBackend.h"
#include "host/rtl/DateUtils.h"
#include "host/win/WinUser.h"

namespace {

using namespace vcl;
using namespace kx;

// The calendar with the today line's hover flag in reach, as the mouse would set it.
class TBenchCalendar : public TkxMonthCalendar {
 public:
  using TkxMonthCalendar::TkxMonthCalendar;
  void ToggleTodayHover() {
    FInTodayR = !FInTodayR;
    RePaintControl();
  }
};

struct CalendarScene {
  std::unique_ptr<TComponent> Owner;
  TBenchCalendar* Calendar = nullptr;
  HWND Top = nullptr;
  explicit CalendarScene(int ppi) {
    RegisterCalendarClasses();
    SetNowProvider([] { return EncodeDateTime(2024, 3, 15, 12, 0, 0, 0); });
    Top = benchwin::TopWindow(u"BenchCalendar", 240, 170, ppi);
    Owner = std::make_unique<TComponent>(nullptr);
    Calendar = new TBenchCalendar(Owner.get());
    Calendar->SetBounds(0, 0, 224, 157);
    Calendar->SetWeekNumbers(true);
    Calendar->SetShowToday(true);
    Calendar->SetBorderStyle(kxpbsFlat);
    Calendar->SetParentWindow(Top);
    Calendar->HandleNeeded();
    if (ppi != 96) Calendar->ScaleForPPI(ppi);
    Drain();
  }
  ~CalendarScene() {
    Owner.reset();
    DestroyWindow(Top);
    Drain();
    ResetNowProvider();
  }
  static void Drain() {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
  }
};

void FullPaint(benchmark::State& state, int ppi) {
  CalendarScene scene(ppi);
  for (auto _ : state) scene.Calendar->RePaintControl();
  state.counters["measured"] = scene.Calendar->TextMeasureCount();
}
void BM_Calendar_FullPaint_96(benchmark::State& state) { FullPaint(state, 96); }
void BM_Calendar_FullPaint_192(benchmark::State& state) { FullPaint(state, 192); }
BENCHMARK(BM_Calendar_FullPaint_96)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Calendar_FullPaint_192)->Unit(benchmark::kMillisecond);

void BM_Calendar_TodayHoverRepaint_96(benchmark::State& state) {
  CalendarScene scene(96);
  for (auto _ : state) scene.Calendar->ToggleTodayHover();
}
BENCHMARK(BM_Calendar_TodayHoverRepaint_96)->Unit(benchmark::kMicrosecond);

// Opening the calendar of a date edit: placed, shown and painted; closing is not timed.
void BM_DateEdit_OpenCalendar_96(benchmark::State& state) {
  CalendarScene scene(96);
  RegisterDateEditClasses();
  auto* edit = new TkxDateEdit(scene.Owner.get());
  edit->SetBounds(0, 0, 130, 22);
  edit->SetParentWindow(scene.Top);
  edit->HandleNeeded();
  edit->SetDate(EncodeDate(2024, 3, 15));
  edit->SetShowToday(true);
  CalendarScene::Drain();
  for (auto _ : state) {
    edit->DropDown();
    UpdateWindow(edit->Calendar()->Handle());
    CalendarScene::Drain();
    state.PauseTiming();
    edit->CloseUp(TkxCloseUp::Cancel);
    CalendarScene::Drain();
    state.ResumeTiming();
  }
  if (!edit->Calendar()->CellW) state.SkipWithError("the calendar was never painted");
}
BENCHMARK(BM_DateEdit_OpenCalendar_96)->Unit(benchmark::kMillisecond);

}  // namespace
