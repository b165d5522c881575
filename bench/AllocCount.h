// The count of C++ allocations the benchmark program has made: every operator new of the
// program is replaced by a counting one (AllocCount.cpp). The C libraries' own mallocs,
// cairo's and Pango's, are not counted.
#pragma once

namespace benchalloc {

// The number of operator-new calls (single objects and arrays) since the program started.
long long OperatorNewCount();

}  // namespace benchalloc
