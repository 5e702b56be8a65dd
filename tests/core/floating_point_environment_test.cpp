// The environment every calculation runs in: loaded whole at start-up, and
// set for a scope with the caller's own given back, flags included.
#include "core/floating_point_environment.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>

#if defined(__i386__) || defined(__x86_64__)
#include <fpu_control.h>
#include <xmmintrin.h>
#endif

namespace quarnel {
namespace {

#if defined(__i386__) || defined(__x86_64__)

// The words as this test reads and writes them, apart from the unit under
// test.
struct Words {
  unsigned x87_control;
  unsigned x87_flags;
  unsigned sse;  // the whole MXCSR, flags included

  static Words Now() {
    fpu_control_t control;
    _FPU_GETCW(control);
    unsigned short status;
    asm volatile("fnstsw %0" : "=am"(status));
    return {control, status & 0x3Fu, _mm_getcsr()};
  }
  void Set() const {
    std::feclearexcept(FE_ALL_EXCEPT);
    fpu_control_t control = static_cast<fpu_control_t>(x87_control);
    _FPU_SETCW(control);
    // Raised with every exception masked for the moment, so none traps.
    if (x87_flags & FE_INEXACT) {
      volatile long double third = 1.0L;
      third = third / 3.0L;
    }
    if (x87_flags & FE_DIVBYZERO) {
      volatile long double zero = 0.0L;
      zero = 1.0L / zero;
    }
    _mm_setcsr(sse);
  }
  bool operator==(const Words&) const = default;
};

void PrintTo(const Words& words, std::ostream* out) {
  *out << std::hex << "x87 control 0x" << words.x87_control << ", x87 flags 0x" << words.x87_flags
       << ", MXCSR 0x" << words.sse;
}

// Raises flags in both units: inexact and overflow in each.
void RaiseFlags() {
  volatile long double extended = LDBL_MAX;
  extended = extended * 2.0L;
  volatile double number = DBL_MAX;
  number = number * 2.0;
}

constexpr unsigned kStartupX87 = 0x037F;
constexpr unsigned kStartupSse = 0x1F80;

TEST(FloatingPointEnvironmentTest, StartUpLoadsTheWholeEnvironmentAndClearsTheFlags) {
  const Words callers = Words::Now();
  // 24-bit precision, toward zero, three exceptions unmasked, a flag
  // pending; doubles toward zero, flushed to zero, denormals as zero.
  Words{0x0C72, FE_INEXACT, 0x1F80 | 0x6000 | 0x8000 | 0x0040 | FE_INEXACT}.Set();
  LoadStartupFloatingPointEnvironment();
  const Words loaded = Words::Now();
  callers.Set();
  EXPECT_EQ(loaded, (Words{kStartupX87, 0, kStartupSse}));
}

struct CallerCase {
  const char* name;
  Words callers;
};

class CalculationEnvironmentTest : public ::testing::TestWithParam<CallerCase> {};

TEST_P(CalculationEnvironmentTest, SetsWhatTheArithmeticNeedsAndGivesTheCallersBack) {
  const Words saved = Words::Now();
  const Words callers = GetParam().callers;
  callers.Set();
  const Words set_by_test = Words::Now();
  Words inside{};
  {
    const CalculationEnvironment environment;
    inside = Words::Now();
    RaiseFlags();
  }
  const Words after = Words::Now();
  saved.Set();

  ASSERT_EQ(set_by_test, callers) << "the test could not set the caller's words";
  // Masks, precision and rounding as needed; the x87 word's other bits the
  // caller's; the caller's flags may stand, since nothing reads them.
  EXPECT_EQ(inside.x87_control & 0x0F3Fu, 0x033Fu);
  EXPECT_EQ(inside.x87_control & ~0x0F3Fu, callers.x87_control & ~0x0F3Fu);
  EXPECT_EQ(inside.sse & ~0x3Fu, kStartupSse);
  EXPECT_EQ(after, callers);
}

INSTANTIATE_TEST_SUITE_P(Callers, CalculationEnvironmentTest,
                         ::testing::Values(CallerCase{"start_up_environment", {kStartupX87, 0, kStartupSse}},
                                           CallerCase{"start_up_environment_with_flags",
                                                      {kStartupX87, FE_INEXACT | FE_DIVBYZERO,
                                                       kStartupSse | FE_INEXACT}},
                                           // A program built with -ffast-math.
                                           CallerCase{"flush_to_zero_and_denormals_as_zero",
                                                      {kStartupX87, 0, 0x1F80 | 0x8000 | 0x0040}},
                                           // Double precision upward; doubles downward, flags.
                                           CallerCase{"other_precision_and_rounding",
                                                      {0x0A7F, FE_INEXACT, 0x1F80 | 0x2000 | FE_UNDERFLOW}},
                                           // Exceptions unmasked, which traps would report, and
                                           // the x87 word's unused bit 12 set.
                                           CallerCase{"traps", {0x1372, 0, 0x1F80 & ~0x0200u}}),
                         [](const auto& info) { return std::string(info.param.name); });

#else

TEST(FloatingPointEnvironmentTest, StartUpLoadsTheDefaultEnvironment) {
  std::fesetround(FE_UPWARD);
  std::feraiseexcept(FE_INEXACT);
  LoadStartupFloatingPointEnvironment();
  EXPECT_EQ(std::fegetround(), FE_TONEAREST);
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
}

TEST(FloatingPointEnvironmentTest, SetsTheDefaultAndGivesTheCallersBack) {
  std::fesetround(FE_UPWARD);
  std::feclearexcept(FE_ALL_EXCEPT);
  std::feraiseexcept(FE_INEXACT);
  int inside = -1;
  {
    const CalculationEnvironment environment;
    inside = std::fegetround();
    std::feraiseexcept(FE_OVERFLOW);
  }
  const int rounding = std::fegetround();
  const int flags = std::fetestexcept(FE_ALL_EXCEPT);
  std::fesetenv(FE_DFL_ENV);
  EXPECT_EQ(inside, FE_TONEAREST);
  EXPECT_EQ(rounding, FE_UPWARD);
  EXPECT_EQ(flags, FE_INEXACT);
}

#endif

}  // namespace
}  // namespace quarnel
