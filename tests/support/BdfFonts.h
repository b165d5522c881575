// A bitmap-only font family for tests: BDF files written into a fresh folder, which fontconfig
// is told to accept (the system's rules may reject bitmap fonts; the acceptance covers this
// family name only), each added with AddFontResourceExW.
#pragma once
#include <fontconfig/fontconfig.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/gdi/FontEnum.h"

namespace kxtest {

struct TBdfStrike {
  int PixelSize;
  int Ascent, Descent;
  bool Bold = false;
};

class TBdfFamily {
 public:
  // A new folder under the system's temporary folder, its family accepted by fontconfig.
  explicit TBdfFamily(const char* family) : Family(family) {
    char templ[] = "/tmp/kxbdfXXXXXX";
    Dir = mkdtemp(templ) ? templ : "";
    const std::string rule = "<?xml version=\"1.0\"?><fontconfig><selectfont><acceptfont><pattern><patelt name=\"family\"><string>" + Family +
                             "</string></patelt></pattern></acceptfont></selectfont></fontconfig>";
    FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(rule.c_str()), FcTrue);
  }

  // The folder goes; fontconfig and the font map keep what they read.
  ~TBdfFamily() {
    std::error_code ignored;
    if (!Dir.empty()) std::filesystem::remove_all(Dir, ignored);
  }
  TBdfFamily(const TBdfFamily&) = delete;
  TBdfFamily& operator=(const TBdfFamily&) = delete;

  // Writes one strike as its own file (a space and a filled "A") and answers its path.
  std::string Write(const TBdfStrike& s, const std::string& dir = {}) const {
    const int h = s.Ascent + s.Descent;
    const std::string weight = s.Bold ? "Bold" : "Medium";
    const std::string path = (dir.empty() ? Dir : dir) + "/" + Family + "-" + weight + "-" +
                             std::to_string(s.PixelSize) + ".bdf";
    std::ofstream f(path);
    f << "STARTFONT 2.1\nFONT -kx-" << Family << "-" << weight << "-R-Normal--" << s.PixelSize << "-"
      << s.PixelSize * 10 << "-96-96-C-80-ISO10646-1\nSIZE " << s.PixelSize << " 96 96\n"
      << "FONTBOUNDINGBOX 8 " << h << " 0 " << -s.Descent << "\nSTARTPROPERTIES 10\nFAMILY_NAME \"" << Family
      << "\"\nWEIGHT_NAME \"" << weight << "\"\nSLANT \"R\"\nPIXEL_SIZE " << s.PixelSize
      << "\nPOINT_SIZE " << s.PixelSize * 10 << "\nFONT_ASCENT " << s.Ascent << "\nFONT_DESCENT " << s.Descent
      << "\nSPACING \"C\"\nCHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\nENDPROPERTIES\nCHARS 2\n";
    for (int c : {32, 65}) {
      f << "STARTCHAR c" << c << "\nENCODING " << c << "\nSWIDTH 500 0\nDWIDTH 8 0\nBBX 8 " << h << " 0 "
        << -s.Descent << "\nBITMAP\n";
      for (int y = 0; y < h; ++y) f << (c == 32 ? "00" : "FF") << "\n";
      f << "ENDCHAR\n";
    }
    f << "ENDFONT\n";
    return path;
  }

  // Writes a strike and adds it; answers AddFontResourceExW's count.
  int Add(const TBdfStrike& s) const {
    const std::string path = Write(s);
    const vcl::String name(path.begin(), path.end());
    return vcl::AddFontResourceExW(name.c_str(), vcl::FR_PRIVATE, nullptr);
  }

  std::string Family;
  std::string Dir;
};

}  // namespace kxtest
