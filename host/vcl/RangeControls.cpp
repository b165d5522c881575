// TProgressBar and TTrackBar.
#include "host/vcl/RangeControls.h"

#include <algorithm>
#include <mutex>

#include "host/classes/TypInfo.h"
#include "host/gdi/GdiDraw.h"
#include "host/graphics/Canvas.h"
#include "host/vcl/ControlMessages.h"
#include "host/win/ctl/ControlParts.h"

namespace vcl {

const TClass TProgressBar::Class = TClass::Define<TProgressBar, TCustomControl>(u"TProgressBar", [](auto& c) {
  c.Property(u"Min", &TProgressBar::Min, &TProgressBar::SetMin).Default(0);
  c.Property(u"Max", &TProgressBar::Max, &TProgressBar::SetMax).Default(100);
  c.Property(u"Orientation", &TProgressBar::Orientation, &TProgressBar::SetOrientation).Default(pbHorizontal);
  c.Property(u"Position", &TProgressBar::Position, &TProgressBar::SetPosition).Default(0);
  c.Property(u"Step", &TProgressBar::Step, &TProgressBar::SetStep).Default(10);
  c.Property(u"Style", &TProgressBar::Style, &TProgressBar::SetStyle).Default(pbstNormal);
  c.Property(u"MarqueeInterval", &TProgressBar::MarqueeInterval, &TProgressBar::SetMarqueeInterval).Default(10);
  c.Property(u"State", &TProgressBar::State, &TProgressBar::SetState).Default(pbsNormal);
  c.Property(u"BarColor", &TProgressBar::BarColor, &TProgressBar::SetBarColor).Idents(u"TColor").Default(clDefault);
  c.Property(u"Smooth", &TProgressBar::Smooth, &TProgressBar::SetSmooth).Default(false);
});
// TabStop is inherited but defaults to true here, as the constructor sets it.
const TClass TTrackBar::Class = TClass::Define<TTrackBar, TCustomControl>(u"TTrackBar", [](auto& c) {
  c.Property(u"Frequency", &TTrackBar::Frequency, &TTrackBar::SetFrequency).Default(1);
  c.Property(u"LineSize", &TTrackBar::LineSize, &TTrackBar::SetLineSize).Default(1);
  c.Property(u"Min", &TTrackBar::Min, &TTrackBar::SetMin).Default(0);
  c.Property(u"Max", &TTrackBar::Max, &TTrackBar::SetMax).Default(10);
  c.Property(u"Orientation", &TTrackBar::Orientation, &TTrackBar::SetOrientation).Default(trHorizontal);
  c.Property(u"PageSize", &TTrackBar::PageSize, &TTrackBar::SetPageSize).Default(2);
  c.Property(u"Position", &TTrackBar::Position, &TTrackBar::SetPosition).Default(0);
  c.Property(u"TickStyle", &TTrackBar::TickStyle, &TTrackBar::SetTickStyle).Default(tsAuto);
  c.Property(u"TickMarks", &TTrackBar::TickMarks, &TTrackBar::SetTickMarks).Default(tmBottomRight);
  c.Property(u"ThumbLength", &TTrackBar::ThumbLength, &TTrackBar::SetThumbLength).Default(20);
  c.Property(u"SelStart", &TTrackBar::SelStart, &TTrackBar::SetSelStart).Default(0);
  c.Property(u"SelEnd", &TTrackBar::SelEnd, &TTrackBar::SetSelEnd).Default(0);
  c.Inherited(u"TabStop").Default(true);
  c.Property(u"OnChange", &TTrackBar::OnChange);
});

void RegisterRangeControlClasses() {
  static std::once_flag once;
  // call_once registers both classes a single time, however often and from however many threads
  // this is called.
  std::call_once(once, [] { RegisterClasses({&TProgressBar::Class, &TTrackBar::Class}); });
}

namespace {

void Fill(TCanvas* c, const TRect& r, TColor color) {
  c->Brush()->SetColor(color);
  c->Brush()->SetStyle(bsSolid);
  c->FillRect(r);
}

// A frame px thick: topLeft colour along the top and left, bottomRight along the others.
void Frame(TCanvas* c, TRect& r, TColor topLeft, TColor bottomRight, int px) {
  Fill(c, TRect(r.Left, r.Top, r.Right, r.Top + px), topLeft);
  Fill(c, TRect(r.Left, r.Top, r.Left + px, r.Bottom), topLeft);
  Fill(c, TRect(r.Left, r.Bottom - px, r.Right, r.Bottom), bottomRight);
  Fill(c, TRect(r.Right - px, r.Top, r.Right, r.Bottom), bottomRight);
  // Leaves r inside the frame so the caller can fill or frame the interior next.
  r.Inflate(-px, -px);
}

}  // namespace

// ---- TProgressBar -----------------------------------------------------------------------------------

TProgressBar::TProgressBar(TComponent* owner) : TCustomControl(owner) {
  // Only csParentBackground is set. The default size is 150 by 17.
  FControlStyle = TControlStyle{csParentBackground};
  FWidth = 150;
  FHeight = 17;
}

void TProgressBar::SetMin(int v) {
  // Min must stay below Max: a value at or above Max is ignored. This keeps span in FillRect above
  // zero.
  if (v >= FMax || v == FMin) return;
  FMin = v;
  // Clamps the current position into the new range. It repaints only if the position moved.
  SetPosition(FPosition);
  Invalidate();
}

void TProgressBar::SetMax(int v) {
  if (v <= FMin || v == FMax) return;
  FMax = v;
  SetPosition(FPosition);
  Invalidate();
}

void TProgressBar::SetPosition(int v) {
  v = std::clamp(v, FMin, FMax);
  if (v == FPosition) return;
  FPosition = v;
  Invalidate();
}

void TProgressBar::SetOrientation(TProgressBarOrientation v) {
  FOrientation = v;
  Invalidate();
}

namespace {
constexpr UINT_PTR kMarqueeTimer = 1;
}  // namespace

void TProgressBar::SetStyle(TProgressBarStyle v) {
  if (v == FStyle) return;
  FStyle = v;
  // A new style restarts the marquee from its first step.
  FMarqueeStep = 0;
  UpdateMarqueeTimer();
  Invalidate();
}

void TProgressBar::SetMarqueeInterval(int v) {
  // Intervals below 1 are ignored.
  if (v < 1 || v == FMarqueeInterval) return;
  FMarqueeInterval = v;
  UpdateMarqueeTimer();
}

void TProgressBar::SetState(TProgressBarState v) {
  if (v == FState) return;
  FState = v;
  UpdateMarqueeTimer();  // a paused or failed marquee stands still
  Invalidate();
}

void TProgressBar::SetSmooth(bool v) {
  if (v == FSmooth) return;
  FSmooth = v;
  Invalidate();
}

void TProgressBar::SetBarColor(TColor v) {
  if (v == FBarColor) return;
  FBarColor = v;
  Invalidate();
}

void TProgressBar::CreateWnd() {
  TCustomControl::CreateWnd();
  // A timer needs a window handle, so setters called before this point do nothing. The timer is
  // started here once the handle exists.
  UpdateMarqueeTimer();
}

void TProgressBar::UpdateMarqueeTimer() {
  if (!HandleAllocated()) return;
  // The timer runs only for a marquee in the normal state outside the designer. SetTimer with the
  // same id replaces a running timer, so a new interval takes over at once.
  if (FStyle == pbstMarquee && FState == pbsNormal && !ComponentState().Contains(csDesigning))
    SetTimer(Handle(), kMarqueeTimer, UINT(FMarqueeInterval), nullptr);
  else
    KillTimer(Handle(), kMarqueeTimer);
}

void TProgressBar::Dispatch(TMessage& message) {
  // Marquee timer messages never reach the base class. A tick that arrives after the style has
  // changed is swallowed without a repaint.
  if (message.Msg == WM_TIMER && message.WParam == kMarqueeTimer) {
    if (FStyle == pbstMarquee) {
      ++FMarqueeStep;
      Invalidate();
    }
    return;
  }
  TCustomControl::Dispatch(message);
}

TRect TProgressBar::FillRect() const {
  TRect r = ClientRect();
  // This is one pixel at 96 ppi, scaled to the current DPI with rounding. At 144 ppi it gives 2.
  // It matches the classic frame drawn in Paint.
  const int px = std::max(1, MulDiv(1, CurrentPPI(), 96));
  r.Inflate(-px, -px);
  const bool horizontal = FOrientation == pbHorizontal;
  if (FStyle == pbstMarquee) {
    // A block a quarter of the bar long enters at one end, leaves at the other and enters
    // again, moving an eighth of its length a step.
    const int length = horizontal ? r.Width() : r.Height();
    const int block = std::max(1, length / 4), stride = std::max(1, block / 8);
    // Example: a bar 200 long gives a block of 50 and a stride of 6. lead runs from 0 to 249 and
    // wraps. At step 10, lead is 60.
    const int lead = (FMarqueeStep * stride) % (length + block);
    // a and b clip the block to the bar, so it slides in at the start and out at the end. At lead
    // 60 this gives 10 to 60.
    const int a = std::max(0, lead - block), b = std::min(length, lead);
    if (horizontal) return TRect(r.Left + a, r.Top, r.Left + b, r.Bottom);
    // Vertical bars run from the bottom up.
    return TRect(r.Left, r.Bottom - b, r.Right, r.Bottom - a);
  }
  // The 64-bit arithmetic keeps width times done from overflowing. Example: Min 0, Max 100,
  // Position 25 and an inner width of 148 fill 37 pixels.
  const long long span = FMax - FMin, done = FPosition - FMin;
  if (horizontal)
    r.Right = r.Left + int(r.Width() * done / span);
  else
    r.Top = r.Bottom - int(r.Height() * done / span);
  return r;
}

void TProgressBar::Paint() {
  TCanvas* c = Canvas();
  const TRect client = ClientRect();
  const bool vertical = FOrientation == pbVertical;
  const int px = std::max(1, MulDiv(1, CurrentPPI(), 96));
  // The themed bar body comes first. Without it, a classic button-face fill with a sunken
  // one-pixel frame is drawn.
  if (!DrawControlPart({Handle(), c->Handle(), client,
                        vertical ? TControlPart::ProgressBarVert : TControlPart::ProgressBar, cpsNormal})) {
    TRect r = client;
    Fill(c, r, StyleColor(clBtnFace, seClient));
    Frame(c, r, StyleColor(clBtnShadow, seClient), StyleColor(clBtnHighlight, seClient), px);
  }
  const TRect fill = FillRect();
  // An empty fill draws nothing more. This happens at Position equal to Min, or when the marquee
  // block lies off the bar.
  if (fill.IsEmpty()) return;
  // Blocks when not smooth (a marquee's block is one piece): along the bar from its start,
  // each two thirds of the bar's thickness long, two pixels apart, the last one cut at the fill.
  const bool blocks = !FSmooth && FStyle == pbstNormal;
  auto fillWith = [&](TColor color) {
    if (!blocks) {
      Fill(c, fill, color);
      return;
    }
    // Example: an inner height of 13 gives blocks 8 long with gaps of 2. A fill 37 wide gets
    // blocks at 0–8, 10–18, 20–28 and 30–37, the last one cut.
    const int thick = vertical ? fill.Width() : fill.Height(), length = std::max(px, thick * 2 / 3);
    const int gap = 2 * px, extent = vertical ? fill.Height() : fill.Width();
    for (int a = 0; a < extent; a += length + gap) {
      const int b = std::min(extent, a + length);
      Fill(c, vertical ? TRect(fill.Left, fill.Bottom - b, fill.Right, fill.Bottom - a)
                       : TRect(fill.Left + a, fill.Top, fill.Left + b, fill.Bottom),
           color);
    }
  };
  // An error or a pause shows in its own colour, a BarColor in that; otherwise the style's
  // fill: its whole-bar fill when smooth, its chunk otherwise (a style without either gets
  // the selection colour, in blocks unless smooth).
  TColor own = FState == pbsError ? TColor(0x2020D0) : FState == pbsPaused ? TColor(0x10B8D8) : FBarColor;
  if (own != clDefault) {
    fillWith(own);
    return;
  }
  // A smooth normal bar first tries the whole-bar fill. If that fails it falls through to the
  // chunk part, and then to the selection colour.
  if (FSmooth && FStyle == pbstNormal &&
      DrawControlPart({Handle(), c->Handle(), fill,
                       vertical ? TControlPart::ProgressWholeFillVert : TControlPart::ProgressWholeFill, cpsNormal}))
    return;
  if (!DrawControlPart({Handle(), c->Handle(), fill,
                        vertical ? TControlPart::ProgressFillVert : TControlPart::ProgressFill, cpsNormal}))
    fillWith(StyleColor(clHighlight, seClient));
}

// ---- TTrackBar --------------------------------------------------------------------------------------

TTrackBar::TTrackBar(TComponent* owner) : TCustomControl(owner) {
  // The default size is 150 by 45, and the control is a tab stop.
  FControlStyle = TControlStyle{csCaptureMouse, csParentBackground};
  FWidth = 150;
  FHeight = 45;
  FTabStop = true;
}

void TTrackBar::SetMin(int v) {
  // Unlike the progress bar, Min may equal Max. The layout code guards the zero span with
  // std::max, and ticks are skipped for it.
  if (v > FMax || v == FMin) return;
  FMin = v;
  SetPosition(FPosition);
  Invalidate();
}

void TTrackBar::SetMax(int v) {
  if (v < FMin || v == FMax) return;
  FMax = v;
  SetPosition(FPosition);
  Invalidate();
}

void TTrackBar::SetPosition(int v) {
  v = std::clamp(v, FMin, FMax);
  if (v == FPosition) return;
  FPosition = v;
  Invalidate();
  // OnChange fires for every real change: from SetMin or SetMax re-clamping, from keys and from
  // the mouse. It does not fire while the control is loading.
  if (!ComponentState().Contains(csLoading)) OnChange(this);
}

void TTrackBar::SetFrequency(int v) {
  // Values below 1 are ignored, so the tick loop in DrawTicks always advances.
  if (v < 1) return;
  FFrequency = v;
  Invalidate();
}

void TTrackBar::SetTickStyle(TTickStyle v) {
  FTickStyle = v;
  Invalidate();
}

void TTrackBar::SetTickMarks(TTickMark v) {
  if (v == FTickMarks) return;
  FTickMarks = v;
  Invalidate();
}

void TTrackBar::SetThumbLength(int v) {
  // Only lengths from 1 to 255 are accepted. Others leave the thumb unchanged.
  if (v < 1 || v > 255 || v == FThumbLength) return;
  FThumbLength = v;
  Invalidate();
}

void TTrackBar::SetOrientation(TTrackBarOrientation v) {
  FOrientation = v;
  Invalidate();
}

void TTrackBar::SetTick(int value) {
  if (value < FMin || value > FMax) return;
  // FTicks stays sorted without duplicates. Values outside Min..Max are ignored, and a tick that
  // is already present changes nothing.
  const auto at = std::lower_bound(FTicks.begin(), FTicks.end(), value);
  if (at != FTicks.end() && *at == value) return;
  FTicks.insert(at, value);
  Invalidate();
}

void TTrackBar::ClearTicks() {
  FTicks.clear();
  Invalidate();
}

void TTrackBar::SetSelStart(int v) {
  if (v == FSelStart) return;
  FSelStart = v;
  Invalidate();
}

void TTrackBar::SetSelEnd(int v) {
  if (v == FSelEnd) return;
  FSelEnd = v;
  Invalidate();
}

TRect TTrackBar::SelectionRect() const {
  // Both ends are clamped into the range. The rect is empty unless the end lies after the start.
  const int a = std::clamp(FSelStart, FMin, FMax), b = std::clamp(FSelEnd, FMin, FMax);
  if (b <= a) return TRect();
  const TRect ch = ChannelRect();
  const long long span = std::max(1, FMax - FMin);
  const int px = std::max(1, MulDiv(1, CurrentPPI(), 96));
  // The rect is inset by a pixel across the channel, so the selection sits inside the channel's
  // frame.
  if (FOrientation == trHorizontal)
    return TRect(ch.Left + int(ch.Width() * (a - FMin) / span), ch.Top + px,
                 ch.Left + int(ch.Width() * (b - FMin) / span), ch.Bottom - px);
  return TRect(ch.Left + px, ch.Top + int(ch.Height() * (a - FMin) / span), ch.Right - px,
               ch.Top + int(ch.Height() * (b - FMin) / span));
}

// Across the control: a row of ticks before the thumb (with tmTopLeft or tmBoth) two pixels
// from the edge, the thumb two pixels after them, the ticks after it two pixels beyond. The
// channel lies in the thumb's body: near its flat side when the thumb points one way, in its
// middle between two rows of ticks. Along it the channel ends where the thumb's centre can
// go, a margin short of the ends.
int TTrackBar::ThumbAcross() const { return FThumbLength + std::max(1, MulDiv(1, CurrentPPI(), 96)); }
// At 96 ppi with ThumbLength 20, ThumbAcross is 21 and ThumbAlong is 11.
int TTrackBar::ThumbAlong() const { return FThumbLength / 2 + std::max(1, MulDiv(1, CurrentPPI(), 96)); }

// The thumb's length is in device pixels, as the bounds are.
void TTrackBar::ChangeScale(int M, int D, bool isDpiChange) {
  TCustomControl::ChangeScale(M, D, isDpiChange);
  // An unchanged scale is skipped, and the result is kept at least 1.
  if (M != D) FThumbLength = std::max(1, MulDiv(FThumbLength, M, D));
}

int TTrackBar::ThumbOffset() const {
  const int ppi = CurrentPPI();
  const bool ticksBefore = FTickStyle != tsNone && FTickMarks != tmBottomRight;
  // At 96 ppi this is 2 without a row of ticks before the thumb, and 7 with one: 2 for the edge
  // gap, plus 3 for the ticks and 2 for the gap after them.
  return MulDiv(2, ppi, 96) + (ticksBefore ? MulDiv(3, ppi, 96) + MulDiv(2, ppi, 96) : 0);
}

TRect TTrackBar::ChannelRect() const {
  const int ppi = CurrentPPI();
  // Example at 96 ppi with ThumbLength 20: across is 21, inset is 11/2+8 = 13, thick is 4, and
  // body is 6.
  const int across = ThumbAcross(), inset = ThumbAlong() / 2 + MulDiv(8, ppi, 96), thick = MulDiv(4, ppi, 96);
  const int off = ThumbOffset(), body = FThumbLength * 3 / 10;
  // With ticks only below or right and the offset of 2, the channel starts at 8. With tmTopLeft it
  // ends body short of the thumb's far side, and with tmBoth it is centred.
  const int top = FTickMarks == tmBottomRight ? off + body
                  : FTickMarks == tmTopLeft   ? off + across - body - thick
                                              : off + (across - thick) / 2;
  const TRect client = ClientRect();
  if (FOrientation == trHorizontal)
    return TRect(client.Left + inset, top, std::max(client.Left + inset, client.Right - inset), top + thick);
  return TRect(top, client.Top + inset, top + thick, std::max(client.Top + inset, client.Bottom - inset));
}

TRect TTrackBar::ThumbRect() const {
  const int across = ThumbAcross(), along = ThumbAlong();
  const TRect ch = ChannelRect();
  const long long span = std::max(1, FMax - FMin), at = FPosition - FMin;
  if (FOrientation == trHorizontal) {
    const int cx = ch.Left + int(ch.Width() * at / span);
    // The thumb is centred along the channel on the position's proportional point, and starts
    // ThumbOffset across the control.
    return TRect::FromSize(cx - along / 2, ThumbOffset(), along, across);
  }
  const int cy = ch.Top + int(ch.Height() * at / span);
  return TRect::FromSize(ThumbOffset(), cy - along / 2, across, along);
}

int TTrackBar::PositionAt(int x, int y) const {
  const TRect ch = ChannelRect();
  const bool horz = FOrientation == trHorizontal;
  const int length = std::max(1, horz ? ch.Width() : ch.Height());
  const int along = horz ? x - ch.Left : y - ch.Top;
  const long long span = FMax - FMin;
  // Example: a channel 148 long, Min 0, Max 10 and a point 37 along give (740+148)/296 = 3. Points
  // beyond the channel are clamped later by SetPosition. A zero span always gives Min.
  return FMin + int((along * span * 2 + length) / (2LL * length));  // rounded to the nearest
}

void TTrackBar::Paint() {
  TCanvas* c = Canvas();
  const int px = std::max(1, MulDiv(1, CurrentPPI(), 96));
  const bool horz = FOrientation == trHorizontal;
  // With the parent's background, nothing is painted beneath the channel.
  if (!ParentBackground()) Fill(c, ClientRect(), StyleColor(Color(), seClient));
  const TRect ch = ChannelRect();
  if (!DrawControlPart({Handle(), c->Handle(), ch, horz ? TControlPart::TrackLine : TControlPart::TrackLineVert,
                        cpsNormal})) {
    TRect r = ch;
    Frame(c, r, StyleColor(clBtnShadow, seClient), StyleColor(clBtnHighlight, seClient), px);
    Fill(c, r, StyleColor(clWindow, seClient));
  }
  // The marked range, in the selection colour.
  if (const TRect sel = SelectionRect(); !sel.IsEmpty()) Fill(c, sel, StyleColor(clHighlight, seClient));
  const TRect thumb = ThumbRect();
  // Ticks need Max above Min, since DrawTicks divides by the span.
  if (FTickStyle != tsNone && FMax > FMin) {
    const int gap = MulDiv(2, CurrentPPI(), 96), len = MulDiv(3, CurrentPPI(), 96);
    // The row before the thumb ends a gap short of its leading side. The row after it starts a gap
    // past its trailing side.
    if (FTickMarks != tmBottomRight) DrawTicks(c, (horz ? thumb.Top : thumb.Left) - gap - len, true);
    if (FTickMarks != tmTopLeft) DrawTicks(c, (horz ? thumb.Bottom : thumb.Right) + gap, false);
  }
  UINT state = cpsNormal;
  if (FDragging) state |= cpsPressed;
  if (Focused()) state |= cpsFocused;
  if (!Enabled()) state |= cpsDisabled;
  const TControlPart part = FTickMarks == tmBoth      ? (horz ? TControlPart::TrackThumbBoth : TControlPart::TrackThumbBothVert)
                            : FTickMarks == tmTopLeft ? (horz ? TControlPart::TrackThumbTop : TControlPart::TrackThumbLeft)
                                                      : (horz ? TControlPart::TrackThumb : TControlPart::TrackThumbVert);
  // Without a themed thumb, the classic one is drawn from the same rect and tick setting.
  if (!DrawControlPart({Handle(), c->Handle(), thumb, part, state})) DrawClassicThumb(c, thumb);
  if (Focused()) {
    TRect focus = ClientRect();
    // The focus rectangle surrounds the whole client area.
    DrawFocusRect(c->Handle(), &focus);
  }
}

// One row of ticks starting `at` across the control (`before` the channel, or after it): every
// Frequency positions, or (tsManual) at the ends and the positions set. The ends of a marked
// range get a small triangle each, beside the tick, widest next to the channel and opening
// away from the range.
void TTrackBar::DrawTicks(TCanvas* c, int at, bool before) const {
  const bool horz = FOrientation == trHorizontal;
  const int px = std::max(1, MulDiv(1, CurrentPPI(), 96)), len = MulDiv(3, CurrentPPI(), 96);
  const TColor tick = StyleColor(Font()->Color(), seFont);
  const TRect ch = ChannelRect();
  const long long span = FMax - FMin;
  auto drawTick = [&](int v) {
    const int off = int((horz ? ch.Width() : ch.Height()) * (v - FMin) / span);
    if (horz)
      Fill(c, TRect(ch.Left + off, at, ch.Left + off + px, at + len), tick);
    else
      Fill(c, TRect(at, ch.Top + off, at + len, ch.Top + off + px), tick);
  };
  if (!SelectionRect().IsEmpty()) {
    for (const int end : {0, 1}) {
      // 0 marks SelStart and 1 marks SelEnd. Each is clamped as SelectionRect clamps it.
      const int v = std::clamp(end ? FSelEnd : FSelStart, FMin, FMax);
      const int off = int((horz ? ch.Width() : ch.Height()) * (v - FMin) / span);
      for (int j = 0; j < len; j += px) {  // j: rows away from the channel
        // Row j is counted from the channel, so a row before the channel runs upwards from the
        // band's last row. Example: len 3 and px 1 give rows 3, 2 and 1 wide.
        const int across = before ? at + len - px - j : at + j, wide = len - j;
        // The start's triangle lies before its tick and the end's after the tick's pixel, so each
        // opens away from the range.
        const int from = end ? off + px : off - wide, to = end ? off + px + wide : off;
        Fill(c, horz ? TRect(ch.Left + from, across, ch.Left + to, across + px)
                     : TRect(across, ch.Top + from, across + px, ch.Top + to),
             tick);
      }
    }
  }
  // Manual ticks always mark both ends. Set ticks are only drawn when strictly inside the range.
  if (FTickStyle == tsManual) {
    drawTick(FMin);
    drawTick(FMax);
    for (int v : FTicks)
      if (v > FMin && v < FMax) drawTick(v);
    return;
  }
  for (int v = FMin; v <= FMax; v += FFrequency) {
    drawTick(v);
    // Stops before v += FFrequency could pass FMax, so the loop cannot overflow. Example: 0..10
    // with frequency 3 draws 0, 3, 6 and 9. The end at 10 gets no tick.
    if (v > FMax - FFrequency) break;
  }
}

// The classic thumb: a raised block, pointed towards a single row of ticks (its point as long
// as half its width), lit from the top left.
void TTrackBar::DrawClassicThumb(TCanvas* c, const TRect& thumb) const {
  const int px = std::max(1, MulDiv(1, CurrentPPI(), 96));
  // With ticks on both sides there is no point: a block with two nested frames, lit top left.
  if (FTickMarks == tmBoth) {
    TRect r = thumb;
    Fill(c, r, StyleColor(clBtnFace, seClient));
    Frame(c, r, StyleColor(clBtnHighlight, seClient), StyleColor(cl3DDkShadow, seClient), px);
    Frame(c, r, StyleColor(cl3DLight, seClient), StyleColor(clBtnShadow, seClient), px);
    return;
  }
  // Drawn in the thumb's own terms: u along the channel (0..w), v across it towards the point
  // (0..h), then placed the way the thumb faces.
  const bool horz = FOrientation == trHorizontal, pointBefore = FTickMarks == tmTopLeft;
  const int w = horz ? thumb.Width() : thumb.Height(), h = horz ? thumb.Height() : thumb.Width();
  auto place = [&](int u0, int v0, int u1, int v1) {
    if (pointBefore) {  // mirrored across
      // Mirroring flips v around h and swaps its ends, so the point faces up or left.
      const int a = h - v1;
      v1 = h - v0;
      v0 = a;
    }
    return horz ? TRect(thumb.Left + u0, thumb.Top + v0, thumb.Left + u1, thumb.Top + v1)
                : TRect(thumb.Left + v0, thumb.Top + u0, thumb.Left + v1, thumb.Top + u1);
  };
  const TColor face = StyleColor(clBtnFace, seClient), light = StyleColor(clBtnHighlight, seClient);
  const TColor dark = StyleColor(cl3DDkShadow, seClient), shadow = StyleColor(clBtnShadow, seClient);
  // Example: a horizontal thumb 11 by 21 has a tip of 5 rows and a body of 16.
  const int tip = std::max(1, w / 2), body = std::max(px, h - tip);
  Fill(c, place(0, 0, w, body), face);
  for (int i = 0; i < tip; ++i) {  // the point narrows a pixel a row from each side
    // For w 11 and tip 5, l is 0, 1, 2, 3, 4 and r is 11, 10, 9, 8, 7. Each row has a lit left
    // pixel and a dark right pixel.
    const int v = body + i, l = i * w / (2 * tip), r = w - l;
    // Rows with no width end the point early.
    if (r - l <= 0) break;
    Fill(c, place(l, v, r, v + 1), face);
    Fill(c, place(l, v, std::min(r, l + px), v + 1), light);
    Fill(c, place(std::max(l, r - px), v, r, v + 1), dark);
  }
  // The flat side faces up or left when the point goes down or right: lit, else shaded.
  Fill(c, place(0, 0, w, px), pointBefore ? dark : light);
  Fill(c, place(0, 0, px, body), light);
  // The right edge is dark, with a shadow line just inside it, for depth.
  Fill(c, place(w - px, 0, w, body), dark);
  Fill(c, place(w - 2 * px, px, w - px, body), shadow);
}

void TTrackBar::KeyDown(Word& key, TShiftState shift) {
  // The base handler runs first. Keys not listed return untouched; handled keys are set to 0 so
  // they go no further.
  TCustomControl::KeyDown(key, shift);
  int to = FPosition;
  switch (key) {
    case VK_LEFT:
    case VK_UP: to -= FLineSize; break;
    case VK_RIGHT:
    case VK_DOWN: to += FLineSize; break;
    case VK_PRIOR: to -= FPageSize; break;
    case VK_NEXT: to += FPageSize; break;
    case VK_HOME: to = FMin; break;
    case VK_END: to = FMax; break;
    default: return;
  }
  // SetPosition clamps, so steps past either end stop at Min or Max.
  SetPosition(to);
  key = 0;
}

void TTrackBar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // Clicking takes the focus first, when the control can take it.
  if (CanFocus()) SetFocus();
  if (button == mbLeft) {
    const TRect thumb = ThumbRect();
    const bool horz = FOrientation == trHorizontal;
    if (thumb.Contains(TPoint{x, y})) {
      // Taken where it was grabbed.
      FDragging = true;
      // The grab point's distance from the thumb's centre is kept, so the thumb does not jump
      // under the pointer.
      FDragOffset = horz ? x - (thumb.Left + thumb.Right) / 2 : y - (thumb.Top + thumb.Bottom) / 2;
      Invalidate();
    } else {
      // Beside the thumb: a page towards the click.
      const bool before = horz ? x < thumb.Left : y < thumb.Top;
      // A page of PageSize towards the click, clamped by SetPosition.
      SetPosition(FPosition + (before ? -FPageSize : FPageSize));
    }
  }
  TCustomControl::MouseDown(button, shift, x, y);
}

void TTrackBar::MouseMove(TShiftState shift, int x, int y) {
  if (FDragging) {
    // The grab offset is removed before the point is mapped, so the thumb's centre follows the
    // pointer.
    if (FOrientation == trHorizontal)
      SetPosition(PositionAt(x - FDragOffset, y));
    else
      SetPosition(PositionAt(x, y - FDragOffset));
  }
  TCustomControl::MouseMove(shift, x, y);
}

void TTrackBar::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft && FDragging) {
    FDragging = false;
    Invalidate();
  }
  TCustomControl::MouseUp(button, shift, x, y);
}

void TTrackBar::Dispatch(TMessage& message) {
  switch (message.Msg) {
    // Asks the dialog manager to pass arrow keys to KeyDown instead of using them to move the
    // focus.
    case WM_GETDLGCODE: message.Result = DLGC_WANTARROWS; return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      TCustomControl::Dispatch(message);
      // Paint draws the focused state and rectangle, so gaining or losing focus repaints.
      Invalidate();
      return;
    default: break;
  }
  TCustomControl::Dispatch(message);
}

}  // namespace vcl
