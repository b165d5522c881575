// Glow options: defaults, copying, change notification, the style-aware colours and alphas, the
// glow of a state, and the published properties of window descriptions.
#include "draw/kxStates.h"

#include "draw/kxStyleUtils.h"
#include "host/classes/TypInfo.h"
#include "host/vcl/Controls.h"
#include "host/graphics/GraphicsObjects.h"
#include "host/rtl/NumFormat.h"

namespace kx {

using namespace vcl;

namespace {

// Byte options are published as integers so that a stored value outside 0..255 is held at the
// nearest end instead of being cut to its low byte.
Byte CheckedByte(int value) { return Byte(std::clamp(value, 0, 255)); }

// The property reads the byte as an int and writes through CheckedByte, so a stored 300 becomes
// 255 and -5 becomes 0; the default is stored as an int as well.
template <class T, Byte (T::*Get)() const, void (T::*Set)(Byte)>
void PublishByte(TClassBuilder<T>& c, const char16_t* name, Byte defaultValue) {
  c.Property(
       name, [](const T& t) { return int((t.*Get)()); },
       [](T& t, int v) { (t.*Set)(CheckedByte(v)); })
      .Default(int(defaultValue));
}

}  // namespace

// ---- TkxGlowEffect ---------------------------------------------------------------------------

const TClass TkxGlowEffect::Class =
    TClass::Define<TkxGlowEffect, TPersistent>(u"TkxGlowEffect", [](auto& c) {
      using T = TkxGlowEffect;
      RegisterColorIdents();
      PublishByte<T, &T::AlphaValue, &T::SetAlphaValue>(c, u"AlphaValue", 255);
      c.Property(u"Color", &T::Color, &T::SetColor).Idents(u"TColor").Default(clHighlight);
      c.Property(u"Enabled", &T::Enabled, &T::SetEnabled).Default(false);
      PublishByte<T, &T::GlowSize, &T::SetGlowSize>(c, u"GlowSize", 7);
      c.Property(u"Intensive", &T::Intensive, &T::SetIntensive).Default(true);
      PublishByte<T, &T::Offset, &T::SetOffset>(c, u"Offset", 0);
      c.Property(u"StyleColors", &T::StyleColors, &T::SetStyleColors).Default(true);
      // OnChange is published as the field itself, with no setter.
      c.Property(u"OnChange", &T::FOnChange);
    });

// Changes to a disabled effect are not reported, since a disabled glow draws nothing.
void TkxGlowEffect::Changed() {
  if (FEnabled) FOnChange(this);
}

// Unlike Changed, this notifies on both enabling and disabling, because either one changes how the
// control looks.
void TkxGlowEffect::SetEnabled(bool v) {
  if (v == FEnabled) return;
  FEnabled = v;
  FOnChange(this);
}

void TkxGlowEffect::SetColor(TColor v) { Store(FColor, v); }
void TkxGlowEffect::SetAlphaValue(Byte v) { Store(FAlphaValue, v); }
void TkxGlowEffect::SetGlowSize(Byte v) { Store(FGlowSize, v); }
void TkxGlowEffect::SetIntensive(bool v) { Store(FIntensive, v); }
void TkxGlowEffect::SetOffset(Byte v) { Store(FOffset, v); }
void TkxGlowEffect::SetStyleColors(bool v) { Store(FStyleColors, v); }

// All seven fields are compared before any is copied, so the result tells whether anything
// differed. It sends no notification itself; each caller decides whether to notify.
bool TkxGlowEffect::AssignBase(const TkxGlowEffect& s) {
  bool changed = FEnabled != s.FEnabled || FColor != s.FColor || FAlphaValue != s.FAlphaValue ||
                 FOffset != s.FOffset || FGlowSize != s.FGlowSize ||
                 FIntensive != s.FIntensive || FStyleColors != s.FStyleColors;
  FEnabled = s.FEnabled;
  FColor = s.FColor;
  FAlphaValue = s.FAlphaValue;
  FOffset = s.FOffset;
  FGlowSize = s.FGlowSize;
  FIntensive = s.FIntensive;
  FStyleColors = s.FStyleColors;
  return changed;
}

// This notifies only when a value changed and the effect was enabled before or is enabled now. A
// change between two disabled states stays silent, while disabling through Assign is reported. A
// source that is not a glow effect goes to the base class.
void TkxGlowEffect::Assign(TPersistent* source) {
  if (auto* g = dynamic_cast<TkxGlowEffect*>(source)) {
    bool wasEnabled = FEnabled;
    if (AssignBase(*g) && (wasEnabled || FEnabled)) FOnChange(this);
    return;
  }
  TPersistent::Assign(source);
}

// The colour is mapped only when StyleColors is set and the control has a custom style in effect.
TColor TkxGlowEffect::StyleColor(TColor color) const {
  if (FStyleColors && IsCustomStyle(FControl)) return ColorToStyleColor(color, FControl);
  return color;
}

TColor TkxGlowEffect::GetColor() const { return StyleColor(FColor); }

// True only for a clHighlight colour whose alpha is above the threshold, with no custom style and
// the styles not enabled (the classic look).
bool TkxGlowEffect::ClassicAlpha(TColor color, Byte alpha, Byte above) const {
  if (color != clHighlight || alpha <= above || IsCustomStyle(FControl)) return false;
  return !StyleServicesEnabled(ControlStyleServices(FControl));
}

// In the classic look a highlight glow is weakened by 80: 255 becomes 175. The threshold of 170
// keeps the result at 91 or more.
Byte TkxGlowEffect::GetAlphaValue() const {
  return ClassicAlpha(FColor, FAlphaValue, 170) ? Byte(FAlphaValue - 80) : FAlphaValue;
}

// A component that is not a control gets the value unscaled.
int TkxGlowEffect::ScaledMetric(int value) const {
  auto* control = dynamic_cast<const vcl::TControl*>(FControl);
  return control ? control->ScaleValue(value) : value;
}

// The colour is style-mapped, the size and offset are scaled to the control, and the alpha is the
// classic-adjusted one.
TkxGlowParams TkxGlowEffect::GetParams() const {
  return {GetColor(), ScaledGlowSize(), GetAlphaValue(), FIntensive, ScaledOffset()};
}

// ---- TkxButtonGlowEffect ---------------------------------------------------------------------

const TClass TkxButtonGlowEffect::Class =
    TClass::Define<TkxButtonGlowEffect, TkxGlowEffect>(u"TkxButtonGlowEffect", [](auto& c) {
      using T = TkxButtonGlowEffect;
      RegisterColorIdents();
      c.Property(u"FocusedColor", &T::FocusedColor, &T::SetFocusedColor)
          .Idents(u"TColor")
          .Default(clNone);
      c.Property(u"HotColor", &T::HotColor, &T::SetHotColor).Idents(u"TColor").Default(clNone);
      PublishByte<T, &T::PressedAlphaValue, &T::SetPressedAlphaValue>(c, u"PressedAlphaValue",
                                                                       255);
      c.Property(u"PressedColor", &T::PressedColor, &T::SetPressedColor)
          .Idents(u"TColor")
          .Default(clNone);
      PublishByte<T, &T::PressedGlowSize, &T::SetPressedGlowSize>(c, u"PressedGlowSize", 7);
      // By default only the hot, pressed and focused states glow; the normal and disabled states
      // glow only when added to States.
      c.Property(u"States", &T::States, &T::SetStates)
          .Default(TkxsCtrlStates{kxsHot, kxsPressed, kxsFocused});
    });

void TkxButtonGlowEffect::SetHotColor(TColor v) { Store(FHotColor, v); }
void TkxButtonGlowEffect::SetPressedColor(TColor v) { Store(FPressedColor, v); }
void TkxButtonGlowEffect::SetFocusedColor(TColor v) { Store(FFocusedColor, v); }
void TkxButtonGlowEffect::SetPressedAlphaValue(Byte v) { Store(FPressedAlphaValue, v); }
void TkxButtonGlowEffect::SetPressedGlowSize(Byte v) { Store(FPressedGlowSize, v); }
void TkxButtonGlowEffect::SetStates(TkxsCtrlStates v) { Store(FStates, v); }

// The source may be a plain TkxGlowEffect. In that case only the base fields are copied and the
// button's own fields stay as they were. Notification follows the same rule as the base Assign.
void TkxButtonGlowEffect::Assign(TPersistent* source) {
  auto* g = dynamic_cast<TkxGlowEffect*>(source);
  if (!g) {
    TPersistent::Assign(source);
    return;
  }
  bool wasEnabled = FEnabled;
  bool changed = AssignBase(*g);
  if (auto* b = dynamic_cast<TkxButtonGlowEffect*>(g)) {
    changed = changed || FHotColor != b->FHotColor || FPressedColor != b->FPressedColor ||
              FFocusedColor != b->FFocusedColor || FPressedAlphaValue != b->FPressedAlphaValue ||
              FPressedGlowSize != b->FPressedGlowSize || FStates != b->FStates;
    FHotColor = b->FHotColor;
    FPressedColor = b->FPressedColor;
    FFocusedColor = b->FFocusedColor;
    FPressedAlphaValue = b->FPressedAlphaValue;
    FPressedGlowSize = b->FPressedGlowSize;
    FStates = b->FStates;
  }
  if (changed && (wasEnabled || FEnabled)) FOnChange(this);
}

// In the classic look a pressed highlight above 200 is lowered by 50, so 255 becomes 205.
Byte TkxButtonGlowEffect::GetPressedAlphaValue() const {
  return ClassicAlpha(FPressedColor, FPressedAlphaValue, 200) ? Byte(FPressedAlphaValue - 50)
                                                              : FPressedAlphaValue;
}

// Returns false and leaves p untouched for a state not in States. A state colour of clNone falls
// back to the base colour, and states other than hot, pressed and focused always use the base
// colour.
bool TkxButtonGlowEffect::GetStateParams(TkxsCtrlState state, TkxGlowParams& p) const {
  if (!FStates.Contains(state)) return false;
  TColor color;
  switch (state) {
    case kxsHot: color = GetHotColor(); break;
    case kxsPressed: color = GetPressedColor(); break;
    case kxsFocused: color = GetFocusedColor(); break;
    default: color = GetColor(); break;
  }
  p.Color = color == clNone ? GetColor() : color;
  // A pressed glow uses its own scaled size and alpha. Every other state uses the base ones, and a
  // disabled glow halves the alpha with integer division, so 255 becomes 127.
  if (state == kxsPressed) {
    p.Size = ScaledMetric(FPressedGlowSize);
    p.Alpha = GetPressedAlphaValue();
  } else {
    p.Size = ScaledGlowSize();
    p.Alpha = GetAlphaValue();
    if (state == kxsDisabled) p.Alpha = Byte(p.Alpha / 2);
  }
  p.Intensive = FIntensive;
  p.Offset = ScaledOffset();
  return true;
}

}  // namespace kx
