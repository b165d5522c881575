// libFuzzer target of the image codecs: arbitrary bytes through DecodePng, DecodeBmp and
// DecodeImage, and what decodes through the encoders and back, which must give the same
// pixels (PNG keeps alpha; BMP at 32 bits too). Only EInvalidGraphic may come out of decoding.
#include <cstddef>
#include <cstdint>

#include "host/gdi/Codecs.h"
#include "host/rtl/SysUtils.h"

using namespace vcl;

namespace {
void Check(bool ok) {
  if (!ok) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TDecodedImage image;
  try {
    image = IsPngSignature(data, size) ? DecodePng(data, size, u"fuzz.png")
            : IsBmpSignature(data, size) ? DecodeBmp(data, size, u"fuzz.bmp")
                                         : DecodeImage(data, size, u"fuzz");
  } catch (const EInvalidGraphic&) {
    return 0;
  }
  Check(image.Pixels.size() == size_t(image.Width) * size_t(image.Height));
  if (image.Empty() || image.Pixels.size() > (size_t(1) << 20)) return 0;  // keep runs fast
  std::vector<Byte> png = EncodePng(image.Pixels.data(), image.Width, image.Height, image.Width);
  TDecodedImage back = DecodePng(png.data(), png.size(), u"again.png");
  Check(back.Width == image.Width && back.Height == image.Height && back.Pixels == image.Pixels);
  std::vector<Byte> bmp = EncodeBmp(image.Pixels.data(), image.Width, image.Height, image.Width, 32);
  back = DecodeBmp(bmp.data(), bmp.size(), u"again.bmp");
  Check(back.Width == image.Width && back.Height == image.Height && back.Pixels == image.Pixels);
  return 0;
}
