// The parts of the native control classes that the style of their window draws: check boxes of
// list items and tree nodes, the buttons of tree nodes, the background, parts and size grip of
// status bars, the faces, arrows and separators of tool bars, cool-bar grippers, the frame and drop-down button of a combo
// box, the arrows of an up-down control, whole scroll-bar controls, the tabs and pane of tab
// controls, progress and track bars, radio buttons and group boxes, and the colours of selected items. The style engine sits above this layer and installs the painter; without one, or when
// it declines (the classic look, themes off), the control draws the classic part itself.
#pragma once
#include "host/win/WinTypes.h"

namespace vcl {

enum class TControlPart : int {
  CheckBox,     // a check box: list items, tree-node state images
  TreeButton,   // the expand/collapse button of a tree node
  ComboFrame,   // the border round the closed part of a combo box
  ComboButton,  // the drop-down button of a combo box
  SpinUp,       // the arrows of an up-down control, vertical ...
  SpinDown,
  SpinRight,    // ... and horizontal
  SpinLeft,
  ScrollBar,    // a whole scroll-bar control (SB_CTL) in Rect
  HeaderItem,   // a header section (also the empty part right of the last one)
  HeaderSortUp,   // the sort arrows of a header section
  HeaderSortDown,
  StatusBack,   // the background of a status bar
  StatusPane,   // one part of a status bar
  StatusGrip,   // the size grip of a status bar
  ToolBack,     // the background of a tool bar
  ToolButton,   // a tool button's face (also a whole drop-down button)
  ToolSplit,    // the face of a button with a separate drop-down arrow ...
  ToolSplitArrow,  // ... and that arrow's face
  ToolArrow,    // the arrow glyph of a drop-down button
  ToolSeparator,   // a separator between buttons of a row
  ToolRowSeparator,  // a separator ending a row: a line across the bar
  CoolBack,     // the background of a cool bar
  CoolGripper,  // the gripper of a band of a horizontal cool bar ...
  CoolGripperVert,  // ... and of a vertical one
  TabPane,      // the body of a tab or page control, below its tabs
  TabItem,      // a tab along the top (cpsChecked: the selected one) ...
  TabItemBottom,  // ... along the bottom, the left and the right: the top tab turned to face
  TabItemLeft,    //     the pane
  TabItemRight,
  ProgressBar,      // the trough of a progress bar, horizontal ...
  ProgressBarVert,  // ... and vertical
  ProgressFill,     // the part filled so far, horizontal ...
  ProgressFillVert, // ... and vertical
  TrackLine,        // the channel of a track bar, horizontal ...
  TrackLineVert,    // ... and vertical
  TrackThumb,       // the thumb of a horizontal track bar (pointing down) ...
  TrackThumbVert,   // ... and of a vertical one (pointing right)
  RadioButton,      // the circle of a radio button (cpsChecked: the chosen one)
  PushButton,       // the face of a push button (cpsDefault: the default one)
  GroupBox,         // the frame of a group box, its caption left to the control
  TrackThumbTop,    // the thumb of a horizontal track bar pointing up, and of a vertical one
  TrackThumbLeft,   //   pointing left (ticks on that side only) ...
  TrackThumbBoth,   // ... and with ticks on both sides: no point, horizontal ...
  TrackThumbBothVert,  // ... and vertical
  ProgressWholeFill,      // the fill of a smooth progress bar in one piece, horizontal ...
  ProgressWholeFillVert,  // ... and vertical (ProgressFill is its chunk)
};

// The state of a part (bits).
enum TControlPartState : UINT {
  cpsNormal = 0,
  cpsHot = 0x01,
  cpsPressed = 0x02,
  cpsDisabled = 0x04,
  cpsChecked = 0x08,   // check boxes
  cpsMixed = 0x10,     // check boxes: the third state
  cpsExpanded = 0x20,  // tree buttons
  cpsFocused = 0x40,   // combo frames
  cpsDefault = 0x80,   // push buttons: the dialog's default one
};

// One part to draw: Window decides the style, Rect is in the coordinates of Dc.
struct TControlPartPaint {
  HWND Window = nullptr;
  HDC Dc = nullptr;
  TRect Rect;
  TControlPart Part = TControlPart::CheckBox;
  UINT State = cpsNormal;
};

enum class TItemKind : int { ListItem, ComboItem, TreeItem };

// The colours of a selected item.
struct TItemColors {
  COLORREF Back = 0;
  COLORREF Text = 0;
};

class TControlPartPainter {
 public:
  virtual ~TControlPartPainter() = default;
  // Draws the part in the window's style; false leaves it to the control's classic drawing.
  virtual bool DrawPart(const TControlPartPaint& paint) = 0;
  // The selected-item colours of the window's style; false: the system highlight colours.
  virtual bool SelectedItemColors(HWND window, TItemKind kind, TItemColors& colors) = 0;
  // The text colour that goes with a part in a state; false: the control's classic colour.
  virtual bool PartTextColor(HWND window, TControlPart part, UINT state, COLORREF& color) {
    (void)window, (void)part, (void)state, (void)color;
    return false;
  }
  // The size the window's style draws a part at (a check box, say); false: the control's
  // classic size.
  virtual bool PartSize(HWND window, TControlPart part, UINT state, TSize& size) {
    (void)window, (void)part, (void)state, (void)size;
    return false;
  }
};

// Installs the painter (nullptr: none); the caller keeps it alive while installed.
void SetControlPartPainter(TControlPartPainter* painter);
// Draws through the installed painter; false when there is none or it declined.
bool DrawControlPart(const TControlPartPaint& paint);
// The selected-item colours: the style's, else COLOR_HIGHLIGHT and COLOR_HIGHLIGHTTEXT.
TItemColors SelectedItemColors(HWND window, TItemKind kind);
// The text colour of a part in a state: the style's, else `fallback`.
COLORREF PartTextColor(HWND window, TControlPart part, UINT state, COLORREF fallback);
// The size of a part in a state: the style's, else `fallback`.
TSize ControlPartSize(HWND window, TControlPart part, UINT state, TSize fallback);

}  // namespace vcl
