// The list box's answers as Win32 gives them: the anchor of a single-selection list, the count
// of a list without data, and owner drawing kept inside the item.
#include "host/gdi/GdiDraw.h"
#include "host/win/ctl/ListBox.h"
#include "host/win/ctl/OwnerDraw.h"
#include "tests/win/WinTestUtil.h"

using namespace vcl;
using namespace vcl::wintest;

namespace {

class ListAnswers : public WinTest {
 protected:
  HWND Top = nullptr;
  HBRUSH Red = nullptr;
  void SetUp() override {
    WinTest::SetUp();
    Red = CreateSolidBrush(RGB(255, 0, 0));
    Top = MakeWindow(WS_POPUP | WS_VISIBLE, TRect(0, 0, 300, 300), nullptr, 0,
                     [this](HWND, UINT m, WPARAM, LPARAM lp, LRESULT& r) {
                       if (m == WM_MEASUREITEM) {
                         reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->itemHeight = 20;
                         r = 1;
                         return true;
                       }
                       if (m != WM_DRAWITEM) return false;
                       // The first item paints far past its row.
                       auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
                       if (d->itemID == 0) {
                         TRect all(-1000, -1000, 1000, 1000);
                         FillRect(d->hDC, &all, Red);
                       }
                       r = 1;
                       return true;
                     });
  }
  void TearDown() override {
    WinTest::TearDown();
    DeleteObject(Red);
  }
  HWND MakeList(DWORD style) {
    return CreateWindowExW(0, u"LISTBOX", u"", WS_CHILD | WS_VISIBLE | style, 10, 10, 200, 200, Top, ChildId(5),
                           nullptr, nullptr);
  }
};

TEST_F(ListAnswers, ASingleSelectionListAnchorsAtItsSelection) {
  HWND list = MakeList(LBS_HASSTRINGS);
  for (const Char* t : {u"a", u"b", u"c", u"d"}) SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
  EXPECT_EQ(SendMessageW(list, LB_GETANCHORINDEX, 0, 0), LB_ERR);
  SendMessageW(list, LB_SETCURSEL, 2, 0);
  EXPECT_EQ(SendMessageW(list, LB_GETANCHORINDEX, 0, 0), 2);
  SetFocus(list);
  Headless().InjectKey(VK_DOWN, true);
  Headless().InjectKey(VK_DOWN, false);
  Pump();
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 3);
  EXPECT_EQ(SendMessageW(list, LB_GETANCHORINDEX, 0, 0), 3);
}

TEST_F(ListAnswers, OnlyAListWithoutDataTakesACountAndOwnerDrawingStaysInItsItem) {
  HWND plain = MakeList(LBS_HASSTRINGS);
  EXPECT_EQ(SendMessageW(plain, LB_SETCOUNT, 10, 0), LB_ERR);
  EXPECT_EQ(SendMessageW(plain, LB_GETCOUNT, 0, 0), 0);
  DestroyWindow(plain);

  HWND list = MakeList(LBS_NODATA | LBS_OWNERDRAWFIXED);
  EXPECT_EQ(SendMessageW(list, LB_SETCOUNT, 5, 0), LB_OKAY);
  EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 5);
  EXPECT_EQ(SendMessageW(list, LB_SETCOUNT, WPARAM(INT_PTR(1) << 40), 0), LB_ERRSPACE);  // no huge allocation
  EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 5);
  SendMessageW(list, LB_SETCURSEL, 4, 0);
  EXPECT_EQ(SendMessageW(list, LB_SETCOUNT, 3, 0), LB_OKAY);
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), LB_ERR);  // the selected row is gone

  InvalidateRect(Top, nullptr, true);
  UpdateWindow(Top);
  EXPECT_EQ(PixelAt(Top, 50, 15), Px(255, 0, 0));   // inside the first row
  EXPECT_NE(PixelAt(Top, 50, 45), Px(255, 0, 0));   // the second row is not the first one's
  EXPECT_NE(PixelAt(Top, 250, 15), Px(255, 0, 0));  // nor is the parent beside the list
}

}  // namespace
