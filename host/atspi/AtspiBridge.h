// The AT-SPI bridge: the accessibility model (host/access/Accessible.h) published on the
// desktop's accessibility bus, where screen readers and UI test tools read it.
//
// StartAccessibilityBridge() only notes that the bridge may run. The bridge connects when the
// message loop first waits on an interactive desktop and an accessibility bus exists
// (AT_SPI_BUS_ADDRESS, or the session bus's org.a11y.Bus service); KX_ACCESSIBILITY=0 turns it
// off. Without a bus it loads nothing, opens no connection and starts no thread. Requests are
// answered on the UI thread, between messages; a helper thread only watches the connection
// and wakes the loop.
#pragma once

namespace vcl::atspi {

void StartAccessibilityBridge();
// Disconnects and stops the helper thread (nothing when not running).
void StopAccessibilityBridge();
// Whether the bridge is connected to an accessibility bus.
bool AccessibilityBridgeConnected();

}  // namespace vcl::atspi
