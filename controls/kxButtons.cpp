// Behaviour of the library's buttons: TkxCustomButtonControl (mouse, keyboard, repeat, groups,
// drop-downs), TkxButton (default and cancel buttons, modal results, per-state images and
// the non-painting property logic) and TkxButtonColorOptions. TkxButton's paint is in
// kxButtonPaint.cpp.
#include "controls/kxButtons.h"

#include "controls/kxButtonDropDownPart.h"
#include "controls/kxGalleryMenu.h"

#include "draw/kxButtonLayout.h"
#include "draw/kxStyleUtils.h"
#include "draw/kxStyledPaintText.h"
#include "host/access/Accessible.h"
#include "host/win/WinEvent.h"
#include "host/graphics/Canvas.h"
#include "host/graphics/GraphicsObjects.h"
#include "host/rtl/Assert.h"
#include "images/kxImageCollection.h"
#include "host/graphics/ImgList.h"
#include "host/rtl/ScopeGuards.h"
#include "host/vcl/ActnList.h"
#include "host/vcl/Application.h"
#include "host/vcl/ControlMessages.h"
#include "host/vcl/Forms.h"
#include "host/vcl/Menus.h"
#include "host/vcl/Timers.h"
#include "host/win/WinUser.h"

namespace kx {

using namespace vcl;

namespace {

bool Loading(const TComponent* c) { return c->ComponentState().Contains(csLoading); }
bool Designing(const TComponent* c) { return c->ComponentState().Contains(csDesigning); }
// Lets notifications and cancels skip repainting while this control is itself being torn down.
bool BeingDestroyed(const TComponent* c) { return c->ComponentState().Contains(csDestroying); }

}  // namespace

// ---- TkxButtonColorOptions -------------------------------------------------------------------

TPersistent* TkxButtonColorOptions::GetOwner() const { return FControl; }

// Any other source type falls through to TPersistent::Assign; a matching source has every state
// colour, the frame width and the style-colour flag copied through the public setters, all inside
// one CopyWithOneChange call.
void TkxButtonColorOptions::Assign(TPersistent* source) {
  auto* s = dynamic_cast<TkxButtonColorOptions*>(source);
  if (!s) {
    TPersistent::Assign(source);
    return;
  }
  CopyWithOneChange([this, s] {
    SetNormalColor(s->FNormalColor);
    SetHotColor(s->FHotColor);
    SetPressedColor(s->FPressedColor);
    SetFocusedColor(s->FFocusedColor);
    SetDisabledColor(s->FDisabledColor);
    SetFrameNormalColor(s->FFrameNormalColor);
    SetFrameHotColor(s->FFrameHotColor);
    SetFramePressedColor(s->FFramePressedColor);
    SetFrameFocusedColor(s->FFrameFocusedColor);
    SetFrameDisabledColor(s->FFrameDisabledColor);
    SetFrameWidth(s->FFrameWidth);
    SetFontNormalColor(s->FFontNormalColor);
    SetFontHotColor(s->FFontHotColor);
    SetFontPressedColor(s->FFontPressedColor);
    SetFontFocusedColor(s->FFontFocusedColor);
    SetFontDisabledColor(s->FFontDisabledColor);
    SetTitleFontNormalColor(s->FTitleFontNormalColor);
    SetTitleFontHotColor(s->FTitleFontHotColor);
    SetTitleFontPressedColor(s->FTitleFontPressedColor);
    SetTitleFontFocusedColor(s->FTitleFontFocusedColor);
    SetTitleFontDisabledColor(s->FTitleFontDisabledColor);
    SetStyleColors(s->FStyleColors);
  });
}

// With StyleColors on, the stored colour is translated through ColorToStyleColor against the
// owning control; with it off, the colour is returned unchanged.
TColor TkxButtonColorOptions::MapColor(TColor color) const {
  return FStyleColors ? ColorToStyleColor(color, FControl) : color;
}

namespace {
// Picks one of five colours by state and then maps it; every state other than hot, pressed,
// focused and disabled, including normal, takes n. For example, kxsPressed with p = clBtnShadow
// returns MapColor(clBtnShadow).
template <class O>
TColor ByState(const O& o, TkxsCtrlState state, TColor n, TColor h, TColor p, TColor f,
               TColor d) {
  switch (state) {
    case kxsHot: return o.MapColor(h);
    case kxsPressed: return o.MapColor(p);
    case kxsFocused: return o.MapColor(f);
    case kxsDisabled: return o.MapColor(d);
    default: return o.MapColor(n);
  }
}
}  // namespace

// Reads FState, the state stored in the options object itself, not a state asked of the control at
// call time.
TColor TkxButtonColorOptions::GetColor() const {
  return ByState(*this, FState, FNormalColor, FHotColor, FPressedColor, FFocusedColor,
                 FDisabledColor);
}
TColor TkxButtonColorOptions::GetFrameColor() const {
  return ByState(*this, FState, FFrameNormalColor, FFrameHotColor, FFramePressedColor,
                 FFrameFocusedColor, FFrameDisabledColor);
}
// The default disabled text colour (the button shadow) stands for "disabled button text": a
// custom style's shadow is a frame colour that may lie close to its button face (dark styles),
// so with style colours the style's own disabled button text is taken for it. A colour chosen
// by the user is mapped as it is.
namespace {
// For example, with StyleColors on, a custom style active and the font colour left at clBtnShadow,
// the style's disabled button text colour is returned. With the user's clGray, the result is
// MapColor(clGray).
TColor DisabledTextColor(const TkxButtonColorOptions& o, TColor color) {
  if (o.StyleColors() && color == clBtnShadow && IsCustomStyle(o.FControl))
    return GetButtonTextColor(kxsDisabled, o.FControl);
  return o.MapColor(color);
}
}  // namespace
TColor TkxButtonColorOptions::GetFontColor() const {
  // Disabled is handled before ByState, so the disabled colour goes through the special mapping
  // and ByState below only sees the other states.
  if (FState == kxsDisabled) return DisabledTextColor(*this, FFontDisabledColor);
  return ByState(*this, FState, FFontNormalColor, FFontHotColor, FFontPressedColor,
                 FFontFocusedColor, FFontDisabledColor);
}
TColor TkxButtonColorOptions::GetTitleFontColor() const {
  // Same rule as the caption font colour, applied to the separate title font colours.
  if (FState == kxsDisabled) return DisabledTextColor(*this, FTitleFontDisabledColor);
  return ByState(*this, FState, FTitleFontNormalColor, FTitleFontHotColor,
                 FTitleFontPressedColor, FTitleFontFocusedColor, FTitleFontDisabledColor);
}

// ---- TkxCustomButtonControl: life -----------------------------------------------------------

TkxCustomButtonControl::TkxCustomButtonControl(TComponent* owner)
    : TkxCustomActiveControl(owner) {
  // Lets the caption follow the component name while designing, as the host's csSetCaption flag
  // does.
  FControlStyle.Include(csSetCaption);
  // These three values match the defaults registered for TkxButton in the class metadata below.
  FTabStop = true;
  FWidth = 100;
  FHeight = 35;
  // The glow effect is owned here, gets a back pointer to this control, and reports its changes
  // through GlowChanged.
  FGlowEffect = std::make_unique<TkxButtonGlowEffect>();
  FGlowEffect->FControl = this;
  FGlowEffect->SetOnChange(TNotifyEvent(this, &TkxCustomButtonControl::GlowChanged));
  // The change link is handed to ReplaceImageList in SetImages, which ties image-list changes to
  // ImageListChanged.
  FImageChangeLink = std::make_unique<TChangeLink>();
  FImageChangeLink->SetOnChange(TNotifyEvent(this, &TkxCustomButtonControl::ImageListChanged));
}

namespace {

// The gallery menu's close and change hooks go to the button that opens it (a menu may be
// shared by several buttons); a button takes back only hooks that are its own.
void AttachGalleryHooks(TkxGalleryMenu* menu, const TNotifyEvent& changed,
                        const TNotifyEvent& closed) {
  // Overwrites whatever hooks the menu held, so the most recent attacher receives the menu's
  // change and close events.
  menu->OnInternalChange = changed;
  menu->OnInternalMenuClose = closed;
}

void DetachGalleryHooks(TkxGalleryMenu* menu, const TNotifyEvent& changed,
                        const TNotifyEvent& closed) {
  // Each hook is compared with this button's own event, so hooks held by another button that
  // shares the menu survive.
  if (menu->OnInternalChange == changed) menu->OnInternalChange = nullptr;
  if (menu->OnInternalMenuClose == closed) menu->OnInternalMenuClose = nullptr;
}

}  // namespace

TkxCustomButtonControl::~TkxCustomButtonControl() {
  // Resetting the token first makes every weak_ptr copy taken by a method further up the stack
  // report expired, so those methods stop touching this object.
  FLifeToken.reset();
  // A gallery this button opened closes first (its window is owned by the button's), and
  // the menu forgets the button's hooks.
  if (FGalleryMenu) {
    DetachGalleryHooks(FGalleryMenu, TNotifyEvent(this, &TkxCustomButtonControl::GalleryChanged),
                       TNotifyEvent(this, &TkxCustomButtonControl::GalleryClosed));
    // Hides the gallery only when this button is its current control; a gallery opened by another
    // button stays open.
    if (FGalleryMenu->Control() == this) FGalleryMenu->Hide();
  }
  // Both the repeat timer and the menu tracking timer are stopped, so neither can tick into a
  // destroyed control.
  StopRepeatClick();
  if (HandleAllocated()) KillTimer(Handle(), kMenuTrackingTimer);
  // The change link leaves the image list as it is freed.
}

void TkxCustomButtonControl::GlowChanged(TObject*) {
  // Changes that arrive while properties are being loaded do not repaint.
  if (Loading(this)) return;
  PaintInputChanged();
  RePaintControl();
}

void TkxCustomButtonControl::ImageListChanged(TObject*) {
  if (Loading(this)) return;
  PaintInputChanged();
  RePaintControl();
}

// ---- property setters -------------------------------------------------------------------------

namespace {
// Stores a changed value; true when it changed.
template <class T>
bool StoreValue(T& field, T value) {
  // Returning false on an equal value lets each setter skip a repaint that would change nothing.
  if (field == value) return false;
  field = value;
  return true;
}
}  // namespace

// Generates Set<Name>, which stores into F<Name> and repaints only on a real change; SetMargin(4)
// while FMargin is already 4 does nothing.
#define KX_REPAINTING_SETTER(Class, Name, Type)       \
  void Class::Set##Name(Type value) {                 \
    if (StoreValue(F##Name, value)) RePaintControl(); \
  }

KX_REPAINTING_SETTER(TkxCustomButtonControl, Layout, TButtonLayout)
KX_REPAINTING_SETTER(TkxCustomButtonControl, Margin, int)
KX_REPAINTING_SETTER(TkxCustomButtonControl, Spacing, int)
KX_REPAINTING_SETTER(TkxCustomButtonControl, ImageIndex, int)
KX_REPAINTING_SETTER(TkxCustomButtonControl, WordWrap, bool)
KX_REPAINTING_SETTER(TkxCustomButtonControl, ArrowPosition, TkxArrowPosition)
KX_REPAINTING_SETTER(TkxCustomButtonControl, ArrowDirection, TkxButtonArrowDirection)
KX_REPAINTING_SETTER(TkxCustomButtonControl, ToggleMode, bool)
KX_REPAINTING_SETTER(TkxCustomButtonControl, CustomDropDown, bool)
KX_REPAINTING_SETTER(TkxCustomButtonControl, ShowMenuArrow, bool)
KX_REPAINTING_SETTER(TkxCustomButtonControl, SplitButton, bool)
KX_REPAINTING_SETTER(TkxCustomButtonControl, ImageGlow, bool)
KX_REPAINTING_SETTER(TkxCustomButtonControl, ShowFocusRect, bool)

void TkxCustomButtonControl::SetCaptionCenterAlignment(bool value) {
  // The centring flag is also one of the glow inputs compared in GlowRequest, so it goes through
  // PaintInputChanged as well as a repaint.
  if (!StoreValue(FCaptionCenterAlignment, value)) return;
  PaintInputChanged();
  RePaintControl();
}

void TkxCustomButtonControl::SetRepeatClick(bool value) {
  // Stored unconditionally; turning repeat on starts nothing by itself, because the next press or
  // key hold starts the timer.
  FRepeatClick = value;
  if (!value) StopRepeatClick();
}

void TkxCustomButtonControl::SetRepeatClickInterval(int value) {
  // Clamped to at least 1, so 0 or -5 become 1; the value becomes the timer interval after the
  // first delayed tick.
  FRepeatClickInterval = value < 1 ? 1 : value;
}

void TkxCustomButtonControl::SetGroupIndex(int value) { FGroupIndex = value; }
void TkxCustomButtonControl::SetAllowAllUp(bool value) { FAllowAllUp = value; }

void TkxCustomButtonControl::SetGlowEffect(TkxButtonGlowEffect* value) {
  // Copies the settings of the given effect into the owned object and keeps no pointer to it; the
  // copy's change event then repaints through GlowChanged.
  FGlowEffect->Assign(value);
}

void TkxCustomButtonControl::SetCanFocused(bool value) {
  // CanFocused is mirrored into TabStop, and it also gates focusing on click, key handling, the
  // focused state and default-button behaviour.
  FCanFocused = value;
  SetTabStop(value);
}

void TkxCustomButtonControl::SetTransparentBackground(bool value) {
  // Compared with the field before the inherited setter runs, so the extra repaint happens only on
  // a real change.
  if (value == FTransparentBackground) return;
  TkxCustomActiveControl::SetTransparentBackground(value);
  RePaintControl();
}

void TkxCustomButtonControl::SetImages(TCustomImageList* value) {
  // When ReplaceImageList reports no change, neither PaintInputChanged nor a repaint runs.
  if (!ReplaceImageList(FImages, value, FImageChangeLink.get(), this)) return;
  PaintInputChanged();
  RePaintControl();
}

void TkxCustomButtonControl::SetDropDownMenu(TPopupMenu* value) {
  if (value == FDropDownMenu) return;
  // The free notification moves from the old menu to the new one, so Notification can clear the
  // pointer when the menu is freed.
  if (FDropDownMenu) FDropDownMenu->RemoveFreeNotification(this);
  FDropDownMenu = value;
  if (FDropDownMenu) FDropDownMenu->FreeNotification(this);
  RePaintControl();
}

void TkxCustomButtonControl::Notification(TComponent* component, TOperation operation) {
  TkxCustomActiveControl::Notification(component, operation);
  if (operation != opRemove) return;
  // Each of the three referenced components is checked separately; a cleared pointer leads to a
  // repaint only while this control is not being destroyed.
  if (component == FImages) {
    // The list being freed has let go of the change link already.
    FImages = nullptr;
    PaintInputChanged();
    if (!BeingDestroyed(this)) RePaintControl();
  }
  if (component == FDropDownMenu) {
    FDropDownMenu = nullptr;
    if (!BeingDestroyed(this)) RePaintControl();
  }
  if (component == FGalleryMenu) {
    // A menu freed while open takes its tracking with it.
    FGalleryMenu = nullptr;
    // A menu freed while tracking leaves the press flags set, so EndGalleryTracking clears them
    // and repaints; otherwise a plain repaint reflects the lost menu.
    if (FMenuTracking && !BeingDestroyed(this)) EndGalleryTracking();
    else if (!BeingDestroyed(this)) RePaintControl();
  }
}

void TkxCustomButtonControl::SetGalleryMenu(TkxGalleryMenu* value) {
  if (value == FGalleryMenu) return;
  // The old menu loses only this button's hooks and its free notification before the pointer is
  // replaced.
  if (FGalleryMenu) {
    DetachGalleryHooks(FGalleryMenu, TNotifyEvent(this, &TkxCustomButtonControl::GalleryChanged),
                       TNotifyEvent(this, &TkxCustomButtonControl::GalleryClosed));
    FGalleryMenu->RemoveFreeNotification(this);
  }
  FGalleryMenu = value;
  if (FGalleryMenu) {
    // Taken only when no other button holds them; the opener takes them on each opening.
    if (!FGalleryMenu->OnInternalMenuClose)
      AttachGalleryHooks(FGalleryMenu, TNotifyEvent(this, &TkxCustomButtonControl::GalleryChanged),
                         TNotifyEvent(this, &TkxCustomButtonControl::GalleryClosed));
    FGalleryMenu->FreeNotification(this);
  }
  RePaintControl();
}


// Menu changes can alter what the button paints, such as a gallery image or caption, so the button
// repaints except while loading.
void TkxCustomButtonControl::GalleryChanged(TObject*) {
  if (!Loading(this)) RePaintControl();
}

void TkxCustomButtonControl::GalleryClosed(TObject*) { EndGalleryTracking(); }

// Clears all four press and menu flags, repaints, then records the resulting state as the baseline
// for the next state comparison.
void TkxCustomButtonControl::EndGalleryTracking() {
  FPressed = false;
  FIsDown = false;
  FMenuDroppedDown = false;
  FMenuTracking = false;
  RePaintControl();
  FOldCtrlState = GetCtrlState();
}

bool TkxCustomButtonControl::ShowGalleryMenu(bool AArrowPart) {
  (void)AArrowPart;
  if (!FGalleryMenu) return false;
  // Popping the menu up can run handlers that free this button, which is why the token is checked
  // before the menu is read again.
  std::weak_ptr<bool> alive = FLifeToken;
  FGalleryMenu->SetScaleFactor(FScaleFactor);
  FGalleryMenu->SetControl(this);
  AttachGalleryHooks(FGalleryMenu, TNotifyEvent(this, &TkxCustomButtonControl::GalleryChanged),
                     TNotifyEvent(this, &TkxCustomButtonControl::GalleryClosed));
  // The menu is placed against the button's client rectangle in screen coordinates, from the top
  // or right only when either option is set.
  const TRect r = ClientToScreen(ClientRect());
  if (FShowGalleryMenuFromTop || FShowGalleryMenuFromRight)
    FGalleryMenu->PopupFromRectExt(r, FShowGalleryMenuFromTop, FShowGalleryMenuFromRight);
  else
    FGalleryMenu->PopupFromRect(r);
  // Reports success only when the button survived, still has a gallery menu and that menu is open;
  // OpenDropDown resets the drop-down flags on false.
  return !alive.expired() && FGalleryMenu && FGalleryMenu->IsOpen();
}

void TkxCustomButtonControl::ChangeScale(int M, int D, bool isDpiChange) {
  TkxCustomActiveControl::ChangeScale(M, D, isDpiChange);
  // For example, moving from 96 to 144 DPI scales a split width of 16 to MulDiv(16, 144, 96) = 24.
  FSplitWidth = MulDiv(FSplitWidth, M, D);
  PaintInputChanged();
}

// ---- state ---------------------------------------------------------------------------------------

bool TkxCustomButtonControl::HasDropDown() const {
  // Any one of a popup menu, a gallery menu or a custom drop-down makes the button a drop-down
  // button.
  return FDropDownMenu || FGalleryMenu || FCustomDropDown;
}

TRect TkxCustomButtonControl::SplitRect() const {
  // Only a split button that has a drop-down has an arrow part; otherwise an empty rectangle is
  // returned, so InSplitPart is always false.
  if (!FSplitButton || !HasDropDown()) return TRect();
  return DropDownParts(DropDownPartOptionsOf(this)).Split;
}

bool TkxCustomButtonControl::InSplitPart(int x, int y) const {
  // The far edges of the button are outside it.
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return false;
  // For example, on a 100-pixel-wide button, x = 100 is rejected before the split rectangle is
  // consulted.
  return SplitRect().Contains(TPoint{x, y});
}

TkxsCtrlState TkxCustomButtonControl::GetCtrlState() {
  // Order matters here: a latched FDown shows pressed even when the button is disabled, and an
  // open menu shows hot rather than pressed.
  if (FDown) return kxsPressed;
  if (!Enabled()) return kxsDisabled;
  if (FMenuDroppedDown) return kxsHot;
  // A mouse press counts as pressed only while the cursor is inside, so dragging off a held button
  // shows it as focused or normal until it comes back.
  if ((FMouseIn && FPressed) || FIsDown) return kxsPressed;
  if (FMouseIn) return kxsHot;
  if (Focused() && FCanFocused) return kxsFocused;
  return kxsNormal;
}

bool TkxCustomButtonControl::GetGlowParams(TkxsCtrlState state, TkxGlowParams& params) {
  return FGlowEffect->GetStateParams(state, params);
}

bool TkxCustomButtonControl::CanAnimate() {
  // Animation is suppressed during any press, latch or menu state, so a state change there
  // repaints at once.
  if (FPressed || FDown || FIsDown || FMenuDroppedDown || FMenuTracking) return false;
  return TkxCustomActiveControl::CanAnimate();
}

void TkxCustomButtonControl::DoMouseEnter() {
  // Back over the button while still held: repeating resumes.
  if (FPressed && FRepeatClick && !FRepeatClickTimer) StartRepeatClick();
  TkxCustomActiveControl::DoMouseEnter();
}

void TkxCustomButtonControl::DoMouseLeave() {
  if (FPressed) StopRepeatClick();
  TkxCustomActiveControl::DoMouseLeave();
}

// ---- clicking -------------------------------------------------------------------------------------

void TkxCustomButtonControl::ButtonClick() {
  // The designing and loading checks keep streamed values such as Down from firing clicks.
  if (FDisableClick || Designing(this) || Loading(this)) return;
  // An action runs in place of OnClick, unless OnClick is the action's own handler.
  if (!ExecuteLinkedAction(FOnClick)) FOnClick(this);
}

void TkxCustomButtonControl::ActionChange(TObject* sender, bool checkDefaults) {
  TkxCustomActiveControl::ActionChange(sender, checkDefaults);
  // Only a TCustomAction supplies images; other senders get just the inherited handling.
  auto* action = dynamic_cast<TCustomAction*>(sender);
  if (!action) return;
  TCustomImageList* images = action->Images();
  int index = action->ImageIndex();
  // An invalid index leaves both images and index as they are; for example, index 5 in a list of 5
  // images is rejected.
  if (!images || index < 0 || index >= images->Count()) return;
  if (FUseImagesFromAction) SetImages(images);
  if (FUseImageIndexFromAction) SetImageIndex(index);
  RePaintControl();
}

// Going down or coming up always repaints, raises an accessibility state change, resets the
// baseline state and, for a group button going down, raises the group's other buttons.
void TkxCustomButtonControl::SetDown(bool value) {
  if (value == FDown) return;
  if (Animation()) StopTransition();
  FDown = value;
  RePaintControl();
  if (HandleAllocated()) NotifyWinEvent(EVENT_OBJECT_STATECHANGE, Handle(), OBJID_CLIENT, CHILDID_SELF);
  FOldCtrlState = GetCtrlState();
  if (FGroupIndex > 0 && FDown) {
    // Raising siblings can run their clicks, which may free this button.
    std::weak_ptr<bool> alive = FLifeToken;
    UpdateGroup();
    if (alive.expired()) return;
  }
  if (Designing(this) || Loading(this)) return;
  // A click fires on going down, or on coming up only when FMustDoUp marks a release the user
  // asked for; a sibling raised by UpdateGroup with FMustDoUp clear does not click.
  if (FDown || FMustDoUp) ButtonClick();
}

// ---- repeat ---------------------------------------------------------------------------------------

void TkxCustomButtonControl::StartRepeatClick() {
  // Any earlier timer is dropped first. The first tick only swaps the delay kRepeatClickDelay for
  // FRepeatClickInterval, so clicks begin one delay after the press and then follow at the
  // interval.
  StopRepeatClick();
  FRepeatClickTimer = std::make_unique<TTimer>(nullptr);
  FRepeatClickTimer->SetInterval(kRepeatClickDelay);
  FRepeatClickTimer->SetOnTimer(TNotifyEvent(this, &TkxCustomButtonControl::RepeatTimerTick));
  FRepeatFirstTick = true;
  FRepeatClickTimer->SetEnabled(true);
}

void TkxCustomButtonControl::StopRepeatClick() {
  if (!FRepeatClickTimer) return;
  FRepeatClickTimer->SetEnabled(false);
  // A tick that is running (its ButtonClick stopped the repeat) frees the timer once it is
  // done with it.
  if (!FInRepeatClick) FRepeatClickTimer.reset();
}

void TkxCustomButtonControl::RepeatTimerTick(TObject*) {
  // Ignores a tick that arrives while an earlier tick's click is still running, or after the timer
  // was dropped.
  if (FInRepeatClick || !FRepeatClickTimer) return;
  // Repeating needs a press that still holds the button: without one (the press was lost
  // without a release), it stops.
  if (!(FPressed || FIsDown) || !Enabled() || !Visible()) {
    StopRepeatClick();
    return;
  }
  if (FRepeatFirstTick) {
    FRepeatFirstTick = false;
    FRepeatClickTimer->SetInterval(Cardinal(FRepeatClickInterval));
    return;
  }
  std::weak_ptr<bool> alive = FLifeToken;
  {
    FInRepeatClick = true;
    // The flag is restored only on a live object, because the click may have destroyed this
    // control.
    TFinally restore([this, &alive] {
      if (!alive.expired()) FInRepeatClick = false;
    });
    ButtonClick();
    if (alive.expired()) return;
  }
  // Stopped by the click: free the timer now that nothing of it is in use.
  if (FRepeatClickTimer && !FRepeatClickTimer->Enabled()) FRepeatClickTimer.reset();
}

// Ends a press, a key hold or a pending raise without a click. FIsDown is kept while a menu is
// tracking, so an open drop-down still shows the button as down.
void TkxCustomButtonControl::CancelPress() {
  StopRepeatClick();
  if (!FPressed && !FIsDown && !FMustDoUp) return;
  FPressed = false;
  if (!FMenuTracking) FIsDown = false;
  FMustDoUp = false;
  if (!BeingDestroyed(this)) RePaintControl();
}

// ---- glow caches ----------------------------------------------------------------------------------

void TkxCustomButtonControl::DrawGlyphAndCaption(TCanvas* canvas, const TkxButtonContentOptions& content,
                                                 TkxCaptionAlign align, TkxsCtrlState state, bool glowOn) {
  TkxGlowParams params;
  // Glow needs both the caller's glowOn and parameters from the glow effect for this state;
  // otherwise the plain drawing path is taken.
  if (glowOn && GetGlowParams(state, params)) {
    const TkxButtonContentGlow glow = GlowRequest(canvas, content, params);
    if (align == kxcaCentred)
      DrawButtonContentCentredWithGlow(canvas, content, glow);
    else
      DrawButtonContentWithGlow(canvas, content, glow);
  } else if (align == kxcaCentred) {
    DrawButtonContentCentred(canvas, content);
  } else {
    DrawButtonContent(canvas, content);
  }
}

// Collects every input that shapes the glow into TGlowInputs and compares them with the last
// stored set. For example, the same caption, font, size, images and state parameters give Rebuild
// false, and the cached text and image buffers are reused.
TkxButtonContentGlow TkxCustomButtonControl::GlowRequest(TCanvas* canvas,
                                                         const TkxButtonContentOptions& content,
                                                         const TkxGlowParams& params) {
  KX_ASSERT(canvas);
  TGlowInputs in;
  in.Caption = String(content.Text);
  in.Width = Width();
  in.Height = Height();
  in.GlowColor = params.Color;
  in.GlowSize = params.Size;
  in.GlowAlpha = params.Alpha;
  in.GlowOffset = params.Offset;
  in.Intensive = params.Intensive;
  in.Content = content.Rect;
  in.FontName = canvas->Font()->Name();
  in.FontHeight = canvas->Font()->Height();
  in.FontStyle = canvas->Font()->Style();
  in.ImageIndex = content.ImageIndex;
  in.Spacing = content.Spacing;
  in.Margin = content.Margin;
  in.Layout = content.Layout;
  in.Images = content.Images;
  // Without an image list, both image sizes enter the comparison as 0.
  in.ImagesWidth = content.Images ? content.Images->Width() : 0;
  in.ImagesHeight = content.Images ? content.Images->Height() : 0;
  in.Scale = content.Scale;
  in.WordWrap = content.WordWrap == kxwwWordWrap;
  in.CaptionCenter = FCaptionCenterAlignment;
  in.RightToLeft = content.Reading == kxroRightToLeft;
  in.GlyphGlow = FImageGlow;
  in.Enabled = content.Look == kxglEnabled;
  in.NoPrefix = content.Prefix == kxpmNoPrefix;
  TkxButtonContentGlow glow;
  glow.Params = params;
  glow.TextBuffer = &FGlowBuffer;
  glow.ImageBuffer = &FGlowImageBuffer;
  // FUpdateGlowBuffer forces one rebuild even when the inputs match, and it is cleared once the
  // request is built.
  glow.Rebuild = FUpdateGlowBuffer || !(in == FStoredGlow);
  glow.GlyphGlow = FImageGlow ? kxggGlow : kxggNone;
  FStoredGlow = std::move(in);
  FUpdateGlowBuffer = false;
  return glow;
}

// ---- drop-downs -----------------------------------------------------------------------------------

bool TkxCustomButtonControl::OpenDropDown(bool AArrowPart) {
  // The arrow part marks the menu as dropped; a non-split button shows its whole face held down.
  if (AArrowPart) FMenuDroppedDown = true;
  if (!FSplitButton) FIsDown = true;
  RePaintControl();
  // The main part of a split button is a plain button.
  if (FSplitButton && !AArrowPart) return true;
  FMenuTracking = true;
  FDropDownCall = true;
  std::weak_ptr<bool> alive = FLifeToken;
  if (FDropDownMenu) {
    // Repeating stops before the popup because the popup does not return until the menu closes.
    StopRepeatClick();
    TRect r = ClientToScreen(ClientRect());
    // The default anchor is the bottom-left. For example, for a button at screen
    // (200,100)-(300,135), paCenter gives (250,135), right alignment or right-to-left gives
    // (300,135), and a right arrow gives (300,100).
    TPoint at{r.Left, r.Bottom};
    if (FDropDownMenu->Alignment() == paCenter)
      at = {r.Left + r.Width() / 2, r.Bottom};
    else if (IsBiDiRightToLeft() || FDropDownMenu->Alignment() == paRight)
      at = {r.Right, r.Bottom};
    else if (FArrowDirection == TkxButtonArrowDirection::kxadRight)
      at = {r.Right, r.Top};
    FDropDownMenu->SetPopupComponent(this);
    // The host shows the menu modally and runs the chosen item before returning.
    FDropDownMenu->Popup(at.X, at.Y);
    // False tells callers the button was freed while the menu was up, and they stop at once.
    if (alive.expired()) return false;
    FMenuDroppedDown = false;
    FIsDown = false;
    FPressed = false;
    // Tracking stays on until the timer ticks, and while it is on MouseDown only marks the button
    // hot, so a click that arrives just after the menu closes does not press the button.
    if (HandleAllocated()) SetTimer(Handle(), kMenuTrackingTimer, kMenuTrackingDelay, nullptr);
    else FMenuTracking = false;
    FOldCtrlState = GetCtrlState();
    return true;
  }
  if (FGalleryMenu) {
    // The gallery stays open after this returns; tracking lasts until the menu's close hook calls
    // GalleryClosed.
    bool shown = ShowGalleryMenu(AArrowPart);
    if (alive.expired()) return false;
    if (!shown) {
      FMenuTracking = false;
      FMenuDroppedDown = false;
      FIsDown = false;
      RePaintControl();
    }
    return true;
  }
  if (FCustomDropDown) {
    // For a custom drop-down, tracking stays on until the handler's code calls CloseUp.
    RePaintControl();
    FOnDropDown(this);
    return !alive.expired();
  }
  return true;
}

void TkxCustomButtonControl::CloseUp(bool AAcceptChanges) {
  // Clears the same four flags as EndGalleryTracking before OnCloseUp runs, so the handler sees a
  // button that is already released.
  FPressed = false;
  FIsDown = false;
  FMenuDroppedDown = false;
  FMenuTracking = false;
  RePaintControl();
  FOldCtrlState = GetCtrlState();
  FOnCloseUp(this, AAcceptChanges);
}

// ---- mouse ------------------------------------------------------------------------------------------

void TkxCustomButtonControl::PressGroupOrToggle() {
  // When the button is already down and may be raised, FMustDoUp is set and SetDown(true) changes
  // nothing. For example, in toggle mode MouseUp then calls SetDown(false), which clicks because
  // FMustDoUp is set.
  if (FDown && (FAllowAllUp || FToggleMode)) FMustDoUp = true;
  SetDown(true);
}

void TkxCustomButtonControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  std::weak_ptr<bool> alive = FLifeToken;
  // The inherited handler may free the control, and only the left button presses.
  TkxCustomActiveControl::MouseDown(button, shift, x, y);
  if (alive.expired() || button != mbLeft) return;
  // During tracking, a press only marks the button hot, so it neither opens the menu again nor
  // starts a click.
  if (FMenuTracking) {
    FMouseIn = true;
    FOldCtrlState = kxsHot;
    return;
  }
  FDropDownCall = false;
  if (IsGroupOrToggle()) {
    PressGroupOrToggle();
    return;
  }
  FPressed = true;
  if (HasDropDown()) {
    // Only a split button hit inside its split rectangle opens the arrow part; a hit elsewhere is
    // treated as the main part.
    bool arrowPart = FSplitButton && InSplitPart(x, y);
    if (!OpenDropDown(arrowPart)) return;
  } else {
    RePaintControl();
  }
  // A drop-down that opened ends the press.
  if (FRepeatClick && FPressed && !FMenuTracking) StartRepeatClick();
}

void TkxCustomButtonControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  std::weak_ptr<bool> alive = FLifeToken;
  // Releases during tracking skip the click logic and only reach the inherited handler.
  if (button == mbLeft && !FMenuTracking) {
    if (IsGroupOrToggle()) {
      if (FMustDoUp) {
        SetDown(false);
        if (alive.expired()) return;
        FMustDoUp = false;
      }
    } else if (FPressed) {
      FPressed = false;
      RePaintControl();
      if (!FDown) StopRepeatClick();
      // The release point must lie inside the button, so releasing after dragging off (x = -3)
      // ends the press without a click.
      bool inside = x >= 0 && y >= 0 && x < Width() && y < Height();
      // A latched FDown button has already clicked on its press through SetDown.
      if (inside && !FDown) {
        ButtonClick();
        if (alive.expired()) return;
      }
    }
  }
  // The inherited handler runs last, after any click, and only when the button is still alive.
  TkxCustomActiveControl::MouseUp(button, shift, x, y);
}

// ---- keyboard --------------------------------------------------------------------------------------

void TkxCustomButtonControl::KeyDownSpace() {
  std::weak_ptr<bool> alive = FLifeToken;
  // Cleared so that KeyUpSpace can tell whether this key-down opened a drop-down, since
  // OpenDropDown sets the flag again.
  FDropDownCall = false;
  if (FToggleMode) {
    // In toggle mode, a button that is already down only arms FMustDoUp; KeyUpSpace then raises it
    // and clicks.
    if (FDown)
      FMustDoUp = true;
    else
      SetDown(true);
  } else if (!FDown || (FGroupIndex > 0 && FAllowAllUp)) {
    if (FGroupIndex > 0) {
      if (FDown && FAllowAllUp) FMustDoUp = true;
      SetDown(true);
    } else if (!FIsDown) {
      if (HasDropDown() && !FSplitButton) {
        // Pending messages are handled before the menu opens, and they may free the button.
        GetApplication()->ProcessMessages();
        if (alive.expired()) return;
        if (!OpenDropDown(false)) return;
        // A non-split drop-down clicks on key-down after opening; FDropDownCall stays set, so
        // KeyUpSpace does not click a second time.
        ButtonClick();
      } else {
        // A plain button only starts the hold here; the click comes on key-up.
        FIsDown = true;
        RePaintControl();
      }
    }
  }
  if (alive.expired()) return;
  // Repeating needs a key hold, and none starts while a menu is tracking.
  if (FRepeatClick && !FRepeatClickTimer && FIsDown && !FMenuTracking) StartRepeatClick();
}

void TkxCustomButtonControl::KeyUpSpace() {
  std::weak_ptr<bool> alive = FLifeToken;
  if (!FDown || (FGroupIndex > 0 && FAllowAllUp)) {
    if (FGroupIndex > 0 && FMustDoUp) {
      SetDown(false);
      if (alive.expired()) return;
      FMustDoUp = false;
    } else if (FGroupIndex == 0 && !FToggleMode && (!FGalleryMenu || FSplitButton)) {
      // Only a hold started by this key clicks: a drop-down that the key-down opened has
      // clicked already.
      bool held = FIsDown && !FDropDownCall;
      // While a menu is tracking, FIsDown stays set, so the open drop-down keeps the button drawn
      // down.
      if (!FMenuTracking) FIsDown = false;
      RePaintControl();
      StopRepeatClick();
      if (held) ButtonClick();
      if (alive.expired()) return;
    }
  }
  // Completes a toggle release that KeyDownSpace armed by setting FMustDoUp.
  if (FToggleMode && FDown && FMustDoUp) {
    SetDown(false);
    if (alive.expired()) return;
    FMustDoUp = false;
  }
}

// Unlike Space, Enter clicks a plain button on key-down; only group and toggle raises wait for
// KeyUpEnter.
void TkxCustomButtonControl::KeyDownEnter() {
  std::weak_ptr<bool> alive = FLifeToken;
  FDropDownCall = false;
  if (FGroupIndex > 0) {
    if (FDown && FAllowAllUp) FMustDoUp = true;
    SetDown(true);
    return;
  }
  if (FToggleMode) {
    if (FDown)
      FMustDoUp = true;
    else
      SetDown(true);
    return;
  }
  // A split button's Enter is a plain click, and Enter during tracking opens nothing new.
  if (HasDropDown() && !FSplitButton && !FMenuTracking) {
    if (!OpenDropDown(false)) return;
  }
  // A popup menu leaves tracking on until its timer ticks, and a gallery keeps it on while open,
  // so a drop-down opened here does not also click.
  if (!FMenuTracking) ButtonClick();
  (void)alive;
}

void TkxCustomButtonControl::KeyUpEnter() {
  // Only a latched button with a raise armed by KeyDownEnter acts on key-up.
  if (!FDown || !FMustDoUp) return;
  if ((FGroupIndex > 0 && FAllowAllUp) || FToggleMode) {
    std::weak_ptr<bool> alive = FLifeToken;
    SetDown(false);
    if (alive.expired()) return;
    FMustDoUp = false;
  }
}

void TkxCustomButtonControl::CMDialogChar(TMessage& m) {
  // Matches the accelerator character against the caption. Focus is taken only when the button
  // accepts focus, and Result 1 marks the character as handled.
  if (IsAccel(KeyCharCode(m), Caption()) && CanFocus()) {
    std::weak_ptr<bool> alive = FLifeToken;
    if (FCanFocused) SetFocus();
    if (alive.expired()) return;
    AcceleratorClick();
    m.Result = 1;
    return;
  }
  TkxCustomActiveControl::CMDialogChar(m);
}

// ---- messages ---------------------------------------------------------------------------------------

void TkxCustomButtonControl::CMEnabledChanged(TMessage& m) {
  // The press is cancelled before the inherited handler runs, so disabling ends a hold without a
  // click; the hover flag is cleared after it.
  if (!Enabled()) CancelPress();
  TkxCustomActiveControl::CMEnabledChanged(m);
  FMouseIn = false;
}

void TkxCustomButtonControl::CMVisibleChanged(TMessage& m) {
  // Hiding the button likewise ends any press or repeat without a click.
  if (!Visible()) CancelPress();
  TkxCustomActiveControl::CMVisibleChanged(m);
}

void TkxCustomButtonControl::CMTextChanged(TMessage& m) {
  TkxCustomActiveControl::CMTextChanged(m);
  RePaintControl();
}

void TkxCustomButtonControl::CMParentBiDiModeChanged(TMessage& m) {
  TkxCustomActiveControl::CMParentBiDiModeChanged(m);
  PaintInputChanged();
}

void TkxCustomButtonControl::WMCancelMode(TMessage& m) {
  CancelPress();
  TkxCustomActiveControl::WMCancelMode(m);
}

void TkxCustomButtonControl::Dispatch(TMessage& m) {
  // WParam carries the TAccessibleInfo to fill. The inherited handler fills the framework's
  // description before this class adjusts it.
  if (m.Msg == WM_GETOBJECT && m.LParam == OBJID_KXINFO && m.WParam) {
    TkxCustomActiveControl::Dispatch(m);  // the framework's description first
    DescribeAccessible(*reinterpret_cast<TAccessibleInfo*>(m.WParam));
    return;
  }
  if (m.Msg == CM_WANTSPECIALKEY) {
    Word key = KeyCharCode(m);
    // Up and Down are requested only when there is a menu to open, so WndProc receives them;
    // otherwise the dialog's navigation keeps them.
    if ((key == VK_UP || key == VK_DOWN) && FCanFocused && (FDropDownMenu || FGalleryMenu)) {
      m.Result = 1;
      return;
    }
  }
  TkxCustomActiveControl::Dispatch(m);
}

void TkxCustomButtonControl::DescribeAccessible(TAccessibleInfo& info) {
  info.Role = ROLE_SYSTEM_PUSHBUTTON;
  // A caption-less button, such as an image-only one, takes its accessible name from the hint.
  if (Caption().empty() && !Hint().empty()) info.Name = Hint();
  info.Actions.clear();
  // The actions run as Enter does, through the same steps (group, toggle, drop-down).
  auto enter = [this] {
    std::weak_ptr<bool> alive = FLifeToken;
    KeyDownEnter();
    if (!alive.expired()) KeyUpEnter();
  };
  // AllowAllUp alone also makes the button checkable, even without a group index.
  if (IsGroupOrToggle() || FAllowAllUp) {
    info.States |= STATE_KX_CHECKABLE;
    if (FDown) info.States |= STATE_SYSTEM_PRESSED;
    info.AddAction(ACC_ACTION_TOGGLE, enter);
  } else if (HasDropDown()) {
    info.Role = FSplitButton ? ROLE_SYSTEM_SPLITBUTTON : ROLE_SYSTEM_BUTTONMENU;
    // The expanded state follows FMenuTracking, so it also stays set during the short tracking
    // period after a popup menu has closed.
    info.States |= STATE_SYSTEM_HASPOPUP | (FMenuTracking ? STATE_SYSTEM_EXPANDED : STATE_SYSTEM_COLLAPSED);
    // A split button exposes its main part as a separate press action that clicks without opening
    // the menu.
    if (FSplitButton) info.AddAction(ACC_ACTION_PRESS, [this] { ButtonClick(); });
    bool arrow = FSplitButton;
    // Opening is skipped while a menu is tracking; a split button opens its arrow part.
    info.AddAction(ACC_ACTION_OPEN, [this, arrow] {
      if (!FMenuTracking) OpenDropDown(arrow);
    });
  } else {
    if (IsPressed()) info.States |= STATE_SYSTEM_PRESSED;
    info.AddAction(ACC_ACTION_PRESS, enter);
  }
}

void TkxCustomButtonControl::WndProc(TMessage& m) {
  std::weak_ptr<bool> alive = FLifeToken;
  switch (m.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // Focus is taken before the inherited handling of the click, and SetFocus may run handlers
      // that free the button.
      if (FCanFocused && !Designing(this) && !Focused() && CanFocus()) {
        SetFocus();
        if (alive.expired()) return;
      }
      break;
    case WM_KEYDOWN:
    case WM_KEYUP:
      // Keys are handled only by a focusable, enabled button; the inherited handler still sees
      // every key.
      if (FCanFocused && Enabled()) {
        bool down = m.Msg == WM_KEYDOWN;
        switch (KeyCharCode(m)) {
          case VK_SPACE:
            down ? KeyDownSpace() : KeyUpSpace();
            if (alive.expired()) return;
            break;
          case VK_RETURN:
            down ? KeyDownEnter() : KeyUpEnter();
            if (alive.expired()) return;
            break;
          case VK_UP:
          case VK_DOWN:
            if (down) {
              if (FDropDownMenu) {
                // Up and Down open a split button's arrow part, or the whole drop-down of a
                // non-split button.
                if (!OpenDropDown(FSplitButton)) return;
              } else if (FGalleryMenu) {
                if (!OpenDropDown(FSplitButton)) return;
              }
            }
            break;
          default: break;
        }
      }
      break;
    case WM_KILLFOCUS:
      // Losing the focus (a window opened by OnClick, another control chosen) ends a press,
      // a key hold and any repeating without a click.
      if (!FMenuTracking) CancelPress();
      break;
    case WM_LBUTTONUP: {
      // The release may free the button (its OnClick): the flag is put back only on a live
      // one.
      FInMouseRelease = true;
      TFinally restore([this, &alive] {
        if (!alive.expired()) FInMouseRelease = false;
      });
      TkxCustomActiveControl::WndProc(m);
      return;
    }
    case WM_CAPTURECHANGED:
      // Another window took the mouse while the button was held: the press is lost.
      if (FPressed && !FMenuTracking && !FInMouseRelease) CancelPress();
      break;
    case WM_TIMER:
      if (m.WParam == kMenuTrackingTimer) {
        // One tick ends the tracking, whatever state it finds.
        if (HandleAllocated()) KillTimer(Handle(), kMenuTrackingTimer);
        FMenuTracking = false;
        if (!BeingDestroyed(this)) RePaintControl();
        FOldCtrlState = GetCtrlState();
        return;
      }
      break;
    default: break;
  }
  TkxCustomActiveControl::WndProc(m);
  if (alive.expired()) return;
  // These steps run after the inherited handler has moved the focus, so Focused() already reports
  // the new state.
  switch (m.Msg) {
    case WM_SETFOCUS:
      StopRepeatClick();
      if (FCanFocused) {
        // In GDI+ text mode, a focus gain invalidates the window instead of calling
        // RePaintControl.
        FUpdateParentBuffer = true;
        if (FDrawTextMode == kxdtmGDIPlus)
          Invalidate();
        else
          RePaintControl();
      }
      FOldCtrlState = GetCtrlState();
      break;
    case WM_KILLFOCUS:
      RePaintControl();
      FOldCtrlState = GetCtrlState();
      break;
    default: break;
  }
}

// ---- TkxButton --------------------------------------------------------------------------------------

TkxButton::TkxButton(TComponent* owner) : TkxCustomButtonControl(owner) {
  // Colour options belong to the button and report their changes through ColorOptionsChanged.
  FColorOptions = std::make_unique<TkxButtonColorOptions>(this);
  FColorOptions->SetOnChange(TNotifyEvent(this, &TkxButton::ColorOptionsChanged));
  FTitleFont = std::make_unique<TFont>();
  // The title font starts as a bold copy of the control's font; later changes to Font do not reach
  // it.
  FTitleFont->Assign(Font());
  FTitleFont->SetStyle(FTitleFont->Style().Include(fsBold));
  FTitleFont->SetOnChange(TNotifyEvent(this, &TkxButton::TitleFontChanged));
}

TkxButton::~TkxButton() = default;

void TkxButton::ColorOptionsChanged(TObject*) {
  // Colour options affect painting only for the colour button style, so other styles skip the
  // repaint.
  if (FStyleKind == kxbsColorButton && !Loading(this)) RePaintControl();
}

void TkxButton::TitleFontChanged(TObject*) {
  if (!Loading(this)) RePaintControl();
}

KX_REPAINTING_SETTER(TkxButton, StyleKind, TkxButtonStyleKind)
KX_REPAINTING_SETTER(TkxButton, UseGalleryMenuImage, bool)
KX_REPAINTING_SETTER(TkxButton, UseGalleryMenuCaption, bool)
KX_REPAINTING_SETTER(TkxButton, CustomImageNormalIndex, int)
KX_REPAINTING_SETTER(TkxButton, CustomImageHotIndex, int)
KX_REPAINTING_SETTER(TkxButton, CustomImagePressedIndex, int)
KX_REPAINTING_SETTER(TkxButton, CustomImageFocusedIndex, int)
KX_REPAINTING_SETTER(TkxButton, CustomImageDisabledIndex, int)
KX_REPAINTING_SETTER(TkxButton, HotImageIndex, int)
KX_REPAINTING_SETTER(TkxButton, FocusedImageIndex, int)
KX_REPAINTING_SETTER(TkxButton, PressedImageIndex, int)
KX_REPAINTING_SETTER(TkxButton, UseFontColorToStyleColor, bool)

#undef KX_REPAINTING_SETTER

void TkxButton::SetDefault(bool value) {
  if (value == FDefault) return;
  FDefault = value;
  // Without a focused button, the default one is active.
  if (FDefault && FCanFocused) {
    TWinControl* focused = FindControl(GetFocus());
    FActive = !focused || !dynamic_cast<TkxButton*>(focused) || focused == this;
  } else if (!FDefault) {
    // A button that stops being default stays active only while it has focus itself.
    FActive = Focused();
  }
  RePaintControl();
}

void TkxButton::SetTitle(const String& value) {
  if (value == FTitle) return;
  FTitle = value;
  RePaintControl();
}

// Copies the given font's settings into the owned title font and keeps no pointer to the given
// font.
void TkxButton::SetTitleFont(TFont* value) {
  // TitleFontChanged repaints.
  FTitleFont->Assign(value);
}

void TkxButton::SetCustomImages(TkxCustomImageCollection* value) {
  if (value == FCustomImages) return;
  if (FCustomImages) FCustomImages->RemoveFreeNotification(this);
  FCustomImages = value;
  if (FCustomImages) FCustomImages->FreeNotification(this);
  RePaintControl();
}

void TkxButton::SetShowCaption(bool value) {
  if (value == FShowCaption) return;
  FShowCaption = value;
  // A stored width of 1 or more replaces the current width. For example, hiding the caption with
  // WidthWithoutCaption 40 sets Width to 40, while 0 keeps the width and only repaints.
  if (FShowCaption && FWidthWithCaption >= 1)
    SetWidth(FWidthWithCaption);
  else if (!FShowCaption && FWidthWithoutCaption >= 1)
    SetWidth(FWidthWithoutCaption);
  else
    RePaintControl();
}

void TkxButton::SetImageMargin(int value) {
  // Negative margins are ignored, leaving the old value.
  if (value < 0 || value == FImageMargin) return;
  FImageMargin = value;
  RePaintControl();
}

// An index of -1 means unset. Pressed and focused fall back to the hot image and then to
// ImageIndex; for example, hot 3 with pressed -1 gives 3 when pressed, and both -1 give
// ImageIndex. Normal and disabled always use ImageIndex.
int TkxButton::GetImageIndex(TkxsCtrlState state) const {
  int index = -1;
  switch (state) {
    case kxsHot: index = FHotImageIndex; break;
    case kxsPressed: index = FPressedImageIndex != -1 ? FPressedImageIndex : FHotImageIndex; break;
    case kxsFocused: index = FFocusedImageIndex != -1 ? FFocusedImageIndex : FHotImageIndex; break;
    default: break;
  }
  return index == -1 ? FImageIndex : index;
}

void TkxButton::Notification(TComponent* component, TOperation operation) {
  TkxCustomButtonControl::Notification(component, operation);
  // Clears the collection reference so painting never reads a freed collection.
  if (operation == opRemove && FCustomImages && component == FCustomImages) {
    FCustomImages = nullptr;
    if (!BeingDestroyed(this)) RePaintControl();
  }
}

void TkxButton::ChangeScale(int M, int D, bool isDpiChange) {
  TkxCustomButtonControl::ChangeScale(M, D, isDpiChange);
  // The title font is scaled separately because it is not the control's Font.
  FTitleFont->SetHeight(MulDiv(FTitleFont->Height(), M, D));
  // Only positive values are scaled, so a Margin of -1, the registered default, stays -1; Margin
  // and Spacing scale only when ScaleMarginAndSpacing is on.
  if (FImageMargin > 0) FImageMargin = MulDiv(FImageMargin, M, D);
  if (FScaleMarginAndSpacing) {
    if (FMargin > 0) FMargin = MulDiv(FMargin, M, D);
    if (FSpacing > 0) FSpacing = MulDiv(FSpacing, M, D);
  }
  if (FWidthWithCaption > 0) FWidthWithCaption = MulDiv(FWidthWithCaption, M, D);
  if (FWidthWithoutCaption > 0) FWidthWithoutCaption = MulDiv(FWidthWithoutCaption, M, D);
}

TkxsCtrlState TkxButton::GetCtrlState() {
  TkxsCtrlState state = TkxCustomButtonControl::GetCtrlState();
  // An active default button draws hot in place of normal or focused, marking it as the one Enter
  // will press.
  if ((state == kxsNormal || state == kxsFocused) && FActive && FDefault && FCanFocused)
    return kxsHot;
  return state;
}

void TkxButton::ButtonClick() {
  if (FDisableClick) return;
  // The modal result is set before the inherited click, so OnClick runs with the form's result
  // already set; FDisableClick stops both.
  if (FModalSetting && !Designing(this) && !Loading(this))
    if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
  TkxCustomButtonControl::ButtonClick();
}

void TkxButton::UpdateGroup() {
  // Only TkxButton siblings under the same parent with the same group index and currently down are
  // raised.
  if (!Parent()) return;
  std::weak_ptr<bool> alive = LifeToken();
  TWinControl* parent = Parent();
  for (int i = 0; i < parent->ControlCount(); ++i) {
    auto* other = dynamic_cast<TkxButton*>(parent->Controls(i));
    if (!other || other == this || other->FGroupIndex != FGroupIndex || !other->FDown) continue;
    // A raised sibling clicks only if its own FMustDoUp was set; that click may free this button,
    // which stops the loop.
    other->SetDown(false);
    if (alive.expired()) return;
  }
}

void TkxButton::CMDialogKey(TMessage& m) {
  if (FCanFocused) {
    Word key = KeyCharCode(m);
    // The focused button takes its own Enter as a key (see Dispatch), so Enter here comes
    // from another control.
    if (key == VK_RETURN && FActive && FDefault && !Focused()) {
      if (Enabled() && Visible()) ButtonClick();
      // The key is marked as handled even when a disabled or hidden button skips its click.
      m.Result = 1;
      return;
    }
    // Escape clicks a cancel button only when no shift, control or alt key is held.
    if (key == VK_ESCAPE && FCancel && KeyDataToShiftState(KeyData(m)).Empty()) {
      if (CanFocus()) ButtonClick();
      m.Result = 1;
      return;
    }
  }
  TkxCustomButtonControl::CMDialogKey(m);
}

void TkxButton::CMFocusChanged(TMessage& m) {
  // LParam is the control that now has focus. A TkxButton gaining focus makes only itself active;
  // any other control makes the default button active.
  auto* focused = reinterpret_cast<TWinControl*>(m.LParam);
  bool active = FActive;
  if (focused && dynamic_cast<TkxButton*>(focused))
    active = focused == this && FCanFocused;
  else
    active = FDefault && FCanFocused;
  if (active != FActive) {
    FActive = active;
    RePaintControl();
  }
  TkxCustomButtonControl::CMFocusChanged(m);
}

void TkxButton::DescribeAccessible(TAccessibleInfo& info) {
  TkxCustomButtonControl::DescribeAccessible(info);
  // The default flag is added on top of the base class description.
  if (FDefault) info.States |= STATE_SYSTEM_DEFAULT;
}

void TkxButton::Dispatch(TMessage& m) {
  // A focused button handles Enter itself (click, toggle or drop-down), so it asks for it.
  if (m.Msg == CM_WANTSPECIALKEY && KeyCharCode(m) == VK_RETURN && FCanFocused && Focused()) {
    m.Result = 1;
    return;
  }
  TkxCustomButtonControl::Dispatch(m);
}

}  // namespace kx

// ---- class metadata -------------------------------------------------------------------------------

#include "host/classes/TypInfo.h"

namespace kx {

// Registers each published colour with the TColor identifiers and its default value; FrameWidth
// and StyleColors are plain properties.
const TClass TkxButtonColorOptions::Class = TClass::Define<TkxButtonColorOptions, TPersistent>(
    u"TkxButtonColorOptions", [](auto& c) {
      using T = TkxButtonColorOptions;
      auto colour = [&c](const char16_t* name, TColor (T::*get)() const, void (T::*set)(TColor),
                         TColor def) { c.Property(name, get, set).Idents(u"TColor").Default(def); };
      colour(u"NormalColor", &T::NormalColor, &T::SetNormalColor, clBtnFace);
      colour(u"HotColor", &T::HotColor, &T::SetHotColor, clBtnFace);
      colour(u"PressedColor", &T::PressedColor, &T::SetPressedColor, clBtnShadow);
      colour(u"FocusedColor", &T::FocusedColor, &T::SetFocusedColor, clBtnFace);
      colour(u"DisabledColor", &T::DisabledColor, &T::SetDisabledColor, clBtnFace);
      colour(u"FrameNormalColor", &T::FrameNormalColor, &T::SetFrameNormalColor, clBtnShadow);
      colour(u"FrameHotColor", &T::FrameHotColor, &T::SetFrameHotColor, clHighlight);
      colour(u"FramePressedColor", &T::FramePressedColor, &T::SetFramePressedColor,
             clHighlight);
      colour(u"FrameFocusedColor", &T::FrameFocusedColor, &T::SetFrameFocusedColor,
             clHighlight);
      colour(u"FrameDisabledColor", &T::FrameDisabledColor, &T::SetFrameDisabledColor,
             clBtnShadow);
      c.Property(u"FrameWidth", &T::FrameWidth, &T::SetFrameWidth).Default(1);
      colour(u"FontNormalColor", &T::FontNormalColor, &T::SetFontNormalColor, clBtnText);
      colour(u"FontHotColor", &T::FontHotColor, &T::SetFontHotColor, clBtnText);
      colour(u"FontPressedColor", &T::FontPressedColor, &T::SetFontPressedColor, clBtnText);
      colour(u"FontFocusedColor", &T::FontFocusedColor, &T::SetFontFocusedColor, clBtnText);
      colour(u"FontDisabledColor", &T::FontDisabledColor, &T::SetFontDisabledColor,
             clBtnShadow);
      colour(u"TitleFontNormalColor", &T::TitleFontNormalColor, &T::SetTitleFontNormalColor,
             clBtnText);
      colour(u"TitleFontHotColor", &T::TitleFontHotColor, &T::SetTitleFontHotColor, clBtnText);
      colour(u"TitleFontPressedColor", &T::TitleFontPressedColor,
             &T::SetTitleFontPressedColor, clBtnText);
      colour(u"TitleFontFocusedColor", &T::TitleFontFocusedColor,
             &T::SetTitleFontFocusedColor, clBtnText);
      colour(u"TitleFontDisabledColor", &T::TitleFontDisabledColor,
             &T::SetTitleFontDisabledColor, clBtnShadow);
      c.Property(u"StyleColors", &T::StyleColors, &T::SetStyleColors).Default(true);
    });

// Registers the base class with no published properties of its own; TkxButton publishes them.
const TClass TkxCustomButtonControl::Class =
    TClass::Define<TkxCustomButtonControl, TkxCustomActiveControl>(u"TkxCustomButtonControl");

const TClass TkxButton::Class = TClass::Define<TkxButton, TkxCustomButtonControl>(
    u"TkxButton", [](auto& c) {
      using T = TkxButton;
      // These defaults match the values set in the TkxCustomButtonControl constructor.
      c.Inherited(u"TabStop").Default(true);
      c.Inherited(u"Width").Default(100);
      c.Inherited(u"Height").Default(35);
      c.Property(u"Animation", &T::Animation, &T::SetAnimation).Default(false);
      c.Property(u"TransparentBackground", &T::TransparentBackground,
                 &T::SetTransparentBackground)
          .Default(true);
      c.Property(u"Layout", &T::Layout, &T::SetLayout).Default(blGlyphLeft);
      c.Property(u"Images", &T::Images, &T::SetImages);
      c.Property(u"ImageIndex", &T::ImageIndex, &T::SetImageIndex).Default(-1);
      c.Property(u"RepeatClick", &T::RepeatClick, &T::SetRepeatClick).Default(false);
      // The setter clamps this value to at least 1.
      c.Property(u"RepeatClickInterval", &T::RepeatClickInterval, &T::SetRepeatClickInterval)
          .Default(100);
      c.Property(u"DropDownMenu", &T::DropDownMenu, &T::SetDropDownMenu);
      c.Property(u"SplitButton", &T::SplitButton, &T::SetSplitButton).Default(false);
      c.Property(u"ShowFocusRect", &T::ShowFocusRect, &T::SetShowFocusRect).Default(true);
      c.Property(u"GroupIndex", &T::GroupIndex, &T::SetGroupIndex).Default(0);
      c.Property(u"AllowAllUp", &T::AllowAllUp, &T::SetAllowAllUp).Default(false);
      c.Property(u"GlowEffect", &T::GlowEffect, &T::SetGlowEffect);
      c.Property(u"ImageGlow", &T::ImageGlow, &T::SetImageGlow).Default(true);
      c.Property(u"GalleryMenu", &T::GalleryMenu, &T::SetGalleryMenu);
      c.Property(u"ShowGalleryMenuFromTop", &T::ShowGalleryMenuFromTop,
                 &T::SetShowGalleryMenuFromTop)
          .Default(false);
      c.Property(u"ShowGalleryMenuFromRight", &T::ShowGalleryMenuFromRight,
                 &T::SetShowGalleryMenuFromRight)
          .Default(false);
      c.Property(u"ShowMenuArrow", &T::ShowMenuArrow, &T::SetShowMenuArrow).Default(true);
      c.Property(u"WordWrap", &T::WordWrap, &T::SetWordWrap).Default(true);
      c.Property(u"UseImagesFromAction", &T::UseImagesFromAction, &T::SetUseImagesFromAction)
          .Default(true);
      c.Property(u"UseImageIndexFromAction", &T::UseImageIndexFromAction,
                 &T::SetUseImageIndexFromAction)
          .Default(true);
      c.Property(u"CustomDropDown", &T::CustomDropDown, &T::SetCustomDropDown).Default(false);
      c.Property(u"ToggleMode", &T::ToggleMode, &T::SetToggleMode).Default(false);
      c.Property(u"CaptionCenterAlignment", &T::CaptionCenterAlignment,
                 &T::SetCaptionCenterAlignment)
          .Default(false);
      c.Property(u"CanFocused", &T::CanFocused, &T::SetCanFocused).Default(true);
      // A default of -1 is left unscaled, because ChangeScale skips values that are not positive.
      c.Property(u"Margin", &T::Margin, &T::SetMargin).Default(-1);
      c.Property(u"Spacing", &T::Spacing, &T::SetSpacing).Default(1);
      c.Property(u"Down", &T::Down, &T::SetDown).Default(false);
      c.Property(u"ArrowPosition", &T::ArrowPosition, &T::SetArrowPosition).Default(kxapRight);
      c.Property(u"ArrowDirection", &T::ArrowDirection, &T::SetArrowDirection)
          .Default(TkxButtonArrowDirection::kxadDefault);
      c.Property(u"OnDropDown", &T::FOnDropDown);
      c.Property(u"OnCloseUp", &T::FOnCloseUp);
      c.Property(u"Default", &T::Default, &T::SetDefault).Default(false);
      c.Property(u"Cancel", &T::Cancel, &T::SetCancel).Default(false);
      c.Property(u"ModalResult", &T::ModalResult, &T::SetModalResult).Default(0);
      c.Property(u"ModalSetting", &T::ModalSetting, &T::SetModalSetting).Default(false);
      c.Property(u"HotImageIndex", &T::HotImageIndex, &T::SetHotImageIndex).Default(-1);
      c.Property(u"FocusedImageIndex", &T::FocusedImageIndex, &T::SetFocusedImageIndex)
          .Default(-1);
      c.Property(u"PressedImageIndex", &T::PressedImageIndex, &T::SetPressedImageIndex)
          .Default(-1);
      c.Property(u"ColorOptions", &T::ColorOptions, &T::SetColorOptions);
      c.Property(u"Title", &T::Title, &T::SetTitle).Default(String());
      c.Property(u"TitleFont", &T::TitleFont, &T::SetTitleFont);
      c.Property(u"StyleKind", &T::StyleKind, &T::SetStyleKind).Default(kxbsPushButton);
      c.Property(u"UseGalleryMenuImage", &T::UseGalleryMenuImage, &T::SetUseGalleryMenuImage)
          .Default(false);
      c.Property(u"UseGalleryMenuCaption", &T::UseGalleryMenuCaption,
                 &T::SetUseGalleryMenuCaption)
          .Default(false);
      c.Property(u"CustomImages", &T::CustomImages, &T::SetCustomImages);
      c.Property(u"CustomImageNormalIndex", &T::CustomImageNormalIndex,
                 &T::SetCustomImageNormalIndex)
          .Default(-1);
      c.Property(u"CustomImageHotIndex", &T::CustomImageHotIndex, &T::SetCustomImageHotIndex)
          .Default(-1);
      c.Property(u"CustomImagePressedIndex", &T::CustomImagePressedIndex,
                 &T::SetCustomImagePressedIndex)
          .Default(-1);
      c.Property(u"CustomImageFocusedIndex", &T::CustomImageFocusedIndex,
                 &T::SetCustomImageFocusedIndex)
          .Default(-1);
      c.Property(u"CustomImageDisabledIndex", &T::CustomImageDisabledIndex,
                 &T::SetCustomImageDisabledIndex)
          .Default(-1);
      c.Property(u"OnPaintContent", &T::FOnPaintContent);
      c.Property(u"ScaleMarginAndSpacing", &T::ScaleMarginAndSpacing,
                 &T::SetScaleMarginAndSpacing)
          .Default(false);
      // Zero, the default, leaves the width alone when ShowCaption changes.
      c.Property(u"WidthWithCaption", &T::WidthWithCaption, &T::SetWidthWithCaption).Default(0);
      c.Property(u"WidthWithoutCaption", &T::WidthWithoutCaption, &T::SetWidthWithoutCaption)
          .Default(0);
      c.Property(u"ShowCaption", &T::ShowCaption, &T::SetShowCaption).Default(true);
      c.Property(u"ImageMargin", &T::ImageMargin, &T::SetImageMargin).Default(0);
      c.Property(u"UseFontColorToStyleColor", &T::UseFontColorToStyleColor,
                 &T::SetUseFontColorToStyleColor)
          .Default(false);
    });

}  // namespace kx
