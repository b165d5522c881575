// Gestures: injected fingers become WM_GESTURE pans (begin, pan, end, with their flags and
// screen locations) past the drag distance at the window's DPI, taps become clicks, the window
// under the first finger keeps the gesture, unanswered pans go to the parent and, when nobody
// takes them, the finger drives the mouse.
#include <vector>

#include "host/platform/headless/HeadlessBackend.h"
#include "host/win/Gesture.h"
#include "tests/win/WinTestUtil.h"

using namespace vcl;
using namespace vcl::wintest;

namespace {

struct Seen {
  HWND Receiver;
  GESTUREINFO Info;
};

std::vector<Seen>& Gestures() {
  static std::vector<Seen> g;
  return g;
}

// Records every WM_GESTURE (with its record, read while the message is handled) and answers
// it with `answer`; other messages get the default handling.
Handler GestureTaker(LRESULT answer) {
  return [answer](HWND h, UINT msg, WPARAM wp, LPARAM lp, LRESULT& r) {
    if (msg != WM_GESTURE) return false;
    Seen s{h, {}};
    EXPECT_TRUE(GetGestureInfo(reinterpret_cast<HGESTUREINFO>(lp), &s.Info));
    EXPECT_EQ(s.Info.dwID, DWORD(wp));
    Gestures().push_back(s);
    if (answer == 0) return false;  // the default procedure passes it on
    r = answer;
    return true;
  };
}

class Gesture : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    Gestures().clear();
    AdvanceClock(1000);  // no click of an earlier test counts towards a double click
  }
  static void Down(TPoint p) {
    Headless().InjectTouchDown(1, p.X, p.Y);
    Pump();
  }
  static void Move(TPoint p) {
    Headless().InjectTouchMove(1, p.X, p.Y);
    Pump();
  }
  static void Up(TPoint p) {
    Headless().InjectTouchUp(1, p.X, p.Y);
    Pump();
  }
  static std::vector<DWORD> Ids() {
    std::vector<DWORD> r;
    for (const Seen& s : Gestures()) r.push_back(s.Info.dwID);
    return r;
  }
  static TPoint At(size_t i) {
    const POINTS& p = Gestures().at(i).Info.ptsLocation;
    return {p.x, p.y};
  }
  static DWORD Flags(size_t i) { return Gestures().at(i).Info.dwFlags; }
};

TEST_F(Gesture, ADraggedFingerPansFromWhereItWentDownToWhereItLifts) {
  HWND top = MakeWindow(WS_POPUP | WS_VISIBLE, TRect(100, 100, 500, 400));
  HWND c = MakeWindow(WS_CHILD | WS_VISIBLE, TRect(10, 10, 210, 210), top, 0, GestureTaker(1));
  Pump();
  Log().clear();
  Down({150, 150});
  Move({150, 154});  // within the drag distance (4 at 96 DPI): nothing yet
  EXPECT_TRUE(Gestures().empty());
  Move({151, 160});
  ASSERT_EQ(Ids(), (std::vector<DWORD>{GID_BEGIN, GID_PAN, GID_PAN}));
  EXPECT_EQ(At(0), TPoint(150, 150));
  EXPECT_EQ(Flags(1), GF_BEGIN);
  EXPECT_EQ(At(1), TPoint(150, 150));  // the pan starts where the finger went down
  EXPECT_EQ(Flags(2), 0u);
  EXPECT_EQ(At(2), TPoint(151, 160));
  Move({140, 200});
  Up({138, 205});
  ASSERT_EQ(Ids(), (std::vector<DWORD>{GID_BEGIN, GID_PAN, GID_PAN, GID_PAN, GID_PAN, GID_END}));
  EXPECT_EQ(At(3), TPoint(140, 200));
  EXPECT_EQ(Flags(4), GF_END);
  EXPECT_EQ(At(4), TPoint(138, 205));
  for (size_t i = 0; i < Gestures().size(); ++i) {
    const GESTUREINFO& gi = Gestures()[i].Info;
    EXPECT_EQ(Gestures()[i].Receiver, c);
    EXPECT_EQ(gi.hwndTarget, c);
    EXPECT_EQ(gi.dwInstanceID, Gestures()[0].Info.dwInstanceID);
    EXPECT_EQ(gi.dwSequenceID, Gestures()[0].Info.dwSequenceID + i);
    EXPECT_EQ(gi.ullArguments, 0u);
  }
  // A pan is not also a press: no mouse button reached either window.
  EXPECT_TRUE(Msgs(nullptr, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_NCLBUTTONDOWN}).empty());
  // The records were closed after their messages.
  const Logged* last = Last(c, WM_GESTURE);
  ASSERT_NE(last, nullptr);
  GESTUREINFO gi;
  EXPECT_FALSE(GetGestureInfo(reinterpret_cast<HGESTUREINFO>(last->LParam), &gi));
  // A second gesture has its own instance.
  Down({150, 150});
  Move({150, 170});
  Up({150, 170});
  EXPECT_NE(Gestures().back().Info.dwInstanceID, Gestures()[0].Info.dwInstanceID);
}

TEST_F(Gesture, ATapIsAClickWhereTheFingerWentDown) {
  HWND top = MakeWindow(WS_POPUP | WS_VISIBLE, TRect(100, 100, 500, 400));
  HWND c = MakeWindow(WS_CHILD | WS_VISIBLE, TRect(10, 10, 210, 210), top, 0, GestureTaker(1));
  Pump();
  Log().clear();
  Down({150, 150});
  Move({152, 153});  // a finger trembles within the drag distance
  EXPECT_TRUE(Msgs(c, {WM_LBUTTONDOWN}).empty());  // nothing until it lifts
  Up({153, 154});
  EXPECT_TRUE(Gestures().empty());
  EXPECT_EQ(Msgs(c, {WM_LBUTTONDOWN, WM_LBUTTONUP}),
            (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
  EXPECT_EQ(LParamToPoint(Last(c, WM_LBUTTONDOWN)->LParam), TPoint(40, 40));
  EXPECT_EQ(LParamToPoint(Last(c, WM_LBUTTONUP)->LParam), TPoint(40, 40));
  EXPECT_EQ(Last(c, WM_LBUTTONDOWN)->WParam & MK_LBUTTON, MK_LBUTTON);
  EXPECT_FALSE(GetAsyncKeyState(VK_LBUTTON) & 0x8000);
  // A tap on the caption of a framed window is a click on the frame.
  HWND framed = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, TRect(600, 100, 900, 400), nullptr,
                           0, GestureTaker(1));
  Pump();
  Log().clear();
  Down({750, 112});
  Up({750, 113});
  EXPECT_EQ(Count(framed, WM_NCLBUTTONDOWN), 1);
  // A drag on the caption is no pan but the mouse: it moves the window.
  AdvanceClock(1000);
  Down({750, 112});
  Move({750, 140});
  Move({760, 150});
  Up({760, 150});
  EXPECT_TRUE(Gestures().empty());
  EXPECT_EQ(Count(framed, WM_NCLBUTTONDOWN), 2);
  EXPECT_EQ(Count(framed, WM_LBUTTONDOWN), 0);
  TRect r;
  GetWindowRect(framed, &r);
  EXPECT_EQ(r.TopLeft(), TPoint(610, 138));
}

TEST_F(Gesture, TheDragDistanceFollowsTheWindowsDpi) {
  platform::MonitorInfo hi;
  hi.Bounds = {0, 0, 1920, 1080};
  hi.WorkArea = {0, 0, 1920, 1040};
  hi.Dpi = 192;
  hi.Primary = true;
  Headless().SetMonitors({hi});
  Pump();
  HWND top = MakeWindow(WS_POPUP | WS_VISIBLE, TRect(100, 100, 500, 400), nullptr, 0,
                        GestureTaker(1));
  Pump();
  ASSERT_EQ(GetDpiForWindow(top), 192u);
  Down({200, 200});
  Move({207, 200});  // 4 px at 96 DPI is 8 here
  EXPECT_TRUE(Gestures().empty());
  Move({209, 200});
  EXPECT_EQ(Ids(), (std::vector<DWORD>{GID_BEGIN, GID_PAN, GID_PAN}));
  Up({209, 200});
  platform::MonitorInfo normal;
  normal.Bounds = {0, 0, 1920, 1080};
  normal.WorkArea = {0, 0, 1920, 1040};
  normal.Primary = true;
  Headless().SetMonitors({normal});
  Pump();
}

TEST_F(Gesture, TheWindowUnderTheFirstFingerKeepsTheGesture) {
  HWND a = MakeWindow(WS_POPUP | WS_VISIBLE, TRect(100, 100, 300, 300), nullptr, 0, GestureTaker(1));
  HWND b = MakeWindow(WS_POPUP | WS_VISIBLE, TRect(300, 100, 500, 300), nullptr, 0, GestureTaker(1));
  // Even the mouse capture held by another window does not take it.
  SetCapture(b);
  Pump();
  Down({200, 200});
  Headless().InjectTouchDown(2, 210, 210);  // a second finger on the same window: not followed
  Headless().InjectTouchMove(2, 260, 260);
  Pump();
  EXPECT_TRUE(Gestures().empty());
  Move({400, 200});  // over the other window
  Move({600, 600});  // off both
  Up({600, 600});
  Headless().InjectTouchUp(2, 260, 260);
  Pump();
  ASSERT_EQ(Ids(), (std::vector<DWORD>{GID_BEGIN, GID_PAN, GID_PAN, GID_PAN, GID_PAN, GID_END}));
  for (const Seen& s : Gestures()) EXPECT_EQ(s.Receiver, a);
  EXPECT_EQ(At(3), TPoint(600, 600));
  EXPECT_EQ(Count(b, WM_GESTURE), 0);
  EXPECT_EQ(Count(a, WM_LBUTTONUP), 0);  // the second finger made no click either
  ReleaseCapture();
}

TEST_F(Gesture, UnansweredPansGoToTheParentAndWithoutTakerDriveTheMouse) {
  HWND top = MakeWindow(WS_POPUP | WS_VISIBLE, TRect(100, 100, 500, 400), nullptr, 0,
                        GestureTaker(1));
  HWND c = MakeWindow(WS_CHILD | WS_VISIBLE, TRect(10, 10, 210, 210), top, 0, GestureTaker(0));
  Pump();
  Down({150, 150});
  Move({150, 170});
  Up({150, 175});
  // Each message reached the child first and then its parent, with the child as target.
  ASSERT_EQ(Gestures().size(), 10u);
  for (size_t i = 0; i < Gestures().size(); ++i) {
    EXPECT_EQ(Gestures()[i].Receiver, i % 2 == 0 ? c : top);
    EXPECT_EQ(Gestures()[i].Info.hwndTarget, c);
  }
  EXPECT_TRUE(Msgs(c, {WM_LBUTTONDOWN}).empty());

  // Nobody pans: the gesture ends at once and the finger presses, drags and releases.
  HWND lone = MakeWindow(WS_POPUP | WS_VISIBLE, TRect(600, 100, 800, 300), nullptr, 0,
                         GestureTaker(0));
  Pump();
  Gestures().clear();
  Log().clear();
  Down({650, 150});
  Move({650, 170});
  EXPECT_EQ(Ids(), (std::vector<DWORD>{GID_BEGIN, GID_PAN, GID_END}));
  Move({660, 190});
  Up({662, 195});
  EXPECT_EQ(Ids(), (std::vector<DWORD>{GID_BEGIN, GID_PAN, GID_END}));
  EXPECT_EQ(Msgs(lone, {WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP}),
            (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_MOUSEMOVE,
                               WM_MOUSEMOVE, WM_LBUTTONUP}));
  EXPECT_EQ(LParamToPoint(Last(lone, WM_LBUTTONUP)->LParam), TPoint(62, 95));
  for (const Logged& l : Log()) {
    if (l.Hwnd == lone && l.Msg == WM_LBUTTONDOWN) {
      EXPECT_EQ(LParamToPoint(l.LParam), TPoint(50, 50));
    }
  }
}

}  // namespace
