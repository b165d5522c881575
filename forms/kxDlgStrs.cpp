// The dialog captions: their defaults and their loading from the system's modules.
#include "forms/kxDlgStrs.h"

#include <span>

#include "host/win/PlatformFacts.h"

namespace kx {

using namespace vcl;

namespace {
constexpr const Char kOK[] = u"Ok", kCancel[] = u"Cancel", kYes[] = u"Yes", kNo[] = u"No",
                     kRetry[] = u"Retry", kIgnore[] = u"Ignore", kAbort[] = u"Abort",
                     kHelp[] = u"Help", kClose[] = u"Close", kColor[] = u"Color";
}  // namespace

String DlgCaptionOK = kOK;
String DlgCaptionCancel = kCancel;
String DlgCaptionYes = kYes;
String DlgCaptionNo = kNo;
String DlgCaptionRetry = kRetry;
String DlgCaptionIgnore = kIgnore;
String DlgCaptionAbort = kAbort;
String DlgCaptionHelp = kHelp;
String DlgCaptionClose = kClose;
String DlgCaptionColor = kColor;

namespace {

struct TCaptionSource {
  String* Caption;
  const Char* Default;
  UINT Id;
};

// user32.dll's strings, in the order they are loaded.
const TCaptionSource kUser32[] = {
    {&DlgCaptionOK, kOK, 800},         {&DlgCaptionCancel, kCancel, 801},
    {&DlgCaptionYes, kYes, 805},       {&DlgCaptionNo, kNo, 806},
    {&DlgCaptionRetry, kRetry, 803},   {&DlgCaptionIgnore, kIgnore, 804},
    {&DlgCaptionAbort, kAbort, 802},   {&DlgCaptionHelp, kHelp, 904},
    {&DlgCaptionClose, kClose, 905}};
const TCaptionSource kCompstui[] = {{&DlgCaptionColor, kColor, 64744}};

// Replaces each caption by its string of the module when the module and the string exist.
void LoadCaptions(const Char* module, std::span<const TCaptionSource> captions) {
  HMODULE m = LoadLibraryW(module);
  if (!m) return;
  Char buffer[4096];
  for (const TCaptionSource& c : captions) {
    int n = LoadStringW(m, c.Id, buffer, 4096);
    if (n > 0) *c.Caption = String(buffer, size_t(n));
  }
  FreeLibrary(m);
}

}  // namespace

void InitializeDlgStrs() {
  LoadCaptions(u"user32.dll", kUser32);
  LoadCaptions(u"compstui.dll", kCompstui);
}

void FinalizeDlgStrs() {
  for (auto table : {std::span<const TCaptionSource>(kUser32), std::span<const TCaptionSource>(kCompstui)})
    for (const TCaptionSource& c : table) *c.Caption = c.Default;
}

}  // namespace kx
