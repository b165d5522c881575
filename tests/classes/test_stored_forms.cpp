// Window descriptions as other programs write them: names in any script, 8-bit text of a
// code page, binary files behind a resource header, round trips that keep every stored byte,
// and the readers' caps.
#include <gtest/gtest.h>

#include <cstring>

#include "TestClasses.h"
#include "host/classes/FormCodePage.h"
#include "host/rtl/Streams.h"
#include "host/rtl/NumFormat.h"

using namespace vcl;
using namespace kxtest;

namespace {

template <size_t N>
std::vector<Byte> Bytes(const char (&s)[N]) {
  return {s, s + N - 1};
}
std::vector<Byte> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

String ReadError(std::span<const Byte> data, Word codePage = 0) {
  try {
    ParseForm(data, u"old.dfm", codePage);
  } catch (const EReadError& e) {
    return e.Message();
  }
  return u"(no error)";
}

struct StoredFormsTest : ::testing::Test {
  void SetUp() override {
    RegisterTestClasses();
    Log().clear();
  }
};

}  // namespace

TEST_F(StoredFormsTest, NamesBeyondAsciiReadAndRoundTripInBothForms) {
  const std::string text =
      "object Börsenindex: TTestForm\r\n"
      "  Action = Transferência\r\n"
      "  OnClick = AñadirClick\r\n"
      "  States = [Größe, Малый]\r\n"
      "  object Кнопка1: TКнопка\r\n"
      "  end\r\n"
      "end\r\n";
  TFormObject tree = ParseForm(Bytes(text), u"names.txt");
  EXPECT_EQ(tree.Name, u"Börsenindex");
  EXPECT_EQ(tree.Props[0].Value.Type, vaIdent);
  EXPECT_EQ(tree.Props[0].Value.Str, u"Transferência");
  EXPECT_EQ(tree.Props[1].Value.Str, u"AñadirClick");
  EXPECT_EQ(tree.Props[2].Value.Items[1].Str, u"Малый");
  EXPECT_EQ(tree.Children[0].Name, u"Кнопка1");
  EXPECT_EQ(tree.Children[0].ClassName, u"TКнопка");
  EXPECT_EQ(StringToUtf8(FormatFormText(tree)), text);

  // Binary: the names are UTF-8 short strings ("Börsenindex" is 12 bytes).
  std::vector<Byte> binary = FormatFormBinary(tree);
  ASSERT_GT(binary.size(), 27u);
  EXPECT_EQ(binary[14], 12);
  EXPECT_EQ(std::string(binary.begin() + 15, binary.begin() + 27), "Börsenindex");
  EXPECT_EQ(FormatFormBinary(ParseFormBinary(binary)), binary);
  EXPECT_EQ(StringToUtf8(ObjectBinaryToText(binary)), text);

  // Into components and back out.
  TTestForm form(nullptr);
  ReadComponentFromText(u"object Börse: TTestForm\r\n  object Größe: TWidget\r\n    Buddy = Größe\r\n  end\r\nend\r\n",
                        &form);
  auto* w = dynamic_cast<TWidget*>(form.FindComponent(u"Größe"));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Buddy(), w);
  TTestForm again(nullptr);
  ReadComponentData(WriteComponentBinary(&form), &again);
  EXPECT_EQ(again.Name(), u"Börse");
  EXPECT_EQ(WriteComponentText(&again), WriteComponentText(&form));

  // Spaces and punctuation beyond ASCII are not letters.
  EXPECT_NE(ReadError(Bytes("object A\xC2\xA0" "B: TWidget\nend")), u"(no error)");
  // A name the binary form cannot hold: longer than 255 bytes of UTF-8 (128 two-byte letters).
  TFormObject wide;
  wide.ClassName = u"TWidget";
  wide.Name = String(128, u'ö');
  EXPECT_THROW(FormatFormBinary(wide), EWriteError);
  wide.Name = String(127, u'ö');
  EXPECT_NO_THROW(FormatFormBinary(wide));
}

TEST_F(StoredFormsTest, EightBitTextIsReadWithItsCodePage) {
  // Windows-1252 by default: 0xF3 is ó, 0x80 is the euro sign.
  const std::vector<Byte> western = Bytes("object F: TWidget\r\n  Caption = 'C\xF3" "digo \x80'\r\nend\r\n");
  TFormObject tree = ParseForm(western, u"old.dfm");
  EXPECT_EQ(tree.Props[0].Value.Str, u"Código €");
  EXPECT_EQ(tree.Props[0].Value.Type, vaString);
  // Windows-1251, per call: the same bytes are Cyrillic.
  const std::vector<Byte> cyrillic = Bytes("object F: TWidget\r\n  Caption = '\xCF\xF0\xE8\xE2\xE5\xF2'\r\nend\r\n");
  EXPECT_EQ(ParseForm(cyrillic, u"old.dfm", 1251).Props[0].Value.Str, u"Привет");
  TWidget widget(nullptr);
  ReadComponentData(cyrillic, &widget, u"old.dfm", 1251);
  EXPECT_EQ(widget.Caption(), u"Привет");
  // The converters and the stream reader take the code page per call as well; binary -> text
  // -> binary keeps the 8-bit bytes when both steps use it.
  const std::vector<Byte> cyrillicBinary =
      Bytes("TPF0\x07TWidget\x01" "F\x07" "Caption\x06\x06\xCF\xF0\xE8\xE2\xE5\xF2\x00\x00");
  std::string cyrillicText = StringToUtf8(ObjectBinaryToText(cyrillicBinary, u"old.dfm", 1251));
  TCustomMemoryStream textIn(cyrillicText.data(), static_cast<Int64>(cyrillicText.size()));
  TMemoryStream binaryOut;
  ObjectTextToBinary(&textIn, &binaryOut, u"old.dfm", 1251);
  EXPECT_EQ(std::vector<Byte>(binaryOut.Memory(), binaryOut.Memory() + binaryOut.Size()), cyrillicBinary);
  TCustomMemoryStream binaryIn(cyrillicBinary.data(), static_cast<Int64>(cyrillicBinary.size()));
  TWidget fromStream(nullptr);
  ReadComponent(&binaryIn, &fromStream, u"old.dfm", 1251);
  EXPECT_EQ(fromStream.Caption(), u"Привет");
  // ... and process-wide.
  SetDefaultFormCodePage(1251);
  EXPECT_EQ(ParseForm(cyrillic, u"old.dfm").Props[0].Value.Str, u"Привет");
  // 0x98 is the one byte Windows-1251 leaves undefined.
  EXPECT_EQ(ReadError(Bytes("object F: TWidget\r\n  Caption = '\xCF\xF0\x98'\r\nend\r\n")),
            u"old.dfm: line 2, column 16: byte $98 at offset 34 is not a character of code page 1251");
  SetDefaultFormCodePage(0);
  EXPECT_EQ(DefaultFormCodePage(), 1252);
  EXPECT_THROW(SetDefaultFormCodePage(4), EConvertError);
  EXPECT_EQ(DefaultFormCodePage(), 1252);
  // A byte the code page leaves undefined raises, naming file, line, column and offset.
  EXPECT_EQ(ReadError(Bytes("object F: TWidget\r\n  Caption = 'a\x81'\r\nend\r\n")),
            u"old.dfm: line 2, column 15: byte $81 at offset 33 is not a character of code page 1252");
  // Text with a byte-order mark is UTF-8: a stray byte there is an error, not a replacement.
  EXPECT_EQ(ReadError(Bytes("\xEF\xBB\xBFobject F: TWidget\r\n  Caption = 'C\xF3'\r\nend\r\n")),
            u"old.dfm: offset 36: Invalid UTF-8 in a text marked as UTF-8");
  // A binary form's 8-bit strings use the code page as well.
  std::vector<Byte> binary = Bytes("TPF0\x07TWidget\x01" "F\x07" "Caption\x06\x02\xCF\xF0\x00\x00");
  EXPECT_EQ(ParseForm(binary, u"old.dfm", 1251).Props[0].Value.Str, u"Пр");
  binary[binary.size() - 3] = 0x81;
  EXPECT_EQ(ReadError(binary), u"old.dfm: offset 25: Byte $81 in vaString is not a character of code page 1252");
}

TEST_F(StoredFormsTest, BinaryFilesWithAResourceHeaderAreBinary) {
  std::vector<Byte> stream = ObjectTextToBinary(u"object F: TTestForm\n  Tag = 5\nend");
  std::vector<Byte> file = Bytes("\xFF\x0A\x00" "TFORM1\x00" "\x30\x10");
  UInt64 size = stream.size();
  for (int i = 0; i < 4; ++i) file.push_back(static_cast<Byte>(size >> (8 * i)));
  file.insert(file.end(), stream.begin(), stream.end());
  EXPECT_TRUE(IsBinaryForm(file));
  EXPECT_EQ(FormatFormBinary(ParseForm(file)), stream);
  EXPECT_EQ(FormatFormBinary(ParseFormBinary(file)), stream);
  EXPECT_EQ(ObjectBinaryToText(file), ObjectBinaryToText(stream));
  TTestForm form(nullptr);
  ReadComponentData(file, &form);
  EXPECT_EQ(form.Tag(), 5);
  // The size field is checked against the data that follows.
  file[12] = static_cast<Byte>(size + 1);
  EXPECT_EQ(ReadError(file), u"old.dfm: offset 12: Resource header: the stream size " + UIntToStr(size + 1) +
                                 u" exceeds the " + UIntToStr(size) + u" bytes that follow");
  EXPECT_EQ(ReadError(Bytes("\xFF\x0A\x00" "NAME")), u"old.dfm: offset 7: Resource header: unexpected end of data");
  // A header in front of something else is no description.
  EXPECT_EQ(ReadError(Bytes("\xFF\x0A\x00\xFF\x01\x00\x30\x10\x04\x00\x00\x00" "TPF1")),
            u"old.dfm: offset 12: Invalid stream format: the signature 'TPF0' is missing");
}

TEST_F(StoredFormsTest, BinaryTextBinaryKeepsEveryStoredByte) {
  // A UTF-8 string, an 8-bit string (ó in Windows-1252), a long 8-bit string, a wide string
  // and an 80-bit extended value no double holds (1/3).
  std::string big(300, 'x');
  big[7] = '\xE9';
  std::string data = std::string("TPF0\x07TWidget\x01" "F", 14) +
                     std::string("\x04" "Utf8\x14\x06\x00\x00\x00" "B\xC3\xB6rse", 16) +
                     std::string("\x04" "Ansi\x06\x06" "C\xF3" "digo", 13) +
                     std::string("\x04" "Long\x0C\x2C\x01\x00\x00", 10) + big +
                     std::string("\x04" "Wide\x12\x01\x00\x00\x00\x3C\x04", 12) +
                     std::string("\x05" "Third\x05\xAB\xAA\xAA\xAA\xAA\xAA\xAA\xAA\xFD\x3F", 17) +
                     std::string("\x00\x00", 2);
  std::vector<Byte> binary = Bytes(data);
  String text = ObjectBinaryToText(binary);
  EXPECT_NE(text.find(u"Utf8 = 'Börse'"), String::npos) << StringToUtf8(text);
  EXPECT_NE(text.find(u"Ansi = 'C'#$F3'digo'"), String::npos);
  EXPECT_NE(text.find(u"Wide = #1084"), String::npos);
  EXPECT_NE(text.find(u"Third = 3.33333333333333333342E-1"), String::npos);
  EXPECT_EQ(ObjectTextToBinary(text), binary);
  // As a UTF-8 file, too.
  EXPECT_EQ(FormatFormBinary(ParseForm(Bytes(StringToUtf8(text)))), binary);
  // Values a double holds keep their short spelling; more than 17 digits are extended.
  TFormObject tree = ParseFormText(u"object F: TWidget\n  A = 0.1\n  B = 0.1000000000000000000013553\nend");
  EXPECT_EQ(tree.Props[0].Value.Float, static_cast<long double>(0.1));
  EXPECT_EQ(tree.Props[1].Value.Float, 0.1L);
  EXPECT_NE(FormatFormText(tree).find(u"A = 0.1\r\n"), String::npos);
  EXPECT_EQ(FormatFormBinary(ParseFormText(FormatFormText(tree))), FormatFormBinary(tree));
  // Beyond a double's range and precision, both ways.
  tree.Props[0].Value.Float = 1.2345678901234567891e4000L;
  tree.Props[1].Value.Float = -3.6e-4950L;  // subnormal
  std::vector<Byte> far = FormatFormBinary(tree);
  EXPECT_EQ(ObjectTextToBinary(ObjectBinaryToText(far)), far);
}

TEST_F(StoredFormsTest, LongClassNamesAreNotReadBackAsFlags) {
  // A child's 8-bit class name of 233 bytes grows to 241 bytes of UTF-8 when written again;
  // its length byte must not read back as the flags prefix (0xF0 and above).
  std::string name(233, 'C');
  for (size_t i = 1; i < name.size(); i += 29) name[i] = '\xE9';
  std::string data = std::string("TPF0\x07TWidget\x01" "F\x00", 15) + std::string(1, '\xE9') + name +
                     std::string("\x01" "G\x00\x00\x00\x00", 6);
  TFormObject tree = ParseFormBinary(Bytes(data));
  ASSERT_EQ(tree.Children.size(), 1u);
  std::vector<Byte> again = FormatFormBinary(tree);
  TFormObject reread = ParseFormBinary(again);
  ASSERT_EQ(reread.Children.size(), 1u);
  EXPECT_EQ(reread.Children[0].ClassName, tree.Children[0].ClassName);
  EXPECT_EQ(reread.Children[0].Name, u"G");
  EXPECT_TRUE(reread.Children[0].Flags.Empty());
  EXPECT_EQ(FormatFormBinary(reread), again);
}

TEST_F(StoredFormsTest, CapsHoldAtTheLimitAndRefuseOnePast) {
  auto withLString = [](size_t n, Byte type) {
    std::vector<Byte> b = Bytes("TPF0\x07TWidget\x01" "F\x04" "Data");
    b.push_back(type);
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<Byte>(n >> (8 * i)));
    b.resize(b.size() + n, 'a');
    b.push_back(0);
    b.push_back(0);
    return b;
  };
  EXPECT_EQ(ParseFormBinary(withLString(MaxFormString, vaLString)).Props[0].Value.Str.size(), MaxFormString);
  EXPECT_EQ(ReadError(withLString(MaxFormString + 1, vaLString)),
            u"old.dfm: offset 20: vaLString length 16777217 exceeds the limit of 16777216");
  EXPECT_EQ(ParseFormBinary(withLString(MaxFormBinary, vaBinary)).Props[0].Value.Bytes.size(), MaxFormBinary);
  EXPECT_EQ(ReadError(withLString(MaxFormBinary + 1, vaBinary)),
            u"old.dfm: offset 20: vaBinary length 67108865 exceeds the limit of 67108864");
  // The text form's strings and binary blocks have the same caps.
  String text = u"object F: TWidget\n  S = '" + String(MaxFormString, u'a') + u"'\nend";
  EXPECT_EQ(ParseFormText(text).Props[0].Value.Str.size(), MaxFormString);
  text.insert(25, u"a");
  EXPECT_THROW(ParseFormText(text), EReadError);
  // Nesting: objects MaxFormNesting deep read, one more does not.
  auto nested = [](int depth) {
    std::string s;
    for (int i = 0; i <= depth; ++i) s += "object TWidget\n";
    for (int i = 0; i <= depth; ++i) s += "end\n";
    return Bytes(s);
  };
  EXPECT_NO_THROW(ParseForm(nested(MaxFormNesting)));
  EXPECT_NE(ReadError(nested(MaxFormNesting + 1)).find(u"Objects nested too deeply"), String::npos);
  // Values count on from their object: a property is one level below it, each list one more.
  auto lists = [](int levels, bool binary) {
    const int k = levels - 1;  // lists around the innermost value
    if (!binary) return Bytes("object F: TWidget\n  P = " + std::string(k, '(') + "1" + std::string(k, ')') + "\nend\n");
    return Bytes(std::string("TPF0\x07TWidget\x01" "F\x01P", 16) + std::string(k, '\x01') + "\x02\x01" +
                 std::string(k + 2, '\0'));
  };
  for (bool binary : {false, true}) {
    EXPECT_NO_THROW(ParseForm(lists(MaxFormNesting, binary))) << binary;
    EXPECT_NE(ReadError(lists(MaxFormNesting + 1, binary)).find(u"Values nested too deeply"), String::npos) << binary;
  }
}
