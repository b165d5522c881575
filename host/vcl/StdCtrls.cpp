/*
 * Defines the class metadata for the label, button and check box, and registers every control
 * class once. It also implements the three controls' painting and input, and builds a message box
 * from them. The label measures its text on a memory DC with its font selected, so it can size
 * itself outside painting. The button tracks its pressed look from two sources, the left mouse
 * button and Space, and decides from the current focus whether Enter belongs to it. The check box
 * changes state on a release and then raises OnClick. ShowMessageBox registers the classes, then
 * lays out a label and a button on a dialog form, sizing the form from the label's autosized
 * bounds.
 */
#include "host/vcl/StdCtrls.h"

#include "host/vcl/ColorDialog.h"

#include <algorithm>
#include <mutex>

#include "host/access/Accessible.h"
#include "host/classes/TypInfo.h"
#include "host/gdi/GdiDraw.h"
#include "host/win/WinEvent.h"
#include "host/win/ctl/ControlParts.h"
#include "host/vcl/ComCtrls.h"
#include "host/vcl/ExtCtrls.h"
#include "host/vcl/GroupBoxes.h"
#include "host/vcl/RichEdits.h"
#include "host/vcl/StaticText.h"
#include "host/vcl/ImageControl.h"
#include "host/vcl/Splitter.h"
#include "host/vcl/TabControls.h"
#include "host/vcl/Buttons.h"
#include "host/vcl/RangeControls.h"
#include "host/vcl/Spin.h"
#include "host/vcl/DateTimePicker.h"
#include "host/vcl/Grids.h"
#include "host/vcl/ColorBoxes.h"
#include "host/vcl/ComboBoxEx.h"
#include "host/vcl/ComboBoxes.h"
#include "host/rtl/Assert.h"
#include "host/vcl/Forms.h"
#include "host/vcl/StatusBars.h"
#include "host/vcl/ToolBars.h"
#include "host/vcl/CoolBars.h"
#include "host/vcl/ListCtrls.h"
#include "host/vcl/ListViews.h"
#include "host/vcl/TreeCtrls.h"

namespace vcl {

// TCustomLabel publishes no properties of its own; TLabel lists them below.
const TClass TCustomLabel::Class = TClass::Define<TCustomLabel, TGraphicControl>(u"TCustomLabel");

// Each Default here matches the field initializer or constructor value, such as AutoSize true and
// Alignment taLeftJustify, so a freshly made label already holds every default.
const TClass TLabel::Class = TClass::Define<TLabel, TCustomLabel>(u"TLabel", [](auto& c) {
  c.Property(u"Alignment", &TLabel::Alignment, &TLabel::SetAlignment).Default(taLeftJustify);
  c.Inherited(u"AutoSize").Default(true);
  c.Property(u"FocusControl", &TLabel::FocusControl, &TLabel::SetFocusControl);
  c.Property(u"Layout", &TLabel::Layout, &TLabel::SetLayout).Default(tlTop);
  c.Property(u"ShowAccelChar", &TLabel::ShowAccelChar, &TLabel::SetShowAccelChar).Default(true);
  c.Property(u"Transparent", &TLabel::Transparent, &TLabel::SetTransparent).Default(false);
  c.Property(u"WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap).Default(false);
});

// TabStop's default of true matches the constructor, which sets FTabStop.
const TClass TButton::Class = TClass::Define<TButton, TCustomControl>(u"TButton", [](auto& c) {
  c.Property(u"Cancel", &TButton::Cancel, &TButton::SetCancel).Default(false);
  c.Property(u"Default", &TButton::Default, &TButton::SetDefault).Default(false);
  c.Property(u"ModalResult", &TButton::ModalResult, &TButton::SetModalResult).Default(0);
  c.Inherited(u"TabStop").Default(true);
});

// Checked and State both read and write FState, so either one alone describes the box.
const TClass TCheckBox::Class = TClass::Define<TCheckBox, TCustomControl>(u"TCheckBox", [](auto& c) {
  c.Property(u"AllowGrayed", &TCheckBox::AllowGrayed, &TCheckBox::SetAllowGrayed).Default(false);
  c.Property(u"Checked", &TCheckBox::Checked, &TCheckBox::SetChecked).Default(false);
  c.Property(u"State", &TCheckBox::State, &TCheckBox::SetState).Default(cbUnchecked);
  c.Inherited(u"TabStop").Default(true);
});

// std::call_once makes repeated or concurrent calls register only once; a second caller waits
// until the first call has finished.
void RegisterStdControlClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    // The base control classes are registered ahead of the form and the standard controls.
    RegisterControlClasses();
    RegisterClasses({&TForm::Class, &TLabel::Class, &TButton::Class, &TCheckBox::Class});
    RegisterListControlClasses();
    RegisterComboBoxClasses();
    RegisterComboBoxExClasses();
    RegisterColorBoxClasses();
    RegisterComCtrlClasses();
    RegisterTreeControlClasses();
    RegisterListViewClasses();
    RegisterStatusBarClasses();
    RegisterToolBarClasses();
    RegisterCoolBarClasses();
    RegisterColorDialogClasses();
    RegisterExtControlClasses();
    RegisterGroupBoxClasses();
    RegisterStaticTextClass();
    RegisterImageClasses();
    RegisterSplitterClass();
    RegisterRichEditClasses();
    RegisterTabControlClasses();
    RegisterButtonClasses();
    RegisterRangeControlClasses();
    RegisterSpinClasses();
    RegisterDateTimePickerClass();
    RegisterGridClasses();
  });
}

// Draws text grayed out the classic way: a highlight copy one pixel down-right under a
// shadow copy.
void DrawDisabledText(HDC dc, StringView text, TRect r, UINT flags) {
  // The previous background mode and text colour are restored at the end, so the caller's DC comes
  // back unchanged apart from the text drawn.
  int mode = SetBkMode(dc, TRANSPARENT);
  COLORREF old = SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
  TRect shifted = r;
  shifted.Offset(1, 1);
  // The highlight copy goes down first, one pixel down and right; the shadow copy drawn over it at
  // r leaves the highlight showing only as that one-pixel edge.
  DrawTextW(dc, text, &shifted, flags);
  SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
  DrawTextW(dc, text, &r, flags);
  SetTextColor(dc, old);
  SetBkMode(dc, mode);
}

namespace {

// A memory DC with a font selected, for measuring outside painting.
class TMeasureDC {
 public:
  // The DC is compatible with the screen, so text measured on it uses screen metrics; the previous
  // font is selected back before DeleteDC.
  explicit TMeasureDC(TFont* font) : FDC(CreateCompatibleDC(nullptr)) {
    FOld = SelectObject(FDC, font->Handle());
  }
  ~TMeasureDC() {
    SelectObject(FDC, FOld);
    DeleteDC(FDC);
  }
  HDC Handle() const { return FDC; }

 private:
  HDC FDC;
  HFONT FOld;
};

}  // namespace

// ---- TCustomLabel ---------------------------------------------------------------------------------

TCustomLabel::TCustomLabel(TComponent* owner) : TGraphicControl(owner) {
  FControlStyle.Include(csReplicatable);
  FControlStyle.Include(csSetCaption);
  FAutoSize = true;
  FWidth = 65;
  FHeight = 17;
}

UINT TCustomLabel::TextFlags() const {
  // For example, WordWrap off with taCenter gives DT_EXPANDTABS | DT_SINGLELINE | DT_CENTER, plus
  // DT_NOPREFIX when ShowAccelChar is off.
  UINT f = DT_EXPANDTABS;
  if (FWordWrap) f |= DT_WORDBREAK;
  else f |= DT_SINGLELINE;
  // kAlign is indexed by FAlignment, so its order follows TAlignment's.
  static constexpr UINT kAlign[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  f |= TableAt(kAlign, FAlignment);
  if (!FShowAccelChar) f |= DT_NOPREFIX;
  return DrawTextBiDiModeFlags(f);
}

TRect TCustomLabel::MeasureText(const TRect& r) const {
  TMeasureDC dc(Font());
  TRect out = r;
  String text = Caption();
  // An empty caption still has the height of one line.
  if (text.empty()) text.push_back(u' ');
  // The alignment bits are dropped because alignment moves the text without changing its size;
  // DT_CALCRECT only grows out's right and bottom edges from r's top-left corner.
  DrawTextW(dc.Handle(), text, &out, (TextFlags() & ~(DT_RIGHT | DT_CENTER)) | DT_CALCRECT);
  return out;
}

bool TCustomLabel::CanAutoSize(int& newWidth, int& newHeight) {
  // Without wrapping, the 0x3FFF limit keeps the text on one line. With wrapping, the proposed
  // width bounds the lines, and a width of 0 is raised to 1.
  TRect r = MeasureText(TRect(0, 0, FWordWrap ? std::max(newWidth, 1) : 0x3FFF, 0));
  // A wrapping label keeps its width and only adjusts its height.
  if (!FWordWrap) newWidth = r.Width();
  newHeight = r.Height();
  return true;
}

void TCustomLabel::Paint() {
  TCanvas* c = Canvas();
  TRect client = ClientRect();
  if (FillsBackground()) {
    c->Brush()->SetColor(StyleColor(Color(), seClient));
    c->Brush()->SetStyle(bsSolid);
    c->FillRect(client);
  }
  c->Font()->Assign(Font());
  c->Brush()->SetStyle(bsClear);
  HDC dc = c->Handle();
  String text = Caption();
  UINT flags = TextFlags();
  TRect r = client;
  // The text is measured at the client width so wrapped height matches what is drawn. For example,
  // a client height of 40 with a text height of 16 gives dy 24: tlBottom moves the top down 24,
  // tlCenter moves it 12.
  if (FLayout != tlTop) {
    TRect m = MeasureText(TRect(0, 0, client.Width(), 0));
    int dy = client.Height() - m.Height();
    r.Top += FLayout == tlBottom ? dy : dy / 2;
  }
  // A disabled label draws only the embossed text and skips the font colour.
  if (!Enabled()) {
    DrawDisabledText(dc, text, r, flags);
    return;
  }
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ColorToRGB(StyleColor(Font()->Color(), seFont)));
  DrawTextW(dc, text, &r, flags);
}

void TCustomLabel::SetAlignment(TAlignment v) {
  if (v == FAlignment) return;
  FAlignment = v;
  Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout v) {
  if (v == FLayout) return;
  FLayout = v;
  Invalidate();
}

void TCustomLabel::SetWordWrap(bool v) {
  if (v == FWordWrap) return;
  FWordWrap = v;
  AdjustSize();
  Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool v) {
  if (v == FShowAccelChar) return;
  FShowAccelChar = v;
  AdjustSize();
  Invalidate();
}

void TCustomLabel::SetTransparent(bool v) {
  if (v == FTransparent) return;
  FTransparent = v;
  UpdateOpaque();
  Invalidate();
}

// A label in its parent's colour draws on what the parent painted beneath it rather than a
// fill of that colour: a page's pane, a parent background or a style's own face is not
// necessarily the colour the parent names. A colour of the label's own is filled, and so is
// the parent's where the label keeps the style off its client (it shows the unstyled colour
// on a styled parent).
bool TCustomLabel::FillsBackground() const {
  return !FTransparent && (!ParentColor() || !StyleElements().Contains(seClient));
}

void TCustomLabel::UpdateOpaque() {
  // csOpaque mirrors FillsBackground; the Transparent setter and the colour messages call this
  // after any input changes.
  if (FillsBackground())
    FControlStyle.Include(csOpaque);
  else
    FControlStyle.Exclude(csOpaque);
}

void TCustomLabel::SetFocusControl(TWinControl* v) {
  if (v == FFocusControl) return;
  // The free notification moves from the old control to the new one, so Notification clears
  // FFocusControl when that control is destroyed.
  if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
  FFocusControl = v;
  if (v) v->FreeNotification(this);
}

void TCustomLabel::Notification(TComponent* component, TOperation operation) {
  TGraphicControl::Notification(component, operation);
  if (operation == opRemove && component == FFocusControl) FFocusControl = nullptr;
}

void TCustomLabel::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case CM_DIALOGCHAR:
      // The accelerator is taken only when a focus control is set, the label is enabled, prefixes
      // are shown, the key matches the caption's accelerator and the target can take focus.
      // Otherwise the message goes to the base class.
      if (FFocusControl && Enabled() && FShowAccelChar && IsAccel(KeyCharCode(message), Caption()) &&
          FFocusControl->CanFocus()) {
        FFocusControl->SetFocus();
        message.Result = 1;
        return;
      }
      break;
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED:
      // The base class handles the change first, so the new text or font is in place before
      // AdjustSize measures it.
      TGraphicControl::Dispatch(message);
      AdjustSize();
      Invalidate();
      return;
    case CM_COLORCHANGED:
    case CM_PARENTCOLORCHANGED:
    case CM_STYLEELEMENTSCHANGED: {
      // Settled before the repaint these ask for, which must erase a fill that is no more.
      const bool filled = FControlStyle.Contains(csOpaque);
      UpdateOpaque();
      TGraphicControl::Dispatch(message);
      // When the opaque state changed, the whole area is invalidated so the parent repaints under
      // the label.
      if (filled != FControlStyle.Contains(csOpaque)) InvalidateControl(Visible(), false);
      return;
    }
    default: break;
  }
  TGraphicControl::Dispatch(message);
}

// ---- TButton ----------------------------------------------------------------------------------------

TButton::TButton(TComponent* owner) : TCustomControl(owner) {
  // The whole style set is replaced rather than extended; the brush is given FColor so both start
  // as clBtnFace.
  FControlStyle = TControlStyle{csSetCaption, csCaptureMouse, csClickEvents, csOpaque};
  FWidth = 75;
  FHeight = 25;
  FTabStop = true;
  FParentColor = false;
  FColor = clBtnFace;
  FBrush->SetColor(FColor);
}

void TButton::SetDefault(bool v) {
  if (v == FDefault) return;
  FDefault = v;
  Invalidate();
}

bool TButton::IsActiveDefault() const {
  // The focused button takes Enter; with the focus elsewhere, the default button does.
  TWinControl* focused = FindControl(GetFocus());
  // A focused button answers for itself alone: when another button has the focus, this one is not
  // the default even if FDefault is set.
  if (focused && dynamic_cast<TButton*>(focused)) return focused == this;
  if (!FDefault) return false;
  // Only when the focus is on the same form.
  TCustomForm* mine = GetParentForm(const_cast<TButton*>(this));
  // No focus at all counts as being on this form.
  return !focused || GetParentForm(focused) == mine;
}

void TButton::Click() {
  // The form's result is set before the base Click, even when ModalResult is 0.
  if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
  TCustomControl::Click();
}

void TButton::SetPressed(bool v) {
  if (v == FPressed) return;
  FPressed = v;
  Invalidate();
}

void TButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft) {
    if (CanFocus() && !Focused()) SetFocus();
    // FMouseHeld lets MouseMove and MouseUp know the press began on this button.
    FMouseHeld = true;
    SetPressed(true);
  }
  TCustomControl::MouseDown(button, shift, x, y);
}

void TButton::MouseMove(TShiftState shift, int x, int y) {
  // While the button is held, dragging out of the client area unpresses it and dragging back in
  // presses it again.
  if (FMouseHeld) SetPressed(ClientRect().Contains(TPoint{x, y}));
  TCustomControl::MouseMove(shift, x, y);
}

void TButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft) {
    FMouseHeld = false;
    // Releasing the mouse leaves the button pressed only if Space is still held.
    SetPressed(FSpaceHeld);
  }
  TCustomControl::MouseUp(button, shift, x, y);
}

void TButton::CMDialogKey(TMessage& message) {
  Word key = KeyCharCode(message);
  // Enter needs this to be the active default and Escape needs Cancel; either key with Shift, Ctrl
  // or Alt held is passed on.
  if (((key == VK_RETURN && IsActiveDefault()) || (key == VK_ESCAPE && FCancel)) &&
      KeyDataToShiftState(KeyData(message)).Empty() && CanFocus()) {
    Click();
    message.Result = 1;
    return;
  }
  TCustomControl::CMDialogKey(message);
}

void TButton::CMDialogChar(TMessage& message) {
  if (IsAccel(KeyCharCode(message), Caption()) && CanFocus()) {
    Click();
    message.Result = 1;
    return;
  }
  TCustomControl::CMDialogChar(message);
}

void TButton::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_GETDLGCODE:
      message.Result = DLGC_BUTTON | (IsActiveDefault() ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
      return;
    case WM_KEYDOWN:
      if (message.WParam == VK_SPACE) {
        // Bit 30 of lParam is the key's previous state, so auto-repeated key-downs do not press
        // the button again.
        if (!(message.LParam & (LPARAM(1) << 30))) {  // not a repeat
          FSpaceHeld = true;
          SetPressed(true);
        }
        message.Result = 0;
        return;
      }
      break;
    case WM_KEYUP:
      // Only a Space press that began here clicks, so a key-up whose press went elsewhere is
      // ignored.
      if (message.WParam == VK_SPACE && FSpaceHeld) {
        FSpaceHeld = false;
        SetPressed(FMouseHeld);
        Click();
        message.Result = 0;
        return;
      }
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // Losing the focus with Space down cancels the press without a click.
      if (message.Msg == WM_KILLFOCUS && FSpaceHeld) {
        FSpaceHeld = false;
        SetPressed(false);
      }
      TCustomControl::Dispatch(message);
      // The default frame follows the focus across the form's buttons.
      if (TCustomForm* form = GetParentForm(this)) form->Invalidate();
      Invalidate();
      return;
    case CM_ENABLEDCHANGED:
    case CM_TEXTCHANGED:
      TCustomControl::Dispatch(message);
      Invalidate();
      return;
    default: break;
  }
  TCustomControl::Dispatch(message);
}

void TButton::Paint() {
  TCanvas* c = Canvas();
  HDC dc = c->Handle();
  TRect r = ClientRect();
  bool focused = Focused();
  // The dark frame takes one pixel, and the face is drawn inside it.
  if (IsActiveDefault() || focused) {
    // The button Enter would click has a dark outer frame.
    c->Brush()->SetColor(clWindowFrame);
    c->Brush()->SetStyle(bsSolid);
    c->FrameRect(r);
    r.Inflate(-1, -1);
  }
  UINT state = DFCS_BUTTONPUSH;
  if (FPressed) state |= DFCS_PUSHED;
  if (!Enabled()) state |= DFCS_INACTIVE;
  if (FPressed) {
    // A pressed button is drawn flat with a shadow frame, the classic way.
    c->Brush()->SetColor(clBtnShadow);
    c->FrameRect(r);
    TRect inner = r;
    inner.Inflate(-1, -1);
    c->Brush()->SetColor(Color());
    c->FillRect(inner);
  } else {
    DrawFrameControl(dc, &r, DFC_BUTTON, state);
  }
  c->Font()->Assign(Font());
  TRect text = r;
  // Pressed text shifts one pixel down and right with the flat face.
  if (FPressed) text.Offset(1, 1);
  PaintContent(c->Handle(), text, ColorToRGB(Font()->Color()),
               Enabled() ? TButtonText::Colored : TButtonText::Embossed);
  if (focused) {
    TRect f = r;
    // The focus rectangle sits 3 pixels inside the face.
    f.Inflate(-3, -3);
    c->DrawFocusRect(f);
  }
}

void TButton::PaintContent(HDC dc, const TRect& r, COLORREF color, TButtonText look) {
  TRect text = r;
  const UINT flags = DrawTextBiDiModeFlags(DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // The embossed look ignores color and uses the system highlight and shadow colours.
  if (look == TButtonText::Embossed) {
    DrawDisabledText(dc, Caption(), text, flags);
    return;
  }
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, color);
  DrawTextW(dc, Caption(), &text, flags);
}

// ---- TCheckBox --------------------------------------------------------------------------------------

TCheckBox::TCheckBox(TComponent* owner) : TCustomControl(owner) {
  // Toggled on a release inside after a press (not through csClickEvents: the state must
  // change before OnClick).
  // The parent's background shows round the box and caption (a themed tab sheet's pane, say).
  FControlStyle = TControlStyle{csSetCaption, csCaptureMouse, csDoubleClicks, csParentBackground};
  FWidth = 97;
  FHeight = 17;
  FTabStop = true;
}

void TCheckBox::SetState(TCheckBoxState v) {
  if (v == FState) return;
  FState = v;
  Invalidate();
  // Accessibility clients are told of the change only once a window handle exists.
  if (HandleAllocated()) NotifyWinEvent(EVENT_OBJECT_STATECHANGE, Handle(), OBJID_CLIENT, CHILDID_SELF);
}

void TCheckBox::Toggle() {
  // The states cycle unchecked, checked, then grayed when AllowGrayed is set, otherwise back to
  // unchecked; grayed always returns to unchecked.
  switch (FState) {
    case cbUnchecked: SetState(cbChecked); break;
    case cbChecked: SetState(FAllowGrayed ? cbGrayed : cbUnchecked); break;
    case cbGrayed: SetState(cbUnchecked); break;
  }
  // Click comes after SetState, so OnClick sees the new state.
  Click();
}

void TCheckBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft) {
    FMouseHeld = true;
    if (CanFocus() && !Focused()) SetFocus();
  }
  TCustomControl::MouseDown(button, shift, x, y);
}

void TCheckBox::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft && FMouseHeld) {
    FMouseHeld = false;
    // The state changes only when the release is inside the client area, so dragging off before
    // release cancels.
    if (ClientRect().Contains(TPoint{x, y})) Toggle();
  }
  TCustomControl::MouseUp(button, shift, x, y);
}

void TCheckBox::CMDialogChar(TMessage& message) {
  if (IsAccel(KeyCharCode(message), Caption()) && CanFocus()) {
    // An accelerator both focuses and toggles, unlike the label, which only focuses.
    SetFocus();
    Toggle();
    message.Result = 1;
    return;
  }
  TCustomControl::CMDialogChar(message);
}

void TCheckBox::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_GETDLGCODE: message.Result = DLGC_BUTTON; return;
    case WM_KEYDOWN:
      if (message.WParam == VK_SPACE) {
        // Space down only arms the box; the state changes on the matching key-up.
        FSpaceHeld = true;
        message.Result = 0;
        return;
      }
      break;
    case WM_KEYUP:
      if (message.WParam == VK_SPACE && FSpaceHeld) {
        FSpaceHeld = false;
        Toggle();
        message.Result = 0;
        return;
      }
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case CM_ENABLEDCHANGED:
    case CM_TEXTCHANGED:
      TCustomControl::Dispatch(message);
      Invalidate();
      return;
    default: break;
  }
  TCustomControl::Dispatch(message);
}

void TCheckBox::Paint() {
  TCanvas* c = Canvas();
  TRect client = ClientRect();
  if (!ParentBackground()) {
    c->Brush()->SetColor(StyleColor(Color(), seClient));
    c->Brush()->SetStyle(bsSolid);
    c->FillRect(client);
  }
  // The box is 13 pixels at 96 PPI and scales with the DPI; at 192 PPI it is 26.
  int box = MulDiv(13, CurrentPPI(), 96);
  TRect b = TRect::FromSize(0, (client.Height() - box) / 2, box, box);
  // The style's box, as the radio buttons have theirs; classically the frame control's.
  const UINT part = (FState == cbChecked ? UINT(cpsChecked) : FState == cbGrayed ? UINT(cpsMixed) : 0u) |
                    (!Enabled() ? UINT(cpsDisabled) : 0u);
  // The frame-control drawing is the fallback when DrawControlPart returns false.
  if (!DrawControlPart({Handle(), c->Handle(), b, TControlPart::CheckBox, part})) {
    UINT state = DFCS_BUTTONCHECK;
    if (FState == cbChecked) state |= DFCS_CHECKED;
    // Grayed replaces the state flags with the three-state checked look, keeping the inactive flag
    // added next.
    if (FState == cbGrayed) state = DFCS_BUTTON3STATE | DFCS_CHECKED;
    if (!Enabled()) state |= DFCS_INACTIVE;
    DrawFrameControl(c->Handle(), &b, DFC_BUTTON, state);
  }
  c->Font()->Assign(Font());
  HDC dc = c->Handle();
  // The caption starts after the box plus a gap of 4 pixels at 96 PPI.
  TRect text(box + MulDiv(4, CurrentPPI(), 96), 0, client.Right, client.Bottom);
  String caption = Caption();
  UINT flags = DrawTextBiDiModeFlags(DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  if (!Enabled()) {
    DrawDisabledText(dc, caption, text, flags);
  } else {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ColorToRGB(StyleColor(Font()->Color(), seFont)));
    DrawTextW(dc, caption, &text, flags);
  }
  if (Focused()) {
    TRect calc = text;
    // The first DT_CALCRECT gives the caption's width. The top is then centred in the text area,
    // and the second call's return value, the text height, sets the bottom.
    DrawTextW(dc, caption, &calc, flags | DT_CALCRECT);
    calc.Top = text.Top + (text.Height() - calc.Height()) / 2;
    calc.Bottom = calc.Top + DrawTextW(dc, caption, &calc, flags | DT_CALCRECT);
    calc.Inflate(1, 0);
    c->DrawFocusRect(calc);
  }
}

// ---- message box --------------------------------------------------------------------------------------

namespace {

// The message box reads as an alert, described by its text: a screen reader speaks it at once.
class TMessageBoxForm : public TForm {
 public:
  using TForm::TForm;

 protected:
  void Dispatch(TMessage& m) override {
    TForm::Dispatch(m);
    // The base class answers first; the role is only set when the message carries an info record.
    if (m.Msg == WM_GETOBJECT && m.LParam == OBJID_KXINFO && m.WParam)
      reinterpret_cast<TAccessibleInfo*>(m.WParam)->Role = ROLE_SYSTEM_ALERT;
  }
};

}  // namespace

void ShowMessageBox(StringView text, StringView caption) {
  // The classes are registered here too, so a message box works before any other setup.
  RegisterStdControlClasses();
  // The form is deleted when this function returns; the label and button are created with the form
  // as owner.
  std::unique_ptr<TForm> form(new TMessageBoxForm(nullptr));
  form->SetAccessibleDescription(text);
  form->SetBorderStyle(bsDialog);
  form->SetBorderIcons(TBorderIcons{biSystemMenu});
  form->SetCaption(caption);
  form->SetPosition(poScreenCenter);
  auto* label = new TLabel(form.get());
  label->SetParent(form.get());
  // Accelerators are off, so an "&" in the message shows as written.
  label->SetShowAccelChar(false);
  label->SetCaption(text);
  const int margin = form->ScaleValue(16);
  label->SetLeft(margin);
  label->SetTop(margin);
  auto* ok = new TButton(form.get());
  ok->SetParent(form.get());
  ok->SetCaption(u"OK");
  ok->SetDefault(true);
  ok->SetCancel(true);
  ok->SetModalResult(mrOk);
  // For example, a 300-pixel label with a margin of 16 gives 332, the 75-pixel button gives 107,
  // and the 240 minimum leaves 332; the button's left edge is then (332 - 75) / 2 = 128.
  int width = std::max(label->Width() + 2 * margin, ok->Width() + 2 * margin);
  width = std::max(width, form->ScaleValue(240));
  // The label's height here is already its autosized height, since setting the caption resized it.
  ok->SetBounds((width - ok->Width()) / 2, label->Top() + label->Height() + margin, ok->Width(),
                ok->Height());
  form->SetClientWidth(width);
  form->SetClientHeight(ok->Top() + ok->Height() + margin);
  // The OK button starts focused, so Enter clicks it; Escape does too, because it is the Cancel
  // button.
  form->SetActiveControl(ok);
  form->ShowModal();
}

}  // namespace vcl
