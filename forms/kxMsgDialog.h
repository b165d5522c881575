// TkxMsgDlgForm: the form the library's message dialog is built on, read from its stored
// description (the resource TKXMSGDLGFORM): a dialog frame in the design font with an icon-font
// glyph (Image) and the styled form component (kxStyledForm1) that lets its caption follow the
// style.
#pragma once
#include "host/vcl/Forms.h"

namespace kx {

class TkxGPCharImage;
class TkxStyledForm;

// The message dialog's form (see the file's comment).
class TkxMsgDlgForm : public vcl::TForm {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // A form owned by `owner`; its components come from the stored description read into it.
  explicit TkxMsgDlgForm(vcl::TComponent* owner);

  // The components of the stored description (set once it has been read).
  TkxGPCharImage* Image = nullptr;
  // The styled form component of the description.
  TkxStyledForm* kxStyledForm1 = nullptr;

 protected:
  // Finds the stored components; EComponentError naming the one that is missing.
  void Loaded() override;
};

// Registers TkxMsgDlgForm with the streaming system.
void RegisterKxMsgDialogClasses();
// The unit's start: RegisterKxMsgDialogClasses.
void InitializeMsgDialog();

}  // namespace kx
