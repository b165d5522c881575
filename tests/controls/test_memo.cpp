// The library's memo on screen: the composed background, the image beneath a transparent memo
// and its recapture after a move, the prompt, the disabled memo's wrapped lines, the text
// colour under a dark style, one composition per key and per update, a key's composition of
// its rows alone, the wheel's sums, and a memo scrolled from code that still takes clicks.
#include "EditsTest.h"
#include "controls/kxMemo.h"
#include "host/themes/StyleManager.h"
#include "host/win/ctl/Edit.h"

namespace edittest {
namespace {

class MemoTest : public EditsTest {
 protected:
  TkxMemo* AddMemo(int x, int y, int w, int h) {
    auto* m = new TkxMemo(Form);
    m->SetParent(Form);
    m->SetBounds(x, y, w, h);
    m->HandleNeeded();
    Pump();
    return m;
  }
  // The shown pixel at a client point of the memo.
  std::uint32_t Shown(TWinControl* c, int x, int y) {
    TRect f;
    GetWindowRect(Form->Handle(), &f);
    const TPoint p = c->ClientToScreen(TPoint{x, y});
    return wintest::PixelAt(Form->Handle(), p.X - f.Left, p.Y - f.Top);
  }
  // Pixels of a client rectangle shown in exactly this colour.
  int ShownCount(TWinControl* c, const TRect& r, TColor color) {
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) n += Shown(c, x, y) == Rgb(color);
    return n;
  }
  // The height of a line of the memo's font ("Wq").
  static int LineHeight(TkxMemo* m) {
    TBitmap b;
    b.SetSize(4, 4);
    b.Canvas()->Font()->Assign(m->Font());
    return b.Canvas()->TextHeight(u"Wq");
  }
  static int TopLine(TkxMemo* m) { return int(SendMessageW(m->Handle(), EM_GETFIRSTVISIBLELINE, 0, 0)); }
};

TEST_F(MemoTest, ComposesFillOrTheImageBeneathAndRecapturesAfterAMove) {
  Form->SetColor(clRed);
  auto* m = AddMemo(10, 10, 120, 60);
  m->SetColor(clLime);
  Pump();
  EXPECT_EQ(Shown(m, 60, 40), Rgb(clLime));
  m->SetTransparent(true);
  Pump();
  EXPECT_EQ(Shown(m, 60, 40), Rgb(clRed));
  ASSERT_NE(m->ParentBackgroundBuffer(), nullptr);
  // A new background beneath shows once the memo moves.
  Form->SetColor(clBlue);
  m->SetLeft(20);
  Pump();
  EXPECT_EQ(Shown(m, 60, 40), Rgb(clBlue));
  m->SetTransparent(false);
  EXPECT_EQ(m->ParentBackgroundBuffer(), nullptr);
}

TEST_F(MemoTest, PromptWrapsFromTheTopAndHidesWithTextOrFocus) {
  auto* m = AddMemo(10, 10, 90, 80);
  m->SetColor(clWhite);
  m->SetPromptTextColor(clRed);
  m->SetPromptText(u"a prompt long enough to wrap twice over");
  Pump();
  const int h = m->ClientHeight();
  const int lineHeight = LineHeight(m);
  EXPECT_GT(ShownCount(m, TRect(0, 0, 90, lineHeight), clRed), 5) << "first row at the top";
  EXPECT_GT(ShownCount(m, TRect(0, lineHeight + 1, 90, 2 * lineHeight + 1), clRed), 5) << "wrapped";
  EXPECT_EQ(ShownCount(m, TRect(0, h - 10, 90, h), clRed), 0);
  m->SetHidePromptTextIfFocused(true);
  m->SetFocus();
  Pump();
  EXPECT_EQ(ShownCount(m, TRect(0, 0, 90, lineHeight), clRed), 0);
}

TEST_F(MemoTest, DisabledMemoDrawsItsShownWrappedLinesGrey) {
  auto* m = AddMemo(10, 10, 100, 160);
  const int lh = LineHeight(m);
  m->SetColor(clWhite);
  for (int i = 0; i < 20; ++i) m->Lines()->Add(i == 0 ? u"wrapped words over two lines" : u"line");
  m->SetEnabled(false);
  Pump();
  // The paragraph's second shown line (the wrapped part) is drawn, in the disabled colour.
  EXPECT_GT(ShownCount(m, TRect(0, 1 + lh, 100, 1 + 2 * lh), clGrayText), 5);
  EXPECT_EQ(ShownCount(m, TRect(0, 0, 100, m->ClientHeight()), clWindowText), 0);
  // Every line that fits whole, none beyond the client area's last whole row.
  const int rows = (m->ClientHeight() - 2) / lh;
  EXPECT_GT(ShownCount(m, TRect(0, 1 + (rows - 1) * lh, 100, 1 + rows * lh), clGrayText), 2);
}

TEST_F(MemoTest, DarkStyleTextIsLightAndFontColorMapsOnlyWhenAsked) {
  auto* m = AddMemo(10, 10, 120, 40);
  m->Lines()->Add(u"HHHHIIII");
  TStyleManager::SetStyle(u"Tablet Dark");
  Pump();
  m->Font()->SetColor(clRed);
  m->RedrawMemo();
  const int lh = LineHeight(m);
  EXPECT_EQ(ShownCount(m, TRect(0, 0, 80, lh + 2), clRed), 0) << "the style's text colour";
  m->SetStyleElements(TStyleElements{seClient, seBorder});
  m->RedrawMemo();
  EXPECT_GT(ShownCount(m, TRect(0, 0, 80, lh + 2), clRed), 5) << "without seFont, Font.Color";
  TStyleManager::SetStyle(u"Windows");
  Pump();
}

TEST_F(MemoTest, OneCompositionPerKeyAndPerLinesUpdate) {
  auto* m = AddMemo(10, 10, 120, 60);
  m->SetFocus();
  Pump();
  int before = m->CompositionCount();
  wintest::Headless().InjectKey('A', true);
  wintest::Headless().InjectText("a");
  wintest::Headless().InjectKey('A', false);
  Pump();
  EXPECT_EQ(m->Text(), u"a");
  EXPECT_EQ(m->CompositionCount() - before, 1);
  before = m->CompositionCount();
  m->Lines()->BeginUpdate();
  for (int i = 0; i < 50; ++i) m->Lines()->Add(u"line");
  m->Lines()->EndUpdate();
  Pump();
  EXPECT_EQ(m->CompositionCount() - before, 1);
  EXPECT_EQ(m->Lines()->Count(), 51);
}

// A key composes only the rows the edit marked, unless the prompt comes or goes: what is shown
// after each key must be what a whole composition shows.
TEST_F(MemoTest, KeysComposeTheMarkedRowsAsAWholeCompositionWould) {
  auto* m = AddMemo(10, 10, 90, 80);
  m->SetColor(clWhite);
  m->SetPromptTextColor(clRed);
  m->SetPromptText(u"a prompt long enough to wrap twice over");
  m->SetFocus();
  Pump();
  const TRect all(0, 0, m->ClientWidth(), m->ClientHeight());
  auto shown = [&] {
    std::vector<std::uint32_t> px;
    for (int y = all.Top; y < all.Bottom; ++y)
      for (int x = all.Left; x < all.Right; ++x) px.push_back(Shown(m, x, y));
    return px;
  };
  // A typed character (WM_CHAR) or a pressed key (WM_KEYDOWN), as the window receives them.
  auto key = [&](UINT msg, WPARAM code) {
    SendMessageW(m->Handle(), msg, code, 1);
    const auto afterKey = shown();
    m->RedrawMemo();
    return afterKey == shown();
  };
  const int lineHeight = LineHeight(m);
  ASSERT_GT(ShownCount(m, TRect(0, lineHeight + 1, 90, 2 * lineHeight + 1), clRed), 5) << "the prompt's second row";
  EXPECT_TRUE(key(WM_CHAR, 'a')) << "the prompt goes";
  EXPECT_EQ(ShownCount(m, all, clRed), 0);
  EXPECT_TRUE(key(WM_CHAR, '\r')) << "a new row";
  EXPECT_TRUE(key(WM_CHAR, 'b'));
  EXPECT_TRUE(key(WM_KEYDOWN, VK_UP)) << "the caret moves";
  EXPECT_TRUE(key(WM_KEYDOWN, VK_DOWN));
  EXPECT_TRUE(key(WM_CHAR, 0x08));
  EXPECT_TRUE(key(WM_CHAR, 0x08)) << "a row goes";
  EXPECT_EQ(m->Text(), u"a");
  EXPECT_TRUE(key(WM_CHAR, 0x08));
  EXPECT_EQ(m->Text(), u"");
  EXPECT_GT(ShownCount(m, TRect(0, lineHeight + 1, 90, 2 * lineHeight + 1), clRed), 5) << "the prompt is back";
}

TEST_F(MemoTest, WheelSumsToOneLinePerNotch) {
  auto* m = AddMemo(10, 10, 120, 60);
  for (int i = 0; i < 30; ++i) m->Lines()->Add(u"line");
  m->SetSelStart(0);
  MoveTo(m, 30, 20);
  wintest::Headless().InjectWheel(-120);
  Pump();
  EXPECT_EQ(TopLine(m), 1);
  for (int i = 0; i < 2; ++i) wintest::Headless().InjectWheel(-40);
  Pump();
  EXPECT_EQ(TopLine(m), 1) << "two thirds of a notch";
  wintest::Headless().InjectWheel(-40);
  Pump();
  EXPECT_EQ(TopLine(m), 2);
  m->Perform(WM_MOUSEWHEEL, 0, 0);
  EXPECT_EQ(TopLine(m), 2) << "a turn of 0";
  wintest::Headless().InjectWheel(240);
  Pump();
  EXPECT_EQ(TopLine(m), 0);
}

TEST_F(MemoTest, ScrolledFromCodeStaysVisibleAndClickable) {
  auto* m = AddMemo(10, 10, 120, 60);
  m->SetScrollBars(TScrollStyle::ssVertical);
  for (int i = 0; i < 40; ++i) m->Lines()->Add(u"line");
  m->SetSelStart(0);
  SendMessageW(m->Handle(), EM_LINESCROLL, 0, 10);
  m->SetSelStart(m->GetTextLen());
  SendMessageW(m->Handle(), EM_SCROLLCARET, 0, 0);
  Pump();
  EXPECT_TRUE(IsWindowVisible(m->Handle()));
  ClickAt(m, 20, 3);
  EXPECT_EQ(GetFocus(), m->Handle());
  EXPECT_EQ(m->CaretPos().Y, TopLine(m));
}

}  // namespace
}  // namespace edittest
