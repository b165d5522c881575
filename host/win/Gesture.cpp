// Gestures: the touch events of each top-level surface go through a small recogniser that
// turns a dragged finger into a pan (WM_GESTURE) and a tap into a click; the gesture records
// behind WM_GESTURE's handles (GetGestureInfo, CloseGestureInfoHandle).
#include <algorithm>
#include <map>

#include "host/win/Gesture.h"
#include "host/win/WinInternal.h"

namespace vcl {

struct GestureInfoObject {
  GESTUREINFO Info;
};

namespace {

// The records of the WM_GESTURE messages being handled (a handler may start another gesture's
// message only through a nested pump, so there are rarely more than one).
std::vector<std::unique_ptr<GestureInfoObject>>& OpenRecords() {
  static auto* records = new std::vector<std::unique_ptr<GestureInfoObject>>;  // process lifetime
  return *records;
}

enum class TouchState : std::uint8_t {
  Pending,  // the finger is down and has not left the drag rectangle
  Panning,  // a pan is being reported
  Mouse,    // the finger drives the mouse (the target took no pan)
  Frame,    // down on a frame or a disabled window, within the drag distance: the mouse
            // once it leaves it (moving or sizing the window, say), else a click
};

// The gesture of one top-level surface: the first finger down on it, until it lifts.
struct TouchGesture {
  TouchState State = TouchState::Pending;
  std::int64_t Finger = 0;
  HWND Target = nullptr;  // the window under the finger when it went down
  TPoint Start;           // screen coordinates
  TPoint Last;
  DWORD Instance = 0;
  DWORD Sequence = 0;
};

std::map<wm::SurfaceId, TouchGesture>& Gestures() {
  static auto* gestures = new std::map<wm::SurfaceId, TouchGesture>;  // process lifetime
  return *gestures;
}

DWORD gNextInstance = 1;

POINTS ToPoints(TPoint p) {
  auto clamp16 = [](int v) { return SHORT(std::clamp(v, -32768, 32767)); };
  return {clamp16(p.X), clamp16(p.Y)};
}

// Sends one WM_GESTURE to the gesture's target; its record is closed afterwards.
LRESULT SendGesture(TouchGesture& g, DWORD id, DWORD flags, TPoint screen) {
  WindowObject* w = Live(g.Target);
  if (!w) return 0;
  auto record = std::make_unique<GestureInfoObject>();
  GESTUREINFO& gi = record->Info;
  gi.dwFlags = flags;
  gi.dwID = id;
  gi.hwndTarget = w;
  gi.ptsLocation = ToPoints(screen);
  gi.dwInstanceID = g.Instance;
  gi.dwSequenceID = ++g.Sequence;
  HGESTUREINFO handle = record.get();
  OpenRecords().push_back(std::move(record));
  LRESULT r = SendMessageW(w, WM_GESTURE, WPARAM(id), reinterpret_cast<LPARAM>(handle));
  CloseGestureInfoHandle(handle);
  return r;
}

bool BeyondDrag(const TouchGesture& g, TPoint p) {
  WindowObject* w = Live(g.Target);
  UINT dpi = w ? w->Dpi : 96;
  return std::abs(p.X - g.Start.X) > GetSystemMetricsForDpi(SM_CXDRAG, dpi) ||
         std::abs(p.Y - g.Start.Y) > GetSystemMetricsForDpi(SM_CYDRAG, dpi);
}

void Down(wm::SurfaceId surface, const wm::PortEvent& e) {
  // A surface destroyed with a finger on it never reports the finger's release.
  std::erase_if(Gestures(), [](const auto& entry) { return !Live(entry.second.Target); });
  auto [it, fresh] = Gestures().try_emplace(surface);
  if (!fresh) return;  // a further finger: not followed
  TouchGesture& g = it->second;
  g.Finger = e.Finger;
  g.Start = g.Last = e.ScreenPos;
  g.Instance = gNextInstance++;
  LRESULT hit = HTNOWHERE;
  WindowObject* w = HitTestWindow(e.ScreenPos, &hit);
  g.Target = w;
  g.State = w && hit == HTCLIENT ? TouchState::Pending : TouchState::Frame;
}

void Move(TouchGesture& g, const wm::PortEvent& e) {
  const TPoint p = e.ScreenPos;
  if (p == g.Last && g.State != TouchState::Pending) return;
  switch (g.State) {
    case TouchState::Frame:
    case TouchState::Pending: {
      if (!BeyondDrag(g, p)) break;
      bool pan = false;
      if (g.State == TouchState::Pending) {
        SendGesture(g, GID_BEGIN, 0, g.Start);
        pan = SendGesture(g, GID_PAN, GF_BEGIN, g.Start) != 0;
        // Nobody pans: the gesture is over at once.
        if (!pan) SendGesture(g, GID_END, 0, g.Start);
      }
      if (pan) {
        g.State = TouchState::Panning;
        SendGesture(g, GID_PAN, 0, p);
      } else {
        // The finger is the mouse, pressed where it went down.
        g.State = TouchState::Mouse;
        EmulateMouse(wm::PortEventKind::MouseMove, g.Start, e.Time);
        EmulateMouse(wm::PortEventKind::MouseDown, g.Start, e.Time);
        EmulateMouse(wm::PortEventKind::MouseMove, p, e.Time);
      }
      break;
    }
    case TouchState::Panning: SendGesture(g, GID_PAN, 0, p); break;
    case TouchState::Mouse: EmulateMouse(wm::PortEventKind::MouseMove, p, e.Time); break;
  }
  g.Last = p;
}

void Up(TouchGesture g, const wm::PortEvent& e) {
  const TPoint p = e.ScreenPos;
  switch (g.State) {
    case TouchState::Pending:
    case TouchState::Frame:
      // A tap: the click lands where the finger went down.
      EmulateMouse(wm::PortEventKind::MouseMove, g.Start, e.Time);
      EmulateMouse(wm::PortEventKind::MouseDown, g.Start, e.Time);
      EmulateMouse(wm::PortEventKind::MouseUp, g.Start, e.Time);
      break;
    case TouchState::Panning:
      SendGesture(g, GID_PAN, GF_END, p);
      SendGesture(g, GID_END, 0, p);
      break;
    case TouchState::Mouse:
      if (p != g.Last) EmulateMouse(wm::PortEventKind::MouseMove, p, e.Time);
      EmulateMouse(wm::PortEventKind::MouseUp, p, e.Time);
      break;
  }
}

}  // namespace

void HandleTouch(const wm::PortEvent& e) {
  if (!e.Surface) return;
  auto& gestures = Gestures();
  switch (e.Kind) {
    case wm::PortEventKind::TouchDown: Down(e.Surface, e); break;
    case wm::PortEventKind::TouchMove: {
      auto it = gestures.find(e.Surface);
      if (it != gestures.end() && it->second.Finger == e.Finger) Move(it->second, e);
      break;
    }
    case wm::PortEventKind::TouchUp: {
      auto it = gestures.find(e.Surface);
      if (it == gestures.end() || it->second.Finger != e.Finger) break;
      // Off the books before anything is sent: a handler may pump the next finger's events.
      TouchGesture g = it->second;
      gestures.erase(it);
      Up(std::move(g), e);
      break;
    }
    default: break;
  }
}

BOOL GetGestureInfo(HGESTUREINFO handle, GESTUREINFO* info) {
  if (!handle || !info || info->cbSize < sizeof(GESTUREINFO)) return false;
  const auto& records = OpenRecords();
  auto it = std::find_if(records.begin(), records.end(),
                         [handle](const auto& r) { return r.get() == handle; });
  if (it == records.end()) return false;
  *info = handle->Info;
  return true;
}

BOOL CloseGestureInfoHandle(HGESTUREINFO handle) {
  auto& records = OpenRecords();
  auto it = std::find_if(records.begin(), records.end(),
                         [handle](const auto& r) { return r.get() == handle; });
  if (!handle || it == records.end()) return false;
  records.erase(it);
  return true;
}

}  // namespace vcl
