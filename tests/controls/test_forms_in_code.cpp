// Applications written in code: a lambda bound to a library button and run by real input, and
// a form built in code that shows exactly what the same form read from its description shows.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "controls/kxButtons.h"
#include "controls/kxCustomControl.h"
#include "controls/kxLabels.h"
#include "controls/kxPanels.h"
#include "host/classes/Filer.h"
#include "host/vcl/Headless.h"
#include "tests/vcl/FormsTest.h"

namespace vcl::formstest {
namespace {

using namespace kx;

// Builds forms and controls in code on the FormsTest fixture, with the kx control classes
// registered after the base set-up. One test binds a capturing lambda to a library button's click
// through a TNotifyEvent tied to a label, clicks the button with real input, then frees the label
// and checks that the handler is gone. The other reads a form from its text description, saves its
// picture and frees it, then builds the same form with setters and compares the two PNG files byte
// for byte.
class FormsInCode : public FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    // Runs after the base set-up so the description reader can find the kx panel, label and button
    // classes by the names the text gives.
    RegisterKxControlClasses();
  }
  // The form's picture as the PNG helper writes it.
  static std::string Picture(TForm* form, const char* name) {
    form->Show();
    // Showing and then waiting lets the form paint before the picture is saved, so it holds the
    // drawn controls rather than a blank window.
    Wait(400);
    const std::string path = ::testing::TempDir() + name;
    SaveWindowPng(form, path);
    std::ifstream in(path, std::ios::binary);
    // Returns the whole file as raw bytes. An unreadable or missing file gives an empty string,
    // which the size check then rejects.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

TEST_F(FormsInCode, ALambdaOnALibraryButtonRunsOnARealClickUntilItsOwnerGoes) {
  TForm* f = NewForm();
  auto* label = Add<TkxLabel>(f, 10, 10, 200, 20, u"Waiting");
  auto* button = Add<TkxButton>(f, 10, 50, 120, 30, u"Greet");
  int clicks = 0;
  TObject* sender = nullptr;
  // The event's first argument ties the handler to the label, not to the button. The second half
  // of the test relies on this: freeing the label has to drop the handler.
  button->SetOnClick(TNotifyEvent(label, [label, &clicks, &sender](TObject* s) {
    ++clicks;
    sender = s;
    label->SetCaption(u"Hello, world.");
  }));
  f->Show();
  Pump();
  ClickOn(button);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(sender, button);
  EXPECT_EQ(label->Caption(), u"Hello, world.");
  // The label the handler is bound to is freed: the handler is not run any more.
  delete label;
  ClickOn(button);
  EXPECT_EQ(clicks, 1);
  // An event with no handler converts to false.
  EXPECT_FALSE(button->OnClick());
}

TEST_F(FormsInCode, AFormBuiltInCodeShowsWhatItsDescriptionShows) {
  // The form has no owner, so the delete below frees it together with the controls the description
  // creates on it.
  auto* read = new TForm(nullptr);
  ReadComponentFromText(u"object Greeter: TForm\n"
                        u"  Left = 100\n  Top = 100\n  Caption = 'Greeter'\n"
                        u"  ClientWidth = 320\n  ClientHeight = 180\n  Position = poDesigned\n"
                        u"  object Bar: TkxPanel\n    Align = alTop\n    Height = 40\n"
                        u"    Caption = 'Tools'\n    StyleKind = kxpsToolBar\n  end\n"
                        u"  object Greeting: TkxLabel\n    Left = 12\n    Top = 56\n"
                        u"    Width = 200\n    Height = 20\n    Caption = 'Hello'\n  end\n"
                        u"  object Shout: TCheckBox\n    Left = 12\n    Top = 84\n"
                        u"    Width = 120\n    Height = 20\n    Caption = 'Shout'\n    Checked = True\n  end\n"
                        u"  object Greet: TkxButton\n    Left = 196\n    Top = 136\n"
                        u"    Width = 112\n    Height = 32\n    Anchors = [akRight, akBottom]\n"
                        u"    Caption = 'Greet'\n  end\n"
                        u"end\n",
                        read);
  const std::string fromDescription = Picture(read, "form-read.png");
  delete read;

  // Each property of the description is set in the same order, including the names, so both forms
  // should paint the same way.
  auto* made = new TForm(nullptr);
  made->SetName(u"Greeter");
  made->SetLeft(100);
  made->SetTop(100);
  made->SetCaption(u"Greeter");
  made->SetClientWidth(320);
  made->SetClientHeight(180);
  made->SetPosition(poDesigned);
  // The panel is made with new rather than Add, so it needs an explicit parent before it can be
  // shown.
  auto* bar = new TkxPanel(made);
  bar->SetName(u"Bar");
  bar->SetParent(made);
  bar->SetAlign(alTop);
  bar->SetHeight(40);
  bar->SetCaption(u"Tools");
  bar->SetStyleKind(kxpsToolBar);
  auto* greeting = Add<TkxLabel>(made, 12, 56, 200, 20, u"Hello");
  greeting->SetName(u"Greeting");
  auto* shout = Add<TCheckBox>(made, 12, 84, 120, 20, u"Shout");
  shout->SetName(u"Shout");
  shout->SetChecked(true);
  auto* greet = Add<TkxButton>(made, 196, 136, 112, 32, u"Greet");
  greet->SetName(u"Greet");
  greet->SetAnchors(TAnchors{akRight, akBottom});
  const std::string fromCode = Picture(made, "form-made.png");

  // Without this guard, two empty pictures would pass the equality check below.
  ASSERT_GT(fromDescription.size(), 1000u) << "no picture of the form read";
  // Both files stay in the temporary folder so a failure can be inspected by eye.
  EXPECT_TRUE(fromCode == fromDescription) << "the two pictures differ: compare "
                                           << ::testing::TempDir() << "form-read.png and form-made.png";
}

}  // namespace
}  // namespace vcl::formstest
