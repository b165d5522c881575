// Input: backend events become queued mouse and keyboard messages (after the low-level
// hooks), hit-tested and routed to windows; key state; mouse tracking; cursors; keyboard
// translation.
#include <algorithm>

#include "host/win/WinInternal.h"

namespace vcl {

namespace {

// The key state of the raw event being routed (mouse messages carry it).
const wm::PortEvent* gEvent = nullptr;

// Builds the wParam key flags of a mouse message: from the Buttons and Mods bits of the raw event
// being routed when there is one, else from the physical key state (for example in a synthetic
// move, where gEvent is null). Buttons bits 1, 2, 4, 8 and 16 are left, right, middle, X1 and X2;
// Mods bits 1 and 2 are Shift and Control.
WPARAM MouseKeys() {
  if (gEvent) {
    WPARAM r = 0;
    std::uint8_t b = gEvent->Buttons, m = gEvent->Mods;
    if (b & 1) r |= MK_LBUTTON;
    if (b & 2) r |= MK_RBUTTON;
    if (b & 4) r |= MK_MBUTTON;
    if (b & 8) r |= MK_XBUTTON1;
    if (b & 16) r |= MK_XBUTTON2;
    if (m & 1) r |= MK_SHIFT;
    if (m & 2) r |= MK_CONTROL;
    return r;
  }
  const BYTE* k = Wm().AsyncKeyState;
  WPARAM r = 0;
  if (k[VK_LBUTTON] & 0x80) r |= MK_LBUTTON;
  if (k[VK_RBUTTON] & 0x80) r |= MK_RBUTTON;
  if (k[VK_MBUTTON] & 0x80) r |= MK_MBUTTON;
  if (k[VK_XBUTTON1] & 0x80) r |= MK_XBUTTON1;
  if (k[VK_XBUTTON2] & 0x80) r |= MK_XBUTTON2;
  if (k[VK_SHIFT] & 0x80) r |= MK_SHIFT;
  if (k[VK_CONTROL] & 0x80) r |= MK_CONTROL;
  return r;
}

// Keys outside 1..255 are ignored, so a zero from ButtonVk or SideKey changes nothing. Bit 0x80
// means down and bit 0x01 is the toggle.
void SetKey(BYTE* state, int vk, bool down, bool toggle) {
  if (vk <= 0 || vk > 255) return;
  if (down) {
    // The toggle bit flips only when the key goes from up to down, so auto-repeated presses of
    // Caps Lock do not keep flipping it.
    if (toggle && !(state[vk] & 0x80)) state[vk] ^= 0x01;
    state[vk] |= 0x80;
  } else {
    state[vk] &= ~0x80;
  }
}

// The left/right variant of a generic modifier key.
int SideKey(int vk, bool extended, int scan) {
  switch (vk) {
    // Scan code 0x36 is the right Shift key; for Control and Alt the extended flag marks the
    // right-hand key.
    case VK_SHIFT: return scan == 0x36 ? VK_RSHIFT : VK_LSHIFT;
    case VK_CONTROL: return extended ? VK_RCONTROL : VK_LCONTROL;
    case VK_MENU: return extended ? VK_RMENU : VK_LMENU;
    default: return 0;
  }
}

int ButtonVk(int button) {
  switch (button) {
    case 1: return VK_LBUTTON;
    case 2: return VK_RBUTTON;
    case 3: return VK_MBUTTON;
    case 4: return VK_XBUTTON1;
    case 5: return VK_XBUTTON2;
    default: return 0;
  }
}

// Client message of a button: {down, up, double-click}.
struct ButtonMsgs {
  UINT Down, Up, Dbl;
};
ButtonMsgs ClientButtonMsgs(int button) {
  switch (button) {
    case 2: return {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK};
    case 3: return {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK};
    case 4:
    case 5: return {WM_XBUTTONDOWN, WM_XBUTTONUP, WM_XBUTTONDBLCLK};
    default: return {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK};
  }
}
ButtonMsgs NcButtonMsgs(int button) {
  switch (button) {
    case 2: return {WM_NCRBUTTONDOWN, WM_NCRBUTTONUP, WM_NCRBUTTONDBLCLK};
    case 3: return {WM_NCMBUTTONDOWN, WM_NCMBUTTONUP, WM_NCMBUTTONDBLCLK};
    case 4:
    case 5: return {WM_NCXBUTTONDOWN, WM_NCXBUTTONUP, WM_NCXBUTTONDBLCLK};
    default: return {WM_NCLBUTTONDOWN, WM_NCLBUTTONUP, WM_NCLBUTTONDBLCLK};
  }
}

// Every queued input message carries the screen position of the raw event being routed, or the
// last known cursor position when there is none.
MSG InputMsg(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, std::uint32_t time) {
  MSG m;
  m.hwnd = hwnd;
  m.message = msg;
  m.wParam = wp;
  m.lParam = lp;
  m.time = time;
  m.pt = gEvent ? gEvent->ScreenPos : Wm().CursorPos;
  return m;
}

// Returns true when a low-level mouse hook returned non-zero; callers then drop the event, so no
// message is routed for it.
bool CallMouseLL(UINT msg, TPoint pt, DWORD data, std::uint32_t time) {
  if (!HasHooks(WH_MOUSE_LL)) return false;
  MSLLHOOKSTRUCT ms;
  ms.pt = pt;
  ms.mouseData = data;
  ms.time = time;
  return CallHooks(WH_MOUSE_LL, HC_ACTION, msg, reinterpret_cast<LPARAM>(&ms)) != 0;
}

// Leave and hover tracking, on every pointer movement.
void UpdateTracking(WindowObject* target, LRESULT hit, TPoint pt) {
  WinState& s = Wm();
  MouseTrackState& t = s.Track;
  WindowObject* tw = Live(t.Hwnd);
  if (!tw) {
    t = {};
    return;
  }
  bool nc = (t.Flags & TME_NONCLIENT) != 0;
  // Tracking with TME_NONCLIENT watches the frame and any other non-client hit of the tracked
  // window; without it, only its client area counts.
  bool inArea = target == tw && (nc ? hit != HTCLIENT : hit == HTCLIENT);
  if (!inArea) {
    DWORD flags = t.Flags;
    t = {};
    // Leaving the area clears all tracking before WM_MOUSELEAVE is posted, so the message goes out
    // once and a window must call TrackMouseEvent again to get another.
    if (flags & TME_LEAVE) PostMessageW(tw, nc ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
    return;
  }
  // The pointer may stay within half the double-click width of HoverPos without restarting the
  // hover timer. For example, with a width of 4 it may drift 2 pixels; a 3-pixel move sets a new
  // HoverPos and restarts the count.
  int hw = GetSystemMetricsForDpi(SM_CXDOUBLECLK, tw->Dpi) / 2;
  if (std::abs(pt.X - t.HoverPos.X) > hw || std::abs(pt.Y - t.HoverPos.Y) > hw) {
    t.HoverPos = pt;
    t.HoverStart = TickNow();
  }
}

void CheckHover() {
  WinState& s = Wm();
  MouseTrackState& t = s.Track;
  if (!(t.Flags & TME_HOVER)) return;
  WindowObject* tw = Live(t.Hwnd);
  if (!tw) {
    t = {};
    return;
  }
  // A signed difference survives tick wrap-around. For example, HoverStart 1000 and HoverTime 400
  // give -1 at tick 1399, so it waits, and 0 at tick 1400, so it fires.
  if (std::int32_t(TickNow() - (t.HoverStart + t.HoverTime)) < 0) return;
  t.Flags &= ~TME_HOVER;
  if (t.Flags & TME_NONCLIENT) {
    // The non-client hover carries the hit-test code and screen coordinates; the client hover
    // below carries key flags and client coordinates.
    PostMessageW(tw, WM_NCMOUSEHOVER, WPARAM(s.MouseHit), PointToLParam(s.CursorPos));
  } else {
    TPoint p = s.CursorPos - ClientOrigin(tw);
    PostMessageW(tw, WM_MOUSEHOVER, MouseKeys(), PointToLParam(p));
  }
  // The hover fires once. The record is kept only while a leave notification is still wanted.
  if (!(t.Flags & TME_LEAVE)) t = {};
}

// While a window holds the capture, it gets every mouse event as a client-area hit, wherever the
// pointer is.
WindowObject* MouseTarget(TPoint pt, LRESULT* hit) {
  WinState& s = Wm();
  if (WindowObject* c = Live(s.Capture)) {
    *hit = HTCLIENT;
    return c;
  }
  return HitTestWindow(pt, hit);
}

void RouteMove(TPoint pt, std::uint32_t time) {
  WinState& s = Wm();
  LRESULT hit = HTNOWHERE;
  WindowObject* target = MouseTarget(pt, &hit);
  UpdateTracking(target, hit, pt);
  s.MouseWindow = target;
  s.MouseHit = hit;
  if (!target) return;
  WindowLock lock(target);
  // With the capture set, no WM_SETCURSOR is sent; the capturing window keeps whatever cursor it
  // set.
  if (!Live(s.Capture)) {
    SendMessageW(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                 MAKELPARAM(WORD(hit), WORD(WM_MOUSEMOVE)));
    // A WM_SETCURSOR handler may destroy the window, so it is checked again before posting.
    if (!Live(target)) return;
  }
  // A hit on a disabled window (HTERROR) gets the cursor message but no move message.
  if (hit == HTERROR) return;
  if (hit == HTCLIENT)
    PostInput(InputMsg(target, WM_MOUSEMOVE, MouseKeys(), PointToLParam(pt - ClientOrigin(target)), time));
  else
    PostInput(InputMsg(target, WM_NCMOUSEMOVE, WPARAM(hit), PointToLParam(pt), time));
}

void RouteButton(int button, bool down, TPoint pt, std::uint32_t time) {
  WinState& s = Wm();
  LRESULT hit = HTNOWHERE;
  WindowObject* target = MouseTarget(pt, &hit);
  s.MouseWindow = target;
  s.MouseHit = hit;
  if (!target) return;
  WindowLock lock(target);
  bool client = hit == HTCLIENT;
  ButtonMsgs msgs = client ? ClientButtonMsgs(button) : NcButtonMsgs(button);
  UINT clientDown = ClientButtonMsgs(button).Down;
  // The X button number goes in the high word of wParam. For example, button 5 with the left
  // button held gives MK_LBUTTON | (XBUTTON2 << 16).
  WPARAM xbit = button == 4 ? XBUTTON1 : button == 5 ? XBUTTON2 : 0;
  if (down) {
    if (hit == HTERROR) {
      SendMessageW(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                   MAKELPARAM(WORD(HTERROR), WORD(clientDown)));
      // A click on a window disabled by a modal pop-up brings that pop-up forward.
      WindowObject* root = target;
      while (root->Owner) root = root->Owner;
      WindowObject* popup = Live(GetLastActivePopup(root));
      if (popup && popup != target) SetForegroundWindow(popup);
      return;
    }
    bool eat = false;
    WindowObject* top = TopLevelOf(target);
    // WM_MOUSEACTIVATE is asked only when the click's top-level window is not already the active
    // window of an active application.
    if (top && (top != Live(s.Active) || !s.AppActive)) {
      LRESULT ma = SendMessageW(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                                MAKELPARAM(WORD(hit), WORD(clientDown)));
      if (!Live(target)) return;
      // The eat variants still activate (or not) as asked, but the press itself posts no button
      // message.
      eat = ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT;
      if ((ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT) && !(top->ExStyle & WS_EX_NOACTIVATE) &&
          Live(top)) {
        SetActiveInternal(top, WA_CLICKACTIVE);
        if (!Live(target)) return;
      }
    }
    // A press in an inactive multiple-document child activates it.
    if (target->Style & WS_CHILD) {
      // MdiClickActivate may send messages that destroy the target, hence the check that follows.
      MdiClickActivate(target);
      if (!Live(target)) return;
    }
    if (!Live(s.Capture)) {
      SendMessageW(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                   MAKELPARAM(WORD(hit), WORD(clientDown)));
      if (!Live(target)) return;
    }
    if (eat) return;
    // Double clicks: the same button on the same window, soon and close enough.
    bool dbl = false;
    UINT limit = wm::Port().DoubleClickTime();
    int cx = GetSystemMetrics(SM_CXDOUBLECLK) / 2, cy = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    // A double click needs the same window and button, no double click just before it (so a third
    // quick press is a plain down again), a time gap within the limit and a position within half
    // the double-click rectangle. Client areas also need CS_DBLCLKS on the class. For example,
    // with a limit of 500, presses at ticks 1000 and 1400 qualify; the unsigned difference also
    // holds across tick wrap-around.
    if (s.LastClickHwnd == target && s.LastClickMsg == msgs.Down && !s.LastClickWasDouble &&
        std::uint32_t(time - s.LastClickTime) <= limit &&
        std::abs(pt.X - s.LastClickPos.X) <= cx && std::abs(pt.Y - s.LastClickPos.Y) <= cy &&
        (!client || (target->Class->Style & CS_DBLCLKS)))
      dbl = true;
    s.LastClickHwnd = target;
    s.LastClickMsg = msgs.Down;
    s.LastClickTime = time;
    s.LastClickPos = pt;
    s.LastClickWasDouble = dbl;
    UINT m = dbl ? msgs.Dbl : msgs.Down;
    if (client)
      PostInput(InputMsg(target, m, MouseKeys() | (xbit << 16), PointToLParam(pt - ClientOrigin(target)), time));
    else
      PostInput(InputMsg(target, m, WPARAM(hit) | (xbit << 16), PointToLParam(pt), time));
  } else {
    // Releases skip activation, the cursor and the double-click bookkeeping, and are dropped over
    // a disabled window.
    if (hit == HTERROR) return;
    if (client)
      PostInput(InputMsg(target, msgs.Up, MouseKeys() | (xbit << 16), PointToLParam(pt - ClientOrigin(target)), time));
    else
      PostInput(InputMsg(target, msgs.Up, WPARAM(hit) | (xbit << 16), PointToLParam(pt), time));
  }
}

void RouteWheel(int delta, bool horizontal, TPoint pt, std::uint32_t time) {
  WinState& s = Wm();
  LRESULT hit = HTNOWHERE;
  WindowObject* target = MouseTarget(pt, &hit);
  // A wheel over no window or over a disabled one goes to the focus window instead; without a
  // focus window it is dropped.
  if (!target || hit == HTERROR) target = Live(s.Focus);
  if (!target) return;
  PostInput(InputMsg(target, horizontal ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL,
                     MAKEWPARAM(WORD(MouseKeys()), WORD(SHORT(delta))), PointToLParam(pt), time));
}

// The key message a key event becomes.
void RouteKey(const wm::PortEvent& e, bool down, String text) {
  WinState& s = Wm();
  int vk = e.Vk;
  // Pressing Alt itself counts as Alt down even when the event's Mods do not yet include it.
  bool alt = (e.Mods & 4) != 0 || (vk == VK_MENU && down);
  bool ctrl = (e.Mods & 2) != 0;
  WindowObject* target = Live(s.Focus);
  // Alt without Control, F10 and Alt itself make system keys. Ctrl+Alt combinations stay ordinary
  // key messages.
  bool sys = (alt && !ctrl) || vk == VK_F10 || (vk == VK_MENU);
  if (!target) {
    target = Live(s.Active);
    sys = true;  // without a focus window keys go to the active window as system keys
  }
  if (!target) return;
  // lParam layout: repeat count 1 in the low word, the scan code in bits 16 to 23, extended in bit
  // 24, Alt in bit 29, the previous state in bit 30 and the transition in bit 31. For example,
  // releasing a non-extended key with scan code 0x1E and no Alt gives 0xC01E0001.
  LPARAM lp = 1 | (LPARAM(e.ScanCode & 0xFF) << 16) | (e.Extended ? LPARAM(1) << 24 : 0);
  if (alt) lp |= LPARAM(1) << 29;
  if (!down || e.Repeat) lp |= LPARAM(1) << 30;
  if (!down) lp |= LPARAM(1) << 31;
  UINT msg = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  PostInput(InputMsg(target, msg, WPARAM(vk), lp, e.Time), std::move(text));
}

void UpdateAsyncKey(const wm::PortEvent& e, bool down) {
  BYTE* a = Wm().AsyncKeyState;
  // This updates the physical state seen by GetAsyncKeyState. The queued message updates the
  // KeyState array later, in UpdateSyncKeyState.
  bool toggle = e.Vk == VK_CAPITAL || e.Vk == VK_NUMLOCK || e.Vk == VK_SCROLL;
  SetKey(a, e.Vk, down, toggle);
  if (int side = SideKey(e.Vk, e.Extended, e.ScanCode)) SetKey(a, side, down, false);
}

// Attaches typed characters to the key press that produced them, when it is still waiting in
// the queue; otherwise they arrive as characters of their own.
// The window an input-method composition runs in (between WM_IME_STARTCOMPOSITION and
// WM_IME_ENDCOMPOSITION).
HWND gComposing = nullptr;

// gComposing is cleared before the send, so a handler that re-enters Compose or AttachText does
// not end the same composition twice.
void EndComposition() {
  HWND h = gComposing;
  gComposing = nullptr;
  if (Live(h)) SendMessageW(h, WM_IME_ENDCOMPOSITION, 0, 0);
}

// A composition string reaches the focused window at once: WM_IME_STARTCOMPOSITION first,
// then WM_IME_COMPOSITION with lParam pointing to the zero-terminated string (valid during
// the call); an empty string ends it. The result follows as WM_CHAR.
void Compose(const String& text) {
  WinState& s = Wm();
  if (text.empty()) {
    EndComposition();
    return;
  }
  HWND target = Live(s.Focus) ? s.Focus : nullptr;
  // A change of focus window in mid-composition ends the old window's composition before the new
  // one starts.
  if (gComposing != target) {
    EndComposition();
    if (!target) return;
    gComposing = target;
    SendMessageW(target, WM_IME_STARTCOMPOSITION, 0, 0);
  }
  // The string pointer is valid only for this synchronous send, since text is owned by the caller.
  if (Live(target)) SendMessageW(target, WM_IME_COMPOSITION, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void AttachText(const String& text) {
  WinState& s = Wm();
  if (gComposing) EndComposition();
  // The newest queued input is searched first. A key-up found before any key-down stops the
  // search, because text typed after a release belongs to no queued press.
  for (auto it = s.Input.rbegin(); it != s.Input.rend(); ++it) {
    UINT m = it->Msg.message;
    if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN) {
      it->Text += text;
      return;
    }
    if (m == WM_KEYUP || m == WM_SYSKEYUP) break;
  }
  // The key-down has already left the queue but has not been translated: the text is kept in
  // LastKeyText for TranslateMessage, which hands it out for the message equal to LastKeyMsg.
  if (s.LastKeyMsg.message && s.TextPendingForLastKey) {
    s.LastKeyText += text;
    return;
  }
  WindowObject* target = Live(s.Focus);
  if (!target) target = Live(s.Active);
  if (!target) return;
  // Text that matches no key press is posted as WM_CHAR, one per character, with lParam 1.
  for (Char c : text) PostMessageW(target, WM_CHAR, WPARAM(c), 1);
}

// Only the desktop's direct children are searched, so a surface id finds its top-level window or
// nothing.
WindowObject* TopOfSurface(wm::SurfaceId id) {
  if (!id) return nullptr;
  for (WindowObject* t : Wm().Desktop->Children)
    if (t->Surface && t->Surface->Id == id) return t;
  return nullptr;
}

void HandleEvent(const wm::PortEvent& e) {
  WinState& s = Wm();
  switch (e.Kind) {
    case wm::PortEventKind::MouseMove: {
      // A swallowed move is not routed, so tracking, the cursor shape and MouseWindow stay as they
      // were.
      if (CallMouseLL(WM_MOUSEMOVE, e.ScreenPos, 0, e.Time)) return;
      RouteMove(e.ScreenPos, e.Time);
      break;
    }
    case wm::PortEventKind::MouseLeave: {
      // While the capture is held, the pointer leaving the surface changes nothing.
      if (Live(s.Capture)) break;
      UpdateTracking(nullptr, HTNOWHERE, e.ScreenPos);
      s.MouseWindow = nullptr;
      s.MouseHit = HTNOWHERE;
      break;
    }
    case wm::PortEventKind::MouseDown:
    case wm::PortEventKind::MouseUp: {
      bool down = e.Kind == wm::PortEventKind::MouseDown;
      ButtonMsgs m = ClientButtonMsgs(e.Button);
      // For X buttons, mouseData names the button in its high word, as the hook structure expects.
      DWORD data = e.Button == 4 ? DWORD(XBUTTON1) << 16 : e.Button == 5 ? DWORD(XBUTTON2) << 16 : 0;
      if (CallMouseLL(down ? m.Down : m.Up, e.ScreenPos, data, e.Time)) return;
      RouteButton(e.Button, down, e.ScreenPos, e.Time);
      break;
    }
    case wm::PortEventKind::Wheel: {
      if (e.WheelY) {
        // The signed delta goes into the high word. For example, WheelY of -120 becomes 0xFF88 in
        // the high word, giving 0xFF880000.
        DWORD data = DWORD(WORD(SHORT(e.WheelY))) << 16;
        if (!CallMouseLL(WM_MOUSEWHEEL, e.ScreenPos, data, e.Time))
          RouteWheel(e.WheelY, false, e.ScreenPos, e.Time);
      }
      if (e.WheelX) {
        DWORD data = DWORD(WORD(SHORT(e.WheelX))) << 16;
        if (!CallMouseLL(WM_MOUSEHWHEEL, e.ScreenPos, data, e.Time))
          RouteWheel(e.WheelX, true, e.ScreenPos, e.Time);
      }
      break;
    }
    case wm::PortEventKind::KeyDown:
    case wm::PortEventKind::KeyUp: {
      bool down = e.Kind == wm::PortEventKind::KeyDown;
      // The characters the key produced follow it.
      String text;
      // Text events queued right after a key-down belong to that press and travel with its
      // message. A key-up takes none, so text after a release arrives on its own.
      if (down)
        while (!s.Raw.empty() && s.Raw.front().Kind == wm::PortEventKind::Text) {
          text += s.Raw.front().Text;
          s.Raw.pop_front();
        }
      if (HasHooks(WH_KEYBOARD_LL)) {
        bool alt = (e.Mods & 4) != 0;
        KBDLLHOOKSTRUCT k;
        k.vkCode = DWORD(e.Vk);
        k.scanCode = DWORD(e.ScanCode);
        // The hook flags come from the raw event. Alt here is only the Mods bit, unlike RouteKey,
        // which also counts the Alt press itself.
        k.flags = (e.Extended ? LLKHF_EXTENDED : 0) | (down ? 0 : LLKHF_UP) | (alt ? LLKHF_ALTDOWN : 0);
        k.time = e.Time;
        WPARAM m = down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
        if (CallHooks(WH_KEYBOARD_LL, HC_ACTION, m, reinterpret_cast<LPARAM>(&k))) return;
      }
      RouteKey(e, down, std::move(text));
      break;
    }
    case wm::PortEventKind::Text: AttachText(e.Text); break;
    case wm::PortEventKind::Composition: Compose(e.Text); break;
    case wm::PortEventKind::FocusLost: {
      // Another program took the focus: for the mouse hooks this is a click outside every
      // window of ours (pop-ups close on it).
      TPoint outside{-32768, -32768};
      // The click is at the most negative 16-bit point, so it lies outside every window.
      CallMouseLL(WM_LBUTTONDOWN, outside, 0, e.Time);
      CallMouseLL(WM_LBUTTONUP, outside, 0, e.Time);
      if (s.AppActive) {
        WindowObject* act = Live(s.Active);
        if (act) {
          SetActiveInternal(nullptr, WA_INACTIVE);
        }
        s.AppActive = false;
        // The list of top-level windows is copied first, because WM_ACTIVATEAPP handlers may
        // create or destroy windows.
        std::vector<WindowObject*> tops = s.Desktop->Children;
        for (WindowObject* t : tops)
          if (Live(t)) SendMessageW(t, WM_ACTIVATEAPP, 0, 0);
        // The window that was active is remembered, so FocusGained can restore it when the backend
        // names no visible top-level window.
        s.LastActive = act;
      }
      break;
    }
    case wm::PortEventKind::FocusGained: {
      WindowObject* t = TopOfSurface(e.Surface);
      if (!t || !(t->Style & WS_VISIBLE)) t = Live(s.LastActive);
      if (t && !Live(s.Active)) SetActiveInternal(t, WA_ACTIVE);
      break;
    }
    case wm::PortEventKind::CloseRequest: {
      if (WindowObject* t = TopOfSurface(e.Surface)) PostMessageW(t, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    }
    case wm::PortEventKind::SurfaceMoved: {
      WindowObject* t = TopOfSurface(e.Surface);
      // A backend move is applied only to a window that is not minimised and whose rectangle
      // differs from the reported bounds.
      if (t && !(t->Style & WS_MINIMIZE) && t->WindowRect != e.Bounds)
        SetWindowPosInternal(t, nullptr, e.Bounds.Left, e.Bounds.Top, e.Bounds.Width(),
                             e.Bounds.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
      else if (t)
        SyncSurfaceBounds(t);  // unchanged bounds: the back buffer may have been replaced
      break;
    }
    case wm::PortEventKind::Expose: {
      if (WindowObject* t = TopOfSurface(e.Surface)) ExposeSurface(t, e.Bounds);
      break;
    }
    case wm::PortEventKind::Quit:
      // When a session close target is set and live, the quit request closes that window;
      // otherwise the message loop is told to quit.
      if (WindowObject* t = Live(s.SessionCloseTarget)) PostMessageW(t, WM_CLOSE, 0, 0);
      else PostQuitMessage(0);
      break;
    case wm::PortEventKind::TouchDown:
    case wm::PortEventKind::TouchMove:
    case wm::PortEventKind::TouchUp: HandleTouch(e); break;
    case wm::PortEventKind::MonitorsChanged: {
      RefreshMonitors();
      std::vector<WindowObject*> tops = s.Desktop->Children;
      for (WindowObject* t : tops)
        if (Live(t)) CheckDpiChange(t);
      SendMessageW(HWND_BROADCAST, WM_DISPLAYCHANGE, 32, 0);
      break;
    }
    default: break;
  }
  // The flag is recorded after every event, whatever its kind.
  s.LastEventWasKeyDown = e.Kind == wm::PortEventKind::KeyDown;
}

bool gPumping = false;

// The physical state changes as soon as the backend reports it (GetAsyncKeyState); the
// messages follow when the queue gets to them.
void UpdatePhysicalState(const wm::PortEvent& e) {
  WinState& s = Wm();
  switch (e.Kind) {
    case wm::PortEventKind::MouseMove:
    case wm::PortEventKind::Wheel: s.CursorPos = e.ScreenPos; break;
    case wm::PortEventKind::MouseDown:
    case wm::PortEventKind::MouseUp:
      s.CursorPos = e.ScreenPos;
      SetKey(s.AsyncKeyState, ButtonVk(e.Button), e.Kind == wm::PortEventKind::MouseDown, false);
      break;
    case wm::PortEventKind::KeyDown:
    case wm::PortEventKind::KeyUp: UpdateAsyncKey(e, e.Kind == wm::PortEventKind::KeyDown); break;
    default: break;
  }
}

}  // namespace

void PumpBackendEvents() {
  // Re-entry is refused; a nested call, for example GetAsyncKeyState from inside the loop, returns
  // without polling.
  if (gPumping) return;
  gPumping = true;
  WinState& s = Wm();
  wm::PortEvent e;
  // All pending backend events are drained. Each updates the physical key and cursor state at once
  // but waits in Raw for routing.
  while (wm::Port().PollEvent(e)) {
    UpdatePhysicalState(e);
    s.Raw.push_back(std::move(e));
  }
  // Hover is checked on every pump, so a hover can fire without any new pointer event.
  CheckHover();
  gPumping = false;
}

// Only one raw event is routed per call. gEvent is saved and restored because HandleEvent sends
// messages whose handlers may route further events in a nested pump.
bool RouteRawInput() {
  WinState& s = Wm();
  if (s.Raw.empty()) return false;
  wm::PortEvent e = std::move(s.Raw.front());
  s.Raw.pop_front();
  const wm::PortEvent* outer = gEvent;
  gEvent = &e;
  HandleEvent(e);
  gEvent = outer;
  return true;
}

void EmulateMouse(wm::PortEventKind kind, TPoint screen, std::uint32_t time) {
  WinState& s = Wm();
  wm::PortEvent e;
  e.Kind = kind;
  e.ScreenPos = screen;
  e.Time = time;
  e.Button = 1;
  // Moves keep the left button as it is physically held; down sets it and up clears it in the
  // event's Buttons.
  bool held = (s.AsyncKeyState[VK_LBUTTON] & 0x80) != 0;
  e.Buttons = std::uint8_t(kind == wm::PortEventKind::MouseDown ? 1
                           : kind == wm::PortEventKind::MouseUp ? 0
                                                                : (held ? 1 : 0));
  e.Mods = std::uint8_t(((s.AsyncKeyState[VK_SHIFT] & 0x80) ? 1 : 0) |
                        ((s.AsyncKeyState[VK_CONTROL] & 0x80) ? 2 : 0) |
                        ((s.AsyncKeyState[VK_MENU] & 0x80) ? 4 : 0));
  // Emulated mouse input updates the physical state as real input does, so a touch-driven press
  // shows in GetAsyncKeyState and in MouseKeys during routing.
  UpdatePhysicalState(e);
  const wm::PortEvent* outer = gEvent;
  gEvent = &e;
  HandleEvent(e);
  gEvent = outer;
}

void SyntheticMouseMove() {
  WinState& s = Wm();
  const wm::PortEvent* outer = gEvent;
  // With no raw event, MouseKeys reads the physical key state for this move.
  gEvent = nullptr;
  RouteMove(s.CursorPos, TickNow());
  gEvent = outer;
}

// The KeyState array that GetKeyState and GetKeyboardState read follows the messages as they are
// retrieved, not the physical keys. X buttons are not tracked here.
void UpdateSyncKeyState(const MSG& msg) {
  WinState& s = Wm();
  BYTE* k = s.KeyState;
  switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
      int vk = int(msg.wParam);
      bool toggle = vk == VK_CAPITAL || vk == VK_NUMLOCK || vk == VK_SCROLL;
      SetKey(k, vk, down, toggle);
      int scan = int((msg.lParam >> 16) & 0xFF);
      bool ext = (msg.lParam >> 24) & 1;
      if (int side = SideKey(vk, ext, scan)) SetKey(k, side, down, false);
      // Alt reported by the message itself (a key pressed while Alt was already down).
      break;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: SetKey(k, VK_LBUTTON, true, false); break;
    case WM_LBUTTONUP: SetKey(k, VK_LBUTTON, false, false); break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: SetKey(k, VK_RBUTTON, true, false); break;
    case WM_RBUTTONUP: SetKey(k, VK_RBUTTON, false, false); break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: SetKey(k, VK_MBUTTON, true, false); break;
    case WM_MBUTTONUP: SetKey(k, VK_MBUTTON, false, false); break;
    default: break;
  }
  // Each key-down marks that its text is still waiting for TranslateMessage; AttachText checks
  // this mark.
  if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN)
    s.TextPendingForLastKey = true;
}

SHORT GetKeyState(int vk) {
  if (vk <= 0 || vk > 255) return 0;
  BYTE b = Wm().KeyState[vk];
  // A down key gives 0xFF80, so the result is negative, and the toggle sits in bit 0. For example,
  // Caps Lock held and toggled on gives 0xFF81, which is -127.
  return SHORT(((b & 0x80) ? 0xFF80 : 0) | (b & 0x01));
}

SHORT GetAsyncKeyState(int vk) {
  if (vk <= 0 || vk > 255) return 0;
  // Backend events are pumped first, so the answer reflects input that has not yet been queued as
  // messages.
  PumpBackendEvents();
  return SHORT((Wm().AsyncKeyState[vk] & 0x80) ? 0x8000 : 0);
}

BOOL GetKeyboardState(BYTE* state) {
  if (!state) return false;
  std::copy_n(Wm().KeyState, 256, state);
  return true;
}

BOOL GetCursorPos(TPoint* pt) {
  if (!pt) return false;
  PumpBackendEvents();
  *pt = Wm().CursorPos;
  return true;
}

BOOL SetCursorPos(int x, int y) {
  // The position is stored at once, so GetCursorPos returns it even before the backend reports the
  // move.
  wm::Port().SetCursorPos({x, y});
  Wm().CursorPos = {x, y};
  PumpBackendEvents();
  return true;
}

UINT GetDoubleClickTime() { return wm::Port().DoubleClickTime(); }

BOOL SetDoubleClickTime(UINT ms) {
  // Zero restores the 500 ms default.
  wm::Port().SetDoubleClickTime(ms ? ms : 500);
  return true;
}

// ---- Mouse tracking ------------------------------------------------------------------------------

BOOL TrackMouseEvent(TRACKMOUSEEVENT* tme) {
  WinState& s = Wm();
  if (!tme || tme->cbSize < sizeof(TRACKMOUSEEVENT)) return false;
  MouseTrackState& t = s.Track;
  if (tme->dwFlags & TME_QUERY) {
    // A query reports flags only while a window is tracked, and never changes the tracking.
    tme->dwFlags = t.Hwnd ? t.Flags : 0;
    tme->hwndTrack = t.Hwnd;
    tme->dwHoverTime = t.HoverTime;
    return true;
  }
  WindowObject* w = Live(tme->hwndTrack);
  if (!w) return false;
  DWORD want = tme->dwFlags & (TME_HOVER | TME_LEAVE);
  bool nc = (tme->dwFlags & TME_NONCLIENT) != 0;
  if (tme->dwFlags & TME_CANCEL) {
    // A cancel applies only to the same window and the same area kind (client or non-client); it
    // clears the record once neither hover nor leave remains.
    if (t.Hwnd == w && ((t.Flags & TME_NONCLIENT) != 0) == nc) {
      t.Flags &= ~want;
      if (!(t.Flags & (TME_HOVER | TME_LEAVE))) t = {};
    }
    return true;
  }
  // Pumping first brings MouseWindow and MouseHit up to date before testing whether the pointer is
  // over the window.
  PumpBackendEvents();
  bool over = s.MouseWindow == w && (nc ? s.MouseHit != HTCLIENT : s.MouseHit == HTCLIENT);
  if (!over) {
    // A request made while the pointer is already outside posts the leave at once and records
    // nothing.
    if (want & TME_LEAVE) PostMessageW(w, nc ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
    return true;
  }
  // Tracking moves to another window or area kind by dropping the old record with its flags, so
  // one record is active at a time.
  if (t.Hwnd != w || ((t.Flags & TME_NONCLIENT) != 0) != nc) t = {};
  t.Hwnd = w;
  t.Flags |= want | (nc ? TME_NONCLIENT : 0);
  if (want & TME_HOVER) {
    // HOVER_DEFAULT means 400 ms, and any other time is at least 1 ms.
    t.HoverTime = tme->dwHoverTime == HOVER_DEFAULT ? 400 : std::max<DWORD>(1, tme->dwHoverTime);
    t.HoverPos = s.CursorPos;
    t.HoverStart = TickNow();
  }
  return true;
}

// ---- Cursors ---------------------------------------------------------------------------------------

namespace {

CursorObject* StandardCursor(int id) {
  // Standard cursors are created once per id, kept for the life of the process and marked Shared,
  // so DestroyCursor leaves them alone.
  static auto* cache = new std::vector<std::pair<int, CursorObject*>>;  // process lifetime
  auto& table = *cache;
  for (auto& [k, v] : table)
    if (k == id) return v;
  auto* c = new CursorObject;
  c->StandardId = id;
  c->Shared = true;
  table.push_back({id, c});
  return c;
}

bool KnownCursor(int id) {
  switch (id) {
    case IDC_ARROW: case IDC_IBEAM: case IDC_WAIT: case IDC_CROSS: case IDC_UPARROW:
    case IDC_SIZENWSE: case IDC_SIZENESW: case IDC_SIZEWE: case IDC_SIZENS: case IDC_SIZEALL:
    case IDC_NO: case IDC_HAND: case IDC_APPSTARTING: case IDC_HELP: return true;
    default: return false;
  }
}

void ApplyCursor() {
  WinState& s = Wm();
  WindowObject* over = Live(s.Capture);
  if (!over) over = Live(s.MouseWindow);
  WindowObject* top = over ? TopLevelOf(over) : nullptr;
  if (!top || !top->Surface) return;
  // 0 is passed while the show count is negative or no cursor is set. A cursor without a standard
  // id shows as the arrow.
  int id = s.CursorShown < 0 || !s.Cursor ? 0 : (s.Cursor->StandardId ? s.Cursor->StandardId : IDC_ARROW);
  wm::Port().SetCursorShape(top->Surface->Id, id);
}

}  // namespace

HCURSOR LoadCursorW(HINSTANCE, int id) {
  if (!KnownCursor(id)) return nullptr;
  return StandardCursor(id);
}

HICON LoadIconW(HINSTANCE, int id) {
  if (id < IDI_APPLICATION || id > IDI_SHIELD) return nullptr;
  // Icons share the cursor cache; their ids are offset by 0x10000 so an icon and a cursor with the
  // same id get separate entries.
  return StandardCursor(0x10000 + id);
}

HCURSOR CopyCursor(HCURSOR cursor) { return cursor; }

BOOL DestroyCursor(HCURSOR cursor) {
  // Shared cursors survive destruction and still report success; null reports failure.
  if (!cursor || cursor->Shared) return cursor != nullptr;
  if (Wm().Cursor == cursor) Wm().Cursor = nullptr;
  // The image and mask bitmaps are marked non-stock and deleted together with the cursor.
  if (cursor->Image) cursor->Image->Stock = false, DeleteObject(cursor->Image);
  if (cursor->Mask) cursor->Mask->Stock = false, DeleteObject(cursor->Mask);
  delete cursor;
  return true;
}

BOOL DestroyIcon(HICON icon) { return DestroyCursor(icon); }

HCURSOR SetCursor(HCURSOR cursor) {
  WinState& s = Wm();
  HCURSOR old = s.Cursor;
  s.Cursor = cursor;
  // The backend shape is set only when the cursor handle actually changes.
  if (old != cursor) ApplyCursor();
  return old;
}

HCURSOR GetCursor() { return Wm().Cursor; }

int ShowCursor(BOOL show) {
  WinState& s = Wm();
  // The count may go negative; any negative count hides the cursor in ApplyCursor.
  s.CursorShown += show ? 1 : -1;
  ApplyCursor();
  return s.CursorShown;
}

// ---- Keyboard translation --------------------------------------------------------------------------

namespace {

// The US layout: the character of a key with and without Shift.
Char UsChar(int vk, bool shift, bool caps) {
  // Shift and Caps Lock cancel each other for letters. For example, 'A' gives 'a' with neither or
  // with both, and 'A' with just one.
  if (vk >= 'A' && vk <= 'Z') return Char((shift != caps) ? vk : vk + 32);
  // With Shift, the digit is an index into the US symbol row. For example, '2' gives index 2,
  // which is '@'.
  if (vk >= '0' && vk <= '9') return shift ? Char(u")!@#$%^&*("[vk - '0']) : Char(vk);
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return Char('0' + vk - VK_NUMPAD0);
  switch (vk) {
    case VK_SPACE: return u' ';
    case VK_OEM_1: return shift ? u':' : u';';
    case VK_OEM_PLUS: return shift ? u'+' : u'=';
    case VK_OEM_COMMA: return shift ? u'<' : u',';
    case VK_OEM_MINUS: return shift ? u'_' : u'-';
    case VK_OEM_PERIOD: return shift ? u'>' : u'.';
    case VK_OEM_2: return shift ? u'?' : u'/';
    case VK_OEM_3: return shift ? u'~' : u'`';
    case VK_OEM_4: return shift ? u'{' : u'[';
    case VK_OEM_5: return shift ? u'|' : u'\\';
    case VK_OEM_6: return shift ? u'}' : u']';
    case VK_OEM_7: return shift ? u'"' : u'\'';
    case VK_MULTIPLY: return u'*';
    case VK_ADD: return u'+';
    case VK_SUBTRACT: return u'-';
    case VK_DECIMAL: return u'.';
    case VK_DIVIDE: return u'/';
    default: return 0;
  }
}

// The characters a key press produces with the given key state.
String KeyChars(int vk, const BYTE* k) {
  bool shift = (k[VK_SHIFT] & 0x80) != 0;
  bool ctrl = (k[VK_CONTROL] & 0x80) != 0;
  bool alt = (k[VK_MENU] & 0x80) != 0;
  bool caps = (k[VK_CAPITAL] & 0x01) != 0;
  switch (vk) {
    // Control changes Backspace to DEL (0x7F) and Enter to line feed (0x0A). Ctrl+Tab gives
    // nothing, and Cancel gives ETX only with Control.
    case VK_BACK: return String(1, ctrl ? Char(0x7F) : Char(0x08));
    case VK_TAB: return ctrl ? String() : String(1, Char(0x09));
    case VK_RETURN: return String(1, ctrl ? Char(0x0A) : Char(0x0D));
    case VK_ESCAPE: return String(1, Char(0x1B));
    case VK_CANCEL: return ctrl ? String(1, Char(0x03)) : String();
    default: break;
  }
  if (ctrl && !alt) {
    // Ctrl+letter gives the control code. For example, Ctrl+A gives 1 and Ctrl+Z gives 26.
    if (vk >= 'A' && vk <= 'Z') return String(1, Char(vk - 'A' + 1));
    switch (vk) {
      case VK_OEM_4: return String(1, Char(0x1B));
      case VK_OEM_5: return String(1, Char(0x1C));
      case VK_OEM_6: return String(1, Char(0x1D));
      case VK_SPACE: return String(1, u' ');
      default: return {};
    }
  }
  // Ctrl+Alt combinations produce no character.
  if (ctrl && alt) return {};
  Char c = UsChar(vk, shift, caps);
  return c ? String(1, c) : String();
}

}  // namespace

BOOL TranslateMessage(const MSG* msg) {
  if (!msg) return false;
  UINT m = msg->message;
  // Key-ups report success but post nothing; other messages return false.
  if (m != WM_KEYDOWN && m != WM_SYSKEYDOWN) return m == WM_KEYUP || m == WM_SYSKEYUP;
  WinState& s = Wm();
  String chars;
  const MSG& last = s.LastKeyMsg;
  // All five fields must match for this message to be the one whose backend text was stored in
  // LastKeyText.
  bool same = last.hwnd == msg->hwnd && last.message == msg->message && last.wParam == msg->wParam &&
              last.lParam == msg->lParam && last.time == msg->time;
  if (same) chars = s.LastKeyText;
  // Without characters from the backend, the US layout gives them; Alt+key menu mnemonics
  // always get one (the backend reports no text for them).
  if (chars.empty() && (!s.BackendGivesText || m == WM_SYSKEYDOWN))
    chars = KeyChars(int(msg->wParam), s.KeyState);
  // Once the matching message is translated, later text no longer collects in LastKeyText.
  if (same) s.TextPendingForLastKey = false;
  UINT charMsg = m == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  // Each character is posted with the key's own lParam. A system key posts WM_SYSCHAR.
  for (Char c : chars) PostMessageW(msg->hwnd, charMsg, WPARAM(c), msg->lParam);
  return true;
}

UINT MapVirtualKeyW(UINT code, UINT mapType) {
  if (mapType == MAPVK_VK_TO_CHAR) {
    Char c = UsChar(int(code), false, false);
    // Letters map to their uppercase code, even though UsChar gives lowercase without Shift.
    if (code >= 'A' && code <= 'Z') return code;
    return c;
  }
  return 0;
}

SHORT VkKeyScanW(Char ch) {
  // The lowest virtual key that produces the character wins, and a shifted match sets 0x100. For
  // example, '!' gives '1' | 0x100 = 0x131, 'a' gives 'A', and '5' gives the top-row '5' rather
  // than its numpad key.
  for (int vk = 1; vk < 256; ++vk) {
    if (UsChar(vk, false, false) == ch) return SHORT(vk);
    if (UsChar(vk, true, false) == ch) return SHORT(vk | 0x100);
  }
  return -1;
}

}  // namespace vcl
