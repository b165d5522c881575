// The per-window state of a native control class and the one entry of its window procedure:
// the state is made at WM_NCCREATE, held for the whole of each message (a handler the control
// notifies may destroy its window meanwhile), marked dead and dropped at WM_NCDESTROY. Every
// native class keeps its states in the map ControlStates<State>() and enters through
// StatefulWindowProc.
#pragma once
#include <memory>
#include <unordered_map>

#include "host/win/WinUser.h"

namespace vcl {

template <class State>
using TControlStateMap = std::unordered_map<HWND, std::shared_ptr<State>>;

// The states of one class's windows (one map per State type), for the life of the process.
template <class State>
TControlStateMap<State>& ControlStates() {
  static auto* map = new TControlStateMap<State>;  // process lifetime
  return *map;
}

// The state of a window of the class, or null.
template <class State>
std::shared_ptr<State> ControlStateOf(HWND h) {
  auto& all = ControlStates<State>();
  auto it = all.find(h);
  return it == all.end() ? nullptr : it->second;
}

// Tells the parent a WM_COMMAND notification of the control.
inline void NotifyParentCommand(HWND control, WORD code) {
  if (HWND parent = GetParent(control))
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(WORD(GetDlgCtrlID(control)), code), reinterpret_cast<LPARAM>(control));
}

// A hook with nothing to do.
struct TNoStateHook {
  template <class... A>
  void operator()(A&&...) const {}
};

// The window procedure of a class whose windows own a `State` (with members Hwnd and Dead).
// `onCreate(State&, LPARAM)` runs once the state is made and listed (the CREATESTRUCTW in the
// LPARAM), `onDestroy(State&)` when it is dropped, after Dead is set; `handle(State&, msg, wp,
// lp)` answers every other message of a live window.
template <class State, class Handle, class OnCreate = TNoStateHook, class OnDestroy = TNoStateHook>
LRESULT StatefulWindowProc(TControlStateMap<State>& all, HWND hwnd, UINT msg, WPARAM wp,
                           LPARAM lp, Handle&& handle, OnCreate&& onCreate = {}, OnDestroy&& onDestroy = {}) {
  if (msg == WM_NCCREATE) {
    auto s = std::make_shared<State>();
    s->Hwnd = hwnd;
    all[hwnd] = s;
    onCreate(*s, lp);  // the window is known already: what it sends itself is answered
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
  auto it = all.find(hwnd);
  if (it == all.end()) return DefWindowProcW(hwnd, msg, wp, lp);
  std::shared_ptr<State> keep = it->second;  // alive for this message, whatever the parent does
  if (msg == WM_NCDESTROY) {
    keep->Dead = true;
    onDestroy(*keep);
    all.erase(hwnd);
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
  if (keep->Dead) return 0;
  return handle(*keep, msg, wp, lp);
}

}  // namespace vcl
