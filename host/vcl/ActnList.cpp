// The action model: actions, action lists, the links of controls, TControl's side of the
// link, and the classes' metadata for window descriptions.
#include "host/vcl/ActnList.h"

#include <algorithm>

#include "host/classes/StringList.h"
#include "host/classes/TypInfo.h"
#include "host/graphics/ImgList.h"
#include "host/rtl/NumFormat.h"
#include "host/vcl/Controls.h"
#include "host/vcl/Forms.h"
#include "host/vcl/Menus.h"

namespace vcl {

namespace {

// Sets a component as the one executing an action for the length of a call.
class TActionComponentScope {
 public:
  // Saves the action's current component so that nested executions each restore the one they
  // found.
  TActionComponentScope(TBasicAction* action, TComponent* component)
      : FAction(action), FSaved(action->ActionComponent()) {
    action->SetActionComponent(component);
  }
  // Restores the saved component even when Execute throws.
  ~TActionComponentScope() { FAction->SetActionComponent(FSaved); }
  // A copy would restore the same saved component twice.
  TActionComponentScope(const TActionComponentScope&) = delete;
  TActionComponentScope& operator=(const TActionComponentScope&) = delete;

 private:
  TBasicAction* FAction;
  TComponent* FSaved;
};

}  // namespace

// ---- TBasicAction ------------------------------------------------------------------------------

TBasicAction::TBasicAction(TComponent* owner) : TComponent(owner) {}

TBasicAction::~TBasicAction() {
  // Releases the free notification held on the executing component.
  SetActionComponent(nullptr);
  // Each link leaves first, so no client is left holding the action while it goes.
  while (!FClients.empty()) {
    // The link is popped, and its action cleared, before ActionFreed. The link's destructor then
    // does not unregister from a dying action, and a link deleted by ActionFreed is no longer in
    // FClients.
    TBasicActionLink* link = FClients.back();
    FClients.pop_back();
    link->FAction = nullptr;
    link->ActionFreed();  // may free the link
  }
}

// Returns true only when an OnExecute handler ran.
bool TBasicAction::Execute() {
  if (!FOnExecute) return false;
  FOnExecute(this);
  return true;
}

bool TBasicAction::Update() {
  if (!OnUpdate) return false;
  OnUpdate(this);
  return true;
}

void TBasicAction::SetActionComponent(TComponent* v) {
  if (FActionComponent == v) return;
  // The old component's notification is dropped, so it no longer reports its freeing to this
  // action.
  if (FActionComponent) FActionComponent->RemoveFreeNotification(this);
  FActionComponent = v;
  if (FActionComponent) FActionComponent->FreeNotification(this);
}

TBasicActionLink* TBasicAction::Clients(int index) const {
  // For example, index 3 with three clients throws EListError.
  if (index < 0 || index >= ClientCount())
    throw EListError(u"Action '" + Name() + u"': client index " + IntToStr(index) +
                     u" out of bounds");
  return FClients[size_t(index)];
}

void TBasicAction::RegisterChanges(TBasicActionLink* link) {
  // Null and already registered links are ignored, so a link appears in the list at most once.
  if (link && std::find(FClients.begin(), FClients.end(), link) == FClients.end())
    FClients.push_back(link);
}

void TBasicAction::UnRegisterChanges(TBasicActionLink* link) {
  std::erase(FClients, link);
}

void TBasicAction::SetOnExecute(const TNotifyEvent& e) {
  if (FOnExecute == e) return;
  FOnExecute = e;
  Change();
}

void TBasicAction::Change() {
  FOnChange(this);
  // Iterates a copy because a link's Change can register or unregister links. Each link is checked
  // against the live list, so one removed during the loop is skipped.
  for (TBasicActionLink* link : ClientsCopy())
    if (std::find(FClients.begin(), FClients.end(), link) != FClients.end()) link->Change();
}

void TBasicAction::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // Only cleared, without RemoveFreeNotification, because the component is already going.
  if (operation == opRemove && component == FActionComponent) FActionComponent = nullptr;
}

// ---- TContainedAction --------------------------------------------------------------------------

TContainedAction::TContainedAction(TComponent* owner) : TBasicAction(owner) {}

// Leaves the list, so the list never holds a pointer to a destroyed action.
TContainedAction::~TContainedAction() { SetActionList(nullptr); }

void TContainedAction::SetActionList(TCustomActionList* list) {
  if (FActionList == list) return;
  if (FActionList) std::erase(FActionList->FActions, this);
  FActionList = list;
  // A newly set list gets the action at its end.
  if (FActionList) FActionList->FActions.push_back(this);
}

int TContainedAction::Index() const { return FActionList ? FActionList->IndexOf(this) : -1; }

void TContainedAction::SetIndex(int index) {
  if (!FActionList) return;
  auto& list = FActionList->FActions;
  // The index is clamped before the removal; the action is in the list, so the size is at least 1.
  // For example, with [a,b,c] and a moved to 9: clamped to 2, erase gives [b,c], insert at 2 gives
  // [b,c,a].
  index = std::clamp(index, 0, int(list.size()) - 1);
  std::erase(list, this);
  list.insert(list.begin() + index, this);
}

void TContainedAction::SetCategory(StringView v) {
  if (FCategory == v) return;
  FCategory = String(v);
  Change();
}

bool TContainedAction::Execute() {
  // The list's OnExecute gets the first chance; when it reports handled, the action's own handler
  // does not run.
  if (FActionList && FActionList->ExecuteAction(this)) return true;
  return TBasicAction::Execute();
}

bool TContainedAction::Update() {
  // Same order for updates: the list's OnUpdate first, then the action's.
  if (FActionList && FActionList->UpdateAction(this)) return true;
  return TBasicAction::Update();
}

TComponent* TContainedAction::GetParentComponent() const { return FActionList; }

void TContainedAction::SetParentComponent(TComponent* value) {
  // Null is allowed and removes the action from its list; anything other than an action list
  // throws.
  if (value && !dynamic_cast<TCustomActionList*>(value))
    throw EInvalidOperation(u"Action '" + Name() + u"' cannot be placed in " +
                            String(value->ClassName()) + u" '" + value->Name() +
                            u"': actions go into action lists");
  SetActionList(static_cast<TCustomActionList*>(value));
}

// ---- TCustomAction -----------------------------------------------------------------------------

TCustomAction::TCustomAction(TComponent* owner) : TContainedAction(owner) {}
TCustomAction::~TCustomAction() = default;

bool TCustomAction::Execute() {
  // Update runs first so that Enabled is current for the check.
  Update();
  if (!FEnabled) return false;
  // A grouped action always ends checked, as a radio item; an ungrouped one toggles. For example,
  // group 1 and checked stays checked, while group 0 and checked becomes unchecked.
  if (FAutoCheck) SetChecked(FGroupIndex > 0 || !FChecked);
  return TContainedAction::Execute();
}

void TCustomAction::SetChecked(bool v) {
  if (FChecked == v) return;
  // The links run before FChecked changes, because each link compares its client's value with the
  // action's old value to decide whether the client still follows.
  for (TBasicActionLink* link : ClientsCopy()) link->SetChecked(v);
  FChecked = v;
  Change();
  // Only checking clears the group; unchecking leaves the others as they are.
  if (v) ClearGroup();
}

void TCustomAction::ClearGroup() {
  // Group 0 means no group, and without a list there are no other actions to clear.
  if (FGroupIndex <= 0 || !ActionList()) return;
  for (int i = 0; i < ActionList()->ActionCount(); ++i)
    if (auto* other = dynamic_cast<TCustomAction*>(ActionList()->Actions(i));
        other && other != this && other->FGroupIndex == FGroupIndex)
      other->SetChecked(false);
}

void TCustomAction::SetGroupIndex(int v) {
  // Negative values become 0, that is, no group.
  v = std::max(0, v);
  if (FGroupIndex == v) return;
  FGroupIndex = v;
  // Joining a group while checked unchecks the group's other actions.
  if (FChecked) ClearGroup();
  Change();
}

TStrings* TCustomAction::SecondaryShortCuts() const {
  if (!FSecondaryShortCuts) {
    // Created lazily, even from this const getter, through const_cast.
    auto& list = const_cast<std::unique_ptr<TStringList>&>(FSecondaryShortCuts);
    list = std::make_unique<TStringList>();
  }
  return FSecondaryShortCuts.get();
}

void TCustomAction::SetSecondaryShortCuts(TStrings* v) { SecondaryShortCuts()->Assign(v); }

bool TCustomAction::HasShortCut(Word shortCut) const {
  // Zero means no shortcut, so it never matches, not even an unset FShortCut.
  if (shortCut == 0) return false;
  if (FShortCut == shortCut) return true;
  if (FSecondaryShortCuts)
    for (int i = 0; i < FSecondaryShortCuts->Count(); ++i)
      if (TextToShortCut(FSecondaryShortCuts->Strings(i)) == shortCut) return true;
  return false;
}

void TCustomAction::SetShortCut(Word v) {
  if (FShortCut == v) return;
  FShortCut = v;
  Change();
}

void TCustomAction::SetCaption(StringView v) {
  if (FCaption == v) return;
  for (TBasicActionLink* link : ClientsCopy()) link->SetCaption(v);
  FCaption = String(v);
  Change();
}

void TCustomAction::SetEnabled(bool v) {
  if (FEnabled == v) return;
  for (TBasicActionLink* link : ClientsCopy()) link->SetEnabled(v);
  FEnabled = v;
  Change();
}

void TCustomAction::SetHint(StringView v) {
  if (FHint == v) return;
  for (TBasicActionLink* link : ClientsCopy()) link->SetHint(v);
  FHint = String(v);
  Change();
}

void TCustomAction::SetImageIndex(int v) {
  // Values below -1 become -1, that is, no image.
  if (v < -1) v = -1;
  if (FImageIndex == v) return;
  for (TBasicActionLink* link : ClientsCopy()) link->SetImageIndex(v);
  FImageIndex = v;
  Change();
}

void TCustomAction::SetVisible(bool v) {
  if (FVisible == v) return;
  for (TBasicActionLink* link : ClientsCopy()) link->SetVisible(v);
  FVisible = v;
  Change();
}

TCustomImageList* TCustomAction::Images() const {
  return ActionList() ? ActionList()->Images() : nullptr;
}

// ---- TCustomActionList -------------------------------------------------------------------------

TCustomActionList::TCustomActionList(TComponent* owner) : TComponent(owner) {
  // The list owns its change link; the link reports image list changes to ImageListChange.
  FImageChangeLink = new TChangeLink;
  FImageChangeLink->SetOnChange(TNotifyEvent(this, &TCustomActionList::ImageListChange));
}

TCustomActionList::~TCustomActionList() {
  SetImages(nullptr);
  // SetImages(nullptr) unhooks the change link before the link is deleted. Each action deleted
  // next removes itself from FActions in ~TContainedAction, which is what shrinks the list and
  // ends the loop.
  delete FImageChangeLink;
  // The list's actions go with it (whoever owns them).
  while (!FActions.empty()) delete FActions.back();
}

TContainedAction* TCustomActionList::Actions(int index) const {
  // For example, index 5 in a list of 5 actions throws, naming the count.
  if (index < 0 || index >= ActionCount())
    throw EListError(u"Action list '" + Name() + u"': action index " + IntToStr(index) +
                     u" out of bounds (" + IntToStr(ActionCount()) + u" actions)");
  return FActions[size_t(index)];
}

int TCustomActionList::IndexOf(const TContainedAction* action) const {
  auto it = std::find(FActions.begin(), FActions.end(), action);
  return it == FActions.end() ? -1 : int(it - FActions.begin());
}

TContainedAction* TCustomActionList::FindAction(StringView name) const {
  // An empty name never matches.
  if (name.empty()) return nullptr;
  for (TContainedAction* a : FActions)
    if (detail::SameTextIgnoreCase(a->Name(), name)) return a;
  return nullptr;
}

bool TCustomActionList::ExecuteAction(TBasicAction* action) {
  bool handled = false;
  // The result is false unless the handler sets handled.
  OnExecute(action, handled);
  return handled;
}

bool TCustomActionList::UpdateAction(TBasicAction* action) {
  bool handled = false;
  OnUpdate(action, handled);
  return handled;
}

bool TCustomActionList::IsShortCut(Word key, TShiftState shift) {
  const Word wanted = ShortCut(key, shift);
  // A zero key, or a combination that ShortCut turns into zero, matches nothing.
  if (!key || !wanted) return false;
  // Iterates a copy because executing an action can change the list; IndexOf skips actions removed
  // in the meantime.
  for (TContainedAction* a : std::vector<TContainedAction*>(FActions)) {
    auto* ca = dynamic_cast<TCustomAction*>(a);
    if (!ca || IndexOf(ca) < 0 || !ca->HasShortCut(wanted)) continue;
    // Update runs before Enabled and Visible are read, so their current values decide.
    ca->Update();
    // A disabled or hidden action lets the key go on to the control.
    if (!ca->Enabled() || !ca->Visible()) return false;
    ca->Execute();
    // The first matching action consumes the key; later actions with the same shortcut do not run.
    return true;
  }
  return false;
}

void TCustomActionList::SetImages(TCustomImageList* v) {
  // ReplaceImageList returns false when nothing changed, and then no Change follows.
  if (!ReplaceImageList(FImages, v, FImageChangeLink, this)) return;
  Change();
}

void TCustomActionList::ImageListChange(TObject* sender) {
  // Changes reported by any image list other than FImages are ignored.
  if (sender == FImages) Change();
}

void TCustomActionList::Change() {
  // Skipped while the list is being destroyed and its actions deleted.
  if (ComponentState().Contains(csDestroying)) return;
  FOnChange(this);
  for (TContainedAction* a : std::vector<TContainedAction*>(FActions))
    if (IndexOf(a) >= 0) a->Change();
}

void TCustomActionList::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == FImages) {
    // Only cleared, because the image list is already going.
    FImages = nullptr;
    Change();
  }
}

void TCustomActionList::GetChildren(const TGetChildProc& proc, TComponent* root) {
  // Only actions owned by root are reported as children.
  for (TContainedAction* a : std::vector<TContainedAction*>(FActions))
    if (a->Owner() == root) proc(a);
}

void TCustomActionList::SetChildOrder(TComponent* child, int order) {
  auto* a = dynamic_cast<TContainedAction*>(child);
  // A child that is not an action of this list is ignored.
  if (a && a->ActionList() == this) a->SetIndex(order);
}

// ---- links -------------------------------------------------------------------------------------

TBasicActionLink::~TBasicActionLink() {
  // Unregisters so that the action never calls back into a destroyed link.
  if (FAction) FAction->UnRegisterChanges(this);
}

void TBasicActionLink::SetAction(TBasicAction* v) {
  if (FAction == v) return;
  // Leaves the old action's client list before joining the new one.
  if (FAction) FAction->UnRegisterChanges(this);
  FAction = v;
  if (FAction) FAction->RegisterChanges(this);
}

bool TBasicActionLink::Execute(TComponent* component) {
  if (!FAction) return false;
  // The component counts as executing the action only for the length of this call.
  TActionComponentScope scope(FAction, component);
  return FAction->Execute();
}

void TBasicActionLink::Change() {
  if (FAction) FOnChange(FAction);
}

TControlActionLink::TControlActionLink(TControl* client) : FClient(client) {}

TCustomAction* TControlActionLink::CustomAction() const {
  return dynamic_cast<TCustomAction*>(FAction);
}

bool TControlActionLink::IsCaptionLinked() const {
  TCustomAction* a = CustomAction();
  // The client follows the action only while their values are equal. For example, with the
  // action's caption "Open", a control showing "Open" takes a new caption, but one showing "Load"
  // keeps it.
  return a && FClient->Caption() == a->Caption();
}

bool TControlActionLink::IsEnabledLinked() const {
  TCustomAction* a = CustomAction();
  return a && FClient->Enabled() == a->Enabled();
}

bool TControlActionLink::IsHintLinked() const {
  TCustomAction* a = CustomAction();
  return a && FClient->Hint() == a->Hint();
}

bool TControlActionLink::IsVisibleLinked() const {
  TCustomAction* a = CustomAction();
  return a && FClient->Visible() == a->Visible();
}

bool TControlActionLink::IsOnExecuteLinked(const TNotifyEvent& handler) const {
  // True when the handler passed in is the action's own OnExecute, so ExecuteLinkedAction leaves
  // running it to the caller instead of running it a second time.
  return FAction && bool(handler) && handler == FAction->OnExecute();
}

void TControlActionLink::SetCaption(StringView v) {
  if (IsCaptionLinked()) FClient->SetCaption(v);
}

void TControlActionLink::SetEnabled(bool v) {
  if (IsEnabledLinked()) FClient->SetEnabled(v);
}

void TControlActionLink::SetHint(StringView v) {
  if (IsHintLinked()) FClient->SetHint(v);
}

void TControlActionLink::SetVisible(bool v) {
  if (IsVisibleLinked()) FClient->SetVisible(v);
}

namespace {
// The published property through which a control shows a check: Checked, or a speed button's
// Down.
const TPropInfo* CheckProperty(TControl* c) {
  // Looks for Checked first, then Down; only a boolean property counts.
  const TPropInfo* p = GetPropInfo(c->ClassType(), u"Checked");
  if (!p) p = GetPropInfo(c->ClassType(), u"Down");
  return p && p->Kind == pkBoolean ? p : nullptr;
}
bool ClientChecked(TControl* c) {
  const TPropInfo* p = CheckProperty(c);
  // The boolean is read as an Int64 value; nonzero means checked.
  return p && std::get<Int64>(GetPropValue(c, p->Name)) != 0;
}
void SetClientChecked(TControl* c, bool v) {
  if (const TPropInfo* p = CheckProperty(c)) SetPropValue(c, p->Name, Int64(v));
}
}  // namespace

void TControlActionLink::SetChecked(bool v) {
  TCustomAction* a = CustomAction();
  // As with the other properties, the check passes only while the client's check still equals the
  // action's.
  if (a && ClientChecked(FClient) == a->Checked()) SetClientChecked(FClient, v);
}

void TControlActionLink::ActionFreed() {
  TControl* client = FClient;
  // Clears the client's pointer before deleting itself; neither the link nor the pointer may be
  // used afterwards.
  client->FActionLink = nullptr;
  delete this;
}

// ---- TControl's side ---------------------------------------------------------------------------

TBasicAction* TControl::Action() const { return FActionLink ? FActionLink->Action() : nullptr; }

void TControl::SetAction(TBasicAction* action) {
  if (action == Action()) return;
  if (!action) {
    // The pointer is cleared before the deletion, and the link's destructor unregisters it from
    // the action.
    TControlActionLink* link = FActionLink;
    FActionLink = nullptr;
    if (link && link->Action()) link->Action()->RemoveFreeNotification(this);
    delete link;
    return;
  }
  if (!FActionLink) {
    // The link is created once and reused for later actions.
    FActionLink = CreateActionLink();
    FActionLink->SetOnChange(TNotifyEvent(this, &TControl::DoActionChange));
  } else if (FActionLink->Action()) {
    FActionLink->Action()->RemoveFreeNotification(this);
  }
  FActionLink->SetAction(action);
  // Registers for the new action's free notification.
  action->FreeNotification(this);
  // While the action is loading, checkDefaults makes values the control stores itself win.
  ActionChange(action, action->ComponentState().Contains(csLoading));
}

TControlActionLink* TControl::CreateActionLink() { return new TControlActionLink(this); }

void TControl::DoActionChange(TObject* sender) {
  if (FActionLink && sender == FActionLink->Action()) ActionChange(sender, false);
}

void TControl::ActionChange(TObject* sender, bool checkDefaults) {
  auto* a = dynamic_cast<TCustomAction*>(sender);
  if (!a) return;
  // The caption is taken when it is empty, still equals the control's Name, or checkDefaults is
  // off.
  if (!checkDefaults || Caption().empty() || Caption() == Name()) SetCaption(a->Caption());
  // With checkDefaults, a disabled control stays disabled.
  if (!checkDefaults || Enabled()) SetEnabled(a->Enabled());
  if (!checkDefaults || Hint().empty()) SetHint(a->Hint());
  if (!checkDefaults || Visible()) SetVisible(a->Visible());
  if (!checkDefaults || !ClientChecked(this)) SetClientChecked(this, a->Checked());
}

bool TControl::ExecuteLinkedAction(const TNotifyEvent& handler) {
  if (!FActionLink || !FActionLink->Action()) return false;
  // Nothing executes at design time.
  if (ComponentState().Contains(csDesigning)) return false;
  if (FActionLink->IsOnExecuteLinked(handler)) return false;
  FActionLink->Execute(this);
  return true;
}

// ---- TMenuItem's side ---------------------------------------------------------------------------

// The link of a menu item: as a control's, a value reaches the item while the item's value
// still equals the action's.
class TMenuActionLink : public TBasicActionLink {
 public:
  explicit TMenuActionLink(TMenuItem* client) : FClient(client) {}

  void SetCaption(StringView v) override {
    if (TCustomAction* a = Custom(); a && FClient->Caption() == a->Caption()) FClient->SetCaption(v);
  }
  void SetEnabled(bool v) override {
    if (TCustomAction* a = Custom(); a && FClient->Enabled() == a->Enabled()) FClient->SetEnabled(v);
  }
  void SetHint(StringView v) override {
    if (TCustomAction* a = Custom(); a && FClient->Hint() == a->Hint()) FClient->SetHint(v);
  }
  void SetVisible(bool v) override {
    if (TCustomAction* a = Custom(); a && FClient->Visible() == a->Visible()) FClient->SetVisible(v);
  }
  void SetChecked(bool v) override {
    if (TCustomAction* a = Custom(); a && FClient->Checked() == a->Checked()) FClient->SetChecked(v);
  }
  void SetImageIndex(int v) override {
    if (TCustomAction* a = Custom(); a && FClient->ImageIndex() == a->ImageIndex()) FClient->SetImageIndex(v);
  }

 protected:
  void ActionFreed() override {
    FClient->FActionLink = nullptr;
    delete this;
  }

 private:
  TCustomAction* Custom() const { return dynamic_cast<TCustomAction*>(FAction); }
  TMenuItem* FClient;
};

TBasicAction* TMenuItem::Action() const { return FActionLink ? FActionLink->Action() : nullptr; }

void TMenuItem::SetAction(TBasicAction* action) {
  if (action == Action()) return;
  if (!action) {
    // Deleting the link unregisters it from the action.
    delete FActionLink;
    FActionLink = nullptr;
    return;
  }
  if (!FActionLink) {
    FActionLink = new TMenuActionLink(this);
    FActionLink->SetOnChange(TNotifyEvent(this, &TMenuItem::DoActionChange));
  }
  FActionLink->SetAction(action);
  ActionChange(action, action->ComponentState().Contains(csLoading));
}

void TMenuItem::DoActionChange(TObject* sender) {
  if (FActionLink && sender == FActionLink->Action()) ActionChange(sender, false);
}

// Read from a description (checkDefaults), what the item stores itself wins.
void TMenuItem::ActionChange(TObject* sender, bool checkDefaults) {
  auto* a = dynamic_cast<TCustomAction*>(sender);
  if (!a) return;
  // Unlike a control's, an item's caption is taken only when it is empty.
  if (!checkDefaults || Caption().empty()) SetCaption(a->Caption());
  if (!checkDefaults || Enabled()) SetEnabled(a->Enabled());
  if (!checkDefaults || Hint().empty()) SetHint(a->Hint());
  if (!checkDefaults || Visible()) SetVisible(a->Visible());
  // A grouped action makes the item a radio item of its group (before Checked, so that
  // checking it clears the others); an ungrouped one leaves the item's own group and look.
  if (a->GroupIndex() > 0) {
    if (!checkDefaults || GroupIndex() == 0) SetGroupIndex(a->GroupIndex());
    // Every grouped action makes the item a radio item, whatever checkDefaults says.
    SetRadioItem(true);
  }
  if (!checkDefaults || !Checked()) SetChecked(a->Checked());
  // With checkDefaults, the action's image and shortcut are taken only where the item has none
  // (-1, 0).
  if (!checkDefaults || ImageIndex() == -1) SetImageIndex(a->ImageIndex());
  if (!checkDefaults || ShortCut() == 0) SetShortCut(a->ShortCut());
}

bool TMenuItem::ExecuteLinkedAction() {
  if (!FActionLink || !FActionLink->Action() || ComponentState().Contains(csDesigning)) return false;
  // The item's own click handler being the action's OnExecute means the caller runs it instead.
  if (FOnClick && FOnClick == FActionLink->Action()->OnExecute()) return false;
  FActionLink->Execute(this);
  return true;
}

// Goes depth-first, updating each item's action before visiting its sub-items.
void UpdateMenuItemActions(TMenuItem* item) {
  if (!item) return;
  for (int i = 0; i < item->Count(); ++i) {
    TMenuItem* sub = item->Items(i);
    if (TBasicAction* a = sub->Action()) a->Update();
    UpdateMenuItemActions(sub);
  }
}

void UpdateControlActions(TControl* root) {
  // A hidden control is skipped together with all of its children.
  if (!root || !root->Visible()) return;
  if (TBasicAction* a = root->Action()) a->Update();
  // A form's menus: the main menu's items and those of the pop-up menus it holds.
  if (auto* form = dynamic_cast<TCustomForm*>(root)) {
    if (form->Menu()) UpdateMenuItemActions(form->Menu()->Items());
    for (int i = 0; i < form->ComponentCount(); ++i)
      if (auto* popup = dynamic_cast<TPopupMenu*>(form->Components(i))) UpdateMenuItemActions(popup->Items());
  }
  // Recurses into the child controls of windowed controls.
  if (auto* w = dynamic_cast<TWinControl*>(root))
    for (int i = 0; i < w->ControlCount(); ++i) UpdateControlActions(w->Controls(i));
}

// Action lists are tried in component order, and the first one that consumes the key ends the
// search.
bool IsActionShortCut(TComponent* form, Word key, TShiftState shift) {
  if (!form) return false;
  for (int i = 0; i < form->ComponentCount(); ++i)
    if (auto* list = dynamic_cast<TCustomActionList*>(form->Components(i)))
      if (list->IsShortCut(key, shift)) return true;
  return false;
}

// ---- published properties ----------------------------------------------------------------------

const TClass TBasicAction::Class =
    TClass::Define<TBasicAction, TComponent>(u"TBasicAction", [](auto& c) {
      c.Property(u"OnExecute", &TBasicAction::FOnExecute);
      c.Property(u"OnUpdate", &TBasicAction::OnUpdate);
    });

const TClass TContainedAction::Class =
    TClass::Define<TContainedAction, TBasicAction>(u"TContainedAction", [](auto& c) {
      c.Property(u"Category", &TContainedAction::Category, &TContainedAction::SetCategory);
    });

const TClass TCustomAction::Class =
    TClass::Define<TCustomAction, TContainedAction>(u"TCustomAction", [](auto& c) {
      c.Property(u"Caption", &TCustomAction::Caption, &TCustomAction::SetCaption);
      c.Property(u"Enabled", &TCustomAction::Enabled, &TCustomAction::SetEnabled).Default(true);
      c.Property(u"Hint", &TCustomAction::Hint, &TCustomAction::SetHint);
      c.Property(u"ImageIndex", &TCustomAction::ImageIndex,
                 [](TCustomAction& a, int v) {
                   // Values below -1 are rejected here, whereas SetImageIndex itself would turn
                   // them into -1.
                   if (v < -1)
                     throw EInvalidOperation(u"ImageIndex of action '" + a.Name() + u"': " +
                                             IntToStr(v) + u" is not an index (-1 for none)");
                   a.SetImageIndex(v);
                 })
          .Default(-1);
      c.Property(u"Visible", &TCustomAction::Visible, &TCustomAction::SetVisible).Default(true);
      c.Property(u"Checked", &TCustomAction::Checked, &TCustomAction::SetChecked).Default(false);
      c.Property(u"AutoCheck", &TCustomAction::AutoCheck, &TCustomAction::SetAutoCheck).Default(false);
      c.Property(u"GroupIndex", &TCustomAction::GroupIndex, &TCustomAction::SetGroupIndex).Default(0);
      c.Property(u"SecondaryShortCuts", &TCustomAction::SecondaryShortCuts, &TCustomAction::SetSecondaryShortCuts);
      c.Property(u"ShortCut", [](const TCustomAction& a) { return int(a.ShortCut()); },
                 [](TCustomAction& a, int v) {
                   // Checked before narrowing to Word; 70000, for example, would otherwise wrap.
                   if (v < 0 || v > 0xFFFF)
                     throw EInvalidOperation(u"ShortCut of action '" + a.Name() + u"': " +
                                             IntToStr(v) + u" is out of range (0..65535)");
                   a.SetShortCut(Word(v));
                 })
          .Default(0);
    });

const TClass TAction::Class = TClass::Define<TAction, TCustomAction>(u"TAction");

const TClass TCustomActionList::Class =
    TClass::Define<TCustomActionList, TComponent>(u"TCustomActionList", [](auto& c) {
      c.Property(u"Images", &TCustomActionList::Images, &TCustomActionList::SetImages);
      c.Property(u"OnChange", &TCustomActionList::FOnChange);
      c.Property(u"OnExecute", &TCustomActionList::OnExecute);
      c.Property(u"OnUpdate", &TCustomActionList::OnUpdate);
    });

const TClass TActionList::Class = TClass::Define<TActionList, TCustomActionList>(u"TActionList");

void RegisterActionClasses() {
  // The static's initialiser runs once per process and registers the graphics classes before the
  // action classes.
  static const bool done = [] {
    RegisterGraphicsClasses();
    RegisterClasses({&TAction::Class, &TActionList::Class});
    return true;
  }();
  (void)done;
}

}  // namespace vcl
