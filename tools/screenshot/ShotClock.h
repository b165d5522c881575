// The fixed clock of kxshot (--now), over the run-time library's settable clock.
#pragma once

namespace shot {

// Whether text is a day YYYY-MM-DD; stores it at noon as a date-time value.
bool ParseShotDay(const char* text, double& value);
// Makes the run-time clock answer `value` from now on.
void FixShotClock(double value);

}  // namespace shot
