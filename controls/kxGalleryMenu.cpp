// The gallery menu: its items, the component, and the pop-up window (layout, placement,
// painting, mouse, keys, hints and the order of events when it closes).
#include "controls/kxGalleryMenu.h"

#include <cmath>

#include "controls/kxHint.h"
#include "draw/kxButtonLayout.h"
#include "draw/kxImageListGlyphs.h"
#include "draw/kxStyleUtils.h"
#include "draw/kxStyledPaintBorders.h"
#include "draw/kxStyledPaintButtons.h"
#include "draw/kxStyledPaintText.h"
#include "host/access/Accessible.h"
#include "host/gdi/GdiText.h"
#include "host/graphics/Canvas.h"
#include "host/graphics/CanvasBinding.h"
#include "host/graphics/GraphicsObjects.h"
#include "host/graphics/ImgList.h"
#include "host/rtl/Assert.h"
#include "host/rtl/ScopeGuards.h"
#include "host/vcl/ControlMessages.h"
#include "host/vcl/Forms.h"
#include "host/vcl/Hints.h"
#include "host/vcl/Screen.h"
#include "host/win/WinUser.h"

namespace kx {

using namespace vcl;

namespace {

// Rounds half away from zero. For example, a header height of 25 at scale 1.5 gives 37.5, which
// rounds to 38. Layout, fonts and the hint offset all scale through this.
int RoundScaled(int value, double scale) { return int(std::lround(value * scale)); }

// The open pop-up as a screen reader reads it: a menu of its items, named by caption (an image
// item without one by its hint), the hot item focused and the chosen one selected; "click"
// chooses an item as a click on it does. A header item is read but not chosen.
void DescribeGallery(TkxGalleryMenuPopupWindow* w, TAccessibleInfo& info) {
  // The role is set before the null check, so a pop-up whose menu has gone still reads as a menu
  // pop-up, only with no children.
  info.Role = ROLE_SYSTEM_MENUPOPUP;
  TkxGalleryMenu* menu = w->GalleryMenu;
  if (!menu) return;
  // Item rectangles are in client coordinates, so each one is moved by the client origin on
  // screen. With an origin of (300,200), a cell at (2,2,44,44) is reported at (302,202,344,244).
  const TPoint origin = w->ClientToScreen(TPoint{0, 0});
  for (int i = 0; i < menu->Items()->Count(); ++i) {
    const TkxGalleryMenuItem* item = menu->Items()->GetItem(i);
    const String& name = item->Caption().empty() ? item->Hint() : item->Caption();
    TAccessibleInfo& e = info.AddChild(item->Header() ? ROLE_SYSTEM_STATICTEXT : ROLE_SYSTEM_MENUITEM, name);
    // Each child takes only the invisible bit from the pop-up's own states, so the items of a
    // hidden pop-up read as invisible too.
    e.States = STATE_KX_VISIBLE | (info.States & STATE_SYSTEM_INVISIBLE);
    e.Bounds = item->ItemRect.Offsetted(origin.X, origin.Y);
    if (item->Header()) continue;
    if (!item->Enabled()) e.States |= STATE_SYSTEM_UNAVAILABLE;
    // MouseInItem is the hot item, set by the mouse or by the arrow keys.
    if (i == w->MouseInItem) e.States |= STATE_SYSTEM_FOCUSED;
    if (i == menu->ItemIndex()) e.States |= STATE_SYSTEM_SELECTED;
    if (!item->Selectable()) continue;
    // The action captures the window and the index, not the item, so every check runs again at the
    // time of the click. The menu or its items may have changed since the description was built.
    // Choosing fires the menu's change events, and those may free the menu, so the pop-up is
    // hidden only while the life token is still alive.
    e.AddAction(ACC_ACTION_CLICK, [w, i] {
      TkxGalleryMenu* m = w->GalleryMenu;
      if (!m || !w->Shown() || i >= m->Items()->Count() || !m->Items()->GetItem(i)->Selectable()) return;
      std::weak_ptr<bool> alive = m->LifeToken();
      m->SetItemIndex(i);
      if (!alive.expired()) w->Hide(true);
    });
  }
}

}  // namespace

// ---- TkxGalleryMenuItem ---------------------------------------------------------------------

TkxGalleryMenuItem::TkxGalleryMenuItem(TCollection* collection) : TCollectionItem(collection) {}

// Only another gallery item is copied field by field; any other source goes to the base class.
void TkxGalleryMenuItem::Assign(TPersistent* source) {
  auto* s = dynamic_cast<TkxGalleryMenuItem*>(source);
  if (!s) {
    TCollectionItem::Assign(source);
    return;
  }
  FImageIndex = s->FImageIndex;
  FCaption = s->FCaption;
  FButton = s->FButton;
  FHeader = s->FHeader;
  FHint = s->FHint;
}

// ---- TkxGalleryMenuItems --------------------------------------------------------------------

TkxGalleryMenuItems::TkxGalleryMenuItems(TkxGalleryMenu* AGalleryMenu)
    : TCollection(&TkxGalleryMenuItem::Class), GalleryMenu(AGalleryMenu) {}

// The static cast rests on the collection having been created with the gallery item class, so each
// item it adds is of that type.
TkxGalleryMenuItem* TkxGalleryMenuItems::GetItem(int index) const {
  return static_cast<TkxGalleryMenuItem*>(Items(index));
}

TkxGalleryMenuItem* TkxGalleryMenuItems::Add() {
  return static_cast<TkxGalleryMenuItem*>(TCollection::Add());
}

// The menu is the collection's owner, which ties the items to the component that holds them.
TPersistent* TkxGalleryMenuItems::GetOwner() const { return GalleryMenu; }

// ---- TkxGalleryMenu ---------------------------------------------------------------------------

TkxGalleryMenu::TkxGalleryMenu(TComponent* owner)
    : TComponent(owner),
      FItems(std::make_unique<TkxGalleryMenuItems>(this)),
      FItemFont(std::make_unique<TFont>()),
      FHeaderFont(std::make_unique<TFont>()) {}

// Resetting the token first expires every weak copy taken from it. A handler that is still running
// further up the stack then sees the menu is gone and returns without touching it.
TkxGalleryMenu::~TkxGalleryMenu() {
  FLifeToken.reset();
  // An open pop-up gives the application's message handler and the mouse back first; it is
  // freed once the message being handled is done (it may be the one freeing this menu).
  if (FPopupWindow) {
    // The window's back pointer is cleared before Hide, so hiding does not call PopupClosed on a
    // menu that is being destroyed, and no close events fire from the destructor.
    FPopupWindow->GalleryMenu = nullptr;
    FPopupWindow->Hide(false);
    Application->ReleaseComponent(FPopupWindow);
    FPopupWindow = nullptr;
  }
  // This drops the free notification from the opener, so the opener cannot notify this menu after
  // it is freed.
  SetControl(nullptr);
}

// Each component reference here follows the same pattern: free notification on the new value,
// removal from the old one. Notification then clears the pointer when the referenced component is
// freed.
void TkxGalleryMenu::SetImages(TCustomImageList* value) {
  if (value == FImages) return;
  if (FImages) FImages->RemoveFreeNotification(this);
  FImages = value;
  if (FImages) FImages->FreeNotification(this);
}

void TkxGalleryMenu::SetHintComponent(TkxHint* value) {
  if (value == FHintComponent) return;
  if (FHintComponent) FHintComponent->RemoveFreeNotification(this);
  FHintComponent = value;
  if (FHintComponent) FHintComponent->FreeNotification(this);
}

void TkxGalleryMenu::SetControl(TControl* value) {
  if (value == FControl) return;
  if (FControl) FControl->RemoveFreeNotification(this);
  FControl = value;
  if (FControl) FControl->FreeNotification(this);
}

void TkxGalleryMenu::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // Only removals matter: each cached pointer to the component that is going is cleared.
  if (operation != opRemove) return;
  if (component == FImages) FImages = nullptr;
  if (component == FHintComponent) FHintComponent = nullptr;
  if (component == FControl) {
    // The opener goes: an open pop-up closes first, so nothing is left pointing at it.
    FControl = nullptr;
    // Hide closes the pop-up without click events. FControl is already null here, so its
    // SetControl call does nothing.
    if (FPopupWindow) Hide();
  }
  // The pop-up is created with this menu as owner, so its own free arrives here as well.
  if (component == FPopupWindow) FPopupWindow = nullptr;
}

void TkxGalleryMenu::SetHeaderHeight(int value) { FHeaderHeight = value < 0 ? 0 : value; }

void TkxGalleryMenu::SetItemFont(TFont* value) { FItemFont->Assign(value); }
void TkxGalleryMenu::SetHeaderFont(TFont* value) { FHeaderFont->Assign(value); }

void TkxGalleryMenu::SetColumnsCount(int value) {
  // Values outside 1 to 50 are ignored and the old value stays; for example, 0 or 51 changes
  // nothing.
  if (value >= 1 && value <= 50) FColumnsCount = value;
}

// Out-of-range values fall back to the old index, which makes them a silent no-op. With 5 items,
// asking for 7 keeps the old index and fires no events. Asking for -3 becomes -1. Asking for a
// header item keeps the old index.
void TkxGalleryMenu::SetItemIndex(int value) {
  if (value == FItemIndex) return;
  const int old = FItemIndex;
  // Anything below -1 means none.
  if (value < -1) value = -1;
  if (value > FItems->Count() - 1 || (value >= 0 && FItems->GetItem(value)->Header()))
    value = old;
  FItemIndex = value;
  // While the component is loading, the index is stored without events.
  if (FItemIndex == old || ComponentState().Contains(csLoading)) return;
  std::weak_ptr<bool> alive = FLifeToken;
  // OnInternalChange may free the menu, so OnChange runs only if the token is still alive.
  OnInternalChange(this);
  if (alive.expired()) return;
  OnChange(this);
}

TkxGalleryMenuItem* TkxGalleryMenu::SelectedItem() const {
  if (FItemIndex < 0 || FItemIndex >= FItems->Count()) return nullptr;
  return FItems->GetItem(FItemIndex);
}

template <class F>
void TkxGalleryMenu::DoPopup(F show) {
  // Each step that can run user code may free the menu. That includes closing an already open
  // pop-up, which still fires the close events but no clicks.
  std::weak_ptr<bool> alive = FLifeToken;
  if (FPopupWindow) {
    FPopupWindow->Hide(false);
    if (alive.expired()) return;
  }
  OnMenuPopup(this);
  if (alive.expired()) return;
  // Nothing to show: no pictures, or no items to lay out.
  if (!FImages || FImages->Count() == 0 || FItems->Count() == 0) return;
  // The index at opening is kept so PopupClosed can tell whether the choice changed while the
  // pop-up was open.
  FOldItemIndex = FItemIndex;
  // Its owner is the menu, so the pop-up's constructor finds its GalleryMenu from that owner and
  // is freed along with the menu.
  auto* popup = new TkxGalleryMenuPopupWindow(this);
  FPopupWindow = popup;
  // Only a windowed opener supplies a parent window handle.
  if (auto* opener = dynamic_cast<TWinControl*>(FControl)) popup->SetParentWindow(opener->Handle());
  popup->SetScaleFactor(FScaleFactor);
  show(popup);
}

void TkxGalleryMenu::Popup(int X, int Y) {
  // A point becomes an empty rectangle, so the pop-up opens with its top-left corner at (X,Y)
  // unless the work area moves it.
  DoPopup([X, Y](TkxGalleryMenuPopupWindow* p) { p->Show(TRect(X, Y, X, Y)); });
}

void TkxGalleryMenu::PopupFromRect(const TRect& R) {
  // Capturing the rectangle by reference holds up because the show callback runs within DoPopup,
  // before this call returns.
  DoPopup([&R](TkxGalleryMenuPopupWindow* p) { p->Show(R); });
}

void TkxGalleryMenu::PopupExt(int X, int Y, bool AFromTop, bool AFromRight) {
  DoPopup([=](TkxGalleryMenuPopupWindow* p) { p->ShowExt(TRect(X, Y, X, Y), AFromTop, AFromRight); });
}

void TkxGalleryMenu::PopupFromRectExt(const TRect& R, bool AFromTop, bool AFromRight) {
  DoPopup([&](TkxGalleryMenuPopupWindow* p) { p->ShowExt(R, AFromTop, AFromRight); });
}

// This closes without click events and forgets the opener.
void TkxGalleryMenu::Hide() {
  if (FPopupWindow) FPopupWindow->Hide(false);
  SetControl(nullptr);
}

// Event order: OnInternalMenuClose, then OnMenuClose. With AProcessEvents and a chosen item, the
// item's OnClick follows, then OnItemClick, then the change events if the index differs from the
// one saved at opening. A liveness check follows each event.
void TkxGalleryMenu::PopupClosed(bool AProcessEvents) {
  // The pop-up may be closing from inside its own message handlers: it is freed once the
  // message being handled is done.
  if (FPopupWindow) {
    // The back pointer is cleared so the released window no longer reaches this menu.
    FPopupWindow->GalleryMenu = nullptr;
    Application->ReleaseComponent(FPopupWindow);
    FPopupWindow = nullptr;
  }
  std::weak_ptr<bool> alive = FLifeToken;
  OnInternalMenuClose(this);
  if (alive.expired()) return;
  OnMenuClose(this);
  // Escape, an outside press and any other cancel pass false, so they end here after the close
  // events. An index of -1 ends here too.
  if (alive.expired() || !AProcessEvents || FItemIndex == -1) return;
  if (TkxGalleryMenuItem* item = SelectedItem()) {
    const TNotifyEvent click = item->OnClick();
    click(this);
    if (alive.expired()) return;
  }
  OnItemClick(this);
  if (alive.expired()) return;
  // For example, opened with index 2 and item 5 chosen: item 5's OnClick runs, then OnItemClick,
  // then both change events. Choosing item 2 again fires only the click events.
  if (FItemIndex != FOldItemIndex) {
    OnInternalChange(this);
    if (alive.expired()) return;
    OnChange(this);
  }
}

// ---- TkxGalleryMenuPopupWindow: life ----------------------------------------------------------

TkxGalleryMenuPopupWindow::TkxGalleryMenuPopupWindow(TComponent* owner)
    : TkxPanel(owner), GalleryMenu(dynamic_cast<TkxGalleryMenu*>(owner)) {
  // If the owner is not a gallery menu, GalleryMenu is null and the default panel style stays.
  TkxGalleryMenu* AGalleryMenu = GalleryMenu;
  FScaleFactor = 1.0;
  FDrawOnBackground = false;
  // The window stays hidden until ShowAt.
  FVisible = false;
  // The pop-up takes and gives back the mouse capture itself.
  FControlStyle.Exclude(csCaptureMouse);
  FControlStyle.Include(csNoDesignVisible);
  FControlStyle.Include(csReplicatable);
  if (AGalleryMenu) {
    if (AGalleryMenu->BackgroundStyle() == kxgmToolBar)
      FStyleKind = kxpsToolBar;
    else if (AGalleryMenu->BackgroundStyle() == kxgmFormBackground)
      FStyleKind = kxpsFormBackground;
  }
  // The pop-up always gets a flat border, whatever its background style.
  FBorderStyle = kxpbsFlat;
}

TkxGalleryMenuPopupWindow::~TkxGalleryMenuPopupWindow() {
  // Freed while shown (its menu's owner went): the application and the mouse are given back.
  if (FShown) {
    // Cleared before Hide for the same reason as in the menu's destructor: no PopupClosed call and
    // no events.
    GalleryMenu = nullptr;
    Hide(false);
  }
}

void TkxGalleryMenuPopupWindow::CreateParams(TCreateParams& params) {
  TkxPanel::CreateParams(params);
  // This makes a top-level pop-up with no caption. The tool-window style keeps it off the taskbar.
  // Save-bits lets the system restore what lies underneath when it closes, and the class style
  // adds a drop shadow.
  params.Style = WS_POPUP | WS_CLIPCHILDREN;
  params.ExStyle = WS_EX_TOOLWINDOW;
  params.WindowClass.style |= CS_SAVEBITS | CS_DROPSHADOW;
}

TComponent* TkxGalleryMenuPopupWindow::DrawingControl() const {
  // This is the component whose style colours the painting uses: the opener if there is one, else
  // the active form, which may be null.
  if (GalleryMenu && GalleryMenu->Control()) return GalleryMenu->Control();
  return Screen->ActiveForm();
}

// ---- layout and placement -----------------------------------------------------------------------

TSize TkxGalleryMenuPopupWindow::Layout() {
  // Worked example with 32x32 images at scale 1 and 3 columns. Cells are 42 square and e is 128.
  // Three images fill (2,2)-(44,44), (44,2)-(86,44) and (86,2)-(128,44). A following button takes
  // (2,45)-(128,87). The result is 130 by 89.
  KX_ASSERT(GalleryMenu && GalleryMenu->Images() && GalleryMenu->Items()->Count() > 0);
  const double s = FScaleFactor;
  const int p = int(std::lround(10 * s));
  TCustomImageList* images = GalleryMenu->Images();
  const int cw = images->Width() + p;
  const int ch = images->Height() + p;
  const int columns = GalleryMenu->ColumnsCount();
  const int e = cw * columns + 2;
  const int headerHeight = RoundScaled(GalleryMenu->HeaderHeight(), s);
  TkxGalleryMenuItems* items = GalleryMenu->Items();
  int x = 2, y = 2;
  for (int i = 0; i < items->Count(); ++i) {
    TkxGalleryMenuItem* item = items->GetItem(i);
    if (item->Header() || item->Button()) {
      // A full-width row of its own.
      if (x != 2) y += ch + 1;
      const int h = item->Header() ? headerHeight : ch;
      item->ItemRect = TRect(2, y, e, y + h);
      y += h + 1;
      x = 2;
    } else {
      item->ItemRect = TRect(x, y, x + cw, y + ch);
      x += cw;
      // The row wraps as soon as the next cell would pass e. In the example, x = 86 still fits a
      // cell (86 + 42 = 128), but x = 128 wraps.
      if (x + cw > e) {
        x = 2;
        y += ch + 1;
      }
    }
  }
  // The height runs from the first item's top to the last item's bottom, plus 2 pixels of margin
  // on each side.
  const int height =
      items->GetItem(items->Count() - 1)->ItemRect.Bottom - items->GetItem(0)->ItemRect.Top + 4;
  return TSize{cw * columns + 4, height};
}

TRect TkxGalleryMenuPopupWindow::PopupWorkArea() {
  // The work area is that of the monitor showing the active form, or else the visible main form;
  // without either, the screen's work area is used.
  TCustomForm* form = Screen->ActiveForm();
  if (!form) {
    TCustomForm* main = Application->MainForm();
    if (main && main->Visible()) form = main;
  }
  if (form && form->HandleAllocated())
    if (TMonitor* m = Screen->MonitorFromWindow(form->Handle())) return m->WorkareaRect();
  return Screen->WorkAreaRect();
}

void TkxGalleryMenuPopupWindow::Show(const TRect& PopupRect) { ShowExt(PopupRect, false, false); }

// Below the rectangle (above it with AFromTop), from its left edge (its right with AFromRight);
// a pop-up that would run past the work area's bottom opens above the rectangle instead, and
// whatever still does not fit is shifted inside the work area.
void TkxGalleryMenuPopupWindow::ShowExt(const TRect& PopupRect, bool AFromTop, bool AFromRight) {
  const TSize size = Layout();
  const TRect wa = PopupWorkArea();
  // The default is below the rectangle, aligned to its left edge.
  int x = PopupRect.Left, y = PopupRect.Bottom;
  if (AFromTop) {
    y = PopupRect.Top - size.cy;
    if (y < wa.Top) y = PopupRect.Bottom;
  }
  if (AFromRight) {
    x = PopupRect.Right - size.cx;
    if (x < wa.Left) x = PopupRect.Left;
  }
  // Example: work area bottom 1000, rectangle top 900 and bottom 920, pop-up height 200. Opening
  // at 920 would run to 1120, while 700 is still inside the work area, so the pop-up opens at 700.
  if (y + size.cy > wa.Bottom && PopupRect.Top - size.cy >= wa.Top) y = PopupRect.Top - size.cy;
  // The max is applied last, so a pop-up wider than the work area keeps its left edge at the work
  // area's left.
  x = std::max(std::min(x, wa.Right - size.cx), wa.Left);
  y = std::max(std::min(y, wa.Bottom - size.cy), wa.Top);
  // Bounds are set first because ShowAt moves the window without resizing it.
  SetBounds(x, y, size.cx, size.cy);
  ShowAt(x, y);
}

void TkxGalleryMenuPopupWindow::ShowAt(int x, int y) {
  // The window shows topmost without being activated, so the opener's form keeps the focus. Keys
  // reach the pop-up through the application message hook instead.
  SetWindowPos(Handle(), HWND_TOPMOST, x, y, 0, 0, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOSIZE);
  SetVisible(true);
  RePaintControl();
  FShown = true;
  // The application's previous handler is kept and put back by Hide.
  OldAppMessage = Application->OnMessage;
  Application->OnMessage = TMessageEvent(this, &TkxGalleryMenuPopupWindow::AppMessage);
  // With the capture, presses anywhere come to this window, and WndProc closes the pop-up for
  // those outside it.
  SetCapture(Handle());
}

void TkxGalleryMenuPopupWindow::Hide(bool AProcessEvents) {
  // Many paths call Hide: the destructor, Notification, AppMessage, the keys and the mouse. FShown
  // makes every call after the first return at once.
  if (!FShown) return;
  FShown = false;
  if (HandleAllocated())
    SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  SetVisible(false);
  HideItemHint();
  // The application's handler is restored before PopupClosed, so the menu's events run with normal
  // message handling.
  Application->OnMessage = OldAppMessage;
  OldAppMessage = TMessageEvent();
  if (HandleAllocated() && GetCapture() == Handle()) ReleaseCapture();
  // This comes last because PopupClosed releases this window and may free the menu.
  if (GalleryMenu) GalleryMenu->PopupClosed(AProcessEvents);
}

// ---- hit test and keys ---------------------------------------------------------------------------

int TkxGalleryMenuPopupWindow::ItemAtPoint(int x, int y) const {
  if (!GalleryMenu) return -1;
  TkxGalleryMenuItems* items = GalleryMenu->Items();
  for (int i = 0; i < items->Count(); ++i) {
    const TkxGalleryMenuItem* item = items->GetItem(i);
    const TRect& r = item->ItemRect;
    // The edges count on both sides, so on a shared edge the earlier index wins. With cells
    // spanning x 2 to 44 and 44 to 86, x = 44 hits the first.
    if (item->Selectable() && x >= r.Left && x <= r.Right && y >= r.Top && y <= r.Bottom)
      return i;
  }
  return -1;
}

namespace {

// The first selectable item from `from` on in steps of `step` that `accept` takes; -1 for
// none.
template <class A>
int Seek(TkxGalleryMenuItems* items, int from, int step, A accept) {
  // The search stops at either end of the list without wrapping; the callers do the wrapping.
  for (int i = from; i >= 0 && i < items->Count(); i += step) {
    TkxGalleryMenuItem* item = items->GetItem(i);
    if (item->Selectable() && accept(*item)) return i;
  }
  return -1;
}

bool Any(const TkxGalleryMenuItem&) { return true; }

}  // namespace

// Right and left move through the selectable items in index order and wrap around at either
// end; down and up go to the next row (a button, or a cell in the same column). Without a
// hot item right and down start at the first selectable item, left and up at the last. None
// of them lands on a header or a disabled item.
int TkxGalleryMenuPopupWindow::NextRight(int from) const {
  TkxGalleryMenuItems* items = GalleryMenu->Items();
  // From the last selectable item, the search finds nothing and wraps to the first one.
  int next = from < 0 ? -1 : Seek(items, from + 1, 1, Any);
  return next >= 0 ? next : Seek(items, 0, 1, Any);
}

int TkxGalleryMenuPopupWindow::NextLeft(int from) const {
  TkxGalleryMenuItems* items = GalleryMenu->Items();
  int next = from < 0 ? -1 : Seek(items, from - 1, -1, Any);
  return next >= 0 ? next : Seek(items, items->Count() - 1, -1, Any);
}

int TkxGalleryMenuPopupWindow::NextDown(int from) const {
  TkxGalleryMenuItems* items = GalleryMenu->Items();
  if (from < 0) return Seek(items, 0, 1, Any);
  // Down picks the first later item lying lower that is either a button or a cell in the same
  // column. When a row below has no cell in that column, the search goes on to later rows or a
  // button. It returns -1 at the bottom, and KeyDown then ignores the key.
  const TRect cur = items->GetItem(from)->ItemRect;
  return Seek(items, from + 1, 1, [&cur](const TkxGalleryMenuItem& it) {
    return it.ItemRect.Top > cur.Top && (it.Button() || it.ItemRect.Left == cur.Left);
  });
}

int TkxGalleryMenuPopupWindow::NextUp(int from) const {
  TkxGalleryMenuItems* items = GalleryMenu->Items();
  // Up mirrors Down: the nearest earlier item that lies higher and is a button or a cell in the
  // same column, with no wrapping.
  if (from < 0) return Seek(items, items->Count() - 1, -1, Any);
  const TRect cur = items->GetItem(from)->ItemRect;
  return Seek(items, from - 1, -1, [&cur](const TkxGalleryMenuItem& it) {
    return it.ItemRect.Top < cur.Top && (it.Button() || it.ItemRect.Left == cur.Left);
  });
}

void TkxGalleryMenuPopupWindow::KeyDown(Word key) {
  if (!GalleryMenu) return;
  switch (key) {
    case VK_RETURN:
    case VK_SPACE: {
      // A hot item is chosen; without one the menu closes with its current choice.
      const int count = GalleryMenu->Items()->Count();
      if (MouseInItem >= 0 && MouseInItem < count) {
        // If the hot item cannot be chosen, Enter is ignored and the pop-up stays open.
        if (!GalleryMenu->Items()->GetItem(MouseInItem)->Selectable()) return;
        std::weak_ptr<bool> alive = GalleryMenu->LifeToken();
        // Choosing fires the change events, which may free the menu.
        GalleryMenu->SetItemIndex(MouseInItem);
        if (alive.expired()) return;
      }
      Hide(true);
      return;
    }
    case VK_ESCAPE: Hide(false); return;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: {
      int next = key == VK_RIGHT  ? NextRight(MouseInItem)
                 : key == VK_LEFT ? NextLeft(MouseInItem)
                 : key == VK_DOWN ? NextDown(MouseInItem)
                                  : NextUp(MouseInItem);
      // Nothing is repainted when there is nowhere to go or the key lands on the same item.
      if (next < 0 || next == MouseInItem) return;
      MouseInItem = next;
      // The old hot item is kept in step, so the next mouse move over that same item does not
      // repaint or show its hint again.
      OldMouseInItem = next;
      RePaintControl();
      return;
    }
    default: return;
  }
}

void TkxGalleryMenuPopupWindow::AppMessage(MSG& msg, bool& handled) {
  (void)handled;
  // The hook sees the application's queued messages for any window. Each message in this list
  // closes the pop-up without click events.
  switch (msg.message) {
    case WM_MOVE:
    case WM_SIZE:
    case WM_ACTIVATE:
    case WM_KILLFOCUS:
    case WM_CANCELMODE:
    case WM_MOUSEACTIVATE:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
    case WM_SYSKEYDOWN:
    case WM_SYSCHAR:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_PARENTNOTIFY:
      Hide(false);
      break;
    case WM_KEYDOWN:
      // Taken here, whichever control has the focus.
      msg.message = WM_NULL;
      KeyDown(Word(msg.wParam));
      break;
    // The wheel is swallowed so nothing scrolls under the open pop-up.
    case WM_MOUSEWHEEL: msg.message = WM_NULL; break;
    default: break;
  }
}

// ---- mouse and hints -----------------------------------------------------------------------------

// Item hints go through the menu's hint component (shown at the cursor after the hint pause,
// in the style of the pop-up); without one they show at once in the host's hint window below
// the pointer.
void TkxGalleryMenuPopupWindow::ShowItemHint(int index) {
  if (!GalleryMenu || index < 0) return;
  const String& hint = GalleryMenu->Items()->GetItem(index)->Hint();
  if (hint.empty()) return;
  if (TkxHint* component = GalleryMenu->HintComponent()) {
    component->ActivateHint(hint);
    return;
  }
  // The host hint window is made on first use, with no owner, and kept for later hints.
  // HideItemHint releases only its window handle.
  if (!FHintWindow) FHintWindow = std::make_unique<THintWindow>(nullptr);
  TPoint at;
  GetCursorPos(&at);
  TRect r = FHintWindow->CalcHintRect(0, hint, nullptr);
  // Below the pointer, clear of the cursor's shape.
  const int below = RoundScaled(20, FScaleFactor);
  r = TRect(at.X, at.Y + below, at.X + r.Width(), at.Y + below + r.Height());
  FHintWindow->ActivateHint(r, hint);
}

void TkxGalleryMenuPopupWindow::HideItemHint() {
  // Both hint paths are hidden, since either one may be showing.
  if (GalleryMenu && GalleryMenu->HintComponent()) GalleryMenu->HintComponent()->HideHint();
  if (FHintWindow) FHintWindow->ReleaseHandle();
}

void TkxGalleryMenuPopupWindow::MouseMove(TShiftState shift, int x, int y) {
  TkxPanel::MouseMove(shift, x, y);
  if (!GalleryMenu) return;
  // The hot item is -1 over gaps and over items that cannot be chosen.
  MouseInItem = ItemAtPoint(x, y);
  if (MouseInItem == -1) HideItemHint();
  // Repainting and hints happen only when the hot item changes.
  if (MouseInItem == OldMouseInItem) return;
  OldMouseInItem = MouseInItem;
  RePaintControl();
  if (GalleryMenu->ShowHints() && MouseInItem != -1) {
    HideItemHint();
    ShowItemHint(MouseInItem);
  }
}

void TkxGalleryMenuPopupWindow::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TkxPanel::MouseDown(button, shift, x, y);
  FDown = true;
  if (GalleryMenu && GalleryMenu->ShowHints()) HideItemHint();
  // FItemDown gives the hot item the pressed look in DrawControl.
  FItemDown = ItemAtPoint(x, y) != -1;
  RePaintControl();
}

void TkxGalleryMenuPopupWindow::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TkxPanel::MouseUp(button, shift, x, y);
  const int hit = ItemAtPoint(x, y);
  // A release over a choosable item after a press chooses it and closes the pop-up with click
  // events.
  if (FDown && hit != -1 && GalleryMenu) {
    std::weak_ptr<bool> alive = GalleryMenu->LifeToken();
    GalleryMenu->SetItemIndex(hit);
    if (alive.expired()) return;
    Hide(true);
    return;
  }
  // A release elsewhere (the press that opened the pop-up, a drag off an item): the pop-up
  // keeps watching the mouse.
  FDown = false;
  FItemDown = false;
  if (FShown) {
    if (GetCapture() == Handle()) ReleaseCapture();
    // The capture is taken again, so presses outside the pop-up keep arriving here.
    SetCapture(Handle());
    RePaintControl();
  }
}

void TkxGalleryMenuPopupWindow::WndProc(TMessage& m) {
  switch (m.Msg) {
    case WM_GETOBJECT:
      // A request for this framework's description carries a pointer in WParam. The gallery adds
      // its item children after the base has filled in its part.
      if (m.LParam == OBJID_KXINFO && m.WParam) {
        TkxPanel::WndProc(m);  // the framework's description first
        DescribeGallery(this, *reinterpret_cast<TAccessibleInfo*>(m.WParam));
        return;
      }
      break;
    // Clicks never activate the pop-up, so the focus stays where it was.
    case WM_MOUSEACTIVATE: m.Result = MA_NOACTIVATE; return;
    // Erasing is skipped; DrawControl paints the whole client area.
    case WM_ERASEBKGND: m.Result = 1; return;
    case CM_MOUSEENTER: return;
    case CM_MOUSELEAVE:
      // Leaving the window clears the hot item, so no item stays drawn as hot.
      MouseInItem = -1;
      OldMouseInItem = -1;
      if (FShown) RePaintControl();
      return;
    default: break;
  }
  TkxPanel::WndProc(m);
  // The base handling, including MouseDown, runs before the outside check. A press over another
  // window closes the pop-up without events.
  if (m.Msg == WM_LBUTTONDOWN || m.Msg == WM_LBUTTONDBLCLK) {
    // The capture brings presses outside the pop-up here: they close it.
    if (!FShown) return;
    TPoint at;
    GetCursorPos(&at);
    if (WindowFromPoint(at) != Handle()) Hide(false);
  }
}

// ---- painting --------------------------------------------------------------------------------------

void TkxGalleryMenuPopupWindow::DrawControl(TCanvas* canvas, TkxsCtrlState state) {
  TkxPanel::DrawControl(canvas, state);
  if (!GalleryMenu) return;
  TComponent* d = DrawingControl();
  if (GalleryMenu->BackgroundStyle() == kxgmToolBar)
    DrawFlatBorder(canvas, TRect(0, 0, Width(), Height()), d);
  // With ShowSelectedItem off, no item is drawn as chosen.
  const int selected = GalleryMenu->ShowSelectedItem() ? GalleryMenu->ItemIndex() : -1;
  TkxGalleryMenuItems* items = GalleryMenu->Items();
  for (int i = 0; i < items->Count(); ++i) {
    const TkxGalleryMenuItem& item = *items->GetItem(i);
    TSavedCanvasDC saved(canvas);
    TkxsCtrlState look = kxsNormal;
    // The chosen item looks pressed except during a press, when only the hot item does. For
    // example, with item 2 chosen and the mouse over item 4: item 2 is pressed and item 4 is hot.
    // While item 4 is being pressed, item 4 is pressed and item 2 is normal.
    if ((i == selected && !FItemDown) || (i == MouseInItem && FItemDown))
      look = kxsPressed;
    else if (i == MouseInItem && !FItemDown)
      look = kxsHot;
    // Disabled buttons draw as disabled. Image items keep their look, and only their glyph shows
    // that they are disabled.
    if (item.Header())
      DrawHeaderItem(canvas, item);
    else if (item.Button())
      DrawButtonItem(canvas, item, item.Enabled() ? look : kxsDisabled);
    else
      DrawImageItem(canvas, item, look);
  }
}

void TkxGalleryMenuPopupWindow::DrawImageItem(TCanvas* canvas, const TkxGalleryMenuItem& item,
                                              TkxsCtrlState state) {
  TComponent* d = DrawingControl();
  const TRect& r = item.ItemRect;
  if (state == kxsHot || state == kxsPressed) DrawToolButtonFace(canvas, r, state, d);
  TCustomImageList* images = GalleryMenu->Images();
  // The glyph is centred in the cell. A 42-wide cell at Left 2 with a 32-wide image puts it at 2 +
  // 21 - 16 = 7.
  const int x = r.Left + r.Width() / 2 - images->Width() / 2;
  const int y = r.Top + r.Height() / 2 - images->Height() / 2;
  // FShowColor keeps a disabled item's glyph in full colour.
  const TkxGlyphLook look = item.Enabled() || item.FShowColor ? kxglEnabled : kxglDisabled;
  DrawImageListGlyph(canvas, x, y, item.ImageIndex(), images, look, kxGalleryDisabledGlyphAlpha);
}

void TkxGalleryMenuPopupWindow::DrawButtonItem(TCanvas* canvas, const TkxGalleryMenuItem& item,
                                               TkxsCtrlState state) {
  TComponent* d = DrawingControl();
  const TRect& ir = item.ItemRect;
  TColor color;
  // In the normal state there is no face, only the style's button text colour. Hot and pressed
  // states draw the tool button face and its text colour.
  if (state == kxsNormal) {
    color = ColorToStyleColor(clBtnText, d);
  } else {
    color = GetToolButtonTextColor(state, d);
    DrawToolButtonFace(canvas, ir, state, d);
  }
  AssignCanvasFont(canvas, GalleryMenu->ItemFont());
  // The scaled height keeps the font's sign: -12 at scale 1.5 becomes -18.
  canvas->Font()->SetHeight(RoundScaled(GalleryMenu->ItemFont()->Height(), FScaleFactor));
  canvas->Font()->SetColor(color);
  canvas->Brush()->SetStyle(bsClear);
  TRect r = ir;
  r.Inflate(-2, -2);
  TCustomImageList* images = GalleryMenu->Images();
  // The glyph is centred in a square as tall as the item at its left end, while the caption is
  // centred across the whole rectangle. For a 42-high item and a 32-pixel image, the glyph sits 5
  // pixels in from the left.
  if (GalleryMenu->ButtonGlyphLeftAlignment() && !GalleryMenu->ButtonLeftAlignment()) {
    const int index = item.ImageIndex();
    if (images && index >= 0 && index < images->Count()) {
      const int side = ir.Height();
      DrawImageListGlyph(canvas, ir.Left + side / 2 - images->Width() / 2,
                         ir.Top + side / 2 - images->Height() / 2, index, images, kxglEnabled);
    }
    DrawTextW(canvas->Handle(), item.Caption(), &r,
              DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP);
    return;
  }
  TkxButtonContentOptions o;
  o.Rect = r;
  // The margin is 5 with ButtonLeftAlignment and -1 otherwise, and the content layout receives it
  // as given.
  o.Margin = GalleryMenu->ButtonLeftAlignment() ? 5 : -1;
  o.Spacing = 5;
  o.Layout = blGlyphLeft;
  o.WordWrap = kxwwWordWrap;
  o.Scale = FScaleFactor;
  o.Reading = kxroLeftToRight;
  o.Look = item.Enabled() ? kxglEnabled : kxglDisabled;
  o.Images = images;
  o.ImageIndex = item.ImageIndex();
  o.Text = item.Caption();
  o.Prefix = kxpmNoPrefix;
  DrawButtonContentCentred(canvas, o);
}

void TkxGalleryMenuPopupWindow::DrawHeaderItem(TCanvas* canvas, const TkxGalleryMenuItem& item) {
  TComponent* d = DrawingControl();
  const TRect& ir = item.ItemRect;
  AssignCanvasFont(canvas, GalleryMenu->HeaderFont());
  canvas->Font()->SetHeight(RoundScaled(GalleryMenu->HeaderFont()->Height(), FScaleFactor));
  canvas->Brush()->SetStyle(bsClear);
  // The caption is inset 5 pixels from each side.
  TRect r(ir.Left + 5, ir.Top, ir.Right - 5, ir.Bottom);
  if (GalleryMenu->HeaderStyle() == kxmhsDefault) {
    DrawHeaderSection(canvas, ir, kxsNormal, d);
    canvas->Font()->SetColor(GetHeaderTextColor(kxsNormal, d));
  } else {
    COLORREF text = ColorToRGB(clBtnText), face = ColorToRGB(clBtnFace);
    const bool custom = IsCustomStyle(d);
    if (custom) {
      text = ColorToRGB(ColorToStyleColor(clBtnText, d));
      face = ColorToRGB(ColorToStyleColor(clBtnFace, d));
    }
    // The line colour is the per-channel average of text and face. Black on (240,240,240) gives
    // (120,120,120). Only under a custom style does the caption take this colour as well.
    const TColor line = TColor(RGB(BYTE((GetRValue(text) + GetRValue(face)) / 2),
                                   BYTE((GetGValue(text) + GetGValue(face)) / 2),
                                   BYTE((GetBValue(text) + GetBValue(face)) / 2)));
    if (custom) canvas->Font()->SetColor(line);
    canvas->Pen()->SetColor(line);
    canvas->Pen()->SetWidth(1);
    // Two lines are drawn, at Bottom - 1 and Bottom - 2.
    for (int dy : {1, 2}) {
      canvas->MoveTo(ir.Left + 2, ir.Bottom - dy);
      canvas->LineTo(ir.Right - 2, ir.Bottom - dy);
    }
    // The caption sits in a strip just above the lines. With a text height of 16 and a bottom of
    // 25, the strip starts at 3.
    r.Top = r.Bottom - canvas->TextHeight(u"Wq") - 6;
  }
  UINT flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  // For right-to-left reading, the caption is right-aligned and drawn in that direction.
  if (IsBiDiRightToLeft()) flags |= DT_RTLREADING | DT_RIGHT;
  DrawTextW(canvas->Handle(), item.Caption(), &r, flags);
}

}  // namespace kx

// ---- class metadata ---------------------------------------------------------------------------------

#include "host/classes/TypInfo.h"

namespace kx {

// This registers the item's properties with their getters, setters and defaults; OnClick is bound
// directly to its field.
const TClass TkxGalleryMenuItem::Class =
    TClass::Define<TkxGalleryMenuItem, TCollectionItem>(u"TkxGalleryMenuItem", [](auto& c) {
      using T = TkxGalleryMenuItem;
      c.Property(u"Button", &T::Button, &T::SetButton).Default(false);
      c.Property(u"Enabled", &T::Enabled, &T::SetEnabled).Default(true);
      c.Property(u"Header", &T::Header, &T::SetHeader).Default(false);
      c.Property(u"Caption", &T::Caption, &T::SetCaption).Default(String());
      c.Property(u"Hint", &T::Hint, &T::SetHint).Default(String());
      c.Property(u"ImageIndex", &T::ImageIndex, &T::SetImageIndex).Default(-1);
      c.Property(u"OnClick", &T::FOnClick);
    });

const TClass TkxGalleryMenuItems::Class =
    TClass::Define<TkxGalleryMenuItems, TCollection>(u"TkxGalleryMenuItems");

const TClass TkxGalleryMenuPopupWindow::Class =
    TClass::Define<TkxGalleryMenuPopupWindow, TkxPanel>(u"TkxGalleryMenuPopupWindow");

// ItemIndex is set through SetItemIndex, so a loaded value goes through its range and header
// checks, with no events while loading.
const TClass TkxGalleryMenu::Class =
    TClass::Define<TkxGalleryMenu, TComponent>(u"TkxGalleryMenu", [](auto& c) {
      using T = TkxGalleryMenu;
      c.Property(u"Images", &T::Images, &T::SetImages);
      c.Property(u"Items", &T::Items, &T::SetItems);
      c.Property(u"HeaderStyle", &T::HeaderStyle, &T::SetHeaderStyle).Default(kxmhsDefault);
      c.Property(u"HeaderHeight", &T::HeaderHeight, &T::SetHeaderHeight).Default(25);
      c.Property(u"ItemIndex", &T::ItemIndex, &T::SetItemIndex).Default(-1);
      c.Property(u"HintComponent", &T::HintComponent, &T::SetHintComponent);
      c.Property(u"BackgroundStyle", &T::BackgroundStyle, &T::SetBackgroundStyle)
          .Default(kxgmPanel);
      c.Property(u"ItemFont", &T::ItemFont, &T::SetItemFont);
      c.Property(u"HeaderFont", &T::HeaderFont, &T::SetHeaderFont);
      c.Property(u"ColumnsCount", &T::ColumnsCount, &T::SetColumnsCount).Default(1);
      c.Property(u"ShowSelectedItem", &T::ShowSelectedItem, &T::SetShowSelectedItem)
          .Default(true);
      c.Property(u"ShowHints", &T::ShowHints, &T::SetShowHints).Default(true);
      c.Property(u"ButtonLeftAlignment", &T::ButtonLeftAlignment, &T::SetButtonLeftAlignment)
          .Default(false);
      c.Property(u"ButtonGlyphLeftAlignment", &T::ButtonGlyphLeftAlignment,
                 &T::SetButtonGlyphLeftAlignment)
          .Default(false);
      c.Property(u"OnItemClick", &T::OnItemClick);
      c.Property(u"OnChange", &T::OnChange);
      c.Property(u"OnMenuPopup", &T::OnMenuPopup);
      c.Property(u"OnMenuClose", &T::OnMenuClose);
    });

}  // namespace kx
