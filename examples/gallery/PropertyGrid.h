// The gallery's property grid: a column of the host's own standard controls (a combo box to
// pick a control of the page, an edit for its caption, check boxes for Enabled and the glow,
// a combo box of its style kinds) that edits the selected control through its published
// properties. Any control works: what a class does not publish is shown disabled.
#pragma once
#include <vector>

#include "kexora/kexora.h"

namespace gallery {

// Reading and writing the few properties the grid edits, by their published names, so that
// one grid serves every class of the library and of the host.
namespace props {

// The published text of a control: "Caption" when it has one, else "Text" (edits), else none.
const vcl::TPropInfo* CaptionProp(vcl::TControl* control);
// The control's glow options: the published "GlowEffect" (or the caption's or tabs' glow) when
// it has an "Enabled" switch; nullptr when the class has no glow.
vcl::TPersistent* GlowOptions(vcl::TControl* control);
// The names of the values of the control's published "StyleKind", empty when it has none.
std::vector<vcl::String> StyleKinds(vcl::TControl* control);
// The ordinal of its StyleKind (-1 when it has none).
int StyleKind(vcl::TControl* control);
// Sets its StyleKind by ordinal; an ordinal outside the enumeration changes nothing.
void SetStyleKind(vcl::TControl* control, int ordinal);

}  // namespace props

class TPropertyGrid : public vcl::TPanel {
 public:
  // Lays the grid's editors out in a column; the panel's width is the column's.
  explicit TPropertyGrid(vcl::TComponent* owner);

  // The controls the grid offers: a page's controls that have a name. Selects the first one
  // that has style kinds (else the first).
  void SetTargets(const std::vector<vcl::TControl*>& controls);
  // Edits `control` (one of the targets; nullptr: nothing, every editor disabled).
  void Select(vcl::TControl* control);
  vcl::TControl* Selected() const { return FSelected; }

  // The editors, for the application's keyboard and for tests.
  vcl::TComboBox* ControlBox() const { return FControlBox; }
  vcl::TEdit* CaptionEdit() const { return FCaptionEdit; }
  vcl::TCheckBox* EnabledBox() const { return FEnabledBox; }
  vcl::TComboBox* StyleKindBox() const { return FStyleKindBox; }
  vcl::TCheckBox* GlowBox() const { return FGlowBox; }

 protected:
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

 private:
  // Shows the selected control's values in the editors (without writing them back).
  void Refresh();
  vcl::TLabel* AddLabel(vcl::StringView caption, int top);

  std::vector<vcl::TControl*> FTargets;
  vcl::TControl* FSelected = nullptr;
  bool FRefreshing = false;  // the editors' events write nothing while they are being filled
  vcl::TComboBox* FControlBox = nullptr;
  vcl::TEdit* FCaptionEdit = nullptr;
  vcl::TCheckBox* FEnabledBox = nullptr;
  vcl::TComboBox* FStyleKindBox = nullptr;
  vcl::TCheckBox* FGlowBox = nullptr;
};

}  // namespace gallery
