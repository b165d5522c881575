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
class TkxAdvancedPagerTab : public vcl::TCollectionItem {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  explicit TkxAdvancedPagerTab(vcl::TCollection* collection);
  ~TkxAdvancedPagerTab() override;

  // From another tab: caption, image, visibility, enabled state, close button, and the page
  // of the same name among the components of the pager's owner (nullptr when none).
  void Assign(vcl::TPersistent* source) override;

  const vcl::String& Caption() const { return FCaption; }
  void SetCaption(const vcl::String& value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int value);
  bool ShowCloseButton() const { return FShowCloseButton; }
  void SetShowCloseButton(bool value);
  // Hiding the selected tab selects a neighbour and hides the page.
  bool Visible() const { return FVisible; }
  void SetVisible(bool value);
  TkxAdvancedPagerPage* Page() const { return FPage; }
  void SetPage(TkxAdvancedPagerPage* value);
  const vcl::TNotifyEvent& OnClick() const { return FOnClick; }
  void SetOnClick(const vcl::TNotifyEvent& e) { FOnClick = e; }

  TkxAdvancedPager* AdvancedPager() const;

  // ---- state of the last layout and of the mouse --------------------------------------------
  bool Active = false;  // the mouse is over the tab
  vcl::TRect TabRect;
  vcl::TRect CloseButtonRect;
  bool CloseButtonMouseIn = false;
  bool CloseButtonMouseDown = false;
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
class TkxAdvancedPagerTabs : public vcl::TCollection {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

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
  void SetItems(int index, TkxAdvancedPagerTab* value) { TCollection::SetItems(index, value); }

  TkxAdvancedPager* AdvancedPager() const { return FAdvancedPager; }
  vcl::TPersistent* GetOwner() const override;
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

  explicit TkxAdvancedPagerPage(vcl::TComponent* owner);
  ~TkxAdvancedPagerPage() override;

  void SetBounds(int left, int top, int width, int height) override;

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

  explicit TkxTabScrollButton(vcl::TComponent* owner);

  bool Right() const { return FRight; }
  void SetScaleFactor(double value) { FScaleFactor = value; }

 protected:
  void DrawControl(vcl::TCanvas* canvas, TkxsCtrlState state) override;

 private:
  friend class TkxAdvancedPager;
  bool FRight = false;
};

// ---- TkxAdvancedPager --------------------------------------------------------------------------
class TkxAdvancedPager : public TkxCustomControl {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // Window timer that ends the settling after a scale change.
  static constexpr vcl::UINT_PTR kScaleSettleTimer = 1;
  static constexpr unsigned kScaleSettleDelay = 100;

  explicit TkxAdvancedPager(vcl::TComponent* owner);
  ~TkxAdvancedPager() override;

  // ---- tabs and pages ------------------------------------------------------------------------
  void FindNextTab();
  void FindPriorTab();
  void FindFirstTab();
  void FindLastTab();
  int FindNextTabFromIndex(int AIndex) const;
  int FindPriorTabFromIndex(int Index) const;
  int GetPageIndex(const TkxAdvancedPagerPage* page) const;
  TkxAdvancedPagerPage* CreatePage();
  // Full re-layout: scroll offset 0, layout, overflow, the selected tab in view, buttons,
  // repaint.
  void UpdateTabs();
  // WM_PARENTBGCHANGED to every child except the pages.
  void UpdateControls() override;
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
  void ScrollToTab(int index);
  void ScrollLeft();
  void ScrollRight();

  // ---- properties --------------------------------------------------------------------------
  TkxAdvancedPagerTabs* Tabs() const { return FTabs.get(); }
  void SetTabs(TkxAdvancedPagerTabs* value);
  int TabIndex() const { return FTabIndex; }
  void SetTabIndex(int value);
  TkxAdvancedPagerPage* ActivePage() const { return FActivePage; }
  void SetActivePage(TkxAdvancedPagerPage* value);
  int TabHeight() const { return FTabHeight; }
  void SetTabHeight(int value);
  int TabMargin() const { return FTabMargin; }
  void SetTabMargin(int value);
  int TabSpacing() const { return FTabSpacing; }
  void SetTabSpacing(int value);
  int ScrollButtonWidth() const { return FScrollButtonWidth; }
  void SetScrollButtonWidth(int value);
  int TabsLeftOffset() const { return FTabsLeftOffset; }
  void SetTabsLeftOffset(int value);
  int TabsRightOffset() const { return FTabsRightOffset; }
  void SetTabsRightOffset(int value);
  bool ShowCloseButtons() const { return FShowCloseButtons; }
  void SetShowCloseButtons(bool value);
  TkxAdvancedPagerBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TkxAdvancedPagerBorderStyle value);
  bool ShowInActiveTab() const { return FShowInActiveTab; }
  void SetShowInActiveTab(bool value);
  bool ShowFocusRect() const { return FShowFocusRect; }
  void SetShowFocusRect(bool value);
  bool MouseWheelSupport() const { return FMouseWheelSupport; }
  void SetMouseWheelSupport(bool value) { FMouseWheelSupport = value; }
  bool EnableDragReorderTabs() const { return FEnableDragReorderTabs; }
  void SetEnableDragReorderTabs(bool value) { FEnableDragReorderTabs = value; }
  bool FreeOnClose() const { return FFreeOnClose; }
  void SetFreeOnClose(bool value) { FFreeOnClose = value; }
  vcl::TCustomImageList* TabImages() const { return FTabImages; }
  void SetTabImages(vcl::TCustomImageList* value);
  TkxButtonGlowEffect* TabGlowEffect() const { return FTabGlowEffect.get(); }
  void SetTabGlowEffect(TkxButtonGlowEffect* value) { FTabGlowEffect->Assign(value); }
  TkxCustomImageCollection* Wallpapers() const { return FWallpapers; }
  void SetWallpapers(TkxCustomImageCollection* value);
  int WallpaperIndex() const { return FWallpaperIndex; }
  void SetWallpaperIndex(int value);
  TkxCustomImageCollection* CustomImages() const { return FCustomImages; }
  void SetCustomImages(TkxCustomImageCollection* value);
  int CustomBackgroundImageIndex() const { return FCustomBackgroundImageIndex; }
  void SetCustomBackgroundImageIndex(int value);
  int CustomOverContentImageIndex() const { return FCustomOverContentImageIndex; }
  void SetCustomOverContentImageIndex(int value);
  void SetTransparentBackground(bool value) override;
  using TkxCustomControl::SetStorePaintBuffer;
  using TkxCustomControl::StorePaintBuffer;
  // One-shot: the next tab click leaves the focus where it is.
  bool SaveFocusOnActiveControl = false;

  const vcl::TNotifyEvent& OnChangePage() const { return FOnChangePage; }
  void SetOnChangePage(const vcl::TNotifyEvent& e) { FOnChangePage = e; }
  const vcl::TNotifyEvent& OnChangingPage() const { return FOnChangingPage; }
  void SetOnChangingPage(const vcl::TNotifyEvent& e) { FOnChangingPage = e; }
  const TkxCanChangePageEvent& OnCanChangePage() const { return FOnCanChangePage; }
  void SetOnCanChangePage(const TkxCanChangePageEvent& e) { FOnCanChangePage = e; }
  const TkxTabCloseEvent& OnClose() const { return FOnClose; }
  void SetOnClose(const TkxTabCloseEvent& e) { FOnClose = e; }
  const TkxGetAdvTabDrawParamsEvent& OnGetTabDrawParams() const { return FOnGetTabDrawParams; }
  void SetOnGetTabDrawParams(const TkxGetAdvTabDrawParamsEvent& e) { FOnGetTabDrawParams = e; }

  // ---- state, for callers that inspect it ----------------------------------------------------
  int ScrollOffset() const { return FScrollOffset; }
  bool ScrollVisible() const { return FScrollVisible; }
  TkxTabScrollButton* LeftScrollButton() const { return FLeftScrollButton; }
  TkxTabScrollButton* RightScrollButton() const { return FRightScrollButton; }
  int LeftTabIndex() const { return FLeftTabIndex; }
  int RightTabIndex() const { return FRightTabIndex; }
  int HotTab() const { return FTabActive; }
  int CloseButtonSize() const { return FCloseButtonSize; }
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
