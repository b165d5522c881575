// TkxMDIClientStyleHook: the client window of an MDI frame under a custom style (background,
// emulated scroll bars and size box).
#include "forms/kxMDIClientStyleHook.h"

#include <algorithm>

#include "host/gdi/Gdi.h"
#include "host/gdi/GdiDraw.h"
#include "host/rtl/ScopeGuards.h"
#include "host/themes/StyleManager.h"
#include "host/themes/ThemedElements.h"
#include "host/vcl/Forms.h"
#include "host/win/Mdi.h"
#include "host/win/Subclass.h"

namespace kx {

using namespace vcl;

namespace {

constexpr UINT_PTR kSubclassId = 0x4D444943;  // one per window and procedure

// The custom style the frame is drawn in, or nullptr (the system's look paints itself).
TCustomStyleServices* CustomStyle(HWND form) {
  TCustomStyleServices* s = StyleServices(FindControl(form));
  return s && s->Enabled() && !s->IsSystemStyle() ? s : nullptr;
}

HWND MakeBar(HWND parent, DWORD style) {
  return CreateWindowExW(0, u"SCROLLBAR", nullptr, WS_CHILD | WS_CLIPSIBLINGS | style, 0, 0, 0, 0, parent, nullptr,
                         nullptr, nullptr);
}

}  // namespace

TkxMDIClientStyleHook::TkxMDIClientStyleHook(TWinControl* form) {
  auto* f = dynamic_cast<TCustomForm*>(form);
  if (!f || !f->HandleAllocated() || !IsWindow(f->ClientHandle())) return;
  FForm = f->Handle();
  FClient = f->ClientHandle();
  FHorz = MakeBar(FForm, SBS_HORZ);
  FVert = MakeBar(FForm, SBS_VERT);
  // The box fills the corner between the bars; it sizes nothing.
  FSizeBox = MakeBar(FForm, SBS_SIZEBOX | WS_DISABLED);
  SetWindowSubclass(FClient, ClientProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
  SetWindowSubclass(FForm, FormProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
  SetWindowSubclass(FSizeBox, SizeBoxProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
  ShowScrollBar(FClient, SB_BOTH, false);  // the emulated bars take over
  InvalidateRect(FClient, nullptr, true);
  UpdateScrollBars();
}

TkxMDIClientStyleHook::~TkxMDIClientStyleHook() {
  if (IsWindow(FForm)) RemoveWindowSubclass(FForm, FormProc, kSubclassId);
  for (HWND h : {FHorz, FVert, FSizeBox})
    if (IsWindow(h)) DestroyWindow(h);
  if (IsWindow(FClient)) {
    RemoveWindowSubclass(FClient, ClientProc, kSubclassId);
    // The client's own bars and colour come back.
    PostMessageW(FClient, WM_MDICALCCHILDSCROLL, 0, 0);
    InvalidateRect(FClient, nullptr, true);
  }
}

void TkxMDIClientStyleHook::UpdateScrollBars() {
  if (FUpdating || FThumbTracking || !IsWindow(FClient) || !IsWindow(FForm)) return;
  TFlagScope updating(FUpdating);
  if (GetWindowLongW(FClient, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL)) ShowScrollBar(FClient, SB_BOTH, false);
  const UINT dpi = GetDpiForWindow(FClient);
  const int bw = GetSystemMetricsForDpi(SM_CXVSCROLL, dpi), bh = GetSystemMetricsForDpi(SM_CYHSCROLL, dpi);
  TRect r;
  GetClientRect(FClient, &r);
  MDISCROLLLAYOUT l;
  if (!GetMDIScrollLayout(FClient, r.Size(), bw, bh, &l)) return;
  // The bars lie over the client rather than shrinking it: icons in the bottom row would sit
  // under the horizontal one, so they move up above it (the client's own bar shrinks the
  // client, and its icons are arranged again).
  if (l.Horz && MoveMDIIconsAbove(FClient, r.Height() - bh, bh) && !GetMDIScrollLayout(FClient, r.Size(), bw, bh, &l)) return;
  // Over the client's right and bottom edges, in the form's client coordinates.
  MapWindowPoints(FClient, FForm, &r);
  auto place = [&](HWND bar, bool shown, const TRect& at, const SCROLLINFO* info) {
    if (!IsWindow(bar)) return;
    if (!shown) {
      if (IsWindowVisible(bar)) ShowWindow(bar, SW_HIDE);
      return;
    }
    if (info) SetScrollInfo(bar, SB_CTL, info, true);
    SetWindowPos(bar, HWND_TOP, at.Left, at.Top, std::max(0, at.Width()), std::max(0, at.Height()),
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
  };
  place(FHorz, l.Horz, TRect(r.Left, r.Bottom - bh, r.Right - (l.Vert ? bw : 0), r.Bottom), &l.H);
  place(FVert, l.Vert, TRect(r.Right - bw, r.Top, r.Right, r.Bottom - (l.Horz ? bh : 0)), &l.V);
  place(FSizeBox, l.Horz && l.Vert, TRect(r.Right - bw, r.Bottom - bh, r.Right, r.Bottom), nullptr);
}

void TkxMDIClientStyleHook::PaintBackground(HDC dc) {
  TRect r;
  GetClientRect(FClient, &r);
  TCustomStyleServices* s = CustomStyle(FForm);
  if (!s || !s->DrawElement(dc, GetElementDetails(twDialog), r, nullptr, int(GetDpiForWindow(FClient)))) {
    HBRUSH b = CreateSolidBrush(COLORREF(s ? s->ColorToRGB(clAppWorkSpace) : GetSysColor(COLOR_APPWORKSPACE)));
    FillRect(dc, &r, b);
    DeleteObject(b);
  }
}

void TkxMDIClientStyleHook::PaintSizeBox(HWND box) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(box, &ps);
  TRect r;
  GetClientRect(box, &r);
  TCustomStyleServices* s = CustomStyle(FForm);
  // The corner between two bars, as the style draws it beside a window's own bars.
  if (!s || !s->DrawElement(dc, GetElementDetails(tsUpperTrackVertNormal), r, nullptr, int(GetDpiForWindow(box))))
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
  EndPaint(box, &ps);
}

LRESULT TkxMDIClientStyleHook::ClientProc(HWND h, UINT m, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR ref) {
  auto* self = reinterpret_cast<TkxMDIClientStyleHook*>(ref);
  switch (m) {
    case WM_ERASEBKGND:
      if (!CustomStyle(self->FForm)) break;
      self->PaintBackground(reinterpret_cast<HDC>(wp));
      return 1;
    case WM_MDICALCCHILDSCROLL:
      // Answered here: the client's own bars stay hidden.
      self->UpdateScrollBars();
      return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
      ScrollMDIChildrenByWheel(h, m, wp, self->FHorz, self->FVert);
      return 0;
    case WM_WINDOWPOSCHANGED: {
      // Moved or sized with the form: the bars go along at once.
      LRESULT r = DefSubclassProc(h, m, wp, lp);
      self->UpdateScrollBars();
      return r;
    }
    default: break;
  }
  return DefSubclassProc(h, m, wp, lp);
}

LRESULT TkxMDIClientStyleHook::FormProc(HWND h, UINT m, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR ref) {
  auto* self = reinterpret_cast<TkxMDIClientStyleHook*>(ref);
  if ((m == WM_HSCROLL || m == WM_VSCROLL) && lp &&
      (reinterpret_cast<HWND>(lp) == self->FHorz || reinterpret_cast<HWND>(lp) == self->FVert)) {
    // The range stays while a thumb is dragged; the drag's end brings the bars up to date.
    if (LOWORD(wp) == SB_THUMBTRACK) self->FThumbTracking = true;
    ScrollChildren(self->FClient, m, wp, lp);
    if (LOWORD(wp) == SB_ENDSCROLL) {
      self->FThumbTracking = false;
      self->UpdateScrollBars();
    }
    return 0;
  }
  return DefSubclassProc(h, m, wp, lp);
}

LRESULT TkxMDIClientStyleHook::SizeBoxProc(HWND h, UINT m, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR ref) {
  auto* self = reinterpret_cast<TkxMDIClientStyleHook*>(ref);
  if (m == WM_PAINT) {
    self->PaintSizeBox(h);
    return 0;
  }
  return DefSubclassProc(h, m, wp, lp);
}

void TkxMDIClientStyleHook::CheckFirstShowing(std::unique_ptr<TkxMDIClientStyleHook>& hook, TWinControl* form,
                                              const TMessage* msg) {
  if (hook || !form) return;
  if (msg) {
    const auto* pos = msg->Msg == WM_WINDOWPOSCHANGING ? reinterpret_cast<const WINDOWPOS*>(msg->LParam) : nullptr;
    if (!(msg->Msg == WM_SHOWWINDOW && msg->WParam) && !(pos && (pos->flags & SWP_SHOWWINDOW))) return;
  }
  auto* f = dynamic_cast<TCustomForm*>(form);
  if (!f || f->FormStyle() != fsMDIForm || !f->HandleAllocated() || !IsWindow(f->ClientHandle())) return;
  if (!msg && !IsWindowVisible(f->Handle())) return;
  hook = std::make_unique<TkxMDIClientStyleHook>(form);
}

}  // namespace kx
