// Loaded into the built program with LD_PRELOAD by program_test: a timer
// set to go off after a time goes off after a tenth of it, so that the
// program's wait for a display that never answers costs the test 2 s, not
// the program's 20 s. The program's words still name its own time.
#include <dlfcn.h>
#include <time.h>

namespace {

constexpr long kQuicker = 10;
constexpr long kNanosecondsPerSecond = 1'000'000'000;

timespec Shortened(timespec time) {
  const long long nanoseconds = (time.tv_sec * kNanosecondsPerSecond + time.tv_nsec) / kQuicker;
  return {static_cast<time_t>(nanoseconds / kNanosecondsPerSecond),
          static_cast<long>(nanoseconds % kNanosecondsPerSecond)};
}

}  // namespace

extern "C" int timer_settime(timer_t timer, int flags, const itimerspec* value, itimerspec* old_value) {
  using TimerSetTime = int(timer_t, int, const itimerspec*, itimerspec*);
  static auto* const real = reinterpret_cast<TimerSetTime*>(dlsym(RTLD_NEXT, "timer_settime"));
  if ((flags & TIMER_ABSTIME) != 0 || value == nullptr) return real(timer, flags, value, old_value);
  const itimerspec quicker = {Shortened(value->it_interval), Shortened(value->it_value)};
  return real(timer, flags, &quicker, old_value);
}
