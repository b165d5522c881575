/*
 * Computes and draws the drop-down part of a button that carries a menu. DropDownPartOptionsOf
 * reads a button's geometry into options. DropDownParts and ContentBesideDropDown turn those
 * options into the part rectangles and a smaller content rectangle. PreparePartFace decides where
 * one part's face is drawn, and DrawDropDownPart draws the arrow and separator in the arrow
 * rectangle. A bottom position wins over reading order, and right to left moves a right-side part
 * to the left.
 */
#include "controls/kxButtonDropDownPart.h"

#include "draw/kxStyledPaintBorders.h"
#include "draw/kxStyledPaintGlyphs.h"
#include "host/graphics/Canvas.h"

namespace kx {

using namespace vcl;

TkxDropDownPartOptions DropDownPartOptionsOf(const TkxCustomButtonControl* button) {
  TkxDropDownPartOptions o;
  o.Size = TSize(button->Width(), button->Height());
  o.SplitWidth = button->SplitWidth();
  o.Position = button->ArrowPosition();
  o.Reading = button->IsBiDiRightToLeft() ? kxroRightToLeft : kxroLeftToRight;
  o.Kind = button->SplitButton() ? kxdpSplit : kxdpMenuArrow;
  o.Scale = button->CurrentScaleFactor();
  o.Control = button;
  return o;
}

TkxDropDownParts DropDownParts(const TkxDropDownPartOptions& o) {
  const int w = o.Size.cx, h = o.Size.cy, s = o.SplitWidth;
  TkxDropDownParts p;
  p.Main = TRect(0, 0, w, h);
  p.MainFocus = p.Main;
  // Example: an 80×24 button with SplitWidth 16 on the right, left to right, gives Split
  // (64,0,80,24), Main right 64, Arrow (64,2,80,22), SplitFocus (3,3,63,21) and MainFocus right
  // 63.
  if (o.Position == kxapBottom) {
    p.Split = TRect(0, h - s, w, h);
    p.Main.Bottom -= s;
    p.Arrow = TRect(2, h - s, w - 2, h);
    p.SplitFocus = TRect(3, 3, w - 3, h - s - 1);
    p.MainFocus.Bottom = p.Main.Bottom - 1;
  } else if (o.Reading == kxroRightToLeft) {
    p.Split = TRect(0, 0, s, h);
    p.Main.Left += s;
    p.Arrow = TRect(0, 2, s, h - 2);
    p.SplitFocus = TRect(s + 1, 3, w - 3, h - 3);
    p.MainFocus.Left = p.Main.Left + 1;
  } else {
    p.Split = TRect(w - s, 0, w, h);
    p.Main.Right -= s;
    p.Arrow = TRect(w - s, 2, w, h - 2);
    p.SplitFocus = TRect(3, 3, w - s - 1, h - 3);
    p.MainFocus.Right = p.Main.Right - 1;
  }
  return p;
}

TRect ContentBesideDropDown(TRect r, const TkxDropDownPartOptions& o) {
  // Example: SplitWidth 16 takes 14 pixels from the content for a split part and 11 for a menu
  // arrow over the face.
  const int in = o.Kind == kxdpSplit ? o.SplitWidth - 2 : o.SplitWidth - 5;
  if (o.Position == kxapBottom)
    r.Bottom -= in;
  else if (o.Reading == kxroRightToLeft)
    r.Left += in;
  else
    r.Right -= in;
  return r;
}

TRect PreparePartFace(HDC dc, const TkxPartFaceOptions& o) {
  TRect rect(0, 0, o.Size.cx, o.Size.cy);
  // kxpfClipped keeps the whole-button rectangle but clips the drawing to the part. kxpfOwnRect
  // shrinks the part instead; Inset 1 turns (64,0,80,24) into (65,1,79,23).
  if (o.Area == kxpfClipped) {
    IntersectClipRect(dc, o.Part.Left, o.Part.Top, o.Part.Right, o.Part.Bottom);
  } else if (o.Area == kxpfOwnRect) {
    rect = o.Part;
    rect.Inflate(-o.Inset, -o.Inset);
  }
  return rect;
}

void DrawDropDownPart(TCanvas* canvas, const TRect& arrow, const TkxDropDownPartOptions& o) {
  switch (o.Look) {
    case kxdaModern:
      if (o.Direction == TkxButtonArrowDirection::kxadRight)
        DrawChevronGlyph(canvas, arrow, o.ArrowColor, o.Scale, kxadRight);
      else
        DrawDropDownArrow(canvas, arrow, o.ArrowColor, o.Scale, kxcpCentred);
      break;
    case kxdaTriangle:
      DrawArrowGlyph(canvas, arrow, o.ArrowColor, o.Scale, ArrowGlyphDirection(o.Direction));
      break;
    case kxdaNone:
      break;
  }
  // The separator is drawn even with kxdaNone. It lies horizontal for a bottom part and vertical
  // otherwise, with the right-to-left flag passed on.
  if (o.Separator == kxdsNone) return;
  if (o.Position == kxapBottom)
    DrawHorzSeparator(canvas, arrow, o.Control);
  else
    DrawVertSeparator(canvas, arrow, o.Control, o.Reading == kxroRightToLeft);
}

}  // namespace kx
