// The paint pipeline of TkxCustomControl: buffered paints, background capture, the erase
// phase, repaint requests, background-change notifications, bounds and scaling.
#include "controls/kxCustomControl.h"

#include <optional>
#include <utility>
#include <vector>

#include "controls/kxFluentOpaque.h"
#include "controls/kxPaintPart.h"
#include "draw/kxGlow.h"
#include "draw/kxSystem.h"
#include "host/gdi/GdiDraw.h"
#include "host/graphics/CanvasBinding.h"
#include "host/rtl/ScopeGuards.h"
#include "host/win/DrawingHold.h"
#include "host/win/WinUser.h"

namespace kx {

using namespace vcl;

namespace {

bool HasUsableSize(const TBitmap* b, int width, int height) {
  return b && !b->Empty() && b->Width() == width && b->Height() == height;
}

// Whether what the control draws reaches the screen now: its window is shown and its drawing
// is not held.
bool DrawnNow(TWinControl* control) {
  if (!control->HandleAllocated()) return false;
  HWND h = control->Handle();
  return IsWindowVisible(h) && !IsDrawingHeld(h);
}

// The part of a control that its running paint draws, while that paint captures the image
// beneath it. A paint of part of a control (a child capturing it, a partly invalidated control,
// a container whose children cover most of it) needs only that part of the image beneath; the
// rest of the captured image stays as the last capture left it, which is what a repaint without
// capture would show anyway. Paints nest (a control's capture paints its parent), so the
// innermost one is kept and the outer restored.
struct TCaptureLimit {
  const TkxCustomControl* Control = nullptr;
  const TkxPaintPart* Part = nullptr;
};
const TCaptureLimit* CurrentCaptureLimit = nullptr;

}  // namespace

// ---- construction ------------------------------------------------------------------------------

TkxCustomControl::TkxCustomControl(TComponent* owner)
    : TCustomControl(owner), ParentBGBuffer(std::make_unique<TBitmap>()) {}

TkxCustomControl::~TkxCustomControl() = default;

// ---- properties ----------------------------------------------------------------------------------

void TkxCustomControl::SetStorePaintBuffer(bool value) {
  FStorePaintBuffer = value;
  // A buffer kept for the children goes when it is no longer kept; during a paint the paint
  // itself lets go of it at its end.
  if (!value && !FPainting) FPaintBuffer.reset();
}

void TkxCustomControl::SetTransparentBackground(bool value) { FTransparentBackground = value; }

bool TkxCustomControl::IsFluentUIOpaqueActive() const {
  return FluentUIOpaqueActive(this, FFluentUIOpaque);
}

void TkxCustomControl::SetFluentUIOpaque(bool value) {
  ChangeFluentUIOpaque(this, FFluentUIOpaque, value);
}

void TkxCustomControl::SetDrawTextMode(TkxDrawTextMode value) {
  if (FDrawTextMode == value) return;
  FDrawTextMode = value;
  if (!ComponentState().Contains(csLoading)) RePaintControl();
}

TWinControl* TkxCustomControl::BackgroundSource() const {
  TWinControl* parent = Parent();
  if (FUseOnlyParentBackground && parent && parent->Parent()) return parent->Parent();
  return parent;
}

// ---- painting ----------------------------------------------------------------------------------

void TkxCustomControl::Paint() {
  int w = FDrawInClientRect ? ClientWidth() : Width();
  int h = FDrawInClientRect ? ClientHeight() : Height();
  // A paint asked for while the control paints (a repaint request from its own drawing) would
  // replace the buffer being drawn into; the running paint shows the control already.
  if (w <= 0 || h <= 0 || FPainting) return;
  TFlagScope painting(FPainting);
  // A kept buffer that others copy from must be whole before a part of it is redrawn.
  const bool keptWhole = FStorePaintBuffer && FPaintBuffer && FPaintBuffer->Width() == w &&
                         FPaintBuffer->Height() == h;
  // A buffer not stored for the children is lent from the spare one and handed back after the
  // paint, so a repaint at the same size reuses its bitmap, canvas and handles (a resize or a
  // new density reallocates it in SetSize). Still made per paint: the window's paint DC, and
  // the canvas font's handle when a control assigns its font again.
  if (!FStorePaintBuffer || !FPaintBuffer)
    FPaintBuffer = FSpareBuffer ? std::move(FSpareBuffer) : std::make_unique<TBitmap>();
  TFinally release([this] {
    if (!FStorePaintBuffer) FSpareBuffer = std::move(FPaintBuffer);
  });
  FPaintBuffer->SetSize(w, h);
  // A paint of part of the control (an update region smaller than the control, a child
  // capturing it) draws only that part into the buffer and copies only that part; what lies
  // outside shows already. A kept buffer is limited only while it is whole. The part stays one
  // rectangle here (child windows are composed beneath too): controls draw text and glows
  // into the buffer, and leaving the children out made some of that drawing differ (the month
  // calendar's bold header came out as solid boxes).
  const TRect whole(0, 0, w, h);
  HDC target = Canvas()->Handle();
  const bool limited = keptWhole || !FStorePaintBuffer;
  const TkxPaintPart part(this, target, whole, kxcwComposed);
  const bool partial = limited && !part.IsWhole();
  const TRect area = limited ? part.Box() : whole;
  if (FTransparentBackground && !FStopEraseBackground) {
    // The buffer covers the whole control (not only its client area) where the image beneath
    // is captured, so the capture is limited only when the two coincide.
    const TCaptureLimit limit{this, &part};
    TValueScope<const TCaptureLimit*> limiting(
        CurrentCaptureLimit, partial && !FDrawInClientRect ? &limit : nullptr);
    GetParentBG();
  }
  TCanvas* buffer = FPaintBuffer->Canvas();
  {
    std::optional<TSavedCanvasDC> saved;
    if (partial) {
      saved.emplace(buffer);
      part.ClipTo(buffer->Handle());
    }
    DrawBackground(buffer);
    DrawControl(buffer, GetCtrlState());
  }
  BitBlt(target, area.Left, area.Top, area.Width(), area.Height(), buffer->Handle(), area.Left,
         area.Top, SRCCOPY);
}

TkxPaintPart::TkxPaintPart(TWinControl* control, HDC dc, const TRect& bounds,
                           TkxChildWindows children)
    : FBox(bounds) {
  TRect clip;
  if (!dc || GetClipBox(dc, &clip) == NULLREGION || !IntersectRect(clip, clip, bounds)) return;
  FBox = clip;
  FWhole = FBox == bounds;
  if (children != kxcwLeftOut || !control) return;
  for (int i = 0; i < control->ControlCount(); ++i) {
    auto* child = dynamic_cast<TWinControl*>(control->Controls(i));
    if (!child || !child->Visible() || !child->HandleAllocated()) continue;
    TRect r = child->BoundsRect();
    if (!IntersectRect(r, r, FBox) || RectVisible(dc, &r)) continue;
    FLeftOut.push_back(r);
    FWhole = false;
  }
}

void TkxPaintPart::ClipTo(HDC dc) const {
  IntersectClipRect(dc, FBox.Left, FBox.Top, FBox.Right, FBox.Bottom);
  for (const TRect& r : FLeftOut) ExcludeClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
}

void CaptureBackground(TControl* control, TCanvas* target, TkxBackgroundSource from,
                       TkxKeptImageUse kept) {
  if (!control || !target || !control->Parent()) return;
  TWinControl* parent = control->Parent();
  const bool fromGrandparent = from == kxbgParentOnly && parent->Parent();
  TWinControl* source = fromGrandparent ? parent->Parent() : parent;
  const int w = control->Width(), h = control->Height();
  auto* kxSource = dynamic_cast<TkxCustomControl*>(source);
  std::optional<TFlagScope> capturing;
  if (kxSource) capturing.emplace(kxSource->FGetControlBG);

  TRect copy = fromGrandparent ? parent->BoundsRect() : control->BoundsRect();
  auto* stored = dynamic_cast<TkxPaintBufferSource*>(source);
  if (stored && stored->StoresPaintBuffer() &&
      HasUsableSize(stored->StoredPaintBuffer(), source->ClientWidth(), source->ClientHeight())) {
    BitBlt(target->Handle(), 0, 0, w, h, stored->StoredPaintBuffer()->Canvas()->Handle(),
           copy.Left, copy.Top, SRCCOPY);
  } else if (kept == kxkiUseKept && kxSource && kxSource->FStorePaintBuffer &&
             HasUsableSize(kxSource->FPaintBuffer.get(), kxSource->Width(), kxSource->Height())) {
    BitBlt(target->Handle(), 0, 0, w, h, kxSource->FPaintBuffer->Canvas()->Handle(), copy.Left,
           copy.Top, SRCCOPY);
  } else if (fromGrandparent) {
    DrawParentImage(parent, target);
  } else {
    DrawParentImage(control, target);
  }
}

void TkxCustomControl::GetParentBG() {
  if (!FTransparentBackground) {
    FUpdateParentBuffer = false;
    if (!ParentBGBuffer->Empty()) ParentBGBuffer->SetSize(0, 0);
    return;
  }
  TWinControl* source = BackgroundSource();
  bool fromGrandparent = source && source != Parent();
  if (FBlurBackground && ParentBGBuffer->PixelFormat() != pf32bit)
    ParentBGBuffer->SetPixelFormat(pf32bit);
  int w = Width(), h = Height();
  if (w <= 0 || h <= 0) {
    // Nothing lies beneath a control without area; an old capture would only hold memory.
    if (!ParentBGBuffer->Empty()) ParentBGBuffer->SetSize(0, 0);
    FUpdateParentBuffer = false;
    return;
  }
  // A capture for a paint of part of the control refreshes that part of a capture of the same
  // size; a blurred image (each pixel mixes its neighbours) and a capture asked to start afresh
  // are taken whole.
  const TkxPaintPart* part = CurrentCaptureLimit && CurrentCaptureLimit->Control == this &&
                                    !FBlurBackground && !FUpdateParentBuffer &&
                                    ParentBGBuffer->Width() == w && ParentBGBuffer->Height() == h
                                ? CurrentCaptureLimit->Part
                                : nullptr;
  if (ParentBGBuffer->Width() != w || ParentBGBuffer->Height() != h) ParentBGBuffer->SetSize(w, h);

  TCanvas* canvas = ParentBGBuffer->Canvas();
  std::optional<TSavedCanvasDC> saved;
  if (part) {
    saved.emplace(canvas);
    part->ClipTo(canvas->Handle());
  }
  CaptureBackground(this, canvas, fromGrandparent ? kxbgParentOnly : kxbgParent,
                    FUpdateParentBuffer ? kxkiPaintAfresh : kxkiUseKept);
  saved.reset();
  if (FBlurBackground) BlurBitmap(ParentBGBuffer.get(), FBlurBackgroundAmount);
  FUpdateParentBuffer = false;
}

void TkxCustomControl::DrawBackground(TCanvas* canvas) {
  if (!FTransparentBackground) return;
  if (ParentBGBuffer->Width() != Width() || ParentBGBuffer->Height() != Height()) GetParentBG();
  if (ParentBGBuffer->Empty()) return;
  TWinControl* source = BackgroundSource();
  bool fromStored = false;
  if (auto* k = dynamic_cast<TkxCustomControl*>(source)) fromStored = k->FStorePaintBuffer;
  else if (auto* s = dynamic_cast<TkxPaintBufferSource*>(source)) fromStored = s->StoresPaintBuffer();
  int x = fromStored ? FBackgroundLeft : 0, y = fromStored ? FBackgroundTop : 0;
  BitBlt(canvas->Handle(), x, y, ParentBGBuffer->Width(), ParentBGBuffer->Height(),
         ParentBGBuffer->Canvas()->Handle(), 0, 0, SRCCOPY);
}

TkxsCtrlState TkxCustomControl::GetCtrlState() { return Enabled() ? kxsNormal : kxsDisabled; }

bool TkxCustomControl::CanDrawOnBackground() {
  return !FForceDraw && !FromWMPaint && FDrawOnBackground &&
         !ControlState().Contains(csPaintCopy);
}

void TkxCustomControl::RePaintControl() {
  TFlagScope stop(FStopEraseBackground);
  TFlagScope force(FForceDraw);
  Repaint();
}

void TkxCustomControl::UpdateControls() {
  // Index order; the list is read afresh each step since a handler may change it.
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (!c->Visible()) continue;
    if (auto* w = dynamic_cast<TWinControl*>(c)) {
      // A child without a window yet has drawn nothing: it is told directly, so the news
      // does not make its window (and its parents' windows) while a form is still read.
      if (w->HandleAllocated())
        SendMessageW(w->Handle(), WM_PARENTBGCHANGED, 0, 0);
      else
        w->Perform(WM_PARENTBGCHANGED, 0, 0);
    } else if (dynamic_cast<TGraphicControl*>(c))
      c->Perform(WM_PARENTBGCHANGED, 0, 0);
  }
}

void TkxCustomControl::FullUpdateControl() {
  TFlagScope full(FFullUpdating);
  RePaintControl();
  UpdateControls();
}

void TkxCustomControl::SetRedraw(bool value, bool update) {
  if (!HandleAllocated()) return;
  SendMessageW(Handle(), WM_SETREDRAW, value ? 1 : 0, 0);
  if (value && update)
    RedrawWindow(Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// ---- messages ------------------------------------------------------------------------------------

void TkxCustomControl::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_MOVE: WMMove(m); return;
    case WM_PARENTBGCHANGED: WMParentBGChanged(m); return;
    case CM_STYLEELEMENTSCHANGED:
      TCustomControl::Dispatch(m);
      RePaintControl();
      return;
    default: TCustomControl::Dispatch(m);
  }
}

void TkxCustomControl::WndProc(TMessage& m) {
  TCustomControl::WndProc(m);
  if (m.Msg == WM_TIMER) FluentUIOpaqueTimer(this, m, IsFluentUIOpaqueActive());
}

void TkxCustomControl::WMPaint(TMessage& m) {
  TFlagScope painting(FromWMPaint);
  TCustomControl::WMPaint(m);
}

void TkxCustomControl::WMEraseBkgnd(TMessage& m) {
  // The paint follows at once in every other case, and it draws the whole control; erasing
  // first would only flicker.
  if (CanDrawOnBackground()) PaintWindow(reinterpret_cast<HDC>(m.WParam));
  m.Result = 1;
}

void TkxCustomControl::WMSize(TMessage& m) {
  TCustomControl::WMSize(m);
  if (FTransparentBackground || FStorePaintBuffer) {
    // A kept buffer must have the new size before the children copy from it.
    if (FStorePaintBuffer) Repaint();
    UpdateControls();
  }
}

void TkxCustomControl::WMMove(TMessage& m) {
  TCustomControl::Dispatch(m);
  // What lies beneath has changed as it does when the parent's background changes.
  TkxCustomControl::WMParentBGChanged(m);
}

void TkxCustomControl::WMParentBGChanged(TMessage&) {
  if (!FTransparentBackground) return;
  if (DrawnNow(this)) {
    GetParentBG();
    RePaintControl();
  } else if (!ParentBGBuffer->Empty()) {
    // Nothing of the control shows now (hidden, or its window's drawing held while the window
    // is rebuilt): the capture is out of date and is taken again at the next paint.
    ParentBGBuffer->SetSize(0, 0);
  }
  UpdateControls();
}

void TkxCustomControl::CMEnabledChanged(TMessage& m) {
  TCustomControl::CMEnabledChanged(m);
  RePaintControl();
}

// ---- window, bounds, scaling ----------------------------------------------------------------------

void TkxCustomControl::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  AddFluentUIOpaqueParams(params, IsFluentUIOpaqueActive());
}

void TkxCustomControl::CreateWnd() {
  TCustomControl::CreateWnd();
  if (!IsFluentUIOpaqueActive()) return;
  FTransparentBackground = false;
  StartFluentUIOpaque(this);
}

void TkxCustomControl::DestroyWnd() {
  FSpareBuffer.reset();
  TCustomControl::DestroyWnd();
}

void TkxCustomControl::SetBounds(int left, int top, int width, int height) {
  std::vector<std::pair<TkxCustomControl*, bool>> children;
  if (ControlStyle().Contains(csAcceptsControls))
    for (int i = 0; i < ControlCount(); ++i)
      if (auto* k = dynamic_cast<TkxCustomControl*>(Controls(i))) {
        children.emplace_back(k, k->FForceDraw);
        k->FForceDraw = true;
      }
  // A child freed during the resize (a control dropping its parts) is no longer restored.
  TFinally restore([this, &children] {
    for (auto& [child, old] : children)
      for (int i = 0; i < ControlCount(); ++i)
        if (Controls(i) == child) {
          child->FForceDraw = old;
          break;
        }
  });
  TFlagScope force(FForceDraw);
  TCustomControl::SetBounds(left, top, width, height);
}

void TkxCustomControl::ScaleForPPI(int newPPI) {
  DisableAlign();
  TFinally realign([this] { EnableAlign(); });
  TCustomControl::ScaleForPPI(newPPI);
}

void TkxCustomControl::ChangeScale(int M, int D, bool isDpiChange) {
  double old = FScaleFactor;
  TCustomControl::ChangeScale(M, D, isDpiChange);
  if (M > 0 && D > 0) FScaleFactor = old * M / D;
  if (FScaleFactor != old && FOnChangeScale) FOnChangeScale(this);
}

}  // namespace kx
