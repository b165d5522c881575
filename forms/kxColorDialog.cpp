/*
 * Reads the colour dialog's form from its stored description, finds its components by name and
 * keeps the RGB edits, HSL edits, luminance slider, hue/saturation field, swatch grids and
 * current-colour viewer in step. Each change handler builds one colour from its source, shows it
 * in ColorViewer and pushes it to the other controls. While it does, a stop flag scoped by
 * TFlagScope makes the echoed change handlers return early. Execute makes the form, applies style,
 * button animation, title and starting colour, shows it modally and, on OK, copies back the colour
 * and the user slots.
 */
#include "forms/kxColorDialog.h"

#include <memory>
#include <vector>

#include "forms/kxDlgStrs.h"
#include "forms/kxStyledForm.h"
#include "controls/kxButtons.h"
#include "controls/kxLabels.h"
#include "controls/kxTrackEdit.h"
#include "draw/kxStylingOptions.h"
#include "host/classes/TypInfo.h"
#include "host/rtl/ScopeGuards.h"
#include "host/vcl/Application.h"

namespace kx {

using namespace vcl;

namespace {

// Returns null both when no component has the name and when the one found is of another class.
template <class T>
T* Find(TComponent* owner, StringView name) {
  return dynamic_cast<T*>(owner->FindComponent(name));
}

// Turns either null case into an error naming the component, so a bad description fails here
// rather than at a later dereference.
template <class T>
T* Need(TComponent* owner, StringView name) {
  T* c = Find<T>(owner, name);
  if (!c)
    throw EComponentError("The colour dialog's description has no " + StringToUtf8(String(name)) +
                          " of the expected class");
  return c;
}

}  // namespace

// ---- TkxColorDlgFrm --------------------------------------------------------------------------

// The stored description names the components; its styled form (kxStyledForm1) lets the
// dialog's caption follow the style.
TkxColorDlgFrm::TkxColorDlgFrm(TComponent* owner) : TForm(owner) {}

// Black (0) until FormCreate has found ColorViewer.
TColor TkxColorDlgFrm::CurrentColor() const { return ColorViewer ? ColorViewer->Color() : 0; }

// The handlers below dereference these pointers unchecked, so this must have run before any of
// them fires.
void TkxColorDlgFrm::FormCreate(TObject*) {
  OKButton = Need<TkxButton>(this, u"OKButton");
  CancelButton = Need<TkxButton>(this, u"CancelButton");
  kxButton1 = Need<TkxButton>(this, u"kxButton1");
  ColorsPanel = Need<TkxPanel>(this, u"ColorsPanel");
  ColorViewer = Need<TkxPanel>(this, u"ColorViewer");
  OldColorViewer = Need<TkxPanel>(this, u"OldColorViewer");
  HEdit = Need<TkxTrackEdit>(this, u"HEdit");
  SEdit = Need<TkxTrackEdit>(this, u"SEdit");
  LEdit = Need<TkxTrackEdit>(this, u"LEdit");
  REdit = Need<TkxTrackEdit>(this, u"REdit");
  GEdit = Need<TkxTrackEdit>(this, u"GEdit");
  BEdit = Need<TkxTrackEdit>(this, u"BEdit");
  kxCustomColorGrid1 = Need<TkxCustomColorGrid>(this, u"kxCustomColorGrid1");
  kxColorGrid1 = Need<TkxColorGrid>(this, u"kxColorGrid1");
  kxLColorPicker1 = Need<TkxLColorPicker>(this, u"kxLColorPicker1");
  kxHSColorPicker1 = Need<TkxHSColorPicker>(this, u"kxHSColorPicker1");
  kxStyledForm1 = Need<TkxStyledForm>(this, u"kxStyledForm1");

  // The library's right-to-left mode (the style manager's RTLMode) turns the dialog around.
  if (StylingOptions.RTLMode) SetBiDiMode(bdRightToLeft);
  SetCaption(DlgCaptionColor);
  OKButton->SetCaption(DlgCaptionOK);
  CancelButton->SetCaption(DlgCaptionCancel);

  // R, G and B share one handler that reads all three edits, so a change to any one of them
  // rebuilds the whole colour; H and S do the same.
  const TNotifyEvent rgb(this, &TkxColorDlgFrm::RGBChange);
  REdit->SetOnChange(rgb);
  GEdit->SetOnChange(rgb);
  BEdit->SetOnChange(rgb);
  const TNotifyEvent hs(this, &TkxColorDlgFrm::HSChange);
  HEdit->SetOnChange(hs);
  SEdit->SetOnChange(hs);
  // L only moves the slider; the slider's own OnChange (LPickerChange) then updates the viewer and
  // the edits.
  LEdit->SetOnChange(TNotifyEvent(this, &TkxColorDlgFrm::LChange));
  kxHSColorPicker1->SetOnChange(TNotifyEvent(this, &TkxColorDlgFrm::HSPickerChange));
  kxLColorPicker1->SetOnChange(TNotifyEvent(this, &TkxColorDlgFrm::LPickerChange));
  const TNotifyEvent grid(this, &TkxColorDlgFrm::GridChange);
  kxColorGrid1->SetOnChange(grid);
  kxCustomColorGrid1->SetOnChange(grid);
}

void TkxColorDlgFrm::kxButton1Click(TObject*) { kxCustomColorGrid1->AddColor(CurrentColor()); }

void TkxColorDlgFrm::SetCurrent(TColor color) { ColorViewer->SetColor(color); }

// RGBStopCheck stays set while the three edits change, so any RGBChange they trigger returns
// instead of rebuilding a colour from partly updated values.
void TkxColorDlgFrm::SetRGBEdits(TColor color) {
  TFlagScope guard(RGBStopCheck);
  // ColorToRGB resolves system colours to plain RGB before the bytes are split out.
  const COLORREF rgb = ColorToRGB(color);
  REdit->SetValue(GetRValue(rgb));
  GEdit->SetValue(GetGValue(rgb));
  BEdit->SetValue(GetBValue(rgb));
}

void TkxColorDlgFrm::SetHSLEdits(TColor color) {
  TFlagScope guard(HSLStopCheck);
  int h = 0, s = 0, l = 0;
  ColorToHSL(color, h, s, l);
  HEdit->SetValue(h);
  SEdit->SetValue(s);
  LEdit->SetValue(l);
}

// The slider and the field take the colour, each unless it is the one reporting it.
void TkxColorDlgFrm::SetPickers(TColor color) {
  if (!LPickerStopCheck) {
    TFlagScope guard(LPickerStopCheck);
    kxLColorPicker1->SetSelectedColor(color);
  }
  if (!HSPickerStopCheck) {
    TFlagScope guard(HSPickerStopCheck);
    kxHSColorPicker1->SetSelectedColor(color);
  }
}

void TkxColorDlgFrm::RGBChange(TObject*) {
  if (RGBStopCheck) return;
  // Only the low eight bits of each edit value are used; for example, 300 gives 44.
  const TColor c = TColor(RGB(BYTE(REdit->Value()), BYTE(GEdit->Value()), BYTE(BEdit->Value())));
  SetCurrent(c);
  SetHSLEdits(c);
  SetPickers(c);
}

void TkxColorDlgFrm::HSChange(TObject*) {
  if (HSLStopCheck) return;
  // HSLToColor clamps S and L and wraps H, so out-of-range edit values still give a colour.
  const TColor c = HSLToColor(HEdit->Value(), SEdit->Value(), LEdit->Value());
  SetCurrent(c);
  SetRGBEdits(c);
  SetPickers(c);
}

void TkxColorDlgFrm::LChange(TObject*) {
  if (HSLStopCheck) return;
  kxLColorPicker1->SetLuminance(LEdit->Value());
}

// The field reports at its next paint. The slider is updated with LPickerStopCheck held, so its
// OnChange does not echo back; the field is not updated because it is the source.
void TkxColorDlgFrm::HSPickerChange(TObject*) {
  if (HSPickerStopCheck) return;
  const TColor c = kxHSColorPicker1->SelectedColor();
  SetCurrent(c);
  SetHSLEdits(c);
  SetRGBEdits(c);
  TFlagScope guard(LPickerStopCheck);
  kxLColorPicker1->SetSelectedColor(c);
}

void TkxColorDlgFrm::LPickerChange(TObject*) {
  if (LPickerStopCheck) return;
  // The field is left as it is here: the slider changes only the luminance.
  const TColor c = kxLColorPicker1->SelectedColor();
  SetCurrent(c);
  SetHSLEdits(c);
  SetRGBEdits(c);
}

// Both grids share this handler; a sender that is not a swatch grid is ignored.
void TkxColorDlgFrm::GridChange(TObject* sender) {
  auto* grid = dynamic_cast<TkxColorSwatchGrid*>(sender);
  if (!grid) return;
  const TColor c = grid->ColorValue();
  SetRGBEdits(c);
  SetCurrent(c);
  TFlagScope guard(HSLStopCheck);
  int h = 0, s = 0, l = 0;
  ColorToHSL(c, h, s, l);
  HEdit->SetValue(h);
  SEdit->SetValue(s);
  LEdit->SetValue(l);
  // Runs with HSLStopCheck still held, so HSL-edit handlers fired by the pickers' updates return
  // early.
  SetPickers(c);
}

// ---- TkxColorDialog --------------------------------------------------------------------------

TkxColorDialog::TkxColorDialog(TComponent* owner) : TComponent(owner) {}

bool TkxColorDialog::Execute() {
  // Fired before the form exists, so DlgFrm is still null inside the handler.
  FOnShow(this);
  std::unique_ptr<TkxColorDlgFrm> form(TCustomForm::Create<TkxColorDlgFrm>(Application));
  FDlgFrm = form.get();
  bool changed = false;
  bool completed = false;
  TModalResult result = mrNone;
  {
    // The form goes in every case; when something below fails, OnClose is raised before the
    // failure goes on (a second failure of that handler is dropped for the first).
    TFinally cleanup([&] {
      // Cleared before the form is freed, so DlgFrm never returns a freed form.
      FDlgFrm = nullptr;
      form.reset();
      if (completed) return;
      try {
        FOnClose(this);
      } catch (...) {
      }
    });
    if (!FStyleName.empty()) form->SetStyleName(FStyleName);
    // Walks every owned component at any depth, breadth first; the loop indexes because push_back
    // can reallocate the vector.
    std::vector<TComponent*> all{form.get()};
    for (size_t i = 0; i < all.size(); ++i) {
      for (int k = 0; k < all[i]->ComponentCount(); ++k) all.push_back(all[i]->Components(k));
      if (auto* b = dynamic_cast<TkxButton*>(all[i])) b->SetAnimation(FAnimationOnControls);
    }
    if (!FTitle.empty()) form->SetCaption(FTitle);
    form->OldColorViewer->SetColor(FColor);
    // The field's first paint and the grid's change bring the other controls along.
    form->kxHSColorPicker1->SetSelectedColor(FColor);
    form->kxColorGrid1->SetColorValue(FColor);
    form->kxCustomColorGrid1->CustomColorValues = CustomColors;
    result = form->ShowModal();
    if (result == mrOk) {
      CustomColors = form->kxCustomColorGrid1->CustomColorValues;
      const TColor current = form->CurrentColor();
      // OK without a new colour fires no OnChange.
      if (current != FColor) {
        FColor = current;
        changed = true;
      }
    }
    // Reached only after the results are taken, so a failure anywhere above leaves the cleanup to
    // raise OnClose.
    completed = true;
  }
  // On success, OnChange fires before OnClose, and both fire after the form is gone.
  if (changed) FOnChange(this);
  FOnClose(this);
  return result == mrOk;
}

// ---- class metadata --------------------------------------------------------------------------

const TClass TkxColorDlgFrm::Class =
    TClass::Define<TkxColorDlgFrm, TForm>(u"TkxColorDlgFrm", [](auto& c) {
      c.Method(u"FormCreate", &TkxColorDlgFrm::FormCreate);
      c.Method(u"kxButton1Click", &TkxColorDlgFrm::kxButton1Click);
    });

const TClass TkxColorDialog::Class =
    TClass::Define<TkxColorDialog, TComponent>(u"TkxColorDialog", [](auto& c) {
      using T = TkxColorDialog;
      c.Property(u"Title", &T::Title, &T::SetTitle);
      c.Property(u"Scaled", &T::Scaled, &T::SetScaled).Default(true);
      c.Property(u"StyleName", &T::StyleName, &T::SetStyleName);
      c.Property(u"AnimationOnControls", &T::AnimationOnControls, &T::SetAnimationOnControls)
          .Default(false);
      c.Property(u"Color", &T::Color, &T::SetColor).Idents(u"TColor").Default(0);
      c.Property(u"OnShow", &T::FOnShow);
      c.Property(u"OnClose", &T::FOnClose);
      c.Property(u"OnChange", &T::FOnChange);
    });

void RegisterKxColorDialogClasses() {
  // The static initialiser runs the registration once, however often this is called.
  static const bool done = [] {
    RegisterKxColorControlClasses();
    InitializeStyledForm();
    RegisterClasses({&TkxColorDlgFrm::Class, &TkxColorDialog::Class});
    return true;
  }();
  (void)done;
}

void InitializeColorDialog() { RegisterKxColorDialogClasses(); }

}  // namespace kx
