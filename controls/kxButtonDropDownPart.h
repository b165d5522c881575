// The drop-down part of the library's buttons that carry a menu (TkxButton, TkxColorButton):
// where the split part, the main part, the arrow and the focus rectangles lie for the arrow's
// position and the reading order, and the arrow with its separator drawn there.
#pragma once
#include "controls/kxButtons.h"
#include "draw/kxGlow.h"
#include "host/graphics/CanvasBinding.h"

namespace kx {

// How the drop-down part takes its room: a split part is its own button (the content keeps
// clear of all but 2 of its pixels), a menu arrow alone lies over the face (all but 5).
enum TkxDropDownPartKind { kxdpSplit, kxdpMenuArrow };
// The arrow drawn in the part: the filled triangle, the modern chevrons (custom styles with
// StylingOptions.ModernArrows), or none where the caller draws its own.
enum TkxDropDownArrowLook { kxdaTriangle, kxdaModern, kxdaNone };
// Whether the separator between the main and the split part is drawn.
enum TkxDropDownSeparator { kxdsNone, kxdsLine };

struct TkxDropDownPartOptions {
  vcl::TSize Size;  // the button's client size
  int SplitWidth = 0;
  TkxArrowPosition Position = kxapRight;
  TkxReadingOrder Reading = kxroLeftToRight;
  TkxDropDownPartKind Kind = kxdpSplit;
  double Scale = 1;
  // Drawing (DrawDropDownPart): the arrow's colour, look and direction (kxadRight points the
  // modern arrow right; the triangle follows ArrowGlyphDirection), and the separator, drawn in
  // the style of Control.
  vcl::TColor ArrowColor = vcl::clNone;
  TkxDropDownArrowLook Look = kxdaTriangle;
  TkxButtonArrowDirection Direction = TkxButtonArrowDirection::kxadDefault;
  TkxDropDownSeparator Separator = kxdsNone;
  const vcl::TComponent* Control = nullptr;
};

// The geometry fields filled from a button: its client size, split width, arrow position,
// reading order, kind (a split part when SplitButton) and scale; the control is the button.
TkxDropDownPartOptions DropDownPartOptionsOf(const TkxCustomButtonControl* button);

struct TkxDropDownParts {
  vcl::TRect Split;       // the part that opens the menu: SplitWidth at the right (the left
                          // right to left) or at the bottom
  vcl::TRect Main;        // the rest of the button
  vcl::TRect Arrow;       // where the arrow goes: the split part less 2 pixels at its ends
  vcl::TRect SplitFocus;  // the focus rectangle of a push face beside a split part
  vcl::TRect MainFocus;   // the main part less its pixel next to the split part
};
TkxDropDownParts DropDownParts(const TkxDropDownPartOptions& o);

// The content rectangle `r` with the room of the drop-down part taken off its arrow side.
vcl::TRect ContentBesideDropDown(vcl::TRect r, const TkxDropDownPartOptions& o);

// Where a face is drawn for one part of the button: over the whole button (kxpfWhole), over
// the whole button clipped to the part (kxpfClipped: themed faces, whose look depends on their
// size), or into the part's own rectangle less Inset on each side (kxpfOwnRect).
enum TkxPartFaceArea { kxpfWhole, kxpfClipped, kxpfOwnRect };
struct TkxPartFaceOptions {
  vcl::TRect Part;
  vcl::TSize Size;  // the button's client size
  TkxPartFaceArea Area = kxpfWhole;
  int Inset = 0;
};
// Applies the part's clip to the DC (kxpfClipped) and returns the rectangle to draw the face in.
vcl::TRect PreparePartFace(vcl::HDC dc, const TkxPartFaceOptions& o);
// Calls `face` with the rectangle to draw in, inside a saved DC state that the canvas knows
// about (the clip ends with it, and objects the face selects are selected again afterwards),
// and returns what `face` returns (the face's text colour). A template, so that a repaint
// makes no allocation for the call.
template <class Face>
vcl::TColor DrawPartFace(vcl::TCanvas* canvas, const TkxPartFaceOptions& o, Face&& face) {
  vcl::TSavedCanvasDC saved(canvas);
  return face(PreparePartFace(saved.DC(), o));
}

// The arrow (unless kxdaNone) and the separator (with kxdsLine) in the arrow rectangle.
void DrawDropDownPart(vcl::TCanvas* canvas, const vcl::TRect& arrow,
                      const TkxDropDownPartOptions& o);

}  // namespace kx
