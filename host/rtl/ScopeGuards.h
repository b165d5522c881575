// Scope guards of the host run-time: a flag (or any value) set for the lifetime of a scope and
// put back on the way out, a cleanup run on the way out of a scope, also when it raises, and a
// cleanup run only when the scope is left by an exception.
// The guards for device contexts and canvases live beside them (host/gdi/DcGuards.h,
// host/graphics/CanvasBinding.h).
#pragma once
#include <exception>
#include <utility>

namespace vcl {

// Sets a variable for the lifetime of the guard and puts back the value it had before, so that
// nested operations leave the outer one's state intact.
template <class T>
class TValueScope {
 public:
  TValueScope(T& variable, T value) : FVariable(variable), FOld(std::move(variable)) {
    variable = std::move(value);
  }
  TValueScope(const TValueScope&) = delete;
  TValueScope& operator=(const TValueScope&) = delete;
  ~TValueScope() { FVariable = std::move(FOld); }

 private:
  T& FVariable;
  T FOld;
};

// A Boolean flag set (true by default) for the lifetime of the guard.
class TFlagScope : public TValueScope<bool> {
 public:
  explicit TFlagScope(bool& flag, bool value = true) : TValueScope<bool>(flag, value) {}
};

// Runs a cleanup on the way out of a scope, also when the scope raises.
template <class F>
class TFinally {
 public:
  explicit TFinally(F cleanup) : FCleanup(std::move(cleanup)) {}
  TFinally(const TFinally&) = delete;
  TFinally& operator=(const TFinally&) = delete;
  ~TFinally() { FCleanup(); }

 private:
  F FCleanup;
};

// Runs an action only when the scope is left by an exception (one raised after the guard was
// made; an exception already in flight when it was made, as in a destructor running during
// unwinding, does not count). The exception goes on unchanged after the action; the action
// must not raise.
template <class F>
class TOnFailure {
 public:
  explicit TOnFailure(F action)
      : FAction(std::move(action)), FUncaught(std::uncaught_exceptions()) {}
  TOnFailure(const TOnFailure&) = delete;
  TOnFailure& operator=(const TOnFailure&) = delete;
  ~TOnFailure() {
    if (std::uncaught_exceptions() > FUncaught) FAction();
  }

 private:
  F FAction;
  int FUncaught;
};

}  // namespace vcl
