// Window events: the hook list and the notification (host/win/WinEvent.h).
#include "host/win/WinEvent.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "host/win/WinUser.h"

namespace vcl {

// The handle given out is this object's address. Dead marks an unhooked entry that is still in the
// list.
struct WinEventHookObject {
  DWORD Min = 0;
  DWORD Max = 0;
  WINEVENTPROC Proc = nullptr;
  bool Dead = false;
};

namespace {

struct WinEventHooks {
  std::vector<std::unique_ptr<WinEventHookObject>> List;
  int Notifying = 0;  // unhooked entries stay (dead) until no notification walks the list
};

WinEventHooks& Hooks() {
  static WinEventHooks h;
  return h;
}

// Entries are erased only when no notification is iterating, so indices held by an outer
// NotifyWinEvent stay valid.
void PurgeDead(WinEventHooks& h) {
  if (h.Notifying) return;
  std::erase_if(h.List, [](const auto& e) { return e->Dead; });
}

}  // namespace

void NotifyWinEvent(DWORD event, HWND hwnd, LONG idObject, LONG idChild) {
  WinEventHooks& h = Hooks();
  if (h.List.empty()) return;
  ++h.Notifying;
  DWORD now = GetTickCount();
  // Hooks added by a procedure hear the next event, not this one.
  for (size_t i = 0, n = h.List.size(); i < n; ++i) {
    WinEventHookObject* e = h.List[i].get();
    if (!e->Dead && event >= e->Min && event <= e->Max)
      e->Proc(e, event, hwnd, idObject, idChild, 1, now);
  }
  --h.Notifying;
  PurgeDead(h);
}

bool IsWinEventHeard(DWORD event) {
  for (const auto& e : Hooks().List)
    if (!e->Dead && event >= e->Min && event <= e->Max) return true;
  return false;
}

HWINEVENTHOOK SetWinEventHook(DWORD eventMin, DWORD eventMax, HMODULE, WINEVENTPROC proc, DWORD,
                              DWORD, DWORD) {
  // A range with eventMin above eventMax is refused.
  if (!proc || eventMin > eventMax) return nullptr;
  auto e = std::make_unique<WinEventHookObject>();
  e->Min = eventMin;
  e->Max = eventMax;
  e->Proc = proc;
  HWINEVENTHOOK handle = e.get();
  Hooks().List.push_back(std::move(e));
  return handle;
}

BOOL UnhookWinEvent(HWINEVENTHOOK hook) {
  WinEventHooks& h = Hooks();
  // An unknown or already dead handle is not found, so a second unhook returns FALSE.
  auto it = std::find_if(h.List.begin(), h.List.end(),
                         [hook](const auto& e) { return e.get() == hook && !e->Dead; });
  if (it == h.List.end()) return false;
  (*it)->Dead = true;
  PurgeDead(h);
  return true;
}

}  // namespace vcl
