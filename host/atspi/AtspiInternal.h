// The bridge's shared state and the request handler, for the bridge's own sources.
#pragma once
#if KX_HAVE_DBUS
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/access/Accessible.h"
#include "host/atspi/DBusApi.h"

namespace vcl::atspi {

inline constexpr const char* kRootPath = "/org/a11y/atspi/accessible/root";
inline constexpr const char* kObjectPrefix = "/org/a11y/atspi/accessible/";
inline constexpr const char* kNullPath = "/org/a11y/atspi/null";
inline constexpr const char* kCachePath = "/org/a11y/atspi/cache";

// What a client last learned of an object: events tell the difference from it.
struct SeenObject {
  std::array<std::uint32_t, 2> States{};
  bool HasText = false;
  String Text;
  int Caret = -1;
};

// Window descriptions reused between requests while nothing can have changed them: since they
// were made no message was retrieved, no change was told and no request asked for one. A
// client's walk asks each object many questions in a row (name, role, states, each child),
// and an element's questions all read its window's one description.
struct DescriptionMemo {
  std::uint64_t Stamp = 0;  // ChangeStamp() when the descriptions were made
  std::unordered_map<std::uint64_t, TAccessibleInfo> Windows;  // by window serial
};

struct BusSession {
  const DBusApi* D = nullptr;
  DBusConnection* Conn = nullptr;
  std::string UniqueName;
  std::string DesktopName = "org.a11y.atspi.Registry";
  std::string DesktopPath = kRootPath;
  int AppId = 0;
  std::unordered_map<std::string, SeenObject> Seen;  // by object path
  DescriptionMemo Memo;
};

// An object's description, from the memo while it holds (false: defunct).
bool DescribeReusing(BusSession& session, const TAccessible& a, TAccessibleInfo& info);
// Counts what may have changed the application since: messages retrieved from the queue and
// window events (counted while the events are hooked), and NoteChange for requests that act.
std::uint64_t ChangeStamp();
void NoteChange();

// The reply to a method call on one of the bridge's objects (an error reply for what is not
// understood); `after` receives work to run once the reply is sent (actions).
DBusMessage* Answer(BusSession& session, DBusMessage* call, std::function<void()>& after);

// The object path of a handle (the null path for a defunct one), and the handle of a path
// (defunct for the application's path and for one that names nothing).
std::string PathOf(const TAccessible& a);
TAccessible AccessibleOfPath(const std::string& path);
// The application's children: its visible top-level windows, in z-order.
std::vector<HWND> TopLevels();

// Tells a caching client of a window come into being: AddAccessible for it (counting all its
// children) and each of its elements (its child windows are told as they are created), given
// its parent's path and its place there.
void SendAddedItems(BusSession& session, const TAccessible& window, const std::string& parent, int index);

// Events: StartEvents hooks the window events, SendEvents turns those recorded since into
// signals on the session's connection (returns how many it queued), StopEvents unhooks and
// forgets them. Remember notes what a client learned of an object (its states, text, caret).
void StartEvents();
void StopEvents();
bool EventsWaiting();
int SendEvents(BusSession& session);
void Remember(BusSession& session, const std::string& path, const TAccessibleInfo& info);
const SeenObject* Seen(const BusSession& session, const std::string& path);

}  // namespace vcl::atspi
#endif
