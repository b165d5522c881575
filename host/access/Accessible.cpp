// Accessible objects: the weak handles, the window serials that keep them from dangling, and
// the description of a window (its class's standard description amended through
// WM_GETOBJECT).
#include "host/access/Accessible.h"

#include <algorithm>
#include <cwctype>
#include <unordered_map>
#include <utility>

#include "host/access/StdAccessible.h"
#include "host/win/WinUser.h"
#include "host/win/ctl/Menus.h"

namespace vcl {

namespace {

// Serials of the windows handed out to clients. A destroyed window's entry is dropped by the
// CBT hook before its WM_DESTROY, so a handle never reaches a freed window, nor a new window
// that happens to reuse its address.
struct SerialTable {
  // SerialOf and WindowOf map each way between a window and its serial; they are filled together
  // in AccWindowSerial and emptied together by ForgetDestroyedWindow, so each serial in one has
  // its window in the other.
  std::unordered_map<HWND, std::uint64_t> SerialOf;
  std::unordered_map<std::uint64_t, HWND> WindowOf;
  // Starts at 1 and only grows, so 0 is free to mean "no window" and a serial is never given to a
  // second window.
  std::uint64_t Next = 1;
  // Installed on the first serial handed out and kept from then on.
  HHOOK Hook = nullptr;
};

// A function-local static, so the table is built on its first use.
SerialTable& Serials() {
  static SerialTable table;
  return table;
}

// CBT hook: for HCBT_DESTROYWND the wParam is the window being destroyed, and both its entries are
// dropped so that AccWindowFromSerial answers nullptr for its old serial.
LRESULT ForgetDestroyedWindow(int code, WPARAM wp, LPARAM lp) {
  if (code == HCBT_DESTROYWND) {
    SerialTable& t = Serials();
    auto it = t.SerialOf.find(reinterpret_cast<HWND>(wp));
    if (it != t.SerialOf.end()) {
      t.WindowOf.erase(it->second);
      t.SerialOf.erase(it);
    }
  }
  // Every code, the destroy code included, is passed on to the next hook.
  return CallNextHookEx(Serials().Hook, code, wp, lp);
}

// The element at path below a window's description; nullptr when the path leads nowhere or
// through a child window (windows are named by their own serial, not by a path).
const TAccessibleInfo* Walk(const TAccessibleInfo& root, const std::vector<int>& path) {
  // Each index must lie inside the current element's Children; e.g. path {2,0} means
  // root.Children[2].Children[0]. An empty path gives the root itself.
  const TAccessibleInfo* cur = &root;
  for (int i : path) {
    if (i < 0 || size_t(i) >= cur->Children.size()) return nullptr;
    cur = &cur->Children[size_t(i)];
    if (cur->Window) return nullptr;
  }
  return cur;
}

bool IsChildWindow(HWND hwnd) { return (GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD) != 0; }

// The place of the first child placeholder standing for hwnd, or -1 when the description does not
// list it.
int IndexOfWindow(const TAccessibleInfo& parent, HWND hwnd) {
  for (size_t i = 0; i < parent.Children.size(); ++i)
    if (parent.Children[i].Window == hwnd) return int(i);
  return -1;
}

}  // namespace

// Answers 0 when hwnd is not a window. try_emplace keeps repeated calls stable: the first window
// asked for gets 1, another window gets 2, and the first one asked again still gets 1.
std::uint64_t AccWindowSerial(HWND hwnd) {
  if (!IsWindow(hwnd)) return 0;
  SerialTable& t = Serials();
  if (!t.Hook) t.Hook = SetWindowsHookExW(WH_CBT, ForgetDestroyedWindow, nullptr, 0);
  auto [it, added] = t.SerialOf.try_emplace(hwnd, t.Next);
  if (added) t.WindowOf.emplace(t.Next++, hwnd);
  return it->second;
}

// The IsWindow check also makes a serial answer nullptr once its window is no longer valid.
HWND AccWindowFromSerial(std::uint64_t serial) {
  SerialTable& t = Serials();
  auto it = t.WindowOf.find(serial);
  return it != t.WindowOf.end() && IsWindow(it->second) ? it->second : nullptr;
}

// The returned reference points into Children, so a later AddChild or AddWindow on the same parent
// can move it.
TAccessibleInfo& TAccessibleInfo::AddChild(TAccRole role, const String& name) {
  TAccessibleInfo& c = Children.emplace_back();
  c.Role = role;
  c.Name = name;
  return c;
}

// A placeholder that carries only Window; Walk and the counting helpers skip such children.
void TAccessibleInfo::AddWindow(HWND child) { Children.emplace_back().Window = child; }

void TAccessibleInfo::AddAction(const Char* name, std::function<void()> invoke) {
  Actions.push_back({name, std::move(invoke)});
}

// Clears info, fills in the class's standard description, then lets the window amend it by sending
// WM_GETOBJECT with &info in wParam and OBJID_KXINFO in lParam. Each later step first checks
// IsWindow, because the sent message runs the window's own code. True only when the window still
// exists at the end.
bool DescribeWindow(HWND hwnd, TAccessibleInfo& info) {
  if (!IsWindow(hwnd)) return false;
  info = TAccessibleInfo{};
  access::DescribeStandard(hwnd, info);
  if (IsWindow(hwnd))
    SendMessageW(hwnd, WM_GETOBJECT, reinterpret_cast<WPARAM>(&info), OBJID_KXINFO);
  if (IsWindow(hwnd)) access::AddOwnScrollBars(hwnd, info);
  if (IsWindow(hwnd)) access::AddCaptionButtons(hwnd, info);
  info.Window = nullptr;  // a description, not a placeholder
  return IsWindow(hwnd);
}

// A serial of 0 (not a window) gives an empty accessible.
TAccessible TAccessible::FromWindow(HWND hwnd) {
  std::uint64_t serial = AccWindowSerial(hwnd);
  return serial ? TAccessible(serial, {}) : TAccessible();
}

TAccessible TAccessible::FromSerial(std::uint64_t serial, std::vector<int> path) {
  return AccWindowFromSerial(serial) ? TAccessible(serial, std::move(path)) : TAccessible();
}

// Looked up through the serial table on each call, so a destroyed window gives nullptr instead of
// a stale handle.
HWND TAccessible::Window() const { return FWindow ? AccWindowFromSerial(FWindow) : nullptr; }

// A window counts as defunct only once it is gone. An element is described again and its path
// walked, so it is defunct once that path leads nowhere.
bool TAccessible::IsDefunct() const {
  if (FPath.empty()) return Window() == nullptr;
  TAccessibleInfo info;
  return !Describe(info);
}

// Nothing is cached: the whole window is described on each call and the element at FPath is copied
// out.
bool TAccessible::Describe(TAccessibleInfo& out) const {
  HWND hwnd = Window();
  if (!hwnd) return false;
  TAccessibleInfo root;
  if (!DescribeWindow(hwnd, root)) return false;
  if (FPath.empty()) {
    out = std::move(root);
    return true;
  }
  const TAccessibleInfo* e = Walk(root, FPath);
  if (!e) return false;
  out = *e;
  return true;
}

namespace {
// Counts n down over the elements below info, depth first, and leaves the path to the one where
// it reaches 0; false when there are fewer.
bool NthElement(const TAccessibleInfo& info, LONG& n, std::vector<int>& path) {
  // e.g. root children A (with child A1) and B, n = 2: A takes n to 1, the recursion into A takes
  // it to 0 at A1, and path ends as {0,0}. Numbering starts at 1, in pre-order.
  for (size_t i = 0; i < info.Children.size(); ++i) {
    const TAccessibleInfo& c = info.Children[i];
    if (c.Window) continue;
    path.push_back(int(i));
    if (--n == 0 || NthElement(c, n, path)) return true;
    path.pop_back();
  }
  return false;
}

// The path to the element the window numbers `id` itself (its ChildId); true when found.
bool ElementWithChildId(const TAccessibleInfo& info, LONG id, std::vector<int>& path) {
  for (size_t i = 0; i < info.Children.size(); ++i) {
    const TAccessibleInfo& c = info.Children[i];
    if (c.Window) continue;
    path.push_back(int(i));
    if (c.ChildId == id || ElementWithChildId(c, id, path)) return true;
    path.pop_back();
  }
  return false;
}
}  // namespace

// idChild 0 names the window itself. Otherwise the window's own ChildId numbering is tried first,
// then the depth-first position. Negative ids and ids that match nothing give an empty accessible.
TAccessible TAccessible::FromEvent(HWND hwnd, LONG idChild) {
  TAccessible self = FromWindow(hwnd);
  if (idChild == 0 || self.IsDefunct()) return idChild == 0 ? self : TAccessible();
  TAccessibleInfo info;
  std::vector<int> path;
  if (idChild < 0 || !DescribeWindow(hwnd, info)) return {};
  if (!ElementWithChildId(info, idChild, path) && !NthElement(info, idChild, path)) return {};
  return TAccessible(self.FWindow, std::move(path));
}

namespace {
// Counts the elements below info, depth first, up to the one with that Id (n: its place, or
// its own ChildId); true when found.
bool CountTo(const TAccessibleInfo& info, const String& id, LONG& n) {
  // n is raised before the Id is compared, so the count is the same 1-based pre-order position
  // that NthElement walks back to.
  for (const TAccessibleInfo& c : info.Children) {
    if (c.Window) continue;
    ++n;
    if (c.Id == id) {
      if (c.ChildId) n = c.ChildId;
      return true;
    }
    if (CountTo(c, id, n)) return true;
  }
  return false;
}
}  // namespace

// 0, the id of the window itself, doubles as "not found": it is returned for an empty id, a window
// that cannot be described, or an Id not present.
LONG AccChildIdOf(HWND hwnd, const String& id) {
  TAccessibleInfo info;
  LONG n = 0;
  return !id.empty() && DescribeWindow(hwnd, info) && CountTo(info, id, n) ? n : 0;
}

// The menu and scroll bars are children of the description marked by ObjectId. For these, idChild
// counts depth first inside that part alone, and 0 gives the part itself.
TAccessible TAccessible::FromObject(HWND hwnd, LONG idObject, LONG idChild) {
  if (idObject != OBJID_MENU && idObject != OBJID_VSCROLL && idObject != OBJID_HSCROLL)
    return FromEvent(hwnd, idChild);
  TAccessible self = FromWindow(hwnd);
  TAccessibleInfo info;
  if (!self.FWindow || idChild < 0 || !DescribeWindow(hwnd, info)) return {};
  for (size_t i = 0; i < info.Children.size(); ++i) {
    const TAccessibleInfo& part = info.Children[i];
    if (part.Window || part.ObjectId != idObject) continue;
    std::vector<int> path{int(i)};
    if (idChild > 0 && !NthElement(part, idChild, path)) return {};
    return TAccessible(self.FWindow, std::move(path));
  }
  return {};
}

// An element's parent drops the last step of its path. A child window's parent is its parent
// window.
TAccessible TAccessible::Parent() const {
  HWND hwnd = Window();
  if (!hwnd) return {};
  if (!FPath.empty()) return TAccessible(FWindow, {FPath.begin(), FPath.end() - 1});
  HWND parent = GetParent(hwnd);
  if (!parent) return {};
  if (IsChildWindow(hwnd)) return FromWindow(parent);
  // A pop-up belongs to its owner only when the owner lists it (a combo box's list).
  TAccessibleInfo owner;
  return DescribeWindow(parent, owner) && IndexOfWindow(owner, hwnd) >= 0 ? FromWindow(parent)
                                                                           : TAccessible();
}

// Window placeholders are counted too, so the count matches the indices Child accepts.
int TAccessible::ChildCount() const {
  TAccessibleInfo info;
  return Describe(info) ? int(info.Children.size()) : 0;
}

// A placeholder resolves to that window's own accessible with an empty path. Any other child
// extends this path by index.
TAccessible TAccessible::Child(int index) const {
  TAccessibleInfo info;
  if (!Describe(info) || index < 0 || size_t(index) >= info.Children.size()) return {};
  const TAccessibleInfo& c = info.Children[size_t(index)];
  if (c.Window) return FromWindow(c.Window);
  std::vector<int> path = FPath;
  path.push_back(index);
  return TAccessible(FWindow, std::move(path));
}

// For a window, its index is the place of its placeholder in the parent's description, or -1 when
// the parent does not list it.
int TAccessible::IndexInParent() const {
  if (!FPath.empty()) return IsDefunct() ? -1 : FPath.back();
  HWND hwnd = Window();
  if (!hwnd) return -1;
  TAccessible parent = Parent();
  TAccessibleInfo info;
  return parent.Describe(info) ? IndexOfWindow(info, hwnd) : -1;
}

// The action comes from a freshly built copy of the description and runs before DoAction returns.
bool TAccessible::DoAction(int index) const {
  TAccessibleInfo info;
  if (!Describe(info) || index < 0 || size_t(index) >= info.Actions.size()) return false;
  const TAccAction& a = info.Actions[size_t(index)];
  if (!a.Invoke) return false;
  a.Invoke();
  return true;
}

namespace {
// The apostrophe counts as a word character, so "don't" is one word.
bool WordChar(Char c) { return c == u'_' || c == u'\'' || std::iswalnum(wint_t(c)); }
}  // namespace

// offset is clamped to the last character. A line runs from just after the previous '\n' through
// the next one: in "ab\ncd", offset 1 gives {0,3} and offset 4 gives {3,5}. A word runs from its
// start up to the next word's start, trailing separators included: in "hi there", offset 4 gives
// {3,8} and offset 2 gives {0,3}.
std::pair<int, int> AccTextUnitAt(const String& text, int offset, TAccTextUnit unit) {
  int n = int(text.size());
  if (n == 0) return {0, 0};
  offset = std::clamp(offset, 0, n - 1);
  if (unit == TAccTextUnit::Char) return {offset, offset + 1};
  if (unit == TAccTextUnit::Line) {
    int s = offset, e = offset;
    while (s > 0 && text[size_t(s - 1)] != u'\n') --s;
    while (e < n && text[size_t(e)] != u'\n') ++e;
    return {s, std::min(n, e + 1)};
  }
  auto wordStart = [&](int i) { return WordChar(text[size_t(i)]) && (i == 0 || !WordChar(text[size_t(i - 1)])); };
  int s = offset;
  while (s > 0 && !wordStart(s)) --s;
  int e = offset + 1;
  while (e < n && !wordStart(e)) ++e;
  return {s, e};
}

// LineStarts, when given, takes over line splitting. Starts outside 1..n are ignored, and the line
// runs from the greatest start at or before offset to the least start after it. e.g. n = 10,
// starts {4,7}, offset 5 gives {4,7}.
std::pair<int, int> AccTextUnitAt(const TAccText& text, int offset, TAccTextUnit unit) {
  const int n = int(text.Text.size());
  if (unit != TAccTextUnit::Line || !text.LineStarts || n == 0) return AccTextUnitAt(text.Text, offset, unit);
  offset = std::clamp(offset, 0, n - 1);
  int s = 0, e = n;
  for (int start : text.LineStarts()) {
    if (start <= 0 || start > n) continue;
    if (start <= offset) s = std::max(s, start);
    else e = std::min(e, start);
  }
  return {s, e};
}

// With no CharBounds the result is an empty rectangle. end is clamped to at least start, so a
// reversed range adds nothing.
TRect AccTextRangeBounds(const TAccText& text, int start, int end) {
  TRect out;
  if (!text.CharBounds) return out;
  start = std::clamp(start, 0, int(text.Text.size()));
  end = std::clamp(end, start, int(text.Text.size()));
  // Characters that are not shown (scrolled away) add nothing.
  for (int i = start; i < end; ++i) out = TRect::Union(out, text.CharBounds(i));
  return out;
}

// Any role not listed here is named "unknown".
const char* AccRoleName(TAccRole role) {
  switch (role) {
    case ROLE_SYSTEM_TITLEBAR: return "title bar";
    case ROLE_SYSTEM_MENUBAR: return "menu bar";
    case ROLE_SYSTEM_SCROLLBAR: return "scroll bar";
    case ROLE_SYSTEM_ALERT: return "alert";
    case ROLE_SYSTEM_WINDOW: return "window";
    case ROLE_SYSTEM_CLIENT: return "client";
    case ROLE_SYSTEM_MENUPOPUP: return "menu";
    case ROLE_SYSTEM_MENUITEM: return "menu item";
    case ROLE_SYSTEM_TOOLTIP: return "tool tip";
    case ROLE_SYSTEM_APPLICATION: return "application";
    case ROLE_SYSTEM_PANE: return "panel";
    case ROLE_SYSTEM_DIALOG: return "dialog";
    case ROLE_SYSTEM_GROUPING: return "grouping";
    case ROLE_SYSTEM_SEPARATOR: return "separator";
    case ROLE_SYSTEM_TOOLBAR: return "tool bar";
    case ROLE_SYSTEM_STATUSBAR: return "status bar";
    case ROLE_SYSTEM_TABLE: return "table";
    case ROLE_SYSTEM_COLUMNHEADER: return "column header";
    case ROLE_SYSTEM_ROW: return "table row";
    case ROLE_SYSTEM_CELL: return "table cell";
    case ROLE_SYSTEM_LINK: return "link";
    case ROLE_SYSTEM_LIST: return "list";
    case ROLE_SYSTEM_LISTITEM: return "list item";
    case ROLE_SYSTEM_OUTLINE: return "tree";
    case ROLE_SYSTEM_OUTLINEITEM: return "tree item";
    case ROLE_SYSTEM_PAGETAB: return "page tab";
    case ROLE_SYSTEM_PROPERTYPAGE: return "page";
    case ROLE_SYSTEM_GRAPHIC: return "image";
    case ROLE_SYSTEM_STATICTEXT: return "label";
    case ROLE_SYSTEM_TEXT: return "text";
    case ROLE_SYSTEM_PUSHBUTTON: return "push button";
    case ROLE_SYSTEM_CHECKBUTTON: return "check box";
    case ROLE_SYSTEM_RADIOBUTTON: return "radio button";
    case ROLE_SYSTEM_COMBOBOX: return "combo box";
    case ROLE_SYSTEM_PROGRESSBAR: return "progress bar";
    case ROLE_SYSTEM_SLIDER: return "slider";
    case ROLE_SYSTEM_SPINBUTTON: return "spin button";
    case ROLE_SYSTEM_BUTTONMENU: return "menu button";
    case ROLE_SYSTEM_PAGETABLIST: return "page tab list";
    case ROLE_SYSTEM_SPLITBUTTON: return "split button";
    default: return "unknown";
  }
}

}  // namespace vcl
