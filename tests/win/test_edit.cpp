// The "EDIT" control: typing, selection, clipboard, undo, limits, password and read-only,
// surrogate pairs, mouse selection, multi-line wrap and scrolling, out-of-range messages,
// colours, a parent that destroys the edit inside a notification, the formatting rectangle
// of a single-line edit and the context menu.
#include "host/gdi/GdiDraw.h"
#include "host/gdi/GdiText.h"
#include "host/platform/headless/HeadlessBackend.h"
#include "host/win/ctl/Edit.h"
#include "host/win/ctl/Menus.h"
#include "tests/win/WinTestUtil.h"

using namespace vcl;
using namespace vcl::wintest;

namespace {

class Edit : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    Top = MakeWindow(WS_POPUP | WS_VISIBLE, TRect(100, 100, 500, 400));
  }
  void TearDown() override {
    for (int vk : {VK_CONTROL, VK_SHIFT}) Headless().InjectKey(std::uint16_t(vk), false);
    Headless().InjectMouseMove(1900, 1000);
    WinTest::TearDown();
  }
  HWND MakeEdit(DWORD style = 0, const Char* text = u"", TRect r = TRect(10, 10, 210, 34)) {
    HWND e = CreateWindowExW(0, u"EDIT", text, WS_CHILD | WS_VISIBLE | style, r.Left, r.Top,
                             r.Width(), r.Height(), Top, ChildId(7), nullptr, nullptr);
    SendMessageW(e, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
    SetFocus(e);
    Pump();
    return e;
  }
  static void Key(int vk) {
    Headless().InjectKey(std::uint16_t(vk), true);
    Headless().InjectKey(std::uint16_t(vk), false);
    Pump();
  }
  static void Hold(int vk, bool down) {
    Headless().InjectKey(std::uint16_t(vk), down);
    Pump();
  }
  static void Ctrl(int vk) {
    Hold(VK_CONTROL, true);
    Key(vk);
    Hold(VK_CONTROL, false);
  }
  // Letters, digits and spaces, typed as key presses with their characters.
  static void Type(const std::string& s) {
    for (char c : s) {
      int vk = c == ' ' ? VK_SPACE : std::toupper(static_cast<unsigned char>(c));
      Headless().InjectKey(std::uint16_t(vk), true);
      Headless().InjectText(std::string(1, c));
      Headless().InjectKey(std::uint16_t(vk), false);
    }
    Pump();
  }
  int Changes() const {
    int n = 0;
    for (const Logged& l : Log())
      if (l.Hwnd == Top && l.Msg == WM_COMMAND && HIWORD(l.WParam) == EN_CHANGE) ++n;
    return n;
  }
  static std::pair<int, int> Sel(HWND e) {
    DWORD a = 0, b = 0;
    SendMessageW(e, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    return {int(a), int(b)};
  }
  static void SetClip(const String& t) {
    OpenClipboard(nullptr);
    EmptyClipboard();
    HGLOBAL m = GlobalAlloc(GMEM_MOVEABLE, (t.size() + 1) * 2);
    auto* p = static_cast<Char*>(GlobalLock(m));
    std::copy(t.begin(), t.end(), p);
    p[t.size()] = 0;
    GlobalUnlock(m);
    SetClipboardData(CF_UNICODETEXT, m);
    CloseClipboard();
  }
  static String Clip() {
    OpenClipboard(nullptr);
    String t;
    if (HANDLE d = GetClipboardData(CF_UNICODETEXT)) t = static_cast<const Char*>(GlobalLock(d));
    CloseClipboard();
    return t;
  }
  HWND Top = nullptr;
};

}  // namespace

TEST_F(Edit, TypingSelectingAndUndoWithEveryChangeNotified) {
  HWND e = MakeEdit(ES_AUTOHSCROLL);
  Log().clear();
  Type("hello world");
  EXPECT_EQ(GetWindowText(e), u"hello world");
  EXPECT_EQ(Sel(e), std::make_pair(11, 11));
  EXPECT_EQ(Changes(), 11);
  EXPECT_TRUE(SendMessageW(e, EM_GETMODIFY, 0, 0));

  // Ctrl+Left moves by words; Shift extends; typing replaces the selection.
  Ctrl(VK_LEFT);
  EXPECT_EQ(Sel(e), std::make_pair(6, 6));
  Hold(VK_SHIFT, true);
  Key(VK_END);
  Hold(VK_SHIFT, false);
  EXPECT_EQ(Sel(e), std::make_pair(6, 11));
  Type("there");
  EXPECT_EQ(GetWindowText(e), u"hello there");
  // The whole typing run is one undo step; a second undo redoes it.
  EXPECT_TRUE(SendMessageW(e, EM_CANUNDO, 0, 0));
  Ctrl('Z');
  EXPECT_EQ(GetWindowText(e), u"hello world");
  Ctrl('Z');
  EXPECT_EQ(GetWindowText(e), u"hello there");
  // Ctrl+Backspace deletes the word before the caret.
  Headless().InjectKey(VK_CONTROL, true);
  Headless().InjectKey(VK_BACK, true);
  Headless().InjectKey(VK_BACK, false);
  Headless().InjectKey(VK_CONTROL, false);
  Pump();
  EXPECT_EQ(GetWindowText(e), u"hello ");
  // Up and Down leave a single-line caret where it is.
  SendMessageW(e, EM_SETSEL, 2, 2);
  Key(VK_UP);
  Key(VK_DOWN);
  EXPECT_EQ(Sel(e), std::make_pair(2, 2));
  // WM_SETTEXT is a change too and clears the undo step.
  Log().clear();
  SetWindowText(e, u"new");
  EXPECT_EQ(Changes(), 1);
  EXPECT_FALSE(SendMessageW(e, EM_CANUNDO, 0, 0));
  EXPECT_FALSE(SendMessageW(e, EM_GETMODIFY, 0, 0));
}

TEST_F(Edit, ClipboardKeysLimitPasswordAndReadOnly) {
  HWND e = MakeEdit(ES_AUTOHSCROLL, u"abc def");
  SendMessageW(e, EM_SETSEL, 0, 3);
  Ctrl('C');
  EXPECT_EQ(Clip(), u"abc");
  Ctrl('X');
  EXPECT_EQ(GetWindowText(e), u" def");
  SendMessageW(e, EM_SETSEL, 4, 4);
  Ctrl('V');
  EXPECT_EQ(GetWindowText(e), u" defabc");

  // A single-line edit drops line breaks from a paste and from EM_REPLACESEL.
  SetClip(u"x\r\ny\nz");
  Ctrl('V');
  EXPECT_EQ(GetWindowText(e), u" defabcxyz");
  SendMessageW(e, EM_REPLACESEL, 1, reinterpret_cast<LPARAM>(u"1\n2"));
  EXPECT_EQ(GetWindowText(e), u" defabcxyz12");

  // The limit cuts typing, pastes and EM_REPLACESEL, but not WM_SETTEXT.
  SetWindowText(e, u"12345678");
  SendMessageW(e, EM_LIMITTEXT, 10, 0);
  EXPECT_EQ(SendMessageW(e, EM_GETLIMITTEXT, 0, 0), 10);
  SendMessageW(e, EM_SETSEL, 8, 8);
  Log().clear();
  SetClip(u"abcdef");
  Ctrl('V');
  EXPECT_EQ(GetWindowText(e), u"12345678ab");
  Type("q");
  EXPECT_EQ(GetWindowText(e), u"12345678ab");
  int maxText = 0;
  for (const Logged& l : Log())
    if (l.Msg == WM_COMMAND && HIWORD(l.WParam) == EN_MAXTEXT) ++maxText;
  EXPECT_EQ(maxText, 2);
  SetWindowText(e, u"a much longer text than ten");
  EXPECT_EQ(GetWindowTextLengthW(e), 27);

  // A password edit never gives its text to the clipboard.
  SetClip(u"kept");
  SendMessageW(e, EM_SETPASSWORDCHAR, u'*', 0);
  SendMessageW(e, EM_SETSEL, 0, -1);
  Ctrl('C');
  Ctrl('X');
  EXPECT_EQ(Clip(), u"kept");
  EXPECT_EQ(GetWindowTextLengthW(e), 27);

  // Read-only: neither typing, deleting nor pasting changes it; copying works.
  SendMessageW(e, EM_SETPASSWORDCHAR, 0, 0);
  SendMessageW(e, EM_SETREADONLY, 1, 0);
  Log().clear();
  Type("z");
  Key(VK_BACK);
  Key(VK_DELETE);
  Ctrl('V');
  EXPECT_EQ(GetWindowText(e), u"a much longer text than ten");
  EXPECT_EQ(Changes(), 0);
  Ctrl('C');
  EXPECT_EQ(Clip(), u"a much longer text than ten");
}

TEST_F(Edit, SurrogatePairsAreNeverSplit) {
  // U+1F600 between two letters: a(0) pair(1,2) b(3).
  HWND e = MakeEdit(ES_AUTOHSCROLL, u"a\xD83D\xDE00" u"b");
  SendMessageW(e, EM_SETSEL, 2, 2);
  EXPECT_EQ(Sel(e), std::make_pair(1, 1));
  Key(VK_RIGHT);
  EXPECT_EQ(Sel(e), std::make_pair(3, 3));
  Key(VK_BACK);
  EXPECT_EQ(GetWindowText(e), u"ab");
  // A limit that would keep half a pair keeps none of it.
  SendMessageW(e, EM_LIMITTEXT, 3, 0);
  SendMessageW(e, EM_SETSEL, 2, 2);
  SendMessageW(e, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(u"\xD83D\xDE00"));
  EXPECT_EQ(GetWindowText(e), u"ab");
}

TEST_F(Edit, OutOfRangeMessagesGiveTheWin32Results) {
  HWND e = MakeEdit(ES_AUTOHSCROLL, u"abc");
  SendMessageW(e, EM_SETSEL, 2, 99);
  EXPECT_EQ(Sel(e), std::make_pair(2, 3));
  SendMessageW(e, EM_SETSEL, WPARAM(-5), 1);
  EXPECT_EQ(Sel(e), std::make_pair(1, 3));
  SendMessageW(e, EM_SETSEL, 0, -1);
  EXPECT_EQ(Sel(e), std::make_pair(0, 3));
  SendMessageW(e, EM_SETSEL, WPARAM(-1), 0);  // deselects, the caret stays
  EXPECT_EQ(Sel(e), std::make_pair(3, 3));
  EXPECT_EQ(SendMessageW(e, EM_LINEINDEX, 1, 0), -1);
  EXPECT_EQ(SendMessageW(e, EM_LINEINDEX, WPARAM(-1), 0), 0);
  EXPECT_EQ(SendMessageW(e, EM_POSFROMCHAR, 3, 0), -1);
  EXPECT_EQ(SendMessageW(e, EM_LINELENGTH, 50, 0), 0);
  EXPECT_EQ(SendMessageW(e, EM_LINEFROMCHAR, 50, 0), 0);
  Char buf[8] = {8};
  EXPECT_EQ(SendMessageW(e, EM_GETLINE, 3, reinterpret_cast<LPARAM>(buf)), 0);
  EXPECT_EQ(SendMessageW(e, EM_GETLINE, 0, 0), 0);
  buf[0] = 2;
  EXPECT_EQ(SendMessageW(e, EM_GETLINE, 0, reinterpret_cast<LPARAM>(buf)), 2);
  EXPECT_EQ(SendMessageW(e, EM_LINESCROLL, 0, 5), 0);  // single-line
  EXPECT_FALSE(SendMessageW(e, EM_UNDO, 0, 0));
}

TEST_F(Edit, MouseSelectsByDragAndWordsByDoubleClick) {
  HWND e = MakeEdit(ES_AUTOHSCROLL, u"alpha beta gamma");
  SendMessageW(e, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
  HDC dc = GetDC(e);
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  TSize a, ab;
  GetTextExtentPoint32W(dc, u"alpha ", 6, &a);
  GetTextExtentPoint32W(dc, u"alpha beta", 10, &ab);
  ReleaseDC(e, dc);
  TPoint from = ScreenOf(e, {a.cx + 1, 5});
  TPoint to = ScreenOf(e, {ab.cx + 1, 5});
  Headless().InjectMouseMove(from.X, from.Y);
  Headless().InjectMouseButton(platform::MouseButton::Left, true);
  Headless().InjectMouseMove(to.X, to.Y);
  Pump();
  EXPECT_EQ(GetCapture(), e);
  Headless().InjectMouseButton(platform::MouseButton::Left, false);
  Pump();
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(Sel(e), std::make_pair(6, 10));
  AdvanceClock(1000);
  TPoint g = ScreenOf(e, {ab.cx + 12, 5});
  Headless().InjectClick(g.X, g.Y);
  Headless().InjectClick(g.X, g.Y);
  Pump();
  EXPECT_EQ(Sel(e), std::make_pair(11, 16));
}

TEST_F(Edit, MultiLineWrapsScrollsAndFollowsScrollMessages) {
  HWND e = MakeEdit(ES_MULTILINE | WS_VSCROLL, u"", TRect(10, 10, 110, 80));
  String text;
  for (int i = 0; i < 30; ++i) text += u"word" + String(1, Char(u'a' + i % 26)) + u" ";
  SetWindowText(e, text);
  int lines = int(SendMessageW(e, EM_GETLINECOUNT, 0, 0));
  EXPECT_GT(lines, 5);  // wrapped at the width
  // Every wrapped line begins at a word.
  for (int i = 1; i < lines; ++i) {
    int start = int(SendMessageW(e, EM_LINEINDEX, WPARAM(i), 0));
    EXPECT_EQ(text[size_t(start - 1)], u' ') << "line " << i;
  }
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(e, SB_VERT, &si));
  EXPECT_EQ(si.nMax, lines - 1);
  // Another window's SB_THUMBTRACK with a position scrolls there and notifies.
  Log().clear();
  SendMessageW(e, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 3), 0);
  EXPECT_EQ(SendMessageW(e, EM_GETFIRSTVISIBLELINE, 0, 0), 3);
  int vscroll = 0;
  for (const Logged& l : Log())
    if (l.Msg == WM_COMMAND && HIWORD(l.WParam) == EN_VSCROLL) ++vscroll;
  EXPECT_EQ(vscroll, 1);
  // Ctrl+End brings the caret's line into view; Up moves a line in a multi-line edit.
  Ctrl(VK_END);
  int first = int(SendMessageW(e, EM_GETFIRSTVISIBLELINE, 0, 0));
  EXPECT_GT(first, 3);
  int line = int(SendMessageW(e, EM_LINEFROMCHAR, WPARAM(-1), 0));
  Key(VK_UP);
  EXPECT_EQ(SendMessageW(e, EM_LINEFROMCHAR, WPARAM(-1), 0), line - 1);
  // Enter breaks the line with CR LF.
  SetWindowText(e, u"ab");
  SendMessageW(e, EM_SETSEL, 1, 1);
  Key(VK_RETURN);
  EXPECT_EQ(GetWindowText(e), u"a\r\nb");
  EXPECT_EQ(SendMessageW(e, EM_GETLINECOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessageW(e, EM_LINEINDEX, 1, 0), 3);
}

TEST_F(Edit, ParentThatDestroysTheEditInsideANotification) {
  HWND e = MakeEdit(ES_AUTOHSCROLL);
  Handlers()[Top] = [e](HWND, UINT msg, WPARAM wp, LPARAM, LRESULT&) {
    if (msg == WM_COMMAND && HIWORD(wp) == EN_UPDATE) DestroyWindow(e);
    return false;
  };
  Type("ab");
  EXPECT_FALSE(IsWindow(e));
  Handlers().erase(Top);
}

TEST_F(Edit, PaintsIntoTheGivenDcInTheParentsColours) {
  HWND e = MakeEdit(ES_AUTOHSCROLL, u"");
  // A transparent answer with a null brush keeps what lies beneath.
  Handlers()[Top] = [](HWND, UINT msg, WPARAM wp, LPARAM, LRESULT& r) {
    if (msg != WM_CTLCOLOREDIT) return false;
    SetBkMode(reinterpret_cast<HDC>(wp), TRANSPARENT);
    SetTextColor(reinterpret_cast<HDC>(wp), RGB(255, 0, 0));
    r = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    return true;
  };
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, 200, 24);
  ReleaseDC(nullptr, screen);
  HBITMAP old = SelectObject(mem, bmp);
  FillDc(mem, TRect(0, 0, 200, 24), RGB(0, 0, 255));
  SetWindowText(e, u"MMMM");
  SendMessageW(e, WM_ERASEBKGND, reinterpret_cast<WPARAM>(mem), 0);
  SendMessageW(e, WM_PAINT, reinterpret_cast<WPARAM>(mem), 0);
  int red = 0, blue = 0;
  for (int x = 0; x < 200; ++x)
    for (int y = 0; y < 24; ++y) {
      COLORREF c = GetPixel(mem, x, y);
      if (c == RGB(255, 0, 0)) ++red;
      if (c == RGB(0, 0, 255)) ++blue;
    }
  EXPECT_GT(red, 10);
  EXPECT_GT(blue, 200 * 24 - 800);
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  Handlers().erase(Top);
}

TEST_F(Edit, CompositionShowsAtTheCaretUntilItIsCommittedOrCancelled) {
  HWND e = MakeEdit(ES_AUTOHSCROLL, u"ab");
  SendMessageW(e, EM_SETSEL, 2, 2);
  // The focused edit's caret starts text input at its place in the surface.
  EXPECT_TRUE(Headless().TextInputActive());
  TPoint caret;
  GetCaretPos(&caret);
  TPoint onTop = caret;
  ClientToScreen(e, &onTop);
  EXPECT_EQ(Headless().TextInputRect().Left, onTop.X - 100);
  auto shot = [e] {
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 200, 24);
    ReleaseDC(nullptr, screen);
    HBITMAP old = SelectObject(mem, bmp);
    SendMessageW(e, WM_ERASEBKGND, reinterpret_cast<WPARAM>(mem), 0);
    SendMessageW(e, WM_PAINT, reinterpret_cast<WPARAM>(mem), 0);
    std::vector<COLORREF> px;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 200; ++x) px.push_back(GetPixel(mem, x, y));
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    return px;
  };
  auto plain = shot();
  Headless().InjectComposition("xy");
  Pump();
  EXPECT_EQ(GetWindowText(e), u"ab");  // shown, not yet part of the text
  EXPECT_NE(shot(), plain);
  TPoint during;
  GetCaretPos(&during);
  EXPECT_GT(during.X, caret.X);  // the caret sits after the composition
  // Cancelled: nothing typed and the picture is the plain one again.
  Headless().InjectComposition("");
  Pump();
  EXPECT_EQ(GetWindowText(e), u"ab");
  EXPECT_EQ(shot(), plain);
  // Committed: the result arrives as characters.
  Headless().InjectComposition("\xE3\x81\x8B");
  Pump();
  Headless().InjectText("\xE3\x81\x8B");
  Pump();
  EXPECT_EQ(GetWindowText(e), u"ab\x304B");
  // Losing the focus stops text input.
  SetFocus(Top);
  Pump();
  EXPECT_FALSE(Headless().TextInputActive());
}

TEST_F(Edit, TextAt192DpiEqualsDrawTextInTheScaledFont) {
  platform::MonitorInfo hi;
  hi.Bounds = {0, 0, 1920, 1080};
  hi.WorkArea = {0, 0, 1920, 1040};
  hi.Dpi = 192;
  hi.Primary = true;
  Headless().SetMonitors({hi});
  Pump();
  HWND top = MakeWindow(WS_POPUP | WS_VISIBLE, TRect(100, 100, 700, 300));
  HFONT font = CreateFontW(-22, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Tahoma");
  HWND e = CreateWindowExW(0, u"EDIT", u"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 10, 10, 400,
                           40, top, ChildId(3), nullptr, nullptr);
  EXPECT_EQ(GetDpiForWindow(e), 192u);
  SendMessageW(e, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
  SendMessageW(e, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
  const Char* text = u"Quick brown fox: gypsy 0123";
  SetWindowText(e, text);
  auto render = [](auto draw) {
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 400, 40);
    ReleaseDC(nullptr, screen);
    HBITMAP old = SelectObject(mem, bmp);
    draw(mem);
    std::vector<COLORREF> px;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 400; ++x) px.push_back(GetPixel(mem, x, y));
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    return px;
  };
  auto edit = render([e](HDC dc) {
    SendMessageW(e, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    SendMessageW(e, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
  });
  auto reference = render([font, text](HDC dc) {
    TRect r(0, 0, 400, 40);
    FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
    SelectObject(dc, font);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, text, -1, &r, DT_SINGLELINE | DT_NOPREFIX | DT_LEFT | DT_TOP);
  });
  int dark = 0;
  for (COLORREF c : reference) dark += c != GetSysColor(COLOR_WINDOW);
  EXPECT_GT(dark, 100);
  EXPECT_TRUE(edit == reference);
  DestroyWindow(top);
  DeleteObject(font);
  platform::MonitorInfo normal;
  normal.Bounds = {0, 0, 1920, 1080};
  normal.WorkArea = {0, 0, 1920, 1040};
  normal.Primary = true;
  Headless().SetMonitors({normal});
  Pump();
}

TEST_F(Edit, AFormattingRectangleKeepsClearOfTheClientEdge) {
  HWND e = MakeEdit(ES_AUTOHSCROLL, u"abc", TRect(10, 10, 210, 50));
  SetWindowLongW(e, GWL_EXSTYLE, GetWindowLongW(e, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
  const LRESULT margins = SendMessageW(e, EM_GETMARGINS, 0, 0);
  TRect fr(0, 0, 150, 30), got;
  SendMessageW(e, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&fr));
  SendMessageW(e, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&got));
  EXPECT_EQ(got, TRect(1 + LOWORD(margins), 1, 149 - HIWORD(margins), 29));
  // A rectangle one line high keeps its top and bottom.
  TRect flat(0, 0, 150, 2);
  SendMessageW(e, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&flat));
  SendMessageW(e, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&got));
  EXPECT_EQ(got.Top, 0);
  EXPECT_EQ(got.Bottom, 2);
}

TEST_F(Edit, SingleLineEditTakesAFormattingRectangle) {
  HWND e = MakeEdit(ES_AUTOHSCROLL, u"abc", TRect(10, 10, 210, 50));
  TRect def;
  SendMessageW(e, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&def));
  SendMessageW(e, EM_SETSEL, 0, 0);
  TPoint before;
  GetCaretPos(&before);
  // The line sits at the top of the new rectangle, the caret with it.
  TRect fr(40, 12, 160, 30);
  SendMessageW(e, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&fr));
  TRect got;
  SendMessageW(e, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&got));
  // The margins apply inside the rectangle given.
  const LRESULT margins = SendMessageW(e, EM_GETMARGINS, 0, 0);
  EXPECT_EQ(got, TRect(fr.Left + LOWORD(margins), fr.Top, fr.Right - HIWORD(margins), fr.Bottom));
  TPoint caret;
  GetCaretPos(&caret);
  EXPECT_EQ(caret.X - before.X, fr.Left - (def.Left - LOWORD(margins)));
  EXPECT_EQ(caret.Y, fr.Top);
  // A rectangle turned inside out is emptied, not kept; none at all restores the default.
  TRect bad(100, 30, 50, 10);
  SendMessageW(e, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&bad));
  SendMessageW(e, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&got));
  EXPECT_TRUE(got.IsEmpty());
  SendMessageW(e, EM_SETRECT, 0, 0);
  SendMessageW(e, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&got));
  EXPECT_EQ(got, def);
  // Typing still works in the single line, and the text stays one line.
  SendMessageW(e, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&fr));
  SendMessageW(e, EM_SETSEL, 3, 3);
  Type("de");
  EXPECT_EQ(GetWindowText(e), u"abcde");
  EXPECT_EQ(SendMessageW(e, EM_GETLINECOUNT, 0, 0), 1);
}

namespace {

// The edit's context menu, opened by a real right click and driven from a subclass of the edit
// (the menu's owner): at the menu loop's first idle moment it records the menu's window class and
// which commands are enabled, then runs the given action (a click on an item, a key).
struct ContextMenu {
  static inline WNDPROC Prev = nullptr;
  static inline HMENU Menu = nullptr;
  static inline String WindowClass;
  static inline std::vector<UINT> Enabled;
  static inline std::function<void()> Act;
  static inline int Idles = 0;
  static LRESULT CALLBACK_Proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_INITMENUPOPUP) Menu = reinterpret_cast<HMENU>(wp);
    if (m == WM_ENTERIDLE && Menu && Idles++ == 0) {
      for (UINT id : {EDIT_CMD_UNDO, EDIT_CMD_CUT, EDIT_CMD_COPY, EDIT_CMD_PASTE, EDIT_CMD_DELETE,
                      EDIT_CMD_SELECTALL})
        if (!(GetMenuState(Menu, id, MF_BYCOMMAND) & MF_GRAYED)) Enabled.push_back(id);
      WindowClass = GetClassName(MenuWindowOf(Menu));
      if (Act) Act();
      return 0;
    }
    return CallWindowProcW(Prev, h, m, wp, lp);
  }
  // Opens the menu with a right click on the edit and runs `act` in it; with no action the menu
  // stays open until the loop finds that nothing more can arrive.
  static void Open(HWND e, std::function<void()> act) {
    Menu = nullptr;
    WindowClass.clear();
    Enabled.clear();
    Idles = 0;
    Act = std::move(act);
    Prev = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(e, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CALLBACK_Proc)));
    TRect r;
    GetWindowRect(e, &r);
    Headless().InjectMouseMove(r.Left + 20, r.Top + 5);
    Headless().InjectClick(r.Left + 20, r.Top + 5, platform::MouseButton::Right);
    Pump();
    SetWindowLongPtrW(e, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Prev));
  }
  static void Click(UINT cmd) {
    int pos = -1;
    for (int i = 0; i < GetMenuItemCount(Menu); ++i)
      if (GetMenuItemID(Menu, i) == cmd) pos = i;
    TRect r;
    ASSERT_TRUE(GetMenuItemRect(nullptr, Menu, UINT(pos), &r));
    TPoint p = r.CenterPoint();
    Headless().InjectMouseMove(p.X, p.Y);
    Headless().InjectClick(p.X, p.Y);
  }
  static void Key(int vk) {
    Headless().InjectKey(std::uint16_t(vk), true);
    Headless().InjectKey(std::uint16_t(vk), false);
  }
  static bool On(UINT cmd) { return std::find(Enabled.begin(), Enabled.end(), cmd) != Enabled.end(); }
};

int VisibleMenus() {
  int n = 0;
  EnumWindows(
      [](HWND h, LPARAM lp) {
        if (GetClassName(h) == u"#32768" && IsWindowVisible(h)) ++*reinterpret_cast<int*>(lp);
        return BOOL(true);
      },
      reinterpret_cast<LPARAM>(&n));
  return n;
}

}  // namespace

TEST_F(Edit, ContextMenuItemsFollowTheEditsState) {
  SetClip(u"clip");
  HWND e = MakeEdit(ES_AUTOHSCROLL, u"hello world");
  SendMessageW(e, EM_SETSEL, 0, 5);
  ContextMenu::Open(e, [] { ContextMenu::Key(VK_ESCAPE); });
  EXPECT_EQ(ContextMenu::WindowClass, u"#32768");
  EXPECT_EQ(ContextMenu::Enabled,
            (std::vector<UINT>{EDIT_CMD_CUT, EDIT_CMD_COPY, EDIT_CMD_PASTE, EDIT_CMD_DELETE,
                               EDIT_CMD_SELECTALL}));
  // Escape closed the menu and changed nothing.
  EXPECT_EQ(VisibleMenus(), 0);
  EXPECT_EQ(Sel(e), std::make_pair(0, 5));
  EXPECT_EQ(GetWindowText(e), u"hello world");
  // Read-only with everything selected: only Copy (Select All has nothing left to select).
  SendMessageW(e, EM_SETREADONLY, 1, 0);
  SendMessageW(e, EM_SETSEL, 0, -1);
  ContextMenu::Open(e, [] { ContextMenu::Key(VK_ESCAPE); });
  EXPECT_EQ(ContextMenu::Enabled, std::vector<UINT>{EDIT_CMD_COPY});
  // Editable, nothing selected, an empty clipboard, one change typed: Undo and Select All.
  SendMessageW(e, EM_SETREADONLY, 0, 0);
  OpenClipboard(nullptr);
  EmptyClipboard();
  CloseClipboard();
  SendMessageW(e, EM_SETSEL, 11, 11);
  Type("x");
  ContextMenu::Open(e, [] { ContextMenu::Key(VK_ESCAPE); });
  EXPECT_EQ(ContextMenu::Enabled, (std::vector<UINT>{EDIT_CMD_UNDO, EDIT_CMD_SELECTALL}));
  // A password edit never hands its text to Cut or Copy.
  SendMessageW(e, EM_SETPASSWORDCHAR, '*', 0);
  SendMessageW(e, EM_SETSEL, 0, 3);
  ContextMenu::Open(e, [] { ContextMenu::Key(VK_ESCAPE); });
  EXPECT_FALSE(ContextMenu::On(EDIT_CMD_CUT));
  EXPECT_FALSE(ContextMenu::On(EDIT_CMD_COPY));
  EXPECT_TRUE(ContextMenu::On(EDIT_CMD_DELETE));
}

TEST_F(Edit, ContextMenuCommandsChosenByClickActAndTheMenuCloses) {
  SetClip(u"old");
  HWND e = MakeEdit(ES_AUTOHSCROLL, u"hello world");
  SendMessageW(e, EM_SETSEL, 2, 2);
  ContextMenu::Open(e, [] { ContextMenu::Click(EDIT_CMD_SELECTALL); });
  EXPECT_EQ(Sel(e), std::make_pair(0, 11));
  EXPECT_EQ(VisibleMenus(), 0);
  ContextMenu::Open(e, [] { ContextMenu::Click(EDIT_CMD_COPY); });
  EXPECT_EQ(Clip(), u"hello world");
  SendMessageW(e, EM_SETSEL, 11, 11);
  ContextMenu::Open(e, [] { ContextMenu::Click(EDIT_CMD_PASTE); });
  EXPECT_EQ(GetWindowText(e), u"hello worldhello world");
  // A click on a grayed item does nothing and leaves the menu open; left alone, the loop of a
  // desktop without a user ends although the focused edit's caret keeps blinking.
  SendMessageW(e, EM_SETREADONLY, 1, 0);
  ContextMenu::Open(e, [] { ContextMenu::Click(EDIT_CMD_PASTE); });
  EXPECT_FALSE(ContextMenu::On(EDIT_CMD_PASTE));
  EXPECT_EQ(GetWindowText(e), u"hello worldhello world");
  EXPECT_EQ(VisibleMenus(), 0);
}

// Edits anywhere in a wrapped memo (typing, deleting, breaking and joining lines, replacing a
// selection across lines, undo) leave the same text and the same lines as laying the final
// text out afresh; and the horizontal range of a memo that does not wrap follows its widest
// line as lines grow and shrink.
TEST_F(Edit, ChangesLeaveTheLinesOfAFreshLayout) {
  const TRect r(10, 10, 130, 200);
  HWND e = MakeEdit(ES_MULTILINE | WS_VSCROLL, u"", r);
  String model;  // a paragraph longer than a line can reach, then short ones
  for (int i = 0; i < 70; ++i) model += u"long" + String(1, Char(u'a' + i % 26)) + u" ";
  for (int i = 0; i < 40; ++i)
    model += (i % 7 == 3 ? u"\r\n" : i % 5 == 0 ? u"\r" : u"") + String(u"word") +
             Char(u'a' + i % 26) + (i % 4 ? u" " : u"  ");
  SetWindowText(e, model);
  HWND fresh = MakeEdit(ES_MULTILINE | WS_VSCROLL, u"", r);
  auto lines = [](HWND h) {
    std::vector<int> starts;
    int n = int(SendMessageW(h, EM_GETLINECOUNT, 0, 0));
    for (int i = 0; i < n; ++i) starts.push_back(int(SendMessageW(h, EM_LINEINDEX, WPARAM(i), 0)));
    return starts;
  };
  unsigned seed = 7;
  auto next = [&](int n) {
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 8) % unsigned(n));
  };
  const String inserts[] = {u"x", u"\r\n", u"longerwordthanfits ", u" ", u"ab\r\ncd", u"\n"};
  for (int step = 0; step < 120; ++step) {
    const int n = int(model.size());
    int a = next(n + 1), b = next(4) == 0 ? std::min(n, a + next(30)) : a;
    // Never between the halves of a CR LF (the edit moves positions off nothing else).
    if (a > 0 && a < n && model[size_t(a)] == u'\n' && model[size_t(a - 1)] == u'\r') --a;
    if (b > 0 && b < n && model[size_t(b)] == u'\n' && model[size_t(b - 1)] == u'\r') ++b;
    SendMessageW(e, EM_SETSEL, WPARAM(a), LPARAM(b));
    const int kind = next(4);
    if (kind == 3 && SendMessageW(e, EM_CANUNDO, 0, 0)) {
      SendMessageW(e, EM_UNDO, 0, 0);
      model = GetWindowText(e);  // checked below against a fresh layout of the same text
    } else if (kind == 2) {
      SendMessageW(e, WM_CHAR, 0x08, 1);
      if (a == b && a > 0) a -= (a >= 2 && model[size_t(a - 1)] == u'\n' && model[size_t(a - 2)] == u'\r') ? 2 : 1;
      model.erase(size_t(a), size_t(b - a));
    } else {
      const String& t = inserts[next(6)];
      SendMessageW(e, EM_REPLACESEL, 1, reinterpret_cast<LPARAM>(t.c_str()));
      model.replace(size_t(a), size_t(b - a), t);
    }
    ASSERT_EQ(GetWindowText(e), model) << "step " << step;
    SetWindowText(fresh, model);
    ASSERT_EQ(lines(e), lines(fresh)) << "step " << step;
  }

  HWND wide = MakeEdit(ES_MULTILINE | ES_AUTOHSCROLL | WS_HSCROLL, u"ab\r\nabcdef\r\nabc", r);
  auto range = [&] {
    SCROLLINFO si;
    si.fMask = SIF_RANGE;
    GetScrollInfo(wide, SB_HORZ, &si);
    return si.nMax;
  };
  HDC dc = GetDC(wide);
  HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  auto width = [&](const Char* t) {
    TSize sz;
    GetTextExtentPoint32W(dc, t, int(std::char_traits<Char>::length(t)), &sz);
    return int(sz.cx);
  };
  EXPECT_EQ(range(), width(u"abcdef"));
  SendMessageW(wide, EM_SETSEL, 2, 2);
  SendMessageW(wide, EM_REPLACESEL, 1, reinterpret_cast<LPARAM>(u"wwwwwwwwww"));
  EXPECT_EQ(range(), width(u"abwwwwwwwwww"));
  SendMessageW(wide, EM_UNDO, 0, 0);  // the widest line shrinks back
  EXPECT_EQ(range(), width(u"abcdef"));
  SendMessageW(wide, EM_SETSEL, 4, 10);  // the widest line is taken out
  SendMessageW(wide, WM_CHAR, 0x08, 1);
  EXPECT_EQ(GetWindowText(wide), u"ab\r\n\r\nabc");
  EXPECT_EQ(range(), width(u"abc"));
  SelectObject(dc, old);
  ReleaseDC(wide, dc);
}

// A typed character repaints the row it changed, a typed line break the rows from there down;
// a caret move without a selection repaints nothing, a selection its rows.
TEST_F(Edit, AKeystrokeRepaintsOnlyTheRowsItChanged) {
  String text;
  for (int i = 0; i < 40; ++i) text += u"line\r\n";
  HWND e = MakeEdit(ES_MULTILINE | WS_VSCROLL, text.c_str(), TRect(10, 10, 210, 250));
  UpdateWindow(e);
  const int h = int(SendMessageW(e, EM_POSFROMCHAR, 6, 0)) >> 16;  // the second row's top
  const int top0 = int(SendMessageW(e, EM_POSFROMCHAR, 0, 0)) >> 16;
  const int row = h - top0;
  ASSERT_GT(row, 0);
  TRect client, u;
  GetClientRect(e, &client);
  auto update = [&] {
    TRect rr;
    bool any = GetUpdateRect(e, &rr, false);
    UpdateWindow(e);
    return any ? rr : TRect();
  };
  SendMessageW(e, EM_SETSEL, 14, 14);  // on the third row
  EXPECT_TRUE(update().IsEmpty());
  SendMessageW(e, WM_CHAR, u'x', 1);
  u = update();
  EXPECT_EQ(u.Top, top0 + 2 * row);
  EXPECT_EQ(u.Bottom, top0 + 3 * row);
  SendMessageW(e, WM_CHAR, 0x0D, 1);
  u = update();
  EXPECT_EQ(u.Top, top0 + 2 * row);
  EXPECT_EQ(u.Bottom, client.Bottom);
  SendMessageW(e, EM_SETSEL, 6, 20);  // rows 1 to 3
  u = update();
  EXPECT_EQ(u.Top, top0 + row);
  EXPECT_EQ(u.Bottom, top0 + 4 * row);
}
