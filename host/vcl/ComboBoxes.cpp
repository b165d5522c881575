// The combo box wrappers: TComboBoxStrings (items held by the window, or here while there is
// none) and TCustomComboBox / TComboBox.
#include "host/vcl/ComboBoxes.h"

#include <algorithm>
#include <mutex>

#include "host/classes/TypInfo.h"
#include "host/gdi/GdiDraw.h"
#include "host/gdi/GdiText.h"
#include "host/graphics/CanvasBinding.h"
#include "host/rtl/NumFormat.h"
#include "host/vcl/ControlMessages.h"
#include "host/win/ctl/ComboBox.h"
#include "host/win/ctl/ControlParts.h"
#include "host/win/ctl/OwnerDraw.h"

namespace vcl {

namespace {

[[noreturn]] void ComboIndexError(StringView what, int index) {
  // The message reads, for example, "List index out of bounds (5)".
  throw EListError(String(what) + u" index out of bounds (" + IntToStr(index) + u")");
}

}  // namespace

// ---- TComboBoxStrings ---------------------------------------------------------------------------

const TClass TComboBoxStrings::Class = TClass::Define<TComboBoxStrings, TStrings>(u"TComboBoxStrings");

// Valid indexes are 0 .. count - 1.
void TComboBoxStrings::CheckIndex(int index, int count) const {
  if (index < 0 || index >= count) ComboIndexError(u"List", index);
}

int TComboBoxStrings::Count() const {
  // The window holds the items while it exists and FSaved holds them otherwise; DestroyWnd and
  // CreateWnd move them between the two.
  if (FCombo->HandleAllocated()) return int(FCombo->Send(CB_GETCOUNT));
  return FSaved.Count();
}

String TComboBoxStrings::Strings(int index) const {
  if (!FCombo->HandleAllocated()) {
    CheckIndex(index, FSaved.Count());
    return FSaved.Strings(index);
  }
  // CB_ERR means the index is bad. The buffer has room for the terminating null and is then cut
  // back: "abc" gives a length of 3, a buffer of 4 and a result of 3.
  LRESULT len = FCombo->Send(CB_GETLBTEXTLEN, WPARAM(index));
  if (len == CB_ERR) ComboIndexError(u"List", index);
  String s(size_t(len) + 1, u'\0');
  FCombo->Send(CB_GETLBTEXT, WPARAM(index), reinterpret_cast<LPARAM>(s.data()));
  s.resize(size_t(len));
  return s;
}

void TComboBoxStrings::SetStrings(int index, StringView value) {
  if (!FCombo->HandleAllocated()) {
    CheckIndex(index, FSaved.Count());
    FSaved.SetStrings(index, value);
    return;
  }
  CheckIndex(index, Count());
  // Replaced in place: the item keeps its data and the selection.
  LRESULT data = FCombo->Send(CB_GETITEMDATA, WPARAM(index));
  bool selected = FCombo->ItemIndex() == index;
  String text(value);
  FCombo->Send(CB_DELETESTRING, WPARAM(index));
  FCombo->Send(CB_INSERTSTRING, WPARAM(index), reinterpret_cast<LPARAM>(text.c_str()));
  FCombo->Send(CB_SETITEMDATA, WPARAM(index), data);
  if (selected) FCombo->Send(CB_SETCURSEL, WPARAM(index));
}

TObject* TComboBoxStrings::Objects(int index) const {
  if (!FCombo->HandleAllocated()) {
    CheckIndex(index, FSaved.Count());
    return FSaved.Objects(index);
  }
  CheckIndex(index, Count());
  return reinterpret_cast<TObject*>(FCombo->Send(CB_GETITEMDATA, WPARAM(index)));
}

void TComboBoxStrings::SetObjects(int index, TObject* value) {
  if (!FCombo->HandleAllocated()) {
    CheckIndex(index, FSaved.Count());
    FSaved.SetObjects(index, value);
    return;
  }
  // CB_ERR here means the index does not exist.
  if (FCombo->Send(CB_SETITEMDATA, WPARAM(index), reinterpret_cast<LPARAM>(value)) == CB_ERR)
    ComboIndexError(u"List", index);
}

int TComboBoxStrings::AddObject(StringView s, TObject* obj) {
  String text(s);
  if (FCombo->HandleAllocated()) {
    // CB_ADDSTRING returns where the row landed, which under CBS_SORT need not be the end; the
    // data is set at that index.
    LRESULT r = FCombo->Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    if (r < 0) throw EOutOfResources(u"Combo box '" + FCombo->Name() + u"': the item could not be added");
    FCombo->Send(CB_SETITEMDATA, WPARAM(r), reinterpret_cast<LPARAM>(obj));
    return int(r);
  }
  int index = FSaved.Count();
  // Without a window, a sorted list is kept sorted by hand: adding "b" to saved {"a", "c"} inserts
  // at 1. An equal string goes after its equals, because only a smaller comparison stops the scan.
  if (FCombo->Sorted())
    for (int i = 0; i < FSaved.Count(); ++i)
      if (CompareStrings(text, FSaved.Strings(i)) < 0) {
        index = i;
        break;
      }
  FSaved.InsertObject(index, text, obj);
  return index;
}

void TComboBoxStrings::InsertObject(int index, StringView s, TObject* obj) {
  // Count itself is a valid index here, and inserting there appends.
  if (index < 0 || index > Count()) ComboIndexError(u"List", index);
  String text(s);
  if (!FCombo->HandleAllocated()) {
    FSaved.InsertObject(index, text, obj);
    return;
  }
  LRESULT r = FCombo->Send(CB_INSERTSTRING, WPARAM(index), reinterpret_cast<LPARAM>(text.c_str()));
  if (r < 0) throw EOutOfResources(u"Combo box '" + FCombo->Name() + u"': the item could not be inserted");
  // The data is set at the requested index, where CB_INSERTSTRING placed the row.
  FCombo->Send(CB_SETITEMDATA, WPARAM(index), reinterpret_cast<LPARAM>(obj));
}

void TComboBoxStrings::Delete(int index) {
  CheckIndex(index, Count());
  if (FCombo->HandleAllocated()) FCombo->Send(CB_DELETESTRING, WPARAM(index));
  else FSaved.Delete(index);
}

void TComboBoxStrings::Clear() {
  if (FCombo->HandleAllocated()) FCombo->Send(CB_RESETCONTENT);
  else FSaved.Clear();
}

int TComboBoxStrings::IndexOf(StringView s) const {
  if (!FCombo->HandleAllocated()) return FSaved.IndexOf(s);
  String text(s);
  // WPARAM(-1) searches the whole list from the start; no match gives -1.
  LRESULT r = FCombo->Send(CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(text.c_str()));
  return r < 0 ? -1 : int(r);
}

void TComboBoxStrings::SetUpdateState(bool updating) {
  // Redraw is off while an update is open, so many changes repaint once; without a window there is
  // nothing to do.
  if (FCombo->HandleAllocated()) FCombo->Send(WM_SETREDRAW, updating ? 0 : 1);
}

// ---- TCustomComboBox ----------------------------------------------------------------------------

const TClass TCustomComboBox::Class =
    TClass::Define<TCustomComboBox, TWinControl>(u"TCustomComboBox", [](auto& c) {
      c.Property(u"Style", &TCustomComboBox::Style, &TCustomComboBox::SetStyle).Default(csDropDown);
      c.Property(u"DropDownCount", &TCustomComboBox::DropDownCount, &TCustomComboBox::SetDropDownCount)
          .Default(8);
      c.Property(u"ItemHeight", &TCustomComboBox::ItemHeight, &TCustomComboBox::SetItemHeight).Default(16);
      c.Property(u"MaxLength", &TCustomComboBox::MaxLength, &TCustomComboBox::SetMaxLength).Default(0);
      c.Property(u"Sorted", &TCustomComboBox::Sorted, &TCustomComboBox::SetSorted).Default(false);
      c.Property(u"Items", &TCustomComboBox::Items, &TCustomComboBox::SetItems);
      // After Items, so that a stored description selects among the stored items.
      c.Property(u"ItemIndex", &TCustomComboBox::ItemIndex, &TCustomComboBox::SetItemIndex).Default(-1);
      c.Property(u"OnChange", &TCustomComboBox::FOnChange);
      c.Property(u"OnSelect", &TCustomComboBox::FOnSelect);
      c.Property(u"OnDropDown", &TCustomComboBox::FOnDropDown);
      c.Property(u"OnCloseUp", &TCustomComboBox::FOnCloseUp);
      c.Property(u"OnDrawItem", &TCustomComboBox::FOnDrawItem);
      c.Property(u"OnMeasureItem", &TCustomComboBox::FOnMeasureItem);
      c.Property(u"Text", [](const TCustomComboBox& t) { return t.Text(); },
                 [](TCustomComboBox& t, const String& v) { t.SetText(v); });
      c.Inherited(u"TabStop").Default(true);
      c.Inherited(u"ParentColor").Default(false);
    });

const TClass TComboBox::Class = TClass::Define<TComboBox, TCustomComboBox>(u"TComboBox");

TCustomComboBox::TCustomComboBox(TComponent* owner)
    : TWinControl(owner),
      FItems(std::make_unique<TComboBoxStrings>(this)),
      FCanvas(std::make_unique<TCanvas>()) {
  FControlStyle = TControlStyle{csSetCaption, csOpaque, csDoubleClicks};
  FWidth = 145;
  FHeight = 21;
  FTabStop = true;
  FParentColor = false;
  FColor = clWindow;
  FBrush->SetColor(FColor);
}

TCustomComboBox::~TCustomComboBox() = default;

LRESULT TCustomComboBox::Send(UINT msg, WPARAM wp, LPARAM lp) const {
  return SendMessageW(HandleIfAllocated(), msg, wp, lp);
}

void TCustomComboBox::CreateParams(TCreateParams& p) {
  TWinControl::CreateParams(p);
  CreateSubClass(p, u"COMBOBOX");
  // CBS_HASSTRINGS keeps the text in the window for the owner-drawn styles too, so the strings are
  // read back the same way for every style.
  p.Style |= WS_VSCROLL | CBS_AUTOHSCROLL | CBS_HASSTRINGS;
  switch (FStyle) {
    case csDropDown: p.Style |= CBS_DROPDOWN; break;
    case csSimple: p.Style |= CBS_SIMPLE; break;
    case csDropDownList: p.Style |= CBS_DROPDOWNLIST; break;
    // Both owner-drawn styles are list-only; the field shows whatever DrawItem draws for it.
    case csOwnerDrawFixed: p.Style |= CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED; break;
    case csOwnerDrawVariable: p.Style |= CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE; break;
  }
  if (FSorted) p.Style |= CBS_SORT;
}

void TCustomComboBox::CreateWnd() {
  String text = FText;
  TWinControl::CreateWnd();
  Send(CB_SETMINVISIBLE, WPARAM(FDropDownCount));
  if (FMaxLength > 0) Send(CB_LIMITTEXT, WPARAM(FMaxLength));
  if (OwnerDrawn()) {
    // The window measures its field and items while it is created, before it is known as
    // this control's: the heights are given again now.
    int field = FItemHeight;
    // -1 addresses the selection field and 0 the list items.
    Send(CB_SETITEMHEIGHT, WPARAM(-1), field);
    Send(CB_SETITEMHEIGHT, 0, FItemHeight);
  }
  TStringList& saved = FItems->FSaved;
  Send(WM_SETREDRAW, 0);
  for (int i = 0; i < saved.Count(); ++i) {
    String item = saved.Strings(i);
    // The saved items are added back in order; under CBS_SORT the window places each one itself.
    LRESULT at = Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    if (at >= 0) Send(CB_SETITEMDATA, WPARAM(at), reinterpret_cast<LPARAM>(saved.Objects(i)));
  }
  // FSaved is emptied because Count and Strings now read the window.
  saved.Clear();
  Send(WM_SETREDRAW, 1);
  int index = FSaveItemIndex;
  FSaveItemIndex = -1;
  // A saved index that still names an item is selected; otherwise the saved text is restored, but
  // only for the two styles with an edit field.
  if (index >= 0 && index < FItems->Count()) Send(CB_SETCURSEL, WPARAM(index));
  else if (!text.empty() && (FStyle == csDropDown || FStyle == csSimple)) SetWindowText(Handle(), text);
}

void TCustomComboBox::DestroyWnd() {
  if (HandleAllocated()) {
    TStringList& saved = FItems->FSaved;
    saved.Clear();
    int n = FItems->Count();
    // The items are copied out while the window still answers, because FItems reads the window
    // until it is gone.
    for (int i = 0; i < n; ++i) saved.AddObject(FItems->Strings(i), FItems->Objects(i));
    FSaveItemIndex = ItemIndex();
    FText = GetText();
  }
  TWinControl::DestroyWnd();
}

int TCustomComboBox::ItemIndex() const {
  if (!HandleAllocated()) return FSaveItemIndex;
  LRESULT r = Send(CB_GETCURSEL);
  return r < 0 ? -1 : int(r);
}

void TCustomComboBox::CheckItemIndex(int index) const {
  if (index < 0 || index >= FItems->Count()) ComboIndexError(u"Item", index);
}

void TCustomComboBox::SetItemIndex(int v) {
  // While loading without a window, the index is kept unchecked; CreateWnd later ignores it if it
  // is out of range.
  if (ComponentState().Contains(csLoading) && !HandleAllocated()) {
    FSaveItemIndex = v;
    return;
  }
  // Otherwise, any value other than -1 must name an item, or EListError is thrown.
  if (v != -1) CheckItemIndex(v);
  if (!HandleAllocated()) {
    FSaveItemIndex = v;
    // The text follows the choice, so it is what the edit shows if the index cannot be applied
    // later.
    FText = v >= 0 ? FItems->Strings(v) : String();
    return;
  }
  if (ItemIndex() != v) Send(CB_SETCURSEL, WPARAM(v));
}

void TCustomComboBox::SetStyle(TComboBoxStyle v) {
  if (v == FStyle) return;
  FStyle = v;
  RecreateWnd();
}

void TCustomComboBox::SetDropDownCount(int v) {
  v = std::max(v, 1);  // at least one row shows
  FDropDownCount = v;
  if (HandleAllocated()) Send(CB_SETMINVISIBLE, WPARAM(v));
}

bool TCustomComboBox::DroppedDown() const { return HandleAllocated() && Send(CB_GETDROPPEDSTATE) != 0; }

void TCustomComboBox::SetDroppedDown(bool v) {
  if (v == DroppedDown()) return;
  SendMessageW(Handle(), CB_SHOWDROPDOWN, WPARAM(v), 0);
}

int TCustomComboBox::ItemHeight() const {
  // A standard combo box reports its own item height; the owner-drawn styles use the stored value,
  // which is what the window was given.
  if (HandleAllocated() && !OwnerDrawn()) return int(Send(CB_GETITEMHEIGHT, 0));
  return FItemHeight;
}

void TCustomComboBox::SetItemHeight(int v) {
  v = std::max(v, 1);  // an item is at least one pixel high
  FItemHeight = v;
  if (HandleAllocated() && OwnerDrawn()) {
    Send(CB_SETITEMHEIGHT, WPARAM(-1), v);
    Send(CB_SETITEMHEIGHT, 0, v);
  }
}

void TCustomComboBox::SetSorted(bool v) {
  if (v == FSorted) return;
  FSorted = v;
  if (!HandleAllocated()) {
    // Without a window, the saved list is sorted at once; turning sorting off leaves the order as
    // it is.
    if (v) FItems->FSaved.Sort();
    return;
  }
  // With a window, the style changes through a recreate: DestroyWnd saves the items and CreateWnd
  // adds them back under CBS_SORT.
  RecreateWnd();
}

void TCustomComboBox::SetMaxLength(int v) {
  FMaxLength = std::max(0, v);
  if (HandleAllocated()) Send(CB_LIMITTEXT, WPARAM(FMaxLength));
}

void TCustomComboBox::Clear() {
  FItems->Clear();
  SetText(u"");
}

void TCustomComboBox::ChangeScale(int M, int D, bool isDpiChange) {
  // The height is read before the base call: 16 at M 144 and D 96 becomes 24. Equal or
  // non-positive factors leave it alone.
  int height = FItemHeight;
  TWinControl::ChangeScale(M, D, isDpiChange);
  if (M != D && M > 0 && D > 0) SetItemHeight(std::max(1, MulDiv(height, M, D)));
}

void TCustomComboBox::Change() { FOnChange(this); }
void TCustomComboBox::Select() {
  if (FOnSelect) FOnSelect(this);
  else Change();
}
void TCustomComboBox::DropDown() { FOnDropDown(this); }
void TCustomComboBox::CloseUp() { FOnCloseUp(this); }

void TCustomComboBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
  if (FOnDrawItem) {
    FOnDrawItem(this, index, rect, state);
    return;
  }
  // By default the background is filled with the canvas brush, even for index -1 (an empty field).
  // The text is then drawn transparent, vertically centred and 2 scaled pixels in, with & shown as
  // is.
  FCanvas->FillRect(rect);
  if (index < 0 || index >= FItems->Count()) return;
  TRect r = rect;
  r.Left += ScaleValue(2);
  HDC dc = FCanvas->Handle();
  SetBkMode(dc, TRANSPARENT);
  DrawTextW(dc, FItems->Strings(index), &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void TCustomComboBox::MeasureItem(int index, int& height) {
  if (FOnMeasureItem) FOnMeasureItem(this, index, height);
}

void TCustomComboBox::CNDrawItem(TMessage& m) {
  auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(m.LParam);
  // 1 reports the item as drawn even when nothing is painted.
  m.Result = 1;
  if (!d || d->rcItem.IsEmpty()) return;
  TOwnerDrawState state = OwnerDrawStateOf(d->itemState);
  // ODS_COMBOBOXEDIT marks the selection field rather than a list row.
  if (d->itemState & ODS_COMBOBOXEDIT) state.Include(odComboBoxEdit);
  TCanvasBinding binding(FCanvas.get(), d->hDC);
  FCanvas->Font()->SetPixelsPerInch(CurrentPPI());
  FCanvas->Font()->Assign(Font());
  FCanvas->Brush()->Assign(Brush());
  // The colours the window set on the DC (WM_CTLCOLOREDIT for the field, WM_CTLCOLORLISTBOX
  // for the list), which a style hook may answer: a dark style's field is not white.
  FCanvas->Brush()->SetColor(TColor(GetBkColor(d->hDC)));
  FCanvas->Font()->SetColor(TColor(GetTextColor(d->hDC)));
  if (state.Contains(odSelected)) {
    // Selected rows use the highlight colours for combo items instead of the DC's colours.
    TItemColors high = SelectedItemColors(Handle(), TItemKind::ComboItem);
    FCanvas->Brush()->SetColor(TColor(high.Back));
    FCanvas->Font()->SetColor(TColor(high.Text));
  }
  DrawItem(int(d->itemID), d->rcItem, state);
  // The focus rectangle is drawn after the item so the item does not paint over it.
  if (state.Contains(odFocused)) DrawFocusRect(d->hDC, &d->rcItem);
}

void TCustomComboBox::CNCommand(TMessage& m) {
  m.Result = 0;
  switch (HIWORD(DWORD(m.WParam))) {
    case CBN_SELCHANGE:
      Click();
      Select();
      break;
    case CBN_EDITCHANGE: Change(); break;
    case CBN_DROPDOWN: DropDown(); break;
    case CBN_CLOSEUP: CloseUp(); break;
    case CBN_DBLCLK: DblClick(); break;
    default: break;
  }
}

void TCustomComboBox::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case CN_COMMAND: CNCommand(m); return;
    case CN_DRAWITEM: CNDrawItem(m); return;
    case CN_MEASUREITEM: {
      auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(m.LParam);
      if (!mi) return;
      int height = FItemHeight;
      // The field arrives with itemID -1 and keeps FItemHeight; only list rows of the variable
      // style ask OnMeasureItem, starting from FItemHeight.
      if (FStyle == csOwnerDrawVariable && int(mi->itemID) >= 0) MeasureItem(int(mi->itemID), height);
      // A handler's 0 or negative height becomes 1.
      mi->itemHeight = UINT(std::max(1, height));
      m.Result = 1;
      return;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC: {
      // The combo's edit and list take the combo's colours (or its style hook's).
      COMBOBOXINFO info;
      HWND from = reinterpret_cast<HWND>(m.LParam);
      // The list and the edit are reflected to this control; the from != Handle() test keeps the
      // combo's own message for the base dispatch in case hwndItem names the combo itself.
      if (GetComboBoxInfo(Handle(), &info) && from && (from == info.hwndList || (from == info.hwndItem && from != Handle()))) {
        m.Result = Perform(CN_BASE + m.Msg, m.WParam, m.LParam);
        return;
      }
      TWinControl::Dispatch(m);
      return;
    }
    default: TWinControl::Dispatch(m); return;
  }
}

void RegisterComboBoxClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    // call_once registers the class a single time; the base control classes are registered first.
    RegisterControlClasses();
    RegisterClasses({&TComboBox::Class});
  });
}

}  // namespace vcl
