// Library controls for the benchmarks: a control whose shown state the benchmark pins, and an
// opaque backdrop to stand controls on (so that parent-background capture has a real parent).
#pragma once
#include "controls/kxCustomControl.h"

namespace benchctl {

// Control class T, always painted in the state the benchmark sets in Shown.
template <class T>
class TShown : public T {
 public:
  using T::T;
  kx::TkxsCtrlState Shown = kx::kxsNormal;

 protected:
  kx::TkxsCtrlState GetCtrlState() override { return Shown; }
};

class TBenchBack : public kx::TkxCustomControl {
 public:
  explicit TBenchBack(vcl::TComponent* owner) : kx::TkxCustomControl(owner) {
    FTransparentBackground = false;
    FControlStyle.Include(vcl::csAcceptsControls);
  }

 protected:
  void DrawControl(vcl::TCanvas* canvas, kx::TkxsCtrlState) override {
    canvas->Brush()->SetColor(vcl::clBtnFace);
    canvas->FillRect(vcl::Rect(0, 0, Width(), Height()));
  }
};

}  // namespace benchctl
