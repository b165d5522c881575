// The edit's answers as Win32 gives them: whom an owned pop-up edit notifies, a single line
// without ES_AUTOHSCROLL and lines without ES_AUTOVSCROLL refusing what does not fit, and margins
// moving a formatting rectangle.
#include "host/win/ctl/Edit.h"
#include "tests/win/WinTestUtil.h"

using namespace vcl;
using namespace vcl::wintest;

namespace {

// EditAnswers builds one visible pop-up, Top, whose handler comes from Recorder(); tests hang
// edits and panels under it and then ask Count which window received which notification code.
class EditAnswers : public WinTest {
 protected:
  HWND Top = nullptr;
  // Filled in arrival order by every window built with Recorder(), so several windows share this
  // list and Count tells them apart by the stored receiver handle.
  std::vector<std::pair<HWND, WORD>> Notes;  // (receiver, code)
  Handler Recorder() {
    // Records the receiver and HIWORD(wParam), the notification code, and returns false so the
    // test handles nothing itself.
    return [this](HWND h, UINT m, WPARAM wp, LPARAM, LRESULT&) {
      if (m == WM_COMMAND) Notes.emplace_back(h, HIWORD(wp));
      return false;
    };
  }
  void SetUp() override {
    WinTest::SetUp();
    Top = MakeWindow(WS_POPUP | WS_VISIBLE, TRect(0, 0, 400, 300), nullptr, 0, Recorder());
  }
  // For a WS_CHILD edit the hMenu slot carries control id 7; a pop-up edit gets nullptr there,
  // because for a non-child window that slot would be read as a menu handle.
  HWND MakeEdit(DWORD style, HWND parent, TRect r = TRect(10, 10, 110, 34)) {
    HWND e = CreateWindowExW(0, u"EDIT", u"", style, r.Left, r.Top, r.Width(), r.Height(), parent,
                             (style & WS_CHILD) ? ChildId(7) : nullptr, nullptr, nullptr);
    // The tests measure text with DEFAULT_GUI_FONT selected into a DC, so the edit must lay out
    // with that same font for the widths to match.
    SendMessageW(e, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
    return e;
  }
  int Count(HWND to, WORD code) const {
    int n = 0;
    // The bool adds as 0 or 1, so only entries whose receiver and code both match are counted.
    for (const auto& [h, c] : Notes) n += h == to && c == code;
    return n;
  }
};

// The pop-up edit is created with the panel as its parent window, yet Win32 makes the top-level
// window its owner; the notifications must still reach the panel.
TEST_F(EditAnswers, AnOwnedPopUpEditNotifiesTheWindowItWasCreatedFor) {
  HWND panel = MakeWindow(WS_CHILD | WS_VISIBLE, TRect(0, 0, 200, 200), Top, 0, Recorder(), nullptr, 3);
  HWND popup = MakeEdit(WS_POPUP | WS_VISIBLE | ES_AUTOHSCROLL, panel);
  ASSERT_TRUE(popup);
  EXPECT_EQ(GetWindow(popup, GW_OWNER), Top);  // the owner is the top-level window
  SendMessageW(popup, WM_CHAR, 'x', 1);
  EXPECT_EQ(Count(panel, EN_UPDATE), 1);
  EXPECT_EQ(Count(panel, EN_CHANGE), 1);
  // Top owns the edit but gets no EN_CHANGE: one character gave exactly one EN_UPDATE and one
  // EN_CHANGE, both to the panel.
  EXPECT_EQ(Count(Top, EN_CHANGE), 0);
  // A limit of 1 is already filled by 'x', so 'y' is refused and the refusal is told to the panel
  // as EN_MAXTEXT.
  SendMessageW(popup, EM_SETLIMITTEXT, 1, 0);
  SendMessageW(popup, WM_CHAR, 'y', 1);
  EXPECT_EQ(Count(panel, EN_MAXTEXT), 1);
}

TEST_F(EditAnswers, WithoutAutoHScrollALineTakesOnlyWhatFits) {
  HWND fixed = MakeEdit(WS_CHILD | WS_VISIBLE, Top);
  HWND scrolls = MakeEdit(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, Top, TRect(10, 50, 110, 74));
  // Both edits are 100 pixels wide, too narrow for 60 'W's; only the ES_AUTOHSCROLL one may scroll
  // to take them all.
  for (int i = 0; i < 60; ++i) {
    SendMessageW(fixed, WM_CHAR, 'W', 1);
    SendMessageW(scrolls, WM_CHAR, 'W', 1);
  }
  const String kept = GetWindowText(fixed);
  EXPECT_GT(kept.size(), 3u);
  EXPECT_LT(kept.size(), 60u);
  EXPECT_EQ(GetWindowTextLengthW(scrolls), 60);
  // Each refused character sends one EN_MAXTEXT to Top; if 12 characters were kept, 48
  // notifications are expected.
  EXPECT_EQ(Count(Top, EN_MAXTEXT), 60 - int(kept.size()));
  TRect fr;
  SendMessageW(fixed, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&fr));
  HDC dc = GetDC(fixed);
  SelectObject(dc, reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
  TSize all, more;
  // The kept text must fit the formatting rectangle while one more 'W' would not, so the edit
  // stops at the last character that fits.
  GetTextExtentPoint32W(dc, kept.c_str(), int(kept.size()), &all);
  const String plusOne = kept + u"W";
  GetTextExtentPoint32W(dc, plusOne.c_str(), int(plusOne.size()), &more);
  ReleaseDC(fixed, dc);
  EXPECT_LE(all.cx, fr.Width());
  EXPECT_GT(more.cx, fr.Width());
  // Pasting a long text keeps the start that fits.
  SetWindowTextW(fixed, u"");
  // A single 60-character EM_REPLACESEL into the emptied edit must keep the same prefix that
  // typing one character at a time kept.
  SendMessageW(fixed, EM_REPLACESEL, true, reinterpret_cast<LPARAM>(String(60, u'W').c_str()));
  EXPECT_EQ(GetWindowText(fixed), kept);
}

TEST_F(EditAnswers, MarginsMoveTheFormattingRectangleTheyApplyTo) {
  HWND e = MakeEdit(WS_CHILD | WS_VISIBLE | ES_MULTILINE, Top, TRect(10, 10, 210, 110));
  // Zero margins first, so the rectangle set next is taken exactly as given before the margin
  // changes below.
  SendMessageW(e, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
  TRect set(10, 5, 150, 60), got;
  SendMessageW(e, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&set));
  // A left margin of 6 set after the rectangle shifts only its left side: 10 + 6 = 16, while top,
  // right and bottom stay.
  SendMessageW(e, EM_SETMARGINS, EC_LEFTMARGIN, MAKELONG(6, 0));
  SendMessageW(e, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&got));
  EXPECT_EQ(got, TRect(16, 5, 150, 60));  // the rectangle set stays; only its left side moves
  // EC_USEFONTINFO derives the right margin from the font; EM_GETMARGINS returns it in the high
  // word and the left margin in the low word.
  SendMessageW(e, EM_SETMARGINS, EC_RIGHTMARGIN, MAKELONG(0, EC_USEFONTINFO));
  const int fontMargin = HIWORD(SendMessageW(e, EM_GETMARGINS, 0, 0));
  EXPECT_GT(fontMargin, 0);
  EXPECT_EQ(LOWORD(SendMessageW(e, EM_GETMARGINS, 0, 0)), 6);  // the other side kept
  SendMessageW(e, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&got));
  EXPECT_EQ(got, TRect(16, 5, 150 - fontMargin, 60));

  // A plain border keeps its width and one pixel more clear.
  HWND bordered = MakeEdit(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE, Top, TRect(10, 120, 210, 220));
  SendMessageW(bordered, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
  TRect inner(0, 0, 150, 60);
  SendMessageW(bordered, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&inner));
  SendMessageW(bordered, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&got));
  // With WS_BORDER the rectangle set as (0, 0, 150, 60) is inset by the border width plus one;
  // with one-pixel borders it reads back as (2, 2, 148, 58).
  const int bw = GetSystemMetrics(SM_CXBORDER) + 1, bh = GetSystemMetrics(SM_CYBORDER) + 1;
  EXPECT_EQ(got, TRect(bw, bh, 150 - bw, 60 - bh));
}

}  // namespace

// A multi-line edit without ES_AUTOVSCROLL stops taking line breaks once its visible rows are
// full, while the ES_AUTOVSCROLL one keeps them all.
TEST_F(EditAnswers, WithoutAutoVScrollLinesStopAtTheBottom) {
  HWND fixed = MakeEdit(WS_CHILD | WS_VISIBLE | ES_MULTILINE, Top, TRect(10, 10, 110, 60));
  HWND scrolls = MakeEdit(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL, Top, TRect(10, 70, 110, 120));
  TRect fr;
  SendMessageW(fixed, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&fr));
  HDC dc = GetDC(fixed);
  SelectObject(dc, reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
  TEXTMETRICW tm;
  GetTextMetricsW(dc, &tm);
  ReleaseDC(fixed, dc);
  // Only whole rows count; for example a rectangle 42 high with a 13-pixel font gives 42 / 13 = 3
  // rows.
  const int rows = fr.Height() / tm.tmHeight;
  ASSERT_GE(rows, 2);
  // Each round types 'a' and then Enter into both edits, so 8 rounds give 8 breaks and the
  // scrolling edit ends with 9 lines.
  for (int i = 0; i < 8; ++i)
    for (HWND e : {fixed, scrolls})
      for (WPARAM c : {WPARAM('a'), WPARAM(VK_RETURN)}) SendMessageW(e, WM_CHAR, c, 1);
  EXPECT_EQ(SendMessageW(fixed, EM_GETLINECOUNT, 0, 0), rows);
  EXPECT_EQ(SendMessageW(scrolls, EM_GETLINECOUNT, 0, 0), 9);
  // The refused breaks were told; the last line still takes characters.
  EXPECT_EQ(Count(Top, EN_MAXTEXT), 8 - (rows - 1));
  SendMessageW(fixed, WM_CHAR, 'z', 1);
  EXPECT_EQ(GetWindowText(fixed).back(), u'z');
  // A pasted text keeps the lines that show, and a wrapped line counts as one.
  SetWindowTextW(fixed, u"");
  // Without ES_AUTOHSCROLL the 200 'W's wrap; the paste keeps only what fills the visible rows,
  // more than one character per row but fewer than 200.
  SendMessageW(fixed, EM_REPLACESEL, true, reinterpret_cast<LPARAM>(String(200, u'W').c_str()));
  EXPECT_EQ(SendMessageW(fixed, EM_GETLINECOUNT, 0, 0), rows);
  const size_t kept = GetWindowText(fixed).size();
  EXPECT_GT(kept, size_t(rows));
  EXPECT_LT(kept, 200u);
}
