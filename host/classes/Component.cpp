/*
 * Provides the persistence base (Assign dispatch, name paths) and the component ownership tree. An
 * owner lists its children in FComponents, and each child points back through FOwner. Child names
 * must be unique per owner, ignoring case. Free notifications are kept symmetric in both partners'
 * FFreeNotifies, so destroying either one calls Notification(opRemove) on the other. Destruction
 * marks the subtree csDestroying, drops notification links, deletes children last-first, leaves
 * the owner and unregisters from the global roots. A reference-counted watch component reports
 * whether an owner is still alive.
 */
#include "host/classes/Component.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>

#include "host/classes/Filer.h"
#include "host/classes/TypInfo.h"
#include "host/rtl/NumFormat.h"

namespace vcl {

// ---- TPersistent ----

void TComponent::DefineProperties(TFiler* filer) {
  // Controls publish Left and Top of their own, which the reader finds first.
  auto half = [this](int shift) {
    // Left and Top share FDesignInfo: Left is the low 16 bits and Top the high 16. Reading
    // replaces one half and keeps the other. Example: 0x00050003 (Top 5, Left 3) with Left read as
    // 7 becomes 0x00050007.
    return [this, shift](TReader& r) {
      const auto v = static_cast<std::uint32_t>(static_cast<std::uint16_t>(r.ReadInteger()));
      const auto keep = static_cast<std::uint32_t>(FDesignInfo) & ~(0xFFFFu << shift);
      FDesignInfo = static_cast<Integer>(keep | (v << shift));
    };
  };
  auto write = [this](int shift) {
    return [this, shift](TWriter& w) {
      // The half is written as a signed 16-bit value, so 0xFFFF goes out as -1, and the reader's
      // 16-bit truncation restores it.
      w.WriteInteger(static_cast<std::int16_t>((static_cast<std::uint32_t>(FDesignInfo) >> shift) & 0xFFFFu));
    };
  };
  // Written only when nonzero and when the component has no parent.
  const bool stored = FDesignInfo != 0 && !HasParent();
  filer->DefineProperty(u"Left", half(0), write(0), stored);
  filer->DefineProperty(u"Top", half(16), write(16), stored);
}

const TClass TPersistent::Class = TClass::Define<TPersistent, TObject>(u"TPersistent");

// Double dispatch: the source decides in AssignTo, and the base AssignTo throws through the
// destination's AssignError. A null source reports "nil".
void TPersistent::Assign(TPersistent* source) {
  if (source) source->AssignTo(this);
  else AssignError(nullptr);
}

void TPersistent::AssignTo(TPersistent* dest) { dest->AssignError(this); }

void TPersistent::AssignError(TPersistent* source) {
  String from = source ? String(source->ClassName()) : String(u"nil");
  throw EConvertError(u"Cannot assign a " + from + u" to a " + String(ClassName()));
}

// Example: a TFont whose owner's path is "Form1.Label1" gives "Form1.Label1.TFont"; an empty owner
// path leaves just the class name.
String TPersistent::GetNamePath() const {
  String result(ClassName());
  if (TPersistent* owner = GetOwner()) {
    String path = owner->GetNamePath();
    if (!path.empty()) result = path + u"." + result;
  }
  return result;
}

// ---- TComponent ----

const TClass TComponent::Class =
    TClass::Define<TComponent, TPersistent>(u"TComponent", [](auto& c) {
      c.Property(u"Name", &TComponent::Name, &TComponent::SetName).Stored(false);
      c.Property(u"Tag", &TComponent::Tag, &TComponent::SetTag).Default(0);
    });

TComponent::TComponent(TComponent* owner) {
  if (owner) owner->InsertComponent(this);
}

TComponent::~TComponent() {
  // Marks the whole subtree first so children and watches already see csDestroying. Partners drop
  // their pointers before the children go, and the children go before this leaves its owner.
  Destroying();
  RemoveFreeNotifications();
  DestroyComponents();
  if (FOwner) FOwner->RemoveComponent(this);
  if (FGlobalRoot) UnregisterGlobalRoot(this);
  if (HasGlobalReferences()) DropGlobalReferencesOf(this);
}

void TComponent::BeforeDestruction() { Destroying(); }

void TComponent::Destroying() {
  // Makes it idempotent, since BeforeDestruction and the destructor both call it.
  if (FComponentState.Contains(csDestroying)) return;
  FComponentState.Include(csDestroying);
  for (TComponent* c : FComponents) c->Destroying();
}

TComponent* TComponent::Components(int index) const {
  if (index < 0 || index >= ComponentCount())
    throw EListError(u"List index out of bounds (" + IntToStr(index) + u")");
  return FComponents[static_cast<size_t>(index)];
}

int TComponent::ComponentIndex() const {
  if (!FOwner) return -1;
  auto& list = FOwner->FComponents;
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TComponent::SetComponentIndex(int index) {
  if (!FOwner) return;
  auto& list = FOwner->FComponents;
  int cur = ComponentIndex();
  // Clamped to the current range: with 3 children, 9 becomes 2 and -1 becomes 0.
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (cur == index) return;
  list.erase(list.begin() + cur);
  list.insert(list.begin() + index, this);
}

void TComponent::SetName(StringView value) {
  if (FName == value) return;
  // An empty name is allowed. Validation runs before assignment, so a throw leaves the old name.
  if (!value.empty() && !IsValidIdent(value))
    throw EComponentError(u"'" + String(value) + u"' is not a valid component name");
  if (FOwner) FOwner->ValidateRename(this, FName, value);
  else ValidateRename(nullptr, FName, value);
  FName = String(value);
}

void TComponent::ValidateRename(TComponent* component, StringView curName, StringView newName) {
  // The search runs only for an owned child with a nonempty name that differs beyond case, so
  // renaming "Button1" to "BUTTON1" skips it.
  if (component && !newName.empty() && !detail::SameTextIgnoreCase(curName, newName) &&
      component->FOwner == this) {
    TComponent* other = FindComponent(newName);
    if (other && other != component)
      throw EComponentError(u"A component named " + String(newName) + u" already exists");
  }
}

// Always throws. If demangling fails, the raw type name is used, and free accepts the null result.
void TComponent::RaiseFindError(StringView name, TComponent* found, const std::type_info& wanted) const {
  // The class a caller asked for, by its name without namespaces.
  String wantedName;
  int status = 0;
  char* demangled = abi::__cxa_demangle(wanted.name(), nullptr, nullptr, &status);
  std::string full = status == 0 && demangled ? demangled : wanted.name();
  std::free(demangled);
  // Keeps the text after the last "::", e.g. "vcl::TButton" becomes "TButton".
  if (auto at = full.rfind("::"); at != std::string::npos) full.erase(0, at + 2);
  wantedName = Utf8ToString(full);
  const String where = FName.empty() ? String(ClassName()) : FName;
  if (!found) throw EComponentError(where + u" has no component named " + String(name));
  throw EComponentError(where + u"." + found->Name() + u" is a " + String(found->ClassName()) +
                        u", not a " + wantedName);
}

namespace detail {

// A component of its own that asks the watched one for a free notification.
class TOwnerWatch final : public TComponent {
 public:
  // Owned by nobody, so only ReleaseWatch frees it. The watched component's destruction clears
  // FWatched through Notification, and Alive is false once destruction has begun.
  explicit TOwnerWatch(TComponent* watched) : TComponent(nullptr), FWatched(watched) {
    watched->FreeNotification(this);
  }
  bool Alive() const {
    return FWatched && !FWatched->ComponentState().Contains(csDestroying);
  }
  // One reference for the creator; ReleaseWatch deletes at zero.
  long Refs = 1;

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == FWatched) FWatched = nullptr;
  }

 private:
  TComponent* FWatched;
};

TOwnerWatch* WatchOwner(TComponent* owner) { return new TOwnerWatch(owner); }
void RetainWatch(TOwnerWatch* watch) noexcept { ++watch->Refs; }
void ReleaseWatch(TOwnerWatch* watch) noexcept {
  if (--watch->Refs == 0) delete watch;
}
bool WatchedOwnerAlive(const TOwnerWatch* watch) noexcept { return watch->Alive(); }

}  // namespace detail

TComponent* TComponent::FindComponent(StringView name) const {
  // An empty name matches nothing, so unnamed children cannot be found; otherwise the first match
  // in list order wins, ignoring case.
  if (name.empty()) return nullptr;
  for (TComponent* c : FComponents)
    if (detail::SameTextIgnoreCase(c->FName, name)) return c;
  return nullptr;
}

void TComponent::FreeNotification(TComponent* component) {
  if (!component || component == this) return;
  // The recursive call adds this to the partner's list, and the find guard stops the recursion one
  // level down.
  if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), component) == FFreeNotifies.end()) {
    FFreeNotifies.push_back(component);
    component->FreeNotification(this);
  }
  FComponentState.Include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
  auto drop = [](std::vector<TComponent*>& list, TComponent* c) {
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
  };
  drop(FFreeNotifies, component);
  // Unlinks both directions.
  if (component) drop(component->FFreeNotifies, this);
}

void TComponent::RemoveFreeNotifications() {
  while (!FFreeNotifies.empty()) {
    TComponent* c = FFreeNotifies.back();
    // Popped and unlinked before notifying, so the partner's RemoveFreeNotification(this) finds
    // nothing left to remove here.
    FFreeNotifies.pop_back();
    auto& theirs = c->FFreeNotifies;
    theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
    c->Notification(this, opRemove);
  }
}

void TComponent::Notification(TComponent* component, TOperation operation) {
  // The link to a departing component is dropped before the broadcast to children, which runs
  // last-first.
  if (operation == opRemove && component) RemoveFreeNotification(component);
  // Handlers may free components: walk down and re-check the bound on every step.
  for (size_t i = FComponents.size(); i-- > 0;) {
    // If a handler deleted children, the index is pulled back to the new last one.
    if (i >= FComponents.size()) {
      if (FComponents.empty()) break;
      i = FComponents.size() - 1;
    }
    FComponents[i]->Notification(component, operation);
  }
}

void TComponent::InsertComponent(TComponent* component) {
  // Adding to the current owner is a no-op. The name check runs before leaving the old owner, so a
  // throw leaves the component where it was.
  if (!component || component->FOwner == this) return;
  component->ValidateContainer(this);
  ValidateInsert(component);
  if (!component->FName.empty() && FindComponent(component->FName))
    throw EComponentError(u"A component named " + component->FName + u" already exists");
  if (component->FOwner) component->FOwner->RemoveComponent(component);
  Insert(component);
  // A child added to a designing owner is set designing too.
  if (FComponentState.Contains(csDesigning)) component->SetDesigning(true);
  Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
  if (!component || component->FOwner != this) return;
  // ValidateRename here has an empty new name, so the duplicate search is skipped. The
  // notification goes out while the child is still listed.
  ValidateRename(component, component->FName, u"");
  Notification(component, opRemove);
  Remove(component);
}

void TComponent::Insert(TComponent* component) {
  FComponents.push_back(component);
  component->FOwner = this;
}

void TComponent::Remove(TComponent* component) {
  auto it = std::find(FComponents.begin(), FComponents.end(), component);
  if (it != FComponents.end()) FComponents.erase(it);
  component->FOwner = nullptr;
}

void TComponent::DestroyComponents() {
  // RemoveComponent clears FOwner before delete, so the child's destructor does not try to leave
  // this owner again.
  while (!FComponents.empty()) {
    TComponent* c = FComponents.back();
    RemoveComponent(c);  // siblings hear of it and drop their references
    delete c;
  }
}

void TComponent::SetSubComponent(bool value) {
  if (value) FComponentStyle.Include(csSubComponent);
  else FComponentStyle.Exclude(csSubComponent);
}

void TComponent::SetDesigning(bool value, bool setChildren) {
  if (value) FComponentState.Include(csDesigning);
  else FComponentState.Exclude(csDesigning);
  // Recurses only when setChildren is true.
  if (setChildren)
    for (TComponent* c : FComponents) c->SetDesigning(value, true);
}

void TComponent::SetInline(bool value) {
  if (value) FComponentState.Include(csInline);
  else FComponentState.Exclude(csInline);
}

void TComponent::Updating() { FComponentState.Include(csUpdating); }
void TComponent::Updated() { FComponentState.Exclude(csUpdating); }

void TComponent::ReadState(TReader& reader) { reader.ReadData(this); }
void TComponent::WriteState(TWriter& writer) { writer.WriteData(this); }

void TComponent::GetChildren(const TGetChildProc& proc, TComponent* root) {
  if (root != this) return;
  // Walks a copy so proc may add or remove children; only the root itself lists them.
  for (TComponent* c : std::vector<TComponent*>(FComponents))
    if (!c->HasParent()) proc(c);
}

void TComponent::Loaded() { FComponentState.Exclude(csLoading); }

// ---- global roots ----

namespace {
std::vector<TComponent*>& GlobalRoots() {
  // Created on first use, so registration from other static initialisers finds it ready.
  static std::vector<TComponent*> roots;
  return roots;
}
}  // namespace

void RegisterGlobalRoot(TComponent* root) {
  // The FGlobalRoot flag prevents duplicates and lets the destructor know to unregister.
  if (!root || root->FGlobalRoot) return;
  GlobalRoots().push_back(root);
  root->FGlobalRoot = true;
}

void UnregisterGlobalRoot(TComponent* root) {
  if (!root || !root->FGlobalRoot) return;
  auto& roots = GlobalRoots();
  roots.erase(std::remove(roots.begin(), roots.end(), root), roots.end());
  root->FGlobalRoot = false;
}

TComponent* FindGlobalComponent(StringView name) {
  // Searches roots in registration order, ignoring case; an empty name finds nothing.
  if (name.empty()) return nullptr;
  for (TComponent* c : GlobalRoots())
    if (detail::SameTextIgnoreCase(c->Name(), name)) return c;
  return nullptr;
}

}  // namespace vcl
