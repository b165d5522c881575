// TkxCustomScrollBox and TkxScrollBox, the library's scrolling container: a host scroll box
// that paints its own background in the erase phase (the styled form background, a panel
// colour or a tab-sheet body, with an optional custom image and wallpaper), redraws itself
// and its children at once after every scroll, resize and gesture while FullUpdate is on,
// can keep its background image for transparent children (StorePaintBuffer), scrolls by
// wheel notches on request and has the fluent opaque mode of the custom control base.
#pragma once
#include <memory>

#include "controls/kxCustomControl.h"
#include "controls/kxWheelNotch.h"
#include "host/vcl/Controls.h"

namespace kx {

class TkxCustomImageCollection;

// What the erase phase of a scroll box paints.
enum TkxsbBackgroundStyle { kxsbsFormBackground, kxsbsPanel, kxsbsTabSheet };
// The names under which scroll box backgrounds are stored in window descriptions.
constexpr vcl::TEnumNames EnumNames(TkxsbBackgroundStyle) {
  return {u"TkxsbBackgroundStyle", u"kxsbsFormBackground kxsbsPanel kxsbsTabSheet"};
}

// The window timer of the one redraw after a scale change.
constexpr vcl::UINT_PTR kxScaleRedrawTimer = 100;

// The library's scrolling container (see the file comment); TkxScrollBox publishes it.
class TkxCustomScrollBox : public vcl::TScrollBox, public TkxPaintBufferSource {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // A scroll box on the styled form background whose content follows the thumbs while dragged, with
  // FullUpdate on.
  explicit TkxCustomScrollBox(vcl::TComponent* owner);
  ~TkxCustomScrollBox() override;

  // Redraws the box, its children, its frame and its scroll bars at once; nothing without a
  // parent or a window.
  virtual void FullRedraw();
  // With FullUpdate the host's scrolling runs with redrawing off and ends in one FullRedraw.
  void ScrollBy(int deltaX, int deltaY) override;
  // The host's ScrollInView; with FullUpdate, a child not already inside the client area
  // (2 pixels of tolerance) is scrolled into view with redrawing off, then FullRedraw.
  void ScrollInView(vcl::TControl* control);

  // ---- properties --------------------------------------------------------------------------
  // A wallpaper drawn over the background and the custom image (image WallpaperIndex of the
  // collection; free-notified); nullptr or -1 (the defaults) for none.
  TkxCustomImageCollection* Wallpapers() const { return FWallpapers; }
  void SetWallpapers(TkxCustomImageCollection* value);
  int WallpaperIndex() const { return FWallpaperIndex; }
  void SetWallpaperIndex(int value);
  // An image drawn over the background (image CustomBackgroundImageIndex of the collection;
  // free-notified); nullptr or -1 (the defaults) for none.
  TkxCustomImageCollection* CustomImages() const { return FCustomImages; }
  void SetCustomImages(TkxCustomImageCollection* value);
  int CustomBackgroundImageIndex() const { return FCustomBackgroundImageIndex; }
  void SetCustomBackgroundImageIndex(int value);
  // Redrawing off during scrolls and resizes, then everything redrawn at once (default on).
  bool FullUpdate() const { return FFullUpdate; }
  void SetFullUpdate(bool value) { FFullUpdate = value; }
  // Keep the background image in FPaintBuffer for transparent children. Switching it off
  // keeps the buffer but no longer repaints it.
  bool StorePaintBuffer() const { return FStorePaintBuffer; }
  void SetStorePaintBuffer(bool value) { FStorePaintBuffer = value; }
  // One scroll increment per wheel notch instead of the host's wheel handling.
  bool MouseWheelSupport() const { return FMouseWheelSupport; }
  void SetMouseWheelSupport(bool value) { FMouseWheelSupport = value; }
  // Opaque over translucent form backgrounds (a layered window) on Windows 10 build 17134 and
  // later; IsFluentUIOpaqueActive tells whether the mode is in force. Default false.
  bool FluentUIOpaque() const { return FFluentUIOpaque; }
  void SetFluentUIOpaque(bool value);
  bool IsFluentUIOpaqueActive() const;

  // ---- the kept background for transparent children -----------------------------------------
  // What transparent children ask for: whether the background is kept, and the kept image.
  bool StoresPaintBuffer() const override { return FStorePaintBuffer; }
  vcl::TBitmap* StoredPaintBuffer() const override { return FPaintBuffer.get(); }

  // The stored background image; made at the first erase with StorePaintBuffer.
  std::unique_ptr<vcl::TBitmap> FPaintBuffer;

 protected:
  TkxsbBackgroundStyle BackgroundStyle() const { return FBackgroundStyle; }
  void SetBackgroundStyle(TkxsbBackgroundStyle value);

  void WndProc(vcl::TMessage& message) override;
  void WMEraseBkgnd(vcl::TMessage& message) override;
  void WMMouseWheel(vcl::TMessage& message) override;
  void AutoScrollInView(vcl::TControl* control) override;
  void ChangeScale(int M, int D, bool isDpiChange) override;
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;
  void CreateParams(vcl::TCreateParams& params) override;
  void CreateWnd() override;

  // Apply the scroll rules as if AutoScroll were on.
  bool FIgnoreAutoScroll = false;
  bool FFluentUIOpaque = false;
  bool FMouseWheelSupport = false;

 private:
  friend class TkxRedrawBracket;
  // Whether the box takes a message between WM_SETREDRAW 0 and 1 plus FullRedraw.
  bool NeedsRedrawBracket(const vcl::TMessage& message) const;
  // Whether FullUpdate applies to scrolling: on, and automatic scrolling (or its stand-in).
  bool ScrollsFully() const;
  // Paints the background of the style into r of the canvas.
  void PaintStyleBackground(vcl::TCanvas* canvas, const vcl::TRect& r);
  // The host's ScrollInView or AutoScrollInView, bracketed unless the child is in view.
  template <class F>
  void BracketScrollInView(vcl::TControl* control, F operation);

  TkxsbBackgroundStyle FBackgroundStyle = kxsbsFormBackground;
  TkxCustomImageCollection* FWallpapers = nullptr;
  int FWallpaperIndex = -1;
  TkxCustomImageCollection* FCustomImages = nullptr;
  int FCustomBackgroundImageIndex = -1;
  bool FFullUpdate = true;
  bool FStorePaintBuffer = false;
  // The erase buffer while the background is not kept; one per box, reused by every erase.
  std::unique_ptr<vcl::TBitmap> FEraseBuffer;
  // Nesting of redraw brackets: only the outermost switches redrawing and redraws.
  int FRedrawOffCount = 0;
  // Scrolling a child that is already in view into it: no bracket around ScrollBy.
  bool FPlainScroll = false;
  // Wheel deltas below a notch (touchpads), added up until they make one.
  TkxWheelNotch FWheel;
};

// The scroll box with everything published, BackgroundStyle included.
class TkxScrollBox : public TkxCustomScrollBox {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // See TkxCustomScrollBox::TkxCustomScrollBox.
  explicit TkxScrollBox(vcl::TComponent* owner) : TkxCustomScrollBox(owner) {}

  // What the background shows (see TkxsbBackgroundStyle). Default kxsbsFormBackground.
  using TkxCustomScrollBox::BackgroundStyle;
  using TkxCustomScrollBox::SetBackgroundStyle;
};

}  // namespace kx
