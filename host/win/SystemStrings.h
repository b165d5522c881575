// The string resources of the emulated system modules (user32.dll's message-box button
// captions, compstui.dll's colour dialog title ...) in the language of the user's locale.
//
// Each language has one table; the files resources/strings/<language>.txt are embedded at build
// time (resource type "KXSTRINGS", named by the file's stem: "en", "de", "pt_BR" ...), so adding
// a language is adding a file. The table format:
//   # a comment line
//   [user32.dll]          the module the following strings belong to
//   800 OK                a string id, one space, the text to the end of the line (UTF-8)
//
// The locale comes from LC_ALL, LC_MESSAGES or LANG (the first one set and not empty), like
// "de_AT.UTF-8@euro"; its table is the one named language_TERRITORY ("de_AT") when there is one,
// else the one named by the language alone ("de"), else English ("en"). "C" and "POSIX" are
// English. LoadStringW reads these tables (after any string a test set with SetModuleString).
#pragma once
#include <map>
#include <string_view>
#include <vector>

#include "host/gdi/Types.h"
#include "host/rtl/System.h"

namespace vcl {

using TSystemStringTable = std::map<String, std::map<UINT, String>>;  // module -> id -> text

// Reads a table. Raises EConvertError naming `source` and the line for a line that is not a
// comment, a module or "<id> <text>" (an id of 0 to 65535), or for a string before any module.
TSystemStringTable ParseSystemStrings(std::string_view text, StringView source);

// Adds or replaces the table of a language (as a file of that name would).
void RegisterSystemStrings(StringView language, const TSystemStringTable& table);
// The languages with a table, sorted.
std::vector<String> SystemStringLanguages();
// The table of a language, nullptr when there is none.
const TSystemStringTable* SystemStringTable(StringView language);

// The locale the strings are chosen by: the one set with SetSystemLocale, else the
// environment's. SetSystemLocale(u"") goes back to the environment.
String SystemLocale();
void SetSystemLocale(StringView locale);
// The language whose table applies to the locale (see above).
String SystemStringsLanguage();

// String `id` of a module (a normalised name such as "user32.dll") in the current language,
// nullptr when that language's table does not have it.
const String* FindSystemString(StringView module, UINT id);

// The system's message for an error code (GetLastError), as the system formats it: "Access
// is denied." for ERROR_ACCESS_DENIED; an unknown code gives "System error <code>.".
String SysErrorMessage(UINT error);

// Back to the embedded tables and the environment's locale.
void ResetSystemStrings();

}  // namespace vcl
