// The library's rich edit under styles: a dark style gives its background and all its text
// the style's edit colours (even text coloured before, and a colour given while styled), and
// the system style brings back the window colour with automatic text colours.
#include "EditsTest.h"
#include "controls/kxRichEdit.h"
#include "host/themes/StyleManager.h"
#include "host/themes/StyleServices.h"
#include "host/win/ctl/RichEdit.h"

namespace edittest {
namespace {

class RichEditStyleTest : public EditsTest {
 protected:
  void SetUp() override {
    EditsTest::SetUp();
    RegisterKxScrollingStyleHooks();
  }
  void TearDown() override {
    TStyleManager::SetStyle(u"Windows");
    UnregisterKxScrollingStyleHooks();
    EditsTest::TearDown();
  }
  std::uint32_t Shown(TWinControl* c, int x, int y) {
    TRect f;
    GetWindowRect(Form->Handle(), &f);
    const TPoint p = c->ClientToScreen(TPoint{x, y});
    return wintest::PixelAt(Form->Handle(), p.X - f.Left, p.Y - f.Top);
  }
  static CHARFORMAT2W FormatAt(TkxRichEdit* r, int a) {
    r->SetSelStart(a);
    r->SetSelLength(1);
    CHARFORMAT2W cf;
    SendMessageW(r->Handle(), EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
    return cf;
  }
};

TEST_F(RichEditStyleTest, DarkStyleColoursBackgroundAndAllTextAndTheSystemStyleRestoresThem) {
  auto* r = new TkxRichEdit(Form);
  r->SetParent(Form);
  r->SetBounds(10, 10, 160, 80);
  r->SetText(u"dark text");
  r->SetSelStart(0);
  r->SetSelLength(4);
  r->SelAttributes()->SetColor(clBlack);
  Pump();
  EXPECT_EQ(Shown(r, 150, 70), Rgb(clWhite));

  TStyleManager::SetStyle(u"Tablet Dark");
  Pump();
  ASSERT_NE(dynamic_cast<TkxRichEditStyleHook*>(TStyleManager::StyleHookOf(r)), nullptr);
  TCustomStyleServices* s = TStyleManager::ActiveStyle();
  const COLORREF text = ColorToRGB(s->GetStyleFontColor(sfEditBoxTextNormal));
  const COLORREF back = ColorToRGB(s->GetStyleColor(scEdit));
  EXPECT_EQ(Shown(r, 150, 70), Rgb(TColor(back)));
  for (int pos : {0, 5}) {
    const CHARFORMAT2W cf = FormatAt(r, pos);
    EXPECT_FALSE(cf.dwEffects & (CFE_AUTOCOLOR | CFE_AUTOBACKCOLOR)) << pos;
    EXPECT_EQ(cf.crTextColor, text) << pos;
    EXPECT_EQ(cf.crBackColor, back) << pos;
  }
  // A colour given while styled is the style's as well; the caller's record is left alone.
  CHARFORMATW red;
  red.dwMask = CFM_COLOR;
  red.crTextColor = RGB(255, 0, 0);
  SendMessageW(r->Handle(), EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&red));
  EXPECT_EQ(red.crTextColor, RGB(255, 0, 0));
  EXPECT_EQ(FormatAt(r, 0).crTextColor, text);

  TStyleManager::SetStyle(u"Windows");
  Pump();
  EXPECT_EQ(Shown(r, 150, 70), Rgb(clWhite));
  const CHARFORMAT2W cf = FormatAt(r, 0);
  EXPECT_TRUE(cf.dwEffects & CFE_AUTOCOLOR);
  EXPECT_TRUE(cf.dwEffects & CFE_AUTOBACKCOLOR);
}

}  // namespace
}  // namespace edittest
