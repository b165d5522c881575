// The tool bar window class "ToolbarWindow32": buttons in rows (separators, check buttons and
// check groups, drop-down buttons with a separate or an inner arrow, hidden buttons that take
// no room, TBSTATE_WRAP and TBSTYLE_WRAPABLE rows), three image lists (normal, hot, disabled)
// the bar does not own, texts below the images or beside them (TBSTYLE_LIST), hot tracking of
// flat bars with TBN_HOTITEMCHANGE, custom drawing through NM_CUSTOMDRAW, and the press of a
// button tracked until the release (dragged out it pops up, back in it goes down again).
//
// The parent may destroy the bar or change its buttons inside any notification: each message
// holds the state alive, checks it after every send, and finds its button again by a serial
// number rather than by a position that may have moved.
#include "host/win/ctl/ToolBar.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "host/gdi/Gdi.h"
#include "host/gdi/GdiDraw.h"
#include "host/gdi/GdiText.h"
#include "host/gdi/ImageList.h"
#include "host/win/PaintMessage.h"
#include "host/win/WinEvent.h"
#include "host/win/WinUser.h"
#include "host/win/ctl/ControlParts.h"
#include "host/win/ctl/ControlStates.h"
#include "host/win/ctl/StatusBar.h"
#include "host/win/ctl/ToolTip.h"

namespace vcl {

namespace {

// One button's record: B keeps the caller's TBBUTTON, with iString set to -1 once its text is
// copied into Text. Serial is assigned once from NextSerial and never changes, so code that sends
// a notification can find the same button afterwards even if the parent inserted or removed
// buttons meanwhile.
struct ToolButton {
  TBBUTTON B;
  String Text;      // the button's own text (iString given as a pointer, or TBIF_TEXT)
  int Cx = 0;       // a width of its own (TBIF_SIZE); 0 lays it out
  unsigned Serial = 0;
  // Each Layout rebuilds it. Hidden buttons keep an empty rect, and hit testing, painting,
  // tooltips and TB_GETRECT all treat an empty rect as a button that is not there.
  TRect Rect;       // as laid out; empty when hidden
};

// The state of one bar window, held through a shared pointer in the bars' state map. Every send to
// the parent is followed by a check of Dead, and once Dead is set the message returns without
// touching the buttons again.
struct ToolState {
  HWND Hwnd = nullptr;
  bool Dead = false;
  std::vector<ToolButton> Buttons;
  std::vector<String> Strings;  // the string pool (TB_ADDSTRINGW)
  HIMAGELIST Lists[3] = {};     // normal, hot, disabled; never destroyed here
  TSize ButtonSize;             // TB_SETBUTTONSIZE; 0 lays it out
  TSize BitmapSize;             // TB_SETBITMAPSIZE; 0: 16 x 15 at the bar's density
  DWORD ExStyle = 0;
  // Clamped to 0..8 by TB_SETMAXTEXTROWS. 0 hides every text, and any other value only lets texts
  // show, because each text is drawn on a single line.
  int MaxTextRows = 1;
  int Indent = 0;
  HFONT Font = nullptr;
  // Rows and Extent are results of the last Layout. Extent is the widest row's right edge by the
  // total height, answered by TB_GETMAXSIZE and used by AutoSize.
  int Rows = 1;
  TSize Extent;
  // Starts at 1 so that 0 can mean "no button" in Pressed and ArrowDown; IndexOfSerial answers -1
  // for 0.
  unsigned NextSerial = 1;
  // Kept as an index, not a serial, so AddButton and TB_DELETEBUTTON shift it when a button is
  // inserted or removed before it; -1 means no hot item.
  int Hot = -1;                 // an index
  unsigned Pressed = 0;         // the serial of the button being pressed by the mouse
  // Whether the mouse is over the pressed button. MouseMove flips the pressed look whenever it
  // changes, and EndPress clicks only while it is true.
  bool PressedInside = false;
  unsigned ArrowDown = 0;       // the serial of the button whose drop-down is open
  // Set once TME_LEAVE has been requested; WM_MOUSELEAVE clears it so the next move asks again.
  bool TrackingLeave = false;
  HWND Tips = nullptr;          // the tooltip (TBSTYLE_TOOLTIPS), made at the first hover
  bool OwnTips = false;         // made here, destroyed with the bar
  String TipText;               // the last tip handed out, alive while the tooltip copies it
};

using ToolPtr = std::shared_ptr<ToolState>;

// The state map that ToolBarWndProc hands to StatefulWindowProc for every toolbar window.
TControlStateMap<ToolState>& Bars() { return ControlStates<ToolState>(); }

// The style is read from the window each time rather than cached, so a changed GWL_STYLE counts at
// the next layout or paint.
DWORD StyleOf(const ToolState& s) { return DWORD(GetWindowLongW(s.Hwnd, GWL_STYLE)); }
bool RightToLeft(const ToolState& s) { return DWORD(GetWindowLongW(s.Hwnd, GWL_EXSTYLE)) & WS_EX_LAYOUTRTL; }
// Pixel sizes are given at 96 DPI and scaled to the window's DPI; for example 16 at 192 DPI gives
// MulDiv(16, 192, 96) = 32.
int Scale(const ToolState& s, int v) { return MulDiv(v, int(GetDpiForWindow(s.Hwnd)), 96); }
int Count(const ToolState& s) { return int(s.Buttons.size()); }
// WPARAM is unsigned, so a negative index passed by a caller becomes a huge value and fails this
// test.
bool Valid(const ToolState& s, WPARAM index) { return index < s.Buttons.size(); }
bool IsSep(const ToolButton& b) { return b.B.fsStyle & BTNS_SEP; }
bool Hidden(const ToolButton& b) { return b.B.fsState & TBSTATE_HIDDEN; }
bool Enabled(const ToolButton& b) { return b.B.fsState & TBSTATE_ENABLED; }

// Both sides are compared as UINT, so an idCommand of -1 matches a wParam carrying 0xFFFFFFFF even
// where WPARAM is 64 bits wide. With repeated ids the first button wins.
int IndexOfId(const ToolState& s, WPARAM id) {
  for (size_t i = 0; i < s.Buttons.size(); ++i)
    if (WPARAM(UINT(s.Buttons[i].B.idCommand)) == WPARAM(UINT(id))) return int(i);
  return -1;
}

// A linear search by serial; serial 0 never matches any button.
int IndexOfSerial(const ToolState& s, unsigned serial) {
  if (!serial) return -1;
  for (size_t i = 0; i < s.Buttons.size(); ++i)
    if (s.Buttons[i].Serial == serial) return int(i);
  return -1;
}

HFONT FontOf(const ToolState& s) {
  // Without WM_SETFONT the default GUI font is used for measuring and drawing, while WM_GETFONT
  // still answers the null stored in Font.
  return s.Font ? s.Font : reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// The text a button shows: its own, or the pool's entry.
const String* TextOf(const ToolState& s, const ToolButton& b) {
  // A button's own text wins over the pool. iString counts as a pool index only when it is within
  // the pool; otherwise the button has no text.
  if (!b.Text.empty()) return &b.Text;
  if (b.B.iString >= 0 && size_t(b.B.iString) < s.Strings.size()) return &s.Strings[size_t(b.B.iString)];
  return nullptr;
}

bool ShowsText(const ToolState& s, const ToolButton& b) {
  // TB_SETMAXTEXTROWS 0 hides all texts. A list bar with TBSTYLE_EX_MIXEDBUTTONS shows text only
  // on BTNS_SHOWTEXT buttons; the others keep their text for tooltips.
  if (s.MaxTextRows <= 0) return false;
  const String* t = TextOf(s, b);
  if (!t || t->empty()) return false;
  if ((StyleOf(s) & TBSTYLE_LIST) && (s.ExStyle & TBSTYLE_EX_MIXEDBUTTONS)) return b.B.fsStyle & BTNS_SHOWTEXT;
  return true;
}

TSize ImageSize(const ToolState& s) {
  int cx = 0, cy = 0;
  // The size comes from the normal list's icon size first, then from TB_SETBITMAPSIZE, then from
  // 16 x 15 scaled; at 192 DPI that last case gives 32 x 30.
  if (s.Lists[0] && ImageList_GetIconSize(s.Lists[0], &cx, &cy)) return TSize(cx, cy);
  if (s.BitmapSize.cx > 0) return s.BitmapSize;
  return TSize(Scale(s, 16), Scale(s, 15));
}

bool HasImage(const ToolState& s, const ToolButton& b) {
  // I_IMAGENONE never takes room. A bar without TBSTYLE_LIST reserves image space for any other
  // value, even with no list set; a list bar reserves it only for a real index into a normal list.
  if (b.B.iBitmap == I_IMAGENONE) return false;
  return !(StyleOf(s) & TBSTYLE_LIST) || (b.B.iBitmap >= 0 && s.Lists[0]);
}

bool SplitArrow(const ToolState& s, const ToolButton& b) {
  // A separate arrow needs both BTNS_DROPDOWN and TBSTYLE_EX_DRAWDDARROWS. A BTNS_DROPDOWN button
  // without that extended style draws no arrow, and a press anywhere on it opens the drop-down
  // (see ButtonDown).
  return (b.B.fsStyle & BTNS_DROPDOWN) && (s.ExStyle & TBSTYLE_EX_DRAWDDARROWS) && !(b.B.fsStyle & BTNS_WHOLEDROPDOWN);
}
bool InnerArrow(const ToolButton& b) { return b.B.fsStyle & BTNS_WHOLEDROPDOWN; }

int ArrowWidth(const ToolState& s) { return Scale(s, 15); }
TSize Padding(const ToolState& s) { return TSize(Scale(s, 7), Scale(s, 6)); }
// A separator's iBitmap holds its width in pixels when positive; 0 or less falls back to 8 scaled.
int SeparatorWidth(const ToolState& s, const ToolButton& b) { return b.B.iBitmap > 0 ? b.B.iBitmap : Scale(s, 8); }

// ---- tooltips -----------------------------------------------------------------------------------

// One tool per visible button (its serial the id), the text asked for when shown.
void SyncTips(ToolState& s) {
  // Nothing is done until a live tooltip exists; RelayToTips calls this again right after creating
  // one.
  if (!s.Tips || !IsWindow(s.Tips)) return;
  TOOLINFOW info;
  info.hwnd = s.Hwnd;
  // Each pass probes serials 1..NextSerial-1 and deletes the first tool of this window it finds,
  // then starts again, until the tooltip has no tools left. A pass that finds none ends the loop,
  // so tools that other windows registered stay.
  while (SendMessageW(s.Tips, TTM_GETTOOLCOUNT, 0, 0) > 0) {
    // Tools are found by window and id; the ids are the serials added below.
    bool removed = false;
    for (unsigned serial = 1; serial < s.NextSerial && !removed; ++serial) {
      info.uId = serial;
      if (SendMessageW(s.Tips, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info))) {
        SendMessageW(s.Tips, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
        removed = true;
      }
    }
    if (!removed) break;  // tools of another owner
  }
  // Registers one tool per laid-out non-separator button: its id is the serial, its rect the
  // button's client rect. Its text is a callback, so the bar receives TTN_GETDISPINFOW and answers
  // it in TipText.
  for (const ToolButton& b : s.Buttons) {
    if (IsSep(b) || b.Rect.IsEmpty()) continue;
    info.uId = b.Serial;
    info.rect = b.Rect;
    info.lpszText = LPSTR_TEXTCALLBACKW;
    SendMessageW(s.Tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
  }
}

void RelayToTips(ToolState& s, UINT msg, WPARAM wp, LPARAM lp) {
  // The tooltip exists only with TBSTYLE_TOOLTIPS and is created at the first relayed mouse
  // message. OwnTips marks it as the bar's, so WM_DESTROY and TB_SETTOOLTIPS destroy it.
  if (!(StyleOf(s) & TBSTYLE_TOOLTIPS)) return;
  if (!s.Tips) {
    s.Tips = CreateWindowExW(WS_EX_TOPMOST, u"tooltips_class32", u"", WS_POPUP, 0, 0, 0, 0, s.Hwnd, nullptr, nullptr, nullptr);
    s.OwnTips = s.Tips != nullptr;
    SyncTips(s);
  }
  if (!s.Tips || !IsWindow(s.Tips)) return;
  // The mouse message is rebuilt as a MSG for TTM_RELAYEVENT so that the tooltip sees hovering and
  // clicks over the bar.
  MSG m;
  m.hwnd = s.Hwnd;
  m.message = msg;
  m.wParam = wp;
  m.lParam = lp;
  SendMessageW(s.Tips, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
}

// TTN_GETDISPINFOW for a button: the parent's info tip (TBN_GETINFOTIPW), else its text.
LRESULT TipText(ToolState& s, NMTTDISPINFOW* di) {
  // The tool id is the button's serial, so the right button is found even after buttons moved; an
  // unknown id answers 0 and sets no text.
  int i = IndexOfSerial(s, unsigned(di->hdr.idFrom));
  if (i < 0) return 0;
  Char buffer[256] = {};
  NMTBGETINFOTIPW tip;
  tip.hdr = NMHDR{s.Hwnd, UINT_PTR(GetDlgCtrlID(s.Hwnd)), TBN_GETINFOTIPW};
  tip.pszText = buffer;
  // The parent writes its info tip into this 256-character buffer; the request names the button by
  // idCommand and dwData.
  tip.cchTextMax = 256;
  tip.iItem = s.Buttons[size_t(i)].B.idCommand;
  tip.lParam = LPARAM(s.Buttons[size_t(i)].B.dwData);
  // The serial is kept because the parent may change the buttons during the send; the button is
  // found again by it afterwards.
  unsigned serial = s.Buttons[size_t(i)].Serial;
  if (HWND parent = GetParent(s.Hwnd)) SendMessageW(parent, WM_NOTIFY, tip.hdr.idFrom, reinterpret_cast<LPARAM>(&tip));
  if (s.Dead) return 0;
  // The last character is forced to zero so that the copy into TipText stops within the buffer
  // even if the parent filled all of it.
  buffer[255] = 0;
  // The text is kept in the state because the tooltip reads lpszText after this returns; it lasts
  // until the next tip replaces it.
  s.TipText = buffer;
  i = IndexOfSerial(s, serial);
  // An empty info tip falls back to the button's own or pool text; if the button is gone, the tip
  // stays empty.
  if (s.TipText.empty() && i >= 0)
    if (const String* t = TextOf(s, s.Buttons[size_t(i)])) s.TipText = *t;
  di->lpszText = s.TipText.data();
  return 0;
}

// ---- layout -------------------------------------------------------------------------------------

struct Metrics {
  // Measures for one Layout, already scaled. TextHeight is 0 when no visible button shows text, so
  // no button reserves a text row.
  TSize Image;
  TSize Pad;
  int TextHeight = 0;
  int Gap = 0;
  int ListInset = 0;
  int ListGap = 0;
};

// Measures a single line in the DC's selected font with DT_CALCRECT; without BTNS_NOPREFIX an
// ampersand is treated as a prefix, as when the text is drawn.
TSize TextSize(HDC dc, const ToolButton& b, const String& text) {
  TRect r(0, 0, 0, 0);
  UINT prefix = (b.B.fsStyle & BTNS_NOPREFIX) ? DT_NOPREFIX : 0;
  DrawTextW(dc, text, &r, DT_SINGLELINE | DT_CALCRECT | prefix);
  return TSize(r.Width(), r.Height());
}

// The content width of a button without its arrow, and its height.
TSize ContentSize(const ToolState& s, HDC dc, const Metrics& m, const ToolButton& b, bool list, bool anyText) {
  TSize img = HasImage(s, b) ? m.Image : TSize(0, 0);
  TSize text;
  if (ShowsText(s, b)) text = TextSize(dc, b, *TextOf(s, b));
  // At 96 DPI, a 16-pixel image with 40 pixels of text gives 5 + 16 + 3 + 40 + 5 = 69, and the
  // image alone gives 5 + 16 + 5 = 26. Text without an image gives 7 + the text width. The height
  // holds the image or, when any button shows text, the text row, whichever is taller.
  if (list) {
    // The image 5 pixels in, the text 3 beyond it, 5 more after the text (at 96 DPI).
    int w = img.cx > 0 ? m.ListInset + img.cx + (text.cx > 0 ? m.ListGap + text.cx + m.ListInset : m.ListInset)
                       : m.Pad.cx + text.cx;
    return TSize(w, m.Pad.cy + std::max(img.cy, anyText ? m.TextHeight : 0));
  }
  // The image is stacked above the text. The text row and its gap are added to every button when
  // any button shows text, so all buttons get the same height. A 16 x 15 image with no text gives
  // 23 x 21.
  return TSize(m.Pad.cx + std::max(img.cx, text.cx), m.Pad.cy + img.cy + (anyText ? m.TextHeight + m.Gap : 0));
}

void Layout(ToolState& s) {
  const DWORD style = StyleOf(s);
  const bool list = style & TBSTYLE_LIST;
  TRect client;
  GetClientRect(s.Hwnd, &client);
  // The same FontOf font that Paint selects is used here, so the measured widths match the drawn
  // text.
  HDC dc = GetDC(s.Hwnd);
  auto oldFont = SelectObject(dc, FontOf(s));
  Metrics m;
  m.Image = ImageSize(s);
  m.Pad = Padding(s);
  m.Gap = Scale(s, 2);
  m.ListInset = Scale(s, 5);
  m.ListGap = Scale(s, 3);
  TEXTMETRICW tm;
  GetTextMetricsW(dc, &tm);
  // One text-showing button gives every button the text row height (tmHeight), keeping the rows
  // even.
  bool anyText = false;
  for (const ToolButton& b : s.Buttons)
    if (!IsSep(b) && !Hidden(b) && ShowsText(s, b)) anyText = true;
  m.TextHeight = anyText ? tm.tmHeight : 0;

  // One width and height for every plain button; BTNS_AUTOSIZE ones take their own width.
  std::vector<TSize> content(s.Buttons.size());
  // 23 x 22 scaled, or TB_SETBUTTONSIZE, is a minimum that content can only enlarge. For example,
  // the 23 x 21 content of a plain 16 x 15 button leaves 23 x 22.
  int commonW = s.ButtonSize.cx > 0 ? s.ButtonSize.cx : Scale(s, 23);
  int height = s.ButtonSize.cy > 0 ? s.ButtonSize.cy : Scale(s, 22);
  for (size_t i = 0; i < s.Buttons.size(); ++i) {
    const ToolButton& b = s.Buttons[i];
    if (IsSep(b) || Hidden(b)) continue;
    content[i] = ContentSize(s, dc, m, b, list, anyText);
    // Plain buttons share the widest plain content, while autosized buttons and buttons with their
    // own width keep theirs. Every visible button can raise the common height.
    if (!(b.B.fsStyle & BTNS_AUTOSIZE) && !b.Cx) commonW = std::max(commonW, content[i].cx);
    height = std::max(height, content[i].cy);
  }
  SelectObject(dc, oldFont);
  ReleaseDC(s.Hwnd, dc);

  const bool wrapable = style & TBSTYLE_WRAPABLE;
  int x = s.Indent, y = 0, rows = 1, right = 0;
  bool rowEmpty = true;
  for (size_t i = 0; i < s.Buttons.size(); ++i) {
    ToolButton& b = s.Buttons[i];
    b.Rect = TRect();
    if (Hidden(b)) continue;
    // A wrapped separator closes the current row, adding the row height only if that row held a
    // button. It spans from the client's left edge to at least the current x, its height is its
    // separator width, and the next row starts below it.
    if (IsSep(b) && (b.B.fsState & TBSTATE_WRAP)) {
      // A wrapped separator ends the row and lies across the bar.
      int h = SeparatorWidth(s, b);
      if (!rowEmpty) y += height;
      b.Rect = TRect(client.Left, y, std::max(client.Right, x), y + h);
      y += h;
      x = s.Indent;
      rowEmpty = true;
      ++rows;
      continue;
    }
    // The width is chosen in this order: separator width, TBIF_SIZE width, autosized content, then
    // the common width.
    int w = IsSep(b) ? SeparatorWidth(s, b)
                     : b.Cx                                 ? b.Cx
                     : (b.B.fsStyle & BTNS_AUTOSIZE)        ? content[i].cx
                                                            : commonW;
    // A button with its own TBIF_SIZE width gets no extra arrow width; that width already includes
    // the arrow.
    if (!IsSep(b) && !b.Cx && (SplitArrow(s, b) || InnerArrow(b))) w += ArrowWidth(s);
    // Only wrapable bars wrap, and only before a button that would cross the client's right edge.
    // The first item of a row never wraps, so a button wider than the bar sits alone; separators
    // never wrap and may overhang.
    if (wrapable && !rowEmpty && x + w > client.Right && !IsSep(b)) {
      x = s.Indent;
      y += height;
      ++rows;
    }
    b.Rect = TRect(x, y, x + w, y + height);
    x += w;
    right = std::max(right, x);
    rowEmpty = false;
    // TBSTATE_WRAP on any other item ends the row after it.
    if (b.B.fsState & TBSTATE_WRAP) {
      x = s.Indent;
      y += height;
      ++rows;
      rowEmpty = true;
    }
  }
  // An open row adds its height. If the last item ended a row, the row counted for it never began
  // and is taken back. Three buttons, the last with TBSTATE_WRAP, count 2 rows and then end with
  // 1. No buttons leave 1 row and a 0 x 0 extent.
  if (!rowEmpty) y += height;
  else if (rows > 1) --rows;
  s.Rows = rows;
  s.Extent = TSize(right, y);
  // Positions are mirrored across the client width, so the first button ends at the right edge; in
  // a 200-pixel-wide bar a button at 0..23 moves to 177..200.
  if (RightToLeft(s)) {
    int w = client.Width();
    for (ToolButton& b : s.Buttons)
      if (!b.Rect.IsEmpty()) b.Rect = TRect(w - b.Rect.Right, b.Rect.Top, w - b.Rect.Left, b.Rect.Bottom);
  }
  // The tooltip rects follow the new button rects.
  SyncTips(s);
}

// WM_SETFONT and WM_SIZE call Layout alone and decide about repainting themselves; everything else
// uses this.
void Relayout(ToolState& s) {
  Layout(s);
  InvalidateRect(s.Hwnd, nullptr, true);
}

// The arrow strip lies at the trailing edge (the left edge under RTL), ArrowWidth wide but never
// wider than the button. A BTNS_WHOLEDROPDOWN button draws its glyph there.
TRect ArrowRect(const ToolState& s, const ToolButton& b) {
  TRect r = b.Rect;
  int w = std::min(ArrowWidth(s), r.Width());
  if (RightToLeft(s)) r.Right = r.Left + w;
  else r.Left = r.Right - w;
  return r;
}

// The hit test's answer: the index of the button at p, or a negative value.
int HitTest(const ToolState& s, TPoint p) {
  for (size_t i = 0; i < s.Buttons.size(); ++i) {
    const ToolButton& b = s.Buttons[i];
    if (b.Rect.IsEmpty() || !b.Rect.Contains(p)) continue;
    return IsSep(b) ? -int(i) - 1 : int(i);
  }
  return -1 - Count(s);
}

// Separators and misses both become -1.
int ButtonAt(const ToolState& s, TPoint p) {
  int i = HitTest(s, p);
  return i >= 0 ? i : -1;
}

// Out-of-range indexes and hidden buttons are ignored.
void InvalidateButton(ToolState& s, int index) {
  if (index < 0 || index >= Count(s)) return;
  TRect r = s.Buttons[size_t(index)].Rect;
  if (!r.IsEmpty()) InvalidateRect(s.Hwnd, &r, true);
}

// Tells listeners that a button's state (checked, pressed, enabled) changed. Its child id is
// its index + 1, hidden buttons counted: the bar's description gives each button that id, so
// a bar that lists its buttons otherwise (a framework bar's own buttons, in its own order,
// with other controls between them) still names the right one.
void TellButtonState(const ToolState& s, int index) {
  if (index < 0 || index >= Count(s) || !IsWinEventHeard(EVENT_OBJECT_STATECHANGE)) return;
  // A hidden button announces nothing, yet it still counts in the numbering of the others.
  if (s.Buttons[size_t(index)].B.fsState & TBSTATE_HIDDEN) return;
  NotifyWinEvent(EVENT_OBJECT_STATECHANGE, s.Hwnd, OBJID_CLIENT, LONG(index) + 1);
}

// idFrom is the bar's control id. Notify answers 0 without a parent, and every caller checks Dead
// after it.
NMHDR Header(const ToolState& s, UINT code) {
  NMHDR h;
  h.hwndFrom = s.Hwnd;
  h.idFrom = UINT_PTR(GetDlgCtrlID(s.Hwnd));
  h.code = code;
  return h;
}

LRESULT Notify(ToolState& s, NMHDR& hdr) {
  HWND parent = GetParent(s.Hwnd);
  return parent ? SendMessageW(parent, WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr)) : 0;
}

// ---- painting -----------------------------------------------------------------------------------

UINT PartState(const ToolState& s, const ToolButton& b, int index, bool arrow) {
  // Disabled overrides every other state. The body looks pressed for TBSTATE_PRESSED, or while its
  // menu is open when it has no separate arrow; the arrow part looks pressed only while its menu
  // is open. An open split menu thus gives the arrow pressed and hot, and the body hot only.
  UINT st = cpsNormal;
  if (!Enabled(b)) return cpsDisabled;
  bool arrowDown = s.ArrowDown == b.Serial;
  bool pressedLook = b.B.fsState & TBSTATE_PRESSED;
  if (arrow ? arrowDown : (pressedLook || (arrowDown && !SplitArrow(s, b)))) st |= cpsPressed;
  if (b.B.fsState & TBSTATE_CHECKED) st |= cpsChecked;
  if (index == s.Hot || arrowDown) st |= cpsHot;
  return st;
}

// A flat bar draws faces only on hot, pressed or checked buttons.
bool FaceWanted(const ToolState& s, UINT state) {
  // A bar without TBSTYLE_FLAT always draws faces.
  if (!(StyleOf(s) & TBSTYLE_FLAT)) return true;
  return state & (cpsHot | cpsPressed | cpsChecked);
}

// The styled drawer is tried first, and success sets themed, which stops PaintButton from shifting
// a pressed button's content. Without it, a flat bar gets a sunken edge when pressed or checked
// and a raised one when hot, and other bars get a classic push button.
void DrawFace(const ToolState& s, HDC dc, TRect r, TControlPart part, UINT state, bool& themed) {
  if (!FaceWanted(s, state)) return;
  if (DrawControlPart({s.Hwnd, dc, r, part, state})) {
    themed = true;
    return;
  }
  if (StyleOf(s) & TBSTYLE_FLAT) {
    if (state & (cpsPressed | cpsChecked)) DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
    else if (state & cpsHot) DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
    return;
  }
  DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | ((state & (cpsPressed | cpsChecked)) ? DFCS_PUSHED : 0));
}

// A small downward triangle centred in r, drawn row by row so its edges stay whole pixels.
void DrawArrowGlyph(const ToolState& s, HDC dc, TRect r, UINT state) {
  if (DrawControlPart({s.Hwnd, dc, r, TControlPart::ToolArrow, state})) return;
  // Row k runs from cx - half + 1 + k to cx + half - k, so at 96 DPI (half 3) the rows are 5, 3
  // and 1 pixels wide. top centres this half-pixel-high triangle.
  int half = std::max(2, Scale(s, 3));
  int cx = (r.Left + r.Right) / 2, top = (r.Top + r.Bottom - half) / 2;
  HBRUSH brush = GetSysColorBrush((state & cpsDisabled) ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
  for (int k = 0; k < half; ++k) {
    TRect line(cx - half + 1 + k, top + k, cx + half - k, top + k + 1);
    FillRect(dc, &line, brush);
  }
}

void DrawSeparator(const ToolState& s, HDC dc, const ToolButton& b) {
  bool row = b.B.fsState & TBSTATE_WRAP;
  // On a wrapable bar a row separator is only blank space between rows.
  if (row && (StyleOf(s) & TBSTYLE_WRAPABLE)) return;  // a wrapable bar's row gap
  TRect r = b.Rect;
  if (DrawControlPart({s.Hwnd, dc, r, row ? TControlPart::ToolRowSeparator : TControlPart::ToolSeparator, cpsNormal}))
    return;
  // The etched line is 2 * line pixels thick. A row separator runs across its middle; a separator
  // within a row runs down its centre, inset 2 scaled pixels at top and bottom.
  int line = std::max(1, Scale(s, 1));
  if (row) {
    int y = (r.Top + r.Bottom) / 2 - line;
    TRect e(r.Left, y, r.Right, y + 2 * line);
    DrawEdge(dc, &e, EDGE_ETCHED, BF_TOP);
  } else {
    int x = (r.Left + r.Right) / 2 - line;
    TRect e(x, r.Top + Scale(s, 2), x + 2 * line, r.Bottom - Scale(s, 2));
    DrawEdge(dc, &e, EDGE_ETCHED, BF_LEFT);
  }
}

// The list a button's image comes from: the hot or disabled list when it holds the index.
HIMAGELIST ListFor(const ToolState& s, int image, UINT state, bool& dim) {
  dim = false;
  // A list counts only if it holds the index. The disabled list serves disabled buttons, the hot
  // list serves enabled hot ones, and otherwise the normal list is used, dimmed when it stands in
  // for the disabled list. Null means no image is drawn.
  auto holds = [image](HIMAGELIST l) { return l && image < ImageList_GetImageCount(l); };
  if ((state & cpsDisabled) && holds(s.Lists[2])) return s.Lists[2];
  if ((state & cpsHot) && !(state & cpsDisabled) && holds(s.Lists[1])) return s.Lists[1];
  if (!holds(s.Lists[0])) return nullptr;
  dim = state & cpsDisabled;
  return s.Lists[0];
}

// The parent's CDRF_/TBCDRF_ answer and the text colour it left, defaulting to normal drawing.
struct ItemDraw {
  LRESULT Answer = CDRF_DODEFAULT;
  COLORREF Text = 0;
};

// Paints one button; false when the parent destroyed the bar meanwhile.
bool PaintButton(ToolState& s, HDC dc, int index, bool notifyItems) {
  // The copy stays valid through the custom-draw sends, which may change s.Buttons; this paint
  // shows the button as it was before them.
  const ToolButton b = s.Buttons[size_t(index)];  // a copy: the parent may change the buttons
  if (IsSep(b)) {
    DrawSeparator(s, dc, b);
    return true;
  }
  UINT state = PartState(s, b, index, false);
  ItemDraw item;
  item.Text = PartTextColor(s.Hwnd, TControlPart::ToolButton, state,
                            GetSysColor((state & cpsDisabled) ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
  NMTBCUSTOMDRAW cd;
  // Item notifications happen only when the prepaint answer asked for CDRF_NOTIFYITEMDRAW.
  if (notifyItems) {
    cd.nmcd.hdr = Header(s, NM_CUSTOMDRAW);
    cd.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
    cd.nmcd.hdc = dc;
    cd.nmcd.rc = b.Rect;
    cd.nmcd.dwItemSpec = DWORD_PTR(UINT(b.B.idCommand));
    cd.nmcd.lItemlParam = LPARAM(b.B.dwData);
    cd.nmcd.uItemState = ((state & cpsHot) ? CDIS_HOT : 0) | ((state & cpsPressed) ? CDIS_SELECTED : 0) |
                         ((state & cpsChecked) ? CDIS_CHECKED : 0) | ((state & cpsDisabled) ? CDIS_DISABLED : 0);
    cd.clrText = item.Text;
    cd.clrBtnFace = GetSysColor(COLOR_BTNFACE);
    cd.rcText = b.Rect;
    item.Answer = Notify(s, cd.nmcd.hdr);
    if (s.Dead) return false;
    // With CDRF_SKIPDEFAULT the parent drew the item itself, and no post-paint is sent for it.
    if (item.Answer & CDRF_SKIPDEFAULT) return true;
    item.Text = cd.clrText;
  }
  bool themed = false;
  const bool split = SplitArrow(s, b);
  TRect face = b.Rect, arrow;
  // The face leaves out the arrow strip for split and whole-drop-down buttons alike.
  if (split || InnerArrow(b)) {
    arrow = ArrowRect(s, b);
    if (RightToLeft(s)) face.Left = arrow.Right;
    else face.Right = arrow.Left;
  }
  // TBCDRF_NOEDGES or TBCDRF_NOBACKGROUND skips the face and arrow backgrounds; the image, text
  // and glyph are still drawn.
  if (!(item.Answer & (TBCDRF_NOEDGES | TBCDRF_NOBACKGROUND))) {
    if (split) {
      DrawFace(s, dc, face, TControlPart::ToolSplit, state, themed);
      DrawFace(s, dc, arrow, TControlPart::ToolSplitArrow, PartState(s, b, index, true), themed);
    } else {
      DrawFace(s, dc, b.Rect, TControlPart::ToolButton, state, themed);
    }
  }
  // Classic pressed buttons move their content 1 pixel right and down. Styled drawing or
  // TBCDRF_NOOFFSET keeps it still, and a split arrow never moves.
  int shift = (state & cpsPressed) && !themed && !(item.Answer & TBCDRF_NOOFFSET) ? 1 : 0;
  face.Offset(shift, shift);
  const bool list = StyleOf(s) & TBSTYLE_LIST;
  const TSize img = HasImage(s, b) ? ImageSize(s) : TSize(0, 0);
  const TSize pad = Padding(s);
  TRect text = face;
  // A list bar puts the image 5 scaled pixels in and centres it vertically (mirrored under RTL);
  // other bars centre it horizontally with its top at half the vertical padding.
  if (img.cx > 0 && b.B.iBitmap >= 0) {
    bool dim = false;
    HIMAGELIST l = ListFor(s, b.B.iBitmap, state, dim);
    int x = list ? face.Left + Scale(s, 5) : face.Left + (face.Width() - img.cx) / 2;
    int y = list ? face.Top + (face.Height() - img.cy) / 2 : face.Top + pad.cy / 2;
    if (list && RightToLeft(s)) x = face.Right - Scale(s, 5) - img.cx;
    if (l) ImageList_DrawEx(l, b.B.iBitmap, dc, x, y, 0, 0, CLR_NONE, CLR_NONE, ILD_TRANSPARENT | (dim ? ILD_BLEND50 : 0));
  }
  // List text starts after the image and its gaps, or at half the horizontal padding without an
  // image; other text starts 1 scaled pixel below the image.
  if (list) {
    int lead = img.cx ? Scale(s, 5) + img.cx + Scale(s, 3) : pad.cx / 2;
    if (RightToLeft(s)) text.Right -= lead;
    else text.Left += lead;
  } else {
    text.Top += pad.cy / 2 + img.cy + Scale(s, 1);
  }
  if (ShowsText(s, b)) {
    SetTextColor(dc, item.Text);
    UINT flags = DT_SINGLELINE | DT_END_ELLIPSIS | ((b.B.fsStyle & BTNS_NOPREFIX) ? DT_NOPREFIX : 0) |
                 (list ? DT_VCENTER | (RightToLeft(s) ? DT_RIGHT | DT_RTLREADING : DT_LEFT) : DT_CENTER | DT_TOP);
    DrawTextW(dc, *TextOf(s, b), &text, flags);
  }
  if (split || InnerArrow(b)) {
    TRect a = arrow;
    if (!split) a.Offset(shift, shift);
    // A split arrow's glyph uses the arrow's own pressed state; a whole drop-down's glyph follows
    // the button state and its shift.
    DrawArrowGlyph(s, dc, a, split ? PartState(s, b, index, true) : state);
  }
  if (notifyItems && (item.Answer & CDRF_NOTIFYPOSTPAINT)) {
    cd.nmcd.dwDrawStage = CDDS_ITEMPOSTPAINT;
    Notify(s, cd.nmcd.hdr);
    if (s.Dead) return false;
  }
  return true;
}

void PaintBackground(ToolState& s, HDC dc, const TRect& c) {
  // For a transparent bar the viewport is moved so that the parent's client coordinates land on
  // the bar's DC, and the parent erases and paints itself there. The origin is restored
  // afterwards, and Paint checks Dead after this.
  if (StyleOf(s) & TBSTYLE_TRANSPARENT) {
    // The parent's client shows through: it paints itself under the bar.
    if (HWND parent = GetParent(s.Hwnd)) {
      TPoint at(0, 0);
      MapWindowPoints(s.Hwnd, parent, &at, 1);
      TPoint old;
      OffsetViewportOrgEx(dc, -at.X, -at.Y, &old);
      SendMessageW(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
      SendMessageW(parent, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
      SetViewportOrgEx(dc, old.X, old.Y, nullptr);
      return;
    }
  }
  // Falls back to the button face colour when styled drawing does not paint the background.
  if (!DrawControlPart({s.Hwnd, dc, c, TControlPart::ToolBack, cpsNormal}))
    FillRect(dc, &c, GetSysColorBrush(COLOR_BTNFACE));
}

// Order: the prepaint notification, the background, buttons within the clip box, DC restore, then
// the post-paint notification; a CDRF_SKIPDEFAULT answer to the prepaint leaves everything to the
// parent.
void Paint(ToolState& s, HDC dc) {
  TRect c;
  GetClientRect(s.Hwnd, &c);
  NMCUSTOMDRAW cd;
  cd.hdr = Header(s, NM_CUSTOMDRAW);
  cd.dwDrawStage = CDDS_PREPAINT;
  cd.hdc = dc;
  cd.rc = c;
  LRESULT answer = Notify(s, cd.hdr);
  if (s.Dead || (answer & CDRF_SKIPDEFAULT)) return;
  PaintBackground(s, dc, c);
  if (s.Dead) return;
  auto oldFont = SelectObject(dc, FontOf(s));
  int oldMode = SetBkMode(dc, TRANSPARENT);
  COLORREF oldColor = GetTextColor(dc);
  TRect clip, hit;
  GetClipBox(dc, &clip);
  bool alive = true;
  for (int i = 0; alive && i < Count(s); ++i) {
    const TRect& r = s.Buttons[size_t(i)].Rect;
    // Buttons outside the update region are not drawn and get no item notification.
    if (r.IsEmpty() || !IntersectRect(hit, r, clip)) continue;
    alive = PaintButton(s, dc, i, answer & CDRF_NOTIFYITEMDRAW);
  }
  if (!alive) return;  // the bar is gone; its DC is the caller's to release
  SetTextColor(dc, oldColor);
  SetBkMode(dc, oldMode);
  SelectObject(dc, oldFont);
  // The post-paint notification is sent only if the prepaint answer asked for it.
  if (answer & CDRF_NOTIFYPOSTPAINT) {
    cd.dwDrawStage = CDDS_POSTPAINT;
    Notify(s, cd.hdr);
  }
}

// ---- the mouse ----------------------------------------------------------------------------------

// Makes `index` the hot item unless the parent refuses; true when it changed.
bool SetHot(ToolState& s, int index, DWORD flags) {
  // Only flat bars track a hot item; separators and disabled buttons become "none" (-1). No change
  // means no notification and false.
  if (index >= 0 && (!(StyleOf(s) & TBSTYLE_FLAT) || IsSep(s.Buttons[size_t(index)]) ||
                     !Enabled(s.Buttons[size_t(index)])))
    index = -1;
  if (index == s.Hot) return false;
  NMTBHOTITEM nm;
  nm.hdr = Header(s, TBN_HOTITEMCHANGE);
  nm.idOld = s.Hot >= 0 ? s.Buttons[size_t(s.Hot)].B.idCommand : 0;
  nm.idNew = index >= 0 ? s.Buttons[size_t(index)].B.idCommand : 0;
  // HICF_ENTERING is added when nothing was hot before, and HICF_LEAVING when nothing will be hot
  // after.
  nm.dwFlags = flags | (s.Hot < 0 ? HICF_ENTERING : 0) | (index < 0 ? HICF_LEAVING : 0);
  unsigned serial = index >= 0 ? s.Buttons[size_t(index)].Serial : 0;
  // A nonzero answer from the parent refuses the change and keeps the old hot item.
  if (Notify(s, nm.hdr) || s.Dead) return false;
  index = IndexOfSerial(s, serial);  // the parent may have changed the buttons
  InvalidateButton(s, s.Hot);
  s.Hot = index;
  InvalidateButton(s, s.Hot);
  return true;
}

void Click(ToolState& s, int index) {
  ToolButton& b = s.Buttons[size_t(index)];
  if (b.B.fsStyle & BTNS_CHECK) {
    // In a group, a click on a checked button changes nothing. Otherwise every checked button in
    // the unbroken run of BTNS_CHECKGROUP buttons around it is cleared and it is checked. With
    // buttons 2..4 grouped and 3 checked, a click on 4 clears 3 and checks 4; a plain button at 5
    // ends the run.
    if ((b.B.fsStyle & BTNS_GROUP)) {
      if (!(b.B.fsState & TBSTATE_CHECKED)) {
        // The run of group buttons around it: one stays down.
        int first = index, last = index;
        while (first > 0 && (s.Buttons[size_t(first - 1)].B.fsStyle & BTNS_CHECKGROUP) == BTNS_CHECKGROUP) --first;
        while (last + 1 < Count(s) && (s.Buttons[size_t(last + 1)].B.fsStyle & BTNS_CHECKGROUP) == BTNS_CHECKGROUP) ++last;
        for (int i = first; i <= last; ++i)
          if (s.Buttons[size_t(i)].B.fsState & TBSTATE_CHECKED) {
            s.Buttons[size_t(i)].B.fsState &= BYTE(~TBSTATE_CHECKED);
            InvalidateButton(s, i);
            TellButtonState(s, i);
          }
        b.B.fsState |= TBSTATE_CHECKED;
        TellButtonState(s, index);
      }
    } else {
      // A lone check button toggles.
      b.B.fsState ^= TBSTATE_CHECKED;
      TellButtonState(s, index);
    }
    InvalidateButton(s, index);
  }
  // The id is copied before sending, since the reference b may no longer name this button after
  // NM_CLICK.
  int id = b.B.idCommand;
  NMMOUSE nm;
  nm.hdr = Header(s, NM_CLICK);
  nm.dwItemSpec = DWORD_PTR(UINT(id));
  nm.dwItemData = b.B.dwData;
  // pt is the button's top-left corner, not the mouse position.
  nm.pt = TPoint(b.Rect.Left, b.Rect.Top);
  Notify(s, nm.hdr);
  if (s.Dead) return;
  // WM_COMMAND carries the id in the low word and notification code 0 in the high word, with the
  // bar as lParam; it is sent only if NM_CLICK left the bar alive.
  if (HWND parent = GetParent(s.Hwnd))
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(WORD(id), 0), reinterpret_cast<LPARAM>(s.Hwnd));
}

// The pressed look of a button the mouse holds down is TBSTATE_PRESSED, so that custom
// drawing and styled painting see it.
void ShowPressed(ToolState& s, int index, bool on) {
  BYTE& st = s.Buttons[size_t(index)].B.fsState;
  st = on ? BYTE(st | TBSTATE_PRESSED) : BYTE(st & ~TBSTATE_PRESSED);
  InvalidateButton(s, index);
}

void BeginPress(ToolState& s, int index) {
  // The press is held by serial, and the capture lets the release arrive even outside the bar.
  s.Pressed = s.Buttons[size_t(index)].Serial;
  s.PressedInside = true;
  ShowPressed(s, index, true);
  SetCapture(s.Hwnd);
  InvalidateButton(s, index);
}

// Sends TBN_DROPDOWN with the arrow held down until the parent answers (its menu closed),
// then lets it pop up again, on every path. Answers the parent's TBDDRET_ value, or
// TBDDRET_DEFAULT when the bar or the button went away meanwhile.
LRESULT DropDown(ToolState& s, int index) {
  ToolButton& b = s.Buttons[size_t(index)];
  unsigned serial = b.Serial;
  bool whole = !SplitArrow(s, b);
  // The arrow is marked down and painted at once with UpdateWindow, before the parent's menu may
  // hold the thread in its own loop.
  s.ArrowDown = serial;
  if (whole) ShowPressed(s, index, true);
  else InvalidateButton(s, index);
  UpdateWindow(s.Hwnd);
  NMTOOLBARW nm;
  nm.hdr = Header(s, TBN_DROPDOWN);
  nm.iItem = b.B.idCommand;
  nm.tbButton = b.B;
  nm.rcButton = b.Rect;
  LRESULT answer = Notify(s, nm.hdr);
  if (s.Dead) return TBDDRET_DEFAULT;
  // ArrowDown is cleared only if it still names this button.
  if (s.ArrowDown == serial) s.ArrowDown = 0;
  int now = IndexOfSerial(s, serial);
  // A press on the arrow closed the menu and waits in the queue: it must not open it again.
  MSG press;
  // The peeked range WM_LBUTTONDOWN..WM_LBUTTONDBLCLK also contains WM_LBUTTONUP, hence its
  // exclusion. A press inside the arrow area, or inside the whole button without a separate arrow,
  // is taken out of the queue.
  if (now >= 0 && PeekMessageW(&press, s.Hwnd, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, PM_NOREMOVE) &&
      press.message != WM_LBUTTONUP) {
    const ToolButton& nb = s.Buttons[size_t(now)];
    TRect arrow = SplitArrow(s, nb) ? ArrowRect(s, nb) : nb.Rect;
    if (arrow.Contains(LParamToPoint(press.lParam))) PeekMessageW(&press, s.Hwnd, press.message, press.message, PM_REMOVE);
  }
  // A whole drop-down pops up again; a split one only repaints, and a button gone (now -1) is
  // ignored by InvalidateButton.
  if (now >= 0 && whole) ShowPressed(s, now, false);
  else InvalidateButton(s, now);
  return now < 0 ? TBDDRET_DEFAULT : answer;
}

void ButtonDown(ToolState& s, TPoint p) {
  int index = ButtonAt(s, p);
  // Presses on separators, empty space and disabled buttons do nothing.
  if (index < 0 || !Enabled(s.Buttons[size_t(index)])) return;
  const ToolButton& b = s.Buttons[size_t(index)];
  unsigned serial = b.Serial;
  // The press counts as on the arrow for whole drop-downs, for BTNS_DROPDOWN without a separate
  // arrow anywhere on it, and for split buttons only inside the arrow strip.
  bool onArrow = InnerArrow(b) || (b.B.fsStyle & BTNS_DROPDOWN && !SplitArrow(s, b)) ||
                 (SplitArrow(s, b) && ArrowRect(s, b).Contains(p));
  if (onArrow) {
    bool whole = !SplitArrow(s, b);
    LRESULT answer = DropDown(s, index);
    if (s.Dead) return;
    index = IndexOfSerial(s, serial);
    if (index < 0) return;
    // After the menu, TBDDRET_TREATPRESSED starts normal press tracking, as does TBDDRET_NODEFAULT
    // on a whole button; any other answer ends here.
    if (answer == TBDDRET_TREATPRESSED || (answer == TBDDRET_NODEFAULT && whole)) BeginPress(s, index);
    return;
  }
  BeginPress(s, index);
}

void EndPress(ToolState& s, bool click) {
  int index = IndexOfSerial(s, s.Pressed);
  bool inside = s.PressedInside;
  // The press is cleared before ReleaseCapture, so the WM_CAPTURECHANGED it may bring finds
  // nothing pressed and does not end the press a second time.
  s.Pressed = 0;
  s.PressedInside = false;
  if (GetCapture() == s.Hwnd) ReleaseCapture();
  if (index < 0) return;
  ShowPressed(s, index, false);
  // A click needs a release inside the button, and the button must still be enabled at the
  // release.
  if (click && inside && Enabled(s.Buttons[size_t(index)])) Click(s, index);
}

void MouseMove(ToolState& s, TPoint p) {
  // Leave tracking is requested once, until WM_MOUSELEAVE clears TrackingLeave.
  if (!s.TrackingLeave) {
    TRACKMOUSEEVENT tme;
    tme.dwFlags = TME_LEAVE;
    tme.hwndTrack = s.Hwnd;
    s.TrackingLeave = TrackMouseEvent(&tme);
  }
  // While a button is pressed, its pressed look follows whether the mouse is inside it, and the
  // hot item stays as it was.
  if (s.Pressed) {
    int index = IndexOfSerial(s, s.Pressed);
    if (index < 0) return;
    bool inside = s.Buttons[size_t(index)].Rect.Contains(p);
    if (inside != s.PressedInside) {
      s.PressedInside = inside;
      ShowPressed(s, index, inside);
    }
    return;
  }
  // Otherwise the hot item follows the mouse; separators and empty space clear it.
  SetHot(s, ButtonAt(s, p), HICF_MOUSE);
}

// ---- messages -----------------------------------------------------------------------------------

bool IsPointer(INT_PTR v) { return (UINT_PTR(v) >> 16) != 0 && v != -1; }

// The text is copied, and iString is reset to -1 so the pointer is never read as a pool index.
// Inserting at or before the hot index shifts it; pressed and open buttons are held by serial and
// need no change.
void AddButton(ToolState& s, size_t at, const TBBUTTON& in) {
  ToolButton b;
  b.B = in;
  b.Serial = s.NextSerial++;
  if (IsPointer(in.iString)) {
    b.Text = reinterpret_cast<const Char*>(in.iString);
    b.B.iString = -1;
  }
  s.Buttons.insert(s.Buttons.begin() + std::ptrdiff_t(at), std::move(b));
  if (s.Hot >= int(at)) ++s.Hot;
}

// The button is found by command id. Answers 0 for an unknown id and 1 otherwise, also when the
// state was already as asked. Only hidden and wrap changes move buttons and need a relayout; other
// bits only repaint and announce. A disabled button stops being hot.
LRESULT SetState(ToolState& s, WPARAM id, BYTE bit, bool on) {
  int i = IndexOfId(s, id);
  if (i < 0) return 0;
  ToolButton& b = s.Buttons[size_t(i)];
  BYTE next = on ? BYTE(b.B.fsState | bit) : BYTE(b.B.fsState & ~bit);
  if (next == b.B.fsState) return 1;
  bool geometry = (b.B.fsState ^ next) & (TBSTATE_HIDDEN | TBSTATE_WRAP);
  b.B.fsState = next;
  if (!Enabled(b) && i == s.Hot) s.Hot = -1;
  if (geometry) {
    Relayout(s);
  } else {
    InvalidateButton(s, i);
    TellButtonState(s, i);
  }
  return 1;
}

// Answers the bit's value rather than 1; a checked button answers TBSTATE_CHECKED.
LRESULT IsState(const ToolState& s, WPARAM id, BYTE bit) {
  int i = IndexOfId(s, id);
  return i < 0 ? 0 : (s.Buttons[size_t(i)].B.fsState & bit);
}

// With TBIF_BYINDEX, wParam is an index, otherwise a command id. A get answers the index, a set
// answers 1, and a small cbSize or an unknown button answers -1. The text is cut to cchText - 1
// characters plus a terminating zero; the size reported is the laid-out width, which is 0 for a
// hidden button.
LRESULT ButtonInfo(ToolState& s, WPARAM wp, TBBUTTONINFOW* info, bool set) {
  if (!info || info->cbSize < sizeof(TBBUTTONINFOW)) return -1;
  int index = (info->dwMask & TBIF_BYINDEX) ? (Valid(s, wp) ? int(wp) : -1) : IndexOfId(s, wp);
  if (index < 0) return -1;
  ToolButton& b = s.Buttons[size_t(index)];
  if (!set) {
    if (info->dwMask & TBIF_COMMAND) info->idCommand = b.B.idCommand;
    if (info->dwMask & TBIF_IMAGE) info->iImage = b.B.iBitmap;
    if (info->dwMask & TBIF_STATE) info->fsState = b.B.fsState;
    if (info->dwMask & TBIF_STYLE) info->fsStyle = b.B.fsStyle;
    if (info->dwMask & TBIF_LPARAM) info->lParam = b.B.dwData;
    if (info->dwMask & TBIF_SIZE) info->cx = WORD(b.Rect.Width());
    if ((info->dwMask & TBIF_TEXT) && info->pszText && info->cchText > 0) {
      const String* t = TextOf(s, b);
      size_t n = t ? std::min(t->size(), size_t(info->cchText - 1)) : 0;
      if (n) std::copy_n(t->data(), n, info->pszText);
      info->pszText[n] = 0;
    }
    return index;
  }
  // The masked fields are applied as given, and the bar then always lays out again.
  if (info->dwMask & TBIF_COMMAND) b.B.idCommand = info->idCommand;
  if (info->dwMask & TBIF_IMAGE) b.B.iBitmap = info->iImage;
  if (info->dwMask & TBIF_STATE) b.B.fsState = info->fsState;
  if (info->dwMask & TBIF_STYLE) b.B.fsStyle = info->fsStyle;
  if (info->dwMask & TBIF_LPARAM) b.B.dwData = info->lParam;
  if (info->dwMask & TBIF_SIZE) b.Cx = info->cx;
  if (info->dwMask & TBIF_TEXT) {
    b.Text = info->pszText ? String(info->pszText) : String();
    b.B.iString = -1;
  }
  if (index == s.Hot && (!Enabled(b) || IsSep(b))) s.Hot = -1;
  Relayout(s);
  return 1;
}

// Answers the previous list; the bar never destroys lists, so that stays with the caller.
HIMAGELIST SwapList(ToolState& s, int which, LPARAM lp) {
  HIMAGELIST old = s.Lists[which];
  s.Lists[which] = reinterpret_cast<HIMAGELIST>(lp);
  Relayout(s);
  return old;
}

// Lays out, then, unless CCS_NORESIZE is set or there is no parent, sizes the bar to its extent's
// height (at least 1). CCS_NOPARENTALIGN keeps its place and width; otherwise it spans the
// parent's width at the top or bottom.
void AutoSize(ToolState& s) {
  DWORD style = StyleOf(s);
  Layout(s);
  HWND parent = GetParent(s.Hwnd);
  if ((style & CCS_NORESIZE) || !parent) return;
  TRect pc, wr;
  GetClientRect(parent, &pc);
  GetWindowRect(s.Hwnd, &wr);
  MapWindowPoints(nullptr, parent, &wr);
  int h = std::max(s.Extent.cy, 1);
  if (style & CCS_NOPARENTALIGN) SetWindowPos(s.Hwnd, nullptr, 0, 0, wr.Width(), h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  else {
    // CCS_BOTTOM (3) contains CCS_TOP's bit, so the whole value is compared: CCS_TOP alone gives y
    // = 0, and CCS_BOTTOM gives the parent's bottom minus h.
    int y = (style & CCS_BOTTOM) == CCS_BOTTOM ? pc.Bottom - h : 0;
    SetWindowPos(s.Hwnd, nullptr, 0, y, pc.Width(), h, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

LRESULT ToolMessage(ToolState& s, UINT msg, WPARAM wp, LPARAM lp) {
  HWND h = s.Hwnd;
  switch (msg) {
    // Accepted and ignored; TBBUTTON has one layout here.
    case TB_BUTTONSTRUCTSIZE: return 0;
    // A nonzero LOWORD(lParam) sets the bit, and zero clears it.
    case TB_ENABLEBUTTON: return SetState(s, wp, TBSTATE_ENABLED, LOWORD(lp));
    case TB_CHECKBUTTON: return SetState(s, wp, TBSTATE_CHECKED, LOWORD(lp));
    case TB_PRESSBUTTON: return SetState(s, wp, TBSTATE_PRESSED, LOWORD(lp));
    case TB_HIDEBUTTON: return SetState(s, wp, TBSTATE_HIDDEN, LOWORD(lp));
    case TB_INDETERMINATE: return SetState(s, wp, TBSTATE_INDETERMINATE, LOWORD(lp));
    case TB_MARKBUTTON: return SetState(s, wp, TBSTATE_MARKED, LOWORD(lp));
    case TB_ISBUTTONENABLED: return IsState(s, wp, TBSTATE_ENABLED);
    case TB_ISBUTTONCHECKED: return IsState(s, wp, TBSTATE_CHECKED);
    case TB_ISBUTTONPRESSED: return IsState(s, wp, TBSTATE_PRESSED);
    case TB_ISBUTTONHIDDEN: return IsState(s, wp, TBSTATE_HIDDEN);
    case TB_ISBUTTONINDETERMINATE: return IsState(s, wp, TBSTATE_INDETERMINATE);
    case TB_ISBUTTONHIGHLIGHTED: return IsState(s, wp, TBSTATE_MARKED);
    // The whole state goes through ButtonInfo by index, so hidden and wrap bits take effect with a
    // relayout. Answers 1, or 0 for an unknown id.
    case TB_SETSTATE: {
      int i = IndexOfId(s, wp);
      if (i < 0) return 0;
      TBBUTTONINFOW info;
      info.dwMask = TBIF_STATE | TBIF_BYINDEX;
      info.fsState = BYTE(LOWORD(lp));
      return ButtonInfo(s, WPARAM(i), &info, true);
    }
    case TB_GETSTATE: {
      int i = IndexOfId(s, wp);
      return i < 0 ? -1 : s.Buttons[size_t(i)].B.fsState;
    }
    // Takes 1..65535 buttons, appended in order, with one relayout for all of them.
    case TB_ADDBUTTONSW: {
      auto* in = reinterpret_cast<const TBBUTTON*>(lp);
      if (!in || wp == 0 || wp > 0xFFFF) return 0;
      for (WPARAM i = 0; i < wp; ++i) AddButton(s, s.Buttons.size(), in[i]);
      Relayout(s);
      return 1;
    }
    // An index past the end appends.
    case TB_INSERTBUTTONW: {
      auto* in = reinterpret_cast<const TBBUTTON*>(lp);
      if (!in) return 0;
      AddButton(s, std::min(size_t(wp), s.Buttons.size()), *in);
      Relayout(s);
      return 1;
    }
    // wParam is an index. The hot index follows the removal, and removing the pressed button ends
    // its press without a click.
    case TB_DELETEBUTTON: {
      if (!Valid(s, wp)) return 0;
      int i = int(wp);
      if (s.Hot == i) s.Hot = -1;
      else if (s.Hot > i) --s.Hot;
      if (s.Buttons[size_t(i)].Serial == s.Pressed) EndPress(s, false);
      s.Buttons.erase(s.Buttons.begin() + i);
      Relayout(s);
      return 1;
    }
    case TB_GETBUTTON: {
      auto* out = reinterpret_cast<TBBUTTON*>(lp);
      if (!out || !Valid(s, wp)) return 0;
      const ToolButton& b = s.Buttons[size_t(wp)];
      *out = b.B;
      // A button with its own text hands back a pointer to the stored text in iString.
      if (!b.Text.empty()) out->iString = reinterpret_cast<INT_PTR>(b.Text.c_str());
      return 1;
    }
    case TB_BUTTONCOUNT: return Count(s);
    case TB_COMMANDTOINDEX: return IndexOfId(s, wp);
    case TB_GETITEMRECT:
    case TB_GETRECT: {
      auto* out = reinterpret_cast<TRect*>(lp);
      // TB_GETRECT looks up a command id, TB_GETITEMRECT an index; hidden buttons answer 0.
      int i = msg == TB_GETRECT ? IndexOfId(s, wp) : (Valid(s, wp) ? int(wp) : -1);
      if (!out || i < 0 || s.Buttons[size_t(i)].Rect.IsEmpty()) return 0;
      *out = s.Buttons[size_t(i)].Rect;
      return 1;
    }
    case TB_GETITEMDROPDOWNRECT: {
      auto* out = reinterpret_cast<TRect*>(lp);
      if (!out || !Valid(s, wp)) return 0;
      const ToolButton& b = s.Buttons[size_t(wp)];
      if (b.Rect.IsEmpty() || !(SplitArrow(s, b) || InnerArrow(b))) return 0;
      *out = ArrowRect(s, b);
      return 1;
    }
    case TB_HITTEST: {
      auto* p = reinterpret_cast<const TPoint*>(lp);
      // A null point answers the miss value -1 - count.
      return p ? HitTest(s, *p) : -1 - Count(s);
    }
    // Only list 0 can be set; any other wParam changes nothing and answers null.
    case TB_SETIMAGELIST: return reinterpret_cast<LRESULT>(wp == 0 ? SwapList(s, 0, lp) : nullptr);
    case TB_SETHOTIMAGELIST: return reinterpret_cast<LRESULT>(SwapList(s, 1, lp));
    case TB_SETDISABLEDIMAGELIST: return reinterpret_cast<LRESULT>(SwapList(s, 2, lp));
    case TB_GETIMAGELIST: return reinterpret_cast<LRESULT>(s.Lists[0]);
    case TB_GETHOTIMAGELIST: return reinterpret_cast<LRESULT>(s.Lists[1]);
    case TB_GETDISABLEDIMAGELIST: return reinterpret_cast<LRESULT>(s.Lists[2]);
    case TB_SETBUTTONSIZE:
      s.ButtonSize = TSize(std::clamp(int(LOWORD(lp)), 0, 0x7FFF), std::clamp(int(HIWORD(lp)), 0, 0x7FFF));
      Relayout(s);
      return 1;
    case TB_SETBITMAPSIZE:
      s.BitmapSize = TSize(std::clamp(int(LOWORD(lp)), 0, 0x7FFF), std::clamp(int(HIWORD(lp)), 0, 0x7FFF));
      Relayout(s);
      return 1;
    // Answers the laid-out size of the first visible plain button, or else the minimum size Layout
    // would use.
    case TB_GETBUTTONSIZE: {
      for (const ToolButton& b : s.Buttons)
        if (!IsSep(b) && !b.Rect.IsEmpty() && !(b.B.fsStyle & (BTNS_AUTOSIZE | BTNS_DROPDOWN | BTNS_WHOLEDROPDOWN)) && !b.Cx)
          return MAKELONG(WORD(b.Rect.Width()), WORD(b.Rect.Height()));
      return MAKELONG(WORD(s.ButtonSize.cx > 0 ? s.ButtonSize.cx : Scale(s, 23)),
                      WORD(s.ButtonSize.cy > 0 ? s.ButtonSize.cy : Scale(s, 22)));
    }
    case TB_AUTOSIZE: AutoSize(s); return 0;
    case TB_GETROWS: return s.Rows;
    case TB_SETMAXTEXTROWS:
      s.MaxTextRows = std::clamp(int(wp), 0, 8);
      Relayout(s);
      return 1;
    case TB_GETTEXTROWS: return s.MaxTextRows;
    case TB_SETINDENT:
      s.Indent = std::clamp(int(wp), 0, 0x7FFF);
      Relayout(s);
      return 1;
    case TB_GETMAXSIZE: {
      auto* out = reinterpret_cast<TSize*>(lp);
      if (!out) return 0;
      *out = s.Extent;
      return 1;
    }
    case TB_SETSTYLE:
      SetWindowLongW(h, GWL_STYLE, LONG(lp));
      return 0;
    case TB_GETSTYLE: return LRESULT(StyleOf(s));
    case TB_SETEXTENDEDSTYLE: {
      DWORD old = s.ExStyle;
      s.ExStyle = DWORD(lp);
      Relayout(s);
      return LRESULT(old);
    }
    case TB_GETEXTENDEDSTYLE: return LRESULT(s.ExStyle);
    case TB_GETHOTITEM: return s.Hot;
    // Answers the previous hot index even when the parent refuses the change.
    case TB_SETHOTITEM: {
      int old = s.Hot;
      SetHot(s, Valid(s, wp) ? int(wp) : -1, HICF_OTHER);
      return old;
    }
    case TB_GETBUTTONINFOW: return ButtonInfo(s, wp, reinterpret_cast<TBBUTTONINFOW*>(lp), false);
    case TB_SETBUTTONINFOW: return ButtonInfo(s, wp, reinterpret_cast<TBBUTTONINFOW*>(lp), true) >= 0 ? 1 : 0;
    case TB_SETCMDID: {
      if (!Valid(s, wp)) return 0;
      s.Buttons[size_t(wp)].B.idCommand = int(lp);
      return 1;
    }
    // lParam holds strings one after another, ended by an empty one. Each is appended to the pool,
    // and the index of the first is answered. A pool of 2 given two strings gains indexes 2 and 3
    // and answers 2; an empty list adds nothing and answers the pool's size.
    case TB_ADDSTRINGW: {
      const Char* p = reinterpret_cast<const Char*>(lp);
      if (!p || wp) return -1;  // resource strings are not kept here
      int first = int(s.Strings.size());
      while (*p) {
        String t(p);
        p += t.size() + 1;
        s.Strings.push_back(std::move(t));
      }
      return first;
    }
    case TB_GETSTRINGW: {
      // HIWORD is the pool index and LOWORD the buffer length; the full length is answered even
      // when the copy is cut short.
      size_t index = HIWORD(wp), room = LOWORD(wp);
      if (index >= s.Strings.size()) return -1;
      const String& t = s.Strings[index];
      Char* out = reinterpret_cast<Char*>(lp);
      if (out && room > 0) {
        size_t n = std::min(t.size(), room - 1);
        std::copy_n(t.data(), n, out);
        out[n] = 0;
      }
      return LRESULT(t.size());
    }
    case TB_GETTOOLTIPS: return reinterpret_cast<LRESULT>(s.Tips);
    case TB_SETTOOLTIPS:
      // The bar's own tooltip is destroyed, and the one given is used without being owned.
      if (s.OwnTips && s.Tips && IsWindow(s.Tips)) DestroyWindow(s.Tips);
      s.Tips = reinterpret_cast<HWND>(wp);
      s.OwnTips = false;
      SyncTips(s);
      return 0;
    case WM_NOTIFY: {
      auto* hdr = reinterpret_cast<NMHDR*>(lp);
      // Only callback text requests from the bar's tooltip are answered.
      if (hdr && hdr->code == TTN_GETDISPINFOW && hdr->hwndFrom == s.Tips)
        return TipText(s, reinterpret_cast<NMTTDISPINFOW*>(lp));
      return 0;
    }
    case WM_DESTROY:
      if (s.OwnTips && s.Tips && IsWindow(s.Tips)) DestroyWindow(s.Tips);
      s.Tips = nullptr;
      return 0;
    // lParam asks for a repaint after the new layout.
    case WM_SETFONT:
      s.Font = reinterpret_cast<HFONT>(wp);
      Layout(s);
      if (lp) InvalidateRect(h, nullptr, true);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s.Font);
    case WM_SIZE:
      Layout(s);
      InvalidateRect(h, nullptr, true);
      return 0;
    case WM_STYLECHANGED:
    case WM_DPICHANGED_AFTERPARENT: Relayout(s); return 0;
    case WM_ENABLE: InvalidateRect(h, nullptr, true); return 0;
    case WM_ERASEBKGND: return 1;  // WM_PAINT fills every pixel
    case WM_PAINT: PaintClientMessage(h, wp, [&](HDC dc) { Paint(s, dc); }); return 0;
    case WM_PRINTCLIENT: Paint(s, reinterpret_cast<HDC>(wp)); return 0;
    case WM_LBUTTONDOWN:
    // A double-click acts as a press, and no new press starts while one is tracked.
    case WM_LBUTTONDBLCLK:
      RelayToTips(s, WM_LBUTTONDOWN, wp, lp);
      if (!s.Pressed) ButtonDown(s, LParamToPoint(lp));
      return 0;  // a bar takes no focus
    case WM_MOUSEMOVE:
      RelayToTips(s, msg, wp, lp);
      // Relaying can create the tooltip and send it messages, so Dead is checked first.
      if (s.Dead) return 0;
      MouseMove(s, LParamToPoint(lp));
      return 0;
    case WM_LBUTTONUP:
      RelayToTips(s, msg, wp, lp);
      if (s.Pressed) {
        int index = IndexOfSerial(s, s.Pressed);
        // Whether the release counts as a click is decided at the release point itself.
        s.PressedInside = index >= 0 && s.Buttons[size_t(index)].Rect.Contains(LParamToPoint(lp));
        EndPress(s, true);
      }
      return 0;
    case WM_MOUSELEAVE:
      RelayToTips(s, msg, wp, lp);
      s.TrackingLeave = false;
      // During a press the hot item stays until the release.
      if (!s.Pressed) SetHot(s, -1, HICF_MOUSE);
      return 0;
    case WM_CAPTURECHANGED:
      // Capture taken by another window cancels the press without a click.
      if (s.Pressed && reinterpret_cast<HWND>(lp) != h) EndPress(s, false);
      return 0;
    case WM_KEYDOWN:
      // Escape cancels a tracked press; other keys go to the default handler.
      if (wp == VK_ESCAPE && s.Pressed) {
        EndPress(s, false);
        return 0;
      }
      return DefWindowProcW(h, msg, wp, lp);
    case WM_RBUTTONUP: {
      NMMOUSE nm;
      nm.hdr = Header(s, NM_RCLICK);
      // pt is the mouse point in client coordinates; dwItemSpec is the command id under it, or -1
      // over a separator or empty space.
      nm.pt = LParamToPoint(lp);
      int i = ButtonAt(s, nm.pt);
      nm.dwItemSpec = i >= 0 ? DWORD_PTR(UINT(s.Buttons[size_t(i)].B.idCommand)) : DWORD_PTR(-1);
      Notify(s, nm.hdr);
      return 0;
    }
    default: return DefWindowProcW(h, msg, wp, lp);
  }
}

}  // namespace

// Every toolbar message is passed, with the bar's state from Bars(), to ToolMessage through
// StatefulWindowProc.
LRESULT ToolBarWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return StatefulWindowProc(Bars(), hwnd, msg, wp, lp, ToolMessage);
}

}  // namespace vcl
