// The two small controls that carry scrolling hooks, and their hooks: TkxScrollBar (the host's
// scroll bar) with TkxScrollBarStyleHook, and TkxUpDown (the host's up-down) with
// TkxUpDownStyleHook, which paint them in the active custom style.
#pragma once
#include "host/themes/ControlStyleHooks.h"
#include "host/vcl/ComCtrls.h"

namespace kx {

// A stand-alone scroll bar: not framed, no tab stop.
class TkxScrollBar : public vcl::TScrollBar {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }
  // A bar owned by `owner` with the host scroll bar's defaults.
  explicit TkxScrollBar(vcl::TComponent* owner);
};

// The host's up-down under the library's name, so that its hook applies.
class TkxUpDown : public vcl::TUpDown {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }
  // An up-down owned by `owner`, as the host's.
  explicit TkxUpDown(vcl::TComponent* owner) : vcl::TUpDown(owner) {}
};

// Paints a scroll bar control in the style: arrows, track and thumb in the states the native
// bar reports (hot, pressed, disabled); the native bar keeps the mouse and the keys.
class TkxScrollBarStyleHook : public vcl::TMouseTrackControlStyleHook {
 public:
  // Hooks the scroll bar control `control`.
  explicit TkxScrollBarStyleHook(vcl::TWinControl* control);
  // The part under the mouse (SCROLLBARINFO's part numbers: 1 and 5 the arrows, 3 the thumb,
  // 2 and 4 the track), 0 for none.
  int HotPart() const { return FHotPart; }

 protected:
  void WndProc(vcl::TMessage& message) override;
  void Paint(vcl::TCanvas& canvas) override;
  void PaintBackground(vcl::TCanvas& canvas) override;
  void MouseLeave() override;

 private:
  int PartAt(vcl::TPoint client) const;
  int FHotPart = 0;
};

// Paints an up-down in the style: two halves (stacked, or side by side with UDS_HORZ) as the
// style's spin buttons, hot under the mouse and pressed while held.
class TkxUpDownStyleHook : public vcl::TMouseTrackControlStyleHook {
 public:
  // Hooks the up-down `control`.
  explicit TkxUpDownStyleHook(vcl::TWinControl* control);
  // Whether the up or the down half is held by the mouse, and whether the mouse is over it, as last
  // painted.
  bool UpPressed() const { return FUpPressed; }
  bool DownPressed() const { return FDownPressed; }
  bool UpHot() const { return FUpHot; }
  bool DownHot() const { return FDownHot; }

 protected:
  void WndProc(vcl::TMessage& message) override;
  void Paint(vcl::TCanvas& canvas) override;
  void PaintBackground(vcl::TCanvas& canvas) override;
  void MouseLeave() override;

 private:
  bool Horizontal() const;
  // The upper (right with UDS_HORZ) and the lower (left) button, client coordinates.
  vcl::TRect UpRect() const;
  vcl::TRect DownRect() const;
  // The control's own handling with its redrawing off; redrawing comes back on every path.
  void CallQuietly(vcl::TMessage& message);
  bool FUpPressed = false, FDownPressed = false;
  bool FUpHot = false, FDownHot = false;
};

// Registers TkxScrollBar and TkxUpDown with the streaming system and their hooks with the style
// engine (the library's start-up calls it).
void RegisterKxScrollBarUpDownClasses();

}  // namespace kx
