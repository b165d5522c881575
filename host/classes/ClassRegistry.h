// Walking the registry of classes that window descriptions may name (RegisterClass in
// Object.h): for tools and tests that look at every registered class.
#pragma once

namespace vcl {

class TClass;

// Calls `visit` for every registered class, in the order registered.
void ForEachRegisteredClass(void (*visit)(const TClass* c, void* data), void* data);

}  // namespace vcl
