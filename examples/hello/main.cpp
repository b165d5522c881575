// hello: a small application on the Kexora library. Its one window is read from the window
// description HelloForm.dfm at start (a tool-bar panel with a glowing title, a greeting label,
// a check box and a button); the button's handler, a lambda, changes the greeting.
//
//   hello [--style NAME] [--form FILE]               a real window until it is closed
//   hello --headless OUT.png [--greet] [--dpi N] ...  rendered on the virtual screen to PNG,
//                                                     after pressing the button with --greet
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kexora/kexora.h"

using namespace vcl;

// The form class the description names; its handlers are bound in code below.
class THelloForm : public TForm {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }
  using TForm::TForm;
};
const TClass THelloForm::Class = TClass::Define<THelloForm, TForm>(u"THelloForm");

int main(int argc, char** argv) try {
  std::string style = "Glow", form = HELLO_FORM_FILE, headless;
  bool greet = false;
  int dpi = 96;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&] { return i + 1 < argc ? std::string(argv[++i]) : throw Exception(a + " needs a value"); };
    if (a == "--style") style = value();
    else if (a == "--form") form = value();
    else if (a == "--headless") headless = value();
    else if (a == "--greet") greet = true;
    else if (a == "--dpi") dpi = std::stoi(value());
    else if (a == "--version") return std::printf("hello on Kexora %s\n", KX_VERSION_STRING), 0;
    else throw Exception("unknown option '" + a + "'");
  }
  if (!headless.empty()) UseHeadlessScreen(dpi);  // the virtual screen, whatever the environment says

  kx::TkxLibrary library;  // the host's and the library's units, in order
  std::ifstream in(form, std::ios::binary);
  const std::vector<Byte> description{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (description.empty()) throw Exception(form + ": cannot read the window description");
  RegisterResource("RCDATA", "THELLOFORM", description.data(), description.size());
  Application->Initialize();
  TStyleManager::TrySetStyle(Utf8ToString(style), true);  // reported; the active style stays
  auto* hello = Application->CreateForm<THelloForm>();

  auto* button = hello->Find<TButton>(u"GreetButton");
  button->SetOnClick([hello](TObject*) {
    const bool shout = hello->Find<TCheckBox>(u"ShoutCheckBox")->Checked();
    hello->Find<kx::TkxLabel>(u"GreetingLabel")->SetCaption(shout ? u"HELLO, WORLD!" : u"Hello, world.");
  });

  if (headless.empty()) {
    Application->Run();
    return 0;
  }
  hello->Show();
  SettleHeadless();
  if (greet) {
    button->Click();
    SettleHeadless();
  }
  SaveWindowPng(hello, headless);
  return 0;
} catch (const std::exception& e) {
  std::fprintf(stderr, "hello: %s\n", e.what());
  return 1;
}
