// The base of the option objects a control publishes (a button's colours, a track bar's track
// and thumb): each setter stores a different value and raises OnChange, and a copy of a whole
// object raises it once at the end.
#pragma once
#include "host/classes/Persistent.h"
#include "host/rtl/ScopeGuards.h"

namespace kx {

// The base of the library's option records (glow effects and the like): published values that tell
// their owner of a change through OnChange.
class TkxOptionsPersistent : public vcl::TPersistent {
 public:
  // Fired after a setter stored a different value; the owner repaints.
  const vcl::TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(const vcl::TNotifyEvent& e) { FOnChange = e; }

 protected:
  // Stores a different value and notifies.
  template <class T>
  void Store(T& field, T value) {
    if (field == value) return;
    field = value;
    Changed();
  }
  void Changed() {
    if (FMuted) {
      FChangedWhileMuted = true;
      return;
    }
    FOnChange(this);
  }
  // Runs `copy` (the setters of an Assign) with the notifications held back, then raises
  // OnChange once when any value changed.
  template <class F>
  void CopyWithOneChange(F&& copy) {
    FChangedWhileMuted = false;
    {
      vcl::TFlagScope muted(FMuted);
      copy();
    }
    if (FChangedWhileMuted) Changed();
  }

 private:
  vcl::TNotifyEvent FOnChange;
  bool FMuted = false;
  bool FChangedWhileMuted = false;
};

}  // namespace kx
