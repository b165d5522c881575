// Dialog boxes: the "#32770" class and its DefDlgProcW, dialogs built from in-memory templates
// (both the classic and the extended layout), modal dialog loops, dialog units, and the dialog
// manager's keyboard (IsDialogMessageW: Tab, arrows within a group, Enter, Escape, mnemonics).
#pragma once
#include "host/win/Messages.h"

namespace vcl {

using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

// Dialog template styles.
constexpr DWORD DS_ABSALIGN = 0x01;
constexpr DWORD DS_SETFONT = 0x40;
constexpr DWORD DS_MODALFRAME = 0x80;
constexpr DWORD DS_NOFAILCREATE = 0x10;
constexpr DWORD DS_CONTROL = 0x0400;
constexpr DWORD DS_CENTER = 0x0800;
constexpr DWORD DS_SHELLFONT = DS_SETFONT | 0x8;

// The classic template header. The menu, class and title follow it as WORD arrays (0x0000:
// none; 0xFFFF and an ordinal; or a zero-ended string), then, with DS_SETFONT, the point size
// and the face name; each item starts on a DWORD boundary.
#pragma pack(push, 2)
struct DLGTEMPLATE {
  DWORD style = 0;
  DWORD dwExtendedStyle = 0;
  WORD cdit = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
};
struct DLGITEMTEMPLATE {
  DWORD style = 0;
  DWORD dwExtendedStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  WORD id = 0;
};
#pragma pack(pop)
// The extended layout starts with dlgVer 1 and signature 0xFFFF (DLGTEMPLATEEX); its items carry
// a help id and a DWORD id.

// The window extra bytes of a dialog and its longs.
constexpr int DLGWINDOWEXTRA = 30;
constexpr int DWLP_MSGRESULT = 0;
constexpr int DWLP_DLGPROC = 8;
constexpr int DWLP_USER = 16;

// Dialog messages.
constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;
constexpr UINT DM_REPOSITION = WM_USER + 2;
constexpr WORD DC_HASDEFID = 0x534B;

// Standard command ids.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

LRESULT DefDlgProcW(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
HWND CreateDialogIndirectParamW(HINSTANCE instance, const DLGTEMPLATE* tmpl, HWND parent, DLGPROC proc,
                                LPARAM initParam);
// Runs the dialog modally (its owner disabled meanwhile) until EndDialog; answers EndDialog's
// result, or -1 when the dialog could not be made.
INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, const DLGTEMPLATE* tmpl, HWND owner, DLGPROC proc,
                                LPARAM initParam);
BOOL EndDialog(HWND dialog, INT_PTR result);
BOOL IsDialogMessageW(HWND dialog, MSG* msg);

// Dialog units: the low word horizontal (a quarter of the average character width), the high word
// vertical (an eighth of the character height), of the system's dialog font.
LONG GetDialogBaseUnits();
BOOL MapDialogRect(HWND dialog, TRect* rect);

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// The next (previous) control of `control`'s group (a group starts at a WS_GROUP control),
// wrapping around within the group; `control` itself when it is alone.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT msg, WPARAM wp, LPARAM lp);
BOOL SetDlgItemTextW(HWND dialog, int id, const Char* text);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL CheckRadioButton(HWND dialog, int first, int last, int check);

}  // namespace vcl
