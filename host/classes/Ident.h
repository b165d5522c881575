// Letters of identifiers (component, class, property and event names) in any script.
#pragma once
#include "host/rtl/System.h"

namespace vcl {

// ASCII letters and "_", and beyond ASCII the letters of the Latin, Greek, Cyrillic and later
// blocks and the halves of surrogate pairs (letters outside the basic plane). Spaces,
// punctuation, symbols and format characters (the general-punctuation block, no-break and
// ideographic spaces, the byte-order mark, U+FFF0 and up) are not letters. No general Unicode
// category table is consulted: a few symbols beyond Latin-1 pass as letters.
bool IsIdentLetter(Char c);

}  // namespace vcl
