// Finding an item by typing the start of its text, one copy for every list-like native control
// (list box, tree view, list view).
#pragma once
#include <functional>

#include "host/win/WinTypes.h"

namespace vcl {

// Characters typed within the timeout of each other extend one prefix; a pause starts a new
// one. A repeated single letter steps through the items that start with it.
class TTypeAhead {
 public:
  explicit TTypeAhead(DWORD timeoutMs) : Timeout(timeoutMs) {}
  // Adds `ch` and answers the first of `count` items (texts from `textOf`) that starts with the
  // prefix, ignoring case: from `current` on for a longer prefix, from the one after it for a
  // single letter, wrapping round; -1 when none does. `current` < 0: from the first item.
  int Find(Char ch, int current, int count, const std::function<StringView(int)>& textOf);
  void Reset() { Prefix.clear(); }

 private:
  DWORD Timeout;
  String Prefix;
  DWORD Last = 0;
};

// Whether `text` starts with `prefix`, ignoring case.
bool StartsWithNoCase(StringView text, StringView prefix);

}  // namespace vcl
