// The tree view wrappers: TTreeNode, TTreeNodes (with their stored form "Items.NodeData") and
// TCustomTreeView / TTreeView over the native "SysTreeView32" class.
#include "host/vcl/TreeCtrls.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <mutex>
#include <numeric>
#include <unordered_map>

#include "host/graphics/CanvasBinding.h"
#include "host/classes/Filer.h"
#include "host/classes/TypInfo.h"
#include "host/graphics/ImgList.h"
#include "host/rtl/NumFormat.h"
#include "host/rtl/ScopeGuards.h"
#include "host/vcl/ControlMessages.h"
#include "host/win/ctl/RobustSort.h"
#include "host/win/ctl/TreeView.h"

namespace vcl {

namespace {

// Raises EListError naming the rejected index; the node, node-list and selection index checks all
// use it.
[[noreturn]] void NodeIndexError(int index) {
  throw EListError(u"Tree node index out of bounds (" + IntToStr(index) + u")");
}

// Appends n and then its whole subtree depth first, children in sibling order, which is the order
// the rows show when every branch is open; Count, Item, the stored form and ApplySelection all
// rely on this order.
void Walk(TTreeNode* n, std::vector<TTreeNode*>& out) {
  out.push_back(n);
  for (TTreeNode* c = n->getFirstChild(); c; c = c->getNextSibling()) Walk(c, out);
}

}  // namespace

// ---- TTreeNode ----------------------------------------------------------------------------------

void TTreeNode::UpdateItem(unsigned mask) const {
  // Pushes the fields named by mask to the native item; with no native item or no window it does
  // nothing, because CreateItem later sends the node's fields in full. The text is copied because
  // pszText needs a writable buffer, and fields outside the mask are filled but ignored by the
  // window.
  TCustomTreeView* tree = FOwner->Owner();
  if (!FItemId || !tree->HandleAllocated()) return;
  TVITEMW item;
  item.mask = mask;
  item.hItem = FItemId;
  String text = FText;
  item.pszText = text.data();
  item.iImage = FImageIndex;
  item.iSelectedImage = FSelectedIndex;
  item.cChildren = HasChildren() ? 1 : 0;
  if (mask & TVIF_STATE) {
    item.stateMask = TVIS_STATEIMAGEMASK;
    // A StateIndex of -1 is sent as 0, which the window takes as no state image.
    item.state = INDEXTOSTATEIMAGEMASK(UINT(std::max(0, FStateIndex)));
  }
  tree->Send(TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

// With SortType stText or stBoth the node moves to its place among its siblings at once.
void TTreeNode::SetText(StringView v) {
  FText = String(v);
  UpdateItem(TVIF_TEXT);
  SortAmongSiblings(stText);
}

// Data never reaches the window, whose item lParam holds the node itself; it matters only to a
// data sort.
void TTreeNode::SetData(void* v) {
  FData = v;
  SortAmongSiblings(stData);
}

// Sorts only this node's own sibling list, not the levels below it.
void TTreeNode::SortAmongSiblings(TSortType reason) {
  TCustomTreeView* tree = FOwner->Owner();
  if (tree->SortsBy(reason)) tree->SortSiblings(FParent, false);
}

void TTreeNode::SetImageIndex(int v) {
  FImageIndex = v;
  UpdateItem(TVIF_IMAGE);
}

void TTreeNode::SetSelectedIndex(int v) {
  FSelectedIndex = v;
  UpdateItem(TVIF_SELECTEDIMAGE);
}

void TTreeNode::SetExpandedImageIndex(int v) {
  if (v == FExpandedImageIndex) return;
  FExpandedImageIndex = v;
  UpdateItem(0);  // no field of the window changes: the row is only redrawn
}

// With a window the native state image wins, because a clicked check box changes it there; a
// native 0 falls back to the stored index, so -1 survives the read.
int TTreeNode::StateIndex() const {
  TCustomTreeView* tree = FOwner->Owner();
  if (FItemId && tree->HandleAllocated()) {
    UINT st = UINT(tree->Send(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(FItemId), TVIS_STATEIMAGEMASK));
    int index = int(STATEIMAGEMASKTOINDEX(st));
    return index ? index : FStateIndex;
  }
  return FStateIndex;
}

void TTreeNode::SetStateIndex(int v) {
  // The native state image index has four bits, hence 0 to 15; -1 means no state image.
  if (v < -1 || v > 15)
    throw EInvalidOperation(u"Tree node '" + FText + u"': StateIndex " + IntToStr(v) + u" is out of range");
  FStateIndex = v;
  UpdateItem(TVIF_STATE);
}

bool TTreeNode::Expanded() const {
  TCustomTreeView* tree = FOwner->Owner();
  if (FItemId && tree->HandleAllocated())
    return tree->Send(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(FItemId), TVIS_EXPANDED) != 0;
  return FExpanded;
}

// With a window the request goes to the window, which may refuse through OnExpanding, and
// FExpanded follows in TVN_ITEMEXPANDEDW; without a window a node with no children cannot be
// stored as open.
void TTreeNode::SetExpanded(bool v) {
  TCustomTreeView* tree = FOwner->Owner();
  if (FItemId && tree->HandleAllocated()) {
    tree->Send(TVM_EXPAND, v ? TVE_EXPAND : TVE_COLLAPSE, reinterpret_cast<LPARAM>(FItemId));
    return;
  }
  FExpanded = v && HasChildren();
}

// The node opens before its children, so with recurse each level is expanded from the top down.
void TTreeNode::Expand(bool recurse) {
  SetExpanded(true);
  if (recurse)
    for (auto& c : FChildren) c->Expand(true);
}

void TTreeNode::Collapse(bool recurse) {
  SetExpanded(false);
  if (recurse)
    for (auto& c : FChildren) c->Collapse(true);
}

// In multi-select mode membership in FSelections decides, not the native focus; in single mode
// only the focused node counts as selected.
bool TTreeNode::Selected() const {
  TCustomTreeView* tree = FOwner->Owner();
  if (tree->FMultiSelect)
    return std::find(tree->FSelections.begin(), tree->FSelections.end(), this) != tree->FSelections.end();
  return tree->Selected() == this;
}

// In multi-select mode true adds the node to the selection without moving the focus and false
// removes it; in single mode false clears the selection only when this node is the selected one.
void TTreeNode::SetSelected(bool v) {
  TCustomTreeView* tree = FOwner->Owner();
  if (tree->FMultiSelect) {
    if (!v) {
      tree->Deselect(this);
    } else if (!Selected()) {
      tree->FSelections.push_back(this);
      tree->ApplySelection();
    }
    return;
  }
  if (v) tree->SetSelected(this);
  else if (Selected()) tree->SetSelected(nullptr);
}

void TTreeNode::SetHasChildren(bool v) {
  FHasChildren = v;
  UpdateItem(TVIF_CHILDREN);
}

// Index among this node's direct children; an index out of range throws EListError.
TTreeNode* TTreeNode::Item(int index) const {
  if (index < 0 || index >= Count()) NodeIndexError(index);
  return FChildren[size_t(index)].get();
}

// Linear search in the parent's children or, for a root, in the roots; -1 if the node is in
// neither.
int TTreeNode::Index() const {
  auto& list = FParent ? FParent->FChildren : FOwner->FRoots;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return int(i);
  return -1;
}

// nullptr for the last sibling and for a node not found in its list.
TTreeNode* TTreeNode::getNextSibling() const {
  auto& list = FParent ? FParent->FChildren : FOwner->FRoots;
  int i = Index();
  return i >= 0 && size_t(i + 1) < list.size() ? list[size_t(i + 1)].get() : nullptr;
}

// nullptr for the first sibling.
TTreeNode* TTreeNode::getPrevSibling() const {
  auto& list = FParent ? FParent->FChildren : FOwner->FRoots;
  int i = Index();
  return i > 0 ? list[size_t(i - 1)].get() : nullptr;
}

TRect TTreeNode::DisplayRect(bool textOnly) const {
  TCustomTreeView* tree = FOwner->Owner();
  TRect r;
  if (!FItemId || !tree->HandleAllocated()) return TRect();
  TreeItemHandle* h = FItemId;
  // TVM_GETITEMRECT takes the item handle in the first bytes of the rectangle on input and
  // overwrites them with the result; wParam 1 asks for the text's rectangle alone.
  std::memcpy(static_cast<void*>(&r), &h, sizeof h);
  // The message fails for an item not shown at present, such as one inside a closed branch, and
  // that gives an empty rectangle.
  if (!tree->Send(TVM_GETITEMRECT, textOnly ? 1 : 0, reinterpret_cast<LPARAM>(&r))) return TRect();
  return r;
}

void TTreeNode::Delete() { FOwner->Delete(this); }

// ---- TTreeNodes ---------------------------------------------------------------------------------

const TClass TTreeNodes::Class = TClass::Define<TTreeNodes, TPersistent>(u"TTreeNodes");

TTreeNodes::~TTreeNodes() = default;

TPersistent* TTreeNodes::GetOwner() const { return FOwner; }

// Counts every node at every level by walking the whole tree, so each call takes time in
// proportion to the tree's size.
int TTreeNodes::Count() const {
  int n = 0;
  std::vector<TTreeNode*> all;
  for (auto& r : FRoots) Walk(r.get(), all);
  n = int(all.size());
  return n;
}

// Index in display order over all levels: with roots A (children B and C) and D, 0 is A, 1 is B, 2
// is C and 3 is D.
TTreeNode* TTreeNodes::Item(int index) const {
  std::vector<TTreeNode*> all;
  for (auto& r : FRoots) Walk(r.get(), all);
  if (index < 0 || index >= int(all.size())) NodeIndexError(index);
  return all[size_t(index)];
}

// Places the new node at position at, clamped to the end, and makes its native item only if the
// parent already has one; otherwise CreateItem makes it later together with its parent. Any sort
// type re-sorts the siblings, so the node's final place may differ from at.
TTreeNode* TTreeNodes::InsertAt(TTreeNode* parent, size_t at, StringView text) {
  auto& list = SiblingsOf(parent);
  auto owned = std::make_unique<TTreeNode>(this, parent);
  TTreeNode* n = owned.get();
  n->FText = String(text);
  list.insert(list.begin() + std::ptrdiff_t(std::min(at, list.size())), std::move(owned));
  if (FOwner->HandleAllocated() && (!parent || parent->FItemId)) CreateItem(n);
  if (FOwner->SortsBy(stNone)) FOwner->SortSiblings(parent, false);
  return n;
}

// Adds after the last sibling of sibling, as the last child of its parent; a null sibling adds a
// last root.
TTreeNode* TTreeNodes::Add(TTreeNode* sibling, StringView text) {
  TTreeNode* parent = sibling ? sibling->Parent() : nullptr;
  return InsertAt(parent, SiblingsOf(parent).size(), text);
}

// Adds as the first child of sibling's parent; a null sibling adds a first root.
TTreeNode* TTreeNodes::AddFirst(TTreeNode* sibling, StringView text) {
  return InsertAt(sibling ? sibling->Parent() : nullptr, 0, text);
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* parent, StringView text) {
  return InsertAt(parent, SiblingsOf(parent).size(), text);
}

TTreeNode* TTreeNodes::AddChildFirst(TTreeNode* parent, StringView text) { return InsertAt(parent, 0, text); }

// Inserts before sibling by taking over its index; a null sibling appends a root.
TTreeNode* TTreeNodes::Insert(TTreeNode* sibling, StringView text) {
  if (!sibling) return Add(nullptr, text);
  return InsertAt(sibling->Parent(), size_t(sibling->Index()), text);
}

// Inserts the node's native item after its previous sibling's item, or first, and then its
// children in order, so the native order follows the node lists. lParam holds the node, which
// FindItem and every notification use to map an item back to it.
void TTreeNodes::CreateItem(TTreeNode* n) {
  TVINSERTSTRUCTW is;
  is.hParent = n->FParent ? n->FParent->FItemId : TVI_ROOT;
  TTreeNode* prev = n->getPrevSibling();
  is.hInsertAfter = prev && prev->FItemId ? prev->FItemId : TVI_FIRST;
  is.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_CHILDREN;
  String text = n->FText;
  is.item.pszText = text.data();
  is.item.iImage = n->FImageIndex;
  is.item.iSelectedImage = n->FSelectedIndex;
  is.item.lParam = reinterpret_cast<LPARAM>(n);
  is.item.cChildren = n->FHasChildren ? 1 : 0;
  // Only a positive state index is sent; 0 and -1 leave the item without a state image.
  if (n->FStateIndex > 0) {
    is.item.mask |= TVIF_STATE;
    is.item.stateMask = TVIS_STATEIMAGEMASK;
    is.item.state = INDEXTOSTATEIMAGEMASK(UINT(n->FStateIndex));
  }
  n->FItemId = reinterpret_cast<HTREEITEM>(
      FOwner->Send(TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&is)));
  // A failed insert leaves the node without an item and throws before any of its children are
  // tried.
  if (!n->FItemId)
    throw EOutOfResources(u"Tree view '" + FOwner->Name() + u"': the node '" + n->FText + u"' could not be added");
  for (auto& c : n->FChildren) CreateItem(c.get());
  // The node is opened only after its children's items are in place.
  if (n->FExpanded) FOwner->Send(TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(n->FItemId));
}

void TTreeNodes::CreateItems() {
  for (auto& r : FRoots) CreateItem(r.get());
}

// Called before the window is destroyed: copies each node's open flag and state image from the
// window into the node, then drops every item handle so that CreateItems can make them again.
void TTreeNodes::ForgetItems() {
  std::vector<TTreeNode*> all;
  for (auto& r : FRoots) Walk(r.get(), all);
  for (TTreeNode* n : all) {
    if (n->FItemId && FOwner->HandleAllocated()) {
      n->FExpanded = n->Expanded();
      int st = n->StateIndex();
      n->FStateIndex = st;
    }
    n->FItemId = nullptr;
  }
}

// Maps a native item to its node through the lParam that CreateItem stored; nullptr for a null
// handle, no window or a failed query.
TTreeNode* TTreeNodes::FindItem(TreeItemHandle* h) const {
  if (!h || !FOwner->HandleAllocated()) return nullptr;
  TVITEMW item;
  item.mask = TVIF_PARAM;
  item.hItem = h;
  if (!FOwner->Send(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return nullptr;
  return reinterpret_cast<TTreeNode*>(item.lParam);
}

void TTreeNodes::Delete(TTreeNode* node) {
  // Null and nodes of another list are ignored.
  if (!node || node->FOwner != this) return;
  // A saved selection that is the node or lies inside it would point at a freed node, so it is
  // cleared; Forget then takes the node and its subtree out of the multi-selection and the anchor.
  if (FOwner->FSaveSelected == node || (FOwner->FSaveSelected && [&] {
        for (TTreeNode* p = FOwner->FSaveSelected->Parent(); p; p = p->Parent())
          if (p == node) return true;
        return false;
      }()))
    FOwner->FSaveSelected = nullptr;
  FOwner->Forget(node);
  // While the window deletes the item it may move its focus and send TVN_SELCHANGEDW; setting
  // FKeepSelections to FMultiSelect keeps that notification from replacing the selection. The old
  // value is restored only if the tree still exists after the handlers.
  if (node->FItemId && FOwner->HandleAllocated()) {
    // The window moves its focus off a deleted node: the other selected nodes stay selected.
    const bool keep = FOwner->FKeepSelections;
    FOwner->FKeepSelections = FOwner->FMultiSelect;
    TFinally restore([this, keep, alive = FOwner->FAlive] {
      if (*alive) FOwner->FKeepSelections = keep;
    });
    FOwner->Send(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(node->FItemId));
  }
  // Erasing the owning pointer frees the node along with its subtree.
  auto& list = SiblingsOf(node->Parent());
  auto it = std::find_if(list.begin(), list.end(), [node](auto& p) { return p.get() == node; });
  if (it != list.end()) list.erase(it);  // the node is gone after this
}

// Drops the saved selection, the multi-selection and the anchor before the nodes go, then deletes
// all native items at once through TVI_ROOT.
void TTreeNodes::Clear() {
  FOwner->FSaveSelected = nullptr;
  FOwner->FSelections.clear();
  FOwner->FAnchor = nullptr;
  if (FOwner->HandleAllocated()) FOwner->Send(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  FRoots.clear();
}

// Nested calls are counted; only the outermost one stops the window redrawing.
void TTreeNodes::BeginUpdate() {
  if (FUpdateCount++ == 0 && FOwner->HandleAllocated()) FOwner->Send(WM_SETREDRAW, 0);
}

void TTreeNodes::EndUpdate() {
  // An unmatched EndUpdate is ignored. During the update SortSiblings only recorded that a sort
  // was due; the last EndUpdate runs it as one AlphaSort before redrawing resumes.
  if (FUpdateCount <= 0 || --FUpdateCount > 0) return;
  if (FSortPending) {
    FSortPending = false;
    FOwner->AlphaSort();
  }
  if (FOwner->HandleAllocated()) FOwner->Send(WM_SETREDRAW, 1);
}

// Rebuilds this list as a copy of another, node by node through the public setters, inside an
// update so that any sorting runs once at the end; assigning a list to itself does nothing.
void TTreeNodes::Assign(TPersistent* source) {
  auto* other = dynamic_cast<TTreeNodes*>(source);
  if (!other) {
    TPersistent::Assign(source);
    return;
  }
  if (other == this) return;
  BeginUpdate();
  TFinally updated([this] { EndUpdate(); });
  Clear();
  std::function<void(TTreeNode*, TTreeNode*)> copy = [&](TTreeNode* from, TTreeNode* parent) {
    TTreeNode* n = AddChild(parent, from->Text());
    n->SetImageIndex(from->ImageIndex());
    n->SetSelectedIndex(from->SelectedIndex());
    n->SetExpandedImageIndex(from->ExpandedImageIndex());
    n->SetStateIndex(from->StateIndex());
    n->SetData(from->Data());
    for (TTreeNode* c = from->getFirstChild(); c; c = c->getNextSibling()) copy(c, n);
    // Opening waits until the children are added, so the node has children to open even without a
    // window.
    if (from->Expanded()) n->SetExpanded(true);
  };
  for (auto& r : other->FRoots) copy(r.get(), nullptr);
}

// The stored form: one list of nodes in display order, each as its level, text, image,
// selected image, state image and expanded flag.
void TTreeNodes::DefineProperties(TFiler* filer) {
  // NodeData is stored only when there is at least one root; reading it replaces all nodes.
  filer->DefineProperty(
      u"NodeData",
      [this](TReader& reader) {
        BeginUpdate();
        TFinally updated([this] { EndUpdate(); });
        Clear();
        // path[k] is the latest node of level k, so each new node becomes a child of path[level -
        // 1].
        std::vector<TTreeNode*> path;
        std::vector<TTreeNode*> expand;
        reader.ReadListBegin();
        while (!reader.EndOfList()) {
          int level = int(reader.ReadInteger());
          String text = reader.ReadString();
          int image = int(reader.ReadInteger());
          int selected = int(reader.ReadInteger());
          int state = int(reader.ReadInteger());
          bool expanded = reader.ReadBoolean();
          // A level may be at most one deeper than the node before it: levels 0, 1, 1, 0 give a
          // root with two children and then a second root, while 0 followed by 2 is rejected.
          if (level < 0 || level > int(path.size()))
            throw EReadError(u"Tree view '" + FOwner->Name() + u"': node '" + text + u"' has level " +
                             IntToStr(level) + u" below a node of level " + IntToStr(int(path.size()) - 1));
          path.resize(size_t(level));
          TTreeNode* n = AddChild(level ? path.back() : nullptr, text);
          n->SetImageIndex(image);
          n->SetSelectedIndex(selected);
          n->SetStateIndex(state);
          // Nodes are opened only after the whole list is read, when their children exist.
          if (expanded) expand.push_back(n);
          path.push_back(n);
        }
        reader.ReadListEnd();
        for (TTreeNode* n : expand) n->SetExpanded(true);
      },
      [this](TWriter& writer) {
        std::vector<TTreeNode*> all;
        for (auto& r : FRoots) Walk(r.get(), all);
        writer.WriteListBegin();
        for (TTreeNode* n : all) {
          // Fields are written in the order the reader reads them.
          writer.WriteInteger(n->Level());
          writer.WriteString(n->Text());
          writer.WriteInteger(n->ImageIndex());
          writer.WriteInteger(n->SelectedIndex());
          writer.WriteInteger(n->StateIndex());
          writer.WriteBoolean(n->Expanded());
        }
        writer.WriteListEnd();
      },
      !FRoots.empty());
  // The images of open nodes, in the same order, where any node has one (older descriptions
  // have none: the nodes keep -1).
  auto anyExpandedImage = [this] {
    std::vector<TTreeNode*> all;
    for (auto& r : FRoots) Walk(r.get(), all);
    return std::any_of(all.begin(), all.end(), [](TTreeNode* n) { return n->ExpandedImageIndex() != -1; });
  };
  filer->DefineProperty(
      u"NodeExpandedIndexes",
      [this](TReader& reader) {
        std::vector<TTreeNode*> all;
        for (auto& r : FRoots) Walk(r.get(), all);
        reader.ReadListBegin();
        // Values pair with the nodes in display order, so this property needs NodeData to have
        // been read first; values beyond the node count are dropped.
        for (size_t i = 0; !reader.EndOfList(); ++i) {
          const int index = int(reader.ReadInteger());
          if (i < all.size()) all[i]->SetExpandedImageIndex(index);
        }
        reader.ReadListEnd();
      },
      [this](TWriter& writer) {
        std::vector<TTreeNode*> all;
        for (auto& r : FRoots) Walk(r.get(), all);
        writer.WriteListBegin();
        for (TTreeNode* n : all) writer.WriteInteger(n->ExpandedImageIndex());
        writer.WriteListEnd();
      },
      anyExpandedImage());
}

// ---- TCustomTreeView ----------------------------------------------------------------------------

const TClass TCustomTreeView::Class =
    TClass::Define<TCustomTreeView, TWinControl>(u"TCustomTreeView", [](auto& c) {
      // A property equal to its Default is not written to the stored form.
      c.Property(u"AutoExpand", &TCustomTreeView::AutoExpand, &TCustomTreeView::SetAutoExpand).Default(false);
      c.Property(u"BorderStyle", &TCustomTreeView::BorderStyle, &TCustomTreeView::SetBorderStyle)
          .Default(bsSingle);
      c.Property(u"CheckBoxes", &TCustomTreeView::CheckBoxes, &TCustomTreeView::SetCheckBoxes).Default(false);
      c.Property(u"HideSelection", &TCustomTreeView::HideSelection, &TCustomTreeView::SetHideSelection)
          .Default(true);
      c.Property(u"HotTrack", &TCustomTreeView::HotTrack, &TCustomTreeView::SetHotTrack).Default(false);
      c.Property(u"Images", &TCustomTreeView::Images, &TCustomTreeView::SetImages);
      c.Property(u"Indent", &TCustomTreeView::Indent, &TCustomTreeView::SetIndent).Default(19);
      c.Property(u"Items", &TCustomTreeView::Items, &TCustomTreeView::SetItems);
      c.Property(u"MultiSelect", &TCustomTreeView::MultiSelect, &TCustomTreeView::SetMultiSelect).Default(false);
      c.Property(u"ReadOnly", &TCustomTreeView::ReadOnly, &TCustomTreeView::SetReadOnly).Default(false);
      c.Property(u"RightClickSelect", &TCustomTreeView::RightClickSelect, &TCustomTreeView::SetRightClickSelect)
          .Default(false);
      c.Property(u"RowSelect", &TCustomTreeView::RowSelect, &TCustomTreeView::SetRowSelect).Default(false);
      c.Property(u"ShowButtons", &TCustomTreeView::ShowButtons, &TCustomTreeView::SetShowButtons)
          .Default(true);
      c.Property(u"ShowLines", &TCustomTreeView::ShowLines, &TCustomTreeView::SetShowLines).Default(true);
      c.Property(u"ShowRoot", &TCustomTreeView::ShowRoot, &TCustomTreeView::SetShowRoot).Default(true);
      c.Property(u"SortType", &TCustomTreeView::SortType, &TCustomTreeView::SetSortType).Default(stNone);
      c.Property(u"StateImages", &TCustomTreeView::StateImages, &TCustomTreeView::SetStateImages);
      c.Property(u"ToolTips", &TCustomTreeView::ToolTips, &TCustomTreeView::SetToolTips).Default(true);
      c.Property(u"OnAdvancedCustomDrawItem", &TCustomTreeView::FOnAdvancedCustomDrawItem);
      c.Property(u"OnChange", &TCustomTreeView::FOnChange);
      c.Property(u"OnChanging", &TCustomTreeView::FOnChanging);
      c.Property(u"OnCollapsed", &TCustomTreeView::FOnCollapsed);
      c.Property(u"OnCollapsing", &TCustomTreeView::FOnCollapsing);
      c.Property(u"OnCompare", &TCustomTreeView::FOnCompare);
      c.Property(u"OnEdited", &TCustomTreeView::FOnEdited);
      c.Property(u"OnExpanded", &TCustomTreeView::FOnExpanded);
      c.Property(u"OnExpanding", &TCustomTreeView::FOnExpanding);
      // TabStop and ParentColor take new defaults that match what the constructor sets.
      c.Inherited(u"TabStop").Default(true);
      c.Inherited(u"ParentColor").Default(false);
    });

const TClass TTreeView::Class = TClass::Define<TTreeView, TCustomTreeView>(u"TTreeView");

// A tree starts at 121 by 97, as a tab stop, in the window colour and with its own colour rather
// than its parent's.
TCustomTreeView::TCustomTreeView(TComponent* owner)
    : TWinControl(owner), FItems(std::make_unique<TTreeNodes>(this)), FCanvas(std::make_unique<TCanvas>()) {
  FControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque};
  FWidth = 121;
  FHeight = 97;
  FTabStop = true;
  FParentColor = false;
  FColor = clWindow;
  FBrush->SetColor(FColor);
}

// Clearing the shared flag tells any caller still holding a copy of FAlive, while a handler runs,
// that the tree is gone; the free notifications are withdrawn so the image lists stop pointing at
// it.
TCustomTreeView::~TCustomTreeView() {
  *FAlive = false;
  if (FImages) FImages->RemoveFreeNotification(this);
  if (FStateImages) FStateImages->RemoveFreeNotification(this);
}

// Every native message of the tree and of its nodes goes through here.
LRESULT TCustomTreeView::Send(UINT msg, WPARAM wp, LPARAM lp) const {
  return SendMessageW(HandleIfAllocated(), msg, wp, lp);
}

// The flags become native styles, so changing them needs a new window (SetStyleFlag). ReadOnly
// turns label editing off, and AutoExpand maps to single-expand mode.
void TCustomTreeView::CreateParams(TCreateParams& p) {
  TWinControl::CreateParams(p);
  CreateSubClass(p, u"SysTreeView32");
  if (FShowButtons) p.Style |= TVS_HASBUTTONS;
  if (FShowLines) p.Style |= TVS_HASLINES;
  if (FShowRoot) p.Style |= TVS_LINESATROOT;
  if (!FReadOnly) p.Style |= TVS_EDITLABELS;
  if (!FHideSelection) p.Style |= TVS_SHOWSELALWAYS;
  if (FRowSelect) p.Style |= TVS_FULLROWSELECT;
  if (FHotTrack) p.Style |= TVS_TRACKSELECT;
  if (FCheckBoxes) p.Style |= TVS_CHECKBOXES;
  if (FAutoExpand) p.Style |= TVS_SINGLEEXPAND;
  if (!FToolTips) p.Style |= TVS_NOTOOLTIPS;
  if (FBorderStyle == bsSingle) p.ExStyle |= WS_EX_CLIENTEDGE;
}

// Sets the indent and colours, attaches the image lists, and makes all items with redraw off. The
// saved selection is focused again with FKeepSelections on, so the TVN_SELCHANGEDW it causes
// leaves a multi-selection whole; ApplySelection then marks FSelections in the new window.
void TCustomTreeView::CreateWnd() {
  TWinControl::CreateWnd();
  // The indent is kept in 96-dpi units: 19 becomes 38 pixels at 192 dpi.
  Send(TVM_SETINDENT, WPARAM(MulDiv(FIndent, CurrentPPI(), 96)));
  Send(TVM_SETBKCOLOR, 0, LPARAM(ColorToRGB(Color())));
  Send(TVM_SETTEXTCOLOR, 0, LPARAM(ColorToRGB(Font()->Color())));
  UpdateImageLists();
  Send(WM_SETREDRAW, 0);
  FItems->CreateItems();
  Send(WM_SETREDRAW, 1);
  TTreeNode* sel = FSaveSelected;
  FSaveSelected = nullptr;
  if (sel && sel->FItemId) {
    const bool keep = FKeepSelections;
    FKeepSelections = true;  // the window's new focus is the node it had: the selection stays
    Send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(sel->FItemId));
    FKeepSelections = keep;
  }
  ApplySelection();
}

// Saves what lives only in the window before it goes: the focused node, the indent in 96-dpi
// units, and each node's open flag and state image. FRecreating is on only while the base class
// destroys the window.
void TCustomTreeView::DestroyWnd() {
  if (HandleAllocated()) {
    FSaveSelected = Selected();
    // max(1, ...) keeps a zero density from dividing by zero; 38 pixels at 192 dpi give back 19.
    FIndent = MulDiv(int(Send(TVM_GETINDENT)), 96, std::max(1, CurrentPPI()));
    FItems->ForgetItems();
  }
  FRecreating = true;
  TFinally done([this] { FRecreating = false; });
  TWinControl::DestroyWnd();
}

// Shared setter for the flags that CreateParams turns into styles; an unchanged value does not
// recreate the window.
void TCustomTreeView::SetStyleFlag(bool& flag, bool v) {
  if (flag == v) return;
  flag = v;
  RecreateWnd();
}

void TCustomTreeView::SetBorderStyle(TBorderStyle v) {
  if (v == FBorderStyle) return;
  FBorderStyle = v;
  RecreateWnd();
}

// With a window the native indent is read back, and it may be larger than the value set.
int TCustomTreeView::Indent() const {
  if (HandleAllocated()) return MulDiv(int(Send(TVM_GETINDENT)), 96, std::max(1, CurrentPPI()));
  return FIndent;
}

// The window gets at least 11 scaled pixels plus 2: at 96 dpi SetIndent(5) sends max(5, 13) = 13,
// so Indent then reads 13, which DestroyWnd also keeps.
void TCustomTreeView::SetIndent(int v) {
  v = std::max(v, 1);  // an indent is at least one pixel
  FIndent = v;
  if (HandleAllocated()) Send(TVM_SETINDENT, WPARAM(std::max(MulDiv(v, CurrentPPI(), 96), MulDiv(11, CurrentPPI(), 96) + 2)));
}

// The free notification makes Notification clear the pointer if the list is freed first.
void TCustomTreeView::SetImages(TCustomImageList* v) {
  if (v == FImages) return;
  if (FImages) FImages->RemoveFreeNotification(this);
  FImages = v;
  if (FImages) FImages->FreeNotification(this);
  UpdateImageLists();
}

void TCustomTreeView::SetStateImages(TCustomImageList* v) {
  if (v == FStateImages) return;
  if (FStateImages) FStateImages->RemoveFreeNotification(this);
  FStateImages = v;
  if (FStateImages) FStateImages->FreeNotification(this);
  UpdateImageLists();
}

// A missing list detaches the window's list; with no window nothing is sent, and CreateWnd
// attaches the lists later.
void TCustomTreeView::UpdateImageLists() {
  if (!HandleAllocated()) return;
  Send(TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(FImages ? FImages->Handle() : nullptr));
  Send(TVM_SETIMAGELIST, TVSIL_STATE, reinterpret_cast<LPARAM>(FStateImages ? FStateImages->Handle() : nullptr));
}

// A freed image list is dropped, and the window is detached from it.
void TCustomTreeView::Notification(TComponent* component, TOperation operation) {
  TWinControl::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == FImages) {
    FImages = nullptr;
    UpdateImageLists();
  }
  if (component == FStateImages) {
    FStateImages = nullptr;
    UpdateImageLists();
  }
}

// The focused node; before a window exists, the node kept for CreateWnd to focus.
TTreeNode* TCustomTreeView::Selected() const {
  if (!HandleAllocated()) return FSaveSelected;
  return FItems->FindItem(reinterpret_cast<HTREEITEM>(Send(TVM_GETNEXTITEM, TVGN_CARET)));
}

// With a window, TVM_SELECTITEM runs OnChanging and OnChange through the notifications, and a
// handler may free the tree, which the alive flag detects. In multi-select mode the node then
// becomes the whole selection and the anchor, and null empties the selection.
void TCustomTreeView::SetSelected(TTreeNode* node) {
  if (node && node->FOwner != FItems.get())
    throw EInvalidOperation(u"Tree view '" + Name() + u"': the node to select belongs to another tree");
  if (!HandleAllocated()) {
    FSaveSelected = node;
  } else {
    std::shared_ptr<bool> alive = FAlive;
    Send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(node ? node->FItemId : nullptr));
    if (!*alive) return;
  }
  if (!FMultiSelect) return;
  FSelections.clear();
  if (node) FSelections.push_back(node);
  FAnchor = node;
  ApplySelection();
}

// Switching either way drops the multi-selection; turning it on starts it from the focused node,
// which also becomes the anchor.
void TCustomTreeView::SetMultiSelect(bool v) {
  if (v == FMultiSelect) return;
  FMultiSelect = v;
  FSelections.clear();
  FAnchor = nullptr;
  if (v) {
    if (TTreeNode* focused = Selected()) {
      FSelections.push_back(focused);
      FAnchor = focused;
    }
  }
  ApplySelection();
}

// In single mode the count is 1 when a node is focused.
int TCustomTreeView::SelectionCount() const {
  if (FMultiSelect) return int(FSelections.size());
  return Selected() ? 1 : 0;
}

// Index into the selection in the order nodes were added (multi-select), or 0 for the focused
// node.
TTreeNode* TCustomTreeView::Selections(int index) const {
  if (index < 0 || index >= SelectionCount()) NodeIndexError(index);
  return FMultiSelect ? FSelections[size_t(index)] : Selected();
}

// Without multi-select, for null, or with neither Ctrl nor Shift, this is SetSelected. Otherwise
// the focus moves with FKeepSelections on, so TVN_SELCHANGEDW keeps the selection, and
// FinishMultiSelect then applies the Ctrl or Shift choice.
void TCustomTreeView::Select(TTreeNode* node, TShiftState shift) {
  if (node && node->FOwner != FItems.get())
    throw EInvalidOperation(u"Tree view '" + Name() + u"': the node to select belongs to another tree");
  if (!FMultiSelect || !node || !(shift.Contains(ssCtrl) || shift.Contains(ssShift))) {
    SetSelected(node);
    return;
  }
  if (HandleAllocated()) {
    std::shared_ptr<bool> alive = FAlive;
    FKeepSelections = true;
    Send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(node->FItemId));
    if (!*alive) return;
    // Reset only when the tree has survived the notifications.
    FKeepSelections = false;
  } else {
    FSaveSelected = node;
  }
  FinishMultiSelect(node, shift);
}

// In single mode only the focused node can be deselected; in multi-select mode the focus stays
// where it is.
void TCustomTreeView::Deselect(TTreeNode* node) {
  if (!FMultiSelect) {
    if (node && Selected() == node) SetSelected(nullptr);
    return;
  }
  auto it = std::find(FSelections.begin(), FSelections.end(), node);
  if (it == FSelections.end()) return;
  FSelections.erase(it);
  ApplySelection();
}

// In multi-select mode the focus and the anchor stay; only the marks go.
void TCustomTreeView::ClearSelection() {
  if (!FMultiSelect) {
    SetSelected(nullptr);
    return;
  }
  FSelections.clear();
  ApplySelection();
}

// Brings every native item's selected mark into line with FSelections and sends only the items
// whose mark differs; nodes without an item are skipped.
void TCustomTreeView::ApplySelection() {
  if (!FMultiSelect || !HandleAllocated()) return;
  std::vector<TTreeNode*> all;
  for (auto& r : FItems->FRoots) Walk(r.get(), all);
  for (TTreeNode* n : all) {
    if (!n->FItemId) continue;
    const bool want = std::find(FSelections.begin(), FSelections.end(), n) != FSelections.end();
    const bool has = Send(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(n->FItemId), TVIS_SELECTED) != 0;
    if (want == has) continue;
    TVITEMW item;
    item.mask = TVIF_STATE;
    item.hItem = n->FItemId;
    item.stateMask = TVIS_SELECTED;
    item.state = want ? TVIS_SELECTED : 0;
    Send(TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
}

// Takes the node and everything below it out of the selection and the anchor by testing each
// entry's chain of ancestors.
void TCustomTreeView::Forget(TTreeNode* node) {
  auto inside = [node](TTreeNode* n) {
    for (; n; n = n->Parent())
      if (n == node) return true;
    return false;
  };
  FSelections.erase(std::remove_if(FSelections.begin(), FSelections.end(), inside), FSelections.end());
  if (inside(FAnchor)) FAnchor = nullptr;
}

// The nodes shown between `from` and `to` (either order), both included; `to` alone when
// `from` is hidden in a closed branch.
std::vector<TTreeNode*> TCustomTreeView::VisibleRange(TTreeNode* from, TTreeNode* to) const {
  // Only open branches are walked, so the list matches the rows on screen.
  std::vector<TTreeNode*> shown;
  std::function<void(TTreeNode*)> walk = [&](TTreeNode* n) {
    shown.push_back(n);
    if (n->Expanded())
      for (auto& c : n->FChildren) walk(c.get());
  };
  for (auto& r : FItems->FRoots) walk(r.get());
  auto a = std::find(shown.begin(), shown.end(), from), b = std::find(shown.begin(), shown.end(), to);
  if (a == shown.end() || b == shown.end()) return {to};
  if (a > b) std::swap(a, b);
  // With A open over B and C, and D after A, VisibleRange(D, B) swaps the ends and gives B, C, D.
  return std::vector<TTreeNode*>(a, b + 1);
}

// Applies a Ctrl or Shift choice on target. Shift selects the shown nodes from the anchor to
// target and keeps the anchor; with Ctrl as well the range is added to the selection, and without
// Ctrl it replaces the selection. Ctrl alone toggles target and makes it the anchor; with neither
// key target is selected alone.
void TCustomTreeView::FinishMultiSelect(TTreeNode* target, TShiftState shift) {
  if (!FMultiSelect || !target) return;
  auto at = std::find(FSelections.begin(), FSelections.end(), target);
  if (shift.Contains(ssShift)) {
    // With no anchor the range is target alone.
    if (!FAnchor) FAnchor = target;
    if (!shift.Contains(ssCtrl)) FSelections.clear();
    for (TTreeNode* n : VisibleRange(FAnchor, target))
      if (std::find(FSelections.begin(), FSelections.end(), n) == FSelections.end()) FSelections.push_back(n);
  } else if (shift.Contains(ssCtrl)) {
    if (at != FSelections.end()) FSelections.erase(at);
    else FSelections.push_back(target);
    FAnchor = target;
  } else {
    FSelections.assign(1, target);
    FAnchor = target;
  }
  ApplySelection();
}

// ---- sorting ------------------------------------------------------------------------------------

void TCustomTreeView::SetSortType(TSortType v) {
  // Values outside stNone to stBoth and unchanged values are ignored; while loading, Loaded does
  // the sort.
  if (v == FSortType || v < stNone || v > stBoth) return;
  FSortType = v;
  if (v != stNone && !ComponentState().Contains(csLoading)) AlphaSort();
}

void TCustomTreeView::Loaded() {
  TWinControl::Loaded();
  // Sorts once after the whole tree has been read.
  if (FSortType != stNone) AlphaSort();
}

// stNone as reason asks whether the tree sorts at all, which new nodes use; stText and stData ask
// whether that field is a sort key.
bool TCustomTreeView::SortsBy(TSortType reason) const {
  switch (reason) {
    case stNone: return FSortType != stNone;
    case stText: return FSortType == stText || FSortType == stBoth;
    case stData: return FSortType == stData || FSortType == stBoth;
    default: return false;
  }
}

// OnCompare decides for stData and stBoth when it is assigned; stData without it orders by the
// Data pointer values, and every other case compares the texts without regard to case.
int TCustomTreeView::CompareNodes(TTreeNode* a, TTreeNode* b) {
  if ((FSortType == stData || FSortType == stBoth) && FOnCompare) {
    int result = 0;
    FOnCompare(this, a, b, 0, result);
    return result;
  }
  if (FSortType == stData) {
    auto x = reinterpret_cast<std::uintptr_t>(a->FData), y = reinterpret_cast<std::uintptr_t>(b->FData);
    return x < y ? -1 : x > y ? 1 : 0;
  }
  return detail::CompareTextIgnoreCase(a->FText, b->FText);
}

// Sorts the roots, and with recurse every level below them; skipped while loading.
void TCustomTreeView::AlphaSort(bool recurse) {
  if (ComponentState().Contains(csLoading)) return;  // Loaded sorts once the whole tree is read
  SortSiblings(nullptr, recurse);
}

// Sorts one sibling list and the window's matching children; inside an update it only records that
// a sort is due.
void TCustomTreeView::SortSiblings(TTreeNode* parent, bool recurse) {
  if (FItems->FUpdateCount > 0) {
    FItems->FSortPending = true;
    return;
  }
  auto& list = FItems->SiblingsOf(parent);
  std::vector<TTreeNode*> nodes;
  for (auto& p : list) nodes.push_back(p.get());
  if (nodes.size() > 1) {
    std::shared_ptr<bool> alive = FAlive;
    // Sorting positions rather than nodes gives the comparer a fixed snapshot; once the tree is
    // freed the comparer returns false and the result is discarded.
    std::vector<int> order(nodes.size());
    std::iota(order.begin(), order.end(), 0);
    // The comparer is the application's: a node it deletes or adds meanwhile is never lost.
    RobustSort(order, [&](int x, int y) { return *alive && CompareNodes(nodes[size_t(x)], nodes[size_t(y)]) < 0; });
    if (!*alive) return;
    // Each node's rank is its sorted place. The live list is then reordered by rank: a node the
    // comparer added meanwhile ranks after all others and keeps its place among them, and a
    // deleted node is simply absent.
    std::unordered_map<const TTreeNode*, size_t> rank;
    for (size_t k = 0; k < order.size(); ++k) rank[nodes[size_t(order[k])]] = k;
    auto rankOf = [&rank](const TTreeNode* n) {
      auto it = rank.find(n);
      return it == rank.end() ? rank.size() : it->second;
    };
    auto& now = FItems->SiblingsOf(parent);
    std::stable_sort(now.begin(), now.end(), [&](auto& x, auto& y) { return rankOf(x.get()) < rankOf(y.get()); });
    // The window's children are put in the same order by a callback that receives each item's
    // lParam, which is its node, and compares the ranks.
    if (HandleAllocated() && (!parent || parent->FItemId)) {
      using RankFn = decltype(rankOf);
      TVSORTCB cb;
      cb.hParent = parent ? parent->FItemId : TVI_ROOT;
      cb.lParam = reinterpret_cast<LPARAM>(&rankOf);
      cb.lpfnCompare = [](LPARAM a, LPARAM b, LPARAM fn) {
        const auto& f = *reinterpret_cast<const RankFn*>(fn);
        size_t x = f(reinterpret_cast<const TTreeNode*>(a)), y = f(reinterpret_cast<const TTreeNode*>(b));
        return x < y ? -1 : x > y ? 1 : 0;
      };
      Send(TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&cb));
    }
    // The recursion below follows the sorted order.
    nodes.clear();
    for (auto& p : now) nodes.push_back(p.get());
  }
  if (!recurse) return;
  std::shared_ptr<bool> alive = FAlive;
  for (TTreeNode* n : nodes) {
    // A comparer may free the tree during a child's sort.
    if (!*alive) return;
    if (!n->FChildren.empty()) SortSiblings(n, true);
  }
}

// The first visible row; before a window exists, the first root.
TTreeNode* TCustomTreeView::TopItem() const {
  if (!HandleAllocated()) return FItems->GetFirstNode();
  return FItems->FindItem(reinterpret_cast<HTREEITEM>(Send(TVM_GETNEXTITEM, TVGN_FIRSTVISIBLE)));
}

// x and y are client coordinates. Only a hit on a row's label, image, button, indent or the space
// to its right gives a node; empty space below the last row gives nullptr.
TTreeNode* TCustomTreeView::GetNodeAt(int x, int y) const {
  if (!HandleAllocated()) return nullptr;
  TVHITTESTINFO ht;
  ht.pt = TPoint(x, y);
  Send(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&ht));
  if (!(ht.flags & (TVHT_ONITEM | TVHT_ONITEMBUTTON | TVHT_ONITEMINDENT | TVHT_ONITEMRIGHT))) return nullptr;
  return FItems->FindItem(ht.hItem);
}

// Runs inside one update, so the window redraws once and any sorts run once at the end.
void TCustomTreeView::FullExpand() {
  FItems->BeginUpdate();
  TFinally updated([this] { FItems->EndUpdate(); });
  for (auto& r : FItems->FRoots) r->Expand(true);
}

void TCustomTreeView::FullCollapse() {
  for (auto& r : FItems->FRoots) r->Collapse(true);
}

bool TCustomTreeView::CanChange(TTreeNode* node) {
  // OnChanging may set allow to false, and CNNotify then cancels the selection change.
  bool allow = true;
  FOnChanging(this, node, allow);
  return allow;
}

void TCustomTreeView::Change(TTreeNode* node) {
  // The nodes going with the tree move the selection: no event for a tree being freed.
  if (ComponentState().Contains(csDestroying)) return;
  FOnChange(this, node);
}

bool TCustomTreeView::CanExpand(TTreeNode* node) {
  // A false answer from OnExpanding makes CNNotify cancel the expansion.
  bool allow = true;
  FOnExpanding(this, node, allow);
  return allow;
}

void TCustomTreeView::Expand(TTreeNode* node) { FOnExpanded(this, node); }

bool TCustomTreeView::CanCollapse(TTreeNode* node) {
  bool allow = true;
  FOnCollapsing(this, node, allow);
  return allow;
}

void TCustomTreeView::Collapse(TTreeNode* node) { FOnCollapsed(this, node); }

bool TCustomTreeView::CustomDrawItem(TTreeNode* node, TCustomDrawState state, TCustomDrawStage stage,
                                     bool& paintImages) {
  // Returns whether the window should still draw the row itself; the handler may clear it.
  bool defaultDraw = true;
  FOnAdvancedCustomDrawItem(this, node, state, stage, paintImages, defaultDraw);
  return defaultDraw;
}

// Acts only when OnAdvancedCustomDrawItem is assigned: the prepaint answer asks for per-item
// notifications, and each row then gets a pre-paint and a post-paint call to the handler, with a
// canvas on the window's DC whose font and brush start with the colours the window would use.
LRESULT TCustomTreeView::CustomDraw(void* record) {
  auto* cd = static_cast<NMTVCUSTOMDRAW*>(record);
  if (!FOnAdvancedCustomDrawItem) return CDRF_DODEFAULT;
  DWORD stage = cd->nmcd.dwDrawStage;
  if (stage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
  if (!(stage & CDDS_ITEM)) return CDRF_DODEFAULT;
  TTreeNode* node = FItems->FindItem(reinterpret_cast<HTREEITEM>(cd->nmcd.dwItemSpec));
  if (!node) return CDRF_DODEFAULT;
  TCanvasBinding binding(FCanvas.get(), cd->nmcd.hdc);
  FCanvas->Font()->SetPixelsPerInch(CurrentPPI());
  FCanvas->Font()->Assign(Font());
  FCanvas->Font()->SetColor(TColor(cd->clrText));
  FCanvas->Brush()->SetColor(TColor(cd->clrTextBk));
  bool paintImages = true;
  // Masking off the item bit tells the item's pre-paint stage from its post-paint stage.
  bool pre = (stage & ~CDDS_ITEM) == CDDS_PREPAINT;
  bool defaultDraw = CustomDrawItem(node, CustomDrawStateOf(cd->nmcd.uItemState), pre ? cdPrePaint : cdPostPaint,
                                    paintImages);
  // The handler may have destroyed the window, and the row is then not drawn.
  if (!HandleAllocated()) return CDRF_SKIPDEFAULT;
  if (!pre) return CDRF_DODEFAULT;
  // A handler that drew the row itself stops the default drawing; otherwise its colours are
  // written back and a post-paint call is requested.
  if (!defaultDraw) return CDRF_SKIPDEFAULT;
  // The handler's colours for the default drawing.
  cd->clrText = COLORREF(ColorToRGB(FCanvas->Font()->Color()));
  cd->clrTextBk = COLORREF(ColorToRGB(FCanvas->Brush()->Color()));
  return CDRF_NOTIFYPOSTPAINT;
}

void TCustomTreeView::CNNotify(TMessage& m) {
  auto* hdr = reinterpret_cast<NMHDR*>(m.LParam);
  // Result 0 lets the window go ahead, and it is what any notification not handled here returns.
  m.Result = 0;
  if (!hdr) return;
  switch (hdr->code) {
    case NM_CUSTOMDRAW: m.Result = CustomDraw(hdr); return;
    case TVN_SELCHANGINGW: {
      auto* nm = reinterpret_cast<NMTREEVIEWW*>(hdr);
      TTreeNode* node = reinterpret_cast<TTreeNode*>(nm->itemNew.lParam);
      // A nonzero result cancels the selection change.
      m.Result = CanChange(node) ? 0 : 1;
      return;
    }
    case TVN_SELCHANGEDW: {
      auto* nm = reinterpret_cast<NMTREEVIEWW*>(hdr);
      auto* node = reinterpret_cast<TTreeNode*>(nm->itemNew.lParam);
      // Moved by anything but a Ctrl or Shift choice: the new node is the whole selection.
      if (FMultiSelect && !FKeepSelections) {
        FSelections.clear();
        if (node) FSelections.push_back(node);
        FAnchor = node;
        ApplySelection();
      }
      Change(node);
      return;
    }
    case TVN_ITEMEXPANDINGW: {
      auto* nm = reinterpret_cast<NMTREEVIEWW*>(hdr);
      TTreeNode* node = reinterpret_cast<TTreeNode*>(nm->itemNew.lParam);
      // With no node there is nothing to ask, and the change is allowed.
      if (!node) return;
      bool allow = nm->action == TVE_EXPAND ? CanExpand(node) : CanCollapse(node);
      m.Result = allow ? 0 : 1;
      return;
    }
    case TVN_ITEMEXPANDEDW: {
      auto* nm = reinterpret_cast<NMTREEVIEWW*>(hdr);
      TTreeNode* node = reinterpret_cast<TTreeNode*>(nm->itemNew.lParam);
      if (!node) return;
      // Keeps the stored flag in step with expansions made by the user or by SetExpanded.
      node->FExpanded = nm->action == TVE_EXPAND;
      if (nm->action == TVE_EXPAND) Expand(node);
      else Collapse(node);
      return;
    }
    case TVN_ITEMCHANGEDW: {
      auto* nm = reinterpret_cast<NMTVITEMCHANGE*>(hdr);
      // Keeps FStateIndex in step with state images the window changes, such as a clicked check
      // box.
      if (auto* node = reinterpret_cast<TTreeNode*>(nm->lParam))
        node->FStateIndex = int(STATEIMAGEMASKTOINDEX(nm->uStateNew));
      return;
    }
    // A read-only tree refuses to start an edit.
    case TVN_BEGINLABELEDITW: m.Result = FReadOnly ? 1 : 0; return;
    case TVN_ENDLABELEDITW: {
      auto* nm = reinterpret_cast<NMTVDISPINFOW*>(hdr);
      TTreeNode* node = reinterpret_cast<TTreeNode*>(nm->item.lParam);
      // A null text means the edit was cancelled.
      if (!node || !nm->item.pszText) return;
      String s(nm->item.pszText);
      FOnEdited(this, node, s);
      // The node's text follows the edit (as the handler left it); the window keeps its own.
      node->FText = s;
      node->UpdateItem(TVIF_TEXT);
      // 0 turns down the window's own copy of the edit; the text already sent by UpdateItem stays.
      m.Result = 0;
      // The node then moves to its place if the tree sorts by text.
      node->SortAmongSiblings(stText);
      return;
    }
    default: return;
  }
}

// Right presses and, in multi-select mode, left presses and key presses get extra handling around
// the window's own; every other message passes straight on.
void TCustomTreeView::Dispatch(TMessage& m) {
  if (m.Msg == CN_NOTIFY) {
    CNNotify(m);
    return;
  }
  // The node under a right press (the second press of a double click as well) becomes the
  // selection before the press is handled, so a context menu opened by it acts on that node.
  if ((m.Msg == WM_RBUTTONDOWN || m.Msg == WM_RBUTTONDBLCLK) && FRightClickSelect && HandleAllocated()) {
    TPoint p = LParamToPoint(m.LParam);
    if (TTreeNode* node = GetNodeAt(p.X, p.Y)) SetSelected(node);
    // The selection handlers may have destroyed the window, and the press is then dropped.
    if (!HandleAllocated()) return;
  }
  // Multi-select: the window moves its focus as for one node; the Ctrl and Shift choice is
  // made here once it has, on the node it moved to.
  const bool press = m.Msg == WM_LBUTTONDOWN || m.Msg == WM_LBUTTONDBLCLK;
  const bool key = m.Msg == WM_KEYDOWN;
  if (FMultiSelect && (press || key) && HandleAllocated()) {
    const TShiftState shift = press ? KeysToShiftState(WORD(m.WParam)) : KeyboardStateToShiftState();
    // Ctrl+Space toggles the focused node and is not passed to the window.
    if (key && m.WParam == VK_SPACE && shift.Contains(ssCtrl) && !shift.Contains(ssShift)) {
      if (TTreeNode* focused = Selected()) FinishMultiSelect(focused, TShiftState{ssCtrl});
      return;
    }
    // Shift with a press or a key, or Ctrl with a press, is a choice, and FKeepSelections keeps
    // the selection through the focus move; a key with Ctrl alone moves the focus as a plain move,
    // and TVN_SELCHANGEDW resets the selection to the new node.
    const bool chooses = shift.Contains(ssShift) || (press && shift.Contains(ssCtrl));
    std::shared_ptr<bool> alive = FAlive;
    TTreeNode* before = Selected();
    FKeepSelections = chooses;
    TWinControl::Dispatch(m);
    if (!*alive) return;
    FKeepSelections = false;
    if (!HandleAllocated()) return;
    TTreeNode* after = Selected();
    if (press) {
      // A plain click on the focused node, which the window leaves as it is, selects it alone.
      TPoint p = LParamToPoint(m.LParam);
      if (after && GetNodeAt(p.X, p.Y) == after) FinishMultiSelect(after, shift);
    } else if (chooses && after && after != before) {
      // A Shift key move selects the range from the anchor; with Ctrl dropped, Ctrl+Shift with a
      // key replaces the selection rather than adding to it.
      FinishMultiSelect(after, shift - TShiftState{ssCtrl});
    }
    return;
  }
  TWinControl::Dispatch(m);
}

// Registers TTreeView once per process, after the base control classes.
void RegisterTreeControlClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterControlClasses();
    RegisterClasses({&TTreeView::Class});
  });
}

}  // namespace vcl
