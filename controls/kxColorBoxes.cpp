// TkxColorListBox and TkxColorBox: the library list and combo designs over the host's colour
// list box and colour box.
#include "controls/kxColorBoxes.h"

#include <cmath>

#include "host/classes/TypInfo.h"
#include "host/gdi/GdiText.h"
#include "host/graphics/Canvas.h"

namespace kx {

using namespace vcl;

// Describes TkxColorListBox for window descriptions as a TCustomColorListBox with four added
// properties and their defaults: the styled selection look, the focus rectangle shown, no own
// selection colour (clNone) and clHighlightText for selected text.
const TClass TkxColorListBox::Class =
    TClass::Define<TkxColorListBox, TCustomColorListBox>(u"TkxColorListBox", [](auto& c) {
      using T = TkxColorListBox;
      c.Property(u"SelectionStyle", &T::SelectionStyle, &T::SetSelectionStyle).Default(kxstStyled);
      c.Property(u"ShowFocusRect", &T::ShowFocusRect, &T::SetShowFocusRect).Default(true);
      c.Property(u"SelectionColor", &T::SelectionColor, &T::SetSelectionColor).Idents(u"TColor").Default(clNone);
      c.Property(u"SelectionTextColor", &T::SelectionTextColor, &T::SetSelectionTextColor)
          .Idents(u"TColor")
          .Default(clHighlightText);
    });

TkxColorListBox::TkxColorListBox(TComponent* owner) : TkxListBoxControl<TCustomColorListBox>(owner) {}

namespace {
// An item of a colour box or list: clDefault and clNone in their stand-in colours; one pixel
// at 96 DPI, whole device pixels at every density. Nothing outside the items.
template <class TBox>
void DrawColorBoxItem(TBox* box, TCanvas* canvas, const TRect& rect, int index) {
  // An index outside the items draws nothing, so a draw request for an empty or stale item leaves
  // the rectangle as the caller prepared it.
  if (index < 0 || index >= box->Items()->Count()) return;
  TColor c = box->Colors(index);
  // clDefault and clNone are swapped for the box's DefaultColorColor and NoneColorColor before
  // drawing.
  if (c == clDefault) c = box->DefaultColorColor();
  else if (c == clNone) c = box->NoneColorColor();
  // The pixel unit is the scale factor rounded to whole pixels and never below one: 1.0 and 1.25
  // give 1, 1.5 and 2.0 give 2, and 0.4 still gives 1.
  const int px = std::max(1, int(std::lround(box->ScaleFactor())));
  // The DC's text colour is taken from the canvas font's colour before DrawColorItem draws the
  // swatch and the name.
  SetTextColor(canvas->Handle(), COLORREF(ColorToRGB(canvas->Font()->Color())));
  DrawColorItem(canvas, rect, c, box->Items()->Strings(index), px);
}
}  // namespace

// The owner-draw state is unused here; only the shared swatch and name are drawn.
void TkxColorListBox::DrawItemContent(TCanvas* canvas, const TRect& rect, TOwnerDrawState, int index) {
  DrawColorBoxItem(this, canvas, rect, index);
}

// ---- TkxColorBox --------------------------------------------------------------------------------

const TClass TkxColorBox::Class = TClass::Define<TkxColorBox, TCustomColorBox>(u"TkxColorBox", [](auto& c) {
  using T = TkxColorBox;
  c.Property(u"ItemHeight", &T::ItemHeight, &T::SetItemHeight).Default(16);
  c.Property(u"SelectionStyle", &T::SelectionStyle, &T::SetSelectionStyle).Default(kxstStyled);
  c.Property(u"SelectionColor", &T::SelectionColor, &T::SetSelectionColor).Idents(u"TColor").Default(clNone);
  c.Property(u"SelectionTextColor", &T::SelectionTextColor, &T::SetSelectionTextColor)
      .Idents(u"TColor")
      .Default(clHighlightText);
  c.Property(u"StyleKind", &T::StyleKind, &T::SetStyleKind).Default(kxscbDefault);
  c.Property(u"ShowFocusRect", &T::ShowFocusRect, &T::SetShowFocusRect).Default(true);
  c.Property(u"FluentUIOpaque", &T::FluentUIOpaque, &T::SetFluentUIOpaque).Default(false);
});

TkxColorBox::TkxColorBox(TComponent* owner) : TkxComboBoxControl<TCustomColorBox>(owner) {}

// The place and the owner-draw state are unused, so the list items and the face look the same.
void TkxColorBox::DrawItemContent(TCanvas* canvas, const TRect& rect, TkxComboItemPlace, TOwnerDrawState,
                                  int index) {
  DrawColorBoxItem(this, canvas, rect, index);
}

// The host's colour-box classes and the library's combo classes are registered before the two
// classes derived from them.
void RegisterKxColorBoxClasses() {
  RegisterColorBoxClasses();
  RegisterKxComboBoxClasses();
  RegisterClasses({&TkxColorListBox::Class, &TkxColorBox::Class});
}

}  // namespace kx
