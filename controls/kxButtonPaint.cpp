// The paint of TkxButton: the face of its style kind, the title line, the drop-down arrow and
// split part, focus rectangles, and glyph and caption through the shared layout routine, with
// the glow halos kept between paints.
#include <algorithm>

#include "controls/kxButtonDropDownPart.h"
#include "controls/kxButtons.h"
#include "controls/kxGalleryMenu.h"
#include "controls/kxPanels.h"
#include "draw/kxBitmapUtils.h"
#include "draw/kxButtonLayout.h"
#include "draw/kxColorFill.h"
#include "draw/kxStyleUtils.h"
#include "draw/kxStyledPaintBars.h"
#include "draw/kxStyledPaintBorders.h"
#include "draw/kxStyledPaintButtons.h"
#include "draw/kxStyledPaintText.h"
#include "draw/kxStylingOptions.h"
#include "draw/kxSystem.h"
#include "host/gdi/GdiText.h"
#include "host/graphics/CanvasBinding.h"
#include "host/graphics/ImgList.h"
#include "images/kxImageCollection.h"

namespace kx {

using namespace vcl;

namespace {

// Hot, pressed and focused are the states in which the transparent kinds draw a face, links are
// underlined and a split button that is not a push button draws its separator.
bool FaceState(TkxsCtrlState state) {
  return state == kxsHot || state == kxsPressed || state == kxsFocused;
}

bool IsTransparentKind(TkxButtonStyleKind kind) {
  return kind == kxbsTransparent || kind == kxbsLink;
}

bool IsCustomImageKind(TkxButtonStyleKind kind) {
  return kind == kxbsCustomImage || kind == kxbsCustomImageOverContent;
}

bool IsPushFocusKind(TkxButtonStyleKind kind) {
  return kind == kxbsPushButton || kind == kxbsSegmentedLeft || kind == kxbsSegmentedMiddle ||
         kind == kxbsSegmentedRight;
}

bool IsToolKind(TkxButtonStyleKind kind) {
  return kind == kxbsToolButton || kind == kxbsToolButtonTransparent ||
         kind == kxbsSegmentedToolLeft || kind == kxbsSegmentedToolMiddle ||
         kind == kxbsSegmentedToolRight;
}

// Kinds that are not segmented fall to kxskRight. DrawFace calls this only for segmented kinds.
TkxSegmentKind Segment(TkxButtonStyleKind kind) {
  switch (kind) {
    case kxbsSegmentedLeft:
    case kxbsSegmentedToolLeft:
      return kxskLeft;
    case kxbsSegmentedMiddle:
    case kxbsSegmentedToolMiddle:
      return kxskMiddle;
    default:
      return kxskRight;
  }
}

}  // namespace

// Any state other than hot, pressed, focused and disabled uses the normal index. The index may be
// missing from the collection, which DrawCustomImage checks.
int TkxButton::CustomImageIndex(TkxsCtrlState state) const {
  switch (state) {
    case kxsHot:
      return FCustomImageHotIndex;
    case kxsPressed:
      return FCustomImagePressedIndex;
    case kxsFocused:
      return FCustomImageFocusedIndex;
    case kxsDisabled:
      return FCustomImageDisabledIndex;
    default:
      return FCustomImageNormalIndex;
  }
}

bool TkxButton::DrawCustomImage(TCanvas* canvas, const TRect& rect, TkxsCtrlState state) {
  const int index = CustomImageIndex(state);
  // With no collection, or with the state's index missing, nothing is drawn and whatever lies
  // beneath stays visible.
  if (!FCustomImages || !FCustomImages->IsIndexAvailable(index)) return false;
  FCustomImages->Draw(canvas, rect, index, CurrentScaleFactor());
  return true;
}

// Draws the face of FStyleKind into rect and returns the colour the caption should use on it.
// Transparent kinds outside a face state draw nothing and return a colour for the bare background.
TColor TkxButton::DrawFace(TCanvas* canvas, const TRect& rect, TkxsCtrlState state,
                           bool focusRect) {
  const double scale = CurrentScaleFactor();
  const bool faceState = FaceState(state);
  // An enabled button with FUseFontColorToStyleColor takes its font colour mapped to the style.
  // Otherwise it takes the check-box text colour for the state.
  auto transparentColor = [&] {
    if (FUseFontColorToStyleColor && state != kxsDisabled)
      return ColorToStyleColor(Font()->Color(), this);
    return GetCheckBoxTextColor(state, this);
  };
  switch (FStyleKind) {
    case kxbsPushButton:
      // With FToolPushButtonStyle, a push button under a custom style is drawn as a tool button
      // and takes the tool text colour.
      if (FToolPushButtonStyle && IsCustomStyle(this)) {
        DrawToolButtonFace(canvas, rect, state, this);
        return GetToolButtonTextColor(state, this);
      }
      DrawPushButtonFace(canvas, rect, state, this, focusRect, scale);
      return GetButtonTextColor(state, this);
    case kxbsToolButton:
      DrawToolButtonFace(canvas, rect, state, this);
      return GetToolButtonTextColor(state, this);
    case kxbsPushButtonTransparent:
      if (!faceState) return transparentColor();
      DrawPushButtonFace(canvas, rect, state, this, focusRect, scale);
      return GetButtonTextColor(state, this);
    case kxbsToolButtonTransparent:
      if (!faceState) return transparentColor();
      DrawToolButtonFaceFramed(canvas, rect, state, this);
      return GetToolButtonTextColor(state, this);
    case kxbsTransparent:
    case kxbsLink:
      return transparentColor();
    case kxbsHeaderSection:
      DrawHeaderSection(canvas, rect, state, this);
      return GetHeaderTextColor(state, this);
    case kxbsColorButton: {
      // The colour options read the state from FState, so it is swapped in for the lookups and
      // restored afterwards. The font colour is read before the restore.
      const TkxsCtrlState saved = FColorOptions->FState;
      FColorOptions->FState = state;
      FillColor(canvas, rect, FColorOptions->GetColor());
      // A frame width of 0 or below draws no frame.
      FillFrame(canvas, rect, FColorOptions->FrameWidth(), FColorOptions->GetFrameColor());
      const TColor font = FColorOptions->GetFontColor();
      FColorOptions->FState = saved;
      return font;
    }
    case kxbsCustomImage:
    case kxbsCustomImageOverContent: {
      // The over-content kind draws its image at the end of DrawControl, on top of glyph and
      // caption, so only the plain kind draws it here.
      if (FStyleKind == kxbsCustomImage) DrawCustomImage(canvas, rect, state);
      const TkxsCtrlState saved = FColorOptions->FState;
      FColorOptions->FState = state;
      const TColor font = FColorOptions->GetFontColor();
      FColorOptions->FState = saved;
      return font;
    }
    case kxbsTab:
      DrawTabButton(canvas, rect, state, this);
      return GetTabButtonTextColor(state, this);
    case kxbsTabTransparent:
      if (!faceState) return transparentColor();
      DrawTabButton(canvas, rect, state, this);
      return GetTabButtonTextColor(state, this);
    case kxbsSegmentedLeft:
    case kxbsSegmentedMiddle:
    case kxbsSegmentedRight:
      DrawSegmentedButtonFace(canvas, rect, state, Segment(FStyleKind), this, focusRect, scale);
      return GetButtonTextColor(state, this);
    case kxbsSegmentedToolLeft:
    case kxbsSegmentedToolMiddle:
    case kxbsSegmentedToolRight:
      DrawSegmentedToolButtonFace(canvas, rect, state, Segment(FStyleKind), this);
      return GetToolButtonTextColor(state, this);
    case kxbsDropDownCombo:
      // A drop-down combo never shows focus in its face: focused is drawn as hot with the face's
      // focus rectangle off, and DrawControl draws its own focus rectangle.
      DrawPushButtonFace(canvas, rect, state == kxsFocused ? kxsHot : state, this, false, scale);
      return GetButtonTextColor(state, this);
    default:
      return GetButtonTextColor(state, this);
  }
}

void TkxButton::DrawControl(TCanvas* canvas, TkxsCtrlState state) {
  if (!canvas || !canvas->Handle()) return;
  const int w = Width(), h = Height();
  const int s = FSplitWidth;
  const double scale = CurrentScaleFactor();
  const bool custom = IsCustomStyle(this);
  const bool themed = StyleServicesEnabled(ControlStyleServices(this));
  const bool rtl = IsBiDiRightToLeft();
  const bool atBottom = FArrowPosition == kxapBottom;
  const bool dropDown = HasDropDown();
  const bool faceState = FaceState(state);
  const TkxButtonStyleKind kind = FStyleKind;
  // FState is set to the painted state, so the colour lookups below (title, frame, font) answer
  // for that state.
  FColorOptions->FState = state;
  TRect r(0, 0, w, h);

  // 1. The background of an opaque button.
  if (!TransparentBackground()) FillColor(canvas, r, ColorToStyleColor(clBtnFace, this));

  // 2. The layout as the reading order shows it.
  const TkxReadingOrder reading = rtl ? kxroRightToLeft : kxroLeftToRight;
  const TButtonLayout layout = LayoutInReadingOrder(FLayout, reading);

  // 3. Spin and drop-down buttons are their element alone.
  switch (kind) {
    case kxbsUpSpinButton:
      DrawUpButton(canvas, r, state, this, scale);
      return;
    case kxbsDownSpinButton:
      DrawDownButton(canvas, r, state, this, scale);
      return;
    case kxbsLeftSpinButton:
      DrawLeftButton(canvas, r, state, this, scale);
      return;
    case kxbsRightSpinButton:
      DrawRightButton(canvas, r, state, this, scale);
      return;
    case kxbsDropDownButton:
      DrawDropDownButton(canvas, r, state, this, scale, rtl);
      return;
    default:
      break;
  }

  const bool focused = FCanFocused && Focused();
  // The split part, and the main part without it.
  TkxDropDownPartOptions part = DropDownPartOptionsOf(this);
  const TkxDropDownParts parts = DropDownParts(part);

  // 4. and 5. The face, clipped to the main part while the split part shows its menu.
  const bool faceFocusRect =
      focused && !FSplitButton && (FShowFocusRect || !themed) &&
      (IsPushFocusKind(kind) || (kind == kxbsPushButtonTransparent && faceState));
  TkxPartFaceOptions mainFace;
  mainFace.Part = parts.Main;
  mainFace.Size = part.Size;
  // While the menu is open, a themed opaque face is clipped to the main part, so the whole-button
  // face does not cover the split part, which is drawn pressed next.
  if (FMenuDroppedDown && !IsTransparentKind(kind) && kind != kxbsColorButton && themed)
    mainFace.Area = kxpfClipped;
  const TColor captionColor = DrawPartFace(canvas, mainFace, [&](const TRect& rect) {
    return DrawFace(canvas, rect, state, faceFocusRect);
  });
  // The split part that shows the menu, pressed, drawn with the rest of the face before any
  // text (its text colour is the arrow's).
  TColor pressedColor = clNone;
  if (dropDown && FMenuDroppedDown && !IsTransparentKind(kind)) {
    TkxPartFaceOptions splitFace;
    splitFace.Part = parts.Split;
    splitFace.Size = part.Size;
    // Themed faces are drawn whole and clipped, because their look depends on their size. Unthemed
    // and colour faces go into the split rectangle itself, and unthemed tool kinds are inset by a
    // pixel.
    splitFace.Area = themed && kind != kxbsColorButton ? kxpfClipped : kxpfOwnRect;
    splitFace.Inset = !themed && IsToolKind(kind) ? 1 : 0;
    pressedColor = DrawPartFace(canvas, splitFace, [&](const TRect& rect) {
      return DrawFace(canvas, rect, kxsPressed, false);
    });
  }
  const bool fontStyled = StyleElements().Contains(seFont);

  // Content margins of a custom image replace the default inset.
  TRect margins;
  // IsIndexAvailable is checked first, so GetContentMargins is asked only about an image that is
  // present. Otherwise the margins stay empty and the 3-pixel inset of step 10 applies.
  if (IsCustomImageKind(kind) && FCustomImages &&
      FCustomImages->IsIndexAvailable(CustomImageIndex(state)))
    margins = FCustomImages->GetContentMargins(CustomImageIndex(state), scale);
  const bool hasMargins =
      margins.Left > 0 || margins.Top > 0 || margins.Right > 0 || margins.Bottom > 0;

  canvas->Brush()->SetStyle(bsClear);
  // 6. The title line in the bold title font.
  if (!FTitle.empty()) {
    AssignCanvasFont(canvas, FTitleFont.get());
    if (kind == kxbsColorButton)
      canvas->Font()->SetColor(FColorOptions->GetTitleFontColor());
    else if (fontStyled && (custom || state == kxsDisabled))
      canvas->Font()->SetColor(captionColor);
    // Example: with no left margin, scale 1.5 and FScaleMarginAndSpacing, left = int(5 × 1.5 +
    // 0.5) = 8.
    int left = margins.Left >= 1 ? margins.Left : 5;
    if (FScaleMarginAndSpacing) left = int(left * scale + 0.5);
    TSize wq{};
    // The extent of "Wq", which has both an ascender and a descender, sets the height of the title
    // line.
    GetTextExtentPoint32W(canvas->Handle(), u"Wq", 2, &wq);
    const int th = wq.cy;
    TRect title(left, 5, w - 5, th + 5);
    // Beside a part on the right or left, the title keeps clear of the split width plus one pixel.
    // A bottom part leaves the title's width unchanged.
    if (dropDown) {
      if (atBottom)
        title = TRect(left, 5, w - 5, th + 5);
      else if (rtl)
        title = TRect(s + 1, 5, w - left, th + 5);
      else
        title = TRect(left, 5, w - s - 1, th + 5);
    }
    // Above 125 % scale the title loses 2 more pixels on each side, as the content does in step
    // 10.
    if (scale > 1.25) {
      title.Left += 2;
      title.Right -= 2;
    }
    DrawTextW(canvas->Handle(), FTitle, &title,
              DrawTextBiDiFlags(DT_SINGLELINE | DT_LEFT | DT_VCENTER | DT_NOCLIP, rtl));
    // The caption area starts below the title: r.Top moves down by the title height th.
    r.Top += title.Height();
  }

  // 7. The caption font and colour (also the arrow's).
  AssignCanvasFont(canvas, Font());
  TColor textColor;
  // Colour and custom-image kinds always take the face's colour. Other kinds take it only when the
  // font is styled and the style is custom or the button disabled; otherwise a disabled button
  // uses clGrayText and an enabled one its font colour.
  if (kind == kxbsColorButton || IsCustomImageKind(kind))
    textColor = captionColor;
  else if (fontStyled && (custom || state == kxsDisabled))
    textColor = captionColor;
  else if (state == kxsDisabled)
    textColor = clGrayText;
  else
    textColor = Font()->Color();
  canvas->Font()->SetColor(textColor);
  if (kind == kxbsLink && faceState) {
    TFontStyles style = canvas->Font()->Style();
    style.Include(fsUnderline);
    canvas->Font()->SetStyle(style);
  }
  // The arrow shares the caption colour unless the pressed split part supplies its own in step 9.
  TColor arrowColor = textColor;

  // 8. Focus rectangles the faces do not draw themselves.
  if (focused && FShowFocusRect) {
    TRect focus;
    bool show = false;
    // Split push-like faces draw no focus themselves, because faceFocusRect is off for split
    // buttons, so the rectangle beside the split part is drawn here, except under custom styles.
    if (FSplitButton && !custom &&
        (IsPushFocusKind(kind) || (kind == kxbsPushButtonTransparent && faceState))) {
      show = true;
      focus = parts.SplitFocus;
    } else if (IsTransparentKind(kind)) {
      show = true;
      focus = FSplitButton ? parts.MainFocus : TRect(0, 0, w, h);
    } else if (kind == kxbsDropDownCombo) {
      show = true;
      // Example: a button 100 wide with split width 16, left to right, gets focus (4,4,83,h−4).
      focus = rtl ? TRect(s + 1, 4, w - 4, h - 4) : TRect(4, 4, w - s - 1, h - 4);
    }
    if (show) DrawFocusRectDotted(canvas, focus, textColor, scale);
  }

  // 9. The drop-down part: arrow, pressed split part and separator.
  if (dropDown) {
    if (FSplitButton || FShowMenuArrow) r = ContentBesideDropDown(r, part);
    if (FMenuDroppedDown && !IsTransparentKind(kind)) arrowColor = pressedColor;
    TRect a = parts.Arrow;
    // Half of a custom image's right margin, or at a bottom arrow half its bottom margin, is taken
    // off the arrow rectangle on that side.
    if (!atBottom && margins.Right > 0) {
      if (rtl)
        a.Left += margins.Right / 2;
      else
        a.Right -= margins.Right / 2;
    }
    if (atBottom && margins.Bottom > 0) a.Bottom -= margins.Bottom / 2;
    part.ArrowColor = arrowColor;
    part.Direction = FArrowDirection;
    part.Look = custom && StylingOptions.ModernArrows ? kxdaModern : kxdaTriangle;
    if (!FShowMenuArrow && !FSplitButton) part.Look = kxdaNone;
    // A drop-down combo draws its own arrow, so the shared routine draws none. Custom, unthemed or
    // IsWindowsXP buttons get a menu arrow; otherwise the themed drop-down button is drawn.
    if (kind == kxbsDropDownCombo && part.Look != kxdaNone) {
      part.Look = kxdaNone;
      a.Right -= 2;
      if (custom || !themed || IsWindowsXP())
        DrawMenuArrow(canvas, a, arrowColor, scale, this);
      else
        DrawDropDownButton(canvas, a, state == kxsDisabled ? kxsDisabled : kxsNormal, this,
                           scale, rtl);
    }
    // Split buttons other than colour buttons get a separator line, always on a push button and on
    // other kinds only in a face state. Colour buttons instead draw a 1-pixel line next.
    part.Separator = FSplitButton && kind != kxbsColorButton &&
                             (kind == kxbsPushButton || faceState)
                         ? kxdsLine
                         : kxdsNone;
    DrawDropDownPart(canvas, a, part);
    if (FSplitButton && kind == kxbsColorButton) {
      TColor line = FColorOptions->GetFrameColor();
      // A frame colour of clNone falls back to the pressed colour mapped through the options.
      if (line == clNone) line = FColorOptions->MapColor(FColorOptions->PressedColor());
      if (atBottom)
        FillColor(canvas, TRect(a.Left, a.Top, a.Right, a.Top + 1), line);
      else if (rtl)
        FillColor(canvas, TRect(a.Right - 1, a.Top, a.Right, a.Bottom), line);
      else
        FillColor(canvas, TRect(a.Left, a.Top, a.Left + 1, a.Bottom), line);
    }
  }

  // 10. The content rectangle.
  const bool glowOn = FGlowEffect && FGlowEffect->Enabled();
  // With a drop-down, only half the right margin comes off, and half the bottom margin only at a
  // bottom arrow. Without a drop-down every margin comes off in full. With no margins at all, 3
  // pixels come off each side.
  if (hasMargins) {
    r.Left += margins.Left;
    r.Top += margins.Top;
    if (dropDown) {
      r.Right -= margins.Right / 2;
      if (atBottom) r.Bottom -= margins.Bottom / 2;
    } else {
      r.Right -= margins.Right;
      r.Bottom -= margins.Bottom;
    }
  } else {
    r.Inflate(-3, -3);
  }
  if (scale > 1.25) r.Inflate(-2, -2);
  // Room for the glow: half the scaled glow size comes off each side, so a glow of 8 takes 4.
  if (glowOn) r.Inflate(-FGlowEffect->ScaledGlowSize() / 2, -FGlowEffect->ScaledGlowSize() / 2);

  // 11. and 12. Glyph and caption, unless the insets left no room for them.
  if (r.Right >= r.Left && r.Bottom >= r.Top) {
    canvas->Brush()->SetStyle(bsClear);
    if (FOnPaintContent) {
      // An OnPaintContent handler replaces the built-in glyph and caption entirely.
      FOnPaintContent(this, canvas, r, state);
    } else {
      TkxButtonContentOptions o;
      o.Rect = r;
      o.Margin = FMargin;
      o.Spacing = FSpacing;
      o.Layout = layout;
      o.WordWrap = FWordWrap ? kxwwWordWrap : kxwwSingleLine;
      o.Scale = scale;
      o.Reading = rtl ? kxroRightToLeft : kxroLeftToRight;
      o.Look = state == kxsDisabled ? kxglDisabled : kxglEnabled;
      o.Images = FImages;
      o.ImageIndex = GetImageIndex(state);
      // The gallery's choice may stand for the button's own caption and glyph.
      const TkxGalleryMenuItem* chosen = FGalleryMenu ? FGalleryMenu->SelectedItem() : nullptr;
      String caption = FShowCaption ? Caption() : String();
      if (chosen && FUseGalleryMenuCaption && FShowCaption) caption = chosen->Caption();
      if (chosen && FUseGalleryMenuImage && FGalleryMenu->Images() &&
          FGalleryMenu->Images()->Count() > 0) {
        o.Images = FGalleryMenu->Images();
        o.ImageIndex = chosen->ImageIndex();
      }
      o.Text = caption;
      // With FImageMargin set and images present, the margin and spacing come from
      // ImageColumnMarginSpacing, which receives the image width and half the glow size.
      if (FImageMargin > 0 && o.Images) {
        const auto ms = ImageColumnMarginSpacing(FImageMargin, FSpacing, o.Images->Width(),
                                                 glowOn ? FGlowEffect->ScaledGlowSize() / 2 : 0);
        o.Margin = ms.Margin;
        o.Spacing = ms.Spacing;
      }
      // A glyph above or below, or FCaptionCenterAlignment, centres the content; otherwise glyph
      // and caption lie side by side.
      const bool centred =
          layout == blGlyphTop || layout == blGlyphBottom || FCaptionCenterAlignment;
      DrawGlyphAndCaption(canvas, o, centred ? kxcaCentred : kxcaSide, state, glowOn);
    }
  }

  // 13. An image over the content.
  if (kind == kxbsCustomImageOverContent) DrawCustomImage(canvas, TRect(0, 0, w, h), state);
}

}  // namespace kx
