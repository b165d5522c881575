// The standard descriptions: what any window is (role from its frame, name from its text,
// states from its styles, focus and activation, children in their order), and what the native
// window classes add (edit, list box, combo box, tree view, scroll bar, up-down, tool tip,
// menu window), read through the classes' own messages.
#pragma once
#include "host/win/WinTypes.h"

namespace vcl {
struct TAccessibleInfo;
}

namespace vcl::access {

// Fills info with the standard description of a live window.
void DescribeStandard(HWND hwnd, TAccessibleInfo& info);
// Adds what the native class `cls` tells about its window (nothing for another class). A
// window of a class of its own built on a native class (a framework control's superclass)
// is described as that native class through this.
void DescribeClass(HWND hwnd, const String& cls, TAccessibleInfo& info);
// The native class whose window procedure is `proc` ("EDIT", ...); empty for none.
String SystemClassOfProc(WNDPROC proc);

}  // namespace vcl::access
