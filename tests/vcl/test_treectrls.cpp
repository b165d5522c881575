// Tree view wrappers: nodes kept across window re-creation, the stored "Items.NodeData" form
// read and written back, the change and expansion events refusing through the native
// notifications, GetNodeAt, and the advanced custom-draw event skipping the default drawing.
#include "host/classes/Filer.h"
#include "host/classes/TypInfo.h"
#include "host/vcl/TreeCtrls.h"
#include "host/win/ctl/TreeView.h"
#include "tests/vcl/VclTest.h"

namespace vcl::vcltest {
namespace {

// A TTestRoot of its own class, so that descriptions starting "object Root: TTreeRoot" can be read
// into it and written back.
class TTreeRoot : public TTestRoot {
 public:
  static const TClass Class;
  // Returns Class, so the object reports TTreeRoot and not the class it derives from.
  const TClass* ClassType() const override { return &Class; }
  using TTestRoot::TTestRoot;
};
// Ties the name TTreeRoot to this type, with TTestRoot as its parent class.
const TClass TTreeRoot::Class = TClass::Define<TTreeRoot, TTestRoot>(u"TTreeRoot");

class TreeCtrls : public VclTest {
 protected:
  void SetUp() override {
    VclTest::SetUp();
    RegisterTreeControlClasses();
    // A function-local static runs its initialiser once per process, so the class is registered
    // once although SetUp runs before every test.
    static bool once = [] {
      RegisterClass(&TTreeRoot::Class);
      return true;
    }();
    (void)once;
  }
  // Records each handler call in Log as "<event> <node text>", so a test can compare the order of
  // calls. AllowChange and AllowExpand answer the changing and expanding questions, and Default is
  // handed back as the custom draw's default-drawing flag.
  struct Events : TObject {
    std::vector<String> Log;
    bool AllowChange = true, AllowExpand = true, Default = true;
    void Changing(TObject*, TTreeNode* n, bool& allow) {
      Log.push_back(u"changing " + n->Text());
      allow = AllowChange;
    }
    void Changed(TObject*, TTreeNode* n) { Log.push_back(u"change " + n->Text()); }
    void Expanding(TObject*, TTreeNode* n, bool& allow) {
      Log.push_back(u"expanding " + n->Text());
      allow = AllowExpand;
    }
    void Expanded(TObject*, TTreeNode* n) { Log.push_back(u"expanded " + n->Text()); }
    // Logs "pre" for cdPrePaint and "post" for every other stage.
    void Draw(TCustomTreeView*, TTreeNode* n, TCustomDrawState, TCustomDrawStage stage, bool&, bool& def) {
      Log.push_back((stage == cdPrePaint ? u"pre " : u"post ") + n->Text());
      def = Default;
    }
  };
};

TEST_F(TreeCtrls, NodesSurviveWindowRecreation) {
  TTestRoot* root = MakeRoot();
  auto* tree = new TTreeView(root);
  TTreeNode* fruit = tree->Items()->Add(nullptr, u"Fruit");
  TTreeNode* apple = tree->Items()->AddChild(fruit, u"Apple");
  tree->Items()->AddChild(fruit, u"Pear");
  // AddFirst with fruit puts Bread first among Fruit's siblings at the top level, ahead of Fruit,
  // which the first-node check below relies on.
  tree->Items()->AddFirst(fruit, u"Bread");
  fruit->SetExpanded(true);
  tree->SetSelected(apple);
  // Nodes, the expansion and the selection are all set before SetParent, so they must be carried
  // into the window when it is first made.
  tree->SetBounds(10, 10, 150, 150);
  tree->SetParent(root);
  Pump();
  ASSERT_TRUE(tree->HandleAllocated());
  // The native count includes every level: Bread, Fruit, Apple and Pear make 4.
  EXPECT_EQ(SendMessageW(tree->Handle(), TVM_GETCOUNT, 0, 0), 4);
  EXPECT_EQ(tree->Items()->GetFirstNode()->Text(), u"Bread");
  EXPECT_TRUE(fruit->Expanded());
  EXPECT_EQ(tree->Selected(), apple);
  EXPECT_EQ(apple->Level(), 1);
  EXPECT_EQ(fruit->Count(), 2);
  EXPECT_EQ(apple->getNextSibling()->Text(), u"Pear");
  tree->SetShowLines(false);  // re-creates the window
  Pump();
  EXPECT_EQ(SendMessageW(tree->Handle(), TVM_GETCOUNT, 0, 0), 4);
  EXPECT_TRUE(fruit->Expanded());
  EXPECT_EQ(tree->Selected(), apple);
  // Deleting through the node takes it from both the wrapper list and the window: 4 becomes 3.
  apple->Delete();
  EXPECT_EQ(tree->Items()->Count(), 3);
  EXPECT_EQ(SendMessageW(tree->Handle(), TVM_GETCOUNT, 0, 0), 3);
  // Fruit has one child left, so index 5 is out of range.
  EXPECT_THROW(fruit->Item(5), EListError);
  tree->SetIndent(0);  // held at one pixel
  EXPECT_GE(tree->Indent(), 1);
}

TEST_F(TreeCtrls, StoredNodesAreReadAndWrittenBack) {
  auto root = std::make_unique<TTreeRoot>();
  // Each NodeData row gives the level, the text, the image, selected and state indexes, and the
  // expanded flag. The levels 0, 1, 2, 0 put Seed under Apple under Fruit, with Bread at the top
  // level.
  ReadComponentFromText(u"object Root: TTreeRoot\n"
                        u"  Left = 10\n  Top = 10\n  Width = 300\n  Height = 200\n"
                        u"  object Tree: TTreeView\n"
                        u"    Left = 8\n    Top = 8\n    Width = 160\n    Height = 150\n"
                        u"    CheckBoxes = True\n"
                        u"    Items.NodeData = (\n"
                        u"      0 'Fruit' 1 2 2 True\n"
                        u"      1 'Apple' 3 3 1 False\n"
                        u"      2 'Seed' -1 -1 1 False\n"
                        u"      0 'Bread' 0 0 1 False)\n"
                        u"  end\n"
                        u"end\n",
                        root.get(), u"tree.txt");
  auto* tree = dynamic_cast<TTreeView*>(root->FindComponent(u"Tree"));
  ASSERT_TRUE(tree);
  root->Show();
  Pump();
  ASSERT_TRUE(tree->HandleAllocated());
  TTreeNode* fruit = tree->Items()->GetFirstNode();
  ASSERT_TRUE(fruit);
  EXPECT_EQ(tree->Items()->Count(), 4);
  // True in Fruit's row opens it; the three numbers 1 2 2 become the indexes checked next.
  EXPECT_TRUE(fruit->Expanded());
  EXPECT_EQ(fruit->ImageIndex(), 1);
  EXPECT_EQ(fruit->SelectedIndex(), 2);
  EXPECT_EQ(fruit->StateIndex(), 2);
  EXPECT_EQ(fruit->Item(0)->Item(0)->Text(), u"Seed");
  // Written back and read again, the nodes come out the same.
  fruit->Item(0)->SetStateIndex(2);
  String text = WriteComponentText(root.get());
  auto again = std::make_unique<TTreeRoot>();
  ReadComponentFromText(text, again.get(), u"again.txt");
  auto* copy = dynamic_cast<TTreeView*>(again->FindComponent(u"Tree"));
  ASSERT_TRUE(copy);
  ASSERT_EQ(copy->Items()->Count(), 4);
  // Item(i) counts across all levels, so the four pairs cover the nested nodes too.
  for (int i = 0; i < 4; ++i) {
    TTreeNode* a = tree->Items()->Item(i);
    TTreeNode* b = copy->Items()->Item(i);
    EXPECT_EQ(a->Text(), b->Text());
    EXPECT_EQ(a->Level(), b->Level());
    EXPECT_EQ(a->ImageIndex(), b->ImageIndex());
    EXPECT_EQ(a->StateIndex(), b->StateIndex());
    EXPECT_EQ(a->Expanded(), b->Expanded()) << i;
  }
  // A level deeper than its place allows names the node.
  auto bad = std::make_unique<TTreeRoot>();
  // The first row's level 2 has no level-1 node above it, so reading throws, and the message must
  // quote the node's text.
  try {
    ReadComponentFromText(u"object Root: TTreeRoot\n  object Tree: TTreeView\n"
                          u"    Items.NodeData = (\n      2 'Lost' 0 0 0 False)\n  end\nend\n",
                          bad.get(), u"bad.txt");
    // Reached only when reading did not throw.
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_NE(e.Message().find(u"'Lost'"), String::npos);
  }
}

// AutoExpand, MultiSelect, SortType and ToolTips are stored, and the nodes' images for their
// open state go with them; with AutoExpand a click opens the node it selects and closes the
// branch it left.
TEST_F(TreeCtrls, TheTreesOptionsAndOpenImagesAreStoredAndAutoExpandFollowsTheClick) {
  auto root = std::make_unique<TTreeRoot>();
  // NodeExpandedIndexes holds one value per node in NodeData order: Fruit 4, Apple -1, Grain 5,
  // Rye -1.
  ReadComponentFromText(u"object Root: TTreeRoot\n"
                        u"  Left = 10\n  Top = 10\n  Width = 300\n  Height = 200\n"
                        u"  object Tree: TTreeView\n"
                        u"    Left = 8\n    Top = 8\n    Width = 160\n    Height = 150\n"
                        u"    AutoExpand = True\n    MultiSelect = True\n    SortType = stText\n"
                        u"    ToolTips = False\n"
                        u"    Items.NodeData = (\n"
                        u"      0 'Fruit' 1 1 -1 True\n"
                        u"      1 'Apple' 3 3 -1 False\n"
                        u"      0 'Grain' 0 0 -1 False\n"
                        u"      1 'Rye' 0 0 -1 False)\n"
                        u"    Items.NodeExpandedIndexes = (4 -1 5 -1)\n"
                        u"  end\n"
                        u"end\n",
                        root.get(), u"tree.txt");
  auto* tree = dynamic_cast<TTreeView*>(root->FindComponent(u"Tree"));
  ASSERT_TRUE(tree);
  EXPECT_TRUE(tree->AutoExpand());
  EXPECT_TRUE(tree->MultiSelect());
  EXPECT_EQ(tree->SortType(), stText);
  EXPECT_FALSE(tree->ToolTips());
  TTreeNode* fruit = tree->Items()->GetFirstNode();
  // The second top-level node, 'Grain', whose open-state image index is 5.
  TTreeNode* bread = fruit->getNextSibling();
  EXPECT_EQ(fruit->ExpandedIndex(), 4);
  EXPECT_EQ(bread->ExpandedIndex(), 5);
  // Only set values are expected in the text; the name must appear because two nodes carry one.
  String text = WriteComponentText(root.get());
  EXPECT_NE(text.find(u"NodeExpandedIndexes"), String::npos);
  auto again = std::make_unique<TTreeRoot>();
  ReadComponentFromText(text, again.get(), u"again.txt");
  auto* copy = dynamic_cast<TTreeView*>(again->FindComponent(u"Tree"));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->Items()->GetFirstNode()->getNextSibling()->ExpandedIndex(), 5);
  EXPECT_TRUE(copy->AutoExpand());
  EXPECT_EQ(copy->SortType(), stText);

  root->Show();
  Pump();
  // ToolTips = False reaches the window as the TVS_NOTOOLTIPS style.
  ASSERT_TRUE(GetWindowLongW(tree->Handle(), GWL_STYLE) & TVS_NOTOOLTIPS);
  // Fruit starts open from its row. Clicking Grain's text with AutoExpand selects Grain, opens it
  // and closes Fruit, the branch just left.
  tree->SetSelected(fruit);
  TRect r = bread->DisplayRect(true);
  Click(tree->ClientToScreen(TPoint(r.Left + 3, r.Top + r.Height() / 2)));
  Pump();
  EXPECT_EQ(tree->Selected(), bread);
  EXPECT_TRUE(bread->Expanded());
  EXPECT_FALSE(fruit->Expanded());
}

TEST_F(TreeCtrls, EventsRefuseThroughTheNativeNotifications) {
  TTestRoot* root = MakeRoot();
  auto* tree = new TTreeView(root);
  tree->SetBounds(10, 10, 150, 150);
  tree->SetParent(root);
  TTreeNode* fruit = tree->Items()->Add(nullptr, u"Fruit");
  tree->Items()->AddChild(fruit, u"Apple");
  TTreeNode* bread = tree->Items()->Add(nullptr, u"Bread");
  Events ev;
  // Each braced pair binds a handler to the Events object and one of its members.
  tree->SetOnChanging({&ev, &Events::Changing});
  tree->SetOnChange({&ev, &Events::Changed});
  tree->SetOnExpanding({&ev, &Events::Expanding});
  tree->SetOnExpanded({&ev, &Events::Expanded});
  Pump();
  // A refused expansion logs only "expanding"; no "expanded" follows and Fruit stays shut.
  ev.AllowExpand = false;
  fruit->SetExpanded(true);
  EXPECT_FALSE(fruit->Expanded());
  ev.AllowExpand = true;
  fruit->SetExpanded(true);
  EXPECT_TRUE(fruit->Expanded());
  // Nothing was selected before, so a refused change leaves Selected null.
  ev.AllowChange = false;
  tree->SetSelected(bread);
  EXPECT_EQ(tree->Selected(), nullptr);
  ev.AllowChange = true;
  tree->SetSelected(bread);
  EXPECT_EQ(tree->Selected(), bread);
  // Each refused attempt logs only its question; each allowed one adds its after-event, giving six
  // lines.
  std::vector<String> want{u"expanding Fruit", u"expanding Fruit", u"expanded Fruit",
                           u"changing Bread", u"changing Bread", u"change Bread"};
  EXPECT_EQ(ev.Log, want);
  TRect r = bread->DisplayRect(true);
  // GetNodeAt takes client coordinates: a point inside Bread's text rectangle finds Bread, and one
  // 200 pixels below it finds no node.
  EXPECT_EQ(tree->GetNodeAt(r.Left + 2, r.Top + 2), bread);
  EXPECT_EQ(tree->GetNodeAt(r.Left + 2, r.Bottom + 200), nullptr);
  // Fruit is open, so Apple shows on a row below it and its top is above zero.
  EXPECT_TRUE(fruit->Item(0)->DisplayRect(false).Top > 0);
}

TEST_F(TreeCtrls, AdvancedCustomDrawCanTakeOverTheItem) {
  TTestRoot* root = MakeRoot();
  auto* tree = new TTreeView(root);
  tree->SetBounds(10, 10, 150, 150);
  tree->SetParent(root);
  tree->Items()->Add(nullptr, u"Only");
  Events ev;
  tree->SetOnAdvancedCustomDrawItem({&ev, &Events::Draw});
  Pump();
  // The log is cleared after the first paint, so only the repaint forced by InvalidateRect is
  // counted.
  ev.Log.clear();
  InvalidateRect(tree->Handle(), nullptr, true);
  Pump();
  EXPECT_EQ(ev.Log, (std::vector<String>{u"pre Only", u"post Only"}));
  ev.Default = false;  // the handler draws: no default drawing and no post-paint stage
  ev.Log.clear();
  InvalidateRect(tree->Handle(), nullptr, true);
  Pump();
  EXPECT_EQ(ev.Log, (std::vector<String>{u"pre Only"}));
}

// The texts of the window's items under `parent` (the top level for nullptr), in its order.
String WindowOrder(TCustomTreeView* tree, TTreeNode* parent) {
  String out;
  auto h = reinterpret_cast<HTREEITEM>(
      tree->Send(TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(parent ? parent->ItemId() : TVI_ROOT)));
  for (; h; h = reinterpret_cast<HTREEITEM>(tree->Send(TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(h)))) {
    Char buf[64] = {};
    TVITEMW item;
    item.mask = TVIF_TEXT;
    item.hItem = h;
    item.pszText = buf;
    item.cchTextMax = 64;
    tree->Send(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    out += String(buf) + u" ";
  }
  return out;
}

// Builds the same space-separated string from the wrapper's siblings, so it compares directly with
// WindowOrder.
String NodeOrder(TTreeNode* first) {
  String out;
  for (TTreeNode* n = first; n; n = n->getNextSibling()) out += n->Text() + u" ";
  return out;
}

// SortType orders nodes and window items alike: every level when set, a node where it is added
// or renamed, OnCompare for stData; a stored tree is sorted once read.
TEST_F(TreeCtrls, SortTypeOrdersTheNodesAndTheWindow) {
  TTestRoot* root = MakeRoot();
  auto* tree = new TTreeView(root);
  tree->SetBounds(10, 10, 150, 150);
  tree->SetParent(root);
  TTreeNode* pear = tree->Items()->Add(nullptr, u"pear");
  tree->Items()->AddChild(pear, u"z");
  tree->Items()->AddChild(pear, u"b");
  tree->Items()->Add(nullptr, u"Apple");
  Pump();
  // Setting the sort type sorts every level at once: the top level becomes Apple, pear and pear's
  // children b, z.
  tree->SetSortType(stText);
  EXPECT_EQ(NodeOrder(tree->Items()->GetFirstNode()), u"Apple pear ");
  EXPECT_EQ(WindowOrder(tree, nullptr), u"Apple pear ");
  EXPECT_EQ(WindowOrder(tree, pear), u"b z ");
  // A node added to a sorted tree goes to its place: fig lands between Apple and pear.
  TTreeNode* fig = tree->Items()->Add(nullptr, u"fig");
  EXPECT_EQ(WindowOrder(tree, nullptr), u"Apple fig pear ");
  // Renaming re-sorts the node. Zucchini ends up after pear, which a case-sensitive compare would
  // not give, since 'Z' sorts before 'p'.
  fig->SetText(u"Zucchini");
  EXPECT_EQ(NodeOrder(tree->Items()->GetFirstNode()), u"Apple pear Zucchini ");
  EXPECT_EQ(WindowOrder(tree, nullptr), u"Apple pear Zucchini ");

  struct Reverse : TObject {
    // Compares b with a rather than a with b, so the order is reversed.
    void Compare(TObject*, TTreeNode* a, TTreeNode* b, int, int& r) {
      r = detail::CompareTextIgnoreCase(b->Text(), a->Text());
    }
  } reverse;
  tree->SetOnCompare({&reverse, &Reverse::Compare});
  // stData sorts by OnCompare on every level: the top level reverses, and pear's children become
  // z, b.
  tree->SetSortType(stData);
  EXPECT_EQ(WindowOrder(tree, nullptr), u"Zucchini pear Apple ");
  EXPECT_EQ(NodeOrder(pear->getFirstChild()), u"z b ");

  auto stored = std::make_unique<TTreeRoot>();
  // Stored as b then a; with stText read, the nodes come out as a then b.
  ReadComponentFromText(u"object Root: TTreeRoot\n"
                        u"  object Tree: TTreeView\n"
                        u"    SortType = stText\n"
                        u"    Items.NodeData = (0 'b' -1 -1 -1 False 0 'a' -1 -1 -1 False)\n"
                        u"  end\n"
                        u"end\n",
                        stored.get(), u"sorted.txt");
  auto* read = dynamic_cast<TTreeView*>(stored->FindComponent(u"Tree"));
  ASSERT_TRUE(read);
  EXPECT_EQ(NodeOrder(read->Items()->GetFirstNode()), u"a b ");
}

// MultiSelect: Ctrl clicks add and take out, Shift clicks and Shift+Down select from the anchor,
// Ctrl+Space toggles the focused node, a plain click selects one; the window highlights every
// selected node.
TEST_F(TreeCtrls, MultiSelectChoosesWithCtrlAndShift) {
  TTestRoot* root = MakeRoot();
  auto* tree = new TTreeView(root);
  tree->SetBounds(10, 10, 150, 150);
  tree->SetParent(root);
  tree->SetMultiSelect(true);
  std::vector<TTreeNode*> n;
  for (const char16_t* t : {u"a", u"b", u"c", u"d", u"e"}) n.push_back(tree->Items()->Add(nullptr, t));
  Pump();
  // Holds the modifier key, if any, around a click in the middle of the node's text.
  auto click = [&](TTreeNode* node, Word modifier) {
    TRect r = node->DisplayRect(true);
    if (modifier) wintest::Headless().InjectKey(modifier, true);
    Click(tree->ClientToScreen(TPoint(r.Left + 3, r.Top + r.Height() / 2)));
    if (modifier) wintest::Headless().InjectKey(modifier, false);
    Pump();
  };
  // Checks for each node that the window's TVIS_SELECTED state matches Selected(), and returns the
  // selected texts joined, e.g. "bd".
  auto chosen = [&] {
    String out;
    for (TTreeNode* x : n) {
      bool shown = tree->Send(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(x->ItemId()), TVIS_SELECTED) != 0;
      EXPECT_EQ(shown, x->Selected());
      if (x->Selected()) out += x->Text();
    }
    return out;
  };
  click(n[1], 0);
  click(n[3], VK_CONTROL);
  EXPECT_EQ(chosen(), u"bd");
  EXPECT_EQ(tree->SelectionCount(), 2);
  // Selections lists in the order chosen, so d is second; Selected is the node clicked last.
  EXPECT_EQ(tree->Selections(1), n[3]);
  EXPECT_EQ(tree->Selected(), n[3]);
  // The other selected node is painted in the selection colour, not only the focused one.
  auto corner = [&](TTreeNode* x) {
    TRect r = x->DisplayRect(true);
    return Pixel(root, tree->Left() + 2 + r.Left + 1, tree->Top() + 2 + r.Top + 1);
  };
  EXPECT_EQ(corner(n[1]), corner(n[3]));
  EXPECT_NE(corner(n[1]), corner(n[0]));
  // A Ctrl click on a selected node takes it out and makes it the anchor for Shift.
  click(n[1], VK_CONTROL);
  EXPECT_EQ(chosen(), u"d");
  click(n[0], VK_SHIFT);  // from the anchor b (the last Ctrl click) to a
  EXPECT_EQ(chosen(), u"ab");
  // Shift+Down twice moves the focus from a to c; the range runs from the anchor b, so a drops
  // out.
  wintest::Headless().InjectKey(VK_SHIFT, true);
  Key(VK_DOWN);
  Key(VK_DOWN);
  wintest::Headless().InjectKey(VK_SHIFT, false);
  Pump();
  EXPECT_EQ(chosen(), u"bc");
  EXPECT_EQ(tree->Selected(), n[2]);
  // Ctrl+Space toggles the focused node c off, leaving b.
  wintest::Headless().InjectKey(VK_CONTROL, true);
  Key(VK_SPACE);
  wintest::Headless().InjectKey(VK_CONTROL, false);
  Pump();
  EXPECT_EQ(chosen(), u"b");
  // Deleting the only selected node empties the selection; erasing it from n keeps n lined up with
  // the tree as a, c, d, e.
  n[1]->Delete();
  n.erase(n.begin() + 1);
  EXPECT_EQ(tree->SelectionCount(), 0);
  // After the erase n[3] is e.
  click(n[3], 0);
  EXPECT_EQ(chosen(), u"e");
  // Leaving multi-select keeps one selected node, e, so Selections(1) is out of range.
  tree->SetMultiSelect(false);
  EXPECT_EQ(tree->SelectionCount(), 1);
  EXPECT_THROW(tree->Selections(1), EListError);
}

// A mouse drag over a multi-select tree chooses no range: the pressed node alone is selected,
// wherever the button comes up; only Shift chooses a range.
TEST_F(TreeCtrls, AMouseDragInAMultiSelectTreeSelectsOnlyThePressedNode) {
  TTestRoot* root = MakeRoot();
  auto* tree = new TTreeView(root);
  tree->SetBounds(10, 10, 150, 150);
  tree->SetParent(root);
  tree->SetMultiSelect(true);
  std::vector<TTreeNode*> n;
  for (const char16_t* t : {u"a", u"b", u"c", u"d"}) n.push_back(tree->Items()->Add(nullptr, t));
  Pump();
  auto at = [&](TTreeNode* node) {
    TRect r = node->DisplayRect(true);
    return tree->ClientToScreen(TPoint(r.Left + 3, r.Top + r.Height() / 2));
  };
  auto& h = wintest::Headless();
  // The same drag runs first with no modifier, then with Ctrl held.
  for (Word modifier : {Word(0), Word(VK_CONTROL)}) {
    if (modifier) h.InjectKey(modifier, true);
    h.InjectMouseMove(at(n[1]).X, at(n[1]).Y);
    h.InjectMouseButton(platform::MouseButton::Left, true);
    Pump();
    // With the button down the pointer passes over c and d, and is released on d.
    for (TTreeNode* over : {n[2], n[3]}) {
      h.InjectMouseMove(at(over).X, at(over).Y);
      Pump();
    }
    h.InjectMouseButton(platform::MouseButton::Left, false);
    if (modifier) h.InjectKey(modifier, false);
    Pump();
    String chosen;
    for (TTreeNode* x : n)
      if (x->Selected()) chosen += x->Text();
    // A plain drag selects b alone; a Ctrl drag takes b out of the selection it made.
    EXPECT_EQ(chosen, modifier ? u"" : u"b");
  }
}

}  // namespace
}  // namespace vcl::vcltest
