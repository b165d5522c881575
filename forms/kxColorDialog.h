// The colour dialog: the form TkxColorDlgFrm, read from its stored description (the resource
// TKXCOLORDLGFRM), which keeps its colour controls, edits and viewers in step, and the
// component TkxColorDialog that shows it modally and returns the chosen colour.
#pragma once
#include "forms/kxColorControls.h"
#include "host/vcl/Forms.h"

namespace kx {

class TkxButton;
class TkxLabel;
class TkxTrackEdit;
class TkxStyledForm;

// The colour dialog's form (see the file comment); TkxColorDialog makes and shows it.
class TkxColorDlgFrm : public vcl::TForm {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // An empty form; TCustomForm::Create<TkxColorDlgFrm> reads it from its stored description.
  explicit TkxColorDlgFrm(vcl::TComponent* owner);

  // The components of the stored description.
  ///@{
  TkxButton* OKButton = nullptr;
  TkxButton* CancelButton = nullptr;
  TkxButton* kxButton1 = nullptr;
  TkxPanel* ColorsPanel = nullptr;
  TkxPanel* ColorViewer = nullptr;
  TkxPanel* OldColorViewer = nullptr;
  TkxTrackEdit* HEdit = nullptr;
  TkxTrackEdit* SEdit = nullptr;
  TkxTrackEdit* LEdit = nullptr;
  TkxTrackEdit* REdit = nullptr;
  TkxTrackEdit* GEdit = nullptr;
  TkxTrackEdit* BEdit = nullptr;
  TkxCustomColorGrid* kxCustomColorGrid1 = nullptr;
  TkxColorGrid* kxColorGrid1 = nullptr;
  TkxLColorPicker* kxLColorPicker1 = nullptr;
  TkxHSColorPicker* kxHSColorPicker1 = nullptr;
  TkxStyledForm* kxStyledForm1 = nullptr;
  ///@}

  // The colour the dialog shows as current (ColorViewer's colour).
  vcl::TColor CurrentColor() const;

  // Finds the described components (a missing one raises an error naming it) and wires their
  // events.
  void FormCreate(vcl::TObject* sender);
  // "Add to custom colours": stores the current colour in the user slots.
  void kxButton1Click(vcl::TObject* sender);

 protected:
  // Each set while the dialog itself updates the corresponding controls.
  bool RGBStopCheck = false;
  bool HSLStopCheck = false;
  bool HSPickerStopCheck = false;
  bool LPickerStopCheck = false;

 private:
  void RGBChange(vcl::TObject* sender);
  void HSChange(vcl::TObject* sender);
  void LChange(vcl::TObject* sender);
  void HSPickerChange(vcl::TObject* sender);
  void LPickerChange(vcl::TObject* sender);
  void GridChange(vcl::TObject* sender);

  void SetCurrent(vcl::TColor color);
  void SetRGBEdits(vcl::TColor color);
  void SetHSLEdits(vcl::TColor color);
  void SetPickers(vcl::TColor color);
};

// A colour dialog: Execute shows the styled dialog modally with Color as the old and the current
// colour, and on OK takes the chosen colour into Color and the user slots into CustomColors.
class TkxColorDialog : public vcl::TComponent {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // A dialog with black as Color and empty user slots.
  explicit TkxColorDialog(vcl::TComponent* owner);

  // Shows the dialog modally; true when the user closed it with OK.
  bool Execute();

  // The dialog's caption; empty (the default) keeps the stored one.
  const vcl::String& Title() const { return FTitle; }
  void SetTitle(const vcl::String& v) { FTitle = v; }
  // Kept for window descriptions; the dialog always follows the density. Default true.
  bool Scaled() const { return FScaled; }
  void SetScaled(bool v) { FScaled = v; }
  // A style for the dialog alone; empty (the default) takes the application style.
  const vcl::String& StyleName() const { return FStyleName; }
  void SetStyleName(const vcl::String& v) { FStyleName = v; }
  // Animates the dialog's buttons. Default false.
  bool AnimationOnControls() const { return FAnimationOnControls; }
  void SetAnimationOnControls(bool v) { FAnimationOnControls = v; }
  // The colour shown when the dialog opens, and the chosen one after OK.
  vcl::TColor Color() const { return FColor; }
  void SetColor(vcl::TColor v) { FColor = v; }
  // The form while the dialog is shown, else nullptr.
  TkxColorDlgFrm* DlgFrm() const { return FDlgFrm; }

  // The twelve user colour slots, shown by the dialog and taken back after OK.
  TkxCustomColorValues CustomColors;
  // Fired when Execute starts, after OK changed Color, and when the dialog closed (also when
  // showing failed).
  ///@{
  vcl::TNotifyEvent FOnShow;
  vcl::TNotifyEvent FOnClose;
  vcl::TNotifyEvent FOnChange;
  ///@}

 private:
  vcl::String FTitle;
  vcl::TColor FColor = 0;
  TkxColorDlgFrm* FDlgFrm = nullptr;
  bool FScaled = true;
  bool FAnimationOnControls = false;
  vcl::String FStyleName;
};

// Registers the dialog's classes for window descriptions; InitializeColorDialog calls it.
void RegisterKxColorDialogClasses();
void InitializeColorDialog();

}  // namespace kx
