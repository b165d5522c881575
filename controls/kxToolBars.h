// TkxToolBar, the library's tool bar, and TkxToolBarStyleHook, which paints a tool bar in the
// active custom style: background (plain or gradient), faces by the button state table, drop-down
// arrows, separators, images and captions, with hot tracking and the arrow held down while a
// drop-down menu is open.
#pragma once
#include <memory>

#include "host/themes/ControlStyleHooks.h"
#include "host/vcl/ToolBars.h"

namespace vcl {
class TCustomImageList;
}

namespace kx {

// A tool bar the library registers its style hook for; it adds no behaviour of its own.
class TkxToolBar : public vcl::TToolBar {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // A host tool bar in every respect; its class is what the style hook is registered for.
  explicit TkxToolBar(vcl::TComponent* owner) : vcl::TToolBar(owner) {}
};

// Paints a TkxToolBar in the active custom style; made by the style engine for each one it
// styles.
class TkxToolBarStyleHook : public vcl::TMouseTrackControlStyleHook {
 public:
  // Hooks `control`, a tool bar; it is painted in the style from its next repaint on.
  explicit TkxToolBarStyleHook(vcl::TWinControl* control);
  ~TkxToolBarStyleHook() override;

  // The button whose drop-down arrow is pressed (a menu is open), -1 for none.
  int FArrowDownButtonIndex = -1;
  // The enabled button under the mouse, -1 for none.
  int FHotButtonIndex = -1;
  // A wrapper around the native image list, sharing its handle (for bars that are not host
  // tool bars); made at the first paint, freed when TB_SETIMAGELIST changes the list.
  std::unique_ptr<vcl::TCustomImageList> FImages;
  // Whether the system style's services were enabled when the hook was made.
  bool FRuntimeThemesEnabled = false;
  // Set while the hook paints in answer to WM_PAINT (rather than a print request).
  bool FFromWMPaint = false;

 protected:
  void WndProc(vcl::TMessage& message) override;
  void Paint(vcl::TCanvas& canvas) override;
  void PaintNC(vcl::TCanvas& canvas) override;
  void MouseLeave() override;

 private:
  void PaintBar(vcl::HDC dc);
  void SetHot(int index);
};

// Makes TkxToolBar known to window descriptions (the controls' unit calls it at its start).
void RegisterKxToolBarClasses();
// Registers TkxToolBarStyleHook for TkxToolBar; the unregistering undoes it (the
// controls' unit calls them at its start and end).
void RegisterKxToolBarStyleHooks();
void UnregisterKxToolBarStyleHooks();

}  // namespace kx
