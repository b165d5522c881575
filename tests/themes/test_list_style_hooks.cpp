// The list box under a custom style: the engine's hook attaches, and the items and the area
// below them take the style's list colour. The list view's hook gives the window the style's
// list-view colours, also when the control sets its own colours again, and the window's own
// colours come back with the system style.
#include "host/themes/ListStyleHooks.h"
#include "host/vcl/ListCtrls.h"
#include "host/vcl/ListViews.h"
#include "host/vcl/TreeCtrls.h"
#include "host/win/ctl/ListView.h"
#include "tests/vcl/VclTest.h"

namespace vcl::vcltest {
namespace {

class ListStyleHooks : public VclTest {
 protected:
  void SetUp() override {
    VclTest::SetUp();
    RegisterListControlClasses();
    RegisterListViewClasses();
    TStyleManager::SetStyle(u"Windows");
  }
  void TearDown() override {
    TStyleManager::SetStyle(u"Windows");
    VclTest::TearDown();
  }
};

TEST_F(ListStyleHooks, ACustomStyleColoursTheItemsAndTheEmptyArea) {
  TTestRoot* root = MakeRoot();
  auto* list = Make<TListBox>(root, TRect(10, 10, 130, 110));
  list->Items()->Add(u"a");
  list->HandleNeeded();
  Pump();
  EXPECT_EQ(Pixel(root, 100, 15), Rgb(ColorToRGB(clWindow)));
  TStyleManager::SetStyle(u"Tablet Dark");
  Pump();
  auto* hook = dynamic_cast<TListBoxStyleHook*>(TStyleManager::StyleHookOf(list));
  ASSERT_NE(hook, nullptr);
  TColor back = hook->StyleServices()->GetStyleColor(scListBox);
  InvalidateRect(list->Handle(), nullptr, true);
  Pump();
  TPoint item(100, 15), below(60, 90);  // right of the item's text; under the only item
  EXPECT_EQ(Pixel(root, item.X, item.Y), Rgb(ColorToRGB(back)));
  EXPECT_EQ(Pixel(root, below.X, below.Y), Rgb(ColorToRGB(back)));
  EXPECT_NE(Rgb(ColorToRGB(back)), Rgb(ColorToRGB(clWindow)));
}

TEST_F(ListStyleHooks, AListViewTakesTheStyleColours) {
  TTestRoot* root = MakeRoot();
  auto* list = Make<TListView>(root, TRect(10, 10, 130, 110));
  list->Items()->Add()->SetCaption(u"a");
  Pump();
  auto back = [&] { return COLORREF(SendMessageW(list->Handle(), LVM_GETBKCOLOR, 0, 0)); };
  EXPECT_EQ(back(), COLORREF(ColorToRGB(clWindow)));
  TStyleManager::SetStyle(u"Tablet Dark");
  Pump();
  auto* hook = dynamic_cast<TListViewStyleHook*>(TStyleManager::StyleHookOf(list));
  ASSERT_NE(hook, nullptr);
  COLORREF styled = COLORREF(ColorToRGB(hook->StyleServices()->GetStyleColor(scListView)));
  EXPECT_NE(styled, COLORREF(ColorToRGB(clWindow)));
  EXPECT_EQ(back(), styled);
  EXPECT_EQ(SendMessageW(list->Handle(), LVM_GETTEXTCOLOR, 0, 0),
            LRESULT(ColorToRGB(hook->StyleServices()->GetStyleFontColor(sfListItemTextNormal))));
  list->SetOwnerData(true);  // a new window: the control's colours pass the hook again
  Pump();
  EXPECT_EQ(back(), styled);
  TStyleManager::SetStyle(u"Windows");
  Pump();
  EXPECT_EQ(back(), COLORREF(ColorToRGB(clWindow)));
}

// An empty tree under a dark style: its whole client area is the style's tree colour, and the
// control's own white comes back with the plain look.
TEST_F(ListStyleHooks, AnEmptyTreeViewTakesTheStyleColours) {
  TTestRoot* root = MakeRoot();
  auto* tree = Make<TTreeView>(root, TRect(10, 10, 130, 110));
  Pump();
  TStyleManager::SetStyle(u"Tablet Dark");
  Pump();
  auto* hook = dynamic_cast<TTreeViewStyleHook*>(TStyleManager::StyleHookOf(tree));
  ASSERT_NE(hook, nullptr);
  const TColor styled = hook->StyleServices()->GetStyleColor(scTreeView);
  EXPECT_NE(Rgb(ColorToRGB(styled)), Rgb(ColorToRGB(clWindow)));
  InvalidateRect(tree->Handle(), nullptr, true);
  Pump();
  EXPECT_EQ(Pixel(root, 60, 60), Rgb(ColorToRGB(styled)));
  TStyleManager::SetStyle(u"Windows");
  Pump();
  InvalidateRect(tree->Handle(), nullptr, true);
  Pump();
  EXPECT_EQ(Pixel(root, 60, 60), Rgb(ColorToRGB(clWindow)));
}

}  // namespace
}  // namespace vcl::vcltest
