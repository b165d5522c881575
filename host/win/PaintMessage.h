// WM_PAINT of the native control classes: the client area is painted into the device context
// in WParam when the sender gives one (a copy, a print), else between BeginPaint and EndPaint.
#pragma once
#include "host/win/WinUser.h"

namespace vcl {

template <class PaintFn>
void PaintClientMessage(HWND hwnd, WPARAM wp, PaintFn&& paint) {
  if (wp) {
    paint(reinterpret_cast<HDC>(wp));
    return;
  }
  struct PaintScope {
    HWND Hwnd;
    PAINTSTRUCT Ps;
    HDC Dc;
    explicit PaintScope(HWND h) : Hwnd(h), Dc(BeginPaint(h, &Ps)) {}
    ~PaintScope() { EndPaint(Hwnd, &Ps); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
  } scope(hwnd);
  paint(scope.Dc);
}

}  // namespace vcl
