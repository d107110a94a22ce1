// Time of day and waiting. Every wait sleeps instead of spinning.
#pragma once

#include <cstdint>

namespace tuko {

struct TimeOfDay {
  int hours, minutes, seconds, hundredths;
};

// The time of day, its seconds and hundredths advancing with the monotonic clock.
TimeOfDay ReadTimeOfDay();
// Milliseconds on the monotonic clock since an arbitrary start.
int64_t MonotonicMs();
void PauseMs(int ms);

}  // namespace tuko
