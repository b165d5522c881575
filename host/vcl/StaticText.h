// TStaticText: a label with a window of its own, so it can sit above windowed controls and
// carry a border; "&" marks the accelerator that focuses FocusControl.
#pragma once
#include "host/vcl/Controls.h"

namespace vcl {

enum TStaticBorderStyle { sbsNone, sbsSingle, sbsSunken };
constexpr TEnumNames EnumNames(TStaticBorderStyle) {
  return {u"TStaticBorderStyle", u"sbsNone sbsSingle sbsSunken"};
}

class TStaticText : public TCustomControl {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  explicit TStaticText(TComponent* owner);

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment v);
  // A flat one-pixel frame, or a sunken edge.
  TStaticBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TStaticBorderStyle v);
  bool ShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool v);
  // Shows what the parent paints beneath the text.
  bool Transparent() const { return ParentBackground(); }
  void SetTransparent(bool v) { SetParentBackground(v); }
  TWinControl* FocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* v);

  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void Paint() override;
  bool CanAutoSize(int& newWidth, int& newHeight) override;
  void Notification(TComponent* component, TOperation operation) override;
  void CMDialogChar(TMessage& message) override;

 private:
  UINT TextFlags() const;
  TAlignment FAlignment = taLeftJustify;
  TStaticBorderStyle FBorderStyle = sbsNone;
  bool FShowAccelChar = true;
  TWinControl* FFocusControl = nullptr;
};

// Registers TStaticText for stored descriptions (once).
void RegisterStaticTextClass();

}  // namespace vcl
