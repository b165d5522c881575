// TToolWindow, TToolButton and TToolBar over the native "ToolbarWindow32" class.
//
// The controls on the bar are the stored truth, in the order they were read or added. Every
// change of a button or of the bar writes the native buttons again (command id = position,
// image, style, state, caption), then lays each control on its native rectangle; other
// controls take a separator slot of their own width. The bar's window takes the mouse: the
// buttons answer no hit test, and the bar turns the native clicks and drop-downs into the
// buttons' Click and menus, checking after each whether a handler freed it.
#include "host/vcl/ToolBars.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "host/classes/TypInfo.h"
#include "host/gdi/GdiDraw.h"
#include "host/graphics/Graphic.h"
#include "host/graphics/ImgList.h"
#include "host/rtl/ScopeGuards.h"
#include "host/vcl/Application.h"
#include "host/vcl/ControlMessages.h"
#include "host/vcl/Menus.h"
#include "host/win/ctl/Menus.h"
#include "host/win/ctl/StatusBar.h"
#include "host/win/ctl/ToolBar.h"

namespace vcl {

// ---- TToolWindow --------------------------------------------------------------------------------

const TClass TToolWindow::Class = TClass::Define<TToolWindow, TWinControl>(u"TToolWindow", [](auto& c) {
  using T = TToolWindow;
  // The defaults declared here match the initial values the TToolWindow constructor leaves in
  // place; TToolBar below declares its own EdgeBorders default.
  c.Property(u"EdgeBorders", &T::EdgeBorders, &T::SetEdgeBorders)
      .Default(TEdgeBorders{ebLeft, ebTop, ebRight, ebBottom});
  c.Property(u"EdgeInner", &T::EdgeInner, &T::SetEdgeInner).Default(esRaised);
  c.Property(u"EdgeOuter", &T::EdgeOuter, &T::SetEdgeOuter).Default(esLowered);
});

TToolWindow::TToolWindow(TComponent* owner) : TWinControl(owner) {}

void TToolWindow::SetEdgeBorders(TEdgeBorders v) {
  if (v == FEdgeBorders) return;
  FEdgeBorders = v;
  // Border width is non-client space, so the frame is recalculated and repainted through
  // WM_NCCALCSIZE and WM_NCPAINT below; the other edge setters do the same.
  FrameChanged();
}

void TToolWindow::SetEdgeInner(TEdgeStyle v) {
  if (v == FEdgeInner) return;
  FEdgeInner = v;
  FrameChanged();
}

void TToolWindow::SetEdgeOuter(TEdgeStyle v) {
  if (v == FEdgeOuter) return;
  FEdgeOuter = v;
  FrameChanged();
}

// Returns the pixels one side's border takes: one line per edge style that is not esNone, or 0
// when that side is not drawn. For example, both styles set at 192 PPI give 2 * 2 = 4.
int TToolWindow::EdgeWidth(TEdgeBorder side) const {
  if (!DrawnEdges().Contains(side)) return 0;
  // One line per 96 PPI, never less than 1; MulDiv rounds, so 144 PPI gives 2 and 120 PPI gives 1.
  int line = std::max(1, MulDiv(1, CurrentPPI(), 96));
  return line * ((FEdgeInner != esNone ? 1 : 0) + (FEdgeOuter != esNone ? 1 : 0));
}

// Paints in window coordinates (origin at the window's top-left corner, since the DC comes from
// GetWindowDC), the outer edge first and then the inner one just inside it. A raised edge is light
// at the top and left and dark at the bottom and right; a lowered edge is the reverse.
void TToolWindow::DrawEdges(HDC dc, TColor highlight, TColor shadow) const {
  HWND h = HandleIfAllocated();
  if (!h || !dc) return;
  TRect r;
  GetWindowRect(h, &r);
  r = TRect(0, 0, r.Width(), r.Height());
  int line = std::max(1, MulDiv(1, CurrentPPI(), 96));
  const TEdgeBorders sides = DrawnEdges();
  HBRUSH light = CreateSolidBrush(COLORREF(ColorToRGB(highlight))), dark = CreateSolidBrush(COLORREF(ColorToRGB(shadow)));
  auto draw = [&](TEdgeStyle style, TRect& at) {
    if (style == esNone) return;
    HBRUSH topLeft = style == esRaised ? light : dark, bottomRight = style == esRaised ? dark : light;
    auto fill = [&](TRect s, HBRUSH b) { FillRect(dc, &s, b); };
    if (sides.Contains(ebTop)) fill(TRect(at.Left, at.Top, at.Right, at.Top + line), topLeft);
    if (sides.Contains(ebLeft)) fill(TRect(at.Left, at.Top, at.Left + line, at.Bottom), topLeft);
    if (sides.Contains(ebBottom)) fill(TRect(at.Left, at.Bottom - line, at.Right, at.Bottom), bottomRight);
    if (sides.Contains(ebRight)) fill(TRect(at.Right - line, at.Top, at.Right, at.Bottom), bottomRight);
    // Shrinks the rectangle by the edge just drawn so that the second call nests inside the first.
    if (sides.Contains(ebTop)) at.Top += line;
    if (sides.Contains(ebLeft)) at.Left += line;
    if (sides.Contains(ebBottom)) at.Bottom -= line;
    if (sides.Contains(ebRight)) at.Right -= line;
  };
  draw(FEdgeOuter, r);
  draw(FEdgeInner, r);
  // Both brushes were created here, so they are deleted here after both edges are drawn.
  DeleteObject(light);
  DeleteObject(dark);
}

void TToolWindow::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_NCCALCSIZE: {
      TWinControl::Dispatch(m);
      // A zero LParam carries no rectangle to adjust.
      if (!m.LParam) return;
      // With WParam set, LParam is an NCCALCSIZE_PARAMS whose first rectangle becomes the client
      // area; otherwise it is a plain RECT.
      TRect* r = m.WParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(m.LParam)->rgrc[0]
                          : reinterpret_cast<TRect*>(m.LParam);
      r->Left += EdgeWidth(ebLeft);
      r->Top += EdgeWidth(ebTop);
      // The max keeps Right from going left of Left when the window is narrower than its borders,
      // so the client size is never negative.
      r->Right = std::max(r->Left, r->Right - EdgeWidth(ebRight));
      r->Bottom = std::max(r->Top, r->Bottom - EdgeWidth(ebBottom));
      return;
    }
    case WM_NCPAINT: {
      // The base paints the standard frame first, and the edges are drawn over it.
      TWinControl::Dispatch(m);
      if (DrawnEdges().Empty() || !HandleAllocated()) return;
      HDC dc = GetWindowDC(HandleIfAllocated());
      DrawEdges(dc, StyleColor(clBtnHighlight, seBorder), StyleColor(clBtnShadow, seBorder));
      ReleaseDC(HandleIfAllocated(), dc);
      return;
    }
    default: TWinControl::Dispatch(m); return;
  }
}

// ---- TToolButton --------------------------------------------------------------------------------

const TClass TToolButton::Class = TClass::Define<TToolButton, TGraphicControl>(u"TToolButton", [](auto& c) {
  using T = TToolButton;
  c.Property(u"AllowAllUp", &T::AllowAllUp, &T::SetAllowAllUp).Default(false);
  // Tool buttons take their size from the bar's native layout, so AutoSize is off by default.
  c.Inherited(u"AutoSize").Default(false);
  c.Property(u"Down", &T::Down, &T::SetDown).Default(false);
  c.Property(u"DropdownMenu", &T::DropdownMenu, &T::SetDropdownMenu);
  c.Property(u"Grouped", &T::Grouped, &T::SetGrouped).Default(false);
  c.Property(u"ImageIndex", &T::ImageIndex, &T::SetImageIndex).Default(-1);
  c.Property(u"MenuItem", &T::MenuItem, &T::SetMenuItem);
  c.Property(u"Style", &T::Style, &T::SetStyle).Default(tbsButton);
  c.Property(u"Wrap", &T::Wrap, &T::SetWrap).Default(false);
});

TToolButton::TToolButton(TComponent* owner) : TGraphicControl(owner) {
  FControlStyle = TControlStyle{csCaptureMouse, csSetCaption};
  // 23 x 22 is the same as the bar's default ButtonWidth and ButtonHeight.
  FWidth = 23;
  FHeight = 22;
}

// Drops the free notifications registered by SetDropdownMenu and SetMenuItem so the menus no
// longer refer to this button.
TToolButton::~TToolButton() {
  if (FDropdownMenu) FDropdownMenu->RemoveFreeNotification(this);
  if (FMenuItem) FMenuItem->RemoveFreeNotification(this);
}

// The button belongs to a bar only while its parent is a TToolBar; otherwise Index is -1 and
// UpdateBar does nothing.
TToolBar* TToolButton::ToolBar() const { return dynamic_cast<TToolBar*>(Parent()); }

int TToolButton::Index() const {
  TToolBar* bar = ToolBar();
  return bar ? bar->IndexOf(this) : -1;
}

// Every visible property change goes through here, and the bar then rebuilds all native buttons
// (see RecreateButtons), unless the bar is placing controls.
void TToolButton::UpdateBar() {
  if (TToolBar* bar = ToolBar()) bar->ButtonChanged(this);
}

void TToolButton::SetStyle(TToolButtonStyle v) {
  if (v == FStyle) return;
  FStyle = v;
  UpdateBar();
}

void TToolButton::SetAutoSize(bool v) {
  if (v == AutoSize()) return;
  TGraphicControl::SetAutoSize(v);
  UpdateBar();
}

void TToolButton::SetImageIndex(int v) {
  // Any negative index is stored as -1 (no image), so -5 and -1 compare equal and the second one
  // changes nothing.
  v = std::max(v, -1);
  if (v == FImageIndex) return;
  FImageIndex = v;
  UpdateBar();
}

// Changes Down without a full rebuild. For a grouped button going down, it walks left and right
// from the button's position while the neighbours are grouped check buttons, lets each of them up,
// and records those that were down. Example: buttons 0 to 3 form a group and 2 is down;
// SetDown(true) on 0 finds 2 and clears it. The neighbours' FDown is written directly rather than
// through SetDown, so no recursion happens.
void TToolButton::SetDown(bool v) {
  if (v == FDown) return;
  FDown = v;
  TToolBar* bar = ToolBar();
  std::vector<TToolButton*> changed{this};
  // Down in a group lets the others up (AllowAllUp or not).
  if (v && FGrouped && bar) {
    int i = bar->IndexOf(this);
    for (int step : {-1, 1})
      for (int k = i + step; k >= 0 && k < bar->ButtonCount(); k += step) {
        TToolButton* b = bar->Buttons(k);
        // The group is the unbroken run of grouped check buttons; a separator, a non-button
        // control or any other style ends it.
        if (!b || !b->FGrouped || b->FStyle != tbsCheck) break;
        if (b->FDown) changed.push_back(b);
        b->FDown = false;
      }
  }
  // The native buttons change in place (not rebuilt), so the bar tells each change.
  if (!bar || !bar->HandleAllocated()) return;
  for (TToolButton* b : changed)
    bar->Send(b->FStyle == tbsCheck ? TB_CHECKBUTTON : TB_PRESSBUTTON, WPARAM(b->Index()), b->FDown);
}

void TToolButton::SetGrouped(bool v) {
  if (v == FGrouped) return;
  FGrouped = v;
  UpdateBar();
}

// Only read when a click or accelerator reaches the button, so the native buttons need no rebuild.
void TToolButton::SetAllowAllUp(bool v) { FAllowAllUp = v; }

void TToolButton::SetWrap(bool v) {
  if (v == FWrap) return;
  FWrap = v;
  UpdateBar();
}

// The free notification clears FDropdownMenu in Notification if the menu is destroyed first; the
// old menu's notification is removed before switching.
void TToolButton::SetDropdownMenu(TPopupMenu* v) {
  if (v == FDropdownMenu) return;
  if (FDropdownMenu) FDropdownMenu->RemoveFreeNotification(this);
  FDropdownMenu = v;
  if (v) v->FreeNotification(this);
}

// Copies the item's caption, image and enabled state once, at assignment; later changes to the
// item are not followed here. One UpdateBar at the end covers the image index, which is written
// directly to its field.
void TToolButton::SetMenuItem(TMenuItem* v) {
  if (v == FMenuItem) return;
  if (FMenuItem) FMenuItem->RemoveFreeNotification(this);
  FMenuItem = v;
  if (v) {
    v->FreeNotification(this);
    // The item's caption, image and enabled state; its sub-menu drops from the button.
    SetCaption(v->Caption());
    // Written to the field rather than through SetImageIndex, so a negative item index is not
    // clamped here.
    FImageIndex = v->ImageIndex();
    SetEnabled(v->Enabled());
  }
  UpdateBar();
}

// Clears the menu pointers when their components go away, so later clicks and drop-downs do not
// reach a freed menu.
void TToolButton::Notification(TComponent* component, TOperation operation) {
  TGraphicControl::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == FDropdownMenu) FDropdownMenu = nullptr;
  if (component == FMenuItem) FMenuItem = nullptr;
}

// A result of 0 makes the framework skip the button in its own mouse routing; the native bar
// window then receives the clicks and CM_HINTCHILDAT finds the button for hints.
void TToolButton::CMHitTest(TMessage& m) { m.Result = 0; }  // the native bar takes the mouse

void TToolButton::CMTextChanged(TMessage& m) {
  TGraphicControl::CMTextChanged(m);
  UpdateBar();
}

void TToolButton::CMEnabledChanged(TMessage& m) {
  TGraphicControl::CMEnabledChanged(m);
  UpdateBar();
}

void TToolButton::CMVisibleChanged(TMessage& m) {
  TGraphicControl::CMVisibleChanged(m);
  UpdateBar();
}

// A menu item with no sub-items stands in for the button: its Click runs instead of the button's
// own. An item with a sub-menu falls through to the ordinary click.
void TToolButton::Click() {
  if (FMenuItem && FMenuItem->Count() == 0) {
    FMenuItem->Click();
    return;
  }
  TGraphicControl::Click();
}

namespace {

// Searches depth first for the item with the command id that TrackPopupMenuEx returned, at any
// depth under `item`; nullptr when no item has it.
TMenuItem* FindCommand(TMenuItem* item, int command) {
  for (int i = 0; i < item->Count(); ++i) {
    TMenuItem* c = item->Items(i);
    if (c->Command() == command) return c;
    if (TMenuItem* deeper = FindCommand(c, command)) return deeper;
  }
  return nullptr;
}

bool HasSubMenu(const TToolButton* b) { return b->MenuItem() && b->MenuItem()->Count() > 0; }

// The menu button of `bar` at a point of its client area that can drop its sub-menu, other
// than `except`.
TToolButton* MenuButtonAt(const TToolBar* bar, TPoint p, const TToolButton* except) {
  for (int i = 0; i < bar->ButtonCount(); ++i) {
    TToolButton* b = bar->Buttons(i);
    if (b && b != except && b->Visible() && b->Enabled() && HasSubMenu(b) && b->BoundsRect().Contains(p)) return b;
  }
  return nullptr;
}

// While a MenuItem button's menu is open, the mouse moving onto another such button of the bar
// ends the menu so that the bar opens that button's, as a menu bar does.
struct TMenuSwitch {
  TToolBar* Bar = nullptr;
  TToolButton* Open = nullptr;
  TToolButton* Next = nullptr;
  HHOOK Hook = nullptr;
  TMenuSwitch* Outer = nullptr;  // a menu opened from inside another's handler
};
// The innermost open switch; each menu loop pushes its own and restores Outer when it ends, so
// nested menus unwind in order.
TMenuSwitch* ActiveSwitch = nullptr;

// A WH_MSGFILTER hook. In the menu's modal loop (MSGF_MENU), a mouse move onto another drop-able
// button records it as Next and ends the menu. Returning 1 swallows that move; any other message
// goes on down the hook chain.
LRESULT MenuSwitchFilter(int code, WPARAM wp, LPARAM lp) {
  TMenuSwitch* s = ActiveSwitch;
  auto* msg = reinterpret_cast<MSG*>(lp);
  if (s && code == MSGF_MENU && msg && msg->message == WM_MOUSEMOVE && s->Bar->HandleAllocated())
    if (TToolButton* b = MenuButtonAt(s->Bar, s->Bar->ScreenToClient(msg->pt), s->Open)) {
      s->Next = b;
      EndMenu();
      return 1;
    }
  return CallNextHookEx(s ? s->Hook : nullptr, code, wp, lp);
}

// Confirms that a button noted during the menu is still on the bar, since a handler run while the
// menu was open may have removed it.
bool OnBar(const TToolBar* bar, const TToolButton* b) {
  for (int i = 0; i < bar->ButtonCount(); ++i)
    if (bar->Buttons(i) == b) return true;
  return false;
}

}  // namespace

// Shows the button's menu. A DropdownMenu pops up at the button's lower corner (the right one for
// right-to-left). Otherwise the MenuItem's sub-menu is tracked, and the user may slide to other
// menu buttons, which opens their menus in turn. Returns false only when there is no bar handle or
// nothing to drop, and true once a menu was shown.
bool TToolButton::CheckMenuDropdown() {
  TToolBar* bar = ToolBar();
  if (!bar || !bar->HandleAllocated()) return false;
  TRect screen = bar->ClientToScreen(BoundsRect());
  bool rtl = bar->UseRightToLeftAlignment();
  if (FDropdownMenu) {
    FDropdownMenu->SetPopupComponent(this);
    FDropdownMenu->Popup(rtl ? screen.Right : screen.Left, screen.Bottom);
    return true;
  }
  if (!HasSubMenu(this)) return false;
  // The bar and each button may be freed by handlers that run while the menu is open, so both are
  // checked after TrackPopupMenuEx returns before either is used again.
  TDestroyCheck barAlive(bar);
  for (TToolButton* button = this; button;) {
    // Below the button, or above it where the screen ends: the button stays uncovered.
    TPMPARAMS params;
    params.rcExclude = bar->ClientToScreen(button->BoundsRect());
    UINT flags = TPM_RETURNCMD | TPM_VERTICAL | (rtl ? TPM_RIGHTALIGN : TPM_LEFTALIGN);
    // Kept so that a MenuItem reassigned during the menu can be detected afterwards.
    TMenuItem* item = button->FMenuItem;
    TDestroyCheck alive(button);
    TMenuSwitch menuSwitch;
    menuSwitch.Bar = bar;
    menuSwitch.Open = button;
    menuSwitch.Outer = ActiveSwitch;
    ActiveSwitch = &menuSwitch;
    menuSwitch.Hook = SetWindowsHookExW(WH_MSGFILTER, MenuSwitchFilter, nullptr, 0);
    // Unhooks and restores the outer switch however the iteration ends, including the early
    // returns below.
    TFinally unhook([&menuSwitch] {
      UnhookWindowsHookEx(menuSwitch.Hook);
      ActiveSwitch = menuSwitch.Outer;
    });
    bar->Send(TB_PRESSBUTTON, WPARAM(button->Index()), 1);
    int command = TrackPopupMenuEx(item->Handle(), flags, rtl ? params.rcExclude.Right : params.rcExclude.Left,
                                   params.rcExclude.Bottom, bar->Handle(), &params);
    if (barAlive.Destroyed()) return true;
    if (!alive.Destroyed() && bar->HandleAllocated()) bar->Send(TB_PRESSBUTTON, WPARAM(button->Index()), 0);
    if (alive.Destroyed() || button->FMenuItem != item) return true;
    // TPM_RETURNCMD makes the call return the chosen item's command (0 when the menu was
    // dismissed), so the item is clicked here rather than through a WM_COMMAND.
    if (command > 0) {
      if (TMenuItem* chosen = FindCommand(item, command)) chosen->Click();
      return true;
    }
    // A dismissed menu ends the loop unless the hook recorded another button that is still on the
    // bar and still has a sub-menu.
    button = menuSwitch.Next && OnBar(bar, menuSwitch.Next) && HasSubMenu(menuSwitch.Next) ? menuSwitch.Next : nullptr;
  }
  return true;
}

// ---- TToolBar -----------------------------------------------------------------------------------

const TClass TToolBar::Class = TClass::Define<TToolBar, TToolWindow>(u"TToolBar", [](auto& c) {
  using T = TToolBar;
  c.Property(u"AllowTextButtons", &T::AllowTextButtons, &T::SetAllowTextButtons).Default(false);
  // Default sizes agree with TToolButton's initial 23 x 22.
  c.Property(u"ButtonHeight", &T::ButtonHeight, &T::SetButtonHeight).Default(22);
  c.Property(u"ButtonWidth", &T::ButtonWidth, &T::SetButtonWidth).Default(23);
  c.Property(u"DisabledImages", &T::DisabledImages, &T::SetDisabledImages);
  c.Property(u"DrawingStyle", &T::DrawingStyle, &T::SetDrawingStyle).Default(TTBDrawingStyle::dsNormal);
  c.Property(u"Flat", &T::Flat, &T::SetFlat).Default(false);
  c.Property(u"HotImages", &T::HotImages, &T::SetHotImages);
  c.Property(u"Images", &T::Images, &T::SetImages);
  c.Property(u"List", &T::List, &T::SetList).Default(false);
  c.Property(u"ShowCaptions", &T::ShowCaptions, &T::SetShowCaptions).Default(false);
  c.Property(u"Transparent", &T::Transparent, &T::SetTransparent).Default(false);
  c.Property(u"Wrapable", &T::Wrapable, &T::SetWrapable).Default(true);
  // These defaults match the constructor, which aligns the bar to the top with only a top edge.
  c.Inherited(u"Align").Default(alTop);
  c.Inherited(u"EdgeBorders").Default(TEdgeBorders{ebTop});
});

TToolBar::TToolBar(TComponent* owner) : TToolWindow(owner), FImageChangeLink(std::make_unique<TChangeLink>()) {
  FControlStyle = TControlStyle{csAcceptsControls, csClickEvents, csDoubleClicks, csSetCaption};  // the native bar captures
  FWidth = 150;
  FHeight = 29;
  FAlign = alTop;
  SetEdgeBorders(TEdgeBorders{ebTop});
  FImageChangeLink->SetOnChange(TNotifyEvent(this, &TToolBar::ImageListChange));
}

// Unregisters from each list still assigned so that no list calls back into a destroyed bar.
TToolBar::~TToolBar() {
  for (TCustomImageList* l : {FImages, FHotImages, FDisabledImages})
    if (l) {
      l->UnRegisterChanges(FImageChangeLink.get());
      l->RemoveFreeNotification(this);
    }
}

LRESULT TToolBar::Send(UINT msg, WPARAM wp, LPARAM lp) const { return SendMessageW(HandleIfAllocated(), msg, wp, lp); }

// Returns nullptr both out of range and for a slot held by a control that is not a TToolButton, so
// callers check every result.
TToolButton* TToolBar::Buttons(int index) const {
  if (index < 0 || index >= ButtonCount()) return nullptr;
  return dynamic_cast<TToolButton*>(FButtons[size_t(index)]);
}

// The position among all controls on the bar, buttons or not; it is also the native button index
// and command id.
int TToolBar::IndexOf(const TControl* control) const {
  auto it = std::find(FButtons.begin(), FButtons.end(), control);
  return it == FButtons.end() ? -1 : int(it - FButtons.begin());
}

// Without a window the bar reports one row.
int TToolBar::RowCount() const { return HandleAllocated() ? int(Send(TB_GETROWS)) : 1; }

void TToolBar::CreateParams(TCreateParams& p) {
  TToolWindow::CreateParams(p);
  CreateSubClass(p, u"ToolbarWindow32");
  // CCS_NOPARENTALIGN and CCS_NORESIZE leave size and position to the framework's Align and
  // AutoSize; CCS_NODIVIDER leaves the top line to TToolWindow's edges.
  p.Style |= CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER;
  if (FFlat) p.Style |= TBSTYLE_FLAT;
  if (FList) p.Style |= TBSTYLE_LIST;
  if (FWrapable) p.Style |= TBSTYLE_WRAPABLE;
  if (FTransparent) p.Style |= TBSTYLE_TRANSPARENT;
  if (UseRightToLeftAlignment()) p.ExStyle |= WS_EX_LAYOUTRTL;  // the buttons run from the right
}

// Native buttons live only as long as the window, so every creation, including RecreateWnd from
// the style setters, rebuilds them.
void TToolBar::CreateWnd() {
  TToolWindow::CreateWnd();
  RecreateButtons();
}

// RecreateButtons returns early while csLoading is set, so the first rebuild after reading happens
// here.
void TToolBar::Loaded() {
  TToolWindow::Loaded();
  RecreateButtons();
}

// Writing buttons in bar order means reading them back, which appends while loading in
// ControlAdded, restores the same order.
void TToolBar::GetChildren(const TGetChildProc& proc, TComponent* root) {
  // Buttons are written in their order on the bar, then any other children.
  for (TControl* c : FButtons)
    if (c->Owner() == root) proc(c);
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (c->Owner() == root && IndexOf(c) < 0) proc(c);
  }
}

// CM_CONTROLCHANGE may report a control already listed; it is then ignored.
void TToolBar::ControlAdded(TControl* c) {
  if (IndexOf(c) >= 0) return;
  // A control dropped among the buttons takes the place its position says; read or created
  // controls follow the last one.
  size_t at = FButtons.size();
  // Example: buttons at Left 0, 23 and 46 and a new edit control at Left 30 give index 2, between
  // the second and third. Tool buttons and read controls always go at the end.
  if (!ComponentState().Contains(csLoading) && !dynamic_cast<TToolButton*>(c))
    for (size_t i = 0; i < FButtons.size(); ++i)
      if (FButtons[i]->Left() > c->Left()) {
        at = i;
        break;
      }
  FButtons.insert(FButtons.begin() + std::ptrdiff_t(at), c);
  RecreateButtons();
}

void TToolBar::ControlRemoved(TControl* c) {
  int i = IndexOf(c);
  if (i < 0) return;
  FButtons.erase(FButtons.begin() + i);
  RecreateButtons();
}

// Setting bounds in PlaceControls can report button changes; rebuilding then would restart the
// placement it came from.
void TToolBar::ButtonChanged(TToolButton*) {
  if (!FPlacing) RecreateButtons();
}

// Rebuilds the native bar from FButtons: it deletes every native button, resends the bar-wide
// settings and image lists, adds one native button per control in order, then places the controls.
// The guards skip the rebuild with no window, while reading (Loaded follows), during a rebuild
// already running, and while destroying.
void TToolBar::RecreateButtons() {
  if (!HandleAllocated() || ComponentState().Contains(csLoading) || FUpdating || ComponentState().Contains(csDestroying))
    return;
  ++FUpdating;
  TFinally done([this] { --FUpdating; });
  HWND h = HandleIfAllocated();
  while (SendMessageW(h, TB_BUTTONCOUNT, 0, 0) > 0) SendMessageW(h, TB_DELETEBUTTON, 0, 0);
  SendMessageW(h, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS | (FAllowTextButtons ? TBSTYLE_EX_MIXEDBUTTONS : 0));
  SendMessageW(h, TB_SETMAXTEXTROWS, FShowCaptions ? 1 : 0, 0);
  SendMessageW(h, TB_SETBUTTONSIZE, 0, MAKELPARAM(WORD(FButtonWidth), WORD(FButtonHeight)));
  // Indices 0, 1 and 2 are the normal, hot and disabled copies from RebuildNativeLists; a missing
  // copy sends a null list.
  auto native = [this](int i) { return reinterpret_cast<LPARAM>(FNativeLists[i] ? FNativeLists[i]->Handle() : nullptr); };
  SendMessageW(h, TB_SETIMAGELIST, 0, native(0));
  SendMessageW(h, TB_SETHOTIMAGELIST, 0, native(1));
  SendMessageW(h, TB_SETDISABLEDIMAGELIST, 0, native(2));
  // Each caption is held here so the pointer put into iString stays valid during its
  // TB_ADDBUTTONSW.
  std::vector<String> captions(FButtons.size());
  for (size_t i = 0; i < FButtons.size(); ++i) {
    TControl* c = FButtons[i];
    auto* b = dynamic_cast<TToolButton*>(c);
    TBBUTTON n;
    // The command id is the position, which CN_COMMAND, SetDown and SyncDownStates use to map back
    // to the control.
    n.idCommand = int(i);
    // Hidden controls keep their slot but get TBSTATE_HIDDEN; at design time they stay shown so
    // they can be picked.
    n.fsState = BYTE((c->Enabled() ? TBSTATE_ENABLED : 0) | (c->Visible() || ComponentState().Contains(csDesigning) ? 0 : TBSTATE_HIDDEN));
    if (!b) {  // another control: a separator slot of its width
      n.fsStyle = BTNS_SEP;
      // At least one pixel so a zero-width control still gets a slot.
      n.iBitmap = std::max(c->Width(), 1);
    } else if (b->IsSeparator()) {
      n.fsStyle = BTNS_SEP;
      n.iBitmap = b->Width();
      if (b->FWrap) n.fsState |= TBSTATE_WRAP;
    } else {
      n.iBitmap = b->FImageIndex >= 0 ? b->FImageIndex : I_IMAGENONE;
      // Only a List bar uses I_IMAGENONE; without List an imageless button gets index -1 instead.
      if (!FList && b->FImageIndex < 0) n.iBitmap = -1;
      // A drop-down with its own DropdownMenu, or with no MenuItem, gets a separate arrow part;
      // one driven only by a MenuItem drops from the whole button.
      n.fsStyle = b->FStyle == tbsCheck ? BYTE(BTNS_CHECK | (b->FGrouped ? BTNS_GROUP : 0))
                  : b->FStyle == tbsDropDown ? (b->FDropdownMenu || !b->FMenuItem ? BTNS_DROPDOWN : BTNS_WHOLEDROPDOWN)
                                             : BTNS_BUTTON;
      // A non-drop-down button whose item has a sub-menu stays a plain button; the press is caught
      // in WM_LBUTTONDOWN and drops the menu there.
      if (b->FMenuItem && b->FMenuItem->Count() > 0 && b->FStyle != tbsDropDown) n.fsStyle = BTNS_BUTTON;
      if (b->FStyle == tbsTextButton) n.fsStyle |= BTNS_SHOWTEXT | BTNS_AUTOSIZE;
      if (FList && b->AutoSize()) n.fsStyle |= BTNS_AUTOSIZE;
      if (b->FDown) n.fsState |= (b->FStyle == tbsCheck ? TBSTATE_CHECKED : TBSTATE_PRESSED);
      if (b->FWrap) n.fsState |= TBSTATE_WRAP;
      captions[i] = b->Caption();
      if (!captions[i].empty()) n.iString = reinterpret_cast<INT_PTR>(captions[i].c_str());
    }
    SendMessageW(h, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&n));
  }
  // Controls follow the new native rectangles at once, as a rebuild can move every button.
  PlaceControls();
}

void TToolBar::PlaceControls() {
  if (FPlacing || !HandleAllocated()) return;
  FPlacing = true;
  TFinally done([this] { FPlacing = false; });
  for (size_t i = 0; i < FButtons.size(); ++i) {
    TRect r;
    if (!Send(TB_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&r))) continue;
    TControl* c = FButtons[i];
    // Buttons take their native rectangle exactly. Other controls keep their size and are centred
    // down their slot: a 16-pixel control in a 22-pixel slot goes 3 pixels below its top.
    if (dynamic_cast<TToolButton*>(c)) c->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    else c->SetBounds(r.Left, r.Top + std::max(0, (r.Height() - c->Height()) / 2), c->Width(), c->Height());
  }
  // AdjustSize comes back through CanAutoSize, which reads the native extent just laid out.
  if (AutoSize()) AdjustSize();
}

// Sizes the bar to the native buttons' full extent plus its frame, across the alignment: width for
// left or right, height otherwise. Example: extent 22 high, Height 29 and client 27 give 22 + 2 =
// 24.
bool TToolBar::CanAutoSize(int& newWidth, int& newHeight) {
  if (!HandleAllocated()) return false;
  TSize extent;
  Send(TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&extent));
  TRect client;
  vcl::GetClientRect(HandleIfAllocated(), &client);
  int frame = Height() - client.Height();
  if (Align() == alLeft || Align() == alRight) newWidth = extent.cx + (Width() - client.Width());
  else newHeight = std::max(extent.cy, 1) + frame;
  return true;
}

void TToolBar::SetImageList(TCustomImageList*& field, TCustomImageList* v) {
  // When ReplaceImageList reports no change, nothing is rebuilt.
  if (!ReplaceImageList(field, v, FImageChangeLink.get(), this)) return;
  RebuildNativeLists();
  RecreateButtons();
}

// The native bar gets a 32-bit, premultiplied, unmasked copy of the list, drawn image by image. It
// returns nullptr for no list or a list with no width or height, which leaves that native list
// unset.
std::unique_ptr<TCustomImageList> MakeNativeImageCopy(TCustomImageList* src) {
  if (!src || src->Width() < 1 || src->Height() < 1) return nullptr;
  auto copy = std::make_unique<TCustomImageList>(src->Width(), src->Height());
  copy->SetColorDepth(cd32Bit);
  copy->SetMasked(false);
  TBitmap image;
  image.SetPixelFormat(pf32bit);
  image.SetSize(src->Width(), src->Height());
  image.SetAlphaFormat(afPremultiplied);
  copy->BeginUpdate();
  for (int i = 0; i < src->Count(); ++i) {
    // Clears the shared bitmap before each image so transparent pixels do not show the previous
    // one.
    for (int y = 0; y < image.Height(); ++y) std::memset(image.ScanLine(y), 0, size_t(image.Width()) * 4);
    src->Draw(image.Canvas(), 0, 0, i);
    copy->Add(&image, nullptr);
  }
  copy->EndUpdate();
  return copy;
}

void TToolBar::RebuildNativeLists() {
  FNativeLists[0] = MakeNativeImageCopy(FImages);
  FNativeLists[1] = MakeNativeImageCopy(FHotImages);
  FNativeLists[2] = MakeNativeImageCopy(FDisabledImages);
}

void TToolBar::SetImages(TCustomImageList* v) { SetImageList(FImages, v); }
void TToolBar::SetHotImages(TCustomImageList* v) { SetImageList(FHotImages, v); }
void TToolBar::SetDisabledImages(TCustomImageList* v) { SetImageList(FDisabledImages, v); }

// Any change to one of the lists rebuilds all three copies and the buttons that point into them.
void TToolBar::ImageListChange(TObject*) {
  RebuildNativeLists();
  RecreateButtons();
}

void TToolBar::Notification(TComponent* component, TOperation operation) {
  TToolWindow::Notification(component, operation);
  if (operation != opRemove) return;
  bool changed = false;
  // A list can fill more than one role, so every field holding the freed list is cleared before
  // one rebuild.
  for (TCustomImageList** l : {&FImages, &FHotImages, &FDisabledImages})
    if (component == *l) {
      *l = nullptr;
      changed = true;
    }
  if (!changed) return;
  RebuildNativeLists();
  RecreateButtons();
}

void TToolBar::SetFlat(bool v) {
  if (v == FFlat) return;
  FFlat = v;
  // Flat, List, Wrapable and Transparent are window styles set in CreateParams, so the window is
  // recreated; CreateWnd then rebuilds the buttons.
  RecreateWnd();
}

void TToolBar::SetList(bool v) {
  if (v == FList) return;
  FList = v;
  RecreateWnd();
}

void TToolBar::SetShowCaptions(bool v) {
  if (v == FShowCaptions) return;
  FShowCaptions = v;
  // ShowCaptions and AllowTextButtons are sent as messages in RecreateButtons, so a rebuild is
  // enough.
  RecreateButtons();
}

void TToolBar::SetAllowTextButtons(bool v) {
  if (v == FAllowTextButtons) return;
  FAllowTextButtons = v;
  RecreateButtons();
}

void TToolBar::SetWrapable(bool v) {
  if (v == FWrapable) return;
  FWrapable = v;
  RecreateWnd();
}

void TToolBar::SetTransparent(bool v) {
  if (v == FTransparent) return;
  FTransparent = v;
  RecreateWnd();
}

void TToolBar::SetButtonWidth(int v) {
  // The size is packed into 16-bit halves by MAKELPARAM; the clamp keeps it positive and within
  // 0x7FFF.
  v = std::clamp(v, 1, 0x7FFF);
  if (v == FButtonWidth) return;
  FButtonWidth = v;
  RecreateButtons();
}

void TToolBar::SetButtonHeight(int v) {
  v = std::clamp(v, 1, 0x7FFF);
  if (v == FButtonHeight) return;
  FButtonHeight = v;
  RecreateButtons();
}

void TToolBar::SetDrawingStyle(TTBDrawingStyle v) {
  if (v == FDrawingStyle) return;
  FDrawingStyle = v;
  Invalidate();
}

void TToolBar::ChangeScale(int M, int D, bool isDpiChange) {
  TToolWindow::ChangeScale(M, D, isDpiChange);
  // Example: 22 at 96 to 144 PPI gives MulDiv(22, 144, 96) = 33. The same or invalid factors leave
  // the sizes as they were.
  if (M == D || M <= 0 || D <= 0) return;
  FButtonWidth = std::clamp(MulDiv(FButtonWidth, M, D), 1, 0x7FFF);
  FButtonHeight = std::clamp(MulDiv(FButtonHeight, M, D), 1, 0x7FFF);
  RecreateButtons();
}

// The Down of every check button from the native states (a click toggled them).
void TToolBar::SyncDownStates() {
  for (int i = 0; i < ButtonCount(); ++i)
    if (TToolButton* b = Buttons(i); b && b->FStyle == tbsCheck) b->FDown = Send(TB_ISBUTTONCHECKED, WPARAM(i)) != 0;
}

// Returns whether a menu was shown, which the TBN_DROPDOWN reply reports.
bool TToolBar::DropDown(TToolButton* button) { return button->CheckMenuDropdown(); }

void TToolBar::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case CM_CONTROLCHANGE: {
      TToolWindow::Dispatch(m);
      auto* c = reinterpret_cast<TControl*>(m.WParam);
      // A nonzero LParam marks an insertion and zero a removal; both keep FButtons and the native
      // bar in step.
      if (c && m.LParam) ControlAdded(c);
      else if (c) ControlRemoved(c);
      return;
    }
    // Because the buttons answer no hit test, this hands the framework the visible, non-separator
    // button under the point so its hint is shown; otherwise the result is 0.
    case CM_HINTCHILDAT: {
      // The buttons leave the mouse to the native bar; their hints are the application's.
      const TPoint p = *reinterpret_cast<const TPoint*>(m.LParam);
      m.Result = 0;
      for (int i = 0; i < ButtonCount(); ++i)
        if (TToolButton* b = Buttons(i); b && b->Visible() && !b->IsSeparator() && b->BoundsRect().Contains(p)) {
          m.Result = reinterpret_cast<LRESULT>(b);
          break;
        }
      return;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // A button whose menu item has a sub-menu drops it on the press, as a menu bar's item does.
      if (TToolButton* b = MenuButtonAt(this, LParamToPoint(m.LParam), nullptr); b && b->FStyle != tbsDropDown) {
        m.Result = 0;
        b->CheckMenuDropdown();  // may free the bar
        return;
      }
      TToolWindow::Dispatch(m);
      return;
    // The native bar has already toggled check states, so Down is read back first. wasDown is
    // taken before that: in a group with AllowAllUp, clicking the one down button lets it up,
    // which the native group would not do.
    case CN_COMMAND: {
      TToolButton* b = Buttons(int(LOWORD(m.WParam)));
      m.Result = 0;
      if (!b) return;
      bool wasDown = b->FDown;
      SyncDownStates();
      if (b->FStyle == tbsCheck && b->FGrouped && b->FAllowAllUp && wasDown) {
        b->FDown = false;  // a second click lets the group's last button up
        Send(TB_CHECKBUTTON, WPARAM(b->Index()), 0);
      }
      // Nothing of the bar is touched after Click, which may free it.
      b->Click();  // may free the bar
      return;
    }
    case CN_NOTIFY: {
      auto* hdr = reinterpret_cast<NMHDR*>(m.LParam);
      if (hdr && hdr->code == TBN_DROPDOWN) {
        TToolButton* b = Buttons(reinterpret_cast<NMTOOLBARW*>(hdr)->iItem);
        m.Result = TBDDRET_NODEFAULT;
        // TBDDRET_DEFAULT reports the drop-down as handled when a menu was shown.
        if (b && DropDown(b)) m.Result = TBDDRET_DEFAULT;
        return;
      }
      TToolWindow::Dispatch(m);
      return;
    }
    case WM_SIZE: {
      // The base's size handling can run handlers that free the bar; placing happens only if it
      // survived.
      TDestroyCheck alive(this);
      TToolWindow::Dispatch(m);
      if (!alive.Destroyed()) PlaceControls();
      return;
    }
    case CM_DIALOGCHAR:
      // Alt and a shown caption's & letter clicks the button, or drops its menu.
      if (FShowCaptions || FAllowTextButtons)
        for (int i = 0; i < ButtonCount(); ++i) {
          TToolButton* b = Buttons(i);
          if (!b || !b->Visible() || !b->Enabled() || b->IsSeparator() || !IsAccel(KeyCharCode(m), b->Caption()))
            continue;
          m.Result = 1;
          if (b->FStyle == tbsDropDown || (b->FMenuItem && b->FMenuItem->Count() > 0)) {
            b->CheckMenuDropdown();
            return;
          }
          // A grouped button goes down, or back up only when it was down and AllowAllUp allows it;
          // an ungrouped check button simply toggles. SetDown keeps the group and the native
          // states in step.
          if (b->FStyle == tbsCheck) b->SetDown(b->FGrouped ? (!b->FDown || !b->FAllowAllUp) : !b->FDown);
          b->Click();  // may free the bar
          return;
        }
      TToolWindow::Dispatch(m);
      return;
    default: TToolWindow::Dispatch(m); return;
  }
}

void RegisterToolBarClasses() {
  // call_once makes repeated calls register the classes only once; the base control classes are
  // registered first.
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterControlClasses();
    RegisterClasses({&TToolBar::Class, &TToolButton::Class});
  });
}

}  // namespace vcl
