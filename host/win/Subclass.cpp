// The subclass chain of a window (Subclass.h). One procedure, ChainProc, sits in the window's
// GWLP_WNDPROC and runs the installed subclasses from the newest down; DefSubclassProc moves
// one step down from the subclass running. Removed entries are only marked while a call is
// under way, and compacted once no call of the window is in progress.
#include "host/win/Subclass.h"

#include <unordered_map>
#include <vector>

#include "host/win/WinInternal.h"

namespace vcl {

namespace {

struct SubclassEntry {
  SUBCLASSPROC Proc = nullptr;
  UINT_PTR Id = 0;
  DWORD_PTR Ref = 0;
  bool Removed = false;
};

struct SubclassChain {
  WNDPROC Original = nullptr;           // the procedure the chain replaced
  std::vector<SubclassEntry> Entries;   // oldest first
  std::vector<size_t> Frames;           // per call in progress: the index of the entry running
  bool Freed = false;                   // the window is gone; delete when the last call returns
};

// Process lifetime, like the windows: a chain lives until its window goes.
std::unordered_map<HWND, SubclassChain*>& Chains() {
  static auto* chains = new std::unordered_map<HWND, SubclassChain*>;
  return *chains;
}

SubclassChain* ChainOf(HWND hwnd) {
  auto& m = Chains();
  auto it = m.find(hwnd);
  return it == m.end() ? nullptr : it->second;
}

SubclassEntry* Find(SubclassChain* c, SUBCLASSPROC proc, UINT_PTR id) {
  for (SubclassEntry& e : c->Entries)
    if (!e.Removed && e.Proc == proc && e.Id == id) return &e;
  return nullptr;
}

LRESULT ChainProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// Once no call is in progress: removed entries go; an empty chain gives the window its own
// procedure back when nobody has subclassed over the chain since (else it stays, passing on).
void Settle(HWND hwnd, SubclassChain* c) {
  if (!c->Frames.empty()) return;
  if (c->Freed) {
    delete c;
    return;
  }
  std::erase_if(c->Entries, [](const SubclassEntry& e) { return e.Removed; });
  if (!c->Entries.empty()) return;
  if (!IsWindow(hwnd)) return;
  if (GetWindowLongPtrW(hwnd, GWLP_WNDPROC) != ProcToLong(ChainProc)) return;
  SetWindowLongPtrW(hwnd, GWLP_WNDPROC, ProcToLong(c->Original));
  Chains().erase(hwnd);
  delete c;
}

// Runs the next live entry below the one the innermost call of this window is running.
LRESULT CallBelow(HWND hwnd, SubclassChain* c, UINT msg, WPARAM wp, LPARAM lp) {
  const size_t frame = c->Frames.size() - 1;
  const size_t current = c->Frames[frame];
  size_t next = current;
  while (next > 0 && c->Entries[next - 1].Removed) --next;
  if (next == 0) return CallWindowProcW(c->Original, hwnd, msg, wp, lp);
  --next;
  const SubclassEntry e = c->Entries[next];  // a copy: the proc may add entries
  c->Frames[frame] = next;
  LRESULT r = e.Proc(hwnd, msg, wp, lp, e.Id, e.Ref);
  c->Frames[frame] = current;  // a second DefSubclassProc from the same proc goes the same way
  return r;
}

void ForgetWindow(WindowObject* w) {
  auto& m = Chains();
  auto it = m.find(w);
  if (it == m.end()) return;
  SubclassChain* c = it->second;
  m.erase(it);
  c->Freed = true;
  Settle(w, c);
}

LRESULT ChainProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  SubclassChain* c = ChainOf(hwnd);
  if (!c) return DefWindowProcW(hwnd, msg, wp, lp);
  c->Frames.push_back(c->Entries.size());
  LRESULT r = CallBelow(hwnd, c, msg, wp, lp);
  c->Frames.pop_back();
  if (msg == WM_NCDESTROY) {
    // The window is going: every subclass is dropped, whoever installed it.
    for (SubclassEntry& e : c->Entries) e.Removed = true;
    if (c->Frames.empty() && !c->Freed) {
      Chains().erase(hwnd);
      c->Freed = true;
    }
  }
  Settle(hwnd, c);
  return r;
}

}  // namespace

BOOL SetWindowSubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR idSubclass, DWORD_PTR refData) {
  if (!proc || !IsWindow(hwnd)) return false;
  static const bool observed = (AddWindowFreedObserver(ForgetWindow), true);
  (void)observed;
  SubclassChain* c = ChainOf(hwnd);
  if (!c) {
    c = new SubclassChain;
    Chains()[hwnd] = c;
    c->Original = LongToProc(SetWindowLongPtrW(hwnd, GWLP_WNDPROC, ProcToLong(ChainProc)));
  }
  if (SubclassEntry* e = Find(c, proc, idSubclass)) {
    e->Ref = refData;
    return true;
  }
  c->Entries.push_back({proc, idSubclass, refData, false});
  return true;
}

BOOL GetWindowSubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR idSubclass, DWORD_PTR* refData) {
  SubclassChain* c = IsWindow(hwnd) ? ChainOf(hwnd) : nullptr;
  SubclassEntry* e = c ? Find(c, proc, idSubclass) : nullptr;
  if (refData) *refData = e ? e->Ref : 0;
  return e != nullptr;
}

BOOL RemoveWindowSubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR idSubclass) {
  SubclassChain* c = ChainOf(hwnd);
  SubclassEntry* e = c ? Find(c, proc, idSubclass) : nullptr;
  if (!e) return false;
  e->Removed = true;
  Settle(hwnd, c);
  return true;
}

LRESULT DefSubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  SubclassChain* c = ChainOf(hwnd);
  if (!c || c->Frames.empty()) return DefWindowProcW(hwnd, msg, wParam, lParam);
  return CallBelow(hwnd, c, msg, wParam, lParam);
}

}  // namespace vcl
