// The bridge's shared state and the request handler, for the bridge's own sources.
#pragma once
#if KX_HAVE_DBUS
#include <functional>
#include <string>

#include "host/atspi/DBusApi.h"

namespace vcl::atspi {

inline constexpr const char* kRootPath = "/org/a11y/atspi/accessible/root";
inline constexpr const char* kObjectPrefix = "/org/a11y/atspi/accessible/";
inline constexpr const char* kNullPath = "/org/a11y/atspi/null";

struct BusSession {
  const DBusApi* D = nullptr;
  DBusConnection* Conn = nullptr;
  std::string UniqueName;
  std::string DesktopName = "org.a11y.atspi.Registry";
  std::string DesktopPath = kRootPath;
  int AppId = 0;
};

// The reply to a method call on one of the bridge's objects (an error reply for what is not
// understood); `after` receives work to run once the reply is sent (actions).
DBusMessage* Answer(BusSession& session, DBusMessage* call, std::function<void()>& after);

}  // namespace vcl::atspi
#endif
