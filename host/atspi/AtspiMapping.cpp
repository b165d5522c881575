// Roles and states in AT-SPI's numbers (host/atspi/AtspiMapping.h).
#include "host/atspi/AtspiMapping.h"

namespace vcl::atspi {

// Maps a description's role onto an AT-SPI role. Three roles look at more than the role itself: a
// window depends on topLevel, text on the protected state, and a push button on the checkable
// state. Any role not listed becomes Unknown, which RoleName spells "unknown".
AtspiRole RoleOf(const TAccessibleInfo& info, bool topLevel) {
  switch (info.Role) {
    // A window with no parent window reads as a frame, and every other window as a plain window.
    case ROLE_SYSTEM_WINDOW: return topLevel ? AtspiRole::Frame : AtspiRole::Window;
    case ROLE_SYSTEM_DIALOG: return AtspiRole::Dialog;
    case ROLE_SYSTEM_ALERT: return AtspiRole::Alert;
    // Client areas, panes, groupings, property pages and title bars all share the panel role, so
    // clients cannot tell them apart by role alone.
    case ROLE_SYSTEM_CLIENT:
    case ROLE_SYSTEM_PANE:
    case ROLE_SYSTEM_GROUPING:
    case ROLE_SYSTEM_PROPERTYPAGE:
    case ROLE_SYSTEM_TITLEBAR: return AtspiRole::Panel;
    case ROLE_SYSTEM_MENUBAR: return AtspiRole::MenuBar;
    case ROLE_SYSTEM_MENUPOPUP: return AtspiRole::Menu;
    case ROLE_SYSTEM_MENUITEM: return AtspiRole::MenuItem;
    case ROLE_SYSTEM_SCROLLBAR: return AtspiRole::ScrollBar;
    case ROLE_SYSTEM_TOOLTIP: return AtspiRole::ToolTip;
    case ROLE_SYSTEM_APPLICATION: return AtspiRole::Application;
    case ROLE_SYSTEM_SEPARATOR: return AtspiRole::Separator;
    case ROLE_SYSTEM_TOOLBAR: return AtspiRole::ToolBar;
    case ROLE_SYSTEM_STATUSBAR: return AtspiRole::StatusBar;
    case ROLE_SYSTEM_TABLE: return AtspiRole::Table;
    case ROLE_SYSTEM_CELL: return AtspiRole::TableCell;
    case ROLE_SYSTEM_COLUMNHEADER: return AtspiRole::ColumnHeader;
    case ROLE_SYSTEM_ROW: return AtspiRole::TableRow;
    case ROLE_SYSTEM_LINK: return AtspiRole::Link;
    case ROLE_SYSTEM_LIST: return AtspiRole::List;
    case ROLE_SYSTEM_LISTITEM: return AtspiRole::ListItem;
    case ROLE_SYSTEM_OUTLINE: return AtspiRole::Tree;
    case ROLE_SYSTEM_OUTLINEITEM: return AtspiRole::TreeItem;
    case ROLE_SYSTEM_PAGETAB: return AtspiRole::PageTab;
    case ROLE_SYSTEM_PAGETABLIST: return AtspiRole::PageTabList;
    case ROLE_SYSTEM_GRAPHIC: return AtspiRole::Image;
    case ROLE_SYSTEM_STATICTEXT: return AtspiRole::Label;
    case ROLE_SYSTEM_TEXT:
      // Text with the protected state reads as password text. For example, an edit whose States
      // include STATE_SYSTEM_PROTECTED gives PasswordText, and without that state it gives Text.
      return (info.States & STATE_SYSTEM_PROTECTED) ? AtspiRole::PasswordText : AtspiRole::Text;
    case ROLE_SYSTEM_PUSHBUTTON:
      // A push button that can be checked keeps an on/off state, so it reads as a toggle button.
      // Menu and split buttons below stay plain push buttons whatever their states.
      return (info.States & STATE_KX_CHECKABLE) ? AtspiRole::ToggleButton : AtspiRole::PushButton;
    case ROLE_SYSTEM_BUTTONMENU:
    case ROLE_SYSTEM_SPLITBUTTON: return AtspiRole::PushButton;
    case ROLE_SYSTEM_CHECKBUTTON: return AtspiRole::CheckBox;
    case ROLE_SYSTEM_RADIOBUTTON: return AtspiRole::RadioButton;
    case ROLE_SYSTEM_COMBOBOX: return AtspiRole::ComboBox;
    case ROLE_SYSTEM_PROGRESSBAR: return AtspiRole::ProgressBar;
    case ROLE_SYSTEM_SLIDER: return AtspiRole::Slider;
    case ROLE_SYSTEM_SPINBUTTON: return AtspiRole::SpinButton;
    default: return AtspiRole::Unknown;
  }
}

// Returns the role's name as AT-SPI spells it. Unknown leaves the switch by break and reaches the
// shared "unknown" at the end. Any value outside the enum reaches it the same way.
const char* RoleName(AtspiRole role) {
  switch (role) {
    case AtspiRole::Alert: return "alert";
    case AtspiRole::CheckBox: return "check box";
    case AtspiRole::ComboBox: return "combo box";
    case AtspiRole::Dialog: return "dialog";
    case AtspiRole::Frame: return "frame";
    case AtspiRole::Image: return "image";
    case AtspiRole::Label: return "label";
    case AtspiRole::List: return "list";
    case AtspiRole::ListItem: return "list item";
    case AtspiRole::Menu: return "menu";
    case AtspiRole::MenuBar: return "menu bar";
    case AtspiRole::MenuItem: return "menu item";
    case AtspiRole::PageTab: return "page tab";
    case AtspiRole::PageTabList: return "page tab list";
    case AtspiRole::Panel: return "panel";
    case AtspiRole::PasswordText: return "password text";
    case AtspiRole::ProgressBar: return "progress bar";
    case AtspiRole::PushButton: return "push button";
    case AtspiRole::RadioButton: return "radio button";
    case AtspiRole::ScrollBar: return "scroll bar";
    case AtspiRole::Separator: return "separator";
    case AtspiRole::Slider: return "slider";
    case AtspiRole::SpinButton: return "spin button";
    case AtspiRole::StatusBar: return "status bar";
    case AtspiRole::Table: return "table";
    case AtspiRole::TableCell: return "table cell";
    case AtspiRole::Text: return "text";
    case AtspiRole::ToggleButton: return "toggle button";
    case AtspiRole::ToolBar: return "tool bar";
    case AtspiRole::ToolTip: return "tool tip";
    case AtspiRole::Tree: return "tree";
    case AtspiRole::TreeItem: return "tree item";
    case AtspiRole::Window: return "window";
    case AtspiRole::Application: return "application";
    case AtspiRole::Link: return "link";
    case AtspiRole::ColumnHeader: return "column header";
    case AtspiRole::TableRow: return "table row";
    case AtspiRole::Unknown: break;
  }
  return "unknown";
}

namespace {

// Sets state s in the pair of 32-bit words: state n goes to word n / 32, bit n % 32. For example,
// Visible (30) sets bit 30 of word 0, and Indeterminate (32) sets bit 0 of word 1. A state number
// of 64 or more would index past the array.
void Set(std::array<std::uint32_t, 2>& words, AtspiState s) {
  auto n = std::uint32_t(s);
  words[n / 32] |= 1u << (n % 32);
}

}  // namespace

// Builds the state words in two steps. First, a table copies single flags one to one. Then the
// states that depend on a combination of flags, or on their absence, are added.
std::array<std::uint32_t, 2> StatesOf(const TAccessibleInfo& info) {
  // Value-initialised, so every state that is not set below reads as zero.
  std::array<std::uint32_t, 2> w{};
  TAccStates s = info.States;
  struct Pair {
    TAccStates Flag;
    AtspiState State;
  };
  // Static and constexpr, so the table is built once rather than on every call.
  static constexpr Pair direct[] = {
      {STATE_KX_VISIBLE, AtspiState::Visible},
      {STATE_SYSTEM_FOCUSABLE, AtspiState::Focusable},
      {STATE_SYSTEM_FOCUSED, AtspiState::Focused},
      {STATE_SYSTEM_CHECKED, AtspiState::Checked},
      {STATE_SYSTEM_MIXED, AtspiState::Indeterminate},
      {STATE_SYSTEM_PRESSED, AtspiState::Pressed},
      {STATE_SYSTEM_READONLY, AtspiState::ReadOnly},
      {STATE_KX_EDITABLE, AtspiState::Editable},
      {STATE_KX_MULTILINE, AtspiState::MultiLine},
      {STATE_KX_MODAL, AtspiState::Modal},
      {STATE_KX_ACTIVE, AtspiState::Active},
      {STATE_KX_CHECKABLE, AtspiState::Checkable},
      {STATE_KX_EXPANDABLE, AtspiState::Expandable},
      {STATE_SYSTEM_EXPANDED, AtspiState::Expanded},
      {STATE_SYSTEM_COLLAPSED, AtspiState::Collapsed},
      {STATE_SYSTEM_SELECTABLE, AtspiState::Selectable},
      {STATE_SYSTEM_SELECTED, AtspiState::Selected},
      {STATE_SYSTEM_MULTISELECTABLE, AtspiState::MultiSelectable},
      {STATE_SYSTEM_DEFAULT, AtspiState::IsDefault},
      {STATE_SYSTEM_HASPOPUP, AtspiState::HasPopup},
      {STATE_SYSTEM_SIZEABLE, AtspiState::Resizable},
  };
  // Bits are only ORed in, so the table's order does not change the result.
  for (const Pair& p : direct)
    if (s & p.Flag) Set(w, p.State);
  // Enabled and Sensitive both come from the absence of the unavailable flag. An object without
  // STATE_SYSTEM_UNAVAILABLE gets both bits.
  if (!(s & STATE_SYSTEM_UNAVAILABLE)) {
    Set(w, AtspiState::Enabled);
    Set(w, AtspiState::Sensitive);
  }
  // Showing needs the visible flag and neither invisible nor offscreen. For example, a visible but
  // offscreen item is Visible without being Showing.
  if ((s & STATE_KX_VISIBLE) && !(s & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN)))
    Set(w, AtspiState::Showing);
  // SingleLine is set only for the text role, and only when the multi-line flag is absent. Other
  // roles never get it.
  if (info.Role == ROLE_SYSTEM_TEXT && !(s & STATE_KX_MULTILINE)) Set(w, AtspiState::SingleLine);
  return w;
}

// Sets only Defunct, with every other bit clear. Run answers GetState with this for a path whose
// object can no longer be described.
std::array<std::uint32_t, 2> DefunctStates() {
  std::array<std::uint32_t, 2> w{};
  Set(w, AtspiState::Defunct);
  return w;
}

}  // namespace vcl::atspi
