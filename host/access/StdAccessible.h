// The standard descriptions: what any window is (role from its frame, name from its text,
// states from its styles, focus and activation, children in their order), and what the native
// window classes add (edit, list box, combo box, tree view, scroll bar, up-down, tool tip,
// menu window; list view, header, status bar, tool bar, rebar, a window's menu bar and own
// scroll bars in StdAccessibleBars.cpp), read through the classes' own messages.
#pragma once
#include "host/win/WinTypes.h"

#include <functional>

namespace vcl {
struct TAccessibleInfo;
struct TAccValue;
}

namespace vcl::access {

// Fills info with the standard description of a live window.
void DescribeStandard(HWND hwnd, TAccessibleInfo& info);
// Adds what the native class `cls` tells about its window (nothing for another class). A
// window of a class of its own built on a native class (a framework control's superclass)
// is described as that native class through this.
void DescribeClass(HWND hwnd, const String& cls, TAccessibleInfo& info);
// The common-control classes drawn as rows of items (list view, header, status bar, tool bar,
// rebar; StdAccessibleBars.cpp): false for another class.
bool DescribeBarClass(HWND hwnd, const String& cls, TAccessibleInfo& info);
// The button at `index` of a tool bar window: a push button (checkable, pressed, checked,
// with a pop-up) named by its text or else its tip, "click" pressing it as the mouse does, or
// a separator. False (nothing filled) for a hidden button or a bad index.
bool DescribeToolBarButton(HWND bar, int index, TAccessibleInfo& button);
// A top-level window's menu bar, as the first element child (nothing without a bar).
void AddMenuBar(HWND hwnd, TAccessibleInfo& info);
// The window's own scroll bars that show (WS_VSCROLL, WS_HSCROLL), as the last element
// children: added after the window has amended its description, so the elements it lists keep
// the places its events name.
void AddOwnScrollBars(HWND hwnd, TAccessibleInfo& info);
// A top-level frame's caption buttons that show (minimise, maximise or restore, help, close),
// as push buttons after the other elements (ObjectId OBJID_TITLEBAR), where the frame's
// WM_GETTITLEBARINFOEX places them; "press" runs the button's command.
void AddCaptionButtons(HWND hwnd, TAccessibleInfo& info);
// The value of scroll bar `bar` (SB_CTL for a bar control, SB_VERT or SB_HORZ for a window's
// own); settable: it is set as a dragged thumb is, telling whoever the bar scrolls.
void FillScrollValue(HWND hwnd, int bar, bool settable, TAccValue& value);
// An item of `menu` (by position) as a description reads it: its whole text, type and state
// flags (MFT_*, MFS_*) and whether it opens a sub-menu. False for no such item.
struct TMenuItemRead {
  String Text;
  UINT Type = 0;
  UINT State = 0;
  bool HasSubMenu = false;
};
bool ReadMenuItem(HMENU menu, int index, TMenuItemRead& item);
// A menu item's text as read: the accelerator marks taken out ("&&" is an ampersand), the
// shortcut after a tab left to the key binding.
void SplitMenuText(const String& text, String& name, String& keys);
// Class names compare without regard to case.
bool SameClass(const String& a, const Char* b);

// The native class whose window procedure is `proc` ("EDIT", ...); empty for none.
String SystemClassOfProc(WNDPROC proc);

}  // namespace vcl::access
