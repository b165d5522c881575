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

// What lays out and draws a button's drop-down part.
struct TkxDropDownPartOptions {
  vcl::TSize Size;  // the button's client size
  int SplitWidth = 0;  // the part's width (height at the bottom) in device pixels, already scaled
  TkxArrowPosition Position = kxapRight;  // the part at the right (mirrored) or at the bottom
  TkxReadingOrder Reading = kxroLeftToRight;  // right to left puts a right part at the left
  TkxDropDownPartKind Kind = kxdpSplit;  // a split part of its own, or an arrow over the face
  double Scale = 1;  // the button's scale (1 at 96 dpi): the arrow's size and insets follow it
  // Drawing (DrawDropDownPart): the arrow's colour, look and direction (kxadRight points the
  // modern arrow right; the triangle follows ArrowGlyphDirection), and the separator, drawn in
  // the style of Control.
  vcl::TColor ArrowColor = vcl::clNone;  // the arrow's colour
  TkxDropDownArrowLook Look = kxdaTriangle;  // see TkxDropDownArrowLook
  TkxButtonArrowDirection Direction = TkxButtonArrowDirection::kxadDefault;  // see above
  TkxDropDownSeparator Separator = kxdsNone;  // a line between main and split part
  const vcl::TComponent* Control = nullptr;  // the control whose style the separator is drawn in
};

// The geometry fields filled from a button: its client size, split width, arrow position,
// reading order, kind (a split part when SplitButton) and scale; the control is the button.
TkxDropDownPartOptions DropDownPartOptionsOf(const TkxCustomButtonControl* button);

// The rectangles of a button's parts, in client coordinates.
struct TkxDropDownParts {
  vcl::TRect Split;       // the part that opens the menu: SplitWidth at the right (the left
                          // right to left) or at the bottom
  vcl::TRect Main;        // the rest of the button
  vcl::TRect Arrow;       // where the arrow goes: the split part less 2 pixels at its ends
  vcl::TRect SplitFocus;  // the focus rectangle of a push face beside a split part
  vcl::TRect MainFocus;   // the main part less its pixel next to the split part
};
// The parts for the options' geometry fields (the drawing fields are not read).
TkxDropDownParts DropDownParts(const TkxDropDownPartOptions& o);

// The content rectangle `r` with the room of the drop-down part taken off its arrow side.
vcl::TRect ContentBesideDropDown(vcl::TRect r, const TkxDropDownPartOptions& o);

// Where a face is drawn for one part of the button: over the whole button (kxpfWhole), over
// the whole button clipped to the part (kxpfClipped: themed faces, whose look depends on their
// size), or into the part's own rectangle less Inset on each side (kxpfOwnRect).
enum TkxPartFaceArea { kxpfWhole, kxpfClipped, kxpfOwnRect };
// Where PreparePartFace draws a part's face.
struct TkxPartFaceOptions {
  vcl::TRect Part;  // the part's rectangle (client coordinates)
  vcl::TSize Size;  // the button's client size
  TkxPartFaceArea Area = kxpfWhole;  // see TkxPartFaceArea
  int Inset = 0;  // pixels taken off each side of Part with kxpfOwnRect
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
