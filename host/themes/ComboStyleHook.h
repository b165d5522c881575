// The engine's hook of combo boxes (TCustomComboBox and its descendants) under a custom style
// (ComboStyleHook.cpp).
#pragma once
#include "host/themes/ControlStyleHooks.h"

namespace vcl {

// The combo's frame and drop-down button in the style (normal, hot, focused, pressed while the
// list is open, disabled), drawn over the native painting, and the colours of its field, edit
// and list: the style's combo-box colour (seClient) and its combo item text colour (seFont).
class TComboBoxStyleHook : public TMouseTrackControlStyleHook {
 public:
  explicit TComboBoxStyleHook(TWinControl* control);
  void UpdateColors() override;

 protected:
  void WndProc(TMessage& msg) override;

 private:
  // The border round the closed part and the button, into a DC of the client area.
  void PaintFrame(HDC dc);
};

}  // namespace vcl
