// The virtual image list: sizes at each scale, rebuilding from the sources (never from the
// previous size), drawing enabled and disabled, references, change notifications and the
// stored form.
#include <cmath>
#include <memory>
#include <string>

#include "ImagesTest.h"
#include "host/classes/Classes.h"
#include "host/classes/TypInfo.h"
#include "host/graphics/ImgList.h"
#include "images/kxGPImages.h"

using namespace imgtest;

namespace {

// Picture i of the source artwork: 96 x 96 with fine detail (one-pixel stripes whose phase
// depends on i, a diagonal, a solid block), opaque everywhere.
std::uint32_t Artwork(int i, int x, int y) {
  // The block is tested before the diagonal, so the white diagonal stops at (59, 59). The block's
  // red channel is 0x10 * (i + 1), so each picture's block shows which entry was drawn; picture 2,
  // for example, gives 0xFF300000.
  if (x >= 60 && y >= 60) return 0xFF000000u | std::uint32_t(0x10 * (i + 1)) << 16;
  if (x == y) return 0xFFFFFFFFu;
  // One-pixel stripes alternate every column. Adding i shifts their phase, so neighbouring
  // pictures differ at every striped pixel.
  return ((x + i) & 1) ? 0xFF2040C0u : 0xFFE0A020u;
}

// Each pixel goes straight into its row as a 32-bit value. The format is therefore set to pf32bit
// before the size and before any ScanLine is read. afDefined makes the alpha channel part of the
// picture.
void FillBitmap(TBitmap& b, int w, int h, const TPixelFn& f) {
  b.SetPixelFormat(pf32bit);
  b.SetSize(w, h);
  b.SetAlphaFormat(afDefined);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) static_cast<std::uint32_t*>(b.ScanLine(y))[x] = f(x, y);
}

// A 32-bit host list of `n` pictures of 96 x 96.
std::unique_ptr<TImageList> SourceList(int n, TComponent* owner = nullptr) {
  auto list = std::make_unique<TImageList>(96, 96, owner);
  // The 32-bit depth is required: OnlyA32BitListIsTakenAsSource shows that a 24-bit list is
  // refused as a source.
  list->SetColorDepth(cd32Bit);
  for (int i = 0; i < n; ++i) {
    TBitmap b;
    FillBitmap(b, 96, 96, [i](int x, int y) { return Artwork(i, x, y); });
    // No mask is given, so transparency comes only from the alpha in the pixels.
    list->Add(&b, nullptr);
  }
  return list;
}

// DefaultWidth and DefaultHeight `size`, scaled by `factor`.
void Size(TkxGPVirtualImageList& l, int size, double factor = 1) {
  // Afterwards Width() is the rounded size * factor; for example, 24 at 1.5 gives 36.
  l.SetDefaultWidth(size);
  l.SetDefaultHeight(size);
  l.SetScaleFactor(factor);
}

// Records how often the change event fired and what the list held at that moment. A test can then
// tell whether the list was already complete (its count and width) when users were told of the
// change.
class TCounter : public TObject {
 public:
  void Hit(TObject*) {
    ++Count;
    if (List) {
      SeenCount = List->Count();
      SeenWidth = List->Width();
    }
  }
  TCustomImageList* List = nullptr;
  int Count = 0, SeenCount = -1, SeenWidth = -1;
};

// Uses a surface exactly one cell in size and draws the entry at its origin. With the default
// 16-pixel list, index 8 * 16 + 8 is the pixel at (8, 8).
std::vector<std::uint32_t> Drawn(TCustomImageList& l, int index, bool enabled = true) {
  TSurface s(l.Width(), l.Height());
  l.Draw(&s.Canvas, 0, 0, index, enabled);
  return s.Snapshot();
}

// Reads an entry back through GetBitmap rather than drawing it, row by row, so the result uses the
// same row-major indexing as Drawn. A failed GetBitmap fails the test but still returns the empty
// or partial vector.
std::vector<std::uint32_t> Stored(TCustomImageList& l, int index) {
  TBitmap b;
  EXPECT_TRUE(l.GetBitmap(index, &b));
  std::vector<std::uint32_t> out;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) out.push_back(static_cast<std::uint32_t*>(b.ScanLine(y))[x]);
  return out;
}

// A minimal component class that can own the lists. Because it is described and registered by
// name, a form of this class can be written out and read back.
class TListForm : public TComponent {
 public:
  static const TClass Class;
  const TClass* ClassType() const override { return &Class; }
  explicit TListForm(TComponent* owner) : TComponent(owner) {}
};
const TClass TListForm::Class = TClass::Define<TListForm, TComponent>(u"TListForm");

}  // namespace

TEST(VirtualImageList, SizesFollowTheScaleFactorRoundedToEven) {
  TkxGPVirtualImageList l(nullptr);
  // Defaults are a 16-pixel width, drawing straight from the source, and no stored bitmaps.
  EXPECT_EQ(l.Width(), 16);
  EXPECT_TRUE(l.DirectDraw());
  EXPECT_FALSE(l.StoreBitmap());
  l.SetScaleFactor(1.25);
  // 16 * 1.25 = 20.
  EXPECT_EQ(l.Width(), 20);
  l.SetDefaultWidth(24);
  l.SetDefaultHeight(18);
  l.SetScaleFactor(1.5);
  // 24 * 1.5 = 36 and 18 * 1.5 = 27; both are exact, so no rounding is involved.
  EXPECT_EQ(l.Width(), 36);
  EXPECT_EQ(l.Height(), 27);
  l.SetScaleFactor(1.25);  // 30 x 22.5
  EXPECT_EQ(l.Width(), 30);
  // 22.5 lies halfway, and the rounding goes to the even neighbour, 22, not 23.
  EXPECT_EQ(l.Height(), 22);
  // Negative, NaN and infinite factors are ignored: the size stays at the last valid 30 x 22.
  for (double ignored : {-1.0, std::nan(""), double(INFINITY)}) {
    l.SetScaleFactor(ignored);
    EXPECT_EQ(l.Width(), 30) << ignored;
  }
  // A side that rounds to nothing keeps one pixel.
  l.SetScaleFactor(0);
  EXPECT_EQ(l.Width(), 1);
  EXPECT_EQ(l.Height(), 1);
}

TEST(VirtualImageList, RebuildsAtEveryScaleWithGlyphsOfExactlyThatSize) {
  auto src = SourceList(10);
  TkxGPImageCollection coll(nullptr);
  for (int i = 0; i < 3; ++i)
    coll.Images()->Add()->SetPngImage(MakePng(96, 96, [i](int x, int y) { return Artwork(i, x, y); }).get());
  for (bool fromCollection : {false, true}) {
    for (bool direct : {true, false}) {
      SCOPED_TRACE(std::string(fromCollection ? "collection" : "image list") + (direct ? ", direct" : ", stored"));
      TkxGPVirtualImageList l(nullptr);
      l.SetDirectDraw(direct);
      l.SetDefaultWidth(24);
      l.SetDefaultHeight(24);
      if (fromCollection)
        l.SetSourceImageCollection(&coll);
      else
        l.SetSourceImageList(src.get());
      int n = fromCollection ? 3 : 10;
      for (double f : {1.0, 1.25, 1.5, 2.0}) {
        l.SetScaleFactor(f);
        // 24 at factors 1, 1.25, 1.5 and 2 gives cells of 24, 30, 36 and 48.
        int size = int(std::lround(24 * f));
        ASSERT_EQ(l.Width(), size) << f;
        ASSERT_EQ(l.Count(), n) << f;
        // Each glyph fills exactly its cell.
        TSurface s(3 * size, 2 * size);
        // Draws the last glyph at (size, size / 2) on a surface three cells wide and two high.
        l.Draw(&s.Canvas, size, size / 2, n - 1);
        EXPECT_EQ(s.Ink(TRect(0, 0, 3 * size, 2 * size)), size * size) << f;
        // The ink in the whole surface equals the ink in the target cell, and both equal a full
        // cell. So the glyph fills its cell and nothing spills outside it.
        EXPECT_EQ(s.Ink(TRect(size, size / 2, 2 * size, size / 2 + size)), size * size) << f;
        // The solid block of the artwork lands in the bottom-right part of the cell.
        std::uint32_t block = s.At(2 * size - 2, size / 2 + size - 2);
        // The last entry is index n - 1, so its block's red is 0x10 * n, for example 0x30 for the
        // three-item collection. The sample sits two pixels inside the cell's bottom-right corner.
        EXPECT_EQ(block, 0xFF000000u | std::uint32_t(0x10 * n) << 16) << f;
      }
    }
  }
}

TEST(VirtualImageList, EverySizeIsRenderedFromTheSourceNotFromThePreviousSize) {
  auto src = SourceList(4);
  for (bool direct : {false, true}) {
    SCOPED_TRACE(direct ? "direct" : "stored");
    TkxGPVirtualImageList travelled(nullptr);
    travelled.SetDirectDraw(direct);
    Size(travelled, 24, 1);
    travelled.SetSourceImageList(src.get());
    std::vector<std::vector<std::uint32_t>> small;
    for (int i = 0; i < 4; ++i) small.push_back(Drawn(travelled, i));
    // Passes through smaller and larger sizes, then returns to 2.0. Any size derived from the
    // previous one would carry the losses of that chain.
    for (double f : {1.25, 2.0, 1.0, 1.5, 2.0}) travelled.SetScaleFactor(f);

    TkxGPVirtualImageList fresh(nullptr);
    fresh.SetDirectDraw(direct);
    Size(fresh, 24, 2.0);
    fresh.SetSourceImageList(src.get());
    for (int i = 0; i < 4; ++i) {
      std::vector<std::uint32_t> a = Drawn(travelled, i), b = Drawn(fresh, i);
      EXPECT_EQ(a, b) << i;
      // In stored mode the bitmaps held in the list must match as well, not only the drawn pixels.
      if (!direct) {
        EXPECT_EQ(Stored(travelled, i), Stored(fresh, i)) << i;
      }
      // Blowing up the 24-pixel glyph gives something else: the stripes are gone from it.
      std::vector<std::uint32_t> upscaled(48 * 48);
      for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) upscaled[size_t(y) * 48 + x] = small[i][size_t(y / 2) * 24 + x / 2];
      EXPECT_NE(a, upscaled) << i;
    }
  }
}

TEST(VirtualImageList, At192DpiGlyphsKeepDetailOnlyTheScaledSizeCanShow) {
  // Artwork of two-pixel stripes: at 48 pixels (24 at scale 2) each stripe is one pixel wide,
  // at 24 pixels the stripes blur into one colour; a 24-pixel glyph blown up shows pairs of
  // equal columns.
  auto src = std::make_unique<TImageList>(96, 96);
  src->SetColorDepth(cd32Bit);
  TBitmap b;
  // x / 2 & 1 gives stripes two source pixels wide that alternate between black and white.
  FillBitmap(b, 96, 96, [](int x, int) { return (x / 2) & 1 ? 0xFF000000u : 0xFFFFFFFFu; });
  src->Add(&b, nullptr);
  for (bool direct : {false, true}) {
    SCOPED_TRACE(direct ? "direct" : "stored");
    TkxGPVirtualImageList l(nullptr);
    l.SetDirectDraw(direct);
    Size(l, 24, 1);
    l.SetSourceImageList(src.get());
    l.SetScaleFactor(2.0);
    ASSERT_EQ(l.Width(), 48);
    std::vector<std::uint32_t> px = Drawn(l, 0);
    // Every column differs clearly from its neighbour (away from the edges); the resampling
    // filter softens the stripes but keeps them.
    int sharp = 0;
    // Checks the middle row (24) of the 48-pixel glyph over columns 2 to 45, which is 44 neighbour
    // pairs. The low byte is the blue channel. A pair counts as sharp when it differs by more than
    // 96, and at least 40 of the 44 pairs must be sharp.
    for (int x = 2; x < 46; ++x) {
      int a = int(px[size_t(24) * 48 + x] & 0xFF), c = int(px[size_t(24) * 48 + x + 1] & 0xFF);
      if (std::abs(a - c) > 96) ++sharp;
    }
    EXPECT_GE(sharp, 40);
  }
}

TEST(VirtualImageList, UsersHearOfARebuildOnceWhenItIsComplete) {
  auto src = SourceList(10);
  TkxGPVirtualImageList l(nullptr);
  Size(l, 24, 1);
  TCounter counter;
  // The counter reads Count and Width inside the notification, so the values it sees are those the
  // list had when it announced the change.
  counter.List = &l;
  TChangeLink link;
  link.SetOnChange(TNotifyEvent(&counter, &TCounter::Hit));
  l.RegisterChanges(&link);
  l.SetSourceImageList(src.get());
  // Setting a ten-entry source gives one notification, not one per entry, and the list already
  // holds all ten when it fires.
  EXPECT_EQ(counter.Count, 1);
  EXPECT_EQ(counter.SeenCount, 10);
  l.SetScaleFactor(1.5);
  EXPECT_EQ(counter.Count, 2);
  EXPECT_EQ(counter.SeenCount, 10);
  EXPECT_EQ(counter.SeenWidth, 36);
  // The factor that produced the current size changes nothing.
  l.SetScaleFactor(1.5);
  l.SetScaleFactor(1.49);  // round(35.76) = 36 as well
  EXPECT_EQ(counter.Count, 2);
  // A rejected factor changes no size and sends no notification.
  l.SetScaleFactor(-2);
  EXPECT_EQ(counter.Count, 2);
}

TEST(VirtualImageList, OnlyA32BitListIsTakenAsSource) {
  auto good = SourceList(2);
  TImageList rgb(96, 96, nullptr);
  rgb.SetColorDepth(cd24Bit);
  TkxGPVirtualImageList l(nullptr);
  // A 24-bit list is refused. Once a 32-bit source is set, offering the 24-bit list again keeps
  // the good source.
  l.SetSourceImageList(&rgb);
  EXPECT_EQ(l.SourceImageList(), nullptr);
  l.SetSourceImageList(good.get());
  l.SetSourceImageList(&rgb);
  EXPECT_EQ(l.SourceImageList(), good.get());
  EXPECT_EQ(l.Count(), 2);
  // Clearing the source also empties the list.
  l.SetSourceImageList(nullptr);
  EXPECT_EQ(l.SourceImageList(), nullptr);
  EXPECT_EQ(l.Count(), 0);
}

TEST(VirtualImageList, DisabledPicturesFade) {
  auto src = SourceList(1);
  TkxGPImageCollection coll(nullptr);
  coll.Images()->Add()->SetPngImage(SolidPng(96, 96, 0xFFFF0000u).get());
  TkxGPVirtualImageList l(nullptr);
  Size(l, 24, 1);
  // From a 96 x 96 image list: scaled into the 24 x 24 cell, at a quarter of its alpha.
  l.SetSourceImageList(src.get());
  TSurface s(24, 24);
  l.Draw(&s.Canvas, 0, 0, 0, false);
  // 255 / 4 is 63. Both an inner pixel and one near the corner fade by the same amount, so the
  // whole scaled cell is faded.
  EXPECT_EQ(s.Alpha(5, 5), 255 / 4);
  EXPECT_EQ(s.Alpha(22, 22), 255 / 4);
  // From a collection: blended at 125 of 255.
  l.SetSourceImageList(nullptr);
  l.SetSourceImageCollection(&coll);
  TSurface t(24, 24);
  l.Draw(&t.Canvas, 0, 0, 0, false);
  // 125 of 255 shows as 0x7D in both the alpha and the red channel, and the full cell is still
  // covered.
  EXPECT_EQ(t.At(12, 12), 0x7D7D0000u);
  EXPECT_EQ(t.Ink(TRect(0, 0, 24, 24)), 24 * 24);
  // Stored entries fade the same way.
  l.SetDirectDraw(false);
  // Once drawing switches to stored entries, the entries are 32-bit, so the alpha survives
  // storage.
  EXPECT_EQ(l.ColorDepth(), cd32Bit);
  TSurface u(24, 24);
  l.Draw(&u.Canvas, 0, 0, 0, false);
  EXPECT_EQ(u.At(12, 12), 0x7D7D0000u);
  TSurface e(24, 24);
  l.Draw(&e.Canvas, 0, 0, 0, true);
  EXPECT_EQ(e.At(12, 12), 0xFFFF0000u);
}

TEST(VirtualImageList, EntriesArePlaceholdersUnlessStored) {
  TkxGPImageCollection coll(nullptr);
  coll.Images()->Add()->SetPngImage(SolidPng(96, 96, 0xFF00FF00u).get());
  TkxGPVirtualImageList l(nullptr);
  l.SetSourceImageCollection(&coll);
  ASSERT_EQ(l.Count(), 1);
  // While drawing directly, the stored entries carry no colour, only placeholders.
  for (std::uint32_t p : Stored(l, 0)) ASSERT_EQ(p & 0xFFFFFFu, 0u);  // a blank placeholder
  EXPECT_EQ(Drawn(l, 0)[8 * 16 + 8], 0xFF00FF00u);                   // drawn from the source
  l.SetDirectDraw(false);
  ASSERT_EQ(l.Count(), 1);
  EXPECT_EQ(Stored(l, 0)[8 * 16 + 8], 0xFF00FF00u);
  // A stored list keeps drawing its entries when the source is gone.
  coll.Images()->GetItem(0)->PngImage()->Assign(SolidPng(96, 96, 0xFF0000FFu).get());
  // The collection's picture is now blue, yet the stored entry still shows the green rendered
  // earlier. Only Rebuild re-renders it from the source.
  EXPECT_EQ(Drawn(l, 0)[8 * 16 + 8], 0xFF00FF00u);
  l.Rebuild();
  EXPECT_EQ(Drawn(l, 0)[8 * 16 + 8], 0xFF0000FFu);
}

TEST(VirtualImageList, ProportionalCollectionItemsAreFittedAndBothSourcesCombine) {
  TkxGPImageCollection coll(nullptr);
  TkxGPImageCollectionItem* wide = coll.Images()->Add();
  wide->SetPngImage(SolidPng(40, 20, 0xFF0000FFu).get());
  // A 40 x 20 picture fitted proportionally into 24 x 24 becomes 24 x 12 and is centred in rows 6
  // to 17.
  wide->SetDrawStyle(idsStretch);
  wide->SetProportional(true);
  coll.Images()->Add()->SetPngImage(SolidPng(40, 20, 0xFFFF0000u).get());
  TkxGPVirtualImageList l(nullptr);
  Size(l, 24, 1);
  l.SetSourceImageCollection(&coll);
  TSurface s(24, 24);
  l.Draw(&s.Canvas, 0, 0, 0);
  EXPECT_EQ(s.Ink(TRect(0, 0, 24, 24)), 24 * 12);  // 24 x 12, centred
  EXPECT_EQ(s.Ink(TRect(0, 6, 24, 18)), 24 * 12);
  TSurface t(24, 24);
  l.Draw(&t.Canvas, 0, 0, 1);  // not proportional: stretched over the cell
  EXPECT_EQ(t.Ink(TRect(0, 0, 24, 24)), 24 * 24);

  // Both sources: as many entries as the image list has, the pictures from the collection.
  auto src = SourceList(5);
  // With both sources set, the image list decides the count (5) while index 1 is drawn from the
  // collection's red item.
  l.SetSourceImageList(src.get());
  EXPECT_EQ(l.Count(), 5);
  EXPECT_EQ(Drawn(l, 1)[12 * 24 + 12], 0xFFFF0000u);
  TSurface none(24, 24);
  l.Draw(&none.Canvas, 0, 0, 3);  // beyond the collection: nothing
  EXPECT_EQ(none.Ink(TRect(0, 0, 24, 24)), 0);
}

TEST(VirtualImageList, UpdateFollowsTheSourceCountWithoutRendering) {
  TkxGPImageCollection coll(nullptr);
  for (int i = 0; i < 3; ++i) coll.Images()->Add()->SetPngImage(SolidPng(8, 8, 0xFF101010u).get());
  TkxGPVirtualImageList l(nullptr);
  l.SetSourceImageCollection(&coll);
  ASSERT_EQ(l.Count(), 3);
  coll.Images()->Add()->SetPngImage(SolidPng(8, 8, 0xFF202020u).get());
  // An item without a picture still counts as an entry, so the total becomes 5.
  coll.Images()->Add();
  l.Update();
  EXPECT_EQ(l.Count(), 5);
  coll.Images()->Delete(0);
  coll.Images()->Delete(0);
  // Two deletions leave 3. A second Update with nothing changed keeps 3, and a cleared source
  // gives 0.
  l.Update();
  EXPECT_EQ(l.Count(), 3);
  l.Update();
  EXPECT_EQ(l.Count(), 3);
  l.SetSourceImageCollection(nullptr);
  l.Update();
  EXPECT_EQ(l.Count(), 0);
}

TEST(VirtualImageList, RemovedSourcesAreForgotten) {
  auto* coll = new TkxGPImageCollection(nullptr);
  coll->Images()->Add()->SetPngImage(SolidPng(8, 8, 0xFF00FF00u).get());
  auto src = SourceList(2);
  TkxGPVirtualImageList l(nullptr);
  l.SetSourceImageCollection(coll);
  ASSERT_EQ(l.Count(), 1);
  delete coll;
  // Deleting the collection clears the list's reference to it, but the entries remain and draw
  // nothing.
  EXPECT_EQ(l.SourceImageCollection(), nullptr);
  EXPECT_EQ(l.Count(), 1);  // the entries stay
  TSurface s(16, 16);
  l.Draw(&s.Canvas, 0, 0, 0);
  EXPECT_EQ(s.Ink(TRect(0, 0, 16, 16)), 0);
  l.SetSourceImageList(src.get());
  EXPECT_EQ(l.Count(), 2);
  // Destroying the image list clears this reference as well, and entry 0 draws nothing.
  src.reset();
  EXPECT_EQ(l.SourceImageList(), nullptr);
  l.Draw(&s.Canvas, 0, 0, 0);
  EXPECT_EQ(s.Ink(TRect(0, 0, 16, 16)), 0);

  // The list going first leaves the sources intact.
  auto src2 = SourceList(1);
  {
    TkxGPVirtualImageList gone(nullptr);
    gone.SetSourceImageList(src2.get());
  }
  // The virtual list destroyed first leaves its source list with its one picture.
  EXPECT_EQ(src2->Count(), 1);
}

TEST(VirtualImageList, InterpolationModeReachesCollectionPictures) {
  TkxGPImageCollection coll(nullptr);
  coll.Images()->Add()->SetPngImage(MakePng(96, 96, [](int x, int y) { return Artwork(0, x, y); }).get());
  TkxGPVirtualImageList a(nullptr), b(nullptr);
  b.SetInterpolationMode(kxgppimHighQualityBilinear);
  for (auto* l : {&a, &b}) {
    Size(*l, 30, 1);
    l->SetSourceImageCollection(&coll);
  }
  // The same collection picture at 30 pixels differs between the default and high-quality bilinear
  // interpolation.
  EXPECT_NE(Drawn(a, 0), Drawn(b, 0));
  // The pixel offset mode moves the sampling grid.
  TkxGPVirtualImageList c(nullptr);
  c.SetPixelOffsetMode(kxgppomHighQuality);
  Size(c, 30, 1);
  c.SetSourceImageCollection(&coll);
  EXPECT_NE(Drawn(a, 0), Drawn(c, 0));
}

TEST(VirtualImageList, StoredWithoutPicturesAndRebuiltAfterLoading) {
  // The image classes and the form class must be registered for the binary reader to recreate them
  // by name.
  RegisterImageClasses();
  RegisterClass(&TListForm::Class);
  TListForm form(nullptr);
  form.SetName(u"Form1");
  auto src = SourceList(10, &form);
  src->SetName(u"ImageList1");
  auto* l = new TkxGPVirtualImageList(&form);
  l->SetName(u"kxGPVirtualImageList1");
  Size(*l, 24, 1);
  l->SetInterpolationMode(kxgppimHighQualityBilinear);
  l->SetSourceImageList(src.get());
  ASSERT_EQ(l->Count(), 10);
  // The text form holds only settings and the source's name, no picture data. Scale factor and
  // count do not appear.
  std::string text = StringToUtf8(WriteComponentText(&form));
  std::string want =
      "  object kxGPVirtualImageList1: TkxGPVirtualImageList\r\n"
      "    DirectDraw = True\r\n"
      "    PixelOffsetMode = kxgppomDefault\r\n"
      "    InterpolationMode = kxgppimHighQualityBilinear\r\n"
      "    Width = 24\r\n"
      "    Height = 24\r\n"
      "    DefaultWidth = 24\r\n"
      "    DefaultHeight = 24\r\n"
      "    SourceImageList = ImageList1\r\n"
      "  end\r\n";
  // On failure, prints the text from the virtual list's object onwards.
  EXPECT_NE(text.find(want), std::string::npos) << text.substr(text.find("  object kxGPVirtual"));

  std::vector<Byte> binary = WriteComponentBinary(&form);
  std::unique_ptr<TComponent> read(ReadComponentData(binary, nullptr));
  auto* rl = dynamic_cast<TkxGPVirtualImageList*>(read->FindComponent(u"kxGPVirtualImageList1"));
  ASSERT_NE(rl, nullptr);
  EXPECT_EQ(rl->SourceImageList(), read->FindComponent(u"ImageList1"));
  // The loaded list resolves ImageList1 and rebuilds to ten entries of 24 pixels that draw like
  // the original.
  EXPECT_EQ(rl->Count(), 10);
  EXPECT_EQ(rl->Width(), 24);
  EXPECT_EQ(rl->InterpolationMode(), kxgppimHighQualityBilinear);
  EXPECT_EQ(Drawn(*rl, 3), Drawn(*l, 3));
  // Writing the loaded form again gives the same bytes.
  EXPECT_EQ(WriteComponentBinary(read.get()), binary);
  src.release();  // owned by the form
}

TEST(VirtualImageList, ASizeChosenInTheDesignerBecomesTheScaleOneSize) {
  TkxGPVirtualImageList l(nullptr);
  EXPECT_TRUE(l.InheritsFrom(&TkxCustomImageList::Class));
  l.SetDesigning(true);
  l.SetSize(32, 20);
  // While designing, SetSize becomes the scale-one size. Outside the designer, SetSize leaves
  // DefaultWidth alone.
  EXPECT_EQ(l.DefaultWidth(), 32);
  EXPECT_EQ(l.DefaultHeight(), 20);
  l.SetDesigning(false);
  l.SetSize(16, 16);
  EXPECT_EQ(l.DefaultWidth(), 32);
  l.SetScaleFactor(2);
  // 32 * 2 = 64 and 20 * 2 = 40.
  EXPECT_EQ(l.Width(), 64);
  EXPECT_EQ(l.Height(), 40);
}

TEST(VirtualImageList, ChangedSourcePicturesShowAtTheNextDraw) {
  auto src = SourceList(2);
  TkxGPVirtualImageList l(nullptr);
  l.SetSourceImageList(src.get());
  std::vector<std::uint32_t> before = Drawn(l, 1), beforeDisabled = Drawn(l, 1, false);
  // A repeated draw gives the same pixels.
  EXPECT_EQ(Drawn(l, 1), before);
  TBitmap green;
  FillBitmap(green, 96, 96, [](int, int) { return 0xFF00FF00u; });
  // Replacing the source picture needs no Rebuild: the next direct draw shows green.
  src->Replace(1, &green, nullptr);
  EXPECT_EQ(Drawn(l, 1)[8 * 16 + 8], 0xFF00FF00u);
  // Disabled means a quarter, 255 / 4 = 63 = 0x3F, in both the alpha and the green channel.
  EXPECT_EQ(Drawn(l, 1, false)[8 * 16 + 8], 0x3F003F00u);
  EXPECT_NE(Drawn(l, 0), Drawn(l, 1));
  // A source list that goes away takes nothing of it along.
  src.reset();
  TSurface s(16, 16);
  l.Draw(&s.Canvas, 0, 0, 1);
  // The entry at index 1 still exists but draws nothing.
  EXPECT_EQ(s.Ink(TRect(0, 0, 16, 16)), 0);
}
