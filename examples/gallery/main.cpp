// gallery: every control of the Kexora library and the host's standard controls, on pages
// grouped as a user looks for them, with the application style, the page's own style and the
// density switchable live and a property grid of the selected control.
//
//   gallery [--style NAME] [--pages-dir DIR]        a real window until it is closed
//   gallery --shoot DIR [--dpi N] [--styles A,B]    every page rendered on the virtual screen
//           [--density N]                           (N dpi) in each style (default: a light and
//                                                   a dark one) to DIR/gallery-*.png; --density
//                                                   switches the window to N dpi first, as the
//                                                   tool bar's Density box does
//
// --pages-dir reads the pages' window descriptions (ListsPage.dfm, PagerPage.dfm) from DIR
// instead of the copies built into the program, to try a changed description.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "GalleryForm.h"
#include "GalleryPages.h"
#include "kexora/kexora.h"

using namespace vcl;

namespace {

// "Lists, combos and trees" -> "lists-combos-and-trees": a page's title as a file name.
std::string Slug(StringView title) {
  std::string out;
  for (char c : StringToUtf8(title)) {
    if (std::isalnum(static_cast<unsigned char>(c))) out += static_cast<char>(std::tolower(c));
    else if (!out.empty() && out.back() != '-') out += '-';
  }
  while (!out.empty() && out.back() == '-') out.pop_back();
  return out;
}

// Renders every page in every style to `dir`; returns the number of pictures written.
int Shoot(gallery::TGalleryForm* form, const std::string& dir, const std::vector<std::string>& styles) {
  std::filesystem::create_directories(dir);
  form->Show();
  int written = 0;
  for (const std::string& style : styles) {
    if (!TStyleManager::Style(Utf8ToString(style))) throw Exception("no style named '" + style + "'");
    form->SetApplicationStyle(Utf8ToString(style));
    for (int i = 0; i < form->PageCount(); ++i) {
      form->ShowPage(i);
      SettleHeadless();
      char name[32];
      std::snprintf(name, sizeof name, "-%d-%02d-", form->PixelsPerInch(), i + 1);
      std::string file = style;
      for (char& c : file) c = c == ' ' ? '-' : c;
      const std::string path = dir + "/gallery-" + file + name + Slug(gallery::Pages()[i].Title) + ".png";
      SaveWindowPng(form, path);
      std::printf("%s\n", path.c_str());
      ++written;
    }
  }
  return written;
}

}  // namespace

int main(int argc, char** argv) try {
  std::string style = "Glow", shoot, pagesDir;
  std::vector<std::string> styles = {"Windows10", "Windows10 Dark"};
  int dpi = 96, density = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&] { return i + 1 < argc ? std::string(argv[++i]) : throw Exception(a + " needs a value"); };
    if (a == "--style") style = value();
    else if (a == "--shoot") shoot = value();
    else if (a == "--pages-dir") pagesDir = value();
    else if (a == "--dpi") dpi = std::stoi(value());
    else if (a == "--density") density = std::stoi(value());
    else if (a == "--styles") {
      styles.clear();
      const std::string list = value();
      for (size_t from = 0, to; from <= list.size(); from = to + 1) {
        to = std::min(list.find(',', from), list.size());
        if (to > from) styles.push_back(list.substr(from, to - from));
      }
    } else if (a == "--version") return std::printf("gallery on Kexora %s\n", KX_VERSION_STRING), 0;
    else throw Exception("unknown option '" + a + "' (see the head of examples/gallery/main.cpp)");
  }
  if (!shoot.empty()) UseHeadlessScreen(dpi);  // the virtual screen, whatever the environment says

  kx::TkxLibrary library;  // the host's and the library's units, in order
  gallery::RegisterPageDescriptions(pagesDir.c_str());
  Application->Initialize();
  TStyleManager::TrySetStyle(Utf8ToString(style), true);  // reported; the active style stays
  auto* form = Application->CreateForm<gallery::TGalleryForm>();

  if (shoot.empty()) {
    Application->Run();
    return 0;
  }
  if (density > 0) form->SetDensity(density);
  return Shoot(form, shoot, styles) > 0 ? 0 : 1;
} catch (const std::exception& e) {
  std::fprintf(stderr, "gallery: %s\n", e.what());
  return 1;
}
