// The hint component and its window: line breaks, placement at the work area's edge and at an
// anchor, the fade on the virtual clock, the request timer, freed image lists and components,
// the application's hint window class, the cursor margin, and the style a hint is painted in.
#include <cstdlib>
#include <memory>
#include <string>

#include "controls/kxControls.h"
#include "controls/kxHint.h"
#include "host/gdi/GdiDraw.h"
#include "host/graphics/Canvas.h"
#include "host/graphics/Graphic.h"
#include "host/graphics/ImgList.h"
#include "host/win/WinInternal.h"
#include "host/rtl/ScopeGuards.h"
#include "host/themes/StyleManager.h"
#include "tests/vcl/FormsTest.h"

namespace kx {
namespace {

using namespace vcl;
using vcl::formstest::FormsTest;

class HintTest : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    RegisterKxControlClasses();
    Form = Application->CreateForm<TForm>();
    Form->SetPosition(poDesigned);
    Form->SetBounds(100, 100, 400, 300);
    Button = Add<TButton>(Form, 20, 20, 100, 30, u"Go");
    Button->SetHint(u"Starts it");
    Button->SetShowHint(true);
    Form->Show();
    Pump();
    Hint = new TkxHint(Form);
  }
  void TearDown() override {
    SetCursor(nullptr);
    FormsTest::TearDown();
    HintWindowClass = &THintWindow::Class;
  }
  TRect WindowRect(TkxHint* h) {
    TRect r;
    GetWindowRect(h->HintWindow()->Handle(), &r);
    return r;
  }
  TForm* Form = nullptr;
  TButton* Button = nullptr;
  TkxHint* Hint = nullptr;
};

// A cursor whose mask is `width` wide: AND rows [andFrom, andTo) opaque (others transparent),
// XOR rows [xorFrom, xorTo) white; height 2 x width for a monochrome cursor.
HCURSOR MakeCursor(int width, int height, int andFrom, int andTo, int hotY, int xorFrom = 0,
                   int xorTo = 0) {
  HBITMAP mask = CreateBitmap(width, height, 1, 1, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, mask);
  TRect all(0, 0, width, height);
  FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
  TRect opaque(0, andFrom, width, andTo);
  FillRect(dc, &opaque, HBRUSH(GetStockObject(BLACK_BRUSH)));
  TRect lower(0, width, width, height);
  if (height >= 2 * width) FillRect(dc, &lower, HBRUSH(GetStockObject(BLACK_BRUSH)));
  TRect white(0, width + xorFrom, width, width + xorTo);
  if (xorTo > xorFrom) FillRect(dc, &white, HBRUSH(GetStockObject(WHITE_BRUSH)));
  SelectObject(dc, old);
  DeleteDC(dc);
  ICONINFO info;
  info.yHotspot = DWORD(hotY);
  info.hbmMask = mask;
  HCURSOR c = CreateIconIndirect(&info);
  DeleteObject(mask);
  return c;
}

TEST_F(HintTest, LineSeparatorGivesOneBreakAndAnEmptyOneNone) {
  EXPECT_EQ(TkxHint::ReplaceLineSeparators(u"One@@Two@@", u"@@"), String(u"One\n\rTwo\n\r"));
  EXPECT_EQ(TkxHint::ReplaceLineSeparators(u"One@@Two", u""), String(u"One@@Two"));
  Hint->ActivateHint(TPoint{300, 300}, u"Alpha");
  TRect one = WindowRect(Hint);
  Hint->ActivateHint(TPoint{300, 300}, u"Alpha@@Alpha");
  TRect two = WindowRect(Hint);
  EXPECT_EQ(two.Width(), one.Width());
  EXPECT_EQ(two.Height() - 4, 2 * (one.Height() - 4));  // two lines, not three
  Hint->SetLineSeparator(u"");
  Hint->ActivateHint(TPoint{300, 300}, u"Alpha@@Alpha");
  EXPECT_EQ(Hint->HintWindow()->Caption(), String(u"Alpha@@Alpha"));
  EXPECT_EQ(WindowRect(Hint).Height(), one.Height());
}

TEST_F(HintTest, OffTheWorkAreaTheWindowGoesToTheOtherSideOnce) {
  Hint->ActivateHint(TPoint{1900, 100}, u"A hint near the right edge");
  TRect r = WindowRect(Hint);
  EXPECT_EQ(r.Left, 1900 - r.Width() - 2);
  EXPECT_EQ(r.Top, 100);
  Hint->ActivateHint(TPoint{50, 1035}, u"Low");
  r = WindowRect(Hint);
  EXPECT_EQ(r.Left, 50);
  EXPECT_EQ(r.Top, 1035 - r.Height() - 2);
}

TEST_F(HintTest, AnchoredHintIsCentredAboveOrBelowAfterThePause) {
  Application->SetHintPause(500);
  TRect anchor(200, 400, 300, 420);
  Hint->ActivateHint(anchor, u"Anchored", false);
  Wait(490);
  EXPECT_FALSE(Hint->IsVisible());
  Wait(20);
  ASSERT_TRUE(Hint->IsVisible());
  TRect r = WindowRect(Hint);
  EXPECT_EQ(r.Left, 200 + 50 - r.Width() / 2);
  EXPECT_EQ(r.Top, 420);
  Hint->HideHint();
  Hint->ActivateHint(anchor, u"Anchored", true);
  Wait(510);
  EXPECT_EQ(WindowRect(Hint).Bottom, 400);
}

TEST_F(HintTest, FadeClimbsInEightTicksAndTheLayeredStyleGoesWithAlphaBlend) {
  Hint->SetAlphaBlend(true);
  Hint->SetAlphaBlendValue(220);
  Hint->SetAlphaBlendAnimation(true);
  Hint->ActivateHint(TPoint{300, 300}, u"Fading");
  HWND h = Hint->HintWindow()->Handle();
  BYTE alpha = 255;
  GetLayeredWindowAttributes(h, nullptr, &alpha, nullptr);
  EXPECT_EQ(alpha, 0);
  std::vector<int> seen;
  for (int tick = 0; tick < 10; ++tick) {
    Wait(30);
    GetLayeredWindowAttributes(h, nullptr, &alpha, nullptr);
    if (seen.empty() || seen.back() != alpha) seen.push_back(alpha);
  }
  EXPECT_EQ(seen, (std::vector<int>{31, 62, 93, 124, 155, 186, 217, 220}));
  EXPECT_TRUE(GetWindowLongW(h, GWL_EXSTYLE) & LONG(WS_EX_LAYERED));
  Hint->SetAlphaBlend(false);
  Hint->ActivateHint(TPoint{300, 300}, u"Opaque");
  EXPECT_FALSE(GetWindowLongW(h, GWL_EXSTYLE) & LONG(WS_EX_LAYERED));
}

// The hide timer runs HideHint from its own handler; the one timer survives it and serves the
// next request.
TEST_F(HintTest, OneTimerServesShowHideAndTheNextRequest) {
  Application->SetHintPause(100);
  Application->SetHintHidePause(300);
  Hint->ActivateHint(u"First");
  Wait(110);
  EXPECT_TRUE(Hint->IsVisible());
  Wait(310);
  EXPECT_FALSE(Hint->IsVisible());
  EXPECT_FALSE(Hint->Pending());
  Hint->ActivateHint(u"Second");
  Hint->HideHint();  // cancels before it shows
  Wait(200);
  EXPECT_FALSE(Hint->IsVisible());
  Hint->ActivateHint(u"Third");
  Wait(110);
  EXPECT_TRUE(Hint->IsVisible());
  EXPECT_EQ(Hint->HintWindow()->Caption(), String(u"Third"));
}

TEST_F(HintTest, FreedImageListIsForgottenAndAnOutOfRangeImageGivesTheNarrowSize) {
  auto* images = new TImageList(Form);
  images->SetSize(16, 16);
  Hint->ActivateHint(TPoint{300, 300}, u"Text");
  const int plain = WindowRect(Hint).Width();
  Hint->ActivateHintEx(TPoint{300, 300}, u"", u"Text", 0, images);  // index == count: no image
  EXPECT_EQ(WindowRect(Hint).Width(), plain + 4);
  Application->SetHintPause(100);
  Hint->ActivateHintEx(u"Title", u"Text", 0, images);
  delete images;  // while the request waits and the window still holds it
  Wait(110);
  ASSERT_TRUE(Hint->IsVisible());
  EXPECT_TRUE(Hint->HintWindow()->ExtendedStyle());
  Pump();  // paints without the list
}

TEST_F(HintTest, ApplicationHintsUseTheWindowAndTheClassComesBackWhenTheComponentGoes) {
  Hint->SetActiveForApplication(true);
  EXPECT_EQ(HintWindowClass, &TkxHintWindow::Class);
  SetCursor(LoadCursorW(nullptr, IDC_ARROW));
  MoveTo(CenterOf(Button));
  Wait(Application->HintPause() + 20);
  auto* window = dynamic_cast<TkxHintWindow*>(Application->HintWindow());
  ASSERT_TRUE(window);
  ASSERT_TRUE(IsWindowVisible(window->Handle()));
  EXPECT_TRUE(window->AppHint());
  EXPECT_EQ(window->HintComponent(), Hint);
  TRect r;
  GetWindowRect(window->Handle(), &r);
  EXPECT_EQ(r.Top, CenterOf(Button).Y + GetHintCursorMargin());
  // Hints never take the activation or the focus.
  EXPECT_EQ(GetActiveWindow(), Form->Handle());
  EXPECT_FALSE(GetWindowLongW(window->Handle(), GWL_STYLE) & LONG(WS_BORDER));

  delete Hint;  // the application's window forgets it
  Hint = nullptr;
  EXPECT_EQ(window->HintComponent(), nullptr);
  EXPECT_EQ(HintWindowClass, &THintWindow::Class);
  window->ActivateHint(TRect(10, 10, 10, 10), u"Nobody's");  // no component found: nothing
  EXPECT_FALSE(IsWindowVisible(window->Handle()));
}

TEST_F(HintTest, ApplicationHintsNeedTheComponentOnTheMainForm) {
  delete Hint;
  TComponent elsewhere(nullptr);
  auto* stray = new TkxHint(&elsewhere);
  stray->SetActiveForApplication(true);
  TkxHintWindow window(nullptr);
  window.ActivateHint(TRect(10, 10, 10, 10), u"Hint");
  EXPECT_FALSE(window.Visible());
  Hint = new TkxHint(Form);
  Hint->SetActiveForApplication(true);
  stray->SetActiveForApplication(false);  // another still holds the class
  EXPECT_EQ(HintWindowClass, &TkxHintWindow::Class);
}

TEST_F(HintTest, CursorMarginStaysInsideTheMaskAndAboveZero) {
  SetCursor(nullptr);
  EXPECT_EQ(GetHintCursorMargin(), GetSystemMetrics(SM_CYCURSOR));
  HCURSOR shape = MakeCursor(32, 64, 10, 15, 3);  // opaque rows 10 to 14
  SetCursor(shape);
  EXPECT_EQ(GetHintCursorMargin(), 14 - 3);
  HCURSOR inverted = MakeCursor(32, 64, 0, 0, 2, 0, 8);  // drawn by the XOR mask, rows 0 to 7
  SetCursor(inverted);
  EXPECT_EQ(GetHintCursorMargin(), 7 - 2);
  HCURSOR below = MakeCursor(32, 64, 0, 4, 20);  // hot spot under the shape
  SetCursor(below);
  EXPECT_EQ(GetHintCursorMargin(), 0);
  HCURSOR wide = MakeCursor(48, 96, 5, 9, 0);  // rows padded to 8 bytes
  SetCursor(wide);
  EXPECT_EQ(GetHintCursorMargin(), 8);
  HCURSOR flat = MakeCursor(32, 16, 0, 6, 0);  // shorter than wide: the square would overrun
  SetCursor(flat);
  EXPECT_LT(GetHintCursorMargin(), 16);
  SetCursor(LoadCursorW(nullptr, IDC_ARROW));
  int arrow = GetHintCursorMargin();
  EXPECT_GT(arrow, 12);
  EXPECT_LT(arrow, GetSystemMetrics(SM_CYCURSOR));
  SetCursor(nullptr);
  for (HCURSOR c : {shape, inverted, below, wide, flat}) DestroyCursor(c);
}

TEST_F(HintTest, FontFollowsTheMonitorUnderTheCursorWithoutAnActiveForm) {
  platform::MonitorInfo m;
  m.Bounds = {0, 0, 1920, 1080};
  m.WorkArea = {0, 0, 1920, 1040};
  m.Dpi = 192;
  m.Primary = true;
  wintest::Headless().SetMonitors({m});
  Form->Hide();
  Pump();
  ASSERT_EQ(Screen->ActiveForm(), nullptr);
  Hint->ActivateHint(TPoint{300, 300}, u"Scaled");
  Pump();
  TkxHintWindow* w = Hint->HintWindow();
  EXPECT_EQ(w->Font()->Height(),
            MulDiv(Screen->HintFont()->Height(), 192, Screen->HintFont()->PixelsPerInch()));
  const int tall = w->Height();
  m.Dpi = 96;
  wintest::Headless().SetMonitors({m});
  Pump();
  Hint->ActivateHint(TPoint{300, 300}, u"Scaled");
  Pump();
  EXPECT_LT(w->Height() * 3, tall * 2) << "the 192-DPI hint is about twice as tall";
}

// A control's StyleName counts only while the application runs a custom style (as for the
// controls themselves): the application is in "Sky", the panel in "Tablet Dark".
TEST_F(HintTest, HintIsPaintedInTheStyleOfTheControlUnderTheCursor) {
  TStyleManager::SetStyle(u"Sky");
  TFinally restore([] { TStyleManager::SetStyle(u"Windows"); });
  Pump();
  auto* panel = Add<TPanel>(Form, 150, 20, 150, 100);
  panel->SetStyleName(u"Tablet Dark");
  auto* inner = Add<TButton>(panel, 10, 10, 80, 30, u"In");
  MoveTo(CenterOf(inner));
  Hint->ActivateHint(TPoint{300, 300}, u"Dark");
  Pump();
  TkxHintWindow* w = Hint->HintWindow();
  EXPECT_EQ(w->StyleName(), String(u"Tablet Dark"));
  // The sum of the three channels of the background beside the text.
  auto brightness = [w] {
    std::uint32_t p = wintest::PixelAt(w->Handle(), w->Width() - 3, w->Height() / 2);
    return int(p & 0xFF) + int((p >> 8) & 0xFF) + int((p >> 16) & 0xFF);
  };
  EXPECT_LT(brightness(), 3 * 0x60) << "the dark style's background";
  MoveTo(CenterOf(Button));
  Hint->ActivateHint(TPoint{300, 300}, u"Light");
  Pump();
  EXPECT_EQ(w->StyleName(), String());
  EXPECT_GT(brightness(), 3 * 0xA0) << "the application's light style";
}

// Not a check: with KX_HINT_SHOTS naming a folder, writes the plain and the extended hint in
// three styles at 96 and 192 DPI there, to look at.
TEST_F(HintTest, Pictures) {
  const char* folder = std::getenv("KX_HINT_SHOTS");
  if (!folder) GTEST_SKIP() << "KX_HINT_SHOTS names no folder";
  for (int dpi : {96, 192}) {
    platform::MonitorInfo m;
    m.Bounds = {0, 0, 1920, 1080};
    m.WorkArea = {0, 0, 1920, 1040};
    m.Dpi = dpi;
    m.Primary = true;
    wintest::Headless().SetMonitors({m});
    Pump();
    const int side = MulDiv(16, dpi, 96);
    TImageList images(nullptr);
    images.SetSize(side, side);
    TBitmap glyph(side, side);
    glyph.Canvas()->Brush()->SetColor(clWhite);
    glyph.Canvas()->FillRect(TRect(0, 0, side, side));
    glyph.Canvas()->Brush()->SetColor(TColor(0xC07020));
    glyph.Canvas()->Ellipse(1, 1, side - 1, side - 1);
    images.AddMasked(&glyph, clWhite);
    for (const char16_t* style : {u"Sky", u"Tablet Dark", u"Windows"}) {
      TStyleManager::SetStyle(style);
      Pump();
      std::string base = std::string(folder) + "/hint-" + StringToUtf8(style) + "-" +
                         std::to_string(dpi);
      Hint->ActivateHint(TPoint{300, 300}, u"A plain hint, gypsy jumps@@on a second line");
      Pump();
      wintest::Headless().SaveSurfacePng(Hint->HintWindow()->Handle()->Surface->Id, base + "-plain.png");
      Hint->ActivateHintEx(TPoint{300, 300}, u"Title", u"The extended hint@@with an image", 0,
                           &images);
      Pump();
      wintest::Headless().SaveSurfacePng(Hint->HintWindow()->Handle()->Surface->Id, base + "-ex.png");
    }
  }
  TStyleManager::SetStyle(u"Windows");
}

}  // namespace
}  // namespace kx
