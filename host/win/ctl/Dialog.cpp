// Dialog boxes: templates read into a "#32770" window and its controls, DefDlgProcW (the dialog
// procedure's answers, the default push button, the focus kept across activation), the modal
// loop of DialogBoxIndirectParamW, and the dialog manager's keys in IsDialogMessageW.
#include "host/win/ctl/Dialog.h"

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <memory>
#include <unordered_map>
#include <vector>

#include "host/gdi/GdiDraw.h"
#include "host/gdi/GdiText.h"
#include "host/gdi/LastError.h"
#include "host/win/WinInternal.h"
#include "host/win/WinUser.h"
#include "host/win/ctl/Button.h"
#include "host/win/ctl/ControlStates.h"
#include "host/win/ctl/Edit.h"

namespace vcl {

namespace {

// Per-dialog state in the shared ControlStates map; CreateDialogIndirectParamW inserts it once
// CreateWindowExW returns, and DefaultDialog erases it at WM_NCDESTROY.
struct DialogInfo {
  HFONT Font = nullptr;
  // Only a font made from the template is deleted; the stock fallback font is never owned.
  bool OwnsFont = false;
  // Zero means no default id, so DM_GETDEFID falls back to scanning the children.
  int DefId = 0;
  HWND SavedFocus = nullptr;
  bool Modal = false;
  // Ended and Result are set by EndDialog and read by the modal loop of DialogBoxIndirectParamW.
  bool Ended = false;
  INT_PTR Result = 0;
  int BaseX = 0, BaseY = 0;  // dialog base units of the dialog's font
};

using DialogPtr = std::shared_ptr<DialogInfo>;

// The entry is inserted by CreateDialogIndirectParamW and erased by DefaultDialog at WM_NCDESTROY.
TControlStateMap<DialogInfo>& Dialogs() { return ControlStates<DialogInfo>(); }
DialogPtr InfoOf(HWND h) { return ControlStateOf<DialogInfo>(h); }

DWORD StyleOf(HWND h) { return DWORD(GetWindowLongW(h, GWL_STYLE)); }

// Only direct children, unlike Controls, which descends into control parents.
std::vector<HWND> Children(HWND dialog) {
  std::vector<HWND> out;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) out.push_back(c);
  return out;
}

// Whether the dialog manager may move to a control: its own visible and enabled styles count,
// so that a dialog still hidden (during WM_INITDIALOG) has its tab stops.
bool Usable(HWND h) { return (StyleOf(h) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE; }

// A control as the dialog manager walks them, and whether it starts a group.
struct DialogItem {
  // Either a leaf control or a control parent with no children, which AddControls lists itself.
  HWND Hwnd;
  bool GroupStart;
};

// The dialog's controls in z-order, depth first: a usable child with WS_EX_CONTROLPARENT
// stands for its own controls (it is entered by Tab and the arrows rather than focused), and
// its WS_GROUP starts a group at its first control.
void AddControls(HWND parent, bool groupStart, std::vector<DialogItem>& out) {
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    // The group flag handed down from a control parent applies only to its first child and is
    // cleared for the rest.
    const bool group = (StyleOf(c) & WS_GROUP) || groupStart;
    groupStart = false;
    // A control parent that is hidden, disabled or childless is listed as one item.
    if ((GetWindowLongW(c, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) && Usable(c) && GetWindow(c, GW_CHILD))
      AddControls(c, group, out);
    else
      out.push_back({c, group});
  }
}

std::vector<DialogItem> Controls(HWND dialog) {
  std::vector<DialogItem> out;
  AddControls(dialog, false, out);
  return out;
}

// The place of `control` among the items, or of the item it lies within (a combo box's edit,
// say); -1 when it is none of them.
int IndexOf(const std::vector<DialogItem>& items, HWND dialog, HWND control) {
  // Walking up the ancestors maps a child of a listed control (a combo box's edit) to that
  // control.
  for (HWND h = control; h && h != dialog; h = GetParent(h)) {
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i].Hwnd == h) return int(i);
    // Past a window without WS_CHILD, GetParent would return an owner rather than a parent, so the
    // walk stops.
    if (!(GetWindowLongW(h, GWL_STYLE) & WS_CHILD)) break;
  }
  return -1;
}

// IsDialogMessageW passes the key and the MSG pointer, so a control can decide per key.
LRESULT CodeOf(HWND h, WPARAM key = 0, LPARAM msg = 0) { return SendMessageW(h, WM_GETDLGCODE, key, msg); }

// The average character width and the height of a font, as dialog units are counted.
void BaseUnitsOf(HFONT font, int& x, int& y) {
  HDC dc = GetDC(nullptr);
  HFONT old = SelectObject(dc, font);
  TEXTMETRICW tm;
  GetTextMetricsW(dc, &tm);
  static const Char kAlphabet[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  TSize size;
  GetTextExtentPoint32W(dc, kAlphabet, 52, &size);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  // 52 letters divided by 26 is twice the average width; adding 1 and halving rounds it. An extent
  // of 338 gives 13, then (13+1)/2 = 7 for an average of 6.5. The clamp keeps the later MulDiv
  // scaling from ever being zero.
  x = std::max(1, (size.cx / 26 + 1) / 2);
  y = std::max(1, int(tm.tmHeight));
}

// The push button drawn as the default one follows the focus: the focused push button, else the
// dialog's default id.
void ShowDefaultButton(HWND dialog, HWND focus) {
  // Focus on any push button makes that button the default one; otherwise DefId names it.
  auto info = InfoOf(dialog);
  HWND target = nullptr;
  if (focus && (CodeOf(focus) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) target = focus;
  else if (info && info->DefId) target = GetDlgItem(dialog, info->DefId);
  // Every other control drawn as default is set back to a plain push button first.
  for (const DialogItem& c : Controls(dialog))
    if (c.Hwnd != target && (CodeOf(c.Hwnd) & DLGC_DEFPUSHBUTTON))
      SendMessageW(c.Hwnd, BM_SETSTYLE, BS_PUSHBUTTON, true);
  // Only a button that is currently not the default is restyled; a DefId naming a non-button is
  // skipped here.
  if (target && (CodeOf(target) & DLGC_UNDEFPUSHBUTTON)) SendMessageW(target, BM_SETSTYLE, BS_DEFPUSHBUTTON, true);
}

// Edits get their whole text selected. The control is recorded as SavedFocus so that activation
// can bring it back.
void FocusControl(HWND dialog, HWND control) {
  if (!control || !IsWindow(control)) return;
  if (CodeOf(control) & DLGC_HASSETSEL) SendMessageW(control, EM_SETSEL, 0, -1);
  SetFocus(control);
  if (auto info = InfoOf(dialog)) info->SavedFocus = control;
  ShowDefaultButton(dialog, control);
}

// Messages whose answer the dialog procedure returns itself rather than in DWLP_MSGRESULT.
bool AnswersDirectly(UINT msg) {
  // For these messages the procedure's return value itself is the answer, not DWLP_MSGRESULT.
  return (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) || msg == WM_INITDIALOG ||
         msg == WM_COMPAREITEM || msg == WM_VKEYTOITEM || msg == WM_CHARTOITEM || msg == WM_QUERYDRAGICON;
}

LRESULT DefaultDialog(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  auto info = InfoOf(h);
  switch (msg) {
    case WM_ERASEBKGND: {
      HDC dc = reinterpret_cast<HDC>(wp);
      // A zero answer to WM_CTLCOLORDLG falls back to the COLOR_3DFACE brush; returning 1 reports
      // the background as erased.
      LRESULT b = SendMessageW(h, WM_CTLCOLORDLG, wp, reinterpret_cast<LPARAM>(h));
      TRect r;
      GetClientRect(h, &r);
      FillRect(dc, &r, b ? reinterpret_cast<HBRUSH>(b) : GetSysColorBrush(COLOR_3DFACE));
      return 1;
    }
    case DM_GETDEFID: {
      // HIWORD DC_HASDEFID marks a valid id. The scan finds the first direct child that reports
      // itself as the default push button.
      if (info && info->DefId) return MAKELONG(WORD(info->DefId), DC_HASDEFID);
      for (HWND c : Children(h))
        if (CodeOf(c) & DLGC_DEFPUSHBUTTON) return MAKELONG(WORD(GetDlgCtrlID(c)), DC_HASDEFID);
      return 0;
    }
    // The current focus counts only if it is inside the dialog, so the default look follows it.
    case DM_SETDEFID:
      if (info) {
        info->DefId = int(wp);
        HWND f = GetFocus();
        ShowDefaultButton(h, IsChild(h, f) ? f : nullptr);
      }
      return true;
    case WM_NEXTDLGCTL: {
      HWND target;
      // A nonzero LOWORD(lp) means wp is the control itself; otherwise a nonzero wp moves to the
      // previous tab stop.
      if (LOWORD(lp)) {
        target = reinterpret_cast<HWND>(wp);
      } else {
        HWND f = GetFocus();
        target = GetNextDlgTabItem(h, IsChild(h, f) ? f : nullptr, wp != 0);
      }
      FocusControl(h, target);
      return 0;
    }
    // On deactivation the focused child is remembered. On activation it is restored if it is still
    // a child; otherwise the first tab stop gets the focus, or the dialog when there is none.
    // Returning 0 keeps DefWindowProcW from setting its own focus.
    case WM_ACTIVATE:
      if (!info) break;
      if (LOWORD(wp) == WA_INACTIVE) {
        HWND f = GetFocus();
        if (IsChild(h, f)) info->SavedFocus = f;
      } else {
        HWND f = IsWindow(info->SavedFocus) && IsChild(h, info->SavedFocus) ? info->SavedFocus
                                                                              : GetNextDlgTabItem(h, nullptr, false);
        if (f) FocusControl(h, f);
        else SetFocus(h);
      }
      return 0;
    // Without state this falls through to DefWindowProcW.
    case WM_SETFOCUS:
      if (info) {
        HWND f = IsWindow(info->SavedFocus) && IsChild(h, info->SavedFocus) ? info->SavedFocus
                                                                              : GetNextDlgTabItem(h, nullptr, false);
        if (f) FocusControl(h, f);
        return 0;
      }
      break;
    // The Cancel command is posted unless a Cancel button exists and is disabled; with none,
    // lParam is null.
    case WM_CLOSE: {
      HWND cancel = GetDlgItem(h, IDCANCEL);
      if (!cancel || IsWindowEnabled(cancel))
        PostMessageW(h, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
      return 0;
    }
    case WM_GETFONT: return info ? reinterpret_cast<LRESULT>(info->Font) : 0;
    // DefDlgProcW calls the procedure before this, so the procedure still sees the font during
    // WM_NCDESTROY.
    case WM_NCDESTROY:
      if (info) {
        if (info->OwnsFont) DeleteObject(info->Font);
        info->Font = nullptr;
        Dialogs().erase(h);
      }
      break;
    default: break;
  }
  return DefWindowProcW(h, msg, wp, lp);
}

// ---- templates ----------------------------------------------------------------------------------

struct TemplateReader {
  // Each read copies bytes with memcpy, so unaligned template data can be read, and moves P past
  // them; the reads must follow the template layout in order.
  const BYTE* P;
  WORD Word() {
    WORD v;
    std::memcpy(&v, P, 2);
    P += 2;
    return v;
  }
  DWORD Dword() {
    DWORD v;
    std::memcpy(&v, P, 4);
    P += 4;
    return v;
  }
  short Short() { return short(Word()); }
  // A zero-ended string, or 0xFFFF and an ordinal (answered in `ord`), or 0x0000 for none.
  String SzOrOrd(WORD* ord = nullptr) {
    WORD w = Word();
    if (ord) *ord = 0;
    // An empty string is returned both for "none" and for an ordinal; only `ord` tells them apart.
    if (w == 0) return {};
    if (w == 0xFFFF) {
      WORD o = Word();
      if (ord) *ord = o;
      return {};
    }
    String s;
    // Words are appended until the zero word, which is consumed too.
    for (; w; w = Word()) s.push_back(Char(w));
    return s;
  }
  void AlignDword() {
    auto a = reinterpret_cast<std::uintptr_t>(P);
    // The absolute address is aligned: at an address ending in 6, 2 bytes are skipped; at one
    // ending in 8, none. Item offsets therefore line up only if the template itself starts
    // DWORD-aligned.
    P += (4 - a % 4) % 4;
  }
};

// Ordinals name the predefined classes. Any other ordinal gives null, and the item gets an empty
// class name.
const Char* ClassOfOrdinal(WORD ord) {
  switch (ord) {
    case 0x80: return u"BUTTON";
    case 0x81: return u"EDIT";
    case 0x82: return u"STATIC";
    case 0x83: return u"LISTBOX";
    case 0x84: return u"SCROLLBAR";
    case 0x85: return u"COMBOBOX";
    default: return nullptr;
  }
}

// Positions and sizes are in dialog units; px converts them to pixels at creation.
struct ItemTemplate {
  DWORD Style = 0, ExStyle = 0;
  short X = 0, Y = 0, Cx = 0, Cy = 0;
  int Id = 0;
  String Class;
  String Text;
  const void* Data = nullptr;  // the creation data (its size WORD first), or none
};

struct DialogTemplate {
  DWORD Style = 0, ExStyle = 0;
  short X = 0, Y = 0, Cx = 0, Cy = 0;
  String Class, Title;
  bool HasFont = false;
  WORD PointSize = 8, Weight = FW_NORMAL;
  BYTE Italic = 0;
  String Face;
  std::vector<ItemTemplate> Items;
};

DialogTemplate ReadTemplate(const DLGTEMPLATE* t) {
  DialogTemplate d;
  TemplateReader r{reinterpret_cast<const BYTE*>(t)};
  // The extended layout starts with WORD 1 and then 0xFFFF; the classic one starts with the style
  // DWORD.
  const bool extended = reinterpret_cast<const WORD*>(t)[0] == 1 && reinterpret_cast<const WORD*>(t)[1] == 0xFFFF;
  WORD count;
  if (extended) {
    r.Dword();  // version and signature
    r.Dword();  // help id
    // The extended layout stores the extended style before the style, the classic one after it.
    d.ExStyle = r.Dword();
    d.Style = r.Dword();
  } else {
    d.Style = r.Dword();
    d.ExStyle = r.Dword();
  }
  count = r.Word();
  d.X = r.Short(), d.Y = r.Short(), d.Cx = r.Short(), d.Cy = r.Short();
  // The menu is read only to step past it.
  r.SzOrOrd();  // the menu: menus of resources are not loaded by templates here
  WORD classOrd;
  d.Class = r.SzOrOrd(&classOrd);
  d.Title = r.SzOrOrd();
  // The font fields exist only with DS_SETFONT; weight and italic only in the extended layout.
  if (d.Style & DS_SETFONT) {
    d.HasFont = true;
    d.PointSize = r.Word();
    if (extended) {
      d.Weight = r.Word();
      d.Italic = BYTE(r.Word() & 0xFF);  // italic, then the character set
    }
    d.Face = r.SzOrOrd();
  }
  for (WORD i = 0; i < count; ++i) {
    // Every item template starts on a DWORD boundary.
    r.AlignDword();
    ItemTemplate it;
    if (extended) {
      r.Dword();  // help id
      it.ExStyle = r.Dword();
      it.Style = r.Dword();
    } else {
      it.Style = r.Dword();
      it.ExStyle = r.Dword();
    }
    it.X = r.Short(), it.Y = r.Short(), it.Cx = r.Short(), it.Cy = r.Short();
    // A classic id is a WORD read as signed, so 0xFFFF becomes -1.
    it.Id = extended ? int(r.Dword()) : short(r.Word());
    WORD ord;
    it.Class = r.SzOrOrd(&ord);
    // A nonzero ordinal means the class was given as a predefined atom, which replaces the empty
    // name.
    if (ord) {
      const Char* name = ClassOfOrdinal(ord);
      it.Class = name ? name : String();
    }
    it.Text = r.SzOrOrd();  // an ordinal names a resource (an icon's), which is not loaded here
    // Data points at the size WORD itself. The size counts the bytes after it, so with extra = 6
    // the reader skips 6 more bytes; zero means no creation data.
    const BYTE* data = r.P;
    WORD extra = r.Word();
    if (extra) {
      it.Data = data;
      r.P += extra;
    }
    d.Items.push_back(std::move(it));
  }
  return d;
}

HFONT MakeFont(const DialogTemplate& t, UINT dpi) {
  LOGFONTW lf;
  // A negative height asks for character height in pixels: 8 points at 96 DPI gives -MulDiv(8, 96,
  // 72) = -11.
  lf.lfHeight = -MulDiv(t.PointSize, int(dpi), 72);
  lf.lfWeight = t.Weight ? t.Weight : FW_NORMAL;
  lf.lfItalic = t.Italic;
  // The face name is cut to LF_FACESIZE - 1 characters.
  size_t n = std::min<size_t>(t.Face.size(), LF_FACESIZE - 1);
  for (size_t i = 0; i < n; ++i) lf.lfFaceName[i] = t.Face[i];
  return CreateFontIndirectW(lf);
}

}  // namespace

LRESULT DefDlgProcW(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrW(h, DWLP_DLGPROC));
  if (proc) {
    // Cleared before every call so that an answer left from an earlier message is not returned.
    SetWindowLongPtrW(h, DWLP_MSGRESULT, 0);
    INT_PTR r = proc(h, msg, wp, lp);
    // WM_NCDESTROY always reaches DefaultDialog, whatever the answer, so the font and the state
    // are released.
    if (msg == WM_NCDESTROY) return DefaultDialog(h, msg, wp, lp);
    // If the procedure destroyed the dialog, its DWLP_MSGRESULT can no longer be read, so 0 is
    // returned.
    if (r) return AnswersDirectly(msg) ? r : (IsWindow(h) ? GetWindowLongPtrW(h, DWLP_MSGRESULT) : 0);
    if (!IsWindow(h)) return 0;
  }
  return DefaultDialog(h, msg, wp, lp);
}

HWND CreateDialogIndirectParamW(HINSTANCE instance, const DLGTEMPLATE* tmpl, HWND parent, DLGPROC proc,
                                LPARAM initParam) {
  if (!tmpl) return Fail(ERROR_INVALID_PARAMETER, HWND(nullptr));
  if (parent && !IsWindow(parent)) return Fail(ERROR_INVALID_WINDOW_HANDLE, HWND(nullptr));
  DialogTemplate t = ReadTemplate(tmpl);
  auto info = std::make_shared<DialogInfo>();
  // The font is scaled to the parent's DPI, or to the system's without a parent.
  const UINT dpi = parent ? GetDpiForWindow(parent) : GetDpiForSystem();
  if (t.HasFont) {
    info->Font = MakeFont(t, dpi);
    // Only a font actually created is owned; on failure the stock font below takes over.
    info->OwnsFont = info->Font != nullptr;
  }
  if (!info->Font) info->Font = reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  BaseUnitsOf(info->Font, info->BaseX, info->BaseY);
  // An x dialog unit is a quarter of BaseX, a y unit an eighth of BaseY. With 6 and 13, a 200 by
  // 100 template gives 300 by 163, since MulDiv rounds 162.5 up.
  auto px = [&](short v, bool vertical) { return MulDiv(v, vertical ? info->BaseY : info->BaseX, vertical ? 8 : 4); };

  // The dialog is created hidden and shown only after WM_INITDIALOG, and only if the template
  // asked for WS_VISIBLE.
  DWORD style = t.Style & ~WS_VISIBLE;
  DWORD ex = t.ExStyle | ((t.Style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0);
  if (t.Style & DS_CONTROL) ex |= WS_EX_CONTROLPARENT;
  // The template size is the client area. AdjustWindowRectEx grows it by the frame, leaving Left
  // and Top negative, so adding them places the client area at the template's X and Y.
  TRect r = TRect::FromSize(0, 0, px(t.Cx, false), px(t.Cy, true));
  AdjustWindowRectEx(&r, style, false, ex);
  TPoint at(px(t.X, false) + r.Left, px(t.Y, true) + r.Top);
  const bool child = (style & WS_CHILD) != 0;
  // A top-level dialog's position counts from the parent's client origin unless DS_ABSALIGN makes
  // it a screen position.
  if (!child && parent && !(t.Style & DS_ABSALIGN)) ClientToScreen(parent, &at);
  // DS_CENTER overrides the position: centred over the parent window for an owned top-level
  // dialog, otherwise over the work area of the parent's monitor, or of the primary monitor
  // without a parent.
  if (t.Style & DS_CENTER) {
    TRect area;
    if (parent && !child) {
      GetWindowRect(parent, &area);
    } else {
      MONITORINFO mi;
      GetMonitorInfoW(MonitorFromWindow(parent, MONITOR_DEFAULTTOPRIMARY), &mi);
      area = mi.rcWork;
    }
    at = TPoint(area.Left + (area.Width() - r.Width()) / 2, area.Top + (area.Height() - r.Height()) / 2);
  }
  const Char* cls = t.Class.empty() ? u"#32770" : t.Class.c_str();
  HWND dlg = CreateWindowExW(ex, cls, t.Title.c_str(), style, at.X, at.Y, r.Width(), r.Height(), parent, nullptr,
                             instance, nullptr);
  if (!dlg) return nullptr;
  // The state and the procedure are attached only after CreateWindowExW returns, so creation
  // messages find no state, and the procedure does not see them.
  Dialogs()[dlg] = info;
  SetWindowLongPtrW(dlg, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
  if (t.HasFont) SendMessageW(dlg, WM_SETFONT, reinterpret_cast<WPARAM>(info->Font), 0);

  for (const ItemTemplate& it : t.Items) {
    // WS_CHILD is forced on every item, which is created with its creation data as the create
    // parameter.
    HWND c = CreateWindowExW(it.ExStyle | WS_EX_NOPARENTNOTIFY, it.Class.c_str(), it.Text.c_str(), it.Style | WS_CHILD,
                             px(it.X, false), px(it.Y, true), px(it.Cx, false), px(it.Cy, true), dlg,
                             ChildId(it.Id), instance, const_cast<void*>(it.Data));
    if (!c) {
      // With DS_NOFAILCREATE a control that fails is left out; otherwise the whole dialog is
      // destroyed.
      if (t.Style & DS_NOFAILCREATE) continue;
      DestroyWindow(dlg);
      return nullptr;
    }
    // Each control gets the dialog's font, the stock one included.
    SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(info->Font), 0);
    // If several controls report themselves as the default push button, the last one's id wins.
    if (CodeOf(c) & DLGC_DEFPUSHBUTTON) info->DefId = it.Id;
  }
  // A control's creation may have destroyed the dialog.
  if (!IsWindow(dlg)) return nullptr;

  // The first tab stop is the provisional focus and the wParam of WM_INITDIALOG.
  HWND first = GetNextDlgTabItem(dlg, nullptr, false);
  info->SavedFocus = first;
  LRESULT setFocus = SendMessageW(dlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), initParam);
  if (!IsWindow(dlg)) return nullptr;
  // With a non-zero answer the first tab stop gets the focus; otherwise the procedure chose one.
  if (!setFocus) {
    HWND f = GetFocus();
    if (IsChild(dlg, f)) info->SavedFocus = f;
  }
  // A hidden dialog gets no focus here; WM_ACTIVATE restores SavedFocus once it is shown.
  if (t.Style & WS_VISIBLE) {
    ShowWindow(dlg, SW_SHOWNORMAL);
    if (setFocus && info->SavedFocus && IsWindow(dlg)) FocusControl(dlg, info->SavedFocus);
    if (IsWindow(dlg)) UpdateWindow(dlg);
  }
  return IsWindow(dlg) ? dlg : nullptr;
}

INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, const DLGTEMPLATE* tmpl, HWND owner, DLGPROC proc,
                                LPARAM initParam) {
  if (owner && !IsWindow(owner)) return Fail(ERROR_INVALID_WINDOW_HANDLE, INT_PTR(-1));
  HWND dlg = CreateDialogIndirectParamW(instance, tmpl, owner, proc, initParam);
  if (!dlg) return -1;
  DialogPtr info = InfoOf(dlg);
  if (!info) return -1;
  // Modal is set only after creation. An EndDialog during WM_INITDIALOG therefore just marks
  // Ended, the loop never runs, and its result is returned.
  info->Modal = true;
  // The owner is re-enabled at the end only if this call disabled it.
  const bool disableOwner = owner && IsWindowEnabled(owner);
  if (disableOwner) EnableWindow(owner, false);
  if (!info->Ended && IsWindow(dlg)) {
    ShowWindow(dlg, SW_SHOWNORMAL);
    if (IsWindow(dlg)) UpdateWindow(dlg);
  }
  MSG m;
  while (!info->Ended && IsWindow(dlg)) {
    // WM_ENTERIDLE is sent only when the queue is empty, just before GetMessageW would block.
    if (!PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE)) {
      // The owner may act while the dialog waits (and end it).
      if (owner) SendMessageW(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(dlg));
      if (info->Ended || !IsWindow(dlg)) break;
    }
    // On WM_QUIT the loop ends without Ended, so the result is -1.
    if (!GetMessageW(&m, nullptr, 0, 0)) {
      PostQuitMessage(int(m.wParam));  // the application's loop sees the quit too
      break;
    }
    if (!IsDialogMessageW(dlg, &m)) {
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
  }
  if (disableOwner && IsWindow(owner)) EnableWindow(owner, true);
  // A dialog destroyed without EndDialog reports -1.
  const INT_PTR result = info->Ended ? info->Result : -1;
  // A modal dialog is destroyed here, not by EndDialog.
  if (IsWindow(dlg)) DestroyWindow(dlg);
  return result;
}

// Only records the result. A modal dialog is also hidden, and its owner re-enabled; a modeless one
// is not destroyed.
BOOL EndDialog(HWND dialog, INT_PTR result) {
  if (!IsWindow(dialog)) return Fail(ERROR_INVALID_WINDOW_HANDLE);
  auto info = InfoOf(dialog);
  if (!info) return Fail(ERROR_INVALID_PARAMETER);
  info->Ended = true;
  info->Result = result;
  if (info->Modal) {
    HWND owner = GetWindow(dialog, GW_OWNER);
    if (owner) EnableWindow(owner, true);  // before the dialog hides, so the owner is activated
    ShowWindow(dialog, SW_HIDE);
    // The posted WM_NULL makes the blocked GetMessageW return, so the loop sees Ended.
    PostMessageW(dialog, WM_NULL, 0, 0);  // wakes the modal loop
  }
  return true;
}

// The stock GUI font's units: x in the low word, y in the high word.
LONG GetDialogBaseUnits() {
  int x, y;
  BaseUnitsOf(reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)), x, y);
  return MAKELONG(WORD(x), WORD(y));
}

// Uses the dialog's own font units, the same scale as px at creation: with BaseX 6, a Left of 10
// becomes 15.
BOOL MapDialogRect(HWND dialog, TRect* rect) {
  auto info = InfoOf(dialog);
  if (!info) return Fail(ERROR_INVALID_WINDOW_HANDLE);
  if (!rect) return Fail(ERROR_INVALID_PARAMETER);
  rect->Left = MulDiv(rect->Left, info->BaseX, 4);
  rect->Right = MulDiv(rect->Right, info->BaseX, 4);
  rect->Top = MulDiv(rect->Top, info->BaseY, 8);
  rect->Bottom = MulDiv(rect->Bottom, info->BaseY, 8);
  return true;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  if (!IsWindow(dialog)) return Fail(ERROR_INVALID_WINDOW_HANDLE, HWND(nullptr));
  const std::vector<DialogItem> items = Controls(dialog);
  const int n = int(items.size());
  if (!n) return nullptr;
  const int at = IndexOf(items, dialog, control);
  const int step = previous ? -1 : 1;
  // With an unknown control the first step lands on item 0 going forward and on item n-1 going
  // back, so the search covers the whole list.
  int i = at >= 0 ? at : (previous ? 0 : n - 1);
  for (int k = 0; k < n; ++k) {
    i = (i + step + n) % n;
    HWND c = items[size_t(i)].Hwnd;
    // Coming back round to the starting control means no other tab stop exists; the control itself
    // is returned, or null if none was given.
    if (i == at) break;
    if (Usable(c) && (StyleOf(c) & WS_TABSTOP)) return c;
  }
  return control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  if (!IsWindow(dialog)) return Fail(ERROR_INVALID_WINDOW_HANDLE, HWND(nullptr));
  const std::vector<DialogItem> items = Controls(dialog);
  const int n = int(items.size());
  const int at = IndexOf(items, dialog, control);
  // A control outside the dialog's list gives the first item.
  if (at < 0) return n ? items[0].Hwnd : nullptr;
  // The group runs from the nearest GroupStart at or before the control, or from item 0, up to the
  // next GroupStart.
  int first = at;
  while (first > 0 && !items[size_t(first)].GroupStart) --first;
  int end = at + 1;
  while (end < n && !items[size_t(end)].GroupStart) ++end;
  const int size = end - first;
  for (int k = 1; k < size; ++k) {
    // Wraps within the group. With first = 3, size = 4 and at = 5 going back, k = 1 gives 4 and k
    // = 3 gives (-1 % 4 + 4) % 4 = 3, so item 6. WS_TABSTOP is not checked, only Usable.
    int i = first + ((at - first + (previous ? -k : k)) % size + size) % size;
    if (Usable(items[size_t(i)].Hwnd)) return items[size_t(i)].Hwnd;
  }
  return control;
}

namespace {

// The control whose text holds `&` before the key (case-insensitive), from the one after the
// focus on, wrapping.
HWND MnemonicControl(HWND dialog, Char key) {
  const std::vector<DialogItem> kids = Controls(dialog);
  const int n = int(kids.size());
  // With no focused control IndexOf gives -1, so the search starts at item 0. With no controls the
  // loop does not run, so no modulo by zero happens.
  const int start = IndexOf(kids, dialog, GetFocus()) + 1;
  const auto up = [](Char c) { return Char(std::towupper(wint_t(c))); };
  for (int k = 0; k < n; ++k) {
    HWND c = kids[size_t((start + k) % n)].Hwnd;
    if (!Usable(c)) continue;
    if ((CodeOf(c) & DLGC_STATIC) && (StyleOf(c) & SS_NOPREFIX)) continue;  // a label without mnemonics
    const String text = GetWindowText(c);
    // "&&" is a literal ampersand and is skipped. Only the first single "&" counts, and one at the
    // very end is ignored.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
      if (text[i] != u'&') continue;
      if (text[i + 1] == u'&') {
        ++i;
        continue;
      }
      if (up(text[i + 1]) == up(key)) return c;
      break;
    }
  }
  return nullptr;
}

bool HandleMnemonic(HWND dialog, Char key) {
  HWND c = MnemonicControl(dialog, key);
  if (!c) return false;
  const LRESULT code = CodeOf(c);
  // The target is the next usable non-label sibling in z-order, not the next item in dialog order.
  if (code & DLGC_STATIC) {  // a label (or group box) gives the focus to the control after it
    for (HWND n = GetWindow(c, GW_HWNDNEXT); n; n = GetWindow(n, GW_HWNDNEXT)) {
      if (Usable(n) && !(CodeOf(n) & DLGC_STATIC)) {
        SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(n), 1);
        break;
      }
    }
  } else if (code & DLGC_BUTTON) {
    // Push buttons are clicked without taking the focus; check boxes and radio buttons are focused
    // first, then clicked.
    if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
      SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(c), 1);
    // Moving the focus may have destroyed the control.
    if (IsWindow(c)) SendMessageW(c, BM_CLICK, 0, 0);
  } else {
    SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(c), 1);
  }
  // True whenever a control matched, even if no later sibling could take the focus.
  return true;
}

}  // namespace

// False only for messages not aimed at this dialog or its descendants. Every other message is
// handled, or translated and dispatched here, so the caller must not dispatch it again.
BOOL IsDialogMessageW(HWND dialog, MSG* msg) {
  if (!msg || !IsWindow(dialog)) return false;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return false;
  const LRESULT code = CodeOf(msg->hwnd, msg->wParam, reinterpret_cast<LPARAM>(msg));
  switch (msg->message) {
    case WM_KEYDOWN: {
      if (code & DLGC_WANTMESSAGE) break;
      switch (msg->wParam) {
        case VK_TAB:
          if (code & DLGC_WANTTAB) break;
          // A wParam of 1 (Shift held) moves to the previous tab stop.
          SendMessageW(dialog, WM_NEXTDLGCTL, GetKeyState(VK_SHIFT) < 0, 0);
          return true;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN: {
          if (code & DLGC_WANTARROWS) break;
          const bool previous = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
          HWND next = GetNextDlgGroupItem(dialog, msg->hwnd, previous);
          // The arrow key is swallowed even when there is nowhere to move.
          if (!next || next == msg->hwnd) return true;
          // Only a control whose code is exactly button plus radio button takes this path.
          if (CodeOf(next) == (DLGC_BUTTON | DLGC_RADIOBUTTON)) {
            // Moving among automatic radio buttons checks the one reached.
            SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(next), 1);
            if ((StyleOf(next) & BS_TYPEMASK) == BS_AUTORADIOBUTTON && IsWindow(next) &&
                SendMessageW(next, BM_GETCHECK, 0, 0) != LRESULT(BST_CHECKED))
              SendMessageW(next, BM_CLICK, 0, 0);
          } else {
            SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(next), 1);
          }
          return true;
        }
        case VK_RETURN: {
          HWND f = GetFocus();
          // Only a focused button already drawn as the default is clicked directly.
          if (IsChild(dialog, f) && (CodeOf(f) & DLGC_DEFPUSHBUTTON)) {
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(WORD(GetDlgCtrlID(f)), BN_CLICKED), reinterpret_cast<LPARAM>(f));
          } else {
            const LRESULT def = SendMessageW(dialog, DM_GETDEFID, 0, 0);
            if (HIWORD(def) == DC_HASDEFID) {
              HWND b = GetDlgItem(dialog, LOWORD(def));
              // A disabled default button swallows Return; with no default id, IDOK is sent, its
              // HIWORD 0 being BN_CLICKED.
              if (!b || IsWindowEnabled(b))
                SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(LOWORD(def), BN_CLICKED), reinterpret_cast<LPARAM>(b));
            } else {
              SendMessageW(dialog, WM_COMMAND, IDOK, reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
            }
          }
          return true;
        }
        case VK_ESCAPE:
          // Escape always sends IDCANCEL, with a null lParam when there is no Cancel button.
          SendMessageW(dialog, WM_COMMAND, IDCANCEL, reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
          return true;
        default: break;
      }
      break;
    }
    case WM_CHAR:
      if (code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE)) break;
      if (msg->wParam == u'\t' && (code & DLGC_WANTTAB)) break;
      // Control characters below space never trigger mnemonics.
      if (msg->wParam < 0x20) break;
      if (HandleMnemonic(dialog, Char(msg->wParam))) return true;
      break;
    case WM_SYSCHAR:
      // With Alt held the mnemonic is tried whatever the focused control wants.
      if (HandleMnemonic(dialog, Char(msg->wParam))) return true;
      break;
    default: break;
  }
  TranslateMessage(msg);
  DispatchMessageW(msg);
  return true;
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT msg, WPARAM wp, LPARAM lp) {
  HWND c = GetDlgItem(dialog, id);
  // A missing control also gives 0, which cannot be told apart from a 0 answer.
  return c ? SendMessageW(c, msg, wp, lp) : 0;
}

BOOL SetDlgItemTextW(HWND dialog, int id, const Char* text) {
  HWND c = GetDlgItem(dialog, id);
  return c ? SetWindowTextW(c, text) : false;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND c = GetDlgItem(dialog, id);
  if (!c) return false;
  // True whenever the control exists, whatever the button makes of the message.
  SendMessageW(c, BM_SETCHECK, check, 0);
  return true;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND c = GetDlgItem(dialog, id);
  return c ? UINT(SendMessageW(c, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
  if (!IsWindow(dialog)) return Fail(ERROR_INVALID_WINDOW_HANDLE);
  // Only direct children with ids in [first, last] are touched; a check id outside that range
  // leaves them all unchecked.
  for (HWND c : Children(dialog)) {
    const int id = GetDlgCtrlID(c);
    if (id >= first && id <= last) SendMessageW(c, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  return true;
}

}  // namespace vcl
