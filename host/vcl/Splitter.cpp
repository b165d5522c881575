// TSplitter.
#include "host/vcl/Splitter.h"

#include <algorithm>
#include <mutex>

#include "host/classes/TypInfo.h"
#include "host/gdi/GdiDraw.h"
#include "host/graphics/Canvas.h"
#include "host/win/WinUser.h"

namespace vcl {

const TClass TSplitter::Class = TClass::Define<TSplitter, TGraphicControl>(u"TSplitter", [](auto& c) {
  c.Inherited(u"Align").Default(alLeft);
  c.Inherited(u"Cursor").Default(crHSplit);
  c.Property(u"AutoSnap", &TSplitter::AutoSnap, &TSplitter::SetAutoSnap).Default(true);
  c.Property(u"MinSize", &TSplitter::MinSize, &TSplitter::SetMinSize).Default(30);
  c.Property(u"ResizeStyle", &TSplitter::ResizeStyle, &TSplitter::SetResizeStyle).Default(rsPattern);
  c.Property(u"OnCanResize", &TSplitter::OnCanResize);
  c.Property(u"OnMoved", &TSplitter::OnMoved);
});

void RegisterSplitterClass() {
  static std::once_flag once;
  std::call_once(once, [] { RegisterClass(&TSplitter::Class); });
}

TSplitter::TSplitter(TComponent* owner) : TGraphicControl(owner) {
  FAlign = alLeft;
  FWidth = 3;
  FHeight = 100;
  FCursor = crHSplit;
}

// Returns nullptr without a parent or for alNone, alClient and alCustom, which have no side to
// share. Otherwise it returns the first visible control in the parent's list with the same
// alignment whose edge touches the splitter's. Example: a left-aligned splitter at Left 120 picks
// the left-aligned panel whose Right is 120.
TControl* TSplitter::Neighbour() const {
  TWinControl* p = Parent();
  if (!p || Align() == alNone || Align() == alClient || Align() == alCustom) return nullptr;
  // The control aligned to the same side whose edge touches the splitter's.
  for (int i = 0; i < p->ControlCount(); ++i) {
    TControl* c = p->Controls(i);
    if (c == this || !c->Visible() || c->Align() != Align()) continue;
    const TRect r = c->BoundsRect();
    switch (Align()) {
      case alLeft: if (r.Right == Left()) return c; break;
      case alRight: if (r.Left == Left() + Width()) return c; break;
      case alTop: if (r.Bottom == Top()) return c; break;
      case alBottom: if (r.Top == Top() + Height()) return c; break;
      default: break;
    }
  }
  return nullptr;
}

void TSplitter::RequestAlign() {
  // Only a split cursor is switched, so a cursor set to anything else survives realignment.
  if (Cursor() == crHSplit || Cursor() == crVSplit) SetCursor(Horizontal() ? crHSplit : crVSplit);
  TGraphicControl::RequestAlign();
}

void TSplitter::Paint() {
  // In its parent's colour the bar shows what the parent painted (a page's pane, say).
  if (ParentColor()) return;
  TCanvas* c = Canvas();
  c->Brush()->SetColor(StyleColor(Color(), seClient));
  c->Brush()->SetStyle(bsSolid);
  c->FillRect(ClientRect());
}

// For alLeft and alTop, moving to larger coordinates grows the neighbour; for alRight and alBottom
// it shrinks it. The size is capped at FMaxSize. A size under MinSize, scaled from 96 dpi, becomes
// MinSize, or 0 when AutoSnap is on and it fell below half. Example: FOldSize 100, MinSize 30 at
// 96 dpi, left-aligned: delta -80 gives 20 and stops at 30, while delta -90 gives 10, below 15,
// and snaps to 0.
int TSplitter::SizeFor(int delta) const {
  const bool grows = Align() == alLeft || Align() == alTop;
  int size = FOldSize + (grows ? delta : -delta);
  const int minSize = MulDiv(FMinSize, CurrentPPI(), 96);
  if (size > FMaxSize) size = FMaxSize;
  if (size < minSize) size = FAutoSnap && size < minSize / 2 ? 0 : minSize;
  return std::max(size, 0);
}

void TSplitter::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TGraphicControl::MouseDown(button, shift, x, y);
  if (button != mbLeft) return;
  // A non-null FControl marks a drag in progress for MouseMove and MouseUp; with no neighbour the
  // press starts nothing.
  FControl = Neighbour();
  if (!FControl) return;
  // Parent coordinates stay fixed while the splitter itself moves, as it does after each Realign
  // under rsUpdate.
  const TPoint p = ClientToParent(TPoint{x, y});
  FDownPos = Horizontal() ? p.X : p.Y;
  FOldSize = FNewSize = SizeOf(FControl);
  // The most the neighbour may take: the parent's extent less every other control aligned
  // along the same axis and the room left for the rest.
  TWinControl* parent = Parent();
  const TRect client = parent->ClientRect();
  int used = 0;
  // Includes the splitter itself. Example: client 500 wide, a 3-wide splitter and a 100-wide right
  // panel use 103; with MinSize 30 FMaxSize is 367.
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* c = parent->Controls(i);
    if (c == FControl || !c->Visible()) continue;
    const TAlign a = c->Align();
    if (Horizontal() ? (a == alLeft || a == alRight) : (a == alTop || a == alBottom)) used += SizeOf(c);
  }
  FMaxSize = std::max(0, (Horizontal() ? client.Width() : client.Height()) - used - MulDiv(FMinSize, CurrentPPI(), 96));
  // The line styles draw the first inverted bar where the splitter stands; MouseMove moves it and
  // MouseUp erases it.
  if (FResizeStyle == rsLine || FResizeStyle == rsPattern) {
    FLinePos = Horizontal() ? Left() : Top();
    ToggleLine();
  }
}

void TSplitter::MouseMove(TShiftState shift, int x, int y) {
  TGraphicControl::MouseMove(shift, x, y);
  // Moves without a drag under way, or after capture is lost, are ignored.
  if (!FControl || !MouseCapture()) return;
  const TPoint p = ClientToParent(TPoint{x, y});
  int size = SizeFor((Horizontal() ? p.X : p.Y) - FDownPos);
  bool accept = true;
  // The handler may change the size or refuse it. An unchanged size leaves everything as it is.
  OnCanResize(this, size, accept);
  if (!accept || size == FNewSize) return;
  FNewSize = size;
  switch (FResizeStyle) {
    case rsUpdate: ApplySize(size); break;
    case rsLine:
    case rsPattern: {
      // Because inverting undoes itself, the old bar must be erased at the old FLinePos before
      // FLinePos moves.
      ToggleLine();
      const int moved = size - FOldSize;
      const bool grows = Align() == alLeft || Align() == alTop;
      FLinePos = (Horizontal() ? Left() : Top()) + (grows ? moved : -moved);
      ToggleLine();
      break;
    }
    case rsNone: break;
  }
}

void TSplitter::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  // The line is erased before resizing so no inverted stripe stays on the parent. Under rsUpdate
  // the size is already applied, and ApplySize returns early at an equal size.
  if (button == mbLeft && FControl) {
    if (FLineShown) ToggleLine();
    ApplySize(FNewSize);
    FControl = nullptr;
    OnMoved(this);
  }
  TGraphicControl::MouseUp(button, shift, x, y);
}

void TSplitter::ApplySize(int size) {
  if (!FControl || SizeOf(FControl) == size) return;
  if (Horizontal()) FControl->SetWidth(size);
  else FControl->SetHeight(size);
  // The alignment puts the splitter back against its neighbour.
  if (TWinControl* p = Parent()) p->Realign();
  // Repaints at once, so a live drag is seen as the mouse moves.
  if (TWinControl* p = Parent()) p->Update();
}

void TSplitter::ToggleLine() {
  // An inverted bar the splitter's width on the parent's window: drawn twice, it is gone.
  TWinControl* p = Parent();
  if (!p || !p->HandleAllocated()) return;
  HDC dc = GetDCEx(p->Handle(), nullptr, DCX_CACHE | DCX_CLIPSIBLINGS | DCX_LOCKWINDOWUPDATE);
  if (!dc) return;
  if (Horizontal()) PatBlt(dc, FLinePos, Top(), Width(), Height(), DSTINVERT);
  else PatBlt(dc, Left(), FLinePos, Width(), Height(), DSTINVERT);
  ReleaseDC(p->Handle(), dc);
  // Tracks whether a bar is on screen, so MouseUp knows whether one is left to erase.
  FLineShown = !FLineShown;
}

}  // namespace vcl
