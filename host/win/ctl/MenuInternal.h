// Internal structures of menus, shared by the menu sources only.
#pragma once
#include <memory>
#include <vector>

#include "host/win/ctl/MenuBitmaps.h"
#include "host/win/ctl/Menus.h"

namespace vcl {

namespace menus {

struct Item {
  UINT Type = MFT_STRING;  // MFT_ bits
  UINT State = 0;          // MFS_ bits
  UINT Id = 0;
  HMENU SubMenu = nullptr;
  HBITMAP CheckedBitmap = nullptr;
  HBITMAP UncheckedBitmap = nullptr;
  ULONG_PTR Data = 0;
  String Text;
  HBITMAP Bitmap = nullptr;
  // HBMMENU_CALLBACK: the bitmap's size as the owner gave it and the density it was asked at.
  TSize OwnerBitmapSize;
  UINT OwnerBitmapDpi = 0;

  bool Separator() const { return (Type & MFT_SEPARATOR) != 0; }
  bool Disabled() const { return (State & MFS_DISABLED) != 0; }
  bool Grayed() const { return (State & MF_GRAYED) != 0; }
  bool OwnerDraw() const { return (Type & MFT_OWNERDRAW) != 0; }
};

struct Level;

}  // namespace menus

struct MenuObject {
  bool Bar = false;  // CreateMenu rather than CreatePopupMenu
  std::vector<menus::Item> Items;
  DWORD Style = 0;
  UINT MaxHeight = 0;
  HBRUSH Background = nullptr;
  DWORD HelpId = 0;
  ULONG_PTR Data = 0;
  TMenuImageSource Images;
  menus::Level* Shown = nullptr;  // the open menu window showing it
};

namespace menus {

MenuObject* LiveMenu(HMENU menu);  // nullptr for destroyed or made-up handles
// The item addressed by command (searching sub-menus; *owner receives the menu holding it) or
// by position; nullptr when absent.
Item* FindItem(MenuObject* menu, UINT item, bool byPosition, MenuObject** owner = nullptr, int* pos = nullptr);
// The accelerator character of a caption ("&x"; "&&" is a literal ampersand), 0 for none.
Char Accelerator(const String& text);
// Case-insensitive comparison of single characters (ASCII, Latin-1, Greek, Cyrillic).
Char FoldChar(Char c);
// An open menu window shows the change (relayout, repaint).
void MenuChanged(MenuObject* menu);

// One open menu window of the menu being tracked.
struct Level {
  HMENU Menu = nullptr;
  HWND Window = nullptr;
  HWND Owner = nullptr;
  int Index = 0;        // 0 for the top-level menu
  int ParentItem = -1;  // the item of the level below whose sub-menu this is
  int Hot = -1;
  UINT Dpi = 96;
  bool Notify = true;
  bool ShowAccel = false;
  // Layout (client coordinates) and metrics at Dpi.
  std::vector<TRect> Rects;
  std::vector<TMenuItemImage> Images;
  TSize Size;
  int Border = 3;
  int Gutter = 28;
  int TextLeft = 32;
  int ArrowWidth = 20;
  int ShortcutRight = 0;  // right edge of the shortcut column (client coordinates)
  HFONT Font = nullptr;
  HFONT BoldFont = nullptr;
};

// Layout of a level: sends WM_MEASUREITEM for owner-drawn items; sets Rects and Size.
void LayoutLevel(Level& level);
// Default painting of a level's window.
void PaintLevel(Level& level, HDC dc);
// Invalidates one item of a level's window.
void InvalidateItem(Level& level, int index);
// The level showing a menu window, or nullptr.
Level* LevelOfWindow(HWND hwnd);
void RegisterLevelWindow(Level& level);
void UnregisterLevelWindow(Level& level);
// The item of a level at a point in its client coordinates, -1 for none.
int ItemAt(const Level& level, TPoint client);
// Called by the menu window procedure.
void TrackerOnTimer(Level& level, UINT_PTR id);
void TrackerCancel();
void TrackerSelect(Level& level, int index);
// Chooses item `index` of the level as Enter does on it.
void TrackerChoose(Level& level, int index);
void TrackerMouseAtCursor();
void TrackerCaptureLost(HWND hwnd);

// TrackPopupMenuEx, WM_INITMENU carrying `initMenu` (a window's bar when one of its items opens).
int Track(HMENU menu, HMENU initMenu, UINT flags, int x, int y, HWND owner, const TPMPARAMS* params);
// The menu font at a density (kept for the process's lifetime).
HFONT MenuFont(UINT dpi, bool bold);
// Copies a bitmap's top left z.cx x z.cy pixels to (x, y).
void DrawBitmap(HDC dc, HBITMAP b, int x, int y, TSize z);
// An item's own bitmap drawn into `box` (see MenuBitmaps.h).
inline void DrawItemBitmap(HDC dc, const Item& it, const TRect& box, UINT dpi, ItemLook look) {
  DrawItemBitmap(dc, it.Bitmap, it.Data, box, dpi, look);
}
// The fill and frame of a highlighted item.
constexpr COLORREF kHotFill = RGB(0xCC, 0xE8, 0xFF);
constexpr COLORREF kHotFrame = RGB(0x99, 0xD1, 0xFF);

// Item bitmaps including HBMMENU_CALLBACK ones, which the menu's owner measures
// (WM_MEASUREITEM: itemWidth and itemHeight) and draws (WM_DRAWITEM: rcItem the bitmap's box,
// hwndItem the menu). MeasureItemBitmap asks the owner again when `again` or at a new density
// and keeps the answer in the item; KnownItemBitmapSize answers the kept size.
enum class TAskAgain { No, Yes };
TSize MeasureItemBitmap(HWND owner, Item& it, UINT dpi, TAskAgain again);
TSize KnownItemBitmapSize(const Item& it, UINT dpi);
struct TItemBitmapDraw {
  HWND Owner = nullptr;
  HMENU Menu = nullptr;
  UINT Dpi = 96;
  ItemLook Look = ItemLook::Normal;
  UINT OwnerDrawState = 0;  // ODS_ bits for the owner
};
void DrawItemBitmapOf(HDC dc, const Item& it, const TRect& box, const TItemBitmapDraw& how);

constexpr UINT_PTR kHoverTimer = 1;
// The deepest nesting of sub-menus a menu tree may have (levels, the outermost menu included).
constexpr int kMaxMenuDepth = 30;

}  // namespace menus

}  // namespace vcl
