// A form style hook that carries the styled main menu bar: the engine's form hook (frame,
// caption and buttons in the style) plus the bar below the caption, for forms that have no
// styled form of their own. It shows how a form hook hosts TkxMainMenuBarStyleHook: the bar's
// rows in WM_NCCALCSIZE, its painting after the frame, HTMENU over it, the non-client mouse in
// bar coordinates, the pending activations at a non-client press, SC_KEYMENU, and menu mode
// ended when the form loses the activation. Not registered by the unit: a program registers it
// for the form classes that want it.
#pragma once
#include <memory>

#include "forms/kxMainMenuBarStyleHook.h"
#include "host/themes/FormStyleHook.h"

namespace kx {

class TkxMenuBarFormStyleHook : public vcl::TFormStyleHook {
 public:
  explicit TkxMenuBarFormStyleHook(vcl::TWinControl* form);
  ~TkxMenuBarFormStyleHook() override;

  // The bar (nullptr while the form has none).
  TkxMainMenuBarStyleHook* MenuBar() const { return FMenuBar.get(); }

 protected:
  void WndProc(vcl::TMessage& msg) override;
  void PaintNC(vcl::TCanvas& canvas) override;

 private:
  // The bar exists exactly while the form has a main menu with items.
  void UpdateMenuBar();
  // A screen point in bar coordinates.
  vcl::TPoint BarPoint(vcl::TPoint screen) const;

  std::unique_ptr<TkxMainMenuBarStyleHook> FMenuBar;
};

}  // namespace kx
