// The standard descriptions of windows and of the native window classes, read through the
// classes' own messages, so nothing here reaches into a control's state.
#include "host/access/StdAccessible.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "host/access/Accessible.h"
#include "host/gdi/GdiText.h"
#include "host/win/WinUser.h"
#include "host/win/ctl/ComboBox.h"
#include "host/win/ctl/Edit.h"
#include "host/win/ctl/ListBox.h"
#include "host/win/ctl/Menus.h"
#include "host/win/ctl/TreeView.h"
#include "host/win/ctl/UpDown.h"

namespace vcl::access {

namespace {

// Maps both corners of a rectangle in the window's client coordinates to screen pixels, which is
// what every Bounds field holds.
TRect ClientRectOnScreen(HWND hwnd, TRect r) {
  MapWindowPoints(hwnd, nullptr, &r);
  return r;
}

// Tells the parent what a user's change would have told it.
void NotifyParent(HWND hwnd, WORD code) {
  // A top-level window has no parent, so nothing is sent for it; otherwise the WM_COMMAND carries
  // the control id in the low word and the notification code in the high word, as a real user
  // change would.
  if (HWND parent = GetParent(hwnd))
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(WORD(GetDlgCtrlID(hwnd)), code),
                 reinterpret_cast<LPARAM>(hwnd));
}

// The character's box: where the edit places it, as wide as it is drawn (the mask character
// in a password), one line high; empty when scrolled out of the edit's view.
TRect EditCharBounds(HWND hwnd, const String& text, int i) {
  // Offsets outside the snapshot text give an empty box, so a client asking past the end gets
  // nothing rather than a stale position.
  if (!IsWindow(hwnd) || i < 0 || size_t(i) >= text.size()) return {};
  // EM_POSFROMCHAR packs the client position as two 16-bit coordinates, or returns -1 when the
  // offset is beyond the last character.
  const LRESULT at = SendMessageW(hwnd, EM_POSFROMCHAR, WPARAM(i), 0);
  if (at == -1) return {};
  // Casting through short keeps negative coordinates: 0xFFF6000A decodes to x 10, y -10, a
  // character scrolled above the view.
  const TPoint p{short(LOWORD(DWORD(at))), short(HIWORD(DWORD(at)))};
  Char c = text[size_t(i)];
  if (GetWindowLongW(hwnd, GWL_STYLE) & ES_PASSWORD) {
    const Char mask = Char(SendMessageW(hwnd, EM_GETPASSWORDCHAR, 0, 0));
    c = mask ? mask : u'*';
  }
  // The width is measured with the edit's own font selected; the previous font is put back before
  // the DC is released.
  HDC dc = GetDC(hwnd);
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
  HFONT old = font ? SelectObject(dc, font) : nullptr;
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  TSize size;
  // A line break takes no room of its own.
  if (c == u'\r' || c == u'\n' || !GetTextExtentPoint32W(dc, &c, 1, &size)) size = TSize(0, 0);
  if (old) SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  TRect client;
  GetClientRect(hwnd, &client);
  // A break is a caret's width.
  TRect r(p.X, p.Y, p.X + std::max(1, size.cx), p.Y + int(tm.tmHeight));
  // A character lying wholly outside the client area is scrolled out of view, so it reports an
  // empty box.
  if (!client.IntersectsWith(r)) return {};
  TPoint origin(0, 0);
  ClientToScreen(hwnd, &origin);
  r.Offset(origin.X, origin.Y);
  return r;
}

void DescribeEdit(HWND hwnd, DWORD style, TAccessibleInfo& info) {
  info.Role = ROLE_SYSTEM_TEXT;
  // DescribeStandard has already put the window text in Name.
  info.Name.clear();  // an edit's text is its contents, not its name
  info.States |= STATE_SYSTEM_FOCUSABLE;
  if (style & ES_READONLY)
    info.States |= STATE_SYSTEM_READONLY;
  else
    info.States |= STATE_KX_EDITABLE;
  if (style & ES_MULTILINE) info.States |= STATE_KX_MULTILINE;
  TAccText& t = info.Text;
  t.Present = true;
  if (style & ES_PASSWORD) {
    // A password is never read out; its length shows as masked characters.
    info.States |= STATE_SYSTEM_PROTECTED;
    // Only the length reaches the client; the real characters are never copied into the
    // description.
    t.Text.assign(size_t(GetWindowTextLengthW(hwnd)), u'*');
  } else {
    t.Text = GetWindowText(hwnd);
  }
  DWORD start = 0, end = 0;
  // EM_GETSEL fills start and end as character offsets; with no selection both equal the caret
  // position.
  SendMessageW(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  t.SelStart = int(start);
  t.SelEnd = int(end);
  // The caret sits at the selection's end (the edit reports no other side).
  t.Caret = GetFocus() == hwnd ? int(end) : -1;
  t.Select = [hwnd](int a, int b) {
    if (IsWindow(hwnd)) SendMessageW(hwnd, EM_SETSEL, WPARAM(a), LPARAM(b));
  };
  // The lambda captures the text as it was when described (masked for a password), so later edits
  // are not seen by it.
  t.CharBounds = [hwnd, text = t.Text](int i) { return EditCharBounds(hwnd, text, i); };
  if (style & ES_MULTILINE) {
    // The lines as the edit wraps them.
    t.LineStarts = [hwnd] {
      std::vector<int> starts;
      // A destroyed edit yields no line starts; otherwise EM_LINEINDEX gives each wrapped line's
      // first offset, the first being 0.
      const int lines = IsWindow(hwnd) ? int(SendMessageW(hwnd, EM_GETLINECOUNT, 0, 0)) : 0;
      for (int k = 0; k < lines; ++k) starts.push_back(int(SendMessageW(hwnd, EM_LINEINDEX, WPARAM(k), 0)));
      return starts;
    };
  }
  // A read-only or disabled edit leaves Replace null, which marks the text as not settable.
  if (!(style & ES_READONLY) && IsWindowEnabled(hwnd)) {
    // Through the selection, as typing would: the change notification fires and undo works.
    t.Replace = [hwnd](const String& text) {
      if (!IsWindow(hwnd)) return;
      // Selecting everything first makes EM_REPLACESEL replace the whole contents; its wParam of 1
      // keeps the change undoable.
      SendMessageW(hwnd, EM_SETSEL, 0, -1);
      SendMessageW(hwnd, EM_REPLACESEL, 1, reinterpret_cast<LPARAM>(text.c_str()));
    };
  }
}

void DescribeListBox(HWND hwnd, DWORD style, TAccessibleInfo& info) {
  info.Role = ROLE_SYSTEM_LIST;
  info.Name.clear();
  info.States |= STATE_SYSTEM_FOCUSABLE;
  bool multi = (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
  if (multi) info.States |= STATE_SYSTEM_MULTISELECTABLE;
  // An owner-drawn list without LBS_HASSTRINGS stores no strings, so its items are named with
  // empty text.
  bool strings = !(style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) || (style & LBS_HASSTRINGS);
  int count = int(SendMessageW(hwnd, LB_GETCOUNT, 0, 0));
  // LB_GETCURSEL returns LB_ERR (-1) with nothing selected, so in a single-selection list no item
  // then matches.
  int current = int(SendMessageW(hwnd, LB_GETCURSEL, 0, 0));
  int caret = int(SendMessageW(hwnd, LB_GETCARETINDEX, 0, 0));
  TRect client;
  GetClientRect(hwnd, &client);
  bool focused = GetFocus() == hwnd;
  for (int i = 0; i < count; ++i) {
    String text;
    if (strings) {
      int len = int(SendMessageW(hwnd, LB_GETTEXTLEN, WPARAM(i), 0));
      if (len > 0) {
        // The extra unit leaves room for the terminator LB_GETTEXT writes; the string is then cut
        // to the count it returns, or emptied on LB_ERR.
        text.resize(size_t(len) + 1);
        len = int(SendMessageW(hwnd, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text.data())));
        text.resize(size_t(len > 0 ? len : 0));
      } else {
        text.clear();
      }
    }
    TAccessibleInfo& item = info.AddChild(ROLE_SYSTEM_LISTITEM, text);
    item.States = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE | STATE_KX_VISIBLE;
    bool selected = multi ? SendMessageW(hwnd, LB_GETSEL, WPARAM(i), 0) > 0 : i == current;
    if (selected) item.States |= STATE_SYSTEM_SELECTED;
    if (focused && i == caret) item.States |= STATE_SYSTEM_FOCUSED;
    TRect r;
    if (SendMessageW(hwnd, LB_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&r)) != LB_ERR) {
      // Items scrolled out of the client area stay in the list, flagged offscreen, so a reader
      // still sees every item.
      if (!client.IntersectsWith(r)) item.States |= STATE_SYSTEM_OFFSCREEN;
      item.Bounds = ClientRectOnScreen(hwnd, r);
    }
    // A hidden list box hides its items too.
    if (info.States & STATE_SYSTEM_INVISIBLE) item.States |= STATE_SYSTEM_INVISIBLE;
    item.AddAction(ACC_ACTION_SELECT, [hwnd, i, multi] {
      if (!IsWindow(hwnd)) return;
      if (multi)
        SendMessageW(hwnd, LB_SETSEL, 1, LPARAM(i));
      else
        SendMessageW(hwnd, LB_SETCURSEL, WPARAM(i), 0);
      // Selecting by message sends the parent no LBN_SELCHANGE, so it is sent here so the owner
      // reacts as if the user had clicked.
      NotifyParent(hwnd, LBN_SELCHANGE);
    });
  }
}

void DescribeComboBox(HWND hwnd, DWORD style, TAccessibleInfo& info) {
  info.Role = ROLE_SYSTEM_COMBOBOX;
  info.States |= STATE_SYSTEM_FOCUSABLE;
  COMBOBOXINFO cbi;
  GetComboBoxInfo(hwnd, &cbi);
  info.Text.Present = true;
  info.Text.Text = GetWindowText(hwnd);
  info.Name.clear();
  // The low two style bits give the combo type; only CBS_SIMPLE, whose list is always shown, has
  // no drop-down to open or close.
  if ((style & CBS_DROPDOWNLIST) != CBS_SIMPLE) {
    info.States |= STATE_SYSTEM_HASPOPUP;
    bool dropped = SendMessageW(hwnd, CB_GETDROPPEDSTATE, 0, 0) != 0;
    info.States |= dropped ? STATE_SYSTEM_EXPANDED : STATE_SYSTEM_COLLAPSED;
    // The action toggles: it closes a dropped list and opens a closed one, reading the state again
    // when run.
    info.AddAction(ACC_ACTION_OPEN, [hwnd] {
      if (IsWindow(hwnd))
        SendMessageW(hwnd, CB_SHOWDROPDOWN, SendMessageW(hwnd, CB_GETDROPPEDSTATE, 0, 0) ? 0 : 1, 0);
    });
  }
  // The edit (a child window) is among the children already; the list is a pop-up of its own.
  if (cbi.hwndList && IsWindow(cbi.hwndList) && !(GetWindowLongW(cbi.hwndList, GWL_STYLE) & WS_CHILD))
    info.AddWindow(cbi.hwndList);
}

void AddTreeItems(HWND hwnd, HTREEITEM first, int level, const TRect& client, TAccessibleInfo& parent) {
  bool focused = GetFocus() == hwnd;
  // Walks one level of siblings through TVGN_NEXT; a continue still advances, so an item that
  // cannot be read is skipped, not looped on.
  for (HTREEITEM item = first; item;
       item = reinterpret_cast<HTREEITEM>(SendMessageW(hwnd, TVM_GETNEXTITEM, TVGN_NEXT,
                                                       reinterpret_cast<LPARAM>(item)))) {
    // Item text longer than the buffer comes back cut to fit it.
    Char buffer[512] = {};
    TVITEMW tv;
    tv.mask = TVIF_TEXT | TVIF_STATE | TVIF_CHILDREN | TVIF_HANDLE;
    tv.hItem = item;
    tv.stateMask = TVIS_SELECTED | TVIS_EXPANDED;
    tv.pszText = buffer;
    tv.cchTextMax = int(std::size(buffer));
    if (!SendMessageW(hwnd, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv))) continue;
    TAccessibleInfo& node = parent.AddChild(ROLE_SYSTEM_OUTLINEITEM, String(buffer));
    node.Level = level;
    // Not showing while the tree is not (a hidden page, say).
    node.States = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE | STATE_KX_VISIBLE |
                  (parent.States & STATE_SYSTEM_INVISIBLE);
    if (tv.state & TVIS_SELECTED) {
      node.States |= STATE_SYSTEM_SELECTED;
      if (focused) node.States |= STATE_SYSTEM_FOCUSED;
    }
    HTREEITEM child = reinterpret_cast<HTREEITEM>(
        SendMessageW(hwnd, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
    // An item counts as expandable if it has a child item now or declares children it has not yet
    // inserted.
    bool expandable = child || tv.cChildren > 0;
    bool expanded = expandable && (tv.state & TVIS_EXPANDED);
    if (expandable) {
      node.States |= STATE_KX_EXPANDABLE | (expanded ? STATE_SYSTEM_EXPANDED : STATE_SYSTEM_COLLAPSED);
      // The same action expands a collapsed item and collapses an expanded one.
      node.AddAction(ACC_ACTION_EXPAND, [hwnd, item] {
        if (IsWindow(hwnd)) SendMessageW(hwnd, TVM_EXPAND, TVE_TOGGLE, reinterpret_cast<LPARAM>(item));
      });
    }
    node.AddAction(ACC_ACTION_SELECT, [hwnd, item] {
      if (IsWindow(hwnd)) SendMessageW(hwnd, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
    });
    // The item goes in at the rectangle's start, as the message takes it.
    alignas(HTREEITEM) TRect r;
    std::memcpy(static_cast<void*>(&r), &item, sizeof item);
    // With wParam 0 the rectangle is the item's whole row; the call fails for an item not
    // currently shown, which is then flagged offscreen.
    if (SendMessageW(hwnd, TVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r))) {
      if (!client.IntersectsWith(r)) node.States |= STATE_SYSTEM_OFFSCREEN;
      node.Bounds = ClientRectOnScreen(hwnd, r);
    } else {
      node.States |= STATE_SYSTEM_OFFSCREEN;
    }
    // Only an expanded item's children are in the tree a reader walks.
    if (expanded) AddTreeItems(hwnd, child, level + 1, client, node);
  }
}

void DescribeTreeView(HWND hwnd, TAccessibleInfo& info) {
  info.Role = ROLE_SYSTEM_OUTLINE;
  info.Name.clear();
  info.States |= STATE_SYSTEM_FOCUSABLE;
  TRect client;
  GetClientRect(hwnd, &client);
  // The label editor (a child edit) stays among the children, after the items.
  std::vector<TAccessibleInfo> windows = std::move(info.Children);
  info.Children.clear();
  AddTreeItems(hwnd, reinterpret_cast<HTREEITEM>(SendMessageW(hwnd, TVM_GETNEXTITEM, TVGN_ROOT, 0)),
               0, client, info);
  for (TAccessibleInfo& w : windows) info.Children.push_back(std::move(w));
}

void DescribeScrollBar(HWND hwnd, TAccessibleInfo& info) {
  info.Role = ROLE_SYSTEM_SCROLLBAR;
  info.Name.clear();
  // The scroll bar control's own range and position go into Value through SB_CTL, with whether the
  // window is enabled passed along.
  FillScrollValue(hwnd, SB_CTL, IsWindowEnabled(hwnd), info.Value);
}

// An open menu (#32768): its items with their checked, unavailable and hot states and their
// shortcuts; "click" chooses an item as Enter does.
void DescribeMenuWindow(HWND hwnd, TAccessibleInfo& info) {
  info.Role = ROLE_SYSTEM_MENUPOPUP;
  // A menu window with no menu yields a count of 0 and so no children.
  HMENU menu = reinterpret_cast<HMENU>(SendMessageW(hwnd, MN_GETHMENU, 0, 0));
  const int count = menu ? GetMenuItemCount(menu) : 0;
  const int hot = int(SendMessageW(hwnd, MN_GETHOTITEM, 0, 0));
  for (int i = 0; i < count; ++i) {
    TMenuItemRead mi;
    if (!ReadMenuItem(menu, i, mi)) continue;
    String name, keys;
    SplitMenuText(mi.Text, name, keys);
    const bool separator = (mi.Type & MFT_SEPARATOR) != 0;
    TAccessibleInfo& e = info.AddChild(separator ? ROLE_SYSTEM_SEPARATOR : ROLE_SYSTEM_MENUITEM, name);
    // Separators get a role, bounds and visibility but, through the continue below, no states, key
    // binding or action.
    e.States = STATE_KX_VISIBLE | (info.States & STATE_SYSTEM_INVISIBLE);
    TRect r;
    if (GetMenuItemRect(hwnd, menu, UINT(i), &r)) e.Bounds = r;
    if (separator) continue;
    e.KeyBinding = keys;
    // Only a checked item is marked checkable; an unchecked one carries neither flag.
    if (mi.State & MFS_CHECKED) e.States |= STATE_SYSTEM_CHECKED | STATE_KX_CHECKABLE;
    if (mi.State & MFS_DISABLED) e.States |= STATE_SYSTEM_UNAVAILABLE;
    if (mi.HasSubMenu) e.States |= STATE_SYSTEM_HASPOPUP;
    if (i == hot) e.States |= STATE_SYSTEM_FOCUSED | STATE_SYSTEM_SELECTED;
    e.States |= STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_SELECTABLE;
    if (!(mi.State & MFS_DISABLED))
      e.AddAction(ACC_ACTION_CLICK, [hwnd, i] { SendMessageW(hwnd, MN_DBLCLK, WPARAM(i), 0); });
  }
}

void DescribeUpDown(HWND hwnd, TAccessibleInfo& info) {
  info.Role = ROLE_SYSTEM_SPINBUTTON;
  info.Name.clear();
  int lo = 0, hi = 0;
  SendMessageW(hwnd, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lo), reinterpret_cast<LPARAM>(&hi));
  BOOL error = false;
  int pos = int(SendMessageW(hwnd, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error)));
  TAccValue& v = info.Value;
  v.Present = true;
  // A reversed range is normalized: UDM_GETRANGE32 giving 100 and 0 yields Minimum 0 and Maximum
  // 100.
  v.Minimum = lo < hi ? lo : hi;
  v.Maximum = lo < hi ? hi : lo;
  v.Current = pos;
  v.Step = 1;
  // A disabled control leaves Set null, so its value reads as not settable.
  if (IsWindowEnabled(hwnd))
    v.Set = [hwnd](double value) {
      // The requested value is cut to an integer: 3.7 sets position 3.
      if (IsWindow(hwnd)) SendMessageW(hwnd, UDM_SETPOS32, 0, LPARAM(int(value)));
    };
}

}  // namespace

// Compares a class name case-insensitively for ASCII letters only; "Edit" matches u"EDIT", while
// "EDIT2" does not, because the loop stops at b's terminator with a character of a left over.
bool SameClass(const String& a, const Char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i) {
    Char x = a[i], y = b[i];
    if (x >= u'a' && x <= u'z') x = Char(x - 32);
    if (y >= u'a' && y <= u'z') y = Char(y - 32);
    if (x != y) return false;
  }
  return i == a.size() && !b[i];
}

bool ReadMenuItem(HMENU menu, int index, TMenuItemRead& item) {
  MENUITEMINFOW mi;
  mi.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_SUBMENU | MIIM_STRING;
  // With no buffer the first call reports only the text's length in cch.
  mi.dwTypeData = nullptr;  // first the text's length, then the whole text
  if (!GetMenuItemInfoW(menu, UINT(index), true, &mi)) return false;
  item.Type = mi.fType;
  item.State = mi.fState;
  item.HasSubMenu = mi.hSubMenu != nullptr;
  // Text is sized to the reported length; passing size+1 lets the second call write its terminator
  // into the string's own trailing slot.
  item.Text.assign(mi.cch, u'\0');
  if (mi.cch) {
    mi.fMask = MIIM_STRING;
    mi.dwTypeData = item.Text.data();
    mi.cch = UINT(item.Text.size() + 1);
    if (!GetMenuItemInfoW(menu, UINT(index), true, &mi)) return false;
    // The string is cut to the count the second call returns, so text that shrank in between is
    // not left with trailing zeros.
    item.Text.resize(mi.cch);
  }
  return true;
}

// Splits a menu label at its first tab: "&Open\tCtrl+O" gives name "Open" and keys "Ctrl+O".
void SplitMenuText(const String& text, String& name, String& keys) {
  size_t tab = text.find(u'\t');
  keys = tab == String::npos ? String() : text.substr(tab + 1);
  name.clear();
  // With no tab, npos is clamped to the text's size so the whole label becomes the name.
  for (size_t i = 0; i < std::min(tab, text.size()); ++i) {
    // A '&' drops out and the next character is kept as it is, so "Save && Exit" reads "Save &
    // Exit"; a trailing '&' is kept.
    if (text[i] == u'&' && i + 1 < text.size()) ++i;
    name += text[i];
  }
}

void DescribeStandard(HWND hwnd, TAccessibleInfo& info) {
  DWORD style = DWORD(GetWindowLongW(hwnd, GWL_STYLE));
  DWORD exStyle = DWORD(GetWindowLongW(hwnd, GWL_EXSTYLE));
  bool child = (style & WS_CHILD) != 0;
  // Child windows start as client areas and top-level windows as windows; a top-level window with
  // a modal dialog frame becomes a dialog.
  info.Role = child ? ROLE_SYSTEM_CLIENT : ROLE_SYSTEM_WINDOW;
  if (!child && (exStyle & WS_EX_DLGMODALFRAME)) info.Role = ROLE_SYSTEM_DIALOG;
  info.Name = GetWindowText(hwnd);
  GetWindowRect(hwnd, &info.Bounds);
  // STATE_KX_VISIBLE follows the window's own WS_VISIBLE bit, while INVISIBLE comes from
  // IsWindowVisible, which also looks at the ancestors.
  if (style & WS_VISIBLE) info.States |= STATE_KX_VISIBLE;
  if (!IsWindowVisible(hwnd)) info.States |= STATE_SYSTEM_INVISIBLE;
  if (!IsWindowEnabled(hwnd)) info.States |= STATE_SYSTEM_UNAVAILABLE;
  if (style & WS_TABSTOP) info.States |= STATE_SYSTEM_FOCUSABLE;
  // The focused window is marked focusable even without WS_TABSTOP.
  if (GetFocus() == hwnd) info.States |= STATE_SYSTEM_FOCUSED | STATE_SYSTEM_FOCUSABLE;
  if (!child) {
    if (GetActiveWindow() == hwnd) info.States |= STATE_KX_ACTIVE;
    if (style & WS_THICKFRAME) info.States |= STATE_SYSTEM_SIZEABLE;
  }
  // Every child window becomes a placeholder, in the order GetWindow walks them from GW_CHILD.
  for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) info.AddWindow(c);
  if (!child) AddMenuBar(hwnd, info);

  // The class-specific step runs last so it can replace the role and name and rearrange the
  // children gathered above.
  DescribeClass(hwnd, GetClassName(hwnd), info);
}

// Picks the describer by window class; "ComboLBox", a combo box's drop-down list, is described as
// a list box, and classes not listed here go to DescribeBarClass.
void DescribeClass(HWND hwnd, const String& cls, TAccessibleInfo& info) {
  DWORD style = DWORD(GetWindowLongW(hwnd, GWL_STYLE));
  if (SameClass(cls, u"EDIT"))
    DescribeEdit(hwnd, style, info);
  else if (SameClass(cls, u"LISTBOX") || SameClass(cls, u"ComboLBox"))
    DescribeListBox(hwnd, style, info);
  else if (SameClass(cls, u"COMBOBOX"))
    DescribeComboBox(hwnd, style, info);
  else if (SameClass(cls, u"SysTreeView32"))
    DescribeTreeView(hwnd, info);
  else if (SameClass(cls, u"SCROLLBAR"))
    DescribeScrollBar(hwnd, info);
  else if (SameClass(cls, u"msctls_updown32"))
    DescribeUpDown(hwnd, info);
  else if (SameClass(cls, u"tooltips_class32")) {
    // The tip shown is its window text: read as its name and as text.
    info.Role = ROLE_SYSTEM_TOOLTIP;
    info.Text.Present = true;
    // The text is whatever Name already holds, which DescribeStandard sets from the window text.
    info.Text.Text = info.Name;
  }
  else if (SameClass(cls, u"#32768"))
    DescribeMenuWindow(hwnd, info);
  else
    DescribeBarClass(hwnd, cls, info);
}

// Finds the system class whose registered window procedure is proc; an empty string for a null
// proc or no match.
String SystemClassOfProc(WNDPROC proc) {
  static const Char* const classes[] = {u"EDIT", u"LISTBOX", u"COMBOBOX", u"SysTreeView32",
                                        u"SCROLLBAR", u"msctls_updown32", u"tooltips_class32",
                                        u"SysListView32", u"SysHeader32", u"msctls_statusbar32",
                                        u"ToolbarWindow32", u"ReBarWindow32"};
  if (!proc) return {};
  for (const Char* c : classes) {
    WNDCLASSW wc;
    // A null instance asks for system classes; a class not registered in the process makes
    // GetClassInfoW fail and is passed over.
    if (GetClassInfoW(nullptr, c, &wc) && wc.lpfnWndProc == proc) return c;
  }
  return {};
}

}  // namespace vcl::access
