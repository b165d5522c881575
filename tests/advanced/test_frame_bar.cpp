// The frame bar on a form: the order of its events, a slide on the virtual clock (heights,
// regions, presents and clipped children), handlers that delete items, frames or the bar in
// the middle of a layout, frames and adapters freed in either order, a raising OnFrameCreate,
// requests that must change nothing, the wheel, and the bar at 192 DPI.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "advanced/kxFrameBar.h"
#include "advanced/kxTimeEdit.h"
#include "host/classes/Filer.h"
#include "host/gdi/Gdi.h"
#include "host/rtl/NumFormat.h"
#include "host/themes/StyleManager.h"
#include "tests/vcl/FormsTest.h"
#include "tests/win/WinTestUtil.h"

namespace vcl::formstest {
namespace {

using namespace kx;

constexpr int kFrameHeight = 120;

// A frame filled with a red panel, recording what the screen showed each time it was placed.
class TRedFrame : public TFrame {
 public:
  explicit TRedFrame(TComponent* owner) : TFrame(owner) {
    SetHeight(kFrameHeight);
    Panel = new TPanel(this);
    Panel->SetParent(this);
    Panel->SetAlign(alClient);
    Panel->SetParentBackground(false);
    Panel->SetColor(TColor(0x000000FF));
    Panel->SetBevelOuter(bvNone);
  }
  void SetBounds(int left, int top, int width, int height) override {
    TFrame::SetBounds(left, top, width, height);
    if (OnPlaced) OnPlaced(this);
  }
  TPanel* Panel;
  std::function<void(TRedFrame*)> OnPlaced;
};

class FrameBar : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    InitializeExtControls();
    TStyleManager::SetStyle(u"Windows");
    F = NewForm(100, 100, 300, 400);
    B = new TkxFrameBar(F);
    B->SetBounds(10, 10, 220, 380);
    B->SetParent(F);
    F->Show();
    Pump();
  }
  void TearDown() override {
    FinalizeExtControls();
    FormsTest::TearDown();
  }
  // n items, each making a red frame when asked.
  void AddItems(int n) {
    for (int i = 0; i < n; ++i) {
      TkxFrameBarItem* item = B->Items()->Add();
      item->SetCaption(u"Item " + IntToStr(i));
      item->SetOnFrameCreate([this](TObject*, TCustomFrame*& frame) {
        frame = new TRedFrame(F);
        ++Created;
      });
    }
    Pump();
  }
  TkxFrameBarItem* Item(int i) { return B->Items()->Items(i); }
  void Log(std::string s) { Events.push_back(std::move(s)); }
  void LogEvents(int i) {
    Item(i)->SetOnFrameShow([this, i](TObject*) { Log("show " + std::to_string(i)); });
    Item(i)->SetOnFrameClose([this, i](TObject*) { Log("close " + std::to_string(i)); });
  }
  // Rows of red on the screen as presented, from the bar's client (x, y) downward.
  int RedRowsOnScreen(int x, int y) {
    const TPoint p = B->ClientToScreen(TPoint(x, y));
    const platform::PixelBuffer px = Headless().CaptureScreen();
    int rows = 0;
    for (int sy = p.Y; sy - px.Top < px.Height; ++sy, ++rows) {
      const std::uint32_t c = px.Pixels[size_t(sy - px.Top) * size_t(px.Width) + size_t(p.X - px.Left)];
      if ((c & 0xFFFFFF) != 0xFF0000) break;
    }
    return rows;
  }
  TForm* F = nullptr;
  TkxFrameBar* B = nullptr;
  int Created = 0;
  std::vector<std::string> Events;
};

TEST_F(FrameBar, EventsComeInOrderAndRequestsOnSettledItemsChangeNothing) {
  AddItems(3);
  B->SetAnimation(false);
  B->SetCanOpenAll(false);
  B->SetOnFrameChanging([this](TObject*, TkxFrameBarItem* item) {
    Log("changing " + std::to_string(item->Index()));
  });
  for (int i = 0; i < 3; ++i) LogEvents(i);
  ClickOn(Item(0)->FrameButton);
  ClickOn(Item(1)->FrameButton);
  // B shows before A reports closing.
  EXPECT_EQ(Events, (std::vector<std::string>{"changing 0", "show 0", "changing 1", "show 1",
                                              "close 0"}));
  EXPECT_EQ(B->ActiveFrameIndex(), 1);
  Events.clear();
  // Without CanCloseAll the open item stays open; the change is still announced.
  B->SetCanCloseAll(false);
  ClickOn(Item(1)->FrameButton);
  EXPECT_EQ(Events, (std::vector<std::string>{"changing 1"}));
  EXPECT_EQ(Item(1)->FrameState, kxfsFrameOpened);
  Events.clear();
  // Requests on items already where they are asked to be: no events, no slide.
  B->SetAnimation(true);
  const auto clock = Headless().TickCount();
  B->OpenFrame(1);
  B->CloseFrame(0);
  B->CloseFrame(7);
  B->CloseAllFrames();  // item 1 slides closed, the others are left alone
  EXPECT_TRUE(Events.empty());
  EXPECT_EQ(Headless().TickCount() - clock, 6u * 15u);
  // A surviving closed frame does not flash open when all close again.
  Item(2)->SetOnFrameDestroy([](TObject*, TCustomFrame*&, bool& can) { can = false; });
  B->SetAnimation(false);
  B->OpenFrame(2);
  B->CloseFrame(2);
  TCustomFrame* kept = Item(2)->Frame;
  ASSERT_NE(kept, nullptr);
  EXPECT_FALSE(kept->Visible());
  const auto later = Headless().TickCount();
  B->SetAnimation(true);
  B->CloseAllFrames();
  EXPECT_EQ(Headless().TickCount(), later);
  // Reopening reuses the frame that survived.
  const int made = Created;
  B->SetAnimation(false);
  B->OpenFrame(2);
  EXPECT_EQ(Item(2)->Frame, kept);
  EXPECT_EQ(Created, made);
  // An item that gets no frame returns to closed and takes the next click.
  TkxFrameBarItem* bare = B->Items()->Add();
  int clicks = 0;
  bare->SetOnClick([&](TObject*) { ++clicks; });
  ClickOn(bare->FrameButton);
  EXPECT_EQ(bare->FrameState, kxfsFrameClosed);
  ClickOn(bare->FrameButton);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(Events.back(), "changing 3");
  // Hidden, the bar keeps the index it is given and opens that frame once it shows.
  B->SetVisible(false);
  B->OpenFrame(0);
  EXPECT_EQ(B->ActiveFrameIndex(), 0);
  B->SetVisible(true);
  EXPECT_EQ(Item(0)->FrameState, kxfsFrameOpened);
  EXPECT_EQ(Item(2)->FrameState, kxfsFrameClosed);
  EXPECT_EQ(B->ActiveFrameIndex(), 0);
  B->SetActiveFrameIndex(9);
  EXPECT_EQ(B->ActiveFrameIndex(), -1);
  // Stored: the items, not the headers made for them.
  const String text = WriteComponentText(F);
  EXPECT_NE(text.find(u"Caption = 'Item 2'"), String::npos);
  EXPECT_EQ(text.find(u"TkxFrameBarItemButton"), String::npos);
}

TEST_F(FrameBar, ASlideShowsSixClippedStepsOnTheVirtualClock) {
  AddItems(2);
  std::vector<int> screen;
  std::vector<TRect> regions;
  const int below = 2 + B->ButonHeight();  // the first header's bottom
  Item(0)->SetOnFrameCreate([&](TObject*, TCustomFrame*& frame) {
    auto* red = new TRedFrame(F);
    red->OnPlaced = [&](TRedFrame* f) {
      // What the last pass presented, and the region it left.
      screen.push_back(RedRowsOnScreen(20, below));
      HRGN rgn = CreateRectRgn(0, 0, 0, 0);
      TRect box;
      if (f->HandleAllocated() && GetWindowRgn(f->Handle(), rgn) != ERROR) GetRgnBox(rgn, &box);
      else box = TRect(0, 0, f->Width(), f->Height());
      DeleteObject(rgn);
      regions.push_back(box);
      // Never red above the frame's visible part: its child is clipped too.
      EXPECT_EQ(RedRowsOnScreen(20, below - 1), 0) << "pass " << screen.size();
    };
    frame = red;
  });
  const auto clock = Headless().TickCount();
  ClickOn(Item(0)->FrameButton);
  EXPECT_EQ(Headless().TickCount() - clock, 6u * 15u);
  ASSERT_GE(screen.size(), 7u);
  // Pass p shows the bottom p/6 of the frame; each pass was on screen before the next.
  EXPECT_EQ(std::vector<int>(screen.begin(), screen.begin() + 7),
            (std::vector<int>{0, 0, 20, 40, 60, 80, 100}));
  for (int p = 1; p < 7; ++p) {
    const int h = kFrameHeight * (p - 1) / 6;
    const TRect expected = h > 0 ? TRect(0, kFrameHeight - h, B->ClientWidth() - 4, kFrameHeight)
                                 : TRect(0, 0, 0, 0);
    EXPECT_EQ(regions[size_t(p)], expected) << "pass " << p;
  }
  Pump();
  EXPECT_EQ(RedRowsOnScreen(20, below), kFrameHeight);
  // The next header sits right under the open frame.
  EXPECT_EQ(Item(1)->FrameButton->Top(), below + kFrameHeight);
  EXPECT_EQ(Item(0)->Frame->Top(), below);
}

TEST_F(FrameBar, HandlersMayDeleteItemsFramesAndTheBarDuringALayout) {
  AddItems(4);
  B->SetAnimation(true);
  // Creating a frame deletes the item after it.
  Item(0)->SetOnFrameCreate([this](TObject*, TCustomFrame*& frame) {
    frame = new TRedFrame(F);
    B->Items()->Delete(1);
  });
  B->OpenFrame(0);
  ASSERT_EQ(B->Items()->Count(), 3);
  EXPECT_EQ(Item(0)->FrameState, kxfsFrameOpened);
  EXPECT_EQ(Item(1)->FrameButton->Top(), 2 + B->ButonHeight() + kFrameHeight);
  // A destroy handler that frees the frame itself.
  Item(0)->SetOnFrameDestroy([](TObject*, TCustomFrame*& frame, bool& can) {
    delete frame;
    frame = nullptr;
    can = true;
  });
  B->CloseFrame(0);
  EXPECT_EQ(Item(0)->Frame, nullptr);
  EXPECT_EQ(Item(0)->FrameState, kxfsFrameClosed);
  // A close button inside the frame closes its own item.
  Item(1)->SetOnFrameCreate([this](TObject*, TCustomFrame*& frame) {
    auto* red = new TRedFrame(F);
    auto* close = new TButton(red);
    close->SetParent(red->Panel);
    close->SetBounds(10, 10, 60, 24);
    close->SetOnClick([this](TObject*) { B->CloseFrame(1); });
    frame = red;
  });
  B->OpenFrame(1);
  Pump();
  ASSERT_NE(Item(1)->Frame, nullptr);
  ClickOn(dynamic_cast<TControl*>(Item(1)->Frame->Components(1)));
  EXPECT_EQ(Item(1)->Frame, nullptr);
  EXPECT_EQ(Item(1)->FrameState, kxfsFrameClosed);
  // The bar freed by a handler in the middle of its slide.
  B->SetOnFrameChange([this](TObject*, TkxFrameBarItem*) {
    delete B;
    B = nullptr;
  });
  TkxFrameBar* bar = B;
  bar->OpenFrame(2);
  EXPECT_EQ(B, nullptr);
  Pump();
}

TEST_F(FrameBar, FramesAndAdaptersFreedInEitherOrder) {
  AddItems(2);
  B->SetAnimation(false);
  B->OpenFrame(0);
  B->OpenFrame(1);
  // A frame freed elsewhere takes its adapter along; the item forgets both and closes.
  delete Item(0)->Frame;
  EXPECT_EQ(Item(0)->Frame, nullptr);
  EXPECT_EQ(Item(0)->FrameAdapter, nullptr);
  EXPECT_EQ(Item(0)->FrameState, kxfsFrameClosed);
  // An adapter freed alone gives the frame its own window procedure back.
  TCustomFrame* frame = Item(1)->Frame;
  delete Item(1)->FrameAdapter;
  EXPECT_EQ(Item(1)->FrameAdapter, nullptr);
  frame->Perform(WM_SIZE, 0, 0);  // reaches the frame itself, not the freed adapter
  // With themes off the adapter's erase runs (the bar's image beneath the frame).
  B->OpenFrame(0);
  static_cast<TRedFrame*>(Item(0)->Frame)->Panel->SetVisible(false);
  TStyleManager::SetThemesEnabled(false);
  B->FullRedraw();
  Pump();
  TStyleManager::SetThemesEnabled(true);
  Pump();
}

TEST_F(FrameBar, ARaisingCreateHandlerLeavesABarThatLaysOutAndPaints) {
  AddItems(2);
  Item(0)->SetOnFrameCreate([](TObject*, TCustomFrame*&) { throw std::runtime_error("no frame"); });
  EXPECT_THROW(B->OpenFrame(0), std::runtime_error);
  EXPECT_FALSE(B->Adjusting());
  EXPECT_EQ(Item(0)->FrameState, kxfsFrameClosed);
  // Painting still reaches the screen and later layouts still run.
  B->SetBackgroundStyle(kxsbsPanel);
  B->SetColor(TColor(0x00336699));
  B->Invalidate();
  Pump();
  const TPoint p = B->ClientToScreen(TPoint(100, 300));
  TRect fw;
  GetWindowRect(F->Handle(), &fw);
  EXPECT_EQ(wintest::PixelAt(F->Handle(), p.X - fw.Left, p.Y - fw.Top), wintest::Px(0x99, 0x66, 0x33));
  B->SetAnimation(false);
  B->OpenFrame(1);
  EXPECT_EQ(Item(1)->FrameState, kxfsFrameOpened);
  EXPECT_EQ(Item(1)->Frame->Top(), 2 + 2 * B->ButonHeight());
}

TEST_F(FrameBar, TheWheelHeightAndScaling) {
  AddItems(5);
  B->SetAnimation(false);
  B->SetBounds(10, 10, 220, 200);
  B->OpenFrame(4);  // low in the bar: scrolled into view
  const int s = B->VertScrollBar()->Position();
  EXPECT_GT(s, 0);
  EXPECT_LE(Item(4)->Frame->BoundsRect().Bottom, B->ClientHeight());
  // Touchpad parts of a notch add up to one header height; a delta of 0 is nothing.
  B->SetMouseWheelSupport(true);
  auto wheel = [&](int delta) {
    SendMessageW(B->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(short(delta))), 0);
  };
  wheel(0);
  wheel(60);
  EXPECT_EQ(B->VertScrollBar()->Position(), s);
  wheel(60);
  EXPECT_EQ(B->VertScrollBar()->Position(), s - B->ButonHeight());
  // Closing the last frame while scrolled to the bottom leaves no gap.
  B->VertScrollBar()->SetPosition(10000);
  B->CloseFrame(4);
  EXPECT_EQ(B->VertScrollBar()->Position(), 0);
  EXPECT_EQ(Item(0)->FrameButton->Top(), 2);
  B->SetButonHeight(-5);
  EXPECT_EQ(B->ButonHeight(), 1);
  B->SetButonHeight(25);
  // At 192 DPI: header fonts scaled once, headers flush at twice the height.
  B->ButtonFont()->SetHeight(-11);
  Item(4)->SetVisible(false);  // a hidden header is outside the host's scaling
  F->ScaleForPPI(192);
  EXPECT_EQ(B->ButonHeight(), 50);
  EXPECT_EQ(B->ScalePercent(), 200);
  Item(4)->SetVisible(true);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Item(i)->FrameButton->Font()->Height(), -22) << i;
  for (int i = 1; i < 5; ++i)
    EXPECT_EQ(Item(i)->FrameButton->Top(), Item(i - 1)->FrameButton->BoundsRect().Bottom) << i;
  EXPECT_EQ(Item(0)->FrameButton->Width(), B->ClientWidth() - 4);
}

TEST_F(FrameBar, KeysMoveAcrossHeadersAndTheFocusLeavesAClosingFrame) {
  AddItems(3);
  B->SetAnimation(false);
  Item(1)->SetEnabled(false);
  B->SetTabStop(true);
  B->SetFocus();
  Pump();
  EXPECT_EQ(B->FocusedHeader(), 0);
  Key(VK_DOWN);  // past the disabled header
  EXPECT_EQ(B->FocusedHeader(), 2);
  Key(VK_SPACE);
  EXPECT_EQ(Item(2)->FrameState, kxfsFrameOpened);
  EXPECT_EQ(GetFocus(), B->Handle()) << "a header never takes the focus";
  // A control focused inside a frame that closes hands the focus to the bar.
  auto* inside = Add<TButton>(static_cast<TRedFrame*>(Item(2)->Frame)->Panel, 5, 5, 60, 24);
  inside->SetFocus();
  Pump();
  ASSERT_EQ(GetFocus(), inside->Handle());
  Item(2)->SetOnFrameDestroy([](TObject*, TCustomFrame*&, bool& can) { can = false; });
  B->CloseFrame(2);
  EXPECT_EQ(GetFocus(), B->Handle());
  EXPECT_FALSE(Item(2)->Frame->Visible());
}

}  // namespace
}  // namespace vcl::formstest
