// Window classes, window creation and destruction, the window tree and z-order, window longs,
// properties and text.
#include <algorithm>
#include <cstring>
#include <string>

#include "host/gdi/FontEnum.h"
#include "host/win/WinEvent.h"
#include "host/win/WinInternal.h"
#include "host/win/ctl/ComboBox.h"
#include "host/win/ctl/ComboBoxEx.h"
#include "host/win/ctl/Header.h"
#include "host/win/ctl/ListView.h"
#include "host/win/ctl/TreeView.h"
#include "host/win/ctl/ListBox.h"
#include "host/win/ctl/StatusBar.h"
#include "host/win/ctl/ToolBar.h"
#include "host/win/ctl/ReBar.h"
#include "host/win/ctl/ToolTip.h"
#include "host/win/ctl/UpDown.h"
#include "host/win/ctl/Edit.h"
#include "host/win/ctl/RichEdit.h"
#include "host/win/ctl/Button.h"
#include "host/win/ctl/Dialog.h"

namespace vcl {

// The address of this heap object is what MakeWndProcInstance hands out as a WNDPROC. InvokeProc
// can only call it after InstanceOf has recognised that address in Instances().
struct WndProcInstance {
  TWndProcFunction Function;
};

namespace {

// The one window-manager state. Wm() creates it on its first call, and it is never freed.
WinState* gWm = nullptr;

// Holds every address handed out by MakeWndProcInstance. The set is allocated with new and never
// deleted, so it is not torn down at process exit and stays usable from other static destructors.
std::unordered_set<const void*>& Instances() {
  static auto* s = new std::unordered_set<const void*>;
  return *s;
}

// Only ASCII a–z are folded, so u'b' (0x62) becomes u'B' (0x42). Every other character, including
// non-ASCII letters, must match exactly.
Char FoldAscii(Char c) { return (c >= u'a' && c <= u'z') ? Char(c - 32) : c; }

// Compares names case-insensitively for ASCII letters only. Strings of different length never
// match, so "Edit" and "EDIT " differ.
bool SameName(StringView a, StringView b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  return true;
}

// A name argument that may be an integer atom (a value below 0x10000), spelled "#<number>" in
// `buf`; the lookups use it so that they allocate nothing.
StringView NameArgView(const Char* s, Char (&buf)[8]) {
  // Values below 0x10000 are integer atoms, not pointers. For example, the value 42 yields digits
  // "24" (least significant first), which are copied in reverse to make "#42" with length 3. The
  // largest atom, 65535, needs five digits plus '#', which fits in buf. The returned view points
  // into buf, so the caller's buffer must outlive it.
  auto v = reinterpret_cast<std::uintptr_t>(s);
  if (v == 0) return {};
  if (v >= 0x10000) return StringView(s);
  Char digits[6];
  int n = 0;
  do {
    digits[n++] = Char(u'0' + v % 10);
    v /= 10;
  } while (v != 0);
  buf[0] = u'#';
  for (int i = 0; i < n; ++i) buf[1 + i] = digits[n - 1 - i];
  return StringView(buf, size_t(n) + 1);
}

// A name argument that may be an integer atom (a value below 0x10000), spelled "#<number>".
String NameArg(const Char* s) {
  // Copies the view out of the local buffer before that buffer goes out of scope.
  Char buf[8];
  return String(NameArgView(s, buf));
}

// Class atoms are counted up from 0xC000 and shared by system and registered classes. Atoms are
// never reused, even after UnregisterClassW.
ATOM gNextAtom = 0xC000;

// An integer atom given where a name may stand (MAKEINTATOM); 0 for a real name.
ATOM AtomArg(const Char* s) {
  // Any value below 0x10000 counts as an atom. A null pointer gives atom 0, which is the same as
  // "a real name".
  auto v = reinterpret_cast<std::uintptr_t>(s);
  return v < 0x10000 ? ATOM(v) : ATOM(0);
}

// The class a call names by its name or its atom (a registered class before a system one of
// the same name); nullptr for none.
ClassObject* ClassArg(const Char* nameOrAtom) {
  // An atom is matched exactly against every class, system ones included. Only a lookup by name
  // gives a registered class priority over a system class.
  if (!nameOrAtom) return nullptr;
  if (ATOM atom = AtomArg(nameOrAtom)) {
    for (auto& c : Wm().Classes)
      if (c->Atom == atom) return c.get();
    return nullptr;
  }
  return FindWindowClass(nameOrAtom);
}

// The desktop has no non-client area and is all client. Erasing is reported as done without
// drawing anything. WM_PAINT only validates the update region through BeginPaint/EndPaint, so the
// paint request does not repeat.
LRESULT DesktopProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_NCCALCSIZE: return 0;
    case WM_NCHITTEST: return HTCLIENT;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    default: return DefWindowProcW(hwnd, msg, wp, lp);
  }
}

// `cursor` is a system cursor id, and 0 means no cursor. The returned pointer stays owned by
// s.Classes.
ClassObject* AddSystemClass(WinState& s, const Char* name, WNDPROC proc, UINT style, int cursor) {
  auto c = std::make_unique<ClassObject>();
  c->Name = name;
  c->Atom = gNextAtom++;
  c->Proc = proc;
  c->Style = style;
  c->System = true;
  if (cursor) c->Cursor = LoadCursorW(nullptr, cursor);
  ClassObject* raw = c.get();
  s.Classes.push_back(std::move(c));
  return raw;
}

// Builds a window with no parent, which makes it a root of its own tree. It counts toward its
// class's WindowCount like any created window.
WindowObject* NewRootWindow(WinState& s, ClassObject* cls, DWORD style) {
  auto* w = new WindowObject;
  w->Class = cls;
  w->Proc = cls->Proc;
  w->Style = style;
  ++cls->WindowCount;
  s.Windows.insert(w);
  return w;
}

// The desktop class is registered first and so receives the first atom. The two root windows are
// made only after every system class exists.
void InitState(WinState& s) {
  // A changed font set is announced to every top-level window.
  SetFontChangeListener([] { SendMessageW(HWND_BROADCAST, WM_FONTCHANGE, 0, 0); });
  ClassObject* desktopClass = AddSystemClass(s, u"#32769", DesktopProc, 0, IDC_ARROW);
  ClassObject* messageClass = AddSystemClass(s, u"Message", DefWindowProcW, 0, 0);
  AddSystemClass(s, u"SCROLLBAR", ScrollBarControlProc,
                 CS_DBLCLKS | CS_VREDRAW | CS_HREDRAW | CS_PARENTDC, IDC_ARROW);
  AddSystemClass(s, u"COMBOBOX", ComboBoxWndProc, CS_DBLCLKS | CS_PARENTDC | CS_VREDRAW | CS_HREDRAW, IDC_ARROW);
  AddSystemClass(s, u"ComboBoxEx32", ComboBoxExWndProc, CS_DBLCLKS | CS_PARENTDC, IDC_ARROW);
  AddSystemClass(s, u"#32768", MenuWindowProc, CS_DROPSHADOW | CS_SAVEBITS | CS_DBLCLKS, IDC_ARROW);
  AddSystemClass(s, u"SysTreeView32", TreeViewWndProc, CS_DBLCLKS | CS_PARENTDC, IDC_ARROW);
  AddSystemClass(s, u"SysHeader32", HeaderWndProc, CS_DBLCLKS | CS_PARENTDC, IDC_ARROW);
  AddSystemClass(s, u"SysListView32", ListViewWndProc, CS_DBLCLKS | CS_PARENTDC, IDC_ARROW);
  AddSystemClass(s, u"msctls_statusbar32", StatusBarWndProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, IDC_ARROW);
  AddSystemClass(s, u"ToolbarWindow32", ToolBarWndProc, CS_DBLCLKS, IDC_ARROW);
  AddSystemClass(s, u"ReBarWindow32", ReBarWndProc, CS_DBLCLKS, IDC_ARROW);
  AddSystemClass(s, u"LISTBOX", ListBoxWndProc, CS_DBLCLKS | CS_PARENTDC, IDC_ARROW);
  AddSystemClass(s, u"msctls_updown32", UpDownWndProc, CS_HREDRAW | CS_VREDRAW, IDC_ARROW);
  AddSystemClass(s, u"EDIT", EditWindowProc, CS_DBLCLKS | CS_PARENTDC, IDC_IBEAM);
  AddSystemClass(s, u"RICHEDIT50W", RichEditWindowProc, CS_DBLCLKS | CS_PARENTDC, IDC_IBEAM);
  AddSystemClass(s, u"tooltips_class32", ToolTipWndProc, CS_DBLCLKS | CS_SAVEBITS, IDC_ARROW);
  AddSystemClass(s, u"BUTTON", ButtonWndProc, CS_DBLCLKS | CS_PARENTDC | CS_VREDRAW | CS_HREDRAW, IDC_ARROW);
  AddSystemClass(s, u"STATIC", StaticWndProc, CS_DBLCLKS | CS_PARENTDC, IDC_ARROW);
  AddSystemClass(s, u"MDICLIENT", MdiClientWndProc, 0, IDC_ARROW);
  // The dialog class reserves DLGWINDOWEXTRA bytes of window extra, which CreateWindowExW
  // zero-fills for each dialog.
  AddSystemClass(s, u"#32770", DefDlgProcW, CS_DBLCLKS | CS_SAVEBITS, IDC_ARROW)->WndExtra = DLGWINDOWEXTRA;
  s.Desktop = NewRootWindow(s, desktopClass, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN |
                                                 WS_CLIPSIBLINGS);
  s.MessageRoot = NewRootWindow(s, messageClass, WS_POPUP);
  s.BackendGivesText = wm::Port().KeyTextProvided();
  RefreshMonitors();
}

}  // namespace

// Zeroes the records of the last message and last key message.
WinState::WinState() { LastMessage = {}; LastKeyMsg = {}; }

WinState& Wm() {
  // gWm is assigned before InitState runs. Any Wm() call made during initialisation therefore gets
  // the half-built state instead of recursing.
  if (!gWm) {
    gWm = new WinState;  // lives for the process, like the desktop it models
    InitState(*gWm);
  }
  return *gWm;
}

SurfaceState::~SurfaceState() {
  // Dirty is an owned cairo region and may be null.
  if (Dirty) cairo_region_destroy(Dirty);
}

WindowObject::~WindowObject() {
  // Each region is owned by the window. Null means none was allocated.
  if (Update) cairo_region_destroy(Update);
  if (WindowRgn) cairo_region_destroy(WindowRgn);
  if (LayeredShape) cairo_region_destroy(LayeredShape);
}

// Pins a window. FreeWindowTree only marks it Dead, and the last lock to be released deletes the
// memory.
WindowLock::WindowLock(WindowObject* w) : FWindow(w) {
  if (FWindow) ++FWindow->Lock;
}

WindowLock::~WindowLock() {
  // This destructor is where dead windows are actually deleted. FreeWindowTree holds a lock
  // itself, so releasing that lock deletes a window nobody else pins.
  if (FWindow && --FWindow->Lock == 0 && FWindow->Dead) delete FWindow;
}

// ---- Lookup and tree helpers -------------------------------------------------------------------------

WindowObject* Live(HWND hwnd) {
  // A handle is the WindowObject pointer itself. It is trusted only while it is in s.Windows and
  // not Dead. A null handle returns null without setting the last error.
  if (!hwnd) return nullptr;
  WinState& s = Wm();
  auto it = s.Windows.find(hwnd);
  if (it == s.Windows.end() || (*it)->Dead) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  return *it;
}

WindowObject* WindowArg(HWND hwnd) {
  // Unlike Live, a null handle also records ERROR_INVALID_WINDOW_HANDLE.
  if (!hwnd) return Fail(ERROR_INVALID_WINDOW_HANDLE, static_cast<WindowObject*>(nullptr));
  return Live(hwnd);
}

// Only direct children of the desktop count. Message-only windows and the roots themselves never
// count.
bool IsTopLevel(const WindowObject* w) { return w && w->Parent && w->Parent == Wm().Desktop; }

WindowObject* TopLevelOf(WindowObject* w) {
  WindowObject* desk = Wm().Desktop;
  // Walks up, for example: control C → panel P → frame F, whose parent is the desktop, so F is
  // returned. A chain that ends at the message root, or a root window itself, gives nullptr.
  while (w && w->Parent && w->Parent != desk) {
    if (!w->Parent->Parent) return nullptr;  // under the message root
    w = w->Parent;
  }
  return (w && w->Parent == desk) ? w : nullptr;
}

bool IsDescendant(const WindowObject* ancestor, const WindowObject* w) {
  // Strict: a window is not its own descendant, and the search starts at w's parent.
  for (const WindowObject* p = w ? w->Parent : nullptr; p; p = p->Parent)
    if (p == ancestor) return true;
  return false;
}

bool IsVisibleTree(const WindowObject* w) {
  WindowObject* desk = Wm().Desktop;
  // Every window from w up to, but not including, the desktop must carry WS_VISIBLE. The desktop's
  // own bit is not checked, so passing the desktop returns true.
  for (; w && w != desk; w = w->Parent) {
    if (!(w->Style & WS_VISIBLE)) return false;
    if (!w->Parent) return false;  // message-only windows are never visible
  }
  return w == desk;
}

ClassObject* FindWindowClass(StringView name) {
  WinState& s = Wm();
  ClassObject* sys = nullptr;
  // The first registered match wins at once. Among system classes only the last match is kept, and
  // it is returned only when no registered class shares the name.
  for (auto& c : s.Classes) {
    if (!SameName(c->Name, name)) continue;
    if (!c->System) return c.get();
    sys = c.get();
  }
  return sys;
}

LRESULT InvokeProc(WNDPROC proc, WndProcInstance* inst, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // A registered instance takes precedence, then a plain procedure. With neither, the default
  // procedure answers.
  if (inst) return inst->Function(hwnd, msg, wp, lp);
  if (proc) return proc(hwnd, msg, wp, lp);
  return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT CallProc(WindowObject* w, UINT msg, WPARAM wp, LPARAM lp) {
  // The lock keeps w's memory valid even if the procedure destroys the window during the call.
  WindowLock lock(w);
  return InvokeProc(w->Proc, w->ProcInstance, w, msg, wp, lp);
}

namespace {

WndProcInstance* InstanceOf(WNDPROC proc) {
  if (!proc) return nullptr;
  const void* p = reinterpret_cast<const void*>(proc);
  // A WNDPROC is reinterpreted as an instance only if its address was registered. Anything else is
  // treated as ordinary code.
  return Instances().count(p) ? reinterpret_cast<WndProcInstance*>(proc) : nullptr;
}

}  // namespace

WNDPROC MakeWndProcInstance(TWndProcFunction function) {
  // The returned value is the instance's address, not code. It works only where InstanceOf
  // recognises it, as in CallProc, CallWindowProcW and window creation.
  auto* inst = new WndProcInstance{std::move(function)};
  Instances().insert(inst);
  return reinterpret_cast<WNDPROC>(inst);
}

void FreeWndProcInstance(WNDPROC instance) {
  // Unknown or already freed values are ignored. This makes a second free of the same value
  // harmless.
  WndProcInstance* inst = InstanceOf(instance);
  if (!inst) return;
  Instances().erase(inst);
  // A window or class still using it falls back to the default procedure instead of calling
  // freed memory.
  WinState& s = Wm();
  for (WindowObject* w : s.Windows)
    if (w->ProcInstance == inst) {
      w->ProcInstance = nullptr;
      w->Proc = DefWindowProcW;
    }
  for (auto& c : s.Classes)
    if (c->Proc == instance) c->Proc = DefWindowProcW;
  delete inst;
}

LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // A null procedure returns 0 without calling anything. The handle does not have to be live; Live
  // just yields no lock then, and sets the last error.
  if (!proc) return 0;
  WindowLock lock(Live(hwnd));
  return InvokeProc(proc, InstanceOf(proc), hwnd, msg, wp, lp);
}

void SendParentNotify(WindowObject* w, UINT event) {
  // Example: button B inside child panel P inside top-level frame F. P and then F receive
  // WM_PARENTNOTIFY carrying B's id and handle, and the climb stops at F because F is not a child.
  // Each step re-checks the current window, so an ancestor destroyed by a handler ends the walk.
  HWND cur = w;
  for (;;) {
    WindowObject* c = Live(cur);
    if (!c || !(c->Style & WS_CHILD) || (c->ExStyle & WS_EX_NOPARENTNOTIFY)) break;
    WindowObject* parent = c->Parent;
    if (!parent || parent == Wm().Desktop || parent == Wm().MessageRoot) break;
    SendMessageW(parent, WM_PARENTNOTIFY, MAKEWPARAM(WORD(event), WORD(w->Id)),
                 reinterpret_cast<LPARAM>(w));
    cur = parent;
  }
}

TRect ParentToWindowRect(WindowObject* w) {
  // Returns the window's size moved to the origin. For example, 10,20,110,70 becomes 0,0,100,50.
  return {0, 0, w->WindowRect.Width(), w->WindowRect.Height()};
}

// ---- Z-order ----------------------------------------------------------------------------------------

void Unlink(WindowObject* w) {
  // Only removes w from its parent's list. w->Parent is left as it was, so callers must relink w
  // or free it.
  if (!w->Parent) return;
  auto& ch = w->Parent->Children;
  ch.erase(std::remove(ch.begin(), ch.end(), w), ch.end());
}

namespace {

// The desktop keeps topmost windows at the front of Children, and front is the top of the z-order.
// This returns the index where the non-topmost band starts, or the size if every window is
// topmost.
size_t FirstNonTopmost(const std::vector<WindowObject*>& ch) {
  size_t i = 0;
  while (i < ch.size() && (ch[i]->ExStyle & WS_EX_TOPMOST)) ++i;
  return i;
}

bool OwnedBy(const WindowObject* w, const WindowObject* owner) {
  // Follows the whole owner chain, so a window owned by a window owned by `owner` counts.
  for (const WindowObject* o = w->Owner; o; o = o->Owner)
    if (o == owner) return true;
  return false;
}

}  // namespace

// Precondition: w is not already in parent->Children. Example on the desktop with [T1(topmost), A,
// B], where band is 1: a non-topmost w given HWND_TOP lands at 1, giving [T1, w, A, B], and
// HWND_BOTTOM appends it. A topmost w placed after B is pulled back to 1. HWND_TOPMOST and
// HWND_NOTOPMOST act like HWND_TOP, because the band follows w's ExStyle.
void LinkWindow(WindowObject* w, WindowObject* parent, HWND after) {
  w->Parent = parent;
  auto& ch = parent->Children;
  bool banded = parent == Wm().Desktop;
  bool topmost = banded && (w->ExStyle & WS_EX_TOPMOST);
  size_t band = banded ? FirstNonTopmost(ch) : 0;
  size_t pos;
  if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
    pos = topmost ? 0 : band;
  } else if (after == HWND_BOTTOM) {
    pos = topmost ? band : ch.size();
  } else {
    auto it = std::find(ch.begin(), ch.end(), after);
    // An `after` that is not among the siblings is treated like HWND_TOP.
    pos = it == ch.end() ? (topmost ? 0 : band) : size_t(it - ch.begin()) + 1;
    if (banded) {
      if (topmost && pos > band) pos = band;
      if (!topmost && pos < band) pos = band;
    }
  }
  ch.insert(ch.begin() + std::ptrdiff_t(pos), w);
}

void RaiseOwnedAbove(WindowObject* owner) {
  // Only owned windows in the owner's own band move. They are placed directly above the owner and
  // keep their relative order. For example, [A, O, X owned by O] becomes [A, X, O].
  if (!IsTopLevel(owner)) return;
  auto& ch = owner->Parent->Children;
  bool ownerTop = (owner->ExStyle & WS_EX_TOPMOST) != 0;
  std::vector<WindowObject*> owned;
  for (WindowObject* c : ch)
    if (c != owner && OwnedBy(c, owner) && ((c->ExStyle & WS_EX_TOPMOST) != 0) == ownerTop)
      owned.push_back(c);
  if (owned.empty()) return;
  for (WindowObject* o : owned) ch.erase(std::find(ch.begin(), ch.end(), o));
  auto at = std::find(ch.begin(), ch.end(), owner);
  ch.insert(at, owned.begin(), owned.end());
}

void RestackSurfaces() {
  WinState& s = Wm();
  std::vector<wm::SurfaceId> order;
  auto& ch = s.Desktop->Children;
  // The port expects bottom-to-top order, so Children is walked in reverse. Windows without a
  // surface, or with surface id 0, are skipped.
  for (auto it = ch.rbegin(); it != ch.rend(); ++it)
    if ((*it)->Surface && (*it)->Surface->Id) order.push_back((*it)->Surface->Id);
  // Remembers the last order sent, so an unchanged stack causes no call to the port.
  static std::vector<wm::SurfaceId> last;
  if (order != last) {
    last = order;
    wm::Port().Restack(order);
  }
}

// ---- Classes ---------------------------------------------------------------------------------------

ATOM RegisterClassExW(const WNDCLASSEXW* wc) {
  // Both extra sizes must be within 0–40000 bytes, and a window procedure is required.
  if (!wc || wc->cbSize != sizeof(WNDCLASSEXW) || !wc->lpfnWndProc || wc->cbClsExtra < 0 ||
      wc->cbWndExtra < 0 || wc->cbClsExtra > 40000 || wc->cbWndExtra > 40000)
    return Fail(ERROR_INVALID_PARAMETER, ATOM(0));
  // An atom given as the class name is stored as "#<number>". An empty name is rejected.
  String name = NameArg(wc->lpszClassName);
  if (name.empty()) return Fail(ERROR_INVALID_PARAMETER, ATOM(0));
  WinState& s = Wm();
  // Only registered classes clash. A new class may share a system class's name, and
  // FindWindowClass then prefers it.
  for (auto& c : s.Classes)
    if (!c->System && SameName(c->Name, name)) return Fail(ERROR_CLASS_ALREADY_EXISTS, ATOM(0));
  auto c = std::make_unique<ClassObject>();
  c->Name = name;
  c->Atom = gNextAtom++;
  c->Style = wc->style;
  c->Proc = wc->lpfnWndProc;
  c->ClsExtra = wc->cbClsExtra;
  c->WndExtra = wc->cbWndExtra;
  c->Instance = wc->hInstance;
  c->Icon = wc->hIcon;
  c->IconSm = wc->hIconSm;
  c->Cursor = wc->hCursor;
  c->Background = wc->hbrBackground;
  c->MenuName = NameArg(wc->lpszMenuName);
  // Class extra bytes start zeroed and are read and written through GetClassLongPtrW and
  // SetClassLongPtrW at byte offsets.
  c->Extra.assign(size_t(wc->cbClsExtra), 0);
  ATOM atom = c->Atom;
  s.Classes.push_back(std::move(c));
  return atom;
}

ATOM RegisterClassW(const WNDCLASSW* wc) {
  if (!wc) return Fail(ERROR_INVALID_PARAMETER, ATOM(0));
  // Copies the shared fields into the extended form and registers it through RegisterClassExW, so
  // both calls go through the same checks.
  WNDCLASSEXW ex;
  ex.style = wc->style;
  ex.lpfnWndProc = wc->lpfnWndProc;
  ex.cbClsExtra = wc->cbClsExtra;
  ex.cbWndExtra = wc->cbWndExtra;
  ex.hInstance = wc->hInstance;
  ex.hIcon = wc->hIcon;
  ex.hCursor = wc->hCursor;
  ex.hbrBackground = wc->hbrBackground;
  ex.lpszMenuName = wc->lpszMenuName;
  ex.lpszClassName = wc->lpszClassName;
  return RegisterClassExW(&ex);
}

BOOL UnregisterClassW(const Char* className, HINSTANCE) {
  // Classes can be named by name or atom. System classes can never be removed, and a class is
  // refused while any window of it exists. The instance argument is ignored.
  ClassObject* c = ClassArg(className);
  if (!c || c->System) return Fail(ERROR_CLASS_DOES_NOT_EXIST);
  if (c->WindowCount > 0) return Fail(ERROR_CLASS_HAS_WINDOWS);
  WinState& s = Wm();
  // Erasing the owning pointer frees the class. Its atom is not reused.
  s.Classes.erase(std::find_if(s.Classes.begin(), s.Classes.end(),
                               [c](const auto& p) { return p.get() == c; }));
  return true;
}

BOOL GetClassInfoExW(HINSTANCE, const Char* className, WNDCLASSEXW* out) {
  // out->cbSize is not written. The menu and class name pointers point into the class's own
  // strings and are valid only while the class exists.
  if (!out) return Fail(ERROR_NOACCESS);
  ClassObject* c = ClassArg(className);
  if (!c) return Fail(ERROR_CLASS_DOES_NOT_EXIST);
  out->style = c->Style;
  out->lpfnWndProc = c->Proc;
  out->cbClsExtra = c->ClsExtra;
  out->cbWndExtra = c->WndExtra;
  out->hInstance = c->Instance;
  out->hIcon = c->Icon;
  out->hCursor = c->Cursor;
  out->hbrBackground = c->Background;
  out->lpszMenuName = c->MenuName.empty() ? nullptr : c->MenuName.c_str();
  out->lpszClassName = c->Name.c_str();
  out->hIconSm = c->IconSm;
  return true;
}

BOOL GetClassInfoW(HINSTANCE instance, const Char* className, WNDCLASSW* out) {
  // Fills the short form from GetClassInfoExW, so both report the same values and the same errors.
  if (!out) return Fail(ERROR_NOACCESS);
  WNDCLASSEXW ex;
  if (!GetClassInfoExW(instance, className, &ex)) return false;
  out->style = ex.style;
  out->lpfnWndProc = ex.lpfnWndProc;
  out->cbClsExtra = ex.cbClsExtra;
  out->cbWndExtra = ex.cbWndExtra;
  out->hInstance = ex.hInstance;
  out->hIcon = ex.hIcon;
  out->hCursor = ex.hCursor;
  out->hbrBackground = ex.hbrBackground;
  out->lpszMenuName = ex.lpszMenuName;
  out->lpszClassName = ex.lpszClassName;
  return true;
}

String GetClassName(HWND hwnd) {
  WindowObject* w = WindowArg(hwnd);
  // An invalid handle gives an empty string, with the last error set by WindowArg.
  return w ? w->Class->Name : String();
}

int GetClassNameW(HWND hwnd, Char* buffer, int maxCount) {
  WindowObject* w = WindowArg(hwnd);
  if (!w) return 0;
  if (!buffer || maxCount <= 0) return Fail(ERROR_INSUFFICIENT_BUFFER, 0);
  // Copies at most maxCount-1 characters and always adds a terminator. For example, "BUTTON" with
  // maxCount 4 becomes "BUT" and returns 3.
  int n = std::min<int>(int(w->Class->Name.size()), maxCount - 1);
  std::copy_n(w->Class->Name.data(), n, buffer);
  buffer[n] = 0;
  return n;
}

namespace {

bool ExtraInRange(const std::vector<BYTE>& extra, int index) {
  // An index is a byte offset, and the whole LONG_PTR must fit. With 12 extra bytes and an 8-byte
  // LONG_PTR, offset 4 fits (4+8=12) but offset 5 does not.
  return index >= 0 && size_t(index) + sizeof(LONG_PTR) <= extra.size();
}

bool ExtraSlot(std::vector<BYTE>& extra, int index, LONG_PTR** slot) {
  if (index < 0 || size_t(index) + sizeof(LONG_PTR) > extra.size()) return false;
  *slot = reinterpret_cast<LONG_PTR*>(extra.data() + index);
  return true;
}

LONG_PTR ReadExtra(std::vector<BYTE>& extra, int index) {
  // Uses memcpy because offsets need not be aligned. An offset out of range reads as 0.
  if (index < 0 || size_t(index) + sizeof(LONG_PTR) > extra.size()) return 0;
  LONG_PTR v;
  std::memcpy(&v, extra.data() + index, sizeof v);
  return v;
}

LONG_PTR WriteExtra(std::vector<BYTE>& extra, int index, LONG_PTR value) {
  LONG_PTR* slot;
  // ExtraSlot serves here only as the range check. The old value is copied out before the new one
  // is written, so the previous contents can be returned.
  if (!ExtraSlot(extra, index, &slot)) return 0;
  LONG_PTR old;
  std::memcpy(&old, extra.data() + index, sizeof old);
  std::memcpy(extra.data() + index, &value, sizeof value);
  return old;
}

}  // namespace

ULONG_PTR GetClassLongPtrW(HWND hwnd, int index) {
  // Named indices are tested first. Any other index is a byte offset into the class extra, and a
  // bad one returns 0 with ERROR_INVALID_INDEX. Only the last error tells that apart from a stored
  // 0.
  WindowObject* w = WindowArg(hwnd);
  if (!w) return 0;
  ClassObject* c = w->Class;
  switch (index) {
    case GCLP_HBRBACKGROUND: return reinterpret_cast<ULONG_PTR>(c->Background);
    case GCLP_HCURSOR: return reinterpret_cast<ULONG_PTR>(c->Cursor);
    case GCLP_HICON: return reinterpret_cast<ULONG_PTR>(c->Icon);
    case GCLP_HICONSM: return reinterpret_cast<ULONG_PTR>(c->IconSm);
    case GCLP_HMODULE: return reinterpret_cast<ULONG_PTR>(c->Instance);
    case GCLP_WNDPROC: return reinterpret_cast<ULONG_PTR>(c->Proc);
    case GCL_STYLE: return c->Style;
    case GCL_CBWNDEXTRA: return ULONG_PTR(c->WndExtra);
    case GCL_CBCLSEXTRA: return ULONG_PTR(c->ClsExtra);
    case GCW_ATOM: return c->Atom;
    // The pointer points into the class's own string, and it is null when the class has no menu
    // name.
    case GCLP_MENUNAME: return reinterpret_cast<ULONG_PTR>(c->MenuName.empty() ? nullptr : c->MenuName.c_str());
    default:
      if (!ExtraInRange(c->Extra, index)) return Fail(ERROR_INVALID_INDEX, ULONG_PTR(0));
      return ULONG_PTR(ReadExtra(c->Extra, index));
  }
}

ULONG_PTR SetClassLongPtrW(HWND hwnd, int index, LONG_PTR value) {
  // Changes the shared class, so every window of the class sees new cursors, icons and brushes. A
  // new procedure affects only windows created later, because CreateWindowExW copies cls->Proc
  // into each window.
  WindowObject* w = WindowArg(hwnd);
  if (!w) return 0;
  ClassObject* c = w->Class;
  // Works for the handle and pointer fields. The integer style goes through its own case, because
  // reinterpret_cast cannot turn a UINT into ULONG_PTR.
  auto swap = [](auto& slot, auto v) {
    auto old = slot;
    slot = v;
    return reinterpret_cast<ULONG_PTR>(old);
  };
  switch (index) {
    case GCLP_HBRBACKGROUND: return swap(c->Background, reinterpret_cast<HBRUSH>(value));
    case GCLP_HCURSOR: return swap(c->Cursor, reinterpret_cast<HCURSOR>(value));
    case GCLP_HICON: return swap(c->Icon, reinterpret_cast<HICON>(value));
    case GCLP_HICONSM: return swap(c->IconSm, reinterpret_cast<HICON>(value));
    case GCLP_WNDPROC:
      // A null procedure is refused, returns 0 and leaves the class unchanged.
      if (!value) return 0;
      return swap(c->Proc, reinterpret_cast<WNDPROC>(value));
    case GCL_STYLE: {
      ULONG_PTR old = c->Style;
      c->Style = UINT(value);
      return old;
    }
    case GCW_ATOM:
    case GCL_CBWNDEXTRA:
    case GCL_CBCLSEXTRA:
    case GCLP_HMODULE:
    case GCLP_MENUNAME:
      return GetClassLongPtrW(hwnd, index);  // fixed at registration here
    default:
      if (!ExtraInRange(c->Extra, index)) return Fail(ERROR_INVALID_INDEX, ULONG_PTR(0));
      return ULONG_PTR(WriteExtra(c->Extra, index, value));
  }
}

// ---- Creation ------------------------------------------------------------------------------------------

namespace {

void FreeWindowTree(WindowObject* w);

// When x is CW_USEDEFAULT, y is ignored too. Successive windows cascade 26 pixels apart and wrap
// after 8. For example, the third such window (cascade 2) gets step 52, so x = work.Left + 78. A
// default size is three quarters of the work area, so a 1920×1040 work area gives 1440×780.
TRect DefaultTopLevelRect(int x, int y, int cx, int cy) {
  TRect work = PrimaryWorkArea();
  static int cascade = 0;
  if (x == CW_USEDEFAULT) {
    int step = 26 * (cascade++ % 8);
    x = work.Left + 26 + step;
    y = work.Top + 26 + step;
  }
  if (cx == CW_USEDEFAULT) {
    cx = work.Width() * 3 / 4;
    cy = work.Height() * 3 / 4;
  }
  return {x, y, x + cx, y + cy};
}

}  // namespace

namespace {

// WS_EX_WINDOWEDGE goes with a dialog frame or a sizing border (unless the window has a static
// edge), and with WS_EX_DLGMODALFRAME; it is never kept otherwise.
DWORD WithWindowEdge(DWORD style, DWORD exStyle) {
  if ((exStyle & WS_EX_DLGMODALFRAME) ||
      (!(exStyle & WS_EX_STATICEDGE) && (style & (WS_DLGFRAME | WS_THICKFRAME))))
    return exStyle | WS_EX_WINDOWEDGE;
  return exStyle & ~WS_EX_WINDOWEDGE;
}

}  // namespace

HWND CreateWindowExW(DWORD exStyle, const Char* className, const Char* windowName, DWORD style,
                     int x, int y, int cx, int cy, HWND parent, HMENU menu, HINSTANCE instance,
                     void* param) {
  WinState& s = Wm();
  // The class may be named by name or atom.
  ClassObject* cls = ClassArg(className);
  if (!cls) return Fail(ERROR_CANNOT_FIND_WND_CLASS, HWND(nullptr));

  // A multiple-document child is always a child window of its client.
  if (exStyle & WS_EX_MDICHILD) style = (style & ~WS_POPUP) | WS_CHILD;
  WindowObject* parentObj = nullptr;
  WindowObject* owner = nullptr;
  // Message-only windows hang under the message root and have no owner. CREATESTRUCT reports their
  // parent as null.
  if (parent == HWND_MESSAGE) {
    parentObj = s.MessageRoot;
  } else if ((style & (WS_CHILD | WS_POPUP)) == WS_CHILD) {
    if (!parent) return Fail(ERROR_TLW_WITH_WSCHILD, HWND(nullptr));
    parentObj = Live(parent);
    if (!parentObj) return nullptr;
  } else {  // WS_POPUP wins over WS_CHILD: such a window is top-level, owned by the one given
    parentObj = s.Desktop;
    if (parent) {
      WindowObject* p = Live(parent);
      if (!p) return nullptr;
      // The owner is the top-level window containing the given one, so passing a control makes its
      // frame the owner. A window under the message root gives no owner.
      if (p != s.Desktop) owner = TopLevelOf(p);
    }
  }
  bool topLevel = parentObj == s.Desktop;
  // WS_EX_MDICHILD is kept only when the parent really is an MDI client.
  const bool mdiChild = (exStyle & WS_EX_MDICHILD) && IsMdiClient(parentObj);
  if (!mdiChild) exStyle &= ~WS_EX_MDICHILD;
  if (mdiChild) MdiPrepareChild(parentObj, &style, &x, &y, &cx, &cy, &menu);
  const DWORD callerStyle = style;  // what CREATESTRUCT reports
  exStyle = WithWindowEdge(style, exStyle);

  // Only overlapped top-level windows get the cascading default placement. Pop-ups and children
  // turn CW_USEDEFAULT into 0 (x also zeroes y, cx also zeroes cy).
  if (topLevel && !(style & (WS_POPUP | WS_CHILD))) {
    TRect r = DefaultTopLevelRect(x, y, cx, cy);
    x = r.Left;
    y = r.Top;
    cx = r.Width();
    cy = r.Height();
  } else {
    if (x == CW_USEDEFAULT) x = y = 0;
    if (cx == CW_USEDEFAULT) cx = cy = 0;
  }
  ClampWindowPos(x, y, cx, cy);

  auto* w = new WindowObject;
  w->Class = cls;
  w->Proc = cls->Proc;
  w->ProcInstance = InstanceOf(cls->Proc);
  w->Instance = instance;
  // The visible, minimised and maximised bits are held back. They are applied through ShowWindow
  // after the creation messages have been sent.
  w->Style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
  w->ExStyle = exStyle;
  w->Owner = owner;
  const bool childOnly = (style & (WS_CHILD | WS_POPUP)) == WS_CHILD;
  // A child's "menu" argument is its control id. Any other window keeps it as a menu and gets id
  // 0.
  w->Id = childOnly ? reinterpret_cast<LONG_PTR>(menu) : 0;
  w->Menu = childOnly ? nullptr : menu;
  // A pop-up owned by a topmost window is topmost too.
  if (topLevel && owner && (owner->ExStyle & WS_EX_TOPMOST)) w->ExStyle |= WS_EX_TOPMOST;
  // Window extra bytes are zero-filled to the class's WndExtra size.
  w->Extra.assign(size_t(cls->WndExtra), 0);
  InitScrollInfo(w);
  w->Text = windowName ? String(windowName) : String();
  ++cls->WindowCount;
  s.Windows.insert(w);
  // The window knows its parent at once but enters the z-order only once the creation hook
  // has let it be made.
  w->Parent = parentObj;
  w->WindowRect = w->ClientRect = TRect{x, y, x + cx, y + cy};
  // A top-level window takes the DPI at its position, and a child inherits its parent's DPI.
  w->Dpi = topLevel ? DpiAt(w->WindowRect) : parentObj->Dpi;

  // The lock keeps w's memory valid if a hook or message destroys it. Every Live(w) check below
  // detects that case and returns null.
  WindowLock lock(w);
  CREATESTRUCTW cs;
  cs.lpCreateParams = param;
  cs.hInstance = instance;
  cs.hMenu = menu;
  cs.hwndParent = parent == HWND_MESSAGE ? nullptr : parent;
  cs.x = x;
  cs.y = y;
  cs.cx = cx;
  cs.cy = cy;
  cs.style = LONG(callerStyle);
  cs.lpszName = windowName;
  cs.lpszClass = className;
  cs.dwExStyle = exStyle;

  // The hook is told HWND_TOP; a hook that names another place puts the window there. Left
  // alone, a new window goes on top of its band (an owned one above its owner), a child below
  // its siblings, so that children stand in the order they were made.
  HWND insertAfter = childOnly ? HWND_BOTTOM : HWND_TOP;
  if (HasHooks(WH_CBT)) {
    CBT_CREATEWNDW cbt{&cs, HWND_TOP};
    // A nonzero hook result cancels the creation. The window is freed without WM_DESTROY, because
    // it was never created.
    if (CallHooks(WH_CBT, HCBT_CREATEWND, reinterpret_cast<WPARAM>(w), reinterpret_cast<LPARAM>(&cbt))) {
      if (Live(w)) FreeWindowTree(w);
      return nullptr;
    }
    if (!Live(w)) return nullptr;
    // Only HWND_BOTTOM or a live sibling under the same parent is accepted. Any other answer,
    // HWND_TOPMOST included, keeps the default.
    if (cbt.hwndInsertAfter != HWND_TOP) {
      WindowObject* sibling = Live(cbt.hwndInsertAfter);
      if (cbt.hwndInsertAfter == HWND_BOTTOM || (sibling && sibling->Parent == parentObj))
        insertAfter = cbt.hwndInsertAfter;
    }
    // The hook may have edited the CREATESTRUCT coordinates. They are taken and clamped again.
    if (cs.x != x || cs.y != y || cs.cx != cx || cs.cy != cy) {
      x = cs.x;
      y = cs.y;
      cx = cs.cx;
      cy = cs.cy;
      ClampWindowPos(x, y, cx, cy);
      w->WindowRect = w->ClientRect = TRect{x, y, x + cx, y + cy};
    }
  }
  // Top-level windows always clip their siblings; overlapped ones always have a caption.
  if (topLevel) {
    w->Style |= WS_CLIPSIBLINGS;
    if (!(style & (WS_POPUP | WS_CHILD))) w->Style |= WS_CAPTION;
    // Rebuilds `style` so later tests see the forced bits plus the held-back show bits.
    style = w->Style | (style & (WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE));
    w->ExStyle = WithWindowEdge(w->Style, w->ExStyle);
    cs.dwExStyle = w->ExStyle;
  }
  LinkWindow(w, parentObj, insertAfter);

  // Windows with a sizing border and overlapped windows have their size limited by
  // WM_GETMINMAXINFO. std::min keeps clamp's low bound at or below the high bound: with min 200,
  // max 150 and cs.cx 300, the result is clamp(300, 150, 150) = 150.
  if ((style & WS_THICKFRAME) || !(style & (WS_POPUP | WS_CHILD))) {
    MINMAXINFO mmi;
    GetMinMaxInfo(w, &mmi);
    cs.cx = std::clamp(cs.cx, std::min(mmi.ptMinTrackSize.X, mmi.ptMaxTrackSize.X), mmi.ptMaxTrackSize.X);
    cs.cy = std::clamp(cs.cy, std::min(mmi.ptMinTrackSize.Y, mmi.ptMaxTrackSize.Y), mmi.ptMaxTrackSize.Y);
    w->WindowRect = w->ClientRect = TRect::FromSize(x, y, cs.cx, cs.cy);
  }

  // A zero answer to WM_NCCREATE aborts creation. The window is freed without WM_DESTROY.
  if (!SendMessageW(w, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    if (Live(w)) FreeWindowTree(w);
    return nullptr;
  }
  if (!Live(w)) return nullptr;

  TRect rc = w->WindowRect;
  // WM_NCCALCSIZE receives the window rectangle and returns the client rectangle in place.
  SendMessageW(w, WM_NCCALCSIZE, 0, reinterpret_cast<LPARAM>(&rc));
  if (!Live(w)) return nullptr;
  w->ClientRect = rc;
  // A top-level window gets its backing surface only once its client area is known.
  if (topLevel) EnsureSurface(w);

  // -1 from WM_CREATE goes through a full DestroyWindow, because the window counts as created by
  // then.
  if (SendMessageW(w, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    if (Live(w)) DestroyWindow(w);
    return nullptr;
  }
  if (!Live(w)) return nullptr;
  if (mdiChild) MdiChildCreated(w);

  // Each size and position value is packed into a 16-bit word of the lParam.
  SendMessageW(w, WM_SIZE, SIZE_RESTORED,
               MAKELPARAM(WORD(w->ClientRect.Width()), WORD(w->ClientRect.Height())));
  if (!Live(w)) return nullptr;
  SendMessageW(w, WM_MOVE, 0, MAKELPARAM(WORD(w->ClientRect.Left), WORD(w->ClientRect.Top)));
  if (!Live(w)) return nullptr;

  // Minimising or maximising at creation happens through ShowWindow. If the caller did not ask for
  // WS_VISIBLE, the window is hidden again.
  if (style & (WS_MINIMIZE | WS_MAXIMIZE)) {
    ShowWindow(w, (style & WS_MINIMIZE) ? SW_MINIMIZE : SW_MAXIMIZE);
    // Minimising or maximising at creation must not show the window yet.
    if (Live(w) && !(style & WS_VISIBLE) && (w->Style & WS_VISIBLE))
      SetWindowPosInternal(w, nullptr, 0, 0, 0, 0,
                           SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!Live(w)) return nullptr;
  }

  // Ancestors hear of the new child only after it has been created and sized.
  SendParentNotify(w, WM_CREATE);
  if (!Live(w)) return nullptr;

  // Shows the window only when it was asked for and is not already visible. The show command keeps
  // a requested maximised or minimised state.
  if ((style & WS_VISIBLE) && !(w->Style & WS_VISIBLE)) {
    ShowWindow(w, (style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                  : (style & WS_MINIMIZE) ? SW_SHOWMINIMIZED
                                          : SW_SHOW);
    if (!Live(w)) return nullptr;
  }
  if (mdiChild) {
    MdiChildShown(w);
    if (!Live(w)) return nullptr;
  }
  NotifyWinEvent(EVENT_OBJECT_CREATE, w, OBJID_WINDOW, CHILDID_SELF);
  // The window may still be destroyed by an event listener, and then null is returned.
  return Live(w);
}

// ---- Destruction -------------------------------------------------------------------------------------

namespace {
// Declared here so AddWindowFreedObserver can use the list defined below.
std::vector<void (*)(WindowObject*)>& WindowFreedObservers();
}  // namespace

void AddWindowFreedObserver(void (*observer)(WindowObject* w)) {
  // Registering the same observer twice has no effect. Observers run in FreeWindowTree after
  // WM_NCDESTROY and before the window's timers, messages and global references are cleared.
  auto& list = WindowFreedObservers();
  if (std::find(list.begin(), list.end(), observer) == list.end()) list.push_back(observer);
}

namespace {

std::vector<void (*)(WindowObject*)>& WindowFreedObservers() {
  // A function-local static, so the list exists before any observer is added.
  static std::vector<void (*)(WindowObject*)> observers;
  return observers;
}

// Runs from the top down: a parent gets WM_DESTROY before its children. Focus moves to the parent
// only if that parent is a real window not itself being destroyed; otherwise it moves to nothing.
void SendDestroyMessages(WindowObject* w) {
  WinState& s = Wm();
  WindowLock lock(w);
  CaretOnDestroy(w);
  if (s.Focus && (s.Focus == w || IsDescendant(w, s.Focus))) {
    WindowObject* parent = w->Parent;
    SetFocus((parent && parent != s.Desktop && parent != s.MessageRoot && !parent->Destroying)
                 ? parent
                 : nullptr);
  }
  if (s.ActiveTracker && s.ActiveTracker->Hwnd == w) CancelTracking();
  if (s.Capture == w) ReleaseCapture();
  if (!Live(w)) return;
  // Listeners hear of the destruction while the window still has its accessible serial (the
  // CBT hook below forgets it).
  NotifyWinEvent(EVENT_OBJECT_DESTROY, w, OBJID_WINDOW, CHILDID_SELF);
  if (!Live(w)) return;
  if (HasHooks(WH_CBT)) {
    CallHooks(WH_CBT, HCBT_DESTROYWND, reinterpret_cast<WPARAM>(w), 0);
    if (!Live(w)) return;
  }
  SendMessageW(w, WM_DESTROY, 0, 0);
  // Children are snapshotted because WM_DESTROY handlers may change the list. Each child is marked
  // Destroying, so a DestroyWindow on it from a handler returns false.
  std::vector<WindowObject*> kids = w->Children;
  for (WindowObject* c : kids)
    if (Live(c)) {
      c->Destroying = true;
      SendDestroyMessages(c);
    }
}

// Runs bottom-up: children are freed and get WM_NCDESTROY before their parent, the reverse of
// WM_DESTROY order.
void FreeWindowTree(WindowObject* w) {
  WinState& s = Wm();
  WindowLock lock(w);
  w->Destroying = true;
  std::vector<WindowObject*> kids = w->Children;
  for (WindowObject* c : kids)
    if (Live(c)) FreeWindowTree(c);
  // A child's handler may already have freed w.
  if (!Live(w)) return;
  SendMessageW(w, WM_NCDESTROY, 0, 0);
  if (w->Dead) return;

  for (auto* observer : WindowFreedObservers()) observer(w);
  KillTimersFor(w);
  RemoveMessagesFor(w);
  ReleaseWindowDcs(w);
  // Clears every global reference to w, so no later lookup returns the dying window.
  if (s.Focus == w) s.Focus = nullptr;
  if (s.Active == w) s.Active = nullptr;
  if (s.Capture == w) s.Capture = nullptr;
  if (s.MouseWindow == w) s.MouseWindow = nullptr;
  if (s.Track.Hwnd == w) s.Track = {};
  if (s.LastClickHwnd == w) s.LastClickHwnd = nullptr;
  if (s.ActiveTracker && s.ActiveTracker->Hwnd == w) CancelTracking();
  // Keeps the count of queued paints consistent with the windows that still exist.
  if (w->PaintQueued) {
    w->PaintQueued = false;
    --s.PendingPaint;
  }
  // Every window: one SetParent moved out of the top level keeps its owner.
  for (WindowObject* t : s.Windows) {
    if (t->Owner == w) t->Owner = nullptr;
    if (t->LastActivePopup == w) t->LastActivePopup = nullptr;
  }
  bool top = IsTopLevel(w);
  Unlink(w);
  // Only top-level windows have surfaces. The remaining ones are restacked without this one.
  if (top) {
    DestroySurface(w);
    RestackSurfaces();
  }
  // Once the count reaches zero, the class can be unregistered.
  --w->Class->WindowCount;
  w->Props.clear();
  // The memory is not deleted here. The WindowLock held above, or an outer lock, deletes it.
  w->Dead = true;
  s.Windows.erase(w);
}

}  // namespace

// Destroying makes re-entrant calls return false. Both roots are refused. Once started, the call
// returns true even if a handler freed the window partway through.
BOOL DestroyWindow(HWND hwnd) {
  WinState& s = Wm();
  WindowObject* w = WindowArg(hwnd);
  if (!w || w->Destroying) return false;
  if (w == s.Desktop || w == s.MessageRoot) return Fail(ERROR_ACCESS_DENIED);
  WindowLock lock(w);
  w->Destroying = true;
  bool top = IsTopLevel(w);
  if (w->ExStyle & WS_EX_MDICHILD) MdiChildDestroying(w);
  if (!Live(w)) return true;
  if (w->Style & WS_CHILD) SendParentNotify(w, WM_DESTROY);
  if (!Live(w)) return true;
  // A visible top-level window is hidden without changing activation. A child is hidden through
  // ShowWindow.
  if (w->Style & WS_VISIBLE) {
    if (!top)
      ShowWindow(w, SW_HIDE);
    else
      SetWindowPosInternal(w, nullptr, 0, 0, 0, 0,
                           SWP_HIDEWINDOW | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  if (!Live(w)) return true;
  if (top) {
    // The owned top-level windows go too; an owned pop-up SetParent moved into another window
    // only loses its owner (FreeWindowTree).
    std::vector<WindowObject*> owned;
    // Snapshot first, because each DestroyWindow changes the desktop's children.
    for (WindowObject* t : s.Desktop->Children)
      if (t->Owner == w) owned.push_back(t);
    for (WindowObject* o : owned)
      if (Live(o)) DestroyWindow(o);
  }
  // The active window may also be a pop-up SetParent moved inside this one.
  if (s.Active == w || (s.Active && IsDescendant(w, s.Active))) ActivateOtherWindow(w);
  if (!Live(w)) return true;
  SendDestroyMessages(w);
  if (!Live(w)) return true;
  FreeWindowTree(w);
  return true;
}

// ---- Queries ---------------------------------------------------------------------------------------------

BOOL IsWindow(HWND hwnd) { return Live(hwnd) != nullptr; }

BOOL IsWindowVisible(HWND hwnd) {
  // Visible means WS_VISIBLE on every window up to the desktop, not just this one.
  WindowObject* w = Live(hwnd);
  return w && IsVisibleTree(w);
}

BOOL IsWindowEnabled(HWND hwnd) {
  WindowObject* w = Live(hwnd);
  return w && !(w->Style & WS_DISABLED);
}

BOOL IsChild(HWND parent, HWND hwnd) {
  WindowObject* p = Live(parent);
  WindowObject* w = WindowArg(hwnd);
  if (!p || !w) return false;
  // Only a chain of child windows counts.
  for (WindowObject* c = w; c && (c->Style & WS_CHILD); c = c->Parent)
    if (c->Parent == p) return true;
  return false;
}

BOOL IsIconic(HWND hwnd) {
  WindowObject* w = Live(hwnd);
  return w && (w->Style & WS_MINIMIZE);
}

BOOL IsZoomed(HWND hwnd) {
  WindowObject* w = Live(hwnd);
  return w && (w->Style & WS_MAXIMIZE);
}

// Returns the previous state: nonzero if the window was disabled. Asking for the current state
// changes nothing and sends no messages.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
  WinState& s = Wm();
  WindowObject* w = WindowArg(hwnd);
  if (!w) return false;
  bool wasDisabled = (w->Style & WS_DISABLED) != 0;
  WindowLock lock(w);
  if (enable && wasDisabled) {
    w->Style &= ~WS_DISABLED;
    SendMessageW(w, WM_ENABLE, 1, 0);
  } else if (!enable && !wasDisabled) {
    // WM_CANCELMODE goes out before the style changes, so the window can end captures or menus
    // while still enabled.
    SendMessageW(w, WM_CANCELMODE, 0, 0);
    if (!Live(w)) return wasDisabled;
    w->Style |= WS_DISABLED;
    if (s.Focus == w) SetFocus(nullptr);  // disabling an ancestor leaves the focus
    if (!Live(w)) return wasDisabled;
    SendMessageW(w, WM_ENABLE, 0, 0);
  }
  // The event fires only on a real change. For example, enable=TRUE with wasDisabled true gives
  // true == true.
  if (bool(enable) == wasDisabled && Live(w))
    NotifyWinEvent(EVENT_OBJECT_STATECHANGE, w, OBJID_CLIENT, CHILDID_SELF);
  return wasDisabled;
}

HWND GetDesktopWindow() { return Wm().Desktop; }

HWND GetParent(HWND hwnd) {
  WindowObject* w = WindowArg(hwnd);
  if (!w) return nullptr;
  WinState& s = Wm();
  // WS_POPUP wins over WS_CHILD: such a window answers its owner. A child answers its parent,
  // the desktop included (a chain walked up ends there: the desktop is a pop-up of no owner).
  if (w->Style & WS_POPUP) return w->Owner;
  if (w->Style & WS_CHILD) return w->Parent == s.MessageRoot ? nullptr : w->Parent;
  return nullptr;
}

HWND GetAncestor(HWND hwnd, UINT flags) {
  WindowObject* w = WindowArg(hwnd);
  WinState& s = Wm();
  if (!w || w == s.Desktop) return nullptr;
  switch (flags) {
    // Returns the raw parent, which may be the desktop or the message root.
    case GA_PARENT: return w->Parent;
    case GA_ROOT: {
      while (w->Parent && w->Parent != s.Desktop && w->Parent != s.MessageRoot) w = w->Parent;
      return w;
    }
    case GA_ROOTOWNER: {
      // Up the GetParent chain: parents of child windows, owners of pop-ups (never the desktop).
      for (int guard = 0; guard < 4096; ++guard) {
        HWND up = GetParent(w);
        if (!up || up == s.Desktop) break;
        w = up;
      }
      return w;
    }
    default: return nullptr;
  }
}

HWND GetWindow(HWND hwnd, UINT relation) {
  WindowObject* w = WindowArg(hwnd);
  if (!w) return nullptr;
  switch (relation) {
    // The front of Children is the top of the z-order, so this is the topmost child.
    case GW_CHILD: return w->Children.empty() ? nullptr : w->Children.front();
    case GW_OWNER: return w->Owner;
    case GW_ENABLEDPOPUP: {
      // Only owned top-level windows are searched. The first visible, enabled one in z-order wins.
      for (WindowObject* t : Wm().Desktop->Children)
        if (t->Owner == w && (t->Style & WS_VISIBLE) && !(t->Style & WS_DISABLED)) return t;
      return nullptr;
    }
    default: break;
  }
  if (!w->Parent) return nullptr;
  // Sibling relations use the parent's list, where first means topmost and next means one step
  // lower.
  auto& ch = w->Parent->Children;
  auto it = std::find(ch.begin(), ch.end(), w);
  if (it == ch.end()) return nullptr;
  switch (relation) {
    case GW_HWNDFIRST: return ch.front();
    case GW_HWNDLAST: return ch.back();
    case GW_HWNDNEXT: return (it + 1) == ch.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV: return it == ch.begin() ? nullptr : *(it - 1);
    default: return nullptr;
  }
}

HWND GetTopWindow(HWND hwnd) {
  // A null handle means the desktop.
  WindowObject* w = hwnd ? Live(hwnd) : Wm().Desktop;
  if (!w || w->Children.empty()) return nullptr;
  return w->Children.front();
}

HWND GetLastActivePopup(HWND hwnd) {
  WindowObject* w = WindowArg(hwnd);
  if (!w) return nullptr;
  // Returns the remembered pop-up only while it is live, visible and enabled; otherwise it returns
  // the window itself.
  WindowObject* p = Live(w->LastActivePopup);
  if (p && (p->Style & WS_VISIBLE) && !(p->Style & WS_DISABLED)) return p;
  return w;
}

HWND SetParent(HWND hwnd, HWND newParent) {
  WinState& s = Wm();
  WindowObject* w = WindowArg(hwnd);
  // A null new parent means the desktop. The call refuses to move a window into itself, into its
  // own descendant, or into a window it owns or one inside such a window, so neither tree nor
  // ownership can form a loop.
  if (!w || w == s.Desktop || w == s.MessageRoot) return nullptr;
  WindowObject* np;
  if (newParent == HWND_MESSAGE)
    np = s.MessageRoot;
  else
    np = newParent ? Live(newParent) : s.Desktop;
  if (!np || np == w || IsDescendant(w, np)) return nullptr;
  // Nor can a window go into a window it owns (or into one inside such a window).
  for (WindowObject* c = np; c && c != s.Desktop; c = c->Parent)
    for (WindowObject* o = c->Owner; o; o = o->Owner)
      if (o == w) return nullptr;
  WindowObject* old = w->Parent;
  // Same parent: nothing changes, and the parent is returned.
  if (old == np) return old;
  WindowLock lock(w);
  bool wasVisible = (w->Style & WS_VISIBLE) != 0;
  // The window is hidden during the move and shown again afterwards at the top of its new
  // siblings.
  if (wasVisible) ShowWindow(w, SW_HIDE);
  if (!Live(w) || !Live(np)) return nullptr;
  bool wasTop = IsTopLevel(w);
  Unlink(w);
  LinkWindow(w, np, HWND_TOP);
  bool nowTop = IsTopLevel(w);
  // Leaving the top level drops the surface. Entering it creates one (EnsureSurface below).
  if (wasTop && !nowTop) {
    DestroySurface(w);
    RestackSurfaces();
  }
  // The owner stays whatever the new parent (GW_OWNER still answers it).
  // The rectangles keep their values, now relative to the new parent's client area.
  if (nowTop) {
    w->Dpi = DpiAt(w->WindowRect);
    EnsureSurface(w);
  } else {
    w->Dpi = np->Dpi;
  }
  if (wasVisible)
    SetWindowPosInternal(w, HWND_TOP, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
  else
    SetWindowPosInternal(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return old;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
  if (!proc) return false;
  // Only the desktop's direct children are listed, so message-only windows are left out. The
  // snapshot protects against changes made by the callback.
  std::vector<WindowObject*> snap = Wm().Desktop->Children;
  for (WindowObject* w : snap)
    if (Live(w) && !proc(w, lParam)) return false;
  return true;
}

// The thread id is ignored, and every top-level window is listed.
BOOL EnumThreadWindows(DWORD, WNDENUMPROC proc, LPARAM lParam) { return EnumWindows(proc, lParam); }

namespace {

// Depth-first pre-order: each window's descendants follow right after it. A window destroyed by
// the callback is skipped.
bool EnumTree(WindowObject* parent, WNDENUMPROC proc, LPARAM lParam) {
  std::vector<WindowObject*> snap = parent->Children;
  for (WindowObject* c : snap) {
    if (!Live(c)) continue;
    if (!proc(c, lParam)) return false;
    if (Live(c) && !EnumTree(c, proc, lParam)) return false;
  }
  return true;
}

}  // namespace

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
  if (!proc) return false;
  WindowObject* p = parent ? Live(parent) : Wm().Desktop;
  // A parent without children returns false, as if the callback had stopped.
  if (!p || p->Children.empty()) return false;  // nothing to enumerate
  return EnumTree(p, proc, lParam);
}

HWND FindWindowExW(HWND parent, HWND childAfter, const Char* className, const Char* windowName) {
  WinState& s = Wm();
  // HWND_MESSAGE searches message-only windows, and null searches the desktop's children. Only
  // direct children are searched.
  WindowObject* p = parent == HWND_MESSAGE ? s.MessageRoot : parent ? Live(parent) : s.Desktop;
  if (!p) return nullptr;
  const ATOM atom = AtomArg(className);
  String cls = atom ? String() : NameArg(className);
  auto& ch = p->Children;
  auto it = ch.begin();
  // childAfter must be a direct child, or nothing is found. The search starts just after it.
  if (childAfter) {
    it = std::find(ch.begin(), ch.end(), childAfter);
    if (it == ch.end()) return nullptr;
    ++it;
  }
  for (; it != ch.end(); ++it) {
    WindowObject* w = *it;
    // A null class matches any class. Names match ignoring ASCII case, and a null window name
    // matches any text.
    if (atom && w->Class->Atom != atom) continue;
    if (!cls.empty() && !SameName(w->Class->Name, cls)) continue;
    if (windowName && !SameName(w->Text, windowName)) continue;
    return w;
  }
  return nullptr;
}

HWND FindWindowW(const Char* className, const Char* windowName) {
  return FindWindowExW(nullptr, nullptr, className, windowName);
}

int GetDlgCtrlID(HWND hwnd) {
  WindowObject* w = WindowArg(hwnd);
  // The stored id is cut to int.
  return w ? int(w->Id) : 0;
}

HWND GetDlgItem(HWND parent, int id) {
  WindowObject* p = Live(parent);
  if (!p) return nullptr;
  // Only direct children are searched, and the first match in z-order wins.
  for (WindowObject* c : p->Children)
    if (c->Id == id) return c;
  return nullptr;
}

// ---- Window longs ----------------------------------------------------------------------------------------

LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) {
  WindowObject* w = WindowArg(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWLP_WNDPROC:
      // Reports the instance address when there is one, so handing the value back to
      // SetWindowLongPtrW or CallWindowProcW is recognised.
      return w->ProcInstance ? reinterpret_cast<LONG_PTR>(w->ProcInstance)
                             : reinterpret_cast<LONG_PTR>(w->Proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->Instance);
    case GWLP_HWNDPARENT: {
      // The parent, unless that is the desktop: then the owner.
      WinState& s = Wm();
      // Top-level and message-only windows report their owner; children report their parent.
      bool top = !w->Parent || w->Parent == s.Desktop || w->Parent == s.MessageRoot;
      return reinterpret_cast<LONG_PTR>(top ? w->Owner : w->Parent);
    }
    case GWLP_ID: return w->Id;
    case GWL_STYLE: return LONG_PTR(w->Style);
    case GWL_EXSTYLE: return LONG_PTR(w->ExStyle);
    case GWLP_USERDATA: return w->UserData;
    default:
      // Any other index is a byte offset into the window extra. A bad one returns 0 with
      // ERROR_INVALID_INDEX.
      if (!ExtraInRange(w->Extra, index)) return Fail(ERROR_INVALID_INDEX, LONG_PTR(0));
      return ReadExtra(w->Extra, index);
  }
}

namespace {

// The STYLESTRUCT starts with the current value, and WM_STYLECHANGING may rewrite styleNew. If a
// handler destroys the window, the old value is returned and nothing is stored.
LONG_PTR SetStyleLong(WindowObject* w, int index, DWORD value) {
  DWORD& field = index == GWL_STYLE ? w->Style : w->ExStyle;
  STYLESTRUCT ss{field, value};
  WindowLock lock(w);
  SendMessageW(w, WM_STYLECHANGING, WPARAM(index), reinterpret_cast<LPARAM>(&ss));
  if (!Live(w)) return LONG_PTR(ss.styleOld);
  DWORD old = field;
  DWORD nv = ss.styleNew;
  if (index == GWL_STYLE && IsTopLevel(w)) nv |= WS_CLIPSIBLINGS;  // as at creation
  if (index == GWL_EXSTYLE) {
    // Topmost status changes only through SetWindowPos.
    nv = (nv & ~WS_EX_TOPMOST) | (old & WS_EX_TOPMOST);
    nv = WithWindowEdge(w->Style, nv);
    // Turning WS_EX_LAYERED off resets alpha, flags and surface opacity to fully opaque.
    if ((old & WS_EX_LAYERED) && !(nv & WS_EX_LAYERED)) {
      w->Alpha = 255;
      w->LayeredFlags = 0;
      if (w->Surface && w->Surface->Id) wm::Port().SetOpacity(w->Surface->Id, 1.0);
      EndLayeredUpdate(w);
    }
  }
  // No effective change: WM_STYLECHANGED is not sent.
  if (old == nv) return LONG_PTR(old);
  field = nv;
  // Toggling WS_VISIBLE through the style re-marks the paint queue for the whole subtree.
  if (index == GWL_STYLE && ((old ^ nv) & WS_VISIBLE)) SetPaintQueuedTree(w);
  ss.styleOld = old;
  SendMessageW(w, WM_STYLECHANGED, WPARAM(index), reinterpret_cast<LPARAM>(&ss));
  return LONG_PTR(old);
}

}  // namespace

LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) {
  WindowObject* w = WindowArg(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWLP_WNDPROC: {
      // A null procedure is refused with 0. The previous value is reported as GetWindowLongPtrW
      // gives it, instance address included.
      if (!value) return 0;
      LONG_PTR old = GetWindowLongPtrW(hwnd, GWLP_WNDPROC);
      WNDPROC proc = reinterpret_cast<WNDPROC>(value);
      w->ProcInstance = InstanceOf(proc);
      w->Proc = proc;
      return old;
    }
    case GWLP_HINSTANCE: {
      LONG_PTR old = reinterpret_cast<LONG_PTR>(w->Instance);
      w->Instance = reinterpret_cast<HINSTANCE>(value);
      return old;
    }
    case GWLP_HWNDPARENT: {
      LONG_PTR old = GetWindowLongPtrW(hwnd, GWLP_HWNDPARENT);
      // A message-only window falls through both branches unchanged and returns the old value.
      if (!IsTopLevel(w) && w->Parent != Wm().MessageRoot) {
        // A child is moved to the new parent.
        HWND prev = SetParent(hwnd, reinterpret_cast<HWND>(value));
        // The desktop as previous parent is reported as 0.
        return prev == Wm().Desktop ? 0 : reinterpret_cast<LONG_PTR>(prev);
      }
      if (IsTopLevel(w)) {
        // The given window is replaced by its top-level window. Example: if o is owned by w,
        // setting o as w's owner would close a loop, so the call is refused.
        WindowObject* o = value ? Live(reinterpret_cast<HWND>(value)) : nullptr;
        if (o) o = TopLevelOf(o);
        if (o == w || (o && [&] {
              for (WindowObject* c = o; c; c = c->Owner)
                if (c == w) return true;
              return false;
            }()))
          return old;  // an ownership cycle is refused
        w->Owner = o;
        // Clearing the owner does not restack. A new owner pulls w and its other owned windows
        // above it.
        if (o) {
          RaiseOwnedAbove(o);
          RestackSurfaces();
        }
      }
      return old;
    }
    case GWLP_ID: {
      LONG_PTR old = w->Id;
      w->Id = value;
      return old;
    }
    case GWL_STYLE:
    case GWL_EXSTYLE:
      // The desktop's styles cannot change, and its current value is returned.
      if (w == Wm().Desktop) return GetWindowLongPtrW(hwnd, index);  // the desktop's is fixed
      return SetStyleLong(w, index, DWORD(value));
    case GWLP_USERDATA: {
      LONG_PTR old = w->UserData;
      w->UserData = value;
      return old;
    }
    default:
      if (!ExtraInRange(w->Extra, index)) return Fail(ERROR_INVALID_INDEX, LONG_PTR(0));
      return WriteExtra(w->Extra, index, value);
  }
}

// ---- Text and properties ----------------------------------------------------------------------------

int GetWindowTextW(HWND hwnd, Char* buffer, int maxCount) {
  // The buffer is terminated even when the handle is invalid. The window procedure decides the
  // text through WM_GETTEXT.
  if (!buffer || maxCount <= 0) return 0;
  buffer[0] = 0;
  if (!Live(hwnd)) return 0;
  return int(SendMessageW(hwnd, WM_GETTEXT, WPARAM(maxCount), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND hwnd) {
  if (!Live(hwnd)) return 0;
  return int(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetWindowTextW(HWND hwnd, const Char* text) {
  if (!Live(hwnd)) return false;
  // A null text is sent as an empty string, and the result is whatever the window's WM_SETTEXT
  // returns.
  return SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : u"")) != 0;
}

String GetWindowText(HWND hwnd) {
  // Asks for the length, then fetches into length+1 characters. The string is cut to what was
  // actually copied, because the text may change between the two messages. For example, length 5
  // gives a buffer of 6, and 5 copied characters give "hello".
  int n = GetWindowTextLengthW(hwnd);
  if (n <= 0) return {};
  String buf(size_t(n) + 1, u'\0');
  int got = GetWindowTextW(hwnd, buf.data(), n + 1);
  buf.resize(size_t(std::max(0, got)));
  return buf;
}

BOOL SetWindowText(HWND hwnd, const String& text) { return SetWindowTextW(hwnd, text.c_str()); }

BOOL SetPropW(HWND hwnd, const Char* name, HANDLE data) {
  WindowObject* w = WindowArg(hwnd);
  // Names compare ignoring ASCII case. An atom is stored as "#<number>", so it and that spelled
  // name refer to the same property. A null name is refused.
  String n = NameArg(name);
  if (!w || n.empty()) return false;
  // An existing entry is overwritten, so each name appears once. FreeWindowTree clears all
  // entries.
  for (PropEntry& p : w->Props)
    if (SameName(p.Name, n)) {
      p.Data = data;
      return true;
    }
  w->Props.push_back({std::move(n), data});
  return true;
}

HANDLE GetPropW(HWND hwnd, const Char* name) {
  WindowObject* w = WindowArg(hwnd);
  Char buf[8];
  // Uses the buffer-backed view, so the lookup allocates nothing. A missing property and a stored
  // null both return null.
  const StringView n = NameArgView(name, buf);
  if (!w || n.empty()) return nullptr;
  for (PropEntry& p : w->Props)
    if (SameName(p.Name, n)) return p.Data;
  return nullptr;
}

HANDLE RemovePropW(HWND hwnd, const Char* name) {
  WindowObject* w = WindowArg(hwnd);
  Char buf[8];
  const StringView n = NameArgView(name, buf);
  if (!w || n.empty()) return nullptr;
  for (auto it = w->Props.begin(); it != w->Props.end(); ++it)
    if (SameName(it->Name, n)) {
      HANDLE d = it->Data;
      // Removes the first matching entry and returns its data.
      w->Props.erase(it);
      return d;
    }
  return nullptr;
}

}  // namespace vcl
