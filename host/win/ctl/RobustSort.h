// A sort of indexes that survives any comparator: the list view's item sort and its wrapper's
// AlphaSort / CustomSort.
#pragma once
#include <algorithm>
#include <vector>

namespace vcl {

// A merge sort that stays within its ranges whatever the comparator answers, so an
// inconsistent one yields some order but never a crash or a lost item.
template <class Less>
void RobustSort(std::vector<int>& v, Less less) {
  std::vector<int> tmp(v.size());
  for (size_t width = 1; width < v.size(); width *= 2) {
    for (size_t lo = 0; lo < v.size(); lo += 2 * width) {
      size_t mid = std::min(lo + width, v.size()), hi = std::min(lo + 2 * width, v.size());
      size_t a = lo, b = mid, k = lo;
      while (a < mid && b < hi) tmp[k++] = less(v[b], v[a]) ? v[b++] : v[a++];
      while (a < mid) tmp[k++] = v[a++];
      while (b < hi) tmp[k++] = v[b++];
    }
    v.swap(tmp);
  }
}

}  // namespace vcl
