// Controls over a value in a range: TProgressBar (shows how far a task has come) and TTrackBar
// (a thumb the user slides along a channel of ticks). Both paint through the style of the
// control (the classic sunken trough and raised thumb without themes).
#pragma once
#include <vector>

#include "host/vcl/Controls.h"

namespace vcl {

enum TProgressBarOrientation { pbHorizontal, pbVertical };
constexpr TEnumNames EnumNames(TProgressBarOrientation) {
  return {u"TProgressBarOrientation", u"pbHorizontal pbVertical"};
}
// A bar filled to its position, or (marquee) a block sweeping along it for a task of no
// known length.
enum TProgressBarStyle { pbstNormal, pbstMarquee };
constexpr TEnumNames EnumNames(TProgressBarStyle) { return {u"TProgressBarStyle", u"pbstNormal pbstMarquee"}; }
// The fill's meaning: under way, stopped by an error (red), paused (yellow).
enum TProgressBarState { pbsNormal, pbsError, pbsPaused };
constexpr TEnumNames EnumNames(TProgressBarState) { return {u"TProgressBarState", u"pbsNormal pbsError pbsPaused"}; }
enum TTrackBarOrientation { trHorizontal, trVertical };
constexpr TEnumNames EnumNames(TTrackBarOrientation) {
  return {u"TTrackBarOrientation", u"trHorizontal trVertical"};
}
enum TTickStyle { tsNone, tsAuto, tsManual };
constexpr TEnumNames EnumNames(TTickStyle) { return {u"TTickStyle", u"tsNone tsAuto tsManual"}; }
// Where the ticks stand: below (right of) the channel, above (left of) it, or on both sides.
// The thumb points towards a single row of ticks and is a plain block between two.
enum TTickMark { tmBottomRight, tmTopLeft, tmBoth };
constexpr TEnumNames EnumNames(TTickMark) { return {u"TTickMark", u"tmBottomRight tmTopLeft tmBoth"}; }

class TProgressBar : public TCustomControl {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  explicit TProgressBar(TComponent* owner);

  // The range; a Min at or above Max, or a Max at or below Min, is refused. Position stays
  // inside it.
  int Min() const { return FMin; }
  void SetMin(int v);
  int Max() const { return FMax; }
  void SetMax(int v);
  int Position() const { return FPosition; }
  void SetPosition(int v);
  // StepIt adds Step; StepBy adds its argument (both stop at Max).
  int Step() const { return FStep; }
  void SetStep(int v) { FStep = v; }
  void StepIt() { SetPosition(FPosition + FStep); }
  void StepBy(int delta) { SetPosition(FPosition + delta); }
  TProgressBarOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TProgressBarOrientation v);
  TProgressBarStyle Style() const { return FStyle; }
  void SetStyle(TProgressBarStyle v);
  // Milliseconds between the marquee block's steps (at least 1).
  int MarqueeInterval() const { return FMarqueeInterval; }
  void SetMarqueeInterval(int v);
  TProgressBarState State() const { return FState; }
  void SetState(TProgressBarState v);
  // The fill's colour (clDefault: the style's; an error or a pause colours it their own way).
  TColor BarColor() const { return FBarColor; }
  void SetBarColor(TColor v);
  // The fill in one piece; off, in blocks (under a style, the style's chunk where it has one).
  bool Smooth() const { return FSmooth; }
  void SetSmooth(bool v);
  // The part filled so far (with pbstMarquee the block where it is now), in client
  // coordinates.
  TRect FillRect() const;
  // The marquee block's place along the bar: its leading edge in steps of the block's width
  // / 8, wrapping after it has left the bar.
  int MarqueeStep() const { return FMarqueeStep; }

  void Dispatch(TMessage& message) override;

 protected:
  void Paint() override;
  void CreateWnd() override;

 private:
  void UpdateMarqueeTimer();
  int FMin = 0, FMax = 100, FPosition = 0, FStep = 10;
  TProgressBarOrientation FOrientation = pbHorizontal;
  TProgressBarStyle FStyle = pbstNormal;
  TProgressBarState FState = pbsNormal;
  TColor FBarColor = clDefault;
  bool FSmooth = false;
  int FMarqueeInterval = 10;
  int FMarqueeStep = 0;
};

class TTrackBar : public TCustomControl {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  explicit TTrackBar(TComponent* owner);

  // The range (a Min above Max or a Max below Min is refused); Position stays inside it.
  int Min() const { return FMin; }
  void SetMin(int v);
  int Max() const { return FMax; }
  void SetMax(int v);
  int Position() const { return FPosition; }
  void SetPosition(int v);
  // The step of the arrow keys, and of Page Up/Down and clicks beside the thumb (at least 1).
  int LineSize() const { return FLineSize; }
  void SetLineSize(int v) { FLineSize = v < 1 ? FLineSize : v; }
  int PageSize() const { return FPageSize; }
  void SetPageSize(int v) { FPageSize = v < 1 ? FPageSize : v; }
  // A tick every Frequency positions (with TickStyle tsAuto).
  int Frequency() const { return FFrequency; }
  void SetFrequency(int v);
  TTickStyle TickStyle() const { return FTickStyle; }
  void SetTickStyle(TTickStyle v);
  TTickMark TickMarks() const { return FTickMarks; }
  void SetTickMarks(TTickMark v);
  // The thumb's size across the channel in pixels (1..255, others keep the previous value),
  // scaled with the control's density as its bounds are; the thumb is about half as wide
  // along it.
  int ThumbLength() const { return FThumbLength; }
  void SetThumbLength(int v);
  // With tsManual: ticks at Min, Max and the positions set here (outside the range: none).
  void SetTick(int value);
  void ClearTicks();
  const std::vector<int>& Ticks() const { return FTicks; }
  // A range marked in the channel (both 0, or SelEnd not above SelStart: none).
  int SelStart() const { return FSelStart; }
  void SetSelStart(int v);
  int SelEnd() const { return FSelEnd; }
  void SetSelEnd(int v);
  // The marked range's part of the channel (empty without one).
  TRect SelectionRect() const;
  TTrackBarOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TTrackBarOrientation v);
  // The thumb and the channel, in client coordinates.
  TRect ThumbRect() const;
  TRect ChannelRect() const;

  // After every change of Position, by the user or in code.
  TNotifyEvent OnChange;

  void Dispatch(TMessage& message) override;

 protected:
  void Paint() override;
  void KeyDown(Word& key, TShiftState shift) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void ChangeScale(int M, int D, bool isDpiChange) override;

 private:
  // The thumb's extent across the channel and along it, in device pixels.
  int ThumbAcross() const;
  int ThumbAlong() const;
  // The position whose thumb centre is nearest to a point along the channel.
  int PositionAt(int x, int y) const;
  // Where the thumb's long side starts across the control (its top, or left when vertical).
  int ThumbOffset() const;
  void DrawTicks(TCanvas* c, int at, bool before) const;
  void DrawClassicThumb(TCanvas* c, const TRect& thumb) const;
  int FMin = 0, FMax = 10, FPosition = 0, FLineSize = 1, FPageSize = 2, FFrequency = 1;
  TTickStyle FTickStyle = tsAuto;
  TTickMark FTickMarks = tmBottomRight;
  int FThumbLength = 20;
  std::vector<int> FTicks;  // tsManual, sorted
  int FSelStart = 0, FSelEnd = 0;
  TTrackBarOrientation FOrientation = trHorizontal;
  bool FDragging = false;
  int FDragOffset = 0;  // from the thumb's centre to where it was taken
};

// Registers TProgressBar and TTrackBar for stored descriptions (once).
void RegisterRangeControlClasses();

}  // namespace vcl
