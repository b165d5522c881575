// TTouchManager: the stored touch and gesture settings of a control.
#include "host/vcl/Touch.h"

#include "host/classes/TypInfo.h"

namespace vcl {

// Registers the four stored properties with their defaults, so a value equal to its default is
// left out of the stored form.
const TClass TTouchManager::Class =
    TClass::Define<TTouchManager, TPersistent>(u"TTouchManager", [](auto& c) {
      c.Property(u"InteractiveGestures", &TTouchManager::InteractiveGestures,
                 &TTouchManager::SetInteractiveGestures)
          .Default(DefaultInteractiveGestures);
      c.Property(u"InteractiveGestureOptions", &TTouchManager::InteractiveGestureOptions,
                 &TTouchManager::SetInteractiveGestureOptions)
          .Default(DefaultInteractiveGestureOptions);
      c.Property(u"ParentTabletOptions", &TTouchManager::ParentTabletOptions,
                 &TTouchManager::SetParentTabletOptions)
          .Default(true);
      // TabletOptions is written only while ParentTabletOptions is off, and SetTabletOptions turns
      // that off itself; with no Default given, any value of the control's own is stored.
      c.Property(u"TabletOptions", &TTouchManager::TabletOptions, &TTouchManager::SetTabletOptions)
          .Stored([](const TTouchManager& t) { return !t.ParentTabletOptions(); });
    });

// Copies all four settings from another touch manager, and any other source goes to the base
// class; FControl is not copied, so the copy keeps its own owner.
void TTouchManager::Assign(TPersistent* source) {
  if (auto* s = dynamic_cast<TTouchManager*>(source)) {
    FInteractiveGestures = s->FInteractiveGestures;
    FGestureOptions = s->FGestureOptions;
    FParentTabletOptions = s->FParentTabletOptions;
    FTabletOptions = s->FTabletOptions;
    return;
  }
  TPersistent::Assign(source);
}

TPersistent* TTouchManager::GetOwner() const { return FControl; }

void TTouchManager::SetTabletOptions(TTabletOptions v) {
  FTabletOptions = v;
  FParentTabletOptions = false;
}

// Maps igiZoom to igiPressAndTap one to one onto TInteractiveGesture; when the result is false,
// gesture is left as it was.
bool GestureIdToInteractiveGesture(int id, TInteractiveGesture& gesture) {
  switch (id) {
    case igiZoom: gesture = igZoom; return true;
    case igiPan: gesture = igPan; return true;
    case igiRotate: gesture = igRotate; return true;
    case igiTwoFingerTap: gesture = igTwoFingerTap; return true;
    case igiPressAndTap: gesture = igPressAndTap; return true;
    default: return false;
  }
}

// Checks in order: a non-null control, csGestures in its style, a Touch object, an id that names
// an interactive gesture, and that gesture in the set; igiBegin fails at the fourth step whatever
// the settings.
bool ControlTakesGesture(const TControl* control, int gestureId) {
  TInteractiveGesture gesture;
  return control && control->ControlStyle().Contains(csGestures) && control->Touch() &&
         GestureIdToInteractiveGesture(gestureId, gesture) &&
         control->Touch()->InteractiveGestures().Contains(gesture);
}

}  // namespace vcl
