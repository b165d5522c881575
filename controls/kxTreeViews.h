// TkxCustomTreeView and TkxTreeView, the library's tree view: the host's native tree keeps the
// nodes, expansion, scrolling, editing and keys, while every item is drawn by the library in
// the advanced custom-draw hook: row background, dotted tree lines in the mid colour, expand
// buttons from an image list, as a box or as arrows, check boxes with hierarchical checking,
// node images (selected and expanded images, with the native image list as fallback) and the
// text with the two selection looks of the lists.
#pragma once
#include <memory>

#include "controls/kxSelectionStyle.h"
#include "host/vcl/TreeCtrls.h"

namespace vcl {
class TBitmap;
struct ImageListObject;
using HIMAGELIST = ImageListObject*;
}  // namespace vcl

namespace kx {

// How the expand button of a node with children is drawn (without ButtonImages).
enum TkxExpandButtonStyle { kxebsArrow, kxebsButton, kxebsModernArrow };
// The names under which expand button looks are stored in window descriptions.
constexpr vcl::TEnumNames EnumNames(TkxExpandButtonStyle) {
  return {u"TkxExpandButtonStyle", u"kxebsArrow kxebsButton kxebsModernArrow"};
}

// A node's check box changed to NewState (after the change).
using TkxTreeViewCheckChangedEvent =
    vcl::TEvent<void(vcl::TObject* Sender, vcl::TTreeNode* Node, bool NewState)>;
// A node's check box is about to change to NewState by the user; clearing AllowChanges keeps it.
using TkxTreeViewCheckChangingEvent = vcl::TEvent<void(
    vcl::TObject* Sender, vcl::TTreeNode* Node, bool NewState, bool& AllowChanges)>;
// Draws the text of a node into ARect of ACanvas (a bitmap of the text rectangle's size whose
// background and selection are already drawn); clearing DefaultDraw skips the library's text.
using TkxTreeViewCustomDrawItemTextEvent =
    vcl::TEvent<void(vcl::TCustomTreeView* Sender, vcl::TCanvas* ACanvas, vcl::TRect ARect,
                     vcl::TTreeNode* Node, vcl::TCustomDrawState State, bool& DefaultDraw)>;

// The host's tree view drawn by the library: styled or coloured selection, arrow or box expand
// buttons (or images), check boxes with an optional checked hierarchy, and custom text drawing.
class TkxCustomTreeView : public vcl::TCustomTreeView {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }

  // A tree drawn by the library with arrow expand buttons, a styled selection and checked
  // hierarchies.
  explicit TkxCustomTreeView(vcl::TComponent* owner);
  ~TkxCustomTreeView() override;

  // Whether the node's check box is checked (state image 2).
  bool GetChecked(vcl::TTreeNode* node);
  // Checks or unchecks the node (and, with CheckHierarchy, its subtree) without asking
  // OnNodeCheckedChanging.
  void SetChecked(vcl::TTreeNode* node, bool value);
  // Redraws the window, its frame and its items at once.
  void FullRedraw();
  // Where the style's check box of a node is drawn (client coordinates; empty while the node
  // is hidden). A press anywhere on it toggles the node.
  vcl::TRect CheckBoxRect(vcl::TTreeNode* node);
  // Half the side of the expand button as the last item paint computed it.
  int ButtonSize() const { return FButtonSize; }

  // ---- properties --------------------------------------------------------------------------
  // An image list drawn as the expand buttons in place of ButtonStyle (free-notified): image
  // ButtonExpandImageIndex for an expanded node, ButtonCollapseImageIndex for a collapsed one
  // (defaults 1 and 0). nullptr (the default) for the drawn buttons.
  vcl::TCustomImageList* ButtonImages() const { return FButtonImages; }
  void SetButtonImages(vcl::TCustomImageList* value);
  int ButtonCollapseImageIndex() const { return FButtonCollapseImageIndex; }
  void SetButtonCollapseImageIndex(int value) { SetInt(FButtonCollapseImageIndex, value); }
  int ButtonExpandImageIndex() const { return FButtonExpandImageIndex; }
  void SetButtonExpandImageIndex(int value) { SetInt(FButtonExpandImageIndex, value); }
  // The selection's look: the style's, or SelectionColor with SelectionTextColor. Default
  // kxstStyled.
  TkxSelectionStyle SelectionStyle() const { return FSelectionStyle; }
  void SetSelectionStyle(TkxSelectionStyle value);
  // Draws a focus rectangle around the focused node. Default true.
  bool ShowFocusRect() const { return FShowFocusRect; }
  void SetShowFocusRect(bool value) { FShowFocusRect = value; }
  // The drawn expand buttons (see TkxExpandButtonStyle). Default kxebsArrow.
  TkxExpandButtonStyle ButtonStyle() const { return FButtonStyle; }
  void SetButtonStyle(TkxExpandButtonStyle value);
  // Leave the drawing to the native tree; ignored while a custom style paints the control.
  bool DefaultDraw() const { return FDefaultDraw; }
  void SetDefaultDraw(bool value);
  // The expand buttons' colour (clNone, the default, takes the style's) and the glyph colour of the
  // box buttons (default clBtnFace).
  vcl::TColor ButtonColor() const { return FButtonColor; }
  void SetButtonColor(vcl::TColor value) { SetColorField(FButtonColor, value); }
  vcl::TColor ButtonGlyphColor() const { return FButtonGlyphColor; }
  void SetButtonGlyphColor(vcl::TColor value) { SetColorField(FButtonGlyphColor, value); }
  // The background and text of the kxstColor selection; clNone (the default background) takes the
  // highlight colours.
  vcl::TColor SelectionColor() const { return FSelectionColor; }
  void SetSelectionColor(vcl::TColor value) { SetColorField(FSelectionColor, value); }
  vcl::TColor SelectionTextColor() const { return FSelectionTextColor; }
  void SetSelectionTextColor(vcl::TColor value) { SetColorField(FSelectionTextColor, value); }
  // Checking a node checks or unchecks its whole subtree.
  bool CheckHierarchy() const { return FCheckHierarchy; }
  void SetCheckHierarchy(bool value) { FCheckHierarchy = value; }
  // Opaque over translucent form backgrounds (a layered window) on Windows 10 build 17134 and
  // later; IsFluentUIOpaqueActive tells whether the mode is in force. Default false.
  bool FluentUIOpaque() const { return FFluentUIOpaque; }
  void SetFluentUIOpaque(bool value);
  bool IsFluentUIOpaqueActive() const;

  // Fired after a node's check box changed (see TkxTreeViewCheckChangedEvent).
  const TkxTreeViewCheckChangedEvent& OnNodeCheckedChanged() const { return FOnNodeCheckedChanged; }
  void SetOnNodeCheckedChanged(const TkxTreeViewCheckChangedEvent& e) { FOnNodeCheckedChanged = e; }
  // Asked before the user changes a node's check box (see TkxTreeViewCheckChangingEvent).
  const TkxTreeViewCheckChangingEvent& OnNodeCheckedChanging() const { return FOnNodeCheckedChanging; }
  void SetOnNodeCheckedChanging(const TkxTreeViewCheckChangingEvent& e) { FOnNodeCheckedChanging = e; }
  // Draws the nodes' text (see TkxTreeViewCustomDrawItemTextEvent).
  const TkxTreeViewCustomDrawItemTextEvent& OnCustomDrawItemText() const { return FOnCustomDrawItemText; }
  void SetOnCustomDrawItemText(const TkxTreeViewCustomDrawItemTextEvent& e) { FOnCustomDrawItemText = e; }

 protected:
  // Sets the node's state image to checked (2) or unchecked (1), passes it on to the subtree
  // and raises OnNodeCheckedChanged.
  virtual void DoNodeCheckedChanged(vcl::TTreeNode* node, bool newState);
  // Raises OnNodeCheckedChanging; clearing allowChanges refuses the change.
  virtual void DoNodeCheckedChanging(vcl::TTreeNode* node, bool newState, bool& allowChanges);

  void CreateParams(vcl::TCreateParams& params) override;
  void CreateWnd() override;
  void WndProc(vcl::TMessage& message) override;
  void CNNotify(vcl::TMessage& message) override;
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

  // The library's item drawing, installed as the advanced custom-draw handler.
  void AdvancedCustomDrawItem(vcl::TCustomTreeView* sender, vcl::TTreeNode* node,
                              vcl::TCustomDrawState state, vcl::TCustomDrawStage stage,
                              bool& paintImages, bool& defaultDraw);
  // Installs or removes the handler: the native tree draws only with DefaultDraw and no
  // custom style.
  void UpdateDrawHandler();

  // The native image list found when Images is not set, its icon size and count.
  vcl::HIMAGELIST FThirdImages = nullptr;
  int FThirdImageWidth = 0, FThirdImageHeight = 0, FThirdImagesCount = 0;
  int FButtonSize = 5;
  vcl::TCustomImageList* FButtonImages = nullptr;
  int FButtonCollapseImageIndex = 0;
  int FButtonExpandImageIndex = 1;
  TkxSelectionStyle FSelectionStyle = kxstStyled;
  bool FShowFocusRect = true;
  TkxExpandButtonStyle FButtonStyle = kxebsArrow;
  bool FDefaultDraw = false;
  vcl::TColor FButtonColor = vcl::clNone;
  vcl::TColor FButtonGlyphColor = vcl::clBtnFace;
  vcl::TColor FSelectionColor = vcl::clNone;
  vcl::TColor FSelectionTextColor = vcl::clHighlightText;
  bool FCheckingTree = false;  // the checks of a subtree are being set
  bool FCheckHierarchy = true;
  bool FCheckSetting = false;  // the control itself sets a check state: nobody is asked
  bool FFluentUIOpaque = false;
  TkxTreeViewCheckChangedEvent FOnNodeCheckedChanged;
  TkxTreeViewCheckChangingEvent FOnNodeCheckedChanging;
  TkxTreeViewCustomDrawItemTextEvent FOnCustomDrawItemText;

 private:
  struct TItemColors;
  void SetInt(int& field, int value);
  void SetColorField(vcl::TColor& field, vcl::TColor value);
  // Passes the node's check state on to its subtree (once at a time).
  void PropagateCheck(vcl::TTreeNode* node);
  // Sets the native state image without asking anybody.
  void SetStateQuietly(vcl::TTreeNode* node, bool checked);
  // Runs the host's handling of a press or key; when the check of `node` changed with it, the
  // change is taken up (DoNodeCheckedChanged).
  void HandleCheckInput(vcl::TMessage& message, vcl::TTreeNode* node);
  void UpdateBrush();
  int NativeIndent() const;
  // The cell of a row's check box, and the box the style draws in it (row coordinates of the
  // window; empty while the node is hidden).
  vcl::TRect CheckCell(const vcl::TRect& row, int x0, int indent) const;
  // Rows high enough for the style's check box.
  void UpdateItemHeight();
  void DrawItem(vcl::TTreeNode* node, vcl::TCustomDrawState state);
  void DrawLinesAndButton(vcl::TCanvas* canvas, vcl::TTreeNode* node, const vcl::TRect& row,
                          int x0, int indent, const TItemColors& colors);
  void DrawImage(vcl::TCanvas* canvas, vcl::TTreeNode* node, vcl::TCustomDrawState state,
                 const vcl::TRect& row, int x, const vcl::TRect& text);
  void DrawText(vcl::TCanvas* canvas, vcl::TTreeNode* node, vcl::TCustomDrawState state,
                const vcl::TRect& text, const TItemColors& colors);
  // The node a press or key is being handled for (cleared when it is deleted meanwhile).
  vcl::TTreeNode* FCheckInputNode = nullptr;
  // The bitmap the text rectangle of an item is composed in, reused by every item.
  std::unique_ptr<vcl::TBitmap> FItemBitmap;
};

// The tree view with everything published.
class TkxTreeView : public TkxCustomTreeView {
 public:
  static const vcl::TClass Class;
  const vcl::TClass* ClassType() const override { return &Class; }
  // See TkxCustomTreeView::TkxCustomTreeView.
  explicit TkxTreeView(vcl::TComponent* owner) : TkxCustomTreeView(owner) {}
};

// Registers the tree classes for window descriptions and the tree's style hook, and takes the
// hook back: part of the start and end of the kxControls unit.
void RegisterKxTreeViewClasses();
void RegisterKxTreeViewStyleHooks();
void UnregisterKxTreeViewStyleHooks();

}  // namespace kx
