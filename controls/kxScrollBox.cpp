// The library's scroll box: the erase phase with its three paths, the redraw brackets around
// scrolls, resizes, gestures and scrolling into view, wheel notches, the scale and fluent
// redraw timers, and the class metadata for window descriptions.
#include "controls/kxScrollBox.h"

#include <cstdlib>

#include "controls/kxFluentOpaque.h"
#include "controls/kxPaintPart.h"
#include "draw/kxStyleUtils.h"
#include "draw/kxStyledPaintBars.h"
#include "host/gdi/GdiDraw.h"
#include "host/graphics/CanvasBinding.h"
#include "host/rtl/ScopeGuards.h"
#include "host/win/WinUser.h"
#include "images/kxImageCollection.h"

namespace kx {

using namespace vcl;

// Redrawing of a scroll box switched off for a scope. Only the outermost bracket of a box
// switches: a scroll inside a scroll message redraws once, at the end of the message. The
// normal end (Close) switches redrawing on and calls FullRedraw; leaving the scope by an
// exception switches it on as well and only invalidates, so the box never stays without
// painting. A box without a window or one that is not shown gets no bracket: switching
// redrawing on would show its window.
class TkxRedrawBracket {
 public:
  TkxRedrawBracket(TkxCustomScrollBox* box, bool wanted) : FBox(box) {
    if (!wanted || !box->HandleAllocated()) return;
    if (box->FRedrawOffCount == 0) {
      if (!box->Visible() || !(GetWindowLongW(box->Handle(), GWL_STYLE) & WS_VISIBLE)) return;
      SendMessageW(box->Handle(), WM_SETREDRAW, 0, 0);
    }
    ++box->FRedrawOffCount;
    FOpen = true;
  }
  TkxRedrawBracket(const TkxRedrawBracket&) = delete;
  TkxRedrawBracket& operator=(const TkxRedrawBracket&) = delete;
  ~TkxRedrawBracket() {
    if (!FOpen || --FBox->FRedrawOffCount > 0 || !FBox->HandleAllocated()) return;
    HWND h = FBox->Handle();
    SendMessageW(h, WM_SETREDRAW, 1, 0);
    RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
  }

  void Close() {
    if (!FOpen) return;
    FOpen = false;
    if (--FBox->FRedrawOffCount > 0 || !FBox->HandleAllocated()) return;
    SendMessageW(FBox->Handle(), WM_SETREDRAW, 1, 0);
    FBox->FullRedraw();
  }

 private:
  TkxCustomScrollBox* FBox;
  bool FOpen = false;
};

// ---- construction ------------------------------------------------------------------------------

TkxCustomScrollBox::TkxCustomScrollBox(TComponent* owner) : TScrollBox(owner) {
  // The content follows the thumb while it is dragged.
  HorzScrollBar()->SetTracking(true);
  VertScrollBar()->SetTracking(true);
}

TkxCustomScrollBox::~TkxCustomScrollBox() = default;

// ---- properties ----------------------------------------------------------------------------------

void TkxCustomScrollBox::SetBackgroundStyle(TkxsbBackgroundStyle value) {
  if (FBackgroundStyle == value) return;
  FBackgroundStyle = value;
  FullRedraw();
}

void TkxCustomScrollBox::SetWallpapers(TkxCustomImageCollection* value) {
  if (FWallpapers == value) return;
  if (FWallpapers) FWallpapers->RemoveFreeNotification(this);
  FWallpapers = value;
  if (value) value->FreeNotification(this);
  FullRedraw();
}

void TkxCustomScrollBox::SetWallpaperIndex(int value) {
  if (FWallpaperIndex == value) return;
  FWallpaperIndex = value;
  FullRedraw();
}

void TkxCustomScrollBox::SetCustomImages(TkxCustomImageCollection* value) {
  if (FCustomImages == value) return;
  if (FCustomImages) FCustomImages->RemoveFreeNotification(this);
  FCustomImages = value;
  if (value) value->FreeNotification(this);
  FullRedraw();
}

void TkxCustomScrollBox::SetCustomBackgroundImageIndex(int value) {
  if (FCustomBackgroundImageIndex == value) return;
  FCustomBackgroundImageIndex = value;
  FullRedraw();
}

bool TkxCustomScrollBox::IsFluentUIOpaqueActive() const {
  return FluentUIOpaqueActive(this, FFluentUIOpaque);
}

void TkxCustomScrollBox::SetFluentUIOpaque(bool value) {
  ChangeFluentUIOpaque(this, FFluentUIOpaque, value);
}

void TkxCustomScrollBox::Notification(TComponent* component, TOperation operation) {
  TScrollBox::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == FWallpapers) FWallpapers = nullptr;
  if (component == FCustomImages) FCustomImages = nullptr;
}

// ---- redrawing -----------------------------------------------------------------------------------

void TkxCustomScrollBox::FullRedraw() {
  // A box hosted in a window that is not a control (ParentWindow) redraws as well.
  if ((!Parent() && !ParentWindow()) || !HandleAllocated()) return;
  RedrawWindow(Handle(), nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  // The frame and the scroll bars as well.
  SendMessageW(Handle(), WM_NCPAINT, 0, 0);
}

bool TkxCustomScrollBox::ScrollsFully() const {
  return FFullUpdate && (AutoScroll() || FIgnoreAutoScroll) && Visible();
}

bool TkxCustomScrollBox::NeedsRedrawBracket(const TMessage& m) const {
  switch (m.Msg) {
    case WM_SIZE: {
      if (!FFullUpdate || !Visible()) return false;
      if (FWallpapers && FWallpapers->IsIndexAvailable(FWallpaperIndex)) return true;
      if (FCustomImages && FCustomImages->IsIndexAvailable(FCustomBackgroundImageIndex))
        return true;
      // A styled background that is not a flat colour moves with the scroll position.
      return FBackgroundStyle != kxsbsPanel && IsCustomStyle(this) &&
             (HorzScrollBar()->Position() > 0 || VertScrollBar()->Position() > 0);
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
    case CM_GESTURE: return ScrollsFully();
    case WM_MOUSEWHEEL: {
      if (!FMouseWheelSupport || !ScrollsFully()) return false;
      // Only a message that completes a notch scrolls.
      return FWheel.Completes(GET_WHEEL_DELTA_WPARAM(m.WParam));
    }
    default: return false;
  }
}

void TkxCustomScrollBox::WndProc(TMessage& m) {
  {
    TkxRedrawBracket bracket(this, NeedsRedrawBracket(m));
    TScrollBox::WndProc(m);
    bracket.Close();
  }
  if (m.Msg != WM_TIMER) return;
  if (m.WParam == kxScaleRedrawTimer && HandleAllocated()) {
    KillTimer(Handle(), kxScaleRedrawTimer);
    FullRedraw();
  }
  FluentUIOpaqueTimer(this, m, IsFluentUIOpaqueActive());
}

void TkxCustomScrollBox::ScrollBy(int deltaX, int deltaY) {
  TkxRedrawBracket bracket(this, FFullUpdate && !FPlainScroll);
  TScrollBox::ScrollBy(deltaX, deltaY);
  bracket.Close();
}

template <class F>
void TkxCustomScrollBox::BracketScrollInView(TControl* control, F operation) {
  bool inView = true;
  if (control && (AutoScroll() || FIgnoreAutoScroll) && FFullUpdate && control->Parent() &&
      HandleAllocated()) {
    TPoint p = ScreenToClient(control->ClientToScreen(TPoint(0, 0)));
    TPoint q(p.X + control->ClientWidth(), p.Y + control->ClientHeight());
    TRect v = ClientRect();
    v.Inflate(2, 2);
    inView = v.Contains(p) && v.Contains(q);
  }
  TComponentState s = ComponentState();
  bool skip = inView || !control || control->ComponentState().Contains(csLoading) ||
              s.Contains(csLoading) || s.Contains(csDestroying);
  // A child already in view (within the tolerance) is at most nudged: the host's plain
  // scrolling, without a complete redraw.
  TValueScope<bool> plain(FPlainScroll, FPlainScroll || inView);
  TkxRedrawBracket bracket(this, !skip);
  operation();
  bracket.Close();
}

void TkxCustomScrollBox::ScrollInView(TControl* control) {
  BracketScrollInView(control, [&] { TScrollBox::ScrollInView(control); });
}

void TkxCustomScrollBox::AutoScrollInView(TControl* control) {
  BracketScrollInView(control, [&] { TScrollBox::AutoScrollInView(control); });
}

// ---- the erase phase -----------------------------------------------------------------------------

void TkxCustomScrollBox::PaintStyleBackground(TCanvas* canvas, const TRect& r) {
  TSavedCanvasDC saved(canvas);
  switch (FBackgroundStyle) {
    case kxsbsFormBackground: DrawFormBackground(canvas, r, this); break;
    case kxsbsTabSheet:
      // The sheet's own frame lies outside the box.
      DrawTabSheetBody(canvas, TRect(r.Left - 4, r.Top - 4, r.Right + 4, r.Bottom + 4), this);
      break;
    case kxsbsPanel:
      canvas->Brush()->SetStyle(bsSolid);
      canvas->Brush()->SetColor(ColorToStyleColor(Color(), this));
      canvas->FillRect(r);
      break;
  }
}

void TkxCustomScrollBox::WMEraseBkgnd(TMessage& m) {
  // The box paints its whole background itself; the host's erasing never runs.
  m.Result = 1;
  HDC dc = reinterpret_cast<HDC>(m.WParam);
  if (!dc) return;
  TCanvas canvas;
  TCanvasBinding bound(&canvas, dc);
  const TRect c = ClientRect();
  const double scale = ScaleFactor();
  const bool wallpaper = FWallpapers && FWallpapers->IsIndexAvailable(FWallpaperIndex);
  const bool custom =
      FCustomImages && FCustomImages->IsIndexAvailable(FCustomBackgroundImageIndex);

  if (!FStorePaintBuffer && wallpaper && FWallpapers->IsSolidDrawing(FWallpaperIndex)) {
    // The wallpaper covers everything: no background beneath it.
    FWallpapers->Draw(&canvas, c, FWallpaperIndex, scale);
    if (custom) FCustomImages->Draw(&canvas, c, FCustomBackgroundImageIndex, scale);
    return;
  }
  const TRect r(0, 0, c.Width(), c.Height());
  const bool buffered = c.IsEmpty() || FFullUpdate || FStorePaintBuffer ||
                        (FBackgroundStyle != kxsbsPanel && AutoScroll());
  if (!buffered) {
    // A flat background (or one that does not scroll): straight onto the window.
    PaintStyleBackground(&canvas, r);
    return;
  }
  if (c.IsEmpty()) return;
  // Only what the target shows is composed: a child capturing the box's image beneath it
  // erases the box into its own small bitmap, and the box's own erase shows nothing beneath
  // its child windows; composing the whole box each time would cost its whole area. A kept
  // buffer, which children copy from, is composed whole.
  const TkxPaintPart part(this, dc, c, kxcwLeftOut);
  const TRect area = FStorePaintBuffer ? r : part.Box().Offsetted(-c.Left, -c.Top);
  if (area.IsEmpty()) return;
  std::unique_ptr<TBitmap>& slot = FStorePaintBuffer ? FPaintBuffer : FEraseBuffer;
  if (!slot) slot = std::make_unique<TBitmap>();
  TBitmap* b = slot.get();
  b->SetSize(r.Width(), r.Height());
  TCanvas* bc = b->Canvas();
  {
    TSavedCanvasDC saved(bc);
    if (!FStorePaintBuffer && !part.IsWhole()) {
      OffsetViewportOrgEx(bc->Handle(), -c.Left, -c.Top, nullptr);
      part.ClipTo(bc->Handle());
      OffsetViewportOrgEx(bc->Handle(), c.Left, c.Top, nullptr);
    }
    PaintStyleBackground(bc, r);
    if (custom) FCustomImages->Draw(bc, r, FCustomBackgroundImageIndex, scale);
    if (wallpaper) FWallpapers->Draw(bc, r, FWallpaperIndex, scale);
  }
  BitBlt(dc, c.Left + area.Left, c.Top + area.Top, area.Width(), area.Height(), bc->Handle(),
         area.Left, area.Top, SRCCOPY);
}

// ---- the wheel -----------------------------------------------------------------------------------

void TkxCustomScrollBox::WMMouseWheel(TMessage& m) {
  if (!FMouseWheelSupport) {
    TScrollBox::WMMouseWheel(m);
    return;
  }
  m.Result = 1;
  // Whatever a message brings, a completed notch scrolls one increment.
  const int way = FWheel.Add(GET_WHEEL_DELTA_WPARAM(m.WParam));
  if (way == 0) return;
  const bool up = way > 0;

  TControlScrollBar* horz = HorzScrollBar();
  TControlScrollBar* vert = VertScrollBar();
  TControlScrollBar* bar = nullptr;
  if (GET_KEYSTATE_WPARAM(m.WParam) == MK_SHIFT && horz->IsScrollBarVisible() &&
      vert->IsScrollBarVisible())
    bar = horz;
  else if (vert->IsScrollBarVisible())
    bar = vert;
  else if (horz->IsScrollBarVisible())
    bar = horz;
  if (!bar) return;
  bar->SetPosition(up ? bar->Position() - bar->Increment() : bar->Position() + bar->Increment());
}

// ---- window and scaling --------------------------------------------------------------------------

void TkxCustomScrollBox::ChangeScale(int M, int D, bool isDpiChange) {
  TScrollBox::ChangeScale(M, D, isDpiChange);
  // One redraw once the scaling has settled.
  if (!ComponentState().Contains(csLoading) && Visible() && HandleAllocated())
    SetTimer(Handle(), kxScaleRedrawTimer, 10, nullptr);
}

void TkxCustomScrollBox::CreateParams(TCreateParams& params) {
  TScrollBox::CreateParams(params);
  AddFluentUIOpaqueParams(params, IsFluentUIOpaqueActive());
}

void TkxCustomScrollBox::CreateWnd() {
  TScrollBox::CreateWnd();
  if (IsFluentUIOpaqueActive()) StartFluentUIOpaque(this);
}

}  // namespace kx

#include "host/classes/TypInfo.h"

namespace kx {

const TClass TkxCustomScrollBox::Class =
    TClass::Define<TkxCustomScrollBox, TScrollBox>(u"TkxCustomScrollBox", [](auto& c) {
      using T = TkxCustomScrollBox;
      c.Property(u"Wallpapers", &T::Wallpapers, &T::SetWallpapers);
      c.Property(u"WallpaperIndex", &T::WallpaperIndex, &T::SetWallpaperIndex).Default(-1);
      c.Property(u"CustomImages", &T::CustomImages, &T::SetCustomImages);
      c.Property(u"CustomBackgroundImageIndex", &T::CustomBackgroundImageIndex,
                 &T::SetCustomBackgroundImageIndex)
          .Default(-1);
      c.Property(u"FullUpdate", &T::FullUpdate, &T::SetFullUpdate).Default(true);
      c.Property(u"FluentUIOpaque", &T::FluentUIOpaque, &T::SetFluentUIOpaque).Default(false);
      c.Property(u"StorePaintBuffer", &T::StorePaintBuffer, &T::SetStorePaintBuffer)
          .Default(false);
      c.Property(u"MouseWheelSupport", &T::MouseWheelSupport, &T::SetMouseWheelSupport)
          .Default(false);
    });

const TClass TkxScrollBox::Class =
    TClass::Define<TkxScrollBox, TkxCustomScrollBox>(u"TkxScrollBox", [](auto& c) {
      using T = TkxScrollBox;
      c.Property(u"BackgroundStyle", &T::BackgroundStyle, &T::SetBackgroundStyle)
          .Default(kxsbsFormBackground);
    });

}  // namespace kx
