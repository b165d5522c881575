// The advanced combo box and combo edit: the pop-up list window, dropping it and closing it,
// the routing of the list's messages through the control, keys, the wheel and painting.
#include "advanced/kxAdvancedComboBox.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "advanced/kxPopupMouseHook.h"
#include "controls/kxAccessPopup.h"
#include "controls/kxButtons.h"
#include "controls/kxPanels.h"
#include "draw/kxBitmapUtils.h"
#include "draw/kxButtonLayout.h"
#include "draw/kxGlow.h"
#include "draw/kxColorFill.h"
#include "draw/kxStyleUtils.h"
#include "draw/kxStyledPaintBorders.h"
#include "draw/kxStyledPaintButtons.h"
#include "draw/kxStyledPaintGlyphs.h"
#include "draw/kxStyledPaintText.h"
#include "host/access/Accessible.h"
#include "host/classes/TypInfo.h"
#include "host/gdi/GdiText.h"
#include "host/graphics/CanvasBinding.h"
#include "host/graphics/ImgList.h"
#include "host/rtl/ScopeGuards.h"
#include "host/vcl/ComCtrls.h"
#include "host/vcl/Screen.h"
#include "host/win/WinUser.h"
#include "images/kxImageCollection.h"

namespace kx {

using namespace vcl;

namespace {

// Rows plus the list's frame, unless a fixed height is set. Headers count as rows; items the
// list's filter hides do not.
int DropDownHeight(TkxAdvancedPopupListBox* list, int fixedHeight, int dropDownCount) {
  // A fixed height wins over any row count, so a positive ListBoxHeight ignores both the items and
  // DropDownCount.
  if (fixedHeight > 0) return fixedHeight;
  // A DropDownCount of zero or less leaves the list at whatever height it already has.
  if (dropDownCount <= 0) return list->Height();
  // With no filter every item counts as a row, headers included.
  int shown = list->Items()->Count();
  if (!list->Filter().empty()) {
    // Under a filter the rows are counted one by one after a layout pass, from the IsFilterVisible
    // flag of each item.
    list->LayoutItems();
    shown = 0;
    for (int i = 0; i < list->Items()->Count(); ++i)
      if (list->Items()->Items(i)->IsFilterVisible) ++shown;
  }
  // Rows are clamped to the range 1 to DropDownCount. With DropDownCount 7: 3 shown items give 3
  // rows, 20 give 7, and a filter hiding every item still gives 1.
  const int rows = std::max(1, std::min(shown, dropDownCount));
  // The frame is the list's outer height less its content height. With ItemHeight 30, 3 rows,
  // Height 100 and a content height of 96, the result is 90 + 4 = 94.
  return rows * list->ItemHeight() + (list->Height() - list->ContentRect().Height());
}

// Under the control (right or left edges meeting), above it when the work area ends first.
TPoint DropDownOrigin(TWinControl* control, int listWidth, int listHeight,
                      TkxDropDownPosition position) {
  TRect r;
  // The control's rectangle in screen coordinates, since the pop-up is a top-level window placed
  // in screen space.
  GetWindowRect(control->Handle(), &r);
  // kxdpRight makes the right edges meet. With r.Right 500 and a list width of 200, x is 300; any
  // other position puts the left edges together.
  int x = position == kxdpRight ? r.Right - listWidth : r.Left;
  int y = r.Bottom;
  // The screen's work area is the fallback; the monitor holding the control replaces it when one
  // is found.
  TRect wa = Screen->WorkAreaRect();
  if (TMonitor* mon = Screen->MonitorFromWindow(control->Handle())) wa = mon->WorkareaRect();
  // Only the vertical direction flips. With a work area bottom of 1040, r.Bottom 1000 and a height
  // of 94, 1094 is past the bottom, so the list's bottom edge goes to the control's top instead.
  if (y + listHeight > wa.Bottom) y = r.Top - listHeight;
  return {x, y};
}

// Whether a window reported by the outside-click hook or cancel mode belongs to the control
// or its list (the list's scroll bar included).
bool OwnWindow(HWND window, TWinControl* control, TkxAdvancedPopupListBox* list) {
  // A null window never counts as the control's own.
  if (!window) return false;
  // HandleAllocated is checked first so that Handle() is never asked for a window the control does
  // not yet have.
  if (control->HandleAllocated() && window == control->Handle()) return true;
  return IsPopupWindowOf(window, list);
}

// Walks up the sender's parent chain: the list or anything inside it counts as its own, and
// otherwise only the control itself does. A null sender skips the loop and fails the last test
// unless the control is null too.
bool OwnControl(TControl* sender, TControl* control, TControl* list) {
  for (TControl* c = sender; c; c = c->Parent())
    if (c == list) return true;
  return sender == control;
}

}  // namespace

// ---- TkxAdvancedPopupListBox --------------------------------------------------------------

TkxAdvancedPopupListBox::TkxAdvancedPopupListBox(TComponent* owner, TControl* popupOwner)
    : TkxAdvancedListBox(owner) {
  // csNoDesignVisible keeps the pop-up from appearing on the designer's form.
  FControlStyle.Include(csNoDesignVisible);
  FPopupMode = true;
  FPopupOwner = popupOwner;
  // The list takes no tab stop, so keyboard focus stays on the owning control while the list is
  // open.
  SetTabStop(false);
  // Moving the mouse over the list changes its tracked item, which gives the hover-to-choose
  // behaviour.
  SetMouseMoveChangeIndex(true);
  // The list starts hidden; only Show makes it visible.
  SetVisible(false);
  FDrawOnBackground = false;  // a pop-up paints whole in WM_PAINT, nothing in the erase phase
}

// The pop-up draws a flat frame instead of the base list box's border.
void TkxAdvancedPopupListBox::DrawBorder(TCanvas* canvas, const TRect& rect) { DrawFlatBorder(canvas, rect, this); }

void TkxAdvancedPopupListBox::CreateParams(TCreateParams& params) {
  TkxAdvancedListBox::CreateParams(params);
  // The style is replaced rather than combined, which drops whatever child styles the base set.
  // The list becomes a top-level pop-up that the owner's client area cannot clip.
  params.Style = WS_POPUP | WS_CLIPCHILDREN;
  // WS_EX_TOOLWINDOW keeps the pop-up off the taskbar. The right-to-left bits are added back below
  // from the BiDi settings.
  params.ExStyle = WS_EX_TOOLWINDOW;
  if (UseRightToLeftReading()) params.ExStyle |= WS_EX_RTLREADING;
  if (UseRightToLeftScrollBar()) params.ExStyle |= WS_EX_LEFTSCROLLBAR;
  // CS_SAVEBITS lets the system restore the pixels under the list when it hides, and CS_DROPSHADOW
  // gives it a shadow.
  params.WindowClass.style |= CS_SAVEBITS | CS_DROPSHADOW;
}

void TkxAdvancedPopupListBox::WndProc(TMessage& m) {
  // A click on the list must not activate it. If it did, the owning control would get
  // WM_KILLFOCUS, and its handler closes the list.
  if (m.Msg == WM_MOUSEACTIVATE) {
    m.Result = MA_NOACTIVATE;
    return;
  }
  TkxAdvancedListBox::WndProc(m);
}

// A list without a vertical scroll bar object counts as having no bar.
bool TkxAdvancedPopupListBox::HasVertBar() const {
  return VertScrollBar() && VertScrollBar()->Visible();
}

void TkxAdvancedPopupListBox::Show(TPoint origin) {
  // Hover state and scroll offset are reset first, so an earlier drop's position does not carry
  // over.
  FMouseActive = -1;
  FScrollOffset = 0;
  // Only the position changes here; the owner has already set the size.
  SetBounds(origin.X, origin.Y, Width(), Height());
  LayoutItems();
  // The current item is scrolled into view after layout, because layout decides where the item
  // sits.
  if (FItemIndex >= 0) ScrollToItem(FItemIndex);
  SetVisible(true);
  // HWND_TOP with SWP_NOACTIVATE raises and shows the pop-up without taking activation from the
  // owner's form.
  if (HandleAllocated())
    SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0,
                 SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
}

void TkxAdvancedPopupListBox::Hide() {
  // Clears the hovered item, so the next drop starts with no hover highlight.
  FMouseActive = -1;
  SetVisible(false);
}

// ---- TkxPopupListDrag -----------------------------------------------------------------------

bool TkxPopupListDrag::ListMessage(TWinControl* control, TMessage& m, TkxListDoubleClick doubleClick) {
  // Returning true means the owning control has taken the list's message; returning false sends it
  // on to the list's own procedure.
  switch (m.Msg) {
    case WM_MOUSEACTIVATE:
      // Gives the same answer as the list's own WndProc: a click never activates the pop-up.
      m.Result = MA_NOACTIVATE;
      return true;
    case WM_LBUTTONDBLCLK:
      // Swallow drops a double-click entirely. Press lets it fall through and handles it exactly
      // like a fresh left press.
      if (doubleClick == TkxListDoubleClick::Swallow) return true;
      [[fallthrough]];
    case WM_LBUTTONDOWN:
      // The press belongs to the control from here: the release ends the choice.
      Down = true;
      WasInList = true;
      // Capture goes to the owning control, so the following moves and the release arrive at the
      // control rather than the list. That is where Move and the release logic run.
      control->SetMouseCapture(true);
      return true;
    // Left releases and all right- and middle-button messages are eaten here, so the list's own
    // handlers never see them.
    case WM_LBUTTONUP: case WM_RBUTTONDOWN: case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK: case WM_MBUTTONDOWN: case WM_MBUTTONUP: case WM_MBUTTONDBLCLK:
      return true;
    default:
      return false;
  }
}

void TkxPopupListDrag::Move(TWinControl* control, TkxAdvancedPopupListBox* list, TPoint clientPoint,
                            unsigned delay) {
  // The point is mapped from the control's client area to the screen and then into the list's
  // client area.
  const TPoint p = list->ScreenToClient(control->ClientToScreen(clientPoint));
  // A point beside the list horizontally changes nothing, and any auto-scroll already running
  // keeps running.
  if (p.X < 0 || p.X >= list->Width()) return;
  // Inside the list, auto-scroll stops and the move is forwarded as WM_MOUSEMOVE, so the list's
  // hover tracking picks the item under the cursor.
  if (p.Y >= 0 && p.Y < list->Height()) {
    StopAutoScroll(control);
    list->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(p.X, p.Y));
    WasInList = true;
    return;
  }
  // Auto-scroll needs three things: a held press, a press that has reached the list at least once,
  // and a list that can scroll.
  if (!Down || !WasInList || !list->HasVertBar()) return;
  // Mode 1 scrolls upward because the cursor is above the list; mode 2 scrolls downward because it
  // is below.
  const int mode = p.Y < 0 ? 1 : 2;
  // The timer is set only when the mode changes, so a steady drag outside the list does not
  // restart the interval on every move.
  if (mode != TimerMode && control->HandleAllocated()) {
    TimerMode = mode;
    // The timer belongs to the control's window, so its WM_TIMER messages reach the control's
    // WndProc, which hands them to Timer.
    SetTimer(control->Handle(), TkxAdvancedListBox::kAutoScrollTimer, delay, nullptr);
  }
}

bool TkxPopupListDrag::Timer(TkxAdvancedPopupListBox* list, UINT_PTR timerId) const {
  // Other timer ids return false, so the caller goes on to handle them itself.
  if (timerId != TkxAdvancedListBox::kAutoScrollTimer) return false;
  // Each tick moves the tracked item by one in the scroll direction.
  const int next = TimerMode == 1 ? list->PriorItem() : list->NextItem();
  // When stopped (mode 0) or at the end of the list (no next item), the tick is still reported as
  // handled but moves nothing.
  if (TimerMode != 0 && next >= 0) list->Track(next);
  return true;
}

void TkxPopupListDrag::StopAutoScroll(TWinControl* control) {
  // The timer is killed only if one could have been started. The mode is reset in every case.
  if (TimerMode != 0 && control->HandleAllocated())
    KillTimer(control->Handle(), TkxAdvancedListBox::kAutoScrollTimer);
  TimerMode = 0;
}

bool TkxPopupListDrag::OverList(TWinControl* control, TkxAdvancedPopupListBox* list, TPoint clientPoint) {
  // True only if the window under the screen point is the visible list or its scroll bar.
  return list->Visible() && list->HandleAllocated() &&
         IsPopupWindowOf(WindowFromPoint(control->ClientToScreen(clientPoint)), list);
}

// ---- TkxPopupListOwner ----------------------------------------------------------------------

void TkxPopupListOwner::Create(TWinControl* control, TWndMethod route) {
  // The control owns the list as a component and also serves as its pop-up owner.
  List = new TkxAdvancedPopupListBox(control, control);
  // At design time the list stays unparented.
  if (!control->ComponentState().Contains(csDesigning)) List->SetParent(control);
  // Every message to the list passes through the owner's route first; that route hands what it
  // does not take to the list's OwnWndProc.
  List->SetWindowProc(route);
}

void TkxPopupListOwner::Destroy(TWinControl* control) {
  // Never left registered with the hook: it would send to freed memory.
  RemovePopupMouseHook(control);
  // The list (a child) is usually gone already; where it is not, it goes now, while the
  // procedure its messages are routed through still exists.
  delete std::exchange(List, nullptr);
}

// Both pointers are cleared on removal, so a freed list or wallpaper collection is never used
// again.
void TkxPopupListOwner::Forget(TComponent* component, TOperation operation) {
  if (operation != opRemove) return;
  if (component == List) List = nullptr;
  if (component == Wallpapers) Wallpapers = nullptr;
}

void TkxPopupListOwner::SetWallpapers(TComponent* control, TkxCustomImageCollection* value) {
  // Setting the same collection again does nothing, so its free notification is not taken off and
  // put back.
  if (Wallpapers == value) return;
  // Free notifications are registered on the control. The control's Notification then calls
  // Forget, which clears the pointer.
  if (Wallpapers) Wallpapers->RemoveFreeNotification(control);
  Wallpapers = value;
  if (value) value->FreeNotification(control);
}

void TkxPopupListOwner::Dress(TControl* control, const TkxDrawAdvancedListItemEvent& draw) {
  // The owner's look is copied onto the list on every drop, so changes made to the control since
  // the last drop show.
  List->SetOnDrawItem(draw);
  List->Font()->Assign(control->Font());
  List->SetColor(control->Color());
  List->SetBiDiMode(control->BiDiMode());
  List->SetStyleElements(control->StyleElements());
  List->SetWallpapers(Wallpapers);
  List->SetWallpaperIndex(WallpaperIndex);
}

void TkxPopupListOwner::Show(TWinControl* control, int width, int height, int dropDownCount,
                             TkxDropDownPosition position) {
  // A width of zero or less means the list is as wide as the control.
  if (width <= 0) width = control->Width();
  // The width is applied before the height is worked out, so DropDownHeight measures a list that
  // already has its final width.
  List->SetBounds(List->Left(), List->Top(), width, List->Height());
  height = DropDownHeight(List, height, dropDownCount);
  List->SetBounds(List->Left(), List->Top(), width, height);
  // The origin is computed from the final size, so that the flip above the control uses the real
  // height.
  List->Show(DropDownOrigin(control, width, height, position));
  // The hook goes in after the list is shown. Presses outside then come back as WM_POPUPMOUSEDOWN.
  InstallPopupMouseHook(control);
}

bool TkxPopupListOwner::Hide(TWinControl* control) {
  // The hook is removed even when the list was already hidden.
  RemovePopupMouseHook(control);
  // Returns false when nothing was open, so that CloseUp callers stop before any state or events
  // change.
  if (!Visible()) return false;
  List->Hide();
  return true;
}

// A missing list counts as not visible.
bool TkxPopupListOwner::Visible() const { return List && List->Visible(); }

// ---- TkxAdvancedCustomCombo ---------------------------------------------------------------

TkxAdvancedCustomCombo::TkxAdvancedCustomCombo(TComponent* owner)
    : TkxCustomActiveControl(owner),
      FSelectionGlow(std::make_unique<TkxGlowEffect>()),
      FColorOptions(std::make_unique<TkxButtonColorOptions>(this)) {
  SetParentColor(false);
  SetColor(clWindow);
  // The glow effect is told its control, and its changes repaint the control.
  FSelectionGlow->FControl = this;
  FSelectionGlow->SetEnabled(true);
  FSelectionGlow->SetOnChange(TNotifyEvent(this, &TkxAdvancedCustomCombo::RepaintOnChange));
  FColorOptions->SetOnChange(TNotifyEvent(this, &TkxAdvancedCustomCombo::ColorOptionsChanged));
}

TkxAdvancedCustomCombo::~TkxAdvancedCustomCombo() = default;

void TkxAdvancedCustomCombo::SetColorOptions(TkxButtonColorOptions* value) {
  // The options are copied into the combo's own object; the passed object is not taken over.
  FColorOptions->Assign(value);
}

// Only the colour look and the custom-image look take their colours from the options.
void TkxAdvancedCustomCombo::ColorOptionsChanged(TObject*) {
  // Other looks ignore option changes, so they skip the repaint.
  if (FStyle == kxcbColorCombo || FStyle == kxcbCustomImage) RePaintControl();
}

void TkxAdvancedCustomCombo::SetCustomImages(TkxCustomImageCollection* value) {
  // Same pattern as the wallpapers: a free notification on the new collection, and Notification
  // clears the pointer.
  if (FCustomImages == value) return;
  if (FCustomImages) FCustomImages->RemoveFreeNotification(this);
  FCustomImages = value;
  if (value) value->FreeNotification(this);
  RePaintControl();
}

void TkxAdvancedCustomCombo::Notification(TComponent* component, TOperation operation) {
  TkxCustomActiveControl::Notification(component, operation);
  if (operation == opRemove && component == FCustomImages) FCustomImages = nullptr;
}

// The state picks the base index. Focus on an enabled control overrides it, and an open drop
// overrides both. If the chosen index is unavailable, the normal index is used, and if that is
// missing too, -1 means no skin.
int TkxAdvancedCustomCombo::SkinIndex(TkxsCtrlState state) const {
  if (!FCustomImages) return -1;
  int index = state == kxsHot        ? FCustomImageHotIndex
              : state == kxsDisabled ? FCustomImageDisabledIndex
                                     : FCustomImageNormalIndex;
  // Focus replaces the hot and disabled choices as well, but only while the control is enabled.
  if (Focused() && Enabled()) index = FCustomImageFocusedIndex;
  if (FDropDown) index = FCustomImagePressedIndex;
  if (FCustomImages->IsIndexAvailable(index)) return index;
  return FCustomImages->IsIndexAvailable(FCustomImageNormalIndex) ? FCustomImageNormalIndex : -1;
}

int TkxAdvancedCustomCombo::ArrowImageIndex(TkxsCtrlState state) const {
  // Arrow images are used only when the normal arrow index exists. Otherwise -1 makes the painter
  // draw a glyph.
  if (!FCustomImages || !FCustomImages->IsIndexAvailable(FCustomArrowImageNormalIndex)) return -1;
  // An open drop shows the pressed arrow whatever the state.
  const int index = (FDropDown || state == kxsPressed) ? FCustomArrowImagePressedIndex
                    : state == kxsHot                  ? FCustomArrowImageHotIndex
                    : state == kxsDisabled             ? FCustomArrowImageDisabledIndex
                                                       : FCustomArrowImageNormalIndex;
  // Any unavailable state index falls back to the normal arrow, which is known to exist here.
  return FCustomImages->IsIndexAvailable(index) ? index : FCustomArrowImageNormalIndex;
}

void TkxAdvancedCustomCombo::SetStyle(TkxAdvancedComboStyle value) {
  if (FStyle == value) return;
  FStyle = value;
  // Every look but the classic combo frame shows the parent through.
  SetTransparentBackground(value != kxcbCombo);
  RePaintControl();
}

// Computes the button rectangle and the item rectangle from the size, the style, the DPI, the
// reading direction and, for the skin looks, the skin's margins.
void TkxAdvancedCustomCombo::LayoutAreas() {
  const double scale = CurrentScaleFactor();
  const UINT dpi = UINT(CurrentPPI());
  const int arrowImage =
      FCustomImages && FCustomImages->IsIndexAvailable(FCustomArrowImageNormalIndex)
          ? FCustomImages->GetWidth(FCustomArrowImageNormalIndex, scale)
          : 0;
  // The classic combo uses the system scroll-bar width at the control's DPI. Other looks use 17
  // scaled, so at scale 1.5 the width is lround(25.5) = 26.
  int w = FStyle == kxcbCombo ? GetSystemMetricsForDpi(SM_CXVSCROLL, dpi)
                              : int(std::lround(17 * scale));
  // An arrow image wider than that widens the button to fit it.
  w = std::max(w, arrowImage);
  const bool rtl = UseRightToLeftAlignment();
  TRect r(0, 0, Width(), Height());
  Button.R = r;
  // Custom styles leave a 2-pixel frame around the button; otherwise the frame is 1 pixel.
  const int inset = IsCustomStyle(this) ? 2 : 1;
  Button.R.Inflate(-inset, -inset);
  if (rtl) {
    Button.R.Right = Button.R.Left + w + 1;
    CBItem.R = TRect(Button.R.Right + 1, 2, Width() - 2, Height() - 2);
  } else {
    // The button is w + 1 wide at the trailing edge. For a 120×41 control with inset 1 and w 17,
    // the button is (101,1,119,40) and the item area is (2,2,100,39).
    Button.R.Left = Button.R.Right - w - 1;
    CBItem.R = TRect(2, 2, Button.R.Left - 1, Height() - 2);
  }
  // Every look except the classic combo and the plain transparent one insets the item area by one
  // more pixel.
  if (FStyle != kxcbCombo && FStyle != kxcbTransparent) CBItem.R.Inflate(-1, -1);
  // The skin's content margins shape both areas in the custom-image looks.
  if (FStyle == kxcbCustomImage || FStyle == kxcbCustomImageOverContent) {
    const int skin = SkinIndex(const_cast<TkxAdvancedCustomCombo*>(this)->GetCtrlState());
    const TRect m = skin >= 0 ? FCustomImages->GetContentMargins(skin, scale) : TRect();
    // An all-zero margin keeps the layout computed above.
    if (m.Left || m.Top || m.Right || m.Bottom) {
      const TRect box(m.Left, m.Top, Width() - m.Right, Height() - m.Bottom);
      // Here the button width is the scroll-bar width or the arrow image width, whichever is
      // larger, for every skin look.
      const int I = std::max(GetSystemMetricsForDpi(SM_CXVSCROLL, dpi), arrowImage);
      if (rtl) {
        Button.R = TRect(m.Left / 2, box.Top, m.Left / 2 + I + 1, box.Bottom);
        CBItem.R = TRect(Button.R.Right + 1, box.Top, box.Right, box.Bottom);
      } else {
        // The button sits half the right margin in from the edge. With Width 120, m.Right 10 and I
        // 17, it spans 97 to 115.
        Button.R = TRect(Width() - m.Right / 2 - I - 1, box.Top, Width() - m.Right / 2, box.Bottom);
        CBItem.R = TRect(box.Left, box.Top, Button.R.Left - 1, box.Bottom);
      }
    }
  }
  // A narrow control keeps an empty item area rather than one reaching over the button.
  if (CBItem.R.Right < CBItem.R.Left) CBItem.R.Right = CBItem.R.Left;
}

void TkxAdvancedCustomCombo::DrawControl(TCanvas* canvas, TkxsCtrlState state) {
  // Layout runs on every paint, so the areas always follow the current size, style and skin.
  LayoutAreas();
  const int skin =
      FStyle == kxcbCustomImage || FStyle == kxcbCustomImageOverContent ? SkinIndex(state) : -1;
  const double scale = CurrentScaleFactor();
  const TRect R(0, 0, Width(), Height());
  const bool enabled = Enabled();
  const bool focused = Focused() && enabled;
  const bool rtl = UseRightToLeftAlignment();
  // For the button looks, an open drop draws pressed, focus draws hot, and otherwise the given
  // state is used.
  const TkxsCtrlState pressedOrState = FDropDown ? kxsPressed : (focused ? kxsHot : state);
  const bool hotLook = FDropDown || focused || state == kxsHot;
  // UseFontColorToStyleColor maps the font colour through the style when enabled; otherwise the
  // check-box text colour for the state is used.
  auto labelColor = [&] {
    if (FUseFontColorToStyleColor && enabled) return ColorToStyleColor(Font()->Color(), this);
    return GetCheckBoxTextColor(enabled ? kxsNormal : kxsDisabled, this);
  };
  // The font colour is only a starting value; each look below replaces it with the text colour it
  // paints.
  TColor T = Font()->Color();
  switch (FStyle) {
    case kxcbCombo: {
      // Disabled wins over focus, and focus wins over the given state for the frame.
      DrawComboBorder(canvas, R, !enabled ? kxsDisabled : (focused ? kxsFocused : state), this);
      TRect inner = R;
      inner.Inflate(-2, -2);
      // The window colour is the style's edit colour; any other colour is the user's.
      canvas->Brush()->SetColor(Color() == clWindow
                                    ? GetEditColor(enabled ? kxsNormal : kxsDisabled, this)
                                    : Color());
      canvas->FillRect(inner);
      // The drop button draws pressed while held or while the list is open, and hot only while the
      // mouse is over the button area.
      const TkxsCtrlState bs = !enabled ? kxsDisabled
                               : (Button.Down || FDropDown) ? kxsPressed
                               : Button.MouseIn ? kxsHot : kxsNormal;
      DrawDropDownButton(canvas, Button.R, bs, this, scale, rtl);
      T = GetEditTextColor(enabled ? kxsNormal : kxsDisabled, this);
      break;
    }
    case kxcbPushButton:
      DrawComboButtonFace(canvas, R, pressedOrState, this, false, scale);
      T = GetButtonTextColor(pressedOrState, this);
      break;
    case kxcbToolButton:
      DrawToolButtonFace(canvas, R, FDropDown ? kxsPressed : state, this);
      T = GetToolButtonTextColor(FDropDown ? kxsPressed : state, this);
      break;
    case kxcbPushButtonTransparent:
    case kxcbToolButtonTransparent: {
      // The transparent button looks draw a face only while hot, focused or dropped, and only when
      // enabled; otherwise only the label colour is set.
      if (hotLook && enabled) {
        const TkxsCtrlState s = FDropDown ? kxsPressed : kxsHot;
        if (FStyle == kxcbPushButtonTransparent) {
          DrawComboButtonFace(canvas, R, s, this, false, scale);
          T = GetButtonTextColor(s, this);
        } else {
          DrawToolButtonFace(canvas, R, s, this);
          T = GetToolButtonTextColor(s, this);
        }
      } else {
        T = labelColor();
      }
      break;
    }
    case kxcbTransparent: T = labelColor(); break;
    case kxcbTransparentBottomLine:
    case kxcbTransparentActiveBottomLine: {
      T = labelColor();
      // The active line is the user's colour in the style; a styled border takes a line
      // between the face and the label colour; otherwise the user's plain line colour.
      TColor line = FBottomLineColor;
      if (FStyle == kxcbTransparentActiveBottomLine && hotLook) {
        line = ColorToStyleColor(FBottomActiveLineColor, this);
      } else if (IsCustomStyle(this) && StyleElements().Contains(seBorder)) {
        const TColor face = ColorToStyleColor(clBtnFace, this);
        line = MiddleColor(face, MiddleColor(face, GetCheckBoxTextColor(enabled ? kxsNormal : kxsDisabled, this)));
      }
      canvas->Pen()->SetColor(line);
      // The bottom line runs along the last pixel row across the full width.
      canvas->MoveTo(0, Height() - 1);
      canvas->LineTo(Width(), Height() - 1);
      break;
    }
    case kxcbColorCombo: {
      // The scope sets the options' state for this paint, so the colour getters below return that
      // state's colours; the previous state returns when the scope ends.
      TValueScope<TkxsCtrlState> st(FColorOptions->FState, state);
      FillColor(canvas, R, FColorOptions->GetColor());
      FillFrame(canvas, R, FColorOptions->FrameWidth(), FColorOptions->GetFrameColor());
      T = FColorOptions->GetFontColor();
      break;
    }
    case kxcbCustomImage:
    case kxcbCustomImageOverContent: {
      // The plain custom-image look paints its skin first, under the arrow and the item.
      if (FStyle == kxcbCustomImage && skin >= 0) FCustomImages->Draw(canvas, R, skin, scale);
      TValueScope<TkxsCtrlState> st(FColorOptions->FState, state);
      T = FColorOptions->GetFontColor();
      break;
    }
  }
  // The classic combo has already drawn its drop button with its arrow, so only the other looks
  // draw an arrow here.
  if (FStyle != kxcbCombo) {
    // The arrow image's state follows the button's own press and hover, with hover counted only
    // when the control is enabled.
    if (const int arrow = ArrowImageIndex(Button.Down                 ? kxsPressed
                                          : Button.MouseIn && enabled ? kxsHot
                                                                      : state);
        arrow >= 0) {
      // The arrow image at its own size, centred in the button area.
      const int aw = FCustomImages->GetWidth(arrow, scale);
      const int ah = FCustomImages->GetHeight(arrow, scale);
      const int x = Button.R.Left + (Button.R.Width() - aw) / 2;
      const int y = Button.R.Top + (Button.R.Height() - ah) / 2;
      FCustomImages->Draw(canvas, TRect(x, y, x + aw, y + ah), arrow, scale);
    } else if (FStyle == kxcbToolButton || FStyle == kxcbToolButtonTransparent) {
      DrawArrowGlyph(canvas, Button.R, T, scale, kxadDown);
    } else {
      DrawMenuArrow(canvas, Button.R, T, scale, this);
    }
  }
  // The item area is drawn last among the faces, so it lies over the skin and the button face.
  DrawItemArea(canvas, T, focused, scale);
  // The over-content skin covers everything drawn before it.
  if (FStyle == kxcbCustomImageOverContent && skin >= 0)
    FCustomImages->Draw(canvas, R, skin, scale);
}

void TkxAdvancedCustomCombo::DrawItemArea(TCanvas* canvas, TColor T, bool focused, double scale) {
  // The saved DC state is restored when the scope ends, which also removes the clip set next.
  TSavedCanvasDC saved(canvas);
  // Clipping keeps long captions, titles and details inside the item area.
  IntersectClipRect(canvas->Handle(), CBItem.R.Left, CBItem.R.Top, CBItem.R.Right, CBItem.R.Bottom);
  // The selection look and the text are drawn only when there is an item to show.
  if (HasItem()) {
    // A selection background is drawn only for the classic combo, while it is focused and showing
    // its selection. The glow look is drawn with the item instead.
    if (FStyle == kxcbCombo && focused && !FHideSelection && FSelectionStyle != kxastGlow) {
      if (FSelectionStyle == kxastColor) {
        // clNone falls back to the system highlight colour.
        canvas->Brush()->SetColor(FSelectionColor == clNone ? clHighlight : FSelectionColor);
        canvas->FillRect(CBItem.R);
        T = FSelectionTextColor;
      } else {
        DrawItemSelection(canvas, CBItem.R, true, FShowFocusRect, this);
        T = GetSelectionTextColor(this);
      }
    }
    AssignCanvasFont(canvas, Font());
    canvas->Font()->SetColor(T);
    DrawComboItem(canvas, CBItem.R);
  }
  // The focus rectangle can show even when there is no item.
  if (FShowFocusRect && focused) DrawFocusRectDotted(canvas, CBItem.R, T, scale);
}

void TkxAdvancedCustomCombo::MouseMove(TShiftState shift, int x, int y) {
  TkxCustomActiveControl::MouseMove(shift, x, y);
  // The repaint happens only when the cursor crosses the button's edge, not on every move.
  const bool in = Button.R.Contains(TPoint(x, y));
  if (in != Button.MouseIn) {
    Button.MouseIn = in;
    RePaintControl();
  }
}

void TkxAdvancedCustomCombo::DoMouseEnter() {
  // While the list is open, enter and leave do not reach the base, so the hover look under the
  // open list stays as it is.
  if (!FDropDown) TkxCustomActiveControl::DoMouseEnter();
}

void TkxAdvancedCustomCombo::DoMouseLeave() {
  if (FDropDown) return;
  Button.MouseIn = false;
  TkxCustomActiveControl::DoMouseLeave();
}

// ---- TkxAdvancedCustomComboBox ------------------------------------------------------------

TkxAdvancedCustomComboBox::TkxAdvancedCustomComboBox(TComponent* owner)
    : TkxAdvancedCustomCombo(owner) {
  // The default size is 120×41, and the box is a tab stop.
  SetBounds(Left(), Top(), 120, 41);
  SetTabStop(true);
  // The list is created here, with its messages routed through ListWndProc.
  FPopup.Create(this, TWndMethod(this, &TkxAdvancedCustomComboBox::ListWndProc));
}

TkxAdvancedCustomComboBox::~TkxAdvancedCustomComboBox() {
  FDestroying = true;
  FPopup.Destroy(this);
}

void TkxAdvancedCustomComboBox::Notification(TComponent* component, TOperation operation) {
  TkxAdvancedCustomCombo::Notification(component, operation);
  FPopup.Forget(component, operation);
}

// These setters pass list settings straight to the pop-up list and repaint, because the shown item
// draws with the same title and detail settings.
void TkxAdvancedCustomComboBox::SetDetailPosition(TkxListBoxDetailPosition v) {
  FPopup.List->SetDetailPosition(v);
  RePaintControl();
}

void TkxAdvancedCustomComboBox::SetDetailWordWrap(bool v) {
  FPopup.List->SetDetailWordWrap(v);
  RePaintControl();
}

void TkxAdvancedCustomComboBox::SetTitleFont(TFont* v) {
  FPopup.List->SetTitleFont(v);
  RePaintControl();
}

void TkxAdvancedCustomComboBox::SetDetailFont(TFont* v) {
  FPopup.List->SetDetailFont(v);
  RePaintControl();
}

void TkxAdvancedCustomComboBox::SetListBoxShowItemDetails(bool v) {
  FPopup.List->SetShowItemDetails(v);
  RePaintControl();
}

bool TkxAdvancedCustomComboBox::IsPopupVisible() const { return FPopup.Visible(); }

bool TkxAdvancedCustomComboBox::CanCancelDropDown() const {
  // True only while the list is open and the cursor lies outside the control's bounds.
  if (!IsPopupVisible() || !HandleAllocated()) return false;
  TPoint p;
  GetCursorPos(&p);
  // BoundsRect is in the parent's coordinates, so the cursor is mapped into the parent first.
  // Without a parent, screen coordinates are compared.
  return !BoundsRect().Contains(Parent() ? Parent()->ScreenToClient(p) : p);
}

void TkxAdvancedCustomComboBox::Clear() {
  FPopup.List->Clear();
  RePaintControl();
}

// Unlike SetItemIndex, this calls no OnClick or OnChange. The remembered index is read back from
// the list, so it is whatever index the list kept.
void TkxAdvancedCustomComboBox::InitItemIndex(int Value) {
  FPopup.List->InitItemIndex(Value);
  FOldItemIndex = FPopup.List->ItemIndex();
}

void TkxAdvancedCustomComboBox::SetCheckedListMode(bool v) {
  if (FCheckedListMode == v) return;
  FCheckedListMode = v;
  FPopup.List->SetShowCheckBoxes(v);
  RePaintControl();
}

void TkxAdvancedCustomComboBox::SetItemIndex(int value) {
  // Nothing happens before the list exists.
  if (!FPopup.List) return;
  // The read-only guard acts only while FCheckIsReadOnly is held, as SelectStep does. A plain
  // assignment to a read-only box still sets the index.
  if (!(FCheckIsReadOnly && value != FOldItemIndex && IsReadOnly())) {
    FPopup.List->SetItemIndex(value);
    FOldItemIndex = FPopup.List->ItemIndex();
    RePaintControl();
  }
  // OnClick and OnChange fire even when the guard refused the change, but never while designing or
  // loading.
  if (ComponentState().Contains(csDesigning) || ComponentState().Contains(csLoading)) return;
  // OnClick may free the control, so OnChange runs only if it is still alive.
  TDestroyCheck alive(this);
  if (OnClick) OnClick(this);
  if (!alive.Destroyed()) DoChange();
}

void TkxAdvancedCustomComboBox::DoChange() {
  if (OnChange) OnChange(this);
}

// In checked mode there is always something to draw: the checked captions, or an empty text.
bool TkxAdvancedCustomComboBox::HasItem() {
  if (!FPopup.List) return false;
  if (FCheckedListMode) return true;
  // While the list is open, the box keeps showing the committed index and not the one the user is
  // tracking in the list.
  const int index = IsPopupVisible() ? FOldItemIndex : ItemIndex();
  return index >= 0 && index < Items()->Count();
}

bool TkxAdvancedCustomComboBox::CanAnimate() {
  // No transition runs while the list is open.
  return !IsPopupVisible() && TkxAdvancedCustomCombo::CanAnimate();
}

void TkxAdvancedCustomComboBox::ChangeScale(int M, int D, bool isDpiChange) {
  TkxAdvancedCustomCombo::ChangeScale(M, D, isDpiChange);
  // An unchanged or invalid ratio leaves the sizes alone.
  if (M == D || M <= 0 || D <= 0) return;
  // MulDiv scales with rounding: 200 at 144/96 becomes 300. A zero, which means the control's
  // width or the row-based height, stays zero.
  FListBoxWidth = MulDiv(FListBoxWidth, M, D);
  FListBoxHeight = MulDiv(FListBoxHeight, M, D);
}

// Joins the captions of the checked items with "; ", skipping empty captions. Checked A, B (empty
// caption) and C give "A; C".
String TkxAdvancedCustomComboBox::CheckedText() const {
  String s;
  for (int i = 0; i < Items()->Count(); ++i) {
    TkxAdvancedListItem* item = Items()->Items(i);
    if (!item->Checked() || item->Caption().empty()) continue;
    if (!s.empty()) s += u"; ";
    s += item->Caption();
  }
  return s;
}

void TkxAdvancedCustomComboBox::DropDown() {
  // No drop happens when already open, with no items, or before the window exists.
  if (IsPopupVisible() || Items()->Count() == 0 || !HandleAllocated()) return;
  // The dropped look shows at once: a hover fade still running would start from the old one.
  if (Animation()) StopTransition();
  // Drag state from an earlier drop is cleared, so an old press cannot choose in the new list.
  StopAutoScroll();
  FDrag.WasInList = false;
  TDestroyCheck alive(this);
  // OnDropDown runs before the list is dressed and shown. It may free the combo, which ends the
  // drop.
  if (OnDropDown) OnDropDown(this);
  if (alive.Destroyed()) return;
  // OnListBoxDrawItem draws the list's rows when set; otherwise the box's OnDrawItem does.
  FPopup.Dress(this, OnListBoxDrawItem ? OnListBoxDrawItem : OnDrawItem);
  FPopup.List->SetCustomImages(FCustomImages);
  // The current index is remembered so that a cancelled or refused choice can put it back.
  FOldItemIndex = FPopup.List->ItemIndex();
  // FDropDown is set before the repaint, so the control already draws its dropped look as the list
  // appears.
  FDropDown = true;
  RePaintControl();
  FPopup.Show(this, FListBoxWidth, FListBoxHeight, FDropDownCount, FDropDownPosition);
}

void TkxAdvancedCustomComboBox::CloseUp(bool Accept) {
  // Auto-scroll stops even when nothing was open.
  StopAutoScroll();
  // Only a list that was really open goes on, so the events fire at most once per drop.
  if (!FPopup.Hide(this)) return;
  FDropDown = false;
  FDrag.Down = false;
  FDrag.WasInList = false;
  if (MouseCapture()) SetMouseCapture(false);
  const int index = FPopup.List->ItemIndex();
  // CanChoose decides whether the tracked index may become the selection.
  const bool valid = FPopup.List->CanChoose(index);
  // A cancel, or an index that cannot be chosen, restores the remembered index without events. In
  // checked mode this step is skipped, so the check boxes toggled during the drop are kept.
  if (!FCheckedListMode && !(Accept && valid)) {
    FPopup.List->InitItemIndex(FOldItemIndex);
    RePaintControl();
    return;
  }
  // A read-only box refuses a different item and restores the old one silently.
  if (index != FOldItemIndex && IsReadOnly()) {
    FPopup.List->InitItemIndex(FOldItemIndex);
    RePaintControl();
    return;
  }
  FOldItemIndex = index;
  RePaintControl();
  // An accepted choice reports, also when it did not change.
  TDestroyCheck alive(this);
  // Events fire in the order OnCloseUp, OnClick, OnChange, and each stops if the previous one
  // freed the control.
  if (OnCloseUp) OnCloseUp(this);
  if (alive.Destroyed()) return;
  if (OnClick) OnClick(this);
  if (alive.Destroyed()) return;
  DoChange();
}

void TkxAdvancedCustomComboBox::StopAutoScroll() { FDrag.StopAutoScroll(this); }

void TkxAdvancedCustomComboBox::ListWndProc(TMessage& m) {
  // A quick second click counts as a press of its own, so that it toggles a check box again.
  if (!FDrag.ListMessage(this, m, TkxListDoubleClick::Press)) FPopup.List->OwnWndProc(m);
}

// Flips the check box of the list's tracked item, repaints the joined text, and reports through
// OnItemCheckClick.
void TkxAdvancedCustomComboBox::ToggleListItem() {
  const int index = FPopup.List->ItemIndex();
  // With no tracked item, or an index out of range, nothing toggles.
  if (index < 0 || index >= Items()->Count()) return;
  TkxAdvancedListItem* item = Items()->Items(index);
  item->SetChecked(!item->Checked());
  RePaintControl();
  if (OnItemCheckClick) OnItemCheckClick(this);
}

void TkxAdvancedCustomComboBox::SelectStep(int index) {
  // A negative index means there is no prior or next item, so nothing happens.
  if (index < 0) return;
  // The scope holds FCheckIsReadOnly for the call, so a user's step cannot change a read-only box,
  // though the events still fire.
  TFlagScope readOnly(FCheckIsReadOnly);
  SetItemIndex(index);
}

void TkxAdvancedCustomComboBox::WndProc(TMessage& m) {
  switch (m.Msg) {
    case WM_GETOBJECT:
      // Only the control's own info request is answered here; every other WM_GETOBJECT goes on to
      // the base.
      if (m.LParam == OBJID_KXINFO && m.WParam) {
        // A combo box showing the chosen item (or the checked ones) with its pop-up list.
        TkxAdvancedCustomCombo::WndProc(m);
        auto& info = *reinterpret_cast<TAccessibleInfo*>(m.WParam);
        info.Role = ROLE_SYSTEM_COMBOBOX;
        info.Text.Present = true;
        if (FCheckedListMode) info.Text.Text = CheckedText();
        else if (const TkxAdvancedListItem* item = FPopup.List->SelectedItem()) info.Text.Text = item->Caption();
        info.States |= STATE_SYSTEM_READONLY | STATE_SYSTEM_HASPOPUP |
                       (FDropDown ? STATE_SYSTEM_EXPANDED : STATE_SYSTEM_COLLAPSED);
        // The list's window is added only while it is open.
        if (FDropDown && FPopup.List->HandleAllocated()) info.AddWindow(FPopup.List->Handle());
        // The open action toggles: closing this way cancels, and opening drops the list.
        info.AddAction(ACC_ACTION_OPEN, [this] {
          if (FDropDown) CloseUp(false);
          else DropDown();
        });
        return;
      }
      break;
    case WM_POPUPMOUSEDOWN:
      // The hook reports the window under a press. A press on anything but the control or its list
      // cancels the drop, and the message stops here.
      if (!OwnWindow(reinterpret_cast<HWND>(m.WParam), this, FPopup.List)) CloseUp(false);
      return;
    case CM_CANCELMODE:
      // LParam names the control that started the cancel mode. The base still processes the
      // message afterwards.
      if (!OwnControl(reinterpret_cast<TControl*>(m.LParam), this, FPopup.List)) CloseUp(false);
      break;
    case WM_SETFOCUS: {
      // The focused face (selection colour, focus rectangle) shows at once.
      TDestroyCheck alive(this);
      TkxAdvancedCustomCombo::WndProc(m);
      if (!alive.Destroyed()) RePaintControl();
      return;
    }
    case WM_KILLFOCUS: {
      TDestroyCheck alive(this);
      // The base handles the focus loss first; if the control survives, the open list is
      // cancelled.
      TkxAdvancedCustomCombo::WndProc(m);
      if (!alive.Destroyed()) {
        CloseUp(false);
        RePaintControl();
      }
      return;
    }
    case WM_TIMER:
      // The drag timer is checked first. The search timer then ends the auto-complete word, so the
      // next key starts a new one.
      if (FDrag.Timer(FPopup.List, m.WParam)) return;
      if (m.WParam == TkxAdvancedListBox::kSearchTimer) {
        KillTimer(Handle(), TkxAdvancedListBox::kSearchTimer);
        FSearchTimerEnabled = false;
        FSearchString.clear();
        return;
      }
      break;
    default: break;
  }
  TkxAdvancedCustomCombo::WndProc(m);
}

void TkxAdvancedCustomComboBox::Dispatch(TMessage& m) {
  // Claiming the four arrows keeps them from moving focus to a sibling, so they reach KeyDown.
  if (m.Msg == CM_WANTSPECIALKEY) {
    const Word key = KeyCharCode(m);
    if (key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN) {
      m.Result = 1;
      return;
    }
  }
  TkxAdvancedCustomCombo::Dispatch(m);
}

void TkxAdvancedCustomComboBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TDestroyCheck alive(this);
  // The base handler may free the control, so everything after it checks first.
  TkxAdvancedCustomCombo::MouseDown(button, shift, x, y);
  if (alive.Destroyed()) return;
  // A press focuses the box if it can take focus.
  if (!Focused() && CanFocus()) SetFocus();
  if (button != mbLeft) return;
  LayoutAreas();
  const TPoint p(x, y);
  // For the classic combo, a press counts only on the button or the item area, not on the frame
  // between them. Every other look counts the whole control.
  const bool onButton = Button.R.Contains(p) || CBItem.R.Contains(p) || FStyle != kxcbCombo;
  // A press while open closes the list. The button keeps its pressed look until the release.
  if (IsPopupVisible()) {
    // A second press on the control closes the list without taking the tracked item.
    CloseUp(false);
    Button.Down = onButton;
    RePaintControl();
    return;
  }
  if (!onButton) return;
  // The held press marks drag tracking as live, with the list not yet reached, and then drops the
  // list.
  Button.Down = true;
  RePaintControl();
  FDrag.WasInList = false;
  FDrag.Down = true;
  DropDown();
}

void TkxAdvancedCustomComboBox::MouseMove(TShiftState shift, int x, int y) {
  TkxAdvancedCustomCombo::MouseMove(shift, x, y);
  // Capture from the press sends moves here even over the list, and Move turns them into hover
  // tracking or auto-scroll.
  if (IsPopupVisible()) FDrag.Move(this, FPopup.List, TPoint(x, y), kAutoScrollDelay);
}

void TkxAdvancedCustomComboBox::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TDestroyCheck alive(this);
  // The release chooses only if the held press has been into the list. Pressing and releasing on
  // the control alone leaves the list open for a later click.
  if (FDrag.Down && FDrag.WasInList) {
    StopAutoScroll();
    SetMouseCapture(false);
    // The item is chosen only if the release lands on the list; anywhere else cancels.
    const bool overList = TkxPopupListDrag::OverList(this, FPopup.List, TPoint(x, y));
    const int index = FPopup.List->ItemIndex();
    // In checked mode, a release over a valid item toggles its check box and leaves the list open.
    if (FCheckedListMode && index >= 0 && index < Items()->Count() && overList) {
      ToggleListItem();
    } else {
      FDrag.Down = false;
      CloseUp(overList);
    }
    if (alive.Destroyed()) return;
  }
  // The press ends here in every case, so later moves do not auto-scroll.
  FDrag.Down = false;
  TkxAdvancedCustomCombo::MouseUp(button, shift, x, y);
  if (alive.Destroyed()) return;
  // A pressed button look ends with the release.
  if (Button.Down) {
    Button.Down = false;
    RePaintControl();
  }
}

void TkxAdvancedCustomComboBox::KeyDown(Word& key, TShiftState shift) {
  TDestroyCheck alive(this);
  TkxAdvancedCustomCombo::KeyDown(key, shift);
  // A key the base cleared to zero counts as handled.
  if (alive.Destroyed() || key == 0) return;
  const bool open = IsPopupVisible();
  const bool alt = shift.Contains(ssAlt);
  switch (key) {
    // Return accepts and Escape cancels, but only while open. Closed, they do nothing here.
    case VK_RETURN: if (open) CloseUp(true); return;
    case VK_ESCAPE: if (open) CloseUp(false); return;
    case VK_SPACE:
      if (FCheckedListMode && open) ToggleListItem();
      return;
    default: break;
  }
  // Alt with Up or Left closes; Alt with Down or Right opens. Neither toggles.
  if (alt && (key == VK_UP || key == VK_LEFT)) {
    if (open) CloseUp(false);
    return;
  }
  if (alt && (key == VK_DOWN || key == VK_RIGHT)) {
    if (!open) DropDown();
    return;
  }
  // A closed checked box ignores the step keys, since it has no single item to step.
  if (FCheckedListMode && !open) return;
  // Open or closed, a step goes through SelectStep, so the index is committed and the events fire
  // at once.
  switch (key) {
    case VK_PRIOR:
    case VK_NEXT: SelectStep(FPopup.List->PageItem(key == VK_NEXT)); break;
    case VK_LEFT:
    case VK_UP: SelectStep(FPopup.List->PriorItem()); break;
    case VK_RIGHT:
    case VK_DOWN: SelectStep(FPopup.List->NextItem()); break;
    default: break;
  }
}

void TkxAdvancedCustomComboBox::KeyPress(Char& key) {
  TkxAdvancedCustomCombo::KeyPress(key);
  // Space and "!" (and control characters) do not search.
  if (key < 34 || FCheckedListMode) return;
  int index;
  if (FAutoComplete) {
    // The word grows while keys follow within the search delay; the timer ends it.
    if (FSearchTimerEnabled && HandleAllocated())
      KillTimer(Handle(), TkxAdvancedListBox::kSearchTimer);
    // Typing "c" then "a" within the delay searches for "ca".
    FSearchString += key;
    index = FPopup.List->SearchIndex(FSearchString);
    if (HandleAllocated()) {
      SetTimer(Handle(), TkxAdvancedListBox::kSearchTimer, TkxAdvancedListBox::kSearchDelay,
               nullptr);
      FSearchTimerEnabled = true;
    }
  } else {
    // The first item after the selection starting with the letter, wrapping around.
    index = FPopup.List->NextIndex(String(1, key));
  }
  if (index < 0) return;
  // An open list only tracks the found item. A closed box commits it through SelectStep.
  if (IsPopupVisible()) FPopup.List->Track(index);
  else SelectStep(index);
}

bool TkxAdvancedCustomComboBox::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
  // A checked box leaves the wheel to the base.
  if (FCheckedListMode) return TkxAdvancedCustomCombo::DoMouseWheel(shift, wheelDelta, mousePos);
  // A zero or negative delta, which is a turn toward the user, steps to the next item; a positive
  // one steps to the prior item.
  const int index = wheelDelta <= 0 ? FPopup.List->NextItem() : FPopup.List->PriorItem();
  if (index >= 0) {
    // Open: only the list's tracked item moves; closed: the selection with its events.
    if (IsPopupVisible()) FPopup.List->Track(index);
    else SelectStep(index);
  }
  // The wheel counts as handled even at either end of the list, so the turn is never passed on.
  return true;
}

// The shown item's detail, placed as the list places it: on the last line after the image
// column, or at the right (word-wrapped in a third of the width, or on one line); `r` loses
// the detail's room.
void TkxAdvancedCustomComboBox::DrawShownDetail(TCanvas* canvas, const String& detail, TRect& r) {
  const bool rtl = UseRightToLeftAlignment();
  const double scale = CurrentScaleFactor();
  // The item's text colour is saved, so it can be restored after the detail is drawn.
  const TColor textColor = canvas->Font()->Color();
  AssignCanvasFont(canvas, FPopup.List->DetailFont());
  // The detail font keeps its colour unless a styled font, a disabled or a focused box (which
  // paints a selection) takes the item's text colour.
  const bool styledFont = IsCustomStyle(this) && StyleElements().Contains(seFont);
  if (styledFont || !Enabled() || Focused()) canvas->Font()->SetColor(textColor);
  // The handle realises the font and colour just set on the canvas.
  const HDC dc = canvas->Handle();
  if (FPopup.List->DetailPosition() == kxlbdBottom) {
    TRect d = r;
    if (TCustomImageList* images = Images())
      (rtl ? d.Right : d.Left) += (rtl ? -1 : 1) * (images->Width() + 5);
    TRect m(0, 0, 100, 0);
    // The height of one line in the detail font is measured from a sample with both tall and
    // descending letters.
    const int h = DrawTextW(dc, u"Wq", &m, DT_CALCRECT | DT_SINGLELINE);
    // The detail's line sits 4 pixels above the bottom, but never above r.Top. With r from 4 to 35
    // and h 13, its top is 18.
    d.Top = std::max(r.Top, r.Bottom - h - 4);
    DrawTextW(dc, detail, &d,
              DrawTextBiDiFlags(DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS, rtl));
    // The caption keeps only the space above the detail.
    r.Bottom = d.Top;
  } else if (FPopup.List->DetailWordWrap()) {
    const int margin = int(std::lround(5 * scale));
    // Word wrap is measured in a third of the width, at least 1. A width of 90 gives 30.
    TRect m(0, 0, std::max(r.Width() / 3, 1), 0);
    DrawTextW(dc, detail, &m, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    // The wrapped block is centred vertically but never starts above r.Top.
    const int top = std::max(r.Top, r.Top + (r.Height() - m.Height()) / 2);
    TRect d = rtl ? TRect(r.Left + margin, top, r.Left + margin + m.Width(), top + m.Height())
                  : TRect(r.Right - margin - m.Width(), top, r.Right - margin, top + m.Height());
    DrawTextW(dc, detail, &d, DT_WORDBREAK | DT_NOPREFIX | (rtl ? DT_RTLREADING : DT_RIGHT));
    if (rtl) r.Left = d.Right;
    else r.Right = d.Left;
  } else {
    // The room is the text width plus 4 scaled plus 4. A 40-pixel detail at scale 1 takes 48.
    const int w = canvas->TextWidth(detail) + int(std::lround(4 * scale)) + 4;
    TRect d = rtl ? TRect(r.Left, r.Top, r.Left + w, r.Bottom)
                  : TRect(r.Right - w, r.Top, r.Right, r.Bottom);
    DrawTextW(
        dc, detail, &d,
        DrawTextBiDiFlags(DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (rtl ? 0 : DT_RIGHT), rtl));
    if (rtl) r.Left = d.Right;
    else r.Right = d.Left;
  }
  // The item's font and colour are put back for the caller.
  AssignCanvasFont(canvas, Font());
  canvas->Font()->SetColor(textColor);
  canvas->Handle();  // the caller draws on with the item's font and colour
}

void TkxAdvancedCustomComboBox::DrawComboItem(TCanvas* canvas, const TRect& rect) {
  TRect r = rect;
  // The item text sits 2 pixels in from the top and bottom and 4 from the sides.
  r.Inflate(-2, -2);
  r.Left += 2;
  r.Right -= 2;
  const bool rtl = UseRightToLeftAlignment();
  const HDC dc = canvas->Handle();
  // A transparent background keeps the look painted underneath visible behind the text.
  SetBkMode(dc, TRANSPARENT);
  if (FCheckedListMode) {
    // In checked mode, OnDrawItem, when set, draws the whole area and receives the committed
    // index.
    if (OnDrawItem) {
      TRect textRect = r;
      OnDrawItem(canvas, IsPopupVisible() ? FOldItemIndex : ItemIndex(), textRect);
      return;
    }
    const String text = CheckedText();
    // CheckedListWrap picks word wrapping; otherwise the text stays on one line.
    const UINT wrap = FCheckedListWrap ? DT_WORDBREAK : DT_SINGLELINE;
    TRect calc(r.Left, r.Top, r.Right - 2, r.Top);
    DrawTextW(dc, text, &calc, DT_CALCRECT | DT_NOPREFIX | wrap);
    // The text is centred vertically from its measured height, never above the top. A text too
    // long is cut with an ellipsis.
    TRect out(r.Left, std::max(r.Top, r.Top + (r.Height() - calc.Height()) / 2), r.Right - 2,
              r.Bottom);
    DrawTextW(dc, text, &out, DrawTextBiDiFlags(DT_NOPREFIX | wrap | DT_END_ELLIPSIS, rtl));
    return;
  }
  const int index = IsPopupVisible() ? FOldItemIndex : ItemIndex();
  if (index < 0 || index >= Items()->Count()) return;
  // OnDrawItem replaces all the drawing below for a valid index.
  if (OnDrawItem) {
    TRect textRect = r;
    OnDrawItem(canvas, index, textRect);
    return;
  }
  TkxAdvancedListItem* item = Items()->Items(index);
  // A title is drawn only when both the box and the list allow titles and the item has one.
  if (FShowItemTitle && FPopup.List->ShowItemTitles() && !item->Title().empty()) {
    const TColor textColor = canvas->Font()->Color();
    AssignCanvasFont(canvas, FPopup.List->TitleFont());
    // Like the detail, the title keeps its font's colour unless a styled font, a disabled or a
    // focused box takes the item's text colour.
    if ((IsCustomStyle(this) && StyleElements().Contains(seFont)) || !Enabled() || Focused())
      canvas->Font()->SetColor(textColor);
    canvas->Handle();  // realises the title font on the handle the title is drawn on
    TRect t = r;
    // The title's measured height decides how far the caption moves down.
    const int h = DrawTextW(dc, item->Title(), &t, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    TRect line(r.Left, r.Top, r.Right, r.Top + h);
    DrawTextW(dc, item->Title(), &line,
              DrawTextBiDiFlags(DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS, rtl));
    r.Top += h;
    AssignCanvasFont(canvas, Font());
    canvas->Font()->SetColor(textColor);
    canvas->Handle();  // the caption is drawn on the handle in the item's font and colour
  }
  // The detail takes its room from r before the image and the caption use what is left.
  if (FShowItemDetail && FPopup.List->ShowItemDetails() && !item->Detail().empty())
    DrawShownDetail(canvas, item->Detail(), r);
  // An enabled item's own text colour, as the list shows it, unless the selection look is drawn
  // under it (its text colour holds then).
  const bool selectionShown =
      FStyle == kxcbCombo && Focused() && Enabled() && !FHideSelection && FSelectionStyle != kxastGlow;
  // A custom colour applies only to enabled items, and never over the drawn selection look.
  if (!selectionShown && item->Enabled() && item->CustomTextColor() != clNone) {
    canvas->Font()->SetColor(ColorToStyleColor(item->CustomTextColor(), this));
    canvas->Handle();  // the caption is drawn on the handle: the colour goes to it now
  }
  TCustomImageList* images = Images();
  // The glow selection look: the shown item glows while the focused combo shows its selection.
  const bool glow = FSelectionStyle == kxastGlow && Focused() && Enabled() && !FHideSelection;
  // With the glow look, an item with an image draws image and caption together through the
  // button-content painter.
  if (glow && images && FShowItemImage && item->ImageIndex() >= 0) {
    TkxButtonContentOptions o;
    o.Rect = r;
    o.Margin = 0;
    o.Spacing = 5;
    o.Layout = rtl ? blGlyphRight : blGlyphLeft;
    o.Reading = rtl ? kxroRightToLeft : kxroLeftToRight;
    o.Images = images;
    o.ImageIndex = item->ImageIndex();
    if (FShowItemText) o.Text = item->Caption();
    o.Prefix = kxpmNoPrefix;
    // The halos are made afresh on each paint: the shown item changes with the selection.
    std::unique_ptr<TBitmap> textHalo, imageHalo;
    TkxButtonContentGlow g;
    g.Params = FSelectionGlow->GetParams();
    g.Rebuild = true;
    g.TextBuffer = &textHalo;
    g.ImageBuffer = &imageHalo;
    DrawButtonContentWithGlow(canvas, o, g);
    return;
  }
  // The image column is reserved even for items without an image, so captions line up across
  // items.
  if (images && FShowItemImage) {
    const int col = images->Width() + 5;
    if (item->ImageIndex() >= 0) {
      const int ix = rtl ? r.Right - images->Width() : r.Left;
      images->Draw(canvas, ix, r.Top + (r.Height() - images->Height()) / 2, item->ImageIndex(),
                   Enabled());
    }
    if (rtl) r.Right -= col;
    else r.Left += col;
  }
  // ShowItemText off leaves only the image.
  if (!FShowItemText) return;
  TRect calc(r.Left, r.Top, r.Right, r.Top);
  UINT wrap = DT_WORDBREAK;
  DrawTextW(dc, item->Caption(), &calc, DT_CALCRECT | wrap | DT_NOPREFIX);
  // A caption that wraps to more lines than fit falls back to one line. For example, two lines of
  // 16 are 32, which does not fit a height of 20.
  if (calc.Height() > r.Height()) {
    // Lines that would be cut at the bottom give way to one line ending in an ellipsis.
    wrap = DT_SINGLELINE;
    calc = TRect(r.Left, r.Top, r.Right, r.Top);
    DrawTextW(dc, item->Caption(), &calc, DT_CALCRECT | wrap | DT_NOPREFIX);
  }
  // The caption is centred vertically but never starts above r.Top.
  TRect out(r.Left, std::max(r.Top, r.Top + (r.Height() - calc.Height()) / 2), r.Right, r.Bottom);
  if (glow) {
    const TkxGlowParams g = FSelectionGlow->GetParams();
    // The glow text gets a rectangle exactly as tall as the text.
    out.Bottom = out.Top + calc.Height();
    DrawTextWithGlow(canvas, out, item->Caption(), DrawTextBiDiFlags(wrap | DT_NOPREFIX, rtl), g.Offset,
                     g.Color, g.Size, g.Intensive, g.Alpha, rtl, true);
    return;
  }
  DrawTextW(dc, item->Caption(), &out,
            DrawTextBiDiFlags(wrap | DT_NOPREFIX | DT_END_ELLIPSIS, rtl));
}

// ---- TkxAdvancedComboEdit -----------------------------------------------------------------

TkxAdvancedComboEdit::TkxAdvancedComboEdit(TComponent* owner) : TkxCustomEdit(owner) {
  SetBounds(Left(), Top(), 120, 41);
  SetTabStop(true);
  // The edit's right button becomes the drop button, and its click toggles the list.
  RightButton()->SetComboButton(true);
  RightButton()->SetVisible(true);
  SetOnRightButtonClick(TNotifyEvent(this, &TkxAdvancedComboEdit::ButtonClick));
  FPopup.Create(this, TWndMethod(this, &TkxAdvancedComboEdit::ListWndProc));
  // A row height of 16 matches the stored default for ListBoxItemHeight.
  FPopup.List->SetItemHeight(16);
}

TkxAdvancedComboEdit::~TkxAdvancedComboEdit() {
  FDestroying = true;
  // The list is destroyed along with the control's hook registration.
  FPopup.Destroy(this);
}

void TkxAdvancedComboEdit::Notification(TComponent* component, TOperation operation) {
  TkxCustomEdit::Notification(component, operation);
  FPopup.Forget(component, operation);
}

bool TkxAdvancedComboEdit::IsPopupVisible() const { return FPopup.Visible(); }

void TkxAdvancedComboEdit::ButtonClick(TObject*) {
  // A click while open cancels and does not take the tracked item.
  if (IsPopupVisible()) CloseUp(false);
  else DropDown();
}

void TkxAdvancedComboEdit::ChangeScale(int M, int D, bool isDpiChange) {
  TkxCustomEdit::ChangeScale(M, D, isDpiChange);
  // Same scaling as the box: the list sizes follow DPI changes, and zero stays zero.
  if (M == D || M <= 0 || D <= 0) return;
  FListBoxWidth = MulDiv(FListBoxWidth, M, D);
  FListBoxHeight = MulDiv(FListBoxHeight, M, D);
}

void TkxAdvancedComboEdit::DropDown() {
  // No drop happens when already open, with no items, or before the window exists.
  if (IsPopupVisible() || Items()->Count() == 0 || !HandleAllocated()) return;
  StopAutoScroll();
  FDrag.WasInList = false;
  TDestroyCheck alive(this);
  if (OnDropDown) OnDropDown(this);
  if (alive.Destroyed()) return;
  FPopup.Dress(this, OnDrawItem);
  FOldItemIndex = FPopup.List->ItemIndex();
  // The open look lives on the right button, which is why the edit invalidates.
  RightButton()->FDropDown = true;
  Invalidate();
  // The list starts at the item the text names, or at its top.
  const String text = Text();
  const int match = text.empty() ? -1 : FPopup.List->ChoosableCaption(text, false);
  // The filter is set before Show, so DropDownHeight counts only the items the text leaves
  // visible.
  if (FUseFilter) FPopup.List->SetFilter(text);
  // A match becomes the tracked item; with no match or empty text, nothing is tracked.
  if (match >= 0) FPopup.List->Track(match);
  else FPopup.List->SelectNothing();
  FPopup.Show(this, FListBoxWidth, FListBoxHeight, FDropDownCount, FDropDownPosition);
}

void TkxAdvancedComboEdit::CloseUp(bool Accept) {
  StopAutoScroll();
  // Only a list that was really open goes on.
  if (!FPopup.Hide(this)) return;
  RightButton()->FDropDown = false;
  FDrag.Down = false;
  FDrag.WasInList = false;
  if (MouseCapture()) SetMouseCapture(false);
  const int index = FPopup.List->ItemIndex();
  // Accept needs an item that can be chosen; otherwise the remembered index is restored.
  if (Accept && FPopup.List->CanChoose(index)) {
    // FIsModified is raised while the caption goes into the text and cleared at the end.
    FIsModified = true;
    const String caption = Items()->Items(index)->Caption();
    // A read-only edit keeps its text unless it already equals the caption. The index is still
    // taken in both cases.
    if (!(IsReadOnly() && Text() != caption)) {
      // The stop flag keeps Change from refiltering or rematching the list while the caption is
      // written.
      TFlagScope stop(FStopUseFilter);
      SetText(caption);
    }
    FOldItemIndex = index;
  } else {
    FPopup.List->InitItemIndex(FOldItemIndex);
  }
  // The filter is cleared on every close, so the next drop starts from the whole list.
  if (FUseFilter) FPopup.List->SetFilter(String());
  Invalidate();
  TDestroyCheck alive(this);
  // OnCloseUp fires only for Accept, even when no item could be chosen, and it may free the edit.
  if (Accept && OnCloseUp) OnCloseUp(this);
  if (!alive.Destroyed()) FIsModified = false;
}

void TkxAdvancedComboEdit::SetItemIndex(int value) {
  // A refused step keeps the text and refreshes the remembered index from the list.
  if (FCheckIsReadOnly && value != FOldItemIndex && IsReadOnly()) {
    FOldItemIndex = FPopup.List->ItemIndex();
    return;
  }
  FPopup.List->SetItemIndex(value);
  FOldItemIndex = FPopup.List->ItemIndex();
  // While loading, the index is set without writing the caption into the text.
  if (ComponentState().Contains(csLoading)) return;
  const int index = FPopup.List->ItemIndex();
  if (index < 0 || index >= Items()->Count()) return;
  const String caption = Items()->Items(index)->Caption();
  // The text is written only for a valid index, and a read-only step does not overwrite a
  // different text.
  if (FCheckIsReadOnly && IsReadOnly() && Text() != caption) return;
  TFlagScope stop(FStopUseFilter);
  SetText(caption);
}

void TkxAdvancedComboEdit::Change() {
  // Before the list exists, a change is only the edit's own.
  if (!FPopup.List) return TkxCustomEdit::Change();
  if (IsPopupVisible()) {
    // OnChange runs first. It may close the list, so the list's state is checked again afterwards.
    TkxCustomEdit::Change();
    if (!IsPopupVisible()) return;
    const String text = Text();
    if (FUseFilter) {
      // With the filter on, the list follows the typed text unless the text came from an item.
      if (!FStopUseFilter) FPopup.List->SetFilter(text);
      return;
    }
    if (FStopUseFilter) return;
    // Without a filter, the open list tracks the item matching the typed text, or nothing.
    const int match = text.empty() ? -1 : FPopup.List->ChoosableCaption(text, true);
    if (match >= 0) FPopup.List->Track(match);
    else FPopup.List->SelectNothing();
    return;
  }
  if (!FStopUseFilter) {
    const String text = Text();
    // Closed, the list's index follows the text silently, with no item when the text is empty or
    // names none.
    FPopup.List->InitItemIndex(text.empty() ? -1 : FPopup.List->ChoosableCaption(text, false));
  }
  TkxCustomEdit::Change();
}

void TkxAdvancedComboEdit::SelectStep(int index) {
  if (index < 0) return;
  // The scopes stop filtering, mark the text as modified, and apply the read-only guard for the
  // step.
  TFlagScope stop(FStopUseFilter), modified(FIsModified), readOnly(FCheckIsReadOnly);
  // Open or closed, a key move chooses the item: an Escape afterwards keeps it, so the text
  // never names another item than the index.
  if (IsPopupVisible()) FPopup.List->Track(index);
  SetItemIndex(index);
}

void TkxAdvancedComboEdit::KeyDown(Word& key, TShiftState shift) {
  // Keys are handled before the edit's own processing, and a handled key is cleared to zero so the
  // edit does not see it.
  const bool open = IsPopupVisible();
  const bool alt = shift.Contains(ssAlt);
  switch (key) {
    case VK_RETURN:
      if (open) { CloseUp(true); key = 0; return; }
      break;
    case VK_ESCAPE:
      if (open) { CloseUp(false); key = 0; return; }
      break;
    case VK_UP:
      // Up and Down are eaten even when there is no item to step to. Left and Right are left to
      // the edit's caret.
      if (alt) { if (open) CloseUp(false);
      } else SelectStep(FPopup.List->PriorItem());
      key = 0;
      return;
    case VK_DOWN:
      if (alt) { if (!open) DropDown();
      } else SelectStep(FPopup.List->NextItem());
      key = 0;
      return;
    case VK_PRIOR: case VK_NEXT:
      SelectStep(FPopup.List->PageItem(key == VK_NEXT));
      key = 0;
      return;
    default: break;
  }
  TkxCustomEdit::KeyDown(key, shift);
}

bool TkxAdvancedComboEdit::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
  // With wheel support off, the edit's own wheel handling applies.
  if (!FMouseWheelSupport) return TkxCustomEdit::DoMouseWheel(shift, wheelDelta, mousePos);
  const int index = wheelDelta <= 0 ? FPopup.List->NextItem() : FPopup.List->PriorItem();
  if (index < 0) return true;
  if (IsPopupVisible()) FPopup.List->Track(index);
  else SelectStep(index);
  return true;
}

void TkxAdvancedComboEdit::StopAutoScroll() { FDrag.StopAutoScroll(this); }

void TkxAdvancedComboEdit::ListWndProc(TMessage& m) {
  // Double-clicks on the list are swallowed, so only single presses start a choice.
  if (!FDrag.ListMessage(this, m, TkxListDoubleClick::Swallow)) FPopup.List->OwnWndProc(m);
}

void TkxAdvancedComboEdit::WndProc(TMessage& m) {
  switch (m.Msg) {
    case WM_GETOBJECT:
      // The edit's text goes into the info first. DescribePopup then adds the pop-up's state and
      // the toggle action.
      TkxCustomEdit::WndProc(m);  // the edit's text first
      if (m.LParam == OBJID_KXINFO && m.WParam)
        DescribePopup(*reinterpret_cast<TAccessibleInfo*>(m.WParam), IsPopupVisible(), [this] {
          if (IsPopupVisible()) CloseUp(false);
          else DropDown();
        });
      return;
    case WM_POPUPMOUSEDOWN:
      // A press outside the edit and its list cancels, and the message stops here.
      if (!OwnWindow(reinterpret_cast<HWND>(m.WParam), this, FPopup.List)) CloseUp(false);
      return;
    case CM_CANCELMODE:
      if (!OwnControl(reinterpret_cast<TControl*>(m.LParam), this, FPopup.List)) CloseUp(false);
      break;
    case CM_WANTSPECIALKEY: {
      const Word key = KeyCharCode(m);
      // Claiming the arrows brings them to KeyDown instead of moving focus.
      if (key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT) {
        m.Result = 1;
        return;
      }
      break;
    }
    case WM_KILLFOCUS: {
      TDestroyCheck alive(this);
      TkxCustomEdit::WndProc(m);
      // Losing focus cancels any open list after the edit has handled the loss.
      if (!alive.Destroyed()) CloseUp(false);
      return;
    }
    case WM_LBUTTONDOWN:
      // A press on the text closes an open list without taking the tracked item.
      if (IsPopupVisible() && !FDrag.Down) CloseUp(false);
      break;
    case WM_MOUSEMOVE:
      // Moves arrive here while the edit holds capture from a press on the list.
      if (IsPopupVisible())
        FDrag.Move(this, FPopup.List, TPoint(GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)),
                   kAutoScrollDelay);
      break;
    case WM_LBUTTONUP:
      // A release after the press reached the list chooses only over the list. This release never
      // reaches the edit.
      if (FDrag.Down && FDrag.WasInList) {
        StopAutoScroll();
        SetMouseCapture(false);
        FDrag.Down = false;
        const bool overList = TkxPopupListDrag::OverList(
            this, FPopup.List, TPoint(GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)));
        CloseUp(overList);
        return;
      }
      // Any other release ends the press and goes on to the edit.
      FDrag.Down = false;
      break;
    case WM_TIMER:
      // Only the drag timer is handled here; other timers go to the edit.
      if (FDrag.Timer(FPopup.List, m.WParam)) return;
      break;
    default: break;
  }
  TkxCustomEdit::WndProc(m);
}

// ---- class metadata ------------------------------------------------------------------------

const TClass TkxAdvancedPopupListBox::Class =
    TClass::Define<TkxAdvancedPopupListBox, TkxAdvancedListBox>(u"TkxAdvancedPopupListBox");
// These records name only a type, its base and a name; the box and edit records below also list
// their published properties.
const TClass TkxAdvancedCustomCombo::Class =
    TClass::Define<TkxAdvancedCustomCombo, TkxCustomActiveControl>(u"TkxAdvancedCustomCombo");
const TClass TkxAdvancedCustomComboBox::Class =
    TClass::Define<TkxAdvancedCustomComboBox, TkxAdvancedCustomCombo>(u"TkxAdvancedCustomComboBox");
// A property left at its listed default is not stored. That is why TabStop, which the constructor
// sets, is given a default of true.
const TClass TkxAdvancedComboBox::Class = TClass::Define<TkxAdvancedComboBox, TkxAdvancedCustomComboBox>(
    u"TkxAdvancedComboBox", [](auto& c) {
      using T = TkxAdvancedComboBox;
      // The constructor makes the box a tab stop: only a cleared one is stored.
      c.Inherited(u"TabStop").Default(true);
      c.Property(u"Style", &T::Style, &T::SetStyle).Default(kxcbCombo);
      c.Property(u"CheckedListMode", &T::CheckedListMode, &T::SetCheckedListMode).Default(false);
      c.Property(u"CheckedListWrap", &T::CheckedListWrap, &T::SetCheckedListWrap).Default(true);
      // Up to 7 rows show before the list scrolls.
      c.Property(u"DropDownCount", &T::DropDownCount, &T::SetDropDownCount).Default(7);
      c.Property(u"DropDownPosition", &T::DropDownPosition, &T::SetDropDownPosition)
          .Default(kxdpRight);
      // Zero means the list takes the control's width, or the row-based height.
      c.Property(u"ListBoxWidth", &T::ListBoxWidth, &T::SetListBoxWidth).Default(0);
      c.Property(u"ListBoxHeight", &T::ListBoxHeight, &T::SetListBoxHeight).Default(0);
      // The box's list rows default to 30 pixels, while the edit's default to 16.
      c.Property(u"ListBoxItemHeight", &T::ListBoxItemHeight, &T::SetListBoxItemHeight)
          .Default(30);
      c.Property(u"ShowFocusRect", &T::ShowFocusRect, &T::SetShowFocusRect).Default(true);
      c.Property(u"ShowItemTitle", &T::ShowItemTitle, &T::SetShowItemTitle).Default(true);
      c.Property(u"ShowItemImage", &T::ShowItemImage, &T::SetShowItemImage).Default(true);
      c.Property(u"ShowItemText", &T::ShowItemText, &T::SetShowItemText).Default(true);
      c.Property(u"ShowItemDetail", &T::ShowItemDetail, &T::SetShowItemDetail).Default(false);
      c.Property(u"SelectionStyle", &T::SelectionStyle, &T::SetSelectionStyle).Default(kxastStyled);
      c.Property(u"HideSelection", &T::HideSelection, &T::SetHideSelection).Default(false);
      c.Property(u"AutoComplete", &T::AutoComplete, &T::SetAutoComplete).Default(false);
      c.Property(u"SelectionColor", &T::SelectionColor, &T::SetSelectionColor)
          .Idents(u"TColor")
          .Default(clNone);
      c.Property(u"SelectionTextColor", &T::SelectionTextColor, &T::SetSelectionTextColor)
          .Idents(u"TColor")
          .Default(clHighlightText);
      c.Property(u"SelectionGlow", &T::SelectionGlow, &T::SetSelectionGlow);
      c.Property(u"BottomLineColor", &T::BottomLineColor, &T::SetBottomLineColor)
          .Idents(u"TColor")
          .Default(clBtnShadow);
      c.Property(u"BottomActiveLineColor", &T::BottomActiveLineColor, &T::SetBottomActiveLineColor)
          .Idents(u"TColor")
          .Default(clHighlight);
      c.Property(u"UseFontColorToStyleColor", &T::UseFontColorToStyleColor,
                 &T::SetUseFontColorToStyleColor)
          .Default(false);
      c.Property(u"ColorOptions", &T::ColorOptions, &T::SetColorOptions);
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
      c.Property(u"CustomArrowImageNormalIndex", &T::CustomArrowImageNormalIndex,
                 &T::SetCustomArrowImageNormalIndex)
          .Default(-1);
      c.Property(u"CustomArrowImageHotIndex", &T::CustomArrowImageHotIndex,
                 &T::SetCustomArrowImageHotIndex)
          .Default(-1);
      c.Property(u"CustomArrowImagePressedIndex", &T::CustomArrowImagePressedIndex,
                 &T::SetCustomArrowImagePressedIndex)
          .Default(-1);
      c.Property(u"CustomArrowImageFocusedIndex", &T::CustomArrowImageFocusedIndex,
                 &T::SetCustomArrowImageFocusedIndex)
          .Default(-1);
      c.Property(u"CustomArrowImageDisabledIndex", &T::CustomArrowImageDisabledIndex,
                 &T::SetCustomArrowImageDisabledIndex)
          .Default(-1);
      c.Property(u"ListBoxWallpapers", &T::ListBoxWallpapers, &T::SetListBoxWallpapers);
      c.Property(u"ListBoxWallpaperIndex", &T::ListBoxWallpaperIndex, &T::SetListBoxWallpaperIndex)
          .Default(-1);
      c.Property(u"AlternateRow", &T::AlternateRow, &T::SetAlternateRow).Default(false);
      c.Property(u"DetailPosition", &T::DetailPosition, &T::SetDetailPosition).Default(kxlbdBottom);
      c.Property(u"DetailWordWrap", &T::DetailWordWrap, &T::SetDetailWordWrap).Default(false);
      c.Property(u"TitleFont", &T::TitleFont, &T::SetTitleFont);
      c.Property(u"HeaderFont", &T::HeaderFont, &T::SetHeaderFont);
      c.Property(u"DetailFont", &T::DetailFont, &T::SetDetailFont);
      c.Property(u"ListBoxHeaderUseStyleColor", &T::ListBoxHeaderUseStyleColor,
                 &T::SetListBoxHeaderUseStyleColor)
          .Default(true);
      c.Property(u"ListBoxHeaderStyle", &T::ListBoxHeaderStyle, &T::SetListBoxHeaderStyle)
          .Default(kxahsDefault);
      c.Property(u"ListBoxLineColor", &T::ListBoxLineColor, &T::SetListBoxLineColor)
          .Idents(u"TColor")
          .Default(clBtnFace);
      c.Property(u"ListBoxShowItemTitles", &T::ListBoxShowItemTitles, &T::SetListBoxShowItemTitles)
          .Default(true);
      c.Property(u"ListBoxShowItemDetails", &T::ListBoxShowItemDetails,
                 &T::SetListBoxShowItemDetails)
          .Default(false);
      c.Property(u"ListBoxShowLines", &T::ListBoxShowLines, &T::SetListBoxShowLines).Default(false);
      c.Property(u"ListBoxHeaderHeight", &T::ListBoxHeaderHeight, &T::SetListBoxHeaderHeight)
          .Default(20);
      c.Property(u"ListBoxSelectionStyle", &T::ListBoxSelectionStyle, &T::SetListBoxSelectionStyle)
          .Default(kxastStyled);
      c.Property(u"ListBoxSelectionColor", &T::ListBoxSelectionColor, &T::SetListBoxSelectionColor)
          .Idents(u"TColor")
          .Default(clNone);
      c.Property(u"ListBoxSelectionTextColor", &T::ListBoxSelectionTextColor,
                 &T::SetListBoxSelectionTextColor)
          .Idents(u"TColor")
          .Default(clHighlightText);
      c.Property(u"ListBoxCustomSelectionImageIndex", &T::ListBoxCustomSelectionImageIndex,
                 &T::SetListBoxCustomSelectionImageIndex)
          .Default(-1);
      c.Property(u"ListBoxCustomHeaderImageIndex", &T::ListBoxCustomHeaderImageIndex,
                 &T::SetListBoxCustomHeaderImageIndex)
          .Default(-1);
      c.Property(u"Images", &T::Images, &T::SetImages);
      c.Property(u"Items", &T::Items, &T::SetItems);
      c.Property(u"ItemIndex", &T::ItemIndex, &T::SetItemIndex).Default(-1);
      c.Property(u"OnChange", &T::OnChange);
      c.Property(u"OnClick", &T::OnClick);
      c.Property(u"OnCloseUp", &T::OnCloseUp);
      c.Property(u"OnDropDown", &T::OnDropDown);
      c.Property(u"OnItemCheckClick", &T::OnItemCheckClick);
      c.Property(u"OnDrawItem", &T::OnDrawItem);
      c.Property(u"OnListBoxDrawItem", &T::OnListBoxDrawItem);
    });
const TClass TkxAdvancedComboEdit::Class = TClass::Define<TkxAdvancedComboEdit, TkxCustomEdit>(
    u"TkxAdvancedComboEdit", [](auto& c) {
      using T = TkxAdvancedComboEdit;
      // The edit is auto-sized by default, and the box is not.
      c.Inherited(u"AutoSize").Default(true);
      c.Property(u"ReadOnly", &T::ReadOnly, &T::SetReadOnly).Default(false);
      c.Inherited(u"TabStop").Default(true);
      c.Property(u"DropDownCount", &T::DropDownCount, &T::SetDropDownCount).Default(7);
      c.Property(u"DropDownPosition", &T::DropDownPosition, &T::SetDropDownPosition)
          .Default(kxdpRight);
      c.Property(u"ListBoxWidth", &T::ListBoxWidth, &T::SetListBoxWidth).Default(0);
      c.Property(u"ListBoxHeight", &T::ListBoxHeight, &T::SetListBoxHeight).Default(0);
      // This matches the 16-pixel row height the constructor gives the list.
      c.Property(u"ListBoxItemHeight", &T::ListBoxItemHeight, &T::SetListBoxItemHeight)
          .Default(16);
      c.Property(u"UseFilter", &T::UseFilter, &T::SetUseFilter).Default(false);
      c.Property(u"MouseWheelSupport", &T::MouseWheelSupport, &T::SetMouseWheelSupport)
          .Default(true);
      c.Property(u"Transparent", &T::Transparent, &T::SetTransparent).Default(false);
      c.Property(u"BorderKind", &T::BorderKind, &T::SetBorderKind).Default(kxebFrame);
      c.Property(u"ListBoxWallpapers", &T::ListBoxWallpapers, &T::SetListBoxWallpapers);
      c.Property(u"ListBoxWallpaperIndex", &T::ListBoxWallpaperIndex, &T::SetListBoxWallpaperIndex)
          .Default(-1);
      c.Property(u"ListBoxDetailPosition", &T::ListBoxDetailPosition, &T::SetListBoxDetailPosition)
          .Default(kxlbdBottom);
      c.Property(u"ListBoxDetailWordWrap", &T::ListBoxDetailWordWrap, &T::SetListBoxDetailWordWrap)
          .Default(false);
      c.Property(u"ListBoxIndentMargin", &T::ListBoxIndentMargin, &T::SetListBoxIndentMargin)
          .Default(10);
      c.Property(u"ListBoxHeaderUseStyleColor", &T::ListBoxHeaderUseStyleColor,
                 &T::SetListBoxHeaderUseStyleColor)
          .Default(true);
      c.Property(u"ListBoxLineColor", &T::ListBoxLineColor, &T::SetListBoxLineColor)
          .Idents(u"TColor")
          .Default(clBtnFace);
      c.Property(u"ListBoxHeaderStyle", &T::ListBoxHeaderStyle, &T::SetListBoxHeaderStyle)
          .Default(kxahsDefault);
      c.Property(u"ListBoxSelectionStyle", &T::ListBoxSelectionStyle, &T::SetListBoxSelectionStyle)
          .Default(kxastStyled);
      c.Property(u"ListBoxSelectionColor", &T::ListBoxSelectionColor, &T::SetListBoxSelectionColor)
          .Idents(u"TColor")
          .Default(clNone);
      c.Property(u"ListBoxSelectionTextColor", &T::ListBoxSelectionTextColor,
                 &T::SetListBoxSelectionTextColor)
          .Idents(u"TColor")
          .Default(clHighlightText);
      c.Property(u"ListBoxShowItemTitles", &T::ListBoxShowItemTitles, &T::SetListBoxShowItemTitles)
          .Default(true);
      c.Property(u"ListBoxShowItemDetails", &T::ListBoxShowItemDetails,
                 &T::SetListBoxShowItemDetails)
          .Default(false);
      c.Property(u"ListBoxShowLines", &T::ListBoxShowLines, &T::SetListBoxShowLines).Default(false);
      c.Property(u"ListBoxHeaderHeight", &T::ListBoxHeaderHeight, &T::SetListBoxHeaderHeight)
          .Default(20);
      c.Property(u"AlternateRow", &T::AlternateRow, &T::SetAlternateRow).Default(false);
      c.Property(u"TitleFont", &T::TitleFont, &T::SetTitleFont);
      c.Property(u"HeaderFont", &T::HeaderFont, &T::SetHeaderFont);
      c.Property(u"DetailFont", &T::DetailFont, &T::SetDetailFont);
      c.Property(u"Images", &T::Images, &T::SetImages);
      c.Property(u"Items", &T::Items, &T::SetItems);
      c.Property(u"ItemIndex", &T::ItemIndex, &T::SetItemIndex).Default(-1);
      // After the items and the index: a stored text names the item itself.
      c.Property(u"Text", [](const T& t) { return t.Text(); },
                 [](T& t, const String& v) { t.SetText(v); });
      c.Property(u"OnChange", &T::OnChange, &T::SetOnChange);
      c.Property(u"OnCloseUp", &T::OnCloseUp);
      c.Property(u"OnDropDown", &T::OnDropDown);
      c.Property(u"OnDrawItem", &T::OnDrawItem);
    });

void RegisterAdvancedComboClasses() {
  // The static is initialised once, so repeated calls register the two classes only once.
  static const bool done = [] {
    RegisterClasses({&TkxAdvancedComboBox::Class, &TkxAdvancedComboEdit::Class});
    return true;
  }();
  (void)done;
}

}  // namespace kx
