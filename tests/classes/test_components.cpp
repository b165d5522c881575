/*
 * Checks the ownership rules of TComponent: an owner keeps its owned components in an indexed list
 * and frees them from last to first, deleting one component takes it out of its owner, and free
 * notifications clear references between components in the same or different owners. Names are
 * checked as identifiers and must be unique among an owner's components without regard to case.
 * Global roots can be found by name until they are freed, and state flags pass from an owner to
 * its components. The first test clears the shared Log() before it compares the destructor
 * entries.
 */
#include <gtest/gtest.h>

#include <memory>

#include "TestClasses.h"

using namespace vcl;
using namespace kxtest;

namespace {
// A non-null owner takes the widget into its list during construction, so each test frees only the
// root and the owner frees the rest; with a null owner the caller must delete it.
TWidget* Make(TComponent* owner, const char16_t* name) {
  auto* w = new TWidget(owner);
  w->SetName(name);
  return w;
}

// Records the notifications it receives.
class TWatcher : public TComponent {
 public:
  using TComponent::TComponent;
  std::vector<std::pair<String, TOperation>> Seen;

 protected:
  // The base call runs first so TComponent's own handling happens before the record is made. The
  // component's name is read here, so for opRemove it is still set when the owner sends the
  // message.
  void Notification(TComponent* c, TOperation op) override {
    TComponent::Notification(c, op);
    Seen.emplace_back(c->Name(), op);
  }
};
}  // namespace

// Moving B to index 0 makes the order B, A, C, and freeing from last to first then logs C, A, B.
TEST(Components, OwnerFreesOwnedLastToFirstWhileTheyKnowTheyAreDestroying) {
  Log().clear();
  auto* form = new TTestForm(nullptr);
  Make(form, u"A");
  TWidget* b = Make(form, u"B");
  Make(form, u"C");
  EXPECT_EQ(form->ComponentCount(), 3);
  EXPECT_EQ(form->Components(1), b);
  EXPECT_EQ(b->ComponentIndex(), 1);
  EXPECT_EQ(b->Owner(), form);
  try {
    // Index 5 is past the three components, so the message names the bad index.
    form->Components(5);
    FAIL();
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), u"List index out of bounds (5)");
  }
  b->SetComponentIndex(0);
  EXPECT_EQ(form->Components(0), b);
  delete form;
  EXPECT_EQ(Log(), (std::vector<std::string>{"~C destroying", "~A destroying", "~B destroying"}));
}

// A is deleted on its own, so the owner's list shrinks to B at index 0 and a lookup of A finds
// nothing.
TEST(Components, DeletingOneLeavesTheOwner) {
  TTestForm form(nullptr);
  TWidget* a = Make(&form, u"A");
  Make(&form, u"B");
  delete a;
  ASSERT_EQ(form.ComponentCount(), 1);
  EXPECT_EQ(form.Components(0)->Name(), u"B");
  EXPECT_EQ(form.FindComponent(u"A"), nullptr);
}

// Each widget holds the other in a different owner, so only free notifications can clear the
// links; the checks at 72 and 78 depend on them.
TEST(Components, FreeNotificationClearsReferencesAcrossOwners) {
  auto* formA = new TTestForm(nullptr);
  auto* formB = new TTestForm(nullptr);
  TWidget* holder = Make(formA, u"Holder");
  TWidget* target = Make(formB, u"Target");
  holder->SetBuddy(target);
  target->SetBuddy(holder);  // and the other way
  delete target;
  EXPECT_EQ(holder->Buddy(), nullptr);
  // The holder's link to the freed target is gone: freeing it now must not touch the target.
  TWidget* second = Make(formB, u"Second");
  holder->SetBuddy(second);
  second->SetBuddy(holder);
  delete formA;  // frees the holder; the second widget forgets it
  EXPECT_EQ(second->Buddy(), nullptr);
  delete formB;
}

TEST(Components, SiblingReferencesAreClearedWhicheverGoesFirst) {
  // The same pair is run twice, freeing B first in one pass and A first in the other, so the
  // clearing is checked in both directions.
  for (int order = 0; order < 2; ++order) {
    auto* form = new TTestForm(nullptr);
    TWidget* a = Make(form, u"A");
    TWidget* b = Make(form, u"B");
    a->SetBuddy(b);
    b->SetBuddy(a);
    if (order == 0) {
      delete b;
      EXPECT_EQ(a->Buddy(), nullptr);
    } else {
      delete a;
      EXPECT_EQ(b->Buddy(), nullptr);
    }
    delete form;
  }
}

// The watcher and the widgets have different owners, so the watcher gets a message only if it
// registered with a widget. After W's registration is removed, W's deletion leaves Seen empty,
// while V's deletion records one opRemove.
TEST(Components, RemoveFreeNotificationStopsTheMessage) {
  TTestForm form1(nullptr), form2(nullptr);
  auto* watcher = new TWatcher(&form1);
  TWidget* w = Make(&form2, u"W");
  w->FreeNotification(watcher);
  w->RemoveFreeNotification(watcher);
  delete w;
  EXPECT_TRUE(watcher->Seen.empty());
  TWidget* v = Make(&form2, u"V");
  v->FreeNotification(watcher);
  delete v;
  ASSERT_EQ(watcher->Seen.size(), 1u);
  EXPECT_EQ(watcher->Seen[0], std::make_pair(String(u"V"), opRemove));
}

// The watcher is the form's only other component, so it gets opInsert when the loose widget joins
// and opRemove when it leaves, in that order.
TEST(Components, OwnersPassInsertAndRemoveToTheirComponents) {
  TTestForm form(nullptr);
  auto* watcher = new TWatcher(&form);
  TWidget* w = Make(nullptr, u"Loose");
  form.InsertComponent(w);
  EXPECT_EQ(w->Owner(), &form);
  form.RemoveComponent(w);
  EXPECT_EQ(w->Owner(), nullptr);
  ASSERT_EQ(watcher->Seen.size(), 2u);
  EXPECT_EQ(watcher->Seen[0], std::make_pair(String(u"Loose"), opInsert));
  EXPECT_EQ(watcher->Seen[1], std::make_pair(String(u"Loose"), opRemove));
  delete w;
}

// Names are compared without regard to case, so "BUTTON1" clashes with "Button1", and the failed
// call leaves the old name in place.
TEST(Components, NamesAreIdentifiersUniqueAmongTheOwnersComponents) {
  TTestForm form(nullptr);
  TWidget* a = Make(&form, u"Button1");
  TWidget* b = Make(&form, u"Button2");
  try {
    b->SetName(u"BUTTON1");
    FAIL();
  } catch (const EComponentError& e) {
    EXPECT_EQ(e.Message(), u"A component named BUTTON1 already exists");
  }
  EXPECT_EQ(b->Name(), u"Button2");
  // Letters of any script make names; spaces, punctuation and symbols beyond ASCII do not.
  b->SetName(u"Börsenindex");
  EXPECT_EQ(b->Name(), u"Börsenindex");
  b->SetName(u"Button2");
  for (const char16_t* bad : {u"1abc", u"a b", u"a.b", u"a\u00A0b", u"\u00D7", u"a\u201Cb"}) {
    try {
      b->SetName(bad);
      FAIL() << StringToUtf8(bad);
    } catch (const EComponentError& e) {
      EXPECT_EQ(e.Message(), u"'" + String(bad) + u"' is not a valid component name");
    }
  }
  // A component does not clash with itself, so a new spelling of its own name is accepted.
  a->SetName(u"BUTTON1");  // a new spelling of its own name
  EXPECT_EQ(a->Name(), u"BUTTON1");
  b->SetName(u"");         // unnamed is fine, also twice
  Make(&form, u"")->SetName(u"");
  EXPECT_EQ(form.FindComponent(u"button1"), a);
  EXPECT_EQ(form.FindComponent(u""), nullptr);
  EXPECT_EQ(form.FindComponent(u"Button2"), nullptr);

  // A component whose name is taken cannot join, and stays where it was.
  TTestForm other(nullptr);
  TWidget* dup = Make(&other, u"button1");
  EXPECT_THROW(form.InsertComponent(dup), EComponentError);
  EXPECT_EQ(dup->Owner(), &other);
}

// The lookup ignores case ("form7" finds "Form7"), and deleting the root takes it out of the
// global lookup.
TEST(Components, GlobalRootsAreFoundByNameUntilFreed) {
  auto* root = new TTestForm(nullptr);
  root->SetName(u"Form7");
  RegisterGlobalRoot(root);
  EXPECT_EQ(FindGlobalComponent(u"form7"), root);
  delete root;
  EXPECT_EQ(FindGlobalComponent(u"Form7"), nullptr);
}

// SetDesigning on the owner sets csDesigning on its existing components and on any it takes later;
// Updating and Updated set and clear csUpdating.
TEST(Components, StateFlagsAndTag) {
  TTestForm form(nullptr);
  TWidget* w = Make(&form, u"W");
  w->SetTag(-42);
  EXPECT_EQ(w->Tag(), -42);
  form.SetDesigning(true);
  EXPECT_TRUE(w->ComponentState().Contains(csDesigning));
  TWidget* later = Make(&form, u"Later");
  EXPECT_TRUE(later->ComponentState().Contains(csDesigning));
  form.SetDesigning(false);
  EXPECT_FALSE(w->ComponentState().Contains(csDesigning));
  w->Updating();
  EXPECT_TRUE(w->ComponentState().Contains(csUpdating));
  w->Updated();
  EXPECT_FALSE(w->ComponentState().Contains(csUpdating));
  EXPECT_EQ(w->ComponentStyle(), TComponentStyle{csInheritable});
}
