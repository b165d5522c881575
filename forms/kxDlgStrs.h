// The captions the library's dialogs give their buttons, and the colour dialog's title: English
// defaults that the unit's start replaces with the texts the system's own modules carry
// (user32.dll's message-box buttons, compstui.dll's colour title) where it finds them. They
// are variables: an application may assign other texts, and dialogs built afterwards use them.
#pragma once
#include "host/rtl/System.h"

namespace kx {

extern vcl::String DlgCaptionOK;      // "Ok"      user32.dll 800
extern vcl::String DlgCaptionCancel;  // "Cancel"  user32.dll 801
extern vcl::String DlgCaptionYes;     // "Yes"     user32.dll 805
extern vcl::String DlgCaptionNo;      // "No"      user32.dll 806
extern vcl::String DlgCaptionRetry;   // "Retry"   user32.dll 803
extern vcl::String DlgCaptionIgnore;  // "Ignore"  user32.dll 804
extern vcl::String DlgCaptionAbort;   // "Abort"   user32.dll 802
extern vcl::String DlgCaptionHelp;    // "Help"    user32.dll 904
extern vcl::String DlgCaptionClose;   // "Close"   user32.dll 905
// The colour dialog's title.
extern vcl::String DlgCaptionColor;   // "Color"   compstui.dll 64744

// Loads the system's texts; a missing module or string keeps the current text (the loaded
// text keeps its "&" accelerator marks).
void InitializeDlgStrs();
// Back to the English defaults.
void FinalizeDlgStrs();

}  // namespace kx
