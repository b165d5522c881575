// Scroll bars: the standard non-client bars of WS_VSCROLL/WS_HSCROLL windows and the
// SCROLLBAR control class: state, layout, drawing, and mouse tracking with auto-repeat on
// the backend clock.
#include <algorithm>

#include "host/win/PlatformFacts.h"
#include "host/win/WinEvent.h"
#include "host/win/WinInternal.h"
#include "host/win/ctl/ControlParts.h"

namespace vcl {

namespace {

// Delays in milliseconds: the first repeat of an arrow or page press comes 200 after the press,
// later repeats every 50. OnTimer ignores every timer id except kScrollTimer.
constexpr UINT kFirstDelay = 200;
constexpr UINT kRepeatDelay = 50;
constexpr UINT_PTR kScrollTimer = 0xFFFE;

// The values also index SCROLLBARINFO::rgstate: 0 is the whole bar, 1 the up arrow, 3 the thumb
// and 5 the down arrow. They are also the low nibble of WindowObject::ScrollHot. None (0) means no
// part.
enum Part { None = 0, ArrowUp = 1, PageUp = 2, Thumb = 3, PageDown = 4, ArrowDown = 5 };

// The storage of a bar's state (all zero until the information is created). SB_CTL is only
// reached from the scroll-bar procedure and its tracking: the API functions send the control
// its SBM_ messages.
ScrollData* Data(WindowObject* w, int bar) {
  // Index 0 is the horizontal bar, 1 the vertical bar and 2 the control. SB_BOTH and any other
  // value get nullptr. The storage is returned even when Exists is false.
  if (!w) return nullptr;
  if (bar == SB_HORZ) return &w->Scroll[0];
  if (bar == SB_VERT) return &w->Scroll[1];
  if (bar == SB_CTL) return &w->Scroll[2];
  return nullptr;
}

// A bar's scroll information, nullptr while it has none unless `create` makes it, with the
// defaults of a new bar: 0..100 for a window's own bars, 0..0 for a scroll-bar control. A
// window's two bars get their information together, at the first use of either.
ScrollData* Info(WindowObject* w, int bar, bool create) {
  ScrollData* d = Data(w, bar);
  if (!d || d->Exists) return d;
  if (!create) return nullptr;
  auto make = [](ScrollData& n, int max) {
    n = ScrollData{};
    n.Exists = true;
    n.Max = max;
  };
  if (bar == SB_CTL) {
    make(*d, 0);
    return d;
  }
  // A first SetScrollInfo on SB_VERT therefore also gives SB_HORZ the range 0..100. A bar that
  // already exists is left as it is.
  for (ScrollData* b : {Data(w, SB_HORZ), Data(w, SB_VERT)})
    if (!b->Exists) make(*b, 100);
  return d;
}

bool Vertical(WindowObject* w, int bar) {
  if (bar == SB_CTL) return (w->Style & SBS_VERT) != 0;
  return bar == SB_VERT;
}

// The highest position the thumb can reach. With Min 0, Max 99 and Page 10 it is 90. With Page 0
// it is Max.
int MaxPos(const ScrollData& d) { return d.Max - std::max(int(d.Page) - 1, 0); }

// With Min 0, Max 9 and Page 10, MaxPos is 0, so the bar cannot scroll. A range of one value also
// cannot scroll.
bool CanScroll(const ScrollData& d) { return d.Min < MaxPos(d); }

// Layout along the bar's axis, relative to the bar rectangle's start.
struct BarLayout {
  int Length = 0;      // whole bar
  int Arrow = 0;       // each arrow button
  int ThumbPos = 0;    // start of the thumb (0 when there is none)
  int ThumbLen = 0;    // 0: no thumb
  // The track is the span between the two arrows, where the thumb moves and the page parts lie.
  int TrackStart() const { return Arrow; }
  int TrackEnd() const { return Length - Arrow; }
};

// dragPos, when 0 or more, places the thumb in place of d.Pos. This lets a dragged thumb be drawn
// where the pointer holds it before the application moves the real position.
BarLayout Layout(WindowObject* w, int bar, const TRect& r, const ScrollData& d, int dragPos = -1) {
  BarLayout l;
  bool vert = Vertical(w, bar);
  l.Length = vert ? r.Height() : r.Width();
  int cross = vert ? r.Width() : r.Height();
  int arrow = GetSystemMetricsForDpi(vert ? SM_CYVSCROLL : SM_CXHSCROLL, w->Dpi);
  (void)cross;
  // In a bar shorter than two arrows, each arrow gets half the length, so the track is empty (or
  // one pixel when the length is odd) and no thumb is laid out.
  l.Arrow = std::min(arrow, l.Length / 2);
  int track = l.TrackEnd() - l.TrackStart();
  bool disabled = (d.Disabled & ESB_DISABLE_BOTH) == ESB_DISABLE_BOTH ||
                  (w->Style & WS_DISABLED) != 0;
  // These early returns leave ThumbLen 0, which every caller reads as "no thumb".
  if (!CanScroll(d) || disabled || track <= 0) return l;
  int thumb;
  // 8 pixels at 96 dpi, scaled: 12 at 144 dpi.
  int minThumb = MulDiv(8, int(w->Dpi), 96);
  if (d.Page) {
    long long range = (long long)d.Max - d.Min + 1;
    // The thumb length is proportional to the page. A track of 200 with Page 10 of a range of 100
    // gives 20. The 64-bit product keeps large ranges from overflowing.
    thumb = int(std::max<long long>(minThumb, (long long)track * d.Page / range));
  } else {
    thumb = GetSystemMetricsForDpi(vert ? SM_CYVTHUMB : SM_CXHTHUMB, w->Dpi);
  }
  // When even the minimum thumb would not fit in the track, the bar shows no thumb, and its track
  // splits into two page parts at the middle.
  if (thumb > track) return l;
  int pos = dragPos >= 0 ? dragPos : d.Pos;
  pos = std::clamp(pos, d.Min, MaxPos(d));
  long long span = (long long)MaxPos(d) - d.Min;
  l.ThumbLen = thumb;
  // With a track of 200 starting at 17, thumb 20, Min 0 and MaxPos 90, position 45 maps to 17 + 45
  // * 180 / 90 = 107.
  l.ThumbPos = l.TrackStart() + int(span ? (long long)(pos - d.Min) * (track - thumb) / span : 0);
  return l;
}

// The position a thumb start corresponds to, rounded to the nearest.
int PosFromThumb(const BarLayout& l, const ScrollData& d, int thumbStart) {
  // The inverse of Layout's mapping, rounded to the nearest position. With 180 free pixels and a
  // span of 90, an offset of 91 gives (91*90*2 + 180) / 360 = 46. The offset is clamped first, so
  // dragging past either end gives Min or MaxPos.
  int free = (l.TrackEnd() - l.TrackStart()) - l.ThumbLen;
  if (free <= 0) return d.Min;
  long long span = (long long)MaxPos(d) - d.Min;
  long long off = std::clamp(thumbStart - l.TrackStart(), 0, free);
  return d.Min + int((off * span * 2 + free) / (2 * free));
}

// The arrows are tested before the track. With no thumb, the track's two halves page up and down,
// split at the bar's middle.
Part PartAt(const BarLayout& l, int along) {
  if (along < 0 || along >= l.Length) return None;
  if (along < l.Arrow) return ArrowUp;
  if (along >= l.Length - l.Arrow) return ArrowDown;
  if (!l.ThumbLen) return along < l.Length / 2 ? PageUp : PageDown;
  if (along < l.ThumbPos) return PageUp;
  if (along < l.ThumbPos + l.ThumbLen) return Thumb;
  return PageDown;
}

// The bar's rectangle in screen coordinates.
TRect ScreenBarRect(WindowObject* w, int bar) {
  // A scroll-bar control's bar is its whole client area.
  if (bar == SB_CTL) return ScreenClientRect(w);
  TRect r = ScrollBarRect(w, bar);
  TPoint o = WindowOrigin(w);
  return r.Offsetted(o.X, o.Y);
}

// The coordinate along the bar's axis from its start. It is negative or past Length when the
// pointer is off the bar, and PartAt maps both cases to None.
int Along(WindowObject* w, int bar, TPoint screen) {
  TRect r = ScreenBarRect(w, bar);
  return Vertical(w, bar) ? screen.Y - r.Top : screen.X - r.Left;
}

// A bar in a hidden window is not redrawn. A control is repainted at once, without its children.
void RedrawBar(WindowObject* w, int bar) {
  if (!IsVisibleTree(w)) return;
  if (bar == SB_CTL) {
    RedrawWindowInternal(w, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_NOCHILDREN);
    return;
  }
  // Through WM_NCPAINT, so a window (or style hook) painting its own bars paints them.
  SendNcPaintNow(w, ScrollBarRect(w, bar));
}

// Sends a scroll notification: to the window for its own bars, to the parent for a control.
void Notify(WindowObject* w, int bar, WORD code, int pos) {
  // Only the low 16 bits of pos travel in WPARAM. During a drag, TrackPos keeps the full value. A
  // control sends its own handle in LPARAM, and a control whose parent is the desktop or the
  // message root sends nothing.
  bool vert = Vertical(w, bar);
  UINT msg = vert ? WM_VSCROLL : WM_HSCROLL;
  WPARAM wp = MAKEWPARAM(code, WORD(pos));
  if (bar == SB_CTL) {
    WindowObject* p = w->Parent;
    if (p && p != Wm().Desktop && p != Wm().MessageRoot)
      SendMessageW(p, msg, wp, reinterpret_cast<LPARAM>(w));
  } else {
    SendMessageW(w, msg, wp, 0);
  }
}

}  // namespace

// ---- Geometry ------------------------------------------------------------------------------------

bool ScrollBarVisible(const WindowObject* w, int bar) {
  return (w->Style & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL)) != 0;
}

// The rectangle is in window coordinates. The vertical bar sits beside the client area, on the
// left with WS_EX_LEFTSCROLLBAR. The horizontal bar sits below it, spanning only the client width,
// so the corner between two bars belongs to neither. A bar that would not fit inside the window
// gives an empty rectangle.
TRect ScrollBarRect(WindowObject* w, int bar) {
  if (bar != SB_VERT && bar != SB_HORZ) return {};
  if (!ScrollBarVisible(w, bar)) return {};
  TRect c = ClientRectInWindow(w);
  int cxv = GetSystemMetricsForDpi(SM_CXVSCROLL, w->Dpi);
  int cyh = GetSystemMetricsForDpi(SM_CYHSCROLL, w->Dpi);
  TRect whole(0, 0, w->WindowRect.Width(), w->WindowRect.Height());
  TRect r;
  if (bar == SB_VERT) {
    r = (w->ExStyle & WS_EX_LEFTSCROLLBAR) ? TRect(c.Left - cxv, c.Top, c.Left, c.Bottom)
                                           : TRect(c.Right, c.Top, c.Right + cxv, c.Bottom);
  } else {
    r = TRect(c.Left, c.Bottom, c.Right, c.Bottom + cyh);
  }
  if (!whole.Contains(r)) return {};
  return r;
}

// ---- Drawing ----------------------------------------------------------------------------------------

namespace {

constexpr COLORREF kTrack = RGB(240, 240, 240);
constexpr COLORREF kThumb = RGB(205, 205, 205);
constexpr COLORREF kThumbHot = RGB(166, 166, 166);
constexpr COLORREF kThumbPressed = RGB(96, 96, 96);
constexpr COLORREF kArrowGlyph = RGB(96, 96, 96);
constexpr COLORREF kArrowGlyphDisabled = RGB(191, 191, 191);
constexpr COLORREF kArrowHot = RGB(218, 218, 218);
constexpr COLORREF kArrowPressed = RGB(96, 96, 96);

// A filled triangle pointing up, down, left or right, centred in r.
void Triangle(HDC dc, const TRect& r, int dir, COLORREF c, UINT dpi) {
  // The base is forced odd so each row has a centre pixel. At 96 dpi the base is 7 and h is 4,
  // giving rows of 1, 3, 5 and 7 pixels. dir 0 points up, 1 down, 2 left and anything else right.
  int base = MulDiv(7, int(dpi), 96) | 1;
  int h = (base + 1) / 2;
  TPoint m = r.CenterPoint();
  for (int i = 0; i < h; ++i) {
    int half = i;  // row i spans 2*i+1 pixels
    switch (dir) {
      case 0: WmFillSolid(dc, TRect(m.X - half, m.Y - h / 2 + i, m.X + half + 1, m.Y - h / 2 + i + 1), c); break;
      case 1: WmFillSolid(dc, TRect(m.X - half, m.Y + h / 2 - i, m.X + half + 1, m.Y + h / 2 - i + 1), c); break;
      case 2: WmFillSolid(dc, TRect(m.X - h / 2 + i, m.Y - half, m.X - h / 2 + i + 1, m.Y + half + 1), c); break;
      default: WmFillSolid(dc, TRect(m.X + h / 2 - i, m.Y - half, m.X + h / 2 - i + 1, m.Y + half + 1), c); break;
    }
  }
}

}  // namespace

// Data rather than Info is used, so a bar without information draws from zeroed storage: no thumb,
// and arrows drawn disabled because it cannot scroll. The active tracker, when it belongs to this
// window and bar, supplies the pressed part and the dragged thumb position.
void DrawScrollBar(WindowObject* w, HDC dc, int bar, const TRect& r, bool vertical) {
  ScrollData* d = Data(w, bar);
  if (!d || r.IsEmpty()) return;
  WinState& s = Wm();
  int dragPos = -1, pressed = None;
  if (s.ActiveTracker && s.ActiveTracker->Hwnd == w) {
    if (auto* t = dynamic_cast<ScrollTrackerBase*>(s.ActiveTracker.get()); t && t->Bar == bar) {
      pressed = t->PressedPart();
      dragPos = t->DragPos();
    }
  }
  // ScrollHot keeps bar + 1 above the low nibble and the part in it. The vertical bar's thumb is
  // (2 << 4) | 3 = 0x23. Any other bar in the high bits means nothing on this bar is hot.
  int hot = (w->ScrollHot >> 4) == bar + 1 ? (w->ScrollHot & 0xF) : None;
  BarLayout l = Layout(w, bar, r, *d, dragPos);
  WmFillSolid(dc, r, kTrack);
  bool disabledAll = (d->Disabled & ESB_DISABLE_BOTH) == ESB_DISABLE_BOTH ||
                     (w->Style & WS_DISABLED) || !CanScroll(*d);
  auto seg = [&](int a, int b) {
    return vertical ? TRect(r.Left, r.Top + a, r.Right, r.Top + b)
                    : TRect(r.Left + a, r.Top, r.Left + b, r.Bottom);
  };
  auto arrow = [&](Part part, int a, int b, int dir, bool disabled) {
    TRect ar = seg(a, b);
    COLORREF glyph = disabled ? kArrowGlyphDisabled : kArrowGlyph;
    if (!disabled && pressed == part) {
      WmFillSolid(dc, ar, kArrowPressed);
      glyph = RGB(255, 255, 255);
    } else if (!disabled && hot == part) {
      WmFillSolid(dc, ar, kArrowHot);
      glyph = RGB(0, 0, 0);
    }
    Triangle(dc, ar, dir, glyph, w->Dpi);
  };
  arrow(ArrowUp, 0, l.Arrow, vertical ? 0 : 2, disabledAll || (d->Disabled & ESB_DISABLE_LTUP));
  arrow(ArrowDown, l.Length - l.Arrow, l.Length, vertical ? 1 : 3,
        disabledAll || (d->Disabled & ESB_DISABLE_RTDN));
  if (l.ThumbLen) {
    TRect t = seg(l.ThumbPos, l.ThumbPos + l.ThumbLen);
    // The thumb is narrowed across the axis by at least one pixel on each side, so the track shows
    // around it.
    int inset = std::max(1, MulDiv(1, int(w->Dpi), 96));
    if (vertical)
      t.Inflate(-inset, 0);
    else
      t.Inflate(0, -inset);
    // Pressed takes precedence over hot.
    COLORREF c = pressed == Thumb ? kThumbPressed : hot == Thumb ? kThumbHot : kThumb;
    WmFillSolid(dc, t, c);
  }
}

// ---- API ---------------------------------------------------------------------------------------------
// The window's own bars are handled here; a scroll-bar control (SB_CTL) is sent its SBM_
// messages, so that a subclassed control sees every call and any window whose procedure hands
// them to the scroll-bar procedure is a scroll bar.

namespace {

// A range with nMin > nMax, or spanning 2^31 or more, is ignored whole, together with the other
// fields, and the current position is returned. The information is created first, so even a
// rejected call leaves the bar with its default range.
int SetInfo(WindowObject* w, int bar, const SCROLLINFO* info, BOOL redraw) {
  ScrollData* d = Info(w, bar, true);
  if (!d || !info) return 0;
  UINT mask = info->fMask;
  if ((mask & SIF_RANGE) &&
      (info->nMin > info->nMax || (unsigned long long)((long long)info->nMax - info->nMin) >= 0x80000000ull))
    return d->Pos;
  WindowLock lock(w);
  ScrollData before = *d;
  if (mask & SIF_PAGE) d->Page = info->nPage;
  if (mask & SIF_RANGE) {
    d->Min = info->nMin;
    d->Max = info->nMax;
  }
  long long range = (long long)d->Max - d->Min + 1;
  // The page is clamped to the range: with Min 0, Max 9 and Page 50, the page becomes 10.
  if ((long long)d->Page > range) d->Page = UINT(std::max<long long>(0, range));
  if (mask & SIF_POS) d->Pos = info->nPos;
  // The position is clamped after the page and range change. With Min 0, Max 99 and Page 10,
  // position 95 becomes 90.
  d->Pos = std::clamp(d->Pos, d->Min, std::max(d->Min, MaxPos(*d)));
  // The arrows' state changes only with the range or page (or SIF_DISABLENOSCROLL): a range that
  // no longer scrolls hides a window's bar, or disables it when asked to; one that scrolls again
  // enables it (a change of the page alone does not re-enable a disabled bar).
  if (mask & (SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL)) {
    if (!CanScroll(*d)) {
      if (mask & SIF_DISABLENOSCROLL) {
        d->Disabled = ESB_DISABLE_BOTH;
        if (bar != SB_CTL && !ScrollBarVisible(w, bar)) ShowScrollBar(w, bar, true);
      } else if (bar != SB_CTL && (mask & (SIF_RANGE | SIF_PAGE)) && ScrollBarVisible(w, bar)) {
        ShowScrollBar(w, bar, false);
      }
    } else {
      bool pageOnly = (mask & (SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL)) == SIF_PAGE;
      // A window's own bar is re-enabled by any of these flags. A control with a page-only change
      // stays disabled.
      if (d->Disabled == ESB_DISABLE_BOTH && (bar != SB_CTL || !pageOnly)) d->Disabled = 0;
      if (bar != SB_CTL && (mask & (SIF_RANGE | SIF_PAGE)) && !ScrollBarVisible(w, bar))
        ShowScrollBar(w, bar, true);
    }
  }
  // ShowScrollBar changes the frame and sends messages that can destroy the window, so a dead
  // window returns 0 before its state is touched again.
  if (!Live(w)) return 0;
  bool arrowsChanged = before.Disabled != d->Disabled;
  // A control disabled as a whole is a disabled window, and enabled again with its arrows.
  if (bar == SB_CTL && arrowsChanged &&
      (d->Disabled == ESB_DISABLE_BOTH || before.Disabled == ESB_DISABLE_BOTH)) {
    // EnableWindow sends messages of its own, so the window is checked again afterwards.
    EnableWindow(w, d->Disabled != ESB_DISABLE_BOTH);
    if (!Live(w)) return 0;
  }
  bool changed = before.Min != d->Min || before.Max != d->Max || before.Page != d->Page ||
                 before.Pos != d->Pos;
  // Without the redraw flag only a change of the arrows' state is shown.
  if ((redraw && (changed || arrowsChanged)) || arrowsChanged) RedrawBar(w, bar);
  // The accessibility event follows position changes only. Its object id names the bar: the client
  // for a control, or the vertical or horizontal scroll object.
  if (before.Pos != d->Pos)
    NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, w,
                   bar == SB_CTL ? OBJID_CLIENT : bar == SB_VERT ? OBJID_VSCROLL : OBJID_HSCROLL, CHILDID_SELF);
  return d->Pos;
}

// Info is not created here, so a window bar that was never set fails. The control's handlers
// create the information first. A mask with no SIF_ALL bit reads nothing and returns FALSE.
BOOL GetInfo(WindowObject* w, int bar, SCROLLINFO* info) {
  ScrollData* d = Info(w, bar, false);
  if (!d || !info) return false;
  UINT mask = info->fMask;
  if (mask & SIF_RANGE) {
    info->nMin = d->Min;
    info->nMax = d->Max;
  }
  if (mask & SIF_PAGE) info->nPage = d->Page;
  if (mask & SIF_POS) info->nPos = d->Pos;
  if (mask & SIF_TRACKPOS) info->nTrackPos = d->TrackPos;
  return (mask & SIF_ALL) != 0;
}

// Returns the position held before the call. The new one is clamped by SetInfo and may differ from
// pos.
int SetPos(WindowObject* w, int bar, int pos, BOOL redraw) {
  ScrollData* d = Info(w, bar, true);
  if (!d) return 0;
  int old = d->Pos;
  SCROLLINFO si;
  si.fMask = SIF_POS;
  si.nPos = pos;
  SetInfo(w, bar, &si, redraw);
  return old;
}

// Returns the old position. A range SetInfo rejects changes nothing else.
int SetRange(WindowObject* w, int bar, int minPos, int maxPos, BOOL redraw) {
  ScrollData* d = Info(w, bar, true);
  if (!d) return 0;
  int old = d->Pos;
  SCROLLINFO si;
  si.fMask = SIF_RANGE;
  si.nMin = minPos;
  si.nMax = maxPos;
  SetInfo(w, bar, &si, redraw);
  return old;
}

// Returns whether anything changed; a control answers TRUE whatever it had, and its window is
// disabled and enabled with both arrows.
BOOL EnableArrows(WindowObject* w, int bar, UINT arrows) {
  arrows &= ESB_DISABLE_BOTH;
  bool changed = false;
  auto apply = [&](int b) {
    ScrollData* d = Info(w, b, true);
    if (!d || d->Disabled == arrows) return;
    d->Disabled = arrows;
    changed = true;
    RedrawBar(w, b);
  };
  if (bar == SB_BOTH) {
    apply(SB_HORZ);
    if (Live(w)) apply(SB_VERT);
    return changed;
  }
  if (bar != SB_HORZ && bar != SB_VERT && bar != SB_CTL) return false;
  apply(bar);
  if (bar != SB_CTL) return changed;
  if (Live(w) && (arrows == ESB_DISABLE_BOTH || arrows == ESB_ENABLE_BOTH))
    EnableWindow(w, arrows == ESB_ENABLE_BOTH);
  return true;
}

// A window bar that has no information reports an empty range instead of failing; a control, or an
// unknown bar, without it fails. rgstate is indexed by Part values: 0 the whole bar, 1 and 5 the
// arrows, 2 and 4 the page parts, 3 the thumb.
BOOL BarInfo(WindowObject* w, int bar, SCROLLBARINFO* info) {
  if (!w || !info) return false;
  ScrollData none;  // a bar without information: empty range
  none.Max = 0;
  ScrollData* d = Info(w, bar, false);
  if (!d) {
    if (bar != SB_HORZ && bar != SB_VERT) return false;
    d = &none;
  }
  for (DWORD& st : info->rgstate) st = 0;
  // A control reports its own visibility; a window's bar, whether its style shows it.
  bool shown = bar == SB_CTL ? (w->Style & WS_VISIBLE) != 0 : ScrollBarVisible(w, bar);
  TRect r = bar == SB_CTL ? ScreenClientRect(w) : ScreenBarRect(w, bar);
  if (bar != SB_CTL && !shown) {
    // Where the bar would be, empty.
    TRect c = ScreenClientRect(w);
    // A hidden bar reports a zero-width (or zero-height) rectangle at the client edge. Layout over
    // it yields no thumb.
    r = bar == SB_VERT ? TRect(c.Right, c.Top, c.Right, c.Bottom) : TRect(c.Left, c.Bottom, c.Right, c.Bottom);
  }
  info->rcScrollBar = r;
  WinState& s = Wm();
  int dragPos = -1, pressed = None;
  if (s.ActiveTracker && s.ActiveTracker->Hwnd == w)
    if (auto* t = dynamic_cast<ScrollTrackerBase*>(s.ActiveTracker.get()); t && t->Bar == bar) {
      pressed = t->PressedPart();
      dragPos = t->DragPos();
    }
  BarLayout l = Layout(w, bar, r, *d, dragPos);
  info->dxyLineButton = l.Arrow;
  info->xyThumbTop = l.ThumbLen ? l.ThumbPos : 0;
  info->xyThumbBottom = l.ThumbLen ? l.ThumbPos + l.ThumbLen : 0;
  if (!shown) info->rgstate[0] |= STATE_SYSTEM_INVISIBLE;
  if (!CanScroll(*d) || (d->Disabled & ESB_DISABLE_BOTH) == ESB_DISABLE_BOTH)
    info->rgstate[0] |= STATE_SYSTEM_UNAVAILABLE;
  if (d->Disabled & ESB_DISABLE_LTUP) info->rgstate[1] |= STATE_SYSTEM_UNAVAILABLE;
  if (d->Disabled & ESB_DISABLE_RTDN) info->rgstate[5] |= STATE_SYSTEM_UNAVAILABLE;
  if (!l.ThumbLen) info->rgstate[3] |= STATE_SYSTEM_INVISIBLE;
  // Index pressed works because PressedPart returns a Part value. 0 means nothing is pressed and
  // is skipped.
  if (pressed) info->rgstate[pressed] |= STATE_SYSTEM_PRESSED;
  if ((w->ScrollHot >> 4) == bar + 1 && (w->ScrollHot & 0xF))
    info->rgstate[w->ScrollHot & 0xF] |= STATE_SYSTEM_HOTTRACKED;
  return true;
}

}  // namespace

// Either call creates both window bars, so a window with one style bit still has both bars'
// information.
void InitScrollInfo(WindowObject* w) {
  if (w->Style & WS_HSCROLL) Info(w, SB_HORZ, true);
  if (w->Style & WS_VSCROLL) Info(w, SB_VERT, true);
}

int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw) {
  WindowObject* w = WindowArg(hwnd);
  if (!w || !info) return 0;
  if (bar == SB_CTL)
    return int(SendMessageW(w, SBM_SETSCROLLINFO, WPARAM(redraw), reinterpret_cast<LPARAM>(info)));
  // Info on either window bar creates both, so passing SB_VERT covers SB_BOTH.
  if (bar == SB_BOTH) {  // sets nothing, but both bars have their information from now on
    Info(w, SB_VERT, true);
    return 0;
  }
  return SetInfo(w, bar, info, redraw);
}

BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info) {
  WindowObject* w = WindowArg(hwnd);
  if (!w || !info) return false;
  if (bar == SB_CTL)
    return SendMessageW(w, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)) != 0;
  return GetInfo(w, bar, info);
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
  WindowObject* w = WindowArg(hwnd);
  if (!w) return 0;
  if (bar == SB_CTL) {
    // Through the control's SBM_SETSCROLLINFO; the answer is the position the bar held.
    ScrollData* d = Info(w, SB_CTL, false);
    if (!d) return 0;
    const int old = d->Pos;
    SCROLLINFO si;
    si.fMask = SIF_POS;
    si.nPos = pos;
    SendMessageW(w, SBM_SETSCROLLINFO, WPARAM(redraw), reinterpret_cast<LPARAM>(&si));
    return old;
  }
  return SetPos(w, bar, pos, redraw);
}

int GetScrollPos(HWND hwnd, int bar) {
  WindowObject* w = WindowArg(hwnd);
  if (!w) return 0;
  if (bar == SB_CTL) return int(SendMessageW(w, SBM_GETPOS, 0, 0));
  ScrollData* d = Info(w, bar, false);
  return d ? d->Pos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
  WindowObject* w = WindowArg(hwnd);
  if (!w) return false;
  if (bar == SB_CTL) {
    SendMessageW(w, redraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, WPARAM(minPos), LPARAM(maxPos));
    return true;
  }
  // Data rejects SB_BOTH and unknown bars, and SetRange then creates the information.
  if (!Data(w, bar)) return false;
  SetRange(w, bar, minPos, maxPos, redraw);
  return true;
}

BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos) {
  WindowObject* w = WindowArg(hwnd);
  if (!w || !minPos || !maxPos || !Data(w, bar)) return false;
  if (bar == SB_CTL) {
    *minPos = *maxPos = 0;
    SendMessageW(w, SBM_GETRANGE, reinterpret_cast<WPARAM>(minPos), reinterpret_cast<LPARAM>(maxPos));
    return true;
  }
  ScrollData* d = Info(w, bar, false);  // a bar without information reads 0..0
  *minPos = d ? d->Min : 0;
  *maxPos = d ? d->Max : 0;
  return true;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
  WindowObject* w = WindowArg(hwnd);
  if (!w) return false;
  if (bar == SB_CTL) {
    ShowWindow(w, show ? SW_SHOW : SW_HIDE);
    return true;
  }
  DWORD bits = bar == SB_VERT ? WS_VSCROLL : bar == SB_HORZ ? WS_HSCROLL : bar == SB_BOTH ? (WS_VSCROLL | WS_HSCROLL) : 0;
  if (!bits) return Fail(ERROR_INVALID_PARAMETER);
  // Both bars get their information before the style changes, so a shown bar always has a state to
  // draw.
  Info(w, SB_VERT, true);  // both bars have their information from now on
  DWORD old = w->Style;
  if (show)
    w->Style |= bits;
  else
    w->Style &= ~bits;
  // The frame is recomputed only on a real change, which grows or shrinks the client area by the
  // bar.
  if (old != w->Style)
    SetWindowPosInternal(w, nullptr, 0, 0, 0, 0,
                         SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}

BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows) {
  WindowObject* w = WindowArg(hwnd);
  if (!w) return false;
  if (bar == SB_CTL) {
    // A scroll bar always answers TRUE; anything else leaves the message unanswered.
    if (SendMessageW(w, SBM_ENABLE_ARROWS, WPARAM(arrows), 0)) return true;
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return EnableArrows(w, int(bar), arrows);
}

BOOL GetScrollBarInfo(HWND hwnd, LONG objectId, SCROLLBARINFO* info) {
  WindowObject* w = WindowArg(hwnd);
  if (!w || !info) return false;
  if (objectId == OBJID_CLIENT)
    return SendMessageW(w, SBM_GETSCROLLBARINFO, 0, reinterpret_cast<LPARAM>(info)) != 0;
  // Any other object id becomes bar -1, which BarInfo rejects.
  int bar = objectId == OBJID_VSCROLL ? SB_VERT : objectId == OBJID_HSCROLL ? SB_HORZ : -1;
  return BarInfo(w, bar, info);
}

// ---- Tracking ----------------------------------------------------------------------------------------

namespace {

// At most one tracker exists, owned by WinState::ActiveTracker. It holds mouse capture for its
// window for as long as it lives.
struct ScrollTracker final : ScrollTrackerBase {
  Part Target = None;     // the part pressed
  bool Over = true;       // the pointer is over that part
  int GrabOffset = 0;     // pointer offset inside the thumb
  int Drag = -1;          // position the thumb is dragged to
  int Repeats = 0;

  // When the pointer leaves the pressed part, the part is drawn unpressed and Step stops notifying
  // until the pointer comes back.
  int PressedPart() const override { return Over ? int(Target) : 0; }
  int DragPos() const override { return Target == Thumb ? Drag : -1; }

  // Messages and notifications can destroy the window, so the handle is checked again each time it
  // is needed.
  WindowObject* Window() const { return Live(Hwnd); }

  // The layout is rebuilt on every step because each notification may have moved the position and
  // the thumb.
  void Step() {
    WindowObject* w = Window();
    ScrollData* d = Data(w, Bar);
    if (!d) return;
    TRect r = ScreenBarRect(w, Bar);
    BarLayout l = Layout(w, Bar, r, *d);
    // Paging stops once the thumb has reached the pointer.
    Part now = PartAt(l, Along(w, Bar, Wm().CursorPos));
    Over = now == Target;
    if (!Over) return;
    switch (Target) {
      case ArrowUp: Notify(w, Bar, SB_LINEUP, 0); break;
      case ArrowDown: Notify(w, Bar, SB_LINEDOWN, 0); break;
      case PageUp: Notify(w, Bar, SB_PAGEUP, 0); break;
      case PageDown: Notify(w, Bar, SB_PAGEDOWN, 0); break;
      default: break;
    }
  }

  bool OnMessage(const MSG& msg) override {
    WindowObject* w = Window();
    if (!w) return false;
    // Losing capture to anything else ends tracking without SB_THUMBPOSITION.
    if (GetCapture() != w) {
      End(false);
      return false;
    }
    switch (TrackedMessage(msg.message)) {
      case WM_MOUSEMOVE: Move(msg.pt); return true;
      case WM_LBUTTONUP:
        Move(msg.pt);
        End(true);
        return true;
      case WM_KEYDOWN:
        if (msg.wParam == VK_ESCAPE) End(false);
        return true;
      default:
        // Every mouse message is swallowed while tracking; all other messages pass on.
        return (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) ||
               (msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCXBUTTONDBLCLK);
    }
  }

  // For the thumb, only the dragged position and TrackPos change. d->Pos stays until the
  // application sets it in answer to SB_THUMBTRACK. The redraw and notification come only when the
  // rounded position differs.
  void Move(TPoint pt) {
    WindowObject* w = Window();
    ScrollData* d = Data(w, Bar);
    if (!d) return;
    TRect r = ScreenBarRect(w, Bar);
    BarLayout l = Layout(w, Bar, r, *d, Drag);
    int along = Along(w, Bar, pt);
    if (Target == Thumb) {
      int pos = PosFromThumb(l, *d, along - GrabOffset);
      if (pos != Drag) {
        Drag = pos;
        d->TrackPos = pos;
        RedrawBar(w, Bar);
        if (Live(w)) Notify(w, Bar, SB_THUMBTRACK, pos);
      }
      return;
    }
    bool over = PartAt(l, along) == Target;
    if (over != Over) {
      Over = over;
      RedrawBar(w, Bar);
    }
  }

  void OnTimer(UINT_PTR id) override {
    if (id != kScrollTimer || Target == Thumb) return;
    WindowObject* w = Window();
    if (!w) return;
    // The first tick, 200 ms after the press, re-arms the same timer id at 50 ms, and later ticks
    // keep that rate. The thumb has no repeat.
    if (Repeats++ == 0) SetSystemTimer(w, kScrollTimer, kRepeatDelay);
    Step();
    if (Live(w)) RedrawBar(w, Bar);
  }

  // The members are copied first because resetting ActiveTracker deletes this object. Each later
  // step can run application code through messages, so the window is checked again before each
  // use.
  void End(bool notify) {
    HWND h = Hwnd;
    int bar = Bar;
    Part target = Target;
    int drag = Drag;
    Wm().ActiveTracker.reset();  // deletes this
    WindowObject* w = Live(h);
    if (!w) return;
    KillSystemTimer(w, kScrollTimer);
    if (GetCapture() == w) ReleaseCapture();
    if (!Live(w)) return;
    ScrollData* d = Data(w, bar);
    if (notify && target == Thumb && drag >= 0) Notify(w, bar, SB_THUMBPOSITION, drag);
    // TrackPos returns to the real position once no drag is under way.
    if (Live(w) && d) d->TrackPos = d->Pos;
    if (Live(w)) Notify(w, bar, SB_ENDSCROLL, 0);
    if (Live(w)) RedrawBar(w, bar);
  }

  void Cancel() override { End(false); }
};

}  // namespace

// No tracking starts outside the bar, on a disabled bar or arrow, or on a page part when there is
// no thumb. Any other tracker is cancelled first.
void StartScrollTracking(WindowObject* w, int bar, TPoint screen) {
  WinState& s = Wm();
  ScrollData* d = Data(w, bar);
  if (!d) return;
  TRect r = ScreenBarRect(w, bar);
  BarLayout l = Layout(w, bar, r, *d);
  Part part = PartAt(l, Along(w, bar, screen));
  bool disabled = (d->Disabled & ESB_DISABLE_BOTH) == ESB_DISABLE_BOTH || !CanScroll(*d) ||
                  (w->Style & WS_DISABLED);
  if (part == None || disabled) return;
  if ((part == ArrowUp && (d->Disabled & ESB_DISABLE_LTUP)) ||
      (part == ArrowDown && (d->Disabled & ESB_DISABLE_RTDN)))
    return;
  if ((part == PageUp || part == PageDown) && !l.ThumbLen) return;
  CancelTracking();
  auto t = std::make_unique<ScrollTracker>();
  t->Hwnd = w;
  t->Bar = bar;
  t->Target = part;
  if (part == Thumb) {
    // The offset keeps the grabbed point under the pointer: a thumb at 107 pressed at 115 gives 8,
    // so a move to 125 places the thumb start at 117.
    t->GrabOffset = Along(w, bar, screen) - l.ThumbPos;
    t->Drag = d->Pos;
    d->TrackPos = d->Pos;
  }
  ScrollTracker* raw = t.get();
  s.ActiveTracker = std::move(t);
  SetCapture(w);
  // SetCapture can send messages that end this tracker or destroy the window, so both are checked
  // through the saved pointer.
  if (!Live(w) || s.ActiveTracker.get() != raw) return;
  if (part != Thumb) {
    // The first line or page step happens at once. The timer only starts the repeats.
    raw->Step();
    if (!Live(w) || s.ActiveTracker.get() != raw) return;
    SetSystemTimer(w, kScrollTimer, kFirstDelay);
  }
  RedrawBar(w, bar);
}

// A bar of -1 clears the hot part. Both the bar that loses it and the bar that gains it are
// redrawn, the second only if it is a different bar and the window still lives.
void ScrollHotTrack(WindowObject* w, int bar, TPoint screen) {
  int code = 0;
  if (bar >= 0) {
    ScrollData* d = Data(w, bar);
    if (d) {
      BarLayout l = Layout(w, bar, ScreenBarRect(w, bar), *d);
      int part = PartAt(l, Along(w, bar, screen));
      if (part) code = ((bar + 1) << 4) | part;
    }
  }
  if (code == w->ScrollHot) return;
  int oldBar = (w->ScrollHot >> 4) - 1;
  w->ScrollHot = code;
  if (oldBar >= 0) RedrawBar(w, oldBar);
  if (bar >= 0 && bar != oldBar && Live(w)) RedrawBar(w, bar);
}

// ---- The SCROLLBAR control -------------------------------------------------------------------------

LRESULT ScrollBarControlProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  WindowObject* w = Live(hwnd);
  if (!w) return 0;
  switch (msg) {
    case WM_CREATE:
      // The control's storage is reset first, so the information starts from the defaults.
      w->Scroll[2] = ScrollData{};
      Info(w, SB_CTL, true);  // an empty range, 0..0
      return 0;
    // Returns 1 without erasing, because the painting below covers the whole client area.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      TRect r;
      GetClientRect(hwnd, &r);
      // A size box or grip is only filled with the button face. Otherwise the style's drawing goes
      // first, and DrawScrollBar is used when the style draws nothing.
      if (w->Style & (SBS_SIZEBOX | SBS_SIZEGRIP))
        WmFillSolid(dc, r, GetSysColor(COLOR_BTNFACE));
      else if (!DrawControlPart({hwnd, dc, r, TControlPart::ScrollBar, cpsNormal}))  // the style's look
        DrawScrollBar(w, dc, SB_CTL, r, (w->Style & SBS_VERT) != 0);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      TPoint p = LParamToPoint(lp);
      ClientToScreen(hwnd, &p);
      // A size box starts sizing of its top-level window from the bottom-right corner, at the
      // pressed point in screen coordinates.
      if (w->Style & (SBS_SIZEBOX | SBS_SIZEGRIP)) {
        WindowObject* top = TopLevelOf(w);
        if (top) SendMessageW(top, WM_SYSCOMMAND, SC_SIZE + WMSZ_BOTTOMRIGHT, PointToLParam(p));
        return 0;
      }
      StartScrollTracking(w, SB_CTL, p);
      return 0;
    }
    case WM_MOUSEMOVE: {
      TPoint p = LParamToPoint(lp);
      ClientToScreen(hwnd, &p);
      ScrollHotTrack(w, SB_CTL, p);
      // Asks for WM_MOUSELEAVE, which clears the hot part when the pointer goes.
      TRACKMOUSEEVENT tme;
      tme.dwFlags = TME_LEAVE;
      tme.hwndTrack = hwnd;
      TrackMouseEvent(&tme);
      return 0;
    }
    case WM_MOUSELEAVE: ScrollHotTrack(w, -1, {}); return 0;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, true); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_KEYDOWN: {
      bool vert = (w->Style & SBS_VERT) != 0;
      WORD code;
      switch (wp) {
        // 0xFFFF marks keys that do not apply: up and down on a horizontal bar, left and right on
        // a vertical one, and every other key.
        case VK_UP: code = vert ? SB_LINEUP : 0xFFFF; break;
        case VK_LEFT: code = vert ? 0xFFFF : SB_LINELEFT; break;
        case VK_DOWN: code = vert ? SB_LINEDOWN : 0xFFFF; break;
        case VK_RIGHT: code = vert ? 0xFFFF : SB_LINERIGHT; break;
        case VK_PRIOR: code = SB_PAGEUP; break;
        case VK_NEXT: code = SB_PAGEDOWN; break;
        case VK_HOME: code = SB_TOP; break;
        case VK_END: code = SB_BOTTOM; break;
        default: code = 0xFFFF; break;
      }
      if (code != 0xFFFF) Notify(w, SB_CTL, code, 0);
      return 0;
    }
    case WM_KEYUP:
      // Releasing any key that scrolls ends the scroll with SB_ENDSCROLL.
      if (wp == VK_UP || wp == VK_DOWN || wp == VK_LEFT || wp == VK_RIGHT || wp == VK_PRIOR ||
          wp == VK_NEXT || wp == VK_HOME || wp == VK_END)
        Notify(w, SB_CTL, SB_ENDSCROLL, 0);
      return 0;
    case SBM_SETPOS: return SetPos(w, SB_CTL, int(wp), lp != 0);
    case SBM_GETPOS: return Info(w, SB_CTL, true)->Pos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW:
      return SetRange(w, SB_CTL, int(wp), int(lp), msg == SBM_SETRANGEREDRAW);
    case SBM_GETRANGE: {
      ScrollData* d = Info(w, SB_CTL, true);
      // Each pointer is written only when given.
      if (wp) *reinterpret_cast<int*>(wp) = d->Min;
      if (lp) *reinterpret_cast<int*>(lp) = d->Max;
      return 0;
    }
    case SBM_ENABLE_ARROWS: return EnableArrows(w, SB_CTL, UINT(wp));
    case SBM_SETSCROLLINFO: return SetInfo(w, SB_CTL, reinterpret_cast<const SCROLLINFO*>(lp), wp != 0);
    case SBM_GETSCROLLINFO: {
      Info(w, SB_CTL, true);
      return GetInfo(w, SB_CTL, reinterpret_cast<SCROLLINFO*>(lp));
    }
    case SBM_GETSCROLLBARINFO:
      Info(w, SB_CTL, true);
      return BarInfo(w, SB_CTL, reinterpret_cast<SCROLLBARINFO*>(lp));
    default: return DefWindowProcW(hwnd, msg, wp, lp);
  }
}

}  // namespace vcl
