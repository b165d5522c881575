// The page viewer: TkxPageViewer, a page container without tabs that shows one page at a time
// over its whole client area, switched by the application through PageIndex or ActivePage;
// its items (TkxPageViewerItem, collected in TkxPageViewerItems), each owning one page
// (TkxPageViewerPage, a styled scroll box).
#pragma once
#include <memory>

#include "controls/kxScrollBox.h"
#include "host/classes/Collection.h"

namespace kx {

class TkxPageViewer;
class TkxPageViewerPage;

// ---- TkxPageViewerItem ---------------------------------------------------------------------------
// An entry of a page viewer: the page it shows.
class TkxPageViewerItem : public vcl::TCollectionItem {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // An item without a page, added to `collection` (TkxPageViewerItems::Add also creates its page).
  explicit TkxPageViewerItem(vcl::TCollection* collection);
  ~TkxPageViewerItem() override;

  // From another item: the page of the same name among the components of the viewer's owner
  // (nullptr when there is none).
  void Assign(vcl::TPersistent* source) override;

  // The page the item shows; nullptr for none.
  TkxPageViewerPage* Page() const { return FPage; }
  // Stores the page and, when the page knows its viewer, makes it the active page.
  void SetPage(TkxPageViewerPage* value);

  // The viewer the item belongs to; nullptr for an item of a free collection.
  TkxPageViewer* PageViewer() const;

 private:
  friend class TkxPageViewer;
  friend class TkxPageViewerItems;
  TkxPageViewerPage* FPage = nullptr;
};

// ---- TkxPageViewerItems --------------------------------------------------------------------------
// The items of a page viewer, each owning one page.
class TkxPageViewerItems : public vcl::TCollection {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // An empty collection of `viewer`'s items.
  explicit TkxPageViewerItems(TkxPageViewer* viewer);

  // A new item with a new page that becomes the active page.
  TkxPageViewerItem* Add();
  // A new item at `index` with a new page that becomes the active page.
  TkxPageViewerItem* Insert(int index);
  // Frees the item's page and deletes the item; the selection moves to the same index, else
  // the one below, else none. Out-of-range indices do nothing.
  void Delete(int index);
  TkxPageViewerItem* Items(int index) const;  // EListError when out of range

  // The viewer the items belong to.
  TkxPageViewer* PageViewer() const { return FPageViewer; }
  vcl::TPersistent* GetOwner() const override;

 protected:
  void Update(vcl::TCollectionItem* item) override;

 private:
  // Whether this is the viewer's own collection; a copy (Assign's source, say) refers to the
  // same viewer but creates, frees and selects no pages.
  bool Live() const;
  TkxPageViewer* FPageViewer;
};

// ---- TkxPageViewerPage ---------------------------------------------------------------------------
// A page: a scroll box filling its viewer.
class TkxPageViewerPage : public TkxScrollBox {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // A hidden page owned by `owner`, not yet on a viewer.
  explicit TkxPageViewerPage(vcl::TComponent* owner);
  ~TkxPageViewerPage() override;

  // On a viewer, a page that is not client-aligned still takes the viewer's whole area.
  void SetBounds(int left, int top, int width, int height) override;

  // The viewer showing the page; nullptr until an item takes it.
  TkxPageViewer* PageViewer = nullptr;
};

// ---- TkxPageViewer -------------------------------------------------------------------------------
// Shows one page at a time over its whole client area (see the file's comment).
class TkxPageViewer : public TkxCustomControl {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // An empty viewer owned by `owner`: no items, PageIndex -1.
  explicit TkxPageViewer(vcl::TComponent* owner);
  ~TkxPageViewer() override;

  // A new page owned by the viewer's owner, hidden until an item that owns it is selected.
  TkxPageViewerPage* CreatePage();
  // The index of the item that owns `page`; -1 when none does.
  int GetPageIndex(const TkxPageViewerPage* page) const;

  // ---- properties --------------------------------------------------------------------------
  // The index of the item whose page shows; -1 for none.
  int PageIndex() const { return FPageIndex; }
  // Out-of-range values and -1 change nothing; a focused control on the page being left
  // that keeps the focus refuses the change.
  void SetPageIndex(int value);
  // The items, one page each; setting copies the given items.
  TkxPageViewerItems* Pages() const { return FPages.get(); }
  void SetPages(TkxPageViewerItems* value);
  // The page that shows; nullptr for none.
  TkxPageViewerPage* ActivePage() const { return FActivePage; }
  // A page no item owns changes nothing; nullptr hides the active page and selects nothing.
  void SetActivePage(TkxPageViewerPage* value);
  // Fired after the page shown changed.
  const vcl::TNotifyEvent& OnChangePage() const { return FOnChangePage; }
  void SetOnChangePage(const vcl::TNotifyEvent& e) { FOnChangePage = e; }

 protected:
  void Loaded() override;
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;
  void CreateParams(vcl::TCreateParams& params) override;
  void DrawControl(vcl::TCanvas* canvas, TkxsCtrlState state) override;
  void Paint() override;
  void GetParentBG() override;
  void WMSize(vcl::TMessage& message) override;

 private:
  friend class TkxPageViewerItem;
  friend class TkxPageViewerItems;
  friend class TkxPageViewerPage;

  bool Loading() const;
  bool Destroying() const;
  // Whether an active page covers the viewer, so nothing of the viewer shows.
  bool Covered() const;
  // The item at `index` is going away: the selected index follows it.
  void ItemDestroying(int index);
  // A page freed by other code.
  void PageDestroying(TkxPageViewerPage* page);
  // Selects `index` even when it is the selected one, else its nearest neighbour.
  void ReselectFrom(int index);
  // After the collection changed as a whole: the selection follows the active page, and only
  // that page shows.
  void SyncSelection();

  int FPageIndex = -1;
  // A PageIndex read before the items it names, applied once loading ends.
  int FStoredPageIndex = -1;
  std::unique_ptr<TkxPageViewerItems> FPages;
  TkxPageViewerPage* FActivePage = nullptr;
  vcl::TNotifyEvent FOnChangePage;
  bool FDestroying = false;
};

// Registers the viewer's classes for window descriptions; calling it again does nothing.
void RegisterModernControlsClasses();
// The unit's start and end: the viewer's classes and the style hook of its pages.
void InitializeModernControls();
void FinalizeModernControls();

}  // namespace kx
