// Desktop composition and window composition attributes, answering from the platform facts:
// with composition off (the default) the composition functions fail as on a system without it;
// with it on they check their arguments and record per window what they were given.
#include <cstring>
#include <map>
#include <vector>

#include "host/win/PlatformFacts.h"
#include "host/win/WinInternal.h"

namespace vcl {

namespace {

struct TWindowComposition {
  MARGINS Frame;
  // Values as set, kept as raw bytes by attribute number.
  std::map<DWORD, std::vector<Byte>> Attributes;
  // Accent is meaningful only when HasAccent is set; otherwise reads answer a zeroed policy.
  bool HasAccent = false;
  ACCENT_POLICY Accent;
};

std::map<WindowObject*, TWindowComposition>& Records() {
  static std::map<WindowObject*, TWindowComposition> r;
  return r;
}

// Dropped when its window is freed, so a later window at the same address starts with no record.
void ForgetWindow(WindowObject* w) { Records().erase(w); }

TWindowComposition& RecordOf(WindowObject* w) {
  // The static initializer runs on the first call only, so the observer is registered once.
  static const bool observing = (AddWindowFreedObserver(&ForgetWindow), true);
  (void)observing;
  // operator[] creates an empty record for a window seen for the first time.
  return Records()[w];
}

// Attributes the window manager takes besides those named in WinUser.h (BOOL values).
constexpr DWORD kAllowNcPaint = 4, kNonClientRtlLayout = 6, kForceIconicRepresentation = 7;
constexpr DWORD kHasIconicBitmap = 10, kDisallowPeek = 11, kExcludedFromPeek = 12;  // Windows 7
constexpr DWORD kCloak = 13;                                                       // Windows 8

// The size of a settable attribute's value, 0 for one that cannot be set on this version.
DWORD SettableSize(DWORD attribute) {
  const TWindowsVersion& v = EmulatedWindowsVersion();
  bool win11 = v.Major >= 10 && v.Build >= 22000;
  const bool win7 = v.Major > 6 || (v.Major == 6 && v.Minor >= 1);
  const bool win8 = v.Major > 6 || (v.Major == 6 && v.Minor >= 2);
  // Every settable attribute takes 4 bytes; 0 marks one unknown or unavailable on the emulated
  // version, which both setting and reading reject.
  switch (attribute) {
    case DWMWA_NCRENDERING_POLICY:
    case DWMWA_TRANSITIONS_FORCEDISABLED:
    case kAllowNcPaint:
    case kNonClientRtlLayout:
    case kForceIconicRepresentation: return 4;
    case kHasIconicBitmap:
    case kDisallowPeek:
    case kExcludedFromPeek: return win7 ? 4 : 0;
    case kCloak: return win8 ? 4 : 0;
    case DWMWA_USE_IMMERSIVE_DARK_MODE: return v.Major >= 10 ? 4 : 0;
    case DWMWA_WINDOW_CORNER_PREFERENCE:
    case DWMWA_BORDER_COLOR:
    case DWMWA_CAPTION_COLOR:
    case DWMWA_TEXT_COLOR: return win11 ? 4 : 0;
    case DWMWA_SYSTEMBACKDROP_TYPE: return win11 && v.Build >= 22621 ? 4 : 0;
    default: return 0;
  }
}

}  // namespace

HRESULT DwmIsCompositionEnabled(BOOL* enabled) {
  if (!enabled) return E_INVALIDARG;
  *enabled = DwmCompositionAvailable();
  return S_OK;
}

HRESULT DwmExtendFrameIntoClientArea(HWND hwnd, const MARGINS* margins) {
  // Composition is checked before the arguments, so with it off even a bad handle gets
  // DWM_E_COMPOSITIONDISABLED.
  if (!DwmCompositionAvailable()) return DWM_E_COMPOSITIONDISABLED;
  WindowObject* w = Live(hwnd);
  if (!w) return E_HANDLE;
  if (!margins) return E_INVALIDARG;
  RecordOf(w).Frame = *margins;
  return S_OK;
}

BOOL GetWindowFrameExtension(HWND hwnd, MARGINS* margins) {
  WindowObject* w = Live(hwnd);
  if (!w || !margins) return false;
  // Works with composition off as well; a window never extended reads as all-zero margins.
  auto it = Records().find(w);
  *margins = it != Records().end() ? it->second.Frame : MARGINS{};
  return true;
}

BOOL DwmDefWindowProc(HWND, UINT, WPARAM, LPARAM, LRESULT* result) {
  // Nothing is handled here: false, with a zero result.
  if (result) *result = 0;
  return false;
}

HRESULT DwmSetWindowAttribute(HWND hwnd, DWORD attribute, const void* value, DWORD size) {
  if (!DwmCompositionAvailable()) return DWM_E_COMPOSITIONDISABLED;
  WindowObject* w = Live(hwnd);
  if (!w) return E_HANDLE;
  DWORD expected = SettableSize(attribute);
  // The size must match exactly: a 4-byte attribute given 8 bytes fails with E_INVALIDARG.
  if (!value || expected == 0 || size != expected) return E_INVALIDARG;
  const Byte* p = static_cast<const Byte*>(value);
  RecordOf(w).Attributes[attribute].assign(p, p + size);
  return S_OK;
}

HRESULT DwmGetWindowAttribute(HWND hwnd, DWORD attribute, void* value, DWORD size) {
  if (!DwmCompositionAvailable()) return DWM_E_COMPOSITIONDISABLED;
  WindowObject* w = Live(hwnd);
  if (!w) return E_HANDLE;
  if (!value) return E_INVALIDARG;
  auto answer = [&](const void* data, DWORD n) {
    // Reads also require the exact size, for example sizeof(TRect) for the frame bounds.
    if (size != n) return E_INVALIDARG;
    std::memcpy(value, data, n);
    return S_OK;
  };
  switch (attribute) {
    // These read-only attributes have fixed answers: non-client rendering on, never cloaked, and
    // the window's screen rectangle as frame bounds.
    case DWMWA_NCRENDERING_ENABLED: {
      BOOL on = true;
      return answer(&on, sizeof on);
    }
    case DWMWA_CLOAKED: {
      DWORD none = 0;
      return answer(&none, sizeof none);
    }
    case DWMWA_EXTENDED_FRAME_BOUNDS: {
      TRect r = ScreenWindowRect(w);
      return answer(&r, sizeof r);
    }
    default: break;
  }
  if (SettableSize(attribute) == 0) return E_INVALIDARG;
  auto it = Records().find(w);
  // A settable attribute never set reads as zeros of its size.
  std::vector<Byte> zero(SettableSize(attribute), 0);
  const std::vector<Byte>* stored = &zero;
  if (it != Records().end()) {
    auto a = it->second.Attributes.find(attribute);
    if (a != it->second.Attributes.end()) stored = &a->second;
  }
  return answer(stored->data(), DWORD(stored->size()));
}

BOOL SetWindowCompositionAttribute(HWND hwnd, const WINDOWCOMPOSITIONATTRIBDATA* data) {
  WindowObject* w = Live(hwnd);
  // Unlike the Dwm functions this does not depend on composition; only WCA_ACCENT_POLICY is
  // accepted, pvData must hold at least one ACCENT_POLICY, and extra bytes are ignored.
  if (!w || !data || data->Attrib != WCA_ACCENT_POLICY || !data->pvData ||
      data->cbData < sizeof(ACCENT_POLICY)) {
    // The error code tells a bad handle apart from bad data.
    SetLastError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return false;
  }
  TWindowComposition& r = RecordOf(w);
  std::memcpy(&r.Accent, data->pvData, sizeof(ACCENT_POLICY));
  r.HasAccent = true;
  return true;
}

BOOL GetWindowCompositionAttribute(HWND hwnd, WINDOWCOMPOSITIONATTRIBDATA* data) {
  WindowObject* w = Live(hwnd);
  if (!w || !data || data->Attrib != WCA_ACCENT_POLICY || !data->pvData ||
      data->cbData < sizeof(ACCENT_POLICY)) {
    SetLastError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return false;
  }
  auto it = Records().find(w);
  // A window with no accent set reads a zeroed ACCENT_POLICY.
  ACCENT_POLICY accent = it != Records().end() && it->second.HasAccent ? it->second.Accent
                                                                        : ACCENT_POLICY{};
  std::memcpy(data->pvData, &accent, sizeof accent);
  return true;
}

}  // namespace vcl
