// Window classes by name and by atom, the last error of failing class and window calls, and
// what a creation hook sees of the window being made.
#include <cstdint>

#include "host/gdi/LastError.h"
#include "host/win/PlatformFacts.h"
#include "host/win/ctl/Edit.h"
#include "host/win/ctl/ListBox.h"
#include "tests/win/WinTestUtil.h"

using namespace vcl;
using namespace vcl::wintest;

namespace {

class Classes : public WinTest {};

// The error a call left, and a fresh marker for the next one.
DWORD TakeError() {
  DWORD e = GetLastError();
  SetLastError(0xBEEF);
  return e;
}

TEST_F(Classes, AnAtomStandsForTheClassNameEverywhere) {
  WNDCLASSEXW wc;
  wc.lpfnWndProc = CALLBACK_LogProc;
  wc.lpszClassName = u"AtomClass";
  wc.cbWndExtra = 8;
  const ATOM atom = RegisterClassExW(&wc);
  ASSERT_NE(atom, 0);

  WNDCLASSEXW info;
  ASSERT_TRUE(GetClassInfoExW(nullptr, MAKEINTATOM(atom), &info));
  EXPECT_EQ(String(info.lpszClassName), u"AtomClass");
  EXPECT_EQ(info.cbWndExtra, 8);

  HWND h = CreateWindowExW(0, MAKEINTATOM(atom), u"by atom", WS_POPUP, 0, 0, 50, 50, nullptr,
                           nullptr, nullptr, nullptr);
  ASSERT_TRUE(h);
  EXPECT_EQ(GetClassName(h), u"AtomClass");
  EXPECT_EQ(GetClassLongPtrW(h, GCW_ATOM), atom);
  EXPECT_EQ(FindWindowW(MAKEINTATOM(atom), u"by atom"), h);
  EXPECT_EQ(FindWindowW(u"atomclass", nullptr), h);

  SetLastError(0xBEEF);
  EXPECT_FALSE(UnregisterClassW(MAKEINTATOM(atom), nullptr));
  EXPECT_EQ(TakeError(), ERROR_CLASS_HAS_WINDOWS);
  DestroyWindow(h);
  EXPECT_TRUE(UnregisterClassW(MAKEINTATOM(atom), nullptr));
  EXPECT_EQ(TakeError(), 0xBEEFu);  // success leaves the code alone
  EXPECT_FALSE(GetClassInfoExW(nullptr, MAKEINTATOM(atom), &info));
  EXPECT_EQ(TakeError(), ERROR_CLASS_DOES_NOT_EXIST);
  EXPECT_FALSE(CreateWindowExW(0, MAKEINTATOM(atom), nullptr, WS_POPUP, 0, 0, 5, 5, nullptr,
                               nullptr, nullptr, nullptr));
  EXPECT_EQ(TakeError(), ERROR_CANNOT_FIND_WND_CLASS);
}

TEST_F(Classes, FailingCallsLeaveTheCodeWin32Leaves) {
  SetLastError(0xBEEF);
  WNDCLASSEXW wc;
  wc.lpfnWndProc = CALLBACK_LogProc;
  wc.lpszClassName = TestClass();
  EXPECT_EQ(RegisterClassExW(&wc), 0);
  EXPECT_EQ(TakeError(), ERROR_CLASS_ALREADY_EXISTS);

  // A child without a parent, and a parent that is gone.
  EXPECT_FALSE(MakeWindow(WS_CHILD, TRect(0, 0, 5, 5)));
  EXPECT_EQ(TakeError(), ERROR_TLW_WITH_WSCHILD);
  HWND gone = MakeWindow(WS_POPUP, TRect(0, 0, 5, 5));
  ASSERT_TRUE(DestroyWindow(gone));
  EXPECT_FALSE(MakeWindow(WS_CHILD, TRect(0, 0, 5, 5), gone));
  EXPECT_EQ(TakeError(), ERROR_INVALID_WINDOW_HANDLE);

  // Null and stale windows alike; the desktop cannot be destroyed.
  TRect r;
  WINDOWINFO wi;
  for (HWND bad : {HWND(nullptr), gone}) {
    EXPECT_FALSE(GetWindowInfo(bad, &wi));
    EXPECT_EQ(TakeError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_FALSE(DestroyWindow(bad));
    EXPECT_EQ(TakeError(), ERROR_INVALID_WINDOW_HANDLE);
  }
  EXPECT_FALSE(DestroyWindow(GetDesktopWindow()));
  EXPECT_EQ(TakeError(), ERROR_ACCESS_DENIED);

  // Extra bytes: the last whole slot is in range, one byte further is not.
  HWND h = MakeWindow(WS_POPUP, TRect(0, 0, 5, 5));  // 16 extra bytes
  EXPECT_EQ(SetWindowLongPtrW(h, 8, 42), 0);
  EXPECT_EQ(TakeError(), 0xBEEFu);
  EXPECT_EQ(GetWindowLongPtrW(h, 8), 42);
  for (int index : {9, -100}) {
    EXPECT_EQ(SetWindowLongPtrW(h, index, 1), 0);
    EXPECT_EQ(TakeError(), ERROR_INVALID_INDEX) << index;
  }
  EXPECT_EQ(GetClassLongPtrW(h, 0), 0u);  // the class has no extra bytes
  EXPECT_EQ(TakeError(), ERROR_INVALID_INDEX);
  EXPECT_TRUE(GetWindowRect(h, &r));
  EXPECT_EQ(TakeError(), 0xBEEFu);
}

// During HCBT_CREATEWND the window exists but stands nowhere in the z-order, has the style its
// creator asked for (without WS_VISIBLE) and the hook is told HWND_TOP; where the hook puts it,
// it goes.
TEST_F(Classes, TheCreationHookSeesTheWindowBeforeItEntersTheZOrder) {
  struct Seen {
    HWND InsertAfter = nullptr;
    LONG_PTR Style = 0;
    HWND Parent = nullptr, Next = nullptr, FirstChild = nullptr;
    WORD CreatorVersion = 0;
  };
  static Seen seen;
  static HWND moveBelow = nullptr;
  static HHOOK hook = nullptr;
  hook = SetWindowsHookExW(
      WH_CBT,
      [](int code, WPARAM wp, LPARAM lp) -> LRESULT {
        if (code == HCBT_CREATEWND) {
          auto* h = reinterpret_cast<HWND>(wp);
          auto* c = reinterpret_cast<CBT_CREATEWNDW*>(lp);
          seen.InsertAfter = c->hwndInsertAfter;
          seen.Style = GetWindowLongPtrW(h, GWL_STYLE);
          seen.Parent = GetAncestor(h, GA_PARENT);
          seen.Next = GetWindow(h, GW_HWNDNEXT);
          seen.FirstChild = GetWindow(seen.Parent, GW_CHILD);
          WINDOWINFO wi;
          if (GetWindowInfo(h, &wi)) seen.CreatorVersion = wi.wCreatorVersion;
          if (moveBelow) c->hwndInsertAfter = moveBelow;
        }
        return CallNextHookEx(hook, code, wp, lp);
      },
      nullptr, 0);
  ASSERT_TRUE(hook);

  HWND parent = MakeWindow(WS_POPUP, TRect(0, 0, 200, 200));
  HWND first = MakeWindow(WS_CHILD, TRect(0, 0, 10, 10), parent);
  HWND second = MakeWindow(WS_CHILD | WS_VISIBLE, TRect(0, 0, 10, 10), parent);
  EXPECT_EQ(seen.InsertAfter, HWND_TOP);
  EXPECT_EQ(seen.Style, LONG_PTR(WS_CHILD));
  EXPECT_EQ(seen.Parent, parent);
  EXPECT_EQ(seen.Next, nullptr);
  EXPECT_EQ(seen.FirstChild, first);  // only the one made before
  EXPECT_EQ(seen.CreatorVersion, WORD((EmulatedWindowsVersion().Major << 8) | EmulatedWindowsVersion().Minor));
  // Left alone, children stand in the order they were made.
  EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);

  // A top-level window gains WS_CLIPSIBLINGS (and an overlapped one its caption) only after.
  seen = {};
  HWND top = MakeWindow(WS_OVERLAPPED, TRect(0, 0, 100, 100));
  EXPECT_EQ(seen.Style, LONG_PTR(WS_OVERLAPPED));
  EXPECT_EQ(GetWindowLongPtrW(top, GWL_STYLE) & (WS_CLIPSIBLINGS | WS_CAPTION),
            LONG_PTR(WS_CLIPSIBLINGS | WS_CAPTION));

  // The hook places the next child below the first one.
  moveBelow = first;
  HWND third = MakeWindow(WS_CHILD, TRect(0, 0, 10, 10), parent);
  moveBelow = nullptr;
  EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), third);
  EXPECT_EQ(GetWindow(third, GW_HWNDNEXT), second);
  UnhookWindowsHookEx(hook);
}


// The frame from the outside in, at 100 %: the outer edge (a line for a static edge alone, two
// pixels for dialog, modal and sizing frames), the sizing band with the padded border (from
// Vista) and the line of WS_BORDER or a dialog frame; a client edge inside.
TEST_F(Classes, FramesFollowTheRulesOfEachStyleCombination) {
  struct Case {
    const char* Name;
    DWORD Style, ExStyle;
    int Side;  // each side but the top
  };
  const Case cases[] = {
      {"dialog frame", WS_DLGFRAME, 0, 3},
      {"sizing without a border", WS_THICKFRAME, 0, 7},
      {"sizing with a border", WS_THICKFRAME | WS_BORDER, 0, 8},
      {"static edge", 0, WS_EX_STATICEDGE, 1},
      {"static edge and dialog frame", WS_DLGFRAME, WS_EX_STATICEDGE, 2},
      {"static edge and modal frame", 0, WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME, 3},
      {"modal frame", 0, WS_EX_DLGMODALFRAME, 3},
      {"client edge in a border", WS_BORDER, WS_EX_CLIENTEDGE, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TRect r(100, 100, 200, 200);
    ASSERT_TRUE(AdjustWindowRectExForDpi(&r, c.Style, false, c.ExStyle, 96));
    EXPECT_EQ(r, TRect(100 - c.Side, 100 - c.Side, 200 + c.Side, 200 + c.Side));
  }
  // Before Vista there is no padded border.
  SetEmulatedWindowsVersion(wrWindowsXP);
  TRect r(0, 0, 100, 100);
  AdjustWindowRectExForDpi(&r, WS_THICKFRAME | WS_BORDER, false, 0, 96);
  SetEmulatedWindowsVersion(wrWindows10);
  EXPECT_EQ(r.Left, -4);
}


// A list's selection mode is the one it was created with; a fresh multiple-selection list
// answers its caret (the first item) as its current selection.
TEST_F(Classes, AListBoxKeepsTheSelectionModeItWasCreatedWith) {
  HWND parent = MakeWindow(WS_POPUP | WS_VISIBLE, TRect(0, 0, 200, 200));
  auto make = [&](DWORD style) {
    HWND list = CreateWindowExW(0, u"LISTBOX", nullptr, WS_CHILD | WS_VISIBLE | style, 0, 0,
                                100, 100, parent, nullptr, nullptr, nullptr);
    for (const Char* t : {u"a", u"b", u"c"})
      SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    return list;
  };
  HWND multi = make(LBS_MULTIPLESEL);
  EXPECT_EQ(SendMessageW(multi, LB_GETCURSEL, 0, 0), 0);
  SetWindowLongW(multi, GWL_STYLE, GetWindowLongW(multi, GWL_STYLE) & ~LBS_MULTIPLESEL);
  EXPECT_EQ(SendMessageW(multi, LB_SETSEL, 1, 2), 0);  // still a multiple-selection list
  EXPECT_EQ(SendMessageW(multi, LB_SETSEL, 1, 0), 0);
  EXPECT_EQ(SendMessageW(multi, LB_GETSELCOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessageW(multi, LB_SETCURSEL, 1, 0), LB_ERR);

  HWND single = make(0);
  EXPECT_EQ(SendMessageW(single, LB_GETCURSEL, 0, 0), LB_ERR);
  SetWindowLongW(single, GWL_STYLE, GetWindowLongW(single, GWL_STYLE) | LBS_EXTENDEDSEL);
  EXPECT_EQ(SendMessageW(single, LB_SETSEL, 1, 1), LB_ERR);  // still a single-selection list
  EXPECT_EQ(SendMessageW(single, LB_SETCURSEL, 2, 0), 2);
  EXPECT_EQ(SendMessageW(single, LB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(GetListBoxInfo(single), 0u);
  HWND columns = make(LBS_MULTICOLUMN);
  EXPECT_EQ(GetListBoxInfo(columns), DWORD(100 / SendMessageW(columns, LB_GETITEMHEIGHT, 0, 0)));

  // A typed character is answered as handled.
  HWND edit = CreateWindowExW(0, u"EDIT", nullptr, WS_CHILD | WS_VISIBLE, 0, 120, 100, 20, parent,
                              nullptr, nullptr, nullptr);
  EXPECT_EQ(SendMessageW(edit, WM_CHAR, u'x', 0), 1);
  EXPECT_EQ(GetWindowText(edit), u"x");
}


// A window's two bars get their information together, at the first use of either or through
// SB_BOTH.
TEST_F(Classes, ScrollBarsGetTheirInformationTogether) {
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  HWND a = MakeWindow(WS_POPUP, TRect(0, 0, 100, 100));
  ASSERT_FALSE(GetScrollInfo(a, SB_HORZ, &si));
  EXPECT_EQ(SetScrollPos(a, SB_VERT, 5, false), 0);
  ASSERT_TRUE(GetScrollInfo(a, SB_HORZ, &si));
  EXPECT_EQ(si.nMax, 100);
  EXPECT_EQ(si.nPos, 0);
  for (bool viaShow : {false, true}) {
    HWND b = MakeWindow(WS_POPUP, TRect(0, 0, 100, 100));
    SCROLLINFO none;
    none.fMask = SIF_POS;
    if (viaShow) EXPECT_TRUE(ShowScrollBar(b, SB_BOTH, false));
    else EXPECT_EQ(SetScrollInfo(b, SB_BOTH, &none, false), 0);
    EXPECT_TRUE(GetScrollInfo(b, SB_HORZ, &si)) << viaShow;
    EXPECT_TRUE(GetScrollInfo(b, SB_VERT, &si)) << viaShow;
  }
}

}  // namespace
