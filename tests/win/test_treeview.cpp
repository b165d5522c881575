// The "SysTreeView32" class driven by real input: expansion and collapse by keys and mouse with
// the selection following, refused expansion, selection and check toggles, the custom-draw
// stages, stale handles and bad input, handlers that delete items or destroy the tree inside a
// notification, label editing, scrolling by messages others post, and text at 192 DPI.
#include <cstring>

#include "host/gdi/GdiDraw.h"
#include "host/gdi/GdiText.h"
#include "host/platform/headless/HeadlessBackend.h"
#include "host/win/ctl/ToolTip.h"
#include "host/win/ctl/TreeView.h"
#include "tests/win/WinTestUtil.h"

using namespace vcl;
using namespace vcl::wintest;

namespace {

// A fixture that builds a 400x400 popup whose procedure records every WM_NOTIFY the tree sends and
// lets a test answer through OnNote. Its helpers wrap tree messages, injected input and a fixed
// six-item tree.
class TreeView : public WinTest {
 protected:
  // Each MakeTree call overwrites both handles. Tests that loop therefore destroy Top before the
  // next round.
  HWND Top = nullptr, Tree = nullptr;
  std::vector<UINT> Notes;                      // WM_NOTIFY codes (custom draw excluded)
  std::vector<DWORD> Stages;                    // NM_CUSTOMDRAW stages
  // When this is empty the parent answers 0, which lets expansion, selection and edits go ahead
  // and asks for default drawing.
  std::function<LRESULT(NMHDR*)> OnNote;        // answers a notification (custom draw included)

  // The default rectangle places a 200x200 tree at (10,10) in the parent's client area.
  void MakeTree(DWORD style, TRect r = TRect(10, 10, 210, 210)) {
    Top = MakeWindow(WS_POPUP | WS_VISIBLE, TRect(0, 0, 400, 400), nullptr, 0,
                     [this](HWND, UINT m, WPARAM, LPARAM lp, LRESULT& res) {
                       // Returning false for any other message leaves it to the default handling.
                       if (m != WM_NOTIFY) return false;
                       auto* hdr = reinterpret_cast<NMHDR*>(lp);
                       // Custom-draw stages are kept apart from Notes, so a repaint cannot disturb
                       // the notification sequences that tests compare.
                       if (hdr->code == NM_CUSTOMDRAW)
                         Stages.push_back(reinterpret_cast<NMCUSTOMDRAW*>(lp)->dwDrawStage);
                       else
                         Notes.push_back(hdr->code);
                       // Both kinds get the answer, so OnNote can steer custom draw as well as
                       // refuse expansion, selection, checks or edits.
                       res = OnNote ? OnNote(hdr) : 0;
                       return true;
                     });
    Tree = CreateWindowExW(0, u"SysTreeView32", u"", WS_CHILD | WS_VISIBLE | style, r.Left, r.Top,
                           r.Width(), r.Height(), Top, ChildId(5), nullptr, nullptr);
    ASSERT_NE(Tree, nullptr);
  }
  // Inserts a text-only item under parent. 'after' may be TVI_LAST, TVI_FIRST, TVI_SORT or a
  // sibling handle. Returns the new handle, or null when the tree refuses the insert.
  HTREEITEM Add(HTREEITEM parent, const String& text, HTREEITEM after = TVI_LAST) {
    TVINSERTSTRUCTW is;
    is.hParent = parent;
    is.hInsertAfter = after;
    is.item.mask = TVIF_TEXT;
    // The text is copied because pszText is not const. The copy lives until Send returns, which
    // covers the whole time the insert reads it.
    String t = text;
    is.item.pszText = t.data();
    return reinterpret_cast<HTREEITEM>(Send(TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&is)));
  }
  LRESULT Send(UINT m, WPARAM wp = 0, LPARAM lp = 0) { return SendMessageW(Tree, m, wp, lp); }
  // This overload takes a handle as the LPARAM, so callers need no cast.
  LRESULT Send(UINT m, WPARAM wp, HTREEITEM h) { return SendMessageW(Tree, m, wp, reinterpret_cast<LPARAM>(h)); }
  // TVM_GETITEMRECT takes the item in the rectangle it fills.
  static TRect RectArg(HTREEITEM h) {
    TRect r;
    // The handle's bytes go at the start of r, which is where the message reads the item from. The
    // rest of r keeps its default value.
    std::memcpy(static_cast<void*>(&r), &h, sizeof h);
    return r;
  }
  // A null h serves the relations that need no starting item, such as TVGN_ROOT, TVGN_CARET,
  // TVGN_FIRSTVISIBLE and TVGN_LASTVISIBLE.
  HTREEITEM Next(UINT code, HTREEITEM h = nullptr) {
    return reinterpret_cast<HTREEITEM>(Send(TVM_GETNEXTITEM, code, h));
  }
  HTREEITEM Caret() { return Next(TVGN_CARET); }
  // The state query answers only the bits in the mask, so any nonzero answer means the item is
  // expanded.
  bool Expanded(HTREEITEM h) { return Send(TVM_GETITEMSTATE, WPARAM(h), TVIS_EXPANDED) != 0; }
  // With TVS_CHECKBOXES, state image index 1 is unchecked and 2 is checked.
  UINT StateIndex(HTREEITEM h) { return STATEIMAGEMASKTOINDEX(UINT(Send(TVM_GETITEMSTATE, WPARAM(h), TVIS_STATEIMAGEMASK))); }
  // textOnly picks the label's rectangle instead of the whole row. If the call fails, that is
  // recorded as a failure and r is still returned.
  TRect ItemRect(HTREEITEM h, bool textOnly) {
    TRect r = RectArg(h);
    EXPECT_TRUE(Send(TVM_GETITEMRECT, textOnly, reinterpret_cast<LPARAM>(&r)));
    return r;
  }
  // Pumping after the press and again after the release means the tree handles the key down before
  // the key up arrives.
  void Key(WORD vk) {
    Headless().InjectKey(vk, true);
    Pump();
    Headless().InjectKey(vk, false);
    Pump();
  }
  // The client point is converted because injected input is given in screen coordinates.
  void Click(TPoint client) {
    TPoint p = ScreenOf(Tree, client);
    Headless().InjectClick(p.X, p.Y);
    Pump();
  }
  // Fruit > (Apple, Banana > (Small)), Vegetables > (Carrot)
  HTREEITEM Fruit{}, Apple{}, Banana{}, Small{}, Veg{}, Carrot{};
  // Each parent is added before its children. Every item starts collapsed, so Fruit and Vegetables
  // are the only visible rows.
  void Fill() {
    Fruit = Add(TVI_ROOT, u"Fruit");
    Apple = Add(Fruit, u"Apple");
    Banana = Add(Fruit, u"Banana");
    Small = Add(Banana, u"Small");
    Veg = Add(TVI_ROOT, u"Vegetables");
    Carrot = Add(Veg, u"Carrot");
  }
};

// Buttons at root level give the root items the expand button that the mouse tests aim at.
constexpr DWORD kFull = TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT;

TEST_F(TreeView, KeysExpandCollapseAndMoveTheSelection) {
  MakeTree(kFull);
  Fill();
  SetFocus(Tree);
  Pump();
  Key(VK_DOWN);  // the first key selects the first row
  EXPECT_EQ(Caret(), Fruit);
  Key(VK_DOWN);
  EXPECT_EQ(Caret(), Veg);  // Fruit is collapsed
  // Up returns to Fruit. The first Right expands it without moving the selection; the second Right
  // steps into its first child.
  Key(VK_UP);
  Key(VK_RIGHT);
  EXPECT_TRUE(Expanded(Fruit));
  Key(VK_RIGHT);
  EXPECT_EQ(Caret(), Apple);
  // Down reaches Banana, and numpad * expands it along with everything below it.
  Key(VK_DOWN);
  Key(VK_MULTIPLY);
  EXPECT_TRUE(Expanded(Banana));
  Key(VK_END);
  EXPECT_EQ(Caret(), Veg);  // collapsed: Carrot is hidden
  // Numpad + expands Vegetables, so End now reaches Carrot.
  Key(VK_ADD);
  Key(VK_END);
  EXPECT_EQ(Caret(), Carrot);
  Key(VK_HOME);
  EXPECT_EQ(Caret(), Fruit);
  // Home selected Fruit, so numpad - collapses Fruit.
  Key(VK_SUBTRACT);
  EXPECT_FALSE(Expanded(Fruit));
  EXPECT_EQ(Next(TVGN_NEXTVISIBLE, Fruit), Veg);
  // Left on a child goes to the parent, Left on an expanded item collapses it.
  Send(TVM_SELECTITEM, TVGN_CARET, Carrot);
  Key(VK_LEFT);
  EXPECT_EQ(Caret(), Veg);
  Key(VK_LEFT);
  EXPECT_FALSE(Expanded(Veg));
}

// Collapsing an ancestor of a hidden selection moves the selection to that ancestor. The
// notifications come in this order: expanding, the selection pair, then expanded.
TEST_F(TreeView, CollapsingMovesAHiddenSelectionToTheParent) {
  MakeTree(kFull);
  Fill();
  Send(TVM_SELECTITEM, TVGN_CARET, Small);  // expands Fruit and Banana to show it
  EXPECT_TRUE(Expanded(Fruit) && Expanded(Banana));
  // Clearing here keeps the notifications from the selection that expanded the ancestors out of
  // the comparison.
  Notes.clear();
  EXPECT_TRUE(Send(TVM_EXPAND, TVE_COLLAPSE, Fruit));
  EXPECT_EQ(Caret(), Fruit);
  std::vector<UINT> want{TVN_ITEMEXPANDINGW, TVN_SELCHANGINGW, TVN_SELCHANGEDW, TVN_ITEMEXPANDEDW};
  EXPECT_EQ(Notes, want);
}

TEST_F(TreeView, MouseOnTheButtonTogglesAndOnTheLabelSelects) {
  MakeTree(kFull);
  Fill();
  Pump();
  TRect row = ItemRect(Fruit, false), text = ItemRect(Fruit, true);
  int indent = int(Send(TVM_GETINDENT));
  // The button lies in the indent left of the label. With an indent of 20, this click lands 10
  // pixels left of the label, at mid-row.
  Click(TPoint(text.Left - indent / 2, row.Top + row.Height() / 2));
  EXPECT_TRUE(Expanded(Fruit));
  EXPECT_EQ(Caret(), nullptr);  // the button does not select
  Click(TPoint(text.Left - indent / 2, row.Top + row.Height() / 2));
  EXPECT_FALSE(Expanded(Fruit));
  // A click three pixels into the label both selects the item and focuses the tree.
  Click(TPoint(text.Left + 3, row.Top + 3));
  EXPECT_EQ(Caret(), Fruit);
  EXPECT_EQ(GetFocus(), Tree);
  // A double click on the label toggles.
  TPoint p = ScreenOf(Tree, TPoint(text.Left + 3, row.Top + 3));
  // Both clicks are injected before any pump, at the same point and with no clock advance, so they
  // form a double click. Fruit was collapsed, so the toggle leaves it expanded.
  Headless().InjectClick(p.X, p.Y);
  Headless().InjectClick(p.X, p.Y);
  Pump();
  EXPECT_TRUE(Expanded(Fruit));
}

TEST_F(TreeView, RefusedExpansionAndSelectionChangeNothing) {
  MakeTree(kFull);
  Fill();
  // The comparison's result is the answer: 1 refuses the two codes and every other code gets 0.
  OnNote = [](NMHDR* h) -> LRESULT { return h->code == TVN_ITEMEXPANDINGW || h->code == TVN_SELCHANGINGW; };
  EXPECT_FALSE(Send(TVM_EXPAND, TVE_EXPAND, Fruit));
  EXPECT_FALSE(Expanded(Fruit));
  EXPECT_FALSE(Send(TVM_SELECTITEM, TVGN_CARET, Veg));
  EXPECT_EQ(Caret(), nullptr);
  // With no handler, the same selection succeeds.
  OnNote = nullptr;
  Send(TVM_SELECTITEM, TVGN_CARET, Veg);
  EXPECT_EQ(Caret(), Veg);
  // A leaf has nothing to expand and asks nobody.
  Notes.clear();
  EXPECT_FALSE(Send(TVM_EXPAND, TVE_EXPAND, Apple));
  EXPECT_TRUE(Notes.empty());
}

TEST_F(TreeView, CheckBoxesToggleBySpaceAndClickUnlessRefused) {
  MakeTree(kFull | TVS_CHECKBOXES);
  Fill();
  SetFocus(Tree);
  Send(TVM_SELECTITEM, TVGN_CARET, Fruit);
  Pump();
  // Space toggles the selected item's check, moving it from index 1 to index 2.
  EXPECT_EQ(StateIndex(Fruit), 1u);  // unchecked by default
  Key(VK_SPACE);
  EXPECT_EQ(StateIndex(Fruit), 2u);
  TRect row = ItemRect(Veg, false), text = ItemRect(Veg, true);
  // The box is aimed 8 pixels at 96 DPI left of the label, scaled by the tree's DPI. At 144 DPI,
  // MulDiv(8, 144, 96) gives 12 pixels.
  TPoint box(text.Left - MulDiv(8, int(GetDpiForWindow(Tree)), 96), row.Top + row.Height() / 2);
  Click(box);
  EXPECT_EQ(StateIndex(Veg), 2u);
  std::vector<UINT> changes;
  // From here, each TVN_ITEMCHANGINGW records the state index it proposes and answers 1, which
  // refuses it.
  OnNote = [&](NMHDR* h) -> LRESULT {
    if (h->code != TVN_ITEMCHANGINGW) return 0;
    auto* c = reinterpret_cast<NMTVITEMCHANGE*>(h);
    changes.push_back(STATEIMAGEMASKTOINDEX(c->uStateNew));
    return 1;
  };
  Click(box);
  Key(VK_SPACE);
  EXPECT_EQ(StateIndex(Veg), 2u);
  EXPECT_EQ(StateIndex(Fruit), 2u);
  // The click on Veg and the space on Fruit both proposed index 1 and both were refused, so each
  // item stays checked.
  EXPECT_EQ(changes, (std::vector<UINT>{1, 1}));
}

TEST_F(TreeView, AHandlerDeletingTheItemUnderItemChangingLeavesAStaleHandle) {
  MakeTree(kFull | TVS_CHECKBOXES);
  Fill();
  Send(TVM_SELECTITEM, TVGN_CARET, Apple);
  SetFocus(Tree);
  Pump();
  // The handler deletes the very item whose change is being announced, then answers 0.
  OnNote = [this](NMHDR* h) -> LRESULT {
    if (h->code == TVN_ITEMCHANGINGW) Send(TVM_DELETEITEM, 0, reinterpret_cast<NMTVITEMCHANGE*>(h)->hItem);
    return 0;
  };
  Key(VK_SPACE);
  OnNote = nullptr;
  // Six items minus Apple leaves five.
  EXPECT_EQ(Send(TVM_GETCOUNT), 5);
  EXPECT_EQ(Caret(), Banana);  // the next sibling takes the selection
  // A state query on the freed handle answers 0.
  EXPECT_EQ(Send(TVM_GETITEMSTATE, WPARAM(Apple), TVIS_STATEIMAGEMASK), 0);
  // Every message given the stale handle answers as for a bad one.
  TVITEMW item;
  item.mask = TVIF_TEXT | TVIF_STATE;
  item.hItem = Apple;
  EXPECT_FALSE(Send(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  EXPECT_FALSE(Send(TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  EXPECT_FALSE(Send(TVM_DELETEITEM, 0, Apple));
  EXPECT_FALSE(Send(TVM_EXPAND, TVE_EXPAND, Apple));
  EXPECT_FALSE(Send(TVM_SELECTITEM, TVGN_CARET, Apple));
  EXPECT_FALSE(Send(TVM_ENSUREVISIBLE, 0, Apple));
  EXPECT_EQ(Next(TVGN_NEXT, Apple), nullptr);
  EXPECT_EQ(Next(TVGN_CHILD, Apple), nullptr);
  // A stale parent refuses the insert.
  EXPECT_EQ(Add(Apple, u"orphan"), nullptr);
  EXPECT_EQ(Add(Fruit, u"misplaced", Carrot), nullptr);  // not a child of Fruit
  TRect r = RectArg(Apple);
  EXPECT_FALSE(Send(TVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r)));
  // The refused inserts and queries left the count unchanged.
  EXPECT_EQ(Send(TVM_GETCOUNT), 5);
}

TEST_F(TreeView, BadInputIsRefusedWithoutChange) {
  MakeTree(kFull);
  Fill();
  // These are saved so the reset by -1 and the refused indent can be checked against them.
  int height = int(Send(TVM_GETITEMHEIGHT)), indent = int(Send(TVM_GETINDENT));
  // A height below 1 is taken as the smallest one (answering the previous height), -1 returns
  // to the font's.
  EXPECT_EQ(Send(TVM_SETITEMHEIGHT, WPARAM(0)), height);
  // The 0 above already set the smallest height. So -5 answers that height, 2, and keeps it: the
  // smallest height is 2 pixels.
  EXPECT_EQ(Send(TVM_SETITEMHEIGHT, WPARAM(-5)), 2);
  EXPECT_EQ(Send(TVM_GETITEMHEIGHT), 2);
  Send(TVM_SETITEMHEIGHT, WPARAM(-1));
  EXPECT_EQ(Send(TVM_GETITEMHEIGHT), height);
  // An indent of 2 is refused, the call answers false, and the indent keeps its old value.
  EXPECT_FALSE(Send(TVM_SETINDENT, WPARAM(2)));
  EXPECT_EQ(Send(TVM_GETINDENT), indent);
  // List type 7 is not an image list type the tree has, so setting answers null and getting finds
  // none.
  EXPECT_EQ(Send(TVM_SETIMAGELIST, 7, LPARAM(0)), 0);
  EXPECT_EQ(Send(TVM_GETIMAGELIST, 7, LPARAM(0)), 0);
  // A null structure pointer is refused by inserting, getting and asking for a rectangle.
  EXPECT_EQ(Send(TVM_INSERTITEMW, 0, LPARAM(0)), 0);
  EXPECT_FALSE(Send(TVM_GETITEMW, 0, LPARAM(0)));
  EXPECT_FALSE(Send(TVM_GETITEMRECT, 0, LPARAM(0)));
  // A hidden item has no rectangle; a shown one has its row.
  TRect r = RectArg(Small);
  EXPECT_FALSE(Send(TVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r)));
  // Fruit is collapsed, so Veg is the second row and its top is one item height down.
  EXPECT_EQ(ItemRect(Veg, false).Top, height);
  // Text is copied only as far as the buffer holds.
  Char buf[4] = {u'x', u'x', u'x', u'x'};
  TVITEMW item;
  item.mask = TVIF_TEXT;
  item.hItem = Veg;
  item.pszText = buf;
  item.cchTextMax = 4;
  // A four-char buffer takes three characters of "Vegetables" plus the terminating null, which
  // overwrites all four x's.
  EXPECT_TRUE(Send(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  EXPECT_EQ(String(buf), u"Veg");
}

TEST_F(TreeView, GetNextItemWalksEveryRelation) {
  MakeTree(kFull);
  Fill();
  // Fruit is expanded and Banana is not, so the visible rows are Fruit, Apple, Banana and
  // Vegetables.
  Send(TVM_EXPAND, TVE_EXPAND, Fruit);
  EXPECT_EQ(Next(TVGN_ROOT), Fruit);
  EXPECT_EQ(Next(TVGN_CHILD, TVI_ROOT), Fruit);
  EXPECT_EQ(Next(TVGN_NEXT, Fruit), Veg);
  EXPECT_EQ(Next(TVGN_PREVIOUS, Veg), Fruit);
  EXPECT_EQ(Next(TVGN_PARENT, Small), Banana);
  // A root item's parent is null, not TVI_ROOT.
  EXPECT_EQ(Next(TVGN_PARENT, Fruit), nullptr);
  EXPECT_EQ(Next(TVGN_CHILD, Banana), Small);
  EXPECT_EQ(Next(TVGN_FIRSTVISIBLE), Fruit);
  EXPECT_EQ(Next(TVGN_NEXTVISIBLE, Banana), Veg);  // Banana collapsed
  EXPECT_EQ(Next(TVGN_PREVIOUSVISIBLE, Veg), Banana);
  EXPECT_EQ(Next(TVGN_NEXTVISIBLE, Small), nullptr);  // hidden
  // Vegetables is collapsed, so it is the last visible row.
  EXPECT_EQ(Next(TVGN_LASTVISIBLE), Veg);
  HTREEITEM first = Add(TVI_ROOT, u"Aardvark", TVI_FIRST);
  EXPECT_EQ(Next(TVGN_ROOT), first);
  // TVI_SORT places Avocado among Fruit's children by its text: after Apple and before Banana.
  HTREEITEM sorted = Add(Fruit, u"Avocado", TVI_SORT);
  EXPECT_EQ(Next(TVGN_NEXT, Apple), sorted);
  // Six items, plus Aardvark and Avocado, makes eight.
  EXPECT_EQ(Send(TVM_GETCOUNT), 8);
}

TEST_F(TreeView, CustomDrawStagesFollowTheAnswers) {
  MakeTree(kFull);
  Fill();
  Pump();
  // OnNote captures pre by reference, so changing pre below changes the answer to the next
  // whole-tree prepaint.
  LRESULT pre = CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
  std::vector<HTREEITEM> items;
  OnNote = [&](NMHDR* h) -> LRESULT {
    if (h->code != NM_CUSTOMDRAW) return 0;
    auto* cd = reinterpret_cast<NMTVCUSTOMDRAW*>(h);
    if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) return pre;
    if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
      items.push_back(reinterpret_cast<HTREEITEM>(cd->nmcd.dwItemSpec));
      // Only Fruit asks for its item postpaint; Vegetables gets default drawing.
      return items.back() == Fruit ? CDRF_NOTIFYPOSTPAINT : CDRF_DODEFAULT;
    }
    return 0;
  };
  Stages.clear();
  // Fruit and Vegetables are the only rows shown, so only they reach the item stage.
  InvalidateRect(Tree, nullptr, true);
  Pump();
  // The expected order is the whole prepaint, Fruit's prepaint and postpaint, Vegetables' prepaint
  // alone, then the whole postpaint that CDRF_NOTIFYPOSTPAINT asked for.
  std::vector<DWORD> want{CDDS_PREPAINT, CDDS_ITEMPREPAINT, CDDS_ITEMPOSTPAINT, CDDS_ITEMPREPAINT, CDDS_POSTPAINT};
  EXPECT_EQ(Stages, want);
  EXPECT_EQ(items, (std::vector<HTREEITEM>{Fruit, Veg}));
  // Without CDRF_NOTIFYITEMDRAW no item is announced.
  pre = CDRF_DODEFAULT;
  Stages.clear();
  InvalidateRect(Tree, nullptr, true);
  Pump();
  EXPECT_EQ(Stages, (std::vector<DWORD>{CDDS_PREPAINT}));
}

TEST_F(TreeView, HandlersDeletingItemsOrDestroyingTheTreeWhilePainting) {
  MakeTree(kFull);
  Fill();
  Pump();
  OnNote = [&](NMHDR* h) -> LRESULT {
    if (h->code != NM_CUSTOMDRAW) return 0;
    auto* cd = reinterpret_cast<NMTVCUSTOMDRAW*>(h);
    if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
    // Deleting TVI_ROOT removes every item while Fruit's row is being painted, so painting must
    // stop walking rows that are gone.
    if (cd->nmcd.dwItemSpec == DWORD_PTR(Fruit)) Send(TVM_DELETEITEM, 0, TVI_ROOT);
    return 0;
  };
  InvalidateRect(Tree, nullptr, true);
  Pump();
  EXPECT_EQ(Send(TVM_GETCOUNT), 0);
  // Fill stores fresh handles in the fixture members for the second half.
  Fill();
  // This handler destroys the tree at its first item-stage notification, inside the tree's own
  // paint.
  OnNote = [&](NMHDR* h) -> LRESULT {
    if (h->code == NM_CUSTOMDRAW && reinterpret_cast<NMCUSTOMDRAW*>(h)->dwDrawStage == CDDS_PREPAINT)
      return CDRF_NOTIFYITEMDRAW;
    if (h->code == NM_CUSTOMDRAW) DestroyWindow(Tree);
    return 0;
  };
  InvalidateRect(Tree, nullptr, true);
  Pump();
  EXPECT_FALSE(IsWindow(Tree));
}

TEST_F(TreeView, DestroyingTheTreeInsideSelectionAndExpansionNotifications) {
  // Each round builds a fresh tree and destroys it inside a different one of the four
  // notifications.
  for (UINT code : {TVN_SELCHANGINGW, TVN_SELCHANGEDW, TVN_ITEMEXPANDINGW, TVN_ITEMEXPANDEDW}) {
    MakeTree(kFull);
    Fill();
    SetFocus(Tree);
    Pump();
    // The lambda captures code by reference from the loop variable, and it is replaced before the
    // next round.
    OnNote = [&](NMHDR* h) -> LRESULT {
      if (h->code == code) DestroyWindow(Tree);
      return 0;
    };
    // Down selects Fruit and fires the selection pair. If the tree is still alive, Right expands
    // Fruit and fires the expansion pair.
    Key(VK_DOWN);
    if (IsWindow(Tree)) Key(VK_RIGHT);
    EXPECT_FALSE(IsWindow(Tree)) << code;
    OnNote = nullptr;
    // Destroying Top clears the way for the next MakeTree, which overwrites Top and Tree.
    DestroyWindow(Top);
  }
}

TEST_F(TreeView, LabelEditingCommitsOnEnterAndCancelsOnEscape) {
  MakeTree(kFull | TVS_EDITLABELS);
  Fill();
  SetFocus(Tree);
  Send(TVM_SELECTITEM, TVGN_CARET, Veg);
  Pump();
  String ended;
  bool cancelled = false;
  // Answering 1 accepts the edited text. A null pszText marks a cancelled edit.
  OnNote = [&](NMHDR* h) -> LRESULT {
    if (h->code != TVN_ENDLABELEDITW) return 0;
    auto* d = reinterpret_cast<NMTVDISPINFOW*>(h);
    cancelled = !d->item.pszText;
    if (d->item.pszText) ended = d->item.pszText;
    return 1;
  };
  // F2 starts editing the selected item, Vegetables.
  Key(VK_F2);
  HWND edit = reinterpret_cast<HWND>(Send(TVM_GETEDITCONTROL));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_EQ(GetWindowText(edit), u"Vegetables");
  Headless().InjectText("Greens");  // replaces the selected text
  Pump();
  Key(VK_RETURN);
  // Enter commits the text and destroys the edit window, and focus returns to the tree.
  EXPECT_FALSE(IsWindow(edit));
  EXPECT_EQ(ended, u"Greens");
  Char buf[32];
  TVITEMW item;
  item.mask = TVIF_TEXT;
  item.hItem = Veg;
  item.pszText = buf;
  item.cchTextMax = 32;
  Send(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
  EXPECT_EQ(String(buf), u"Greens");
  EXPECT_EQ(GetFocus(), Tree);
  // Editing can also start by message, which answers the new edit window.
  edit = reinterpret_cast<HWND>(Send(TVM_EDITLABELW, 0, Veg));
  ASSERT_NE(edit, nullptr);
  Headless().InjectText("Weeds");
  Pump();
  // Escape cancels: the end notification carries null text, and the label keeps "Greens".
  Key(VK_ESCAPE);
  EXPECT_TRUE(cancelled);
  // item still names Veg and buf, so the same query reads the label again.
  Send(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
  EXPECT_EQ(String(buf), u"Greens");
  // A refused start makes no edit.
  OnNote = [](NMHDR* h) -> LRESULT { return h->code == TVN_BEGINLABELEDITW; };
  EXPECT_EQ(Send(TVM_EDITLABELW, 0, Veg), 0);
}

TEST_F(TreeView, ScrollsByRowsAndByPixelsAsPostedByOthers) {
  // A 100x100 tree with 41 root rows and one label wider than the tree, so both directions have
  // room to scroll.
  MakeTree(kFull, TRect(10, 10, 110, 110));
  HTREEITEM first = Add(TVI_ROOT, u"A rather long item text that is wider than the tree");
  for (int i = 0; i < 40; ++i) Add(TVI_ROOT, u"Row");
  Pump();
  int rows = int(Send(TVM_GETVISIBLECOUNT));
  EXPECT_GT(rows, 2);
  // The message is posted, so it arrives through the queue. Thumb-track position 7 makes the
  // eighth row the first one shown, seven NEXTVISIBLE steps from first.
  PostMessageW(Tree, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 7), 0);
  Pump();
  EXPECT_EQ(Next(TVGN_FIRSTVISIBLE), Next(TVGN_NEXTVISIBLE, Next(TVGN_NEXTVISIBLE, Next(TVGN_NEXTVISIBLE,
            Next(TVGN_NEXTVISIBLE, Next(TVGN_NEXTVISIBLE, Next(TVGN_NEXTVISIBLE, Next(TVGN_NEXTVISIBLE, first))))))));
  Send(WM_VSCROLL, SB_BOTTOM);
  // At the bottom, the last row ends on a whole row. Its bottom divided by the item height equals
  // the count of fully visible rows.
  EXPECT_EQ(ItemRect(Next(TVGN_LASTVISIBLE), false).Bottom / int(Send(TVM_GETITEMHEIGHT)), rows);
  int left = ItemRect(first, true).Left;
  // Horizontal positions are in pixels: position 13 moves the label 13 pixels left.
  Send(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 13));
  EXPECT_EQ(ItemRect(first, true).Left, left - 13);
  Send(WM_HSCROLL, SB_LINEDOWN);
  EXPECT_LT(ItemRect(first, true).Left, left - 13);
  // SB_TOP returns to position 0, where the label is back at its starting left.
  Send(WM_HSCROLL, SB_TOP);
  EXPECT_EQ(ItemRect(first, true).Left, left);
}

TEST_F(TreeView, TypeAheadFindsByPrefix) {
  MakeTree(kFull);
  Fill();
  Add(TVI_ROOT, u"Figs");
  SetFocus(Tree);
  Pump();
  // With nothing selected yet, "v" jumps to Vegetables.
  Headless().InjectText("v");
  Pump();
  EXPECT_EQ(Caret(), Veg);
  // Advancing the clock 1500 ms between typings makes each text a search of its own, which the
  // results below rely on.
  AdvanceClock(1500);
  Headless().InjectText("f");
  Pump();
  EXPECT_EQ(Caret(), Next(TVGN_LASTVISIBLE));  // "Figs", after the selection
  AdvanceClock(1500);
  // "fr" is typed in one go: Figs does not match the two-letter prefix, but Fruit does.
  Headless().InjectText("fr");
  Pump();
  EXPECT_EQ(Caret(), Fruit);
}

TEST_F(TreeView, HotTrackingFollowsTheMouse) {
  MakeTree(kFull | TVS_TRACKSELECT);
  Fill();
  Pump();
  std::vector<UINT> hotStates;
  OnNote = [&](NMHDR* h) -> LRESULT {
    if (h->code != NM_CUSTOMDRAW) return 0;
    auto* cd = reinterpret_cast<NMCUSTOMDRAW*>(h);
    if (cd->dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
    // Records 1 for each hot row that is Vegetables and 0 for any other hot row, so the last entry
    // shows which row was drawn hot.
    if (cd->uItemState & CDIS_HOT) hotStates.push_back(UINT(cd->dwItemSpec == DWORD_PTR(Veg)));
    return 0;
  };
  TRect text = ItemRect(Veg, true);
  TPoint p = ScreenOf(Tree, TPoint(text.Left + 3, text.Top + 3));
  Headless().InjectMouseMove(p.X, p.Y);
  Pump();
  ASSERT_FALSE(hotStates.empty());
  EXPECT_EQ(hotStates.back(), 1u);
  hotStates.clear();
  // Point (300,300) in Top lies outside the tree, which spans 10 to 210, so hot tracking ends.
  TPoint away = ScreenOf(Top, TPoint(300, 300));
  Headless().InjectMouseMove(away.X, away.Y);
  Pump();
  // The forced repaint would add an entry if any row were still drawn hot.
  InvalidateRect(Tree, nullptr, true);
  Pump();
  EXPECT_TRUE(hotStates.empty());
}

// A label the client cuts shows whole in a tip over it while the pointer rests on it; a label
// that fits, leaving the tree or TVS_NOTOOLTIPS shows none.
TEST_F(TreeView, ACutLabelShowsWholeInATip) {
  // Each style gets a fresh 100x100 tree. With TVS_NOTOOLTIPS, the tree reports no tip window.
  for (DWORD style : {kFull, kFull | TVS_NOTOOLTIPS}) {
    SCOPED_TRACE(style);
    MakeTree(style, TRect(10, 10, 110, 110));
    // "Fig" fits inside the tree, while the long label is cut by the tree's right edge.
    HTREEITEM fig = Add(TVI_ROOT, u"Fig");
    HTREEITEM longOne = Add(TVI_ROOT, u"A rather long vegetable name");
    Pump();
    auto pointAt = [&](TPoint client) {
      TPoint p = ScreenOf(Tree, client);
      Headless().InjectMouseMove(p.X, p.Y);
      Pump();
    };
    // The tip is queried again at each use instead of being kept.
    auto tip = [&] { return reinterpret_cast<HWND>(Send(TVM_GETTOOLTIPS)); };
    TRect label = ItemRect(longOne, true);
    pointAt(TPoint(label.Left + 4, label.Top + 3));
    if (style & TVS_NOTOOLTIPS) {
      EXPECT_EQ(tip(), nullptr);
      // Top is destroyed before moving on, as at the end of the loop.
      DestroyWindow(Top);
      continue;
    }
    ASSERT_NE(tip(), nullptr);
    // Only once the pointer has rested for the tip's initial delay (the double-click time).
    AdvanceClock(GetDoubleClickTime() - 10);
    // At 10 ms short of the delay, the tip is still hidden.
    Pump();
    EXPECT_FALSE(IsWindowVisible(tip()));
    AdvanceClock(10);
    Pump();
    EXPECT_TRUE(IsWindowVisible(tip()));
    EXPECT_EQ(GetWindowText(tip()), u"A rather long vegetable name");
    TRect shown;
    GetWindowRect(tip(), &shown);
    TPoint labelOnScreen = ScreenOf(Tree, TPoint(label.Left, label.Top));
    // The tip lies over the label: its left is no more than 4 pixels past the label's left and its
    // top is at or above the label's top.
    EXPECT_LE(shown.Left, labelOnScreen.X + 4);
    EXPECT_GT(shown.Right, ScreenOf(Tree, TPoint(100, 0)).X);  // wider than the tree shows
    EXPECT_LE(shown.Top, labelOnScreen.Y);
    TRect small = ItemRect(fig, true);
    // Moving onto a label that fits hides the tip.
    pointAt(TPoint(small.Left + 3, small.Top + 3));
    EXPECT_FALSE(IsWindowVisible(tip()));
    // A delay set on the tip is the one waited for; a move away meanwhile shows nothing.
    SendMessageW(tip(), TTM_SETDELAYTIME, TTDT_INITIAL, 100);
    pointAt(TPoint(label.Left + 4, label.Top + 3));
    // The pointer leaves before the 100 ms pass, so the pending show is dropped.
    pointAt(TPoint(small.Left + 3, small.Top + 3));
    AdvanceClock(100);
    Pump();
    EXPECT_FALSE(IsWindowVisible(tip()));
    pointAt(TPoint(label.Left + 4, label.Top + 3));
    AdvanceClock(100);
    Pump();
    EXPECT_TRUE(IsWindowVisible(tip()));
    TPoint away = ScreenOf(Top, TPoint(300, 300));
    // Leaving the tree hides a tip that is showing.
    Headless().InjectMouseMove(away.X, away.Y);
    Pump();
    EXPECT_FALSE(IsWindowVisible(tip()));
    DestroyWindow(Top);
  }
}

TEST_F(TreeView, NodeTextAt192DpiEqualsDrawTextInTheScaledFont) {
  LOGFONTW lf;
  // 8 points at 192 DPI is -MulDiv(8, 192, 72) = -21 pixels. The negative height selects by
  // character height.
  lf.lfHeight = -MulDiv(8, 192, 72);
  std::u16string face = u"Tahoma";
  std::copy(face.begin(), face.end(), lf.lfFaceName);
  HFONT font = CreateFontIndirectW(lf);
  // Style 0 draws no buttons or lines beside the label.
  MakeTree(0);
  // lParam 1 asks the tree to redraw in the new font.
  SendMessageW(Tree, WM_SETFONT, reinterpret_cast<WPARAM>(font), 1);
  HTREEITEM item = Add(TVI_ROOT, u"Agiły quick descender");
  Pump();
  TRect text = ItemRect(item, true);
  // A plain window beside the tree draws the same text with DrawTextW in the same font, over the
  // same rows as the tree's label.
  HWND ref = MakeWindow(WS_CHILD | WS_VISIBLE, TRect(220, 10, 390, 210), Top, 0,
                        [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT& res) {
                          if (m != WM_PAINT) return false;
                          PAINTSTRUCT ps;
                          HDC dc = BeginPaint(h, &ps);
                          TRect c;
                          GetClientRect(h, &c);
                          FillRect(dc, &c, GetSysColorBrush(COLOR_WINDOW));
                          SelectObject(dc, font);
                          SetBkMode(dc, TRANSPARENT);
                          SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
                          // The left inset of 2 pixels at 96 DPI scales to 4 pixels at 192 DPI.
                          TRect r(MulDiv(2, int(GetDpiForWindow(h)), 96), text.Top, c.Right, text.Bottom);
                          DrawTextW(dc, u"Agiły quick descender", &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
                          EndPaint(h, &ps);
                          res = 0;
                          return true;
                        });
  Pump();
  // A 21-pixel font needs a label at least 24 pixels high.
  EXPECT_GE(text.Height(), 24);
  int dark = 0, diff = 0;
  // PixelAt reads Top's pixels, so both origins are made relative to Top's client origin.
  TPoint to = ScreenOf(Tree, TPoint(text.Left, 0)), ro = ScreenOf(ref, TPoint(0, 0));
  TPoint top0 = ScreenOf(Top, TPoint(0, 0));
  // A 160-pixel-wide strip of the label must match the reference pixel for pixel.
  for (int y = 0; y < text.Height(); ++y)
    for (int x = 0; x < 160; ++x) {
      std::uint32_t a = PixelAt(Top, to.X - top0.X + x, to.Y - top0.Y + y);
      std::uint32_t b = PixelAt(Top, ro.X - top0.X + x, ro.Y - top0.Y + y);
      if (a != b) ++diff;
      if ((a & 0xFF) < 0x80) ++dark;
    }
  EXPECT_EQ(diff, 0);
  // At least 100 pixels with a low byte below 0x80 show that text was drawn, so the comparison is
  // not between two blank areas.
  EXPECT_GT(dark, 100);
  DestroyWindow(Tree);
  // The font is deleted only after the tree that uses it is destroyed.
  DeleteObject(font);
}

}  // namespace
