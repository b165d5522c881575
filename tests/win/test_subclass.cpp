// The subclass chain: order of the calls, removal by identity in any order and from inside a
// call, the window's own procedure given back, and everything dropped with the window.
#include "host/win/Subclass.h"
#include "tests/win/WinTestUtil.h"

using namespace vcl;
using namespace vcl::wintest;

namespace {

std::vector<int>& Trace() {
  static std::vector<int> t;
  return t;
}

class Subclass : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    Trace().clear();
  }
};

constexpr UINT kDropOthers = WM_USER + 7;

// Records its id; on kDropOthers, removes itself and every id below it before passing on.
LRESULT TraceProc(HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR ref) {
  if (msg == WM_USER || msg == kDropOthers || msg == WM_NCDESTROY) Trace().push_back(int(id) * 10 + int(ref));
  if (msg == kDropOthers)
    for (UINT_PTR below = 1; below <= id; ++below) RemoveWindowSubclass(h, TraceProc, below);
  return DefSubclassProc(h, msg, wp, lp);
}

int OwnCalls(HWND h, UINT msg) {
  int n = 0;
  for (const Logged& l : Log())
    if (l.Hwnd == h && l.Msg == msg) ++n;
  return n;
}

}  // namespace

TEST_F(Subclass, RemovedByIdentityInAnyOrderAndFromInsideACall) {
  HWND w = MakeWindow(WS_POPUP, TRect(0, 0, 10, 10));
  const LONG_PTR own = GetWindowLongPtrW(w, GWLP_WNDPROC);
  for (UINT_PTR id = 1; id <= 3; ++id) ASSERT_TRUE(SetWindowSubclass(w, TraceProc, id, 0));
  EXPECT_TRUE(SetWindowSubclass(w, TraceProc, 2, 5));  // same identity: new data, same place
  SendMessageW(w, WM_USER, 0, 0);
  EXPECT_EQ(Trace(), (std::vector<int>{30, 25, 10}));
  EXPECT_EQ(OwnCalls(w, WM_USER), 1);

  // The middle one out first; an unknown identity is refused.
  EXPECT_TRUE(RemoveWindowSubclass(w, TraceProc, 2));
  EXPECT_FALSE(RemoveWindowSubclass(w, TraceProc, 2));
  Trace().clear();
  SendMessageW(w, WM_USER, 0, 0);
  EXPECT_EQ(Trace(), (std::vector<int>{30, 10}));

  // The top one removes itself and the one below while running: the call still ends in the
  // window's own procedure, and with the chain empty the window has its procedure back.
  Trace().clear();
  SendMessageW(w, kDropOthers, 0, 0);
  EXPECT_EQ(Trace(), (std::vector<int>{30}));
  EXPECT_EQ(OwnCalls(w, kDropOthers), 1);
  EXPECT_EQ(GetWindowLongPtrW(w, GWLP_WNDPROC), own);
  EXPECT_FALSE(GetWindowSubclass(w, TraceProc, 1, nullptr));
}

TEST_F(Subclass, EverySubclassIsDroppedWithTheWindow) {
  HWND w = MakeWindow(WS_POPUP, TRect(0, 0, 10, 10));
  ASSERT_TRUE(SetWindowSubclass(w, TraceProc, 4, 0));
  ASSERT_TRUE(SetWindowSubclass(w, TraceProc, 5, 0));
  DestroyWindow(w);
  // Both saw WM_NCDESTROY, newest first; nothing of the chain outlives the window (ASan).
  EXPECT_EQ(Trace(), (std::vector<int>{50, 40}));
  EXPECT_FALSE(GetWindowSubclass(w, TraceProc, 4, nullptr));
  EXPECT_FALSE(RemoveWindowSubclass(w, TraceProc, 5));
}
