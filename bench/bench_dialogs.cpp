// The library's message dialog: building it (form read from its description, measured, laid
// out, its label and buttons made) at 96 and 192 pixels per inch, and drawing one 42-pixel
// glyph of the icon font as its icon does.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/BenchWindow.h"
#include "forms/kxDialogs.h"
#include "host/graphics/Graphic.h"
#include "host/themes/StyleManager.h"
#include "host/vcl/Application.h"
#include "images/kxGPFontControls.h"

namespace {

using namespace vcl;
using namespace kx;

void SetUpDesktop(int ppi) {
  benchwin::HeadlessMonitor(ppi);
  if (!SharedIconFont()) InitializeGPFontControls();
  RegisterKxMsgDialogClasses();
  Application->Initialize();
  Application->ProcessMessages();
}

void BuildDialog(benchmark::State& state, int ppi) {
  SetUpDesktop(ppi);
  TStyleManager::SetStyle(u"Glow");
  for (auto _ : state) {
    std::unique_ptr<TMessageForm> f(CreateStyledMessageDialog(
        u"Save the changes to the document before closing it?", mtConfirmation,
        TMsgDlgButtons{mbYes, mbNo, mbCancel}));
    benchmark::DoNotOptimize(f.get());
  }
  TStyleManager::SetStyle(u"Windows");
  Application->ProcessMessages();
}
void BM_MessageDialog_Build_96(benchmark::State& state) { BuildDialog(state, 96); }
void BM_MessageDialog_Build_192(benchmark::State& state) { BuildDialog(state, 192); }
BENCHMARK(BM_MessageDialog_Build_96)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MessageDialog_Build_192)->Unit(benchmark::kMillisecond);

void BM_IconFont_DrawGlyph42(benchmark::State& state) {
  SetUpDesktop(96);
  TBitmap b;
  b.SetPixelFormat(pf32bit);
  b.SetSize(42, 42);
  const TRect r(0, 0, 42, 42);
  int index = 87;
  for (auto _ : state) {
    SharedIconFont()->Draw(b.Canvas(), TColor(0x4040FF), 255, r, 0, index);
    index = index == 87 ? 106 : 87;  // no cached glyph between two draws
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_IconFont_DrawGlyph42)->Unit(benchmark::kMicrosecond);

}  // namespace
