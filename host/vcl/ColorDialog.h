// TColorDialog: the host's modal colour dialog in the system look, built from host controls:
// 48 basic colours, 16 custom colours, red, green and blue entry, a preview and "Add to
// Custom Colors". The swatch grids take the focus and move their selection with the arrows.
#pragma once
#include <array>
#include <memory>

#include "host/classes/Component.h"
#include "host/gdi/Types.h"

namespace vcl {

class TStrings;
class TForm;

class TColorDialog : public TComponent {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  explicit TColorDialog(TComponent* owner);
  ~TColorDialog() override;

  TColor Color() const { return FColor; }
  void SetColor(TColor value) { FColor = value; }
  // Up to 16 lines "ColorA=RRGGBB" .. "ColorP=RRGGBB" (hex, "FFFFFFFF" for an empty slot);
  // unreadable lines leave their slot empty. Execute writes all 16 back after OK.
  TStrings* CustomColors() const { return FCustomColors.get(); }
  void SetCustomColors(TStrings* value);

  // Shows the dialog modally; true when it was closed with OK (Color then holds the choice).
  bool Execute();
  // The dialog's form while Execute runs, else nullptr.
  TForm* DialogForm() const { return FForm; }

  // The basic colours, row by row, eight to a row.
  static const std::array<TColor, 48> BasicColors;

 private:
  TColor FColor = 0;
  std::unique_ptr<TStrings> FCustomColors;
  TForm* FForm = nullptr;
};

// Registers TColorDialog for window descriptions (part of RegisterStdControlClasses).
void RegisterColorDialogClasses();

}  // namespace vcl
