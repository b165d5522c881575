// Window subclassing by chain: any number of procedures stacked on one window, each known by
// its procedure and id, each passing on with DefSubclassProc. A subclass may be removed in any
// order, from inside any call (its own or another's); the window gets its own procedure back
// when the last is removed, and every subclass is dropped after WM_NCDESTROY.
#pragma once
#include "host/win/WinTypes.h"

namespace vcl {

using SUBCLASSPROC = LRESULT (*)(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR idSubclass,
                                 DWORD_PTR refData);

// Adds (proc, id) on top of the chain, or replaces the reference data of the one already there.
BOOL SetWindowSubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR idSubclass, DWORD_PTR refData);
// Whether (proc, id) is installed; its reference data in *refData (0 when not).
BOOL GetWindowSubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR idSubclass, DWORD_PTR* refData);
// Removes (proc, id), wherever it is in the chain; FALSE when it was not installed.
BOOL RemoveWindowSubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR idSubclass);
// From inside a subclass procedure: the next procedure below it (the window's own at the end).
LRESULT DefSubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace vcl
