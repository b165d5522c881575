// The host's message dialog: its buttons, default and cancel buttons, layout, and the modal
// result through real keys and clicks.
#include "tests/vcl/FormsTest.h"

#include "host/vcl/Dialogs.h"
#include "host/vcl/StdCtrls.h"

namespace vcl::formstest {

namespace {

class MessageDialog : public FormsTest {
 protected:
  // Buttons are looked up by component name, such as Yes, No, Cancel or OK. The result is null if
  // nothing has that name or it is not a TButton.
  static TButton* ButtonOf(TForm* f, StringView name) {
    return dynamic_cast<TButton*>(f->FindComponent(name));
  }
  // Presses the key once the dialog runs, and notes the dialog's title.
  static void KeyWhenShown(WORD vk) {
    // The key is kept in a static because the timer callback is a captureless lambda and cannot
    // hold vk. Each call overwrites it, so only one press can be waiting at a time.
    static WORD key;
    key = vk;
    // MessageDlgPosHelp blocks in its modal loop, so the press has to come from a thread timer
    // (null window) that fires inside that loop about 50 ms later.
    SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
      // The timer is killed on its first tick so the key is sent only once.
      KillTimer(nullptr, id);
      // The active form at that moment is the dialog; if there is none, "(none)" is recorded.
      TCustomForm* box = Screen->ActiveForm();
      Shown = box ? box->Caption() : u"(none)";
      // Injecting a press followed by a release makes one full keystroke.
      Headless().InjectKey(key, true);
      Headless().InjectKey(key, false);
    });
  }
  // This is written by the timer callback and read by the test after the dialog returns.
  static inline String Shown;
};

}  // namespace

// The buttons are passed as Cancel, No, Yes but must be laid out Yes, No, Cancel, all on one row.
TEST_F(MessageDialog, ButtonsInHostOrderWithTheirDefaultAndCancel) {
  std::unique_ptr<TForm> f(CreateMessageDialog(u"Save the changes?", mtConfirmation,
                                               TMsgDlgButtons{mbCancel, mbNo, mbYes}));
  EXPECT_EQ(f->Caption(), u"Confirm");
  TButton* yes = ButtonOf(f.get(), u"Yes");
  TButton* no = ButtonOf(f.get(), u"No");
  TButton* cancel = ButtonOf(f.get(), u"Cancel");
  ASSERT_TRUE(yes && no && cancel);
  EXPECT_EQ(yes->Caption(), u"&Yes");
  EXPECT_EQ(no->ModalResult(), mrNo);
  EXPECT_TRUE(yes->Default());
  EXPECT_TRUE(cancel->Cancel());
  EXPECT_FALSE(no->Cancel());
  EXPECT_LT(yes->Left(), no->Left());
  EXPECT_LT(no->Left(), cancel->Left());
  EXPECT_EQ(yes->Top(), cancel->Top());
  EXPECT_NE(f->FindComponent(u"Image"), nullptr);

  // Abort and Ignore alone: no default (Retry is absent) and no cancel button.
  std::unique_ptr<TForm> g(CreateMessageDialog(u"Failed.", mtError, TMsgDlgButtons{mbAbort, mbIgnore}));
  EXPECT_EQ(g->Caption(), u"Error");
  EXPECT_FALSE(ButtonOf(g.get(), u"Abort")->Default() || ButtonOf(g.get(), u"Ignore")->Default());
  EXPECT_FALSE(ButtonOf(g.get(), u"Abort")->Cancel() || ButtonOf(g.get(), u"Ignore")->Cancel());
  // OK alone is both.
  std::unique_ptr<TForm> h(CreateMessageDialog(u"Done.", mtInformation, TMsgDlgButtons{mbOK}));
  EXPECT_TRUE(ButtonOf(h.get(), u"OK")->Default());
  EXPECT_TRUE(ButtonOf(h.get(), u"OK")->Cancel());
  // The helpers give one kind's title, caption, result and icon without building a dialog.
  EXPECT_EQ(MsgDlgTitle(mtWarning), u"Warning");
  EXPECT_EQ(MsgDlgButtonCaption(mbNoToAll), u"N&o to All");
  EXPECT_EQ(MsgDlgButtonResult(mbYesToAll), mrYesToAll);
  EXPECT_EQ(MsgDlgIcon(mtWarning), IDI_WARNING);
}

// Eighty repetitions of "word " make 400 characters, too long for one line at half the screen's
// width.
TEST_F(MessageDialog, LongTextWrapsAtHalfTheScreenAndTheCustomKindHasNoIcon) {
  String longText;
  for (int i = 0; i < 80; ++i) longText += u"word ";
  std::unique_ptr<TForm> f(CreateMessageDialog(longText, mtCustom, TMsgDlgButtons{mbOK}));
  auto* label = dynamic_cast<TLabel*>(f->FindComponent(u"Message"));
  ASSERT_NE(label, nullptr);
  // The wrap width stays within 60 pixels below half the screen.
  EXPECT_LE(label->Width(), Screen->Width() / 2);
  EXPECT_GT(label->Width(), Screen->Width() / 2 - 60);
  // A label taller than two lines of "Wg" shows that the text wrapped.
  EXPECT_GT(label->Height(), 2 * f->Canvas()->TextHeight(u"Wg"));
  EXPECT_EQ(f->FindComponent(u"Image"), nullptr);
  // The text starts at the margin; the buttons lie below it, centred.
  TButton* ok = ButtonOf(f.get(), u"OK");
  EXPECT_LT(label->Left(), 20);
  EXPECT_GT(ok->Top(), label->Top() + label->Height());
  EXPECT_NEAR(ok->Left() + ok->Width() / 2.0, f->ClientWidth() / 2.0, 1.0);
  // Centred on the screen.
  EXPECT_NEAR(f->Left() + f->Width() / 2.0, Screen->Width() / 2.0, 1.0);
}

// Enter takes the default button (Yes) and Escape the cancel button (Cancel); each result comes
// back from the modal loop.
TEST_F(MessageDialog, EnterAndEscapeGiveTheDefaultAndCancelResults) {
  KeyWhenShown(VK_RETURN);
  EXPECT_EQ(MessageDlgPosHelp(u"Proceed?", mtConfirmation, TMsgDlgButtons{mbYes, mbNo, mbCancel}, 0,
                              -1, -1, u""),
            mrYes);
  EXPECT_EQ(Shown, u"Confirm");
  KeyWhenShown(VK_ESCAPE);
  EXPECT_EQ(MessageDlgPosHelp(u"Proceed?", mtConfirmation, TMsgDlgButtons{mbYes, mbNo, mbCancel}, 0,
                              -1, -1, u""),
            mrCancel);
  // In an OK-only dialog, Escape returns mrOk because OK is also the cancel button, even with the
  // dialog placed at 10, 20.
  KeyWhenShown(VK_ESCAPE);
  EXPECT_EQ(MessageDlgPosHelp(u"Careful.", mtWarning, TMsgDlgButtons{mbOK}, 0, 10, 20, u""), mrOk);
  EXPECT_EQ(Shown, u"Warning");
  // Every dialog was freed.
  EXPECT_EQ(Screen->FormCount(), 0);
}

}  // namespace vcl::formstest
