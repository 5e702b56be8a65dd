// Extended as the processor's own x87 80-bit format. On x86-64 Linux
// `long double` is exactly that format, and the x87 unit runs at 64-bit
// precision with round-to-nearest-even, so every operator below rounds once,
// to 64 significant bits, as the calculator's arithmetic requires.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace quarnel {

static_assert(std::numeric_limits<long double>::radix == 2 &&
                  std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384 &&
                  std::numeric_limits<long double>::min_exponent == -16381 &&
                  std::numeric_limits<long double>::has_denorm == std::denorm_present,
              "Quarnel needs `long double` to be the x87 80-bit format (64-bit "
              "significand); configure with -DQUARNEL_SOFT_EXTENDED=ON on this processor");

using Extended = long double;

// significand × 2^(exponent − 63): the value whose explicit integer bit is the
// top bit of `significand` and stands for 2^exponent. Exact for every normal
// extended value.
constexpr Extended ExtendedFromParts(std::uint64_t significand, int exponent) {
  Extended value = static_cast<Extended>(significand);
  int shift = exponent - 63;
  constexpr Extended kTwoTo32 = 4294967296.0L;
  for (; shift >= 32; shift -= 32) value *= kTwoTo32;
  for (; shift <= -32; shift += 32) value /= kTwoTo32;
  for (; shift > 0; --shift) value *= 2;
  for (; shift < 0; ++shift) value /= 2;
  return value;
}

constexpr Extended WidenDouble(double value) { return static_cast<Extended>(value); }
constexpr Extended WidenFloat(float value) { return static_cast<Extended>(value); }
constexpr Extended WidenInteger(std::int64_t value) { return static_cast<Extended>(value); }
constexpr Extended WidenUnsigned(std::uint64_t value) { return static_cast<Extended>(value); }

// Rounds to the nearest double, ties to even; beyond the double range the
// result is an infinity, which the fault checks turn into an overflow.
inline double RoundToDouble(Extended value) { return static_cast<double>(value); }

// Rounds to the nearest integer, ties to even.
inline Extended RoundToInteger(Extended value) { return __builtin_rintl(value); }

// The integer value of a non-negative integral extended below 2^64.
inline std::uint64_t ToUnsignedInteger(Extended value) { return static_cast<std::uint64_t>(value); }

// e with 2^e <= |value| < 2^(e+1), for a finite non-zero value.
inline int BinaryExponent(Extended value) { return std::ilogb(value); }

inline bool IsNaN(Extended value) { return std::isnan(value); }
inline bool IsInfinite(Extended value) { return std::isinf(value); }

}  // namespace quarnel
