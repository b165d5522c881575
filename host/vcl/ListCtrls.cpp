// The list box wrappers: TListBoxStrings (items held by the window, or here while there is
// none), TCustomListBox / TListBox and TCheckListBox.
#include "host/vcl/ListCtrls.h"

#include <algorithm>
#include <mutex>

#include "host/graphics/CanvasBinding.h"
#include "host/classes/Filer.h"
#include "host/classes/TypInfo.h"
#include "host/rtl/NumFormat.h"
#include "host/gdi/GdiDraw.h"
#include "host/gdi/GdiText.h"
#include "host/vcl/ControlMessages.h"
#include "host/win/ctl/ControlParts.h"
#include "host/win/ctl/ListBox.h"
#include "host/win/ctl/OwnerDraw.h"

namespace vcl {

namespace {

// Produces messages such as "List index out of bounds (5)".
[[noreturn]] void ListIndexError(StringView what, int index) {
  throw EListError(String(what) + u" index out of bounds (" + IntToStr(index) + u")");
}

}  // namespace

// Each ODS_ bit maps to its own state; bits not listed are dropped.
TOwnerDrawState OwnerDrawStateOf(UINT s) {
  TOwnerDrawState state;
  if (s & ODS_SELECTED) state.Include(odSelected);
  if (s & ODS_GRAYED) state.Include(odGrayed);
  if (s & ODS_DISABLED) state.Include(odDisabled);
  if (s & ODS_CHECKED) state.Include(odChecked);
  if (s & ODS_FOCUS) state.Include(odFocused);
  if (s & ODS_DEFAULT) state.Include(odDefault);
  if (s & ODS_HOTLIGHT) state.Include(odHotLight);
  if (s & ODS_INACTIVE) state.Include(odInactive);
  if (s & ODS_NOACCEL) state.Include(odNoAccel);
  return state;
}


// ---- TListBoxStrings ----------------------------------------------------------------------------

const TClass TListBoxStrings::Class = TClass::Define<TListBoxStrings, TStrings>(u"TListBoxStrings");

TListBoxStrings::TListBoxStrings(TCustomListBox* listBox) : FListBox(listBox) {}

void TListBoxStrings::CheckIndex(int index, int count) const {
  if (index < 0 || index >= count) ListIndexError(u"List", index);
}

// Every accessor has two paths: the window's contents while a handle exists, otherwise FSaved.
// CreateWnd moves FSaved into the window and DestroyWnd moves the items back.
int TListBoxStrings::Count() const {
  if (FListBox->HandleAllocated()) return int(FListBox->Send(LB_GETCOUNT));
  return FSaved.Count();
}

String TListBoxStrings::Strings(int index) const {
  if (!FListBox->HandleAllocated()) {
    CheckIndex(index, FSaved.Count());
    return FSaved.Strings(index);
  }
  // LB_GETTEXTLEN returns LB_ERR for a bad index, which serves as the range check here.
  LRESULT len = FListBox->Send(LB_GETTEXTLEN, WPARAM(index));
  if (len == LB_ERR) ListIndexError(u"List", index);
  // One extra character leaves room for the terminating null that LB_GETTEXT writes; the string is
  // trimmed afterwards.
  String s(size_t(len) + 1, u'\0');
  FListBox->Send(LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(s.data()));
  s.resize(size_t(len));
  return s;
}

void TListBoxStrings::SetStrings(int index, StringView value) {
  if (!FListBox->HandleAllocated()) {
    CheckIndex(index, FSaved.Count());
    FSaved.SetStrings(index, value);
    return;
  }
  // Checked before deleting, so a bad index changes nothing.
  CheckIndex(index, Count());
  // Replaced in place: the item keeps its data, selection and any per-item state.
  LRESULT data = FListBox->Send(LB_GETITEMDATA, WPARAM(index));
  bool selected = FListBox->Send(LB_GETSEL, WPARAM(index)) > 0;
  int top = FListBox->TopIndex();
  String text(value);
  // The item's data, selection and the top index are read before the delete and restored after the
  // insert at the same index.
  FListBox->Send(LB_DELETESTRING, WPARAM(index));
  FListBox->Send(LB_INSERTSTRING, WPARAM(index), reinterpret_cast<LPARAM>(text.c_str()));
  FListBox->Send(LB_SETITEMDATA, WPARAM(index), data);
  if (selected) {
    // LB_SETSEL takes the item index in lParam.
    if (FListBox->MultiSelect()) FListBox->Send(LB_SETSEL, 1, index);
    else FListBox->Send(LB_SETCURSEL, WPARAM(index));
  }
  // The old top index is clamped to the last item.
  FListBox->Send(LB_SETTOPINDEX, WPARAM(std::min(top, Count() - 1)));
}

TObject* TListBoxStrings::Objects(int index) const {
  if (!FListBox->HandleAllocated()) {
    CheckIndex(index, FSaved.Count());
    return FSaved.Objects(index);
  }
  LRESULT data = FListBox->Send(LB_GETITEMDATA, WPARAM(index));
  if (data == LB_ERR) ListIndexError(u"List", index);
  return reinterpret_cast<TObject*>(data);
}

void TListBoxStrings::SetObjects(int index, TObject* value) {
  if (!FListBox->HandleAllocated()) {
    CheckIndex(index, FSaved.Count());
    FSaved.SetObjects(index, value);
    return;
  }
  if (FListBox->Send(LB_SETITEMDATA, WPARAM(index), reinterpret_cast<LPARAM>(value)) == LB_ERR)
    ListIndexError(u"List", index);
}

int TListBoxStrings::AddObject(StringView s, TObject* obj) {
  String text(s);
  int index;
  if (FListBox->HandleAllocated()) {
    LRESULT r = FListBox->Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    if (r < 0) throw EOutOfResources(u"List box '" + FListBox->Name() + u"': the item could not be added");
    index = int(r);
    FListBox->Send(LB_SETITEMDATA, WPARAM(index), reinterpret_cast<LPARAM>(obj));
  } else {
    index = FSaved.Count();
    // Without a window, sorting is done here: the new string goes before the first saved string
    // that compares greater, so equal strings go after existing ones. Saved "a", "c" plus "b"
    // gives index 1. With a window, LBS_SORT places the item and returns its index.
    if (FListBox->Sorted())
      for (int i = 0; i < FSaved.Count(); ++i)
        if (CompareStrings(text, FSaved.Strings(i)) < 0) {
          index = i;
          break;
        }
    FSaved.InsertObject(index, text, obj);
  }
  // Subclasses hear of every insertion; TCheckListBox shifts its check states.
  FListBox->ItemInserted(index);
  return index;
}

void TListBoxStrings::InsertObject(int index, StringView s, TObject* obj) {
  // `index == Count()` appends at the end.
  if (index < 0 || index > Count()) ListIndexError(u"List", index);
  String text(s);
  if (FListBox->HandleAllocated()) {
    LRESULT r = FListBox->Send(LB_INSERTSTRING, WPARAM(index), reinterpret_cast<LPARAM>(text.c_str()));
    if (r < 0) throw EOutOfResources(u"List box '" + FListBox->Name() + u"': the item could not be inserted");
    FListBox->Send(LB_SETITEMDATA, WPARAM(index), reinterpret_cast<LPARAM>(obj));
  } else {
    FSaved.InsertObject(index, text, obj);
  }
  FListBox->ItemInserted(index);
}

void TListBoxStrings::Delete(int index) {
  CheckIndex(index, Count());
  if (FListBox->HandleAllocated()) FListBox->Send(LB_DELETESTRING, WPARAM(index));
  else FSaved.Delete(index);
  // The notification comes after removal, with the removed index.
  FListBox->ItemDeleted(index);
}

void TListBoxStrings::Clear() {
  if (FListBox->HandleAllocated()) FListBox->Send(LB_RESETCONTENT);
  else FSaved.Clear();
  FListBox->ItemsCleared();
}

int TListBoxStrings::IndexOf(StringView s) const {
  if (!FListBox->HandleAllocated()) return FSaved.IndexOf(s);
  String text(s);
  LRESULT r = FListBox->Send(LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(text.c_str()));
  return r < 0 ? -1 : int(r);
}

void TListBoxStrings::SetUpdateState(bool updating) {
  // There is nothing to suspend without a window; redraw is off while updating and on again
  // afterwards.
  if (!FListBox->HandleAllocated()) return;
  FListBox->Send(WM_SETREDRAW, updating ? 0 : 1);
}

// ---- TCustomListBox -----------------------------------------------------------------------------

const TClass TCustomListBox::Class =
    TClass::Define<TCustomListBox, TWinControl>(u"TCustomListBox", [](auto& c) {
      // The defaults here match the constructor and CreateParams (TabStop true, ParentColor false,
      // border bsSingle).
      c.Property(u"AutoComplete", &TCustomListBox::AutoComplete, &TCustomListBox::SetAutoComplete)
          .Default(true);
      c.Property(u"BorderStyle", &TCustomListBox::BorderStyle, &TCustomListBox::SetBorderStyle)
          .Default(bsSingle);
      c.Property(u"Columns", &TCustomListBox::Columns, &TCustomListBox::SetColumns).Default(0);
      c.Property(u"ExtendedSelect", &TCustomListBox::ExtendedSelect,
                 &TCustomListBox::SetExtendedSelect)
          .Default(true);
      c.Property(u"IntegralHeight", &TCustomListBox::IntegralHeight,
                 &TCustomListBox::SetIntegralHeight)
          .Default(false);
      c.Property(u"ItemHeight", &TCustomListBox::ItemHeight, &TCustomListBox::SetItemHeight)
          .Default(16);
      c.Property(u"Items", &TCustomListBox::Items, &TCustomListBox::SetItems);
      c.Property(u"ItemIndex", &TCustomListBox::ItemIndex, &TCustomListBox::SetItemIndex)
          .Default(-1);
      c.Property(u"MultiSelect", &TCustomListBox::MultiSelect, &TCustomListBox::SetMultiSelect)
          .Default(false);
      c.Property(u"Sorted", &TCustomListBox::Sorted, &TCustomListBox::SetSorted).Default(false);
      c.Property(u"Style", &TCustomListBox::Style, &TCustomListBox::SetStyle).Default(lbStandard);
      c.Property(u"TabWidth", &TCustomListBox::TabWidth, &TCustomListBox::SetTabWidth).Default(0);
      c.Property(u"OnDrawItem", &TCustomListBox::FOnDrawItem);
      c.Property(u"OnMeasureItem", &TCustomListBox::FOnMeasureItem);
      c.Inherited(u"TabStop").Default(true);
      c.Inherited(u"ParentColor").Default(false);
    });

const TClass TListBox::Class = TClass::Define<TListBox, TCustomListBox>(u"TListBox");

TCustomListBox::TCustomListBox(TComponent* owner)
    : TWinControl(owner),
      FItems(std::make_unique<TListBoxStrings>(this)),
      FCanvas(std::make_unique<TCanvas>()) {
  // Replaces the whole inherited style set with these two flags.
  FControlStyle = TControlStyle{csSetCaption, csOpaque};
  FWidth = 121;
  FHeight = 97;
  FTabStop = true;
  FParentColor = false;
  FColor = clWindow;
  FBrush->SetColor(FColor);
}

TCustomListBox::~TCustomListBox() = default;

LRESULT TCustomListBox::Send(UINT msg, WPARAM wp, LPARAM lp) const {
  return SendMessageW(HandleIfAllocated(), msg, wp, lp);
}

void TCustomListBox::CreateParams(TCreateParams& p) {
  TWinControl::CreateParams(p);
  CreateSubClass(p, u"LISTBOX");
  // LBS_HASSTRINGS lets the window keep the text. LBS_NOTIFY makes it report selection changes and
  // double clicks, which Dispatch receives as CN_COMMAND.
  p.Style |= WS_VSCROLL | LBS_HASSTRINGS | LBS_NOTIFY;
  if (FStyle == lbOwnerDrawFixed) p.Style |= LBS_OWNERDRAWFIXED;
  if (FStyle == lbOwnerDrawVariable) p.Style |= LBS_OWNERDRAWVARIABLE;
  if (FMultiSelect) p.Style |= FExtendedSelect ? LBS_EXTENDEDSEL : LBS_MULTIPLESEL;
  if (FSorted) p.Style |= LBS_SORT;
  if (FColumns > 0) p.Style |= LBS_MULTICOLUMN | WS_HSCROLL;
  // IntegralHeight false lets the list keep any height, including a partial last item.
  if (!FIntegralHeight) p.Style |= LBS_NOINTEGRALHEIGHT;
  if (FTabWidth > 0) p.Style |= LBS_USETABSTOPS;
  if (FBorderStyle == bsSingle) p.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomListBox::CreateWnd() {
  TWinControl::CreateWnd();
  // A standard list takes its item height from its font (see ItemHeight); only the owner-drawn
  // styles get FItemHeight.
  if (FStyle != lbStandard) Send(LB_SETITEMHEIGHT, 0, FItemHeight);
  // Column width is Width / Columns, at least 1: 121 wide with 2 columns gives 60.
  if (FColumns > 0) Send(LB_SETCOLUMNWIDTH, WPARAM(std::max(1, Width() / FColumns)));
  // A single tab stop, passed as a pointer to FTabWidth.
  if (FTabWidth > 0) Send(LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&FTabWidth));
  TStringList& saved = FItems->FSaved;
  // With nothing saved, the redraw toggling and restore steps are skipped.
  if (saved.Count() == 0 && FSaveItemIndex < 0) return;
  Send(WM_SETREDRAW, 0);
  for (int i = 0; i < saved.Count(); ++i) {
    String text = saved.Strings(i);
    // LB_INSERTSTRING at i keeps the saved order, which AddObject and SetSorted already sorted
    // while there was no window.
    Send(LB_INSERTSTRING, WPARAM(i), reinterpret_cast<LPARAM>(text.c_str()));
    Send(LB_SETITEMDATA, WPARAM(i), reinterpret_cast<LPARAM>(saved.Objects(i)));
  }
  saved.Clear();
  // Selections are restored only after every item exists.
  for (int i : FSaveSelected) Send(LB_SETSEL, 1, i);
  FSaveSelected.clear();
  int index = FSaveItemIndex;
  FSaveItemIndex = -1;
  // An out-of-range saved index is dropped. In multi-select the caret is restored rather than a
  // selection.
  if (index >= 0 && index < Count()) {
    if (FMultiSelect) Send(LB_SETCARETINDEX, WPARAM(index));
    else Send(LB_SETCURSEL, WPARAM(index));
  }
  if (FSaveTopIndex > 0 && FSaveTopIndex < Count()) Send(LB_SETTOPINDEX, WPARAM(FSaveTopIndex));
  FSaveTopIndex = 0;
  Send(WM_SETREDRAW, 1);
}

void TCustomListBox::DestroyWnd() {
  if (HandleAllocated()) {
    TStringList& saved = FItems->FSaved;
    saved.Clear();
    int n = Count();
    // The handle is still allocated here, so Strings and Objects read from the window.
    for (int i = 0; i < n; ++i) saved.AddObject(FItems->Strings(i), FItems->Objects(i));
    FSaveSelected.clear();
    if (FMultiSelect)
      for (int i = 0; i < n; ++i)
        if (Send(LB_GETSEL, WPARAM(i)) > 0) FSaveSelected.push_back(i);
    FSaveItemIndex = ItemIndex();
    FSaveTopIndex = TopIndex();
  }
  TWinControl::DestroyWnd();
}

int TCustomListBox::ItemIndex() const {
  if (!HandleAllocated()) return FSaveItemIndex;
  // In multi-select, ItemIndex is the caret item, which need not be selected.
  LRESULT r = FMultiSelect ? Send(LB_GETCARETINDEX) : Send(LB_GETCURSEL);
  return r < 0 ? -1 : int(r);
}

void TCustomListBox::CheckItemIndex(int index) const {
  if (index < 0 || index >= Count()) ListIndexError(u"Item", index);
}

void TCustomListBox::SetItemIndex(int v) {
  // While loading, ItemIndex may be read before Items, so the range check waits; CreateWnd later
  // drops an index that is out of range.
  if (ComponentState().Contains(csLoading) && !HandleAllocated()) {
    FSaveItemIndex = v;
    return;
  }
  // -1 (no item) always passes the check.
  if (v != -1) CheckItemIndex(v);
  if (!HandleAllocated()) {
    FSaveItemIndex = v;
    return;
  }
  if (ItemIndex() == v) return;
  if (FMultiSelect) {
    // In multi-select, -1 does nothing, and a valid index moves only the caret without selecting.
    if (v >= 0) Send(LB_SETCARETINDEX, WPARAM(v));
  } else {
    Send(LB_SETCURSEL, WPARAM(v));
  }
}

bool TCustomListBox::Selected(int index) const {
  CheckItemIndex(index);
  // Without a window, multi-select reads the saved selection list and single-select compares
  // against the saved index.
  if (!HandleAllocated())
    return FMultiSelect ? std::find(FSaveSelected.begin(), FSaveSelected.end(), index) != FSaveSelected.end()
                        : FSaveItemIndex == index;
  return Send(LB_GETSEL, WPARAM(index)) > 0;
}

void TCustomListBox::SetSelected(int index, bool v) {
  CheckItemIndex(index);
  if (!HandleAllocated()) {
    if (!FMultiSelect) {
      // Deselecting an item other than the current one leaves the index unchanged.
      if (v) FSaveItemIndex = index;
      else if (FSaveItemIndex == index) FSaveItemIndex = -1;
      return;
    }
    auto it = std::find(FSaveSelected.begin(), FSaveSelected.end(), index);
    if (v && it == FSaveSelected.end()) FSaveSelected.push_back(index);
    if (!v && it != FSaveSelected.end()) FSaveSelected.erase(it);
    return;
  }
  if (FMultiSelect) Send(LB_SETSEL, v ? 1 : 0, index);
  else if (v) Send(LB_SETCURSEL, WPARAM(index));
  else if (ItemIndex() == index) Send(LB_SETCURSEL, WPARAM(-1));
}

int TCustomListBox::SelCount() const {
  // A single-select list has 0 or 1 selected items.
  if (!FMultiSelect) return ItemIndex() >= 0 ? 1 : 0;
  if (!HandleAllocated()) return int(FSaveSelected.size());
  return int(Send(LB_GETSELCOUNT));
}

int TCustomListBox::TopIndex() const {
  if (!HandleAllocated()) return FSaveTopIndex;
  return int(Send(LB_GETTOPINDEX));
}

void TCustomListBox::SetTopIndex(int v) {
  // Index 0 is accepted on an empty list; any other value must be an existing item.
  if (v != 0 || Count() != 0) CheckItemIndex(v);
  if (!HandleAllocated()) FSaveTopIndex = v;
  else if (Count()) Send(LB_SETTOPINDEX, WPARAM(v));
}

void TCustomListBox::SetStyle(TListBoxStyle v) {
  if (v == FStyle) return;
  FStyle = v;
  RecreateWnd();
}

int TCustomListBox::ItemHeight() const {
  // A standard list asks the window, since its height follows the font; owner-draw styles return
  // the stored value.
  if (HandleAllocated() && FStyle == lbStandard) return int(Send(LB_GETITEMHEIGHT));
  return FItemHeight;
}

void TCustomListBox::SetItemHeight(int v) {
  v = std::max(v, 1);  // an item is at least one pixel high
  if (v == FItemHeight) return;
  FItemHeight = v;
  // Owner-draw heights are applied only in CreateWnd, so the window is re-created. A standard list
  // just keeps the value.
  if (HandleAllocated() && FStyle != lbStandard) RecreateWnd();
}

void TCustomListBox::SetMultiSelect(bool v) {
  if (v == FMultiSelect) return;
  FMultiSelect = v;
  RecreateWnd();
}

void TCustomListBox::SetExtendedSelect(bool v) {
  if (v == FExtendedSelect) return;
  FExtendedSelect = v;
  RecreateWnd();
}

void TCustomListBox::SetColumns(int v) {
  v = std::max(v, 0);  // negative: one column, as 0
  if (v == FColumns) return;
  // Only a switch between 0 and a positive count changes the style bits and needs a new window.
  // Going from 2 to 3 only resets the column width (121 / 3 = 40).
  bool recreate = (v == 0) != (FColumns == 0);
  FColumns = v;
  if (recreate) RecreateWnd();
  else if (HandleAllocated()) Send(LB_SETCOLUMNWIDTH, WPARAM(std::max(1, Width() / FColumns)));
}

void TCustomListBox::SetSorted(bool v) {
  if (v == FSorted) return;
  FSorted = v;
  if (!v) {
    // The re-created window lacks LBS_SORT and gets the items back in their current order.
    RecreateWnd();
    return;
  }
  // Sorting reorders the stored items; per-item state follows a re-created window's order.
  if (HandleAllocated()) {
    // After re-creation the items are copied out, cleared and re-added with LB_ADDSTRING, so the
    // sorting window orders them. Each item's data is set at the index the window returns.
    RecreateWnd();
    std::vector<std::pair<String, TObject*>> items;
    for (int i = 0; i < Count(); ++i) items.push_back({FItems->Strings(i), FItems->Objects(i)});
    FItems->BeginUpdate();
    Send(LB_RESETCONTENT);
    for (auto& [text, obj] : items) {
      LRESULT r = Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
      if (r >= 0) Send(LB_SETITEMDATA, WPARAM(r), reinterpret_cast<LPARAM>(obj));
    }
    FItems->EndUpdate();
  } else {
    TStringList& saved = FItems->FSaved;
    // Setting Sorted orders the saved list once; clearing it again leaves an ordinary list that
    // AddObject keeps in order.
    saved.SetSorted(true);
    saved.SetSorted(false);
  }
}

void TCustomListBox::SetIntegralHeight(bool v) {
  if (v == FIntegralHeight) return;
  FIntegralHeight = v;
  RecreateWnd();
}

void TCustomListBox::SetBorderStyle(TBorderStyle v) {
  if (v == FBorderStyle) return;
  FBorderStyle = v;
  RecreateWnd();
}

void TCustomListBox::SetTabWidth(int v) {
  v = std::max(v, 0);  // negative: the default tab stops, as 0
  if (v == FTabWidth) return;
  FTabWidth = v;
  RecreateWnd();
}

int TCustomListBox::ItemAtPos(TPoint pos, bool existing) const {
  // Without a window, `existing` gives -1; otherwise the result is the append position.
  if (!HandleAllocated()) return existing ? -1 : Count();
  LRESULT r = Send(LB_ITEMFROMPOINT, 0, PointToLParam(pos));
  // LB_ITEMFROMPOINT puts the nearest index in the low word and a nonzero high word when the point
  // lies outside the client area.
  if (HIWORD(DWORD(r)) == 0) return int(LOWORD(DWORD(r)));
  return existing ? -1 : Count();
}

TRect TCustomListBox::ItemRect(int index) const {
  CheckItemIndex(index);
  TRect r;
  if (HandleAllocated()) Send(LB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r));
  return r;
}

void TCustomListBox::ClearSelection() {
  if (FMultiSelect) {
    // An index of -1 applies LB_SETSEL to every item.
    if (HandleAllocated()) Send(LB_SETSEL, 0, -1);
    else FSaveSelected.clear();
  } else {
    SetItemIndex(-1);
  }
}

void TCustomListBox::SelectAll() {
  if (!FMultiSelect) return;
  if (HandleAllocated()) {
    Send(LB_SETSEL, 1, -1);
    return;
  }
  FSaveSelected.clear();
  for (int i = 0; i < Count(); ++i) FSaveSelected.push_back(i);
}

void TCustomListBox::DeleteSelected() {
  FItems->BeginUpdate();
  // Deleting from the end keeps the indices not yet visited valid: with items 1 and 2 selected,
  // removing 2 first leaves 1 in place.
  for (int i = Count() - 1; i >= 0; --i)
    if (Selected(i)) FItems->Delete(i);
  FItems->EndUpdate();
}

void TCustomListBox::ChangeScale(int M, int D, bool isDpiChange) {
  // The height is read before the base class scales. It is rescaled only for a real ratio: 16 from
  // 96 to 144 dpi gives 24.
  int height = FItemHeight;
  TWinControl::ChangeScale(M, D, isDpiChange);
  if (M != D && M > 0 && D > 0) SetItemHeight(std::max(1, MulDiv(height, M, D)));
}

void TCustomListBox::KeyPress(Char& key) {
  TWinControl::KeyPress(key);
  // With AutoComplete off, printable keys (space and above) are swallowed, so typing does not jump
  // to an item.
  if (!FAutoComplete && key >= u' ') key = 0;
}

void TCustomListBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
  if (FOnDrawItem) {
    FOnDrawItem(this, index, rect, state);
    return;
  }
  FCanvas->FillRect(rect);
  // For an index out of range only the background is filled.
  if (index < 0 || index >= Count()) return;
  TRect r = rect;
  // The text is inset 2 px at 96 dpi, scaled to the current dpi: 4 px at 192.
  r.Left += MulDiv(2, CurrentPPI(), 96);
  HDC dc = FCanvas->Handle();
  SetBkMode(dc, TRANSPARENT);
  DrawTextW(dc, FItems->Strings(index), &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void TCustomListBox::MeasureItem(int index, int& height) {
  if (FOnMeasureItem) FOnMeasureItem(this, index, height);
}

void TCustomListBox::CNDrawItem(TMessage& m) {
  auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(m.LParam);
  // Result 1 is set first, so a missing or empty item rectangle is still reported as handled.
  m.Result = 1;
  if (!d || d->rcItem.IsEmpty()) return;
  TOwnerDrawState state = OwnerDrawStateOf(d->itemState);
  // The canvas draws on the item's DC for the rest of this call.
  TCanvasBinding binding(FCanvas.get(), d->hDC);
  FCanvas->Font()->SetPixelsPerInch(CurrentPPI());
  FCanvas->Font()->Assign(Font());
  FCanvas->Brush()->Assign(Brush());
  // The list's colours as the window set them on the DC (WM_CTLCOLORLISTBOX, which a style
  // hook may answer).
  FCanvas->Brush()->SetColor(TColor(GetBkColor(d->hDC)));
  FCanvas->Font()->SetColor(TColor(GetTextColor(d->hDC)));
  if (state.Contains(odSelected)) {
    TItemColors high = SelectedItemColors(d->hwndItem, TItemKind::ListItem);
    FCanvas->Brush()->SetColor(TColor(high.Back));
    FCanvas->Font()->SetColor(TColor(high.Text));
  }
  // itemID -1 (e.g. focus in an empty list) fills only the background.
  if (int(d->itemID) >= 0) DrawItem(int(d->itemID), d->rcItem, state);
  else FCanvas->FillRect(d->rcItem);
  // The focus rectangle is drawn last, over the finished item.
  if (state.Contains(odFocused)) DrawFocusRect(d->hDC, &d->rcItem);
}

void TCustomListBox::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case CN_DRAWITEM: CNDrawItem(m); return;
    case CN_MEASUREITEM: {
      auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(m.LParam);
      if (!mi) return;
      int height = FItemHeight;
      // Only the variable style asks per item; all heights are at least 1.
      if (FStyle == lbOwnerDrawVariable) MeasureItem(int(mi->itemID), height);
      mi->itemHeight = UINT(std::max(1, height));
      m.Result = 1;
      return;
    }
    case CN_COMMAND:
      // The notification code is in the high word of wParam.
      switch (HIWORD(DWORD(m.WParam))) {
        case LBN_SELCHANGE: Click(); break;
        case LBN_DBLCLK: DblClick(); break;
        default: break;
      }
      m.Result = 0;
      return;
    default: TWinControl::Dispatch(m); return;
  }
}

// ---- TCheckListBox ------------------------------------------------------------------------------

const TClass TCheckListBox::Class =
    TClass::Define<TCheckListBox, TCustomListBox>(u"TCheckListBox", [](auto& c) {
      c.Property(u"AllowGrayed", &TCheckListBox::AllowGrayed, &TCheckListBox::SetAllowGrayed)
          .Default(false);
      c.Property(u"OnClickCheck", &TCheckListBox::FOnClickCheck);
      c.Inherited(u"Style").Default(lbOwnerDrawFixed);
    });

// This makes the list owner-drawn with fixed heights, matching the stored default
// lbOwnerDrawFixed.
TCheckListBox::TCheckListBox(TComponent* owner) : TCustomListBox(owner) { SetStyle(lbOwnerDrawFixed); }

void TCheckListBox::DefineProperties(TFiler* filer) {
  TCustomListBox::DefineProperties(filer);
  // Trailing unchecked states are not written: [1, 0, 2, 0, 0] is stored as [1, 0, 2], and an
  // all-unchecked list stores nothing (`stored > 0` is false).
  size_t stored = FStates.size();
  while (stored && FStates[stored - 1] == cbUnchecked) --stored;
  filer->DefineProperty(
      u"CheckStates",
      [this](TReader& reader) {
        // Read before or after the items: kept as they come, the list may be shorter.
        FStates.clear();
        reader.ReadListBegin();
        while (!reader.EndOfList()) {
          Integer v = reader.ReadInteger();
          // Only 0, 1 and 2 are valid states; any other value aborts the read and names its index.
          if (v < 0 || v > 2)
            throw EReadError(u"Check list box '" + Name() + u"': CheckStates value " + IntToStr(v) +
                             u" at index " + IntToStr(int(FStates.size())) + u" is not 0, 1 or 2");
          FStates.push_back(TCheckBoxState(v));
        }
        reader.ReadListEnd();
        Invalidate();
      },
      [this, stored](TWriter& writer) {
        writer.WriteListBegin();
        for (size_t i = 0; i < stored; ++i) writer.WriteInteger(int(FStates[i]));
        writer.WriteListEnd();
      },
      stored > 0);
}

// A 13 px box plus a 4 px margin, scaled: 17 at 96 dpi, 34 at 192.
int TCheckListBox::CheckWidth() const { return MulDiv(13 + 4, CurrentPPI(), 96); }

TCheckBoxState TCheckListBox::State(int index) const {
  CheckItemIndex(index);
  // FStates may be shorter than the item count; missing entries count as unchecked.
  return size_t(index) < FStates.size() ? FStates[size_t(index)] : cbUnchecked;
}

void TCheckListBox::SetState(int index, TCheckBoxState v) {
  CheckItemIndex(index);
  if (size_t(index) >= FStates.size()) {
    // Setting unchecked beyond the end of FStates changes nothing, so the vector grows only for
    // other states.
    if (v == cbUnchecked) return;
    FStates.resize(size_t(index) + 1, cbUnchecked);
  }
  if (FStates[size_t(index)] == v) return;
  FStates[size_t(index)] = v;
  if (HandleAllocated()) {
    TRect r = ItemRect(index);
    // Only the changed item's row is repainted.
    InvalidateRect(Handle(), &r, false);
  }
}

void TCheckListBox::ItemInserted(int index) {
  // An index past the end of FStates adds nothing, since that item is already unchecked. Otherwise
  // an unchecked state is inserted and later states shift with their items.
  if (size_t(index) <= FStates.size()) FStates.insert(FStates.begin() + index, cbUnchecked);
}

void TCheckListBox::ItemDeleted(int index) {
  if (size_t(index) < FStates.size()) FStates.erase(FStates.begin() + index);
}

void TCheckListBox::ClickCheck() { FOnClickCheck(this); }

void TCheckListBox::ToggleClickCheck(int index) {
  // No item (-1) or a disabled list leaves the state unchanged and skips OnClickCheck.
  if (index < 0 || index >= Count() || !Enabled()) return;
  TCheckBoxState next = cbUnchecked;
  // The cycle is unchecked, then checked, then grayed (only with AllowGrayed), then unchecked
  // again.
  switch (State(index)) {
    case cbUnchecked: next = cbChecked; break;
    case cbChecked: next = FAllowGrayed ? cbGrayed : cbUnchecked; break;
    case cbGrayed: next = cbUnchecked; break;
  }
  SetState(index, next);
  ClickCheck();
}

void TCheckListBox::KeyPress(Char& key) {
  TCustomListBox::KeyPress(key);
  if (key == u' ') {
    // Space toggles the current item and is swallowed.
    ToggleClickCheck(ItemIndex());
    key = 0;
  }
}

void TCheckListBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft) {
    int index = ItemAtPos(TPoint(x, y), true);
    if (index >= 0) {
      TRect r = ItemRect(index);
      // A click counts as a check click when it falls within CheckWidth of the item's leading
      // edge, measured from the right in right-to-left layout.
      bool inCheck = UseRightToLeftAlignment() ? r.Right - x < CheckWidth() : x - r.Left < CheckWidth();
      if (inCheck) {
        // OnClickCheck may free the list box; in that case the base MouseDown is skipped.
        TDestroyCheck alive(this);
        ToggleClickCheck(index);
        if (alive.Destroyed()) return;  // freed by OnClickCheck
      }
    }
  }
  TCustomListBox::MouseDown(button, shift, x, y);
}

void TCheckListBox::Dispatch(TMessage& m) {
  if (m.Msg != CN_DRAWITEM) {
    TCustomListBox::Dispatch(m);
    return;
  }
  auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(m.LParam);
  // Only existing items with a visible rectangle get a check area; anything else goes straight to
  // the base class.
  if (d && int(d->itemID) >= 0 && int(d->itemID) < Count() && !d->rcItem.IsEmpty()) {
    // The check area before the item, in the list's colour; the item is drawn beside it.
    int w = CheckWidth();
    bool rtl = UseRightToLeftAlignment();
    TRect area = rtl ? TRect(d->rcItem.Right - w, d->rcItem.Top, d->rcItem.Right, d->rcItem.Bottom)
                     : TRect(d->rcItem.Left, d->rcItem.Top, d->rcItem.Left + w, d->rcItem.Bottom);
    HBRUSH back = CreateSolidBrush(GetBkColor(d->hDC));
    FillRect(d->hDC, &area, back);
    DeleteObject(back);
    // The box is 13 px scaled, but at most the item height minus 2 (and at least 1): a 12 px item
    // at 96 dpi gets 10.
    int box = std::min(MulDiv(13, CurrentPPI(), 96), std::max(1, area.Height() - 2));
    TRect b = TRect::FromSize(area.Left + (area.Width() - box) / 2,
                              area.Top + (area.Height() - box) / 2, box, box);
    TCheckBoxState s = State(int(d->itemID));
    UINT part = (s == cbChecked ? cpsChecked : s == cbGrayed ? cpsMixed : cpsNormal) |
                (Enabled() ? cpsNormal : cpsDisabled);
    // When no themed part is drawn, the classic frame control is used, and grayed is drawn as a
    // checked three-state box.
    if (!DrawControlPart({Handle(), d->hDC, b, TControlPart::CheckBox, part})) {
      UINT st = DFCS_BUTTONCHECK;
      if (s == cbChecked) st |= DFCS_CHECKED;
      if (s == cbGrayed) st = DFCS_BUTTON3STATE | DFCS_CHECKED;
      if (!Enabled()) st |= DFCS_INACTIVE;
      DrawFrameControl(d->hDC, &b, DFC_BUTTON, st);
    }
    // The item rectangle is narrowed in place, so the base drawing places the item beside the
    // check area.
    if (rtl) d->rcItem.Right -= w;
    else d->rcItem.Left += w;
  }
  TCustomListBox::Dispatch(m);
}

void RegisterListControlClasses() {
  static std::once_flag once;
  // Registration runs once; the control classes are registered before the list classes.
  std::call_once(once, [] {
    RegisterControlClasses();
    RegisterClasses({&TListBox::Class, &TCheckListBox::Class});
  });
}

}  // namespace vcl
