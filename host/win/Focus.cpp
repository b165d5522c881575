// Activation, keyboard focus and mouse capture.
#include <algorithm>

#include "host/gdi/FontEnum.h"
#include "host/win/DragDetect.h"
#include "host/win/WinEvent.h"
#include "host/win/WinInternal.h"

namespace vcl {

namespace {

bool IsChildOnly(const WindowObject* w) { return (w->Style & (WS_POPUP | WS_CHILD)) == WS_CHILD; }

// A window that can be the active window: a pop-up or overlapped window on the desktop (also
// one SetParent moved into another window); never a WS_CHILD window, not even one whose
// parent is the desktop.
bool Activatable(const WindowObject* t) {
  if (!t || IsChildOnly(t) || (t->ExStyle & WS_EX_NOACTIVATE)) return false;
  const WindowObject* c = t;
  while (c->Parent && c->Parent != Wm().Desktop) c = c->Parent;
  return c->Parent == Wm().Desktop;
}

WindowObject* RootOwner(WindowObject* w) {
  while (w && w->Owner) w = w->Owner;
  return w;
}

}  // namespace

WindowObject* ActivationRoot(WindowObject* w) {
  WinState& s = Wm();
  while (w && IsChildOnly(w) && w->Parent && w->Parent != s.Desktop && w->Parent != s.MessageRoot)
    w = w->Parent;
  return w;
}

HWND SetActiveInternal(WindowObject* nw, WPARAM how) {
  WinState& s = Wm();
  WindowObject* old = Live(s.Active);
  if (old == nw) return old;
  s.Active = nw;
  if (nw) {
    s.LastActive = nw;
    if (WindowObject* root = RootOwner(nw); root && root != nw) root->LastActivePopup = nw;
  }
  if (old) {
    WindowLock lock(old);
    SendMessageW(old, WM_NCACTIVATE, 0, reinterpret_cast<LPARAM>(nw));
    if (Live(old))
      SendMessageW(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, (old->Style & WS_MINIMIZE) ? 1 : 0),
                   reinterpret_cast<LPARAM>(nw));
  }
  if (s.Active != nw) return old;  // a handler activated something else
  if (!nw) {
    if (s.Focus) SetFocus(nullptr);
    return old;
  }
  if (!Live(nw)) return old;
  WindowLock lock(nw);
  if (!s.AppActive) {
    s.AppActive = true;
    std::vector<WindowObject*> tops = s.Desktop->Children;
    for (WindowObject* t : tops)
      if (Live(t)) SendMessageW(t, WM_ACTIVATEAPP, 1, 0);
    if (!Live(nw) || s.Active != nw) return old;
    // Fonts installed while another program was in front are announced now (WM_FONTCHANGE).
    RescanFonts();
    if (!Live(nw) || s.Active != nw) return old;
  }
  if ((nw->Style & WS_VISIBLE) && IsTopLevel(nw))
    SetWindowPosInternal(nw, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (!Live(nw) || s.Active != nw) return old;
  SendMessageW(nw, WM_NCACTIVATE, 1, reinterpret_cast<LPARAM>(old));
  if (!Live(nw) || s.Active != nw) return old;
  SendMessageW(nw, WM_ACTIVATE, MAKEWPARAM(WORD(how), (nw->Style & WS_MINIMIZE) ? 1 : 0),
               reinterpret_cast<LPARAM>(old));
  if (!Live(nw) || s.Active != nw) return old;
  NotifyWinEvent(EVENT_SYSTEM_FOREGROUND, nw, OBJID_WINDOW, CHILDID_SELF);
  if (!Live(nw) || s.Active != nw) return old;
  FlashOnForeground(nw);
  if (!Live(nw) || s.Active != nw) return old;
  WindowObject* f = Live(s.Focus);
  if (!f || ActivationRoot(f) != nw) SetFocus(nw);
  if (Live(nw) && nw->Surface && s.Active == nw) wm::Port().RequestFocus(nw->Surface->Id);
  return old;
}

HWND SetActiveWindow(HWND hwnd) {
  WinState& s = Wm();
  if (!hwnd) return SetActiveInternal(nullptr, WA_ACTIVE);
  WindowObject* w = Live(hwnd);
  if (!w) return nullptr;
  if (IsChildOnly(w)) return s.Active;
  if (!Activatable(w)) return s.Active;
  return SetActiveInternal(w, WA_ACTIVE);
}

HWND GetActiveWindow() { return Live(Wm().Active); }

BOOL SetForegroundWindow(HWND hwnd) {
  WindowObject* w = Live(hwnd);
  if (!w) return false;
  w = ActivationRoot(w);
  if (!Activatable(w)) return false;
  SetActiveInternal(w, WA_ACTIVE);
  return Wm().Active == w;
}

HWND GetForegroundWindow() {
  WinState& s = Wm();
  return s.AppActive ? Live(s.Active) : nullptr;
}

void ActivateOtherWindow(WindowObject* w) {
  WinState& s = Wm();
  auto usable = [&](WindowObject* t) {
    return t && t != w && Live(t) && Activatable(t) && (t->Style & WS_VISIBLE) &&
           !(t->Style & (WS_DISABLED | WS_MINIMIZE)) && t->Surface && t->Surface->Shown &&
           !IsDescendant(w, t) && [&] {
             for (WindowObject* o = t->Owner; o; o = o->Owner)
               if (o == w) return false;
             return true;
           }();
  };
  WindowObject* next = nullptr;
  if (usable(w->Owner)) next = w->Owner;
  if (!next)
    for (WindowObject* t : s.Desktop->Children)
      if (usable(t) && !(t->ExStyle & WS_EX_TOOLWINDOW)) {
        next = t;
        break;
      }
  if (!next)
    for (WindowObject* t : s.Desktop->Children)
      if (usable(t)) {
        next = t;
        break;
      }
  SetActiveInternal(next, WA_ACTIVE);
}

HWND SetFocus(HWND hwnd) {
  WinState& s = Wm();
  WindowObject* old = Live(s.Focus);
  if (!hwnd) {
    s.Focus = nullptr;
    if (old) SendMessageW(old, WM_KILLFOCUS, 0, 0);
    return old;
  }
  WindowObject* w = Live(hwnd);
  if (!w) return nullptr;
  if (w == old) return old;
  // A disabled or minimised window (or ancestor) cannot take the focus.
  for (WindowObject* c = w; c; c = c->Parent) {
    if (c == s.Desktop) break;
    if (c == s.MessageRoot) return nullptr;
    if (c->Style & (WS_DISABLED | WS_MINIMIZE)) return nullptr;
  }
  // The window that becomes active: the nearest pop-up or overlapped ancestor. Pop-ups that
  // never take activation never take the focus either (the opener keeps it), nor do children
  // of the desktop.
  WindowObject* top = ActivationRoot(w);
  if (!Activatable(top)) return nullptr;
  if (s.Active != top) {
    WindowLock lock(w);
    SetActiveInternal(top, WA_ACTIVE);
    if (!Live(w) || s.Active != top) return nullptr;
    old = Live(s.Focus);
    if (old == w) return old;
  }
  s.Focus = w;
  WindowLock lock(w);
  if (old) SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(w), 0);
  if (s.Focus != w || !Live(w)) return old;
  SendMessageW(w, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  if (s.Focus == w && Live(w)) NotifyWinEvent(EVENT_OBJECT_FOCUS, w, OBJID_CLIENT, CHILDID_SELF);
  return old;
}

HWND GetFocus() { return Live(Wm().Focus); }

// ---- Capture ----------------------------------------------------------------------------------

namespace {

wm::SurfaceId SurfaceOf(WindowObject* w) {
  WindowObject* top = w ? TopLevelOf(w) : nullptr;
  return (top && top->Surface) ? top->Surface->Id : 0;
}

}  // namespace

HWND SetCapture(HWND hwnd) {
  WinState& s = Wm();
  WindowObject* old = Live(s.Capture);
  WindowObject* w = Live(hwnd);
  if (!w) return old;
  if (MenuHoldsCapture(w)) return nullptr;  // the tracked menu keeps the mouse
  s.Capture = w;
  wm::Port().CapturePointer(SurfaceOf(w));
  if (old && old != w) SendMessageW(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(w));
  return old;
}

BOOL ReleaseCapture() {
  WinState& s = Wm();
  WindowObject* old = Live(s.Capture);
  s.Capture = nullptr;
  wm::Port().CapturePointer(0);
  if (old) {
    SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
    // The window under the pointer learns about it at once (hover and leave tracking).
    SyntheticMouseMove();
  }
  return true;
}

HWND GetCapture() { return Live(Wm().Capture); }

}  // namespace vcl

namespace vcl {

BOOL DragDetect(HWND hwnd, TPoint pt) {
  if (!WindowArg(hwnd)) return false;
  const UINT dpi = GetDpiForWindow(hwnd);
  const int cx = GetSystemMetricsForDpi(SM_CXDRAG, dpi), cy = GetSystemMetricsForDpi(SM_CYDRAG, dpi);
  const TRect still(pt.X - cx, pt.Y - cy, pt.X + cx + 1, pt.Y + cy + 1);  // both edges within
  SetCapture(hwnd);
  const auto done = [](bool dragged) {
    ReleaseCapture();
    return BOOL(dragged);
  };
  for (;;) {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE)) {
      // Mouse and keyboard messages are taken in their order; anything else waits for the
      // caller's loop.
      const bool input = (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) ||
                         (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST);
      if (!input || !PeekMessageW(&m, nullptr, m.message, m.message, PM_REMOVE)) break;
      if (m.message == WM_LBUTTONUP) return done(false);
      if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) return done(false);
      if (m.message == WM_MOUSEMOVE && !still.Contains(m.pt)) return done(true);
    }
    if (GetCapture() != hwnd || !IsWindow(hwnd)) return done(false);
    // Nothing more will come of a button that is no longer held.
    if (GetAsyncKeyState(GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON) >= 0 &&
        !PeekMessageW(&m, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE))
      return done(false);
    WaitMessage();
  }
}

}  // namespace vcl
