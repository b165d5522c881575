// The tool bar wrappers over the native "ToolbarWindow32" class: TToolWindow (the edges both
// bars draw round themselves), TToolButton (one button, a graphic control lying on its native
// button's rectangle) and TToolBar (its buttons in stored order, three image lists, flat, list
// and wrapping looks, drop-down menus and menu-item buttons).
#pragma once
#include <memory>
#include <vector>

#include "host/vcl/Controls.h"

namespace vcl {

class TChangeLink;
class TCustomImageList;
class TMenuItem;
class TPopupMenu;
class TToolBar;

enum TEdgeBorder { ebLeft, ebTop, ebRight, ebBottom };
constexpr TEnumNames EnumNames(TEdgeBorder) { return {u"TEdgeBorder", u"ebLeft ebTop ebRight ebBottom"}; }
using TEdgeBorders = TSet<TEdgeBorder>;
enum TEdgeStyle { esNone, esRaised, esLowered };
constexpr TEnumNames EnumNames(TEdgeStyle) { return {u"TEdgeStyle", u"esNone esRaised esLowered"}; }

// A bar with a non-client edge on the EdgeBorders sides: an outer and an inner line, each
// raised, lowered or none, one device pixel wide at 100 % and scaled with the density.
class TToolWindow : public TWinControl {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  explicit TToolWindow(TComponent* owner);

  TEdgeBorders EdgeBorders() const { return FEdgeBorders; }
  void SetEdgeBorders(TEdgeBorders v);
  TEdgeStyle EdgeInner() const { return FEdgeInner; }
  void SetEdgeInner(TEdgeStyle v);
  TEdgeStyle EdgeOuter() const { return FEdgeOuter; }
  void SetEdgeOuter(TEdgeStyle v);

  void Dispatch(TMessage& message) override;
  // Draws the edges into a window DC (window coordinates) in the given colours (a style
  // hook passes its style's).
  void DrawEdges(HDC windowDC, TColor highlight, TColor shadow) const;
  // The sides that have an edge (EdgeBorders; a cool bar adds its BevelEdges).
  virtual TEdgeBorders DrawnEdges() const { return FEdgeBorders; }

 protected:
  // The width of the edge on one side (both lines), 0 where there is none.
  int EdgeWidth(TEdgeBorder side) const;

 private:
  TEdgeBorders FEdgeBorders{ebLeft, ebTop, ebRight, ebBottom};
  TEdgeStyle FEdgeInner = esRaised;
  TEdgeStyle FEdgeOuter = esLowered;
};

enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider, tbsTextButton };
constexpr TEnumNames EnumNames(TToolButtonStyle) {
  return {u"TToolButtonStyle", u"tbsButton tbsCheck tbsDropDown tbsSeparator tbsDivider tbsTextButton"};
}
// How a bar draws its faces: the style's plain look or its gradient. (Scoped: the image lists'
// TDrawingStyle already has dsNormal.)
enum class TTBDrawingStyle { dsNormal, dsGradient };
constexpr TEnumNames EnumNames(TTBDrawingStyle) { return {u"TTBDrawingStyle", u"dsNormal dsGradient"}; }

// One button of a tool bar. The native bar draws it and takes its mouse; the button lies on
// its native rectangle so that it can be found, hinted and streamed like any control.
class TToolButton : public TGraphicControl {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  explicit TToolButton(TComponent* owner);
  ~TToolButton() override;

  TToolButtonStyle Style() const { return FStyle; }
  void SetStyle(TToolButtonStyle v);
  // On, a button of a List bar is as wide as its image and caption; off, it is ButtonWidth.
  void SetAutoSize(bool v) override;
  // -1: no image.
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int v);
  // Checked (tbsCheck) or held down.
  bool Down() const { return FDown; }
  void SetDown(bool v);
  // Consecutive grouped check buttons: one of them is down, or none with AllowAllUp.
  bool Grouped() const { return FGrouped; }
  void SetGrouped(bool v);
  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool v);
  // The next button starts a new row.
  bool Wrap() const { return FWrap; }
  void SetWrap(bool v);
  // Opens below the button when its arrow (or a tbsDropDown button without arrow) is pressed.
  TPopupMenu* DropdownMenu() const { return FDropdownMenu; }
  void SetDropdownMenu(TPopupMenu* v);
  // The button shows the item's caption, image and enabled state, and drops its sub-menu.
  TMenuItem* MenuItem() const { return FMenuItem; }
  void SetMenuItem(TMenuItem* v);
  // The button's position on its bar; -1 when on none.
  int Index() const;
  TToolBar* ToolBar() const;
  bool IsSeparator() const { return FStyle == tbsSeparator || FStyle == tbsDivider; }

  void Click() override;
  // Shows DropdownMenu (or MenuItem's items) below the button; true when a menu was shown.
  bool CheckMenuDropdown();

 protected:
  void Notification(TComponent* component, TOperation operation) override;
  void CMHitTest(TMessage& message) override;
  void CMTextChanged(TMessage& message) override;
  void CMEnabledChanged(TMessage& message) override;
  void CMVisibleChanged(TMessage& message) override;
  void UpdateBar();

 private:
  friend class TToolBar;
  TToolButtonStyle FStyle = tbsButton;
  int FImageIndex = -1;
  bool FDown = false;
  bool FGrouped = false;
  bool FAllowAllUp = false;
  bool FWrap = false;
  TPopupMenu* FDropdownMenu = nullptr;
  TMenuItem* FMenuItem = nullptr;
};

class TToolBar : public TToolWindow {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  explicit TToolBar(TComponent* owner);
  ~TToolBar() override;

  // The controls on the bar in their order: tool buttons and other controls (a combo box
  // takes a separator slot of its width).
  int ButtonCount() const { return int(FButtons.size()); }
  // The tool button at `index`; nullptr for another control or a bad index.
  TToolButton* Buttons(int index) const;
  int IndexOf(const TControl* control) const;

  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* v);
  TCustomImageList* HotImages() const { return FHotImages; }
  void SetHotImages(TCustomImageList* v);
  TCustomImageList* DisabledImages() const { return FDisabledImages; }
  void SetDisabledImages(TCustomImageList* v);
  bool Flat() const { return FFlat; }
  void SetFlat(bool v);
  // Captions beside the images rather than below them.
  bool List() const { return FList; }
  void SetList(bool v);
  bool ShowCaptions() const { return FShowCaptions; }
  void SetShowCaptions(bool v);
  // Only tbsTextButton buttons show their captions (list bars).
  bool AllowTextButtons() const { return FAllowTextButtons; }
  void SetAllowTextButtons(bool v);
  bool Wrapable() const { return FWrapable; }
  void SetWrapable(bool v);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool v);
  // The least button size at the bar's density (kept at 1 or more).
  int ButtonWidth() const { return FButtonWidth; }
  void SetButtonWidth(int v);
  int ButtonHeight() const { return FButtonHeight; }
  void SetButtonHeight(int v);
  TTBDrawingStyle DrawingStyle() const { return FDrawingStyle; }
  void SetDrawingStyle(TTBDrawingStyle v);
  // The row count of the native bar.
  int RowCount() const;

  void Dispatch(TMessage& message) override;
  void ChangeScale(int M, int D, bool isDpiChange) override;
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;

  // The native buttons again from the controls, then the controls on their rectangles.
  void RecreateButtons();

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;
  bool CanAutoSize(int& newWidth, int& newHeight) override;
  // Shows the button's menu; false leaves the native bar's default (a plain press).
  virtual bool DropDown(TToolButton* button);

 private:
  friend class TToolButton;
  LRESULT Send(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const;
  void ControlAdded(TControl* control);
  void ControlRemoved(TControl* control);
  void ButtonChanged(TToolButton* button);
  void PlaceControls();
  void SetImageList(TCustomImageList*& field, TCustomImageList* v);
  void ImageListChange(TObject* sender);
  // The native bar's copies of the three lists (the lists' own handles may hold placeholders
  // of images they draw themselves); the bar owns them.
  void RebuildNativeLists();
  void SyncDownStates();

  std::vector<TControl*> FButtons;
  std::unique_ptr<TChangeLink> FImageChangeLink;
  std::unique_ptr<TCustomImageList> FNativeLists[3];
  TCustomImageList* FImages = nullptr;
  TCustomImageList* FHotImages = nullptr;
  TCustomImageList* FDisabledImages = nullptr;
  bool FFlat = false;
  bool FList = false;
  bool FShowCaptions = false;
  bool FAllowTextButtons = false;
  bool FWrapable = true;
  bool FTransparent = false;
  int FButtonWidth = 23;
  int FButtonHeight = 22;
  TTBDrawingStyle FDrawingStyle = TTBDrawingStyle::dsNormal;
  int FUpdating = 0;
  bool FPlacing = false;
};

// A copy of an image list for a native bar: its images drawn at the list's size into a 32-bit
// list the caller owns (a list that draws its images itself may keep only placeholders in its
// own handle). nullptr for no list.
std::unique_ptr<TCustomImageList> MakeNativeImageCopy(TCustomImageList* source);

void RegisterToolBarClasses();

}  // namespace vcl
