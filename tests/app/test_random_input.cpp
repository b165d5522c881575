// Random but valid input into the demo's main window: mouse moves, clicks, double clicks,
// drags and wheel turns at points inside the visible controls (and the open pop-ups), keys,
// typed text and waits, in one style at 96, 144 and 192 DPI. The window must come through
// without a crash or sanitizer report, leave no window, timer or hook behind, and keep its
// live allocations flat.
//
// KX_RANDOM_EVENTS (default 1000) sets the events of each run, KX_RANDOM_SEED (default
// 20261213) the seed, KX_RANDOM_DPI one density instead of all three, KX_RANDOM_VERBOSE=1
// prints every event, KX_RANDOM_HEAP_PROFILE=1 the live heap at both measuring points. A
// failure names the seed, the style, the density and the event index.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "advanced/kxAdvancedPager.h"
#include "bench/AllocCount.h"
#include "host/gdi/TextCacheFill.h"
#include "host/win/WindowManagerStats.h"
#include "tests/app/DemoWindowTest.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

using namespace demotest;

namespace {

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

// Where the run is, for a report: printed by the sanitizers' death callback and by a failure.
struct TWhere {
  unsigned Seed = 0;
  int Style = 0;
  std::string StyleName;
  int Dpi = 0;
  int Event = -1;
  std::string What;
};
TWhere gWhere;

void PrintWhere() {
  std::fprintf(stderr,
               "random input: KX_RANDOM_SEED=%u style %d \"%s\" KX_RANDOM_DPI=%d event %d (%s)\n",
               gWhere.Seed, gWhere.Style, gWhere.StyleName.c_str(), gWhere.Dpi, gWhere.Event,
               gWhere.What.c_str());
}

std::string Replay() {
  return "replay: KX_RANDOM_SEED=" + std::to_string(gWhere.Seed) +
         " KX_RANDOM_DPI=" + std::to_string(gWhere.Dpi) + " --gtest_filter=*/" +
         std::to_string(gWhere.Style) + ", style \"" + gWhere.StyleName + "\", event " +
         std::to_string(gWhere.Event) + " (" + gWhere.What + ")";
}

// The visible top-level windows, topmost first.
std::vector<HWND> VisibleTopLevels() {
  std::vector<HWND> tops;
  EnumWindows(
      [](HWND h, LPARAM lp) {
        if (IsWindowVisible(h)) reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
        return BOOL(true);
      },
      reinterpret_cast<LPARAM>(&tops));
  return tops;
}

class RandomInput : public DemoWindow, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    DemoWindow::SetUp();
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(&PrintWhere);
#endif
  }
  void TearDown() override {
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(nullptr);
#endif
    DemoWindow::TearDown();
  }

  // ---- the modal guard ---------------------------------------------------------------------
  // A thread timer set around every step. The driver's own pumping never moves the clock, so
  // the timer comes due only inside a loop of its own (a menu, a modal dialog) that waits:
  // it then acts as the user of that loop, a few random actions first, then Escape, Enter and
  // finally a close request, until the loop ends.
  static inline int sTicks = 0;
  static inline std::mt19937* sRng = nullptr;
  static inline bool sHangReported = false;
  static inline bool sVerbose = false;

  static void GuardTick(HWND, UINT, UINT_PTR, DWORD) {
    ++sTicks;
    std::vector<HWND> tops = VisibleTopLevels();
    HWND top = tops.empty() ? nullptr : tops.front();
    if (sTicks <= 3 && top) {
      TRect r;
      GetWindowRect(top, &r);
      std::uniform_int_distribution<int> x(r.Left, std::max(r.Left, r.Right - 1)),
          y(r.Top, std::max(r.Top, r.Bottom - 1)), pick(0, 3);
      switch (pick(*sRng)) {
        case 0: Headless().InjectMouseMove(x(*sRng), y(*sRng)); break;
        case 1: Headless().InjectClick(x(*sRng), y(*sRng)); break;
        case 2:
          Headless().InjectKey(VK_DOWN, true);
          Headless().InjectKey(VK_DOWN, false);
          break;
        default:
          Headless().InjectKey(VK_RIGHT, true);
          Headless().InjectKey(VK_RIGHT, false);
          break;
      }
    } else if (sTicks <= 5 || sTicks == 6) {
      WORD vk = sTicks == 6 ? VK_RETURN : VK_ESCAPE;
      Headless().InjectKey(vk, true);
      Headless().InjectKey(vk, false);
    } else {
      if (HWND capture = GetCapture()) SendMessageW(capture, WM_CANCELMODE, 0, 0);
      if (HWND active = GetActiveWindow(); active && active != app::Form1->Handle())
        PostMessageW(active, WM_CLOSE, 0, 0);
      if (sTicks > 40 && !sHangReported) {
        sHangReported = true;
        ADD_FAILURE() << "a modal loop does not end: " << Replay();
        Application->Terminate();  // the only way left out of it
      }
    }
  }

  // Runs one step: the guard is armed while the step's input is handled.
  template <class F>
  static void Step(F&& f, UINT guardMs = 150) {
    if (sVerbose) std::fprintf(stderr, "%d %s\n", gWhere.Event, gWhere.What.c_str());
    sTicks = 0;
    UINT_PTR guard = SetTimer(nullptr, 0, guardMs, &GuardTick);
    f();
    Pump();
    KillTimer(nullptr, guard);
  }
  // Lets virtual time pass in small steps (hover, hints, animations, repeat timers); the guard
  // then has a due time beyond the wait.
  static void Idle(unsigned ms) {
    Step([ms] { Wait(ms); }, ms + 5000);
  }

  // ---- targets -----------------------------------------------------------------------------
  static void Collect(TControl* c, std::vector<TControl*>& out) {
    if (!c->Visible() || c->Width() <= 0 || c->Height() <= 0) return;
    if (auto* w = dynamic_cast<TWinControl*>(c)) {
      if (!w->Showing()) return;
      out.push_back(c);
      for (int i = 0; i < w->ControlCount(); ++i) Collect(w->Controls(i), out);
    } else {
      out.push_back(c);
    }
  }

  TPoint RandomPoint(std::mt19937& rng) {
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<HWND> popups;
    for (HWND h : VisibleTopLevels())
      if (h != app::Form1->Handle()) popups.push_back(h);
    auto inside = [&](const TRect& r) {
      std::uniform_int_distribution<int> x(r.Left, std::max(r.Left, r.Right - 1)),
          y(r.Top, std::max(r.Top, r.Bottom - 1));
      return TPoint{x(rng), y(rng)};
    };
    if (!popups.empty() && u(rng) < 0.5) {
      TRect r;
      GetWindowRect(popups[std::uniform_int_distribution<size_t>(0, popups.size() - 1)(rng)], &r);
      return inside(r);
    }
    if (u(rng) < 0.85) {
      std::vector<TControl*> controls;
      for (int i = 0; i < app::Form1->ControlCount(); ++i) Collect(app::Form1->Controls(i), controls);
      if (!controls.empty()) {
        TControl* c = controls[std::uniform_int_distribution<size_t>(0, controls.size() - 1)(rng)];
        TPoint o = c->ClientToScreen(TPoint{0, 0});
        TRect r(o.X, o.Y, o.X + c->ClientWidth(), o.Y + c->ClientHeight());
        // Drop-down buttons and spin buttons sit at the right end.
        if (u(rng) < 0.25) r.Left = std::max(r.Left, r.Right - MulDiv(20, gWhere.Dpi, 96));
        if (!r.IsEmpty()) return inside(r);
      }
    }
    TRect w;
    GetWindowRect(app::Form1->Handle(), &w);
    return inside(w);
  }

  // ---- events ------------------------------------------------------------------------------
  void Event(std::mt19937& rng) {
    static constexpr WORD kKeys[] = {VK_LEFT,  VK_RIGHT, VK_UP,     VK_DOWN,  VK_TAB,
                                     VK_RETURN, VK_ESCAPE, VK_SPACE, VK_HOME, VK_END,
                                     VK_PRIOR, VK_NEXT,  VK_BACK,   VK_DELETE, VK_F4};
    static const char* const kTexts[] = {"a", "Z", "7", "0", "-", "+", ".", "/", ":",
                                         "\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80"};
    std::uniform_int_distribution<int> kind(0, 99);
    const int k = kind(rng);
    auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    if (k < 20) {
      TPoint p = RandomPoint(rng);
      gWhere.What = "move " + std::to_string(p.X) + "," + std::to_string(p.Y);
      Step([p] { Headless().InjectMouseMove(p.X, p.Y); });
    } else if (k < 38) {
      TPoint p = RandomPoint(rng);
      bool right = pick(20) == 0;
      gWhere.What = std::string(right ? "right " : "") + "click " + std::to_string(p.X) + "," +
                    std::to_string(p.Y);
      Step([p, right] {
        Headless().InjectClick(p.X, p.Y,
                               right ? platform::MouseButton::Right : platform::MouseButton::Left);
      });
    } else if (k < 43) {
      TPoint p = RandomPoint(rng);
      gWhere.What = "double click " + std::to_string(p.X) + "," + std::to_string(p.Y);
      Step([p] {
        Headless().InjectClick(p.X, p.Y);
        Headless().InjectClick(p.X, p.Y);
      });
    } else if (k < 47) {
      TPoint p = RandomPoint(rng);
      int dx = pick(121) - 60, dy = pick(121) - 60;
      gWhere.What = "drag " + std::to_string(p.X) + "," + std::to_string(p.Y) + " by " +
                    std::to_string(dx) + "," + std::to_string(dy);
      Step([p, dx, dy] {
        Headless().InjectMouseMove(p.X, p.Y);
        Headless().InjectMouseButton(platform::MouseButton::Left, true);
        Pump();
        Headless().InjectMouseMove(p.X + dx / 2, p.Y + dy / 2);
        Pump();
        Headless().InjectMouseMove(p.X + dx, p.Y + dy);
        Pump();
        Headless().InjectMouseButton(platform::MouseButton::Left, false);
      });
    } else if (k < 53) {
      TPoint p = RandomPoint(rng);
      int delta = (pick(2) ? 120 : -120) * (1 + pick(2));
      gWhere.What = "wheel " + std::to_string(delta) + " at " + std::to_string(p.X) + "," +
                    std::to_string(p.Y);
      Step([p, delta] {
        Headless().InjectMouseMove(p.X, p.Y);
        Headless().InjectWheel(delta);
      });
    } else if (k < 70) {
      WORD vk = kKeys[pick(int(std::size(kKeys)))];
      gWhere.What = "key " + std::to_string(vk);
      Step([vk] { Key(vk); });
    } else if (k < 76) {
      // Tab and Ctrl+Tab with or without Shift, Alt+Down, Alt+Space, Alt+F4, Alt alone.
      int which = pick(7);
      gWhere.What = "chord " + std::to_string(which);
      Step([which] {
        switch (which) {
          case 0: KeyWith(VK_SHIFT, VK_TAB); break;
          case 1: KeyWith(VK_CONTROL, VK_TAB); break;
          case 2:
            Headless().InjectKey(VK_CONTROL, true);
            KeyWith(VK_SHIFT, VK_TAB);
            Headless().InjectKey(VK_CONTROL, false);
            break;
          case 3: KeyWith(VK_MENU, VK_DOWN); break;
          case 4: KeyWith(VK_MENU, VK_SPACE); break;
          case 5: KeyWith(VK_MENU, VK_F4); break;
          default: Key(VK_MENU); break;
        }
      });
    } else if (k < 80) {
      // Clipboard and undo chords of the edits.
      static constexpr WORD kChords[] = {'A', 'C', 'V', 'X', 'Z'};
      WORD vk = kChords[pick(int(std::size(kChords)))];
      gWhere.What = "ctrl+" + std::string(1, char(vk));
      Step([vk] { KeyWith(VK_CONTROL, vk); });
    } else if (k < 90) {
      int n = 1 + pick(4);
      std::string typed;
      for (int i = 0; i < n; ++i) typed += kTexts[pick(int(std::size(kTexts)))];
      gWhere.What = "type " + typed;
      Step([typed] {
        // Each character with the key that types it; the non-ASCII ones as committed input.
        for (size_t i = 0; i < typed.size();) {
          unsigned char c = typed[i];
          size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
          std::string ch = typed.substr(i, len);
          i += len;
          if (len == 1 && std::isalnum(c)) {
            Type(WORD(std::toupper(c)), ch.c_str());
          } else {
            Headless().InjectText(ch);
            Pump();
          }
        }
      });
    } else {
      unsigned ms = 20 + unsigned(pick(60)) * 10;
      gWhere.What = "wait " + std::to_string(ms);
      Idle(ms);
    }
  }

  // Closes what the run left open and lets every animation end, so that two moments compare.
  void Quiesce() {
    gWhere.What = "settle";
    for (int i = 0; i < 2; ++i) Step([] { Key(VK_ESCAPE); });
    ReleaseCapture();
    TRect w;
    GetWindowRect(app::Form1->Handle(), &w);
    Step([&] { Headless().InjectMouseMove(w.Right + 50 < 1900 ? 1900 : 5, 1075); });
    Application->CancelHint();
    Idle(2000);
  }

  // With KX_RANDOM_HEAP_PROFILE=1 (sanitized build), the live heap by allocating stack: the
  // two profiles of a run show what grew.
  static void HeapProfile(const char* when) {
#if defined(__SANITIZE_ADDRESS__)
    if (!EnvInt("KX_RANDOM_HEAP_PROFILE", 0)) return;
    std::fprintf(stderr, "random input: heap profile %s\n", when);
    __sanitizer_print_memory_profile(100, 100000);
#else
    (void)when;
#endif
  }

  // Puts new texts into the page's free-text and number edits, each shown (painted), until the
  // shaped-run cache is full (edits draw with ExtTextOut: one run per text) and the layout
  // cache too, or a bound is reached; the texts are random, so they hardly repeat.
  static void FillTextCaches(kx::TkxAdvancedPager& pager) {
    pager.SetTabIndex(1);
    Pump();
    static constexpr const char16_t* kEdits[] = {u"kxAdvancedComboEdit1", u"kxAdvancedComboEdit2",
                                                 u"kxCalcEdit2", u"kxSpinEdit2"};
    std::vector<TControl*> edits;
    for (const char16_t* name : kEdits) {
      auto* c = dynamic_cast<TControl*>(app::Form1->FindComponent(name));
      ASSERT_NE(c, nullptr) << StringToUtf8(name);
      edits.push_back(c);
    }
    std::mt19937 rng(4711);
    std::uniform_int_distribution<int> letter(0, 25), digit(0, 9), length(1, 12);
    auto full = [] {
      const TTextCacheFill f = TextCacheFill();
      return f.Runs >= f.RunCapacity && f.Layouts >= f.LayoutCapacity;
    };
    const String saved[] = {edits[0]->Text(), edits[1]->Text(), edits[2]->Text(), edits[3]->Text()};
    for (int i = 0; i < 4000 && !full(); ++i) {
      const size_t e = size_t(i) % edits.size();
      String text;
      for (int n = length(rng); n > 0; --n)
        text += e < 2 ? Char(u'a' + letter(rng)) : Char(u'0' + digit(rng));
      edits[e]->SetText(text);
      if (auto* w = dynamic_cast<TWinControl*>(edits[e]); w && w->HandleAllocated())
        UpdateWindow(w->Handle());
    }
    for (size_t e = 0; e < edits.size(); ++e) edits[e]->SetText(saved[e]);
    Pump();
    const TTextCacheFill f = TextCacheFill();
    std::fprintf(stderr, "random input: text caches before the run: %zu of %zu runs, %zu of %zu layouts\n",
                 f.Runs, f.RunCapacity, f.Layouts, f.LayoutCapacity);
  }

  // The window manager's counts, less the hint window the application keeps (hidden) for the
  // next hint as long as it runs.
  static TWindowManagerCounts Counts() {
    TWindowManagerCounts c = WindowManagerCounts();
    if (THintWindow* h = Application->HintWindow(); h && h->HandleAllocated()) --c.Windows;
    return c;
  }

  void Run(int dpi, unsigned seed, int events) {
    gWhere.Dpi = dpi;
    gWhere.Event = -1;
    gWhere.What = "start";
    std::mt19937 rng(seed * 1000003u + unsigned(GetParam()) * 1009u + unsigned(dpi));
    sRng = &rng;
    sHangReported = false;
    Monitors({dpi});
    Application->Handle();  // the application's window lives as long as the application
    const String style = Utf8ToString(gWhere.StyleName);
    TStyleManager::SetStyle(style);  // a custom style installs hooks while it is active
    const TWindowManagerCounts before = Counts();
    app::StartProgram(style);
    ASSERT_EQ(TStyleManager::ActiveStyle()->Name(), style);
    app::Form1->Show();
    Pump();
    // The run must not end the program: the exit item and the close button ask, and the
    // window refuses.
    int closeRequests = 0;
    struct TRefuse : TObject {
      int* Count;
      void Query(TObject*, bool& canClose) {
        ++*Count;
        canClose = false;
      }
    } refuse;
    refuse.Count = &closeRequests;
    app::Form1->OnCloseQuery = TCloseQueryEvent(&refuse, &TRefuse::Query);
    // Every style is read and every page painted once before the run, so that what is made
    // once and kept (parsed styles, their fonts and element images) does not count as growth.
    auto* pager = dynamic_cast<kx::TkxAdvancedPager*>(app::Form1->FindComponent(u"kxAdvancedPager1"));
    ASSERT_NE(pager, nullptr);
    for (const String& name : TStyleManager::StyleNames()) {
      TStyleManager::SetStyle(name);
      for (int page : {2, 1, 0}) {
        pager->SetTabIndex(page);
        Pump();
      }
    }
    TStyleManager::SetStyle(style);
    Pump();
    // Each drop-down (and the message dialog) once, by keyboard and by mouse: their windows
    // are made when first shown and kept.
    static constexpr struct {
      int Page;
      const char16_t* Name;
    } kDropDowns[] = {{0, u"kxButton1"},       {0, u"kxComboBox1"},          {0, u"kxColorButton1"},
                      {0, u"kxButton3"},       {1, u"kxCalcEdit2"},          {1, u"kxDateEdit1"},
                      {1, u"kxAdvancedComboEdit1"}, {1, u"kxAdvancedComboEdit2"},
                      {1, u"kxAdvancedComboBox1"}};
    for (const auto& d : kDropDowns) {
      pager->SetTabIndex(d.Page);
      Pump();
      auto* c = dynamic_cast<TWinControl*>(app::Form1->FindComponent(d.Name));
      ASSERT_NE(c, nullptr);
      if (c->CanFocus()) c->SetFocus();
      Step([] { KeyWith(VK_MENU, VK_DOWN); });
      Step([] { Key(VK_ESCAPE); });
      TPoint p = c->ClientToScreen(TPoint{c->Width() - MulDiv(6, dpi, 96), c->Height() / 2});
      Step([p] { Headless().InjectClick(p.X, p.Y); });
      Step([] { Key(VK_ESCAPE); });
    }
    // Typing in the edits until the text caches (shaped runs, layouts) are full. Each is bounded
    // by its count of entries and drops the least recently used, so a session's typing fills
    // it and then it holds that many; filled from the first hundred events on, it would count
    // as growth (some 4 % at event 1,000, 15 % at 10,000).
    FillTextCaches(*pager);
    pager->SetTabIndex(0);
    Pump();
    const size_t urlsBefore = Headless().OpenedUrls().size();
    sVerbose = EnvInt("KX_RANDOM_VERBOSE", 0) != 0;

    // The live allocations after the first 100 events (the pop-ups closed, the animations
    // ended) are the baseline; at the end, measured the same way, they must be within 5 %.
    // The middle of the run is measured too, for the report.
    const int baselineAt = std::min(99, events - 1);
    const int middleAt = events / 2;
    long long baseline = -1, middle = -1;
    for (int i = 0; i < events; ++i) {
      gWhere.Event = i;
      Event(rng);
      if (HasFailure()) {
        ADD_FAILURE() << Replay();
        return;
      }
      ASSERT_FALSE(Application->Terminated()) << Replay();
      // A minimised window is brought back, as from the task bar.
      if (IsIconic(app::Form1->Handle())) ShowWindow(app::Form1->Handle(), SW_RESTORE);
      if (i == baselineAt) {
        Quiesce();
        baseline = benchalloc::LiveAllocationCount();
        HeapProfile("after the first events");
      } else if (i == middleAt && middleAt > baselineAt) {
        Quiesce();
        middle = benchalloc::LiveAllocationCount();
      }
    }
    gWhere.Event = events;
    Quiesce();
    const long long live = benchalloc::LiveAllocationCount();
    HeapProfile("at the end");
    EXPECT_LE(live, baseline + baseline / 20)
        << "live allocations grew from " << baseline << " after " << baselineAt + 1
        << " events to " << live << "; " << Replay();
    for (const std::string& url : std::vector<std::string>(
             Headless().OpenedUrls().begin() + long(urlsBefore), Headless().OpenedUrls().end()))
      EXPECT_EQ(url, StringToUtf8(app::ProductWebAddress));
    std::fprintf(stderr, "random input: style \"%s\" at %d dpi: %d events, %zu links opened, "
                 "%d close requests refused, live allocations %lld after %d events, %lld after %d, "
                 "%lld at the end (%+.1f %%)\n",
                 gWhere.StyleName.c_str(), dpi, events,
                 Headless().OpenedUrls().size() - urlsBefore, closeRequests, baseline,
                 baselineAt + 1, middle, middleAt + 1, live,
                 baseline > 0 ? 100.0 * double(live - baseline) / double(baseline) : 0.0);
    app::Form1->OnCloseQuery = nullptr;
    TStyleManager::SetStyle(style);  // the style hooks installed follow the style
    delete app::Form1;
    app::Form1 = nullptr;
    Application->CancelHint();
    Pump();
    const TWindowManagerCounts after = Counts();
    EXPECT_EQ(after.Windows, before.Windows) << "windows left behind; " << Replay();
    EXPECT_EQ(after.Timers, before.Timers) << "timers left behind; " << Replay();
    EXPECT_EQ(after.Hooks, before.Hooks) << "hooks left behind; " << Replay();
    TStyleManager::SetStyle(u"Windows");
  }
};

TEST_P(RandomInput, TheMainWindowSurvivesRandomInputAtEveryDensity) {
  const std::vector<String> styles = TStyleManager::StyleNames();
  ASSERT_EQ(styles.size(), 7u);
  gWhere.Style = GetParam();
  gWhere.StyleName = StringToUtf8(styles[size_t(GetParam())]);
  gWhere.Seed = unsigned(EnvInt("KX_RANDOM_SEED", 20261213));
  const int events = std::max(1, EnvInt("KX_RANDOM_EVENTS", 1000));
  const int only = EnvInt("KX_RANDOM_DPI", 0);
  for (int dpi : {96, 144, 192}) {
    if (only && dpi != only) continue;
    Run(dpi, gWhere.Seed, events);
    if (HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Styles, RandomInput, ::testing::Range(0, 7));

}  // namespace
