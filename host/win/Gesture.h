// Gestures: the window manager's recognition of touch input and the records behind WM_GESTURE.
#pragma once
#include <cstdint>

#include "host/win/WinTypes.h"

namespace vcl {

// Touch input becomes gestures. The first finger down on a top-level window claims it for that
// window until it lifts (further fingers are not followed); the window under that finger is the
// gesture's target for its whole duration, wherever the finger goes. A finger that moves further
// than the drag distance (SM_CXDRAG/SM_CYDRAG at the target's DPI) from where it went down
// starts a pan: WM_GESTURE GID_BEGIN, then GID_PAN with GF_BEGIN at the point it went down,
// GID_PAN at each further position, GID_PAN with GF_END where it lifted, and GID_END. A finger
// that lifts without having moved that far is a click (mouse down and up where it went down).
// When the target (and every parent it passes the message to) leaves the first GID_PAN
// unanswered (0), the gesture ends there (GID_END) and the finger drives the mouse instead:
// a button press where it went down, moves, and the release where it lifts. A finger down on a
// window's frame (or a disabled window) never pans: it clicks, or drags as the mouse.
// Two-finger gestures (zoom, rotate, two-finger tap) and press-and-tap are not recognised;
// pans carry no inertia.
struct GestureInfoObject;
using HGESTUREINFO = GestureInfoObject*;
constexpr DWORD GID_BEGIN = 1;
constexpr DWORD GID_END = 2;
constexpr DWORD GID_ZOOM = 3;
constexpr DWORD GID_PAN = 4;
constexpr DWORD GID_ROTATE = 5;
constexpr DWORD GID_TWOFINGERTAP = 6;
constexpr DWORD GID_PRESSANDTAP = 7;
constexpr DWORD GF_BEGIN = 0x1;
constexpr DWORD GF_INERTIA = 0x2;
constexpr DWORD GF_END = 0x4;
struct POINTS {
  SHORT x = 0;
  SHORT y = 0;
};
struct GESTUREINFO {
  UINT cbSize = sizeof(GESTUREINFO);
  DWORD dwFlags = 0;           // GF_xxx
  DWORD dwID = 0;              // GID_xxx
  HWND hwndTarget = nullptr;   // the window under the first finger
  POINTS ptsLocation;          // screen coordinates
  DWORD dwInstanceID = 0;      // the same for every message of one gesture
  DWORD dwSequenceID = 0;      // counts up over the messages of a gesture
  std::uint64_t ullArguments = 0;  // GID_ZOOM: the distance between the fingers; 0 otherwise
  UINT cbExtraArgs = 0;
};
// WM_GESTURE's lParam names the record; it is valid while the message is handled. A window that
// handles the gesture may close the handle (the window manager closes it after the message in
// any case). False for a closed or unknown handle, or a record whose cbSize is too small.
BOOL GetGestureInfo(HGESTUREINFO handle, GESTUREINFO* info);
BOOL CloseGestureInfoHandle(HGESTUREINFO handle);

}  // namespace vcl
