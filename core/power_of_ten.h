// Scaling by a power of ten, the one step that number reading and rendering
// share. Three tables of the extended values nearest to the exact powers:
//   small  10^0 .. 10^31          (10^0 to 10^27 are exact)
//   medium 10^32, 10^64 .. 10^480
//   large  10^512, 10^1024 .. 10^4608
#pragma once

#include <cstdint>

#include "core/extended.h"

namespace quarnel {

namespace power_of_ten {
#include "core/power_of_ten_table.inc"
}  // namespace power_of_ten

// value × 10^n, for n < 5120 (callers never pass more; debug builds check
// it). For n > 0 the value is multiplied by small[n mod 32] (always, even by
// 10^0), then by medium[(n div 32) mod 16] and large[n div 512] where those
// indexes are not 0, each product rounded on its own. For n < 0 the same
// factors of −n divide instead; for n <= −5120 the result is zero. Results
// beyond the extended range are infinite (the caller decides what that
// means); results below it become subnormal or zero.
Extended ScaleByPowerOfTen(Extended value, std::int64_t n);

}  // namespace quarnel
