// The count of C++ allocations a program has made, and of those still alive: every operator
// new and delete of the program is replaced by a counting one (AllocCount.cpp). Benchmarks and
// the random-input tests link it. The C libraries' own mallocs, cairo's and Pango's, are not
// counted.
#pragma once

namespace benchalloc {

// The number of operator-new calls (single objects and arrays) since the program started.
long long OperatorNewCount();
// Allocations made by operator new and not yet given back by operator delete.
long long LiveAllocationCount();

}  // namespace benchalloc
