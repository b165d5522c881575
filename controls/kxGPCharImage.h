// TkxGPCharImage: a panel that shows one glyph of the shared icon font, optionally inside a
// filled and outlined frame (rounded rectangle or ellipse), rotated about its centre or
// spinning.
#pragma once
#include <memory>

#include "controls/kxPanels.h"

namespace vcl {
class TTimer;
}

namespace kx {

// The frame a glyph is drawn in: none, a rounded rectangle or an ellipse.
enum TkxGPImageClipFrame { kxgpcfNone, kxgpcfRoundedRect, kxgpcfEllipse };
// The names under which frames are stored in window descriptions.
constexpr vcl::TEnumNames EnumNames(TkxGPImageClipFrame) {
  return {u"TkxGPImageClipFrame", u"kxgpcfNone kxgpcfRoundedRect kxgpcfEllipse"};
}

// The icon-font glyph panel (see the file's comment).
class TkxGPCharImage : public TkxPanel {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // A glyph panel owned by `owner`.
  explicit TkxGPCharImage(vcl::TComponent* owner);
  ~TkxGPCharImage() override;

  // Stored for the forms that set it; the background follows StyleKind (transparent from the
  // start).
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool value);
  TkxGPImageClipFrame Frame() const { return FFrame; }
  void SetFrame(TkxGPImageClipFrame value);
  // Corner radius of the rounded frame; negative values are ignored.
  int FrameRadius() const { return FFrameRadius; }
  void SetFrameRadius(int value);
  vcl::TColor FrameFillColor() const { return FFrameFillColor; }
  void SetFrameFillColor(vcl::TColor value);
  vcl::Byte FrameFillColorAlpha() const { return FFrameFillColorAlpha; }
  void SetFrameFillColorAlpha(vcl::Byte value);
  // The outline colour; clNone draws no outline.
  vcl::TColor FrameColor() const { return FFrameColor; }
  void SetFrameColor(vcl::TColor value);
  int FrameWidth() const { return FFrameWidth; }
  void SetFrameWidth(int value);
  // Degrees, clockwise; values outside -360..360 are ignored.
  int RotationAngle() const { return FRotationAngle; }
  void SetRotationAngle(int value);
  // Spins the glyph: a timer advances RotationAngle every 40 ms while this is on.
  bool RotateAnimation() const { return FRotateAnimation; }
  void SetRotateAnimation(bool value);
  // The glyph's index in the icon font (U+F000 + index).
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int value);
  // The glyph's font height in pixels; 0 sizes it from the control. Negative values are
  // ignored.
  int ImageSize() const { return FImageSize; }
  void SetImageSize(int value);
  // The spin starts slowly and speeds up while the glyph turns towards a full circle.
  bool AnimationAcceleration() const { return FAnimationAcceleration; }
  void SetAnimationAcceleration(bool value) { FAnimationAcceleration = value; }
  vcl::TColor ImageColor() const { return FImageColor; }
  void SetImageColor(vcl::TColor value);
  vcl::Byte ImageColorAlpha() const { return FImageColorAlpha; }
  void SetImageColorAlpha(vcl::Byte value);
  using TkxCustomControl::DrawTextMode;
  using TkxCustomControl::SetDrawTextMode;

  // The spin timer while RotateAnimation is on (for inspection), else nullptr.
  vcl::TTimer* AnimationTimer() const { return FAnimationTimer.get(); }

 protected:
  void DrawPanelContent(vcl::TCanvas* canvas, const vcl::TRect& rect, bool& handled,
                        TkxsCtrlState state) override;
  void ChangeScale(int M, int D, bool isDpiChange) override;

 private:
  // A repaint after a change that shows only while a frame is drawn.
  void FrameChanged();
  // A repaint after a change of what the children see beneath them.
  void ImageChanged();
  void AnimationTimerTick(vcl::TObject* sender);

  bool FTransparent = false;
  TkxGPImageClipFrame FFrame = kxgpcfNone;
  int FFrameRadius = 10;
  vcl::TColor FFrameFillColor = vcl::clWindow;
  vcl::Byte FFrameFillColorAlpha = 255;
  vcl::TColor FFrameColor = vcl::clBtnFace;
  int FFrameWidth = 2;
  int FRotationAngle = 0;
  std::unique_ptr<vcl::TTimer> FAnimationTimer;
  bool FRotateAnimation = false;
  int FImageIndex = 2;
  int FImageSize = 0;
  bool FAnimationAcceleration = false;
  vcl::TColor FImageColor = vcl::clBtnText;
  vcl::Byte FImageColorAlpha = 255;
};

}  // namespace kx
