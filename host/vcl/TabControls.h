// Controls with a row of tabs on one side over a pane: TTabControl (tabs named by Tabs, one pane
// whose children the program changes itself) and TPageControl with its TTabSheets (a page per
// tab, the active one shown). Tabs that do not fit scroll along their row by a pair of arrows at
// its end, or with MultiLine stand in rows, the selected tab's row next to the pane. The tabs are
// painted by the style of the control (the classic raised tabs without themes), selected by a
// click, the arrow keys while the control has the focus, Ctrl+Tab / Ctrl+Shift+Tab or
// Ctrl+Page Down / Ctrl+Page Up from anywhere inside it, or a caption's accelerator; a change
// made that way may be refused by OnChanging and is announced by OnChange.
#pragma once
#include <memory>
#include <vector>

#include "host/vcl/Controls.h"

namespace vcl {

class TStrings;
class TStringList;
class TCustomImageList;
class TChangeLink;

enum TTabPosition { tpTop, tpBottom, tpLeft, tpRight };
constexpr TEnumNames EnumNames(TTabPosition) { return {u"TTabPosition", u"tpTop tpBottom tpLeft tpRight"}; }

// Tabs, or push buttons with no pane frame: raised (the selected one pressed) or flat (the
// selected one pressed, the others flat between separators).
enum TTabStyle { tsTabs, tsButtons, tsFlatButtons };
constexpr TEnumNames EnumNames(TTabStyle) { return {u"TTabStyle", u"tsTabs tsButtons tsFlatButtons"}; }

class TCustomTabControl;
// Draws an owner-drawn tab's content over its face: Rect is the tab, Active whether it is the
// selected one; the control's Canvas carries its font.
using TDrawTabEvent = TEvent<void(TCustomTabControl* Control, int TabIndex, const TRect& Rect, bool Active)>;

// Asked before the user's choice of another tab is taken: clear AllowChange to refuse it.
using TTabChangingEvent = TEvent<void(TObject* Sender, bool& AllowChange)>;
// Asked for the image of a tab: ImageIndex comes in as the control's own choice (-1: none).
using TTabGetImageEvent = TEvent<void(TObject* Sender, int TabIndex, int& ImageIndex)>;

class TCustomTabControl : public TCustomControl {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  explicit TCustomTabControl(TComponent* owner);
  ~TCustomTabControl() override;

  // The side the tabs stand on; tabs on the left or right carry their captions turned.
  TTabPosition TabPosition() const { return FTabPosition; }
  void SetTabPosition(TTabPosition v);
  // The size of every tab across its row and along it, in the control's density; 0 fits the
  // captions.
  int TabHeight() const { return FTabHeight; }
  void SetTabHeight(int v);
  int TabWidth() const { return FTabWidth; }
  void SetTabWidth(int v);
  // The tab under the mouse is drawn hot.
  bool HotTrack() const { return FHotTrack; }
  void SetHotTrack(bool v) { FHotTrack = v; }
  // Tabs that do not fit in one row stand in several (else they scroll along the row).
  bool MultiLine() const { return FMultiLine; }
  void SetMultiLine(bool v);
  // With several rows, the tabs keep their own sizes instead of filling every row.
  bool RaggedRight() const { return FRaggedRight; }
  void SetRaggedRight(bool v);
  // With several rows, the rows before the selected tab's stand on the far side of the pane
  // (the nearest row first), so the selected row meets the pane without the rows changing
  // order; the pane moves between them.
  bool ScrollOpposite() const { return FScrollOpposite; }
  void SetScrollOpposite(bool v);
  // Tabs or buttons (see TTabStyle).
  TTabStyle Style() const { return FStyle; }
  void SetStyle(TTabStyle v);
  // Images shown before the captions, by each tab's TabImageIndex; nullptr: none.
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* v);
  // The image of a tab (-1: none): a page's ImageIndex, or a tab control's tab index itself.
  virtual int TabImageIndex(int index) const { return index; }
  // May change the image a tab shows (after TabImageIndex).
  TTabGetImageEvent OnGetImageIndex;
  // The tabs' content is drawn by OnDrawTab (over the face the control paints).
  bool OwnerDraw() const { return FOwnerDraw; }
  void SetOwnerDraw(bool v);
  TDrawTabEvent OnDrawTab;
  // The number of rows of tabs (0 without tabs).
  int RowCount() const;
  // Scrolling a single row: the first tab in sight, the arrows at the row's end (empty when
  // all tabs fit), and scrolling by a number of tabs as the arrows do (kept within the tabs).
  int FirstVisibleTab() const;
  TRect ScrollArrowsRect() const;
  void ScrollTabs(int delta);
  // Held down, an arrow repeats its step after a pause while the pointer stays on it.
  // Scrolls the row so that the tab is wholly in sight.
  void ScrollTabIntoView(int index);

  // The number of tabs, the selected one (-1 for none) and a tab's caption.
  virtual int TabCount() const = 0;
  virtual int TabIndex() const = 0;
  virtual String TabCaption(int index) const = 0;
  // A tab's rectangle in client coordinates (empty when out of range or out of sight).
  TRect TabRect(int index) const;
  // The tab at a client point, or -1.
  int IndexOfTabAt(int x, int y) const;
  // The pane below the tabs, and the area inside it where children go.
  TRect PaneRect() const;
  TRect DisplayRect() const;
  // Selects a tab as the user does: OnChanging may refuse, OnChange follows. True when the
  // selection changed.
  bool SelectTab(int index);
  // Selects the next or previous tab as the user does, wrapping round (Ctrl+Tab).
  virtual void SelectNextTab(bool goForward);

  TNotifyEvent OnChange;
  TTabChangingEvent OnChanging;

  void Dispatch(TMessage& message) override;

 protected:
  // Makes the tab the selected one, without asking or announcing.
  virtual void SetSelectedTab(int index) = 0;
  virtual bool CanChange();
  virtual void Change();
  // The tabs changed (count, captions, metrics): layout and repaint.
  void TabsChanged();
  // The selected tab changed in code: its row scrolled into sight or (ScrollOpposite) the
  // pane moved to it.
  void SelectionMoved(int index);

  void Paint() override;
  void AdjustClientRect(TRect& rect) override;
  void ChangeScale(int M, int D, bool isDpiChange) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void KeyDown(Word& key, TShiftState shift) override;
  void CMMouseLeave(TMessage& message) override;
  void CMDialogKey(TMessage& message) override;
  void CMDialogChar(TMessage& message) override;
  void CMChildKey(TMessage& message) override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  struct TLayout;
  void ImageListChange(TObject* sender);
  TTabStyle FStyle = tsTabs;
  TCustomImageList* FImages = nullptr;
  std::unique_ptr<TChangeLink> FImageChangeLink;
  bool FOwnerDraw = false;
  TLayout Layout() const;
  void PaintTab(int index, const TRect& r, bool selected, TTabPosition side);
  void PaintScrollArrows(const TLayout& l);
  void SetHotIndex(int v);
  void SetHotArrow(int v);
  // The scroll arrow pair: which one lies under a client point (0 neither, -1 back, 1 forward);
  // a held arrow goes on scrolling until the button comes up.
  int ArrowAt(int x, int y) const;
  void StopArrowRepeat();
  int FArrowHeld = 0;
  TTabPosition FTabPosition = tpTop;
  int FTabHeight = 0;
  int FTabWidth = 0;
  bool FHotTrack = false;
  bool FMultiLine = false;
  bool FRaggedRight = false;
  bool FScrollOpposite = false;
  int FHotIndex = -1;
  int FHotArrow = 0;  // the scroll arrow under the pointer (as ArrowAt)
  int FFirstTab = 0;  // scrolled to; the layout keeps it within the tabs
};

class TTabControl : public TCustomTabControl {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  explicit TTabControl(TComponent* owner);
  ~TTabControl() override;

  // One tab per line.
  TStrings* Tabs() const;
  void SetTabs(TStrings* v);
  int TabIndex() const override { return FTabIndex; }
  // Out of range keeps the previous tab; raises no events.
  void SetTabIndex(int v);
  int TabCount() const override;
  String TabCaption(int index) const override;

 protected:
  void SetSelectedTab(int index) override { SetTabIndex(index); }
  void Loaded() override;

 private:
  void TabsListChanged(TObject* sender);
  std::unique_ptr<TStringList> FTabs;
  int FTabIndex = -1;
  int FPendingIndex = -1;  // read before the tabs
};

class TCustomPageControl;

class TTabSheet : public TCustomControl {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  explicit TTabSheet(TComponent* owner);
  ~TTabSheet() override;

  // The page control the sheet belongs to: its parent.
  TCustomPageControl* PageControl() const { return FPageControl; }
  void SetPageControl(TCustomPageControl* v);
  // Its place among the pages (out of range keeps it).
  int PageIndex() const;
  void SetPageIndex(int v);
  // Whether the sheet has a tab; a sheet without one is shown only when made active in code.
  bool TabVisible() const { return FTabVisible; }
  void SetTabVisible(bool v);
  // Its index among the visible tabs, or -1.
  int TabIndex() const;
  // The image its tab shows from the page control's Images (-1: none).
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int v);

  void SetParent(TWinControl* parent) override;
  void Dispatch(TMessage& message) override;

 protected:
  void Paint() override;

 private:
  friend class TCustomPageControl;
  TCustomPageControl* FPageControl = nullptr;
  bool FTabVisible = true;
  int FImageIndex = -1;
};

class TCustomPageControl : public TCustomTabControl {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  explicit TCustomPageControl(TComponent* owner);
  ~TCustomPageControl() override;

  int PageCount() const { return int(FPages.size()); }
  TTabSheet* Pages(int index) const { return FPages.at(size_t(index)); }
  // The page shown; only a page of this control is taken. Raises no events.
  TTabSheet* ActivePage() const { return FActivePage; }
  void SetActivePage(TTabSheet* v);
  int ActivePageIndex() const;
  void SetActivePageIndex(int v);
  // The page after (or before) `current` in page order, wrapping round; with checkTabVisible
  // only pages that have a tab. nullptr when there is none.
  TTabSheet* FindNextPage(TTabSheet* current, bool goForward, bool checkTabVisible) const;
  // Moves to the next or previous page with a tab as the user does (OnChanging, OnChange).
  void SelectNextPage(bool goForward);
  void SelectNextTab(bool goForward) override;

  int TabCount() const override;
  int TabIndex() const override;
  String TabCaption(int index) const override;
  int TabImageIndex(int index) const override;
  // The page of a tab.
  TTabSheet* PageOfTab(int index) const;

 protected:
  void SetSelectedTab(int index) override;

 private:
  friend class TTabSheet;
  void InsertPage(TTabSheet* page);
  void RemovePage(TTabSheet* page);
  void MovePage(TTabSheet* page, int index);
  std::vector<TTabSheet*> FPages;
  TTabSheet* FActivePage = nullptr;
};

class TPageControl : public TCustomPageControl {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }
  explicit TPageControl(TComponent* owner) : TCustomPageControl(owner) {}
};

// Registers TTabControl, TTabSheet and TPageControl for stored descriptions (once).
void RegisterTabControlClasses();

}  // namespace vcl
