// The AT-SPI bridge's life: finding the accessibility bus, connecting and joining the
// desktop's registry, the helper thread that watches the connection and wakes the message
// loop, and serving requests on the UI thread from the loop's wait hook
// (host/atspi/AtspiBridge.h).
#include "host/atspi/AtspiBridge.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "host/win/WaitHooks.h"

#if KX_HAVE_DBUS
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "host/atspi/AtspiInternal.h"
#include "host/platform/Platform.h"
#endif

namespace vcl::atspi {

namespace {

bool SwitchedOff() {
  const char* v = std::getenv("KX_ACCESSIBILITY");
  return v && (std::strcmp(v, "0") == 0 || std::strcmp(v, "off") == 0 || std::strcmp(v, "false") == 0);
}

#if KX_HAVE_DBUS

struct Bridge {
  BusSession Session;
  int HookId = 0;
  bool Tried = false;  // one attempt per start: no bus now means none for this run
  int BusFd = -1;
  int WakeFd = -1;     // the UI thread tells the watcher to look again (or to stop)
  std::atomic<bool> Pending{false};  // the watcher saw the bus readable; the UI thread serves
  std::atomic<bool> Stop{false};
  std::thread Watcher;
  platform::Backend* Backend = nullptr;
  // Actions asked for, run once the replies are out and the dispatch has ended: an action
  // may run a loop of its own (a pop-up menu) that serves further requests meanwhile.
  std::vector<std::function<void()>> Actions;

  ~Bridge() {
    if (Watcher.joinable()) {
      Stop.store(true);
      std::uint64_t one = 1;
      if (write(WakeFd, &one, sizeof one) < 0) {
        // The watcher is gone already.
      }
      Watcher.join();
    }
  }
};

Bridge& TheBridge() {
  static Bridge b;
  return b;
}

// The watcher: polls the bus while the UI thread has nothing pending from it, wakes the loop
// when it becomes readable, then waits for the UI thread's word before looking again, so a
// readable connection never spins.
void Watch(Bridge* b) {
  for (;;) {
    pollfd fds[2] = {{b->WakeFd, POLLIN, 0}, {b->BusFd, POLLIN, 0}};
    nfds_t n = b->Pending.load() ? 1 : 2;
    if (poll(fds, n, -1) < 0) continue;
    if (fds[0].revents & POLLIN) {
      std::uint64_t v;
      if (read(b->WakeFd, &v, sizeof v) < 0) {
        // Nothing to read: the counter was already cleared.
      }
    }
    if (b->Stop.load()) return;
    if (n == 2 && fds[1].revents) {
      b->Pending.store(true);
      b->Backend->Wake();
    }
  }
}

void Rearm(Bridge& b) {
  std::uint64_t one = 1;
  if (write(b.WakeFd, &one, sizeof one) < 0) {
    // The counter is full only when the watcher is far behind: it will look again anyway.
  }
}

DBusHandlerResult OnMessage(DBusConnection*, DBusMessage* call, void* data) {
  auto* b = static_cast<Bridge*>(data);
  const DBusApi& D = *b->Session.D;
  if (D.dbus_message_get_type(call) != DBUS_MESSAGE_TYPE_METHOD_CALL)
    return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
  std::function<void()> after;
  DBusMessage* reply = Answer(b->Session, call, after);
  if (reply) {
    if (!D.dbus_message_get_no_reply(call)) D.dbus_connection_send(b->Session.Conn, reply, nullptr);
    D.dbus_message_unref(reply);
  }
  if (after) b->Actions.push_back(std::move(after));
  return DBUS_HANDLER_RESULT_HANDLED;
}

void Disconnect(Bridge& b) {
  if (b.Watcher.joinable()) {
    b.Stop.store(true);
    Rearm(b);
    b.Watcher.join();
  }
  if (b.WakeFd >= 0) close(b.WakeFd);
  b.WakeFd = -1;
  if (b.Session.Conn) {
    b.Session.D->dbus_connection_close(b.Session.Conn);
    b.Session.D->dbus_connection_unref(b.Session.Conn);
  }
  b.Session.Conn = nullptr;
  b.Session.Seen.clear();
  StopEvents();
  b.Pending.store(false);
  b.Stop.store(false);
}

// Reads what arrived, answers it, and writes what is queued; never blocks.
void Serve(Bridge& b) {
  const DBusApi& D = *b.Session.D;
  b.Pending.store(false);
  // Writing the replies may read further requests into the connection's buffer, where the
  // watcher cannot see them: go on until nothing is left to answer or to send. A client that
  // keeps sending gets the rest served after the loop's next turn.
  DBusConnection* c = b.Session.Conn;
  bool more = true;
  for (int round = 0; more && round < 16; ++round) {
    D.dbus_connection_read_write(c, 0);
    while (D.dbus_connection_dispatch(c) == DBUS_DISPATCH_DATA_REMAINS) {
    }
    more = D.dbus_connection_has_messages_to_send(c) ||
           D.dbus_connection_get_dispatch_status(c) == DBUS_DISPATCH_DATA_REMAINS;
    if (!D.dbus_connection_get_is_connected(c)) break;
  }
  if (more) {
    b.Pending.store(true);
    b.Backend->Wake();
  }
  if (!D.dbus_connection_get_is_connected(c)) {
    b.Actions.clear();
    Disconnect(b);  // the bus went away: the application goes on without it
    return;
  }
  Rearm(b);
  std::vector<std::function<void()>> actions;
  actions.swap(b.Actions);
  for (auto& a : actions) a();
  if (!actions.empty()) NoteChange();
}

// The accessibility bus's address: AT_SPI_BUS_ADDRESS, else what the session bus's
// org.a11y.Bus service says. Empty when there is none (no session bus at all: nothing is
// loaded or opened).
std::string BusAddress(const DBusApi*& api) {
  if (const char* a = std::getenv("AT_SPI_BUS_ADDRESS"); a && *a) {
    api = LoadDBus();
    return a;
  }
  const char* session = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (!session || !*session) return {};
  api = LoadDBus();
  if (!api) return {};
  const DBusApi& D = *api;
  DBusError err;
  D.dbus_error_init(&err);
  DBusConnection* c = D.dbus_connection_open_private(session, &err);
  std::string address;
  if (c) {
    D.dbus_connection_set_exit_on_disconnect(c, false);
    if (D.dbus_bus_register(c, &err)) {
      DBusMessage* call = D.dbus_message_new_method_call("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress");
      DBusMessage* reply = D.dbus_connection_send_with_reply_and_block(c, call, 1000, &err);
      D.dbus_message_unref(call);
      if (reply) {
        DBusMessageIter it;
        const char* s = nullptr;
        if (D.dbus_message_iter_init(reply, &it) && D.dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_STRING) {
          D.dbus_message_iter_get_basic(&it, &s);
          if (s) address = s;
        }
        D.dbus_message_unref(reply);
      }
    }
    D.dbus_connection_close(c);
    D.dbus_connection_unref(c);
  }
  if (D.dbus_error_is_set(&err)) D.dbus_error_free(&err);
  return address;
}

void Connect(Bridge& b) {
  const DBusApi* api = nullptr;
  std::string address = BusAddress(api);
  if (address.empty() || !api) return;
  const DBusApi& D = *api;
  DBusError err;
  D.dbus_error_init(&err);
  DBusConnection* c = D.dbus_connection_open_private(address.c_str(), &err);
  if (!c || !D.dbus_bus_register(c, &err)) {
    if (c) {
      D.dbus_connection_close(c);
      D.dbus_connection_unref(c);
    }
    if (D.dbus_error_is_set(&err)) D.dbus_error_free(&err);
    return;
  }
  D.dbus_connection_set_exit_on_disconnect(c, false);
  b.Session.D = api;
  b.Session.Conn = c;
  const char* unique = D.dbus_bus_get_unique_name(c);
  b.Session.UniqueName = unique ? unique : "";
  static const DBusObjectPathVTable vtable = {nullptr, OnMessage, nullptr, nullptr, nullptr, nullptr};
  D.dbus_connection_register_fallback(c, "/org/a11y/atspi/accessible", &vtable, &b);
  D.dbus_connection_register_object_path(c, kCachePath, &vtable, &b);

  // Join the desktop: the registry lists the application among its children. The reply (the
  // desktop's reference) is not waited for.
  DBusMessage* embed = D.dbus_message_new_method_call("org.a11y.atspi.Registry", kRootPath,
                                                      "org.a11y.atspi.Socket", "Embed");
  DBusMessageIter it, ref;
  D.dbus_message_iter_init_append(embed, &it);
  D.dbus_message_iter_open_container(&it, DBUS_TYPE_STRUCT, nullptr, &ref);
  const char* name = b.Session.UniqueName.c_str();
  const char* path = kRootPath;
  D.dbus_message_iter_append_basic(&ref, DBUS_TYPE_STRING, &name);
  D.dbus_message_iter_append_basic(&ref, DBUS_TYPE_OBJECT_PATH, &path);
  D.dbus_message_iter_close_container(&it, &ref);
  D.dbus_connection_send(c, embed, nullptr);
  D.dbus_message_unref(embed);
  D.dbus_connection_read_write(c, 0);

  int fd = -1;
  if (!D.dbus_connection_get_unix_fd(c, &fd) || fd < 0) {
    Disconnect(b);
    return;
  }
  b.BusFd = fd;
  b.WakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (b.WakeFd < 0) {
    Disconnect(b);
    return;
  }
  b.Backend = &platform::CurrentBackend();
  b.Watcher = std::thread(Watch, &b);
  StartEvents();
}

void OnWait(void* data) {
  auto& b = *static_cast<Bridge*>(data);
  if (!b.Session.Conn) {
    if (!b.Tried) {
      b.Tried = true;
      Connect(b);
      if (b.Session.Conn) Serve(b);
    }
    return;
  }
  // What changed since the last wait is told before requests are answered (an answer is
  // compared with it), and what the answers' actions changed right after them.
  SendEvents(b.Session);
  if (b.Pending.load() || b.Session.D->dbus_connection_has_messages_to_send(b.Session.Conn)) Serve(b);
  if (b.Session.Conn && SendEvents(b.Session)) Serve(b);
  // Actions run by that serving may have changed more: the loop comes round again for them.
  if (b.Session.Conn && EventsWaiting()) b.Backend->Wake();
}

#endif  // KX_HAVE_DBUS

}  // namespace

void StartAccessibilityBridge() {
#if KX_HAVE_DBUS
  Bridge& b = TheBridge();
  if (b.HookId || SwitchedOff()) return;
  // Without any bus in the environment there is nothing to find: not even a hook.
  if (!std::getenv("AT_SPI_BUS_ADDRESS") && !std::getenv("DBUS_SESSION_BUS_ADDRESS")) return;
  b.Tried = false;
  b.HookId = AddWaitHook(OnWait, &b);
#else
  (void)SwitchedOff;
#endif
}

void StopAccessibilityBridge() {
#if KX_HAVE_DBUS
  Bridge& b = TheBridge();
  if (b.HookId) RemoveWaitHook(b.HookId);
  b.HookId = 0;
  Disconnect(b);
#endif
}

bool AccessibilityBridgeConnected() {
#if KX_HAVE_DBUS
  return TheBridge().Session.Conn != nullptr;
#else
  return false;
#endif
}

}  // namespace vcl::atspi
