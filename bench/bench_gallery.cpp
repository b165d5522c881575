// The panels-and-labels gallery (the stored window tools/screenshot/kxPanelsLabels.dfm: twenty
// library panels and twelve labels on a form) with every library unit started: a full repaint
// of the form at 96 and 192 pixels per inch, and a switch of the application's style with the
// form shown (every control told, all repainted); and the caption of a styled form with a
// wallpaper repainted at 192 pixels per inch.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "advanced/kxLibrary.h"
#include "forms/kxStyledForm.h"
#include "host/graphics/Graphics.h"
#include "host/classes/FormData.h"
#include "host/classes/TypInfo.h"
#include "host/platform/headless/HeadlessBackend.h"
#include "host/rtl/Resources.h"
#include "host/themes/StyleManager.h"
#include "host/vcl/Application.h"
#include "host/vcl/Forms.h"
#include "host/win/WinUser.h"
#include "images/kxGPImageCollection.h"

namespace {

using namespace vcl;

// The plain form the stored description is read into, as its class's own description.
class TBenchGalleryForm : public TForm {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }
  explicit TBenchGalleryForm(TComponent* owner) : TForm(owner) {}
};
const TClass TBenchGalleryForm::Class = TClass::Define<TBenchGalleryForm, TForm>(u"TBenchGalleryForm");

// Every unit of the library, started once for the rest of the run (the other benchmarks
// register what they use themselves), and the description registered as a resource.
void StartLibraryOnce() {
  static bool started = false;
  if (started) return;
  if (!platform::HasCurrentBackend())
    platform::SetCurrentBackend(std::make_unique<platform::HeadlessBackend>());
  static auto* library = new kx::TkxLibrary;
  (void)library;
  const std::string path = std::string(KX_SOURCE_DIR) + "/tools/screenshot/kxPanelsLabels.dfm";
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  std::vector<Byte> data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  static std::vector<Byte> description;  // a registered resource: must outlive the run
  description = FormatFormBinary(ParseForm(data));
  RegisterResource("RCDATA", "TBenchGalleryForm", description.data(), description.size());
  Application->Initialize();
  started = true;
}

void UseMonitorOf(int ppi) {
  auto& headless = dynamic_cast<platform::HeadlessBackend&>(platform::CurrentBackend());
  platform::MonitorInfo m;
  m.Bounds = {0, 0, 1920 * ppi / 96, 1080 * ppi / 96};
  m.WorkArea = m.Bounds;
  m.Dpi = ppi;
  m.Primary = true;
  headless.SetMonitors({m});
  Application->ProcessMessages();
}

struct TGalleryScene {
  TCustomForm* Form = nullptr;
  explicit TGalleryScene(int ppi) {
    StartLibraryOnce();
    UseMonitorOf(ppi);
    TStyleManager::SetStyle(u"Glow");
    Form = TCustomForm::Create<TBenchGalleryForm>(nullptr);
    Form->Show();
    Application->ProcessMessages();
  }
  ~TGalleryScene() {
    delete Form;
    TStyleManager::SetStyle(u"Windows");
    Application->ProcessMessages();
  }
};

// range(0): pixels per inch. The whole window, frame and every control, invalidated and painted.
void BM_Gallery_PanelsLabels_FullRepaint(benchmark::State& state) {
  TGalleryScene scene(int(state.range(0)));
  for (auto _ : state)
    RedrawWindow(scene.Form->Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}
BENCHMARK(BM_Gallery_PanelsLabels_FullRepaint)->Arg(96)->Arg(192)->Unit(benchmark::kMillisecond);

// One style switch with the gallery shown and the repaint it causes; range 0: between two
// custom styles, range 1: between a custom style and the system style.
void BM_Gallery_StyleSwitch(benchmark::State& state) {
  TGalleryScene scene(96);
  const char16_t* styles[2][2] = {{u"Glow", u"Sky"}, {u"Glow", u"Windows"}};
  auto& pair = styles[state.range(0)];
  state.SetLabel(state.range(0) ? "custom <-> system" : "custom <-> custom");
  for (const char16_t* s : pair) {  // both parsed and drawn once before measuring
    TStyleManager::SetStyle(s);
    Application->ProcessMessages();
  }
  int i = 0;
  for (auto _ : state) {
    TStyleManager::SetStyle(pair[i++ & 1]);
    Application->ProcessMessages();
  }
}
BENCHMARK(BM_Gallery_StyleSwitch)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// A 500 x 200 form at 192 pixels per inch with a styled form whose caption wallpaper is a
// stretched 64 x 24 picture; the frame painted again as WM_NCPAINT asks (the wallpaper's
// stretched pixels kept between paints).
void BM_StyledForm_CaptionWallpaperRepaint_192(benchmark::State& state) {
  StartLibraryOnce();
  UseMonitorOf(192);
  TStyleManager::SetStyle(u"Glow");
  kx::TkxGPImageCollection wallpapers(nullptr);
  TBitmap picture;
  picture.SetPixelFormat(pf32bit);
  picture.SetSize(64, 24);
  for (int y = 0; y < 24; ++y) {
    auto* row = static_cast<std::uint32_t*>(picture.ScanLine(y));
    for (int x = 0; x < 64; ++x) row[x] = 0xFF000000u | std::uint32_t(x * 4) << 16 | std::uint32_t(y * 10);
  }
  kx::TkxGPImageCollectionItem* item = wallpapers.Images()->Add();
  item->SetBitmap(&picture);
  item->Options()->SetStretch(true);
  auto* form = new TForm(nullptr);
  form->SetPosition(poDesigned);
  form->SetBounds(100, 100, 500, 200);
  form->SetCaption(u"Styled form");
  auto* styled = new kx::TkxStyledForm(form);
  styled->SetCaptionWallpapers(&wallpapers);
  styled->SetCaptionWallpaperIndex(0);
  form->Show();
  Application->ProcessMessages();
  for (auto _ : state) SendMessageW(form->Handle(), WM_NCPAINT, 1, 0);
  delete form;
  TStyleManager::SetStyle(u"Windows");
  UseMonitorOf(96);
}
BENCHMARK(BM_StyledForm_CaptionWallpaperRepaint_192)->Unit(benchmark::kMicrosecond);

}  // namespace
