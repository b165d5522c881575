#include "app/Unit1.h"

#include "advanced/kxAdvancedPager.h"
#include "controls/kxCheckBoxes.h"
#include "controls/kxComboBoxes.h"
#include "forms/kxDialogs.h"
#include "forms/kxStyledForm.h"
#include "host/classes/TypInfo.h"
#include "host/rtl/ScopeGuards.h"
#include "host/themes/StyleManager.h"
#include "host/win/WinUser.h"
#include "images/kxGPVirtualImageList.h"

using namespace vcl;

namespace app {

TForm1* Form1 = nullptr;

const TClass TForm1::Class = TClass::Define<TForm1, TForm>(u"TForm1", [](auto& c) {
  c.Method(u"FormCreate", &TForm1::FormCreate);
  c.Method(u"kxComboBox1Click", &TForm1::kxComboBox1Click);
  c.Method(u"kxAdvancedPager1Resize", &TForm1::kxAdvancedPager1Resize);
  c.Method(u"kxStyledForm1ChangeScale", &TForm1::kxStyledForm1ChangeScale);
  c.Method(u"Exit1Click", &TForm1::Exit1Click);
  c.Method(u"kxButton10Click", &TForm1::kxButton10Click);
  c.Method(u"kxCheckBox2Click", &TForm1::kxCheckBox2Click);
  c.Method(u"kxButton3Click", &TForm1::kxButton3Click);
});

TForm1::TForm1(TComponent* owner) : TForm(owner) {}

namespace {

// The component of the description with this name and class; a description without it is
// broken, which is reported naming the component.
template <class T>
T* Named(TComponent* root, StringView name) {
  T* c = dynamic_cast<T*>(root->FindComponent(name));
  if (!c) throw EComponentError(u"The main window's description has no component " + String(name));
  return c;
}

}  // namespace

void TForm1::Loaded() {
  kxStyledForm1 = Named<kx::TkxStyledForm>(this, u"kxStyledForm1");
  kxGPVirtualImageList1 = Named<kx::TkxGPVirtualImageList>(this, u"kxGPVirtualImageList1");
  kxGPVirtualImageList2 = Named<kx::TkxGPVirtualImageList>(this, u"kxGPVirtualImageList2");
  kxAdvancedPager1 = Named<kx::TkxAdvancedPager>(this, u"kxAdvancedPager1");
  kxComboBox1 = Named<kx::TkxComboBox>(this, u"kxComboBox1");
  kxCheckBox2 = Named<kx::TkxCheckBox>(this, u"kxCheckBox2");
  TForm::Loaded();
  // The pager took its size while it was being read, before the handler could run: the
  // style list goes to its place for that size now.
  kxAdvancedPager1Resize(kxAdvancedPager1);
}

void TForm1::FormCreate(TObject*) {
  TStrings* items = kxComboBox1->Items();
  items->BeginUpdate();
  items->Clear();
  for (const String& name : TStyleManager::StyleNames()) items->Add(name);
  items->EndUpdate();
  // A name the list lacks gives -1: no selection.
  kxComboBox1->SetItemIndex(items->IndexOf(TStyleManager::ActiveStyle()->Name()));
}

void TForm1::kxComboBox1Click(TObject*) {
  int index = kxComboBox1->ItemIndex();
  if (index < 0) return;
  // A style that fails to load leaves the list on the style still in force; the error goes
  // on to the application.
  TFinally showActive([this] {
    const int active = kxComboBox1->Items()->IndexOf(TStyleManager::ActiveStyle()->Name());
    if (kxComboBox1->ItemIndex() != active) kxComboBox1->SetItemIndex(active);
  });
  TStyleManager::SetStyle(kxComboBox1->Items()->Strings(index));
}

void TForm1::kxAdvancedPager1Resize(TObject*) {
  if (!kxAdvancedPager1 || !kxComboBox1) return;  // still reading the description
  kxComboBox1->SetLeft(kxAdvancedPager1->Width() - kxAdvancedPager1->TabsRightOffset() + 10);
}

void TForm1::kxStyledForm1ChangeScale(double AScaleFactor) {
  kxGPVirtualImageList1->SetScaleFactor(AScaleFactor);
  kxGPVirtualImageList2->SetScaleFactor(AScaleFactor);
  // The pager is resized while the window is scaled, before its children are: the style list
  // placed then is scaled once more afterwards, so it is placed again at the new scale.
  kxAdvancedPager1Resize(kxAdvancedPager1);
}

void TForm1::Exit1Click(TObject*) { Close(); }

void TForm1::kxButton10Click(TObject*) {
  String address(ProductWebAddress);
  ShellExecuteW(nullptr, u"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void TForm1::kxButton3Click(TObject*) {
  kx::kxMessageDlg(
      u"Use kxMessageDlg or kxMessageDlgEx methods in your Application!\r"
      u"(Standard, custom messages + support of scaling (High-DPI) with VCL Styles)",
      mtConfirmation, TMsgDlgButtons{mbOK}, -1);
}

void TForm1::kxCheckBox2Click(TObject*) {
  if (kxCheckBox2->Checked()) {
    kxStyledForm1->SetCaptionWallpaperIndex(0);
    kxStyledForm1->SetCaptionWallpaperInActiveIndex(1);
  } else {
    kxStyledForm1->SetCaptionWallpaperIndex(-1);
    kxStyledForm1->SetCaptionWallpaperInActiveIndex(-1);
  }
}

}  // namespace app
