// TStaticText.
#include "host/vcl/StaticText.h"

#include <algorithm>
#include <mutex>

#include "host/classes/TypInfo.h"
#include "host/gdi/GdiDraw.h"
#include "host/graphics/Canvas.h"
#include "host/vcl/ControlMessages.h"

namespace vcl {

// Transparent reads and writes ParentBackground, so storing ParentBackground as well would only
// repeat it.
const TClass TStaticText::Class = TClass::Define<TStaticText, TCustomControl>(u"TStaticText", [](auto& c) {
  c.Property(u"Alignment", &TStaticText::Alignment, &TStaticText::SetAlignment).Default(taLeftJustify);
  c.Inherited(u"AutoSize").Default(true);
  c.Property(u"BorderStyle", &TStaticText::BorderStyle, &TStaticText::SetBorderStyle).Default(sbsNone);
  c.Property(u"FocusControl", &TStaticText::FocusControl, &TStaticText::SetFocusControl);
  c.Property(u"ShowAccelChar", &TStaticText::ShowAccelChar, &TStaticText::SetShowAccelChar).Default(true);
  c.Property(u"Transparent", &TStaticText::Transparent, &TStaticText::SetTransparent).Default(true);
  c.Inherited(u"ParentBackground").Stored(false);
});

void RegisterStaticTextClass() {
  static std::once_flag once;
  std::call_once(once, [] { RegisterClass(&TStaticText::Class); });
}

TStaticText::TStaticText(TComponent* owner) : TCustomControl(owner) {
  FControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csReplicatable,
                                csDoubleClicks, csParentBackground};
  FAutoSize = true;
  FWidth = 65;
  FHeight = 17;
}

// The alignment table is indexed by FAlignment clamped to 0..2. Without ShowAccelChar, DT_NOPREFIX
// shows "&" literally instead of underlining the next character.
UINT TStaticText::TextFlags() const {
  static constexpr UINT kAlign[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  UINT f = DT_SINGLELINE | DT_EXPANDTABS | kAlign[std::clamp(int(FAlignment), 0, 2)];
  if (!FShowAccelChar) f |= DT_NOPREFIX;
  return DrawTextBiDiModeFlags(f);
}

void TStaticText::CreateParams(TCreateParams& p) {
  TCustomControl::CreateParams(p);
  if (FBorderStyle == sbsSingle) p.Style |= WS_BORDER;
  if (FBorderStyle == sbsSunken) p.ExStyle |= WS_EX_STATICEDGE;
}

// The caption is measured on a memory DC in the control's font, from a zero-size rectangle with
// the alignment bits dropped. An empty caption is measured as one space so the height stays a
// line's.
bool TStaticText::CanAutoSize(int& newWidth, int& newHeight) {
  HDC dc = CreateCompatibleDC(nullptr);
  auto old = SelectObject(dc, Font()->Handle());
  TRect r(0, 0, 0, 0);
  const String text = Caption().empty() ? String(u" ") : Caption();
  DrawTextW(dc, text, &r, (TextFlags() & ~(DT_RIGHT | DT_CENTER)) | DT_CALCRECT);
  SelectObject(dc, old);
  DeleteDC(dc);
  // The text and the border around it.
  TRect frame(0, 0, 0, 0);
  TCreateParams p;
  CreateParams(p);
  ApplyCtl3D(p);
  // Applied to an empty rectangle with the styles the window gets, this yields the border's
  // thickness alone. For example, WS_BORDER adds one pixel on each side, two in all.
  AdjustWindowRectEx(&frame, p.Style, false, p.ExStyle);
  newWidth = r.Width() + frame.Width();
  newHeight = r.Height() + frame.Height();
  return true;
}

void TStaticText::Paint() {
  TCanvas* c = Canvas();
  const TRect client = ClientRect();
  // Transparent, nothing is filled and the text lies over what the parent painted.
  if (!ParentBackground()) {
    c->Brush()->SetColor(StyleColor(Color(), seClient));
    c->Brush()->SetStyle(bsSolid);
    c->FillRect(client);
  }
  c->Font()->Assign(Font());
  HDC dc = c->Handle();
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ColorToRGB(Enabled() ? StyleColor(Font()->Color(), seFont) : StyleColor(clGrayText, seFont)));
  TRect r = client;
  DrawTextW(dc, Caption(), &r, TextFlags());
}

void TStaticText::SetAlignment(TAlignment v) {
  if (v == FAlignment) return;
  FAlignment = v;
  Invalidate();
}

void TStaticText::SetBorderStyle(TStaticBorderStyle v) {
  if (v == FBorderStyle) return;
  FBorderStyle = v;
  // WS_BORDER and WS_EX_STATICEDGE are set only when the window is created, so the window is
  // recreated; AdjustSize follows because the frame changes the size.
  RecreateWnd();
  AdjustSize();
}

void TStaticText::SetShowAccelChar(bool v) {
  if (v == FShowAccelChar) return;
  FShowAccelChar = v;
  // With prefixes processed, the "&" takes no width, so turning this on or off can change the
  // measured size.
  AdjustSize();
  Invalidate();
}

void TStaticText::SetFocusControl(TWinControl* v) {
  if (v == FFocusControl) return;
  // The old target stops notifying; the new one will report its own destruction through
  // Notification, which clears the pointer.
  if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
  FFocusControl = v;
  if (v) v->FreeNotification(this);
}

void TStaticText::Notification(TComponent* component, TOperation operation) {
  TCustomControl::Notification(component, operation);
  if (operation == opRemove && component == FFocusControl) FFocusControl = nullptr;
}

// The accelerator focuses FocusControl only when this control is enabled, shows accelerators, the
// key matches the caption and the target can take focus. Result 1 marks the key as used; any other
// case goes to the inherited handling.
void TStaticText::CMDialogChar(TMessage& message) {
  if (FFocusControl && Enabled() && FShowAccelChar && IsAccel(KeyCharCode(message), Caption()) &&
      FFocusControl->CanFocus()) {
    FFocusControl->SetFocus();
    message.Result = 1;
    return;
  }
  TCustomControl::CMDialogChar(message);
}

void TStaticText::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED:
    case CM_ENABLEDCHANGED:
      // The inherited handling runs first, so the new caption, font or enabled state is in place
      // before the size is measured again and the text repainted.
      TCustomControl::Dispatch(message);
      AdjustSize();
      Invalidate();
      return;
    default: break;
  }
  TCustomControl::Dispatch(message);
}

}  // namespace vcl
