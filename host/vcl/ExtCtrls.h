// Graphic controls that decorate a window: TBevel (sunken or raised boxes, frames and lines
// that group or separate controls) and TShape (a filled rectangle, rounded rectangle or
// ellipse drawn with its own pen and brush). Both paint in the colours of the style that
// applies to them.
#pragma once
#include <memory>

#include "host/vcl/Controls.h"

namespace vcl {

class TBrush;
class TPen;

enum TBevelStyle { bsLowered, bsRaised };
constexpr TEnumNames EnumNames(TBevelStyle) { return {u"TBevelStyle", u"bsLowered bsRaised"}; }
enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
constexpr TEnumNames EnumNames(TBevelShape) {
  return {u"TBevelShape", u"bsBox bsFrame bsTopLine bsBottomLine bsLeftLine bsRightLine bsSpacer"};
}

class TBevel : public TGraphicControl {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  explicit TBevel(TComponent* owner);

  // The box, the frame (a groove) or the line along one side; a spacer draws nothing.
  TBevelShape Shape() const { return FShape; }
  void SetShape(TBevelShape v);
  // Sunken or raised.
  TBevelStyle Style() const { return FStyle; }
  void SetStyle(TBevelStyle v);

 protected:
  void Paint() override;

 private:
  TBevelShape FShape = bsBox;
  TBevelStyle FStyle = bsLowered;
};

enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };
constexpr TEnumNames EnumNames(TShapeType) {
  return {u"TShapeType", u"stRectangle stSquare stRoundRect stRoundSquare stEllipse stCircle"};
}

class TShape : public TGraphicControl {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  explicit TShape(TComponent* owner);
  ~TShape() override;

  // The square and circle take the smaller side, centred.
  TShapeType Shape() const { return FShape; }
  void SetShape(TShapeType v);
  // The outline (its width scales with the control's density) and the fill.
  TPen* Pen() const { return FPen.get(); }
  void SetPen(TPen* v);
  TBrush* Brush() const { return FBrush.get(); }
  void SetBrush(TBrush* v);

 protected:
  void Paint() override;

 private:
  void StyleChanged(TObject* sender);
  TShapeType FShape = stRectangle;
  std::unique_ptr<TPen> FPen;
  std::unique_ptr<TBrush> FBrush;
};

// Registers TBevel and TShape for stored descriptions (once).
void RegisterExtControlClasses();

}  // namespace vcl
