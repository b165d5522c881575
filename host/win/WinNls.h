// National-language facts of the emulated system: the system default language as a language
// identifier (primary language in the low 10 bits, sub-language above), derived from the
// environment's locale (LC_ALL, LC_MESSAGES, LANG: "zh_CN.UTF-8" gives 0x0804) and settable for
// tests.
#pragma once
#include <string_view>

#include "host/win/WinTypes.h"

namespace vcl {

using LANGID = WORD;

constexpr WORD LANG_NEUTRAL = 0x00;
constexpr WORD LANG_CHINESE = 0x04;
constexpr WORD LANG_GERMAN = 0x07;
constexpr WORD LANG_ENGLISH = 0x09;
constexpr WORD LANG_FRENCH = 0x0C;
constexpr WORD LANG_JAPANESE = 0x11;
constexpr WORD SUBLANG_DEFAULT = 0x01;

constexpr LANGID MAKELANGID(WORD primary, WORD sub) { return LANGID((sub << 10) | primary); }
constexpr WORD PRIMARYLANGID(LANGID id) { return WORD(id & 0x3FF); }
constexpr WORD SUBLANGID(LANGID id) { return WORD(id >> 10); }

// The language identifier of a locale name ("zh_CN.UTF-8", "de-DE", "en"): the language part
// decides the primary language, the region the sub-language where it is known. "C", "POSIX"
// and "" give English (United States); an unknown language gives LANG_NEUTRAL with
// SUBLANG_DEFAULT.
LANGID LangIdFromLocaleName(std::string_view name);

// The system default language: the one set for tests, else the environment locale's.
LANGID GetSystemDefaultLangID();
// Fixes the answer of GetSystemDefaultLangID; 0 returns to the environment's locale.
void SetSystemDefaultLangID(LANGID id);

}  // namespace vcl
