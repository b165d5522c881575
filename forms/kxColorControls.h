// The colour controls of the colour dialog: the HSL model (hue 0..239, saturation and
// luminance 0..240) with its conversions, the 48 basic colours, two swatch grids (the basic
// colours and twelve user slots), the hue/saturation field and the luminance slider built on a
// generic slider with arrow or rectangle indicators.
#pragma once
#include <array>
#include <memory>

#include "controls/kxPanels.h"

namespace kx {

// The largest hue, saturation and luminance of the HSL model (hue wraps around after HueMax).
///@{
constexpr int HueMax = 239;
constexpr int SatMax = 240;
constexpr int LumMax = 240;
///@}

// The basic colours, row by row, six to a row; BasicColors[i] is the grid's cell i.
extern const std::array<vcl::TColor, 48> BasicColors;

// Twelve user colour slots numbered 1..12; clNone marks an empty slot. A slot number outside
// 1..12 reads clNone, and what is written to it is dropped.
struct TkxCustomColorValues {
  // The slots 1..12 at indexes 0..11.
  std::array<vcl::TColor, 12> Slots;
  // Twelve empty slots.
  TkxCustomColorValues() { Slots.fill(vcl::clNone); }
  // Slot `slot` (1..12); outside that range a scratch value that reads clNone.
  vcl::TColor& operator[](int slot);
  // Slot `slot` (1..12); clNone outside that range.
  vcl::TColor operator[](int slot) const;
  // Whether both hold the same colours in the same slots.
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
  // The number of columns and rows.
  ///@{
  int Cols = 0;
  int Rows = 0;
  ///@}
  // The size of a cell in pixels (the pitch adds a 2-pixel gap).
  ///@{
  int CellW = 0;
  int CellH = 0;
  ///@}
  // The top-left corner of cell 0.
  vcl::TPoint Origin;
  // False when the cells have no area: they then draw nothing and hit nothing.
  bool Usable() const { return CellW > 0 && CellH > 0; }
  // The rectangle of cell `index`.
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

  // A transparent, focusable 280 x 115 grid of `cols` x `rows` cells.
  TkxColorSwatchGrid(vcl::TComponent* owner, int cols, int rows);

  // The number of columns and rows the cells are laid out in.
  int ColCount() const { return FColCount; }
  // Values below 1 are ignored.
  void SetColCount(int value);
  // The number of rows; see ColCount.
  int RowCount() const { return FRowCount; }
  // Values below 1 are ignored.
  void SetRowCount(int value);
  // The colour of the chosen cell (see the subclasses).
  vcl::TColor ColorValue() const { return FColorValue; }
  // Fired when a cell is chosen by mouse or keys.
  const vcl::TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(const vcl::TNotifyEvent& e) { FOnChange = e; }

  // The cell layout for the current client size.
  TkxColorGridLayout Layout();
  // Asks for the arrow keys (they move between cells); the rest goes to the panel.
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

  // Twelve empty slots in 6 x 2 cells, none selected.
  explicit TkxCustomColorGrid(vcl::TComponent* owner);

  // Stores the colour in the first empty slot, or when none is empty in the slot after the
  // one last written (12 wraps to 1). A colour already in a slot changes nothing. Neither the
  // selection nor OnChange changes.
  void AddColor(vcl::TColor color);
  // The selected slot (1..12), 0 for none.
  int ColorIndex() const { return FColorIndex; }

  // The user colours the cells show (repaint after changing them).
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

  // The 48 basic colours in 12 x 4 cells, none selected.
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
// The hue/saturation field of the colour dialog.
class TkxHSColorPicker : public TkxCustomControl {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // A focusable 240 x 240 field with pure red selected.
  explicit TkxHSColorPicker(vcl::TComponent* owner);
  ~TkxHSColorPicker() override;

  // The selected colour (its luminance is whatever was given; the field shows luminance 120).
  // Setting moves the marker to its hue and saturation and reports it at the next paint.
  vcl::TColor SelectedColor() const { return FSelected; }
  vcl::TColor GetSelectedColor() const { return FSelected; }
  void SetSelectedColor(vcl::TColor value);
  // The selected hue (0..HueMax) and saturation (0..SatMax); setting one clamps it and selects the
  // colour of that hue and saturation at luminance 120.
  int HueValue() const { return FHue; }
  void SetHueValue(int value);
  int SaturationValue() const { return FSaturation; }
  void SetSaturationValue(int value);
  // A luminance the application may keep with the field; the field itself does not use it. Default
  // 120.
  int Lum() const { return FLum; }
  void SetLum(int value) { FLum = value; }
  // The colour the field shows at the point (clamped into the field), marker left out.
  vcl::TColor GetColorAtPoint(int x, int y);
  // The marker's position in client coordinates.
  vcl::TPoint MousePos() const { return FMousePos; }
  // The marker's half size: 10 up to a scale of 1.5, 20 above.
  int MarkerHalfSize() const { return CurrentScaleFactor() > 1.5 ? 20 : 10; }
  // Fired when the selected colour changed (reported at the paint after the change).
  const vcl::TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(const vcl::TNotifyEvent& e) { FOnChange = e; }
  // The 240 x 241 picture (built on first use).
  vcl::TBitmap* Picture();

  // Asks for the arrow keys (they move the marker); the rest goes to the base class.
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

// The direction a colour slider runs in.
enum TkxColorTrackBarKind { kxctkHorizontal, kxctkVertical };
// The names under which slider directions are stored in window descriptions.
constexpr vcl::TEnumNames EnumNames(TkxColorTrackBarKind) {
  return {u"TkxColorTrackBarKind", u"kxctkHorizontal kxctkVertical"};
}
// Where a slider's arrow indicator shows: before the picture (above or left of it), after it, or on
// both sides.
enum TkxColorSliderPos { kxcspBefore, kxcspAfter, kxcspBoth };
// The names under which arrow placements are stored in window descriptions.
constexpr vcl::TEnumNames EnumNames(TkxColorSliderPos) {
  return {u"TkxColorSliderPos", u"kxcspBefore kxcspAfter kxcspBoth"};
}
// How a slider shows its position: arrows beside the picture, or a rectangle over it.
enum TkxSelIndicatorKind { kxsiArrows, kxsiRect };
// The names under which slider indicators are stored in window descriptions.
constexpr vcl::TEnumNames EnumNames(TkxSelIndicatorKind) {
  return {u"TkxSelIndicatorKind", u"kxsiArrows kxsiRect"};
}

// A slider over a picture drawn by the subclass, with arrows beside it or a rectangle over it
// showing the position of the subclass's value.
class TkxTrackBarPicker : public TkxCustomControl {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // A focusable horizontal 267 x 22 slider with arrows after the picture.
  explicit TkxTrackBarPicker(vcl::TComponent* owner);

  // The step of the arrow keys (Page Up and Page Down step ten times as far); values below 1 step
  // by 1. Default 1.
  int Increment() const { return FIncrement; }
  void SetIncrement(int value) { FIncrement = value; }
  // The slider's direction. Default kxctkHorizontal.
  TkxColorTrackBarKind Kind() const { return FKind; }
  void SetKind(TkxColorTrackBarKind value);
  // Where the arrows show (see TkxColorSliderPos). Default kxcspAfter.
  TkxColorSliderPos ArrowPlacement() const { return FPlacement; }
  void SetArrowPlacement(TkxColorSliderPos value);
  // Arrows or a rectangle (see TkxSelIndicatorKind). Default kxsiArrows.
  TkxSelIndicatorKind SelectionIndicator() const { return FSelIndicator; }
  void SetSelectionIndicator(TkxSelIndicatorKind value);
  // Fired when the value changed, by the mouse, the keys or a setter.
  const vcl::TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(const vcl::TNotifyEvent& e) { FOnChange = e; }
  // Where the picture is drawn, as of the last paint.
  const vcl::TRect& PickRect() const { return FPickRect; }
  // The indicator's position along the slider, in pixels.
  int ArrowPos() const { return FArrowPos; }

  // Asks for the arrow keys (they step the value); the rest goes to the base class.
  void Dispatch(vcl::TMessage& message) override;

  // The indicator's size in pixels (scaled with the density by the layout).
  ///@{
  int TrackW = 6;
  int TrackH = 10;
  ///@}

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

  // A vertical 22 x 252 slider at luminance 120 for pure red.
  explicit TkxLColorPicker(vcl::TComponent* owner);
  ~TkxLColorPicker() override;

  // The hue (0..HueMax), saturation (0..SatMax) and luminance (0..LumMax) the slider shows; setting
  // one clamps it, repaints and fires OnChange.
  int Hue() const { return FHue; }
  void SetHue(int value);
  int Saturation() const { return FSat; }
  void SetSaturation(int value);
  int Luminance() const { return FLuminance; }
  void SetLuminance(int value);
  // The colour of Hue, Saturation and Luminance; setting takes all three from a colour, with one
  // OnChange.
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

// Registers the colour controls' classes for window descriptions.
void RegisterKxColorControlClasses();

}  // namespace kx
