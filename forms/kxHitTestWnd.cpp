// The resize frame around a shadowed borderless form.
#include "forms/kxHitTestWnd.h"

#include <algorithm>
#include <cmath>

#include "forms/kxStyledForm.h"
#include "host/gdi/Gdi.h"
#include "host/gdi/GdiDraw.h"
#include "host/vcl/Forms.h"
#include "host/win/Messages.h"
#include "host/win/WinUser.h"

namespace kx {

using namespace vcl;

namespace {

constexpr const Char* kClassName = u"TkxHitTestWnd";

void RegisterFrameClass() {
  // Registered again after the window manager was reset (a second registration just fails).
  WNDCLASSW wc;
  // Only a placeholder: the constructor swaps in WindowProc once GWLP_USERDATA holds the object,
  // so messages sent during creation go to DefWindowProcW.
  wc.lpfnWndProc = [](HWND h, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
    return DefWindowProcW(h, msg, wp, lp);
  };
  wc.lpszClassName = kClassName;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  RegisterClassW(&wc);
}

}  // namespace

TkxHitTestWnd::TkxHitTestWnd(TkxStyledForm* AStyledForm) : FStyledForm(AStyledForm) {
  RegisterFrameClass();
  // Layered, so alpha 0 leaves it unseen and click-through; the tool window stays off the taskbar,
  // no-activate keeps clicks from activating it, and the thick frame lets DefWindowProcW run the
  // sizing loop.
  FHandle = CreateWindowExW(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kClassName, u"", WS_POPUP | WS_THICKFRAME,
                            0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  if (!FHandle) return;
  // The pointer is stored before the procedure is swapped, so WindowProc finds the object from its
  // first message.
  SetWindowLongPtrW(FHandle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(FHandle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TkxHitTestWnd::WindowProc));
  SetLayeredWindowAttributes(FHandle, 0, 0, LWA_ALPHA);
}

TkxHitTestWnd::~TkxHitTestWnd() {
  if (!FHandle) return;
  HWND h = FHandle;
  // FHandle and the stored pointer are cleared before destruction, so messages sent while the
  // window dies fail WindowProc's check and go to DefWindowProcW.
  FHandle = nullptr;
  SetWindowLongPtrW(h, GWLP_USERDATA, 0);
  DestroyWindow(h);
}

bool TkxHitTestWnd::Visible() const { return FHandle && IsWindowVisible(FHandle); }

LRESULT TkxHitTestWnd::WindowProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  auto* self = reinterpret_cast<TkxHitTestWnd*>(GetWindowLongPtrW(h, GWLP_USERDATA));
  if (!self || self->FHandle != h) return DefWindowProcW(h, msg, wp, lp);
  return self->Message(msg, wp, lp);
}

LRESULT TkxHitTestWnd::Message(UINT msg, WPARAM wp, LPARAM lp) {
  TCustomForm* form = FStyledForm->Form();
  switch (msg) {
    case WM_NCCALCSIZE: {
      // The ring is the non-client area; what it surrounds (the form) is client area.
      TRect& r = wp ? reinterpret_cast<NCCALCSIZE_PARAMS*>(lp)->rgrc[0] : *reinterpret_cast<TRect*>(lp);
      // E.g. a 110x60 window with FBorderSize 5 gets a 100x50 client rectangle; the clamps stop it
      // turning inside out when the window is narrower than two borders.
      r.Inflate(-FBorderSize, -FBorderSize);
      if (r.Right < r.Left) r.Right = r.Left;
      if (r.Bottom < r.Top) r.Bottom = r.Top;
      return 0;
    }
    // Casting to short keeps negative screen coordinates, as on monitors left of or above the
    // primary one.
    case WM_NCHITTEST: return HitTest(TPoint(short(LOWORD(lp)), short(HIWORD(lp))));
    case WM_NCPAINT: {
      HDC dc = GetWindowDC(FHandle);
      TRect wr;
      GetWindowRect(FHandle, &wr);
      TRect all(0, 0, wr.Width(), wr.Height());
      FillRectColor(dc, &all, RGB(0, 0, 0));
      ReleaseDC(FHandle, dc);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEACTIVATE:
      // A press on the frame never activates it; an inactive form comes forward instead.
      if (form && form->HandleAllocated() && GetActiveWindow() != form->Handle()) SetForegroundWindow(form->Handle());
      return MA_NOACTIVATE;
    case WM_GETMINMAXINFO: {
      // The form's own constraints bind the drag (UpdateFormPosition), not the system's.
      auto* mmi = reinterpret_cast<MINMAXINFO*>(lp);
      // The ring plus one pixel: 11x11 for FBorderSize 5.
      mmi->ptMinTrackSize = TPoint(2 * FBorderSize + 1, 2 * FBorderSize + 1);
      return 0;
    }
    case WM_NCLBUTTONDOWN:
      // Only edge and corner codes start a drag; the press then goes on to DefWindowProcW, which
      // runs the sizing loop.
      if (wp >= WPARAM(HTLEFT) && wp <= WPARAM(HTBOTTOMRIGHT)) {
        FDragging = true;
        FDragEdge = LRESULT(wp);
        FStyledForm->SetHitTestWndDown(true);
      }
      break;
    case WM_WINDOWPOSCHANGED: {
      const auto* pos = reinterpret_cast<const WINDOWPOS*>(lp);
      // The ring's shape depends on the size, so it is rebuilt on each resize; FApplying marks
      // moves made by this class itself, which must not be followed again.
      if (!(pos->flags & SWP_NOSIZE)) UpdateRegion();
      // A size change of the drag goes on to the form.
      if (FDragging && !FApplying) FollowDrag();
      break;
    }
    case WM_EXITSIZEMOVE:
      FDragging = false;
      FDragEdge = 0;
      FStyledForm->SetHitTestWndDown(false);
      // A one-shot timer re-places the frame around the form 50 ms after the loop ends, once
      // FDragging is clear.
      SetTimer(FHandle, kxHitTestAfterDragTimer, 50, nullptr);
      return 0;
    case WM_TIMER:
      if (wp == kxHitTestAfterDragTimer) {
        KillTimer(FHandle, kxHitTestAfterDragTimer);
        UpdatePosition();
        return 0;
      }
      break;
    default: break;
  }
  return DefWindowProcW(FHandle, msg, wp, lp);
}

LRESULT TkxHitTestWnd::HitTest(TPoint screen) const {
  TRect wr;
  GetWindowRect(FHandle, &wr);
  if (!wr.Contains(screen)) return HTNOWHERE;
  const TPoint p = screen - wr.TopLeft();
  const int W = wr.Width(), H = wr.Height(), b = FBorderSize;
  // Bands are measured from the window's edges; corners are tested first so a point in two bands
  // gets the diagonal code. E.g. W=110, H=60, b=5: (2,3) is HTTOPLEFT, (50,57) HTBOTTOM, (50,30)
  // HTNOWHERE.
  const bool left = p.X < b, right = p.X >= W - b, top = p.Y < b, bottom = p.Y >= H - b;
  if (left && top) return HTTOPLEFT;
  if (right && top) return HTTOPRIGHT;
  if (left && bottom) return HTBOTTOMLEFT;
  if (right && bottom) return HTBOTTOMRIGHT;
  if (left) return HTLEFT;
  if (right) return HTRIGHT;
  if (bottom) return HTBOTTOM;
  if (top) return HTTOP;
  return HTNOWHERE;
}

void TkxHitTestWnd::UpdateRegion() {
  TRect wr;
  GetWindowRect(FHandle, &wr);
  const int W = wr.Width(), H = wr.Height();
  HRGN outer = CreateRectRgn(0, 0, W, H);
  // The ring is the window minus its inner rectangle; std::max keeps that rectangle from inverting
  // when the window is under two borders wide. E.g. 110x60 at 5 cuts out (5,5) to (105,55).
  HRGN inner = CreateRectRgn(FBorderSize, FBorderSize, std::max(FBorderSize, W - FBorderSize),
                             std::max(FBorderSize, H - FBorderSize));
  CombineRgn(outer, outer, inner, RGN_DIFF);
  DeleteObject(inner);
  SetWindowRgn(FHandle, outer, false);  // the window owns the region now
}

void TkxHitTestWnd::UpdatePosition() {
  TCustomForm* form = FStyledForm->Form();
  if (!FHandle || FDragging || !form || !form->HandleAllocated() || !IsWindowVisible(form->Handle())) return;
  // At least 1 pixel: a scale of 1.5 gives trunc(7.5) = 7.
  FBorderSize = std::max(1, int(std::trunc(FStyledForm->ScaleFactor() * 5)));
  TRect r;
  GetWindowRect(form->Handle(), &r);
  r.Inflate(FBorderSize, FBorderSize);
  const bool active = GetActiveWindow() == form->Handle();
  FApplying = true;
  SetWindowPos(FHandle, active ? form->Handle() : nullptr, r.Left, r.Top, r.Width(), r.Height(),
               SWP_SHOWWINDOW | SWP_NOACTIVATE | (active ? SWP_NOOWNERZORDER : SWP_NOZORDER));
  FApplying = false;
}

void TkxHitTestWnd::UpdateFormPosition(int& X, int& Y, int& W, int& H) const {
  TCustomForm* form = FStyledForm->Form();
  // E.g. frame (95,45,110,60) with FBorderSize 5 gives form (100,50,100,50); dragging the left
  // edge against MaxWidth 80 then makes W 80 and X 120, keeping the right edge at 200.
  X += FBorderSize;
  Y += FBorderSize;
  W = std::max(0, W - 2 * FBorderSize);
  H = std::max(0, H - 2 * FBorderSize);
  if (!form) return;
  const TSizeConstraints* c = form->Constraints();
  // A zero limit means none; the minimum is applied last, so it wins when the two conflict.
  auto bound = [](int v, int lo, int hi) {
    if (hi > 0) v = std::min(v, hi);
    return lo > 0 ? std::max(v, lo) : v;
  };
  const int w = bound(W, c->MinWidth(), c->MaxWidth()), h = bound(H, c->MinHeight(), c->MaxHeight());
  const bool leftEdge = FDragEdge == HTLEFT || FDragEdge == HTTOPLEFT || FDragEdge == HTBOTTOMLEFT;
  const bool topEdge = FDragEdge == HTTOP || FDragEdge == HTTOPLEFT || FDragEdge == HTTOPRIGHT;
  // Clipped while the left or top edge moves: the right or bottom edge stays where it is.
  if (w != W && leftEdge) X += W - w;
  if (h != H && topEdge) Y += H - h;
  W = w;
  H = h;
}

void TkxHitTestWnd::FollowDrag() {
  TCustomForm* form = FStyledForm->Form();
  if (!form || !form->HandleAllocated()) return;
  TRect fr;
  GetWindowRect(FHandle, &fr);
  int x = fr.Left, y = fr.Top, w = fr.Width(), h = fr.Height();
  UpdateFormPosition(x, y, w, h);
  form->SetBounds(x, y, w, h);
  // The form may not take the bounds as given, so the frame is then fitted around the form's
  // actual window rectangle; FApplying keeps that move from being followed again.
  TRect r;
  GetWindowRect(form->Handle(), &r);
  r.Inflate(FBorderSize, FBorderSize);
  FApplying = true;
  SetWindowPos(FHandle, nullptr, r.Left, r.Top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  FApplying = false;
}

void TkxHitTestWnd::Hide() {
  if (!FHandle) return;
  ShowWindow(FHandle, SW_HIDE);
  // Alpha back to 0, so the next show is mouse-transparent until SetHitTestable.
  SetLayeredWindowAttributes(FHandle, 0, 0, LWA_ALPHA);
}

void TkxHitTestWnd::SetHitTestable() {
  if (FHandle) SetLayeredWindowAttributes(FHandle, 0, 1, LWA_ALPHA);
}

}  // namespace kx
