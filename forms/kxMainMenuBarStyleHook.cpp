// The styled main menu bar (see the header): layout in rows, painting in the style's menu-bar
// look, mouse and keyboard menu mode, drop-downs tracked under a message-filter hook.
#include "forms/kxMainMenuBarStyleHook.h"

#include <algorithm>

#include "host/access/Accessible.h"
#include "host/gdi/DcGuards.h"
#include "host/graphics/Canvas.h"
#include "host/graphics/ImgList.h"
#include "host/rtl/Assert.h"
#include "host/rtl/ScopeGuards.h"
#include "host/themes/StyleFonts.h"
#include "host/themes/StyleHooks.h"
#include "host/themes/StyleManager.h"
#include "host/vcl/Application.h"
#include "host/vcl/ControlMessages.h"
#include "host/vcl/Forms.h"
#include "host/vcl/Menus.h"
#include "host/win/WinEvent.h"
#include "host/win/WinUser.h"

namespace kx {

using namespace vcl;

namespace {

TkxMainMenuBarStyleHook* gTrackingBar = nullptr;
TMenuItem* gTrackingItem = nullptr;
// Alt went down in the drop-down with no other key since; its release then closes the menu
// and, as everywhere, leaves menu mode rather than going back to the bar.
bool gAltAlone = false;
bool gClosedByAlt = false;

// Lets go of the tracked menu item when it is freed.
class TTrackingItemWatch : public TComponent {
 public:
  TTrackingItemWatch() : TComponent(nullptr) {}

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == gTrackingItem) gTrackingItem = nullptr;
  }
};

TTrackingItemWatch& Watch() {
  static auto* watch = new TTrackingItemWatch;  // lives for the process
  return *watch;
}

void SetTrackingItem(TMenuItem* item) {
  if (gTrackingItem == item) return;
  if (gTrackingItem) gTrackingItem->RemoveFreeNotification(&Watch());
  gTrackingItem = item;
  if (gTrackingItem) gTrackingItem->FreeNotification(&Watch());
}

int Scaled(int v, int dpi) { return MulDiv(v, dpi, 96); }

int WindowDpi(HWND h) { return h ? int(GetDpiForWindow(h)) : 96; }

// The item's width: nothing for an invisible item; the caption with padding, and the image
// with its own when the menu has one for it.
int ItemWidth(HDC dc, TMenuItem* item, int dpi) {
  if (!item->Visible() || !item->GetParentMenu()) return 0;
  TRect r;
  DrawTextW(dc, item->Caption(), &r, DT_SINGLELINE | DT_CALCRECT);
  TCustomImageList* images = item->GetParentMenu()->Images();
  if (images && item->ImageIndex() >= 0 && item->ImageIndex() < images->Count())
    return r.Width() + images->Width() + Scaled(20, dpi);
  return r.Width() + Scaled(14, dpi);
}

// The one layout rule of the bar: items side by side from `startX` (right of an MDI child's
// icon), an item passing `width` starts the next row unless it starts one already. Returns the
// number of rows (at least one); `endX` is where the last row ends.
int LayoutRows(const std::vector<int>& widths, int width, int m, std::vector<TRect>& rects, int startX = 0,
               int* endX = nullptr) {
  rects.assign(widths.size(), TRect());
  int x = startX, y = 0, rows = 1;
  for (size_t i = 0; i < widths.size(); ++i) {
    const int w = widths[i];
    if (w <= 0) continue;
    if (x != 0 && x + w > width) {
      x = 0;
      y += m;
      ++rows;
    }
    rects[i] = TRect(x, y, x + w, y + m);
    x += w;
  }
  if (endX) *endX = x;
  return rows;
}

// Rows with a maximised MDI child's three buttons (each m wide) at the end of the last row, or
// in a row of their own when they do not fit after its items.
int RowsWithButtons(int rows, int endX, int width, int m, bool buttons) {
  return buttons && endX + 3 * m > width ? rows + 1 : rows;
}

// The items' widths measured with the menu font of the style at `dpi`.
std::vector<int> MeasureItems(TCustomForm* form, TCustomStyleServices* style, int dpi,
                              std::vector<TMenuItem*>& items) {
  items.clear();
  std::vector<int> widths;
  if (!form || !form->Menu()) return widths;
  HDC dc = CreateCompatibleDC(nullptr);
  TFinally freeDC([dc] { DeleteDC(dc); });
  TSavedDC saved(dc);
  SelectObject(dc, StyleFontHandle(style, sfkMenu, dpi));
  for (TMenuItem* item : form->Menu()->Items()->MergedItems()) {
    items.push_back(item);
    widths.push_back(ItemWidth(dc, item, dpi));
  }
  return widths;
}

// Whether `c` is the accelerator of a caption ("&x"; "&&" is a literal ampersand).
bool IsAccel(Char c, const String& caption) {
  auto fold = [](Char x) { return (x >= u'a' && x <= u'z') ? Char(x - 32) : x; };
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != u'&') continue;
    if (caption[i + 1] == u'&') {
      ++i;
      continue;
    }
    return fold(caption[i + 1]) == fold(c);
  }
  return false;
}

TCustomForm* FormOf(HWND h) { return dynamic_cast<TCustomForm*>(FindControl(h)); }

// The open menu window deepest in the tracked menu, and its highlighted item's position.
HWND DeepestMenuWindow(int& hot, bool& hotHasSubMenu, int& level) {
  HMENU menu = TrackedMenu();
  HWND window = nullptr;
  hot = -1;
  hotHasSubMenu = false;
  level = 0;
  while (menu) {
    HWND w = MenuWindowOf(menu);
    if (!w) break;
    window = w;
    ++level;
    hot = int(SendMessageW(w, MN_GETHOTITEM, 0, 0));
    HMENU sub = hot >= 0 ? GetSubMenu(menu, hot) : nullptr;
    hotHasSubMenu = sub != nullptr;
    if (!sub || !MenuWindowOf(sub)) break;
    menu = sub;
  }
  return window;
}

}  // namespace

// ---- the message filter while a drop-down is tracked ----------------------------------------------

struct TkxMenuBarFilter {
  static LRESULT Proc(int code, WPARAM wp, LPARAM lp) {
    TkxMainMenuBarStyleHook* bar = gTrackingBar;
    HHOOK hook = bar ? bar->FMenuHook : nullptr;
    if (CallNextHookEx(hook, code, wp, lp)) return 1;
    auto* msg = reinterpret_cast<MSG*>(lp);
    if (!bar || !msg || code != MSGF_MENU) return 0;
    if (bar->FSelectFirstItem) {
      // Tracking began with the button held down: the entry under the pointer is selected.
      bar->FSelectFirstItem = false;
      if (GetKeyState(VK_LBUTTON) < 0 && msg->hwnd) PostMessageW(msg->hwnd, MN_MOUSEMOVE, 0, 0);
    }
    switch (msg->message) {
      case WM_KEYDOWN: gAltAlone = false; return Key(bar, msg->wParam) ? 1 : 0;
      case WM_SYSKEYDOWN:
        if (msg->wParam == VK_MENU) {
          if (!(msg->lParam & (LPARAM(1) << 30))) gAltAlone = true;  // not a repeat
          bar->FMustActivateMenuItem = false;
          bar->FMustActivateSysMenu = false;
          bar->FMustActivateMDIChildSysMenu = false;
        } else {
          gAltAlone = false;
        }
        return 0;
      case WM_KEYUP:
      case WM_SYSKEYUP:
        if (msg->wParam == VK_MENU && gAltAlone) gClosedByAlt = true;
        gAltAlone = false;
        return 0;
      case WM_MOUSEMOVE: return Move(bar, msg->pt) ? 1 : 0;
      default: return 0;
    }
  }

  // Left and Right past the drop-down's own levels move to the neighbouring bar item (or the
  // system menu), through a pending activation the re-posted press performs.
  static bool Key(TkxMainMenuBarStyleHook* bar, WPARAM key) {
    if (bar->RightToLeft()) {
      if (key == VK_LEFT) key = VK_RIGHT;
      else if (key == VK_RIGHT) key = VK_LEFT;
    }
    if (key != VK_LEFT && key != VK_RIGHT) return false;
    int hot = -1, level = 0;
    bool hasSub = false;
    DeepestMenuWindow(hot, hasSub, level);
    if (key == VK_RIGHT && hot >= 0 && hasSub) return false;  // the sub-menu opens
    if (key == VK_LEFT && level > 1) return false;             // back to the level below
    const int count = int(bar->FItems.size());
    const bool right = key == VK_RIGHT;
    const bool childSys = bar->MDIIconShown();
    int target = -1;
    bool sysMenu = false, childMenu = false;
    // The ring Right walks (Left the other way): the items, the form's system menu, the
    // maximised child's system menu, the items again.
    if (bar->FSystemMenuTracking) {
      if (right && childSys) childMenu = true;
      else target = right ? bar->NextItem(-1, 1) : bar->NextItem(count, -1);
    } else if (bar->FMDIChildSystemMenuTracking) {
      if (!right && bar->HasSystemMenu()) sysMenu = true;
      else target = right ? bar->NextItem(-1, 1) : bar->NextItem(count, -1);
    } else {
      target = bar->NextItem(bar->FActiveItem, right ? 1 : -1);
      if (target < 0) {
        if (!right && childSys) childMenu = true;
        else sysMenu = bar->HasSystemMenu();
      }
    }
    if (target < 0 && !sysMenu && !childMenu) return false;
    bar->FMustActivateMenuItem = target >= 0;
    bar->FMustActivateSysMenu = sysMenu;
    bar->FMustActivateMDIChildSysMenu = childMenu;
    if (target >= 0) bar->FActiveItem = target;
    bar->FEnterWithKeyboard = true;
    Repost(bar);
    return true;
  }

  // The pointer over another bar item while a drop-down is open: that item's drop-down.
  static bool Move(TkxMainMenuBarStyleHook* bar, TPoint screen) {
    if (bar->FMustActivateMenuItem || bar->FMustActivateSysMenu || bar->FMustActivateMDIChildSysMenu ||
        bar->FSystemMenuTracking || bar->FMDIChildSystemMenuTracking)
      return false;
    TRect wr;
    GetWindowRect(bar->Handle(), &wr);
    const TPoint p{screen.X - wr.Left - bar->FBoundsRect.Left, screen.Y - wr.Top - bar->FBoundsRect.Top};
    const int index = bar->ItemAt(p.X, p.Y);
    if (index < 0 || index == bar->FActiveItem) return false;
    bar->FActiveItem = index;
    bar->FMustActivateMenuItem = true;
    bar->Invalidate();
    Repost(bar);
    return true;
  }

  static void Repost(TkxMainMenuBarStyleHook* bar) {
    EndMenu();
    TPoint cursor;
    GetCursorPos(&cursor);
    PostMessageW(bar->Handle(), WM_NCLBUTTONDOWN, HTMENU, MAKELPARAM(WORD(cursor.X), WORD(cursor.Y)));
  }
};

// ---- the bar ---------------------------------------------------------------------------------------------

int GetMainMenuBarHeight(TCustomForm* form, int width) {
  if (!TkxMainMenuBarStyleHook::FormHasMenuBar(form) || !form->HandleAllocated()) return 0;
  const int dpi = WindowDpi(form->Handle());
  const int m = GetSystemMetricsForDpi(SM_CYMENU, UINT(dpi));
  std::vector<TMenuItem*> items;
  std::vector<int> widths = MeasureItems(form, TStyleManager::ActiveStyle(), dpi, items);
  std::vector<TRect> rects;
  return LayoutRows(widths, width, m, rects) * m;
}

TkxMainMenuBarStyleHook::TkxMainMenuBarStyleHook(TStyleHookBase* formHook) : FFormHook(formHook) {
  KX_ASSERT(formHook);
}

TkxMainMenuBarStyleHook::~TkxMainMenuBarStyleHook() {
  if (FAlive) *FAlive = false;
  if (FMenuHook) UnhookWindowsHookEx(FMenuHook);
  if (gTrackingBar == this) {
    gTrackingBar = nullptr;
    SetTrackingItem(nullptr);
  }
}

TkxMainMenuBarStyleHook* TkxMainMenuBarStyleHook::TrackingBar() { return gTrackingBar; }
TMenuItem* TkxMainMenuBarStyleHook::TrackingItem() { return gTrackingItem; }

bool TkxMainMenuBarStyleHook::FormHasMenuBar(TCustomForm* form) {
  if (!form || form->Parent() || form->FormStyle() == fsMDIChild || !form->Menu()) return false;
  if (form->Menu()->AutoMerge() && Application->MainForm() != form) return false;
  return !form->Menu()->Items()->MergedItems().empty();
}

TCustomForm* TkxMainMenuBarStyleHook::Form() const { return FormOf(FFormHook->Handle()); }
HWND TkxMainMenuBarStyleHook::Handle() const { return FFormHook->Handle(); }
int TkxMainMenuBarStyleHook::Dpi() const { return WindowDpi(Handle()); }
int TkxMainMenuBarStyleHook::RowHeight() const { return GetSystemMetricsForDpi(SM_CYMENU, UINT(Dpi())); }

bool TkxMainMenuBarStyleHook::RightToLeft() const {
  TCustomForm* f = Form();
  return f && f->UseRightToLeftAlignment();
}

bool TkxMainMenuBarStyleHook::HasSystemMenu() const {
  return (DWORD(GetWindowLongW(Handle(), GWL_STYLE)) & WS_SYSMENU) != 0;
}

void TkxMainMenuBarStyleHook::BuildItems(int width) {
  std::vector<TMenuItem*> items;
  const std::vector<int> widths = MeasureItems(Form(), FFormHook->StyleServices(), Dpi(), items);
  std::vector<TRect> rects;
  const int m = RowHeight();
  int endX = 0;
  const int rows = LayoutRows(widths, width, m, rects, MDIIconShown() ? m : 0, &endX);
  FItems.clear();
  for (size_t i = 0; i < items.size(); ++i) FItems.push_back({int(i), items[i], rects[i]});
  LayoutMDIButtons(width, RowsWithButtons(rows, endX, width, m, FShowMDIButtons) * m);
  if (RightToLeft()) {
    auto mirror = [width](TRect& r) {
      if (!r.IsEmpty()) r = TRect(width - r.Right, r.Top, width - r.Left, r.Bottom);
    };
    for (TkxMenuBarItem& it : FItems) mirror(it.ItemRect);
    for (TkxMDIButton& b : FMDIButtons) mirror(b.Rect);
    return;
  }
  // Items the system menu marks right-justified move to the right end of their row (left of
  // the MDI buttons).
  HMENU bar = Form() && Form()->Menu() ? Form()->Menu()->Handle() : nullptr;
  int right = FShowMDIButtons ? width - 3 * m : width, row = -1;
  for (int i = int(FItems.size()) - 1; i >= 0; --i) {
    TkxMenuBarItem& it = FItems[size_t(i)];
    if (it.ItemRect.IsEmpty() || !bar) continue;
    MENUITEMINFOW info;
    info.fMask = MIIM_FTYPE;
    if (!GetMenuItemInfoW(bar, it.MenuItem->Command(), false, &info) || !(info.fType & MFT_RIGHTJUSTIFY)) continue;
    if (row >= 0 && it.ItemRect.Top != row) continue;
    row = it.ItemRect.Top;
    const int w = it.ItemRect.Width();
    it.ItemRect.Left = right - w;
    it.ItemRect.Right = right;
    right -= w;
  }
}

void TkxMainMenuBarStyleHook::Refresh() {
  BuildItems(FBoundsRect.IsEmpty() ? 1 << 20 : FBoundsRect.Width());
  if (FActiveItem >= int(FItems.size())) FActiveItem = -1;
}

int TkxMainMenuBarStyleHook::GetMenuHeight(int AWidth) {
  const int m = RowHeight();
  if (!Form() || !Form()->Menu()) return m;
  std::vector<TMenuItem*> items;
  const std::vector<int> widths = MeasureItems(Form(), FFormHook->StyleServices(), Dpi(), items);
  std::vector<TRect> rects;
  int endX = 0;
  const int rows = LayoutRows(widths, AWidth, m, rects, MDIIconShown() ? m : 0, &endX);
  return RowsWithButtons(rows, endX, AWidth, m, FShowMDIButtons) * m;
}

bool TkxMainMenuBarStyleHook::Selectable(int index) const {
  if (index < 0 || index >= int(FItems.size())) return false;
  const TkxMenuBarItem& it = FItems[size_t(index)];
  return it.MenuItem->Visible() && it.MenuItem->Enabled() && !it.ItemRect.IsEmpty();
}

int TkxMainMenuBarStyleHook::ItemAt(int X, int Y) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (Selectable(int(i)) && FItems[i].ItemRect.Contains(TPoint{X, Y})) return int(i);
  return -1;
}

// The next selectable item after `from` in the direction of `step`, without wrapping; -1 when
// there is none (also when no item is selectable at all).
int TkxMainMenuBarStyleHook::NextItem(int from, int step) const {
  const int count = int(FItems.size());
  for (int i = from + step; i >= 0 && i < count; i += step)
    if (Selectable(i)) return i;
  return -1;
}

void TkxMainMenuBarStyleHook::Invalidate() { FFormHook->InvalidateNC(); }

// ---- painting ----------------------------------------------------------------------------------------------

void TkxMainMenuBarStyleHook::DrawItem(HDC dc, const TkxMenuBarItem& item) {
  TMenuItem* mi = item.MenuItem;
  const bool active = item.Index == FActiveItem;
  const bool disabled = !mi->Enabled();
  const bool pushed = active && FMenuPush;
  const bool hot = active && !FMenuPush && !FSysMenuActive && !FMDIChildSysMenuActive;
  const bool showAccel = FEnterWithKeyboard && (FMenuActive || FMenuPush);
  if (mi->IsOwnerDrawn()) {
    TCanvas canvas;
    TSavedDC saved(dc);
    canvas.SetHandle(dc);
    if (mi->FOnDrawItem) mi->FOnDrawItem(mi, &canvas, item.ItemRect, hot || pushed);
    TOwnerDrawState state;
    if (!showAccel) state.Include(odNoAccel);
    if (hot || pushed) state.Include(odSelected);
    else if (disabled) state.Include(odDisabled);
    if (mi->FOnAdvancedDrawItem) mi->FOnAdvancedDrawItem(mi, &canvas, item.ItemRect, state);
    canvas.SetHandle(nullptr);
    return;
  }
  TCustomStyleServices* style = FFormHook->StyleServices();
  const TThemedMenu element = disabled ? tmMenuBarItemDisabled
                              : pushed ? tmMenuBarItemPushed
                              : hot    ? tmMenuBarItemHot
                                       : tmMenuBarItemNormal;
  const TThemedElementDetails details = GetElementDetails(element);
  const int dpi = Dpi();
  style->DrawElement(dc, details, item.ItemRect, nullptr, dpi);
  TRect text = item.ItemRect;
  const bool rtl = RightToLeft();
  if (rtl) text.Right -= Scaled(5, dpi);
  else text.Left += Scaled(5, dpi);
  TCustomImageList* images = mi->GetParentMenu() ? mi->GetParentMenu()->Images() : nullptr;
  if (images && mi->ImageIndex() >= 0 && mi->ImageIndex() < images->Count()) {
    const int y = text.Top + (text.Height() - images->Height()) / 2;
    TCanvas imageCanvas;
    imageCanvas.SetHandle(dc);
    images->Draw(&imageCanvas, rtl ? text.Right - images->Width() : text.Left, y, mi->ImageIndex(), !disabled);
    imageCanvas.SetHandle(nullptr);
    if (rtl) text.Right -= images->Width() + Scaled(3, dpi);
    else text.Left += images->Width() + Scaled(3, dpi);
  } else {
    // Without an image the caption sits centred in the padding on both sides.
    if (rtl) text.Left += Scaled(5, dpi);
    else text.Right -= Scaled(5, dpi);
  }
  TStyleTextOptions options;
  TColor color;
  if (style->GetElementColor(details, ecTextColor, color)) {
    options.Flags = stfTextColor;
    options.TextColor = color;
  }
  UINT format = DT_SINGLELINE | DT_VCENTER | DT_CENTER | (showAccel ? 0 : DT_HIDEPREFIX);
  if (rtl) format |= DT_RTLREADING;
  style->DrawText(dc, details, mi->Caption(), text, format, options, dpi);
}

void TkxMainMenuBarStyleHook::Paint(TCanvas& canvas) {
  TCustomStyleServices* style = FFormHook->StyleServices();
  if (FBoundsRect.IsEmpty() || !style || !style->Available() || !Form() || !Form()->Menu()) return;
  HDC dc = canvas.Handle();
  // A repaint of another part of the frame (a caption button's hover) leaves the bar alone.
  if (!RectVisible(dc, &FBoundsRect)) return;
  BuildItems(FBoundsRect.Width());
  TSavedDC saved(dc);
  IntersectClipRect(dc, FBoundsRect.Left, FBoundsRect.Top, FBoundsRect.Right, FBoundsRect.Bottom);
  OffsetViewportOrgEx(dc, FBoundsRect.Left, FBoundsRect.Top, nullptr);
  const TRect all(0, 0, FBoundsRect.Width(), FBoundsRect.Height());
  style->DrawElement(dc, GetElementDetails(tmMenuBarBackgroundActive), all, nullptr, Dpi());
  SelectObject(dc, StyleFontHandle(style, sfkMenu, Dpi()));
  SetBkMode(dc, TRANSPARENT);
  for (const TkxMenuBarItem& it : FItems)
    if (!it.ItemRect.IsEmpty()) DrawItem(dc, it);
  if (FShowMDIButtons) PaintMDIParts(dc);
}

// ---- mouse ------------------------------------------------------------------------------------------------

void TkxMainMenuBarStyleHook::MouseMove(int X, int Y) {
  if (FMustActivateMenuItem) return;
  const TPoint p{X, Y};
  if ((FMenuActive || FMenuPush) && p == FOldCursorPos) return;
  FOldCursorPos = p;
  FMouseInMainMenu = X >= 0 && Y >= 0;
  int index = ItemAt(X, Y);
  if (index < 0 && FMenuPush) index = FActiveItem;
  if (index < 0 && FMenuActive) index = FActiveItem;  // the keyboard's highlight stays
  if (index != FActiveItem) {
    FActiveItem = index;
    FOldActiveItem = index;
    Invalidate();
  }
  if (FShowMDIButtons) {
    FHotMDIButton = MDIButtonAt(X, Y);
    if (FHotMDIButton < 0) FPressedMDIButton = -1;
    if (FHotMDIButton != FOldMDIHotButton) {
      FOldMDIHotButton = FHotMDIButton;
      Invalidate();
    }
  }
}

void TkxMainMenuBarStyleHook::MouseDown(int X, int Y) {
  FActiveItem = ItemAt(X, Y);
  if (FActiveItem >= 0) {
    MenuEnter(true);
    return;
  }
  if (!FShowMDIButtons) return;
  if (MDIIconShown() && MDIIconRect().Contains(TPoint{X, Y})) {
    TrackMDIChildSystemMenu();
    return;
  }
  const int button = MDIButtonAt(X, Y);
  if (button < 0) return;
  FHotMDIButton = FPressedMDIButton = FOldMDIHotButton = button;
  Invalidate();
}

void TkxMainMenuBarStyleHook::MouseUp(int X, int Y) {
  const int index = ItemAt(X, Y);
  FActiveItem = index;
  if (index >= 0) {
    Invalidate();
    if (FItems[size_t(index)].MenuItem->Count() == 0) ExecuteItem(index);
    return;
  }
  if (!FShowMDIButtons) return;
  FHotMDIButton = MDIButtonAt(X, Y);
  const int pressed = FPressedMDIButton;
  FPressedMDIButton = -1;
  if (pressed < 0) return;
  Invalidate();
  if (pressed != FHotMDIButton) return;
  static constexpr WPARAM kCommands[3] = {SC_CLOSE, SC_RESTORE, SC_MINIMIZE};
  if (HWND child = MDIChild()) SendMessageW(child, WM_SYSCOMMAND, kCommands[pressed], 0);
}

void TkxMainMenuBarStyleHook::DescribeItems(TAccessibleInfo& bar) {
  Refresh();
  TRect window;
  GetWindowRect(Handle(), &window);
  const TPoint origin(window.Left + FBoundsRect.Left, window.Top + FBoundsRect.Top);
  bar.Bounds = FBoundsRect.Offsetted(window.Left, window.Top);
  bar.Children.clear();
  for (size_t i = 0; i < FItems.size(); ++i) {
    const TMenuItem* m = FItems[i].MenuItem;
    TAccMenuBarItem item;
    item.Text = m->Caption();
    item.Separator = m->IsLine();
    if (!FItems[i].ItemRect.IsEmpty()) item.Bounds = FItems[i].ItemRect.Offsetted(origin.X, origin.Y);
    item.Disabled = !m->Enabled() || FItems[i].ItemRect.IsEmpty();
    item.Checked = m->Checked();
    item.HasPopup = m->Count() > 0;
    item.Hot = FActiveItem == int(i) && (FMenuActive || FInMenuLoop);
    // Found again by its place when clicked: a handler may have changed the menu meanwhile.
    AddMenuBarItem(bar, item, [this, i] {
      Refresh();
      if (!Selectable(int(i))) return;
      if (FItems[i].MenuItem->Count() == 0) return ExecuteItem(int(i));
      FActiveItem = int(i);
      MenuEnter(true);
    });
  }
}

void TkxMainMenuBarStyleHook::ExecuteItem(int index) {
  if (index < 0 || index >= int(FItems.size())) return;
  TMenuItem* item = FItems[size_t(index)].MenuItem;
  TMenu* menu = item->GetParentMenu();
  if (menu) menu->DispatchCommand(item->Command());
}

// ---- drop-downs -------------------------------------------------------------------------------------------

void TkxMainMenuBarStyleHook::TrackMenuItem(int index) {
  FSysMenuActive = false;
  FMenuPush = true;
  Invalidate();
  if (!Selectable(index)) {
    FMenuPush = false;
    return;
  }
  TMenuItem* item = FItems[size_t(index)].MenuItem;
  if (item->Count() == 0) {
    FMenuPush = false;
    return;
  }
  const TRect ir = FItems[size_t(index)].ItemRect;
  TRect wr;
  GetWindowRect(Handle(), &wr);
  const bool rtl = RightToLeft();
  TPoint p{wr.Left + FBoundsRect.Left + ir.Left, wr.Top + FBoundsRect.Top + ir.Bottom};
  // An item across two monitors: its drop-down opens on one of them.
  HMONITOR m1 = MonitorFromPoint(p, MONITOR_DEFAULTTONEAREST);
  HMONITOR m2 = MonitorFromPoint(TPoint{p.X + ir.Width(), p.Y}, MONITOR_DEFAULTTONEAREST);
  if (m1 != m2) {
    MONITORINFO mi;
    if (rtl ? GetMonitorInfoW(m1, &mi) : GetMonitorInfoW(m2, &mi))
      p.X = rtl ? mi.rcWork.Right - ir.Width() - 1 : mi.rcWork.Left;
  }
  if (rtl) p.X += ir.Width();
  UINT flags = TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NOANIMATION | (rtl ? TPM_RIGHTALIGN : 0);
  // The drop-down's size, estimated from its items, decides whether it opens upwards or beside
  // the item.
  {
    HDC dc = CreateCompatibleDC(nullptr);
    TFinally freeDC([dc] { DeleteDC(dc); });
    TSavedDC saved(dc);
    SelectObject(dc, StyleFontHandle(FFormHook->StyleServices(), sfkMenu, Dpi()));
    int width = 5, height = 5;
    for (int i = 0; i < item->Count(); ++i) {
      if (!item->Items(i)->Visible()) continue;
      TRect r;
      DrawTextW(dc, item->Items(i)->Caption(), &r, DT_SINGLELINE | DT_CALCRECT);
      width = std::max(width, r.Width());
      height += std::max(r.Height(), RowHeight());
    }
    width += 25;
    MONITORINFO mi;
    if (GetMonitorInfoW(MonitorFromPoint(p, MONITOR_DEFAULTTONEAREST), &mi) && p.Y + height > mi.rcWork.Bottom) {
      p.Y -= ir.Height();
      flags |= TPM_BOTTOMALIGN;
      if (p.Y - height < mi.rcWork.Top) {
        if (p.X + ir.Width() + width < mi.rcWork.Right) p.X += ir.Width();
        else flags |= TPM_RIGHTALIGN;
      }
    }
  }
  const HWND h = Handle();
  bool alive = true;
  FAlive = &alive;
  gTrackingBar = this;
  SetTrackingItem(item);
  FSelectFirstItem = true;
  gAltAlone = gClosedByAlt = false;
  FMenuHook = SetWindowsHookExW(WH_MSGFILTER, &TkxMenuBarFilter::Proc, nullptr, 0);
  const int command = TrackPopupMenu(item->Handle(), flags, p.X, p.Y, 0, h, nullptr);
  if (!alive) return;  // the handlers freed the form and this bar
  FAlive = nullptr;
  Refresh();  // the handlers may have changed the menu
  if (FMenuHook) UnhookWindowsHookEx(FMenuHook);
  FMenuHook = nullptr;
  gTrackingBar = nullptr;
  SetTrackingItem(nullptr);
  FMenuPush = false;
  if (command) {
    TMenuItem* chosen = Form() && Form()->Menu() ? Form()->Menu()->FindItem(NativeUInt(command), fkCommand) : nullptr;
    if (chosen && chosen->GetParentMenu()) chosen->GetParentMenu()->DispatchCommand(WORD(command));
    else PostMessageW(h, WM_COMMAND, WPARAM(command), 0);
    if (IsWindow(h)) LeaveMenuMode();
  } else if (gClosedByAlt) {
    LeaveMenuMode();
  } else if (!FMustActivateMenuItem && !FMustActivateSysMenu && !FMustActivateMDIChildSysMenu) {
    FMenuActive = true;
    FActiveItem = index;
  }
  if (IsWindow(h)) Invalidate();
}

// ---- menu mode ---------------------------------------------------------------------------------------------

void TkxMainMenuBarStyleHook::MenuEnter(bool ATrackMenu) {
  HideCaret(nullptr);
  FSysMenuActive = false;
  FMDIChildSysMenuActive = false;
  if (!ATrackMenu) {
    Refresh();
    FActiveItem = NextItem(-1, 1);
    // Nothing to highlight (no enabled, visible item and no system menu): no menu mode.
    if (FActiveItem < 0 && !HasSystemMenu()) {
      LeaveMenuMode();
      return;
    }
    FSysMenuActive = FActiveItem < 0;
  }
  ProcessMenuLoop(ATrackMenu);
}

void TkxMainMenuBarStyleHook::LeaveMenuMode() {
  ShowCaret(nullptr);
  FInMenuLoop = false;
  FMenuPush = false;
  FMenuActive = false;
  FEnterWithKeyboard = false;
  FSysMenuActive = false;
  FMDIChildSysMenuActive = false;
  TPoint cursor;
  GetCursorPos(&cursor);
  FActiveItem = -1;
  if (WindowFromPoint(cursor) == Handle()) {
    TRect wr;
    GetWindowRect(Handle(), &wr);
    FActiveItem = ItemAt(cursor.X - wr.Left - FBoundsRect.Left, cursor.Y - wr.Top - FBoundsRect.Top);
  }
  Invalidate();
}

bool TkxMainMenuBarStyleHook::CheckHotKeyItem(WORD ACharCode) {
  Refresh();
  for (size_t i = 0; i < FItems.size(); ++i) {
    if (!Selectable(int(i))) continue;
    if (!IsAccel(ACharCode, FItems[i].MenuItem->Caption())) continue;
    FActiveItem = int(i);
    if (FItems[i].MenuItem->Count() > 0) {
      FEnterWithKeyboard = true;
      FMenuActive = true;
      ProcessMenuLoop(true);
    } else {
      LeaveMenuMode();
      ExecuteItem(int(i));
    }
    return true;
  }
  return false;
}

void TkxMainMenuBarStyleHook::ProcessMenuLoop(bool ATrackMenu) {
  if (FInMenuLoop) return;
  const HWND h = Handle();
  bool alive = true;
  bool* outer = FAlive;
  FAlive = &alive;
  FInMenuLoop = true;
  // Listeners hear the bar's menu mode as they do the window's own bar's.
  NotifyWinEvent(EVENT_SYSTEM_MENUSTART, h, OBJID_MENU, CHILDID_SELF);
  bool track = ATrackMenu;
  bool dispatchAfter = false;
  bool openSysMenu = false;
  bool openChildSysMenu = false;
  MSG ended{};
  while (FInMenuLoop) {
    if (track) {
      track = false;
      TrackMenuItem(FActiveItem);
      if (!alive || !IsWindow(h)) return;
      if (!FMenuActive || FMustActivateMenuItem || FMustActivateSysMenu || FMustActivateMDIChildSysMenu) break;
      continue;
    }
    MSG msg;
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (!WaitMessage()) break;  // nothing can ever arrive: menu mode ends
      continue;
    }
    switch (msg.message) {
      case WM_ACTIVATE:
      case WM_SETFOCUS:
      case WM_KILLFOCUS:
      case WM_CLOSE:
      case WM_CANCELMODE:
      case WM_NCACTIVATE:
      case WM_NCLBUTTONDOWN:
      case WM_NCLBUTTONUP:
      case WM_NCRBUTTONDOWN:
      case WM_NCRBUTTONUP:
      case WM_NCMBUTTONDOWN:
      case WM_NCMBUTTONUP:
      case WM_LBUTTONDOWN:
      case WM_LBUTTONUP:
      case WM_RBUTTONDOWN:
      case WM_RBUTTONUP:
      case WM_MBUTTONDOWN:
      case WM_MBUTTONUP:
      case WM_SYSKEYDOWN:
        if (msg.message == WM_SYSKEYDOWN && msg.wParam != VK_MENU) break;  // dropped
        FInMenuLoop = false;
        dispatchAfter = true;
        ended = msg;
        break;
      case WM_QUIT:
        FInMenuLoop = false;
        PostQuitMessage(int(msg.wParam));
        break;
      case WM_KEYDOWN: {
        if (!FEnterWithKeyboard) {
          FEnterWithKeyboard = true;
          Invalidate();
        }
        WPARAM key = msg.wParam;
        if (RightToLeft()) {
          if (key == VK_LEFT) key = VK_RIGHT;
          else if (key == VK_RIGHT) key = VK_LEFT;
        }
        if (key == VK_ESCAPE) {
          FInMenuLoop = false;
        } else if (key == VK_RETURN || key == VK_DOWN) {
          if (FSysMenuActive || FMDIChildSysMenuActive) {
            FInMenuLoop = false;
            (FSysMenuActive ? openSysMenu : openChildSysMenu) = true;
          } else if (Selectable(FActiveItem)) {
            if (FItems[size_t(FActiveItem)].MenuItem->Count() > 0) {
              track = true;
            } else {
              const int index = FActiveItem;
              LeaveMenuMode();
              ExecuteItem(index);
              if (!alive) return;
            }
          }
        } else if (key == VK_RIGHT || key == VK_LEFT) {
          StepPastItems(key == VK_RIGHT ? 1 : -1);
          Invalidate();
        } else {
          // An accelerator of an item (with or without Alt).
          const Char c = Char(MapVirtualKeyW(UINT(key), MAPVK_VK_TO_CHAR));
          for (size_t i = 0; c && i < FItems.size(); ++i) {
            if (!Selectable(int(i)) || !IsAccel(c, FItems[i].MenuItem->Caption())) continue;
            FActiveItem = int(i);
            if (FItems[i].MenuItem->Count() > 0) {
              track = true;
            } else {
              LeaveMenuMode();
              ExecuteItem(int(i));
              if (!alive) return;
            }
            break;
          }
        }
        break;
      }
      case WM_SYSKEYUP:
      case WM_KEYUP:
      case WM_CHAR:
      case WM_SYSCHAR:
      case WM_MOUSEMOVE:
      case WM_NCMOUSEMOVE: break;  // dropped
      default:
        if (msg.message == CM_RELEASE) {
          // The form is released once the bar's code has unwound: the message goes back into
          // the queue after the loop.
          FInMenuLoop = false;
          FReleasePending = true;
          ended = msg;
          break;
        }
        DispatchMessageW(&msg);
        if (!alive) return;
        Refresh();
        break;
    }
  }
  FAlive = outer;
  FInMenuLoop = false;
  NotifyWinEvent(EVENT_SYSTEM_MENUEND, h, OBJID_MENU, CHILDID_SELF);
  if (!FMustActivateMenuItem && !FMustActivateSysMenu && !FMustActivateMDIChildSysMenu) LeaveMenuMode();
  else Invalidate();
  if (FReleasePending) {
    FReleasePending = false;
    PostMessageW(ended.hwnd, CM_RELEASE, ended.wParam, ended.lParam);
    return;
  }
  if (dispatchAfter) {
    // A non-client press on an item is not passed on: the item's own press started it.
    bool overItem = false;
    if (ended.message == WM_NCLBUTTONDOWN) {
      TRect wr;
      GetWindowRect(h, &wr);
      const TPoint p = LParamToPoint(ended.lParam);
      overItem = ItemAt(p.X - wr.Left - FBoundsRect.Left, p.Y - wr.Top - FBoundsRect.Top) >= 0;
    }
    if (!overItem) DispatchMessageW(&ended);
  }
  // Enter or Down on the highlighted system menu opens it now.
  if (openSysMenu && IsWindow(h)) TrackSystemMenu();
  if (openChildSysMenu && IsWindow(h)) TrackMDIChildSystemMenu();
}

void TkxMainMenuBarStyleHook::StepPastItems(int step) {
  const int first = NextItem(-1, 1), last = NextItem(int(FItems.size()), -1);
  const bool childSys = MDIIconShown();
  // The ring Right walks (Left the other way): the items, the form's system menu, the
  // maximised child's system menu, the items again. The active item stays while a system menu
  // is highlighted.
  if (FSysMenuActive) {
    FSysMenuActive = false;
    if (step > 0 && childSys) FMDIChildSysMenuActive = true;
    else FActiveItem = step > 0 ? first : last;
  } else if (FMDIChildSysMenuActive) {
    FMDIChildSysMenuActive = false;
    if (step < 0 && HasSystemMenu()) FSysMenuActive = true;
    else FActiveItem = step > 0 ? first : last;
  } else {
    const int next = NextItem(FActiveItem, step);
    if (next >= 0) FActiveItem = next;
    else if (step > 0 && HasSystemMenu()) FSysMenuActive = true;
    else if (childSys) FMDIChildSysMenuActive = true;
    else if (step < 0 && HasSystemMenu()) FSysMenuActive = true;
    else FActiveItem = step > 0 ? first : last;  // wraps
  }
}

void TkxMainMenuBarStyleHook::TrackSystemMenu() {
  FSysMenuActive = false;
  FSystemMenuTracking = true;
  TRect wr;
  GetWindowRect(Handle(), &wr);
  TPoint p{wr.Left + FBoundsRect.Left, wr.Top + FBoundsRect.Top};
  HMONITOR m1 = MonitorFromPoint(p, MONITOR_DEFAULTTONEAREST);
  HMONITOR m2 = MonitorFromPoint(TPoint{p.X + 50, p.Y}, MONITOR_DEFAULTTONEAREST);
  MONITORINFO mi;
  if (m1 != m2 && GetMonitorInfoW(m2, &mi)) p.X = mi.rcWork.Left;
  if (!PopUpSystemMenu(Handle(), p)) return;
  FSystemMenuTracking = false;
  if (IsWindow(Handle())) Invalidate();
}

bool TkxMainMenuBarStyleHook::PopUpSystemMenu(HWND window, TPoint p) {
  bool alive = true;
  bool* outer = FAlive;
  FAlive = &alive;
  gTrackingBar = this;
  FSelectFirstItem = false;
  FMenuHook = SetWindowsHookExW(WH_MSGFILTER, &TkxMenuBarFilter::Proc, nullptr, 0);
  SendMessageW(window, WM_POPUPSYSTEMMENU, 0, MAKELPARAM(WORD(p.X), WORD(p.Y)));
  if (!alive) return false;
  FAlive = outer;
  if (FMenuHook) UnhookWindowsHookEx(FMenuHook);
  FMenuHook = nullptr;
  gTrackingBar = nullptr;
  return true;
}

bool TkxMainMenuBarStyleHook::PerformPendingActivation() {
  if (FMustActivateMDIChildSysMenu) {
    FInMenuLoop = false;
    FMustActivateMDIChildSysMenu = false;
    TrackMDIChildSystemMenu();
    return true;
  }
  if (FMustActivateSysMenu) {
    FInMenuLoop = false;
    FMustActivateSysMenu = false;
    TrackSystemMenu();
    return true;
  }
  if (FMustActivateMenuItem) {
    FInMenuLoop = false;
    FMustActivateMenuItem = false;
    FMenuActive = true;
    ProcessMenuLoop(true);
    return true;
  }
  return false;
}

void TkxMainMenuBarStyleHook::KeyMenu(WPARAM key) {
  if (key == ' ') {
    TrackSystemMenu();
    return;
  }
  if (key && CheckHotKeyItem(WORD(key))) return;
  FMenuActive = true;
  FEnterWithKeyboard = true;
  MenuEnter(false);
}

void TkxMainMenuBarStyleHook::Deactivated() {
  FInMenuLoop = false;
  if (FMenuActive && !FMenuPush) LeaveMenuMode();
}

// ---- a maximised MDI child's icon and buttons ----------------------------------------------------------

namespace {
// The frame's visible, maximised child other than `going` (only the active child can be
// maximised; while the state is handed on the child gaining it may not be active yet).
HWND MaximizedChild(TCustomForm* form, HWND going) {
  if (!form || form->FormStyle() != fsMDIForm || !form->HandleAllocated()) return nullptr;
  HWND client = form->ClientHandle();
  if (!client || !IsWindow(client)) return nullptr;
  for (HWND h = GetWindow(client, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
    if (h != going && (GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_MDICHILD) && IsWindowVisible(h) && IsZoomed(h)) return h;
  return nullptr;
}
}  // namespace

void TkxMainMenuBarStyleHook::SetShowMDIButtons(bool v) {
  if (FShowMDIButtons == v) return;
  FShowMDIButtons = v;
  FHotMDIButton = FPressedMDIButton = FOldMDIHotButton = -1;
  if (!v) {
    FMDIChildSysMenuActive = false;
    for (TkxMDIButton& b : FMDIButtons) b.Rect = TRect();
  }
  Invalidate();
}

bool TkxMainMenuBarStyleHook::UpdateMDIButtons(HWND going) {
  const bool was = FShowMDIButtons;
  SetShowMDIButtons(MaximizedChild(Form(), going) != nullptr);
  return was != FShowMDIButtons;
}

HWND TkxMainMenuBarStyleHook::MDIChild() const { return FShowMDIButtons ? MaximizedChild(Form(), nullptr) : nullptr; }

bool TkxMainMenuBarStyleHook::ChildHasSystemMenu() const {
  HWND child = MDIChild();
  return child && (DWORD(GetWindowLongW(child, GWL_STYLE)) & WS_SYSMENU) != 0;
}

TRect TkxMainMenuBarStyleHook::MDIIconRect() const {
  if (!MDIIconShown()) return TRect();
  const int m = RowHeight();
  const TRect r(0, 0, m, m);
  if (!RightToLeft()) return r;
  const int w = FBoundsRect.Width();
  return TRect(w - m, 0, w, m);
}

bool TkxMainMenuBarStyleHook::MDIButtonEnabled(int index) const {
  HWND child = MDIChild();
  if (!child) return false;
  const DWORD style = DWORD(GetWindowLongW(child, GWL_STYLE));
  switch (FMDIButtons[index].Kind) {
    case mbkMinimize: return (style & WS_MINIMIZEBOX) != 0;
    case mbkRestore: return true;
    case mbkClose: {
      // A system menu whose close command is greyed closes nothing.
      HMENU sys = (style & WS_SYSMENU) ? GetSystemMenu(child, false) : nullptr;
      return !sys || !(GetMenuState(sys, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED);
    }
  }
  return false;
}

int TkxMainMenuBarStyleHook::MDIButtonAt(int X, int Y) const {
  if (!FShowMDIButtons) return -1;
  for (int i = 0; i < 3; ++i)
    if (FMDIButtons[i].Rect.Contains(TPoint{X, Y})) return MDIButtonEnabled(i) ? i : -1;
  return -1;
}

void TkxMainMenuBarStyleHook::LayoutMDIButtons(int width, int height) {
  if (!FShowMDIButtons) return;
  const int m = RowHeight();
  // From the right end of the last row leftwards: close, restore, minimise.
  for (int i = 0; i < 3; ++i) FMDIButtons[i].Rect = TRect(width - (i + 1) * m, height - m, width - i * m, height);
}

void TkxMainMenuBarStyleHook::PaintMDIParts(HDC dc) {
  TCustomStyleServices* style = FFormHook->StyleServices();
  const int dpi = Dpi();
  HWND child = MDIChild();
  if (!child) return;
  if (MDIIconShown()) {
    const TRect square = MDIIconRect();
    // The keyboard's highlight, or the child's system menu open, shows on the square.
    if (FMDIChildSysMenuActive || FMDIChildSystemMenuTracking)
      style->DrawElement(dc, GetElementDetails(FMDIChildSystemMenuTracking ? tmMenuBarItemPushed : tmMenuBarItemHot),
                         square, nullptr, dpi);
    HICON icon = reinterpret_cast<HICON>(SendMessageW(child, WM_GETICON, ICON_SMALL, 0));
    if (!icon) icon = reinterpret_cast<HICON>(SendMessageW(child, WM_GETICON, ICON_BIG, 0));
    if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrW(child, GCLP_HICONSM));
    if (!icon) icon = LoadIconW(nullptr, IDI_APPLICATION);
    int cx = GetSystemMetricsForDpi(SM_CXSMICON, UINT(dpi)), cy = GetSystemMetricsForDpi(SM_CYSMICON, UINT(dpi));
    if (cx <= 0 || cy <= 0) {
      cx = GetSystemMetricsForDpi(SM_CXICON, UINT(dpi));
      cy = GetSystemMetricsForDpi(SM_CYICON, UINT(dpi));
    }
    cx = std::min(cx, square.Width());
    cy = std::min(cy, square.Height());
    // Centred in the row's square: (2, 2) at 100 %, and as crisp at any density.
    DrawIconEx(dc, square.Left + (square.Width() - cx) / 2, square.Top + (square.Height() - cy) / 2, icon, cx, cy, 0,
               nullptr, DI_NORMAL);
  }
  static constexpr TThemedWindow kNormal[3] = {twMDICloseButtonNormal, twMDIRestoreButtonNormal, twMDIMinButtonNormal};
  // The element drawn at the window's density (the style's vectors), not a 100 % bitmap
  // enlarged: the glyphs keep whole device pixels at every scale.
  for (int i = 0; i < 3; ++i) {
    TkxMDIButton& b = FMDIButtons[i];
    // The element families run normal, hot, pushed, disabled.
    int state = 0;
    if (!MDIButtonEnabled(i)) state = 3;
    else if (FHotMDIButton == i && FPressedMDIButton == i) state = 2;
    else if (FHotMDIButton == i) state = 1;
    b.Element = int(kNormal[i]) + state;
    style->DrawElement(dc, GetElementDetails(TThemedWindow(b.Element)), b.Rect, nullptr, dpi);
  }
}

void TkxMainMenuBarStyleHook::TrackMDIChildSystemMenu() {
  HWND child = MDIChild();
  if (!child || !ChildHasSystemMenu()) return;
  FSysMenuActive = false;
  FMDIChildSysMenuActive = false;
  FMDIChildSystemMenuTracking = true;
  Invalidate();
  // Below the bar's left end (its right end in right-to-left reading), as the icon stands.
  TRect wr;
  GetWindowRect(Handle(), &wr);
  const TRect square = MDIIconRect();
  TPoint p{wr.Left + FBoundsRect.Left + square.Left, wr.Top + FBoundsRect.Bottom};
  if (!PopUpSystemMenu(child, p)) return;
  FMDIChildSystemMenuTracking = false;
  if (IsWindow(Handle())) Invalidate();
}

}  // namespace kx
