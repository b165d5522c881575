/*
 * Implements colour-picking controls: two swatch grids (a 12-slot custom palette and the 48 basic
 * colours), a hue/saturation field, and a luminance slider built on a general track-bar picker,
 * together with the HSL conversions they share. The grids compute a centred layout from the client
 * rectangle, hit-test cells against it, and select through the CellColor, SelectedCell and
 * ChooseCell members. The hue/saturation field builds one fixed picture, stretches it to the
 * client size and reads picked colours back from the stretched copy, reporting OnChange from its
 * paint. Track-bar pickers turn mouse positions into an arrow position and fire OnChange on the
 * next paint after FDoChange is set, while the luminance picker maps that position to a luminance
 * value. The class metadata and the one-time registration make the controls streamable.
 */
#include "forms/kxColorControls.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "draw/kxStyleUtils.h"
#include "draw/kxStyledPaintBorders.h"
#include "host/classes/TypInfo.h"
#include "host/graphics/Canvas.h"
#include "host/rtl/ScopeGuards.h"
#include "host/rtl/SysUtils.h"
#include "host/vcl/ControlMessages.h"

namespace kx {

using namespace vcl;

namespace {

// Red goes in the low byte, green in the next and blue in the third, the layout that GetRValue,
// GetGValue and GetBValue read; for example, Rgb(255, 128, 0) is 0x0080FF.
constexpr TColor Rgb(int r, int g, int b) { return TColor(r | (g << 8) | (b << 16)); }

// Nearest integer, ties to even (the default rounding mode).
int RoundEven(double v) { return int(std::lrint(v)); }

// The style-mapped system colour as a control's client shows it.
TColor ClientColor(TColor color, const TControl* control) {
  // Only a control whose StyleElements include seClient gets the style's version of the colour;
  // any other control gets the colour unchanged.
  if (control->StyleElements().Contains(seClient)) return ColorToStyleColor(color, control);
  return color;
}

void DrawFocus(TCanvas* canvas, const TRect& r, const TControl* control, double scale) {
  DrawFocusRectDotted(canvas, r, ClientColor(clBtnText, control), scale);
}

// The arrow keys a control moves its selection with: the form's dialog navigation leaves them
// to it.
bool WantsArrow(TMessage& m) {
  // Returning true makes Dispatch stop here, with Result 1 telling the form that the control takes
  // the key; other messages and other keys fall through to the inherited Dispatch.
  if (m.Msg != CM_WANTSPECIALKEY) return false;
  const Word key = KeyCharCode(m);
  if (key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN) {
    m.Result = 1;
    return true;
  }
  return false;
}

}  // namespace

// Index i of this table is the cell index that TkxColorGrid::SelectedCell returns for that colour,
// so reordering entries changes which cell shows as selected.
const std::array<TColor, 48> BasicColors = {
    Rgb(0, 0, 0),       Rgb(64, 0, 0),      Rgb(128, 0, 0),     Rgb(128, 64, 64),
    Rgb(255, 0, 0),     Rgb(255, 128, 128), Rgb(128, 128, 0),   Rgb(128, 64, 0),
    Rgb(255, 128, 0),   Rgb(255, 128, 64),  Rgb(255, 255, 0),   Rgb(255, 255, 128),
    Rgb(128, 128, 64),  Rgb(0, 64, 0),      Rgb(0, 128, 0),     Rgb(0, 255, 0),
    Rgb(128, 255, 0),   Rgb(128, 255, 128), Rgb(128, 128, 128), Rgb(0, 64, 64),
    Rgb(0, 128, 64),    Rgb(0, 128, 128),   Rgb(0, 255, 64),    Rgb(0, 255, 128),
    Rgb(64, 128, 128),  Rgb(0, 0, 128),     Rgb(0, 0, 255),     Rgb(0, 64, 128),
    Rgb(0, 255, 255),   Rgb(128, 255, 255), Rgb(192, 192, 192), Rgb(0, 0, 64),
    Rgb(0, 0, 160),     Rgb(128, 128, 255), Rgb(0, 128, 192),   Rgb(0, 128, 255),
    Rgb(64, 0, 64),     Rgb(128, 66, 79),   Rgb(128, 0, 128),   Rgb(128, 0, 64),
    Rgb(128, 128, 192), Rgb(255, 128, 192), Rgb(255, 255, 255), Rgb(64, 0, 128),
    Rgb(128, 0, 255),   Rgb(255, 0, 128),   Rgb(255, 0, 255),   Rgb(255, 128, 255),
};

namespace {
// Custom colour slots are numbered from one: slot 1 is Slots[0] and slot 12 is Slots[11].
bool IsSlot(int slot) { return slot >= 1 && slot <= 12; }
}  // namespace

// An out-of-range slot such as 0 or 13 gets the scratch member, which is reset to clNone on every
// such call, so a value written there is lost at the next out-of-range access.
TColor& TkxCustomColorValues::operator[](int slot) {
  if (IsSlot(slot)) return Slots[size_t(slot - 1)];
  FOutside = clNone;  // reads as empty; a write to it goes nowhere
  return FOutside;
}
// The const form gives clNone for an out-of-range slot without touching any state.
TColor TkxCustomColorValues::operator[](int slot) const {
  return IsSlot(slot) ? Slots[size_t(slot - 1)] : clNone;
}

// ---- HSL -------------------------------------------------------------------------------------

void ColorToHSL(TColor color, int& H, int& S, int& L) {
  // ColorToRGB turns system colours into plain RGB first, so a system colour converts to the
  // colour it currently stands for.
  const COLORREF rgb = ColorToRGB(color);
  const double r = GetRValue(rgb) / 255.0, g = GetGValue(rgb) / 255.0, b = GetBValue(rgb) / 255.0;
  const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
  const double l = (mx + mn) / 2;
  double h = 0, s = 0;
  // For a grey (max equal to min), hue and saturation stay 0.
  if (mx != mn) {
    const double d = mx - mn;
    s = l < 0.5 ? d / (mx + mn) : d / (2 - mx - mn);
    // The largest channel picks the hue sector, with offsets 0, 2 or 4 out of 6. For pure red (1,
    // 0, 0): l = 0.5, s = 1 / (2 - 1) = 1, h = 0, so H = 0 and S = SatMax.
    if (mx == r) h = (g - b) / d;
    else if (mx == g) h = 2 + (b - r) / d;
    else h = 4 + (r - g) / d;
    h /= 6;
    // A negative fraction, which comes from red being largest with blue above green, wraps into
    // the turn: (255, 0, 128) gives -0.502 / 6 = -0.084, which becomes 0.916.
    if (h < 0) h += 1;
  }
  // A product such as 120.5 rounds to 120, while 121.5 rounds to 122.
  H = RoundEven(HueMax * h);
  S = RoundEven(SatMax * s);
  L = RoundEven(LumMax * l);
}

TColor HSLToColor(int H, int S, int L) {
  S = std::clamp(S, 0, SatMax);
  L = std::clamp(L, 0, LumMax);
  const double l = double(L) / LumMax, s = double(S) / SatMax;
  // Any hue wraps into one turn; a hue left outside 0..1 would give channels outside 0..255.
  double h = double(H) / HueMax;
  // For example, 1.25 becomes 0.25 and -0.25 becomes 0.75.
  h -= std::floor(h);
  // Scales a 0..1 level to a byte, rounding ties to even and clamping so that floating-point
  // overshoot cannot leave 0..255.
  auto channel = [](double v) { return std::clamp(RoundEven(v * 255), 0, 255); };
  if (s == 0) {
    const int grey = channel(l);
    return Rgb(grey, grey, grey);
  }
  // m2 is the highest channel level and m1 the lowest; f moves between them piecewise over the hue
  // fraction.
  const double m2 = l <= 0.5 ? l * (1 + s) : l + s - l * s;
  const double m1 = 2 * l - m2;
  // Its inputs lie between -1/3 and 4/3, so one wrap brings them into 0..1. The level then rises
  // over the first sixth, holds at m2 up to one half, falls until two thirds, and stays at m1
  // after that.
  auto f = [m1, m2](double x) {
    if (x < 0) x += 1;
    else if (x > 1) x -= 1;
    if (6 * x < 1) return m1 + (m2 - m1) * 6 * x;
    if (2 * x < 1) return m2;
    if (3 * x < 2) return m1 + (m2 - m1) * (2.0 / 3 - x) * 6;
    return m1;
  };
  // Red is sampled a third of a turn ahead and blue a third behind. At h = 0, s = 1, l = 0.5 we
  // get m2 = 1 and m1 = 0: red f(1/3) = 1, green f(0) = 0 and blue f(2/3) = 0, which is pure red.
  return Rgb(channel(f(h + 1.0 / 3)), channel(f(h)), channel(f(h - 1.0 / 3)));
}

// ---- grid layout -----------------------------------------------------------------------------

TRect TkxColorGridLayout::Cell(int index) const {
  // Cells run row by row with a 2-pixel gap. With Cols = 6, index 7 is column 1, row 1, at x =
  // Origin.X + CellW + 2.
  const int x = Origin.X + (index % Cols) * (CellW + 2);
  const int y = Origin.Y + (index / Cols) * (CellH + 2);
  return TRect(x, y, x + CellW, y + CellH);
}

// Checks the first count cells in order and returns the first one whose rectangle holds p, or -1
// when none does.
int TkxColorGridLayout::HitTest(TPoint p, int count) const {
  if (!Usable()) return -1;
  for (int i = 0; i < count; ++i)
    if (Cell(i).Contains(p)) return i;
  return -1;
}

// ---- TkxColorSwatchGrid ----------------------------------------------------------------------

TkxColorSwatchGrid::TkxColorSwatchGrid(TComponent* owner, int cols, int rows)
    : TkxPanel(owner), FColCount(cols), FRowCount(rows) {
  // These defaults match the Inherited defaults in the class metadata below (TabStop, StyleKind,
  // 280 by 115).
  FCanEmpty = false;
  FStyleKind = kxpsTransparent;
  FTransparentBackground = true;
  FBorderStyle = kxpbsNone;
  FTabStop = true;
  SetBounds(Left(), Top(), 280, 115);
}

void TkxColorSwatchGrid::SetColCount(int value) {
  // Counts below 1 are ignored because Layout divides by them, and an unchanged count skips the
  // repaint.
  if (value < 1 || value == FColCount) return;
  FColCount = value;
  RePaintControl();
}

void TkxColorSwatchGrid::SetRowCount(int value) {
  if (value < 1 || value == FRowCount) return;
  FRowCount = value;
  RePaintControl();
}

// Each cell gets an equal share after a 2-pixel gap per cell, and the whole block is centred. For
// a 280-pixel width and 12 columns: CellW = (280 - 24) / 12 = 21, blockW = 23 * 12 = 276, so
// Origin.X = 140 - 138 + 1 = 3 from the left of r.
TkxColorGridLayout TkxColorSwatchGrid::Layout() {
  TRect r = ClientRect();
  AdjustClientRect(r);
  TkxColorGridLayout g;
  g.Cols = FColCount;
  g.Rows = FRowCount;
  g.CellW = (r.Width() - 2 * FColCount) / FColCount;
  g.CellH = (r.Height() - 2 * FRowCount) / FRowCount;
  const int blockW = (g.CellW + 2) * FColCount, blockH = (g.CellH + 2) * FRowCount;
  g.Origin = TPoint(r.Left + r.Width() / 2 - blockW / 2 + 1, r.Top + r.Height() / 2 - blockH / 2 + 1);
  return g;
}

void TkxColorSwatchGrid::DrawControl(TCanvas* canvas, TkxsCtrlState state) {
  TkxPanel::DrawControl(canvas, state);
  const TkxColorGridLayout g = Layout();
  if (!g.Usable()) return;
  const TColor frame = ClientColor(clBtnText, this);
  const TColor shadow = ClientColor(clBtnShadow, this);
  const int selected = SelectedCell();
  // Colours beyond the grid's capacity are not drawn, so a smaller grid shows only its first
  // Cols*Rows cells.
  const int count = std::min(CellCount(), g.Cols * g.Rows);
  for (int i = 0; i < count; ++i) {
    const TRect c = g.Cell(i);
    // The selected swatch moves one more pixel inward to leave room for the frame drawn one pixel
    // outside its cell.
    const int inset = i == selected ? 3 : 2;
    if (i == selected) {
      TRect f(c.Left - 1, c.Top - 1, c.Right + 1, c.Bottom + 1);
      DrawFrame3D(canvas, f, frame, frame);
      DrawFrame3D(canvas, f, frame, frame);
    }
    TRect swatch(c.Left + inset, c.Top + inset, c.Right - inset, c.Bottom - inset);
    // Cells too small to hold a swatch after the inset are skipped.
    if (swatch.IsEmpty()) continue;
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(CellColor(i));
    // The fill stops one pixel inside the swatch, and the shadow frame drawn next covers that
    // edge.
    canvas->FillRect(TRect(swatch.Left + 1, swatch.Top + 1, swatch.Right - 1, swatch.Bottom - 1));
    DrawFrame3D(canvas, swatch, shadow, shadow);
  }
  if (Focused()) DrawFocus(canvas, TRect(0, 0, Width(), Height()), this, CurrentScaleFactor());
}

// SetFocus and the inherited handler can run code that frees the control, so each call is followed
// by a check before the control is used again.
void TkxColorSwatchGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TDestroyCheck alive(this);
  if (TabStop() && CanFocus() && !Focused()) SetFocus();
  if (alive.Destroyed()) return;
  TkxPanel::MouseDown(button, shift, x, y);
  if (alive.Destroyed()) return;
  const int hit = Layout().HitTest(TPoint(x, y), CellCount());
  if (hit >= 0) ChooseCell(hit);
}

// Left and right move by one index and up and down by one row. Movement follows the index, so with
// 6 columns, Left from cell 6 lands on cell 5 at the end of the row above. With nothing selected,
// any arrow selects cell 0.
void TkxColorSwatchGrid::KeyDown(Word& key, TShiftState shift) {
  TDestroyCheck alive(this);
  TkxPanel::KeyDown(key, shift);
  if (alive.Destroyed()) return;
  int step = 0;
  switch (key) {
    case VK_LEFT: step = -1; break;
    case VK_RIGHT: step = 1; break;
    case VK_UP: step = -FColCount; break;
    case VK_DOWN: step = FColCount; break;
    default: return;
  }
  const int count = std::min(CellCount(), FColCount * FRowCount);
  const int current = SelectedCell();
  const int next = current < 0 ? 0 : current + step;
  // A move that would leave the grid is ignored rather than wrapped.
  if (next < 0 || next >= count || next == current) return;
  ChooseCell(next);
}

void TkxColorSwatchGrid::Dispatch(TMessage& m) {
  // The arrow keys are claimed so that they reach KeyDown instead of moving focus to another
  // control.
  if (WantsArrow(m)) return;
  TkxPanel::Dispatch(m);
}

// Repaints on focus changes so that the focus rectangle appears and disappears.
void TkxColorSwatchGrid::WMSetFocus(TMessage& m) {
  TkxPanel::WMSetFocus(m);
  RePaintControl();
}

void TkxColorSwatchGrid::WMKillFocus(TMessage& m) {
  TkxPanel::WMKillFocus(m);
  RePaintControl();
}

// ---- TkxCustomColorGrid ----------------------------------------------------------------------

TkxCustomColorGrid::TkxCustomColorGrid(TComponent* owner) : TkxColorSwatchGrid(owner, 6, 2) {}

// Cell index 0 shows slot 1, and an empty slot is drawn as white.
TColor TkxCustomColorGrid::CellColor(int index) const {
  const TColor c = CustomColorValues[index + 1];
  return c == clNone ? clWhite : c;
}

// Stores the colour as shown, so an empty slot selects white, along with the one-based slot
// number; OnChange fires only if the repaint left the control alive.
void TkxCustomColorGrid::ChooseCell(int index) {
  FColorValue = CellColor(index);
  FColorIndex = index + 1;
  TDestroyCheck alive(this);
  RePaintControl();
  if (!alive.Destroyed()) FOnChange(this);
}

// A colour already present is ignored and the first empty slot is filled. When every slot is full,
// FColorsCount cycles 1..12 and that slot is overwritten: after slot 12 comes slot 1. Filling an
// empty slot also updates FColorsCount, so the cycle continues from there.
void TkxCustomColorGrid::AddColor(TColor color) {
  int target = 0;
  for (int slot = 1; slot <= 12; ++slot) {
    if (CustomColorValues[slot] == color) return;
    if (!target && CustomColorValues[slot] == clNone) target = slot;
  }
  if (target) {
    FColorsCount = target;
  } else {
    FColorsCount = FColorsCount >= 12 || FColorsCount < 0 ? 1 : FColorsCount + 1;
    target = FColorsCount;
  }
  CustomColorValues[target] = color;
  RePaintControl();
}

// ---- TkxColorGrid ----------------------------------------------------------------------------

TkxColorGrid::TkxColorGrid(TComponent* owner) : TkxColorSwatchGrid(owner, 12, 4) {}

// Compares raw TColor values, so a colour that equals a basic colour only after resolving a system
// colour does not count as a match.
int TkxColorGrid::SelectedCell() const {
  for (size_t i = 0; i < BasicColors.size(); ++i)
    if (BasicColors[i] == FColorValue) return int(i);
  return -1;
}

// The value is stored even when it is not a basic colour; only a match fires OnChange and then
// repaints.
void TkxColorGrid::SetColorValue(TColor value) {
  FColorValue = value;
  if (SelectedCell() < 0) return;
  TDestroyCheck alive(this);
  FOnChange(this);
  if (!alive.Destroyed()) RePaintControl();
}

// ---- TkxHSColorPicker ------------------------------------------------------------------------

TkxHSColorPicker::TkxHSColorPicker(TComponent* owner) : TkxCustomControl(owner) {
  // The 240 by 240 size matches the Width and Height defaults in the metadata.
  FTransparentBackground = false;
  FTabStop = true;
  SetBounds(Left(), Top(), 240, 240);
}

TkxHSColorPicker::~TkxHSColorPicker() = default;

// Built once, on first use: column x is hue x (0..239) and row 240 - j is saturation j (0..240),
// all at luminance 120, so full saturation is the top row. Alpha is set to opaque.
TBitmap* TkxHSColorPicker::Picture() {
  if (FHSLBmp) return FHSLBmp.get();
  FHSLBmp = std::make_unique<TBitmap>();
  FHSLBmp->SetPixelFormat(pf32bit);
  FHSLBmp->SetSize(240, 241);
  for (int j = 0; j <= 240; ++j) {
    auto* row = static_cast<std::uint32_t*>(FHSLBmp->ScanLine(240 - j));
    for (int x = 0; x < 240; ++x) {
      const TColor c = HSLToColor(x, j, 120);
      // The rows hold blue in the low byte: red and blue change places.
      row[x] = std::uint32_t(GetBValue(c)) | std::uint32_t(GetGValue(c)) << 8 |
               std::uint32_t(GetRValue(c)) << 16 | 0xFF000000u;
    }
  }
  return FHSLBmp.get();
}

// Returns null when the control has no area. The stretched copy is kept until the control's size
// changes.
TBitmap* TkxHSColorPicker::ScaledPicture() {
  const int w = Width(), h = Height();
  if (w <= 0 || h <= 0) return nullptr;
  if (FScaledBmp && FScaledBmp->Width() == w && FScaledBmp->Height() == h) return FScaledBmp.get();
  TBitmap* src = Picture();
  if (!FScaledBmp) {
    FScaledBmp = std::make_unique<TBitmap>();
    FScaledBmp->SetPixelFormat(pf32bit);
  }
  FScaledBmp->SetSize(w, h);
  // Nearest source pixel: the picture stretched over the client area.
  for (int y = 0; y < h; ++y) {
    // Nearest-neighbour stretch with 64-bit products so that large sizes cannot overflow. At a
    // width of 480, x = 479 reads source column 479 * 240 / 480 = 239.
    const auto* srow = static_cast<const std::uint32_t*>(src->ScanLine(int(std::int64_t(y) * 241 / h)));
    auto* drow = static_cast<std::uint32_t*>(FScaledBmp->ScanLine(y));
    for (int x = 0; x < w; ++x) drow[x] = srow[std::int64_t(x) * 240 / w];
  }
  return FScaledBmp.get();
}

// The max(0, …) keeps the clamp range valid when the control is 0 pixels wide or high.
TPoint TkxHSColorPicker::Clamped(TPoint p) const {
  return TPoint(std::clamp(p.X, 0, std::max(0, Width() - 1)),
                std::clamp(p.Y, 0, std::max(0, Height() - 1)));
}

// Reads from the stretched picture, so the colour matches what is drawn under the point; it
// unpacks red from bits 16..23, reversing the order the picture is packed in.
TColor TkxHSColorPicker::GetColorAtPoint(int x, int y) {
  TBitmap* pic = ScaledPicture();
  if (!pic) return FSelected;
  const TPoint p = Clamped(TPoint(x, y));
  const std::uint32_t v = static_cast<const std::uint32_t*>(pic->ScanLine(p.Y))[p.X];
  return Rgb(int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF));
}

// Places the marker from the HSL values: at 240 by 240 with H = 120 and S = 240, x = RoundEven(240
// / 239 * 120) = 121 and y = 0. The pending flag makes the next paint report the colour even if it
// equals the one last reported.
void TkxHSColorPicker::SetSelectedColor(TColor value) {
  ColorToHSL(value, FHue, FSaturation, FLuminance);
  FSelected = value;
  FMousePos = TPoint(RoundEven(double(Width()) / 239 * FHue),
                     RoundEven(double(Height()) / 240 * (240 - FSaturation)));
  FReportPending = true;
  RePaintControl();
}

// The colour is always rebuilt at luminance 120, whatever FLuminance holds, and SetSelectedColor
// then recomputes the hue from that colour.
void TkxHSColorPicker::SetHueValue(int value) {
  FHue = std::clamp(value, 0, HueMax);
  SetSelectedColor(HSLToColor(FHue, FSaturation, 120));
}

void TkxHSColorPicker::SetSaturationValue(int value) {
  FSaturation = std::clamp(value, 0, SatMax);
  SetSelectedColor(HSLToColor(FHue, FSaturation, 120));
}

void TkxHSColorPicker::DrawControl(TCanvas* canvas, TkxsCtrlState state) {
  if (TBitmap* pic = ScaledPicture()) canvas->Draw(0, 0, pic);
  // Recomputing HSL from FSelected here keeps FHue, FSaturation and FLuminance in step with
  // colours set by SelectAt.
  FMousePos = Clamped(FMousePos);
  ColorToHSL(FSelected, FHue, FSaturation, FLuminance);
  // Only a colour that differs from the one last reported is reported, so that a repaint does
  // not undo what the other controls set since (the luminance of the slider, above all).
  if (FReportPending || FSelected != FReported) {
    FReportPending = false;
    FReported = FSelected;
    TDestroyCheck alive(this);
    FOnChange(this);
    if (alive.Destroyed()) return;
  }
  // Above 1.5 scale every marker measurement doubles. Four black bars sit on the sides of a box 2c
  // - 1 wide around the marker, leaving its centre open; at normal scale each bar is 5 long and 3
  // thick, at Y - 2..Y + 1 or X - 2..X + 1.
  const bool large = CurrentScaleFactor() > 1.5;
  const int c = large ? 20 : 10, o = large ? 16 : 8, n = large ? 10 : 5, t = large ? 6 : 3;
  const TRect b(FMousePos.X - c, FMousePos.Y - c, FMousePos.X + c - 1, FMousePos.Y + c - 1);
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(clBlack);
  canvas->FillRect(TRect(b.Left, b.Top + o, b.Left + n, b.Top + o + t));
  canvas->FillRect(TRect(b.Left + o, b.Top, b.Left + o + t, b.Top + n));
  canvas->FillRect(TRect(b.Right - n, b.Top + o, b.Right, b.Top + o + t));
  canvas->FillRect(TRect(b.Left + o, b.Bottom - n, b.Left + o + t, b.Bottom));
  if (Focused()) DrawFocus(canvas, TRect(0, 0, Width(), Height()), this, CurrentScaleFactor());
}

// The point is not clamped here; DrawControl clamps the marker. The repaint reports the new colour
// if it differs from the one last reported.
void TkxHSColorPicker::SelectAt(TPoint p) {
  FMousePos = p;
  FSelected = GetColorAtPoint(p.X, p.Y);
  RePaintControl();
}

void TkxHSColorPicker::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TDestroyCheck alive(this);
  if (CanFocus() && !Focused()) SetFocus();
  if (alive.Destroyed()) return;
  TkxCustomControl::MouseDown(button, shift, x, y);
  if (alive.Destroyed()) return;
  // The marker follows any button, but only the left button picks a colour.
  FMousePos = TPoint(x, y);
  // The colour is read from the picture, not from the canvas the old marker is drawn on.
  if (button == mbLeft) SelectAt(TPoint(x, y));
}

void TkxHSColorPicker::MouseMove(TShiftState shift, int x, int y) {
  TDestroyCheck alive(this);
  TkxCustomControl::MouseMove(shift, x, y);
  if (alive.Destroyed()) return;
  // Dragging with the left button held keeps selecting under the pointer.
  if (shift.Contains(ssLeft)) SelectAt(TPoint(x, y));
}

void TkxHSColorPicker::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TDestroyCheck alive(this);
  TkxCustomControl::MouseUp(button, shift, x, y);
  if (alive.Destroyed()) return;
  // Selects at the release point whichever button was released.
  SelectAt(TPoint(x, y));
}

void TkxHSColorPicker::KeyDown(Word& key, TShiftState shift) {
  TDestroyCheck alive(this);
  TkxCustomControl::KeyDown(key, shift);
  if (alive.Destroyed()) return;
  // One hue or saturation step at a time, at least one pixel.
  const int dx = std::max(1, RoundEven(Width() / 239.0)), dy = std::max(1, RoundEven(Height() / 240.0));
  // At 480 by 480, dx = RoundEven(2.008) = 2 and dy = 2.
  TPoint p = FMousePos;
  switch (key) {
    case VK_LEFT: p.X -= dx; break;
    case VK_RIGHT: p.X += dx; break;
    case VK_UP: p.Y -= dy; break;
    case VK_DOWN: p.Y += dy; break;
    default: return;
  }
  // Clamping keeps keyboard moves inside the control.
  SelectAt(Clamped(p));
}

void TkxHSColorPicker::Dispatch(TMessage& m) {
  if (WantsArrow(m)) return;
  TkxCustomControl::Dispatch(m);
}

// Places the marker again from the selected colour and marks the colour for reporting on the next
// paint.
void TkxHSColorPicker::WMSize(TMessage& m) {
  SetSelectedColor(FSelected);
  TkxCustomControl::WMSize(m);
}

void TkxHSColorPicker::WMSetFocus(TMessage& m) {
  TkxCustomControl::WMSetFocus(m);
  RePaintControl();
}

void TkxHSColorPicker::WMKillFocus(TMessage& m) {
  TkxCustomControl::WMKillFocus(m);
  RePaintControl();
}

// ---- TkxTrackBarPicker -----------------------------------------------------------------------

TkxTrackBarPicker::TkxTrackBarPicker(TComponent* owner) : TkxCustomControl(owner) {
  FParentShowHint = true;
  FTabStop = true;
  SetBounds(Left(), Top(), 267, 22);
  // A provisional rectangle; UpdateMetrics recomputes it before each paint.
  FPickRect = TRect(6, 0, Width() - 6, Height() - 10);
}

void TkxTrackBarPicker::SetKind(TkxColorTrackBarKind value) {
  if (FKind == value) return;
  FKind = value;
  // KindChanged lets a subclass rebuild anything that depends on the orientation.
  KindChanged();
  RePaintControl();
}

void TkxTrackBarPicker::SetArrowPlacement(TkxColorSliderPos value) {
  if (FPlacement == value) return;
  FPlacement = value;
  RePaintControl();
}

void TkxTrackBarPicker::SetSelectionIndicator(TkxSelIndicatorKind value) {
  if (FSelIndicator == value) return;
  FSelIndicator = value;
  RePaintControl();
}

// Arrow indicators scale their margins with DPI, while the rectangle indicator uses fixed ones.
// FPickRect leaves room on the side or sides that carry arrows: horizontal, after, at scale 1 on
// 267 by 22 gives (6, 0, 261, 12).
void TkxTrackBarPicker::UpdateMetrics() {
  const double scale = CurrentScaleFactor();
  if (FSelIndicator == kxsiArrows) {
    TrackW = RoundEven(scale * 6);
    TrackH = RoundEven(scale * 10);
    FLimit = RoundEven(scale * 7);
  } else {
    TrackW = 4;
    TrackH = 5;
    FLimit = 3;
  }
  const int w = Width(), h = Height();
  if (FKind == kxctkVertical) {
    if (FSelIndicator == kxsiRect) FPickRect = TRect(TrackH, TrackW, w - 5, h - 2 * TrackW + 1);
    else if (FPlacement == kxcspBefore) FPickRect = TRect(TrackH, TrackW, w, h - TrackW);
    else if (FPlacement == kxcspAfter) FPickRect = TRect(0, TrackW, w - TrackH, h - TrackW);
    else FPickRect = TRect(TrackH, TrackW, w - TrackH, h - TrackW);
  } else {
    if (FSelIndicator == kxsiRect) FPickRect = TRect(TrackW, TrackH, w - 2 * TrackW + 1, h - TrackH);
    else if (FPlacement == kxcspBefore) FPickRect = TRect(TrackW, TrackH, w - TrackW, h);
    else if (FPlacement == kxcspAfter) FPickRect = TRect(TrackW, 0, w - TrackW, h - TrackH);
    else FPickRect = TRect(TrackW, TrackH, w - TrackW, h - TrackH);
  }
}

int TkxTrackBarPicker::TrackSpan() {
  UpdateMetrics();
  // 12 pixels at 96 dpi; the arrows' margins grow with the scale, so the span follows them
  // and the arrow meets the picture's ends at every density.
  const int margin = FSelIndicator == kxsiArrows ? 2 * TrackW : 12;
  // A vertical slider 252 pixels high with arrows at scale 1 gets 252 - 12 = 240 positions.
  return (FKind == kxctkVertical ? Height() : Width()) - margin;
}

// Metrics and arrow position are refreshed on every paint, so size and DPI changes take effect
// without further calls.
void TkxTrackBarPicker::DrawControl(TCanvas* canvas, TkxsCtrlState state) {
  UpdateMetrics();
  FArrowPos = GetArrowPos();
  DrawPicker(canvas);
  if (FSelIndicator == kxsiArrows) DrawArrows(canvas);
  else DrawRectIndicator(canvas);
  if (Focused()) DrawFocus(canvas, TRect(0, 0, Width(), Height()), this, CurrentScaleFactor());
  // Mouse handlers only set FDoChange, so OnChange fires once per repaint rather than once per
  // mouse event.
  if (FDoChange) {
    FDoChange = false;
    FOnChange(this);
  }
}

// Triangles are d = 5*scale deep and point inward at FArrowPos + TrackW, clamped inside the
// control. kxcspBefore draws only the near arrow, kxcspAfter only the far one, and any other
// placement draws both.
void TkxTrackBarPicker::DrawArrows(TCanvas* canvas) {
  const double scale = CurrentScaleFactor();
  const TColor color = ClientColor(clBtnText, this);
  canvas->Pen()->SetStyle(psSolid);
  canvas->Pen()->SetWidth(1);
  canvas->Pen()->SetColor(color);
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(color);
  const int d = RoundEven(scale * 5), c = RoundEven(scale * 2);
  const int w = Width(), h = Height();
  const bool before = FPlacement != kxcspAfter, after = FPlacement != kxcspBefore;
  if (FKind == kxctkVertical) {
    const int p = std::clamp(FArrowPos + TrackW, TrackW, std::max(TrackW, h - TrackW - 1));
    if (after) {
      const int tip = w - TrackW - c;
      const TPoint pts[] = {{tip, p}, {tip + d, p - d}, {tip + d, p + d}};
      canvas->Polygon(pts);
    }
    if (before) {
      const int tip = TrackW + c - 1;
      const TPoint pts[] = {{tip, p}, {tip - d, p - d}, {tip - d, p + d}};
      canvas->Polygon(pts);
    }
  } else {
    const int p = std::clamp(FArrowPos + TrackW, TrackW, std::max(TrackW, w - TrackW));
    if (after) {
      const int tip = h - TrackW - c;
      const TPoint pts[] = {{p, tip}, {p - d, tip + d}, {p + d, tip + d}};
      canvas->Polygon(pts);
    }
    if (before) {
      const int tip = TrackW + c - 1;
      const TPoint pts[] = {{p, tip}, {p - d, tip - d}, {p + d, tip - d}};
      canvas->Polygon(pts);
    }
  }
}

// pmNot inverts the pixels under the outline, so the indicator stays visible over any colour; the
// pen and brush are restored so later drawing is not inverted.
void TkxTrackBarPicker::DrawRectIndicator(TCanvas* canvas) {
  canvas->Pen()->SetMode(pmNot);
  canvas->Brush()->SetStyle(bsClear);
  if (FKind == kxctkHorizontal)
    canvas->Rectangle(FArrowPos + TrackW - 2, 2, FArrowPos + TrackW + 3, Height() - 2);
  else
    canvas->Rectangle(2, FArrowPos + TrackW - 2, Width() - 2, FArrowPos + TrackW + 3);
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Pen()->SetMode(pmCopy);
}

// With horizontal TrackW = 6 on a 267-pixel width, x = 3 gives arrow position 0 and x = 300 gives
// 260.
void TkxTrackBarPicker::TrackTo(int x, int y) {
  UpdateMetrics();
  FMousePos = TPoint(x, y);
  if (FKind == kxctkHorizontal) FArrowPos = std::clamp(x - TrackW, 0, std::max(0, Width() - TrackW - 1));
  else FArrowPos = std::clamp(y - TrackW, 0, std::max(0, Height() - TrackW - 1));
}

// Only the left button focuses and tracks; the subclass hook runs after the arrow has moved, so it
// reads the new FArrowPos.
void TkxTrackBarPicker::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TDestroyCheck alive(this);
  if (button == mbLeft && CanFocus() && !Focused()) SetFocus();
  if (alive.Destroyed()) return;
  TkxCustomControl::MouseDown(button, shift, x, y);
  if (alive.Destroyed() || button != mbLeft) return;
  TrackTo(x, y);
  SelectionPressed();
  FDoChange = true;
  RePaintControl();
}

void TkxTrackBarPicker::MouseMove(TShiftState shift, int x, int y) {
  TDestroyCheck alive(this);
  TkxCustomControl::MouseMove(shift, x, y);
  if (alive.Destroyed() || !shift.Contains(ssLeft)) return;
  TrackTo(x, y);
  SelectionMoved();
  FDoChange = true;
  RePaintControl();
}

void TkxTrackBarPicker::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TDestroyCheck alive(this);
  TkxCustomControl::MouseUp(button, shift, x, y);
  if (alive.Destroyed() || button != mbLeft) return;
  TrackTo(x, y);
  SelectionReleased();
  FDoChange = true;
  RePaintControl();
}

void TkxTrackBarPicker::KeyDown(Word& key, TShiftState shift) {
  TDestroyCheck alive(this);
  TkxCustomControl::KeyDown(key, shift);
  if (alive.Destroyed()) return;
  // Up and Right raise the value and Down and Left lower it; Page Up and Page Down move ten steps,
  // each scaled by the subclass's StepValue.
  switch (key) {
    case VK_UP:
    case VK_RIGHT: StepValue(1); break;
    case VK_DOWN:
    case VK_LEFT: StepValue(-1); break;
    case VK_PRIOR: StepValue(10); break;
    case VK_NEXT: StepValue(-10); break;
    default: break;
  }
}

void TkxTrackBarPicker::Dispatch(TMessage& m) {
  if (WantsArrow(m)) return;
  TkxCustomControl::Dispatch(m);
}

void TkxTrackBarPicker::WMSize(TMessage& m) {
  TkxCustomControl::WMSize(m);
  // FChange is held false while SizeChanged runs, so resizing does not fire OnChange through
  // setters that check it.
  TFlagScope quiet(FChange, false);
  SizeChanged();
}

void TkxTrackBarPicker::WMSetFocus(TMessage& m) {
  TkxCustomControl::WMSetFocus(m);
  RePaintControl();
}

void TkxTrackBarPicker::WMKillFocus(TMessage& m) {
  TkxCustomControl::WMKillFocus(m);
  RePaintControl();
}

// ---- TkxLColorPicker -------------------------------------------------------------------------

TkxLColorPicker::TkxLColorPicker(TComponent* owner) : TkxTrackBarPicker(owner) {
  FKind = kxctkVertical;
  SetBounds(Left(), Top(), 22, 252);
  // The arrow starts at the middle luminance, and notifications are off so that construction fires
  // no OnChange.
  FArrowPos = PosOfLum(LumMax / 2);
  TFlagScope quiet(FChange, false);
  SetLuminance(LumMax / 2);
}

TkxLColorPicker::~TkxLColorPicker() = default;

// Vertically, high luminance is at the top. With a span of 240, v = 240 gives 0 and v = 0 gives
// 240, and results are clamped to length - FLimit.
int TkxLColorPicker::PosOfLum(int v) {
  const int span = TrackSpan();
  if (span <= 0) return 0;
  const int length = FKind == kxctkVertical ? Height() : Width();
  const int p = FKind == kxctkVertical ? RoundEven(span / 240.0 * (240 - v)) : RoundEven(span / 240.0 * v);
  return std::clamp(p, 0, std::max(0, length - FLimit));
}

// Inverse of PosOfLum: with a vertical span of 240, p = 60 gives 240 - 60 = 180, clamped to
// 0..LumMax.
int TkxLColorPicker::LumOfPos(int p) {
  const int span = TrackSpan();
  // No room for positions: the luminance stays.
  if (span <= 0) return FLuminance;
  const double step = span / 240.0;
  const int v = FKind == kxctkVertical ? RoundEven(240 - p / step) : RoundEven(p / step);
  return std::clamp(v, 0, LumMax);
}

// Press, move and release all set the luminance straight from the arrow position.
void TkxLColorPicker::SelectionMoved() { FLuminance = LumOfPos(FArrowPos); }
void TkxLColorPicker::SelectionReleased() { FLuminance = LumOfPos(FArrowPos); }
void TkxLColorPicker::SelectionPressed() { FLuminance = LumOfPos(FArrowPos); }

void TkxLColorPicker::KindChanged() { FPictureValid = false; }

// The increment counts as at least 1; SetLuminance clamps the result.
void TkxLColorPicker::StepValue(int delta) { SetLuminance(FLuminance + delta * std::max(1, FIncrement)); }

// A 12-pixel-wide strip of 240 luminance steps at the current hue and saturation. Vertically, row
// y holds luminance 240 - y, so the top is brightest; DrawPicker stretches it over FPickRect.
void TkxLColorPicker::BuildPicture() {
  if (!FLBmp) {
    FLBmp = std::make_unique<TBitmap>();
    FLBmp->SetPixelFormat(pf32bit);
  }
  const bool vertical = FKind == kxctkVertical;
  FLBmp->SetSize(vertical ? 12 : 240, vertical ? 240 : 12);
  for (int y = 0; y < FLBmp->Height(); ++y) {
    auto* row = static_cast<std::uint32_t*>(FLBmp->ScanLine(y));
    for (int x = 0; x < FLBmp->Width(); ++x) {
      const TColor c = HSLToColor(FHue, FSat, vertical ? 240 - y : x);
      row[x] = std::uint32_t(GetBValue(c)) | std::uint32_t(GetGValue(c)) << 8 |
               std::uint32_t(GetRValue(c)) << 16 | 0xFF000000u;
    }
  }
  FPictureValid = true;
}

void TkxLColorPicker::DrawPicker(TCanvas* canvas) {
  if (!FPictureValid) BuildPicture();
  if (!FPickRect.IsEmpty()) canvas->StretchDraw(FPickRect, FLBmp.get());
}

// Out-of-range hues are clamped, an unchanged hue does nothing, and OnChange fires only while
// FChange is set.
void TkxLColorPicker::SetHue(int value) {
  value = std::clamp(value, 0, HueMax);
  if (value == FHue) return;
  FHue = value;
  FPictureValid = false;
  Invalidate();
  if (FChange) FOnChange(this);
}

void TkxLColorPicker::SetSaturation(int value) {
  value = std::clamp(value, 0, SatMax);
  if (value == FSat) return;
  FSat = value;
  FPictureValid = false;
  Invalidate();
  if (FChange) FOnChange(this);
}

// Moving the arrow here keeps it in step with values set from code or the keyboard.
void TkxLColorPicker::SetLuminance(int value) {
  value = std::clamp(value, 0, LumMax);
  if (value == FLuminance) return;
  FLuminance = value;
  FArrowPos = GetArrowPos();
  Invalidate();
  if (FChange) FOnChange(this);
}

// All three values are set without notifications, then OnChange fires exactly once, even when
// nothing changed.
void TkxLColorPicker::SetSelectedColor(TColor c) {
  int h = 0, s = 0, l = 0;
  ColorToHSL(c, h, s, l);
  {
    TFlagScope quiet(FChange, false);
    SetHue(h);
    SetSaturation(s);
    SetLuminance(l);
  }
  FOnChange(this);
}

// ---- class metadata --------------------------------------------------------------------------

const TClass TkxColorSwatchGrid::Class =
    TClass::Define<TkxColorSwatchGrid, TkxPanel>(u"TkxColorSwatchGrid", [](auto& c) {
      using T = TkxColorSwatchGrid;
      // These defaults mirror the constructor's settings.
      c.Inherited(u"TabStop").Default(true);
      c.Inherited(u"StyleKind").Default(kxpsTransparent);
      c.Inherited(u"Width").Default(280);
      c.Inherited(u"Height").Default(115);
      c.Property(u"OnChange", &T::FOnChange);
    });

const TClass TkxCustomColorGrid::Class =
    TClass::Define<TkxCustomColorGrid, TkxColorSwatchGrid>(u"TkxCustomColorGrid", [](auto& c) {
      using T = TkxCustomColorGrid;
      c.Property(u"RowCount", &T::RowCount, &T::SetRowCount).Default(2);
      c.Property(u"ColCount", &T::ColCount, &T::SetColCount).Default(6);
    });

const TClass TkxColorGrid::Class =
    TClass::Define<TkxColorGrid, TkxColorSwatchGrid>(u"TkxColorGrid", [](auto& c) {
      using T = TkxColorGrid;
      c.Property(u"RowCount", &T::RowCount, &T::SetRowCount).Default(4);
      c.Property(u"ColCount", &T::ColCount, &T::SetColCount).Default(12);
      c.Property(u"ColorValue", &T::ColorValue, &T::SetColorValue).Idents(u"TColor").Default(0);
    });

const TClass TkxHSColorPicker::Class =
    TClass::Define<TkxHSColorPicker, TkxCustomControl>(u"TkxHSColorPicker", [](auto& c) {
      using T = TkxHSColorPicker;
      c.Inherited(u"TabStop").Default(true);
      c.Inherited(u"Width").Default(240);
      c.Inherited(u"Height").Default(240);
      c.Property(u"SelectedColor", &T::SelectedColor, &T::SetSelectedColor)
          .Idents(u"TColor")
          .Default(255);
      c.Property(u"HueValue", &T::HueValue, &T::SetHueValue).Default(0);
      c.Property(u"SaturationValue", &T::SaturationValue, &T::SetSaturationValue).Default(240);
      c.Property(u"Lum", &T::Lum, &T::SetLum).Default(120);
      c.Property(u"OnChange", &T::FOnChange);
    });

const TClass TkxTrackBarPicker::Class =
    TClass::Define<TkxTrackBarPicker, TkxCustomControl>(u"TkxTrackBarPicker", [](auto& c) {
      using T = TkxTrackBarPicker;
      c.Inherited(u"TabStop").Default(true);
      c.Property(u"Increment", &T::Increment, &T::SetIncrement).Default(1);
      c.Property(u"Kind", &T::Kind, &T::SetKind).Default(kxctkHorizontal);
      c.Property(u"ArrowPlacement", &T::ArrowPlacement, &T::SetArrowPlacement)
          .Default(kxcspAfter);
      c.Property(u"SelectionIndicator", &T::SelectionIndicator, &T::SetSelectionIndicator)
          .Default(kxsiArrows);
      c.Property(u"OnChange", &T::FOnChange);
    });

const TClass TkxLColorPicker::Class =
    TClass::Define<TkxLColorPicker, TkxTrackBarPicker>(u"TkxLColorPicker", [](auto& c) {
      using T = TkxLColorPicker;
      c.Inherited(u"Width").Default(22);
      c.Inherited(u"Height").Default(252);
      c.Inherited(u"Kind").Default(kxctkVertical);
      c.Property(u"Hue", &T::Hue, &T::SetHue).Default(0);
      c.Property(u"Saturation", &T::Saturation, &T::SetSaturation).Default(SatMax);
      c.Property(u"Luminance", &T::Luminance, &T::SetLuminance).Default(LumMax / 2);
      c.Property(u"SelectedColor", &T::SelectedColor, &T::SetSelectedColor)
          .Idents(u"TColor")
          .Default(255);
    });

// The local static is initialised only on the first call, even with concurrent callers, so the
// base controls are registered first and each class is registered once.
void RegisterKxColorControlClasses() {
  static const bool done = [] {
    RegisterKxControlClasses();
    RegisterClasses({&TkxCustomColorGrid::Class, &TkxColorGrid::Class, &TkxHSColorPicker::Class,
                     &TkxTrackBarPicker::Class, &TkxLColorPicker::Class});
    return true;
  }();
  (void)done;
}

}  // namespace kx
