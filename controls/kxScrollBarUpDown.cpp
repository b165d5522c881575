// TkxScrollBar and TkxUpDown with their style hooks, class metadata and registration.
#include "controls/kxScrollBarUpDown.h"

#include "controls/kxLibraryMessages.h"
#include "host/classes/TypInfo.h"
#include "host/gdi/Gdi.h"
#include "host/gdi/GdiDraw.h"
#include "host/graphics/CanvasBinding.h"
#include "host/graphics/Graphics.h"
#include "host/rtl/ScopeGuards.h"
#include "host/themes/StyledFrame.h"
#include "host/win/ctl/UpDown.h"

namespace kx {

using namespace vcl;

// ---- TkxScrollBar --------------------------------------------------------------------------------

TkxScrollBar::TkxScrollBar(TComponent* owner) : TScrollBar(owner) {
  // Drops csFramed from the inherited control style. Turning off TabStop makes Tab skip the bar.
  FControlStyle.Exclude(csFramed);
  SetTabStop(false);
}

// ---- TkxScrollBarStyleHook -----------------------------------------------------------------------

TkxScrollBarStyleHook::TkxScrollBarStyleHook(TWinControl* control) : TMouseTrackControlStyleHook(control) {
  // The hook paints the whole face itself and suppresses erasing, which is why PaintBackground is
  // empty.
  SetOverridePaint(true);
  SetOverrideEraseBkgnd(true);
}

void TkxScrollBarStyleHook::PaintBackground(TCanvas&) {
  // Paint covers every pixel.
}

void TkxScrollBarStyleHook::Paint(TCanvas& canvas) {
  SCROLLBARINFO info;
  // If the bar's part information cannot be read, nothing is painted.
  if (!GetScrollBarInfo(Handle(), OBJID_CLIENT, &info)) return;
  TRect c;
  GetClientRect(Handle(), &c);
  const bool vert = (GetWindowLongW(Handle(), GWL_STYLE) & SBS_VERT) != 0;
  // A disabled control shows every part disabled; the part under the mouse is hot while
  // nothing is pressed.
  if (!IsWindowEnabled(Handle())) info.rgstate[0] |= STATE_SYSTEM_UNAVAILABLE;
  bool pressed = false;
  // Index 0 of rgstate is the whole bar, and indexes 1 to CCHILDREN_SCROLLBAR are its parts. If
  // any part is pressed, hot tracking is not shown.
  for (DWORD st : info.rgstate) pressed = pressed || (st & STATE_SYSTEM_PRESSED);
  if (FHotPart > 0 && FHotPart <= CCHILDREN_SCROLLBAR && !pressed)
    info.rgstate[FHotPart] |= STATE_SYSTEM_HOTTRACKED;
  // The face is drawn at the control's current pixels per inch.
  DrawStyledScrollBar(canvas.Handle(), StyleServices(), c, info, vert, Control()->CurrentPPI());
}

// Maps a client point to the rgstate index of the part under it: 1 and 5 are the arrow buttons, 2
// and 4 the page areas, 3 the thumb, and 0 means none.
int TkxScrollBarStyleHook::PartAt(TPoint p) const {
  SCROLLBARINFO info;
  TRect c;
  GetClientRect(Handle(), &c);
  if (!c.Contains(p) || !GetScrollBarInfo(Handle(), OBJID_CLIENT, &info)) return 0;
  const bool vert = (GetWindowLongW(Handle(), GWL_STYLE) & SBS_VERT) != 0;
  // For a vertical bar 100 high, with 17-pixel buttons and the thumb at 30 to 50, the parts are:
  // y=10 gives 1, y=20 gives 2, y=40 gives 3, y=60 gives 4, and y=90 (at or beyond 83) gives 5.
  const int at = vert ? p.Y : p.X, len = vert ? c.Height() : c.Width();
  if (at < info.dxyLineButton) return 1;
  if (at >= len - info.dxyLineButton) return 5;
  // With no thumb (bottom not below top), everything between the buttons counts as part 4.
  if (info.xyThumbBottom > info.xyThumbTop) {
    if (at < info.xyThumbTop) return 2;
    if (at < info.xyThumbBottom) return 3;
  }
  return 4;
}

void TkxScrollBarStyleHook::MouseLeave() {
  // Leaving the control clears the hot part, so nothing stays highlighted.
  FHotPart = 0;
  TMouseTrackControlStyleHook::MouseLeave();
}

void TkxScrollBarStyleHook::WndProc(TMessage& m) {
  // Only a bar whose client follows the style.
  if (!StyleElementsContain(seClient)) return;
  switch (m.Msg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_MOUSEWHEEL:
      // The native bar does the work; its parts may have changed state.
      CallDefaultProc(m);
      if (m.Msg == WM_MOUSEMOVE) FHotPart = PartAt(LParamToPoint(m.LParam));
      Invalidate();
      TMouseTrackControlStyleHook::WndProc(m);
      SetHandled(true);
      return;
    case KXM_PAINTFACE:
      // A copy of the bar into the caller's DC, as the control shows it.
      if (HDC dc = reinterpret_cast<HDC>(m.WParam)) {
        TCanvas canvas;
        TCanvasBinding bind(&canvas, dc);
        Paint(canvas);
      }
      m.Result = 0;
      SetHandled(true);
      return;
    case KXM_PAINTFRAME:
      // The face is all there is: the frame counts as painted.
      m.Result = KXM_FRAMEPAINTED;
      SetHandled(true);
      return;
    default: break;
  }
  TMouseTrackControlStyleHook::WndProc(m);
}

// ---- TkxUpDownStyleHook --------------------------------------------------------------------------

TkxUpDownStyleHook::TkxUpDownStyleHook(TWinControl* control) : TMouseTrackControlStyleHook(control) {
  // As with the scroll bar, the hook paints the whole face and never lets the control erase.
  SetOverridePaint(true);
  SetOverrideEraseBkgnd(true);
}

bool TkxUpDownStyleHook::Horizontal() const {
  // A TCustomUpDown is judged by its Orientation. Any other control is judged by the UDS_HORZ
  // window style.
  if (auto* u = dynamic_cast<TCustomUpDown*>(Control())) return u->Orientation() == udHorizontal;
  return (GetWindowLongW(Handle(), GWL_STYLE) & UDS_HORZ) != 0;
}

TRect TkxUpDownStyleHook::UpRect() const {
  TRect c;
  GetClientRect(Handle(), &c);
  // A horizontal control has its up button on the right half and its down button on the left half.
  // Vertically, up is the top half. For a vertical client 17 by 20, up is rows 0 to 10 and down
  // rows 10 to 20. For a horizontal width of 17, down is columns 0 to 8 and up columns 8 to 17.
  if (Horizontal()) return TRect(c.Width() / 2, 0, c.Right, c.Bottom);
  return TRect(0, 0, c.Right, c.Height() / 2);
}

TRect TkxUpDownStyleHook::DownRect() const {
  TRect c;
  GetClientRect(Handle(), &c);
  if (Horizontal()) return TRect(0, 0, c.Width() / 2, c.Bottom);
  return TRect(0, c.Height() / 2, c.Right, c.Bottom);
}

// Erasing also draws the complete face.
void TkxUpDownStyleHook::PaintBackground(TCanvas& canvas) { Paint(canvas); }

void TkxUpDownStyleHook::Paint(TCanvas& canvas) {
  TRect c;
  GetClientRect(Handle(), &c);
  if (c.IsEmpty()) return;
  TCustomStyleServices* s = StyleServices();
  const int dpi = Control()->CurrentPPI();
  const bool horz = Horizontal();
  // Adds 0 for normal, 1 for hot and 2 for pressed to the normal spin element, with pressed taking
  // precedence over hot.
  auto state = [](bool pressed, bool hot) { return pressed ? 2 : hot ? 1 : 0; };
  // Off screen, so that a held button does not flicker.
  TBitmap b;
  b.SetSize(c.Width(), c.Height());
  HDC dc = b.Canvas()->Handle();
  // Filling with the style's button face first covers any pixels the two elements leave.
  b.Canvas()->Brush()->SetColor(s->GetSystemColor(clBtnFace));
  b.Canvas()->FillRect(c);
  const TThemedSpin up = horz ? tsUpHorzNormal : tsUpNormal;
  const TThemedSpin down = horz ? tsDownHorzNormal : tsDownNormal;
  s->DrawElement(dc, s->GetElementDetails(TThemedSpin(up + state(FUpPressed, FUpHot))), UpRect(), nullptr, dpi);
  s->DrawElement(dc, s->GetElementDetails(TThemedSpin(down + state(FDownPressed, FDownHot))), DownRect(), nullptr,
                 dpi);
  // The finished face is copied to the target in one step.
  BitBlt(canvas.Handle(), 0, 0, c.Width(), c.Height(), dc, 0, 0, SRCCOPY);
}

void TkxUpDownStyleHook::CallQuietly(TMessage& m) {
  // Redraw is switched off while the native control handles the message, so its own button
  // painting does not show. TFinally turns redraw back on even if the call throws.
  SetRedraw(false);
  TFinally on([this] { SetRedraw(true); });
  CallDefaultProc(m);
}

void TkxUpDownStyleHook::MouseLeave() {
  FUpHot = FDownHot = false;
  TMouseTrackControlStyleHook::MouseLeave();
}

void TkxUpDownStyleHook::WndProc(TMessage& m) {
  switch (m.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      CallQuietly(m);
      const TPoint p = LParamToPoint(m.LParam);
      FUpPressed = UpRect().Contains(p);
      // At most one button counts as pressed, and up takes precedence.
      FDownPressed = !FUpPressed && DownRect().Contains(p);
      Invalidate();
      SetHandled(true);
      return;
    }
    case WM_LBUTTONUP:
      CallQuietly(m);
      FUpPressed = FDownPressed = false;
      Invalidate();
      SetHandled(true);
      return;
    case WM_CAPTURECHANGED:
      // If capture is lost while a button is held, the pressed look is cleared. The message then
      // continues to the base hook.
      if (FUpPressed || FDownPressed) {
        FUpPressed = FDownPressed = false;
        Invalidate();
      }
      break;
    case WM_MOUSEMOVE: {
      TMouseTrackControlStyleHook::WndProc(m);
      // The native control gets the move only if the mouse-tracking base did not handle it.
      if (!Handled()) CallDefaultProc(m);
      const TPoint p = LParamToPoint(m.LParam);
      const bool up = UpRect().Contains(p), down = !up && DownRect().Contains(p);
      // The control is invalidated only when the hot button changes, not on every move.
      if (up != FUpHot || down != FDownHot) {
        FUpHot = up;
        FDownHot = down;
        Invalidate();
      }
      SetHandled(true);
      return;
    }
    default: break;
  }
  TMouseTrackControlStyleHook::WndProc(m);
}

// ---- class metadata and registration ---------------------------------------------------------------

const TClass TkxScrollBar::Class = TClass::Define<TkxScrollBar, TScrollBar>(u"TkxScrollBar", [](auto&) {});
const TClass TkxUpDown::Class = TClass::Define<TkxUpDown, TUpDown>(u"TkxUpDown", [](auto&) {});

// Both classes are registered so that window descriptions can create them.
void RegisterKxScrollBarUpDownClasses() { RegisterClasses({&TkxScrollBar::Class, &TkxUpDown::Class}); }

}  // namespace kx
