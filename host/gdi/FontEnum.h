// The installed fonts as the Win32-level API lists them: font families and their faces
// (EnumFontFamiliesW/ExW), fonts added by the application (AddFontResourceExW), and the
// announcement of a changed font set.
#pragma once
#include <cstdint>
#include <vector>

#include "host/gdi/GdiText.h"

namespace vcl {

// The font type bits an enumeration callback receives.
constexpr DWORD RASTER_FONTTYPE = 0x0001;
constexpr DWORD DEVICE_FONTTYPE = 0x0002;  // never reported: no device has fonts of its own
constexpr DWORD TRUETYPE_FONTTYPE = 0x0004;

constexpr DWORD NTM_REGULAR = 0x00000040;
constexpr DWORD NTM_BOLD = 0x00000020;
constexpr DWORD NTM_ITALIC = 0x00000001;
constexpr DWORD NTM_PS_OPENTYPE = 0x00020000;
constexpr DWORD NTM_TT_OPENTYPE = 0x00040000;

constexpr int LF_FULLFACESIZE = 64;

// A face as enumerated: its LOGFONTW (the family name in lfFaceName, the style's weight and
// slant, the character set, the pitch; a raster strike's cell height, else the cell height at
// an em of ntmSizeEM pixels), the full name, the style and the script.
struct ENUMLOGFONTEXW {
  LOGFONTW elfLogFont;
  Char elfFullName[LF_FULLFACESIZE] = {};
  Char elfStyle[LF_FACESIZE] = {};
  Char elfScript[LF_FACESIZE] = {};
};
using ENUMLOGFONTW = ENUMLOGFONTEXW;  // the first two members are the same

struct NEWTEXTMETRICW : TEXTMETRICW {
  DWORD ntmFlags = 0;       // NTM_ bits
  UINT ntmSizeEM = 0;       // the em the metrics are given at (a raster strike: its pixel size)
  UINT ntmCellHeight = 0;
  UINT ntmAvgWidth = 0;
};

struct FONTSIGNATURE {
  DWORD fsUsb[4] = {};
  DWORD fsCsb[2] = {};  // bit 0: Latin 1; bit 31: symbol
};

struct NEWTEXTMETRICEXW {
  NEWTEXTMETRICW ntmTm;
  FONTSIGNATURE ntmFontSig;
};

// Receives an ENUMLOGFONTEXW and a NEWTEXTMETRICEXW for each face (through their first members),
// the font type bits and the caller's value; returns 0 to stop the enumeration.
using FONTENUMPROCW = int (*)(const LOGFONTW* lf, const TEXTMETRICW* tm, DWORD fontType, std::intptr_t lp);

// family nullptr or empty: one call per family (its regular face when it has one, a raster
// family's smallest strike); else one call per face of that family (case-insensitive), a raster
// family once per strike, smallest first. Every device context lists the same fonts. Returns
// the last value the callback returned (1 when it was never called); 0 with the last error set
// for a dead device context or no callback.
int EnumFontFamiliesW(HDC dc, const Char* family, FONTENUMPROCW proc, std::intptr_t lp);
// As EnumFontFamiliesW with lf->lfFaceName as the family, limited to lf->lfCharSet unless it is
// DEFAULT_CHARSET. flags must be 0.
int EnumFontFamiliesExW(HDC dc, const LOGFONTW* lf, FONTENUMPROCW proc, std::intptr_t lp, DWORD flags);

constexpr DWORD FR_PRIVATE = 0x10;   // for this process only (every added font is)
constexpr DWORD FR_NOT_ENUM = 0x20;  // drawable but never enumerated

// Adds the faces of a font file for the rest of the process and announces the change (see
// SetFontChangeListener). Returns the number of faces added; 0 with the last error set:
// ERROR_INVALID_PARAMETER for no name, a reserved pointer or unknown flags,
// ERROR_FILE_NOT_FOUND for a missing file, ERROR_INVALID_DATA when it holds no usable face.
int AddFontResourceExW(const Char* fileName, DWORD flags, void* reserved);

// Looks whether the system's font folders or configuration changed (at most every 30 seconds)
// and, when they did, reads them again, keeps the application's and the added fonts, and
// announces the change. Returns whether the set changed.
bool RescanFonts();

// The function told of every change of the font set, after the caches were dropped (the window
// layer broadcasts WM_FONTCHANGE). nullptr: nobody.
void SetFontChangeListener(void (*listener)());

// The enumerated family names (EnumFontFamiliesW with no family), sorted ignoring case.
std::vector<String> EnumeratedFamilyNames();

}  // namespace vcl
