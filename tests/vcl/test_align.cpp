// Alignment of children: every Align value, margins, padding, constraints, anchors following
// the parent's size, custom placement and auto-sizing containers.
#include "tests/vcl/VclTest.h"

namespace vcl::vcltest {
namespace {

using AlignTest = VclTest;

// A container without a window, so the layout is pure arithmetic.
struct Box {
  std::unique_ptr<TLogControl> Parent = std::make_unique<TLogControl>(nullptr);
  Box(int w, int h) { Parent->SetBounds(0, 0, w, h); }
  // Bounds come first, then Align, then the parent: by the time the control joins the container
  // its alignment is set, so the given rect only supplies the thickness that alignment keeps, such
  // as the height 20 of an alTop bar or the width 40 of an alLeft one.
  TLogGraphic* Add(TAlign a, TRect r) {
    auto* c = new TLogGraphic(nullptr);
    c->SetBoundsRect(r);
    c->SetAlign(a);
    c->SetParent(Parent.get());
    return c;
  }
};

// Top and bottom take the full width first, 20 and 30 of the 200 rows. Left and right share the
// 150 rows between them, starting at y = 20. The client gets 300 - 40 - 50 = 210 columns, starting
// at x = 40.
TEST_F(AlignTest, BarsStackFromTheEdgesAndTheClientTakesWhatIsLeft) {
  Box b(300, 200);
  TLogGraphic* top = b.Add(alTop, Bounds(0, 0, 10, 20));
  TLogGraphic* bottom = b.Add(alBottom, Bounds(0, 0, 10, 30));
  TLogGraphic* left = b.Add(alLeft, Bounds(0, 0, 40, 10));
  TLogGraphic* right = b.Add(alRight, Bounds(0, 0, 50, 10));
  TLogGraphic* client = b.Add(alClient, Bounds(0, 0, 1, 1));
  EXPECT_EQ(top->BoundsRect(), Bounds(0, 0, 300, 20));
  EXPECT_EQ(bottom->BoundsRect(), Bounds(0, 170, 300, 30));
  EXPECT_EQ(left->BoundsRect(), Bounds(0, 20, 40, 150));
  EXPECT_EQ(right->BoundsRect(), Bounds(250, 20, 50, 150));
  EXPECT_EQ(client->BoundsRect(), Bounds(40, 20, 210, 150));

  // Each bar keeps its thickness: the bottom moves to 300 - 30 = 270 and the right to 400 - 50 =
  // 350, and the client absorbs the rest, 310 by 250.
  b.Parent->SetBounds(0, 0, 400, 300);
  EXPECT_EQ(top->BoundsRect(), Bounds(0, 0, 400, 20));
  EXPECT_EQ(bottom->BoundsRect(), Bounds(0, 270, 400, 30));
  EXPECT_EQ(right->BoundsRect(), Bounds(350, 20, 50, 250));
  EXPECT_EQ(client->BoundsRect(), Bounds(40, 20, 310, 250));
}

TEST_F(AlignTest, SameAlignedBarsKeepTheirOrderByPosition) {
  Box b(100, 100);
  b.Parent->DisableAlign();  // as while a description is read
  TLogGraphic* second = b.Add(alTop, Bounds(0, 50, 10, 10));
  TLogGraphic* first = b.Add(alTop, Bounds(0, 5, 10, 15));
  b.Parent->EnableAlign();
  // On enabling, the two alTop bars are stacked by their stored Top, 5 before 50, not by the order
  // they were added: first (height 15) goes at 0 and second right under it at 15.
  EXPECT_EQ(first->Top(), 0);
  EXPECT_EQ(second->Top(), 15);
  // Moving a bar above another reorders them.
  second->SetTop(-1);
  // Top -1 is above first's 0, so second (height 10) takes 0 and first drops to 10.
  EXPECT_EQ(second->Top(), 0);
  EXPECT_EQ(first->Top(), 10);
  // A bar added later goes inside the existing ones.
  TLogGraphic* r1 = b.Add(alRight, Bounds(0, 0, 10, 10));
  TLogGraphic* r2 = b.Add(alRight, Bounds(0, 0, 20, 10));
  // r1 came first, so it sits at the edge (100 - 10 = 90) and r2, 20 wide, goes inside it at 90 -
  // 20 = 70.
  EXPECT_EQ(r1->Left(), 90);
  EXPECT_EQ(r2->Left(), 70);
}

TEST_F(AlignTest, HiddenControlsTakeNoSpaceAndShowingThemRealigns) {
  Box b(100, 100);
  TLogGraphic* top = b.Add(alTop, Bounds(0, 0, 10, 20));
  TLogGraphic* client = b.Add(alClient, Bounds(0, 0, 1, 1));
  // Hidden, the 20-row bar leaves the whole 100 by 100 to the client; shown again, the client
  // starts at y = 20 with 80 rows.
  top->Hide();
  EXPECT_EQ(client->BoundsRect(), Bounds(0, 0, 100, 100));
  top->Show();
  EXPECT_EQ(client->BoundsRect(), Bounds(0, 20, 100, 80));
}

TEST_F(AlignTest, MarginsSurroundAlignedControlsThatAskForThem) {
  Box b(200, 100);
  TLogGraphic* top = b.Add(alTop, Bounds(0, 0, 10, 20));
  top->Margins()->SetBounds(1, 2, 3, 4);
  top->SetAlignWithMargins(true);
  TLogGraphic* client = b.Add(alClient, Bounds(0, 0, 1, 1));
  client->SetAlignWithMargins(true);  // 3 on every side
  // The margins here are left 1, top 2, right 3 and bottom 4, so the bar is 200 - 1 - 3 = 196 wide
  // at (1, 2). The client's top is 2 + 20 + 4 = 26 plus its own margin of 3, and its right and
  // bottom stop 3 short of 200 and 100.
  EXPECT_EQ(top->BoundsRect(), Bounds(1, 2, 196, 20));
  EXPECT_EQ(client->BoundsRect(), Rect(3, 26 + 3, 197, 97));
  top->Margins()->SetBottom(10);
  // Changing a margin realigns at once: the client's top follows the larger bottom margin, 35.
  EXPECT_EQ(client->Top(), 2 + 20 + 10 + 3);
}

TEST_F(AlignTest, PaddingAndBorderWidthShrinkTheAreaOfAlignedChildren) {
  Box b(200, 100);
  b.Parent->Padding()->SetBounds(5, 6, 7, 8);
  TLogGraphic* client = b.Add(alClient, Bounds(0, 0, 1, 1));
  // Padding is left 5, top 6, right 7 and bottom 8, so the right edge is 200 - 7 = 193 and the
  // bottom 100 - 8 = 92.
  EXPECT_EQ(client->BoundsRect(), Rect(5, 6, 193, 92));
  // The border is outside the client area: the padding counts from the client edge, which
  // moves in by the border on every side.
  b.Parent->SetBorderWidth(2);
  EXPECT_EQ(b.Parent->ClientRect(), Rect(0, 0, 196, 96));
  // With a 2-pixel border the client area is 196 by 96, so the right and bottom edges become 196 -
  // 7 = 189 and 96 - 8 = 88, while left and top stay 5 and 6, counted from the client origin.
  EXPECT_EQ(client->BoundsRect(), Rect(5, 6, 189, 88));
}

TEST_F(AlignTest, ConstrainedControlsKeepTheirLimitsAndTheRestMovesUp) {
  Box b(200, 200);
  TLogGraphic* left = b.Add(alLeft, Bounds(0, 0, 150, 10));
  left->Constraints()->SetMaxWidth(60);
  // The requested 150 is cut to the maximum of 60 at once.
  EXPECT_EQ(left->Width(), 60);
  TLogGraphic* client = b.Add(alClient, Bounds(0, 0, 1, 1));
  client->Constraints()->SetMaxHeight(50);
  // The client starts after the 60-column left bar and keeps the full 140 width, but stops at 50
  // rows at the top, leaving the rest of the height empty.
  EXPECT_EQ(client->BoundsRect(), Bounds(60, 0, 140, 50));
  TLogGraphic* top = b.Add(alTop, Bounds(0, 0, 10, 5));
  top->Constraints()->SetMinHeight(30);
  // The minimum of 30 overrides the 5 rows asked for; top bars are placed before left ones, so the
  // left bar now starts at y = 30 with 170 rows.
  EXPECT_EQ(top->BoundsRect(), Bounds(0, 0, 200, 30));
  EXPECT_EQ(left->BoundsRect(), Bounds(0, 30, 60, 170));
  // A maximum below the minimum cannot leave the control without a legal size.
  top->Constraints()->SetMaxHeight(10);
  // The new maximum wins the height; the test only asks that the minimum no longer exceeds it, not
  // what value the minimum takes.
  EXPECT_EQ(top->Height(), 10);
  EXPECT_LE(top->Constraints()->MinHeight(), top->Constraints()->MaxHeight());
}

TEST_F(AlignTest, AnchorsKeepDistancesToTheAnchoredEdgesWhenTheParentResizes) {
  Box b(200, 100);
  TLogGraphic* right = b.Add(alNone, Bounds(150, 10, 40, 20));
  right->SetAnchors({akRight, akTop});
  TLogGraphic* stretch = b.Add(alNone, Bounds(10, 40, 180, 20));
  stretch->SetAnchors({akLeft, akRight, akBottom});
  TLogGraphic* all = b.Add(alNone, Bounds(10, 70, 20, 20));
  all->SetAnchors({akLeft, akTop, akRight, akBottom});
  TLogGraphic* centre = b.Add(alNone, Bounds(90, 40, 20, 20));
  centre->SetAnchors({});
  TLogGraphic* plain = b.Add(alNone, Bounds(5, 5, 5, 5));

  // The parent grows by 100 columns and 60 rows. Right-anchored edges move by 100 and
  // bottom-anchored ones by 60. Centre, with no anchors, keeps its centre at the same fraction of
  // the parent: (100, 50) of 200 by 100 becomes (150, 80), so its top-left is (140, 70). Plain,
  // with the default anchors, stays put.
  b.Parent->SetBounds(0, 0, 300, 160);
  EXPECT_EQ(right->BoundsRect(), Bounds(250, 10, 40, 20));
  EXPECT_EQ(stretch->BoundsRect(), Bounds(10, 100, 280, 20));
  EXPECT_EQ(all->BoundsRect(), Bounds(10, 70, 120, 80));
  EXPECT_EQ(centre->BoundsRect(), Bounds(140, 70, 20, 20));
  EXPECT_EQ(plain->BoundsRect(), Bounds(5, 5, 5, 5));
  // Back to the first size: back to the first places.
  b.Parent->SetBounds(0, 0, 200, 100);
  EXPECT_EQ(right->BoundsRect(), Bounds(150, 10, 40, 20));
  EXPECT_EQ(stretch->BoundsRect(), Bounds(10, 40, 180, 20));
  EXPECT_EQ(centre->BoundsRect(), Bounds(90, 40, 20, 20));
  // Moving an anchored control by hand makes the new place the reference.
  right->SetLeft(100);
  b.Parent->SetWidth(250);
  EXPECT_EQ(right->Left(), 150);
}

TEST_F(AlignTest, AnchorsWorkTheSameWithRealWindows) {
  TTestRoot* root = MakeRoot(200, 100);
  auto* c = Make<TLogControl>(root, Bounds(150, 60, 40, 30));
  c->SetAnchors({akRight, akBottom});
  auto* top = Make<TLogControl>(root, Bounds(0, 0, 10, 10));
  top->SetAlign(alTop);
  // Size (+60, +30) and position both change; the anchored child moves to (210, 90) and the top
  // bar widens to 260.
  root->SetBounds(100, 100, 260, 130);
  // Lets the native windows catch up before they are read.
  Pump();
  EXPECT_EQ(c->BoundsRect(), Bounds(210, 90, 40, 30));
  TRect wr;
  // GetWindowRect gives screen coordinates; mapping them into root's client area checks that the
  // native window moved, not just the stored bounds.
  GetWindowRect(c->Handle(), &wr);
  MapWindowPoints(nullptr, root->Handle(), &wr);
  EXPECT_EQ(wr, Bounds(210, 90, 40, 30));
  EXPECT_EQ(top->BoundsRect(), Bounds(0, 0, 260, 10));
}

TEST_F(AlignTest, CustomPlacementIsTheParentsChoice) {
  Box b(200, 100);
  struct Placer : TObject {
    int Calls = 0;
    // Pins the control, 30 by 20, into the bottom-right corner of the rect it is given, whatever
    // size the control asked for.
    void Place(TWinControl*, TControl* c, int& l, int& t, int& w, int& h, TRect& rect, TAlignInfo) {
      ++Calls;
      l = rect.Right - 30;
      t = rect.Bottom - 20;
      w = 30;
      h = 20;
    }
  } placer;
  b.Parent->SetOnAlignPosition(TAlignPositionEvent(&placer, &Placer::Place));
  TLogGraphic* c = b.Add(alCustom, Bounds(0, 0, 5, 5));
  EXPECT_EQ(c->BoundsRect(), Bounds(170, 80, 30, 20));
  b.Parent->SetWidth(300);
  EXPECT_EQ(c->BoundsRect(), Bounds(270, 80, 30, 20));
  // There is at least one call when the control is added and one on the resize; the test does not
  // fix the exact count.
  EXPECT_GE(placer.Calls, 2);
}

TEST_F(AlignTest, SwitchingBetweenHorizontalAndVerticalBarsKeepsTheThickness) {
  Box b(200, 100);
  TLogGraphic* bar = b.Add(alTop, Bounds(0, 0, 10, 25));
  // The thickness follows the orientation: the 25 rows of height become the width, and the height
  // fills the parent's 100.
  bar->SetAlign(alLeft);
  EXPECT_EQ(bar->Width(), 25);
  EXPECT_EQ(bar->Height(), 100);
  bar->SetAlign(alNone);
  // Leaving alignment resets the anchors to the defaults.
  EXPECT_EQ(bar->Anchors(), DefaultAnchors);
}

TEST_F(AlignTest, DisabledAlignmentRunsOnceWhenEnabled) {
  Box b(200, 100);
  TLogGraphic* client = b.Add(alClient, Bounds(0, 0, 1, 1));
  b.Parent->DisableAlign();
  b.Parent->SetBounds(0, 0, 400, 300);
  // While alignment is disabled, a resize leaves the client at its old 200 columns; EnableAlign
  // then runs the pending pass.
  EXPECT_EQ(client->Width(), 200);
  b.Parent->EnableAlign();
  EXPECT_EQ(client->BoundsRect(), Bounds(0, 0, 400, 300));
}

TEST_F(AlignTest, AnAutoSizedContainerWrapsItsChildren) {
  TTestRoot* root = MakeRoot(400, 300);
  auto* box = Make<TLogControl>(root, Bounds(10, 10, 50, 50));
  auto* a = Make<TLogGraphic>(box, Bounds(5, 5, 100, 20));
  Make<TLogGraphic>(box, Bounds(5, 40, 30, 30));
  box->SetAutoSize(true);
  // The box sizes to the farthest child edges measured from its own client origin: right 5 + 100 =
  // 105 and bottom 40 + 30 = 70. The children's left and top offsets are kept, not trimmed.
  EXPECT_EQ(box->Width(), 105);
  EXPECT_EQ(box->Height(), 70);
  a->SetWidth(150);
  // Widening a child resizes the box again: 5 + 150 = 155.
  EXPECT_EQ(box->Width(), 155);
}

TEST_F(AlignTest, ResizeEventsFollowSizeChangesOnly) {
  Box b(100, 100);
  struct Counter : TObject {
    int N = 0;
    void OnResize(TObject*) { ++N; }
  } counter;
  TLogGraphic* c = b.Add(alNone, Bounds(0, 0, 10, 10));
  c->SetOnResize(TNotifyEvent(&counter, &Counter::OnResize));
  c->SetLeft(20);
  // A move alone raises no resize event.
  EXPECT_EQ(counter.N, 0);
  c->SetWidth(30);
  EXPECT_EQ(counter.N, 1);
  b.Parent->SetOnResize(TNotifyEvent(&counter, &Counter::OnResize));
  b.Parent->SetHeight(90);
  // c has no alignment and the default anchors, so the parent's resize does not resize it; the
  // second count comes from the parent's own handler, which shares the counter.
  EXPECT_EQ(counter.N, 2);
}

}  // namespace
}  // namespace vcl::vcltest

namespace vcl::vcltest {
namespace {

TEST_F(AlignTest, AWindowMovedOrSizedByItsHandleIsAtItsNewBoundsWhenItsHandlersRun) {
  TTestRoot* root = MakeRoot();
  auto* c = Make<TLogControl>(root, Bounds(10, 10, 50, 40));
  // A native window is needed so that SetWindowPos can act on it directly, outside the control's
  // own setters.
  c->HandleNeeded();
  struct Watcher : TObject {
    TControl* Control = nullptr;
    TRect Seen;
    void OnResize(TObject*) { Seen = Control->BoundsRect(); }
  } watcher;
  watcher.Control = c;
  c->SetOnResize(TNotifyEvent(&watcher, &Watcher::OnResize));
  SetWindowPos(c->Handle(), nullptr, 30, 20, 120, 70, SWP_NOZORDER | SWP_NOACTIVATE);
  // The handler ran inside SetWindowPos and already saw the new bounds, so the stored rectangle is
  // updated before OnResize fires.
  EXPECT_EQ(watcher.Seen, Bounds(30, 20, 120, 70));
  EXPECT_EQ(c->BoundsRect(), Bounds(30, 20, 120, 70));
}

}  // namespace
}  // namespace vcl::vcltest
