// The engine's hooks of combo boxes (TCustomComboBox and its descendants) and of extended combo
// boxes (TCustomComboBoxEx) under a custom style (ComboStyleHook.cpp).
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

// The extended combo box: the colours of the container's field, items, edit and list as for
// a combo box, and the inner combo's frame and button painted over its own painting through a
// subclass of the inner combo (its chain, under the hook's id, removed with the hook).
class TComboBoxExStyleHook : public TMouseTrackControlStyleHook {
 public:
  explicit TComboBoxExStyleHook(TWinControl* control);
  ~TComboBoxExStyleHook() override;
  void UpdateColors() override;
  // The inner combo the hook paints (nullptr until the first message after its creation).
  HWND ComboHandle() const { return FInner; }

 protected:
  void WndProc(TMessage& msg) override;

 private:
  friend LRESULT ComboExStyleHookProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
  LRESULT InnerProc(UINT msg, WPARAM wp, LPARAM lp);
  void Attach();
  void Detach();
  HWND FInner = nullptr;
  bool FAttaching = false;
  bool FInnerHot = false;
};

}  // namespace vcl
