// The canvas guards: a canvas locked and bound to a device context it does not own for the
// lifetime of the guard, then unbound and unlocked, also when the painting inside raises; and a
// canvas's DC saved with the canvas's record of its selected objects and both restored at the end
// of the scope.
#pragma once
#include "host/graphics/Canvas.h"
#include "host/rtl/ScopeGuards.h"

namespace vcl {

class TCanvasBinding {
 public:
  TCanvasBinding(TCanvas* canvas, HDC dc) : FCanvas(canvas) {
    FCanvas->Lock();
    TOnFailure unlock([this] { FCanvas->Unlock(); });
    FCanvas->SetHandle(dc);
  }
  TCanvasBinding(const TCanvasBinding&) = delete;
  TCanvasBinding& operator=(const TCanvasBinding&) = delete;
  ~TCanvasBinding() {
    FCanvas->SetHandle(nullptr);
    FCanvas->Unlock();
  }

 private:
  TCanvas* FCanvas;
};

// Saves the canvas's DC (with the canvas's font, pen and brush selected) and restores it at the
// end of the scope, also when the scope raises. Unlike a TSavedDC on the canvas's handle, the
// canvas learns of the restore: the restored DC holds the objects of the save again, so a font,
// pen or brush the canvas changed inside the scope (or whose colour or mode it changed) is no
// longer taken as selected and is selected again at the canvas's next use.
class TSavedCanvasDC {
 public:
  explicit TSavedCanvasDC(TCanvas* canvas);
  TSavedCanvasDC(const TSavedCanvasDC&) = delete;
  TSavedCanvasDC& operator=(const TSavedCanvasDC&) = delete;
  ~TSavedCanvasDC();
  // The saved DC.
  HDC DC() const { return FDC; }

 private:
  // What the canvas had selected at the save: the handles and the DC attributes that came with
  // them (text colour, mix mode, background colour and mode).
  struct TSelection {
    HFONT Font;
    TColor FontColor;
    HPEN Pen;
    TPenMode PenMode;
    HBRUSH Brush;
    TColor BrushColor;
    TBrushStyle BrushStyle;
  };
  static TSelection SelectionOf(TCanvas* canvas);

  TCanvas* FCanvas;
  HDC FDC;
  TSelection FSelection;
  int FSaved;
};

}  // namespace vcl
