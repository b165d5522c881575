// Case folding of UTF-16 code units for case-insensitive matching and searching: ASCII letters
// are folded inline (the common case of every caption and key), other characters out of line.
#pragma once
#include "host/rtl/System.h"

namespace vcl {

// The lower-case form of a character outside ASCII: the capitals of Latin-1, Latin
// Extended-A, Greek and Cyrillic by their fixed offsets (whatever the process locale), other
// characters through the C library's wide lower-casing; a character without a lower-case form
// in the basic plane stays as it is.
Char FoldCaseOutsideAscii(Char c);

inline Char FoldCase(Char c) {
  if (c < 0x80) return (c >= u'A' && c <= u'Z') ? Char(c + 32) : c;
  return FoldCaseOutsideAscii(c);
}

}  // namespace vcl
