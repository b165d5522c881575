// The "RICHEDIT50W" control: typing takes the format around it, reported formats say which
// fields hold all through, undo and redo of formats to the undo limit, lines of mixed sizes
// and positions that survive a round trip, one selection notice per change, streams that keep
// surrogate pairs whole, refused rich-text streams and record sizes, and a window font kept at
// its size at 192 dpi.
#include <cstring>

#include "host/platform/headless/HeadlessBackend.h"
#include "host/win/ctl/RichEdit.h"
#include "tests/win/WinTestUtil.h"

using namespace vcl;
using namespace vcl::wintest;

namespace {

class RichEdit : public WinTest {
 protected:
  // Top sits at 100, 100 on screen and the rich edit at 10, 10 inside it. Focus is set and Pump
  // handles the queued messages before each test.
  void SetUp() override {
    WinTest::SetUp();
    Top = MakeWindow(WS_POPUP | WS_VISIBLE, TRect(100, 100, 500, 400));
    Re = CreateWindowExW(0, u"RICHEDIT50W", u"", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 10, 10, 300, 200, Top,
                         ChildId(7), nullptr, nullptr);
    SetFocus(Re);
    Pump();
  }
  void TearDown() override {
    // Injects a VK_CONTROL key event with false before the base teardown runs.
    Headless().InjectKey(std::uint16_t(VK_CONTROL), false);
    WinTest::TearDown();
  }
  void Type(StringView text) {
    // Each UTF-16 unit goes as one WM_CHAR, so a typed carriage return ends a paragraph.
    for (Char c : text) SendMessageW(Re, WM_CHAR, c, 0);
  }
  void Select(int a, int b) {
    CHARRANGE cr{a, b};
    SendMessageW(Re, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&cr));
  }
  // Only fields named in mask are applied, and any return other than 1 fails the test.
  void SetFormat(WPARAM scope, DWORD mask, DWORD effects, COLORREF color = 0, int height = 0) {
    CHARFORMAT2W cf;
    cf.dwMask = mask;
    cf.dwEffects = effects;
    cf.crTextColor = color;
    cf.yHeight = height;
    ASSERT_EQ(SendMessageW(Re, EM_SETCHARFORMAT, scope, reinterpret_cast<LPARAM>(&cf)), 1);
  }
  CHARFORMAT2W FormatOf(int a, int b) {
    // As a side effect, the selection is left at a..b before the format of that range is read.
    Select(a, b);
    CHARFORMAT2W cf;
    SendMessageW(Re, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
    return cf;
  }
  String Text() {
    // One unit more than the length leaves room for the terminator, and WM_GETTEXT's returned
    // count trims the string.
    String t(size_t(SendMessageW(Re, WM_GETTEXTLENGTH, 0, 0)) + 1, Char(0));
    t.resize(size_t(SendMessageW(Re, WM_GETTEXT, t.size(), reinterpret_cast<LPARAM>(t.data()))));
    return t;
  }
  // Counts the selection notices as they arrive (their records live only during the call).
  void CountSelChanges() {
    // This replaces Top's handler in Handlers(), and returning false lets the message go on to
    // default handling.
    Handlers()[Top] = [this](HWND, UINT msg, WPARAM, LPARAM lp, LRESULT&) {
      if (msg == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lp)->code == EN_SELCHANGE) ++FSelChanges;
      return false;
    };
  }
  int SelChanges() const { return FSelChanges; }
  int FSelChanges = 0;
  HWND Top = nullptr;
  HWND Re = nullptr;
};

TEST_F(RichEdit, TypingTakesTheFormatBeforeTheCaretAndAFormatSetAtAnEmptySelection) {
  Type(u"plain");
  // plain covers positions 0 to 4. After the typing, X is at 5, the paragraph end at 6 and Y at 7,
  // the two positions checked below.
  Select(0, 5);
  SetFormat(SCF_SELECTION, CFM_BOLD | CFM_COLOR, CFE_BOLD, RGB(200, 0, 0));
  Select(5, 5);
  Type(u"X\r");  // continues the bold red run, and so does the new paragraph
  Type(u"Y");
  for (int pos : {5, 7}) {
    const CHARFORMAT2W cf = FormatOf(pos, pos + 1);
    EXPECT_TRUE(cf.dwEffects & CFE_BOLD) << pos;
    // CFE_AUTOCOLOR clear means the explicit red is in force.
    EXPECT_FALSE(cf.dwEffects & CFE_AUTOCOLOR) << pos;
    EXPECT_EQ(cf.crTextColor, RGB(200, 0, 0)) << pos;
  }
  // An italic format set at an empty selection goes to the next typing only.
  Select(8, 8);
  // CFM_BOLD is in the mask without CFE_BOLD, so the pending format clears bold as it sets italic.
  SetFormat(SCF_SELECTION, CFM_ITALIC | CFM_BOLD, CFE_ITALIC);
  Type(u"z");
  EXPECT_EQ(Text(), u"plainX\rYz");
  EXPECT_TRUE(FormatOf(8, 9).dwEffects & CFE_ITALIC);
  EXPECT_FALSE(FormatOf(8, 9).dwEffects & CFE_BOLD);
  // Y was typed before the italic format and takes none of it.
  EXPECT_FALSE(FormatOf(7, 8).dwEffects & CFE_ITALIC);
}

TEST_F(RichEdit, ReportedFormatNamesOnlyTheFieldsHeldThroughoutAndRecordSizesAreChecked) {
  Type(u"one two");
  Select(0, 3);
  // yHeight is in twips, so 400 is 20 points.
  SetFormat(SCF_SELECTION, CFM_BOLD | CFM_SIZE, CFE_BOLD, 0, 400);
  CHARFORMAT2W mixed = FormatOf(0, 7);
  // Over 0..7, bold and size differ and their mask bits drop, while italic and face hold
  // throughout and stay.
  EXPECT_FALSE(mixed.dwMask & CFM_BOLD);
  EXPECT_FALSE(mixed.dwMask & CFM_SIZE);
  EXPECT_TRUE(mixed.dwMask & CFM_ITALIC);
  EXPECT_TRUE(mixed.dwMask & CFM_FACE);
  EXPECT_EQ(FormatOf(0, 3).dwMask & (CFM_BOLD | CFM_SIZE), CFM_BOLD | CFM_SIZE);
  EXPECT_EQ(FormatOf(0, 3).yHeight, 400);

  // The short record has no back colour to report; other sizes are refused, unchanged.
  CHARFORMATW small;
  Select(0, 3);
  // CHARFORMATW arrives with cbSize 92 preset, and the short record is served without a back
  // colour.
  SendMessageW(Re, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&small));
  EXPECT_EQ(small.cbSize, 92u);
  EXPECT_FALSE(small.dwMask & CFM_BACKCOLOR);
  EXPECT_TRUE(small.dwEffects & CFE_BOLD);
  CHARFORMAT2W odd;
  // 100 matches neither record size, so set and get both return 0 and no italic is applied.
  odd.cbSize = 100;
  odd.dwMask = CFM_ITALIC;
  odd.dwEffects = CFE_ITALIC;
  EXPECT_EQ(SendMessageW(Re, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&odd)), 0);
  EXPECT_EQ(SendMessageW(Re, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&odd)), 0);
  EXPECT_FALSE(FormatOf(0, 7).dwEffects & CFE_ITALIC);
  PARAFORMAT2 pf;
  // 160 is refused as a paragraph record size, so nothing is set.
  pf.cbSize = 160;
  EXPECT_EQ(SendMessageW(Re, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf)), 0);
}

TEST_F(RichEdit, FormatsAndParagraphsAreUndoneAndRedoneToTheLimit) {
  Type(u"abc");
  Select(0, 3);
  SetFormat(SCF_SELECTION, CFM_BOLD, CFE_BOLD);
  PARAFORMAT2 pf;
  pf.dwMask = PFM_ALIGNMENT;
  pf.wAlignment = PFA_CENTER;
  // The paragraph format is one undo step, taken after the bold one.
  SendMessageW(Re, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf));
  auto align = [&] {
    PARAFORMAT2 r;
    SendMessageW(Re, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&r));
    return r.wAlignment;
  };
  EXPECT_EQ(align(), PFA_CENTER);
  // Undo takes the latest step first: alignment goes back to left while bold stays.
  ASSERT_TRUE(SendMessageW(Re, EM_UNDO, 0, 0));
  EXPECT_EQ(align(), PFA_LEFT);
  EXPECT_TRUE(FormatOf(0, 3).dwEffects & CFE_BOLD);
  ASSERT_TRUE(SendMessageW(Re, EM_UNDO, 0, 0));
  EXPECT_FALSE(FormatOf(0, 3).dwEffects & CFE_BOLD);
  // Typing abc is a step of its own and is not reached by the two undos.
  EXPECT_EQ(Text(), u"abc");
  ASSERT_TRUE(SendMessageW(Re, EM_REDO, 0, 0));
  EXPECT_TRUE(FormatOf(0, 3).dwEffects & CFE_BOLD);
  ASSERT_TRUE(SendMessageW(Re, EM_REDO, 0, 0));
  EXPECT_EQ(align(), PFA_CENTER);
  // Both redos are used, so nothing is left to redo.
  EXPECT_FALSE(SendMessageW(Re, EM_CANREDO, 0, 0));

  // Typing is one step; the limit keeps the latest steps only.
  EXPECT_EQ(SendMessageW(Re, EM_SETUNDOLIMIT, 1, 0), 1);
  Select(3, 3);
  // Typing de is one step and the italic another. With a limit of 1 only the italic can be undone,
  // so de stays.
  Type(u"de");
  Select(0, 1);
  SetFormat(SCF_SELECTION, CFM_ITALIC, CFE_ITALIC);
  ASSERT_TRUE(SendMessageW(Re, EM_UNDO, 0, 0));
  EXPECT_FALSE(SendMessageW(Re, EM_UNDO, 0, 0));
  EXPECT_EQ(Text(), u"abcde");
}

TEST_F(RichEdit, MixedSizesShareALineAndPositionsRoundTrip) {
  // The text is 15 characters, the paragraph end as one position, then next, making 20 in all with
  // next starting at 16.
  SendMessageW(Re, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"small BIG small\r\nnext"));
  EXPECT_EQ(SendMessageW(Re, WM_GETTEXTLENGTH, 0, 0), 20);  // the paragraph end is one position
  Select(6, 9);
  // BIG, positions 6 to 9, goes to 480 twips, that is 24 points.
  SetFormat(SCF_SELECTION, CFM_SIZE, 0, 0, 480);
  Select(0, 0);
  TPoint small0, big, small1, next;
  // EM_POSFROMCHAR takes the point's address in wParam and the position in lParam.
  SendMessageW(Re, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&small0), 0);
  SendMessageW(Re, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&big), 6);
  // Position 10 is the second small, to the right of BIG on the same line.
  SendMessageW(Re, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&small1), 10);
  SendMessageW(Re, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&next), 16);
  EXPECT_EQ(small0.Y, big.Y);
  EXPECT_EQ(small1.Y, big.Y);
  EXPECT_GT(small1.X, big.X);
  EXPECT_GE(next.Y - big.Y, 28);  // below a line as tall as 24 points
  EXPECT_EQ(SendMessageW(Re, EM_EXLINEFROMCHAR, 0, 16), 1);
  EXPECT_EQ(SendMessageW(Re, EM_LINEINDEX, 1, 0), 16);
  // Every position, including the end at 20, maps to a point and back to itself.
  for (int pos = 0; pos <= 20; ++pos) {
    TPoint p;
    SendMessageW(Re, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&p), pos);
    EXPECT_EQ(SendMessageW(Re, EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&p)), pos) << pos;
  }
  // A new window font reaches the text without formats of its own only.
  HFONT font = CreateFontW(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Tahoma");
  // WM_SETFONT reaches only text without a size of its own. BIG keeps 480, while small gets 240
  // twips, 12 points, which is 16 pixels at 96 dpi.
  SendMessageW(Re, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
  DeleteObject(font);
  EXPECT_EQ(FormatOf(6, 9).yHeight, 480);
  EXPECT_EQ(FormatOf(0, 5).yHeight, 240);
  Char buf[8] = {};
  // Positions 14 to 17 are l, the paragraph end and n, and the end reads back as a single carriage
  // return.
  TEXTRANGEW tr{{14, 17}, buf};
  EXPECT_EQ(SendMessageW(Re, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&tr)), 3);
  EXPECT_EQ(String(buf), u"l\rn");
  FINDTEXTEXW ft;
  // A range of 0 to -1 searches the whole text. Without FR_MATCHCASE, NEXT finds next at 16, with
  // the match ending at 20.
  ft.chrg = {0, -1};
  ft.lpstrText = u"NEXT";
  EXPECT_EQ(SendMessageW(Re, EM_FINDTEXTEXW, FR_DOWN, reinterpret_cast<LPARAM>(&ft)), 16);
  EXPECT_EQ(ft.chrgText.cpMax, 20);
}

TEST_F(RichEdit, SelectionChangesAreToldOncePerChangeAndOnlyWhenAsked) {
  CountSelChanges();
  Type(u"ab");
  // The event mask starts without ENM_SELCHANGE, so typing sends nothing.
  EXPECT_EQ(SelChanges(), 0);  // not in the event mask
  SendMessageW(Re, EM_SETEVENTMASK, 0, ENM_SELCHANGE);
  Type(u"cd");
  // With the mask set, each typed character moves the caret, giving two notices.
  EXPECT_EQ(SelChanges(), 2);
  Select(4, 4);  // no change
  EXPECT_EQ(SelChanges(), 2);
  Select(0, 4);
  String t = u"xy\r\nz";
  // Select(0, 4) is one change. The replace is one more, even though it inserts several units.
  SendMessageW(Re, EM_REPLACESEL, 1, reinterpret_cast<LPARAM>(t.c_str()));
  EXPECT_EQ(SelChanges(), 4);
  SendMessageW(Re, EM_UNDO, 0, 0);
  // The undo restores the old text as one step with one notice.
  EXPECT_EQ(SelChanges(), 5);
}

// Data holds the bytes and At the read offset. Piece limits each callback to 3 bytes, so pieces
// end inside UTF-16 units and inside the surrogate pair.
struct TBytes {
  std::string Data;
  size_t At = 0;
  LONG Piece = 3;
};

DWORD ReadPiece(DWORD_PTR cookie, BYTE* buf, LONG cb, LONG* got) {
  auto* b = reinterpret_cast<TBytes*>(cookie);
  *got = LONG(std::min<size_t>({size_t(cb), size_t(b->Piece), b->Data.size() - b->At}));
  std::memcpy(buf, b->Data.data() + b->At, size_t(*got));
  b->At += size_t(*got);
  return 0;
}

DWORD WritePiece(DWORD_PTR cookie, BYTE* buf, LONG cb, LONG* took) {
  auto* b = reinterpret_cast<TBytes*>(cookie);
  *took = std::min(cb, b->Piece);
  b->Data.append(reinterpret_cast<const char*>(buf), size_t(*took));
  return 0;
}

TEST_F(RichEdit, StreamsKeepSurrogatePairsWholeAndRichTextIsRefused) {
  // Seven UTF-16 units, the emoji being a surrogate pair, streamed in as 14 little-endian bytes.
  const String text = u"a\U0001F600b\r\nc";
  TBytes in;
  for (Char c : text) {
    in.Data += char(c & 0xFF);
    in.Data += char(c >> 8);
  }
  EDITSTREAM es;
  es.dwCookie = reinterpret_cast<DWORD_PTR>(&in);
  es.pfnCallback = ReadPiece;
  SendMessageW(Re, EM_STREAMIN, SF_TEXT | SF_UNICODE, reinterpret_cast<LPARAM>(&es));
  EXPECT_EQ(es.dwError, 0u);
  // The carriage return and line feed arrive as one paragraph end.
  EXPECT_EQ(Text(), u"a\U0001F600b\rc");
  // Each format is streamed out and back in through 3-byte pieces and must give the same text.
  for (WPARAM format : {SF_TEXT | SF_UNICODE, SF_TEXT}) {
    TBytes out;
    es = EDITSTREAM();
    es.dwCookie = reinterpret_cast<DWORD_PTR>(&out);
    es.pfnCallback = WritePiece;
    SendMessageW(Re, EM_STREAMOUT, format, reinterpret_cast<LPARAM>(&es));
    // The written bytes are read back from their start.
    out.At = 0;
    es = EDITSTREAM();
    es.dwCookie = reinterpret_cast<DWORD_PTR>(&out);
    es.pfnCallback = ReadPiece;
    // The text is cleared first, so what is compared comes only from the stream.
    SendMessageW(Re, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u""));
    SendMessageW(Re, EM_STREAMIN, format, reinterpret_cast<LPARAM>(&es));
    EXPECT_EQ(Text(), u"a\U0001F600b\rc") << format;
  }
  // The caret never stops inside the pair.
  Select(2, 2);
  CHARRANGE cr;
  SendMessageW(Re, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&cr));
  EXPECT_EQ(cr.cpMin, 1);

  TBytes rtf{"{\\rtf1 x}"};
  es = EDITSTREAM();
  es.dwCookie = reinterpret_cast<DWORD_PTR>(&rtf);
  es.pfnCallback = ReadPiece;
  // SF_RTF is refused in both directions: 0 is returned, dwError is set, the text is unchanged and
  // nothing is written out.
  EXPECT_EQ(SendMessageW(Re, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&es)), 0);
  EXPECT_NE(es.dwError, 0u);
  EXPECT_EQ(Text(), u"a\U0001F600b\rc");
  TBytes out;
  es = EDITSTREAM();
  es.dwCookie = reinterpret_cast<DWORD_PTR>(&out);
  es.pfnCallback = WritePiece;
  EXPECT_EQ(SendMessageW(Re, EM_STREAMOUT, SF_RTF, reinterpret_cast<LPARAM>(&es)), 0);
  EXPECT_NE(es.dwError, 0u);
  EXPECT_TRUE(out.Data.empty());
}

TEST_F(RichEdit, AWindowFontKeepsItsSizeAt192Dpi) {
  platform::MonitorInfo hi;
  hi.Bounds = {0, 0, 1920, 1080};
  hi.WorkArea = {0, 0, 1920, 1040};
  hi.Dpi = 192;
  hi.Primary = true;
  // One 192-dpi primary monitor is set, and Pump lets the change take effect before the windows
  // are made.
  Headless().SetMonitors({hi});
  Pump();
  HWND top = MakeWindow(WS_POPUP | WS_VISIBLE, TRect(100, 100, 700, 400));
  HWND r = CreateWindowExW(0, u"RICHEDIT50W", u"first\rsecond", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 10, 10, 400,
                           200, top, ChildId(3), nullptr, nullptr);
  // Height -22 asks for a character height of 22 pixels.
  HFONT font = CreateFontW(-22, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Tahoma");
  SendMessageW(r, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
  CHARFORMAT2W cf;
  SendMessageW(r, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
  TPoint a, b;
  SendMessageW(r, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&a), 0);
  SendMessageW(r, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&b), 6);
  DestroyWindow(top);
  DeleteObject(font);
  // All values were read first, so the monitor goes back to one without a dpi set before any check
  // runs.
  platform::MonitorInfo normal;
  normal.Bounds = {0, 0, 1920, 1080};
  normal.WorkArea = {0, 0, 1920, 1040};
  normal.Primary = true;
  Headless().SetMonitors({normal});
  Pump();
  // In twips, 8.25 points times 20 gives 165.
  EXPECT_EQ(cf.yHeight, 165);  // 22 pixels at 192 dpi: 8.25 points
  // From the first line to the second is at least the 22-pixel font and less than one and a half
  // times it.
  EXPECT_GE(b.Y - a.Y, 22);
  EXPECT_LT(b.Y - a.Y, 33);
}

}  // namespace
