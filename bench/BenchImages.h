// Image lists the benchmarks paint from: one 32-bit glyph, a blue square on a transparent ground.
#pragma once
#include <cstdint>
#include <memory>

#include "host/graphics/Graphic.h"
#include "host/graphics/ImgList.h"

namespace benchimg {

// A list of `size` x `size` images holding one glyph: opaque blue inside a transparent margin of
// `inset` + 1 pixels.
inline std::unique_ptr<vcl::TImageList> SquareGlyphList(int size, int inset) {
  using namespace vcl;
  auto il = std::make_unique<TImageList>(size, size);
  il->SetColorDepth(cd32Bit);
  TBitmap g;
  g.SetPixelFormat(pf32bit);
  g.SetSize(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const bool inside = x > inset && x < size - inset - 1 && y > inset && y < size - inset - 1;
      static_cast<std::uint32_t*>(g.ScanLine(y))[x] = inside ? 0xFF2060C0u : 0;
    }
  g.SetAlphaFormat(afDefined);
  il->Add(&g, nullptr);
  return il;
}

}  // namespace benchimg
