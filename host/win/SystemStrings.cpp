// The language tables of the system modules' strings: parsing, the embedded tables, the
// locale and the lookup.
#include "host/win/SystemStrings.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "host/rtl/Resources.h"
#include "host/rtl/SysUtils.h"

namespace vcl {

namespace {

// This is the resource type of the embedded tables; each resource is named by its language.
constexpr StringView kResourceType = u"KXSTRINGS";
constexpr StringView kFallbackLanguage = u"en";

// This is process-wide state: the tables keyed by language, whether the embedded ones were read,
// and an optional locale override.
struct TStrings {
  std::map<String, TSystemStringTable> Tables;
  bool EmbeddedLoaded = false;
  std::optional<String> Locale;  // set by SetSystemLocale
};

TStrings& Strings() {
  static TStrings s;
  return s;
}

// Only trailing characters include '\r', which strips the CR of CRLF line endings. Leading
// characters removed are spaces and tabs only.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

// Only A to Z are lowered, so "USER32.DLL" becomes "user32.dll" and other characters stay as they
// are.
String LowerAscii(StringView s) {
  String r(s);
  for (Char& c : r)
    if (c >= u'A' && c <= u'Z') c = Char(c + 32);
  return r;
}

// The flag is set before the loop, so a table that fails to parse (a throw) is not tried again on
// later calls. emplace keeps any table of the same name that is already present.
void LoadEmbedded() {
  TStrings& s = Strings();
  if (s.EmbeddedLoaded) return;
  s.EmbeddedLoaded = true;
  for (const String& name : ResourceNames(kResourceType)) {
    ResourceData res{};
    // A listed name whose resource is not found is skipped.
    if (!FindResource(kResourceType, name, res)) continue;
    std::string_view text(reinterpret_cast<const char*>(res.Data), res.Size);
    s.Tables.emplace(name, ParseSystemStrings(text, name));
  }
}

// "de_AT.UTF-8@euro" -> "de_AT"; "C" and "POSIX" -> "".
String LocaleName(StringView locale) {
  // When neither '.' nor '@' occurs, npos makes substr keep the whole string.
  size_t end = locale.find_first_of(u".@");
  String name(locale.substr(0, end));
  if (name == u"C" || name == u"POSIX") return {};
  return name;
}

}  // namespace

TSystemStringTable ParseSystemStrings(std::string_view text, StringView source) {
  TSystemStringTable table;
  String module;
  int lineNo = 0;
  // The exception text reads "<source>, line <n>: <what>", where n counts every line, including
  // blank and comment lines.
  auto fail = [&](const char* what) {
    throw EConvertError(String(source) + u", line " + Utf8ToString(std::to_string(lineNo)) + u": " +
                        Utf8ToString(what));
  };
  // A byte-order mark at the start is not part of the first line.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  while (!text.empty()) {
    ++lineNo;
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    // A last line without a '\n' is consumed whole, which ends the loop.
    text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    std::string_view t = Trim(line);
    if (t.empty() || t.front() == '#') continue;
    if (t.front() == '[') {
      // "[]" is rejected here. "[ ]" passes, but its name trims to empty, so the strings after it
      // fail as before any module.
      if (t.back() != ']' || t.size() < 3) fail("a module name in brackets was expected");
      // Module names are lowered, and FindSystemString lowers its argument too, which makes module
      // lookups case-insensitive.
      module = LowerAscii(Utf8ToString(Trim(t.substr(1, t.size() - 2))));
      continue;
    }
    if (module.empty()) fail("a string before any [module] line");
    size_t i = 0;
    unsigned long id = 0;
    // The limit is checked after each digit, so id cannot overflow. "65536 X" fails at its fifth
    // digit.
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
      id = id * 10 + unsigned(t[i] - '0');
      if (id > 0xFFFF) fail("the string id is above 65535");
      ++i;
    }
    // At least one digit, then a space, must come first: "800OK", "OK" and a bare "800" all fail.
    // Any further leading spaces belong to the text.
    if (i == 0 || i >= t.size() || t[i] != ' ') fail("\"<id> <text>\" was expected");
    String value = Utf8ToString(t.substr(i + 1));
    if (value.empty()) fail("the string is empty");
    // A repeated id in the same module replaces the earlier text.
    table[module][UINT(id)] = std::move(value);
  }
  return table;
}

// The embedded tables are read first, so the registered table is not lost among them. It replaces
// the language's whole table rather than merging into it.
void RegisterSystemStrings(StringView language, const TSystemStringTable& table) {
  LoadEmbedded();
  Strings().Tables[String(language)] = table;
}

std::vector<String> SystemStringLanguages() {
  LoadEmbedded();
  std::vector<String> r;
  // std::map keeps its keys ordered, so the names come out sorted.
  for (const auto& [name, table] : Strings().Tables) r.push_back(name);
  return r;
}

const TSystemStringTable* SystemStringTable(StringView language) {
  LoadEmbedded();
  auto& tables = Strings().Tables;
  auto it = tables.find(String(language));
  // The pointer points into the map and stays valid until ResetSystemStrings clears it.
  return it == tables.end() ? nullptr : &it->second;
}

String SystemLocale() {
  if (Strings().Locale) return *Strings().Locale;
  // The environment is read on every call and not cached. A set but empty variable, such as
  // LANG="", passes on to the next one.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) return Utf8ToString(v);
  }
  return {};
}

void SetSystemLocale(StringView locale) {
  if (locale.empty()) Strings().Locale.reset();
  else Strings().Locale = String(locale);
}

String SystemStringsLanguage() {
  String name = LocaleName(SystemLocale());
  if (!name.empty()) {
    if (SystemStringTable(name)) return name;
    // A name without '_' makes this the same name again. An empty name (from "C" or "POSIX") has
    // already skipped to English.
    String language = name.substr(0, name.find(u'_'));
    if (SystemStringTable(language)) return language;
  }
  return String(kFallbackLanguage);
}

const String* FindSystemString(StringView module, UINT id) {
  // The language is chosen again on each lookup, so a locale change takes effect at once.
  const TSystemStringTable* table = SystemStringTable(SystemStringsLanguage());
  if (!table) return nullptr;
  auto m = table->find(LowerAscii(module));
  if (m == table->end()) return nullptr;
  auto s = m->second.find(id);
  return s == m->second.end() ? nullptr : &s->second;
}

// These texts are fixed English and do not come from the language tables.
String SysErrorMessage(UINT error) {
  switch (error) {
    case 0: return u"The operation completed successfully.";
    case 5: return u"Access is denied.";
    case 6: return u"The handle is invalid.";
    case 8: return u"Not enough memory resources are available to process this command.";
    case 87: return u"The parameter is incorrect.";
    case 126: return u"The specified module could not be found.";
    case 127: return u"The specified procedure could not be found.";
    case 1418: return u"Thread does not have a clipboard open.";
    case 1814: return u"The specified resource name cannot be found in the image file.";
    default: return u"System error " + Utf8ToString(std::to_string(error)) + u".";
  }
}

// The next lookup reads the embedded tables again.
void ResetSystemStrings() {
  TStrings& s = Strings();
  s.Tables.clear();
  s.EmbeddedLoaded = false;
  s.Locale.reset();
}

}  // namespace vcl
