// The message loop's wait hooks (host/win/WaitHooks.h).
#include "host/win/WaitHooks.h"

#include <algorithm>
#include <vector>

namespace vcl {

namespace {

struct WaitHook {
  int Id;
  WAITHOOKPROC Proc;
  void* Data;
};

struct WaitHookList {
  std::vector<WaitHook> List;
  int NextId = 1;
};

WaitHookList& Hooks() {
  static WaitHookList h;
  return h;
}

}  // namespace

int AddWaitHook(WAITHOOKPROC proc, void* data) {
  if (!proc) return 0;
  WaitHookList& h = Hooks();
  h.List.push_back({h.NextId, proc, data});
  return h.NextId++;
}

void RemoveWaitHook(int id) {
  std::erase_if(Hooks().List, [id](const WaitHook& w) { return w.Id == id; });
}

void RunWaitHooks() {
  WaitHookList& h = Hooks();
  if (h.List.empty()) return;
  // A hook may add or remove hooks: each is looked up again before it runs.
  std::vector<int> ids;
  for (const WaitHook& w : h.List) ids.push_back(w.Id);
  for (int id : ids) {
    auto it = std::find_if(h.List.begin(), h.List.end(), [id](const WaitHook& w) { return w.Id == id; });
    if (it != h.List.end()) {
      WaitHook w = *it;
      w.Proc(w.Data);
    }
  }
}

}  // namespace vcl
