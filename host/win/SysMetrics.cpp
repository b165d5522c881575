// System metrics and parameters: Windows 10 values at 96 DPI, scaled for other densities.
#include <algorithm>
#include <cstring>
#include <cstddef>

#include "host/win/WinInternal.h"

namespace vcl {

namespace {

int Scale(int v, UINT dpi) { return MulDiv(v, int(dpi), 96); }

// Lines (borders, focus rectangles) grow only in whole steps of 100 %.
int ScaleLine(int v, UINT dpi) { return std::max(1, v * int(dpi) / 96); }

// The desktop window's rectangle stands for the virtual screen. Before a desktop exists, a 1920 x
// 1080 area at the origin is used.
TRect VirtualScreen() {
  WinState& s = Wm();
  return s.Desktop ? s.Desktop->WindowRect : TRect(0, 0, 1920, 1080);
}

// The whole record is zeroed first, so width, italic and the other unset fields are 0. The face
// copy stops at LF_FACESIZE - 1, which leaves the last slot as the terminator.
void SetFace(LOGFONTW& lf, const char16_t* face, int height, LONG weight = FW_NORMAL) {
  lf = LOGFONTW{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = CLEARTYPE_QUALITY;
  for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
}

}  // namespace

// Each size is a fixed 96 DPI value passed through Scale or ScaleLine. A dpi of 0 counts as 96.
int GetSystemMetricsForDpi(int index, UINT dpi) {
  if (dpi == 0) dpi = 96;
  switch (index) {
    case SM_CXSCREEN:
    case SM_CYSCREEN: {
      // A one-pixel rectangle at the origin, with MONITOR_DEFAULTTOPRIMARY, picks the primary
      // monitor. Without one, the size is 1920 x 1080.
      MonitorObject* m = MonitorForRect(TRect(0, 0, 1, 1), MONITOR_DEFAULTTOPRIMARY);
      TRect b = m ? m->Info.Bounds : TRect(0, 0, 1920, 1080);
      return index == SM_CXSCREEN ? b.Width() : b.Height();
    }
    case SM_CXFULLSCREEN: return PrimaryWorkArea().Width();
    // The full-screen height is the work area less one 96 DPI caption height, scaled. A 1040-pixel
    // work area at 96 DPI gives 1017.
    case SM_CYFULLSCREEN: return PrimaryWorkArea().Height() - Scale(23, dpi);
    // A maximised window overhangs the work area by a frame of 8 (scaled) on each side. At 96 DPI
    // the width is the work area plus 16.
    case SM_CXMAXIMIZED: return PrimaryWorkArea().Width() + 2 * Scale(8, dpi);
    case SM_CYMAXIMIZED: return PrimaryWorkArea().Height() + 2 * Scale(8, dpi);
    case SM_XVIRTUALSCREEN: return VirtualScreen().Left;
    case SM_YVIRTUALSCREEN: return VirtualScreen().Top;
    case SM_CXVIRTUALSCREEN: return VirtualScreen().Width();
    case SM_CYVIRTUALSCREEN: return VirtualScreen().Height();
    // The largest tracking size is the virtual screen plus 26, scaled.
    case SM_CXMAXTRACK: return VirtualScreen().Width() + Scale(26, dpi);
    case SM_CYMAXTRACK: return VirtualScreen().Height() + Scale(26, dpi);
    case SM_CMONITORS: return int(Wm().Monitors.size());
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return Scale(17, dpi);
    case SM_CYCAPTION: return Scale(23, dpi);
    case SM_CYSMCAPTION: return Scale(23, dpi);
    case SM_CXBORDER:
    case SM_CYBORDER:
    case SM_CXFOCUSBORDER:
    case SM_CYFOCUSBORDER: return ScaleLine(1, dpi);
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return Scale(3, dpi);
    case SM_CXFRAME:
    case SM_CYFRAME: return Scale(4, dpi);
    case SM_CXPADDEDBORDER: return Scale(4, dpi);
    case SM_CXEDGE:
    case SM_CYEDGE: return ScaleLine(2, dpi);
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return Scale(32, dpi);
    case SM_CXSMICON:
    case SM_CYSMICON: return Scale(16, dpi);
    case SM_CYMENU: return Scale(20, dpi);
    case SM_CXMENUSIZE:
    case SM_CYMENUSIZE: return Scale(19, dpi);
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK: return Scale(15, dpi);
    case SM_CXSIZE: return Scale(36, dpi);
    case SM_CYSIZE: return Scale(22, dpi);
    case SM_CXSMSIZE:
    case SM_CYSMSIZE: return Scale(22, dpi);
    case SM_CXMIN:
    case SM_CXMINTRACK: return Scale(136, dpi);
    case SM_CYMIN:
    case SM_CYMINTRACK: return Scale(39, dpi);
    case SM_CXMINIMIZED:
    case SM_CXMINSPACING: return Scale(160, dpi);
    case SM_CYMINIMIZED:
    case SM_CYMINSPACING: return Scale(28, dpi);
    case SM_CXICONSPACING:
    case SM_CYICONSPACING: return Scale(75, dpi);
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG: return Scale(4, dpi);
    case SM_MOUSEPRESENT:
    case SM_MOUSEWHEELPRESENT:
    // These presence and format questions always answer 1 (true).
    case SM_SAMEDISPLAYFORMAT: return 1;
    case SM_ARRANGE: return 8;  // ARW_HIDE
    // Any index not listed here gives 0.
    default: return 0;
  }
}

// The density used is that of the primary monitor (see GetDpiForSystem).
int GetSystemMetrics(int index) { return GetSystemMetricsForDpi(index, GetDpiForSystem()); }

// The system DPI is the primary monitor's, or 96 when there is no monitor.
UINT GetDpiForSystem() {
  MonitorObject* m = MonitorForRect(TRect(0, 0, 1, 1), MONITOR_DEFAULTTOPRIMARY);
  return m ? UINT(m->Info.Dpi) : 96;
}

BOOL SystemParametersInfoForDpi(UINT action, UINT uiParam, void* pv, UINT winIni, UINT dpi) {
  // Each setter returns false without writing when pv is null. Otherwise it writes through pv as
  // the type the action names and returns true.
  auto setBool = [pv](bool v) {
    if (!pv) return false;
    *static_cast<BOOL*>(pv) = v;
    return true;
  };
  auto setInt = [pv](int v) {
    if (!pv) return false;
    *static_cast<int*>(pv) = v;
    return true;
  };
  auto setUint = [pv](UINT v) {
    if (!pv) return false;
    *static_cast<UINT*>(pv) = v;
    return true;
  };
  switch (action) {
    // Only the primary monitor's work area is reported.
    case SPI_GETWORKAREA:
      if (!pv) return false;
      *static_cast<TRect*>(pv) = PrimaryWorkArea();
      return true;
    case SPI_GETNONCLIENTMETRICS: {
      // The older record (before Vista) ends before iPaddedBorderWidth; it is filled up to
      // its own size.
      auto* m = static_cast<NONCLIENTMETRICSW*>(pv);
      // The older record is every field before iPaddedBorderWidth, so its size is that field's
      // offset.
      constexpr UINT olderSize = UINT(offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth));
      // m is tested before cbSize is read. Any size other than the two accepted ones fails with
      // ERROR_INVALID_PARAMETER.
      if (!m || (m->cbSize != sizeof(NONCLIENTMETRICSW) && m->cbSize != olderSize))
        return Fail(ERROR_INVALID_PARAMETER);
      // A full record is filled through this same function at the same density. Only its leading
      // olderSize bytes are copied out, and cbSize is set back afterwards because the copy
      // overwrote it.
      if (m->cbSize == olderSize) {
        NONCLIENTMETRICSW whole;
        if (!SystemParametersInfoForDpi(action, sizeof whole, &whole, winIni, dpi)) return false;
        std::memcpy(static_cast<void*>(m), &whole, olderSize);
        m->cbSize = olderSize;
        return true;
      }
      // The border width is a fixed 1 and is not scaled.
      m->iBorderWidth = 1;
      m->iScrollWidth = GetSystemMetricsForDpi(SM_CXVSCROLL, dpi);
      m->iScrollHeight = GetSystemMetricsForDpi(SM_CYHSCROLL, dpi);
      m->iCaptionWidth = GetSystemMetricsForDpi(SM_CXSIZE, dpi);
      m->iCaptionHeight = GetSystemMetricsForDpi(SM_CYSIZE, dpi);
      m->iSmCaptionWidth = GetSystemMetricsForDpi(SM_CXSMSIZE, dpi);
      m->iSmCaptionHeight = GetSystemMetricsForDpi(SM_CYSMSIZE, dpi);
      m->iMenuWidth = GetSystemMetricsForDpi(SM_CXMENUSIZE, dpi);
      m->iMenuHeight = GetSystemMetricsForDpi(SM_CYMENUSIZE, dpi);
      m->iPaddedBorderWidth = GetSystemMetricsForDpi(SM_CXPADDEDBORDER, dpi);
      // The font is 9 points. The negative height asks for that character height in pixels: -12 at
      // 96 DPI, -18 at 144.
      int h = -MulDiv(9, int(dpi), 72);
      SetFace(m->lfCaptionFont, u"Segoe UI", h);
      SetFace(m->lfSmCaptionFont, u"Segoe UI", h);
      SetFace(m->lfMenuFont, u"Segoe UI", h);
      SetFace(m->lfStatusFont, u"Segoe UI", h);
      SetFace(m->lfMessageFont, u"Segoe UI", h);
      return true;
    }
    case SPI_GETICONTITLELOGFONT: {
      if (!pv) return false;
      SetFace(*static_cast<LOGFONTW*>(pv), u"Segoe UI", -MulDiv(9, int(dpi), 72));
      return true;
    }
    case SPI_GETICONMETRICS: {
      auto* m = static_cast<ICONMETRICSW*>(pv);
      if (!m) return false;
      m->iHorzSpacing = GetSystemMetricsForDpi(SM_CXICONSPACING, dpi);
      m->iVertSpacing = GetSystemMetricsForDpi(SM_CYICONSPACING, dpi);
      // Icon titles are reported as wrapping.
      m->iTitleWrap = 1;
      SetFace(m->lfFont, u"Segoe UI", -MulDiv(9, int(dpi), 72));
      return true;
    }
    case SPI_GETHIGHCONTRAST: {
      auto* h = static_cast<HIGHCONTRASTW*>(pv);
      if (!h) return false;
      // High contrast is reported off, with no scheme name.
      h->dwFlags = 0;
      h->lpszDefaultScheme = nullptr;
      return true;
    }
    case SPI_GETMOUSEHOVERWIDTH:
    case SPI_GETMOUSEHOVERHEIGHT: return setUint(4);
    case SPI_GETMOUSEHOVERTIME: return setUint(400);
    case SPI_GETWHEELSCROLLLINES:
    case SPI_GETWHEELSCROLLCHARS: return setUint(3);
    case SPI_GETMENUSHOWDELAY: return setInt(400);
    case SPI_GETKEYBOARDDELAY: return setInt(1);
    case SPI_GETKEYBOARDSPEED: return setInt(31);
    case SPI_GETCARETWIDTH:
    case SPI_GETFOCUSBORDERWIDTH:
    case SPI_GETFOCUSBORDERHEIGHT: return setUint(1);
    case SPI_GETFOREGROUNDLOCKTIMEOUT: return setUint(200000);
    case SPI_GETFONTSMOOTHINGTYPE: return setUint(2);  // FE_FONTSMOOTHINGCLEARTYPE
    case SPI_GETBORDER: return setInt(1);
    // Of these six, only SPI_GETCURSORSHADOW answers TRUE; the other five answer FALSE.
    case SPI_GETMENUDROPALIGNMENT:
    case SPI_GETKEYBOARDCUES:
    case SPI_GETKEYBOARDPREF:
    case SPI_GETSCREENREADER:
    case SPI_GETACTIVEWINDOWTRACKING:
    case SPI_GETCURSORSHADOW: return setBool(action == SPI_GETCURSORSHADOW);
    // Every effect in this group answers TRUE except SPI_GETFLATMENU and SPI_GETDROPSHADOW, which
    // answer FALSE.
    case SPI_GETBEEP:
    case SPI_GETDRAGFULLWINDOWS:
    case SPI_GETFONTSMOOTHING:
    case SPI_GETMENUANIMATION:
    case SPI_GETCOMBOBOXANIMATION:
    case SPI_GETLISTBOXSMOOTHSCROLLING:
    case SPI_GETGRADIENTCAPTIONS:
    case SPI_GETHOTTRACKING:
    case SPI_GETMENUFADE:
    case SPI_GETSELECTIONFADE:
    case SPI_GETTOOLTIPANIMATION:
    case SPI_GETTOOLTIPFADE:
    case SPI_GETFLATMENU:
    case SPI_GETDROPSHADOW:
    case SPI_GETUIEFFECTS:
    case SPI_GETCLIENTAREAANIMATION:
    case SPI_GETSHOWIMEUI:
    case SPI_GETICONTITLEWRAP:
      // No drop shadows are drawn under menus or windows on this desktop.
      return setBool(action != SPI_GETFLATMENU && action != SPI_GETDROPSHADOW);
    // An action not listed returns FALSE without setting an error, and pv is not touched. uiParam
    // and winIni are never used by any action.
    default:
      (void)uiParam;
      (void)winIni;
      return false;
  }
}

// This is the same query at the system DPI.
BOOL SystemParametersInfoW(UINT action, UINT uiParam, void* pvParam, UINT winIni) {
  return SystemParametersInfoForDpi(action, uiParam, pvParam, winIni, GetDpiForSystem());
}

}  // namespace vcl
