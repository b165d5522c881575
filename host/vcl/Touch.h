// Touch and gesture settings of a control (TControl::Touch) and the gesture event's record.
// The window manager recognises single-finger pans (WM_GESTURE, host/win/WinUser.h); a control
// whose InteractiveGestures contain igPan gets them as CM_GESTURE with the gesture id igiPan:
// OnGesture first, then the control's own handling of CM_GESTURE. Zoom, rotate, two-finger tap and press-and-tap are never
// recognised, and the gesture options (single-finger directions, inertia, gutter, parent
// pass-through) are stored but not applied: an unanswered gesture always goes to the parent.
#pragma once
#include "host/vcl/Controls.h"

namespace vcl {

enum TInteractiveGesture { igZoom, igPan, igRotate, igTwoFingerTap, igPressAndTap };
constexpr TEnumNames EnumNames(TInteractiveGesture) {
  return {u"TInteractiveGesture", u"igZoom igPan igRotate igTwoFingerTap igPressAndTap"};
}
using TInteractiveGestures = TSet<TInteractiveGesture>;

enum TInteractiveGestureOption {
  igoPanSingleFingerHorizontal, igoPanSingleFingerVertical, igoPanInertia, igoPanGutter,
  igoParentPassthrough
};
constexpr TEnumNames EnumNames(TInteractiveGestureOption) {
  return {u"TInteractiveGestureOption",
          u"igoPanSingleFingerHorizontal igoPanSingleFingerVertical igoPanInertia igoPanGutter "
          u"igoParentPassthrough"};
}
using TInteractiveGestureOptions = TSet<TInteractiveGestureOption>;

enum TTabletOption {
  toPressAndHold, toPenTapFeedback, toPenBarrelFeedback, toTouchUIForceOn, toTouchUIForceOff,
  toTouchSwitch, toFlicks, toSmoothScrolling, toFlickFallbackKeys
};
constexpr TEnumNames EnumNames(TTabletOption) {
  return {u"TTabletOption",
          u"toPressAndHold toPenTapFeedback toPenBarrelFeedback toTouchUIForceOn "
          u"toTouchUIForceOff toTouchSwitch toFlicks toSmoothScrolling toFlickFallbackKeys"};
}
using TTabletOptions = TSet<TTabletOption>;

inline constexpr TInteractiveGestures DefaultInteractiveGestures{igPan, igPressAndTap};
inline constexpr TInteractiveGestureOptions DefaultInteractiveGestureOptions{
    igoPanSingleFingerHorizontal, igoPanSingleFingerVertical, igoPanInertia, igoPanGutter,
    igoParentPassthrough};
inline constexpr TTabletOptions DefaultTabletOptions{toPressAndHold};

class TTouchManager : public TPersistent {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  explicit TTouchManager(TControl* control = nullptr) : FControl(control) {}
  void Assign(TPersistent* source) override;
  TPersistent* GetOwner() const override;

  TInteractiveGestures InteractiveGestures() const { return FInteractiveGestures; }
  void SetInteractiveGestures(TInteractiveGestures v) { FInteractiveGestures = v; }
  TInteractiveGestureOptions InteractiveGestureOptions() const { return FGestureOptions; }
  void SetInteractiveGestureOptions(TInteractiveGestureOptions v) { FGestureOptions = v; }
  bool ParentTabletOptions() const { return FParentTabletOptions; }
  void SetParentTabletOptions(bool v) { FParentTabletOptions = v; }
  TTabletOptions TabletOptions() const { return FTabletOptions; }
  // Setting the options turns ParentTabletOptions off.
  void SetTabletOptions(TTabletOptions v);

 private:
  TControl* FControl;
  TInteractiveGestures FInteractiveGestures = DefaultInteractiveGestures;
  TInteractiveGestureOptions FGestureOptions = DefaultInteractiveGestureOptions;
  bool FParentTabletOptions = true;
  TTabletOptions FTabletOptions = DefaultTabletOptions;
};

// Interactive gesture ids: the window manager's GID_xxx above igiFirst.
constexpr int igiFirst = 0x100;
constexpr int igiBegin = igiFirst + 1;
constexpr int igiEnd = igiFirst + 2;
constexpr int igiZoom = igiFirst + 3;
constexpr int igiPan = igiFirst + 4;
constexpr int igiRotate = igiFirst + 5;
constexpr int igiTwoFingerTap = igiFirst + 6;
constexpr int igiPressAndTap = igiFirst + 7;
constexpr int igiLast = 0x1FF;

enum TInteractiveGestureFlag { gfBegin, gfInertia, gfEnd };
using TInteractiveGestureFlags = TSet<TInteractiveGestureFlag>;

// What OnGesture is told. Location is in the control's client coordinates; Distance is the
// distance between the fingers of a zoom (0 for a pan).
struct TGestureEventInfo {
  int GestureID = 0;
  TPoint Location;
  TInteractiveGestureFlags Flags;
  int Distance = 0;
  double Angle = 0;
};

// The interactive gesture a gesture id names (igPan for igiPan ...); false for the ids that are
// none (igiBegin, igiEnd, custom ids).
bool GestureIdToInteractiveGesture(int id, TInteractiveGesture& gesture);
// Whether a control takes a gesture (CM_GESTURE raises its OnGesture, and controls that act on
// gestures act): it has csGestures and the gesture is in its Touch.InteractiveGestures.
bool ControlTakesGesture(const TControl* control, int gestureId);

}  // namespace vcl
