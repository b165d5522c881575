// TGroupBox, TRadioButton and TRadioGroup.
#include "host/vcl/GroupBoxes.h"

#include <algorithm>
#include <mutex>

#include "host/classes/StringList.h"
#include "host/classes/TypInfo.h"
#include "host/gdi/GdiDraw.h"
#include "host/graphics/Canvas.h"
#include "host/vcl/ControlMessages.h"
#include "host/win/ctl/ControlParts.h"

namespace vcl {

const TClass TCustomGroupBox::Class = TClass::Define<TCustomGroupBox, TCustomControl>(u"TCustomGroupBox");
// ParentBackground is inherited here with its stored default changed to true.
const TClass TGroupBox::Class = TClass::Define<TGroupBox, TCustomGroupBox>(u"TGroupBox", [](auto& c) {
  c.Inherited(u"ParentBackground").Default(true);
});

const TClass TRadioButton::Class = TClass::Define<TRadioButton, TCustomControl>(u"TRadioButton", [](auto& c) {
  // Checked is stored only when true; TabStop defaults to true, as the constructor sets it.
  c.Property(u"Checked", &TRadioButton::Checked, &TRadioButton::SetChecked).Default(false);
  c.Inherited(u"TabStop").Default(true);
});

const TClass TCustomRadioGroup::Class =
    TClass::Define<TCustomRadioGroup, TCustomGroupBox>(u"TCustomRadioGroup", [](auto& c) {
      // SetColumns clamps the value to 1..16, so an out-of-range stored value still loads.
      c.Property(u"Columns", &TCustomRadioGroup::Columns, &TCustomRadioGroup::SetColumns).Default(1);
      // -1 means no item is chosen, and that is the default, so it is not stored.
      c.Property(u"ItemIndex", &TCustomRadioGroup::ItemIndex, &TCustomRadioGroup::SetItemIndex).Default(-1);
      // No default: the strings are streamed whenever present. SetItems copies them with Assign,
      // so the group keeps its own list.
      c.Property(u"Items", &TCustomRadioGroup::Items, &TCustomRadioGroup::SetItems);
    });
const TClass TRadioGroup::Class = TClass::Define<TRadioGroup, TCustomRadioGroup>(u"TRadioGroup", [](auto& c) {
  c.Inherited(u"ParentBackground").Default(true);
});

void RegisterGroupBoxClasses() {
  // call_once makes repeated or concurrent calls register the three classes only once.
  static std::once_flag once;
  std::call_once(once, [] { RegisterClasses({&TGroupBox::Class, &TRadioButton::Class, &TRadioGroup::Class}); });
}

namespace {

// The text colour of a caption, grey when disabled; with the font's default colour, the
// colour the style gives the part's text.
void SetCaptionColors(TControl* control, HDC dc, TControlPart part, UINT state) {
  // Transparent mode keeps the text from painting a box of the background colour behind itself.
  SetBkMode(dc, TRANSPARENT);
  COLORREF color = ColorToRGB(control->Enabled() ? control->StyleColor(control->Font()->Color(), seFont)
                                                 : control->StyleColor(clGrayText, seFont));
  auto* win = dynamic_cast<TWinControl*>(control);
  // The themed part's text colour replaces the computed one only when all three hold: a window
  // handle exists, the font keeps its default clWindowText, and the font is among the style
  // elements.
  if (win && win->HandleAllocated() && control->Font()->Color() == clWindowText &&
      control->StyleElements().Contains(seFont))
    color = PartTextColor(win->Handle(), part, state, color);
  SetTextColor(dc, color);
}

}  // namespace

// ---- TCustomGroupBox --------------------------------------------------------------------------------

TCustomGroupBox::TCustomGroupBox(TComponent* owner) : TCustomControl(owner) {
  FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption,
                                csDoubleClicks, csReplicatable, csParentBackground};
  FWidth = 185;
  FHeight = 105;
}

int TCustomGroupBox::CaptionHeight() const {
  // Measures "0" with DT_CALCRECT in a memory DC holding the control's font. That gives one line's
  // height without drawing. The old object is selected back before the DC is deleted.
  HDC dc = CreateCompatibleDC(nullptr);
  auto old = SelectObject(dc, Font()->Handle());
  TRect r(0, 0, 0, 0);
  DrawTextW(dc, u"0", &r, DT_CALCRECT | DT_SINGLELINE);
  SelectObject(dc, old);
  DeleteDC(dc);
  return r.Height();
}

void TCustomGroupBox::AdjustClientRect(TRect& rect) {
  TCustomControl::AdjustClientRect(rect);
  const int px = std::max(1, MulDiv(1, CurrentPPI(), 96));
  // Net effect at 96 ppi (px = 1) with a 16-pixel caption: a 185x105 client becomes (2, 17, 183,
  // 103). The top moves by the caption plus one pixel, and the other sides by 2. The floor of 2 *
  // px leaves room for the frame even with an empty caption.
  rect.Top += std::max(CaptionHeight(), 2 * px);
  rect.Inflate(-2 * px, -2 * px);
  rect.Top -= 2 * px;
  rect.Top += px;
}

void TCustomGroupBox::Paint() {
  TCanvas* c = Canvas();
  const TRect client = ClientRect();
  if (!ParentBackground()) {
    c->Brush()->SetColor(StyleColor(Color(), seClient));
    c->Brush()->SetStyle(bsSolid);
    c->FillRect(client);
  }
  c->Font()->Assign(Font());
  const int h = CaptionHeight();
  const int px = std::max(1, MulDiv(1, CurrentPPI(), 96));
  TRect frame = client;
  // Moving the frame down by half the caption's height puts its top edge through the caption's
  // middle.
  frame.Top += h / 2;
  const String caption = Caption();
  // The caption is measured and drawn in the control's font, selected here: the canvas
  // selects its font only for drawing of its own.
  HDC dc = c->Handle();
  SelectObject(dc, c->Font()->Handle());
  const int indent = MulDiv(8, CurrentPPI(), 96);
  const UINT flags = DrawTextBiDiModeFlags(DT_SINGLELINE | DT_LEFT);
  TRect text(0, 0, 0, 0);
  if (!caption.empty()) {
    DrawTextW(dc, caption, &text, flags | DT_CALCRECT);
    // With right-to-left alignment the caption sits against the right edge, indented the same 8
    // scaled pixels.
    text.Offset(UseRightToLeftAlignment() ? client.Right - indent - text.Width() : indent, 0);
  }
  TRect gap = text;
  // The gap is the caption widened by 2 scaled pixels on each side, so the frame stops short of
  // the letters.
  gap.Inflate(MulDiv(2, CurrentPPI(), 96), 0);
  const UINT state = Enabled() ? cpsNormal : cpsDisabled;
  // The style's frame, kept off the caption's place across its top edge (the background
  // shows there, as beside the frame).
  SaveDC(dc);
  // The clip spans from the client's top to just below the frame's top edge. SaveDC and RestoreDC
  // drop it again before the caption is drawn.
  if (!caption.empty()) ExcludeClipRect(dc, gap.Left, client.Top, gap.Right, frame.Top + 2 * px);
  const bool styled = DrawControlPart({Handle(), dc, frame, TControlPart::GroupBox, state});
  RestoreDC(dc, -1);
  // Only when the style drew nothing does the etched frame get painted by hand.
  if (!styled) PaintClassicFrame(frame, gap, !caption.empty());
  if (caption.empty()) return;
  // The classic frame paints through the canvas, so the handle is fetched again and the font
  // reselected before the caption is drawn.
  dc = c->Handle();
  SelectObject(dc, c->Font()->Handle());
  SetCaptionColors(this, dc, TControlPart::GroupBox, state);
  DrawTextW(dc, caption, &text, flags);
}

void TCustomGroupBox::PaintClassicFrame(const TRect& frame, const TRect& gap, bool hasCaption) {
  TCanvas* c = Canvas();
  const int px = std::max(1, MulDiv(1, CurrentPPI(), 96));
  // The etched frame, its top edge through the middle of the caption: two lines of the
  // style's shadow and highlight colours, whole device pixels thick.
  const TColor shadow = StyleColor(clBtnShadow, seClient), light = StyleColor(clBtnHighlight, seClient);
  auto rect = [&](TRect r, TColor color) {
    c->Brush()->SetColor(color);
    c->Brush()->SetStyle(bsSolid);
    c->FillRect(TRect(r.Left, r.Top, r.Right, r.Top + px));
    c->FillRect(TRect(r.Left, r.Bottom - px, r.Right, r.Bottom));
    c->FillRect(TRect(r.Left, r.Top, r.Left + px, r.Bottom));
    c->FillRect(TRect(r.Right - px, r.Top, r.Right, r.Bottom));
  };
  // Worked at px = 1, with frame (0, 8, 185, 105): light is outlined at (1, 9, 185, 105) and
  // shadow at (0, 8, 184, 104). The shadow is drawn second, so it lies over the light where they
  // meet, giving the etched look.
  TRect inner = frame, outer = frame;
  inner.Left += px;
  inner.Top += px;
  outer.Right -= px;
  outer.Bottom -= px;
  rect(inner, light);
  rect(outer, shadow);
  if (!hasCaption) return;
  // The caption's place on the control's background, breaking the frame's top edge.
  HDC dc = c->Handle();
  // The parent's background is painted only inside the gap's region. RestoreDC removes the clip,
  // and the region is deleted after that.
  if (ParentBackground()) {
    // What the parent shows, painted again over the frame where the caption goes.
    HRGN clip = CreateRectRgn(gap.Left, gap.Top, gap.Right, gap.Bottom);
    SaveDC(dc);
    ExtSelectClipRgn(dc, clip, RGN_AND);
    DrawParentBackground(dc);
    RestoreDC(dc, -1);
    DeleteObject(clip);
  } else {
    // The brush style is still bsSolid from the outline lambda, so the gap is filled solid.
    c->Brush()->SetColor(StyleColor(Color(), seClient));
    c->FillRect(gap);
  }
}

void TCustomGroupBox::CMDialogChar(TMessage& message) {
  // The caption's accelerator moves the focus into the group.
  if (IsAccel(KeyCharCode(message), Caption()) && CanFocus()) {
    // SelectFirst focuses the group's first focusable child. Result 1 tells the caller the key was
    // handled.
    SelectFirst();
    message.Result = 1;
    return;
  }
  TCustomControl::CMDialogChar(message);
}

void TCustomGroupBox::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED:
    case CM_ENABLEDCHANGED:
      // The base handles the change first. Realign follows because a new caption or font changes
      // the height AdjustClientRect takes off the top.
      TCustomControl::Dispatch(message);
      Realign();
      Invalidate();
      return;
    default: break;
  }
  TCustomControl::Dispatch(message);
}

// ---- TRadioButton -----------------------------------------------------------------------------------

TRadioButton::TRadioButton(TComponent* owner) : TCustomControl(owner) {
  // Unlike the group box, there is no csClickEvents: Click is raised from SetChecked instead.
  FControlStyle = TControlStyle{csSetCaption, csCaptureMouse, csDoubleClicks, csParentBackground};
  FWidth = 113;
  FHeight = 17;
  FTabStop = true;
}

void TRadioButton::SetChecked(bool v) {
  // This early return also ends the sibling loop below, since SetChecked(false) on an unchecked
  // button does nothing further.
  if (v == FChecked) return;
  FChecked = v;
  Invalidate();
  if (!v) return;
  // One choice per parent.
  if (TWinControl* p = Parent())
    for (int i = 0; i < p->ControlCount(); ++i)
      if (auto* other = dynamic_cast<TRadioButton*>(p->Controls(i)); other && other != this) other->SetChecked(false);
  // Only a change to checked raises Click, and not while streaming, so loaded state fires no
  // event.
  if (!ComponentState().Contains(csLoading)) Click();
}

void TRadioButton::Paint() {
  TCanvas* c = Canvas();
  const TRect client = ClientRect();
  if (!ParentBackground()) {
    c->Brush()->SetColor(StyleColor(Color(), seClient));
    c->Brush()->SetStyle(bsSolid);
    c->FillRect(client);
  }
  const int box = MulDiv(13, CurrentPPI(), 96);
  // The 13-pixel (scaled) circle is vertically centred at the left edge.
  TRect b = TRect::FromSize(0, (client.Height() - box) / 2, box, box);
  // The style's circle; classically the frame control's.
  const UINT part = (FChecked ? UINT(cpsChecked) : 0u) | (!Enabled() ? UINT(cpsDisabled) : FMouseHeld ? UINT(cpsPressed) : 0u);
  // In the part state, disabled wins over pressed. When the style draws nothing, DrawFrameControl
  // draws the classic radio circle instead.
  if (!DrawControlPart({Handle(), c->Handle(), b, TControlPart::RadioButton, part})) {
    UINT state = DFCS_BUTTONRADIO;
    if (FChecked) state |= DFCS_CHECKED;
    if (!Enabled()) state |= DFCS_INACTIVE;
    if (FMouseHeld) state |= DFCS_PUSHED;
    DrawFrameControl(c->Handle(), &b, DFC_BUTTON, state);
  }
  c->Font()->Assign(Font());
  HDC dc = c->Handle();
  TRect text(box + MulDiv(4, CurrentPPI(), 96), 0, client.Right, client.Bottom);
  const String caption = Caption();
  const UINT flags = DrawTextBiDiModeFlags(DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  SetCaptionColors(this, dc, TControlPart::RadioButton, part);
  DrawTextW(dc, caption, &text, flags);
  if (Focused()) {
    TRect calc = text;
    DrawTextW(dc, caption, &calc, flags | DT_CALCRECT);
    calc.Top = text.Top + (text.Height() - calc.Height()) / 2;
    // DrawTextW with DT_CALCRECT returns the text height. The focus rectangle is centred on the
    // caption and widened by one pixel on each side.
    calc.Bottom = calc.Top + DrawTextW(dc, caption, &calc, flags | DT_CALCRECT);
    calc.Inflate(1, 0);
    c->DrawFocusRect(calc);
  }
}

void TRadioButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft) {
    // FMouseHeld draws the pressed state until the button comes up.
    FMouseHeld = true;
    if (CanFocus() && !Focused()) SetFocus();
    Invalidate();
  }
  TCustomControl::MouseDown(button, shift, x, y);
}

void TRadioButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft && FMouseHeld) {
    FMouseHeld = false;
    Invalidate();
    // Releasing outside the control cancels; only a release inside checks the button.
    if (ClientRect().Contains(TPoint{x, y})) SetChecked(true);
  }
  TCustomControl::MouseUp(button, shift, x, y);
}

void TRadioButton::CMDialogChar(TMessage& message) {
  if (IsAccel(KeyCharCode(message), Caption()) && CanFocus()) {
    SetFocus();
    SetChecked(true);
    message.Result = 1;
    return;
  }
  TCustomControl::CMDialogChar(message);
}

void TRadioButton::Dispatch(TMessage& message) {
  switch (message.Msg) {
    // DLGC_WANTARROWS lets the arrow keys reach WM_KEYDOWN below instead of dialog navigation.
    case WM_GETDLGCODE: message.Result = DLGC_BUTTON | DLGC_RADIOBUTTON | DLGC_WANTARROWS; return;
    case WM_KEYUP:
      // Space checks on key up, not key down.
      if (message.WParam == VK_SPACE) {
        SetChecked(true);
        message.Result = 0;
        return;
      }
      break;
    case WM_KEYDOWN:
      // The arrows move the choice among the radio buttons of the parent, as they do in groups.
      if (message.WParam == VK_DOWN || message.WParam == VK_RIGHT || message.WParam == VK_UP ||
          message.WParam == VK_LEFT) {
        TWinControl* p = Parent();
        if (!p) break;
        // Only visible, enabled radio siblings count, in the parent's control order. The choice
        // wraps: with three buttons, Up from the first gives (0 + 3 - 1) % 3 = 2, the last.
        std::vector<TRadioButton*> group;
        for (int i = 0; i < p->ControlCount(); ++i)
          if (auto* r = dynamic_cast<TRadioButton*>(p->Controls(i)); r && r->Visible() && r->Enabled())
            group.push_back(r);
        auto it = std::find(group.begin(), group.end(), this);
        if (it == group.end() || group.size() < 2) break;
        const bool forward = message.WParam == VK_DOWN || message.WParam == VK_RIGHT;
        const size_t at = size_t(it - group.begin());
        TRadioButton* next = group[forward ? (at + 1) % group.size() : (at + group.size() - 1) % group.size()];
        next->SetFocus();
        next->SetChecked(true);
        message.Result = 0;
        return;
      }
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case CM_ENABLEDCHANGED:
    case CM_TEXTCHANGED:
      // Focus, enabled and text changes all alter the look: the focus rectangle, the grey state
      // and the caption.
      TCustomControl::Dispatch(message);
      Invalidate();
      return;
    default: break;
  }
  TCustomControl::Dispatch(message);
}

// ---- TCustomRadioGroup ------------------------------------------------------------------------------

TCustomRadioGroup::TCustomRadioGroup(TComponent* owner)
    : TCustomGroupBox(owner), FItems(std::make_unique<TStringList>()) {
  // The group makes its own buttons from Items, so it refuses dropped-in controls.
  FControlStyle.Exclude(csAcceptsControls);
  FItems->SetOnChange(TNotifyEvent(this, &TCustomRadioGroup::ItemsChanged));
}

// The change handler is cleared so the list never calls back into a group being destroyed.
TCustomRadioGroup::~TCustomRadioGroup() { FItems->SetOnChange(TNotifyEvent()); }

TStrings* TCustomRadioGroup::Items() const { return FItems.get(); }
void TCustomRadioGroup::SetItems(TStrings* v) { FItems->Assign(v); }

void TCustomRadioGroup::SetItemIndex(int v) {
  // An out-of-range index is ignored, except while loading. Then it is kept for Loaded, which
  // applies it once the items exist.
  if (v < -1 || v >= FItems->Count()) {
    // Read before the items, a stored index waits for them (Loaded applies it).
    if (ComponentState().Contains(csLoading)) FItemIndex = v;
    return;
  }
  // The same index is skipped only when its button is already checked; otherwise it is checked
  // again.
  if (v == FItemIndex && (v < 0 || FButtons[size_t(v)]->Checked())) return;
  FItemIndex = v;
  // FUpdating makes ButtonClick ignore the Click raised by SetChecked, so setting the index in
  // code raises no group Click.
  FUpdating = true;
  if (v >= 0) FButtons[size_t(v)]->SetChecked(true);
  else
    for (TRadioButton* b : FButtons) b->SetChecked(false);
  FUpdating = false;
}

void TCustomRadioGroup::SetColumns(int v) {
  v = std::clamp(v, 1, 16);
  if (v == FColumns) return;
  FColumns = v;
  ArrangeButtons();
}

void TCustomRadioGroup::ItemsChanged(TObject*) {
  if (ComponentState().Contains(csLoading)) return;
  UpdateButtons();
  // A shrinking list moves the index to the last item, or to -1 when the list is empty (Count -
  // 1).
  if (FItemIndex >= FItems->Count()) SetItemIndex(FItems->Count() - 1);
}

void TCustomRadioGroup::Loaded() {
  TCustomGroupBox::Loaded();
  const int index = FItemIndex;
  UpdateButtons();
  FItemIndex = -1;
  // A stored index that the loaded items cannot hold becomes -1.
  SetItemIndex(index >= -1 && index < FItems->Count() ? index : -1);
}

void TCustomRadioGroup::ButtonClick(TObject* sender) {
  // The index is also set directly at 602, so the button's own Click is ignored here.
  if (FUpdating) return;
  auto it = std::find(FButtons.begin(), FButtons.end(), sender);
  // Unchecking raises no Click, so only the newly checked button of the group gets this far.
  if (it == FButtons.end() || !(*it)->Checked()) return;
  FItemIndex = int(it - FButtons.begin());
  Click();
}

void TCustomRadioGroup::UpdateButtons() {
  // One button per item, made or freed to match; the captions follow the items.
  while (int(FButtons.size()) > FItems->Count()) {
    // Surplus buttons are freed from the end. New ones are owned and parented by the group, and
    // their clicks are routed to ButtonClick.
    delete FButtons.back();
    FButtons.pop_back();
  }
  while (int(FButtons.size()) < FItems->Count()) {
    auto* b = new TRadioButton(this);
    b->SetParent(this);
    b->SetOnClick(TNotifyEvent(this, &TCustomRadioGroup::ButtonClick));
    FButtons.push_back(b);
  }
  for (size_t i = 0; i < FButtons.size(); ++i) {
    FButtons[i]->SetCaption(FItems->Strings(int(i)));
    FButtons[i]->SetEnabled(Enabled());
    // Only the chosen button, or the first when none is chosen, is a tab stop. Tab enters the
    // group once, and the arrows move within it.
    FButtons[i]->SetTabStop(int(i) == std::max(FItemIndex, 0));
  }
  ArrangeButtons();
}

void TCustomRadioGroup::ArrangeButtons() {
  if (FButtons.empty()) return;
  TRect r = ClientRect();
  AdjustClientRect(r);
  const int count = int(FButtons.size());
  // Buttons fill column by column. With 5 items in 2 columns there are 3 rows: items 0 to 2 in the
  // first column, 3 and 4 in the second.
  const int rows = (count + FColumns - 1) / FColumns;
  const int columnWidth = r.Width() / FColumns;
  // The floor of 1 keeps row height positive in a very short group.
  const int rowHeight = std::max(1, r.Height() / rows);
  const int indent = MulDiv(8, CurrentPPI(), 96);
  // Each button is at most 17 scaled pixels high, centred in its row.
  const int buttonHeight = std::min(rowHeight, MulDiv(17, CurrentPPI(), 96));
  for (int i = 0; i < count; ++i) {
    const int column = i / rows, row = i % rows;
    const int x = r.Left + column * columnWidth + indent;
    const int y = r.Top + row * rowHeight + (rowHeight - buttonHeight) / 2;
    FButtons[size_t(i)]->SetBounds(x, y, std::max(0, columnWidth - indent), buttonHeight);
  }
}

void TCustomRadioGroup::Resize() {
  TCustomGroupBox::Resize();
  ArrangeButtons();
}

void TCustomRadioGroup::Dispatch(TMessage& message) {
  TCustomGroupBox::Dispatch(message);
  if (message.Msg == CM_ENABLEDCHANGED)
    for (TRadioButton* b : FButtons) b->SetEnabled(Enabled());
  // Font and caption changes alter the client area taken by the caption, so the buttons are laid
  // out again.
  if (message.Msg == CM_FONTCHANGED || message.Msg == CM_TEXTCHANGED) ArrangeButtons();
}

}  // namespace vcl
