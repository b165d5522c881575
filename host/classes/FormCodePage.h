// Code pages of 8-bit text in window descriptions: the process-wide default, decoding and
// encoding through the C library's iconv, and UTF-8 validation.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "host/rtl/System.h"

namespace vcl {

// Code page for descriptions and 8-bit strings that name none: Windows-1252 unless set.
// 0 passed to a reader means this default.
constexpr Word DefaultFormCodePageValue = 1252;
Word DefaultFormCodePage();
void SetDefaultFormCodePage(Word codePage);  // raises EConvertError for a code page iconv lacks
Word ResolveFormCodePage(Word codePage);     // 0 -> the default

// Offset of the first byte that is not part of well-formed UTF-8 (no overlong forms, no
// surrogates), or nullopt when the whole text is UTF-8.
std::optional<size_t> FindInvalidUtf8(std::string_view bytes);

// Decodes 8-bit text. On a byte the code page does not define, returns nullopt and sets
// *badOffset to its offset.
std::optional<String> DecodeCodePage(std::string_view bytes, Word codePage, size_t* badOffset);
// Encodes into the code page; nullopt when a character has no encoding there.
std::optional<std::string> EncodeCodePage(StringView text, Word codePage);

}  // namespace vcl
