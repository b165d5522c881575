// TImage: a picture (PNG, bitmap, icon) shown in a graphic control: at its own size in the
// top-left corner or centred, or stretched to the control, keeping its proportions if asked.
#pragma once
#include <memory>

#include "host/vcl/Controls.h"

namespace vcl {

class TPicture;

class TImage : public TGraphicControl {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  explicit TImage(TComponent* owner);
  ~TImage() override;

  TPicture* Picture() const { return FPicture.get(); }
  void SetPicture(TPicture* v);
  // Centred in the control (else in its top-left corner).
  bool Center() const { return FCenter; }
  void SetCenter(bool v);
  // Scaled to fill the control.
  bool Stretch() const { return FStretch; }
  void SetStretch(bool v);
  // Scaled down (and, with Stretch, up) to fit the control with its proportions kept.
  bool Proportional() const { return FProportional; }
  void SetProportional(bool v);
  // A bitmap's transparent colour lets what lies beneath show through (PNG pictures and icons
  // always show their alpha).
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool v);
  // Where the picture is drawn in client coordinates.
  TRect DestRect() const;

 protected:
  void Paint() override;
  bool CanAutoSize(int& newWidth, int& newHeight) override;

 private:
  void PictureChanged(TObject* sender);
  void ApplyTransparent();
  std::unique_ptr<TPicture> FPicture;
  bool FCenter = false;
  bool FStretch = false;
  bool FProportional = false;
  bool FTransparent = false;
};

// Registers TImage and the picture classes for stored descriptions (once).
void RegisterImageClasses();

}  // namespace vcl
