// The colour controls of the colour dialog: the HSL model (hue 0..239, saturation and
// luminance 0..240) with its conversions, the 48 basic colours, two swatch grids (the basic
// colours and twelve user slots), the hue/saturation field and the luminance slider built on a
// generic slider with arrow or rectangle indicators.
#pragma once
#include <array>
#include <memory>

#include "controls/kxPanels.h"

namespace kx {

constexpr int HueMax = 239;
constexpr int SatMax = 240;
constexpr int LumMax = 240;

// The basic colours, row by row, six to a row; BasicColors[i] is the grid's cell i.
extern const std::array<vcl::TColor, 48> BasicColors;

// Twelve user colour slots numbered 1..12; clNone marks an empty slot. A slot number outside
// 1..12 reads clNone, and what is written to it is dropped.
struct TkxCustomColorValues {
  std::array<vcl::TColor, 12> Slots;
  TkxCustomColorValues() { Slots.fill(vcl::clNone); }
  vcl::TColor& operator[](int slot);
  vcl::TColor operator[](int slot) const;
  bool operator==(const TkxCustomColorValues& other) const { return Slots == other.Slots; }

 private:
  vcl::TColor FOutside = vcl::clNone;  // what an out-of-range slot number refers to
};

// The colour's hue (0..HueMax), saturation (0..SatMax) and luminance (0..LumMax), rounded to
// the nearest value with ties to even. System colours are resolved first.
void ColorToHSL(vcl::TColor color, int& H, int& S, int& L);
// The colour of hue H, saturation S and luminance L. S and L are clamped to their ranges; the
// hue wraps around (H and H + HueMax give the same colour).
vcl::TColor HSLToColor(int H, int S, int L);

// ---- the grids -------------------------------------------------------------------------------

// The cell layout shared by painting and hit-testing: cells of CellW x CellH in a block
// centred in the client area, cell i at Origin + (i mod cols, i div cols) x Pitch.
struct TkxColorGridLayout {
  int Cols = 0;
  int Rows = 0;
  int CellW = 0;
  int CellH = 0;
  vcl::TPoint Origin;
  // False when the cells have no area: they then draw nothing and hit nothing.
  bool Usable() const { return CellW > 0 && CellH > 0; }
  vcl::TRect Cell(int index) const;
  // The cell under the point, or -1.
  int HitTest(vcl::TPoint p, int count) const;
};

// What the two swatch grids share: the column and row counts, the layout, painting, the mouse
// and the arrow keys. A subclass says how many cells there are, their colours, which one is
// selected and what choosing one does.
class TkxColorSwatchGrid : public TkxPanel {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  TkxColorSwatchGrid(vcl::TComponent* owner, int cols, int rows);

  int ColCount() const { return FColCount; }
  // Values below 1 are ignored.
  void SetColCount(int value);
  int RowCount() const { return FRowCount; }
  // Values below 1 are ignored.
  void SetRowCount(int value);
  vcl::TColor ColorValue() const { return FColorValue; }
  const vcl::TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(const vcl::TNotifyEvent& e) { FOnChange = e; }

  TkxColorGridLayout Layout();
  void Dispatch(vcl::TMessage& message) override;

 protected:
  virtual int CellCount() const = 0;
  virtual vcl::TColor CellColor(int index) const = 0;
  virtual int SelectedCell() const = 0;
  virtual void ChooseCell(int index) = 0;

  void DrawControl(vcl::TCanvas* canvas, TkxsCtrlState state) override;
  void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
  void KeyDown(vcl::Word& key, vcl::TShiftState shift) override;
  void WMSetFocus(vcl::TMessage& message) override;
  void WMKillFocus(vcl::TMessage& message) override;

  vcl::TColor FColorValue = 0;
  vcl::TNotifyEvent FOnChange;
  int FColCount;
  int FRowCount;
};

// Twelve user colours in 6 x 2 cells by default; an empty slot shows white.
class TkxCustomColorGrid : public TkxColorSwatchGrid {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  explicit TkxCustomColorGrid(vcl::TComponent* owner);

  // Stores the colour in the first empty slot, or when none is empty in the slot after the
  // one last written (12 wraps to 1). A colour already in a slot changes nothing. Neither the
  // selection nor OnChange changes.
  void AddColor(vcl::TColor color);
  // The selected slot (1..12), 0 for none.
  int ColorIndex() const { return FColorIndex; }

  TkxCustomColorValues CustomColorValues;
  // The slot AddColor wrote last.
  int FColorsCount = 0;

 protected:
  int CellCount() const override { return 12; }
  vcl::TColor CellColor(int index) const override;
  int SelectedCell() const override { return FColorIndex - 1; }
  void ChooseCell(int index) override;

  int FColorIndex = 0;
};

// The 48 basic colours in 12 x 4 cells by default. ColorValue selects the cell of that colour.
class TkxColorGrid : public TkxColorSwatchGrid {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  explicit TkxColorGrid(vcl::TComponent* owner);

  // Stores the value; a basic colour raises OnChange and repaints, any other colour is kept
  // silently and selects no cell.
  void SetColorValue(vcl::TColor value);

 protected:
  int CellCount() const override { return int(BasicColors.size()); }
  vcl::TColor CellColor(int index) const override { return BasicColors[size_t(index)]; }
  int SelectedCell() const override;
  void ChooseCell(int index) override { SetColorValue(CellColor(index)); }
};

// ---- the hue/saturation field ----------------------------------------------------------------

// Hue grows to the right, saturation upwards, at luminance 120. A marker shows the selected
// point; every paint after the selected colour changed reports it through OnChange.
class TkxHSColorPicker : public TkxCustomControl {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  explicit TkxHSColorPicker(vcl::TComponent* owner);
  ~TkxHSColorPicker() override;

  vcl::TColor SelectedColor() const { return FSelected; }
  vcl::TColor GetSelectedColor() const { return FSelected; }
  void SetSelectedColor(vcl::TColor value);
  int HueValue() const { return FHue; }
  void SetHueValue(int value);
  int SaturationValue() const { return FSaturation; }
  void SetSaturationValue(int value);
  int Lum() const { return FLum; }
  void SetLum(int value) { FLum = value; }
  // The colour the field shows at the point (clamped into the field), marker left out.
  vcl::TColor GetColorAtPoint(int x, int y);
  vcl::TPoint MousePos() const { return FMousePos; }
  // The marker's half size: 10 up to a scale of 1.5, 20 above.
  int MarkerHalfSize() const { return CurrentScaleFactor() > 1.5 ? 20 : 10; }
  const vcl::TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(const vcl::TNotifyEvent& e) { FOnChange = e; }
  // The 240 x 241 picture (built on first use).
  vcl::TBitmap* Picture();

  void Dispatch(vcl::TMessage& message) override;

 protected:
  void DrawControl(vcl::TCanvas* canvas, TkxsCtrlState state) override;
  void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
  void MouseMove(vcl::TShiftState shift, int x, int y) override;
  void MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
  void KeyDown(vcl::Word& key, vcl::TShiftState shift) override;
  void WMSize(vcl::TMessage& message) override;
  void WMSetFocus(vcl::TMessage& message) override;
  void WMKillFocus(vcl::TMessage& message) override;

 private:
  vcl::TPoint Clamped(vcl::TPoint p) const;
  // The picture stretched to the client size, rebuilt only when the size changes.
  vcl::TBitmap* ScaledPicture();
  void SelectAt(vcl::TPoint p);

  vcl::TColor FSelected = 255;
  std::unique_ptr<vcl::TBitmap> FHSLBmp;
  std::unique_ptr<vcl::TBitmap> FScaledBmp;
  vcl::TNotifyEvent FOnChange;
  int FHue = 0;
  int FSaturation = 240;
  int FLuminance = 120;
  int FLum = 120;
  vcl::TPoint FMousePos{0, 0};
  // The colour last reported through OnChange; SetSelectedColor asks for one more report.
  vcl::TColor FReported = vcl::clNone;
  bool FReportPending = true;
};

// ---- the sliders -----------------------------------------------------------------------------

enum TkxColorTrackBarKind { kxctkHorizontal, kxctkVertical };
constexpr vcl::TEnumNames EnumNames(TkxColorTrackBarKind) {
  return {u"TkxColorTrackBarKind", u"kxctkHorizontal kxctkVertical"};
}
enum TkxColorSliderPos { kxcspBefore, kxcspAfter, kxcspBoth };
constexpr vcl::TEnumNames EnumNames(TkxColorSliderPos) {
  return {u"TkxColorSliderPos", u"kxcspBefore kxcspAfter kxcspBoth"};
}
enum TkxSelIndicatorKind { kxsiArrows, kxsiRect };
constexpr vcl::TEnumNames EnumNames(TkxSelIndicatorKind) {
  return {u"TkxSelIndicatorKind", u"kxsiArrows kxsiRect"};
}

// A slider over a picture drawn by the subclass, with arrows beside it or a rectangle over it
// showing the position of the subclass's value.
class TkxTrackBarPicker : public TkxCustomControl {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  explicit TkxTrackBarPicker(vcl::TComponent* owner);

  int Increment() const { return FIncrement; }
  void SetIncrement(int value) { FIncrement = value; }
  TkxColorTrackBarKind Kind() const { return FKind; }
  void SetKind(TkxColorTrackBarKind value);
  TkxColorSliderPos ArrowPlacement() const { return FPlacement; }
  void SetArrowPlacement(TkxColorSliderPos value);
  TkxSelIndicatorKind SelectionIndicator() const { return FSelIndicator; }
  void SetSelectionIndicator(TkxSelIndicatorKind value);
  const vcl::TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(const vcl::TNotifyEvent& e) { FOnChange = e; }
  // Where the picture is drawn, as of the last paint.
  const vcl::TRect& PickRect() const { return FPickRect; }
  int ArrowPos() const { return FArrowPos; }

  void Dispatch(vcl::TMessage& message) override;

  int TrackW = 6;
  int TrackH = 10;

 protected:
  virtual void SelectionMoved() {}
  virtual void SelectionReleased() {}
  virtual void SelectionPressed() {}
  virtual void SizeChanged() {}
  virtual void KindChanged() {}
  virtual int GetSelectedValue() { return 0; }
  virtual void DrawPicker(vcl::TCanvas* canvas) {}
  virtual int GetArrowPos() { return 0; }
  // Moves the value by `delta` increments (the arrow keys); empty here.
  virtual void StepValue(int delta) {}

  // Recomputes TrackW, TrackH, FLimit and FPickRect for the size, scale and settings.
  void UpdateMetrics();
  // The length over which positions run: the slider's length less the arrows' margins.
  int TrackSpan();

  void DrawControl(vcl::TCanvas* canvas, TkxsCtrlState state) override;
  void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
  void MouseMove(vcl::TShiftState shift, int x, int y) override;
  void MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
  void KeyDown(vcl::Word& key, vcl::TShiftState shift) override;
  void WMSize(vcl::TMessage& message) override;
  void WMSetFocus(vcl::TMessage& message) override;
  void WMKillFocus(vcl::TMessage& message) override;

  vcl::TPoint FMousePos{0, 0};
  vcl::TNotifyEvent FOnChange;
  int FIncrement = 1;
  TkxColorTrackBarKind FKind = kxctkHorizontal;
  TkxColorSliderPos FPlacement = kxcspAfter;
  bool FDoChange = false;
  TkxSelIndicatorKind FSelIndicator = kxsiArrows;
  int FArrowPos = 0;
  bool FChange = true;
  vcl::TRect FPickRect;
  int FLimit = 7;

 private:
  void TrackTo(int x, int y);
  void DrawArrows(vcl::TCanvas* canvas);
  void DrawRectIndicator(vcl::TCanvas* canvas);
};

// A luminance slider for a hue and saturation: its picture runs from luminance 240 at the top
// (or 0 at the left) to the other end.
class TkxLColorPicker : public TkxTrackBarPicker {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  explicit TkxLColorPicker(vcl::TComponent* owner);
  ~TkxLColorPicker() override;

  int Hue() const { return FHue; }
  void SetHue(int value);
  int Saturation() const { return FSat; }
  void SetSaturation(int value);
  int Luminance() const { return FLuminance; }
  void SetLuminance(int value);
  vcl::TColor SelectedColor() const { return GetSelectedColor(); }
  vcl::TColor GetSelectedColor() const { return HSLToColor(FHue, FSat, FLuminance); }
  void SetSelectedColor(vcl::TColor c);

  // The indicator position of a luminance and the luminance of a position; a slider too short
  // to hold positions keeps its luminance.
  int PosOfLum(int v);
  int LumOfPos(int p);

 protected:
  void SelectionMoved() override;
  void SelectionReleased() override;
  void SelectionPressed() override;
  void KindChanged() override;
  int GetSelectedValue() override { return FLuminance; }
  void DrawPicker(vcl::TCanvas* canvas) override;
  int GetArrowPos() override { return PosOfLum(FLuminance); }
  void StepValue(int delta) override;

 private:
  void BuildPicture();

  int FHue = 0;
  int FSat = SatMax;
  int FLuminance = LumMax / 2;
  std::unique_ptr<vcl::TBitmap> FLBmp;
  bool FPictureValid = false;
};

void RegisterKxColorControlClasses();

}  // namespace kx
