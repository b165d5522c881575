// Gestures in the framework: a finger dragged over a control raises its OnGesture with the pan
// id, client locations and the begin and end flags; Touch.InteractiveGestures decides whether
// it takes pans; an unhandled pan goes on to the parent control; a tap clicks; a pan nobody
// takes drags as the mouse.
#include "host/platform/headless/HeadlessBackend.h"
#include "host/vcl/Touch.h"
#include "tests/vcl/VclTest.h"

namespace vcl::vcltest {
namespace {

using GestureTest = VclTest;

struct GestureLog : TObject {
  struct Entry {
    TObject* Sender;
    int Id;
    TPoint Location;
    TInteractiveGestureFlags Flags;
  };
  std::vector<Entry> Seen;
  bool Handle = true;
  int Clicks = 0;
  void Gesture(TObject* sender, const TGestureEventInfo& info, bool& handled) {
    Seen.push_back({sender, info.GestureID, info.Location, info.Flags});
    handled = Handle;
  }
  void Click(TObject*) { ++Clicks; }
};

// A logging control whose OnGesture the tests set.
class TGestureControl : public TLogControl {
 public:
  using TLogControl::TLogControl;
  void SetGestureHandler(const TGestureEvent& e) { FOnGesture = e; }
};

void Drag(TPoint from, std::initializer_list<TPoint> through, TPoint to) {
  auto& h = wintest::Headless();
  h.InjectTouchDown(1, from.X, from.Y);
  wintest::Pump();
  for (TPoint p : through) {
    h.InjectTouchMove(1, p.X, p.Y);
    wintest::Pump();
  }
  h.InjectTouchUp(1, to.X, to.Y);
  wintest::Pump();
}

TEST_F(GestureTest, APanRaisesOnGestureWithClientLocationsAndFlags) {
  TTestRoot* root = MakeRoot(300, 200, 100, 100);
  auto* outer = Make<TGestureControl>(root, Bounds(10, 10, 260, 180));
  auto* panel = Make<TGestureControl>(outer, Bounds(10, 10, 200, 150));
  GestureLog log;
  panel->SetGestureHandler(TGestureEvent(&log, &GestureLog::Gesture));
  outer->SetGestureHandler(TGestureEvent(&log, &GestureLog::Gesture));
  Pump();
  const TPoint o = panel->ClientOrigin();
  Drag(o + TPoint(20, 30), {o + TPoint(20, 60), o + TPoint(25, 80)}, o + TPoint(25, 90));
  ASSERT_EQ(log.Seen.size(), 4u);
  for (const auto& e : log.Seen) {
    EXPECT_EQ(e.Sender, panel);  // handled there: the parent never hears of it
    EXPECT_EQ(e.Id, igiPan);
  }
  EXPECT_EQ(log.Seen[0].Location, TPoint(20, 30));
  EXPECT_EQ(log.Seen[0].Flags, TInteractiveGestureFlags{gfBegin});
  EXPECT_EQ(log.Seen[1].Location, TPoint(20, 60));
  EXPECT_TRUE(log.Seen[1].Flags.Empty());
  EXPECT_EQ(log.Seen[2].Location, TPoint(25, 80));
  EXPECT_EQ(log.Seen[3].Location, TPoint(25, 90));
  EXPECT_EQ(log.Seen[3].Flags, TInteractiveGestureFlags{gfEnd});
  EXPECT_EQ(panel->Count(CM_GESTURE), 4);
}

TEST_F(GestureTest, UntakenPansGoToTheParentControl) {
  TTestRoot* root = MakeRoot(300, 200, 100, 100);
  auto* outer = Make<TGestureControl>(root, Bounds(10, 10, 260, 180));
  auto* panel = Make<TGestureControl>(outer, Bounds(10, 10, 200, 150));
  GestureLog log;
  panel->SetGestureHandler(TGestureEvent(&log, &GestureLog::Gesture));
  outer->SetGestureHandler(TGestureEvent(&log, &GestureLog::Gesture));
  // Without igPan the panel's OnGesture is not raised at all.
  panel->Touch()->SetInteractiveGestures({igZoom, igPressAndTap});
  Pump();
  const TPoint o = panel->ClientOrigin();
  Drag(o + TPoint(20, 30), {o + TPoint(20, 60)}, o + TPoint(20, 60));
  ASSERT_EQ(log.Seen.size(), 3u);
  for (const auto& e : log.Seen) EXPECT_EQ(e.Sender, outer);
  EXPECT_EQ(log.Seen[0].Location, TPoint(30, 40));  // in the parent's client coordinates
  EXPECT_EQ(log.Seen[0].Flags, TInteractiveGestureFlags{gfBegin});

  // Taken but left unhandled by its handler: it goes on as well.
  panel->Touch()->SetInteractiveGestures({igPan});
  log.Seen.clear();
  log.Handle = false;
  Drag(o + TPoint(20, 30), {o + TPoint(20, 60)}, o + TPoint(20, 60));
  // Nobody handled the first pan, so it was the last: the finger went on as the mouse.
  ASSERT_EQ(log.Seen.size(), 2u);
  EXPECT_EQ(log.Seen[0].Sender, panel);
  EXPECT_EQ(log.Seen[1].Sender, outer);
  EXPECT_EQ(log.Seen[1].Flags, TInteractiveGestureFlags{gfBegin});
}

TEST_F(GestureTest, ATapClicksAndAControlWithoutGesturesIsDraggedWithTheMouse) {
  TTestRoot* root = MakeRoot(300, 200, 100, 100);
  auto* panel = Make<TLogControl>(root, Bounds(10, 10, 200, 150));
  GestureLog log;
  panel->SetOnClick(TNotifyEvent(&log, &GestureLog::Click));
  Pump();
  const TPoint o = panel->ClientOrigin();
  Drag(o + TPoint(20, 30), {}, o + TPoint(21, 31));
  EXPECT_EQ(log.Clicks, 1);
  EXPECT_EQ(panel->Count(CM_GESTURE), 0);
  // Nobody takes pans (no OnGesture, no DoGesture): the finger is the mouse, so the press and
  // the release (on the control) click it.
  Drag(o + TPoint(20, 30), {o + TPoint(20, 60)}, o + TPoint(20, 70));
  EXPECT_EQ(log.Clicks, 2);
  EXPECT_EQ(panel->Count(CM_GESTURE), 1);  // the first pan, which it let pass
}

}  // namespace
}  // namespace vcl::vcltest
