// The two looks of a selected item that the library's lists and trees share: the style's own
// list-item selection, or a plain fill in a chosen colour.
#pragma once
#include "host/classes/Sets.h"

namespace kx {

enum TkxSelectionStyle { kxstStyled, kxstColor };
constexpr vcl::TEnumNames EnumNames(TkxSelectionStyle) {
  return {u"TkxSelectionStyle", u"kxstStyled kxstColor"};
}

}  // namespace kx
