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

// The one layout rule of the bar: items side by side, an item passing `width` starts the next
// row unless it starts one already. Returns the number of rows (at least one).
int LayoutRows(const std::vector<int>& widths, int width, int m, std::vector<TRect>& rects) {
  rects.assign(widths.size(), TRect());
  int x = 0, y = 0, rows = 1;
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
  return rows;
}

// The items' widths measured with the menu font of the style at `dpi`.
std::vector<int> MeasureItems(TCustomForm* form, TCustomStyleServices* style, int dpi,
                              std::vector<TMenuItem*>& items) {
  items.clear();
  std::vector<int> widths;
  if (!form || !form->Menu()) return widths;
  TMenuItem* root = form->Menu()->Items();
  HDC dc = CreateCompatibleDC(nullptr);
  TFinally freeDC([dc] { DeleteDC(dc); });
  TSavedDC saved(dc);
  SelectObject(dc, StyleFontHandle(style, sfkMenu, dpi));
  for (int i = 0; i < root->Count(); ++i) {
    items.push_back(root->Items(i));
    widths.push_back(ItemWidth(dc, root->Items(i), dpi));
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
    int target = -1;
    bool sysMenu = false;
    if (bar->FSystemMenuTracking) {
      target = key == VK_RIGHT ? bar->NextItem(-1, 1) : bar->NextItem(count, -1);
    } else {
      target = bar->NextItem(bar->FActiveItem, key == VK_RIGHT ? 1 : -1);
      if (target < 0) sysMenu = bar->HasSystemMenu();
    }
    if (target < 0 && !sysMenu) return false;
    bar->FMustActivateMenuItem = target >= 0;
    bar->FMustActivateSysMenu = sysMenu;
    if (target >= 0) bar->FActiveItem = target;
    bar->FEnterWithKeyboard = true;
    Repost(bar);
    return true;
  }

  // The pointer over another bar item while a drop-down is open: that item's drop-down.
  static bool Move(TkxMainMenuBarStyleHook* bar, TPoint screen) {
    if (bar->FMustActivateMenuItem || bar->FMustActivateSysMenu || bar->FSystemMenuTracking) return false;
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
  return form->Menu()->Items()->Count() > 0;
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
  LayoutRows(widths, width, RowHeight(), rects);
  FItems.clear();
  for (size_t i = 0; i < items.size(); ++i) FItems.push_back({int(i), items[i], rects[i]});
  if (RightToLeft()) {
    for (TkxMenuBarItem& it : FItems)
      if (!it.ItemRect.IsEmpty()) it.ItemRect = TRect(width - it.ItemRect.Right, it.ItemRect.Top, width - it.ItemRect.Left, it.ItemRect.Bottom);
    return;
  }
  // Items the system menu marks right-justified move to the right end of their row.
  HMENU bar = Form() && Form()->Menu() ? Form()->Menu()->Handle() : nullptr;
  int right = width, row = -1;
  for (int i = int(FItems.size()) - 1; i >= 0; --i) {
    TkxMenuBarItem& it = FItems[size_t(i)];
    if (it.ItemRect.IsEmpty() || !bar) continue;
    MENUITEMINFOW info;
    info.fMask = MIIM_FTYPE;
    const int pos = it.MenuItem->Parent() ? it.MenuItem->MenuIndex() : -1;
    if (pos < 0 || !GetMenuItemInfoW(bar, UINT(pos), true, &info) || !(info.fType & MFT_RIGHTJUSTIFY)) continue;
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
  return LayoutRows(widths, AWidth, m, rects) * m;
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
  const bool hot = active && !FMenuPush && !FSysMenuActive;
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
}

void TkxMainMenuBarStyleHook::MouseDown(int X, int Y) {
  FActiveItem = ItemAt(X, Y);
  if (FActiveItem >= 0) MenuEnter(true);
}

void TkxMainMenuBarStyleHook::MouseUp(int X, int Y) {
  const int index = ItemAt(X, Y);
  FActiveItem = index;
  if (index < 0) return;
  Invalidate();
  if (FItems[size_t(index)].MenuItem->Count() == 0) ExecuteItem(index);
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
  } else if (!FMustActivateMenuItem && !FMustActivateSysMenu) {
    FMenuActive = true;
    FActiveItem = index;
  }
  if (IsWindow(h)) Invalidate();
}

// ---- menu mode ---------------------------------------------------------------------------------------------

void TkxMainMenuBarStyleHook::MenuEnter(bool ATrackMenu) {
  HideCaret(nullptr);
  FSysMenuActive = false;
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
  MSG ended{};
  while (FInMenuLoop) {
    if (track) {
      track = false;
      TrackMenuItem(FActiveItem);
      if (!alive || !IsWindow(h)) return;
      if (!FMenuActive || FMustActivateMenuItem || FMustActivateSysMenu) break;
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
          if (FSysMenuActive) {
            FInMenuLoop = false;
            openSysMenu = true;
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
          const int step = key == VK_RIGHT ? 1 : -1;
          int next = FSysMenuActive ? -1 : NextItem(FActiveItem, step);
          if (FSysMenuActive) {
            next = step > 0 ? NextItem(-1, 1) : NextItem(int(FItems.size()), -1);
            FSysMenuActive = false;
          } else if (next < 0 && HasSystemMenu()) {
            FSysMenuActive = true;
            next = FActiveItem;
          } else if (next < 0) {
            next = step > 0 ? NextItem(-1, 1) : NextItem(int(FItems.size()), -1);  // wraps
          }
          FActiveItem = next;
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
  if (!FMustActivateMenuItem && !FMustActivateSysMenu) LeaveMenuMode();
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
  bool alive = true;
  bool* outer = FAlive;
  FAlive = &alive;
  gTrackingBar = this;
  FSelectFirstItem = false;
  FMenuHook = SetWindowsHookExW(WH_MSGFILTER, &TkxMenuBarFilter::Proc, nullptr, 0);
  SendMessageW(Handle(), WM_POPUPSYSTEMMENU, 0, MAKELPARAM(WORD(p.X), WORD(p.Y)));
  if (!alive) return;
  FAlive = outer;
  if (FMenuHook) UnhookWindowsHookEx(FMenuHook);
  FMenuHook = nullptr;
  gTrackingBar = nullptr;
  FSystemMenuTracking = false;
  if (IsWindow(Handle())) Invalidate();
}

bool TkxMainMenuBarStyleHook::PerformPendingActivation() {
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

}  // namespace kx
