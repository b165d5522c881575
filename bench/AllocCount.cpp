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
}  // namespace

long long benchalloc::OperatorNewCount() { return gNews.load(std::memory_order_relaxed); }

void* operator new(std::size_t size) {
  gNews.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
