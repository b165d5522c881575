// The system default language of the emulated system: derived from the environment's locale,
// or fixed by a test.
#include "host/win/WinNls.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace vcl {

namespace {

// The identifier set by SetSystemDefaultLangID; 0 means none is set, so GetSystemDefaultLangID
// falls back to the environment's locale.
LANGID GFixedLangId = 0;

struct TLanguage {
  const char* Code;  // ISO 639-1
  WORD Primary;
  WORD DefaultSub;  // the sub-language when the region is not listed below
};

// Searched in order by LangIdFromLocaleName: the first entry whose code equals the lowercased
// language part wins. "nb" and "no" share one primary language.
constexpr TLanguage kLanguages[] = {
    {"ar", 0x01, 0x01},         {"bg", 0x02, 0x01},          {"ca", 0x03, 0x01},
    {"zh", LANG_CHINESE, 0x02}, {"cs", 0x05, 0x01},          {"da", 0x06, 0x01},
    {"de", LANG_GERMAN, 0x01},  {"el", 0x08, 0x01},          {"en", LANG_ENGLISH, 0x01},
    {"es", 0x0A, 0x03},         {"fi", 0x0B, 0x01},          {"fr", LANG_FRENCH, 0x01},
    {"he", 0x0D, 0x01},         {"hu", 0x0E, 0x01},          {"is", 0x0F, 0x01},
    {"it", 0x10, 0x01},         {"ja", LANG_JAPANESE, 0x01}, {"ko", 0x12, 0x01},
    {"nl", 0x13, 0x01},         {"nb", 0x14, 0x01},          {"no", 0x14, 0x01},
    {"pl", 0x15, 0x01},         {"pt", 0x16, 0x02},          {"ro", 0x18, 0x01},
    {"ru", 0x19, 0x01},         {"hr", 0x1A, 0x01},          {"sk", 0x1B, 0x01},
    {"sv", 0x1D, 0x01},         {"th", 0x1E, 0x01},          {"tr", 0x1F, 0x01},
    {"uk", 0x22, 0x01},
};

struct TRegion {
  const char* Code;  // language_REGION
  WORD Sub;
};

// Matched against the lowercased language and the uppercased region joined by an underscore, so
// "de-ch" is looked up as "de_CH".
constexpr TRegion kRegions[] = {
    {"zh_TW", 0x01}, {"zh_CN", 0x02}, {"zh_HK", 0x03}, {"zh_SG", 0x04}, {"zh_MO", 0x05},
    {"en_US", 0x01}, {"en_GB", 0x02}, {"en_AU", 0x03}, {"en_CA", 0x04}, {"en_NZ", 0x05},
    {"en_IE", 0x06}, {"de_DE", 0x01}, {"de_CH", 0x02}, {"de_AT", 0x03}, {"fr_FR", 0x01},
    {"fr_BE", 0x02}, {"fr_CA", 0x03}, {"fr_CH", 0x04}, {"pt_BR", 0x01}, {"pt_PT", 0x02},
};

// The first of LC_ALL, LC_MESSAGES and LANG that is set and non-empty wins, in that order. With
// none, "C" is answered, which gives English (United States).
std::string EnvironmentLocale() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) return v;
  }
  return "C";
}

}  // namespace

LANGID LangIdFromLocaleName(std::string_view name) {
  // The language and region, without codeset and modifier: "zh_CN.UTF-8@x" -> "zh", "CN".
  std::string_view base = name.substr(0, name.find_first_of(".@"));
  if (base.empty() || base == "C" || base == "POSIX") return MAKELANGID(LANG_ENGLISH, 0x01);
  // Both "_" and "-" separate the language from the region. With neither, the region stays empty,
  // the key becomes e.g. "en_", no region entry matches, and DefaultSub is used.
  const size_t cut = base.find_first_of("_-");
  std::string language(base.substr(0, cut));
  for (char& c : language) c = char(std::tolower(static_cast<unsigned char>(c)));
  std::string region;
  if (cut != std::string_view::npos)
    for (char c : base.substr(cut + 1)) region += char(std::toupper(static_cast<unsigned char>(c)));
  for (const TLanguage& l : kLanguages) {
    if (language != l.Code) continue;
    const std::string key = language + "_" + region;
    for (const TRegion& r : kRegions)
      if (key == r.Code) return MAKELANGID(l.Primary, r.Sub);
    // A known language whose region is missing or not listed takes its default. For example, "pt"
    // alone gives sub-language 0x02.
    return MAKELANGID(l.Primary, l.DefaultSub);
  }
  return MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT);
}

LANGID GetSystemDefaultLangID() {
  // The environment is read again on every call, so a locale change shows at once unless an
  // identifier is fixed.
  return GFixedLangId ? GFixedLangId : LangIdFromLocaleName(EnvironmentLocale());
}

void SetSystemDefaultLangID(LANGID id) { GFixedLangId = id; }

}  // namespace vcl
