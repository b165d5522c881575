// Termination signals (SIGTERM, SIGINT, SIGHUP) as close requests: once installed, such a signal
// no longer ends the process where it stands but reaches the current backend as a Quit event,
// which the window manager hands to the application as a request to close its main window.
#pragma once

namespace vcl::platform {

class Backend;

// Installs the handlers (once; a signal the process was started with ignored stays ignored).
// A second signal arriving before the first request was taken ends the process as the signal
// would have, so a program that no longer reads its events can still be stopped.
void InstallQuitSignals();
// True once for each request received since the last call.
bool TakeQuitRequest();
// The backend whose wait a request ends (null: none). Called when the current backend changes.
void SetQuitWakeTarget(Backend* backend);

}  // namespace vcl::platform
