// A tracked popup menu under a custom style: the engine's popup-menu hook paints the items the
// menu window reports, in the style's colours, and leaves owner-drawn items to their owner;
// with the system style the window's own light painting shows again. Accelerators are
// underlined only after a menu key, as in the window's own painting.
#include <gtest/gtest.h>

#include <deque>

#include "host/platform/headless/HeadlessBackend.h"
#include "host/themes/StyleManager.h"
#include "host/themes/SysDefaultHooks.h"
#include "host/win/ctl/Menus.h"
#include "tests/win/WinTestUtil.h"

using namespace vcl;
using namespace vcl::wintest;

namespace {

// COLORREF holds blue in its high byte; this packs it as 0xRRGGBB, the order PixelAt returns, so
// RGB(255,0,0) becomes 0xFF0000.
std::uint32_t Rgb(TColor c) {
  COLORREF v = ColorToRGB(c);
  return (std::uint32_t(GetRValue(v)) << 16) | (std::uint32_t(GetGValue(v)) << 8) | GetBValue(v);
}

// If the style has no fill colour for the element, the EXPECT fails the test and clNone is
// returned.
TColor Fill(TCustomStyleServices* s, TThemedMenu m) {
  TColor c = clNone;
  EXPECT_TRUE(s->GetElementColor(GetElementDetails(m), ecFillColor, c));
  return c;
}

class StyledPopupMenu : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    // The owner window answers the menu loop's messages: it runs scripted steps while the menu is
    // open and draws the owner-drawn item.
    Owner = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, TRect(100, 100, 700, 600), nullptr, 0,
                       [this](HWND, UINT m, WPARAM, LPARAM lp, LRESULT& r) {
                         // WM_ENTERIDLE comes while the modal menu loop waits. The front step
                         // runs; if it returns true it is popped, and a posted WM_NULL lets the
                         // loop go idle again and send the next WM_ENTERIDLE. A step returning
                         // false stays for the next idle.
                         if (m == WM_ENTERIDLE && !Script.empty()) {
                           if (Script.front()()) {
                             Script.pop_front();
                             if (!Script.empty()) PostMessageW(Owner, WM_NULL, 0, 0);
                           }
                           r = 0;
                           return true;
                         }
                         if (m == WM_MEASUREITEM) {
                           // Gives the owner-drawn item a fixed 120 by 24 size.
                           reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->itemWidth = 120;
                           reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->itemHeight = 24;
                           return true;
                         }
                         if (m == WM_DRAWITEM) {
                           auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
                           // Pure red marks owner painting, so a sample of 0xFF0000 shows the
                           // style hook left the item alone.
                           FillDc(d->hDC, d->rcItem, RGB(255, 0, 0));
                           return true;
                         }
                         return false;
                       });
    // The owner is made active and focused so injected keys reach the menu loop.
    SetActiveWindow(Owner);
    SetFocus(Owner);
    Pump();
    Menu = CreatePopupMenu();
    // Item order matters to Sample: 0 has an accelerator and tab-separated shortcut, 1 is plain, 2
    // a separator, 3 owner-drawn.
    AppendMenuW(Menu, MF_STRING, 1, u"&Open\tCtrl+O");
    AppendMenuW(Menu, MF_STRING, 2, u"Plain");
    AppendMenuW(Menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(Menu, MF_OWNERDRAW, 3, nullptr);
  }
  void TearDown() override {
    TStyleManager::SetStyle(u"Windows");
    DestroyMenu(Menu);
    WinTest::TearDown();
  }

  // Pixels of the open menu: at the middle right of items 0 (hot) and 1, and the middle of the
  // owner-drawn item 3.
  void Sample(std::uint32_t& hot, std::uint32_t& plain, std::uint32_t& owner) {
    Script.push_back([&] {
      // Down selects item 0, which makes it the hot item sampled next.
      Headless().InjectKey(VK_DOWN, true);
      Headless().InjectKey(VK_DOWN, false);
      return true;
    });
    Script.push_back([&] {
      HWND w = MenuWindowOf(Menu);
      std::vector<TMenuWindowItem> items = GetMenuWindowItems(w);
      auto at = [&](int i, bool middle) {
        const TRect& r = items[size_t(i)].Rect;
        // Sampling 10 pixels from an item's right edge reads background rather than text; the
        // owner-drawn item is read at its centre.
        return PixelAt(w, middle ? r.CenterPoint().X : r.Right - 10, r.CenterPoint().Y);
      };
      hot = at(0, false);
      plain = at(1, false);
      owner = at(3, true);
      // Escape ends the menu loop so TrackPopupMenu returns and Sample can finish.
      Headless().InjectKey(VK_ESCAPE, true);
      Headless().InjectKey(VK_ESCAPE, false);
      return true;
    });
    // Blocks in the menu loop until Escape; TPM_RETURNCMD returns the chosen command, so no
    // WM_COMMAND reaches the owner.
    TrackPopupMenu(Menu, TPM_RETURNCMD, 200, 200, 0, Owner, nullptr);
  }

  HWND Owner = nullptr;
  HMENU Menu = nullptr;
  // Steps run one per idle message; lambdas capture Sample's references, which stay valid because
  // TrackPopupMenu returns before Sample does.
  std::deque<std::function<bool()>> Script;
};

}  // namespace

TEST_F(StyledPopupMenu, TheStyleHookPaintsTheMenuWindowsItems) {
  std::uint32_t hot = 0, plain = 0, owner = 0;
  Sample(hot, plain, owner);
  // 0xF2F2F2 is the light background the window paints itself under the system style.
  EXPECT_EQ(plain, 0xF2F2F2u);  // the window's own light look
  std::uint32_t defaultHot = hot;

  TStyleManager::SetStyle(u"Glow");
  TCustomStyleServices* glow = TStyleManager::ActiveStyle();
  Sample(hot, plain, owner);
  EXPECT_EQ(plain, Rgb(Fill(glow, tmPopupBackground)));
  EXPECT_EQ(hot, Rgb(Fill(glow, tmPopupItemHot)));
  EXPECT_NE(hot, defaultHot);
  EXPECT_EQ(owner, 0xFF0000u);  // drawn by the owner, not the style

  TStyleManager::SetStyle(u"Windows10 Dark");
  TCustomStyleServices* dark = TStyleManager::ActiveStyle();
  Sample(hot, plain, owner);
  EXPECT_EQ(plain, Rgb(Fill(dark, tmPopupBackground)));
  // Two styles giving two backgrounds show the fill comes from the active style.
  EXPECT_NE(plain, Rgb(Fill(glow, tmPopupBackground)));

  TStyleManager::SetStyle(u"Windows");
  Sample(hot, plain, owner);
  EXPECT_EQ(plain, 0xF2F2F2u);
  // The system style restores both the plain and hot colours first sampled.
  EXPECT_EQ(hot, defaultHot);
}

TEST_F(StyledPopupMenu, TheStyledItemsUnderlineAcceleratorsOnlyAfterAMenuKey) {
  TStyleManager::SetStyle(u"Windows10 Dark");
  // A separate menu whose items have accelerators and no shortcut text, so item 1's whole caption
  // area is text and background.
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, 1, u"&Open");
  AppendMenuW(menu, MF_STRING, 2, u"&Save");
  // The second caption's pixels: opened without a key, then after Down selected the first item.
  auto caption = [&] {
    HWND w = MenuWindowOf(menu);
    const TRect r = GetMenuWindowItems(w)[1].Rect;
    std::vector<std::uint32_t> px;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right - 10; ++x) px.push_back(PixelAt(w, x, y));
    return px;
  };
  std::vector<std::uint32_t> byMouse, byKeyboard;
  Script.push_back([&] {
    // Captured before any key has been pressed in the open menu.
    byMouse = caption();
    Headless().InjectKey(VK_DOWN, true);
    Headless().InjectKey(VK_DOWN, false);
    return true;
  });
  Script.push_back([&] {
    // Captured after Down has selected item 0, so item 1 is still unselected and any change in it
    // comes from the underline.
    byKeyboard = caption();
    Headless().InjectKey(VK_ESCAPE, true);
    Headless().InjectKey(VK_ESCAPE, false);
    return true;
  });
  TrackPopupMenu(menu, TPM_RETURNCMD, 200, 200, 0, Owner, nullptr);
  DestroyMenu(menu);
  ASSERT_FALSE(byMouse.empty());
  ASSERT_EQ(byMouse.size(), byKeyboard.size());
  // The two captures must differ: the accelerator underline appears only after the menu key.
  EXPECT_TRUE(byMouse != byKeyboard);
}
