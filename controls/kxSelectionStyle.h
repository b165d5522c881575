// What the library's owner-drawn lists and combo boxes share: the two selection looks and the
// two item events (the content drawing replaced, the image of an item adjusted).
#pragma once
#include "host/classes/Object.h"
#include "host/gdi/Types.h"
#include "host/vcl/InputTypes.h"

namespace vcl {
class TCanvas;
class TCustomImageList;
}  // namespace vcl

namespace kx {

// kxstStyled: the style's list-item selection; kxstColor: a flat colour fill.
enum TkxSelectionStyle { kxstStyled, kxstColor };
// The names under which selection looks are stored in window descriptions.
constexpr vcl::TEnumNames EnumNames(TkxSelectionStyle) {
  return {u"TkxSelectionStyle", u"kxstStyled kxstColor"};
}

// Draws an item's content instead of the built-in drawing; the background and the selection
// are already on the canvas.
using TkxDrawItemEvent = vcl::TEvent<void(vcl::TObject* Sender, int AIndex, vcl::TOwnerDrawState AState,
                                          vcl::TCanvas* ACanvas, vcl::TRect ARect)>;
// Called by the built-in content drawing before the image is chosen, with the control's image
// list and -1; either may be changed.
using TkxGetDrawItemParamsEvent =
    vcl::TEvent<void(vcl::TObject* Sender, int AIndex, vcl::TOwnerDrawState AState, vcl::TCanvas* ACanvas,
                     vcl::TCustomImageList*& AImages, int& AImageIndex)>;

}  // namespace kx
