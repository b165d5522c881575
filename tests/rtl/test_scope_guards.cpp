// The scope guards: a value set for a scope and put back, a cleanup on every way out, and an
// action only on the way out by an exception.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "host/rtl/ScopeGuards.h"

namespace {

using vcl::TFinally;
using vcl::TFlagScope;
using vcl::TOnFailure;
using vcl::TValueScope;

TEST(ScopeGuards, ValuesAreRestoredOnEveryWayOutAndNestedScopesKeepTheOuterState) {
  bool flag = false;
  std::string text = "outer";
  {
    TFlagScope busy(flag);
    TValueScope<std::string> a(text, "middle");
    EXPECT_TRUE(flag);
    {
      TFlagScope idle(flag, false);
      TValueScope<std::string> b(text, "inner");
      EXPECT_FALSE(flag);
      EXPECT_EQ(text, "inner");
    }
    EXPECT_TRUE(flag);
    EXPECT_EQ(text, "middle");
  }
  EXPECT_FALSE(flag);
  EXPECT_EQ(text, "outer");
  EXPECT_THROW(
      {
        TValueScope<std::string> c(text, "raising");
        throw std::runtime_error("x");
      },
      std::runtime_error);
  EXPECT_EQ(text, "outer");
}

TEST(ScopeGuards, OnFailureRunsOnlyWhenItsScopeIsLeftByAnException) {
  int finally = 0, failed = 0;
  auto run = [&](bool raise) {
    TFinally f([&] { ++finally; });
    TOnFailure g([&] { ++failed; });
    if (raise) throw std::runtime_error("raised");
  };
  run(false);
  EXPECT_EQ(finally, 1);
  EXPECT_EQ(failed, 0) << "a normal way out runs no failure action";
  EXPECT_THROW(run(true), std::runtime_error);
  EXPECT_EQ(finally, 2);
  EXPECT_EQ(failed, 1);
  // An exception caught inside the scope is not a failure of the scope.
  {
    TOnFailure g([&] { ++failed; });
    try {
      throw std::runtime_error("handled");
    } catch (const std::runtime_error&) {
    }
  }
  EXPECT_EQ(failed, 1);
}

// Made in a destructor that runs while an exception unwinds the stack: the scope of the guard
// itself ends normally, so its action must not run.
struct TCleanupDuringUnwinding {
  int* Failed;
  bool Raise;
  ~TCleanupDuringUnwinding() {
    try {
      TOnFailure g([this] { ++*Failed; });
      if (Raise) throw std::logic_error("inner");
    } catch (const std::logic_error&) {
    }
  }
};

TEST(ScopeGuards, AnExceptionAlreadyInFlightWhenTheGuardIsMadeIsNotItsFailure) {
  int failed = 0;
  auto unwindThrough = [&](bool raiseInside) {
    TCleanupDuringUnwinding c{&failed, raiseInside};
    throw std::runtime_error("outer");
  };
  EXPECT_THROW(unwindThrough(false), std::runtime_error);
  EXPECT_EQ(failed, 0);
  // A second exception raised and caught inside that cleanup is one.
  EXPECT_THROW(unwindThrough(true), std::runtime_error);
  EXPECT_EQ(failed, 1);
}

}  // namespace
