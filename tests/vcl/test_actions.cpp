// Actions: executing them, the links that carry caption, enabled state, hint and visibility to
// controls, a control's click running its action, freeing an action or its list, and action
// lists in window descriptions.
#include "host/classes/Filer.h"
#include "host/classes/TypInfo.h"
#include "host/graphics/ImgList.h"
#include "host/vcl/ActnList.h"
#include "tests/vcl/VclTest.h"

namespace vcl::vcltest {
namespace {

// Root component that records what its handlers saw: Executed collects the sender of each
// OpenExecute call, Clicks counts OpenClick calls, and SeenComponent holds the action's
// ActionComponent as it was while ProbeExecute ran.
class TActionRoot : public TTestRoot {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }
  using TTestRoot::TTestRoot;
  std::vector<TObject*> Executed;
  int Clicks = 0;
  void OpenExecute(TObject* sender) { Executed.push_back(sender); }
  void OpenClick(TObject*) { ++Clicks; }
  TComponent* SeenComponent = nullptr;
  void ProbeExecute(TObject* sender) {
    SeenComponent = static_cast<TBasicAction*>(sender)->ActionComponent();
  }
};
// OpenExecute and OpenClick are registered by name so that a description such as kForm's
// "OnExecute = OpenExecute" can bind to them while loading; ProbeExecute is not registered and is
// only ever bound in code.
const TClass TActionRoot::Class = TClass::Define<TActionRoot, TTestRoot>(u"TActionRoot", [](auto& c) {
  c.Method(u"OpenExecute", &TActionRoot::OpenExecute);
  c.Method(u"OpenClick", &TActionRoot::OpenClick);
});

// A control that records each ActionChange it hears.
class TActionGraphic : public TLogGraphic {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }
  using TLogGraphic::TLogGraphic;
  std::vector<bool> Changes;  // checkDefaults of each call

 protected:
  // The call is recorded first and then handed to the base, so the base still copies the action's
  // values onto the control; without the base call the caption and hint checks would fail.
  void ActionChange(TObject* sender, bool checkDefaults) override {
    Changes.push_back(checkDefaults);
    TLogGraphic::ActionChange(sender, checkDefaults);
  }
};
const TClass TActionGraphic::Class = TClass::Define<TActionGraphic, TLogGraphic>(u"TActionGraphic");

class ActionTest : public VclTest {
 protected:
  void SetUp() override {
    VclTest::SetUp();
    // SetUp runs before every test, but the two classes are registered only once per process;
    // reading TActionRoot and TActionGraphic from text depends on this registration.
    static bool once = [] {
      RegisterClasses({&TActionRoot::Class, &TActionGraphic::Class});
      return true;
    }();
    (void)once;
    // Root owns both the list and Open, so freeing Root at the end of each test frees them; Open
    // is also put into List, making it action 0 there.
    Root = std::make_unique<TActionRoot>();
    List = new TActionList(Root.get());
    Open = new TAction(Root.get());
    Open->SetName(u"Open");
    Open->SetActionList(List);
    Open->SetOnExecute(TNotifyEvent(Root.get(), &TActionRoot::OpenExecute));
  }
  std::unique_ptr<TActionRoot> Root;
  TActionList* List = nullptr;
  TAction* Open = nullptr;
};

// Execute reports whether a handler ran: true with OnExecute set and the action enabled, false
// when disabled, and false for a bare action with no handler at all.
TEST_F(ActionTest, ExecuteRunsOnExecuteOnlyWhenThereIsOneAndTheActionIsEnabled) {
  EXPECT_TRUE(Open->Execute());
  ASSERT_EQ(Root->Executed.size(), 1u);
  EXPECT_EQ(Root->Executed[0], Open);
  Open->SetEnabled(false);
  EXPECT_FALSE(Open->Execute());
  EXPECT_EQ(Root->Executed.size(), 1u);
  auto* bare = new TAction(Root.get());
  EXPECT_FALSE(bare->Execute());
}

TEST_F(ActionTest, TheLinkCarriesTheActionsValuesToTheControl) {
  auto* c = new TActionGraphic(Root.get());
  c->SetParent(Root.get());
  Open->SetCaption(u"&Open");
  Open->SetHint(u"Opens a file");
  c->SetAction(Open);
  EXPECT_EQ(c->Action(), Open);
  EXPECT_EQ(c->Caption(), u"&Open");
  EXPECT_EQ(c->Hint(), u"Opens a file");
  // Linking calls ActionChange once with checkDefaults false; the four changes below (enabled,
  // caption, visible, image index) add one call each, so 1 + 4 gives the 5 checked later.
  EXPECT_EQ(c->Changes, std::vector<bool>{false});
  Open->SetEnabled(false);
  EXPECT_FALSE(c->Enabled());
  Open->SetCaption(u"Open &again");
  EXPECT_EQ(c->Caption(), u"Open &again");
  Open->SetVisible(false);
  EXPECT_FALSE(c->Visible());
  Open->SetImageIndex(3);
  EXPECT_EQ(c->Changes.size(), 5u) << "every change of the action reaches ActionChange";
  EXPECT_EQ(Open->ClientCount(), 1);

  // Two controls share it; unlinking one leaves the other.
  auto* d = new TActionGraphic(Root.get());
  // d has no parent, yet the link still counts it as a client.
  d->SetAction(Open);
  EXPECT_EQ(Open->ClientCount(), 2);
  c->SetAction(nullptr);
  EXPECT_EQ(Open->ClientCount(), 1);
  Open->SetCaption(u"Later");
  EXPECT_EQ(d->Caption(), u"Later");
  // After unlinking, c keeps the last caption it received rather than going back to an earlier
  // one.
  EXPECT_EQ(c->Caption(), u"Open &again");
  // A freed control leaves the action.
  delete d;
  EXPECT_EQ(Open->ClientCount(), 0);
}

TEST_F(ActionTest, AClickRunsTheActionInsteadOfOnClickUnlessOnClickIsTheActionsHandler) {
  auto* c = new TActionGraphic(Root.get());
  c->SetOnClick(TNotifyEvent(Root.get(), &TActionRoot::OpenClick));
  c->SetAction(Open);
  // With an action linked, the click runs the action instead of OnClick, and the action itself is
  // passed as the sender.
  c->Click();
  EXPECT_EQ(Root->Clicks, 0);
  ASSERT_EQ(Root->Executed.size(), 1u);
  EXPECT_EQ(Root->Executed[0], Open) << "the action is the sender of its OnExecute";

  // OnClick that is the action's own handler runs as the click, once.
  c->SetOnClick(Open->OnExecute());
  // OnClick now equals the action's OnExecute, so the click runs it as OnClick with c as the
  // sender, and only once (Executed grows from 1 to 2, not to 3).
  c->Click();
  ASSERT_EQ(Root->Executed.size(), 2u);
  EXPECT_EQ(Root->Executed[1], c);

  // A disabled action runs nothing (and neither does OnClick).
  c->SetOnClick(TNotifyEvent(Root.get(), &TActionRoot::OpenClick));
  Open->SetEnabled(false);
  c->Click();
  EXPECT_EQ(Root->Executed.size(), 2u);
  EXPECT_EQ(Root->Clicks, 0);
  // Without an action, OnClick again.
  c->SetAction(nullptr);
  c->Click();
  EXPECT_EQ(Root->Clicks, 1);
}

// The action component is set only for the duration of the run: ProbeExecute sees c, and it is
// back to null afterwards.
TEST_F(ActionTest, ActionComponentIsTheClickedControlWhileTheActionRuns) {
  auto* c = new TActionGraphic(Root.get());
  c->SetAction(Open);
  Open->SetOnExecute(TNotifyEvent(Root.get(), &TActionRoot::ProbeExecute));
  c->Click();
  EXPECT_EQ(Root->SeenComponent, c);
  EXPECT_EQ(Open->ActionComponent(), nullptr);
  // The control goes while it is the action component: no dangling reference.
  Open->SetActionComponent(c);
  delete c;
  EXPECT_EQ(Open->ActionComponent(), nullptr);
}

TEST_F(ActionTest, AValueTheProgramChangedOnTheControlAloneIsKept) {
  auto* c = new TActionGraphic(Root.get());
  Open->SetCaption(u"Open");
  Open->SetHint(u"h");
  c->SetAction(Open);
  // The link passes a new value on only to a control that still showed the old one; the
  // change notification that follows brings every value back in line, as ActionChange says.
  c->SetCaption(u"Mine");
  // The caption no longer matches the action's, so it counts as unlinked; the hint still equals
  // "h", so it stays linked.
  TControlActionLink* link = c->ActionLink();
  ASSERT_NE(link, nullptr);
  EXPECT_FALSE(link->IsCaptionLinked());
  EXPECT_TRUE(link->IsHintLinked());
  // Stored descriptions leave out what the action gives, and keep what it does not.
  Root->SetName(u"Root");
  c->SetName(u"C");
  c->SetParent(Root.get());
  // Writing stores the caption, because it differs from the action's, and leaves out the hint,
  // because the action supplies it.
  String text = WriteComponentText(Root.get());
  EXPECT_NE(text.find(u"Caption = 'Mine'"), String::npos) << StringToUtf8(text);
  size_t at = text.find(u"object C:");
  ASSERT_NE(at, String::npos);
  EXPECT_EQ(text.find(u"Hint = ", at), String::npos) << "the hint comes from the action";
  EXPECT_NE(text.find(u"Action = Open", at), String::npos);
}

TEST_F(ActionTest, FreeingTheActionClearsEveryControlsLink) {
  auto* c = new TActionGraphic(Root.get());
  auto* d = new TActionGraphic(Root.get());
  c->SetAction(Open);
  d->SetAction(Open);
  // Open is owned by Root, yet freeing it also removes it from List (count drops to 0) and clears
  // the link of both clients.
  delete Open;
  EXPECT_EQ(c->Action(), nullptr);
  EXPECT_EQ(c->ActionLink(), nullptr);
  EXPECT_EQ(d->Action(), nullptr);
  EXPECT_EQ(List->ActionCount(), 0);
  // The click is the control's own again.
  c->SetOnClick(TNotifyEvent(Root.get(), &TActionRoot::OpenClick));
  c->Click();
  EXPECT_EQ(Root->Clicks, 1);

  // Freeing a list frees its actions, and their links go.
  auto* save = new TAction(Root.get());
  save->SetName(u"Save");
  save->SetActionList(List);
  d->SetAction(save);
  // Freeing the list frees Save even though Root is its owner, so Root no longer finds it by name.
  delete List;
  EXPECT_EQ(Root->FindComponent(u"Save"), nullptr);
  EXPECT_EQ(d->Action(), nullptr);
}

TEST_F(ActionTest, TheListKeepsOrderAndFollowsItsImages) {
  // Open already sits at index 0, so the new action is appended at index 1; SetIndex(0) then moves
  // it ahead of Open.
  auto* a2 = new TAction(Root.get());
  a2->SetName(u"Two");
  a2->SetActionList(List);
  EXPECT_EQ(List->ActionCount(), 2);
  EXPECT_EQ(a2->Index(), 1);
  a2->SetIndex(0);
  EXPECT_EQ(List->Actions(0), a2);
  // The lookup matches "open" to the name "Open", so case is ignored.
  EXPECT_EQ(List->FindAction(u"open"), Open);
  // With two actions, index 2 is out of range and throws instead of returning null.
  EXPECT_THROW(List->Actions(2), EListError);

  auto* c = new TActionGraphic(Root.get());
  c->SetAction(Open);
  // The count taken here separates image-list notifications from the ones caused by linking.
  size_t before = c->Changes.size();
  auto* images = new TCustomImageList(Root.get());
  List->SetImages(images);
  EXPECT_EQ(Open->Images(), images);
  EXPECT_EQ(c->Changes.size(), before + 1) << "a new image list reaches the clients";
  images->SetWidth(24);  // a change of the list's images reaches them too
  EXPECT_GT(c->Changes.size(), before + 1);
  before = c->Changes.size();
  // Deleting the image list clears it from both the list and the action and sends exactly one more
  // change to the client.
  delete images;
  EXPECT_EQ(List->Images(), nullptr);
  EXPECT_EQ(Open->Images(), nullptr);
  EXPECT_EQ(c->Changes.size(), before + 1);
}

// Action1 has a handler and an image index, and Action2 is disabled; G2 stores its own caption
// before naming its action, which checks that a stored value survives the link made during
// loading.
const char16_t kForm[] =
    u"object Root: TActionRoot\n"
    u"  Width = 200\n  Height = 100\n"
    u"  object ActionList1: TActionList\n"
    u"    Images = Images1\n"
    u"    object Action1: TAction\n"
    u"      Caption = '&Open'\n"
    u"      Hint = 'Opens'\n"
    u"      ImageIndex = 2\n"
    u"      OnExecute = OpenExecute\n"
    u"    end\n"
    u"    object Action2: TAction\n"
    u"      Caption = 'Off'\n"
    u"      Enabled = False\n"
    u"    end\n"
    u"  end\n"
    u"  object Images1: TImageList\n"
    u"  end\n"
    u"  object G1: TActionGraphic\n"
    u"    Left = 0\n    Top = 0\n    Width = 50\n    Height = 20\n"
    u"    Action = Action1\n"
    u"  end\n"
    u"  object G2: TActionGraphic\n"
    u"    Left = 60\n    Top = 0\n    Width = 50\n    Height = 20\n"
    u"    Caption = 'Own'\n"
    u"    Action = Action2\n"
    u"  end\n"
    u"end\n";

// The round trip goes text to objects to text to objects; the two writes must be equal, and a
// third copy loaded from the binary form must write the same text.
TEST_F(ActionTest, AWindowDescriptionWithAnActionListRoundTrips) {
  auto root = std::make_unique<TActionRoot>();
  ReadComponentFromText(kForm, root.get(), u"actions.txt");
  auto* list = dynamic_cast<TActionList*>(root->FindComponent(u"ActionList1"));
  auto* a1 = dynamic_cast<TAction*>(root->FindComponent(u"Action1"));
  auto* a2 = dynamic_cast<TAction*>(root->FindComponent(u"Action2"));
  auto* g1 = dynamic_cast<TActionGraphic*>(root->FindComponent(u"G1"));
  auto* g2 = dynamic_cast<TActionGraphic*>(root->FindComponent(u"G2"));
  ASSERT_TRUE(list && a1 && a2 && g1 && g2);
  EXPECT_EQ(a1->Owner(), root.get());
  EXPECT_EQ(a1->ActionList(), list);
  EXPECT_EQ(list->ActionCount(), 2);
  EXPECT_EQ(list->Images(), root->FindComponent(u"Images1"));
  EXPECT_EQ(a1->ImageIndex(), 2);
  EXPECT_EQ(g1->Action(), a1);
  EXPECT_EQ(g1->Caption(), u"&Open");
  EXPECT_EQ(g1->Hint(), u"Opens");
  EXPECT_EQ(g2->Caption(), u"Own") << "a stored caption wins over the action's while loading";
  EXPECT_FALSE(g2->Enabled());
  // The click reaches OpenExecute through the handler name resolved during loading.
  g1->Click();
  ASSERT_EQ(root->Executed.size(), 1u);

  String text = WriteComponentText(root.get());
  EXPECT_NE(text.find(u"Action = Action1"), String::npos) << StringToUtf8(text);
  auto again = std::make_unique<TActionRoot>();
  ReadComponentFromText(text, again.get(), u"again.txt");
  auto* g1b = dynamic_cast<TActionGraphic*>(again->FindComponent(u"G1"));
  ASSERT_NE(g1b, nullptr);
  EXPECT_EQ(g1b->Action(), again->FindComponent(u"Action1"));
  EXPECT_EQ(g1b->Caption(), u"&Open");
  EXPECT_EQ(WriteComponentText(again.get()), text);
  // The binary form holds the same.
  auto third = std::make_unique<TActionRoot>();
  ReadComponentData(WriteComponentBinary(again.get()), third.get(), u"bin");
  EXPECT_EQ(WriteComponentText(third.get()), text);
}

// Three bad descriptions: an Action property naming a component that is not an action, a negative
// image index, and an action nested inside a control rather than inside an action list.
TEST_F(ActionTest, BadActionReferencesAreErrorsNamingTheProperty) {
  const char16_t notAnAction[] =
      u"object Root: TActionRoot\n"
      u"  object Images1: TImageList\n"
      u"  end\n"
      u"  object G1: TActionGraphic\n"
      u"    Action = Images1\n"
      u"  end\n"
      u"end\n";
  const char16_t badIndex[] =
      u"object Root: TActionRoot\n"
      u"  object ActionList1: TActionList\n"
      u"    object Action1: TAction\n"
      u"      ImageIndex = -5\n"
      u"    end\n"
      u"  end\n"
      u"end\n";
  const char16_t outsideList[] =
      u"object Root: TActionRoot\n"
      u"  object G0: TActionGraphic\n"
      u"    object Action1: TAction\n"
      u"    end\n"
      u"  end\n"
      u"end\n";
  // Each case must throw an Exception whose message contains "Action"; reading without an error is
  // a failure.
  for (const char16_t* text : {notAnAction, badIndex, outsideList}) {
    auto root = std::make_unique<TActionRoot>();
    try {
      ReadComponentFromText(text, root.get(), u"bad.txt");
      ADD_FAILURE() << "no error for " << StringToUtf8(String(text));
    } catch (const Exception& e) {
      EXPECT_NE(e.Message().find(u"Action"), String::npos) << StringToUtf8(e.Message());
    }
  }
}

}  // namespace
}  // namespace vcl::vcltest
