// libFuzzer target of the picture objects and their stored forms: arbitrary bytes loaded into a
// TPngImage or a TBitmap (as a file and as the "Data" block a window description stores), read
// as an image list's stream, and loaded into an image collection item, which then draws. Only
// the host's own exceptions may come out; what loads saves and loads back to the same size.
// The first byte chooses the reader.
#include <cstddef>
#include <cstdint>

#include "host/graphics/Canvas.h"
#include "host/graphics/Graphic.h"
#include "host/graphics/ImgList.h"
#include "host/graphics/PngImage.h"
#include "host/rtl/Streams.h"
#include "host/rtl/SysUtils.h"
#include "images/kxGPImageCollection.h"

using namespace vcl;

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// The stored forms are protected: what the reader of a description calls.
struct TStoredPng : TPngImage {
  using TPngImage::ReadData;
};
struct TStoredBitmap : TBitmap {
  using TBitmap::ReadData;
};
struct TStoredImageList : TCustomImageList {
  TStoredImageList() : TCustomImageList(nullptr) {}
  using TCustomImageList::ReadData;
  using TCustomImageList::WriteData;
};

// Saved and loaded again, a picture keeps its size.
template <class T>
void CheckRoundTrip(T& picture) {
  if (picture.Empty() || Int64(picture.Width()) * picture.Height() > (1 << 20)) return;
  TMemoryStream saved;
  picture.SaveToStream(&saved);
  saved.SetPosition(0);
  T again;
  again.LoadFromStream(&saved);
  Check(again.Width() == picture.Width() && again.Height() == picture.Height());
}

void ReadOne(Byte kind, TMemoryStream& in) {
  switch (kind % 6) {
    case 0: {
      TPngImage png;
      png.LoadFromStream(&in);
      CheckRoundTrip(png);
      break;
    }
    case 1: {
      TBitmap bmp;
      bmp.LoadFromStream(&in);
      CheckRoundTrip(bmp);
      break;
    }
    case 2: {
      TStoredPng png;
      png.ReadData(&in);
      break;
    }
    case 3: {
      TStoredBitmap bmp;
      bmp.ReadData(&in);
      break;
    }
    case 4: {
      TStoredImageList list;
      list.ReadData(&in);
      // What was read writes and reads back to the same images.
      TMemoryStream saved;
      list.WriteData(&saved);
      saved.SetPosition(0);
      TStoredImageList again;
      again.ReadData(&saved);
      Check(again.Count() == list.Count() && again.Width() == list.Width() &&
            again.Height() == list.Height());
      break;
    }
    default: {
      // An image collection's item with this PNG or bitmap, drawn small and large.
      kx::TkxGPImageCollection images(nullptr);
      kx::TkxGPImageCollectionItem* item = images.Images()->Add();
      if (kind & 0x80)
        item->Bitmap()->LoadFromStream(&in);
      else
        item->LoadPngFromStream(&in);
      TBitmap target(24, 24);
      images.Draw(target.Canvas(), TRect{0, 0, 24, 24}, 0, 1.0);
      images.Draw(target.Canvas(), TRect{0, 0, 24, 24}, 0, 2.5);
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  TMemoryStream in;
  in.WriteBuffer(data + 1, Int64(size - 1));
  in.SetPosition(0);
  try {
    ReadOne(data[0], in);
  } catch (const Exception&) {
    // refused with the host's own error
  }
  return 0;
}
