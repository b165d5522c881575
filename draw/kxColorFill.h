// Plain colour fills of the colour looks (buttons, combo boxes): a solid rectangle and a frame
// of a given width inside a rectangle, each skipped for clNone.
#pragma once
#include <algorithm>

#include "host/graphics/Canvas.h"

namespace kx {

// A frame `width` pixels wide inside the rectangle.
inline void FillFrame(vcl::TCanvas* canvas, const vcl::TRect& r, int width, vcl::TColor color) {
  if (width <= 0 || color == vcl::clNone || r.IsEmpty()) return;
  canvas->Brush()->SetStyle(vcl::bsSolid);
  canvas->Brush()->SetColor(color);
  const int w = std::min(width, std::max(r.Width(), r.Height()));
  canvas->FillRect(vcl::TRect(r.Left, r.Top, r.Right, std::min(r.Top + w, r.Bottom)));
  canvas->FillRect(vcl::TRect(r.Left, std::max(r.Bottom - w, r.Top), r.Right, r.Bottom));
  canvas->FillRect(vcl::TRect(r.Left, r.Top, std::min(r.Left + w, r.Right), r.Bottom));
  canvas->FillRect(vcl::TRect(std::max(r.Right - w, r.Left), r.Top, r.Right, r.Bottom));
}

// Fills `r` with `color`; nothing for clNone or an empty rectangle.
inline void FillColor(vcl::TCanvas* canvas, const vcl::TRect& r, vcl::TColor color) {
  if (color == vcl::clNone || r.IsEmpty()) return;
  canvas->Brush()->SetStyle(vcl::bsSolid);
  canvas->Brush()->SetColor(color);
  canvas->FillRect(r);
}

}  // namespace kx
