// The page viewer's behaviour: items and their collection, pages and their bounds, selection
// with the focus hand-off, the empty background, and the class metadata for window
// descriptions.
#include "advanced/kxModernControls.h"

#include <algorithm>
#include <utility>

#include "advanced/kxPageRules.h"
#include "controls/kxScrollingStyleHooks.h"
#include "draw/kxStyleUtils.h"
#include "host/classes/TypInfo.h"
#include "host/themes/ControlStyleHooks.h"
#include "host/themes/StyleManager.h"
#include "host/win/WinUser.h"

namespace kx {

using namespace vcl;

// ---- TkxPageViewerItem ---------------------------------------------------------------------------

TkxPageViewerItem::TkxPageViewerItem(TCollection* collection) : TCollectionItem(collection) {}

// Runs while the item still has its index, so ItemDestroying can shift the selection: with item 3
// selected, destroying item 1 leaves 2 selected, and destroying item 3 itself leaves none. This is
// skipped while the viewer is being destroyed.
TkxPageViewerItem::~TkxPageViewerItem() {
  // Only the viewer's own items move its selection (a copy of them refers to the same viewer).
  if (TkxPageViewer* viewer = PageViewer();
      viewer && viewer->Pages() == Collection() && !viewer->Destroying())
    viewer->ItemDestroying(Index());
}

// The cast assumes the item's collection is a TkxPageViewerItems. An item with no collection has
// no viewer.
TkxPageViewer* TkxPageViewerItem::PageViewer() const {
  auto* items = static_cast<TkxPageViewerItems*>(Collection());
  return items ? items->PageViewer() : nullptr;
}

// Pages are matched by component name, not by pointer. When there is no viewer or owner, or no
// component has the name, the item ends up with no page. SetPage may then select the page it
// found.
void TkxPageViewerItem::Assign(TPersistent* source) {
  auto* other = dynamic_cast<TkxPageViewerItem*>(source);
  if (!other) {
    TCollectionItem::Assign(source);
    return;
  }
  TkxPageViewerPage* page = nullptr;
  TkxPageViewer* viewer = PageViewer();
  if (other->FPage && viewer && viewer->Owner())
    page = dynamic_cast<TkxPageViewerPage*>(viewer->Owner()->FindComponent(other->FPage->Name()));
  SetPage(page);
}

void TkxPageViewerItem::SetPage(TkxPageViewerPage* value) {
  // Setting the same page again returns here, so it does not reselect.
  if (FPage == value) return;
  FPage = value;
  // While loading, the stored PageIndex or ActivePage decides, in Loaded.
  if (value && value->PageViewer && !value->PageViewer->Loading())
    value->PageViewer->SetActivePage(value);
}

// ---- TkxPageViewerItems --------------------------------------------------------------------------

TkxPageViewerItems::TkxPageViewerItems(TkxPageViewer* viewer)
    : TCollection(&TkxPageViewerItem::Class), FPageViewer(viewer) {}

// The viewer stands as the collection's owner.
TPersistent* TkxPageViewerItems::GetOwner() const { return FPageViewer; }

TkxPageViewerItem* TkxPageViewerItems::Items(int index) const {
  return static_cast<TkxPageViewerItem*>(TCollection::Items(index));
}

// A copied collection shares FPageViewer, so only comparing with the viewer's Pages() tells the
// two apart.
bool TkxPageViewerItems::Live() const { return FPageViewer && FPageViewer->Pages() == this; }

TkxPageViewerItem* TkxPageViewerItems::Add() {
  auto* item = static_cast<TkxPageViewerItem*>(TCollection::Add());
  TkxPageViewer* viewer = FPageViewer;
  // At design time or while loading, the item gets no page: the designer or the window description
  // supplies it.
  if (Live() && !viewer->ComponentState().Contains(csDesigning) && !viewer->Loading())
    item->SetPage(viewer->CreatePage());
  return item;
}

TkxPageViewerItem* TkxPageViewerItems::Insert(int index) {
  auto* item = static_cast<TkxPageViewerItem*>(TCollection::Insert(index));
  TkxPageViewer* viewer = FPageViewer;
  if (!Live()) return item;
  // The selected item may have moved up by one.
  if (int i = viewer->GetPageIndex(viewer->FActivePage); i >= 0) viewer->FPageIndex = i;
  if (!viewer->ComponentState().Contains(csDesigning) && !viewer->Loading())
    item->SetPage(viewer->CreatePage());
  return item;
}

void TkxPageViewerItems::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  if (!Live()) {
    TCollection::Delete(index);
    return;
  }
  TkxPageViewer* viewer = FPageViewer;
  TkxPageViewerItem* item = Items(index);
  // This is read before the deletion, because the item's destructor resets FPageIndex.
  const bool selected = index == viewer->FPageIndex;
  // At design time or while loading, only the item goes; its page stays with its owner.
  const bool keepPage = viewer->ComponentState().Contains(csDesigning) || viewer->Loading();
  if (TkxPageViewerPage* page = item->FPage; page && !keepPage) {
    // Detached first, so the page's end does not delete the item a second time. A focused
    // control on it passes the focus on before it goes.
    ReleasePageFocus(viewer, page, kxpftForm);
    item->FPage = nullptr;
    page->PageViewer = nullptr;
    if (viewer->FActivePage == page) viewer->FActivePage = nullptr;
    delete page;
  }
  TCollection::Delete(index);  // the item's end moves a later selection down by one
  // After the deletion, `index` names the next item. With three items and item 1 selected,
  // deleting it selects the former item 2, now at 1. With item 2 selected, deleting it finds
  // nothing from 2 upward, so item 1 is selected.
  if (selected && !viewer->Loading()) viewer->ReselectFrom(index);
}

// A null item means the collection changed as a whole, for example after Assign; a change to a
// single item needs no reselection.
void TkxPageViewerItems::Update(TCollectionItem* item) {
  if (!item && Live()) FPageViewer->SyncSelection();
}

// ---- TkxPageViewerPage ---------------------------------------------------------------------------

TkxPageViewerPage::TkxPageViewerPage(TComponent* owner) : TkxScrollBox(owner) {
  // A hidden page does not show in the designer.
  FControlStyle.Include(csNoDesignVisible);
  SetBorderStyle(bsNone);
  SetParentFont(false);
  SetParentColor(false);
  // Client alignment makes the page fill the viewer; SetBounds below handles pages whose alignment
  // was changed.
  SetAlign(alClient);
}

TkxPageViewerPage::~TkxPageViewerPage() {
  // Clearing PageViewer first means a viewer that already detached the page (Delete, the viewer's
  // destructor) gets no call. A pointer left behind here can never be reported twice.
  if (TkxPageViewer* viewer = std::exchange(PageViewer, nullptr)) viewer->PageDestroying(this);
}

void TkxPageViewerPage::SetBounds(int left, int top, int width, int height) {
  // A page read from a window description learns its viewer from its parent the first time it is
  // sized.
  if (!PageViewer) PageViewer = dynamic_cast<TkxPageViewer*>(Parent());
  // The requested bounds are ignored: on a 300x300 viewer, SetBounds(10, 10, 50, 50) gives (0, 0,
  // 300, 300).
  if (PageViewer && Parent() == PageViewer && Align() != alClient) {
    TkxScrollBox::SetBounds(0, 0, PageViewer->Width(), PageViewer->Height());
    return;
  }
  TkxScrollBox::SetBounds(left, top, width, height);
}

// ---- TkxPageViewer -------------------------------------------------------------------------------

TkxPageViewer::TkxPageViewer(TComponent* owner)
    : TkxCustomControl(owner), FPages(std::make_unique<TkxPageViewerItems>(this)) {
  // This lets pages and other controls be placed on the viewer.
  FControlStyle.Include(csAcceptsControls);
  FTransparentBackground = false;
  SetBounds(Left(), Top(), 300, 300);
  SetTabStop(false);
}

TkxPageViewer::~TkxPageViewer() {
  // This is set before anything else, so Destroying() is true for the item destructors that
  // FPages.reset() runs below.
  FDestroying = true;
  // The pages belong to the owner; they forget the viewer so their end touches nothing here.
  for (int i = 0; i < FPages->Count(); ++i)
    if (TkxPageViewerPage* page = FPages->Items(i)->FPage) page->PageViewer = nullptr;
  // Child pages that no item owns are detached too, so their later destruction calls nothing on
  // this viewer.
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* page = dynamic_cast<TkxPageViewerPage*>(Controls(i))) page->PageViewer = nullptr;
  FActivePage = nullptr;
  FPages.reset();
}

bool TkxPageViewer::Loading() const { return ComponentState().Contains(csLoading); }

bool TkxPageViewer::Destroying() const {
  return FDestroying || ComponentState().Contains(csDestroying);
}

// When this is false, the viewer paints its own plain background.
bool TkxPageViewer::Covered() const {
  return FPages && FPages->Count() > 0 && FActivePage && FActivePage->Visible() &&
         FActivePage->Parent() == this;
}

void TkxPageViewer::CreateParams(TCreateParams& params) {
  TkxCustomControl::CreateParams(params);
  // Without these class styles, a resize does not invalidate the whole client area.
  params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

// A linear search over the items; there is no separate map from pages to indices.
int TkxPageViewer::GetPageIndex(const TkxPageViewerPage* page) const {
  if (!page || !FPages) return -1;
  for (int i = 0; i < FPages->Count(); ++i)
    if (FPages->Items(i)->FPage == page) return i;
  return -1;
}

TkxPageViewerPage* TkxPageViewer::CreatePage() {
  // The page belongs to the viewer's owner, so it is streamed with the form; a viewer without an
  // owner owns the page itself.
  TComponent* owner = Owner() ? Owner() : this;
  auto* page = new TkxPageViewerPage(owner);
  page->SetName(FreePageName(owner, u"kxPageViewerPage"));
  page->PageViewer = this;
  // Hidden until its item is selected, so a new page never covers the active one.
  page->SetVisible(false);
  page->SetParent(this);
  page->SetBounds(0, 0, Width(), Height());
  // No item owns the page yet, so this finds index -1 and changes nothing. The caller's SetPage,
  // once FPage is stored, selects the page.
  SetActivePage(page);
  return page;
}

void TkxPageViewer::SetPageIndex(int value) {
  if (Loading() && (value < 0 || value >= FPages->Count())) {
    // Read before the items: kept for Loaded.
    FStoredPageIndex = value;
    return;
  }
  if (value < 0 || value >= FPages->Count()) return;
  // Only a real change outside design and loading asks the focus to leave. A refusal returns
  // before any state changes.
  if (value != FPageIndex && !ComponentState().Contains(csDesigning) && !Loading() &&
      !ReleasePageFocus(this, FActivePage, kxpftForm))
    return;
  // An explicit in-range value overrides a PageIndex stored during loading.
  FStoredPageIndex = -1;
  TkxPageViewerPage* page = FPages->Items(value)->FPage;
  if (value != FPageIndex) {
    FPageIndex = value;
    TkxPageViewerPage* old = FActivePage;
    if (page) {
      // The page is reattached and brought on top before it becomes the active page, in case it
      // was moved elsewhere.
      page->SetParent(this);
      page->PageViewer = this;
      page->SetVisible(true);
      page->BringToFront();
      page->SetBounds(0, 0, Width(), Height());
    }
    FActivePage = page;
    if (old && old != page) old->SetVisible(false);
    if (!Loading() && FOnChangePage) FOnChangePage(this);
  } else if (page && !page->Visible()) {
    page->SetVisible(true);
    FActivePage = page;
  }
  if (!Loading()) Invalidate();
}

void TkxPageViewer::SetActivePage(TkxPageViewerPage* value) {
  if (value) {
    // Every selection goes through SetPageIndex, so the focus rule and OnChangePage apply here
    // too.
    if (int index = GetPageIndex(value); index >= 0) SetPageIndex(index);
    return;
  }
  if (!FActivePage) return;
  // While loading, the focus is not asked to leave.
  if (!Loading() && !ReleasePageFocus(this, FActivePage, kxpftForm)) return;
  FActivePage->SetVisible(false);
  FActivePage = nullptr;
  FPageIndex = -1;
  if (!Loading()) Invalidate();
}

void TkxPageViewer::SetPages(TkxPageViewerItems* value) {
  // Assigning the collection to itself would clear it before copying.
  if (value == FPages.get()) return;
  FPages->Assign(value);
  if (!Loading()) Invalidate();
}

void TkxPageViewer::ReselectFrom(int index) {
  // Resetting the index first makes SetPageIndex treat even the same index as a change. The page
  // is shown and OnChangePage fires.
  FPageIndex = -1;
  const int found = ReselectIndex(index, FPages->Count(), [](int) { return true; });
  if (found >= 0) SetPageIndex(found);
  else if (!Destroying()) Invalidate();
}

void TkxPageViewer::ItemDestroying(int index) {
  if (index < 0) return;
  if (index < FPageIndex) --FPageIndex;
  else if (index == FPageIndex) FPageIndex = -1;
}

void TkxPageViewer::PageDestroying(TkxPageViewerPage* page) {
  // This is cleared first, so nothing paints or focuses the freed page.
  if (FActivePage == page) FActivePage = nullptr;
  const int index = GetPageIndex(page);
  const TComponentState& state = ComponentState();
  // During loading, destruction, streaming or a batched update, the items are left in place. Only
  // the pointer to the freed page is cleared.
  if (Loading() || Destroying() || state.Contains(csReading) || state.Contains(csWriting) ||
      state.Contains(csUpdating) || FPages->UpdateCount() > 0) {
    // No rearranging now, but no item keeps the freed page.
    if (index >= 0) FPages->Items(index)->FPage = nullptr;
    return;
  }
  if (index >= 0) {
    const bool selected = index == FPageIndex;
    FPages->Items(index)->FPage = nullptr;
    // The base Delete is called directly; this collection's Delete would try to free the page
    // again.
    FPages->TCollection::Delete(index);
    if (selected) ReselectFrom(index);
  } else {
    // A page that no item owns only clamps the index: with two items and FPageIndex 5, it becomes
    // 1.
    FPageIndex = std::min(FPageIndex, FPages->Count() - 1);
  }
  Invalidate();
}

void TkxPageViewer::SyncSelection() {
  if (Loading() || Destroying()) return;
  if (int i = GetPageIndex(FActivePage); i >= 0) {
    FPageIndex = i;
  } else if (FActivePage) {
    // The active page lost its item: it no longer covers the viewer.
    FActivePage->SetVisible(false);
    FActivePage = nullptr;
    FPageIndex = -1;
  }
  // Items removed as a whole can leave the index past the end, and then nothing is selected.
  if (FPageIndex >= FPages->Count()) FPageIndex = -1;
  for (int i = 0; i < FPages->Count(); ++i)
    if (TkxPageViewerPage* page = FPages->Items(i)->FPage; page && page != FActivePage)
      page->SetVisible(false);
  Invalidate();
}

void TkxPageViewer::Loaded() {
  TkxCustomControl::Loaded();
  // The pages' references are resolved now: the selection takes its page.
  if (FStoredPageIndex >= 0 && FStoredPageIndex < FPages->Count()) {
    FPageIndex = FStoredPageIndex;
    // A stored PageIndex takes precedence over a stored ActivePage, so the page is taken from the
    // item below.
    FActivePage = nullptr;
  }
  FStoredPageIndex = -1;
  if (FPageIndex >= FPages->Count()) FPageIndex = -1;
  if (FActivePage && GetPageIndex(FActivePage) < 0) FActivePage = nullptr;
  if (!FActivePage && FPageIndex >= 0) FActivePage = FPages->Items(FPageIndex)->FPage;
  // The index is derived again from the page, so FPageIndex and FActivePage agree. With a stored
  // index of 2 and three items, item 2's page shows and the others are hidden.
  if (FActivePage) FPageIndex = GetPageIndex(FActivePage);
  for (int i = 0; i < FPages->Count(); ++i)
    if (TkxPageViewerPage* page = FPages->Items(i)->FPage) {
      // Pages read from a description may not know their viewer yet.
      page->PageViewer = this;
      page->SetVisible(page == FActivePage);
    }
  if (FActivePage) {
    FActivePage->BringToFront();
    FActivePage->SetBounds(0, 0, Width(), Height());
  }
}

void TkxPageViewer::Notification(TComponent* component, TOperation operation) {
  TkxCustomControl::Notification(component, operation);
  // An active page freed elsewhere must not stay referenced.
  if (operation == opRemove && component == FActivePage) FActivePage = nullptr;
}

void TkxPageViewer::WMSize(TMessage& message) {
  TkxCustomControl::WMSize(message);
  // A client-aligned page follows the viewer on its own.
  if (FPages && FPages->Count() > 0 && FActivePage && FActivePage->Align() != alClient)
    FActivePage->SetBounds(0, 0, Width(), Height());
}

void TkxPageViewer::GetParentBG() {
  // Nothing of what lies behind shows while a page covers the viewer.
  if (!Covered()) TkxCustomControl::GetParentBG();
}

void TkxPageViewer::Paint() {
  if (!Covered()) TkxCustomControl::Paint();
}

void TkxPageViewer::DrawControl(TCanvas* canvas, TkxsCtrlState) {
  // Also with items whose selection has no page, so nothing stale shows.
  if (Covered()) return;
  // With seClient, the control's colour is mapped through the active style.
  const TColor c = StyleElements().Contains(seClient) ? ColorToStyleColor(Color(), this) : Color();
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(c);
  canvas->FillRect(TRect(0, 0, Width(), Height()));
}

// ---- class metadata ------------------------------------------------------------------------------

const TClass TkxPageViewerItem::Class =
    TClass::Define<TkxPageViewerItem, TCollectionItem>(u"TkxPageViewerItem", [](auto& c) {
      using T = TkxPageViewerItem;
      c.Property(u"Page", &T::Page, &T::SetPage);
    });

const TClass TkxPageViewerItems::Class =
    TClass::Define<TkxPageViewerItems, TCollection>(u"TkxPageViewerItems");

const TClass TkxPageViewerPage::Class =
    TClass::Define<TkxPageViewerPage, TkxScrollBox>(u"TkxPageViewerPage");

const TClass TkxPageViewer::Class =
    TClass::Define<TkxPageViewer, TkxCustomControl>(u"TkxPageViewer", [](auto& c) {
      using T = TkxPageViewer;
      c.Property(u"Pages", &T::Pages, &T::SetPages);
      // After the items, so that reading it finds them.
      c.Property(u"ActivePage", &T::ActivePage, &T::SetActivePage);
      // The default matches the constructor's -1, so an unselected viewer stores no PageIndex.
      c.Property(u"PageIndex", &T::PageIndex, &T::SetPageIndex).Default(-1);
      c.Property(u"OnChangePage", &T::FOnChangePage);
    });

void RegisterModernControlsClasses() {
  // The static initialiser runs the registration once per process.
  static const bool done = [] {
    RegisterKxControlClasses();
    RegisterClasses({&TkxPageViewer::Class, &TkxPageViewerPage::Class});
    return true;
  }();
  (void)done;
}

void InitializeModernControls() {
  RegisterModernControlsClasses();
  const TStyleHookClass hook = StyleHookClass<TkxScrollBoxStyleHook>();
  // The check keeps a repeated start from registering the hook a second time.
  if (TStyleManager::StyleHookClassOf(TkxPageViewerPage::Class) != hook)
    TStyleManager::RegisterStyleHook(TkxPageViewerPage::Class, hook);
}

void FinalizeModernControls() {
  // This removes the same hook class that InitializeModernControls registered.
  TStyleManager::UnRegisterStyleHook(TkxPageViewerPage::Class,
                                     StyleHookClass<TkxScrollBoxStyleHook>());
}

}  // namespace kx
