// TkxStyledForm's shadowed borderless mode (DWMClientShadow) and translucent backgrounds: the
// window styles, accent, corner preference and frame extension given to the composition
// service, maximising and dragging by the application, and the resize frame (TkxHitTestWnd)
// kept around the form. The rest of the styled form is in kxStyledForm.cpp.
#include <algorithm>
#include <cmath>

#include "draw/kxSystem.h"
#include "forms/kxHitTestWnd.h"
#include "forms/kxStyledForm.h"
#include "host/themes/StyleManager.h"
#include "host/vcl/Forms.h"
#include "host/rtl/ScopeGuards.h"
#include "host/win/PlatformFacts.h"

namespace kx {

using namespace vcl;

namespace {

constexpr DWORD kShadowStyles = WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX;
// The accent flags that draw the translucent form's border.
constexpr DWORD kAccentBorderFlags = 480;

// Asked each time: composition can be switched off and on while the form lives.
bool CompositionOn() {
  BOOL on = false;
  return SUCCEEDED(DwmIsCompositionEnabled(&on)) && on;
}

void ChangeWindowStyle(HWND h, DWORD add, DWORD remove) {
  const DWORD old = DWORD(GetWindowLongW(h, GWL_STYLE));
  const DWORD now = (old | add) & ~remove;
  if (now == old) return;
  SetWindowLongW(h, GWL_STYLE, LONG(now));
  SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

// ---- property setters --------------------------------------------------------------------------------

void TkxStyledForm::SetFluentUIAcrylicColor(TColor v) {
  if (v == FFluentUIAcrylicColor) return;
  FFluentUIAcrylicColor = v;
  UpdateFluentAcrylicColor();
}

void TkxStyledForm::SetFluentUIAcrylicColorAlpha(Byte v) {
  if (v == FFluentUIAcrylicColorAlpha) return;
  FFluentUIAcrylicColorAlpha = v;
  UpdateFluentAcrylicColor();
}

void TkxStyledForm::SetDWMClientRoundedCornersType(TkxDWMRoundedCornersType v) {
  if (v == FDWMClientRoundedCornersType) return;
  FDWMClientRoundedCornersType = v;
  if (LoadingOrDesigning() || ComponentState().Contains(csDestroying) || !FDWMClientShadow || !IsWindows11()) return;
  if (!FForm || !FForm->HandleAllocated()) return;
  const DWORD pref = v == kxDWMRoundedCornersOff ? DWMWCP_DONOTROUND : DWMWCP_DEFAULT;
  DwmSetWindowAttribute(FForm->Handle(), DWMWA_WINDOW_CORNER_PREFERENCE, &pref, sizeof pref);
}

void TkxStyledForm::SetDWMClientShadow(bool v) {
  if (v == FDWMClientShadow) return;
  if (v) {
    // The shadowed borderless mode needs desktop composition; without it the mode switches
    // itself off again at once and the form keeps its border.
    if (!CompositionOn() || IsWindowsXP()) return;
    FDWMClientShadow = true;
    if (!FForm) return;
    FForm->SetBorderStyle(bsNone);
    FForm->SetStyleElements(FForm->StyleElements() - TStyleElements{seBorder});
    if (!LoadingOrDesigning()) ApplyShadowMode();
    return;
  }
  if (FDWMClientMaximized) DWMClientRestore();
  FDWMClientShadow = false;
  FDWMClientDown = false;
  if (LoadingOrDesigning() || IsWindowsXP()) return;
  HideHitTestWnd();
  FDWMHitTestWnd.reset();
  RemoveShadowStyles();
}

void TkxStyledForm::SetDWMClientShadowHitTest(bool v) {
  if (v == FDWMClientShadowHitTest) return;
  FDWMClientShadowHitTest = v;
  if (LoadingOrDesigning()) return;
  if (v) FollowWithHitTestWnd();
  else {
    HideHitTestWnd();
    FDWMHitTestWnd.reset();
  }
}

// ---- applying the mode --------------------------------------------------------------------------------

void TkxStyledForm::RemoveShadowStyles() {
  if (FForm && FForm->HandleAllocated()) ChangeWindowStyle(FForm->Handle(), 0, kShadowStyles);
}

void TkxStyledForm::ApplyShadowMode() {
  if (!FForm || !FDWMClientShadow || Designing() || FApplyingShadow) return;
  TFlagScope guard(FApplyingShadow);  // the style change below comes back here
  if (!CompositionOn()) {
    FDWMClientShadow = false;
    RemoveShadowStyles();
    HideHitTestWnd();
    return;
  }
  if (!SystemFacts().DwmExtendFrameIntoClientArea) return;
  FForm->HandleNeeded();
  const HWND h = FForm->Handle();
  // The system's frame styles give the shadow and the snapping; the non-client area stays empty
  // (WM_NCCALCSIZE answers 0).
  ChangeWindowStyle(h, kShadowStyles, 0);
  if (IsFluentUIEnabled()) {
    FForm->SetColor(clBlack);
    ApplyAccent();
    const bool bordered = FFluentUIBackground == kxfuibAcrylic ||
                          (FFluentUIBorder && !FDWMClientMaximized);
    // Up to Windows 11 the accent draws the border and corners itself.
    if (bordered && WindowsBuildNumber() < 22000) return;
  }
  ApplyCornerPreference();
  MARGINS m;
  m.cyTopHeight = FDWMClientMaximized ? 0 : 1;
  DwmExtendFrameIntoClientArea(h, &m);
}

void TkxStyledForm::ApplyCornerPreference() {
  if (!IsWindows11() || FDWMClientRoundedCornersType != kxDWMRoundedCornersOff) return;
  const DWORD pref = DWMWCP_DONOTROUND;
  DwmSetWindowAttribute(FForm->Handle(), DWMWA_WINDOW_CORNER_PREFERENCE, &pref, sizeof pref);
}

void TkxStyledForm::ApplyAccent() {
  if (!FForm || !FForm->HandleAllocated() || !IsFluentUIEnabled()) return;
  ACCENT_POLICY accent;
  const bool acrylic = FFluentUIBackground == kxfuibAcrylic;
  accent.AccentState = acrylic ? ACCENT_ENABLE_ACRYLICBLURBEHIND : ACCENT_ENABLE_BLURBEHIND;
  accent.AccentFlags = FFluentUIBorder && !FDWMClientMaximized ? kAccentBorderFlags : 0;
  if (acrylic) {
    // Opaque while inactive when asked to (the desktop behind an inactive window does not blur).
    const bool opaque = FFluentUIInactiveAcrylicColorOpaque && GetActiveWindow() != FForm->Handle();
    const TColor c = ColorToRGB(StyleServices()->GetSystemColor(FFluentUIAcrylicColor));
    accent.GradientColor = DWORD(c & 0xFFFFFF) | (DWORD(opaque ? 255 : FFluentUIAcrylicColorAlpha) << 24);
  }
  WINDOWCOMPOSITIONATTRIBDATA data;
  data.Attrib = WCA_ACCENT_POLICY;
  data.pvData = &accent;
  data.cbData = sizeof accent;
  SystemFacts().SetWindowCompositionAttribute(FForm->Handle(), &data);
}

void TkxStyledForm::UpdateFluentAcrylicColor() {
  if (FFluentUIBackground != kxfuibAcrylic || !IsFluentUIEnabled() || ComponentState().Contains(csLoading)) return;
  ApplyAccent();
}

void TkxStyledForm::AcrylicFixUp() {
  // Builds 18362 to 21999 draw the extended frame over an acrylic form that moved or sized.
  if (FFluentUIBackground != kxfuibAcrylic || !IsFluentUIEnabled() || !FForm->HandleAllocated()) return;
  const int build = WindowsBuildNumber();
  if (build < 18362 || build > 21999) return;
  MARGINS none;
  DwmExtendFrameIntoClientArea(FForm->Handle(), &none);
}

void TkxStyledForm::ShadowSettingChanged() {
  if (IsWindowsXP() || !FForm) return;
  const bool on = CompositionOn();
  if (FDWMClientShadow && !on) {
    FWasDWMClientShadow = true;
    FDWMClientShadow = false;
    RemoveShadowStyles();
    HideHitTestWnd();
  } else if (FWasDWMClientShadow && on) {
    FWasDWMClientShadow = false;
    FDWMClientShadow = true;
    ApplyShadowMode();
    FollowWithHitTestWnd();
  }
}

// ---- maximising and dragging -----------------------------------------------------------------------------

TRect TkxStyledForm::GetMaximizeBounds() const {
  if (!FForm) return TRect();
  const TRect b = FForm->BoundsRect();
  const TPoint centre((b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2);
  MONITORINFO mi;
  if (!GetMonitorInfoW(MonitorFromPoint(centre, MONITOR_DEFAULTTONEAREST), &mi)) return b;
  TRect area = mi.rcWork;
  if (area != TRect(mi.rcMonitor) || !(mi.dwFlags & MONITORINFOF_PRIMARY)) return area;
  // An auto-hidden taskbar: leave it a strip to come out on.
  HWND tray = FindWindowW(u"Shell_TrayWnd", nullptr);
  if (!tray) return area;
  TRect t;
  GetWindowRect(tray, &t);
  TRect inner = area;
  inner.Inflate(-10, -10);
  if (t.Top > inner.Bottom) area.Bottom -= 2;
  else if (t.Top < inner.Top && t.Left <= inner.Left && t.Right >= inner.Right) area.Top += 2;
  else if (t.Left < inner.Left) area.Left += 2;
  else area.Right -= 2;
  return area;
}

void TkxStyledForm::DWMClientMaximize() {
  if (FDWMClientMaximized || !FForm) return;
  FDWMClientDown = false;
  FDWMClientNormalRect = FForm->BoundsRect();
  const TRect r = GetMaximizeBounds();
  FForm->SetBounds(r.Left, r.Top, r.Width(), r.Height());
  FDWMClientMaximized = true;
  if (OnDWMClientMaximize) OnDWMClientMaximize(this);
  HideHitTestWnd();
  ApplyShadowMode();
}

void TkxStyledForm::DWMClientRestore() {
  if (!FDWMClientMaximized || !FForm) return;
  FDWMClientDown = false;
  FDWMClientMaximized = false;
  ApplyShadowMode();
  const TRect& r = FDWMClientNormalRect;
  FForm->SetBounds(r.Left, r.Top, r.Width(), r.Height());
  if (OnDWMClientRestore) OnDWMClientRestore(this);
}

void TkxStyledForm::DWMClientStartDrag() {
  GetCursorPos(&FDWMClientDownPoint);
  FDWMClientDown = true;
}

void TkxStyledForm::DWMClientDrag() {
  if (!FDWMClientDown || !FForm) return;
  TPoint p;
  GetCursorPos(&p);
  if (!FDWMClientMaximized || p == FDWMClientDownPoint) {
    FForm->SetBounds(FForm->Left() + p.X - FDWMClientDownPoint.X, FForm->Top() + p.Y - FDWMClientDownPoint.Y,
                     FForm->Width(), FForm->Height());
    FDWMClientDownPoint = p;
    return;
  }
  // Pulled out of the maximised state: the normal bounds come back under the cursor, which
  // keeps its relative horizontal place on the form; the drag goes on with them.
  const int w = FDWMClientNormalRect.Width(), h = FDWMClientNormalRect.Height();
  const int formWidth = std::max(1, FForm->Width());
  const int left = p.X - int(std::lround(double(p.X - FForm->Left()) * w / formWidth));
  FDWMClientNormalRect = TRect(left, FForm->Top(), left + w, FForm->Top() + h);
  DWMClientRestore();
  FDWMClientDown = true;
  FDWMClientDownPoint = p;
}

void TkxStyledForm::DWMClientEndDrag() { FDWMClientDown = false; }

// ---- the resize frame -------------------------------------------------------------------------------------

void TkxStyledForm::ShowHitTestWnd() {
  if (!FForm || !FForm->HandleAllocated()) return;
  FStopUpdateFluentColor = true;
  if (!IsIconic(FForm->Handle())) FHitTestWndShowing = true;
  if (!FDWMHitTestWnd) FDWMHitTestWnd = std::make_unique<TkxHitTestWnd>(this);
  FDWMHitTestWnd->UpdatePosition();
  // It takes the mouse a moment later, once the form has settled.
  SetTimer(FForm->Handle(), kxHitTestShowTimer, 100, nullptr);
}

void TkxStyledForm::HideHitTestWnd() {
  if (!FDWMHitTestWnd || !FDWMHitTestWnd->Visible()) return;
  FStopUpdateFluentColor = true;
  FWasMinimized = FForm && FForm->HandleAllocated() && IsIconic(FForm->Handle());
  FStopActivateEvents = true;
  FDWMHitTestWnd->Hide();
}

void TkxStyledForm::FollowWithHitTestWnd() {
  if (!FForm || !FForm->HandleAllocated() || !FDWMClientShadow || !FDWMClientShadowHitTest) return;
  const HWND h = FForm->Handle();
  if (IsWindowVisible(h) && !IsIconic(h) && !FDWMClientMaximized) {
    if (!FDWMHitTestWnd || !FDWMHitTestWnd->Visible()) ShowHitTestWnd();
  } else {
    HideHitTestWnd();
  }
  if (FDWMHitTestWnd && FDWMHitTestWnd->Visible()) FDWMHitTestWnd->UpdatePosition();
}

}  // namespace kx
