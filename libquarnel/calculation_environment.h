// The floating-point environment the arithmetic needs, for the length of a
// library call, and the caller's own back afterwards.
#pragma once

#include <cfenv>

namespace quarnel::library {

// Saves the caller's environment and sets the default one: round to nearest
// for the x87 unit and for doubles, the x87 unit at 64-bit precision, every
// exception masked (faults are detected in code, never trapped), no flush to
// zero, no flags raised. The destructor puts the caller's back whole, its
// flags included, so that neither what the caller set (a rounding mode, a
// program built with -ffast-math, which flushes tiny doubles to zero) changes
// a digit, nor does a call change what the caller sees.
class CalculationEnvironment {
 public:
  CalculationEnvironment();
  ~CalculationEnvironment();
  CalculationEnvironment(const CalculationEnvironment&) = delete;
  CalculationEnvironment& operator=(const CalculationEnvironment&) = delete;

 private:
  std::fenv_t callers_;
};

}  // namespace quarnel::library
