// Hover tracking and animated state transitions of TkxCustomActiveControl.
#include "controls/kxActiveControl.h"

#include <cstdint>

#include "draw/kxSystem.h"
#include "host/gdi/GdiDraw.h"
#include "host/rtl/ScopeGuards.h"
#include "host/vcl/Timers.h"
#include "host/win/WinUser.h"

namespace kx {

using namespace vcl;

TkxCustomActiveControl::TkxCustomActiveControl(TComponent* owner) : TkxCustomControl(owner) {}

// Disables and frees the leave-detection timer before the control goes, so the timer's OnTimer
// handler, which points at this object, does not outlive it.
TkxCustomActiveControl::~TkxCustomActiveControl() { StopMouseTimer(); }

// ---- state ---------------------------------------------------------------------------------

TkxsCtrlState TkxCustomActiveControl::GetCtrlState() {
  // Disabled wins over hover: a disabled control with FMouseIn set still reports kxsDisabled.
  if (!Enabled()) return kxsDisabled;
  return FMouseIn ? kxsHot : kxsNormal;
}

bool TkxCustomActiveControl::AnimationServiceAvailable() { return IsBufferedAnimationAvailable(); }

bool TkxCustomActiveControl::CanAnimate() {
  // The cheap checks run before GetCtrlState and the service query. A control that is being
  // designed, disabled, hidden or without Animation never fades.
  if (ComponentState().Contains(csDesigning) || !Enabled() || !Visible() || !FAnimation)
    return false;
  TkxsCtrlState state = GetCtrlState();
  // Pressed and any other state are drawn at once. Focused fades only when a subclass answers true
  // in AnimateFocusedState.
  bool animatable = state == kxsNormal || state == kxsHot ||
                    (state == kxsFocused && AnimateFocusedState());
  return animatable && AnimationServiceAvailable();
}

// ---- mouse tracking --------------------------------------------------------------------------

void TkxCustomActiveControl::StartMouseTimer() {
  // Any earlier timer is freed first, so repeated entries leave a single timer. FMouseTimer owns
  // the timer, which has no component owner.
  StopMouseTimer();
  FMouseTimer = std::make_unique<TTimer>(nullptr);
  FMouseTimer->SetInterval(kMouseTimerInterval);
  FMouseTimer->SetOnTimer(TNotifyEvent(this, &TkxCustomActiveControl::MouseTimerTick));
  FMouseTimer->SetEnabled(true);
}

void TkxCustomActiveControl::StopMouseTimer() {
  // With no timer this does nothing, so the destructor and MouseGone may both call it in any
  // order.
  if (!FMouseTimer) return;
  FMouseTimer->SetEnabled(false);
  FMouseTimer.reset();
}

// Every leave ends here: the timer tick, MouseMove and CMMouseLeave. FMouseIn is cleared before
// DoMouseLeave, so the transition and repaint already see the state without hover.
void TkxCustomActiveControl::MouseGone() {
  StopMouseTimer();
  FMouseIn = false;
  DoMouseLeave();
}

// Polls every kMouseTimerInterval (100 ms). A cursor over another window gives a different HWND
// than Handle() and counts as the mouse gone. A control without a handle counts the same.
void TkxCustomActiveControl::MouseTimerTick(TObject*) {
  TPoint p;
  GetCursorPos(&p);
  HWND under = WindowFromPoint(p);
  // The timer is freed here; nothing of it is touched afterwards.
  if (!HandleAllocated() || under != Handle()) MouseGone();
}

// DoMouseLeave below works the same way. The difference between entering and leaving comes only
// from FMouseIn, which the caller has already updated.
void TkxCustomActiveControl::DoMouseEnter() {
  if (FAnimation && CanAnimate()) StartTransition();
  RePaintControl();
}

void TkxCustomActiveControl::DoMouseLeave() {
  if (FAnimation && CanAnimate()) StartTransition();
  RePaintControl();
}

void TkxCustomActiveControl::CMMouseEnter(TMessage& m) {
  TkxCustomControl::CMMouseEnter(m);
  // The FMouseIn guard keeps CM_MOUSEENTER from entering again after MouseMove has already
  // entered. The base handler still runs for every message.
  if (FMouseIn) return;
  FMouseIn = true;
  StartMouseTimer();
  DoMouseEnter();
}

void TkxCustomActiveControl::CMMouseLeave(TMessage& m) {
  TkxCustomControl::CMMouseLeave(m);
  if (!FMouseIn) return;
  MouseGone();
  // The state is read after MouseGone, without hover, so FOldCtrlState holds the look after
  // leaving: kxsNormal, or kxsDisabled for a disabled control.
  FOldCtrlState = GetCtrlState();
}

void TkxCustomActiveControl::MouseMove(TShiftState shift, int x, int y) {
  TkxCustomControl::MouseMove(shift, x, y);
  // Both far edges count as inside.
  bool inside = x >= 0 && x <= Width() && y >= 0 && y <= Height();
  // Entering through a move takes the same path as CM_MOUSEENTER. Leaving through a move, as when
  // a captured mouse is dragged out, goes through MouseGone. On a 100-pixel-wide control, x = 100
  // is still inside and x = 101 leaves.
  if (!FMouseIn && inside) {
    FMouseIn = true;
    StartMouseTimer();
    DoMouseEnter();
  } else if (FMouseIn && !inside) {
    MouseGone();
  }
}

// ---- transitions -------------------------------------------------------------------------------

void TkxCustomActiveControl::StartTransition() {
  // The flag is set even when no handle exists yet. Only the window timer that bounds the
  // transition needs the handle.
  FCanAnimate = true;
  if (!HandleAllocated()) return;
  // A fade still running heads for the look the control has just left: the next paint
  // starts one towards the current look instead of finishing that one and stopping there.
  if (AnimationServiceAvailable()) SystemFacts().BufferedPaintStopAllAnimations(Handle());
  // Killing the timer before setting it restarts the kTransitionWindow (350 ms) period from this
  // request rather than from an earlier one.
  KillTimer(Handle(), kTransitionTimer);
  SetTimer(Handle(), kTransitionTimer, kTransitionWindow, nullptr);
}

void TkxCustomActiveControl::StopTransition() {
  // The flag is cleared first, so Paint skips the animated path even when there is no handle.
  FCanAnimate = false;
  if (!HandleAllocated()) return;
  KillTimer(Handle(), kTransitionTimer);
  if (AnimationServiceAvailable()) SystemFacts().BufferedPaintStopAllAnimations(Handle());
}

void TkxCustomActiveControl::Paint() {
  // An animated paint needs all three: a requested transition, a state that may fade now, and a
  // handle for the service calls.
  if (FCanAnimate && CanAnimate() && HandleAllocated()) {
    HDC dc = Canvas()->Handle();
    // A running transition shows its next frame; otherwise one is started from the last
    // look to the current one.
    if (SystemFacts().BufferedPaintRenderAnimation(Handle(), dc)) return;
    if (DrawAnimated(dc)) return;
    // No transition could be started: the control is painted as it is now.
  }
  TkxCustomControl::Paint();
}

void TkxCustomActiveControl::PaintStateInto(HDC dc, TkxsCtrlState state, bool composed) {
  // An empty size or a null context leaves the target untouched.
  int w = Width(), h = Height();
  if (w <= 0 || h <= 0 || !dc) return;
  if (composed) {
    // For a fade the look is built in a 32-bit bitmap and copied in one block. Otherwise it is
    // drawn straight into the service's context through a temporary canvas.
    TBitmap image;
    image.SetPixelFormat(pf32bit);
    image.SetSize(w, h);
    DrawBackground(image.Canvas());
    DrawControl(image.Canvas(), state);
    // The fade blends whole pixels: every pixel of the look is opaque.
    for (int y = 0; y < h; ++y) {
      auto* row = static_cast<std::uint32_t*>(image.ScanLine(y));
      // Only the alpha byte is set, so each colour is kept: 0x00336699 becomes 0xFF336699.
      for (int x = 0; x < w; ++x) row[x] |= 0xFF000000u;
    }
    BitBlt(dc, 0, 0, w, h, image.Canvas()->Handle(), 0, 0, SRCCOPY);
  } else {
    TCanvas canvas;
    canvas.SetHandle(dc);
    DrawBackground(&canvas);
    DrawControl(&canvas, state);
    // The handle is detached so that the temporary canvas is left holding no context of the
    // service.
    canvas.SetHandle(nullptr);
  }
}

bool TkxCustomActiveControl::DrawAnimated(HDC dc) {
  if (!AnimationServiceAvailable() || !HandleAllocated()) return false;
  const TkxSystemFacts& service = SystemFacts();
  TkxsCtrlState state = GetCtrlState();
  BP_ANIMATIONPARAMS params;
  params.cbSize = sizeof(BP_ANIMATIONPARAMS);
  params.dwFlags = 0;
  params.style = BPAS_LINEAR;
  // A changed state fades for kFadeDuration; for example, kxsNormal to kxsHot takes 150 ms. An
  // unchanged state gets duration 0, and PaintStateInto then draws both images directly, without
  // the off-screen pass.
  params.dwDuration = state != FOldCtrlState ? kFadeDuration : 0;
  TRect client = ClientRect();
  HDC from = nullptr, to = nullptr;
  HANIMATIONBUFFER animation = service.BeginBufferedAnimation(
      Handle(), dc, &client, BPBF_COMPATIBLEBITMAP, nullptr, &params, &from, &to);
  // A null buffer means no transition, and Paint falls back to the ordinary paint.
  bool started = animation != nullptr;
  if (started) {
    bool composed = params.dwDuration != 0;
    PaintStateInto(from, FOldCtrlState, composed);
    PaintStateInto(to, state, composed);
    service.EndBufferedAnimation(animation, true);
  }
  // FOldCtrlState moves to the current state whether or not a buffer was obtained, so the next
  // fade starts from what this paint showed or tried to show.
  FOldCtrlState = state;
  return started;
}

// ---- messages ------------------------------------------------------------------------------------

void TkxCustomActiveControl::Dispatch(TMessage& m) {
  if (m.Msg == WM_PAINT) {
    // FInWMPaint is held only while the base dispatch handles WM_PAINT, which lets WMEraseBkgnd
    // tell an erase inside a paint from one outside it.
    TFlagScope painting(FInWMPaint);
    TkxCustomControl::Dispatch(m);
    return;
  }
  TkxCustomControl::Dispatch(m);
}

void TkxCustomActiveControl::WndProc(TMessage& m) {
  TkxCustomControl::WndProc(m);
  // The base handler runs first. The kTransitionTimer tick then closes the transition window and
  // stops any fade still running, so each request fades for at most kTransitionWindow.
  if (m.Msg == WM_TIMER && m.WParam == kTransitionTimer && HandleAllocated()) StopTransition();
}

void TkxCustomActiveControl::WMEraseBkgnd(TMessage& m) {
  // Erasing outside a paint means the window is drawn afresh: a fade over it would show a
  // stale start image.
  if (!FInWMPaint) FCanAnimate = false;
  TkxCustomControl::WMEraseBkgnd(m);
}

void TkxCustomActiveControl::WMMove(TMessage& m) {
  // A transparent control's look includes its parent's background, which a move or a parent change
  // alters. The request is dropped, and the next paint draws directly.
  if (FTransparentBackground) FCanAnimate = false;
  TkxCustomControl::WMMove(m);
}

void TkxCustomActiveControl::WMParentBGChanged(TMessage& m) {
  if (FTransparentBackground) FCanAnimate = false;
  TkxCustomControl::WMParentBGChanged(m);
}

}  // namespace kx

#include "host/classes/TypInfo.h"

namespace kx {

const vcl::TClass TkxCustomActiveControl::Class =
    vcl::TClass::Define<TkxCustomActiveControl, TkxCustomControl>(u"TkxCustomActiveControl");

}  // namespace kx
