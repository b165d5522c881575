// The library's message dialog: its layout at 96 and 192 pixels per inch, default and cancel
// buttons, the icon glyph and its colours with and without a custom style, the text Ctrl+C
// copies, a busy clipboard, the hand-over to the host's dialog, modal runs driven by keys, and
// help requests reaching the application.
#include <memory>
#include <stdexcept>

#include "controls/kxGPCharImage.h"
#include "draw/kxStyleUtils.h"
#include "draw/kxStylingOptions.h"
#include "forms/kxDialogs.h"
#include "forms/kxDlgStrs.h"
#include "forms/kxStyledForm.h"
#include "host/access/Accessible.h"
#include "host/themes/StyleManager.h"
#include "host/win/TitleBarInfo.h"
#include "host/vcl/Edits.h"
#include "host/win/WinHelp.h"
#include "host/win/WinUser.h"
#include "images/kxGPFontControls.h"
#include "tests/vcl/FormsTest.h"

namespace vcl::formstest {
namespace {

using namespace kx;

class MsgDialogTest : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    InitializeGPFontControls();
    RegisterKxMsgDialogClasses();
    TStyleManager::SetStyle(u"Windows");
  }
  void TearDown() override {
    TStyleManager::SetStyle(u"Windows");
    StylingOptions.ScaleFormBorder = true;
    Application->OnHelp = nullptr;
    Application->OnException = nullptr;
    CloseClipboard();
    FormsTest::TearDown();
    FinalizeGPFontControls();
  }
  static void Monitor(int dpi) {
    platform::MonitorInfo a;
    a.Bounds = {0, 0, 1920, 1080};
    a.WorkArea = {0, 0, 1920, 1040};
    a.Dpi = dpi;
    a.Primary = true;
    Headless().SetMonitors({a});
    Pump();
  }
  // Records the message of the last exception the application reports.
  struct TReported : TObject {
    String Message;
    void Caught(TObject*, const std::exception& e) {
      if (auto* x = dynamic_cast<const Exception*>(&e)) Message = x->Message();
    }
  } Reported;
  void CatchReportedExceptions() {
    Application->OnException = TExceptionEvent(&Reported, &TReported::Caught);
  }
  // A confirmation with an OK button, shown, while the clipboard holds "kept".
  static std::unique_ptr<TMessageForm> ShowConfirmationOverKeptText() {
    std::unique_ptr<TMessageForm> f(
        CreateStyledMessageDialog(u"Proceed", mtConfirmation, TMsgDlgButtons{mbOK}));
    f->Show();
    Pump();
    Clipboard().SetAsText(u"kept");
    return f;
  }
  static TButton* ButtonOf(TForm* f, StringView name) {
    return dynamic_cast<TButton*>(f->FindComponent(name));
  }
  // Whether a pixel close to `rgb` shows inside the dialog's icon.
  static bool IconShows(TMessageForm* f, std::uint32_t rgb) {
    const TRect r = f->Image->BoundsRect();
    TPoint origin = f->ClientToScreen(TPoint(0, 0));
    TRect wr;
    GetWindowRect(f->Handle(), &wr);
    origin = origin - wr.TopLeft();
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) {
        const std::uint32_t p = wintest::PixelAt(f->Handle(), origin.X + x, origin.Y + y);
        auto near = [](int a, int b) { return a - b < 24 && b - a < 24; };
        if (near(int(p >> 16), int(rgb >> 16)) && near(int((p >> 8) & 255), int((rgb >> 8) & 255)) &&
            near(int(p & 255), int(rgb & 255)))
          return true;
      }
    return false;
  }
};

// ---- layout ---------------------------------------------------------------------------------

TEST_F(MsgDialogTest, ReadsAsAnAlertWithItsTextAndButtons) {
  std::unique_ptr<TMessageForm> f(
      CreateStyledMessageDialog(u"Proceed?", mtConfirmation, TMsgDlgButtons{mbOK, mbCancel}));
  f->HandleNeeded();
  for (int i = 0; i < f->ControlCount(); ++i)
    if (auto* w = dynamic_cast<TWinControl*>(f->Controls(i))) w->HandleNeeded();  // as shown
  TAccessibleInfo info;
  ASSERT_TRUE(TAccessible::FromWindow(f->Handle()).Describe(info));
  EXPECT_EQ(info.Role, ROLE_SYSTEM_ALERT);
  EXPECT_EQ(info.Name, u"Confirm");
  EXPECT_EQ(info.Description, u"Proceed?");
  int buttons = 0;
  bool text = false;
  for (const TAccessibleInfo& c : info.Children) {
    TAccessibleInfo d = c;
    if (c.Window) {
      ASSERT_TRUE(DescribeWindow(c.Window, d));
    }
    buttons += d.Role == ROLE_SYSTEM_PUSHBUTTON && d.ObjectId != OBJID_TITLEBAR;  // the frame's own aside
    text = text || (d.Role == ROLE_SYSTEM_STATICTEXT && d.Name == u"Proceed?");
  }
  EXPECT_EQ(buttons, 2);
  EXPECT_TRUE(text);
}

TEST_F(MsgDialogTest, LayoutAt96DpiFromTheDesignFontsDialogUnits) {
  // Tahoma 8 pt: an average character of 5 x 13, so margins 10 and 13, spacings 13 (12.5
  // rounds up) and 16, buttons 63 (62.5) x 23 (22.75) five apart, round(2.1 x 13) = 27.
  std::unique_ptr<TMessageForm> f(
      CreateStyledMessageDialog(u"Proceed", mtConfirmation, TMsgDlgButtons{mbOK, mbCancel}));
  EXPECT_EQ(f->Caption(), u"Confirm");
  EXPECT_EQ(f->Image->BoundsRect(), TRect(10, 13, 10 + 42, 13 + 42));
  EXPECT_EQ(f->Image->ImageIndex(), 89);
  EXPECT_TRUE(f->Image->Visible());
  TLabel* text = f->MessageLabel();
  const int textWidth = text->Width();
  EXPECT_EQ(text->Left(), 10 + 42 + 13);
  EXPECT_EQ(text->Top(), (42 - 13) / 2 + 13);  // centred beside the taller icon
  EXPECT_EQ(text->Height(), 13);
  // Two buttons (131 wide) are wider than icon and text: they decide the width.
  ASSERT_LT(42 + 13 + textWidth, 131);
  EXPECT_EQ(f->ClientWidth(), 131 + 2 * 10);
  EXPECT_EQ(f->ClientHeight(), 27 + 42 + 23 + 16);
  EXPECT_EQ(ButtonOf(f.get(), u"OK")->BoundsRect(), TRect(10, 42 + 13 + 16, 10 + 63, 42 + 13 + 16 + 23));
  EXPECT_EQ(ButtonOf(f.get(), u"Cancel")->Left(), 10 + 63 + 5);
  // Centred on the screen from the start.
  EXPECT_EQ(f->Left(), 960 - f->Width() / 2);
  EXPECT_EQ(f->Top(), 540 - f->Height() / 2);
  EXPECT_EQ(f->PopupMode(), pmAuto);
  EXPECT_TRUE(f->KeyPreview());

  // A long text wraps at half the screen's width and the dialog grows with it.
  String longText;
  for (int i = 0; i < 60; ++i) longText += u"wrapping words ";
  std::unique_ptr<TMessageForm> g(CreateStyledMessageDialog(longText, mtWarning, TMsgDlgButtons{mbOK}));
  EXPECT_LE(g->MessageLabel()->Width(), 960);
  EXPECT_GT(g->MessageLabel()->Width(), 900);
  EXPECT_GT(g->MessageLabel()->Height(), 13);
  EXPECT_EQ(g->ClientWidth(), 42 + 13 + g->MessageLabel()->Width() + 2 * 10);
  EXPECT_EQ(g->MessageLabel()->Top(), 13);
  EXPECT_EQ(g->ClientHeight(), 27 + g->MessageLabel()->Height() + 23 + 16);
  // With OK alone the button keeps its 63 pixels.
  EXPECT_EQ(ButtonOf(g.get(), u"OK")->Width(), 63);
}

TEST_F(MsgDialogTest, At192DpiTheIconDoublesAndAStyledFrameAddsHalfTheGrowth) {
  Monitor(192);
  TStyleManager::SetStyle(u"Glow");
  std::unique_ptr<TMessageForm> f(
      CreateStyledMessageDialog(u"Proceed", mtInformation, TMsgDlgButtons{mbOK}));
  EXPECT_EQ(f->Image->Width(), 84);
  EXPECT_EQ(f->Image->Height(), 84);
  const int withBorder = f->ClientHeight();
  // Button height and margins come from the scaled font: far more than at 96 dpi.
  TButton* ok = ButtonOf(f.get(), u"OK");
  const int cy = f->MessageLabel()->Height();  // one line of the scaled font
  EXPECT_GE(cy, 25);
  EXPECT_EQ(f->Image->Top(), cy);  // the vertical margin is one line
  EXPECT_EQ(ok->Height(), MulDiv(14, cy, 8));
  EXPECT_EQ(ok->Top(), 84 + cy + MulDiv(10, cy, 8));
  StylingOptions.ScaleFormBorder = false;
  std::unique_ptr<TMessageForm> g(
      CreateStyledMessageDialog(u"Proceed", mtInformation, TMsgDlgButtons{mbOK}));
  const int withoutBorder = g->ClientHeight();
  EXPECT_EQ(withBorder - withoutBorder, (84 - 42) / 2);
  // Without a custom style the height does not grow either.
  StylingOptions.ScaleFormBorder = true;
  TStyleManager::SetStyle(u"Windows");
  std::unique_ptr<TMessageForm> h(
      CreateStyledMessageDialog(u"Proceed", mtInformation, TMsgDlgButtons{mbOK}));
  EXPECT_EQ(h->ClientHeight(), withoutBorder);
}

TEST_F(MsgDialogTest, TheHostsDialogIsLaidOutAtItsMonitorsDensity) {
  Monitor(192);
  std::unique_ptr<TForm> h(CreateMessageDialog(u"Proceed", mtConfirmation, TMsgDlgButtons{mbOK}));
  EXPECT_EQ(h->Font()->Height(), -22);
  auto* icon = dynamic_cast<TControl*>(h->FindComponent(u"Image"));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->Width(), GetSystemMetricsForDpi(SM_CXICON, 192));
  // Placed once at the margins, not scaled a second time when put on the form.
  EXPECT_LT(icon->Left(), 30);
  EXPECT_LT(icon->Top(), 30);
  TButton* ok = ButtonOf(h.get(), u"OK");
  EXPECT_GE(ok->Top(), icon->BoundsRect().Bottom);
  EXPECT_GE(ok->Height(), 44);
  EXPECT_LE(ok->BoundsRect().Bottom, h->ClientHeight());
}

TEST_F(MsgDialogTest, DefaultAndCancelButtonsAndCaptions) {
  std::unique_ptr<TMessageForm> f(CreateStyledMessageDialog(
      u"Save?", mtConfirmation, TMsgDlgButtons{mbYes, mbNo, mbCancel}));
  EXPECT_TRUE(ButtonOf(f.get(), u"Yes")->Default());
  EXPECT_EQ(f->ActiveControl(), ButtonOf(f.get(), u"Yes"));
  EXPECT_TRUE(ButtonOf(f.get(), u"Cancel")->Cancel());
  EXPECT_FALSE(ButtonOf(f.get(), u"No")->Cancel());
  EXPECT_EQ(ButtonOf(f.get(), u"Yes")->Caption(), u"&Yes");
  EXPECT_EQ(ButtonOf(f.get(), u"No")->ModalResult(), mrNo);
  // Buttons in the host's order, left to right, whatever order the set was written in.
  EXPECT_LT(ButtonOf(f.get(), u"Yes")->Left(), ButtonOf(f.get(), u"No")->Left());
  EXPECT_LT(ButtonOf(f.get(), u"No")->Left(), ButtonOf(f.get(), u"Cancel")->Left());

  // Abort and Ignore alone: neither a default nor a cancel button.
  std::unique_ptr<TMessageForm> g(
      CreateStyledMessageDialog(u"Failed", mtError, TMsgDlgButtons{mbIgnore, mbAbort}));
  EXPECT_FALSE(ButtonOf(g.get(), u"Abort")->Default() || ButtonOf(g.get(), u"Ignore")->Default());
  EXPECT_FALSE(ButtonOf(g.get(), u"Abort")->Cancel() || ButtonOf(g.get(), u"Ignore")->Cancel());
  EXPECT_EQ(g->ActiveControl(), nullptr);

  // Plain captions come from the dialog strings where they have one.
  DlgCaptionNo = u"Nein";
  std::unique_ptr<TMessageForm> h(CreateStyledMessageDialog(
      u"?", mtConfirmation, TMsgDlgButtons{mbNo, mbYesToAll}, TkxMsgDlgCaptions::kxmcPlain));
  FinalizeDlgStrs();
  EXPECT_EQ(ButtonOf(h.get(), u"No")->Caption(), u"Nein");
  EXPECT_EQ(ButtonOf(h.get(), u"YesToAll")->Caption(), u"Yes to &All");
  EXPECT_TRUE(ButtonOf(h.get(), u"No")->Cancel());
}

TEST_F(MsgDialogTest, CustomKindShowsNoIconAndStartsTheTextAtTheMargin) {
  Application->SetTitle(u"Demo title");
  std::unique_ptr<TMessageForm> f(
      CreateStyledMessageDialog(u"Plain", mtCustom, TMsgDlgButtons{mbClose}));
  EXPECT_FALSE(f->Image->Visible());
  EXPECT_EQ(f->Caption(), u"Demo title");
  EXPECT_EQ(f->MessageLabel()->Left(), 10);
  EXPECT_EQ(f->MessageLabel()->Top(), 13);
  EXPECT_EQ(f->ClientHeight(), 27 + 13 + 23 + 16);  // no 42-pixel icon row
  Application->SetTitle(u"");
}

// ---- the icon's colours ---------------------------------------------------------------------

TEST_F(MsgDialogTest, GlyphColoursWithoutAndWithACustomStyle) {
  const std::uint32_t orange = wintest::Px(255, 128, 0), red = wintest::Px(255, 64, 64),
                      blue = wintest::Px(0, 120, 215);
  std::unique_ptr<TMessageForm> w(CreateStyledMessageDialog(u"Careful", mtWarning, TMsgDlgButtons{mbOK}));
  EXPECT_EQ(w->Image->ImageIndex(), 106);
  w->Show();
  Pump();
  EXPECT_TRUE(IconShows(w.get(), orange));
  w.reset();
  std::unique_ptr<TMessageForm> i(CreateStyledMessageDialog(u"Note", mtInformation, TMsgDlgButtons{mbOK}));
  EXPECT_EQ(i->Image->ImageIndex(), 90);
  i->Show();
  Pump();
  EXPECT_TRUE(IconShows(i.get(), blue));
  i.reset();

  // Under a custom style only the error keeps its colour; the others take the image's own
  // colour as the style shows it.
  TStyleManager::SetStyle(u"Windows10 Dark");
  std::unique_ptr<TMessageForm> e(CreateStyledMessageDialog(u"Broken", mtError, TMsgDlgButtons{mbOK}));
  EXPECT_EQ(e->Image->ImageIndex(), 87);
  e->Show();
  Pump();
  EXPECT_TRUE(IconShows(e.get(), red));
  e.reset();
  std::unique_ptr<TMessageForm> s(CreateStyledMessageDialog(u"Careful", mtWarning, TMsgDlgButtons{mbOK}));
  EXPECT_EQ(s->Image->ImageColor(), clBtnText);
  s->Show();
  Pump();
  EXPECT_FALSE(IconShows(s.get(), orange));
  const COLORREF text = ColorToRGB(ColorToStyleColor(clBtnText, s->Image));
  EXPECT_TRUE(IconShows(s.get(), wintest::Px(GetRValue(text), GetGValue(text), GetBValue(text))));
}

TEST_F(MsgDialogTest, UnderADarkStyleTextAndButtonsAreDrawnInTheStyle) {
  TStyleManager::SetStyle(u"Windows10 Dark");
  std::unique_ptr<TMessageForm> f(
      CreateStyledMessageDialog(u"Proceed", mtConfirmation, TMsgDlgButtons{mbOK, mbCancel}));
  f->Show();
  Pump();
  auto luminance = [](std::uint32_t p) { return ((p >> 16) + ((p >> 8) & 255) + (p & 255)) / 3; };
  auto at = [&](TControl* c, int x, int y) {
    TRect wr;
    GetWindowRect(f->Handle(), &wr);
    const TPoint p = c->ClientToScreen(TPoint(x, y)) - wr.TopLeft();
    return wintest::PixelAt(f->Handle(), p.X, p.Y);
  };
  // The text in a light colour on the form's dark background (no light box behind it).
  EXPECT_GT(luminance(ColorToRGB(f->MessageLabel()->Font()->Color())), 160u);
  EXPECT_LT(luminance(at(f->MessageLabel(), f->MessageLabel()->Width() - 1, 0)), 100u);
  // A button's face is the style's dark push button, not the system's light one.
  TButton* cancel = ButtonOf(f.get(), u"Cancel");
  EXPECT_LT(luminance(at(cancel, 4, cancel->Height() / 2)), 100u);
}

// ---- keys -----------------------------------------------------------------------------------

TEST_F(MsgDialogTest, CtrlCCopiesTheDialogAsTextWithoutAccelerators) {
  std::unique_ptr<TMessageForm> f(
      CreateStyledMessageDialog(u"Proceed", mtConfirmation, TMsgDlgButtons{mbOK, mbAbort}));
  f->Show();
  Pump();
  Clipboard().SetAsText(u"before");
  KeyWith(VK_CONTROL, 'C');
  const String line = u"---------------------------\r\n";
  EXPECT_EQ(Clipboard().AsText(), line + u"Confirm\r\n" + line + u"Proceed\r\n" + line +
                                       u"OK   Abort   \r\n" + line);
  // C without Ctrl, or with Shift as well, copies nothing.
  Clipboard().SetAsText(u"before");
  Headless().InjectKey(VK_SHIFT, true);
  KeyWith(VK_CONTROL, 'C');
  Headless().InjectKey(VK_SHIFT, false);
  Key('C');
  EXPECT_EQ(Clipboard().AsText(), u"before");
}

TEST_F(MsgDialogTest, ABusyClipboardIsReportedAndLeftClosedAndTheDialogGoesOn) {
  std::unique_ptr<TMessageForm> f = ShowConfirmationOverKeptText();
  CatchReportedExceptions();
  ASSERT_TRUE(OpenClipboard(nullptr));  // another window holds it
  KeyWith(VK_CONTROL, 'C');
  EXPECT_EQ(Reported.Message, u"Cannot open clipboard: Access is denied.");
  CloseClipboard();
  // Nothing of ours holds it open and nothing on it changed; a second try works.
  ASSERT_TRUE(OpenClipboard(nullptr));
  CloseClipboard();
  EXPECT_EQ(Clipboard().AsText(), u"kept");
  KeyWith(VK_CONTROL, 'C');
  EXPECT_NE(Clipboard().AsText(), u"kept");
  ASSERT_TRUE(OpenClipboard(nullptr));
  CloseClipboard();
  // Enter still presses the default button.
  Key(VK_RETURN);
  EXPECT_EQ(f->ModalResult(), mrOk);
}

// The desktop refusing the copied text: the host's error is shown, the clipboard is closed and
// keeps its text, and the dialog goes on (a second Ctrl+C copies, Enter closes it).
TEST_F(MsgDialogTest, ARefusedCopyIsReportedAndTheClipboardClosed) {
  std::unique_ptr<TMessageForm> f = ShowConfirmationOverKeptText();
  CatchReportedExceptions();
  Headless().FailNextClipboardWrite();
  KeyWith(VK_CONTROL, 'C');
  EXPECT_EQ(Reported.Message, u"Cannot set clipboard data: Access is denied.");
  ASSERT_TRUE(OpenClipboard(nullptr));  // nothing holds it open
  CloseClipboard();
  EXPECT_EQ(Clipboard().AsText(), u"kept");
  KeyWith(VK_CONTROL, 'C');
  EXPECT_NE(Clipboard().AsText().find(u"Proceed"), String::npos);
  Key(VK_RETURN);
  EXPECT_EQ(f->ModalResult(), mrOk);
}

// ---- modal runs -----------------------------------------------------------------------------

// Acts on the dialog once its modal loop runs: records its class, then presses a key.
struct TModalScript {
  static inline WORD KeyToPress = VK_RETURN;
  static inline bool SawLibraryDialog = false;
  static inline int FormsWhileOpen = 0;
  static inline int HelpContext = -1;
  static void Tick(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    TCustomForm* active = Screen->ActiveForm();
    SawLibraryDialog = dynamic_cast<TMessageForm*>(active) != nullptr;
    FormsWhileOpen = Screen->FormCount();
    if (active) HelpContext = active->HelpContext();
    Headless().InjectKey(KeyToPress, true);
    Headless().InjectKey(KeyToPress, false);
  }
  static int Run(WORD key, TMsgDlgType type, TMsgDlgButtons buttons) {
    KeyToPress = key;
    SawLibraryDialog = false;
    FormsWhileOpen = 0;
    HelpContext = -1;
    SetTimer(nullptr, 0, 50, &Tick);
    return kxMessageDlg(u"Proceed?", type, buttons, 77);
  }
};

TEST_F(MsgDialogTest, ModalRunsAnswerEnterAndEscapeAndFreeTheDialog) {
  TStyleManager::SetStyle(u"Glow");
  TForm* owner = NewForm(100, 100, 300, 200);
  Pump();
  const int before = Screen->FormCount();
  EXPECT_EQ(TModalScript::Run(VK_RETURN, mtConfirmation, TMsgDlgButtons{mbYes, mbNo}), mrYes);
  EXPECT_TRUE(TModalScript::SawLibraryDialog);
  EXPECT_EQ(TModalScript::FormsWhileOpen, before + 1);
  EXPECT_EQ(TModalScript::HelpContext, 77);
  EXPECT_EQ(Screen->FormCount(), before);
  // Escape answers with the cancel button, here No.
  EXPECT_EQ(TModalScript::Run(VK_ESCAPE, mtConfirmation, TMsgDlgButtons{mbYes, mbNo}), mrNo);
  EXPECT_EQ(Screen->FormCount(), before);
  EXPECT_TRUE(owner->Enabled());
}

TEST_F(MsgDialogTest, WithoutAnActiveFormTheApplicationsStyleDecides) {
  // No form at all: a custom style still gives the library's dialog.
  ASSERT_EQ(Screen->ActiveForm(), nullptr);
  TStyleManager::SetStyle(u"Glow");
  EXPECT_EQ(TModalScript::Run(VK_RETURN, mtWarning, TMsgDlgButtons{mbOK}), mrOk);
  EXPECT_TRUE(TModalScript::SawLibraryDialog);
  // Without a custom style the host's dialog answers, with the same help context.
  TStyleManager::SetStyle(u"Windows");
  EXPECT_EQ(TModalScript::Run(VK_RETURN, mtWarning, TMsgDlgButtons{mbOK}), mrOk);
  EXPECT_FALSE(TModalScript::SawLibraryDialog);
  EXPECT_EQ(TModalScript::HelpContext, 77);
  EXPECT_EQ(Screen->FormCount(), 0);
}

TEST_F(MsgDialogTest, ADialogWhoseModalRunRaisesIsFreedToo) {
  TStyleManager::SetStyle(u"Glow");
  struct TThrower : TObject {
    void OnMsg(MSG& m, bool&) {
      if (m.message == WM_KEYDOWN) throw std::runtime_error("broken handler");
    }
    void Rethrow(TObject*, const std::exception& e) { throw std::runtime_error(e.what()); }
  } thrower;
  Application->OnMessage = TMessageEvent(&thrower, &TThrower::OnMsg);
  Application->OnException = TExceptionEvent(&thrower, &TThrower::Rethrow);
  EXPECT_THROW(TModalScript::Run(VK_RETURN, mtWarning, TMsgDlgButtons{mbOK}), std::runtime_error);
  EXPECT_TRUE(TModalScript::SawLibraryDialog);
  EXPECT_EQ(Screen->FormCount(), 0);
  Application->OnMessage = nullptr;
  Application->OnException = nullptr;
}

// ---- help -------------------------------------------------------------------------------------

TEST_F(MsgDialogTest, HelpRequestsReachTheApplicationWithTheDialogsContext) {
  struct THelp : TObject {
    std::vector<std::pair<int, NativeInt>> Calls;
    bool OnHelp(Word command, NativeInt data, bool& callHelp) {
      Calls.push_back({command, data});
      callHelp = false;
      return true;
    }
  } help;
  Application->OnHelp = THelpEvent(&help, &THelp::OnHelp);
  std::unique_ptr<TMessageForm> f(
      CreateStyledMessageDialog(u"Proceed", mtConfirmation, TMsgDlgButtons{mbOK, mbHelp}));
  f->SetHelpContext(42);
  f->Show();
  Pump();
  Key(VK_F1);  // the focus is on OK: the request climbs to the form
  ClickOn(ButtonOf(f.get(), u"Help"));
  SendMessageW(f->Handle(), WM_SYSCOMMAND, SC_CONTEXTHELP, 0);
  ASSERT_EQ(help.Calls.size(), 3u);
  for (auto& c : help.Calls) {
    EXPECT_EQ(c.first, HELP_CONTEXT);
    EXPECT_EQ(c.second, 42);
  }
  // The Help button does not close the dialog; a form without a context asks nothing.
  EXPECT_EQ(f->ModalResult(), mrNone);
  f->SetHelpContext(0);
  Key(VK_F1);
  EXPECT_EQ(help.Calls.size(), 3u);
  // The host's dialog has the same Help button.
  f.reset();
  std::unique_ptr<TForm> h(CreateMessageDialog(u"Host", mtWarning, TMsgDlgButtons{mbOK, mbHelp}));
  h->SetHelpContext(9);
  h->Show();
  Pump();
  ClickOn(ButtonOf(h.get(), u"Help"));
  ASSERT_EQ(help.Calls.size(), 4u);
  EXPECT_EQ(help.Calls[3].second, 9);
  EXPECT_TRUE(Application->HelpContext(5));
  Application->OnHelp = nullptr;
  EXPECT_FALSE(Application->HelpContext(5));  // no handler, no viewer
}

}  // namespace
}  // namespace vcl::formstest
