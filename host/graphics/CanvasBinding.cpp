// The saved-DC guard of a canvas.
#include "host/graphics/CanvasBinding.h"

namespace vcl {

TSavedCanvasDC::TSavedCanvasDC(TCanvas* canvas)
    : FCanvas(canvas), FDC(canvas->Handle()), FSelection(SelectionOf(canvas)), FSaved(SaveDC(FDC)) {}

TSavedCanvasDC::TSelection TSavedCanvasDC::SelectionOf(TCanvas* canvas) {
  // Called while the canvas has all three selected: their handles exist, none is made here.
  return {canvas->Font()->Handle(),  canvas->Font()->Color(),  canvas->Pen()->Handle(),
          canvas->Pen()->Mode(),     canvas->Brush()->Handle(), canvas->Brush()->Color(),
          canvas->Brush()->Style()};
}

TSavedCanvasDC::~TSavedCanvasDC() {
  if (FSaved <= 0 || !RestoreDC(FDC, FSaved)) return;
  if (!FCanvas->HandleAllocated() || FCanvas->HandleNoSelect() != FDC) return;
  // The DC holds the objects of the save again. An object the canvas takes as selected but that
  // differs from the saved one is announced as changed to the canvas, which then deselects it
  // and selects the current one at its next use. (Its handle exists while it is taken as
  // selected, so reading it makes none; a handle let go of inside the scope stays alive while
  // the saved state holds it, so a new one never has its address.)
  const TCanvasState state = FCanvas->State();
  TFont* font = FCanvas->Font();
  if (state.Contains(csFontValid) &&
      (font->Handle() != FSelection.Font || font->Color() != FSelection.FontColor))
    font->OnChange()(font);
  TPen* pen = FCanvas->Pen();
  if (state.Contains(csPenValid) &&
      (pen->Handle() != FSelection.Pen || pen->Mode() != FSelection.PenMode))
    pen->OnChange()(pen);
  TBrush* brush = FCanvas->Brush();
  if (state.Contains(csBrushValid) &&
      (brush->Handle() != FSelection.Brush || brush->Color() != FSelection.BrushColor ||
       brush->Style() != FSelection.BrushStyle))
    brush->OnChange()(brush);
}

}  // namespace vcl
