// libFuzzer target of the run-time library's parsing and formatting: integers, floats,
// dates and times from random text, and Format / FormatFloat / FormatDateTime with random
// format strings. The first byte picks the routine; the rest is UTF-8 text (or, for the
// formatting routines, the format string followed by eight bytes of the value).
// Only the library's own exceptions (EConvertError and kin) may come out.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "host/rtl/DateUtils.h"
#include "host/rtl/NumFormat.h"
#include "host/rtl/SysUtils.h"

using namespace vcl;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int op = data[0] % 8;
  std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  double number = 0;
  Int64 integer = 0;
  if (op >= 4 && bytes.size() >= 8) {
    std::memcpy(&number, bytes.data() + bytes.size() - 8, 8);
    std::memcpy(&integer, bytes.data() + bytes.size() - 8, 8);
    bytes.resize(bytes.size() - 8);
  }
  const String text = Utf8ToString(bytes);
  try {
    switch (op) {
      case 0: {
        Int64 v = 0;
        if (TryStrToInt64(text, v)) (void)IntToStr(v);
        Integer i = 0;
        (void)TryStrToInt(text, i);
        break;
      }
      case 1: {
        double v = 0;
        // What FloatToStr writes of a number that parsed, StrToFloat reads.
        if (TryStrToFloat(text, v) && std::isfinite(v) && !TryStrToFloat(FloatToStr(v), v)) __builtin_trap();
        break;
      }
      case 2: {
        TDateTime v = 0;
        (void)TryStrToDate(text, v);
        (void)TryStrToTime(text, v);
        break;
      }
      case 3: (void)StrToDateTime(text); break;
      case 4: (void)Format(text, {integer, number, u"text", u'c'}); break;
      case 5: (void)FormatFloat(text, number); break;
      case 6: (void)FormatDateTime(text, number); break;
      case 7: (void)FloatToStrF(number, TFloatFormat((integer & 0xFF) % 5), int((integer >> 8) & 31), int((integer >> 16) & 31)); break;
    }
  } catch (const Exception&) {
  }
  return 0;
}
