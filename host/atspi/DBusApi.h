// libdbus-1, loaded at run time: the functions the bridge calls, looked up once when a bus is
// found, so a process without an accessibility bus never maps the library. Only built with the
// library's headers (KX_HAVE_DBUS).
#pragma once
#include <dbus/dbus.h>

namespace vcl::atspi {

#define KX_DBUS_FUNCTIONS(X)                                                                      \
  X(dbus_error_init) X(dbus_error_free) X(dbus_error_is_set) X(dbus_connection_open_private)     \
  X(dbus_bus_register) X(dbus_bus_get_unique_name) X(dbus_connection_set_exit_on_disconnect)     \
  X(dbus_connection_close) X(dbus_connection_unref) X(dbus_connection_get_unix_fd)               \
  X(dbus_connection_register_fallback) X(dbus_connection_register_object_path)                   \
  X(dbus_connection_send) X(dbus_connection_send_with_reply_and_block)                           \
  X(dbus_connection_read_write) X(dbus_connection_dispatch) X(dbus_connection_get_is_connected)  \
  X(dbus_connection_has_messages_to_send) X(dbus_connection_get_dispatch_status)               \
  X(dbus_message_new_method_call)                        \
  X(dbus_message_new_method_return) X(dbus_message_new_error) X(dbus_message_new_signal)         \
  X(dbus_message_unref) X(dbus_message_get_type) X(dbus_message_get_path)                        \
  X(dbus_message_get_interface) X(dbus_message_get_member) X(dbus_message_get_no_reply)          \
  X(dbus_message_iter_init) X(dbus_message_iter_init_append) X(dbus_message_iter_append_basic)   \
  X(dbus_message_iter_open_container) X(dbus_message_iter_close_container)                       \
  X(dbus_message_iter_get_arg_type) X(dbus_message_iter_get_basic) X(dbus_message_iter_next)     \
  X(dbus_message_iter_recurse)

struct DBusApi {
#define KX_DBUS_DECLARE(f) decltype(&::f) f = nullptr;
  KX_DBUS_FUNCTIONS(KX_DBUS_DECLARE)
#undef KX_DBUS_DECLARE
};

// The library's functions; nullptr when libdbus-1 cannot be loaded or lacks one of them.
const DBusApi* LoadDBus();

}  // namespace vcl::atspi
