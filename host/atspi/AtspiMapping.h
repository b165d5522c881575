// How the model's roles and states read in AT-SPI: MSAA-shaped roles and state flags
// (host/access/Accessible.h) to AT-SPI role numbers and state words.
#pragma once
#include <array>
#include <cstdint>

#include "host/access/Accessible.h"

namespace vcl::atspi {

// AT-SPI role numbers (the protocol's, as clients know them).
enum class AtspiRole : std::uint32_t {
  Alert = 2, CheckBox = 7, ComboBox = 11, Dialog = 16, Frame = 23, Image = 27, Label = 29,
  List = 31, ListItem = 32, Menu = 33, MenuBar = 34, MenuItem = 35, PageTab = 37,
  PageTabList = 38, Panel = 39, PasswordText = 40, ProgressBar = 42, PushButton = 43,
  RadioButton = 44, ScrollBar = 48, Separator = 50, Slider = 51, SpinButton = 52,
  StatusBar = 54, Table = 55, TableCell = 56, Text = 61, ToggleButton = 62, ToolBar = 63,
  ToolTip = 64, Tree = 65, Unknown = 67, Window = 69, Application = 75, Link = 88,
  TreeItem = 91, ColumnHeader = 10, TableRow = 90,
};

// AT-SPI state numbers: bit n of the state words.
enum class AtspiState : std::uint32_t {
  Active = 1, Checked = 4, Collapsed = 5, Defunct = 6, Editable = 7, Enabled = 8,
  Expandable = 9, Expanded = 10, Focusable = 11, Focused = 12, Modal = 16, MultiLine = 17,
  MultiSelectable = 18, Pressed = 20, Resizable = 21, Selectable = 22, Selected = 23,
  Sensitive = 24, Showing = 25, SingleLine = 26, Visible = 30, Indeterminate = 32,
  IsDefault = 39, Checkable = 41, HasPopup = 42, ReadOnly = 43,
};

// The role of a description; topLevel: a window with no parent window (a frame).
AtspiRole RoleOf(const TAccessibleInfo& info, bool topLevel);
// The role's name as AT-SPI spells it ("push button", "frame", ...).
const char* RoleName(AtspiRole role);
// The two state words of a description.
std::array<std::uint32_t, 2> StatesOf(const TAccessibleInfo& info);
// The state words of a defunct object.
std::array<std::uint32_t, 2> DefunctStates();

}  // namespace vcl::atspi
