// The tooltip window class "tooltips_class32" (see ToolTip.h): its tools, tracking, the text
// rectangle (TTM_ADJUSTRECT) and the default painting (info colours; rounded for balloons).
#include "host/win/ctl/ToolTip.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "host/gdi/GdiDraw.h"
#include "host/gdi/GdiText.h"
#include "host/win/PaintMessage.h"
#include "host/win/WinUser.h"

namespace vcl {

namespace {

// A registered tool, found by its Owner and Id pair. With TTF_IDISHWND the Id is itself a window,
// and that whole window is the tool. Tools flagged TTF_TRACK are never picked by the pointer; they
// show only through TTM_TRACKACTIVATE.
struct Tool {
  UINT Flags = 0;
  HWND Owner = nullptr;
  UINT_PTR Id = 0;
  TRect Rect;
  String Text;
  LPARAM Param = 0;
  bool Callback = false;  // the text is asked for (TTN_GETDISPINFOW)
};

// Per-window state, kept in States() from WM_NCCREATE until WM_NCDESTROY. Tracked and Hover are
// indexes into Tools, so erasing a tool has to shift them.
struct ToolTipState {
  std::vector<Tool> Tools;
  int Tracked = -1;  // the tool being shown
  TPoint TrackPos;
  // Above 0, texts wrap at this width in pixels; 0 or below keeps every text on one line.
  int MaxWidth = -1;
  HFONT Font = nullptr;
  bool Active = true;
  int Hover = -1;           // the tool under the relayed pointer
  bool Suppressed = false;  // a press hid the tip: none until the pointer leaves the tool
  int Delays[4] = {-1, -1, -1, -1};  // by TTDT_; -1: from the initial delay
};

// kShowTimer waits the initial or reshow delay and then calls ShowHovered; kPopTimer hides the tip
// after the autopop delay.
constexpr UINT_PTR kShowTimer = 1, kPopTimer = 2;

// A delay that was set explicitly wins. Otherwise it is derived from the initial delay, or from
// the double-click time when no initial delay was set. For example, with nothing set and a 500 ms
// double-click time: initial 500, reshow 100, autopop 5000.
int Delay(const ToolTipState& s, WPARAM which) {
  int initial = s.Delays[TTDT_INITIAL] >= 0 ? s.Delays[TTDT_INITIAL] : int(GetDoubleClickTime());
  if (s.Delays[which] >= 0) return s.Delays[which];
  return which == TTDT_RESHOW ? initial / 5 : which == TTDT_AUTOPOP ? initial * 10 : initial;
}

std::unordered_map<HWND, std::unique_ptr<ToolTipState>>& States() {
  static auto* map = new std::unordered_map<HWND, std::unique_ptr<ToolTipState>>;  // process lifetime
  return *map;
}

// Null for a window this procedure did not create, or one already past WM_NCDESTROY; every handler
// checks for it.
ToolTipState* StateOf(HWND h) {
  auto it = States().find(h);
  return it == States().end() ? nullptr : it->second.get();
}

bool Balloon(HWND h) { return (DWORD(GetWindowLongW(h, GWL_STYLE)) & TTS_BALLOON) != 0; }

// The margins between the window's edge and its text, at the window's density.
TRect Margins(HWND h) {
  // At 144 DPI a balloon gets 15,12,15,12. A plain tip gets 8,3,8,5, because MulDiv rounds 7.5 and
  // 4.5 up. The fields are margin widths, not coordinates.
  const int dpi = int(GetDpiForWindow(h));
  return Balloon(h) ? TRect(MulDiv(10, dpi, 96), MulDiv(8, dpi, 96), MulDiv(10, dpi, 96), MulDiv(8, dpi, 96))
                    : TRect(MulDiv(5, dpi, 96), MulDiv(2, dpi, 96), MulDiv(5, dpi, 96), MulDiv(3, dpi, 96));
}

// A null info never matches. TTM_ADDTOOLW refuses a second tool with the same owner and id, so at
// most one tool matches.
int FindTool(const ToolTipState& s, const TOOLINFOW* info) {
  if (!info) return -1;
  for (size_t i = 0; i < s.Tools.size(); ++i)
    if (s.Tools[i].Owner == info->hwnd && s.Tools[i].Id == info->uId) return int(i);
  return -1;
}

// A font given by WM_SETFONT wins. Otherwise the status font from the non-client metrics at the
// window's DPI is created once per DPI and kept.
HFONT FontOf(HWND h, const ToolTipState& s) {
  if (s.Font) return s.Font;
  NONCLIENTMETRICSW m;
  SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0, GetDpiForWindow(h));
  static auto* fonts = new std::unordered_map<UINT, HFONT>;  // one per density, process lifetime
  HFONT& f = (*fonts)[GetDpiForWindow(h)];
  if (!f) f = CreateFontIndirectW(m.lfStatusFont);
  return f;
}

// Sizes the window to the tracked tool's text and places it at the tracking point.
void Relayout(HWND h, ToolTipState& s) {
  // Tracked may be -1 or stale, and then the window is left as it is.
  if (s.Tracked < 0 || s.Tracked >= int(s.Tools.size())) return;
  HDC dc = CreateCompatibleDC(nullptr);
  auto old = SelectObject(dc, FontOf(h, s));
  // With no maximum width, DT_CALCRECT with DT_SINGLELINE widens the right edge to the text. With
  // a maximum width it wraps at that width and sets the height.
  TRect text(0, 0, s.MaxWidth > 0 ? s.MaxWidth : 0, 0);
  UINT format = DT_CALCRECT | DT_NOPREFIX | (s.MaxWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE);
  DrawTextW(dc, s.Tools[size_t(s.Tracked)].Text, &text, format);
  SelectObject(dc, old);
  DeleteDC(dc);
  // Grows the text rectangle by the margins into the window rectangle. A 100x16 text at 96 DPI
  // becomes 110x21.
  SendMessageW(h, TTM_ADJUSTRECT, true, reinterpret_cast<LPARAM>(&text));
  SetWindowTextW(h, s.Tools[size_t(s.Tracked)].Text.c_str());
  // Only the size of the measured rectangle is used; the position comes from TrackPos.
  SetWindowPos(h, HWND_TOPMOST, s.TrackPos.X, s.TrackPos.Y, text.Width(), text.Height(), SWP_NOACTIVATE);
}

void PaintDefault(HWND h, HDC dc, ToolTipState& s) {
  TRect client;
  GetClientRect(h, &client);
  HBRUSH back = GetSysColorBrush(COLOR_INFOBK);
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_INFOTEXT));
  auto oldPen = SelectObject(dc, pen);
  auto oldBrush = SelectObject(dc, back);
  // The corners outside the rounded shape are filled with the window colour, then the shape is
  // drawn with an 8-pixel radius at 96 DPI.
  if (Balloon(h)) {
    const int r = MulDiv(8, int(GetDpiForWindow(h)), 96);
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    RoundRect(dc, client.Left, client.Top, client.Right, client.Bottom, r, r);
  } else {
    Rectangle(dc, client.Left, client.Top, client.Right, client.Bottom);
  }
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(pen);
  // The text area is the window rectangle shrunk by the margins and moved into client coordinates,
  // so painting matches what Relayout measured.
  TRect text;
  GetWindowRect(h, &text);
  SendMessageW(h, TTM_ADJUSTRECT, false, reinterpret_cast<LPARAM>(&text));
  TPoint o{0, 0};
  ClientToScreen(h, &o);
  text.Offset(-o.X, -o.Y);
  auto oldFont = SelectObject(dc, FontOf(h, s));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
  // The caption is the text Relayout copied from the tracked tool.
  String caption = GetWindowText(h);
  DrawTextW(dc, caption, &text, DT_NOPREFIX | (s.MaxWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE));
  SelectObject(dc, oldFont);
}

// The pop timer is always killed. The rest is skipped only when nothing is tracked and the window
// is already hidden.
void Hide(HWND h, ToolTipState& s) {
  KillTimer(h, kPopTimer);
  if (s.Tracked < 0 && !IsWindowVisible(h)) return;
  s.Tracked = -1;
  ShowWindow(h, SW_HIDE);
}

// Returns the first matching tool. A TTF_IDISHWND tool matches anywhere in its window; the others
// need the point, taken from the relayed message, inside their Rect and the message from their
// owner.
int ToolAt(const ToolTipState& s, HWND window, TPoint p) {
  for (size_t i = 0; i < s.Tools.size(); ++i) {
    const Tool& t = s.Tools[i];
    if (t.Flags & TTF_TRACK) continue;
    if ((t.Flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(t.Id) == window : (t.Owner == window && t.Rect.Contains(p)))
      return int(i);
  }
  return -1;
}

void Relay(HWND h, ToolTipState& s, const MSG& m) {
  if (!s.Active) return;
  switch (m.message) {
    case WM_MOUSEMOVE: {
      int tool = ToolAt(s, m.hwnd, LParamToPoint(m.lParam));
      // Moving within the same tool neither restarts the show timer nor clears Suppressed.
      if (tool == s.Hover) return;
      // Read before Hide clears Tracked, so going from a shown tip straight to another tool uses
      // the shorter reshow delay.
      bool wasShown = s.Tracked >= 0;
      s.Hover = tool;
      s.Suppressed = false;
      KillTimer(h, kShowTimer);
      Hide(h, s);
      if (tool >= 0) SetTimer(h, kShowTimer, UINT(Delay(s, wasShown ? TTDT_RESHOW : TTDT_INITIAL)), nullptr);
      return;
    }
    case WM_MOUSELEAVE:
      s.Hover = -1;
      KillTimer(h, kShowTimer);
      Hide(h, s);
      return;
    // Any press or release hides the tip and suppresses it until the pointer reaches another tool
    // or none.
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      s.Suppressed = true;
      KillTimer(h, kShowTimer);
      Hide(h, s);
      return;
    default: return;
  }
}

// Shows the hovered tool's tip below the pointer; its text asked for when it is a callback.
void ShowHovered(HWND h) {
  ToolTipState* s = StateOf(h);
  // Hover may be past the end of Tools, so it is checked before indexing.
  if (!s || s->Hover < 0 || s->Suppressed || size_t(s->Hover) >= s->Tools.size()) return;
  Tool& t = s->Tools[size_t(s->Hover)];
  if (t.Callback) {
    NMTTDISPINFOW di;
    di.hdr.hwndFrom = h;
    di.hdr.idFrom = t.Id;
    di.hdr.code = TTN_GETDISPINFOW;
    di.lParam = t.Param;
    HWND owner = t.Owner;
    // SendMessageW can re-enter this window. The hover index is saved and the state fetched again,
    // and the tip is abandoned if either changed.
    int hover = s->Hover;
    SendMessageW(owner, WM_NOTIFY, di.hdr.idFrom, reinterpret_cast<LPARAM>(&di));
    s = StateOf(h);  // the owner may have destroyed the tip or changed its tools
    if (!s || s->Hover != hover || size_t(hover) >= s->Tools.size()) return;
    // The notification's own pointer wins unless it is null or the callback marker; otherwise the
    // 80-character szText buffer is used.
    const Char* text = di.lpszText && di.lpszText != LPSTR_TEXTCALLBACKW ? di.lpszText : di.szText;
    // Ends the buffer before it is copied, so a text taken from szText stops inside it.
    di.szText[79] = 0;
    s->Tools[size_t(hover)].Text = text;
  }
  // A tool with an empty text shows no tip.
  if (s->Tools[size_t(s->Hover)].Text.empty()) return;
  TPoint p;
  GetCursorPos(&p);
  s->Tracked = s->Hover;
  // 20 pixels below the pointer at 96 DPI, or 25 at 120 DPI.
  s->TrackPos = TPoint(p.X, p.Y + MulDiv(20, int(GetDpiForWindow(h)), 96));
  Relayout(h, *s);
  ShowWindow(h, SW_SHOWNOACTIVATE);
  SetTimer(h, kPopTimer, UINT(Delay(*s, TTDT_AUTOPOP)), nullptr);
}

}  // namespace

LRESULT ToolTipWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    // The state exists from here on. The break passes the message on to DefWindowProcW so creation
    // goes ahead.
    case WM_NCCREATE:
      States()[hwnd] = std::make_unique<ToolTipState>();
      break;
    case WM_NCDESTROY:
      States().erase(hwnd);
      break;
    // The tip never takes the pointer or activation; clicks reach the window beneath it.
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    // Erasing is skipped because PaintDefault fills the whole client area.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (ToolTipState* s = StateOf(hwnd)) PaintDefault(hwnd, dc, *s);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      if (ToolTipState* s = StateOf(hwnd)) PaintDefault(hwnd, reinterpret_cast<HDC>(wp), *s);
      return 0;
    case WM_SETFONT:
      if (ToolTipState* s = StateOf(hwnd)) s->Font = reinterpret_cast<HFONT>(wp);
      return 0;
    case WM_GETFONT: {
      ToolTipState* s = StateOf(hwnd);
      return s ? reinterpret_cast<LRESULT>(s->Font) : 0;
    }
    case TTM_ADDTOOLW: {
      ToolTipState* s = StateOf(hwnd);
      auto* info = reinterpret_cast<const TOOLINFOW*>(lp);
      // Refuses a short cbSize and a second tool with the same owner and id.
      if (!s || !info || info->cbSize < sizeof(TOOLINFOW) || FindTool(*s, info) >= 0) return false;
      // A callback tool keeps an empty text until ShowHovered asks its owner for one.
      bool callback = info->lpszText == LPSTR_TEXTCALLBACKW;
      s->Tools.push_back({info->uFlags, info->hwnd, info->uId, info->rect,
                          info->lpszText && !callback ? String(info->lpszText) : String(), info->lParam, callback});
      return true;
    }
    case TTM_DELTOOLW: {
      ToolTipState* s = StateOf(hwnd);
      if (!s) return 0;
      const int i = FindTool(*s, reinterpret_cast<const TOOLINFOW*>(lp));
      if (i < 0) return 0;
      s->Tools.erase(s->Tools.begin() + i);
      // Indexes after the erased tool shift down. With Hover at 3, deleting tool 1 leaves Hover at
      // 2; deleting the shown tool hides it.
      if (s->Hover == i) s->Hover = -1;
      else if (s->Hover > i) --s->Hover;
      if (s->Tracked == i) {
        s->Tracked = -1;
        ShowWindow(hwnd, SW_HIDE);
      } else if (s->Tracked > i) {
        --s->Tracked;
      }
      return 0;
    }
    case TTM_GETTOOLCOUNT: {
      ToolTipState* s = StateOf(hwnd);
      return s ? LRESULT(s->Tools.size()) : 0;
    }
    case TTM_GETTOOLINFOW: {
      ToolTipState* s = StateOf(hwnd);
      auto* info = reinterpret_cast<TOOLINFOW*>(lp);
      const int i = s ? FindTool(*s, info) : -1;
      if (i < 0) return false;
      const Tool& t = s->Tools[size_t(i)];
      // Only the flags, rectangle and lParam are written back, not the text.
      info->uFlags = t.Flags;
      info->rect = t.Rect;
      info->lParam = t.Param;
      return true;
    }
    case TTM_UPDATETIPTEXTW: {
      ToolTipState* s = StateOf(hwnd);
      auto* info = reinterpret_cast<const TOOLINFOW*>(lp);
      const int i = s ? FindTool(*s, info) : -1;
      if (i < 0) return 0;
      // An update can turn a tool into a callback one or back, and resizes the tip when that tool
      // is shown.
      s->Tools[size_t(i)].Callback = info->lpszText == LPSTR_TEXTCALLBACKW;
      s->Tools[size_t(i)].Text = info->lpszText && !s->Tools[size_t(i)].Callback ? String(info->lpszText) : String();
      if (s->Tracked == i) Relayout(hwnd, *s);
      InvalidateRect(hwnd, nullptr, true);
      return 0;
    }
    case TTM_RELAYEVENT: {
      ToolTipState* s = StateOf(hwnd);
      auto* m = reinterpret_cast<const MSG*>(lp);
      if (s && m) Relay(hwnd, *s, *m);
      return 0;
    }
    case TTM_ACTIVATE: {
      ToolTipState* s = StateOf(hwnd);
      if (!s) return 0;
      s->Active = wp != 0;
      if (!s->Active) {
        KillTimer(hwnd, kShowTimer);
        Hide(hwnd, *s);
      }
      return 0;
    }
    case TTM_SETDELAYTIME: {
      ToolTipState* s = StateOf(hwnd);
      // Only values up to TTDT_INITIAL index Delays; larger ones are ignored.
      if (!s || wp > TTDT_INITIAL) return 0;
      // The low word is read as signed, so 0xFFFF, like any negative value, becomes -1 and
      // restores the derived delay.
      int ms = short(LOWORD(lp));
      ms = ms < 0 ? -1 : ms;
      // Sets the initial delay and clears the others so they derive from it: 400 gives reshow 80
      // and autopop 4000.
      if (wp == TTDT_AUTOMATIC) {
        s->Delays[TTDT_INITIAL] = ms;
        s->Delays[TTDT_RESHOW] = s->Delays[TTDT_AUTOPOP] = -1;
      } else {
        s->Delays[wp] = ms;
      }
      return 0;
    }
    case TTM_GETDELAYTIME: {
      ToolTipState* s = StateOf(hwnd);
      return s && wp <= TTDT_INITIAL ? Delay(*s, wp == TTDT_AUTOMATIC ? TTDT_INITIAL : wp) : 0;
    }
    case WM_TIMER:
      // Each timer is killed when it fires, so it fires once.
      KillTimer(hwnd, wp);
      if (wp == kShowTimer) ShowHovered(hwnd);
      else if (wp == kPopTimer)
        if (ToolTipState* s = StateOf(hwnd)) Hide(hwnd, *s);
      return 0;
    case TTM_SETMAXTIPWIDTH: {
      ToolTipState* s = StateOf(hwnd);
      if (!s) return -1;
      const int old = s->MaxWidth;
      // Later layouts use the new width; the shown tip is not resized until then.
      s->MaxWidth = int(lp);
      return old;
    }
    case TTM_TRACKPOSITION: {
      ToolTipState* s = StateOf(hwnd);
      if (!s) return 0;
      s->TrackPos = LParamToPoint(lp);
      if (s->Tracked >= 0) Relayout(hwnd, *s);
      return 0;
    }
    case TTM_TRACKACTIVATE: {
      ToolTipState* s = StateOf(hwnd);
      if (!s) return 0;
      const int i = FindTool(*s, reinterpret_cast<const TOOLINFOW*>(lp));
      // Activating an unknown tool does nothing; deactivating hides the tip whatever lp holds.
      if (wp && i >= 0) {
        s->Tracked = i;
        Relayout(hwnd, *s);
        ShowWindow(hwnd, SW_SHOWNOACTIVATE);
      } else if (!wp) {
        s->Tracked = -1;
        ShowWindow(hwnd, SW_HIDE);
      }
      return 0;
    }
    case TTM_POP:
      if (ToolTipState* s = StateOf(hwnd)) s->Tracked = -1;
      ShowWindow(hwnd, SW_HIDE);
      return 0;
    // A nonzero wp grows a text rectangle into a window rectangle; zero shrinks a window rectangle
    // into its text area. An 8x4 plain window at 96 DPI shrinks to the empty rectangle 5,2,5,2,
    // because of the clamps.
    case TTM_ADJUSTRECT: {
      auto* r = reinterpret_cast<TRect*>(lp);
      if (!r) return false;
      const TRect m = Margins(hwnd);
      if (wp) {
        r->Left -= m.Left;
        r->Top -= m.Top;
        r->Right += m.Right;
        r->Bottom += m.Bottom;
      } else {
        r->Left += m.Left;
        r->Top += m.Top;
        r->Right = std::max(r->Left, r->Right - m.Right);
        r->Bottom = std::max(r->Top, r->Bottom - m.Bottom);
      }
      return true;
    }
    default: break;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace vcl
