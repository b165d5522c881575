// The caps of the readers of stored data: window descriptions, pictures (PNG, BMP, bitmaps and
// image lists from streams), style files and compressed streams. Stored files come from other
// people; a file that goes past one of these is refused as damaged (an exception naming the
// source and what), so that no file makes a reader allocate without bound or recurse off the
// stack. Each cap holds exactly: a file at the cap reads, one unit more does not.
#pragma once
#include <cstddef>
#include <cstdint>

namespace vcl {

// Largest image: at most this many pixels a side ...
inline constexpr int MaxImageSide = 32768;
// ... and at most this many pixels in all (256 Mpixel: 1 GiB of 32-bit pixels).
inline constexpr std::int64_t MaxImagePixels = std::int64_t(1) << 28;
// An image of this size is within both caps (sides of zero or less are not sizes).
inline constexpr bool ImageSizeWithinCaps(std::int64_t width, std::int64_t height) {
  return width > 0 && height > 0 && width <= MaxImageSide && height <= MaxImageSide &&
         width * height <= MaxImagePixels;
}

// Window descriptions. Deepest nesting below the root object: each child object, property value,
// list and collection item is one level deeper than what holds it.
inline constexpr int MaxFormNesting = 200;
// Longest string value, in characters (bytes of an 8-bit or UTF-8 string): 16 Mi.
inline constexpr size_t MaxFormString = size_t(1) << 24;
// Largest binary block ({...} in text, vaBinary in binary form), in bytes: 64 MiB.
inline constexpr size_t MaxFormBinary = size_t(1) << 26;

// Largest inflated stream: what a zlib stream may decompress to unless its reader asks for less
// (a style source or an image list's masks know their size and cap it tighter): 256 MiB.
inline constexpr size_t MaxInflatedSize = size_t(256) << 20;

// Style files: the packed file, and the source text it inflates to or that is read directly.
inline constexpr size_t MaxPackedStyleSize = size_t(4) << 20;
inline constexpr size_t MaxStyleSourceSize = size_t(2) << 20;

}  // namespace vcl
