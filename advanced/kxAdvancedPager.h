// The advanced pager: TkxAdvancedPager, a page container with a strip of custom-drawn tabs
// along its top edge (captions, images, close buttons, glow), scroll buttons while the tabs
// overflow, free margins at both ends of the strip for the application's own controls, and
// selection by mouse, wheel and keyboard; its tabs (TkxAdvancedPagerTab, collected in
// TkxAdvancedPagerTabs), its pages (TkxAdvancedPagerPage, styled scroll boxes) and its scroll
// buttons (TkxTabScrollButton). Painting is in kxAdvancedPagerPaint.cpp.
#pragma once
#include <memory>
#include <vector>

#include "controls/kxButtons.h"
#include "controls/kxScrollBox.h"
#include "controls/kxWheelNotch.h"
#include "host/classes/Collection.h"

namespace vcl {
class TCustomImageList;
struct TAccessibleInfo;
class TChangeLink;
}  // namespace vcl

namespace kx {

class TkxAdvancedPager;
class TkxAdvancedPagerPage;
class TkxCustomImageCollection;

// How the page area is framed: the tab-sheet body around it, its top edge as a line one or
// two pixels thick, or nothing.
enum TkxAdvancedPagerBorderStyle { kxapbsFrame, kxapbsLine, kxapbsLine2, kxapbsNone };
// The names under which page frames are stored in window descriptions.
constexpr vcl::TEnumNames EnumNames(TkxAdvancedPagerBorderStyle) {
  return {u"TkxAdvancedPagerBorderStyle", u"kxapbsFrame kxapbsLine kxapbsLine2 kxapbsNone"};
}

// Asked before a tab is selected (also the selected one); ACanChange comes in true.
using TkxCanChangePageEvent = vcl::TEvent<void(int ATabIndex, bool& ACanChange)>;
// Asked before a page is closed; Sender is the page, CanClose comes in true.
using TkxTabCloseEvent = vcl::TEvent<void(vcl::TObject* Sender, bool& CanClose)>;
// Raised while a tab is measured and painted; the handler may change the canvas font.
using TkxGetAdvTabDrawParamsEvent =
    vcl::TEvent<void(int ATabIndex, TkxsCtrlState ATabState, vcl::TCanvas* ACanvas)>;

// ---- TkxAdvancedPagerTab -----------------------------------------------------------------------
// A tab of an advanced pager and the page it shows. Every change lays the strip out again.
class TkxAdvancedPagerTab : public vcl::TCollectionItem {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // A visible, enabled tab with a close button and no page, added to `collection` (the pager's
  // Tabs().Add makes its page too).
  explicit TkxAdvancedPagerTab(vcl::TCollection* collection);
  ~TkxAdvancedPagerTab() override;

  // From another tab: caption, image, visibility, enabled state, close button, and the page
  // of the same name among the components of the pager's owner (nullptr when none).
  void Assign(vcl::TPersistent* source) override;

  // The tab's text.
  const vcl::String& Caption() const { return FCaption; }
  void SetCaption(const vcl::String& value);
  // A disabled tab is drawn disabled and skipped by the keys and the wheel. Default true.
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value);
  // The image of the pager's TabImages drawn before the caption; -1 (the default) for none.
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int value);
  // Whether the tab shows a close button while the pager's ShowCloseButtons is set. Default true.
  bool ShowCloseButton() const { return FShowCloseButton; }
  void SetShowCloseButton(bool value);
  // Hiding the selected tab selects a neighbour and hides the page.
  bool Visible() const { return FVisible; }
  void SetVisible(bool value);
  // The page the tab shows; setting a page of this pager makes it the active page.
  TkxAdvancedPagerPage* Page() const { return FPage; }
  void SetPage(TkxAdvancedPagerPage* value);
  // Fired (Sender: the pager) when the selected tab is clicked, or Enter or Space is pressed on the
  // pager.
  const vcl::TNotifyEvent& OnClick() const { return FOnClick; }
  void SetOnClick(const vcl::TNotifyEvent& e) { FOnClick = e; }

  // The pager the tab belongs to; nullptr for a tab of a free collection.
  TkxAdvancedPager* AdvancedPager() const;

  // ---- state of the last layout and of the mouse --------------------------------------------
  bool Active = false;  // the mouse is over the tab
  // The tab's rectangle in the pager's client coordinates (empty while hidden or scrolled away).
  vcl::TRect TabRect;
  // The close button's rectangle, and whether the pointer is over it and a press is held on it.
  ///@{
  vcl::TRect CloseButtonRect;
  bool CloseButtonMouseIn = false;
  bool CloseButtonMouseDown = false;
  ///@}
  // How many times the tab's halos (its glowing caption and image) were made. A halo is kept
  // per state and reused while the caption, image, font, size and glow stay what it was made
  // from, so a repaint only blends it.
  int HaloBuilds() const { return FHaloBuilds; }

 private:
  // What a halo was made from.
  struct THaloKey {
    vcl::String Caption;
    int ImageIndex = -1;
    const void* Images = nullptr;
    vcl::String FontName;
    int FontHeight = 0;
    vcl::TFontStyles FontStyle;
    vcl::TColor FontColor = vcl::clNone;
    vcl::TColor GlowColor = vcl::clNone;
    int GlowSize = 0, GlowOffset = 0, GlowAlpha = 0;
    bool Intensive = false;
    int Width = 0, Height = 0, Ppi = 0;
    bool operator==(const THaloKey&) const = default;
  };
  struct THalo {
    TkxsCtrlState State = kxsNormal;
    THaloKey Key;
    std::unique_ptr<vcl::TBitmap> Text, Image;
  };
  std::vector<THalo> FHalos;
  int FHaloBuilds = 0;

  friend class TkxAdvancedPager;
  friend class TkxAdvancedPagerTabs;
  friend struct TkxPagerPainter;
  vcl::TNotifyEvent FOnClick;
  TkxAdvancedPagerPage* FPage = nullptr;
  bool FVisible = true;
  bool FEnabled = true;
  int FImageIndex = -1;
  vcl::String FCaption;
  bool FShowCloseButton = true;
};

// ---- TkxAdvancedPagerTabs ----------------------------------------------------------------------
// The tabs of an advanced pager; adding and deleting tabs makes and frees their pages.
class TkxAdvancedPagerTabs : public vcl::TCollection {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // The empty collection of `pager`'s tabs.
  explicit TkxAdvancedPagerTabs(TkxAdvancedPager* pager);

  // A new tab with a new page that becomes the active page.
  TkxAdvancedPagerTab* Add();
  // A new tab at `index` with a new page (activated by being assigned).
  TkxAdvancedPagerTab* Insert(int index);
  // Deletes the tab and frees its page; the selection follows as when the tab is hidden.
  void Delete(int index);
  // Deletes every tab and frees their pages; TabIndex becomes -1.
  void Clear();
  TkxAdvancedPagerTab* Items(int index) const;  // EListError when out of range
  // Copies `value` into the tab at `index` (TkxAdvancedPagerTab::Assign).
  void SetItems(int index, TkxAdvancedPagerTab* value) { TCollection::SetItems(index, value); }

  // The pager the tabs belong to.
  TkxAdvancedPager* AdvancedPager() const { return FAdvancedPager; }
  // The pager, for the streaming system's names.
  vcl::TPersistent* GetOwner() const override;
  // Whether Clear is running.
  bool Clearing() const { return FClearing; }

 protected:
  void Update(vcl::TCollectionItem* item) override;
  void Notify(vcl::TCollectionItem* item, vcl::TCollectionNotification action) override;

 private:
  TkxAdvancedPager* FAdvancedPager;
  bool FClearing = false;
};

// ---- TkxAdvancedPagerPage ----------------------------------------------------------------------
// A page: a tab-sheet scroll box whose bounds are the pager's page rectangle while it sits on
// its pager.
class TkxAdvancedPagerPage : public TkxScrollBox {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // A hidden page; TkxAdvancedPager::CreatePage names it and puts it on the pager.
  explicit TkxAdvancedPagerPage(vcl::TComponent* owner);
  ~TkxAdvancedPagerPage() override;

  // On its pager the page takes the pager's PageRect whatever is asked; elsewhere the bounds given.
  void SetBounds(int left, int top, int width, int height) override;

  // The pager that shows the page (nullptr when none).
  TkxAdvancedPager* AdvancedPager = nullptr;
  // Set by the pager before it frees the page itself.
  bool FDestroyFromPager = false;
};

// ---- TkxTabScrollButton ------------------------------------------------------------------------
// One of the two buttons that scroll the tab row while the tabs overflow.
class TkxTabScrollButton : public TkxButton {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // A left scroll button; the pager makes both.
  explicit TkxTabScrollButton(vcl::TComponent* owner);

  // Whether this is the right button (its arrow points right).
  bool Right() const { return FRight; }
  // The pager's scale, which the arrow is drawn at.
  void SetScaleFactor(double value) { FScaleFactor = value; }

 protected:
  void DrawControl(vcl::TCanvas* canvas, TkxsCtrlState state) override;

 private:
  friend class TkxAdvancedPager;
  bool FRight = false;
};

// ---- TkxAdvancedPager --------------------------------------------------------------------------
// A page container with a strip of custom-drawn tabs (captions, images, close buttons, glow),
// scroll buttons while the tabs overflow, and free offsets at both ends of the strip for the
// application's own controls. Keys: Left and Right step through the enabled tabs, Page Up and Page
// Down go to the first and the last, Ctrl+Tab cycles, Enter and Space click the tab.
class TkxAdvancedPager : public TkxCustomControl {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // Window timer that ends the settling after a scale change.
  static constexpr vcl::UINT_PTR kScaleSettleTimer = 1;
  // Its delay in milliseconds.
  static constexpr unsigned kScaleSettleDelay = 100;

  // An empty 300 x 150 pager in clBtnFace with 30-pixel tabs and a framed page area.
  explicit TkxAdvancedPager(vcl::TComponent* owner);
  ~TkxAdvancedPager() override;

  // ---- tabs and pages ------------------------------------------------------------------------
  // Selects the next or previous visible, enabled tab, or the first or last one; nothing when there
  // is none.
  void FindNextTab();
  void FindPriorTab();
  void FindFirstTab();
  void FindLastTab();
  // The first visible, enabled tab after `AIndex`, or before `Index`; -1 when none.
  int FindNextTabFromIndex(int AIndex) const;
  int FindPriorTabFromIndex(int Index) const;
  // The index of the tab that holds `page`; -1 when none.
  int GetPageIndex(const TkxAdvancedPagerPage* page) const;
  // Makes a page owned by the pager's owner, named freely, on the pager, and makes it the active
  // page (no tab holds it until one takes it).
  TkxAdvancedPagerPage* CreatePage();
  // Full re-layout: scroll offset 0, layout, overflow, the selected tab in view, buttons,
  // repaint.
  void UpdateTabs();
  // WM_PARENTBGCHANGED to every child except the pages.
  void UpdateControls() override;
  // The visible tab at client point `P`; -1 when none.
  int TabFromPoint(vcl::TPoint P) const;
  // Closes the active page (OnClose may refuse); with FreeOnClose the tab is deleted.
  void DoClose();
  // The page rectangle: the area below the strip, shrunk by the border style.
  vcl::TRect PageRect() const;
  // The width the layout gives tab `index`.
  int GetTabWidth(int index);
  // Lays the visible tabs out in the strip (TabRect, FLeftTabIndex, FRightTabIndex).
  void ArrangeTabs();
  // Enables each scroll button while a tab lies beyond it.
  void EnableScrollButtons();
  // Scrolls the strip the least needed to show tab `index` whole.
  void ScrollToTab(int index);
  // Scrolls the strip to show the tab cut by the left or right scroll button (what the buttons do).
  void ScrollLeft();
  void ScrollRight();

  // ---- properties --------------------------------------------------------------------------
  // The tabs; setting copies the given collection's tabs.
  TkxAdvancedPagerTabs* Tabs() const { return FTabs.get(); }
  void SetTabs(TkxAdvancedPagerTabs* value);
  // The selected tab; -1 for none. Setting asks OnCanChangePage, takes the focus out of the page
  // being left (a control that keeps it refuses the change), shows the tab and its page, and fires
  // OnChangingPage and OnChangePage. An index out of range is ignored.
  int TabIndex() const { return FTabIndex; }
  void SetTabIndex(int value);
  // The page shown; setting selects the tab that holds it (showing a hidden tab); nullptr hides the
  // page and selects nothing.
  TkxAdvancedPagerPage* ActivePage() const { return FActivePage; }
  void SetActivePage(TkxAdvancedPagerPage* value);
  // The height of the tab strip in pixels; the pages lie below it. Default 30, scaled with the
  // density; values below 1 are not taken.
  int TabHeight() const { return FTabHeight; }
  void SetTabHeight(int value);
  // The space in pixels before a tab's content (values below 1 are not taken); a tab is its content
  // plus twice this, at least 10 more. Default 10.
  int TabMargin() const { return FTabMargin; }
  void SetTabMargin(int value);
  // The gap in pixels between a tab's image and caption (values below 1 are not taken). Default 10.
  int TabSpacing() const { return FTabSpacing; }
  void SetTabSpacing(int value);
  // The width of each scroll button in pixels; values below 20 are not taken. Default 15 until set.
  int ScrollButtonWidth() const { return FScrollButtonWidth; }
  void SetScrollButtonWidth(int value);
  // Free room in pixels at the start and the end of the strip, for the application's own controls
  // (negative values are not taken). Defaults 15.
  int TabsLeftOffset() const { return FTabsLeftOffset; }
  void SetTabsLeftOffset(int value);
  int TabsRightOffset() const { return FTabsRightOffset; }
  void SetTabsRightOffset(int value);
  // Shows a close button on the tabs whose ShowCloseButton is set; a click closes the tab (see
  // DoClose). Default false.
  bool ShowCloseButtons() const { return FShowCloseButtons; }
  void SetShowCloseButtons(bool value);
  // How the page area is framed (see TkxAdvancedPagerBorderStyle). Default kxapbsFrame.
  TkxAdvancedPagerBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TkxAdvancedPagerBorderStyle value);
  // Draws a face behind the tabs that are not selected (only the selected and the hot tab
  // otherwise). Default true.
  bool ShowInActiveTab() const { return FShowInActiveTab; }
  void SetShowInActiveTab(bool value);
  // Draws a focus rectangle on the selected tab while the pager has the focus. Default true.
  bool ShowFocusRect() const { return FShowFocusRect; }
  void SetShowFocusRect(bool value);
  // The mouse wheel over the pager selects the next or previous tab. Default true.
  bool MouseWheelSupport() const { return FMouseWheelSupport; }
  void SetMouseWheelSupport(bool value) { FMouseWheelSupport = value; }
  // Lets the user reorder the tabs by dragging them. Default false.
  bool EnableDragReorderTabs() const { return FEnableDragReorderTabs; }
  void SetEnableDragReorderTabs(bool value) { FEnableDragReorderTabs = value; }
  // Closing a tab deletes it and frees its page, instead of hiding it. Default false.
  bool FreeOnClose() const { return FFreeOnClose; }
  void SetFreeOnClose(bool value) { FFreeOnClose = value; }
  // The image list of the tabs' images (free-notified; a change of its images lays the strip out
  // again); nullptr for none.
  vcl::TCustomImageList* TabImages() const { return FTabImages; }
  void SetTabImages(vcl::TCustomImageList* value);
  // The halo around the tabs' captions and images, per state; setting copies the options.
  TkxButtonGlowEffect* TabGlowEffect() const { return FTabGlowEffect.get(); }
  void SetTabGlowEffect(TkxButtonGlowEffect* value) { FTabGlowEffect->Assign(value); }
  // A wallpaper drawn over the strip (image WallpaperIndex of the collection; free-notified);
  // nullptr or -1 for none.
  TkxCustomImageCollection* Wallpapers() const { return FWallpapers; }
  void SetWallpapers(TkxCustomImageCollection* value);
  int WallpaperIndex() const { return FWallpaperIndex; }
  void SetWallpaperIndex(int value);
  // The collection of the strip's custom images (free-notified); nullptr for none.
  TkxCustomImageCollection* CustomImages() const { return FCustomImages; }
  void SetCustomImages(TkxCustomImageCollection* value);
  // The image drawn over the strip's background, under the tabs, and the one drawn over the tabs;
  // -1 (the defaults) for none.
  int CustomBackgroundImageIndex() const { return FCustomBackgroundImageIndex; }
  void SetCustomBackgroundImageIndex(int value);
  int CustomOverContentImageIndex() const { return FCustomOverContentImageIndex; }
  void SetCustomOverContentImageIndex(int value);
  // Shows the parent's background behind the strip; a change captures it again and repaints.
  void SetTransparentBackground(bool value) override;
  // Whether the pager keeps its composed picture between paints (published here).
  using TkxCustomControl::SetStorePaintBuffer;
  using TkxCustomControl::StorePaintBuffer;
  // One-shot: the next tab click leaves the focus where it is.
  bool SaveFocusOnActiveControl = false;

  // Fired after another tab was selected and its page shown.
  const vcl::TNotifyEvent& OnChangePage() const { return FOnChangePage; }
  void SetOnChangePage(const vcl::TNotifyEvent& e) { FOnChangePage = e; }
  // Fired when another tab is being selected, after TabIndex changed and before its page shows.
  const vcl::TNotifyEvent& OnChangingPage() const { return FOnChangingPage; }
  void SetOnChangingPage(const vcl::TNotifyEvent& e) { FOnChangingPage = e; }
  // Asked before a tab is selected (see TkxCanChangePageEvent).
  const TkxCanChangePageEvent& OnCanChangePage() const { return FOnCanChangePage; }
  void SetOnCanChangePage(const TkxCanChangePageEvent& e) { FOnCanChangePage = e; }
  // Asked before a tab is closed (see TkxTabCloseEvent).
  const TkxTabCloseEvent& OnClose() const { return FOnClose; }
  void SetOnClose(const TkxTabCloseEvent& e) { FOnClose = e; }
  // Lets the application set the font a tab is measured and drawn with (see
  // TkxGetAdvTabDrawParamsEvent).
  const TkxGetAdvTabDrawParamsEvent& OnGetTabDrawParams() const { return FOnGetTabDrawParams; }
  void SetOnGetTabDrawParams(const TkxGetAdvTabDrawParamsEvent& e) { FOnGetTabDrawParams = e; }

  // ---- state, for callers that inspect it ----------------------------------------------------
  // How far the strip is scrolled, in pixels.
  int ScrollOffset() const { return FScrollOffset; }
  // Whether the tabs overflow and the scroll buttons show.
  bool ScrollVisible() const { return FScrollVisible; }
  // The scroll buttons (nullptr while the tabs fit).
  TkxTabScrollButton* LeftScrollButton() const { return FLeftScrollButton; }
  TkxTabScrollButton* RightScrollButton() const { return FRightScrollButton; }
  // The tabs cut by the left and the right scroll button in the last layout (-1 when none).
  int LeftTabIndex() const { return FLeftTabIndex; }
  int RightTabIndex() const { return FRightTabIndex; }
  // The tab under the pointer; -1 when none.
  int HotTab() const { return FTabActive; }
  // The close buttons' size in pixels.
  int CloseButtonSize() const { return FCloseButtonSize; }
  // The tab being dragged to a new place; nullptr when none.
  TkxAdvancedPagerTab* DragSourceTab() const { return FDragSourceTab; }

 protected:
  void Loaded() override;
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;
  void CreateParams(vcl::TCreateParams& params) override;
  void DrawControl(vcl::TCanvas* canvas, TkxsCtrlState state) override;
  void ChangeScale(int M, int D, bool isDpiChange) override;
  void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
  void MouseMove(vcl::TShiftState shift, int x, int y) override;
  void MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
  void KeyDown(vcl::Word& key, vcl::TShiftState shift) override;
  void DragOver(vcl::TObject* source, int x, int y, vcl::TDragState state,
                bool& accept) override;
  void DragDrop(vcl::TObject* source, int x, int y) override;
  void DoEndDrag(vcl::TObject* target, int x, int y) override;
  void WndProc(vcl::TMessage& message) override;
  void WMSize(vcl::TMessage& message) override;
  void WMMouseWheel(vcl::TMessage& message) override;
  void WMSetFocus(vcl::TMessage& message) override;
  void WMKillFocus(vcl::TMessage& message) override;
  void CMMouseLeave(vcl::TMessage& message) override;
  // Draws tabs a and b again (-1 for none), nothing else of the pager.
  void RepaintTabs(int a, int b);
  void CMFontChanged(vcl::TMessage& message) override;
  void CMDialogKey(vcl::TMessage& message) override;
  // For assistive technologies: a page-tab list whose page tabs select their page and close
  // it where a close button shows.
  void DescribeAccessible(vcl::TAccessibleInfo& info);

 private:
  // Tells window-event listeners that tab `index` is now the selected one, by its place among
  // the visible tabs (the tabs a client reads).
  void NotifyTabSelected(int index);
  friend class TkxAdvancedPagerTab;
  friend class TkxAdvancedPagerTabs;
  friend class TkxAdvancedPagerPage;
  friend struct TkxPagerPainter;

  bool Loading() const;
  bool Destroying() const;
  // Overflow check: the visible tabs do not fit between the offsets.
  void CheckScrollVisible();
  // Makes, places or frees the scroll buttons (not while a scale change settles).
  void UpdateScrollButtons();
  void MakeScrollButton(TkxTabScrollButton*& button, bool right);
  void ScrollButtonClick(vcl::TObject* sender);
  // The scroll offset no larger than what brings the last tab to the right button.
  void ClampScrollOffset();
  void TestActive(int x, int y);
  // Selects the first visible, enabled tab from `index` upward, else downward; -1 when none.
  void ReselectFrom(int index);
  // A tab is about to be deleted or its page freed: forget references to it.
  void ForgetTab(TkxAdvancedPagerTab* tab);
  // A page freed by other code.
  void PageDestroying(TkxAdvancedPagerPage* page);
  // Runs the tab-width measurement for tab `index` on the canvas (font set by the caller).
  int MeasureCaption(vcl::TCanvas* canvas, int index);
  void GlowChanged(vcl::TObject* sender);
  void ImagesChanged(vcl::TObject* sender);
  bool Overflows() const;
  int ButtonWidthIfScrolling() const { return FScrollVisible ? FScrollButtonWidth : 0; }
  // Whether the window with the focus lies inside the active page.
  bool FocusInActivePage() const;
  // Closes tab `index` (OnClose may refuse); nothing for an index without a tab.
  void CloseTab(int index);
  // Brings the strip's own controls above the pages.
  void RaiseStripControls();
  // Makes a page no tab holds the active page, shown in place of the previous one.
  void ShowPageWithoutTab(TkxAdvancedPagerPage* page);
  // Moves the selection by one enabled, visible tab with wrap-around (Ctrl+Tab).
  void CycleTab(bool forward);

  bool FEnableDragReorderTabs = false;
  TkxAdvancedPagerTab* FDragSourceTab = nullptr;
  bool FTabsScaling = false;
  bool FShowCloseButtons = false;
  TkxAdvancedPagerBorderStyle FBorderStyle = kxapbsFrame;
  bool FMouseWheelSupport = true;
  bool FShowInActiveTab = true;
  int FScrollOffset = 0;
  bool FScrollVisible = false;
  int FOldWidth = -1;
  int FTabIndex = -1;
  int FTabIndexBeforeFocused = -1;
  int FTabIndexAfterFocused = -1;
  std::unique_ptr<TkxAdvancedPagerTabs> FTabs;
  int FOldTabActive = -1;
  int FTabActive = -1;
  TkxAdvancedPagerPage* FActivePage = nullptr;
  int FTabHeight = 30;
  vcl::TCustomImageList* FTabImages = nullptr;
  std::unique_ptr<vcl::TChangeLink> FImageChangeLink;
  vcl::TNotifyEvent FOnChangePage;
  vcl::TNotifyEvent FOnChangingPage;
  TkxCanChangePageEvent FOnCanChangePage;
  int FTabSpacing = 10;
  int FTabMargin = 10;
  TkxCustomImageCollection* FWallpapers = nullptr;
  int FWallpaperIndex = -1;
  TkxCustomImageCollection* FCustomImages = nullptr;
  int FCustomBackgroundImageIndex = -1;
  int FCustomOverContentImageIndex = -1;
  std::unique_ptr<TkxButtonGlowEffect> FTabGlowEffect;
  int FTabsLeftOffset = 15;
  int FTabsRightOffset = 15;
  TkxTabScrollButton* FLeftScrollButton = nullptr;
  TkxTabScrollButton* FRightScrollButton = nullptr;
  int FLeftTabIndex = -1;
  int FRightTabIndex = -1;
  bool FShowFocusRect = true;
  bool FFreeOnClose = false;
  TkxTabCloseEvent FOnClose;
  TkxGetAdvTabDrawParamsEvent FOnGetTabDrawParams;
  int FScrollButtonWidth = 15;
  int FCloseButtonSize = 16;
  bool FStopSetFocus = false;
  bool FDestroying = false;
  // The widths of the last layout pass, by tab index (0 for hidden tabs).
  std::vector<int> FLayoutWidths;
  // Inside the framework's part of a scale change (bounds and font follow the metrics).
  bool FChangingScale = false;
  // The canvas tab captions are measured on outside painting.
  std::unique_ptr<vcl::TBitmap> FMeasure;
  // Sub-notch wheel deltas (touchpads), added up until they make a notch.
  TkxWheelNotch FWheel;
};

// Registers the pager's classes for window descriptions; calling it again does nothing.
void RegisterAdvancedPagerClasses();
// The unit's start and end: the pager's classes and the style hook of its pages.
void InitializeAdvancedPager();
void FinalizeAdvancedPager();

}  // namespace kx
