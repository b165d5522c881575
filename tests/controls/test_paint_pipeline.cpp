// The paint pipeline of the custom control base: what transparent controls show, when the
// parent is asked to paint, how background changes travel, and the buffers' lifetimes.
#include "ControlsTest.h"
#include "tests/graphics/GraphicsTest.h"
#include "host/themes/StyleManager.h"

namespace ctltest {
namespace {

using PaintPipeline = ControlsTest;

TEST_F(PaintPipeline, TransparentChildOverStoringParentShowsExactlyItsPixels) {
  TPatternControl* root = MakeRoot();
  root->SetStorePaintBuffer(true);
  // The probe covers 13,21 to 50,47 of the root, 37 by 26 pixels, and the expectations compare
  // that area with the root's pattern at phase 10.
  TRect area = Rect(13, 21, 13 + 37, 21 + 26);
  auto* probe = Make<TProbe>(root, area);
  wintest::Pump();
  EXPECT_TRUE(ShowsPattern(area, 10));
  // From now on the child copies its background out of the kept buffer: no capture paints
  // the root.
  root->CapturedByChild = false;
  // The message makes the probe capture its background again; because the root keeps its paint
  // buffer, the capture is copied from it and does not paint the root.
  SendMessageW(probe->Handle(), WM_PARENTBGCHANGED, 0, 0);
  EXPECT_TRUE(ShowsPattern(area, 10));
  EXPECT_FALSE(root->CapturedByChild);

  root->Phase = 99;
  int paints = root->Paints;
  root->RePaintControl();
  root->UpdateControls();
  wintest::Pump();
  EXPECT_TRUE(ShowsPattern(area, 99));
  // Two changes: the message sent above, and the one UpdateControls passes down after the root
  // repaints. Creating and pumping the probe adds none, as the tree test below also shows.
  EXPECT_EQ(probe->BackgroundChanges, 2);
  // Only RePaintControl paints the root. The probe takes phase 99 by copying the new kept buffer,
  // so CapturedByChild stays false.
  EXPECT_EQ(root->Paints, paints + 1);
  EXPECT_FALSE(root->CapturedByChild);
}

TEST_F(PaintPipeline, RePaintControlKeepsTheOldBackgroundUntilItChanges) {
  TPatternControl* root = MakeRoot();
  TRect area = Rect(20, 10, 60, 40);
  auto* probe = Make<TProbe>(root, area);
  wintest::Pump();
  int rootPaints = root->Paints;
  int captures = probe->Captures;

  root->Phase = 77;  // changed without telling the child
  // The probe repaints from the background it captured earlier, so neither the root's paint count
  // nor the probe's capture count moves.
  probe->RePaintControl();
  EXPECT_EQ(root->Paints, rootPaints) << "the parent was asked to paint again";
  EXPECT_EQ(probe->Captures, captures);
  // The probe's buffer is in its own coordinates. Its pixel 5,5 lies at 25,15 of the root because
  // the probe starts at 20,10.
  EXPECT_EQ(Rgb(probe->ParentBackgroundBuffer(), 5, 5), PatternAt(25, 15, 10));
  EXPECT_EQ(Shown(25, 15), PatternAt(25, 15, 10));

  SendMessageW(probe->Handle(), WM_PARENTBGCHANGED, 0, 0);
  EXPECT_EQ(Shown(25, 15), PatternAt(25, 15, 77));
  EXPECT_EQ(probe->Captures, captures + 1);
}

TEST_F(PaintPipeline, BackgroundChangesTravelDownTheWholeTree) {
  TPatternControl* root = MakeRoot();
  auto* middle = Make<TProbe>(root, Rect(10, 10, 110, 90));
  auto* inner = Make<TProbe>(middle, Rect(20, 20, 60, 50));
  auto* graphic = Make<TSolidGraphic>(middle, Rect(70, 5, 90, 15), clRed);
  auto* hidden = Make<TProbe>(middle, Rect(0, 60, 10, 70));
  hidden->SetVisible(false);
  wintest::Pump();

  root->Phase = 200;
  root->RePaintControl();
  root->UpdateControls();
  // One change reaches each visible descendant, including a graphic control and a grandchild. The
  // hidden probe gets none.
  EXPECT_EQ(middle->BackgroundChanges, 1);
  EXPECT_EQ(inner->BackgroundChanges, 1);
  EXPECT_EQ(graphic->BackgroundChanges, 1);
  EXPECT_EQ(hidden->BackgroundChanges, 0);
  // The grandchild sits at 30, 30 of the root and shows the root's new pattern there.
  EXPECT_EQ(Rgb(inner->ParentBackgroundBuffer(), 3, 4), PatternAt(33, 34, 200));
  EXPECT_EQ(Shown(33, 34), PatternAt(33, 34, 200));
}

TEST_F(PaintPipeline, GraphicControlBeneathIsCapturedAndWindowAboveIsNot) {
  TPatternControl* root = MakeRoot();
  Make<TSolidGraphic>(root, Rect(0, 0, 30, 30), clLime);
  auto* probe = Make<TProbe>(root, Rect(20, 20, 60, 60));
  // A windowed sibling above the probe, overlapping its lower right corner.
  Make<TPatternControl>(root, Rect(50, 50, 80, 80))->Phase = 250;
  wintest::Pump();
  // Buffer pixel x,y is root point x+20,y+20, the probe's corner.
  TBitmap* bg = probe->ParentBackgroundBuffer();
  EXPECT_EQ(Rgb(bg, 5, 5), 0x00FF00u);                      // the graphic control at 25, 25
  EXPECT_EQ(Rgb(bg, 15, 15), PatternAt(35, 35, 10));         // the root beyond it
  EXPECT_EQ(Rgb(bg, 35, 35), PatternAt(55, 55, 10));         // not the sibling above
  EXPECT_EQ(Shown(25, 25), 0x00FF00u);
}

TEST_F(PaintPipeline, GraphicSiblingsAfterAGraphicControlAreNotBeneathIt) {
  TPatternControl* root = MakeRoot();
  Make<TSolidGraphic>(root, Rect(0, 0, 20, 20), clRed);
  auto* target = Make<TSolidGraphic>(root, Rect(10, 10, 30, 30), clBlue);
  Make<TSolidGraphic>(root, Rect(25, 25, 40, 40), clLime);
  TBitmap image;
  image.SetSize(20, 20);
  // The 20 by 20 image covers the target at 10,10 of the root. The red control, made before the
  // target, is drawn. The lime one, made after it, and the target itself are not. So 12,3, at root
  // 22,13, lies only in the target and shows the root's pattern.
  DrawParentImage(target, image.Canvas());
  EXPECT_EQ(Rgb(&image, 2, 2), 0xFF0000u);               // beneath: drawn
  EXPECT_EQ(Rgb(&image, 17, 17), PatternAt(27, 27, 10));  // above: left out
  EXPECT_EQ(Rgb(&image, 12, 3), PatternAt(22, 13, 10));   // itself: left out
}

TEST_F(PaintPipeline, CustomControlParentPaintsOnceIntoAChildsCapture) {
  TPatternControl* root = MakeRoot();
  auto* probe = Make<TProbe>(root, Rect(30, 30, 70, 60));
  wintest::Pump();
  int before = root->Paints;
  root->CapturedByChild = false;
  SendMessageW(probe->Handle(), WM_PARENTBGCHANGED, 0, 0);
  EXPECT_EQ(root->Paints, before + 1);
  EXPECT_TRUE(root->CapturedByChild);
  // Besides the single paint, the capture must leave neither FGetControlBG nor the csPaintCopy
  // state on the root.
  EXPECT_FALSE(root->FGetControlBG);
  EXPECT_FALSE(root->ControlState().Contains(csPaintCopy));
}

TEST_F(PaintPipeline, CaptureThroughATransparentParentPaintsOnlyTheChildsPart) {
  TPatternControl* root = MakeRoot();
  auto* middle = Make<TProbe>(root, Rect(10, 10, 150, 110));
  auto* inner = Make<TProbe>(middle, Rect(30, 20, 50, 35));
  wintest::Pump();
  root->Phase = 60;
  // LastClip is cleared so that the check below sees only the clip of the paint this message
  // causes.
  root->LastClip = {};
  SendMessageW(inner->Handle(), WM_PARENTBGCHANGED, 0, 0);
  // The middle's capture for the inner paint asks the root for the inner's rectangle only,
  // not for the whole middle.
  EXPECT_EQ(root->LastClip, Rect(40, 30, 60, 45));
  // The inner is at 30,20 of the middle, which is at 10,10, so the corners of its 20 by 15 buffer,
  // 0,0 and 19,14, map to root 40,30 and 59,44.
  EXPECT_EQ(Rgb(inner->ParentBackgroundBuffer(), 0, 0), PatternAt(40, 30, 60));
  EXPECT_EQ(Rgb(inner->ParentBackgroundBuffer(), 19, 14), PatternAt(59, 44, 60));
  EXPECT_EQ(Shown(45, 35), PatternAt(45, 35, 60));
  // The middle's own capture was refreshed where the inner lies and kept elsewhere.
  EXPECT_EQ(Rgb(middle->ParentBackgroundBuffer(), 31, 21), PatternAt(41, 31, 60));
  // Middle pixel 100,80, at root 110,90, lies outside the inner and still holds phase 10.
  EXPECT_EQ(Rgb(middle->ParentBackgroundBuffer(), 100, 80), PatternAt(110, 90, 10));
}

TEST_F(PaintPipeline, PartialPaintRecapturesItsPartAndKeepsTheRest) {
  TPatternControl* root = MakeRoot();
  auto* probe = Make<TProbe>(root, Rect(20, 20, 120, 100));
  wintest::Pump();
  root->Phase = 90;
  TRect part = Rect(8, 12, 40, 30);
  // Invalidating without erase and updating at once paints only this part of the probe. With the
  // probe at 20,20, that part is 28,32 to 60,50 of the root, the clip expected below.
  InvalidateRect(probe->Handle(), &part, false);
  UpdateWindow(probe->Handle());
  EXPECT_EQ(root->LastClip, Rect(28, 32, 60, 50));
  EXPECT_EQ(Rgb(probe->ParentBackgroundBuffer(), 8, 12), PatternAt(28, 32, 90));
  EXPECT_EQ(Rgb(probe->ParentBackgroundBuffer(), 39, 29), PatternAt(59, 49, 90));
  // Pixel 60,50, at root 80,70, lies outside the painted part and keeps the old phase 10.
  EXPECT_EQ(Rgb(probe->ParentBackgroundBuffer(), 60, 50), PatternAt(80, 70, 10));
  EXPECT_EQ(Shown(30, 35), PatternAt(30, 35, 90));
  EXPECT_EQ(Shown(90, 80), PatternAt(90, 80, 10));
  // A whole paint captures everything afresh.
  probe->Invalidate();
  UpdateWindow(probe->Handle());
  EXPECT_EQ(Rgb(probe->ParentBackgroundBuffer(), 60, 50), PatternAt(80, 70, 90));
  EXPECT_TRUE(ShowsPattern(Rect(20, 20, 120, 100), 90));
}

TEST_F(PaintPipeline, ZeroSizeControlPaintsAndCapturesNothing) {
  TPatternControl* root = MakeRoot();
  auto* probe = Make<TProbe>(root, Rect(10, 10, 50, 50));
  wintest::Pump();
  ASSERT_FALSE(probe->ParentBackgroundBuffer()->Empty());
  int paints = probe->Paints;

  root->CapturedByChild = false;
  // A width of 0 leaves nothing to paint. Neither the repaint nor the background message below may
  // paint the probe or ask the root to paint.
  probe->SetBounds(10, 10, 0, 40);
  probe->Repaint();
  SendMessageW(probe->Handle(), WM_PARENTBGCHANGED, 0, 0);
  wintest::Pump();
  EXPECT_EQ(probe->Paints, paints);
  EXPECT_FALSE(root->CapturedByChild) << "the root was painted for an empty capture";
  EXPECT_TRUE(probe->ParentBackgroundBuffer()->Empty()) << "the old capture is kept";
  EXPECT_EQ(probe->FPaintBuffer, nullptr);
}

TEST_F(PaintPipeline, PaintBufferLivesOnlyWhileKept) {
  TPatternControl* root = MakeRoot();
  wintest::Pump();
  EXPECT_EQ(root->FPaintBuffer, nullptr);

  root->SetStorePaintBuffer(true);
  root->RePaintControl();
  ASSERT_NE(root->FPaintBuffer, nullptr);
  // The kept buffer is 160 pixels wide and in the root's coordinates, so its pixel 9,9 is the
  // pattern at 9,9.
  EXPECT_EQ(root->FPaintBuffer->Width(), 160);
  EXPECT_EQ(Rgb(root->FPaintBuffer.get(), 9, 9), PatternAt(9, 9, 10));

  root->SetStorePaintBuffer(false);
  EXPECT_EQ(root->FPaintBuffer, nullptr);
  // A child does not copy from a buffer the parent no longer keeps.
  root->Phase = 50;
  root->RePaintControl();
  auto* probe = Make<TProbe>(root, Rect(0, 0, 20, 20));
  wintest::Pump();
  // Phase 50 rather than 10 shows that the new probe's capture came from painting the root, not
  // from the buffer dropped above.
  EXPECT_EQ(Rgb(probe->ParentBackgroundBuffer(), 9, 9), PatternAt(9, 9, 50));
}

TEST_F(PaintPipeline, ResizingAStoringControlRepaintsAndChildrenRecapture) {
  TPatternControl* root = MakeRoot(100, 100);
  root->SetStorePaintBuffer(true);
  auto* probe = Make<TProbe>(root, Rect(10, 10, 40, 40));
  wintest::Pump();
  int paints = root->Paints;
  root->Phase = 123;
  // Resizing alone, without an explicit repaint, rebuilds the kept buffer at the new width with
  // one root paint. The child's capture then shows phase 123 at its pixel 2,2, root 12,12.
  root->SetBounds(0, 0, 140, 110);
  EXPECT_EQ(root->FPaintBuffer->Width(), 140);
  EXPECT_EQ(root->Paints, paints + 1);
  EXPECT_EQ(Rgb(probe->ParentBackgroundBuffer(), 2, 2), PatternAt(12, 12, 123));
}

TEST_F(PaintPipeline, ErasePhasePaintsOnlyWhenNoPaintFollows) {
  TPatternControl* root = MakeRoot(40, 40);
  wintest::Pump();
  TBitmap target;
  target.SetSize(40, 40);
  HDC dc = target.Canvas()->Handle();
  int paints = root->Paints;
  // A handled erase returns 1 and draws the root's pattern straight into the bitmap's DC, so
  // bitmap pixel 5,9 is the pattern at 5,9.
  EXPECT_EQ(SendMessageW(root->Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
  EXPECT_EQ(root->Paints, paints + 1);
  EXPECT_EQ(Rgb(&target, 5, 9), PatternAt(5, 9, 10));

  // With FForceDraw set the erase still returns 1 but adds no paint. The count rises by two only
  // through the first erase and the RePaintControl below.
  root->FForceDraw = true;
  EXPECT_EQ(SendMessageW(root->Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
  root->FForceDraw = false;
  root->RePaintControl();  // a forced repaint: one paint, none in its erase phase
  EXPECT_EQ(root->Paints, paints + 2);
}

TEST_F(PaintPipeline, ClientRectBufferIsTheClientSize) {
  TPatternControl* root = MakeRoot();
  auto* probe = Make<TBorderedProbe>(root, Rect(10, 10, 50, 40));
  probe->HandleNeeded();
  ASSERT_EQ(probe->ClientWidth(), probe->Width() - 2);
  ASSERT_EQ(probe->ClientHeight(), probe->Height() - 2);
  // With FDrawInClientRect set, the kept buffer leaves out the two pixels the border takes from
  // each dimension. For this 40 by 30 probe it is 38 by 28.
  probe->FDrawInClientRect = true;
  probe->SetStorePaintBuffer(true);
  probe->RePaintControl();
  ASSERT_NE(probe->FPaintBuffer, nullptr);
  EXPECT_EQ(probe->FPaintBuffer->Width(), probe->ClientWidth());
  EXPECT_EQ(probe->FPaintBuffer->Height(), probe->ClientHeight());
}

TEST_F(PaintPipeline, OnlyParentBackgroundCapturesBeneathTheParent) {
  TPatternControl* root = MakeRoot();
  auto* panel = Make<TPatternControl>(root, Rect(40, 30, 120, 100));
  panel->Phase = 222;
  auto* probe = Make<TProbe>(panel, Rect(10, 10, 30, 30));
  // The panel paints phase 222. With this flag the capture skips the panel and takes the root
  // beneath it, starting at the panel's corner 40,30.
  probe->FUseOnlyParentBackground = true;
  wintest::Pump();
  // The capture is the root beneath the whole panel (the probe's own size, from its corner).
  EXPECT_EQ(Rgb(probe->ParentBackgroundBuffer(), 3, 3), PatternAt(43, 33, 10));
}

// A container that keeps an image of its client area, as the library's scroll box does.
class TKeepingBox : public TScrollBox, public TkxPaintBufferSource {
 public:
  // With no border the client area equals the bounds, so the image made at the client size lines
  // up with child coordinates.
  explicit TKeepingBox(TComponent* owner) : TScrollBox(owner) { SetBorderStyle(bsNone); }
  bool Keep = true;
  TBitmap Image;
  bool StoresPaintBuffer() const override { return Keep; }
  // The const_cast lets the const accessor hand out the Image that the tests fill and resize
  // directly.
  TBitmap* StoredPaintBuffer() const override { return const_cast<TBitmap*>(&Image); }
};

TEST_F(PaintPipeline, ContainerKeepingItsImageIsCopiedNotPainted) {
  TPatternControl* root = MakeRoot();
  auto* box = Make<TKeepingBox>(root, Rect(0, 0, 100, 80));
  gfxtest::Make32(box->Image, box->ClientWidth(), box->ClientHeight(), 0xFF123456u);
  gfxtest::Px(box->Image, 15, 12) = 0xFFABCDEFu;
  auto* probe = Make<TProbe>(box, Rect(10, 10, 40, 40));
  wintest::Pump();
  // Probe pixel 5,2 lies at 15,12 of the box, the one pixel set apart. This shows the image was
  // copied at the probe's offset.
  EXPECT_EQ(Rgb(probe->ParentBackgroundBuffer(), 5, 2), 0xABCDEFu);
  EXPECT_EQ(Rgb(probe->ParentBackgroundBuffer(), 0, 0), 0x123456u);
  // An image of another size than the client area is stale: the box is painted instead.
  box->Image.SetSize(10, 10);
  SendMessageW(probe->Handle(), WM_PARENTBGCHANGED, 0, 0);
  EXPECT_NE(Rgb(probe->ParentBackgroundBuffer(), 5, 2), 0xABCDEFu);
}

TEST_F(PaintPipeline, CustomStyleStillShowsTheParentBeneath) {
  struct TStyleGuard {
    // The destructor restores the Windows style whichever way the test leaves the scope, including
    // an early return from a failed ASSERT.
    ~TStyleGuard() { TStyleManager::SetStyle(u"Windows"); }
  } restore;
  TStyleManager::SetStyle(u"Glow");
  TPatternControl* root = MakeRoot();
  TRect area = Rect(30, 20, 70, 50);
  Make<TProbe>(root, area);
  wintest::Pump();
  EXPECT_TRUE(ShowsPattern(area, 10));
}

}  // namespace
}  // namespace ctltest

namespace ctltest {
namespace {

TEST_F(PaintPipeline, ControlsOfOtherClassesCaptureByTheSameCases) {
  TPatternControl* root = MakeRoot();
  auto* box = Make<TScrollBox>(root, Rect(20, 10, 60, 40));
  box->SetBorderStyle(bsNone);
  wintest::Pump();
  TBitmap b;
  b.SetPixelFormat(pf32bit);
  b.SetSize(40, 30);
  // The box sits at 20,10 of the root without a border, so bitmap pixel 3,4 is root 23,14.
  CaptureBackground(box, b.Canvas());
  EXPECT_EQ(Rgb(&b, 3, 4), PatternAt(23, 14, 10));
  // A storing parent's kept buffer is copied, not painted, unless the caller asks afresh.
  root->SetStorePaintBuffer(true);
  root->RePaintControl();
  // Phase 50 is set after the repaint, so the kept buffer still holds phase 10. A copy shows 10,
  // and only a capture that paints afresh shows 50.
  root->Phase = 50;
  const int paints = root->Paints;
  CaptureBackground(box, b.Canvas());
  EXPECT_EQ(Rgb(&b, 3, 4), PatternAt(23, 14, 10));
  EXPECT_EQ(root->Paints, paints);
  CaptureBackground(box, b.Canvas(), kxbgParent, kxkiPaintAfresh);
  EXPECT_EQ(Rgb(&b, 3, 4), PatternAt(23, 14, 50));
  EXPECT_EQ(root->Paints, paints + 1);
}

}  // namespace
}  // namespace ctltest
