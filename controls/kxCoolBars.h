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

  explicit TkxCoolBar(vcl::TComponent* owner);

  void Dispatch(vcl::TMessage& message) override;
};

class TkxCoolBarStyleHook : public vcl::TStyleHook {
 public:
  explicit TkxCoolBarStyleHook(vcl::TWinControl* control);

 protected:
  void WndProc(vcl::TMessage& message) override;
  void Paint(vcl::TCanvas& canvas) override;
  void PaintNC(vcl::TCanvas& canvas) override;

 private:
  void PaintBar(vcl::HDC dc);
};

void RegisterKxCoolBarClasses();
void RegisterKxCoolBarStyleHooks();
void UnregisterKxCoolBarStyleHooks();

}  // namespace kx
