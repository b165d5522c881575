// Root of the class tree: TObject with per-class metadata (TClass), the class registry, and
// events as comparable delegates (TEvent).
//
// Declaring a class. Every class that is created by name (from window descriptions), that
// publishes properties or methods, or whose ClassName() matters, declares two lines in its
// header and defines its metadata once in its .cpp file:
//
//   // header
//   class TkxButton : public TkxCustomButton {
//    public:
//     static const vcl::TClass Class;
//     const vcl::TClass* ClassType() const override { return &Class; }
//     ...
//   };
//
//   // .cpp (host/classes/TypInfo.h), one line per published property or method:
//   const TClass TkxButton::Class = TClass::Define<TkxButton, TkxCustomButton>(u"TkxButton",
//       [](auto& c) {
//         c.Property(u"Caption", &TkxButton::Caption, &TkxButton::SetCaption);
//         c.Property(u"Kind", &TkxButton::Kind, &TkxButton::SetKind).Default(kxbsPushButton);
//         c.Property(u"OnClick", &TkxButton::FOnClick);            // an event field
//       });
//
// The lambda runs once, on first use of the class's property table; it may name protected and
// private members of the class. Classes that publish nothing pass no lambda. Components are
// created through their `T(TComponent* owner)` constructor, collection items through
// `T(TCollection*)`, other persistent classes through `T()`; abstract classes have no factory.
//
// Events. `TEvent<void(TObject* Sender)>` (TNotifyEvent) binds an object and a member
// function: `FOnChange = TNotifyEvent(this, &TFoo::FontChanged);`. Two events are equal when
// they call the same method of the same object. Calling an empty event does nothing and
// returns a value-initialised result.
//
// An event also takes any callable, a lambda with captures say:
//   button->SetOnClick([label](TObject*) { label->SetCaption(u"Clicked"); });
//   button->SetOnClick(TNotifyEvent(label, [label](TObject*) { ... }));  // bound to label
// A small callable that is trivially copyable (a lambda capturing pointers and numbers) is
// kept inside the event and allocates nothing; any other lives in a box shared by the event's
// copies. A callable event equals only its own copies. Bound to a component, it is not called
// once that component is being destroyed (the binding learns it by free notification). A
// callable event has no method for a window description to name: the writer leaves it out.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <new>
#include <type_traits>
#include <utility>

#include "host/rtl/SysUtils.h"

namespace vcl {

class TObject;
class TComponent;
class TClassData;
template <class T>
class TClassBuilder;

class EClassNotFound : public EFilerError {
 public:
  using EFilerError::EFilerError;
};

// ---- per-class metadata ----

class TClass {
 public:
  using TCreateFn = TObject* (*)(TObject* arg);
  using TBuildFn = void (*)(TClassData& data, void (*publish)());

  TClass(const char16_t* name, const TClass* parent, TCreateFn create = nullptr,
         TBuildFn build = nullptr, void (*publish)() = nullptr)
      : FName(name), FParent(parent), FCreate(create), FBuild(build), FPublish(publish) {}
  TClass(const TClass&) = delete;
  TClass& operator=(const TClass&) = delete;

  // Metadata of T, derived from Base; see the header comment. Defined in TypInfo.h.
  template <class T, class Base>
  static TClass Define(const char16_t* name, void (*publish)(TClassBuilder<T>&) = nullptr);

  StringView ClassName() const { return FName; }
  const TClass* ClassParent() const { return FParent; }
  bool InheritsFrom(const TClass* ancestor) const;
  bool ClassNameIs(StringView name) const;

  // A new instance: components take their owner, collection items their collection, others
  // ignore `arg`. Abstract classes raise EInvalidOperation.
  bool CanCreate() const { return FCreate != nullptr; }
  TObject* Create(TObject* arg = nullptr) const;

  // Published properties and methods (TypInfo.h), built on first use.
  const TClassData& Data() const;

 private:
  const char16_t* FName;
  const TClass* FParent;
  TCreateFn FCreate;
  TBuildFn FBuild;
  void (*FPublish)();
  mutable TClassData* FData = nullptr;
};

// ---- TObject ----

class TObject {
 public:
  static const TClass Class;
  virtual const TClass* ClassType() const { return &Class; }

  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;

  StringView ClassName() const { return ClassType()->ClassName(); }
  const TClass* ClassParent() const { return ClassType()->ClassParent(); }
  bool InheritsFrom(const TClass* c) const { return ClassType()->InheritsFrom(c); }

  // Runs before the destructors of a heap object deleted with `delete` (components set
  // csDestroying here, while the most derived class is still intact).
  virtual void BeforeDestruction() {}

  // Every TObject descendant is allocated and freed by the class's own pair, so a `new T`
  // always meets the deallocation that the destroying delete below (or a throwing
  // constructor) performs.
  static void* operator new(std::size_t size);
  static void operator delete(void* block) noexcept;
  void operator delete(TObject* p, std::destroying_delete_t);
};

// ---- class registry (case-insensitive names) ----

// Registers the class and its ancestors. A different class with the same name raises
// EFilerError.
void RegisterClass(const TClass* c);
void RegisterClasses(std::initializer_list<const TClass*> classes);
void UnRegisterClass(const TClass* c);
const TClass* GetClass(StringView name);   // nullptr when unknown
const TClass* FindClass(StringView name);  // EClassNotFound "Class TFoo not found"

// ---- events ----

// Type-erased method: a thunk that knows the target type and signature, the member-function
// pointer's bytes, and the object. Comparable for identity.
struct TMethodCode {
  void (*Thunk)() = nullptr;
  alignas(void*) unsigned char Bytes[16] = {};
  friend bool operator==(const TMethodCode&, const TMethodCode&) = default;
};

struct TMethod {
  TObject* Data = nullptr;
  TMethodCode Code;
  explicit operator bool() const { return Code.Thunk != nullptr; }
  friend bool operator==(const TMethod&, const TMethod&) = default;
};

// Identity of a function signature, used to check that a method fits an event.
template <class Sig>
inline constexpr char SignatureKey = 0;
template <class Sig>
constexpr const void* SignatureOf() {
  return &SignatureKey<Sig>;
}

namespace detail {
template <class M, class P, class R, class... A>
R MemberThunk(const TMethod& m, A... a) {
  P p;
  std::memcpy(&p, m.Code.Bytes, sizeof p);
  return (static_cast<M*>(m.Data)->*p)(std::forward<A>(a)...);
}
template <class R, class... A>
R FreeThunk(const TMethod& m, A... a) {
  R (*f)(A...);
  std::memcpy(&f, m.Code.Bytes, sizeof f);
  return f(std::forward<A>(a)...);
}
template <class M, class P, class R, class... A>
TMethodCode MakeMethodCode(P p) {
  static_assert(sizeof(P) <= sizeof(TMethodCode::Bytes));
  TMethodCode code;
  code.Thunk = reinterpret_cast<void (*)()>(&MemberThunk<M, P, R, A...>);
  std::memcpy(code.Bytes, &p, sizeof p);
  return code;
}
}  // namespace detail

namespace detail {
// Whether the component a callable event is bound to is still there (Component.cpp). Shared by
// the event's copies through a reference count; WatchOwner starts it at one.
class TOwnerWatch;
TOwnerWatch* WatchOwner(TComponent* owner);
void RetainWatch(TOwnerWatch* watch) noexcept;
void ReleaseWatch(TOwnerWatch* watch) noexcept;
bool WatchedOwnerAlive(const TOwnerWatch* watch) noexcept;

// A callable an event cannot keep inline, shared by the event's copies.
struct TCallableBox {
  long Refs = 1;
  virtual ~TCallableBox() = default;
};
template <class F>
struct TCallableBoxOf final : TCallableBox {
  template <class G>
  explicit TCallableBoxOf(G&& g) : Fn(std::forward<G>(g)) {}
  F Fn;
};
inline void RetainBox(TCallableBox* box) noexcept { ++box->Refs; }
inline void ReleaseBox(TCallableBox* box) noexcept {
  if (--box->Refs == 0) delete box;
}

// A fresh identity for a newly bound callable (never 0).
std::uint64_t NextCallableId() noexcept;
}  // namespace detail

template <class Sig>
class TEvent;

template <class R, class... A>
class TEvent<R(A...)> {
  template <class F>
  static constexpr bool AcceptsCallable =
      !std::is_same_v<std::decay_t<F>, TEvent> && !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
      !std::is_pointer_v<std::decay_t<F>> && !std::is_member_pointer_v<std::decay_t<F>> &&
      std::is_invocable_r_v<R, const std::decay_t<F>&, A...>;

 public:
  using Signature = R(A...);

  TEvent() = default;
  TEvent(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  template <class C, class M>
    requires std::is_base_of_v<M, C> && std::is_base_of_v<TObject, M>
  TEvent(C* object, R (M::*method)(A...)) {
    Bind<M>(object, method);
  }
  template <class C, class M>
    requires std::is_base_of_v<M, C> && std::is_base_of_v<TObject, M>
  TEvent(C* object, R (M::*method)(A...) const) {
    Bind<M>(object, method);
  }
  explicit TEvent(R (*function)(A...)) {
    if (!function) return;
    FStore.Method.Code.Thunk = reinterpret_cast<void (*)()>(&detail::FreeThunk<R, A...>);
    std::memcpy(FStore.Method.Code.Bytes, &function, sizeof function);
  }
  // Any callable taking the event's arguments: a lambda, captures allowed.
  template <class F>
    requires AcceptsCallable<F>
  TEvent(F&& f) {  // NOLINT(google-explicit-constructor)
    BindCallable(std::forward<F>(f));
  }
  // A callable that is not called any more once `owner` is being destroyed (a null owner binds
  // it unconditionally).
  template <class F>
    requires AcceptsCallable<F>
  TEvent(TComponent* owner, F&& f) {
    BindCallable(std::forward<F>(f));
    if (owner) FWatch = detail::WatchOwner(owner);
  }

  TEvent(const TEvent& other) noexcept : FStore(other.FStore), FOps(other.FOps), FId(other.FId), FWatch(other.FWatch) {
    Retain();
  }
  TEvent& operator=(const TEvent& other) noexcept {
    if (this != &other) {
      TEvent old(std::move(*this));
      FStore = other.FStore;
      FOps = other.FOps;
      FId = other.FId;
      FWatch = other.FWatch;
      Retain();
    }
    return *this;
  }
  TEvent(TEvent&& other) noexcept : FStore(other.FStore), FOps(other.FOps), FId(other.FId), FWatch(other.FWatch) {
    other.Forget();
  }
  TEvent& operator=(TEvent&& other) noexcept {
    if (this != &other) {
      TEvent old(std::move(*this));
      FStore = other.FStore;
      FOps = other.FOps;
      FId = other.FId;
      FWatch = other.FWatch;
      other.Forget();
    }
    return *this;
  }
  ~TEvent() { Release(); }

  // An event from a method whose signature the caller has checked (published-method tables).
  static TEvent FromMethod(const TMethod& m) {
    TEvent e;
    e.FStore.Method = m;
    return e;
  }
  // The bound method; empty for a callable event, which no description can name.
  const TMethod& Method() const { return FOps ? NoMethod : FStore.Method; }
  bool IsCallable() const { return FOps != nullptr; }

  // False when empty, and for a callable whose owner is gone.
  explicit operator bool() const {
    if (FOps) return !FWatch || detail::WatchedOwnerAlive(FWatch);
    return FStore.Method.Code.Thunk != nullptr;
  }
  R operator()(A... a) const {
    if (FOps) {
      if (FWatch && !detail::WatchedOwnerAlive(FWatch)) return Empty();
      return FOps->Invoke(FStore.Target, std::forward<A>(a)...);
    }
    if (!FStore.Method.Code.Thunk) return Empty();
    return reinterpret_cast<R (*)(const TMethod&, A...)>(FStore.Method.Code.Thunk)(
        FStore.Method, std::forward<A>(a)...);
  }
  friend bool operator==(const TEvent& x, const TEvent& y) {
    if (x.FOps || y.FOps) return x.FOps == y.FOps && x.FId == y.FId;
    return x.FStore.Method == y.FStore.Method;
  }

 private:
  struct TCallOps {
    R (*Invoke)(const void* target, A... a);
    bool Boxed;
  };
  // Inline: a copy is taken before the call, so a handler that rebinds its own event does not
  // pull the callable from under itself.
  template <class F>
  static R InvokeInline(const void* target, A... a) {
    const F fn = *static_cast<const F*>(target);
    return static_cast<R>(fn(std::forward<A>(a)...));
  }
  // Boxed: the box is held for the call, for the same reason.
  template <class F>
  static R InvokeBoxed(const void* target, A... a) {
    detail::TCallableBox* box;
    std::memcpy(&box, target, sizeof box);
    detail::RetainBox(box);
    struct THold {
      detail::TCallableBox* Box;
      ~THold() { detail::ReleaseBox(Box); }
    } hold{box};
    return static_cast<R>(static_cast<const detail::TCallableBoxOf<F>*>(box)->Fn(std::forward<A>(a)...));
  }
  template <class F>
  static constexpr bool FitsInline = sizeof(F) <= sizeof(TMethod) && alignof(F) <= alignof(TMethod) &&
                                     std::is_trivially_copyable_v<F> && std::is_trivially_destructible_v<F>;
  template <class F>
  static constexpr TCallOps OpsOf{FitsInline<F> ? &InvokeInline<F> : &InvokeBoxed<F>, !FitsInline<F>};

  template <class G>
  void BindCallable(G&& g) {
    using F = std::decay_t<G>;
    if constexpr (FitsInline<F>) {
      ::new (static_cast<void*>(FStore.Target)) F(std::forward<G>(g));
    } else {
      detail::TCallableBox* box = new detail::TCallableBoxOf<F>(std::forward<G>(g));
      std::memcpy(FStore.Target, &box, sizeof box);
    }
    FOps = &OpsOf<F>;
    FId = detail::NextCallableId();
  }
  detail::TCallableBox* Box() const {
    detail::TCallableBox* box;
    std::memcpy(&box, FStore.Target, sizeof box);
    return box;
  }
  void Retain() noexcept {
    if (FOps && FOps->Boxed) detail::RetainBox(Box());
    if (FWatch) detail::RetainWatch(FWatch);
  }
  void Release() noexcept {
    if (FOps && FOps->Boxed) detail::ReleaseBox(Box());
    if (FWatch) detail::ReleaseWatch(FWatch);
  }
  void Forget() noexcept {
    FStore.Method = TMethod{};
    FOps = nullptr;
    FId = 0;
    FWatch = nullptr;
  }
  static R Empty() {
    if constexpr (std::is_void_v<R>) return;
    else return R();
  }

  template <class M, class C, class P>
  void Bind(C* object, P method) {
    if (!object || !method) return;
    FStore.Method.Data = static_cast<M*>(object);
    FStore.Method.Code = detail::MakeMethodCode<M, P, R, A...>(method);
  }

  // A method, or the bytes of an inline callable (or the pointer to its box).
  union TStore {
    TMethod Method{};
    alignas(TMethod) unsigned char Target[sizeof(TMethod)];
  };
  static constexpr TMethod NoMethod{};
  TStore FStore;
  const TCallOps* FOps = nullptr;
  std::uint64_t FId = 0;
  detail::TOwnerWatch* FWatch = nullptr;
};

using TNotifyEvent = TEvent<void(TObject* Sender)>;

// Identifier comparison ignoring case (ASCII letters, Latin-1, Greek and Cyrillic).
namespace detail {
int CompareTextIgnoreCase(StringView a, StringView b);
inline bool SameTextIgnoreCase(StringView a, StringView b) {
  return a.size() == b.size() && CompareTextIgnoreCase(a, b) == 0;
}
}  // namespace detail

// A Pascal-style identifier: letter or underscore, then letters, digits, underscores.
bool IsValidIdent(StringView s);

}  // namespace vcl
