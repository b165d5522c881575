// The styled main menu bar: TkxMainMenuBarStyleHook lays out, paints and runs a form's main menu
// inside a frame a form style hook paints in the style (which then no longer shows the window
// manager's own bar). The form style hook that carries it creates it for a form with a main
// menu, gives it its bounds (window coordinates, below the caption), reserves GetMenuHeight in
// WM_NCCALCSIZE, calls Paint from its frame painting, routes the non-client mouse over the bar
// (MouseMove, MouseDown, MouseUp, in bar coordinates; (-1, -1) when the mouse left the bar),
// performs the pending activations at the next non-client left press
// (PerformPendingActivation), hands it SC_KEYMENU (KeyMenu) and ends its menu mode when the
// form loses the activation.
//
// Rows: items stand side by side; an item that would pass the right edge starts a new row,
// except that an item which already starts a row never wraps (an item wider than the window
// keeps its row, and no empty row is reserved). GetMenuHeight and Paint share that one layout.
// The items are those of the form's main menu with a merged menu's among them
// (TMenuItem::MergedItems).
//
// MDI frames: while the frame's client holds a maximised child (ShowMDIButtons), the child's
// icon stands at the bar's top-left in a square of one row's height (the first row's items
// start after it; a press opens the child's system menu) and its minimise, restore and close
// buttons, each one row square, at the right end of the last row (a row of their own when the
// last row has no room left for them). The buttons are the style's MDI button elements drawn
// at the window's density, so they stay crisp at every scale. In right-to-left reading the
// whole bar is mirrored. The keyboard's highlight moves from the items on to the form's system
// menu, then to the child's, then back to the items (Left: the other way round).
#pragma once
#include <vector>

#include "host/win/WinTypes.h"

namespace vcl {
class TCanvas;
class TCustomForm;
class TMenuItem;
class TStyleHookBase;
struct TAccessibleInfo;
}  // namespace vcl

namespace kx {

// One item of the bar: its place in the list, its menu item and its rectangle (bar coordinates;
// empty for an item that takes no room).
struct TkxMenuBarItem {
  int Index = 0;                       // the position among the bar's items
  vcl::TMenuItem* MenuItem = nullptr;  // the main menu's item (or the merged menu's)
  vcl::TRect ItemRect;                 // where it is drawn and hit
};

// The buttons of a maximised MDI child on the bar, from the right end leftwards.
enum TkxMDIButtonKind { mbkClose, mbkRestore, mbkMinimize };
// A maximised MDI child's button on the bar: its kind, its state's element and its rectangle
// (bar coordinates).
struct TkxMDIButton {
  TkxMDIButtonKind Kind = mbkClose;  // which command it sends the child
  int Element = 0;                   // the TThemedWindow element of its current state
  vcl::TRect Rect;                   // where it is drawn and hit (empty while not shown)
};

// The bar's height for a form's main menu at a window width: one row (the menu metric at the
// window's density) per row the layout needs; 0 when the form shows no bar (no main menu with
// a visible item, or a child form). The form style hook sizes its non-client area with it.
int GetMainMenuBarHeight(vcl::TCustomForm* form, int width);

// The menu bar a styled form's frame carries (see the file's comment for who calls what).
class TkxMainMenuBarStyleHook {
 public:
  // formHook: the form style hook carrying the bar (its window is the form's).
  explicit TkxMainMenuBarStyleHook(vcl::TStyleHookBase* formHook);
  ~TkxMainMenuBarStyleHook();
  TkxMainMenuBarStyleHook(const TkxMainMenuBarStyleHook&) = delete;
  TkxMainMenuBarStyleHook& operator=(const TkxMainMenuBarStyleHook&) = delete;

  // Whether a form gets a bar: a main menu with items (its own or merged ones), not a child
  // form, and not a menu that merges into the main form's (AutoMerge).
  static bool FormHasMenuBar(vcl::TCustomForm* form);

  // The bar's rectangle in the form's window coordinates, set by the form style hook.
  vcl::TRect BoundsRect() const { return FBoundsRect; }
  void SetBoundsRect(const vcl::TRect& r) { FBoundsRect = r; }
  // Whether the bar's own message loop (menu mode) is running; clearing it ends the loop at its
  // next message.
  bool InMenuLoop() const { return FInMenuLoop; }
  void SetInMenuLoop(bool v) { FInMenuLoop = v; }
  // Whether menu mode was entered from the keyboard (Alt or F10), so the highlight follows the
  // arrow keys and accelerators are underlined.
  bool EnterWithKeyboard() const { return FEnterWithKeyboard; }
  void SetEnterWithKeyboard(bool v) { FEnterWithKeyboard = v; }
  // Whether menu mode is on: an item is highlighted or its drop-down is open.
  bool MenuActive() const { return FMenuActive; }
  void SetMenuActive(bool v) { FMenuActive = v; }
  // Whether an item's drop-down is being opened or tracked (the item is drawn pressed).
  bool MenuPush() const { return FMenuPush; }
  // Whether the mouse was last seen over the bar.
  bool MouseInMainMenu() const { return FMouseInMainMenu; }
  // The activations PerformPendingActivation performs at the next non-client press: the form's
  // system menu, or the drop-down of ActiveItem.
  bool MustActivateSysMenu() const { return FMustActivateSysMenu; }
  void SetMustActivateSysMenu(bool v) { FMustActivateSysMenu = v; }
  bool MustActivateMenuItem() const { return FMustActivateMenuItem; }
  void SetMustActivateMenuItem(bool v) { FMustActivateMenuItem = v; }
  bool MustActivateMDIChildSysMenu() const { return FMustActivateMDIChildSysMenu; }
  void SetMustActivateMDIChildSysMenu(bool v) { FMustActivateMDIChildSysMenu = v; }
  // Whether the maximised MDI child's icon and buttons are shown. Setting it resets the hot and
  // pressed buttons and repaints; UpdateMDIButtons sets it from the frame's children.
  bool ShowMDIButtons() const { return FShowMDIButtons; }
  void SetShowMDIButtons(bool v);
  // Shows the buttons exactly while the frame's client holds a visible, maximised child other
  // than `going` (a child being hidden or destroyed). True when ShowMDIButtons changed.
  bool UpdateMDIButtons(vcl::HWND going = nullptr);
  // The maximised child the icon and buttons stand for (nullptr when they are not shown).
  vcl::HWND MDIChild() const;
  // The buttons as the last paint left them (close, restore, minimise; empty rectangles while
  // not shown), and the hot and pressed one (-1 for none).
  const TkxMDIButton& MDIButton(int index) const { return FMDIButtons[index]; }
  int HotMDIButton() const { return FHotMDIButton; }
  int PressedMDIButton() const { return FPressedMDIButton; }
  // The child's icon square (bar coordinates; empty when not shown).
  vcl::TRect MDIIconRect() const;
  // Whether the keyboard's highlight is on the maximised child's system menu.
  bool MDIChildSysMenuActive() const { return FMDIChildSysMenuActive; }
  // Whether the keyboard's highlight is on the system menu (left of the first item) rather than
  // on an item.
  bool SysMenuActive() const { return FSysMenuActive; }
  // The highlighted item (an index into Items); -1 for none.
  int ActiveItem() const { return FActiveItem; }

  // The items as the last layout left them.
  const std::vector<TkxMenuBarItem>& Items() const { return FItems; }
  // The bar's height for a window of that width (one menu row for a form without a menu).
  int GetMenuHeight(int AWidth);
  // The menu row height m at the window's density.
  int RowHeight() const;
  // Draws the bar's background and items onto the form's frame canvas (window coordinates).
  void Paint(vcl::TCanvas& canvas);
  // Asks the form style hook to repaint the frame, the bar with it.
  void Invalidate();

  // The non-client mouse in bar coordinates ((-1, -1) when it left the bar): a move highlights
  // the item under it, a press opens its drop-down, a release over an item without a submenu
  // runs its click.
  void MouseMove(int X, int Y);
  void MouseDown(int X, int Y);
  void MouseUp(int X, int Y);
  // Menu mode: with ATrackMenu the active item's drop-down opens at once; without, the first
  // enabled, visible item is highlighted and the keyboard moves on from it.
  void MenuEnter(bool ATrackMenu);
  // Runs menu mode's message loop until it ends (Escape, a click elsewhere, an item run, the
  // form deactivated or freed); nothing when the loop already runs.
  void ProcessMenuLoop(bool ATrackMenu);
  // An accelerator typed with Alt: true when an item took it.
  bool CheckHotKeyItem(vcl::WORD ACharCode);
  // The form's system menu beneath the bar's left end (message 0x313 to the form).
  void TrackSystemMenu();
  // The maximised MDI child's system menu below the bar's left end (message 0x313 to the child).
  void TrackMDIChildSystemMenu();

  // What the form style hook calls: at a non-client left press, the pending activation (the
  // form's system menu, or the drop-down of the item the keyboard or the mouse moved to); true
  // when one was performed and the press is consumed.
  bool PerformPendingActivation();
  // SC_KEYMENU: Space opens the system menu, anything else enters menu mode from the keyboard.
  void KeyMenu(vcl::WPARAM key);
  // The form lost the activation: menu mode ends.
  void Deactivated();
  // Fills `bar` (the description of the form's menu bar, bounds on the screen) with the items
  // as this bar lays them out: their bounds, states and a "click" that opens an item's
  // drop-down, or runs a command item, as a click of the mouse does.
  void DescribeItems(vcl::TAccessibleInfo& bar);

  // The bar whose drop-down is being tracked and the menu item last highlighted in it (nullptr
  // otherwise); both are cleared when either is destroyed.
  static TkxMainMenuBarStyleHook* TrackingBar();
  static vcl::TMenuItem* TrackingItem();

 private:
  friend struct TkxMenuBarFilter;
  // Sends `window` the system-menu message for screen point `p` inside the bar's message
  // filter; false when the bar was freed meanwhile.
  bool PopUpSystemMenu(vcl::HWND window, vcl::TPoint p);
  vcl::TCustomForm* Form() const;
  vcl::HWND Handle() const;
  int Dpi() const;
  bool RightToLeft() const;
  bool HasSystemMenu() const;
  void BuildItems(int width);
  // The items again from the live menu (handlers may add or free items at any dispatch).
  void Refresh();
  int ItemAt(int X, int Y) const;
  int MDIButtonAt(int X, int Y) const;
  bool MDIButtonEnabled(int index) const;
  bool ChildHasSystemMenu() const;
  bool MDIIconShown() const { return FShowMDIButtons && ChildHasSystemMenu(); }
  void LayoutMDIButtons(int width, int height);
  void PaintMDIParts(vcl::HDC dc);
  // The keyboard's highlight one step on past the items: Right from the last item (or from a
  // system menu), Left from the first.
  void StepPastItems(int step);
  bool Selectable(int index) const;
  int NextItem(int from, int step) const;
  void TrackMenuItem(int index);
  void LeaveMenuMode();
  void ExecuteItem(int index);
  void DrawItem(vcl::HDC dc, const TkxMenuBarItem& item);

  vcl::TStyleHookBase* FFormHook;
  vcl::TRect FBoundsRect;
  std::vector<TkxMenuBarItem> FItems;
  bool FMenuActive = false;
  bool FMenuPush = false;
  int FActiveItem = -1;
  int FOldActiveItem = -1;
  bool FMouseInMainMenu = false;
  vcl::TPoint FOldCursorPos{-1, -1};
  bool FEnterWithKeyboard = false;
  bool FInMenuLoop = false;
  bool FSystemMenuTracking = false;
  bool FMDIChildSystemMenuTracking = false;
  bool FShowMDIButtons = false;
  int FHotMDIButton = -1;
  int FPressedMDIButton = -1;
  int FOldMDIHotButton = -1;
  TkxMDIButton FMDIButtons[3] = {{mbkClose, 0, {}}, {mbkRestore, 0, {}}, {mbkMinimize, 0, {}}};
  bool FMustActivateSysMenu = false;
  bool FMustActivateMenuItem = false;
  bool FMustActivateMDIChildSysMenu = false;
  bool FSysMenuActive = false;
  bool FMDIChildSysMenuActive = false;
  vcl::HHOOK FMenuHook = nullptr;
  bool FSelectFirstItem = false;
  bool FReleasePending = false;  // CM_RELEASE ended the loop: posted again once it unwound
  bool* FAlive = nullptr;        // cleared by the destructor (a handler freed the form)
};

}  // namespace kx
