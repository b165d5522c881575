// Help requests: what WM_HELP carries (a HELPINFO) and the commands an application's help
// handler is asked to carry out.
#pragma once
#include "host/gdi/Types.h"
#include "host/win/WinTypes.h"

namespace vcl {

constexpr int HELPINFO_WINDOW = 1;
constexpr int HELPINFO_MENUITEM = 2;

// LParam of WM_HELP.
struct HELPINFO {
  UINT cbSize = sizeof(HELPINFO);
  int iContextType = HELPINFO_WINDOW;
  int iCtrlId = 0;
  HANDLE hItemHandle = nullptr;  // the window help is asked about
  DWORD_PTR dwContextId = 0;
  TPoint MousePos;               // screen coordinates of the mouse when help was asked for
};

// Help commands (the Command of an application's help handler).
constexpr Word HELP_CONTEXT = 0x0001;
constexpr Word HELP_QUIT = 0x0002;
constexpr Word HELP_CONTENTS = 0x0003;
// Data: the address of a zero-terminated keyword (a control's HelpKeyword).
constexpr Word HELP_COMMAND = 0x0102;

// Sends WM_HELP about `hwnd` to it (F1 and the caption's help command end here); a child
// window passes the message on to its parent when it does not handle it.
void SendHelpRequest(HWND hwnd);

}  // namespace vcl
