// The engine's hooks of list boxes, tree views and list views under a custom style
// (ListStyleHooks.cpp).
#pragma once
#include "host/themes/ScrollingStyleHook.h"

namespace vcl {

// The border and scroll bars of scrolling controls, and the list's colours (the reflected
// WM_CTLCOLORLISTBOX) in the style's list-box colour and list-item text colour. The items paint
// themselves, so the hook does not erase the background.
class TListBoxStyleHook : public TScrollingStyleHook {
 public:
  explicit TListBoxStyleHook(TWinControl* control);
  void UpdateColors() override;

 protected:
  void WndProc(TMessage& msg) override;
};

// The border and scroll bars of tree and list views in the style, and their colours: the
// view's background, text background and text colour messages carry the style's colours
// instead of the control's, whoever sends them. The window takes them at the hook's first
// message (a hook is made inside a message, where it cannot send yet); when the hook goes, the
// control's own colours go back to the window. The views paint their rows themselves, so the
// hook does not erase the background.
class TItemViewStyleHook : public TScrollingStyleHook {
 public:
  // The view's colour messages (TextBack 0 where the view has none) and the style's colours.
  struct TColorMessages {
    UINT Back, TextBack, Text;
    TStyleColor StyleBack;
    TStyleFont StyleText, StyleTextDisabled;
  };
  TItemViewStyleHook(TWinControl* control, const TColorMessages& messages);
  ~TItemViewStyleHook() override;
  void UpdateColors() override;

 protected:
  void WndProc(TMessage& msg) override;

 private:
  void SendColors();
  TColorMessages FMessages;
  bool FStarted = false;
};

class TTreeViewStyleHook : public TItemViewStyleHook {
 public:
  explicit TTreeViewStyleHook(TWinControl* control);
};

class TListViewStyleHook : public TItemViewStyleHook {
 public:
  explicit TListViewStyleHook(TWinControl* control);
};

}  // namespace vcl
