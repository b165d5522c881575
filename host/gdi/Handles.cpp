// The lists of live device contexts and GDI objects that the API checks handles against, and
// the thread's last error (LastError.h).
#include <algorithm>
#include <cstdint>
#include <vector>

#include "host/gdi/GdiInternal.h"

namespace vcl {

namespace {

thread_local DWORD gLastError = ERROR_SUCCESS;

// A set of live addresses, allocation-free once it has grown to the program's needs: a paint
// that makes and frees a brush must not allocate. Open addressing with linear probing; a
// removed entry leaves a tombstone, and when the tombstones fill the table it is rebuilt into a
// spare table of the same size, which only a table that grows has to allocate. Calls come in
// runs on one handle (a paint draws through one DC with a few pens and brushes), so the last
// handle found answers most of them without a probe.
class TLiveSet {
 public:
  TLiveSet() : FSlots(kInitial, nullptr), FSpare(kInitial, nullptr) {}

  // `p` is new: an object's address is taken out when it is destroyed.
  void Add(const void* p) {
    if ((FUsed + 1) * 4 > FSlots.size() * 3) Rebuild((FCount + 1) * 2 > FSlots.size() ? FSlots.size() * 2 : FSlots.size());
    for (size_t i = Home(p);; i = (i + 1) & (FSlots.size() - 1)) {
      if (FSlots[i] == nullptr || FSlots[i] == Tomb()) {
        if (FSlots[i] == nullptr) ++FUsed;
        FSlots[i] = p;
        ++FCount;
        return;
      }
    }
  }
  void Remove(const void* p) {
    if (FLast == p) FLast = nullptr;
    if (size_t at; Find(p, at)) {
      FSlots[at] = Tomb();
      --FCount;
    }
  }
  bool Contains(const void* p) {
    if (p && p == FLast) return true;
    size_t at;
    if (!p || p == Tomb() || !Find(p, at)) return false;
    FLast = p;
    return true;
  }

 private:
  static constexpr size_t kInitial = 1024;
  static const void* Tomb() { return reinterpret_cast<const void*>(std::uintptr_t(1)); }
  size_t Home(const void* p) const {
    std::uint64_t v = std::uint64_t(reinterpret_cast<std::uintptr_t>(p));
    v ^= v >> 29;
    v *= 0x9E3779B97F4A7C15ull;
    return size_t(v >> 20) & (FSlots.size() - 1);
  }
  bool Find(const void* p, size_t& at) const {
    for (size_t i = Home(p);; i = (i + 1) & (FSlots.size() - 1)) {
      if (FSlots[i] == nullptr) return false;
      if (FSlots[i] == p) {
        at = i;
        return true;
      }
    }
  }
  void Rebuild(size_t capacity) {
    if (FSpare.size() != capacity) FSpare.assign(capacity, nullptr);
    else std::fill(FSpare.begin(), FSpare.end(), nullptr);
    FSlots.swap(FSpare);
    FUsed = FCount = 0;
    for (const void* p : FSpare)
      if (p && p != Tomb()) Add(p);
    if (FSpare.size() != FSlots.size()) FSpare.assign(FSlots.size(), nullptr);
  }

  std::vector<const void*> FSlots, FSpare;
  size_t FCount = 0;  // live entries
  size_t FUsed = 0;   // live entries and tombstones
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
