#include "platform/clock.h"

#include <cerrno>
#include <ctime>

namespace tuko {

int64_t MonotonicMs() {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

TimeOfDay ReadTimeOfDay() {
  // The monotonic clock, so a clock adjustment never makes a time-out run backwards.
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  int64_t day = t.tv_sec % 86400;
  return TimeOfDay{int(day / 3600), int(day / 60 % 60), int(day % 60), int(t.tv_nsec / 10000000)};
}

void PauseMs(int ms) {
  if (ms <= 0) return;
  struct timespec t {ms / 1000, (ms % 1000) * 1000000L};
  while (nanosleep(&t, &t) != 0 && errno == EINTR) {}
}

}  // namespace tuko
