// A form's main menu: shown as its window's menu bar, its commands and sub-menu openings
// reaching the items, forgotten when freed, and read from a stored description.
#include "host/classes/Filer.h"
#include "host/vcl/Menus.h"
#include "tests/vcl/FormsTest.h"

namespace vcl::formstest {
namespace {

class FormMenu : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    RegisterMenuClasses();
  }
};

TEST_F(FormMenu, TheMainMenuIsTheWindowsBarAndItsCommandsReachTheItems) {
  TForm* f = NewForm(100, 100, 300, 200);
  auto* menu = new TMainMenu(f);
  auto* file = new TMenuItem(f);
  file->SetCaption(u"&File");
  auto* open = new TMenuItem(f);
  open->SetCaption(u"&Open");
  static TCounter clicks, popups;
  clicks.Count = popups.Count = 0;
  open->SetOnClick(clicks.Event());
  file->SetOnClick(popups.Event());
  file->Add(open);
  menu->Items()->Add(file);
  f->Show();
  Pump();
  EXPECT_EQ(GetMenu(f->Handle()), nullptr);
  const int before = f->ClientHeight();
  f->SetMenu(menu);
  EXPECT_EQ(GetMenu(f->Handle()), menu->Handle());
  // The bar takes a line of the frame: the window keeps its size, the client area shrinks.
  EXPECT_LT(f->ClientHeight(), before);
  // A command from the bar clicks its item; a sub-menu about to open clicks its parent item.
  SendMessageW(f->Handle(), WM_COMMAND, open->Command(), 0);
  EXPECT_EQ(clicks.Count, 1);
  SendMessageW(f->Handle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file->Handle()), 0);
  EXPECT_EQ(popups.Count, 1);
  // A freed menu leaves the form and its window.
  delete menu;
  EXPECT_EQ(f->Menu(), nullptr);
  EXPECT_EQ(GetMenu(f->Handle()), nullptr);
  EXPECT_EQ(f->ClientHeight(), before);
}

TEST_F(FormMenu, AnAutoMergeMenuShowsInTheMainFormsBarWhileItsFormShows) {
  TForm* main = Application->CreateForm<TForm>();
  auto* mainMenu = new TMainMenu(main);
  auto* file = new TMenuItem(main);
  file->SetCaption(u"&File");
  mainMenu->Items()->Add(file);
  main->SetMenu(mainMenu);
  main->Show();
  Pump();
  TForm* tool = NewForm(150, 150, 200, 100);
  auto* menu = new TMainMenu(tool);
  menu->SetAutoMerge(true);
  auto* view = new TMenuItem(tool);
  view->SetCaption(u"&View");
  view->SetGroupIndex(1);
  menu->Items()->Add(view);
  tool->SetMenu(menu);
  HMENU bar = GetMenu(main->Handle());
  tool->Show();
  Pump();
  EXPECT_EQ(GetMenu(tool->Handle()), nullptr) << "no bar of its own";
  ASSERT_EQ(GetMenuItemCount(bar), 2);
  EXPECT_EQ(GetMenuString(bar, 1, MF_BYPOSITION), u"&View");
  tool->Hide();
  EXPECT_EQ(GetMenuItemCount(bar), 1);
  // Without AutoMerge the form keeps its menu to itself.
  menu->SetAutoMerge(false);
  tool->Show();
  Pump();
  EXPECT_EQ(GetMenuItemCount(bar), 1);
}

TEST_F(FormMenu, AMenuWithoutVisibleItemsTakesNoLineAndAChildFormHasNone) {
  TForm* f = NewForm(100, 100, 300, 200);
  auto* menu = new TMainMenu(f);
  auto* hidden = new TMenuItem(f);
  hidden->SetCaption(u"Hidden");
  hidden->SetVisible(false);
  menu->Items()->Add(hidden);
  f->SetMenu(menu);
  f->Show();
  Pump();
  EXPECT_EQ(f->Menu(), menu);
  EXPECT_EQ(GetMenu(f->Handle()), nullptr);
  TForm* child = NewForm(0, 0, 100, 80);
  child->SetParent(f);
  child->SetMenu(menu);
  child->Show();
  Pump();
  EXPECT_EQ(GetMenu(child->Handle()), nullptr);
}

}  // namespace
}  // namespace vcl::formstest
