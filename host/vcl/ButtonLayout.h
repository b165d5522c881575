// Where a button puts its glyph relative to its caption.
#pragma once
#include "host/classes/Sets.h"

namespace vcl {

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
constexpr TEnumNames EnumNames(TButtonLayout) {
  return {u"TButtonLayout", u"blGlyphLeft blGlyphRight blGlyphTop blGlyphBottom"};
}

}  // namespace vcl
