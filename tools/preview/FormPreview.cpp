#include "tools/preview/FormPreview.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "advanced/kxFrameBar.h"
#include "forms/kxDialogs.h"
#include "forms/kxMenuBarFormStyleHook.h"
#include "host/classes/Filer.h"
#include "host/classes/TypInfo.h"
#include "host/rtl/NumFormat.h"
#include "host/themes/StyleManager.h"
#include "host/vcl/Application.h"
#include "host/vcl/DataModules.h"
#include "host/vcl/StdCtrls.h"

namespace kxtools {

using namespace vcl;

namespace {

// The description CreatePreviewForm hands to the form it constructs.
const TDescription* GPending = nullptr;

}  // namespace

// ---- the preview form -----------------------------------------------------------------------------

TPreviewForm::TPreviewForm(TComponent* owner) : TForm(owner) {
  // Read here rather than from a stored resource: a preview reads a new description each
  // time, and a resource is registered once for the life of the process.
  if (const TDescription* d = std::exchange(GPending, nullptr)) {
    TReader reader(Utf8ToString(d->Path));
    reader.ReadRootComponent(d->Root, this);
  }
}

void TPreviewForm::MessageDlgClick(TObject* sender) {
  auto* c = dynamic_cast<TControl*>(sender);
  if (!c) return;
  const auto kind = TMsgDlgType(std::clamp(int(c->Tag()), 0, int(mtCustom)));
  const TMsgDlgButtons buttons = kind == mtConfirmation ? TMsgDlgButtons{mbYes, mbNo, mbCancel}
                                 : kind == mtError      ? TMsgDlgButtons{mbAbort, mbRetry, mbIgnore}
                                                        : TMsgDlgButtons{mbOK};
  kx::kxMessageDlg(GetLongHint(c->Hint()), kind, buttons, 0);
}

void TPreviewForm::FrameBarCreateFrame(TObject* sender, TCustomFrame*& frame) {
  auto* item = dynamic_cast<kx::TkxFrameBarItem*>(sender);
  if (!item || !item->FrameBar()) return;
  const String name = item->FrameBar()->Name() + u"Frame" + IntToStr(item->Index() + 1);
  if (auto* found = dynamic_cast<TCustomFrame*>(FindComponent(name))) frame = found;
}

void TPreviewForm::FrameBarDestroyFrame(TObject*, TCustomFrame*&, bool& canDestroy) {
  canDestroy = false;
}

const TClass TPreviewForm::Class = TClass::Define<TPreviewForm, TForm>(u"TkxPreviewForm", [](auto& c) {
  c.Method(u"MessageDlgClick", &TPreviewForm::MessageDlgClick);
  c.Method(u"FrameBarCreateFrame", &TPreviewForm::FrameBarCreateFrame);
  c.Method(u"FrameBarDestroyFrame", &TPreviewForm::FrameBarDestroyFrame);
});

void RegisterPreviewFormHooks() {
  const TStyleHookClass hook = StyleHookClass<kx::TkxMenuBarFormStyleHook>();
  if (TStyleManager::StyleHookClassOf(TPreviewForm::Class) != hook)
    TStyleManager::RegisterStyleHook(TPreviewForm::Class, hook);
}

// ---- reading ----------------------------------------------------------------------------------------

namespace {

// Drops the event properties bound to methods of a form class we do not have (all but the
// preview form's own) and collects their handler names.
void DropEvents(TFormObject& object, const TClass* cls, std::vector<String>& dropped, const TClass* root) {
  if (cls) {
    auto& props = object.Props;
    for (size_t i = 0; i < props.size();) {
      const TPropInfo* info = GetPropInfo(cls, props[i].Name);
      if (info && info->Kind == pkMethod && !FindMethod(root, props[i].Value.Str)) {
        dropped.push_back(props[i].Value.Str);
        props.erase(props.begin() + std::ptrdiff_t(i));
      } else {
        ++i;
      }
    }
  }
  for (TFormObject& child : object.Children) {
    const TClass* childClass = nullptr;
    try {
      childClass = FindClass(child.ClassName);
    } catch (const EClassNotFound&) {
      // The reader names the unknown class with its place in the file.
    }
    DropEvents(child, childClass, dropped, root);
  }
}

const TClass* FindClassOrNull(const String& name) {
  try {
    return FindClass(name);
  } catch (const EClassNotFound&) {
    return nullptr;
  }
}

// A root of a class this program does not know is a data module when it stores nothing a
// window has (a client size, a caption) and holds no control of a known class.
bool LooksLikeDataModule(const TFormObject& root) {
  for (const TFormProperty& p : root.Props)
    for (const char16_t* windowOnly : {u"ClientHeight", u"ClientWidth", u"Caption"})
      if (detail::SameTextIgnoreCase(p.Name, windowOnly)) return false;
  for (const TFormObject& child : root.Children)
    if (const TClass* c = FindClassOrNull(child.ClassName); c && c->InheritsFrom(&TControl::Class)) return false;
  return true;
}

}  // namespace

TDescription ReadDescription(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Exception(path + ": cannot open the window description (" + std::strerror(errno) + ")");
  std::vector<Byte> data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw Exception(path + ": cannot read the window description (" + std::strerror(errno) + ")");
  if (data.empty()) throw Exception(path + ": the window description is empty");
  TDescription d{path, ParseForm(data, Utf8ToString(path)), {}};
  if (const TClass* rootClass = FindClassOrNull(d.Root.ClassName)) {
    d.DataModule = rootClass->InheritsFrom(&TDataModule::Class);
    if (!d.DataModule && !rootClass->InheritsFrom(&TCustomForm::Class))
      throw Exception(path + ": the root " + StringToUtf8(d.Root.ClassName) + " is not a form or a data module");
  } else {
    // A class of another program (TForm1, TDataModule1 ...): shown as a plain form, or read
    // as a plain data module.
    d.DataModule = LooksLikeDataModule(d.Root);
  }
  const TClass* root = d.DataModule ? &TDataModule::Class : &TPreviewForm::Class;
  DropEvents(d.Root, root, d.DroppedHandlers, root);
  return d;
}

TDataModule* CreatePreviewModule(const TDescription& description) {
  auto* module = new TDataModule(Application);
  TOnFailure drop([module] { delete module; });
  TReader reader(Utf8ToString(description.Path));
  reader.ReadRootComponent(description.Root, module);
  module->AfterConstruction();
  return module;
}

TPreviewForm* CreatePreviewForm(const TDescription& description, TFormRole role) {
  GPending = &description;
  TFinally forget([] { GPending = nullptr; });
  if (role == TFormRole::MainForm) return Application->CreateForm<TPreviewForm>();
  return TCustomForm::Create<TPreviewForm>(nullptr);
}

// ---- the live preview ------------------------------------------------------------------------------

TFormPreview::TFormPreview(std::string path) : FPath(std::move(path)) {
  // The directory is watched rather than the file: an editor that saves by writing a new file
  // and renaming it over the old one leaves a watch on the old file behind.
  const auto slash = FPath.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : FPath.substr(0, slash);
  FName = slash == std::string::npos ? FPath : FPath.substr(slash + 1);
  FWatch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (FWatch >= 0 &&
      inotify_add_watch(FWatch, dir.c_str(), IN_CLOSE_WRITE | IN_MODIFY | IN_MOVED_TO | IN_CREATE | IN_DELETE) < 0) {
    // Without a watch (a directory we may not watch) F5 still reloads.
    close(FWatch);
    FWatch = -1;
  }
}

TFormPreview::~TFormPreview() {
  delete FForm;
  if (FWatch >= 0) close(FWatch);
}

bool TFormPreview::CheckFile() {
  bool seen = false;
  if (FWatch >= 0) {
    alignas(inotify_event) char buf[4096];
    for (;;) {
      const ssize_t n = read(FWatch, buf, sizeof buf);
      if (n <= 0) break;
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
        if (e->len && FName == e->name) seen = true;
        at += ssize_t(sizeof(inotify_event) + e->len);
      }
    }
  }
  if (seen) {
    // Still being written, maybe: read it once the writes have stopped.
    FPending = true;
    return false;
  }
  if (!FPending) return false;
  FPending = false;
  Reload();
  return true;
}

void TFormPreview::SetDensity(int ppi) {
  ppi = ppi <= 0 ? 0 : std::clamp(ppi, 48, 960);
  if (ppi == FDensity) return;
  FDensity = ppi;
  if (FForm) Reload();
}

bool TFormPreview::Reload() {
  try {
    const TDescription d = ReadDescription(FPath);
    TakeReaderSkips();
    TPreviewForm* form = CreatePreviewForm(d, TFormRole::Preview);
    TOnFailure drop([form] { delete form; });
    // What a reader told to skip the unknown passed over (SetReaderSkipsUnknown).
    for (const String& skipped : TakeReaderSkips())
      std::fprintf(stderr, "kxview: skipped %s\n", StringToUtf8(skipped).c_str());
    if (FDensity && form->CurrentPPI() != FDensity) form->ScaleForPPI(FDensity);
    FError.clear();
    Replace(form, true);
    return true;
  } catch (const std::exception& e) {
    FError = e.what();
  }
  ShowError();
  return false;
}

void TFormPreview::Replace(TPreviewForm* form, bool good) {
  TPreviewForm* old = FForm;
  if (old) {
    form->SetPosition(poDesigned);
    form->SetLeft(old->Left());
    form->SetTop(old->Top());
  }
  form->OnClose = [this](TObject* sender, TCloseAction&) { OnClose(sender); };
  form->Show();  // should it raise, the old form stays on screen
  FForm = form;
  FGood = good;
  delete old;
}

void TFormPreview::ShowError() {
  if (!FForm) {
    // Nothing good to keep: a form of its own carries the error.
    auto* form = TCustomForm::Create<TPreviewForm>(nullptr);
    TOnFailure drop([form] { delete form; });
    form->SetCaption(Utf8ToString(FPath));
    form->SetClientWidth(form->ScaleValue(560));
    form->SetClientHeight(form->ScaleValue(160));
    Replace(form, false);
  }
  auto* label = dynamic_cast<TLabel*>(FForm->FindComponent(u"kxviewError"));
  if (FError.empty()) {
    delete label;
    return;
  }
  if (!label) {
    label = new TLabel(FForm);
    label->SetName(u"kxviewError");
    // The error keeps its colours in every style.
    label->SetStyleElements({});
    label->SetTransparent(false);
    label->SetColor(TColor(0x2020B0));
    label->Font()->SetColor(clWhite);
    label->SetWordWrap(true);
    label->SetAlign(FGood ? alBottom : alClient);
    label->SetParent(FForm);
  }
  label->SetCaption(Utf8ToString(FError));
  label->BringToFront();
}

}  // namespace kxtools
