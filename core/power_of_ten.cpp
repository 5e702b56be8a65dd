/*
 * Computes value × 10^n by splitting |n| into three table factors (small, medium, large),
 * multiplying or dividing by each with its own rounding.
 */
#include "core/power_of_ten.h"

#include <cassert>

namespace quarnel {

namespace {

constexpr std::int64_t kSmallStep = 32;    // entries of the small table
constexpr std::int64_t kMediumCycle = 16;  // medium indexes before the large table takes over
constexpr std::int64_t kLargeStep = kSmallStep * kMediumCycle;
constexpr std::int64_t kNegligiblePower = 5120;  // 10^-5120 lies below every extended value

}  // namespace

Extended ScaleByPowerOfTen(Extended value, std::int64_t n) {
  using namespace power_of_ten;
  assert(n < kNegligiblePower && "the large table ends at 10^4608");
  if (n == 0) return value;
  const bool divide = n < 0;
  const std::int64_t m = divide ? -n : n;
  // Checked before indexing, so a divisor's large index never passes the table's end.
  if (divide && m >= kNegligiblePower) return WidenInteger(0);

  // For n = 1000: small[1000 mod 32] = 10^8, then medium[(31 mod 16) − 1] = 10^480, then large[1 −
  // 1] = 10^512; 8 + 480 + 512 = 1000.
  const Extended small = kSmallPowers[m % kSmallStep];
  value = divide ? value / small : value * small;
  if (const std::int64_t medium = (m / kSmallStep) % kMediumCycle; medium != 0) {
    value = divide ? value / kMediumPowers[medium - 1] : value * kMediumPowers[medium - 1];
  }
  if (const std::int64_t large = m / kLargeStep; large != 0) {
    value = divide ? value / kLargePowers[large - 1] : value * kLargePowers[large - 1];
  }
  return value;
}

}  // namespace quarnel
