#include "libquarnel/calculation_environment.h"

namespace quarnel::library {

// glibc's default environment is the one the arithmetic needs on every
// processor: on x86 it sets the x87 control word's precision to 64 bits, its
// rounding to nearest and its masks, and the SSE unit's control to 0x1F80
// (nearest, all masked, neither flush to zero nor denormals as zero).
CalculationEnvironment::CalculationEnvironment() {
  std::fegetenv(&callers_);
  std::fesetenv(FE_DFL_ENV);
}

CalculationEnvironment::~CalculationEnvironment() { std::fesetenv(&callers_); }

}  // namespace quarnel::library
