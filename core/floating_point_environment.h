// The one place that sets the floating-point environment every calculation
// runs in, for every front end: the window and quarnel-convert load it once
// at start-up, the library for the length of each call.
//
// The environment: the x87 unit at 64-bit precision (the core's Extended),
// rounding to nearest with ties to even for the x87 unit and for doubles,
// every exception masked, since the core detects its faults in code, and
// tiny doubles kept, neither flushed to zero nor read as zero. Elsewhere
// than on x86, the C library's default environment, which is that.
#pragma once

#include <cfenv>
#include <cstdint>

namespace quarnel {

// Loads the environment for the whole process, with no status left pending.
// Called first thing at start-up, before any calculation.
void LoadStartupFloatingPointEnvironment();

// Sets the environment for its own lifetime and gives the caller's back
// whole afterwards, its flags included: neither what a caller set (another
// rounding, a program built with -ffast-math, which flushes tiny doubles to
// zero) changes a digit, nor does a calculation change what the caller
// sees. Cheap enough for every call: on x86 only what differs is written.
class CalculationEnvironment {
 public:
  CalculationEnvironment();
  ~CalculationEnvironment();
  CalculationEnvironment(const CalculationEnvironment&) = delete;
  CalculationEnvironment& operator=(const CalculationEnvironment&) = delete;

 private:
#if defined(__i386__) || defined(__x86_64__)
  // Saving and loading the whole environment (fnstenv, fldenv) costs more
  // than a conversion: the control words are read, and set only where they
  // differ, and the flags put back only where they differ.
  std::uint16_t x87_control_;
  std::uint16_t x87_status_;
  std::uint32_t sse_control_;
#else
  std::fenv_t callers_;
#endif
};

}  // namespace quarnel
