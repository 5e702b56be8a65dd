// The floating-point environment the arithmetic needs, for the length of a
// library call, and the caller's own back afterwards.
#pragma once

#include <cfenv>
#include <cstdint>

namespace quarnel::library {

// Saves what the caller's environment holds and sets what the arithmetic
// needs: round to nearest for the x87 unit and for doubles, the x87 unit at
// 64-bit precision, every exception masked (faults are detected in code,
// never trapped), no flush to zero. The destructor puts the caller's back
// whole, its flags included, so that neither what the caller set (a rounding
// mode, a program built with -ffast-math, which flushes tiny doubles to
// zero) changes a digit, nor does a call change what the caller sees.
class CalculationEnvironment {
 public:
  CalculationEnvironment();
  ~CalculationEnvironment();
  CalculationEnvironment(const CalculationEnvironment&) = delete;
  CalculationEnvironment& operator=(const CalculationEnvironment&) = delete;

 private:
#if defined(__i386__) || defined(__x86_64__)
  // Saving and loading the whole environment (fnstenv, fldenv) would cost
  // more than a conversion: the control words are read and set, and the
  // flags put back, only where they differ.
  std::uint16_t x87_control_;
  std::uint16_t x87_status_;
  std::uint32_t sse_control_;
#else
  std::fenv_t callers_;
#endif
};

}  // namespace quarnel::library
