// Menu items and menus: the item tree, its system menus, commands and shortcuts, owner drawing,
// menu messages, and the published properties.
#include "host/vcl/Menus.h"

#include <algorithm>
#include <bitset>
#include <map>
#include <unordered_set>

#include "host/classes/TypInfo.h"
#include "host/graphics/Canvas.h"
#include "host/graphics/GraphicsObjects.h"
#include "host/graphics/ImgList.h"
#include "host/rtl/NumFormat.h"
#include "host/vcl/ActnList.h"
#include "host/vcl/Controls.h"
#include "host/vcl/MenuInternal.h"

namespace vcl {

namespace menuimpl {

namespace {

// Addresses of every TMenuItem not yet destroyed. Pointers that come back from the system menu as
// item data are checked against this set before use. The set is allocated once and never freed, so
// item destructors that run during static destruction can still use it.
std::unordered_set<const void*>& LiveItems() {
  static auto* set = new std::unordered_set<const void*>;
  return *set;
}

// Command ids in use; 0 is never given out.
std::bitset<65536>& Commands() {
  // Bit c is set while command id c belongs to an item. NewCommand sets it and the item destructor
  // clears it. Like the live set, it is allocated once and never freed.
  static auto* used = new std::bitset<65536>;
  return *used;
}

// Hands out the next free id in 1..65535, scanning round-robin from just past the last id given,
// so an id freed behind the cursor is taken again only when the scan wraps round to it. With next
// at 65535, k = 0 tests 65535 and k = 1 wraps to 1; after 65535 is given, next becomes 1.
WORD NewCommand() {
  auto& used = Commands();
  static unsigned next = 1;
  for (unsigned k = 0; k < 65535; ++k) {
    unsigned c = (next + k - 1) % 65535 + 1;
    if (!used[c]) {
      used[c] = true;
      next = c % 65535 + 1;
      return WORD(c);
    }
  }
  throw EMenuError("Out of menu command ids: more than 65535 menu items exist");
}

// The hook set by SetMenuHintProc. While it is an empty function, highlighted items send no hint.
TMenuHintProc& HintProc() {
  static TMenuHintProc proc;
  return proc;
}

}  // namespace

// Null is never live. This is called before item data from a message or an image request is cast
// back to a TMenuItem.
bool IsLiveItem(const void* p) { return p && LiveItems().count(p) != 0; }

// One menu font per DPI, built on first request from the system's non-client metrics for that DPI.
// It is never deleted, so the handle returned stays valid for every later caller.
HFONT MenuFont(UINT dpi) {
  static auto* cache = new std::map<UINT, HFONT>;  // process lifetime
  auto it = cache->find(dpi);
  if (it != cache->end()) return it->second;
  NONCLIENTMETRICSW m;
  SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0, dpi);
  HFONT f = CreateFontIndirectW(m.lfMenuFont);
  cache->emplace(dpi, f);
  return f;
}

void ShowHint(TMenuItem* item) {
  if (HintProc()) HintProc()(item);
}

}  // namespace menuimpl

// An empty proc turns menu hints off.
void SetMenuHintProc(TMenuHintProc proc) { menuimpl::HintProc() = std::move(proc); }

// ---- TMenuItem ---------------------------------------------------------------------------------------

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {
  // The id is taken before the item joins the live set and stays fixed for the item's life. It is
  // what WM_COMMAND carries back to DispatchCommand.
  FCommand = menuimpl::NewCommand();
  menuimpl::LiveItems().insert(this);
}

// The order matters. The action link goes first, then the item leaves the live set so later image
// and draw requests ignore it, then it leaves its parent, whose system menu is rebuilt without it.
// Each sub-item's destructor removes it from FItems, so the loop below ends.
TMenuItem::~TMenuItem() {
  SetAction(nullptr);
  menuimpl::LiveItems().erase(this);
  if (FParent) FParent->Remove(this);
  while (!FItems.empty()) delete FItems.back();  // each leaves this item on the way
  if (FHandle) {
    // The sub-menus belong to the sub-items, which are gone: only this menu is left. (A menu
    // still shown is refused by DestroyMenu and left empty, without this item's image source.)
    SetMenuImageSource(FHandle, nullptr);
    while (GetMenuItemCount(FHandle) > 0) RemoveMenu(FHandle, 0, MF_BYPOSITION);
    DestroyMenu(FHandle);
  }
  // The id goes back to the pool last, once no system menu entry of this item carries it.
  menuimpl::Commands()[FCommand] = false;
}

TMenuItem* TMenuItem::Items(int index) const {
  if (index < 0 || index >= Count())
    throw EMenuError(u"Menu index out of range: " + IntToStr(index) + u" in " +
                     (Name().empty() ? String(u"a menu item") : Name()) + u" with " + IntToStr(Count()) +
                     u" sub-items");
  return FItems[size_t(index)];
}

// Walks up from item through FParent. An item counts as its own ancestor, so Insert rejects
// inserting an item into itself with the same test.
bool TMenuItem::IsAncestorOf(const TMenuItem* item) const {
  for (const TMenuItem* p = item; p; p = p->FParent)
    if (p == this) return true;
  return false;
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

void TMenuItem::Add(std::initializer_list<TMenuItem*> items) {
  for (TMenuItem* i : items) Add(i);
}

// All checks run before anything changes, so a failed insert leaves both trees as they were. index
// may equal Count, which appends (Add relies on this). A root item is refused because its FMenu is
// set.
void TMenuItem::Insert(int index, TMenuItem* item) {
  if (!item) throw EMenuError("A menu item to insert is missing");
  auto name = [](const TMenuItem* i) { return i->Name().empty() ? String(u"a menu item") : i->Name(); };
  if (item->FParent) throw EMenuError(u"Menu item " + name(item) + u" is inserted twice");
  if (item->FMenu) throw EMenuError(u"The root items of a menu cannot be inserted into another item");
  if (item->IsAncestorOf(this)) throw EMenuError(u"Menu item " + name(item) + u" cannot be inserted into itself");
  if (index < 0 || index > Count())
    throw EMenuError(u"Menu index out of range: " + IntToStr(index) + u" in " + name(this));
  FItems.insert(FItems.begin() + index, item);
  item->FParent = this;
  // A checked radio item coming in keeps its check and unchecks the checked radio items of its
  // group already there.
  if (item->FChecked && item->FRadioItem) item->TurnSiblingsOff();
  ChildrenChanged();
}

// Items throws for a bad index before the vector is touched. The item is only unlinked: it is not
// freed and keeps its owner.
void TMenuItem::Delete(int index) {
  TMenuItem* item = Items(index);
  FItems.erase(FItems.begin() + index);
  item->FParent = nullptr;
  ChildrenChanged();
}

// Only direct sub-items are looked for; anything else raises EMenuError.
void TMenuItem::Remove(TMenuItem* item) {
  int i = IndexOf(item);
  if (i < 0) throw EMenuError(u"The menu item to remove is not a sub-item of " + (Name().empty() ? String(u"this item") : Name()));
  Delete(i);
}

// Deleting the last item makes its destructor remove it from FItems, so the vector shrinks by one
// each pass until it is empty.
void TMenuItem::Clear() {
  while (!FItems.empty()) delete FItems.back();
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
  auto it = std::find(FItems.begin(), FItems.end(), item);
  return it == FItems.end() ? -1 : int(it - FItems.begin());
}

// Both captions have their '&' markers stripped and are compared ignoring case, so 'E&xit' matches
// 'exit'. Only direct sub-items are searched, and the first match wins.
TMenuItem* TMenuItem::Find(StringView caption) const {
  String want = StripHotkey(caption);
  for (TMenuItem* i : FItems)
    if (detail::SameTextIgnoreCase(StripHotkey(i->FCaption), want)) return i;
  return nullptr;
}

int TMenuItem::MenuIndex() const { return FParent ? FParent->IndexOf(this) : -1; }

// A parentless item is left alone. Out-of-range indexes are clamped: with three siblings, 10 moves
// the item to position 2 and -5 to position 0.
void TMenuItem::SetMenuIndex(int index) {
  if (!FParent) return;
  TMenuItem* p = FParent;
  int cur = p->IndexOf(this);
  index = std::clamp(index, 0, p->Count() - 1);
  if (cur == index) return;
  p->FItems.erase(p->FItems.begin() + cur);
  p->FItems.insert(p->FItems.begin() + index, this);
  p->ChildrenChanged();
}

// Only a root item has FMenu, so an item in a tree not attached to a menu gives nullptr.
TMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* i = this;
  while (i->FParent) i = i->FParent;
  return i->FMenu;
}

// Example: the merged items have groups 1 and 3, and the own items have groups 0, 1, 2 and 5. From
// the back: 5 finds no entry of group 5 or more and goes last; 2 goes before the merged 3; 1 is
// dropped because the merged menu has group 1; 0 goes before the merged 1. The result is 0, 1m, 2,
// 3m, 5.
std::vector<TMenuItem*> TMenuItem::MergedItems() const {
  if (!FMerged) return FItems;
  std::vector<TMenuItem*> list = FMerged->FItems;
  auto taken = [&](int group) {
    return std::any_of(FMerged->FItems.begin(), FMerged->FItems.end(),
                       [group](const TMenuItem* i) { return i->FGroupIndex == group; });
  };
  // From the last own item to the first, so that own items of one group keep their order.
  for (auto it = FItems.rbegin(); it != FItems.rend(); ++it) {
    TMenuItem* own = *it;
    if (taken(own->FGroupIndex)) continue;
    auto at = std::find_if(list.begin(), list.end(), [own](const TMenuItem* i) { return i->FGroupIndex >= own->FGroupIndex; });
    list.insert(at, own);
  }
  return list;
}

// ---- properties ----

void TMenuItem::SetCaption(StringView v) {
  // The rebuild flag passed on to OnChange is true only when the item turns into a separator or
  // back.
  if (FCaption == v) return;
  bool wasLine = IsLine();
  FCaption = String(v);
  MenuChanged(wasLine != IsLine());
}

// Siblings are unchecked directly, not through SetChecked, so no chain of TurnSiblingsOff calls
// starts. Only checked radio items with the same parent and GroupIndex are touched, and each one's
// MenuChanged runs.
void TMenuItem::TurnSiblingsOff() {
  if (!FParent) return;
  for (TMenuItem* s : FParent->FItems)
    if (s != this && s->FRadioItem && s->FGroupIndex == FGroupIndex && s->FChecked) {
      s->FChecked = false;
      s->MenuChanged(false);
    }
}

void TMenuItem::SetChecked(bool v) {
  if (FChecked == v) return;
  FChecked = v;
  if (v && FRadioItem) TurnSiblingsOff();
  MenuChanged(false);
}

// A checked item that becomes a radio item takes over the check in its group.
void TMenuItem::SetRadioItem(bool v) {
  if (FRadioItem == v) return;
  FRadioItem = v;
  if (FChecked && FRadioItem) TurnSiblingsOff();
  MenuChanged(false);
}

// A checked radio item moved into another group unchecks the radio items of that new group.
void TMenuItem::SetGroupIndex(int v) {
  if (FGroupIndex == v) return;
  FGroupIndex = v;
  if (FChecked && FRadioItem) TurnSiblingsOff();
  MenuChanged(false);
}

void TMenuItem::SetEnabled(bool v) {
  if (FEnabled == v) return;
  FEnabled = v;
  MenuChanged(false);
}

void TMenuItem::SetVisible(bool v) {
  if (FVisible == v) return;
  FVisible = v;
  // Showing or hiding adds or removes an entry, hence the rebuild flag.
  MenuChanged(true);
}

void TMenuItem::SetDefault(bool v) {
  if (FDefault == v) return;
  FDefault = v;
  // Only turning Default on clears the other defaults; turning it off touches no sibling.
  if (v && FParent)
    for (TMenuItem* s : FParent->FItems)
      if (s != this && s->FDefault) {
        s->FDefault = false;
        s->MenuChanged(false);
      }
  MenuChanged(false);
}

void TMenuItem::SetImageIndex(int v) {
  if (FImageIndex == v) return;
  FImageIndex = v;
  MenuChanged(false);
}

void TMenuItem::SetShortCut(TShortCut v) {
  if (FShortCut == v) return;
  FShortCut = v;
  MenuChanged(false);
}

// ---- changes and the system menu ----

void TMenuItem::MenuChanged(bool rebuild) {
  // Changes during streaming or destruction are dropped; Loaded brings the menus up to date
  // afterwards. The parent's system menu is rebuilt whole, because this item's entry lives there.
  if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) return;
  if (FParent && FParent->FHandle) FParent->RebuildHandle();
  if (TMenu* m = GetParentMenu()) m->MenuChanged(this, rebuild);
}

void TMenuItem::ChildrenChanged() {
  if (ComponentState().Contains(csDestroying)) return;
  // This item's own system menu lists the sub-items, so it is rebuilt from scratch.
  if (FHandle && !ComponentState().Contains(csLoading)) RebuildHandle();
  // An item that gains or loses its first sub-item changes its parent's entry as well.
  if (FParent && FParent->FHandle && !ComponentState().Contains(csLoading)) FParent->RebuildHandle();
  // OnChange hears of the change with rebuild set, though not while loading.
  if (ComponentState().Contains(csLoading)) return;
  if (TMenu* m = GetParentMenu()) m->MenuChanged(this, true);
}

HMENU TMenuItem::Handle() {
  // The handle is a menu bar only for the root of a menu whose IsBar is set. A handle made as the
  // other kind, for instance after SetBar changed, is emptied and destroyed, then made again.
  // Removing its entries first keeps the sub-items' sub-menus alive, since DestroyMenu would
  // destroy them too.
  bool bar = !FParent && FMenu && FMenu->IsBar();
  if (FHandle && bar != FBar) {
    SetMenuImageSource(FHandle, nullptr);
    while (GetMenuItemCount(FHandle) > 0) RemoveMenu(FHandle, 0, MF_BYPOSITION);
    DestroyMenu(FHandle);
    FHandle = nullptr;
  }
  if (!FHandle) {
    FBar = bar;
    FHandle = bar ? CreateMenu() : CreatePopupMenu();
    // The images come from the menu's list, by the items' current ImageIndex.
    SetMenuImageSource(FHandle, [this](HMENU, UINT, ULONG_PTR data) {
      TMenuItemImage r;
      // The item data is the TMenuItem pointer RebuildHandle stored. It is used only while still
      // live and a child of this item or of the merged root; otherwise the empty TMenuItemImage
      // means no image.
      auto* item = reinterpret_cast<TMenuItem*>(data);
      // A merged item shows its own menu's images.
      if (!menuimpl::IsLiveItem(item) || !(item->FParent == this || (FMerged && item->FParent == FMerged))) return r;
      TMenu* menu = item->GetParentMenu();
      if (!menu || !menu->Images()) return r;
      TCustomImageList* images = menu->Images();
      // An index outside the list, -1 among them, gives no image.
      if (item->FImageIndex < 0 || item->FImageIndex >= images->Count()) return r;
      r.Images = images->Handle();
      r.Index = item->FImageIndex;
      return r;
    });
    // Fills the new menu; sub-menus are made one level down each time an entry with sub-items is
    // added.
    RebuildHandle();
  }
  return FHandle;
}

void TMenuItem::RebuildHandle() {
  // Entries are rebuilt from scratch rather than patched, so the handle always follows
  // MergedItems' current order.
  if (!FHandle) return;
  // The sub-menus stay theirs: they are taken out, not destroyed.
  while (GetMenuItemCount(FHandle) > 0) RemoveMenu(FHandle, 0, MF_BYPOSITION);
  // FHandleItems is refilled in step with the entries, so position n in the system menu is
  // FHandleItems[n].
  FHandleItems.clear();
  // A merged menu's items (their sub-menus among them) show in the menu it is merged into: a
  // sub-menu stands in one menu only.
  if (FMergedWith) return;
  for (TMenuItem* i : MergedItems()) {
    // Hidden items get no entry at all, so the positions skip them.
    if (!i->FVisible) continue;
    MENUITEMINFOW mi;
    mi.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_DATA | MIIM_STRING;
    String text = i->FCaption;
    if (i->IsLine()) {
      mi.fType = MFT_SEPARATOR;
      text.clear();
    } else {
      if (i->FRadioItem) mi.fType |= MFT_RADIOCHECK;
      if (i->IsOwnerDrawn()) mi.fType |= MFT_OWNERDRAW;
      // The shortcut text follows a tab, which the system menu shows as a right-hand column. For
      // example, 'Open' with Ctrl+O becomes 'Open', a tab, then 'Ctrl+O'.
      if (i->FShortCut) {
        text += u'\t';
        text += ShortCutToText(i->FShortCut);
      }
    }
    if (i->FChecked) mi.fState |= MFS_CHECKED;
    if (!i->FEnabled) mi.fState |= MFS_GRAYED;
    if (i->FDefault) mi.fState |= MFS_DEFAULT;
    mi.wID = i->FCommand;
    // The item pointer stored as item data is what measuring, drawing and the image callback
    // receive back.
    mi.dwItemData = reinterpret_cast<ULONG_PTR>(i);
    mi.dwTypeData = text.data();
    // A separator never gets a sub-menu, even if it has sub-items. i->Handle() creates the
    // sub-item's menu on first use and fills it through that item's own RebuildHandle.
    if (!i->FItems.empty() && !i->IsLine()) {
      mi.fMask |= MIIM_SUBMENU;
      mi.hSubMenu = i->Handle();
    }
    // Position -1 by position appends, keeping MergedItems' order.
    InsertMenuItemW(FHandle, UINT(-1), true, &mi);
    FHandleItems.push_back(i);
  }
}

void TMenuItem::Click() {
  // A disabled item ignores every click path here: commands, shortcuts and sub-menu openings.
  if (!FEnabled) return;
  // An action runs instead of OnClick (its AutoCheck, not the item's, applies then).
  if (ExecuteLinkedAction()) return;
  // The check flips before OnClick, so the handler sees the new state.
  if (FAutoCheck) SetChecked(!FChecked);
  FOnClick(this);
}

// An OnMeasureItem handler sets both values alone. Otherwise the width is the caption width
// without hotkey markers plus 32, so a 50-pixel caption gives 82, and an empty caption is measured
// as one space. The height only grows from what the system proposed, to at least the text height
// plus 6.
void TMenuItem::MeasureItem(TCanvas* canvas, int& width, int& height) {
  if (FOnMeasureItem) {
    FOnMeasureItem(this, canvas, width, height);
    return;
  }
  String text = StripHotkey(FCaption);
  width = canvas->TextWidth(text.empty() ? String(u" ") : text) + 32;
  height = std::max(height, canvas->TextHeight(u"Wg") + 6);
}

void TMenuItem::DrawItem(TCanvas* canvas, const TRect& rect, TOwnerDrawState state) {
  // OnAdvancedDrawItem wins when both handlers are set, and OnDrawItem gets only the selected
  // flag. With neither set, nothing is drawn.
  if (FOnAdvancedDrawItem) FOnAdvancedDrawItem(this, canvas, rect, state);
  else if (FOnDrawItem) FOnDrawItem(this, canvas, rect, state.Contains(odSelected));
}

// ---- streaming ----

TComponent* TMenuItem::GetParentComponent() const {
  // A top-level item names the menu, not its hidden root item, so streams nest it directly inside
  // the menu object.
  if (FParent && FParent->FMenu) return FParent->FMenu;
  return FParent;
}

void TMenuItem::SetParentComponent(TComponent* value) {
  // The item leaves its old parent first. A TMenu target appends it to the menu's root, and an
  // item target appends it to that item.
  if (FParent) FParent->Remove(this);
  if (!value) return;
  if (auto* m = dynamic_cast<TMenu*>(value)) m->Items()->Add(this);
  else if (auto* i = dynamic_cast<TMenuItem*>(value)) i->Add(this);
  else
    throw EMenuError(u"Menu item " + (Name().empty() ? String(u"(unnamed)") : Name()) + u" cannot be placed in " +
                     String(value->ClassName()) + u" " + value->Name() + u": menu items go into menus or items");
}

void TMenuItem::GetChildren(const TGetChildProc& proc, TComponent*) {
  // Iterates a copy, since proc may move or remove items.
  for (TMenuItem* i : std::vector<TMenuItem*>(FItems)) proc(i);
}

void TMenuItem::SetChildOrder(TComponent* child, int order) {
  auto* i = dynamic_cast<TMenuItem*>(child);
  // Children of other items are ignored.
  if (i && i->FParent == this) i->SetMenuIndex(order);
}

void TMenuItem::Loaded() {
  TComponent::Loaded();
  // After streaming, the checked radio item applies the group rule against the siblings now in
  // place. The parent's system menu, skipped by MenuChanged during loading, is brought up to date.
  if (FChecked && FRadioItem) TurnSiblingsOff();
  if (FParent && FParent->FHandle) FParent->RebuildHandle();
}

// ---- TMenu -------------------------------------------------------------------------------------------

TMenu::TMenu(TComponent* owner) : TComponent(owner) {
  // The root has no owner, so only this menu's destructor frees it. FMenu marks it as a root,
  // which GetParentMenu and Insert test.
  FItems = new TMenuItem(nullptr);
  FItems->FMenu = this;
  FImageChangeLink = new TChangeLink;
  // The change link calls ImageListChange whenever the assigned image list changes.
  FImageChangeLink->SetOnChange(TNotifyEvent(this, &TMenu::ImageListChange));
}

TMenu::~TMenu() {
  // Merged either way: the other menu forgets this one.
  if (TMenuItem* merged = FItems->FMerged) {
    merged->FMergedWith = nullptr;
    FItems->FMerged = nullptr;
    // Its sub-menus leave this menu's bar and go back to its own.
    if (FItems->FHandle) FItems->RebuildHandle();
    if (merged->FHandle) merged->RebuildHandle();
  }
  if (TMenuItem* into = FItems->FMergedWith) {
    FItems->FMergedWith = nullptr;
    into->FMerged = nullptr;
    if (into->FHandle) into->RebuildHandle();
    if (into->FMenu) into->FMenu->MenuChanged(nullptr, true);
  }
  // The image list is let go while the change link still exists; only then is the link deleted.
  SetImages(nullptr);
  delete FImageChangeLink;
  TMenuItem* items = FItems;
  // With FMenu cleared first, GetParentMenu returns nullptr for every item in the dying tree, so
  // their change notifications no longer reach this menu.
  items->FMenu = nullptr;
  delete items;
}

// Only stores the flag. Handle notices the mismatch on its next use and recreates the menu.
void TMenu::SetBar(bool v) { FBar = v; }

void TMenu::SetImages(TCustomImageList* v) {
  // When ReplaceImageList returns false, everything is left as it is.
  if (!ReplaceImageList(FImages, v, FImageChangeLink, this)) return;
  ImageListChange(nullptr);
}

void TMenu::ImageListChange(TObject*) {
  if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) return;
  // Open menu windows ask for their images again.
  std::vector<TMenuItem*> stack{FItems};
  // Walks the whole tree depth-first with an explicit stack and rebuilds only the items whose
  // handle exists.
  while (!stack.empty()) {
    TMenuItem* i = stack.back();
    stack.pop_back();
    if (i->FHandle) i->RebuildHandle();
    for (TMenuItem* c : i->FItems) stack.push_back(c);
  }
  // OnChange hears of it with no source item and no rebuild.
  MenuChanged(nullptr, false);
}

void TMenu::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // A freed image list is forgotten, and its images leave the system menus.
  if (operation == opRemove && component == FImages) {
    FImages = nullptr;
    ImageListChange(nullptr);
  }
}

void TMenu::MenuChanged(TMenuItem* source, bool rebuild) {
  if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) return;
  FOnChange(this, source, rebuild);
  // The menu this one is merged into shows its items too.
  if (TMenuItem* into = FItems->FMergedWith) {
    if (into->FHandle) into->RebuildHandle();
    if (into->FMenu) into->FMenu->MenuChanged(source, rebuild);
  }
}

// Searches depth-first in menu order. The top-level list is pushed reversed so its first entry
// pops first, and the first match wins. Below the top level, each item's own FItems are walked.
TMenuItem* TMenu::FindItem(NativeUInt value, TFindItemKind kind) const {
  // The items the bar shows: a merged menu's among them, the replaced ones not.
  const std::vector<TMenuItem*> top = FItems->MergedItems();
  std::vector<TMenuItem*> stack(top.rbegin(), top.rend());
  // The root's own handle is checked separately, because the root is not in the list.
  if (kind == fkHandle && FItems->FHandle == reinterpret_cast<HMENU>(value)) return FItems;
  while (!stack.empty()) {
    TMenuItem* i = stack.back();
    stack.pop_back();
    switch (kind) {
      case fkCommand:
        if (i->FCommand == value) return i;
        break;
      case fkHandle:
        if (i->FHandle && i->FHandle == reinterpret_cast<HMENU>(value)) return i;
        break;
      case fkShortCut:
        // A zero shortcut never matches, so items without a shortcut are not found for 0.
        if (i->FShortCut && i->FShortCut == value) return i;
        break;
    }
    for (auto it = i->FItems.rbegin(); it != i->FItems.rend(); ++it) stack.push_back(*it);
  }
  return nullptr;
}

bool TMenu::DispatchCommand(WORD command) {
  TMenuItem* i = FindItem(command, fkCommand);
  if (!i) return false;
  i->Click();
  return true;
}

bool TMenu::DispatchPopup(HMENU submenu) {
  TMenuItem* i = FindItem(reinterpret_cast<NativeUInt>(submenu), fkHandle);
  if (!i) return false;
  // The item owning the opening sub-menu is clicked, so its OnClick can fill or change that
  // sub-menu.
  i->Click();
  // Whatever the click changed is in the system menu before it is measured.
  if (menuimpl::IsLiveItem(i) && i->FHandle) i->RebuildHandle();
  return true;
}

bool TMenu::IsShortCut(WORD key, TShiftState shift) {
  TShortCut sc = ShortCut(key, shift);
  // A shortcut with no key in the low byte, only modifiers, never matches.
  if (!sc || !(sc & 0xFF)) return false;
  const std::vector<TMenuItem*> top = FItems->MergedItems();
  std::vector<TMenuItem*> stack(top.rbegin(), top.rend());
  while (!stack.empty()) {
    TMenuItem* i = stack.back();
    stack.pop_back();
    if (!i->FVisible || !i->FEnabled) continue;  // nor anything below it
    if (i->FShortCut == sc) {
      i->Click();
      return true;
    }
    for (auto it = i->FItems.rbegin(); it != i->FItems.rend(); ++it) stack.push_back(*it);
  }
  return false;
}

bool TMenu::ProcessMenuMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  switch (msg) {
    case WM_INITMENUPOPUP:
      if (DispatchPopup(reinterpret_cast<HMENU>(wp))) {
        result = 0;
        return true;
      }
      return false;
    case WM_COMMAND:
      // A zero high word with no control handle marks a menu command, not an accelerator or a
      // control notification.
      if (HIWORD(wp) == 0 && lp == 0 && DispatchCommand(LOWORD(wp))) {
        result = 0;
        return true;
      }
      return false;
    case WM_MENUSELECT: {
      if (HIWORD(wp) == 0xFFFF && lp == 0) {  // the menu closed
        menuimpl::ShowHint(nullptr);
        result = 0;
        return true;
      }
      // lp is the menu holding the highlighted entry. A menu that is not this menu's, or its
      // merged menu's, is left unhandled.
      auto* h = reinterpret_cast<HMENU>(lp);
      TMenuItem* owner = FindItem(reinterpret_cast<NativeUInt>(h), fkHandle);
      if (!owner) return false;
      TMenuItem* item = nullptr;
      // For an entry that opens a sub-menu, the low word is its position rather than a command id,
      // hence the FHandleItems lookup. An out-of-range position sends a null hint.
      if (HIWORD(wp) & MF_POPUP) {
        int pos = LOWORD(wp);
        if (pos >= 0 && size_t(pos) < owner->FHandleItems.size()) item = owner->FHandleItems[size_t(pos)];
      } else {
        item = FindItem(LOWORD(wp), fkCommand);
      }
      menuimpl::ShowHint(item);
      result = 0;
      return true;
    }
    case WM_MEASUREITEM: {
      auto* mi = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
      // itemData is checked against the live set before the cast, and an item that is neither this
      // menu's nor its merged menu's is left unhandled.
      if (!mi || mi->CtlType != ODT_MENU || !menuimpl::IsLiveItem(reinterpret_cast<void*>(mi->itemData))) return false;
      auto* item = reinterpret_cast<TMenuItem*>(mi->itemData);
      if (!ShowsItem(item)) return false;
      // Text is measured on a memory DC that carries the menu font for the system DPI.
      HDC dc = CreateCompatibleDC(nullptr);
      TCanvas canvas;
      canvas.SetHandle(dc);
      canvas.Font()->SetHandle(menuimpl::MenuFont(GetDpiForSystem()));
      int w = int(mi->itemWidth), h = int(mi->itemHeight);
      item->MeasureItem(&canvas, w, h);
      // The canvas lets go of the DC before the DC is deleted.
      canvas.SetHandle(nullptr);
      DeleteDC(dc);
      // A negative width becomes 0, and a height below 1 becomes 1.
      mi->itemWidth = UINT(std::max(0, w));
      mi->itemHeight = UINT(std::max(1, h));
      // A result of 1 tells the system the message was handled.
      result = 1;
      return true;
    }
    case WM_DRAWITEM: {
      auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
      if (!d || d->CtlType != ODT_MENU || !menuimpl::IsLiveItem(reinterpret_cast<void*>(d->itemData))) return false;
      auto* item = reinterpret_cast<TMenuItem*>(d->itemData);
      if (!ShowsItem(item)) return false;
      // The system's ODS_ flags map one for one onto the owner-draw state set.
      TOwnerDrawState state;
      if (d->itemState & ODS_SELECTED) state.Include(odSelected);
      if (d->itemState & ODS_GRAYED) state.Include(odGrayed);
      if (d->itemState & ODS_DISABLED) state.Include(odDisabled);
      if (d->itemState & ODS_CHECKED) state.Include(odChecked);
      if (d->itemState & ODS_DEFAULT) state.Include(odDefault);
      if (d->itemState & ODS_NOACCEL) state.Include(odNoAccel);
      TCanvas canvas;
      // The canvas uses the system's DC only while drawing and lets go of it before returning; the
      // DC is not deleted here.
      canvas.SetHandle(d->hDC);
      canvas.Font()->SetHandle(menuimpl::MenuFont(GetDpiForSystem()));
      item->DrawItem(&canvas, d->rcItem, state);
      canvas.SetHandle(nullptr);
      result = 1;
      return true;
    }
    default: return false;
  }
}

bool TMenu::ShowsItem(const TMenuItem* item) const {
  const TMenu* owner = item->GetParentMenu();
  // A merged menu's items reach the window through the menu they are merged into, so both count.
  return owner == this || (FItems->FMerged && owner == FItems->FMerged->FMenu);
}

void TMenu::GetChildren(const TGetChildProc& proc, TComponent* root) { FItems->GetChildren(proc, root); }

void TMenu::SetChildOrder(TComponent* child, int order) { FItems->SetChildOrder(child, order); }

void TMenu::Loaded() {
  TComponent::Loaded();
  // The root's system menu, not rebuilt during loading, is filled now.
  if (FItems->FHandle) FItems->RebuildHandle();
}

// Main menus take a menu bar as their root's handle.
TMainMenu::TMainMenu(TComponent* owner) : TMenu(owner) { SetBar(true); }

TMainMenu* TMainMenu::MergedMenu() const {
  TMenuItem* merged = Items()->FMerged;
  return merged ? dynamic_cast<TMainMenu*>(merged->FMenu) : nullptr;
}

// Example: A.Merge(B) while B is merged into C. First C drops B, and if A was itself merged into
// B, B drops A to avoid a loop. Then A and B are linked, B's handle empties and gives up its
// sub-menus, A's handle shows the merged list, and the menu merged before gets its items back.
void TMainMenu::Merge(TMainMenu* menu) {
  // Merging the current menu again, or merging this menu into itself, changes nothing.
  if (menu == this || menu == MergedMenu()) return;
  TMenuItem* root = Items();
  TMenuItem* old = root->FMerged;
  if (old) {
    old->FMergedWith = nullptr;
    root->FMerged = nullptr;
  }
  if (menu) {
    // One menu is merged into one other at a time.
    TMenuItem* theirs = menu->Items();
    if (TMenuItem* into = theirs->FMergedWith)
      if (auto* other = dynamic_cast<TMainMenu*>(into->FMenu)) other->Merge(nullptr);
    // Merged both ways round would loop: this menu leaves the one it was merged into.
    if (root->FMergedWith == theirs) menu->Merge(nullptr);
    root->FMerged = theirs;
    theirs->FMergedWith = root;
    if (theirs->FHandle) theirs->RebuildHandle();  // lets go of its sub-menus
  }
  if (root->FHandle) root->RebuildHandle();
  // The menu merged before has its sub-menus back.
  if (old && old->FHandle) old->RebuildHandle();
  MenuChanged(nullptr, true);
}

void TMainMenu::Unmerge(TMainMenu* menu) {
  // Any other menu, or nullptr, is ignored.
  if (menu && menu == MergedMenu()) Merge(nullptr);
}

// ---- published properties -----------------------------------------------------------------------------

const TClass TMenuItem::Class = TClass::Define<TMenuItem, TComponent>(u"TMenuItem", [](auto& c) {
  c.Property(u"Action", &TMenuItem::Action, &TMenuItem::SetAction);
  c.Property(u"AutoCheck", &TMenuItem::AutoCheck, &TMenuItem::SetAutoCheck).Default(false);
  c.Property(u"Caption", &TMenuItem::Caption, &TMenuItem::SetCaption);
  c.Property(u"Checked", &TMenuItem::Checked, &TMenuItem::SetChecked).Default(false);
  c.Property(u"Default", &TMenuItem::Default, &TMenuItem::SetDefault).Default(false);
  c.Property(u"Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled).Default(true);
  c.Property(u"GroupIndex", &TMenuItem::GroupIndex, &TMenuItem::SetGroupIndex).Default(0);
  c.Property(u"Hint", &TMenuItem::Hint, &TMenuItem::SetHint);
  c.Property(u"ImageIndex", &TMenuItem::ImageIndex, &TMenuItem::SetImageIndex).Default(-1);
  c.Property(u"RadioItem", &TMenuItem::RadioItem, &TMenuItem::SetRadioItem).Default(false);
  c.Property(u"ShortCut", [](const TMenuItem& i) { return int(i.ShortCut()); },
             [](TMenuItem& i, int v) {
               // TShortCut is a WORD, so values outside 0..65535 are refused rather than
               // truncated.
               if (v < 0 || v > 0xFFFF)
                 throw EMenuError(u"ShortCut value " + IntToStr(v) + u" of " + i.Name() + u" is out of range (0..65535)");
               i.SetShortCut(TShortCut(v));
             })
      .Default(0);
  c.Property(u"Visible", &TMenuItem::Visible, &TMenuItem::SetVisible).Default(true);
  c.Property(u"OnClick", &TMenuItem::FOnClick);
  c.Property(u"OnDrawItem", &TMenuItem::FOnDrawItem);
  c.Property(u"OnAdvancedDrawItem", &TMenuItem::FOnAdvancedDrawItem);
  c.Property(u"OnMeasureItem", &TMenuItem::FOnMeasureItem);
});

const TClass TMenu::Class = TClass::Define<TMenu, TComponent>(u"TMenu", [](auto& c) {
  c.Property(u"Images", &TMenu::Images, &TMenu::SetImages);
  c.Property(u"OnChange", &TMenu::FOnChange);
});

const TClass TPopupMenu::Class = TClass::Define<TPopupMenu, TMenu>(u"TPopupMenu", [](auto& c) {
  c.Property(u"Alignment", &TPopupMenu::Alignment, &TPopupMenu::SetAlignment).Default(paLeft);
  c.Property(u"AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup).Default(true);
  c.Property(u"TrackButton", &TPopupMenu::TrackButton, &TPopupMenu::SetTrackButton).Default(tbRightButton);
  c.Property(u"OnPopup", &TPopupMenu::FOnPopup);
  c.Property(u"OnClose", &TPopupMenu::FOnClose);
});

const TClass TMainMenu::Class = TClass::Define<TMainMenu, TMenu>(u"TMainMenu", [](auto& c) {
  c.Property(u"AutoMerge", &TMainMenu::AutoMerge, &TMainMenu::SetAutoMerge).Default(false);
});

void RegisterMenuClasses() {
  // The static initializer runs once, so later calls only read done.
  static const bool done = [] {
    RegisterGraphicsClasses();
    RegisterClasses({&TMenuItem::Class, &TPopupMenu::Class, &TMainMenu::Class});
    // A control's context-menu request shows its popup menu.
    SetPopupMenuHandler([](TControl* control, TComponent* menu, TPoint screenPos) {
      // A menu that is not a TPopupMenu reaches ShowControlPopupMenu as nullptr.
      return ShowControlPopupMenu(dynamic_cast<TPopupMenu*>(menu), control, screenPos);
    });
    return true;
  }();
  (void)done;
}

}  // namespace vcl
