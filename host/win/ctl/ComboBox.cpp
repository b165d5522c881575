// The combo box window class "COMBOBOX" and its list class "ComboLBox".
//
// A combo is a selection field (an "EDIT" child for the simple and drop-down styles, drawn by
// the combo itself for the drop-down list style), a drop-down button and a list. The list is a
// list box window of the class "ComboLBox": the list box's procedure with the combo's mouse
// handling in front of it. For the drop-down styles it is a non-activating pop-up owned by the
// combo, shown below it (above it where the work area ends) and holding the mouse capture while
// open, so that hovering moves its highlight and a press outside closes it; for the simple
// style it is a child below the field. The list is created before the edit; both are announced
// to the combo (and its ancestors) by WM_PARENTNOTIFY.
//
// Item storage, keyboard navigation and type-ahead are the list box's: the combo forwards its
// CB_ messages and keys to the list and turns the list's notifications, owner-draw requests and
// colour requests into the combo's own (ODT_COMBOBOX, the combo's identifier) for its parent.
//
// The parent may do anything inside a notification, destroying the combo included: the state
// is held by a shared pointer for the duration of each message and every send is followed by a
// check.
#include "host/win/ctl/ComboBox.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "host/gdi/DcGuards.h"
#include "host/gdi/GdiDraw.h"
#include "host/gdi/GdiText.h"
#include "host/win/Messages.h"
#include "host/win/PaintMessage.h"
#include "host/win/Subclass.h"
#include "host/win/ctl/ControlParts.h"
#include "host/win/WinUser.h"
#include "host/win/ctl/ControlStates.h"
#include "host/win/ctl/Edit.h"
#include "host/win/ctl/ListBox.h"
#include "host/win/ctl/OwnerDraw.h"

namespace vcl {

namespace {

constexpr UINT kRecaptureMsg = WM_USER + 0x3C1;  // the list takes the capture back after a scroll

struct ComboState {
  HWND Hwnd = nullptr;
  HWND List = nullptr;
  HWND Edit = nullptr;
  bool Dead = false;
  HFONT Font = nullptr;
  int FieldHeight = 0;        // the selection field's height (CB_SETITEMHEIGHT -1)
  int MinVisible = kComboDefaultMinVisible;
  int DroppedWidth = 0;
  // The list's height asked for by the window's height at creation (or a later resize): what
  // the window was given beyond the closed field. A CBS_NOINTEGRALHEIGHT list drops this high.
  int DropHeight = 0;
  bool ExtendedUI = false;
  bool Dropped = false;
  bool Focused = false;
  bool Hot = false;            // the mouse is over the combo (its field, edit or button)
  HWND LeaveTracked = nullptr; // the combo or its edit, whichever asked for WM_MOUSELEAVE last
  int LastSel = -1;            // the selection the parent last heard of
  int DropSel = -1;            // the selection when the list opened (a cancel goes back to it)
  bool PressInList = false;    // the button went down inside the open list
  bool EnteredList = false;    // the mouse moved into the list with the button held
  bool NcTracking = false;     // the list's scroll bar is being dragged
  int SettingEdit = 0;         // the combo itself is changing the edit's text
};

using ComboPtr = std::shared_ptr<ComboState>;

TControlStateMap<ComboState>& Combos() { return ControlStates<ComboState>(); }

ComboPtr ComboOf(HWND combo) {
  auto it = Combos().find(combo);
  return it == Combos().end() ? nullptr : it->second;
}

DWORD StyleOf(const ComboState& s) { return DWORD(GetWindowLongW(s.Hwnd, GWL_STYLE)); }
DWORD Kind(DWORD st) { return st & 0x3; }
bool IsSimple(const ComboState& s) { return Kind(StyleOf(s)) == CBS_SIMPLE; }
bool IsDropList(const ComboState& s) { return Kind(StyleOf(s)) == CBS_DROPDOWNLIST; }
bool IsOwnerDraw(DWORD st) { return st & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE); }
bool HasStrings(DWORD st) { return !IsOwnerDraw(st) || (st & CBS_HASSTRINGS); }

LRESULT ToList(const ComboState& s, UINT msg, WPARAM wp = 0, LPARAM lp = 0) {
  return s.List ? SendMessageW(s.List, msg, wp, lp) : LRESULT(CB_ERR);
}
int CurSel(const ComboState& s) { return int(ToList(s, LB_GETCURSEL)); }
int ItemCount(const ComboState& s) { return std::max(0, int(ToList(s, LB_GETCOUNT))); }

// ---- metrics and layout -----------------------------------------------------------------------

UINT Dpi(const ComboState& s) {
  UINT dpi = GetDpiForWindow(s.Hwnd);
  return dpi ? dpi : 96;
}
int Scaled(const ComboState& s, int v) { return MulDiv(v, int(Dpi(s)), 96); }
int Frame(const ComboState& s) { return Scaled(s, 2); }  // the sunken edge
int Pad(const ComboState& s) { return Scaled(s, 1); }    // between the edge and the field
int ButtonWidth(const ComboState& s) { return GetSystemMetricsForDpi(SM_CXVSCROLL, Dpi(s)); }

HFONT FontOf(const ComboState& s) {
  return s.Font ? s.Font : reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

int FontHeight(HFONT font) {
  HDC dc = GetDC(nullptr);
  TEXTMETRICW tm;
  {
    TSavedDC saved(dc);
    SelectObject(dc, font);
    GetTextMetricsW(dc, &tm);
  }
  ReleaseDC(nullptr, dc);
  return std::max(1, int(tm.tmHeight));
}

// The height of the closed combo (and of the field part of a simple one).
int ClosedHeight(const ComboState& s) { return s.FieldHeight + 2 * (Frame(s) + Pad(s)); }

TRect ClientOf(HWND h) {
  TRect r;
  GetClientRect(h, &r);
  return r;
}

TRect ButtonRect(const ComboState& s) {
  if (IsSimple(s)) return {};
  TRect c = ClientOf(s.Hwnd);
  int e = Frame(s), h = ClosedHeight(s);
  return TRect(std::max(e, c.Right - e - ButtonWidth(s)), e, c.Right - e, h - e);
}

// The selection field: where the edit sits, or the item is drawn.
TRect FieldRect(const ComboState& s) {
  TRect c = ClientOf(s.Hwnd);
  int in = Frame(s) + Pad(s);
  int right = IsSimple(s) ? c.Right - in : ButtonRect(s).Left - Pad(s);
  return TRect(in, in, std::max(in, right), in + s.FieldHeight);
}

void LayoutChildren(ComboState& s) {
  if (s.Edit) {
    TRect f = FieldRect(s);
    MoveWindow(s.Edit, f.Left, f.Top, f.Width(), f.Height(), true);
  }
  if (s.List && IsSimple(s)) {
    TRect c = ClientOf(s.Hwnd);
    int top = ClosedHeight(s);
    MoveWindow(s.List, 0, top, c.Width(), std::max(0, c.Height() - top), true);
  }
}

// Sets the closed height of a drop-down combo after the field height changed.
void ApplyClosedHeight(ComboState& s) {
  if (!IsSimple(s)) {
    TRect w;
    GetWindowRect(s.Hwnd, &w);
    SetWindowPos(s.Hwnd, nullptr, 0, 0, w.Width(), ClosedHeight(s),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  LayoutChildren(s);
  InvalidateRect(s.Hwnd, nullptr, true);
}

// ---- notifications ------------------------------------------------------------------------------

// WM_COMMAND to the parent; false when the combo did not survive it.
bool Notify(ComboState& s, WORD code) {
  HWND parent = GetParent(s.Hwnd);
  if (!parent) return true;
  SendMessageW(parent, WM_COMMAND, MAKEWPARAM(WORD(GetDlgCtrlID(s.Hwnd)), code),
               reinterpret_cast<LPARAM>(s.Hwnd));
  return !s.Dead;
}

// WM_PARENTNOTIFY (WM_CREATE) for a pop-up list, as a child window announces itself.
void AnnounceChild(HWND combo, HWND child) {
  HWND to = combo;
  for (;;) {
    SendMessageW(to, WM_PARENTNOTIFY, MAKEWPARAM(WORD(WM_CREATE), WORD(kComboListId)),
                 reinterpret_cast<LPARAM>(child));
    if (!IsWindow(to)) return;
    DWORD st = DWORD(GetWindowLongW(to, GWL_STYLE));
    if (!(st & WS_CHILD) || (DWORD(GetWindowLongW(to, GWL_EXSTYLE)) & WS_EX_NOPARENTNOTIFY)) return;
    to = GetParent(to);
    if (!to) return;
  }
}

// ---- the field ------------------------------------------------------------------------------------

String ItemText(const ComboState& s, int i) {
  if (!HasStrings(StyleOf(s))) return {};
  LRESULT n = ToList(s, LB_GETTEXTLEN, WPARAM(i));
  if (n < 0) return {};
  String text(size_t(n), u'\0');
  ToList(s, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text.data()));
  return text;
}

void SetEditText(ComboState& s, const String& text) {
  if (!s.Edit) return;
  ++s.SettingEdit;
  SetWindowTextW(s.Edit, text.c_str());
  if (s.Dead) return;
  --s.SettingEdit;
  SendMessageW(s.Edit, EM_SETSEL, 0, -1);
}

// The field shows the list's selection: the edit takes its text, the drawn field repaints.
void UpdateField(ComboState& s) {
  int i = CurSel(s);
  if (s.Edit && i >= 0) SetEditText(s, ItemText(s, i));
  if (!s.Dead) InvalidateRect(s.Hwnd, nullptr, false);
}

// The list's selection changed by a key: the field follows and the parent hears of it.
bool SelectionMoved(ComboState& s) {
  UpdateField(s);
  if (s.Dead) return false;
  s.LastSel = CurSel(s);
  return Notify(s, CBN_SELCHANGE);
}

// ---- dropping down and closing up ----------------------------------------------------------------

TRect WorkAreaOf(HWND h) {
  MONITORINFO mi;
  if (GetMonitorInfoW(MonitorFromWindow(h, MONITOR_DEFAULTTONEAREST), &mi)) return mi.rcWork;
  TRect r;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
  return r;
}

// The screen rectangle of the dropped list: the combo's width (or the dropped width), as many
// items as MinVisible allows, below the combo or above it when the work area ends below.
TRect DroppedRect(const ComboState& s) {
  TRect combo;
  GetWindowRect(s.Hwnd, &combo);
  int n = ItemCount(s);
  int shown = std::clamp(n, 1, std::max(1, s.MinVisible));
  int height = 0;
  const bool asCreated = (StyleOf(s) & CBS_NOINTEGRALHEIGHT) != 0;
  if (asCreated) {
    height = s.DropHeight;
  } else if (n == 0) {
    height = std::max(1, int(ToList(s, LB_GETITEMHEIGHT, 0)));
  } else if (StyleOf(s) & CBS_OWNERDRAWVARIABLE) {
    for (int i = 0; i < shown; ++i) height += std::max(1, int(ToList(s, LB_GETITEMHEIGHT, WPARAM(i))));
  } else {
    height = shown * std::max(1, int(ToList(s, LB_GETITEMHEIGHT, 0)));
  }
  // The list's frame: what its window adds to its client area.
  TRect w, c;
  GetWindowRect(s.List, &w);
  GetClientRect(s.List, &c);
  const int frame = std::max(0, w.Height() - c.Height());
  height = asCreated ? std::max(height, frame + std::max(1, int(ToList(s, LB_GETITEMHEIGHT, 0)))) : height + frame;
  int width = std::max(combo.Width(), s.DroppedWidth);
  TRect work = WorkAreaOf(s.Hwnd);
  int below = work.Bottom - combo.Bottom, above = combo.Top - work.Top;
  int y = combo.Bottom;
  if (height > below && above > below) {
    height = std::min(height, above);
    y = combo.Top - height;
  } else {
    height = std::min(height, std::max(below, 1));
  }
  int x = std::clamp(combo.Left, work.Left, std::max(work.Left, work.Right - width));
  return TRect(x, y, x + width, y + height);
}

void DropDown(ComboState& s) {
  if (s.Dropped || IsSimple(s) || !s.List || !IsWindowEnabled(s.Hwnd)) return;
  if (!Notify(s, CBN_DROPDOWN)) return;  // the parent may fill the list now
  if (s.Dropped || !s.List) return;
  if (s.Edit) {
    // The list opens at the item the edit's text names, if any.
    String text = GetWindowText(s.Edit);
    LRESULT i = text.empty() ? LB_ERR : ToList(s, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(text.c_str()));
    ToList(s, LB_SETCURSEL, WPARAM(i));
  }
  s.LastSel = s.DropSel = CurSel(s);
  s.PressInList = s.EnteredList = s.NcTracking = false;
  TRect r = DroppedRect(s);
  s.Dropped = true;
  SetWindowPos(s.List, HWND_TOPMOST, r.Left, r.Top, r.Width(), r.Height(),
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
  if (s.Dead) return;
  int cur = CurSel(s);
  if (cur >= 0) ToList(s, LB_SETCURSEL, WPARAM(cur));  // scrolled into view at the new size
  SetCapture(s.List);
  InvalidateRect(s.Hwnd, nullptr, false);
}

// Closes the list: CBN_SELENDOK (the item under the highlight is taken) or CBN_SELENDCANCEL
// (the selection the list opened with comes back, also after keys moved it), then
// CBN_CLOSEUP, then CBN_SELCHANGE when the item now selected is not the one the parent last
// heard of. False when the combo did not survive.
bool CloseUp(ComboState& s, bool ok) {
  if (!s.Dropped) return true;
  s.Dropped = false;
  s.NcTracking = false;
  if (!Notify(s, ok ? CBN_SELENDOK : CBN_SELENDCANCEL)) return false;
  if (!ok) ToList(s, LB_SETCURSEL, WPARAM(s.DropSel < ItemCount(s) ? s.DropSel : s.LastSel));
  if (s.List) {
    ShowWindow(s.List, SW_HIDE);
    if (GetCapture() == s.List) ReleaseCapture();
  }
  if (s.Dead) return false;
  InvalidateRect(s.Hwnd, nullptr, false);
  if (!Notify(s, CBN_CLOSEUP)) return false;
  if (CurSel(s) != s.LastSel) return SelectionMoved(s);
  return true;
}

// ---- keys -------------------------------------------------------------------------------------------

// The combo's keys, from the combo itself or its edit; true when the key was used.
bool ComboKey(ComboState& s, WPARAM vk, bool alt) {
  bool simple = IsSimple(s);
  if (!simple && ((vk == VK_F4 && !alt && !s.ExtendedUI) || (alt && (vk == VK_DOWN || vk == VK_UP)))) {
    if (s.Dropped) CloseUp(s, true);
    else DropDown(s);
    return true;
  }
  if (alt) return false;
  if (s.Dropped && (vk == VK_RETURN || vk == VK_ESCAPE)) {
    CloseUp(s, vk == VK_RETURN);
    return true;
  }
  if (!s.Dropped && s.ExtendedUI && vk == VK_DOWN && !simple) {
    DropDown(s);
    return true;
  }
  switch (vk) {
    case VK_HOME:
    case VK_END:
      if (s.Edit && !s.Dropped) return false;  // the edit's caret keys
      [[fallthrough]];
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
      if (!s.List || ItemCount(s) == 0) return true;
      ToList(s, WM_KEYDOWN, vk, 0);  // the list answers with LBN_SELCHANGE
      return true;
    default: return false;
  }
}

// The hot state follows the mouse over the combo and its edit: a move into either makes it hot
// and asks that window for WM_MOUSELEAVE.
void SetHot(ComboState& s, bool hot) {
  if (s.Hot == hot) return;
  s.Hot = hot;
  InvalidateRect(s.Hwnd, nullptr, false);
}

void HotMouse(ComboState& s, HWND from, UINT msg) {
  if (msg == WM_MOUSEMOVE) {
    SetHot(s, true);
    if (s.LeaveTracked != from) {
      TRACKMOUSEEVENT tme;
      tme.dwFlags = TME_LEAVE;
      tme.hwndTrack = from;
      if (TrackMouseEvent(&tme)) s.LeaveTracked = from;
    }
    return;
  }
  // A leave of the window tracked last: the mouse went elsewhere (a move into the other window
  // tracks that one instead, and its leave is the one that counts).
  if (msg == WM_MOUSELEAVE && s.LeaveTracked == from) {
    s.LeaveTracked = nullptr;
    SetHot(s, false);
  }
}

// The edit's subclass (Subclass.h), its data the combo.
LRESULT ComboEditSubclass(HWND edit, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR ref) {
  ComboPtr keep = ComboOf(reinterpret_cast<HWND>(ref));
  if (!keep || keep->Dead || keep->Edit != edit) return DefSubclassProc(edit, msg, wp, lp);
  ComboState& s = *keep;
  switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (ComboKey(s, wp, msg == WM_SYSKEYDOWN)) return 0;
      break;
    case WM_CHAR:
      if (s.Dropped && (wp == VK_RETURN || wp == VK_ESCAPE)) return 0;
      break;
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE: HotMouse(s, edit, msg); break;
    case WM_GETDLGCODE: {
      LRESULT code = DefSubclassProc(edit, msg, wp, lp);
      return s.Dropped ? code | DLGC_WANTALLKEYS : code;
    }
    default: break;
  }
  return DefSubclassProc(edit, msg, wp, lp);
}

// ---- the list's mouse -----------------------------------------------------------------------------

void HoverAt(ComboState& s, TPoint p) {
  LRESULT hit = SendMessageW(s.List, LB_ITEMFROMPOINT, 0, PointToLParam(p));
  if (HIWORD(hit)) return;
  int i = int(LOWORD(hit));
  if (i != CurSel(s)) {
    ToList(s, LB_SETCURSEL, WPARAM(i));
    InvalidateRect(s.Hwnd, nullptr, false);
  }
}

// The list's messages while it belongs to an open combo; nullopt-like false: not taken.
bool ListMouse(ComboState& s, HWND list, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  result = 0;
  TPoint p = LParamToPoint(lp);
  TRect client = ClientOf(list);
  switch (msg) {
    case WM_MOUSEACTIVATE: result = MA_NOACTIVATE; return true;
    case WM_MOUSEMOVE:
      // Dragging past the list's top or bottom edge does not scroll it yet.
      if (!s.Dropped && !IsSimple(s)) return true;
      if (client.Contains(p)) {
        if (wp & MK_LBUTTON) s.EnteredList = true;
        HoverAt(s, p);
      }
      return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (IsSimple(s)) {
        if (GetFocus() != (s.Edit ? s.Edit : s.Hwnd)) SetFocus(s.Edit ? s.Edit : s.Hwnd);
        if (s.Dead) return true;
        LRESULT hit = SendMessageW(list, LB_ITEMFROMPOINT, 0, lp);
        if (!HIWORD(hit) && int(LOWORD(hit)) != CurSel(s)) {
          ToList(s, LB_SETCURSEL, WPARAM(LOWORD(hit)));
          if (!SelectionMoved(s)) return true;
        }
        if (msg == WM_LBUTTONDBLCLK) Notify(s, CBN_DBLCLK);
        return true;
      }
      if (!s.Dropped) return true;
      if (client.Contains(p)) {
        s.PressInList = true;
        HoverAt(s, p);
        return true;
      }
      TPoint screen = p;
      ClientToScreen(list, &screen);
      TRect w;
      GetWindowRect(list, &w);
      if (w.Contains(screen)) {
        // The list's own scroll bar: its tracking takes the capture for a while.
        LRESULT ht = SendMessageW(list, WM_NCHITTEST, 0, PointToLParam(screen));
        if (ht == HTVSCROLL || ht == HTHSCROLL) {
          s.NcTracking = true;
          SendMessageW(list, WM_NCLBUTTONDOWN, WPARAM(ht), PointToLParam(screen));
        }
        return true;
      }
      CloseUp(s, false);  // a press outside: the press only closes the list
      return true;
    }
    case WM_LBUTTONUP:
      if (!s.Dropped || IsSimple(s)) return true;
      if ((s.PressInList || s.EnteredList) && client.Contains(p)) {
        LRESULT hit = SendMessageW(list, LB_ITEMFROMPOINT, 0, lp);
        if (!HIWORD(hit)) {
          ToList(s, LB_SETCURSEL, WPARAM(LOWORD(hit)));
          CloseUp(s, true);
          return true;
        }
      }
      s.PressInList = false;
      return true;
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      if (s.Dropped && !client.Contains(p)) CloseUp(s, false);
      return true;
    case WM_CAPTURECHANGED:
      if (!s.Dropped) return false;
      if (s.NcTracking) {
        s.NcTracking = false;
        PostMessageW(list, kRecaptureMsg, 0, 0);
        return true;
      }
      if (reinterpret_cast<HWND>(lp) != list) CloseUp(s, false);
      return true;
    case kRecaptureMsg:
      if (s.Dropped && GetCapture() != list) SetCapture(list);
      return true;
    default: return false;
  }
}

LRESULT CALLBACK_ComboLBoxProc(HWND list, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    // The combo comes as the creation parameter; the list reports to it.
    if (const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lp); cs && cs->lpCreateParams)
      SetPropW(list, kListOwnerProp, cs->lpCreateParams);
  } else if (msg == WM_NCDESTROY) {
    LRESULT r = ListBoxWndProc(list, msg, wp, lp);
    RemovePropW(list, kListOwnerProp);
    return r;
  } else {
    if (ComboPtr keep = ComboOf(reinterpret_cast<HWND>(GetPropW(list, kListOwnerProp)))) {
      LRESULT r = 0;
      if (keep->List == list && !keep->Dead && ListMouse(*keep, list, msg, wp, lp, r)) return r;
    }
  }
  return ListBoxWndProc(list, msg, wp, lp);
}

const Char* ComboLBoxClass() {
  static bool done = [] {
    WNDCLASSEXW wc;
    wc.style = CS_DBLCLKS | CS_SAVEBITS;
    wc.lpfnWndProc = CALLBACK_ComboLBoxProc;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = u"ComboLBox";
    return RegisterClassExW(&wc) != 0;
  }();
  (void)done;
  return u"ComboLBox";
}

// ---- painting -----------------------------------------------------------------------------------

// The colours of the field from the parent (WM_CTLCOLOREDIT, or WM_CTLCOLORSTATIC disabled).
HBRUSH FieldBrush(ComboState& s, HDC dc) {
  UINT msg = IsWindowEnabled(s.Hwnd) ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC;
  HWND parent = GetParent(s.Hwnd);
  LRESULT r = parent ? SendMessageW(parent, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(s.Hwnd)) : 0;
  if (s.Dead) return nullptr;
  if (!r) {
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(IsWindowEnabled(s.Hwnd) ? COLOR_WINDOW : COLOR_3DFACE));
    return GetSysColorBrush(IsWindowEnabled(s.Hwnd) ? COLOR_WINDOW : COLOR_3DFACE);
  }
  return reinterpret_cast<HBRUSH>(r);
}

// The classic sunken edge, each of its two lines as thick as the density asks.
void DrawScaledEdge(const ComboState& s, HDC dc, TRect r) {
  int k = std::max(1, Scaled(s, 1));
  for (UINT part : {BDR_SUNKENOUTER, BDR_SUNKENINNER})
    for (int i = 0; i < k; ++i) {
      DrawEdge(dc, &r, part, BF_RECT);  // insets r by one line
    }
}

// The item of the field in the standard look; the owner's through WM_DRAWITEM.
bool DrawFieldItem(ComboState& s, HDC dc, const TRect& r, UINT state, int index, HBRUSH back) {
  DWORD st = StyleOf(s);
  if (IsOwnerDraw(st)) {
    HWND parent = GetParent(s.Hwnd);
    if (!parent) return true;
    DRAWITEMSTRUCT d;
    d.CtlType = ODT_COMBOBOX;
    d.CtlID = UINT(GetDlgCtrlID(s.Hwnd));
    d.itemID = UINT(index);
    d.itemAction = ODA_DRAWENTIRE;
    d.itemState = state | ODS_COMBOBOXEDIT;
    d.hwndItem = s.Hwnd;
    d.hDC = dc;
    d.rcItem = r;
    d.itemData = index >= 0 ? ULONG_PTR(ToList(s, LB_GETITEMDATA, WPARAM(index))) : 0;
    TSavedDC saved(dc);
    SendMessageW(parent, WM_DRAWITEM, d.CtlID, reinterpret_cast<LPARAM>(&d));
    return !s.Dead;
  }
  bool sel = state & ODS_SELECTED;
  TItemColors high = sel ? SelectedItemColors(s.Hwnd, TItemKind::ComboItem) : TItemColors{};
  HBRUSH selBrush = sel ? CreateSolidBrush(high.Back) : nullptr;
  FillRect(dc, &r, sel ? selBrush : back);
  if (selBrush) DeleteObject(selBrush);
  if (index >= 0) {
    SetTextColor(dc, (state & ODS_DISABLED) ? GetSysColor(COLOR_GRAYTEXT)
                     : sel                  ? high.Text
                                            : GetTextColor(dc));
    SetBkMode(dc, TRANSPARENT);
    TRect tr(r.Left + Scaled(s, 2), r.Top, r.Right, r.Bottom);
    DrawTextW(dc, ItemText(s, index), &tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  }
  if (state & ODS_FOCUS) DrawFocusRect(dc, &r);
  return true;
}

// The frame and button in the combo's style (ControlParts.h), classic without themes; a custom
// style's hook (TComboBoxStyleHook) draws its hot and focused frame over this.
void Paint(ComboState& s, HDC dc) {
  if (!dc) return;
  TSavedDC saved(dc);
  SelectObject(dc, FontOf(s));
  HBRUSH back = FieldBrush(s, dc);
  if (s.Dead || !back) return;
  TRect c = ClientOf(s.Hwnd);
  TRect closed(0, 0, c.Right, std::min(c.Bottom, ClosedHeight(s)));
  if (IsSimple(s) && c.Bottom > closed.Bottom) {
    // Only the part the list leaves open: the list's frame and scroll bar are its own
    // non-client area, which a repaint of the combo alone does not draw again.
    TRect rest(0, closed.Bottom, c.Right, c.Bottom);
    if (s.List && IsWindowVisible(s.List)) {
      TRect lr;
      GetWindowRect(s.List, &lr);
      MapWindowPoints(nullptr, s.Hwnd, &lr);
      ExcludeClipRect(dc, lr.Left, lr.Top, lr.Right, lr.Bottom);
    }
    FillRect(dc, &rest, GetSysColorBrush(COLOR_3DFACE));
  }
  TRect inner = closed;
  bool enabled = IsWindowEnabled(s.Hwnd);
  UINT frameState = !enabled                 ? cpsDisabled
                    : (s.Focused || s.Dropped) ? cpsFocused
                    : s.Hot                    ? cpsHot
                                               : cpsNormal;
  if (!DrawControlPart({s.Hwnd, dc, closed, TControlPart::ComboFrame, frameState})) DrawScaledEdge(s, dc, inner);
  InflateRect(inner, -Frame(s), -Frame(s));
  FillRect(dc, &inner, back);
  if (!IsSimple(s)) {
    TRect b = ButtonRect(s);
    UINT partState = !enabled ? cpsDisabled : s.Dropped ? cpsPressed : s.Hot ? cpsHot : cpsNormal;
    if (!DrawControlPart({s.Hwnd, dc, b, TControlPart::ComboButton, partState})) {
      UINT state = DFCS_SCROLLCOMBOBOX | (s.Dropped ? DFCS_PUSHED | DFCS_FLAT : 0) | (enabled ? 0 : DFCS_INACTIVE);
      DrawFrameControl(dc, &b, DFC_SCROLL, state);
    }
  }
  if (s.Edit) return;
  UINT state = enabled ? 0 : ODS_DISABLED;
  if (s.Focused && !s.Dropped) state |= ODS_SELECTED | ODS_FOCUS;
  DrawFieldItem(s, dc, FieldRect(s), state, CurSel(s), back);
}

// ---- requests of the list and the edit ------------------------------------------------------------

// WM_MEASUREITEM of the list (or the field, itemID -1) asked of the combo's parent.
void ForwardMeasure(ComboState& s, MEASUREITEMSTRUCT& mi) {
  HWND parent = GetParent(s.Hwnd);
  if (!parent) return;
  MEASUREITEMSTRUCT m = mi;
  m.CtlType = ODT_COMBOBOX;
  m.CtlID = UINT(GetDlgCtrlID(s.Hwnd));
  SendMessageW(parent, WM_MEASUREITEM, m.CtlID, reinterpret_cast<LPARAM>(&m));
  if (s.Dead) return;
  mi.itemHeight = m.itemHeight;
  mi.itemWidth = m.itemWidth;
}

LRESULT ForwardDraw(ComboState& s, DRAWITEMSTRUCT& d) {
  HWND parent = GetParent(s.Hwnd);
  DWORD st = StyleOf(s);
  if (d.hwndItem == s.List) {
    if (!IsOwnerDraw(st) || !parent) return 0;
    DRAWITEMSTRUCT c = d;
    c.CtlType = ODT_COMBOBOX;
    c.CtlID = UINT(GetDlgCtrlID(s.Hwnd));
    c.hwndItem = s.Hwnd;
    // The list never holds the focus itself (the combo or its edit does): its caret, the
    // highlighted item, carries the focus flag while the combo has the focus or is open.
    c.itemState &= ~UINT(ODS_FOCUS);
    if (int(c.itemID) >= 0 && int(c.itemID) == CurSel(s) && (s.Focused || s.Dropped)) c.itemState |= ODS_FOCUS;
    return SendMessageW(parent, WM_DRAWITEM, c.CtlID, reinterpret_cast<LPARAM>(&c));
  }
  // A request for the combo's own item (the field): the owner's drawing, else the standard one.
  if (IsOwnerDraw(st)) return parent ? SendMessageW(parent, WM_DRAWITEM, d.CtlID, reinterpret_cast<LPARAM>(&d)) : 0;
  TSavedDC saved(d.hDC);
  SelectObject(d.hDC, FontOf(s));
  HBRUSH back = FieldBrush(s, d.hDC);
  if (s.Dead || !back) return 1;
  DrawFieldItem(s, d.hDC, d.rcItem, d.itemState, int(d.itemID), back);
  return 1;
}

void EditCommand(ComboState& s, WORD code) {
  switch (code) {
    case EN_SETFOCUS:
      if (!s.Focused) {
        s.Focused = true;
        SendMessageW(s.Edit, EM_SETSEL, 0, -1);
        Notify(s, CBN_SETFOCUS);
      }
      return;
    case EN_KILLFOCUS: {
      HWND now = GetFocus();
      if (now == s.Hwnd || now == s.Edit) return;
      s.Focused = false;
      if (!CloseUp(s, false)) return;
      Notify(s, CBN_KILLFOCUS);
      return;
    }
    case EN_UPDATE:
      if (!s.SettingEdit) Notify(s, CBN_EDITUPDATE);
      return;
    case EN_CHANGE: {
      if (s.SettingEdit) return;
      if (s.Dropped) {
        // Typing moves the highlight to the first item the text starts.
        String text = GetWindowText(s.Edit);
        LRESULT i = text.empty() ? LB_ERR : ToList(s, LB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(text.c_str()));
        if (i >= 0) ToList(s, LB_SETCURSEL, WPARAM(i));
      }
      Notify(s, CBN_EDITCHANGE);
      return;
    }
    case EN_MAXTEXT: Notify(s, CBN_ERRSPACE); return;
    default: return;
  }
}

// ---- creation -------------------------------------------------------------------------------------

bool CreateParts(ComboState& s, const CREATESTRUCTW& cs) {
  DWORD st = DWORD(cs.style);
  s.FieldHeight = FontHeight(FontOf(s)) + Scaled(s, 2);
  DWORD ls = LBS_NOTIFY | WS_VSCROLL | LBS_NOINTEGRALHEIGHT;
  if (st & CBS_OWNERDRAWFIXED) ls |= LBS_OWNERDRAWFIXED;
  if (st & CBS_OWNERDRAWVARIABLE) ls |= LBS_OWNERDRAWVARIABLE;
  if (st & CBS_HASSTRINGS) ls |= LBS_HASSTRINGS;
  if (st & CBS_SORT) ls |= LBS_SORT;
  if (st & CBS_DISABLENOSCROLL) ls |= LBS_DISABLENOSCROLL;
  bool simple = Kind(st) == CBS_SIMPLE;
  if (IsOwnerDraw(st)) {
    // The field's height is the owner's answer for item -1.
    MEASUREITEMSTRUCT mi;
    mi.itemID = UINT(-1);
    mi.itemHeight = UINT(s.FieldHeight);
    ForwardMeasure(s, mi);
    if (s.Dead) return false;
    s.FieldHeight = std::max(1, int(mi.itemHeight));
  }
  int top = s.FieldHeight + 2 * (Frame(s) + Pad(s));
  HWND list = simple ? CreateWindowExW(0, ComboLBoxClass(), u"", WS_CHILD | WS_VISIBLE | WS_BORDER | ls, 0, top,
                                       cs.cx, std::max(0, cs.cy - top), s.Hwnd, ChildId(kComboListId), nullptr, s.Hwnd)
                     : CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, ComboLBoxClass(), u"",
                                       WS_POPUP | WS_BORDER | ls, 0, 0, std::max(1, cs.cx), 100, s.Hwnd, nullptr,
                                       nullptr, s.Hwnd);
  if (s.Dead || !list) return false;
  s.List = list;
  if (!simple) AnnounceChild(s.Hwnd, list);
  if (s.Dead) return false;
  if (Kind(st) != CBS_DROPDOWNLIST) {
    DWORD es = WS_CHILD | WS_VISIBLE | ES_LEFT | ((st & CBS_AUTOHSCROLL) ? ES_AUTOHSCROLL : 0);
    if (st & CBS_UPPERCASE) es |= ES_UPPERCASE;
    if (st & CBS_LOWERCASE) es |= ES_LOWERCASE;
    if (st & CBS_OEMCONVERT) es |= ES_OEMCONVERT;
    HWND edit = CreateWindowExW(0, u"EDIT", u"", es, 0, 0, 1, 1, s.Hwnd, ChildId(kComboEditId), nullptr, nullptr);
    if (s.Dead || !edit) return false;
    s.Edit = edit;
    SetWindowSubclass(edit, ComboEditSubclass, 0, reinterpret_cast<DWORD_PTR>(s.Hwnd));
    if (cs.lpszName && *cs.lpszName) SetEditText(s, String(cs.lpszName));
  }
  return true;
}

// ---- messages -----------------------------------------------------------------------------------

LRESULT SetCurSel(ComboState& s, WPARAM wp) {
  if (INT_PTR(wp) == -1) {
    ToList(s, LB_SETCURSEL, WPARAM(-1));
    s.LastSel = s.DropSel = -1;  // the program's choice also stands when the open list is cancelled
    if (s.Edit) SetEditText(s, String());
    if (!s.Dead) InvalidateRect(s.Hwnd, nullptr, false);
    return CB_ERR;
  }
  if (INT_PTR(wp) < 0 || INT_PTR(wp) >= ItemCount(s)) return CB_ERR;
  ToList(s, LB_SETCURSEL, wp);
  s.LastSel = s.DropSel = int(wp);
  UpdateField(s);
  return LRESULT(wp);
}

LRESULT ComboMessage(ComboState& s, UINT msg, WPARAM wp, LPARAM lp) {
  HWND h = s.Hwnd;
  switch (msg) {
    case WM_CREATE: {
      const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lp);
      if (!cs || !CreateParts(s, *cs)) return -1;
      if (!IsSimple(s)) {
        s.DropHeight = std::max(0, cs->cy - ClosedHeight(s));
        SetWindowPos(h, nullptr, 0, 0, cs->cx, ClosedHeight(s), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      LayoutChildren(s);
      return 0;
    }
    case WM_WINDOWPOSCHANGING: {
      auto* pos = reinterpret_cast<WINDOWPOS*>(lp);
      if (pos && !(pos->flags & SWP_NOSIZE) && !IsSimple(s) && s.FieldHeight > 0) {
        // A height given to a drop-down combo is the closed field and its list together.
        const int closed = ClosedHeight(s);
        if (pos->cy != closed) s.DropHeight = std::max(0, pos->cy - closed);
        pos->cy = closed;
      }
      return DefWindowProcW(h, msg, wp, lp);
    }
    case WM_SIZE: LayoutChildren(s); InvalidateRect(h, nullptr, true); return 0;
    case WM_SETFONT: {
      s.Font = reinterpret_cast<HFONT>(wp);
      if (s.Edit) SendMessageW(s.Edit, WM_SETFONT, wp, 0);
      if (s.List) SendMessageW(s.List, WM_SETFONT, wp, 0);
      if (!IsOwnerDraw(StyleOf(s))) {
        s.FieldHeight = FontHeight(FontOf(s)) + Scaled(s, 2);
        ApplyClosedHeight(s);
      }
      if (lp) InvalidateRect(h, nullptr, true);
      return 0;
    }
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s.Font);
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: PaintClientMessage(h, wp, [&](HDC dc) { Paint(s, dc); }); return 0;
    case WM_PRINTCLIENT: Paint(s, reinterpret_cast<HDC>(wp)); return 0;
    case WM_ENABLE:
      if (s.Edit) EnableWindow(s.Edit, BOOL(wp));
      if (!wp && !CloseUp(s, false)) return 0;
      InvalidateRect(h, nullptr, true);
      return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS | (s.Dropped ? DLGC_WANTALLKEYS : 0);
    case WM_SETFOCUS:
      if (s.Edit) {
        SetFocus(s.Edit);
        return 0;
      }
      s.Focused = true;
      InvalidateRect(h, nullptr, false);
      Notify(s, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      if (s.Edit) return 0;  // the edit's EN_KILLFOCUS speaks for the combo
      s.Focused = false;
      InvalidateRect(h, nullptr, false);
      if (!CloseUp(s, false)) return 0;
      Notify(s, CBN_KILLFOCUS);
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (ComboKey(s, wp, msg == WM_SYSKEYDOWN)) return 0;
      return msg == WM_SYSKEYDOWN ? DefWindowProcW(h, msg, wp, lp) : 0;
    case WM_CHAR:
      if (wp == VK_RETURN || wp == VK_ESCAPE || s.Edit) return 0;
      ToList(s, WM_CHAR, wp, lp);  // type-ahead: the list answers with LBN_SELCHANGE
      return 0;
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE: HotMouse(s, h, msg); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      HWND target = s.Edit ? s.Edit : h;
      if (GetFocus() != target) {
        SetFocus(target);
        if (s.Dead) return 0;
      }
      TPoint p = LParamToPoint(lp);
      if (s.Dropped) CloseUp(s, true);
      else if (IsDropList(s) || ButtonRect(s).Contains(p)) DropDown(s);
      return 0;
    }
    case WM_MOUSEWHEEL:
      if (!s.Dropped && s.List && ItemCount(s)) ToList(s, WM_KEYDOWN, GET_WHEEL_DELTA_WPARAM(wp) > 0 ? VK_UP : VK_DOWN, 0);
      else if (s.List) ToList(s, msg, wp, lp);
      return 0;
    case WM_COMMAND: {
      HWND from = reinterpret_cast<HWND>(lp);
      if (from && from == s.List) {
        if (HIWORD(wp) == LBN_SELCHANGE) SelectionMoved(s);
        else if (HIWORD(wp) == LBN_ERRSPACE) Notify(s, CBN_ERRSPACE);
        return 0;
      }
      if (from && from == s.Edit) EditCommand(s, HIWORD(wp));
      return 0;
    }
    case WM_MEASUREITEM: {
      auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
      if (mi) ForwardMeasure(s, *mi);
      return 1;
    }
    case WM_DRAWITEM: {
      auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
      return d ? ForwardDraw(s, *d) : 0;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX: {
      HWND parent = GetParent(h);
      LRESULT r = parent ? SendMessageW(parent, msg, wp, lp) : 0;
      return r ? r : DefWindowProcW(h, msg, wp, lp);
    }
    case WM_SETTEXT: {
      const Char* text = reinterpret_cast<const Char*>(lp);
      if (s.Edit) {
        SetEditText(s, text ? String(text) : String());
        return 1;
      }
      // The drop-down list shows only its items: a text names one, or is refused.
      if (!text || !*text) {
        SetCurSel(s, WPARAM(-1));
        return 1;
      }
      LRESULT i = ToList(s, LB_FINDSTRINGEXACT, WPARAM(-1), lp);
      if (i < 0) return CB_ERR;
      SetCurSel(s, WPARAM(i));
      return 1;
    }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
      if (s.Edit) return SendMessageW(s.Edit, msg, wp, lp);
      int i = CurSel(s);
      String text = i >= 0 ? ItemText(s, i) : String();
      if (msg == WM_GETTEXTLENGTH) return LRESULT(text.size());
      auto* out = reinterpret_cast<Char*>(lp);
      int max = int(INT_PTR(wp));
      if (!out || max <= 0) return 0;
      int n = std::min(int(text.size()), max - 1);
      std::copy(text.begin(), text.begin() + n, out);
      out[n] = 0;
      return n;
    }

    case CB_ADDSTRING: {
      LRESULT r = ToList(s, LB_ADDSTRING, 0, lp);
      int cur = CurSel(s);
      if (r >= 0 && r <= s.LastSel) s.LastSel = cur;
      if (r >= 0 && r <= s.DropSel) ++s.DropSel;
      return r;
    }
    case CB_INSERTSTRING: {
      LRESULT r = ToList(s, LB_INSERTSTRING, wp, lp);
      if (r >= 0 && r <= s.LastSel) s.LastSel = CurSel(s);
      if (r >= 0 && r <= s.DropSel) ++s.DropSel;
      return r;
    }
    case CB_DELETESTRING: {
      if (INT_PTR(wp) < 0 || INT_PTR(wp) >= ItemCount(s)) return CB_ERR;
      LRESULT r = ToList(s, LB_DELETESTRING, wp);
      s.LastSel = CurSel(s);
      if (int(wp) == s.DropSel) s.DropSel = -1;
      else if (int(wp) < s.DropSel) --s.DropSel;
      InvalidateRect(h, nullptr, false);
      return r;
    }
    case CB_RESETCONTENT:
      ToList(s, LB_RESETCONTENT);
      s.LastSel = s.DropSel = -1;
      if (s.Edit) SetEditText(s, String());
      if (!s.Dead) InvalidateRect(h, nullptr, false);
      return CB_OKAY;
    case CB_GETCOUNT: return ItemCount(s);
    case CB_GETCURSEL: return CurSel(s) >= 0 ? CurSel(s) : CB_ERR;
    case CB_SETCURSEL: return SetCurSel(s, wp);
    case CB_GETLBTEXT: return lp ? ToList(s, LB_GETTEXT, wp, lp) : CB_ERR;
    case CB_GETLBTEXTLEN: return ToList(s, LB_GETTEXTLEN, wp);
    case CB_GETITEMDATA: return ToList(s, LB_GETITEMDATA, wp);
    case CB_SETITEMDATA: return ToList(s, LB_SETITEMDATA, wp, lp);
    case CB_FINDSTRING: return ToList(s, LB_FINDSTRING, wp, lp);
    case CB_FINDSTRINGEXACT: return ToList(s, LB_FINDSTRINGEXACT, wp, lp);
    case CB_SELECTSTRING: {
      LRESULT i = ToList(s, LB_FINDSTRING, wp, lp);
      if (i < 0) return CB_ERR;
      return SetCurSel(s, WPARAM(i));
    }
    case CB_GETTOPINDEX: return ToList(s, LB_GETTOPINDEX);
    case CB_SETTOPINDEX: return ToList(s, LB_SETTOPINDEX, wp);
    case CB_GETHORIZONTALEXTENT: return ToList(s, LB_GETHORIZONTALEXTENT);
    case CB_SETHORIZONTALEXTENT: ToList(s, LB_SETHORIZONTALEXTENT, wp); return 0;
    case CB_INITSTORAGE: return ToList(s, LB_INITSTORAGE, wp, lp);
    case CB_GETITEMHEIGHT:
      if (INT_PTR(wp) == -1) return s.FieldHeight;
      return ToList(s, LB_GETITEMHEIGHT, wp);
    case CB_SETITEMHEIGHT: {
      int height = int(lp);
      if (height < 1) return CB_ERR;
      if (INT_PTR(wp) == -1) {
        s.FieldHeight = height;
        ApplyClosedHeight(s);
        return 0;
      }
      return ToList(s, LB_SETITEMHEIGHT, wp, lp);
    }
    case CB_SHOWDROPDOWN:
      if (wp) DropDown(s);
      else CloseUp(s, false);
      return 1;
    case CB_GETDROPPEDSTATE: return s.Dropped ? 1 : 0;
    case CB_GETDROPPEDCONTROLRECT: {
      if (!lp) return CB_ERR;
      auto* out = reinterpret_cast<TRect*>(lp);
      if (IsSimple(s) || s.Dropped) GetWindowRect(s.List, out);
      else *out = DroppedRect(s);
      return 1;
    }
    case CB_SETMINVISIBLE:
      if (INT_PTR(wp) < 1) return 0;
      s.MinVisible = int(wp);
      return 1;
    case CB_GETMINVISIBLE: return s.MinVisible;
    case CB_SETDROPPEDWIDTH:
      if (INT_PTR(wp) < 0) return CB_ERR;
      s.DroppedWidth = int(std::min<WPARAM>(wp, 32767));
      [[fallthrough]];  // the answer is the width the list will have, never below the combo's
    case CB_GETDROPPEDWIDTH: {
      TRect w;
      GetWindowRect(h, &w);
      return std::max(s.DroppedWidth, w.Width());
    }
    case CB_SETEXTENDEDUI: s.ExtendedUI = wp != 0; return CB_OKAY;
    case CB_GETEXTENDEDUI: return s.ExtendedUI ? 1 : 0;
    case CB_GETEDITSEL: {
      if (!s.Edit) return CB_ERR;
      DWORD start = 0, end = 0;
      SendMessageW(s.Edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
      if (wp) *reinterpret_cast<DWORD*>(wp) = start;
      if (lp) *reinterpret_cast<DWORD*>(lp) = end;
      return MAKELRESULT(WORD(std::min<DWORD>(start, 0xFFFF)), WORD(std::min<DWORD>(end, 0xFFFF)));
    }
    case CB_SETEDITSEL: {
      if (!s.Edit) return CB_ERR;
      auto part = [](WORD v) { return v == 0xFFFF ? LPARAM(-1) : LPARAM(v); };
      SendMessageW(s.Edit, EM_SETSEL, WPARAM(part(LOWORD(lp))), part(HIWORD(lp)));
      return 1;
    }
    case CB_LIMITTEXT:
      if (!s.Edit) return CB_ERR;
      SendMessageW(s.Edit, EM_LIMITTEXT, wp, 0);
      return 1;
    case CB_GETCOMBOBOXINFO: {
      auto* info = reinterpret_cast<COMBOBOXINFO*>(lp);
      if (!info || info->cbSize != sizeof(COMBOBOXINFO)) return 0;
      info->rcItem = FieldRect(s);
      info->rcButton = ButtonRect(s);
      info->stateButton = IsSimple(s) ? STATE_SYSTEM_INVISIBLE : (s.Dropped ? STATE_SYSTEM_PRESSED : 0);
      info->hwndCombo = h;
      info->hwndItem = s.Edit ? s.Edit : h;
      info->hwndList = s.List;
      return 1;
    }
    case WM_DESTROY:
      if (s.List && GetCapture() == s.List) ReleaseCapture();
      if (s.List && !IsSimple(s)) DestroyWindow(s.List);
      s.List = nullptr;
      return 0;
    default: return DefWindowProcW(h, msg, wp, lp);
  }
}

}  // namespace

BOOL GetComboBoxInfo(HWND combo, COMBOBOXINFO* info) {
  if (!info || !ComboOf(combo)) return 0;
  return SendMessageW(combo, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(info)) ? 1 : 0;
}

LRESULT ComboBoxWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return StatefulWindowProc(Combos(), hwnd, msg, wp, lp, ComboMessage, [hwnd](ComboState&, LPARAM) {
    // The scroll bars asked for are the list's; the combo itself has none.
    DWORD st = DWORD(GetWindowLongW(hwnd, GWL_STYLE));
    if (st & (WS_VSCROLL | WS_HSCROLL)) SetWindowLongW(hwnd, GWL_STYLE, LONG(st & ~(WS_VSCROLL | WS_HSCROLL)));
  });
}

}  // namespace vcl
