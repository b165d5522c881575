// Code pages of 8-bit window-description text: iconv conversions and the process default.
#include "host/classes/FormCodePage.h"

#include <iconv.h>

#include <atomic>
#include <cerrno>
#include <memory>

#include "host/rtl/NumFormat.h"
#include "host/rtl/SysUtils.h"

namespace vcl {

namespace {

// Process-wide default that DefaultFormCodePage reads. It is atomic, so one thread may set it
// while others read it without a lock.
std::atomic<Word> gDefaultCodePage{DefaultFormCodePageValue};

// Maps a code page number to an iconv encoding name. Three numbers get their own names and any
// other becomes "CP" plus its digits, e.g. 1252 gives "CP1252". Only iconv_open finds out whether
// the name is known.
std::string IconvName(Word codePage) {
  if (codePage == 65001) return "UTF-8";
  if (codePage == 20127) return "ASCII";
  if (codePage == 28591) return "ISO-8859-1";
  return "CP" + std::to_string(codePage);
}

// Owns one iconv conversion descriptor. Copying is deleted so that only one destructor ever closes
// a given handle.
struct TIconv {
  iconv_t Handle;
  TIconv(const std::string& to, const std::string& from) : Handle(iconv_open(to.c_str(), from.c_str())) {}
  ~TIconv() {
    if (Valid()) iconv_close(Handle);
  }
  TIconv(const TIconv&) = delete;
  TIconv& operator=(const TIconv&) = delete;
  // iconv_open reports failure as (iconv_t)-1; such a handle is never passed to iconv_close.
  bool Valid() const { return Handle != reinterpret_cast<iconv_t>(-1); }
};

[[noreturn]] void NoCodePage(Word codePage) {
  throw EConvertError(u"Code page " + IntToStr(codePage) + u" is not available for converting text");
}

}  // namespace

Word DefaultFormCodePage() { return gDefaultCodePage.load(); }

// 0 falls back to 1252. A conversion to UTF-16LE is opened as a trial before the value is stored,
// so a code page iconv lacks raises EConvertError and leaves the previous default in place.
void SetDefaultFormCodePage(Word codePage) {
  if (codePage == 0) codePage = DefaultFormCodePageValue;
  if (!TIconv("UTF-16LE", IconvName(codePage)).Valid()) NoCodePage(codePage);
  gDefaultCodePage.store(codePage);
}

Word ResolveFormCodePage(Word codePage) { return codePage ? codePage : DefaultFormCodePage(); }

// Walks one sequence at a time. The lead byte fixes the length and its payload bits. Lead bytes
// 80-C1 and F5-FF are refused at once, which also rules out two-byte overlong forms.
std::optional<size_t> FindInvalidUtf8(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  for (size_t i = 0; i < n;) {
    unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t len;
    char32_t cp;
    if (c >= 0xC2 && c <= 0xDF) len = 2, cp = c & 0x1F;
    else if ((c & 0xF0) == 0xE0) len = 3, cp = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4) len = 4, cp = c & 0x07;
    else return i;
    // A sequence cut short by the end of the text is reported at its lead byte.
    if (len > n - i) return i;
    for (size_t k = 1; k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return i;
      cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    // Refuses overlong three- and four-byte forms, values above U+10FFFF and surrogates. For
    // example, E0 80 80 decodes to 0, which is below 0x800, so the offset of E0 is returned.
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return i;
    i += len;
  }
  return std::nullopt;
}

std::optional<String> DecodeCodePage(std::string_view bytes, Word codePage, size_t* badOffset) {
  codePage = ResolveFormCodePage(codePage);
  String out;
  bool ascii = true;
  for (char c : bytes) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) {  // every code page we read agrees with ASCII below 0x80
    out.assign(bytes.begin(), bytes.end());
    return out;
  }
  TIconv cd("UTF-16LE", IconvName(codePage));
  if (!cd.Valid()) NoCodePage(codePage);
  // A byte decodes to at most two UTF-16 units (code pages of up to 4 bytes per character).
  std::string buffer(bytes.size() * 4 + 4, '\0');
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  char* outp = buffer.data();
  size_t outLeft = buffer.size();
  // The second call, with null input, flushes any pending shift state. A failure or unconsumed
  // input reports where iconv stopped, because `in` has been advanced past every byte it
  // converted.
  if (iconv(cd.Handle, &in, &inLeft, &outp, &outLeft) == static_cast<size_t>(-1) ||
      iconv(cd.Handle, nullptr, nullptr, &outp, &outLeft) == static_cast<size_t>(-1) || inLeft != 0) {
    if (badOffset) *badOffset = static_cast<size_t>(in - bytes.data());
    return std::nullopt;
  }
  // Each UTF-16LE unit is two bytes, low byte first, so the byte count written is halved.
  size_t units = (buffer.size() - outLeft) / 2;
  out.resize(units);
  for (size_t i = 0; i < units; ++i)
    out[i] = static_cast<Char>(static_cast<unsigned char>(buffer[2 * i]) |
                               (static_cast<unsigned char>(buffer[2 * i + 1]) << 8));
  return out;
}

// ASCII-only text is copied byte for byte. Otherwise each UTF-16 unit is laid out as two
// little-endian bytes, surrogate halves included, and iconv converts them into the code page.
std::optional<std::string> EncodeCodePage(StringView text, Word codePage) {
  codePage = ResolveFormCodePage(codePage);
  bool ascii = true;
  for (Char c : text) ascii = ascii && c < 0x80;
  if (ascii) return std::string(text.begin(), text.end());
  TIconv cd(IconvName(codePage), "UTF-16LE");
  if (!cd.Valid()) NoCodePage(codePage);
  std::string in(text.size() * 2, '\0');
  for (size_t i = 0; i < text.size(); ++i) {
    in[2 * i] = static_cast<char>(text[i] & 0xFF);
    in[2 * i + 1] = static_cast<char>(text[i] >> 8);
  }
  std::string buffer(text.size() * 4 + 8, '\0');
  char* inp = in.data();
  size_t inLeft = in.size();
  char* outp = buffer.data();
  size_t outLeft = buffer.size();
  if (iconv(cd.Handle, &inp, &inLeft, &outp, &outLeft) == static_cast<size_t>(-1) ||
      iconv(cd.Handle, nullptr, nullptr, &outp, &outLeft) == static_cast<size_t>(-1) || inLeft != 0)
    return std::nullopt;
  // Trims the buffer to the bytes iconv actually wrote.
  buffer.resize(buffer.size() - outLeft);
  return buffer;
}

}  // namespace vcl
