// TReader: builds components from a parsed window description.
#include <algorithm>
#include <atomic>
#include <mutex>
#include <new>
#include <utility>

#include "host/classes/Filer.h"
#include "host/classes/TypInfo.h"
#include "host/rtl/NumFormat.h"
#include "host/rtl/ScopeGuards.h"
#include "host/rtl/Streams.h"

namespace vcl {

namespace {
// Errors the reader raises itself; they already carry their position.
class EFormError : public EReadError {
 public:
  using EReadError::EReadError;
};

// Splits at every '.', keeping empty pieces: "A..B" gives "A", "", "B", and an empty string gives
// one empty piece, so the result is never empty and path[0] and back() are always valid.
std::vector<StringView> SplitDots(StringView s) {
  std::vector<StringView> parts;
  size_t start = 0;
  for (size_t i = 0; i <= s.size(); ++i)
    if (i == s.size() || s[i] == u'.') {
      parts.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  return parts;
}
// Shared by every reader: when set, unknown child classes, properties, methods and references are
// recorded as skip lines instead of raising errors.
std::atomic<bool> gSkipUnknown{false};
std::mutex gSkipsLock;
// Collects the skip lines of every reader until TakeReaderSkips empties it; Skip appends under
// gSkipsLock.
std::vector<String> gSkips;

// A reference into a root that did not exist yet when the description naming it was read
// ("DataModule1.Action1" read before DataModule1 was made).
struct TGlobalFixup {
  // Instance and Prop are what ResolveGlobalFixups passes to Prop->Set once the whole dotted name
  // resolves.
  TPersistent* Instance;
  const TPropInfo* Prop;
  String Name;
  TComponent* Root;    // the root whose description holds the reference
  TComponent* Holder;  // the component whose property it is
  String Place;        // "f.dfm: line 3, column 5: Form1.Button1.Action"
  String Error;        // why the component found could not be set (then it is not tried again)
};
// Kept across reads; an entry leaves when its property is set, or when DropGlobalReferencesOf
// removes those of a root or holder.
std::vector<TGlobalFixup> gGlobalFixups;

// Resolves the references whose root now exists; those still missing stay.
void ResolveGlobalFixups() {
  for (size_t i = 0; i < gGlobalFixups.size();) {
    std::vector<StringView> path = SplitDots(gGlobalFixups[i].Name);
    // The first segment is looked up as a global root, the rest inside it: "DataModule1.Action1"
    // finds DataModule1 globally, then Action1 owned by it. Entries that already failed are not
    // looked up.
    TComponent* c = gGlobalFixups[i].Error.empty() ? FindGlobalComponent(path[0]) : nullptr;
    for (size_t k = 1; c && k < path.size(); ++k) c = c->FindComponent(path[k]);
    if (!c) {
      ++i;
      continue;
    }
    // Moved out before the erase, so the entry stays usable while it is being set or pushed back.
    TGlobalFixup f = std::move(gGlobalFixups[i]);
    gGlobalFixups.erase(gGlobalFixups.begin() + static_cast<std::ptrdiff_t>(i));
    try {
      f.Prop->Set(f.Instance, static_cast<TObject*>(c));
    } catch (const Exception& e) {
      // The description that named it is read already: its error goes to the list of what
      // is left unresolved, not to the read that made the root.
      f.Error = e.Message();
      gGlobalFixups.push_back(std::move(f));
    }
  }
}
}  // namespace

// One line per pending reference: its place, " = ", the dotted name, then the failure message in
// parentheses if setting it failed.
std::vector<String> PendingGlobalReferences() {
  std::vector<String> out;
  for (const TGlobalFixup& f : gGlobalFixups)
    out.push_back(f.Place + u" = " + f.Name + (f.Error.empty() ? String() : u" (" + f.Error + u")"));
  return out;
}

// Compares pointers only, so it also works for a component already deleted, as in the cleanup of a
// failed ReadRootComponent.
void DropGlobalReferencesOf(TComponent* component) {
  std::erase_if(gGlobalFixups, [component](const TGlobalFixup& f) {
    return f.Root == component || f.Holder == component;
  });
}

bool HasGlobalReferences() { return !gGlobalFixups.empty(); }

void SetReaderSkipsUnknown(bool v) { gSkipUnknown = v; }
bool ReaderSkipsUnknown() { return gSkipUnknown; }

// Hands back every line gathered so far and leaves the list empty in one locked step, so each line
// is returned by one call only.
std::vector<String> TakeReaderSkips() {
  std::lock_guard lock(gSkipsLock);
  return std::exchange(gSkips, {});
}

// Keeps the list of components a read touches, in order, and forgets those that get freed.
class TReader::TTracker : public TComponent {
 public:
  struct TEntry {
    TComponent* C;
    bool Created;
  };
  // In order of first Track. A freed component keeps its entry with C set to null, so sizes taken
  // as marks in ReadComponentNode stay valid indexes.
  std::vector<TEntry> Entries;

  TTracker() : TComponent(nullptr) {}
  ~TTracker() override { Release(); }

  // A component already listed is ignored, so its first created flag stands; only the first call
  // registers the free notification.
  void Track(TComponent* c, bool created) {
    for (const TEntry& e : Entries)
      if (e.C == c) return;
    Entries.push_back({c, created});
    c->FreeNotification(this);
  }
  // True only for a component still listed and not freed; null entries never match a real pointer.
  bool Alive(TComponent* c) const {
    for (const TEntry& e : Entries)
      if (e.C == c) return c != nullptr;
    return false;
  }
  // Unregisters from each component still alive before clearing, so none later notifies a tracker
  // that is gone.
  void Release() {
    for (TEntry& e : Entries)
      if (e.C) e.C->RemoveFreeNotification(this);
    Entries.clear();
  }

 protected:
  // On opRemove the entry is nulled, not erased, so the positions of later entries do not shift
  // during a read.
  void Notification(TComponent* c, TOperation op) override {
    TComponent::Notification(c, op);
    if (op == opRemove)
      for (TEntry& e : Entries)
        if (e.C == c) e.C = nullptr;
  }
};

TReader::TReader(StringView sourceName) : FSource(sourceName) {}
TReader::~TReader() = default;

// The message is the position text, then "Error reading <context>: " when a context is set, then
// the text. It always throws, so nothing after an Error call runs on that path.
void TReader::Error(TFormPos pos, StringView message) const {
  String s = FormPosText(FSource, pos);
  if (!FContext.empty()) s += u"Error reading " + FContext + u": ";
  throw EFormError(s + String(message));
}

// OnError is asked until it first declines; from then on FDeclined makes each call return false
// without asking, so the error passes every enclosing catch up to the caller. ReadRootComponent
// resets FDeclined.
bool TReader::ErrorHandled(const Exception& e) {
  if (FDeclined) return false;
  bool handled = false;
  if (OnError) OnError(this, e.Message(), handled);
  if (!handled) FDeclined = true;
  return handled;
}

// Each skip line goes both to this reader's FSkipped and to the shared list.
void TReader::Skip(TFormPos pos, StringView what) {
  String line = FormPosText(FSource, pos) + String(what);
  FSkipped.push_back(line);
  std::lock_guard lock(gSkipsLock);
  gSkips.push_back(std::move(line));
}

// Gives errors from called code a position: EFormError passes unchanged so the position is not
// added twice, other Exception and std::exception messages are rethrown through Error at pos,
// bad_alloc passes as is.
template <class F>
void TReader::Guard(TFormPos pos, F&& f) {
  try {
    f();
  } catch (const EFormError&) {
    throw;
  } catch (const Exception& e) {
    Error(pos, e.Message());
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& e) {
    Error(pos, Utf8ToString(e.what()));
  }
}

// ---- components ----

TComponent* TReader::ReadRootComponent(const TFormObject& data, TComponent* root) {
  // The tracker lives only for this call; FTracker points at it until the read ends or the cleanup
  // lambda resets it.
  TTracker tracker;
  FTracker = &tracker;
  FFixups.clear();
  FSkipped.clear();
  FDeclined = false;
  FContext = data.Name.empty() ? data.ClassName : data.Name;
  bool createdRoot = false;
  // The lambda deletes only what this read created and clears the reading state of components that
  // already existed, then resets reader state and drops global references recorded by this root.
  TOnFailure cleanup([&] {
    // Free what this read created, newest first; leave the rest as it is, not loading.
    for (size_t i = tracker.Entries.size(); i-- > 0;) {
      TComponent* c = tracker.Entries[i].C;
      if (!c) continue;
      if (tracker.Entries[i].Created) {
        if (c != root || createdRoot) delete c;
      } else {
        c->FComponentState -= TComponentState{csLoading, csReading};
      }
    }
    FTracker = nullptr;
    FCurrent = nullptr;
    FFixups.clear();
    if (!gGlobalFixups.empty()) DropGlobalReferencesOf(root);
  });
  // Without a given root the owner is null, so an unknown class is never skipped here:
  // CreateComponent raises.
  if (!root) {
    root = CreateComponent(data.ClassName, nullptr, data.Pos);
    if (!root) Error(data.Pos, u"Class " + data.ClassName + u" not found");
    createdRoot = true;
  }
  FRoot = FLookupRoot = root;
  // When FOwner is set, top-level children are owned by it instead of the root.
  FDefaultOwner = FCurOwner = FOwner ? FOwner : root;
  FParent = nullptr;
  tracker.Track(root, createdRoot);
  // csReading is cleared once all fixups are done, csLoading only after each component's Loaded.
  root->FComponentState += TComponentState{csLoading, csReading};
  String rootName = data.Name;
  // OnSetName may change the name; SetName runs only when the result differs from the current
  // name.
  if (OnSetName && !rootName.empty()) OnSetName(this, root, rootName);
  if (!rootName.empty() && root->Name() != rootName)
    Guard(data.Pos, [&] { root->SetName(rootName); });
  // ReadData works only while FCurrent is set, so it points at the root's description before
  // ReadState.
  FCurrent = &data;
  FHolder = root;
  FReading = {root};
  Guard(data.Pos, [&] { root->ReadState(*this); });
  // Cleared so that each fixup error shows the context saved with that fixup, which ResolveFixups
  // restores.
  FContext.clear();
  // Runs after the whole tree is read, so a reference can name a component declared later in the
  // description.
  ResolveFixups();
  for (const TTracker::TEntry& e : tracker.Entries)
    if (e.C) e.C->FComponentState.Exclude(csReading);
  // Loaded may free or create components: walk by index over the list as it was.
  for (size_t i = 0; i < tracker.Entries.size(); ++i) {
    TComponent* c = tracker.Entries[i].C;
    if (!c) continue;
    Guard(data.Pos, [&] { c->Loaded(); });
    // Loaded of an earlier component may have freed this one; Alive guards the state change.
    if (tracker.Alive(c)) c->FComponentState.Exclude(csLoading);
  }
  FTracker = nullptr;
  FCurrent = nullptr;
  // References of roots read earlier into the root just made.
  if (!gGlobalFixups.empty()) ResolveGlobalFixups();
  return root;
}

// Looks up the registered class, then asks OnFindComponentClass. It returns null only when an
// owned child's class stays unknown while skipping is on; every other failure raises.
TComponent* TReader::CreateComponent(const String& className, TComponent* owner, TFormPos pos) {
  const TClass* cls = GetClass(className);
  if (!cls && OnFindComponentClass) Guard(pos, [&] { OnFindComponentClass(this, className, cls); });
  if (!cls) {
    // A child of a class nobody knows: passed over with what it holds when asked to.
    if (owner && gSkipUnknown) {
      Skip(pos, u"class " + className + u" (" + FContext + u")");
      return nullptr;
    }
    Error(pos, u"Class " + className + u" not found");
  }
  if (!cls->InheritsFrom(&TComponent::Class) || !cls->CanCreate())
    Error(pos, u"Class " + className + u" is not a component class that can be created");
  TComponent* made = nullptr;
  // A component supplied by OnCreateComponent must have the requested owner, otherwise it is
  // deleted and the read fails.
  if (OnCreateComponent) Guard(pos, [&] { OnCreateComponent(this, cls, owner, made); });
  if (made) {
    if (made->Owner() != owner) {
      delete made;
      Error(pos, u"The component made for class " + className + u" has another owner");
    }
    return made;
  }
  TObject* obj = nullptr;
  Guard(pos, [&] { obj = cls->Create(owner); });
  // Create yields a TObject; anything that is not a TComponent is deleted before the error.
  auto* c = dynamic_cast<TComponent*>(obj);
  if (!c) {
    delete obj;
    Error(pos, u"Class " + className + u" did not create a component");
  }
  return c;
}

// Properties are read first with FHolder set to the instance, so their fixups name it as holder.
// Children follow with the parent and owner the instance gives. The previous values are put back
// after each part.
void TReader::ReadData(TComponent* instance) {
  if (!FCurrent || !instance) throw EReadError("TReader::ReadData called outside of a read");
  const TFormObject& node = *FCurrent;
  TComponent* savedHolder = FHolder;
  FHolder = instance;
  for (const TFormProperty& p : node.Props) ReadProperty(instance, p);
  FHolder = savedHolder;
  TComponent* savedParent = FParent;
  TComponent* savedOwner = FCurOwner;
  FParent = instance->GetChildParent();
  TComponent* childOwner = instance->GetChildOwner();
  // An instance with no child owner leaves its children to the default owner.
  FCurOwner = childOwner ? childOwner : FDefaultOwner;
  for (const TFormObject& child : node.Children) ReadComponentNode(child);
  FParent = savedParent;
  FCurOwner = savedOwner;
}

void TReader::ReadComponentNode(const TFormObject& node) {
  String savedContext = FContext;
  const TFormObject* savedCurrent = FCurrent;
  const size_t savedDepth = FReading.size();
  // Everything tracked from this mark on belongs to this child and the children read inside it.
  const size_t mark = FTracker->Entries.size();
  try {
    ReadComponentBody(node);
  } catch (const EFormError& e) {
    if (!ErrorHandled(e)) throw;
    // Handled: the component read here goes, with every component made inside it; the
    // components that existed before stay, no longer being read.
    for (size_t i = FTracker->Entries.size(); i-- > mark;) {
      TTracker::TEntry entry = FTracker->Entries[i];
      FTracker->Entries.erase(FTracker->Entries.begin() + std::ptrdiff_t(i));
      if (!entry.C) continue;
      entry.C->RemoveFreeNotification(FTracker);
      if (entry.Created) delete entry.C;
      else entry.C->FComponentState -= TComponentState{csLoading, csReading};
    }
    FCurrent = savedCurrent;
    // The throw may have skipped the pop_back in ReadComponentBody, so the stack is cut back to
    // its depth on entry.
    FReading.resize(savedDepth);
  }
  FContext = std::move(savedContext);
}

void TReader::ReadComponentBody(const TFormObject& node) {
  FContext = node.Name.empty() ? node.ClassName : node.Name;
  TComponent* c = nullptr;
  bool created = false;
  // An ffInherited or ffInline child is first looked up by name in the current owner; an inherited
  // one must exist, an inline one is created when missing.
  if (node.Flags.Contains(ffInherited) || node.Flags.Contains(ffInline)) c = FCurOwner->FindComponent(node.Name);
  if (!c && node.Flags.Contains(ffInherited))
    Error(node.Pos, u"Inherited component " + node.Name + u" not found");
  if (!c) {
    c = CreateComponent(node.ClassName, FCurOwner, node.Pos);
    if (!c) return;  // an unknown class, skipped
    created = true;
  } else if (std::find(FReading.begin(), FReading.end(), c) != FReading.end()) {
    Error(node.Pos, u"Component " + node.Name + u" cannot be read inside itself");
  }
  // Tracked before naming and parenting, so an error in those steps still removes a created
  // component in the rollback.
  FTracker->Track(c, created);
  c->FComponentState += TComponentState{csLoading, csReading};
  if (node.Flags.Contains(ffInline)) c->FComponentState.Include(csInline);
  if (created) {
    String name = node.Name;
    if (OnSetName) Guard(node.Pos, [&] { OnSetName(this, c, name); });
    Guard(node.Pos, [&] { c->SetName(name); });
  }
  if (FParent) {
    Guard(node.Pos, [&] { c->SetParentComponent(FParent); });
    if (node.Flags.Contains(ffChildPos))
      Guard(node.Pos, [&] { FParent->SetChildOrder(c, static_cast<int>(std::clamp<Int64>(node.ChildPos, 0, INT32_MAX))); });
  }
  const TFormObject* saved = FCurrent;
  FCurrent = &node;
  FReading.push_back(c);
  Guard(node.Pos, [&] { c->ReadState(*this); });
  FReading.pop_back();
  FCurrent = saved;
  // csLoading stays set until Loaded runs in ReadRootComponent.
  if (FTracker->Alive(c)) c->FComponentState.Exclude(csReading);
}

// ---- properties ----

void TReader::ReadProperty(TPersistent* instance, const TFormProperty& p) {
  String savedContext = FContext;
  // The context grows by the property name, e.g. "Button1.Font"; a handled error drops only this
  // property.
  FContext += u"." + p.Name;
  try {
    ReadPropertyBody(instance, p);
  } catch (const EFormError& e) {
    if (!ErrorHandled(e)) throw;
  }
  FContext = std::move(savedContext);
}

// True means skip the property. False means a handler renamed it and the caller looks the name up
// again. The skip flag wins over handled; unhandled names are skipped globally or raise.
bool TReader::PropertyNotFound(TPersistent* instance, String& name, bool isPath, TFormPos pos) {
  bool handled = false, skip = false;
  if (OnPropertyNotFound) Guard(pos, [&] { OnPropertyNotFound(this, instance, name, isPath, handled, skip); });
  if (skip) return true;
  if (handled) return false;  // look the (new) name up again
  if (gSkipUnknown) {
    Skip(pos, u"property " + FContext);
    return true;
  }
  Error(pos, u"Property " + name + u" does not exist");
}

void TReader::ReadPropertyBody(TPersistent* instance, const TFormProperty& p) {
  // A dotted name walks sub-objects: "Font.Style" gets the Font object and sets Style on it. Each
  // step must be an object, not null, and, for a component, a subcomponent, so the name never
  // writes into a separate component.
  std::vector<StringView> path = SplitDots(p.Name);
  TPersistent* obj = instance;
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    String seg(path[i]);
    const TPropInfo* pi = GetPropInfo(obj->ClassType(), seg);
    if (!pi) {
      if (PropertyNotFound(obj, seg, true, p.Pos)) return;
      pi = GetPropInfo(obj->ClassType(), seg);
      if (!pi) Error(p.Pos, u"Property " + seg + u" does not exist");
    }
    if (!pi->IsObjectKind()) Error(p.Pos, u"Property " + seg + u" is not an object");
    TObject* sub = nullptr;
    Guard(p.Pos, [&] { sub = std::get<TObject*>(pi->Get(obj)); });
    if (pi->Kind == pkComponent) {
      auto* sc = dynamic_cast<TComponent*>(sub);
      if (sc && !sc->ComponentStyle().Contains(csSubComponent))
        Error(p.Pos, u"Property " + seg + u" refers to another component");
    }
    obj = dynamic_cast<TPersistent*>(sub);
    if (!obj) Error(p.Pos, u"Property " + seg + u" has no object");
  }
  String last(path.back());
  // Published properties come first; otherwise DefineProperties runs with FDefName set, so
  // DefineProperty or DefineBinaryProperty can claim the name.
  if (const TPropInfo* pi = GetPropInfo(obj->ClassType(), last)) {
    ReadPropValue(obj, *pi, p.Value);
  } else {
    bool found = false;
    {
      StringView savedName = FDefName;
      const TFormProperty* savedProp = FDefProp;
      bool savedFound = FDefFound;
      // Restored on every path: a handled error goes on reading.
      TFinally restore([&] {
        FDefName = savedName;
        FDefProp = savedProp;
        FDefFound = savedFound;
      });
      FDefName = last;
      FDefProp = &p;
      FDefFound = false;
      Guard(p.Pos, [&] { obj->DefineProperties(this); });
      found = FDefFound;
    }
    if (!found) {
      if (PropertyNotFound(obj, last, false, p.Pos)) return;
      // After a rename only published properties are looked up again, not defined ones.
      if (const TPropInfo* renamed = GetPropInfo(obj->ClassType(), last)) ReadPropValue(obj, *renamed, p.Value);
      else Error(p.Pos, u"Property " + last + u" does not exist");
    }
  }
}

void TReader::ReadPropValue(TPersistent* instance, const TPropInfo& prop, const TFormValue& v) {
  auto invalid = [&](StringView expected) {
    Error(v.Pos, u"Invalid property value " + FormValueText(v) + u": " + String(expected) + u" expected");
  };
  auto set = [&](const TPropValue& value) {
    if (!prop.Set) Error(v.Pos, u"Property " + prop.Name + u" is read-only");
    Guard(v.Pos, [&] { prop.Set(instance, value); });
  };
  switch (prop.Kind) {
    case pkInteger:
    case pkCardinal:
    case pkInt64: {
      Int64 n = 0;
      if (v.IsInteger()) {
        n = v.Int;
      } else if (v.Type == vaIdent && !prop.IdentType.empty()) {
        Integer i = 0;
        if (!IdentToInt(prop.IdentType, v.Str, i))
          Error(v.Pos, u"Invalid property value " + v.Str + u": not a " + prop.IdentType + u" identifier");
        n = i;
      } else {
        invalid(prop.IdentType.empty() ? u"an integer" : u"an integer or a " + prop.IdentType + u" identifier");
      }
      // 32-bit kinds accept -2^31 up to 2^32-1, then reinterpret the low 32 bits: 4294967295 for
      // an Integer becomes -1, and -1 for a Cardinal becomes 4294967295.
      if (prop.Kind != pkInt64) {
        if (n < INT32_MIN || n > static_cast<Int64>(UINT32_MAX))
          Error(v.Pos, u"Invalid property value " + IntToStr(n) + u": out of the 32-bit range");
        auto bits = static_cast<std::uint32_t>(n);
        n = prop.Kind == pkInteger ? static_cast<Int64>(static_cast<std::int32_t>(bits)) : static_cast<Int64>(bits);
      }
      set(n);
      break;
    }
    case pkEnumeration: {
      if (v.Type != vaIdent) invalid(u"a " + prop.EnumType->TypeName() + u" value");
      int index = prop.EnumType->IndexOf(v.Str);
      if (index < 0) Error(v.Pos, u"Invalid property value " + v.Str + u": not a " + prop.EnumType->TypeName() + u" value");
      set(Int64(index));
      break;
    }
    case pkSet: {
      if (v.Type != vaSet) invalid(u"a set");
      // One bit per element's index; indexes of 64 or more are rejected so the shift stays within
      // 64 bits. Elements with indexes 0 and 3 give 9.
      UInt64 bits = 0;
      for (const TFormValue& e : v.Items) {
        int index = prop.EnumType->IndexOf(e.Str);
        if (index < 0 || index >= 64)
          Error(e.Pos, u"Invalid set element " + e.Str + u": not a " + prop.EnumType->TypeName() + u" value");
        bits |= UInt64(1) << index;
      }
      set(static_cast<Int64>(bits));
      break;
    }
    case pkBoolean:
      // Accepts the True and False literals or identifiers in any letter case.
      if (v.Type == vaTrue || (v.Type == vaIdent && detail::SameTextIgnoreCase(v.Str, u"True"))) set(Int64(1));
      else if (v.Type == vaFalse || (v.Type == vaIdent && detail::SameTextIgnoreCase(v.Str, u"False"))) set(Int64(0));
      else invalid(u"True or False");
      break;
    case pkChar:
      if (!v.IsString() || v.Str.size() != 1) invalid(u"a single character");
      set(Int64(v.Str[0]));
      break;
    case pkString:
      if (!v.IsString()) invalid(u"a string");
      set(v.Str);
      break;
    case pkFloat:
      if (!v.IsFloat() && !v.IsInteger()) invalid(u"a number");
      set(static_cast<double>(v.AsFloat()));
      break;
    case pkComponent:
    case pkMethod:
      // nil is set at once. A name is queued with its context and holder and resolved after the
      // whole tree is read; read-only is checked now because the set happens later.
      if (v.Type == vaNil) {
        set(prop.Kind == pkMethod ? TPropValue(TMethod{}) : TPropValue(static_cast<TObject*>(nullptr)));
      } else if (v.Type == vaIdent) {
        if (!prop.Set) Error(v.Pos, u"Property " + prop.Name + u" is read-only");
        FFixups.push_back({instance, &prop, v.Str, v.Pos, FContext, FHolder});
      } else {
        invalid(prop.Kind == pkMethod ? u"a method name" : u"a component name");
      }
      break;
    case pkCollection: {
      if (v.Type != vaCollection) invalid(u"a collection");
      TObject* obj = nullptr;
      Guard(v.Pos, [&] { obj = std::get<TObject*>(prop.Get(instance)); });
      auto* coll = dynamic_cast<TCollection*>(obj);
      if (!coll) Error(v.Pos, u"Property " + prop.Name + u" has no collection");
      // The collection is cleared and refilled from the description's items.
      ReadCollectionItems(coll, v);
      break;
    }
    case pkPersistent:
      Error(v.Pos, u"Property " + prop.Name + u" is an object; store its properties as " + prop.Name + u".Name = value");
  }
}

void TReader::ReadCollectionItems(TCollection* collection, const TFormValue& v) {
  collection->BeginUpdate();
  // EndUpdate runs on every path, so an error in one item still ends the update.
  TFinally updated([collection] { collection->EndUpdate(); });
  Guard(v.Pos, [&] { collection->Clear(); });
  String base = FContext;
  for (size_t i = 0; i < v.Collection.size(); ++i) {
    const TFormItem& item = v.Collection[i];
    TCollectionItem* it = nullptr;
    // Each item gets an indexed context, e.g. "ListView1.Columns[2]".
    FContext = base + u"[" + IntToStr(static_cast<Int64>(i)) + u"]";
    Guard(item.Pos, [&] { it = collection->Add(); });
    // Read property by property, so a handled error in one property keeps the item.
    for (const TFormProperty& p : item.Props) ReadProperty(it, p);
  }
  FContext = base;
}

// ---- fix-ups ----

TComponent* TReader::ResolveReference(StringView name) const {
  std::vector<StringView> path = SplitDots(name);
  TComponent* c = FRoot->FindComponent(path[0]);
  if (!c && FDefaultOwner != FRoot) c = FDefaultOwner->FindComponent(path[0]);
  if (!c && detail::SameTextIgnoreCase(path[0], FRoot->Name())) c = FRoot;
  if (!c) c = FindGlobalComponent(path[0]);
  for (size_t i = 1; c && i < path.size(); ++i) c = c->FindComponent(path[i]);
  return c;
}

// True only for a dotted name whose first segment none of those lookups finds, e.g.
// "DataModule1.Action1" before DataModule1 exists; a name without a dot never qualifies.
bool TReader::NamesAnotherRoot(StringView name) const {
  std::vector<StringView> path = SplitDots(name);
  return path.size() > 1 && !FRoot->FindComponent(path[0]) &&
         (FDefaultOwner == FRoot || !FDefaultOwner->FindComponent(path[0])) &&
         !detail::SameTextIgnoreCase(path[0], FRoot->Name()) && !FindGlobalComponent(path[0]);
}

void TReader::ResolveFixups() {
  // Taken out and emptied before resolving; fixups whose holder was freed or rolled back are
  // skipped.
  std::vector<TFixup> fixups = std::move(FFixups);
  FFixups.clear();
  for (const TFixup& f : fixups) {
    if (!FTracker->Alive(f.Holder)) continue;
    FContext = f.Context;
    try {
      ResolveFixup(f);
    } catch (const EFormError& e) {
      if (!ErrorHandled(e)) throw;
    }
  }
  FContext.clear();
}

void TReader::ResolveFixup(const TFixup& f) {
  // Methods are looked up in the root's class. OnFindMethod may rename the method or clear error
  // to leave the event unassigned. The signature must match, and the root is bound as the method's
  // object.
  if (f.Prop->Kind == pkMethod) {
    String name = f.Name;
    const TMethodEntry* m = FindMethod(FRoot->ClassType(), name);
    if (!m && OnFindMethod) {
      bool error = true;
      Guard(f.Pos, [&] { OnFindMethod(this, name, error); });
      if (!error) return;  // left unassigned
      m = FindMethod(FRoot->ClassType(), name);
    }
    if (!m && gSkipUnknown) {
      Skip(f.Pos, u"method " + name + u" (" + FContext + u")");
      return;
    }
    if (!m) Error(f.Pos, u"Method " + name + u" not found in " + String(FRoot->ClassName()));
    if (m->Signature != f.Prop->Signature)
      Error(f.Pos, u"Method " + name + u" does not match the type of event " + f.Prop->Name);
    Guard(f.Pos, [&] { f.Prop->Set(f.Instance, TMethod{FRoot, m->Code}); });
  } else {
    TComponent* c = ResolveReference(f.Name);
    // Deferred to the shared list only when skipping is off; Place is the position text plus the
    // fixup's context.
    if (!c && !gSkipUnknown && NamesAnotherRoot(f.Name)) {
      // A root that is not there yet (a data module made after this form): the reference
      // is set when a root of that name has been read.
      gGlobalFixups.push_back({f.Instance, f.Prop, f.Name, FRoot, f.Holder,
                               FormPosText(FSource, f.Pos) + FContext});
      return;
    }
    if (!c && gSkipUnknown) {
      Skip(f.Pos, u"reference " + f.Name + u" (" + FContext + u")");
      return;
    }
    if (!c) Error(f.Pos, u"Component " + f.Name + u" not found");
    Guard(f.Pos, [&] { f.Prop->Set(f.Instance, static_cast<TObject*>(c)); });
  }
}

// ---- values of defined properties ----

void TReader::DefineProperty(StringView name, const TReaderProc& readData, const TWriterProc&, bool) {
  // Only the first matching call for the pending name acts. The name counts as found even without
  // a reader procedure, so its value is then ignored.
  if (!FDefProp || FDefFound || !detail::SameTextIgnoreCase(name, FDefName)) return;
  FDefFound = true;
  if (!readData) return;
  const TFormValue* savedTop = FTop;
  bool savedRead = FTopRead;
  // The value cursor is saved so a defined property read during another keeps the outer one, and
  // restored on every path.
  auto savedFrames = std::move(FFrames);
  TFinally restore([&] {
    FTop = savedTop;
    FTopRead = savedRead;
    FFrames = std::move(savedFrames);
  });
  FTop = &FDefProp->Value;
  FTopRead = false;
  FFrames.clear();
  readData(*this);
  // Only a list left open is reported; a top value the procedure never read is not checked.
  if (!FFrames.empty()) Error(FDefProp->Pos, u"The value of " + String(name) + u" was not read to its end");
}

void TReader::DefineBinaryProperty(StringView name, const TStreamProc& readData, const TStreamProc&, bool) {
  if (!FDefProp || FDefFound || !detail::SameTextIgnoreCase(name, FDefName)) return;
  FDefFound = true;
  const TFormValue& v = FDefProp->Value;
  // The type is checked even when there is no reader procedure.
  if (v.Type != vaBinary) Error(v.Pos, u"Invalid property value " + FormValueText(v) + u": binary data expected");
  if (!readData) return;
  // The stream reads the value's bytes in place.
  TCustomMemoryStream stream(v.Bytes.data(), static_cast<Int64>(v.Bytes.size()));
  readData(stream);
}

// Inside a list it takes the next item of the innermost list; otherwise the top value, once.
// Running out is an error at the defined property's position.
const TFormValue& TReader::Next(StringView what) {
  const TFormValue* v = nullptr;
  if (!FFrames.empty()) {
    auto& [list, index] = FFrames.back();
    if (index < list->size()) v = &(*list)[index++];
  } else if (FTop && !FTopRead) {
    v = FTop;
    FTopRead = true;
  }
  if (!v) {
    if (!FDefProp) throw EReadError("No property value is being read");
    Error(FDefProp->Pos, String(what) + u" expected but the value ended");
  }
  return *v;
}

// Looks without consuming; vaNull means nothing is left at the current level.
TValueType TReader::NextValue() {
  if (!FFrames.empty()) {
    auto& [list, index] = FFrames.back();
    return index < list->size() ? (*list)[index].Type : vaNull;
  }
  return FTop && !FTopRead ? FTop->Type : vaNull;
}

bool TReader::EndOfList() { return NextValue() == vaNull; }

void TReader::ReadListBegin() {
  const TFormValue& v = Next(u"A list");
  if (v.Type != vaList) Error(v.Pos, u"List expected but " + FormValueText(v) + u" found");
  // The new frame starts at the list's first item.
  FFrames.emplace_back(&v.Items, 0);
}

// Every item of the innermost list must have been read before its end.
void TReader::ReadListEnd() {
  if (FFrames.empty()) Error(FDefProp ? FDefProp->Pos : TFormPos{}, u"End of list without a list");
  auto& [list, index] = FFrames.back();
  if (index < list->size()) Error((*list)[index].Pos, u"End of list expected");
  FFrames.pop_back();
}

Int64 TReader::ReadInt64() {
  const TFormValue& v = Next(u"An integer");
  if (!v.IsInteger()) Error(v.Pos, u"Integer expected but " + FormValueText(v) + u" found");
  return v.Int;
}

Integer TReader::ReadInteger() {
  const TFormValue& v = Next(u"An integer");
  // Only integer values within 32 bits pass; 2147483648 is rejected.
  if (!v.IsInteger() || v.Int < INT32_MIN || v.Int > INT32_MAX)
    Error(v.Pos, u"Integer expected but " + FormValueText(v) + u" found");
  return static_cast<Integer>(v.Int);
}

bool TReader::ReadBoolean() {
  const TFormValue& v = Next(u"A Boolean");
  if (v.Type != vaTrue && v.Type != vaFalse) Error(v.Pos, u"True or False expected but " + FormValueText(v) + u" found");
  return v.Type == vaTrue;
}

double TReader::ReadFloat() {
  const TFormValue& v = Next(u"A number");
  if (!v.IsFloat() && !v.IsInteger()) Error(v.Pos, u"Number expected but " + FormValueText(v) + u" found");
  return static_cast<double>(v.AsFloat());
}

String TReader::ReadString() {
  const TFormValue& v = Next(u"A string");
  if (!v.IsString()) Error(v.Pos, u"String expected but " + FormValueText(v) + u" found");
  return v.Str;
}

// The True, False and nil literals are accepted as identifiers and returned as those words.
String TReader::ReadIdent() {
  const TFormValue& v = Next(u"An identifier");
  switch (v.Type) {
    case vaIdent: return v.Str;
    case vaTrue: return u"True";
    case vaFalse: return u"False";
    case vaNil: return u"nil";
    default: Error(v.Pos, u"Identifier expected but " + FormValueText(v) + u" found");
  }
}

Char TReader::ReadChar() {
  const TFormValue& v = Next(u"A character");
  if (!v.IsString() || v.Str.size() != 1) Error(v.Pos, u"Character expected but " + FormValueText(v) + u" found");
  return v.Str[0];
}

std::vector<Byte> TReader::ReadBytes() {
  const TFormValue& v = Next(u"Binary data");
  if (v.Type != vaBinary) Error(v.Pos, u"Binary data expected but " + FormValueText(v) + u" found");
  return v.Bytes;
}

const TFormValue& TReader::ReadValue() { return Next(u"A value"); }

// Same as a pkCollection property: the next value must be a collection, and it replaces the
// collection's items.
void TReader::ReadCollection(TCollection* collection) {
  const TFormValue& v = Next(u"A collection");
  if (v.Type != vaCollection) Error(v.Pos, u"Collection expected but " + FormValueText(v) + u" found");
  ReadCollectionItems(collection, v);
}

}  // namespace vcl
