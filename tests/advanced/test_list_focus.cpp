// The advanced list box and combo box as a user meets them: the focus shows as Tab enters and
// goes as Tab leaves, and click handlers that empty or free the list are safe.
#include "advanced/kxAdvancedComboBox.h"
#include "advanced/kxAdvancedListBox.h"
#include "host/rtl/NumFormat.h"
#include "tests/controls/EditsTest.h"

namespace {

using namespace edittest;

class ListFocus : public EditsTest {
 protected:
  void SetUp() override {
    EditsTest::SetUp();
    RegisterAdvancedControlClasses();
    RegisterAdvancedComboClasses();
    Application->OnException = TExceptionEvent([this](TObject*, const std::exception& e) {
      Errors += e.what();
    });
  }
  void TearDown() override {
    Application->OnException = nullptr;
    EditsTest::TearDown();
  }
  TkxAdvancedListBox* AddList(int x, int y, int items) {
    auto* l = new TkxAdvancedListBox(Form);
    l->SetParent(Form);
    l->SetBounds(x, y, 120, 170);
    for (int i = 0; i < items; ++i) l->Add(u"Item " + IntToStr(i));
    l->HandleNeeded();
    return l;
  }
  // The control as the form shows it now: its pixels in the form's back buffer, without a
  // repaint being asked for.
  std::vector<std::uint32_t> Shown(TWinControl* c) {
    Pump();
    TRect form, r;
    GetWindowRect(Form->Handle(), &form);
    GetWindowRect(c->Handle(), &r);
    std::vector<std::uint32_t> px;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x)
        px.push_back(wintest::PixelAt(Form->Handle(), x - form.Left, y - form.Top));
    return px;
  }
  // A screen click at the centre of item i of the list.
  void ClickItem(TkxAdvancedListBox* l, int i) {
    Advance(1000);  // never a double click
    l->LayoutItems();
    const TRect r = l->Items()->Items(i)->ItemRect;
    ClickAt(l, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }
  std::string Errors;
};

TEST_F(ListFocus, TabIntoTheListOrComboShowsTheFocusAndTabOutTakesItAway) {
  auto* first = AddEdit(10, 10);
  auto* list = AddList(10, 50, 4);
  list->SetItemIndex(1);
  auto* combo = new TkxAdvancedComboBox(Form);
  combo->SetParent(Form);
  combo->SetBounds(160, 50, 120, 26);
  for (auto s : {u"One", u"Two"}) combo->Add(s);
  combo->SetItemIndex(0);
  first->SetFocus();
  const auto listAway = Shown(list), comboAway = Shown(combo);

  Stroke(VK_TAB);
  ASSERT_TRUE(list->Focused());
  EXPECT_NE(Shown(list), listAway) << "the focused selection shows on entry";
  Stroke(VK_TAB);
  ASSERT_TRUE(combo->Focused());
  EXPECT_EQ(Shown(list), listAway) << "no stale focus rectangle is left behind";
  EXPECT_NE(Shown(combo), comboAway);
  first->SetFocus();
  EXPECT_EQ(Shown(combo), comboAway);
}

TEST_F(ListFocus, AClickHandlerThatEmptiesOrFreesTheListIsSafe) {
  auto* list = AddList(10, 50, 4);
  list->SetShowCheckBoxes(true);
  int clicks = 0;
  list->Items()->Items(2)->SetOnClick(TNotifyEvent([&](TObject*) {
    ++clicks;
    list->Items()->Clear();
  }));
  ClickItem(list, 2);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(list->Items()->Count(), 0);
  EXPECT_EQ(Errors, "");

  // A list shortened by its click handler, then one freed by it (ASan reports a use after free).
  for (int i = 0; i < 4; ++i) list->Add(u"Again " + IntToStr(i));
  list->SetOnItemClick(TNotifyEvent([&](TObject*) {
    ++clicks;
    list->Items()->Delete(3);
  }));
  ClickItem(list, 3);
  EXPECT_EQ(list->Items()->Count(), 3);
  list->SetOnItemClick(TNotifyEvent([&](TObject*) {
    ++clicks;
    delete list;
  }));
  const int controls = Form->ControlCount();
  ClickItem(list, 1);
  EXPECT_EQ(clicks, 3);
  EXPECT_EQ(Form->ControlCount(), controls - 1);
  EXPECT_EQ(Errors, "");
}

}  // namespace
