// Finding an item by a typed prefix (TypeAhead.h).
#include "host/win/ctl/TypeAhead.h"

#include <algorithm>

#include "host/rtl/CaseFold.h"
#include "host/win/WinUser.h"

namespace vcl {

// Compares one character at a time after FoldCase, so both sides fold the same way. An empty
// prefix matches any text, and a text shorter than the prefix never matches.
bool StartsWithNoCase(StringView text, StringView prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (FoldCase(text[i]) != FoldCase(prefix[i])) return false;
  return true;
}

// Example: the items are "apple", "avocado" and "banana", and current is 0. Typing 'a' twice
// quickly gives the prefix "aa". Every character is the same, so the key is "a" and the search
// starts at 1, which finds "avocado".
int TTypeAhead::Find(Char ch, int current, int count, const std::function<StringView(int)>& textOf) {
  DWORD now = GetTickCount();
  // The unsigned subtraction still gives the elapsed time when GetTickCount wraps past zero.
  if (Prefix.empty() || now - Last > Timeout) Prefix.clear();
  Last = now;
  Prefix += ch;
  // The character is recorded in the prefix even when there are no items.
  if (count <= 0) return -1;
  bool same = std::all_of(Prefix.begin(), Prefix.end(), [&](Char c) { return FoldCase(c) == FoldCase(Prefix[0]); });
  StringView key = same ? StringView(Prefix).substr(0, 1) : StringView(Prefix);
  // A one-letter key starts after the current item so that repeating the letter moves on. A longer
  // key starts at the current item, so extending the prefix keeps the item while it still matches.
  int start = current < 0 ? 0 : current + (key.size() == 1 ? 1 : 0);
  for (int k = 0; k < count; ++k) {
    int i = (start + k) % count;
    if (StartsWithNoCase(textOf(i), key)) return i;
  }
  return -1;
}

}  // namespace vcl
