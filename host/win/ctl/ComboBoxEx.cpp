// The extended combo box window class "ComboBoxEx32".
//
// The container holds an inner "COMBOBOX" (owner-drawn with fixed heights, with strings so that
// its list's type-ahead and exact search work) filling its client area, and keeps each item's
// image, selected image, overlay, indent and data in a record of its own, index for index with
// the inner combo's items. The inner combo asks the container (its parent) to measure and draw
// items; its CBN_ notifications go on to the container's parent with the container's identifier.
//
// The drop-down style gets an "EDIT" of the container's own, a child of the inner drop-down-list
// combo over its field, to the right of the image; the simple style keeps the inner combo's edit. Both
// are subclassed (Subclass.h) for editing sessions: CBEN_BEGINEDIT when the edit takes the
// focus or the user starts typing, CBEN_ENDEDITW when Return, Escape, losing the focus or
// opening the list ends it. The inner combo is subclassed to hand the focus on to that edit.
//
// The parent may do anything inside a notification, destroying the container included: the
// state is held for each message and every send is followed by a check.
#include "host/win/ctl/ComboBoxEx.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "host/gdi/DcGuards.h"
#include "host/gdi/GdiDraw.h"
#include "host/gdi/GdiText.h"
#include "host/win/Subclass.h"
#include "host/win/WinUser.h"
#include "host/win/ctl/ControlParts.h"
#include "host/win/ctl/ControlStates.h"
#include "host/win/ctl/Edit.h"
#include "host/win/ctl/OwnerDraw.h"

namespace vcl {

namespace {

// Layout at 96 DPI: the margin before the image (or text), one indent step, the gap after the
// image.
constexpr int kMargin = 5;
constexpr int kIndentStep = 10;
constexpr int kGap = 5;
constexpr int kMaxIndent = 255;  // keeps indent x step inside any item's width arithmetic
constexpr int I_INDENTCALLBACK = -1;

constexpr UINT_PTR kEditSubclass = 1;
constexpr UINT_PTR kInnerSubclass = 2;

struct ExItem {
  UINT Mask = 0;  // the fields given (CBEIF_)
  String Text;
  bool TextCallback = false;
  int Image = 0;
  int Selected = 0;
  int Overlay = 0;
  int Indent = 0;
  LPARAM Param = 0;
};

struct ExState {
  HWND Hwnd = nullptr;
  bool Dead = false;
  HWND Inner = nullptr;
  HWND Edit = nullptr;      // the container's own edit, or the simple inner combo's
  bool OwnEdit = false;
  HIMAGELIST Images = nullptr;
  DWORD ExStyle = 0;
  HFONT Font = nullptr;
  std::vector<ExItem> Items;
  bool Editing = false;     // between CBEN_BEGINEDIT and CBEN_ENDEDITW
  bool Changed = false;     // the user changed the edit's text in this session
  bool Focused = false;     // the focus is in the container (own edit)
  int SettingEdit = 0;      // the container itself is changing the edit's text
  bool Sizing = false;
};

using ExPtr = std::shared_ptr<ExState>;

TControlStateMap<ExState>& Exes() { return ControlStates<ExState>(); }

ExPtr ExOf(HWND h) {
  auto it = Exes().find(h);
  return it == Exes().end() || it->second->Dead ? nullptr : it->second;
}

DWORD KindOf(const ExState& s) {
  DWORD k = DWORD(GetWindowLongW(s.Hwnd, GWL_STYLE)) & 0x3;
  return k ? k : CBS_DROPDOWN;
}
bool IsSimple(const ExState& s) { return KindOf(s) == CBS_SIMPLE; }

int Scaled(const ExState& s, int v) {
  UINT dpi = GetDpiForWindow(s.Hwnd);
  return MulDiv(v, int(dpi ? dpi : 96), 96);
}

HFONT FontOf(const ExState& s) {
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

TPoint IconSize(const ExState& s) {
  int cx = 0, cy = 0;
  if (s.Images) ImageList_GetIconSize(s.Images, &cx, &cy);
  return {cx, cy};
}

bool ValidImage(const ExState& s, int i) { return s.Images && i >= 0 && i < ImageList_GetImageCount(s.Images); }

int ItemHeight(const ExState& s) { return std::max(FontHeight(FontOf(s)), IconSize(s).Y) + Scaled(s, 2); }

int Count(const ExState& s) { return int(s.Items.size()); }
int CurSel(const ExState& s) { return s.Inner ? int(SendMessageW(s.Inner, CB_GETCURSEL, 0, 0)) : -1; }
bool Dropped(const ExState& s) { return s.Inner && SendMessageW(s.Inner, CB_GETDROPPEDSTATE, 0, 0); }

// ---- notifications ------------------------------------------------------------------------------

LRESULT SendNotify(ExState& s, UINT code, NMHDR& h) {
  HWND parent = GetParent(s.Hwnd);
  if (!parent) return 0;
  h.hwndFrom = s.Hwnd;
  h.idFrom = UINT_PTR(GetDlgCtrlID(s.Hwnd));
  h.code = code;
  return SendMessageW(parent, WM_NOTIFY, WPARAM(h.idFrom), reinterpret_cast<LPARAM>(&h));
}

// WM_COMMAND to the parent as the container; false when it did not survive.
bool Command(ExState& s, WORD code) {
  HWND parent = GetParent(s.Hwnd);
  if (parent)
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(WORD(GetDlgCtrlID(s.Hwnd)), code), reinterpret_cast<LPARAM>(s.Hwnd));
  return !s.Dead;
}

// ---- items ----------------------------------------------------------------------------------------

int ClampIndent(int v) { return v == I_INDENTCALLBACK ? v : std::clamp(v, 0, kMaxIndent); }

void Assign(ExItem& e, const COMBOBOXEXITEMW& it) {
  if (it.mask & CBEIF_TEXT) {
    e.TextCallback = it.pszText == LPSTR_TEXTCALLBACKW;
    e.Text = e.TextCallback || !it.pszText ? String() : String(it.pszText);
  }
  if (it.mask & CBEIF_IMAGE) e.Image = it.iImage;
  if (it.mask & CBEIF_SELECTEDIMAGE) e.Selected = it.iSelectedImage;
  if (it.mask & CBEIF_OVERLAY) e.Overlay = it.iOverlay;
  if (it.mask & CBEIF_INDENT) e.Indent = ClampIndent(it.iIndent);
  if (it.mask & CBEIF_LPARAM) e.Param = it.lParam;
  e.Mask |= it.mask & (CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_OVERLAY | CBEIF_INDENT | CBEIF_LPARAM);
}

// Item i with what `need` names asked of the parent where the item says so (CBEN_GETDISPINFOW);
// an answer with CBEIF_DI_SETITEM is kept. Check s.Dead after.
ExItem Resolve(ExState& s, int i, UINT need) {
  ExItem e = s.Items[size_t(i)];
  UINT ask = 0;
  if ((need & CBEIF_TEXT) && e.TextCallback) ask |= CBEIF_TEXT;
  if ((need & CBEIF_IMAGE) && (e.Mask & CBEIF_IMAGE) && e.Image == I_IMAGECALLBACK) ask |= CBEIF_IMAGE;
  if ((need & CBEIF_SELECTEDIMAGE) && (e.Mask & CBEIF_SELECTEDIMAGE) && e.Selected == I_IMAGECALLBACK)
    ask |= CBEIF_SELECTEDIMAGE;
  if ((need & CBEIF_OVERLAY) && (e.Mask & CBEIF_OVERLAY) && e.Overlay == I_IMAGECALLBACK) ask |= CBEIF_OVERLAY;
  if ((need & CBEIF_INDENT) && (e.Mask & CBEIF_INDENT) && e.Indent == I_INDENTCALLBACK) ask |= CBEIF_INDENT;
  if (!ask) return e;
  Char buffer[CBEMAXSTRLEN] = {};
  NMCOMBOBOXEXW nm;
  nm.ceItem.mask = ask;
  nm.ceItem.iItem = i;
  nm.ceItem.lParam = e.Param;
  nm.ceItem.pszText = buffer;
  nm.ceItem.cchTextMax = CBEMAXSTRLEN;
  nm.ceItem.iImage = e.Image;
  nm.ceItem.iSelectedImage = e.Selected;
  nm.ceItem.iOverlay = e.Overlay;
  nm.ceItem.iIndent = e.Indent;
  SendNotify(s, CBEN_GETDISPINFOW, nm.hdr);
  if (s.Dead) return e;
  const COMBOBOXEXITEMW& a = nm.ceItem;
  if (ask & CBEIF_TEXT) {
    const Char* t = a.pszText && a.pszText != LPSTR_TEXTCALLBACKW ? a.pszText : u"";
    // A buffer answer is bounded by its size; a string of the parent's own ends at its NUL.
    e.Text = t == buffer ? String(buffer, std::find(buffer, buffer + CBEMAXSTRLEN - 1, u'\0')) : String(t);
    e.TextCallback = false;
  }
  if (ask & CBEIF_IMAGE) e.Image = a.iImage;
  if (ask & CBEIF_SELECTEDIMAGE) e.Selected = a.iSelectedImage;
  if (ask & CBEIF_OVERLAY) e.Overlay = a.iOverlay;
  if (ask & CBEIF_INDENT) e.Indent = std::clamp(a.iIndent, 0, kMaxIndent);
  if ((a.mask & CBEIF_DI_SETITEM) && i < Count(s)) {
    ExItem& kept = s.Items[size_t(i)];
    if (ask & CBEIF_TEXT) {
      kept.Text = e.Text;
      kept.TextCallback = false;
    }
    if (ask & CBEIF_IMAGE) kept.Image = e.Image;
    if (ask & CBEIF_SELECTEDIMAGE) kept.Selected = e.Selected;
    if (ask & CBEIF_OVERLAY) kept.Overlay = e.Overlay;
    if (ask & CBEIF_INDENT) kept.Indent = e.Indent;
  }
  return e;
}

String ItemText(ExState& s, int i) {
  if (i < 0 || i >= Count(s)) return {};
  return Resolve(s, i, CBEIF_TEXT).Text;
}

// The item the text names: the inner list's case-insensitive search, or an exact comparison.
int FindExact(ExState& s, const String& text) {
  if (s.ExStyle & CBES_EX_CASESENSITIVE) {
    for (int i = 0; i < Count(s); ++i) {
      if (ItemText(s, i) == text) return i;
      if (s.Dead) return CB_ERR;
    }
    return CB_ERR;
  }
  if (text.empty() || !s.Inner) return CB_ERR;
  return int(SendMessageW(s.Inner, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(text.c_str())));
}

// ---- the edit ---------------------------------------------------------------------------------------

void SetEditText(ExState& s, const String& text) {
  if (!s.Edit) return;
  if (!s.OwnEdit) {
    SendMessageW(s.Inner, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));  // no CBN_EDITCHANGE
    return;
  }
  ++s.SettingEdit;
  SetWindowTextW(s.Edit, text.c_str());
  if (s.Dead) return;
  --s.SettingEdit;
  if (GetFocus() == s.Edit) SendMessageW(s.Edit, EM_SETSEL, 0, -1);
}

// The edit shows the selected item again.
void ShowSelection(ExState& s) {
  if (!s.OwnEdit) return;
  String text = ItemText(s, CurSel(s));
  if (!s.Dead) SetEditText(s, text);
}

bool BeginEdit(ExState& s) {
  if (s.Editing || !s.Edit) return true;
  s.Editing = true;
  s.Changed = false;
  NMHDR h;
  SendNotify(s, CBEN_BEGINEDIT, h);
  return !s.Dead;
}

// Ends the editing session for `why` (CBENF_); false when the container did not survive.
bool EndEdit(ExState& s, int why) {
  if (!s.Editing || !s.Edit) return true;
  s.Editing = false;
  NMCBEENDEDITW nm;
  nm.fChanged = s.Changed;
  nm.iWhy = why;
  String text = GetWindowText(s.Edit);
  size_t n = std::min(text.size(), size_t(CBEMAXSTRLEN - 1));
  std::copy_n(text.begin(), n, nm.szText);
  nm.iNewSelection = FindExact(s, text);
  if (s.Dead) return false;
  const bool refused = SendNotify(s, CBEN_ENDEDITW, nm.hdr) != 0;
  if (s.Dead) return false;
  const bool changed = s.Changed;
  s.Changed = false;
  if (why == CBENF_ESCAPE || refused) {
    ShowSelection(s);
    return !s.Dead;
  }
  // An accepted text naming another item selects it, as a choice from the list would.
  if (why != CBENF_DROPDOWN && changed && nm.iNewSelection >= 0 && nm.iNewSelection != CurSel(s)) {
    SendMessageW(s.Inner, CB_SETCURSEL, WPARAM(nm.iNewSelection), 0);
    if (s.Dead) return false;
    ShowSelection(s);
    if (s.Dead) return false;
    return Command(s, CBN_SELCHANGE);
  }
  return true;
}

LRESULT ExEditProc(HWND edit, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR ref) {
  ExPtr keep = ExOf(reinterpret_cast<HWND>(ref));
  if (!keep || keep->Edit != edit) return DefSubclassProc(edit, msg, wp, lp);
  ExState& s = *keep;
  switch (msg) {
    case WM_KEYDOWN:
      if (wp == VK_RETURN || wp == VK_ESCAPE) {
        if (Dropped(s)) {
          SendMessageW(s.Inner, WM_KEYDOWN, wp, lp);  // closes the list, taking or cancelling
          return 0;
        }
        if (s.Editing) {
          EndEdit(s, wp == VK_RETURN ? CBENF_RETURN : CBENF_ESCAPE);
          return 0;
        }
        break;
      }
      if (s.OwnEdit && (wp == VK_UP || wp == VK_DOWN || wp == VK_PRIOR || wp == VK_NEXT || wp == VK_F4)) {
        SendMessageW(s.Inner, WM_KEYDOWN, wp, lp);  // the inner combo moves or opens its list
        return 0;
      }
      break;
    case WM_SYSKEYDOWN:
      if (s.OwnEdit && (wp == VK_UP || wp == VK_DOWN)) {
        SendMessageW(s.Inner, WM_SYSKEYDOWN, wp, lp);
        return 0;
      }
      break;
    case WM_CHAR:
      if (wp == VK_RETURN || wp == VK_ESCAPE) return 0;
      break;
    case WM_GETDLGCODE: {
      LRESULT code = DefSubclassProc(edit, msg, wp, lp);
      return Dropped(s) || s.Changed ? code | DLGC_WANTALLKEYS : code;
    }
    default: break;
  }
  return DefSubclassProc(edit, msg, wp, lp);
}

void EditCommand(ExState& s, WORD code);

LRESULT ExInnerProc(HWND inner, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR ref) {
  ExPtr keep = ExOf(reinterpret_cast<HWND>(ref));
  if (keep && keep->Inner == inner && keep->OwnEdit && keep->Edit) {
    if (msg == WM_SETFOCUS) {
      SetFocus(keep->Edit);  // the drop-down style types into the container's edit
      return 0;
    }
    // The edit is the inner combo's child (drawn over its field): its notifications are ours.
    if (msg == WM_COMMAND && reinterpret_cast<HWND>(lp) == keep->Edit) {
      EditCommand(*keep, HIWORD(wp));
      return 0;
    }
  }
  return DefSubclassProc(inner, msg, wp, lp);
}

// ---- layout -----------------------------------------------------------------------------------------

// Where the edit starts in the field: after the margin and, with images, the image column.
int EditIndent(const ExState& s) {
  int x = Scaled(s, kMargin);
  if (s.Images && !(s.ExStyle & CBES_EX_NOEDITIMAGEINDENT)) x += IconSize(s).X + Scaled(s, kGap);
  return x;
}

void Layout(ExState& s) {
  if (!s.Inner || s.Sizing) return;
  s.Sizing = true;
  TRect c;
  GetClientRect(s.Hwnd, &c);
  MoveWindow(s.Inner, 0, 0, c.Width(), IsSimple(s) ? c.Height() : std::max(c.Height(), 1), true);
  if (s.Dead) return;
  if (!IsSimple(s)) {
    // The container is as tall as the closed inner combo.
    TRect w, own;
    GetWindowRect(s.Inner, &w);
    GetWindowRect(s.Hwnd, &own);
    if (w.Height() != c.Height())
      SetWindowPos(s.Hwnd, nullptr, 0, 0, own.Width(), own.Height() - c.Height() + w.Height(),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (s.Dead) return;
  }
  if (s.OwnEdit && s.Edit) {
    COMBOBOXINFO info;
    if (GetComboBoxInfo(s.Inner, &info)) {
      TRect f = info.rcItem;
      int left = std::min(f.Right, f.Left + EditIndent(s));
      MoveWindow(s.Edit, left, f.Top, f.Right - left, f.Height(), true);
    }
  }
  s.Sizing = false;
}

void UpdateHeights(ExState& s) {
  if (!s.Inner) return;
  int h = ItemHeight(s);
  SendMessageW(s.Inner, CB_SETITEMHEIGHT, WPARAM(-1), h);
  if (s.Dead) return;
  SendMessageW(s.Inner, CB_SETITEMHEIGHT, 0, h);
  if (s.Dead) return;
  Layout(s);
}

// ---- drawing ----------------------------------------------------------------------------------------

HBRUSH FieldBrush(ExState& s, HDC dc) {
  const bool enabled = IsWindowEnabled(s.Hwnd);
  HWND parent = GetParent(s.Hwnd);
  LRESULT r = parent ? SendMessageW(parent, enabled ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC,
                                    reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(s.Hwnd))
                     : 0;
  if (s.Dead) return nullptr;
  if (r) return reinterpret_cast<HBRUSH>(r);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(enabled ? COLOR_WINDOW : COLOR_3DFACE));
  return GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_3DFACE);
}

// An item of the list, or the field (ODS_COMBOBOXEDIT): margin, indent (list only), image with
// its overlay in a column kept whether or not the item has one, then the text. The field of the
// drop-down style shows only the image: its edit shows the text.
void DrawItem(ExState& s, const DRAWITEMSTRUCT& d) {
  HDC dc = d.hDC;
  if (!dc) return;
  TSavedDC saved(dc);
  SelectObject(dc, FontOf(s));
  HBRUSH back = FieldBrush(s, dc);
  if (s.Dead || !back) return;
  const TRect r = d.rcItem;
  const bool field = d.itemState & ODS_COMBOBOXEDIT;
  const bool sel = d.itemState & ODS_SELECTED;
  const int i = int(d.itemID);
  TItemColors high = sel ? SelectedItemColors(s.Inner, TItemKind::ComboItem) : TItemColors{};
  if (sel) {
    HBRUSH b = CreateSolidBrush(high.Back);
    FillRect(dc, &r, b);
    DeleteObject(b);
  } else {
    FillRect(dc, &r, back);
  }
  if (i >= 0 && i < Count(s)) {
    ExItem e = Resolve(s, i, CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_OVERLAY | CBEIF_INDENT);
    if (s.Dead) return;
    int x = r.Left + Scaled(s, kMargin);
    if (!field) x += Scaled(s, kIndentStep * e.Indent);
    if (s.Images) {
      const TPoint icon = IconSize(s);
      const bool drawn = !(field && (s.ExStyle & CBES_EX_NOEDITIMAGE));
      int image = -1;
      if (sel && (e.Mask & CBEIF_SELECTEDIMAGE)) image = e.Selected;
      else if (e.Mask & CBEIF_IMAGE) image = e.Image;
      if (drawn && ValidImage(s, image)) {
        const int y = r.Top + std::max(0, (r.Height() - icon.Y) / 2);
        ImageList_Draw(s.Images, image, dc, x, y, ILD_TRANSPARENT);
        if ((e.Mask & CBEIF_OVERLAY) && ValidImage(s, e.Overlay - 1))
          ImageList_Draw(s.Images, e.Overlay - 1, dc, x, y, ILD_TRANSPARENT);
      }
      if (!(field && (s.ExStyle & CBES_EX_NOEDITIMAGEINDENT))) x += icon.X + Scaled(s, kGap);
    }
    if (!(field && s.OwnEdit)) {
      const bool enabled = !(d.itemState & ODS_DISABLED);
      SetTextColor(dc, !enabled ? GetSysColor(COLOR_GRAYTEXT) : sel ? high.Text : GetTextColor(dc));
      SetBkMode(dc, TRANSPARENT);
      TRect tr(x, r.Top, r.Right, r.Bottom);
      DrawTextW(dc, e.Text, &tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
  }
  if ((d.itemState & ODS_FOCUS) && !(d.itemState & ODS_NOFOCUSRECT)) DrawFocusRect(dc, &r);
}

// ---- item messages ----------------------------------------------------------------------------------

LRESULT InsertItem(ExState& s, const COMBOBOXEXITEMW* it) {
  if (!it || !s.Inner) return -1;
  const int n = Count(s);
  const int at = it->iItem < 0 ? n : int(std::min<INT_PTR>(it->iItem, INT_PTR(n) + 1));
  if (at > n) return -1;
  ExItem e;
  Assign(e, *it);
  const String innerText = e.TextCallback ? String() : e.Text;
  // Ours first: the inner combo may draw the new item at once.
  s.Items.insert(s.Items.begin() + at, e);
  LRESULT r = SendMessageW(s.Inner, CB_INSERTSTRING, WPARAM(at), reinterpret_cast<LPARAM>(innerText.c_str()));
  if (s.Dead) return -1;
  if (r < 0) {
    s.Items.erase(s.Items.begin() + at);
    return -1;
  }
  NMCOMBOBOXEXW nm;
  nm.ceItem = *it;
  nm.ceItem.iItem = at;
  SendNotify(s, CBEN_INSERTITEM, nm.hdr);
  return at;
}

LRESULT DeleteItem(ExState& s, WPARAM wp) {
  const INT_PTR i = INT_PTR(wp);
  if (i < 0 || i >= Count(s)) return CB_ERR;
  NMCOMBOBOXEXW nm;
  nm.ceItem.mask = CBEIF_LPARAM;
  nm.ceItem.iItem = i;
  nm.ceItem.lParam = s.Items[size_t(i)].Param;
  SendNotify(s, CBEN_DELETEITEM, nm.hdr);
  if (s.Dead || i >= Count(s)) return CB_ERR;
  s.Items.erase(s.Items.begin() + i);
  LRESULT r = SendMessageW(s.Inner, CB_DELETESTRING, wp, 0);
  if (s.Dead) return CB_ERR;
  if (s.OwnEdit && !s.Editing) ShowSelection(s);
  return r;
}

void ResetItems(ExState& s) {
  // The items are taken out together and announced front to back, each as item 0, as they go;
  // taking them one at a time from the front would move all the rest each time. Items a
  // handler adds meanwhile go as well.
  while (Count(s) > 0) {
    std::vector<ExItem> gone;
    gone.swap(s.Items);
    for (const ExItem& e : gone) {
      NMCOMBOBOXEXW nm;
      nm.ceItem.mask = CBEIF_LPARAM;
      nm.ceItem.iItem = 0;
      nm.ceItem.lParam = e.Param;
      SendNotify(s, CBEN_DELETEITEM, nm.hdr);
      if (s.Dead) return;
    }
  }
  SendMessageW(s.Inner, CB_RESETCONTENT, 0, 0);
  if (!s.Dead) SetEditText(s, String());
}

LRESULT SetItem(ExState& s, const COMBOBOXEXITEMW* it) {
  if (!it) return 0;
  if (it->iItem == -1) {
    // The field: only its text, the edit's.
    if ((it->mask & CBEIF_TEXT) && s.Edit && it->pszText != LPSTR_TEXTCALLBACKW)
      SetEditText(s, it->pszText ? String(it->pszText) : String());
    return s.Edit ? 1 : 0;
  }
  const INT_PTR i = it->iItem;
  if (i < 0 || i >= Count(s)) return 0;
  Assign(s.Items[size_t(i)], *it);
  if (it->mask & CBEIF_TEXT) {
    // The inner combo's copy of the text, for its search and type-ahead; the selection stays.
    const ExItem& e = s.Items[size_t(i)];
    const String innerText = e.TextCallback ? String() : e.Text;
    const int cur = CurSel(s);
    SendMessageW(s.Inner, WM_SETREDRAW, 0, 0);
    SendMessageW(s.Inner, CB_DELETESTRING, WPARAM(i), 0);
    SendMessageW(s.Inner, CB_INSERTSTRING, WPARAM(i), reinterpret_cast<LPARAM>(innerText.c_str()));
    if (cur >= 0) SendMessageW(s.Inner, CB_SETCURSEL, WPARAM(cur), 0);
    SendMessageW(s.Inner, WM_SETREDRAW, 1, 0);
    if (s.Dead) return 0;
    if (s.OwnEdit && int(i) == cur && !s.Editing) ShowSelection(s);
    if (s.Dead) return 0;
  }
  InvalidateRect(s.Inner, nullptr, false);
  return 1;
}

LRESULT GetItem(ExState& s, COMBOBOXEXITEMW* it) {
  if (!it) return 0;
  auto copyText = [&](const String& text) {
    if (!it->pszText || it->pszText == LPSTR_TEXTCALLBACKW || it->cchTextMax <= 0) return;
    size_t n = std::min(text.size(), size_t(it->cchTextMax - 1));
    std::copy_n(text.begin(), n, it->pszText);
    it->pszText[n] = 0;
  };
  if (it->iItem == -1) {
    if (!(it->mask & CBEIF_TEXT)) return 1;
    String text = s.Edit ? GetWindowText(s.Edit) : ItemText(s, CurSel(s));
    if (s.Dead) return 0;
    copyText(text);
    return 1;
  }
  const INT_PTR i = it->iItem;
  if (i < 0 || i >= Count(s)) return 0;
  const ExItem& e = s.Items[size_t(i)];
  if (it->mask & CBEIF_TEXT) {
    if (e.TextCallback) it->pszText = LPSTR_TEXTCALLBACKW;
    else copyText(e.Text);
  }
  if (it->mask & CBEIF_IMAGE) it->iImage = e.Image;
  if (it->mask & CBEIF_SELECTEDIMAGE) it->iSelectedImage = e.Selected;
  if (it->mask & CBEIF_OVERLAY) it->iOverlay = e.Overlay;
  if (it->mask & CBEIF_INDENT) it->iIndent = e.Indent;
  if (it->mask & CBEIF_LPARAM) it->lParam = e.Param;
  return 1;
}

// ---- notifications of the children --------------------------------------------------------------

void InnerCommand(ExState& s, WORD code) {
  switch (code) {
    case CBN_SELCHANGE:
      if (s.OwnEdit) {
        ShowSelection(s);
        if (s.Dead) return;
        s.Changed = false;
      }
      break;
    case CBN_DROPDOWN:
      if (!EndEdit(s, CBENF_DROPDOWN)) return;
      break;
    case CBN_SETFOCUS:
    case CBN_KILLFOCUS:
      // The drop-down style's focus is its own edit's (EN_SETFOCUS, EN_KILLFOCUS).
      if (s.OwnEdit) return;
      if (s.Edit && code == CBN_SETFOCUS && !BeginEdit(s)) return;
      if (s.Edit && code == CBN_KILLFOCUS && !EndEdit(s, CBENF_KILLFOCUS)) return;
      break;
    case CBN_EDITCHANGE:
      s.Changed = true;
      if (!BeginEdit(s)) return;
      break;
    default: break;
  }
  Command(s, code);
}

void EditCommand(ExState& s, WORD code) {
  switch (code) {
    case EN_SETFOCUS:
      if (!s.Focused) {
        s.Focused = true;
        if (!Command(s, CBN_SETFOCUS)) return;
      }
      SendMessageW(s.Edit, EM_SETSEL, 0, -1);
      BeginEdit(s);
      return;
    case EN_KILLFOCUS: {
      HWND now = GetFocus();
      if (now && (now == s.Hwnd || IsChild(s.Hwnd, now))) return;
      s.Focused = false;
      if (!EndEdit(s, CBENF_KILLFOCUS)) return;
      if (Dropped(s)) SendMessageW(s.Inner, CB_SHOWDROPDOWN, 0, 0);
      if (s.Dead) return;
      Command(s, CBN_KILLFOCUS);
      return;
    }
    case EN_UPDATE:
      if (!s.SettingEdit) Command(s, CBN_EDITUPDATE);
      return;
    case EN_CHANGE:
      if (s.SettingEdit) return;
      s.Changed = true;
      if (!BeginEdit(s)) return;
      Command(s, CBN_EDITCHANGE);
      return;
    default: return;
  }
}

// ---- creation and messages ------------------------------------------------------------------------

bool CreateParts(ExState& s, const CREATESTRUCTW& cs) {
  const DWORD kind = (DWORD(cs.style) & 0x3) ? DWORD(cs.style) & 0x3 : CBS_DROPDOWN;
  const DWORD innerStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_CLIPCHILDREN | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS |
                           CBS_AUTOHSCROLL | (kind == CBS_SIMPLE ? CBS_SIMPLE : CBS_DROPDOWNLIST) |
                           (DWORD(cs.style) & (CBS_NOINTEGRALHEIGHT | CBS_DISABLENOSCROLL));
  HWND inner = CreateWindowExW(0, u"COMBOBOX", u"", innerStyle, 0, 0, std::max(1, cs.cx), std::max(1, cs.cy), s.Hwnd,
                               cs.hMenu, nullptr, nullptr);
  if (s.Dead || !inner) return false;
  s.Inner = inner;
  SetWindowSubclass(inner, ExInnerProc, kInnerSubclass, reinterpret_cast<DWORD_PTR>(s.Hwnd));
  if (kind == CBS_DROPDOWN) {
    HWND edit = CreateWindowExW(0, u"EDIT", u"", WS_CHILD | WS_VISIBLE | ES_LEFT | ES_AUTOHSCROLL, 0, 0, 1, 1, inner,
                                ChildId(kComboEditId), nullptr, nullptr);
    if (s.Dead || !edit) return false;
    s.Edit = edit;
    s.OwnEdit = true;
    SendMessageW(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
  } else if (kind == CBS_SIMPLE) {
    COMBOBOXINFO info;
    if (GetComboBoxInfo(inner, &info) && info.hwndItem && info.hwndItem != inner) s.Edit = info.hwndItem;
  }
  if (s.Edit) SetWindowSubclass(s.Edit, ExEditProc, kEditSubclass, reinterpret_cast<DWORD_PTR>(s.Hwnd));
  if (cs.lpszName && *cs.lpszName && s.Edit) SetEditText(s, String(cs.lpszName));
  return !s.Dead;
}

bool IsForwarded(UINT msg) {
  return (msg >= CB_GETEDITSEL && msg <= CB_GETCOMBOBOXINFO) || msg == CB_SETMINVISIBLE || msg == CB_GETMINVISIBLE;
}

LRESULT ExMessage(ExState& s, UINT msg, WPARAM wp, LPARAM lp) {
  HWND h = s.Hwnd;
  switch (msg) {
    case WM_CREATE: {
      const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lp);
      if (!cs || !CreateParts(s, *cs)) return -1;
      UpdateHeights(s);
      return 0;
    }
    case WM_WINDOWPOSCHANGING: {
      auto* pos = reinterpret_cast<WINDOWPOS*>(lp);
      if (pos && !(pos->flags & SWP_NOSIZE) && !IsSimple(s) && s.Inner) {
        TRect w, own, c;
        GetWindowRect(s.Inner, &w);
        GetWindowRect(h, &own);
        GetClientRect(h, &c);
        pos->cy = own.Height() - c.Height() + w.Height();
      }
      return DefWindowProcW(h, msg, wp, lp);
    }
    case WM_SIZE: Layout(s); return 0;
    case WM_SETFONT:
      s.Font = reinterpret_cast<HFONT>(wp);
      if (s.Inner) SendMessageW(s.Inner, WM_SETFONT, wp, lp);
      if (s.OwnEdit && s.Edit) SendMessageW(s.Edit, WM_SETFONT, wp, lp);
      if (s.OwnEdit && s.Edit) SendMessageW(s.Edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
      if (s.Dead) return 0;
      UpdateHeights(s);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s.Font);
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
      // The inner combo covers the whole client area.
      ValidateRect(h, nullptr);
      return 0;
    case WM_SETFOCUS:
      SetFocus(s.Edit ? s.Edit : s.Inner);
      return 0;
    case WM_ENABLE:
      if (s.Inner) EnableWindow(s.Inner, BOOL(wp));
      if (s.OwnEdit && s.Edit) EnableWindow(s.Edit, BOOL(wp));
      return 0;
    case WM_SETTEXT:
      if (s.OwnEdit) {
        const Char* text = reinterpret_cast<const Char*>(lp);
        SetEditText(s, text ? String(text) : String());
        return 1;
      }
      return s.Inner ? SendMessageW(s.Inner, msg, wp, lp) : 0;
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: return SendMessageW(s.OwnEdit ? s.Edit : s.Inner, msg, wp, lp);
    case WM_COMMAND: {
      HWND from = reinterpret_cast<HWND>(lp);
      if (from && from == s.Inner) InnerCommand(s, HIWORD(wp));
      return 0;
    }
    case WM_MEASUREITEM: {
      auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
      if (mi) mi->itemHeight = UINT(ItemHeight(s));
      return 1;
    }
    case WM_DRAWITEM: {
      auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
      if (d) DrawItem(s, *d);
      return 1;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX: {
      HWND parent = GetParent(h);
      LRESULT r = parent ? SendMessageW(parent, msg, wp, lp) : 0;
      return r ? r : DefWindowProcW(h, msg, wp, lp);
    }

    case CBEM_INSERTITEMW: return InsertItem(s, reinterpret_cast<const COMBOBOXEXITEMW*>(lp));
    case CBEM_SETITEMW: return SetItem(s, reinterpret_cast<const COMBOBOXEXITEMW*>(lp));
    case CBEM_GETITEMW: return GetItem(s, reinterpret_cast<COMBOBOXEXITEMW*>(lp));
    case CBEM_SETIMAGELIST: {
      HIMAGELIST old = s.Images;
      s.Images = reinterpret_cast<HIMAGELIST>(lp);
      UpdateHeights(s);
      if (!s.Dead && s.Inner) InvalidateRect(s.Inner, nullptr, false);
      return reinterpret_cast<LRESULT>(old);
    }
    case CBEM_GETIMAGELIST: return reinterpret_cast<LRESULT>(s.Images);
    case CBEM_GETCOMBOCONTROL: return reinterpret_cast<LRESULT>(s.Inner);
    case CBEM_GETEDITCONTROL: return reinterpret_cast<LRESULT>(s.Edit);
    case CBEM_SETEXSTYLE:
    case CBEM_SETEXTENDEDSTYLE: {
      DWORD old = s.ExStyle;
      DWORD mask = msg == CBEM_SETEXTENDEDSTYLE && wp ? DWORD(wp) : ~DWORD(0);
      s.ExStyle = (old & ~mask) | (DWORD(lp) & mask);
      Layout(s);
      if (!s.Dead && s.Inner) InvalidateRect(s.Inner, nullptr, false);
      return LRESULT(old);
    }
    case CBEM_GETEXSTYLE: return LRESULT(s.ExStyle);
    case CBEM_HASEDITCHANGED: return s.Changed ? 1 : 0;

    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
      COMBOBOXEXITEMW it;
      it.mask = CBEIF_TEXT;
      it.iItem = msg == CB_ADDSTRING ? -1 : INT_PTR(wp);
      it.pszText = const_cast<Char*>(reinterpret_cast<const Char*>(lp));
      return InsertItem(s, &it);
    }
    case CB_DELETESTRING: return DeleteItem(s, wp);
    case CB_RESETCONTENT: ResetItems(s); return CB_OKAY;
    case CB_GETITEMDATA:
      return INT_PTR(wp) >= 0 && INT_PTR(wp) < Count(s) ? s.Items[size_t(wp)].Param : CB_ERR;
    case CB_SETITEMDATA:
      if (INT_PTR(wp) < 0 || INT_PTR(wp) >= Count(s)) return CB_ERR;
      s.Items[size_t(wp)].Param = lp;
      s.Items[size_t(wp)].Mask |= CBEIF_LPARAM;
      return 1;
    case CB_SETCURSEL: {
      LRESULT r = s.Inner ? SendMessageW(s.Inner, msg, wp, lp) : CB_ERR;
      if (s.Dead) return r;
      // The program's choice shows in the edit, typed text or not.
      if (s.OwnEdit) ShowSelection(s);
      if (!s.Dead) s.Changed = false;
      return r;
    }
    case CB_GETEDITSEL:
    case CB_SETEDITSEL:
    case CB_LIMITTEXT:
      if (s.OwnEdit) {
        if (msg == CB_LIMITTEXT) {
          SendMessageW(s.Edit, EM_LIMITTEXT, wp, 0);
          return 1;
        }
        if (msg == CB_SETEDITSEL) {
          auto part = [](WORD v) { return v == 0xFFFF ? LPARAM(-1) : LPARAM(v); };
          SendMessageW(s.Edit, EM_SETSEL, WPARAM(part(LOWORD(lp))), part(HIWORD(lp)));
          return 1;
        }
        return SendMessageW(s.Edit, EM_GETSEL, wp, lp);
      }
      return s.Inner ? SendMessageW(s.Inner, msg, wp, lp) : CB_ERR;
    default:
      if (IsForwarded(msg)) return s.Inner ? SendMessageW(s.Inner, msg, wp, lp) : CB_ERR;
      return DefWindowProcW(h, msg, wp, lp);
  }
}

}  // namespace

LRESULT ComboBoxExWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return StatefulWindowProc(Exes(), hwnd, msg, wp, lp, ExMessage, [hwnd](ExState&, LPARAM) {
    // The scroll bars asked for are the inner list's; the container itself has none, and never
    // paints over its parts.
    const DWORD st = DWORD(GetWindowLongW(hwnd, GWL_STYLE));
    const DWORD want = (st & ~(WS_VSCROLL | WS_HSCROLL)) | WS_CLIPCHILDREN;
    if (want != st) SetWindowLongW(hwnd, GWL_STYLE, LONG(want));
  });
}

}  // namespace vcl
