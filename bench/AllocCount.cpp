// The program's replacement of the global allocation functions: operator new counts and takes
// its memory from malloc, and every operator delete gives it back with free.
//
// They live alone in this file so that no new-expression or delete-expression is compiled
// where their bodies can be inlined: a caller would otherwise see a pointer obtained from
// operator new passed to free, which is correct here but is what the compiler's
// mismatched-allocation check looks for.
#include "bench/AllocCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long long> gNews{0};
std::atomic<long long> gDeletes{0};  // of non-null pointers

void Release(void* p) noexcept {
  if (!p) return;
  gDeletes.fetch_add(1, std::memory_order_relaxed);
  std::free(p);
}
}  // namespace

long long benchalloc::OperatorNewCount() { return gNews.load(std::memory_order_relaxed); }
long long benchalloc::LiveAllocationCount() {
  return gNews.load(std::memory_order_relaxed) - gDeletes.load(std::memory_order_relaxed);
}

void* operator new(std::size_t size) {
  gNews.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
// The other forms must come from here too: left to the run-time library (or to the sanitizer's
// interceptors), a nothrow or aligned new would hand out memory that the delete above frees
// with free, a mismatch (std::stable_sort's temporary buffer takes the nothrow form).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  void* p = std::malloc(size ? size : 1);
  if (p) gNews.fetch_add(1, std::memory_order_relaxed);
  return p;
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }

namespace {
void* AlignedAlloc(std::size_t size, std::align_val_t align) noexcept {
  const auto a = static_cast<std::size_t>(align);
  // aligned_alloc wants a size that is a multiple of the alignment.
  const std::size_t rounded = ((size ? size : 1) + a - 1) / a * a;
  return std::aligned_alloc(a, rounded);
}
}  // namespace

void* operator new(std::size_t size, std::align_val_t align) {
  gNews.fetch_add(1, std::memory_order_relaxed);
  if (void* p = AlignedAlloc(size, align)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  void* p = AlignedAlloc(size, align);
  if (p) gNews.fetch_add(1, std::memory_order_relaxed);
  return p;
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t& tag) noexcept {
  return operator new(size, align, tag);
}
void operator delete(void* p, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { Release(p); }
