// The "COMBOBOX" class driven by real input: opening, hovering, choosing and cancelling with
// the notifications in their order, keys, owner draw, the list's place at the work area's
// edge, the closed height, refused bad input, and parents that destroy the combo inside a
// notification.
#include "host/gdi/GdiDraw.h"
#include "host/gdi/GdiText.h"
#include "host/platform/headless/HeadlessBackend.h"
#include "host/win/ctl/ComboBox.h"
#include "host/win/ctl/ListBox.h"
#include "host/win/ctl/OwnerDraw.h"
#include "tests/win/WinTestUtil.h"

using namespace vcl;
using namespace vcl::wintest;

namespace {

// Test fixture that makes a popup parent holding one combo child and records what that parent
// receives: command notifications from the combo, draw requests and measure requests. Every helper
// below works on Combo, so each test calls MakeCombo first. The one exception is the
// creation-order test, which builds its own combo.
class ComboBox : public WinTest {
 protected:
  HWND Top = nullptr, Combo = nullptr;
  std::vector<WORD> Notes;  // CBN_ codes received by the parent
  // Draw requests are stored by value, so they stay readable after the message has returned.
  std::vector<DRAWITEMSTRUCT> Draws;
  // MakeCombo does not clear this, so it keeps the measure requests sent while the combo was
  // created and filled.
  std::vector<MEASUREITEMSTRUCT> Measures;
  // An optional hook, called after a code is recorded and while the notification is still being
  // delivered, so a test can act from inside it.
  std::function<void(WORD)> OnNote;
  // Created once for the fixture, reused across MakeCombo calls in one test, and deleted in
  // TearDown.
  HFONT Font = nullptr;

  // place is the parent's rectangle and r is the combo's rectangle in the parent's client area.
  // r's height is only a request: ClosedHeightFollowsTheSelectionField shows a combo made 200 tall
  // coming out 21 tall.
  void MakeCombo(DWORD style, int items = 5, TRect place = TRect(0, 0, 400, 300), TRect r = TRect(20, 20, 180, 220)) {
    Top = MakeWindow(WS_POPUP | WS_VISIBLE, place, nullptr, 0,
                     [this](HWND, UINT m, WPARAM wp, LPARAM lp, LRESULT& res) {
                       // Only commands whose lParam is the combo are taken. Once a test sets Combo
                       // to null, later commands fall through to default handling and are no
                       // longer recorded.
                       if (m == WM_COMMAND && Combo && reinterpret_cast<HWND>(lp) == Combo) {
                         Notes.push_back(HIWORD(wp));
                         if (OnNote) OnNote(HIWORD(wp));
                         res = 0;
                         return true;
                       }
                       if (m == WM_DRAWITEM) {
                         auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
                         Draws.push_back(*d);
                         // Fills the item's rectangle with the highlight or window colour, so
                         // pixel and height checks have something real to see, then answers TRUE.
                         FillRect(d->hDC, &d->rcItem, GetSysColorBrush(
                             (d->itemState & ODS_SELECTED) ? COLOR_HIGHLIGHT : COLOR_WINDOW));
                         res = 1;
                         return true;
                       }
                       if (m == WM_MEASUREITEM) {
                         auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
                         Measures.push_back(*mi);
                         // The field (itemID -1) gets 24 px and items get 18 + itemID % 3, so item
                         // 0 is 18, item 1 is 19, item 2 is 20 and item 3 is 18 again.
                         mi->itemHeight = mi->itemID == UINT(-1) ? 24 : 18 + mi->itemID % 3;
                         res = 1;
                         return true;
                       }
                       return false;
                     });
    // WS_VSCROLL is added to every combo, so a long list can show a scroll bar.
    Combo = CreateWindowExW(0, u"COMBOBOX", u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | style, r.Left, r.Top,
                            r.Width(), r.Height(), Top, ChildId(9), nullptr, nullptr);
    ASSERT_NE(Combo, nullptr);
    // A height of -11 asks for an 11-pixel character height, which is 8 pt at 96 DPI (8 × 96 / 72
    // ≈ 10.7, rounded up to 11).
    if (!Font) Font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Tahoma");
    SendMessageW(Combo, WM_SETFONT, reinterpret_cast<WPARAM>(Font), 1);
    // Items are named from their index, so index 0 is "Item A" and index 4 is "Item E".
    for (int i = 0; i < items; ++i) Add(u"Item " + String(1, Char(u'A' + i)));
    // Focus and a pump come before clearing, so the notifications and paints caused by creation
    // are dropped and each test starts from empty Notes and Draws.
    SetFocus(Combo);
    Pump();
    Notes.clear();
    Draws.clear();
  }
  void TearDown() override {
    // Alt and Shift are released in case a test ended while holding one, so the next test does not
    // start with a modifier down.
    for (int vk : {VK_MENU, VK_SHIFT}) Headless().InjectKey(std::uint16_t(vk), false);
    WinTest::TearDown();
    if (Font) DeleteObject(Font);
  }
  LRESULT Add(const String& s) { return SendMessageW(Combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str())); }
  LRESULT Send(UINT m, WPARAM wp = 0, LPARAM lp = 0) { return SendMessageW(Combo, m, wp, lp); }
  // Uses EXPECT rather than ASSERT, so a failed query is reported but the caller still gets the
  // structure back.
  COMBOBOXINFO Info() {
    COMBOBOXINFO i;
    EXPECT_TRUE(GetComboBoxInfo(Combo, &i));
    return i;
  }
  // Down and up are each pumped, so the combo handles the key-down fully before the key-up
  // arrives.
  void Key(WORD vk) {
    Headless().InjectKey(vk, true);
    Pump();
    Headless().InjectKey(vk, false);
    Pump();
  }
  void ClickButton() {
    COMBOBOXINFO i = Info();
    // Aims 3 px inside the button's top-left corner, converted from combo client to screen
    // coordinates. The button rectangle is read again on each call, so it follows a moved combo.
    TPoint p = ScreenOf(Combo, TPoint(i.rcButton.Left + 3, i.rcButton.Top + 3));
    Headless().InjectClick(p.X, p.Y);
    Pump();
  }
  // The screen point in the middle of an item of the open list.
  TPoint ItemPoint(int index) {
    HWND list = Info().hwndList;
    TRect r;
    // Valid only while the list is open and the index exists. The point is 10 px from the item's
    // left edge, at its vertical middle.
    EXPECT_NE(SendMessageW(list, LB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r)), LB_ERR);
    return ScreenOf(list, TPoint(r.Left + 10, r.Top + r.Height() / 2));
  }
  TRect ListRect() {
    TRect r;
    GetWindowRect(Info().hwndList, &r);
    return r;
  }
};

}  // namespace

TEST_F(ComboBox, ClickOpensANonActivatingListBelowHoverMovesTheHighlightAndAClickChooses) {
  MakeCombo(CBS_DROPDOWNLIST, 5);
  Send(CB_SETCURSEL, 1);
  HWND active = GetActiveWindow();
  ClickButton();
  EXPECT_TRUE(Send(CB_GETDROPPEDSTATE));
  EXPECT_EQ(Notes, (std::vector<WORD>{CBN_DROPDOWN}));
  HWND list = Info().hwndList;
  EXPECT_TRUE(IsWindowVisible(list));
  // Opening must not change the active window: the list does not activate, and focus stays on the
  // combo.
  EXPECT_EQ(GetActiveWindow(), active);
  EXPECT_EQ(GetFocus(), Combo);
  TRect combo;
  GetWindowRect(Combo, &combo);
  TRect lr = ListRect();
  // The list hangs directly under the combo, with the same left edge and width.
  EXPECT_EQ(lr.Top, combo.Bottom);
  EXPECT_EQ(lr.Left, combo.Left);
  EXPECT_EQ(lr.Width(), combo.Width());
  // Five items fit: no scrolling, all shown.
  TRect c;
  GetClientRect(list, &c);
  // With 5 items the client area is exactly 5 rows tall, so there is nothing to scroll.
  EXPECT_EQ(c.Height(), 5 * int(Send(CB_GETITEMHEIGHT, 0)));
  // Hovering follows the mouse without CBN_SELCHANGE.
  TPoint p = ItemPoint(3);
  Headless().InjectMouseMove(p.X, p.Y);
  Pump();
  // Hovering moves the current selection while the list is open, but sends no CBN_SELCHANGE.
  EXPECT_EQ(Send(CB_GETCURSEL), 3);
  p = ItemPoint(4);
  Headless().InjectMouseMove(p.X, p.Y);
  Pump();
  EXPECT_EQ(Send(CB_GETCURSEL), 4);
  EXPECT_EQ(Notes, (std::vector<WORD>{CBN_DROPDOWN}));
  Headless().InjectClick(p.X, p.Y);
  Pump();
  EXPECT_FALSE(Send(CB_GETDROPPEDSTATE));
  EXPECT_FALSE(IsWindowVisible(list));
  EXPECT_EQ(Send(CB_GETCURSEL), 4);
  // CBN_SELCHANGE arrives last, after CBN_CLOSEUP, even though the selection had already moved
  // while hovering.
  EXPECT_EQ(Notes, (std::vector<WORD>{CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
  EXPECT_EQ(GetWindowText(Combo), u"Item E");
}

TEST_F(ComboBox, EscapeAndAnOutsideClickCancelAndRestoreTheSelection) {
  MakeCombo(CBS_DROPDOWNLIST, 5);
  Send(CB_SETCURSEL, 2);
  ClickButton();
  TPoint p = ItemPoint(0);
  Headless().InjectMouseMove(p.X, p.Y);
  Pump();
  EXPECT_EQ(Send(CB_GETCURSEL), 0);
  Key(VK_ESCAPE);
  EXPECT_FALSE(Send(CB_GETDROPPEDSTATE));
  // Escape puts back the selection from before opening (2), undoing the hovered 0.
  EXPECT_EQ(Send(CB_GETCURSEL), 2);
  EXPECT_EQ(Notes, (std::vector<WORD>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
  // An outside click closes the same way, and only closes.
  Notes.clear();
  ClickButton();
  p = ItemPoint(4);
  Headless().InjectMouseMove(p.X, p.Y);
  Pump();
  // (380, 280) lies in the parent's bottom-right corner, right of the combo (which ends at x =
  // 180) and its list.
  TPoint outside = ScreenOf(Top, TPoint(380, 280));
  Headless().InjectClick(outside.X, outside.Y);
  Pump();
  EXPECT_FALSE(Send(CB_GETDROPPEDSTATE));
  EXPECT_EQ(Send(CB_GETCURSEL), 2);
  EXPECT_EQ(Notes, (std::vector<WORD>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
  // A click on the combo's own button while open closes it without opening it again.
  Notes.clear();
  ClickButton();
  // The second click lands on the button while the list is open; it cancels and does not reopen.
  ClickButton();
  EXPECT_FALSE(Send(CB_GETDROPPEDSTATE));
  EXPECT_EQ(Notes, (std::vector<WORD>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
}

TEST_F(ComboBox, KeysOpenCloseAndStepTheSelection) {
  MakeCombo(CBS_DROPDOWNLIST, 5);
  // Closed, arrows change the selection and say so.
  Key(VK_DOWN);
  // With no selection, the first Down picks item 0.
  EXPECT_EQ(Send(CB_GETCURSEL), 0);
  Key(VK_DOWN);
  EXPECT_EQ(Send(CB_GETCURSEL), 1);
  EXPECT_EQ(Notes, (std::vector<WORD>{CBN_SELCHANGE, CBN_SELCHANGE}));
  EXPECT_EQ(GetWindowText(Combo), u"Item B");
  Notes.clear();
  Key(VK_F4);
  EXPECT_TRUE(Send(CB_GETDROPPEDSTATE));
  // In the open list a key step sends CBN_SELCHANGE at once, before CBN_SELENDOK, unlike hovering.
  Key(VK_DOWN);  // in the open list too, and Enter takes it
  EXPECT_EQ(Send(CB_GETCURSEL), 2);
  Key(VK_RETURN);
  EXPECT_FALSE(Send(CB_GETDROPPEDSTATE));
  EXPECT_EQ(Notes, (std::vector<WORD>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
  // Alt+Down opens, Alt+Up closes.
  Headless().InjectKey(VK_MENU, true);
  Key(VK_DOWN);
  EXPECT_TRUE(Send(CB_GETDROPPEDSTATE));
  Key(VK_UP);
  Headless().InjectKey(VK_MENU, false);
  Pump();
  EXPECT_FALSE(Send(CB_GETDROPPEDSTATE));
  // Type-ahead: a prefix typed within the delay, a new one after it.
  Add(u"Apple");
  Add(u"Apricot");
  Headless().InjectText("ap");
  Pump();
  EXPECT_EQ(GetWindowText(Combo), u"Apple");
  Headless().InjectText("r");
  Pump();
  EXPECT_EQ(GetWindowText(Combo), u"Apricot");
  // Waiting 1000 ms lets the typed prefix expire, so "i" starts a new search and matches "Item A".
  Headless().AdvanceClock(1000);
  Headless().InjectText("i");
  Pump();
  EXPECT_EQ(GetWindowText(Combo), u"Item A");
}

TEST_F(ComboBox, DropDownComboTypesInItsEditAndTakesTheChosenText) {
  MakeCombo(CBS_DROPDOWN | CBS_AUTOHSCROLL, 4);
  COMBOBOXINFO i = Info();
  ASSERT_NE(i.hwndItem, Combo);
  // The existing comment says focus passes to the edit; here the check is that the edit, not the
  // combo, holds focus, so typed text lands in the edit.
  EXPECT_EQ(GetFocus(), i.hwndItem);  // the combo passes its focus to the edit
  Headless().InjectText("Item C");
  Pump();
  EXPECT_EQ(GetWindowText(Combo), u"Item C");
  EXPECT_NE(std::find(Notes.begin(), Notes.end(), CBN_EDITCHANGE), Notes.end());
  // The search ignores case: "item c" finds index 2.
  EXPECT_EQ(Send(CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(u"item c")), 2);
  // Opening selects the item the text names; choosing another puts its text in the edit.
  Key(VK_F4);
  // Opening selects the item whose text matches the edit's text.
  EXPECT_EQ(Send(CB_GETCURSEL), 2);
  Key(VK_DOWN);
  Key(VK_RETURN);
  EXPECT_EQ(GetWindowText(Combo), u"Item D");
  DWORD start = 0, end = 0;
  Send(CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  // The chosen text "Item D" is 6 characters long and is fully selected, from 0 to 6.
  EXPECT_EQ(end, 6u);
  // MAKELPARAM puts the start (1) in the low word and the end (3) in the high word.
  EXPECT_TRUE(Send(CB_SETEDITSEL, 0, MAKELPARAM(1, 3)));
  Send(CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 1u);
  EXPECT_EQ(end, 3u);
  Send(CB_LIMITTEXT, 3);
  SetWindowTextW(Combo, u"");
  Headless().InjectText("abcdef");
  Pump();
  // After CB_LIMITTEXT 3, only the first 3 typed characters are kept.
  EXPECT_EQ(GetWindowText(Combo), u"abc");
}

TEST_F(ComboBox, TheListFlipsAboveAtTheWorkAreasEdgeAndDropDownCountLimitsIt) {
  // Work area bottom: 1040 on the default monitor.
  MakeCombo(CBS_DROPDOWNLIST, 40, TRect(100, 900, 500, 1030), TRect(20, 80, 180, 300));
  EXPECT_TRUE(Send(CB_SETMINVISIBLE, 8));
  // A minimum of 0 is refused, leaving the 8 set above in force.
  EXPECT_FALSE(Send(CB_SETMINVISIBLE, 0));
  ClickButton();
  TRect combo;
  GetWindowRect(Combo, &combo);
  TRect lr = ListRect();
  // Opened upward, the list's bottom touches the combo's top.
  EXPECT_EQ(lr.Bottom, combo.Top);
  TRect c;
  GetClientRect(Info().hwndList, &c);
  // Of 40 items, only the 8 set by CB_SETMINVISIBLE are shown.
  EXPECT_EQ(c.Height(), 8 * int(Send(CB_GETITEMHEIGHT, 0)));
  Key(VK_ESCAPE);
  // With room below it opens below.
  SetWindowPos(Top, nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ClickButton();
  GetWindowRect(Combo, &combo);
  EXPECT_EQ(ListRect().Top, combo.Bottom);
}

TEST_F(ComboBox, ClosedHeightFollowsTheSelectionField) {
  MakeCombo(CBS_DROPDOWNLIST, 3);
  TRect w;
  GetWindowRect(Combo, &w);
  EXPECT_EQ(w.Height(), 21);  // Tahoma 8 pt at 96 DPI
  EXPECT_EQ(Send(CB_GETITEMHEIGHT, WPARAM(-1)), 15);
  EXPECT_EQ(Send(CB_SETITEMHEIGHT, WPARAM(-1), 30), 0);
  GetWindowRect(Combo, &w);
  // The closed window is the field height plus 6: 15 + 6 = 21 before the change and 30 + 6 = 36
  // after it.
  EXPECT_EQ(w.Height(), 36);
  // A move with a size keeps the closed height.
  MoveWindow(Combo, 10, 10, 150, 200, true);
  GetWindowRect(Combo, &w);
  EXPECT_EQ(w.Height(), 36);
  EXPECT_EQ(w.Width(), 150);
}

TEST_F(ComboBox, OwnerDrawMeasuresTheFieldAndEachItemAndDrawsAsTheCombo) {
  MakeCombo(CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS, 3);
  // At least four measure requests are expected: one for the field and one for each of the 3
  // items.
  ASSERT_GE(Measures.size(), 4u);
  EXPECT_EQ(Measures[0].itemID, UINT(-1));
  for (const MEASUREITEMSTRUCT& m : Measures) {
    EXPECT_EQ(m.CtlType, ODT_COMBOBOX);
    EXPECT_EQ(m.CtlID, 9u);
  }
  // Items are measured in index order after the field: entry 1 is item 0 and entry 3 is item 2.
  EXPECT_EQ(Measures[1].itemID, 0u);
  EXPECT_EQ(Measures[3].itemID, 2u);
  // These heights come from the parent's handler: 24 for the field, 18 + 1 and 18 + 2 for items 1
  // and 2.
  EXPECT_EQ(Send(CB_GETITEMHEIGHT, WPARAM(-1)), 24);
  EXPECT_EQ(Send(CB_GETITEMHEIGHT, 1), 19);
  EXPECT_EQ(Send(CB_GETITEMHEIGHT, 2), 20);
  Send(CB_SETCURSEL, 1);
  // Forces a repaint, so the latest draw request is the field showing the selected item.
  InvalidateRect(Combo, nullptr, true);
  Pump();
  // The field: the selected item, focused, in the combo's edit position.
  ASSERT_FALSE(Draws.empty());
  const DRAWITEMSTRUCT& f = Draws.back();
  EXPECT_EQ(f.CtlType, ODT_COMBOBOX);
  EXPECT_EQ(f.hwndItem, Combo);
  EXPECT_EQ(f.itemID, 1u);
  EXPECT_TRUE(f.itemState & ODS_COMBOBOXEDIT);
  EXPECT_TRUE(f.itemState & ODS_SELECTED);
  EXPECT_TRUE(f.itemState & ODS_FOCUS);
  EXPECT_EQ(f.rcItem, Info().rcItem);
  // The open list's items, the selected one marked, each at its own height.
  Draws.clear();
  ClickButton();
  Pump();
  std::vector<DRAWITEMSTRUCT> items;
  // Opening may also redraw the field, so field draws are filtered out to leave only the list's
  // items.
  for (const DRAWITEMSTRUCT& d : Draws)
    if (!(d.itemState & ODS_COMBOBOXEDIT)) items.push_back(d);
  ASSERT_EQ(items.size(), 3u);
  for (const DRAWITEMSTRUCT& d : items) {
    EXPECT_EQ(d.CtlType, ODT_COMBOBOX);
    EXPECT_EQ(d.CtlID, 9u);
    EXPECT_EQ(d.hwndItem, Combo);
    EXPECT_EQ(bool(d.itemState & ODS_SELECTED), d.itemID == 1u);
    // Each item is drawn at the height measured for it: 18, 19 or 20.
    EXPECT_EQ(d.rcItem.Height(), 18 + int(d.itemID) % 3);
  }
  // A WM_DRAWITEM for the combo itself is answered as its own item (by the owner here).
  Draws.clear();
  HDC dc = GetDC(Combo);
  DRAWITEMSTRUCT d;
  d.CtlType = ODT_COMBOBOX;
  d.CtlID = 9;
  d.itemID = 2;
  d.hwndItem = Combo;
  d.hDC = dc;
  d.rcItem = TRect(3, 3, 50, 20);
  // Sent straight to the combo; the only draw that may be recorded is the one the combo hands on
  // to its owner.
  Send(WM_DRAWITEM, 9, reinterpret_cast<LPARAM>(&d));
  ReleaseDC(Combo, dc);
  ASSERT_EQ(Draws.size(), 1u);
  EXPECT_EQ(Draws[0].itemID, 2u);
}

TEST_F(ComboBox, TheStandardFieldPaintsTheSelectedItemHighlightedWhenFocused) {
  MakeCombo(CBS_DROPDOWNLIST, 3);
  Send(CB_SETCURSEL, 0);
  InvalidateRect(Combo, nullptr, true);
  Pump();
  TRect f = Info().rcItem;
  // Aims 4 px inside the field's right edge, at its vertical middle, then converts to parent
  // coordinates because PixelAt reads the parent.
  TPoint in = ScreenOf(Combo, TPoint(f.Right - 4, f.Top + f.Height() / 2));
  ScreenToClient(Top, &in);
  COLORREF hl = GetSysColor(COLOR_HIGHLIGHT);
  // COLORREF keeps red in the low byte, while PixelAt reports 0xRRGGBB, so the bytes are
  // reordered.
  std::uint32_t want = (GetRValue(hl) << 16) | (GetGValue(hl) << 8) | GetBValue(hl);
  EXPECT_EQ(PixelAt(Top, in.X, in.Y), want);
  // Moving focus to the parent makes the field repaint in the window colour, without the
  // highlight.
  SetFocus(Top);
  Pump();
  COLORREF wc = GetSysColor(COLOR_WINDOW);
  EXPECT_EQ(PixelAt(Top, in.X, in.Y), std::uint32_t((GetRValue(wc) << 16) | (GetGValue(wc) << 8) | GetBValue(wc)));
}

// A simple combo's list is a child with a border and a scroll bar; repainting the combo alone
// must not paint its face colour over that frame.
TEST_F(ComboBox, RepaintingASimpleComboKeepsItsListsFrameAndScrollBar) {
  // Thirty items overflow the simple combo's list, so its scroll bar shows.
  MakeCombo(CBS_SIMPLE, 30);
  COMBOBOXINFO ci = Info();
  TRect lr;
  GetWindowRect(ci.hwndList, &lr);
  // Converts the top-left and bottom-right corners of the rectangle to parent coordinates in
  // place.
  ScreenToClient(Top, reinterpret_cast<TPoint*>(&lr.Left));
  ScreenToClient(Top, reinterpret_cast<TPoint*>(&lr.Right));
  auto face = [] {
    COLORREF c = GetSysColor(COLOR_3DFACE);
    return std::uint32_t((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
  }();
  const int midY = (lr.Top + lr.Bottom) / 2;
  const std::uint32_t border = PixelAt(Top, lr.Left, midY);
  // Samples the middle of the scroll bar's top arrow: half an arrow width in from the right edge
  // and half an arrow height down from the top.
  const std::uint32_t bar = PixelAt(Top, lr.Right - 1 - GetSystemMetrics(SM_CXVSCROLL) / 2, lr.Top + 1 +
                                                                                       GetSystemMetrics(SM_CYVSCROLL) / 2);
  // The border must differ from the face colour, or painting the face over it could not be
  // detected.
  ASSERT_NE(border, face);
  InvalidateRect(Combo, nullptr, true);
  Pump();
  EXPECT_EQ(PixelAt(Top, lr.Left, midY), border);
  EXPECT_EQ(PixelAt(Top, lr.Left, lr.Bottom - 1), border);
  EXPECT_EQ(PixelAt(Top, lr.Right - 1 - GetSystemMetrics(SM_CXVSCROLL) / 2,
                    lr.Top + 1 + GetSystemMetrics(SM_CYVSCROLL) / 2),
            bar);
}

TEST_F(ComboBox, TheListIsCreatedBeforeTheEditAndBothAreAnnounced) {
  std::vector<std::pair<WORD, HWND>> seen;
  Top = MakeWindow(WS_POPUP | WS_VISIBLE, TRect(0, 0, 300, 200));
  // The combo's children are announced up the chain to the parent, before the combo itself.
  HWND combo = CreateWindowExW(0, u"COMBOBOX", u"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, 10, 10, 150, 150, Top,
                               ChildId(3), nullptr, nullptr);
  ASSERT_NE(combo, nullptr);
  COMBOBOXINFO info;
  ASSERT_TRUE(GetComboBoxInfo(combo, &info));
  // Keeps only the parent's WM_PARENTNOTIFY messages that announce a child's WM_CREATE, in the
  // order they were logged.
  for (const Logged& l : Log())
    if (l.Hwnd == Top && l.Msg == WM_PARENTNOTIFY && LOWORD(l.WParam) == WM_CREATE)
      seen.push_back({LOWORD(l.WParam), reinterpret_cast<HWND>(l.LParam)});
  ASSERT_EQ(seen.size(), 3u);  // the list, the edit, the combo itself
  EXPECT_EQ(seen[0].second, info.hwndList);
  EXPECT_EQ(seen[1].second, info.hwndItem);
  EXPECT_EQ(seen[2].second, combo);
  EXPECT_EQ(GetClassName(info.hwndList), u"ComboLBox");
  EXPECT_EQ(GetClassName(info.hwndItem), u"EDIT");
}

TEST_F(ComboBox, BadIndexesGiveCbErrAndChangeNothing) {
  MakeCombo(CBS_DROPDOWNLIST, 3);
  Send(CB_SETCURSEL, 1);
  Char buf[32] = {};
  // Index 3 equals the item count, so it is out of range, as is -7.
  EXPECT_EQ(Send(CB_SETCURSEL, 3), CB_ERR);
  EXPECT_EQ(Send(CB_SETCURSEL, WPARAM(-7)), CB_ERR);
  EXPECT_EQ(Send(CB_GETCURSEL), 1);
  EXPECT_EQ(Send(CB_GETLBTEXT, 3, reinterpret_cast<LPARAM>(buf)), CB_ERR);
  // A null buffer is refused, even for a valid index.
  EXPECT_EQ(Send(CB_GETLBTEXT, 0, 0), CB_ERR);
  EXPECT_EQ(Send(CB_GETLBTEXTLEN, WPARAM(-1)), CB_ERR);
  EXPECT_EQ(Send(CB_DELETESTRING, 99), CB_ERR);
  EXPECT_EQ(Send(CB_INSERTSTRING, 9, reinterpret_cast<LPARAM>(u"x")), CB_ERR);
  EXPECT_EQ(Send(CB_GETITEMDATA, 5), CB_ERR);
  EXPECT_EQ(Send(CB_SETITEMDATA, 5, 1), CB_ERR);
  EXPECT_EQ(Send(CB_SETTOPINDEX, WPARAM(-1)), CB_ERR);
  // A field height of 0 is refused, and so is a negative item height.
  EXPECT_EQ(Send(CB_SETITEMHEIGHT, WPARAM(-1), 0), CB_ERR);
  EXPECT_EQ(Send(CB_SETITEMHEIGHT, 0, -4), CB_ERR);
  EXPECT_EQ(Send(CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(u"none")), CB_ERR);
  EXPECT_EQ(Send(CB_SELECTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(u"none")), CB_ERR);
  EXPECT_EQ(Send(CB_GETEDITSEL), CB_ERR);  // no edit in a drop-down list
  EXPECT_EQ(Send(CB_LIMITTEXT, 4), CB_ERR);
  EXPECT_EQ(Send(CB_GETCOUNT), 3);
  EXPECT_EQ(Send(CB_GETCURSEL), 1);
  // In a drop-down list, the text must name an existing item.
  EXPECT_EQ(Send(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"not an item")), CB_ERR);
  // The search ignores case: "item c" selects index 2.
  EXPECT_EQ(Send(CB_SELECTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(u"item c")), 2);
  COMBOBOXINFO wrong;
  // A wrong cbSize is refused, as is a window that is not a combo.
  wrong.cbSize = 3;
  EXPECT_FALSE(Send(CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&wrong)));
  EXPECT_FALSE(GetComboBoxInfo(Top, &wrong));
  // An empty list opens and closes with keys without a selection appearing.
  Send(CB_RESETCONTENT);
  // With no items, Down, F4 and Return leave the selection at CB_ERR.
  Key(VK_DOWN);
  EXPECT_EQ(Send(CB_GETCURSEL), CB_ERR);
  Key(VK_F4);
  Key(VK_RETURN);
  EXPECT_EQ(Send(CB_GETCURSEL), CB_ERR);
}

TEST_F(ComboBox, AParentMayDestroyTheComboInsideAnyNotification) {
  // Each round destroys the combo in response to a different notification, then tears down its
  // parent before the next round.
  for (WORD code : {CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE, CBN_SELENDCANCEL}) {
    SCOPED_TRACE(code);
    MakeCombo(CBS_DROPDOWNLIST, 4);
    // Combo is set to null before DestroyWindow, so the parent's filter ignores any later commands
    // and the code below sees that the combo is gone.
    OnNote = [this, code](WORD c) {
      if (c == code && Combo) {
        HWND h = Combo;
        Combo = nullptr;
        DestroyWindow(h);
      }
    };
    ClickButton();
    // If the combo was destroyed on CBN_DROPDOWN, there is nothing left to click.
    if (Combo) {
      TPoint p = ItemPoint(2);
      Headless().InjectMouseMove(p.X, p.Y);
      Pump();
      // Escape produces CBN_SELENDCANCEL; a click on an item produces CBN_SELENDOK, CBN_CLOSEUP
      // and CBN_SELCHANGE.
      if (code == CBN_SELENDCANCEL) Key(VK_ESCAPE);
      else Headless().InjectClick(p.X, p.Y);
      Pump();
    }
    EXPECT_EQ(Combo, nullptr);
    // Destroying the combo mid-notification must not leave the mouse captured.
    EXPECT_EQ(GetCapture(), nullptr);
    // The hook is cleared before the parent is destroyed, so it cannot run again this round.
    OnNote = nullptr;
    DestroyWindow(Top);
    Pump();
    Notes.clear();
  }
}
