// The rich edit's streams and text search (see RichEditStream.h).
#include "host/win/ctl/RichEditStream.h"

#include <algorithm>
#include <cwctype>
#include <string>

#include "host/win/ctl/EditShared.h"
#include "host/win/ctl/RichEditDoc.h"

namespace vcl {

namespace {

// Decodes UTF-8 into UTF-16 (a malformed or cut sequence gives U+FFFD per byte).
String FromUtf8(const std::string& in) {
  // Each lead byte gives n, the count of continuation bytes: under 0x80 is 0, 110xxxxx is 1,
  // 1110xxxx is 2, 11110xxx is 3, and anything else, a stray continuation byte included, gives -1
  // and becomes U+FFFD.
  String out;
  out.reserve(in.size());
  for (size_t i = 0; i < in.size();) {
    const auto c = static_cast<unsigned char>(in[i]);
    const int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // The whole sequence must fit in the input, so a sequence cut off at the end is replaced byte
    // by byte rather than read past the end.
    bool ok = n >= 0 && i + size_t(n) < in.size();
    // The mask keeps only the payload bits of the lead byte: 0x1F for n = 1, 0x0F for n = 2, 0x07
    // for n = 3. For example, C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    char32_t cp = n <= 0 ? c : c & (0x3F >> n);
    for (int k = 1; ok && k <= n; ++k) {
      const auto d = static_cast<unsigned char>(in[i + size_t(k)]);
      ok = (d & 0xC0) == 0x80;
      cp = (cp << 6) | (d & 0x3F);
    }
    if (!ok || cp > 0x10FFFF) {
      out += Char(0xFFFD);
      // Only the bad lead byte is consumed, so the bytes after it are decoded again on their own.
      ++i;
      continue;
    }
    i += size_t(n) + 1;
    if (cp >= 0x10000) {
      // Code points above the BMP become a surrogate pair. For example, U+1F600 minus 0x10000 is
      // 0xF600, which gives D83D (0xD800 + 0x3D) and DE00 (0xDC00 + 0x200).
      cp -= 0x10000;
      out += Char(0xD800 + (cp >> 10));
      out += Char(0xDC00 + (cp & 0x3FF));
    } else {
      out += Char(cp);
    }
  }
  return out;
}

std::string ToUtf8(StringView in) {
  std::string out;
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    char32_t cp = in[i];
    // A high surrogate followed by a low one is joined into one code point. A surrogate without
    // its partner is written as U+FFFD, so the output is always well-formed UTF-8.
    if (IsHighSurrogate(in[i]) && i + 1 < in.size() && IsLowSurrogate(in[i + 1])) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (in[i + 1] - 0xDC00);
      ++i;
    } else if (IsHighSurrogate(in[i]) || IsLowSurrogate(in[i])) {
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      out += char(cp);
    } else if (cp < 0x800) {
      out += char(0xC0 | (cp >> 6));
      out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += char(0xE0 | (cp >> 12));
      out += char(0x80 | ((cp >> 6) & 0x3F));
      out += char(0x80 | (cp & 0x3F));
    } else {
      out += char(0xF0 | (cp >> 18));
      out += char(0x80 | ((cp >> 12) & 0x3F));
      out += char(0x80 | ((cp >> 6) & 0x3F));
      out += char(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

}  // namespace

bool ReadEditStream(EDITSTREAM& es, WPARAM format, String& text) {
  es.dwError = 0;
  // Only plain text is read. SF_RTF, or a format without SF_TEXT, is refused before the callback
  // is ever called.
  if ((format & SF_RTF) || !(format & SF_TEXT)) {
    es.dwError = RICHEDIT_E_FORMAT;
    return false;
  }
  // The whole stream is read first: a character split between two pieces stays whole.
  std::string bytes;
  BYTE buf[4096];
  for (;;) {
    LONG got = 0;
    // The callback fills at most the buffer's size. A nonzero error, or a read of zero bytes, ends
    // the stream. Bytes read before an error are still decoded.
    const DWORD err = es.pfnCallback(es.dwCookie, buf, LONG(sizeof buf), &got);
    if (err) {
      es.dwError = err;
      break;
    }
    if (got <= 0) break;
    // The count is capped at the buffer's size, so a callback that reports more than it was given
    // cannot make the append read past buf.
    bytes.append(reinterpret_cast<const char*>(buf), size_t(std::min<LONG>(got, LONG(sizeof buf))));
  }
  text.clear();
  if (format & SF_UNICODE) {
    // UTF-16 is read little-endian after an optional FF FE mark. An odd last byte is dropped by
    // the loop's i + 1 bound.
    size_t i = bytes.size() >= 2 && BYTE(bytes[0]) == 0xFF && BYTE(bytes[1]) == 0xFE ? 2 : 0;
    text.reserve(bytes.size() / 2);
    for (; i + 1 < bytes.size(); i += 2) text += Char(BYTE(bytes[i]) | (BYTE(bytes[i + 1]) << 8));
  } else {
    const bool bom = bytes.size() >= 3 && BYTE(bytes[0]) == 0xEF && BYTE(bytes[1]) == 0xBB && BYTE(bytes[2]) == 0xBF;
    text = FromUtf8(bom ? bytes.substr(3) : bytes);
  }
  return true;
}

LRESULT WriteEditStream(EDITSTREAM& es, WPARAM format, StringView source) {
  es.dwError = 0;
  if ((format & SF_RTF) || !(format & SF_TEXT)) {
    es.dwError = RICHEDIT_E_FORMAT;
    return 0;
  }
  String text;
  text.reserve(source.size());
  // The document keeps a paragraph end as a single CR. Each CR gains an LF here, so the text
  // written and the count returned use CR LF.
  for (Char c : source) {
    text += c;
    if (c == u'\r') text += u'\n';
  }
  std::string bytes;
  if (format & SF_UNICODE) {
    bytes.reserve(text.size() * 2);
    for (Char c : text) {
      bytes += char(c & 0xFF);
      bytes += char(c >> 8);
    }
  } else {
    bytes = ToUtf8(text);
  }
  size_t at = 0;
  while (at < bytes.size()) {
    LONG took = 0;
    // The bytes are handed to the callback in pieces of at most 4096. The loop ends on an error or
    // when the callback takes nothing.
    const LONG piece = LONG(std::min<size_t>(bytes.size() - at, 4096));
    const DWORD err = es.pfnCallback(es.dwCookie, reinterpret_cast<BYTE*>(bytes.data() + at), piece, &took);
    if (err) {
      es.dwError = err;
      break;
    }
    if (took <= 0) break;
    at += size_t(std::min(took, piece));
  }
  return LRESULT(text.size());
}

LRESULT FindInDocument(const TRichDocument& doc, WPARAM flags, FINDTEXTEXW* ft) {
  if (!ft || !ft->lpstrText) return -1;
  const String what(ft->lpstrText);
  const int n = doc.Length();
  if (what.empty()) return -1;
  // The search runs over a flat copy of the document, in which each paragraph end reads as CR.
  const String all = doc.Text(0, n);
  auto fold = [&](Char c) { return (flags & FR_MATCHCASE) ? c : Char(std::towlower(c)); };
  auto matchAt = [&](int i) {
    // A match must fit inside the text. With FR_WHOLEWORD, the characters just before and just
    // after the match must be word delimiters, or the match must touch the start or end of the
    // text.
    if (i < 0 || i + int(what.size()) > n) return false;
    for (size_t k = 0; k < what.size(); ++k)
      if (fold(all[size_t(i) + k]) != fold(what[k])) return false;
    if (flags & FR_WHOLEWORD) {
      if (i > 0 && !IsWordDelimiter(all[size_t(i) - 1])) return false;
      const size_t e = size_t(i) + what.size();
      if (e < all.size() && !IsWordDelimiter(all[e])) return false;
    }
    return true;
  };
  const int from = std::clamp(int(ft->chrg.cpMin), 0, n);
  // A negative cpMax means no limit: the end of the text when searching down, the start when
  // searching up.
  const int limit = ft->chrg.cpMax < 0 ? (flags & FR_DOWN ? n : 0) : std::clamp(int(ft->chrg.cpMax), 0, n);
  if (flags & FR_DOWN) {
    // Searching down tries each start from `from` while the match still ends by the limit. A limit
    // below `from` gives no candidates at all.
    for (int i = from; i + int(what.size()) <= std::max(limit, from); ++i)
      if (matchAt(i)) {
        ft->chrgText = {i, i + LONG(what.size())};
        return i;
      }
  } else {
    // Searching up starts where a match would end exactly at `from`, then steps back toward the
    // limit. For example, in "abcabc" with "bc", from = 6 and limit = 0, the first try is 4 and it
    // matches.
    for (int i = from - int(what.size()); i >= std::min(limit, from); --i)
      if (matchAt(i)) {
        ft->chrgText = {i, i + LONG(what.size())};
        return i;
      }
  }
  return -1;
}

}  // namespace vcl
