// The "BUTTON" window class: push and default push buttons, check boxes (two and three states,
// automatic or not), radio buttons (automatic ones uncheck the rest of their group), group boxes
// and owner-drawn buttons. A click (mouse, Space, BM_CLICK) toggles what it should and sends
// BN_CLICKED to the parent; the parent colours the button through WM_CTLCOLORBTN (push buttons)
// or WM_CTLCOLORSTATIC (the rest), and draws owner-drawn ones in WM_DRAWITEM. Faces, boxes and
// circles are drawn through the window's style where it has them; BS_ICON and BS_BITMAP
// buttons show their image (BM_SETIMAGE) in place of the text.
#include "host/win/ctl/Button.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <unordered_map>

#include "host/gdi/GdiDraw.h"
#include "host/gdi/GdiText.h"
#include "host/win/PaintMessage.h"
#include "host/win/WinUser.h"
#include "host/win/ctl/ControlParts.h"
#include "host/win/ctl/ControlStates.h"
#include "host/win/ctl/Dialog.h"
#include "host/win/ctl/OwnerDraw.h"

namespace vcl {

namespace {

// Per-window state, looked up by ButtonWndProc through ControlStates. Dead is checked after each
// call that can run other code (a send to the parent, SetFocus, a send to the button itself), and
// the work stops once it is set.
struct ButtonState {
  HWND Hwnd = nullptr;
  bool Dead = false;
  // Only BM_SETCHECK writes it, so it is BST_INDETERMINATE only on BS_3STATE and BS_AUTO3STATE
  // buttons.
  WPARAM Check = BST_UNCHECKED;
  bool Pushed = false;    // drawn pressed (mouse held inside, Space held, BM_SETSTATE)
  bool Tracking = false;  // the mouse button went down on it
  // Set by a Space press on this button, so a Space release clicks only when the press also
  // happened here.
  bool SpaceDown = false;
  bool Focused = false;
  HFONT Font = nullptr;
  // BM_SETIMAGE stores the handle and hands the previous one back to its caller.
  HANDLE Image = nullptr;
  WPARAM ImageType = IMAGE_BITMAP;
};

DWORD StyleOf(HWND h) { return DWORD(GetWindowLongW(h, GWL_STYLE)); }
// The low four bits hold the button's type; the higher bits are independent flags.
DWORD TypeOf(HWND h) { return StyleOf(h) & BS_TYPEMASK; }

bool IsRadio(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }
bool IsCheck(DWORD type) {
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}
bool IsPush(DWORD type) { return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_PUSHBOX; }

// Scales a length given at 96 dpi: at 144 dpi, Px(h, 13) = 13 * 144 / 96 = 19.5, which MulDiv
// rounds to 20.
int Px(HWND h, int v) { return MulDiv(v, int(GetDpiForWindow(h)), 96); }

HFONT FontOf(const ButtonState& s) {
  return s.Font ? s.Font : reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

void Notify(ButtonState& s, WORD code) { NotifyParentCommand(s.Hwnd, code); }

void Redraw(ButtonState& s) { InvalidateRect(s.Hwnd, nullptr, true); }

// Repaints only on a real change, so a stream of mouse moves inside a pressed button invalidates
// nothing.
void SetPushed(ButtonState& s, bool pushed) {
  if (s.Pushed == pushed) return;
  s.Pushed = pushed;
  Redraw(s);
}

// The click: automatic styles change their state first, then the parent hears BN_CLICKED.
void Click(ButtonState& s) {
  // The automatic types go through BM_SETCHECK rather than writing s.Check, so its type checks,
  // its WS_TABSTOP update and any subclass see the change.
  const DWORD type = TypeOf(s.Hwnd);
  if (type == BS_AUTOCHECKBOX) {
    SendMessageW(s.Hwnd, BM_SETCHECK, s.Check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
  } else if (type == BS_AUTO3STATE) {
    // Cycles 0 → 1 → 2 → 0: unchecked, checked, indeterminate, unchecked.
    SendMessageW(s.Hwnd, BM_SETCHECK, (s.Check + 1) % 3, 0);
  } else if (type == BS_AUTORADIOBUTTON) {
    SendMessageW(s.Hwnd, BM_SETCHECK, BST_CHECKED, 0);
    // The other radio buttons of its group lose their check.
    HWND parent = GetParent(s.Hwnd);
    // The send above may have run code that destroyed the button.
    if (parent && !s.Dead) {
      // The walk goes forward through the group and wraps; it ends on reaching this button again,
      // or on coming back to the first control it visited. Only radio types are unchecked; other
      // controls in the group are left alone.
      HWND first = GetNextDlgGroupItem(parent, s.Hwnd, false);
      for (HWND h = first; h && h != s.Hwnd;) {
        if (IsRadio(TypeOf(h))) SendMessageW(h, BM_SETCHECK, BST_UNCHECKED, 0);
        HWND next = GetNextDlgGroupItem(parent, h, false);
        if (next == first) break;
        h = next;
      }
    }
  }
  // Sent after the check changed, so a parent asking BM_GETCHECK in its handler reads the new
  // state.
  if (!s.Dead) Notify(s, BN_CLICKED);
}

// Tells the dialog manager how to treat the button: the default-push flags let Enter find the
// default button, and the radio flag lets arrow keys move within the group.
LRESULT DialogCode(HWND h) {
  const DWORD type = TypeOf(h);
  switch (type) {
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON:
    case BS_PUSHBOX: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX: return DLGC_STATIC;
    default: return DLGC_BUTTON;
  }
}

// ---- painting -----------------------------------------------------------------------------------

HBRUSH BackBrush(ButtonState& s, HDC dc) {
  // Push types ask with WM_CTLCOLORBTN, all others with WM_CTLCOLORSTATIC; without a parent the
  // default procedure answers.
  HWND parent = GetParent(s.Hwnd);
  UINT msg = IsPush(TypeOf(s.Hwnd)) ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC;
  LRESULT r = parent ? SendMessageW(parent, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(s.Hwnd))
                     : DefWindowProcW(s.Hwnd, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(s.Hwnd));
  // A zero answer falls back to the 3D face colour.
  return r ? reinterpret_cast<HBRUSH>(r) : GetSysColorBrush(COLOR_3DFACE);
}

UINT TextFlags(ButtonState& s, DWORD style) {
  // Multiline text wraps at words; otherwise it is a single line centred vertically.
  UINT f = (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER;
  // When the UI state hides keyboard accelerators, the underline under an & letter is not drawn.
  if ((SendMessageW(s.Hwnd, WM_QUERYUISTATE, 0, 0) & 0x2) != 0) f |= DT_HIDEPREFIX;
  return f;
}

// The image a BS_ICON or BS_BITMAP button shows in place of its text (BM_SETIMAGE of that
// type), null for none.
HANDLE ShownImage(const ButtonState& s, DWORD style) {
  // The image counts only when its type matches the style bit: an icon on a BS_BITMAP button
  // leaves the text shown.
  if (!s.Image) return nullptr;
  if ((style & BS_ICON) && s.ImageType == IMAGE_ICON) return s.Image;
  if ((style & BS_BITMAP) && s.ImageType == IMAGE_BITMAP) return s.Image;
  return nullptr;
}

// Draws the image at its size (an icon at the window's icon size) in r: centred with
// DT_CENTER, else at the left; always centred vertically.
void DrawImage(ButtonState& s, HDC dc, const TRect& r, HANDLE image, UINT flags) {
  const bool icon = s.ImageType == IMAGE_ICON;
  TSize z;
  if (icon) {
    const UINT dpi = GetDpiForWindow(s.Hwnd);
    z = TSize(GetSystemMetricsForDpi(SM_CXICON, dpi), GetSystemMetricsForDpi(SM_CYICON, dpi));
  } else {
    BITMAP bm;
    // A handle GetObject cannot read draws nothing; the height may be negative for a top-down
    // bitmap, hence abs.
    if (!GetObject(reinterpret_cast<HBITMAP>(image), &bm)) return;
    z = TSize(bm.bmWidth, std::abs(bm.bmHeight));
  }
  // For a rectangle 80 wide and a 32-wide icon, the left edge is r.Left + 24.
  const int x = (flags & DT_CENTER) ? r.Left + (r.Width() - z.cx) / 2 : r.Left;
  const int y = r.Top + (r.Height() - z.cy) / 2;
  // The clip keeps an image larger than r inside it; RestoreDC removes that clip again.
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
  // A disabled button shows its image embossed, as its text is greyed.
  const UINT state = IsWindowEnabled(s.Hwnd) ? DSS_NORMAL : DSS_DISABLED;
  DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(image), 0, x, y, z.cx, z.cy,
             (icon ? DST_ICON : DST_BITMAP) | state);
  RestoreDC(dc, saved);
}

// The button's text, or its image for BS_ICON and BS_BITMAP.
void DrawLabel(ButtonState& s, HDC dc, TRect r, UINT flags) {
  // An image replaces the text entirely.
  if (HANDLE image = ShownImage(s, StyleOf(s.Hwnd))) return DrawImage(s, dc, r, image, flags);
  const String text = GetWindowText(s.Hwnd);
  const bool enabled = IsWindowEnabled(s.Hwnd);
  SetBkMode(dc, TRANSPARENT);
  // An enabled button keeps the text colour the parent set while answering the colour message.
  if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  DrawTextW(dc, text.c_str(), int(text.size()), &r, flags);
}

// The focus rectangle, unless the keyboard cues are hidden.
void DrawFocus(ButtonState& s, HDC dc, TRect r) {
  // The same UI-state query as in TextFlags, its other bit: focus rectangles are hidden.
  if (!s.Focused || (SendMessageW(s.Hwnd, WM_QUERYUISTATE, 0, 0) & 0x1) != 0) return;
  DrawFocusRect(dc, &r);
}

// The parent draws the whole button; without a parent nothing is drawn at all.
void PaintOwnerDraw(ButtonState& s, HDC dc, const TRect& client) {
  HWND parent = GetParent(s.Hwnd);
  if (!parent) return;
  DRAWITEMSTRUCT d;
  d.CtlType = ODT_BUTTON;
  d.CtlID = UINT(GetDlgCtrlID(s.Hwnd));
  d.itemAction = ODA_DRAWENTIRE;
  d.itemState = (s.Pushed ? ODS_SELECTED : 0) | (s.Focused ? ODS_FOCUS : 0) |
                (IsWindowEnabled(s.Hwnd) ? 0 : ODS_DISABLED);
  d.hwndItem = s.Hwnd;
  d.hDC = dc;
  d.rcItem = client;
  SendMessageW(parent, WM_DRAWITEM, d.CtlID, reinterpret_cast<LPARAM>(&d));
}

void PaintPush(ButtonState& s, HDC dc, TRect r, DWORD style) {
  const bool isDefault = (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  const int line = std::max(1, Px(s.Hwnd, 1));
  const bool enabled = IsWindowEnabled(s.Hwnd);
  // A BS_PUSHLIKE check box or radio button is also drawn down while it is checked.
  const bool down = s.Pushed || ((style & BS_PUSHLIKE) && s.Check);
  // The face in the window's style as the other native classes draw their parts; the classic
  // face when the style declines.
  const UINT part = (down ? cpsPressed : cpsNormal) | (enabled ? cpsNormal : cpsDisabled) |
                    (isDefault ? cpsDefault : cpsNormal);
  // DrawControlPart returns false when the style declines, and the classic drawing below runs
  // instead.
  if (DrawControlPart({s.Hwnd, dc, r, TControlPart::PushButton, part})) {
    SetTextColor(dc, PartTextColor(s.Hwnd, TControlPart::PushButton, part, GetSysColor(COLOR_BTNTEXT)));
    TRect text = r;
    text.Inflate(-Px(s.Hwnd, 4), -Px(s.Hwnd, 2));
    DrawLabel(s, dc, text, TextFlags(s, style) | DT_CENTER);
    DrawFocus(s, dc, r.Inflated(-Px(s.Hwnd, 3), -Px(s.Hwnd, 3)));
    return;
  }
  // The frame is line pixels thick, one pixel per pass: at 192 dpi, two passes, shrinking r by 2.
  if (isDefault) {  // the default button's outer black line
    HBRUSH black = GetSysColorBrush(COLOR_WINDOWFRAME);
    for (int i = 0; i < line; ++i) {
      FrameRect(dc, &r, black);
      r.Inflate(-1, -1);
    }
  }
  TRect face = r;
  UINT state = DFCS_BUTTONPUSH | (down ? DFCS_PUSHED : 0) | (enabled ? 0 : DFCS_INACTIVE);
  DrawFrameControl(dc, &face, DFC_BUTTON, state);
  TRect text = r;
  text.Inflate(-Px(s.Hwnd, 4), -Px(s.Hwnd, 2));
  // Only a held press shifts the text; a checked push-like button keeps it in place.
  if (s.Pushed) text.Offset(line, line);
  DrawLabel(s, dc, text, TextFlags(s, style) | DT_CENTER);
  DrawFocus(s, dc, r.Inflated(-Px(s.Hwnd, 3), -Px(s.Hwnd, 3)));
}

void PaintCheck(ButtonState& s, HDC dc, const TRect& client, DWORD style) {
  const DWORD type = style & BS_TYPEMASK;
  // The box is 13 pixels at 96 dpi, centred vertically: for a client of 0..20, the top is (0 + 20
  // - 13) / 2 = 3 and the bottom 16.
  const int box = Px(s.Hwnd, 13);
  TRect mark(0, (client.Top + client.Bottom - box) / 2, box, 0);
  mark.Bottom = mark.Top + box;
  TRect text = client;
  // With BS_LEFTTEXT the box sits at the right edge and the text ends 4 scaled pixels before it.
  if (style & BS_LEFTTEXT) {
    mark.Offset(client.Right - box, 0);
    text.Right = mark.Left - Px(s.Hwnd, 4);
  } else {
    text.Left = mark.Right + Px(s.Hwnd, 4);
  }
  const bool enabled = IsWindowEnabled(s.Hwnd);
  // The box or circle in the window's style as the other native classes draw their parts.
  const UINT part = (s.Check == BST_CHECKED ? cpsChecked : s.Check == BST_INDETERMINATE ? cpsMixed : cpsNormal) |
                    (s.Pushed ? cpsPressed : cpsNormal) | (enabled ? cpsNormal : cpsDisabled);
  const TControlPart kind = IsRadio(type) ? TControlPart::RadioButton : TControlPart::CheckBox;
  if (!DrawControlPart({s.Hwnd, dc, mark, kind, part})) {
    // The classic fallback draws an indeterminate check box with the three-state frame.
    UINT state = IsRadio(type) ? DFCS_BUTTONRADIO : (s.Check == BST_INDETERMINATE ? DFCS_BUTTON3STATE : DFCS_BUTTONCHECK);
    if (s.Check) state |= DFCS_CHECKED;
    if (s.Pushed) state |= DFCS_PUSHED;
    if (!enabled) state |= DFCS_INACTIVE;
    DrawFrameControl(dc, &mark, DFC_BUTTON, state);
  }
  DrawLabel(s, dc, text, TextFlags(s, style));
  // With an image the focus rectangle covers the whole text area; with text it covers just the
  // measured text.
  if (ShownImage(s, style)) {
    DrawFocus(s, dc, text);
  } else if (s.Focused && (SendMessageW(s.Hwnd, WM_QUERYUISTATE, 0, 0) & 0x1) == 0) {
    const String t = GetWindowText(s.Hwnd);
    TRect f = text;
    // DT_CALCRECT only measures: f becomes the text's extent, and nothing is drawn.
    DrawTextW(dc, t.c_str(), int(t.size()), &f, TextFlags(s, style) | DT_CALCRECT);
    f.Top = text.Top + (text.Height() - f.Height()) / 2;
    f.Bottom = f.Top + (f.Bottom - f.Top);
    f.Inflate(1, 1);
    DrawFocusRect(dc, &f);
  }
}

// The interior is not filled, so what lies behind the group box stays visible.
void PaintGroup(ButtonState& s, HDC dc, const TRect& client, HBRUSH back) {
  TEXTMETRICW tm;
  GetTextMetricsW(dc, &tm);
  TRect frame = client;
  // The etched frame starts half a text height down, so its top line passes through the middle of
  // the label: with tmHeight 16, at 8.
  frame.Top += tm.tmHeight / 2;
  DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
  const String t = GetWindowText(s.Hwnd);
  if (t.empty()) return;
  TRect label(client.Left + Px(s.Hwnd, 8), client.Top, client.Right - Px(s.Hwnd, 8), client.Top + tm.tmHeight);
  DrawTextW(dc, t.c_str(), int(t.size()), &label, DT_SINGLELINE | DT_CALCRECT);
  // The label's background is filled 2 scaled pixels wider on each side, cutting the frame line
  // around the text.
  label.Inflate(Px(s.Hwnd, 2), 0);
  FillRect(dc, &label, back);
  label.Inflate(-Px(s.Hwnd, 2), 0);
  DrawLabel(s, dc, label, DT_SINGLELINE);
}

void Paint(ButtonState& s, HDC dc) {
  TRect client;
  GetClientRect(s.Hwnd, &client);
  const DWORD style = StyleOf(s.Hwnd);
  const DWORD type = style & BS_TYPEMASK;
  // The font is selected before the parent is asked for colours, and it is restored at the end.
  HFONT oldFont = SelectObject(dc, FontOf(s));
  HBRUSH back = BackBrush(s, dc);
  // BackBrush sends to the parent, which may destroy the button.
  if (s.Dead) return;
  if (type == BS_OWNERDRAW) {
    PaintOwnerDraw(s, dc, client);
  } else {
    if (type != BS_GROUPBOX) FillRect(dc, &client, back);
    if (type == BS_GROUPBOX) PaintGroup(s, dc, client, back);
    else if (IsPush(type) || (style & BS_PUSHLIKE)) PaintPush(s, dc, client, style);
    else PaintCheck(s, dc, client, style);
  }
  SelectObject(dc, oldFont);
}

// ---- messages -----------------------------------------------------------------------------------

LRESULT ButtonMessage(ButtonState& s, UINT msg, WPARAM wp, LPARAM lp) {
  HWND h = s.Hwnd;
  switch (msg) {
    case WM_GETDLGCODE: return DialogCode(h);
    // Painting fills the background itself, so erasing is skipped.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
      PaintClientMessage(h, wp, [&](HDC dc) { Paint(s, dc); });
      return 0;
    case WM_SETFONT:
      s.Font = reinterpret_cast<HFONT>(wp);
      // The low word of lParam asks for a repaint.
      if (LOWORD(lp)) Redraw(s);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s.Font);
    case WM_SETTEXT:
    case WM_ENABLE: {
      // The default procedure stores the text or the enabled state; the repaint follows so the new
      // state shows.
      LRESULT r = DefWindowProcW(h, msg, wp, lp);
      Redraw(s);
      return r;
    }
    case WM_LBUTTONDBLCLK: {
      const DWORD type = TypeOf(h);
      // These buttons report a double click; any other button treats it as a second press.
      if ((StyleOf(h) & BS_NOTIFY) || IsRadio(type) || type == BS_OWNERDRAW) {
        Notify(s, BN_DOUBLECLICKED);
        return 0;
      }
      [[fallthrough]];
    }
    case WM_LBUTTONDOWN:
      // Group boxes take no clicks and no focus from the mouse.
      if (TypeOf(h) == BS_GROUPBOX) return 0;
      SetFocus(h);
      // SetFocus sends focus messages that can reach code able to destroy the button.
      if (s.Dead) return 0;
      SetCapture(h);
      s.Tracking = true;
      SetPushed(s, true);
      return 0;
    case WM_MOUSEMOVE:
      if (s.Tracking) {
        TRect r;
        GetClientRect(h, &r);
        SetPushed(s, r.Contains(TPoint(GET_X_LPARAM(lp), GET_Y_LPARAM(lp))));
      }
      return 0;
    case WM_LBUTTONUP: {
      // A release without a press on this button is ignored.
      if (!s.Tracking) return 0;
      TRect r;
      GetClientRect(h, &r);
      const bool inside = r.Contains(TPoint(GET_X_LPARAM(lp), GET_Y_LPARAM(lp)));
      // Tracking is cleared before ReleaseCapture, so the WM_CAPTURECHANGED it causes finds
      // nothing to cancel; the click comes last, with the button settled.
      s.Tracking = false;
      SetPushed(s, false);
      if (GetCapture() == h) ReleaseCapture();
      if (inside && !s.Dead) Click(s);
      return 0;
    }
    case WM_CAPTURECHANGED:
      // The capture was taken away during a press: the press ends without a click.
      if (s.Tracking) {
        s.Tracking = false;
        SetPushed(s, false);
      }
      return 0;
    case WM_KEYDOWN:
      if (wp == VK_SPACE && TypeOf(h) != BS_GROUPBOX) {
        if (!(lp & 0x40000000)) SetPushed(s, true);  // not a repeat
        s.SpaceDown = true;
        return 0;
      }
      return DefWindowProcW(h, msg, wp, lp);
    case WM_KEYUP:
      // Only a release whose press was seen here clicks.
      if (wp == VK_SPACE && s.SpaceDown) {
        s.SpaceDown = false;
        SetPushed(s, false);
        Click(s);
        return 0;
      }
      return DefWindowProcW(h, msg, wp, lp);
    case WM_SETFOCUS:
      s.Focused = true;
      Redraw(s);
      if (StyleOf(h) & BS_NOTIFY) Notify(s, BN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      s.Focused = false;
      // Losing the focus mid-press cancels it without a click; the Redraw below shows the release.
      if (s.SpaceDown || s.Tracking) {
        s.SpaceDown = false;
        if (s.Tracking && GetCapture() == h) ReleaseCapture();
        s.Tracking = false;
        s.Pushed = false;
      }
      Redraw(s);
      if (StyleOf(h) & BS_NOTIFY) Notify(s, BN_KILLFOCUS);
      return 0;
    // Push buttons and group boxes report 0.
    case BM_GETCHECK: return IsCheck(TypeOf(h)) || IsRadio(TypeOf(h)) ? LRESULT(s.Check) : 0;
    case BM_SETCHECK: {
      const DWORD type = TypeOf(h);
      if (!IsCheck(type) && !IsRadio(type)) return 0;
      // Any value other than 0 means checked, except 2 on a three-state type: a plain check box
      // given 2 becomes checked.
      WPARAM v = wp == BST_UNCHECKED ? BST_UNCHECKED : BST_CHECKED;
      if (wp == BST_INDETERMINATE && (type == BS_3STATE || type == BS_AUTO3STATE)) v = BST_INDETERMINATE;
      if (IsRadio(type)) {  // a checked radio button is the one Tab stops at in its group
        DWORD st = StyleOf(h);
        SetWindowLongW(h, GWL_STYLE, LONG(v ? st | WS_TABSTOP : st & ~WS_TABSTOP));
      }
      if (v != s.Check) {
        s.Check = v;
        Redraw(s);
      }
      return 0;
    }
    case BM_GETSTATE:
      // The check state combined with flags: checked, pushed and focused give 1 | 4 | 8 = 13.
      return LRESULT(s.Check) | (s.Pushed ? BST_PUSHED : 0) | (s.Focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
      SetPushed(s, wp != 0);
      return 0;
    case BM_SETSTYLE: {
      DWORD st = StyleOf(h);
      // Only the type bits change; all the flag bits keep their values.
      SetWindowLongW(h, GWL_STYLE, LONG((st & ~BS_TYPEMASK) | (DWORD(wp) & BS_TYPEMASK)));
      if (lp) Redraw(s);
      return 0;
    }
    case BM_CLICK:
      // The press and release of the mouse on the button, as if it were clicked.
      if (!IsWindowEnabled(h)) return 0;
      SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, 0);
      if (!s.Dead) SendMessageW(h, WM_LBUTTONUP, 0, 0);
      return 0;
    // The image is returned only for the type it was set with, else 0.
    case BM_GETIMAGE: return wp == s.ImageType ? reinterpret_cast<LRESULT>(s.Image) : 0;
    case BM_SETIMAGE: {
      // Other types are refused and the current image is kept.
      if (wp != IMAGE_BITMAP && wp != IMAGE_ICON) return 0;
      HANDLE old = s.Image;
      s.Image = reinterpret_cast<HANDLE>(lp);
      s.ImageType = wp;
      Redraw(s);
      return reinterpret_cast<LRESULT>(old);
    }
    default: return DefWindowProcW(h, msg, wp, lp);
  }
}

}  // namespace

// The shared stateful procedure keeps one ButtonState per window and passes each message to
// ButtonMessage.
LRESULT ButtonWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return StatefulWindowProc(ControlStates<ButtonState>(), hwnd, msg, wp, lp, ButtonMessage);
}

}  // namespace vcl
