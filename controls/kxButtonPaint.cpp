// The paint of TkxButton: its face and its caption.
#include "controls/kxButtons.h"
#include "draw/kxStyledPaintButtons.h"
#include "draw/kxStyledPaintText.h"
#include "host/gdi/GdiText.h"
#include "host/graphics/Canvas.h"

namespace kx {

using namespace vcl;

void TkxButton::DrawControl(TCanvas* canvas, TkxsCtrlState state) {
  TRect r(0, 0, Width(), Height());
  DrawPushButtonFace(canvas, r, state, this, false, CurrentScaleFactor());
  if (!ShowCaption() || Caption().empty()) return;
  canvas->Font()->Assign(Font());
  canvas->Font()->SetColor(GetButtonTextColor(state, this));
  canvas->Brush()->SetStyle(bsClear);
  DrawTextW(canvas->Handle(), Caption(), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

}  // namespace kx
