// The library's message dialog: kxMessageDlg shows a TMessageForm (a TkxMsgDlgForm with the
// message label and a row of buttons) while a custom style is active and hands the call to the
// host's message dialog otherwise; CreateStyledMessageDialog builds the form without showing it.
#pragma once
#include "forms/kxMsgDialog.h"
#include "host/vcl/Dialogs.h"

namespace vcl {
class TLabel;
}

namespace kx {

// Which captions the buttons take: the host's ("&Yes", "OK" ...) or the plain dialog captions
// of the system (DlgCaptionYes ...).
enum class TkxMsgDlgCaptions { kxmcHost, kxmcPlain };

class TMessageForm;

// Shows the message modally and returns the modal result of the button that closed it. While
// a custom style is active for the screen's active form (or, with no active form, for the
// application) the library's dialog is shown, else the host's (MessageDlgPosHelp). helpCtx
// becomes the dialog's HelpContext. The dialog is freed on every path.
int kxMessageDlg(vcl::StringView msg, vcl::TMsgDlgType dlgType, vcl::TMsgDlgButtons buttons,
                 int helpCtx);

// The library's dialog, owned by the application, laid out for the message and the buttons and
// not shown yet.
TMessageForm* CreateStyledMessageDialog(vcl::StringView msg, vcl::TMsgDlgType dlgType,
                                        vcl::TMsgDlgButtons buttons,
                                        TkxMsgDlgCaptions captions = TkxMsgDlgCaptions::kxmcHost);

// The form of a styled message dialog: icon glyph, message text and one button per requested
// button, laid out and styled as CreateStyledMessageDialog leaves it.
class TMessageForm : public TkxMsgDlgForm {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // An empty dialog form owned by `owner` (CreateStyledMessageDialog fills it).
  explicit TMessageForm(vcl::TComponent* owner);

  // The label that shows the text.
  vcl::TLabel* MessageLabel() const { return Message; }
  // What Ctrl+C puts on the clipboard: hyphen lines between the caption, the text and the
  // buttons' captions (each followed by three spaces, without "&").
  vcl::String CopyText() const;

 protected:
  // Reads as an alert to assistive technologies, named by its caption and described by its
  // text; its label and buttons are its children.
  void Dispatch(vcl::TMessage& message) override;

 private:
  friend TMessageForm* CreateStyledMessageDialog(vcl::StringView, vcl::TMsgDlgType,
                                                 vcl::TMsgDlgButtons, TkxMsgDlgCaptions);
  void CustomKeyDown(vcl::TObject* sender, vcl::Word& key, vcl::TShiftState shift);
  void HelpButtonClick(vcl::TObject* sender);

  vcl::TLabel* Message = nullptr;
};

}  // namespace kx
