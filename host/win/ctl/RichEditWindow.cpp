// The "RICHEDIT50W" window class over its document (RichEditDoc.*): layout of paragraphs into
// lines of mixed sizes (only changed paragraphs are laid out again), painting of the whole
// client in WM_PAINT, selection, keys, mouse, clipboard, multi-level undo and redo, character
// and paragraph formats, streaming of plain and UTF-16 text, and the notifications the event
// mask asks for. Caret, word moves, control-letter commands and the IME composition are the
// EDIT class's (EditShared.h).
#include <algorithm>
#include <cstring>
#include <cwctype>
#include <tuple>
#include <deque>
#include <map>
#include <memory>

#include "host/gdi/GdiDraw.h"
#include "host/gdi/GdiInternal.h"
#include "host/gdi/GdiText.h"
#include "host/win/PaintMessage.h"
#include "host/win/ctl/Edit.h"
#include "host/win/ctl/EditShared.h"
#include "host/win/ctl/RichEditDoc.h"
#include "host/win/ctl/RichEditStream.h"

namespace vcl {

namespace {

// Tab stops fall every 720 twips, which is half an inch. At 96 dpi, Px turns this into 48 pixels.
constexpr int kTabTwips = 720;

// A font created for one format index, with its ascent and descent measured once. Layout and
// painting use these metrics to put runs of different sizes on a shared baseline.
struct TFontEntry {
  HFONT Font = nullptr;
  int Ascent = 0;
  int Descent = 0;
};

// Undoing a step replaces [Pos, Pos + Length) with Old. Undo and redo both apply a step through
// Paste and push its inverse onto the other stack.
struct TUndoStep {
  int Pos = 0;
  int Length = 0;  // of what the step put in place of Old
  TRichFragment Old;
  bool Typing = false;
};

// The state of one window, owned by States() under its HWND. It is made at WM_NCCREATE and erased
// at WM_NCDESTROY. The selection is [min(Anchor, Caret), max(Anchor, Caret)) in document
// positions.
struct RichState {
  HWND Hwnd = nullptr;
  TRichDocument Doc;
  int Anchor = 0;
  int Caret = 0;
  int InsertFormat = -1;  // a format set with an empty selection, taken by the next typing
  int DefaultFormat = 0;  // of text without formats of its own (SCF_DEFAULT, WM_SETFONT)
  int Limit = EDIT_MAX_LIMIT;
  DWORD EventMask = ENM_NONE;
  bool SystemBack = true;
  COLORREF Back = 0xFFFFFF;
  bool NoWrap = false;  // EM_SETTARGETDEVICE with a line width: no wrapping
  bool Modified = false;
  bool Focused = false;
  bool Tracking = false;
  bool HideSelection = false;
  std::deque<TUndoStep> Undo, Redo;
  int UndoLimit = RICHEDIT_DEFAULT_UNDO_LIMIT;
  // True right after a typing step, so that the next typing at its end can be merged into the same
  // undo step.
  bool TypingRun = false;
  int ScrollX = 0, ScrollY = 0;
  int WheelRest = 0;
  int Width = 0;  // the widest line (no wrapping)
  // The cache is keyed by format index. FontFor empties it when the window's dpi changes, and the
  // destructor deletes every font in it.
  std::map<int, TFontEntry> Fonts;
  UINT FontDpi = 0;
  // Tops and FirstLine each have one entry more than there are paragraphs. The last entries give
  // the total height and the total line count.
  std::vector<int> Tops;       // per paragraph, pixels from the top of the text
  std::vector<int> FirstLine;  // per paragraph, the index of its first line
  // Entries of Tops and FirstLine up to this paragraph are known to be right. EnsureLayout
  // recomputes only those after it.
  int TopsValid = 0;
  TSurrogateJoin Typed;
  TImeComposition Ime;
  // The selection last reported through EN_SELCHANGE. It starts at {-1, -1}, so the first Settle
  // always sees a change.
  CHARRANGE Notified{-1, -1};
  // The height last sent with EN_REQUESTRESIZE. -1 forces the next check to send.
  int RequestedHeight = -1;
  int Lock = 0;  // inside a message that notifies once at its end
  ~RichState() {
    for (auto& [k, f] : Fonts) DeleteObject(f.Font);
  }
};

std::map<HWND, std::unique_ptr<RichState>>& States() {
  static std::map<HWND, std::unique_ptr<RichState>> m;
  return m;
}

// This returns null once the window is destroyed. Callers look the state up again after any
// message sent to the parent, because the parent may destroy the window while handling it.
RichState* StateOf(HWND h) {
  auto it = States().find(h);
  return it == States().end() ? nullptr : it->second.get();
}

DWORD StyleOf(const RichState& s) { return DWORD(GetWindowLongPtrW(s.Hwnd, GWL_STYLE)); }
bool ReadOnly(const RichState& s) { return (StyleOf(s) & ES_READONLY) != 0; }
// Text wraps only in a multiline control that has neither WS_HSCROLL nor ES_AUTOHSCROLL and no
// line width set through EM_SETTARGETDEVICE.
bool Wraps(const RichState& s) {
  return !s.NoWrap && !(StyleOf(s) & (WS_HSCROLL | ES_AUTOHSCROLL)) && (StyleOf(s) & ES_MULTILINE);
}
// The dpi is never taken below 96.
UINT Dpi(const RichState& s) { return std::max<UINT>(96, GetDpiForWindow(s.Hwnd)); }
// For example, the default height of 165 twips is MulDiv(165, 96, 1440) = 11 pixels at 96 dpi, and
// 17 pixels at 144 dpi because MulDiv rounds.
int Px(const RichState& s, int twips) { return MulDiv(twips, int(Dpi(s)), 1440); }
// One pixel per 96 dpi is kept clear around the text on every side.
int Inset(const RichState& s) { return MulDiv(1, int(Dpi(s)), 96); }

TRect TextRect(const RichState& s) {
  TRect r;
  GetClientRect(s.Hwnd, &r);
  const int i = Inset(s);
  // The right and bottom edges never fall below the left and top, so a tiny client area gives an
  // empty rectangle rather than a negative one.
  return TRect(r.Left + i, r.Top + i, std::max(r.Left + i, r.Right - i), std::max(r.Top + i, r.Bottom - i));
}

class WindowDc {
 public:
  // This wraps a screen DC for measuring outside WM_PAINT. The default GUI font is selected so
  // that the DC's original font can be put back before the DC is released.
  explicit WindowDc(HWND h) : FHwnd(h), FDc(GetDC(h)) { FOld = SelectObject(FDc, GetStockObject(DEFAULT_GUI_FONT)); }
  ~WindowDc() {
    SelectObject(FDc, FOld);
    ReleaseDC(FHwnd, FDc);
  }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  HDC Dc() const { return FDc; }

 private:
  HWND FHwnd;
  HDC FDc;
  HGDIOBJ FOld;
};

const TFontEntry& FontFor(RichState& s, HDC dc, int format) {
  // Fonts are sized in pixels, so a change of dpi deletes every cached font and rebuilds them on
  // demand.
  if (s.FontDpi != Dpi(s)) {
    for (auto& [k, f] : s.Fonts) DeleteObject(f.Font);
    s.Fonts.clear();
    s.FontDpi = Dpi(s);
  }
  auto it = s.Fonts.find(format);
  if (it != s.Fonts.end()) return it->second;
  const TRichFormat& f = s.Doc.Format(format);
  LOGFONTW lf;
  // A negative lfHeight asks for the character height rather than the cell height. It is kept at
  // least 1 pixel.
  lf.lfHeight = -std::max(1, Px(s, f.Height));
  lf.lfWeight = f.Weight;
  lf.lfItalic = (f.Effects & CFE_ITALIC) ? 1 : 0;
  lf.lfUnderline = (f.Effects & CFE_UNDERLINE) ? 1 : 0;
  lf.lfStrikeOut = (f.Effects & CFE_STRIKEOUT) ? 1 : 0;
  lf.lfCharSet = f.CharSet;
  // The face is truncated to leave room in the LOGFONT face array.
  const size_t n = std::min<size_t>(f.Face.size(), LF_FACESIZE - 1);
  std::copy_n(f.Face.begin(), n, lf.lfFaceName);
  TFontEntry e;
  e.Font = CreateFontIndirectW(lf);
  auto old = SelectObject(dc, e.Font);
  TEXTMETRICW tm;
  // The font is selected only long enough to read its metrics, and then the previous font is put
  // back.
  GetTextMetricsW(dc, &tm);
  SelectObject(dc, old);
  e.Ascent = int(tm.tmAscent);
  e.Descent = int(tm.tmDescent);
  // The entry is stored in the map and a reference to it is returned. References into a std::map
  // stay valid when other entries are added later.
  return s.Fonts[format] = e;
}

// ---- layout --------------------------------------------------------------------------------

int AvailableWidth(const RichState& s) {
  // Without wrapping, the room is so large that no line ever breaks for width.
  return Wraps(s) ? std::max(1, TextRect(s).Width()) : 0x3FFFFFFF;
}

void LayoutParagraph(RichState& s, HDC dc, TRichParagraph& p) {
  const int n = int(p.Text.size());
  // Advance holds one width per UTF-16 unit. It is filled from the measured extents and later
  // rewritten for tabs.
  p.Advance.assign(size_t(n), 0);
  struct Metric {
    int Ascent, Descent;
  };
  // The metrics array has at least one entry, so an empty paragraph's single line still gets its
  // height from its zero-length run.
  std::vector<Metric> metrics(size_t(std::max(1, n)));
  int at = 0;
  std::vector<int> dx;
  for (const TRichRun& r : p.Runs) {
    const TFontEntry& f = FontFor(s, dc, r.Format);
    if (r.Length == 0) {
      metrics[0] = {f.Ascent, f.Descent};
      continue;
    }
    auto old = SelectObject(dc, f.Font);
    dx.assign(size_t(r.Length), 0);
    TSize sz;
    GetTextExtentExPointW(dc, p.Text.data() + at, r.Length, 0, nullptr, dx.data(), &sz);
    SelectObject(dc, old);
    for (int i = 0; i < r.Length; ++i) {
      p.Advance[size_t(at + i)] = dx[size_t(i)] - (i ? dx[size_t(i - 1)] : 0);
      metrics[size_t(at + i)] = {f.Ascent, f.Descent};
    }
    at += r.Length;
  }
  const int tab = std::max(1, Px(s, kTabTwips));
  // The first line is indented by StartIndent and later lines by StartIndent + Offset. The
  // later-line indent is kept at least 0.
  const int first = Px(s, p.Para.StartIndent);
  const int rest = std::max(0, Px(s, p.Para.StartIndent + p.Para.Offset));
  const int right = Px(s, p.Para.RightIndent);
  const int avail = AvailableWidth(s);
  p.Lines.clear();
  int y = Px(s, p.Para.SpaceBefore);
  int start = 0;
  do {
    const int indent = p.Lines.empty() ? first : rest;
    // The room is at least 1 pixel, so an indent larger than the width still lets each line take
    // at least one character.
    const int room = std::max(1, avail - indent - right);
    int x = 0, end = start, lastBreak = -1;
    while (end < n) {
      const Char c = p.Text[size_t(end)];
      int w = p.Advance[size_t(end)];
      // A tab reaches the next stop, counted from the line's indent. For example, with indent 0, x
      // = 50 and a 48-pixel stop, the tab is 48 - 50 % 48 = 46 wide and ends at 96. The width is
      // stored back into Advance so that painting and hit-testing use it.
      if (c == u'\t') w = p.Advance[size_t(end)] = tab - (indent + x) % tab;
      // A line breaks before a character that would overflow, but never before its first character
      // and never before a space. Spaces may hang past the margin.
      if (x + w > room && end > start && c != u' ') break;
      x += w;
      ++end;
      if (c == u' ' || c == u'\t') lastBreak = end;
    }
    // An overflowing line goes back to just after its last space or tab, if there was one after
    // the line's start.
    if (end < n && lastBreak > start) end = lastBreak;
    // A break is never placed between the two halves of a surrogate pair.
    if (end < n && end > start && IsLowSurrogate(p.Text[size_t(end)])) --end;
    // A single character wider than the room still gets a line of its own, so the loop always
    // moves forward.
    if (end == start && n > 0) end = start + 1;
    TRichLine line;
    line.Start = start;
    line.End = end;
    int asc = 0, desc = 0, width = 0;
    // The loop covers at least the position `start`, bounded by max(n, 1). This lets an empty line
    // take the ascent and descent recorded at its start.
    for (int i = start; i < std::max(end, start + 1) && i < std::max(n, 1); ++i) {
      asc = std::max(asc, metrics[size_t(i)].Ascent);
      desc = std::max(desc, metrics[size_t(i)].Descent);
      if (i < end) width += p.Advance[size_t(i)];
    }
    // A trailing space is left out of the width, so centred and right-aligned lines ignore it.
    if (end > start && p.Text[size_t(end - 1)] == u' ') width -= p.Advance[size_t(end - 1)];
    line.Ascent = asc;
    line.Height = asc + desc;
    line.Top = y;
    line.X = indent;
    if (p.Para.Alignment == PFA_CENTER) line.X += std::max(0, (room - width) / 2);
    else if (p.Para.Alignment == PFA_RIGHT) line.X += std::max(0, room - width);
    // Width only ever grows here. Callers set it to 0 before a full relayout so that it can also
    // shrink.
    s.Width = std::max(s.Width, indent + width + right);
    y += line.Height;
    p.Lines.push_back(line);
    start = end;
  } while (start < n);
  // SpaceBefore already offsets the first line's Top. SpaceAfter is added below the last line.
  p.Height = y + Px(s, p.Para.SpaceAfter);
  p.Dirty = false;
}

// Lays out the changed paragraphs and brings the paragraph tops up to date.
void EnsureLayout(RichState& s) {
  const std::vector<int> dirty = s.Doc.TakeDirty();
  if (!dirty.empty()) {
    WindowDc dc(s.Hwnd);
    for (int i : dirty) LayoutParagraph(s, dc.Dc(), s.Doc.MutableParagraph(i));
  }
  const int n = s.Doc.ParagraphCount();
  // The tops stay valid only up to the earliest of three limits: the last valid paragraph, the
  // first paragraph the document reports as moved, and the paragraph count.
  s.TopsValid = std::min({s.TopsValid, s.Doc.MovedFrom(), n});
  s.Doc.ClearMoved();
  s.Tops.resize(size_t(n) + 1);
  s.FirstLine.resize(size_t(n) + 1);
  if (s.TopsValid == 0) {
    s.Tops[0] = 0;
    s.FirstLine[0] = 0;
  }
  // Tops and FirstLine are prefix sums. For example, paragraph heights of 20 and 35 give Tops {0,
  // 20, 55}.
  for (int i = s.TopsValid; i < n; ++i) {
    const TRichParagraph& p = s.Doc.Paragraph(i);
    s.Tops[size_t(i) + 1] = s.Tops[size_t(i)] + p.Height;
    s.FirstLine[size_t(i) + 1] = s.FirstLine[size_t(i)] + int(p.Lines.size());
  }
  s.TopsValid = n;
}

void RelayoutAll(RichState& s) {
  // Width is reset because it only grows during layout. Relaying out every paragraph lets it
  // shrink to the widest remaining line.
  s.Width = 0;
  s.Doc.MarkAllDirty();
  s.TopsValid = 0;
  EnsureLayout(s);
}

int ContentHeight(RichState& s) {
  EnsureLayout(s);
  return s.Tops.back();
}

int LineCount(RichState& s) {
  EnsureLayout(s);
  return s.FirstLine.back();
}

// The line holding `pos`: paragraph, line in it.
std::pair<int, int> LineAt(RichState& s, int pos) {
  EnsureLayout(s);
  const auto [p, o] = s.Doc.Locate(pos);
  const auto& lines = s.Doc.Paragraph(p).Lines;
  int k = 0;
  while (k + 1 < int(lines.size()) && lines[size_t(k) + 1].Start <= o) ++k;
  return {p, k};
}

int GlobalLine(RichState& s, int pos) {
  const auto [p, k] = LineAt(s, pos);
  return s.FirstLine[size_t(p)] + k;
}

// Paragraph and line of a global line index (clamped).
std::pair<int, int> LineByIndex(RichState& s, int index) {
  EnsureLayout(s);
  // The count is at least 1 because each paragraph has at least one line, so the clamp never gets
  // an empty range.
  index = std::clamp(index, 0, s.FirstLine.back() - 1);
  const auto it = std::upper_bound(s.FirstLine.begin(), s.FirstLine.end() - 1, index);
  const int p = int(it - s.FirstLine.begin()) - 1;
  return {p, index - s.FirstLine[size_t(p)]};
}

int XInLine(const TRichParagraph& p, const TRichLine& l, int offset) {
  int x = l.X;
  // The x position sums the advances from the line's start up to the offset, but never past the
  // line's end.
  for (int i = l.Start; i < offset && i < l.End; ++i) x += p.Advance[size_t(i)];
  return x;
}

// Client coordinates of the top-left of the character at `pos`, and the line's height.
TPoint PosToPoint(RichState& s, int pos, int* height = nullptr) {
  const auto [p, k] = LineAt(s, pos);
  const TRichParagraph& para = s.Doc.Paragraph(p);
  const TRichLine& l = para.Lines[size_t(k)];
  // Only the offset within the paragraph is needed here. The y position adds the paragraph's top
  // and the line's top, less the scroll.
  const int o = s.Doc.Locate(pos).second;
  const TRect r = TextRect(s);
  if (height) *height = l.Height;
  return {r.Left + XInLine(para, l, o) - s.ScrollX, r.Top + s.Tops[size_t(p)] + l.Top - s.ScrollY};
}

int PointToPos(RichState& s, TPoint pt) {
  EnsureLayout(s);
  const TRect r = TextRect(s);
  // A point above the text hits the first line.
  const int y = std::max(0, pt.Y - r.Top + s.ScrollY);
  const int n = s.Doc.ParagraphCount();
  // The paragraph is the last one whose top is at or above the point. The search stays within the
  // per-paragraph entries.
  const auto it = std::upper_bound(s.Tops.begin(), s.Tops.begin() + n, y);
  const int p = std::max(0, int(it - s.Tops.begin()) - 1);
  const TRichParagraph& para = s.Doc.Paragraph(p);
  const int py = y - s.Tops[size_t(p)];
  size_t k = 0;
  while (k + 1 < para.Lines.size() && para.Lines[k + 1].Top <= py) ++k;
  const TRichLine& l = para.Lines[k];
  int x = pt.X - r.Left + s.ScrollX - l.X;
  int o = l.Start;
  // A wrapped line's last position is the next line's first: stop before its trailing space.
  const int end = (k + 1 < para.Lines.size() && l.End > l.Start) ? l.End - 1 : l.End;
  while (o < end) {
    const int w = para.Advance[size_t(o)];
    // The click lands before a character when it is in its left half. For example, with an advance
    // of 8, x = 3 lands before the character and x = 5 lands after it.
    if (x < w / 2) break;
    x -= w;
    ++o;
  }
  // A position found on a low surrogate moves past it, so it never lands inside a pair.
  if (o < int(para.Text.size()) && IsLowSurrogate(para.Text[size_t(o)])) ++o;
  return s.Doc.ParagraphStart(p) + o;
}

// ---- notifications -------------------------------------------------------------------------

bool Command(HWND h, WORD code) {
  if (HWND parent = GetParent(h))
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(WORD(GetDlgCtrlID(h)), code), reinterpret_cast<LPARAM>(h));
  // This returns false when the parent's handling destroyed the window. Callers then stop at once.
  return IsWindow(h) && StateOf(h);
}

LRESULT NotifyParent(HWND h, NMHDR& nm, UINT code) {
  nm.hwndFrom = h;
  nm.idFrom = UINT_PTR(GetDlgCtrlID(h));
  nm.code = code;
  HWND parent = GetParent(h);
  // The parent's answer is returned, or 0 when there is no parent.
  return parent ? SendMessageW(parent, WM_NOTIFY, WPARAM(nm.idFrom), reinterpret_cast<LPARAM>(&nm)) : 0;
}

// Sends EN_SELCHANGE once the selection differs from the one last told (outside an operation
// that tells at its end), and EN_REQUESTRESIZE when the content's height changed.
void Settle(HWND h) {
  RichState* s = StateOf(h);
  // While a NotifyOnce is active, Lock is above 0 and nothing is reported. The outermost guard's
  // destructor reports once.
  if (!s || s->Lock > 0) return;
  const CHARRANGE now{std::min(s->Anchor, s->Caret), std::max(s->Anchor, s->Caret)};
  if (now.cpMin != s->Notified.cpMin || now.cpMax != s->Notified.cpMax) {
    s->Notified = now;
    if (s->EventMask & ENM_SELCHANGE) {
      SELCHANGE sc;
      sc.chrg = now;
      // SEL_MULTICHAR is added only for selections longer than one position.
      sc.seltyp = now.cpMin == now.cpMax ? SEL_EMPTY : now.cpMax - now.cpMin > 1 ? SEL_TEXT | SEL_MULTICHAR : SEL_TEXT;
      NotifyParent(h, sc.nmhdr, EN_SELCHANGE);
      if (!(s = StateOf(h))) return;
    }
  }
  if (s->EventMask & ENM_REQUESTRESIZE) {
    const int height = ContentHeight(*s);
    if (height != s->RequestedHeight) {
      s->RequestedHeight = height;
      REQRESIZE rr;
      GetClientRect(h, &rr.rc);
      // The requested bottom covers the content plus the inset at the top and at the bottom.
      rr.rc.Bottom = rr.rc.Top + height + 2 * Inset(*s);
      NotifyParent(h, rr.nmhdr, EN_REQUESTRESIZE);
    }
  }
}

// Holds the selection notification back until the end of a message.
class NotifyOnce {
 public:
  explicit NotifyOnce(HWND h) : FHwnd(h) {
    // Lock counts nested guards. Every destructor calls Settle, but Settle does nothing until the
    // count is back to 0.
    if (RichState* s = StateOf(h)) ++s->Lock;
  }
  ~NotifyOnce() {
    if (RichState* s = StateOf(FHwnd)) {
      --s->Lock;
      Settle(FHwnd);
    }
  }
  NotifyOnce(const NotifyOnce&) = delete;
  NotifyOnce& operator=(const NotifyOnce&) = delete;

 private:
  HWND FHwnd;
};

// ---- scrolling -----------------------------------------------------------------------------

void UpdateScrollBars(RichState& s) {
  const DWORD st = StyleOf(s);
  const TRect r = TextRect(s);
  if (st & WS_VSCROLL) {
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | ((st & ES_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0);
    si.nMin = 0;
    // The vertical range is the content height in pixels and the page is the height of the text
    // area, so the thumb can scroll the last line into view.
    si.nMax = std::max(0, ContentHeight(s) - 1);
    si.nPage = UINT(std::max(1, r.Height()));
    si.nPos = s.ScrollY;
    SetScrollInfo(s.Hwnd, SB_VERT, &si, true);
  }
  if (st & WS_HSCROLL) {
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    // While wrapping, the horizontal range is 0.
    si.nMax = Wraps(s) ? 0 : std::max(0, s.Width - 1);
    si.nPage = UINT(std::max(1, r.Width()));
    si.nPos = s.ScrollX;
    SetScrollInfo(s.Hwnd, SB_HORZ, &si, true);
  }
}

int MaxScrollY(RichState& s) { return std::max(0, ContentHeight(s) - TextRect(s).Height()); }
int MaxScrollX(RichState& s) { return Wraps(s) ? 0 : std::max(0, s.Width - TextRect(s).Width() + 1); }

// The scroll is clamped, the window is repainted, the scroll bars are updated and, if asked for,
// EN_VSCROLL and EN_HSCROLL are sent. It returns false only if a notification destroyed the
// window.
bool ScrollTo(HWND h, int x, int y) {
  RichState* s = StateOf(h);
  if (!s) return false;
  x = std::clamp(x, 0, MaxScrollX(*s));
  y = std::clamp(y, 0, MaxScrollY(*s));
  if (x == s->ScrollX && y == s->ScrollY) return true;
  const bool vert = y != s->ScrollY, horz = x != s->ScrollX;
  s->ScrollX = x;
  s->ScrollY = y;
  InvalidateRect(h, nullptr, false);
  UpdateScrollBars(*s);
  if (s->EventMask & ENM_SCROLL) {
    if (vert && !Command(h, EN_VSCROLL)) return false;
    if (horz && !Command(h, EN_HSCROLL)) return false;
  }
  return true;
}

void PlaceCaret(RichState& s) {
  if (!s.Focused) return;
  int height = 0;
  TPoint p = PosToPoint(s, s.Caret, &height);
  // During an IME composition, the composed text is drawn at the caret, so the caret moves past
  // the width of that text.
  if (!s.Ime.Empty()) {
    WindowDc dc(s.Hwnd);
    auto old = SelectObject(dc.Dc(), FontFor(s, dc.Dc(), s.Doc.FormatAt(s.Caret)).Font);
    TSize sz;
    GetTextExtentPoint32W(dc.Dc(), s.Ime.Text().data(), int(s.Ime.Text().size()), &sz);
    SelectObject(dc.Dc(), old);
    p.X += sz.cx;
  }
  // The caret is made again each time because its height follows the height of the line it is on.
  CreateEditCaret(s.Hwnd, std::max(1, height));
  SetCaretPos(p.X, p.Y);
  ShowCaret(s.Hwnd);
}

bool ScrollToCaret(HWND h) {
  RichState* s = StateOf(h);
  if (!s) return false;
  int height = 0;
  const TPoint p = PosToPoint(*s, s->Caret, &height);
  const TRect r = TextRect(*s);
  int x = s->ScrollX, y = s->ScrollY;
  if (p.Y < r.Top) y -= r.Top - p.Y;
  else if (p.Y + height > r.Bottom) y += std::min(p.Y - r.Top, p.Y + height - r.Bottom);
  if (p.X < r.Left) x -= r.Left - p.X + r.Width() / 4;
  else if (p.X >= r.Right) x += p.X - r.Right + 1 + r.Width() / 4;
  return ScrollTo(h, x, y);
}

// ---- changing the text ---------------------------------------------------------------------

void PushUndo(RichState& s, TUndoStep step) {
  // An undo limit of 0 or less records no steps. Once the limit is passed, the oldest steps are
  // dropped.
  if (s.UndoLimit <= 0) return;
  s.Undo.push_back(std::move(step));
  while (int(s.Undo.size()) > s.UndoLimit) s.Undo.pop_front();
}

void AfterChange(HWND h) {
  RichState* s = StateOf(h);
  if (!s) return;
  s->Modified = true;
  // The layout must be fresh before ScrollToCaret, which needs the new lines. EN_UPDATE is sent
  // before EN_CHANGE, and each step stops if the window was destroyed.
  EnsureLayout(*s);
  InvalidateRect(h, nullptr, false);
  if (!ScrollToCaret(h) || !(s = StateOf(h))) return;
  UpdateScrollBars(*s);
  PlaceCaret(*s);
  if ((s->EventMask & ENM_UPDATE) && !Command(h, EN_UPDATE)) return;
  if (!(s = StateOf(h))) return;
  if (s->EventMask & ENM_CHANGE) Command(h, EN_CHANGE);
}

enum class TStep { None, New, Typing };

// Replaces the selection by `text` in the typing format; `step` says how it is undone.
void ReplaceSelection(HWND h, StringView text, TStep step, bool limited = true) {
  RichState* s = StateOf(h);
  if (!s) return;
  NotifyOnce once(h);
  const int a = std::min(s->Anchor, s->Caret), b = std::max(s->Anchor, s->Caret);
  String t(text);
  if (limited) {
    // The room is the limit minus the text that stays. For example, with a limit of 10, a document
    // of 8 and a selection of 2, the room is 4.
    const int room = s->Limit - (s->Doc.Length() - (b - a));
    if (int(t.size()) > room) {
      int keep = std::max(0, room);
      // If the cut would fall on a low surrogate, its high half is dropped too, so no lone half is
      // kept.
      if (keep > 0 && keep < int(t.size()) && IsLowSurrogate(t[size_t(keep)])) --keep;
      t.resize(size_t(keep));
      // EN_MAXTEXT is sent only when text was cut. The truncated text is still inserted
      // afterwards.
      if (!Command(h, EN_MAXTEXT) || !(s = StateOf(h))) return;
    }
  }
  if (t.empty() && a == b) return;
  // A format set with an empty selection wins. Otherwise the text takes the format of the
  // character before `a`.
  const int format = s->InsertFormat >= 0 ? s->InsertFormat : s->Doc.FormatAt(a);
  // The replaced piece, with its formats, is copied before the replace so that undo can put it
  // back.
  const TRichFragment old = s->Doc.Copy(a, b);
  s->Doc.Replace(a, b, t, format);
  // The text as kept (a CR LF pair is one position).
  const int length = [&] {
    int n = 0;
    for (size_t i = 0; i < t.size(); ++i) {
      if (t[i] == u'\r' && i + 1 < t.size() && t[i + 1] == u'\n') continue;
      ++n;
    }
    return n;
  }();
  s->Redo.clear();
  // Replacing without an undo step also empties the undo stack, because older steps would no
  // longer match the text.
  if (step == TStep::None) {
    s->Undo.clear();
  } else if (step == TStep::Typing && s->TypingRun && !s->Undo.empty() && s->Undo.back().Typing &&
             a == b && s->Undo.back().Pos + s->Undo.back().Length == a) {
    s->Undo.back().Length += length;
  } else {
    PushUndo(*s, {a, length, old, step == TStep::Typing});
  }
  s->TypingRun = step == TStep::Typing;
  s->Anchor = s->Caret = a + length;
  s->InsertFormat = -1;
  AfterChange(h);
}

void SetSelection(HWND h, int anchor, int caret) {
  RichState* s = StateOf(h);
  if (!s) return;
  const int n = s->Doc.Length();
  anchor = std::clamp(anchor, 0, n);
  caret = std::clamp(caret, 0, n);
  // Never between the halves of a surrogate pair.
  for (int* p : {&anchor, &caret})
    if (*p > 0 && *p < n && IsLowSurrogate(s->Doc[size_t(*p)]) && IsHighSurrogate(s->Doc[size_t(*p - 1)])) --*p;
  // An unchanged selection returns here, with no repaint and no notification.
  if (anchor == s->Anchor && caret == s->Caret) return;
  s->Anchor = anchor;
  s->Caret = caret;
  // Any change of selection drops the pending typing format and ends the typing run.
  s->InsertFormat = -1;
  s->TypingRun = false;
  InvalidateRect(h, nullptr, false);
  if (!ScrollToCaret(h) || !(s = StateOf(h))) return;
  PlaceCaret(*s);
  Settle(h);
}

bool UndoRedo(HWND h, bool redo) {
  RichState* s = StateOf(h);
  if (!s) return false;
  auto& from = redo ? s->Redo : s->Undo;
  auto& to = redo ? s->Undo : s->Redo;
  if (from.empty()) return false;
  NotifyOnce once(h);
  TUndoStep step = std::move(from.back());
  from.pop_back();
  // The inverse step covers the text the step puts back, so applying it restores the text this one
  // replaces. Paragraph ends count one position each, both in Old.Text and in the document.
  TUndoStep back{step.Pos, int(step.Old.Text.size()), s->Doc.Copy(step.Pos, step.Pos + step.Length), false};
  s->Doc.Paste(step.Pos, step.Pos + step.Length, step.Old);
  to.push_back(std::move(back));
  s->TypingRun = false;
  s->InsertFormat = -1;
  // The restored text ends up selected.
  s->Anchor = step.Pos;
  s->Caret = step.Pos + int(step.Old.Text.size());
  AfterChange(h);
  return true;
}

void SetAllText(HWND h, StringView text) {
  RichState* s = StateOf(h);
  if (!s) return;
  NotifyOnce once(h);
  const int format = s->DefaultFormat;
  // The first paragraph's format is kept for the new text.
  const TRichPara para = s->Doc.Paragraph(0).Para;
  s->Doc.Reset(format, para);
  s->Doc.Replace(0, 0, text, format);
  s->Anchor = s->Caret = 0;
  s->ScrollX = s->ScrollY = 0;
  s->Undo.clear();
  s->Redo.clear();
  s->TypingRun = false;
  s->InsertFormat = -1;
  s->Ime.Clear();
  // The paragraph list is rebuilt, so no paragraph top is known any longer.
  s->TopsValid = 0;
  s->Width = 0;
  AfterChange(h);
  // AfterChange marks the control modified, so this is cleared afterwards. A whole new text starts
  // unmodified.
  if ((s = StateOf(h))) s->Modified = false;
}

// ---- formats -------------------------------------------------------------------------------

TRichFormat FromRecord(const CHARFORMAT2W& cf, bool longRecord) {
  // A short CHARFORMATW record has no back colour and no weight, so those fields keep their
  // defaults.
  TRichFormat f;
  f.Effects = cf.dwEffects;
  f.Height = cf.yHeight;
  f.Color = cf.crTextColor;
  f.CharSet = cf.bCharSet;
  // The face runs up to the first NUL within the record's 32 units.
  f.Face = String(cf.szFaceName, std::find(cf.szFaceName, cf.szFaceName + 32, Char(0)));
  if (longRecord) {
    f.BackColor = cf.crBackColor;
    f.Weight = cf.wWeight;
  }
  return f;
}

void ToRecord(const TRichFormat& f, DWORD same, CHARFORMAT2W& cf, bool longRecord) {
  // The mask keeps only the fields that are uniform over the range and that the record can hold. A
  // short record also loses the automatic back colour effect bit.
  cf.dwMask = same & (longRecord ? CFM_KEPT : (CFM_KEPT & ~(CFM_BACKCOLOR | CFM_WEIGHT)));
  cf.dwEffects = f.Effects & (longRecord ? ~DWORD(0) : ~CFE_AUTOBACKCOLOR);
  cf.yHeight = f.Height;
  cf.yOffset = 0;
  cf.crTextColor = f.Color;
  cf.bCharSet = f.CharSet;
  cf.bPitchAndFamily = 0;
  std::fill(std::begin(cf.szFaceName), std::end(cf.szFaceName), Char(0));
  std::copy_n(f.Face.begin(), std::min<size_t>(f.Face.size(), 31), cf.szFaceName);
  if (longRecord) {
    cf.crBackColor = f.BackColor;
    cf.wWeight = f.Weight;
  }
}

// The record's size decides what it holds; other sizes are refused.
bool RecordKind(LPARAM lp, bool& longRecord) {
  if (!lp) return false;
  // The record's cbSize is its first UINT.
  const UINT size = *reinterpret_cast<const UINT*>(lp);
  if (size != sizeof(CHARFORMATW) && size != sizeof(CHARFORMAT2W)) return false;
  longRecord = size == sizeof(CHARFORMAT2W);
  return true;
}

LRESULT SetCharFormat(HWND h, WPARAM scope, LPARAM lp) {
  RichState* s = StateOf(h);
  bool longRecord = false;
  if (!s || !RecordKind(lp, longRecord)) return 0;
  CHARFORMAT2W cf;
  // Only as many bytes as the caller's record holds are read.
  std::memcpy(&cf, reinterpret_cast<const void*>(lp), longRecord ? sizeof(CHARFORMAT2W) : sizeof(CHARFORMATW));
  DWORD mask = cf.dwMask & CFM_KEPT;
  if (!longRecord) mask &= ~(CFM_BACKCOLOR | CFM_WEIGHT);
  const TRichFormat f = FromRecord(cf, longRecord);
  NotifyOnce once(h);
  int a = 0, b = 0;
  // There are three scopes: the whole text, the selection or word, and otherwise the default
  // format.
  if (scope & SCF_ALL) {
    b = s->Doc.Length();
  } else if (scope & (SCF_SELECTION | SCF_WORD)) {
    a = std::min(s->Anchor, s->Caret);
    b = std::max(s->Anchor, s->Caret);
    // SCF_WORD with nothing selected widens to the word at the caret.
    if ((scope & SCF_WORD) && a == b) std::tie(a, b) = WordAt(s->Doc, a);
    if (a == b) {
      // An empty selection: the next typing takes the format.
      const int base = s->InsertFormat >= 0 ? s->InsertFormat : s->Doc.FormatAt(a);
      // With an empty selection, the typing format is the current one with the requested fields
      // merged in. Setting several fields in a row builds them up.
      s->InsertFormat = s->Doc.Intern(TRichDocument::Merge(s->Doc.Format(base), mask, f));
      // An empty paragraph also takes the format, so its single line shows the new height at once.
      if (s->Doc.Paragraph(s->Doc.Locate(a).first).Text.empty()) s->Doc.ApplyFormat(a, a, mask, f);
      EnsureLayout(*s);
      InvalidateRect(h, nullptr, false);
      PlaceCaret(*s);
      return 1;
    }
  } else {
    // The default format: the text without formats of its own takes it, and new text.
    const int to = s->Doc.Intern(TRichDocument::Merge(s->Doc.Format(s->DefaultFormat), mask, f));
    // Every run still in the old default format moves to the new one, while text formatted on its
    // own keeps its format.
    if (to != s->DefaultFormat) s->Doc.RemapFormat(s->DefaultFormat, to);
    s->DefaultFormat = to;
    s->InsertFormat = -1;
    // Width is reset because the new format may make text narrower.
    s->Width = 0;
    EnsureLayout(*s);
    InvalidateRect(h, nullptr, false);
    UpdateScrollBars(*s);
    PlaceCaret(*s);
    return 1;
  }
  // Only changes to the selection or word are undoable and mark the control modified. SCF_ALL does
  // neither.
  const bool undoable = (scope & (SCF_SELECTION | SCF_WORD)) != 0;
  if (undoable) {
    // Formatting keeps the text's length, so the step replaces b - a positions.
    PushUndo(*s, {a, b - a, s->Doc.Copy(a, b), false});
    s->Redo.clear();
  }
  s->Doc.ApplyFormat(a, b, mask, f);
  // Width is reset only for fields that change character widths.
  if (mask & (CFM_SIZE | CFM_FACE | CFM_BOLD | CFM_WEIGHT | CFM_ITALIC)) s->Width = 0;
  s->InsertFormat = -1;
  EnsureLayout(*s);
  InvalidateRect(h, nullptr, false);
  UpdateScrollBars(*s);
  PlaceCaret(*s);
  if (undoable) {
    s->Modified = true;
    if (s->EventMask & ENM_CHANGE) Command(h, EN_CHANGE);
  }
  return 1;
}

LRESULT GetCharFormat(HWND h, WPARAM scope, LPARAM lp) {
  RichState* s = StateOf(h);
  bool longRecord = false;
  if (!s || !RecordKind(lp, longRecord)) return 0;
  CHARFORMAT2W cf;
  DWORD same = CFM_KEPT;
  TRichFormat f;
  if (scope & SCF_SELECTION) {
    const int a = std::min(s->Anchor, s->Caret), b = std::max(s->Anchor, s->Caret);
    // With an empty selection and a pending typing format, that format is reported with every
    // field the same.
    f = a == b && s->InsertFormat >= 0 ? s->Doc.Format(s->InsertFormat) : s->Doc.ReadFormat(a, b, same);
  } else {
    f = s->Doc.Format(s->DefaultFormat);
  }
  ToRecord(f, same, cf, longRecord);
  cf.cbSize = longRecord ? sizeof(CHARFORMAT2W) : sizeof(CHARFORMATW);
  std::memcpy(reinterpret_cast<void*>(lp), &cf, cf.cbSize);
  // The answer is the mask of fields that are the same over the whole range.
  return LRESULT(cf.dwMask);
}

std::pair<int, int> SelectedParagraphs(RichState& s) {
  const int a = std::min(s.Anchor, s.Caret), b = std::max(s.Anchor, s.Caret);
  // Both ends of the selection map to paragraphs. A selection that ends on a paragraph end
  // includes the paragraph that end closes.
  return {s.Doc.Locate(a).first, s.Doc.Locate(b).first};
}

LRESULT SetParaFormat(HWND h, LPARAM lp) {
  RichState* s = StateOf(h);
  if (!s || !lp) return 0;
  const UINT size = *reinterpret_cast<const UINT*>(lp);
  if (size != sizeof(PARAFORMAT) && size != sizeof(PARAFORMAT2)) return 0;
  PARAFORMAT2 pf;
  std::memcpy(static_cast<void*>(&pf), reinterpret_cast<const void*>(lp), size);
  DWORD mask = pf.dwMask & (PFM_KEPT | PFM_OFFSETINDENT);
  // A short PARAFORMAT has no spacing fields, so they are never set from it.
  if (size == sizeof(PARAFORMAT)) mask &= ~(PFM_SPACEBEFORE | PFM_SPACEAFTER);
  TRichPara para;
  para.Alignment = pf.wAlignment;
  para.StartIndent = pf.dxStartIndent;
  para.RightIndent = pf.dxRightIndent;
  para.Offset = pf.dxOffset;
  para.SpaceBefore = pf.dySpaceBefore;
  para.SpaceAfter = pf.dySpaceAfter;
  NotifyOnce once(h);
  const auto [first, last] = SelectedParagraphs(*s);
  const int a = s->Doc.ParagraphStart(first);
  // The undo copy spans whole paragraphs up to the last one's end, so its fragment carries their
  // paragraph formats back.
  const int b = s->Doc.ParagraphStart(last) + int(s->Doc.Paragraph(last).Text.size());
  PushUndo(*s, {a, b - a, s->Doc.Copy(a, b), false});
  s->Redo.clear();
  s->Doc.ApplyPara(first, last, mask, para);
  s->Width = 0;
  s->Modified = true;
  AfterChange(h);
  return 1;
}

LRESULT GetParaFormat(HWND h, LPARAM lp) {
  RichState* s = StateOf(h);
  if (!s || !lp) return 0;
  const UINT size = *reinterpret_cast<const UINT*>(lp);
  if (size != sizeof(PARAFORMAT) && size != sizeof(PARAFORMAT2)) return 0;
  const auto [first, last] = SelectedParagraphs(*s);
  DWORD same = 0;
  const TRichPara para = s->Doc.ReadPara(first, last, same);
  PARAFORMAT2 pf;
  pf.cbSize = size;
  pf.dwMask = size == sizeof(PARAFORMAT) ? same & ~(PFM_SPACEBEFORE | PFM_SPACEAFTER) : same;
  pf.wAlignment = para.Alignment;
  pf.dxStartIndent = para.StartIndent;
  pf.dxRightIndent = para.RightIndent;
  pf.dxOffset = para.Offset;
  pf.dySpaceBefore = para.SpaceBefore;
  pf.dySpaceAfter = para.SpaceAfter;
  std::memcpy(reinterpret_cast<void*>(lp), static_cast<const void*>(&pf), size);
  return LRESULT(pf.dwMask);
}

// ---- streaming -----------------------------------------------------------------------------

LRESULT StreamIn(HWND h, WPARAM format, LPARAM lp) {
  RichState* s = StateOf(h);
  auto* es = reinterpret_cast<EDITSTREAM*>(lp);
  if (!s || !es || !es->pfnCallback) return 0;
  String text;
  if (!ReadEditStream(*es, format, text)) return 0;
  // With SFF_SELECTION, the stream replaces the selection as one undo step and ignores the length
  // limit. Otherwise it replaces the whole text and clears the undo stacks.
  if (format & SFF_SELECTION) ReplaceSelection(h, text, TStep::New, false);
  else SetAllText(h, text);
  // The count is in UTF-16 units as read, so a CR LF pair counts as two.
  return LRESULT(text.size());
}

LRESULT StreamOut(HWND h, WPARAM format, LPARAM lp) {
  RichState* s = StateOf(h);
  auto* es = reinterpret_cast<EDITSTREAM*>(lp);
  if (!s || !es || !es->pfnCallback) return 0;
  int a = 0, b = s->Doc.Length();
  if (format & SFF_SELECTION) {
    a = std::min(s->Anchor, s->Caret);
    b = std::max(s->Anchor, s->Caret);
  }
  // Only the selection is written when SFF_SELECTION is set. Each paragraph end goes out as CR LF.
  return WriteEditStream(*es, format, s->Doc.Text(a, b));
}

// ---- painting ------------------------------------------------------------------------------

COLORREF BackColor(const RichState& s) { return s.SystemBack ? GetSysColor(COLOR_WINDOW) : s.Back; }

void Paint(RichState& s, HDC dc) {
  EnsureLayout(s);
  TRect client;
  GetClientRect(s.Hwnd, &client);
  const COLORREF back = BackColor(s);
  HBRUSH brush = CreateSolidBrush(back);
  // The whole client area is filled here, which is why WM_ERASEBKGND does nothing.
  FillRect(dc, &client, brush);
  DeleteObject(brush);
  const TRect r = TextRect(s);
  const bool enabled = IsWindowEnabled(s.Hwnd);
  const bool showSel = s.Focused || !s.HideSelection;
  // A hidden selection becomes an empty range, so nothing is drawn as selected.
  const int selA = std::min(s.Anchor, s.Caret), selB = showSel ? std::max(s.Anchor, s.Caret) : selA;
  const COLORREF autoText = GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
  // Drawing is clipped to the text rectangle, so the inset stays background colour.
  HRGN clip = CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom);
  const int saved = SaveDC(dc);
  ExtSelectClipRgn(dc, clip, RGN_AND);
  DeleteObject(clip);
  SetBkMode(dc, TRANSPARENT);
  const int n = s.Doc.ParagraphCount();
  // Painting starts at the last paragraph whose top is at or above the scroll position, and stops
  // after the first paragraph below the view.
  auto it = std::upper_bound(s.Tops.begin(), s.Tops.begin() + n, s.ScrollY);
  for (int p = std::max(0, int(it - s.Tops.begin()) - 1); p < n; ++p) {
    const int top = r.Top + s.Tops[size_t(p)] - s.ScrollY;
    if (top >= r.Bottom) break;
    const TRichParagraph& para = s.Doc.Paragraph(p);
    const int start = s.Doc.ParagraphStart(p);
    for (const TRichLine& l : para.Lines) {
      const int y = top + l.Top;
      if (y >= r.Bottom || y + l.Height <= r.Top) continue;
      int x = r.Left + l.X - s.ScrollX;
      // The paragraph end of a selected stretch shows as a little selected space.
      int sum = 0;
      for (const TRichRun& run : para.Runs) {
        // Each run is cut to the line's part of it. Runs outside the line are skipped, while `sum`
        // keeps track of offsets.
        const int rs = std::max(sum, l.Start), re = std::min(sum + run.Length, l.End);
        sum += run.Length;
        if (re <= rs) continue;
        const TFontEntry& fe = FontFor(s, dc, run.Format);
        const TRichFormat& f = s.Doc.Format(run.Format);
        SelectObject(dc, fe.Font);
        // Pieces: before, inside and after the selection.
        int cuts[4] = {rs, std::clamp(selA - start, rs, re), std::clamp(selB - start, rs, re), re};
        for (int k = 0; k < 3; ++k) {
          const int a = cuts[k], b = cuts[k + 1];
          if (b <= a) continue;
          int w = 0;
          for (int i = a; i < b; ++i) w += para.Advance[size_t(i)];
          const bool selected = k == 1;
          // Runs of different sizes share the line's baseline: the top is the line's ascent less
          // the font's own ascent.
          const int ty = y + l.Ascent - fe.Ascent;
          // A background is filled only for selected text or for text with a back colour of its
          // own. Otherwise the client fill shows through.
          if (selected || !(f.Effects & CFE_AUTOBACKCOLOR)) {
            const TRect cell(x, y, x + w, y + l.Height);
            HBRUSH b2 = CreateSolidBrush(selected ? GetSysColor(COLOR_HIGHLIGHT) : f.BackColor);
            FillRect(dc, &cell, b2);
            DeleteObject(b2);
          }
          SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                           : !enabled || (f.Effects & CFE_AUTOCOLOR) ? autoText : f.Color);
          // Tabs are moved over, not drawn.
          int tx = x;
          for (int i = a; i < b;) {
            int j = i;
            while (j < b && para.Text[size_t(j)] != u'\t') ++j;
            // The advances passed to ExtTextOutW make each glyph land where the layout measured
            // it, and tabs are skipped with their laid-out width.
            if (j > i) ExtTextOutW(dc, tx, ty, 0, nullptr, para.Text.data() + i, UINT(j - i), para.Advance.data() + i);
            for (int k2 = i; k2 < j; ++k2) tx += para.Advance[size_t(k2)];
            if (j < b) tx += para.Advance[size_t(j++)];
            i = j;
          }
          x += w;
        }
      }
      // The mark is drawn only after a paragraph's last line, never for the final paragraph, and
      // only when that paragraph's end lies within the selection.
      if (&l == &para.Lines.back() && p + 1 < n && start + int(para.Text.size()) >= selA &&
          start + int(para.Text.size()) < selB) {
        const TRect mark(x, y, x + MulDiv(4, int(Dpi(s)), 96), y + l.Height);
        HBRUSH b2 = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
        FillRect(dc, &mark, b2);
        DeleteObject(b2);
      }
    }
  }
  if (!s.Ime.Empty()) {
    const TPoint p = PosToPoint(s, s.Caret);
    const TFontEntry& fe = FontFor(s, dc, s.Doc.FormatAt(s.Caret));
    SelectObject(dc, fe.Font);
    SetTextColor(dc, autoText);
    // The composition is drawn at the caret in the typing format, with a one-pixel underline in
    // the text colour.
    ExtTextOutW(dc, p.X, p.Y, 0, nullptr, s.Ime.Text().data(), UINT(s.Ime.Text().size()), nullptr);
    TSize sz;
    GetTextExtentPoint32W(dc, s.Ime.Text().data(), int(s.Ime.Text().size()), &sz);
    const TRect u(p.X, p.Y + sz.cy - 1, p.X + sz.cx, p.Y + sz.cy);
    HBRUSH b2 = CreateSolidBrush(autoText);
    FillRect(dc, &u, b2);
    DeleteObject(b2);
  }
  RestoreDC(dc, saved);
}

// ---- keyboard and mouse --------------------------------------------------------------------

int NextPos(RichState& s, int pos) {
  const int n = s.Doc.Length();
  if (pos >= n) return n;
  ++pos;
  // Moving forward steps over a low surrogate, so the caret never stops inside a pair.
  if (pos < n && IsLowSurrogate(s.Doc[size_t(pos)])) ++pos;
  return pos;
}

int PrevPos(RichState& s, int pos) {
  if (pos <= 0) return 0;
  --pos;
  if (pos > 0 && IsLowSurrogate(s.Doc[size_t(pos)]) && IsHighSurrogate(s.Doc[size_t(pos - 1)])) --pos;
  return pos;
}

int LineStartPos(RichState& s, int pos) {
  const auto [p, k] = LineAt(s, pos);
  return s.Doc.ParagraphStart(p) + s.Doc.Paragraph(p).Lines[size_t(k)].Start;
}

int LineEndPos(RichState& s, int pos) {
  const auto [p, k] = LineAt(s, pos);
  const TRichParagraph& para = s.Doc.Paragraph(p);
  const TRichLine& l = para.Lines[size_t(k)];
  int end = l.End;
  // A wrapped line's End equals the next line's Start, so End moves back one position to stay on
  // this line.
  if (k + 1 < int(para.Lines.size()) && end > l.Start) --end;  // before the wrapped line's break
  return s.Doc.ParagraphStart(p) + end;
}

int VerticalMove(RichState& s, int pos, int dy) {
  int height = 0;
  const TPoint p = PosToPoint(s, pos, &height);
  // A negative dy probes above the line's top. A positive dy probes below its bottom. So ±1
  // reaches the neighbouring line, and a page moves by that many pixels.
  return PointToPos(s, {p.X, dy < 0 ? p.Y + dy : p.Y + height + dy - 1});
}

void ToggleEffect(HWND h, DWORD effect) {
  RichState* s = StateOf(h);
  if (!s) return;
  CHARFORMAT2W cf;
  GetCharFormat(h, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
  // The effect counts as on only when it is uniform over the selection and set. Otherwise it is
  // switched on.
  const bool on = (cf.dwMask & effect) && (cf.dwEffects & effect);
  cf.dwMask = effect;
  cf.dwEffects = on ? 0 : effect;
  SetCharFormat(h, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
}

void KeyDown(HWND h, WPARAM vk) {
  RichState* s = StateOf(h);
  if (!s) return;
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  const bool hasSel = s->Anchor != s->Caret;
  int pos = s->Caret;
  switch (vk) {
    case VK_LEFT:
      // Left or Right without Shift or Ctrl collapses a selection to its near edge instead of
      // moving.
      if (!shift && hasSel && !ctrl) pos = std::min(s->Anchor, s->Caret);
      else pos = ctrl ? WordLeftIn(s->Doc, pos) : PrevPos(*s, pos);
      break;
    case VK_RIGHT:
      if (!shift && hasSel && !ctrl) pos = std::max(s->Anchor, s->Caret);
      else pos = ctrl ? WordRightIn(s->Doc, pos) : NextPos(*s, pos);
      break;
    case VK_HOME: pos = ctrl ? 0 : LineStartPos(*s, pos); break;
    case VK_END: pos = ctrl ? s->Doc.Length() : LineEndPos(*s, pos); break;
    case VK_UP: pos = VerticalMove(*s, pos, -1); break;
    case VK_DOWN: pos = VerticalMove(*s, pos, 1); break;
    case VK_PRIOR:
    case VK_NEXT: {
      const int page = std::max(1, TextRect(*s).Height());
      const int dy = vk == VK_PRIOR ? -page : page;
      pos = VerticalMove(*s, pos, dy);
      // Page keys move the caret by a page and also scroll the view by a page.
      ScrollTo(h, s->ScrollX, s->ScrollY + dy);
      if (!(s = StateOf(h))) return;
      break;
    }
    case VK_DELETE:
      if (ReadOnly(*s)) return;
      if (shift) {
        SendMessageW(h, WM_CUT, 0, 0);
      } else {
        // With no selection, Delete first selects the next position, or the next word with Ctrl,
        // and then deletes it.
        if (!hasSel) s->Anchor = ctrl ? WordRightIn(s->Doc, s->Caret) : NextPos(*s, s->Caret);
        ReplaceSelection(h, u"", TStep::New);
      }
      return;
    case VK_INSERT:
      if (ctrl) SendMessageW(h, WM_COPY, 0, 0);
      else if (shift) SendMessageW(h, WM_PASTE, 0, 0);
      return;
    case 'B':
    case 'I':
    case 'U':
      if (ctrl && !shift && !ReadOnly(*s))
        ToggleEffect(h, vk == 'B' ? CFE_BOLD : vk == 'I' ? CFE_ITALIC : CFE_UNDERLINE);
      return;
    default: return;
  }
  // With Shift, the anchor stays and only the caret moves.
  SetSelection(h, shift ? s->Anchor : pos, pos);
}

void CharTyped(HWND h, Char c) {
  RichState* s = StateOf(h);
  if (!s) return;
  // Ctrl+B, I and U format (their characters arrive after the key).
  if (GetKeyState(VK_CONTROL) < 0 && (c == 0x02 || c == 0x09 || c == 0x15)) return;
  switch (const TEditCommand command = ControlCharCommand(c)) {
    case TEditCommand::SelectAll: SetSelection(h, 0, s->Doc.Length()); return;
    case TEditCommand::None: break;
    default: SendEditCommand(h, command); return;
  }
  if (ReadOnly(*s)) {
    if (c >= 0x20 || c == 0x08) MessageBeep(0);
    return;
  }
  if (c == 0x08 || c == 0x7F) {
    // 0x08 removes the previous position. 0x7F removes back to the start of the word.
    if (s->Anchor == s->Caret) s->Anchor = c == 0x7F ? WordLeftIn(s->Doc, s->Caret) : PrevPos(*s, s->Caret);
    ReplaceSelection(h, u"", TStep::New);
    return;
  }
  String text;
  if (c == 0x0D || c == 0x0A) {
    if (!(StyleOf(*s) & ES_MULTILINE)) return;
    // Enter in either form inserts a paragraph end, stored as a single CR. A single-line control
    // ignores it.
    text = u"\r";
  } else if (c == 0x09) {
    text = u"\t";
  } else if (c < 0x20) {
    return;
  } else {
    text = s->Typed.Take(c);
    // An empty result from Take means there is nothing to insert yet.
    if (text.empty()) return;
  }
  if (!IsHighSurrogate(c) && !IsLowSurrogate(c)) s->Typed.Reset();
  ReplaceSelection(h, text, TStep::Typing);
}

// Asks the parent whether a key or mouse message may be handled (EN_MSGFILTER).
bool Filtered(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  RichState* s = StateOf(h);
  if (!s) return true;
  const bool key = msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_CHAR || msg == WM_SYSKEYDOWN;
  const bool mouse = (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST);
  // The parent is asked only for key or mouse messages whose event group is enabled in the mask.
  if (!((key && (s->EventMask & ENM_KEYEVENTS)) || (mouse && (s->EventMask & ENM_MOUSEEVENTS)))) return false;
  MSGFILTER mf;
  mf.msg = msg;
  mf.wParam = wp;
  mf.lParam = lp;
  const LRESULT r = NotifyParent(h, mf.nmhdr, EN_MSGFILTER);
  // A nonzero answer from the parent, or a window destroyed while the parent handled it, drops the
  // message.
  return r != 0 || !StateOf(h);
}

void OnMouse(HWND h, UINT msg, LPARAM lp) {
  RichState* s = StateOf(h);
  if (!s) return;
  const TPoint p = LParamToPoint(lp);
  if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) {
    // Focus is taken before hit-testing. The state is looked up again because focus messages may
    // notify the parent.
    if (GetFocus() != h) {
      SetFocus(h);
      if (!(s = StateOf(h))) return;
    }
    const int pos = PointToPos(*s, p);
    if (msg == WM_LBUTTONDBLCLK) {
      const auto [a, b] = WordAt(s->Doc, pos);
      SetSelection(h, a, b);
      return;
    }
    SetSelection(h, GetKeyState(VK_SHIFT) < 0 ? s->Anchor : pos, pos);
    if (!(s = StateOf(h))) return;
    s->Tracking = true;
    // The mouse is captured so that dragging outside the window keeps extending the selection
    // until the button is released.
    SetCapture(h);
    return;
  }
  if (!s->Tracking) return;
  if (msg == WM_MOUSEMOVE) {
    SetSelection(h, s->Anchor, PointToPos(*s, p));
    return;
  }
  if (msg == WM_LBUTTONUP) {
    s->Tracking = false;
    if (GetCapture() == h) ReleaseCapture();
  }
}

void OnScroll(HWND h, UINT msg, WPARAM wp) {
  RichState* s = StateOf(h);
  if (!s) return;
  const bool vert = msg == WM_VSCROLL;
  const TRect r = TextRect(*s);
  // A scroll line is 16 pixels at 96 dpi and is scaled with the dpi.
  const int line = MulDiv(16, int(Dpi(*s)), 96);
  const int page = std::max(1, vert ? r.Height() : r.Width());
  const int pos = vert ? s->ScrollY : s->ScrollX;
  int target = pos;
  switch (LOWORD(wp)) {
    case SB_LINEUP: target -= line; break;
    case SB_LINEDOWN: target += line; break;
    case SB_PAGEUP: target -= page; break;
    case SB_PAGEDOWN: target += page; break;
    case SB_TOP: target = 0; break;
    // The target is far past the end. ScrollTo clamps it to the last page.
    case SB_BOTTOM: target = 0x3FFFFFFF; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SCROLLINFO si;
      si.fMask = SIF_TRACKPOS | SIF_POS;
      // HIWORD holds only 16 bits, so the full position from GetScrollInfo replaces it when that
      // call succeeds.
      target = HIWORD(wp);
      if (GetScrollInfo(h, vert ? SB_VERT : SB_HORZ, &si))
        target = LOWORD(wp) == SB_THUMBTRACK ? si.nTrackPos : si.nPos;
      break;
    }
    default: return;
  }
  if (vert) ScrollTo(h, s->ScrollX, target);
  else ScrollTo(h, target, s->ScrollY);
  if ((s = StateOf(h))) PlaceCaret(*s);
}

void SetFocusState(HWND h, bool focused) {
  RichState* s = StateOf(h);
  if (!s) return;
  s->Focused = focused;
  if (focused) {
    PlaceCaret(*s);
  } else {
    s->Tracking = false;
    // Losing focus also ends any drag and destroys the caret, and the repaint applies
    // HideSelection.
    DestroyCaret();
  }
  InvalidateRect(h, nullptr, false);
  Command(h, focused ? EN_SETFOCUS : EN_KILLFOCUS);
}

// WM_SETFONT: the font's face, size and style become the default format (text formatted on
// its own keeps its format).
void ApplyWindowFont(HWND h, HFONT font) {
  LOGFONTW lf;
  if (!font || !GetObject(font, &lf)) return;
  CHARFORMAT2W cf;
  cf.dwMask = CFM_FACE | CFM_SIZE | CFM_CHARSET | CFM_BOLD | CFM_ITALIC;
  // A negative lfHeight is the character height. A positive one is taken at three quarters. Zero
  // gives 11 pixels.
  const int height = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight > 0 ? MulDiv(lf.lfHeight, 3, 4) : 11;
  // A stock font's height is for 96 dpi; another font's is in the window's pixels.
  const RichState* s = StateOf(h);
  const int dpi = font->Stock || !s ? 96 : int(Dpi(*s));
  // For example, a stock font with lfHeight -11 at 96 dpi gives MulDiv(11, 1440, 96) = 165 twips,
  // the default height.
  cf.yHeight = MulDiv(height, 1440, dpi);
  cf.bCharSet = lf.lfCharSet;
  // A weight of 600 or more counts as bold.
  cf.dwEffects = (lf.lfWeight >= 600 ? CFE_BOLD : 0) | (lf.lfItalic ? CFE_ITALIC : 0);
  std::copy_n(lf.lfFaceName, 31, cf.szFaceName);
  SetCharFormat(h, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf));
}

}  // namespace

LRESULT RichEditWindowProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    // The state is made at WM_NCCREATE, so every later message, including WM_CREATE, finds it.
    auto st = std::make_unique<RichState>();
    st->Hwnd = h;
    States()[h] = std::move(st);
    return DefWindowProcW(h, msg, wp, lp);
  }
  RichState* s = StateOf(h);
  // Messages that arrive before WM_NCCREATE or after WM_NCDESTROY have no state and go to
  // DefWindowProcW.
  if (!s) return DefWindowProcW(h, msg, wp, lp);
  switch (msg) {
    case WM_CREATE: {
      s->HideSelection = !(GetWindowLongPtrW(h, GWL_STYLE) & ES_NOHIDESEL);
      const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lp);
      // A window name becomes the initial text. Otherwise the single empty paragraph is laid out.
      if (cs && cs->lpszName && *cs->lpszName) SetAllText(h, cs->lpszName);
      else RelayoutAll(*s);
      if ((s = StateOf(h))) UpdateScrollBars(*s);
      return 0;
    }
    case WM_NCDESTROY: {
      // The default handling runs first, and only then is the state erased.
      LRESULT r = DefWindowProcW(h, msg, wp, lp);
      States().erase(h);
      return r;
    }
    // A new size or dpi changes the wrap width and the font sizes, so everything is laid out again
    // and the scroll is clamped to the new range.
    case WM_SIZE:
    case WM_DPICHANGED_AFTERPARENT:
      RelayoutAll(*s);
      s->ScrollY = std::min(s->ScrollY, MaxScrollY(*s));
      s->ScrollX = std::min(s->ScrollX, MaxScrollX(*s));
      UpdateScrollBars(*s);
      InvalidateRect(h, nullptr, false);
      PlaceCaret(*s);
      return 0;
    case WM_SETTEXT: SetAllText(h, lp ? StringView(reinterpret_cast<const Char*>(lp)) : StringView()); return 1;
    case WM_GETTEXT: {
      if (wp == 0 || !lp) return 0;
      // wParam counts the terminator, so at most wp - 1 units are copied.
      const String t = s->Doc.Text(0, std::min<int>(s->Doc.Length(), int(wp) - 1));
      auto* buf = reinterpret_cast<Char*>(lp);
      std::copy(t.begin(), t.end(), buf);
      buf[t.size()] = 0;
      return LRESULT(t.size());
    }
    case WM_GETTEXTLENGTH: return s->Doc.Length();
    case WM_SETFONT:
      ApplyWindowFont(h, reinterpret_cast<HFONT>(wp));
      // With the redraw flag clear, the invalidation caused by the format change is validated
      // away.
      if (!LOWORD(lp) && (s = StateOf(h))) ValidateRect(h, nullptr);
      return 0;
    case WM_GETDLGCODE: {
      LRESULT r = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      // A multiline control keeps Enter and Tab instead of letting the dialog take them.
      if (GetWindowLongPtrW(h, GWL_STYLE) & ES_MULTILINE) r |= DLGC_WANTALLKEYS;
      return r;
    }
    case WM_ERASEBKGND: return 1;  // the paint fills the whole client
    case WM_PAINT:
      PaintClientMessage(h, wp, [&](HDC dc) { Paint(*s, dc); });
      return 0;
    case WM_PRINTCLIENT: Paint(*s, reinterpret_cast<HDC>(wp)); return 0;
    case WM_ENABLE: InvalidateRect(h, nullptr, false); return 0;
    case WM_SETFOCUS: SetFocusState(h, true); return 0;
    case WM_KILLFOCUS: SetFocusState(h, false); return 0;
    case WM_KEYDOWN:
      if (Filtered(h, msg, wp, lp)) return 0;
      // F1 goes to default handling so that it can still ask for help.
      if (wp == VK_F1) return DefWindowProcW(h, msg, wp, lp);
      KeyDown(h, wp);
      return 0;
    case WM_KEYUP:
      if (Filtered(h, msg, wp, lp)) return 0;
      return DefWindowProcW(h, msg, wp, lp);
    case WM_CHAR:
      if (Filtered(h, msg, wp, lp)) return 0;
      CharTyped(h, Char(wp));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
      if (Filtered(h, msg, wp, lp)) return 0;
      OnMouse(h, msg, lp);
      return 0;
    case WM_CAPTURECHANGED:
      // Losing capture to another window ends the drag.
      if (reinterpret_cast<HWND>(lp) != h) s->Tracking = false;
      return 0;
    case WM_VSCROLL:
    case WM_HSCROLL: OnScroll(h, msg, wp); return 0;
    case WM_MOUSEWHEEL: {
      if (Filtered(h, msg, wp, lp)) return 0;
      // Touch-pad fractions add up: three lines per whole notch.
      s->WheelRest += GET_WHEEL_DELTA_WPARAM(wp);
      // For example, three deltas of 40 make one notch of 120, which scrolls up 3 × 16 = 48 pixels
      // at 96 dpi.
      const int notches = s->WheelRest / 120;
      s->WheelRest -= notches * 120;
      if (notches) ScrollTo(h, s->ScrollX, s->ScrollY - notches * 3 * MulDiv(16, int(Dpi(*s)), 96));
      if ((s = StateOf(h))) PlaceCaret(*s);
      return 0;
    }
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_COMPOSITION:
    case WM_IME_ENDCOMPOSITION:
      s->Ime.Handle(msg, lp);
      InvalidateRect(h, nullptr, false);
      PlaceCaret(*s);
      return 0;
    case WM_CUT:
      if (ReadOnly(*s) || s->Anchor == s->Caret) return 0;
      SendMessageW(h, WM_COPY, 0, 0);
      ReplaceSelection(h, u"", TStep::New);
      return 0;
    case WM_COPY:
      if (s->Anchor != s->Caret)
        PutClipboardText(h, s->Doc.Text(std::min(s->Anchor, s->Caret), std::max(s->Anchor, s->Caret)));
      return 0;
    case WM_PASTE:
      if (!ReadOnly(*s)) ReplaceSelection(h, ReadClipboardText(h), TStep::New);
      return 0;
    case WM_CLEAR:
      if (!ReadOnly(*s) && s->Anchor != s->Caret) ReplaceSelection(h, u"", TStep::New);
      return 0;
    case EM_CANPASTE: return IsClipboardFormatAvailable(CF_UNICODETEXT);
    case WM_UNDO:
    case EM_UNDO: return UndoRedo(h, false);
    case EM_REDO: return UndoRedo(h, true);
    case EM_CANUNDO: return !s->Undo.empty();
    case EM_CANREDO: return !s->Redo.empty();
    case EM_EMPTYUNDOBUFFER:
      s->Undo.clear();
      s->Redo.clear();
      s->TypingRun = false;
      return 0;
    case EM_SETUNDOLIMIT:
      // The new limit trims both stacks, oldest steps first. A limit of 0 empties them.
      s->UndoLimit = int(std::min<WPARAM>(wp, 0x7FFFFFFF));
      while (int(s->Undo.size()) > s->UndoLimit) s->Undo.pop_front();
      while (int(s->Redo.size()) > s->UndoLimit) s->Redo.pop_front();
      return s->UndoLimit;
    case EM_GETSEL: {
      const int a = std::min(s->Anchor, s->Caret), b = std::max(s->Anchor, s->Caret);
      if (wp) *reinterpret_cast<DWORD*>(wp) = DWORD(a);
      if (lp) *reinterpret_cast<DWORD*>(lp) = DWORD(b);
      // The packed return value is clamped to 0xFFFF per half. The pointers receive the full
      // positions.
      return MAKELONG(WORD(std::min(a, 0xFFFF)), WORD(std::min(b, 0xFFFF)));
    }
    case EM_SETSEL: {
      const int n = s->Doc.Length();
      int a = int(wp), b = int(lp);
      // A negative start clears the selection and leaves the caret where it is.
      if (a < 0) {
        SetSelection(h, s->Caret, s->Caret);  // -1: no selection
        return 0;
      }
      // An end of -1, or one past the text, means the end of the text.
      if (b < 0 || b > n) b = n;
      SetSelection(h, a, b);
      return 0;
    }
    case EM_EXGETSEL: {
      if (auto* cr = reinterpret_cast<CHARRANGE*>(lp))
        *cr = {std::min(s->Anchor, s->Caret), std::max(s->Anchor, s->Caret)};
      return 0;
    }
    case EM_EXSETSEL: {
      const auto* cr = reinterpret_cast<const CHARRANGE*>(lp);
      if (!cr) return 0;
      const int n = s->Doc.Length();
      if (cr->cpMin < 0) SetSelection(h, s->Caret, s->Caret);
      else SetSelection(h, cr->cpMin, cr->cpMax < 0 ? n : cr->cpMax);
      if (!(s = StateOf(h))) return 0;
      return std::max(s->Anchor, s->Caret);
    }
    case EM_REPLACESEL:
      ReplaceSelection(h, lp ? StringView(reinterpret_cast<const Char*>(lp)) : StringView(),
                       wp ? TStep::New : TStep::None, false);
      return 0;
    case EM_GETSELTEXT: {
      if (!lp) return 0;
      const String t = s->Doc.Text(std::min(s->Anchor, s->Caret), std::max(s->Anchor, s->Caret));
      auto* buf = reinterpret_cast<Char*>(lp);
      std::copy(t.begin(), t.end(), buf);
      buf[t.size()] = 0;
      return LRESULT(t.size());
    }
    case EM_GETTEXTRANGE: {
      auto* tr = reinterpret_cast<TEXTRANGEW*>(lp);
      if (!tr || !tr->lpstrText) return 0;
      const int n = s->Doc.Length();
      const int a = std::clamp(int(tr->chrg.cpMin), 0, n);
      // A negative end means the end of the text. An end before the start gives an empty range.
      const int b = tr->chrg.cpMax < 0 ? n : std::clamp(int(tr->chrg.cpMax), a, n);
      const String t = s->Doc.Text(a, b);
      std::copy(t.begin(), t.end(), tr->lpstrText);
      tr->lpstrText[t.size()] = 0;
      return LRESULT(t.size());
    }
    case EM_FINDTEXTEXW: return FindInDocument(s->Doc, wp, reinterpret_cast<FINDTEXTEXW*>(lp));
    case EM_FINDTEXTW: {
      auto* ft = reinterpret_cast<FINDTEXTEXW*>(lp);  // the same record without the match
      if (!ft) return -1;
      // The match range is written to a local copy, so the caller's record is read but never
      // written.
      FINDTEXTEXW copy;
      copy.chrg = ft->chrg;
      copy.lpstrText = ft->lpstrText;
      return FindInDocument(s->Doc, wp, &copy);
    }
    case EM_GETMODIFY: return s->Modified;
    case EM_SETMODIFY: s->Modified = wp != 0; return 0;
    case EM_LIMITTEXT:
    case EM_EXLIMITTEXT: {
      const WPARAM v = msg == EM_EXLIMITTEXT ? WPARAM(lp) : wp;
      // A limit of 0 means the largest limit. Larger values are capped at it.
      s->Limit = v == 0 ? EDIT_MAX_LIMIT : int(std::min<WPARAM>(v, EDIT_MAX_LIMIT));
      return 0;
    }
    case EM_GETLIMITTEXT: return s->Limit;
    case EM_SETREADONLY: {
      const LONG_PTR st = GetWindowLongPtrW(h, GWL_STYLE);
      SetWindowLongPtrW(h, GWL_STYLE, wp ? st | ES_READONLY : st & ~LONG_PTR(ES_READONLY));
      return 1;
    }
    case EM_HIDESELECTION:
      s->HideSelection = wp != 0;
      InvalidateRect(h, nullptr, false);
      return 0;
    case EM_SELECTIONTYPE: {
      const int len = std::abs(s->Anchor - s->Caret);
      return len == 0 ? SEL_EMPTY : len > 1 ? SEL_TEXT | SEL_MULTICHAR : SEL_TEXT;
    }
    case EM_GETLINECOUNT: return LineCount(*s);
    case EM_LINEINDEX: {
      // A negative line index means the caret's line. An index past the last line answers -1.
      const int line = int(wp) < 0 ? GlobalLine(*s, s->Caret) : int(wp);
      if (line >= LineCount(*s)) return -1;
      const auto [p, k] = LineByIndex(*s, line);
      return s->Doc.ParagraphStart(p) + s->Doc.Paragraph(p).Lines[size_t(k)].Start;
    }
    case EM_LINELENGTH: {
      const int pos = int(wp) < 0 ? s->Caret : std::min(int(wp), s->Doc.Length());
      const auto [p, k] = LineAt(*s, pos);
      const TRichLine& l = s->Doc.Paragraph(p).Lines[size_t(k)];
      // The length counts every unit the line holds, including a wrapped line's trailing space.
      return l.End - l.Start;
    }
    case EM_LINEFROMCHAR:
    case EM_EXLINEFROMCHAR: {
      const int pos = msg == EM_EXLINEFROMCHAR ? int(lp) : int(wp);
      return GlobalLine(*s, pos < 0 ? std::min(s->Anchor, s->Caret) : pos);
    }
    case EM_GETLINE: {
      if (!lp || int(wp) >= LineCount(*s) || int(wp) < 0) return 0;
      auto* buf = reinterpret_cast<Char*>(lp);
      // The buffer's first WORD gives its capacity in characters. The line is copied without a
      // terminator.
      const int room = *reinterpret_cast<const WORD*>(lp);
      const auto [p, k] = LineByIndex(*s, int(wp));
      const TRichParagraph& para = s->Doc.Paragraph(p);
      const TRichLine& l = para.Lines[size_t(k)];
      const int n = std::min(room, l.End - l.Start);
      std::copy_n(para.Text.data() + l.Start, n, buf);
      return n;
    }
    // The first visible line is the one at the top-left corner of the text area.
    case EM_GETFIRSTVISIBLELINE: return GlobalLine(*s, PointToPos(*s, {TextRect(*s).Left, TextRect(*s).Top}));
    case EM_POSFROMCHAR: {
      // The point record comes in wParam, the position in lParam.
      auto* pt = reinterpret_cast<TPoint*>(wp);
      if (!pt) return 0;
      *pt = PosToPoint(*s, std::clamp(int(lp), 0, s->Doc.Length()));
      return 0;
    }
    case EM_CHARFROMPOS: {
      const auto* pt = reinterpret_cast<const TPoint*>(lp);
      return pt ? PointToPos(*s, *pt) : 0;
    }
    case EM_SCROLLCARET: ScrollToCaret(h); return 0;
    case EM_LINESCROLL: {
      const int line = MulDiv(16, int(Dpi(*s)), 96);
      ScrollTo(h, s->ScrollX + int(wp) * line, s->ScrollY + int(lp) * line);
      return 1;
    }
    case EM_SCROLL: {
      const int before = s->ScrollY;
      OnScroll(h, WM_VSCROLL, wp);
      if (!(s = StateOf(h))) return 0;
      // The high word is always 1. The low word tells whether the vertical scroll moved.
      return MAKELONG(WORD(s->ScrollY != before ? 1 : 0), 1);
    }
    case EM_GETCHARFORMAT: return GetCharFormat(h, wp, lp);
    case EM_SETCHARFORMAT: return SetCharFormat(h, wp, lp);
    case EM_GETPARAFORMAT: return GetParaFormat(h, lp);
    case EM_SETPARAFORMAT: return SetParaFormat(h, lp);
    case EM_SETBKGNDCOLOR: {
      const COLORREF old = BackColor(*s);
      // A nonzero wParam selects the system window colour. The answer is the previously effective
      // colour.
      s->SystemBack = wp != 0;
      s->Back = COLORREF(lp);
      InvalidateRect(h, nullptr, false);
      return LRESULT(old);
    }
    case EM_GETEVENTMASK: return s->EventMask;
    case EM_SETEVENTMASK: {
      const DWORD old = s->EventMask;
      s->EventMask = DWORD(lp);
      // What is told from now on starts from the present state.
      s->Notified = {std::min(s->Anchor, s->Caret), std::max(s->Anchor, s->Caret)};
      return old;
    }
    case EM_REQUESTRESIZE: {
      // Clearing RequestedHeight and enabling the event for one Settle forces a single
      // EN_REQUESTRESIZE, after which the caller's mask is put back.
      s->RequestedHeight = -1;
      const DWORD mask = s->EventMask;
      s->EventMask |= ENM_REQUESTRESIZE;
      Settle(h);
      if ((s = StateOf(h))) s->EventMask = mask;
      return 0;
    }
    case EM_SETTARGETDEVICE:
      // A nonzero line width turns wrapping off.
      s->NoWrap = lp != 0;
      RelayoutAll(*s);
      UpdateScrollBars(*s);
      InvalidateRect(h, nullptr, false);
      return 1;
    case EM_EXPORTDOCUMENT:
      if (auto* f = reinterpret_cast<TRichFragment*>(lp)) *f = s->Doc.Export(0, s->Doc.Length());
      return lp != 0;
    case EM_IMPORTDOCUMENT: {
      const auto* f = reinterpret_cast<const TRichFragment*>(lp);
      if (!f) return 0;
      // The text is emptied first so that undo, scroll and typing state are reset, and then the
      // fragment is pasted with its formats. The result starts unmodified.
      SetAllText(h, u"");
      if (!(s = StateOf(h))) return 0;
      NotifyOnce once(h);
      s->Doc.Paste(0, s->Doc.Length(), *f);
      s->Width = 0;
      AfterChange(h);
      if ((s = StateOf(h))) s->Modified = false;
      return 1;
    }
    case EM_STREAMIN: return StreamIn(h, wp, lp);
    case EM_STREAMOUT: return StreamOut(h, wp, lp);
    case EM_SETMARGINS:
    case EM_GETMARGINS:
    // These are accepted and answer 0 with no effect.
    case EM_FMTLINES: return 0;
    default: break;
  }
  return DefWindowProcW(h, msg, wp, lp);
}

}  // namespace vcl
