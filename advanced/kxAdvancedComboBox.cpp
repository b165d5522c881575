// The advanced combo box and combo edit: the pop-up list window, dropping it and closing it,
// the routing of the list's messages through the control, keys, the wheel and painting.
#include "advanced/kxAdvancedComboBox.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "advanced/kxPopupMouseHook.h"
#include "controls/kxPanels.h"
#include "draw/kxBitmapUtils.h"
#include "draw/kxStyledPaintBorders.h"
#include "draw/kxStyledPaintButtons.h"
#include "draw/kxStyledPaintGlyphs.h"
#include "draw/kxStyledPaintText.h"
#include "host/classes/TypInfo.h"
#include "host/gdi/GdiText.h"
#include "host/gdi/DcGuards.h"
#include "host/graphics/ImgList.h"
#include "host/vcl/ComCtrls.h"
#include "host/rtl/ScopeGuards.h"
#include "host/vcl/Screen.h"
#include "host/win/WinUser.h"

namespace kx {

using namespace vcl;

namespace {

// Rows plus the list's frame, unless a fixed height is set. Headers count as rows; items the
// list's filter hides do not.
int DropDownHeight(TkxAdvancedPopupListBox* list, int fixedHeight, int dropDownCount) {
  if (fixedHeight > 0) return fixedHeight;
  if (dropDownCount <= 0) return list->Height();
  int shown = list->Items()->Count();
  if (!list->Filter().empty()) {
    list->LayoutItems();
    shown = 0;
    for (int i = 0; i < list->Items()->Count(); ++i)
      if (list->Items()->Items(i)->IsFilterVisible) ++shown;
  }
  const int rows = std::max(1, std::min(shown, dropDownCount));
  return rows * list->ItemHeight() + (list->Height() - list->ContentRect().Height());
}

// Under the control (right or left edges meeting), above it when the work area ends first.
TPoint DropDownOrigin(TWinControl* control, int listWidth, int listHeight,
                      TkxDropDownPosition position) {
  TRect r;
  GetWindowRect(control->Handle(), &r);
  int x = position == kxdpRight ? r.Right - listWidth : r.Left;
  int y = r.Bottom;
  TRect wa = Screen->WorkAreaRect();
  if (TMonitor* mon = Screen->MonitorFromWindow(control->Handle())) wa = mon->WorkareaRect();
  if (y + listHeight > wa.Bottom) y = r.Top - listHeight;
  return {x, y};
}

// Whether a window reported by the outside-click hook or cancel mode belongs to the control
// or its list (the list's scroll bar included).
bool OwnWindow(HWND window, TWinControl* control, TkxAdvancedPopupListBox* list) {
  if (!window) return false;
  if (control->HandleAllocated() && window == control->Handle()) return true;
  return IsPopupWindowOf(window, list);
}

bool OwnControl(TControl* sender, TControl* control, TControl* list) {
  for (TControl* c = sender; c; c = c->Parent())
    if (c == list) return true;
  return sender == control;
}

}  // namespace

// ---- TkxAdvancedPopupListBox --------------------------------------------------------------

TkxAdvancedPopupListBox::TkxAdvancedPopupListBox(TComponent* owner, TControl* popupOwner)
    : TkxAdvancedListBox(owner) {
  FControlStyle.Include(csNoDesignVisible);
  FPopupMode = true;
  FPopupOwner = popupOwner;
  SetTabStop(false);
  SetMouseMoveChangeIndex(true);
  SetVisible(false);
}

void TkxAdvancedPopupListBox::CreateParams(TCreateParams& params) {
  TkxAdvancedListBox::CreateParams(params);
  params.Style = WS_POPUP | WS_CLIPCHILDREN;
  params.ExStyle = WS_EX_TOOLWINDOW;
  if (UseRightToLeftReading()) params.ExStyle |= WS_EX_RTLREADING;
  if (UseRightToLeftScrollBar()) params.ExStyle |= WS_EX_LEFTSCROLLBAR;
  params.WindowClass.style |= CS_SAVEBITS | CS_DROPSHADOW;
}

void TkxAdvancedPopupListBox::WndProc(TMessage& m) {
  if (m.Msg == WM_MOUSEACTIVATE) {
    m.Result = MA_NOACTIVATE;
    return;
  }
  TkxAdvancedListBox::WndProc(m);
}

bool TkxAdvancedPopupListBox::HasVertBar() const {
  return VertScrollBar() && VertScrollBar()->Visible();
}

void TkxAdvancedPopupListBox::Show(TPoint origin) {
  FMouseActive = -1;
  FScrollOffset = 0;
  SetBounds(origin.X, origin.Y, Width(), Height());
  LayoutItems();
  if (FItemIndex >= 0) ScrollToItem(FItemIndex);
  SetVisible(true);
  if (HandleAllocated())
    SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0,
                 SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
}

void TkxAdvancedPopupListBox::Hide() {
  FMouseActive = -1;
  SetVisible(false);
}

// ---- TkxPopupListDrag -----------------------------------------------------------------------

bool TkxPopupListDrag::ListMessage(TWinControl* control, TMessage& m, TkxListDoubleClick doubleClick) {
  switch (m.Msg) {
    case WM_MOUSEACTIVATE:
      m.Result = MA_NOACTIVATE;
      return true;
    case WM_LBUTTONDBLCLK:
      if (doubleClick == TkxListDoubleClick::Swallow) return true;
      [[fallthrough]];
    case WM_LBUTTONDOWN:
      // The press belongs to the control from here: the release ends the choice.
      Down = true;
      WasInList = true;
      control->SetMouseCapture(true);
      return true;
    case WM_LBUTTONUP: case WM_RBUTTONDOWN: case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK: case WM_MBUTTONDOWN: case WM_MBUTTONUP: case WM_MBUTTONDBLCLK:
      return true;
    default:
      return false;
  }
}

void TkxPopupListDrag::Move(TWinControl* control, TkxAdvancedPopupListBox* list, TPoint clientPoint,
                            unsigned delay) {
  const TPoint p = list->ScreenToClient(control->ClientToScreen(clientPoint));
  if (p.X < 0 || p.X >= list->Width()) return;
  if (p.Y >= 0 && p.Y < list->Height()) {
    StopAutoScroll(control);
    list->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(p.X, p.Y));
    WasInList = true;
    return;
  }
  if (!Down || !WasInList || !list->HasVertBar()) return;
  const int mode = p.Y < 0 ? 1 : 2;
  if (mode != TimerMode && control->HandleAllocated()) {
    TimerMode = mode;
    SetTimer(control->Handle(), TkxAdvancedListBox::kAutoScrollTimer, delay, nullptr);
  }
}

bool TkxPopupListDrag::Timer(TkxAdvancedPopupListBox* list, UINT_PTR timerId) const {
  if (timerId != TkxAdvancedListBox::kAutoScrollTimer) return false;
  const int next = TimerMode == 1 ? list->PriorItem() : list->NextItem();
  if (TimerMode != 0 && next >= 0) list->Track(next);
  return true;
}

void TkxPopupListDrag::StopAutoScroll(TWinControl* control) {
  if (TimerMode != 0 && control->HandleAllocated())
    KillTimer(control->Handle(), TkxAdvancedListBox::kAutoScrollTimer);
  TimerMode = 0;
}

bool TkxPopupListDrag::OverList(TWinControl* control, TkxAdvancedPopupListBox* list, TPoint clientPoint) {
  return list->Visible() && list->HandleAllocated() &&
         IsPopupWindowOf(WindowFromPoint(control->ClientToScreen(clientPoint)), list);
}

// ---- TkxAdvancedCustomCombo ---------------------------------------------------------------

TkxAdvancedCustomCombo::TkxAdvancedCustomCombo(TComponent* owner) : TkxCustomActiveControl(owner) {
  SetParentColor(false);
  SetColor(clWindow);
}

void TkxAdvancedCustomCombo::SetStyle(TkxAdvancedComboStyle value) {
  if (FStyle == value) return;
  FStyle = value;
  // Every look but the classic combo frame shows the parent through.
  SetTransparentBackground(value != kxcbCombo);
  RePaintControl();
}

void TkxAdvancedCustomCombo::LayoutAreas() {
  const double scale = CurrentScaleFactor();
  int w = FStyle == kxcbCombo ? GetSystemMetricsForDpi(SM_CXVSCROLL, UINT(CurrentPPI()))
                              : int(std::lround(17 * scale));
  TRect r(0, 0, Width(), Height());
  Button.R = r;
  Button.R.Inflate(-1, -1);
  if (UseRightToLeftAlignment()) {
    Button.R.Right = Button.R.Left + w + 1;
    CBItem.R = TRect(Button.R.Right + 1, 2, Width() - 2, Height() - 2);
  } else {
    Button.R.Left = Button.R.Right - w - 1;
    CBItem.R = TRect(2, 2, Button.R.Left - 1, Height() - 2);
  }
  if (FStyle != kxcbCombo && FStyle != kxcbTransparent) CBItem.R.Inflate(-1, -1);
  // A narrow control keeps an empty item area rather than one reaching over the button.
  if (CBItem.R.Right < CBItem.R.Left) CBItem.R.Right = CBItem.R.Left;
}

void TkxAdvancedCustomCombo::DrawControl(TCanvas* canvas, TkxsCtrlState state) {
  LayoutAreas();
  const double scale = CurrentScaleFactor();
  const TRect R(0, 0, Width(), Height());
  const bool enabled = Enabled();
  const bool focused = Focused() && enabled;
  const bool rtl = UseRightToLeftAlignment();
  const TkxsCtrlState pressedOrState = FDropDown ? kxsPressed : (focused ? kxsHot : state);
  const bool hotLook = FDropDown || focused || state == kxsHot;
  auto labelColor = [&] {
    if (FUseFontColorToStyleColor && enabled) return Font()->Color();
    return GetCheckBoxTextColor(enabled ? kxsNormal : kxsDisabled, this);
  };
  TColor T = Font()->Color();
  switch (FStyle) {
    case kxcbCombo: {
      DrawComboBorder(canvas, R, !enabled ? kxsDisabled : (focused ? kxsFocused : state), this);
      TRect inner = R;
      inner.Inflate(-2, -2);
      // The window colour is the style's edit colour; any other colour is the user's.
      canvas->Brush()->SetColor(Color() == clWindow
                                    ? GetEditColor(enabled ? kxsNormal : kxsDisabled, this)
                                    : Color());
      canvas->FillRect(inner);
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
      TColor line = FStyle == kxcbTransparentActiveBottomLine && hotLook ? FBottomActiveLineColor
                                                                         : FBottomLineColor;
      canvas->Pen()->SetColor(line);
      canvas->MoveTo(0, Height() - 1);
      canvas->LineTo(Width(), Height() - 1);
      break;
    }
    case kxcbColorCombo:
    case kxcbCustomImage:
    case kxcbCustomImageOverContent:
      // Colour options and skin images are not built yet: these looks draw as the push button.
      DrawComboButtonFace(canvas, R, pressedOrState, this, false, scale);
      T = GetButtonTextColor(pressedOrState, this);
      break;
  }
  if (FStyle != kxcbCombo) {
    if (FStyle == kxcbToolButton || FStyle == kxcbToolButtonTransparent)
      DrawArrowGlyph(canvas, Button.R, T, scale, kxadDown);
    else
      DrawMenuArrow(canvas, Button.R, T, scale, this);
  }
  TSavedDC saved(canvas->Handle());
  IntersectClipRect(canvas->Handle(), CBItem.R.Left, CBItem.R.Top, CBItem.R.Right, CBItem.R.Bottom);
  if (HasItem()) {
    if (FStyle == kxcbCombo && focused && !FHideSelection && FSelectionStyle != kxastGlow) {
      if (FSelectionStyle == kxastColor) {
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
  if (FShowFocusRect && focused) DrawFocusRectDotted(canvas, CBItem.R, T, scale);
}

void TkxAdvancedCustomCombo::MouseMove(TShiftState shift, int x, int y) {
  TkxCustomActiveControl::MouseMove(shift, x, y);
  const bool in = Button.R.Contains(TPoint(x, y));
  if (in != Button.MouseIn) {
    Button.MouseIn = in;
    RePaintControl();
  }
}

void TkxAdvancedCustomCombo::DoMouseEnter() {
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
  SetBounds(Left(), Top(), 120, 41);
  SetTabStop(true);
  FListBox = new TkxAdvancedPopupListBox(this, this);
  if (!ComponentState().Contains(csDesigning)) FListBox->SetParent(this);
  FListBox->SetWindowProc(TWndMethod(this, &TkxAdvancedCustomComboBox::ListWndProc));
}

TkxAdvancedCustomComboBox::~TkxAdvancedCustomComboBox() {
  FDestroying = true;
  // Never left registered with the hook: it would send to freed memory.
  RemovePopupMouseHook(this);
  // The list (a child) is usually gone already; where it is not, it goes now, while the
  // procedure its messages are routed through still exists.
  delete std::exchange(FListBox, nullptr);
}

void TkxAdvancedCustomComboBox::Notification(TComponent* component, TOperation operation) {
  TkxAdvancedCustomCombo::Notification(component, operation);
  if (operation == opRemove && component == FListBox) FListBox = nullptr;
}

bool TkxAdvancedCustomComboBox::IsPopupVisible() const { return FListBox && FListBox->Visible(); }

bool TkxAdvancedCustomComboBox::CanCancelDropDown() const {
  if (!IsPopupVisible() || !HandleAllocated()) return false;
  TPoint p;
  GetCursorPos(&p);
  return !BoundsRect().Contains(Parent() ? Parent()->ScreenToClient(p) : p);
}

void TkxAdvancedCustomComboBox::Clear() {
  FListBox->Clear();
  RePaintControl();
}

void TkxAdvancedCustomComboBox::InitItemIndex(int Value) {
  FListBox->InitItemIndex(Value);
  FOldItemIndex = FListBox->ItemIndex();
}

void TkxAdvancedCustomComboBox::SetCheckedListMode(bool v) {
  if (FCheckedListMode == v) return;
  FCheckedListMode = v;
  FListBox->SetShowCheckBoxes(v);
  RePaintControl();
}

void TkxAdvancedCustomComboBox::SetItemIndex(int value) {
  if (!FListBox) return;
  if (!(FCheckIsReadOnly && value != FOldItemIndex && IsReadOnly())) {
    FListBox->SetItemIndex(value);
    FOldItemIndex = FListBox->ItemIndex();
    RePaintControl();
  }
  if (ComponentState().Contains(csDesigning) || ComponentState().Contains(csLoading)) return;
  TDestroyCheck alive(this);
  if (OnClick) OnClick(this);
  if (!alive.Destroyed()) DoChange();
}

void TkxAdvancedCustomComboBox::DoChange() {
  if (OnChange) OnChange(this);
}

bool TkxAdvancedCustomComboBox::HasItem() {
  if (!FListBox) return false;
  if (FCheckedListMode) return true;
  const int index = IsPopupVisible() ? FOldItemIndex : ItemIndex();
  return index >= 0 && index < Items()->Count();
}

bool TkxAdvancedCustomComboBox::CanAnimate() {
  return !IsPopupVisible() && TkxAdvancedCustomCombo::CanAnimate();
}

void TkxAdvancedCustomComboBox::ChangeScale(int M, int D, bool isDpiChange) {
  TkxAdvancedCustomCombo::ChangeScale(M, D, isDpiChange);
  if (M == D || M <= 0 || D <= 0) return;
  FListBoxWidth = MulDiv(FListBoxWidth, M, D);
  FListBoxHeight = MulDiv(FListBoxHeight, M, D);
}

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
  if (IsPopupVisible() || Items()->Count() == 0 || !HandleAllocated()) return;
  StopAutoScroll();
  FDrag.WasInList = false;
  TDestroyCheck alive(this);
  if (OnDropDown) OnDropDown(this);
  if (alive.Destroyed()) return;
  const int width = FListBoxWidth > 0 ? FListBoxWidth : Width();
  FListBox->SetOnDrawItem(OnListBoxDrawItem ? OnListBoxDrawItem : OnDrawItem);
  FListBox->Font()->Assign(Font());
  FListBox->SetColor(Color());
  FListBox->SetBiDiMode(BiDiMode());
  FOldItemIndex = FListBox->ItemIndex();
  FDropDown = true;
  RePaintControl();
  FListBox->SetBounds(FListBox->Left(), FListBox->Top(), width, FListBox->Height());
  const int height = DropDownHeight(FListBox, FListBoxHeight, FDropDownCount);
  FListBox->SetBounds(FListBox->Left(), FListBox->Top(), width, height);
  FListBox->Show(DropDownOrigin(this, width, height, FDropDownPosition));
  InstallPopupMouseHook(this);
}

void TkxAdvancedCustomComboBox::CloseUp(bool Accept) {
  RemovePopupMouseHook(this);
  StopAutoScroll();
  if (!IsPopupVisible()) return;
  FListBox->Hide();
  FDropDown = false;
  FDrag.Down = false;
  FDrag.WasInList = false;
  if (MouseCapture()) SetMouseCapture(false);
  const int index = FListBox->ItemIndex();
  const bool valid = index >= 0 && index < Items()->Count();
  if (!FCheckedListMode && !(Accept && valid)) {
    FListBox->InitItemIndex(FOldItemIndex);
    RePaintControl();
    return;
  }
  if (index != FOldItemIndex && IsReadOnly()) {
    FListBox->InitItemIndex(FOldItemIndex);
    RePaintControl();
    return;
  }
  FOldItemIndex = index;
  RePaintControl();
  // An accepted choice reports, also when it did not change.
  TDestroyCheck alive(this);
  if (OnCloseUp) OnCloseUp(this);
  if (alive.Destroyed()) return;
  if (OnClick) OnClick(this);
  if (alive.Destroyed()) return;
  DoChange();
}

void TkxAdvancedCustomComboBox::StopAutoScroll() { FDrag.StopAutoScroll(this); }

void TkxAdvancedCustomComboBox::ListWndProc(TMessage& m) {
  // A quick second click counts as a press of its own, so that it toggles a check box again.
  if (!FDrag.ListMessage(this, m, TkxListDoubleClick::Press)) FListBox->OwnWndProc(m);
}

void TkxAdvancedCustomComboBox::ToggleListItem() {
  const int index = FListBox->ItemIndex();
  if (index < 0 || index >= Items()->Count()) return;
  TkxAdvancedListItem* item = Items()->Items(index);
  item->SetChecked(!item->Checked());
  RePaintControl();
  if (OnItemCheckClick) OnItemCheckClick(this);
}

void TkxAdvancedCustomComboBox::SelectStep(int index) {
  if (index < 0) return;
  TFlagScope readOnly(FCheckIsReadOnly);
  SetItemIndex(index);
}

void TkxAdvancedCustomComboBox::WndProc(TMessage& m) {
  switch (m.Msg) {
    case WM_POPUPMOUSEDOWN:
      if (!OwnWindow(reinterpret_cast<HWND>(m.WParam), this, FListBox)) CloseUp(false);
      return;
    case CM_CANCELMODE:
      if (!OwnControl(reinterpret_cast<TControl*>(m.LParam), this, FListBox)) CloseUp(false);
      break;
    case WM_KILLFOCUS: {
      TDestroyCheck alive(this);
      TkxAdvancedCustomCombo::WndProc(m);
      if (!alive.Destroyed()) {
        CloseUp(false);
        RePaintControl();
      }
      return;
    }
    case WM_TIMER:
      if (FDrag.Timer(FListBox, m.WParam)) return;
      break;
    default: break;
  }
  TkxAdvancedCustomCombo::WndProc(m);
}

void TkxAdvancedCustomComboBox::Dispatch(TMessage& m) {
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
  TkxAdvancedCustomCombo::MouseDown(button, shift, x, y);
  if (alive.Destroyed()) return;
  if (!Focused() && CanFocus()) SetFocus();
  if (button != mbLeft) return;
  LayoutAreas();
  const TPoint p(x, y);
  const bool onButton = Button.R.Contains(p) || CBItem.R.Contains(p) || FStyle != kxcbCombo;
  if (IsPopupVisible()) {
    // A second press on the control closes the list without taking the tracked item.
    CloseUp(false);
    Button.Down = onButton;
    RePaintControl();
    return;
  }
  if (!onButton) return;
  Button.Down = true;
  RePaintControl();
  FDrag.WasInList = false;
  FDrag.Down = true;
  DropDown();
}

void TkxAdvancedCustomComboBox::MouseMove(TShiftState shift, int x, int y) {
  TkxAdvancedCustomCombo::MouseMove(shift, x, y);
  if (IsPopupVisible()) FDrag.Move(this, FListBox, TPoint(x, y), kAutoScrollDelay);
}

void TkxAdvancedCustomComboBox::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TDestroyCheck alive(this);
  if (FDrag.Down && FDrag.WasInList) {
    StopAutoScroll();
    SetMouseCapture(false);
    const bool overList = TkxPopupListDrag::OverList(this, FListBox, TPoint(x, y));
    const int index = FListBox->ItemIndex();
    if (FCheckedListMode && index >= 0 && index < Items()->Count() && overList) {
      ToggleListItem();
    } else {
      FDrag.Down = false;
      CloseUp(overList);
    }
    if (alive.Destroyed()) return;
  }
  FDrag.Down = false;
  TkxAdvancedCustomCombo::MouseUp(button, shift, x, y);
  if (alive.Destroyed()) return;
  if (Button.Down) {
    Button.Down = false;
    RePaintControl();
  }
}

void TkxAdvancedCustomComboBox::KeyDown(Word& key, TShiftState shift) {
  TDestroyCheck alive(this);
  TkxAdvancedCustomCombo::KeyDown(key, shift);
  if (alive.Destroyed() || key == 0) return;
  const bool open = IsPopupVisible();
  const bool alt = shift.Contains(ssAlt);
  switch (key) {
    case VK_RETURN: if (open) CloseUp(true); return;
    case VK_ESCAPE: if (open) CloseUp(false); return;
    case VK_SPACE:
      if (FCheckedListMode && open) ToggleListItem();
      return;
    default: break;
  }
  if (alt && (key == VK_UP || key == VK_LEFT)) {
    if (open) CloseUp(false);
    return;
  }
  if (alt && (key == VK_DOWN || key == VK_RIGHT)) {
    if (!open) DropDown();
    return;
  }
  if (FCheckedListMode && !open) return;
  switch (key) {
    case VK_PRIOR: case VK_NEXT: SelectStep(FListBox->PageItem(key == VK_NEXT)); break;
    case VK_LEFT: case VK_UP: SelectStep(FListBox->PriorItem()); break;
    case VK_RIGHT: case VK_DOWN: SelectStep(FListBox->NextItem()); break;
    default: break;
  }
}

void TkxAdvancedCustomComboBox::KeyPress(Char& key) {
  TkxAdvancedCustomCombo::KeyPress(key);
  if (key < u' ' || FCheckedListMode) return;
  // Typed letters search as in the list: the first matching item after the selection.
  const int index = FListBox->NextIndex(String(1, key));
  if (index < 0) return;
  if (IsPopupVisible()) FListBox->Track(index);
  else SelectStep(index);
}

bool TkxAdvancedCustomComboBox::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
  if (FCheckedListMode) return TkxAdvancedCustomCombo::DoMouseWheel(shift, wheelDelta, mousePos);
  const int index = wheelDelta <= 0 ? FListBox->NextItem() : FListBox->PriorItem();
  if (index >= 0) {
    // Open: only the list's tracked item moves; closed: the selection with its events.
    if (IsPopupVisible()) FListBox->Track(index);
    else SelectStep(index);
  }
  return true;
}

void TkxAdvancedCustomComboBox::DrawComboItem(TCanvas* canvas, const TRect& rect) {
  TRect r = rect;
  r.Inflate(-2, -2);
  r.Left += 2;
  r.Right -= 2;
  const bool rtl = UseRightToLeftAlignment();
  const HDC dc = canvas->Handle();
  SetBkMode(dc, TRANSPARENT);
  if (FCheckedListMode) {
    const String text = CheckedText();
    const UINT wrap = FCheckedListWrap ? DT_WORDBREAK : DT_SINGLELINE;
    TRect calc(r.Left, r.Top, r.Right - 2, r.Top);
    DrawTextW(dc, text, &calc, DT_CALCRECT | DT_NOPREFIX | wrap);
    TRect out(r.Left, std::max(r.Top, r.Top + (r.Height() - calc.Height()) / 2), r.Right - 2,
              r.Bottom);
    DrawTextW(dc, text, &out, DrawTextBiDiFlags(DT_NOPREFIX | wrap | DT_END_ELLIPSIS, rtl));
    return;
  }
  const int index = IsPopupVisible() ? FOldItemIndex : ItemIndex();
  if (index < 0 || index >= Items()->Count()) return;
  if (OnDrawItem) {
    TRect textRect = r;
    OnDrawItem(canvas, index, textRect);
    return;
  }
  TkxAdvancedListItem* item = Items()->Items(index);
  if (FShowItemTitle && FListBox->ShowItemTitles() && !item->Title().empty()) {
    const TColor textColor = canvas->Font()->Color();
    AssignCanvasFont(canvas, FListBox->TitleFont());
    TRect t = r;
    const int h = DrawTextW(dc, item->Title(), &t, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    TRect line(r.Left, r.Top, r.Right, r.Top + h);
    DrawTextW(dc, item->Title(), &line,
              DrawTextBiDiFlags(DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS, rtl));
    r.Top += h;
    AssignCanvasFont(canvas, Font());
    canvas->Font()->SetColor(textColor);
  }
  TCustomImageList* images = Images();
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
  if (!FShowItemText) return;
  TRect calc(r.Left, r.Top, r.Right, r.Top);
  UINT wrap = DT_WORDBREAK;
  DrawTextW(dc, item->Caption(), &calc, DT_CALCRECT | wrap | DT_NOPREFIX);
  if (calc.Height() > r.Height()) {
    // Lines that would be cut at the bottom give way to one line ending in an ellipsis.
    wrap = DT_SINGLELINE;
    calc = TRect(r.Left, r.Top, r.Right, r.Top);
    DrawTextW(dc, item->Caption(), &calc, DT_CALCRECT | wrap | DT_NOPREFIX);
  }
  TRect out(r.Left, std::max(r.Top, r.Top + (r.Height() - calc.Height()) / 2), r.Right, r.Bottom);
  DrawTextW(dc, item->Caption(), &out,
            DrawTextBiDiFlags(wrap | DT_NOPREFIX | DT_END_ELLIPSIS, rtl));
}

// ---- TkxAdvancedComboEdit -----------------------------------------------------------------

TkxAdvancedComboEdit::TkxAdvancedComboEdit(TComponent* owner) : TkxCustomEdit(owner) {
  SetBounds(Left(), Top(), 120, 41);
  SetTabStop(true);
  RightButton()->SetComboButton(true);
  RightButton()->SetVisible(true);
  SetOnRightButtonClick(TNotifyEvent(this, &TkxAdvancedComboEdit::ButtonClick));
  FListBox = new TkxAdvancedPopupListBox(this, this);
  FListBox->SetItemHeight(16);
  if (!ComponentState().Contains(csDesigning)) FListBox->SetParent(this);
  FListBox->SetWindowProc(TWndMethod(this, &TkxAdvancedComboEdit::ListWndProc));
}

TkxAdvancedComboEdit::~TkxAdvancedComboEdit() {
  FDestroying = true;
  RemovePopupMouseHook(this);
  // The list (a child) is usually gone already; where it is not, it goes now, while the
  // procedure its messages are routed through still exists.
  delete std::exchange(FListBox, nullptr);
}

void TkxAdvancedComboEdit::Notification(TComponent* component, TOperation operation) {
  TkxCustomEdit::Notification(component, operation);
  if (operation == opRemove && component == FListBox) FListBox = nullptr;
}

bool TkxAdvancedComboEdit::IsPopupVisible() const { return FListBox && FListBox->Visible(); }

void TkxAdvancedComboEdit::ButtonClick(TObject*) {
  if (IsPopupVisible()) CloseUp(false);
  else DropDown();
}

void TkxAdvancedComboEdit::ChangeScale(int M, int D, bool isDpiChange) {
  TkxCustomEdit::ChangeScale(M, D, isDpiChange);
  if (M == D || M <= 0 || D <= 0) return;
  FListBoxWidth = MulDiv(FListBoxWidth, M, D);
  FListBoxHeight = MulDiv(FListBoxHeight, M, D);
}

void TkxAdvancedComboEdit::DropDown() {
  if (IsPopupVisible() || Items()->Count() == 0 || !HandleAllocated()) return;
  StopAutoScroll();
  FDrag.WasInList = false;
  TDestroyCheck alive(this);
  if (OnDropDown) OnDropDown(this);
  if (alive.Destroyed()) return;
  const int width = FListBoxWidth > 0 ? FListBoxWidth : Width();
  FListBox->SetOnDrawItem(OnDrawItem);
  FListBox->Font()->Assign(Font());
  FListBox->SetColor(Color());
  FListBox->SetBiDiMode(BiDiMode());
  FOldItemIndex = FListBox->ItemIndex();
  RightButton()->FDropDown = true;
  Invalidate();
  // The list starts at the item the text names, or at its top.
  const String text = Text();
  const int match = text.empty() ? -1 : FListBox->IndexOfCaption(text, false);
  if (FUseFilter) FListBox->SetFilter(text);
  FListBox->SetBounds(FListBox->Left(), FListBox->Top(), width, FListBox->Height());
  const int height = DropDownHeight(FListBox, FListBoxHeight, FDropDownCount);
  FListBox->SetBounds(FListBox->Left(), FListBox->Top(), width, height);
  if (match >= 0) FListBox->Track(match);
  else FListBox->SelectNothing();
  FListBox->Show(DropDownOrigin(this, width, height, FDropDownPosition));
  InstallPopupMouseHook(this);
}

void TkxAdvancedComboEdit::CloseUp(bool Accept) {
  RemovePopupMouseHook(this);
  StopAutoScroll();
  if (!IsPopupVisible()) return;
  FListBox->Hide();
  RightButton()->FDropDown = false;
  FDrag.Down = false;
  FDrag.WasInList = false;
  if (MouseCapture()) SetMouseCapture(false);
  const int index = FListBox->ItemIndex();
  if (Accept && index >= 0 && index < Items()->Count()) {
    FIsModified = true;
    const String caption = Items()->Items(index)->Caption();
    if (!(IsReadOnly() && Text() != caption)) {
      TFlagScope stop(FStopUseFilter);
      SetText(caption);
    }
    FOldItemIndex = index;
  } else {
    FListBox->InitItemIndex(FOldItemIndex);
  }
  if (FUseFilter) FListBox->SetFilter(String());
  Invalidate();
  TDestroyCheck alive(this);
  if (Accept && OnCloseUp) OnCloseUp(this);
  if (!alive.Destroyed()) FIsModified = false;
}

void TkxAdvancedComboEdit::SetItemIndex(int value) {
  if (FCheckIsReadOnly && value != FOldItemIndex && IsReadOnly()) {
    FOldItemIndex = FListBox->ItemIndex();
    return;
  }
  FListBox->SetItemIndex(value);
  FOldItemIndex = FListBox->ItemIndex();
  if (ComponentState().Contains(csLoading)) return;
  const int index = FListBox->ItemIndex();
  if (index < 0 || index >= Items()->Count()) return;
  const String caption = Items()->Items(index)->Caption();
  if (FCheckIsReadOnly && IsReadOnly() && Text() != caption) return;
  TFlagScope stop(FStopUseFilter);
  SetText(caption);
}

void TkxAdvancedComboEdit::Change() {
  if (!FListBox) return TkxCustomEdit::Change();
  if (IsPopupVisible()) {
    TkxCustomEdit::Change();
    if (!IsPopupVisible()) return;
    const String text = Text();
    if (FUseFilter) {
      if (!FStopUseFilter) FListBox->SetFilter(text);
      return;
    }
    if (FStopUseFilter) return;
    const int match = text.empty() ? -1 : FListBox->IndexOfCaption(text, true);
    if (match >= 0) FListBox->Track(match);
    else FListBox->SelectNothing();
    return;
  }
  if (!FStopUseFilter) {
    const String text = Text();
    FListBox->InitItemIndex(text.empty() ? -1 : FListBox->IndexOfCaption(text, false));
  }
  TkxCustomEdit::Change();
}

void TkxAdvancedComboEdit::SelectStep(int index) {
  if (index < 0) return;
  TFlagScope stop(FStopUseFilter), modified(FIsModified), readOnly(FCheckIsReadOnly);
  if (IsPopupVisible()) {
    FListBox->Track(index);
    const String caption = Items()->Items(index)->Caption();
    if (!IsReadOnly()) SetText(caption);
  } else {
    SetItemIndex(index);
  }
}

void TkxAdvancedComboEdit::KeyDown(Word& key, TShiftState shift) {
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
      if (alt) { if (open) CloseUp(false); }
      else SelectStep(FListBox->PriorItem());
      key = 0;
      return;
    case VK_DOWN:
      if (alt) { if (!open) DropDown(); }
      else SelectStep(FListBox->NextItem());
      key = 0;
      return;
    case VK_PRIOR: case VK_NEXT:
      SelectStep(FListBox->PageItem(key == VK_NEXT));
      key = 0;
      return;
    default: break;
  }
  TkxCustomEdit::KeyDown(key, shift);
}

bool TkxAdvancedComboEdit::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
  if (!FMouseWheelSupport) return TkxCustomEdit::DoMouseWheel(shift, wheelDelta, mousePos);
  const int index = wheelDelta <= 0 ? FListBox->NextItem() : FListBox->PriorItem();
  if (index < 0) return true;
  if (IsPopupVisible()) FListBox->Track(index);
  else SelectStep(index);
  return true;
}

void TkxAdvancedComboEdit::StopAutoScroll() { FDrag.StopAutoScroll(this); }

void TkxAdvancedComboEdit::ListWndProc(TMessage& m) {
  if (!FDrag.ListMessage(this, m, TkxListDoubleClick::Swallow)) FListBox->OwnWndProc(m);
}

void TkxAdvancedComboEdit::WndProc(TMessage& m) {
  switch (m.Msg) {
    case WM_POPUPMOUSEDOWN:
      if (!OwnWindow(reinterpret_cast<HWND>(m.WParam), this, FListBox)) CloseUp(false);
      return;
    case CM_CANCELMODE:
      if (!OwnControl(reinterpret_cast<TControl*>(m.LParam), this, FListBox)) CloseUp(false);
      break;
    case CM_WANTSPECIALKEY: {
      const Word key = KeyCharCode(m);
      if (key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT) {
        m.Result = 1;
        return;
      }
      break;
    }
    case WM_KILLFOCUS: {
      TDestroyCheck alive(this);
      TkxCustomEdit::WndProc(m);
      if (!alive.Destroyed()) CloseUp(false);
      return;
    }
    case WM_LBUTTONDOWN:
      // A press on the text closes an open list without taking the tracked item.
      if (IsPopupVisible() && !FDrag.Down) CloseUp(false);
      break;
    case WM_MOUSEMOVE:
      if (IsPopupVisible())
        FDrag.Move(this, FListBox, TPoint(GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)),
                   kAutoScrollDelay);
      break;
    case WM_LBUTTONUP:
      if (FDrag.Down && FDrag.WasInList) {
        StopAutoScroll();
        SetMouseCapture(false);
        FDrag.Down = false;
        const bool overList = TkxPopupListDrag::OverList(
            this, FListBox, TPoint(GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)));
        CloseUp(overList);
        return;
      }
      FDrag.Down = false;
      break;
    case WM_TIMER:
      if (FDrag.Timer(FListBox, m.WParam)) return;
      break;
    default: break;
  }
  TkxCustomEdit::WndProc(m);
}

// ---- class metadata ------------------------------------------------------------------------

const TClass TkxAdvancedPopupListBox::Class =
    TClass::Define<TkxAdvancedPopupListBox, TkxAdvancedListBox>(u"TkxAdvancedPopupListBox");
const TClass TkxAdvancedCustomCombo::Class =
    TClass::Define<TkxAdvancedCustomCombo, TkxCustomActiveControl>(u"TkxAdvancedCustomCombo");
const TClass TkxAdvancedCustomComboBox::Class =
    TClass::Define<TkxAdvancedCustomComboBox, TkxAdvancedCustomCombo>(u"TkxAdvancedCustomComboBox");
const TClass TkxAdvancedComboBox::Class = TClass::Define<TkxAdvancedComboBox, TkxAdvancedCustomComboBox>(
    u"TkxAdvancedComboBox", [](auto& c) {
      using T = TkxAdvancedComboBox;
      c.Property(u"Style", &T::Style, &T::SetStyle).Default(kxcbCombo);
      c.Property(u"CheckedListMode", &T::CheckedListMode, &T::SetCheckedListMode).Default(false);
      c.Property(u"CheckedListWrap", &T::CheckedListWrap, &T::SetCheckedListWrap).Default(true);
      c.Property(u"DropDownCount", &T::DropDownCount, &T::SetDropDownCount).Default(7);
      c.Property(u"DropDownPosition", &T::DropDownPosition, &T::SetDropDownPosition)
          .Default(kxdpRight);
      c.Property(u"ListBoxWidth", &T::ListBoxWidth, &T::SetListBoxWidth).Default(0);
      c.Property(u"ListBoxHeight", &T::ListBoxHeight, &T::SetListBoxHeight).Default(0);
      c.Property(u"ListBoxItemHeight", &T::ListBoxItemHeight, &T::SetListBoxItemHeight)
          .Default(30);
      c.Property(u"ShowFocusRect", &T::ShowFocusRect, &T::SetShowFocusRect).Default(true);
      c.Property(u"ShowItemTitle", &T::ShowItemTitle, &T::SetShowItemTitle).Default(true);
      c.Property(u"ShowItemImage", &T::ShowItemImage, &T::SetShowItemImage).Default(true);
      c.Property(u"ShowItemText", &T::ShowItemText, &T::SetShowItemText).Default(true);
      c.Property(u"ShowItemDetail", &T::ShowItemDetail, &T::SetShowItemDetail).Default(false);
      c.Property(u"SelectionStyle", &T::SelectionStyle, &T::SetSelectionStyle).Default(kxastStyled);
      c.Property(u"HideSelection", &T::HideSelection, &T::SetHideSelection).Default(false);
      c.Property(u"Images", &T::Images, &T::SetImages);
      c.Property(u"Items", &T::Items, &T::SetItems);
      c.Property(u"ItemIndex", &T::ItemIndex, &T::SetItemIndex).Default(-1);
      c.Property(u"OnChange", &T::OnChange);
      c.Property(u"OnClick", &T::OnClick);
      c.Property(u"OnCloseUp", &T::OnCloseUp);
      c.Property(u"OnDropDown", &T::OnDropDown);
    });
const TClass TkxAdvancedComboEdit::Class = TClass::Define<TkxAdvancedComboEdit, TkxCustomEdit>(
    u"TkxAdvancedComboEdit", [](auto& c) {
      using T = TkxAdvancedComboEdit;
      c.Inherited(u"AutoSize").Default(true);
      c.Property(u"ReadOnly", &T::ReadOnly, &T::SetReadOnly).Default(false);
      c.Inherited(u"TabStop").Default(true);
      c.Property(u"DropDownCount", &T::DropDownCount, &T::SetDropDownCount).Default(7);
      c.Property(u"DropDownPosition", &T::DropDownPosition, &T::SetDropDownPosition)
          .Default(kxdpRight);
      c.Property(u"ListBoxWidth", &T::ListBoxWidth, &T::SetListBoxWidth).Default(0);
      c.Property(u"ListBoxHeight", &T::ListBoxHeight, &T::SetListBoxHeight).Default(0);
      c.Property(u"ListBoxItemHeight", &T::ListBoxItemHeight, &T::SetListBoxItemHeight)
          .Default(16);
      c.Property(u"UseFilter", &T::UseFilter, &T::SetUseFilter).Default(false);
      c.Property(u"MouseWheelSupport", &T::MouseWheelSupport, &T::SetMouseWheelSupport)
          .Default(true);
      c.Property(u"Transparent", &T::Transparent, &T::SetTransparent).Default(false);
      c.Property(u"BorderKind", &T::BorderKind, &T::SetBorderKind).Default(kxebFrame);
      c.Property(u"ListBoxSelectionStyle", &T::ListBoxSelectionStyle,
                 &T::SetListBoxSelectionStyle)
          .Default(kxastStyled);
      c.Property(u"Items", &T::Items, &T::SetItems);
      c.Property(u"ItemIndex", &T::ItemIndex, &T::SetItemIndex).Default(-1);
      // After the items and the index: a stored text names the item itself.
      c.Property(u"Text", [](const T& t) { return t.Text(); },
                 [](T& t, const String& v) { t.SetText(v); });
      c.Property(u"OnChange", &T::OnChange, &T::SetOnChange);
      c.Property(u"OnCloseUp", &T::OnCloseUp);
      c.Property(u"OnDropDown", &T::OnDropDown);
    });

void RegisterAdvancedComboClasses() {
  static const bool done = [] {
    RegisterClasses({&TkxAdvancedComboBox::Class, &TkxAdvancedComboEdit::Class});
    return true;
  }();
  (void)done;
}

}  // namespace kx
