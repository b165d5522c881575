// The engine's hook of combo boxes under a custom style.
#include "host/themes/ComboStyleHook.h"

#include "host/gdi/DcGuards.h"
#include "host/gdi/Gdi.h"
#include "host/gdi/GdiDraw.h"
#include "host/vcl/ControlMessages.h"
#include "host/win/ctl/ComboBox.h"

namespace vcl {

TComboBoxStyleHook::TComboBoxStyleHook(TWinControl* control) : TMouseTrackControlStyleHook(control) {
  UpdateColors();
}

void TComboBoxStyleHook::UpdateColors() {
  TCustomStyleServices* s = StyleServices();
  TWinControl* c = Control();
  bool enabled = c->Enabled();
  TColor back = StyleElementsContain(seClient) ? s->GetStyleColor(enabled ? scComboBox : scComboBoxDisabled)
                                               : c->Color();
  TColor text = StyleElementsContain(seFont)
                    ? s->GetStyleFontColor(enabled ? sfComboBoxItemNormal : sfComboBoxItemDisabled)
                    : c->Font()->Color();
  SetColors(back, text);
}

void TComboBoxStyleHook::PaintFrame(HDC dc) {
  HWND h = Handle();
  COMBOBOXINFO info;
  if (!GetComboBoxInfo(h, &info)) return;
  TCustomStyleServices* s = StyleServices();
  int dpi = int(GetDpiForWindow(h));
  TRect c;
  GetClientRect(h, &c);
  // The closed part: the field with the frame round it (a simple combo's list lies below).
  int frame = MulDiv(2, dpi ? dpi : 96, 96);
  TRect closed(0, 0, c.Right, info.rcItem.Bottom + info.rcItem.Top);
  bool enabled = IsWindowEnabled(h);
  bool dropped = SendMessageW(h, CB_GETDROPPEDSTATE, 0, 0) != 0;
  TThemedComboBox border = !enabled        ? tcBorderDisabled
                           : Focused()     ? tcBorderFocused
                           : MouseInControl() ? tcBorderHot
                                           : tcBorderNormal;
  TSavedDC saved(dc);
  TRect inner = closed;
  InflateRect(inner, -frame, -frame);
  ExcludeClipRect(dc, inner.Left, inner.Top, inner.Right, inner.Bottom);
  s->DrawElement(dc, s->GetElementDetails(border), closed, nullptr, dpi);
  SelectClipRgn(dc, nullptr);
  if (!info.rcButton.IsEmpty()) {
    TThemedComboBox button = !enabled          ? tcDropDownButtonDisabled
                             : dropped         ? tcDropDownButtonPressed
                             : MouseInControl() ? tcDropDownButtonHot
                                               : tcDropDownButtonNormal;
    HBRUSH back = CreateSolidBrush(COLORREF(ColorToRGB(Color())));
    FillRect(dc, &info.rcButton, back);
    DeleteObject(back);
    s->DrawElement(dc, s->GetElementDetails(button), info.rcButton, nullptr, dpi);
  }
}

void TComboBoxStyleHook::WndProc(TMessage& msg) {
  switch (msg.Msg) {
    case CN_CTLCOLOREDIT:
    case CN_CTLCOLORLISTBOX:
    case CN_CTLCOLORSTATIC: {
      UpdateColors();
      HDC dc = reinterpret_cast<HDC>(msg.WParam);
      SetTextColor(dc, COLORREF(ColorToRGB(FontColor())));
      SetBkColor(dc, COLORREF(ColorToRGB(Color())));
      msg.Result = reinterpret_cast<LRESULT>(Brush()->Handle());
      SetHandled(true);
      return;
    }
    case WM_PAINT: {
      // The control paints its field (the item, or its edit); the style's frame and button go
      // over it.
      if (!StyleElementsContain(seBorder)) break;
      CallDefaultProc(msg);
      HDC dc = msg.WParam ? reinterpret_cast<HDC>(msg.WParam) : GetDC(Handle());
      PaintFrame(dc);
      if (!msg.WParam) ReleaseDC(Handle(), dc);
      SetHandled(true);
      return;
    }
    case CM_ENABLEDCHANGED:
      UpdateColors();
      Invalidate();
      break;
    case CN_COMMAND:
      if (HIWORD(DWORD(msg.WParam)) == CBN_DROPDOWN || HIWORD(DWORD(msg.WParam)) == CBN_CLOSEUP) Invalidate();
      break;
    default: break;
  }
  TMouseTrackControlStyleHook::WndProc(msg);
}

}  // namespace vcl
