// The combo box's, tree view's and up-down control's answers as Win32 gives them: mouse
// messages sent to a combo and its list, the list's height and width, tree insertion, expansion,
// deletion, sorting and item heights, items whose parts the parent keeps, tips for cut-off labels,
// the up-down buddy's number.
#include <algorithm>
#include <vector>

#include "host/platform/headless/HeadlessBackend.h"
#include "host/win/ctl/ComboBox.h"
#include "host/win/ctl/ListBox.h"
#include "host/win/ctl/TreeView.h"
#include "host/win/ctl/UpDown.h"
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

namespace {

HTREEITEM AddItem(HWND tree, HTREEITEM parent, const Char* text, LPARAM param, HTREEITEM after = TVI_LAST) {
  TVINSERTSTRUCTW is;
  is.hParent = parent;
  is.hInsertAfter = after;
  is.item.mask = TVIF_TEXT | TVIF_PARAM;
  is.item.pszText = const_cast<Char*>(text);
  is.item.lParam = param;
  return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&is)));
}

std::vector<LPARAM> ChildParams(HWND tree, HTREEITEM parent) {
  std::vector<LPARAM> out;
  auto next = [&](UINT code, HTREEITEM h) {
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(h)));
  };
  for (HTREEITEM h = parent ? next(TVGN_CHILD, parent) : next(TVGN_ROOT, nullptr); h; h = next(TVGN_NEXT, h)) {
    TVITEMW item;
    item.mask = TVIF_PARAM | TVIF_HANDLE;
    item.hItem = h;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    out.push_back(item.lParam);
  }
  return out;
}

bool Expanded(HWND tree, HTREEITEM h) {
  return (SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(h), TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
}

int CompareDescending(LPARAM a, LPARAM b, LPARAM sign) { return int(sign) * (a < b ? -1 : a > b ? 1 : 0); }

}  // namespace

TEST_F(ControlAnswers, ATreeInsertsExpandsSortsDeletesAndMarksAsWin32) {
  LRESULT singleExpandAnswer = TVNRET_DEFAULT;
  std::vector<NMTREEVIEWW> deleted;
  int singleExpands = 0;
  Handlers()[Top] = [&](HWND, UINT m, WPARAM, LPARAM lp, LRESULT& r) {
    if (m != WM_NOTIFY) return false;
    const auto* nm = reinterpret_cast<const NMTREEVIEWW*>(lp);
    if (nm->hdr.code == TVN_DELETEITEMW) deleted.push_back(*nm);
    if (nm->hdr.code != TVN_SINGLEEXPAND) return false;
    ++singleExpands;
    r = singleExpandAnswer;
    return true;
  };
  HWND tree = CreateWindowExW(0, u"SysTreeView32", u"", WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_SINGLEEXPAND,
                              0, 0, 300, 300, Top, ChildId(7), nullptr, nullptr);
  // TVI_ROOT as the place to insert after is the end.
  HTREEITEM a = AddItem(tree, TVI_ROOT, u"charlie", 3, TVI_ROOT);
  HTREEITEM b = AddItem(tree, TVI_ROOT, u"Alpha", 1, TVI_ROOT);
  ASSERT_TRUE(a && b);
  AddItem(tree, TVI_ROOT, u"bravo", 2);
  HTREEITEM a1 = AddItem(tree, a, u"z", 30), b1 = AddItem(tree, b, u"y", 10);
  AddItem(tree, a, u"x", 31);
  AddItem(tree, b1, u"deep", 11);
  EXPECT_EQ(ChildParams(tree, nullptr), (std::vector<LPARAM>{3, 1, 2}));

  // Sorting: by text without case (the levels below only when asked), or by a callback.
  EXPECT_TRUE(SendMessageW(tree, TVM_SORTCHILDREN, 0, reinterpret_cast<LPARAM>(TVI_ROOT)));
  EXPECT_EQ(ChildParams(tree, nullptr), (std::vector<LPARAM>{1, 2, 3}));
  EXPECT_EQ(ChildParams(tree, a), (std::vector<LPARAM>{30, 31}));
  EXPECT_TRUE(SendMessageW(tree, TVM_SORTCHILDREN, 1, 0));
  EXPECT_EQ(ChildParams(tree, a), (std::vector<LPARAM>{31, 30}));
  TVSORTCB cb;
  cb.hParent = TVI_ROOT;
  cb.lpfnCompare = CompareDescending;
  cb.lParam = -1;
  EXPECT_TRUE(SendMessageW(tree, TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&cb)));
  EXPECT_EQ(ChildParams(tree, nullptr), (std::vector<LPARAM>{3, 2, 1}));

  // Single expansion: the new selection opens, the old branch closes unless the parent says not.
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(b1));
  EXPECT_EQ(singleExpands, 1);
  EXPECT_TRUE(Expanded(tree, b));
  EXPECT_TRUE(Expanded(tree, b1));
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(a));
  EXPECT_TRUE(Expanded(tree, a));
  EXPECT_FALSE(Expanded(tree, b));
  EXPECT_FALSE(Expanded(tree, b1));
  singleExpandAnswer = TVNRET_SKIPOLD | TVNRET_SKIPNEW;
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(b));
  EXPECT_TRUE(Expanded(tree, a));
  EXPECT_FALSE(Expanded(tree, b));

  // Odd item heights are rounded down to even ones unless the style allows them.
  SendMessageW(tree, TVM_SETITEMHEIGHT, 19, 0);
  EXPECT_EQ(SendMessageW(tree, TVM_GETITEMHEIGHT, 0, 0), 18);
  SetWindowLongW(tree, GWL_STYLE, GetWindowLongW(tree, GWL_STYLE) | TVS_NONEVENHEIGHT);
  SendMessageW(tree, TVM_SETITEMHEIGHT, 19, 0);
  EXPECT_EQ(SendMessageW(tree, TVM_GETITEMHEIGHT, 0, 0), 19);

  // The insert mark shows in the mark colour, also through WM_PRINTCLIENT.
  SendMessageW(tree, TVM_SETINSERTMARKCOLOR, 0, RGB(255, 0, 0));
  EXPECT_TRUE(SendMessageW(tree, TVM_SETINSERTMARK, 1, reinterpret_cast<LPARAM>(a)));
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, 300, 300);
  HGDIOBJ old = SelectObject(mem, AsGdiObj(bmp));
  EXPECT_EQ(SendMessageW(tree, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(mem), PRF_CLIENT | PRF_ERASEBKGND), 0);
  TRect row;
  *reinterpret_cast<HTREEITEM*>(&row) = a;
  ASSERT_TRUE(SendMessageW(tree, TVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row)));
  int red = 0, ink = 0;
  for (int x = row.Left; x < 300; ++x) red += GetPixel(mem, x, row.Bottom - 1) == RGB(255, 0, 0);
  for (int y = row.Top; y < row.Bottom - 2; ++y)
    for (int x = row.Left; x < row.Right; ++x) ink += GetPixel(mem, x, y) == RGB(0, 0, 0);
  EXPECT_GT(red, 200);
  EXPECT_GT(ink, 5);  // the label
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);

  // A deleted item is described by its handle and lParam only.
  SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(a1));
  ASSERT_EQ(deleted.size(), 1u);
  EXPECT_EQ(deleted[0].itemOld.mask, TVIF_HANDLE | TVIF_PARAM);
  EXPECT_EQ(deleted[0].itemOld.hItem, a1);
  EXPECT_EQ(deleted[0].itemOld.lParam, 30);
  EXPECT_EQ(deleted[0].itemOld.state, 0u);
  EXPECT_EQ(deleted[0].itemOld.stateMask, 0u);
  EXPECT_EQ(deleted[0].itemNew.mask, 0u);
  DestroyWindow(tree);
}

TEST_F(ControlAnswers, ATreeAsksItsParentForCallbackPartsAndTipsCutOffLabels) {
  HWND tree = nullptr;
  std::vector<UINT> asked;  // the masks of TVN_GETDISPINFO
  bool keep = false;
  LRESULT deleteAnswer = -1;
  Handlers()[Top] = [&](HWND, UINT m, WPARAM, LPARAM lp, LRESULT&) {
    if (m != WM_NOTIFY) return false;
    auto* di = reinterpret_cast<NMTVDISPINFOW*>(lp);
    if (di->hdr.code != TVN_GETDISPINFOW) return false;
    asked.push_back(di->item.mask);
    if (di->item.mask & TVIF_TEXT) {
      const String text = u"item " + String(1, Char(u'0' + di->item.lParam));
      std::copy(text.c_str(), text.c_str() + text.size() + 1, di->item.pszText);
    }
    if (di->item.mask & TVIF_IMAGE) di->item.iImage = int(di->item.lParam);
    if (keep) di->item.mask |= TVIF_DI_SETITEM;
    // Deleting while asked is refused (the tree may be amid painting its rows).
    deleteAnswer = SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(di->item.hItem));
    return true;
  };
  tree = CreateWindowExW(0, u"SysTreeView32", u"", WS_CHILD | WS_VISIBLE, 0, 0, 120, 100, Top, ChildId(7), nullptr,
                         nullptr);
  HTREEITEM three = nullptr;
  for (LPARAM param : {3, 1, 2}) {
    TVINSERTSTRUCTW is;
    is.hParent = TVI_ROOT;
    is.hInsertAfter = TVI_LAST;
    is.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE;
    is.item.pszText = LPSTR_TEXTCALLBACKW;
    is.item.iImage = I_IMAGECALLBACK;
    is.item.lParam = param;
    HTREEITEM h = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&is)));
    if (param == 3) three = h;
  }
  UpdateWindow(tree);
  EXPECT_FALSE(asked.empty());  // painting asked for the texts
  EXPECT_EQ(deleteAnswer, 0);
  EXPECT_EQ(SendMessageW(tree, TVM_GETCOUNT, 0, 0), 3);
  Char buffer[32] = {};
  TVITEMW item;
  item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_HANDLE;
  item.hItem = three;
  item.pszText = buffer;
  item.cchTextMax = 32;
  ASSERT_TRUE(SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  EXPECT_EQ(String(buffer), u"item 3");
  EXPECT_EQ(item.iImage, 3);
  EXPECT_TRUE(SendMessageW(tree, TVM_SORTCHILDREN, 0, reinterpret_cast<LPARAM>(TVI_ROOT)));
  EXPECT_EQ(ChildParams(tree, nullptr), (std::vector<LPARAM>{1, 2, 3}));  // by the texts asked for
  // TVIF_DI_SETITEM keeps the answer: the text is asked for once more, then no longer.
  keep = true;
  asked.clear();
  for (int i = 0; i < 2; ++i) SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
  EXPECT_EQ(asked, (std::vector<UINT>{TVIF_TEXT, TVIF_IMAGE}));

  // A label the window cuts off shows whole in the tool tip while the pointer is on it.
  Handlers().erase(Top);
  HTREEITEM wide = AddItem(tree, TVI_ROOT, u"a label far too long for this narrow tree", 9);
  HTREEITEM narrow = AddItem(tree, TVI_ROOT, u"b", 8);
  auto labelOf = [&](HTREEITEM h) {
    TRect r;
    *reinterpret_cast<HTREEITEM*>(&r) = h;
    SendMessageW(tree, TVM_GETITEMRECT, true, reinterpret_cast<LPARAM>(&r));
    return r;
  };
  const TRect label = labelOf(wide);
  HWND tips = reinterpret_cast<HWND>(SendMessageW(tree, TVM_GETTOOLTIPS, 0, 0));
  ASSERT_TRUE(tips);
  const TPoint on = ScreenOf(tree, TPoint(label.Left + 4, label.CenterPoint().Y));
  Headless().InjectMouseMove(on.X, on.Y);  // the pointer rests there for the initial delay
  Pump();
  AdvanceClock(GetDoubleClickTime());
  Pump();
  EXPECT_TRUE(IsWindowVisible(tips));
  TRect tip;
  GetWindowRect(tips, &tip);
  EXPECT_GT(tip.Width(), 120 - label.Left);  // more than the tree shows of the label
  const TRect small = labelOf(narrow);
  SendMessageW(tree, WM_MOUSEMOVE, 0, PointToLParam(TPoint(small.Left + 2, small.CenterPoint().Y)));
  EXPECT_FALSE(IsWindowVisible(tips));
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(tree, TVM_SETTOOLTIPS, 0, 0)), tips);
  EXPECT_EQ(SendMessageW(tree, TVM_GETTOOLTIPS, 0, 0), 0);
  HWND plain = CreateWindowExW(0, u"SysTreeView32", u"", WS_CHILD | WS_VISIBLE | TVS_NOTOOLTIPS, 0, 0, 120, 100,
                               Top, ChildId(8), nullptr, nullptr);
  EXPECT_EQ(SendMessageW(plain, TVM_GETTOOLTIPS, 0, 0), 0);
  DestroyWindow(tips);
}

TEST_F(ControlAnswers, ATreeAsksItsParentWhetherACallbackItemHasChildren) {
  HWND tree = nullptr;
  std::vector<LPARAM> asked;  // the items asked for TVIF_CHILDREN, by lParam
  std::vector<LPARAM> expanding;
  bool keep = false;
  Handlers()[Top] = [&](HWND, UINT m, WPARAM, LPARAM lp, LRESULT&) {
    if (m != WM_NOTIFY) return false;
    auto* hdr = reinterpret_cast<NMHDR*>(lp);
    if (hdr->code == TVN_GETDISPINFOW) {
      auto* di = reinterpret_cast<NMTVDISPINFOW*>(lp);
      if (!(di->item.mask & TVIF_CHILDREN)) return false;
      EXPECT_EQ(di->item.cChildren, 0);  // a field to fill, not the callback value
      asked.push_back(di->item.lParam);
      di->item.cChildren = di->item.lParam == 1 ? 1 : 0;
      if (keep) di->item.mask |= TVIF_DI_SETITEM;
      return true;
    }
    if (hdr->code == TVN_ITEMEXPANDINGW) {
      // The usual answer: the children are added when the item first opens.
      auto* nm = reinterpret_cast<NMTREEVIEWW*>(lp);
      expanding.push_back(nm->itemNew.lParam);
      EXPECT_EQ(nm->itemNew.cChildren, I_CHILDRENCALLBACK);
      AddItem(tree, nm->itemNew.hItem, u"child", 5);
      return true;
    }
    return false;
  };
  tree = CreateWindowExW(0, u"SysTreeView32", u"", WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, 0, 0,
                         150, 100, Top, ChildId(7), nullptr, nullptr);
  HTREEITEM items[2] = {};
  for (LPARAM param : {1, 2}) {
    TVINSERTSTRUCTW is;
    is.hParent = TVI_ROOT;
    is.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN;
    is.item.pszText = const_cast<Char*>(param == 1 ? u"folder" : u"file");
    is.item.cChildren = I_CHILDRENCALLBACK;
    is.item.lParam = param;
    items[param - 1] = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&is)));
  }
  // The button: the parent's answer draws one for the folder, none for the file.
  UpdateWindow(tree);
  EXPECT_NE(std::find(asked.begin(), asked.end(), 1), asked.end());
  EXPECT_NE(std::find(asked.begin(), asked.end(), 2), asked.end());
  auto hit = [&](HTREEITEM h) {
    TRect r;
    *reinterpret_cast<HTREEITEM*>(&r) = h;
    SendMessageW(tree, TVM_GETITEMRECT, true, reinterpret_cast<LPARAM>(&r));
    TVHITTESTINFO ht;
    ht.pt = TPoint(r.Left - int(SendMessageW(tree, TVM_GETINDENT, 0, 0)) / 2, r.CenterPoint().Y);
    SendMessageW(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&ht));
    return ht.flags;
  };
  EXPECT_EQ(hit(items[0]), TVHT_ONITEMBUTTON);
  EXPECT_NE(hit(items[1]), TVHT_ONITEMBUTTON);
  auto children = [&](HTREEITEM h) {
    TVITEMW item;
    item.mask = TVIF_CHILDREN | TVIF_HANDLE;
    item.hItem = h;
    EXPECT_TRUE(SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    return item.cChildren;
  };
  EXPECT_EQ(children(items[0]), 1);
  EXPECT_EQ(children(items[1]), 0);
  // Opening asks first: the file stays closed without a word, the folder is offered to open.
  EXPECT_FALSE(SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(items[1])));
  EXPECT_TRUE(expanding.empty());
  EXPECT_TRUE(SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(items[0])));
  EXPECT_EQ(expanding, (std::vector<LPARAM>{1}));
  EXPECT_EQ(ChildParams(tree, items[0]), (std::vector<LPARAM>{5}));
  // TVIF_DI_SETITEM keeps the answer.
  keep = true;
  asked.clear();
  for (int i = 0; i < 2; ++i) children(items[1]);
  EXPECT_EQ(asked, (std::vector<LPARAM>{2}));
  DestroyWindow(tree);
}

TEST_F(ControlAnswers, AnUpDownAsksItsParentsFormatAndKeepsItsBuddyStyleFromCreation) {
  HWND edit = CreateWindowExW(0, u"EDIT", u"", WS_CHILD | WS_VISIBLE, 10, 10, 80, 24, Top, ChildId(8), nullptr, nullptr);
  auto upDown = [&](DWORD style) {
    HWND u = CreateWindowExW(0, u"msctls_updown32", u"", WS_CHILD | WS_VISIBLE | style, 0, 0, 20, 24, Top,
                             ChildId(9), nullptr, nullptr);
    SendMessageW(u, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
    return u;
  };
  Log().clear();
  HWND plain = upDown(0);
  const Logged* asked = Last(Top, WM_NOTIFYFORMAT);
  ASSERT_TRUE(asked);
  EXPECT_EQ(HWND(asked->WParam), plain);
  EXPECT_EQ(asked->LParam, NF_QUERY);
  EXPECT_EQ(SendMessageW(plain, WM_NOTIFYFORMAT, reinterpret_cast<WPARAM>(Top), NF_REQUERY), NFR_UNICODE);
  // A style given later does not make the buddy show the position.
  SetWindowLongW(plain, GWL_STYLE, GetWindowLongW(plain, GWL_STYLE) | UDS_SETBUDDYINT);
  SendMessageW(plain, UDM_SETPOS, 0, 20);
  EXPECT_EQ(GetWindowText(edit), u"");
  DestroyWindow(plain);

  // Nor does taking it away stop it.
  HWND shows = upDown(UDS_SETBUDDYINT);
  SetWindowLongW(shows, GWL_STYLE, GetWindowLongW(shows, GWL_STYLE) & ~UDS_SETBUDDYINT);
  SendMessageW(shows, UDM_SETPOS, 0, 20);
  EXPECT_EQ(GetWindowText(edit), u"20");
  // The buddy's number is read back; a text that is none reports the error and the last position.
  SetWindowTextW(edit, u"11");
  EXPECT_EQ(SendMessageW(shows, UDM_GETPOS, 0, 0), MAKELONG(11, 0));
  SetWindowTextW(edit, u"21st");
  EXPECT_EQ(SendMessageW(shows, UDM_GETPOS, 0, 0), MAKELONG(11, 1));
  BOOL error = false;
  EXPECT_EQ(SendMessageW(shows, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error)), 11);
  EXPECT_TRUE(error);
}

// A press sent to an up-down notifies the parent (UDN_DELTAPOS, then the scroll message) with no
// WM_SETCURSOR of its own; a real click sets the cursor before the press, never between the
// notification and the end of the scroll.
TEST_F(ControlAnswers, AnUpDownScrollsItsParentWithoutSettingTheCursor) {
  HWND u = CreateWindowExW(0, u"msctls_updown32", u"", WS_CHILD | WS_VISIBLE, 10, 10, 20, 40, Top, ChildId(9),
                           nullptr, nullptr);
  SendMessageW(u, UDM_SETRANGE32, 0, 100);
  auto sequence = [&] {
    std::vector<UINT> seen;
    for (const Logged& l : Log())
      if (l.Hwnd == Top && (l.Msg == WM_SETCURSOR || l.Msg == WM_VSCROLL ||
                            (l.Msg == WM_NOTIFY && l.WParam == 9)))  // UDN_DELTAPOS
        seen.push_back(l.Msg);
    return seen;
  };
  Log().clear();
  SendMessageW(u, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 5));
  EXPECT_EQ(sequence(), (std::vector<UINT>{WM_NOTIFY, WM_VSCROLL}));
  const Logged* scrolled = Last(Top, WM_VSCROLL);
  ASSERT_TRUE(scrolled);
  EXPECT_EQ(LOWORD(scrolled->WParam), SB_THUMBPOSITION);
  EXPECT_EQ(HIWORD(scrolled->WParam), 1);
  SendMessageW(u, WM_LBUTTONUP, 0, MAKELPARAM(10, 5));
  EXPECT_EQ(LOWORD(Last(Top, WM_VSCROLL)->WParam), SB_ENDSCROLL);
  EXPECT_EQ(GetCapture(), nullptr);

  TPoint at{15, 15};
  ClientToScreen(u, &at);
  Log().clear();
  Headless().InjectClick(at.X, at.Y);
  Pump();
  std::vector<UINT> seen = sequence();
  auto notify = std::find(seen.begin(), seen.end(), UINT(WM_NOTIFY));
  ASSERT_NE(notify, seen.end());
  auto end = std::find(seen.rbegin(), seen.rend(), UINT(WM_VSCROLL)).base();
  ASSERT_GT(end - notify, 0);
  EXPECT_EQ(std::find(notify, end, UINT(WM_SETCURSOR)), end);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), UINT(WM_VSCROLL)), 2);  // the step, the end
  EXPECT_EQ(SendMessageW(u, UDM_GETPOS32, 0, 0), 2);
}
