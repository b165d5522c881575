// TkxCoolBar, the library's cool bar, and TkxCoolBarStyleHook, which paints a cool bar in the
// active custom style: background, band captions and images, grippers both ways, and the edges.
#pragma once
#include "host/themes/ControlStyleHooks.h"
#include "host/vcl/CoolBars.h"

namespace kx {

// A cool bar without edges or band borders of its own, redrawn whole after each size.
class TkxCoolBar : public vcl::TCoolBar {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // A cool bar with no edges (EdgeBorders empty) and no band borders.
  explicit TkxCoolBar(vcl::TComponent* owner);

  void Dispatch(vcl::TMessage& message) override;
};

// Paints a TkxCoolBar in the active custom style; made by the style engine for each one it
// styles.
class TkxCoolBarStyleHook : public vcl::TStyleHook {
 public:
  // Hooks `control`, a cool bar; it is painted in the style from its next repaint on.
  explicit TkxCoolBarStyleHook(vcl::TWinControl* control);

 protected:
  void WndProc(vcl::TMessage& message) override;
  void Paint(vcl::TCanvas& canvas) override;
  void PaintNC(vcl::TCanvas& canvas) override;

 private:
  void PaintBar(vcl::HDC dc);
};

// Makes TkxCoolBar known to window descriptions (the controls' unit calls it at its start).
void RegisterKxCoolBarClasses();
// Registers TkxCoolBarStyleHook for TkxCoolBar; the unregistering undoes it (the
// controls' unit calls them at its start and end).
void RegisterKxCoolBarStyleHooks();
void UnregisterKxCoolBarStyleHooks();

}  // namespace kx
