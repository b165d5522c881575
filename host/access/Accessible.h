// Accessible objects: what every window tells an assistive technology (screen reader,
// magnifier, voice control, UI test tool) about itself. Roles and states have the shape MSAA
// gives them; a window is asked with WM_GETOBJECT (lParam OBJID_KXINFO, wParam the
// TAccessibleInfo being filled), after the standard description of its class has been filled
// in (host/access/StdAccessible.cpp), so native classes, the framework and the library's
// controls each amend what they know better.
//
// A TAccessible is a weak handle: it names a window by a serial number that is never reused and
// a path of element indices below it. Every question describes the window afresh; once the
// window is destroyed (or the element is gone) the handle is defunct and answers nothing.
#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "host/win/WinTypes.h"

namespace vcl {

// ---- Roles (MSAA's ROLE_SYSTEM_* values) -----------------------------------------------------
using TAccRole = DWORD;
constexpr TAccRole ROLE_SYSTEM_TITLEBAR = 0x01;
constexpr TAccRole ROLE_SYSTEM_MENUBAR = 0x02;
constexpr TAccRole ROLE_SYSTEM_SCROLLBAR = 0x03;
constexpr TAccRole ROLE_SYSTEM_ALERT = 0x08;
constexpr TAccRole ROLE_SYSTEM_WINDOW = 0x09;
constexpr TAccRole ROLE_SYSTEM_CLIENT = 0x0A;
constexpr TAccRole ROLE_SYSTEM_MENUPOPUP = 0x0B;
constexpr TAccRole ROLE_SYSTEM_MENUITEM = 0x0C;
constexpr TAccRole ROLE_SYSTEM_TOOLTIP = 0x0D;
constexpr TAccRole ROLE_SYSTEM_APPLICATION = 0x0E;
constexpr TAccRole ROLE_SYSTEM_PANE = 0x10;
constexpr TAccRole ROLE_SYSTEM_DIALOG = 0x12;
constexpr TAccRole ROLE_SYSTEM_GROUPING = 0x14;
constexpr TAccRole ROLE_SYSTEM_SEPARATOR = 0x15;
constexpr TAccRole ROLE_SYSTEM_TOOLBAR = 0x16;
constexpr TAccRole ROLE_SYSTEM_STATUSBAR = 0x17;
constexpr TAccRole ROLE_SYSTEM_TABLE = 0x18;
constexpr TAccRole ROLE_SYSTEM_COLUMNHEADER = 0x19;
constexpr TAccRole ROLE_SYSTEM_ROW = 0x1C;
constexpr TAccRole ROLE_SYSTEM_CELL = 0x1D;
constexpr TAccRole ROLE_SYSTEM_LINK = 0x1E;
constexpr TAccRole ROLE_SYSTEM_LIST = 0x21;
constexpr TAccRole ROLE_SYSTEM_LISTITEM = 0x22;
constexpr TAccRole ROLE_SYSTEM_OUTLINE = 0x23;
constexpr TAccRole ROLE_SYSTEM_OUTLINEITEM = 0x24;
constexpr TAccRole ROLE_SYSTEM_PAGETAB = 0x25;
constexpr TAccRole ROLE_SYSTEM_PROPERTYPAGE = 0x26;
constexpr TAccRole ROLE_SYSTEM_GRAPHIC = 0x28;
constexpr TAccRole ROLE_SYSTEM_STATICTEXT = 0x29;
constexpr TAccRole ROLE_SYSTEM_TEXT = 0x2A;
constexpr TAccRole ROLE_SYSTEM_PUSHBUTTON = 0x2B;
constexpr TAccRole ROLE_SYSTEM_CHECKBUTTON = 0x2C;
constexpr TAccRole ROLE_SYSTEM_RADIOBUTTON = 0x2D;
constexpr TAccRole ROLE_SYSTEM_COMBOBOX = 0x2E;
constexpr TAccRole ROLE_SYSTEM_PROGRESSBAR = 0x30;
constexpr TAccRole ROLE_SYSTEM_SLIDER = 0x33;
constexpr TAccRole ROLE_SYSTEM_SPINBUTTON = 0x34;
constexpr TAccRole ROLE_SYSTEM_BUTTONMENU = 0x39;
constexpr TAccRole ROLE_SYSTEM_PAGETABLIST = 0x3C;
constexpr TAccRole ROLE_SYSTEM_SPLITBUTTON = 0x3E;

// The role's name as a screen reader speaks it ("push button", "list item", ...); "unknown"
// for a value not listed above.
const char* AccRoleName(TAccRole role);

// ---- States ----------------------------------------------------------------------------------
// The low 32 bits are MSAA's STATE_SYSTEM_* flags (UNAVAILABLE, PRESSED, HOTTRACKED, INVISIBLE
// and OFFSCREEN come from host/win/WinTypes.h); the high bits carry what MSAA has no flag for.
using TAccStates = std::uint64_t;
constexpr TAccStates STATE_SYSTEM_SELECTED = 0x00000002;
constexpr TAccStates STATE_SYSTEM_FOCUSED = 0x00000004;
constexpr TAccStates STATE_SYSTEM_CHECKED = 0x00000010;
constexpr TAccStates STATE_SYSTEM_MIXED = 0x00000020;
constexpr TAccStates STATE_SYSTEM_READONLY = 0x00000040;
constexpr TAccStates STATE_SYSTEM_DEFAULT = 0x00000100;
constexpr TAccStates STATE_SYSTEM_EXPANDED = 0x00000200;
constexpr TAccStates STATE_SYSTEM_COLLAPSED = 0x00000400;
constexpr TAccStates STATE_SYSTEM_SIZEABLE = 0x00020000;
constexpr TAccStates STATE_SYSTEM_FOCUSABLE = 0x00100000;
constexpr TAccStates STATE_SYSTEM_SELECTABLE = 0x00200000;
constexpr TAccStates STATE_SYSTEM_MULTISELECTABLE = 0x01000000;
constexpr TAccStates STATE_SYSTEM_PROTECTED = 0x20000000;
constexpr TAccStates STATE_SYSTEM_HASPOPUP = 0x40000000;
constexpr TAccStates STATE_KX_VISIBLE = 1ull << 32;     // shown by its own flag (ancestors aside)
constexpr TAccStates STATE_KX_EDITABLE = 1ull << 33;
constexpr TAccStates STATE_KX_MULTILINE = 1ull << 34;
constexpr TAccStates STATE_KX_MODAL = 1ull << 35;
constexpr TAccStates STATE_KX_ACTIVE = 1ull << 36;      // the active top-level window
constexpr TAccStates STATE_KX_CHECKABLE = 1ull << 37;   // has a checked or pressed state
constexpr TAccStates STATE_KX_EXPANDABLE = 1ull << 38;

// lParam of WM_GETOBJECT asking a window to amend the description in wParam
// (TAccessibleInfo*). A window that knows nothing better leaves it as it is.
constexpr LPARAM OBJID_KXINFO = LPARAM(-40);

// Action names, as clients show them.
inline constexpr const Char* ACC_ACTION_CLICK = u"click";
inline constexpr const Char* ACC_ACTION_PRESS = u"press";
inline constexpr const Char* ACC_ACTION_TOGGLE = u"toggle";
inline constexpr const Char* ACC_ACTION_EXPAND = u"expand or collapse";
inline constexpr const Char* ACC_ACTION_OPEN = u"open";
inline constexpr const Char* ACC_ACTION_SELECT = u"select";

struct TAccAction {
  String Name;
  std::function<void()> Invoke;  // runs on the UI thread, while the window is alive
};

// The text of an editable or static text object.
struct TAccText {
  bool Present = false;
  String Text;
  int Caret = -1;     // offset in UTF-16 units; -1 without a caret
  int SelStart = 0;   // selection [SelStart, SelEnd)
  int SelEnd = 0;
  std::function<void(const String&)> Replace;  // set the whole contents (editable only)
  std::function<void(int, int)> Select;        // set the selection (start, end)
  // The box the character at an offset is shown in, in screen pixels (empty where it is not
  // shown); null where the object cannot tell.
  std::function<TRect(int)> CharBounds;
  // The offsets at which the lines shown begin (the first 0), for an object that wraps its
  // text; null: lines end at their breaks.
  std::function<std::vector<int>()> LineStarts;
};

// A value in a range (scroll bars, spin buttons, track bars, progress).
struct TAccValue {
  bool Present = false;
  double Current = 0;
  double Minimum = 0;
  double Maximum = 0;
  double Step = 0;
  std::function<void(double)> Set;  // null: read-only

  // Present, with these figures; `set` null for a value that cannot be set now.
  void Fill(double current, double minimum, double maximum, double step, std::function<void(double)> set) {
    Present = true;
    Current = current;
    Minimum = minimum;
    Maximum = maximum;
    Step = step;
    Set = std::move(set);
  }
};

// The description of one object. A child that is a window of its own appears in Children as
// a placeholder with Window set (it describes itself when asked); every other child (list
// items, tree items, windowless controls) is described here in full.
struct TAccessibleInfo {
  HWND Window = nullptr;
  TAccRole Role = ROLE_SYSTEM_CLIENT;
  String Name;
  String Description;
  String Id;  // an identifier for test tools: the component's name where there is one
  TAccStates States = 0;
  TRect Bounds;  // screen pixels
  int Level = -1;  // tree items: 0 for a top-level item
  HWND LabelFor = nullptr;  // a label: the window of the control it names (its FocusControl)
  String KeyBinding;  // the keys that run the first action, as shown (a menu item's shortcut)
  // A part of the window that is no window, by the object id its events carry: OBJID_MENU (the
  // menu bar), OBJID_VSCROLL, OBJID_HSCROLL (its own scroll bars); 0 for anything else.
  LONG ObjectId = 0;
  // The child id the window's events give this element where the window numbers its elements
  // itself (a tool bar: its button's index + 1, hidden buttons and slots included); 0: the
  // element is named by its place.
  LONG ChildId = 0;
  std::vector<TAccAction> Actions;
  TAccText Text;
  TAccValue Value;
  std::vector<TAccessibleInfo> Children;

  // Appends an element child and returns it.
  TAccessibleInfo& AddChild(TAccRole role, const String& name);
  // Appends a placeholder for a child window.
  void AddWindow(HWND child);
  void AddAction(const Char* name, std::function<void()> invoke);
};

// One item of a window's menu bar, as the bar shows it.
struct TAccMenuBarItem {
  String Text;  // with its '&' accelerator mark (and a shortcut after a tab)
  TRect Bounds;  // screen pixels; empty when the item did not fit
  bool Separator = false;
  bool Disabled = false;
  bool Checked = false;
  bool HasPopup = false;
  bool Hot = false;  // highlighted (its drop-down open, or the keyboard on it)
};
// Appends the item to a menu bar's description: a menu item named without its accelerator
// mark, Alt with the marked letter as its key binding, "click" running `click` (an item that
// is not disabled). The native bar and the library's styled bar both describe items so.
void AddMenuBarItem(TAccessibleInfo& bar, const TAccMenuBarItem& item, std::function<void()> click);

// The units a client reads text by.
enum class TAccTextUnit { Char, Word, Line };
// The stretch [start, end) of the unit at `offset` (offsets past the end read the last unit):
// a character; a word with the spaces and marks after it up to the next word (what comes
// before the first word counts as one); a line with its line break.
std::pair<int, int> AccTextUnitAt(const String& text, int offset, TAccTextUnit unit);
// As above, lines as the object shows them (its LineStarts) where it wraps its text.
std::pair<int, int> AccTextUnitAt(const TAccText& text, int offset, TAccTextUnit unit);
// The box on screen covering the characters [start, end) (the union of their CharBounds);
// empty where the object cannot tell.
TRect AccTextRangeBounds(const TAccText& text, int start, int end);

// Describes a live window: the standard description of its class, then WM_GETOBJECT
// (OBJID_KXINFO) lets the window amend it. False for a window that does not exist.
bool DescribeWindow(HWND hwnd, TAccessibleInfo& info);

// A weak handle on an accessible object: a window, or an element below it.
class TAccessible {
 public:
  TAccessible() = default;  // defunct
  static TAccessible FromWindow(HWND hwnd);
  // The handle a client names by serial and element path; defunct when nothing is there now.
  static TAccessible FromSerial(std::uint64_t serial, std::vector<int> path);
  // The object a window event names: the window for idChild 0 (CHILDID_SELF), else the
  // element whose ChildId it is, else the idChild-th element (from 1) met walking the window's
  // elements depth first, child windows left out. Defunct when nothing is there now.
  static TAccessible FromEvent(HWND hwnd, LONG idChild);
  // The object an event about a part of the window names (idObject OBJID_MENU, OBJID_VSCROLL,
  // OBJID_HSCROLL): that part, or its idChild-th element (from 1, depth first). Any other
  // idObject: as FromEvent. Defunct when the part is not there now.
  static TAccessible FromObject(HWND hwnd, LONG idObject, LONG idChild);

  // The window's serial: never reused within the process; 0 for a defunct handle.
  std::uint64_t WindowSerial() const { return FWindow; }
  const std::vector<int>& Path() const { return FPath; }
  // The window, or nullptr once it is destroyed.
  HWND Window() const;
  bool IsDefunct() const;

  // Fills info with this object's description; false (info untouched) when defunct.
  bool Describe(TAccessibleInfo& info) const;
  // A window's parent window (a top-level window has none: the application is its parent);
  // an element's parent element or window. Defunct for a top-level window.
  TAccessible Parent() const;
  TAccessible Child(int index) const;  // defunct when out of range
  int ChildCount() const;
  int IndexInParent() const;  // -1 for a top-level window or a defunct object
  // Runs the index-th action; false when defunct or out of range.
  bool DoAction(int index) const;

  friend bool operator==(const TAccessible&, const TAccessible&) = default;

 private:
  TAccessible(std::uint64_t window, std::vector<int> path) : FWindow(window), FPath(std::move(path)) {}
  std::uint64_t FWindow = 0;
  std::vector<int> FPath;
};

// The child id an event gives the element `id` (its Id) of a window: its ChildId, else its
// place (from 1) walking the window's elements depth first, child windows left out; 0 when no
// element has that Id.
LONG AccChildIdOf(HWND hwnd, const String& id);

// The serial naming a window (assigned on first use); 0 for no live window.
std::uint64_t AccWindowSerial(HWND hwnd);
// The live window of a serial; nullptr once it is destroyed.
HWND AccWindowFromSerial(std::uint64_t serial);

}  // namespace vcl
