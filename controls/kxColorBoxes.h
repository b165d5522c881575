// The library's colour boxes: TkxColorListBox, the library's list design (off-screen items,
// the two selection looks, the library focus rectangle) over the host's colour list box, and
// TkxColorBox, the library's combo design (off-screen items, the push-button face, the style
// hook) over the host's colour box. Each item is a colour swatch and the colour's name at the
// control's density.
#pragma once
#include "controls/kxComboBoxes.h"
#include "controls/kxListBoxes.h"
#include "host/vcl/ColorBoxes.h"

namespace kx {

extern template class TkxListBoxControl<vcl::TCustomColorListBox>;
extern template class TkxComboBoxControl<vcl::TCustomColorBox>;

/// A colour list box drawn by the library: the host's colour groups, Selected, Colors[] and
/// "Custom...", with the library's selection looks.
class TkxColorListBox : public TkxListBoxControl<vcl::TCustomColorListBox> {
 public:
  /// The class of TkxColorListBox for window descriptions.
  static const vcl::TClass Class;
  /// Answers Class.
  const vcl::TClass* ClassType() const override { return &Class; }
  /// A colour list box owned by `owner`.
  explicit TkxColorListBox(vcl::TComponent* owner);

 protected:
  /// The swatch and the name: the item inset by one pixel at the control's scale, one more at
  /// the left, right and bottom; the swatch a square framed in the text colour; the name five
  /// pixels (scaled) to its right.
  void DrawItemContent(vcl::TCanvas* canvas, const vcl::TRect& rect, vcl::TOwnerDrawState state,
                       int index) override;
  /// The content takes the whole item at every density.
  int ContentShrink() const override { return 0; }
};

/// A colour box drawn by the library: the host's colour groups, Selected, Colors[] and
/// "Custom...", with the library combo's selection looks and faces; under a custom style the
/// library combo hook draws its frame and button.
class TkxColorBox : public TkxComboBoxControl<vcl::TCustomColorBox> {
 public:
  /// The class of TkxColorBox for window descriptions.
  static const vcl::TClass Class;
  /// Answers Class.
  const vcl::TClass* ClassType() const override { return &Class; }
  /// A drop-down list of colours owned by `owner`.
  explicit TkxColorBox(vcl::TComponent* owner);

  /// The swatch and the name, as TkxColorListBox draws them, in the list and on the face.
  void DrawItemContent(vcl::TCanvas* canvas, const vcl::TRect& rect, TkxComboItemPlace place,
                       vcl::TOwnerDrawState state, int index) override;
};

/// Registers TkxColorListBox and TkxColorBox for window descriptions.
void RegisterKxColorBoxClasses();

}  // namespace kx
