// Cursor images: the masks GetIconInfo hands out for the standard cursors, cursors made from
// bitmaps, and GetDIBits into one bit per pixel.
#include <gtest/gtest.h>

#include <vector>

#include "host/win/WinUser.h"
#include "tests/win/WinTestUtil.h"

namespace vcl::wintest {
namespace {

// Bit x of a 1-bit row.
bool Bit(const BYTE* row, int x) { return (row[x >> 3] >> (7 - (x & 7))) & 1; }

// The mask's rows read back top-down at one bit per pixel.
std::vector<BYTE> MaskRows(HBITMAP mask, int& width, int& height, BITMAPINFO& info) {
  info = BITMAPINFO{};
  EXPECT_GT(GetDIBits(nullptr, mask, 0, 0, nullptr, &info, DIB_RGB_COLORS), 0);
  width = info.bmiHeader.biWidth;
  height = std::abs(info.bmiHeader.biHeight);
  info.bmiHeader.biHeight = -height;
  std::vector<BYTE> bits(size_t(((width + 31) / 32) * 4 * height));
  EXPECT_EQ(GetDIBits(nullptr, mask, 0, UINT(height), bits.data(), &info, DIB_RGB_COLORS), height);
  return bits;
}

class CursorImages : public WinTest {};

TEST_F(CursorImages, EveryStandardCursorHasAMonochromeMaskAtTheCursorSize) {
  const int size = GetSystemMetrics(SM_CXCURSOR);
  for (int id : {IDC_ARROW, IDC_IBEAM, IDC_WAIT, IDC_CROSS, IDC_UPARROW, IDC_SIZENWSE,
                 IDC_SIZENESW, IDC_SIZEWE, IDC_SIZENS, IDC_SIZEALL, IDC_NO, IDC_HAND,
                 IDC_APPSTARTING, IDC_HELP}) {
    SCOPED_TRACE(id);
    ICONINFO info;
    ASSERT_TRUE(GetIconInfo(LoadCursorW(nullptr, id), &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.hbmColor, nullptr);
    BITMAPINFO bi;
    int w = 0, h = 0;
    std::vector<BYTE> rows = MaskRows(info.hbmMask, w, h, bi);
    EXPECT_EQ(bi.bmiHeader.biBitCount, 1);
    EXPECT_EQ(w, size);
    EXPECT_EQ(h, 2 * size);
    // Black and white colour table.
    EXPECT_EQ(bi.bmiColors[0].rgbRed, 0);
    EXPECT_EQ(bi.bmiColors[1].rgbRed, 255);
    const int stride = ((w + 31) / 32) * 4;
    // The pixel under the hot spot is part of the cursor, and most of the cell is not.
    EXPECT_FALSE(Bit(&rows[size_t(info.yHotspot) * stride], int(info.xHotspot)));
    int opaque = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) opaque += !Bit(&rows[size_t(y) * stride], x);
    EXPECT_GT(opaque, 10);
    EXPECT_LT(opaque, size * size / 2);
    DeleteObject(info.hbmMask);
  }
  ICONINFO none;
  EXPECT_FALSE(GetIconInfo(nullptr, &none));
  EXPECT_FALSE(GetIconInfo(LoadIconW(nullptr, IDI_APPLICATION), &none));
}

TEST_F(CursorImages, ACursorMadeFromBitmapsGivesCopiesBack) {
  // An 8 x 16 mask: AND rows 2 and 3 opaque, XOR row 2 white.
  BYTE rows[16][2] = {};
  for (int y = 0; y < 8; ++y) rows[y][0] = (y == 2 || y == 3) ? 0x00 : 0xFF;
  rows[8 + 2][0] = 0xFF;
  HBITMAP mask = CreateBitmap(8, 16, 1, 1, rows);
  ICONINFO in;
  in.xHotspot = 3;
  in.yHotspot = 2;
  in.hbmMask = mask;
  HCURSOR cursor = CreateIconIndirect(&in);
  ASSERT_TRUE(cursor);
  DeleteObject(mask);  // the cursor keeps its own copy
  ICONINFO out;
  ASSERT_TRUE(GetIconInfo(cursor, &out));
  EXPECT_EQ(out.xHotspot, 3u);
  EXPECT_EQ(out.yHotspot, 2u);
  BITMAPINFO bi;
  int w = 0, h = 0;
  std::vector<BYTE> back = MaskRows(out.hbmMask, w, h, bi);
  ASSERT_EQ(h, 16);
  for (int y = 0; y < 16; ++y) EXPECT_EQ(back[size_t(y) * 4], rows[y][0]) << "row " << y;
  // Bottom-up order puts the top row last.
  bi.bmiHeader.biHeight = 16;
  std::vector<BYTE> bottomUp(64);
  ASSERT_EQ(GetDIBits(nullptr, out.hbmMask, 0, 16, bottomUp.data(), &bi, DIB_RGB_COLORS), 16);
  EXPECT_EQ(bottomUp[15 * 4], rows[0][0]);
  EXPECT_EQ(bottomUp[(15 - 10) * 4], rows[10][0]);
  DeleteObject(out.hbmMask);
  DestroyCursor(cursor);

  HBITMAP odd = CreateBitmap(8, 15, 1, 1, nullptr);
  in.hbmMask = odd;
  EXPECT_EQ(CreateIconIndirect(&in), nullptr);  // no room for an XOR half
  DeleteObject(odd);
}

TEST_F(CursorImages, ColourBitmapsReadAtOneBitAreMappedToBlackAndWhite) {
  void* bits = nullptr;
  HBITMAP colour = CreateDIB32(3, 1, &bits);
  auto* px = static_cast<std::uint32_t*>(bits);
  px[0] = 0xFFFFFFFF;
  px[1] = 0xFF000000;
  px[2] = 0xFFE0E0E0;
  BITMAPINFO bi{};
  bi.bmiHeader.biWidth = 3;
  bi.bmiHeader.biHeight = 1;
  bi.bmiHeader.biBitCount = 1;
  BYTE row[4] = {0xAA, 0xAA, 0xAA, 0xAA};
  ASSERT_EQ(GetDIBits(nullptr, colour, 0, 1, row, &bi, DIB_RGB_COLORS), 1);
  EXPECT_EQ(row[0], 0xA0);  // white, black, near-white; padding cleared
  EXPECT_EQ(bi.bmiHeader.biSizeImage, 4u);
  DeleteObject(colour);
}

}  // namespace
}  // namespace vcl::wintest
