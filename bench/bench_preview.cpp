// kxview's reload: the demo's main window description read from its file again, the new window
// built, shown in place of the old one and painted (BM_PreviewReloadDemo).
#include <benchmark/benchmark.h>

#include <memory>

#include "app/Program.h"
#include "host/platform/headless/HeadlessBackend.h"
#include "host/themes/StyleManager.h"
#include "host/vcl/Application.h"
#include "tools/preview/FormPreview.h"

namespace {

using namespace vcl;

void BM_PreviewReloadDemo(benchmark::State& state) {
  if (!platform::HasCurrentBackend())
    platform::SetCurrentBackend(std::make_unique<platform::HeadlessBackend>());
  auto units = std::make_unique<kx::TkxUnitsScope>(app::ProgramUnits());
  Application->Initialize();
  TStyleManager::SetStyle(u"Glow");
  kxtools::RegisterPreviewFormHooks();
  {
    kxtools::TFormPreview preview(KX_SOURCE_DIR "/app/Unit1.dfm");
    for (auto _ : state) {
      if (!preview.Reload()) {
        state.SkipWithError(preview.Error().c_str());
        break;
      }
      Application->ProcessMessages();  // shown and painted
    }
  }
  TStyleManager::SetStyle(u"Windows");
  Application->ProcessMessages();
  units.reset();
}
BENCHMARK(BM_PreviewReloadDemo)->Unit(benchmark::kMillisecond);

}  // namespace
