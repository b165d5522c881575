// Parents and owners as Win32 reports them: WS_POPUP wins over WS_CHILD, whatever window the
// creator names; a child of the desktop names the desktop.
#include "host/platform/headless/HeadlessBackend.h"
#include "host/win/DragDetect.h"
#include "tests/win/WinTestUtil.h"

using namespace vcl;
using namespace vcl::wintest;

namespace {

class Ownership : public WinTest {
 protected:
  // GA_PARENT, GWLP_HWNDPARENT, GetParent, GW_OWNER, GA_ROOT, GA_ROOTOWNER.
  static std::vector<HWND> Relations(HWND h) {
    return {GetAncestor(h, GA_PARENT), reinterpret_cast<HWND>(GetWindowLongPtrW(h, GWLP_HWNDPARENT)),
            GetParent(h),              GetWindow(h, GW_OWNER),
            GetAncestor(h, GA_ROOT),   GetAncestor(h, GA_ROOTOWNER)};
  }
};

TEST_F(Ownership, PopUpChildrenAnswerAsPopUps) {
  HWND desktop = GetDesktopWindow();
  HWND main = MakeWindow(WS_OVERLAPPEDWINDOW, TRect(0, 0, 300, 200));
  HWND child = MakeWindow(WS_CHILD, TRect(0, 0, 50, 50), main, 0, nullptr, nullptr, 1);
  using V = std::vector<HWND>;

  HWND popChild = MakeWindow(WS_POPUP | WS_CHILD, TRect(0, 0, 50, 50), main);  // as WS_POPUP alone
  EXPECT_EQ(Relations(popChild), (V{desktop, main, main, main, popChild, main}));
  HWND ownedByChild = MakeWindow(WS_POPUP | WS_CHILD, TRect(0, 0, 50, 50), child);
  EXPECT_EQ(Relations(ownedByChild), (V{desktop, main, main, main, ownedByChild, main}));
  HWND unowned = MakeWindow(WS_POPUP | WS_CHILD, TRect(0, 0, 50, 50), nullptr);
  EXPECT_EQ(Relations(unowned), (V{desktop, nullptr, nullptr, nullptr, unowned, unowned}));

  EXPECT_EQ(Relations(child), (V{main, main, main, nullptr, main, main}));

  // A child of the desktop answers the desktop as its parent, yet is its own root.
  HWND deskChild = MakeWindow(WS_CHILD, TRect(0, 0, 50, 50), desktop);
  EXPECT_EQ(Relations(deskChild), (V{desktop, nullptr, desktop, nullptr, deskChild, deskChild}));
  HWND inDeskChild = MakeWindow(WS_CHILD, TRect(0, 0, 20, 20), deskChild, 0, nullptr, nullptr, 2);
  EXPECT_EQ(Relations(inDeskChild), (V{deskChild, deskChild, deskChild, nullptr, deskChild, deskChild}));
  TRect r(5, 5, 10, 10);
  MapWindowPoints(GetParent(deskChild), nullptr, &r);  // the desktop's client is the screen
  EXPECT_EQ(r, TRect(5, 5, 10, 10));
}

}  // namespace

namespace {

class Dragging : public WinTest {};

TEST_F(Dragging, DragDetectTellsAMoveOutOfTheRectangleFromARelease) {
  HWND top = MakeWindow(WS_POPUP | WS_VISIBLE, TRect(0, 0, 300, 300));
  const TPoint at = ScreenOf(top, TPoint(100, 100));
  const int cx = GetSystemMetricsForDpi(SM_CXDRAG, GetDpiForWindow(top));
  auto press = [&] {
    Headless().InjectMouseMove(at.X, at.Y);
    Headless().InjectMouseButton(platform::MouseButton::Left, true);
    Pump();
  };
  press();
  Headless().InjectMouseMove(at.X + cx, at.Y);  // still within
  Headless().InjectMouseMove(at.X + cx + 1, at.Y);
  EXPECT_TRUE(DragDetect(top, at));
  EXPECT_EQ(GetCapture(), nullptr);
  Headless().InjectMouseButton(platform::MouseButton::Left, false);
  Pump();

  press();
  Headless().InjectMouseMove(at.X + cx, at.Y - cx);
  Headless().InjectMouseButton(platform::MouseButton::Left, false);
  Headless().InjectMouseMove(at.X + 50, at.Y);  // after the release: no drag
  EXPECT_FALSE(DragDetect(top, at));
  Pump();

  press();
  Headless().InjectKey(VK_ESCAPE, true);
  EXPECT_FALSE(DragDetect(top, at));
  Headless().InjectKey(VK_ESCAPE, false);
  Headless().InjectMouseButton(platform::MouseButton::Left, false);
  Pump();
}

}  // namespace
