// The host's message dialog: its texts, layout and modal run.
#include "host/vcl/Dialogs.h"

#include <algorithm>
#include <memory>

#include "host/gdi/GdiText.h"
#include "host/graphics/Canvas.h"
#include "host/rtl/Assert.h"
#include "host/rtl/ScopeGuards.h"
#include "host/vcl/Application.h"
#include "host/vcl/Screen.h"
#include "host/vcl/StdCtrls.h"
#include "host/win/WinUser.h"

namespace vcl {

namespace {

// A button's three texts: the caption shown, where & marks the accelerator letter; the component
// name the button gets; and the modal result the button closes the dialog with.
struct TButtonText {
  const Char* Caption;
  const Char* Name;
  TModalResult Result;
};
// In the order of TMsgDlgBtn.
constexpr TButtonText kButtons[] = {
    {u"&Yes", u"Yes", mrYes},           {u"&No", u"No", mrNo},
    {u"OK", u"OK", mrOk},               {u"Cancel", u"Cancel", mrCancel},
    {u"&Abort", u"Abort", mrAbort},     {u"&Retry", u"Retry", mrRetry},
    {u"&Ignore", u"Ignore", mrIgnore},  {u"&All", u"All", mrAll},
    {u"N&o to All", u"NoToAll", mrNoToAll}, {u"Yes to &All", u"YesToAll", mrYesToAll},
    {u"&Help", u"Help", mrNone},        {u"&Close", u"Close", mrClose}};
// kTitles and kIcons are indexed by TMsgDlgType, and their last entry is mtCustom's. An icon id of
// 0 is never loaded, because CreateMessageDialog creates no icon control for mtCustom.
constexpr const Char* kTitles[] = {u"Warning", u"Error", u"Information", u"Confirm", u""};
constexpr int kIcons[] = {IDI_WARNING, IDI_ERROR, IDI_INFORMATION, IDI_QUESTION, 0};

// kButtons has one row per TMsgDlgBtn from mbYes to mbClose, in enum order. The assertion checks
// the index before that row is read.
const TButtonText& ButtonText(TMsgDlgBtn b) {
  KX_ASSERT(int(b) >= 0 && int(b) <= int(mbClose));
  return kButtons[int(b)];
}

// The system icon of a message kind, drawn at the control's size.
class TMsgDlgIcon final : public TGraphicControl {
 public:
  // iconId is an IDI_* id. Paint passes it to LoadIconW with no module, so it names a system icon.
  TMsgDlgIcon(TComponent* owner, int iconId) : TGraphicControl(owner), FIconId(iconId) {}

 protected:
  // The icon is loaded on each paint and stretched to the control's current Width and Height. If
  // LoadIconW returns null, nothing is drawn.
  void Paint() override {
    if (HICON icon = LoadIconW(nullptr, FIconId))
      DrawIconEx(Canvas()->Handle(), 0, 0, icon, Width(), Height(), 0, nullptr, DI_NORMAL);
  }

 private:
  int FIconId;
};

// The Help button's action: help about the dialog's HelpContext (owned by the dialog).
class TMsgDlgHelp final : public TComponent {
 public:
  using TComponent::TComponent;
  // CreateMessageDialog creates this component with the form as its owner, so the cast finds the
  // dialog. Its HelpContext, set by MessageDlgPosHelp, goes to the application's help handler.
  // With any other owner the click does nothing.
  void Click(TObject*) {
    if (auto* form = dynamic_cast<TCustomForm*>(Owner())) Application->HelpContext(form->HelpContext());
  }
};

}  // namespace

// A type outside 0..4 is clamped to the nearest entry; for example, 7 becomes 4 and reads
// mtCustom's entry.
String MsgDlgTitle(TMsgDlgType type) { return kTitles[std::clamp(int(type), 0, 4)]; }
// These three read the button's kButtons row through ButtonText, so an out-of-range button trips
// its assertion.
String MsgDlgButtonCaption(TMsgDlgBtn button) { return ButtonText(button).Caption; }
String MsgDlgButtonName(TMsgDlgBtn button) { return ButtonText(button).Name; }
TModalResult MsgDlgButtonResult(TMsgDlgBtn button) { return ButtonText(button).Result; }
int MsgDlgIcon(TMsgDlgType type) { return kIcons[std::clamp(int(type), 0, 4)]; }

// Measures the button captions and the wrapped message first. From those it sizes and centres the
// form, and only then creates the icon, the label and the buttons at positions derived from the
// same metrics.
TForm* CreateMessageDialog(StringView msg, TMsgDlgType type, TMsgDlgButtons buttons) {
  auto* form = new TForm(Application);
  // The guard deletes the half-built form. The form is handed to the caller at the end, so this
  // delete belongs to the path where an exception leaves the function.
  TOnFailure freeOnFailure([form] { delete form; });
  form->SetBorderStyle(bsDialog);
  form->SetPosition(poDesigned);
  form->SetKeyPreview(true);
  // Laid out at the density of the monitor it shows on: fonts, icon and metrics scaled.
  if (TMonitor* monitor = form->Monitor())
    if (monitor->PixelsPerInch() != form->CurrentPPI()) form->ScaleForPPI(monitor->PixelsPerInch());
  // Text is measured on the form's canvas, so it needs the form's font, already scaled for the
  // monitor above.
  TCanvas* canvas = form->Canvas();
  canvas->Font()->Assign(form->Font());

  // Metrics from the font's average character, as dialog units are.
  const TSize avg = canvas->TextExtent(u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  // cx is the average character width and cy the full text height. For example, 52 letters 312 px
  // wide give cx = 6, with cy = 16.
  const int cx = avg.cx / 52, cy = avg.cy;
  // A horizontal unit is a quarter of cx and a vertical unit an eighth of cy. With cx = 6 and cy =
  // 16 the values are: margins 12 and 16, spacings 15 and 20, button height 28, button gap 6,
  // minimum button width 75.
  const int horzMargin = MulDiv(8, cx, 4), vertMargin = MulDiv(8, cy, 8);
  const int horzSpacing = MulDiv(10, cx, 4), vertSpacing = MulDiv(10, cy, 8);
  const int buttonHeight = MulDiv(14, cy, 8), buttonSpacing = MulDiv(4, cx, 4);
  const UINT readingFlags = form->UseRightToLeftReading() ? DT_RTLREADING : 0;
  int buttonWidth = MulDiv(50, cx, 4);
  int count = 0;
  // Counts the chosen buttons. Every button gets the widest chosen caption plus 8 px, but never
  // less than 50 horizontal units.
  for (int b = mbYes; b <= mbClose; ++b) {
    if (!buttons.Contains(TMsgDlgBtn(b))) continue;
    ++count;
    TRect r(0, 0, 0, 0);
    String caption = kButtons[b].Caption;
    // DT_CALCRECT only measures the text, and -1 means the caption is read up to its terminator.
    DrawTextW(canvas->Handle(), caption.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE | readingFlags);
    buttonWidth = std::max(buttonWidth, r.Right - r.Left + 8);
  }

  // The message wraps at half the screen width; only the text is measured.
  TRect text(0, 0, Screen->Width() / 2, 0);
  String message(msg);
  DrawTextW(canvas->Handle(), message.c_str(), int(message.size()), &text,
            DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | readingFlags);
  const int iconSize = GetSystemMetricsForDpi(SM_CXICON, UINT(form->CurrentPPI()));
  int iconTextWidth = text.Right, iconTextHeight = text.Bottom;
  // The icon stands to the left of the text, separated by horzSpacing. The row is as tall as the
  // taller of the two.
  if (type != mtCustom) {
    iconTextWidth += iconSize + horzSpacing;
    iconTextHeight = std::max(iconTextHeight, iconSize);
  }
  // Two 75 px buttons with a 6 px gap give 156; no buttons give 0.
  const int groupWidth = count > 0 ? count * buttonWidth + (count - 1) * buttonSpacing : 0;
  // The client area is the wider of the icon-and-text row and the button row, plus both margins.
  // Its height is that row, the vertical gap, the buttons and both margins.
  form->SetClientWidth(std::max(iconTextWidth, groupWidth) + 2 * horzMargin);
  form->SetClientHeight(iconTextHeight + buttonHeight + vertSpacing + 2 * vertMargin);
  // The dialog is centred on the screen. MessageDlgPosHelp may move it afterwards.
  form->SetLeft(Screen->Width() / 2 - form->Width() / 2);
  form->SetTop(Screen->Height() / 2 - form->Height() / 2);
  form->SetText(type == mtCustom ? Application->Title() : MsgDlgTitle(type));

  if (type != mtCustom) {
    auto* icon = new TMsgDlgIcon(form, MsgDlgIcon(type));
    icon->SetName(u"Image");
    // On the form first: a control put on a parent of another density is scaled to it.
    icon->SetParent(form);
    icon->SetBounds(horzMargin, vertMargin, iconSize, iconSize);
  }
  auto* label = new TLabel(form);
  label->SetName(u"Message");
  label->SetParent(form);
  label->SetWordWrap(true);
  label->SetAutoSize(false);
  label->SetText(msg);
  label->SetBiDiMode(form->BiDiMode());
  // iconTextWidth - text.Right is the icon plus its spacing, or 0 for mtCustom. For example, a 32
  // px icon, 15 px spacing and a 12 px margin put the text at 59.
  int left = iconTextWidth - text.Right + horzMargin;
  // Right-to-left alignment mirrors the text's position, measuring it from the right edge of the
  // client area.
  if (label->UseRightToLeftAlignment()) left = form->ClientWidth() - left - text.Width();
  // Text shorter than the icon is centred against it. For example, a 32 px icon and 16 px of text
  // give top = 8 + vertMargin.
  const int top = text.Height() < iconTextHeight ? (iconTextHeight - text.Height()) / 2 + vertMargin
                                                  : vertMargin;
  label->SetBounds(left, top, text.Width(), text.Height());

  // If none of OK, Yes or Retry is chosen, no button is made the default, since mbRetry then
  // creates no button.
  const TMsgDlgBtn defaultButton = buttons.Contains(mbOK)    ? mbOK
                                   : buttons.Contains(mbYes) ? mbYes
                                                             : mbRetry;
  const TMsgDlgBtn cancelButton = buttons.Contains(mbCancel) ? mbCancel
                                  : buttons.Contains(mbNo)   ? mbNo
                                                             : mbOK;
  // Centres the button row. The loop below lays the buttons out left to right in enum order.
  int x = (form->ClientWidth() - groupWidth) / 2;
  for (int b = mbYes; b <= mbClose; ++b) {
    if (!buttons.Contains(TMsgDlgBtn(b))) continue;
    auto* button = new TButton(form);
    button->SetName(kButtons[b].Name);
    button->SetParent(form);
    button->SetText(kButtons[b].Caption);
    button->SetModalResult(kButtons[b].Result);
    if (b == defaultButton) {
      button->SetDefault(true);
      // The default button also gets the initial focus.
      form->SetActiveControl(button);
    }
    if (b == cancelButton) button->SetCancel(true);
    // The Help component is owned by the form and so goes with it. Its result in kButtons is
    // mrNone.
    if (b == mbHelp) button->SetOnClick(TNotifyEvent(new TMsgDlgHelp(form), &TMsgDlgHelp::Click));
    // The buttons sit below the icon-and-text row, after vertSpacing.
    button->SetBounds(x, iconTextHeight + vertMargin + vertSpacing, buttonWidth, buttonHeight);
    x += buttonWidth + buttonSpacing;
  }
  return form;
}

int MessageDlgPosHelp(StringView msg, TMsgDlgType type, TMsgDlgButtons buttons, int helpCtx, int x,
                      int y, StringView helpFileName) {
  // The help context reaches the application's help handler (F1); there is no help viewer to
  // open a file in.
  (void)helpFileName;
  // The unique_ptr deletes the form after ShowModal returns or throws.
  std::unique_ptr<TForm> form(CreateMessageDialog(msg, type, buttons));
  form->SetHelpContext(helpCtx);
  // Each coordinate is checked on its own; a negative one keeps the centred position on that axis.
  if (x >= 0) form->SetLeft(x);
  if (y >= 0) form->SetTop(y);
  return form->ShowModal();
}

}  // namespace vcl
