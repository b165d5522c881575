// libFuzzer target of the text functions: DrawTextExW with arbitrary UTF-16 text (unpaired
// surrogates, control characters, long words, bidi marks all come from the bytes) and arbitrary
// flags, tab length, margins and rectangle, on a small memory DC, measured and then drawn. The
// answers must stay sane: characters drawn within the text, a measured rectangle within reach,
// a modified string within the room Win32 grants it (four characters beyond the text), the
// text left as it was otherwise.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "host/gdi/Gdi.h"
#include "host/gdi/GdiText.h"

using namespace vcl;

namespace {

// A broken property names itself before the fuzzer takes the input.
#define Check(ok)                                                  \
  do {                                                             \
    if (!(ok)) {                                                   \
      std::fprintf(stderr, "fuzz_text: %s does not hold\n", #ok); \
      __builtin_trap();                                            \
    }                                                              \
  } while (0)

constexpr int kWidth = 96, kHeight = 48;
constexpr size_t kHeader = 10;
constexpr size_t kMaxChars = 4096;

struct TSmallDc {
  HDC Dc = CreateCompatibleDC(nullptr);
  HBITMAP Bitmap = CreateDIB32(kWidth, kHeight);
  HFONT Fonts[3];
  TSmallDc() {
    SelectObject(Dc, Bitmap);
    const Char* faces[3] = {u"Tahoma", u"DejaVu Sans Mono", u"Segoe UI"};
    const int heights[3] = {-11, 16, -24};
    for (int i = 0; i < 3; ++i) {
      LOGFONTW lf;
      lf.lfHeight = heights[i];
      for (int k = 0; faces[i][k] && k < LF_FACESIZE - 1; ++k) lf.lfFaceName[k] = faces[i][k];
      Fonts[i] = CreateFontIndirectW(lf);
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static TSmallDc dc;
  if (size < kHeader) return 0;
  UINT format;
  std::memcpy(&format, data, 4);
  TRect start{int(std::int8_t(data[4])), int(std::int8_t(data[5])), int(data[6]), int(data[7] / 2)};
  DRAWTEXTPARAMS params;
  params.iTabLength = data[8] & 0x1F;
  params.iLeftMargin = (data[8] >> 5) * 3;
  params.iRightMargin = (data[9] & 0x0F) * 2;
  SelectObject(dc.Dc, dc.Fonts[(data[9] >> 4) % 3]);
  SetBkMode(dc.Dc, (data[9] & 0x40) ? OPAQUE : TRANSPARENT);

  size_t count = std::min((size - kHeader) / 2, kMaxChars);
  // Room for what DT_MODIFYSTRING may write, and a guard after it.
  std::vector<Char> text(count + 4 + 1 + 8, Char(0xABCD));
  std::memcpy(text.data(), data + kHeader, count * 2);
  text[count] = 0;
  std::vector<Char> original(text.begin(), text.begin() + count);

  // Measured first, then drawn into the rectangle it measured and into the given one.
  TRect measured = start;
  int h = DrawTextExW(dc.Dc, text.data(), int(count), &measured, format | DT_CALCRECT, &params);
  // Text placed in a rectangle turned upside down answers a negative offset of its bottom, as
  // the arithmetic of placing it gives; anything else answers its height.
  const bool placed = (format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM));
  Check((placed || h >= 0) && h > -(1 << 24) && h < (1 << 24));
  Check(params.uiLengthDrawn <= count);
  Check(measured.Left > -(1 << 24) && measured.Right < (1 << 24) && measured.Top > -(1 << 24) &&
        measured.Bottom < (1 << 24));
  TRect r = start;
  h = DrawTextExW(dc.Dc, text.data(), int(count), &r, format & ~DT_CALCRECT, &params);
  Check((placed || h >= 0) && h > -(1 << 24) && h < (1 << 24));
  Check(params.uiLengthDrawn <= count);
  if (format & DT_MODIFYSTRING) {
    for (size_t i = count + 5; i < text.size(); ++i) Check(text[i] == Char(0xABCD));
  } else {
    Check(std::equal(original.begin(), original.end(), text.begin()));
  }
  // The plain entry point with a zero-terminated copy (count -1).
  std::vector<Char> copy(original);
  copy.push_back(0);
  r = start;
  DrawTextW(dc.Dc, copy.data(), -1, &r, format & ~DT_MODIFYSTRING);
  return 0;
}
