// The style manager component and its hooks: the last writer of an option wins, freeing one
// resets the menu images and indexes (not the alpha), a menu is layered only below alpha 255,
// arrows are classic unless the option or a "windows" style says otherwise, the hooks replace
// the engine's until the unit ends, and tooltips keep the balloon look to themselves.
#include "forms/kxStyleManager.h"
#include "host/themes/StyleManager.h"
#include "host/vcl/Menus.h"
#include "images/kxGPImageCollection.h"
#include "tests/vcl/FormsTest.h"

namespace vcl::formstest {
namespace {

using namespace kx;

class StyleManagerTest : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    ResetStylingOptions();
    InitializeStyleManager();
  }
  void TearDown() override {
    FinalizeStyleManager();
    TStyleManager::SetStyle(u"Windows");
    ResetStylingOptions();
    FormsTest::TearDown();
  }
  // Opens a popup menu owned by a test window and runs `inside` with its menu window while it
  // is open; returns whether it ran.
  bool WithOpenMenu(const std::function<void(HWND)>& inside) {
    bool ran = false;
    HWND owner = wintest::MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, TRect(100, 100, 400, 300), nullptr, 0,
                                     [&](HWND, UINT msg, WPARAM, LPARAM lp, LRESULT&) {
                                       if (msg == WM_ENTERIDLE && !ran) {
                                         ran = true;
                                         inside(reinterpret_cast<HWND>(lp));
                                       }
                                       return false;
                                     });
    SetActiveWindow(owner);
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 1, u"&Open");
    HMENU sub = CreatePopupMenu();
    AppendMenuW(sub, MF_STRING, 3, u"Inner");
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"&More");
    TrackPopupMenu(menu, TPM_RETURNCMD, 150, 150, 0, owner, nullptr);
    DestroyMenu(menu);
    DestroyWindow(owner);
    return ran;
  }
};

TEST_F(StyleManagerTest, TheLastWriterWinsAndFreeingResetsTheMenuImages) {
  auto* images = new TkxGPImageCollection(nullptr);
  auto* a = new TkxStyleManager(nullptr);
  auto* b = new TkxStyleManager(nullptr);
  a->SetArrowsType(kxsatModern);
  b->SetArrowsType(kxsatDefault);
  EXPECT_FALSE(StylingOptions.ModernArrows);
  a->SetArrowsType(kxsatModern);
  EXPECT_TRUE(StylingOptions.ModernArrows);
  a->SetMenuSelectionStyle(kxmssColor);
  EXPECT_TRUE(StylingOptions.MenuColorSelection);
  // An undefined value writes nothing.
  a->SetMenuSelectionStyle(TkxMenuSelectionStyle(7));
  EXPECT_TRUE(StylingOptions.MenuColorSelection);
  EXPECT_EQ(a->MenuSelectionStyle(), kxmssColor);
  b->SetMenuAlphaBlendValue(200);
  b->SetMenuImages(images);
  b->SetMenuWallpaperIndex(2);
  b->SetMenuBackgroundIndex(1);
  b->SetMenuBackgroundOverContentIndex(0);
  b->SetMenuHeadersSupport(false);
  b->SetScaleFormBorder(false);
  EXPECT_FALSE(a->ScaleFormBorder());  // one process-wide value
  EXPECT_EQ(StylingMenuImages(), images);
  delete b;
  // The images and the three indexes go, headers come back; alpha and the rest stay.
  EXPECT_EQ(StylingMenuImages(), nullptr);
  EXPECT_EQ(StylingOptions.MenuWallpaperIndex, -1);
  EXPECT_EQ(StylingOptions.MenuBackgroundIndex, -1);
  EXPECT_EQ(StylingOptions.MenuBackgroundOverContentIndex, -1);
  EXPECT_TRUE(StylingOptions.MenuHeadersSupport);
  EXPECT_EQ(StylingOptions.MenuAlphaBlendValue, 200);
  EXPECT_FALSE(StylingOptions.ScaleFormBorder);
  EXPECT_TRUE(StylingOptions.ModernArrows);
  // A freed collection leaves the manager that uses it.
  a->SetMenuImages(images);
  delete images;
  EXPECT_EQ(a->MenuImages(), nullptr);
  EXPECT_EQ(StylingMenuImages(), nullptr);
  delete a;
}

TEST_F(StyleManagerTest, ArrowsAreClassicUnlessTheOptionOrAWindowsStyleSaysModern) {
  TStyleManager::SetStyle(u"Glow");
  EXPECT_FALSE(PopupMenuModernArrows(nullptr));
  StylingOptions.ModernArrows = true;
  EXPECT_TRUE(PopupMenuModernArrows(nullptr));
  StylingOptions.ModernArrows = false;
  TStyleManager::SetStyle(u"Windows10 Dark");
  EXPECT_TRUE(PopupMenuModernArrows(nullptr));
  // Scales: 1.25 draws at 1.1, modern arrows 0.3 smaller from 1.5 on, never below 1.
  EXPECT_DOUBLE_EQ(PopupMenuArrowScale(1.25, false), 1.1);
  EXPECT_DOUBLE_EQ(PopupMenuArrowScale(2.0, true), 1.7);
  EXPECT_DOUBLE_EQ(PopupMenuArrowScale(2.0, false), 2.0);
  EXPECT_DOUBLE_EQ(PopupMenuArrowScale(1.0, true), 1.0);
  EXPECT_DOUBLE_EQ(PopupMenuArrowScale(0.75, false), 1.0);
  EXPECT_FALSE(PopupMenuCanSetRedraw(144, true, true));
  EXPECT_TRUE(PopupMenuCanSetRedraw(96, false, true));
  EXPECT_FALSE(PopupMenuCanSetRedraw(96, false, false));
}

TEST_F(StyleManagerTest, AMenuIsLayeredOnlyBelowAlpha255) {
  TStyleManager::SetStyle(u"Glow");
  auto* manager = new TkxStyleManager(nullptr);
  bool hooked = false;
  DWORD ex = 0;
  ASSERT_TRUE(WithOpenMenu([&](HWND menu) {
    hooked = dynamic_cast<TkxSysPopupStyleHook*>(TStyleManager::SysStyleHookOf(menu)) != nullptr;
    ex = DWORD(GetWindowLongW(menu, GWL_EXSTYLE));
  }));
  EXPECT_TRUE(hooked);
  EXPECT_FALSE(ex & WS_EX_LAYERED);
  manager->SetMenuAlphaBlendValue(200);
  ASSERT_TRUE(WithOpenMenu([&](HWND menu) { ex = DWORD(GetWindowLongW(menu, GWL_EXSTYLE)); }));
  EXPECT_TRUE(ex & WS_EX_LAYERED);
  manager->SetMenuAlphaBlendValue(255);
  ASSERT_TRUE(WithOpenMenu([&](HWND menu) { ex = DWORD(GetWindowLongW(menu, GWL_EXSTYLE)); }));
  EXPECT_FALSE(ex & WS_EX_LAYERED);
  delete manager;
}

TEST_F(StyleManagerTest, TheHooksReplaceTheEnginesUntilTheUnitEnds) {
  EXPECT_EQ(TStyleManager::SysStyleHookClassOf(u"#32768"), SysStyleHookClass<TkxSysPopupStyleHook>());
  EXPECT_EQ(TStyleManager::SysStyleHookClassOf(u"tooltips_class32"), SysStyleHookClass<TkxSysTooltipsStyleHook>());
  FinalizeStyleManager();
  EXPECT_EQ(TStyleManager::SysStyleHookClassOf(u"#32768"), SysStyleHookClass<TSysPopupStyleHook>());
  EXPECT_EQ(TStyleManager::SysStyleHookClassOf(u"tooltips_class32"), SysStyleHookClass<TSysTooltipsStyleHook>());
  InitializeStyleManager();
}

TEST_F(StyleManagerTest, HeaderItemsAndTooltipColours) {
  TkxSysPopupItem item;
  item.FSysParent.Text = u"-&Tools-";
  item.FSysParent.Disabled = true;
  EXPECT_TRUE(item.IsHeader());
  EXPECT_EQ(item.HeaderText(), u"Tools");
  item.FSysParent.Disabled = false;
  EXPECT_FALSE(item.IsHeader());
  item.FSysParent.Disabled = true;
  item.FSysParent.Text = u"-";
  EXPECT_FALSE(item.IsHeader());
  // The unstyled defaults, and a style's own tooltip colours where it has them.
  TStyleManager::SetStyle(u"Windows");
  TkxTooltipColors plain = TooltipColors(nullptr);
  EXPECT_EQ(plain.Border, TColor(RGB(118, 118, 118)));
  EXPECT_EQ(plain.Gradient2, TColor(RGB(227, 227, 239)));
  EXPECT_EQ(plain.Text, TColor(RGB(87, 87, 87)));
  TStyleManager::SetStyle(u"Windows10 Dark");
  TkxTooltipColors dark = TooltipColors(TStyleManager::ActiveStyle());
  EXPECT_NE(dark.Text, plain.Text);
}

TEST_F(StyleManagerTest, TooltipsPaintThroughTheHookButBalloonsKeepTheirOwnLook) {
  TStyleManager::SetStyle(u"Windows10 Dark");
  HWND tip = CreateWindowExW(WS_EX_TOPMOST, u"tooltips_class32", nullptr, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                             nullptr, nullptr);
  HWND balloon = CreateWindowExW(WS_EX_TOPMOST, u"tooltips_class32", nullptr, WS_POPUP | TTS_BALLOON, 0, 0, 0, 0,
                                 nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(tip && balloon);
  HWND owner = wintest::MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, TRect(100, 100, 400, 300));
  for (HWND h : {tip, balloon}) {
    TOOLINFOW ti;
    ti.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    ti.hwnd = owner;
    ti.uId = 1;
    ti.lpszText = u"A tip";
    ASSERT_TRUE(SendMessageW(h, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti)));
    EXPECT_EQ(SendMessageW(h, TTM_GETTOOLCOUNT, 0, 0), 1);
    SendMessageW(h, TTM_TRACKPOSITION, 0, MAKELPARAM(300, 300));
    SendMessageW(h, TTM_TRACKACTIVATE, true, reinterpret_cast<LPARAM>(&ti));
  }
  Pump();
  ASSERT_TRUE(IsWindowVisible(tip));
  EXPECT_NE(dynamic_cast<TkxSysTooltipsStyleHook*>(TStyleManager::SysStyleHookOf(tip)), nullptr);
  // The text rectangle lies inside the window, wider margins for a balloon.
  TRect wr, text, btext, bwr;
  GetWindowRect(tip, &wr);
  text = wr;
  ASSERT_TRUE(SendMessageW(tip, TTM_ADJUSTRECT, false, reinterpret_cast<LPARAM>(&text)));
  EXPECT_GT(text.Left, wr.Left);
  EXPECT_LT(text.Bottom, wr.Bottom);
  GetWindowRect(balloon, &bwr);
  btext = bwr;
  SendMessageW(balloon, TTM_ADJUSTRECT, false, reinterpret_cast<LPARAM>(&btext));
  EXPECT_GT(btext.Left - bwr.Left, text.Left - wr.Left);
  // The styled tip shows the style's gradient in the middle of its top row; the balloon keeps
  // the system's info colour.
  const TkxTooltipColors c = TooltipColors(TStyleManager::ActiveStyle());
  const std::uint32_t top = wintest::PixelAt(tip, wr.Width() / 2, 1);
  const COLORREF g1 = ColorToRGB(c.Gradient1);
  EXPECT_NEAR(int((top >> 16) & 0xFF), int(GetRValue(g1)), 8);
  const std::uint32_t inside = wintest::PixelAt(balloon, 6, bwr.Height() / 2);  // in the margin
  const COLORREF info = GetSysColor(COLOR_INFOBK);
  EXPECT_EQ(inside, wintest::Px(GetRValue(info), GetGValue(info), GetBValue(info)));
  DestroyWindow(tip);
  DestroyWindow(balloon);
}

}  // namespace
}  // namespace vcl::formstest
