// List view wrappers: the stored "Items.ItemData" and columns read and written back, OnChanging
// refusing through the native notification, owner data with a million items, sorting with an
// inconsistent or list-changing comparator, column setters clamping and scaling, the custom-draw
// events of items and of sub-items in display order, handlers freeing the control, and the
// editing, insertion and owner-data hint events.
#include <random>
#include <set>

#include "host/classes/Filer.h"
#include "host/classes/StringList.h"
#include "host/classes/TypInfo.h"
#include "host/platform/headless/HeadlessBackend.h"
#include "host/rtl/NumFormat.h"
#include "host/vcl/ListViews.h"
#include "host/win/ctl/ListView.h"
#include "tests/vcl/VclTest.h"

namespace vcl::vcltest {
namespace {

// Gives the stored descriptions a root type of its own: the text names "TListViewRoot" as its root
// object, and SetUp registers this class under that name.
class TListViewRoot : public TTestRoot {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }
  using TTestRoot::TTestRoot;
};
const TClass TListViewRoot::Class = TClass::Define<TListViewRoot, TTestRoot>(u"TListViewRoot");

class ListViews : public VclTest {
 protected:
  // The list view classes are registered on every SetUp. The function-local static runs its lambda
  // on the first call only, so TListViewRoot is registered once per test run.
  void SetUp() override {
    VclTest::SetUp();
    RegisterListViewClasses();
    static bool once = [] {
      RegisterClass(&TListViewRoot::Class);
      return true;
    }();
    (void)once;
  }
  // Builds a report-style list with the columns "Name" and "Size". Each caption c gets the
  // sub-item c + "!", so "two" carries "two!". The final Pump lets the window exist and fill
  // before the tests read native text.
  TListView* MakeList(TTestRoot* root, std::initializer_list<const char16_t*> captions) {
    auto* list = Make<TListView>(root, TRect(10, 10, 250, 200));
    list->SetViewStyle(vsReport);
    list->Columns()->Add()->SetCaption(u"Name");
    list->Columns()->Add()->SetCaption(u"Size");
    for (const char16_t* c : captions) {
      TListItem* item = list->Items()->Add();
      item->SetCaption(c);
      item->SubItems()->Add(String(c) + u"!");
    }
    Pump();
    return list;
  }
  // Reads the text straight from the window through LVM_GETITEMTEXTW, with column sub = 0 giving
  // the caption. The zeroed 64-character buffer comes back empty when nothing is written, and
  // longer texts are cut to fit it.
  static String NativeText(TCustomListView* list, int index, int sub = 0) {
    Char buf[64] = {};
    LVITEMW item;
    item.iSubItem = sub;
    item.pszText = buf;
    item.cchTextMax = 64;
    SendMessageW(list->Handle(), LVM_GETITEMTEXTW, WPARAM(index), reinterpret_cast<LPARAM>(&item));
    return String(buf);
  }
  // The wrapper's items and the window's agree, item by item.
  static void ExpectInStep(TCustomListView* list) {
    // The count is asserted first, so the loop never asks for native items that do not exist.
    ASSERT_EQ(SendMessageW(list->Handle(), LVM_GETITEMCOUNT, 0, 0), list->Items()->Count());
    for (int k = 0; k < list->Items()->Count(); ++k)
      EXPECT_EQ(NativeText(list, k), list->Items()->Item(k)->Caption()) << k;
  }
};

TEST_F(ListViews, StoredItemsAndColumnsAreReadAndWrittenBack) {
  auto root = std::make_unique<TListViewRoot>();
  // Each ItemData entry reads as a caption, two numbers, a sub-item count, and then that many
  // text-and-image pairs. Apple's count of 2 is followed by '3 kg' with image 4 and 'red' with -1,
  // which the test reads back as SubItemImages(0) = 4 and column 2's text "red".
  ReadComponentFromText(u"object Root: TListViewRoot\n"
                        u"  Left = 10\n  Top = 10\n  Width = 300\n  Height = 200\n"
                        u"  object List: TListView\n"
                        u"    Left = 8\n    Top = 8\n    Width = 260\n    Height = 150\n"
                        u"    Checkboxes = True\n    ViewStyle = vsReport\n"
                        u"    Columns = <\n"
                        u"      item\n        Caption = 'Name'\n        Width = 90\n      end\n"
                        u"      item\n        Alignment = taRightJustify\n        Caption = 'Size'\n"
                        u"        Width = -2\n      end>\n"
                        u"    Items.ItemData = (\n"
                        u"      'Apple' 1 2 2 '3 kg' 4 'red' -1\n"
                        u"      'Pear' 0 1 0)\n"
                        u"  end\n"
                        u"end\n",
                        root.get(), u"list.txt");
  auto* list = dynamic_cast<TListView*>(root->FindComponent(u"List"));
  ASSERT_TRUE(list);
  root->Show();
  Pump();
  ASSERT_TRUE(list->HandleAllocated());
  ASSERT_EQ(list->Items()->Count(), 2);
  TListItem* apple = list->Items()->Item(0);
  EXPECT_TRUE(apple->Checked());
  EXPECT_FALSE(list->Items()->Item(1)->Checked());
  EXPECT_EQ(apple->SubItemImages(0), 4);
  // Sub 0 is the caption, so column 2 holds the second sub-item.
  EXPECT_EQ(NativeText(list, 0, 2), u"red");
  EXPECT_EQ(list->Columns()->Items(0)->Width(), 90);
  // The stored Width = -2 reads back as ColumnHeaderWidth.
  EXPECT_EQ(list->Columns()->Items(1)->Width(), ColumnHeaderWidth);
  // Written back and read again, the items come out the same.
  list->Items()->Item(1)->SetChecked(true);
  String text = WriteComponentText(root.get());
  auto again = std::make_unique<TListViewRoot>();
  ReadComponentFromText(text, again.get(), u"again.txt");
  auto* copy = dynamic_cast<TListView*>(again->FindComponent(u"List"));
  ASSERT_TRUE(copy);
  ASSERT_EQ(copy->Items()->Count(), 2);
  for (int i = 0; i < 2; ++i) {
    TListItem* a = list->Items()->Item(i);
    TListItem* b = copy->Items()->Item(i);
    EXPECT_EQ(a->Caption(), b->Caption());
    EXPECT_EQ(a->ImageIndex(), b->ImageIndex());
    EXPECT_EQ(a->StateIndex(), b->StateIndex()) << i;
    EXPECT_EQ(a->SubItems()->Text(), b->SubItems()->Text());
  }
  EXPECT_EQ(copy->Columns()->Items(1)->Alignment(), taRightJustify);
  // A sub-item count out of range names the item.
  auto bad = std::make_unique<TListViewRoot>();
  try {
    ReadComponentFromText(u"object Root: TListViewRoot\n  object List: TListView\n"
                          u"    Items.ItemData = (\n      'Lost' 0 0 -3)\n  end\nend\n",
                          bad.get(), u"bad.txt");
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_NE(e.Message().find(u"'Lost'"), String::npos);
  }
}

TEST_F(ListViews, OnChangingRefusesSelectionAndCheck) {
  TTestRoot* root = MakeRoot();
  TListView* list = MakeList(root, {u"one", u"two", u"three"});
  list->SetCheckboxes(true);
  std::vector<String> log;
  bool allow = false;
  // Every change is logged and then allowed or refused by the shared flag. With allow false, both
  // the click's selection and SetChecked are refused.
  list->SetOnChanging([&](TObject*, TListItem* item, TItemChange, bool& a) {
    log.push_back(u"changing " + item->Caption());
    a = allow;
  });
  list->SetOnSelectItem([&](TObject*, TListItem* item, bool on) {
    log.push_back((on ? u"select " : u"deselect ") + item->Caption());
  });
  list->SetOnItemChecked([&](TObject*, TListItem* item) { log.push_back(u"checked " + item->Caption()); });
  // The point lies 3 pixels inside item 1's label at its vertical middle, and is then converted to
  // screen coordinates for Click.
  TRect r = list->Items()->Item(1)->DisplayRect(drLabel);
  TPoint p(r.Left + 3, r.Top + r.Height() / 2);
  ClientToScreen(list->Handle(), &p);
  Click(p);
  // A refused change leaves nothing selected, leaves item 2 unchecked and logs no "select two".
  EXPECT_EQ(list->Selected(), nullptr);
  list->Items()->Item(2)->SetChecked(true);
  EXPECT_FALSE(list->Items()->Item(2)->Checked());
  EXPECT_EQ(std::count(log.begin(), log.end(), u"select two"), 0);
  // With allow true the same click selects item 1 and SetChecked takes effect; OnItemChecked's
  // entry is the last one logged.
  allow = true;
  log.clear();
  Click(p);
  EXPECT_EQ(list->Selected(), list->Items()->Item(1));
  EXPECT_NE(std::find(log.begin(), log.end(), u"select two"), log.end());
  list->Items()->Item(2)->SetChecked(true);
  EXPECT_TRUE(list->Items()->Item(2)->Checked());
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), u"checked three");
}

TEST_F(ListViews, OwnerDataShowsAMillionItemsThroughOnData) {
  TTestRoot* root = MakeRoot();
  auto* list = Make<TListView>(root, TRect(10, 10, 250, 200));
  list->SetViewStyle(vsReport);
  list->Columns()->Add()->SetCaption(u"Name");
  list->SetMultiSelect(true);
  list->SetOwnerData(true);
  int calls = 0;
  // Captions are produced on demand from the item's index, so item 999999 becomes "Item 999999".
  list->SetOnData([&](TObject*, TListItem* item) {
    ++calls;
    item->SetCaption(u"Item " + IntToStr(item->Index()));
  });
  // Turns a caption back into its index for searches other than ifData. rfind at position 0 tests
  // the "Item " prefix, and substr(5) skips it: "Item 77" gives "77", then 77.
  list->SetOnDataFind([&](TObject*, TItemFind find, const String& s, const TPoint&, void*, int, TSearchDirection,
                          bool, int& index) {
    if (find != ifData && s.rfind(u"Item ", 0) == 0) index = int(StrToInt(s.substr(5)));
  });
  list->Items()->SetCount(1000000);
  Pump();
  EXPECT_EQ(SendMessageW(list->Handle(), LVM_GETITEMCOUNT, 0, 0), 1000000);
  EXPECT_EQ(list->Items()->Item(999999)->Caption(), u"Item 999999");
  EXPECT_LT(calls, 200);  // a paint asks for the visible rows only
  EXPECT_EQ(NativeText(list, 123456), u"Item 123456");
  list->SelectAll();
  EXPECT_EQ(list->SelCount(), 1000000);
  TListItem* found = list->FindCaption(0, u"Item 77", fmExact, fsFromStart, fwNoWrap);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->Index(), 77);
  // Add is refused with EInvalidOperation on an owner-data list, because the count comes from
  // SetCount; a negative count is held at 0.
  EXPECT_THROW(list->Items()->Add(), EInvalidOperation);
  list->Items()->SetCount(-5);
  EXPECT_EQ(list->Items()->Count(), 0);
}

TEST_F(ListViews, SortingSurvivesAnyComparator) {
  TTestRoot* root = MakeRoot();
  TListView* list = MakeList(root, {u"d", u"b", u"e", u"a", u"c"});
  // AlphaSort returns true once the sort completes, and ExpectInStep checks that the window holds
  // the same order as the wrapper.
  EXPECT_TRUE(list->AlphaSort());
  ExpectInStep(list);
  EXPECT_EQ(list->Items()->Item(0)->Caption(), u"a");
  // "e" ends last of the five, and its sub-item "e!" moved with it.
  EXPECT_EQ(NativeText(list, 4, 1), u"e!");  // sub-items travel with their items
  for (int k = 0; k < 60; ++k) list->Items()->Add()->SetCaption(u"x" + IntToStr(k));
  // The generator is static so the lambda can use it without capturing, which keeps the lambda
  // convertible to a plain function pointer. The fixed seed 7 makes the sequence repeat from run
  // to run.
  static std::mt19937 random(7);
  // Returns -1, 0 or 1 at random, an ordering that contradicts itself.
  auto noise = [](LPARAM, LPARAM, LPARAM) { return int(random() % 3) - 1; };
  EXPECT_TRUE(list->CustomSort(noise, 0));
  ExpectInStep(list);
  // All 5 + 60 = 65 captions are distinct, so a set of 65 shows that none was lost or duplicated.
  std::set<String> seen;
  for (int k = 0; k < list->Items()->Count(); ++k) seen.insert(list->Items()->Item(k)->Caption());
  EXPECT_EQ(seen.size(), 65u);
  // A comparator that deletes an item ends the sort with the list as it left it.
  bool deleted = false;
  // The handler deletes item 0 on the first comparison only. AlphaSort then returns false, and 65
  // − 1 = 64 items remain in step with the window.
  list->SetOnCompare([&](TObject*, TListItem*, TListItem*, int, int& result) {
    if (!deleted) {
      deleted = true;
      list->Items()->Delete(0);
    }
    result = 1;
  });
  EXPECT_FALSE(list->AlphaSort());
  EXPECT_EQ(list->Items()->Count(), 64);
  ExpectInStep(list);
  // One that frees the control leaves nothing behind to touch.
  list->SetOnCompare([&](TObject*, TListItem*, TListItem*, int, int&) { delete list; });
  list->SetSortType(stText);
  EXPECT_EQ(root->ControlCount(), 0);
}

TEST_F(ListViews, ColumnSettersClampAndWidthsScale) {
  TTestRoot* root = MakeRoot();
  TListView* list = MakeList(root, {u"one"});
  TListColumn* c = list->Columns()->Items(0);
  // A negative width is clamped to 0, while ColumnTextWidth is kept as given.
  c->SetWidth(-7);
  EXPECT_EQ(c->Width(), 0);
  c->SetWidth(ColumnTextWidth);
  EXPECT_EQ(c->Width(), ColumnTextWidth);
  // A MinWidth of 120 above the MaxWidth of 80 is held at 80. A MaxWidth of 40 below that MinWidth
  // is also held at 80, so a width of 500 ends at 80 in the wrapper and in the window alike.
  c->SetMaxWidth(80);
  c->SetMinWidth(120);
  EXPECT_EQ(c->MinWidth(), 80);
  c->SetMaxWidth(40);
  EXPECT_EQ(c->MaxWidth(), 80);
  c->SetWidth(500);
  EXPECT_EQ(c->Width(), 80);
  EXPECT_EQ(SendMessageW(list->Handle(), LVM_GETCOLUMNWIDTH, 0, 0), 80);
  TListColumn* d = list->Columns()->Items(1);
  d->SetWidth(60);
  // Scaling by 2/1 doubles the stored sizes: the width 60 becomes 120 and the MaxWidth 80 becomes
  // 160.
  list->ChangeScale(2, 1, true);
  EXPECT_EQ(d->Width(), 120);
  EXPECT_EQ(c->MaxWidth(), 160);
}

TEST_F(ListViews, HandlersMayFreeTheControl) {
  TTestRoot* root = MakeRoot();
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(way);
    TListView* list = MakeList(root, {u"one", u"two", u"three"});
    int calls = 0;
    // std::exchange sets list to nullptr before the delete, so the `if (list)` guards ignore any
    // later deletion events raised while the control is being destroyed, and calls stays at 1.
    auto free = [&] {
      ++calls;
      delete std::exchange(list, nullptr);
    };
    // The control is freed from a selection handler during a click, or from OnDeletion during
    // Clear or during Delete(1).
    if (way == 0) {
      list->SetOnSelectItem([&](TObject*, TListItem*, bool) { free(); });
      TRect r = list->Items()->Item(1)->DisplayRect(drLabel);
      TPoint p(r.Left + 3, r.Top + r.Height() / 2);
      ClientToScreen(list->Handle(), &p);
      Click(p);
    } else if (way == 1) {
      list->SetOnDeletion([&](TObject*, TListItem*) {
        if (list) free();
      });
      list->Items()->Clear();
    } else {
      list->SetOnDeletion([&](TObject*, TListItem*) {
        if (list) free();
      });
      list->Items()->Delete(1);
    }
    Pump();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(root->ControlCount(), 0);
  }
}

TEST_F(ListViews, CustomDrawReachesItemsAndSubItemsInDisplayOrder) {
  TTestRoot* root = MakeRoot();
  TListView* list = MakeList(root, {u"only"});
  std::vector<String> log;
  bool itemDefault = true;
  // Logs the item's pre-paint and post-paint stages, and reports default drawing according to
  // itemDefault.
  list->SetOnAdvancedCustomDrawItem([&](TCustomListView*, TListItem* item, TCustomDrawState, TCustomDrawStage stage,
                                        bool& def) {
    log.push_back((stage == cdPrePaint ? u"pre " : u"post ") + item->Caption());
    def = itemDefault;
  });
  // Logs only the pre-paint stage of each sub-item, together with its column index.
  list->SetOnAdvancedCustomDrawSubItem([&](TCustomListView*, TListItem* item, int sub, TCustomDrawState,
                                           TCustomDrawStage stage, bool&) {
    if (stage == cdPrePaint) log.push_back(u"sub " + IntToStr(sub) + u" " + item->Caption());
  });
  auto paint = [&] {
    log.clear();
    InvalidateRect(list->Handle(), nullptr, true);
    Pump();
  };
  paint();
  // The expected order is the item's pre-paint, each column in display order, then the item's
  // post-paint.
  EXPECT_EQ(log, (std::vector<String>{u"pre only", u"sub 0 only", u"sub 1 only", u"post only"}));
  int order[] = {1, 0};
  // Reorders the columns in the window itself; the wrapper's DisplayIndex must follow, and the
  // next paint visits column 1 first.
  SendMessageW(list->Handle(), LVM_SETCOLUMNORDERARRAY, 2, reinterpret_cast<LPARAM>(order));
  EXPECT_EQ(list->Columns()->Items(1)->DisplayIndex(), 0);
  paint();
  EXPECT_EQ(log, (std::vector<String>{u"pre only", u"sub 1 only", u"sub 0 only", u"post only"}));
  itemDefault = false;  // the handler drew the item: no sub-item or post-paint stages
  paint();
  EXPECT_EQ(log, (std::vector<String>{u"pre only"}));
}

TEST_F(ListViews, EditingInsertAndOwnerDataEventsReachTheirHandlers) {
  TTestRoot* root = MakeRoot();
  TListView* list = MakeList(root, {u"one", u"two"});
  // OnEditing may refuse an edit.
  bool allow = false;
  std::vector<String> editing;
  list->SetOnEditing([&](TObject*, TListItem* item, bool& a) {
    editing.push_back(item->Caption());
    a = allow;
  });
  // A refused edit makes EditCaption return false with no edit active. Each call logs "two", so
  // the two calls leave two entries.
  EXPECT_FALSE(list->Items()->Item(1)->EditCaption());
  EXPECT_FALSE(list->IsEditing());
  allow = true;
  EXPECT_TRUE(list->Items()->Item(1)->EditCaption());
  EXPECT_TRUE(list->IsEditing());
  // CancelEdit ends the edit without another OnEditing call, so the log holds exactly two entries.
  list->Items()->Item(1)->CancelEdit();
  EXPECT_EQ(editing, (std::vector<String>{u"two", u"two"}));

  // OnInsert sees each new item; a handler deleting it leaves Add without an item.
  int inserted = 0;
  bool deleteIt = false;
  list->SetOnInsert([&](TObject*, TListItem* item) {
    ++inserted;
    if (deleteIt) item->Delete();
  });
  EXPECT_NE(list->Items()->Add(), nullptr);
  deleteIt = true;
  // With deleteIt set, OnInsert deletes the new item and Add returns nullptr. Both inserts are
  // counted, but only one item survives: 2 + 1 = 3 items in the wrapper and in the window.
  EXPECT_EQ(list->Items()->Add(), nullptr);
  EXPECT_EQ(inserted, 2);
  EXPECT_EQ(list->Items()->Count(), 3);
  EXPECT_EQ(SendMessageW(list->Handle(), LVM_GETITEMCOUNT, 0, 0), 3);

  // Owner data: the rows about to be painted, and a range selected by Shift.
  auto* data = Make<TListView>(root, TRect(10, 10, 250, 200));
  data->SetViewStyle(vsReport);
  data->Columns()->Add()->SetCaption(u"Name");
  data->SetMultiSelect(true);
  data->SetOwnerData(true);
  data->SetOnData([](TObject*, TListItem* item) { item->SetCaption(u"Item " + IntToStr(item->Index())); });
  // Both pairs start at -1, so an event that never fires shows in the checks.
  std::pair<int, int> hint(-1, -1), range(-1, -1);
  TItemStates rangeState;
  data->SetOnDataHint([&](TObject*, int from, int to) { hint = {from, to}; });
  data->SetOnDataStateChange([&](TObject*, int from, int to, TItemStates, TItemStates now) {
    range = {from, to};
    rangeState = now;
  });
  data->Items()->SetCount(1000);
  Pump();
  // The first paint's hint starts at row 0 and stops far short of the 1000 rows.
  EXPECT_EQ(hint.first, 0);
  EXPECT_GT(hint.second, 3);
  EXPECT_LT(hint.second, 40);
  auto at = [&](int index) {
    TRect r = data->Items()->Item(index)->DisplayRect(drLabel);
    TPoint p(r.Left + 3, r.Top + r.Height() / 2);
    ClientToScreen(data->Handle(), &p);
    return p;
  };
  Click(at(2));
  // Holding Shift between the clicks, through the headless backend, makes the second click a range
  // selection from 2 to 6. It arrives as one OnDataStateChange whose new state includes
  // isSelected.
  wintest::Headless().InjectKey(VK_SHIFT, true);
  Click(at(6));
  wintest::Headless().InjectKey(VK_SHIFT, false);
  Pump();
  EXPECT_EQ(range, std::make_pair(2, 6));
  EXPECT_TRUE(rangeState.Contains(isSelected));
}

}  // namespace
}  // namespace vcl::vcltest
