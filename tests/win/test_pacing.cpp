// Pacing an animation inside one call: Sleep on the virtual clock, presenting a window's
// painted areas before the queue runs dry, and a window region clipping the window's children.
#include "host/platform/headless/HeadlessBackend.h"
#include "host/win/Pacing.h"
#include "tests/win/WinTestUtil.h"

using namespace vcl;
using namespace vcl::wintest;

namespace {

// Adds nothing to WinTest; it only gives these tests a suite of their own.
class Pacing : public WinTest {};

// Paints the client area in one colour.
Handler Fill(COLORREF color) {
  // Only WM_PAINT and WM_ERASEBKGND are answered here; every other message returns false and is
  // left to the window's default handling.
  return [color](HWND h, UINT m, WPARAM, LPARAM, LRESULT& r) {
    if (m == WM_PAINT) {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      TRect c;
      GetClientRect(h, &c);
      FillDc(dc, c, color);
      EndPaint(h, &ps);
      r = 0;
      return true;
    }
    // Reporting the background as erased keeps BeginPaint from asking for an erase, so the fill
    // alone decides the pixels.
    if (m == WM_ERASEBKGND) {
      r = 1;
      return true;
    }
    return false;
  };
}

// Captures the whole screen, turns screen coordinates into the capture's by subtracting its
// origin, and masks off the top byte so the value compares with Px.
std::uint32_t OnScreen(int x, int y) {
  platform::PixelBuffer s = Headless().CaptureScreen();
  return s.At(x - s.Left, y - s.Top) & 0xFFFFFF;
}

}  // namespace

TEST_F(Pacing, SleepAdvancesTheVirtualClockAndLeavesMessagesWaiting) {
  HWND w = MakeWindow(WS_POPUP | WS_VISIBLE, TRect(0, 0, 50, 50));
  Pump();
  int timers = 0;
  Handlers()[w] = [&timers](HWND, UINT m, WPARAM, LPARAM, LRESULT&) {
    if (m == WM_TIMER) ++timers;
    return false;
  };
  SetTimer(w, 1, 10, nullptr);
  const DWORD before = GetTickCount();
  // Sleep moves the virtual clock by exactly 15 ms but dispatches nothing, so the due WM_TIMER
  // waits until Pump.
  Sleep(15);
  EXPECT_EQ(GetTickCount() - before, 15u);
  EXPECT_EQ(timers, 0);
  Pump();
  EXPECT_EQ(timers, 1);
  KillTimer(w, 1);
}

TEST_F(Pacing, PresentWindowShowsEachPaintedStepAtOnce) {
  HWND top = MakeWindow(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, TRect(300, 300, 400, 400),
                        nullptr, 0, Fill(RGB(255, 0, 0)));
  HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, TRect(10, 10, 60, 60), top, 0,
                          Fill(RGB(0, 0, 255)));
  Pump();
  ASSERT_EQ(OnScreen(320, 320), Px(0, 0, 255));
  Handlers()[child] = Fill(RGB(0, 255, 0));
  // RDW_UPDATENOW paints green into the window's buffer only; the screen still shows blue until
  // PresentWindow copies the child's painted area out.
  RedrawWindow(child, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(OnScreen(320, 320), Px(0, 0, 255)) << "painted, not yet presented";
  EXPECT_TRUE(PresentWindow(child));
  EXPECT_EQ(OnScreen(320, 320), Px(0, 255, 0));
  EXPECT_FALSE(PresentWindow(nullptr));
}

TEST_F(Pacing, AWindowRegionClipsTheWindowsChildren) {
  HWND top = MakeWindow(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, TRect(0, 0, 200, 200), nullptr,
                        0, Fill(RGB(255, 0, 0)));
  HWND frame = MakeWindow(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, TRect(0, 0, 100, 100), top, 0,
                          Fill(RGB(0, 0, 255)));
  HWND inner = MakeWindow(WS_CHILD | WS_VISIBLE, TRect(0, 0, 100, 100), frame, 0,
                          Fill(RGB(0, 255, 0)));
  // Only the bottom 30 rows of the frame show, its child included.
  SetWindowRgn(frame, CreateRectRgn(0, 70, 100, 100), true);
  Pump();
  RedrawWindow(inner, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(PixelAt(top, 50, 85), Px(0, 255, 0));
  EXPECT_EQ(PixelAt(top, 50, 20), Px(255, 0, 0));
  EXPECT_EQ(PixelAt(top, 50, 69), Px(255, 0, 0));
}
