// Popup menus shown with Popup and driven by real headless input (a thread timer runs the next
// step of a script while the menu is open): the chosen item's OnClick runs before Popup
// returns, cancelling runs none, OnPopup and OnClose bracket the menu, a sub-menu's parent item
// is clicked as it opens, owner drawing goes to the item's events, images come from the menu's
// list, the owner window keeps focus and activation, and context-menu requests honour
// AutoPopup.
#include <deque>

#include "host/graphics/Canvas.h"
#include "host/graphics/Graphic.h"
#include "host/graphics/GraphicsObjects.h"
#include "host/graphics/ImgList.h"
#include "host/platform/headless/HeadlessBackend.h"
#include "host/classes/TypInfo.h"
#include "host/rtl/NumFormat.h"
#include "host/vcl/Controls.h"
#include "host/vcl/Menus.h"
#include "host/win/WindowManagerStats.h"
#include "tests/win/WinTestUtil.h"

using namespace vcl;
using namespace vcl::wintest;

namespace {

// Ordered log of handler calls. "returned" is pushed after Popup returns, so its position shows
// whether a handler ran before or after that.
std::vector<std::string>& Events() {
  static std::vector<std::string> e;
  return e;
}

// The script run while a menu is open; each step is retried until it returns true.
std::deque<std::function<bool()>>& Steps() {
  static std::deque<std::function<bool()>> s;
  return s;
}

// Timer callback: with no steps left it kills its own timer. Otherwise it runs the front step and
// pops it only on true, so a waiting step such as "the menu window exists" is polled on every
// tick.
void Tick(HWND, UINT, UINT_PTR id, DWORD) {
  if (Steps().empty()) {
    KillTimer(nullptr, id);
    return;
  }
  if (Steps().front()()) Steps().pop_front();
}

class THandlers : public TComponent {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }
  explicit THandlers(TComponent* owner) : TComponent(owner) {}
  void Clicked(TObject* s) { Events().push_back("click:" + StringToUtf8(static_cast<TComponent*>(s)->Name())); }
  void Popped(TObject*) { Events().push_back("popup"); }
  void Closed(TObject*) { Events().push_back("close"); }
  // Fills the sub-menu as it opens, as a month menu does.
  void FillRecent(TObject* s) {
    auto* parent = static_cast<TMenuItem*>(s);
    Events().push_back("fill");
    // Items are added only when the parent has none, so later clicks log "fill" without
    // duplicating items. The new item is owned by this handler's owner.
    if (parent->Count() > 0) return;
    auto* i = new TMenuItem(Owner());
    i->SetName(u"Recent11");
    i->SetCaption(u"First recent");
    i->SetOnClick(TNotifyEvent(this, &THandlers::Clicked));
    parent->Add(i);
  }
  // The test checks the 40-pixel height through the item's rectangle.
  void Measure(TObject*, TCanvas*, int& w, int& h) {
    w = 180;
    h = 40;
  }
  void Draw(TObject*, TCanvas* canvas, TRect r, TOwnerDrawState state) {
    // The fill colour depends on the selected state, so sampling a pixel tells the two states
    // apart. Each call is logged as "draw" or "draw:selected".
    canvas->Brush()->SetColor(state.Contains(odSelected) ? TColor(0xFF0000) : TColor(0x0000FF));
    canvas->FillRect(r);
    Events().push_back(state.Contains(odSelected) ? "draw:selected" : "draw");
  }
};
const TClass THandlers::Class = TClass::Define<THandlers, TComponent>(u"THandlers");

class PopupMenus : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    RegisterMenuClasses();
    Events().clear();
    Steps().clear();
    // Parks the pointer at (1900, 1000), away from the popup point at (200, 200).
    Headless().InjectMouseMove(1900, 1000);
    Window = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, TRect(100, 100, 700, 600));
    // The window is made active and focused so the tests can check that popups leave both
    // unchanged.
    SetActiveWindow(Window);
    SetFocus(Window);
    Pump();
    Root = new TComponent(nullptr);
    H = new THandlers(Root);
    Menu = new TPopupMenu(Root);
    Menu->SetName(u"PopupMenu1");
    Menu->FOnPopup = TNotifyEvent(H, &THandlers::Popped);
    Menu->FOnClose = TNotifyEvent(H, &THandlers::Closed);
    // Add names these items Open1, New2, N3, Print4 and Exit5.
    for (const char16_t* c : {u"&Open...", u"&New", u"-", u"&Print...", u"E&xit"}) Add(Menu->Items(), c);
  }
  void TearDown() override {
    delete Root;
    Steps().clear();
    for (int vk : {VK_MENU, VK_SHIFT, VK_CONTROL}) Headless().InjectKey(std::uint16_t(vk), false);
    WinTest::TearDown();
  }

  // The name is the caption's letters, without the hotkey, plus a running counter, or "N" when
  // there are no letters. Every item's click logs "click:<name>".
  TMenuItem* Add(TMenuItem* parent, const char16_t* caption) {
    auto* i = new TMenuItem(Root);
    String name;
    for (Char c : StripHotkey(caption))
      if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) name += c;
    i->SetName((name.empty() ? String(u"N") : name) + IntToStr(++Counter));
    i->SetCaption(caption);
    i->SetOnClick(TNotifyEvent(H, &THandlers::Clicked));
    parent->Add(i);
    return i;
  }
  // Runs Popup at a point with the script's steps run by a timer while the menu is open.
  void Popup(TPoint at = {200, 200}) {
    // A thread timer with no window keeps firing inside Popup's modal loop, which lasts until the
    // menu closes.
    UINT_PTR timer = SetTimer(nullptr, 0, 10, Tick);
    Menu->Popup(at.X, at.Y);
    // Killing the timer once Popup returns stops leftover steps from running later.
    KillTimer(nullptr, timer);
    Events().push_back("returned");
  }
  static void Key(int vk) {
    Headless().InjectKey(std::uint16_t(vk), true);
    Headless().InjectKey(std::uint16_t(vk), false);
  }
  // visiblePos counts only shown items. The rectangle is in screen coordinates.
  static TPoint Center(TMenuItem* parent, int visiblePos) {
    TRect r;
    EXPECT_TRUE(GetMenuItemRect(nullptr, parent->Handle(), UINT(visiblePos), &r));
    return r.CenterPoint();
  }
  static void ClickAt(TPoint p) {
    // Moving before clicking lets the menu see the item hovered before the press.
    Headless().InjectMouseMove(p.X, p.Y);
    Headless().InjectClick(p.X, p.Y);
  }

  HWND Window = nullptr;
  TComponent* Root = nullptr;
  THandlers* H = nullptr;
  TPopupMenu* Menu = nullptr;
  int Counter = 0;
};

}  // namespace

TEST_F(PopupMenus, PopupReturnsAfterTheChosenItemsClickHasRun) {
  HWND focus = nullptr, active = nullptr;
  // The first step waits until the menu's window exists before anything is sent to it.
  Steps().push_back([&] { return MenuWindowOf(Menu->Handle()) != nullptr; });
  Steps().push_back([&] {
    focus = GetFocus();
    active = GetActiveWindow();
    // Exit is at visible position 4, counting Open, New, the line, Print, Exit.
    ClickAt(Center(Menu->Items(), 4));
    return true;
  });
  Popup();
  // The menu closes before the click runs, and the click runs before Popup returns.
  EXPECT_EQ(Events(), (std::vector<std::string>{"popup", "close", "click:Exit5", "returned"}));
  EXPECT_EQ(focus, Window);
  EXPECT_EQ(active, Window);
  EXPECT_EQ(GetFocus(), Window);
  // The focus never left the window while the menu was open.
  EXPECT_EQ(Count(Window, WM_KILLFOCUS), 0);
  EXPECT_EQ(Menu->PopupPoint(), TPoint(200, 200));
  // Nothing is left to run after Popup returned.
  Pump();
  EXPECT_EQ(Events().size(), 4u);
}

TEST_F(PopupMenus, EscapeOrAClickOutsideRunsNoItem) {
  Steps().push_back([&] { return MenuWindowOf(Menu->Handle()) != nullptr; });
  Steps().push_back([&] { Key(VK_DOWN); Key(VK_ESCAPE); return true; });
  Popup();
  EXPECT_EQ(Events(), (std::vector<std::string>{"popup", "close", "returned"}));
  Events().clear();
  Steps().push_back([&] { return MenuWindowOf(Menu->Handle()) != nullptr; });
  // (650, 550) lies inside the owner window but away from the menu opened at (200, 200).
  Steps().push_back([&] { ClickAt({650, 550}); return true; });
  Popup();
  EXPECT_EQ(Events(), (std::vector<std::string>{"popup", "close", "returned"}));
}

// The hidden window menus are tracked on is made for the first popup menu shown and goes
// with the last popup menu freed: showing and freeing menus leaves no window behind.
TEST_F(PopupMenus, TheLastPopupMenuFreedTakesItsTrackingWindowAlong) {
  // The first popup creates the tracking window, which stays after the menu closes (+1). Freeing
  // Root, and the menu with it, removes that window.
  const int before = WindowManagerCounts().Windows;
  Steps().push_back([&] { return MenuWindowOf(Menu->Handle()) != nullptr; });
  Steps().push_back([&] { Key(VK_ESCAPE); return true; });
  Popup();
  Pump();
  EXPECT_EQ(WindowManagerCounts().Windows, before + 1);
  delete Root;
  Root = nullptr;
  Pump();
  EXPECT_EQ(WindowManagerCounts().Windows, before);
}

TEST_F(PopupMenus, KeysSkipDisabledAndHiddenItemsAndAcceleratorsChoose) {
  Menu->Items()->Items(0)->SetEnabled(false);
  Menu->Items()->Items(1)->SetVisible(false);
  // Down from nothing: Open is disabled, New hidden, the line skipped: Print.
  Steps().push_back([&] { return MenuWindowOf(Menu->Handle()) != nullptr; });
  Steps().push_back([&] { Key(VK_DOWN); Key(VK_RETURN); return true; });
  Popup();
  EXPECT_EQ(Events(), (std::vector<std::string>{"popup", "close", "click:Print4", "returned"}));
  Events().clear();
  Steps().push_back([&] { return MenuWindowOf(Menu->Handle()) != nullptr; });
  Steps().push_back([&] {
    // x is Exit's hotkey letter in "E&xit", so typing it chooses Exit without Enter.
    Headless().InjectKey('X', true);
    Headless().InjectText("x");
    Headless().InjectKey('X', false);
    return true;
  });
  Popup();
  EXPECT_EQ(Events(), (std::vector<std::string>{"popup", "close", "click:Exit5", "returned"}));
}

TEST_F(PopupMenus, ASubMenusParentIsClickedAsItOpensAndMayFillIt) {
  TMenuItem* recent = Add(Menu->Items(), u"&Recent");
  recent->SetOnClick(TNotifyEvent(H, &THandlers::FillRecent));
  // An item opens a sub-menu only once it has sub-items: filled once here, clicked again as it
  // opens.
  H->FillRecent(recent);
  Events().clear();
  Steps().push_back([&] { return MenuWindowOf(Menu->Handle()) != nullptr; });
  // Up from no selection wraps to the last item, Recent; Right opens it, which clicks Recent and
  // logs "fill".
  Steps().push_back([&] { Key(VK_UP); Key(VK_RIGHT); return true; });
  Steps().push_back([&] { return MenuWindowOf(recent->Handle()) != nullptr; });
  Steps().push_back([&] { Key(VK_RETURN); return true; });
  Popup();
  EXPECT_EQ(Events(), (std::vector<std::string>{"popup", "fill", "close", "click:Recent11", "returned"}));
}

TEST_F(PopupMenus, OwnerDrawnItemsUseTheItemsEvents) {
  // Drawn comes sixth, at visible position 5 after Open, New, the line, Print and Exit.
  TMenuItem* drawn = Add(Menu->Items(), u"Drawn");
  drawn->FOnMeasureItem = TMenuMeasureItemEvent(H, &THandlers::Measure);
  drawn->FOnAdvancedDrawItem = TAdvancedMenuDrawItemEvent(H, &THandlers::Draw);
  TRect r;
  std::uint32_t before = 0, after = 0;
  Steps().push_back([&] { return MenuWindowOf(Menu->Handle()) != nullptr; });
  Steps().push_back([&] {
    GetMenuItemRect(nullptr, Menu->Handle(), 5, &r);
    HWND w = MenuWindowOf(Menu->Handle());
    TPoint c = r.CenterPoint();
    ScreenToClient(w, &c);
    before = PixelAt(w, c.X, c.Y);
    // Up from no selection selects the last item, Drawn, so the next sample shows the selected
    // colour.
    Key(VK_UP);
    return true;
  });
  Steps().push_back([&] {
    HWND w = MenuWindowOf(Menu->Handle());
    TPoint c = r.CenterPoint();
    ScreenToClient(w, &c);
    after = PixelAt(w, c.X, c.Y);
    Key(VK_RETURN);
    return true;
  });
  Popup();
  EXPECT_EQ(r.Height(), 40);
  EXPECT_EQ(before, Px(255, 0, 0));  // clRed is 0x0000FF
  EXPECT_EQ(after, Px(0, 0, 255));
  ASSERT_GE(Events().size(), 4u);
  // Events[0] is "popup", so the first draw is the unselected one.
  EXPECT_EQ(Events()[1], "draw");
  EXPECT_NE(std::find(Events().begin(), Events().end(), "draw:selected"), Events().end());
  // "returned" is last, so the click is second to last.
  EXPECT_EQ(Events()[Events().size() - 2], "click:Drawn6");
}

TEST_F(PopupMenus, ItemImagesComeFromTheMenusImageList) {
  auto* images = new TImageList(Root);
  images->SetColorDepth(cd32Bit);
  TBitmap bmp;
  bmp.SetPixelFormat(pf32bit);
  // The strip is added as the list's images, and the assertion expects two of them, so index 1
  // exists and index 7 does not.
  bmp.SetSize(32, 16);
  bmp.Canvas()->Brush()->SetColor(TColor(0x00FF00));
  bmp.Canvas()->FillRect(TRect(0, 0, 32, 16));
  images->Add(&bmp, nullptr);
  ASSERT_EQ(images->Count(), 2);
  Menu->SetImages(images);
  Menu->Items()->Items(3)->SetImageIndex(1);
  Menu->Items()->Items(4)->SetImageIndex(7);  // out of range: none
  std::vector<TMenuWindowItem> items;
  Steps().push_back([&] { return MenuWindowOf(Menu->Handle()) != nullptr; });
  Steps().push_back([&] {
    // The items are read while the menu is open, before Escape closes it.
    items = GetMenuWindowItems(MenuWindowOf(Menu->Handle()));
    Key(VK_ESCAPE);
    return true;
  });
  Popup();
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[3].Images, images->Handle());
  EXPECT_EQ(items[3].ImageIndex, 1);
  EXPECT_EQ(items[4].Images, nullptr);
  // An item whose image index was never set reports -1.
  EXPECT_EQ(items[0].ImageIndex, -1);
}

TEST_F(PopupMenus, AnEmptyMenuShowsNothingAndContextRequestsHonourAutoPopup) {
  // With every item hidden, Popup shows nothing yet still fires OnPopup and OnClose; with no
  // steps, the timer kills itself.
  for (int i = 0; i < Menu->Items()->Count(); ++i) Menu->Items()->Items(i)->SetVisible(false);
  Popup();
  EXPECT_EQ(Events(), (std::vector<std::string>{"popup", "close", "returned"}));
  Events().clear();
  auto* control = new TComponent(Root);
  Menu->SetAutoPopup(false);
  // With AutoPopup off, the request is refused and OnPopup never fires.
  EXPECT_FALSE(ShowControlPopupMenu(Menu, control, {10, 10}));
  EXPECT_TRUE(Events().empty());
  Menu->SetAutoPopup(true);
  EXPECT_TRUE(ShowControlPopupMenu(Menu, control, {10, 10}));
  EXPECT_EQ(Menu->PopupComponent(), control);
  // Freeing the component clears the menu's PopupComponent.
  delete control;
  EXPECT_EQ(Menu->PopupComponent(), nullptr);
}

TEST_F(PopupMenus, AControlsContextMenuRequestPopsItsMenuUpAtThePoint) {
  auto* panel = new TPanel(Root);
  panel->SetParentWindow(Window);
  panel->SetBounds(10, 10, 200, 100);
  panel->SetPopupMenu(Menu);
  Steps().push_back([&] { return MenuWindowOf(Menu->Handle()) != nullptr; });
  // New is at visible position 1.
  Steps().push_back([&] { ClickAt(Center(Menu->Items(), 1)); return true; });
  UINT_PTR timer = SetTimer(nullptr, 0, 10, Tick);
  // The screen point travels in lParam. The panel pops its menu there, and the call blocks as
  // Popup does, so the timer still drives the script; this test does not use the Popup helper, so
  // no "returned" is logged.
  SendMessageW(panel->Handle(), WM_CONTEXTMENU, WPARAM(panel->Handle()), MAKELPARAM(300, 250));
  KillTimer(nullptr, timer);
  EXPECT_EQ(Events(), (std::vector<std::string>{"popup", "close", "click:New2"}));
  EXPECT_EQ(Menu->PopupPoint(), TPoint(300, 250));
  EXPECT_EQ(Menu->PopupComponent(), panel);
}

TEST_F(PopupMenus, TheHighlightedItemsHintIsReported) {
  Menu->Items()->Items(1)->SetHint(u"Make a new file");
  std::vector<String> hints;
  // The proc gets the highlighted item, or null when the menu closes. Down selects Open, which has
  // no hint, then New, with its hint; Escape gives null.
  SetMenuHintProc([&](TMenuItem* i) { hints.push_back(i ? i->Hint() : String(u"<closed>")); });
  Steps().push_back([&] { return MenuWindowOf(Menu->Handle()) != nullptr; });
  Steps().push_back([&] { Key(VK_DOWN); Key(VK_DOWN); Key(VK_ESCAPE); return true; });
  Popup();
  // The lambda refers to the local hints vector, so the proc is cleared before the vector goes out
  // of scope.
  SetMenuHintProc(nullptr);
  EXPECT_EQ(hints, (std::vector<String>{u"", u"Make a new file", u"<closed>"}));
}
