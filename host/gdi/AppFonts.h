// Fonts the application ships with or relies on beyond the system's fontconfig set.
#pragma once
#include "host/rtl/System.h"

namespace vcl {

// Makes the application font folders known to fontconfig (the "Tahoma" and "Marlett" faces of
// the wine font package live outside fontconfig's default path). Idempotent and thread-safe;
// call before the first font lookup (the text and GDI+ code do so themselves).
void EnsureAppFonts();

// Makes the application font folders and rules known to fontconfig's current configuration
// again (after a rescan replaced it).
void ReloadAppFonts();

// Starts reading the font configuration (fontconfig's files and the application fonts) on a
// thread of its own, so that a program's start-up does other work meanwhile; the next
// EnsureAppFonts waits for it. Does nothing once started or done.
void PrepareAppFontsInBackground();

}  // namespace vcl
