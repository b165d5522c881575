// Services with event sources of their own (the accessibility bridge's bus connection) keep
// them served by the message loop: a wait hook runs on the UI thread just before the loop
// waits for input and again right after it woke, on interactive desktops only (a headless
// desktop never waits). A thread watching the service's sources ends a wait with the
// back end's Wake(), the one call safe from another thread.
#pragma once

namespace vcl {

using WAITHOOKPROC = void (*)(void* data);

// Adds a hook; returns its id (> 0). RemoveWaitHook takes it away, also from inside a hook.
int AddWaitHook(WAITHOOKPROC proc, void* data);
void RemoveWaitHook(int id);
// Runs every hook; the message loop calls it around its waits.
void RunWaitHooks();

}  // namespace vcl
