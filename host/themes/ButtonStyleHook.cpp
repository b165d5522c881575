/*
 * Paints a push button (or bit button) entirely through the current style services, in place of
 * its own drawing. Paint draws the face, then the caption or glyph, then the focus rectangle; the
 * mouse hooks repaint on hover changes so the hot face appears and disappears.
 */
#include "host/themes/ButtonStyleHook.h"

#include "host/gdi/GdiDraw.h"
#include "host/gdi/GdiText.h"
#include "host/graphics/Canvas.h"
#include "host/vcl/Buttons.h"
#include "host/vcl/StdCtrls.h"
#include "host/win/WinUser.h"

namespace vcl {

TButtonStyleHook::TButtonStyleHook(TWinControl* control) : TMouseTrackControlStyleHook(control) {
  SetOverridePaint(true);
}

// Invalidates without erasing, so the next Paint re-picks the face for the new hover state;
// MouseLeave does the same.
void TButtonStyleHook::MouseEnter() { InvalidateRect(Handle(), nullptr, false); }
void TButtonStyleHook::MouseLeave() { InvalidateRect(Handle(), nullptr, false); }

void TButtonStyleHook::Paint(TCanvas& canvas) {
  auto* button = dynamic_cast<TButton*>(Control());
  if (!button) return;
  TCustomStyleServices* style = StyleServices();
  const int dpi = button->CurrentPPI();
  // The first matching state wins: disabled, then pressed, then hot, then defaulted. A focused
  // button under the mouse draws hot, and a disabled button never draws pressed.
  const TThemedButton detail = !button->Enabled()               ? tbPushButtonDisabled
                         : button->Pressed()              ? tbPushButtonPressed
                         : MouseInControl()               ? tbPushButtonHot
                         : button->IsActiveDefault() || Focused() ? tbPushButtonDefaulted
                                                                  : tbPushButtonNormal;
  const TThemedElementDetails details = GetElementDetails(detail);
  TRect r = button->ClientRect();
  // What the parent shows beneath a face with transparent corners.
  if (style->HasTransparentParts(details)) DrawParentBackground(canvas.Handle());
  style->DrawElement(canvas.Handle(), details, r, nullptr, dpi);
  // The button's font in the button's density (Assign converts heights between densities).
  canvas.Font()->SetPixelsPerInch(dpi);
  canvas.Font()->Assign(button->Font());
  SetBkMode(canvas.Handle(), TRANSPARENT);
  TRect text = r;
  if (dynamic_cast<TBitBtn*>(button)) {
    // A glyph beside the caption: the button places both, in the element's text colour.
    TColor color = clNone;
    if (!style->GetElementColor(details, ecTextColor, color)) color = style->GetSystemColor(clBtnText);
    button->PaintContent(canvas.Handle(), text, COLORREF(style->ColorToRGB(color)), TButtonText::Colored);
  } else {
    style->DrawText(canvas.Handle(), details, button->Caption(), text,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE | button->DrawTextBiDiModeFlagsReadingOnly(),
                    clNone, dpi);
  }
  if (Focused()) {
    TRect focus = r;
    // The focus rectangle sits 3 pixels in at 96 DPI, scaled by MulDiv; at 192 DPI that is 6.
    const int inset = MulDiv(3, dpi, 96);
    focus.Inflate(-inset, -inset);
    // DrawFocusRect's dotted pattern takes the DC's text and background colours, so both are set
    // to the style's colours first.
    SetTextColor(canvas.Handle(), ColorToRGB(style->GetSystemColor(clBtnText)));
    SetBkColor(canvas.Handle(), ColorToRGB(style->GetSystemColor(clBtnFace)));
    DrawFocusRect(canvas.Handle(), &focus);
  }
}

}  // namespace vcl
