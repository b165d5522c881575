// The emulated system's facts: version, workstation information, themes, composition, and the
// table of optional modules with our own implementations of their functions.
#include "host/win/PlatformFacts.h"

#include <unistd.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "host/rtl/SysUtils.h"
#include "host/win/BufferedPaint.h"
#include "host/win/SystemStrings.h"
#include "host/win/WinUser.h"

namespace vcl {

namespace {

// One exported function of an emulated module. Key is the address of the ProcKey instantiation for
// the function's pointer type, which is distinct for each type, so GetTypedProc can tell whether a
// caller asked with the same signature. Available is switched by SetFunctionAvailable and set back
// to true by ResetPlatformFacts.
struct TFunctionEntry {
  const char* Name;
  FARPROC Proc;
  const void* Key;  // signature identity (detail::ProcKey)
  DWORD MinMajor;   // first version that has it
  DWORD MinMinor;
  bool Available = true;
};

// The HMODULE handed out by LoadLibraryW is the address of this entry. The table holds entries
// through unique_ptr, so an entry never moves while the table exists and its handle stays valid.
// RefCount counts LoadLibraryW calls minus FreeLibrary calls. Strings holds only the strings a
// test set.
struct TModuleEntry {
  String Name;  // lower case, with ".dll"
  DWORD MinMajor = 0;
  DWORD MinMinor = 0;
  bool Available = true;
  int RefCount = 0;
  std::vector<TFunctionEntry> Functions;
  std::map<UINT, String> Strings;
};

// F is deduced from the function pointer, so the recorded key belongs to the function's own exact
// type. The default minimum 0.0 means present on every version, because VersionAtLeast(0, 0) holds
// for any unsigned version.
template <class F>
TFunctionEntry Fn(const char* name, F* proc, DWORD minMajor = 0, DWORD minMinor = 0) {
  return {name, reinterpret_cast<FARPROC>(proc), &detail::ProcKey<F*>, minMajor, minMinor};
}

// The module gate and each function's gate both apply. On XP (5.1), LoadLibraryW("dwmapi") fails
// because dwmapi needs 6.0. uxtheme loads on XP, but only IsThemeActive resolves there, since its
// buffered-paint functions need 6.0. user32's composition-attribute functions need 6.1.
std::vector<std::unique_ptr<TModuleEntry>> MakeModules() {
  std::vector<std::unique_ptr<TModuleEntry>> m;
  auto add = [&](const char16_t* name, DWORD major, DWORD minor,
                 std::vector<TFunctionEntry> functions) {
    auto e = std::make_unique<TModuleEntry>();
    e->Name = name;
    e->MinMajor = major;
    e->MinMinor = minor;
    e->Functions = std::move(functions);
    m.push_back(std::move(e));
  };
  add(u"dwmapi.dll", 6, 0,
      {Fn("DwmIsCompositionEnabled", &DwmIsCompositionEnabled),
       Fn("DwmExtendFrameIntoClientArea", &DwmExtendFrameIntoClientArea),
       Fn("DwmDefWindowProc", &DwmDefWindowProc),
       Fn("DwmSetWindowAttribute", &DwmSetWindowAttribute),
       Fn("DwmGetWindowAttribute", &DwmGetWindowAttribute)});
  add(u"uxtheme.dll", 0, 0,
      {Fn("BeginBufferedAnimation", &BeginBufferedAnimation, 6, 0),
       Fn("EndBufferedAnimation", &EndBufferedAnimation, 6, 0),
       Fn("BufferedPaintRenderAnimation", &BufferedPaintRenderAnimation, 6, 0),
       Fn("BufferedPaintStopAllAnimations", &BufferedPaintStopAllAnimations, 6, 0),
       Fn("BufferedPaintInit", &BufferedPaintInit, 6, 0),
       Fn("BufferedPaintUnInit", &BufferedPaintUnInit, 6, 0),
       Fn("IsThemeActive", &IsThemeActive)});
  add(u"user32.dll", 0, 0,
      {Fn("SetWindowCompositionAttribute", &SetWindowCompositionAttribute, 6, 1),
       Fn("GetWindowCompositionAttribute", &GetWindowCompositionAttribute, 6, 1)});
  add(u"netapi32.dll", 0, 0,
      {Fn("NetWkstaGetInfo", &NetWkstaGetInfo), Fn("NetApiBufferFree", &NetApiBufferFree)});
  // Only string resources (the colour dialog's title).
  add(u"compstui.dll", 0, 0, {});
  return m;
}

// The single instance of all emulated state. Handler ids only grow, so iterating ThemesHandlers
// calls the handlers in the order they were added. NetBuffers owns every block NetWkstaGetInfo
// handed out, keyed by the pointer the caller got, until NetApiBufferFree erases it.
struct TFacts {
  TWindowsVersion Version;
  NET_API_STATUS WkstaStatus = NERR_Success;
  bool ThemesEnabled = true;
  bool Composition = false;
  std::vector<std::unique_ptr<TModuleEntry>> Modules = MakeModules();
  std::map<int, std::function<void(bool)>> ThemesHandlers;
  int NextHandlerId = 1;
  std::map<void*, std::unique_ptr<Byte[]>> NetBuffers;
};

// A function-local static, built on first use, so MakeModules runs then. Every function in this
// file reads and writes this one instance.
TFacts& Facts() {
  static TFacts f;
  return f;
}

bool VersionAtLeast(DWORD major, DWORD minor) {
  const TWindowsVersion& v = Facts().Version;
  return v.Major > major || (v.Major == major && v.Minor >= minor);
}

// Only A-Z are folded, so names match ignoring case just for ASCII letters.
Char LowerAscii(Char c) { return (c >= u'A' && c <= u'Z') ? Char(c + 32) : c; }

// "C:\Windows\System32\DWMAPI" -> "dwmapi.dll".
String NormalizeModuleName(StringView name) {
  // Both separators count, so "C:\Windows/System32\UxTheme" keeps "UxTheme".
  size_t slash = name.find_last_of(u"\\/");
  if (slash != StringView::npos) name = name.substr(slash + 1);
  String n;
  n.reserve(name.size() + 4);
  for (Char c : name) n.push_back(LowerAscii(c));
  // "uxtheme" becomes "uxtheme.dll". "foo." already has a dot, so nothing is appended; the dot is
  // then dropped, leaving "foo", which matches no entry because every table name ends in ".dll".
  if (n.find(u'.') == String::npos) n += u".dll";
  // A trailing dot means "no extension" to the loader.
  if (!n.empty() && n.back() == u'.') n.pop_back();
  return n;
}

// Finds the entry whatever its availability or reference count; each caller applies its own
// checks.
TModuleEntry* FindModule(StringView name) {
  String n = NormalizeModuleName(name);
  for (auto& m : Facts().Modules)
    if (m->Name == n) return m.get();
  return nullptr;
}

bool ModulePresent(const TModuleEntry& m) {
  return m.Available && VersionAtLeast(m.MinMajor, m.MinMinor);
}

// The handle is only compared with the entries' addresses, so a foreign pointer is never
// dereferenced. An entry whose count has fallen to 0 also gives nullptr, which is how a freed
// handle stops working.
TModuleEntry* LoadedModule(HMODULE handle) {
  for (auto& m : Facts().Modules)
    if (m.get() == handle) return m->RefCount > 0 ? m.get() : nullptr;
  return nullptr;
}

// Case-insensitive, for the test setters only. Going through Byte keeps characters above 0x7F from
// sign-extending into negative values.
bool SameAscii(const char* a, StringView b) {
  size_t n = std::char_traits<char>::length(a);
  if (n != b.size()) return false;
  for (size_t i = 0; i < n; ++i)
    if (LowerAscii(Char(Byte(a[i]))) != LowerAscii(b[i])) return false;
  return true;
}

TFunctionEntry* FindFunction(TModuleEntry& m, StringView name) {
  for (TFunctionEntry& f : m.Functions)
    if (SameAscii(f.Name, name)) return &f;
  return nullptr;
}

// The handle is checked before anything else, so a bad handle reports ERROR_INVALID_HANDLE even
// when the name is also bad. A module switched off after it was loaded keeps a valid handle but
// resolves no functions.
const TFunctionEntry* LookupProc(HMODULE module, const char* procName) {
  TModuleEntry* m = LoadedModule(module);
  if (!m) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // Ordinals (values below 0x10000 in place of a name) are not exported by our modules.
  if (!procName || reinterpret_cast<std::uintptr_t>(procName) < 0x10000 || !ModulePresent(*m)) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  // Function names compare exactly, as the loader's do.
  for (const TFunctionEntry& f : m->Functions)
    if (f.Name == std::string_view(procName) && f.Available &&
        VersionAtLeast(f.MinMajor, f.MinMinor))
      return &f;
  SetLastError(ERROR_PROC_NOT_FOUND);
  return nullptr;
}

// The buffer is zeroed and gethostname gets one byte less, so a truncated name still ends in a
// zero. The result is the first dot-separated label, upper-cased in ASCII and cut to 15
// characters: "myhost.local" gives "MYHOST". A failed call or an empty name gives "LOCALHOST".
String ComputerName() {
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) != 0 || !host[0]) return u"LOCALHOST";
  String n;
  for (const char* p = host; *p && *p != '.' && n.size() < 15; ++p) {
    char c = *p;
    n.push_back(Char((c >= 'a' && c <= 'z') ? c - 32 : c));
  }
  return n;
}

}  // namespace

// ---- version ----------------------------------------------------------------------------------

TWindowsVersion WindowsReleaseVersion(TWindowsRelease release) {
  // Every enumerator returns here. A value cast from an integer outside the enum falls through to
  // the throw.
  switch (release) {
    case wrWindowsXP: return {5, 1, 2600, 3, u"Service Pack 3"};
    case wrWindowsVista: return {6, 0, 6002, 2, u"Service Pack 2"};
    case wrWindows7: return {6, 1, 7601, 1, u"Service Pack 1"};
    case wrWindows8: return {6, 2, 9200, 0, {}};
    case wrWindows81: return {6, 3, 9600, 0, {}};
    case wrWindows10: return {10, 0, 19045, 0, {}};
    case wrWindows11: return {10, 0, 22631, 0, {}};
  }
  throw EArgumentOutOfRangeException(u"Unknown Windows release " +
                                     Utf8ToString(std::to_string(int(release))));
}

void SetEmulatedWindowsVersion(TWindowsRelease release) {
  Facts().Version = WindowsReleaseVersion(release);
}

void SetEmulatedWindowsVersion(DWORD major, DWORD minor, DWORD build) {
  // The build is limited to 0x7FFF because GetVersion keeps 15 bits of it, which leaves bit 31
  // clear.
  auto check = [](const char* what, DWORD v, DWORD lo, DWORD hi) {
    if (v < lo || v > hi)
      throw EArgumentOutOfRangeException(Utf8ToString(std::string("Windows ") + what + " " +
                                                      std::to_string(v) + " out of range " +
                                                      std::to_string(lo) + "-" +
                                                      std::to_string(hi)));
  };
  check("major version", major, 1, 255);
  check("minor version", minor, 0, 255);
  check("build number", build, 0, 0x7FFF);
  // A version set by numbers has no service pack, so GetVersionExW reports an empty szCSDVersion.
  Facts().Version = {major, minor, build, 0, {}};
}

const TWindowsVersion& EmulatedWindowsVersion() { return Facts().Version; }

bool EmulatedVersionAtLeast(DWORD major, DWORD minor) { return VersionAtLeast(major, minor); }

// 6.1.7601 packs to 0x1DB10106: 6 in the low byte, 1 in the next byte, and 7601 = 0x1DB1 in the
// high word.
DWORD GetVersion() {
  const TWindowsVersion& v = Facts().Version;
  return (v.Major & 0xFF) | ((v.Minor & 0xFF) << 8) | ((v.Build & 0x7FFF) << 16);
}

// The size is checked before anything is written, so a rejected record stays untouched. The
// static_cast to the extended record is only reached when the size field says the caller passed
// one.
BOOL GetVersionExW(OSVERSIONINFOW* info) {
  TFacts& s = Facts();
  if (!info || (info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOW) &&
                info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOEXW))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  const TWindowsVersion& v = s.Version;
  info->dwMajorVersion = v.Major;
  info->dwMinorVersion = v.Minor;
  info->dwBuildNumber = v.Build;
  info->dwPlatformId = VER_PLATFORM_WIN32_NT;
  // The array is zeroed first and at most 127 characters are copied, so the last element always
  // stays a terminating zero.
  size_t n = std::min<size_t>(v.ServicePack.size(), 127);
  std::fill(std::begin(info->szCSDVersion), std::end(info->szCSDVersion), Char(0));
  std::copy_n(v.ServicePack.begin(), n, info->szCSDVersion);
  if (info->dwOSVersionInfoSize == sizeof(OSVERSIONINFOEXW)) {
    auto* ex = static_cast<OSVERSIONINFOEXW*>(info);
    ex->wServicePackMajor = v.ServicePackMajor;
    ex->wServicePackMinor = 0;
    ex->wSuiteMask = VER_SUITE_SINGLEUSERTS;
    ex->wProductType = VER_NT_WORKSTATION;
    ex->wReserved = 0;
  }
  return true;
}

int TOSVersion::Major() { return int(Facts().Version.Major); }
int TOSVersion::Minor() { return int(Facts().Version.Minor); }
int TOSVersion::Build() { return int(Facts().Version.Build); }
int TOSVersion::ServicePackMajor() { return Facts().Version.ServicePackMajor; }
bool TOSVersion::Check(int major, int minor) {
  // Negative arguments return false before the conversion to DWORD, where they would wrap to huge
  // values.
  return major >= 0 && minor >= 0 && VersionAtLeast(DWORD(major), DWORD(minor));
}

String TOSVersion::Name() {
  const TWindowsVersion& v = Facts().Version;
  // 10.0 is split by build number: 22631 names Windows 11, 19045 names Windows 10. Versions
  // outside the table, such as 6.4 or 5.2, fall to "Windows".
  if (v.Major == 10 && v.Minor == 0) return v.Build >= 22000 ? u"Windows 11" : u"Windows 10";
  if (v.Major == 6) {
    switch (v.Minor) {
      case 0: return u"Windows Vista";
      case 1: return u"Windows 7";
      case 2: return u"Windows 8";
      case 3: return u"Windows 8.1";
      default: break;
    }
  }
  if (v.Major == 5 && v.Minor == 1) return u"Windows XP";
  return u"Windows";
}

// ---- workstation ------------------------------------------------------------------------------

NET_API_STATUS NetWkstaGetInfo(const Char* serverName, DWORD level, BYTE** buffer) {
  // *buffer is cleared right after the null check, so every later failure leaves it null. The
  // injected status is consulted only after the argument checks, so it never hides a parameter
  // error.
  TFacts& s = Facts();
  if (!buffer) return ERROR_INVALID_PARAMETER;
  *buffer = nullptr;
  if (serverName && *serverName) return ERROR_ACCESS_DENIED;  // no network here
  if (level != 100) return ERROR_INVALID_LEVEL;
  if (s.WkstaStatus != NERR_Success) return s.WkstaStatus;
  String computer = ComputerName();
  String group = u"WORKGROUP";
  // One block: the record, then both names with their terminating zeros.
  size_t chars = computer.size() + 1 + group.size() + 1;
  size_t bytes = sizeof(WKSTA_INFO_100) + chars * sizeof(Char);
  auto block = std::make_unique<Byte[]>(bytes);
  // The record is constructed at the start of the block and the text follows it. The record's size
  // is a multiple of its pointer alignment, so the characters that follow are aligned as well.
  auto* info = new (block.get()) WKSTA_INFO_100;
  auto* text = reinterpret_cast<Char*>(block.get() + sizeof(WKSTA_INFO_100));
  info->wki100_platform_id = PLATFORM_ID_NT;
  info->wki100_computername = text;
  text = std::copy(computer.begin(), computer.end(), text);
  *text++ = 0;
  info->wki100_langroup = text;
  text = std::copy(group.begin(), group.end(), text);
  *text = 0;
  info->wki100_ver_major = s.Version.Major;
  info->wki100_ver_minor = s.Version.Minor;
  *buffer = block.get();
  // The block moves into NetBuffers after its address was given out. The map key and the caller's
  // pointer are the same address, and the memory does not move. ResetPlatformFacts leaves
  // NetBuffers alone.
  s.NetBuffers.emplace(block.get(), std::move(block));
  return NERR_Success;
}

NET_API_STATUS NetApiBufferFree(void* buffer) {
  if (!buffer) return NERR_Success;
  // A pointer not handed out here, or one already freed, matches no key, so erase returns 0 and
  // the call fails.
  return Facts().NetBuffers.erase(buffer) ? NERR_Success : ERROR_INVALID_PARAMETER;
}

void SetNetWkstaGetInfoStatus(NET_API_STATUS status) { Facts().WkstaStatus = status; }

// ---- themes and composition --------------------------------------------------------------------

bool ThemesEnabled() { return Facts().ThemesEnabled; }

// Handlers run only on a real change, and each receives the old value. The map is copied first, so
// a handler removed during the loop still runs this round, and one added during the loop waits for
// the next change.
void SetThemesEnabled(bool enabled) {
  TFacts& s = Facts();
  if (s.ThemesEnabled == enabled) return;
  s.ThemesEnabled = enabled;
  auto handlers = s.ThemesHandlers;  // handlers may add or remove handlers
  for (auto& [id, h] : handlers)
    if (h) h(!enabled);
}

int AddThemesChangedHandler(std::function<void(bool previous)> handler) {
  TFacts& s = Facts();
  int id = s.NextHandlerId++;
  s.ThemesHandlers.emplace(id, std::move(handler));
  return id;
}

void RemoveThemesChangedHandler(int id) { Facts().ThemesHandlers.erase(id); }

BOOL IsThemeActive() { return Facts().ThemesEnabled; }

// Both conditions are needed: with the flag on, an emulated XP still reports no composition.
bool DwmCompositionAvailable() { return Facts().Composition && VersionAtLeast(6, 0); }
void SetDwmCompositionAvailable(bool available) { Facts().Composition = available; }

// ---- modules ----------------------------------------------------------------------------------


HMODULE LoadLibraryW(const Char* fileName) {
  // Each success adds one reference. The returned handle is the entry's address, so loading the
  // same module twice gives the same handle.
  TModuleEntry* m = fileName && *fileName ? FindModule(fileName) : nullptr;
  if (!m || !ModulePresent(*m)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  ++m->RefCount;
  return m;
}

BOOL FreeLibrary(HMODULE module) {
  // The handle goes through LoadedModule, so a second free at count 0 fails with
  // ERROR_INVALID_HANDLE instead of driving the count negative.
  TModuleEntry* m = LoadedModule(module);
  if (!m) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  --m->RefCount;
  return true;
}

HMODULE GetModuleHandleW(const Char* moduleName) {
  TModuleEntry* m = moduleName && *moduleName ? FindModule(moduleName) : nullptr;
  // The count is not changed; the module must already be loaded and still present.
  if (!m || m->RefCount == 0 || !ModulePresent(*m)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  return m;
}

FARPROC GetProcAddress(HMODULE module, const char* procName) {
  const TFunctionEntry* f = LookupProc(module, procName);
  return f ? f->Proc : nullptr;
}

// Lookup failures return nullptr, just as GetProcAddress does. Only a function that exists but was
// asked for through another F* type throws.
FARPROC detail::GetTypedProc(HMODULE module, const char* procName, const void* key) {
  const TFunctionEntry* f = LookupProc(module, procName);
  if (!f) return nullptr;
  if (f->Key != key)
    throw EInvalidOperation(u"GetProc: " + Utf8ToString(procName) +
                            u" was asked for with another signature than its own");
  return f->Proc;
}

// Only lookups change. RefCount is untouched, so handles already loaded still work for FreeLibrary
// and LoadStringW.
void SetModuleAvailable(StringView moduleName, bool available) {
  TModuleEntry* m = FindModule(moduleName);
  if (!m) throw EArgumentException(u"Unknown system module \"" + String(moduleName) + u"\"");
  m->Available = available;
}

void SetFunctionAvailable(StringView moduleName, StringView functionName, bool available) {
  TModuleEntry* m = FindModule(moduleName);
  if (!m) throw EArgumentException(u"Unknown system module \"" + String(moduleName) + u"\"");
  TFunctionEntry* f = FindFunction(*m, functionName);
  if (!f)
    throw EArgumentException(u"Module \"" + m->Name + u"\" has no function \"" +
                             String(functionName) + u"\"");
  f->Available = available;
}

// The buffer and count are checked before the handle. A handle that is unknown or no longer loaded
// leaves m null and fails with ERROR_INVALID_HANDLE. compstui.dll has no functions but loads like
// any other module, and its strings come from the system table.
int LoadStringW(HINSTANCE module, UINT id, Char* buffer, int maxCount) {
  TModuleEntry* m = LoadedModule(module);
  if (!buffer || maxCount < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const String* found = nullptr;
  if (m) {
    auto it = m->Strings.find(id);
    // A string a test set comes first, then the table of the user's language.
    found = it != m->Strings.end() ? &it->second : FindSystemString(m->Name, id);
  }
  if (!found) {
    SetLastError(m ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_INVALID_HANDLE);
    if (maxCount > 0) buffer[0] = 0;
    return 0;
  }
  const String& text = *found;
  // With maxCount 0 the buffer's storage receives a pointer, not characters. For a string a test
  // set, the pointer is good only until SetModuleString replaces or erases it, or
  // ResetPlatformFacts clears it.
  if (maxCount == 0) {
    *reinterpret_cast<const Char**>(buffer) = text.c_str();
    return int(text.size());
  }
  // A 10-character text with maxCount 5 copies 4 characters, writes the zero into element 4, and
  // returns 4.
  int n = std::min<int>(int(text.size()), maxCount - 1);
  std::copy_n(text.begin(), n, buffer);
  buffer[n] = 0;
  return n;
}

void SetModuleString(StringView moduleName, UINT id, StringView text) {
  TModuleEntry* m = FindModule(moduleName);
  if (!m) throw EArgumentException(u"Unknown system module \"" + String(moduleName) + u"\"");
  // Empty text removes the override instead of storing it, so the lookup falls back to the system
  // table. A string therefore cannot be overridden to empty.
  if (text.empty())
    m->Strings.erase(id);
  else
    m->Strings[id] = String(text);
}

// Reference counts, outstanding NetWkstaGetInfo buffers, the registered theme handlers and the
// next handler id all survive a reset. TWindowsVersion{} is 10.0.19045 with no service pack.
void ResetPlatformFacts() {
  TFacts& s = Facts();
  s.Version = TWindowsVersion{};
  s.WkstaStatus = NERR_Success;
  s.Composition = false;
  SetLastError(ERROR_SUCCESS);
  for (auto& m : s.Modules) {
    m->Available = true;
    m->Strings.clear();
    for (TFunctionEntry& f : m->Functions) f.Available = true;
  }
  ResetSystemStrings();
  SetThemesEnabled(true);  // last: its handlers see the other defaults
}

}  // namespace vcl
