// The up-down window class "msctls_updown32": a 32-bit range (inverted when the minimum is
// above the maximum), an optional buddy window that shows the position (UDS_SETBUDDYINT),
// takes the arrow keys (UDS_ARROWKEYS) and is placed beside it (UDS_ALIGNLEFT/RIGHT), wrapping,
// held buttons that repeat and accelerate, and UDN_DELTAPOS before every step followed by
// WM_VSCROLL (WM_HSCROLL with UDS_HORZ) to the parent.
//
// The parent may destroy the up-down or its buddy inside any notification; each message holds
// the state alive and every send is followed by a check.
#include "host/win/ctl/UpDown.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "host/gdi/GdiDraw.h"
#include "host/win/PaintMessage.h"
#include "host/win/WinEvent.h"
#include "host/win/WinUser.h"
#include "host/win/ctl/ControlParts.h"
#include "host/win/ctl/ControlStates.h"

namespace vcl {

namespace {

// One timer id serves both the first delay after a press and the steady repeat that follows.
constexpr UINT_PTR kRepeatTimer = 1;

enum class Part { None, Up, Down };

// The per-window state, shared through UpDowns(). Dead is tested after every send so that no work
// continues on a destroyed up-down.
struct UpDownState {
  HWND Hwnd = nullptr;
  bool Dead = false;
  // Min may exceed Max, which inverts the range. Pos is clamped between the smaller and the larger
  // of the two whenever it is set or stepped.
  int Min = 0, Max = 100, Pos = 0;
  int Base = 10;
  HWND Buddy = nullptr;
  bool SetBuddyInt = false;  // UDS_SETBUDDYINT as the window was created with it
  LRESULT NotifyFormat = NFR_UNICODE;  // the parent's answer to WM_NOTIFYFORMAT
  WNDPROC BuddyProc = nullptr;
  // Each entry is (seconds held, step). By default the step is 1 at first, 5 after 2 seconds and
  // 20 after 5 seconds.
  std::vector<UDACCEL> Accel{{0, 1}, {2, 5}, {5, 20}};
  Part Pressed = Part::None;
  Part Hot = Part::None;  // the arrow under the mouse
  // Whether a TME_LEAVE request is pending, so WM_MOUSEMOVE asks only once until WM_MOUSELEAVE
  // arrives.
  bool TrackingLeave = false;
  // The tick count when the mouse press or the first key-down began. Acceleration is measured from
  // it.
  DWORD PressTime = 0;
  bool KeyHeld = false;
};

using UpDownPtr = std::shared_ptr<UpDownState>;

// Maps each up-down window to its shared state.
TControlStateMap<UpDownState>& UpDowns() { return ControlStates<UpDownState>(); }

// The reverse map lets BuddyProc find its up-down, and lets SetBuddy turn away a window that is
// already another up-down's buddy. It is allocated once and never freed.
std::unordered_map<HWND, HWND>& Buddies() {  // buddy -> up-down
  static auto* map = new std::unordered_map<HWND, HWND>;
  return *map;
}

// The style is read on each use, so style changes after creation take effect everywhere except
// SetBuddyInt.
DWORD StyleOf(const UpDownState& s) { return DWORD(GetWindowLongW(s.Hwnd, GWL_STYLE)); }

// ---- buddy --------------------------------------------------------------------------------------

String FormatPos(const UpDownState& s, int pos) {
  // The value is taken as unsigned, so a negative position shows as its 32-bit pattern. Digits
  // come from the low nibble up and are padded to four, so 255 gives "0x00FF".
  if (s.Base == 16) {
    static const char16_t digits[] = u"0123456789ABCDEF";
    String hex;
    unsigned v = unsigned(pos);
    do {
      hex.insert(hex.begin(), digits[v & 15]);
      v >>= 4;
    } while (v);
    while (hex.size() < 4) hex.insert(hex.begin(), u'0');
    return u"0x" + hex;
  }
  String digits;
  // The magnitude is held in long long so that negating INT_MIN cannot overflow.
  long long v = pos < 0 ? -(long long)pos : pos;
  int n = 0;
  bool thousands = !(StyleOf(s) & UDS_NOTHOUSANDS);
  do {
    // Puts a comma before every third digit counted from the right: 1234567 gives "1,234,567" and
    // -1234 gives "-1,234".
    if (thousands && n && n % 3 == 0) digits.insert(digits.begin(), u',');
    digits.insert(digits.begin(), Char(u'0' + v % 10));
    v /= 10;
    ++n;
  } while (v);
  if (pos < 0) digits.insert(digits.begin(), u'-');
  return digits;
}

// The buddy's number, or false when its text is not one.
bool ParseBuddy(const UpDownState& s, int& out) {
  int len = GetWindowTextLengthW(s.Buddy);
  // The buffer has room for the terminator, which is trimmed off afterwards.
  String text(size_t(len) + 1, u'\0');
  GetWindowTextW(s.Buddy, text.data(), len + 1);
  text.resize(size_t(len));
  long long v = 0;
  bool neg = false, any = false;
  size_t i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  if (s.Base == 16) {
    // The "0x" prefix is optional.
    if (text.compare(i, 2, u"0x") == 0 || text.compare(i, 2, u"0X") == 0) i += 2;
    // Every character after the spaces and prefix must be a hex digit, with no commas or trailing
    // spaces. The value may reach 0xFFFFFFFF and is then reinterpreted as int, so "0xFFFFFFFF"
    // gives -1.
    for (; i < text.size(); ++i) {
      Char c = text[i];
      int d = c >= u'0' && c <= u'9' ? c - u'0' : c >= u'a' && c <= u'f' ? c - u'a' + 10
              : c >= u'A' && c <= u'F' ? c - u'A' + 10 : -1;
      if (d < 0) return false;
      v = v * 16 + d;
      any = true;
      if (v > 0xFFFFFFFFLL) return false;
    }
    out = int(unsigned(v));
    return any;
  }
  // Decimal takes an optional minus sign and skips commas among the digits. It stops at the first
  // other character, after which only spaces may follow. "1,234" gives 1234 and "12a" fails.
  if (i < text.size() && text[i] == u'-') {
    neg = true;
    ++i;
  }
  for (; i < text.size(); ++i) {
    Char c = text[i];
    if (c == u',') continue;
    if (c < u'0' || c > u'9') break;
    v = v * 10 + (c - u'0');
    any = true;
    // The limit of 0x80000000 lets "-2147483648" through. The check at the end rejects 2147483648
    // without a sign.
    if (v > 0x80000000LL) return false;
  }
  while (i < text.size() && text[i] == u' ') ++i;
  if (!any || i != text.size()) return false;
  v = neg ? -v : v;
  if (v < INT32_MIN || v > INT32_MAX) return false;
  out = int(v);
  return true;
}

// Writes to the buddy only when the window was created with UDS_SETBUDDYINT and the buddy still
// exists.
void ShowPos(UpDownState& s) {
  if (s.Buddy && IsWindow(s.Buddy) && s.SetBuddyInt)
    SetWindowTextW(s.Buddy, FormatPos(s, s.Pos).c_str());
}

LRESULT BuddyProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// Puts the saved procedure back only while the buddy's procedure is still BuddyProc. That way a
// subclass installed later is not cut out.
void ReleaseBuddy(UpDownState& s) {
  if (!s.Buddy) return;
  Buddies().erase(s.Buddy);
  if (s.BuddyProc && IsWindow(s.Buddy) &&
      GetWindowLongPtrW(s.Buddy, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&BuddyProc))
    SetWindowLongPtrW(s.Buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s.BuddyProc));
  s.Buddy = nullptr;
  s.BuddyProc = nullptr;
}

// Places the up-down beside its buddy (shrinking the buddy) for UDS_ALIGNLEFT / RIGHT.
void Align(UpDownState& s) {
  // The buddy's rectangle is mapped into the parent's client coordinates, so both windows must
  // share that parent.
  DWORD st = StyleOf(s);
  if (!s.Buddy || !(st & (UDS_ALIGNLEFT | UDS_ALIGNRIGHT))) return;
  HWND parent = GetParent(s.Hwnd);
  if (GetParent(s.Buddy) != parent) return;
  TRect b, me;
  GetWindowRect(s.Buddy, &b);
  GetWindowRect(s.Hwnd, &me);
  MapWindowPoints(nullptr, parent, &b);
  // With no width yet, the width is 17 pixels scaled for DPI, which is 26 at 144 DPI. Example: a
  // buddy at x 10 that is 100 wide, with w 17, is shrunk to 83 wide under UDS_ALIGNRIGHT, and the
  // up-down is placed at x 93.
  int w = me.Width() > 0 ? me.Width() : MulDiv(17, int(GetDpiForWindow(s.Hwnd)), 96);
  if (st & UDS_ALIGNRIGHT) {
    SetWindowPos(s.Buddy, nullptr, b.Left, b.Top, std::max(0, b.Width() - w), b.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(s.Hwnd, nullptr, b.Right - w, b.Top, w, b.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    SetWindowPos(s.Buddy, nullptr, b.Left + w, b.Top, std::max(0, b.Width() - w), b.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(s.Hwnd, nullptr, b.Left, b.Top, w, b.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// The current buddy is released first. A null window, a destroyed window or one already taken
// therefore just leaves the up-down without a buddy.
void SetBuddy(UpDownState& s, HWND buddy) {
  ReleaseBuddy(s);
  if (!buddy || !IsWindow(buddy) || Buddies().count(buddy)) return;
  s.Buddy = buddy;
  Buddies()[buddy] = s.Hwnd;
  // The buddy is subclassed only if UDS_ARROWKEYS is set at the time of this call.
  if (StyleOf(s) & UDS_ARROWKEYS)
    s.BuddyProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BuddyProc)));
  Align(s);
  ShowPos(s);
}

// ---- stepping -----------------------------------------------------------------------------------

int Increment(const UpDownState& s) {
  // When nothing is held, the step is the first entry's increment, or 1 if the table is empty.
  if (s.Pressed == Part::None && !s.KeyHeld) return s.Accel.empty() ? 1 : int(s.Accel[0].nInc);
  // Counts whole seconds held. The last entry whose time has passed sets the step: with the
  // defaults, 3 seconds gives 5 and 6 seconds gives 20.
  UINT held = (GetTickCount() - s.PressTime) / 1000;
  int inc = 1;
  for (const UDACCEL& a : s.Accel)
    if (a.nSec <= held) inc = int(a.nInc);
  return inc;
}

// One step up (+1) or down (-1); false when the up-down did not survive a notification.
bool Step(UpDownState& s, int direction) {
  DWORD st = StyleOf(s);
  // Reads the buddy's text first so that typed edits count. A value that parses is clamped;
  // unreadable text leaves Pos as it is.
  if (s.Buddy && s.SetBuddyInt) {
    int v;
    if (ParseBuddy(s, v)) s.Pos = std::clamp(v, std::min(s.Min, s.Max), std::max(s.Min, s.Max));
  }
  // An inverted range flips the sign, so Up still moves toward Max. With Min 100 and Max 0, Up
  // gives -1.
  int delta = direction * Increment(s) * (s.Min > s.Max ? -1 : 1);
  HWND parent = GetParent(s.Hwnd);
  if (parent) {
    NMUPDOWN nm;
    nm.hwndFrom = s.Hwnd;
    nm.idFrom = UINT_PTR(GetDlgCtrlID(s.Hwnd));
    nm.code = UDN_DELTAPOS;
    nm.iPos = s.Pos;
    nm.iDelta = delta;
    // The parent may refuse the step with a non-zero answer or change iDelta. It may also destroy
    // the up-down, which is why Dead is tested first.
    LRESULT refused = SendMessageW(parent, WM_NOTIFY, nm.idFrom, reinterpret_cast<LPARAM>(&nm));
    if (s.Dead) return false;
    if (refused) return true;
    delta = nm.iDelta;
  }
  int lo = std::min(s.Min, s.Max), hi = std::max(s.Min, s.Max);
  // long long keeps the sum from overflowing. Past an end, the position stops at that end, or with
  // UDS_WRAP jumps to the other end. With 0..10, Pos 9 and delta 5, the result is 10, or 0 with
  // wrap.
  long long next = (long long)s.Pos + delta;
  if (next > hi) next = (st & UDS_WRAP) ? lo : hi;
  if (next < lo) next = (st & UDS_WRAP) ? hi : lo;
  // An unchanged position sends no value-change event and no scroll message.
  if (int(next) == s.Pos) return true;
  s.Pos = int(next);
  ShowPos(s);
  NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, s.Hwnd, OBJID_CLIENT, CHILDID_SELF);
  if (parent) {
    UINT msg = (st & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
    // Only the low 16 bits of the position fit in the scroll message.
    SendMessageW(parent, msg, MAKEWPARAM(SB_THUMBPOSITION, WORD(s.Pos)), reinterpret_cast<LPARAM>(s.Hwnd));
    if (s.Dead) return false;
  }
  return true;
}

// Sends SB_ENDSCROLL once a press or key hold ends. It returns false if the parent destroyed the
// up-down.
bool EndScroll(UpDownState& s) {
  HWND parent = GetParent(s.Hwnd);
  if (!parent) return true;
  UINT msg = (StyleOf(s) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
  SendMessageW(parent, msg, MAKEWPARAM(SB_ENDSCROLL, WORD(s.Pos)), reinterpret_cast<LPARAM>(s.Hwnd));
  return !s.Dead;
}

// ---- geometry and painting ----------------------------------------------------------------------

// The button that increases (Up: top, or right with UDS_HORZ) and the one that decreases.
TRect PartRect(const UpDownState& s, Part p) {
  // Splits the client area into halves. When the size is odd, the Down half (the left half with
  // UDS_HORZ) gets the extra pixel.
  TRect c;
  GetClientRect(s.Hwnd, &c);
  if (StyleOf(s) & UDS_HORZ) {
    int mid = c.Width() / 2;
    return p == Part::Up ? TRect(mid, 0, c.Right, c.Bottom) : TRect(0, 0, mid, c.Bottom);
  }
  int mid = c.Height() / 2;
  return p == Part::Up ? TRect(0, 0, c.Right, mid) : TRect(0, mid, c.Right, c.Bottom);
}

Part PartAt(const UpDownState& s, TPoint p) {
  if (PartRect(s, Part::Up).Contains(p)) return Part::Up;
  if (PartRect(s, Part::Down).Contains(p)) return Part::Down;
  return Part::None;
}

// A themed drawing that succeeds replaces the classic DrawFrameControl. The classic drawing has no
// hot state.
void Paint(UpDownState& s, HDC dc) {
  bool horz = StyleOf(s) & UDS_HORZ;
  bool enabled = IsWindowEnabled(s.Hwnd);
  for (Part p : {Part::Up, Part::Down}) {
    TRect r = PartRect(s, p);
    TControlPart part = horz ? (p == Part::Up ? TControlPart::SpinRight : TControlPart::SpinLeft)
                             : (p == Part::Up ? TControlPart::SpinUp : TControlPart::SpinDown);
    // While an arrow is held, the other one is not drawn hot.
    UINT partState = cpsNormal;
    if (!enabled) partState = cpsDisabled;
    else if (s.Pressed == p) partState = cpsPressed;
    else if (s.Hot == p && s.Pressed == Part::None) partState = cpsHot;
    if (DrawControlPart({s.Hwnd, dc, r, part, partState})) continue;
    UINT state = horz ? (p == Part::Up ? DFCS_SCROLLRIGHT : DFCS_SCROLLLEFT)
                      : (p == Part::Up ? DFCS_SCROLLUP : DFCS_SCROLLDOWN);
    if (s.Pressed == p) state |= DFCS_PUSHED;
    if (!enabled) state |= DFCS_INACTIVE;
    DrawFrameControl(dc, &r, DFC_SCROLL, state);
  }
}

// ---- messages -----------------------------------------------------------------------------------

LRESULT UpDownMessage(UpDownState& s, UINT msg, WPARAM wp, LPARAM lp) {
  HWND h = s.Hwnd;
  switch (msg) {
    case WM_CREATE: {
      // Whether the buddy shows the position is fixed at creation, as is the parent's format of
      // notifications, asked for now.
      s.SetBuddyInt = (StyleOf(s) & UDS_SETBUDDYINT) != 0;
      if (HWND parent = GetParent(h)) {
        // The answer is kept only if it is NFR_ANSI or NFR_UNICODE; otherwise NFR_UNICODE stays.
        LRESULT f = SendMessageW(parent, WM_NOTIFYFORMAT, reinterpret_cast<WPARAM>(h), NF_QUERY);
        // Returning -1 from WM_CREATE makes creation fail.
        if (s.Dead) return -1;
        if (f == NFR_ANSI || f == NFR_UNICODE) s.NotifyFormat = f;
      }
      if (StyleOf(s) & UDS_AUTOBUDDY) {
        // The previous sibling in z-order.
        HWND prev = GetWindow(h, GW_HWNDPREV);
        if (prev) SetBuddy(s, prev);
      }
      return 0;
    }
    case WM_PAINT:
      PaintClientMessage(h, wp, [&](HDC dc) { Paint(s, dc); });
      return 0;
    case WM_PRINTCLIENT: Paint(s, reinterpret_cast<HDC>(wp)); return 0;
    // NF_REQUERY asks the parent again and returns the format kept. Any other query is answered
    // with Unicode.
    case WM_NOTIFYFORMAT:
      if (lp == NF_REQUERY) {
        HWND parent = GetParent(h);
        LRESULT f = parent ? SendMessageW(parent, WM_NOTIFYFORMAT, reinterpret_cast<WPARAM>(h), NF_QUERY) : 0;
        if (s.Dead) return 0;
        if (f == NFR_ANSI || f == NFR_UNICODE) s.NotifyFormat = f;
        return s.NotifyFormat;
      }
      return NFR_UNICODE;
    // The background is left unerased because the two halves that Paint draws cover the whole
    // client area.
    case WM_ERASEBKGND: return 1;
    case WM_ENABLE: InvalidateRect(h, nullptr, false); return 0;
    // A double click counts as another press, so fast clicks each take a step.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      Part p = PartAt(s, LParamToPoint(lp));
      if (p == Part::None || !IsWindowEnabled(h)) return 0;
      // SetFocus runs other windows' handlers, which may destroy the up-down.
      if (s.Buddy && IsWindow(s.Buddy) && GetFocus() != s.Buddy) {
        SetFocus(s.Buddy);
        if (s.Dead) return 0;
      }
      s.Pressed = p;
      s.PressTime = GetTickCount();
      SetCapture(h);
      InvalidateRect(h, nullptr, false);
      // The first step happens at once. If that step destroyed the window, no timer is started.
      if (!Step(s, p == Part::Up ? 1 : -1)) return 0;
      SetTimer(h, kRepeatTimer, kUpDownFirstRepeatMs, nullptr);
      return 0;
    }
    case WM_MOUSEMOVE: {
      // The arrow under the mouse is drawn hot; leaving the window takes the hot state away.
      Part p = IsWindowEnabled(h) ? PartAt(s, LParamToPoint(lp)) : Part::None;
      if (p != s.Hot) {
        s.Hot = p;
        InvalidateRect(h, nullptr, false);
      }
      if (!s.TrackingLeave) {
        TRACKMOUSEEVENT tme;
        tme.dwFlags = TME_LEAVE;
        tme.hwndTrack = h;
        // The result is stored, so a failed request is retried on the next move.
        s.TrackingLeave = TrackMouseEvent(&tme);
      }
      return 0;
    }
    case WM_MOUSELEAVE:
      s.TrackingLeave = false;
      if (s.Hot != Part::None) {
        s.Hot = Part::None;
        InvalidateRect(h, nullptr, false);
      }
      return 0;
    case WM_TIMER: {
      if (wp != kRepeatTimer || s.Pressed == Part::None) return 0;
      // The first firing re-arms the timer from the first delay to the steady repeat interval.
      SetTimer(h, kRepeatTimer, kUpDownRepeatMs, nullptr);
      TPoint p;
      GetCursorPos(&p);
      ScreenToClient(h, &p);
      // Steps only while the cursor is over the pressed arrow. Sliding off pauses repeating
      // without ending the press.
      if (PartAt(s, p) == s.Pressed) Step(s, s.Pressed == Part::Up ? 1 : -1);
      return 0;
    }
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED: {
      // Pressed is cleared before ReleaseCapture. The WM_CAPTURECHANGED that follows therefore
      // returns here instead of sending a second SB_ENDSCROLL.
      if (s.Pressed == Part::None) return 0;
      s.Pressed = Part::None;
      KillTimer(h, kRepeatTimer);
      InvalidateRect(h, nullptr, false);
      // The parent hears the end while the capture still holds: releasing it sets the cursor
      // for the window under the mouse, which comes after the scroll, not inside it.
      if (!EndScroll(s)) return 0;
      if (msg == WM_LBUTTONUP && GetCapture() == h) ReleaseCapture();
      return 0;
    }
    case UDM_SETRANGE:
      // The 16-bit form puts the minimum in the high word and the maximum in the low word, both
      // sign-extended.
      s.Min = short(HIWORD(DWORD(lp)));
      s.Max = short(LOWORD(DWORD(lp)));
      return 0;
    // Packs the maximum in the low word and the minimum in the high word, each cut to 16 bits.
    case UDM_GETRANGE: return MAKELONG(WORD(s.Max), WORD(s.Min));
    case UDM_SETRANGE32:
      s.Min = int(INT_PTR(wp));
      s.Max = int(lp);
      return 0;
    case UDM_GETRANGE32:
      // Either out-pointer may be null.
      if (wp) *reinterpret_cast<int*>(wp) = s.Min;
      if (lp) *reinterpret_cast<int*>(lp) = s.Max;
      return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
      int old = s.Pos;
      // UDM_SETPOS takes a signed 16-bit value from the low word and returns the old position cut
      // to 16 bits. Example: with a range of 0..100, setting 150 stores 100.
      int v = msg == UDM_SETPOS ? short(LOWORD(DWORD(lp))) : int(lp);
      s.Pos = std::clamp(v, std::min(s.Min, s.Max), std::max(s.Min, s.Max));
      ShowPos(s);
      if (s.Pos != old) NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, s.Hwnd, OBJID_CLIENT, CHILDID_SELF);
      return msg == UDM_SETPOS ? LRESULT(short(old)) : LRESULT(old);
    }
    case UDM_GETPOS:
    case UDM_GETPOS32: {
      // Read from the buddy when it shows the position; an unreadable text is an error.
      bool error = false;
      // A buddy text that does not parse, or lies outside the range, marks an error and leaves Pos
      // as it is.
      if (s.Buddy && s.SetBuddyInt && IsWindow(s.Buddy)) {
        int v;
        if (ParseBuddy(s, v) && v >= std::min(s.Min, s.Max) && v <= std::max(s.Min, s.Max)) s.Pos = v;
        else error = true;
      }
      if (msg == UDM_GETPOS32) {
        if (lp) *reinterpret_cast<BOOL*>(lp) = error;
        return s.Pos;
      }
      // The low word holds the position and the high word is non-zero on error.
      return MAKELONG(WORD(s.Pos), WORD(error ? 1 : 0));
    }
    case UDM_SETBUDDY: {
      HWND old = s.Buddy;
      SetBuddy(s, reinterpret_cast<HWND>(wp));
      return reinterpret_cast<LRESULT>(old);
    }
    case UDM_GETBUDDY: return reinterpret_cast<LRESULT>(s.Buddy);
    case UDM_SETACCEL: {
      // A zero count or a null array is refused with 0 and leaves the old table in place.
      if (!wp || !lp) return 0;
      auto* a = reinterpret_cast<const UDACCEL*>(lp);
      s.Accel.assign(a, a + wp);
      return 1;
    }
    case UDM_GETACCEL: {
      if (wp && lp) {
        // wParam points to the caller's capacity, and at most that many entries are copied. The
        // full count is returned either way.
        UINT n = std::min<UINT>(*reinterpret_cast<UINT*>(wp), UINT(s.Accel.size()));
        std::copy(s.Accel.begin(), s.Accel.begin() + n, reinterpret_cast<UDACCEL*>(lp));
      }
      return LRESULT(s.Accel.size());
    }
    case UDM_SETBASE: {
      // Any base other than 10 or 16 is refused with 0. Otherwise the old base is returned and the
      // buddy is rewritten in the new one.
      if (wp != 10 && wp != 16) return 0;
      int old = s.Base;
      s.Base = int(wp);
      ShowPos(s);
      return old;
    }
    case UDM_GETBASE: return s.Base;
    default: return DefWindowProcW(h, msg, wp, lp);
  }
}

// The buddy's subclass (UDS_ARROWKEYS): Up and Down step the up-down.
LRESULT BuddyProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto b = Buddies().find(hwnd);
  // Holding the shared pointer keeps the state alive even if Step's notifications destroy the
  // up-down.
  UpDownPtr keep;
  if (b != Buddies().end()) {
    auto u = UpDowns().find(b->second);
    if (u != UpDowns().end()) keep = u->second;
  }
  if (!keep) return DefWindowProcW(hwnd, msg, wp, lp);
  // The next procedure is taken now because ReleaseBuddy clears BuddyProc.
  WNDPROC next = keep->BuddyProc;
  if (msg == WM_KEYDOWN && (wp == VK_UP || wp == VK_DOWN) && IsWindowEnabled(keep->Hwnd)) {
    // Auto-repeated key-downs step again without resetting PressTime, so the step keeps growing.
    // The keys never reach the buddy.
    if (!keep->KeyHeld) keep->PressTime = GetTickCount();
    keep->KeyHeld = true;
    Step(*keep, wp == VK_UP ? 1 : -1);
    return 0;
  }
  if (msg == WM_KEYUP && (wp == VK_UP || wp == VK_DOWN) && keep->KeyHeld) {
    keep->KeyHeld = false;
    EndScroll(*keep);
    return 0;
  }
  // DLGC_WANTARROWS makes the dialog manager send Up and Down to the buddy instead of moving the
  // focus.
  if (msg == WM_GETDLGCODE) return CallWindowProcW(next, hwnd, msg, wp, lp) | DLGC_WANTARROWS;
  if (msg == WM_NCDESTROY) {
    // The buddy is unhooked and dropped from Buddies() before its own procedure sees WM_NCDESTROY.
    ReleaseBuddy(*keep);
    return CallWindowProcW(next, hwnd, msg, wp, lp);
  }
  return CallWindowProcW(next, hwnd, msg, wp, lp);
}

}  // namespace

LRESULT UpDownWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // The last callback stops the repeat timer and gives the buddy back its own window procedure.
  return StatefulWindowProc(UpDowns(), hwnd, msg, wp, lp, UpDownMessage, TNoStateHook{}, [](UpDownState& s) {
    KillTimer(s.Hwnd, kRepeatTimer);
    ReleaseBuddy(s);
  });
}

}  // namespace vcl
