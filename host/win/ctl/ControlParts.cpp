// The hook through which the style engine draws parts of the native controls (ControlParts.h).
#include "host/win/ctl/ControlParts.h"

#include "host/win/WinUser.h"

namespace vcl {

namespace {
// The one painter shared by every function below; null sends every part and colour to the classic
// path.
TControlPartPainter* gPainter = nullptr;
}

void SetControlPartPainter(TControlPartPainter* painter) { gPainter = painter; }

bool DrawControlPart(const TControlPartPaint& paint) {
  // A missing DC or an empty rectangle is refused before the painter sees it, so the caller draws
  // its classic part.
  if (!gPainter || !paint.Dc || paint.Rect.IsEmpty()) return false;
  return gPainter->DrawPart(paint);
}

TItemColors SelectedItemColors(HWND window, TItemKind kind) {
  TItemColors c{GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_HIGHLIGHTTEXT)};
  if (gPainter) {
    TItemColors styled;
    if (gPainter->SelectedItemColors(window, kind, styled)) c = styled;
  }
  return c;
}

COLORREF PartTextColor(HWND window, TControlPart part, UINT state, COLORREF fallback) {
  COLORREF c = fallback;
  // A declining painter may already have written into c, so the fallback is put back.
  if (gPainter && !gPainter->PartTextColor(window, part, state, c)) c = fallback;
  return c;
}

TSize ControlPartSize(HWND window, TControlPart part, UINT state, TSize fallback) {
  TSize size;
  // A size with a zero or negative side counts as declined, like a false answer.
  if (gPainter && gPainter->PartSize(window, part, state, size) && size.cx > 0 && size.cy > 0) return size;
  return fallback;
}

}  // namespace vcl
