// Wrappers of the native controls freed inside their own event handlers: a list box from OnClick
// and OnDblClick, a check list box from OnClickCheck, a combo box from OnSelect, OnCloseUp and
// OnChange, a tree view from OnChange and OnCollapsed. The control's messages unwind without
// touching it (the sanitizer build catches any use after the free) and the form goes on working.
#include "host/vcl/ComboBoxes.h"
#include "host/vcl/ListCtrls.h"
#include "host/vcl/TreeCtrls.h"
#include "host/win/ctl/ComboBox.h"
#include "host/win/ctl/ListBox.h"
#include "tests/vcl/VclTest.h"

namespace vcl::vcltest {
namespace {

class FreedInHandler : public VclTest {
 protected:
  void SetUp() override {
    VclTest::SetUp();
    RegisterListControlClasses();
    RegisterComboBoxClasses();
    RegisterTreeControlClasses();
  }
  // Frees the control it is given once, from whichever handler runs first.
  struct Freer : TObject {
    TWinControl* Target = nullptr;
    int Calls = 0;
    void Free() {
      ++Calls;
      delete std::exchange(Target, nullptr);
    }
    void Notify(TObject*) { Free(); }
    void Node(TObject*, TTreeNode*) { Free(); }
  };
  TPoint Screen(HWND h, TPoint p) {
    ClientToScreen(h, &p);
    return p;
  }
  // The form still takes input and paints after the free.
  void ExpectRootWorks(TTestRoot* root) {
    auto* probe = new TLogGraphic(root);
    probe->SetBounds(300, 10, 60, 30);
    probe->SetParent(root);
    Pump();
    Click(Screen(root->Handle(), TPoint(330, 25)));
    EXPECT_EQ(probe->Clicks, 1);
  }
};

TEST_F(FreedInHandler, ListBoxFromClickDblClickAndClickCheck) {
  TTestRoot* root = MakeRoot();
  Freer f;
  for (int way = 0; way < 4; ++way) {
    SCOPED_TRACE(way);
    TCustomListBox* list = way >= 2 ? static_cast<TCustomListBox*>(Make<TCheckListBox>(root, TRect(10, 10, 150, 110)))
                                    : Make<TListBox>(root, TRect(10, 10, 150, 110));
    for (const char16_t* s : {u"one", u"two", u"three"}) list->Items()->Add(s);
    f.Target = list;
    f.Calls = 0;
    Pump();
    TRect r = list->ItemRect(1);
    TPoint item = Screen(list->Handle(), TPoint(r.Left + 5, r.Top + r.Height() / 2));
    switch (way) {
      case 0:  // a click that selects
        list->SetOnClick({&f, &Freer::Notify});
        Click(item);
        break;
      case 1:  // the second click of a double click
        list->SetOnDblClick({&f, &Freer::Notify});
        Click(item);
        Click(item);
        break;
      case 2:  // a press in the check area
        static_cast<TCheckListBox*>(list)->SetOnClickCheck({&f, &Freer::Notify});
        Click(item);
        break;
      default:  // Space on the caret item
        static_cast<TCheckListBox*>(list)->SetOnClickCheck({&f, &Freer::Notify});
        list->SetFocus();
        list->SetItemIndex(0);
        Pump();
        Type(VK_SPACE, " ");
        break;
    }
    Pump();
    EXPECT_EQ(f.Calls, 1);
    EXPECT_EQ(f.Target, nullptr);
  }
  ExpectRootWorks(root);
}

TEST_F(FreedInHandler, ComboBoxFromSelectCloseUpAndChange) {
  TTestRoot* root = MakeRoot();
  Freer f;
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(way);
    auto* c = Make<TComboBox>(root, TRect(10, 10, 160, 31));
    c->SetStyle(way == 2 ? csDropDown : csDropDownList);
    for (const char16_t* s : {u"red", u"green", u"blue"}) c->Items()->Add(s);
    f.Target = c;
    f.Calls = 0;
    Pump();
    if (way == 2) {
      c->SetOnChange({&f, &Freer::Notify});
      c->SetFocus();
      Pump();
      Type('G', "g");
    } else {
      if (way == 0) c->SetOnSelect({&f, &Freer::Notify});
      else c->SetOnCloseUp({&f, &Freer::Notify});
      COMBOBOXINFO i;
      ASSERT_TRUE(GetComboBoxInfo(c->Handle(), &i));
      Click(Screen(c->Handle(), TPoint(i.rcButton.Left + 3, i.rcButton.Top + 3)));
      ASSERT_TRUE(c->DroppedDown());
      TRect r;
      SendMessageW(i.hwndList, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r));
      TPoint p = Screen(i.hwndList, TPoint(r.Left + 10, r.Top + r.Height() / 2));
      MoveMouse(p);
      Click(p);
    }
    Pump();
    EXPECT_EQ(f.Calls, 1);
    EXPECT_EQ(f.Target, nullptr);
  }
  ExpectRootWorks(root);
}

TEST_F(FreedInHandler, TreeViewFromChangeAndCollapsed) {
  TTestRoot* root = MakeRoot();
  Freer f;
  for (int way = 0; way < 2; ++way) {
    SCOPED_TRACE(way);
    auto* tree = Make<TTreeView>(root, TRect(10, 10, 210, 150));
    TTreeNode* top = tree->Items()->AddChild(nullptr, u"top");
    tree->Items()->AddChild(top, u"child");
    tree->Items()->AddChild(nullptr, u"second");
    top->SetExpanded(true);
    f.Target = tree;
    f.Calls = 0;
    Pump();
    if (way == 0) {
      tree->SetOnChange({&f, &Freer::Node});
      TRect r = top->getFirstChild()->DisplayRect(true);
      Click(Screen(tree->Handle(), TPoint(r.Left + 3, r.Top + r.Height() / 2)));
    } else {
      tree->SetOnCollapsed({&f, &Freer::Node});
      tree->SetSelected(top);
      tree->SetFocus();
      Pump();
      Key(VK_LEFT);  // collapses the selected, expanded node
    }
    Pump();
    EXPECT_EQ(f.Calls, 1);
    EXPECT_EQ(f.Target, nullptr);
  }
  ExpectRootWorks(root);
}

}  // namespace
}  // namespace vcl::vcltest
