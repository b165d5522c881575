// The engine's form hook on multiple-document forms: child frames in the style, active as the
// MDI activation says, their caption buttons worked with the mouse, maximised and minimised
// children.
#include "host/themes/FormStyleHook.h"
#include "host/win/Mdi.h"
#include "tests/themes/ThemesTestSupport.h"
#include "tests/vcl/FormsTest.h"

using namespace vcl;
using namespace vcl::formstest;
using vcl::test::TCanvasBitmap;
using wintest::PixelAt;

namespace {

// Looks up the Glow style services by name on each call; SetUp activates the same style, so
// reference frames drawn from it should match what the hook paints.
TCustomStyleServices* Glow() { return TStyleManager::GetStyle(u"Glow"); }

// The handler sets caFree, so closing a child frees the form and the close step can see the MDI
// child count drop to zero.
struct TFreeOnClose : TObject {
  void FormClose(TObject*, TCloseAction& action) { action = caFree; }
};

class MdiFrameHook : public FormsTest {
 protected:
  // Each test starts under Glow; TearDown returns to the system style so later tests don't inherit
  // it.
  void SetUp() override {
    FormsTest::SetUp();
    TStyleManager::SetStyle(u"Glow");
  }
  void TearDown() override {
    TStyleManager::SetStyle(u"Windows");
    FormsTest::TearDown();
  }
  // poDesigned keeps the SetBounds rectangle as given, and the Pump after Show lets the frame's
  // hook and MDI client window exist before any child is made.
  TForm* Frame() {
    TForm* f = Application->CreateForm<TForm>();
    f->SetPosition(poDesigned);
    f->SetBounds(50, 50, 800, 600);
    f->SetCaption(u"Frame");
    f->SetFormStyle(fsMDIForm);
    f->Show();
    Pump();
    return f;
  }
  // Pumps after Show so the child's hook is attached and its frame painted before a test reads
  // hook state or pixels.
  static TForm* Child(StringView caption, int left, int top) {
    auto* c = new TForm(Application);
    c->SetCaption(caption);
    c->SetPosition(poDesigned);
    c->SetFormStyle(fsMDIChild);
    c->SetBounds(left, top, 300, 200);
    c->Show();
    Pump();
    return c;
  }
  // Yields null when the control has no hook or a hook of another type, so each test asserts
  // non-null before use.
  static TFormStyleHook* HookOf(TWinControl* f) { return dynamic_cast<TFormStyleHook*>(TStyleManager::StyleHookOf(f)); }
  // Whether the window's caption bar shows the style's frame in the activation state given.
  static int CaptionPixelsOtherThan(TForm* f, bool active) {
    // Starts from the hook's live frame info and overrides only Active, so the reference frame
    // differs from the window solely in activation state.
    TStyledFrameInfo info = HookOf(f)->FrameInfo();
    info.Active = active;
    TCanvasBitmap expected(f->Width(), f->Height());
    DrawStyledFrame(expected.Dc(), Glow(), info);
    // Only the caption band, the rows above Metrics.Top, is compared; borders and client area are
    // ignored.
    const int top = GetStyledFrameLayout(Glow(), info).Metrics.Top;
    int differing = 0;
    for (int y = 0; y < top; ++y)
      for (int x = 0; x < f->Width(); ++x) differing += PixelAt(f->Handle(), x, y) != (expected.Pixel(x, y) & 0xFFFFFF);
    return differing;
  }
  // Injected input and WM_NCHITTEST take screen coordinates, so a window-relative point is offset
  // by the window's top-left: window at (60,110) and point (12,8) give (72,118).
  static TPoint OnScreen(TForm* f, TPoint windowPoint) {
    TRect wr;
    GetWindowRect(f->Handle(), &wr);
    return windowPoint + wr.TopLeft();
  }
};

}  // namespace

TEST_F(MdiFrameHook, ChildFramesTakeTheStyleAndFollowTheMDIActivation) {
  TForm* frame = Frame();
  TForm* a = Child(u"Report A", 10, 10);
  TForm* b = Child(u"Report B", 120, 80);
  for (TForm* c : {a, b}) {
    ASSERT_NE(HookOf(c), nullptr);
    EXPECT_TRUE(HookOf(c)->BorderFollowsStyle());
    const TStyledFrameMetrics m = GetStyledFrameMetrics(Glow(), false, true, 96);
    // Client size equals window size minus the style's frame metrics on each side, showing the
    // style's frame replaced the system one.
    EXPECT_EQ(c->ClientWidth(), c->Width() - m.Left - m.Right);
    EXPECT_EQ(c->ClientHeight(), c->Height() - m.Top - m.Bottom);
  }
  // b, shown last, holds the MDI activation; a must show the inactive caption.
  EXPECT_EQ(CaptionPixelsOtherThan(b, true), 0) << "the active child";
  EXPECT_EQ(CaptionPixelsOtherThan(a, false), 0) << "the inactive child";

  // A click on A's caption activates it: the two captions change places.
  const TStyledFrameLayout l = GetStyledFrameLayout(Glow(), HookOf(a)->FrameInfo());
  // Four pixels into the caption text, vertically centred, lands on the caption bar away from the
  // buttons and sizing borders.
  const TPoint caption = OnScreen(a, TPoint(l.Text.Left + 4, l.Text.CenterPoint().Y));
  Headless().InjectClick(caption.X, caption.Y);
  Pump();
  EXPECT_EQ(frame->ActiveMDIChild(), a);
  EXPECT_EQ(CaptionPixelsOtherThan(a, true), 0);
  EXPECT_GT(CaptionPixelsOtherThan(a, false), 0);

  // The frame losing the activation takes its active child's caption with it, and back.
  TForm* other = NewForm(900, 100, 200, 100);
  // Showing another top-level form takes the activation from the frame, and with it from the
  // frame's active child.
  other->Show();
  Pump();
  EXPECT_FALSE(HookOf(a)->FormActive());
  EXPECT_EQ(CaptionPixelsOtherThan(a, false), 0);
  SetActiveWindow(frame->Handle());
  Pump();
  EXPECT_TRUE(HookOf(a)->FormActive());
  EXPECT_EQ(CaptionPixelsOtherThan(a, true), 0);
  // Only this form is deleted here; the frame and children are left to the fixture's teardown.
  delete other;
}

TEST_F(MdiFrameHook, AChildsCaptionButtonsLightUpAndMinimiseMaximiseAndClose) {
  TForm* frame = Frame();
  TForm* c = Child(u"Report", 20, 20);
  TFreeOnClose freeing;
  c->OnClose = TCloseEvent(&freeing, &TFreeOnClose::FormClose);
  TFormStyleHook* hook = HookOf(c);
  ASSERT_NE(hook, nullptr);
  const TRect normal = c->BoundsRect();
  // The layout is recomputed from the hook's current frame info on each call, because minimising
  // moves the buttons; min and restore are both scbMin but at different points.
  auto button = [&](int b) {
    return OnScreen(c, GetStyledFrameLayout(Glow(), hook->FrameInfo()).Buttons[b].CenterPoint());
  };

  // Hot under the mouse, in the frame's pixels.
  const TPoint close = button(scbClose);
  Headless().InjectMouseMove(close.X, close.Y);
  Pump();
  EXPECT_EQ(hook->HotButton(), HTCLOSE);
  TStyledFrameInfo hot = hook->FrameInfo();
  EXPECT_EQ(hot.States[scbClose], sbsHot);
  // A point eight pixels left of the close button's centre is compared against a reference drawn
  // with the hot state.
  const TPoint inClose = GetStyledFrameLayout(Glow(), hot).Buttons[scbClose].CenterPoint() - TPoint(8, 0);
  TCanvasBitmap expected(c->Width(), c->Height());
  DrawStyledFrame(expected.Dc(), Glow(), hot);
  EXPECT_EQ(PixelAt(c->Handle(), inClose.X, inClose.Y), expected.Pixel(inClose.X, inClose.Y) & 0xFFFFFF);

  // Minimise: a caption bar whose minimise button restores.
  const TPoint min = button(scbMin);
  Headless().InjectClick(min.X, min.Y);
  Pump();
  ASSERT_TRUE(IsIconic(c->Handle()));
  TStyledFrameInfo iconic = hook->FrameInfo();
  EXPECT_TRUE(iconic.Minimized);
  const TStyledFrameLayout il = GetStyledFrameLayout(Glow(), iconic);
  // Minimised, the caption's bottom plus the bottom border equals the whole window height, so the
  // window is just its caption bar.
  EXPECT_EQ(il.Caption.Bottom + il.Metrics.Bottom, c->Height()) << "the whole caption bar shows";
  EXPECT_FALSE(il.Buttons[scbMin].IsEmpty());
  const TPoint edge = OnScreen(c, TPoint(0, il.Caption.CenterPoint().Y));
  // At x 0 a normal frame would report a sizing edge; a minimised child must report HTCAPTION.
  EXPECT_EQ(SendMessageW(c->Handle(), WM_NCHITTEST, 0, PointToLParam(edge)), HTCAPTION) << "an icon is not sized";
  const TPoint restore = button(scbMin);
  Headless().InjectClick(restore.X, restore.Y);
  Pump();
  EXPECT_FALSE(IsIconic(c->Handle()));
  EXPECT_EQ(c->BoundsRect(), normal);

  // Maximise: the child's client fills the MDI client, its frame (not painted) outside it.
  const TPoint max = button(scbMax);
  Headless().InjectClick(max.X, max.Y);
  Pump();
  ASSERT_TRUE(IsZoomed(c->Handle()));
  TRect client, area;
  // The frame's ClientHandle is the MDI client window the maximised child must fill.
  GetClientRect(frame->ClientHandle(), &area);
  GetClientRect(c->Handle(), &client);
  EXPECT_EQ(client.Size(), area.Size());
  TPoint origin = c->ClientToScreen(TPoint(0, 0));
  // Five pixels inside the client origin still hit-test as client, so no painted frame covers the
  // MDI client area.
  EXPECT_EQ(SendMessageW(c->Handle(), WM_NCHITTEST, 0, PointToLParam(origin + TPoint(5, 5))), HTCLIENT);
  // Restoring by system command puts the buttons back in their normal layout for the close step.
  SendMessageW(c->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
  Pump();

  // Close: the form goes (its OnClose frees it).
  const TPoint x = button(scbClose);
  Headless().InjectClick(x.X, x.Y);
  Pump();
  // With caFree from OnClose the child is destroyed, leaving the frame with no MDI children.
  EXPECT_EQ(frame->MDIChildCount(), 0);
}
