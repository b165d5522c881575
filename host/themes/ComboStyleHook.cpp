// The engine's hooks of combo boxes and extended combo boxes under a custom style.
#include "host/themes/ComboStyleHook.h"

#include "host/gdi/DcGuards.h"
#include "host/gdi/Gdi.h"
#include "host/gdi/GdiDraw.h"
#include "host/vcl/ControlMessages.h"
#include "host/rtl/ScopeGuards.h"
#include "host/win/Subclass.h"
#include "host/win/WinUser.h"
#include "host/win/ctl/ComboBox.h"
#include "host/win/ctl/ComboBoxEx.h"

namespace vcl {

TComboBoxStyleHook::TComboBoxStyleHook(TWinControl* control) : TMouseTrackControlStyleHook(control) {
  // Virtual calls made inside the TStyleHook constructor reach TStyleHook::UpdateColors and set
  // the generic window colours, so this call is what gives the hook the combo colours.
  UpdateColors();
}

void TComboBoxStyleHook::UpdateColors() {
  TCustomStyleServices* s = StyleServices();
  TWinControl* c = Control();
  bool enabled = c->Enabled();
  // With seClient the field colour follows the enabled state (scComboBox or scComboBoxDisabled);
  // without it the control's own Color is kept, and seFont chooses the text colour in the same
  // way.
  TColor back = StyleElementsContain(seClient) ? s->GetStyleColor(enabled ? scComboBox : scComboBoxDisabled)
                                               : c->Color();
  TColor text = StyleElementsContain(seFont)
                    ? s->GetStyleFontColor(enabled ? sfComboBoxItemNormal : sfComboBoxItemDisabled)
                    : c->Font()->Color();
  SetColors(back, text);
}

namespace {

// The style's border round a combo's closed part and its drop-down button, into a DC of its
// client area; the button over `buttonBack`.
void PaintComboFrame(HWND h, HDC dc, TCustomStyleServices* s, bool focused, bool hot, TColor buttonBack) {
  COMBOBOXINFO info;
  if (!GetComboBoxInfo(h, &info)) return;
  int dpi = int(GetDpiForWindow(h));
  TRect c;
  GetClientRect(h, &c);
  // The closed part: the field with the frame round it (a simple combo's list lies below).
  int frame = MulDiv(2, dpi ? dpi : 96, 96);
  // The closed part is as tall as the item plus a margin below equal to the one above: for
  // example, an rcItem from 3 to 19 gives a height of 22.
  TRect closed(0, 0, c.Right, info.rcItem.Bottom + info.rcItem.Top);
  bool enabled = IsWindowEnabled(h);
  bool dropped = SendMessageW(h, CB_GETDROPPEDSTATE, 0, 0) != 0;
  // Disabled wins over focused, and focused wins over hot, so a focused combo under the mouse
  // keeps the focused border.
  TThemedComboBox border = !enabled ? tcBorderDisabled : focused ? tcBorderFocused : hot ? tcBorderHot : tcBorderNormal;
  TSavedDC saved(dc);
  TRect inner = closed;
  InflateRect(inner, -frame, -frame);
  // Excluding the field inside the frame lets the border element cover only a ring `frame` pixels
  // wide (2 at 96 dpi, 4 at 192, with a dpi of 0 treated as 96), so the field the control painted
  // stays visible.
  ExcludeClipRect(dc, inner.Left, inner.Top, inner.Right, inner.Bottom);
  s->DrawElement(dc, s->GetElementDetails(border), closed, nullptr, dpi);
  // The exclusion is dropped so that the button is not clipped; `saved` puts the caller's DC state
  // back when the function returns.
  SelectClipRgn(dc, nullptr);
  if (!info.rcButton.IsEmpty()) {
    TThemedComboBox button = !enabled  ? tcDropDownButtonDisabled
                             : dropped ? tcDropDownButtonPressed
                             : hot     ? tcDropDownButtonHot
                                       : tcDropDownButtonNormal;
    // The button rectangle is first filled with `buttonBack`, so anything the element leaves
    // undrawn shows that colour instead of the native button.
    HBRUSH back = CreateSolidBrush(COLORREF(ColorToRGB(buttonBack)));
    FillRect(dc, &info.rcButton, back);
    DeleteObject(back);
    s->DrawElement(dc, s->GetElementDetails(button), info.rcButton, nullptr, dpi);
  }
}

}  // namespace

void TComboBoxStyleHook::PaintFrame(HDC dc) {
  // Hot comes from the base's mouse tracking, and focus comes from the hook's own window.
  PaintComboFrame(Handle(), dc, StyleServices(), Focused(), MouseInControl(), Color());
}

void TComboBoxStyleHook::WndProc(TMessage& msg) {
  switch (msg.Msg) {
    case CN_CTLCOLOREDIT:
    case CN_CTLCOLORLISTBOX:
    case CN_CTLCOLORSTATIC: {
      // Colours are recomputed on every request, and the returned brush becomes the background the
      // control paints its field, edit or list with.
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
      // The control paints natively first; the frame then goes over it, into the DC given in
      // WParam or else into a fresh client DC that is released afterwards.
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
      // Opening or closing the list changes the button's pressed state, which is read from
      // CB_GETDROPPEDSTATE at paint time, so the control is repainted.
      if (HIWORD(DWORD(msg.WParam)) == CBN_DROPDOWN || HIWORD(DWORD(msg.WParam)) == CBN_CLOSEUP) Invalidate();
      break;
    default: break;
  }
  TMouseTrackControlStyleHook::WndProc(msg);
}

// ---- TComboBoxExStyleHook ---------------------------------------------------------------------------

LRESULT ComboExStyleHookProc(HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR ref) {
  // The reference data is the hook itself, as registered in Attach.
  auto* hook = reinterpret_cast<TComboBoxExStyleHook*>(ref);
  // Once FInner has been cleared (by Detach or WM_NCDESTROY), messages skip the hook and go
  // straight to the next subclass.
  if (hook->FInner != h) return DefSubclassProc(h, msg, wp, lp);
  return hook->InnerProc(msg, wp, lp);
}

TComboBoxExStyleHook::TComboBoxExStyleHook(TWinControl* control) : TMouseTrackControlStyleHook(control) {
  UpdateColors();
}

// Removing the subclass here stops the inner combo from calling into a destroyed hook.
TComboBoxExStyleHook::~TComboBoxExStyleHook() { Detach(); }

void TComboBoxExStyleHook::UpdateColors() {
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

void TComboBoxExStyleHook::Attach() {
  // FAttaching blocks re-entry: the CBEM_GETCOMBOCONTROL request below passes through WndProc,
  // which would otherwise call Attach again.
  if (FInner || FAttaching || !Control()->HandleAllocated()) return;
  TFlagScope attaching(FAttaching);  // the request below comes through WndProc again
  HWND inner = reinterpret_cast<HWND>(SendMessageW(Handle(), CBEM_GETCOMBOCONTROL, 0, 0));
  if (!inner) return;
  FInner = inner;
  // The hook's address serves as both the subclass id and the reference data, so Detach can remove
  // exactly this subclass.
  SetWindowSubclass(inner, ComboExStyleHookProc, reinterpret_cast<UINT_PTR>(this), reinterpret_cast<DWORD_PTR>(this));
  InvalidateRect(inner, nullptr, true);
}

void TComboBoxExStyleHook::Detach() {
  HWND inner = FInner;
  // FInner is cleared before removal, so any message that arrives meanwhile takes the pass-through
  // path in ComboExStyleHookProc.
  FInner = nullptr;
  FInnerHot = false;
  // Removed by identity: the subclasses of others (the control's own) stay.
  if (inner && IsWindow(inner) && RemoveWindowSubclass(inner, ComboExStyleHookProc, reinterpret_cast<UINT_PTR>(this)))
    InvalidateRect(inner, nullptr, true);
}

LRESULT TComboBoxExStyleHook::InnerProc(UINT msg, WPARAM wp, LPARAM lp) {
  HWND h = FInner;
  switch (msg) {
    // With FInner cleared, the container's next message makes WndProc call Attach again.
    case WM_NCDESTROY: FInner = nullptr; break;
    case WM_PAINT: {
      LRESULT r = DefSubclassProc(h, msg, wp, lp);
      // If the window was destroyed during its own painting, nothing is drawn over it.
      if (!StyleElementsContain(seBorder) || !IsWindow(h)) return r;
      HDC dc = wp ? reinterpret_cast<HDC>(wp) : GetDC(h);
      const HWND focus = GetFocus();
      const HWND edit = reinterpret_cast<HWND>(SendMessageW(Handle(), CBEM_GETEDITCONTROL, 0, 0));
      // The inner combo counts as focused when it, the container's edit, or any direct child of it
      // has the focus.
      const bool focused = focus && (focus == h || focus == edit || GetParent(focus) == h);
      PaintComboFrame(h, dc, StyleServices(), focused, FInnerHot, Color());
      if (!wp) ReleaseDC(h, dc);
      return r;
    }
    case WM_MOUSEMOVE:
      // Only the first move starts TME_LEAVE tracking and repaints; further moves do nothing until
      // WM_MOUSELEAVE clears FInnerHot.
      if (!FInnerHot) {
        FInnerHot = true;
        TRACKMOUSEEVENT t;
        t.dwFlags = TME_LEAVE;
        t.hwndTrack = h;
        TrackMouseEvent(&t);
        InvalidateRect(h, nullptr, false);
      }
      break;
    case WM_MOUSELEAVE:
      FInnerHot = false;
      InvalidateRect(h, nullptr, false);
      break;
    default: break;
  }
  return DefSubclassProc(h, msg, wp, lp);
}

void TComboBoxExStyleHook::WndProc(TMessage& msg) {
  // Destruction detaches the hook; any other message attaches it if it is not attached yet, so the
  // subclass arrives with the first message after the inner combo exists.
  if (msg.Msg == WM_DESTROY || msg.Msg == WM_NCDESTROY) Detach();
  else if (!FInner) Attach();
  switch (msg.Msg) {
    // The field and items (reflected from the parent), and the inner combo's, its edit's and
    // its list's own requests, which reach the container first.
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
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
    case CM_ENABLEDCHANGED:
      UpdateColors();
      // The inner combo's frame shows the disabled state, so it is repainted with erasing.
      if (FInner) InvalidateRect(FInner, nullptr, true);
      break;
    case CN_COMMAND:
      switch (HIWORD(DWORD(msg.WParam))) {
        case CBN_DROPDOWN:
        case CBN_CLOSEUP:
        case CBN_SETFOCUS:
        case CBN_KILLFOCUS:
          // Focus and drop-down changes alter the inner combo's border and button, so it is
          // repainted without erasing.
          if (FInner) InvalidateRect(FInner, nullptr, false);
          break;
        default: break;
      }
      break;
    default: break;
  }
  TMouseTrackControlStyleHook::WndProc(msg);
}

}  // namespace vcl
