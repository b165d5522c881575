// The bridge's answers: AT-SPI method calls and property reads on the application object and
// on every accessible object, each resolved from its object path to a weak handle and
// described afresh (host/access/Accessible.h). Interfaces: Accessible, Application,
// Component, Action, Value, Text, EditableText and the properties of each.
#if KX_HAVE_DBUS
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>
#include <vector>

#include "host/access/Accessible.h"
#include "host/atspi/AtspiInternal.h"
#include "host/atspi/AtspiMapping.h"
#include "host/vcl/Application.h"
#include "host/win/WinUser.h"

namespace vcl::atspi {

namespace {

// Interface names as they appear on the bus. They are compared with each call's interface string
// and written into interface lists.
constexpr const char* kAccessible = "org.a11y.atspi.Accessible";
constexpr const char* kApplication = "org.a11y.atspi.Application";
constexpr const char* kComponent = "org.a11y.atspi.Component";
constexpr const char* kAction = "org.a11y.atspi.Action";
constexpr const char* kValue = "org.a11y.atspi.Value";
constexpr const char* kText = "org.a11y.atspi.Text";
constexpr const char* kEditableText = "org.a11y.atspi.EditableText";
constexpr const char* kSelection = "org.a11y.atspi.Selection";
constexpr const char* kTable = "org.a11y.atspi.Table";
constexpr const char* kTableCell = "org.a11y.atspi.TableCell";
// The standard properties interface, through which Get, GetAll and Set arrive.
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";

// What an object path names: the application, an accessible object, or nothing (defunct).
struct Target {
  // True only for the application object, which is named by kRootPath. For every other path Root
  // stays false.
  bool Root = false;
  TAccessible Object;
  // The application always exists. An accessible object exists only while its handle is not
  // defunct, so a path whose window is gone, or a malformed path, gives a target that does not
  // exist.
  bool Exists() const { return Root || !Object.IsDefunct(); }
};

// Parses an object path into a target. After kObjectPrefix come decimal numbers joined by
// underscores: the first is a window serial, and each further number is an element index one level
// deeper. For example, the prefix followed by "12_3_0" gives serial 12 with elements {3, 0}. A
// missing number, or any character other than an underscore after a number, returns an empty
// target.
Target Resolve(const char* path) {
  Target t;
  // A null path is read as empty, which matches neither the root nor the prefix.
  std::string_view p = path ? path : "";
  if (p == kRootPath) {
    t.Root = true;
    return t;
  }
  std::string_view prefix = kObjectPrefix;
  if (p.substr(0, prefix.size()) != prefix) return t;
  p.remove_prefix(prefix.size());
  // "<serial>" then "_<index>" per element level.
  std::vector<std::uint64_t> parts;
  while (!p.empty()) {
    std::uint64_t v = 0;
    // from_chars for an unsigned value accepts digits only. A sign, a letter or an empty piece
    // fails here, and the early return leaves the target empty.
    auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), v);
    if (ec != std::errc() || end == p.data()) return t;
    parts.push_back(v);
    p.remove_prefix(size_t(end - p.data()));
    if (p.empty()) break;
    if (p.front() != '_') return t;
    p.remove_prefix(1);
  }
  // The prefix with nothing after it names no object.
  if (parts.empty()) return t;
  std::vector<int> elements;
  for (size_t i = 1; i < parts.size(); ++i) {
    // Element indexes above a million are refused, which keeps the narrowing to int in range.
    if (parts[i] > 1000000) return t;
    elements.push_back(int(parts[i]));
  }
  t.Object = TAccessible::FromSerial(parts[0], std::move(elements));
  return t;
}

std::string Utf8(const String& s) { return StringToUtf8(s); }

// The application's name: its Title, else the program's.
std::string AppName() {
  const String& title = Application->Title();
  // With an empty Title, the short name the program was started under is used instead.
  return title.empty() ? std::string(program_invocation_short_name) : Utf8(title);
}

// Lists, trees and page-tab lists have elements that can be selected (depth first).
bool AnySelectable(const TAccessibleInfo& info) {
  // Searches depth first through element children only. Child windows are skipped because they are
  // objects with paths of their own. The search stops at the first selectable element at any
  // depth.
  for (const TAccessibleInfo& c : info.Children)
    if (!c.Window && ((c.States & STATE_SYSTEM_SELECTABLE) || AnySelectable(c))) return true;
  return false;
}

// A table of rows (a report-style list view).
bool IsTableOfRows(const TAccessibleInfo& info) {
  // A table counts as a table of rows only if at least one of its element children has the row
  // role. Rows inside child windows do not count.
  return info.Role == ROLE_SYSTEM_TABLE &&
         std::any_of(info.Children.begin(), info.Children.end(),
                     [](const TAccessibleInfo& c) { return !c.Window && c.Role == ROLE_SYSTEM_ROW; });
}

// The interfaces an object offers (not the application's).
std::vector<std::string> InterfacesOf(const TAccessibleInfo& info, bool tableCell) {
  // Every object offers Accessible and Component. The others are added when the description
  // carries the matching data, and EditableText only comes together with Text. The caller passes
  // tableCell because whether an object is a table cell depends on its table, not on its own
  // description.
  std::vector<std::string> list{kAccessible, kComponent};
  if (!info.Actions.empty()) list.push_back(kAction);
  if (info.Value.Present) list.push_back(kValue);
  if (info.Text.Present) {
    list.push_back(kText);
    if (info.Text.Replace) list.push_back(kEditableText);
  }
  if (AnySelectable(info)) list.push_back(kSelection);
  if (IsTableOfRows(info)) list.push_back(kTable);
  if (tableCell) list.push_back(kTableCell);
  return list;
}

// ---- writing ---------------------------------------------------------------------------------

class Writer {
 public:
  // Starts appending at the top level of message m. The other constructor leaves FTop zeroed, for
  // writing only through iterators passed in by the caller.
  Writer(const DBusApi& d, DBusMessage* m) : D(d) { D.dbus_message_iter_init_append(m, &FTop); }
  explicit Writer(const DBusApi& d) : D(d) {}

  DBusMessageIter* Top() { return &FTop; }
  void Str(DBusMessageIter* it, const std::string& s) {
    // append_basic for strings takes the address of a const char*. The pointer stays valid because
    // s is alive for the whole call.
    const char* p = s.c_str();
    D.dbus_message_iter_append_basic(it, DBUS_TYPE_STRING, &p);
  }
  void Path(DBusMessageIter* it, const std::string& s) {
    const char* p = s.c_str();
    D.dbus_message_iter_append_basic(it, DBUS_TYPE_OBJECT_PATH, &p);
  }
  void Int(DBusMessageIter* it, std::int32_t v) { D.dbus_message_iter_append_basic(it, DBUS_TYPE_INT32, &v); }
  void UInt(DBusMessageIter* it, std::uint32_t v) { D.dbus_message_iter_append_basic(it, DBUS_TYPE_UINT32, &v); }
  void Int16(DBusMessageIter* it, std::int16_t v) { D.dbus_message_iter_append_basic(it, DBUS_TYPE_INT16, &v); }
  void Bool(DBusMessageIter* it, bool v) {
    // The bus boolean is a dbus_bool_t, not a C++ bool, so the value is widened before its address
    // is passed.
    dbus_bool_t b = v;
    D.dbus_message_iter_append_basic(it, DBUS_TYPE_BOOLEAN, &b);
  }
  void Double(DBusMessageIter* it, double v) { D.dbus_message_iter_append_basic(it, DBUS_TYPE_DOUBLE, &v); }
  // Writes an object reference as a struct (so) of bus name and object path. This is the form
  // every object reference in these replies takes.
  void Ref(DBusMessageIter* it, const std::string& name, const std::string& path) {
    DBusMessageIter s;
    D.dbus_message_iter_open_container(it, DBUS_TYPE_STRUCT, nullptr, &s);
    Str(&s, name);
    Path(&s, path);
    D.dbus_message_iter_close_container(it, &s);
  }
  // Writes the values as one struct of int32s, for example a box as left, top, width and height.
  void Ints(DBusMessageIter* it, std::initializer_list<std::int32_t> values) {
    DBusMessageIter s;
    D.dbus_message_iter_open_container(it, DBUS_TYPE_STRUCT, nullptr, &s);
    for (std::int32_t v : values) Int(&s, v);
    D.dbus_message_iter_close_container(it, &s);
  }
  // A container: open, fill through the lambda, close.
  template <class F>
  void Open(DBusMessageIter* it, int type, const char* signature, F fill) {
    DBusMessageIter c;
    // The container must be closed before anything else is appended to `it`. For that reason fill
    // runs between the open and the close calls and nowhere else.
    D.dbus_message_iter_open_container(it, type, signature, &c);
    fill(&c);
    D.dbus_message_iter_close_container(it, &c);
  }

  const DBusApi& D;

 private:
  DBusMessageIter FTop{};
};

// ---- reading ---------------------------------------------------------------------------------

struct Args {
  // Reads a call's arguments in order. Each read uses up one argument only when that argument has
  // the expected type.
  const DBusApi& D;
  DBusMessageIter It{};
  bool Any = false;
  // Any is false when the message has no arguments, so every read then fails.
  Args(const DBusApi& d, DBusMessage* m) : D(d) { Any = D.dbus_message_iter_init(m, &It); }
  template <class T>
  bool Next(int type, T& out) {
    // A wrong type returns false without advancing. In an && chain this stops at the first bad
    // argument, and the method falls through to its "unknown method or arguments" branch.
    if (!Any || D.dbus_message_iter_get_arg_type(&It) != type) return false;
    D.dbus_message_iter_get_basic(&It, &out);
    // Any turns false after the last argument, so reading more than the call carries fails.
    Any = D.dbus_message_iter_next(&It);
    return true;
  }
  bool Int(std::int32_t& v) { return Next(DBUS_TYPE_INT32, v); }
  bool UInt(std::uint32_t& v) { return Next(DBUS_TYPE_UINT32, v); }
  bool Str(std::string& s) {
    const char* p = nullptr;
    if (!Next(DBUS_TYPE_STRING, p)) return false;
    // A null string is read as empty.
    s = p ? p : "";
    return true;
  }
  // A variant holding an int or a double, as a double.
  bool Number(double& v) {
    if (!Any || D.dbus_message_iter_get_arg_type(&It) != DBUS_TYPE_VARIANT) return false;
    DBusMessageIter inner;
    D.dbus_message_iter_recurse(&It, &inner);
    int type = D.dbus_message_iter_get_arg_type(&inner);
    if (type == DBUS_TYPE_DOUBLE) {
      D.dbus_message_iter_get_basic(&inner, &v);
    } else if (type == DBUS_TYPE_INT32) {
      std::int32_t i = 0;
      D.dbus_message_iter_get_basic(&inner, &i);
      v = i;
    } else {
      return false;
    }
    Any = D.dbus_message_iter_next(&It);
    return true;
  }
};

// ---- the objects -----------------------------------------------------------------------------

class Handler {
 public:
  // The order matters. Pending events are sent before describing, so they are compared with what
  // the client saw earlier. The object is then described, reusing the memo where it can. Finally
  // the new description is remembered as the client's view. The application object is never
  // described.
  Handler(BusSession& s, DBusMessage* call) : S(s), D(*s.D), Call(call), T(Resolve(D.dbus_message_get_path(call))) {
    // Changes not yet told are told first, compared with what the client saw before them.
    if (EventsWaiting()) SendEvents(S);
    // Described stays false for the application object and for any object that can no longer be
    // described. Run treats the second case as defunct.
    if (!T.Root) Described = DescribeReusing(S, T.Object, Info);
    // What the client reads now is what later events are compared with.
    if (Described) Remember(S, PathOf(T.Object), Info);
  }

  DBusMessage* Run(std::function<void()>& after);

 private:
  // Both Reply and Error return a new message that the caller owns and must send or unref.
  DBusMessage* Reply() { return D.dbus_message_new_method_return(Call); }
  DBusMessage* Error(const char* name, const char* text) { return D.dbus_message_new_error(Call, name, text); }

  // A described object counts as top level when its parent has no window serial, that is, when its
  // window sits directly under the application.
  bool TopLevel() const { return !T.Root && Described && !T.Object.Parent().WindowSerial(); }
  std::string Name() const { return T.Root ? AppName() : Utf8(Info.Name); }
  // The application's children are the visible top-level windows. An object's children are its
  // description's children, elements and child windows alike.
  int ChildCount() const { return T.Root ? int(TopLevels().size()) : int(Info.Children.size()); }
  // Returns the null path when the index is out of range. A window child gets its own window path.
  // An element child extends this object's path, so child 2 of an object with path P is P + "_2".
  std::string ChildPath(int i) const {
    if (T.Root) {
      std::vector<HWND> tops = TopLevels();
      return i >= 0 && size_t(i) < tops.size() ? PathOf(TAccessible::FromWindow(tops[size_t(i)])) : kNullPath;
    }
    // From this description: asking each child afresh would describe this object again.
    if (i < 0 || size_t(i) >= Info.Children.size()) return kNullPath;
    const TAccessibleInfo& c = Info.Children[size_t(i)];
    if (c.Window) return PathOf(TAccessible::FromWindow(c.Window));
    return PathOf(T.Object) + "_" + std::to_string(i);
  }
  void ParentRef(Writer& w, DBusMessageIter* it) const {
    // The application's parent is the desktop that the session names.
    if (T.Root) return w.Ref(it, S.DesktopName, S.DesktopPath);
    TAccessible p = T.Object.Parent();
    if (p.WindowSerial()) return w.Ref(it, S.UniqueName, PathOf(p));
    w.Ref(it, S.UniqueName, kRootPath);  // a top-level window's parent is the application
  }
  // An element or a child window answers from its handle. A top-level window answers with its
  // place in TopLevels, or -1 if it is missing from that list, for example because it is hidden.
  int IndexInParent() const {
    if (T.Root) return -1;
    if (!TopLevel()) return T.Object.IndexInParent();
    std::vector<HWND> tops = TopLevels();
    for (size_t i = 0; i < tops.size(); ++i)
      if (tops[i] == T.Object.Window()) return int(i);
    return -1;
  }
  AtspiRole Role() const { return T.Root ? AtspiRole::Application : RoleOf(Info, TopLevel()); }
  // CellOf fills c, but only its yes/no answer is used here, to decide whether TableCell is
  // offered.
  std::vector<std::string> Interfaces() const {
    if (T.Root) return {kAccessible, kApplication};
    CellPlace c;
    return InterfacesOf(Info, CellOf(c));
  }
  // Lists, trees and page-tab lists: the elements that can be selected, depth first (a
  // tree's items nested under expanded ones), by their paths below this object. The Selection
  // interface indexes them in this order: a list's items by their place, a tree's by row.
  struct Selectable {
    std::vector<int> Path;
    const TAccessibleInfo* Item;
  };
  // Walks the description in pre-order and records each selectable element with its index path
  // from this object. The walk goes on under every element, selectable or not. The lambda receives
  // itself so that a generic lambda can recurse.
  std::vector<Selectable> SelectableItems() const {
    std::vector<Selectable> out;
    if (T.Root) return out;
    std::vector<int> path;
    auto walk = [&](auto& self, const TAccessibleInfo& parent) -> void {
      for (size_t i = 0; i < parent.Children.size(); ++i) {
        const TAccessibleInfo& c = parent.Children[i];
        if (c.Window) continue;
        // The index is pushed before the item is recorded and popped after its children, so each
        // entry holds exactly the indexes from this object down to that item.
        path.push_back(int(i));
        if (c.States & STATE_SYSTEM_SELECTABLE) out.push_back({path, &c});
        self(self, c);
        path.pop_back();
      }
    };
    // The order of `out` is the order in which the Selection calls number items.
    walk(walk, Info);
    return out;
  }
  bool HasSelection() const { return !T.Root && AnySelectable(Info); }
  std::vector<Selectable> SelectedItems() const {
    std::vector<Selectable> list = SelectableItems();
    std::erase_if(list, [](const Selectable& s) { return !(s.Item->States & STATE_SYSTEM_SELECTED); });
    return list;
  }
  // Joins this object's path and the item's relative indexes. For example, path P and Path {1, 0}
  // give P_1_0.
  std::string ItemPath(const Selectable& s) const {
    std::string p = PathOf(T.Object);
    for (int i : s.Path) p += "_" + std::to_string(i);
    return p;
  }
  // A table of rows (a report-style list view): its rows are its row elements, its columns the
  // cells of each row, its column headers the elements of its header child window.
  bool IsTable() const { return !T.Root && IsTableOfRows(Info); }
  // Returns the positions in Info.Children of the row elements, so table row r is
  // Info.Children[rows[r]]. For example, children [header window, row, row] give {1, 2}.
  std::vector<int> TableRows() const {
    std::vector<int> rows;
    for (size_t i = 0; i < Info.Children.size(); ++i)
      if (!Info.Children[i].Window && Info.Children[i].Role == ROLE_SYSTEM_ROW) rows.push_back(int(i));
    return rows;
  }
  // The column count is the cell count of the widest row. Shorter rows do not lower it.
  int TableColumns() const {
    int n = 0;
    for (const TAccessibleInfo& c : Info.Children)
      if (!c.Window && c.Role == ROLE_SYSTEM_ROW) n = std::max(n, int(c.Children.size()));
    return n;
  }
  DBusMessage* TableCall(const std::string& m, std::function<void()>& after);
  // The path of a table's column header (the column-th header element of its header child
  // window, in their order of display as the cells are); the null path where there is none.
  static std::string ColumnHeaderPath(const TAccessibleInfo& table, int column) {
    for (const TAccessibleInfo& child : table.Children) {
      if (!child.Window) continue;
      TAccessible h = TAccessible::FromWindow(child.Window);
      TAccessibleInfo hi;
      if (!h.Describe(hi)) continue;
      int k = 0;
      for (size_t i = 0; i < hi.Children.size(); ++i)
        if (!hi.Children[i].Window && hi.Children[i].Role == ROLE_SYSTEM_COLUMNHEADER && k++ == column)
          return PathOf(h) + "_" + std::to_string(i);
    }
    return kNullPath;
  }
  // A cell of a table of rows: its table, the row among the table's rows, its column.
  struct CellPlace {
    TAccessible Table;
    TAccessibleInfo TableInfo;
    int Row = -1;
    int Column = -1;
  };
  // A cell's path must be at least two deep: the table's path, then the row's index, then the
  // cell's index. Row counts only the row elements before the row's index. For example, path {0,
  // 2, 3} under a table with children [window, row, row] gives the table {0}, Row 1 and Column 3.
  bool CellOf(CellPlace& out) const {
    const std::vector<int>& p = T.Object.Path();
    if (T.Root || !Described || p.size() < 2 || Info.Role != ROLE_SYSTEM_CELL) return false;
    // The table has the same window serial and the cell's path without its last two indexes.
    out.Table = TAccessible::FromSerial(T.Object.WindowSerial(), {p.begin(), p.end() - 2});
    // DescribeReusing lets repeated CellOf calls in one request share the memo instead of
    // describing the table each time.
    if (!DescribeReusing(S, out.Table, out.TableInfo) || out.TableInfo.Role != ROLE_SYSTEM_TABLE) return false;
    const std::vector<TAccessibleInfo>& rows = out.TableInfo.Children;
    const size_t at = size_t(p[p.size() - 2]);
    auto isRow = [](const TAccessibleInfo& c) { return !c.Window && c.Role == ROLE_SYSTEM_ROW; };
    if (at >= rows.size() || !isRow(rows[at])) return false;
    out.Row = int(std::count_if(rows.begin(), rows.begin() + std::ptrdiff_t(at), isRow));
    out.Column = p.back();
    return true;
  }
  DBusMessage* TableCellCall(const std::string& m, const CellPlace& c);
  TRect Extents(std::uint32_t coordType) const { return InCoords(Info.Bounds, coordType); }
  // A box on screen in the coordinates a client names.
  TRect InCoords(TRect r, std::uint32_t coordType) const {
    if (coordType == 1) {  // relative to the top-level window
      HWND top = GetAncestor(T.Object.Window(), GA_ROOT);
      TRect w;
      // If there is no top-level ancestor or its box cannot be read, the box stays in screen
      // coordinates. Other coordinate types are returned unchanged as screen boxes.
      if (top && GetWindowRect(top, &w)) r.Offset(-w.Left, -w.Top);
    }
    return r;
  }

  bool Property(Writer& w, DBusMessageIter* it, const std::string& iface, const std::string& name);
  DBusMessage* Accessible(const std::string& m);
  DBusMessage* Component(const std::string& m);
  DBusMessage* Action(const std::string& m, std::function<void()>& after);
  DBusMessage* TextCall(const std::string& m);
  DBusMessage* SelectionCall(const std::string& m, std::function<void()>& after);
  DBusMessage* Properties(const std::string& m);

  BusSession& S;
  const DBusApi& D;
  DBusMessage* Call;
  Target T;
  TAccessibleInfo Info;
  bool Described = false;
};

// A property's value as a variant; false for a property this object does not have.
bool Handler::Property(Writer& w, DBusMessageIter* it, const std::string& iface, const std::string& name) {
  auto variant = [&](const char* sig, auto fill) { w.Open(it, DBUS_TYPE_VARIANT, sig, fill); };
  if (iface == kAccessible) {
    if (name == "Name") variant("s", [&](DBusMessageIter* v) { w.Str(v, Name()); });
    else if (name == "Description") variant("s", [&](DBusMessageIter* v) { w.Str(v, T.Root ? "" : Utf8(Info.Description)); });
    else if (name == "Parent") variant("(so)", [&](DBusMessageIter* v) { ParentRef(w, v); });
    else if (name == "ChildCount") variant("i", [&](DBusMessageIter* v) { w.Int(v, ChildCount()); });
    else if (name == "Locale") variant("s", [&](DBusMessageIter* v) { w.Str(v, "C"); });
    else if (name == "AccessibleId") variant("s", [&](DBusMessageIter* v) { w.Str(v, T.Root ? "" : Utf8(Info.Id)); });
    else return false;
    return true;
  }
  if (iface == kApplication && T.Root) {
    if (name == "ToolkitName") variant("s", [&](DBusMessageIter* v) { w.Str(v, "Kexora"); });
    else if (name == "Version") variant("s", [&](DBusMessageIter* v) { w.Str(v, "0.1"); });
    else if (name == "AtspiVersion") variant("s", [&](DBusMessageIter* v) { w.Str(v, "2.1"); });
    else if (name == "Id") variant("i", [&](DBusMessageIter* v) { w.Int(v, S.AppId); });
    else return false;
    return true;
  }
  // Action exposes only the action count as a property. The names are read through method calls.
  if (iface == kAction && !Info.Actions.empty() && name == "NActions") {
    variant("i", [&](DBusMessageIter* v) { w.Int(v, int(Info.Actions.size())); });
    return true;
  }
  if (iface == kValue && Info.Value.Present) {
    const TAccValue& val = Info.Value;
    // d is chosen before the name is checked. The -1 is never written, because any other name
    // returns false on the next line.
    double d = name == "CurrentValue" ? val.Current : name == "MinimumValue" ? val.Minimum
             : name == "MaximumValue" ? val.Maximum : name == "MinimumIncrement" ? val.Step : -1;
    if (name != "CurrentValue" && name != "MinimumValue" && name != "MaximumValue" && name != "MinimumIncrement")
      return false;
    variant("d", [&](DBusMessageIter* v) { w.Double(v, d); });
    return true;
  }
  if (iface == kSelection && HasSelection() && name == "NSelectedChildren") {
    variant("i", [&](DBusMessageIter* v) { w.Int(v, int(SelectedItems().size())); });
    return true;
  }
  if (iface == kTable && IsTable()) {
    if (name == "NRows") variant("i", [&](DBusMessageIter* v) { w.Int(v, int(TableRows().size())); });
    else if (name == "NColumns") variant("i", [&](DBusMessageIter* v) { w.Int(v, TableColumns()); });
    else if (name == "NSelectedRows")
      variant("i", [&](DBusMessageIter* v) {
        // Counts the rows whose element has the selected state.
        int n = 0;
        for (int r : TableRows()) n += (Info.Children[size_t(r)].States & STATE_SYSTEM_SELECTED) ? 1 : 0;
        w.Int(v, n);
      });
    else if (name == "NSelectedColumns") variant("i", [&](DBusMessageIter* v) { w.Int(v, 0); });
    else if (name == "Caption" || name == "Summary") variant("(so)", [&](DBusMessageIter* v) { w.Ref(v, S.UniqueName, kNullPath); });
    else return false;
    return true;
  }
  // CellOf runs for each property read, so the table is described again each time, through the
  // memo.
  if (CellPlace c; iface == kTableCell && CellOf(c)) {
    if (name == "Position") variant("(ii)", [&](DBusMessageIter* v) {
      w.Open(v, DBUS_TYPE_STRUCT, nullptr, [&](DBusMessageIter* s) {
        w.Int(s, c.Row);
        w.Int(s, c.Column);
      });
    });
    else if (name == "Table") variant("(so)", [&](DBusMessageIter* v) { w.Ref(v, S.UniqueName, PathOf(c.Table)); });
    else if (name == "ColumnSpan" || name == "RowSpan") variant("i", [&](DBusMessageIter* v) { w.Int(v, 1); });
    else return false;
    return true;
  }
  if (iface == kText && Info.Text.Present) {
    // The character count is the text's length in String units, the same units the Text offsets
    // use.
    if (name == "CharacterCount") variant("i", [&](DBusMessageIter* v) { w.Int(v, int(Info.Text.Text.size())); });
    else if (name == "CaretOffset") variant("i", [&](DBusMessageIter* v) { w.Int(v, Info.Text.Caret); });
    else return false;
    return true;
  }
  return false;
}

// Returns nullptr for any other member or missing arguments, and Run then answers unknown method.
DBusMessage* Handler::Properties(const std::string& m) {
  Args a(D, Call);
  std::string iface, name;
  if (m == "Get" && a.Str(iface) && a.Str(name)) {
    DBusMessage* r = Reply();
    Writer w(D, r);
    if (Property(w, w.Top(), iface, name)) return r;
    // The reply already started is dropped and an error is sent in its place.
    D.dbus_message_unref(r);
    return Error(DBUS_ERROR_UNKNOWN_PROPERTY, "no such property");
  }
  // Only Accessible, and Application on the application object, list their properties. Any other
  // interface gives an empty dictionary.
  if (m == "GetAll" && a.Str(iface)) {
    DBusMessage* r = Reply();
    Writer w(D, r);
    static const char* const accessible[] = {"Name", "Description", "Parent", "ChildCount", "Locale", "AccessibleId"};
    static const char* const application[] = {"ToolkitName", "Version", "AtspiVersion", "Id"};
    w.Open(w.Top(), DBUS_TYPE_ARRAY, "{sv}", [&](DBusMessageIter* arr) {
      auto entries = [&](auto& names) {
        for (const char* n : names)
          w.Open(arr, DBUS_TYPE_DICT_ENTRY, nullptr, [&](DBusMessageIter* e) {
            w.Str(e, n);
            // Every name listed belongs to the interface being listed, so Property always writes a
            // value here and its result can be ignored.
            Property(w, e, iface, n);
          });
      };
      if (iface == kAccessible) entries(accessible);
      if (iface == kApplication && T.Root) entries(application);
    });
    return r;
  }
  // Set needs the interface and name strings followed by a numeric variant, and only two
  // properties accept it.
  if (m == "Set" && a.Str(iface) && a.Str(name)) {
    double v = 0;
    if (!a.Number(v)) return Error(DBUS_ERROR_INVALID_ARGS, "expected a number");
    if (iface == kApplication && name == "Id" && T.Root) {
      // The application id is stored as an int, so 3.0 becomes 3.
      S.AppId = int(v);
      return Reply();
    }
    if (iface == kValue && name == "CurrentValue" && Info.Value.Set) {
      const TAccValue& val = Info.Value;
      // The value is clamped only when the range is ordered, because std::clamp needs its low
      // bound not above its high bound. For example, with minimum 0 and maximum 100, a request of
      // 150 sets 100.
      val.Set(val.Minimum <= val.Maximum ? std::clamp(v, val.Minimum, val.Maximum) : v);
      return Reply();
    }
    return Error(DBUS_ERROR_PROPERTY_READ_ONLY, "the property cannot be set");
  }
  return nullptr;
}

// The reply is built up front. An unknown member or a bad argument drops it and returns nullptr.
DBusMessage* Handler::Accessible(const std::string& m) {
  Args a(D, Call);
  DBusMessage* r = Reply();
  Writer w(D, r);
  DBusMessageIter* top = w.Top();
  std::int32_t index = 0;
  if (m == "GetChildAtIndex" && a.Int(index)) {
    // A bad index gets the null path from ChildPath, not an error.
    w.Ref(top, S.UniqueName, ChildPath(index));
  } else if (m == "GetChildren") {
    w.Open(top, DBUS_TYPE_ARRAY, "(so)", [&](DBusMessageIter* arr) {
      for (int i = 0, n = ChildCount(); i < n; ++i) w.Ref(arr, S.UniqueName, ChildPath(i));
    });
  } else if (m == "GetIndexInParent") {
    w.Int(top, IndexInParent());
  } else if (m == "GetRelationSet") {
    // A label names the control it is for; the control is labelled by the label among its
    // parent's children.
    constexpr std::uint32_t kLabelFor = 1, kLabelledBy = 2;
    std::vector<std::pair<std::uint32_t, std::string>> relations;
    // LabelFor is the window of the control this object labels. It adds one label-for relation to
    // that window's path.
    if (!T.Root && Info.LabelFor) relations.emplace_back(kLabelFor, PathOf(TAccessible::FromWindow(Info.LabelFor)));
    // Labelled-by is looked up only for window objects, whose path is empty. The parent is
    // described afresh, and each of its children whose LabelFor is this window adds one relation
    // to that child's element path.
    if (!T.Root && T.Object.Path().empty()) {
      TAccessible parent = T.Object.Parent();
      TAccessibleInfo p;
      if (parent.Describe(p))
        for (size_t i = 0; i < p.Children.size(); ++i)
          if (p.Children[i].LabelFor && p.Children[i].LabelFor == T.Object.Window())
            relations.emplace_back(kLabelledBy, PathOf(parent) + "_" + std::to_string(i));
    }
    // Each relation is written as its type followed by an array holding its single target.
    w.Open(top, DBUS_TYPE_ARRAY, "(ua(so))", [&](DBusMessageIter* arr) {
      for (const auto& [type, path] : relations)
        w.Open(arr, DBUS_TYPE_STRUCT, nullptr, [&](DBusMessageIter* rel) {
          w.UInt(rel, type);
          w.Open(rel, DBUS_TYPE_ARRAY, "(so)", [&](DBusMessageIter* targets) { w.Ref(targets, S.UniqueName, path); });
        });
    });
  } else if (m == "GetRole") {
    w.UInt(top, std::uint32_t(Role()));
  } else if (m == "GetRoleName" || m == "GetLocalizedRoleName") {
    w.Str(top, RoleName(Role()));
  } else if (m == "GetState") {
    // The application object reports no states: both words are zero.
    std::array<std::uint32_t, 2> words = T.Root ? std::array<std::uint32_t, 2>{} : StatesOf(Info);
    w.Open(top, DBUS_TYPE_ARRAY, "u", [&](DBusMessageIter* arr) {
      for (std::uint32_t word : words) w.UInt(arr, word);
    });
  } else if (m == "GetAttributes") {
    // Every object reports the same single toolkit attribute.
    w.Open(top, DBUS_TYPE_ARRAY, "{ss}", [&](DBusMessageIter* arr) {
      w.Open(arr, DBUS_TYPE_DICT_ENTRY, nullptr, [&](DBusMessageIter* e) {
        w.Str(e, "toolkit");
        w.Str(e, "Kexora");
      });
    });
  } else if (m == "GetApplication") {
    w.Ref(top, S.UniqueName, kRootPath);
  } else if (m == "GetInterfaces") {
    w.Open(top, DBUS_TYPE_ARRAY, "s", [&](DBusMessageIter* arr) {
      for (const std::string& i : Interfaces()) w.Str(arr, i);
    });
  } else {
    D.dbus_message_unref(r);
    return nullptr;
  }
  return r;
}

// Component answers geometry. GetSize uses the raw bounds, because a size does not depend on the
// coordinate type.
DBusMessage* Handler::Component(const std::string& m) {
  Args a(D, Call);
  std::int32_t x = 0, y = 0;
  std::uint32_t coords = 0;
  DBusMessage* r = Reply();
  Writer w(D, r);
  DBusMessageIter* top = w.Top();
  if (m == "GetExtents" && a.UInt(coords)) {
    TRect e = Extents(coords);
    w.Ints(top, {e.Left, e.Top, e.Width(), e.Height()});
  } else if (m == "GetPosition" && a.UInt(coords)) {
    TRect e = Extents(coords);
    w.Ints(top, {e.Left, e.Top});
  } else if (m == "GetSize") {
    w.Ints(top, {Info.Bounds.Width(), Info.Bounds.Height()});
  } else if (m == "Contains" && a.Int(x) && a.Int(y) && a.UInt(coords)) {
    w.Bool(top, Extents(coords).Contains(TPoint{x, y}));
  } else if (m == "GetAccessibleAtPoint" && a.Int(x) && a.Int(y) && a.UInt(coords)) {
    // The deepest child under the point (screen coordinates are compared).
    TRect origin = Extents(coords);
    // Converts the client's point back into screen coordinates, because the bounds of each child
    // are in screen coordinates. For example, with bounds at screen (100, 50) and an origin of
    // (10, 5) in the client's coordinates, the point (12, 7) becomes (102, 52).
    TPoint p{x - origin.Left + Info.Bounds.Left, y - origin.Top + Info.Bounds.Top};
    TAccessible found;
    TAccessible cur = T.Object;
    // Each pass takes the first child that describes, is not invisible and contains the point,
    // then searches its children. The loop stops when no child matches. If nothing matched at all,
    // found stays empty and has no serial, so the reply is the null path.
    for (bool deeper = true; deeper;) {
      deeper = false;
      for (int i = 0, n = cur.ChildCount(); i < n; ++i) {
        TAccessible c = cur.Child(i);
        TAccessibleInfo ci;
        if (c.Describe(ci) && !(ci.States & STATE_SYSTEM_INVISIBLE) && ci.Bounds.Contains(p)) {
          found = cur = c;
          deeper = true;
          break;
        }
      }
    }
    w.Ref(top, S.UniqueName, found.WindowSerial() ? PathOf(found) : kNullPath);
  } else if (m == "GetLayer") {
    w.UInt(top, TopLevel() ? 7 : 3);  // window, widget
  } else if (m == "GetMDIZOrder") {
    w.Int16(top, 0);
  } else if (m == "GetAlpha") {
    w.Double(top, 1.0);
  } else if (m == "GrabFocus") {
    // Only window objects, whose path is empty, can take the focus. The reply tells whether the
    // focus actually landed on the window.
    HWND h = T.Object.Path().empty() ? T.Object.Window() : nullptr;
    if (h) SetFocus(h);
    w.Bool(top, h && GetFocus() == h);
  } else {
    D.dbus_message_unref(r);
    return nullptr;
  }
  return r;
}

DBusMessage* Handler::Action(const std::string& m, std::function<void()>& after) {
  Args a(D, Call);
  std::int32_t i = 0;
  // Guards every use of an index into Info.Actions.
  auto valid = [&] { return i >= 0 && size_t(i) < Info.Actions.size(); };
  DBusMessage* r = Reply();
  Writer w(D, r);
  DBusMessageIter* top = w.Top();
  if ((m == "GetName" || m == "GetLocalizedName") && a.Int(i)) {
    w.Str(top, valid() ? Utf8(Info.Actions[size_t(i)].Name) : "");
  } else if (m == "GetKeyBinding" && a.Int(i)) {
    // Only action 0 carries the object's key binding. Other indexes get an empty string.
    w.Str(top, i == 0 ? Utf8(Info.KeyBinding) : "");
  } else if (m == "GetDescription" && a.Int(i)) {
    w.Str(top, "");
  } else if (m == "GetActions") {
    w.Open(top, DBUS_TYPE_ARRAY, "(sss)", [&](DBusMessageIter* arr) {
      for (const TAccAction& act : Info.Actions)
        w.Open(arr, DBUS_TYPE_STRUCT, nullptr, [&](DBusMessageIter* s) {
          w.Str(s, Utf8(act.Name));
          w.Str(s, "");
          // The key binding goes with the first action only, which is found by comparing
          // addresses.
          w.Str(s, &act == &Info.Actions.front() ? Utf8(Info.KeyBinding) : "");
        });
    });
  } else if (m == "DoAction" && a.Int(i)) {
    // The action runs after the reply: a pop-up's loop must not hold the client's call.
    if (valid()) after = [object = T.Object, i] { object.DoAction(i); };
    w.Bool(top, valid());
  } else {
    D.dbus_message_unref(r);
    return nullptr;
  }
  return r;
}

// Two lists are used. IsChildSelected and SelectChild index every selectable item, while
// GetSelectedChild indexes only the selected ones. For example, with items [a, b selected, c],
// GetSelectedChild(0) gives b and IsChildSelected(1) is true.
DBusMessage* Handler::SelectionCall(const std::string& m, std::function<void()>& after) {
  Args a(D, Call);
  std::int32_t i = 0;
  const std::vector<Selectable> items = SelectableItems();
  std::vector<Selectable> selected = items;
  std::erase_if(selected, [](const Selectable& s) { return !(s.Item->States & STATE_SYSTEM_SELECTED); });
  auto child = [&]() -> const Selectable* { return i >= 0 && size_t(i) < items.size() ? &items[size_t(i)] : nullptr; };
  DBusMessage* r = Reply();
  Writer w(D, r);
  DBusMessageIter* top = w.Top();
  if (m == "GetSelectedChild" && a.Int(i)) {
    w.Ref(top, S.UniqueName, i >= 0 && size_t(i) < selected.size() ? ItemPath(selected[size_t(i)]) : kNullPath);
  } else if (m == "IsChildSelected" && a.Int(i)) {
    w.Bool(top, child() && (child()->Item->States & STATE_SYSTEM_SELECTED));
  } else if (m == "SelectChild" && a.Int(i)) {
    // Selecting is the item's own "select" action, run once the reply is out.
    const Selectable* c = child();
    int action = -1;
    // If several actions are named select, the last one wins.
    for (size_t k = 0; c && k < c->Item->Actions.size(); ++k)
      if (c->Item->Actions[k].Name == ACC_ACTION_SELECT) action = int(k);
    if (action >= 0) {
      // The target's path is this object's path followed by the item's relative indexes.
      std::vector<int> path = T.Object.Path();
      path.insert(path.end(), c->Path.begin(), c->Path.end());
      TAccessible target = TAccessible::FromSerial(T.Object.WindowSerial(), std::move(path));
      after = [target, action] { target.DoAction(action); };
    }
    w.Bool(top, action >= 0);
  } else if ((m == "DeselectSelectedChild" || m == "DeselectChild") && a.Int(i)) {
    w.Bool(top, false);  // single selections: one is always selected
  } else if (m == "SelectAll" || m == "ClearSelection") {
    // Selecting or clearing everything is refused.
    w.Bool(top, false);
  } else {
    D.dbus_message_unref(r);
    return nullptr;
  }
  return r;
}

// Rows are chosen as a click chooses them (the row's "select"); columns are not selectable.
// A cell's index is its row times the columns plus its column.
DBusMessage* Handler::TableCall(const std::string& m, std::function<void()>& after) {
  Args a(D, Call);
  const std::vector<int> rows = TableRows();
  // At least 1, so the index arithmetic below never divides by zero, even for a table whose rows
  // have no cells.
  const int columns = std::max(1, TableColumns());
  std::int32_t row = 0, col = 0, index = 0;
  // Maps a table row number to its row element, or null when the number is out of range.
  auto rowInfo = [&](int r) -> const TAccessibleInfo* {
    return r >= 0 && size_t(r) < rows.size() ? &Info.Children[size_t(rows[size_t(r)])] : nullptr;
  };
  auto selected = [&](int r) { return rowInfo(r) && (rowInfo(r)->States & STATE_SYSTEM_SELECTED); };
  auto header = [&](int c) { return ColumnHeaderPath(Info, c); };
  DBusMessage* r = Reply();
  Writer w(D, r);
  DBusMessageIter* top = w.Top();
  if (m == "GetAccessibleAt" && a.Int(row) && a.Int(col)) {
    const TAccessibleInfo* ri = rowInfo(row);
    const bool ok = ri && col >= 0 && size_t(col) < ri->Children.size();
    // The cell's path is the row element's path plus "_" and the column.
    w.Ref(top, S.UniqueName, ok ? ChildPath(rows[size_t(row)]) + "_" + std::to_string(col) : kNullPath);
  } else if (m == "GetIndexAt" && a.Int(row) && a.Int(col)) {
    // For example, with 4 columns, row 2 and column 1 give index 9.
    w.Int(top, rowInfo(row) && col >= 0 && col < columns ? row * columns + col : -1);
  } else if ((m == "GetRowAtIndex" || m == "GetColumnAtIndex") && a.Int(index)) {
    // This is the inverse of GetIndexAt. For example, index 9 with 4 columns gives row 2 and
    // column 1. Valid indexes lie below rows times columns.
    const bool ok = index >= 0 && index < int(rows.size()) * columns;
    w.Int(top, !ok ? -1 : m == "GetRowAtIndex" ? index / columns : index % columns);
  } else if (m == "GetRowDescription" && a.Int(row)) {
    w.Str(top, rowInfo(row) ? Utf8(rowInfo(row)->Description) : "");
  } else if (m == "GetColumnDescription" && a.Int(col)) {
    TAccessibleInfo hi;
    const std::string path = header(col);
    // The header's path is parsed back into a handle. The null path resolves to an empty target,
    // so the description is empty.
    const Target t = Resolve(path.c_str());
    w.Str(top, !t.Object.IsDefunct() && t.Object.Describe(hi) ? Utf8(hi.Name) : "");
  } else if ((m == "GetRowExtentAt" || m == "GetColumnExtentAt") && a.Int(row) && a.Int(col)) {
    w.Int(top, rowInfo(row) && col >= 0 && col < columns ? 1 : 0);
  } else if (m == "GetRowHeader" && a.Int(row)) {
    w.Ref(top, S.UniqueName, kNullPath);
  } else if (m == "GetColumnHeader" && a.Int(col)) {
    w.Ref(top, S.UniqueName, header(col));
  } else if (m == "GetSelectedRows" || m == "GetSelectedColumns") {
    // GetSelectedColumns always returns an empty array, since columns are never selected.
    w.Open(top, DBUS_TYPE_ARRAY, "i", [&](DBusMessageIter* arr) {
      if (m == "GetSelectedRows")
        for (int k = 0; k < int(rows.size()); ++k)
          if (selected(k)) w.Int(arr, k);
    });
  } else if (m == "IsRowSelected" && a.Int(row)) {
    w.Bool(top, selected(row));
  } else if (m == "IsSelected" && a.Int(row) && a.Int(col)) {
    w.Bool(top, selected(row) && col >= 0 && col < columns);
  } else if (m == "IsColumnSelected" || m == "AddColumnSelection" || m == "RemoveColumnSelection" ||
             (m == "RemoveRowSelection" && a.Int(row))) {
    w.Bool(top, false);
  } else if (m == "AddRowSelection" && a.Int(row)) {
    const TAccessibleInfo* ri = rowInfo(row);
    int action = -1;
    for (size_t k = 0; ri && k < ri->Actions.size(); ++k)
      if (ri->Actions[k].Name == ACC_ACTION_SELECT) action = int(k);
    if (action >= 0) {
      // The row is reached as this object's element child at the row's position in Info.Children.
      TAccessible target = T.Object.Child(rows[size_t(row)]);
      after = [target, action] { target.DoAction(action); };
    }
    w.Bool(top, action >= 0);
  } else if (m == "GetRowColumnExtentsAtIndex" && a.Int(index)) {
    const bool ok = index >= 0 && index < int(rows.size()) * columns;
    w.Bool(top, ok);
    w.Int(top, ok ? index / columns : -1);
    w.Int(top, ok ? index % columns : -1);
    w.Int(top, ok ? 1 : 0);
    w.Int(top, ok ? 1 : 0);
    w.Bool(top, ok && selected(index / columns));
  } else {
    D.dbus_message_unref(r);
    return nullptr;
  }
  return r;
}

// A cell spans one row and one column; its column's header is the table's.
DBusMessage* Handler::TableCellCall(const std::string& m, const CellPlace& c) {
  DBusMessage* r = Reply();
  Writer w(D, r);
  DBusMessageIter* top = w.Top();
  if (m == "GetRowColumnSpan") {
    for (std::int32_t v : {c.Row, c.Column, 1, 1}) w.Int(top, v);
  } else if (m == "GetColumnHeaderCells" || m == "GetRowHeaderCells") {
    // Row headers do not exist, so that array is always empty. A column with no header also gives
    // an empty array.
    const std::string header = m == "GetColumnHeaderCells" ? ColumnHeaderPath(c.TableInfo, c.Column) : kNullPath;
    w.Open(top, DBUS_TYPE_ARRAY, "(so)", [&](DBusMessageIter* arr) {
      if (header != kNullPath) w.Ref(arr, S.UniqueName, header);
    });
  } else {
    D.dbus_message_unref(r);
    return nullptr;
  }
  return r;
}

// Text offsets are clamped so that anything out of range, negative ones included, becomes n, the
// end of the text. For example, with n = 10, -1 and 12 both become 10, while 4 stays 4.
DBusMessage* Handler::TextCall(const std::string& m) {
  Args a(D, Call);
  const TAccText& t = Info.Text;
  int n = int(t.Text.size());
  auto clampOffset = [n](std::int32_t v) { return v < 0 || v > n ? n : int(v); };
  std::int32_t start = 0, end = 0, index = 0;
  std::uint32_t kind = 0;
  std::string text;
  DBusMessage* r = Reply();
  Writer w(D, r);
  DBusMessageIter* top = w.Top();
  if (m == "GetText" && a.Int(start) && a.Int(end)) {
    // An end of -1 means up to the end. A start at or past the end gives an empty string.
    int s = clampOffset(start), e = end < 0 ? n : clampOffset(end);
    w.Str(top, s < e ? Utf8(t.Text.substr(size_t(s), size_t(e - s))) : "");
  } else if ((m == "GetTextAtOffset" || m == "GetStringAtOffset") && a.Int(start) && a.UInt(kind)) {
    // GetTextAtOffset names a boundary (char 0, word start 1 / end 2, sentence 3 / 4, line
    // start 5 / end 6), GetStringAtOffset a granularity (char 0, word 1, sentence 2, line 3,
    // paragraph 4); both read here as characters, words or lines.
    TAccTextUnit unit = m == "GetStringAtOffset" ? (kind == 0 ? TAccTextUnit::Char : kind == 1 ? TAccTextUnit::Word : TAccTextUnit::Line)
                                             : (kind == 0 ? TAccTextUnit::Char : kind <= 2 ? TAccTextUnit::Word : TAccTextUnit::Line);
    // Here the start is clamped into [0, n], so a negative offset reads from the start rather than
    // the end. The reply is the text from s up to e, then s and e.
    auto [s, e] = AccTextUnitAt(t, std::clamp(int(start), 0, n), unit);
    w.Str(top, Utf8(t.Text.substr(size_t(s), size_t(e - s))));
    w.Int(top, s);
    w.Int(top, e);
  } else if ((m == "GetCharacterExtents" && a.Int(start) && a.UInt(kind)) ||
             (m == "GetRangeExtents" && a.Int(start) && a.Int(end) && a.UInt(kind))) {
    // One character's box, or the box round a stretch; empty where nothing shows.
    if (m == "GetCharacterExtents") end = start + 1;
    // GetCharacterExtents asks for the range [start, start + 1). A start at the end of the text
    // gives an empty range. An empty box is written without converting its coordinates.
    TRect box = AccTextRangeBounds(t, clampOffset(start), clampOffset(end));
    if (!box.IsEmpty()) box = InCoords(box, kind);
    for (std::int32_t v : {box.Left, box.Top, box.Width(), box.Height()}) w.Int(top, v);
  } else if (m == "GetNSelections") {
    // There is at most one selection. An empty or reversed range counts as none.
    w.Int(top, t.SelEnd > t.SelStart ? 1 : 0);
  } else if (m == "GetSelection" && a.Int(index)) {
    // Any index other than 0 reads as 0 and 0.
    w.Int(top, index == 0 ? t.SelStart : 0);
    w.Int(top, index == 0 ? t.SelEnd : 0);
  } else if ((m == "SetSelection" && a.Int(index) && a.Int(start) && a.Int(end)) ||
             (m == "AddSelection" && a.Int(start) && a.Int(end))) {
    // Both SetSelection and AddSelection replace the single selection. The index is read but
    // ignored.
    if (t.Select) t.Select(clampOffset(start), clampOffset(end));
    w.Bool(top, bool(t.Select));
  } else if (m == "SetCaretOffset" && a.Int(start)) {
    // Setting the caret is done as an empty selection at that offset.
    if (t.Select) t.Select(clampOffset(start), clampOffset(start));
    w.Bool(top, bool(t.Select));
  } else if (m == "SetTextContents" && a.Str(text)) {
    if (t.Replace) t.Replace(Utf8ToString(text));
    w.Bool(top, bool(t.Replace));
  } else if (m == "InsertText" && a.Int(start) && a.Str(text)) {
    // The new text is built in full and replaced whole. For example, "abc" with "X" inserted at 1
    // becomes "aXbc". An offset past the end clamps to n and appends.
    if (t.Replace) t.Replace(String(t.Text).insert(size_t(clampOffset(start)), Utf8ToString(text)));
    w.Bool(top, bool(t.Replace));
  } else if (m == "DeleteText" && a.Int(start) && a.Int(end)) {
    int s = clampOffset(start), e = clampOffset(end);
    // An empty range edits nothing, yet the reply is still true when the text is editable.
    if (t.Replace && s < e) t.Replace(String(t.Text).erase(size_t(s), size_t(e - s)));
    w.Bool(top, bool(t.Replace));
  } else {
    D.dbus_message_unref(r);
    return nullptr;
  }
  return r;
}

// Dispatches by interface. Each branch returns nullptr for an unknown member or bad arguments, and
// that turns into the unknown-method error at the end.
DBusMessage* Handler::Run(std::function<void()>& after) {
  const char* ifaceP = D.dbus_message_get_interface(Call);
  const char* memberP = D.dbus_message_get_member(Call);
  std::string iface = ifaceP ? ifaceP : "", m = memberP ? memberP : "";
  // The application object is never described, so an object that is not described here is one
  // whose path no longer resolves.
  if (!T.Root && !Described) {
    // A defunct object still answers what it is; everything else is an error.
    if (iface == kAccessible && m == "GetState") {
      DBusMessage* r = Reply();
      Writer w(D, r);
      w.Open(w.Top(), DBUS_TYPE_ARRAY, "u", [&](DBusMessageIter* arr) {
        for (std::uint32_t word : DefunctStates()) w.UInt(arr, word);
      });
      return r;
    }
    return Error("org.a11y.atspi.Error.Defunct", "the object no longer exists");
  }
  DBusMessage* r = nullptr;
  // Selection, Table and TableCell are chosen by what the description holds, not by the role
  // alone.
  if (iface == kProperties) r = Properties(m);
  else if (iface == kAccessible) r = Accessible(m);
  else if (iface == kApplication && T.Root && m == "GetLocale") {
    r = Reply();
    Writer w(D, r);
    w.Str(w.Top(), "C");
  } else if (iface == kComponent && !T.Root) r = Component(m);
  else if (iface == kAction && !T.Root) r = Action(m, after);
  else if ((iface == kText || iface == kEditableText) && !T.Root && Info.Text.Present) r = TextCall(m);
  else if (iface == kSelection && HasSelection()) r = SelectionCall(m, after);
  else if (iface == kTable && IsTable()) r = TableCall(m, after);
  else if (CellPlace c; iface == kTableCell && CellOf(c)) r = TableCellCall(m, c);
  return r ? r : Error(DBUS_ERROR_UNKNOWN_METHOD, "unknown method or arguments");
}

}  // namespace

// Builds the form that Resolve parses back. For example, serial 12 with path {3, 0} gives the
// prefix followed by "12_3_0". A handle without a serial gives the null path.
std::string PathOf(const TAccessible& a) {
  if (!a.WindowSerial()) return kNullPath;
  std::string s = kObjectPrefix + std::to_string(a.WindowSerial());
  for (int i : a.Path()) {
    s += '_';
    s += std::to_string(i);
  }
  return s;
}

// The application path and malformed paths give an empty handle.
TAccessible AccessibleOfPath(const std::string& path) { return Resolve(path.c_str()).Object; }

// Lists the visible top-level windows in EnumWindows order. That order gives the application's
// child indexes, so showing or hiding a window shifts the index of every window after it.
std::vector<HWND> TopLevels() {
  std::vector<HWND> list;
  EnumWindows(
      [](HWND h, LPARAM lp) {
        // The callback returns true to keep the enumeration going through every window.
        if (IsWindowVisible(h)) reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
        return BOOL(true);
      },
      reinterpret_cast<LPARAM>(&list));
  return list;
}

namespace {

// The cache's items: every object of the visible top-level windows, each with what a caching
// client would otherwise ask for one by one (its parent and place, its children's count, its
// interfaces, name, role, description and states). What it hands out is what the client knows
// (Remember), so later changes are told against it. A window with more elements than
// kMaxItemsBelow is handed out alone, its children's count -1: the client asks for them.
constexpr size_t kMaxItemsBelow = 2000;

// Writes cache items depth first. Each item is handed to Emit, which puts it into a reply array or
// into a signal of its own.
class Items {
 public:
  // Each item is written by `fill` where `emit` puts it (the answer's list, or a signal of its
  // own); windowsToo: child windows follow their parents (else they are told when created).
  using Fill = std::function<void(Writer&, DBusMessageIter*)>;
  Items(BusSession& s, std::function<void(const Fill&)> emit, bool windowsToo)
      : S(s), Emit(std::move(emit)), WindowsToo(windowsToo) {}

  // A window that cannot be described is skipped along with everything below it.
  void Window(HWND hwnd, const std::string& parent, int index, bool topLevel) {
    const TAccessible a = TAccessible::FromWindow(hwnd);
    TAccessibleInfo info;
    if (!DescribeReusing(S, a, info)) return;
    Object(PathOf(a), info, parent, index, topLevel, false, false);
  }

 private:
  // Counts the element descendants. Child windows and the elements inside them are not counted.
  static size_t Count(const TAccessibleInfo& info) {
    size_t n = 0;
    for (const TAccessibleInfo& c : info.Children)
      if (!c.Window) n += 1 + Count(c);
    return n;
  }

  // cell: a cell of a table's row; row: a row of a table (its cells are table cells).
  void Object(const std::string& path, const TAccessibleInfo& info, const std::string& parent, int index,
              bool topLevel, bool cell, bool row) {
    // For example, a window with 2500 elements below it is sent with a child count of -1 and
    // nothing below it. The client then asks for its children itself.
    const bool whole = Count(info) <= kMaxItemsBelow;
    // The order of the struct fields must match the item signature used in Answer: path,
    // application, parent, index, child count, interfaces, name, role, description, states.
    Emit([&](Writer& W, DBusMessageIter* into) { W.Open(into, DBUS_TYPE_STRUCT, nullptr, [&](DBusMessageIter* s) {
      W.Ref(s, S.UniqueName, path);
      W.Ref(s, S.UniqueName, kRootPath);
      W.Ref(s, S.UniqueName, parent);
      W.Int(s, index);
      W.Int(s, whole ? int(info.Children.size()) : -1);
      W.Open(s, DBUS_TYPE_ARRAY, "s", [&](DBusMessageIter* a) {
        for (const std::string& i : InterfacesOf(info, cell)) W.Str(a, i);
      });
      W.Str(s, Utf8(info.Name));
      W.UInt(s, std::uint32_t(RoleOf(info, topLevel)));
      W.Str(s, Utf8(info.Description));
      W.Open(s, DBUS_TYPE_ARRAY, "u", [&](DBusMessageIter* a) {
        for (std::uint32_t word : StatesOf(info)) W.UInt(a, word);
      });
    }); });
    // The item is remembered as the client's view only after it has been emitted.
    Remember(S, path, info);
    if (!whole) return;
    const bool table = IsTableOfRows(info);
    for (size_t i = 0; i < info.Children.size(); ++i) {
      const TAccessibleInfo& c = info.Children[i];
      if (c.Window) {
        // Child windows are followed only when WindowsToo is set, as it is for GetItems. The
        // signals skip them.
        if (WindowsToo) Window(c.Window, path, int(i), false);
        continue;
      }
      // An element is marked a cell only when it is a cell inside a row of a table of rows. It is
      // marked a row only when it is a row directly under such a table.
      Object(path + "_" + std::to_string(i), c, path, int(i), false, row && c.Role == ROLE_SYSTEM_CELL,
             table && c.Role == ROLE_SYSTEM_ROW);
    }
  }

  BusSession& S;
  std::function<void(const Fill&)> Emit;
  bool WindowsToo;
};

}  // namespace

// Sends one AddAccessible signal for each item of the window and its elements. The window counts
// as top level when its parent is the application path. An item whose signal cannot be created is
// skipped.
void SendAddedItems(BusSession& s, const TAccessible& window, const std::string& parent, int index) {
  const DBusApi& D = *s.D;
  auto signal = [&](const Items::Fill& fill) {
    DBusMessage* m = D.dbus_message_new_signal(kCachePath, "org.a11y.atspi.Cache", "AddAccessible");
    if (!m) return;
    Writer w(D, m);
    fill(w, w.Top());
    // The connection takes its own reference when sending, so the message is unreffed right after.
    D.dbus_connection_send(s.Conn, m, nullptr);
    D.dbus_message_unref(m);
  };
  if (HWND h = window.Window()) Items(s, signal, false).Window(h, parent, index, parent == kRootPath);
}

// The cache path answers only GetItems. Every other path goes to a Handler, which describes its
// object when it is constructed.
DBusMessage* Answer(BusSession& session, DBusMessage* call, std::function<void()>& after) {
  const DBusApi& D = *session.D;
  const char* path = D.dbus_message_get_path(call);
  if (path && std::strcmp(path, kCachePath) == 0) {
    const char* member = D.dbus_message_get_member(call);
    if (!member || std::strcmp(member, "GetItems") != 0)
      return D.dbus_message_new_error(call, DBUS_ERROR_UNKNOWN_METHOD, "unknown method");
    if (EventsWaiting()) SendEvents(session);  // what changed before is told first
    DBusMessage* r = D.dbus_message_new_method_return(call);
    Writer w(D, r);
    w.Open(w.Top(), DBUS_TYPE_ARRAY, "((so)(so)(so)iiassusau)", [&](DBusMessageIter* arr) {
      // Items are written straight into the reply's array.
      Items items(session, [&](const Items::Fill& fill) { fill(w, arr); }, true);
      const std::vector<HWND> tops = TopLevels();
      // Index i is the window's place in TopLevels, the same place that IndexInParent reports.
      for (size_t i = 0; i < tops.size(); ++i) items.Window(tops[i], kRootPath, int(i), true);
    });
    return r;
  }
  Handler h(session, call);
  DBusMessage* reply = h.Run(after);
  // What asks the application to act (set, select, grab the focus, edit, run an action) ends
  // what the memo may reuse; questions (Get..., Is..., Contains) keep it.
  const char* member = D.dbus_message_get_member(call);
  const std::string_view m = member ? member : "";
  // Members that do not start with Get or Is, and are not Contains, end the memo. So does any call
  // that schedules an action. For example, SetCaretOffset ends it, while GetText keeps it. A
  // DoAction that scheduled nothing still ends it, because of its name.
  if (!(m.starts_with("Get") || m.starts_with("Is") || m == "Contains") || after) NoteChange();
  return reply;
}

}  // namespace vcl::atspi
#endif
