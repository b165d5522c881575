// The "SysListView32" class driven by real input: selection by keys and mouse in each view,
// refused changes, label editing, type-ahead, a comparator that contradicts itself, a million
// owner-data items, LVM_SCROLL's units, bad arguments, the report header, and handlers that
// delete items or destroy the control inside notifications.
#include <random>

#include "host/gdi/ImageList.h"
#include "host/platform/headless/HeadlessBackend.h"
#include "host/win/ctl/Header.h"
#include "host/win/ctl/ListView.h"
#include "tests/win/WinTestUtil.h"

using namespace vcl;
using namespace vcl::wintest;

namespace {

// Fixture shared by every test below. Make builds a popup parent that records the list's
// notifications and a SysListView32 child in it. The helpers then send list messages or inject
// keys and clicks through the headless backend, pumping after each step so the control sees real
// input.
class ListView : public WinTest {
 protected:
  HWND Top = nullptr, List = nullptr;
  std::vector<UINT> Notes;                // WM_NOTIFY codes (custom draw and display info excluded)
  std::function<LRESULT(NMHDR*)> OnNote;  // answers any notification
  // Counts LVN_GETDISPINFOW requests, which are kept out of Notes; the owner-data test uses it to
  // bound how many rows the first paint asked for.
  int DispInfos = 0;

  // Each call overwrites Top and List, so a test that makes a second control works only with the
  // newest one. The notification lambda captures this, so Notes, DispInfos and OnNote are shared
  // by every control the test makes.
  void Make(DWORD style, DWORD ex = 0, TRect r = TRect(10, 10, 310, 210)) {
    Top = MakeWindow(WS_POPUP | WS_VISIBLE, TRect(0, 0, 400, 400), nullptr, 0,
                     [this](HWND, UINT m, WPARAM, LPARAM lp, LRESULT& res) {
                       // Only WM_NOTIFY is handled; for any other message the lambda returns false
                       // and leaves res untouched.
                       if (m != WM_NOTIFY) return false;
                       auto* hdr = reinterpret_cast<NMHDR*>(lp);
                       if (hdr->code == LVN_GETDISPINFOW) ++DispInfos;
                       else if (hdr->code != NM_CUSTOMDRAW) Notes.push_back(hdr->code);
                       // The answer goes back to the control, so refusals of LVN_ITEMCHANGING or
                       // LVN_BEGINLABELEDITW and custom-draw requests all travel through OnNote;
                       // with no handler the answer is 0.
                       res = OnNote ? OnNote(hdr) : 0;
                       return true;
                     });
    List = CreateWindowExW(0, u"SysListView32", u"", WS_CHILD | WS_VISIBLE | style, r.Left, r.Top, r.Width(),
                           r.Height(), Top, ChildId(7), nullptr, nullptr);
    ASSERT_NE(List, nullptr);
    // List-view extended styles are not part of CreateWindowExW's first argument, so they are
    // applied by message once the control exists.
    if (ex) Send(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LPARAM(ex));
    Pump();
  }
  LRESULT Send(UINT m, WPARAM wp = 0, LPARAM lp = 0) { return SendMessageW(List, m, wp, lp); }
  // The default index 0x7FFF lies past any count these tests reach, so the item is appended. The
  // result is the new index, or -1 on failure. The text is copied because pszText needs a writable
  // pointer.
  int Add(const String& text, LPARAM param = 0, int at = 0x7FFF) {
    LVITEMW item;
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = at;
    String t = text;
    item.pszText = t.data();
    item.lParam = param;
    return int(Send(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  }
  void AddColumn(const String& text, int width) {
    LVCOLUMNW c;
    c.mask = LVCF_TEXT | LVCF_WIDTH;
    String t = text;
    c.pszText = t.data();
    c.cx = width;
    // Inserts at the header's current item count, which appends the column; when there is no
    // header the index is 0.
    Send(LVM_INSERTCOLUMNW, Send(LVM_GETHEADER) ? SendMessageW(HWND(Send(LVM_GETHEADER)), HDM_GETITEMCOUNT, 0, 0) : 0,
         reinterpret_cast<LPARAM>(&c));
  }
  void Fill(int n) {
    // Captions run "Item Aa", "Item Ba" and so on, with the upper-case letter from k % 26 and the
    // lower-case one from k / 26. For example, k = 27 gives "Item Bb". The lParam is k, which the
    // sort test uses to track items.
    for (int k = 0; k < n; ++k) Add(u"Item " + String(1, Char(u'A' + k % 26)) + String(1, Char(u'a' + k / 26)), k);
  }
  String Text(int i, int sub = 0) {
    // Texts longer than 63 characters come back cut to the buffer.
    Char buf[64] = {};
    LVITEMW item;
    item.iSubItem = sub;
    item.pszText = buf;
    item.cchTextMax = 64;
    Send(LVM_GETITEMTEXTW, WPARAM(i), reinterpret_cast<LPARAM>(&item));
    return buf;
  }
  TRect ItemRect(int i, int code) {
    TRect r;
    // LVM_GETITEMRECT reads the part code (LVIR_BOUNDS, LVIR_ICON, LVIR_LABEL) from Left on input;
    // the EXPECT makes a failed query visible.
    r.Left = code;
    EXPECT_TRUE(Send(LVM_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&r)));
    return r;
  }
  std::vector<int> Selected() {
    std::vector<int> out;
    // Starting from -1 searches from the first item; the walk ends when the control answers -1.
    for (int i = int(Send(LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED)); i >= 0;
         i = int(Send(LVM_GETNEXTITEM, WPARAM(i), LVNI_SELECTED)))
      out.push_back(i);
    return out;
  }
  int Focused() { return int(Send(LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED)); }
  void Key(WORD vk) {
    Headless().InjectKey(vk, true);
    Pump();
    Headless().InjectKey(vk, false);
    Pump();
  }
  // The modifier stays down across both the press and the release of vk.
  void ModKey(WORD mod, WORD vk) {
    Headless().InjectKey(mod, true);
    Key(vk);
    Headless().InjectKey(mod, false);
    Pump();
  }
  void Click(TPoint client, WORD mod = 0) {
    Headless().AdvanceClock(2000);  // never a double click
    // The modifier is held across the click and released only after the click has been pumped.
    if (mod) Headless().InjectKey(mod, true);
    TPoint p = ScreenOf(List, client);
    Headless().InjectClick(p.X, p.Y);
    Pump();
    if (mod) Headless().InjectKey(mod, false);
    Pump();
  }
  // A click just inside the start of the item's label.
  void ClickItem(int i, WORD mod = 0) {
    TRect label = ItemRect(i, LVIR_LABEL);
    Click(TPoint(label.Left + 3, label.Top + label.Height() / 2), mod);
  }
  // Scrolls first, because ClickItem clicks at the item's rectangle, which may lie outside the
  // client area.
  void EnsureVisibleAndClick(int i, WORD mod = 0) {
    Send(LVM_ENSUREVISIBLE, WPARAM(i), 0);
    Pump();
    ClickItem(i, mod);
  }
};

constexpr DWORD kViews[] = {LVS_REPORT, LVS_LIST, LVS_SMALLICON, LVS_ICON};

TEST_F(ListView, SelectionByKeysAndMouseFollowsEachView) {
  // Each pass builds a fresh control and destroys its parent at the end, so the views do not share
  // state.
  for (DWORD view : kViews) {
    SCOPED_TRACE(testing::Message() << "view " << view);
    Make(view | LVS_SHOWSELALWAYS);
    if (view == LVS_REPORT) AddColumn(u"Name", 120);
    Fill(30);
    Pump();
    ClickItem(3);
    EXPECT_EQ(Selected(), std::vector<int>{3});
    EXPECT_EQ(Focused(), 3);
    // Down goes to the item below in this view's arrangement.
    int below = int(Send(LVM_GETNEXTITEM, 3, LVNI_BELOW));
    ASSERT_GT(below, 3);
    // Only report and list views place the next index directly below; in the icon views "below"
    // can be a later index in the next row.
    if (view == LVS_REPORT || view == LVS_LIST) {
      EXPECT_EQ(below, 4);
    }
    EXPECT_GE(ItemRect(below, LVIR_BOUNDS).Top, ItemRect(3, LVIR_BOUNDS).Bottom);
    Key(VK_DOWN);
    EXPECT_EQ(Selected(), std::vector<int>{below});
    // Shift extends from the anchor, Ctrl moves the focus alone, Ctrl+Space toggles.
    ModKey(VK_SHIFT, VK_UP);
    int above = int(Send(LVM_GETNEXTITEM, WPARAM(below), LVNI_ABOVE));
    EXPECT_EQ(Focused(), above);
    EXPECT_EQ(Selected().size(), size_t(below - above + 1));  // a range of indexes
    ModKey(VK_SHIFT, VK_HOME);
    // Shift+Home keeps the anchor at the item Down selected. With below = 4, items 0 to 4 are
    // selected, which is 5 items.
    size_t range = size_t(below) + 1;  // 0 up to the anchor
    EXPECT_EQ(Selected().size(), range);
    // Ctrl+End moves only the focus to the last of the 30 items; the selection is unchanged until
    // Ctrl+Space adds item 29.
    ModKey(VK_CONTROL, VK_END);
    EXPECT_EQ(Focused(), 29);
    EXPECT_EQ(Selected().size(), range);
    ModKey(VK_CONTROL, VK_SPACE);
    EXPECT_EQ(Selected().size(), range + 1);
    ModKey(VK_CONTROL, VK_HOME);
    EXPECT_EQ(Send(LVM_GETITEMSTATE, 0, LVIS_SELECTED), LRESULT(LVIS_SELECTED));
    // Ctrl+click toggles one; a plain click selects one; a click on empty space clears.
    EnsureVisibleAndClick(20, VK_CONTROL);
    EXPECT_EQ(Selected().size(), range + 2);
    EnsureVisibleAndClick(1, VK_CONTROL);
    EXPECT_EQ(Selected().size(), range + 1);
    EnsureVisibleAndClick(2);
    EXPECT_EQ(Selected(), std::vector<int>{2});
    TRect c;
    GetClientRect(List, &c);
    // After scrolling to the last item, the client's bottom-right corner is expected to hold no
    // item, so the click lands on empty space.
    Send(LVM_ENSUREVISIBLE, 29, 0);
    Click(TPoint(c.Right - 3, c.Bottom - 3));
    EXPECT_TRUE(Selected().empty());
    // Destroying the parent also destroys the list, leaving the next view a clean start.
    DestroyWindow(Top);
  }
}

TEST_F(ListView, RefusedItemChangingChangesNothing) {
  Make(LVS_REPORT);
  AddColumn(u"Name", 120);
  Fill(5);
  ClickItem(1);
  // A nonzero answer to LVN_ITEMCHANGING refuses the change, here only for item 3.
  OnNote = [](NMHDR* h) -> LRESULT {
    auto* nm = reinterpret_cast<NMLISTVIEW*>(h);
    return h->code == LVN_ITEMCHANGING && nm->iItem == 3;
  };
  Notes.clear();
  ClickItem(3);
  EXPECT_EQ(Selected(), std::vector<int>{1});
  EXPECT_EQ(Focused(), 1);
  EXPECT_EQ(std::count(Notes.begin(), Notes.end(), LVN_ITEMCHANGED), 0);
  LVITEMW st;
  st.state = st.stateMask = LVIS_SELECTED;
  // The refusal also holds for LVM_SETITEMSTATE, which then answers 0. Item 2 is accepted and
  // joins item 1, because a state message does not clear other selections.
  EXPECT_EQ(Send(LVM_SETITEMSTATE, 3, reinterpret_cast<LPARAM>(&st)), 0);
  EXPECT_EQ(Send(LVM_SETITEMSTATE, 2, reinterpret_cast<LPARAM>(&st)), 1);
  EXPECT_EQ(Selected(), (std::vector<int>{1, 2}));
}

TEST_F(ListView, LabelEditAcceptedAndCancelled) {
  Make(LVS_REPORT | LVS_EDITLABELS);
  AddColumn(u"Name", 150);
  Fill(4);
  SetFocus(List);
  ClickItem(2);
  String ended;
  bool cancelled = false;
  OnNote = [&](NMHDR* h) -> LRESULT {
    if (h->code != LVN_ENDLABELEDITW) return 0;
    auto* d = reinterpret_cast<NMLVDISPINFOW*>(h);
    // A null pszText in LVN_ENDLABELEDITW marks a cancelled edit; answering 1 accepts the typed
    // text.
    cancelled = !d->item.pszText;
    if (d->item.pszText) ended = d->item.pszText;
    return 1;
  };
  Key(VK_F2);
  HWND edit = reinterpret_cast<HWND>(Send(LVM_GETEDITCONTROL));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_EQ(GetWindowText(edit), Text(2));
  // Text(2) later equals "Renamed" exactly, so the edit starts with its whole text selected and
  // the injected text replaces it.
  Headless().InjectText("Renamed");
  Pump();
  Key(VK_RETURN);
  EXPECT_FALSE(IsWindow(edit));
  EXPECT_EQ(ended, u"Renamed");
  EXPECT_EQ(Text(2), u"Renamed");
  EXPECT_EQ(GetFocus(), List);
  // LVM_EDITLABELW answers the edit control's handle, so nonzero means the edit started.
  ASSERT_NE(Send(LVM_EDITLABELW, 2), 0);
  Headless().InjectText("Lost");
  Pump();
  Key(VK_ESCAPE);
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(Text(2), u"Renamed");
  // A slow second click on the selected label edits it; a refused start makes no edit.
  ClickItem(2);
  // Waiting past the double-click time turns the second click on the already selected item into a
  // label edit rather than a double click.
  Headless().AdvanceClock(GetDoubleClickTime() + 10);
  Pump();
  edit = reinterpret_cast<HWND>(Send(LVM_GETEDITCONTROL));
  ASSERT_NE(edit, nullptr);
  Key(VK_ESCAPE);
  // A nonzero answer to LVN_BEGINLABELEDITW refuses the edit, and LVM_EDITLABELW then answers 0.
  OnNote = [](NMHDR* h) -> LRESULT { return h->code == LVN_BEGINLABELEDITW; };
  EXPECT_EQ(Send(LVM_EDITLABELW, 1), 0);
}

TEST_F(ListView, TypeAheadFindsByPrefixWithinTheTimeout) {
  Make(LVS_LIST);
  for (const Char* t : {u"Apple", u"Banana", u"Blueberry", u"Cherry", u"Bramble"}) Add(t);
  SetFocus(List);
  // "b" first matches Banana, and "bl" then moves on to Blueberry, index 2.
  Headless().InjectText("bl");
  Pump();
  EXPECT_EQ(Selected(), std::vector<int>{2});
  // The test treats 1500 ms as past the type-ahead timeout, so the next letter starts a new
  // prefix.
  Headless().AdvanceClock(1500);
  Headless().InjectText("b");
  Pump();
  EXPECT_EQ(Selected(), std::vector<int>{4});  // a new prefix: the next item after the focus
}

// Returns -1, 0 or 1 at random, whatever the items, so the control gets a comparator that
// contradicts itself. A nonzero third argument reseeds the shared static engine.
int CALLBACK_Random(LPARAM, LPARAM, LPARAM seed) {
  static std::mt19937 rng;
  if (seed) rng.seed(unsigned(seed)), seed = 0;
  return int(rng() % 3) - 1;
}

// Orders items by their lParam, largest first.
int CALLBACK_Descending(LPARAM a, LPARAM b, LPARAM) { return a < b ? 1 : a > b ? -1 : 0; }

TEST_F(ListView, SortingSurvivesAnInconsistentComparatorAndKeepsTheFocusedItem) {
  Make(LVS_REPORT);
  AddColumn(u"Name", 120);
  Fill(700);
  LVITEMW st;
  st.state = st.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
  // Item 10, whose lParam is also 10, is made focused and selected so the test can follow it
  // through the sorts.
  Send(LVM_SETITEMSTATE, 10, reinterpret_cast<LPARAM>(&st));
  for (int round = 1; round <= 5; ++round) {
    // Called directly to reseed, because LVM_SORTITEMS passes its wParam, 0 here, as the third
    // argument, which never reseeds.
    CALLBACK_Random(0, 0, round);
    ASSERT_TRUE(Send(LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(&CALLBACK_Random)));
  }
  std::vector<int> seen(700, 0);
  for (int i = 0; i < 700; ++i) {
    LVITEMW item;
    item.mask = LVIF_PARAM;
    item.iItem = i;
    ASSERT_TRUE(Send(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    // Every lParam is an index 0..699 from Fill, so a lost or duplicated item shows up as a count
    // other than 1.
    ++seen[size_t(item.lParam)];
  }
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 700);  // nothing lost, nothing doubled
  ASSERT_TRUE(Send(LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(&CALLBACK_Descending)));
  LVITEMW first;
  first.mask = LVIF_PARAM;
  Send(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&first));
  EXPECT_EQ(first.lParam, 699);
  // Descending order puts lParam 10 at 699 - 10 = 689, and the focus and selection must have moved
  // with it.
  EXPECT_EQ(Focused(), 699 - 10);
  EXPECT_EQ(Selected(), std::vector<int>{689});
}

TEST_F(ListView, AMillionOwnerDataItemsSelectAsRanges) {
  Make(LVS_REPORT | LVS_OWNERDATA);
  AddColumn(u"Name", 120);
  OnNote = [](NMHDR* h) -> LRESULT {
    if (h->code != LVN_GETDISPINFOW) return 0;
    auto* d = reinterpret_cast<NMLVDISPINFOW*>(h);
    if (d->item.mask & LVIF_TEXT) {
      // Rows are named by their index's last digit; the text is written into the control's own
      // buffer.
      String t = u"Row " + String(1, Char(u'0' + d->item.iItem % 10));
      std::copy(t.begin(), t.end(), d->item.pszText);
      d->item.pszText[t.size()] = 0;
    }
    return 0;
  };
  // With LVS_OWNERDATA the control stores no items, only this count; texts come from
  // LVN_GETDISPINFOW.
  Send(LVM_SETITEMCOUNT, 1000000);
  EXPECT_EQ(Send(LVM_GETITEMCOUNT), 1000000);
  Pump();
  int painted = DispInfos;
  EXPECT_GT(painted, 0);
  EXPECT_LT(painted, 100);  // only the rows in view
  ClickItem(0);
  // Shift+End from item 0 selects 0..999999 and scrolls so the last row sits at the bottom of the
  // page.
  ModKey(VK_SHIFT, VK_END);
  EXPECT_EQ(Send(LVM_GETSELECTEDCOUNT), 1000000);
  EXPECT_EQ(Focused(), 999999);
  EXPECT_EQ(Send(LVM_GETTOPINDEX), 1000000 - Send(LVM_GETCOUNTPERPAGE));
  EXPECT_EQ(Send(LVM_GETITEMSTATE, 500000, LVIS_SELECTED), LRESULT(LVIS_SELECTED));
  ModKey(VK_CONTROL, VK_SPACE);  // the focused one leaves the selection
  EXPECT_EQ(Send(LVM_GETSELECTEDCOUNT), 999999);
  // 999991 is the next selected index after 999990. After 999998 nothing is selected, because
  // Ctrl+Space removed 999999.
  EXPECT_EQ(Send(LVM_GETNEXTITEM, 999990, LVNI_SELECTED), 999991);
  EXPECT_EQ(Send(LVM_GETNEXTITEM, 999998, LVNI_SELECTED), -1);
  // Shrinking the count clips the selected range to 0..9 and brings the top back to 0.
  Send(LVM_SETITEMCOUNT, 10);
  EXPECT_EQ(Send(LVM_GETSELECTEDCOUNT), 10);
  EXPECT_EQ(Send(LVM_GETTOPINDEX), 0);
}

TEST_F(ListView, ScrollTakesPixelsRoundedToRowsOrColumns) {
  Make(LVS_REPORT);
  AddColumn(u"Name", 500);
  Fill(100);
  // Row height is the distance between the tops of two adjacent rows.
  int h = ItemRect(1, LVIR_BOUNDS).Top - ItemRect(0, LVIR_BOUNDS).Top;
  ASSERT_GT(h, 4);
  // The vertical amount is rounded to whole rows. 2h + h/3 is about 2.33 rows and scrolls 2; 2h +
  // 2h/3 is about 2.67 rows and scrolls 3, giving a top index of 2 + 3 = 5.
  Send(LVM_SCROLL, 0, h * 2 + h / 3);
  EXPECT_EQ(Send(LVM_GETTOPINDEX), 2);
  Send(LVM_SCROLL, 0, h * 2 + h * 2 / 3);
  EXPECT_EQ(Send(LVM_GETTOPINDEX), 5);
  // -5h returns to row 0, while the 37 across is applied in pixels, not rounded.
  Send(LVM_SCROLL, 37, -h * 5);
  EXPECT_EQ(Send(LVM_GETTOPINDEX), 0);
  EXPECT_EQ(ItemRect(0, LVIR_BOUNDS).Left, -37);  // pixels across
  HWND header = reinterpret_cast<HWND>(Send(LVM_GETHEADER));
  TRect hr;
  GetWindowRect(header, &hr);
  TPoint origin = ScreenOf(List, TPoint(0, 0));
  EXPECT_EQ(hr.Left - origin.X, -37);  // the header scrolls with the columns
  // List view: whole columns.
  SetWindowLongW(List, GWL_STYLE, LONG((GetWindowLongW(List, GWL_STYLE) & ~LVS_TYPEMASK) | LVS_LIST));
  int column = ItemRect(0, LVIR_BOUNDS).Width();
  // The item to the right of item 0 starts the second column, so its index is the number of items
  // per column.
  int perColumn = int(Send(LVM_GETNEXTITEM, 0, LVNI_TORIGHT));
  ASSERT_GT(perColumn, 0);
  // 1.67 column widths round to 2 whole columns, so the top index becomes the first item of the
  // third column.
  Send(LVM_SCROLL, column + column * 2 / 3, 0);
  EXPECT_EQ(Send(LVM_GETTOPINDEX), 2 * perColumn);
  // Icon views: pixels.
  SetWindowLongW(List, GWL_STYLE, LONG((GetWindowLongW(List, GWL_STYLE) & ~LVS_TYPEMASK) | LVS_ICON));
  // Icon views take the amount in pixels, which LVM_GETORIGIN then reports.
  Send(LVM_SCROLL, 0, 37);
  TPoint o;
  EXPECT_TRUE(Send(LVM_GETORIGIN, 0, reinterpret_cast<LPARAM>(&o)));
  EXPECT_EQ(o.Y, 37);
}

TEST_F(ListView, BadArgumentsAnswerMinusOneOrFalse) {
  Make(LVS_REPORT);
  AddColumn(u"Name", 120);
  Fill(3);
  LVITEMW item;
  item.mask = LVIF_TEXT;
  // With 3 items, index 3 is one past the end.
  item.iItem = 3;
  EXPECT_EQ(Send(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)), 0);
  EXPECT_EQ(Send(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item)), 0);
  item.iItem = -1;
  EXPECT_EQ(Send(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)), 0);
  EXPECT_EQ(Send(LVM_GETITEMW, 0, 0), 0);
  EXPECT_EQ(Send(LVM_INSERTITEMW, 0, 0), -1);
  EXPECT_EQ(Send(LVM_DELETEITEM, 3), 0);
  EXPECT_EQ(Send(LVM_DELETEITEM, WPARAM(-1)), 0);
  TRect r;
  r.Left = LVIR_BOUNDS;
  EXPECT_EQ(Send(LVM_GETITEMRECT, 7, reinterpret_cast<LPARAM>(&r)), 0);
  r.Left = 9;  // no such part
  EXPECT_EQ(Send(LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r)), 0);
  EXPECT_EQ(Send(LVM_GETNEXTITEM, 5, LVNI_BELOW), -1);
  // Item 2 is the last row, so nothing lies below it.
  EXPECT_EQ(Send(LVM_GETNEXTITEM, 2, LVNI_BELOW), -1);
  EXPECT_EQ(Send(LVM_SETITEMSTATE, 9, reinterpret_cast<LPARAM>(&item)), 0);
  EXPECT_EQ(Send(LVM_GETITEMSTATE, 9, 0xFFFF), 0);
  EXPECT_EQ(Send(LVM_GETITEMTEXTW, 9, reinterpret_cast<LPARAM>(&item)), 0);
  EXPECT_EQ(Send(LVM_ENSUREVISIBLE, 9, 0), 0);
  EXPECT_EQ(Send(LVM_EDITLABELW, 9), 0);
  LVFINDINFOW fi;
  fi.flags = LVFI_STRING;
  fi.psz = u"nothing";
  // Starting at -1 searches from the first item.
  EXPECT_EQ(Send(LVM_FINDITEMW, WPARAM(-1), reinterpret_cast<LPARAM>(&fi)), -1);
  // "item ba" matches "Item Ba", index 1, so the prefix match ignores case.
  fi.psz = u"item ba";
  EXPECT_EQ(Send(LVM_FINDITEMW, WPARAM(-1), reinterpret_cast<LPARAM>(&fi)), 1);
  LVHITTESTINFO ht;
  ht.pt = TPoint(-5, 10);
  EXPECT_EQ(Send(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&ht)), -1);
  EXPECT_EQ(ht.flags, LVHT_TOLEFT);
  LVCOLUMNW col;
  col.mask = LVCF_WIDTH;
  // Only column 0 exists.
  EXPECT_EQ(Send(LVM_GETCOLUMNW, 4, reinterpret_cast<LPARAM>(&col)), 0);
  EXPECT_EQ(Send(LVM_DELETECOLUMN, 4), 0);
  // A negative width other than the two automatic ones becomes 0.
  EXPECT_TRUE(Send(LVM_SETCOLUMNWIDTH, 0, -7));
  EXPECT_EQ(Send(LVM_GETCOLUMNWIDTH, 0), 0);
  // LVSCW_AUTOSIZE fits the widest caption, such as "Item Aa", which is wider than 30 pixels.
  EXPECT_TRUE(Send(LVM_SETCOLUMNWIDTH, 0, LVSCW_AUTOSIZE));
  EXPECT_GT(Send(LVM_GETCOLUMNWIDTH, 0), 30);
  // A null comparator makes the sort fail.
  EXPECT_EQ(Send(LVM_SORTITEMS, 0, 0), 0);
}

TEST_F(ListView, ReportHeaderIsARealChildAndCellsFollowTheDisplayOrder) {
  Make(LVS_REPORT, LVS_EX_HEADERDRAGDROP | LVS_EX_FULLROWSELECT);
  AddColumn(u"Name", 100);
  AddColumn(u"Size", 60);
  AddColumn(u"Kind", 80);
  Fill(3);
  HWND header = reinterpret_cast<HWND>(Send(LVM_GETHEADER));
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(GetParent(header), List);
  TRect hr;
  GetClientRect(header, &hr);
  EXPECT_GT(hr.Height(), 10);
  // The first row starts directly under the header.
  EXPECT_EQ(ItemRect(0, LVIR_BOUNDS).Top, hr.Height());
  // The display order becomes Kind (80), Name (100), Size (60), while the column indexes stay 0
  // Name, 1 Size, 2 Kind.
  int order[] = {2, 0, 1};
  EXPECT_TRUE(Send(LVM_SETCOLUMNORDERARRAY, 3, reinterpret_cast<LPARAM>(order)));
  TRect size;
  size.Top = 1;
  size.Left = LVIR_BOUNDS;
  ASSERT_TRUE(Send(LVM_GETSUBITEMRECT, 0, reinterpret_cast<LPARAM>(&size)));
  // Size is displayed after Kind and Name, so its left edge is 80 + 100 = 180.
  EXPECT_EQ(size.Left, 80 + 100);
  EXPECT_EQ(ItemRect(0, LVIR_LABEL).Left > 80, true);
  // A click on a heading reports the column; the hit test names the cell.
  Notes.clear();
  int column = -1;
  OnNote = [&](NMHDR* h) -> LRESULT {
    if (h->code == LVN_COLUMNCLICK) column = reinterpret_cast<NMLISTVIEW*>(h)->iSubItem;
    return 0;
  };
  Headless().AdvanceClock(2000);
  // Header x 200 falls inside Size's span 180..240, and LVN_COLUMNCLICK reports its index 1, not
  // its display position 2.
  TPoint p = ScreenOf(header, TPoint(200, hr.Height() / 2));
  Headless().InjectClick(p.X, p.Y);
  Pump();
  EXPECT_EQ(column, 1);
  LVHITTESTINFO ht;
  // x 185 is inside Size; the hit test answers row 1 and sub-item 1.
  ht.pt = TPoint(185, ItemRect(1, LVIR_BOUNDS).Top + 2);
  EXPECT_EQ(Send(LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&ht)), 1);
  EXPECT_EQ(ht.iSubItem, 1);
  // Switching away hides it.
  SetWindowLongW(List, GWL_STYLE, LONG((GetWindowLongW(List, GWL_STYLE) & ~LVS_TYPEMASK) | LVS_LIST));
  EXPECT_FALSE(IsWindowVisible(header));
}

TEST_F(ListView, HandlersDeletingItemsOrDestroyingTheControlInsideNotifications) {
  Make(LVS_REPORT, LVS_EX_CHECKBOXES);
  AddColumn(u"Name", 120);
  Fill(6);
  // The item being changed is deleted while the parent is asked.
  OnNote = [&](NMHDR* h) -> LRESULT {
    // The item is deleted from inside its own LVN_ITEMCHANGING, so the click's change has no item
    // left to apply to.
    if (h->code == LVN_ITEMCHANGING) Send(LVM_DELETEITEM, WPARAM(reinterpret_cast<NMLISTVIEW*>(h)->iItem));
    return 0;
  };
  ClickItem(2);
  EXPECT_EQ(Send(LVM_GETITEMCOUNT), 5);
  EXPECT_TRUE(Selected().empty());
  // Every item goes while an item is being painted.
  OnNote = [&](NMHDR* h) -> LRESULT {
    if (h->code != NM_CUSTOMDRAW) return 0;
    auto* cd = reinterpret_cast<NMCUSTOMDRAW*>(h);
    // Asking for item stages is what makes the item-1 stage below arrive.
    if (cd->dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
    if (cd->dwDrawStage == CDDS_ITEMPREPAINT && cd->dwItemSpec == 1) Send(LVM_DELETEALLITEMS);
    return CDRF_NOTIFYSUBITEMDRAW;
  };
  InvalidateRect(List, nullptr, true);
  Pump();
  EXPECT_EQ(Send(LVM_GETITEMCOUNT), 0);
  // A callback text whose handler deletes items while the list measures or paints them.
  OnNote = nullptr;
  SetWindowLongW(List, GWL_STYLE, LONG((GetWindowLongW(List, GWL_STYLE) & ~LVS_TYPEMASK) | LVS_LIST));
  for (int k = 0; k < 4; ++k) {
    LVITEMW item;
    item.mask = LVIF_TEXT;
    item.iItem = k;
    // LPSTR_TEXTCALLBACKW makes the control ask for each text through LVN_GETDISPINFOW while it
    // measures and paints.
    item.pszText = LPSTR_TEXTCALLBACKW;
    Send(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
  OnNote = [&](NMHDR* h) -> LRESULT {
    auto* d = reinterpret_cast<NMLVDISPINFOW*>(h);
    // Each request for index 2 deletes item 0, shifting the remaining items down. How many
    // requests come depends on measuring and painting, so only an upper bound on the count is
    // checked.
    if (h->code == LVN_GETDISPINFOW && d->item.iItem == 2) Send(LVM_DELETEITEM, 0);
    return h->code == NM_CUSTOMDRAW ? CDRF_NOTIFYITEMDRAW : 0;
  };
  InvalidateRect(List, nullptr, true);
  Pump();
  EXPECT_LE(Send(LVM_GETITEMCOUNT), 2);
  // The control is destroyed by a check box's change, by the start of a label edit and while
  // it paints.
  OnNote = nullptr;
  Fill(4);
  Pump();
  OnNote = [&](NMHDR* h) -> LRESULT {
    // The Down key changes focus and selection, so LVN_ITEMCHANGED arrives while the control is
    // still handling the key.
    if (h->code == LVN_ITEMCHANGED) DestroyWindow(List);
    return 0;
  };
  SetFocus(List);
  Key(VK_DOWN);
  EXPECT_FALSE(IsWindow(List));
  Make(LVS_REPORT | LVS_EDITLABELS);
  AddColumn(u"Name", 120);
  Fill(4);
  OnNote = [&](NMHDR* h) -> LRESULT {
    if (h->code == LVN_BEGINLABELEDITW) DestroyWindow(List);
    return 0;
  };
  // The control is gone before the edit can start, so the message answers 0.
  EXPECT_EQ(SendMessageW(List, LVM_EDITLABELW, 1, 0), 0);
  EXPECT_FALSE(IsWindow(List));
  Make(LVS_ICON);
  Fill(4);
  OnNote = [&](NMHDR* h) -> LRESULT {
    // Item stages are requested first, so the destruction happens at the first item-stage
    // notification in the paint.
    if (h->code == NM_CUSTOMDRAW && reinterpret_cast<NMCUSTOMDRAW*>(h)->dwDrawStage == CDDS_PREPAINT)
      return CDRF_NOTIFYITEMDRAW;
    if (h->code == NM_CUSTOMDRAW) DestroyWindow(List);
    return 0;
  };
  InvalidateRect(List, nullptr, true);
  Pump();
  EXPECT_FALSE(IsWindow(List));
}

}  // namespace

namespace {

// Where the library paints over an item, the native parts must already be: the check box left
// of the image cell (2 pixels further left in report view), the image, then the label, which
// never runs past the item, in every view at 96 and 192 DPI.
TEST_F(ListView, CheckBoxImageAndLabelSitSideBySideInsideTheItemAtBothDpis) {
  for (int dpi : {96, 192}) {
    platform::MonitorInfo m;
    m.Bounds = {0, 0, 1920, 1080};
    m.WorkArea = {0, 0, 1920, 1040};
    m.Dpi = dpi;
    m.Primary = true;
    Headless().SetMonitors({m});
    Pump();
    // k scales every size for the DPI: c is the check box width, 13 at 96 DPI and 26 at 192 DPI.
    int k = dpi / 96, c = 13 * k;
    HIMAGELIST small = ImageList_Create(16 * k, 16 * k, ILC_COLOR32, 1, 1);
    HIMAGELIST large = ImageList_Create(32 * k, 32 * k, ILC_COLOR32, 1, 1);
    for (DWORD view : kViews) {
      SCOPED_TRACE(testing::Message() << "view " << view << " at " << dpi);
      Make(view, LVS_EX_CHECKBOXES, TRect(10, 10, 10 + 300 * k, 10 + 200 * k));
      Send(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(small));
      Send(LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(large));
      if (view == LVS_REPORT) AddColumn(u"Name", 60 * k);
      if (view == LVS_LIST) Send(LVM_SETCOLUMNWIDTH, 0, 100 * k);
      Add(u"An item whose caption is far wider than its column");
      Add(u"B");
      for (int i : {0, 1}) {
        TRect d = ItemRect(i, LVIR_BOUNDS), icon = ItemRect(i, LVIR_ICON), label = ItemRect(i, LVIR_LABEL);
        EXPECT_TRUE(d.Contains(label)) << i;
        EXPECT_FALSE(icon.IntersectsWith(label)) << i;
        // The library's check rectangle, its image place and the native hit test agree.
        TRect box;
        if (view == LVS_ICON) {
          // The icon-view box is placed from the icon's centre. At k = 1, x = cx + 6 + 1 - 16 = cx
          // - 9, so the box spans cx - 25 to cx - 12. It runs from the icon's top to the label's
          // top.
          int x = icon.CenterPoint().X + c / 2 + 1 - 16 * k;
          box = TRect(x - c - 3, icon.Top, x - 3, label.Top);
          EXPECT_GE(x, icon.Left);
        } else {
          // In small-icon view the image is taken to start c + 3 pixels right of LVIR_ICON's left
          // edge; in list and report view it starts at that edge.
          int left = view == LVS_SMALLICON ? icon.Left + c + 3 : icon.Left;
          box = TRect(left - c - 2, d.Top, left - 1, d.Bottom);
          if (view == LVS_REPORT) box.Offset(-2, 0);
          EXPECT_LE(left + 16 * k, label.Left) << i;  // the image ends before the label
        }
        EXPECT_FALSE(box.IntersectsWith(label)) << i;
        // Both the box's left edge and a point just inside its right edge must hit the item's
        // state icon.
        for (int x : {box.Left, box.Right - 2}) {
          LVHITTESTINFO ht;
          ht.pt = TPoint(x, box.CenterPoint().Y);
          EXPECT_EQ(Send(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&ht)), i);
          EXPECT_EQ(ht.flags, LVHT_ONITEMSTATEICON) << x;
        }
      }
      DestroyWindow(Top);
    }
    ImageList_Destroy(small);
    ImageList_Destroy(large);
  }
  // Puts the single 96-DPI monitor back, since the loop leaves the backend at 192 DPI.
  platform::MonitorInfo normal;
  normal.Bounds = {0, 0, 1920, 1080};
  normal.WorkArea = {0, 0, 1920, 1040};
  normal.Dpi = 96;
  normal.Primary = true;
  Headless().SetMonitors({normal});
  Pump();
}

}  // namespace

namespace {

// The stages the library's drawing hangs on: an item post-paint only on request, and the report
// sub-item stage for each column in display order.
TEST_F(ListView, CustomDrawStagesFollowTheAnswers) {
  Make(LVS_REPORT);
  AddColumn(u"Name", 80);
  AddColumn(u"Size", 60);
  Fill(2);
  int order[] = {1, 0};
  Send(LVM_SETCOLUMNORDERARRAY, 2, reinterpret_cast<LPARAM>(order));
  std::vector<std::pair<DWORD, int>> stages;  // stage, item or sub-item
  OnNote = [&](NMHDR* h) -> LRESULT {
    // The header's own custom draw is filtered out by its sender.
    if (h->code != NM_CUSTOMDRAW || h->hwndFrom != List) return 0;
    auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(h);
    DWORD stage = cd->nmcd.dwDrawStage;
    // Sub-item stages record the column index; all other stages record the item index.
    stages.push_back({stage, stage & CDDS_SUBITEM ? cd->iSubItem : int(cd->nmcd.dwItemSpec)});
    if (stage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
    // Item 0 answers 0, so it gets no sub-item or post-paint stages. Item 1 asks for both, and its
    // sub-items then arrive in display order, 1 before 0.
    if (stage == CDDS_ITEMPREPAINT) return cd->nmcd.dwItemSpec == 1 ? CDRF_NOTIFYSUBITEMDRAW | CDRF_NOTIFYPOSTPAINT : 0;
    return 0;
  };
  InvalidateRect(List, nullptr, true);
  Pump();
  std::vector<std::pair<DWORD, int>> want = {{CDDS_PREPAINT, 0},
                                             {CDDS_ITEMPREPAINT, 0},
                                             {CDDS_ITEMPREPAINT, 1},
                                             {CDDS_ITEMPREPAINT | CDDS_SUBITEM, 1},
                                             {CDDS_ITEMPREPAINT | CDDS_SUBITEM, 0},
                                             {CDDS_ITEMPOSTPAINT, 1}};
  EXPECT_EQ(stages, want);
}

// A divider dragged in the header resizes the list's column, a zero-width one included.
TEST_F(ListView, DraggingAHeaderDividerResizesTheColumn) {
  Make(LVS_REPORT);
  AddColumn(u"Name", 80);
  // A zero-width column puts two dividers at x 80: the one after Name and the one after Hidden.
  AddColumn(u"Hidden", 0);
  AddColumn(u"Size", 60);
  Fill(2);
  HWND header = reinterpret_cast<HWND>(Send(LVM_GETHEADER));
  TRect hr;
  GetClientRect(header, &hr);
  auto drag = [&](int from, int to) {
    Headless().AdvanceClock(2000);
    TPoint a = ScreenOf(header, TPoint(from, hr.Height() / 2)), b = ScreenOf(header, TPoint(to, hr.Height() / 2));
    Headless().InjectMouseMove(a.X, a.Y);
    Headless().InjectMouseButton(platform::MouseButton::Left, true);
    Pump();
    Headless().InjectMouseMove(b.X, b.Y);
    Pump();
    Headless().InjectMouseButton(platform::MouseButton::Left, false);
    Pump();
  };
  // Grabbing at 81 takes the divider after Hidden, so dragging it by 20 widens Hidden to 20 and
  // leaves Name at 80.
  drag(81, 101);  // the divider after "Hidden", taken from its right side
  EXPECT_EQ(Send(LVM_GETCOLUMNWIDTH, 0), 80);
  EXPECT_EQ(Send(LVM_GETCOLUMNWIDTH, 1), 20);
  TRect size;
  size.Top = 2;
  size.Left = LVIR_BOUNDS;
  ASSERT_TRUE(Send(LVM_GETSUBITEMRECT, 0, reinterpret_cast<LPARAM>(&size)));
  // Size now starts after 80 + 20 = 100.
  EXPECT_EQ(size.Left, 100);
}

}  // namespace
