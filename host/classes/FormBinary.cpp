// Binary window descriptions ("TPF0"): parser and formatter, and the value helpers.
#include <cmath>
#include <cstring>
#include <limits>

#include "host/classes/FormData.h"
#include "host/classes/FormCodePage.h"
#include "host/rtl/NumFormat.h"

namespace vcl {

// ---- values ----

long double TFormValue::AsFloat() const {
  // Currency keeps the value as an integer scaled by 10000, so Int 12345 gives 1.2345.
  if (Type == vaCurrency) return static_cast<long double>(Int) / 10000.0L;
  if (IsInteger()) return static_cast<long double>(Int);
  return Float;
}

// Picks the narrowest integer type that holds v: 100 gives vaInt8, 200 vaInt16, 40000 vaInt32,
// 3000000000 vaInt64. The formatter's WriteInt uses this choice to decide how many bytes to write.
TFormValue TFormValue::FromInt(Int64 v) {
  TFormValue r;
  r.Int = v;
  r.Type = v >= -128 && v <= 127                ? vaInt8
           : v >= -32768 && v <= 32767          ? vaInt16
           : v >= INT32_MIN && v <= INT32_MAX   ? vaInt32
                                                : vaInt64;
  return r;
}

// Any character of 128 or more makes the value vaWString. Pure ASCII of up to 255 characters is
// vaString, with a one-byte length; 300 ASCII characters give vaLString.
TFormValue TFormValue::FromString(StringView s) {
  TFormValue r;
  r.Str = String(s);
  bool ascii = true;
  for (Char c : s) ascii = ascii && c < 128;
  r.Type = !ascii ? vaWString : s.size() <= 255 ? vaString : vaLString;
  return r;
}

TFormValue TFormValue::FromIdent(StringView s) {
  TFormValue r;
  r.Type = vaIdent;
  r.Str = String(s);
  return r;
}

// ---- 80-bit extended ----

// x86-64 long double is the x87 format itself: its first ten bytes are the stored value.
static_assert(std::numeric_limits<long double>::digits == 64, "long double must be the 80-bit x87 format");

// The exponent is the low 15 bits of bytes 8 and 9, and the integer bit is the top bit of byte 7.
// A zero exponent with the integer bit set, or the reverse, is refused.
bool ReadExtended(const Byte* ten, long double* v) {
  int exponent = ((ten[9] & 0x7F) << 8) | ten[8];
  bool integerBit = (ten[7] & 0x80) != 0;
  // The integer bit is set exactly when the exponent is not zero (the infinities and NaNs
  // included); the other combinations are invalid operands to the x87.
  if (integerBit != (exponent != 0)) return false;
  // Zeroing first keeps the bytes of the long double beyond the ten copied at zero.
  long double r = 0;
  std::memcpy(&r, ten, 10);
  *v = r;
  return true;
}

void WriteExtended(long double v, Byte* ten) {
  // The zeroed full-size buffer gives memcpy a whole long double; only its first ten bytes are
  // stored.
  Byte raw[sizeof(long double)] = {};
  std::memcpy(raw, &v, sizeof v);
  std::memcpy(ten, raw, 10);
}

namespace {

// UTF-8 of a name for a binary form; false for an unpaired surrogate.
bool NameToUtf8(StringView s, std::string& out) {
  out.clear();
  // A high surrogate followed by a low one is combined into one code point (D83D DE00 gives
  // 1F600). Any other surrogate makes the name unstorable.
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF)
      c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
    else if (c >= 0xD800 && c <= 0xDFFF)
      return false;
    // Code points below 80, 800 and 10000 (hex) take 1, 2 and 3 bytes; the rest take 4.
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return true;
}

// Where the "TPF0" stream starts and ends, after an optional 16-bit resource header:
// FF, type 0A 00 (raw data), the name (a 0-terminated string, or FF and a 16-bit ordinal),
// 16-bit flags, 32-bit size of the stream that follows.
struct TStreamBounds {
  // Offset of the "TPF0" signature.
  size_t Start = 0;
  // One past the last byte of the stream; bytes after it are ignored.
  size_t End = 0;
};

[[noreturn]] void BoundsError(StringView source, size_t at, StringView message) {
  throw EReadError(FormPosText(source, {0, static_cast<Integer>(at)}) + String(message));
}

// The header is recognised only by its first three bytes, FF 0A 00.
bool HasResourceHeader(std::span<const Byte> d) { return d.size() >= 3 && d[0] == 0xFF && d[1] == 0x0A && d[2] == 0; }

TStreamBounds StreamBounds(std::span<const Byte> d, StringView source) {
  // Without a header the whole data is the stream.
  if (!HasResourceHeader(d)) return {0, d.size()};
  size_t p = 3;
  if (p < d.size() && d[p] == 0xFF) {
    // An ordinal name is FF plus two bytes.
    p += 3;
  } else {
    while (p < d.size() && d[p] != 0) ++p;
    // Steps over the terminating zero. If the name has none, p ends past the data and the check
    // below raises.
    ++p;
  }
  p += 2;  // flags
  // p is tested against the size first, so the subtraction cannot wrap.
  if (p > d.size() || d.size() - p < 4)
    BoundsError(source, std::min(p, d.size()), u"Resource header: unexpected end of data");
  UInt64 size = 0;
  // The size is little-endian: bytes 10 00 00 00 give 16.
  for (int i = 3; i >= 0; --i) size = (size << 8) | d[p + static_cast<size_t>(i)];
  p += 4;
  // For example, a stated size of 100 with 60 bytes left raises, naming both numbers.
  if (size > d.size() - p)
    BoundsError(source, p - 4,
                u"Resource header: the stream size " + UIntToStr(size) + u" exceeds the " +
                    UIntToStr(d.size() - p) + u" bytes that follow");
  return {p, p + static_cast<size_t>(size)};
}

bool IsTpf0(std::span<const Byte> d, size_t at) {
  // The size test comes first, so memcmp never reads past the data.
  return d.size() >= at + 4 && std::memcmp(d.data() + at, "TPF0", 4) == 0;
}

class TBinaryParser {
 public:
  TBinaryParser(std::span<const Byte> data, StringView source, Word codePage)
      : D(data), Source(source), CodePage(ResolveFormCodePage(codePage)) {}

  TFormObject Parse() {
    // Positions are kept as Integer columns, so larger data could not be placed in messages.
    if (D.size() > static_cast<size_t>(INT32_MAX)) Error(0, u"Form data too large");
    TStreamBounds b = StreamBounds(D, Source);
    if (!IsTpf0(D, b.Start) || b.End - b.Start < 4)
      Error(b.Start, u"Invalid stream format: the signature 'TPF0' is missing");
    // Only the tail is cut. The front is kept, so P and every error offset count from the start of
    // the whole data, header included.
    D = D.first(b.End);  // offsets in messages stay those of the whole data
    P = b.Start + 4;
    // The stream holds one root object, with its children nested inside it.
    return Object(0);
  }

 private:
  [[noreturn]] void Error(size_t at, StringView message) const {
    throw EReadError(FormPosText(Source, {0, static_cast<Integer>(at)}) + String(message));
  }
  void Need(size_t n, StringView what) const {
    // Comparing n with the bytes left, rather than P + n with the size, cannot overflow.
    if (n > D.size() - P)
      Error(P, u"Unexpected end of stream: " + String(what) + u" needs " + UIntToStr(n) +
                   u" bytes, " + UIntToStr(D.size() - P) + u" remain");
  }
  Byte PeekByte() {
    // Every read goes through Need, so data that ends early raises instead of reading past the
    // end.
    Need(1, u"the next value");
    return D[P];
  }
  Byte U8() {
    Byte b = PeekByte();
    ++P;
    return b;
  }
  UInt64 Unsigned(size_t n, StringView what) {
    Need(n, what);
    UInt64 v = 0;
    // Little-endian: bytes 34 12 read as 0x1234.
    for (size_t i = n; i-- > 0;) v = (v << 8) | D[P + i];
    P += n;
    return v;
  }
  // A view of n bytes at P that does not advance; each caller has checked with Need or Length
  // first.
  std::string_view Raw(size_t n) const { return {reinterpret_cast<const char*>(&D[P]), n}; }
  // 8-bit text of the code page; a byte it does not define raises.
  String Ansi(size_t n, StringView what) {
    // bad is the offset of the undecodable byte within the n bytes, so the message points at that
    // byte itself.
    size_t bad = 0;
    std::optional<String> s = DecodeCodePage(Raw(n), CodePage, &bad);
    if (!s)
      Error(P + bad, u"Byte $" + IntToHex(D[P + bad], 2) + u" in " + String(what) +
                         u" is not a character of code page " + IntToStr(CodePage));
    P += n;
    return std::move(*s);
  }
  String Utf8(size_t n, StringView what) {
    if (std::optional<size_t> bad = FindInvalidUtf8(Raw(n)))
      Error(P + *bad, u"Invalid UTF-8 in " + String(what));
    String s = Utf8ToString(Raw(n));
    P += n;
    return s;
  }
  String ShortString(StringView what) {
    // A one-byte length, so at most 255 bytes.
    size_t n = U8();
    Need(n, what);
    return Ansi(n, what);
  }
  // Names: UTF-8, or 8-bit text of the code page as older writers stored them.
  String Name(StringView what) {
    size_t n = U8();
    Need(n, what);
    // Text that is valid UTF-8 is read as UTF-8, and anything else in the code page; ASCII reads
    // the same either way.
    return FindInvalidUtf8(Raw(n)) ? Ansi(n, what) : Utf8(n, what);
  }
  size_t Length(size_t unit, size_t cap, StringView what) {
    size_t at = P;
    UInt64 n = Unsigned(4, what);
    // Bytes left are checked before the cap. With 10 bytes left, a vaWString may hold at most 5
    // units. Errors point at the length field.
    if (n > (D.size() - P) / unit)
      Error(at, String(what) + u" length " + UIntToStr(n) + u" exceeds the " +
                    UIntToStr(D.size() - P) + u" bytes that remain");
    if (n > cap) Error(at, String(what) + u" length " + UIntToStr(n) + u" exceeds the limit of " + UIntToStr(cap));
    return static_cast<size_t>(n);
  }

  TFormObject Object(int depth) {
    // Depth bounds the recursion on nested objects.
    if (depth > MaxFormNesting) Error(P, u"Objects nested too deeply");
    TFormObject o;
    o.Pos = {0, static_cast<Integer>(P)};
    Byte b = PeekByte();
    // A byte whose top four bits are all set is a flags prefix. Its low three bits are the flags,
    // and a child position value follows when ffChildPos is among them.
    if ((b & 0xF0) == 0xF0) {
      ++P;
      o.Flags = TFilerFlags::FromBits(b & 0x07);
      if (o.Flags.Contains(ffChildPos)) {
        TFormValue v = Value(depth + 1);
        // For binary data the column is the byte offset.
        if (!v.IsInteger()) Error(v.Pos.Column, u"Integer expected for the child position");
        o.ChildPos = v.Int;
      }
    }
    size_t classAt = P;
    o.ClassName = Name(u"the class name");
    // Without a class the object could not be written back: its empty class name would read
    // as the end of a list of objects.
    if (o.ClassName.empty()) Error(classAt, u"Invalid stream format: an object without a class name");
    o.Name = Name(u"the object name");
    // The property list ends at a zero byte, which would otherwise be the length of an empty name.
    while (PeekByte() != 0) {
      TFormProperty p;
      p.Pos = {0, static_cast<Integer>(P)};
      p.Name = Name(u"the property name");
      p.Value = Value(depth + 1);
      o.Props.push_back(std::move(p));
    }
    ++P;
    while (PeekByte() != 0) o.Children.push_back(Object(depth + 1));
    ++P;
    return o;
  }

  TFormValue Value(int depth) {
    TFormValue v;
    v.Pos = {0, static_cast<Integer>(P)};
    // Depth is checked before the type byte is consumed, so the error points at the value's start.
    if (depth > MaxFormNesting) Error(P, u"Values nested too deeply");
    v.Type = static_cast<TValueType>(U8());
    switch (v.Type) {
      case vaList:
        while (PeekByte() != 0) v.Items.push_back(Value(depth + 1));
        ++P;
        break;
      // The casts sign-extend: byte FF as vaInt8 is -1, and FF FF as vaInt16 is -1.
      case vaInt8: v.Int = static_cast<std::int8_t>(Unsigned(1, u"vaInt8")); break;
      case vaInt16: v.Int = static_cast<std::int16_t>(Unsigned(2, u"vaInt16")); break;
      case vaInt32: v.Int = static_cast<std::int32_t>(Unsigned(4, u"vaInt32")); break;
      case vaInt64: v.Int = static_cast<Int64>(Unsigned(8, u"vaInt64")); break;
      case vaExtended:
        Need(10, u"vaExtended");
        // Ten bytes whose integer bit does not match the exponent are rejected instead of being
        // loaded.
        if (!ReadExtended(&D[P], &v.Float)) Error(P, u"Invalid 80-bit extended value");
        P += 10;
        break;
      case vaSingle: {
        auto bits = static_cast<std::uint32_t>(Unsigned(4, u"vaSingle"));
        float f;
        std::memcpy(&f, &bits, 4);
        v.Float = f;
        break;
      }
      case vaDouble:
      // vaDate is stored exactly like vaDouble, as eight bytes.
      case vaDate: {
        UInt64 bits = Unsigned(8, u"vaDouble");
        double d;
        std::memcpy(&d, &bits, 8);
        v.Float = d;
        break;
      }
      // The raw scaled integer; AsFloat divides it by 10000.
      case vaCurrency: v.Int = static_cast<Int64>(Unsigned(8, u"vaCurrency")); break;
      case vaString:
        v.Str = ShortString(u"vaString");
        // 8-bit strings keep their code page, so the formatter can encode them back into the same
        // page.
        v.CodePage = CodePage;
        break;
      case vaIdent: v.Str = Name(u"vaIdent"); break;
      case vaLString:
        v.Str = Ansi(Length(1, MaxFormString, u"vaLString"), u"vaLString");
        v.CodePage = CodePage;
        break;
      case vaUTF8String: v.Str = Utf8(Length(1, MaxFormString, u"vaUTF8String"), u"vaUTF8String"); break;
      case vaWString: {
        size_t n = Length(2, MaxFormString, u"vaWString");
        v.Str.resize(n);
        // Little-endian UTF-16 units; Length has already made sure that 2n bytes remain.
        for (size_t i = 0; i < n; ++i) v.Str[i] = static_cast<Char>(D[P + 2 * i] | (D[P + 2 * i + 1] << 8));
        P += 2 * n;
        break;
      }
      case vaFalse:
      case vaTrue:
      // These types carry no payload.
      case vaNil: break;
      case vaBinary: {
        size_t n = Length(1, MaxFormBinary, u"vaBinary");
        v.Bytes.assign(D.begin() + static_cast<std::ptrdiff_t>(P), D.begin() + static_cast<std::ptrdiff_t>(P + n));
        P += n;
        break;
      }
      case vaSet:
        // Element names run until an empty name, a zero length byte. Each one is kept as an
        // identifier with its own offset.
        for (;;) {
          size_t at = P;
          String name = Name(u"the set element");
          if (name.empty()) break;
          TFormValue e = TFormValue::FromIdent(name);
          e.Pos = {0, static_cast<Integer>(at)};
          v.Items.push_back(std::move(e));
        }
        break;
      case vaCollection:
        // Items run until a zero byte. Each has an optional index, then a vaList marker, then
        // properties up to a zero.
        while (PeekByte() != 0) {
          TFormItem item;
          item.Pos = {0, static_cast<Integer>(P)};
          Byte t = PeekByte();
          // Only the 8-, 16- and 32-bit integer types count as an index; any other byte must be
          // the vaList marker.
          if (t == vaInt8 || t == vaInt16 || t == vaInt32) {
            item.HasIndex = true;
            item.Index = Value(depth + 1).Int;
          }
          // P - 1 points at the byte just consumed.
          if (U8() != vaList) Error(P - 1, u"Collection item expected");
          while (PeekByte() != 0) {
            TFormProperty p;
            p.Pos = {0, static_cast<Integer>(P)};
            p.Name = Name(u"the property name");
            p.Value = Value(depth + 1);
            item.Props.push_back(std::move(p));
          }
          ++P;
          v.Collection.push_back(std::move(item));
        }
        ++P;
        break;
      // Any type byte not handled above raises, naming its number.
      default: Error(P - 1, u"Invalid value type " + IntToStr(static_cast<int>(v.Type)));
    }
    return v;
  }

  std::span<const Byte> D;
  String Source;
  Word CodePage;
  size_t P = 0;
};

class TBinaryFormatter {
 public:
  // The bytes written so far; FormatFormBinary puts the signature there before the root object.
  std::vector<Byte> Out;

  // Mirrors the parser's layout: optional prefix and child position, class name, name, properties
  // up to a zero, children up to a zero.
  void Object(const TFormObject& o) {
    // A class name of 240 bytes or more starts with a byte that reads as the flags prefix, so
    // such an object always carries the prefix, with no flag set if it has none.
    if (!o.Flags.Empty() || NameBytes(o.ClassName).size() >= 0xF0) {
      // With no flags this is F0, which the parser reads as a prefix with no flag set.
      Out.push_back(static_cast<Byte>(0xF0 | o.Flags.Bits()));
      if (o.Flags.Contains(ffChildPos)) WriteInt(o.ChildPos);
    }
    ShortString(o.ClassName);
    ShortString(o.Name);
    for (const TFormProperty& p : o.Props) Property(p);
    Out.push_back(0);
    for (const TFormObject& c : o.Children) Object(c);
    Out.push_back(0);
  }

 private:
  void Bytes(UInt64 v, int n) {
    // Little-endian low n bytes: 0x1234 with n = 2 gives 34 12.
    for (int i = 0; i < n; ++i) Out.push_back(static_cast<Byte>(v >> (8 * i)));
  }
  // A name as the binary form stores it (UTF-8, at most 255 bytes), in Utf8Name.
  const std::string& NameBytes(StringView s) {
    if (!NameToUtf8(s, Utf8Name)) throw EWriteError(u"Name not storable in a binary form: " + String(s));
    if (Utf8Name.size() > 255)
      throw EWriteError(u"Name too long for a binary form: " + String(s.substr(0, 40)) + u"...");
    return Utf8Name;
  }
  void ShortString(StringView s) {
    // The parser reads these bytes back through Name, so class, object, property, identifier and
    // set names all round-trip as UTF-8.
    NameBytes(s);
    Out.push_back(static_cast<Byte>(Utf8Name.size()));
    Out.insert(Out.end(), Utf8Name.begin(), Utf8Name.end());
  }
  void Raw8(Byte type, const std::string& bytes) {
    Out.push_back(type);
    // vaString has a one-byte length; every other 8-bit type has four bytes.
    if (type == vaString) Out.push_back(static_cast<Byte>(bytes.size()));
    else Bytes(bytes.size(), 4);
    Out.insert(Out.end(), bytes.begin(), bytes.end());
  }
  std::string Utf8Name;
  void WriteInt(Int64 v) {
    TFormValue t = TFormValue::FromInt(v);
    Out.push_back(t.Type);
    // For example, -200 becomes vaInt16 with bytes 38 FF.
    Bytes(static_cast<UInt64>(v), t.Type == vaInt8 ? 1 : t.Type == vaInt16 ? 2 : t.Type == vaInt32 ? 4 : 8);
  }
  void Property(const TFormProperty& p) {
    ShortString(p.Name);
    Value(p.Value);
  }
  void Value(const TFormValue& v) {
    switch (v.Type) {
      case vaInt8:
      case vaInt16:
      case vaInt32:
      // Every integer is rewritten at its narrowest width, so a vaInt32 holding 5 reads back as
      // vaInt8.
      case vaInt64: WriteInt(v.Int); break;
      case vaExtended: {
        Out.push_back(vaExtended);
        Byte ten[10];
        WriteExtended(v.Float, ten);
        Out.insert(Out.end(), ten, ten + 10);
        break;
      }
      case vaSingle: {
        Out.push_back(vaSingle);
        // Narrowed to float, so precision beyond single is dropped.
        float f = static_cast<float>(v.Float);
        std::uint32_t bits;
        std::memcpy(&bits, &f, 4);
        Bytes(bits, 4);
        break;
      }
      case vaDouble:
      case vaDate: {
        Out.push_back(v.Type);
        UInt64 bits;
        double d = static_cast<double>(v.Float);
        std::memcpy(&bits, &d, 8);
        Bytes(bits, 8);
        break;
      }
      case vaCurrency:
        Out.push_back(vaCurrency);
        Bytes(static_cast<UInt64>(v.Int), 8);
        break;
      case vaString:
      case vaLString:
      case vaWString:
      case vaUTF8String: {
        // The stored type where the text allows it: an 8-bit string in its code page, UTF-8
        // as UTF-8; otherwise the type the text needs.
        if (v.Type == vaString || v.Type == vaLString) {
          // A text its code page cannot encode falls through to the fallback below.
          std::optional<std::string> bytes = EncodeCodePage(v.Str, v.CodePage);
          if (bytes) {
            // The choice depends on the encoded size: 255 bytes fit vaString, and 256 need
            // vaLString.
            Raw8(bytes->size() <= 255 ? vaString : vaLString, *bytes);
            break;
          }
        } else if (v.Type == vaUTF8String && NameToUtf8(v.Str, Utf8Name)) {
          Raw8(vaUTF8String, Utf8Name);
          break;
        }
        // The fallback uses FromString's type. ASCII is written one byte per character; anything
        // else becomes vaWString with two bytes per UTF-16 unit.
        TFormValue t = TFormValue::FromString(v.Str);
        Out.push_back(t.Type);
        // The length counts characters, which here equals the bytes written for 8-bit types and
        // the units for vaWString.
        if (t.Type == vaString) Out.push_back(static_cast<Byte>(v.Str.size()));
        else Bytes(v.Str.size(), 4);
        for (Char c : v.Str) {
          if (t.Type == vaWString) Bytes(c, 2);
          else Out.push_back(static_cast<Byte>(c));
        }
        break;
      }
      case vaIdent:
        Out.push_back(vaIdent);
        ShortString(v.Str);
        break;
      case vaFalse:
      case vaTrue:
      case vaNil:
      // These are written as the type byte alone.
      case vaNull: Out.push_back(v.Type); break;
      case vaBinary:
        // The length field has four bytes.
        if (v.Bytes.size() > UINT32_MAX) throw EWriteError("Binary value too large");
        Out.push_back(vaBinary);
        Bytes(v.Bytes.size(), 4);
        Out.insert(Out.end(), v.Bytes.begin(), v.Bytes.end());
        break;
      case vaSet:
        Out.push_back(vaSet);
        for (const TFormValue& e : v.Items)
          if (!e.Str.empty()) ShortString(e.Str);
        Out.push_back(0);
        break;
      case vaList:
        Out.push_back(vaList);
        for (const TFormValue& e : v.Items) Value(e);
        Out.push_back(0);
        break;
      case vaCollection:
        Out.push_back(vaCollection);
        for (const TFormItem& item : v.Collection) {
          // An index is written only when the item has one; the parser recognises it by its
          // integer type byte.
          if (item.HasIndex) WriteInt(item.Index);
          Out.push_back(vaList);
          for (const TFormProperty& p : item.Props) Property(p);
          Out.push_back(0);
        }
        Out.push_back(0);
        break;
    }
  }
};

}  // namespace

// The signature at offset 0, or a resource header whose stream is then checked by the parser.
bool IsBinaryForm(std::span<const Byte> data) { return IsTpf0(data, 0) || HasResourceHeader(data); }

TFormObject ParseFormBinary(std::span<const Byte> data, StringView sourceName, Word codePage) {
  return TBinaryParser(data, sourceName, codePage).Parse();
}

std::vector<Byte> FormatFormBinary(const TFormObject& root) {
  TBinaryFormatter f;
  // No resource header is ever written, only the bare signature and the root object.
  f.Out = {'T', 'P', 'F', '0'};
  f.Object(root);
  return std::move(f.Out);
}

}  // namespace vcl
