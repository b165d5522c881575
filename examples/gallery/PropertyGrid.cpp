// The gallery's property grid (see PropertyGrid.h).
#include "PropertyGrid.h"

#include <algorithm>

using namespace vcl;

namespace gallery {

namespace props {

// Finds the property a control's text is edited through: Caption first, then Text. Each must be a
// string property with a setter. A control with neither gives nullptr, and Refresh then empties
// and disables the caption edit.
const TPropInfo* CaptionProp(TControl* control) {
  for (StringView name : {u"Caption", u"Text"}) {
    const TPropInfo* p = GetPropInfo(control->ClassType(), name);
    if (p && p->Kind == pkString && p->Set) return p;
  }
  return nullptr;
}

// Returns the first of GlowEffect, CaptionGlowEffect and TabGlowEffect that is a persistent
// property whose object, read through its getter, has an Enabled property. It gives nullptr when
// none qualifies, and the glow box is then disabled.
TPersistent* GlowOptions(TControl* control) {
  for (StringView name : {u"GlowEffect", u"CaptionGlowEffect", u"TabGlowEffect"}) {
    const TPropInfo* p = GetPropInfo(control->ClassType(), name);
    if (!p || p->Kind != pkPersistent) continue;
    auto* options = dynamic_cast<TPersistent*>(std::get<TObject*>(p->Get(control)));
    if (options && GetPropInfo(options->ClassType(), u"Enabled")) return options;
  }
  return nullptr;
}

namespace {
// A StyleKind property counts only as a settable enumeration with a known type. Because the three
// helpers below all go through this check, they agree on whether a control has style kinds.
const TPropInfo* StyleKindProp(TControl* control) {
  const TPropInfo* p = GetPropInfo(control->ClassType(), u"StyleKind");
  return p && p->Kind == pkEnumeration && p->EnumType && p->Set ? p : nullptr;
}
}  // namespace

// Names come in ordinal order, so an item's index in the style-kind box is its ordinal. The list
// is empty when the control has no usable StyleKind.
std::vector<String> StyleKinds(TControl* control) {
  std::vector<String> names;
  if (const TPropInfo* p = StyleKindProp(control))
    for (int i = 0; i < p->EnumType->Count(); ++i) names.push_back(p->EnumType->Name(i));
  return names;
}

// -1 means the control has no style kind. SetTargets tests for it, and Refresh passes it to the
// combo, where it selects nothing.
int StyleKind(TControl* control) {
  const TPropInfo* p = StyleKindProp(control);
  return p ? static_cast<int>(std::get<Int64>(p->Get(control))) : -1;
}

// Out-of-range ordinals are ignored, including the -1 an empty selection reports.
void SetStyleKind(TControl* control, int ordinal) {
  const TPropInfo* p = StyleKindProp(control);
  if (p && ordinal >= 0 && ordinal < p->EnumType->Count()) p->Set(control, Int64(ordinal));
}

}  // namespace props

// ---- the grid ----------------------------------------------------------------------------------

namespace {
// The column's geometry at 96 DPI; the form scales it with everything else.
constexpr int Margin = 8, ColumnWidth = 190, EditWidth = ColumnWidth - 2 * Margin, Row = 48;
}  // namespace

// Lays the column out from top to bottom. Each label-and-editor pair adds Row (48), and the
// unlabelled Enabled box adds 28. For example, the style-kind label sits at 8 + 48 + 48 + 28 =
// 132.
TPropertyGrid::TPropertyGrid(TComponent* owner) : TPanel(owner) {
  SetWidth(ColumnWidth);
  SetBevelOuter(bvNone);
  SetShowCaption(false);

  int top = Margin;
  TLabel* controlLabel = AddLabel(u"C&ontrol", top);
  FControlBox = new TComboBox(this);
  FControlBox->SetParent(this);
  FControlBox->SetStyle(csDropDownList);
  FControlBox->SetBounds(Margin, top + 16, EditWidth, 21);
  FControlBox->SetDropDownCount(16);
  // Every handler returns early while FRefreshing is set. Refresh fills the editors itself, and
  // without this their change events would write those values straight back into the control.
  FControlBox->SetOnChange([this](TObject*) {
    const int i = FControlBox->ItemIndex();
    if (!FRefreshing && i >= 0 && i < static_cast<int>(FTargets.size())) Select(FTargets[i]);
  });

  top += Row;
  TLabel* captionLabel = AddLabel(u"C&aption", top);
  FCaptionEdit = new TEdit(this);
  FCaptionEdit->SetParent(this);
  FCaptionEdit->SetBounds(Margin, top + 16, EditWidth, 21);
  FCaptionEdit->SetOnChange([this](TObject*) {
    if (FRefreshing || !FSelected) return;
    // Each change to the edit's text is written to the control at once.
    if (const TPropInfo* p = props::CaptionProp(FSelected)) p->Set(FSelected, FCaptionEdit->Text());
  });

  top += Row;
  FEnabledBox = new TCheckBox(this);
  FEnabledBox->SetParent(this);
  FEnabledBox->SetBounds(Margin, top, EditWidth, 17);
  FEnabledBox->SetCaption(u"&Enabled");
  FEnabledBox->SetOnClick([this](TObject*) {
    if (!FRefreshing && FSelected) FSelected->SetEnabled(FEnabledBox->Checked());
  });

  top += 28;
  TLabel* kindLabel = AddLabel(u"Style &kind", top);
  FStyleKindBox = new TComboBox(this);
  FStyleKindBox->SetParent(this);
  FStyleKindBox->SetStyle(csDropDownList);
  FStyleKindBox->SetBounds(Margin, top + 16, EditWidth, 21);
  FStyleKindBox->SetDropDownCount(16);
  FStyleKindBox->SetOnChange([this](TObject*) {
    if (!FRefreshing && FSelected) props::SetStyleKind(FSelected, FStyleKindBox->ItemIndex());
  });

  top += Row;
  FGlowBox = new TCheckBox(this);
  FGlowBox->SetParent(this);
  FGlowBox->SetBounds(Margin, top, EditWidth, 17);
  FGlowBox->SetCaption(u"&Glow");
  FGlowBox->SetOnClick([this](TObject*) {
    if (FRefreshing || !FSelected) return;
    if (TPersistent* glow = props::GlowOptions(FSelected))
      SetPropValue(glow, u"Enabled", Int64(FGlowBox->Checked()));
    FSelected->Invalidate();
  });
  // Alt + the underlined letter reaches each editor.
  controlLabel->SetFocusControl(FControlBox);
  captionLabel->SetFocusControl(FCaptionEdit);
  kindLabel->SetFocusControl(FStyleKindBox);
  // Starts with no selection, so every editor is empty and disabled.
  Select(nullptr);
}

TLabel* TPropertyGrid::AddLabel(StringView caption, int top) {
  auto* label = new TLabel(this);
  label->SetParent(this);
  label->SetBounds(Margin, top, EditWidth, 14);
  label->SetCaption(caption);
  return label;
}

void TPropertyGrid::SetTargets(const std::vector<TControl*>& controls) {
  // Stops the free notifications from the old targets and requests them on the new ones.
  // Notification then hears when a listed control is destroyed, so FTargets and FSelected never
  // keep a pointer to it.
  for (TControl* c : FTargets) c->RemoveFreeNotification(this);
  FTargets = controls;
  FSelected = nullptr;
  // The box is rebuilt under FRefreshing, so adding items cannot trigger a selection halfway
  // through.
  FRefreshing = true;
  FControlBox->Items()->Clear();
  for (TControl* c : FTargets) {
    c->FreeNotification(this);
    FControlBox->Items()->Add(c->Name() + u": " + String(c->ClassType()->ClassName()));
  }
  FRefreshing = false;
  // The first control with style kinds shows the most; a page without one, its first control.
  const auto kinds = std::find_if(FTargets.begin(), FTargets.end(),
                                  [](TControl* c) { return props::StyleKind(c) >= 0; });
  // Example: with targets Label1 and Button1, where only Button1 has StyleKind, Button1 is
  // selected. With no targets, nothing is selected.
  Select(kinds != FTargets.end() ? *kinds : FTargets.empty() ? nullptr : FTargets.front());
}

void TPropertyGrid::Select(TControl* control) {
  // A control that is not among the targets is treated as no selection.
  if (control && std::find(FTargets.begin(), FTargets.end(), control) == FTargets.end()) control = nullptr;
  FSelected = control;
  Refresh();
}

void TPropertyGrid::Refresh() {
  FRefreshing = true;
  TFinally done([this] { FRefreshing = false; });
  TControl* c = FSelected;
  const auto at = std::find(FTargets.begin(), FTargets.end(), c);
  // c is either null or one of the targets, so `at` is valid whenever it is used.
  FControlBox->SetItemIndex(c ? static_cast<int>(at - FTargets.begin()) : -1);

  const TPropInfo* caption = c ? props::CaptionProp(c) : nullptr;
  FCaptionEdit->SetText(caption ? std::get<String>(caption->Get(c)) : String());
  FCaptionEdit->SetEnabled(caption != nullptr);

  FEnabledBox->SetChecked(c && c->Enabled());
  FEnabledBox->SetEnabled(c != nullptr);

  // The kind list is refilled on every refresh, because each control has its own enumeration.
  FStyleKindBox->Items()->Clear();
  if (c)
    for (const String& kind : props::StyleKinds(c)) FStyleKindBox->Items()->Add(kind);
  FStyleKindBox->SetItemIndex(c ? props::StyleKind(c) : -1);
  FStyleKindBox->SetEnabled(FStyleKindBox->Items()->Count() > 0);

  TPersistent* glow = c ? props::GlowOptions(c) : nullptr;
  FGlowBox->SetChecked(glow && std::get<Int64>(GetPropValue(glow, u"Enabled")) != 0);
  FGlowBox->SetEnabled(glow != nullptr);
}

void TPropertyGrid::Notification(TComponent* component, TOperation operation) {
  TPanel::Notification(component, operation);
  if (operation != opRemove) return;
  // Removal of any component other than a target is ignored.
  const auto at = std::find(FTargets.begin(), FTargets.end(), component);
  if (at == FTargets.end()) return;
  const int index = static_cast<int>(at - FTargets.begin());
  FTargets.erase(at);
  if (FSelected == component) FSelected = nullptr;
  // While the grid itself is being destroyed, it only forgets the target and leaves its editors
  // untouched.
  if (ComponentState().Contains(csDestroying)) return;
  FRefreshing = true;
  // The control box's items run parallel to FTargets, so deleting the same index keeps the two
  // aligned. Refresh then redraws the editors for the remaining selection.
  FControlBox->Items()->Delete(index);
  FRefreshing = false;
  Refresh();
}

}  // namespace gallery
