// The back ends' contract: the same physical pointer input gives the same platform events in
// the headless back end and the SDL one (under SDL's dummy driver, fed the events its X11
// driver makes of that input), so what the tests see headless is what a real window gets.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "PlatformTestUtil.h"
#include "SdlTestUtil.h"

namespace vcl::platform {
namespace {

// What a person does with the pointer: onto a point of a window (window-relative), press or
// release the left button where it is, or move off every window onto the desktop.
struct TStep {
  enum { Move, Press, Release, ToDesktop } Kind;
  int Window = 0;
  int X = 0, Y = 0;
};

// A platform event as the contract fixes it: the window by its index in the script.
struct TSeen {
  EventType Type;
  int Window;
  int X, Y, ScreenX, ScreenY;
  unsigned Buttons;
  friend bool operator==(const TSeen&, const TSeen&) = default;
  friend std::ostream& operator<<(std::ostream& o, const TSeen& s) {
    return o << "{type " << int(s.Type) << ", window " << s.Window << ", (" << s.X << "," << s.Y << "), screen ("
             << s.ScreenX << "," << s.ScreenY << "), buttons " << s.Buttons << "}";
  }
};

const Rect kWindows[] = {Rect::FromSize(100, 50, 200, 100), Rect::FromSize(400, 50, 100, 100)};

// Runs the script on a back end; `act` turns one step into that back end's physical input.
std::vector<TSeen> Run(Backend& b, const std::vector<TStep>& script,
                       const std::function<void(const TStep&, const std::vector<SurfaceId>&)>& act) {
  std::vector<SurfaceId> ids;
  for (const Rect& r : kWindows) ids.push_back(test::MakeSurface(b, r));
  test::Drain(b);
  std::vector<TSeen> seen;
  for (const TStep& s : script) {
    act(s, ids);
    for (const Event& e : test::Drain(b)) {
      if (e.Type != EventType::MouseMove && e.Type != EventType::MouseDown && e.Type != EventType::MouseUp &&
          e.Type != EventType::MouseLeave)
        continue;
      int window = -1;
      for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == e.Surface) window = int(i);
      const bool leave = e.Type == EventType::MouseLeave;  // carries no position
      seen.push_back({e.Type, window, leave ? 0 : e.X, leave ? 0 : e.Y, leave ? 0 : e.ScreenX,
                      leave ? 0 : e.ScreenY, leave ? 0u : unsigned(e.Buttons)});
    }
  }
  return seen;
}

std::vector<TSeen> RunHeadless(const std::vector<TStep>& script) {
  HeadlessBackend b;
  return Run(b, script, [&b](const TStep& s, const std::vector<SurfaceId>&) {
    const Rect& w = kWindows[s.Window];
    switch (s.Kind) {
      case TStep::Move: b.InjectMouseMove(w.Left + s.X, w.Top + s.Y); break;
      case TStep::Press: b.InjectMouseButton(MouseButton::Left, true); break;
      case TStep::Release: b.InjectMouseButton(MouseButton::Left, false); break;
      case TStep::ToDesktop: b.InjectMouseMove(1000, 700); break;
    }
  });
}

// The SDL events the X11 driver makes of the same input: crossing into a window is an enter
// event before the motion, leaving one a leave event; motion and buttons carry the window and
// the window-relative position.
std::vector<TSeen> RunSdl(SdlBackend& b, const std::vector<TStep>& script) {
  int inside = -1;  // the window the pointer is in
  int lastX = 0, lastY = 0;
  Uint32 buttons = 0;
  return Run(b, script, [&](const TStep& s, const std::vector<SurfaceId>& ids) {
    auto id = [&](int window) { return SDL_GetWindowID(b.NativeWindow(ids[size_t(window)])); };
    auto push = [](SDL_Event ev) { ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError(); };
    auto crossing = [&](int window, Uint8 what) {
      SDL_Event ev{};
      ev.type = SDL_WINDOWEVENT;
      ev.window.windowID = id(window);
      ev.window.event = what;
      push(ev);
    };
    switch (s.Kind) {
      case TStep::Move: {
        if (inside != s.Window) {
          if (inside >= 0) crossing(inside, SDL_WINDOWEVENT_LEAVE);
          crossing(s.Window, SDL_WINDOWEVENT_ENTER);
          inside = s.Window;
        }
        SDL_Event ev{};
        ev.type = SDL_MOUSEMOTION;
        ev.motion.windowID = id(s.Window);
        ev.motion.state = buttons;
        ev.motion.x = lastX = s.X;
        ev.motion.y = lastY = s.Y;
        push(ev);
        break;
      }
      case TStep::Press:
      case TStep::Release: {
        SDL_Event ev{};
        ev.type = s.Kind == TStep::Press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        ev.button.windowID = id(inside);
        ev.button.button = SDL_BUTTON_LEFT;
        ev.button.state = s.Kind == TStep::Press ? SDL_PRESSED : SDL_RELEASED;
        ev.button.x = lastX;
        ev.button.y = lastY;
        buttons = s.Kind == TStep::Press ? SDL_BUTTON_LMASK : 0;
        push(ev);
        break;
      }
      case TStep::ToDesktop:
        if (inside >= 0) crossing(inside, SDL_WINDOWEVENT_LEAVE);
        inside = -1;
        break;
    }
  });
}

TEST(BackendContract, PointerInputGivesTheSameEventsHeadlessAndInARealWindow) {
  const std::vector<TStep> script = {
      {TStep::Move, 0, 10, 10},    // a move without buttons (hovering)
      {TStep::Move, 0, 20, 15},
      {TStep::Move, 1, 5, 6},      // onto the other window: a leave of the first
      {TStep::Press, 1},
      {TStep::Move, 1, 30, 31},    // a move with a button held (a drag)
      {TStep::Release, 1},
      {TStep::ToDesktop},          // off every window
      {TStep::Move, 0, 50, 60},    // back: an enter
  };
  const std::vector<TSeen> headless = RunHeadless(script);
  // The headless run itself, as the contract says.
  const std::vector<TSeen> expected = {
      {EventType::MouseMove, 0, 10, 10, 110, 60, 0},
      {EventType::MouseMove, 0, 20, 15, 120, 65, 0},
      {EventType::MouseLeave, 0, 0, 0, 0, 0, 0},
      {EventType::MouseMove, 1, 5, 6, 405, 56, 0},
      {EventType::MouseDown, 1, 5, 6, 405, 56, ButtonBit(MouseButton::Left)},
      {EventType::MouseMove, 1, 30, 31, 430, 81, ButtonBit(MouseButton::Left)},
      {EventType::MouseUp, 1, 30, 31, 430, 81, 0},
      {EventType::MouseLeave, 1, 0, 0, 0, 0, 0},
      {EventType::MouseMove, 0, 50, 60, 150, 110, 0},
  };
  EXPECT_EQ(headless, expected);

  auto sdl = test::StartSdl();
  if (!sdl) GTEST_SKIP() << "SDL video cannot start here";
  EXPECT_EQ(RunSdl(*sdl, script), headless);
}

}  // namespace
}  // namespace vcl::platform
