// Arithmetic on finite Extended values with the floating-point faults
// detected in code rather than by hardware traps. Each checked step raises
// its error at the failing operation, so nothing after it is computed:
//   division of a non-zero value by zero -> EZeroDivide
//   0 ÷ 0 (or any other NaN result)      -> EInvalidOp
//   a result beyond the range it is held in (Extended, double or float)
//                                         -> EOverflow
// Underflow is never an error: the result becomes subnormal or zero.
#pragma once

#include <cmath>

#include "core/extended.h"

namespace quarnel {

// Drops any pending floating-point status flags. Every error path calls it
// before throwing, so the next calculation starts clean.
void ClearFloatingPointStatus();

// Each clears any pending floating-point status first, then throws.
[[noreturn]] void RaiseZeroDivide();
[[noreturn]] void RaiseInvalidOp();
[[noreturn]] void RaiseOverflow();

inline Extended CheckedResult(Extended result) {
  if (IsNaN(result)) RaiseInvalidOp();
  if (IsInfinite(result)) RaiseOverflow();
  return result;
}

inline Extended CheckedAdd(Extended a, Extended b) { return CheckedResult(a + b); }
inline Extended CheckedSubtract(Extended a, Extended b) { return CheckedResult(a - b); }
inline Extended CheckedMultiply(Extended a, Extended b) { return CheckedResult(a * b); }

inline Extended CheckedDivide(Extended dividend, Extended divisor) {
  if (divisor == WidenInteger(0)) {
    if (dividend == WidenInteger(0)) RaiseInvalidOp();
    RaiseZeroDivide();
  }
  return CheckedResult(dividend / divisor);
}

// Rounds to the nearest double, ties to even.
inline double CheckedToDouble(Extended value) {
  const double rounded = RoundToDouble(value);
  if (std::isinf(rounded)) RaiseOverflow();
  return rounded;
}

// Rounds to the nearest 32-bit float, ties to even.
inline float CheckedToFloat(double value) {
  const float rounded = static_cast<float>(value);
  if (std::isinf(rounded)) RaiseOverflow();
  return rounded;
}

}  // namespace quarnel
