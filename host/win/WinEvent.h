// Window events for listeners such as the accessibility bridge: NotifyWinEvent is called from
// the one place a state changes (focus, activation, creation, destruction, a window's text, a
// control's checked or pressed state, an edit's text and caret, a value, menus opening and
// closing), SetWinEventHook listens to a range of events. The hook
// procedures run at once, on the UI thread, inside the change: they must only record what
// happened. With no hook installed a notification costs a test of an empty list.
#pragma once
#include "host/win/WinTypes.h"

namespace vcl {

struct WinEventHookObject;
using HWINEVENTHOOK = WinEventHookObject*;
using WINEVENTPROC = void (*)(HWINEVENTHOOK hook, DWORD event, HWND hwnd, LONG idObject,
                              LONG idChild, DWORD idEventThread, DWORD dwmsEventTime);

constexpr DWORD EVENT_MIN = 0x00000001;
constexpr DWORD EVENT_MAX = 0x7FFFFFFF;
constexpr DWORD EVENT_SYSTEM_FOREGROUND = 0x0003;   // a top-level window became active
constexpr DWORD EVENT_SYSTEM_MENUSTART = 0x0004;    // a menu bar entered menu mode
constexpr DWORD EVENT_SYSTEM_MENUEND = 0x0005;
constexpr DWORD EVENT_SYSTEM_MENUPOPUPSTART = 0x0006;  // a pop-up menu window is shown
constexpr DWORD EVENT_SYSTEM_MENUPOPUPEND = 0x0007;    // ... and about to be hidden
constexpr DWORD EVENT_OBJECT_CREATE = 0x8000;
constexpr DWORD EVENT_OBJECT_DESTROY = 0x8001;      // before the window's WM_DESTROY
constexpr DWORD EVENT_OBJECT_SHOW = 0x8002;
constexpr DWORD EVENT_OBJECT_HIDE = 0x8003;
constexpr DWORD EVENT_OBJECT_REORDER = 0x8004;  // a window's children changed their order
constexpr DWORD EVENT_OBJECT_FOCUS = 0x8005;
// Selection in a list, tree or tab list, with the child id of the item: the one selected item
// (SELECTION), an item added to or removed from a multiple selection, or many changed at once
// (SELECTIONWITHIN, no child).
constexpr DWORD EVENT_OBJECT_SELECTION = 0x8006;
constexpr DWORD EVENT_OBJECT_SELECTIONADD = 0x8007;
constexpr DWORD EVENT_OBJECT_SELECTIONREMOVE = 0x8008;
constexpr DWORD EVENT_OBJECT_SELECTIONWITHIN = 0x8009;
constexpr DWORD EVENT_OBJECT_STATECHANGE = 0x800A;
constexpr DWORD EVENT_OBJECT_LOCATIONCHANGE = 0x800B;  // with OBJID_CARET: the caret moved
constexpr DWORD EVENT_OBJECT_NAMECHANGE = 0x800C;
constexpr DWORD EVENT_OBJECT_VALUECHANGE = 0x800E;     // a value or an edit's text changed
constexpr LONG OBJID_WINDOW = 0;
constexpr LONG OBJID_CARET = -8;
// idChild: the object itself, or (from 1) the element a client finds at that place when it walks
// the object's elements depth first (TAccessible::FromEvent): for a list the item index + 1,
// for a tree the visible row + 1.
constexpr LONG CHILDID_SELF = 0;
constexpr DWORD WINEVENT_INCONTEXT = 0x0004;

void NotifyWinEvent(DWORD event, HWND hwnd, LONG idObject, LONG idChild);
// Whether a hook listens to `event`: a change whose child id takes work to find need not look
// for it when nobody does.
bool IsWinEventHeard(DWORD event);
// Hooks the events eventMin..eventMax of this process; module, process and thread are
// accepted as Win32 takes them and ignored (there is one process and one UI thread). nullptr
// for a null procedure or an empty range.
HWINEVENTHOOK SetWinEventHook(DWORD eventMin, DWORD eventMax, HMODULE module, WINEVENTPROC proc,
                              DWORD idProcess, DWORD idThread, DWORD flags);
BOOL UnhookWinEvent(HWINEVENTHOOK hook);

}  // namespace vcl
