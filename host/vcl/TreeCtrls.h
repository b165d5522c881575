// The tree view wrappers over the native "SysTreeView32" class: TTreeNode (one node, its
// text, images, data and children), TTreeNodes (the nodes of a tree, stored in window
// descriptions as "Items.NodeData") and TCustomTreeView / TTreeView (properties, the change,
// expansion and editing events, and the advanced custom-draw event with DefaultDraw).
#pragma once
#include <memory>
#include <vector>

#include "host/vcl/Controls.h"
#include "host/vcl/CustomDraw.h"

namespace vcl {

class TCustomTreeView;
class TTreeNodes;
class TCustomImageList;
struct TreeItemHandle;

// One node. The nodes keep their own values, so they live on while the window is re-created;
// while the window exists every change goes to it at once.
class TTreeNode {
 public:
  TTreeNode(TTreeNodes* owner, TTreeNode* parent) : FOwner(owner), FParent(parent) {}
  TTreeNode(const TTreeNode&) = delete;
  TTreeNode& operator=(const TTreeNode&) = delete;

  TTreeNodes* Owner() const { return FOwner; }
  TTreeNode* Parent() const { return FParent; }
  String Text() const { return FText; }
  void SetText(StringView v);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int v);
  int SelectedIndex() const { return FSelectedIndex; }
  void SetSelectedIndex(int v);
  // The image shown while the node is expanded (-1: none; drawn by trees that draw their own
  // items). Kept with the node only, not in the stored form.
  int ExpandedImageIndex() const { return FExpandedImageIndex; }
  void SetExpandedImageIndex(int v);
  int ExpandedIndex() const { return FExpandedImageIndex; }
  void SetExpandedIndex(int v) { SetExpandedImageIndex(v); }
  // The state image (1-based; 0 none). With check boxes 1 is unchecked and 2 checked.
  int StateIndex() const;
  void SetStateIndex(int v);
  void* Data() const { return FData; }
  // Re-sorts the node among its siblings when the tree sorts by data.
  void SetData(void* v);
  bool Expanded() const;
  void SetExpanded(bool v);
  void Expand(bool recurse);
  void Collapse(bool recurse);
  // Whether the node is selected. In a tree with MultiSelect, setting it adds the node to the
  // selection or takes it out, leaving the other selected nodes as they are.
  bool Selected() const;
  void SetSelected(bool v);
  bool HasChildren() const { return !FChildren.empty() || FHasChildren; }
  void SetHasChildren(bool v);
  int Count() const { return int(FChildren.size()); }
  // Out-of-range indexes raise EListError naming the index.
  TTreeNode* Item(int index) const;
  int Index() const;
  int Level() const { return FParent ? FParent->Level() + 1 : 0; }
  TTreeNode* getFirstChild() const { return FChildren.empty() ? nullptr : FChildren.front().get(); }
  TTreeNode* GetLastChild() const { return FChildren.empty() ? nullptr : FChildren.back().get(); }
  TTreeNode* getNextSibling() const;
  TTreeNode* getPrevSibling() const;
  // The node's row, or its text only; an empty rectangle while it is hidden or has no window.
  TRect DisplayRect(bool textOnly) const;
  void Delete();
  TreeItemHandle* ItemId() const { return FItemId; }

 private:
  friend class TTreeNodes;
  friend class TCustomTreeView;
  TTreeNodes* FOwner;
  TTreeNode* FParent;
  std::vector<std::unique_ptr<TTreeNode>> FChildren;
  TreeItemHandle* FItemId = nullptr;
  String FText;
  int FImageIndex = -1;
  int FSelectedIndex = -1;
  int FExpandedImageIndex = -1;
  int FStateIndex = -1;
  void* FData = nullptr;
  bool FExpanded = false;
  bool FHasChildren = false;
  void UpdateItem(unsigned mask) const;
  void SortAmongSiblings(TSortType reason);
};

class TTreeNodes : public TPersistent {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  explicit TTreeNodes(TCustomTreeView* owner) : FOwner(owner) {}
  ~TTreeNodes() override;

  TCustomTreeView* Owner() const { return FOwner; }
  // Every node, in display order (parents before children).
  int Count() const;
  TTreeNode* Item(int index) const;
  TTreeNode* GetFirstNode() const { return FRoots.empty() ? nullptr : FRoots.front().get(); }
  // A new last sibling of `sibling` (a top-level node for nullptr).
  TTreeNode* Add(TTreeNode* sibling, StringView text);
  TTreeNode* AddFirst(TTreeNode* sibling, StringView text);
  TTreeNode* AddChild(TTreeNode* parent, StringView text);
  TTreeNode* AddChildFirst(TTreeNode* parent, StringView text);
  // A new node just before `sibling`.
  TTreeNode* Insert(TTreeNode* sibling, StringView text);
  void Delete(TTreeNode* node);
  void Clear();
  void BeginUpdate();
  void EndUpdate();
  void Assign(TPersistent* source) override;
  void DefineProperties(TFiler* filer) override;
  TPersistent* GetOwner() const override;

 private:
  friend class TTreeNode;
  friend class TCustomTreeView;
  using Siblings = std::vector<std::unique_ptr<TTreeNode>>;
  Siblings& SiblingsOf(TTreeNode* parent) { return parent ? parent->FChildren : FRoots; }
  TTreeNode* InsertAt(TTreeNode* parent, size_t at, StringView text);
  void CreateItem(TTreeNode* node);  // in the window, before the node's next sibling
  void CreateItems();                // every node, when the window is made
  void ForgetItems();                // the window is going
  TTreeNode* FindItem(TreeItemHandle* h) const;
  TCustomTreeView* FOwner;
  Siblings FRoots;
  int FUpdateCount = 0;
  bool FSortPending = false;  // a sort asked for inside BeginUpdate / EndUpdate
};

using TTVChangingEvent = TEvent<void(TObject* Sender, TTreeNode* Node, bool& AllowChange)>;
using TTVChangedEvent = TEvent<void(TObject* Sender, TTreeNode* Node)>;
using TTVExpandingEvent = TEvent<void(TObject* Sender, TTreeNode* Node, bool& AllowExpansion)>;
using TTVCollapsingEvent = TEvent<void(TObject* Sender, TTreeNode* Node, bool& AllowCollapse)>;
using TTVExpandedEvent = TEvent<void(TObject* Sender, TTreeNode* Node)>;
using TTVEditedEvent = TEvent<void(TObject* Sender, TTreeNode* Node, String& S)>;
// Negative when Node1 goes before Node2, positive after, 0 when they are equal.
using TTVCompareEvent = TEvent<void(TObject* Sender, TTreeNode* Node1, TTreeNode* Node2, int Data, int& Compare)>;
using TTVAdvancedCustomDrawItemEvent =
    TEvent<void(TCustomTreeView* Sender, TTreeNode* Node, TCustomDrawState State,
                TCustomDrawStage Stage, bool& PaintImages, bool& DefaultDraw)>;

class TCustomTreeView : public TWinControl {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }

  explicit TCustomTreeView(TComponent* owner);
  ~TCustomTreeView() override;

  TTreeNodes* Items() const { return FItems.get(); }
  void SetItems(TTreeNodes* v) { FItems->Assign(v); }
  TTreeNode* Selected() const;
  void SetSelected(TTreeNode* node);
  TTreeNode* TopItem() const;
  TTreeNode* GetNodeAt(int x, int y) const;
  TCanvas* Canvas() const { return FCanvas.get(); }
  void FullExpand();
  void FullCollapse();

  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* v);
  TCustomImageList* StateImages() const { return FStateImages; }
  void SetStateImages(TCustomImageList* v);
  bool ShowButtons() const { return FShowButtons; }
  void SetShowButtons(bool v) { SetStyleFlag(FShowButtons, v); }
  bool ShowLines() const { return FShowLines; }
  void SetShowLines(bool v) { SetStyleFlag(FShowLines, v); }
  bool ShowRoot() const { return FShowRoot; }
  void SetShowRoot(bool v) { SetStyleFlag(FShowRoot, v); }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool v) { SetStyleFlag(FReadOnly, v); }
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool v) { SetStyleFlag(FHideSelection, v); }
  bool RowSelect() const { return FRowSelect; }
  void SetRowSelect(bool v) { SetStyleFlag(FRowSelect, v); }
  bool HotTrack() const { return FHotTrack; }
  void SetHotTrack(bool v) { SetStyleFlag(FHotTrack, v); }
  bool CheckBoxes() const { return FCheckBoxes; }
  void SetCheckBoxes(bool v) { SetStyleFlag(FCheckBoxes, v); }
  // The node chosen by the mouse opens and the one it was chosen over closes (TVS_SINGLEEXPAND).
  bool AutoExpand() const { return FAutoExpand; }
  void SetAutoExpand(bool v) { SetStyleFlag(FAutoExpand, v); }
  // Tips for nodes whose text is cut (TVS_NOTOOLTIPS when off).
  bool ToolTips() const { return FToolTips; }
  void SetToolTips(bool v) { SetStyleFlag(FToolTips, v); }
  // More than one node selected: a Ctrl click adds or takes out a node, a Shift click or Shift
  // with the arrow, page, Home and End keys selects the visible nodes from the anchor (the node
  // last chosen without Shift) to the focused one, Ctrl+Space adds or takes out the focused node.
  // A plain click or key selects one node. Turning it off keeps the focused node only.
  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool v);
  // The order the nodes are kept in: stText by their texts (ignoring case), stData by their
  // Data, stBoth by both; OnCompare, when assigned, decides for stData and stBoth. Setting it
  // sorts every level; nodes added, renamed (or given new data, for stData and stBoth) move to
  // their place among their siblings. A value outside the enumeration is ignored.
  TSortType SortType() const { return FSortType; }
  void SetSortType(TSortType v);
  // Sorts every level (only the top level without `recurse`) as SortType orders it, by text
  // for stNone.
  void AlphaSort(bool recurse = true);
  // The selected nodes in the order they were selected; without MultiSelect the focused one.
  int SelectionCount() const;
  // Out-of-range indexes raise EListError naming the index.
  TTreeNode* Selections(int index) const;
  // Selects `node` as a click with `shift` would: alone, added or taken out (ssCtrl), or the
  // range from the anchor (ssShift). Without MultiSelect the node is selected alone.
  void Select(TTreeNode* node, TShiftState shift = TShiftState());
  // Takes `node` out of the selection.
  void Deselect(TTreeNode* node);
  // Leaves no node selected (the focused node stays focused in a multi-select tree).
  void ClearSelection();
  // A right button press selects the node under the mouse first.
  bool RightClickSelect() const { return FRightClickSelect; }
  void SetRightClickSelect(bool v) { FRightClickSelect = v; }
  // The indentation of a level in pixels; below 1 raises EInvalidOperation naming the value.
  int Indent() const;
  void SetIndent(int v);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle v);

  const TTVChangingEvent& OnChanging() const { return FOnChanging; }
  void SetOnChanging(const TTVChangingEvent& e) { FOnChanging = e; }
  const TTVChangedEvent& OnChange() const { return FOnChange; }
  void SetOnChange(const TTVChangedEvent& e) { FOnChange = e; }
  const TTVExpandingEvent& OnExpanding() const { return FOnExpanding; }
  void SetOnExpanding(const TTVExpandingEvent& e) { FOnExpanding = e; }
  const TTVExpandedEvent& OnExpanded() const { return FOnExpanded; }
  void SetOnExpanded(const TTVExpandedEvent& e) { FOnExpanded = e; }
  const TTVCollapsingEvent& OnCollapsing() const { return FOnCollapsing; }
  void SetOnCollapsing(const TTVCollapsingEvent& e) { FOnCollapsing = e; }
  const TTVExpandedEvent& OnCollapsed() const { return FOnCollapsed; }
  void SetOnCollapsed(const TTVExpandedEvent& e) { FOnCollapsed = e; }
  const TTVEditedEvent& OnEdited() const { return FOnEdited; }
  void SetOnEdited(const TTVEditedEvent& e) { FOnEdited = e; }
  const TTVCompareEvent& OnCompare() const { return FOnCompare; }
  void SetOnCompare(const TTVCompareEvent& e) { FOnCompare = e; }
  const TTVAdvancedCustomDrawItemEvent& OnAdvancedCustomDrawItem() const { return FOnAdvancedCustomDrawItem; }
  void SetOnAdvancedCustomDrawItem(const TTVAdvancedCustomDrawItemEvent& e) { FOnAdvancedCustomDrawItem = e; }

  void Dispatch(TMessage& message) override;
  // Sends a message to the window, which must exist.
  LRESULT Send(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void Notification(TComponent* component, TOperation operation) override;
  void Loaded() override;
  virtual bool CanChange(TTreeNode* node);
  virtual void Change(TTreeNode* node);
  virtual bool CanExpand(TTreeNode* node);
  virtual void Expand(TTreeNode* node);
  virtual bool CanCollapse(TTreeNode* node);
  virtual void Collapse(TTreeNode* node);
  // The advanced custom-draw event at one stage of one item; false when it drew the item.
  virtual bool CustomDrawItem(TTreeNode* node, TCustomDrawState state, TCustomDrawStage stage,
                              bool& paintImages);
  // The reflected WM_NOTIFY of the window.
  virtual void CNNotify(TMessage& message);

 private:
  friend class TTreeNodes;
  friend class TTreeNode;
  void SetStyleFlag(bool& flag, bool v);
  void UpdateImageLists();
  int CompareNodes(TTreeNode* a, TTreeNode* b);
  // Orders the children of `parent` (the top level for nullptr) and the window's items with them.
  void SortSiblings(TTreeNode* parent, bool recurse);
  bool SortsBy(TSortType reason) const;
  // Multi-select: the window's highlight follows FSelections; a click or key with Ctrl or
  // Shift is finished here after the window moved its focus.
  void ApplySelection();
  void Forget(TTreeNode* node);  // a node going: out of the selection and the anchor
  std::vector<TTreeNode*> VisibleRange(TTreeNode* from, TTreeNode* to) const;
  void FinishMultiSelect(TTreeNode* target, TShiftState shift);
  LRESULT CustomDraw(void* record);
  std::unique_ptr<TTreeNodes> FItems;
  std::unique_ptr<TCanvas> FCanvas;
  TCustomImageList* FImages = nullptr;
  TCustomImageList* FStateImages = nullptr;
  bool FShowButtons = true, FShowLines = true, FShowRoot = true, FReadOnly = false;
  bool FHideSelection = true, FRowSelect = false, FHotTrack = false, FCheckBoxes = false;
  bool FRightClickSelect = false, FAutoExpand = false, FToolTips = true, FMultiSelect = false;
  TSortType FSortType = stNone;
  int FIndent = 19;
  TBorderStyle FBorderStyle = bsSingle;
  TTreeNode* FSaveSelected = nullptr;  // kept while there is no window
  std::vector<TTreeNode*> FSelections;
  TTreeNode* FAnchor = nullptr;
  bool FKeepSelections = false;  // the window's focus moves inside a Ctrl or Shift selection
  bool FRecreating = false;
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);  // false once the tree is gone
  TTVCompareEvent FOnCompare;
  TTVChangingEvent FOnChanging;
  TTVChangedEvent FOnChange;
  TTVExpandingEvent FOnExpanding;
  TTVExpandedEvent FOnExpanded;
  TTVCollapsingEvent FOnCollapsing;
  TTVExpandedEvent FOnCollapsed;
  TTVEditedEvent FOnEdited;
  TTVAdvancedCustomDrawItemEvent FOnAdvancedCustomDrawItem;
};

class TTreeView : public TCustomTreeView {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }
  explicit TTreeView(TComponent* owner) : TCustomTreeView(owner) {}
};

void RegisterTreeControlClasses();

}  // namespace vcl
