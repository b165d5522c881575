// Case folding outside ASCII (host/rtl/CaseFold.h).
#include "host/rtl/CaseFold.h"

#include <cwctype>

namespace vcl {

namespace {

// Pairs laid out capital, small, capital, small ... from `first` (capital on `first`'s parity).
bool InPairs(Char c, Char first, Char last) { return c >= first && c <= last && (c - first) % 2 == 0; }

}  // namespace

Char FoldCaseOutsideAscii(Char c) {
  // Latin-1 Supplement: À..Þ without ×.
  if (c >= 0xC0 && c <= 0xDE) return c == 0xD7 ? c : Char(c + 0x20);
  // Latin Extended-A: alternating pairs, broken at İ (whose lower case is i), ĸ and ŉ.
  if (c >= 0x100 && c <= 0x17F) {
    if (c == 0x130) return u'i';
    if (c == 0x178) return 0xFF;
    if (InPairs(c, 0x100, 0x12E) || InPairs(c, 0x132, 0x136) || InPairs(c, 0x139, 0x147) ||
        InPairs(c, 0x14A, 0x176) || InPairs(c, 0x179, 0x17D))
      return Char(c + 1);
    return c;
  }
  // Greek capitals, the accented ones included.
  if (c >= 0x386 && c <= 0x3AB) {
    if (c == 0x386) return 0x3AC;
    if (c >= 0x388 && c <= 0x38A) return Char(c + 0x25);
    if (c == 0x38C) return 0x3CC;
    if (c == 0x38E || c == 0x38F) return Char(c + 0x3F);
    if (c >= 0x391 && c != 0x3A2) return Char(c + 0x20);
    return c;
  }
  // Cyrillic capitals: Ѐ..Џ, А..Я, and the paired letters after them.
  if (c >= 0x400 && c <= 0x52F) {
    if (c <= 0x40F) return Char(c + 0x50);
    if (c <= 0x42F) return Char(c + 0x20);
    if (c == 0x4C0) return 0x4CF;
    if (InPairs(c, 0x460, 0x480) || InPairs(c, 0x48A, 0x4BE) || InPairs(c, 0x4C1, 0x4CD) ||
        InPairs(c, 0x4D0, 0x52E))
      return Char(c + 1);
    return c;
  }
  const wint_t lower = std::towlower(wint_t(c));
  return lower <= 0xFFFF ? Char(lower) : c;
}

}  // namespace vcl
