// Textual window descriptions: parser and formatter.
#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

#include <locale.h>

#include "host/classes/FormData.h"
#include "host/classes/FormCodePage.h"
#include "host/classes/Ident.h"
#include "host/classes/Object.h"
#include "host/rtl/NumFormat.h"

namespace vcl {

String FormPosText(StringView sourceName, TFormPos pos) {
  String s;
  if (!sourceName.empty()) s = String(sourceName) + u": ";
  if (pos.Line > 0) s += u"line " + IntToStr(pos.Line) + u", column " + IntToStr(pos.Column) + u": ";
  else s += u"offset " + IntToStr(pos.Column) + u": ";
  return s;
}

namespace {

bool IsIdentStart(Char c) { return IsIdentLetter(c); }
bool IsIdentChar(Char c) { return IsIdentStart(c) || (c >= u'0' && c <= u'9'); }
bool IsDigit(Char c) { return c >= u'0' && c <= u'9'; }
int HexValue(Char c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}
bool Is(StringView a, std::u16string_view keyword) { return detail::SameTextIgnoreCase(a, keyword); }

// Recursive-descent parser over decoded UTF-16 text. P is the cursor; Line and LineStart exist
// only to produce positions for messages. Each construct method consumes exactly its construct and
// leaves P just after it, and callers skip blanks before looking at the next token.
class TTextParser {
 public:
  // eightBit: the text was 8-bit text, not UTF-8. codePage: of its 8-bit strings (0: default).
  TTextParser(StringView text, StringView source, bool eightBit = false, Word codePage = 0)
      : S(text), Source(source), EightBit(eightBit), CodePage(codePage) {}

  TFormObject Parse() {
    // A leading U+FEFF is the byte-order mark surviving decoding, and it is stepped over.
    if (!S.empty() && S[0] == 0xFEFF) P = 1;
    SkipBlanks();
    TFormObject root = Object(0);
    SkipBlanks();
    // Only blanks may follow the root object's "end".
    if (P < S.size()) Error(Pos(), u"Unexpected " + Found() + u" after the end of the root object");
    return root;
  }

 private:
  // Full cursor snapshot, so undoing a lookahead also undoes any lines SkipBlanks counted.
  struct TState {
    size_t P;
    Integer Line;
    size_t LineStart;
  };

  // Columns are 1-based: P at LineStart gives column 1.
  TFormPos Pos() const { return {Line, static_cast<Integer>(P - LineStart + 1)}; }
  TState Save() const { return {P, Line, LineStart}; }
  void Restore(const TState& s) {
    P = s.P;
    Line = s.Line;
    LineStart = s.LineStart;
  }
  bool AtEnd() const { return P >= S.size(); }
  // Returns 0 past the end so that callers can compare against a character without bounds checks.
  Char Peek() const { return P < S.size() ? S[P] : Char(0); }

  [[noreturn]] void Error(TFormPos pos, StringView message) const {
    throw EReadError(FormPosText(Source, pos) + String(message));
  }

  // The token at the current position, for messages.
  String Found() const {
    if (AtEnd()) return u"end of text";
    if (IsIdentStart(S[P])) {
      size_t e = P;
      while (e < S.size() && (IsIdentChar(S[e]) || S[e] == u'.')) ++e;
      return u"'" + String(S.substr(P, e - P)) + u"'";
    }
    return u"'" + String(1, S[P]) + u"'";
  }

  // CR LF, a lone CR and a lone LF each count as one line break, so positions agree whatever line
  // ends the text uses.
  void SkipBlanks() {
    while (P < S.size()) {
      Char c = S[P];
      if (c == u'\r' || c == u'\n') {
        ++P;
        if (c == u'\r' && Peek() == u'\n') ++P;
        ++Line;
        LineStart = P;
      } else if (c == u' ' || c == u'\t' || c == u'\f' || c == u'\v') {
        ++P;
      } else {
        break;
      }
    }
  }

  void Expect(Char c, StringView what) {
    SkipBlanks();
    if (Peek() != c) Error(Pos(), String(what) + u" expected but " + Found() + u" found");
    ++P;
  }

  // With dotted, a dot joins parts only when an identifier start follows it. So "Font.Name" is one
  // name, while "A." stops before the dot and the dot then fails the caller's next check. Blanks
  // must already be skipped.
  String Ident(bool dotted, StringView what) {
    if (!IsIdentStart(Peek())) Error(Pos(), String(what) + u" expected but " + Found() + u" found");
    size_t start = P;
    for (;;) {
      while (P < S.size() && IsIdentChar(S[P])) ++P;
      if (dotted && Peek() == u'.' && P + 1 < S.size() && IsIdentStart(S[P + 1])) {
        ++P;
        continue;
      }
      break;
    }
    return String(S.substr(start, P - start));
  }

  // Every nested object and value adds one to depth, so deep nesting raises an error before the
  // recursion can grow without bound.
  TFormObject Object(int depth) {
    if (depth > MaxFormNesting) Error(Pos(), u"Objects nested too deeply");
    TFormObject obj;
    obj.Pos = Pos();
    String kw = Ident(false, u"'object'");
    if (Is(kw, u"inherited")) obj.Flags.Include(ffInherited);
    else if (Is(kw, u"inline")) obj.Flags.Include(ffInline);
    else if (!Is(kw, u"object"))
      Error(obj.Pos, u"'object', 'inherited' or 'inline' expected but '" + kw + u"' found");
    SkipBlanks();
    // A single identifier followed by a colon is the name: "Button1: TButton" sets both fields,
    // while "TButton" alone leaves Name empty.
    String first = Ident(false, u"Object name or class name");
    SkipBlanks();
    if (Peek() == u':') {
      ++P;
      SkipBlanks();
      obj.Name = std::move(first);
      obj.ClassName = Ident(false, u"Class name");
    } else {
      obj.ClassName = std::move(first);
    }
    SkipBlanks();
    if (Peek() == u'[') {
      ++P;
      obj.Flags.Include(ffChildPos);
      obj.ChildPos = IndexValue();
    }
    // Unnamed objects are referred to by class in messages.
    String label = obj.Name.empty() ? obj.ClassName : obj.Name;
    for (;;) {
      SkipBlanks();
      if (AtEnd())
        Error(Pos(), u"Unexpected end of text: 'end' expected to close object " + label +
                         u" (line " + IntToStr(obj.Pos.Line) + u")");
      // The keyword is read here to decide what follows. For a child, the cursor is restored so
      // that the recursive Object call reads the keyword and its position itself.
      TState before = Save();
      TFormPos pos = Pos();
      String id = Ident(true, u"Property name, 'object' or 'end'");
      // Because "end" and the three object keywords are tested before a property name is accepted,
      // properties with those names cannot be read; CheckName refuses to write them.
      if (Is(id, u"end")) break;
      if (Is(id, u"object") || Is(id, u"inherited") || Is(id, u"inline")) {
        Restore(before);
        obj.Children.push_back(Object(depth + 1));
        continue;
      }
      // Properties must come before children, the order the formatter writes them in.
      if (!obj.Children.empty())
        Error(pos, u"Property " + id + u" follows the child objects of " + label);
      Expect(u'=', u"'=' after " + id);
      TFormValue v = Value(depth + 1);
      obj.Props.push_back({std::move(id), std::move(v), pos});
    }
    return obj;
  }

  // "[" already read: integer "]".
  Int64 IndexValue() {
    SkipBlanks();
    TFormPos pos = Pos();
    TFormValue v = Value(0);
    if (!v.IsInteger()) Error(pos, u"Integer expected");
    Expect(u']', u"']'");
    return v.Int;
  }

  // The first character chooses the kind of value. Pos is stamped afterwards so that every value
  // records where it starts.
  TFormValue Value(int depth) {
    SkipBlanks();
    TFormPos pos = Pos();
    if (depth > MaxFormNesting) Error(pos, u"Values nested too deeply");
    if (AtEnd()) Error(pos, u"Value expected but end of text found");
    Char c = Peek();
    TFormValue v;
    if (c == u'\'' || c == u'#') v = StringValue();
    else if (c == u'-' || c == u'$' || IsDigit(c)) v = Number();
    else if (c == u'[') v = SetValue();
    else if (c == u'(') v = ListValue(depth);
    else if (c == u'<') v = CollectionValue(depth);
    else if (c == u'{') v = BinaryValue();
    else if (IsIdentStart(c)) {
      String id = Ident(true, u"Value");
      if (Is(id, u"True")) v.Type = vaTrue;
      else if (Is(id, u"False")) v.Type = vaFalse;
      else if (Is(id, u"nil")) v.Type = vaNil;
      else v = TFormValue::FromIdent(id);
    } else {
      Error(pos, u"Value expected but " + Found() + u" found");
    }
    v.Pos = pos;
    return v;
  }

  // Joins quoted pieces and #codes into one string. It records how characters beyond ASCII were
  // spelled, because that spelling chooses the stored string type.
  TFormValue StringValue() {
    TFormPos start = Pos();
    String out;
    // How the characters beyond ASCII were spelled, which decides the stored type.
    bool raw = false, decimal = false, hexCode = false;
    for (;;) {
      // Checked at each piece so that an oversized string fails early; checked again once the loop
      // ends.
      if (out.size() > MaxFormString)
        Error(start, u"String longer than the limit of " + UIntToStr(MaxFormString) + u" characters");
      if (Peek() == u'\'') {
        ++P;
        for (;;) {
          // A quoted piece cannot cross a line break; longer strings are continued with '+'.
          if (AtEnd() || Peek() == u'\r' || Peek() == u'\n') Error(start, u"Unterminated string");
          Char c = S[P++];
          // A doubled quote stands for one quote: 'it''s' gives it's.
          if (c == u'\'') {
            if (Peek() != u'\'') break;
            ++P;
          }
          raw = raw || c >= 0x80;
          out += c;
        }
      } else if (Peek() == u'#') {
        TFormPos pos = Pos();
        ++P;
        UInt64 code = 0;
        size_t digits = 0;
        // #$ reads hexadecimal and # reads decimal; the code ends at the first non-digit. For
        // example, #$41 and #65 both give 'A'.
        bool hex = Peek() == u'$';
        if (hex) ++P;
        for (; P < S.size() && (hex ? HexValue(S[P]) >= 0 : IsDigit(S[P])); ++P, ++digits) {
          code = code * (hex ? 16 : 10) + static_cast<UInt64>(hex ? HexValue(S[P]) : S[P] - u'0');
          // Checked after every digit, so the value never overflows UInt64.
          if (code > 0x10FFFF) Error(pos, u"Character code out of range");
        }
        if (digits == 0) Error(pos, u"Character code expected after '#'");
        if (code >= 0x80) (hex ? hexCode : decimal) = true;
        // Codes above the 16-bit range become a surrogate pair: #$1F600 minus 0x10000 is 0xF600,
        // which gives D83D and DE00.
        if (code > 0xFFFF) {
          code -= 0x10000;
          out += static_cast<Char>(0xD800 + (code >> 10));
          out += static_cast<Char>(0xDC00 + (code & 0x3FF));
        } else {
          out += static_cast<Char>(code);
        }
      } else {
        // Pieces written side by side ('a'#13'b') join directly. Between pieces, '+' may follow
        // blanks and line breaks; without a '+', the cursor is restored so the caller sees the
        // blanks.
        TState s = Save();
        SkipBlanks();
        if (Peek() != u'+') {
          Restore(s);
          break;
        }
        ++P;
        SkipBlanks();
        if (Peek() != u'\'' && Peek() != u'#')
          Error(Pos(), u"String expected after '+' but " + Found() + u" found");
      }
    }
    if (out.size() > MaxFormString)
      Error(start, u"String longer than the limit of " + UIntToStr(MaxFormString) + u" characters");
    // Only when FromString chose vaWString and no #decimal code was used is the type narrowed.
    // Literal non-ASCII in UTF-8 text makes a UTF-8 string, as in 'café'. Otherwise the result is
    // an 8-bit string carrying the parser's code page: vaString up to 255 characters, vaLString
    // beyond.
    TFormValue v = TFormValue::FromString(out);
    if (v.Type == vaWString && !decimal) {
      if (raw && !EightBit) {
        v.Type = vaUTF8String;
      } else {
        v.Type = out.size() <= 255 ? vaString : vaLString;
        v.CodePage = CodePage;
      }
    }
    return v;
  }

  TFormValue Number() {
    TFormPos pos = Pos();
    bool negative = Peek() == u'-';
    if (negative) ++P;
    TFormValue v;
    if (Peek() == u'$') {
      ++P;
      UInt64 bits = 0;
      size_t digits = 0;
      for (; P < S.size() && HexValue(S[P]) >= 0; ++P, ++digits) {
        if (digits == 16) Error(pos, u"Hexadecimal number too large");
        bits = bits * 16 + static_cast<UInt64>(HexValue(S[P]));
      }
      if (digits == 0) Error(pos, u"Hexadecimal digits expected after '$'");
      // One to eight hex digits are a 32-bit pattern, sign-extended: $FFFFFFFF gives -1 and
      // $80000000 gives -2147483648. Nine to sixteen digits are taken as 64 bits. A leading '-'
      // negates in unsigned arithmetic, which is defined for every value.
      Int64 value = digits <= 8 ? static_cast<Int64>(static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)))
                                : static_cast<Int64>(bits);
      v = TFormValue::FromInt(negative ? static_cast<Int64>(0 - static_cast<UInt64>(value)) : value);
    } else {
      size_t start = P;
      while (P < S.size() && IsDigit(S[P])) ++P;
      if (P == start) Error(pos, u"Number expected but " + Found() + u" found");
      bool isFloat = false;
      // A dot counts only before a digit, so "1." is left with the dot unread and is refused
      // below.
      if (Peek() == u'.' && P + 1 < S.size() && IsDigit(S[P + 1])) {
        isFloat = true;
        ++P;
        while (P < S.size() && IsDigit(S[P])) ++P;
      }
      // An exponent needs at least one digit, optionally after a sign.
      if ((Peek() == u'e' || Peek() == u'E') && P + 1 < S.size() &&
          (IsDigit(S[P + 1]) || ((S[P + 1] == u'+' || S[P + 1] == u'-') && P + 2 < S.size() && IsDigit(S[P + 2])))) {
        isFloat = true;
        P += 2;
        while (P < S.size() && IsDigit(S[P])) ++P;
      }
      std::string ascii(negative ? "-" : "");
      for (size_t i = start; i < P; ++i) ascii += static_cast<char>(S[i]);
      Char suffix = Peek();
      // A suffix types the number only when no identifier character or dot follows it. So "12sx"
      // is not typed and is refused below, while "5c" is currency even without a point.
      bool typed = (suffix == u's' || suffix == u'S' || suffix == u'c' || suffix == u'C' || suffix == u'd' ||
                    suffix == u'D') && !(P + 1 < S.size() && (IsIdentChar(S[P + 1]) || S[P + 1] == u'.'));
      if (isFloat || typed) {
        double d = 0;
        if (!typed && SignificantDigits(ascii) > 17) {
          // Extended, whose range goes beyond a double's.
          // strtold in the C locale: from_chars refuses subnormal extended values.
          static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", nullptr);
          char* end = nullptr;
          long double e = strtold_l(ascii.c_str(), &end, cLocale);
          if (end != ascii.c_str() + ascii.size() || !std::isfinite(e)) Error(pos, u"Invalid floating-point number");
          v.Float = e;
        } else {
          auto r = std::from_chars(ascii.data(), ascii.data() + ascii.size(), d);
          if (r.ec != std::errc() || !std::isfinite(d)) Error(pos, u"Invalid floating-point number");
          v.Float = d;
        }
        // Untyped floats are stored as vaExtended whether strtold or from_chars produced the
        // value.
        v.Type = vaExtended;
        if (suffix == u's' || suffix == u'S') v.Type = vaSingle;
        else if (suffix == u'c' || suffix == u'C') {
          v.Type = vaCurrency;
          v.Int = CurrencyUnits(ascii, d, pos);
        } else if (suffix == u'd' || suffix == u'D') v.Type = vaDate;
        // Consumes the suffix letter that made the number typed.
        if (v.Type != vaExtended) ++P;
      } else {
        Int64 n = 0;
        // Int64 bounds come from from_chars: "-9223372036854775808" fits, while
        // "9223372036854775808" gives "Integer out of range".
        auto r = std::from_chars(ascii.data(), ascii.data() + ascii.size(), n);
        if (r.ec != std::errc()) Error(pos, u"Integer out of range");
        v = TFormValue::FromInt(n);
      }
    }
    // A number glued to a name or dot is refused, e.g. "12px" or "1.".
    if (IsIdentChar(Peek()) || Peek() == u'.') Error(pos, u"Invalid number");
    return v;
  }

  // Digits of the mantissa from the first that is not zero.
  static size_t SignificantDigits(const std::string& ascii) {
    // Leading zeros are skipped and the scan stops at the exponent: "0.000123456" gives 6, and
    // "1.5E300" gives 2.
    size_t n = 0;
    bool leading = true;
    for (char c : ascii) {
      if (c == 'e' || c == 'E') break;
      if (c < '0' || c > '9') continue;
      if (c != '0') leading = false;
      if (!leading) ++n;
    }
    return n;
  }

  // Currency in units of 1/10000, exact for plain decimals.
  Int64 CurrencyUnits(const std::string& ascii, double d, TFormPos pos) const {
    size_t point = ascii.find('.');
    if (point == std::string::npos) point = ascii.size();
    size_t decimals = point < ascii.size() ? ascii.size() - point - 1 : 0;
    // Plain decimals with up to four places are scaled by text, so they are exact. "-12.5" gives
    // the digits "-125", padded with "000" to "-125000" units. Other forms are rounded from the
    // double. The 9.2e14 bound keeps d*10000 below the Int64 limit of about 9.22e18.
    if (ascii.find_first_of("eE") == std::string::npos && decimals <= 4) {
      std::string digits = ascii.substr(0, point) + (point < ascii.size() ? ascii.substr(point + 1) : "");
      digits.append(4 - decimals, '0');
      Int64 units = 0;
      auto r = std::from_chars(digits.data(), digits.data() + digits.size(), units);
      if (r.ec != std::errc()) Error(pos, u"Currency value out of range");
      return units;
    }
    if (std::fabs(d) >= 9.2e14) Error(pos, u"Currency value out of range");
    return std::llround(d * 10000);
  }

  // Elements are undotted identifiers. "[]" is an empty set, and a trailing comma as in "[a,]"
  // fails when the next element is read.
  TFormValue SetValue() {
    ++P;  // '['
    TFormValue v;
    v.Type = vaSet;
    SkipBlanks();
    if (Peek() == u']') {
      ++P;
      return v;
    }
    for (;;) {
      SkipBlanks();
      TFormPos pos = Pos();
      TFormValue e = TFormValue::FromIdent(Ident(false, u"Set element"));
      e.Pos = pos;
      v.Items.push_back(std::move(e));
      SkipBlanks();
      if (Peek() == u',') {
        ++P;
        continue;
      }
      if (Peek() == u']') {
        ++P;
        return v;
      }
      Error(Pos(), u"',' or ']' expected but " + Found() + u" found");
    }
  }

  // List items follow one another with no separators until ')'.
  TFormValue ListValue(int depth) {
    TFormPos open = Pos();
    ++P;
    TFormValue v;
    v.Type = vaList;
    for (;;) {
      SkipBlanks();
      if (AtEnd())
        Error(Pos(), u"Unexpected end of text: ')' expected to close the list of line " + IntToStr(open.Line));
      if (Peek() == u')') {
        ++P;
        return v;
      }
      v.Items.push_back(Value(depth + 1));
    }
  }

  TFormValue CollectionValue(int depth) {
    TFormPos open = Pos();
    ++P;
    TFormValue v;
    v.Type = vaCollection;
    for (;;) {
      SkipBlanks();
      if (AtEnd())
        Error(Pos(), u"Unexpected end of text: '>' expected to close the collection of line " +
                         IntToStr(open.Line));
      if (Peek() == u'>') {
        ++P;
        return v;
      }
      TFormItem item;
      item.Pos = Pos();
      String kw = Ident(false, u"'item' or '>'");
      if (!Is(kw, u"item")) Error(item.Pos, u"'item' or '>' expected but '" + kw + u"' found");
      SkipBlanks();
      // An item's "[n]" index is optional and is parsed like an object's child position.
      if (Peek() == u'[') {
        ++P;
        item.HasIndex = true;
        item.Index = IndexValue();
      }
      for (;;) {
        SkipBlanks();
        if (AtEnd())
          Error(Pos(), u"Unexpected end of text: 'end' expected to close the item of line " +
                           IntToStr(item.Pos.Line));
        TFormPos pos = Pos();
        String id = Ident(true, u"Property name or 'end'");
        if (Is(id, u"end")) break;
        Expect(u'=', u"'=' after " + id);
        TFormValue pv = Value(depth + 1);
        item.Props.push_back({std::move(id), std::move(pv), pos});
      }
      v.Collection.push_back(std::move(item));
    }
  }

  // Blanks and line breaks may fall anywhere, even between the two digits of one byte. Digits are
  // paired high then low, so an odd count is refused.
  TFormValue BinaryValue() {
    TFormPos open = Pos();
    ++P;
    TFormValue v;
    v.Type = vaBinary;
    int high = -1;
    for (;;) {
      SkipBlanks();
      if (AtEnd()) Error(open, u"Unterminated binary value: '}' expected");
      Char c = S[P];
      if (c == u'}') {
        if (high >= 0) Error(Pos(), u"Odd number of hexadecimal digits in binary value");
        ++P;
        return v;
      }
      int h = HexValue(c);
      if (h < 0) Error(Pos(), u"Invalid hexadecimal digit " + Found() + u" in binary value");
      // The limit is tested only before a byte is started, so a full buffer can still receive the
      // low digit of its last byte.
      if (high < 0 && v.Bytes.size() == MaxFormBinary)
        Error(open, u"Binary value larger than the limit of " + UIntToStr(MaxFormBinary) + u" bytes");
      ++P;
      if (high < 0) {
        high = h;
      } else {
        v.Bytes.push_back(static_cast<Byte>(high * 16 + h));
        high = -1;
      }
    }
  }

  // A view only: the text must outlive the parser. ParseForm keeps its decoded String alive across
  // Parse.
  StringView S;
  String Source;
  // EightBit and CodePage only affect how StringValue types strings with literal non-ASCII
  // characters.
  bool EightBit;
  Word CodePage;
  size_t P = 0;
  Integer Line = 1;
  size_t LineStart = 0;
};

// ---- formatter ----

constexpr std::u16string_view kEol = u"\r\n";

// Characters beyond ASCII as the string type asks (see the grammar): as they are for UTF-8,
// #$hex for 8-bit strings, #decimal otherwise. Controls are always codes.
enum class TQuoteStyle { Decimal, Raw, Hex };

// Builds reader-compatible text: printable runs go in quotes with quotes doubled, and everything
// else becomes codes. In Decimal style, "a'b" followed by LF gives 'a''b'#10. Hex style writes é
// as #$E9 and uses four hex digits above 0xFF.
String QuoteString(StringView s, TQuoteStyle style = TQuoteStyle::Decimal) {
  // An empty string still needs a token, otherwise nothing would follow "=".
  if (s.empty()) return u"''";
  String out;
  bool inQuote = false;
  for (size_t i = 0; i < s.size(); ++i) {
    Char c = s[i];
    bool printable = (c >= 32 && c < 127) || (style == TQuoteStyle::Raw && c >= 0x80);
    if (style == TQuoteStyle::Hex && c >= 0x80) {
      if (inQuote) out += u'\'';
      inQuote = false;
      out += u"#$" + IntToHex(static_cast<int>(c), c > 0xFF ? 4 : 2);
    } else if (printable) {
      if (!inQuote) out += u'\'';
      inQuote = true;
      out += c;
      if (c == u'\'') out += c;
    } else {
      if (inQuote) out += u'\'';
      inQuote = false;
      out += u'#' + IntToStr(static_cast<int>(c));
    }
  }
  if (inQuote) out += u'\'';
  return out;
}

String FloatText(const TFormValue& v) {
  // Currency is written from its integer units, so no rounding occurs. 15000 gives "1" and "5000",
  // trimmed to "1.5c"; -12345678 gives "-1234.5678c".
  if (v.Type == vaCurrency) {
    UInt64 mag = v.Int < 0 ? 0 - static_cast<UInt64>(v.Int) : static_cast<UInt64>(v.Int);
    String s = (v.Int < 0 ? u"-" : u"") + UIntToStr(mag / 10000);
    if (UInt64 frac = mag % 10000) {
      String f = UIntToStr(frac);
      f.insert(0, 4 - f.size(), u'0');
      while (f.back() == u'0') f.pop_back();
      s += u"." + f;
    }
    return s + u"c";
  }
  if (!std::isfinite(v.Float)) throw EWriteError("Cannot store a floating-point value that is not finite");
  char buf[64];
  // A double prints as its shortest digits; an extended value no double holds prints with
  // all 21 significant digits, which the reader takes as extended (more than 17).
  const double d = static_cast<double>(v.Float);
  // Singles print their shortest float digits. Doubles, and extended values a double holds
  // exactly, print their shortest double digits. Other extended values print 21 significant digits
  // in scientific form.
  auto r = v.Type == vaSingle ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(v.Float))
           : v.Type != vaExtended || static_cast<long double>(d) == v.Float
               ? std::to_chars(buf, buf + sizeof buf, d)
               : std::to_chars(buf, buf + sizeof buf, v.Float, std::chars_format::scientific, 20);
  std::string t(buf, r.ptr);
  std::string out;
  bool hasPoint = false;
  // Reshapes to_chars output for the reader: 'e' becomes 'E', '+' is dropped and leading exponent
  // zeros are stripped, keeping at least one digit. "1e+05" becomes "1E5", and "1.5e-07" becomes
  // "1.5E-7".
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == 'e') {
      hasPoint = true;  // an exponent marks a float as well
      out += 'E';
      if (i + 1 < t.size() && (t[i + 1] == '+' || t[i + 1] == '-')) {
        if (t[i + 1] == '-') out += '-';
        ++i;
      }
      while (i + 2 < t.size() && t[i + 1] == '0') ++i;  // no leading zeros in the exponent
      continue;
    }
    if (t[i] == '.') hasPoint = true;
    out += t[i];
  }
  // "5" becomes "5.0" so that it reads back as a float; singles and dates get a suffix instead
  // ("5s").
  if (!hasPoint && v.Type != vaSingle && v.Type != vaDate) out += ".0";  // a suffix marks a float too
  if (v.Type == vaSingle) out += 's';
  else if (v.Type == vaDate) out += 'd';
  return Utf8ToString(out);
}

// Chooses the spelling StringValue maps back to the same type. Raw non-ASCII becomes a UTF-8
// string, #$hex an 8-bit string and #decimal a wide string.
TQuoteStyle QuoteStyle(TValueType t) {
  return t == vaUTF8String ? TQuoteStyle::Raw
         : t == vaString || t == vaLString ? TQuoteStyle::Hex
                                             : TQuoteStyle::Decimal;
}

// Names the text form can hold so that they read back as written.
void CheckName(StringView name, bool dotted, bool property) {
  // Dotted names are checked part by part. An empty part from a doubled or trailing dot is also
  // passed to IsValidIdent, because the loop also runs when start equals the size.
  bool ok = !name.empty();
  for (size_t start = 0; ok && start <= name.size();) {
    size_t end = dotted ? name.find(u'.', start) : String::npos;
    if (end == String::npos) end = name.size();
    ok = IsValidIdent(name.substr(start, end - start));
    start = end + 1;
  }
  // Property names must not be keywords, since Object would take them for "end" or a child.
  if (ok && property)
    for (std::u16string_view keyword : {u"object", u"inherited", u"inline", u"end"})
      ok = ok && !Is(name, keyword);
  if (!ok) throw EWriteError(u"The name " + QuoteString(name) + u" cannot be written in the text form");
}

// Appends to Out, indenting two spaces per level and ending lines with CR LF. Properties are
// written before children, the only order the parser accepts.
class TTextFormatter {
 public:
  String Out;

  void Object(const TFormObject& o, int indent) {
    Indent(indent);
    // ffInherited takes precedence over ffInline when both are set.
    Out += o.Flags.Contains(ffInherited) ? u"inherited " : o.Flags.Contains(ffInline) ? u"inline " : u"object ";
    // Names are checked before being written, so a name the parser would misread raises
    // EWriteError instead of producing text that reads back differently.
    CheckName(o.ClassName, false, false);
    if (!o.Name.empty()) {
      CheckName(o.Name, false, false);
      Out += o.Name + u": ";
    }
    Out += o.ClassName;
    if (o.Flags.Contains(ffChildPos)) Out += u" [" + IntToStr(o.ChildPos) + u"]";
    Out += kEol;
    for (const TFormProperty& p : o.Props) Property(p, indent + 2);
    for (const TFormObject& c : o.Children) Object(c, indent + 2);
    Indent(indent);
    Out += u"end";
    Out += kEol;
  }

  void Property(const TFormProperty& p, int indent) {
    Indent(indent);
    CheckName(p.Name, true, true);
    Out += p.Name;
    // Strings over 64 characters are split into pieces of at most 64, e.g. 130 gives 64, 64 and 2.
    // A piece that would end on a high surrogate with more text after it is shortened by one.
    if (p.Value.IsString() && p.Value.Str.size() > 64) {
      // Long strings: one quoted piece per line, joined with '+', never between the halves
      // of a surrogate pair.
      Out += u" =";
      StringView str = p.Value.Str;
      for (size_t i = 0; i < str.size();) {
        size_t n = std::min<size_t>(64, str.size() - i);
        if (i + n < str.size() && str[i + n - 1] >= 0xD800 && str[i + n - 1] <= 0xDBFF) --n;
        if (i) Out += u" +";
        Out += kEol;
        Indent(indent + 2);
        // Every piece uses the type's quote style, so the parser's spelling flags, and with them
        // the type, come back unchanged.
        Out += QuoteString(str.substr(i, n), QuoteStyle(p.Value.Type));
        i += n;
      }
    } else {
      Out += u" = ";
      Value(p.Value, indent);
    }
    Out += kEol;
  }

  void Value(const TFormValue& v, int indent) {
    switch (v.Type) {
      // Each list item goes on its own line, one level deeper, and ')' follows the last item
      // directly.
      case vaList:
        Out += u"(";
        for (const TFormValue& item : v.Items) {
          Out += kEol;
          Indent(indent + 2);
          Value(item, indent + 2);
        }
        Out += u")";
        break;
      case vaCollection:
        Out += u"<";
        for (const TFormItem& item : v.Collection) {
          Out += kEol;
          Indent(indent + 2);
          Out += u"item";
          if (item.HasIndex) Out += u" [" + IntToStr(item.Index) + u"]";
          Out += kEol;
          for (const TFormProperty& p : item.Props) Property(p, indent + 4);
          Indent(indent + 2);
          Out += u"end";
        }
        Out += u">";
        break;
      // Binary data is written at 32 bytes, 64 hex digits, per line.
      case vaBinary: {
        Out += u"{";
        static constexpr char16_t kHex[] = u"0123456789ABCDEF";
        for (size_t i = 0; i < v.Bytes.size(); ++i) {
          if (i % 32 == 0) {
            Out += kEol;
            Indent(indent + 2);
          }
          Out += kHex[v.Bytes[i] >> 4];
          Out += kHex[v.Bytes[i] & 15];
        }
        Out += u"}";
        break;
      }
      case vaIdent:
        // Identifier values may be dotted, but set elements may not, matching what Value and
        // SetValue read.
        CheckName(v.Str, true, false);
        Out += v.Str;
        break;
      case vaSet:
        for (const TFormValue& e : v.Items) CheckName(e.Str, false, false);
        Out += FormValueText(v);
        break;
      default: Out += FormValueText(v);
    }
  }

 private:
  void Indent(int n) { Out.append(static_cast<size_t>(n), u' '); }
};

}  // namespace

// One-line text of a value. Lists, collections and binary data appear only as placeholders, and
// vaNull gives an empty string.
String FormValueText(const TFormValue& v) {
  switch (v.Type) {
    case vaInt8:
    case vaInt16:
    case vaInt32:
    case vaInt64: return IntToStr(v.Int);
    case vaExtended:
    case vaSingle:
    case vaCurrency:
    case vaDate:
    case vaDouble: return FloatText(v);
    case vaString:
    case vaLString:
    case vaWString:
    case vaUTF8String: return QuoteString(v.Str, QuoteStyle(v.Type));
    case vaIdent: return v.Str;
    case vaFalse: return u"False";
    case vaTrue: return u"True";
    case vaNil: return u"nil";
    case vaNull: return u"";
    case vaSet: {
      String s = u"[";
      for (size_t i = 0; i < v.Items.size(); ++i) s += (i ? u", " : u"") + v.Items[i].Str;
      return s + u"]";
    }
    case vaList: return u"(...)";
    case vaCollection: return u"<...>";
    case vaBinary: return u"{...}";
  }
  return {};
}

// Parses already-decoded text as UTF-8 text, so strings with literal non-ASCII become UTF-8
// strings and 8-bit strings carry code page 0, meaning the default.
TFormObject ParseFormText(StringView text, StringView sourceName) {
  return TTextParser(text, sourceName).Parse();
}

String DecodeFormText(std::span<const Byte> data, StringView sourceName, Word codePage, bool* eightBit) {
  std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
  // With a byte-order mark the text must be UTF-8. Without one, any invalid UTF-8 sequence makes
  // the whole text 8-bit, while pure ASCII always counts as UTF-8.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") {
    text.remove_prefix(3);
    *eightBit = false;
  } else {
    *eightBit = FindInvalidUtf8(text).has_value();
  }
  if (!*eightBit) {
    // Reached with invalid UTF-8 only when a mark was present.
    if (std::optional<size_t> bad = FindInvalidUtf8(text)) {
      // A byte-order mark promised UTF-8.
      size_t at = *bad + 3;
      throw EReadError(FormPosText(sourceName, {0, static_cast<Integer>(at)}) +
                       u"Invalid UTF-8 in a text marked as UTF-8");
    }
    return Utf8ToString(text);
  }
  size_t bad = 0;
  std::optional<String> s = DecodeCodePage(text, codePage, &bad);
  if (!s) {
    Integer line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i < bad; ++i)
      if (text[i] == '\n') ++line, lineStart = i + 1;
    throw EReadError(FormPosText(sourceName, {line, static_cast<Integer>(bad - lineStart + 1)}) + u"byte $" +
                     IntToHex(static_cast<Byte>(text[bad]), 2) + u" at offset " + UIntToStr(bad) +
                     u" is not a character of code page " + IntToStr(ResolveFormCodePage(codePage)));
  }
  return std::move(*s);
}

TFormObject ParseForm(std::span<const Byte> data, StringView sourceName, Word codePage) {
  // The signature alone decides between the binary and text readers.
  if (IsBinaryForm(data)) return ParseFormBinary(data, sourceName, codePage);
  bool eightBit = false;
  String text = DecodeFormText(data, sourceName, codePage, &eightBit);
  // The decoded text is a local that lives until Parse returns, which the parser's view requires.
  return TTextParser(text, sourceName, eightBit, codePage).Parse();
}

String FormatFormText(const TFormObject& root) {
  TTextFormatter f;
  f.Object(root, 0);
  return std::move(f.Out);
}

}  // namespace vcl
