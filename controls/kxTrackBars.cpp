// Track bars: the track and thumb options, the track bar's geometry, paint, value and input,
// the pop-up track bar's window, and the classes' metadata for window descriptions.
#include "controls/kxTrackBars.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "draw/kxStyleUtils.h"
#include "draw/kxStyledPaintBars.h"
#include "draw/kxStyledPaintBorders.h"
#include "draw/kxStyledPaintText.h"
#include "draw/kxStylingOptions.h"
#include "host/access/Accessible.h"
#include "host/classes/TypInfo.h"
#include "host/graphics/Canvas.h"
#include "host/graphics/CanvasBinding.h"
#include "host/rtl/NumFormat.h"
#include "host/rtl/ScopeGuards.h"
#include "host/win/WinEvent.h"
#include "host/win/WinUser.h"
#include "images/kxImageCollection.h"

namespace kx {

using namespace vcl;

namespace {

// Halves round to the even neighbour, as the track bar's positions are defined; 64 bits, so
// a scaled inset of any integer stays representable.
long long RoundEven(double v) { return static_cast<long long>(std::nearbyint(v)); }

// Coordinates are kept within this many pixels of the origin, so that absurd sizes and insets
// from stored descriptions or code (up to the whole integer range) never overflow the
// rectangle arithmetic; such a track simply lies outside the control.
constexpr long long kCoordLimit = 1 << 24;
int Coord(long long v) { return int(std::clamp(v, -kCoordLimit, kCoordLimit)); }

int Saturate(long long v) { return int(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

// A size, offset or width is a count of pixels: a negative one (from a description written
// elsewhere, or code) is taken as 0, so the value read back is the one drawn.
int NonNegative(int value) { return std::max(value, 0); }

// A rectangle to paint, cut to the control's area widened by its own size on every side: a
// track or thumb far beyond the control (absurd sizes) is never rendered in full, while the
// parts the control shows keep their look.
TRect Bounded(const TRect& r, int width, int height) {
  TRect limit(-width, -height, 2 * width, 2 * height);
  TRect b;
  IntersectRect(b, r, limit);
  return b;
}

bool Designing(const TComponent* c) { return c->ComponentState().Contains(csDesigning); }

}  // namespace

// ---- TkxTrackBarTrackOptions ----------------------------------------------------------------

TPersistent* TkxTrackBarTrackOptions::GetOwner() const { return FControl; }

void TkxTrackBarTrackOptions::SetSize(int value) {
  Store(FSize, NonNegative(value));
}

void TkxTrackBarTrackOptions::SetOffset(int value) {
  Store(FOffset, NonNegative(value));
}

void TkxTrackBarTrackOptions::SetFrameWidth(int value) {
  Store(FFrameWidth, NonNegative(value));
}

void TkxTrackBarTrackOptions::Assign(TPersistent* source) {
  auto* s = dynamic_cast<TkxTrackBarTrackOptions*>(source);
  if (!s) {
    TPersistent::Assign(source);
    return;
  }
  CopyWithOneChange([this, s] {
      SetSize(s->FSize);
      SetOffset(s->FOffset);
      SetStyleKind(s->FStyleKind);
      SetColor(s->FColor);
      SetProgressColor(s->FProgressColor);
      SetFrameColor(s->FFrameColor);
      SetFrameWidth(s->FFrameWidth);
      SetCustomImageIndex(s->FCustomImageIndex);
      SetCustomImageProgressIndex(s->FCustomImageProgressIndex);
      SetStyleColors(s->FStyleColors);
  });
}

TColor TkxTrackBarTrackOptions::Map(TColor color) const {
  return FStyleColors && IsCustomStyle(FControl) ? ColorToStyleColor(color, FControl) : color;
}
TColor TkxTrackBarTrackOptions::GetColor() const { return Map(FColor); }
TColor TkxTrackBarTrackOptions::GetProgressColor() const { return Map(FProgressColor); }
TColor TkxTrackBarTrackOptions::GetFrameColor() const { return Map(FFrameColor); }

// ---- TkxTrackBarThumbOptions ----------------------------------------------------------------

TPersistent* TkxTrackBarThumbOptions::GetOwner() const { return FControl; }

// A thumb size is a count of pixels; a negative one is taken as 0 (the stored value is then
// never negative, so the automatic size follows only from 0).
void TkxTrackBarThumbOptions::SetWidth(int value) {
  Store(FWidth, NonNegative(value));
}

void TkxTrackBarThumbOptions::SetHeight(int value) {
  Store(FHeight, NonNegative(value));
}

bool TkxTrackBarThumbOptions::HasFixedSize() const {
  return static_cast<long long>(FWidth) * FHeight >= 1;
}

void TkxTrackBarThumbOptions::Assign(TPersistent* source) {
  auto* s = dynamic_cast<TkxTrackBarThumbOptions*>(source);
  if (!s) {
    TPersistent::Assign(source);
    return;
  }
  CopyWithOneChange([this, s] {
      SetStyleKind(s->FStyleKind);
      SetStyleColors(s->FStyleColors);
      SetNormalColor(s->FNormalColor);
      SetHotColor(s->FHotColor);
      SetPressedColor(s->FPressedColor);
      SetDisabledColor(s->FDisabledColor);
      SetCustomImageNormalIndex(s->FCustomImageNormalIndex);
      SetCustomImageHotIndex(s->FCustomImageHotIndex);
      SetCustomImagePressedIndex(s->FCustomImagePressedIndex);
      SetCustomImageDisabledIndex(s->FCustomImageDisabledIndex);
      FCursor = s->FCursor;
      FUseCursor = s->FUseCursor;
  });
}

TColor TkxTrackBarThumbOptions::GetColor(TkxsCtrlState state) const {
  TColor c = FNormalColor;
  switch (state) {
    case kxsDisabled: c = FDisabledColor; break;
    case kxsPressed: c = FPressedColor; break;
    case kxsHot: c = FHotColor; break;
    default: break;
  }
  return FStyleColors && IsCustomStyle(FControl) ? ColorToStyleColor(c, FControl) : c;
}

int TkxTrackBarThumbOptions::ImageIndex(TkxsCtrlState state) const {
  int index = -1;
  switch (state) {
    case kxsDisabled: index = FCustomImageDisabledIndex; break;
    case kxsPressed: index = FCustomImagePressedIndex; break;
    case kxsHot: index = FCustomImageHotIndex; break;
    default: break;
  }
  return index < 0 ? FCustomImageNormalIndex : index;
}

// ---- TkxCustomTrackBar: life and properties ---------------------------------------------------

TkxCustomTrackBar::TkxCustomTrackBar(TComponent* owner)
    : TkxCustomControl(owner),
      FTrackOptions(std::make_unique<TkxTrackBarTrackOptions>(this)),
      FThumbOptions(std::make_unique<TkxTrackBarThumbOptions>(this)) {
  FTrackOptions->SetOnChange(TNotifyEvent(this, &TkxCustomTrackBar::OptionsChangedEvent));
  FThumbOptions->SetOnChange(TNotifyEvent(this, &TkxCustomTrackBar::OptionsChangedEvent));
  FTabStop = true;
  FWidth = 100;
  FHeight = 20;
}

TkxCustomTrackBar::~TkxCustomTrackBar() { SetCustomImages(nullptr); }

void TkxCustomTrackBar::OptionsChanged() { RePaintControl(); }

void TkxCustomTrackBar::DoChange() { FOnChange(this); }

void TkxCustomTrackBar::SetValue(int value) {
  int v = value;
  if (v > FMaxValue) v = FMaxValue;
  else if (v < FMinValue) v = FMinValue;
  if (v == FValue) return;
  if (FCheckIsReadOnly && IsReadOnly()) return;
  FValue = v;
  RePaintControl();
  if (HandleAllocated()) NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, Handle(), OBJID_CLIENT, CHILDID_SELF);
  DoChange();
}

void TkxCustomTrackBar::SetMinValue(int value) {
  if (FMinValue == value) return;
  FMinValue = value;
  if (FValue > FMaxValue) FValue = FMaxValue;
  else if (FValue < FMinValue) FValue = FMinValue;
  RePaintControl();
}

void TkxCustomTrackBar::SetMaxValue(int value) {
  if (FMaxValue == value) return;
  FMaxValue = value;
  if (FValue > FMaxValue) FValue = FMaxValue;
  else if (FValue < FMinValue) FValue = FMinValue;
  RePaintControl();
}

int TkxCustomTrackBar::GetValueFromPos(int pos) const {
  const long long span = static_cast<long long>(Offset2) - Offset1;
  double f = span > 0 ? double(pos) / double(span) : 0.0;
  f = std::clamp(f, 0.0, 1.0);
  // The range may span the whole integer range: 64 bits (a double holds it exactly).
  const long long range = static_cast<long long>(FMaxValue) - FMinValue;
  return Saturate(FMinValue + static_cast<long long>(std::nearbyint(double(range) * f)));
}

void TkxCustomTrackBar::SetVertical(bool value) {
  if (FVertical == value) return;
  FVertical = value;
  RePaintControl();
}

void TkxCustomTrackBar::SetShowFocusRect(bool value) {
  if (FShowFocusRect == value) return;
  FShowFocusRect = value;
  RePaintControl();
}

void TkxCustomTrackBar::SetCanFocused(bool value) {
  const bool changed = FCanFocused != value;
  FCanFocused = value;
  SetTabStop(value);
  // The focus rectangle shows only while the control takes the focus.
  if (changed && Focused()) RePaintControl();
}

void TkxCustomTrackBar::SetReadOnly(bool value) {
  FReadOnly = value;
  // A read-only track bar handles no release: a drag held now would stay pressed for good.
  if (value && FDown) EndDrag(false);
}

void TkxCustomTrackBar::SetTransparentBackground(bool value) {
  if (FTransparentBackground == value) return;
  TkxCustomControl::SetTransparentBackground(value);
  GetParentBG();
  RePaintControl();
}

void TkxCustomTrackBar::SetCustomImages(TkxCustomImageCollection* value) {
  if (FCustomImages == value) return;
  if (FCustomImages) FCustomImages->RemoveFreeNotification(this);
  FCustomImages = value;
  if (FCustomImages) FCustomImages->FreeNotification(this);
  RePaintControl();
}

void TkxCustomTrackBar::SetCustomBackgroundImageIndex(int value) {
  if (FCustomBackgroundImageIndex == value) return;
  FCustomBackgroundImageIndex = value;
  RePaintControl();
}

void TkxCustomTrackBar::Notification(TComponent* component, TOperation operation) {
  TkxCustomControl::Notification(component, operation);
  if (operation == opRemove && component == FCustomImages) {
    FCustomImages = nullptr;
    RePaintControl();
  }
}

void TkxCustomTrackBar::ChangeScale(int M, int D, bool isDpiChange) {
  TkxCustomControl::ChangeScale(M, D, isDpiChange);
  if (M <= 0 || D <= 0) return;
  FTrackOptions->SetSize(std::max(0, MulDiv(FTrackOptions->Size(), M, D)));
  FThumbOptions->SetWidth(std::max(0, MulDiv(FThumbOptions->Width(), M, D)));
  FThumbOptions->SetHeight(std::max(0, MulDiv(FThumbOptions->Height(), M, D)));
}

// ---- geometry ------------------------------------------------------------------------------------

void TkxCustomTrackBar::CalcGeometry() {
  const long long w = Width(), h = Height();
  const double scale = CurrentScaleFactor();
  const TkxTrackBarTrackOptions& t = *FTrackOptions;
  // Along the axis (a0 .. a1) and across it (c0 .. c1), in 64 bits until the end.
  long long a0 = 2, a1 = (FVertical ? h : w) - 2;
  long long c0 = 2, c1 = (FVertical ? w : h) - 2;
  // Scaled custom styles draw their track's ends further in, as their thumb is larger.
  if (t.StyleKind() == kxtsStyled && StylingOptions.ScaleStyles && scale >= 1.25 &&
      IsCustomStyle(this)) {
    const long long m =
        t.Offset() < 1 ? RoundEven(scale * 5) : RoundEven(double(t.Offset()) * scale);
    a0 = m;
    a1 = (FVertical ? h : w) - m;
  }
  if (t.Offset() > 0) {
    a0 += t.Offset();
    a1 -= t.Offset();
  }
  if (t.Size() != 0) {
    // The inner thickness's half, rounded toward zero like the size's.
    c0 = c0 + (c1 - c0) / 2 - t.Size() / 2;
    c1 = c0 + t.Size();
  }
  if (FVertical) TrackR = TRect(Coord(c0), Coord(a0), Coord(c1), Coord(a1));
  else TrackR = TRect(Coord(a0), Coord(c0), Coord(a1), Coord(c1));

  if (TrackR.Width() <= 0 || TrackR.Height() <= 0) {
    // Smaller than its insets: there is no track to place a thumb on.
    ThumbR = TRect();
    Offset1 = Offset2 = BOffset = 0;
    return;
  }
  CalcThumbRect(TrackR, ThumbR);
  if (t.StyleKind() == kxtsColor && FThumbOptions->StyleKind() == kxtsColor &&
      t.FrameColor() != clNone) {
    const int fw = Coord(t.FrameWidth());
    if (FVertical) {
      ThumbR.Top += fw;
      ThumbR.Bottom -= fw;
    } else {
      ThumbR.Left += fw;
      ThumbR.Right -= fw;
    }
  }
}

void TkxCustomTrackBar::CalcThumbRect(const TRect& trackRect, TRect& thumbRect) {
  const TkxTrackBarThumbOptions& o = *FThumbOptions;
  const double scale = CurrentScaleFactor();
  long long tw = 0, th = 0;
  bool automatic = false;
  if (o.StyleKind() == kxtsCustomImage && FCustomImages &&
      FCustomImages->IsIndexAvailable(o.CustomImageNormalIndex())) {
    tw = FCustomImages->GetWidth(o.CustomImageNormalIndex(), scale);
    th = FCustomImages->GetHeight(o.CustomImageNormalIndex(), scale);
  } else if (o.HasFixedSize()) {
    tw = o.Width();
    th = o.Height();
  } else {
    automatic = true;
    if (FVertical) {
      tw = Width() - 4;
      th = tw / 2;
    } else {
      th = Height() - 4;
      tw = th / 2;
    }
  }
  tw = std::clamp<long long>(tw, 0, kCoordLimit);
  th = std::clamp<long long>(th, 0, kCoordLimit);
  const long long w2 = tw / 2, h2 = th / 2;
  long long o1, o2;
  if (FVertical) {
    o1 = trackRect.Top + h2;
    o2 = trackRect.Bottom - h2;
  } else {
    o1 = trackRect.Left + w2;
    o2 = trackRect.Right - w2;
  }
  // The style's thumb is drawn with a transparent pixel at each end.
  if (o.StyleKind() == kxtsStyled) {
    --o1;
    ++o2;
  }
  Offset1 = Coord(o1);
  Offset2 = Coord(o2);
  // (Value - MinValue) and (MaxValue - MinValue) may exceed 32 bits; the value is inside the
  // range, except while a description is read with MinValue above MaxValue.
  const long long range = static_cast<long long>(FMaxValue) - FMinValue;
  const long long done = static_cast<long long>(FValue) - FMinValue;
  long long b = 0;
  if (range > 0) {
    const double span = double(Offset2) - double(Offset1);
    b = RoundEven(span * double(std::clamp(done, 0LL, range)) / double(range));
  }
  BOffset = Coord(b);

  long long left, top;
  if (FVertical) {
    left = trackRect.Left + trackRect.Width() / 2 - w2;
    top = static_cast<long long>(Offset2) - BOffset - h2;
  } else {
    left = static_cast<long long>(Offset1) + BOffset - w2;
    top = trackRect.Top + trackRect.Height() / 2 - h2;
  }
  long long right = left + tw, bottom = top + th;
  // The style's automatic thumb is centred on an odd thickness: an even control gets the
  // extra pixel, so the thumb's point sits in the middle.
  if (automatic && o.StyleKind() == kxtsStyled &&
      StyleServicesEnabled(ControlStyleServices(this))) {
    if (!FVertical && Height() % 2 == 0) ++bottom;
    if (FVertical && Width() % 2 == 0) ++right;
  }
  thumbRect = TRect(Coord(left), Coord(top), Coord(right), Coord(bottom));
}

TRect TkxCustomTrackBar::ProgressRect() const {
  TRect p = TrackR;
  if (FVertical) p.Top = ThumbR.Top + ThumbR.Height() / 2;
  else p.Right = ThumbR.Left + ThumbR.Width() / 2;
  return p;
}

// ---- painting ------------------------------------------------------------------------------------

void TkxCustomTrackBar::DrawBackground(TCanvas* canvas) {
  if (FTransparentBackground) {
    TkxCustomControl::DrawBackground(canvas);
  } else {
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(ColorToStyleColor(Color(), this));
    canvas->FillRect(TRect(0, 0, Width(), Height()));
  }
  if (FCustomImages && FCustomImages->IsIndexAvailable(FCustomBackgroundImageIndex))
    FCustomImages->Draw(canvas, TRect(0, 0, Width(), Height()), FCustomBackgroundImageIndex,
                        CurrentScaleFactor());
}

void TkxCustomTrackBar::DrawControl(TCanvas* canvas, TkxsCtrlState) {
  if (!canvas || !canvas->Handle()) return;
  CalcGeometry();
  if (TrackR.Width() <= 0 || TrackR.Height() <= 0) return;
  const double scale = CurrentScaleFactor();
  const TkxTrackBarTrackOptions& t = *FTrackOptions;
  const TkxTrackBarThumbOptions& o = *FThumbOptions;
  const int w = Width(), h = Height();
  const TRect track = Bounded(TrackR, w, h);
  const TRect thumb = Bounded(ThumbR, w, h);
  const TRect progress = Bounded(ProgressRect(), w, h);

  // The track.
  switch (t.StyleKind()) {
    case kxtsStyled: {
      TRect r = TrackR;
      // A custom style's track ends under the thumb's centre at both ends.
      if (IsCustomStyle(this) && o.StyleKind() == kxtsStyled) {
        if (FVertical) {
          r.Top += ThumbR.Height() / 2;
          r.Bottom -= ThumbR.Height() / 2;
        } else {
          r.Left += ThumbR.Width() / 2;
          r.Right -= ThumbR.Width() / 2;
        }
      }
      DrawTrackBarTrack(canvas, Bounded(r, Width(), Height()), FVertical, this, scale);
      break;
    }
    case kxtsColor:
      canvas->Brush()->SetStyle(bsSolid);
      if (t.Color() != clNone) {
        canvas->Brush()->SetColor(t.GetColor());
        canvas->FillRect(track);
      }
      if (t.ProgressColor() != clNone && !progress.IsEmpty()) {
        canvas->Brush()->SetColor(t.GetProgressColor());
        canvas->FillRect(progress);
      }
      if (t.FrameColor() != clNone) {
        canvas->Brush()->SetColor(t.FrameColor());
        TRect r = track;
        for (int i = 0; i < t.FrameWidth() && !r.IsEmpty(); ++i) {
          canvas->FrameRect(r);
          r.Inflate(-1, -1);
        }
      }
      break;
    case kxtsCustomImage:
      if (!FCustomImages) break;
      if (FCustomImages->IsIndexAvailable(t.CustomImageIndex()))
        FCustomImages->Draw(canvas, track, t.CustomImageIndex(), scale);
      if (FCustomImages->IsIndexAvailable(t.CustomImageProgressIndex()) && !progress.IsEmpty()) {
        TSavedCanvasDC saved(canvas);
        IntersectClipRect(canvas->Handle(), progress.Left, progress.Top, progress.Right,
                          progress.Bottom);
        FCustomImages->Draw(canvas, track, t.CustomImageProgressIndex(), 1);
      }
      break;
  }

  // The thumb.
  TkxsCtrlState thumbState = kxsNormal;
  if (!Enabled()) thumbState = kxsDisabled;
  else if (FDown) thumbState = kxsPressed;
  else if (FMouseOver) thumbState = kxsHot;
  if (!thumb.IsEmpty()) {
    switch (o.StyleKind()) {
      case kxtsStyled:
        DrawTrackBarThumb(canvas, thumb, thumbState, FVertical, this, scale);
        break;
      case kxtsColor:
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(o.GetColor(thumbState));
        canvas->FillRect(thumb);
        break;
      case kxtsCustomImage:
        if (FCustomImages && FCustomImages->IsIndexAvailable(o.ImageIndex(thumbState)))
          FCustomImages->Draw(canvas, thumb, o.ImageIndex(thumbState), 1);
        break;
    }
  }

  // The focus.
  if (FCanFocused && FShowFocusRect && Focused()) {
    canvas->Font()->SetColor(GetCheckBoxTextColor(kxsNormal, this));
    DrawFocusRectDotted(canvas, TRect(0, 0, w, h), scale);
  }
}

// ---- input ---------------------------------------------------------------------------------------

bool TkxCustomTrackBar::UserSetValue(long long value) {
  // OnChange may free the control: the flag is put back only on a live one.
  TDestroyCheck alive(this);
  FCheckIsReadOnly = true;
  TFinally restore([this, &alive] {
    if (!alive.Destroyed()) FCheckIsReadOnly = false;
  });
  SetValue(Saturate(value));
  return !alive.Destroyed();
}

bool TkxCustomTrackBar::UserStep(long long delta) {
  TDestroyCheck alive(this);
  if (!UserSetValue(static_cast<long long>(FValue) + delta)) return false;
  FOnLastChange(this);
  return !alive.Destroyed();
}

void TkxCustomTrackBar::ShowThumbCursor(bool show) {
  if (show == FThumbCursorShown) return;
  if (show) {
    if (!FThumbOptions->UseCursor()) return;
    FSaveCursor = Cursor();
    FThumbCursorShown = true;
    SetCursor(FThumbOptions->Cursor());
  } else {
    FThumbCursorShown = false;
    SetCursor(FSaveCursor);
  }
}

void TkxCustomTrackBar::EndDrag(bool overThumb) {
  FDown = false;
  FMouseOver = overThumb;
  RePaintControl();
  if (!FMouseOver) ShowThumbCursor(false);
}

void TkxCustomTrackBar::KeyDown(Word& key, TShiftState shift) {
  TDestroyCheck alive(this);
  TkxCustomControl::KeyDown(key, shift);
  if (alive.Destroyed() || !FCanFocused || IsReadOnly()) return;
  const long long range = static_cast<long long>(FMaxValue) - FMinValue;
  // A page is a tenth of the range, at least one step.
  const long long page = std::max(1LL, range / 10);
  switch (key) {
    case VK_LEFT:
    case VK_DOWN: UserStep(-1); break;
    case VK_RIGHT:
    case VK_UP: UserStep(1); break;
    case VK_PRIOR: UserStep(page); break;
    case VK_NEXT: UserStep(-page); break;
    case VK_HOME: UserStep(static_cast<long long>(FMinValue) - FValue); break;
    case VK_END: UserStep(static_cast<long long>(FMaxValue) - FValue); break;
    default: break;
  }
}

void TkxCustomTrackBar::WMMouseWheel(TMessage& m) {
  if (!FMouseWheelSupport) {
    TkxCustomControl::WMMouseWheel(m);
    return;
  }
  m.Result = 1;
  if (!FCanFocused || IsReadOnly()) return;
  const int way = FWheel.Add(short(HIWORD(m.WParam)));
  if (way == 0) return;
  bool forward = way > 0;
  if (FMouseWheelOpposite) forward = !forward;
  // Forward moves a vertical thumb up (a larger value) and a horizontal one left.
  const int step = forward == FVertical ? 1 : -1;
  UserStep(step);
}

void TkxCustomTrackBar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TDestroyCheck alive(this);
  TkxCustomControl::MouseDown(button, shift, x, y);
  if (alive.Destroyed() || IsReadOnly()) return;
  CalcGeometry();
  // Only the left button drags, as it is the one the mouse capture follows.
  if (!FMouseSupport || button != mbLeft || !ThumbR.Contains(TPoint(x, y))) return;
  OMPos = FVertical ? y : x;
  OldBOffset = BOffset;
  FDown = true;
  RePaintControl();
  FOnStartDragButton(this);
}

void TkxCustomTrackBar::MouseMove(TShiftState shift, int x, int y) {
  if (IsReadOnly()) return;
  TDestroyCheck alive(this);
  if (FDown) {
    const long long pos = static_cast<long long>(OldBOffset) +
                          (FVertical ? static_cast<long long>(OMPos) - y
                                     : static_cast<long long>(x) - OMPos);
    if (!UserSetValue(GetValueFromPos(Saturate(pos)))) return;
  } else {
    CalcGeometry();
    const bool over = ThumbR.Contains(TPoint(x, y));
    if (over != FMouseOver) {
      FMouseOver = over;
      RePaintControl();
      ShowThumbCursor(over);
    }
  }
  TkxCustomControl::MouseMove(shift, x, y);
}

void TkxCustomTrackBar::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TDestroyCheck alive(this);
  TkxCustomControl::MouseUp(button, shift, x, y);
  if (alive.Destroyed() || IsReadOnly()) return;
  CalcGeometry();
  if (FDown) {
    if (button != mbLeft) return;
    EndDrag(ThumbR.Contains(TPoint(x, y)));
    FOnLastChange(this);
    return;
  }
  if (FJumpWhenClick && button == mbLeft) {
    // The value whose thumb centre lies under the click.
    const long long pos = FVertical ? static_cast<long long>(Offset2) - y
                                    : static_cast<long long>(x) - Offset1;
    UserSetValue(GetValueFromPos(Saturate(pos)));
  }
}

void TkxCustomTrackBar::CMMouseLeave(TMessage& m) {
  TkxCustomControl::CMMouseLeave(m);
  if (IsReadOnly() || FDown) return;
  FMouseOver = false;
  ShowThumbCursor(false);
  RePaintControl();
}

void TkxCustomTrackBar::WMSetFocus(TMessage& m) {
  TkxCustomControl::WMSetFocus(m);
  if (!FCanFocused) return;
  FUpdateParentBuffer = true;
  if (FDrawTextMode == kxdtmGDIPlus) Invalidate();
  else RePaintControl();
}

void TkxCustomTrackBar::WMKillFocus(TMessage& m) {
  TkxCustomControl::WMKillFocus(m);
  RePaintControl();
}

void TkxCustomTrackBar::WMCancelMode(TMessage& m) {
  // A drag ends when the mode is cancelled (a window opened, a menu started), as when the
  // capture goes elsewhere; the value reached is kept and reported as the last change.
  if (FDown) {
    TDestroyCheck alive(this);
    EndDrag(false);
    FOnLastChange(this);
    if (alive.Destroyed()) return;
  }
  TkxCustomControl::WMCancelMode(m);
}

void TkxCustomTrackBar::Dispatch(TMessage& m) {
  if (m.Msg == WM_GETOBJECT && m.LParam == OBJID_KXINFO && m.WParam) {
    TkxCustomControl::Dispatch(m);  // the framework's description first
    // A slider whose value a client reads and sets (clamped as the user's steps are).
    auto& info = *reinterpret_cast<TAccessibleInfo*>(m.WParam);
    info.Role = ROLE_SYSTEM_SLIDER;
    std::function<void(double)> set;
    if (!IsReadOnly() && Enabled()) set = [this](double x) { UserSetValue(std::llround(x)); };
    info.Value.Fill(FValue, FMinValue, FMaxValue, 1, std::move(set));
    return;
  }
  if (m.Msg == CM_WANTSPECIALKEY) {
    const Word key = KeyCharCode(m);
    if (FCanFocused && !IsReadOnly() &&
        (key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN)) {
      m.Result = 1;
      return;
    }
  }
  TkxCustomControl::Dispatch(m);
}

void TkxCustomTrackBar::WndProc(TMessage& m) {
  switch (m.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // The first click of an unfocused track bar focuses it; it is dropped when the focus
      // stays elsewhere (a handler refused it).
      if (FCanFocused && !FReadOnly && !Designing(this) && !Focused()) {
        TDestroyCheck alive(this);
        FClicksDisabled = true;
        {
          TFinally restore([&] {
            if (!alive.Destroyed()) FClicksDisabled = false;
          });
          if (CanFocus()) SetFocus();
        }
        if (alive.Destroyed() || !Focused()) return;
      }
      break;
    case CN_COMMAND:
      if (FClicksDisabled) return;
      break;
    case WM_LBUTTONUP: {
      // The host lets go of the capture before MouseUp ends the drag: that is no lost capture.
      // The release may free the control (OnLastChange): the flag is put back on a live one.
      TDestroyCheck alive(this);
      FInMouseRelease = true;
      TFinally restore([this, &alive] {
        if (!alive.Destroyed()) FInMouseRelease = false;
      });
      TkxCustomControl::WndProc(m);
      return;
    }
    case WM_CAPTURECHANGED:
      if (FDown && !FInMouseRelease) {
        TDestroyCheck alive(this);
        EndDrag(false);
        FOnLastChange(this);
        if (alive.Destroyed()) return;
      }
      break;
    default: break;
  }
  TkxCustomControl::WndProc(m);
}

// ---- TkxPopupTrackBar ------------------------------------------------------------------------------

TkxPopupTrackBar::TkxPopupTrackBar(TComponent* owner) : TkxTrackBar(owner) {
  FControlStyle.Include(csNoDesignVisible);
  FTransparentBackground = false;
  SetCanFocused(false);
  SetParentColor(false);
  SetColor(clBtnFace);
}

void TkxPopupTrackBar::CreateParams(TCreateParams& params) {
  TkxTrackBar::CreateParams(params);
  // A window of its own above the form, owned by the parent's top-level window (the host
  // takes the parent's window as the owner of a pop-up), placed in screen coordinates.
  params.Style = WS_POPUP | WS_CLIPCHILDREN;
  params.ExStyle = WS_EX_TOOLWINDOW;
  params.WindowClass.style |= CS_SAVEBITS | CS_DROPSHADOW;
}

void TkxPopupTrackBar::WMMouseActivate(TMessage& m) { m.Result = MA_NOACTIVATE; }

void TkxPopupTrackBar::DrawControl(TCanvas* canvas, TkxsCtrlState state) {
  TkxTrackBar::DrawControl(canvas, state);
  if (!canvas || !canvas->Handle()) return;
  const TColor frame = ColorToStyleColor(clBtnShadow, this);
  TRect r(0, 0, Width(), Height());
  DrawFrame3D(canvas, r, frame, frame);
}

// ---- class metadata ----------------------------------------------------------------------------------

const TClass TkxTrackBarTrackOptions::Class =
    TClass::Define<TkxTrackBarTrackOptions, TPersistent>(u"TkxTrackBarTrackOptions", [](auto& c) {
      using T = TkxTrackBarTrackOptions;
      c.Property(u"Size", &T::Size, &T::SetSize).Default(10);
      c.Property(u"Offset", &T::Offset, &T::SetOffset).Default(5);
      c.Property(u"StyleKind", &T::StyleKind, &T::SetStyleKind).Default(kxtsStyled);
      c.Property(u"Color", &T::Color, &T::SetColor).Idents(u"TColor").Default(clBtnShadow);
      c.Property(u"ProgressColor", &T::ProgressColor, &T::SetProgressColor)
          .Idents(u"TColor")
          .Default(clHighlight);
      c.Property(u"FrameColor", &T::FrameColor, &T::SetFrameColor)
          .Idents(u"TColor")
          .Default(clNone);
      c.Property(u"FrameWidth", &T::FrameWidth, &T::SetFrameWidth).Default(1);
      c.Property(u"CustomImageIndex", &T::CustomImageIndex, &T::SetCustomImageIndex).Default(-1);
      c.Property(u"CustomImageProgressIndex", &T::CustomImageProgressIndex,
                 &T::SetCustomImageProgressIndex)
          .Default(-1);
      c.Property(u"StyleColors", &T::StyleColors, &T::SetStyleColors).Default(true);
      c.Property(u"OnChange", &T::OnChange, &T::SetOnChange);
    });

const TClass TkxTrackBarThumbOptions::Class =
    TClass::Define<TkxTrackBarThumbOptions, TPersistent>(u"TkxTrackBarThumbOptions", [](auto& c) {
      using T = TkxTrackBarThumbOptions;
      c.Property(u"StyleKind", &T::StyleKind, &T::SetStyleKind).Default(kxtsStyled);
      c.Property(u"StyleColors", &T::StyleColors, &T::SetStyleColors).Default(true);
      c.Property(u"Cursor", &T::Cursor, &T::SetCursor).Idents(u"TCursor").Default(crDefault);
      c.Property(u"UseCursor", &T::UseCursor, &T::SetUseCursor).Default(false);
      c.Property(u"Width", &T::Width, &T::SetWidth).Default(0);
      c.Property(u"Height", &T::Height, &T::SetHeight).Default(0);
      auto colour = [&c](const char16_t* name, TColor (T::*get)() const, void (T::*set)(TColor),
                         TColor def) { c.Property(name, get, set).Idents(u"TColor").Default(def); };
      colour(u"NormalColor", &T::NormalColor, &T::SetNormalColor, clHighlight);
      colour(u"HotColor", &T::HotColor, &T::SetHotColor, clHighlight);
      colour(u"PressedColor", &T::PressedColor, &T::SetPressedColor, clHighlight);
      colour(u"DisabledColor", &T::DisabledColor, &T::SetDisabledColor, TColor(0x808080));
      c.Property(u"CustomImageNormalIndex", &T::CustomImageNormalIndex,
                 &T::SetCustomImageNormalIndex)
          .Default(-1);
      c.Property(u"CustomImageHotIndex", &T::CustomImageHotIndex, &T::SetCustomImageHotIndex)
          .Default(-1);
      c.Property(u"CustomImagePressedIndex", &T::CustomImagePressedIndex,
                 &T::SetCustomImagePressedIndex)
          .Default(-1);
      c.Property(u"CustomImageDisabledIndex", &T::CustomImageDisabledIndex,
                 &T::SetCustomImageDisabledIndex)
          .Default(-1);
      c.Property(u"OnChange", &T::OnChange, &T::SetOnChange);
    });

const TClass TkxCustomTrackBar::Class =
    TClass::Define<TkxCustomTrackBar, TkxCustomControl>(u"TkxCustomTrackBar", [](auto& c) {
      using T = TkxCustomTrackBar;
      c.Inherited(u"TabStop").Default(true);
      c.Inherited(u"Width").Default(100);
      c.Inherited(u"Height").Default(20);
      c.Property(u"TransparentBackground", &T::TransparentBackground,
                 &T::SetTransparentBackground)
          .Default(true);
      c.Property(u"ShowFocusRect", &T::ShowFocusRect, &T::SetShowFocusRect).Default(true);
      c.Property(u"JumpWhenClick", &T::JumpWhenClick, &T::SetJumpWhenClick).Default(false);
      c.Property(u"MouseWheelSupport", &T::MouseWheelSupport, &T::SetMouseWheelSupport)
          .Default(true);
      c.Property(u"MouseWheelOpposite", &T::MouseWheelOpposite, &T::SetMouseWheelOpposite)
          .Default(false);
      c.Property(u"CanFocused", &T::CanFocused, &T::SetCanFocused).Default(true);
      c.Property(u"MouseSupport", &T::MouseSupport, &T::SetMouseSupport).Default(true);
      c.Property(u"MinValue", &T::MinValue, &T::SetMinValue).Default(0);
      c.Property(u"MaxValue", &T::MaxValue, &T::SetMaxValue).Default(100);
      c.Property(u"Value", &T::Value, &T::SetValue).Default(50);
      c.Property(u"Vertical", &T::Vertical, &T::SetVertical).Default(false);
      c.Property(u"ReadOnly", &T::ReadOnly, &T::SetReadOnly).Default(false);
      c.Property(u"OnChange", &T::FOnChange);
      c.Property(u"OnLastChange", &T::FOnLastChange);
      c.Property(u"OnStartDragButton", &T::FOnStartDragButton);
    });

const TClass TkxTrackBar::Class =
    TClass::Define<TkxTrackBar, TkxCustomTrackBar>(u"TkxTrackBar", [](auto& c) {
      using T = TkxTrackBar;
      c.Property(u"TrackOptions", &T::TrackOptions, &T::SetTrackOptions);
      c.Property(u"ThumbOptions", &T::ThumbOptions, &T::SetThumbOptions);
      c.Property(u"CustomImages", &T::CustomImages, &T::SetCustomImages);
      c.Property(u"CustomBackgroundImageIndex", &T::CustomBackgroundImageIndex,
                 &T::SetCustomBackgroundImageIndex)
          .Default(-1);
    });

const TClass TkxPopupTrackBar::Class =
    TClass::Define<TkxPopupTrackBar, TkxTrackBar>(u"TkxPopupTrackBar", [](auto& c) {
      c.Inherited(u"TabStop").Default(false);
      c.Inherited(u"TransparentBackground").Default(false);
      c.Inherited(u"CanFocused").Default(false);
    });

void RegisterKxTrackBarClasses() {
  RegisterClasses({&TkxTrackBarTrackOptions::Class, &TkxTrackBarThumbOptions::Class,
                   &TkxCustomTrackBar::Class, &TkxTrackBar::Class, &TkxPopupTrackBar::Class});
}

}  // namespace kx
