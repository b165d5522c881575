// A form style hook that carries the styled main menu bar: the engine's form hook (frame,
// caption and buttons in the style) plus the bar below the caption (TkxFormMenuBar), for forms
// that have no styled form of their own. Not registered by the unit: a program registers it
// for the form classes that want it.
#pragma once
#include "forms/kxFormMenuBar.h"
#include "host/themes/FormStyleHook.h"

namespace kx {

// See the file's comment.
class TkxMenuBarFormStyleHook : public vcl::TFormStyleHook, public TkxFormMenuBar {
 public:
  // Hooks `form`'s window; the bar exists while the form has a main menu with items.
  explicit TkxMenuBarFormStyleHook(vcl::TWinControl* form);
  ~TkxMenuBarFormStyleHook() override;

 protected:
  void WndProc(vcl::TMessage& msg) override;
  void PaintNC(vcl::TCanvas& canvas) override;
  vcl::LRESULT HitTest(vcl::TPoint screen) const override;
  void ReserveBelowCaption(const vcl::TRect& window, vcl::TRect& client) override;
};

}  // namespace kx
