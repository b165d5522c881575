// The lists of live device contexts and GDI objects that the API checks handles against, and
// the thread's last error (LastError.h).
#include <unordered_set>

#include "host/gdi/GdiInternal.h"

namespace vcl {

namespace {

thread_local DWORD gLastError = ERROR_SUCCESS;

// A set of live addresses. Calls come in runs on one handle (a paint draws through one DC with
// a few pens and brushes), so the last handle found answers most of them without a lookup.
class TLiveSet {
 public:
  void Add(const void* p) { FLive.insert(p); }
  void Remove(const void* p) {
    FLive.erase(p);
    if (FLast == p) FLast = nullptr;
  }
  bool Contains(const void* p) {
    if (p && p == FLast) return true;
    if (!p || FLive.find(p) == FLive.end()) return false;
    FLast = p;
    return true;
  }

 private:
  std::unordered_set<const void*> FLive;
  const void* FLast = nullptr;
};

// Leaked on purpose: objects with static storage (stock objects, cached fonts) are destroyed
// after any static set would be.
TLiveSet& Dcs() {
  static auto* set = new TLiveSet;
  return *set;
}
TLiveSet& Objects() {
  static auto* set = new TLiveSet;
  return *set;
}

}  // namespace

DWORD GetLastError() { return gLastError; }
void SetLastError(DWORD error) { gLastError = error; }

bool LiveDc(const DcObject* dc) {
  if (Dcs().Contains(dc)) return true;
  SetLastError(ERROR_INVALID_HANDLE);
  return false;
}

bool LiveObject(const GdiObject* obj) {
  if (Objects().Contains(obj)) return true;
  SetLastError(ERROR_INVALID_HANDLE);
  return false;
}

namespace gdihandles {
void Add(const DcObject* dc) { Dcs().Add(dc); }
void Remove(const DcObject* dc) { Dcs().Remove(dc); }
void Add(const GdiObject* obj) { Objects().Add(obj); }
void Remove(const GdiObject* obj) { Objects().Remove(obj); }
}  // namespace gdihandles

}  // namespace vcl
