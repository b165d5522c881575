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

// The border and scroll bars of tree views in the style; the tree paints its rows (and their
// colours) itself, so the hook does not erase the background.
class TTreeViewStyleHook : public TScrollingStyleHook {
 public:
  explicit TTreeViewStyleHook(TWinControl* control);

 protected:
  void WndProc(TMessage& msg) override;
};

// The border and scroll bars of list views in the style, and their colours: the list's
// background, text background and text colour messages carry the style's list colours instead
// of the control's, whoever sends them. The window takes them at the hook's first message (a
// hook is made inside a message, where it cannot send yet); when the hook goes, the control's
// own colours go back to the window.
class TListViewStyleHook : public TScrollingStyleHook {
 public:
  explicit TListViewStyleHook(TWinControl* control);
  ~TListViewStyleHook() override;
  void UpdateColors() override;

 protected:
  void WndProc(TMessage& msg) override;

 private:
  void SendColors();
  bool FStarted = false;
};

}  // namespace vcl
