// The application's loop (Run, OnMessage, OnIdle, exceptions) and the screen object.
#include "tests/vcl/FormsTest.h"

#include <csignal>

#include "host/classes/StringList.h"
#include "host/graphics/GraphicsObjects.h"

namespace vcl::formstest {

using App = FormsTest;

namespace {
// Timer callbacks are capture-less lambdas converted to plain TIMERPROC pointers, so the form they
// close reaches them through this global.
TForm* gClosing = nullptr;
}

TEST_F(App, RunEndsWhenTheMainFormCloses) {
  TForm* main = nullptr;
  // CreateForm fills in main; as the first form created, it becomes the main form.
  Application->CreateForm(main);
  ASSERT_EQ(Application->MainForm(), main);
  main->SetPosition(poDesigned);
  TForm* second = Application->CreateForm<TForm>();
  EXPECT_EQ(Application->MainForm(), main) << "only the first form becomes the main form";
  (void)second;
  // The close button of the main form, pressed on the virtual clock while Run waits.
  gClosing = main;
  // A null window makes a timer whose callback runs from the message loop. Killing it first keeps
  // it to a single firing, and posting lets Run's own loop dispatch the close.
  SetTimer(nullptr, 0, 250, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    PostMessageW(gClosing->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  });
  DWORD start = GetTickCount();
  Application->Run();
  EXPECT_TRUE(Application->Terminated());
  // Run returned no sooner than the timer fired, so it waited on the loop rather than returning at
  // once.
  EXPECT_GE(GetTickCount() - start, 250u);
  EXPECT_TRUE(main->Visible()) << "Run showed the main form";
  // A freed main form is forgotten.
  delete main;
  // Freeing the form clears the application's main-form reference.
  EXPECT_EQ(Application->MainForm(), nullptr);
}

// SIGTERM (as SIGINT and SIGHUP) asks the main form to close, as its close button would: it may
// refuse, and the run goes on until it agrees.
TEST_F(App, ATerminationSignalAsksTheMainFormToClose) {
  TForm* main = nullptr;
  Application->CreateForm(main);
  main->SetPosition(poDesigned);
  struct Handlers : TObject {
    int Asked = 0;
    // Refuses the first request (Asked becomes 1) and accepts the second (2 > 1).
    void Query(TObject*, bool& can) { can = ++Asked > 1; }
  } h;
  main->OnCloseQuery = TCloseQueryEvent(&h, &Handlers::Query);
  // This is the first request; Query refuses it, so Run must keep going.
  std::raise(SIGTERM);
  // The second request comes once the first was refused.
  SetTimer(nullptr, 0, 250, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    std::raise(SIGTERM);
  });
  Application->Run();
  EXPECT_TRUE(Application->Terminated());
  // Exactly two requests reached the close query, the refused one and the accepted one.
  EXPECT_EQ(h.Asked, 2);
  delete main;
}

TEST_F(App, RunWithNothingLeftToHappenReturnsWithoutTerminating) {
  TForm* main = Application->CreateForm<TForm>();
  main->SetPosition(poDesigned);
  // With no timer or posted message pending, Run returns instead of waiting, and Terminated stays
  // false because nothing closed the main form.
  Application->Run();
  EXPECT_FALSE(Application->Terminated());
  EXPECT_TRUE(main->Visible());
}

TEST_F(App, OnMessageSeesMessagesFirstAndCanKeepThemFromTheWindow) {
  TForm* f = NewForm();
  f->Show();
  Pump();
  struct Filter : TObject {
    UINT Eat = 0;
    std::vector<UINT> Seen;
    void Msg(MSG& m, bool& handled) {
      Seen.push_back(m.message);
      // Every message is recorded, but only the chosen one is marked handled.
      if (m.message == Eat) handled = true;
    }
  } filter;
  filter.Eat = WM_USER + 7;
  Application->OnMessage = TMessageEvent(&filter, &Filter::Msg);
  int reached = 0;
  struct Proc : TObject {
    int* N = nullptr;
    TWndMethod Old;
    // Counts both user messages and passes everything on to the form's previous procedure.
    void Wnd(TMessage& m) {
      if (m.Msg == WM_USER + 7 || m.Msg == WM_USER + 8) ++*N;
      Old(m);
    }
  } proc;
  proc.N = &reached;
  proc.Old = f->WindowProc();
  f->SetWindowProc(TWndMethod(&proc, &Proc::Wnd));
  PostMessageW(f->Handle(), WM_USER + 7, 0, 0);
  PostMessageW(f->Handle(), WM_USER + 8, 0, 0);
  Application->ProcessMessages();
  // Only WM_USER + 8 reached the window; WM_USER + 7 was seen by OnMessage, which kept it from the
  // form.
  EXPECT_EQ(reached, 1);
  EXPECT_NE(std::find(filter.Seen.begin(), filter.Seen.end(), WM_USER + 7), filter.Seen.end());
  // proc lives on the stack, so the form's procedure is reset before the test returns.
  f->SetWindowProc(nullptr);
}

TEST_F(App, HandleMessageIdlesWhenTheQueueIsEmpty) {
  struct Idle : TObject {
    int Calls = 0;
    void OnIdle(TObject*, bool& done) { ++Calls; }
  } idle;
  Application->OnIdle = TIdleEvent(&idle, &Idle::OnIdle);
  PostMessageW(Application->Handle(), WM_USER + 1, 0, 0);
  // The posted message is processed, so the queue was not empty and no idle call happens.
  Application->HandleMessage();
  EXPECT_EQ(idle.Calls, 0) << "a message was waiting";
  // Now the queue is empty, so HandleMessage calls OnIdle once; done is left untouched.
  Application->HandleMessage();
  EXPECT_EQ(idle.Calls, 1);
}

TEST_F(App, ExceptionsInHandlersReachOnExceptionAndAbortIsSilent) {
  TForm* f = NewForm();
  auto* b = Add<TButton>(f, 10, 10, 75, 25, u"Throw");
  struct Thrower : TObject {
    bool Abort = false;
    void Click(TObject*) {
      if (Abort) throw EAbort("quiet");
      throw EConvertError("'x' is not a valid integer value");
    }
  } thrower;
  b->SetOnClick(TNotifyEvent(&thrower, &Thrower::Click));
  struct Catcher : TObject {
    std::vector<std::string> Seen;
    void Handle(TObject*, const std::exception& e) { Seen.push_back(e.what()); }
  } catcher;
  Application->OnException = TExceptionEvent(&catcher, &Catcher::Handle);
  f->Show();
  Pump();
  // The conversion error thrown by the click handler reaches OnException with its message
  // unchanged.
  ClickOn(b);
  ASSERT_EQ(catcher.Seen.size(), 1u);
  EXPECT_EQ(catcher.Seen[0], "'x' is not a valid integer value");
  thrower.Abort = true;
  // EAbort is swallowed: OnException is not called, and the count stays at one.
  ClickOn(b);
  EXPECT_EQ(catcher.Seen.size(), 1u);
  // Without a handler, a headless program reports on the standard error stream.
  Application->OnException = nullptr;
  Application->SetTitle(u"Tests");
  thrower.Abort = false;
  testing::internal::CaptureStderr();
  ClickOn(b);
  std::string err = testing::internal::GetCapturedStderr();
  // The default report is the title, a colon, the message with a full stop added, and a newline.
  EXPECT_EQ(err, "Tests: 'x' is not a valid integer value.\n");
  // The title is put back to empty, so later tests start without it.
  Application->SetTitle(u"");
}

TEST_F(App, ScreenReportsMonitorsWorkAreasAndDensities) {
  TwoMonitors();
  ASSERT_EQ(Screen->MonitorCount(), 2);
  TMonitor* m0 = Screen->Monitors(0);
  TMonitor* m1 = Screen->Monitors(1);
  EXPECT_TRUE(m0->Primary());
  // The primary monitor spans 1920 by 1080, and its work area ends 40 rows above the bottom.
  EXPECT_EQ(m0->BoundsRect(), TRect(0, 0, 1920, 1080));
  EXPECT_EQ(m0->WorkareaRect(), TRect(0, 0, 1920, 1040));
  EXPECT_EQ(m1->PixelsPerInch(), 144);
  // The second monitor lies to the right of the first, so x = 2500 falls on it; the desktop covers
  // both and is 3840 wide.
  EXPECT_EQ(Screen->MonitorFromPoint({2500, 300}), m1);
  // A point on no monitor gives null with mdNull and the primary with mdPrimary.
  EXPECT_EQ(Screen->MonitorFromPoint({9000, 300}, mdNull), nullptr);
  EXPECT_EQ(Screen->MonitorFromPoint({9000, 300}, mdPrimary), m0);
  EXPECT_EQ(Screen->WorkAreaRect(), TRect(0, 0, 1920, 1040));
  EXPECT_EQ(Screen->DesktopRect(), TRect(0, 0, 3840, 1080));
  // The screen's density is the primary monitor's 96, not the second's 144.
  EXPECT_EQ(Screen->PixelsPerInch(), 96);
  // Index 2 is past the two monitors.
  EXPECT_THROW(Screen->Monitors(2), EListError);
  TForm* f = NewForm(2000, 100);
  f->SetScaled(false);
  f->Show();
  Pump();
  // x = 2000 lies on the second monitor, so the form and its window both report m1.
  EXPECT_EQ(f->Monitor(), m1);
  EXPECT_EQ(Screen->MonitorFromWindow(f->Handle()), m1);
  Headless().InjectMouseMove(2021, 123);
  Pump();
  // The injected move is reported by the mouse object once the loop has processed it.
  EXPECT_EQ(Mouse->CursorPos(), TPoint(2021, 123));
}

TEST_F(App, ScreenFontsComeFromTheSystem) {
  TStrings* fonts = Screen->Fonts();
  ASSERT_GT(fonts->Count(), 0);
  EXPECT_GE(fonts->IndexOf(u"Tahoma"), 0);
  // Each adjacent pair is compared without regard to case, so the whole list must be sorted.
  for (int i = 1; i < fonts->Count(); ++i)
    EXPECT_LE(detail::CompareTextIgnoreCase(fonts->Strings(i - 1), fonts->Strings(i)), 0);
  NONCLIENTMETRICSW ncm;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
  // The hint font follows the status font, the menu font the menu font, and the message font the
  // message font, as SPI_GETNONCLIENTMETRICS reports them.
  EXPECT_EQ(Screen->HintFont()->Name(), String(ncm.lfStatusFont.lfFaceName));
  EXPECT_EQ(Screen->HintFont()->Height(), ncm.lfStatusFont.lfHeight);
  EXPECT_EQ(Screen->MenuFont()->Height(), ncm.lfMenuFont.lfHeight);
  EXPECT_EQ(Screen->MessageFont()->Name(), String(ncm.lfMessageFont.lfFaceName));
}

TEST_F(App, ScreenCursorOverridesEveryControlsCursor) {
  TForm* f = NewForm();
  auto* b = Add<TButton>(f, 10, 10, 75, 25, u"B");
  b->SetCursor(crHandPoint);
  f->Show();
  Pump();
  MoveTo(CenterOf(b));
  // Over the button, the control's own hand cursor shows.
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
  Screen->SetCursor(crHourGlass);
  // The screen cursor replaces it at once, without the mouse moving.
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_WAIT));
  MoveTo(CenterOf(b) + TPoint{1, 0});
  // A mouse move, which would normally set the control's cursor again, still shows the hourglass.
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_WAIT));
  Screen->SetCursor(crDefault);
  // crDefault lifts the override, and the button's hand returns.
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
}

}  // namespace vcl::formstest

namespace vcl::formstest {

TEST_F(App, TerminatingInsideAModalFormEndsItWithCancelAndThenTheRun) {
  TForm* main = Application->CreateForm<TForm>();
  main->SetPosition(poDesigned);
  // These are static so the capture-less timer lambdas can reach them; result starts at -1 so an
  // assignment by ShowModal is visible.
  static TModalResult result;
  static TForm* dialog;
  result = -1;
  dialog = NewForm(300, 300);
  // The main form's OnShow would be too early: a timer opens the dialog once Run waits.
  SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    // The terminating timer is set before ShowModal because ShowModal does not return until the
    // dialog ends; it fires inside the modal loop.
    SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR id2, DWORD) {
      KillTimer(nullptr, id2);
      Application->Terminate();
    });
    result = dialog->ShowModal();
  });
  Application->Run();
  // Terminate ended the modal loop with mrCancel, then Run itself, and the dialog was hidden.
  EXPECT_EQ(result, mrCancel);
  EXPECT_TRUE(Application->Terminated());
  EXPECT_FALSE(dialog->Visible());
}

}  // namespace vcl::formstest

namespace vcl::formstest {

// A window procedure that counts what reaches the form and can free it or pump the loop from
// inside its own handling of WM_USER + 9.
struct TCountingProc : TObject {
  // The form released from inside its own dispatch; it is only read when Release is set.
  TForm* Form = nullptr;
  // The form's previous procedure, to which every message is passed on.
  TWndMethod Old;
  int Nulls = 0, Reached = 0;
  bool Release = false, PumpInside = false;
  // Records whether the form was still pending release after the nested ProcessMessages, that is,
  // not yet freed.
  bool AliveAfterNestedPump = false;
  void Wnd(TMessage& m) {
    if (m.Msg == WM_NULL) ++Nulls;
    if (m.Msg == WM_USER + 9) {
      ++Reached;
      if (Release) {
        // Release is asked while the form's dispatch is still on the stack.
        Application->ReleaseComponent(Form);
        // A modal loop inside the handler does not free the form under it.
        if (PumpInside) {
          Application->ProcessMessages();
          AliveAfterNestedPump = Application->IsReleased(Form);
        }
        Form->Caption();  // still usable here
      }
    }
    // Passing the message on needs the form to still exist, so the release must not free it during
    // this call.
    Old(m);
  }
};

TEST_F(App, AMessageNeutralisedByOnMessageIsNeverDispatched) {
  TForm* f = NewForm();
  f->Show();
  Pump();
  TCountingProc proc;
  proc.Old = f->WindowProc();
  f->SetWindowProc(TWndMethod(&proc, &TCountingProc::Wnd));
  struct Neutraliser : TObject {
    void Msg(MSG& m, bool&) {
      // Rewrites the message in place rather than marking it handled.
      if (m.message == WM_USER + 9) m.message = WM_NULL;
    }
  } neutraliser;
  Application->OnMessage = TMessageEvent(&neutraliser, &Neutraliser::Msg);
  PostMessageW(f->Handle(), WM_USER + 9, 0, 0);
  Pump();
  Application->OnMessage = nullptr;
  EXPECT_EQ(proc.Reached, 0);
  // Neither the original message nor the WM_NULL it became reached the form: a message turned into
  // WM_NULL is dropped before dispatch.
  EXPECT_EQ(proc.Nulls, 0);
  f->SetWindowProc(nullptr);
  delete f;
}

TEST_F(App, AReleasedComponentIsFreedOnceItsDispatchHasReturned) {
  // The owner is on the stack, so the test can see the form leave its component list.
  TComponent owner(nullptr);
  auto* f = new TForm(&owner);
  f->SetPosition(poDesigned);
  f->Show();
  Pump();
  TCountingProc proc;
  proc.Form = f;
  proc.Release = true;
  proc.PumpInside = true;
  proc.Old = f->WindowProc();
  f->SetWindowProc(TWndMethod(&proc, &TCountingProc::Wnd));
  PostMessageW(f->Handle(), WM_USER + 9, 0, 0);
  Pump();
  EXPECT_EQ(proc.Reached, 1);
  // Inside the nested pump the form was still marked released, so it was not freed while its
  // handler ran.
  EXPECT_TRUE(proc.AliveAfterNestedPump);
  // Left its owner at once, and freed by the loop afterwards.
  EXPECT_EQ(owner.ComponentCount(), 0);
  // It is no longer listed as released: the loop freed it after the dispatch returned.
  EXPECT_FALSE(Application->IsReleased(f));

  // Freed otherwise before the loop came round: forgotten, not freed twice.
  auto* g = new TForm(nullptr);
  Application->ReleaseComponent(g);
  EXPECT_TRUE(Application->IsReleased(g));
  // Deleting a form that awaits release takes it off the list, so the next Pump finds nothing of
  // it to free.
  delete g;
  EXPECT_FALSE(Application->IsReleased(g));
  Pump();
}

}  // namespace vcl::formstest
