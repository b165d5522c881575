// Loading libdbus-1 (host/atspi/DBusApi.h).
#if KX_HAVE_DBUS
#include "host/atspi/DBusApi.h"

#include <dlfcn.h>

namespace vcl::atspi {

// The lambda runs once, on the first call, as a static local initialiser; later calls return the
// cached pointer, and this includes a cached nullptr when the library or any listed function was
// missing.
const DBusApi* LoadDBus() {
  static const DBusApi* loaded = []() -> const DBusApi* {
    void* lib = dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return nullptr;
    // Static so the returned pointer stays valid after the lambda returns.
    static DBusApi api;
    bool complete = true;
#define KX_DBUS_LOAD(f)                                                   \
  api.f = reinterpret_cast<decltype(api.f)>(dlsym(lib, #f));              \
  complete = complete && api.f != nullptr;
    KX_DBUS_FUNCTIONS(KX_DBUS_LOAD)
#undef KX_DBUS_LOAD
    return complete ? &api : nullptr;
  }();
  return loaded;
}

}  // namespace vcl::atspi
#endif
