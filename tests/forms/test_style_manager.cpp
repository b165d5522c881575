// The style manager component and its hooks: the last writer of an option wins, freeing one
// resets the menu images and indexes (not the alpha), a menu is layered only below alpha 255,
// arrows are classic unless the option or a "windows" style says otherwise, the hooks replace
// the engine's until the unit ends, tooltips keep the balloon look to themselves, disabled
// menu entries take the style's disabled menu text, accelerators are underlined only once
// the menu is used from the keyboard, the item text keeps a scaled gap after the gutter, and
// item and check bitmaps show as in the plain menu.
#include <algorithm>
#include <cmath>

#include "forms/kxStyleManager.h"
#include "host/themes/StyleManager.h"
#include "host/themes/StyledMenu.h"
#include "host/vcl/Menus.h"
#include "host/win/UiState.h"
#include "host/win/ctl/MenuBitmaps.h"
#include "host/win/ctl/Menus.h"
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
  // Opens `menu` with the mouse's way (no key pressed yet) and runs the steps one idle moment
  // after another with its menu window; a step returning false closes the menu.
  void RunOpenMenu(HMENU menu, std::vector<std::function<bool(HWND)>> steps) {
    size_t next = 0;
    HWND owner = wintest::MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, TRect(100, 100, 400, 300), nullptr, 0,
                                     [&](HWND self, UINT msg, WPARAM, LPARAM lp, LRESULT&) {
                                       if (msg != WM_ENTERIDLE || next > steps.size()) return false;
                                       if (next == steps.size() || !steps[next++](reinterpret_cast<HWND>(lp))) {
                                         next = steps.size() + 1;
                                         EndMenu();
                                       } else {
                                         PostMessageW(self, WM_NULL, 0, 0);
                                       }
                                       return false;
                                     });
    SetActiveWindow(owner);
    TrackPopupMenu(menu, TPM_RETURNCMD, 150, 150, 0, owner, nullptr);
    DestroyWindow(owner);
    EXPECT_GT(next, steps.size()) << "the menu closed before every step ran";
  }
};

// The pixels of a menu item's caption column (right of the gutter and the glyph, left of the
// shortcut column), row by row.
std::vector<std::uint32_t> CaptionPixels(HWND menuWindow, const TRect& item) {
  std::vector<std::uint32_t> out;
  const int left = item.Left + std::max(32, int(std::lround(1.3 * item.Height())));
  for (int y = item.Top; y < item.Bottom; ++y)
    for (int x = left; x < item.Left + item.Width() / 2; ++x) out.push_back(wintest::PixelAt(menuWindow, x, y));
  return out;
}

int Distance(std::uint32_t a, std::uint32_t b) {
  int d = 0;
  for (int shift : {0, 8, 16}) d += std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
  return d;
}

// The caption pixel farthest from the item's background: the text colour where a stem covers
// whole pixels.
std::uint32_t Ink(const std::vector<std::uint32_t>& caption, std::uint32_t background) {
  std::uint32_t ink = background;
  for (std::uint32_t p : caption)
    if (Distance(p, background) > Distance(ink, background)) ink = p;
  return ink;
}

std::uint32_t Rgb(TColor c) {
  const COLORREF v = ColorToRGB(c);
  return (std::uint32_t(GetRValue(v)) << 16) | (std::uint32_t(GetGValue(v)) << 8) | GetBValue(v);
}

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

TEST_F(StyleManagerTest, DisabledItemsTakeTheStylesDisabledMenuTextInEveryStyle) {
  for (const char16_t* style : {u"Glow", u"Windows10", u"Windows10 Dark", u"Tablet Dark", u"Sky",
                                u"Aqua Light Slate", u"Windows"}) {
    SCOPED_TRACE(StringToUtf8(style));
    TStyleManager::SetStyle(style);
    const std::uint32_t disabledText = Rgb(TStyleManager::ActiveStyle()->GetStyleFontColor(sfPopupMenuItemTextDisabled));
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 1, u"Open WWW");
    AppendMenuW(menu, MF_STRING | MF_GRAYED, 2, u"Print WWW");
    std::uint32_t enabledInk = 0, disabledInk = 0;
    RunOpenMenu(menu, {[&](HWND w) {
                  const std::vector<TMenuWindowItem> items = GetMenuWindowItems(w);
                  const std::uint32_t back = wintest::PixelAt(w, items[0].Rect.Right - 10, items[0].Rect.CenterPoint().Y);
                  enabledInk = Ink(CaptionPixels(w, items[0].Rect), back);
                  disabledInk = Ink(CaptionPixels(w, items[1].Rect), back);
                  return true;
                }});
    DestroyMenu(menu);
    EXPECT_LE(Distance(disabledInk, disabledText), 30) << std::hex << disabledInk << " vs " << disabledText;
    EXPECT_GE(Distance(enabledInk, disabledInk), 90) << std::hex << enabledInk << " vs " << disabledInk;
  }
}

TEST_F(StyleManagerTest, AcceleratorsShowOnlyOnceTheMenuIsUsedFromTheKeyboard) {
  for (const char16_t* style : {u"Glow", u"Windows10 Dark", u"Windows"}) {
    SCOPED_TRACE(StringToUtf8(style));
    TStyleManager::SetStyle(style);
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 1, u"&Open");
    AppendMenuW(menu, MF_STRING, 2, u"&Save");
    std::vector<std::uint32_t> byMouse, byKeyboard;
    bool hiddenByMouse = false, hiddenByKeyboard = true;
    RunOpenMenu(menu, {[&](HWND w) {
                         hiddenByMouse = HidesAccelerators(w);
                         byMouse = CaptionPixels(w, GetMenuWindowItems(w)[1].Rect);
                         // Selects "Open": the second item keeps its look but for the cue.
                         Headless().InjectKey(VK_DOWN, true);
                         Headless().InjectKey(VK_DOWN, false);
                         return true;
                       },
                       [&](HWND w) {
                         hiddenByKeyboard = HidesAccelerators(w);
                         byKeyboard = CaptionPixels(w, GetMenuWindowItems(w)[1].Rect);
                         return false;
                       }});
    DestroyMenu(menu);
    EXPECT_TRUE(hiddenByMouse);
    EXPECT_FALSE(hiddenByKeyboard);
    ASSERT_EQ(byMouse.size(), byKeyboard.size());
    EXPECT_TRUE(byMouse != byKeyboard) << "the underline of S appears with the first menu key";
  }
}

// The item text of a styled pop-up menu keeps 4 pixels at 100 % clear of the gutter, scaled
// with the menu's density (it started 1 pixel after the gutter at 100 % and 5 at 200 %).
class StyledMenuAtDensity : public StyleManagerTest, public ::testing::WithParamInterface<int> {};

TEST_P(StyledMenuAtDensity, TheTextStartsAScaledGapAfterTheGutter) {
  const int dpi = GetParam();
  Monitors({dpi});
  for (const char16_t* style : {u"Glow", u"Windows10 Dark"}) {
    SCOPED_TRACE(StringToUtf8(style));
    TStyleManager::SetStyle(style);
    TCustomStyleServices* s = TStyleManager::ActiveStyle();
    const std::uint32_t text = Rgb(StyledMenuItemTextColor(s, false, false));
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 1, u"Open WWW");
    AppendMenuW(menu, MF_STRING, 2, u"Print");
    int gutterEnd = 0, firstInk = -1;
    RunOpenMenu(menu, {[&](HWND w) {
                  const TRect item = GetMenuWindowItems(w)[0].Rect;
                  const std::uint32_t back = wintest::PixelAt(w, item.Right - 2, item.CenterPoint().Y);
                  gutterEnd = item.Left + StyledMenuGutterWidth(s, dpi);
                  for (int x = gutterEnd; x < item.Right && firstInk < 0; ++x)
                    for (int y = item.Top; y < item.Bottom; ++y) {
                      const std::uint32_t p = wintest::PixelAt(w, x, y);
                      if (Distance(p, text) < Distance(p, back)) {
                        firstInk = x;
                        break;
                      }
                    }
                  return false;
                }});
    DestroyMenu(menu);
    ASSERT_GE(firstInk, 0);
    // The gap and at most a pixel (scaled) of the first letter's own side bearing.
    EXPECT_GE(firstInk - gutterEnd, MulDiv(4, dpi, 96));
    EXPECT_LE(firstInk - gutterEnd, MulDiv(4, dpi, 96) + MulDiv(2, dpi, 96));
  }
}

INSTANTIATE_TEST_SUITE_P(Densities, StyledMenuAtDensity, ::testing::Values(96, 144, 192),
                         [](const auto& info) { return std::to_string(info.param); });

HBITMAP SolidBitmap(int side, std::uint32_t rgb) {
  std::vector<std::uint32_t> bits(size_t(side * side), rgb);
  return CreateBitmap(side, side, 1, 32, bits.data());
}

// The pixels of an item's gutter (its check and image column).
std::vector<std::uint32_t> GutterPixels(HWND menuWindow, const TRect& item, int gutter) {
  std::vector<std::uint32_t> out;
  for (int y = item.Top; y < item.Bottom; ++y)
    for (int x = item.Left; x < item.Left + gutter; ++x)
      out.push_back(wintest::PixelAt(menuWindow, x, y));
  return out;
}

// A styled menu (the style manager's painter and the engine's) shows an item's own bitmap, a
// predefined caption glyph (in the item's text colour) and the check bitmaps of either state in
// the gutter, as the plain menu does; before, the styled gutter stayed empty.
TEST_P(StyledMenuAtDensity, ItemAndCheckBitmapsShowInTheGutter) {
  const int dpi = GetParam();
  Monitors({dpi});
  constexpr std::uint32_t red = 0xFF0000, blue = 0x0000FF, green = 0x00FF00;
  HBITMAP own = SolidBitmap(12, red), checked = SolidBitmap(10, blue),
          unchecked = SolidBitmap(10, green);
  struct Case {
    const char16_t* style;
    bool manager;
  };
  for (Case c : {Case{u"Glow", true}, Case{u"Windows10 Dark", true}, Case{u"Glow", false},
                 Case{u"Windows10 Dark", false}, Case{u"Windows", false}}) {
    SCOPED_TRACE(StringToUtf8(c.style) +
                 (c.manager ? " with the style manager" : " with the engine's hook"));
    if (!c.manager) FinalizeStyleManager();
    TStyleManager::SetStyle(c.style);
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 1, u"Own");
    AppendMenuW(menu, MF_STRING, 2, u"Close");
    AppendMenuW(menu, MF_STRING | MF_CHECKED, 3, u"Checked");
    AppendMenuW(menu, MF_STRING, 4, u"Unchecked");
    AppendMenuW(menu, MF_STRING, 5, u"Plain");
    MENUITEMINFOW set{};
    set.cbSize = sizeof set;
    set.fMask = MIIM_BITMAP;
    set.hbmpItem = own;
    SetMenuItemInfoW(menu, 1, false, &set);
    set.hbmpItem = HBMMENU_POPUP_CLOSE;
    SetMenuItemInfoW(menu, 2, false, &set);
    SetMenuItemBitmaps(menu, 3, MF_BYCOMMAND, nullptr, checked);
    SetMenuItemBitmaps(menu, 4, MF_BYCOMMAND, unchecked, nullptr);
    const std::uint32_t ink =
        c.style == String(u"Windows")
            ? Rgb(TColor(GetSysColor(COLOR_BTNTEXT)))
            : Rgb(StyledMenuItemTextColor(TStyleManager::ActiveStyle(), false, false));
    std::vector<std::vector<std::uint32_t>> gutters;
    RunOpenMenu(menu, {[&](HWND w) {
                  const std::vector<TMenuWindowItem> items = GetMenuWindowItems(w);
                  const int gutter = c.manager || c.style != String(u"Windows")
                                         ? StyledMenuGutterWidth(TStyleManager::ActiveStyle(), dpi)
                                         : MulDiv(28, dpi, 96);
                  for (const TMenuWindowItem& it : items)
                    gutters.push_back(GutterPixels(w, it.Rect, gutter));
                  return false;
                }});
    DestroyMenu(menu);
    if (!c.manager) InitializeStyleManager();
    ASSERT_EQ(gutters.size(), 5u);
    auto count = [](const std::vector<std::uint32_t>& px, std::uint32_t rgb) {
      return std::count(px.begin(), px.end(), rgb);
    };
    EXPECT_EQ(count(gutters[0], red), 12 * 12);
    EXPECT_EQ(count(gutters[2], blue), 10 * 10);
    EXPECT_EQ(count(gutters[3], green), 10 * 10);
    EXPECT_EQ(count(gutters[4], red) + count(gutters[4], blue) + count(gutters[4], green), 0);
    // The close glyph: the gutter differs from the plain item's in its strokes.
    ASSERT_EQ(gutters[1].size(), gutters[4].size());
    int differing = 0;
    for (size_t i = 0; i < gutters[1].size(); ++i) differing += gutters[1][i] != gutters[4][i];
    EXPECT_GE(differing, MulDiv(12, dpi, 96));
    // ... drawn in the item's text colour, so it shows on a dark menu too.
    int nearest = 765;
    for (std::uint32_t p : gutters[1]) nearest = std::min(nearest, Distance(p, ink));
    EXPECT_LE(nearest, 30) << std::hex << ink;
  }
  for (HBITMAP b : {own, checked, unchecked}) DeleteObject(b);
}

}  // namespace
}  // namespace vcl::formstest
