// The combo box's, tree view's and up-down control's answers as Win32 gives them: mouse
// messages sent to a combo and its list, the list's height and width, tree insertion, expansion,
// deletion, sorting and item heights, the up-down buddy's number.
#include <vector>

#include "host/win/ctl/ComboBox.h"
#include "host/win/ctl/ListBox.h"
#include "tests/win/WinTestUtil.h"

using namespace vcl;
using namespace vcl::wintest;

namespace {

class ControlAnswers : public WinTest {
 protected:
  HWND Top = nullptr;
  void SetUp() override {
    WinTest::SetUp();
    Top = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, TRect(50, 50, 450, 450));
  }
  HWND Combo(DWORD style, int height) {
    HWND c = CreateWindowExW(0, u"COMBOBOX", u"", WS_CHILD | WS_VISIBLE | style, 10, 10, 200, height, Top,
                             ChildId(5), nullptr, nullptr);
    for (const Char* t : {u"zero", u"one", u"two", u"three", u"four", u"five", u"six"})
      SendMessageW(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    return c;
  }
};

}  // namespace

TEST_F(ControlAnswers, AComboAnswersMouseMessagesAndSizesItsListAsCreated) {
  HWND c = Combo(CBS_DROPDOWN, 150);
  COMBOBOXINFO info;
  ASSERT_TRUE(GetComboBoxInfo(c, &info));
  SetFocus(c);
  EXPECT_EQ(GetFocus(), info.hwndItem);
  const TPoint button = info.rcButton.CenterPoint();
  Log().clear();
  EXPECT_EQ(SendMessageW(c, WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam(button)), 0);
  EXPECT_EQ(SendMessageW(c, CB_GETDROPPEDSTATE, 0, 0), 1);
  EXPECT_EQ(GetFocus(), info.hwndItem);
  EXPECT_EQ(SendMessageW(c, WM_LBUTTONUP, 0, PointToLParam(button)), 0);
  EXPECT_EQ(SendMessageW(c, CB_GETDROPPEDSTATE, 0, 0), 1);  // a click leaves the list open
  const int h = int(SendMessageW(info.hwndList, LB_GETITEMHEIGHT, 0, 0));
  const LPARAM third = MAKELPARAM(5, 2 * h + h / 2);
  EXPECT_EQ(SendMessageW(info.hwndList, WM_LBUTTONDOWN, MK_LBUTTON, third), 0);
  EXPECT_EQ(SendMessageW(c, CB_GETDROPPEDSTATE, 0, 0), 1);
  EXPECT_EQ(SendMessageW(info.hwndList, WM_LBUTTONUP, 0, third), 0);
  EXPECT_EQ(SendMessageW(c, CB_GETDROPPEDSTATE, 0, 0), 0);
  EXPECT_EQ(SendMessageW(c, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(GetWindowText(info.hwndItem), u"two");
  EXPECT_EQ(GetFocus(), info.hwndItem);

  // The dropped width never answers less than the combo's own width.
  EXPECT_EQ(SendMessageW(c, CB_SETDROPPEDWIDTH, 50, 0), 200);
  EXPECT_EQ(SendMessageW(c, CB_SETDROPPEDWIDTH, 260, 0), 260);
  EXPECT_EQ(SendMessageW(c, CB_GETDROPPEDWIDTH, 0, 0), 260);
  EXPECT_EQ(SendMessageW(c, CB_SETDROPPEDWIDTH, WPARAM(-1), 0), CB_ERR);
  EXPECT_EQ(SendMessageW(c, CB_GETDROPPEDWIDTH, 0, 0), 260);

  // Without integral heights the list is as high as the creation height left below the field;
  // a later height given to the combo does the same.
  HWND free = Combo(CBS_DROPDOWNLIST | CBS_NOINTEGRALHEIGHT, 130);
  TRect closed, list;
  GetWindowRect(free, &closed);
  EXPECT_LT(closed.Height(), 40);
  SendMessageW(free, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&list));
  EXPECT_EQ(list.Height(), 130 - closed.Height());
  MoveWindow(free, 10, 10, 200, 60, true);
  SendMessageW(free, CB_SHOWDROPDOWN, 1, 0);
  ASSERT_TRUE(GetComboBoxInfo(free, &info));
  GetWindowRect(info.hwndList, &list);
  EXPECT_EQ(list.Height(), 60 - closed.Height());
  EXPECT_EQ(list.Width(), 200);
}
