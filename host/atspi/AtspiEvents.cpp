// The bridge's event signals: window events (host/win/WinEvent.h) recorded as they happen,
// then, when the loop next waits, turned into AT-SPI's signals (focus, state-changed,
// property-change, text-changed, text-caret-moved, children-changed, selection-changed,
// active-descendant-changed, window create, destroy, activate and deactivate). An event about an
// element (a list's item) names it by the event's child id. A state, text or caret event is compared with what the client
// last learned of the object, so only real changes are told, with what changed.
#if KX_HAVE_DBUS
#include <algorithm>
#include <array>
#include <unordered_set>
#include <vector>

#include "host/atspi/AtspiInternal.h"
#include "host/atspi/AtspiMapping.h"
#include "host/win/WinEvent.h"
#include "host/win/ctl/Menus.h"
#include "host/win/WinUser.h"

namespace vcl::atspi {

namespace {

constexpr const char* kEventObject = "org.a11y.atspi.Event.Object";
constexpr const char* kEventWindow = "org.a11y.atspi.Event.Window";
constexpr const char* kEventFocus = "org.a11y.atspi.Event.Focus";
// A flood of events (a form built while a client listens) beyond this is dropped: the
// client reads the tree afresh anyway when it sees the windows.
constexpr size_t kMaxQueued = 4096;

struct Recorded {
  DWORD Event = 0;
  std::uint64_t Serial = 0;
  std::uint64_t Parent = 0;  // destruction: the parent window's serial (0: a top level)
  LONG IdObject = 0;
  LONG Child = 0;  // CHILDID_SELF, or the element's place (TAccessible::FromEvent)
};

struct EventState {
  HWINEVENTHOOK Hook = nullptr;
  std::vector<Recorded> Queue;
  HHOOK MessageHook = nullptr;  // counts the messages retrieved (ChangeStamp)
  std::string Focused;  // the path last told focused
  TAccessible FocusedObject;
  std::string Active;   // the path of the window last told active
  TAccessible ActiveObject;
};

EventState& Events() {
  static EventState e;
  return e;
}

std::uint64_t& Changes() {
  static std::uint64_t n = 0;
  return n;
}

// Whatever handles a message may change what the model describes.
LRESULT OnGetMessage(int code, WPARAM wp, LPARAM lp) {
  if (code == HC_ACTION && wp == PM_REMOVE) ++Changes();
  return CallNextHookEx(nullptr, code, wp, lp);
}

void OnWinEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG idObject, LONG idChild, DWORD, DWORD) {
  EventState& e = Events();
  ++Changes();
  if (!hwnd || e.Queue.size() >= kMaxQueued) return;
  Recorded r;
  r.Event = event;
  r.IdObject = idObject;
  r.Child = idChild;
  r.Serial = AccWindowSerial(hwnd);
  if (event == EVENT_OBJECT_DESTROY && (GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD))
    r.Parent = AccWindowSerial(GetParent(hwnd));
  if (r.Serial) e.Queue.push_back(r);
}

// The states a change of which is told, in AT-SPI's numbers.
constexpr std::array<AtspiState, 10> kTracked = {
    AtspiState::Checked, AtspiState::Pressed, AtspiState::Expanded, AtspiState::Selected,
    AtspiState::Enabled, AtspiState::Sensitive, AtspiState::Indeterminate, AtspiState::Showing,
    AtspiState::Visible, AtspiState::Focused};

bool Has(const std::array<std::uint32_t, 2>& words, AtspiState s) {
  auto n = std::uint32_t(s);
  return (words[n / 32] >> (n % 32)) & 1u;
}

const char* StateWord(AtspiState s) {
  switch (s) {
    case AtspiState::Checked: return "checked";
    case AtspiState::Pressed: return "pressed";
    case AtspiState::Expanded: return "expanded";
    case AtspiState::Selected: return "selected";
    case AtspiState::Enabled: return "enabled";
    case AtspiState::Sensitive: return "sensitive";
    case AtspiState::Indeterminate: return "indeterminate";
    case AtspiState::Showing: return "showing";
    case AtspiState::Visible: return "visible";
    case AtspiState::Focused: return "focused";
    default: return "";
  }
}

class Sender {
 public:
  explicit Sender(BusSession& s) : S(s), D(*s.D) {}

  // One signal: (detail, detail1, detail2, any data, properties). The any-data is filled by
  // `data` inside a variant of the given signature.
  template <class F>
  void Signal(const std::string& path, const char* iface, const char* member, const char* detail,
              std::int32_t d1, std::int32_t d2, const char* sig, F data) {
    DBusMessage* m = D.dbus_message_new_signal(path.c_str(), iface, member);
    if (!m) return;
    DBusMessageIter top, v, props;
    D.dbus_message_iter_init_append(m, &top);
    D.dbus_message_iter_append_basic(&top, DBUS_TYPE_STRING, &detail);
    D.dbus_message_iter_append_basic(&top, DBUS_TYPE_INT32, &d1);
    D.dbus_message_iter_append_basic(&top, DBUS_TYPE_INT32, &d2);
    D.dbus_message_iter_open_container(&top, DBUS_TYPE_VARIANT, sig, &v);
    data(&v);
    D.dbus_message_iter_close_container(&top, &v);
    D.dbus_message_iter_open_container(&top, DBUS_TYPE_ARRAY, "{sv}", &props);
    D.dbus_message_iter_close_container(&top, &props);
    D.dbus_connection_send(S.Conn, m, nullptr);
    D.dbus_message_unref(m);
    ++Sent;
  }
  void Plain(const std::string& path, const char* iface, const char* member, const char* detail,
             std::int32_t d1 = 0, std::int32_t d2 = 0) {
    Signal(path, iface, member, detail, d1, d2, "i", [&](DBusMessageIter* v) { Int(v, 0); });
  }
  void Text(const std::string& path, const char* iface, const char* member, const char* detail,
            std::int32_t d1, std::int32_t d2, const std::string& text) {
    Signal(path, iface, member, detail, d1, d2, "s", [&](DBusMessageIter* v) { Str(v, text); });
  }
  void WithRef(const std::string& path, const char* member, const char* detail, std::int32_t d1,
               const std::string& ref) {
    Signal(path, kEventObject, member, detail, d1, 0, "(so)", [&](DBusMessageIter* v) {
      DBusMessageIter s;
      D.dbus_message_iter_open_container(v, DBUS_TYPE_STRUCT, nullptr, &s);
      Str(&s, S.UniqueName);
      const char* p = ref.c_str();
      D.dbus_message_iter_append_basic(&s, DBUS_TYPE_OBJECT_PATH, &p);
      D.dbus_message_iter_close_container(v, &s);
    });
  }
  // The cache's word that an object is gone: a caching client drops it (it reads defunct).
  void Removed(const std::string& path) {
    DBusMessage* m = D.dbus_message_new_signal(kCachePath, "org.a11y.atspi.Cache", "RemoveAccessible");
    if (!m) return;
    DBusMessageIter top, s;
    D.dbus_message_iter_init_append(m, &top);
    D.dbus_message_iter_open_container(&top, DBUS_TYPE_STRUCT, nullptr, &s);
    Str(&s, S.UniqueName);
    const char* p = path.c_str();
    D.dbus_message_iter_append_basic(&s, DBUS_TYPE_OBJECT_PATH, &p);
    D.dbus_message_iter_close_container(&top, &s);
    D.dbus_connection_send(S.Conn, m, nullptr);
    D.dbus_message_unref(m);
    ++Sent;
  }
  void State(const std::string& path, AtspiState state, bool on) {
    Plain(path, kEventObject, "StateChanged", StateWord(state), on ? 1 : 0);
  }

  void Str(DBusMessageIter* it, const std::string& s) {
    const char* p = s.c_str();
    D.dbus_message_iter_append_basic(it, DBUS_TYPE_STRING, &p);
  }
  void Int(DBusMessageIter* it, std::int32_t i) { D.dbus_message_iter_append_basic(it, DBUS_TYPE_INT32, &i); }

  BusSession& S;
  const DBusApi& D;
  int Sent = 0;
  // The windows told by AddAccessible in this batch: their children's count includes the
  // windows created in it, told after them.
  std::unordered_set<std::string> Counted;
};

bool IsTopLevel(const TAccessible& a) { return a.Path().empty() && !a.Parent().WindowSerial(); }

int TopLevelIndex(HWND h) {
  std::vector<HWND> tops = TopLevels();
  auto it = std::find(tops.begin(), tops.end(), h);
  return it == tops.end() ? -1 : int(it - tops.begin());
}

// The states that changed since the client last saw the object (all tracked states that are
// set, and whether it is checked, for an object never seen).
void TellStates(Sender& out, const std::string& path, const TAccessibleInfo& info) {
  std::array<std::uint32_t, 2> now = StatesOf(info);
  const SeenObject* seen = Seen(out.S, path);
  for (AtspiState st : kTracked) {
    if (st == AtspiState::Focused) continue;  // told by the focus event itself
    bool on = Has(now, st);
    if (seen ? on != Has(seen->States, st) : (on || (st == AtspiState::Checked && Has(now, AtspiState::Checkable))))
      out.State(path, st, on);
  }
}

// The text's change since the client last saw it: what was removed, then what was inserted,
// at the first offset that differs.
void TellText(Sender& out, const std::string& path, const TAccessibleInfo& info) {
  const SeenObject* seen = Seen(out.S, path);
  if (!seen || !seen->HasText) return;  // nothing to compare with: the client reads it afresh
  const String& was = seen->Text;
  const String& now = info.Text.Text;
  size_t head = 0;
  while (head < was.size() && head < now.size() && was[head] == now[head]) ++head;
  size_t tail = 0;
  while (tail < was.size() - head && tail < now.size() - head &&
         was[was.size() - 1 - tail] == now[now.size() - 1 - tail])
    ++tail;
  // The stretches never split a surrogate pair: each side of a change is whole characters.
  auto low = [](Char c) { return c >= 0xDC00 && c <= 0xDFFF; };
  if (head > 0 && ((head < was.size() && low(was[head])) || (head < now.size() && low(now[head])))) --head;
  if (tail > 0 && (low(was[was.size() - tail]) || low(now[now.size() - tail]))) --tail;
  size_t removed = was.size() - head - tail, inserted = now.size() - head - tail;
  if (removed)
    out.Text(path, kEventObject, "TextChanged", "delete", std::int32_t(head), std::int32_t(removed),
             StringToUtf8(was.substr(head, removed)));
  if (inserted)
    out.Text(path, kEventObject, "TextChanged", "insert", std::int32_t(head), std::int32_t(inserted),
             StringToUtf8(now.substr(head, inserted)));
}

void TellFocus(Sender& out, EventState& e, const TAccessible& a, const std::string& path) {
  if (path == e.Focused) return;
  if (!e.FocusedObject.IsDefunct()) out.State(e.Focused, AtspiState::Focused, false);
  e.Focused = path;
  e.FocusedObject = a;
  out.State(path, AtspiState::Focused, true);
  out.Plain(path, kEventFocus, "Focus", "");
}

void TellActive(Sender& out, EventState& e, const TAccessible& a, const std::string& path,
                const TAccessibleInfo& info) {
  if (path == e.Active) return;
  if (!e.ActiveObject.IsDefunct()) {
    TAccessibleInfo old;
    if (e.ActiveObject.Describe(old)) {
      out.Text(e.Active, kEventWindow, "Deactivate", "", 0, 0, StringToUtf8(old.Name));
      out.State(e.Active, AtspiState::Active, false);
    }
  }
  e.Active = path;
  e.ActiveObject = a;
  out.Text(path, kEventWindow, "Activate", "", 0, 0, StringToUtf8(info.Name));
  out.State(path, AtspiState::Active, true);
}

// A selection in a list (tree, tab list): "selected" on the item (and off on the one a single
// selection left), the list's selection changed, and the focused list's active descendant.
void TellSelection(Sender& out, EventState& e, DWORD event, const std::string& item, const std::string& list) {
  if (event != EVENT_OBJECT_SELECTIONWITHIN && item != list) {
    if (event == EVENT_OBJECT_SELECTION) {
      // The items the client knows selected are selected no longer.
      const std::string below = list + "_";
      const auto n = std::uint32_t(AtspiState::Selected);
      for (auto& [p, seen] : out.S.Seen)
        if (p != item && p.starts_with(below) && Has(seen.States, AtspiState::Selected)) {
          out.State(p, AtspiState::Selected, false);
          seen.States[n / 32] &= ~(1u << (n % 32));
        }
    }
    out.State(item, AtspiState::Selected, event != EVENT_OBJECT_SELECTIONREMOVE);
  }
  out.Plain(list, kEventObject, "SelectionChanged", "");
  if (item != list && event != EVENT_OBJECT_SELECTIONREMOVE && e.Focused == list)
    out.WithRef(list, "ActiveDescendantChanged", "", 0, item);
}

// The selected elements below an object (a list's items, a tree's nested ones): a client that
// read the list knows them selected, so a selection moving away tells them unselected.
void RememberSelected(BusSession& s, const std::string& path, const TAccessibleInfo& info) {
  for (size_t i = 0; i < info.Children.size(); ++i) {
    const TAccessibleInfo& c = info.Children[i];
    if (c.Window) continue;
    const std::string child = path + "_" + std::to_string(i);
    if (c.States & STATE_SYSTEM_SELECTED) s.Seen[child].States = StatesOf(c);
    if (!c.Children.empty()) RememberSelected(s, child, c);
  }
}

// A window shown or hidden shows or hides what lies in it: each object the client has seen
// there is told its new states (a caching client keeps what it read until told otherwise).
void TellStatesBelow(Sender& out, HWND top) {
  std::vector<std::pair<std::string, TAccessible>> below;
  for (const auto& [p, seen] : out.S.Seen) {
    TAccessible o = AccessibleOfPath(p);
    HWND h = o.Window();
    if (h && (h == top ? !o.Path().empty() : IsChild(top, h))) below.emplace_back(p, std::move(o));
  }
  for (const auto& [p, o] : below) {
    TAccessibleInfo info;
    if (!DescribeReusing(out.S, o, info)) continue;
    TellStates(out, p, info);
    out.S.Seen[p].States = StatesOf(info);
  }
}

void Tell(Sender& out, EventState& e, const Recorded& r) {
  TAccessible a = TAccessible::FromSerial(r.Serial, {});
  std::string path = PathOf(a);
  if (r.Event == EVENT_OBJECT_DESTROY) {
    // The window is gone (or going): its path is still the one the client knows.
    path = kObjectPrefix + std::to_string(r.Serial);
    if (!r.Parent) {
      out.Text(path, kEventWindow, "Destroy", "", 0, 0, "");
      out.WithRef(kRootPath, "ChildrenChanged", "remove", -1, path);
    } else {
      out.WithRef(kObjectPrefix + std::to_string(r.Parent), "ChildrenChanged", "remove", -1, path);
    }
    auto below = [&](const std::string& p) { return p == path || p.starts_with(path + "_"); };
    for (const auto& [p, seen] : out.S.Seen)
      if (p != path && below(p)) out.Removed(p);
    out.Removed(path);
    std::erase_if(out.S.Seen, [&](const auto& kv) { return below(kv.first); });
    if (e.Focused == path) e.Focused.clear(), e.FocusedObject = {};
    if (e.Active == path) e.Active.clear(), e.ActiveObject = {};
    return;
  }
  if (r.Event == EVENT_SYSTEM_MENUPOPUPEND) {
    // The menu's window has gone meanwhile: its path is still the one the client knows.
    path = kObjectPrefix + std::to_string(r.Serial);
    out.State(path, AtspiState::Showing, false);
    out.State(path, AtspiState::Visible, false);
    return;
  }
  // The window's menu bar and own scroll bars are elements of the window: their events name them.
  const bool part = r.IdObject == OBJID_MENU || r.IdObject == OBJID_VSCROLL || r.IdObject == OBJID_HSCROLL;
  const std::string windowPath = path;
  if (r.Child > 0 || part) {
    a = TAccessible::FromObject(a.Window(), r.IdObject, r.Child);
    if (a.IsDefunct()) return;  // the element has gone meanwhile
    path = PathOf(a);
  }
  TAccessibleInfo info;
  if (!a.Describe(info)) return;  // gone since: its destruction is told in turn
  switch (r.Event) {
    case EVENT_OBJECT_CREATE:
    case EVENT_OBJECT_SHOW:
    case EVENT_OBJECT_HIDE: {
      bool shown = r.Event != EVENT_OBJECT_HIDE;
      if (IsTopLevel(a)) {
        // The application lists visible top levels only: showing one creates it for clients.
        if (r.Event == EVENT_OBJECT_CREATE && !IsWindowVisible(a.Window())) break;
        if (shown) {
          // The client inserts the child on ChildrenChanged, then reads the item in its place.
          out.WithRef(kRootPath, "ChildrenChanged", "add", TopLevelIndex(a.Window()), path);
          SendAddedItems(out.S, a, kRootPath, TopLevelIndex(a.Window()));
          out.Counted.insert(path);
          out.Text(path, kEventWindow, "Create", "", 0, 0, StringToUtf8(info.Name));
        } else {
          out.WithRef(kRootPath, "ChildrenChanged", "remove", -1, path);
        }
        if (r.Event != EVENT_OBJECT_CREATE) TellStatesBelow(out, a.Window());
      } else if (r.Event == EVENT_OBJECT_CREATE) {
        TAccessible parent = a.Parent();
        if (parent.WindowSerial()) {
          // A parent told in this batch counted it already: its item only takes its place.
          const std::string parentPath = PathOf(parent);
          const int index = a.IndexInParent();
          if (!out.Counted.contains(parentPath)) out.WithRef(parentPath, "ChildrenChanged", "add", index, path);
          SendAddedItems(out.S, a, parentPath, index);
          out.Counted.insert(path);
        }
      } else {
        out.State(path, AtspiState::Showing, shown);
        out.State(path, AtspiState::Visible, shown);
        TellStatesBelow(out, a.Window());
      }
      break;
    }
    case EVENT_OBJECT_REORDER:
      // Each child taken out and put back at its place, in order: a caching client's list
      // of them ends in the new order.
      if (r.Child == 0 && Seen(out.S, path))
        for (size_t i = 0; i < info.Children.size(); ++i) {
          const TAccessibleInfo& c = info.Children[i];
          const std::string child = c.Window ? PathOf(TAccessible::FromWindow(c.Window)) : path + "_" + std::to_string(i);
          out.WithRef(path, "ChildrenChanged", "remove", int(i), child);
          out.WithRef(path, "ChildrenChanged", "add", int(i), child);
        }
      break;
    case EVENT_OBJECT_FOCUS: TellFocus(out, e, a, path); break;
    case EVENT_OBJECT_SELECTION:
    case EVENT_OBJECT_SELECTIONADD:
    case EVENT_OBJECT_SELECTIONREMOVE:
    case EVENT_OBJECT_SELECTIONWITHIN: {
      // The list is the window, or the element list the item belongs to (a page-tab list
      // drawn in a frame); a tree's nested item still belongs to the tree.
      std::string list = windowPath;
      TAccessibleInfo parent;
      if (a.Path().size() > 1 && a.Parent().Describe(parent) &&
          (parent.Role == ROLE_SYSTEM_PAGETABLIST || parent.Role == ROLE_SYSTEM_LIST))
        list = PathOf(a.Parent());
      TellSelection(out, e, r.Event, path, list);
      break;
    }
    case EVENT_SYSTEM_FOREGROUND: TellActive(out, e, a, path, info); break;
    case EVENT_OBJECT_STATECHANGE: TellStates(out, path, info); break;
    case EVENT_OBJECT_NAMECHANGE:
      out.Text(path, kEventObject, "PropertyChange", "accessible-name", 0, 0, StringToUtf8(info.Name));
      break;
    case EVENT_OBJECT_VALUECHANGE:
      if (info.Text.Present) TellText(out, path, info);
      if (info.Value.Present)
        out.Signal(path, kEventObject, "PropertyChange", "accessible-value", 0, 0, "d",
                   [&](DBusMessageIter* v) {
                     double d = info.Value.Current;
                     out.D.dbus_message_iter_append_basic(v, DBUS_TYPE_DOUBLE, &d);
                   });
      break;
    case EVENT_OBJECT_LOCATIONCHANGE:
      if (r.IdObject == OBJID_CARET && info.Text.Present) {
        const SeenObject* seen = Seen(out.S, path);
        if (!seen || seen->Caret != info.Text.Caret)
          out.Plain(path, kEventObject, "TextCaretMoved", "", info.Text.Caret);
      }
      break;
    case EVENT_SYSTEM_MENUPOPUPSTART:
      out.State(path, AtspiState::Showing, true);
      out.State(path, AtspiState::Visible, true);
      TellFocus(out, e, a, path);
      break;
    case EVENT_SYSTEM_MENUSTART:
    case EVENT_SYSTEM_MENUEND:
      out.State(path, AtspiState::Selected, r.Event == EVENT_SYSTEM_MENUSTART);
      break;
    default: break;
  }
  // What was told is what the client knows now, and only that: a text change or a caret move
  // still waiting in the batch must find what the client saw before it.
  auto it = out.S.Seen.find(path);
  if (it == out.S.Seen.end()) return Remember(out.S, path, info);
  if (r.Event == EVENT_OBJECT_FOCUS) RememberSelected(out.S, path, info);
  SeenObject& seen = it->second;
  if (r.Event != EVENT_OBJECT_LOCATIONCHANGE) seen.States = StatesOf(info);
  if (r.Event == EVENT_OBJECT_VALUECHANGE || !seen.HasText) {
    seen.HasText = info.Text.Present;
    seen.Text = info.Text.Text;
  }
  if (r.Event == EVENT_OBJECT_LOCATIONCHANGE || r.Event == EVENT_OBJECT_FOCUS) seen.Caret = info.Text.Caret;
}

}  // namespace

const SeenObject* Seen(const BusSession& s, const std::string& path) {
  auto it = s.Seen.find(path);
  return it == s.Seen.end() ? nullptr : &it->second;
}

void Remember(BusSession& s, const std::string& path, const TAccessibleInfo& info) {
  SeenObject& o = s.Seen[path];
  o.States = StatesOf(info);
  o.HasText = info.Text.Present;
  if (o.HasText) {
    o.Text = info.Text.Text;
    o.Caret = info.Text.Caret;
  }
  RememberSelected(s, path, info);
}

void StartEvents() {
  EventState& e = Events();
  if (!e.Hook) e.Hook = SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, OnWinEvent, 0, 0, 0);
  if (!e.MessageHook) e.MessageHook = SetWindowsHookExW(WH_GETMESSAGE, OnGetMessage, nullptr, 0);
}

void StopEvents() {
  EventState& e = Events();
  if (e.Hook) UnhookWinEvent(e.Hook);
  if (e.MessageHook) UnhookWindowsHookEx(e.MessageHook);
  e = EventState();
  ++Changes();
}

bool EventsWaiting() { return !Events().Queue.empty(); }

std::uint64_t ChangeStamp() { return Changes(); }
void NoteChange() { ++Changes(); }

bool DescribeReusing(BusSession& s, const TAccessible& a, TAccessibleInfo& info) {
  DescriptionMemo& m = s.Memo;
  if (m.Stamp != Changes()) {
    m.Windows.clear();
    m.Stamp = Changes();
  }
  HWND hwnd = a.Window();
  if (!hwnd) return false;
  auto it = m.Windows.find(a.WindowSerial());
  if (it == m.Windows.end()) {
    TAccessibleInfo w;
    if (!DescribeWindow(hwnd, w)) return false;
    // Describing may itself have told a change: kept only while nothing did.
    if (m.Stamp != Changes()) {
      if (a.Path().empty()) info = std::move(w);
      return a.Path().empty() || a.Describe(info);
    }
    it = m.Windows.emplace(a.WindowSerial(), std::move(w)).first;
  }
  const TAccessibleInfo* cur = &it->second;
  for (int i : a.Path()) {
    if (i < 0 || size_t(i) >= cur->Children.size() || cur->Children[size_t(i)].Window) return false;
    cur = &cur->Children[size_t(i)];
  }
  info = *cur;
  return true;
}

int SendEvents(BusSession& s) {
  EventState& e = Events();
  if (!s.Conn || e.Queue.empty()) return 0;
  Sender out(s);
  // Telling may describe windows, which may record events of its own: those wait their turn.
  std::vector<Recorded> queue;
  queue.swap(e.Queue);
  // A text change is told before the caret move that came with it, as clients expect.
  std::stable_partition(queue.begin(), queue.end(), [](const Recorded& r) {
    return r.Event != EVENT_OBJECT_LOCATIONCHANGE;
  });
  for (const Recorded& r : queue) Tell(out, e, r);
  return out.Sent;
}

}  // namespace vcl::atspi
#endif
