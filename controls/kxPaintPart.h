// TkxPaintPart: the part of a windowed control that one paint into a device context can show,
// so that buffered paints compose (and transparent controls capture) only that part.
#pragma once
#include <vector>

#include "host/gdi/Gdi.h"

namespace vcl {
class TWinControl;
}

namespace kx {

// Whether the part leaves out the child windows that the paint cannot reach. A control whose
// image its children copy (a kept paint buffer) must compose beneath them too.
enum TkxChildWindows { kxcwLeftOut, kxcwComposed };

// See the file's comment.
class TkxPaintPart {
 public:
  // `bounds`: the control's drawing in the logical coordinates of `dc` (its client area). The
  // part is the clip box of `dc` within `bounds` (all of `bounds` when the DC shows nothing),
  // less, with kxcwLeftOut, each visible child window that lies wholly outside the DC's clip
  // (a window clipping its children never paints beneath them).
  TkxPaintPart(vcl::TWinControl* control, vcl::HDC dc, const vcl::TRect& bounds,
               TkxChildWindows children);
  // The bounding box of the part.
  const vcl::TRect& Box() const { return FBox; }
  // The part is all of the bounds.
  bool IsWhole() const { return FWhole; }
  // Limits drawing into `dc`, whose logical coordinates are those of the bounds, to the part.
  void ClipTo(vcl::HDC dc) const;

 private:
  vcl::TRect FBox;
  std::vector<vcl::TRect> FLeftOut;
  bool FWhole = true;
};

}  // namespace kx
