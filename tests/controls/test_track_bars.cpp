// Track bars: the geometry of the thumb and track (horizontal, vertical, empty range, looks),
// the value and its events, read-only, the input directions (keys, wheel, drag, click to
// jump), the pop-up track bar's window, and the overflow and tiny-size cases.
#include <climits>
#include <memory>
#include <stdexcept>

#include "ControlsTest.h"
#include "controls/kxTrackBars.h"
#include "draw/kxStyleUtils.h"
#include "draw/kxStylingOptions.h"
#include "draw/kxSystem.h"
#include "host/classes/Filer.h"
#include "host/access/Accessible.h"
#include "host/classes/TypInfo.h"
#include "host/platform/headless/HeadlessBackend.h"
#include "host/themes/StyleManager.h"
#include "host/win/PlatformFacts.h"
#include "host/win/WinEvent.h"

namespace ctltest {
namespace {

// Splits a 0xRRGGBB literal into its red, green and blue bytes for RGB(), so 0x00C000 becomes red
// 0, green 0xC0, blue 0. The paint checks later compare pixels read back by Rgb() in the same hex
// form.
TColor Col(std::uint32_t rgb) { return TColor(RGB(BYTE(rgb >> 16), BYTE(rgb >> 8), BYTE(rgb))); }

// A track bar whose paint can be called into a bitmap.
class TPaintTrackBar : public TkxTrackBar {
 public:
  using TkxTrackBar::TkxTrackBar;
  using TkxTrackBar::DrawControl;
};

// Counts the events of a track bar.
class TTrackLog : public TComponent {
 public:
  // The class record defined below with TClass::Define. ClassType returns it, so the type system
  // sees this as a TComponent descendant with its own name.
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }
  TTrackLog() : TComponent(nullptr) {}
  // Changes counts OnChange, LastChanges counts OnLastChange and Starts counts OnStartDragButton.
  // Tests add the three counters together to prove that no event at all was raised.
  int Changes = 0, LastChanges = 0, Starts = 0;
  // The value read at each OnChange, in order. Tests use it to check which setter calls raised the
  // event and with what clamped result.
  std::vector<int> Values;
  void Changed(TObject* s) {
    ++Changes;
    Values.push_back(static_cast<TkxCustomTrackBar*>(s)->Value());
  }
  void LastChanged(TObject*) { ++LastChanges; }
  // A handler that frees the track bar it handles.
  void FreeIt(TObject* s) { delete static_cast<TkxCustomTrackBar*>(s); }
  void Started(TObject*) { ++Starts; }
  // Binds all three counters to one bar, replacing any handlers already set for those events.
  // Tests that free the bar from a handler set OnChange or OnLastChange themselves instead.
  void Watch(TkxCustomTrackBar* t) {
    t->SetOnChange(TNotifyEvent(this, &TTrackLog::Changed));
    t->SetOnLastChange(TNotifyEvent(this, &TTrackLog::LastChanged));
    t->SetOnStartDragButton(TNotifyEvent(this, &TTrackLog::Started));
  }
};
const TClass TTrackLog::Class = TClass::Define<TTrackLog, TComponent>(u"TTrackLog");

class TrackBars : public ControlsTest {
 protected:
  // The draw utilities are set up before the 240 by 180 root is made. Every bar in these tests is
  // a child of that root.
  void SetUp() override {
    ControlsTest::SetUp();
    InitializeDrawUtils();
    Root = MakeRoot(240, 180);
  }
  // The owner is reset first, so the controls are gone before the style, the themes and the draw
  // utilities that tests change are put back and finalized.
  void TearDown() override {
    FOwner.reset();
    TStyleManager::SetStyle(u"Windows");
    SetThemesEnabled(true);
    FinalizeDrawUtils();
    ControlsTest::TearDown();
  }
  // Pump lets the bar's window be created and sized before CalcGeometry, so the track, thumb and
  // progress rects match the final size. Those rects are in the bar's own client coordinates,
  // which is why tests add the bar's left of 10 to them.
  TPaintTrackBar* MakeBar(TRect r, bool vertical = false) {
    auto* t = Make<TPaintTrackBar>(Root, r);
    t->SetVertical(vertical);
    wintest::Pump();
    t->CalcGeometry();
    return t;
  }
  // Takes a point in the top window's client coordinates and turns it into screen coordinates for
  // the headless backend. The pump lets hover, capture and drag handling run before the test
  // checks them.
  void MoveTo(int x, int y) {
    TPoint p = wintest::ScreenOf(FTop, {x, y});
    wintest::Headless().InjectMouseMove(p.X, p.Y);
    wintest::Pump();
  }
  void Button(bool down) {
    wintest::Headless().InjectMouseButton(platform::MouseButton::Left, down);
    wintest::Pump();
  }
  // A full press and release, so each call is exactly one key stroke to the focused control.
  void Key(Word vk) {
    wintest::Headless().InjectKey(vk, true);
    wintest::Headless().InjectKey(vk, false);
    wintest::Pump();
  }
  // 120 is one wheel notch. The tests pass larger deltas to show that a single message still moves
  // by one step.
  void Wheel(int delta) {
    wintest::Headless().InjectWheel(delta);
    wintest::Pump();
  }
  // The control's paint on white.
  std::unique_ptr<TBitmap> Paint(TPaintTrackBar* t) {
    // A 32-bit bitmap filled white, so any pixel the control leaves alone reads back as 0xFFFFFF.
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(pf32bit);
    b->SetSize(t->Width(), t->Height());
    b->Canvas()->Brush()->SetColor(clWhite);
    b->Canvas()->FillRect(TRect(0, 0, t->Width(), t->Height()));
    t->DrawControl(b->Canvas(), kxsNormal);
    return b;
  }
  TPatternControl* Root = nullptr;
  // The log lives in the fixture, so its handlers stay valid for as long as any bar made in the
  // test.
  TTrackLog Log;
};

TEST_F(TrackBars, HorizontalGeometryOfTheDefault100By20) {
  // A 100 by 20 bar with the default range 0 to 100 and value 50. The track is inset 7 pixels at
  // each end, and the thumb centre runs from MinPos 10 to MaxPos 90, an 80-pixel span.
  auto* t = MakeBar(Rect(10, 10, 110, 30));
  EXPECT_EQ(t->TrackRect(), Rect(7, 5, 93, 15));
  EXPECT_EQ(t->MinPos(), 10);
  EXPECT_EQ(t->MaxPos(), 90);
  // 50 of 100 over 80 pixels gives 40. The 8-pixel thumb is then centred at 10 + 40 = 50, giving
  // left 46 and right 54.
  EXPECT_EQ(t->ThumbPos(), 40);
  // The themed thumb takes the extra pixel on an even height.
  EXPECT_EQ(t->ThumbRect(), Rect(46, 2, 54, 19));
  // The progress runs from the track's left edge to the thumb centre at 50.
  EXPECT_EQ(t->ProgressRect(), Rect(7, 5, 50, 15));

  // Without themes the thumb ends at 18 instead of 19.
  SetThemesEnabled(false);  // the classic look: no extra pixel
  t->CalcGeometry();
  EXPECT_EQ(t->ThumbRect(), Rect(46, 2, 54, 18));
  SetThemesEnabled(true);

  t->SetHeight(21);  // odd: none either
  t->CalcGeometry();
  EXPECT_EQ(t->ThumbRect().Height(), 17);
  EXPECT_EQ(t->ThumbRect().Width(), 8);

  // A fixed thumb and a thumb in colours: no styled end pixels.
  t->SetHeight(20);
  // A fixed 10 by 12 colour thumb. Half its width, 5, is added to the 7-pixel inset, so MinPos is
  // 12 and MaxPos 93 - 5 = 88. The centre is 12 + 76 / 2 = 50, giving 45..55 across and 4..16
  // centred on the track's middle row of 10.
  t->ThumbOptions()->SetStyleKind(kxtsColor);
  t->ThumbOptions()->SetWidth(10);
  t->ThumbOptions()->SetHeight(12);
  t->CalcGeometry();
  EXPECT_EQ(t->MinPos(), 12);
  EXPECT_EQ(t->MaxPos(), 88);
  EXPECT_EQ(t->ThumbRect(), Rect(45, 4, 55, 16));
}

TEST_F(TrackBars, VerticalGrowsUpwards) {
  // A 20 by 100 bar. The rects swap axes: the track runs 7..93 down and 5..15 across.
  auto* t = MakeBar(Rect(10, 10, 30, 110), true);
  EXPECT_EQ(t->TrackRect(), Rect(5, 7, 15, 93));
  EXPECT_EQ(t->ThumbRect(), Rect(2, 46, 19, 54));
  t->SetValue(75);
  t->CalcGeometry();
  // Value 75 puts the thumb centre at 90 - 0.75 x 80 = 30, so its top is 26.
  EXPECT_EQ(t->ThumbRect().Top, 90 - 60 - 4);
  EXPECT_EQ(t->ProgressRect(), Rect(5, 30, 15, 93)) << "the part below the thumb";
  t->SetValue(0);
  t->CalcGeometry();
  // Value 0 puts the centre at the bottom position 90, so the bottom is 94.
  EXPECT_EQ(t->ThumbRect().Bottom, 90 + 4) << "the minimum is at the bottom";
}

TEST_F(TrackBars, AnEmptyRangePutsTheThumbAtTheMinimum) {
  auto* t = MakeBar(Rect(10, 10, 110, 30));
  // The maximum is set first so that min 30 is never above max. The default value of 50 is then
  // pulled down to 30.
  t->SetMaxValue(30);
  t->SetMinValue(30);
  EXPECT_EQ(t->Value(), 30);
  t->CalcGeometry();
  // With no span the thumb sits at position 0, its left at MinPos 10 minus half of 8. Any pixel
  // position maps back to the single value 30.
  EXPECT_EQ(t->ThumbPos(), 0);
  EXPECT_EQ(t->ThumbRect().Left, 10 - 4);
  EXPECT_EQ(t->GetValueFromPos(0), 30);
  EXPECT_EQ(t->GetValueFromPos(500), 30);
}

TEST_F(TrackBars, ValueClampsAndOnlyItsOwnSetterRaisesOnChange) {
  auto* t = MakeBar(Rect(10, 10, 110, 30));
  Log.Watch(t);
  // Raising the minimum to 60 pushes the value 50 up to 60. Lowering the maximum to 55 then pulls
  // it to 55. Neither range setter raises OnChange.
  t->SetMinValue(60);
  EXPECT_EQ(t->Value(), 60);
  t->SetMaxValue(55);
  EXPECT_EQ(t->Value(), 55);
  EXPECT_EQ(Log.Changes, 0);
  t->SetMaxValue(100);
  t->SetMinValue(0);
  // The repeated 70 raises nothing the second time. 1000 clamps to 100 and -5 clamps to 0, so
  // three events record 70, 100 and 0. Setting values from code never raises OnLastChange.
  t->SetValue(70);
  t->SetValue(70);
  t->SetValue(1000);
  t->SetValue(-5);
  EXPECT_EQ(Log.Values, (std::vector<int>{70, 100, 0}));
  EXPECT_EQ(Log.LastChanges, 0);
}

TEST_F(TrackBars, ColourLooksPaintTrackProgressThumbAndFrame) {
  auto* t = MakeBar(Rect(10, 10, 110, 30));
  t->SetShowFocusRect(false);
  t->TrackOptions()->SetStyleKind(kxtsColor);
  t->TrackOptions()->SetColor(Col(0x0000C0));
  t->TrackOptions()->SetProgressColor(Col(0x00C000));
  t->ThumbOptions()->SetStyleKind(kxtsColor);
  t->ThumbOptions()->SetNormalColor(Col(0xC00000));
  auto b = Paint(t);
  // At (20,10) the pixel is inside the track (7..93 by 5..15) and left of the thumb centre at 50.
  // At (80,10) it is right of the thumb.
  EXPECT_EQ(Rgb(b.get(), 20, 10), 0x00C000u) << "progress left of the thumb";
  EXPECT_EQ(Rgb(b.get(), 80, 10), 0x0000C0u) << "track right of it";
  // y 3 is above the track's top of 5 but inside the thumb's 2..18. Row 18 and the point (20,4)
  // stay white.
  EXPECT_EQ(Rgb(b.get(), 50, 3), 0xC00000u) << "thumb, above the track";
  EXPECT_EQ(Rgb(b.get(), 50, 18), 0xFFFFFFu) << "no extra pixel for a colour thumb";
  EXPECT_EQ(Rgb(b.get(), 20, 4), 0xFFFFFFu);

  t->TrackOptions()->SetFrameColor(Col(0x101010));
  t->TrackOptions()->SetFrameWidth(2);
  t->CalcGeometry();
  // The two-pixel frame takes 2 from each side of the 8-pixel thumb, leaving 48..52.
  EXPECT_EQ(t->ThumbRect(), Rect(48, 2, 52, 18)) << "the thumb gives up the frame's width";
  b = Paint(t);
  // The frame lies inside the track rect, so (8,6) is frame colour and (9,7) is already inside it,
  // in the progress colour.
  EXPECT_EQ(Rgb(b.get(), 8, 6), 0x101010u);
  EXPECT_EQ(Rgb(b.get(), 9, 7), 0x00C000u);
}

TEST_F(TrackBars, ReadOnlyIgnoresTheUserButFollowsCode) {
  auto* t = MakeBar(Rect(10, 10, 110, 30));
  Log.Watch(t);
  // With JumpWhenClick on, the keys, the wheel, a drag from the thumb and a click on the track
  // below all have nothing to act on. The value stays at the default 50 and no event fires.
  t->SetReadOnly(true);
  t->SetJumpWhenClick(true);
  t->SetFocus();
  wintest::Pump();
  Key(VK_RIGHT);
  Key(VK_END);
  MoveTo(10 + 50, 20);  // on the thumb
  Wheel(120);
  Button(true);
  MoveTo(10 + 80, 20);
  Button(false);
  MoveTo(10 + 20, 20);
  Button(true);
  Button(false);
  EXPECT_EQ(t->Value(), 50);
  EXPECT_FALSE(t->Dragging());
  EXPECT_EQ(Log.Changes + Log.LastChanges + Log.Starts, 0);
  // Code still sets the value of a read-only bar and still raises OnChange.
  t->SetValue(20);
  EXPECT_EQ(Log.Values, (std::vector<int>{20}));

  // Made read-only in the middle of a drag: the drag ends there.
  t->SetReadOnly(false);
  // Value 20 moved the thumb to centre 10 + 16 = 26, so the geometry is recalculated and the press
  // lands 2 pixels inside its new left edge.
  t->CalcGeometry();
  MoveTo(10 + t->ThumbRect().Left + 2, 20);
  Button(true);
  ASSERT_TRUE(t->Dragging());
  // Turning read-only on ends the drag at once, so the move and release that follow leave the
  // value at 20.
  t->SetReadOnly(true);
  EXPECT_FALSE(t->Dragging());
  MoveTo(10 + 90, 20);
  Button(false);
  EXPECT_EQ(t->Value(), 20);
}

TEST_F(TrackBars, KeysStepAndJumpAndArrowsStayWithTheControl) {
  auto* t = MakeBar(Rect(10, 10, 110, 30));
  Log.Watch(t);
  t->SetFocus();
  wintest::Pump();
  ASSERT_TRUE(t->Focused());
  // Right and Up each add one: 50 becomes 52. Left and two Downs take off three, giving 49. PageUp
  // adds 10 and PageDown takes off 10.
  Key(VK_RIGHT);
  Key(VK_UP);
  EXPECT_EQ(t->Value(), 52);
  Key(VK_LEFT);
  Key(VK_DOWN);
  Key(VK_DOWN);
  EXPECT_EQ(t->Value(), 49);
  Key(VK_PRIOR);
  EXPECT_EQ(t->Value(), 59);
  Key(VK_NEXT);
  Key(VK_NEXT);
  EXPECT_EQ(t->Value(), 39);
  Key(VK_END);
  EXPECT_EQ(t->Value(), 100);
  Key(VK_HOME);
  EXPECT_EQ(t->Value(), 0);
  // Ten key strokes, each raising OnLastChange once.
  EXPECT_EQ(Log.LastChanges, 10);
  EXPECT_TRUE(t->Focused()) << "the arrows moved no focus";

  // A bar that can't be focused drops out of the tab order and ignores End, so the value stays at
  // the 0 Home left.
  t->SetCanFocused(false);
  EXPECT_FALSE(t->TabStop());
  Key(VK_END);
  EXPECT_EQ(t->Value(), 0);
}

TEST_F(TrackBars, TheWheelMovesVerticalUpAndHorizontalLeft) {
  auto* h = MakeBar(Rect(10, 10, 110, 30));
  auto* v = MakeBar(Rect(150, 10, 170, 110), true);
  // The wheel turns the track bar under the mouse.
  MoveTo(10 + 20, 20);
  // On a horizontal bar a forward notch (+120) moves left: 50 becomes 49. The -120 and the -240
  // each add exactly one, giving 51.
  Wheel(120);
  EXPECT_EQ(h->Value(), 49);
  Wheel(-120);
  Wheel(-240);  // one step per message
  EXPECT_EQ(h->Value(), 51);
  // Opposite reverses the direction, so +120 now adds one, giving 52.
  h->SetMouseWheelOpposite(true);
  Wheel(120);
  EXPECT_EQ(h->Value(), 52);
  // Over the vertical bar a forward notch moves the thumb up, towards larger values.
  MoveTo(160, 10 + 20);
  Wheel(120);
  EXPECT_EQ(v->Value(), 51);
  v->SetFocus();
  wintest::Pump();
  Key(VK_UP);
  EXPECT_EQ(v->Value(), 52);
}

TEST_F(TrackBars, DraggingTheThumbFollowsTheMouseAndEndsOnRelease) {
  auto* t = MakeBar(Rect(10, 10, 110, 30));
  Log.Watch(t);
  // Client x 50 is the thumb centre, so the thumb is hot and the press starts a drag, focuses the
  // bar and raises OnStartDragButton once.
  MoveTo(10 + 50, 20);
  EXPECT_TRUE(t->ThumbHot());
  Button(true);
  EXPECT_TRUE(t->Focused()) << "the first click focuses";
  EXPECT_TRUE(t->Dragging());
  EXPECT_EQ(Log.Starts, 1);
  // The grab was at the centre, so the value follows (x - 10) / 80 of the range: client 70 gives
  // 75, 200 clamps to 100 and 30 gives 25. OnChange fires on each move and OnLastChange only on
  // release.
  MoveTo(10 + 70, 20);  // 20 of 80 pixels: a quarter of the range
  EXPECT_EQ(t->Value(), 75);
  MoveTo(10 + 200, 20);
  EXPECT_EQ(t->Value(), 100);
  MoveTo(10 + 30, 20);
  EXPECT_EQ(t->Value(), 25);
  EXPECT_EQ(Log.LastChanges, 0);
  Button(false);
  EXPECT_FALSE(t->Dragging());
  EXPECT_EQ(Log.LastChanges, 1);
  EXPECT_TRUE(t->ThumbHot()) << "released over the thumb";

  // Vertical: up is more.
  auto* v = MakeBar(Rect(150, 10, 170, 110), true);
  MoveTo(160, 10 + 50);
  Button(true);
  // Vertical bars count from the bottom: 20 pixels up from the centre at 50 adds 20 / 80 of 100.
  MoveTo(160, 10 + 30);
  Button(false);
  EXPECT_EQ(v->Value(), 75);
}

TEST_F(TrackBars, JumpWhenClickPutsTheThumbCentreUnderTheClick) {
  auto* t = MakeBar(Rect(10, 10, 110, 30));
  auto* v = MakeBar(Rect(150, 10, 170, 110), true);
  Log.Watch(t);
  // Without JumpWhenClick a click on the track beside the thumb leaves the value at 50.
  MoveTo(10 + 30, 20);
  Button(true);
  Button(false);
  EXPECT_EQ(t->Value(), 50) << "off by default";
  t->SetJumpWhenClick(true);
  v->SetJumpWhenClick(true);
  MoveTo(10 + 30, 20);  // 20 pixels past the minimum's position at 10
  Button(true);
  Button(false);
  // (30 - 10) / 80 of 100 gives 25, so the thumb centre lands under the click. The jump raises no
  // OnLastChange.
  EXPECT_EQ(t->Value(), 25);
  t->CalcGeometry();
  EXPECT_EQ(t->ThumbRect().Left + t->ThumbRect().Width() / 2, 30);
  EXPECT_EQ(Log.LastChanges, 0);
  // For the vertical bar, 90 - 30 = 60 pixels of 80 gives 75.
  MoveTo(160, 10 + 30);  // 60 pixels above the minimum's position at 90
  Button(true);
  Button(false);
  EXPECT_EQ(v->Value(), 75);
}

TEST_F(TrackBars, ALostCaptureOrCancelledModeEndsTheDrag) {
  auto* t = MakeBar(Rect(10, 10, 110, 30));
  Log.Watch(t);
  MoveTo(10 + 50, 20);
  Button(true);
  MoveTo(10 + 70, 20);
  ASSERT_TRUE(t->Dragging());
  // Losing the mouse capture to another window ends the drag and raises OnLastChange, so the later
  // move has no effect on the value.
  SetCapture(FTop);  // another window takes the mouse
  EXPECT_FALSE(t->Dragging());
  EXPECT_EQ(Log.LastChanges, 1);
  ReleaseCapture();
  Button(false);
  MoveTo(10 + 20, 20);
  EXPECT_EQ(t->Value(), 75) << "a move after the lost drag changes nothing";

  t->CalcGeometry();
  MoveTo(t->Left() + t->ThumbRect().Left + 2, 20);
  Button(true);
  ASSERT_TRUE(t->Dragging());
  // WM_CANCELMODE ends a drag the same way and raises a second OnLastChange. The release after it
  // meets no drag.
  SendMessageW(t->Handle(), WM_CANCELMODE, 0, 0);
  EXPECT_FALSE(t->Dragging());
  EXPECT_EQ(Log.LastChanges, 2);
  Button(false);
}

TEST_F(TrackBars, AHandlerMayFreeTheTrackBarItHandles) {
  auto* a = MakeBar(Rect(10, 10, 110, 30));
  // Each case frees the bar from inside its own handler and checks that the root has no control
  // left. Here OnChange is raised by a key.
  a->SetOnChange(TNotifyEvent(&Log, &TTrackLog::FreeIt));
  a->SetFocus();
  wintest::Pump();
  Key(VK_RIGHT);
  EXPECT_EQ(Root->ControlCount(), 0);

  auto* b = MakeBar(Rect(10, 10, 110, 30));
  // Here the bar is freed from OnChange during a drag's move.
  b->SetOnChange(TNotifyEvent(&Log, &TTrackLog::FreeIt));
  MoveTo(10 + 50, 20);
  Button(true);
  MoveTo(10 + 70, 20);
  Button(false);
  EXPECT_EQ(Root->ControlCount(), 0);

  auto* c = MakeBar(Rect(10, 10, 110, 30));
  // Here the bar is freed from OnLastChange, raised on release.
  c->SetOnLastChange(TNotifyEvent(&Log, &TTrackLog::FreeIt));
  MoveTo(10 + 50, 20);
  Button(true);
  Button(false);
  EXPECT_EQ(Root->ControlCount(), 0);

  auto* d = MakeBar(Rect(10, 10, 110, 30));
  // Here the bar is freed from OnChange raised by a click-to-jump.
  d->SetJumpWhenClick(true);
  d->SetOnChange(TNotifyEvent(&Log, &TTrackLog::FreeIt));
  MoveTo(10 + 20, 20);
  Button(true);
  Button(false);
  EXPECT_EQ(Root->ControlCount(), 0);
}

TEST_F(TrackBars, TheThumbCursorShowsOverTheThumbOnly) {
  auto* t = MakeBar(Rect(10, 10, 110, 30));
  // The control's own cursor shows off the thumb, and the thumb's cursor shows over it, both read
  // back through Cursor().
  t->SetCursor(crIBeam);
  t->ThumbOptions()->SetUseCursor(true);
  t->ThumbOptions()->SetCursor(crHandPoint);
  MoveTo(10 + 50, 20);
  EXPECT_EQ(t->Cursor(), crHandPoint);
  MoveTo(10 + 20, 20);
  EXPECT_EQ(t->Cursor(), crIBeam);
  MoveTo(10 + 50, 20);
  Button(true);
  MoveTo(10 + 90, 20);
  EXPECT_EQ(t->Cursor(), crHandPoint) << "kept while dragging";
  // y 5 is above the bar, which starts at 10, so the release happens off the thumb and the
  // control's cursor comes back.
  MoveTo(10 + 90, 5);
  Button(false);
  EXPECT_EQ(t->Cursor(), crIBeam) << "restored on a release off the thumb";
}

TEST_F(TrackBars, TheWholeIntegerRangeComputesWithoutOverflow) {
  auto* t = MakeBar(Rect(10, 10, 110, 30));
  // The span from INT_MIN to INT_MAX doesn't fit in int. Value 0 is about the middle, which maps
  // to position 40 of 80.
  t->SetMinValue(INT_MIN);
  t->SetMaxValue(INT_MAX);
  t->SetValue(0);
  t->CalcGeometry();
  EXPECT_EQ(t->ThumbPos(), 40) << "the middle of the range";
  EXPECT_EQ(t->GetValueFromPos(0), INT_MIN);
  // Position 80 gives INT_MAX, and a position far beyond the span clamps rather than wraps.
  EXPECT_EQ(t->GetValueFromPos(80), INT_MAX);
  EXPECT_EQ(t->GetValueFromPos(INT_MAX), INT_MAX);
  t->SetFocus();
  wintest::Pump();
  // End, Right and PageUp at the maximum, and Home, Left and PageDown at the minimum, stay at the
  // ends without wrapping.
  Key(VK_END);
  Key(VK_RIGHT);
  Key(VK_PRIOR);
  EXPECT_EQ(t->Value(), INT_MAX);
  Key(VK_HOME);
  Key(VK_LEFT);
  Key(VK_NEXT);
  EXPECT_EQ(t->Value(), INT_MIN);
  t->CalcGeometry();
  EXPECT_EQ(t->ThumbPos(), 0);
}

TEST_F(TrackBars, HugeThumbsInsetsAndTinyControlsNeverBreakThePaint) {
  auto* t = MakeBar(Rect(10, 10, 110, 30));
  // 65536 x 65536 is 0 in 32 bits: still a fixed thumb.
  t->ThumbOptions()->SetWidth(65536);
  t->ThumbOptions()->SetHeight(65536);
  EXPECT_TRUE(t->ThumbOptions()->HasFixedSize());
  t->CalcGeometry();
  // A fixed width is used as given, even when it is far wider than the control.
  EXPECT_EQ(t->ThumbRect().Width(), 65536);
  t->ThumbOptions()->SetWidth(INT_MAX);
  t->ThumbOptions()->SetHeight(INT_MAX);
  // INT_MAX thumb and track sizes must still paint. An INT_MAX offset leaves no room for a track,
  // so the middle pixel stays white.
  t->TrackOptions()->SetSize(INT_MAX);
  Paint(t);
  t->TrackOptions()->SetOffset(INT_MAX);
  auto b = Paint(t);
  EXPECT_EQ(Rgb(b.get(), 50, 10), 0xFFFFFFu) << "no track left to draw";

  // Smaller than the insets: nothing drawn, nothing raised, also through a real repaint.
  for (TRect r : {Rect(0, 0, 3, 3), Rect(0, 0, 12, 3), Rect(0, 0, 3, 40), Rect(0, 0, 14, 6)}) {
    // Each tiny bar sits at 120,120 inside the root, opaque with a white colour. Every pixel of
    // its paint is checked to be white, and then a real repaint runs through the window.
    auto* tiny = MakeBar(Rect(120 + r.Left, 120, 120 + r.Right, 120 + r.Bottom));
    tiny->SetShowFocusRect(false);
    tiny->SetTransparentBackground(false);
    tiny->SetColor(clWhite);
    auto p = Paint(tiny);
    for (int y = 0; y < r.Height(); ++y)
      for (int x = 0; x < r.Width(); ++x) EXPECT_EQ(Rgb(p.get(), x, y), 0xFFFFFFu);
    tiny->RePaintControl();
  }
}

TEST_F(TrackBars, NegativeSizesAreHeldAtZero) {
  auto* t = MakeBar(Rect(10, 10, 110, 30));
  t->ThumbOptions()->SetWidth(7);
  // -1 is held at 0 rather than refused, so it replaces the earlier 7.
  t->ThumbOptions()->SetWidth(-1);
  t->TrackOptions()->SetSize(-3);
  t->TrackOptions()->SetOffset(-3);
  t->TrackOptions()->SetFrameWidth(-3);
  EXPECT_EQ(t->ThumbOptions()->Width(), 0);
  EXPECT_EQ(t->TrackOptions()->Size(), 0);
  EXPECT_EQ(t->TrackOptions()->Offset(), 0);
  EXPECT_EQ(t->TrackOptions()->FrameWidth(), 0);
}

TEST_F(TrackBars, ScaledCustomStylesInsetTheStyledTrack) {
  auto* t = MakeBar(Rect(10, 10, 110, 30));
  TStyleManager::SetStyle(u"Sky");
  ASSERT_TRUE(IsCustomStyle(t));
  Root->ScaleForPPI(192);
  wintest::Pump();
  ASSERT_EQ(t->CurrentScaleFactor(), 2.0);
  t->CalcGeometry();
  // M = round(5 x 2) = 10 from each end, then the Offset of 5 again; the Size scaled to 20.
  EXPECT_EQ(t->TrackRect(), Rect(15, 10, 185, 30));
  // A global option, so it is switched back at the end. Without scaling, the inset falls back to
  // the 7 of an unscaled bar.
  StylingOptions.ScaleStyles = false;
  t->CalcGeometry();
  EXPECT_EQ(t->TrackRect().Left, 7);
  StylingOptions.ScaleStyles = true;
}

TEST_F(TrackBars, OptionsAssignCopyPublishedValuesButNotTheThumbSize) {
  TkxTrackBarThumbOptions a, b;
  a.SetWidth(12);
  a.SetHotColor(clRed);
  a.SetUseCursor(true);
  // Assign copies the hot colour and the cursor flag but not the width, which keeps the target's
  // 0.
  b.Assign(&a);
  EXPECT_EQ(b.HotColor(), clRed);
  EXPECT_TRUE(b.UseCursor());
  EXPECT_EQ(b.Width(), 0);
  TkxTrackBarTrackOptions c, d;
  c.SetSize(0);
  c.SetFrameColor(clBlue);
  d.SetOnChange(TNotifyEvent(&Log, &TTrackLog::LastChanged));
  // The copy raises the target's OnChange once, which the log counts as one LastChange.
  d.Assign(&c);
  EXPECT_EQ(d.Size(), 0);
  EXPECT_EQ(d.FrameColor(), clBlue);
  EXPECT_EQ(Log.LastChanges, 1) << "one change for the whole copy";
}

// The root of a description, with the handler its track bars bind.
class TTrackRoot : public TCustomControl {
 public:
  // The class record registers the method "Changed" by name. This is how "OnChange = Changed" in a
  // description binds to this root's handler.
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }
  explicit TTrackRoot(TComponent* owner = nullptr) : TCustomControl(owner) {}
  std::vector<int> Values;
  void Changed(TObject* s) { Values.push_back(static_cast<TkxCustomTrackBar*>(s)->Value()); }
};
const TClass TTrackRoot::Class = TClass::Define<TTrackRoot, TCustomControl>(u"TTrackRoot", [](auto& c) {
  c.Method(u"Changed", &TTrackRoot::Changed);
});

TEST_F(TrackBars, DescriptionsStoreTheRangeOptionsAndEventsAndRefuseBadSizes) {
  // Registered so that the reader can create TTrackRoot from its name in the text.
  RegisterClass(&TTrackRoot::Class);
  auto root = std::make_unique<TTrackRoot>();
  const char16_t text[] =
      u"object Root: TTrackRoot\n"
      u"  object Track1: TkxTrackBar\n"
      u"    MinValue = 200\n"
      u"    MaxValue = 300\n"
      u"    Value = 250\n"
      u"    Vertical = True\n"
      u"    TrackOptions.StyleKind = kxtsColor\n"
      u"    TrackOptions.FrameColor = clRed\n"
      u"    ThumbOptions.Width = 12\n"
      u"    ThumbOptions.Height = 6\n"
      u"    ThumbOptions.Cursor = crHandPoint\n"
      u"    OnChange = Changed\n"
      u"  end\n"
      u"end\n";
  // The range is read before the value, so 250 falls inside 200..300 when it is set. Loading
  // doesn't raise OnChange, as the empty Values shows. Only the later SetValue(260) does.
  ReadComponentFromText(text, root.get(), u"track.txt");
  auto* t = dynamic_cast<TkxTrackBar*>(root->FindComponent(u"Track1"));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->MinValue(), 200);
  EXPECT_EQ(t->MaxValue(), 300);
  EXPECT_EQ(t->Value(), 250) << "the range read before the value keeps it";
  EXPECT_TRUE(t->Vertical());
  EXPECT_EQ(t->TrackOptions()->StyleKind(), kxtsColor);
  EXPECT_EQ(t->TrackOptions()->FrameColor(), clRed);
  EXPECT_EQ(t->ThumbOptions()->Width(), 12);
  EXPECT_EQ(t->ThumbOptions()->Cursor(), crHandPoint);
  EXPECT_TRUE(root->Values.empty());
  t->SetValue(260);
  EXPECT_EQ(root->Values, (std::vector<int>{260}));

  // Writing, reading back into a fresh root and writing again must give the same text.
  String written = WriteComponentText(root.get());
  auto again = std::make_unique<TTrackRoot>();
  ReadComponentFromText(written, again.get(), u"again.txt");
  EXPECT_EQ(WriteComponentText(again.get()), written);

  const char16_t bad[] =
      u"object Root: TTrackRoot\n"
      u"  object Track1: TkxTrackBar\n"
      u"    ThumbOptions.Height = -2\n"
      u"  end\n"
      u"end\n";
  // A negative size (a description written elsewhere) loads as 0, the automatic size.
  auto third = std::make_unique<TTrackRoot>();
  // The negative height is held at 0 on load rather than failing the read.
  ReadComponentFromText(bad, third.get(), u"bad.txt");
  auto* bar = dynamic_cast<TkxTrackBar*>(third->FindComponent(u"Track1"));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->ThumbOptions()->Height(), 0);
}

// ---- the pop-up's window ---------------------------------------------------------------------

// What the host gives any control with a parent whose window is a pop-up.
class TPopupProbe : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;

 protected:
  void CreateParams(TCreateParams& p) override {
    TCustomControl::CreateParams(p);
    // Only the style is replaced by WS_POPUP, after the base parameters are built.
    p.Style = WS_POPUP;
  }
};

TEST_F(TrackBars, APopupWithAParentIsAnOwnedTopLevelWindowInScreenCoordinates) {
  // Made while the parent has no window yet: it still belongs to the parent's form.
  auto* panel = new TPatternControl(FOwner.get());
  panel->SetBounds(20, 20, 100, 100);
  panel->SetVisible(false);
  panel->SetParent(Root);
  ASSERT_FALSE(panel->HandleAllocated());
  auto* probe = new TPopupProbe(FOwner.get());
  probe->SetBounds(300, 250, 50, 40);
  probe->SetParent(panel);
  probe->HandleNeeded();
  wintest::Pump();
  HWND h = probe->Handle();
  // The popup's window is top-level under the desktop and owned by the top window. Its bounds are
  // in screen coordinates: 300,250 with size 50 by 40 gives 350,290.
  EXPECT_EQ(GetAncestor(h, GA_PARENT), GetDesktopWindow());
  EXPECT_EQ(GetWindow(h, GW_OWNER), FTop);
  TRect r;
  GetWindowRect(h, &r);
  EXPECT_EQ(r, Rect(300, 250, 350, 290));
  // Moving it moves the window to the same screen point, and Left reports that screen x.
  probe->SetBounds(310, 260, 50, 40);
  GetWindowRect(h, &r);
  EXPECT_EQ(r.TopLeft(), TPoint(310, 260));
  EXPECT_EQ(probe->Left(), 310);
}

TEST_F(TrackBars, ThePopupTrackBarNeverTakesActivationOrFocus) {
  auto* owner = Make<TPaintTrackBar>(Root, Rect(10, 10, 110, 30));
  wintest::Pump();
  owner->SetFocus();
  wintest::Pump();
  ASSERT_TRUE(owner->Focused());
  HWND active = GetActiveWindow();

  // The pop-up track bar is made hidden, given a parent and bounds, and only then shown.
  auto* popup = new TkxPopupTrackBar(FOwner.get());
  popup->SetVisible(false);
  popup->SetParent(Root);
  popup->SetBounds(400, 300, 120, 30);
  popup->SetVisible(true);
  wintest::Pump();
  HWND h = popup->Handle();
  EXPECT_TRUE(IsWindowVisible(h));
  EXPECT_EQ(GetWindow(h, GW_OWNER), FTop);
  EXPECT_TRUE(GetWindowLongW(h, GWL_STYLE) & WS_POPUP);
  EXPECT_TRUE(GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
  EXPECT_FALSE(popup->TabStop());
  // Showing it leaves the active window as it was, so the owner bar keeps the focus.
  EXPECT_EQ(GetActiveWindow(), active) << "showing it activates nothing";

  Log.Watch(popup);
  popup->CalcGeometry();
  // The thumb point in screen coordinates: the pop-up's 400,300 plus 2 pixels inside the thumb's
  // left edge, at half its 30-pixel height.
  TPoint thumb(400 + popup->ThumbRect().Left + 2, 300 + 15);
  wintest::Headless().InjectMouseMove(thumb.X, thumb.Y);
  wintest::Headless().InjectMouseButton(platform::MouseButton::Left, true);
  wintest::Pump();
  EXPECT_TRUE(popup->Dragging()) << "its thumb still drags";
  wintest::Headless().InjectMouseMove(thumb.X + 60, thumb.Y);
  wintest::Headless().InjectMouseButton(platform::MouseButton::Left, false);
  wintest::Pump();
  // A 60-pixel drag to the right from the start must raise the value above the default 50. The
  // focus and activation stay with the owner bar throughout.
  EXPECT_GT(popup->Value(), 50);
  EXPECT_EQ(GetActiveWindow(), active);
  EXPECT_EQ(GetFocus(), owner->Handle());
  EXPECT_TRUE(owner->Focused());

  // Its frame is the style's button shadow.
  const COLORREF shadow = ColorToRGB(ColorToStyleColor(clBtnShadow, popup));
  // The style's button-shadow colour in the pixel format PixelAt returns. The corners (0,0) and
  // (119,29) of the 120 by 30 window are frame, and (1,1) is inside it.
  const std::uint32_t frame = wintest::Px(GetRValue(shadow), GetGValue(shadow), GetBValue(shadow));
  EXPECT_EQ(wintest::PixelAt(h, 0, 0), frame);
  EXPECT_EQ(wintest::PixelAt(h, 119, 29), frame);
  EXPECT_NE(wintest::PixelAt(h, 1, 1), frame);
}

// A function-level static, because the hook callback is a plain function with no object to count
// into.
int& ValueEvents() {
  static int n = 0;
  return n;
}
// Counts every value-change event the hook delivers, whatever window raised it.
void CountValueEvents(HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD) { ++ValueEvents(); }

TEST_F(TrackBars, AClientReadsAndSetsTheValueAsTheUserWouldAndHearsItChange) {
  auto* t = MakeBar({10, 10, 110, 30});
  t->SetMinValue(-5);
  t->SetMaxValue(20);
  t->SetValue(3);
  TAccessible acc = TAccessible::FromWindow(t->Handle());
  TAccessibleInfo info;
  ASSERT_TRUE(acc.Describe(info));
  // The slider reports its current value and its range, and accepts values set through its Set.
  EXPECT_EQ(info.Role, ROLE_SYSTEM_SLIDER);
  ASSERT_TRUE(info.Value.Present && info.Value.Set);
  EXPECT_EQ(info.Value.Current, 3);
  EXPECT_EQ(info.Value.Minimum, -5);
  EXPECT_EQ(info.Value.Maximum, 20);
  ValueEvents() = 0;
  // Hooks only EVENT_OBJECT_VALUECHANGE. The counter is reset first so only changes after this
  // point count.
  HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_VALUECHANGE, EVENT_OBJECT_VALUECHANGE, nullptr,
                                       CountValueEvents, 0, 0, 0);
  // 1e12 is far past int, yet it clamps to the maximum 20 and raises one value-change event.
  info.Value.Set(1e12);  // far out of range, beyond int: clamped, not wrapped
  EXPECT_EQ(t->Value(), 20);
  EXPECT_EQ(ValueEvents(), 1);
  // 20 is already the value, so nothing changes and no event is raised.
  info.Value.Set(20);  // no change, nothing told
  EXPECT_EQ(ValueEvents(), 1);
  UnhookWinEvent(hook);
  // Read-only, it refuses a client as it refuses the user.
  t->SetReadOnly(true);
  ASSERT_TRUE(acc.Describe(info));
  EXPECT_FALSE(info.Value.Set);
}

}  // namespace
}  // namespace ctltest
