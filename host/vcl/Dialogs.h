// The host's message dialog: a modal form in the system look, built from host controls (an
// IDI_* icon, a word-wrapped label and a row of push buttons), and its kinds and buttons.
#pragma once
#include "host/classes/Sets.h"
#include "host/vcl/Forms.h"

namespace vcl {

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
constexpr TEnumNames EnumNames(TMsgDlgType) {
  return {u"TMsgDlgType", u"mtWarning mtError mtInformation mtConfirmation mtCustom"};
}

enum TMsgDlgBtn {
  mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp,
  mbClose
};
constexpr TEnumNames EnumNames(TMsgDlgBtn) {
  return {u"TMsgDlgBtn", u"mbYes mbNo mbOK mbCancel mbAbort mbRetry mbIgnore mbAll mbNoToAll "
                         u"mbYesToAll mbHelp mbClose"};
}
using TMsgDlgButtons = TSet<TMsgDlgBtn>;

// The host's texts of the dialog: the title of a kind ("Warning", "Error", "Information",
// "Confirm"; the custom kind's is empty: the application title is used) and the caption,
// component name and modal result of a button ("&Yes", "Yes", mrYes ...; Help has none).
String MsgDlgTitle(TMsgDlgType type);
String MsgDlgButtonCaption(TMsgDlgBtn button);
String MsgDlgButtonName(TMsgDlgBtn button);
TModalResult MsgDlgButtonResult(TMsgDlgBtn button);
// The IDI_* icon of a kind (0 for the custom kind).
int MsgDlgIcon(TMsgDlgType type);

// The dialog, owned by the application and not yet shown. The default button is OK, else Yes,
// else Retry; the cancel button is Cancel, else No, else OK. The message wraps at half the
// screen width. Its controls are named "Image", "Message" and after their buttons.
TForm* CreateMessageDialog(StringView msg, TMsgDlgType type, TMsgDlgButtons buttons);

// Shows the dialog modally, at (x, y) when both are 0 or more, else centred on the screen, and
// returns the modal result of the button that closed it (mrCancel for Escape without a cancel
// button). The dialog is freed on every path. helpCtx becomes the dialog's HelpContext;
// helpFileName is accepted for the caller's sake and not used (there is no help viewer).
int MessageDlgPosHelp(StringView msg, TMsgDlgType type, TMsgDlgButtons buttons, int helpCtx, int x,
                      int y, StringView helpFileName);

}  // namespace vcl
