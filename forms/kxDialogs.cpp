#include "forms/kxDialogs.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "controls/kxGPCharImage.h"
#include "draw/kxStyleUtils.h"
#include "draw/kxStylingOptions.h"
#include "forms/kxDlgStrs.h"
#include "host/access/Accessible.h"
#include "host/classes/TypInfo.h"
#include "host/gdi/GdiText.h"
#include "host/graphics/Canvas.h"
#include "host/vcl/Application.h"
#include "host/vcl/Edits.h"
#include "host/vcl/Screen.h"
#include "host/vcl/StdCtrls.h"

namespace kx {

using namespace vcl;

namespace {

// The width of Image in the stored description, the icon size the height rule starts from.
constexpr int kDesignIconSize = 42;

// The icon of a dialog kind: its glyph, its colour and whether that colour holds under a custom
// style too (otherwise the image keeps its own, style-resolved colour there).
struct TIconGlyph {
  int Index;
  TColor Color;
  bool UnderCustomStyle;
};
constexpr TColor Rgb(int r, int g, int b) { return TColor(r | (g << 8) | (b << 16)); }
constexpr TIconGlyph kIcons[] = {
    {106, Rgb(255, 128, 0), false},  // warning
    {87, Rgb(255, 64, 64), true},    // error
    {90, Rgb(0, 120, 215), false},   // information
    {89, Rgb(0, 120, 215), false},   // confirmation
};

// The plain caption of a button, or the host's where the system has none of its own.
String PlainCaption(TMsgDlgBtn b) {
  switch (b) {
    case mbYes: return DlgCaptionYes;
    case mbNo: return DlgCaptionNo;
    case mbCancel: return DlgCaptionCancel;
    case mbAbort: return DlgCaptionAbort;
    case mbRetry: return DlgCaptionRetry;
    case mbIgnore: return DlgCaptionIgnore;
    case mbHelp: return DlgCaptionHelp;
    case mbClose: return DlgCaptionClose;
    default: return MsgDlgButtonCaption(b);
  }
}

String WithoutAccelerators(const String& s) {
  String r;
  r.reserve(s.size());
  for (Char c : s)
    if (c != u'&') r.push_back(c);
  return r;
}

}  // namespace

// ---- TMessageForm ----------------------------------------------------------------------------

TMessageForm::TMessageForm(TComponent* owner) : TkxMsgDlgForm(owner) {}

void TMessageForm::Dispatch(TMessage& m) {
  TkxMsgDlgForm::Dispatch(m);
  if (m.Msg == WM_GETOBJECT && m.LParam == OBJID_KXINFO && m.WParam) {
    auto& info = *reinterpret_cast<TAccessibleInfo*>(m.WParam);
    info.Role = ROLE_SYSTEM_ALERT;
    if (Message) info.Description = Message->Caption();
  }
}

String TMessageForm::CopyText() const {
  const String crlf = u"\r\n";
  const String line = String(27, u'-') + crlf;
  String buttons;
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* b = dynamic_cast<TButton*>(Components(i)))
      buttons += WithoutAccelerators(b->Caption()) + u"   ";
  return line + Caption() + crlf + line + (Message ? Message->Caption() : String()) + crlf + line +
         buttons + crlf + line;
}

void TMessageForm::CustomKeyDown(TObject*, Word& key, TShiftState shift) {
  // Ctrl+C copies the dialog as text. The clipboard object raises "Cannot open clipboard"
  // when another window holds it and "Cannot set clipboard data" when the desktop refuses the
  // text, and closes it again on every path, so the dialog goes on working.
  if (key == 67 && shift == TShiftState{ssCtrl}) Clipboard().SetAsText(CopyText());
}

void TMessageForm::HelpButtonClick(TObject*) { Application->HelpContext(HelpContext()); }

const TClass TMessageForm::Class =
    TClass::Define<TMessageForm, TkxMsgDlgForm>(u"TMessageForm", [](auto&) {});

// ---- building ----------------------------------------------------------------------------------

TMessageForm* CreateStyledMessageDialog(StringView msg, TMsgDlgType dlgType, TMsgDlgButtons buttons,
                                        TkxMsgDlgCaptions captions) {
  RegisterKxMsgDialogClasses();
  TMessageForm* form = TCustomForm::Create<TMessageForm>(Application);
  TOnFailure freeOnFailure([form] { delete form; });
  // The window first, so that the client size set below is measured inside the frame the
  // dialog's style gives it (a styled caption can be taller than the system's).
  form->HandleNeeded();
  // The icon as the form has it: 42 at 96 pixels per inch, scaled with the form on a denser
  // monitor.
  const int iconSize = form->Image->Width();

  const TMsgDlgBtn defaultButton = buttons.Contains(mbOK)    ? mbOK
                                   : buttons.Contains(mbYes) ? mbYes
                                                             : mbRetry;
  const TMsgDlgBtn cancelButton = buttons.Contains(mbCancel) ? mbCancel
                                  : buttons.Contains(mbNo)   ? mbNo
                                                             : mbOK;

  form->SetBiDiMode(Application->BiDiMode());
  TCanvas* canvas = form->Canvas();
  canvas->Font()->Assign(form->Font());
  form->SetKeyPreview(true);
  form->SetPopupMode(pmAuto);
  form->SetOnKeyDown(TKeyEvent(form, &TMessageForm::CustomKeyDown));

  // Dialog units from the font's average character.
  const TSize avg = canvas->TextExtent(u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  const int cx = avg.cx / 52, cy = avg.cy;
  const int horzMargin = MulDiv(8, cx, 4), vertMargin = MulDiv(8, cy, 8);
  const int horzSpacing = MulDiv(10, cx, 4), vertSpacing = MulDiv(10, cy, 8);
  const UINT readingFlags = form->DrawTextBiDiModeFlagsReadingOnly();

  auto captionOf = [captions](TMsgDlgBtn b) {
    return captions == TkxMsgDlgCaptions::kxmcPlain ? PlainCaption(b) : MsgDlgButtonCaption(b);
  };
  int buttonWidth = MulDiv(50, cx, 4);
  int count = 0;
  for (int b = mbYes; b <= mbClose; ++b) {
    if (!buttons.Contains(TMsgDlgBtn(b))) continue;
    ++count;
    const String caption = captionOf(TMsgDlgBtn(b));
    TRect r(0, 0, 0, 0);
    DrawTextW(canvas->Handle(), caption.c_str(), int(caption.size()), &r,
              DT_CALCRECT | DT_SINGLELINE | readingFlags);
    buttonWidth = std::max(buttonWidth, r.Right - r.Left + 8);
  }
  const int buttonHeight = MulDiv(14, cy, 8), buttonSpacing = MulDiv(4, cx, 4);

  // The text wraps at half the screen's width. Only its characters are measured (not a
  // terminating NUL after them).
  TRect textRect(0, 0, Screen->Width() / 2, 0);
  const String message(msg);
  DrawTextW(canvas->Handle(), message.c_str(), int(message.size()), &textRect,
            DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | readingFlags);
  int iconTextWidth = textRect.Right, iconTextHeight = textRect.Bottom;
  if (dlgType != mtCustom) {
    iconTextWidth += iconSize + horzSpacing;
    iconTextHeight = std::max(iconTextHeight, iconSize);
  }
  const int groupWidth = count > 0 ? count * buttonWidth + (count - 1) * buttonSpacing : 0;

  const bool customStyle = IsCustomStyle(form);
  form->SetClientWidth(std::max(iconTextWidth, groupWidth) + 2 * horzMargin);
  // round() here is to the even neighbour at a half, as nearbyint does by default.
  int clientHeight = int(std::nearbyint(2.1 * vertMargin)) + iconTextHeight + buttonHeight + vertSpacing;
  // A styled frame scaled with the form takes more of its height at a higher density.
  if (customStyle && StylingOptions.ScaleFormBorder) clientHeight += (iconSize - kDesignIconSize) / 2;
  form->SetClientHeight(clientHeight);
  form->SetLeft(Screen->Width() / 2 - form->Width() / 2);
  form->SetTop(Screen->Height() / 2 - form->Height() / 2);

  form->SetCaption(dlgType == mtCustom ? Application->Title() : MsgDlgTitle(dlgType));
  TkxGPCharImage* image = form->Image;
  if (dlgType == mtCustom) {
    image->SetVisible(false);
  } else {
    const TIconGlyph& glyph = kIcons[std::clamp(int(dlgType), 0, 3)];
    image->SetImageIndex(glyph.Index);
    if (glyph.UnderCustomStyle || !customStyle) image->SetImageColor(glyph.Color);
  }
  image->SetBounds(horzMargin, vertMargin, iconSize, iconSize);

  auto* label = new TLabel(form);
  form->Message = label;
  label->SetName(u"Message");
  label->SetParent(form);
  label->SetAutoSize(false);
  label->SetWordWrap(true);
  label->SetCaption(msg);
  label->SetBiDiMode(form->BiDiMode());
  // The host's label knows nothing of styles: it shows the form's background beneath it and
  // the form's text colour as the dialog's style shows it (taken when the dialog is built).
  label->SetTransparent(true);
  label->Font()->SetColor(ColorToStyleColor(form->Font()->Color(), form));
  int left = iconTextWidth - textRect.Right + horzMargin;
  if (label->UseRightToLeftAlignment()) left = form->ClientWidth() - left - textRect.Width();
  const int top = textRect.Height() < iconTextHeight
                      ? (iconTextHeight - textRect.Height()) / 2 + vertMargin
                      : vertMargin;
  label->SetBounds(left, top, textRect.Width(), textRect.Height());

  int x = (form->ClientWidth() - groupWidth) / 2;
  for (int b = mbYes; b <= mbClose; ++b) {
    const TMsgDlgBtn kind = TMsgDlgBtn(b);
    if (!buttons.Contains(kind)) continue;
    auto* button = new TButton(form);
    button->SetName(MsgDlgButtonName(kind));
    button->SetParent(form);
    button->SetCaption(captionOf(kind));
    button->SetModalResult(MsgDlgButtonResult(kind));
    if (kind == defaultButton) {
      button->SetDefault(true);
      form->SetActiveControl(button);
    }
    if (kind == cancelButton) button->SetCancel(true);
    if (kind == mbHelp) button->SetOnClick(TNotifyEvent(form, &TMessageForm::HelpButtonClick));
    button->SetBounds(x, iconTextHeight + vertMargin + vertSpacing, buttonWidth, buttonHeight);
    x += buttonWidth + buttonSpacing;
  }
  return form;
}

int kxMessageDlg(StringView msg, TMsgDlgType dlgType, TMsgDlgButtons buttons, int helpCtx) {
  // The screen's active form decides; with none, the application's style does.
  if (!IsCustomStyle(Screen->ActiveForm()))
    return MessageDlgPosHelp(msg, dlgType, buttons, helpCtx, -1, -1, u"");
  // Freed when ShowModal returns and when it raises.
  std::unique_ptr<TMessageForm> form(CreateStyledMessageDialog(msg, dlgType, buttons));
  form->SetHelpContext(helpCtx);
  form->SetPosition(poScreenCenter);
  return form->ShowModal();
}

}  // namespace kx
