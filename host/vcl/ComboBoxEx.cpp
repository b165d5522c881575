// The extended combo box wrappers: TComboExItem / TComboExItems and TCustomComboBoxEx /
// TComboBoxEx over "ComboBoxEx32".
#include "host/vcl/ComboBoxEx.h"

#include <algorithm>
#include <mutex>

#include "host/classes/TypInfo.h"
#include "host/graphics/ImgList.h"
#include "host/vcl/ControlMessages.h"
#include "host/win/ctl/ComboBoxEx.h"

namespace vcl {

// ---- TComboExItem -------------------------------------------------------------------------------

const TClass TComboExItem::Class = TClass::Define<TComboExItem, TCollectionItem>(u"TComboExItem", [](auto& c) {
  using T = TComboExItem;
  // Each setter ignores a value equal to the current one; otherwise it reports the item as
  // changed.
  c.Property(u"Caption", &T::Caption, &T::SetCaption);
  c.Property(u"ImageIndex", &T::ImageIndex, &T::SetImageIndex).Default(-1);
  c.Property(u"SelectedImageIndex", &T::SelectedImageIndex, &T::SetSelectedImageIndex).Default(-1);
  c.Property(u"OverlayImageIndex", &T::OverlayImageIndex, &T::SetOverlayImageIndex).Default(-1);
  c.Property(u"Indent", &T::Indent, &T::SetIndent).Default(0);
});

void TComboExItem::SetCaption(StringView v) {
  if (v == FCaption) return;
  FCaption = String(v);
  Changed(false);
}

// This is shared by the three image setters: -7 is stored as -1, and a value equal to the field
// does nothing.
void TComboExItem::SetImageField(int& field, int v) {
  v = std::max(v, -1);  // every negative index means "none"
  if (v == field) return;
  field = v;
  Changed(false);
}

void TComboExItem::SetImageIndex(int v) { SetImageField(FImageIndex, v); }
void TComboExItem::SetSelectedImageIndex(int v) { SetImageField(FSelectedImageIndex, v); }
void TComboExItem::SetOverlayImageIndex(int v) { SetImageField(FOverlayImageIndex, v); }

void TComboExItem::SetIndent(int v) {
  // A value of 300 becomes MaxIndent (255), and -4 becomes 0.
  v = std::clamp(v, 0, MaxIndent);
  if (v == FIndent) return;
  FIndent = v;
  Changed(false);
}

void TComboExItem::Assign(TPersistent* source) {
  // Every field is copied, Data included, and then a single change is reported; any other kind of
  // source goes to the base class.
  if (auto* p = dynamic_cast<TComboExItem*>(source)) {
    FCaption = p->FCaption;
    FImageIndex = p->FImageIndex;
    FSelectedImageIndex = p->FSelectedImageIndex;
    FOverlayImageIndex = p->FOverlayImageIndex;
    FIndent = p->FIndent;
    FData = p->FData;
    Changed(false);
    return;
  }
  TCollectionItem::Assign(source);
}

// An item without a caption falls back to the collection's default name.
String TComboExItem::DisplayName() const { return FCaption.empty() ? TCollectionItem::DisplayName() : FCaption; }

// ---- TComboExItems ------------------------------------------------------------------------------

const TClass TComboExItems::Class = TClass::Define<TComboExItems, TCollection>(u"TComboExItems");

TComboExItems::TComboExItems(TCustomComboBoxEx* combo) : TCollection(&TComboExItem::Class), FCombo(combo) {}

TPersistent* TComboExItems::GetOwner() const { return FCombo; }

TComboExItem* TComboExItems::AddItem(StringView caption, int imageIndex, int selectedImageIndex,
                                     int overlayImageIndex, int indent, void* data) {
  // While the update is open, Notify returns at once, so the window never receives a half-filled
  // item.
  BeginUpdate();
  TComboExItem* item = nullptr;
  {
    // One window insertion for the finished item: the update is closed without a rebuild.
    item = Add();
    item->SetCaption(caption);
    item->SetImageIndex(imageIndex);
    item->SetSelectedImageIndex(selectedImageIndex);
    item->SetOverlayImageIndex(overlayImageIndex);
    item->SetIndent(indent);
    item->SetData(data);
  }
  // While other updates are open the last EndUpdate rebuilds the window's items anyway.
  const bool alone = UpdateCount() == 1 && FCombo->HandleAllocated();
  if (alone) {
    // This flag tells the Update that EndUpdate triggers that the window is already current, so it
    // skips the rebuild.
    FInWindow = true;
    FCombo->InsertWindowItem(item->Index());
  }
  EndUpdate();
  return item;
}

void TComboExItems::Notify(TCollectionItem* item, TCollectionNotification action) {
  // Every removal extracts the item (Delete announces cnDeleting first): one window deletion.
  if (action == cnDeleting || UpdateCount() > 0 || !FCombo->HandleAllocated()) return;
  if (action == cnAdded) FCombo->InsertWindowItem(item->Index());
  else FCombo->Send(CB_DELETESTRING, WPARAM(item->Index()));
  // This lets the next whole-collection Update skip the full rebuild.
  FInWindow = true;
}

void TComboExItems::Update(TCollectionItem* item) {
  if (!FCombo->HandleAllocated()) return;
  // A single changed item has all of its fields rewritten in place.
  if (item) {
    FCombo->WriteWindowItem(item->Index(), CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_OVERLAY |
                                               CBEIF_INDENT | CBEIF_LPARAM);
    return;
  }
  // A whole-collection update that comes right after a direct insertion or deletion has already
  // been applied; the flag is cleared so that a later one rebuilds.
  if (FInWindow) {
    FInWindow = false;
    return;
  }
  FCombo->RebuildWindowItems();
}

// ---- TCustomComboBoxEx --------------------------------------------------------------------------

const TClass TCustomComboBoxEx::Class =
    TClass::Define<TCustomComboBoxEx, TWinControl>(u"TCustomComboBoxEx", [](auto& c) {
      using T = TCustomComboBoxEx;
      c.Property(u"Style", &T::Style, &T::SetStyle).Default(csExDropDown);
      c.Property(u"StyleEx", &T::StyleEx, &T::SetStyleEx).Default(TComboBoxExStyles{});
      c.Property(u"Images", &T::Images, &T::SetImages);
      c.Property(u"DropDownCount", &T::DropDownCount, &T::SetDropDownCount).Default(8);
      c.Property(u"ItemsEx", &T::ItemsEx, &T::SetItemsEx);
      // After ItemsEx, so that a stored description selects among the stored items.
      c.Property(u"ItemIndex", &T::ItemIndex, &T::SetItemIndex).Default(-1);
      c.Property(u"OnChange", &T::FOnChange);
      c.Property(u"OnSelect", &T::FOnSelect);
      c.Property(u"OnDropDown", &T::FOnDropDown);
      c.Property(u"OnCloseUp", &T::FOnCloseUp);
      c.Property(u"OnBeginEdit", &T::FOnBeginEdit);
      c.Property(u"OnEndEdit", &T::FOnEndEdit);
      // Text goes through the control's own getter and setter, not through a field.
      c.Property(u"Text", [](const T& t) { return t.Text(); }, [](T& t, const String& v) { t.SetText(v); });
      c.Inherited(u"TabStop").Default(true);
      c.Inherited(u"ParentColor").Default(false);
    });

const TClass TComboBoxEx::Class = TClass::Define<TComboBoxEx, TCustomComboBoxEx>(u"TComboBoxEx");

TCustomComboBoxEx::TCustomComboBoxEx(TComponent* owner)
    : TWinControl(owner),
      FItemsEx(std::make_unique<TComboExItems>(this)),
      FImageChangeLink(std::make_unique<TChangeLink>()) {
  FControlStyle = TControlStyle{csSetCaption, csOpaque, csDoubleClicks};
  FWidth = 145;
  FHeight = 22;
  FTabStop = true;
  FParentColor = false;
  FColor = clWindow;
  FBrush->SetColor(FColor);
  // The link routes changes made to the image list to ImageListChange, which pushes the list to
  // the window again.
  FImageChangeLink->SetOnChange(TNotifyEvent(this, &TCustomComboBoxEx::ImageListChange));
}

TCustomComboBoxEx::~TCustomComboBoxEx() {
  // The link must be unregistered, or the image list would keep calling a link owned by a
  // destroyed control.
  if (FImages) FImages->UnRegisterChanges(FImageChangeLink.get());
}

LRESULT TCustomComboBoxEx::Send(UINT msg, WPARAM wp, LPARAM lp) const {
  return SendMessageW(HandleIfAllocated(), msg, wp, lp);
}

HWND TCustomComboBoxEx::ComboHandle() const {
  // Returns nullptr without a window rather than creating one.
  return HandleAllocated() ? reinterpret_cast<HWND>(Send(CBEM_GETCOMBOCONTROL)) : nullptr;
}

HWND TCustomComboBoxEx::EditHandle() const {
  return HandleAllocated() ? reinterpret_cast<HWND>(Send(CBEM_GETEDITCONTROL)) : nullptr;
}

void TCustomComboBoxEx::CreateParams(TCreateParams& p) {
  TWinControl::CreateParams(p);
  CreateSubClass(p, u"ComboBoxEx32");
  p.Style |= CBS_AUTOHSCROLL;
  switch (FStyle) {
    case csExDropDown: p.Style |= CBS_DROPDOWN; break;
    case csExSimple: p.Style |= CBS_SIMPLE; break;
    case csExDropDownList: p.Style |= CBS_DROPDOWNLIST; break;
  }
}

namespace {

// Each member of the set is mapped to its native extended-style bit; an empty set gives 0.
DWORD NativeExStyle(TComboBoxExStyles s) {
  DWORD r = 0;
  if (s.Contains(csExCaseSensitive)) r |= CBES_EX_CASESENSITIVE;
  if (s.Contains(csExNoEditImage)) r |= CBES_EX_NOEDITIMAGE;
  if (s.Contains(csExNoEditImageIndent)) r |= CBES_EX_NOEDITIMAGEINDENT;
  if (s.Contains(csExNoSizeLimit)) r |= CBES_EX_NOSIZELIMIT;
  if (s.Contains(csExPathWordBreakProc)) r |= CBES_EX_PATHWORDBREAKPROC;
  return r;
}

}  // namespace

void TCustomComboBoxEx::CreateWnd() {
  // The text and pending index are copied before the window exists; one of them is restored at the
  // end.
  const String text = FText;
  const int index = FPendingIndex;
  TWinControl::CreateWnd();
  Send(CB_SETMINVISIBLE, WPARAM(FDropDownCount));
  Send(CBEM_SETEXTENDEDSTYLE, 0, LPARAM(NativeExStyle(FStyleEx)));
  UpdateImageList();
  // ItemIndex now reads the new window, which has no selection, so the rebuild selects nothing;
  // the stored index is applied below.
  RebuildWindowItems();
  FPendingIndex = -1;
  // A stored index wins over text when it names an existing item: index 7 with three items falls
  // through to the text. The list-only style gets no text back because its field cannot hold free
  // text.
  if (index >= 0 && index < FItemsEx->Count()) Send(CB_SETCURSEL, WPARAM(index));
  else if (!text.empty() && FStyle != csExDropDownList) SetWindowText(Handle(), text);
}

void TCustomComboBoxEx::DestroyWnd() {
  if (HandleAllocated()) {
    // Selection and text are saved while the window can still answer, so a recreate keeps both.
    FPendingIndex = ItemIndex();
    FText = GetText();
  }
  TWinControl::DestroyWnd();
}

void TCustomComboBoxEx::InsertWindowItem(int index) {
  COMBOBOXEXITEMW it;
  it.mask = CBEIF_TEXT;
  it.iItem = index;
  it.pszText = const_cast<Char*>(u"");
  // A text-only row is inserted first and then WriteWindowItem fills in every field; a negative
  // result means no row was inserted, and nothing is written.
  if (Send(CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&it)) < 0) return;
  WriteWindowItem(index, CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_OVERLAY | CBEIF_INDENT | CBEIF_LPARAM);
}

void TCustomComboBoxEx::WriteWindowItem(int index, unsigned mask) {
  // A missing window or an out-of-range index is ignored.
  if (!HandleAllocated() || index < 0 || index >= FItemsEx->Count()) return;
  TComboExItem* item = FItemsEx->Items(index);
  // Negative indexes draw no image (rather than asking for one); the selected item shows its
  // image unless it has one of its own.
  auto image = [](int i) { return i >= 0 ? i : I_IMAGENONE; };
  String caption = item->Caption();
  COMBOBOXEXITEMW it;
  it.mask = mask;
  it.iItem = index;
  // caption outlives the send, which keeps pszText valid while the window reads it.
  it.pszText = caption.data();
  it.iImage = image(item->ImageIndex());
  // ImageIndex 3 with SelectedImageIndex -1 gives 3 for both; with SelectedImageIndex 5, the
  // selected row shows 5.
  it.iSelectedImage = image(item->SelectedImageIndex() >= 0 ? item->SelectedImageIndex() : item->ImageIndex());
  // The native overlay index is one-based with 0 for none, so -1 becomes 0 and overlay 2 becomes
  // 3.
  it.iOverlay = item->OverlayImageIndex() + 1;
  it.iIndent = item->Indent();
  it.lParam = reinterpret_cast<LPARAM>(item->Data());
  Send(CBEM_SETITEMW, 0, reinterpret_cast<LPARAM>(&it));
}

void TCustomComboBoxEx::RebuildWindowItems() {
  if (!HandleAllocated()) return;
  const int index = ItemIndex();
  // Redraw is turned off during the refill so the list does not repaint once per row.
  Send(WM_SETREDRAW, 0);
  Send(CB_RESETCONTENT);
  for (int i = 0; i < FItemsEx->Count(); ++i) InsertWindowItem(i);
  // The old selection is restored only if that index still exists: index 4 with three items leaves
  // nothing selected.
  if (index >= 0 && index < FItemsEx->Count()) Send(CB_SETCURSEL, WPARAM(index));
  Send(WM_SETREDRAW, 1);
  // Painting was suppressed, so the control and its inner combo are invalidated explicitly.
  Invalidate();
  if (HWND inner = ComboHandle()) InvalidateRect(inner, nullptr, false);
}

int TCustomComboBoxEx::ItemIndex() const {
  if (!HandleAllocated()) return FPendingIndex;
  LRESULT r = Send(CB_GETCURSEL);
  // CB_ERR is negative and means there is no selection; it becomes -1.
  return r < 0 ? -1 : int(r);
}

void TCustomComboBoxEx::SetItemIndex(int v) {
  if (!HandleAllocated()) {
    // Checked against the items when the window is made: a stored index may come before them.
    FPendingIndex = std::max(v, -1);
    return;
  }
  // With a window, values outside -1 .. Count - 1 and the current index change nothing.
  if (v < -1 || v >= FItemsEx->Count() || v == ItemIndex()) return;
  Send(CB_SETCURSEL, WPARAM(v));
}

void TCustomComboBoxEx::SetStyle(TComboBoxExStyle v) {
  if (v == FStyle) return;
  FStyle = v;
  RecreateWnd();
}

void TCustomComboBoxEx::SetStyleEx(TComboBoxExStyles v) {
  if (v == FStyleEx) return;
  FStyleEx = v;
  // Extended styles apply to a live window, unlike Style, which needs a recreate.
  if (HandleAllocated()) Send(CBEM_SETEXTENDEDSTYLE, 0, LPARAM(NativeExStyle(v)));
}

void TCustomComboBoxEx::SetDropDownCount(int v) {
  FDropDownCount = std::max(v, 1);
  if (HandleAllocated()) Send(CB_SETMINVISIBLE, WPARAM(FDropDownCount));
}

bool TCustomComboBoxEx::DroppedDown() const { return HandleAllocated() && Send(CB_GETDROPPEDSTATE) != 0; }

void TCustomComboBoxEx::SetDroppedDown(bool v) {
  if (v == DroppedDown()) return;
  SendMessageW(Handle(), CB_SHOWDROPDOWN, WPARAM(v), 0);
}

void TCustomComboBoxEx::SetImages(TCustomImageList* v) {
  // ReplaceImageList returns false when nothing changed; otherwise the new list is passed to the
  // window.
  if (!ReplaceImageList(FImages, v, FImageChangeLink.get(), this)) return;
  UpdateImageList();
}

void TCustomComboBoxEx::UpdateImageList() {
  if (!HandleAllocated()) return;
  Send(CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(FImages ? FImages->Handle() : nullptr));
}

void TCustomComboBoxEx::ImageListChange(TObject*) { UpdateImageList(); }

void TCustomComboBoxEx::Notification(TComponent* component, TOperation operation) {
  TWinControl::Notification(component, operation);
  // The image list is being destroyed: the pointer is dropped and the window is told it has no
  // list.
  if (operation == opRemove && component == FImages) {
    FImages = nullptr;
    UpdateImageList();
  }
}

void TCustomComboBoxEx::Change() { FOnChange(this); }
void TCustomComboBoxEx::Select() {
  // OnSelect replaces OnChange for a selection: only one of the two fires.
  if (FOnSelect) FOnSelect(this);
  else Change();
}
void TCustomComboBoxEx::DropDown() { FOnDropDown(this); }
void TCustomComboBoxEx::CloseUp() { FOnCloseUp(this); }
void TCustomComboBoxEx::BeginEdit() { FOnBeginEdit(this); }
void TCustomComboBoxEx::EndEdit() { FOnEndEdit(this); }

void TCustomComboBoxEx::CNCommand(TMessage& m) {
  m.Result = 0;
  switch (HIWORD(DWORD(m.WParam))) {
    case CBN_SELCHANGE:
      // A list selection fires Click and then Select; typing in the edit fires Change.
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

void TCustomComboBoxEx::CNNotify(TMessage& m) {
  auto* hdr = reinterpret_cast<NMHDR*>(m.LParam);
  m.Result = 0;
  if (!hdr) return;
  if (hdr->code == CBEN_BEGINEDIT) BeginEdit();
  else if (hdr->code == CBEN_ENDEDITW) EndEdit();
}

void TCustomComboBoxEx::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case CN_COMMAND: CNCommand(m); return;
    case CN_NOTIFY: CNNotify(m); return;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC: {
      // The edit, the inner combo and its list take the control's colours (or its style hook's).
      HWND from = reinterpret_cast<HWND>(m.LParam);
      HWND inner = ComboHandle();
      COMBOBOXINFO info;
      const bool list = inner && GetComboBoxInfo(inner, &info) && from == info.hwndList;
      if (from && (from == inner || from == EditHandle() || list)) {
        m.Result = Perform(CN_BASE + m.Msg, m.WParam, m.LParam);
        return;
      }
      TWinControl::Dispatch(m);
      return;
    }
    default: TWinControl::Dispatch(m); return;
  }
}

void RegisterComboBoxExClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    // call_once registers the class a single time; the base control classes are registered first.
    RegisterControlClasses();
    RegisterClasses({&TComboBoxEx::Class});
  });
}

}  // namespace vcl
