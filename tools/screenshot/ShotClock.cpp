// kxshot's fixed clock over the run-time library's settable clock.
#include "tools/screenshot/ShotClock.h"

#include <cstdio>

#include "host/rtl/DateUtils.h"

namespace shot {

bool ParseShotDay(const char* text, double& value) {
  int y = 0, m = 0, d = 0;
  char end = 0;
  return std::sscanf(text, "%d-%d-%d%c", &y, &m, &d, &end) == 3 &&
         vcl::TryEncodeDateTime(y, m, d, 12, 0, 0, 0, value);
}

void FixShotClock(double value) {
  vcl::SetNowProvider([value] { return value; });
}

}  // namespace shot
