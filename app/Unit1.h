// The demonstration program's main window. Its components, settings and handler bindings all
// come from the stored description Unit1.dfm (embedded as the resource "TForm1"); this class
// adds the handlers the description names.
#pragma once
#include "host/vcl/Forms.h"

namespace kx {
class TkxAdvancedPager;
class TkxCheckBox;
class TkxComboBox;
class TkxGPVirtualImageList;
class TkxStyledForm;
}  // namespace kx

namespace app {

// The product's web address: opened by the link button on the third page, whose caption in
// Unit1.dfm shows the same text.
inline constexpr vcl::StringView ProductWebAddress = u"https://kexora.dev";

class TForm1 : public vcl::TForm {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  explicit TForm1(vcl::TComponent* owner);

  // ---- handlers bound by the description ----
  // Lists every style the registry knows ("Windows" first) and selects the active one.
  void FormCreate(vcl::TObject* Sender);
  // Makes the chosen style the application style; no selection does nothing.
  void kxComboBox1Click(vcl::TObject* Sender);
  // Keeps the style list 10 pixels right of where the pager's right tab offset starts.
  void kxAdvancedPager1Resize(vcl::TObject* Sender);
  // Renders both image lists' glyphs for the window's new density.
  void kxStyledForm1ChangeScale(double AScaleFactor);
  // Closes the main window, which ends the program.
  void Exit1Click(vcl::TObject* Sender);
  // Opens the product's web address with the shell.
  void kxButton10Click(vcl::TObject* Sender);
  // Shows the caption wallpapers (0 active, 1 inactive) while the box is ticked.
  void kxCheckBox2Click(vcl::TObject* Sender);
  // Shows the library's message dialog: a confirmation with an OK button.
  void kxButton3Click(vcl::TObject* Sender);

 protected:
  void Loaded() override;

 private:
  // The components the handlers use, found by name once the description is read (null
  // before that, so a handler that runs while reading does nothing).
  kx::TkxStyledForm* kxStyledForm1 = nullptr;
  kx::TkxGPVirtualImageList* kxGPVirtualImageList1 = nullptr;
  kx::TkxGPVirtualImageList* kxGPVirtualImageList2 = nullptr;
  kx::TkxAdvancedPager* kxAdvancedPager1 = nullptr;
  kx::TkxComboBox* kxComboBox1 = nullptr;
  kx::TkxCheckBox* kxCheckBox2 = nullptr;
};

// The one main window of the program (set by Application->CreateForm).
extern TForm1* Form1;

}  // namespace app
