// Events bound to callables, and finding owned components by class.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestClasses.h"

using namespace vcl;
using namespace kxtest;

TEST(CallableEvents, CallCompareCopyAndClear) {
  int hits = 0;
  TNotifyEvent e = [&hits](TObject*) { ++hits; };
  TNotifyEvent copy = e;
  TNotifyEvent twin = [&hits](TObject*) { ++hits; };  // the same code, another binding
  EXPECT_TRUE(e);
  EXPECT_TRUE(e.IsCallable());
  EXPECT_EQ(e, copy);
  EXPECT_NE(e, twin);
  EXPECT_NE(e, TNotifyEvent());
  // No description can name a callable.
  EXPECT_FALSE(e.Method());
  e(nullptr);
  copy(nullptr);
  EXPECT_EQ(hits, 2);
  copy = nullptr;
  EXPECT_FALSE(copy);
  EXPECT_EQ(copy, TNotifyEvent());
  copy(nullptr);
  EXPECT_EQ(hits, 2);

  // Results come back; a callable too big to keep inline is shared by the copies and freed
  // with the last of them.
  auto text = std::make_shared<std::string>("four");
  {
    TEvent<int(int)> big = [text, pad = std::string(40, 'x')](int v) { return v + int(text->size()); };
    TEvent<int(int)> big2 = big;
    EXPECT_EQ(big2(38), 42);
    EXPECT_EQ(big, big2);
    EXPECT_EQ(text.use_count(), 2);
    big = nullptr;
    EXPECT_EQ(big2(1), 5);
  }
  EXPECT_EQ(text.use_count(), 1);
}

TEST(CallableEvents, AHandlerMayRebindItsOwnEvent) {
  // The callable and its captures stay alive to the end of the call that clears them.
  TNotifyEvent small;
  int calls = 0;
  int* counter = &calls;
  small = [&small, counter](TObject*) {
    small = nullptr;
    ++*counter;  // a capture read after its event was cleared
  };
  small(nullptr);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(small);

  TNotifyEvent big;
  std::string seen;
  big = [&big, &seen, word = std::string(48, 'w')](TObject*) {
    big = nullptr;
    seen = word;
  };
  big(nullptr);
  EXPECT_EQ(seen, std::string(48, 'w'));
}

TEST(CallableEvents, ABindingToAComponentEndsWithIt) {
  int hits = 0;
  auto* owner = new TWidget(nullptr);
  TNotifyEvent bound(owner, [&hits](TObject*) { ++hits; });
  TNotifyEvent copy = bound;
  bound(nullptr);
  EXPECT_EQ(hits, 1);
  // A copy gone before the component: nothing of it is told when the component is freed.
  {
    TNotifyEvent early(owner, [&hits](TObject*) { hits += 100; });
  }
  // Called while the component is being destroyed, and after: nothing happens.
  owner->OnClick = TNotifyEvent(owner, [&hits](TObject*) { ++hits; });
  owner->Destroying();
  owner->OnClick(nullptr);
  delete owner;
  EXPECT_EQ(hits, 1);
  EXPECT_FALSE(bound);
  EXPECT_FALSE(copy);
  bound(nullptr);
  copy(nullptr);
  EXPECT_EQ(hits, 1);
  // An unbound callable and a null owner are not affected.
  TNotifyEvent free(nullptr, [&hits](TObject*) { ++hits; });
  free(nullptr);
  EXPECT_EQ(hits, 2);
}

TEST(FindByClass, RightClassWrongClassAndMissingName) {
  RegisterTestClasses();
  TTestForm form(nullptr);
  form.SetName(u"Form1");
  auto* w = new TWidget(&form);
  w->SetName(u"Button1");
  EXPECT_EQ(form.Find<TWidget>(u"button1"), w);
  EXPECT_EQ(form.TryFind<TWidget>(u"Button1"), w);
  EXPECT_EQ(form.TryFind<TTestForm>(u"Button1"), nullptr);
  EXPECT_EQ(form.TryFind<TWidget>(u"Nope"), nullptr);
  try {
    form.Find<TTestForm>(u"Button1");
    ADD_FAILURE() << "a widget found as a form";
  } catch (const EComponentError& e) {
    EXPECT_EQ(e.Message(), u"Form1.Button1 is a TWidget, not a TTestForm");
  }
  try {
    form.Find<TWidget>(u"Nope");
    ADD_FAILURE() << "a missing name found";
  } catch (const EComponentError& e) {
    EXPECT_EQ(e.Message(), u"Form1 has no component named Nope");
  }
}
