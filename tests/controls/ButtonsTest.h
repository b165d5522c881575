// Helpers of the button behaviour tests: a form of the headless backend holding buttons,
// real mouse and key input through the backend, the virtual clock, and click counters.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>

#include "controls/kxButtons.h"
#include "draw/kxSystem.h"
#include "host/platform/headless/HeadlessBackend.h"
#include "host/graphics/ImgList.h"
#include "host/vcl/Application.h"
#include "host/vcl/Edits.h"
#include "host/vcl/Forms.h"
#include "host/vcl/Menus.h"
#include "host/win/ctl/Menus.h"
#include "tests/win/WinTestUtil.h"

namespace btntest {

using namespace vcl;
using namespace kx;

// A button that shows its state to the tests and counts its menu-tracking timer ticks.
class TTestButton : public TkxButton {
 public:
  using TkxButton::TkxButton;
  using TkxButton::GetCtrlState;
  int TrackingTicks = 0;
  void WndProc(TMessage& m) override {
    if (m.Msg == WM_TIMER && m.WParam == kMenuTrackingTimer) ++TrackingTicks;
    TkxButton::WndProc(m);
  }
  // Sets the flags a state depends on, as the input would.
  void Force(bool pressed, bool isDown, bool droppedDown, bool mouseIn) {
    FPressed = pressed;
    FIsDown = isDown;
    FMenuDroppedDown = droppedDown;
    FMouseIn = mouseIn;
  }
};

// Counts clicks per sender and runs an optional action on each.
class TClicks : public TObject {
 public:
  std::map<TObject*, int> Count;
  int Total = 0;
  std::function<void(TObject*)> OnEach;
  void Clicked(TObject* sender) {
    ++Count[sender];
    ++Total;
    if (OnEach) OnEach(sender);
  }
  int operator[](TObject* sender) { return Count[sender]; }
  TNotifyEvent Event() { return TNotifyEvent(this, &TClicks::Clicked); }
};

// The steps a thread timer runs while a modal menu is open.
inline std::deque<std::function<bool()>>& MenuSteps() {
  static std::deque<std::function<bool()>> s;
  return s;
}
inline void MenuTick(HWND, UINT, UINT_PTR id, DWORD) {
  if (MenuSteps().empty()) {
    KillTimer(nullptr, id);
    return;
  }
  if (MenuSteps().front()()) MenuSteps().pop_front();
}

class ButtonsTest : public wintest::WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    // The application, which these tests pump with, catches exceptions of window procedures
    // from then on; other suites expect them to pass, so the handler is put back afterwards.
    FSavedExceptionHandler = ControlExceptionHandler();
    RegisterKxControlClasses();
    InitializeDrawUtils();
    MenuSteps().clear();
    wintest::Headless().InjectMouseMove(1900, 1000);
    Form = new TForm(nullptr);
    Form->SetPosition(poDesigned);
    Form->SetBounds(100, 100, 400, 300);
    Form->SetClientWidth(360);
    Form->SetClientHeight(240);
    Form->Show();
    SetActiveWindow(Form->Handle());
    Pump();
  }
  void TearDown() override {
    for (int vk : {VK_MENU, VK_SHIFT, VK_CONTROL, VK_SPACE, VK_RETURN})
      wintest::Headless().InjectKey(std::uint16_t(vk), false);
    wintest::Headless().InjectMouseButton(platform::MouseButton::Left, false);
    Pump();
    delete Form;
    MenuSteps().clear();
    FinalizeDrawUtils();
    SetControlExceptionHandler(FSavedExceptionHandler);
    WinTest::TearDown();
  }

  template <class T = TTestButton>
  T* Add(int x, int y, int w = 100, int h = 35, StringView caption = u"Button") {
    auto* b = new T(Form);
    b->SetParent(Form);
    b->SetBounds(x, y, w, h);
    b->SetCaption(caption);
    b->SetOnClick(Clicks.Event());
    return b;
  }
  // Lets the application handle every queued message, key messages as its loop does.
  static void Pump() { Application->ProcessMessages(); }
  // Advances the virtual clock in 10 ms steps, handling the messages of each step (timers
  // coalesce like the system's, one tick per step at most).
  static void Advance(unsigned ms) {
    for (unsigned done = 0; done < ms;) {
      unsigned step = ms - done < 10 ? ms - done : 10;
      wintest::AdvanceClock(step);
      Pump();
      done += step;
    }
  }
  static void MoveTo(TControl* c, int x, int y) {
    TPoint p = c->ClientToScreen(TPoint{x, y});
    wintest::Headless().InjectMouseMove(p.X, p.Y);
    Pump();
  }
  static void Mouse(bool down) {
    wintest::Headless().InjectMouseButton(platform::MouseButton::Left, down);
    Pump();
  }
  // A whole click at a point of a control.
  static void ClickAt(TControl* c, int x, int y) {
    MoveTo(c, x, y);
    Mouse(true);
    Mouse(false);
  }
  static void Key(int vk, bool down) {
    wintest::Headless().InjectKey(std::uint16_t(vk), down);
    Pump();
  }
  static void Stroke(int vk) {
    Key(vk, true);
    Key(vk, false);
  }
  // Moves the pointer away from every button.
  void Park() { MoveTo(Form, 350, 230); }

  TForm* Form = nullptr;
  TClicks Clicks;
  TControlExceptionHandler FSavedExceptionHandler = nullptr;
};

}  // namespace btntest
