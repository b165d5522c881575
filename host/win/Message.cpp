// Sending, posting and retrieving messages; timers; hooks.
#include <algorithm>

#include "host/win/WaitHooks.h"
#include "host/win/WinInternal.h"

namespace vcl {

std::uint32_t TickNow() { return wm::Port().TickCount(); }

DWORD GetTickCount() { return TickNow(); }

// Each call compares the port's 32-bit tick with the value seen by the previous call. A smaller
// value counts as one wrap, so the high part grows by 2^32. For example, last 0xFFFFFFF0 and now
// 0x00000010 give 0x1'00000010. Two wraps between calls are seen as one.
UInt64 GetTickCount64() {
  // Extends the 32-bit clock across wrap-arounds seen between calls.
  static std::uint32_t last = 0;
  static UInt64 high = 0;
  std::uint32_t now = TickNow();
  if (now < last) high += UInt64(1) << 32;
  last = now;
  return high | now;
}

// ---- Hooks ----------------------------------------------------------------------------------------

namespace {

// Hooks are freed only when no hook call is running, because HookDepth counts calls in progress. A
// hook that unhooks itself, or another hook, during its call is only marked Dead. Its HookObject
// and the indices of the Hooks vector stay valid until the outermost call returns.
void PurgeDeadHooks() {
  WinState& s = Wm();
  if (s.HookDepth > 0) return;
  auto dead = std::remove_if(s.Hooks.begin(), s.Hooks.end(), [](HookObject* h) {
    if (!h->Dead) return false;
    delete h;
    return true;
  });
  s.Hooks.erase(dead, s.Hooks.end());
}

// Calls only the first live hook of this type at or after `start`, and returns that hook's result.
// The chain goes on only if that hook calls CallNextHookEx, which searches again from the slot
// after its own. With no matching hook the result is 0.
LRESULT CallHookFrom(size_t start, int type, int code, WPARAM wp, LPARAM lp) {
  WinState& s = Wm();
  for (size_t i = start; i < s.Hooks.size(); ++i) {
    HookObject* h = s.Hooks[i];
    if (h->Dead || h->Type != type) continue;
    ++s.HookDepth;
    LRESULT r = h->Proc(code, wp, lp);
    --s.HookDepth;
    // Runs after HookDepth drops, so dead hooks are freed once the outermost call has finished.
    PurgeDeadHooks();
    return r;
  }
  return 0;
}

}  // namespace

// Callers check this first and skip building CWPSTRUCT, MOUSEHOOKSTRUCT and similar records when
// no live hook of the type exists.
bool HasHooks(int type) {
  for (HookObject* h : Wm().Hooks)
    if (!h->Dead && h->Type == type) return true;
  return false;
}

LRESULT CallHooks(int type, int code, WPARAM wp, LPARAM lp) {
  return CallHookFrom(0, type, code, wp, lp);
}

BOOL CallMsgFilterW(MSG* msg, int code) {
  if (!msg || !HasHooks(WH_MSGFILTER)) return false;
  return CallHooks(WH_MSGFILTER, code, 0, reinterpret_cast<LPARAM>(msg)) != 0;
}

// Any hook type outside the listed ones is refused with null. The returned HHOOK is the HookObject
// itself. The module and thread arguments are ignored.
HHOOK SetWindowsHookExW(int idHook, HOOKPROC proc, HINSTANCE, DWORD) {
  if (!proc) return nullptr;
  switch (idHook) {
    case WH_MOUSE_LL:
    case WH_KEYBOARD_LL:
    case WH_CALLWNDPROC:
    case WH_CALLWNDPROCRET:
    case WH_CBT:
    case WH_GETMESSAGE:
    case WH_MOUSE:
    case WH_KEYBOARD:
    case WH_MSGFILTER: break;
    default: return nullptr;
  }
  auto* h = new HookObject;
  h->Type = idHook;
  h->Proc = proc;
  WinState& s = Wm();
  // Inserting at the front makes the hook installed last the first one CallHooks reaches.
  s.Hooks.insert(s.Hooks.begin(), h);
  return h;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
  WinState& s = Wm();
  auto it = std::find(s.Hooks.begin(), s.Hooks.end(), hook);
  // A hook that is already marked Dead but not yet purged (unhooked during a hook call) gives
  // FALSE on a second unhook.
  if (it == s.Hooks.end() || hook->Dead) return false;
  hook->Dead = true;
  PurgeDeadHooks();
  return true;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wp, LPARAM lp) {
  WinState& s = Wm();
  auto it = std::find(s.Hooks.begin(), s.Hooks.end(), hook);
  if (it == s.Hooks.end()) return 0;
  // The next hook is searched from the slot after `hook`, using `hook`'s own type. An unknown
  // handle ends the chain with 0.
  return CallHookFrom(size_t(it - s.Hooks.begin()) + 1, hook->Type, code, wp, lp);
}

// ---- Sending ----------------------------------------------------------------------------------------

LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  WinState& s = Wm();
  if (hwnd == HWND_BROADCAST) {
    // Works on a copy because a handler may create or destroy top-level windows, which would
    // change Children during the loop. Each window is re-checked with Live before the send.
    std::vector<WindowObject*> snap = s.Desktop->Children;
    for (WindowObject* w : snap)
      if (Live(w)) SendMessageW(w, msg, wp, lp);
    return 1;
  }
  WindowObject* w = Live(hwnd);
  if (!w) return 0;
  WindowLock lock(w);
  if (HasHooks(WH_CALLWNDPROC)) {
    CWPSTRUCT cwp{lp, wp, msg, w};
    CallHooks(WH_CALLWNDPROC, HC_ACTION, 1, reinterpret_cast<LPARAM>(&cwp));
    // A WH_CALLWNDPROC hook may destroy the target. The procedure is then skipped and 0 is
    // returned.
    if (!Live(w)) return 0;
  }
  // SendDepth is raised only around the window procedure, not around the hooks.
  ++s.SendDepth;
  LRESULT r = InvokeProc(w->Proc, w->ProcInstance, w, msg, wp, lp);
  --s.SendDepth;
  // The return hooks see the procedure's result, even if the window was destroyed inside the
  // procedure.
  if (HasHooks(WH_CALLWNDPROCRET)) {
    CWPRETSTRUCT ret{r, lp, wp, msg, w};
    CallHooks(WH_CALLWNDPROCRET, HC_ACTION, 1, reinterpret_cast<LPARAM>(&ret));
  }
  return r;
}

BOOL SendNotifyMessageW(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (hwnd != HWND_BROADCAST && !Live(hwnd)) return false;
  // Delivers at once through SendMessageW, like a plain send. The TRUE result only reports that
  // the target was valid.
  SendMessageW(hwnd, msg, wp, lp);
  return true;
}

BOOL InSendMessage() { return false; }

// ---- Posting --------------------------------------------------------------------------------------

namespace {

// Each message is stamped with the tick and cursor position at the time it is queued or
// synthesized. PeekCore later copies these into LastMessage for GetMessageTime and GetMessagePos.
MSG MakeMsg(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  MSG m;
  m.hwnd = hwnd;
  m.message = msg;
  m.wParam = wp;
  m.lParam = lp;
  m.time = TickNow();
  m.pt = Wm().CursorPos;
  return m;
}

}  // namespace

BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  WinState& s = Wm();
  if (hwnd == HWND_BROADCAST) {
    // Queues one copy for each current top-level window, with no Live check at post time.
    for (WindowObject* w : s.Desktop->Children) s.Posted.push_back({MakeMsg(w, msg, wp, lp), {}});
    return true;
  }
  // A null hwnd is accepted and queues a thread message. Only a non-null handle that is no longer
  // live fails.
  if (hwnd && !Live(hwnd)) return false;
  s.Posted.push_back({MakeMsg(hwnd, msg, wp, lp), {}});
  return true;
}

// The thread id is ignored. The message is queued with a null hwnd, the same as
// PostMessageW(nullptr, ...).
BOOL PostThreadMessageW(DWORD, UINT msg, WPARAM wp, LPARAM lp) {
  Wm().Posted.push_back({MakeMsg(nullptr, msg, wp, lp), {}});
  return true;
}

// Quit is a flag, not a queued entry. PeekCore synthesizes WM_QUIT only when no posted or input
// message matches. A second call only replaces the exit code.
void PostQuitMessage(int exitCode) {
  WinState& s = Wm();
  s.QuitPosted = true;
  s.QuitCode = exitCode;
}

void SetSessionCloseTarget(HWND hwnd) { Wm().SessionCloseTarget = hwnd; }

void PostInput(const MSG& msg, String text) {
  WinState& s = Wm();
  // Consecutive moves of the mouse over one window collapse into the latest.
  if ((msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) && !s.Input.empty()) {
    // Only the newest queued input entry is compared, so a move queued after a click or key is
    // kept. An equal wParam (buttons and modifier keys held) is required, so a move made with a
    // different button state stays separate.
    MSG& last = s.Input.back().Msg;
    if (last.message == msg.message && last.hwnd == msg.hwnd && last.wParam == msg.wParam) {
      last = msg;
      return;
    }
  }
  s.Input.push_back({msg, std::move(text)});
}

// Drops posted and input messages addressed to hwnd. Timers are removed separately by
// KillTimersFor.
void RemoveMessagesFor(HWND hwnd) {
  WinState& s = Wm();
  auto pred = [hwnd](const QueuedMessage& q) { return q.Msg.hwnd == hwnd; };
  s.Posted.erase(std::remove_if(s.Posted.begin(), s.Posted.end(), pred), s.Posted.end());
  s.Input.erase(std::remove_if(s.Input.begin(), s.Input.end(), pred), s.Input.end());
}

UINT RegisterWindowMessageW(const Char* name) {
  // Null or empty names get 0, which is never a registered id.
  if (!name || !*name) return 0;
  WinState& s = Wm();
  String n(name);
  for (auto& [k, v] : s.RegisteredMessages)
    if (k.size() == n.size() && std::equal(k.begin(), k.end(), n.begin(), [](Char a, Char b) {
          // Folds only ASCII a to z to upper case (0x61 minus 32 gives 0x41), so other letters
          // compare exactly.
          auto f = [](Char c) { return (c >= u'a' && c <= u'z') ? Char(c - 32) : c; };
          return f(a) == f(b);
        }))
      return v;
  // Ids follow registration order: the first new name gets 0xC000, the second 0xC001. A name that
  // matches an earlier one, ignoring ASCII case, gets the earlier id.
  UINT id = 0xC000 + UINT(s.RegisteredMessages.size());
  s.RegisteredMessages.push_back({n, id});
  return id;
}

// ---- Timers ---------------------------------------------------------------------------------------

namespace {

UINT_PTR AddTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc, bool system) {
  WinState& s = Wm();
  // The elapse is clamped to the USER_TIMER_MINIMUM and USER_TIMER_MAXIMUM range before any use.
  elapse = std::clamp<UINT>(elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
  if (!hwnd && !system) {
    bool exists = id && std::any_of(s.Timers.begin(), s.Timers.end(), [&](const TimerEntry& t) {
      return !t.Hwnd && t.Id == id && !t.System;
    });
    // A thread timer (null hwnd, not system) keeps its id only if a thread timer with that id
    // exists. Otherwise it gets a fresh counter value, so SetTimer(nullptr, 0, ...) makes a new
    // timer with a new id on each call.
    if (!exists) id = ++s.NextThreadTimerId;
  }
  // The key is hwnd, id and the system flag. Setting an existing timer restarts it from now with
  // the new interval and proc. A fresh Seq puts it behind other timers that fall due at the same
  // tick.
  for (TimerEntry& t : s.Timers)
    if (t.Hwnd == hwnd && t.Id == id && t.System == system) {
      t.Interval = elapse;
      t.Due = TickNow() + elapse;
      t.Proc = proc;
      t.Seq = ++s.TimerSeq;
      // An id of 0 is kept inside the entry, but the caller is given 1.
      return id ? id : 1;
    }
  TimerEntry t;
  t.Hwnd = hwnd;
  t.Id = id;
  t.Interval = elapse;
  t.Due = TickNow() + elapse;
  t.Proc = proc;
  t.System = system;
  t.Seq = ++s.TimerSeq;
  s.Timers.push_back(t);
  return id ? id : 1;
}

BOOL RemoveTimer(HWND hwnd, UINT_PTR id, bool system) {
  WinState& s = Wm();
  for (auto it = s.Timers.begin(); it != s.Timers.end(); ++it)
    if (it->Hwnd == hwnd && it->Id == id && it->System == system) {
      s.Timers.erase(it);
      return true;
    }
  return false;
}

// The signed difference survives the clock wrapping. With Due 0xFFFFFFF0 and now 0x10, now minus
// Due is 0x20, which is not negative, so the timer is due.
bool Due(const TimerEntry& t, std::uint32_t now) { return std::int32_t(now - t.Due) >= 0; }

}  // namespace

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
  // Window timers need a live window. Null is allowed and makes a thread timer.
  if (hwnd && !Live(hwnd)) return 0;
  return AddTimer(hwnd, id, elapseMs, proc, false);
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) { return RemoveTimer(hwnd, id, false); }

UINT_PTR SetSystemTimer(HWND hwnd, UINT_PTR id, UINT elapse) {
  if (!Live(hwnd)) return 0;
  return AddTimer(hwnd, id, elapse, nullptr, true);
}

BOOL KillSystemTimer(HWND hwnd, UINT_PTR id) { return RemoveTimer(hwnd, id, true); }

// Removes both user and system timers of the window.
void KillTimersFor(HWND hwnd) {
  WinState& s = Wm();
  s.Timers.erase(std::remove_if(s.Timers.begin(), s.Timers.end(),
                                [hwnd](const TimerEntry& t) { return t.Hwnd == hwnd; }),
                 s.Timers.end());
}

// ---- Retrieval ------------------------------------------------------------------------------------

namespace {

// A null filter matches everything. -1 matches only thread messages (null hwnd). Any other filter
// matches its own messages and those of its live descendants.
bool HwndMatches(HWND filter, HWND hwnd) {
  if (!filter) return true;
  if (filter == reinterpret_cast<HWND>(std::intptr_t(-1))) return hwnd == nullptr;
  if (hwnd == filter) return true;
  WindowObject* w = Live(hwnd);
  WindowObject* f = Live(filter);
  return w && f && IsDescendant(f, w);
}

bool MsgMatches(UINT min, UINT max, UINT msg) {
  if (min == 0 && max == 0) return true;
  if (min <= max) return msg >= min && msg <= max;
  // For example min 0x0200 and max 0x0100 accept 0x0200 and above, or 0x0100 and below.
  return msg >= min || msg <= max;  // a reversed range excludes the gap
}

// Returns the first matching entry in queue order. The text and MSG of a key-down are recorded
// even when only peeking. Key state is updated only when the entry is removed.
bool TakeFrom(std::deque<QueuedMessage>& q, MSG* out, HWND filter, UINT min, UINT max, bool remove,
              bool input) {
  WinState& s = Wm();
  for (auto it = q.begin(); it != q.end(); ++it) {
    if (!HwndMatches(filter, it->Msg.hwnd) || !MsgMatches(min, max, it->Msg.message)) continue;
    *out = it->Msg;
    if (input && (out->message == WM_KEYDOWN || out->message == WM_SYSKEYDOWN)) {
      s.LastKeyText = it->Text;
      s.LastKeyMsg = *out;
    }
    if (remove) {
      q.erase(it);
      if (input) UpdateSyncKeyState(*out);
    }
    return true;
  }
  return false;
}

// Timers are never queued: WM_TIMER or WM_SYSTIMER is built on demand from the due entry with the
// earliest Due, and ties go to the lower Seq. wParam carries the id and lParam the TIMERPROC for
// DispatchMessageW.
bool TakeTimer(MSG* out, HWND filter, UINT min, UINT max, bool remove) {
  WinState& s = Wm();
  std::uint32_t now = TickNow();
  TimerEntry* best = nullptr;
  for (TimerEntry& t : s.Timers) {
    UINT msg = t.System ? WM_SYSTIMER : WM_TIMER;
    if (!Due(t, now) || !HwndMatches(filter, t.Hwnd) || !MsgMatches(min, max, msg)) continue;
    if (!best || std::int32_t(t.Due - best->Due) < 0 || (t.Due == best->Due && t.Seq < best->Seq))
      best = &t;
  }
  if (!best) return false;
  *out = MakeMsg(best->Hwnd, best->System ? WM_SYSTIMER : WM_TIMER, best->Id,
                 reinterpret_cast<LPARAM>(best->Proc));
  // Removal reschedules from now, not from the old Due, so intervals missed while busy produce one
  // message, not a backlog. Peeking leaves the timer due.
  if (remove) best->Due = now + best->Interval;
  return true;
}

// The application's keyboard and mouse hooks see each input message as it is retrieved; a
// hook returning nonzero for a message being removed discards it.
bool InputHookDiscards(const MSG& m, bool remove) {
  // When only peeking, the hooks get HC_NOREMOVE and their answer is ignored. A discarded message
  // has already been taken out of the queue.
  int code = remove ? HC_ACTION : HC_NOREMOVE;
  UINT id = m.message;
  if (id == WM_KEYDOWN || id == WM_KEYUP || id == WM_SYSKEYDOWN || id == WM_SYSKEYUP) {
    if (!HasHooks(WH_KEYBOARD)) return false;
    return CallHooks(WH_KEYBOARD, code, m.wParam, m.lParam) != 0 && remove;
  }
  // Non-client mouse messages carry the hit-test code in wParam. Client ones report HTCLIENT.
  bool nc = id >= WM_NCMOUSEMOVE && id <= WM_NCXBUTTONDBLCLK;
  if (!nc && !(id >= WM_MOUSEFIRST && id <= WM_MOUSELAST)) return false;
  if (!HasHooks(WH_MOUSE)) return false;
  MOUSEHOOKSTRUCT mh;
  mh.pt = m.pt;
  mh.hwnd = m.hwnd;
  mh.wHitTestCode = nc ? UINT(m.wParam) : UINT(HTCLIENT);
  return CallHooks(WH_MOUSE, code, id, reinterpret_cast<LPARAM>(&mh)) != 0 && remove;
}

// Sources are tried in a fixed order: posted messages, input (converting raw backend events on
// demand), quit, paint, then timers. Any message found is recorded in LastMessage and shown to
// WH_GETMESSAGE hooks.
bool PeekCore(MSG* out, HWND filter, UINT min, UINT max, UINT flags) {
  WinState& s = Wm();
  bool remove = (flags & PM_REMOVE) != 0;
  PumpBackendEvents();
  // Raw input becomes messages only when the queue gets to it, so that what the earlier
  // messages did (capture, focus) decides where it goes.
  bool got = TakeFrom(s.Posted, out, filter, min, max, remove, false);
  // Each pass takes queued input. Only when no input matches is RouteRawInput asked to convert
  // more raw events, and the posted queue is checked again because routing may post messages. The
  // loop ends when routing has nothing left.
  while (!got) {
    got = TakeFrom(s.Input, out, filter, min, max, remove, true);
    if (got && InputHookDiscards(*out, remove)) {
      got = false;
      continue;
    }
    if (got || !RouteRawInput()) break;
    got = TakeFrom(s.Posted, out, filter, min, max, remove, false);
  }
  // WM_QUIT is given only to an unfiltered caller whose range includes WM_QUIT.
  if (!got && s.QuitPosted && (!filter) && MsgMatches(min, max, WM_QUIT)) {
    *out = MakeMsg(nullptr, WM_QUIT, WPARAM(s.QuitCode), 0);
    if (remove) s.QuitPosted = false;
    got = true;
  }
  if (!got && MsgMatches(min, max, WM_PAINT)) {
    // The -1 filter asks for thread messages only, so it never receives WM_PAINT.
    WindowObject* f = filter == reinterpret_cast<HWND>(std::intptr_t(-1)) ? nullptr : filter;
    if (filter != reinterpret_cast<HWND>(std::intptr_t(-1))) {
      if (WindowObject* p = FindPaintWindow(f ? Live(f) : nullptr)) {
        *out = MakeMsg(p, WM_PAINT, 0, 0);
        got = true;
      }
    }
  }
  if (!got) {
    // Nothing left to paint: whatever was drawn reaches the screen now, one present per
    // top-level window.
    FlushPresents();
    // Runs only when nothing else matched, so timer messages never overtake posted messages, input
    // or painting.
    got = TakeTimer(out, filter, min, max, remove);
  }
  if (!got) return false;
  // Recorded before the WH_GETMESSAGE hooks run, so a hook that edits *out does not change what
  // GetMessageTime and GetMessagePos report.
  s.LastMessage = *out;
  if (HasHooks(WH_GETMESSAGE)) {
    CallHooks(WH_GETMESSAGE, HC_ACTION, remove ? PM_REMOVE : PM_NOREMOVE,
              reinterpret_cast<LPARAM>(out));
  }
  return true;
}

}  // namespace

BOOL PeekMessageW(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMsg) {
  MSG tmp;
  // A null msg is allowed. The peeked message is then written to a local and lost.
  if (!msg) msg = &tmp;
  return PeekCore(msg, hwnd, filterMin, filterMax, removeMsg);
}

BOOL GetMessageW(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  MSG tmp;
  if (!msg) msg = &tmp;
  for (;;) {
    // Always removes. Returns FALSE only for WM_QUIT, but the message is still filled in.
    if (PeekCore(msg, hwnd, filterMin, filterMax, PM_REMOVE)) return msg->message != WM_QUIT;
    if (!WaitMessage()) {
      // Nothing can ever arrive (a headless desktop with nothing due): the loop ends as if
      // WM_QUIT had been posted, instead of blocking forever.
      *msg = MakeMsg(nullptr, WM_QUIT, 0, 0);
      return false;
    }
  }
}

// Returns true as soon as something is pending or a wait has ended. Returns false only on a
// headless desktop where nothing can come due.
BOOL WaitMessage() {
  WinState& s = Wm();
  // What a service's own sources brought (a request that posts or paints) is seen below.
  if (wm::Port().IsInteractive()) RunWaitHooks();
  PumpBackendEvents();
  // PendingPaint counts windows waiting for WM_PAINT, so a pending repaint also ends the wait.
  if (!s.Posted.empty() || !s.Input.empty() || !s.Raw.empty() || s.QuitPosted ||
      s.PendingPaint > 0)
    return true;
  // Pending drawing is presented before blocking, so the screen is current while the program
  // waits.
  FlushPresents();
  int timeout = -1;
  std::uint32_t now = TickNow();
  bool interactive = wm::Port().IsInteractive();
  for (const TimerEntry& t : s.Timers) {
    if (!interactive && IsCaretBlinkTimer(t)) continue;
    // An overdue timer gives 0. For example Due 100 and now 130 give -30, clamped to 0, and the
    // wait is skipped.
    int left = std::max(0, int(std::int32_t(t.Due - now)));
    if (timeout < 0 || left < timeout) timeout = left;
  }
  // An active hover track is a deadline too: HoverStart plus HoverTime.
  if (s.Track.Hwnd && (s.Track.Flags & TME_HOVER)) {
    int left = std::max(0, int(std::int32_t(s.Track.HoverStart + s.Track.HoverTime - now)));
    if (timeout < 0 || left < timeout) timeout = left;
  }
  if (timeout == 0) return true;
  // A desktop without a user (headless) delivers nothing by itself: with nothing due, waiting
  // would never end (the caret's blink, which changes nothing a loop waits for, is not counted).
  // Its clock moves on by the time waited, so a pending timer comes due.
  if (timeout < 0 && !interactive) return false;
  // Waits for backend events, at most until the nearest deadline. The timeout is -1 when no
  // deadline exists.
  wm::Port().WaitEvent(timeout);
  if (interactive) RunWaitHooks();
  PumpBackendEvents();
  return true;
}

// Raw events not yet turned into messages also count. The masked status is returned in both the
// high word and the low word. For example, with a due timer and flags QS_TIMER the result is
// QS_TIMER in both halves.
DWORD GetQueueStatus(UINT flags) {
  WinState& s = Wm();
  PumpBackendEvents();
  DWORD st = 0;
  if (!s.Posted.empty()) st |= QS_POSTMESSAGE;
  for (const wm::PortEvent& e : s.Raw) {
    switch (e.Kind) {
      case wm::PortEventKind::KeyDown:
      case wm::PortEventKind::KeyUp:
      case wm::PortEventKind::Text: st |= QS_KEY; break;
      case wm::PortEventKind::MouseMove: st |= QS_MOUSEMOVE; break;
      case wm::PortEventKind::MouseDown:
      case wm::PortEventKind::MouseUp:
      case wm::PortEventKind::Wheel: st |= QS_MOUSEBUTTON; break;
      default: break;
    }
  }
  for (const QueuedMessage& q : s.Input) {
    UINT m = q.Msg.message;
    if (m >= WM_KEYFIRST && m <= WM_KEYLAST) st |= QS_KEY;
    else if (m == WM_MOUSEMOVE || m == WM_NCMOUSEMOVE) st |= QS_MOUSEMOVE;
    else st |= QS_MOUSEBUTTON;
  }
  if (s.PendingPaint > 0) st |= QS_PAINT;
  std::uint32_t now = TickNow();
  for (const TimerEntry& t : s.Timers)
    if (Due(t, now)) st |= QS_TIMER;
  st &= flags;
  return (st << 16) | st;
}

LONG GetMessageTime() { return LONG(Wm().LastMessage.time); }

DWORD GetMessagePos() {
  TPoint p = Wm().LastMessage.pt;
  // Only the low 16 bits of each coordinate are kept, so a negative X or Y appears as its
  // two's-complement word.
  return MAKELONG(WORD(p.X), WORD(p.Y));
}

// ---- Dispatch -------------------------------------------------------------------------------------

LRESULT DispatchMessageW(const MSG* msg) {
  if (!msg) return 0;
  WinState& s = Wm();
  if ((msg->message == WM_TIMER || msg->message == WM_SYSTIMER) && msg->lParam) {
    // Only a procedure that belongs to a live timer is called.
    auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    // The lParam is called only if a timer with the same hwnd, id and proc still exists, so a
    // procedure from a timer killed after the message was built is not called. System timers also
    // reach the procedure with WM_TIMER.
    bool known = std::any_of(s.Timers.begin(), s.Timers.end(), [&](const TimerEntry& t) {
      return t.Hwnd == msg->hwnd && t.Id == msg->wParam && t.Proc == proc;
    });
    if (!known) return 0;
    proc(msg->hwnd, WM_TIMER, msg->wParam, TickNow());
    return 0;
  }
  // Timer messages without a proc fall through to the window procedure like any other message.
  WindowObject* w = Live(msg->hwnd);
  if (!w) return 0;
  // An active tracker (such as a caption-button press or a move/size drag) consumes the messages
  // it handles before the window sees them.
  if (s.ActiveTracker && s.ActiveTracker->OnMessage(*msg)) return 0;
  WindowLock lock(w);
  return CallProc(w, msg->message, msg->wParam, msg->lParam);
}

}  // namespace vcl
