// The "RICHEDIT50W" control class: its messages, records, flags and notifications, and the
// window procedure (ctl/RichEditWindow.cpp over the document of ctl/RichEditDoc.*).
// Positions are UTF-16 units, and a paragraph end is one position (a CR in the text read back).
#pragma once
#include "host/win/Notify.h"
#include "host/win/ctl/Edit.h"
#include "host/win/WinUser.h"

namespace vcl {

// A style of its own: the vertical bar stays, disabled, while everything fits.
constexpr DWORD ES_DISABLENOSCROLL = 0x00002000;

// ---- messages (besides the EDIT messages of Edit.h, which it answers as well) ----
constexpr UINT EM_CANPASTE = WM_USER + 50;
constexpr UINT EM_EXGETSEL = WM_USER + 52;
constexpr UINT EM_EXLIMITTEXT = WM_USER + 53;
constexpr UINT EM_EXLINEFROMCHAR = WM_USER + 54;
constexpr UINT EM_EXSETSEL = WM_USER + 55;
constexpr UINT EM_GETCHARFORMAT = WM_USER + 58;
constexpr UINT EM_GETEVENTMASK = WM_USER + 59;
constexpr UINT EM_GETPARAFORMAT = WM_USER + 61;
constexpr UINT EM_GETSELTEXT = WM_USER + 62;
constexpr UINT EM_HIDESELECTION = WM_USER + 63;
constexpr UINT EM_REQUESTRESIZE = WM_USER + 65;
constexpr UINT EM_SELECTIONTYPE = WM_USER + 66;
constexpr UINT EM_SETBKGNDCOLOR = WM_USER + 67;
constexpr UINT EM_SETCHARFORMAT = WM_USER + 68;
constexpr UINT EM_SETEVENTMASK = WM_USER + 69;
constexpr UINT EM_SETPARAFORMAT = WM_USER + 71;
constexpr UINT EM_SETTARGETDEVICE = WM_USER + 72;
constexpr UINT EM_STREAMIN = WM_USER + 73;
constexpr UINT EM_STREAMOUT = WM_USER + 74;
constexpr UINT EM_GETTEXTRANGE = WM_USER + 75;
constexpr UINT EM_SETUNDOLIMIT = WM_USER + 82;
constexpr UINT EM_REDO = WM_USER + 84;
constexpr UINT EM_CANREDO = WM_USER + 85;
constexpr UINT EM_FINDTEXTW = WM_USER + 123;
constexpr UINT EM_FINDTEXTEXW = WM_USER + 124;

// ---- event mask (EM_SETEVENTMASK) ----
constexpr DWORD ENM_NONE = 0;
constexpr DWORD ENM_CHANGE = 0x00000001;
constexpr DWORD ENM_UPDATE = 0x00000002;
constexpr DWORD ENM_SCROLL = 0x00000004;
constexpr DWORD ENM_KEYEVENTS = 0x00010000;
constexpr DWORD ENM_MOUSEEVENTS = 0x00020000;
constexpr DWORD ENM_REQUESTRESIZE = 0x00040000;
constexpr DWORD ENM_SELCHANGE = 0x00080000;
constexpr DWORD ENM_PROTECTED = 0x00200000;

// ---- notifications (WM_NOTIFY codes) ----
constexpr UINT EN_MSGFILTER = 0x0700;
constexpr UINT EN_REQUESTRESIZE = 0x0701;
constexpr UINT EN_SELCHANGE = 0x0702;

// ---- character formats ----
constexpr WPARAM SCF_DEFAULT = 0x0000;
constexpr WPARAM SCF_SELECTION = 0x0001;
constexpr WPARAM SCF_WORD = 0x0002;
constexpr WPARAM SCF_ALL = 0x0004;

constexpr DWORD CFM_BOLD = 0x00000001;
constexpr DWORD CFM_ITALIC = 0x00000002;
constexpr DWORD CFM_UNDERLINE = 0x00000004;
constexpr DWORD CFM_STRIKEOUT = 0x00000008;
constexpr DWORD CFM_PROTECTED = 0x00000010;
constexpr DWORD CFM_WEIGHT = 0x00400000;
constexpr DWORD CFM_BACKCOLOR = 0x04000000;
constexpr DWORD CFM_CHARSET = 0x08000000;
constexpr DWORD CFM_OFFSET = 0x10000000;
constexpr DWORD CFM_FACE = 0x20000000;
constexpr DWORD CFM_COLOR = 0x40000000;
constexpr DWORD CFM_SIZE = 0x80000000;
constexpr DWORD CFM_EFFECTS = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_COLOR | CFM_STRIKEOUT | CFM_PROTECTED;
// What this class keeps of a character format; other mask bits are ignored.
constexpr DWORD CFM_KEPT = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_PROTECTED |
                           CFM_BACKCOLOR | CFM_CHARSET | CFM_FACE | CFM_COLOR | CFM_SIZE | CFM_WEIGHT;

constexpr DWORD CFE_BOLD = 0x00000001;
constexpr DWORD CFE_ITALIC = 0x00000002;
constexpr DWORD CFE_UNDERLINE = 0x00000004;
constexpr DWORD CFE_STRIKEOUT = 0x00000008;
constexpr DWORD CFE_PROTECTED = 0x00000010;
constexpr DWORD CFE_AUTOBACKCOLOR = CFM_BACKCOLOR;
constexpr DWORD CFE_AUTOCOLOR = CFM_COLOR;

// The two record sizes accepted: the short record (text colour, no back colour) and the long.
struct CHARFORMATW {
  UINT cbSize = sizeof(CHARFORMATW);
  DWORD dwMask = 0;
  DWORD dwEffects = 0;
  LONG yHeight = 0;  // twips
  LONG yOffset = 0;
  COLORREF crTextColor = 0;
  BYTE bCharSet = 0;
  BYTE bPitchAndFamily = 0;
  Char szFaceName[32] = {};
};
struct CHARFORMAT2W {
  UINT cbSize = sizeof(CHARFORMAT2W);
  DWORD dwMask = 0;
  DWORD dwEffects = 0;
  LONG yHeight = 0;
  LONG yOffset = 0;
  COLORREF crTextColor = 0;
  BYTE bCharSet = 0;
  BYTE bPitchAndFamily = 0;
  Char szFaceName[32] = {};
  WORD wWeight = 0;
  SHORT sSpacing = 0;
  COLORREF crBackColor = 0;
  DWORD lcid = 0;
  DWORD dwCookie = 0;
  SHORT sStyle = 0;
  WORD wKerning = 0;
  BYTE bUnderlineType = 0;
  BYTE bAnimation = 0;
  BYTE bRevAuthor = 0;
  BYTE bUnderlineColor = 0;
};
static_assert(sizeof(CHARFORMATW) == 92 && sizeof(CHARFORMAT2W) == 116);

// ---- paragraph formats ----
constexpr DWORD PFM_STARTINDENT = 0x00000001;
constexpr DWORD PFM_RIGHTINDENT = 0x00000002;
constexpr DWORD PFM_OFFSET = 0x00000004;
constexpr DWORD PFM_ALIGNMENT = 0x00000008;
constexpr DWORD PFM_SPACEBEFORE = 0x00000040;
constexpr DWORD PFM_SPACEAFTER = 0x00000080;
constexpr DWORD PFM_OFFSETINDENT = 0x80000000;
constexpr DWORD PFM_KEPT = PFM_STARTINDENT | PFM_RIGHTINDENT | PFM_OFFSET | PFM_ALIGNMENT |
                           PFM_SPACEBEFORE | PFM_SPACEAFTER;

constexpr WORD PFA_LEFT = 1;
constexpr WORD PFA_RIGHT = 2;
constexpr WORD PFA_CENTER = 3;
constexpr WORD PFA_JUSTIFY = 4;  // drawn as left-aligned

struct PARAFORMAT {
  UINT cbSize = sizeof(PARAFORMAT);
  DWORD dwMask = 0;
  WORD wNumbering = 0;
  WORD wEffects = 0;
  LONG dxStartIndent = 0;  // twips: the first line's indent
  LONG dxRightIndent = 0;
  LONG dxOffset = 0;       // the other lines' indent relative to the first
  WORD wAlignment = PFA_LEFT;
  SHORT cTabCount = 0;
  LONG rgxTabs[32] = {};
};
struct PARAFORMAT2 : PARAFORMAT {
  PARAFORMAT2() { cbSize = sizeof(PARAFORMAT2); }
  LONG dySpaceBefore = 0;
  LONG dySpaceAfter = 0;
  LONG dyLineSpacing = 0;
  SHORT sStyle = 0;
  BYTE bLineSpacingRule = 0;
  BYTE bOutlineLevel = 0;
  WORD wShadingWeight = 0;
  WORD wShadingStyle = 0;
  WORD wNumberingStart = 0;
  WORD wNumberingStyle = 0;
  WORD wNumberingTab = 0;
  WORD wBorderSpace = 0;
  WORD wBorderWidth = 0;
  WORD wBorders = 0;
};
static_assert(sizeof(PARAFORMAT) == 156 && sizeof(PARAFORMAT2) == 188);

// ---- ranges, finding ----
struct CHARRANGE {
  LONG cpMin = 0;
  LONG cpMax = 0;  // -1: to the end
};
struct TEXTRANGEW {
  CHARRANGE chrg;
  Char* lpstrText = nullptr;  // room for the range and a terminating zero
};
constexpr WPARAM FR_DOWN = 0x00000001;
constexpr WPARAM FR_WHOLEWORD = 0x00000002;
constexpr WPARAM FR_MATCHCASE = 0x00000004;
struct FINDTEXTEXW {
  CHARRANGE chrg;
  const Char* lpstrText = nullptr;
  CHARRANGE chrgText;  // the match found
};

// ---- streaming ----
constexpr WPARAM SF_TEXT = 0x0001;
constexpr WPARAM SF_RTF = 0x0002;
constexpr WPARAM SF_UNICODE = 0x0010;
constexpr WPARAM SFF_SELECTION = 0x8000;
// Set in EDITSTREAM::dwError when a stream in or out asks for a format this class does not
// read or write (rich text format).
constexpr DWORD RICHEDIT_E_FORMAT = 0x80004001u;

// Called for each piece: fills (in) or takes (out) up to cb bytes and stores the count in *pcb;
// a nonzero return stops the stream and is stored in dwError.
using EDITSTREAMCALLBACK = DWORD (*)(DWORD_PTR cookie, BYTE* buffer, LONG cb, LONG* pcb);
struct EDITSTREAM {
  DWORD_PTR dwCookie = 0;
  DWORD dwError = 0;
  EDITSTREAMCALLBACK pfnCallback = nullptr;
};

// ---- notification records ----
constexpr WORD SEL_EMPTY = 0x0000;
constexpr WORD SEL_TEXT = 0x0001;
constexpr WORD SEL_MULTICHAR = 0x0004;
struct SELCHANGE {
  NMHDR nmhdr;
  CHARRANGE chrg;
  WORD seltyp = SEL_EMPTY;
};
struct REQRESIZE {
  NMHDR nmhdr;
  TRect rc;  // the client rectangle the content asks for
};
// EN_MSGFILTER: a key or mouse message about to be handled; a nonzero answer from the parent
// drops it.
struct MSGFILTER {
  NMHDR nmhdr;
  UINT msg = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

// The whole document with its formats, kept by a wrapper while it recreates its window:
// EM_EXPORTDOCUMENT fills the TRichFragment lParam points at; EM_IMPORTDOCUMENT replaces the
// text and formats with one (RichEditDoc.h), the undo steps cleared.
constexpr UINT EM_EXPORTDOCUMENT = WM_USER + 0x200;
constexpr UINT EM_IMPORTDOCUMENT = WM_USER + 0x201;

// The undo levels kept when EM_SETUNDOLIMIT has not been sent.
constexpr int RICHEDIT_DEFAULT_UNDO_LIMIT = 100;

LRESULT RichEditWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

}  // namespace vcl
