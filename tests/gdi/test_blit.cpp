// Block transfers, raster operations, stretching, blending and gradients on known pixels.
#include "DrawFixture.h"

using namespace kxtest;

namespace {
// Opaque white, the colour every check expects on pixels an operation must leave alone, which the
// canvases below start out as when no fill is given.
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

// Gives each coordinate its own opaque value as long as x stays below 1000, so a misplaced pixel
// is caught; for example (12, 3) gives 3012, which is 0xFF000BC4.
std::uint32_t Unique(int x, int y) { return 0xFF000000u | std::uint32_t(y * 1000 + x); }
}  // namespace

TEST(Blit, SrcCopyTransfersAllFourBytesAndStaysOnTheSource) {
  // The source alpha byte is 0x80, not 0xFF, so the checks below also prove that SRCCOPY carries
  // the alpha byte across unchanged.
  Canvas src(10, 10, 0x80402010u);
  // A fully transparent black corner, to show that an all-zero pixel is copied as it is and not
  // skipped.
  src.Ref(0, 0) = 0x00000000u;
  Canvas dst(20, 20);
  // The 10 by 10 source lands on destination columns and rows 5 to 14.
  ASSERT_TRUE(BitBlt(dst.Dc, 5, 5, 10, 10, src.Dc, 0, 0, SRCCOPY));
  EXPECT_EQ(dst.At(5, 5), 0u);
  EXPECT_EQ(dst.At(6, 5), 0x80402010u);
  EXPECT_EQ(dst.At(14, 14), 0x80402010u);
  // The first pixel past the copied block must still hold the canvas colour.
  EXPECT_EQ(dst.At(15, 15), kWhite);
  // Only pixels that exist on the source are transferred.
  dst.Clear(kWhite);
  // Source columns -3 to 16 map to destination 0 to 19, but only source columns 0 to 9 exist,
  // which gives destination 3 to 12. Source rows 4 to 23 exist only as rows 4 to 9, which gives
  // destination rows 0 to 5, so the changed area is (3, 0, 13, 6).
  BitBlt(dst.Dc, 0, 0, 20, 20, src.Dc, -3, 4, SRCCOPY);
  EXPECT_EQ(dst.Changed(kWhite), TRect(3, 0, 13, 6));
  // Negative extents are normalised.
  dst.Clear(kWhite);
  // A width and height of -4 from (10, 10) cover destination [6, 10). The source origin (8, 8) is
  // shifted the same way to cover [4, 8), which lies inside the 10 by 10 source.
  BitBlt(dst.Dc, 10, 10, -4, -4, src.Dc, 8, 8, SRCCOPY);
  EXPECT_EQ(dst.Changed(kWhite), TRect(6, 6, 10, 10));
  // SRCCOPY needs a source DC, so a null one makes the call fail.
  EXPECT_FALSE(BitBlt(dst.Dc, 0, 0, 2, 2, nullptr, 0, 0, SRCCOPY));
}

TEST(Blit, OverlappingScrollWithinOneDc) {
  // The offsets move the block down-right, up-left, up-right and straight down by one row, so the
  // copy has to pick a safe order for every kind of overlap.
  for (TPoint d : {TPoint(5, 3), TPoint(-4, -6), TPoint(3, -2), TPoint(0, 1)}) {
    Canvas c(40, 40);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) c.Ref(x, y) = Unique(x, y);
    // A clip made of several rectangles must not change the result.
    ExcludeClipRect(c.Dc, 16, 16, 20, 20);
    // The source block at 10 to 29 overlaps its own destination, so any pixel written before it is
    // read would show up below as a wrong value.
    ASSERT_TRUE(BitBlt(c.Dc, 10 + d.X, 10 + d.Y, 20, 20, c.Dc, 10, 10, SRCCOPY));
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) {
        TPoint p{10 + d.X + x, 10 + d.Y + y};
        // Pixels in the excluded rectangle keep their old values, so they are not checked.
        if (TRect(16, 16, 20, 20).Contains(p)) continue;
        // Every visible destination pixel must hold what the source pixel held before the call
        // started.
        ASSERT_EQ(c.At(p.X, p.Y), Unique(10 + x, 10 + y)) << d.X << "," << d.Y << " at " << x << "," << y;
      }
    // And with a raster operation that reads the destination too.
    Canvas e(40, 40);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) e.Ref(x, y) = Unique(x, y);
    // SRCINVERT reads both the source and the destination within the same overlapping area, so
    // both must be taken from the pixels as they were before the call.
    BitBlt(e.Dc, 10 + d.X, 10 + d.Y, 20, 20, e.Dc, 10, 10, SRCINVERT);
    // The expected value keeps the alpha at 0xFF instead of XORing the two opaque alphas to zero,
    // so the operation is checked on the colour bytes only.
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x)
        ASSERT_EQ(e.At(10 + d.X + x, 10 + d.Y + y),
                  0xFF000000u | ((Unique(10 + x, 10 + y) ^ Unique(10 + d.X + x, 10 + d.Y + y)) & 0xFFFFFF));
  }
}

TEST(Blit, RasterOperationsOnKnownPixels) {
  // These are the destination, source and pattern colours as 0xRRGGBB. They use different bit
  // patterns so that each raster operation gives a different result.
  const std::uint32_t d = 0x0F0F0F, s = 0x00FF33, p = 0xAA55F0;
  // Each case pairs a raster code with its expected colour. 0x00E20746 is expected to give ((p ^
  // d) & s) ^ d, which takes the pattern bit where the source bit is 1 and the destination bit
  // where it is 0. 0x00AA0029 is expected to leave the destination unchanged.
  struct Case {
    DWORD Rop;
    std::uint32_t Expect;
  } cases[] = {
      {SRCPAINT, s | d},        {SRCAND, s & d},         {SRCINVERT, s ^ d},
      {SRCERASE, s & ~d},       {NOTSRCCOPY, ~s},        {NOTSRCERASE, ~(s | d)},
      {MERGECOPY, p & s},       {MERGEPAINT, ~s | d},    {PATCOPY, p},
      {PATPAINT, p | ~s | d},   {PATINVERT, p ^ d},      {DSTINVERT, ~d},
      {BLACKNESS, 0},           {WHITENESS, 0xFFFFFF},   {0x00E20746, ((p ^ d) & s) ^ d},
      {0x00AA0029, d},
  };
  Canvas src(4, 4, 0xFF000000u | s);
  for (const Case& k : cases) {
    // Each case gets a fresh destination, so results do not build up from one case to the next.
    Canvas dst(4, 4, 0xFF000000u | d);
    // This solid brush has the same colour as p, so the pattern operations see p.
    dst.Brush(CreateSolidBrush(RGB(0xAA, 0x55, 0xF0)));
    ASSERT_TRUE(BitBlt(dst.Dc, 1, 1, 2, 2, src.Dc, 0, 0, k.Rop));
    // Operations that use ~ set the top byte too, so the expected value is masked to 24 bits and
    // forced opaque.
    EXPECT_EQ(dst.At(1, 1), 0xFF000000u | (k.Expect & 0xFFFFFF)) << std::hex << k.Rop;
    // Pixel (0, 0) lies outside the 2 by 2 target and must stay as it was.
    EXPECT_EQ(dst.At(0, 0), 0xFF000000u | d);
  }
  // Pattern-only operations work without a source, and a hatched pattern follows the brush origin.
  Canvas c(16, 4, 0xFF000000u | d);
  // A one-pixel vertical white hatch. Over 16 columns it gives two line columns per row, which is
  // where the count of 4 in a 16 by 2 strip comes from.
  HBRUSH hatch = c.Own(CreateHatchBrush(HS_VERTICAL, RGB(255, 255, 255)));
  SelectObject(c.Dc, hatch);
  // With a black background, the gaps between hatch lines XOR the destination with zero and leave
  // it as it is, so only the line pixels change.
  SetBkColor(c.Dc, RGB(0, 0, 0));
  ASSERT_TRUE(PatBlt(c.Dc, 0, 0, 16, 2, PATINVERT));
  EXPECT_EQ(c.Count(0xFF000000u | (~d & 0xFFFFFF), {0, 0, 16, 2}), 4);
  // A second PATINVERT undoes the first, since XOR applied twice cancels, so all 64 pixels of the
  // 16 by 4 canvas are back to d.
  PatBlt(c.Dc, 0, 0, 16, 2, PATINVERT);
  EXPECT_EQ(c.Count(0xFF000000u | d), 64);
  // PatBlt takes only operations that need no source, so SRCCOPY is refused.
  EXPECT_FALSE(PatBlt(c.Dc, 0, 0, 2, 2, SRCCOPY));
  // Negative extents from (16, 4) cover columns 0 to 15 and rows 2 to 3, which is the 32 pixels
  // counted next.
  ASSERT_TRUE(PatBlt(c.Dc, 16, 4, -16, -2, WHITENESS));
  EXPECT_EQ(c.Count(kWhite), 32);
}

TEST(Blit, MonochromeConversions) {
  // 1-bit source: 0 bits take the destination's text colour, 1 bits its background colour.
  BYTE bits[2] = {0xA0, 0x00};
  // 0xA0 sets bits 0 and 2 of the row, so pixels 0 and 2 take the background colour and pixels 1
  // and 3 take the text colour. The second byte is there because a monochrome bitmap row is padded
  // to an even number of bytes.
  HBITMAP mono = CreateBitmap(8, 1, 1, 1, bits);
  HDC mdc = CreateCompatibleDC(nullptr);
  SelectObject(mdc, mono);
  Canvas c(8, 1);
  SetTextColor(c.Dc, RGB(255, 0, 0));
  SetBkColor(c.Dc, RGB(0, 0, 255));
  BitBlt(c.Dc, 0, 0, 8, 1, mdc, 0, 0, SRCCOPY);
  const std::uint32_t red = Px(RGB(255, 0, 0)), blue = Px(RGB(0, 0, 255));
  EXPECT_EQ(c.At(0, 0), blue);
  EXPECT_EQ(c.At(1, 0), red);
  EXPECT_EQ(c.At(2, 0), blue);
  EXPECT_EQ(c.At(3, 0), red);
  // Colour to monochrome: the source's background colour becomes white, the rest black.
  c.Ref(0, 0) = Px(RGB(0, 255, 0));
  c.Ref(1, 0) = Px(RGB(255, 0, 0));
  c.Ref(2, 0) = Px(RGB(0, 255, 0));
  c.Ref(3, 0) = Px(RGB(0, 0, 0));
  SetBkColor(c.Dc, RGB(0, 255, 0));
  BitBlt(mdc, 0, 0, 4, 1, c.Dc, 0, 0, SRCCOPY);
  // Only four pixels were copied, so only the top nibble of the first byte is checked.
  EXPECT_EQ(mono->Bits[0] & 0xF0, 0xA0);
  DeleteDC(mdc);
  DeleteObject(mono);
}

TEST(Blit, StretchNearestMapsCentresAndMirrors) {
  Canvas src(4, 4);
  const std::uint32_t col[4] = {0xFF000001u, 0xFF000002u, 0xFF000003u, 0xFF000004u};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) src.Ref(x, y) = col[x] + (std::uint32_t(y) << 8);
  Canvas dst(8, 8);
  SetStretchBltMode(dst.Dc, COLORONCOLOR);
  // A 4 to 8 stretch repeats each source column twice, so destination x reads col[x / 2].
  ASSERT_TRUE(StretchBlt(dst.Dc, 0, 0, 8, 1, src.Dc, 0, 0, 4, 1, SRCCOPY));
  for (int x = 0; x < 8; ++x) EXPECT_EQ(dst.At(x, 0), col[x / 2]) << x;
  // For a 4 to 3 stretch, the destination centres 0.5, 1.5 and 2.5 map to source 0.67, 2 and 3.33,
  // which round down to columns 0, 2 and 3. Column 1 is skipped.
  StretchBlt(dst.Dc, 0, 1, 3, 1, src.Dc, 0, 0, 4, 1, SRCCOPY);
  EXPECT_EQ(dst.At(0, 1), col[0]);
  EXPECT_EQ(dst.At(1, 1), col[2]);
  EXPECT_EQ(dst.At(2, 1), col[3]);
  EXPECT_EQ(dst.At(3, 1), kWhite);
  // A negative destination width covers [x + w, x) mirrored; so does a negative source width.
  StretchBlt(dst.Dc, 8, 2, -8, 1, src.Dc, 0, 0, 4, 1, SRCCOPY);
  // From source x = 4 with width -4 the source covers [0, 4) mirrored, which gives the same result
  // as the line above.
  StretchBlt(dst.Dc, 0, 3, 8, 1, src.Dc, 4, 0, -4, 1, SRCCOPY);
  // Mirroring both the destination and the source cancels out, so this row matches the unmirrored
  // stretch.
  StretchBlt(dst.Dc, 8, 4, -8, 1, src.Dc, 4, 0, -4, 1, SRCCOPY);
  for (int x = 0; x < 8; ++x) {
    EXPECT_EQ(dst.At(x, 2), col[3 - x / 2]) << x;
    EXPECT_EQ(dst.At(x, 3), col[3 - x / 2]) << x;
    EXPECT_EQ(dst.At(x, 4), col[x / 2]) << x;
  }
  // Vertical mirror with a raster operation.
  dst.Clear(0xFF000000u);
  // Destination rows [0, 8) are filled mirrored from source rows 0 to 3, so row y reads source row
  // 3 - y / 2, which is held in the green byte.
  StretchBlt(dst.Dc, 0, 8, 1, -8, src.Dc, 0, 0, 1, 4, SRCPAINT);
  for (int y = 0; y < 8; ++y) EXPECT_EQ(dst.At(0, y), col[0] + (std::uint32_t(3 - y / 2) << 8)) << y;
}

TEST(Blit, HalftoneAveragesTheCoveredArea) {
  Canvas src(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) src.Ref(x, y) = ((x + y) & 1) ? 0xFFFFFFFFu : 0xFF000000u;
  Canvas dst(8, 8, 0);
  SetStretchBltMode(dst.Dc, HALFTONE);
  // Each block averages to 127.5 per colour channel, which rounds up to 0x80, and the alpha stays
  // 0xFF.
  ASSERT_TRUE(StretchBlt(dst.Dc, 0, 0, 2, 2, src.Dc, 0, 0, 4, 4, SRCCOPY));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) EXPECT_EQ(dst.At(x, y), 0xFF808080u);
  // Enlarging a flat colour keeps it exactly.
  Canvas flat(1, 1, 0xC0102030u);
  // A 1 by 1 to 5 by 5 enlargement, whose 25 pixels must all keep the flat colour, alpha 0xC0
  // included.
  StretchBlt(dst.Dc, 0, 3, 5, 5, flat.Dc, 0, 0, 1, 1, SRCCOPY);
  EXPECT_EQ(dst.Count(0xC0102030u), 25);
  // A 3:1 reduction of a ramp gives the mean of each group of three.
  Canvas ramp(6, 1);
  // The blue channel holds 0, 30, 60, 90, 120 and 150.
  for (int x = 0; x < 6; ++x) ramp.Ref(x, 0) = 0xFF000000u | std::uint32_t(x * 30);
  // The means are (0 + 30 + 60) / 3 = 30 = 0x1E and (90 + 120 + 150) / 3 = 120 = 0x78.
  StretchBlt(dst.Dc, 5, 0, 2, 1, ramp.Dc, 0, 0, 6, 1, SRCCOPY);
  EXPECT_EQ(dst.At(5, 0), 0xFF00001Eu);
  EXPECT_EQ(dst.At(6, 0), 0xFF000078u);
  // Mirrored, the groups swap places.
  StretchBlt(dst.Dc, 7, 1, -2, 1, ramp.Dc, 0, 0, 6, 1, SRCCOPY);
  EXPECT_EQ(dst.At(5, 1), 0xFF000078u);
  EXPECT_EQ(dst.At(6, 1), 0xFF00001Eu);
}

namespace {
// The documented blend with exact rounding: products divided by 255 to the nearest integer.
std::uint32_t ReferenceBlend(std::uint32_t s, std::uint32_t d, int sca, bool perPixel) {
  // Without per-pixel alpha the source alpha byte counts as 255, so only the constant alpha scales
  // the source.
  if (!perPixel) s |= 0xFF000000u;
  // Divides by 255 rounding to the nearest value, since (v + 127) / 255 rounds up at a remainder
  // of 128 or more. For example, 0x20 * 64 = 2048 gives 2175 / 255 = 8.
  auto div255 = [](int v) { return (v + 127) / 255; };
  int sc[4], dc[4];
  for (int i = 0; i < 4; ++i) {
    // Every channel, alpha included, is scaled by the constant alpha.
    sc[i] = div255(int((s >> (8 * i)) & 0xFF) * sca);
    dc[i] = int((d >> (8 * i)) & 0xFF);
  }
  std::uint32_t out = 0;
  // The destination is weighted by 255 minus the scaled source alpha, added to the source, and
  // clamped to 255. For 0x80400000 over 0xFF0000FF at constant alpha 255, the weight is 127, so
  // blue becomes 127 = 0x7F, red becomes 0x40 and alpha becomes 128 + 127 = 255. That gives
  // 0xFF40007F.
  for (int i = 0; i < 4; ++i) out |= std::uint32_t(std::min(255, sc[i] + div255(dc[i] * (255 - sc[3])))) << (8 * i);
  return out;
}
}  // namespace

TEST(Blit, AlphaBlendOnKnownPremultipliedPixels) {
  Canvas src(4, 1);
  Canvas dst(4, 4);
  // Blends one source pixel onto one destination pixel at the origin and returns the result.
  auto blend = [&](std::uint32_t s, std::uint32_t d, BYTE sca, BYTE format) {
    src.Ref(0, 0) = s;
    dst.Ref(0, 0) = d;
    EXPECT_TRUE(AlphaBlend(dst.Dc, 0, 0, 1, 1, src.Dc, 0, 0, 1, 1, BLENDFUNCTION{AC_SRC_OVER, 0, sca, format}));
    return dst.At(0, 0);
  };
  // Per-pixel alpha: half-transparent dark red over opaque blue.
  EXPECT_EQ(blend(0x80400000u, 0xFF0000FFu, 255, AC_SRC_ALPHA), 0xFF40007Fu);
  // Constant alpha only: the source's alpha byte is ignored.
  EXPECT_EQ(blend(0x00FF0000u, 0xFF0000FFu, 128, 0), 0xFF80007Fu);
  // Both.
  EXPECT_EQ(blend(0x80800000u, 0xFF00FF00u, 128, AC_SRC_ALPHA), 0xFF40BF00u);
  // Onto a transparent destination the scaled source is the result.
  EXPECT_EQ(blend(0xC0604020u, 0x00000000u, 255, AC_SRC_ALPHA), 0xC0604020u);
  // With constant alpha 64 every byte is scaled: 0x20 gives 8, 0x40 gives 16, 0x60 gives 24 and
  // 0xC0 gives 48, so the result is 0x30181008.
  EXPECT_EQ(blend(0xC0604020u, 0x00000000u, 64, AC_SRC_ALPHA), 0x30181008u);
  // A fully transparent source leaves the destination alone.
  EXPECT_EQ(blend(0x00000000u, 0x12345678u, 255, AC_SRC_ALPHA), 0x12345678u);

  // Every source alpha at several constant alphas, over opaque and half-transparent pixels.
  Canvas ramp(256, 1);
  // Red a, green a / 2 and blue a / 3 never exceed the alpha a, so every pixel is a valid
  // premultiplied value for the whole range of a from 0 to 255.
  for (int a = 0; a < 256; ++a) ramp.Ref(a, 0) = std::uint32_t(a) << 24 | std::uint32_t(a) << 16 | std::uint32_t(a / 2) << 8 | std::uint32_t(a / 3);
  for (BYTE format : {BYTE(0), AC_SRC_ALPHA}) {
    // The constant alphas include the edge values 0, 1, 254 and 255.
    for (int sca : {0, 1, 77, 128, 200, 254, 255}) {
      // One destination is opaque and the other has alpha 0x80, so the destination term is checked
      // both with and without full alpha.
      for (std::uint32_t d : {0xFF80C040u, 0x80402010u}) {
        Canvas out(256, 1, d);
        ASSERT_TRUE(AlphaBlend(out.Dc, 0, 0, 256, 1, ramp.Dc, 0, 0, 256, 1,
                               BLENDFUNCTION{AC_SRC_OVER, 0, BYTE(sca), format}));
        // Every result must match the reference exactly, so no rounding difference is allowed.
        for (int a = 0; a < 256; ++a)
          ASSERT_EQ(out.At(a, 0), ReferenceBlend(ramp.At(a, 0), d, sca, format == AC_SRC_ALPHA))
              << "alpha " << a << " sca " << sca << " format " << int(format);
      }
    }
  }
}

TEST(Blit, AlphaBlendStretchesAndRejectsBadRectangles) {
  Canvas src(2, 2);
  src.Ref(0, 0) = 0xFF0000FFu;
  src.Ref(1, 0) = 0xFF00FF00u;
  src.Ref(0, 1) = 0xFFFF0000u;
  src.Ref(1, 1) = 0x00000000u;
  Canvas dst(8, 8, 0xFF101010u);
  BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  // A 2 to 4 stretch gives each source pixel a 2 by 2 block.
  ASSERT_TRUE(AlphaBlend(dst.Dc, 0, 0, 4, 4, src.Dc, 0, 0, 2, 2, bf));
  EXPECT_EQ(dst.At(1, 1), 0xFF0000FFu);
  EXPECT_EQ(dst.At(2, 1), 0xFF00FF00u);
  EXPECT_EQ(dst.At(1, 2), 0xFFFF0000u);
  // This block comes from the fully transparent source pixel, so the destination keeps its colour.
  EXPECT_EQ(dst.At(3, 3), 0xFF101010u);
  // A source origin of 1 with width 2 runs past the 2-pixel source, so the call is refused.
  EXPECT_FALSE(AlphaBlend(dst.Dc, 0, 0, 4, 4, src.Dc, 1, 0, 2, 2, bf));
  // Unlike BitBlt, AlphaBlend refuses a negative destination extent instead of normalising it.
  EXPECT_FALSE(AlphaBlend(dst.Dc, 0, 0, -4, 4, src.Dc, 0, 0, 2, 2, bf));
  EXPECT_FALSE(AlphaBlend(dst.Dc, 0, 0, 4, 4, src.Dc, 0, 0, 0, 2, bf));
  // Only operation 0, AC_SRC_OVER, is accepted.
  bf.BlendOp = 1;
  EXPECT_FALSE(AlphaBlend(dst.Dc, 0, 0, 4, 4, src.Dc, 0, 0, 2, 2, bf));
}

TEST(Blit, TransparentBltSkipsTheKeyColour) {
  Canvas src(2, 2, Px(RGB(255, 0, 255)));
  src.Ref(1, 0) = Px(RGB(10, 20, 30));
  src.Ref(0, 1) = Px(RGB(40, 50, 60));
  Canvas dst(8, 8);
  // Each of the two non-key source pixels covers a 2 by 2 block, which is why exactly 8 pixels
  // change below.
  ASSERT_TRUE(TransparentBlt(dst.Dc, 0, 0, 4, 4, src.Dc, 0, 0, 2, 2, RGB(255, 0, 255)));
  EXPECT_EQ(dst.At(0, 0), kWhite);
  EXPECT_EQ(dst.At(3, 1), Px(RGB(10, 20, 30)));
  EXPECT_EQ(dst.At(1, 3), Px(RGB(40, 50, 60)));
  EXPECT_EQ(dst.At(3, 3), kWhite);
  EXPECT_EQ(dst.Count(kWhite), 64 - 8);
  // A negative destination width is refused here too.
  EXPECT_FALSE(TransparentBlt(dst.Dc, 0, 0, -4, 4, src.Dc, 0, 0, 2, 2, 0));
}

TEST(Blit, MaskBltChoosesTheOperationPerMaskBit) {
  // Each 4-pixel row of the mask uses two bytes because monochrome rows are padded to an even
  // number of bytes.
  BYTE bits[4] = {0xC0, 0, 0x30, 0};  // row 0: 1100, row 1: 0011
  HBITMAP mask = CreateBitmap(4, 2, 1, 1, bits);
  Canvas src(4, 2, 0xFF123456u);
  Canvas dst(4, 2, 0xFF0000FFu);
  // With MAKEROP4, pixels whose mask bit is 1 use the first operation and pixels whose bit is 0
  // use the second. Here that means copying the source or inverting the blue destination to
  // 0xFFFFFF00 with its alpha kept.
  ASSERT_TRUE(MaskBlt(dst.Dc, 0, 0, 4, 2, src.Dc, 0, 0, mask, 0, 0, MAKEROP4(SRCCOPY, DSTINVERT)));
  EXPECT_EQ(dst.At(0, 0), 0xFF123456u);
  EXPECT_EQ(dst.At(1, 0), 0xFF123456u);
  EXPECT_EQ(dst.At(2, 0), 0xFFFFFF00u);
  EXPECT_EQ(dst.At(0, 1), 0xFFFFFF00u);
  EXPECT_EQ(dst.At(3, 1), 0xFF123456u);
  // A mask origin of 1 with width 4 runs past the 4-pixel mask, so the call fails.
  EXPECT_FALSE(MaskBlt(dst.Dc, 0, 0, 4, 2, src.Dc, 0, 0, mask, 1, 0, SRCCOPY));
  DeleteObject(mask);
}

TEST(Blit, GradientFillEndpointsAndMidpoint) {
  Canvas c(300, 40);
  TRIVERTEX v[2];
  v[0].x = 0;
  v[0].y = 0;
  v[1].x = 256;
  v[1].y = 2;
  // 0xFF00 puts 255 in the high byte of each 16-bit channel, which over 256 pixels gives one step
  // per column.
  v[1].Red = v[1].Green = v[1].Blue = 0xFF00;
  GRADIENT_RECT r{0, 1};
  ASSERT_TRUE(GradientFill(c.Dc, v, 2, &r, 1, GRADIENT_FILL_RECT_H));
  // The check expects pixel x to hold x in every channel.
  for (int x = 0; x < 256; ++x) ASSERT_EQ(c.At(x, 1), 0xFF000000u | std::uint32_t(x * 0x010101)) << x;
  // The right edge is exclusive, so column 256 is not filled.
  EXPECT_EQ(c.At(256, 1), kWhite);
  // 11 pixels: exact colours at both ends and halfway.
  TRIVERTEX w[2];
  // The rectangle spans columns 9 to 19 (11 pixels) and rows 10 to 20.
  w[0].x = 20, w[0].y = 10, w[0].Red = 10 << 8, w[0].Green = 20 << 8, w[0].Blue = 30 << 8;
  w[1].x = 9, w[1].y = 21, w[1].Red = 200 << 8, w[1].Green = 100 << 8, w[1].Blue = 0;
  // UpperLeft lies right of LowerRight: the colours follow the positions.
  ASSERT_TRUE(GradientFill(c.Dc, w, 2, &r, 1, GRADIENT_FILL_RECT_H));
  // Column 9 takes w[1]'s colour because w[1] is the vertex at x = 9. The midpoint at column 14 is
  // (10 + 200) / 2 = 105, (20 + 100) / 2 = 60 and 30 / 2 = 15.
  EXPECT_EQ(c.At(9, 15), Px(RGB(200, 100, 0)));
  EXPECT_EQ(c.At(19, 15), Px(RGB(10, 20, 30)));
  EXPECT_EQ(c.At(14, 15), Px(RGB(105, 60, 15)));
  EXPECT_EQ(c.At(20, 15), kWhite);
  // A one-column strip, so the vertical gradient runs from row 10 (w[0]) to row 20 (w[1], whose y
  // = 21 is exclusive).
  w[0].x = 30, w[1].x = 31;
  ASSERT_TRUE(GradientFill(c.Dc, w, 2, &r, 1, GRADIENT_FILL_RECT_V));
  EXPECT_EQ(c.At(30, 10), Px(RGB(10, 20, 30)));
  EXPECT_EQ(c.At(30, 20), Px(RGB(200, 100, 0)));
  EXPECT_EQ(c.At(30, 15), Px(RGB(105, 60, 15)));
  // Index 2 is past the end of a 2-vertex array, so the fill is refused.
  GRADIENT_RECT bad{0, 2};
  EXPECT_FALSE(GradientFill(c.Dc, w, 2, &bad, 1, GRADIENT_FILL_RECT_H));
}

TEST(Blit, GradientTrianglesTileWithoutGaps) {
  Canvas c(40, 40);
  TRIVERTEX v[4];
  v[0].x = 5, v[0].y = 5, v[1].x = 25, v[1].y = 5, v[2].x = 25, v[2].y = 25, v[3].x = 5, v[3].y = 25;
  // Giving all vertices the same colour makes each triangle flat, so the pixels can be counted by
  // colour.
  for (auto& t : v) t.Red = 0xFF00;
  GRADIENT_TRIANGLE first{0, 1, 2};
  ASSERT_TRUE(GradientFill(c.Dc, v, 4, &first, 1, GRADIENT_FILL_TRIANGLE));
  for (auto& t : v) t.Red = 0, t.Blue = 0xFF00;
  GRADIENT_TRIANGLE second{0, 2, 3};
  // The second triangle shares the diagonal from (5, 5) to (25, 25) with the first.
  ASSERT_TRUE(GradientFill(c.Dc, v, 4, &second, 1, GRADIENT_FILL_TRIANGLE));
  EXPECT_EQ(c.Changed(kWhite), TRect(5, 5, 25, 25));
  int red = c.Count(Px(RGB(255, 0, 0))), blue = c.Count(Px(RGB(0, 0, 255)));
  // A count of 400 is the whole 20 by 20 square, which means the two triangles leave no gaps
  // between them.
  EXPECT_EQ(red + blue, 400);
  // 210 is 20 * 21 / 2, the triangle on one side of the diagonal with the diagonal pixels
  // included.
  EXPECT_EQ(red, 210);  // the diagonal belongs to the first triangle
  // Vertex colours dominate next to their vertices.
  Canvas d(40, 40);
  TRIVERTEX t[3];
  t[0].x = 0, t[0].y = 0, t[0].Red = 0xFF00;
  t[1].x = 30, t[1].y = 0, t[1].Green = 0xFF00;
  t[2].x = 0, t[2].y = 30, t[2].Blue = 0xFF00;
  GRADIENT_TRIANGLE tri{0, 1, 2};
  // Red, green and blue sit at the three corners of the triangle.
  GradientFill(d.Dc, t, 3, &tri, 1, GRADIENT_FILL_TRIANGLE);
  EXPECT_GT((d.At(0, 0) >> 16) & 0xFF, 230u);
  EXPECT_GT((d.At(28, 0) >> 8) & 0xFF, 220u);
  EXPECT_GT(d.At(0, 28) & 0xFF, 220u);
  // (20, 20) lies beyond the edge x + y = 30, so it stays white.
  EXPECT_EQ(d.At(20, 20), kWhite);
}

namespace {
// Random opaque-or-translucent pixels from a fixed seed.
void FillRandom(Canvas& c, int w, int h, std::uint32_t seed) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // A linear congruential step that wraps modulo 2^32 through unsigned overflow, so the same
      // seed always gives the same pixels, with any mix of alpha values.
      seed = seed * 1664525u + 1013904223u;
      c.Ref(x, y) = seed;
    }
}
}  // namespace

TEST(Blit, HalftoneHalvingRoundsTheMeanOfEachBlockOnEveryChannel) {
  // Any pixels: each channel of a 2:1 reduction is the mean of its 2 x 2 block, halves rounded
  // up; mirrored, the blocks are taken from the other end. Whole bytes near 255 in every
  // channel must not spill into the neighbouring one.
  constexpr int W = 38, H = 14;
  // 38 by 14 splits into 19 by 7 whole 2 by 2 blocks.
  Canvas src(W, H);
  FillRandom(src, W, H, 7);
  // Four all-0xFF pixels in each of the top two rows give blocks whose channels sum to 1020 and
  // must come out as 0xFF without carrying into the next byte.
  for (int x = 0; x < 4; ++x) src.Ref(x, 0) = src.Ref(x, 1) = 0xFFFFFFFFu;
  Canvas dst(W, H, 0);
  SetStretchBltMode(dst.Dc, HALFTONE);
  // Averages one channel of one block. Adding 2 before dividing by 4 rounds halves up, so a sum of
  // 6 gives 2.
  auto mean = [&](int bx, int by, int shift) {
    std::uint32_t sum = 0;
    for (int k = 0; k < 2; ++k)
      for (int j = 0; j < 2; ++j) sum += (src.At(2 * bx + j, 2 * by + k) >> shift) & 0xFF;
    // The mean is moved back into its channel's position, so the four calls can be ORed together.
    return ((sum + 2) / 4) << shift;
  };
  ASSERT_TRUE(StretchBlt(dst.Dc, 0, 0, W / 2, H / 2, src.Dc, 0, 0, W, H, SRCCOPY));
  // From x = W with width -(W / 2), the mirrored copy fills columns W / 2 to W - 1 of rows H / 2
  // to H - 1.
  ASSERT_TRUE(StretchBlt(dst.Dc, W, H / 2, -(W / 2), H / 2, src.Dc, 0, 0, W, H, SRCCOPY));
  for (int y = 0; y < H / 2; ++y)
    for (int x = 0; x < W / 2; ++x) {
      const std::uint32_t want = mean(x, y, 0) | mean(x, y, 8) | mean(x, y, 16) | mean(x, y, 24);
      ASSERT_EQ(dst.At(x, y), want) << x << "," << y;
      // Block x of the mirrored copy lands in column W - 1 - x.
      ASSERT_EQ(dst.At(W - 1 - x, H / 2 + y), want) << "mirrored " << x << "," << y;
    }
  // Doubling repeats every pixel exactly, inside a clipped destination too.
  Canvas big(2 * W, 2 * H, 0);
  SetStretchBltMode(big.Dc, HALFTONE);
  // The clip leaves a 3-pixel margin on the left, a 5-pixel margin on the right and skips row 0.
  IntersectClipRect(big.Dc, 3, 1, 2 * W - 5, 2 * H);
  ASSERT_TRUE(StretchBlt(big.Dc, 0, 0, 2 * W, 2 * H, src.Dc, 0, 0, W, H, SRCCOPY));
  for (int y = 1; y < 2 * H; ++y)
    for (int x = 3; x < 2 * W - 5; ++x) ASSERT_EQ(big.At(x, y), src.At(x / 2, y / 2)) << x << "," << y;
  // (2, 5) lies left of the clip, so it keeps the canvas's initial zero.
  EXPECT_EQ(big.At(2, 5), 0u) << "outside the clip";
}
