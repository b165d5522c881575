// The styled main menu bar: rows (one rule for the height and the painting, an over-wide item
// keeping its row), keyboard menu mode (Right past the last item, an all-disabled bar), the
// drop-down's message filter (Right on the last item's drop-down makes the system menu
// pending, Alt leaving menu mode), the tracked bar and item let go of, and CM_RELEASE during
// menu mode.
#include <functional>

#include "forms/kxMainMenuBarStyleHook.h"
#include "host/access/Accessible.h"
#include "host/graphics/Canvas.h"
#include "host/themes/StyleHooks.h"
#include "host/themes/StyleManager.h"
#include "host/vcl/Menus.h"
#include "tests/vcl/FormsTest.h"

namespace vcl::formstest {
namespace {

using namespace kx;

// A hook on the form's window that only carries the bar (the painting and the messages are the
// form's own).
class TBarHost : public TStyleHookBase {
 public:
  explicit TBarHost(HWND h) : TStyleHookBase(h) {}
  LRESULT CallDefaultProc(TMessage& msg) override {
    msg.Result = DefWindowProcW(Handle(), msg.Msg, msg.WParam, msg.LParam);
    return msg.Result;
  }
};

// Runs `probe` when it comes out of the queue (posted to a window of its own), so a test sees
// the bar's state in the middle of its menu loop.
struct TQueueProbe {
  HWND Window;
  std::function<void()> Probe;
  TQueueProbe() {
    Window = wintest::MakeWindow(WS_POPUP, TRect(0, 0, 10, 10), nullptr, 0,
                                 [this](HWND, UINT msg, WPARAM, LPARAM, LRESULT&) {
                                   if (msg == WM_USER + 77 && Probe) Probe();
                                   return false;
                                 });
  }
  void Post() { PostMessageW(Window, WM_USER + 77, 0, 0); }
};

class MainMenuBar : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    RegisterMenuClasses();
    TStyleManager::SetStyle(u"Windows");
    F = NewForm(100, 100, 400, 200);
    Menu = new TMainMenu(F);
    F->Show();
    Pump();
    Host = std::make_unique<TBarHost>(F->Handle());
    Bar = std::make_unique<TkxMainMenuBarStyleHook>(Host.get());
  }
  void TearDown() override {
    Bar.reset();
    Host.reset();
    FormsTest::TearDown();
  }
  // Keys reach the menu loop in the order they were posted, between the probes.
  void PostKey(WORD vk) { PostMessageW(F->Handle(), WM_KEYDOWN, vk, 0); }
  void SetSystemMenu(bool on) {
    DWORD style = DWORD(GetWindowLongW(F->Handle(), GWL_STYLE));
    SetWindowLongW(F->Handle(), GWL_STYLE, LONG(on ? style | WS_SYSMENU : style & ~WS_SYSMENU));
  }
  TMenuItem* AddItem(StringView caption, bool withSub = true) {
    auto* item = new TMenuItem(F);
    item->SetCaption(caption);
    Menu->Items()->Add(item);
    if (withSub) {
      auto* sub = new TMenuItem(F);
      sub->SetCaption(u"Entry");
      item->Add(sub);
    }
    return item;
  }
  // Lays the bar out at a width and returns the number of rows the painting used.
  int PaintedRows(int width) {
    Bar->SetBoundsRect(TRect(0, 30, width, 30 + Bar->GetMenuHeight(width)));
    TBitmapCanvasScope scope(width, 200);
    Bar->Paint(*scope.Canvas);
    int bottom = 0;
    for (const TkxMenuBarItem& it : Bar->Items()) bottom = std::max(bottom, int(it.ItemRect.Bottom));
    return bottom / Bar->RowHeight();
  }
  // A canvas on a memory DC for painting the bar into.
  struct TBitmapCanvasScope {
    HDC DC;
    HBITMAP Bitmap;
    std::unique_ptr<TCanvas> Canvas;
    TBitmapCanvasScope(int w, int h) {
      DC = CreateCompatibleDC(nullptr);
      Bitmap = CreateCompatibleBitmap(DC, w, h);
      SelectObject(DC, Bitmap);
      Canvas = std::make_unique<TCanvas>();
      Canvas->SetHandle(DC);
    }
    ~TBitmapCanvasScope() {
      Canvas->SetHandle(nullptr);
      DeleteDC(DC);
      DeleteObject(Bitmap);
    }
  };

  TForm* F = nullptr;
  TMainMenu* Menu = nullptr;
  std::unique_ptr<TBarHost> Host;
  std::unique_ptr<TkxMainMenuBarStyleHook> Bar;
};

TEST_F(MainMenuBar, RowsFollowOneRuleForHeightAndPainting) {
  F->SetMenu(Menu);
  AddItem(u"&File");
  AddItem(u"&Edit");
  AddItem(u"&View");
  const int m = Bar->RowHeight();
  PaintedRows(2000);
  std::vector<int> w;
  for (const TkxMenuBarItem& it : Bar->Items()) w.push_back(it.ItemRect.Width());
  ASSERT_EQ(w.size(), 3u);
  // The first two fit exactly; the third starts the second row.
  const int width = w[0] + w[1];
  EXPECT_EQ(Bar->GetMenuHeight(width), 2 * m);
  EXPECT_EQ(PaintedRows(width), 2);
  EXPECT_EQ(Bar->Items()[2].ItemRect.Left, 0);
  EXPECT_EQ(Bar->Items()[2].ItemRect.Top, m);
  EXPECT_EQ(GetMainMenuBarHeight(F, width), 2 * m);
  // The height and the painting agree at every width, the narrowest included.
  for (int x = 1; x < w[0] + w[1] + w[2] + 5; x += 3)
    EXPECT_EQ(Bar->GetMenuHeight(x), PaintedRows(x) * m) << "width " << x;
}

TEST_F(MainMenuBar, AnItemWiderThanTheWindowReservesNoEmptyRow) {
  F->SetMenu(Menu);
  AddItem(u"A caption far wider than the window");
  const int m = Bar->RowHeight();
  EXPECT_EQ(Bar->GetMenuHeight(20), m);
  EXPECT_EQ(PaintedRows(20), 1);
  EXPECT_EQ(Bar->Items()[0].ItemRect.Left, 0);
  AddItem(u"Second");
  // Each over-wide item has its own row, never an empty one between them.
  EXPECT_EQ(Bar->GetMenuHeight(20), 2 * m);
  EXPECT_EQ(PaintedRows(20), 2);
}

TEST_F(MainMenuBar, InvisibleItemsTakeNoRoomAndFormsWithoutMenuHaveNoBar) {
  EXPECT_EQ(GetMainMenuBarHeight(F, 400), 0);
  EXPECT_FALSE(TkxMainMenuBarStyleHook::FormHasMenuBar(F));
  F->SetMenu(Menu);
  AddItem(u"&File");
  AddItem(u"&Hidden")->SetVisible(false);
  EXPECT_TRUE(TkxMainMenuBarStyleHook::FormHasMenuBar(F));
  PaintedRows(400);
  EXPECT_TRUE(Bar->Items()[1].ItemRect.IsEmpty());
}

// A reader finds the items where this bar draws them (not where the window's own bar would
// be), and "click" runs a command item.
TEST_F(MainMenuBar, ReadsItsItemsWhereItDrawsThemAndClickRunsACommand) {
  F->SetMenu(Menu);
  AddItem(u"&File");
  bool ran = false;
  AddItem(u"&Help", false)->SetOnClick([&](TObject*) { ran = true; });
  PaintedRows(400);
  TAccessibleInfo bar;
  Bar->DescribeItems(bar);
  ASSERT_EQ(bar.Children.size(), 2u);
  EXPECT_EQ(bar.Children[0].Name, u"File");
  EXPECT_TRUE(bar.Children[0].States & STATE_SYSTEM_HASPOPUP);
  EXPECT_EQ(bar.Children[1].KeyBinding, u"Alt+H");
  TRect window;
  GetWindowRect(F->Handle(), &window);
  EXPECT_EQ(bar.Children[1].Bounds, Bar->Items()[1].ItemRect.Offsetted(window.Left, window.Top + 30));
  ASSERT_EQ(bar.Children[1].Actions.size(), 1u);
  bar.Children[1].Actions[0].Invoke();
  EXPECT_TRUE(ran);
}

TEST_F(MainMenuBar, RightMovesThroughTheItemsThenToTheSystemMenuOrWraps) {
  F->SetMenu(Menu);
  AddItem(u"&File");
  AddItem(u"&Edit")->SetEnabled(false);
  AddItem(u"&View");
  PaintedRows(400);
  std::vector<int> active;
  std::vector<bool> sys;
  TQueueProbe probe;
  probe.Probe = [&] {
    active.push_back(Bar->ActiveItem());
    sys.push_back(Bar->SysMenuActive());
  };
  // Right from File skips the disabled Edit; Right on View, the last item, highlights the
  // system menu; Right again comes back to the first item.
  for (int i = 0; i < 3; ++i) {
    PostKey(VK_RIGHT);
    probe.Post();
  }
  PostKey(VK_ESCAPE);
  Bar->KeyMenu(0);
  ASSERT_EQ(active.size(), 3u);
  EXPECT_EQ(active[0], 2);
  EXPECT_TRUE(sys[1]);
  EXPECT_EQ(active[2], 0);
  EXPECT_FALSE(sys[2]);
  // Escape left menu mode.
  EXPECT_FALSE(Bar->InMenuLoop());
  EXPECT_FALSE(Bar->MenuActive());
  EXPECT_EQ(Bar->ActiveItem(), -1);

  // Without a system menu the highlight wraps from the last item to the first.
  SetSystemMenu(false);
  active.clear();
  PostKey(VK_RIGHT);
  probe.Post();
  PostKey(VK_RIGHT);
  probe.Post();
  PostKey(VK_ESCAPE);
  Bar->KeyMenu(0);
  ASSERT_EQ(active.size(), 2u);
  EXPECT_EQ(active[0], 2);
  EXPECT_EQ(active[1], 0);
}

TEST_F(MainMenuBar, AnAllDisabledBarNeitherIndexesNoneNorSearchesForever) {
  F->SetMenu(Menu);
  AddItem(u"&File")->SetEnabled(false);
  AddItem(u"&Edit")->SetEnabled(false);
  PaintedRows(400);
  // Without a system menu there is nothing to highlight: no menu mode at all.
  SetSystemMenu(false);
  Bar->KeyMenu(0);
  EXPECT_FALSE(Bar->InMenuLoop());
  EXPECT_EQ(Bar->ActiveItem(), -1);
  // With one, the system menu is highlighted; keys move nowhere harmful and Enter on no item
  // does nothing.
  SetSystemMenu(true);
  std::vector<int> active;
  TQueueProbe probe;
  probe.Probe = [&] { active.push_back(Bar->ActiveItem()); };
  for (WORD vk : {VK_RIGHT, VK_RIGHT, VK_LEFT, VK_RETURN}) {
    PostKey(vk);
    probe.Post();
  }
  PostKey(VK_ESCAPE);
  Bar->KeyMenu(0);
  EXPECT_EQ(active, (std::vector<int>{-1, -1, -1, -1}));
  EXPECT_FALSE(Bar->InMenuLoop());
  // A click on a disabled item enters nothing either.
  Bar->MouseDown(Bar->Items()[0].ItemRect.Left + 2, 2);
  EXPECT_FALSE(Bar->InMenuLoop());
  EXPECT_EQ(Bar->ActiveItem(), -1);
}

TEST_F(MainMenuBar, RightInTheLastItemsDropDownMakesTheSystemMenuPending) {
  F->SetMenu(Menu);
  AddItem(u"&File");
  AddItem(u"&View");
  PaintedRows(400);
  // In the first item's drop-down, Right moves on to View through a pending activation and a
  // re-posted non-client press.
  PostMessageW(F->Handle(), WM_KEYDOWN, VK_RIGHT, 0);
  Bar->MouseDown(Bar->Items()[0].ItemRect.Left + 2, 2);
  EXPECT_TRUE(Bar->MustActivateMenuItem());
  EXPECT_EQ(Bar->ActiveItem(), 1);
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, F->Handle(), WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN, PM_REMOVE));
  // The last item: Right goes to the form's system menu.
  Bar->SetMustActivateMenuItem(false);
  PostMessageW(F->Handle(), WM_KEYDOWN, VK_RIGHT, 0);
  Bar->MouseDown(Bar->Items()[1].ItemRect.Left + 2, 2);
  EXPECT_TRUE(Bar->MustActivateSysMenu());
  EXPECT_FALSE(Bar->MustActivateMenuItem());
  ASSERT_TRUE(PeekMessageW(&msg, F->Handle(), WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN, PM_REMOVE));
  // The press performs it: the system menu opens (and, headless, closes again).
  EXPECT_TRUE(Bar->PerformPendingActivation());
  EXPECT_FALSE(Bar->MustActivateSysMenu());
  EXPECT_FALSE(Bar->PerformPendingActivation());
}

// Alt pressed and released alone inside an open drop-down closes it and leaves menu mode: the
// key after it reaches the form, not a bar still in keyboard mode.
bool gAltInDropDown = false;
LRESULT SeeAltInMenu(int code, WPARAM wp, LPARAM lp) {
  const auto* msg = reinterpret_cast<const MSG*>(lp);
  if (code == MSGF_MENU && msg->message == WM_SYSKEYUP && msg->wParam == VK_MENU)
    gAltInDropDown = true;
  return CallNextHookEx(nullptr, code, wp, lp);
}

TEST_F(MainMenuBar, AltInsideADropDownLeavesMenuMode) {
  F->SetMenu(Menu);
  AddItem(u"&File");
  AddItem(u"&View");
  PaintedRows(400);
  SetActiveWindow(F->Handle());
  SetFocus(F->Handle());
  Pump();
  // Down opens File's drop-down from keyboard menu mode, Alt closes it; Right would move the
  // bar's highlight were it still in menu mode.
  for (WORD vk : {WORD(VK_DOWN), WORD(VK_MENU), WORD(VK_RIGHT)}) {
    Headless().InjectKey(vk, true);
    Headless().InjectKey(vk, false);
  }
  gAltInDropDown = false;
  HHOOK hook = SetWindowsHookExW(WH_MSGFILTER, &SeeAltInMenu, nullptr, 0);
  Bar->KeyMenu(0);
  UnhookWindowsHookEx(hook);
  EXPECT_TRUE(gAltInDropDown) << "the drop-down was open when Alt came";
  EXPECT_FALSE(Bar->InMenuLoop());
  EXPECT_FALSE(Bar->MenuActive());
  EXPECT_EQ(Bar->ActiveItem(), -1);
  MSG msg;
  bool rightLeft = false;
  while (PeekMessageW(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE))
    rightLeft = rightLeft || msg.wParam == VK_RIGHT;
  EXPECT_TRUE(rightLeft) << "the bar took Right after Alt had closed its drop-down";
}

TEST_F(MainMenuBar, TheTrackedBarAndItemAreLetGoOfWhenDestroyed) {
  F->SetMenu(Menu);
  TMenuItem* file = AddItem(u"&File");
  PaintedRows(400);
  bool seen = false;
  TMenuItem* during = nullptr;
  // While the drop-down is open (the menu loop idles), the item goes.
  WNDPROC old = nullptr;
  static std::function<void()> onIdle;
  onIdle = [&] {
    if (seen) return;
    seen = true;
    EXPECT_EQ(TkxMainMenuBarStyleHook::TrackingBar(), Bar.get());
    during = TkxMainMenuBarStyleHook::TrackingItem();
    delete file;
    EXPECT_EQ(TkxMainMenuBarStyleHook::TrackingItem(), nullptr);
  };
  static WNDPROC sOld;
  old = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(F->Handle(), GWLP_WNDPROC));
  sOld = old;
  SetWindowLongPtrW(F->Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_ENTERIDLE && onIdle) onIdle();
    return CallWindowProcW(sOld, h, m, w, l);
  }));
  Bar->MouseDown(Bar->Items()[0].ItemRect.Left + 2, 2);
  SetWindowLongPtrW(F->Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
  onIdle = nullptr;
  EXPECT_TRUE(seen);
  EXPECT_EQ(during, file);
  EXPECT_EQ(TkxMainMenuBarStyleHook::TrackingBar(), nullptr);
  // A bar freed while it is the tracked one is let go of too.
  Bar.reset();
  EXPECT_EQ(TkxMainMenuBarStyleHook::TrackingBar(), nullptr);
}

TEST_F(MainMenuBar, ReleaseDuringMenuModeFreesTheFormAfterTheLoopUnwound) {
  F->SetMenu(Menu);
  AddItem(u"&File");
  PaintedRows(400);
  static TCounter destroyed;
  destroyed.Count = 0;
  F->OnDestroy = destroyed.Event();
  F->Release();
  Bar->KeyMenu(0);
  // The loop ended on the release, and the form is still there for the bar's code.
  EXPECT_FALSE(Bar->InMenuLoop());
  EXPECT_EQ(destroyed.Count, 0);
  Bar.reset();
  Host.reset();
  Pump();
  EXPECT_EQ(destroyed.Count, 1);
}

}  // namespace
}  // namespace vcl::formstest
