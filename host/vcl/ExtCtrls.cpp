// TBevel and TShape.
#include "host/vcl/ExtCtrls.h"

#include <algorithm>
#include <mutex>

#include "host/classes/TypInfo.h"
#include "host/graphics/Canvas.h"
#include "host/graphics/GraphicsObjects.h"

namespace vcl {

// Registers TBevel's published properties; the defaults named here match the field initialisers in
// the header (bsBox, bsLowered).
const TClass TBevel::Class = TClass::Define<TBevel, TGraphicControl>(u"TBevel", [](auto& c) {
  c.Property(u"Shape", &TBevel::Shape, &TBevel::SetShape).Default(bsBox);
  c.Property(u"Style", &TBevel::Style, &TBevel::SetStyle).Default(bsLowered);
});

const TClass TShape::Class = TClass::Define<TShape, TGraphicControl>(u"TShape", [](auto& c) {
  c.Property(u"Brush", &TShape::Brush, &TShape::SetBrush);
  c.Property(u"Pen", &TShape::Pen, &TShape::SetPen);
  c.Property(u"Shape", &TShape::Shape, &TShape::SetShape).Default(stRectangle);
});

void RegisterExtControlClasses() {
  // std::call_once makes repeated calls, even from several threads, register the two classes only
  // once.
  static std::once_flag once;
  std::call_once(once, [] { RegisterClasses({&TBevel::Class, &TShape::Class}); });
}

// ---- TBevel -------------------------------------------------------------------------------------

TBevel::TBevel(TComponent* owner) : TGraphicControl(owner) {
  FControlStyle.Include(csReplicatable);
  FWidth = 50;
  FHeight = 50;
}

void TBevel::SetShape(TBevelShape v) {
  if (v == FShape) return;
  FShape = v;
  Invalidate();
}

void TBevel::SetStyle(TBevelStyle v) {
  if (v == FStyle) return;
  FStyle = v;
  Invalidate();
}

void TBevel::Paint() {
  TCanvas* c = Canvas();
  // A line is one device pixel at 96 DPI and whole pixels at every density.
  const int px = std::max(1, MulDiv(1, CurrentPPI(), 96));
  const TColor shadow = StyleColor(clBtnShadow, seClient);
  const TColor light = StyleColor(clBtnHighlight, seClient);
  // Lowered puts the shadow on the top and left edges, which makes the box look sunken; Raised
  // swaps the two colours.
  const TColor first = FStyle == bsLowered ? shadow : light;
  const TColor second = FStyle == bsLowered ? light : shadow;
  const TRect r = ClientRect();
  c->Brush()->SetStyle(bsSolid);
  auto fill = [&](TColor color, int l, int t, int rt, int b) {
    c->Brush()->SetColor(color);
    c->FillRect(TRect(l, t, rt, b));
  };
  // The outer colour on the top and left edges, the inner on the bottom and right: the light
  // falls from the top left.
  auto box = [&](TRect b, TColor topLeft, TColor bottomRight) {
    fill(topLeft, b.Left, b.Top, b.Right, b.Top + px);
    fill(topLeft, b.Left, b.Top, b.Left + px, b.Bottom);
    // The bottom and right strips are drawn after the top and left ones, so they overwrite the
    // top-right and bottom-left corner pixels.
    fill(bottomRight, b.Left, b.Bottom - px, b.Right, b.Bottom);
    fill(bottomRight, b.Right - px, b.Top, b.Right, b.Bottom);
  };
  switch (FShape) {
    case bsBox: box(r, first, second); break;
    case bsFrame: {
      // A groove (or ridge): two boxes one pixel apart.
      TRect outer = r, inner = r;
      outer.Right -= px;
      outer.Bottom -= px;
      inner.Left += px;
      inner.Top += px;
      box(inner, second, second);
      box(outer, first, first);
      break;
    }
    case bsTopLine:
      // The two strips together are 2*px thick, with the first colour on the outside edge.
      fill(first, r.Left, r.Top, r.Right, r.Top + px);
      fill(second, r.Left, r.Top + px, r.Right, r.Top + 2 * px);
      break;
    case bsBottomLine:
      fill(first, r.Left, r.Bottom - 2 * px, r.Right, r.Bottom - px);
      fill(second, r.Left, r.Bottom - px, r.Right, r.Bottom);
      break;
    case bsLeftLine:
      fill(first, r.Left, r.Top, r.Left + px, r.Bottom);
      fill(second, r.Left + px, r.Top, r.Left + 2 * px, r.Bottom);
      break;
    case bsRightLine:
      fill(first, r.Right - 2 * px, r.Top, r.Right - px, r.Bottom);
      fill(second, r.Right - px, r.Top, r.Right, r.Bottom);
      break;
    case bsSpacer: break;
  }
}

// ---- TShape -------------------------------------------------------------------------------------

TShape::TShape(TComponent* owner)
    : TGraphicControl(owner), FPen(std::make_unique<TPen>()), FBrush(std::make_unique<TBrush>()) {
  FControlStyle.Include(csReplicatable);
  FWidth = 65;
  FHeight = 65;
  // Any change to the pen or the brush, including one made through Pen() or Brush(), repaints the
  // shape.
  FPen->SetOnChange(TNotifyEvent(this, &TShape::StyleChanged));
  FBrush->SetOnChange(TNotifyEvent(this, &TShape::StyleChanged));
}

TShape::~TShape() = default;

void TShape::SetShape(TShapeType v) {
  if (v == FShape) return;
  FShape = v;
  Invalidate();
}

// Assign takes the values into the pen the shape owns; the caller keeps its own object, and the
// change event still fires on FPen.
void TShape::SetPen(TPen* v) { FPen->Assign(v); }
void TShape::SetBrush(TBrush* v) { FBrush->Assign(v); }
void TShape::StyleChanged(TObject*) { Invalidate(); }

void TShape::Paint() {
  TCanvas* c = Canvas();
  c->Pen()->Assign(FPen.get());
  c->Brush()->Assign(FBrush.get());
  // The designer's pen width at the control's density; system colours as the style shows them.
  const int penWidth = FPen->Width() <= 0 ? FPen->Width() : std::max(1, MulDiv(FPen->Width(), CurrentPPI(), 96));
  c->Pen()->SetWidth(penWidth);
  c->Pen()->SetColor(StyleColor(FPen->Color(), seClient));
  c->Brush()->SetColor(StyleColor(FBrush->Color(), seClient));
  // The outline lies inside the bounds.
  const int inset = std::max(0, penWidth) / 2;
  int x = inset, y = inset;
  // Width 65 with pen 2: inset 1 and w = 64, so the figure covers 1..65. With pen 0 the extra
  // decrement gives 0..65.
  int w = Width() - std::max(0, penWidth) + 1, h = Height() - std::max(0, penWidth) + 1;
  if (std::max(0, penWidth) == 0) {
    --w;
    --h;
  }
  // With w=100 and h=60, side is 60 and x moves right by 20 to centre the figure.
  if (FShape == stSquare || FShape == stRoundSquare || FShape == stCircle) {
    const int side = std::min(w, h);
    x += (w - side) / 2;
    y += (h - side) / 2;
    w = h = side;
  }
  switch (FShape) {
    case stRectangle:
    case stSquare: c->Rectangle(x, y, x + w, y + h); break;
    case stRoundRect:
    case stRoundSquare: {
      // The corner ellipse is a quarter of the smaller side; a 60-pixel side gives 15.
      const int corner = std::min(w, h) / 4;
      c->RoundRect(x, y, x + w, y + h, corner, corner);
      break;
    }
    case stEllipse:
    case stCircle: c->Ellipse(x, y, x + w, y + h); break;
  }
}

}  // namespace vcl
