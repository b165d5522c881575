// The "STATIC" window class: text (left, centred, right, simple, without word wrap, with an
// ellipsis), icons and bitmaps, filled and framed rectangles, etched lines and frames, and
// owner-drawn statics. Text statics take their colours from the parent's WM_CTLCOLORSTATIC;
// without SS_NOTIFY a static is transparent to the mouse, with it the parent hears STN_CLICKED
// and STN_DBLCLK.
#include <algorithm>
#include <memory>
#include <unordered_map>

#include "host/gdi/GdiDraw.h"
#include "host/gdi/GdiText.h"
#include "host/win/PaintMessage.h"
#include "host/win/WinUser.h"
#include "host/win/ctl/Button.h"
#include "host/win/ctl/ControlStates.h"
#include "host/win/ctl/OwnerDraw.h"

namespace vcl {

namespace {

// Per-window state for a static. Font, Image and ImageType are what WM_SETFONT and STM_SETICON /
// STM_SETIMAGE last stored. Image starts out null and typed as an icon. The painters check Dead
// after sending WM_CTLCOLORSTATIC to the parent.
struct StaticState {
  HWND Hwnd = nullptr;
  bool Dead = false;
  HFONT Font = nullptr;
  HANDLE Image = nullptr;
  WPARAM ImageType = IMAGE_ICON;
};

DWORD StyleOf(HWND h) { return DWORD(GetWindowLongW(h, GWL_STYLE)); }

// The five text types. SS_SIMPLE and SS_LEFTNOWORDWRAP get no alignment flag of their own, so
// PaintText draws them as one left-aligned line.
bool IsText(DWORD type) {
  return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP;
}

void Notify(StaticState& s, WORD code) { NotifyParentCommand(s.Hwnd, code); }

// The parent chooses the background brush, and may also set the DC's text colour, since it
// receives the DC. With no parent, DefWindowProc answers. A zero answer falls back to the 3D face
// brush.
HBRUSH TextBrush(StaticState& s, HDC dc) {
  HWND parent = GetParent(s.Hwnd);
  WPARAM wdc = reinterpret_cast<WPARAM>(dc);
  LPARAM self = reinterpret_cast<LPARAM>(s.Hwnd);
  LRESULT r = parent ? SendMessageW(parent, WM_CTLCOLORSTATIC, wdc, self)
                     : DefWindowProcW(s.Hwnd, WM_CTLCOLORSTATIC, wdc, self);
  return r ? reinterpret_cast<HBRUSH>(r) : GetSysColorBrush(COLOR_3DFACE);
}

void PaintText(StaticState& s, HDC dc, const TRect& client, DWORD style) {
  const DWORD type = style & SS_TYPEMASK;
  HBRUSH back = TextBrush(s, dc);
  // Nothing more is drawn if the state was marked dead while the colour message was out.
  if (s.Dead) return;
  FillRect(dc, &client, back);
  UINT flags = DT_EXPANDTABS;
  // SS_CENTER, SS_RIGHT and SS_LEFT wrap words, and every other text type draws a single line.
  if (type == SS_CENTER) flags |= DT_CENTER | DT_WORDBREAK;
  else if (type == SS_RIGHT) flags |= DT_RIGHT | DT_WORDBREAK;
  else if (type == SS_LEFT) flags |= DT_WORDBREAK;
  else flags |= DT_SINGLELINE;
  if (style & SS_NOPREFIX) flags |= DT_NOPREFIX;
  // An ellipsis or a centred image forces one line. For example, SS_CENTER | SS_ENDELLIPSIS ends
  // up as DT_CENTER | DT_SINGLELINE | DT_END_ELLIPSIS.
  if (style & SS_ENDELLIPSIS) flags = (flags & ~DT_WORDBREAK) | DT_SINGLELINE | DT_END_ELLIPSIS;
  if (style & SS_CENTERIMAGE) flags = (flags & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
  if (SendMessageW(s.Hwnd, WM_QUERYUISTATE, 0, 0) & 0x2) flags |= DT_HIDEPREFIX;
  SetBkMode(dc, TRANSPARENT);
  // A disabled static draws in grey text. An enabled one keeps whatever colour the parent's colour
  // message left in the DC.
  if (!IsWindowEnabled(s.Hwnd)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  const String text = GetWindowText(s.Hwnd);
  TRect r = client;
  DrawTextW(dc, text.c_str(), int(text.size()), &r, flags);
}

// Fills the background first, then draws only icons, so a bitmap handle leaves just the
// background. The icon takes the system icon size at the window's DPI.
void PaintImage(StaticState& s, HDC dc, const TRect& client, DWORD style) {
  HBRUSH back = TextBrush(s, dc);
  if (s.Dead) return;
  FillRect(dc, &client, back);
  if (!s.Image || s.ImageType != IMAGE_ICON) return;
  const int cx = GetSystemMetricsForDpi(SM_CXICON, GetDpiForWindow(s.Hwnd));
  const int cy = GetSystemMetricsForDpi(SM_CYICON, GetDpiForWindow(s.Hwnd));
  int x = 0, y = 0;
  // With SS_CENTERIMAGE a 32x32 icon in a 48x40 client lands at (8, 4). Otherwise it sits at the
  // top left.
  if (style & SS_CENTERIMAGE) {
    x = (client.Width() - cx) / 2;
    y = (client.Height() - cy) / 2;
  }
  DrawIconEx(dc, x, y, reinterpret_cast<HICON>(s.Image), cx, cy, 0, nullptr, DI_NORMAL);
}

void PaintShape(StaticState& s, HDC dc, TRect r, DWORD type) {
  // Line thickness follows DPI with a minimum of one pixel. MulDiv rounds, so 120 DPI gives 1 and
  // 144 DPI gives 2.
  const int line = std::max(1, MulDiv(1, int(GetDpiForWindow(s.Hwnd)), 96));
  switch (type) {
    case SS_BLACKRECT: FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME)); break;
    case SS_GRAYRECT: FillRect(dc, &r, GetSysColorBrush(COLOR_3DSHADOW)); break;
    case SS_WHITERECT: FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW)); break;
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME: {
      HBRUSH b = GetSysColorBrush(type == SS_BLACKFRAME ? COLOR_WINDOWFRAME
                                  : type == SS_GRAYFRAME ? COLOR_3DSHADOW : COLOR_WINDOW);
      // Each pass frames the rectangle and then shrinks it by a pixel, which builds a border
      // `line` pixels thick.
      for (int i = 0; i < line; ++i) {
        FrameRect(dc, &r, b);
        r.Inflate(-1, -1);
      }
      break;
    }
    case SS_ETCHEDHORZ:
      // The etched line is confined to a band twice the line thickness, measured from the top
      // edge, or from the left edge for SS_ETCHEDVERT.
      r.Bottom = r.Top + 2 * line;
      for (int i = 0; i < line; ++i) DrawEdge(dc, &r, EDGE_ETCHED, BF_TOP);
      break;
    case SS_ETCHEDVERT:
      r.Right = r.Left + 2 * line;
      for (int i = 0; i < line; ++i) DrawEdge(dc, &r, EDGE_ETCHED, BF_LEFT);
      break;
    case SS_ETCHEDFRAME:
      for (int i = 0; i < line; ++i) DrawEdge(dc, &r, EDGE_ETCHED, BF_RECT);
      break;
    // Unrecognised shape types draw nothing.
    default: break;
  }
}

void Paint(StaticState& s, HDC dc) {
  TRect client;
  GetClientRect(s.Hwnd, &client);
  const DWORD style = StyleOf(s.Hwnd);
  const DWORD type = style & SS_TYPEMASK;
  // Selects the font set by WM_SETFONT, or the default GUI font, and restores the old one at the
  // end.
  HFONT oldFont = SelectObject(dc, s.Font ? s.Font : reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
  // The parent draws the whole client through WM_DRAWITEM. A parentless owner-drawn static shows
  // nothing.
  if (type == SS_OWNERDRAW) {
    if (HWND parent = GetParent(s.Hwnd)) {
      DRAWITEMSTRUCT d;
      d.CtlType = ODT_STATIC;
      d.CtlID = UINT(GetDlgCtrlID(s.Hwnd));
      d.itemAction = ODA_DRAWENTIRE;
      d.itemState = IsWindowEnabled(s.Hwnd) ? 0 : ODS_DISABLED;
      d.hwndItem = s.Hwnd;
      d.hDC = dc;
      d.rcItem = client;
      SendMessageW(parent, WM_DRAWITEM, d.CtlID, reinterpret_cast<LPARAM>(&d));
    }
  } else if (IsText(type)) {
    PaintText(s, dc, client, style);
  } else if (type == SS_ICON || type == SS_BITMAP) {
    PaintImage(s, dc, client, style);
  } else {
    PaintShape(s, dc, client, type);
  }
  // The sunken edge goes on top of any type, unless the state died while painting.
  if (!s.Dead && (style & SS_SUNKEN)) DrawEdge(dc, &client, BDR_SUNKENOUTER, BF_RECT);
  SelectObject(dc, oldFont);
}

LRESULT StaticMessage(StaticState& s, UINT msg, WPARAM wp, LPARAM lp) {
  HWND h = s.Hwnd;
  switch (msg) {
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_NCHITTEST:
      // SS_NOTIFY makes the static hit-testable so it receives clicks. Without it, the mouse
      // passes to whatever lies beneath.
      return (StyleOf(h) & SS_NOTIFY) ? LRESULT(HTCLIENT) : HTTRANSPARENT;
    // Background erasing is skipped because each paint path fills or draws the client itself.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
      PaintClientMessage(h, wp, [&](HDC dc) { Paint(s, dc); });
      return 0;
    case WM_SETFONT:
      s.Font = reinterpret_cast<HFONT>(wp);
      // The low word of lp asks for an immediate repaint.
      if (LOWORD(lp)) InvalidateRect(h, nullptr, true);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s.Font);
    case WM_SETTEXT: {
      // DefWindowProc stores the text, and the repaint then shows it.
      LRESULT r = DefWindowProcW(h, msg, wp, lp);
      InvalidateRect(h, nullptr, true);
      return r;
    }
    case WM_ENABLE:
      InvalidateRect(h, nullptr, true);
      if (StyleOf(h) & SS_NOTIFY) Notify(s, wp ? STN_ENABLE : STN_DISABLE);
      return 0;
    case WM_LBUTTONDOWN:
      if (StyleOf(h) & SS_NOTIFY) Notify(s, STN_CLICKED);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (StyleOf(h) & SS_NOTIFY) Notify(s, STN_DBLCLK);
      return 0;
    case STM_GETICON: return s.ImageType == IMAGE_ICON ? reinterpret_cast<LRESULT>(s.Image) : 0;
    // The handle is returned only when the requested type matches the stored one.
    case STM_GETIMAGE: return wp == s.ImageType ? reinterpret_cast<LRESULT>(s.Image) : 0;
    case STM_SETICON:
    case STM_SETIMAGE: {
      // STM_SETICON carries the icon in wp. STM_SETIMAGE carries the type in wp and the handle in
      // lp, and types other than icon or bitmap are refused with 0.
      WPARAM type = msg == STM_SETICON ? IMAGE_ICON : wp;
      HANDLE image = reinterpret_cast<HANDLE>(msg == STM_SETICON ? LPARAM(wp) : lp);
      if (type != IMAGE_ICON && type != IMAGE_BITMAP) return 0;
      // The previous handle is returned only if it has the same type, so setting a bitmap over an
      // icon returns 0.
      HANDLE old = s.ImageType == type ? s.Image : nullptr;
      s.Image = image;
      s.ImageType = type;
      if (type == IMAGE_ICON && (StyleOf(h) & SS_TYPEMASK) == SS_ICON && !(StyleOf(h) & SS_CENTERIMAGE)) {
        // An icon static takes the icon's size.
        const UINT dpi = GetDpiForWindow(h);
        SetWindowPos(h, nullptr, 0, 0, GetSystemMetricsForDpi(SM_CXICON, dpi), GetSystemMetricsForDpi(SM_CYICON, dpi),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      InvalidateRect(h, nullptr, true);
      return reinterpret_cast<LRESULT>(old);
    }
    default: return DefWindowProcW(h, msg, wp, lp);
  }
}

}  // namespace

// Each message reaches StaticMessage together with the state kept for that window in the shared
// control-state map.
LRESULT StaticWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return StatefulWindowProc(ControlStates<StaticState>(), hwnd, msg, wp, lp, StaticMessage);
}

}  // namespace vcl
