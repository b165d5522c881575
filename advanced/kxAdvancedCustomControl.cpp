// The bases of the advanced controls: border, background and images, the selection options,
// the content hook and the control painting; the own scroll bars with their grip, their range
// and touch panning; and the class metadata of both bases.
#include "advanced/kxAdvancedCustomControl.h"

#include <algorithm>

#include "controls/kxPanels.h"
#include "controls/kxScrollBarUpDown.h"
#include "draw/kxStyleUtils.h"
#include "draw/kxStyledPaintBars.h"
#include "draw/kxStyledPaintBorders.h"
#include "draw/kxStyledPaintText.h"
#include "draw/kxSystem.h"
#include "host/classes/TypInfo.h"
#include "host/gdi/GdiDraw.h"
#include "host/graphics/CanvasBinding.h"
#include "host/rtl/ScopeGuards.h"
#include "host/vcl/ComCtrls.h"
#include "host/vcl/Touch.h"
#include "host/win/WinUser.h"
#include "images/kxImageCollection.h"

namespace kx {

using namespace vcl;

// ---- TkxAdvancedCustomControl ------------------------------------------------------------------

TkxAdvancedCustomControl::TkxAdvancedCustomControl(TComponent* owner)
    : TkxCustomControl(owner), FSelectionGlow(std::make_unique<TkxGlowEffect>()) {
  // The assignment replaces every style flag the base constructor set, so only these seven hold
  // from here on; csOpaque promises that DrawControl fills the whole control, which its colour
  // fill over (0, 0, Width, Height) does for kxbgsColor.
  FControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csOpaque, csDoubleClicks,
                                csReplicatable, csPannable, csGestures};
  // Starts opaque to match the default kxbgsColor background; SetBackgroundStyle switches it only
  // when the style enters or leaves kxbgsTransparent.
  FTransparentBackground = false;
  SetParentColor(false);
  SetColor(clWindow);
  // The glow is linked to this control before it is enabled, and its change event is routed
  // through GlowChanged to the virtual SelectionGlowChanged, so a descendant can react to glow
  // edits as well as repaint.
  FSelectionGlow->FControl = this;
  FSelectionGlow->SetEnabled(true);
  FSelectionGlow->SetOnChange(TNotifyEvent(this, &TkxAdvancedCustomControl::GlowChanged));
}

// The glow is owned by FSelectionGlow and goes with it; the image collections are only referenced
// and are never freed here.
TkxAdvancedCustomControl::~TkxAdvancedCustomControl() = default;

// True while the component is loading or reading its stored properties; SetVertScrollInfo uses it
// to skip invalidating the bar during that time.
bool TkxAdvancedCustomControl::Loading() const {
  return ComponentState().Contains(csLoading) || ComponentState().Contains(csReading);
}

bool TkxAdvancedCustomControl::Designing() const {
  return ComponentState().Contains(csDesigning);
}

// Forwards straight to RePaintControl; there is no visibility test of its own here.
void TkxAdvancedCustomControl::RepaintIfShown() { RePaintControl(); }

// Realign follows the repaint because AdjustClientRect takes its rectangle from GetContentRect, so
// toggling the border moves aligned children by kBorderWidth on every side.
void TkxAdvancedCustomControl::SetBorderStyle(TkxBorderStyle value) {
  if (FBorderStyle == value) return;
  FBorderStyle = value;
  RePaintControl();
  Realign();
}

void TkxAdvancedCustomControl::SetBackgroundStyle(TkxBackgroundStyle value) {
  if (FBackgroundStyle == value) return;
  // Only a change across the transparent boundary touches TransparentBackground: kxbgsColor to
  // kxbgsFormBackground just repaints, while kxbgsColor to kxbgsTransparent turns transparency on
  // and recaptures the parent.
  const bool wasTransparent = FBackgroundStyle == kxbgsTransparent;
  FBackgroundStyle = value;
  if (wasTransparent != (value == kxbgsTransparent)) {
    SetTransparentBackground(value == kxbgsTransparent);
    // The kept capture belongs to the old look; take a fresh one.
    GetParentBG();
  }
  RePaintControl();
}

// The free notification moves from the old collection to the new one, so Notification can clear
// FCustomImages when the collection is destroyed and DrawControl never reaches a freed collection.
void TkxAdvancedCustomControl::SetCustomImages(TkxCustomImageCollection* value) {
  if (FCustomImages == value) return;
  if (FCustomImages) FCustomImages->RemoveFreeNotification(this);
  FCustomImages = value;
  if (value) value->FreeNotification(this);
  RePaintControl();
}

// Same free-notification handling as SetCustomImages; a wallpaper change also runs UpdateControls
// after the repaint.
void TkxAdvancedCustomControl::SetWallpapers(TkxCustomImageCollection* value) {
  if (FWallpapers == value) return;
  if (FWallpapers) FWallpapers->RemoveFreeNotification(this);
  FWallpapers = value;
  if (value) value->FreeNotification(this);
  RePaintControl();
  UpdateControls();
}

void TkxAdvancedCustomControl::SetWallpaperIndex(int value) {
  if (FWallpaperIndex == value) return;
  FWallpaperIndex = value;
  RePaintControl();
  UpdateControls();
}

void TkxAdvancedCustomControl::SetSelectionStyle(TkxAdvancedSelectionStyle value) {
  if (FSelectionStyle == value) return;
  FSelectionStyle = value;
  RePaintControl();
}

void TkxAdvancedCustomControl::SetShowFocusRect(bool value) {
  if (FShowFocusRect == value) return;
  FShowFocusRect = value;
  RePaintControl();
}

void TkxAdvancedCustomControl::SetSelectionColor(TColor value) {
  if (FSelectionColor == value) return;
  FSelectionColor = value;
  RePaintControl();
}

void TkxAdvancedCustomControl::SetSelectionTextColor(TColor value) {
  if (FSelectionTextColor == value) return;
  FSelectionTextColor = value;
  RePaintControl();
}

void TkxAdvancedCustomControl::SetCustomBackgroundImageIndex(int value) {
  if (FCustomBackgroundImageIndex == value) return;
  FCustomBackgroundImageIndex = value;
  RePaintControl();
}

void TkxAdvancedCustomControl::SetCustomOverContentImageIndex(int value) {
  if (FCustomOverContentImageIndex == value) return;
  FCustomOverContentImageIndex = value;
  RePaintControl();
}

void TkxAdvancedCustomControl::SetCustomSelectionImageIndex(int value) {
  if (FCustomSelectionImageIndex == value) return;
  FCustomSelectionImageIndex = value;
  RePaintControl();
}

void TkxAdvancedCustomControl::SetCustomFocusedSelectionImageIndex(int value) {
  if (FCustomFocusedSelectionImageIndex == value) return;
  FCustomFocusedSelectionImageIndex = value;
  RePaintControl();
}

void TkxAdvancedCustomControl::SelectionGlowChanged() { RePaintControl(); }

// Example: a 200 × 150 control with kxbsSingle gives (2, 2, 198, 148); with kxbsNone it gives (0,
// 0, 200, 150).
void TkxAdvancedCustomControl::GetContentRect(TRect& rect) const {
  rect = TRect(0, 0, Width(), Height());
  if (FBorderStyle == kxbsSingle) rect.Inflate(-kBorderWidth, -kBorderWidth);
}

// The base runs first; on removal both collection pointers are compared, so one collection used
// for wallpapers and custom images is cleared from both.
void TkxAdvancedCustomControl::Notification(TComponent* component, TOperation operation) {
  TkxCustomControl::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == FWallpapers) FWallpapers = nullptr;
  if (component == FCustomImages) FCustomImages = nullptr;
}

// The base result is replaced, not narrowed, by the content rectangle, so aligned children always
// sit inside the border.
void TkxAdvancedCustomControl::AdjustClientRect(TRect& rect) {
  TkxCustomControl::AdjustClientRect(rect);
  GetContentRect(rect);
}

// WS_CLIPCHILDREN keeps the control's own painting out of child windows such as the scroll bars
// and the grip.
void TkxAdvancedCustomControl::CreateParams(TCreateParams& params) {
  TkxCustomControl::CreateParams(params);
  params.Style |= WS_CLIPCHILDREN;
}

void TkxAdvancedCustomControl::DrawBorder(TCanvas* canvas, const TRect& rect) {
  if (FBorderStyle != kxbsSingle) return;
  // Windows 8 reports version 6.2, so any major version above 6, or 6 with a minor version of 2 or
  // more, counts.
  const bool win8 = WindowsMajorVersion() > 6 ||
                    (WindowsMajorVersion() == 6 && WindowsMinorVersion() >= 2);
  // Here the edit border is drawn with the inner rectangle excluded from the clip, so only the
  // kBorderWidth frame is touched; TSavedCanvasDC restores the clip when the block ends.
  if (IsCustomStyle(this) || win8) {
    TSavedCanvasDC saved(canvas);
    TRect inner = rect;
    inner.Inflate(-kBorderWidth, -kBorderWidth);
    ExcludeClipRect(canvas->Handle(), inner.Left, inner.Top, inner.Right, inner.Bottom);
    DrawEditBorder(canvas, rect, kxsNormal, this);
  } else {
    DrawFlatBorder(canvas, rect, this);
  }
}

// The layers go bottom to top: background, custom background image, wallpaper, border, content,
// over-content image.
void TkxAdvancedCustomControl::DrawControl(TCanvas* canvas, TkxsCtrlState) {
  const TRect r(0, 0, Width(), Height());
  const TRect p = PaintArea();
  const double scale = FScaleFactor;
  const bool wallpaper = FWallpapers && FWallpapers->IsIndexAvailable(FWallpaperIndex);
  const bool background =
      FCustomImages && FCustomImages->IsIndexAvailable(FCustomBackgroundImageIndex);
  // A solidly drawn wallpaper wins over everything else, then a solid custom background image;
  // either one replaces the background style entirely, and the other images are not drawn beneath
  // it.
  if (wallpaper && FWallpapers->IsSolidDrawing(FWallpaperIndex)) {
    FWallpapers->Draw(canvas, p, FWallpaperIndex, scale);
  } else if (background && FCustomImages->IsSolidDrawing(FCustomBackgroundImageIndex)) {
    FCustomImages->Draw(canvas, p, FCustomBackgroundImageIndex, scale);
  } else {
    switch (FBackgroundStyle) {
      case kxbgsColor: {
        // Under a custom style with client styling the style's edit colour replaces Color.
        TColor c = Color();
        if (IsCustomStyle(this) && StyleElements().Contains(seClient))
          c = GetEditColor(kxsNormal, this);
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(c);
        // The fill covers the whole control r, border area included, while every image is drawn
        // into PaintArea p, which excludes the border and, in the scrolling control, the visible
        // bars.
        canvas->FillRect(r);
        break;
      }
      case kxbgsFormBackground: DrawFormBackground(canvas, r, this); break;
      case kxbgsTransparent: break;  // the captured parent image already lies beneath
    }
    if (background) FCustomImages->Draw(canvas, p, FCustomBackgroundImageIndex, scale);
    if (wallpaper) FWallpapers->Draw(canvas, p, FWallpaperIndex, scale);
  }
  // The border is drawn after the background so that a fill or image cannot cover the frame.
  DrawBorder(canvas, r);
  // HasContent defaults to true; the list box returns false while it has no items, so DrawContent
  // is not called.
  if (HasContent()) DrawContent(canvas, p);
  if (FCustomImages && FCustomImages->IsIndexAvailable(FCustomOverContentImageIndex))
    FCustomImages->Draw(canvas, p, FCustomOverContentImageIndex, scale);
}

// ---- TkxAdvancedScrollingControl ---------------------------------------------------------------

TkxAdvancedScrollingControl::TkxAdvancedScrollingControl(TComponent* owner)
    : TkxAdvancedCustomControl(owner) {
  // The constructor only adds the touch options; it creates no scroll bars, since descendants make
  // them on demand.
  InitTouch();
}

// After BeforeDestruction the pointers are already null, so this call deletes nothing then; it
// still frees the bars when the object is destroyed by another path.
TkxAdvancedScrollingControl::~TkxAdvancedScrollingControl() { FreeBars(); }

void TkxAdvancedScrollingControl::BeforeDestruction() {
  // The bars go before the framework frees the remaining children.
  FreeBars();
  TkxAdvancedCustomControl::BeforeDestruction();
}

// Each pointer is nulled right after its delete, so a second call, UpdateScrollBars and PaintArea
// all see the part as gone.
void TkxAdvancedScrollingControl::FreeBars() {
  delete FVertScrollBar;
  FVertScrollBar = nullptr;
  delete FHorzScrollBar;
  FHorzScrollBar = nullptr;
  delete FScrollGrip;
  FScrollGrip = nullptr;
}

void TkxAdvancedScrollingControl::InitTouch() {
  TTouchManager* touch = Touch();
  if (!touch) return;
  // Read, extend and write back, so options and gestures already set on the touch manager are
  // kept.
  TInteractiveGestureOptions options = touch->InteractiveGestureOptions();
  options.Include(igoPanSingleFingerVertical);
  options.Include(igoPanInertia);
  touch->SetInteractiveGestureOptions(options);
  TInteractiveGestures gestures = touch->InteractiveGestures();
  gestures.Include(igPan);
  gestures.Include(igPressAndTap);
  touch->SetInteractiveGestures(gestures);
}

int TkxAdvancedScrollingControl::ScrollBarSize() const {
  // In popup mode the owner's pixel density is used, so the bars match the control the popup
  // belongs to.
  const TControl* source = FPopupMode && FPopupOwner ? FPopupOwner : this;
  return GetSystemMetricsForDpi(SM_CYHSCROLL, UINT(source->CurrentPPI()));
}

void TkxAdvancedScrollingControl::SetBorderStyle(TkxBorderStyle value) {
  if (FBorderStyle == value) return;
  TkxAdvancedCustomControl::SetBorderStyle(value);
  UpdateScrollBars();
}

// Example: content (2, 2, 198, 148), t = 17, both bars, left to right: the vertical bar is at
// (181, 2) and is 17 × 129, the horizontal bar is at (2, 131) and is 179 × 17, and the grip fills
// (181, 131) at 17 × 17; right to left, the vertical bar and the grip move to x = 2 and the
// horizontal bar starts at x = 19.
void TkxAdvancedScrollingControl::UpdateScrollBars() {
  const TRect r = ContentRect();
  const int t = ScrollBarSize();
  const bool rtl = IsBiDiRightToLeft();
  if (FVertScrollBar) {
    const int h = r.Height() - (FHorzScrollBar ? t : 0);
    FVertScrollBar->SetBounds(rtl ? r.Left : r.Right - t, r.Top, t, h);
  }
  if (FHorzScrollBar) {
    const int w = r.Width() - (FVertScrollBar ? t : 0);
    FHorzScrollBar->SetBounds(r.Left + (rtl && FVertScrollBar ? t : 0), r.Bottom - t, w, t);
  }
  if (FVertScrollBar && FHorzScrollBar) {
    if (!FScrollGrip) {
      // The grip has no owner, only this parent; it is freed here when a bar goes away, or by
      // FreeBars.
      FScrollGrip = new TkxPanel(nullptr);
      FScrollGrip->SetParent(this);
    }
    FScrollGrip->SetBounds(rtl ? r.Left : r.Right - t, r.Bottom - t, t, t);
  } else if (FScrollGrip) {
    delete FScrollGrip;
    FScrollGrip = nullptr;
  }
}

// The bar is hidden while it is parented and placed, and is shown only after UpdateScrollBars has
// sized it and shortened any horizontal bar.
void TkxAdvancedScrollingControl::CreateVertScrollBar() {
  if (FVertScrollBar) return;
  auto* bar = new TkxScrollBar(nullptr);
  bar->SetVisible(false);
  bar->SetKind(sbVertical);
  bar->SetParent(this);
  bar->SetOnChange(TNotifyEvent(this, &TkxAdvancedScrollingControl::VertScrollChanged));
  FVertScrollBar = bar;
  // This also shortens an existing horizontal bar by t and adds the grip between them.
  UpdateScrollBars();
  bar->SetVisible(true);
  RePaintControl();
}

void TkxAdvancedScrollingControl::FreeVertScrollBar() {
  if (!FVertScrollBar) return;
  delete FVertScrollBar;
  FVertScrollBar = nullptr;
  UpdateScrollBars();
  RePaintControl();
}

void TkxAdvancedScrollingControl::SetVertScrollInfo(int min, int max, int position, int page) {
  if (!FVertScrollBar) return;
  // FChangingScrollInfo stays set until the method returns, so the OnChange events these writes
  // raise are ignored by VertScrollChanged in descendants such as the list box.
  TFlagScope changing(FChangingScrollInfo);
  // A page larger than the new range would be refused by the bar.
  if (max < FVertScrollBar->PageSize()) FVertScrollBar->SetPageSize(0);
  // std::clamp needs lo ≤ hi, so the upper bound is at least min: with min 0 and max −5 the
  // position becomes 0.
  FVertScrollBar->SetParams(std::clamp(position, min, std::max(min, max)), min, max);
  // The page is written only after the new range is in place; the bar may then refuse it when it
  // exceeds the range.
  FVertScrollBar->SetPageSize(page);
  // Under a custom style the bar is invalidated so its styled look follows the new values; this is
  // skipped while loading.
  if (IsCustomStyle(this) && !Loading()) FVertScrollBar->Invalidate();
}

TRect TkxAdvancedScrollingControl::PaintArea() const {
  TRect p = ContentRect();
  // Example: content (2, 2, 198, 148) with a visible 17-pixel vertical bar gives (2, 2, 181, 148)
  // left to right and (19, 2, 198, 148) right to left.
  if (FVertScrollBar && FVertScrollBar->Visible()) {
    if (IsBiDiRightToLeft()) p.Left += FVertScrollBar->Width();
    else p.Right -= FVertScrollBar->Width();
  }
  if (FHorzScrollBar && FHorzScrollBar->Visible()) p.Bottom -= FHorzScrollBar->Height();
  return p;
}

void TkxAdvancedScrollingControl::WMSize(TMessage& message) {
  TkxAdvancedCustomControl::WMSize(message);
  UpdateScrollBars();
}

void TkxAdvancedScrollingControl::Dispatch(TMessage& m) {
  // Only CM_GESTURE events that OnGesture left with a zero result are handled here.
  TkxAdvancedCustomControl::Dispatch(m);  // OnGesture first
  if (m.Msg != CM_GESTURE || m.Result != 0) return;
  const auto* info = reinterpret_cast<const TGestureEventInfo*>(m.LParam);
  // Without a bar there is nothing to pan: the gesture goes on to the parent (and, when nobody
  // takes it, the finger drives the mouse).
  if (!info || info->GestureID != igiPan || !ControlTakesGesture(this, igiPan) ||
      (!FVertScrollBar && !FHorzScrollBar))
    return;
  // Every event after the first, the final gfEnd included, is treated as a move.
  if (info->Flags.Contains(gfBegin))
    PanBegin(info->Location);
  else
    PanMove(info->Location);
  // A result of 1 marks the gesture handled, so it goes no further.
  m.Result = 1;
}

// The coordinate along the driven bar is recorded: Y while a vertical bar exists, else X, which is
// the same choice PanMove makes.
void TkxAdvancedScrollingControl::PanBegin(TPoint p) {
  FTouchBegin = FVertScrollBar ? p.Y : p.X;
  FTouchEnd = FTouchBegin;
}

// Example: FTouchEnd 200 and a finger now at 170 move the bar's position up by 30, so the content
// follows the finger upwards; FTouchEnd then becomes 170 for the next move.
void TkxAdvancedScrollingControl::PanMove(TPoint p) {
  TScrollBar* bar = FVertScrollBar ? FVertScrollBar : FHorzScrollBar;
  const int now = FVertScrollBar ? p.Y : p.X;
  if (bar) bar->SetPosition(bar->Position() + (FTouchEnd - now));
  FTouchEnd = now;
}

// ---- class metadata ------------------------------------------------------------------------------

const TClass TkxAdvancedCustomControl::Class = TClass::Define<TkxAdvancedCustomControl,
                                                              TkxCustomControl>(
    u"TkxAdvancedCustomControl", [](auto& c) {
      using T = TkxAdvancedCustomControl;
      // Each default equals the field's initial value in the header, so only values that differ
      // from it are stored.
      c.Property(u"BorderStyle", &T::BorderStyle, &T::SetBorderStyle).Default(kxbsSingle);
      c.Property(u"BackgroundStyle", &T::BackgroundStyle, &T::SetBackgroundStyle)
          .Default(kxbgsColor);
      c.Property(u"CustomImages", &T::CustomImages, &T::SetCustomImages);
      c.Property(u"Wallpapers", &T::Wallpapers, &T::SetWallpapers);
      c.Property(u"WallpaperIndex", &T::WallpaperIndex, &T::SetWallpaperIndex).Default(-1);
      c.Property(u"CustomBackgroundImageIndex", &T::CustomBackgroundImageIndex,
                 &T::SetCustomBackgroundImageIndex)
          .Default(-1);
      c.Property(u"CustomOverContentImageIndex", &T::CustomOverContentImageIndex,
                 &T::SetCustomOverContentImageIndex)
          .Default(-1);
      c.Property(u"CustomSelectionImageIndex", &T::CustomSelectionImageIndex,
                 &T::SetCustomSelectionImageIndex)
          .Default(-1);
      c.Property(u"CustomFocusedSelectionImageIndex", &T::CustomFocusedSelectionImageIndex,
                 &T::SetCustomFocusedSelectionImageIndex)
          .Default(-1);
    });

// The scrolling base publishes no properties of its own; it inherits those listed above.
const TClass TkxAdvancedScrollingControl::Class =
    TClass::Define<TkxAdvancedScrollingControl, TkxAdvancedCustomControl>(
        u"TkxAdvancedScrollingControl");

}  // namespace kx
