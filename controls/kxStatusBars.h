// TkxStatusBar, the library's status bar, and TkxStatusBarStyleHook, which paints a status bar
// in the active custom style: background, panes, texts, owner-drawn panels and the size grip.
#pragma once
#include "host/themes/ControlStyleHooks.h"
#include "host/vcl/StatusBars.h"

namespace kx {

// A status bar that holds controls (a label over a panel), keeps its own font unless told to
// follow the hint font, realigns its children after each size, and scales its panels once.
class TkxStatusBar : public vcl::TStatusBar {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // A status bar owned by `owner`, with the host status bar's defaults.
  explicit TkxStatusBar(vcl::TComponent* owner);

  void Dispatch(vcl::TMessage& message) override;
  void ChangeScale(int M, int D, bool isDpiChange) override;
};

// Paints a status bar in the style: background, panels, their texts and the size grip.
class TkxStatusBarStyleHook : public vcl::TStyleHook {
 public:
  // Hooks the status bar `control`.
  explicit TkxStatusBarStyleHook(vcl::TWinControl* control);

  // Whether a WM_PAINT is being handled.
  bool FFromWMPaint = false;

 protected:
  void WndProc(vcl::TMessage& message) override;
  void Paint(vcl::TCanvas& canvas) override;

 private:
  // Paints the whole bar into dc; false when a handler freed the bar meanwhile.
  bool PaintBar(vcl::HDC dc);
  void PaintGrip(vcl::HDC dc, int dpi);
  // Whether the bar offers a grip now: SBARS_SIZEGRIP on a sizeable form that is not maximized.
  bool GripShown() const;
};

// Registers TkxStatusBar with the streaming system.
void RegisterKxStatusBarClasses();
// Puts TkxStatusBarStyleHook in place for TkxStatusBar with the style engine, and takes it away
// again.
void RegisterKxStatusBarStyleHooks();
void UnregisterKxStatusBarStyleHooks();

}  // namespace kx
