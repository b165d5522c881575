// Check boxes and radio buttons: the box and the caption beside it, the check cycle, radio
// groups per parent, and the classes' metadata for window descriptions.
#include "controls/kxCheckBoxes.h"

#include <algorithm>

#include "controls/kxPanels.h"
#include "draw/kxButtonLayout.h"
#include "draw/kxStyleUtils.h"
#include "draw/kxStyledPaintButtons.h"
#include "draw/kxStyledPaintText.h"
#include "host/access/Accessible.h"
#include "host/win/WinEvent.h"
#include "host/win/WinUser.h"
#include "host/classes/TypInfo.h"
#include "host/graphics/Canvas.h"
#include "host/graphics/ImgList.h"
#include "host/rtl/ScopeGuards.h"
#include "images/kxImageCollection.h"

namespace kx {

using namespace vcl;


// Maps the hot, pressed and disabled states to their own index; every other state, and any of
// those three whose index is -1, falls back to Normal. For example, with Hot = -1, kxsHot yields
// Normal.
int TkxCheckImageIndexes::ForState(TkxsCtrlState state) const {
  int index = -1;
  switch (state) {
    case kxsHot: index = Hot; break;
    case kxsPressed: index = Pressed; break;
    case kxsDisabled: index = Disabled; break;
    default: break;
  }
  return index == -1 ? Normal : index;
}

// ---- TkxCustomCheckBox ---------------------------------------------------------------------

TkxCustomCheckBox::TkxCustomCheckBox(TComponent* owner) : TkxCustomButtonControl(owner) {}

// Clearing the collection through the setter removes this control's free notification from it
// before the control goes.
TkxCustomCheckBox::~TkxCustomCheckBox() { SetCustomImages(nullptr); }

void TkxCustomCheckBox::SetAlignment(TAlignment value) {
  // A check box has its box on the left or the right: taCenter keeps the alignment in force.
  if (value != taLeftJustify && value != taRightJustify) return;
  // An unchanged alignment returns here without a repaint.
  if (FAlignment == value) return;
  FAlignment = value;
  RePaintControl();
}

// Moves the free-notification registration from the old collection to the new one, so Notification
// can drop the pointer if the collection is freed while still assigned.
void TkxCustomCheckBox::SetCustomImages(TkxCustomImageCollection* value) {
  if (FCustomImages == value) return;
  if (FCustomImages) FCustomImages->RemoveFreeNotification(this);
  FCustomImages = value;
  if (FCustomImages) FCustomImages->FreeNotification(this);
  RePaintControl();
}

// Writes through a reference to one of the index fields, repainting only when the value really
// changes.
void TkxCustomCheckBox::SetIndex(int& field, int value) {
  if (field == value) return;
  field = value;
  RePaintControl();
}

// When the assigned collection is being removed, the pointer is cleared at once, so later paints
// fall back to the styled box instead of drawing from a freed collection.
void TkxCustomCheckBox::Notification(TComponent* component, TOperation operation) {
  TkxCustomButtonControl::Notification(component, operation);
  if (operation == opRemove && component == FCustomImages) {
    FCustomImages = nullptr;
    RePaintControl();
  }
}

// Left-justified alignment means the caption is left-justified, so the box goes to the right;
// right-to-left reading mirrors this. For example, taRightJustify left to right gives false, which
// puts the box at the left.
bool TkxCustomCheckBox::BoxAtRight() const {
  const bool rtl = IsBiDiRightToLeft();
  return (FAlignment == taLeftJustify && !rtl) || (FAlignment == taRightJustify && rtl);
}

// Custom images take over only when a collection is assigned and it has the checked Normal index.
// If that one index is missing, every state is drawn with the styled box.
bool TkxCustomCheckBox::UsesCustomImages() const {
  return FCustomImages && FCustomImages->IsIndexAvailable(FCheckedImages.Normal);
}

// Both rectangles start as the whole client area; the box keeps boxWidth at one edge and the
// caption gives up captionShift from that same edge. For example, with a width of 100, a styled
// box of 13 and a gap of 5, the box is 0..18 and the caption 18..100, or with the box at the right
// the box is 82..100 and the caption 0..82.
void TkxCustomCheckBox::SplitBox(TRect& box, TRect& caption) const {
  caption = TRect(0, 0, Width(), Height());
  box = caption;
  const bool right = BoxAtRight();
  // The room between box and caption is 5 pixels at 100 % and grows with the density.
  const int gap = ScaleValue(5);
  int boxWidth, captionShift;
  if (UsesCustomImages()) {
    const int w = FCustomImages->GetWidth(FCheckedImages.Normal, CurrentScaleFactor());
    boxWidth = w + gap;
    // With images, the caption moves by the image width plus the scaled CustomBoxGap instead of
    // the 5-pixel gap, so the caption's room can differ from the box part's width.
    captionShift = w + ScaleValue(CustomBoxGap());
  } else {
    boxWidth = captionShift = GetCheckBoxSize(this, CurrentScaleFactor()) + gap;
  }
  if (right) {
    box.Left = box.Right - boxWidth;
    caption.Right -= captionShift;
  } else {
    box.Right = box.Left + boxWidth;
    caption.Left += captionShift;
  }
}

TRect TkxCustomCheckBox::CaptionRect() const {
  TRect box, caption;
  SplitBox(box, caption);
  return caption;
}

TkxsCtrlState TkxCustomCheckBox::GetCtrlState() {
  // No focused look: the focus shows through the focus rectangle and the glow.
  if (!Enabled()) return kxsDisabled;
  // FIsDown shows the pressed look even when the mouse is outside; a press whose mouse has left
  // shows as normal.
  if ((FMouseIn && FPressed) || FIsDown) return kxsPressed;
  if (FMouseIn) return kxsHot;
  return kxsNormal;
}

bool TkxCustomCheckBox::GetGlowParams(TkxsCtrlState state, TkxGlowParams& params) {
  // The focused state is used only to pick the glow. A normal, focused control that can take the
  // focus glows as focused, while the paint state itself stays normal.
  if (state == kxsNormal && FCanFocused && Focused()) state = kxsFocused;
  return TkxCustomButtonControl::GetGlowParams(state, params);
}

void TkxCustomCheckBox::ChangeScale(int M, int D, bool isDpiChange) {
  TkxCustomButtonControl::ChangeScale(M, D, isDpiChange);
  // Spacing is always rescaled. Margin is rescaled only when it is positive, so zero and negative
  // values are kept as they are.
  FSpacing = MulDiv(FSpacing, M, D);
  if (FMargin > 0) FMargin = MulDiv(FMargin, M, D);
  PaintInputChanged();
}

// Raises the base click while FClickDisabled is held. Any re-entry into the overrides' ButtonClick
// or state setters during the click therefore neither toggles the state nor fires a second click.
void TkxCustomCheckBox::FireClick() {
  TFlagScope guard(FClickDisabled);
  TkxCustomButtonControl::ButtonClick();
}

void TkxCustomCheckBox::DrawControl(TCanvas* canvas, TkxsCtrlState state) {
  // Without a canvas or a device handle there is nothing to draw on.
  if (!canvas || !canvas->Handle()) return;
  const double scale = CurrentScaleFactor();
  const bool rtl = IsBiDiRightToLeft();

  // 1. The caption's font and colour.
  TColor color = GetCheckBoxTextColor(state, this);
  // With UseFontColorToStyleColor set, an enabled control maps its own font colour through the
  // style instead of taking the style's check-box text colour.
  if (state != kxsDisabled && FUseFontColorToStyleColor)
    color = ColorToStyleColor(Font()->Color(), this);
  AssignCanvasFont(canvas, Font());
  // The computed colour replaces the font's colour only when the style owns font colours and a
  // custom style is active or the control is disabled.
  if (StyleElements().Contains(seFont) && (IsCustomStyle(this) || state == kxsDisabled))
    canvas->Font()->SetColor(color);

  // 2. The box, at the outer edge of its part: the room between box and caption stays on the
  // caption's side, at the right as at the left.
  TRect box, r;
  SplitBox(box, r);
  const bool boxRight = BoxAtRight();
  if (UsesCustomImages()) {
    const int index = CurrentImages().ForState(state);
    // If the collection lacks the index for this state, no box is drawn at all; ForState already
    // falls back to Normal only for indexes that are -1.
    if (FCustomImages->IsIndexAvailable(index)) {
      // An image that fits the box keeps its own size, centred vertically at the box's outer
      // edge (never stretched to the control's height); a larger one is drawn into the box.
      const int w = FCustomImages->GetWidth(index, scale);
      const int h = FCustomImages->GetHeight(index, scale);
      if (w <= box.Width() && h <= box.Height()) {
        // For example, with an 18 × 35 box part and a 16 × 16 image, top is box.Top + 9 and left
        // is box.Left, or box.Right - 16 when the box is at the right.
        const int top = box.Top + (box.Height() - h) / 2;
        const int left = boxRight ? box.Right - w : box.Left;
        FCustomImages->Draw(canvas, TRect(left, top, left + w, top + h), index, scale);
      } else {
        FCustomImages->Draw(canvas, box, index, scale);
      }
    }
  } else {
    box.Top += 1;
    // The style's routines draw the box at the rectangle's left edge.
    if (boxRight) box.Left = box.Right - GetCheckBoxSize(this, scale);
    DrawStyledBox(canvas, box, state);
  }

  // The layout as the reading order shows it: right to left, the caption keeps to the box.
  const TButtonLayout layout =
      LayoutInReadingOrder(FLayout, rtl ? kxroRightToLeft : kxroLeftToRight);

  // 3. and 4. The caption's room.
  canvas->Brush()->SetStyle(bsClear);
  const bool glowOn = FGlowEffect && FGlowEffect->Enabled();
  if (glowOn) {
    // Shrinks the caption's room by half the scaled glow size on every side so the glow has room.
    // For example, a glow size of 8 takes 4 pixels off each side.
    const int in = FGlowEffect->ScaledGlowSize() / 2;
    r.Inflate(-in, -in);
  } else if (FShowFocusRect) {
    // Without glow but with a focus rectangle, a side layout facing the box is moved 2 pixels
    // towards the box.
    if (layout == blGlyphLeft && boxRight) r.Offset(2, 0);
    else if (layout == blGlyphRight && !boxRight) r.Offset(-2, 0);
  }
  // Shrinking can invert a small rectangle; in that case the glyph and caption are skipped, while
  // the box has already been drawn.
  if (r.Right < r.Left || r.Bottom < r.Top) return;

  // 5. and 6. Glyph and caption. The margin is the paint's own (the stored Margin stays).
  const bool vertical = layout == blGlyphTop || layout == blGlyphBottom;
  const String caption = Caption();
  TkxButtonContentOptions o;
  o.Rect = r;
  // Vertical layouts pass -1 and side layouts pass 0; FMargin is never passed to this paint.
  o.Margin = vertical ? -1 : 0;
  o.Spacing = FSpacing;
  o.Layout = layout;
  o.WordWrap = FWordWrap ? kxwwWordWrap : kxwwSingleLine;
  o.Scale = scale;
  o.Reading = rtl ? kxroRightToLeft : kxroLeftToRight;
  o.Look = state == kxsDisabled ? kxglDisabled : kxglEnabled;
  o.Images = FImages;
  o.ImageIndex = FImageIndex;
  o.Text = caption;
  // The dotted focus shows only when the control may take the focus, has it and ShowFocusRect is
  // on.
  o.Focus = FCanFocused && Focused() && FShowFocusRect ? kxfmDotted : kxfmNone;
  // Top and bottom layouts centre the content; left and right layouts place it at the side.
  DrawGlyphAndCaption(canvas, o, vertical ? kxcaCentred : kxcaSide, state, glowOn);
}

// ---- TkxCheckBox ---------------------------------------------------------------------------

TkxCheckBox::TkxCheckBox(TComponent* owner) : TkxCustomCheckBox(owner) {}

// Repaints and raises the accessibility state event, then clicks unless a click is already under
// way. The guard makes ButtonClick skip its toggle, so an outside call such as SetState(cbChecked)
// gives exactly one click and no further state change.
void TkxCheckBox::SetState(TCheckBoxState value) {
  if (value == FState) return;
  FState = value;
  RePaintControl();
  if (HandleAllocated()) NotifyWinEvent(EVENT_OBJECT_STATECHANGE, Handle(), OBJID_CLIENT, CHILDID_SELF);
  if (FClickDisabled) return;
  TFlagScope guard(FClickDisabled);
  ButtonClick();
}

// The cycle is unchecked → grayed (or checked without AllowGrayed) → checked → unchecked. The
// inner SetState runs under the guard, so it does not click; FireClick then raises the single
// click. Re-entered with the flag set, it skips the toggle and only fires.
void TkxCheckBox::ButtonClick() {
  if (!FClickDisabled) {
    TFlagScope guard(FClickDisabled);
    switch (FState) {
      case cbUnchecked: SetState(FAllowGrayed ? cbGrayed : cbChecked); break;
      case cbChecked: SetState(cbUnchecked); break;
      case cbGrayed: SetState(cbChecked); break;
    }
  }
  FireClick();
}

// Works like SetIndex: it writes through the reference and repaints only on a change.
void TkxCheckBox::SetGrayedIndex(int& field, int value) {
  if (field == value) return;
  field = value;
  RePaintControl();
}

// Picks the image set by state; any state other than checked or grayed uses the unchecked set.
const TkxCheckImageIndexes& TkxCheckBox::CurrentImages() const {
  switch (FState) {
    case cbChecked: return FCheckedImages;
    case cbGrayed: return FGrayedImages;
    default: return FUnCheckedImages;
  }
}

void TkxCheckBox::DescribeAccessible(TAccessibleInfo& info) {
  TkxCustomButtonControl::DescribeAccessible(info);
  info.Role = ROLE_SYSTEM_CHECKBUTTON;
  // The base's pressed and popup states do not apply to a check box; checked and mixed report the
  // three-state value instead.
  info.States &= ~(STATE_SYSTEM_PRESSED | STATE_SYSTEM_HASPOPUP);
  info.States |= STATE_KX_CHECKABLE;
  if (FState == cbChecked) info.States |= STATE_SYSTEM_CHECKED;
  if (FState == cbGrayed) info.States |= STATE_SYSTEM_MIXED;
  info.Actions.clear();
  // The base's actions are replaced by one toggle action, which runs the same cycle as a click.
  info.AddAction(ACC_ACTION_TOGGLE, [this] { ButtonClick(); });
}

void TkxCheckBox::DrawStyledBox(TCanvas* canvas, const TRect& rect, TkxsCtrlState state) {
  DrawCheckBox(canvas, rect, state, FState, this, CurrentScaleFactor());
}

// ---- TkxRadioButton ------------------------------------------------------------------------

TkxRadioButton::TkxRadioButton(TComponent* owner) : TkxCustomCheckBox(owner) {}

// Checking unchecks every other checked TkxRadioButton directly in the same parent, whatever their
// tab order or focusability. Each is unchecked under its own flag so it raises no click.
// Unchecking touches no sibling, so a group can end up with none checked.
void TkxRadioButton::SetChecked(bool value) {
  if (value == FChecked) return;
  FChecked = value;
  if (HandleAllocated()) NotifyWinEvent(EVENT_OBJECT_STATECHANGE, Handle(), OBJID_CLIENT, CHILDID_SELF);
  if (value && Parent()) {
    TWinControl* parent = Parent();
    for (int i = 0; i < parent->ControlCount(); ++i) {
      auto* other = dynamic_cast<TkxRadioButton*>(parent->Controls(i));
      if (!other || other == this || !other->FChecked) continue;
      TFlagScope guard(other->FClickDisabled);
      other->SetChecked(false);
    }
  }
  RePaintControl();
  if (FClickDisabled) return;
  TFlagScope guard(FClickDisabled);
  ButtonClick();
}

void TkxRadioButton::ButtonClick() {
  // Clicking a button that is already checked does nothing and raises no OnClick.
  if (FChecked || FClickDisabled) return;
  {
    // The guard keeps SetChecked from calling back into ButtonClick, so FireClick below is the
    // only click.
    TFlagScope guard(FClickDisabled);
    SetChecked(true);
  }
  FireClick();
}

// The group is the parent's radio buttons in tab order that sit directly in it and can take the
// focus, always including this button. Without a parent it is empty.
std::vector<TkxRadioButton*> TkxRadioButton::Group() {
  std::vector<TkxRadioButton*> group;
  TWinControl* parent = Parent();
  if (!parent) return group;
  std::vector<TWinControl*> order;
  parent->GetTabOrderList(order);
  for (TWinControl* c : order) {
    auto* radio = dynamic_cast<TkxRadioButton*>(c);
    if (radio && radio->Parent() == parent && (radio == this || radio->CanFocus()))
      group.push_back(radio);
  }
  return group;
}

// The checked button of the group is its single tab stop; with none checked, the first in tab
// order is. For example, in A, B, C with B checked, only B is a stop.
bool TkxRadioButton::IsGroupTabStop() {
  const std::vector<TkxRadioButton*> group = Group();
  for (TkxRadioButton* radio : group)
    if (radio->FChecked) return radio == this;
  return group.empty() || group.front() == this;
}

void TkxRadioButton::WndProc(TMessage& m) {
  const bool arrow = (m.Msg == CM_WANTSPECIALKEY || m.Msg == WM_KEYDOWN) &&
                     (KeyCharCode(m) == VK_UP || KeyCharCode(m) == VK_DOWN ||
                      KeyCharCode(m) == VK_LEFT || KeyCharCode(m) == VK_RIGHT);
  // Arrow keys are taken over only in a group of two or more; otherwise they go on to the base
  // handling.
  if (arrow && CanFocused() && Enabled() && !HasDropDown()) {
    const std::vector<TkxRadioButton*> group = Group();
    if (group.size() > 1) {
      if (m.Msg == CM_WANTSPECIALKEY) {
        // Answering 1 claims the arrow as a key for this control, so it comes back as WM_KEYDOWN
        // below.
        m.Result = 1;
        return;
      }
      // Right and Down go forward, Left and Up back, wrapping at the ends; the button moved to
      // takes the focus and the check (with its OnClick).
      const Word key = KeyCharCode(m);
      const bool forward = key == VK_DOWN || key == VK_RIGHT;
      const auto at = std::find(group.begin(), group.end(), this);
      const size_t i = size_t(at - group.begin()), n = group.size();
      // For example, with n = 3, going back from i = 0 gives (0 + 2) % 3 = 2, the last, and going
      // forward from 2 gives 0.
      TkxRadioButton* next = group[forward ? (i + 1) % n : (i + n - 1) % n];
      next->SetFocus();
      // The move is checked only if the focus really arrived, since SetFocus can leave it
      // elsewhere.
      if (next->Focused()) next->ButtonClick();
      return;
    }
  }
  // The base handler can destroy this control, so members are used after it only if it still
  // exists.
  TDestroyCheck alive(this);
  TkxCustomCheckBox::WndProc(m);
  // Tab (or Shift+Tab) into the group lands on its tab stop: from any other of its buttons
  // the focus goes on in the same direction.
  if (m.Msg == WM_SETFOCUS && !alive.Destroyed() && GetKeyState(VK_TAB) < 0 &&
      !IsGroupTabStop()) {
    // Shift held means backward, so the next control is chosen in the same direction as the Tab
    // press.
    if (TWinControl* root = TopParent()) root->SelectNext(this, GetKeyState(VK_SHIFT) >= 0, true);
  }
}

const TkxCheckImageIndexes& TkxRadioButton::CurrentImages() const {
  // A radio button has only checked and unchecked image sets.
  return FChecked ? FCheckedImages : FUnCheckedImages;
}

void TkxRadioButton::DescribeAccessible(TAccessibleInfo& info) {
  TkxCustomButtonControl::DescribeAccessible(info);
  info.Role = ROLE_SYSTEM_RADIOBUTTON;
  info.States &= ~(STATE_SYSTEM_PRESSED | STATE_SYSTEM_HASPOPUP);
  info.States |= STATE_KX_CHECKABLE;
  if (FChecked) info.States |= STATE_SYSTEM_CHECKED;
  info.Actions.clear();
  // For a radio button the single action is a click, which can check it but never uncheck it.
  info.AddAction(ACC_ACTION_CLICK, [this] { ButtonClick(); });
}

void TkxRadioButton::DrawStyledBox(TCanvas* canvas, const TRect& rect, TkxsCtrlState state) {
  DrawRadioButton(canvas, rect, state, FChecked, this, CurrentScaleFactor());
}

// ---- published properties ------------------------------------------------------------------

namespace {

// What check boxes and radio buttons publish of the button base and of their own.
template <class T, class B>
void DefineCheckControl(B& c) {
  // Both classes re-publish the base's TabStop, Width and Height with the defaults of a check
  // control: a tab stop, 100 wide and 35 high.
  c.Inherited(u"TabStop").Default(true);
  c.Inherited(u"Width").Default(100);
  c.Inherited(u"Height").Default(35);
  c.Property(u"Animation", &T::Animation, &T::SetAnimation).Default(false);
  c.Property(u"CanFocused", &T::CanFocused, &T::SetCanFocused).Default(true);
  c.Property(u"Spacing", &T::Spacing, &T::SetSpacing).Default(1);
  c.Property(u"Layout", &T::Layout, &T::SetLayout).Default(blGlyphLeft);
  c.Property(u"Images", &T::Images, &T::SetImages);
  c.Property(u"ImageIndex", &T::ImageIndex, &T::SetImageIndex).Default(-1);
  c.Property(u"GlowEffect", &T::GlowEffect, &T::SetGlowEffect);
  c.Property(u"ImageGlow", &T::ImageGlow, &T::SetImageGlow).Default(true);
  c.Property(u"ShowFocusRect", &T::ShowFocusRect, &T::SetShowFocusRect).Default(true);
  c.Property(u"WordWrap", &T::WordWrap, &T::SetWordWrap).Default(true);
  c.Property(u"UseImagesFromAction", &T::UseImagesFromAction, &T::SetUseImagesFromAction)
      .Default(true);
  c.Property(u"UseImageIndexFromAction", &T::UseImageIndexFromAction,
             &T::SetUseImageIndexFromAction)
      .Default(true);
  // With taRightJustify, BoxAtRight is false left to right, so by default the box sits at the left
  // and the caption at the right.
  c.Property(u"Alignment", &T::Alignment, &T::SetAlignment).Default(taRightJustify);
  c.Property(u"UseFontColorToStyleColor", &T::UseFontColorToStyleColor,
             &T::SetUseFontColorToStyleColor)
      .Default(false);
  c.Property(u"CustomImages", &T::CustomImages, &T::SetCustomImages);
  c.Property(u"CustomCheckedImageIndex", &T::CustomCheckedImageIndex,
             &T::SetCustomCheckedImageIndex)
      .Default(-1);
  c.Property(u"CustomCheckedImageHotIndex", &T::CustomCheckedImageHotIndex,
             &T::SetCustomCheckedImageHotIndex)
      .Default(-1);
  c.Property(u"CustomCheckedImagePressedIndex", &T::CustomCheckedImagePressedIndex,
             &T::SetCustomCheckedImagePressedIndex)
      .Default(-1);
  c.Property(u"CustomCheckedImageDisabledIndex", &T::CustomCheckedImageDisabledIndex,
             &T::SetCustomCheckedImageDisabledIndex)
      .Default(-1);
  c.Property(u"CustomUnCheckedImageIndex", &T::CustomUnCheckedImageIndex,
             &T::SetCustomUnCheckedImageIndex)
      .Default(-1);
  c.Property(u"CustomUnCheckedImageHotIndex", &T::CustomUnCheckedImageHotIndex,
             &T::SetCustomUnCheckedImageHotIndex)
      .Default(-1);
  c.Property(u"CustomUnCheckedImagePressedIndex", &T::CustomUnCheckedImagePressedIndex,
             &T::SetCustomUnCheckedImagePressedIndex)
      .Default(-1);
  c.Property(u"CustomUnCheckedImageDisabledIndex", &T::CustomUnCheckedImageDisabledIndex,
             &T::SetCustomUnCheckedImageDisabledIndex)
      .Default(-1);
}

}  // namespace

// The shared base adds no properties of its own; the two concrete classes add them through
// DefineCheckControl.
const TClass TkxCustomCheckBox::Class =
    TClass::Define<TkxCustomCheckBox, TkxCustomButtonControl>(u"TkxCustomCheckBox");

const TClass TkxCheckBox::Class =
    TClass::Define<TkxCheckBox, TkxCustomCheckBox>(u"TkxCheckBox", [](auto& c) {
      using T = TkxCheckBox;
      DefineCheckControl<T>(c);
      // Checked before State, as descriptions store them; neither clicks while loading.
      c.Property(u"Checked", &T::Checked, &T::SetChecked).Default(false);
      c.Property(u"State", &T::State, &T::SetState).Default(cbUnchecked);
      // AllowGrayed only steers the click cycle; SetState still accepts cbGrayed directly.
      c.Property(u"AllowGrayed", &T::AllowGrayed, &T::SetAllowGrayed).Default(false);
      c.Property(u"CustomGrayedImageIndex", &T::CustomGrayedImageIndex,
                 &T::SetCustomGrayedImageIndex)
          .Default(-1);
      c.Property(u"CustomGrayedImageHotIndex", &T::CustomGrayedImageHotIndex,
                 &T::SetCustomGrayedImageHotIndex)
          .Default(-1);
      c.Property(u"CustomGrayedImagePressedIndex", &T::CustomGrayedImagePressedIndex,
                 &T::SetCustomGrayedImagePressedIndex)
          .Default(-1);
      c.Property(u"CustomGrayedImageDisabledIndex", &T::CustomGrayedImageDisabledIndex,
                 &T::SetCustomGrayedImageDisabledIndex)
          .Default(-1);
    });

const TClass TkxRadioButton::Class =
    TClass::Define<TkxRadioButton, TkxCustomCheckBox>(u"TkxRadioButton", [](auto& c) {
      using T = TkxRadioButton;
      DefineCheckControl<T>(c);
      // The radio button publishes Checked as its only state; it has no grayed state or grayed
      // images.
      c.Property(u"Checked", &T::Checked, &T::SetChecked).Default(false);
    });

}  // namespace kx
