// TStyleHook and TMouseTrackControlStyleHook, and the per-control styling rule of the engine.
#include "host/themes/ControlStyleHooks.h"

#include "host/gdi/Gdi.h"

namespace vcl {

namespace {

// A control's own StyleName counts only when it is non-empty, the manager finds that style, and
// the style is enabled; in every other case the result is nullptr.
TCustomStyleServices* NamedStyle(const TControl* c) {
  const String& name = c->StyleName();
  if (name.empty()) return nullptr;
  TCustomStyleServices* named = TStyleManager::Style(name);
  return named && named->Enabled() ? named : nullptr;
}

}  // namespace

// Walks from the control up through its parents and returns the first one whose named style is
// usable, or nullptr if none has one.
const TControl* StyleNameSource(const TControl* control) {
  for (const TControl* c = control; c; c = c->Parent())
    if (NamedStyle(c)) return c;
  return nullptr;
}

// The style is resolved in this order: with no control or no active custom style, the active
// style; then a named style on the control or an ancestor; then the system style, when it is the
// default or the control has no style elements; otherwise the active style.
TCustomStyleServices* StyleServices(const TControl* control) {
  TCustomStyleServices* active = TStyleManager::ActiveStyle();
  if (!control || !TStyleManager::IsCustomStyleActive()) return active;
  if (const TControl* source = StyleNameSource(control)) return NamedStyle(source);
  if (TStyleManager::SystemStyleIsDefault() || control->StyleElements().Empty())
    return TStyleManager::SystemStyle();
  return active;
}

// ---- TStyleHook ---------------------------------------------------------------------------------

TStyleHook::TStyleHook(TWinControl* control)
    : TStyleHookBase(control ? control->HandleIfAllocated() : nullptr), FControl(control) {
  if (!control) throw EStyleEngineException("TStyleHook: no control given");
  // The base made its colours from the active style; the control's style may be another.
  UpdateColors();
}

TStyleHook::~TStyleHook() = default;

LRESULT TStyleHook::CallDefaultProc(TMessage& msg) {
  // Passes the message to the next hook in the chain if there is one, else to the control's
  // WindowProc; either way the result is read back from msg.Result.
  if (FLink) detail::CallNextInChain(FLink, msg);
  else FControl->WindowProc()(msg);
  return msg.Result;
}

TCustomStyleServices* TStyleHook::StyleServices() const { return vcl::StyleServices(FControl); }

void TStyleHook::UpdateColors() {
  TCustomStyleServices* s = StyleServices();
  TColor back = StyleElementsContain(seClient) ? s->GetStyleColor(scWindow) : FControl->Color();
  TColor text = StyleElementsContain(seFont) ? s->GetStyleFontColor(sfWindowTextNormal)
                                             : FControl->Font()->Color();
  SetColors(back, text);
}

bool TStyleHook::HasBorder() const {
  return IsWindow(Handle()) && (GetWindowLongW(Handle(), GWL_STYLE) & WS_BORDER);
}

bool TStyleHook::HasClientEdge() const {
  return IsWindow(Handle()) && (GetWindowLongW(Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
}

// The handle check keeps a hook without a window from matching the null that GetFocus returns when
// nothing has focus.
bool TStyleHook::Focused() const { return Handle() && GetFocus() == Handle(); }

bool TStyleHook::StyleElementsContain(TStyleElement e) const {
  return FControl && FControl->StyleElements().Contains(e);
}

void TStyleHook::WndProc(TMessage& msg) {
  // A DC passed in WParam is drawn into as given; otherwise BeginPaint supplies one, and EndPaint
  // is called only in that case.
  if ((msg.Msg == WM_PAINT || msg.Msg == WM_PRINTCLIENT) && OverridePaint()) {
    auto given = reinterpret_cast<HDC>(msg.WParam);
    PAINTSTRUCT ps;
    HDC dc = given ? given : BeginPaint(Handle(), &ps);
    if (dc) {
      TCanvas canvas;
      canvas.SetHandle(dc);
      // The background is painted here only for WM_PRINTCLIENT with PRF_ERASEBKGND.
      if (msg.Msg == WM_PRINTCLIENT && (msg.LParam & PRF_ERASEBKGND) && OverrideEraseBkgnd())
        PaintBackground(canvas);
      Paint(canvas);
      // The canvas releases the DC before the graphic child controls paint into it.
      canvas.SetHandle(nullptr);
      PaintControls(dc);
    }
    if (!given) EndPaint(Handle(), &ps);
    msg.Result = 0;
    SetHandled(true);
    return;
  }
  // Colour-related notifications refresh the pair before the base handles them.
  if (msg.Msg == CM_STYLEELEMENTSCHANGED || msg.Msg == CM_COLORCHANGED || msg.Msg == CM_FONTCHANGED)
    UpdateColors();
  TStyleHookBase::WndProc(msg);
}

void TStyleHook::PaintNCInner(HDC dc) {
  if (FControl) FControl->PaintBorderWidth(dc, BorderWidthColor());
}

void TStyleHook::DrawParentBackground(HDC dc) {
  if (FControl && dc) FControl->DrawParentBackground(dc);
}

void TStyleHook::PaintControls(HDC dc) {
  if (!FControl || !dc) return;
  // Only non-windowed children are painted here, and hidden ones only at design time. Each one is
  // clipped to its bounds and gets its origin moved there: bounds of (10,20)-(60,40) make the
  // child's (0,0) land at (10,20). RestoreDC then undoes both changes.
  for (int i = 0; i < FControl->ControlCount(); ++i) {
    TControl* c = FControl->Controls(i);
    if (dynamic_cast<TWinControl*>(c)) continue;
    if (!c->Visible() && !c->ComponentState().Contains(csDesigning)) continue;
    TRect b = c->BoundsRect();
    if (b.IsEmpty()) continue;
    int saved = SaveDC(dc);
    IntersectClipRect(dc, b.Left, b.Top, b.Right, b.Bottom);
    TPoint old;
    OffsetViewportOrgEx(dc, b.Left, b.Top, &old);
    c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    RestoreDC(dc, saved);
  }
}

// ---- TMouseTrackControlStyleHook ----------------------------------------------------------------

TMouseTrackControlStyleHook::TMouseTrackControlStyleHook(TWinControl* control) : TStyleHook(control) {}

TMouseTrackControlStyleHook::~TMouseTrackControlStyleHook() { StopHotTrackTimer(); }

bool TMouseTrackControlStyleHook::IsMouseInControl() const {
  HWND h = Handle();
  if (!IsWindow(h) || !IsWindowVisible(h)) return false;
  TPoint p;
  if (!GetCursorPos(&p)) return false;
  HWND under = WindowFromPoint(p);
  // A child window under the cursor counts as inside, so passing over an inner window keeps the
  // hot state.
  return under && (under == h || IsChild(h, under));
}

void TMouseTrackControlStyleHook::StartHotTrackTimer() {
  if (FTimerRunning || !IsWindow(Handle())) return;
  // FTimerRunning becomes true only if SetTimer succeeded.
  FTimerRunning = SetTimer(Handle(), HotTrackTimerId, HotTrackInterval, nullptr) != 0;
}

void TMouseTrackControlStyleHook::StopHotTrackTimer() {
  if (!FTimerRunning) return;
  FTimerRunning = false;
  if (IsWindow(Handle())) KillTimer(Handle(), HotTrackTimerId);
}

void TMouseTrackControlStyleHook::MouseEnter() {
  Invalidate();
  InvalidateNC();
}

void TMouseTrackControlStyleHook::MouseLeave() {
  Invalidate();
  InvalidateNC();
}

void TMouseTrackControlStyleHook::Enter(bool nonClient) {
  FMouseInNCArea = nonClient;
  // The area is recorded on every move, but the timer and MouseEnter fire only when the cursor
  // comes in from outside.
  if (FMouseInControl) return;
  FMouseInControl = true;
  StartHotTrackTimer();
  MouseEnter();
}

void TMouseTrackControlStyleHook::Leave() {
  StopHotTrackTimer();
  if (!FMouseInControl) return;
  FMouseInControl = false;
  FMouseInNCArea = false;
  MouseLeave();
}

void TMouseTrackControlStyleHook::WndProc(TMessage& msg) {
  switch (msg.Msg) {
    case WM_MOUSEMOVE: Enter(false); break;
    case WM_NCMOUSEMOVE: Enter(true); break;
    case WM_MOUSELEAVE:
    case WM_NCMOUSELEAVE:
    case CM_MOUSELEAVE:
      // Moving between the client area and the frame leaves one and enters the other: only a
      // cursor that is elsewhere has left.
      if (FMouseInControl && !IsMouseInControl()) Leave();
      break;
    case WM_TIMER:
      if (msg.WParam == HotTrackTimerId) {
        // At each tick the cursor is checked, so the hot state ends even when no leave message
        // arrives; the hook consumes its own timer message.
        if (!FMouseInControl) StopHotTrackTimer();
        else if (!IsMouseInControl()) Leave();
        msg.Result = 0;
        SetHandled(true);
        return;
      }
      break;
    case WM_NCDESTROY:
      // The window manager drops the window's timers; nothing is left to stop later.
      FTimerRunning = false;
      FMouseInControl = false;
      break;
    default: break;
  }
  TStyleHook::WndProc(msg);
}

}  // namespace vcl
