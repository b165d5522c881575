// TIcon: icon files decoded into the window manager's icons.
#include "host/vcl/Icons.h"

#include <algorithm>
#include <cstring>

#include "host/classes/TypInfo.h"
#include "host/gdi/Codecs.h"
#include "host/gdi/GdiDraw.h"
#include "host/graphics/Canvas.h"
#include "host/rtl/NumFormat.h"
#include "host/rtl/Streams.h"
#include "host/rtl/SysUtils.h"
#include "host/win/WinUser.h"

namespace vcl {

const TClass TIcon::Class = TClass::Define<TIcon, TGraphic>(u"TIcon");

namespace {

// Little-endian reads with no bounds check: callers must make sure 4 or 2 bytes lie at `p`.
std::uint32_t U32(const Byte* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t U16(const Byte* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

// An empty source name falls back to "Icon". `offset` is the byte position in the icon file, not
// in the entry.
[[noreturn]] void Bad(StringView source, size_t offset, StringView what) {
  String s = source.empty() ? String(u"Icon") : String(source);
  throw EInvalidGraphic(s + u": offset " + IntToStr(Int64(offset)) + u": " + String(what));
}

// One image of an icon file: PNG, or a device-independent bitmap twice as high as the image
// (the colours, then a 1-bit AND mask whose set bits are transparent).
TDecodedImage DecodeEntry(const Byte* p, size_t size, size_t offset, StringView source) {
  if (IsPngSignature(p, size)) return DecodePng(p, size, source);
  // The header size must be at least 40 bytes and no larger than the entry itself.
  if (size < 40 || U32(p) < 40 || U32(p) > size) Bad(source, offset, u"not a bitmap header");
  const auto width = static_cast<std::int32_t>(U32(p + 4));
  // The stored height covers the colour rows and the mask rows together, so the image is half as
  // high.
  const auto height = static_cast<std::int32_t>(U32(p + 8)) / 2;
  const int bits = U16(p + 14);
  if (width <= 0 || height <= 0 || width > 1024 || height > 1024) Bad(source, offset, u"image size out of range");
  // A bitmap file around the colour half: the decoder reads `height` rows of it.
  std::vector<Byte> file(14 + size);
  const std::uint32_t headerSize = U32(p);
  std::uint32_t colors = U32(p + 32);
  // A colour count of 0 at 8 bits or fewer means a full palette: 8 bits gives 256 entries, 4 bits
  // gives 16.
  if (colors == 0 && bits <= 8) colors = 1u << bits;
  // Offset of the pixels from the start of the file, e.g. a 40-byte header at 8 bits: 14 + 40 +
  // 256 × 4 = 1078.
  const size_t pixelsAt = 14 + headerSize + size_t(colors) * 4;
  file[0] = 'B';
  file[1] = 'M';
  for (int i = 0; i < 4; ++i) {
    // Writes the file size (bytes 2–5) and the pixel offset (bytes 10–13) little-endian.
    file[2 + i] = Byte(file.size() >> (8 * i));
    file[10 + i] = Byte(pixelsAt >> (8 * i));
  }
  std::memcpy(file.data() + 14, p, size);
  // Replaces the doubled height in the copied header with the halved one. A positive height keeps
  // the rows bottom-up, and the decoder reads only the colour half.
  for (int i = 0; i < 4; ++i) file[14 + 8 + i] = Byte(std::uint32_t(height) >> (8 * i));
  file[14 + 16] = file[14 + 17] = file[14 + 18] = file[14 + 19] = 0;  // no compression
  TDecodedImage image = DecodeBmp(file.data(), file.size(), source);
  // A 32-bit entry that already carries alpha ignores its AND mask.
  if (bits == 32 && image.Transparency != TImageTransparency::None) return image;  // alpha given
  // Rows are padded to 4 bytes. Width 20 at 4 bits gives 80 bits, which makes 3 words or 12 bytes;
  // the 1-bit mask row for width 20 takes 4 bytes.
  const size_t colorStride = ((size_t(width) * size_t(bits) + 31) / 32) * 4;
  const size_t maskStride = ((size_t(width) + 31) / 32) * 4;
  // Offset of the mask within the entry: `pixelsAt` minus the 14 added bytes, plus all the colour
  // rows.
  const size_t maskAt = pixelsAt - 14 + colorStride * size_t(height);
  if (maskAt + maskStride * size_t(height) > size) return image;  // no mask: opaque
  for (int y = 0; y < height; ++y) {
    // Image row y reads mask row height-1-y, because the mask is stored bottom-up. A set bit, most
    // significant bit first, clears that pixel to fully transparent.
    const Byte* row = p + maskAt + maskStride * size_t(height - 1 - y);  // bottom-up
    for (int x = 0; x < width; ++x)
      if (row[x / 8] & (0x80 >> (x % 8))) image.Pixels[size_t(y) * size_t(width) + size_t(x)] = 0;
  }
  // The transparency class is recomputed, since the mask may have made opaque pixels transparent.
  image.Transparency = ClassifyTransparency(image.Pixels.data(), image.Pixels.size());
  return image;
}

}  // namespace

TIcon::~TIcon() { Clear(); }

// Shared by the destructor, by emptying and by a successful load; it releases the owned icon
// handle.
void TIcon::Clear() {
  if (FHandle) DestroyIcon(FHandle);
  FHandle = nullptr;
  FWidth = FHeight = 0;
  FData.clear();
}

void TIcon::Assign(TPersistent* source) {
  if (!source) {
    Clear();
    Changed(this);
    return;
  }
  if (auto* icon = dynamic_cast<TIcon*>(source)) {
    // Assigning an icon to itself does nothing. Otherwise the copy re-reads the other icon's file
    // bytes, so both icons decode alike; an empty source gives an empty stream, which clears this
    // icon.
    if (icon == this) return;
    TMemoryStream s;
    s.WriteBuffer(icon->FData.data(), Int64(icon->FData.size()));
    s.SetPosition(0);
    LoadFromStream(&s);
    return;
  }
  TGraphic::Assign(source);
}

// Only a non-empty icon is cleared and reports a change; the requested size is ignored.
void TIcon::SetSize(int, int) {
  if (Empty()) return;
  Clear();
  Changed(this);
}

void TIcon::LoadFromStream(TStream* stream) {
  const Int64 left = stream->Size() - stream->Position();
  // Reads everything from the current position to the end of the stream; an empty rest clears the
  // icon.
  std::vector<Byte> data(size_t(std::max<Int64>(left, 0)));
  if (!data.empty()) stream->ReadBuffer(data.data(), Int64(data.size()));
  if (data.empty()) {
    Clear();
    Changed(this);
    return;
  }
  const StringView source = SourceName();
  // The icon file header: reserved word 0, type 1 (icon), then the image count.
  if (data.size() < 6 || U16(&data[0]) != 0 || U16(&data[2]) != 1) Bad(source, 0, u"not an icon file");
  const int count = U16(&data[4]);
  // Each 16-byte directory entry follows the 6-byte header; all entries must lie inside the data.
  if (count == 0 || 6 + size_t(count) * 16 > data.size()) Bad(source, 4, u"image directory out of range");
  // The largest image (a directory width of 0 stands for 256).
  int best = -1, bestSide = 0;
  for (int i = 0; i < count; ++i) {
    const Byte* e = &data[6 + size_t(i) * 16];
    // Only the width byte is compared, and ties keep the earlier entry.
    const int side = e[0] ? e[0] : 256;
    if (side > bestSide) {
      best = i;
      bestSide = side;
    }
  }
  const Byte* e = &data[6 + size_t(best) * 16];
  const size_t bytes = U32(e + 8), at = U32(e + 12);
  // `bytes > size - at` is tested after `at <= size`, so the sum cannot overflow.
  if (at > data.size() || bytes > data.size() - at || bytes == 0)
    Bad(source, 6 + size_t(best) * 16 + 8, u"image data out of range");
  TDecodedImage image = DecodeEntry(&data[at], bytes, at, source);
  ICONINFO info;
  info.fIcon = true;
  info.hbmColor = CreateDibFromImage(image, true);
  // An all-zero AND mask with word-aligned rows: width 20 gives 2 words, i.e. 4 bytes per row. The
  // colour bitmap's alpha alone decides what shows.
  std::vector<Byte> mask(size_t((image.Width + 15) / 16 * 2) * size_t(image.Height), 0);
  info.hbmMask = CreateBitmap(image.Width, image.Height, 1, 1, mask.data());
  HICON icon = CreateIconIndirect(&info);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  if (!icon) Bad(source, at, u"cannot make an icon of the image");
  // The old icon is replaced only here. Every Bad call above throws first, so the icon keeps its
  // previous state.
  Clear();
  FHandle = icon;
  FWidth = image.Width;
  FHeight = image.Height;
  FData = std::move(data);
  Changed(this);
}

void TIcon::SaveToStream(TStream* stream) {
  if (!FData.empty()) stream->WriteBuffer(FData.data(), Int64(FData.size()));
}

void TIcon::Draw(TCanvas* canvas, const TRect& r) {
  HDC dc = canvas->HandleNoSelect();
  if (dc && FHandle) DrawIconEx(dc, r.Left, r.Top, FHandle, r.Width(), r.Height(), 0, nullptr, DI_NORMAL);
}

void TIcon::DrawTransparent(TCanvas* canvas, const TRect& r, Byte) {
  // Icons are drawn whole: their own alpha is what they show through.
  Draw(canvas, r);
}

}  // namespace vcl
