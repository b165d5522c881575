// Caption button and tab items, their collections and their run-time objects.
#include "forms/kxCaptionButtons.h"

#include <cmath>
#include <vector>

#include "controls/kxHint.h"
#include "draw/kxButtonLayout.h"
#include "draw/kxStyleUtils.h"
#include "draw/kxStyledPaintBars.h"
#include "draw/kxStyledPaintBorders.h"
#include "draw/kxStyledPaintButtons.h"
#include "draw/kxStyledPaintGlyphs.h"
#include "draw/kxStyledPaintText.h"
#include "forms/kxStyledForm.h"
#include "host/classes/TypInfo.h"
#include "host/graphics/Canvas.h"
#include "host/graphics/CanvasBinding.h"
#include "host/graphics/GraphicsObjects.h"
#include "host/win/WinEvent.h"
#include "host/graphics/ImgList.h"
#include "host/rtl/ScopeGuards.h"
#include "host/themes/StyledFrame.h"
#include "host/vcl/Forms.h"
#include "host/vcl/Menus.h"

namespace kx {

using namespace vcl;

namespace {

int Round(double v) { return int(std::lround(v)); }

// The caption text colour of the form (no element drawn under the text).
TColor CaptionTextColor(TkxStyledForm* form) {
  // With no styled form or no form, the style services are looked up for nullptr and the caption
  // counts as inactive.
  TCustomForm* f = form ? form->Form() : nullptr;
  TCustomStyleServices* s = ControlStyleServices(f);
  // The caption counts as active only when the form has a window handle and that window is the
  // active one. A tool-window border picks the tool caption's colour.
  bool active = f && f->HandleAllocated() && GetActiveWindow() == f->Handle();
  return StyledCaptionTextColor(s, active, f && f->BorderStyle() == bsToolWindow);
}

// False when there is no styled form or it has no form, so drawing then reads left to right.
bool RightToLeft(TkxStyledForm* form) {
  return form && form->Form() && form->Form()->BiDiMode() == bdRightToLeft;
}

}  // namespace

// ---- TkxNCObject -----------------------------------------------------------------------------------

TkxNCObject::~TkxNCObject() = default;

// By default an object takes exactly the width it is offered, draws nothing, and only tracks the
// pressed and hot flags. Subclasses add the rest.
int TkxNCObject::MeasureWidth(int AWidth, TCanvas*) { return AWidth; }
void TkxNCObject::MouseDown(int, int) { FDown = true; }
void TkxNCObject::MouseUp(int, int) { FDown = false; }
void TkxNCObject::MouseMove(int, int) { FMouseIn = true; }
void TkxNCObject::MouseEnter() { FMouseIn = true; }
void TkxNCObject::MouseLeave() { FMouseIn = false; }
void TkxNCObject::Draw(TCanvas*) {}
void TkxNCObject::Invalidate() {
  // What the item's change does: the caption is painted again.
  TkxStyledForm* f = OwnerStyledForm();
  // While designing or loading, no repaint is asked for. Otherwise the whole non-client area is
  // updated, with no rectangle given.
  if (f && !f->ComponentState().Contains(csDesigning) && !f->ComponentState().Contains(csLoading))
    f->UpDateFormNC();
}

// Unlike Invalidate, this passes ObjectRect, so only the object's own area is painted again when
// its hot, pressed or dropped state changes.
void TkxNCObject::InvalidateState() {
  TkxStyledForm* f = OwnerStyledForm();
  if (f && !f->ComponentState().Contains(csDesigning) && !f->ComponentState().Contains(csLoading))
    f->UpDateFormNC(ObjectRect);
}

// ---- TkxNCButtonObject ------------------------------------------------------------------------------

TkxNCButtonObject::TkxNCButtonObject(TkxNCButtonItem* item) : TkxNCObject(item), ButtonItem(item) {}

// The form is reached through the item's collection. It is nullptr while the item belongs to no
// collection, and every caller here checks for that.
TkxStyledForm* TkxNCButtonObject::OwnerStyledForm() const { return ButtonItem->StyledForm(); }

// The form's border scale factor, or 1.0 without a form. Scaled rounds once, for example 6 at a
// scale of 1.25 is 7.5, which gives 8.
double TkxNCObject::Scale() const {
  TkxStyledForm* f = OwnerStyledForm();
  return f ? f->BorderScaleFactor() : 1.0;
}

int TkxNCObject::Scaled(int value) const { return Round(Scale() * value); }

// The arrow parts are 17 and 13 pixels at 100 %. At a scale of 1.5 they become 26 and 20.
int TkxNCButtonObject::SplitPartWidth() const { return Round(Scale() * 17); }
int TkxNCButtonObject::DropDownPartWidth() const { return Round(Scale() * 13); }
// A button has a drop-down part when it has a popup menu or is flagged for a custom drop-down.
// Measuring, mouse handling and drawing all branch on this.
bool TkxNCButtonObject::HasDropDown() const { return ButtonItem->PopupMenu() || ButtonItem->CustomDropDown(); }

// Example at scale 1 with a 16-pixel image, a 40-pixel caption, Spacing 4, ContentMargin 3 and a
// popup menu on a non-split button: 16 + 40 + 10 = 66, then + 6 = 72, then + 13 = 85. The larger
// of this and AWidth is returned.
int TkxNCButtonObject::MeasureWidth(int AWidth, TCanvas* ACanvas) {
  TkxStyledForm* f = OwnerStyledForm();
  TCustomImageList* images = f ? f->ButtonImages() : nullptr;
  const bool image = images && ButtonItem->ImageIndex() != -1;
  int w = image ? images->Width() : 0;
  const String& caption = ButtonItem->Caption();
  if (!caption.empty()) {
    // Without a canvas the caption measures 0, so only the image and the scaled paddings count.
    const int text = ACanvas ? ACanvas->TextWidth(caption) : 0;
    // Spacing counts only beside an image. It is scaled together with the 6-pixel padding, so the
    // sum is rounded once.
    w += text + Scaled(image ? ButtonItem->Spacing() + 6 : 6);
  } else if (image && HasDropDown()) {
    // An image with a drop-down but no caption still gets 6 pixels of padding before the arrow
    // part.
    w += Scaled(6);
  }
  // ContentMargin is added on both sides, which is why it is doubled before scaling.
  if (ButtonItem->ContentMargin() > 0) w += Round(Scale() * 2 * ButtonItem->ContentMargin());
  if (HasDropDown()) w += ButtonItem->SplitButton() ? SplitPartWidth() : DropDownPartWidth();
  // AWidth is the least width the caller allows.
  return std::max(w, AWidth);
}

void TkxNCButtonObject::ShowHint(bool show) {
  TkxStyledForm* f = OwnerStyledForm();
  // A hint is shown or hidden only when the item has hint text and the form has a hint component
  // with hints switched on.
  if (!f || ButtonItem->Hint().empty() || !f->HintComponent() || !f->ShowHints()) return;
  if (show) f->HintComponent()->ActivateHint(ButtonItem->Hint());
  else f->HintComponent()->HideHint();
}

// Returns true when the press was taken by the drop-down, and MouseDown then stops. X must be in
// the same coordinates as ObjectRect.
bool TkxNCButtonObject::OpenDropDown(int X, int Y) {
  TkxStyledForm* f = OwnerStyledForm();
  TCustomForm* form = f ? f->Form() : nullptr;
  if (!HasDropDown() || !form) return false;
  // A split button opens only from its arrow part.
  if (ButtonItem->SplitButton() && X < ObjectRect.Right - SplitPartWidth()) return false;
  (void)Y;
  // The item's index is read before any of its handlers run.
  const int index = ButtonItem->Index();
  TRect wr;
  GetWindowRect(form->Handle(), &wr);
  // ObjectRect is offset by the window rectangle, so the menu or custom drop-down opens at the
  // bottom-left corner of the button in screen coordinates.
  const TPoint at(wr.Left + ObjectRect.Left, wr.Top + ObjectRect.Bottom);
  // FDroppedDown is set before the repaint so that the arrow part is painted pressed.
  FDroppedDown = true;
  InvalidateState();
  // For a custom drop-down, OnClick is raised only for non-split buttons, then OnDropDown gets the
  // index and screen point. The dropped state stays until CloseUp.
  if (ButtonItem->CustomDropDown()) {
    if (!ButtonItem->SplitButton() && ButtonItem->OnClick) ButtonItem->OnClick(this);
    if (ButtonItem->OnDropDown) ButtonItem->OnDropDown(index, at.X, at.Y);
    return true;
  }
  if (!ButtonItem->SplitButton() && ButtonItem->OnClick) ButtonItem->OnClick(this);
  // While the menu is tracked, MouseDown and MouseUp ignore presses. This keeps the click that
  // closes the menu from pressing the button again.
  f->SetMenuTracking(true);
  ButtonItem->PopupMenu()->Popup(at.X, at.Y);  // returns when the menu closes
  // Popup has returned, so the pressed, dropped and hot flags are cleared here. The rest is left
  // to the form's kxMenuClosedTimer, which is started only when the window handle exists.
  FDown = FDroppedDown = FMouseIn = false;
  f->SetItemsUpdating(true);
  if (form->HandleAllocated()) SetTimer(form->Handle(), kxMenuClosedTimer, 10, nullptr);
  return true;
}

void TkxNCButtonObject::MouseDown(int X, int Y) {
  TkxStyledForm* f = OwnerStyledForm();
  FDown = true;
  // During menu tracking a press only marks the object hot and clears pressed and dropped.
  if (f && f->MenuTracking()) {
    FDown = FDroppedDown = false;
    FMouseIn = true;
    return;
  }
  if (OpenDropDown(X, Y)) return;
  const int index = ButtonItem->Index();
  // A grouped button that is up goes down on the press itself, raising OnMouseDown and OnClick at
  // once. MouseUp then has nothing to do for it.
  if (ButtonItem->GroupIndex() > 0 && !ButtonItem->Down()) {
    ButtonItem->SetDown(true);
    if (ButtonItem->OnMouseDown) ButtonItem->OnMouseDown(index, X, Y);
    if (ButtonItem->OnClick) ButtonItem->OnClick(this);
    return;
  }
  if (!FDroppedDown) InvalidateState();
  // A press on a grouped button that is already down and allows all up is remembered, so the
  // release raises it. For example, group 1 with Down and AllowAllUp: the release sets Down to
  // false and clicks.
  FAllowAllUpCheck = ButtonItem->GroupIndex() > 0 && ButtonItem->Down() && ButtonItem->AllowAllUp();
  if (ButtonItem->OnMouseDown) ButtonItem->OnMouseDown(index, X, Y);
}

void TkxNCButtonObject::MouseUp(int X, int Y) {
  TkxStyledForm* f = OwnerStyledForm();
  // While a menu is tracked, releases are ignored entirely.
  if (f && f->MenuTracking()) return;
  // OnClick for an ungrouped button needs the pressed flag from this object's press. A release
  // after MouseLeave cleared it, or with no press, does not click.
  const bool wasDown = FDown;
  FDown = false;
  const int index = ButtonItem->Index();
  if (ButtonItem->GroupIndex() <= 0) {
    if (!FDroppedDown) InvalidateState();
    if (ButtonItem->OnMouseUp) ButtonItem->OnMouseUp(index, X, Y);
    if (wasDown && ButtonItem->OnClick) ButtonItem->OnClick(this);
  } else if (FAllowAllUpCheck) {
    FAllowAllUpCheck = false;
    ButtonItem->SetDown(false);
    if (ButtonItem->OnClick) ButtonItem->OnClick(this);
  }
}

void TkxNCButtonObject::MouseMove(int X, int Y) {
  // The base marks the object hot on any move, so it is hot even without a preceding MouseEnter.
  TkxNCObject::MouseMove(X, Y);
  if (ButtonItem->OnMouseMove) ButtonItem->OnMouseMove(ButtonItem->Index(), X, Y);
}

void TkxNCButtonObject::MouseEnter() {
  TkxNCObject::MouseEnter();
  ShowHint(true);
  // While dropped down the repaint is skipped, and the pressed arrow stays as drawn.
  if (!FDroppedDown) InvalidateState();
  if (ButtonItem->OnMouseEnter) ButtonItem->OnMouseEnter(ButtonItem->Index());
}

void TkxNCButtonObject::MouseLeave() {
  TkxNCObject::MouseLeave();
  // Leaving clears the pressed flag, so a release outside the button does not click.
  FDown = false;
  ShowHint(false);
  if (!FDroppedDown) InvalidateState();
  if (ButtonItem->OnMouseLeave) ButtonItem->OnMouseLeave(ButtonItem->Index());
}

// Ends a custom drop-down. The hot flag follows the cursor's current screen position against the
// button's window-relative rectangle, and it is false when the form has no handle.
void TkxNCButtonObject::CloseUp(bool AAcceptChanges) {
  FDown = FDroppedDown = false;
  TkxStyledForm* f = OwnerStyledForm();
  FMouseIn = false;
  if (f && f->Form() && f->Form()->HandleAllocated()) {
    TRect wr;
    GetWindowRect(f->Form()->Handle(), &wr);
    TPoint p;
    GetCursorPos(&p);
    FMouseIn = ObjectRect.Offsetted(wr.Left, wr.Top).Contains(p);
  }
  InvalidateState();
  if (ButtonItem->OnCloseUp) ButtonItem->OnCloseUp(ButtonItem->Index(), AAcceptChanges);
}

void TkxNCButtonObject::Draw(TCanvas* ACanvas) {
  // An empty rectangle means the button is not laid out, so nothing is drawn.
  if (ObjectRect.IsEmpty() || !ACanvas) return;
  TkxStyledForm* f = OwnerStyledForm();
  const TComponent* ctl = f ? static_cast<TComponent*>(f->Form()) : nullptr;
  const bool pressed = FDown || ButtonItem->Down() || FDroppedDown;
  // OnPaint replaces all of the drawing. The canvas's device context is saved and restored around
  // the handler.
  if (ButtonItem->OnPaint) {
    TSavedCanvasDC saved(ACanvas);
    ButtonItem->OnPaint(ButtonItem->Index(), ACanvas, ObjectRect, FMouseIn, pressed, FDroppedDown);
    return;
  }
  // State priority is disabled, then pressed, then hot, then normal. The pressed and hot image
  // indices replace the normal one only when they are not -1.
  TkxsCtrlState state = kxsNormal;
  int image = ButtonItem->ImageIndex();
  if (!ButtonItem->Enabled()) {
    state = kxsDisabled;
  } else if (pressed) {
    state = kxsPressed;
    if (ButtonItem->PressedImageIndex() != -1) image = ButtonItem->PressedImageIndex();
  } else if (FMouseIn) {
    state = kxsHot;
    if (ButtonItem->HotImageIndex() != -1) image = ButtonItem->HotImageIndex();
  }
  const TkxNCButtonStyle style = ButtonItem->Style();
  const bool push = style == kxncPushButton || style == kxncPushButtonTransparent;
  // Push and tool styles always draw a face. The transparent ones draw it only when hot or
  // pressed, and every other style draws none and uses the caption's text colour.
  const bool face = style == kxncPushButton || style == kxncToolButton ||
                    ((style == kxncPushButtonTransparent || style == kxncToolButtonTransparent) &&
                     (state == kxsHot || state == kxsPressed));
  const bool split = ButtonItem->SplitButton() && HasDropDown();
  if (face) {
    auto drawFace = [&](TkxsCtrlState faceState) {
      if (push) DrawPushButtonFace(ACanvas, ObjectRect, faceState, ctl, false, Scale());
      else DrawToolButtonFace(ACanvas, ObjectRect, faceState, ctl);
    };
    // The whole face is drawn twice, each time clipped to one part. While dropped, the main part
    // shows hot and only the arrow part shows pressed.
    if (split) {
      // The split face: the whole face clipped to each part, so the arrow part that shows its
      // menu is pressed beside a hot main part.
      const int edge = ObjectRect.Right - SplitPartWidth();
      {
        TSavedCanvasDC saved(ACanvas);
        IntersectClipRect(saved.DC(), ObjectRect.Left, ObjectRect.Top, edge, ObjectRect.Bottom);
        drawFace(FDroppedDown ? kxsHot : state);
      }
      {
        TSavedCanvasDC saved(ACanvas);
        IntersectClipRect(saved.DC(), edge, ObjectRect.Top, ObjectRect.Right, ObjectRect.Bottom);
        drawFace(state);
      }
    } else {
      drawFace(state);
    }
  }
  // On a dropped split button the text takes the hot colour, matching its hot main part.
  TColor text = !face ? CaptionTextColor(f)
                : push ? GetButtonTextColor(FDroppedDown && ButtonItem->SplitButton() ? kxsHot : state, ctl)
                       : GetToolButtonTextColor(FDroppedDown && ButtonItem->SplitButton() ? kxsHot : state, ctl);
  // A disabled button without a face uses the tool button's disabled colour instead of the caption
  // colour.
  if (!ButtonItem->Enabled() && !face) text = GetToolButtonTextColor(kxsDisabled, ctl);
  TRect content = ObjectRect;
  const int arrowPart = ButtonItem->SplitButton() ? SplitPartWidth() : DropDownPartWidth();
  // The caption and image are centred in the rectangle left beside the arrow part.
  if (HasDropDown()) content.Right -= arrowPart;
  bool handled = false;
  // A handler that sets handled skips the caption and image, but the drop-down arrow below is
  // still drawn.
  if (ButtonItem->OnGetPaintParams)
    ButtonItem->OnGetPaintParams(ButtonItem->Index(), ACanvas, content, FMouseIn, pressed, FDroppedDown, handled);
  if (!handled) {
    ACanvas->Font()->SetColor(text);
    // A link is underlined only while the mouse is over it.
    if (style == kxncLink && FMouseIn) {
      TFontStyles fs = ACanvas->Font()->Style();
      fs.Include(fsUnderline);
      ACanvas->Font()->SetStyle(fs);
    }
    ACanvas->Brush()->SetStyle(bsClear);
    TkxButtonContentOptions o;
    o.Rect = content;
    o.Margin = ButtonItem->Margin();
    o.Spacing = Scaled(ButtonItem->Spacing());
    o.WordWrap = kxwwSingleLine;
    o.Reading = RightToLeft(f) ? kxroRightToLeft : kxroLeftToRight;
    o.Look = ButtonItem->Enabled() ? kxglEnabled : kxglDisabled;
    o.Images = f ? f->ButtonImages() : nullptr;
    o.ImageIndex = image;
    o.Text = ButtonItem->Caption();
    o.Prefix = kxpmNoPrefix;
    DrawButtonContentCentred(ACanvas, o);
  }
  if (HasDropDown()) {
    TRect arrow(ObjectRect.Right - SplitPartWidth(), ObjectRect.Top, ObjectRect.Right, ObjectRect.Bottom);
    // The arrow takes the pressed colour while dropped, even on a split button whose text is hot.
    TColor arrowColor = !face ? text
                        : push ? GetButtonTextColor(FDroppedDown ? kxsPressed : state, ctl)
                               : GetToolButtonTextColor(FDroppedDown ? kxsPressed : state, ctl);
    DrawMenuArrow(ACanvas, arrow, arrowColor, Scale(), ctl, kxcpCentred);
    // With a face a themed separator divides the parts. Without one, a line in the text colour is
    // drawn, 2 pixels short at each end.
    if (split && face) {
      DrawVertSeparator(ACanvas, TRect(arrow.Left - 1, arrow.Top + 2, arrow.Right, arrow.Bottom - 2), ctl);
    } else if (split) {
      ACanvas->Pen()->SetColor(text);
      ACanvas->MoveTo(arrow.Left, arrow.Top + 2);
      ACanvas->LineTo(arrow.Left, arrow.Bottom - 2);
    }
  }
}

// ---- TkxNCTabObject ------------------------------------------------------------------------------------

TkxNCTabObject::TkxNCTabObject(TkxNCTabItem* item) : TkxNCObject(item), TabItem(item) {}

// The tab object reaches the form through its item's collection, and gets nullptr when there is
// none.
TkxStyledForm* TkxNCTabObject::OwnerStyledForm() const { return TabItem->StyledForm(); }

// A tab is active when the form's TabIndex equals its item's index. With no form, no tab is
// active.
bool TkxNCTabObject::IsActive() const {
  TkxStyledForm* f = OwnerStyledForm();
  return f && f->TabIndex() == TabItem->Index();
}

// Example at scale 1.5 with a 16-pixel image, a 40-pixel caption, ContentMargin 0 and Spacing 5:
// 16 + 40 + round(1.5 × 19) = 16 + 40 + 29 = 85. A tab without a caption is just its image's
// width, 0 without one.
int TkxNCTabObject::MeasureWidth(int AWidth, TCanvas* ACanvas) {
  TkxStyledForm* f = OwnerStyledForm();
  TCustomImageList* images = f ? f->TabImages() : nullptr;
  const bool image = images && TabItem->ImageIndex() != -1;
  const int iw = image ? images->Width() : 0;
  int w;
  if (!TabItem->Caption().empty()) {
    const int text = ACanvas ? ACanvas->TextWidth(TabItem->Caption()) : 0;
    // Every distance beside the image and the text is given at 100 % and scales, rounded once.
    const int room = 2 * TabItem->ContentMargin() + 14;
    w = image ? iw + text + Scaled(TabItem->Spacing() + room) : text + Scaled(room);
  } else {
    w = iw;
  }
  return std::max(w, AWidth);
}

// A press on an inactive tab selects it, then raises the item's OnClick and the form's
// OnTabChanged. OnMouseDown is raised on every press, active tab or not.
void TkxNCTabObject::MouseDown(int X, int Y) {
  TkxNCObject::MouseDown(X, Y);
  TkxStyledForm* f = OwnerStyledForm();
  if (f && !IsActive()) {
    f->SetTabIndex(TabItem->Index());
    if (TabItem->OnClick) TabItem->OnClick(this);
    if (f->OnTabChanged) f->OnTabChanged(TabItem);
  }
  if (TabItem->OnMouseDown) TabItem->OnMouseDown(TabItem->Index(), X, Y);
}

void TkxNCTabObject::MouseEnter() {
  TkxNCObject::MouseEnter();
  TkxStyledForm* f = OwnerStyledForm();
  // The tab's hint is shown under the same conditions as a button's.
  if (f && !TabItem->Hint().empty() && f->HintComponent() && f->ShowHints())
    f->HintComponent()->ActivateHint(TabItem->Hint());
  InvalidateState();
  if (TabItem->OnMouseEnter) TabItem->OnMouseEnter(TabItem->Index());
}

void TkxNCTabObject::MouseLeave() {
  TkxNCObject::MouseLeave();
  TkxStyledForm* f = OwnerStyledForm();
  if (f && !TabItem->Hint().empty() && f->HintComponent() && f->ShowHints()) f->HintComponent()->HideHint();
  InvalidateState();
  if (TabItem->OnMouseLeave) TabItem->OnMouseLeave(TabItem->Index());
}

// Tab state priority is disabled, then active (drawn focused), then hot, then normal. OnPaint
// replaces everything, inside a saved device context.
void TkxNCTabObject::Draw(TCanvas* ACanvas) {
  if (ObjectRect.IsEmpty() || !ACanvas) return;
  TkxStyledForm* f = OwnerStyledForm();
  const TComponent* ctl = f ? static_cast<TComponent*>(f->Form()) : nullptr;
  const bool active = IsActive();
  if (TabItem->OnPaint) {
    TSavedCanvasDC saved(ACanvas);
    TabItem->OnPaint(TabItem->Index(), ACanvas, ObjectRect, FMouseIn, active);
    return;
  }
  TkxsCtrlState state = !TabItem->Enabled() ? kxsDisabled : active ? kxsFocused : FMouseIn ? kxsHot : kxsNormal;
  // An inactive tab that is not hot draws a face only when the form shows inactive tabs. Otherwise
  // its text takes the caption colour.
  const bool face = state == kxsHot || state == kxsFocused || (f && f->ShowInactiveTab());
  if (face) DrawTabButton(ACanvas, ObjectRect, state, ctl);
  TColor text = face ? GetTabTextColor(state, ctl) : CaptionTextColor(f);
  TRect content = ObjectRect;
  bool handled = false;
  if (TabItem->OnGetPaintParams)
    TabItem->OnGetPaintParams(TabItem->Index(), ACanvas, content, FMouseIn, active, handled);
  // A handler that sets handled leaves the tab with only its face.
  if (handled) return;
  // The content rectangle reaches one pixel below the object before the caption and image are
  // centred in it.
  content.Bottom += 1;
  ACanvas->Font()->SetColor(text);
  ACanvas->Brush()->SetStyle(bsClear);
  TkxButtonContentOptions o;
  o.Rect = content;
  // A margin of -1 leaves the image and text centred with no fixed margin.
  o.Margin = -1;
  o.Spacing = Scaled(TabItem->Spacing());
  o.WordWrap = kxwwSingleLine;
  o.Reading = RightToLeft(f) ? kxroRightToLeft : kxroLeftToRight;
  o.Look = TabItem->Enabled() ? kxglEnabled : kxglDisabled;
  o.Images = f ? f->TabImages() : nullptr;
  o.ImageIndex = TabItem->ImageIndex();
  o.Text = TabItem->Caption();
  o.Prefix = kxpmNoPrefix;
  DrawButtonContentCentred(ACanvas, o);
}

// ---- TkxNCButtonItem ------------------------------------------------------------------------------------

TkxNCButtonItem::TkxNCButtonItem(TCollection* collection)
    : TCollectionItem(collection), NCObject(std::make_unique<TkxNCButtonObject>(this)) {}

// The run-time object is owned by the item and is destroyed with it.
TkxNCButtonItem::~TkxNCButtonItem() = default;

TkxStyledForm* TkxNCButtonItem::StyledForm() const {
  auto* c = static_cast<TkxNCButtonItems*>(Collection());
  return c ? c->StyledForm() : nullptr;
}

// Another item's values are copied straight into the fields, with one Changed at the end. Only the
// popup menu goes through its setter, so the free notification moves with it. Down, GroupIndex,
// AllowAllUp, ContentMargin and the handlers are not copied.
void TkxNCButtonItem::Assign(TPersistent* source) {
  auto* b = dynamic_cast<TkxNCButtonItem*>(source);
  if (!b) {
    TCollectionItem::Assign(source);
    return;
  }
  FImageIndex = b->FImageIndex;
  FHotImageIndex = b->FHotImageIndex;
  FPressedImageIndex = b->FPressedImageIndex;
  FEnabled = b->FEnabled;
  SetPopupMenu(b->FPopupMenu);
  FVisible = b->FVisible;
  FSplitButton = b->FSplitButton;
  FCaption = b->FCaption;
  FStyle = b->FStyle;
  FHeight = b->FHeight;
  FWidth = b->FWidth;
  FMarginLeft = b->FMarginLeft;
  FMarginTop = b->FMarginTop;
  FMarginRight = b->FMarginRight;
  FMarginBottom = b->FMarginBottom;
  FPosition = b->FPosition;
  FSpacing = b->FSpacing;
  FMargin = b->FMargin;
  FHint = b->FHint;
  FCustomDropDown = b->FCustomDropDown;
  Changed(false);
}

// Every property goes through the item's Set.
void TkxNCButtonItem::SetAllowAllUp(bool v) { Set(FAllowAllUp, v); }
void TkxNCButtonItem::SetImageIndex(int v) { Set(FImageIndex, v); }
void TkxNCButtonItem::SetHotImageIndex(int v) { Set(FHotImageIndex, v); }
void TkxNCButtonItem::SetPressedImageIndex(int v) { Set(FPressedImageIndex, v); }
void TkxNCButtonItem::SetEnabled(bool v) { Set(FEnabled, v); }
void TkxNCButtonItem::SetGroupIndex(int v) { Set(FGroupIndex, v); }
void TkxNCButtonItem::SetVisible(bool v) { Set(FVisible, v); }
void TkxNCButtonItem::SetCaption(const String& v) { Set(FCaption, v); }
void TkxNCButtonItem::SetSplitButton(bool v) { Set(FSplitButton, v); }
void TkxNCButtonItem::SetStyle(TkxNCButtonStyle v) { Set(FStyle, v); }
// Sizes, spacings and margins below their least value (Margin -1: the default) are raised to it.
void TkxNCButtonItem::SetWidth(int v) { Set(FWidth, std::max(v, 0)); }
void TkxNCButtonItem::SetHeight(int v) { Set(FHeight, std::max(v, 0)); }
void TkxNCButtonItem::SetMarginLeft(int v) { Set(FMarginLeft, v); }
void TkxNCButtonItem::SetMarginTop(int v) { Set(FMarginTop, v); }
void TkxNCButtonItem::SetMarginRight(int v) { Set(FMarginRight, v); }
void TkxNCButtonItem::SetMarginBottom(int v) { Set(FMarginBottom, v); }
void TkxNCButtonItem::SetPosition(TkxNCButtonPosition v) { Set(FPosition, v); }
void TkxNCButtonItem::SetSpacing(int v) { Set(FSpacing, std::max(v, 0)); }
// Margin stops at -1, the value that means the default.
void TkxNCButtonItem::SetMargin(int v) { Set(FMargin, std::max(v, -1)); }
void TkxNCButtonItem::SetContentMargin(int v) { Set(FContentMargin, std::max(v, 0)); }
void TkxNCButtonItem::SetCustomDropDown(bool v) { Set(FCustomDropDown, v); }

// Example: items 0 and 2 share a group and 2 is down. SetDown(true) on 0 raises 2 directly, with
// no Changed of its own. One Changed follows, then state-change events for 0 and then 2.
void TkxNCButtonItem::SetDown(bool v) {
  if (v == FDown) return;
  FDown = v;
  std::vector<int> raised;
  if (v)
    // The rest of the group goes up, without a repaint of its own (this item's follows).
    if (auto* c = static_cast<TkxNCButtonItems*>(Collection()))
      for (int i = 0; i < c->Count(); ++i) {
        TkxNCButtonItem* b = c->Items(i);
        if (b != this && b->FGroupIndex == FGroupIndex && b->FDown) {
          b->FDown = false;
          raised.push_back(i);
        }
      }
  Changed(false);
  // Listeners hear the pressed state of each button that changed.
  if (TkxStyledForm* f = StyledForm()) {
    f->NotifyCaptionObject(EVENT_OBJECT_STATECHANGE, TkxStyledForm::CaptionButtonId(Index()));
    for (int i : raised) f->NotifyCaptionObject(EVENT_OBJECT_STATECHANGE, TkxStyledForm::CaptionButtonId(i));
  }
}

// The form's free notification moves from the old menu to the new one, so the form hears when a
// menu it shows is freed. An item in no form's collection registers nothing.
void TkxNCButtonItem::SetPopupMenu(TPopupMenu* v) {
  if (v == FPopupMenu) return;
  TkxStyledForm* f = StyledForm();
  if (FPopupMenu && f) FPopupMenu->RemoveFreeNotification(f);
  FPopupMenu = v;
  if (v && f) v->FreeNotification(f);
  Changed(false);
}

// ---- TkxNCButtonItems -----------------------------------------------------------------------------------

TkxNCButtonItems::TkxNCButtonItems(TkxStyledForm* form) : TCollection(&TkxNCButtonItem::Class), FStyledForm(form) {}

// The collection's owner is the styled form.
TPersistent* TkxNCButtonItems::GetOwner() const { return FStyledForm; }

// Any item's change repaints the whole caption, except while designing or loading.
void TkxNCButtonItems::Update(TCollectionItem*) {
  if (FStyledForm && !FStyledForm->ComponentState().Contains(csDesigning) &&
      !FStyledForm->ComponentState().Contains(csLoading))
    FStyledForm->UpDateFormNC();
}

// Any action other than an addition counts as the item leaving. The menu's free notification is
// dropped, and the form is told its object is going.
void TkxNCButtonItems::Notify(TCollectionItem* item, TCollectionNotification action) {
  // An item leaving (deleted, also by a handler of its own object) is forgotten by the caption.
  if (action == cnAdded || !FStyledForm) return;
  auto* b = static_cast<TkxNCButtonItem*>(item);
  if (b->PopupMenu()) b->PopupMenu()->RemoveFreeNotification(FStyledForm);
  FStyledForm->ObjectDestroying(b->NCObject.get());
}

// ---- TkxNCTabItem ----------------------------------------------------------------------------------------

TkxNCTabItem::TkxNCTabItem(TCollection* collection)
    : TCollectionItem(collection), NCObject(std::make_unique<TkxNCTabObject>(this)) {}

TkxNCTabItem::~TkxNCTabItem() = default;

TkxStyledForm* TkxNCTabItem::StyledForm() const {
  auto* c = static_cast<TkxNCTabItems*>(Collection());
  return c ? c->StyledForm() : nullptr;
}

void TkxNCTabItem::Assign(TPersistent* source) {
  auto* t = dynamic_cast<TkxNCTabItem*>(source);
  if (!t) {
    TCollectionItem::Assign(source);
    return;
  }
  FImageIndex = t->FImageIndex;
  FCaption = t->FCaption;
  FVisible = t->FVisible;
  FEnabled = t->FEnabled;
  FHeight = t->FHeight;
  FWidth = t->FWidth;
  FMarginTop = t->FMarginTop;
  FSpacing = t->FSpacing;
  FHint = t->FHint;
  Changed(false);
}

void TkxNCTabItem::SetImageIndex(int v) { Set(FImageIndex, v); }
void TkxNCTabItem::SetCaption(const String& v) { Set(FCaption, v); }
void TkxNCTabItem::SetEnabled(bool v) { Set(FEnabled, v); }
void TkxNCTabItem::SetVisible(bool v) { Set(FVisible, v); }
// Sizes and spacings below zero are raised to zero.
void TkxNCTabItem::SetWidth(int v) { Set(FWidth, std::max(v, 0)); }
void TkxNCTabItem::SetHeight(int v) { Set(FHeight, std::max(v, 0)); }
void TkxNCTabItem::SetMarginTop(int v) { Set(FMarginTop, v); }
void TkxNCTabItem::SetContentMargin(int v) { Set(FContentMargin, std::max(v, 0)); }
void TkxNCTabItem::SetSpacing(int v) { Set(FSpacing, std::max(v, 0)); }

// ---- TkxNCTabItems --------------------------------------------------------------------------------------

TkxNCTabItems::TkxNCTabItems(TkxStyledForm* form) : TCollection(&TkxNCTabItem::Class), FStyledForm(form) {}

TPersistent* TkxNCTabItems::GetOwner() const { return FStyledForm; }

void TkxNCTabItems::Update(TCollectionItem*) {
  if (FStyledForm && !FStyledForm->ComponentState().Contains(csDesigning) &&
      !FStyledForm->ComponentState().Contains(csLoading))
    FStyledForm->UpDateFormNC();
}

// The tab version of the same: the form is told the tab's object is going, with no menu to let go
// of.
void TkxNCTabItems::Notify(TCollectionItem* item, TCollectionNotification action) {
  if (action == cnAdded || !FStyledForm) return;
  FStyledForm->ObjectDestroying(static_cast<TkxNCTabItem*>(item)->NCObject.get());
}

// ---- streaming ------------------------------------------------------------------------------------------

const TClass TkxNCButtonItem::Class =
    TClass::Define<TkxNCButtonItem, TCollectionItem>(u"TkxNCButtonItem", [](auto& c) {
      using T = TkxNCButtonItem;
      // The button item's published properties, read and written by name. Default(-1) marks the
      // value that is not stored for the image indices, and the handlers are published as
      // properties too.
      c.Property(u"AllowAllUp", &T::AllowAllUp, &T::SetAllowAllUp);
      c.Property(u"ImageIndex", &T::ImageIndex, &T::SetImageIndex).Default(-1);
      c.Property(u"HotImageIndex", &T::HotImageIndex, &T::SetHotImageIndex).Default(-1);
      c.Property(u"PressedImageIndex", &T::PressedImageIndex, &T::SetPressedImageIndex).Default(-1);
      c.Property(u"Down", &T::Down, &T::SetDown);
      c.Property(u"Enabled", &T::Enabled, &T::SetEnabled);
      c.Property(u"GroupIndex", &T::GroupIndex, &T::SetGroupIndex);
      c.Property(u"Visible", &T::Visible, &T::SetVisible);
      c.Property(u"PopupMenu", &T::PopupMenu, &T::SetPopupMenu);
      c.Property(u"Caption", &T::Caption, &T::SetCaption);
      c.Property(u"SplitButton", &T::SplitButton, &T::SetSplitButton);
      c.Property(u"Style", &T::Style, &T::SetStyle);
      c.Property(u"Width", &T::Width, &T::SetWidth);
      c.Property(u"Height", &T::Height, &T::SetHeight);
      c.Property(u"MarginLeft", &T::MarginLeft, &T::SetMarginLeft);
      c.Property(u"MarginTop", &T::MarginTop, &T::SetMarginTop);
      c.Property(u"MarginRight", &T::MarginRight, &T::SetMarginRight);
      c.Property(u"MarginBottom", &T::MarginBottom, &T::SetMarginBottom);
      c.Property(u"Position", &T::Position, &T::SetPosition);
      c.Property(u"Spacing", &T::Spacing, &T::SetSpacing);
      c.Property(u"Margin", &T::Margin, &T::SetMargin);
      c.Property(u"ContentMargin", &T::ContentMargin, &T::SetContentMargin);
      c.Property(u"CustomDropDown", &T::CustomDropDown, &T::SetCustomDropDown);
      c.Property(u"Hint", &T::Hint, &T::SetHint);
      c.Property(u"OnPaint", &T::OnPaint);
      c.Property(u"OnGetPaintParams", &T::OnGetPaintParams);
      c.Property(u"OnClick", &T::OnClick);
      c.Property(u"OnMouseEnter", &T::OnMouseEnter);
      c.Property(u"OnMouseLeave", &T::OnMouseLeave);
      c.Property(u"OnMouseUp", &T::OnMouseUp);
      c.Property(u"OnMouseDown", &T::OnMouseDown);
      c.Property(u"OnMouseMove", &T::OnMouseMove);
      c.Property(u"OnCloseUp", &T::OnCloseUp);
      c.Property(u"OnDropDown", &T::OnDropDown);
    });

// The collection class is defined with no published properties of its own.
const TClass TkxNCButtonItems::Class = TClass::Define<TkxNCButtonItems, TCollection>(u"TkxNCButtonItems");

// The tab item's published properties with their stored defaults: Enabled and Visible true,
// MarginTop 3, Spacing 5, sizes and ContentMargin 0.
const TClass TkxNCTabItem::Class = TClass::Define<TkxNCTabItem, TCollectionItem>(u"TkxNCTabItem", [](auto& c) {
  using T = TkxNCTabItem;
  c.Property(u"ImageIndex", &T::ImageIndex, &T::SetImageIndex).Default(-1);
  c.Property(u"Caption", &T::Caption, &T::SetCaption);
  c.Property(u"Enabled", &T::Enabled, &T::SetEnabled).Default(true);
  c.Property(u"Visible", &T::Visible, &T::SetVisible).Default(true);
  c.Property(u"Width", &T::Width, &T::SetWidth).Default(0);
  c.Property(u"Height", &T::Height, &T::SetHeight).Default(0);
  c.Property(u"MarginTop", &T::MarginTop, &T::SetMarginTop).Default(3);
  c.Property(u"ContentMargin", &T::ContentMargin, &T::SetContentMargin).Default(0);
  c.Property(u"Spacing", &T::Spacing, &T::SetSpacing).Default(5);
  c.Property(u"Hint", &T::Hint, &T::SetHint);
  c.Property(u"OnPaint", &T::OnPaint);
  c.Property(u"OnGetPaintParams", &T::OnGetPaintParams);
  c.Property(u"OnClick", &T::OnClick);
  c.Property(u"OnMouseEnter", &T::OnMouseEnter);
  c.Property(u"OnMouseLeave", &T::OnMouseLeave);
  c.Property(u"OnMouseUp", &T::OnMouseUp);
  c.Property(u"OnMouseDown", &T::OnMouseDown);
  c.Property(u"OnMouseMove", &T::OnMouseMove);
});

// The tab collection is likewise defined with no published properties.
const TClass TkxNCTabItems::Class = TClass::Define<TkxNCTabItems, TCollection>(u"TkxNCTabItems");

}  // namespace kx
