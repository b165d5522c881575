// TSplitter: a bar between two aligned controls; dragging it resizes the control it sits
// against (the neighbour: aligned to the same side, touching it), live or when the mouse is
// let go, never below MinSize on either side.
#pragma once
#include "host/vcl/Controls.h"

namespace vcl {

enum TResizeStyle { rsNone, rsLine, rsUpdate, rsPattern };
constexpr TEnumNames EnumNames(TResizeStyle) { return {u"TResizeStyle", u"rsNone rsLine rsUpdate rsPattern"}; }

// Asked before a drag's size is taken: NewSize may be changed, Accept cleared to refuse it.
using TCanResizeSplitterEvent = TEvent<void(TObject* Sender, int& NewSize, bool& Accept)>;

class TSplitter : public TGraphicControl {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  explicit TSplitter(TComponent* owner);

  // The smallest size of the neighbour and of the space left beside it (the control that
  // fills the rest), in the control's density.
  int MinSize() const { return FMinSize; }
  void SetMinSize(int v) { FMinSize = v < 1 ? 1 : v; }
  // A neighbour dragged below half of MinSize snaps shut (size 0) instead of stopping at
  // MinSize.
  bool AutoSnap() const { return FAutoSnap; }
  void SetAutoSnap(bool v) { FAutoSnap = v; }
  // Live (rsUpdate), a line shown while dragging (rsLine, rsPattern), or nothing shown
  // (rsNone); the last three resize when the mouse is let go.
  TResizeStyle ResizeStyle() const { return FResizeStyle; }
  void SetResizeStyle(TResizeStyle v) { FResizeStyle = v; }
  // The control the splitter resizes, or nullptr.
  TControl* Neighbour() const;
  // Aligned to the top or bottom, the splitter takes the vertical split cursor.
  void RequestAlign() override;

  TCanResizeSplitterEvent OnCanResize;
  TNotifyEvent OnMoved;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

 private:
  bool Horizontal() const { return Align() == alLeft || Align() == alRight; }
  int SizeOf(const TControl* c) const { return Horizontal() ? c->Width() : c->Height(); }
  // The neighbour's size for a drag that has moved the mouse by `delta`, clamped.
  int SizeFor(int delta) const;
  void ApplySize(int size);
  void ToggleLine();
  TControl* FControl = nullptr;  // the neighbour being resized
  int FMinSize = 30;
  bool FAutoSnap = true;
  TResizeStyle FResizeStyle = rsPattern;
  int FDownPos = 0;      // the mouse at the press, in the parent's coordinates
  int FOldSize = 0;
  int FMaxSize = 0;
  int FNewSize = 0;
  bool FLineShown = false;
  int FLinePos = 0;
};

// Registers TSplitter for stored descriptions (once).
void RegisterSplitterClass();

}  // namespace vcl
