// The "EDIT" window class, single- and multi-line: text, selection and caret, keyboard and
// mouse editing, clipboard, single-level undo, line layout with word wrap (re-laid out only
// around a change), scrolling and scroll bars, painting in the colours the parent answers to
// WM_CTLCOLOREDIT / WM_CTLCOLORSTATIC, and the context menu.
#include <algorithm>
#include <cwctype>
#include <map>
#include <memory>
#include <vector>

#include "host/gdi/GdiDraw.h"
#include "host/gdi/GdiInternal.h"
#include "host/gdi/GdiText.h"
#include "host/win/PaintMessage.h"
#include "host/win/WinEvent.h"
#include "host/win/ctl/Edit.h"
#include "host/win/ctl/EditShared.h"
#include "host/win/ctl/Menus.h"

namespace vcl {

namespace {

constexpr UINT_PTR kScrollTimer = 0xE0;

// The text of an edit, held with a gap at the place of the last change: a change moves only
// the characters between the previous change and this one, so typing costs the same in a long
// text as in a short one.
class TextBuffer {
 public:
  size_t size() const { return FBuf.size() - FGapLength; }
  bool empty() const { return size() == 0; }
  Char operator[](size_t i) const { return FBuf[i < FGapStart ? i : i + FGapLength]; }

  // Copies the `n` characters at `pos` (both within the text) to `out`.
  void CopyTo(size_t pos, size_t n, Char* out) const {
    const size_t before = pos < FGapStart ? std::min(n, FGapStart - pos) : 0;
    std::copy_n(FBuf.data() + pos, before, out);
    std::copy_n(FBuf.data() + pos + before + FGapLength, n - before, out + before);
  }
  String substr(size_t pos, size_t n) const {
    n = std::min(n, size() - std::min(pos, size()));
    String r(n, Char(0));
    CopyTo(pos, n, r.data());
    return r;
  }
  String str() const { return substr(0, size()); }

  void assign(StringView text) {
    FBuf.assign(text.begin(), text.end());
    FGapStart = FBuf.size();
    FGapLength = 0;
  }
  // Replaces the `n` characters at `pos` with `text`.
  void replace(size_t pos, size_t n, StringView text) {
    MoveGap(pos);
    FGapLength += n;
    if (text.size() > FGapLength) Grow(text.size());
    std::copy(text.begin(), text.end(), FBuf.begin() + std::ptrdiff_t(FGapStart));
    FGapStart += text.size();
    FGapLength -= text.size();
  }

 private:
  void MoveGap(size_t pos) {
    Char* b = FBuf.data();
    if (pos < FGapStart) std::copy_backward(b + pos, b + FGapStart, b + FGapStart + FGapLength);
    else if (pos > FGapStart) std::copy(b + FGapStart + FGapLength, b + pos + FGapLength, b + FGapStart);
    FGapStart = pos;
  }
  // Widens the gap to hold at least `need` characters, with room for further typing.
  void Grow(size_t need) {
    const size_t gap = std::max(need, std::max<size_t>(64, size() / 8));
    const size_t tail = FBuf.size() - FGapStart - FGapLength;
    std::vector<Char> grown(FGapStart + gap + tail);
    std::copy_n(FBuf.begin(), FGapStart, grown.begin());
    std::copy_n(FBuf.end() - std::ptrdiff_t(tail), tail, grown.end() - std::ptrdiff_t(tail));
    FBuf = std::move(grown);
    FGapLength = gap;
  }

  std::vector<Char> FBuf;
  size_t FGapStart = 0;
  size_t FGapLength = 0;
};

struct Line {
  int Start = 0;
  int End = 0;    // excluding the line break
  int Next = 0;   // start of the following line
  int Width = -1;  // the drawn width once measured for the horizontal bar (-1: not yet)
};

// The laid-out lines. A change of the text moves every line after it; that move is kept
// pending for the lines from FShiftFrom on and settled only over the lines between one change
// and the next, so typing in one place does not rewrite all the lines below it.
class LineTable {
 public:
  size_t size() const { return FLines.size(); }
  bool empty() const { return FLines.empty(); }
  Line operator[](size_t i) const {
    Line l = FLines[i];
    if (i >= FShiftFrom) Move(l, FShift);
    return l;
  }
  void clear() {
    FLines.clear();
    FShiftFrom = 0;
    FShift = 0;
  }
  // Appends a line after the last (the lines are laid out from the start).
  void push_back(const Line& l) {
    Line stored = l;
    if (FLines.size() >= FShiftFrom) Move(stored, -FShift);
    FLines.push_back(stored);
  }
  void SetWidth(size_t i, int width) { FLines[i].Width = width; }

  // The last line starting at or before `pos` (0 before the first).
  int LineOf(int pos) const {
    size_t lo = 0, hi = FLines.size();
    while (lo < hi) {
      size_t mid = (lo + hi) / 2;
      if ((*this)[mid].Start <= pos) lo = mid + 1;
      else hi = mid;
    }
    return std::max(0, int(lo) - 1);
  }
  // The first line starting at or after `pos` (the count when none does).
  int FirstFrom(int pos) const {
    size_t lo = 0, hi = FLines.size();
    while (lo < hi) {
      size_t mid = (lo + hi) / 2;
      if ((*this)[mid].Start < pos) lo = mid + 1;
      else hi = mid;
    }
    return int(lo);
  }

  // Puts `fresh` in place of the lines [first, kept) and moves the lines after them by `delta`.
  void Splice(int first, int kept, const std::vector<Line>& fresh, int delta) {
    const auto f = size_t(first), k = size_t(kept);
    // The lines before the change become exact; those from the change on carry the combined
    // move, settled back over the stretch between the pending start and the change.
    if (FShiftFrom < f) Settle(FShiftFrom, f, FShift);
    else if (FShiftFrom > k) Settle(k, FShiftFrom, -FShift);
    FShift += delta;
    const size_t common = std::min(k - f, fresh.size());
    std::copy_n(fresh.begin(), common, FLines.begin() + std::ptrdiff_t(f));
    if (fresh.size() > common)
      FLines.insert(FLines.begin() + std::ptrdiff_t(f + common), fresh.begin() + std::ptrdiff_t(common),
                    fresh.end());
    else if (k - f > common)
      FLines.erase(FLines.begin() + std::ptrdiff_t(f + common), FLines.begin() + std::ptrdiff_t(k));
    FShiftFrom = f + fresh.size();
  }

 private:
  static void Move(Line& l, int by) {
    l.Start += by;
    l.End += by;
    l.Next += by;
  }
  void Settle(size_t from, size_t to, int by) {
    for (size_t i = from; i < to && i < FLines.size(); ++i) Move(FLines[i], by);
  }

  std::vector<Line> FLines;
  size_t FShiftFrom = 0;  // the lines from here on are stored FShift short of their place
  int FShift = 0;
};

// The rows a change of the text touched: lines [First, First + Count) are new; with
// `Shifted` the lines after them moved up or down as well.
struct LineChange {
  int First = 0;
  int Count = 0;
  bool Shifted = true;
};

struct EditState {
  HWND Hwnd = nullptr;
  TextBuffer Text;
  int Anchor = 0;
  int Caret = 0;
  int Limit = EDIT_DEFAULT_LIMIT;
  bool Modified = false;
  // Single-level undo: the last undoable change put UndoInserted characters at UndoPos in
  // place of UndoRemoved.
  bool CanUndo = false;
  int UndoPos = 0;
  int UndoInserted = 0;
  String UndoRemoved;
  bool TypingRun = false;  // the next typed character joins the undo step
  int TypingEnd = -1;
  Char PasswordChar = 0;
  TSurrogateJoin Typed;  // a surrogate pair typed as two WM_CHAR
  HFONT Font = nullptr;
  int MarginLeft = 0, MarginRight = 0;
  bool FontMarginLeft = true, FontMarginRight = true;  // EC_USEFONTINFO for that side
  bool RectSet = false;
  TRect Format;  // the formatting rectangle
  int LineHeight = 13;
  int ScrollX = 0;
  int TopLine = 0;
  LineTable Lines;
  int Widest = -1;  // the widest line's width, -1 while unknown
  bool Focused = false;
  bool Tracking = false;
  TImeComposition Ime;  // the IME composition shown at the caret
  HWND Creator = nullptr;  // the window named at creation: an owned pop-up edit notifies it
};

std::map<HWND, std::unique_ptr<EditState>>& States() {
  static std::map<HWND, std::unique_ptr<EditState>> m;
  return m;
}

EditState* StateOf(HWND h) {
  auto it = States().find(h);
  return it == States().end() ? nullptr : it->second.get();
}

DWORD StyleOf(const EditState& s) { return DWORD(GetWindowLongPtrW(s.Hwnd, GWL_STYLE)); }
bool Multi(const EditState& s) { return (StyleOf(s) & ES_MULTILINE) != 0; }
bool ReadOnly(const EditState& s) { return (StyleOf(s) & ES_READONLY) != 0; }
bool Wraps(const EditState& s) {
  DWORD st = StyleOf(s);
  return (st & ES_MULTILINE) && !(st & (ES_AUTOHSCROLL | WS_HSCROLL));
}
bool Password(const EditState& s) { return s.PasswordChar && !Multi(s); }

HFONT FontOf(const EditState& s) {
  return s.Font ? s.Font : AsFont(GetStockObject(SYSTEM_FONT));
}

// A DC of the window with the edit's font selected, for measuring.
class MeasureDc {
 public:
  explicit MeasureDc(const EditState& s) : FHwnd(s.Hwnd), FDc(GetDC(s.Hwnd)) {
    FOld = SelectObject(FDc, FontOf(s));
  }
  ~MeasureDc() {
    SelectObject(FDc, FOld);
    ReleaseDC(FHwnd, FDc);
  }
  MeasureDc(const MeasureDc&) = delete;
  MeasureDc& operator=(const MeasureDc&) = delete;
  HDC Dc() const { return FDc; }

 private:
  HWND FHwnd;
  HDC FDc;
  HFONT FOld;
};

// What is drawn for a stretch of the text (password characters hide it).
String Shown(const EditState& s, int from, int to) {
  if (Password(s)) return String(size_t(std::max(0, to - from)), s.PasswordChar);
  return s.Text.substr(size_t(from), size_t(std::max(0, to - from)));
}

int Extent(HDC dc, const EditState& s, int from, int to) {
  if (to <= from) return 0;
  String t = Shown(s, from, to);
  TSize sz;
  GetTextExtentPoint32W(dc, t.data(), int(t.size()), &sz);
  return sz.cx;
}

// A position moved off the second half of a surrogate pair and into the text.
int Clamp(const EditState& s, int pos, bool forward = false) {
  int n = int(s.Text.size());
  pos = std::clamp(pos, 0, n);
  if (pos > 0 && pos < n && IsLowSurrogate(s.Text[size_t(pos)]) && IsHighSurrogate(s.Text[size_t(pos - 1)]))
    pos += forward ? 1 : -1;
  return pos;
}

// ---- layout ---------------------------------------------------------------------------------

int BreakLength(const TextBuffer& t, int pos) {
  if (pos >= int(t.size())) return 0;
  if (t[size_t(pos)] == u'\r') return pos + 1 < int(t.size()) && t[size_t(pos + 1)] == u'\n' ? 2 : 1;
  return t[size_t(pos)] == u'\n' ? 1 : 0;
}

// The end of the paragraph starting at or containing `pos` (its line break excluded).
int ParagraphEnd(const EditState& s, int pos) {
  int n = int(s.Text.size());
  while (pos < n && s.Text[size_t(pos)] != u'\r' && s.Text[size_t(pos)] != u'\n') ++pos;
  return pos;
}

bool IsBreak(Char c) { return c == u'\r' || c == u'\n'; }

// Lays out the text line after line from the start of a line, wrapping at the formatting
// width. A wrapped line looks for its paragraph's end and measures only as far as the line can
// reach, so the cost follows the lines asked for, however long the paragraph.
class LineBreaker {
 public:
  LineBreaker(const EditState& s, HDC dc, int pos)
      : FS(s), FDc(dc), FPos(pos), FWraps(Wraps(s)), FWidth(s.Format.Width()) {}

  // The start of the line the next call of Next lays out.
  int Pos() const { return FPos; }
  // Whether the last line has been laid out: the end of the text ends a line of its own only
  // after a final line break (or in an empty text).
  bool Done() const { return FDone; }

  Line Next() {
    const Line l = FWraps && FWidth > 0 ? NextWrapped() : Rest(ParagraphEnd(FS, FPos));
    FPos = l.Next;
    FDone = l.End == l.Next && l.Next == int(FS.Text.size());
    return l;
  }

 private:
  // The line from FPos to the paragraph end `e`, with its break.
  Line Rest(int e) const { return {FPos, e, e + BreakLength(FS.Text, e)}; }

  int Fit(const String& t) const {
    int fit = 0;
    TSize sz;
    GetTextExtentExPointW(FDc, t.data(), int(t.size()), FWidth, &fit, nullptr, &sz);
    return fit;
  }

  Line NextWrapped() const {
    const int n = int(FS.Text.size());
    const int q = FPos;
    // A line holds about a character per pixel at most; the stretch looked at doubles until
    // the width runs out inside it or the paragraph ends in it.
    int count = std::max(FWidth, 64);
    for (;;) {
      const int reach = std::min(n, q + count);
      int e = q;
      while (e < reach && !IsBreak(FS.Text[size_t(e)])) ++e;
      if (e < reach || reach == n || IsBreak(FS.Text[size_t(reach)])) {
        if (e - q <= 1) return Rest(e);
        const String t = FS.Text.substr(size_t(q), size_t(e - q));
        const int fit = Fit(t);
        return fit >= e - q ? Rest(e) : Broken(t, fit, e);
      }
      const String t = FS.Text.substr(size_t(q), size_t(count));
      const int fit = Fit(t);
      // The paragraph goes on past `reach`: its end lies at reach + 1 or later.
      if (fit < count) return Broken(t, fit, reach + 1);
      count *= 2;
    }
  }

  // Breaks the line starting at FPos whose first characters `t` overflow after `fit`: after
  // the last space that fits, else inside the word (never inside a surrogate pair). `e` is
  // the paragraph's end or a position before it past `t`.
  Line Broken(const String& t, int fit, int e) const {
    const int q = FPos;
    int b = q + std::max(fit, 1);
    int sp = b;
    while (sp > q && !IsEditSpace(t[size_t(sp - 1 - q)])) --sp;
    if (sp > q) {
      b = sp;
    } else if (b < e && IsLowSurrogate(FS.Text[size_t(b)]) && b - 1 > q) {
      --b;
    } else if (b < e && IsLowSurrogate(FS.Text[size_t(b)])) {
      ++b;
    }
    if (b >= e) return Rest(ParagraphEnd(FS, q));
    return {q, b, b};
  }

  const EditState& FS;
  HDC FDc;
  int FPos;
  bool FWraps;
  int FWidth;
  bool FDone = false;
};

void LayoutAll(EditState& s) {
  s.Lines.clear();
  s.Widest = -1;
  if (!Multi(s)) {
    s.Lines.push_back({0, int(s.Text.size()), int(s.Text.size())});
    return;
  }
  MeasureDc m(s);
  LineBreaker breaker(s, m.Dc(), 0);
  do s.Lines.push_back(breaker.Next());
  while (!breaker.Done());
}

int LineOf(const EditState& s, int pos) {
  return s.Lines.LineOf(pos);
}

// Re-lays out the lines a change touched: [from, oldEnd) of the old text became
// [from, newEnd) of the new one. Laying out starts two lines before the change within its
// paragraph (a line's break looks at the start of the next line, so shortening a word can pull
// it back up) and stops at the first line after the change that starts where an old line
// started: from there on the old lines hold, moved by the change's length.
LineChange Relayout(EditState& s, int from, int oldEnd, int newEnd) {
  if (!Multi(s) || s.Lines.empty()) {
    LayoutAll(s);
    return {0, int(s.Lines.size()), true};
  }
  const int delta = newEnd - oldEnd;
  const int oldCount = int(s.Lines.size());
  // From the line holding the character before the change: a break typed after a lone CR
  // joins it.
  int first = LineOf(s, std::max(0, from - 1));
  for (int k = 0; k < 2 && first > 0 && s.Lines[size_t(first - 1)].End == s.Lines[size_t(first - 1)].Next; ++k)
    --first;
  // The old lines starting at or after the old end of the change are the candidates to meet.
  int j = s.Lines.FirstFrom(oldEnd);
  MeasureDc m(s);
  LineBreaker breaker(s, m.Dc(), s.Lines[size_t(first)].Start);
  std::vector<Line> fresh;
  int kept = oldCount;  // the first old line that stays
  for (;;) {
    const int q = breaker.Pos();
    if (q >= newEnd) {
      while (j < oldCount && s.Lines[size_t(j)].Start + delta < q) ++j;
      if (j < oldCount && s.Lines[size_t(j)].Start + delta == q) {
        kept = j;
        break;
      }
    }
    fresh.push_back(breaker.Next());
    if (breaker.Done()) break;
  }
  // A replaced line that was the widest (or was never measured) leaves the widest unknown.
  for (int i = first; i < kept && s.Widest >= 0; ++i)
    if (s.Lines[size_t(i)].Width < 0 || s.Lines[size_t(i)].Width >= s.Widest) s.Widest = -1;
  if (s.Widest >= 0) {
    for (Line& l : fresh) {
      l.Width = Extent(m.Dc(), s, l.Start, l.End);
      s.Widest = std::max(s.Widest, l.Width);
    }
  }
  s.Lines.Splice(first, kept, fresh, delta);
  const int added = int(fresh.size());
  return {first, added, added != kept - first};
}

void DefaultFormatRect(EditState& s) {
  TRect c;
  GetClientRect(s.Hwnd, &c);
  s.Format = TRect(c.Left + s.MarginLeft, c.Top, std::max(c.Left + s.MarginLeft, c.Right - s.MarginRight),
                   c.Bottom);
}

// The margin EC_USEFONTINFO stands for: a quarter of the font's average character.
int FontMargin(const EditState& s) {
  MeasureDc m(s);
  TEXTMETRICW tm;
  GetTextMetricsW(m.Dc(), &tm);
  return std::max<int>(1, tm.tmAveCharWidth / 4);
}

void ApplyFontMetrics(EditState& s) {
  MeasureDc m(s);
  TEXTMETRICW tm;
  GetTextMetricsW(m.Dc(), &tm);
  s.LineHeight = std::max<int>(1, tm.tmHeight);
  const int fontMargin = std::max<int>(1, tm.tmAveCharWidth / 4);
  if (s.FontMarginLeft) s.MarginLeft = fontMargin;
  if (s.FontMarginRight) s.MarginRight = fontMargin;
}

// New margins move the sides of the formatting rectangle by their change, whether it is the
// default rectangle or one set with EM_SETRECT(NP).
void SetMargins(EditState& s, int left, int right) {
  const int dl = left - s.MarginLeft, dr = right - s.MarginRight;
  s.MarginLeft = left;
  s.MarginRight = right;
  if (!s.RectSet) {
    DefaultFormatRect(s);
    return;
  }
  s.Format.Left += dl;
  s.Format.Right = std::max(s.Format.Left, s.Format.Right - dr);
}

int VisibleLines(const EditState& s) { return std::max(1, s.Format.Height() / s.LineHeight); }

int LineWidth(HDC dc, const EditState& s, int line) {
  const Line& l = s.Lines[size_t(line)];
  return Extent(dc, s, l.Start, l.End);
}

// The x of a line's first character, in client coordinates.
int LineX(HDC dc, const EditState& s, int line) {
  DWORD st = StyleOf(s);
  int x = s.Format.Left - s.ScrollX;
  if (st & (ES_CENTER | ES_RIGHT)) {
    int free = s.Format.Width() - LineWidth(dc, s, line);
    if (free > 0) x += (st & ES_RIGHT) ? free : free / 2;
  }
  return x;
}

int LineY(const EditState& s, int line) {
  return s.Format.Top + (line - (Multi(s) ? s.TopLine : 0)) * s.LineHeight;
}

TPoint PosToPoint(HDC dc, const EditState& s, int pos) {
  int line = LineOf(s, pos);
  const Line& l = s.Lines[size_t(line)];
  return {LineX(dc, s, line) + Extent(dc, s, l.Start, std::min(pos, l.End)), LineY(s, line)};
}

int PrevPos(const EditState& s, int pos);

int PointToPos(HDC dc, const EditState& s, TPoint p) {
  int line = 0;
  if (Multi(s)) {
    int dy = p.Y - s.Format.Top;
    int row = dy < 0 ? -1 - (-dy - 1) / s.LineHeight : dy / s.LineHeight;
    line = std::clamp(s.TopLine + row, 0, int(s.Lines.size()) - 1);
  }
  const Line& l = s.Lines[size_t(line)];
  int x = p.X - LineX(dc, s, line);
  int n = l.End - l.Start;
  if (x <= 0 || n == 0) return l.Start;
  // The end of a wrapped line is the start of the next: stop before its last character.
  int last = (l.End == l.Next && line + 1 < int(s.Lines.size())) ? PrevPos(s, l.End) : l.End;
  String t = Shown(s, l.Start, l.End);
  std::vector<int> dx(static_cast<size_t>(n));
  TSize sz;
  int fit = 0;
  GetTextExtentExPointW(dc, t.data(), n, 0x7FFFFFF, &fit, dx.data(), &sz);
  int prev = 0;
  for (int i = 0; i < n; ++i) {
    if (x < (prev + dx[size_t(i)] + 1) / 2) return std::min(last, Clamp(s, l.Start + i, true));
    prev = dx[size_t(i)];
  }
  return last;
}

// ---- notifications ------------------------------------------------------------------------

// Sends a notification to the parent; false when the handler destroyed the edit.
bool Notify(HWND h, WORD code) {
  // A child tells its parent; an owned pop-up the window it was created for (which, when that
  // was a child window, is not its owner).
  HWND parent = GetParent(h);
  if (const EditState* s = StateOf(h); s && !(GetWindowLongW(h, GWL_STYLE) & WS_CHILD) && IsWindow(s->Creator))
    parent = s->Creator;
  if (parent)
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(WORD(GetDlgCtrlID(h)), code),
                 reinterpret_cast<LPARAM>(h));
  return IsWindow(h) && StateOf(h);
}

// The text changed: listeners hear of it, then the parent (EN_UPDATE, EN_CHANGE); false when
// a handler destroyed the edit.
bool TellTextChanged(HWND h) {
  NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, h, OBJID_CLIENT, CHILDID_SELF);
  return IsWindow(h) && StateOf(h) && Notify(h, EN_UPDATE) && Notify(h, EN_CHANGE);
}

void UpdateScrollBars(EditState& s) {
  DWORD st = StyleOf(s);
  if (st & WS_VSCROLL) {
    SCROLLINFO si;
    // The bar stays (disabled) while everything fits, as the style asked for it.
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    si.nMin = 0;
    si.nMax = int(s.Lines.size()) - 1;
    si.nPage = UINT(VisibleLines(s));
    si.nPos = s.TopLine;
    SetScrollInfo(s.Hwnd, SB_VERT, &si, true);
  }
  if ((st & WS_HSCROLL) && Multi(s)) {
    // Widths are measured once per line and kept; a change measures only its new lines.
    if (s.Widest < 0) {
      MeasureDc m(s);
      int widest = 0;
      for (size_t i = 0; i < s.Lines.size(); ++i) {
        Line l = s.Lines[i];
        if (l.Width < 0) s.Lines.SetWidth(i, l.Width = Extent(m.Dc(), s, l.Start, l.End));
        widest = std::max(widest, l.Width);
      }
      s.Widest = widest;
    }
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    si.nMin = 0;
    si.nMax = s.Widest;
    si.nPage = UINT(std::max(1, s.Format.Width()));
    si.nPos = s.ScrollX;
    SetScrollInfo(s.Hwnd, SB_HORZ, &si, true);
  }
}

void PlaceCaret(EditState& s) {
  // Listeners compare the caret's offset with what they last saw: moves of the view alone
  // tell them nothing new.
  NotifyWinEvent(EVENT_OBJECT_LOCATIONCHANGE, s.Hwnd, OBJID_CARET, CHILDID_SELF);
  if (!s.Focused) return;
  // At the start of a left-aligned line (as after each line added in code) nothing is measured.
  const Line& l = s.Lines[size_t(LineOf(s, s.Caret))];
  if (s.Ime.Empty() && s.Caret == l.Start && !(StyleOf(s) & (ES_CENTER | ES_RIGHT))) {
    const TPoint p = PosToPoint(nullptr, s, s.Caret);
    SetCaretPos(p.X, p.Y);
    return;
  }
  MeasureDc m(s);
  TPoint p = PosToPoint(m.Dc(), s, s.Caret);
  if (!s.Ime.Empty()) {
    TSize sz;
    GetTextExtentPoint32W(m.Dc(), s.Ime.Text().data(), int(s.Ime.Text().size()), &sz);
    p.X += sz.cx;
  }
  SetCaretPos(p.X, p.Y);
}

// Scrolls the caret into view; true when the view moved.
bool ScrollToCaret(EditState& s) {
  bool moved = false;
  int line = LineOf(s, s.Caret);
  if (Multi(s)) {
    int vis = VisibleLines(s);
    int top = s.TopLine;
    if (line < top) top = line;
    if (line >= top + vis) top = line - vis + 1;
    if (top != s.TopLine) {
      s.TopLine = top;
      moved = true;
    }
  }
  if (!Wraps(s)) {
    // Only the horizontal scroll measures (a wrapping edit has none).
    MeasureDc m(s);
    const Line& l = s.Lines[size_t(line)];
    int x = Extent(m.Dc(), s, l.Start, std::min(s.Caret, l.End));
    int w = std::max(1, s.Format.Width());
    int sx = s.ScrollX;
    if (x < sx) sx = std::max(0, x - w / 4);
    if (x > sx + w - 1) sx = x - w + w / 4;
    if (sx != s.ScrollX) {
      s.ScrollX = sx;
      moved = true;
    }
  }
  if (moved) InvalidateRect(s.Hwnd, nullptr, true);
  return moved;
}

// Marks the rows of lines [first, last] for repainting, all rows from `first` down with
// `toBottom`; a single-line edit repaints whole.
void InvalidateLines(const EditState& s, int first, int last, bool toBottom) {
  TRect r;
  GetClientRect(s.Hwnd, &r);
  if (Multi(s)) {
    const int top = LineY(s, first);
    if (top >= r.Bottom) return;
    r.Top = std::max(r.Top, top);
    if (!toBottom) r.Bottom = std::min(r.Bottom, LineY(s, last + 1));
    if (r.Bottom <= r.Top) return;
  }
  InvalidateRect(s.Hwnd, &r, true);
}

// Repaints the rows of the stretch [from, to) of the text.
void InvalidateRange(const EditState& s, int from, int to) {
  if (from < to) InvalidateLines(s, LineOf(s, from), LineOf(s, to), false);
}

// After a change of the text: the changed rows repaint (the whole view when it scrolls or an
// IME composition follows the caret), then the bars and the caret follow.
void Refresh(EditState& s, const LineChange* change) {
  if (!change || !s.Ime.Empty()) InvalidateRect(s.Hwnd, nullptr, true);
  else InvalidateLines(s, change->First, change->First + change->Count - 1, change->Shifted);
  ScrollToCaret(s);
  UpdateScrollBars(s);
  PlaceCaret(s);
}

void Refresh(EditState& s, const LineChange& change) { Refresh(s, &change); }

// After a new text, font or formatting rectangle: all of it repaints.
void Refresh(EditState& s) { Refresh(s, nullptr); }

// ---- changing the text --------------------------------------------------------------------

enum class TUndoStep { None, New, Typing };

// Records the replacement of [a, b) by `inserted` characters; a typed character that
// continues the typing run joins its step.
void SaveUndo(EditState& s, TUndoStep step, int a, int b, int inserted) {
  if (step == TUndoStep::None) return;
  if (step == TUndoStep::Typing && s.TypingRun && s.CanUndo && s.TypingEnd == a && a == b &&
      s.UndoPos + s.UndoInserted == a) {
    s.UndoInserted += inserted;
    return;
  }
  s.UndoPos = a;
  s.UndoRemoved = s.Text.substr(size_t(a), size_t(b - a));
  s.UndoInserted = inserted;
  s.CanUndo = true;
  s.TypingRun = step == TUndoStep::Typing;
}

// Cuts `text` to its longest start for which `fits(length)` holds (fits(0) does), never inside
// a surrogate pair or a CR LF; true when it was cut.
template <class Fits>
bool KeepFittingStart(String& text, const Fits& fits) {
  if (fits(text.size())) return false;
  size_t lo = 0, hi = text.size();  // fits(lo), !fits(hi)
  while (hi - lo > 1) {
    const size_t mid = (lo + hi) / 2;
    (fits(mid) ? lo : hi) = mid;
  }
  if (lo > 0 && lo < text.size() && IsLowSurrogate(text[lo])) --lo;
  if (lo > 0 && lo < text.size() && text[lo - 1] == u'\r' && text[lo] == u'\n') --lo;
  text.resize(lo);
  return true;
}

// Replaces the selection with `text`; false when the edit was destroyed by a handler.
bool ReplaceSelection(HWND h, String text, TUndoStep step, bool limited = true) {
  EditState* s = StateOf(h);
  if (!s) return false;
  if (!Multi(*s)) std::erase_if(text, [](Char c) { return c == u'\r' || c == u'\n'; });
  int a = std::min(s->Anchor, s->Caret), b = std::max(s->Anchor, s->Caret);
  int room = s->Limit - (int(s->Text.size()) - (b - a));
  bool cut = false;
  if (limited && int(text.size()) > room) {
    int keep = std::max(0, room);
    if (keep > 0 && keep < int(text.size()) && IsLowSurrogate(text[size_t(keep)])) --keep;
    text.resize(size_t(keep));
    cut = true;
  }
  if (limited && !Multi(*s) && !(StyleOf(*s) & ES_AUTOHSCROLL) && !text.empty()) {
    // Without horizontal scrolling a single line takes only what fits in the formatting
    // rectangle: the longest start of the insertion that does.
    const String before = s->Text.substr(0, size_t(a)), after = s->Text.substr(size_t(b), s->Text.size() - size_t(b));
    MeasureDc m(*s);
    const auto fits = [&](size_t n) {
      String line = before + text.substr(0, n) + after;
      if (Password(*s)) line.assign(line.size(), s->PasswordChar);
      TSize sz;
      GetTextExtentPoint32W(m.Dc(), line.data(), int(line.size()), &sz);
      return sz.cx <= s->Format.Width();
    };
    cut = KeepFittingStart(text, fits) || cut;
  }
  if (limited && Multi(*s) && !(StyleOf(*s) & (ES_AUTOVSCROLL | WS_VSCROLL)) && !text.empty()) {
    // Without vertical scrolling the lines end at the formatting rectangle's height: the
    // longest start of the insertion whose lines all show (one line at least; a text set
    // longer before does not grow by more lines).
    const int rows = std::max({1, s->Format.Height() / std::max(1, s->LineHeight), int(s->Lines.size())});
    const String removed = s->Text.substr(size_t(a), size_t(b - a));
    MeasureDc m(*s);
    const auto fits = [&](size_t n) {
      s->Text.replace(size_t(a), removed.size(), StringView(text).substr(0, n));
      LineBreaker breaker(*s, m.Dc(), 0);
      int count = 0;
      do {
        breaker.Next();
        ++count;
      } while (!breaker.Done() && count <= rows);
      s->Text.replace(size_t(a), n, removed);
      return count <= rows;
    };
    cut = KeepFittingStart(text, fits) || cut;
  }
  if (text.empty() && a == b) {
    if (cut) Notify(h, EN_MAXTEXT);
    return IsWindow(h);
  }
  bool typing = step == TUndoStep::Typing;
  SaveUndo(*s, step, a, b, int(text.size()));
  if (!typing) s->TypingRun = false;
  if (step == TUndoStep::None) s->CanUndo = false;  // its positions would no longer hold
  s->Text.replace(size_t(a), size_t(b - a), text);
  s->Anchor = s->Caret = a + int(text.size());
  if (typing) s->TypingEnd = s->Caret;
  s->Modified = true;
  Refresh(*s, Relayout(*s, a, b, a + int(text.size())));
  if (!TellTextChanged(h)) return false;
  if (cut && !Notify(h, EN_MAXTEXT)) return false;
  return true;
}

void SetSelection(EditState& s, int anchor, int caret) {
  int oa = s.Anchor, oc = s.Caret;
  s.Anchor = Clamp(s, anchor);
  s.Caret = Clamp(s, caret);
  if (s.Caret != s.TypingEnd || s.Anchor != s.Caret) s.TypingRun = false;
  // The rows of the old and the new selection repaint (the caret is drawn apart).
  if ((oa != s.Anchor || oc != s.Caret) && !s.Ime.Empty()) {
    InvalidateRect(s.Hwnd, nullptr, true);  // the composition is drawn at the caret
  } else if (oa != s.Anchor || oc != s.Caret) {
    InvalidateRange(s, std::min(oa, oc), std::max(oa, oc));
    InvalidateRange(s, std::min(s.Anchor, s.Caret), std::max(s.Anchor, s.Caret));
  }
  ScrollToCaret(s);
  UpdateScrollBars(s);
  PlaceCaret(s);
}

void SetText(HWND h, const Char* text) {
  EditState* s = StateOf(h);
  if (!s) return;
  s->Text.assign(text ? StringView(text) : StringView());
  s->Anchor = s->Caret = 0;
  s->ScrollX = 0;
  s->TopLine = 0;
  s->CanUndo = false;
  s->TypingRun = false;
  s->Modified = false;
  s->Ime.Clear();
  LayoutAll(*s);
  Refresh(*s);
  TellTextChanged(h);
}

bool HasSelection(const EditState& s) { return s.Anchor != s.Caret; }

String SelectedText(const EditState& s) {
  int a = std::min(s.Anchor, s.Caret), b = std::max(s.Anchor, s.Caret);
  return s.Text.substr(size_t(a), size_t(b - a));
}

void CopyToClipboard(const EditState& s) {
  if (!HasSelection(s) || Password(s)) return;
  PutClipboardText(s.Hwnd, SelectedText(s));
}

bool Undo(HWND h) {
  EditState* s = StateOf(h);
  if (!s || !s->CanUndo) return false;
  // The change is reversed, and the reversal becomes the step a second undo reverses.
  int pos = std::min(s->UndoPos, int(s->Text.size()));
  int count = std::min(s->UndoInserted, int(s->Text.size()) - pos);
  String removed = s->Text.substr(size_t(pos), size_t(count));
  s->Text.replace(size_t(pos), size_t(count), s->UndoRemoved);
  int restored = int(s->UndoRemoved.size());
  s->UndoRemoved = std::move(removed);
  s->UndoInserted = restored;
  s->Anchor = pos;
  s->Caret = pos + restored;
  s->TypingRun = false;
  s->Modified = true;
  Refresh(*s, Relayout(*s, pos, pos + count, pos + restored));
  TellTextChanged(h);
  return true;
}

// ---- caret movement -----------------------------------------------------------------------

int NextPos(const EditState& s, int pos) {
  if (pos >= int(s.Text.size())) return pos;
  int br = BreakLength(s.Text, pos);
  if (br) return pos + br;
  return Clamp(s, pos + 1, true);
}

int PrevPos(const EditState& s, int pos) {
  if (pos <= 0) return 0;
  if (pos >= 2 && s.Text[size_t(pos - 1)] == u'\n' && s.Text[size_t(pos - 2)] == u'\r') return pos - 2;
  return Clamp(s, pos - 1);
}

int WordLeft(const EditState& s, int pos) { return WordLeftIn(s.Text, pos); }
int WordRight(const EditState& s, int pos) { return WordRightIn(s.Text, pos); }

void SelectWordAt(EditState& s, int pos) {
  const auto [a, b] = WordAt(s.Text, pos);
  SetSelection(s, a, b);
}

int VerticalMove(HDC dc, const EditState& s, int pos, int lines) {
  TPoint p = PosToPoint(dc, s, pos);
  int line = std::clamp(LineOf(s, pos) + lines, 0, int(s.Lines.size()) - 1);
  return PointToPos(dc, s, {p.X, LineY(s, line)});
}

void KeyDown(HWND h, WPARAM vk) {
  EditState* s = StateOf(h);
  if (!s) return;
  bool shift = GetKeyState(VK_SHIFT) < 0;
  bool ctrl = GetKeyState(VK_CONTROL) < 0;
  int pos = s->Caret;
  bool move = true;
  switch (vk) {
    case VK_LEFT:
      if (!shift && HasSelection(*s) && !ctrl) pos = std::min(s->Anchor, s->Caret);
      else pos = ctrl ? WordLeft(*s, pos) : PrevPos(*s, pos);
      break;
    case VK_RIGHT:
      if (!shift && HasSelection(*s) && !ctrl) pos = std::max(s->Anchor, s->Caret);
      else pos = ctrl ? WordRight(*s, pos) : NextPos(*s, pos);
      break;
    case VK_HOME: pos = ctrl ? 0 : s->Lines[size_t(LineOf(*s, pos))].Start; break;
    case VK_END: pos = ctrl ? int(s->Text.size()) : s->Lines[size_t(LineOf(*s, pos))].End; break;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: {
      // A single-line edit leaves Up and Down to its owner.
      if (!Multi(*s)) return;
      int step = (vk == VK_UP || vk == VK_DOWN) ? 1 : VisibleLines(*s);
      if (vk == VK_UP || vk == VK_PRIOR) step = -step;
      MeasureDc m(*s);
      pos = VerticalMove(m.Dc(), *s, pos, step);
      break;
    }
    case VK_DELETE:
      move = false;
      if (ReadOnly(*s)) return;
      if (shift) {
        SendMessageW(h, WM_CUT, 0, 0);
      } else {
        if (!HasSelection(*s)) s->Anchor = ctrl ? WordRight(*s, s->Caret) : NextPos(*s, s->Caret);
        ReplaceSelection(h, String(), TUndoStep::New);
      }
      return;
    case VK_INSERT:
      if (ctrl) SendMessageW(h, WM_COPY, 0, 0);
      else if (shift) SendMessageW(h, WM_PASTE, 0, 0);
      return;
    default: return;
  }
  if (move) SetSelection(*s, shift ? s->Anchor : pos, pos);
}

void CharTyped(HWND h, Char c) {
  EditState* s = StateOf(h);
  if (!s) return;
  switch (const TEditCommand command = ControlCharCommand(c)) {
    case TEditCommand::SelectAll: SetSelection(*s, 0, int(s->Text.size())); return;
    case TEditCommand::Redo: return;  // one level of undo: Ctrl+Y has nothing to redo
    case TEditCommand::None: break;
    default: SendEditCommand(h, command); return;
  }
  if (ReadOnly(*s)) {
    if (c >= 0x20 || c == 0x08) MessageBeep(0);
    return;
  }
  if (c == 0x08 || c == 0x7F) {
    if (!HasSelection(*s))
      s->Anchor = c == 0x7F ? WordLeft(*s, s->Caret) : PrevPos(*s, s->Caret);
    ReplaceSelection(h, String(), TUndoStep::New);
    return;
  }
  String text;
  DWORD st = StyleOf(*s);
  if (c == 0x0D || c == 0x0A) {
    if (!Multi(*s)) return;
    text = u"\r\n";
  } else if (c == 0x09) {
    if (!Multi(*s)) return;
    text = u"\t";
  } else if (c < 0x20 || c == 0x7F) {
    return;
  } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
    text = s->Typed.Take(c);
    if (text.empty()) return;
  } else {
    if ((st & ES_NUMBER) && !(c >= u'0' && c <= u'9')) {
      MessageBeep(0);
      return;
    }
    if (st & ES_UPPERCASE) c = Char(std::towupper(c));
    else if (st & ES_LOWERCASE) c = Char(std::towlower(c));
    text = String(1, c);
  }
  if (!IsHighSurrogate(c) && !IsLowSurrogate(c)) s->Typed.Reset();
  ReplaceSelection(h, text, TUndoStep::Typing);
}

// ---- painting -----------------------------------------------------------------------------

void DrawRun(HDC dc, const EditState& s, int x, int y, int from, int to, bool selected) {
  if (to <= from) return;
  String t = Shown(s, from, to);
  if (selected) {
    COLORREF fg = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    COLORREF bg = SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
    int mode = SetBkMode(dc, OPAQUE);
    TSize sz;
    GetTextExtentPoint32W(dc, t.data(), int(t.size()), &sz);
    TRect r(x, y, x + sz.cx, y + s.LineHeight);
    ExtTextOutW(dc, x, y, ETO_OPAQUE, &r, t.data(), UINT(t.size()), nullptr);
    SetBkMode(dc, mode);
    SetBkColor(dc, bg);
    SetTextColor(dc, fg);
  } else {
    ExtTextOutW(dc, x, y, 0, nullptr, t.data(), UINT(t.size()), nullptr);
  }
}

// Asks the parent for the colours; the answer's brush, or nullptr for "keep the background".
HBRUSH ControlColors(const EditState& s, HDC dc) {
  DWORD st = StyleOf(s);
  bool statik = (st & ES_READONLY) || (st & WS_DISABLED);
  UINT msg = statik ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
  HWND parent = GetParent(s.Hwnd);
  auto brush = reinterpret_cast<HBRUSH>(
      parent ? SendMessageW(parent, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(s.Hwnd))
             : DefWindowProcW(s.Hwnd, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(s.Hwnd)));
  if (!brush) brush = GetSysColorBrush(statik ? COLOR_BTNFACE : COLOR_WINDOW);
  if (static_cast<HGDIOBJ>(brush) == GetStockObject(NULL_BRUSH)) return nullptr;
  return brush;
}

void Paint(EditState& s, HDC dc) {
  int saved = SaveDC(dc);
  SelectObject(dc, FontOf(s));
  ControlColors(s, dc);
  if (!IsWindowEnabled(s.Hwnd)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  IntersectClipRect(dc, s.Format.Left, s.Format.Top, s.Format.Right, s.Format.Bottom);
  bool showSel = s.Focused || (StyleOf(s) & ES_NOHIDESEL);
  int a = std::min(s.Anchor, s.Caret), b = std::max(s.Anchor, s.Caret);
  if (!showSel) a = b = 0;
  int first = Multi(s) ? s.TopLine : 0;
  int last = Multi(s) ? std::min(int(s.Lines.size()), first + VisibleLines(s) + 1) : 1;
  for (int i = first; i < last; ++i) {
    const Line& l = s.Lines[size_t(i)];
    int y = LineY(s, i);
    // Rows outside the area being repainted are skipped.
    TRect row(s.Format.Left, y, s.Format.Right, y + s.LineHeight);
    if (!RectVisible(dc, &row)) continue;
    int x = LineX(dc, s, i);
    if (a >= b || b <= l.Start || a >= l.End) {
      DrawRun(dc, s, x, y, l.Start, l.End, false);
      continue;
    }
    int sa = std::max(a, l.Start), sb = std::min(b, l.End);
    DrawRun(dc, s, x, y, l.Start, sa, false);
    int xs = x + Extent(dc, s, l.Start, sa);
    DrawRun(dc, s, xs, y, sa, sb, true);
    DrawRun(dc, s, xs + Extent(dc, s, sa, sb), y, sb, l.End, false);
  }
  if (!s.Ime.Empty()) {
    TPoint p = PosToPoint(dc, s, s.Caret);
    LOGFONTW lf;
    GetObject(FontOf(s), &lf);
    lf.lfUnderline = 1;
    HFONT under = CreateFontIndirectW(lf);
    HFONT old = SelectObject(dc, under);
    SetBkMode(dc, OPAQUE);
    ExtTextOutW(dc, p.X, p.Y, 0, nullptr, s.Ime.Text().data(), UINT(s.Ime.Text().size()), nullptr);
    SelectObject(dc, old);
    DeleteObject(under);
  }
  RestoreDC(dc, saved);
}

void ShowContextMenu(HWND h, TPoint screen) {
  EditState* s = StateOf(h);
  if (!s) return;
  if (GetFocus() != h) SetFocus(h);
  if (!(s = StateOf(h))) return;
  if (screen.X == -1 && screen.Y == -1) {
    screen = TPoint(0, 0);
    ClientToScreen(h, &screen);
  }
  bool ro = ReadOnly(*s), sel = HasSelection(*s), pw = Password(*s);
  auto flag = [](bool on) { return on ? MF_STRING : MF_STRING | MF_GRAYED; };
  HMENU m = CreatePopupMenu();
  AppendMenuW(m, flag(s->CanUndo && !ro), EDIT_CMD_UNDO, u"&Undo");
  AppendMenuW(m, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(m, flag(sel && !ro && !pw), EDIT_CMD_CUT, u"Cu&t");
  AppendMenuW(m, flag(sel && !pw), EDIT_CMD_COPY, u"&Copy");
  AppendMenuW(m, flag(!ro && IsClipboardFormatAvailable(CF_UNICODETEXT)), EDIT_CMD_PASTE, u"&Paste");
  AppendMenuW(m, flag(sel && !ro), EDIT_CMD_DELETE, u"&Delete");
  AppendMenuW(m, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(m, flag(s->Text.size() > 0 && (std::min(s->Anchor, s->Caret) > 0 ||
                                             std::max(s->Anchor, s->Caret) < int(s->Text.size()))),
              EDIT_CMD_SELECTALL, u"Select &All");
  int cmd = TrackPopupMenu(m, TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.X, screen.Y, 0, h, nullptr);
  DestroyMenu(m);
  if (!cmd || !IsWindow(h)) return;
  if (UINT(cmd) == EDIT_CMD_SELECTALL) SendMessageW(h, EM_SETSEL, 0, -1);
  else SendMessageW(h, UINT(cmd), 0, 0);
}

void ScrollBy(HWND h, int lines, int pixels, WORD notify) {
  EditState* s = StateOf(h);
  if (!s) return;
  int top = std::clamp(s->TopLine + lines, 0, std::max(0, int(s->Lines.size()) - VisibleLines(*s)));
  int sx = std::max(0, s->ScrollX + pixels);
  if (Wraps(*s)) sx = 0;
  if (top == s->TopLine && sx == s->ScrollX) return;
  s->TopLine = top;
  s->ScrollX = sx;
  InvalidateRect(h, nullptr, true);
  UpdateScrollBars(*s);
  PlaceCaret(*s);
  Notify(h, notify);
}

void OnScrollMessage(HWND h, UINT msg, WPARAM wp) {
  EditState* s = StateOf(h);
  if (!s) return;
  bool vert = msg == WM_VSCROLL;
  int pos = vert ? s->TopLine : s->ScrollX;
  int page = vert ? VisibleLines(*s) : std::max(1, s->Format.Width());
  int line = vert ? 1 : std::max(1, s->LineHeight / 2);
  int maxPos = vert ? int(s->Lines.size()) - 1 : 0x7FFF;
  int target = pos;
  switch (LOWORD(wp)) {
    case SB_LINEUP: target = pos - line; break;
    case SB_LINEDOWN: target = pos + line; break;
    case SB_PAGEUP: target = pos - page; break;
    case SB_PAGEDOWN: target = pos + page; break;
    case SB_TOP: target = 0; break;
    case SB_BOTTOM: target = maxPos; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      // Others send these with their own position (the word in wParam); the bar's track
      // position when it is ours that is dragged. The word carries 16 bits: the scroll
      // information holds the whole position, as the tracking position (a drag of the bar) or
      // the position (set by whoever posted the message).
      target = HIWORD(wp);
      SCROLLINFO si;
      si.fMask = SIF_TRACKPOS | SIF_POS | SIF_RANGE;
      if (GetScrollInfo(h, vert ? SB_VERT : SB_HORZ, &si) && si.nMax > 0xFFFF) {
        if (LOWORD(wp) == SB_THUMBTRACK && WORD(si.nTrackPos) == WORD(target)) target = si.nTrackPos;
        else if (WORD(si.nPos) == WORD(target)) target = si.nPos;
      }
      break;
    }
    default: return;
  }
  if (vert) ScrollBy(h, target - pos, 0, EN_VSCROLL);
  else ScrollBy(h, 0, target - pos, EN_HSCROLL);
}

void OnMouse(HWND h, UINT msg, LPARAM lp) {
  EditState* s = StateOf(h);
  if (!s) return;
  TPoint p = LParamToPoint(lp);
  if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) {
    if (GetFocus() != h) {
      SetFocus(h);
      if (!(s = StateOf(h))) return;
    }
    MeasureDc m(*s);
    int pos = PointToPos(m.Dc(), *s, p);
    if (msg == WM_LBUTTONDBLCLK) {
      SelectWordAt(*s, pos);
      return;
    }
    bool shift = GetKeyState(VK_SHIFT) < 0;
    SetSelection(*s, shift ? s->Anchor : pos, pos);
    s->Tracking = true;
    SetCapture(h);
    SetTimer(h, kScrollTimer, 100, nullptr);
    return;
  }
  if (!s->Tracking) return;
  if (msg == WM_MOUSEMOVE || msg == WM_TIMER) {
    if (msg == WM_TIMER) {
      GetCursorPos(&p);
      ScreenToClient(h, &p);
      // Outside the text: scroll one step toward the pointer.
      if (Multi(*s) && p.Y < s->Format.Top) ScrollBy(h, -1, 0, EN_VSCROLL);
      else if (Multi(*s) && p.Y >= s->Format.Bottom) ScrollBy(h, 1, 0, EN_VSCROLL);
      if (!(s = StateOf(h))) return;
      if (!Wraps(*s) && p.X < s->Format.Left) ScrollBy(h, 0, -s->LineHeight, EN_HSCROLL);
      else if (!Wraps(*s) && p.X >= s->Format.Right) ScrollBy(h, 0, s->LineHeight, EN_HSCROLL);
      if (!(s = StateOf(h))) return;
    }
    MeasureDc m(*s);
    SetSelection(*s, s->Anchor, PointToPos(m.Dc(), *s, p));
    return;
  }
  if (msg == WM_LBUTTONUP) {
    s->Tracking = false;
    KillTimer(h, kScrollTimer);
    if (GetCapture() == h) ReleaseCapture();
  }
}

void SetFocusState(HWND h, bool focused) {
  EditState* s = StateOf(h);
  if (!s) return;
  s->Focused = focused;
  if (focused) {
    CreateEditCaret(h, s->LineHeight);
    PlaceCaret(*s);
    ShowCaret(h);
  } else {
    s->Tracking = false;
    KillTimer(h, kScrollTimer);
    DestroyCaret();
  }
  if (HasSelection(*s) && !(StyleOf(*s) & ES_NOHIDESEL)) InvalidateRect(h, nullptr, true);
  Notify(h, focused ? EN_SETFOCUS : EN_KILLFOCUS);
}

}  // namespace

String ReadClipboardText(HWND owner) {
  String t;
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(owner)) return t;
  if (HANDLE d = GetClipboardData(CF_UNICODETEXT)) {
    if (auto* p = static_cast<const Char*>(GlobalLock(d))) {
      size_t cap = GlobalSize(d) / sizeof(Char);
      size_t n = 0;
      while (n < cap && p[n]) ++n;
      t.assign(p, n);
      GlobalUnlock(d);
    }
  }
  CloseClipboard();
  return t;
}

void PutClipboardText(HWND owner, StringView text) {
  if (!OpenClipboard(owner)) return;
  EmptyClipboard();
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(Char));
  if (auto* p = static_cast<Char*>(GlobalLock(mem))) {
    std::copy(text.begin(), text.end(), p);
    p[text.size()] = 0;
    GlobalUnlock(mem);
    SetClipboardData(CF_UNICODETEXT, mem);
  }
  CloseClipboard();
}

LRESULT EditWindowProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto st = std::make_unique<EditState>();
    st->Hwnd = h;
    if (auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lp)) {
      if (cs->lpszName) st->Text.assign(cs->lpszName);
      st->Creator = cs->hwndParent;
    }
    States()[h] = std::move(st);
    return DefWindowProcW(h, msg, wp, lp);
  }
  EditState* s = StateOf(h);
  if (!s) return DefWindowProcW(h, msg, wp, lp);
  switch (msg) {
    case WM_CREATE:
      if (GetWindowLongPtrW(h, GWL_STYLE) & ES_PASSWORD) s->PasswordChar = u'*';
      ApplyFontMetrics(*s);
      DefaultFormatRect(*s);
      LayoutAll(*s);
      UpdateScrollBars(*s);
      return 0;
    case WM_NCDESTROY: {
      LRESULT r = DefWindowProcW(h, msg, wp, lp);
      States().erase(h);
      return r;
    }
    case WM_SIZE:
      if (!s->RectSet) DefaultFormatRect(*s);
      LayoutAll(*s);
      s->TopLine = std::min(s->TopLine, std::max(0, int(s->Lines.size()) - 1));
      Refresh(*s);
      return 0;
    case WM_SETTEXT: SetText(h, reinterpret_cast<const Char*>(lp)); return 1;
    case WM_GETTEXT: {
      if (wp == 0 || !lp) return 0;
      auto* buf = reinterpret_cast<Char*>(lp);
      size_t n = std::min<size_t>(s->Text.size(), size_t(wp) - 1);
      s->Text.CopyTo(0, n, buf);
      buf[n] = 0;
      return LRESULT(n);
    }
    case WM_GETTEXTLENGTH: return LRESULT(s->Text.size());
    case WM_SETFONT:
      s->Font = reinterpret_cast<HFONT>(wp);
      s->FontMarginLeft = s->FontMarginRight = true;
      ApplyFontMetrics(*s);
      if (!s->RectSet) DefaultFormatRect(*s);
      LayoutAll(*s);
      if (s->Focused) {
        CreateEditCaret(h, s->LineHeight);
        ShowCaret(h);
      }
      Refresh(*s);
      if (!LOWORD(lp)) ValidateRect(h, nullptr);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->Font);
    case WM_GETDLGCODE: {
      LRESULT r = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      if (Multi(*s)) r |= DLGC_WANTALLKEYS;
      return r;
    }
    case WM_ERASEBKGND: {
      HDC dc = reinterpret_cast<HDC>(wp);
      if (HBRUSH b = ControlColors(*s, dc)) {
        TRect r;
        GetClientRect(h, &r);
        FillRect(dc, &r, b);
      }
      return 1;
    }
    case WM_PAINT:
      PaintClientMessage(h, wp, [&](HDC dc) { Paint(*s, dc); });
      return 0;
    case WM_PRINTCLIENT: Paint(*s, reinterpret_cast<HDC>(wp)); return 0;
    case WM_ENABLE: InvalidateRect(h, nullptr, true); return 0;
    case WM_SETFOCUS: SetFocusState(h, true); return 0;
    case WM_KILLFOCUS: SetFocusState(h, false); return 0;
    case WM_KEYDOWN:
      // F1 is not the edit's: the default procedure turns it into a help request.
      if (wp == VK_F1) return DefWindowProcW(h, msg, wp, lp);
      KeyDown(h, wp);
      return 0;
    case WM_CHAR: CharTyped(h, Char(wp)); return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: OnMouse(h, msg, lp); return 0;
    case WM_TIMER:
      if (wp == kScrollTimer) OnMouse(h, msg, 0);
      return 0;
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lp) != h) {
        s->Tracking = false;
        KillTimer(h, kScrollTimer);
      }
      return 0;
    case WM_CONTEXTMENU: ShowContextMenu(h, LParamToPoint(lp)); return 0;
    case WM_VSCROLL:
    case WM_HSCROLL: OnScrollMessage(h, msg, wp); return 0;
    case WM_MOUSEWHEEL:
      if (Multi(*s)) ScrollBy(h, GET_WHEEL_DELTA_WPARAM(wp) > 0 ? -3 : 3, 0, EN_VSCROLL);
      return 0;
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_COMPOSITION:
    case WM_IME_ENDCOMPOSITION:
      s->Ime.Handle(msg, lp);
      if (msg != WM_IME_STARTCOMPOSITION) {
        InvalidateRect(h, nullptr, true);
        PlaceCaret(*s);
      }
      return 0;
    case WM_CUT:
      if (ReadOnly(*s) || Password(*s) || !HasSelection(*s)) return 0;
      CopyToClipboard(*s);
      ReplaceSelection(h, String(), TUndoStep::New);
      return 0;
    case WM_COPY: CopyToClipboard(*s); return 0;
    case WM_PASTE:
      if (ReadOnly(*s)) return 0;
      ReplaceSelection(h, ReadClipboardText(h), TUndoStep::New);
      return 0;
    case WM_CLEAR:
      if (ReadOnly(*s) || !HasSelection(*s)) return 0;
      ReplaceSelection(h, String(), TUndoStep::New);
      return 0;
    case WM_UNDO:
    case EM_UNDO: return Undo(h);
    case EM_CANUNDO: return s->CanUndo;
    case EM_EMPTYUNDOBUFFER:
      s->CanUndo = false;
      s->TypingRun = false;
      return 0;
    case EM_GETSEL: {
      DWORD a = DWORD(std::min(s->Anchor, s->Caret)), b = DWORD(std::max(s->Anchor, s->Caret));
      if (wp) *reinterpret_cast<DWORD*>(wp) = a;
      if (lp) *reinterpret_cast<DWORD*>(lp) = b;
      if (a > 0xFFFF || b > 0xFFFF) return -1;
      return LRESULT(MAKELONG(WORD(a), WORD(b)));
    }
    case EM_SETSEL: {
      int n = int(s->Text.size());
      auto fix = [n](WPARAM v) {
        auto i = static_cast<std::intptr_t>(v);
        return (i < 0 || i > n) ? n : int(i);
      };
      if (static_cast<std::intptr_t>(wp) == -1) {
        SetSelection(*s, s->Caret, s->Caret);
        return 0;
      }
      SetSelection(*s, fix(wp), fix(WPARAM(lp)));
      return 0;
    }
    case EM_REPLACESEL:
      ReplaceSelection(h, lp ? String(reinterpret_cast<const Char*>(lp)) : String(),
                       wp ? TUndoStep::New : TUndoStep::None);
      return 0;
    case EM_GETMODIFY: return s->Modified;
    case EM_SETMODIFY: s->Modified = wp != 0; return 0;
    case EM_LIMITTEXT: s->Limit = wp == 0 ? EDIT_MAX_LIMIT : int(std::min<WPARAM>(wp, EDIT_MAX_LIMIT)); return 0;
    case EM_GETLIMITTEXT: return s->Limit;
    case EM_SETPASSWORDCHAR:
      if (Multi(*s)) return 0;
      s->PasswordChar = Char(wp);
      SetWindowLongPtrW(h, GWL_STYLE, wp ? (StyleOf(*s) | ES_PASSWORD) : (StyleOf(*s) & ~ES_PASSWORD));
      if ((s = StateOf(h))) Refresh(*s);
      return 0;
    case EM_GETPASSWORDCHAR: return s->PasswordChar;
    case EM_SETREADONLY:
      SetWindowLongPtrW(h, GWL_STYLE, wp ? (StyleOf(*s) | ES_READONLY) : (StyleOf(*s) & ~ES_READONLY));
      InvalidateRect(h, nullptr, true);
      return 1;
    case EM_SETMARGINS: {
      // Each side named takes its value, or the font's margin for EC_USEFONTINFO.
      int left = s->MarginLeft, right = s->MarginRight;
      if (wp & EC_LEFTMARGIN) s->FontMarginLeft = LOWORD(lp) == EC_USEFONTINFO;
      if (wp & EC_RIGHTMARGIN) s->FontMarginRight = HIWORD(lp) == EC_USEFONTINFO;
      const int fontMargin = FontMargin(*s);
      if (wp & EC_LEFTMARGIN) left = s->FontMarginLeft ? fontMargin : LOWORD(lp);
      if (wp & EC_RIGHTMARGIN) right = s->FontMarginRight ? fontMargin : HIWORD(lp);
      SetMargins(*s, left, right);
      LayoutAll(*s);
      Refresh(*s);
      return 0;
    }
    case EM_GETMARGINS: return LRESULT(MAKELONG(WORD(s->MarginLeft), WORD(s->MarginRight)));
    case EM_SETRECT:
    case EM_SETRECTNP: {
      if (auto* r = reinterpret_cast<const TRect*>(lp)) {
        s->Format = *r;
        // As the system's edit does: the sunken client edge keeps one pixel on each side (top
        // and bottom too when a line fits with them), a plain border its width and one more,
        // and the margins apply inside.
        if (GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) {
          s->Format.Left += 1;
          s->Format.Right -= 1;
          if (s->Format.Height() >= s->LineHeight + 2) {
            s->Format.Top += 1;
            s->Format.Bottom -= 1;
          }
        } else if (StyleOf(*s) & WS_BORDER) {
          const int bw = GetSystemMetrics(SM_CXBORDER) + 1, bh = GetSystemMetrics(SM_CYBORDER) + 1;
          s->Format.Left += bw;
          s->Format.Right -= bw;
          if (s->Format.Height() >= s->LineHeight + 2 * bh) {
            s->Format.Top += bh;
            s->Format.Bottom -= bh;
          }
        }
        s->Format.Left += s->MarginLeft;
        s->Format.Right -= s->MarginRight;
        s->Format.Right = std::max(s->Format.Left, s->Format.Right);
        s->Format.Bottom = std::max(s->Format.Top, s->Format.Bottom);
        s->RectSet = true;
      } else {
        s->RectSet = false;
        DefaultFormatRect(*s);
      }
      LayoutAll(*s);
      ScrollToCaret(*s);
      UpdateScrollBars(*s);
      PlaceCaret(*s);
      if (msg == EM_SETRECT) InvalidateRect(h, nullptr, true);
      return 0;
    }
    case EM_GETRECT:
      if (lp) *reinterpret_cast<TRect*>(lp) = s->Format;
      return 0;
    case EM_GETFIRSTVISIBLELINE: {
      if (Multi(*s)) return s->TopLine;
      MeasureDc m(*s);
      return PointToPos(m.Dc(), *s, {s->Format.Left, s->Format.Top});
    }
    case EM_GETLINECOUNT: return LRESULT(s->Lines.size());
    case EM_LINEINDEX: {
      auto line = static_cast<std::intptr_t>(wp);
      if (line == -1) line = LineOf(*s, s->Caret);
      if (line < 0 || line >= std::intptr_t(s->Lines.size())) return -1;
      return s->Lines[size_t(line)].Start;
    }
    case EM_LINELENGTH: {
      auto pos = static_cast<std::intptr_t>(wp);
      if (pos == -1) {
        if (!HasSelection(*s)) {
          const Line& l = s->Lines[size_t(LineOf(*s, s->Caret))];
          return l.End - l.Start;
        }
        int a = std::min(s->Anchor, s->Caret), b = std::max(s->Anchor, s->Caret);
        const Line& la = s->Lines[size_t(LineOf(*s, a))];
        const Line& lb = s->Lines[size_t(LineOf(*s, b))];
        return (a - la.Start) + (lb.End - b);
      }
      if (pos < 0 || pos > std::intptr_t(s->Text.size())) return 0;
      const Line& l = s->Lines[size_t(LineOf(*s, int(pos)))];
      return l.End - l.Start;
    }
    case EM_LINEFROMCHAR: {
      auto pos = static_cast<std::intptr_t>(wp);
      if (pos == -1) return LineOf(*s, s->Caret);
      if (pos < 0 || pos > std::intptr_t(s->Text.size())) pos = std::intptr_t(s->Text.size());
      return LineOf(*s, int(pos));
    }
    case EM_GETLINE: {
      auto line = static_cast<std::intptr_t>(wp);
      auto* buf = reinterpret_cast<Char*>(lp);
      if (!buf || line < 0 || line >= std::intptr_t(s->Lines.size())) return 0;
      size_t cap = buf[0];
      const Line& l = s->Lines[size_t(line)];
      size_t n = std::min<size_t>(cap, size_t(l.End - l.Start));
      s->Text.CopyTo(size_t(l.Start), n, buf);
      return LRESULT(n);
    }
    case EM_POSFROMCHAR: {
      auto pos = static_cast<std::intptr_t>(wp);
      if (pos < 0 || pos >= std::intptr_t(s->Text.size())) return -1;
      MeasureDc m(*s);
      TPoint p = PosToPoint(m.Dc(), *s, int(pos));
      return LRESULT(MAKELONG(WORD(p.X), WORD(p.Y)));
    }
    case EM_CHARFROMPOS: {
      MeasureDc m(*s);
      int pos = PointToPos(m.Dc(), *s, LParamToPoint(lp));
      return LRESULT(MAKELONG(WORD(pos), WORD(LineOf(*s, pos))));
    }
    case EM_SCROLLCARET: ScrollToCaret(*s); UpdateScrollBars(*s); PlaceCaret(*s); return 1;
    case EM_LINESCROLL:
      if (!Multi(*s)) return 0;
      ScrollBy(h, int(static_cast<std::intptr_t>(lp)), int(static_cast<std::intptr_t>(wp)) * s->LineHeight / 2,
               lp ? EN_VSCROLL : EN_HSCROLL);
      return 1;
    case EM_SCROLL: {
      if (!Multi(*s)) return 0;
      int before = s->TopLine;
      OnScrollMessage(h, WM_VSCROLL, wp);
      if (!(s = StateOf(h))) return 0;
      return LRESULT(MAKELONG(WORD(s->TopLine - before), 1));
    }
    case EM_FMTLINES: return wp != 0;
    default: return DefWindowProcW(h, msg, wp, lp);
  }
}

}  // namespace vcl
