/*
 * Defines the form the message dialog is built on and its one-time registration. Once the stored
 * description has been read into the form, Loaded looks up Image and kxStyledForm1 by name and
 * checks their classes, throwing EComponentError if either is missing. Registration first
 * registers the controls and the styled form it depends on.
 */
#include "forms/kxMsgDialog.h"

#include "controls/kxCustomControl.h"
#include "controls/kxGPCharImage.h"
#include "forms/kxStyledForm.h"
#include "host/classes/TypInfo.h"

namespace kx {

using namespace vcl;

namespace {

template <class T>
T* NeedComponent(TComponent* owner, StringView name) {
  T* c = dynamic_cast<T*>(owner->FindComponent(name));
  if (!c)
    throw EComponentError("The message dialog's description has no " + StringToUtf8(String(name)) +
                          " of the expected class");
  return c;
}

}  // namespace

TkxMsgDlgForm::TkxMsgDlgForm(TComponent* owner) : TForm(owner) {}

void TkxMsgDlgForm::Loaded() {
  TForm::Loaded();
  Image = NeedComponent<TkxGPCharImage>(this, u"Image");
  kxStyledForm1 = NeedComponent<TkxStyledForm>(this, u"kxStyledForm1");
}

const TClass TkxMsgDlgForm::Class =
    TClass::Define<TkxMsgDlgForm, TForm>(u"TkxMsgDlgForm", [](auto&) {});

void RegisterKxMsgDialogClasses() {
  // The static local's initialiser runs once per process, so repeated calls register nothing
  // twice.
  static const bool done = [] {
    RegisterKxControlClasses();  // the char image
    InitializeStyledForm();
    RegisterClasses({&TkxMsgDlgForm::Class});
    return true;
  }();
  (void)done;
}

void InitializeMsgDialog() { RegisterKxMsgDialogClasses(); }

}  // namespace kx
