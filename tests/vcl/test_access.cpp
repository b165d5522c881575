// The accessibility model: what a window of controls tells an assistive technology (roles,
// names from captions and labels, hints, states, items of lists and trees), actions and text
// changes that go through the controls, handles that turn defunct when their window goes, and
// the window events told to listeners from where a change happens.
#include <algorithm>

#include "host/access/Accessible.h"
#include "host/vcl/ComCtrls.h"
#include "host/vcl/Edits.h"
#include "host/vcl/Forms.h"
#include "host/vcl/ListCtrls.h"
#include "host/vcl/ListViews.h"
#include "host/vcl/Menus.h"
#include "host/vcl/StatusBars.h"
#include "host/vcl/ToolBars.h"
#include "host/vcl/StdCtrls.h"
#include "host/vcl/TreeCtrls.h"
#include "host/win/WinEvent.h"
#include "host/win/ctl/Edit.h"
#include "host/win/ctl/ListBox.h"
#include "host/win/ctl/ListView.h"
#include "host/win/ctl/Menus.h"
#include "tests/vcl/VclTest.h"

namespace vcl::vcltest {
namespace {

using AccessTest = VclTest;

// Returns the first child of the description that has no window of its own and has the given role.
// Children with a window are skipped, so on a root description this picks out parts that the
// parent describes itself, such as a label. The pointer points into parent.Children, so it is only
// good until that description is filled again.
const TAccessibleInfo* FindChild(const TAccessibleInfo& parent, TAccRole role) {
  for (const TAccessibleInfo& c : parent.Children)
    if (!c.Window && c.Role == role) return &c;
  return nullptr;
}

// Five controls on one root: a label that names the edit, an edit that holds focus, a button with
// a hint, a check box and a list with two items. The test checks how each one is described and
// that actions on the check box and the list items go through the controls.
TEST_F(AccessTest, ControlsDescribeThemselvesWithNamesFromCaptionsLabelsAndHints) {
  TTestRoot* root = MakeRoot();
  auto* label = Make<TLabel>(root, {10, 10, 80, 30});
  auto* edit = Make<TEdit>(root, {90, 10, 200, 34});
  auto* button = Make<TButton>(root, {10, 50, 90, 80});
  auto* check = Make<TCheckBox>(root, {100, 50, 250, 80});
  auto* list = Make<TListBox>(root, {10, 90, 200, 200});
  label->SetCaption(u"&Name:");
  label->SetFocusControl(edit);
  edit->SetText(u"Ada");
  button->SetCaption(u"&OK");
  button->SetHint(u"Accepts the form");
  check->SetCaption(u"Remember");
  list->Items()->Add(u"one");
  list->Items()->Add(u"two");
  list->SetItemIndex(1);
  edit->SetFocus();
  Pump();

  TAccessible rootAcc = TAccessible::FromWindow(root->Handle());
  TAccessibleInfo info;
  ASSERT_TRUE(rootAcc.Describe(info));
  // One child for each control. The label counts here even though it has no window.
  ASSERT_EQ(info.Children.size(), 5u);
  // The label is described in full by its parent: windowless, it has no window to ask.
  const TAccessibleInfo* text = FindChild(info, ROLE_SYSTEM_STATICTEXT);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Name, u"Name:");
  EXPECT_EQ(text->Bounds, root->ClientToScreen(label->BoundsRect()));
  // SetFocusControl(edit) links the label to the edit. The description records this as the edit's
  // handle.
  EXPECT_EQ(text->LabelFor, edit->Handle());  // both relations (label for, labelled by)

  TAccessibleInfo e;
  ASSERT_TRUE(TAccessible::FromWindow(edit->Handle()).Describe(e));
  EXPECT_EQ(e.Role, ROLE_SYSTEM_TEXT);
  // The edit's name comes from the label's caption with the accelerator mark taken out ("&Name:"
  // becomes "Name:"), not from "Ada".
  EXPECT_EQ(e.Name, u"Name:");  // from the label, not from its contents
  EXPECT_EQ(e.Text.Text, u"Ada");
  // The mask keeps only the two states being tested, so other state bits cannot make this
  // comparison fail.
  EXPECT_EQ(e.States & (STATE_SYSTEM_FOCUSED | STATE_KX_EDITABLE), STATE_SYSTEM_FOCUSED | STATE_KX_EDITABLE);

  TAccessibleInfo b;
  TAccessible buttonAcc = TAccessible::FromWindow(button->Handle());
  ASSERT_TRUE(buttonAcc.Describe(b));
  EXPECT_EQ(b.Role, ROLE_SYSTEM_PUSHBUTTON);
  EXPECT_EQ(b.Name, u"OK");
  EXPECT_EQ(b.Description, u"Accepts the form");
  // Parent and Child(IndexInParent) go both ways: starting from the button, you reach the root and
  // then come back to the same handle.
  EXPECT_EQ(buttonAcc.Parent(), rootAcc);
  EXPECT_EQ(rootAcc.Child(buttonAcc.IndexInParent()), buttonAcc);

  // The check box's action goes through the control, and the next description shows it.
  TAccessible checkAcc = TAccessible::FromWindow(check->Handle());
  TAccessibleInfo c;
  ASSERT_TRUE(checkAcc.Describe(c));
  EXPECT_EQ(c.Role, ROLE_SYSTEM_CHECKBUTTON);
  EXPECT_FALSE(c.States & STATE_SYSTEM_CHECKED);
  ASSERT_EQ(c.Actions.size(), 1u);
  EXPECT_EQ(c.Actions[0].Name, u"toggle");
  // Action 0 is the only action, "toggle". It changes the real control, so Checked() is true
  // straight after.
  ASSERT_TRUE(checkAcc.DoAction(0));
  EXPECT_TRUE(check->Checked());
  // A TAccessibleInfo is a snapshot, so it has to be described again to see the new checked state.
  ASSERT_TRUE(checkAcc.Describe(c));
  EXPECT_TRUE(c.States & STATE_SYSTEM_CHECKED);

  // List items are children of the list with their selection; selecting one tells the owner.
  TAccessible listAcc = TAccessible::FromWindow(list->Handle());
  // One child for each list item. Child(1) is "two", the item SetItemIndex(1) selected.
  ASSERT_EQ(listAcc.ChildCount(), 2);
  TAccessibleInfo item;
  ASSERT_TRUE(listAcc.Child(1).Describe(item));
  EXPECT_EQ(item.Role, ROLE_SYSTEM_LISTITEM);
  EXPECT_EQ(item.Name, u"two");
  EXPECT_TRUE(item.States & STATE_SYSTEM_SELECTED);
  EXPECT_EQ(listAcc.Child(1).Parent(), listAcc);
  // The item's action selects it the same way the control would, so ItemIndex moves from 1 to 0.
  ASSERT_TRUE(listAcc.Child(0).DoAction(0));
  EXPECT_EQ(list->ItemIndex(), 0);
}

// Text given through the description's Replace must go into the edit itself. Proof: OnChange
// fires, and EM_UNDO afterwards brings back "before".
TEST_F(AccessTest, EditedTextGoesThroughTheEditSoChangeEventsFireAndUndoWorks) {
  TTestRoot* root = MakeRoot();
  auto* edit = Make<TEdit>(root, {10, 10, 200, 34});
  edit->SetText(u"before");
  int changes = 0;
  edit->SetOnChange([&](TObject*) { ++changes; });
  Pump();
  TAccessible acc = TAccessible::FromWindow(edit->Handle());
  TAccessibleInfo e;
  ASSERT_TRUE(acc.Describe(e));
  // Replace can be empty. It is only set while the edit can be changed, as the read-only check
  // below shows.
  ASSERT_TRUE(e.Text.Replace);
  e.Text.Replace(u"after");
  EXPECT_EQ(edit->Text(), u"after");
  EXPECT_GE(changes, 1);
  // The edit is described again after each change, so the callbacks and the selection fields match
  // its current text.
  ASSERT_TRUE(acc.Describe(e));
  // Select(1, 3) takes a half-open range. Describing again reads it back as SelStart 1 and SelEnd
  // 3.
  e.Text.Select(1, 3);
  ASSERT_TRUE(acc.Describe(e));
  EXPECT_EQ(e.Text.SelStart, 1);
  EXPECT_EQ(e.Text.SelEnd, 3);
  SendMessageW(edit->Handle(), EM_UNDO, 0, 0);
  EXPECT_EQ(edit->Text(), u"before");

  // A read-only edit offers no way to change it.
  edit->SetReadOnly(true);
  ASSERT_TRUE(acc.Describe(e));
  EXPECT_FALSE(e.Text.Replace);
  EXPECT_TRUE(e.States & STATE_SYSTEM_READONLY);
}

// Fruit has one child, Apple, and Nuts has none. The tree starts collapsed, so only the two
// top-level items are described.
TEST_F(AccessTest, TreeItemsNestUnderExpandedItemsAndExpandThroughTheirAction) {
  TTestRoot* root = MakeRoot();
  auto* tree = Make<TTreeView>(root, {10, 10, 200, 200});
  TTreeNode* fruit = tree->Items()->Add(nullptr, u"Fruit");
  tree->Items()->AddChild(fruit, u"Apple");
  tree->Items()->Add(nullptr, u"Nuts");
  Pump();
  TAccessible acc = TAccessible::FromWindow(tree->Handle());
  TAccessibleInfo t;
  ASSERT_TRUE(acc.Describe(t));
  EXPECT_EQ(t.Role, ROLE_SYSTEM_OUTLINE);
  ASSERT_EQ(t.Children.size(), 2u);
  EXPECT_TRUE(t.Children[0].Children.empty());  // collapsed: its child is not in the tree
  EXPECT_TRUE(t.Children[0].States & STATE_SYSTEM_COLLAPSED);
  // Nuts has no children, so it is not expandable. Fruit is expandable and is only collapsed.
  EXPECT_FALSE(t.Children[1].States & STATE_KX_EXPANDABLE);
  ASSERT_EQ(t.Children[0].Actions[0].Name, u"expand or collapse");
  // The item's action expands Fruit. After that, Child(0).Child(0) reaches Apple.
  ASSERT_TRUE(acc.Child(0).DoAction(0));
  EXPECT_TRUE(fruit->Expanded());
  TAccessible apple = acc.Child(0).Child(0);
  TAccessibleInfo a;
  ASSERT_TRUE(apple.Describe(a));
  EXPECT_EQ(a.Name, u"Apple");
  // Apple sits one level under a top-level item.
  EXPECT_EQ(a.Level, 1);
  EXPECT_EQ(apple.Parent(), acc.Child(0));
  EXPECT_EQ(apple.IndexInParent(), 0);
  EXPECT_FALSE(a.States & STATE_SYSTEM_INVISIBLE);
  // Under a hidden parent (a page not shown) no item is showing, however deep.
  ShowWindow(root->Handle(), SW_HIDE);
  ASSERT_TRUE(apple.Describe(a));
  EXPECT_TRUE(a.States & STATE_SYSTEM_INVISIBLE);
}

// The list and its item handle are taken first, then the list is deleted. Every call on the old
// handles then fails quietly: Describe and DoAction return false, ChildCount gives 0 and
// IndexInParent gives -1.
TEST_F(AccessTest, HandlesTurnDefunctWhenTheirWindowIsDestroyedEvenIfItsAddressIsReused) {
  TTestRoot* root = MakeRoot();
  auto* list = Make<TListBox>(root, {10, 10, 200, 200});
  list->Items()->Add(u"one");
  Pump();
  TAccessible listAcc = TAccessible::FromWindow(list->Handle());
  TAccessible item = listAcc.Child(0);
  ASSERT_FALSE(item.IsDefunct());
  delete list;
  TAccessibleInfo info;
  EXPECT_TRUE(listAcc.IsDefunct());
  EXPECT_TRUE(item.IsDefunct());
  EXPECT_FALSE(item.Describe(info));
  EXPECT_FALSE(item.DoAction(0));
  EXPECT_EQ(item.ChildCount(), 0);
  EXPECT_EQ(item.IndexInParent(), -1);
  EXPECT_TRUE(item.Parent().IsDefunct());
  // A new window (which may take the freed address) is never named by the old handles.
  auto* again = Make<TListBox>(root, {10, 10, 200, 200});
  TAccessible newAcc = TAccessible::FromWindow(again->Handle());
  EXPECT_NE(newAcc, listAcc);
  EXPECT_TRUE(listAcc.IsDefunct());
  EXPECT_EQ(AccWindowFromSerial(listAcc.WindowSerial()), nullptr);
  // A default-made handle names no window.
  EXPECT_EQ(TAccessible().Window(), nullptr);
}

// One event as heard: its kind and window. The defaulted == compares both, so HeardOf only matches
// an exact pair.
struct HeardEvent {
  DWORD Event;
  HWND Window;
  friend bool operator==(const HeardEvent&, const HeardEvent&) = default;
};
// A function-local static, because the hook callback has no context pointer to pass in. It
// outlives each test, so the tests clear it before they listen.
std::vector<HeardEvent>& Heard() {
  static std::vector<HeardEvent> heard;
  return heard;
}
// Has the shape of a win-event callback. It keeps only the event and the window, not the object or
// child ids.
void Listen(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG, LONG, DWORD, DWORD) {
  Heard().push_back({event, hwnd});
}
bool HeardOf(DWORD event, HWND hwnd) {
  return std::find(Heard().begin(), Heard().end(), HeardEvent{event, hwnd}) != Heard().end();
}

// The range from EVENT_OBJECT_CREATE to EVENT_OBJECT_NAMECHANGE takes in focus, state, name and
// destroy events. Each check comes straight after the call, with no Pump, so the event must be
// heard before the setter returns.
TEST_F(AccessTest, ChangesAreToldFromWhereTheyHappenAndNotAfterUnhooking) {
  TTestRoot* root = MakeRoot();
  auto* edit = Make<TEdit>(root, {10, 10, 200, 34});
  auto* check = Make<TCheckBox>(root, {10, 50, 200, 80});
  Pump();
  Heard().clear();
  HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_NAMECHANGE, nullptr,
                                       Listen, 0, 0, WINEVENT_INCONTEXT);
  ASSERT_NE(hook, nullptr);
  edit->SetFocus();
  EXPECT_TRUE(HeardOf(EVENT_OBJECT_FOCUS, edit->Handle()));
  check->SetChecked(true);
  EXPECT_TRUE(HeardOf(EVENT_OBJECT_STATECHANGE, check->Handle()));
  check->SetCaption(u"Remember");
  EXPECT_TRUE(HeardOf(EVENT_OBJECT_NAMECHANGE, check->Handle()));
  Heard().clear();
  // The check box is already checked, so setting it again must send nothing.
  check->SetChecked(true);  // no change, nothing to tell
  EXPECT_TRUE(Heard().empty());
  // The handle is saved now because the control cannot be asked for it once it is deleted.
  HWND gone = check->Handle();
  delete check;
  EXPECT_TRUE(HeardOf(EVENT_OBJECT_DESTROY, gone));
  EXPECT_TRUE(UnhookWinEvent(hook));
  // A second unhook of the same hook fails. After that, enabling or disabling a window is no
  // longer heard.
  EXPECT_FALSE(UnhookWinEvent(hook));
  Heard().clear();
  EnableWindow(edit->Handle(), false);
  EXPECT_TRUE(Heard().empty());
}

TEST_F(AccessTest, TextIsReadByWordsWithTheirTrailingSpaceAndByLinesWithTheirBreak) {
  const String text = u"  Hello, wide\nworld";
  auto at = [&](int offset, TAccTextUnit unit) {
    auto [s, e] = AccTextUnitAt(text, offset, unit);
    return text.substr(size_t(s), size_t(e - s));
  };
  EXPECT_EQ(at(0, TAccTextUnit::Word), u"  ");        // before the first word
  EXPECT_EQ(at(4, TAccTextUnit::Word), u"Hello, ");   // inside a word
  EXPECT_EQ(at(7, TAccTextUnit::Word), u"Hello, ");   // on the space after it
  EXPECT_EQ(at(12, TAccTextUnit::Word), u"wide\n");
  EXPECT_EQ(at(99, TAccTextUnit::Word), u"world");    // past the end: the last word
  EXPECT_EQ(at(13, TAccTextUnit::Line), u"  Hello, wide\n");  // the break ends its line
  EXPECT_EQ(at(14, TAccTextUnit::Line), u"world");
  EXPECT_EQ(at(3, TAccTextUnit::Char), u"e");
  // For empty text, every unit is the empty range (0, 0), whatever the offset.
  EXPECT_EQ(AccTextUnitAt(String(), 3, TAccTextUnit::Word), std::make_pair(0, 0));
}

// The window serial read inside the callback during a destroy event, kept for the test to compare
// afterwards.
std::uint64_t& SerialAtDestruction() {
  static std::uint64_t serial = 0;
  return serial;
}
// Caret location changes are set apart by OR-ing 0x10000 into the event. This lets HeardOf tell
// them from other location changes on the same window.
void ListenAll(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG idObject, LONG, DWORD, DWORD) {
  // A caret event is heard as such; a destruction with the serial the window still has.
  Heard().push_back({event == EVENT_OBJECT_LOCATIONCHANGE && idObject == OBJID_CARET ? event | 0x10000 : event, hwnd});
  // The serial is read while the destroy event is being delivered, so it shows whether the window
  // can still be named at that moment.
  if (event == EVENT_OBJECT_DESTROY) SerialAtDestruction() = AccWindowSerial(hwnd);
}

TEST_F(AccessTest, EditsTellTextAndCaretAndWindowsTellShowingAndDestructionWhileTheyCanBeNamed) {
  TTestRoot* root = MakeRoot();
  auto* edit = Make<TEdit>(root, {10, 10, 200, 34});
  auto* other = Make<TEdit>(root, {10, 50, 200, 74});
  Pump();
  // Taken before the hook is set, to compare with the serial heard during destruction.
  std::uint64_t serial = AccWindowSerial(other->Handle());
  Heard().clear();
  // Every event kind, with flags 0.
  HWINEVENTHOOK hook = SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, ListenAll, 0, 0, 0);
  // Typing, code's changes and undo: each tells the text and the caret.
  edit->SetFocus();
  // A WM_CHAR sent to the edit counts as typing. It must report both the text change and the caret
  // move.
  SendMessageW(edit->Handle(), WM_CHAR, 'a', 0);
  EXPECT_TRUE(HeardOf(EVENT_OBJECT_VALUECHANGE, edit->Handle()));
  EXPECT_TRUE(HeardOf(EVENT_OBJECT_LOCATIONCHANGE | 0x10000, edit->Handle()));
  // The unary + turns each captureless lambda into a plain function pointer, so both fit in one
  // initializer list. Both undo and setting the window text must report a value change.
  for (auto change : {+[](HWND h) { SendMessageW(h, EM_UNDO, 0, 0); }, +[](HWND h) { SetWindowTextW(h, u"set"); }}) {
    Heard().clear();
    change(edit->Handle());
    EXPECT_TRUE(HeardOf(EVENT_OBJECT_VALUECHANGE, edit->Handle()));
  }
  Heard().clear();
  other->SetVisible(false);
  EXPECT_TRUE(HeardOf(EVENT_OBJECT_HIDE, other->Handle()));
  other->SetVisible(true);
  EXPECT_TRUE(HeardOf(EVENT_OBJECT_SHOW, other->Handle()));
  delete other;
  // The serial heard during destruction matches the one read before, so listeners can still name
  // the window while it goes.
  EXPECT_EQ(SerialAtDestruction(), serial);
  UnhookWinEvent(hook);
}

// Keeps the object and child ids as well, so an event can be turned back into the element it
// names.
struct ChildEvent {
  DWORD Event;
  HWND Window;
  LONG IdObject;
  LONG Child;
};
std::vector<ChildEvent>& ChildEvents() {
  static std::vector<ChildEvent> heard;
  return heard;
}
void ListenChild(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG idObject, LONG child, DWORD, DWORD) {
  ChildEvents().push_back({event, hwnd, idObject, child});
}
// The name of what the last `event` on hwnd names, as a client finds it by the child id.
String NamedBy(DWORD event, HWND hwnd) {
  for (auto it = ChildEvents().rbegin(); it != ChildEvents().rend(); ++it) {
    if (it->Event != event || it->Window != hwnd) continue;
    TAccessibleInfo info;
    return TAccessible::FromEvent(hwnd, it->Child).Describe(info) ? info.Name : u"(nothing there)";
  }
  return u"(not told)";
}

TEST_F(AccessTest, SelectionExpansionAndValueEventsNameTheItemTheClientFindsByTheChildId) {
  TTestRoot* root = MakeRoot();
  auto* list = Make<TListBox>(root, {10, 10, 100, 100});
  for (const Char* s : {u"a", u"b", u"c"}) list->Items()->Add(s);
  auto* tree = Make<TTreeView>(root, {110, 10, 300, 200});
  TTreeNode* fruit = tree->Items()->Add(nullptr, u"Fruit");
  TTreeNode* apple = tree->Items()->AddChild(fruit, u"Apple");
  TTreeNode* nuts = tree->Items()->Add(nullptr, u"Nuts");
  auto* bar = Make<TScrollBar>(root, {10, 210, 200, 230});
  Pump();
  ChildEvents().clear();
  HWINEVENTHOOK hook = SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, ListenChild, 0, 0, 0);
  // Item 2 is "c". The selection event's child id must lead back to it.
  list->SetItemIndex(2);
  EXPECT_EQ(NamedBy(EVENT_OBJECT_SELECTION, list->Handle()), u"c");
  fruit->SetExpanded(true);
  EXPECT_EQ(NamedBy(EVENT_OBJECT_STATECHANGE, tree->Handle()), u"Fruit");
  // Nested items count in the order a client walks the tree: Fruit, Apple, Nuts.
  tree->SetSelected(nuts);
  EXPECT_EQ(NamedBy(EVENT_OBJECT_SELECTION, tree->Handle()), u"Nuts");
  tree->SetSelected(apple);
  EXPECT_EQ(NamedBy(EVENT_OBJECT_SELECTION, tree->Handle()), u"Apple");
  // Pumping after the multi-select switch lets that change settle before items are added to or
  // removed from the selection.
  list->SetMultiSelect(true);
  Pump();
  list->SetSelected(1, true);
  EXPECT_EQ(NamedBy(EVENT_OBJECT_SELECTIONADD, list->Handle()), u"b");
  list->SetSelected(1, false);
  EXPECT_EQ(NamedBy(EVENT_OBJECT_SELECTIONREMOVE, list->Handle()), u"b");
  ChildEvents().clear();
  // A change in the scroll bar's value names the bar itself, through CHILDID_SELF, not a child.
  bar->SetPosition(40);
  ASSERT_FALSE(ChildEvents().empty());
  EXPECT_EQ(ChildEvents().back().Event, EVENT_OBJECT_VALUECHANGE);
  EXPECT_EQ(ChildEvents().back().Child, CHILDID_SELF);
  // Child ids are one-based (id n is item n-1), so with three items, id 4 finds nothing and gives
  // the empty handle.
  EXPECT_EQ(TAccessible::FromEvent(list->Handle(), 4), TAccessible());  // past the last item
  UnhookWinEvent(hook);
}

// A report view with two columns and three rows, a status bar, a tool bar with a hidden button and
// an edit among its buttons, and a named label. Each change must be reported with a child id that
// a client can turn back into the right element.
TEST_F(AccessTest, ListViewToolBarStatusBarAndLabelChangesNameWhatTheClientFindsByTheChildId) {
  TTestRoot* root = MakeRoot(500, 400);
  auto* view = Make<TListView>(root, {10, 10, 300, 120});
  view->SetViewStyle(vsReport);
  for (const Char* caption : {u"Name", u"Size"}) view->Columns()->Add()->SetCaption(caption);
  for (const Char* caption : {u"a.txt", u"b.txt", u"c.txt"}) view->Items()->Add()->SetCaption(caption);
  auto* status = Make<TStatusBar>(root, {0, 370, 500, 390});
  for (int i = 0; i < 2; ++i) status->Panels()->Add()->SetWidth(100);
  auto* tools = Make<TToolBar>(root, {0, 130, 500, 160});
  auto* cut = new TToolButton(root);
  cut->SetCaption(u"Cut");
  cut->SetParent(tools);
  // A hidden button before Bold; an edit (its own window, a slot in the native bar) before
  // Italic.
  auto* hidden = new TToolButton(root);
  hidden->SetCaption(u"Hidden");
  hidden->SetVisible(false);
  hidden->SetParent(tools);
  auto* bold = new TToolButton(root);
  bold->SetCaption(u"Bold");
  bold->SetStyle(tbsCheck);
  bold->SetParent(tools);
  auto* find = new TEdit(root);
  find->SetLeft(400);
  find->SetParent(tools);
  auto* italic = new TToolButton(root);
  italic->SetCaption(u"Italic");
  italic->SetStyle(tbsCheck);
  italic->SetParent(tools);
  auto* label = new TLabel(root);
  label->SetName(u"Caption2");
  label->SetCaption(u"Total");
  label->SetParent(root);
  Pump();
  ChildEvents().clear();
  HWINEVENTHOOK hook = SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, ListenChild, 0, 0, 0);
  // Rows are followed by their cells: the third row is the seventh element. A single choice
  // moving tells the row left and the row chosen.
  view->Items()->Item(2)->SetSelected(true);
  EXPECT_EQ(NamedBy(EVENT_OBJECT_SELECTION, view->Handle()), u"c.txt");
  view->Items()->Item(0)->SetSelected(true);
  EXPECT_EQ(NamedBy(EVENT_OBJECT_SELECTIONREMOVE, view->Handle()), u"c.txt");
  EXPECT_EQ(NamedBy(EVENT_OBJECT_SELECTION, view->Handle()), u"a.txt");
  view->SetMultiSelect(true);
  view->Items()->Item(1)->SetSelected(true);
  EXPECT_EQ(NamedBy(EVENT_OBJECT_SELECTIONADD, view->Handle()), u"b.txt");
  const TAccessible bar = TAccessible::FromWindow(tools->Handle());
  // Bold's index is found by its name, because the hidden button and the edit can change where it
  // sits among the children.
  int boldAt = -1;
  for (int i = 0; i < bar.ChildCount(); ++i) {
    TAccessibleInfo e;
    if (bar.Child(i).Describe(e) && e.Name == u"Bold") boldAt = i;
  }
  ASSERT_GE(boldAt, 0);
  // Pressing Bold through its accessible action must report a state change that names Bold on the
  // tool bar window.
  ASSERT_TRUE(bar.Child(boldAt).DoAction(0));
  Pump();
  EXPECT_EQ(NamedBy(EVENT_OBJECT_STATECHANGE, tools->Handle()), u"Bold");
  // Set in code (or by its accelerator key), the change is told as a click's is.
  ChildEvents().clear();
  bold->SetDown(false);
  EXPECT_EQ(NamedBy(EVENT_OBJECT_STATECHANGE, tools->Handle()), u"Bold");
  // Showing the hidden button moves the buttons after it. Italic's event must still lead to
  // Italic.
  hidden->SetVisible(true);
  Pump();
  ChildEvents().clear();
  italic->SetDown(true);
  EXPECT_EQ(NamedBy(EVENT_OBJECT_STATECHANGE, tools->Handle()), u"Italic");
  // A panel's new text is reported as a name change on the status bar and names that panel.
  status->Panels()->Items(1)->SetText(u"Line 4");
  Pump();
  EXPECT_EQ(NamedBy(EVENT_OBJECT_NAMECHANGE, status->Handle()), u"Line 4");
  // The label has no window, so its name change is reported on its parent's window and resolved
  // from there.
  label->SetAccessibleName(u"Order total");
  EXPECT_EQ(NamedBy(EVENT_OBJECT_NAMECHANGE, root->Handle()), u"Order total");
  UnhookWinEvent(hook);
}

// The memo is about 110 pixels wide, too narrow for the text, so it wraps. The label is
// right-aligned inside a 200-pixel box.
TEST_F(AccessTest, TextExtentsAreWhereEditsAndLabelsDrawTheCharactersAndLinesAreAsTheEditWrapsThem) {
  TTestRoot* root = MakeRoot(500, 400);
  auto* memo = Make<TMemo>(root, {10, 10, 120, 200});
  memo->SetText(u"alpha beta gamma delta epsilon zeta eta theta");
  auto* label = new TLabel(root);
  label->SetAutoSize(false);
  label->SetAlignment(taRightJustify);
  label->SetBounds(10, 220, 200, 20);
  label->SetCaption(u"&Total");
  label->SetParent(root);
  Pump();

  TAccessibleInfo info;
  ASSERT_TRUE(DescribeWindow(memo->Handle(), info));
  const TAccText& t = info.Text;
  // EM_LINEINDEX 1 gives the offset where the memo's second line starts. The first line unit must
  // end exactly there.
  const int second = int(SendMessageW(memo->Handle(), EM_LINEINDEX, 1, 0));
  ASSERT_GT(second, 0);  // the memo wrapped the text
  EXPECT_EQ(AccTextUnitAt(t, 0, TAccTextUnit::Line), std::make_pair(0, second));
  EXPECT_EQ(AccTextUnitAt(t, second, TAccTextUnit::Line).first, second);
  // Neighbours on a line touch; the next line starts below, back at the left.
  const TRect a = t.CharBounds(0), b = t.CharBounds(1), next = t.CharBounds(second);
  EXPECT_GT(a.Width(), 0);
  EXPECT_EQ(a.Right, b.Left);
  EXPECT_EQ(a.Top, b.Top);
  EXPECT_GE(next.Top, a.Bottom);
  EXPECT_EQ(next.Left, a.Left);
  TRect window;
  GetWindowRect(memo->Handle(), &window);
  // The bounds of the whole text must lie inside the memo's window rectangle.
  EXPECT_TRUE(window.Contains(AccTextRangeBounds(t, 0, int(t.Text.size()))));

  // A right-aligned label: its text (the mark gone) ends at its right edge.
  ASSERT_TRUE(DescribeWindow(root->Handle(), info));
  const TAccessibleInfo* text = FindChild(info, ROLE_SYSTEM_STATICTEXT);
  ASSERT_NE(text, nullptr);
  ASSERT_EQ(text->Text.Text, u"Total");
  const TRect all = AccTextRangeBounds(text->Text, 0, 5);
  const TRect screen = root->ClientToScreen(label->BoundsRect());
  EXPECT_EQ(all.Right, screen.Right);
  EXPECT_GT(all.Left, screen.Left + 100);
  EXPECT_EQ(all.Top, screen.Top);
}

// Filled in by the timer callback, because TrackPopupMenu stays in its menu loop until a command
// is chosen.
struct MenuSeen {
  TAccessibleInfo Info;
  bool Clicked = false;
};
MenuSeen& SeenInMenu() {
  static MenuSeen seen;
  return seen;
}

TEST_F(AccessTest, AnOpenMenuReadsItsItemsWithShortcutsAndCheckedStateAndClickChoosesOne) {
  TTestRoot* root = MakeRoot();
  Pump();
  // Four items: Open with a shortcut after the tab, a separator, a checked item with a doubled
  // ampersand, and a grayed item. The separator counts as a child, so Child(2) is the checked item
  // with id 102.
  HMENU m = CreatePopupMenu();
  AppendMenuW(m, MF_STRING, 100, u"&Open\tCtrl+O");
  AppendMenuW(m, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(m, MF_STRING | MF_CHECKED, 102, u"&Wrap && fold");
  AppendMenuW(m, MF_STRING | MF_GRAYED, 103, u"Gone");
  // Cleared because the static value stays from earlier runs.
  SeenInMenu() = {};
  // Read and clicked from inside the menu's loop, as a client does.
  SetTimer(nullptr, 0, 1, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    TAccessible menu = TAccessible::FromWindow(FindWindowW(u"#32768", nullptr));
    if (!menu.Describe(SeenInMenu().Info)) return;
    SeenInMenu().Clicked = menu.Child(2).DoAction(0);
  });
  // TPM_RETURNCMD makes the call return the chosen id, so 102 shows that the accessible click
  // really chose the item.
  EXPECT_EQ(TrackPopupMenu(m, TPM_RETURNCMD, 200, 200, 0, root->Handle(), nullptr), 102);
  const TAccessibleInfo& info = SeenInMenu().Info;
  EXPECT_TRUE(SeenInMenu().Clicked);
  EXPECT_EQ(info.Role, ROLE_SYSTEM_MENUPOPUP);
  ASSERT_EQ(info.Children.size(), 4u);
  EXPECT_EQ(info.Children[0].Role, ROLE_SYSTEM_MENUITEM);
  EXPECT_EQ(info.Children[0].Name, u"Open");
  // The text after the tab becomes the key binding. The name keeps only "Open", without the
  // accelerator mark.
  EXPECT_EQ(info.Children[0].KeyBinding, u"Ctrl+O");
  EXPECT_EQ(info.Children[1].Role, ROLE_SYSTEM_SEPARATOR);
  // A doubled ampersand stands for one literal ampersand and is not taken as an accelerator.
  EXPECT_EQ(info.Children[2].Name, u"Wrap & fold");
  EXPECT_TRUE(info.Children[2].States & STATE_SYSTEM_CHECKED);
  EXPECT_TRUE(info.Children[3].States & STATE_SYSTEM_UNAVAILABLE);
  // A grayed item offers no action.
  EXPECT_TRUE(info.Children[3].Actions.empty());
  EXPECT_FALSE(info.Children[0].Bounds.IsEmpty());
  DestroyMenu(m);
}

TEST_F(AccessTest, AMenuBarReadsFirstWithAcceleratorsAndItsEventsNameItsItems) {
  // The form is on the stack and owns the menu and its items, which go with it at the end of the
  // test.
  TForm form(nullptr);
  form.SetBounds(100, 100, 400, 300);
  auto* menu = new TMainMenu(&form);
  bool helped = false;
  const Char* captions[] = {u"&File", u"&Help", u"Gone"};
  for (const Char* caption : captions) {
    auto* item = new TMenuItem(&form);
    item->SetCaption(caption);
    menu->Items()->Add(item);
  }
  auto* entry = new TMenuItem(&form);
  entry->SetCaption(u"Entry");
  menu->Items()->Items(0)->Add(entry);
  menu->Items()->Items(1)->SetOnClick([&](TObject*) { helped = true; });
  menu->Items()->Items(2)->SetEnabled(false);
  form.SetMenu(menu);
  form.Show();
  Pump();

  TAccessibleInfo info;
  ASSERT_TRUE(DescribeWindow(form.Handle(), info));
  ASSERT_FALSE(info.Children.empty());
  // The menu bar is described as the form's first child, ahead of its controls.
  const TAccessibleInfo& bar = info.Children[0];
  EXPECT_EQ(bar.Role, ROLE_SYSTEM_MENUBAR);
  ASSERT_EQ(bar.Children.size(), 3u);
  EXPECT_EQ(bar.Children[0].Name, u"File");
  // The key binding comes from the caption's accelerator: "&File" gives Alt+F. File has a submenu,
  // so it also has HASPOPUP.
  EXPECT_EQ(bar.Children[0].KeyBinding, u"Alt+F");
  EXPECT_TRUE(bar.Children[0].States & STATE_SYSTEM_HASPOPUP);
  EXPECT_TRUE(bar.Children[2].States & STATE_SYSTEM_UNAVAILABLE);
  EXPECT_TRUE(bar.Children[2].Actions.empty());
  EXPECT_TRUE(bar.Bounds.Contains(bar.Children[1].Bounds.TopLeft()));
  EXPECT_LT(bar.Children[0].Bounds.Right, bar.Children[1].Bounds.Right);
  // An event about the bar's second item (OBJID_MENU, child 2) names it; "click" runs it.
  TAccessible help = TAccessible::FromObject(form.Handle(), OBJID_MENU, 2);
  EXPECT_EQ(help.Path(), std::vector<int>({0, 1}));
  EXPECT_TRUE(help.DoAction(0));
  // The pump lets the click reach OnClick before it is checked.
  Pump();
  EXPECT_TRUE(helped);
  // The form has no vertical scroll bar, so asking for it gives the empty handle.
  EXPECT_EQ(TAccessible::FromObject(form.Handle(), OBJID_VSCROLL, 0), TAccessible());  // no such bar
}

// Reads a report view (rows with their cells, and the header), a status bar, a tool bar, and a
// long list's own scroll bar, and changes each one through its accessible element.
TEST_F(AccessTest, ListViewsStatusAndToolBarsReadTheirItemsAndAWindowsOwnScrollBarScrollsIt) {
  TTestRoot* root = MakeRoot(500, 400);
  auto* view = Make<TListView>(root, {10, 10, 300, 120});
  view->SetViewStyle(vsReport);
  for (const Char* caption : {u"Name", u"Size"}) {
    TListColumn* c = view->Columns()->Add();
    c->SetCaption(caption);
    c->SetWidth(100);
  }
  for (const Char* caption : {u"a.txt", u"b.txt"}) {
    TListItem* item = view->Items()->Add();
    item->SetCaption(caption);
    item->SubItems()->Add(u"12 KB");
  }
  auto* status = Make<TStatusBar>(root, {0, 370, 500, 390});
  for (const Char* text : {u"Ready", u"Line 3"}) {
    TStatusPanel* p = status->Panels()->Add();
    p->SetText(text);
    p->SetWidth(100);
  }
  auto* tools = Make<TToolBar>(root, {0, 130, 500, 160});
  auto* cut = new TToolButton(root);
  cut->SetHint(u"Cut|Cuts the selection");
  cut->SetParent(tools);
  auto* bold = new TToolButton(root);
  bold->SetCaption(u"&Bold");
  bold->SetStyle(tbsCheck);
  bold->SetParent(tools);
  auto* list = Make<TListBox>(root, {320, 10, 480, 60});
  for (int i = 0; i < 40; ++i) list->Items()->Add(u"line");
  Pump();

  TAccessibleInfo info;
  ASSERT_TRUE(DescribeWindow(view->Handle(), info));
  EXPECT_EQ(info.Role, ROLE_SYSTEM_TABLE);
  const TAccessibleInfo* row = FindChild(info, ROLE_SYSTEM_ROW);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->Name, u"a.txt");
  ASSERT_EQ(row->Children.size(), 2u);
  // Cell 1 is the first subitem, "12 KB". Cell 0 is the caption.
  EXPECT_EQ(row->Children[1].Name, u"12 KB");
  // "select" chooses the second row only, as a click does.
  TAccessible second = TAccessible::FromEvent(view->Handle(), 4);  // row 1, cell, cell, row 2
  ASSERT_TRUE(second.DoAction(0));
  EXPECT_TRUE(view->Items()->Item(1)->Selected());
  EXPECT_FALSE(view->Items()->Item(0)->Selected());
  // The column headers through the header child.
  TAccessibleInfo header;
  // LVM_GETHEADER returns the view's header window, which is described on its own.
  ASSERT_TRUE(DescribeWindow(reinterpret_cast<HWND>(SendMessageW(view->Handle(), LVM_GETHEADER, 0, 0)), header));
  ASSERT_EQ(header.Children.size(), 2u);
  EXPECT_EQ(header.Children[1].Role, ROLE_SYSTEM_COLUMNHEADER);
  EXPECT_EQ(header.Children[1].Name, u"Size");

  ASSERT_TRUE(DescribeWindow(status->Handle(), info));
  EXPECT_EQ(info.Role, ROLE_SYSTEM_STATUSBAR);
  ASSERT_EQ(info.Children.size(), 2u);
  EXPECT_EQ(info.Children[1].Text.Text, u"Line 3");

  // A tool bar lists each button once: named by its caption, else its hint's short part.
  ASSERT_TRUE(DescribeWindow(tools->Handle(), info));
  EXPECT_EQ(info.Role, ROLE_SYSTEM_TOOLBAR);
  ASSERT_EQ(info.Children.size(), 2u);
  EXPECT_EQ(info.Children[0].Role, ROLE_SYSTEM_PUSHBUTTON);
  // Cut has no caption, so its name is the part of the hint before "|" and its description is the
  // part after.
  EXPECT_EQ(info.Children[0].Name, u"Cut");
  EXPECT_EQ(info.Children[0].Description, u"Cuts the selection");
  EXPECT_EQ(info.Children[1].Name, u"Bold");
  // The "&Bold" caption is shown without its mark. Its check style makes it checkable.
  EXPECT_TRUE(info.Children[1].States & STATE_KX_CHECKABLE);
  ASSERT_TRUE(TAccessible::FromWindow(tools->Handle()).Child(1).DoAction(0));
  Pump();
  // The button's action presses it down. After that, the description shows it as checked.
  EXPECT_TRUE(bold->Down());
  ASSERT_TRUE(DescribeWindow(tools->Handle(), info));
  EXPECT_TRUE(info.Children[1].States & STATE_SYSTEM_CHECKED);

  // The list's own vertical bar: the last element, named by its events' OBJID_VSCROLL.
  TAccessible bar = TAccessible::FromObject(list->Handle(), OBJID_VSCROLL, 0);
  TAccessibleInfo value;
  ASSERT_TRUE(bar.Describe(value));
  EXPECT_EQ(value.Role, ROLE_SYSTEM_SCROLLBAR);
  ASSERT_TRUE(value.Value.Present && value.Value.Set);
  EXPECT_EQ(value.Value.Current, 0);
  EXPECT_GT(value.Value.Maximum, 20);
  // Setting the value scrolls the list, so item 20 becomes the top item. Describing again reads 20
  // back.
  value.Value.Set(20);
  EXPECT_EQ(SendMessageW(list->Handle(), LB_GETTOPINDEX, 0, 0), 20);
  ASSERT_TRUE(bar.Describe(value));
  EXPECT_EQ(value.Value.Current, 20);
  // Id 40 is the last item, index 39, even though the bar is now the list's last element.
  EXPECT_EQ(TAccessible::FromEvent(list->Handle(), 40).Path(), std::vector<int>({39}));  // items keep their ids
}

}  // namespace
}  // namespace vcl::vcltest
