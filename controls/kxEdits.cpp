// The behaviour of the edit with buttons: the buttons' options, the text rectangle and the
// buttons' places, button hit testing, presses, releases, repeats and menus, hover, keys,
// paste, scaling, and the class metadata.
#include "controls/kxEdits.h"

#include <algorithm>
#include <utility>

#include "controls/kxEditComposition.h"
#include "controls/kxFluentOpaque.h"
#include "controls/kxHint.h"
#include "controls/kxLibraryMessages.h"
#include "draw/kxStyleUtils.h"
#include "draw/kxStyledPaintBorders.h"
#include "draw/kxSystem.h"
#include "host/classes/TypInfo.h"
#include "host/graphics/ImgList.h"
#include "host/rtl/NumFormat.h"
#include "host/rtl/ScopeGuards.h"
#include "host/themes/ControlStyleHooks.h"
#include "host/themes/StyleManager.h"
#include "host/vcl/Application.h"
#include "host/vcl/Forms.h"
#include "host/vcl/Menus.h"
#include "host/vcl/Timers.h"
#include "host/win/ctl/Edit.h"
#include "images/kxImageCollection.h"

namespace kx {

using namespace vcl;

// ---- TkxEditButton ------------------------------------------------------------------------------

TPersistent* TkxEditButton::GetOwner() const { return ParentControl; }

// Copies through the setters, so each change notifies the owning edit; any other kind of source
// goes to the base Assign.
void TkxEditButton::Assign(TPersistent* source) {
  auto* b = dynamic_cast<TkxEditButton*>(source);
  if (!b) {
    TPersistent::Assign(source);
    return;
  }
  SetEnabled(b->Enabled());
  SetVisible(b->Visible());
  SetImageIndex(b->ImageIndex());
  SetImageHotIndex(b->ImageHotIndex());
  SetImagePressedIndex(b->ImagePressedIndex());
  SetShowEllipses(b->ShowEllipses());
  SetWidth(b->Width());
  SetDropDownMenu(b->DropDownMenu());
  SetCustomImageNormalIndex(b->CustomImageNormalIndex());
  SetCustomImageHotIndex(b->CustomImageHotIndex());
  SetCustomImagePressedIndex(b->CustomImagePressedIndex());
  SetCustomImageDisabledIndex(b->CustomImageDisabledIndex());
  SetHint(b->Hint());
  SetShowHint(b->ShowHint());
}

void TkxEditButton::SetVisible(bool v) {
  if (FVisible == v) return;
  // The notification fires only on a real change, and the edit then lays its buttons out again.
  FVisible = v;
  FOnVisibleChange(this);
}

int TkxEditButton::Width() const {
  // A combo button's width follows the system scroll-bar width at the edit's PPI, two less under
  // native theming (not custom, not XP), so a metric of 17 gives 15; any other button uses FWidth.
  if (!FComboButton || !ParentControl) return FWidth;
  int w = GetSystemMetricsForDpi(SM_CXVSCROLL, UINT(ParentControl->CurrentPPI()));
  if (StyleServicesEnabled(ControlStyleServices(ParentControl)) && !IsCustomStyle(ParentControl) &&
      !IsWindowsXP())
    w -= 2;
  return w;
}

void TkxEditButton::SetWidth(int v) {
  // Widths of 10 or less are ignored, so 10 is refused and 11 accepted; a visible button then lays
  // the edit out again.
  if (v <= 10 || v == FWidth) return;
  FWidth = v;
  if (FVisible) FOnVisibleChange(this);
}

void TkxEditButton::SetDropDownMenu(TPopupMenu* v) {
  if (FDropDownMenu == v) return;
  // Notification goes to the parent edit, which drops the menu when it is freed; without a parent
  // edit nothing registers.
  auto* edit = dynamic_cast<TComponent*>(ParentControl);
  if (FDropDownMenu && edit) FDropDownMenu->RemoveFreeNotification(edit);
  FDropDownMenu = v;
  if (v && edit) v->FreeNotification(edit);
}

// A repeat interval below 1 ms is taken as 1 ms.
void TkxEditButton::SetRepeatClickInterval(int v) { FRepeatClickInterval = std::max(v, 1); }

// ---- TkxCustomEdit: construction and properties ------------------------------------------------

TkxCustomEdit::TkxCustomEdit(TComponent* owner)
    : TCustomMaskEdit(owner),
      FLeftButton(std::make_unique<TkxEditButton>()),
      FRightButton(std::make_unique<TkxEditButton>()) {
  FControlStyle.Include(csOverrideStylePaint);
  // Each button reports to the edit: option changes repaint it, while visibility and width changes
  // lay out the text rectangle and buttons again.
  for (TkxEditButton* b : {FLeftButton.get(), FRightButton.get()}) {
    b->ParentControl = this;
    b->SetOnChange(TNotifyEvent(this, &TkxCustomEdit::ButtonChanged));
    b->SetOnVisibleChange(TNotifyEvent(this, &TkxCustomEdit::ButtonVisibleChanged));
  }
}

TkxCustomEdit::~TkxCustomEdit() {
  // The window timers can be killed only through an allocated handle; the repeat timer is an
  // object and goes either way.
  HideButtonHint();
  StopRepeat();
  if (HandleAllocated()) {
    KillTimer(Handle(), kLeaveTimer);
    KillTimer(Handle(), kMenuTrackingTimer);
    KillTimer(Handle(), kScaleTimer);
  }
}

void TkxCustomEdit::ButtonChanged(TObject*) {
  // While loading, property changes do not repaint; Loaded lays the edit out once.
  if (!ComponentState().Contains(csLoading)) Invalidate();
}

void TkxCustomEdit::ButtonVisibleChanged(TObject*) {
  if (ComponentState().Contains(csLoading)) return;
  UpdateEditRect();
  Invalidate();
}

void TkxCustomEdit::SetMargin(int& field, int value) {
  // Negative margins are refused.
  if (value < 0 || value == field) return;
  field = value;
  UpdateEditRect();
  Invalidate();
}

void TkxCustomEdit::SetFluentUIOpaque(bool v) { ChangeFluentUIOpaque(this, FFluentUIOpaque, v); }

bool TkxCustomEdit::IsFluentUIOpaqueActive() const {
  return FluentUIOpaqueActive(this, FFluentUIOpaque);
}

void TkxCustomEdit::SetUseFontColorToStyleColor(bool v) { StoreAndInvalidate(FUseFontColorToStyleColor, v); }

void TkxCustomEdit::SetCustomImages(TkxCustomImageCollection* v) {
  ReplaceEditImages(this, FCustomImages, v);
}

void TkxCustomEdit::SetWallpapers(TkxCustomImageCollection* v) {
  ReplaceEditImages(this, FWallpapers, v);
}

void TkxCustomEdit::SetButtonImages(TCustomImageList* v) {
  // Same order as ReplaceEditImages: the old list stops notifying before the new one starts.
  if (FButtonImages == v) return;
  if (FButtonImages) FButtonImages->RemoveFreeNotification(this);
  FButtonImages = v;
  if (v) v->FreeNotification(this);
  Invalidate();
}

void TkxCustomEdit::SetHintComponent(TkxHint* v) {
  if (FHintComponent == v) return;
  // The hint is hidden first, through the old component that shows it.
  HideButtonHint();
  if (FHintComponent) FHintComponent->RemoveFreeNotification(this);
  FHintComponent = v;
  if (v) v->FreeNotification(this);
}

void TkxCustomEdit::SetHideMaskWithEmptyText(bool v) {
  if (FHideMaskWithEmptyText == v) return;
  FHideMaskWithEmptyText = v;
  // Only a masked edit looks any different.
  if (IsMasked()) Invalidate();
}

void TkxCustomEdit::SetTransparent(bool v) {
  if (FTransparent == v) return;
  FTransparent = v;
  // The next composed paint captures the background afresh.
  if (HandleAllocated()) RedrawEdit();
  Invalidate();
}

void TkxCustomEdit::SetBorderKind(TkxEditBorderKind v) {
  if (FBorderKind == v) return;
  FBorderKind = v;
  // Recreating the window makes the system ask WM_NCCALCSIZE again, so the new kind's frame width
  // takes effect.
  RecreateWnd();
}

void TkxCustomEdit::SetFrameColor(TColor v) {
  if (FFrameColor == v) return;
  FFrameColor = v;
  // Only the frame shows these colours.
  RedrawFrame();
}

void TkxCustomEdit::SetFrameActiveColor(TColor v) {
  if (FFrameActiveColor == v) return;
  FFrameActiveColor = v;
  RedrawFrame();
}

int TkxCustomEdit::FrameWidth() const {
  // Only a single border has a frame width; the bottom-line kinds report 0 and take their row in
  // WMNCCalcSize.
  if (BorderStyle() != bsSingle) return 0;
  // One and two lines of a pixel at 100 %, whole device pixels at other densities.
  switch (FBorderKind) {
    case kxebFrame:
    case kxebColorFrame2: return EditBorderWidth(CurrentPPI() / 96.0);
    case kxebColorFrame: return ScaleValue(1);
    default: return 0;
  }
}

void TkxCustomEdit::Notification(TComponent* component, TOperation operation) {
  TCustomMaskEdit::Notification(component, operation);
  // On removal, each reference to the freed component is dropped.
  if (operation != opRemove) return;
  if (component == FButtonImages) {
    FButtonImages = nullptr;
    Invalidate();
  }
  for (TkxEditButton* b : {FLeftButton.get(), FRightButton.get()})
    if (component == b->DropDownMenu()) b->SetDropDownMenu(nullptr);
  if (component == FWallpapers) FWallpapers = nullptr;
  if (component == FCustomImages) FCustomImages = nullptr;
  if (component == FHintComponent) {
    FHintComponent = nullptr;
    // The hint button is dropped with its component, so no hint counts as shown any more.
    FHintButton = nullptr;
  }
}

// ---- window --------------------------------------------------------------------------------------

void TkxCustomEdit::CreateParams(TCreateParams& params) {
  TCustomMaskEdit::CreateParams(params);
  // Multi-line, so the formatting rectangle can be set; line breaks are kept out elsewhere.
  params.Style |= ES_MULTILINE;
  AddFluentUIOpaqueParams(params, IsFluentUIOpaqueActive());
}

void TkxCustomEdit::CreateWnd() {
  TCustomMaskEdit::CreateWnd();
  if (IsFluentUIOpaqueActive()) {
    // The opaque mode rules out transparency and is switched on once the window exists.
    FTransparent = false;
    StartFluentUIOpaque(this);
  }
  // A new window has the default formatting rectangle, so it is set again.
  UpdateEditRect();
}

void TkxCustomEdit::Loaded() {
  TCustomMaskEdit::Loaded();
  // After loading, the buttons and margins read from the stream are laid out once.
  UpdateEditRect();
}

void TkxCustomEdit::Change() {
  // OnChange may free the edit, hence the check; the redraw then runs with FStopGetParentBG set.
  TDestroyCheck alive(this);
  TCustomMaskEdit::Change();
  if (alive.Destroyed() || !HandleAllocated()) return;
  TFlagScope reuse(FStopGetParentBG);
  RedrawEdit();
}

void TkxCustomEdit::GetEditRect(TRect& r) {
  r = ClientRect();
  // Content margins apply only without AutoSize.
  if (!AutoSize()) {
    r.Left += FContentMarginLeft;
    r.Top += FContentMarginTop;
    r.Right -= FContentMarginRight;
    r.Bottom -= FContentMarginBottom;
  }
  // Both rectangles are cleared first, so a hidden button keeps no stale place.
  FLeftButton->ButtonRect = TRect();
  FRightButton->ButtonRect = TRect();
  TkxEditButton* nearButton = FLeftButton.get();
  TkxEditButton* farButton = FRightButton.get();
  // In right-to-left, the left button is laid out on the right side and the right button on the
  // left.
  if (BiDiMode() == bdRightToLeft) std::swap(nearButton, farButton);
  if (nearButton->Visible()) {
    const int w = nearButton->Width();
    nearButton->ButtonRect = TRect(r.Left, r.Top, r.Left + w, r.Bottom);
    // Two pixels lie between a button and the text.
    r.Left += w + 2;
  }
  if (farButton->Visible()) {
    const int w = farButton->Width();
    farButton->ButtonRect = TRect(r.Right - w, r.Top, r.Right, r.Bottom);
    // Example: with the client's right edge at 120 and a right button 18 wide, the button spans
    // 102 to 120 and the text's right edge becomes 120 - 20 = 100.
    r.Right -= w + 2;
  }
  AdjustEditRectForFrame(r);
}

void TkxCustomEdit::AdjustEditRectForFrame(TRect& r) const {
  // Without a border, the text keeps 2 pixels from the sides and 3 from the top; a bottom line
  // keeps one from the top; a colour frame keeps one on each side; the other kinds keep none.
  if (BorderStyle() == bsNone) {
    r.Left += 2;
    r.Top += 3;
    r.Right -= 2;
  } else if (FBorderKind == kxebBottomLine || FBorderKind == kxebBottomActiveLine) {
    r.Top += 1;
  } else if (FBorderKind == kxebColorFrame) {
    r.Left += 1;
    r.Top += 1;
    r.Right -= 1;
    r.Bottom -= 1;
  }
}

TRect TkxCustomEdit::TextRect() {
  TRect r;
  GetEditRect(r);
  const int line = FontLineHeight();
  // The rectangle is centred on one font line: a rectangle 24 high with a 15-pixel line moves its
  // top down by 4, while a shorter rectangle keeps its top.
  if (r.Height() > line) r.Top += (r.Height() - line) / 2;
  return r;
}

void TkxCustomEdit::GetStackedButtonsEditRect(TRect& r) {
  r = ClientRect();
  TkxEditButton* down = FLeftButton.get();
  TkxEditButton* up = FRightButton.get();
  // With neither button visible, the full client area is returned without frame insets, and the
  // old rectangles stay.
  if (!down->Visible() && !up->Visible()) return;
  down->ButtonRect = TRect();
  up->ButtonRect = TRect();
  const int h = r.Height();
  // Both buttons take the up button's width.
  const int w = up->Width();
  // The up button over the down button in one column; the row between them is the seam.
  const int x = BiDiMode() == bdRightToLeft ? r.Left : r.Right - w;
  // With h = 21, up covers rows 0 to 9, row 10 is the seam, and down covers rows 11 to 20
  // (relative to the top).
  up->ButtonRect = TRect(x, r.Top, x + w, r.Top + h / 2);
  down->ButtonRect = TRect(x, r.Top + h / 2 + 1, x + w, r.Bottom);
  // The text gives up the button column plus two pixels on the buttons' side.
  if (BiDiMode() == bdRightToLeft) r.Left += down->ButtonRect.Width() + 2;
  else r.Right -= up->ButtonRect.Width() + 2;
  AdjustEditRectForFrame(r);
}

void TkxCustomEdit::UpdateEditRect() {
  HWND h = HandleIfAllocated();
  if (!h) return;
  const TRect r = TextRect();
  // EM_SETRECTNP moves the native text into TextRect without repainting; the composed paint
  // follows separately.
  SendMessageW(h, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
}

void TkxCustomEdit::ChangeScale(int M, int D, bool isDpiChange) {
  // Example: a width of 18 at M = 144, D = 96 becomes MulDiv(18, 144, 96) = 27.
  if (CanScaleButtons()) {
    // Through the width rule: results of 10 or less are ignored.
    for (TkxEditButton* b : {FLeftButton.get(), FRightButton.get()})
      b->SetWidth(MulDiv(b->Width(), M, D));
  } else if (FButtonsSystemSize) {
    // System-sized buttons take the scroll-bar width at the new PPI, which CurrentPPI times M over
    // D gives before the base scaling runs.
    FLeftButton->SetWidth(GetSystemMetricsForDpi(SM_CXVSCROLL, UINT(MulDiv(CurrentPPI(), M, D))));
    FRightButton->SetWidth(FLeftButton->Width());
  }
  for (int* margin : {&FContentMarginLeft, &FContentMarginRight, &FContentMarginTop,
                      &FContentMarginBottom})
    *margin = MulDiv(*margin, M, D);
  TCustomMaskEdit::ChangeScale(M, D, isDpiChange);
  // The text rectangle is set 10 ms later by the scale timer, after the scaling and any resize it
  // causes have run; loading edits and edits without a handle skip it.
  if (!ComponentState().Contains(csLoading) && HandleAllocated())
    SetTimer(Handle(), kScaleTimer, 10, nullptr);
}

// ---- hints ---------------------------------------------------------------------------------------
// A button's hint goes through the edit's hint component (shown at the cursor after the hint
// pause, in the component's styled window); without one through the application's hint
// window, which asks CMHintShow for the text.

void TkxCustomEdit::ShowButtonHint(TkxEditButton* button) {
  // Nothing shows for a button without ShowHint or without hint text.
  if (!button->ShowHint() || button->Hint().empty()) return;
  if (FHintComponent) {
    FHintButton = button;
    FHintComponent->ActivateHint(button->Hint());
    return;
  }
  if (!Application) return;
  // FHintButton marks the hint as the button's, so CMHintShow answers with that button's text.
  FHintButton = button;
  TPoint p;
  GetCursorPos(&p);
  Application->ActivateHint(p);
}

void TkxCustomEdit::HideButtonHint() {
  if (!FHintButton) return;
  FHintButton = nullptr;
  // The application's hint is cancelled only when it belongs to this control.
  if (FHintComponent) FHintComponent->HideHint();
  else if (Application && Application->HintControl() == this) Application->CancelHint();
}

void TkxCustomEdit::CMHintShow(TMessage& m) {
  auto* info = reinterpret_cast<THintInfo*>(m.LParam);
  // A hint component shows the button's hint itself: the application's window stays away.
  if (FHintButton && FHintComponent) {
    m.Result = 1;
    return;
  }
  if (FHintButton && info) {
    info->HintStr = FHintButton->Hint();
    // CursorRect is the button's rectangle, so the hint stays while the cursor is on that button.
    info->CursorRect = FHintButton->ButtonRect;
    m.Result = 0;
    return;
  }
  TCustomMaskEdit::Dispatch(m);
}

// ---- mouse on the buttons ------------------------------------------------------------------------

bool TkxCustomEdit::MergesComboButton() const {
  // These are native theming without XP, as in the combo button's narrower width, plus the themed
  // frame kind and a single border.
  return FBorderKind == kxebFrame && BorderStyle() == bsSingle &&
         StyleServicesEnabled(ControlStyleServices(this)) && !IsCustomStyle(this) &&
         !IsWindowsXP();
}

void TkxCustomEdit::RepaintComboFrame() {
  // Only a merged combo button is painted in the frame, so only then does its state need a frame
  // repaint.
  if (FRightButton->Visible() && FRightButton->ComboButton() && MergesComboButton())
    RedrawFrame();
}

TkxEditButton* TkxCustomEdit::ButtonOfHit(LRESULT hit) const {
  if (hit == kxHitLeftButton) return FLeftButton.get();
  if (hit == kxHitRightButton) return FRightButton.get();
  return nullptr;
}

void TkxCustomEdit::ClearButtonHover(TkxEditButton* button) {
  // A button with a drop-down menu stays down, since its menu may be open; any other button stops
  // repeating if it was held and is released.
  button->MouseIn = false;
  if (!button->DropDownMenu()) {
    if (button->Down) StopRepeat();
    button->Down = false;
  }
}

void TkxCustomEdit::WMNCHitTest(TMessage& m) {
  // At design time the host handles hit testing as usual.
  if (ComponentState().Contains(csDesigning)) {
    TCustomMaskEdit::WndProc(m);
    return;
  }
  // Hit testing doubles as hover tracking: the first hit test after the mouse leaves calls
  // MouseEnter.
  if (!FMouseIn) MouseEnter();
  // LParam holds the cursor in screen coordinates.
  const TPoint p = ScreenToClient(LParamToPoint(m.LParam));
  TkxEditButton* left = FLeftButton.get();
  TkxEditButton* right = FRightButton.get();
  for (auto [button, code] : {std::pair{left, kxHitLeftButton}, std::pair{right, kxHitRightButton}}) {
    if (!button->Visible() || !button->ButtonRect.Contains(p)) continue;
    // A disabled button still answers its hit code, so its clicks stay off the text, but it gets
    // no hover.
    if (button->Enabled() && !button->MouseIn) {
      TkxEditButton* other = button == left ? right : left;
      if (other->MouseIn) ClearButtonHover(other);
      button->MouseIn = true;
      Invalidate();
      RepaintComboFrame();
      ShowButtonHint(button);
    }
    // The hit code comes back as the low word of WParam in the non-client mouse messages, and
    // ButtonOfHit maps it back to the button.
    m.Result = code;
    return;
  }
  // The seam row of stacked buttons (the up button is the right one) answers its own code, which
  // no button claims, so a press there goes to the host.
  if (left->Visible() && right->Visible() && left->ButtonRect.Left == right->ButtonRect.Left &&
      p.Y == right->ButtonRect.Bottom && p.X >= left->ButtonRect.Left &&
      p.X < left->ButtonRect.Right) {
    m.Result = kxHitButtonSeam;
    return;
  }
  // Over the text, the hint hides and any hover is cleared.
  HideButtonHint();
  bool changed = false;
  for (TkxEditButton* b : {left, right})
    if (b->MouseIn) {
      ClearButtonHover(b);
      changed = true;
    }
  if (changed) {
    Invalidate();
    RepaintComboFrame();
  }
  TCustomMaskEdit::WndProc(m);
}

void TkxCustomEdit::FireButton(TkxEditButton* button) {
  // Any button other than the left one fires the right button's event.
  if (button == FLeftButton.get()) FOnLeftButtonClick(this);
  else FOnRightButtonClick(this);
}

void TkxCustomEdit::ButtonPress(TMessage& m, bool doubleClick) {
  TkxEditButton* button = ButtonOfHit(LRESULT(m.WParam & 0xFFFF));
  // While FMenuTracking is set, presses are ignored until the menu-tracking timer clears it; a hit
  // that names no button goes to the host.
  if (!button || !button->Visible() || !button->Enabled() || FMenuTracking) {
    if (!button) TCustomMaskEdit::WndProc(m);
    return;
  }
  // An event or a menu command may free the edit (or its form): nothing touches it then.
  TDestroyCheck alive(this);
  HideButtonHint();
  // Down is set before focusing, so the redraw on focus already shows the button pressed.
  button->Down = true;
  if (!Focused() && CanFocus()) {
    SetFocus();
    if (alive.Destroyed()) return;
  }
  Invalidate();
  const bool isRight = button == FRightButton.get();
  if (isRight) RepaintComboFrame();
  if (button->RepeatClick()) StartRepeat();
  // A combo right button, and a left button in its drop-down state, fire on the press; buttons
  // that are not combo buttons fire in ButtonRelease.
  if ((isRight && button->ComboButton()) || (!isRight && button->FDropDown)) {
    FireButton(button);
    if (alive.Destroyed()) return;
  }
  TPopupMenu* menu = button->DropDownMenu();
  if (!menu) return;
  FMenuTracking = true;
  int x = 0;
  // A single click opens the menu at the edit's left edge; a double click places it by the menu's
  // alignment, at the centre or right of the button.
  if (doubleClick) {
    if (menu->Alignment() == paCenter) x = button->ButtonRect.Left + button->ButtonRect.Width() / 2;
    else if (menu->Alignment() == paRight) x = button->ButtonRect.Right;
  }
  // The menu opens at the edit's bottom edge, in screen coordinates.
  const TPoint at = ClientToScreen(TPoint{x, Height()});
  menu->Popup(at.X, at.Y);
  // A menu command may run inside Popup and free the edit.
  if (alive.Destroyed()) return;
  button->Down = false;
  Invalidate();
  // The timer clears the tracking flag 10 ms later, or 50 ms after a double click.
  if (HandleAllocated()) SetTimer(Handle(), kMenuTrackingTimer, doubleClick ? 50 : 10, nullptr);
}

void TkxCustomEdit::ButtonRelease(TMessage& m) {
  TkxEditButton* button = ButtonOfHit(LRESULT(m.WParam & 0xFFFF));
  if (!button) {
    TCustomMaskEdit::WndProc(m);
    return;
  }
  // A release without a press on this button does nothing.
  if (!button->Visible() || !button->Enabled() || !button->Down) return;
  button->Down = false;
  Invalidate();
  if (button == FRightButton.get()) RepaintComboFrame();
  if (button->RepeatClick()) StopRepeat();
  // Combo buttons have already fired on the press.
  if (!button->ComboButton()) FireButton(button);
}

void TkxCustomEdit::StartRepeat() {
  // The timer has no owner: the unique pointer owns it, and StopRepeat frees it.
  if (!FRepeatClickTimer) {
    FRepeatClickTimer = std::make_unique<TTimer>(nullptr);
    FRepeatClickTimer->SetOnTimer(TNotifyEvent(this, &TkxCustomEdit::RepeatTick));
  }
  FRepeatFirstTick = true;
  // Disabling first restarts the count, so the first tick comes kRepeatClickDelay after this
  // press.
  FRepeatClickTimer->SetEnabled(false);
  FRepeatClickTimer->SetInterval(kRepeatClickDelay);
  FRepeatClickTimer->SetEnabled(true);
}

void TkxCustomEdit::StopRepeat() { FRepeatClickTimer.reset(); }

void TkxCustomEdit::RepeatTick(TObject*) {
  TkxEditButton* left = FLeftButton.get();
  TkxEditButton* right = FRightButton.get();
  // The first tick only switches to the held button's interval, and clicks start from the second
  // tick; the held button is the left one if it is visible and down, otherwise the right one.
  if (FRepeatFirstTick) {
    FRepeatFirstTick = false;
    TkxEditButton* held = left->Visible() && left->Down ? left : right;
    FRepeatClickTimer->SetInterval(unsigned(held->RepeatClickInterval()));
    return;
  }
  TDestroyCheck alive(this);
  if (left->Visible() && left->Down) {
    FOnLeftButtonClick(this);
    // The left event may free the edit, in which case the right button is left alone.
    if (alive.Destroyed()) return;
  }
  if (right->Visible() && right->Down) FOnRightButtonClick(this);
}

// ---- the mouse over the control -----------------------------------------------------------------

void TkxCustomEdit::MouseEnter() {
  FMouseIn = true;
  // The frame is redrawn for the hover look, except on a focused edit and with the plain bottom
  // line, whose look does not change with hover.
  if (!Focused() && FBorderKind != kxebBottomLine) RedrawFrame();
  // Only a hot background image needs the client composed again.
  if (FCustomBackgroundImageHotIndex != -1 && FCustomImages) RedrawEdit();
  // The 200 ms leave timer checks whether the cursor is still over the window.
  if (HandleAllocated()) SetTimer(Handle(), kLeaveTimer, 200, nullptr);
}

void TkxCustomEdit::MouseLeave() {
  if (HandleAllocated()) KillTimer(Handle(), kLeaveTimer);
  // The timer is killed even if the mouse was already out.
  if (!FMouseIn) return;
  FMouseIn = false;
  HideButtonHint();
  bool changed = false;
  for (TkxEditButton* b : {FLeftButton.get(), FRightButton.get()})
    if (b->Visible() && b->MouseIn) {
      ClearButtonHover(b);
      changed = true;
    }
  // A composed redraw happens only when a button lost its hover.
  if (changed) RedrawEdit();
  RepaintComboFrame();
  if (!Focused() && FBorderKind != kxebBottomLine) RedrawFrame();
  if (FCustomBackgroundImageHotIndex != -1 && FCustomImages) RedrawEdit();
}

// ---- keys and paste -----------------------------------------------------------------------------

bool TkxCustomEdit::HandleChar(TMessage& m) {
  const Char c = Char(m.WParam);
  switch (c) {
    // Ctrl+A arrives as character 0x01 and selects all the text.
    case 0x01:
      SelectAll();
      return true;
    case u'\t':
    case u'\n':
      // A tab or Ctrl+Enter would put a tab or a line break into the multi-line window.
      return true;
    // Enter and Escape never reach the window; both ways of handling them return true.
    case u'\r':
    case 0x1B: {
      TDestroyCheck alive(this);
      if (FInheritedKeys) {
        // The host edit's key handling as it stands, but the key never reaches the
        // multi-line window (a line break would split the single line).
        Char key = c;
        // KeyPress runs the host edit's key handling, and only outside design time.
        if (!ComponentState().Contains(csDesigning)) KeyPress(key);
        return true;
      }
      // OnKeyPress once, then (Escape) the mask's own handling of the key.
      Char key = c;
      if (!ComponentState().Contains(csDesigning)) OnKeyPress()(this, key);
      if (alive.Destroyed()) return true;
      // Escape goes on to the mask's handling unless OnKeyPress set the key to 0.
      if (c == 0x1B && key != 0) MaskKeyPress(key);
      if (alive.Destroyed()) return true;
      // The parent form then gets the key as a dialog key, VK_RETURN or VK_ESCAPE, so its default
      // or cancel buttons can act on it.
      if (TCustomForm* form = GetParentForm(this))
        form->Perform(CM_DIALOGKEY, c == u'\r' ? VK_RETURN : VK_ESCAPE, m.LParam);
      return true;
    }
    default: return false;
  }
}

void TkxCustomEdit::PasteText() {
  if (!HandleAllocated() || !EditCanModify()) return;
  // Example: 'ab\r\ncd' pastes as 'abcd'.
  String text = Clipboard().AsText();
  // No line break may enter the single line (the window itself is multi-line).
  std::erase_if(text, [](Char ch) { return ch == u'\r' || ch == u'\n'; });
  // Clipboard text made only of line breaks pastes nothing.
  if (text.empty()) return;
  // Through the replacement path: the mask and MaxLength apply as to typing.
  Perform(EM_REPLACESEL, 1, reinterpret_cast<LPARAM>(text.c_str()));
  if (HandleAllocated()) SendMessageW(Handle(), EM_SCROLLCARET, 0, 0);
}

// ---- message routing -----------------------------------------------------------------------------

void TkxCustomEdit::WndProc(TMessage& m) {
  switch (m.Msg) {
    case WM_NCHITTEST: WMNCHitTest(m); return;
    case WM_NCLBUTTONDOWN: ButtonPress(m, false); return;
    case WM_NCLBUTTONDBLCLK: ButtonPress(m, true); return;
    case WM_NCLBUTTONUP: ButtonRelease(m); return;
    case WM_KEYDOWN:
      // Tab is dropped here as well as in WM_CHAR, so the native window never sees it.
      if (m.WParam == VK_TAB) return;
      break;
    case WM_CHAR:
      if (HandleChar(m)) {
        m.Result = 0;
        return;
      }
      break;
    case WM_PASTE:
      PasteText();
      m.Result = 0;
      return;
    case EM_REPLACESEL:
      if (m.LParam) {
        // Replacements from code keep to one line too.
        String text(reinterpret_cast<const Char*>(m.LParam));
        std::erase_if(text, [](Char ch) { return ch == u'\r' || ch == u'\n'; });
        // The cleaned text stays alive until the host's handling returns, and its result goes back
        // to the caller.
        TMessage clean{m.Msg, m.WParam, reinterpret_cast<LPARAM>(text.c_str()), 0};
        TCustomMaskEdit::WndProc(clean);
        m.Result = clean.Result;
        return;
      }
      break;
    case WM_TIMER:
      switch (m.WParam) {
        // The mouse counts as gone when the handle is lost or another window lies under the
        // cursor.
        case kLeaveTimer: {
          TPoint p;
          GetCursorPos(&p);
          if (!HandleAllocated() || WindowFromPoint(p) != Handle()) MouseLeave();
          return;
        }
        case kMenuTrackingTimer:
          // The flag clears once, and presses then reach the buttons again.
          if (FMenuTracking) {
            KillTimer(Handle(), kMenuTrackingTimer);
            FMenuTracking = false;
            Invalidate();
          }
          return;
        case kScaleTimer:
          // The timer fires once: it is killed before the delayed layout runs.
          KillTimer(Handle(), kScaleTimer);
          UpdateEditRect();
          Invalidate();
          return;
        default: break;
      }
      break;
    case CM_MOUSELEAVE: {
      TCustomMaskEdit::WndProc(m);
      TPoint p;
      GetCursorPos(&p);
      // The hover ends only when another window lies under the cursor; while the cursor is over
      // this window, buttons included, it stays.
      if (!HandleAllocated() || WindowFromPoint(p) != Handle()) MouseLeave();
      return;
    }
    case CM_HINTSHOW: CMHintShow(m); return;
    case CM_FONTCHANGED:
      TCustomMaskEdit::WndProc(m);
      // A new font changes the line height that TextRect centres on.
      UpdateEditRect();
      return;
    case WM_SIZE:
      TCustomMaskEdit::WndProc(m);
      UpdateEditRect();
      // A resize moves the buttons, the text rectangle and the frame's far edges.
      if (BorderStyle() == bsSingle) RedrawFrame();
      return;
    case WM_SETFOCUS: {
      TDestroyCheck alive(this);
      TCustomMaskEdit::WndProc(m);
      if (alive.Destroyed()) return;
      // AutoSelect selects all the text on focus; the frame and client then show the focused look.
      if (AutoSelect() && HandleAllocated()) SelectAll();
      RedrawFrame();
      RedrawEdit();
      return;
    }
    case WM_KILLFOCUS: {
      TDestroyCheck alive(this);
      TCustomMaskEdit::WndProc(m);
      if (alive.Destroyed()) return;
      // The frame and client return to the unfocused look.
      RedrawFrame();
      RedrawEdit();
      return;
    }
    default: break;
  }
  TCustomMaskEdit::WndProc(m);
  // Only messages that reach the end of the routing feed the opaque mode's timer handling.
  FluentUIOpaqueTimer(this, m, IsFluentUIOpaqueActive());
}

// ---- class metadata --------------------------------------------------------------------------

const TClass TkxEditButton::Class =
    TClass::Define<TkxEditButton, TPersistent>(u"TkxEditButton", [](auto& c) {
      using T = TkxEditButton;
      c.Property(u"ComboButton", &T::ComboButton, &T::SetComboButton).Default(false);
      c.Property(u"Enabled", &T::Enabled, &T::SetEnabled).Default(true);
      // With false as the default, only shown buttons write Visible.
      c.Property(u"Visible", &T::Visible, &T::SetVisible).Default(false);
      c.Property(u"Hint", &T::Hint, &T::SetHint);
      c.Property(u"ShowHint", &T::ShowHint, &T::SetShowHint).Default(false);
      c.Property(u"ShowEllipses", &T::ShowEllipses, &T::SetShowEllipses).Default(false);
      // Stored for every shown button: an edit may give its button another kind than the
      // push button (the track edit its drop-down arrow), which a push button written back
      // must replace.
      c.Property(u"StyleKind", &T::StyleKind, &T::SetStyleKind)
          .NoDefault()
          .Stored([](const T& b) { return b.Visible() || b.StyleKind() != kxbsPushButton; });
      // Width is written from StoredWidth and read back through SetWidth, so the width rule
      // applies to streamed values and a stored 8 is ignored.
      c.Property(u"Width", [](const T& b) { return b.StoredWidth(); },
                 [](T& b, int v) { b.SetWidth(v); })
          .Default(18);
      c.Property(u"ImageIndex", &T::ImageIndex, &T::SetImageIndex).Default(-1);
      c.Property(u"ImageHotIndex", &T::ImageHotIndex, &T::SetImageHotIndex).Default(-1);
      c.Property(u"ImagePressedIndex", &T::ImagePressedIndex, &T::SetImagePressedIndex).Default(-1);
      c.Property(u"DropDownMenu", &T::DropDownMenu, &T::SetDropDownMenu);
      c.Property(u"RepeatClick", &T::RepeatClick, &T::SetRepeatClick).Default(false);
      // Values below 1 read from a stream become 1 in the setter.
      c.Property(u"RepeatClickInterval", &T::RepeatClickInterval, &T::SetRepeatClickInterval)
          .Default(200);
      c.Property(u"CustomImageNormalIndex", &T::CustomImageNormalIndex, &T::SetCustomImageNormalIndex)
          .Default(-1);
      c.Property(u"CustomImageHotIndex", &T::CustomImageHotIndex, &T::SetCustomImageHotIndex)
          .Default(-1);
      c.Property(u"CustomImagePressedIndex", &T::CustomImagePressedIndex,
                 &T::SetCustomImagePressedIndex)
          .Default(-1);
      c.Property(u"CustomImageDisabledIndex", &T::CustomImageDisabledIndex,
                 &T::SetCustomImageDisabledIndex)
          .Default(-1);
    });

// What every edit of the family stores (a spin, track, time, calculator or date edit as much
// as the plain edit); the protected look and buttons are published by each descendant that
// shows them.
const TClass TkxCustomEdit::Class =
    TClass::Define<TkxCustomEdit, TCustomMaskEdit>(u"TkxCustomEdit", [](auto& c) {
  using T = TkxCustomEdit;
  c.Property(u"FluentUIOpaque", &T::FluentUIOpaque, &T::SetFluentUIOpaque).Default(false);
  c.Property(u"HintComponent", &T::HintComponent, &T::SetHintComponent);
  c.Property(u"UseFontColorToStyleColor", &T::UseFontColorToStyleColor,
             &T::SetUseFontColorToStyleColor)
      .Default(false);
  c.Property(u"ContentMarginLeft", &T::ContentMarginLeft, &T::SetContentMarginLeft).Default(0);
  c.Property(u"ContentMarginRight", &T::ContentMarginRight, &T::SetContentMarginRight).Default(0);
  c.Property(u"ContentMarginTop", &T::ContentMarginTop, &T::SetContentMarginTop).Default(0);
  c.Property(u"ContentMarginBottom", &T::ContentMarginBottom, &T::SetContentMarginBottom).Default(0);
  c.Property(u"CustomImages", &T::CustomImages, &T::SetCustomImages);
  c.Property(u"CustomBackgroundImageNormalIndex", &T::CustomBackgroundImageNormalIndex,
             &T::SetCustomBackgroundImageNormalIndex)
      .Default(-1);
  c.Property(u"CustomBackgroundImageHotIndex", &T::CustomBackgroundImageHotIndex,
             &T::SetCustomBackgroundImageHotIndex)
      .Default(-1);
  c.Property(u"CustomBackgroundImageDisabledIndex", &T::CustomBackgroundImageDisabledIndex,
             &T::SetCustomBackgroundImageDisabledIndex)
      .Default(-1);
  c.Property(u"Wallpapers", &T::Wallpapers, &T::SetWallpapers);
  c.Property(u"WallpaperIndex", &T::WallpaperIndex, &T::SetWallpaperIndex).Default(-1);
  c.Property(u"PromptText", &T::PromptText, &T::SetPromptText);
  // Written as a colour identifier where one exists; the default clNone leaves the colour to
  // EditPromptColor's style and gray-text choice.
  c.Property(u"PromptTextColor", &T::PromptTextColor, &T::SetPromptTextColor)
      .Idents(u"TColor")
      .Default(clNone);
  c.Property(u"HideMaskWithEmptyText", &T::HideMaskWithEmptyText, &T::SetHideMaskWithEmptyText)
      .Default(false);
  c.Property(u"HidePromptTextIfFocused", &T::HidePromptTextIfFocused,
             &T::SetHidePromptTextIfFocused)
      .Default(false);
  c.Property(u"OnDrawBackground", &T::OnDrawBackground, &T::SetOnDrawBackground);
});

const TClass TkxEdit::Class = TClass::Define<TkxEdit, TkxCustomEdit>(u"TkxEdit", [](auto& c) {
  using T = TkxEdit;
  c.Property(u"Alignment", &T::Alignment, &T::SetAlignment).Default(taLeftJustify);
  c.Property(u"AutoSelect", &T::AutoSelect, &T::SetAutoSelect).Default(true);
  // AutoSize defaults to true here, and with AutoSize on, GetEditRect ignores the content margins.
  c.Inherited(u"AutoSize").Default(true);
  c.Property(u"BorderStyle", &T::BorderStyle, &T::SetBorderStyle).Default(bsSingle);
  c.Property(u"CharCase", &T::CharCase, &T::SetCharCase).Default(ecNormal);
  c.Property(u"EditMask", &T::EditMask, &T::SetEditMask);
  c.Property(u"MaxLength", &T::MaxLength, &T::SetMaxLength).Default(0);
  c.Property(u"PasswordChar", &T::PasswordChar, &T::SetPasswordChar).Default(Char(0));
  c.Property(u"ReadOnly", &T::ReadOnly, &T::SetReadOnly).Default(false);
  c.Property(u"Text", [](const T& t) { return t.Text(); }, [](T& t, const String& v) { t.SetText(v); });
  c.Property(u"OnChange", &T::OnChange, &T::SetOnChange);
  c.Inherited(u"TabStop").Default(true);
  c.Inherited(u"ParentColor").Default(false);
  // Transparent is published here; FluentUIOpaque turns it off when the window is created.
  c.Property(u"Transparent", &T::Transparent, &T::SetTransparent).Default(false);
  // Changing BorderKind recreates the window.
  c.Property(u"BorderKind", &T::BorderKind, &T::SetBorderKind).Default(kxebFrame);
  c.Property(u"FrameColor", &T::FrameColor, &T::SetFrameColor).Idents(u"TColor").Default(clBtnShadow);
  c.Property(u"FrameActiveColor", &T::FrameActiveColor, &T::SetFrameActiveColor)
      .Idents(u"TColor")
      .Default(clHighlight);
  c.Property(u"ButtonImages", &T::ButtonImages, &T::SetButtonImages);
  c.Property(u"LeftButton", &T::LeftButton, &T::SetLeftButton);
  c.Property(u"RightButton", &T::RightButton, &T::SetRightButton);
  c.Property(u"OnLeftButtonClick", &T::OnLeftButtonClick, &T::SetOnLeftButtonClick);
  c.Property(u"OnRightButtonClick", &T::OnRightButtonClick, &T::SetOnRightButtonClick);
  c.Property(u"CustomDraw", &T::CustomDraw, &T::SetCustomDraw).Default(false);
});

void RegisterKxEditStyleHooks() {
  // The hook is registered only when the class does not already have this hook class, so repeated
  // calls register it once.
  if (TStyleManager::StyleHookClassOf(TkxCustomEdit::Class) != StyleHookClass<TStyleHook>())
    TStyleManager::RegisterStyleHook(TkxCustomEdit::Class, StyleHookClass<TStyleHook>());
}

void UnregisterKxEditStyleHooks() {
  // Removes the registration made by RegisterKxEditStyleHooks.
  TStyleManager::UnRegisterStyleHook(TkxCustomEdit::Class, StyleHookClass<TStyleHook>());
}

}  // namespace kx
