// The style hook of push buttons (TButton): the face in the style's push-button element for
// the button's state (normal, hot, pressed, disabled, the default frame), the caption in the
// element's text colour (a bit button's glyph beside it), and the focus rectangle.
#pragma once
#include "host/themes/ControlStyleHooks.h"

namespace vcl {

class TButtonStyleHook : public TMouseTrackControlStyleHook {
 public:
  explicit TButtonStyleHook(TWinControl* control);

 protected:
  void Paint(TCanvas& canvas) override;
  void MouseEnter() override;
  void MouseLeave() override;
};

}  // namespace vcl
