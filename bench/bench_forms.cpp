// The styled form's frame: the repaint when the mouse moves onto a caption button and off it
// again (the hover repaint), and a full repaint of the non-client area (caption with its
// buttons and tabs, frame and main menu bar) at 96 and 192 pixels per inch.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/AllocCount.h"
#include "bench/BenchWindow.h"
#include "forms/kxStyledForm.h"
#include "host/platform/headless/HeadlessBackend.h"
#include "host/themes/StyleManager.h"
#include "host/vcl/Application.h"
#include "host/vcl/Forms.h"
#include "host/vcl/Menus.h"
#include "host/win/WinUser.h"

namespace {

using namespace vcl;
using namespace kx;

struct TStyledFormScene {
  TForm* Form = nullptr;
  explicit TStyledFormScene(int ppi) {
    benchwin::HeadlessMonitor(ppi);
    InitializeStyledForm();
    Application->Initialize();
    Application->ProcessMessages();
    TStyleManager::SetStyle(u"Glow");
    Form = new TForm(nullptr);
    Form->SetPosition(poDesigned);
    Form->SetBounds(0, 0, 800 * ppi / 96, 500 * ppi / 96);
    Form->SetCaption(u"Styled form with a menu");
    auto* styled = new TkxStyledForm(Form);
    for (const char16_t* caption : {u"Push", u"Tool"}) styled->Buttons()->Add()->SetCaption(caption);
    for (const char16_t* caption : {u"Home", u"View"}) styled->Tabs()->Add()->SetCaption(caption);
    auto* menu = new TMainMenu(Form);
    for (const char16_t* caption : {u"&File", u"&Edit", u"&View", u"&Help"}) {
      auto* item = new TMenuItem(Form);
      item->SetCaption(caption);
      auto* sub = new TMenuItem(Form);
      sub->SetCaption(u"Entry");
      item->Add(sub);
      menu->Items()->Add(item);
    }
    Form->SetMenu(menu);
    Form->Show();
    Application->ProcessMessages();
  }
  ~TStyledFormScene() {
    delete Form;
    TStyleManager::SetStyle(u"Windows");
    Application->ProcessMessages();
  }
  // A window point as the screen position non-client mouse messages carry.
  LPARAM ScreenPoint(int x, int y) const {
    TRect wr;
    GetWindowRect(Form->Handle(), &wr);
    return MAKELPARAM(WORD(wr.Left + x), WORD(wr.Top + y));
  }
};

// The mouse moves onto the close button (it turns hot and the frame repaints) and back onto
// the free caption (it turns normal): two hover repaints per iteration.
void BM_StyledForm_CaptionButtonHover_96(benchmark::State& state) {
  TStyledFormScene scene(96);
  HWND h = scene.Form->Handle();
  TRect wr;
  GetWindowRect(h, &wr);
  // The close button sits at the right end of the caption; the caption's middle is free.
  const LPARAM onClose = scene.ScreenPoint(wr.Width() - 12, 10);
  const LPARAM onCaption = scene.ScreenPoint(wr.Width() / 2 + 60, 10);
  const LRESULT closeHit = SendMessageW(h, WM_NCHITTEST, 0, onClose);
  if (closeHit != HTCLOSE) state.SkipWithError("the close button is not where it was looked for");
  const long long before = benchalloc::OperatorNewCount();
  for (auto _ : state) {
    SendMessageW(h, WM_NCMOUSEMOVE, HTCLOSE, onClose);
    SendMessageW(h, WM_NCMOUSEMOVE, HTCAPTION, onCaption);
  }
  state.counters["allocs"] = benchmark::Counter(double(benchalloc::OperatorNewCount() - before),
                                                benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_StyledForm_CaptionButtonHover_96)->Unit(benchmark::kMicrosecond);

// The whole non-client area painted: caption, objects, frame and the main menu bar.
void FullNCPaint(benchmark::State& state, int ppi) {
  TStyledFormScene scene(ppi);
  HWND h = scene.Form->Handle();
  for (auto _ : state) SendMessageW(h, WM_NCPAINT, 1, 0);
}
void BM_StyledForm_FullNCPaint_96(benchmark::State& state) { FullNCPaint(state, 96); }
void BM_StyledForm_FullNCPaint_192(benchmark::State& state) { FullNCPaint(state, 192); }
BENCHMARK(BM_StyledForm_FullNCPaint_96)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StyledForm_FullNCPaint_192)->Unit(benchmark::kMillisecond);

}  // namespace
