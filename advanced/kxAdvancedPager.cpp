// The advanced pager's behaviour: tabs and their collection, pages, the tab layout and its
// scrolling, selection, closing, hot tracking, mouse, wheel and keys, drag reordering,
// scaling, and the class metadata for window descriptions. Painting is in
// kxAdvancedPagerPaint.cpp.
#include "advanced/kxAdvancedPager.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "advanced/kxPageRules.h"
#include "controls/kxPanels.h"
#include "controls/kxScrollingStyleHooks.h"
#include "draw/kxStyleUtils.h"
#include "host/classes/TypInfo.h"
#include "host/access/Accessible.h"
#include "host/gdi/GdiText.h"
#include "host/graphics/ImgList.h"
#include "host/rtl/Assert.h"
#include "host/rtl/NumFormat.h"
#include "host/rtl/ScopeGuards.h"
#include "host/themes/ControlStyleHooks.h"
#include "host/themes/StyleManager.h"
#include "host/vcl/DragDrop.h"
#include "host/vcl/Forms.h"
#include "host/win/WinEvent.h"
#include "host/win/WinUser.h"
#include "images/kxImageCollection.h"

namespace kx {

using namespace vcl;

// ---- TkxAdvancedPagerTab -----------------------------------------------------------------------

TkxAdvancedPagerTab::TkxAdvancedPagerTab(TCollection* collection) : TCollectionItem(collection) {
  FCaption = u"TkxAdvancedPagerTab" + IntToStr(Index() + 1);
}

// While the pager is being torn down this does nothing. At any other time the pager drops its
// drag-source and hot-tab references to this tab, so neither is left pointing at a freed item.
TkxAdvancedPagerTab::~TkxAdvancedPagerTab() {
  if (TkxAdvancedPager* pager = AdvancedPager(); pager && !pager->FDestroying)
    pager->ForgetTab(this);
}

// Finds the pager through the owning collection. Returns nullptr for a tab that is not in a
// collection, and every caller here checks for that.
TkxAdvancedPager* TkxAdvancedPagerTab::AdvancedPager() const {
  auto* tabs = static_cast<TkxAdvancedPagerTabs*>(Collection());
  return tabs ? tabs->AdvancedPager() : nullptr;
}

// Copies the tab's properties from another tab. The page is not copied as a pointer: it is looked
// up by name among the components of this pager's owner. It ends up null when the source has no
// page or that owner has no component of that name.
void TkxAdvancedPagerTab::Assign(TPersistent* source) {
  auto* other = dynamic_cast<TkxAdvancedPagerTab*>(source);
  if (!other) {
    TCollectionItem::Assign(source);
    return;
  }
  FCaption = other->FCaption;
  FImageIndex = other->FImageIndex;
  FVisible = other->FVisible;
  FEnabled = other->FEnabled;
  FShowCloseButton = other->FShowCloseButton;
  TkxAdvancedPagerPage* page = nullptr;
  TkxAdvancedPager* pager = AdvancedPager();
  if (other->FPage && pager && pager->Owner())
    page = dynamic_cast<TkxAdvancedPagerPage*>(
        pager->Owner()->FindComponent(other->FPage->Name()));
  // SetPage selects the found page when that page is attached to a pager, so assigning a tab can
  // change the selection.
  SetPage(page);
  Changed(false);
}

void TkxAdvancedPagerTab::SetCaption(const String& value) {
  if (FCaption == value) return;
  FCaption = value;
  Changed(false);
}

void TkxAdvancedPagerTab::SetEnabled(bool value) {
  if (FEnabled == value) return;
  FEnabled = value;
  Changed(false);
}

void TkxAdvancedPagerTab::SetImageIndex(int value) {
  if (FImageIndex == value) return;
  FImageIndex = value;
  Changed(false);
}

void TkxAdvancedPagerTab::SetShowCloseButton(bool value) {
  if (FShowCloseButton == value) return;
  FShowCloseButton = value;
  Changed(false);
}

// Hiding the tab of the active page moves the selection to a neighbouring tab and hides the page.
// Every other visibility change only relayouts, through Changed.
void TkxAdvancedPagerTab::SetVisible(bool value) {
  if (FVisible == value) return;
  FVisible = value;
  Changed(false);
  TkxAdvancedPager* pager = AdvancedPager();
  // Returns early when the tab is being shown, while loading, when there is no pager or page, or
  // when this tab's page is not the active one.
  if (value || !pager || pager->Loading() || !FPage || FPage != pager->FActivePage) return;
  TkxAdvancedPagerPage* page = FPage;
  // This tab is already invisible at this point, so the reselection skips it and picks a
  // neighbouring tab that is visible and enabled.
  pager->ReselectFrom(Index());
  page->Hide();
  if (pager->FActivePage == page) {
    // Nothing else can be selected: no page stays active behind a hidden tab.
    pager->FActivePage = nullptr;
    pager->FTabIndex = -1;
  }
  pager->UpdateScrollButtons();
}

// FPage is stored before SetActivePage runs. GetPageIndex then finds this tab, so SetActivePage
// forces the tab visible and selects it.
void TkxAdvancedPagerTab::SetPage(TkxAdvancedPagerPage* value) {
  if (FPage == value) return;
  FPage = value;
  if (value && value->AdvancedPager) value->AdvancedPager->SetActivePage(value);
}

// ---- TkxAdvancedPagerTabs ----------------------------------------------------------------------

TkxAdvancedPagerTabs::TkxAdvancedPagerTabs(TkxAdvancedPager* pager)
    : TCollection(&TkxAdvancedPagerTab::Class), FAdvancedPager(pager) {}

// Returns the pager as the owner for persistence.
TPersistent* TkxAdvancedPagerTabs::GetOwner() const { return FAdvancedPager; }

TkxAdvancedPagerTab* TkxAdvancedPagerTabs::Items(int index) const {
  return static_cast<TkxAdvancedPagerTab*>(TCollection::Items(index));
}

// At run time each added tab gets a new page of its own, and that page becomes active. At design
// time or while loading, tabs are added without pages, because their pages come from the stream.
TkxAdvancedPagerTab* TkxAdvancedPagerTabs::Add() {
  TkxAdvancedPager* pager = FAdvancedPager;
  auto* tab = static_cast<TkxAdvancedPagerTab*>(TCollection::Add());
  const bool designing = pager->ComponentState().Contains(csDesigning);
  if (!designing && !pager->Loading()) {
    TkxAdvancedPagerPage* page = pager->CreatePage();
    tab->SetPage(page);
    pager->SetActivePage(page);
  }
  if (!pager->Loading()) {
    // The row is laid out again from offset 0, and then scrolled only as far as needed to bring
    // the selected tab into view.
    pager->FScrollOffset = 0;
    pager->CheckScrollVisible();
    pager->UpdateScrollButtons();
    pager->ScrollToTab(pager->FTabIndex);
  }
  return tab;
}

// Inserts a tab and gives it a new page at run time. Insert does not make the new page active the
// way Add does, although SetPage may still select it.
TkxAdvancedPagerTab* TkxAdvancedPagerTabs::Insert(int index) {
  TkxAdvancedPager* pager = FAdvancedPager;
  auto* tab = static_cast<TkxAdvancedPagerTab*>(TCollection::Insert(index));
  // The selected tab may have moved up by one.
  if (int i = pager->GetPageIndex(pager->FActivePage); i >= 0) pager->FTabIndex = i;
  if (!pager->ComponentState().Contains(csDesigning) && !pager->Loading())
    tab->SetPage(pager->CreatePage());
  if (!pager->Loading()) {
    pager->FScrollOffset = 0;
    pager->CheckScrollVisible();
    pager->UpdateScrollButtons();
    pager->ScrollToTab(pager->FTabIndex);
  }
  return tab;
}

void TkxAdvancedPagerTabs::Delete(int index) {
  TkxAdvancedPager* pager = FAdvancedPager;
  TkxAdvancedPagerTab* tab = Items(index);
  // Whether this tab was selected is recorded before the deletion renumbers the tabs.
  const bool selected = index == pager->FTabIndex;
  const bool keepPages = pager->ComponentState().Contains(csDesigning) || pager->Loading();
  if (TkxAdvancedPagerPage* page = tab->FPage; page && !keepPages) {
    tab->FPage = nullptr;
    if (pager->FActivePage == page) pager->FActivePage = nullptr;
    // The flag makes the page's destructor skip PageDestroying, which would otherwise try to
    // remove this same tab a second time.
    page->FDestroyFromPager = true;
    delete page;
  }
  // The collection's Notify runs here, so the pager forgets any hot or drag reference to the tab.
  TCollection::Delete(index);
  if (pager->Loading()) return;
  if (selected) {
    // Reselect as hiding does: upward from the same index first, then downward; else -1.
    pager->FTabIndex = -1;
    // After the deletion, the index passed here already names the tab that followed the deleted
    // one.
    pager->ReselectFrom(index);
  } else if (index < pager->FTabIndex) {
    // For example, with tab 4 selected, deleting tab 1 leaves the same tab selected at index 3.
    --pager->FTabIndex;
  }
  pager->FScrollOffset = 0;
  pager->ArrangeTabs();
  pager->CheckScrollVisible();
  pager->UpdateScrollButtons();
  pager->ScrollToTab(pager->FTabIndex);
  pager->RePaintControl();
}

// Removes every tab, last first so the remaining indexes never shift. Pages are freed as well,
// except while loading or while the pager is being destroyed.
void TkxAdvancedPagerTabs::Clear() {
  TkxAdvancedPager* pager = FAdvancedPager;
  FClearing = true;
  const bool keepPages = pager->Loading() || pager->FDestroying;
  // BeginUpdate batches the item changes. The TFinally guard clears FClearing and calls EndUpdate
  // even if a page's destructor throws.
  BeginUpdate();
  TFinally done([this] {
    FClearing = false;
    EndUpdate();
  });
  while (Count() > 0) {
    TkxAdvancedPagerTab* tab = Items(Count() - 1);
    if (TkxAdvancedPagerPage* page = tab->FPage; page && !keepPages) {
      tab->FPage = nullptr;
      if (pager->FActivePage == page) pager->FActivePage = nullptr;
      page->FDestroyFromPager = true;
      delete page;
    }
    TCollection::Delete(Count() - 1);
  }
  // The selection is cleared directly; the deferred Update at EndUpdate does the relayout.
  pager->FTabIndex = -1;
}

// Every Changed call on a tab (caption, image, visibility and so on) ends here and relays out the
// whole row.
void TkxAdvancedPagerTabs::Update(TCollectionItem*) { FAdvancedPager->UpdateTabs(); }

void TkxAdvancedPagerTabs::Notify(TCollectionItem* item, TCollectionNotification action) {
  // Every notification except an addition (an extraction or a deletion) clears the pager's
  // references to the item.
  if (action != cnAdded) FAdvancedPager->ForgetTab(static_cast<TkxAdvancedPagerTab*>(item));
}

// ---- TkxAdvancedPagerPage ----------------------------------------------------------------------

TkxAdvancedPagerPage::TkxAdvancedPagerPage(TComponent* owner) : TkxScrollBox(owner) {
  // csNoDesignVisible is added to the page's control style.
  FControlStyle.Include(csNoDesignVisible);
  SetColor(clBtnFace);
  // This background style matches the default recorded for BackgroundStyle in the class metadata,
  // so an unchanged value is not stored.
  SetBackgroundStyle(kxsbsTabSheet);
  SetBorderStyle(bsNone);
  SetParentFont(false);
  SetParentColor(false);
}

TkxAdvancedPagerPage::~TkxAdvancedPagerPage() {
  // A page freed by someone other than the pager (its owner, or user code) asks the pager to
  // remove the tab that holds it. Pages freed by the pager set FDestroyFromPager first and skip
  // this.
  if (AdvancedPager && !FDestroyFromPager) AdvancedPager->PageDestroying(this);
}

// While the page is parented and attached, the bounds passed in are ignored and PageRect is used
// instead. That is why every caller passes 0, 0, 0, 0 only to make the page fit again.
void TkxAdvancedPagerPage::SetBounds(int left, int top, int width, int height) {
  if (Parent() && AdvancedPager) {
    TRect r = AdvancedPager->PageRect();
    TkxScrollBox::SetBounds(r.Left, r.Top, r.Width(), r.Height());
    return;
  }
  TkxScrollBox::SetBounds(left, top, width, height);
}

// ---- TkxTabScrollButton ------------------------------------------------------------------------

TkxTabScrollButton::TkxTabScrollButton(TComponent* owner) : TkxButton(owner) {}

// ---- TkxAdvancedPager: construction ------------------------------------------------------------

TkxAdvancedPager::TkxAdvancedPager(TComponent* owner)
    : TkxCustomControl(owner),
      FTabs(std::make_unique<TkxAdvancedPagerTabs>(this)),
      FImageChangeLink(std::make_unique<TChangeLink>()),
      FTabGlowEffect(std::make_unique<TkxButtonGlowEffect>()),
      FMeasure(std::make_unique<TBitmap>()) {
  // Accepting child controls is what lets the pages, and controls dropped on the strip, be
  // parented to the pager.
  FControlStyle.Include(csAcceptsControls);
  FTransparentBackground = false;
  SetColor(clBtnFace);
  SetBounds(Left(), Top(), 300, 150);
  SetTabStop(true);
  // The glow effect keeps a pointer back to this control, and its changes repaint the pager
  // through GlowChanged.
  FTabGlowEffect->FControl = this;
  FTabGlowEffect->SetOnChange(TNotifyEvent(this, &TkxAdvancedPager::GlowChanged));
  FImageChangeLink->SetOnChange(TNotifyEvent(this, &TkxAdvancedPager::ImagesChanged));
  // The 1×1 bitmap supplies a canvas for measuring captions, so the layout does not need a window
  // handle.
  FMeasure->SetSize(1, 1);
}

TkxAdvancedPager::~TkxAdvancedPager() {
  // Set first, so that tab destructors skip ForgetTab, Clear keeps the pages, and Notification
  // does no layout during the teardown.
  FDestroying = true;
  if (FTabImages) FTabImages->UnRegisterChanges(FImageChangeLink.get());
  // The pages belong to the owner; they forget the pager so their end touches nothing here.
  for (int i = 0; i < FTabs->Count(); ++i)
    if (TkxAdvancedPagerPage* page = FTabs->Items(i)->FPage) page->AdvancedPager = nullptr;
  // A second pass over the child controls also detaches pages that no tab holds, such as one made
  // by a bare CreatePage.
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* page = dynamic_cast<TkxAdvancedPagerPage*>(Controls(i))) page->AdvancedPager = nullptr;
  FDragSourceTab = nullptr;
  // The tabs are destroyed while the other members still exist.
  FTabs.reset();
}

bool TkxAdvancedPager::Loading() const { return ComponentState().Contains(csLoading); }

// True from the moment this destructor starts, and also while the base class marks the component
// as being destroyed.
bool TkxAdvancedPager::Destroying() const {
  return FDestroying || ComponentState().Contains(csDestroying);
}

void TkxAdvancedPager::CreateParams(TCreateParams& params) {
  TkxCustomControl::CreateParams(params);
  // Dropping these class styles stops every resize from invalidating the whole window; WMSize
  // repaints the pager itself.
  params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TkxAdvancedPager::GlowChanged(TObject*) { RePaintControl(); }

void TkxAdvancedPager::ImagesChanged(TObject*) {
  // The images' halos were made from the old pictures.
  for (int i = 0; i < FTabs->Count(); ++i) FTabs->Items(i)->FHalos.clear();
  UpdateTabs();
}

// After streaming, each page is attached again and only the active page is left showing.
void TkxAdvancedPager::Loaded() {
  TkxCustomControl::Loaded();
  for (int i = 0; i < FTabs->Count(); ++i)
    if (TkxAdvancedPagerPage* page = FTabs->Items(i)->FPage) {
      page->AdvancedPager = this;
      page->SetVisible(page == FActivePage);
    }
  // When ActivePage was not streamed but TabIndex was, the selected tab's page becomes the active
  // one.
  if (!FActivePage && FTabIndex >= 0 && FTabIndex < FTabs->Count())
    FActivePage = FTabs->Items(FTabIndex)->FPage;
  if (FActivePage) {
    // When a page is active, the index is taken from the page, so TabIndex and ActivePage agree
    // even if both were streamed with different values.
    FTabIndex = GetPageIndex(FActivePage);
    FActivePage->SetVisible(true);
  }
  ArrangeTabs();
  CheckScrollVisible();
  UpdateScrollButtons();
  ScrollToTab(FTabIndex);
  // The zero bounds only make the page fit PageRect again (see the page's SetBounds).
  if (FActivePage) FActivePage->SetBounds(0, 0, 0, 0);
  // Controls on the strip are raised above the pages that were just shown.
  RaiseStripControls();
}

void TkxAdvancedPager::Notification(TComponent* component, TOperation operation) {
  TkxCustomControl::Notification(component, operation);
  // Only removals matter here: each reference to a component that is going away is cleared.
  if (operation != opRemove) return;
  if (component == FActivePage) FActivePage = nullptr;
  if (component == FTabImages) {
    FTabImages = nullptr;
    if (!Destroying()) UpdateTabs();
  }
  if (component == FWallpapers) FWallpapers = nullptr;
  if (component == FCustomImages) FCustomImages = nullptr;
}

// ---- tabs and pages ------------------------------------------------------------------------------

int TkxAdvancedPager::FindNextTabFromIndex(int AIndex) const {
  // With a negative index (nothing selected) nothing is found, so "next" does not start from the
  // first tab.
  if (AIndex < 0) return -1;
  for (int i = AIndex + 1; i < FTabs->Count(); ++i) {
    TkxAdvancedPagerTab* tab = FTabs->Items(i);
    if (tab->FVisible && tab->FEnabled) return i;
  }
  return -1;
}

int TkxAdvancedPager::FindPriorTabFromIndex(int Index) const {
  // Searches strictly below Index, clamped to Count. For example, Index 10 with 4 tabs starts at
  // 3, so passing Count searches the whole row from the end.
  for (int i = std::min(Index, FTabs->Count()) - 1; i >= 0; --i) {
    TkxAdvancedPagerTab* tab = FTabs->Items(i);
    if (tab->FVisible && tab->FEnabled) return i;
  }
  return -1;
}

void TkxAdvancedPager::FindNextTab() {
  if (int i = FindNextTabFromIndex(FTabIndex); i >= 0) SetTabIndex(i);
}

void TkxAdvancedPager::FindPriorTab() {
  // There is nothing before the first tab, or before "no selection".
  if (FTabIndex <= 0) return;
  if (int i = FindPriorTabFromIndex(FTabIndex); i >= 0) SetTabIndex(i);
}

// Finds the last tab that is visible and enabled, then walks down past it, keeping the lowest
// index that also qualifies. Nothing happens when no tab qualifies.
void TkxAdvancedPager::FindFirstTab() {
  if (int i = FindPriorTabFromIndex(FTabs->Count()); i >= 0) {
    for (int j = i - 1; j >= 0; --j)
      if (FTabs->Items(j)->FVisible && FTabs->Items(j)->FEnabled) i = j;
    SetTabIndex(i);
  }
}

void TkxAdvancedPager::FindLastTab() {
  if (int i = FindPriorTabFromIndex(FTabs->Count()); i >= 0) SetTabIndex(i);
}

// Steps through the tabs with wrap-around, in either direction, up to the selected tab's index,
// plus one. At step n it comes back to the starting tab, and then nothing changes.
void TkxAdvancedPager::CycleTab(bool forward) {
  const int n = FTabs->Count();
  if (n == 0) return;
  // With no selection, starting from n - 1 makes the first forward step land on 0, and starting
  // from 0 makes the first backward step land on n - 1.
  const int from = FTabIndex < 0 ? (forward ? n - 1 : 0) : FTabIndex;
  for (int step = 1; step <= n; ++step) {
    // The added n keeps the result of the modulo non-negative. For example, with n = 4, from = 0
    // and step = 1 backward: (-1 % 4 + 4) % 4 = 3.
    int i = ((from + (forward ? step : -step)) % n + n) % n;
    TkxAdvancedPagerTab* tab = FTabs->Items(i);
    if (tab->FVisible && tab->FEnabled) {
      if (i != FTabIndex) SetTabIndex(i);
      return;
    }
  }
}

// A linear search for the tab holding the page. Returns -1 for a null page, for a page held by no
// tab, and after FTabs has been released during destruction.
int TkxAdvancedPager::GetPageIndex(const TkxAdvancedPagerPage* page) const {
  if (!page || !FTabs) return -1;
  for (int i = 0; i < FTabs->Count(); ++i)
    if (FTabs->Items(i)->FPage == page) return i;
  return -1;
}

TkxAdvancedPagerPage* TkxAdvancedPager::CreatePage() {
  // The page belongs to the pager's owner (the pager itself when it has no owner), so it streams
  // with the form. FreePageName gives it a name that is not taken yet.
  TComponent* owner = Owner() ? Owner() : this;
  auto* page = new TkxAdvancedPagerPage(owner);
  page->SetName(FreePageName(owner, u"kxAdvancedPagerPage"));
  page->AdvancedPager = this;
  // Hidden until its tab is selected, so a new page never covers the active one.
  page->SetVisible(false);
  page->SetParent(this);
  page->SetBounds(0, 0, 0, 0);
  // No tab holds the page yet, so it is shown by ShowPageWithoutTab and the tab index is cleared.
  // A later SetPage on a tab then selects it.
  SetActivePage(page);
  if (!Loading()) {
    FScrollOffset = 0;
    CheckScrollVisible();
    UpdateScrollButtons();
    if (FActivePage) FTabIndex = GetPageIndex(FActivePage);
    ScrollToTab(FTabIndex);
  }
  RePaintControl();
  return page;
}

// Drops every stored reference to a tab that is being removed. FOldTabActive is always reset,
// because it may have indexed that tab.
void TkxAdvancedPager::ForgetTab(TkxAdvancedPagerTab* tab) {
  if (FDragSourceTab == tab) FDragSourceTab = nullptr;
  if (FTabActive >= 0 && FTabs && FTabActive < FTabs->Count() && FTabs->Items(FTabActive) == tab)
    FTabActive = -1;
  FOldTabActive = -1;
}

void TkxAdvancedPager::ReselectFrom(int index) {
  const int found = ReselectIndex(index, FTabs->Count(), [this](int i) {
    return FTabs->Items(i)->FVisible && FTabs->Items(i)->FEnabled;
  });
  // Clearing the index first makes SetTabIndex treat the found tab as a change even when it has
  // the same index as the old selection. This happens after a deletion, when the next tab slides
  // into the freed index.
  FTabIndex = -1;
  if (found >= 0) SetTabIndex(found);
}

// Called when a page of this pager is freed from outside. Its tab is removed with the collection's
// own Delete, which leaves pages alone, so the page being freed is not freed again.
void TkxAdvancedPager::PageDestroying(TkxAdvancedPagerPage* page) {
  if (FActivePage == page) FActivePage = nullptr;
  const int index = GetPageIndex(page);
  if (Loading() || Destroying()) {
    // No rearranging now, but no tab keeps the freed page.
    if (index >= 0) FTabs->Items(index)->FPage = nullptr;
    return;
  }
  if (index >= 0) {
    const bool selected = index == FTabIndex;
    FTabs->Items(index)->FPage = nullptr;
    FTabs->TCollection::Delete(index);
    if (selected) {
      ReselectFrom(index);
    } else if (index < FTabIndex) {
      --FTabIndex;
    }
  } else {
    // The freed page belonged to no tab, so only the index is kept in range.
    FTabIndex = std::min(FTabIndex, FTabs->Count() - 1);
  }
  FScrollOffset = 0;
  ArrangeTabs();
  CheckScrollVisible();
  UpdateScrollButtons();
  ScrollToTab(FTabIndex);
  RePaintControl();
}

void TkxAdvancedPager::UpdateTabs() {
  // Skipped while loading, while being destroyed, and during ChangeScale. In each of these cases a
  // later call lays the tabs out.
  if (Loading() || Destroying() || FChangingScale) return;
  FScrollOffset = 0;
  ArrangeTabs();
  CheckScrollVisible();
  ScrollToTab(FTabIndex);
  UpdateScrollButtons();
  RePaintControl();
}

// Tells every child except the pages that the parent's background changed. Windowed controls get
// the message through their handle, and controls without a window of their own get it through
// Perform. Windowed controls whose handle is not allocated are skipped.
void TkxAdvancedPager::UpdateControls() {
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (dynamic_cast<TkxAdvancedPagerPage*>(c)) continue;
    if (auto* w = dynamic_cast<TWinControl*>(c); w && w->HandleAllocated())
      SendMessageW(w->Handle(), WM_PARENTBGCHANGED, 0, 0);
    else if (!dynamic_cast<TWinControl*>(c))
      c->Perform(WM_PARENTBGCHANGED, 0, 0);
  }
}

// Visible windowed children that are not pages (such as the scroll buttons) are put back above the
// pages.
void TkxAdvancedPager::RaiseStripControls() {
  for (int i = 0; i < ControlCount(); ++i) {
    auto* w = dynamic_cast<TWinControl*>(Controls(i));
    if (w && !dynamic_cast<TkxAdvancedPagerPage*>(w) && w->Visible()) w->BringToFront();
  }
}

TRect TkxAdvancedPager::PageRect() const {
  // Example for a 300×150 pager with TabHeight 30 and a frame border under the system look: left
  // 2, top 32, width 295, height 115. The width and height are clamped to 0.
  int left = 0, top = FTabHeight, width = Width(), height = Height() - FTabHeight;
  switch (FBorderStyle) {
    case kxapbsFrame: {
      // The system look's frame is one pixel wider than a custom style's.
      const int shrink = IsCustomStyle(this) ? 4 : 5;
      left = 2;
      top = FTabHeight + 2;
      width -= shrink;
      height -= shrink;
      break;
    }
    case kxapbsLine:
      top += 1;
      height -= 1;
      break;
    case kxapbsLine2:
      top += 2;
      height -= 2;
      break;
    case kxapbsNone: break;
  }
  return TRect(left, top, left + std::max(width, 0), top + std::max(height, 0));
}

// ---- layout --------------------------------------------------------------------------------------

int TkxAdvancedPager::MeasureCaption(TCanvas* canvas, int index) {
  TkxAdvancedPagerTab* tab = FTabs->Items(index);
  AssignCanvasFont(canvas, Font());
  // The handler may change the canvas font for the normal state, so the caption is measured in the
  // font that tab is drawn with.
  if (FOnGetTabDrawParams) FOnGetTabDrawParams(index, kxsNormal, canvas);
  // Measured as drawn: beside an image without prefix processing, alone with it ("&File" shows
  // an underlined F, and the ampersand takes no room).
  const bool image = FTabImages && tab->FImageIndex >= 0 && tab->FImageIndex < FTabImages->Count();
  TRect r(0, 0, 0, 0);
  if (!tab->FCaption.empty())
    DrawTextW(canvas->Handle(), tab->FCaption.c_str(), int(tab->FCaption.size()), &r,
              DT_CALCRECT | DT_SINGLELINE | (image ? DT_NOPREFIX : 0));
  // The result is the caption width only; an empty caption measures 0.
  return r.Width();
}

int TkxAdvancedPager::GetTabWidth(int index) {
  TkxAdvancedPagerTab* tab = FTabs->Items(index);
  // Example: a 50 px caption with TabMargin 10 gives 50 + 20 = 70. With a 16 px image and
  // TabSpacing 10 it becomes 96, and with a 12 px close button it becomes 114. The margins
  // together never come to less than 10.
  int w = MeasureCaption(FMeasure->Canvas(), index) + std::max(2 * FTabMargin, 10);
  if (FTabImages && tab->FImageIndex >= 0 && tab->FImageIndex < FTabImages->Count())
    w += FTabSpacing + FTabImages->Width();
  if (FShowCloseButtons && tab->FShowCloseButton) w += FCloseButtonSize + 6;
  return w;
}

bool TkxAdvancedPager::Overflows() const {
  int total = 0;
  // GetTabWidth is not const because it draws on the measuring canvas.
  auto* self = const_cast<TkxAdvancedPager*>(this);
  for (int i = 0; i < FTabs->Count(); ++i)
    if (FTabs->Items(i)->FVisible) total += self->GetTabWidth(i);
  // Hidden tabs take no room. For example, with offsets of 15 and a width of 300, the row
  // overflows once its visible tabs come to more than 270 px.
  return FTabsLeftOffset + total > Width() - FTabsRightOffset;
}

void TkxAdvancedPager::CheckScrollVisible() { FScrollVisible = Overflows(); }

void TkxAdvancedPager::ArrangeTabs() {
  if (!FTabs) return;
  // Each visible tab is measured once per pass: for the overflow check and the placing.
  std::vector<int>& widths = FLayoutWidths;
  widths.assign(size_t(FTabs->Count()), 0);
  int total = 0;
  for (int i = 0; i < FTabs->Count(); ++i)
    if (FTabs->Items(i)->FVisible) total += widths[size_t(i)] = GetTabWidth(i);
  FScrollVisible = FTabsLeftOffset + total > Width() - FTabsRightOffset;
  // b is the room left for one scroll button, as ButtonWidthIfScrolling reports it for the
  // overflow state just computed.
  const int b = ButtonWidthIfScrolling();
  FLeftTabIndex = FRightTabIndex = -1;
  const int leftEdge = FTabsLeftOffset + b, rightEdge = Width() - FTabsRightOffset - b;
  if (!IsBiDiRightToLeft()) {
    // Left to right: the row starts after the left offset and the button, and is moved left by the
    // scroll offset. For example, with an offset of 15, b = 15 and a scroll of 40, the first tab
    // starts at -10.
    int x = FTabsLeftOffset - FScrollOffset + b;
    for (int i = 0; i < FTabs->Count(); ++i) {
      TkxAdvancedPagerTab* tab = FTabs->Items(i);
      if (!tab->FVisible) continue;
      const int w = widths[size_t(i)];
      tab->TabRect = TRect(x, 0, x + w, FTabHeight);
      // FLeftTabIndex ends as the last tab starting left of the left button (the nearest hidden
      // one), and FRightTabIndex is the first tab running past the right button.
      if (tab->TabRect.Left < leftEdge) FLeftTabIndex = i;
      if (tab->TabRect.Right > rightEdge && FRightTabIndex == -1) FRightTabIndex = i;
      x += w;
    }
  } else {
    // Right to left: tabs are placed from the right edge leftwards, and a larger scroll offset
    // moves the row right. So the first tab crossing the left edge and the last tab crossing the
    // right edge are the nearest hidden ones.
    int x = Width() + FScrollOffset - FTabsRightOffset - b;
    for (int i = 0; i < FTabs->Count(); ++i) {
      TkxAdvancedPagerTab* tab = FTabs->Items(i);
      if (!tab->FVisible) continue;
      const int w = widths[size_t(i)];
      tab->TabRect = TRect(x - w, 0, x, FTabHeight);
      if (tab->TabRect.Left < leftEdge && FLeftTabIndex == -1) FLeftTabIndex = i;
      if (tab->TabRect.Right > rightEdge) FRightTabIndex = i;
      x -= w;
    }
  }
  EnableScrollButtons();
}

void TkxAdvancedPager::EnableScrollButtons() {
  // A scroll button is disabled (and drawn so) while no tab lies beyond it.
  if (FLeftScrollButton) FLeftScrollButton->SetEnabled(FLeftTabIndex >= 0);
  if (FRightScrollButton) FRightScrollButton->SetEnabled(FRightTabIndex >= 0);
}

// Example: visible tabs totalling 400 px, b = 15, offsets of 15 and a width of 300 give most =
// max(0, 15 + 15 + 400 - (300 - 15 - 15)) = 160.
void TkxAdvancedPager::ClampScrollOffset() {
  int total = 0;
  for (int i = 0; i < FTabs->Count(); ++i)
    if (FTabs->Items(i)->FVisible) total += GetTabWidth(i);
  const int b = ButtonWidthIfScrolling();
  // Where the far end of the row meets the button at that end.
  const int most = std::max(0, FTabsLeftOffset + b + total - (Width() - FTabsRightOffset - b));
  FScrollOffset = std::clamp(FScrollOffset, 0, most);
}

// Works from the rectangles set by the last ArrangeTabs, and scrolls by only as much as the tab is
// cut off. A tab that is fully visible returns without repainting.
void TkxAdvancedPager::ScrollToTab(int index) {
  if (index < 0 || index >= FTabs->Count()) return;
  TkxAdvancedPagerTab* tab = FTabs->Items(index);
  const int b = ButtonWidthIfScrolling();
  const bool rtl = IsBiDiRightToLeft();
  const int right = Width() - FTabsRightOffset;
  int d = 0;
  if (FTabsLeftOffset + b > tab->TabRect.Left) {
    // A tab under the left button needs only the part the button covers.
    d = FTabsLeftOffset + b - tab->TabRect.Left;
    // Right to left the row moves the other way, so the sign of the change is flipped.
    FScrollOffset += rtl ? d : -d;
  } else if (right - b < tab->TabRect.Right) {
    // The part of the tab past the right button. For example, with a width of 300, an offset of 15
    // and b = 15, a tab ending at 290 needs d = 290 - 285 + 15 = 20.
    d = tab->TabRect.Right - right + b;
    FScrollOffset += rtl ? -d : d;
  } else {
    return;
  }
  FScrollOffset = std::max(FScrollOffset, 0);
  ClampScrollOffset();
  ArrangeTabs();
  RePaintControl();
}

void TkxAdvancedPager::ScrollLeft() {
  // The layout is refreshed first, so the index of the hidden tab matches the current offset. Each
  // repeated click then reveals the next tab.
  ArrangeTabs();
  if (FLeftTabIndex >= 0) ScrollToTab(FLeftTabIndex);
}

void TkxAdvancedPager::ScrollRight() {
  ArrangeTabs();
  if (FRightTabIndex >= 0) ScrollToTab(FRightTabIndex);
}

void TkxAdvancedPager::ScrollButtonClick(TObject* sender) {
  if (sender == FLeftScrollButton) ScrollLeft();
  else if (sender == FRightScrollButton) ScrollRight();
}

void TkxAdvancedPager::MakeScrollButton(TkxTabScrollButton*& button, bool right) {
  auto* b = new TkxTabScrollButton(this);
  // Created hidden; UpdateScrollButtons positions it and shows it.
  b->SetVisible(false);
  b->FRight = right;
  b->SetOnClick(TNotifyEvent(this, &TkxAdvancedPager::ScrollButtonClick));
  // Holding the button repeats the click and keeps scrolling. Because the button cannot take
  // focus, the keyboard focus stays where it was.
  b->SetRepeatClick(true);
  b->SetCanFocused(false);
  b->SetTransparentBackground(false);
  b->SetStyleKind(right ? kxbsRightSpinButton : kxbsLeftSpinButton);
  b->SetAccessibleName(right ? u"Scroll tabs right" : u"Scroll tabs left");
  b->SetScaleFactor(FScaleFactor);
  b->SetParent(this);
  button = b;
}

void TkxAdvancedPager::UpdateScrollButtons() {
  // While FTabsScaling is set, the buttons are left as they are until the settle timer in WndProc
  // ends the scaling.
  if (FTabsScaling || Destroying()) return;
  if (FScrollVisible) {
    const bool madeLeft = !FLeftScrollButton;
    if (!FLeftScrollButton) MakeScrollButton(FLeftScrollButton, false);
    if (!FRightScrollButton) MakeScrollButton(FRightScrollButton, true);
    // The buttons sit just inside the left and right offsets, with the full strip height.
    FLeftScrollButton->SetBounds(FTabsLeftOffset, 0, FScrollButtonWidth, FTabHeight);
    FRightScrollButton->SetBounds(Width() - FTabsRightOffset - FScrollButtonWidth, 0,
                                  FScrollButtonWidth, FTabHeight);
    EnableScrollButtons();
    FLeftScrollButton->SetVisible(true);
    FRightScrollButton->SetVisible(true);
    FLeftScrollButton->BringToFront();
    FRightScrollButton->BringToFront();
    // Only the first creation repaints here; later calls just move the existing buttons.
    if (madeLeft && !Loading()) RePaintControl();
  } else {
    // Freed through a local first: the buttons' end may come back here.
    TkxTabScrollButton* left = std::exchange(FLeftScrollButton, nullptr);
    TkxTabScrollButton* right = std::exchange(FRightScrollButton, nullptr);
    if (left) left->SetVisible(false);
    if (right) right->SetVisible(false);
    delete left;
    delete right;
  }
}

// ---- selection -----------------------------------------------------------------------------------

bool TkxAdvancedPager::FocusInActivePage() const { return FocusInPage(FActivePage); }

void TkxAdvancedPager::SetTabIndex(int value) {
  // -1 only clears the index and repaints. The page that was showing is not hidden here.
  if (value == -1) {
    FTabIndex = -1;
    if (!Loading()) RePaintControl();
    return;
  }
  if (value < 0 || value >= FTabs->Count()) return;
  if (FOnCanChangePage && !Loading()) {
    bool can = true;
    FOnCanChangePage(value, can);
    // The handler may have deleted tabs, so the index is checked again.
    if (!can || value >= FTabs->Count()) return;
  }
  if (value != FTabIndex && !ComponentState().Contains(csDesigning) && !Loading() &&
      FocusInActivePage()) {
    // Only a focused control inside the page being left can refuse the change.
    // The focus moves to the pager (the form when the pager cannot take it), so a keyboard
    // user stays in the pager; a control that takes the focus back refuses the change.
    if (!ReleasePageFocus(this, FActivePage, kxpftContainer)) {
      // Tells MouseDown not to move the focus to the pager after a refused change.
      FStopSetFocus = true;
      return;
    }
  }
  TkxAdvancedPagerTab* tab = FTabs->Items(value);
  // Selecting a hidden tab makes it visible and rechecks whether the row overflows.
  if (!tab->FVisible) {
    tab->FVisible = true;
    CheckScrollVisible();
    UpdateScrollButtons();
  }
  const int old = FTabIndex;
  TkxAdvancedPagerPage* page = tab->FPage;
  if (value != old) {
    FTabIndex = value;
    // Accessibility clients are told about the selection before OnChangingPage runs.
    NotifyTabSelected(value);
    if (!Loading() && FOnChangingPage) FOnChangingPage(this);
    if (page) {
      // The page is re-parented and re-attached in case it was moved, then fitted, shown and
      // raised. RaiseStripControls then puts the strip controls back on top.
      page->SetParent(this);
      page->AdvancedPager = this;
      page->SetBounds(0, 0, 0, 0);
      page->SetVisible(true);
      page->BringToFront();
      FActivePage = page;
      RaiseStripControls();
      if (FScrollVisible) {
        ArrangeTabs();
        ScrollToTab(value);
      }
    }
    // The old page is hidden only after the new one is shown and raised.
    if (old >= 0 && old < FTabs->Count())
      if (TkxAdvancedPagerPage* oldPage = FTabs->Items(old)->FPage; oldPage && oldPage != page)
        oldPage->SetVisible(false);
    if (!Loading() && FOnChangePage) FOnChangePage(this);
  } else if (page) {
    // Choosing the tab that is already selected shows its page again if the page was hidden, and
    // makes FActivePage agree with it.
    if (!page->Visible()) page->SetVisible(true);
    FActivePage = page;
  }
  RePaintControl();
}

void TkxAdvancedPager::SetActivePage(TkxAdvancedPagerPage* value) {
  if (value) {
    // A page held by a tab selects that tab and forces the tab visible. A page of this pager with
    // no tab is shown bare. A page of another pager, or the page already active, is ignored.
    const int index = GetPageIndex(value);
    if (index >= 0) {
      FTabs->Items(index)->FVisible = true;
      SetTabIndex(index);
    } else if (value->AdvancedPager == this && value != FActivePage) {
      ShowPageWithoutTab(value);
    }
    return;
  }
  // Null hides the active page and clears the selection.
  if (FActivePage) FActivePage->SetVisible(false);
  FTabIndex = -1;
  FActivePage = nullptr;
  RePaintControl();
}

// A page of this pager that no tab holds yet (a bare CreatePage) becomes the active page: it
// shows in place of the previous one, and no tab is selected until one takes the page.
void TkxAdvancedPager::ShowPageWithoutTab(TkxAdvancedPagerPage* page) {
  if (!Loading() && FocusInActivePage() && !ReleasePageFocus(this, FActivePage, kxpftContainer)) return;
  TkxAdvancedPagerPage* old = FActivePage;
  FTabIndex = -1;
  FActivePage = page;
  page->SetParent(this);
  page->SetBounds(0, 0, 0, 0);
  page->SetVisible(true);
  page->BringToFront();
  RaiseStripControls();
  if (old && old != page) old->SetVisible(false);
  RePaintControl();
}

void TkxAdvancedPager::SetTabs(TkxAdvancedPagerTabs* value) {
  // Each copied tab finds its page by name in this pager's owner (see the tab's Assign).
  FTabs->Assign(value);
  RePaintControl();
}

// ---- closing -------------------------------------------------------------------------------------

void TkxAdvancedPager::DoClose() {
  // A page without a tab (a bare CreatePage) has nothing to close.
  CloseTab(GetPageIndex(FActivePage));
}

// Asks OnClose whether the tab may close. A tab without a page passes null to the handler.
void TkxAdvancedPager::CloseTab(int index) {
  if (index < 0 || index >= FTabs->Count()) return;
  TkxAdvancedPagerTab* tab = FTabs->Items(index);
  TkxAdvancedPagerPage* page = tab->FPage;
  bool canClose = true;
  if (FOnClose) FOnClose(page, canClose);
  if (canClose) {
    // The handler may have rearranged the tabs.
    index = page ? GetPageIndex(page) : index;
    if (index < 0 || index >= FTabs->Count()) return;
    tab = FTabs->Items(index);
    FScrollOffset = 0;
    // Hiding the tab first moves the selection to a neighbouring tab and hides the page, before
    // any deletion.
    tab->SetVisible(false);
    if (FFreeOnClose) {
      if (tab->FPage) tab->FPage->FDestroyFromPager = true;
      // With FreeOnClose the tab is deleted as well, and Delete frees its page at run time;
      // otherwise the tab and its page stay, hidden.
      FTabs->Delete(index);
      if (FTabs->Count() == 0) {
        FActivePage = nullptr;
        FTabIndex = -1;
        FTabActive = -1;
      }
    }
    UpdateTabs();
    return;
  }
  // When closing is refused and the cursor is off the pager's window, no later mouse move here
  // would reset the close button, so its hover and pressed looks are cleared now.
  TPoint p;
  GetCursorPos(&p);
  if (HandleAllocated() && WindowFromPoint(p) != Handle() && FTabActive >= 0 &&
      FTabActive < FTabs->Count()) {
    TkxAdvancedPagerTab* hot = FTabs->Items(FTabActive);
    hot->CloseButtonMouseIn = hot->CloseButtonMouseDown = false;
    RePaintControl();
  }
}

// ---- mouse ---------------------------------------------------------------------------------------

void TkxAdvancedPager::RepaintTabs(int a, int b) {
  if (!HandleAllocated()) return;
  // The tabs' rectangles within the strip, with the 2 pixels a selected tab reaches into
  // the page; the rest of the pager is not drawn again.
  const TRect strip(FTabsLeftOffset, 0, Width() - FTabsRightOffset, FTabHeight + 2);
  bool any = false;
  for (int i : {a, b}) {
    if (i < 0 || i >= FTabs->Count()) continue;
    TRect r = FTabs->Items(i)->TabRect;
    r.Bottom += 2;
    if (!IntersectRect(r, r, strip)) continue;
    InvalidateRect(Handle(), &r, false);
    any = true;
  }
  if (any) UpdateWindow(Handle());
}

// Hit-tests the point against the visible, enabled tabs inside the offsets band. Calling it with
// (-1, -1) clears the hot tab.
void TkxAdvancedPager::TestActive(int x, int y) {
  if (FTabs->Count() == 0) return;
  FOldTabActive = FTabActive;
  FTabActive = -1;
  if (x >= FTabsLeftOffset && x < Width() - FTabsRightOffset)
    for (int i = 0; i < FTabs->Count(); ++i) {
      TkxAdvancedPagerTab* tab = FTabs->Items(i);
      if (tab->FVisible && tab->FEnabled && tab->TabRect.Contains(TPoint(x, y))) {
        FTabActive = i;
        break;
      }
    }
  if (FTabActive != FOldTabActive) {
    // The tab that was hot loses its hot, close-hover and close-pressed looks.
    if (FOldTabActive >= 0 && FOldTabActive < FTabs->Count()) {
      TkxAdvancedPagerTab* old = FTabs->Items(FOldTabActive);
      old->Active = old->CloseButtonMouseIn = old->CloseButtonMouseDown = false;
    }
    if (FTabActive >= 0) FTabs->Items(FTabActive)->Active = true;
    RepaintTabs(FOldTabActive, FTabActive);
  }
  if (FTabActive < 0 || !FShowCloseButtons) return;
  TkxAdvancedPagerTab* tab = FTabs->Items(FTabActive);
  if (!tab->FShowCloseButton) return;
  const bool in = tab->CloseButtonRect.Contains(TPoint(x, y));
  // The close button is repainted only when the cursor enters or leaves it, not on every move
  // inside it.
  if (in && !tab->CloseButtonMouseIn) {
    tab->CloseButtonMouseIn = true;
    RepaintTabs(FTabActive, -1);
  } else if (!in && (tab->CloseButtonMouseIn || tab->CloseButtonMouseDown)) {
    tab->CloseButtonMouseIn = tab->CloseButtonMouseDown = false;
    RepaintTabs(FTabActive, -1);
  }
}

void TkxAdvancedPager::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TkxCustomControl::MouseDown(button, shift, x, y);
  if (button != mbLeft) return;
  TestActive(x, y);
  // Focus is checked before the selection changes, because selecting can move the focus.
  const bool hadFocus = Focused();
  FStopSetFocus = false;
  if (FTabActive >= 0 && FTabActive != FTabIndex) SetTabIndex(FTabActive);
  // SaveFocusOnActiveControl, when set, also keeps the pager from taking the focus. Both flags are
  // reset after this click.
  if (!FStopSetFocus) FStopSetFocus = SaveFocusOnActiveControl;
  if (!hadFocus && !FStopSetFocus && CanFocus()) SetFocus();
  FStopSetFocus = false;
  SaveFocusOnActiveControl = false;
  // A selection handler may have changed the tabs.
  if (FTabActive >= FTabs->Count()) FTabActive = -1;
  bool onCloseButton = false;
  if (FTabActive >= 0 && FShowCloseButtons && !ComponentState().Contains(csDesigning)) {
    TkxAdvancedPagerTab* tab = FTabs->Items(FTabActive);
    if (tab->FShowCloseButton) {
      onCloseButton = tab->CloseButtonRect.Contains(TPoint(x, y));
      // A press on the close button shows it pressed. A press elsewhere on the tab clears its
      // close-button states.
      tab->CloseButtonMouseIn = tab->CloseButtonMouseDown = onCloseButton;
      RePaintControl();
    }
  }
  // With reordering on, a press on a tab records it as the drag source. A press on the close
  // button records it but starts no drag.
  if (FEnableDragReorderTabs && FTabs->Count() > 0 && FTabActive >= 0) {
    FDragSourceTab = FTabs->Items(FTabActive);
    // The drag starts once the mouse has moved 3 pixels with the button held.
    if (!onCloseButton) BeginDrag(false, 3);
  } else {
    FDragSourceTab = nullptr;
  }
}

void TkxAdvancedPager::MouseMove(TShiftState shift, int x, int y) {
  TkxCustomControl::MouseMove(shift, x, y);
  TestActive(x, y);
}

void TkxAdvancedPager::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TkxCustomControl::MouseUp(button, shift, x, y);
  if (button != mbLeft) return;
  TestActive(x, y);
  // A tab's OnClick fires when the button is released over the selected tab.
  if (FTabIndex >= 0 && FTabIndex < FTabs->Count() && FTabIndex == FTabActive)
    if (const TNotifyEvent& click = FTabs->Items(FTabIndex)->FOnClick; click) click(this);
  if (FTabActive < 0 || FTabActive >= FTabs->Count() || !FShowCloseButtons ||
      ComponentState().Contains(csDesigning))
    return;
  TkxAdvancedPagerTab* tab = FTabs->Items(FTabActive);
  if (!tab->FShowCloseButton) return;
  // Releasing off the button clears its pressed look without closing the tab.
  const bool in = tab->CloseButtonRect.Contains(TPoint(x, y));
  tab->CloseButtonMouseIn = in;
  tab->CloseButtonMouseDown = false;
  RePaintControl();
  // The button's own tab closes, whichever tab is selected and wherever the press began.
  if (in) CloseTab(FTabActive);
}

void TkxAdvancedPager::CMMouseLeave(TMessage& message) {
  TkxCustomControl::CMMouseLeave(message);
  // A point that hits no tab clears the hot tab.
  TestActive(-1, -1);
}

void TkxAdvancedPager::WMMouseWheel(TMessage& message) {
  // Never passed on, also when the wheel is off.
  message.Result = 0;
  if (!FMouseWheelSupport) return;
  // Touchpad deltas below a notch add up; a whole notch or more is one step.
  const int way = FWheel.Add(short(HIWORD(message.WParam)));
  if (way == 0) return;
  const bool down = way < 0;
  // Turning down goes to the next tab left to right and to the previous tab right to left.
  if (down != IsBiDiRightToLeft()) FindNextTab();
  else FindPriorTab();
}

// ---- keys ----------------------------------------------------------------------------------------

void TkxAdvancedPager::KeyDown(Word& key, TShiftState shift) {
  // Arrow keys step one tab at a time. PageDown and PageUp jump to the last and first tabs, and
  // their meaning is swapped right to left. Enter and Space fire the selected tab's OnClick.
  TkxCustomControl::KeyDown(key, shift);
  const bool rtl = IsBiDiRightToLeft();
  switch (key) {
    case VK_RETURN:
    case VK_SPACE:
      if (FTabIndex >= 0 && FTabIndex < FTabs->Count())
        if (const TNotifyEvent& click = FTabs->Items(FTabIndex)->FOnClick; click) click(this);
      break;
    case VK_NEXT: rtl ? FindFirstTab() : FindLastTab(); break;
    case VK_PRIOR: rtl ? FindLastTab() : FindFirstTab(); break;
    case VK_LEFT:
    case VK_UP: rtl ? FindNextTab() : FindPriorTab(); break;
    case VK_RIGHT:
    case VK_DOWN: rtl ? FindPriorTab() : FindNextTab(); break;
    default: break;
  }
}

void TkxAdvancedPager::CMDialogKey(TMessage& message) {
  // Ctrl+Tab and Ctrl+Shift+Tab move between the enabled tabs while the focus is on the
  // pager or anywhere inside it.
  if (message.WParam == VK_TAB && GetKeyState(VK_CONTROL) < 0 && HandleAllocated() &&
      IsWindowVisible(Handle()) && IsWindowEnabled(Handle())) {
    HWND focus = GetFocus();
    if (focus && (focus == Handle() || IsChild(Handle(), focus))) {
      // Without Shift the cycle goes forward.
      CycleTab(GetKeyState(VK_SHIFT) >= 0);
      // Result 1 marks the key as handled, so the dialog does not move the focus.
      message.Result = 1;
      return;
    }
  }
  TkxCustomControl::CMDialogKey(message);
}

// ---- drag reordering -----------------------------------------------------------------------------

void TkxAdvancedPager::DragOver(TObject* source, int x, int y, TDragState state, bool& accept) {
  TkxCustomControl::DragOver(source, x, y, state, accept);
  // Only a drag that this pager started from a tab is accepted.
  accept = source == this && FDragSourceTab != nullptr;
}

void TkxAdvancedPager::DragDrop(TObject* source, int x, int y) {
  TkxCustomControl::DragDrop(source, x, y);
  if (source != this || !FDragSourceTab) return;
  // TabFromPoint ignores the Enabled state, so a disabled tab can still be a drop target.
  const int target = TabFromPoint(TPoint(x, y));
  TkxAdvancedPagerTab* dragged = FDragSourceTab;
  // Cleared before the move, so no later call sees a stale drag.
  FDragSourceTab = nullptr;
  if (target < 0 || FTabs->Items(target) == dragged) return;
  TkxAdvancedPagerPage* active = FActivePage;
  // The dragged tab takes the target's index and the tabs in between shift by one. For example,
  // moving tab 0 onto tab 2 gives the order 1, 2, 0.
  dragged->SetIndex(target);
  // The selected page keeps its tab through the move; then the moved tab is selected.
  if (active) FTabIndex = GetPageIndex(active);
  SetTabIndex(dragged->Index());
}

void TkxAdvancedPager::DoEndDrag(TObject* target, int x, int y) {
  TkxCustomControl::DoEndDrag(target, x, y);
  // Runs for a cancelled drag as well as a dropped one.
  FDragSourceTab = nullptr;
}

int TkxAdvancedPager::TabFromPoint(TPoint P) const {
  for (int i = 0; i < FTabs->Count(); ++i) {
    TkxAdvancedPagerTab* tab = FTabs->Items(i);
    if (tab->FVisible && tab->TabRect.Contains(P)) return i;
  }
  return -1;
}

// ---- messages ------------------------------------------------------------------------------------

void TkxAdvancedPager::WndProc(TMessage& message) {
  switch (message.Msg) {
    // Asking for the arrows keeps them from moving the dialog focus, so they reach KeyDown.
    case WM_GETDLGCODE: message.Result = DLGC_WANTARROWS; return;
    case WM_GETOBJECT:
      if (message.LParam == OBJID_KXINFO && message.WParam) {
        TkxCustomControl::WndProc(message);  // the framework's description first
        DescribeAccessible(*reinterpret_cast<TAccessibleInfo*>(message.WParam));
        return;
      }
      break;
    case WM_TIMER:
      // The settle timer that ChangeScale starts ends the scaling: the tabs are laid out once, and
      // the buttons take the final scale.
      if (message.WParam == kScaleSettleTimer) {
        FTabsScaling = false;
        KillTimer(Handle(), kScaleSettleTimer);
        UpdateTabs();
        for (TkxTabScrollButton* b : {FLeftScrollButton, FRightScrollButton})
          if (b) {
            b->SetScaleFactor(FScaleFactor);
            if (!Loading()) b->RePaintControl();
          }
        return;
      }
      break;
    default: break;
  }
  TkxCustomControl::WndProc(message);
}

void TkxAdvancedPager::NotifyTabSelected(int index) {
  if (!HandleAllocated() || Loading()) return;
  // The child id counts only visible tabs, from 1. For example, with tab 0 hidden, selecting tab 2
  // reports id 2. This matches the order DescribeAccessible uses.
  LONG id = 1;
  for (int i = 0; i < index; ++i) id += FTabs->Items(i)->Visible() ? 1 : 0;
  NotifyWinEvent(EVENT_OBJECT_SELECTION, Handle(), OBJID_CLIENT, id);
}

void TkxAdvancedPager::DescribeAccessible(TAccessibleInfo& info) {
  info.Role = ROLE_SYSTEM_PAGETABLIST;
  if (!FTabs) return;
  // The tabs come first, in their order, then the pages and buttons the framework listed.
  TAccessibleInfo list;
  // Tab bounds are given in screen coordinates, offset by the client origin.
  TPoint origin = ClientToScreen(TPoint{0, 0});
  TRect client = ClientRect();
  for (int i = 0; i < FTabs->Count(); ++i) {
    TkxAdvancedPagerTab* tab = FTabs->Items(i);
    if (!tab->Visible()) continue;
    TAccessibleInfo& t = list.AddChild(ROLE_SYSTEM_PAGETAB, StripHotkey(tab->Caption()));
    // Each tab copies the pager's invisible state; the selected, unavailable and offscreen states
    // are added after this.
    t.States = STATE_SYSTEM_SELECTABLE | STATE_KX_VISIBLE | (info.States & STATE_SYSTEM_INVISIBLE);
    if (i == FTabIndex) t.States |= STATE_SYSTEM_SELECTED;
    if (!tab->Enabled() || !Enabled()) t.States |= STATE_SYSTEM_UNAVAILABLE;
    if (tab->TabRect.IsEmpty() || !client.IntersectsWith(tab->TabRect)) t.States |= STATE_SYSTEM_OFFSCREEN;
    t.Bounds = tab->TabRect.Offsetted(origin.X, origin.Y);
    // The actions capture the tab index and check it again when they run, since the tabs may have
    // changed since the description was made.
    t.AddAction(ACC_ACTION_SELECT, [this, i] {
      if (i < FTabs->Count() && FTabs->Items(i)->Enabled()) SetTabIndex(i);
    });
    if (FShowCloseButtons && tab->ShowCloseButton())
      t.AddAction(u"close", [this, i] {
        if (i < FTabs->Count()) CloseTab(i);
      });
  }
  info.Children.insert(info.Children.begin(), std::make_move_iterator(list.Children.begin()),
                       std::make_move_iterator(list.Children.end()));
}

void TkxAdvancedPager::WMSize(TMessage& message) {
  TkxCustomControl::WMSize(message);
  if (!FTabs) return;
  // During ChangeScale only the width is recorded; ChangeScale lays the tabs out itself when it is
  // done.
  if (FChangingScale) {
    FOldWidth = Width();
    return;
  }
  const bool wasScrolling = FScrollVisible;
  // -1 marks that no width has been recorded yet.
  if (Width() != FOldWidth && FOldWidth != -1) {
    CheckScrollVisible();
    UpdateScrollButtons();
    // A wider pager lowers the offset by the growth. For example, an offset of 100 as the width
    // goes from 300 to 350 becomes 50, and the clamp then keeps it in range.
    if (FScrollOffset > 0) FScrollOffset += FOldWidth - Width();
    // Never further than where the last tab meets the right button.
    ClampScrollOffset();
  }
  if (FTabs->Count() > 0 && FActivePage) FActivePage->SetBounds(0, 0, 0, 0);
  FOldWidth = Width();
  // When the buttons appear or go away, the row is laid out again from the start.
  if (FScrollVisible != wasScrolling) {
    FScrollOffset = 0;
    ArrangeTabs();
    ScrollToTab(FTabIndex);
  }
  RePaintControl();
  // A wallpaper that needs a full update tells the child controls that their background changed.
  if (!FTransparentBackground && FWallpapers && FWallpapers->IsIndexAvailable(FWallpaperIndex) &&
      FWallpapers->NeedFullUpdate(FWallpaperIndex))
    UpdateControls();
}

void TkxAdvancedPager::WMSetFocus(TMessage& message) {
  TkxCustomControl::WMSetFocus(message);
  if (Loading()) return;
  // A transparent pager captures its parent's background again before it repaints.
  if (FTransparentBackground) GetParentBG();
  RePaintControl();
}

void TkxAdvancedPager::WMKillFocus(TMessage& message) {
  TkxCustomControl::WMKillFocus(message);
  if (!Loading()) RePaintControl();
}

void TkxAdvancedPager::CMFontChanged(TMessage& message) {
  TkxCustomControl::CMFontChanged(message);
  UpdateTabs();
}

void TkxAdvancedPager::ChangeScale(int M, int D, bool isDpiChange) {
  // MulDiv scales with rounding. For example, going from 96 to 144 dpi turns a TabHeight of 30
  // into 45.
  if (M != D && M > 0 && D > 0) {
    FCloseButtonSize = MulDiv(FCloseButtonSize, M, D);
    FTabMargin = MulDiv(FTabMargin, M, D);
    FScrollButtonWidth = MulDiv(FScrollButtonWidth, M, D);
    FTabHeight = MulDiv(FTabHeight, M, D);
    FTabsLeftOffset = MulDiv(FTabsLeftOffset, M, D);
    FTabsRightOffset = MulDiv(FTabsRightOffset, M, D);
    // At run time the scroll buttons are left untouched until the settle timer fires.
    if (!Loading()) FTabsScaling = true;
  }
  {
    // The metrics are scaled before the bounds and the font: no layout in between.
    TFlagScope scaling(FChangingScale);
    // FChangingScale is set only for the base call, so WMSize and UpdateTabs do no layout while
    // the bounds and font change.
    TkxCustomControl::ChangeScale(M, D, isDpiChange);
  }
  for (TkxTabScrollButton* b : {FLeftScrollButton, FRightScrollButton})
    if (b) b->SetScaleFactor(FScaleFactor);
  if (FActivePage) FActivePage->SetBounds(0, 0, 0, 0);
  // Without a window there is no timer to end the settling: the tabs are laid out at once, or
  // the scroll buttons would stay as they were through every later resize.
  if (!HandleAllocated()) FTabsScaling = false;
  UpdateTabs();
  // A new timer with the same id replaces any pending one, so a burst of scale changes settles
  // once.
  if (FTabsScaling) SetTimer(Handle(), kScaleSettleTimer, kScaleSettleDelay, nullptr);
}

// ---- property writes -----------------------------------------------------------------------------

void TkxAdvancedPager::SetTabHeight(int value) {
  // A strip of no height would leave the tabs unreachable and the pages' arithmetic negative.
  if (FTabHeight == value || value <= 0) return;
  FTabHeight = value;
  // Every page child, including one no tab holds, is fitted to the new page area.
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* page = dynamic_cast<TkxAdvancedPagerPage*>(Controls(i))) page->SetBounds(0, 0, 0, 0);
  RePaintControl();
  UpdateScrollButtons();
}

void TkxAdvancedPager::SetTabMargin(int value) {
  // A margin of 0 or less is ignored.
  if (value <= 0 || FTabMargin == value) return;
  FTabMargin = value;
  UpdateTabs();
}

void TkxAdvancedPager::SetTabSpacing(int value) {
  if (value <= 0 || FTabSpacing == value) return;
  FTabSpacing = value;
  RePaintControl();
}

void TkxAdvancedPager::SetScrollButtonWidth(int value) {
  // Widths under 20 are ignored.
  if (value < 20 || FScrollButtonWidth == value) return;
  FScrollButtonWidth = value;
  CheckScrollVisible();
  UpdateScrollButtons();
  RePaintControl();
}

void TkxAdvancedPager::SetTabsLeftOffset(int value) {
  // Negative offsets are ignored.
  if (value < 0 || FTabsLeftOffset == value) return;
  FTabsLeftOffset = value;
  CheckScrollVisible();
  RePaintControl();
  UpdateScrollButtons();
  ArrangeTabs();
  ScrollToTab(FTabIndex);
}

void TkxAdvancedPager::SetTabsRightOffset(int value) {
  if (value < 0 || FTabsRightOffset == value) return;
  FTabsRightOffset = value;
  CheckScrollVisible();
  RePaintControl();
  UpdateScrollButtons();
  ArrangeTabs();
  ScrollToTab(FTabIndex);
}

void TkxAdvancedPager::SetShowCloseButtons(bool value) {
  if (FShowCloseButtons == value) return;
  FShowCloseButtons = value;
  CheckScrollVisible();
  UpdateScrollButtons();
  RePaintControl();
}

void TkxAdvancedPager::SetBorderStyle(TkxAdvancedPagerBorderStyle value) {
  if (FBorderStyle == value) return;
  FBorderStyle = value;
  RePaintControl();
  if (FActivePage) FActivePage->SetBounds(0, 0, 0, 0);
}

void TkxAdvancedPager::SetShowInActiveTab(bool value) {
  if (FShowInActiveTab == value) return;
  FShowInActiveTab = value;
  RePaintControl();
}

void TkxAdvancedPager::SetShowFocusRect(bool value) {
  if (FShowFocusRect == value) return;
  FShowFocusRect = value;
  RePaintControl();
}

void TkxAdvancedPager::SetTabImages(TCustomImageList* value) {
  // No relayout when ReplaceImageList returns false.
  if (!ReplaceImageList(FTabImages, value, FImageChangeLink.get(), this)) return;
  UpdateTabs();
}

void TkxAdvancedPager::SetWallpapers(TkxCustomImageCollection* value) {
  if (FWallpapers == value) return;
  // The free notification lets Notification clear the pointer when the collection is freed.
  if (FWallpapers) FWallpapers->RemoveFreeNotification(this);
  FWallpapers = value;
  if (value) value->FreeNotification(this);
  RePaintControl();
  // The wallpaper is the children's background, so they are told it changed.
  UpdateControls();
}

void TkxAdvancedPager::SetWallpaperIndex(int value) {
  if (FWallpaperIndex == value) return;
  FWallpaperIndex = value;
  RePaintControl();
  UpdateControls();
}

void TkxAdvancedPager::SetCustomImages(TkxCustomImageCollection* value) {
  if (FCustomImages == value) return;
  if (FCustomImages) FCustomImages->RemoveFreeNotification(this);
  FCustomImages = value;
  if (value) value->FreeNotification(this);
  Invalidate();
}

void TkxAdvancedPager::SetCustomBackgroundImageIndex(int value) {
  if (FCustomBackgroundImageIndex == value) return;
  FCustomBackgroundImageIndex = value;
  RePaintControl();
}

void TkxAdvancedPager::SetCustomOverContentImageIndex(int value) {
  if (FCustomOverContentImageIndex == value) return;
  FCustomOverContentImageIndex = value;
  RePaintControl();
}

void TkxAdvancedPager::SetTransparentBackground(bool value) {
  if (FTransparentBackground == value) return;
  TkxCustomControl::SetTransparentBackground(value);
  // The parent's background is captured at once for the new mode.
  GetParentBG();
  RePaintControl();
}

// ---- class metadata ------------------------------------------------------------------------------

const TClass TkxAdvancedPagerTab::Class =
    TClass::Define<TkxAdvancedPagerTab, TCollectionItem>(u"TkxAdvancedPagerTab", [](auto& c) {
      using T = TkxAdvancedPagerTab;
      // Caption has no default, so it is always stored.
      c.Property(u"Caption", &T::Caption, &T::SetCaption);
      c.Property(u"Enabled", &T::Enabled, &T::SetEnabled).Default(true);
      c.Property(u"ImageIndex", &T::ImageIndex, &T::SetImageIndex).Default(-1);
      c.Property(u"ShowCloseButton", &T::ShowCloseButton, &T::SetShowCloseButton).Default(true);
      c.Property(u"Visible", &T::Visible, &T::SetVisible).Default(true);
      // The page is stored as a reference to a component.
      c.Property(u"Page", &T::Page, &T::SetPage);
      c.Property(u"OnClick", &T::FOnClick);
    });

const TClass TkxAdvancedPagerTabs::Class =
    TClass::Define<TkxAdvancedPagerTabs, TCollection>(u"TkxAdvancedPagerTabs");

const TClass TkxAdvancedPagerPage::Class =
    TClass::Define<TkxAdvancedPagerPage, TkxScrollBox>(u"TkxAdvancedPagerPage", [](auto& c) {
      c.Inherited(u"BackgroundStyle").Default(kxsbsTabSheet);  // as the constructor sets it
    });

const TClass TkxTabScrollButton::Class =
    TClass::Define<TkxTabScrollButton, TkxButton>(u"TkxTabScrollButton");

const TClass TkxAdvancedPager::Class =
    TClass::Define<TkxAdvancedPager, TkxCustomControl>(u"TkxAdvancedPager", [](auto& c) {
      using T = TkxAdvancedPager;
      c.Property(u"EnableDragReorderTabs", &T::EnableDragReorderTabs,
                 &T::SetEnableDragReorderTabs)
          .Default(false);
      c.Property(u"ShowCloseButtons", &T::ShowCloseButtons, &T::SetShowCloseButtons)
          .Default(false);
      c.Property(u"BorderStyle", &T::BorderStyle, &T::SetBorderStyle).Default(kxapbsFrame);
      c.Property(u"MouseWheelSupport", &T::MouseWheelSupport, &T::SetMouseWheelSupport)
          .Default(true);
      c.Property(u"ShowInActiveTab", &T::ShowInActiveTab, &T::SetShowInActiveTab).Default(true);
      // The defaults below let unchanged values go unstored.
      c.Property(u"TabHeight", &T::TabHeight, &T::SetTabHeight).Default(30);
      c.Property(u"TabImages", &T::TabImages, &T::SetTabImages);
      c.Property(u"TabSpacing", &T::TabSpacing, &T::SetTabSpacing).Default(10);
      c.Property(u"TabMargin", &T::TabMargin, &T::SetTabMargin).Default(10);
      c.Property(u"Wallpapers", &T::Wallpapers, &T::SetWallpapers);
      c.Property(u"WallpaperIndex", &T::WallpaperIndex, &T::SetWallpaperIndex).Default(-1);
      c.Property(u"CustomImages", &T::CustomImages, &T::SetCustomImages);
      c.Property(u"CustomBackgroundImageIndex", &T::CustomBackgroundImageIndex,
                 &T::SetCustomBackgroundImageIndex)
          .Default(-1);
      c.Property(u"CustomOverContentImageIndex", &T::CustomOverContentImageIndex,
                 &T::SetCustomOverContentImageIndex)
          .Default(-1);
      c.Property(u"TabGlowEffect", &T::TabGlowEffect, &T::SetTabGlowEffect);
      c.Property(u"TabsLeftOffset", &T::TabsLeftOffset, &T::SetTabsLeftOffset).Default(15);
      c.Property(u"TabsRightOffset", &T::TabsRightOffset, &T::SetTabsRightOffset).Default(15);
      c.Property(u"ShowFocusRect", &T::ShowFocusRect, &T::SetShowFocusRect).Default(true);
      c.Property(u"FreeOnClose", &T::FreeOnClose, &T::SetFreeOnClose).Default(false);
      c.Property(u"ScrollButtonWidth", &T::ScrollButtonWidth, &T::SetScrollButtonWidth)
          .Default(15);
      c.Property(u"Tabs", &T::Tabs, &T::SetTabs);
      // After the tabs, so that reading it finds them.
      c.Property(u"ActivePage", &T::ActivePage, &T::SetActivePage);
      // Loaded reconciles TabIndex with ActivePage, taking the index from the page when a page is
      // set.
      c.Property(u"TabIndex", &T::TabIndex, &T::SetTabIndex).Default(-1);
      c.Property(u"TransparentBackground", &T::TransparentBackground,
                 &T::SetTransparentBackground)
          .Default(false);
      c.Property(u"StorePaintBuffer", &T::StorePaintBuffer, &T::SetStorePaintBuffer)
          .Default(false);
      c.Property(u"OnChangePage", &T::FOnChangePage);
      c.Property(u"OnChangingPage", &T::FOnChangingPage);
      c.Property(u"OnCanChangePage", &T::FOnCanChangePage);
      c.Property(u"OnClose", &T::FOnClose);
      c.Property(u"OnGetTabDrawParams", &T::FOnGetTabDrawParams);
    });

void RegisterAdvancedPagerClasses() {
  // The static initializer makes the registration run only once, however often this is called.
  static const bool done = [] {
    RegisterKxControlClasses();
    RegisterClasses({&TkxAdvancedPager::Class, &TkxAdvancedPagerPage::Class,
                     &TkxTabScrollButton::Class});
    return true;
  }();
  (void)done;
}

void InitializeAdvancedPager() {
  RegisterAdvancedPagerClasses();
  // The pages scroll with the scroll box's hook: its overlays over the native bars and no erase
  // of its own, so a page's background style shows under a custom style.
  const vcl::TStyleHookClass hook = vcl::StyleHookClass<TkxScrollBoxStyleHook>();
  // The hook is registered only when the page class does not already have it.
  if (vcl::TStyleManager::StyleHookClassOf(TkxAdvancedPagerPage::Class) != hook)
    vcl::TStyleManager::RegisterStyleHook(TkxAdvancedPagerPage::Class, hook);
}

void FinalizeAdvancedPager() {
  // Removes the scroll box hook that InitializeAdvancedPager registered for the page class.
  vcl::TStyleManager::UnRegisterStyleHook(TkxAdvancedPagerPage::Class,
                                          vcl::StyleHookClass<TkxScrollBoxStyleHook>());
}

}  // namespace kx
