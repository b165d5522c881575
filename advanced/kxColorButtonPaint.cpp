// The face of TkxColorButton: the face of its kind (clipped to the main part while the split
// part shows the menu), the focus rectangle, the arrow with the pressed split part and its
// separator, and glyph and caption with the colour drawn as a bar under them (or as a solid
// swatch without either).
#include "advanced/kxColorButton.h"

#include "controls/kxButtonDropDownPart.h"
#include "draw/kxButtonLayout.h"
#include "draw/kxStyleUtils.h"
#include "draw/kxStyledPaintBorders.h"
#include "draw/kxStyledPaintButtons.h"
#include "draw/kxStyledPaintText.h"
#include "draw/kxStylingOptions.h"
#include "host/rtl/ScopeGuards.h"
#include "host/graphics/Canvas.h"

namespace kx {

using namespace vcl;

namespace {

bool FaceState(TkxsCtrlState state) {
  return state == kxsHot || state == kxsPressed || state == kxsFocused;
}

TkxSegmentKind Segment(TkxColorButtonStyleKind kind) {
  switch (kind) {
    case kxclbSegmentedLeft:
    case kxclbSegmentedToolLeft:
      return kxskLeft;
    case kxclbSegmentedMiddle:
    case kxclbSegmentedToolMiddle:
      return kxskMiddle;
    default:
      return kxskRight;
  }
}

}  // namespace

TColor TkxColorButton::DrawFace(TCanvas* canvas, const TRect& rect, TkxsCtrlState state,
                                bool focusRect) {
  const double scale = CurrentScaleFactor();
  auto transparentColor = [&] {
    if (FUseFontColorToStyleColor && state != kxsDisabled)
      return ColorToStyleColor(Font()->Color(), this);
    return GetCheckBoxTextColor(state, this);
  };
  switch (FStyleKind) {
    case kxclbPushButton:
      DrawPushButtonFace(canvas, rect, state, this, focusRect, scale);
      return GetButtonTextColor(state, this);
    case kxclbToolButton:
      DrawToolButtonFace(canvas, rect, state, this);
      return GetToolButtonTextColor(state, this);
    case kxclbPushButtonTransparent:
      if (!FaceState(state)) return transparentColor();
      DrawPushButtonFace(canvas, rect, state, this, focusRect, scale);
      return GetButtonTextColor(state, this);
    case kxclbToolButtonTransparent:
      if (!FaceState(state)) return transparentColor();
      DrawToolButtonFace(canvas, rect, state, this);
      return GetToolButtonTextColor(state, this);
    case kxclbTransparent:
      return transparentColor();
    case kxclbSegmentedLeft:
    case kxclbSegmentedMiddle:
    case kxclbSegmentedRight:
      DrawSegmentedButtonFace(canvas, rect, state, Segment(FStyleKind), this, focusRect, scale);
      return GetButtonTextColor(state, this);
    case kxclbSegmentedToolLeft:
    case kxclbSegmentedToolMiddle:
    case kxclbSegmentedToolRight:
      DrawSegmentedToolButtonFace(canvas, rect, state, Segment(FStyleKind), this);
      return GetToolButtonTextColor(state, this);
  }
  return GetButtonTextColor(state, this);
}

void TkxColorButton::DrawControl(TCanvas* canvas, TkxsCtrlState state) {
  if (!canvas || !canvas->Handle()) return;
  const int w = Width(), h = Height();
  const double scale = CurrentScaleFactor();
  const bool custom = IsCustomStyle(this);
  const bool themed = StyleServicesEnabled(ControlStyleServices(this));
  const bool rtl = IsBiDiRightToLeft();
  const TkxColorButtonStyleKind kind = FStyleKind;
  const bool droppedFromSplit = FMenuDroppedDown && kind != kxclbTransparent;
  TRect r(0, 0, w, h);

  // 1. The background of an opaque button; the layout as the reading order shows it.
  if (!TransparentBackground()) {
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(ColorToStyleColor(clBtnFace, this));
    canvas->FillRect(r);
  }
  const TkxReadingOrder reading = rtl ? kxroRightToLeft : kxroLeftToRight;
  const TButtonLayout layout = LayoutInReadingOrder(FLayout, reading);
  TkxDropDownPartOptions part = DropDownPartOptionsOf(this);
  const TkxDropDownParts parts = DropDownParts(part);

  // 2. and 3. The face, clipped to the main part while the split part shows the menu.
  const bool focused = FCanFocused && Focused();
  const bool pushFocus =
      focused && (FShowFocusRect || !themed) && !FSplitButton;
  TkxPartFaceOptions mainFace;
  mainFace.Part = parts.Main;
  mainFace.Size = part.Size;
  if (droppedFromSplit) mainFace.Area = kxpfClipped;
  const TColor textColor = DrawPartFace(canvas, mainFace, [&](const TRect& rect) {
    return DrawFace(canvas, rect, state, pushFocus);
  });

  // The split part that shows the menu, pressed, drawn with the rest of the face before the
  // caption (its text colour is the arrow's).
  TColor pressedColor = clNone;
  if (droppedFromSplit) {
    TkxPartFaceOptions splitFace;
    splitFace.Part = parts.Split;
    splitFace.Size = part.Size;
    splitFace.Area = themed ? kxpfClipped : kxpfOwnRect;
    pressedColor = DrawPartFace(canvas, splitFace, [&](const TRect& rect) {
      // The transparent kinds draw their face in the pressed state as their family does.
      const TValueScope<TkxColorButtonStyleKind> family(
          FStyleKind, kind == kxclbPushButtonTransparent   ? kxclbPushButton
                      : kind == kxclbToolButtonTransparent ? kxclbToolButton
                                                           : kind);
      return DrawFace(canvas, rect, kxsPressed, false);
    });
  }

  // 4. The caption colour, also the arrow's.
  AssignCanvasFont(canvas, Font());
  canvas->Brush()->SetStyle(bsClear);
  TColor fontColor;
  if (StyleElements().Contains(seFont) && (custom || state == kxsDisabled))
    fontColor = textColor;
  else if (state == kxsDisabled)
    fontColor = clGrayText;
  else
    fontColor = Font()->Color();
  canvas->Font()->SetColor(fontColor);
  const TColor arrowColor = droppedFromSplit ? pressedColor : fontColor;

  // 5. The focus rectangle the faces do not draw.
  if (focused && FShowFocusRect) {
    const bool pushKindDrawn =
        kind == kxclbPushButton || kind == kxclbSegmentedLeft || kind == kxclbSegmentedMiddle ||
        kind == kxclbSegmentedRight || (kind == kxclbPushButtonTransparent && FaceState(state));
    if (pushKindDrawn && FSplitButton && !custom)
      DrawFocusRectDotted(canvas, parts.SplitFocus, fontColor, scale);
    else if (kind == kxclbTransparent)
      DrawFocusRectDotted(canvas, FSplitButton ? parts.MainFocus : TRect(0, 0, w, h), fontColor,
                          scale);
  }

  // 6. The arrow part: the menu is always attached.
  r = ContentBesideDropDown(r, part);
  part.ArrowColor = arrowColor;
  part.Look = custom && StylingOptions.ModernArrows ? kxdaModern : kxdaTriangle;
  part.Separator =
      FSplitButton && (kind == kxclbPushButton || FaceState(state)) ? kxdsLine : kxdsNone;
  DrawDropDownPart(canvas, parts.Arrow, part);

  // 7. Glyph, caption and the colour.
  r.Inflate(-3, -3);
  const bool glowOn = FGlowEffect && FGlowEffect->Enabled();
  if (glowOn) r.Inflate(-FGlowEffect->ScaledGlowSize() / 2, -FGlowEffect->ScaledGlowSize() / 2);
  if (r.Right < r.Left || r.Bottom < r.Top) return;
  canvas->Brush()->SetStyle(bsClear);
  canvas->Font()->SetColor(fontColor);
  const String caption = FShowCaption ? Caption() : String();
  TkxButtonContentOptions o;
  o.Rect = r;
  o.Margin = FMargin;
  o.Spacing = FSpacing;
  o.Layout = layout;
  o.WordWrap = kxwwWordWrap;
  o.Scale = scale;
  o.Reading = rtl ? kxroRightToLeft : kxroLeftToRight;
  o.Look = state == kxsDisabled ? kxglDisabled : kxglEnabled;
  o.Images = FImages;
  o.ImageIndex = FImageIndex;
  o.Text = caption;
  o.ColorBar = true;
  o.BarColor = FColorValue;
  if (part.Position == kxapBottom) {
    // A low button leaves its caption no room above the arrow part: the bar stays off the
    // separator on the arrow part's top edge, the caption rising as far as the frame allows.
    o.BarRoomTop = 1;
    o.BarRoomBottom = parts.Split.Top;
  }
  const bool centred = layout == blGlyphTop || layout == blGlyphBottom;
  DrawGlyphAndCaption(canvas, o, centred ? kxcaCentred : kxcaSide, state, glowOn);
}

}  // namespace kx
