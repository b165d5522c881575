// TkxColorListBox: the library list design over the host's colour list box.
#include "controls/kxColorBoxes.h"

#include <cmath>

#include "host/classes/TypInfo.h"
#include "host/graphics/Canvas.h"

namespace kx {

using namespace vcl;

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

void TkxColorListBox::DrawItemContent(TCanvas* canvas, const TRect& rect, TOwnerDrawState, int index) {
  if (index < 0 || index >= Items()->Count()) return;
  TColor c = Colors(index);
  if (c == clDefault) c = DefaultColorColor();
  else if (c == clNone) c = NoneColorColor();
  // One pixel at 96 DPI, whole device pixels at every density.
  const int px = std::max(1, int(std::lround(ScaleFactor())));
  DrawColorItem(canvas, rect, c, Items()->Strings(index), px);
}

void RegisterKxColorBoxClasses() {
  RegisterColorBoxClasses();
  RegisterClass(&TkxColorListBox::Class);
}

}  // namespace kx
