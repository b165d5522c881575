// TIcon: a picture read from an icon file (.ico), as forms store their Icon ("Icon.Data"),
// held as the window manager's icon so a frame and the task bar can show it.
#pragma once
#include <vector>

#include "host/graphics/Graphic.h"
#include "host/win/WinTypes.h"

namespace vcl {

class TIcon : public TGraphic {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  TIcon() = default;
  ~TIcon() override;

  // A copy of another icon, or nullptr (empty).
  void Assign(TPersistent* source) override;

  bool Empty() const override { return FHandle == nullptr; }
  int Width() const override { return FWidth; }
  int Height() const override { return FHeight; }
  // An icon's size comes from its file: resizing only empties it (0 x 0).
  void SetSize(int width, int height) override;
  // The icon (owned; nullptr when empty).
  HICON Handle() const { return FHandle; }

  // An icon file: PNG and device-independent bitmap images (1 to 32 bits, AND mask); the
  // largest image of the file becomes the icon. A corrupt file raises EInvalidGraphic naming
  // the source and the offset, and leaves the icon as it was.
  void LoadFromStream(TStream* stream) override;
  // The file as it was read (nothing for an empty icon).
  void SaveToStream(TStream* stream) override;

 protected:
  void Draw(TCanvas* canvas, const TRect& r) override;
  void DrawTransparent(TCanvas* canvas, const TRect& r, Byte opacity) override;

 private:
  void Clear();
  std::vector<Byte> FData;
  HICON FHandle = nullptr;
  int FWidth = 0;
  int FHeight = 0;
};

}  // namespace vcl
