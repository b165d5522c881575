// TkxPanel: backgrounds by style kind, wallpapers and custom images, borders, the caption with
// its halo, the client inset, sizing and form dragging.
#include "controls/kxPanels.h"

#include "draw/kxGlow.h"
#include "draw/kxStyleUtils.h"
#include "draw/kxStyledPaintBars.h"
#include "draw/kxStyledPaintBorders.h"
#include "draw/kxStyledPaintText.h"
#include "host/gdi/GdiText.h"
#include "host/rtl/Assert.h"
#include "host/vcl/Forms.h"
#include "host/win/WinUser.h"
#include "images/kxImageCollection.h"

namespace kx {

using namespace vcl;

// ---- borders -----------------------------------------------------------------------------------

namespace {

// A one-pixel line from (x1, y1) towards (x2, y2), the end point excluded.
void Line(TCanvas* canvas, TColor color, int x1, int y1, int x2, int y2) {
  // Sets the pen completely each time, so the line never takes a width or style left on the canvas
  // by earlier drawing.
  canvas->Pen()->SetColor(color);
  canvas->Pen()->SetWidth(1);
  canvas->Pen()->SetStyle(psSolid);
  canvas->MoveTo(x1, y1);
  canvas->LineTo(x2, y2);
}

}  // namespace

// Draws the border inside `rect`, which is exclusive at Right and Bottom. Lines on the far edges
// therefore sit at R - 1 or B - 1, and bevels on those edges use R - 2 / B - 2 for the shadow.
// With rect (0, 0, 100, 50), the bottom bevel's shadow line is at y = 48 and its light line at y =
// 49.
void DrawPanelBorder(TCanvas* canvas, const TRect& rect, TkxPanelBorderStyle style, TColor light,
                     TColor shadow) {
  TRect r = rect;
  const int L = r.Left, T = r.Top, R = r.Right, B = r.Bottom;
  // The midpoint for the centre bevels. With L = 0 and R = 101, cx = 50, so the shadow line is at
  // x = 49 and the light line at x = 50.
  const int cx = (L + R) / 2, cy = (T + B) / 2;
  switch (style) {
    case kxpbsNone: break;
    case kxpbsFlat: Frame3D(canvas, r, shadow, shadow, 1); break;
    case kxpbsRaised: Frame3D(canvas, r, light, shadow, 1); break;
    case kxpbsLowered: Frame3D(canvas, r, shadow, light, 1); break;
    // Two one-pixel frames with their colours swapped. PanelBorderInsets reserves two pixels on
    // every side for this pair, as it does for the raised bevel.
    case kxpbsLoweredBevel:
      Frame3D(canvas, r, shadow, light, 1);
      Frame3D(canvas, r, light, shadow, 1);
      break;
    case kxpbsRaisedBevel:
      Frame3D(canvas, r, light, shadow, 1);
      Frame3D(canvas, r, shadow, light, 1);
      break;
    case kxpbsTopBevel:
      Line(canvas, shadow, L, T, R, T);
      Line(canvas, light, L, T + 1, R, T + 1);
      break;
    case kxpbsBottomBevel:
      Line(canvas, shadow, L, B - 2, R, B - 2);
      Line(canvas, light, L, B - 1, R, B - 1);
      break;
    case kxpbsTopLightLine: Line(canvas, light, L, T, R, T); break;
    case kxpbsBottomLightLine: Line(canvas, light, L, B - 1, R, B - 1); break;
    case kxpbsTopShadowLine: Line(canvas, shadow, L, T, R, T); break;
    case kxpbsBottomShadowLine: Line(canvas, shadow, L, B - 1, R, B - 1); break;
    case kxpbsLeftBevel:
      Line(canvas, shadow, L, T, L, B);
      Line(canvas, light, L + 1, T, L + 1, B);
      break;
    case kxpbsRightBevel:
      Line(canvas, shadow, R - 2, T, R - 2, B);
      Line(canvas, light, R - 1, T, R - 1, B);
      break;
    case kxpbsLeftLightLine: Line(canvas, light, L, T, L, B); break;
    case kxpbsRightLightLine: Line(canvas, light, R - 1, T, R - 1, B); break;
    case kxpbsLeftShadowLine: Line(canvas, shadow, L, T, L, B); break;
    case kxpbsRightShadowLine: Line(canvas, shadow, R - 1, T, R - 1, B); break;
    case kxpbsHorzCenterBevel:
      Line(canvas, shadow, L, cy - 1, R, cy - 1);
      Line(canvas, light, L, cy, R, cy);
      break;
    case kxpbsVertCenterBevel:
      Line(canvas, shadow, cx - 1, T, cx - 1, B);
      Line(canvas, light, cx, T, cx, B);
      break;
  }
}

// Gives the pixels the border takes from each side (Left, Top, Right, Bottom), and
// AdjustClientRect subtracts them from the client rectangle. The default case covers kxpbsNone and
// both centre bevels, which draw across the middle and take no room from the edges.
TRect PanelBorderInsets(TkxPanelBorderStyle style) {
  switch (style) {
    case kxpbsFlat:
    case kxpbsRaised:
    case kxpbsLowered: return {1, 1, 1, 1};
    case kxpbsLoweredBevel:
    case kxpbsRaisedBevel: return {2, 2, 2, 2};
    case kxpbsTopBevel: return {0, 2, 0, 0};
    case kxpbsBottomBevel: return {0, 0, 0, 2};
    case kxpbsTopLightLine:
    case kxpbsTopShadowLine: return {0, 1, 0, 0};
    case kxpbsBottomLightLine:
    case kxpbsBottomShadowLine: return {0, 0, 0, 1};
    case kxpbsLeftBevel: return {2, 0, 0, 0};
    case kxpbsRightBevel: return {0, 0, 2, 0};
    case kxpbsLeftLightLine:
    case kxpbsLeftShadowLine: return {1, 0, 0, 0};
    case kxpbsRightLightLine:
    case kxpbsRightShadowLine: return {0, 0, 1, 0};
    default: return {0, 0, 0, 0};
  }
}

void AssignCanvasFont(TCanvas* canvas, TFont* font) {
  canvas->Font()->SetPixelsPerInch(font->PixelsPerInch());
  canvas->Font()->Assign(font);
}

// ---- form dragging -----------------------------------------------------------------------------

void TkxFormDrag::MouseDown(TControl* control, TMouseButton button, TShiftState shift) {
  // Only a single left press starts a drag; a double-click does not.
  if (!FDragForm || button != mbLeft || shift.Contains(ssDouble)) return;
  FForm = GetParentForm(control, FDragTopForm);
  // A maximized form is never moved. The press position is taken in screen coordinates, so moving
  // the form under the cursor does not change the next delta.
  if (FForm && FForm->WindowState() != wsMaximized) {
    FDown = true;
    GetCursorPos(&FDownP);
  }
}

void TkxFormDrag::MouseMove() {
  if (!FDragForm || !FDown || !FForm) return;
  TPoint p;
  GetCursorPos(&p);
  // Moves the form by the cursor's travel since the last event and then makes the current point
  // the new reference, so each move adds only its own step. A press at (100, 100) and a move to
  // (110, 95) shift the form 10 right and 5 up.
  FForm->SetBounds(FForm->Left() + p.X - FDownP.X, FForm->Top() + p.Y - FDownP.Y,
                   FForm->Width(), FForm->Height());
  FDownP = p;
}

void TkxFormDrag::MouseUp() {
  // Ends the drag whatever button was released.
  FDown = false;
  FForm = nullptr;
}

// ---- TkxPanel ------------------------------------------------------------------------------------

TkxPanel::TkxPanel(TComponent* owner)
    : TkxCustomControl(owner), FCaptionGlowEffect(std::make_unique<TkxGlowEffect>()) {
  FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption,
                                csOpaque,          csDoubleClicks, csReplicatable, csPannable,
                                csGestures};
  SetColor(clBtnFace);
  FTransparentBackground = false;
  FFluentUIOpaque = false;
  // The glow effect reports to GlowChanged, which marks the cached glow image stale.
  FCaptionGlowEffect->SetColor(clBtnShadow);
  FCaptionGlowEffect->FControl = this;
  FCaptionGlowEffect->SetOnChange(TNotifyEvent(this, &TkxPanel::GlowChanged));
}

TkxPanel::~TkxPanel() = default;

void TkxPanel::GlowChanged(TObject*) {
  // Forces GlowCacheCheck to report a rebuild on the next caption paint. The repaint is skipped
  // while the component is loading, and when no caption is shown.
  FUpdateGlowBuffer = true;
  if (!ComponentState().Contains(csLoading) && FShowCaption) RePaintControl();
}

void TkxPanel::SetCustomImages(TkxCustomImageCollection* value) {
  if (FCustomImages == value) return;
  // The old collection stops notifying this panel, and the new one is registered so that
  // Notification can clear the pointer when it is freed.
  if (FCustomImages) FCustomImages->RemoveFreeNotification(this);
  FCustomImages = value;
  if (value) value->FreeNotification(this);
  RePaintControl();
  UpdateControls();
}

void TkxPanel::SetCustomImageIndex(int value) {
  if (FCustomImageIndex == value) return;
  FCustomImageIndex = value;
  RePaintControl();
  UpdateControls();
}

void TkxPanel::SetWallpapers(TkxCustomImageCollection* value) {
  if (FWallpapers == value) return;
  if (FWallpapers) FWallpapers->RemoveFreeNotification(this);
  FWallpapers = value;
  if (value) value->FreeNotification(this);
  RePaintControl();
  UpdateControls();
}

void TkxPanel::SetWallpaperIndex(int value) {
  if (FWallpaperIndex == value) return;
  FWallpaperIndex = value;
  RePaintControl();
  UpdateControls();
}

void TkxPanel::SetStyleKind(TkxPanelStyleKind value) {
  if (FStyleKind == value) return;
  // The transparent flag is switched off before GetParentBG, so that call lets go of the captured
  // image. On entering kxpsTransparent the flag is set first, so GetParentBG captures.
  if (FStyleKind == kxpsTransparent) {
    SetTransparentBackground(false);
    GetParentBG();  // lets go of the captured image
  }
  FStyleKind = value;
  if (value == kxpsTransparent) {
    SetTransparentBackground(true);
    GetParentBG();
  }
  RePaintControl();
  UpdateControls();
}

void TkxPanel::SetShowCaption(bool value) {
  if (FShowCaption == value) return;
  FShowCaption = value;
  RePaintControl();
}

void TkxPanel::SetBorderStyle(TkxPanelBorderStyle value) {
  if (FBorderStyle == value) return;
  FBorderStyle = value;
  RePaintControl();
  // The client rectangle depends on the border.
  Realign();
}

void TkxPanel::SetLightBorderColor(TColor value) {
  if (FLightBorderColor == value) return;
  FLightBorderColor = value;
  RePaintControl();
}

void TkxPanel::SetShadowBorderColor(TColor value) {
  if (FShadowBorderColor == value) return;
  FShadowBorderColor = value;
  RePaintControl();
}

void TkxPanel::SetAlignment(TAlignment value) {
  if (FAlignment == value) return;
  FAlignment = value;
  RePaintControl();
}

void TkxPanel::SetWordWrap(bool value) {
  if (FWordWrap == value) return;
  FWordWrap = value;
  RePaintControl();
}

void TkxPanel::Notification(TComponent* component, TOperation operation) {
  TkxCustomControl::Notification(component, operation);
  if (operation != opRemove) return;
  // The two pointers are checked independently, since one collection may serve as both wallpapers
  // and custom images.
  if (component == FWallpapers) FWallpapers = nullptr;
  if (component == FCustomImages) FCustomImages = nullptr;
}

void TkxPanel::AdjustClientRect(TRect& rect) {
  TkxCustomControl::AdjustClientRect(rect);
  // The edit kind always keeps a two-pixel inset whatever the border style, matching the edit
  // frame DrawControl paints. Only the panel, form-background and transparent kinds apply the
  // border's insets; every other kind keeps the base rectangle.
  if (FStyleKind == kxpsEdit) {
    rect.Left += 2;
    rect.Top += 2;
    rect.Right -= 2;
    rect.Bottom -= 2;
    return;
  }
  if (FStyleKind != kxpsPanel && FStyleKind != kxpsFormBackground &&
      FStyleKind != kxpsTransparent)
    return;
  // A raised border on a 100 x 50 panel gives the client rectangle (1, 1, 99, 49).
  TRect inset = PanelBorderInsets(FBorderStyle);
  rect.Left += inset.Left;
  rect.Top += inset.Top;
  rect.Right -= inset.Right;
  rect.Bottom -= inset.Bottom;
}

void TkxPanel::CreateParams(TCreateParams& params) {
  TkxCustomControl::CreateParams(params);
  // The size handler repaints at once; a resize need not invalidate the whole window.
  params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TkxPanel::Paint() {
  // An empty-kind panel that may be empty paints nothing at all, not even its border or caption.
  if (FStyleKind == kxpsEmpty && FCanEmpty) return;
  TkxCustomControl::Paint();
}

TColor TkxPanel::StyleMapped(TColor color) const {
  // Border and background colours are mapped into the style's palette only when the client is
  // among the styled elements.
  if (StyleElements().Contains(seClient)) return ColorToStyleColor(color, this);
  return color;
}

void TkxPanel::DrawBorder(TCanvas* canvas) {
  DrawPanelBorder(canvas, TRect(0, 0, Width(), Height()), FBorderStyle,
                  StyleMapped(FLightBorderColor), StyleMapped(FShadowBorderColor));
}

void TkxPanel::DrawControl(TCanvas* canvas, TkxsCtrlState state) {
  TRect r(0, 0, Width(), Height());
  bool customAvailable = FCustomImages && FCustomImages->IsIndexAvailable(FCustomImageIndex);
  bool wallpaperAvailable = FWallpapers && FWallpapers->IsIndexAvailable(FWallpaperIndex);
  double scale = CurrentScaleFactor();
  auto fill = [&](const TRect& rect, TColor color) {
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(color);
    canvas->FillRect(rect);
  };

  // A solid-drawing wallpaper hides the kind's background, so that background is not drawn. Only
  // the custom image and the border go on top of the wallpaper.
  if (FWallpapers && FWallpapers->IsSolidDrawing(FWallpaperIndex)) {
    // The wallpaper covers everything: no background beneath it.
    FWallpapers->Draw(canvas, r, FWallpaperIndex, scale);
    if (customAvailable) FCustomImages->Draw(canvas, r, FCustomImageIndex, scale);
    DrawBorder(canvas);
  } else {
    bool bordered = true;
    switch (FStyleKind) {
      case kxpsToolBar:
      case kxpsHeader: {
        // The style-drawing calls run between SaveDC and RestoreDC, so the DC state they change
        // does not leak into the border, image and caption drawing that follows.
        int saved = SaveDC(canvas->Handle());
        if (IsCustomStyle(this)) fill(r, ColorToStyleColor(clBtnFace, this));
        if (FStyleKind == kxpsToolBar) DrawToolBarBackground(canvas, r, this);
        else DrawHeaderSection(canvas, r, kxsNormal, this);
        RestoreDC(canvas->Handle(), saved);
        break;
      }
      case kxpsFormBackground: {
        int saved = SaveDC(canvas->Handle());
        DrawFormBackground(canvas, r, this);
        RestoreDC(canvas->Handle(), saved);
        break;
      }
      case kxpsTransparent: break;  // the captured image lies beneath already
      case kxpsEdit:
        bordered = false;
        // In popup mode the edit kind is a plain window-coloured fill with the panel's own border.
        // Otherwise it gets the style's edit frame and, inside that, an edit-coloured fill inset
        // by the same two pixels as AdjustClientRect.
        if (FPopupMode) {
          fill(r, StyleMapped(clWindow));
          bordered = true;
        } else {
          fill(r, ColorToStyleColor(clBtnFace, this));
          int saved = SaveDC(canvas->Handle());
          DrawEditBorder(canvas, r, kxsNormal, this);
          RestoreDC(canvas->Handle(), saved);
          fill(TRect(r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2),
               GetEditColor(kxsNormal, this));
        }
        break;
      case kxpsTabSheet:
        bordered = false;
        // The sheet's own frame lies outside the panel.
        DrawTabSheetBody(canvas, TRect(r.Left - 4, r.Top - 4, r.Right + 4, r.Bottom + 4), this);
        break;
      case kxpsPanel:
      case kxpsEmpty: fill(r, StyleMapped(Color())); break;
    }
    if (bordered) DrawBorder(canvas);
    // The border is drawn again over each image so the image does not cover it. Header and edit
    // kinds are not redrawn this way.
    bool borderAgain = FStyleKind != kxpsHeader && FStyleKind != kxpsEdit;
    if (customAvailable) {
      FCustomImages->Draw(canvas, r, FCustomImageIndex, scale);
      if (borderAgain) DrawBorder(canvas);
    }
    if (wallpaperAvailable) {
      FWallpapers->Draw(canvas, r, FWallpaperIndex, scale);
      if (borderAgain) DrawBorder(canvas);
    }
  }

  TRect content(0, 0, Width(), Height());
  // Any border style narrows the content by two pixels on every side, whatever PanelBorderInsets
  // says. A flat one-pixel border still yields (2, 2, Width - 2, Height - 2).
  if (FBorderStyle != kxpbsNone) content = TRect(2, 2, Width() - 2, Height() - 2);
  bool handled = false;
  // DrawPanelContent may set `handled` to suppress the caption. OnPanelPaint is called either way.
  DrawPanelContent(canvas, content, handled, state);
  if (FOnPanelPaint) FOnPanelPaint(this, canvas, content);
  if (!FShowCaption || handled) return;
  String caption;
  GetCaptionText(caption);
  if (!caption.empty()) DrawCaption(canvas);
}

void TkxPanel::GetCaptionText(String& text) { text = Text(); }

TColor TkxPanel::GetCaptionColor() {
  // Under a custom style with styled fonts, the caption takes the style's text colour for the
  // panel's look: header, edit, or the check-box colour for the current state for all other kinds.
  // Otherwise it takes Font's colour.
  if (StyleElements().Contains(seFont) && IsCustomStyle(this)) {
    if (FStyleKind == kxpsHeader) return GetHeaderTextColor(kxsNormal, this);
    if (FStyleKind == kxpsEdit) return GetEditTextColor(kxsNormal, this);
    return GetCheckBoxTextColor(GetCtrlState(), this);
  }
  return Font()->Color();
}

// Compares the canvas font, which DrawCaption has already assigned from Font, together with the
// caption, size, glow colour and word wrap, against the values of the last paint. It then stores
// the current values and clears the stale flag, so a true result holds for this paint only.
bool TkxPanel::GlowCacheCheck(TCanvas* canvas, const String& caption) {
  TFont* f = canvas->Font();
  TColor glowColor = FCaptionGlowEffect->GetColor();
  // The size counts too: a wrapped caption breaks its lines anew in another width.
  bool rebuild = FUpdateGlowBuffer || caption != FStoredCaption || Width() != FStoredWidth ||
                 Height() != FStoredHeight || glowColor != FStoredGlowColor ||
                 f->Name() != FStoredFontName || f->Size() != FStoredFontSize ||
                 f->Style() != FStoredFontStyle || FWordWrap != FStoredWordWrap;
  FStoredCaption = caption;
  FStoredWidth = Width();
  FStoredHeight = Height();
  FStoredGlowColor = glowColor;
  FStoredFontName = f->Name();
  FStoredFontSize = f->Size();
  FStoredFontStyle = f->Style();
  FStoredWordWrap = FWordWrap;
  FUpdateGlowBuffer = false;
  return rebuild;
}

void TkxPanel::DrawCaption(TCanvas* canvas) {
  String caption;
  GetCaptionText(caption);
  // The caption keeps three pixels from every edge.
  TRect r(3, 3, Width() - 3, Height() - 3);
  AssignCanvasFont(canvas, Font());
  canvas->Font()->SetColor(GetCaptionColor());
  canvas->Brush()->SetStyle(bsClear);
  // Indexed by FAlignment in the order left-justify, right-justify, centre.
  static constexpr UINT kAlign[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  UINT align = TableAt(kAlign, FAlignment);
  UINT lines = FWordWrap ? DT_WORDBREAK : DT_SINGLELINE;
  if (!FCaptionGlowEffect->Enabled()) {
    TRect t = r;
    // DT_VCENTER centres only single-line text. Wrapped text is therefore measured with
    // DT_CALCRECT and moved down by half the spare height: with a 44-pixel area and 30 pixels of
    // text, the top moves down 7.
    if (FWordWrap) {
      TRect m(0, 0, r.Width(), r.Height());
      DrawTextW(canvas->Handle(), caption, &m, DT_NOPREFIX | DT_CALCRECT | DT_WORDBREAK);
      t.Top += (r.Height() - m.Height()) / 2;
    }
    DrawTextW(canvas->Handle(), caption, &t, align | DT_NOPREFIX | DT_VCENTER | lines);
    return;
  }
  TkxGlowEffect* glow = FCaptionGlowEffect.get();
  int g = glow->ScaledGlowSize(), o = glow->ScaledOffset();
  bool rebuild = GlowCacheCheck(canvas, caption);
  TRect m;
  if (FWordWrap) {
    // With wrapping, the area's top moves down by the glow size. Otherwise the zero rectangle
    // makes DT_CALCRECT measure a single line.
    r.Top += g;
    m = TRect(0, 0, r.Width(), r.Height());
    DrawTextW(canvas->Handle(), caption, &m, DT_NOPREFIX | DT_CALCRECT | DT_WORDBREAK);
  } else {
    m = TRect(0, 0, 0, 0);
    DrawTextW(canvas->Handle(), caption, &m, DT_NOPREFIX | DT_CALCRECT);
  }
  // The measured box grows by the glow size plus the offset. With glow 4 and offset 2, an 80 x 16
  // caption becomes 86 x 22.
  m.Right += g + o;
  m.Bottom += g + o;
  int w = m.Width(), h = m.Height();
  TRect t;
  t.Top = r.Top + r.Height() / 2 - h / 2;
  t.Bottom = t.Top + h;
  switch (FAlignment) {
    case taLeftJustify: t.Left = r.Left; t.Right = r.Left + w; break;
    case taRightJustify: t.Left = r.Right - w; t.Right = r.Right; break;
    case taCenter:
      t.Left = r.Left + r.Width() / 2 - w / 2;
      // Taking w - w / 2 on the right keeps the width exactly w when w is odd. With w = 87 and a
      // midpoint of 50, Left is 7, Right is 94 and the width is 87.
      t.Right = r.Left + r.Width() / 2 + w - w / 2;
      break;
  }
  // The text is centred inside the box already placed by the alignment. The reading order follows
  // BiDiMode.
  TkxGlowTextFormat format{DT_NOPREFIX | DT_VCENTER | DT_CENTER | lines,
                           BiDiMode() == bdRightToLeft ? kxroRightToLeft : kxroLeftToRight,
                           kxpmNoPrefix};
  // FGlowBuffer is reused unless GlowCacheCheck asked for a rebuild.
  TkxGlowCache cache{FGlowBuffer, rebuild};
  DrawGlowText(canvas, t, caption, format, glow->GetParams(), &cache);
}

// ---- mouse ---------------------------------------------------------------------------------------

void TkxPanel::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TkxCustomControl::MouseDown(button, shift, x, y);
  // The base handler runs first, then the form drag sees the same press, move or release.
  FDrag.MouseDown(this, button, shift);
}

void TkxPanel::MouseMove(TShiftState shift, int x, int y) {
  TkxCustomControl::MouseMove(shift, x, y);
  FDrag.MouseMove();
}

void TkxPanel::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TkxCustomControl::MouseUp(button, shift, x, y);
  FDrag.MouseUp();
}

// ---- messages ------------------------------------------------------------------------------------

void TkxPanel::WMSize(TMessage& m) {
  TkxCustomControl::WMSize(m);
  // Without a kept paint buffer the panel repaints at once. This goes with CreateParams dropping
  // CS_HREDRAW and CS_VREDRAW.
  if (!FStorePaintBuffer) Repaint();
  if (FTransparentBackground || FStorePaintBuffer) return;
  // True when the wallpaper or the custom image needs a full update after a size change.
  // Transparent panels and panels with a kept buffer return before this check.
  bool sizeDependent =
      (FWallpapers && FWallpapers->NeedFullUpdate(FWallpaperIndex)) ||
      (FCustomImages && FCustomImages->NeedFullUpdate(FCustomImageIndex));
  // Transparent children must recapture a background that changed with the size.
  if (sizeDependent) UpdateControls();
  else SizeUpdate();
}

void TkxPanel::CMTextChanged(TMessage& m) {
  TkxCustomControl::CMTextChanged(m);
  // The caption is only drawn when shown, so other text changes need no repaint.
  if (FShowCaption) RePaintControl();
}

}  // namespace kx

#include "host/classes/TypInfo.h"

namespace kx {

const TClass TkxPanel::Class = TClass::Define<TkxPanel, TkxCustomControl>(u"TkxPanel", [](auto& c) {
  using T = TkxPanel;
  c.Property(u"CustomImages", &T::CustomImages, &T::SetCustomImages);
  // The defaults registered here match the field initial values and constructor settings. A
  // property equal to its default is not written when streamed.
  c.Property(u"CustomImageIndex", &T::CustomImageIndex, &T::SetCustomImageIndex).Default(-1);
  c.Property(u"DragForm", &T::DragForm, &T::SetDragForm).Default(false);
  c.Property(u"DragTopForm", &T::DragTopForm, &T::SetDragTopForm).Default(true);
  c.Property(u"StyleKind", &T::StyleKind, &T::SetStyleKind).Default(kxpsPanel);
  c.Property(u"ShowCaption", &T::ShowCaption, &T::SetShowCaption).Default(false);
  c.Property(u"BorderStyle", &T::BorderStyle, &T::SetBorderStyle).Default(kxpbsNone);
  c.Property(u"Wallpapers", &T::Wallpapers, &T::SetWallpapers);
  c.Property(u"WallpaperIndex", &T::WallpaperIndex, &T::SetWallpaperIndex).Default(-1);
  c.Property(u"LightBorderColor", &T::LightBorderColor, &T::SetLightBorderColor)
      .Idents(u"TColor")
      .Default(clBtnHighlight);
  c.Property(u"ShadowBorderColor", &T::ShadowBorderColor, &T::SetShadowBorderColor)
      .Idents(u"TColor")
      .Default(clBtnShadow);
  c.Property(u"CaptionGlowEffect", &T::CaptionGlowEffect, &T::SetCaptionGlowEffect);
  c.Property(u"Alignment", &T::Alignment, &T::SetAlignment).Default(taCenter);
  // StorePaintBuffer is reached through lambdas, not member pointers like the other properties.
  c.Property(u"StorePaintBuffer", [](const T& t) { return t.StorePaintBuffer(); },
             [](T& t, bool v) { t.SetStorePaintBuffer(v); })
      .Default(false);
  c.Property(u"WordWrap", &T::WordWrap, &T::SetWordWrap).Default(false);
  // The event is registered by its field, with no getter or setter.
  c.Property(u"OnPanelPaint", &T::FOnPanelPaint);
});

}  // namespace kx
