// The status bar window class "msctls_statusbar32": up to 256 parts given by their right edges,
// each with its own text and text type (borders, pop-out, owner-drawn through WM_DRAWITEM, tabs
// that centre or right-align), a simple mode with a text of its own, a size grip that sizes the
// top-level window, and NM_CLICK / NM_RCLICK for the part under the mouse.
//
// A text change repaints its own part only. Right-to-left windows (WS_EX_LAYOUTRTL) run their
// parts from the right edge and put the grip at the bottom left. The parent may destroy the bar
// inside any notification: each message holds the state alive and checks it after every send.
#include "host/win/ctl/StatusBar.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "host/gdi/GdiDraw.h"
#include "host/gdi/GdiText.h"
#include "host/win/PaintMessage.h"
#include "host/win/WinEvent.h"
#include "host/win/WinUser.h"
#include "host/win/ctl/ControlParts.h"
#include "host/win/ctl/ControlStates.h"
#include "host/win/ctl/OwnerDraw.h"

namespace vcl {

namespace {

struct StatusPart {
  int Right = -1;  // the right edge as given; -1 reaches the bar's edge
  String Text;
  UINT Type = 0;   // SBT_ flags
  LPARAM Data = 0; // the item data of an owner-drawn part
};

struct StatusState {
  HWND Hwnd = nullptr;
  bool Dead = false;
  std::vector<StatusPart> Parts{StatusPart{}};
  StatusPart Simple;
  bool IsSimple = false;
  int MinHeight = 0;
  HFONT Font = nullptr;
};

using StatusPtr = std::shared_ptr<StatusState>;

TControlStateMap<StatusState>& Bars() { return ControlStates<StatusState>(); }

DWORD StyleOf(const StatusState& s) { return DWORD(GetWindowLongW(s.Hwnd, GWL_STYLE)); }
bool RightToLeft(const StatusState& s) {
  return DWORD(GetWindowLongW(s.Hwnd, GWL_EXSTYLE)) & WS_EX_LAYOUTRTL;
}
int Scale(const StatusState& s, int v) { return MulDiv(v, int(GetDpiForWindow(s.Hwnd)), 96); }

TRect Client(const StatusState& s) {
  TRect r;
  GetClientRect(s.Hwnd, &r);
  return r;
}

// Borders: none horizontally, 2 pixels above and below the parts, 2 between them (at 96 DPI).
int HBorder(const StatusState&) { return 0; }
int VBorder(const StatusState& s) { return Scale(s, 2); }
int Gap(const StatusState& s) { return Scale(s, 2); }

// The grip is offered on a sizeable top-level window that is not maximized.
bool GripWorks(const StatusState& s) {
  if (!(StyleOf(s) & SBARS_SIZEGRIP)) return false;
  HWND top = GetAncestor(s.Hwnd, GA_ROOT);
  if (!top || IsZoomed(top)) return false;
  return DWORD(GetWindowLongW(top, GWL_STYLE)) & WS_THICKFRAME;
}

TRect GripRect(const StatusState& s) {
  TRect c = Client(s);
  int size = std::min({Scale(s, 17), c.Width(), c.Height()});
  if (RightToLeft(s)) return TRect(c.Left, c.Bottom - size, c.Left + size, c.Bottom);
  return TRect(c.Right - size, c.Bottom - size, c.Right, c.Bottom);
}

// Mirrors a rectangle laid out from the left into a right-to-left bar.
TRect Mirrored(const StatusState& s, TRect r) {
  if (!RightToLeft(s)) return r;
  int w = Client(s).Width();
  return TRect(w - r.Right, r.Top, w - r.Left, r.Bottom);
}

TRect SimpleRect(const StatusState& s) {
  TRect c = Client(s);
  return TRect(c.Left + HBorder(s), c.Top + VBorder(s), c.Right - HBorder(s), c.Bottom - VBorder(s));
}

bool PartRect(const StatusState& s, int index, TRect& out) {
  if (index < 0 || index >= int(s.Parts.size())) return false;
  TRect c = Client(s);
  int left = c.Left + HBorder(s);
  if (index > 0) {
    const StatusPart& prev = s.Parts[size_t(index - 1)];
    left = (prev.Right < 0 ? c.Right : prev.Right) + Gap(s);
  }
  const StatusPart& p = s.Parts[size_t(index)];
  int right = p.Right < 0 ? c.Right - HBorder(s) : p.Right;
  out = Mirrored(s, TRect(left, c.Top + VBorder(s), std::max(left, right), c.Bottom - VBorder(s)));
  return true;
}

StatusPart* PartOf(StatusState& s, UINT index) {
  if (index == SB_SIMPLEID) return &s.Simple;
  return index < s.Parts.size() ? &s.Parts[index] : nullptr;
}

void InvalidatePart(StatusState& s, UINT index) {
  TRect r;
  if (index == SB_SIMPLEID) {
    if (s.IsSimple) InvalidateRect(s.Hwnd, nullptr, true);
    return;
  }
  if (s.IsSimple || !PartRect(s, int(index), r)) return;
  InvalidateRect(s.Hwnd, &r, true);
}

HFONT FontOf(const StatusState& s) {
  return s.Font ? s.Font : reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// ---- painting -----------------------------------------------------------------------------------

// Draws a part's text: up to three tab-separated runs, left, centred and right (a leading tab
// centres, two right-align) unless SBT_NOTABPARSING.
void DrawPartText(const StatusState& s, HDC dc, const StatusPart& p, TRect r) {
  if (p.Text.empty()) return;
  int pad = Scale(s, 2);
  r.Left += pad;
  r.Right -= pad;
  UINT flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
  if ((p.Type & SBT_RTLREADING) || RightToLeft(s)) flags |= DT_RTLREADING;
  if (p.Type & SBT_NOTABPARSING) {
    DrawTextW(dc, p.Text, &r, flags | DT_LEFT);
    return;
  }
  static constexpr UINT kAlign[3] = {DT_LEFT, DT_CENTER, DT_RIGHT};
  size_t start = 0;
  for (int run = 0; run < 3 && start <= p.Text.size(); ++run) {
    size_t tab = run < 2 ? p.Text.find(u'\t', start) : String::npos;
    size_t end = tab == String::npos ? p.Text.size() : tab;
    if (end > start) {
      UINT align = kAlign[run];
      if (RightToLeft(s) && align != DT_CENTER) align = align == DT_LEFT ? DT_RIGHT : DT_LEFT;
      TRect tr = r;
      DrawTextW(dc, p.Text.c_str() + start, int(end - start), &tr, flags | align);
    }
    if (tab == String::npos) break;
    start = tab + 1;
  }
}

// Paints one part; false when the parent was told to draw it and destroyed the bar.
bool PaintPart(StatusState& s, HDC dc, const StatusPart& p, UINT index, TRect r) {
  UINT state = cpsNormal;
  if (!(p.Type & SBT_NOBORDERS) && !DrawControlPart({s.Hwnd, dc, r, TControlPart::StatusPane, state})) {
    TRect e = r;
    DrawEdge(dc, &e, (p.Type & SBT_POPOUT) ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT);
  }
  TRect inner = r;
  inner.Inflate(-1, -1);
  if (GripWorks(s)) {  // texts stop short of the grip
    TRect g = GripRect(s);
    if (RightToLeft(s)) inner.Left = std::max(inner.Left, g.Right);
    else inner.Right = std::min(inner.Right, g.Left);
  }
  if (p.Type & SBT_OWNERDRAW) {
    HWND parent = GetParent(s.Hwnd);
    if (!parent) return true;
    DRAWITEMSTRUCT di;
    di.CtlID = UINT(GetDlgCtrlID(s.Hwnd));
    di.itemID = index;
    di.itemAction = ODA_DRAWENTIRE;
    di.hwndItem = s.Hwnd;
    di.hDC = dc;
    di.rcItem = inner;
    di.itemData = ULONG_PTR(p.Data);
    int saved = SaveDC(dc);
    SendMessageW(parent, WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
    if (s.Dead) return false;
    RestoreDC(dc, saved);
    return true;
  }
  DrawPartText(s, dc, p, inner);
  return true;
}

void Paint(StatusState& s, HDC dc) {
  TRect c = Client(s);
  if (!DrawControlPart({s.Hwnd, dc, c, TControlPart::StatusBack, cpsNormal}))
    FillRect(dc, &c, GetSysColorBrush(COLOR_BTNFACE));
  auto oldFont = SelectObject(dc, FontOf(s));
  int oldMode = SetBkMode(dc, TRANSPARENT);
  const bool enabled = IsWindowEnabled(s.Hwnd);
  COLORREF oldColor =
      SetTextColor(dc, PartTextColor(s.Hwnd, TControlPart::StatusPane, enabled ? cpsNormal : cpsDisabled,
                                     GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT)));
  bool alive = true;
  if (s.IsSimple) {
    StatusPart simple = s.Simple;  // the parent may change it while drawing
    alive = PaintPart(s, dc, simple, SB_SIMPLEID, SimpleRect(s));
  } else {
    TRect clip;
    GetClipBox(dc, &clip);
    for (size_t i = 0; alive && i < s.Parts.size(); ++i) {
      TRect r;
      if (!PartRect(s, int(i), r) || r.IsEmpty()) continue;
      TRect hit;
      if (!IntersectRect(hit, r, clip)) continue;
      StatusPart p = s.Parts[i];
      alive = PaintPart(s, dc, p, UINT(i), r);
    }
  }
  if (!alive) return;  // the bar is gone; its DC is the caller's to release
  if (GripWorks(s)) {
    TRect g = GripRect(s);
    if (!DrawControlPart({s.Hwnd, dc, g, TControlPart::StatusGrip, cpsNormal}))
      DrawFrameControl(dc, &g, DFC_SCROLL, RightToLeft(s) ? DFCS_SCROLLSIZEGRIPRIGHT : DFCS_SCROLLSIZEGRIP);
  }
  SetTextColor(dc, oldColor);
  SetBkMode(dc, oldMode);
  SelectObject(dc, oldFont);
}

// ---- messages -----------------------------------------------------------------------------------

int PartAt(StatusState& s, TPoint p) {
  if (s.IsSimple) return int(SB_SIMPLEID);
  for (size_t i = 0; i < s.Parts.size(); ++i) {
    TRect r;
    if (PartRect(s, int(i), r) && r.Contains(p)) return int(i);
  }
  return -1;
}

void NotifyClick(StatusState& s, UINT code, TPoint p) {
  HWND parent = GetParent(s.Hwnd);
  if (!parent) return;
  NMMOUSE nm;
  nm.hdr.hwndFrom = s.Hwnd;
  nm.hdr.idFrom = UINT_PTR(GetDlgCtrlID(s.Hwnd));
  nm.hdr.code = code;
  int part = PartAt(s, p);
  nm.dwItemSpec = DWORD_PTR(part);
  if (StatusPart* sp = part >= 0 ? PartOf(s, UINT(part)) : nullptr) nm.dwItemData = DWORD_PTR(sp->Data);
  nm.pt = p;
  SendMessageW(parent, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

LRESULT TextAnswer(const StatusPart& p) {
  if (p.Type & SBT_OWNERDRAW) return LRESULT(p.Data);
  return LRESULT(MAKELONG(WORD(std::min<size_t>(p.Text.size(), 0xFFFF)), WORD(p.Type)));
}

LRESULT SetParts(StatusState& s, WPARAM wp, LPARAM lp) {
  const int* edges = reinterpret_cast<const int*>(lp);
  if (!edges || wp == 0 || wp > WPARAM(kStatusMaxParts)) return 0;
  size_t n = size_t(wp);
  s.Parts.resize(n);
  for (size_t i = 0; i < n; ++i) s.Parts[i].Right = edges[i] < 0 ? -1 : edges[i];
  InvalidateRect(s.Hwnd, nullptr, true);
  return 1;
}

LRESULT StatusMessage(StatusState& s, UINT msg, WPARAM wp, LPARAM lp) {
  HWND h = s.Hwnd;
  switch (msg) {
    case SB_SETPARTS: return SetParts(s, wp, lp);
    case SB_GETPARTS: {
      int* out = reinterpret_cast<int*>(lp);
      if (out) {
        size_t n = std::min(size_t(wp), s.Parts.size());
        for (size_t i = 0; i < n; ++i) out[i] = s.Parts[i].Right;
      }
      return LRESULT(s.Parts.size());
    }
    case SB_GETBORDERS: {
      int* out = reinterpret_cast<int*>(lp);
      if (!out) return 0;
      out[0] = HBorder(s);
      out[1] = VBorder(s);
      out[2] = Gap(s);
      return 1;
    }
    case SB_SETMINHEIGHT:
      s.MinHeight = std::clamp(int(wp), 0, 0x7FFF);
      return 0;
    case SB_SIMPLE: {
      bool simple = wp != 0;
      if (simple == s.IsSimple) return 0;
      s.IsSimple = simple;
      InvalidateRect(h, nullptr, true);
      HWND parent = GetParent(h);
      if (!parent) return 0;
      NMHDR nm;
      nm.hwndFrom = h;
      nm.idFrom = UINT_PTR(GetDlgCtrlID(h));
      nm.code = SBN_SIMPLEMODECHANGE;
      SendMessageW(parent, WM_NOTIFY, nm.idFrom, reinterpret_cast<LPARAM>(&nm));
      return 0;
    }
    case SB_ISSIMPLE: return s.IsSimple ? 1 : 0;
    case SB_GETRECT: {
      TRect* out = reinterpret_cast<TRect*>(lp);
      TRect r;
      if (!out) return 0;
      if (s.IsSimple ? wp != SB_SIMPLEID && wp != 0 : !PartRect(s, int(std::min<WPARAM>(wp, 0x7FFFFFFF)), r))
        return 0;
      *out = s.IsSimple ? SimpleRect(s) : r;
      return 1;
    }
    case SB_SETTEXTW: {
      UINT index = UINT(wp & 0xFF);
      StatusPart* p = PartOf(s, index);
      if (!p) return 0;
      UINT type = UINT(wp & 0xFF00);
      if (type & SBT_OWNERDRAW) {
        p->Text.clear();
        p->Data = lp;
      } else {
        const Char* text = reinterpret_cast<const Char*>(lp);
        String next = text ? String(text) : String();
        if (next == p->Text && type == p->Type) return 1;  // nothing to repaint
        p->Text = std::move(next);
        p->Data = 0;
      }
      p->Type = type;
      InvalidatePart(s, index);
      // The part reads as a label named by its text: the simple text is the only one in
      // simple mode, a part's text shows only outside it.
      if ((index == SB_SIMPLEID) == s.IsSimple) {
        const LONG child = s.IsSimple ? 1 : LONG(index) + 1;
        NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, s.Hwnd, OBJID_CLIENT, child);
        NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, s.Hwnd, OBJID_CLIENT, child);
      }
      return 1;
    }
    case SB_GETTEXTLENGTHW: {
      StatusPart* p = PartOf(s, UINT(wp & 0xFF));
      if (!p || (wp & ~WPARAM(0xFF))) return 0;
      return LRESULT(MAKELONG(WORD(std::min<size_t>(p->Text.size(), 0xFFFF)), WORD(p->Type)));
    }
    case SB_GETTEXTW: {
      UINT index = UINT(LOWORD(wp));
      StatusPart* p = index <= 0xFF ? PartOf(s, index) : nullptr;
      if (!p) return 0;
      Char* out = reinterpret_cast<Char*>(lp);
      size_t room = HIWORD(wp);
      if (out && room > 0 && !(p->Type & SBT_OWNERDRAW)) {
        size_t n = std::min(p->Text.size(), room - 1);
        std::copy_n(p->Text.data(), n, out);
        out[n] = 0;
      }
      return TextAnswer(*p);
    }
    case WM_SETFONT:
      s.Font = reinterpret_cast<HFONT>(wp);
      if (lp) InvalidateRect(h, nullptr, true);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s.Font);
    case WM_SETTEXT: {
      const Char* text = reinterpret_cast<const Char*>(lp);
      s.Parts[0].Text = text ? String(text) : String();
      s.Parts[0].Type = 0;
      InvalidatePart(s, 0);
      return DefWindowProcW(h, msg, wp, lp);
    }
    case WM_SIZE:
    case WM_STYLECHANGED:
    case WM_DPICHANGED_AFTERPARENT:
    case WM_ENABLE: InvalidateRect(h, nullptr, true); return 0;
    case WM_ERASEBKGND: return 1;  // WM_PAINT fills every pixel
    case WM_PAINT: PaintClientMessage(h, wp, [&](HDC dc) { Paint(s, dc); }); return 0;
    case WM_PRINTCLIENT: Paint(s, reinterpret_cast<HDC>(wp)); return 0;
    case WM_NCHITTEST: {
      TPoint p = LParamToPoint(lp);
      ScreenToClient(h, &p);
      if (GripWorks(s) && GripRect(s).Contains(p))
        return RightToLeft(s) ? HTBOTTOMLEFT : HTBOTTOMRIGHT;
      return DefWindowProcW(h, msg, wp, lp);
    }
    case WM_NCLBUTTONDOWN:
      if ((wp == WPARAM(HTBOTTOMRIGHT) || wp == WPARAM(HTBOTTOMLEFT)) && GripWorks(s)) {
        HWND top = GetAncestor(h, GA_ROOT);
        WPARAM edge = wp == WPARAM(HTBOTTOMLEFT) ? WMSZ_BOTTOMLEFT : WMSZ_BOTTOMRIGHT;
        SendMessageW(top, WM_SYSCOMMAND, SC_SIZE + edge, lp);
        return 0;
      }
      return DefWindowProcW(h, msg, wp, lp);
    case WM_LBUTTONUP: NotifyClick(s, NM_CLICK, LParamToPoint(lp)); return 0;
    case WM_RBUTTONUP: NotifyClick(s, NM_RCLICK, LParamToPoint(lp)); return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: return 0;  // no focus for a bar
    default: return DefWindowProcW(h, msg, wp, lp);
  }
}

}  // namespace

LRESULT StatusBarWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return StatefulWindowProc(Bars(), hwnd, msg, wp, lp, StatusMessage);
}

}  // namespace vcl
