// The artwork stored in the main window's description is the artwork of the source PNGs in
// resources/images/glyphs: ImageList1's ten images and the two caption wallpapers carry their
// pixels unchanged (the blocks are written by app/embed_artwork.sh, never by hand).
#include "tests/app/DemoWindowTest.h"

#include "host/graphics/Graphic.h"
#include "host/graphics/ImgList.h"
#include "host/graphics/PngImage.h"
#include "images/kxGPImageCollection.h"

using namespace demotest;
using namespace kx;

namespace {

String Source(const std::string& file) {
  return Utf8ToString(std::string(KX_SOURCE_DIR) + "/resources/images/glyphs/" + file);
}

// Image `index` of a list, premultiplied, as one row of words.
std::vector<std::uint32_t> Cell(TCustomImageList* list, int index) {
  TBitmap b;
  EXPECT_TRUE(list->GetBitmap(index, &b));
  std::vector<std::uint32_t> words;
  for (int y = 0; y < b.Height(); ++y) {
    auto* row = static_cast<const std::uint32_t*>(b.ScanLine(y));
    words.insert(words.end(), row, row + b.Width());
  }
  return words;
}

TEST_F(DemoWindow, StoredGlyphsAndWallpapersAreTheSourcePicturesUnchanged) {
  Start();
  auto* stored = Get<TImageList>(u"ImageList1");
  ASSERT_EQ(stored->Count(), 10);
  EXPECT_EQ(stored->Width(), 96);
  EXPECT_EQ(stored->Height(), 96);
  EXPECT_EQ(stored->ColorDepth(), cd32Bit);
  // Each source PNG taken into a list of the same kind the same way.
  TImageList fresh(96, 96);
  fresh.SetColorDepth(cd32Bit);
  fresh.SetMasked(false);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    TPngImage png;
    png.LoadFromFile(Source("glyph" + std::to_string(i) + ".png"));
    TBitmap b;
    b.Assign(&png);
    ASSERT_EQ(fresh.Add(&b, nullptr), i);
    EXPECT_EQ(Cell(stored, i), Cell(&fresh, i));
  }
  auto* walls = Get<TkxGPImageCollection>(u"kxGPImageCollection1");
  ASSERT_EQ(walls->Count(), 2);
  const char* files[] = {"wallpaper-active.png", "wallpaper-inactive.png"};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(files[i]);
    TPngImage png;
    png.LoadFromFile(Source(files[i]));
    TPngImage* kept = walls->Item(i)->PngImage();
    EXPECT_EQ(kept->Width(), png.Width());
    EXPECT_EQ(kept->Height(), png.Height());
    EXPECT_TRUE(kept->Pixels() == png.Pixels());
  }
}

}  // namespace
