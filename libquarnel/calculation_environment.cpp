#include "libquarnel/calculation_environment.h"

#if defined(__i386__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace quarnel::library {

#if defined(__i386__) || defined(__x86_64__)

namespace {

// The x87 control word's fields the arithmetic depends on: the exception
// masks (bits 0-5), the precision (bits 8-9) and the rounding (bits 10-11);
// it needs all masks set, 64-bit precision, round to nearest.
constexpr std::uint16_t kX87Fields = 0x0F3F;
constexpr std::uint16_t kX87Needed = 0x033F;
// The x87 status word's exception flags.
constexpr std::uint16_t kX87Flags = 0x003F;
// The SSE control and status register: all masks set (bits 7-12), round to
// nearest (bits 13-14 clear), neither flush to zero (bit 15) nor denormals
// as zero (bit 6); its flags are bits 0-5.
constexpr std::uint32_t kSseNeeded = 0x1F80;
constexpr std::uint32_t kSseFlags = 0x003F;

std::uint16_t X87Control() {
  std::uint16_t word;
  asm volatile("fnstcw %0" : "=m"(word));
  return word;
}

void SetX87Control(std::uint16_t word) { asm volatile("fldcw %0" : : "m"(word)); }

std::uint16_t X87Status() {
  std::uint16_t word;
  asm volatile("fnstsw %0" : "=am"(word));
  return word;
}

// The x87 flags set back to `flags`: cleared in one instruction when the
// caller had none, else through the stored environment, whose status word
// is the only one of its fields changed.
void SetX87Flags(std::uint16_t flags) {
  if (flags == 0) {
    asm volatile("fnclex");
    return;
  }
  std::fenv_t environment;
  std::fegetenv(&environment);
  environment.__status_word = static_cast<unsigned short>((environment.__status_word & ~kX87Flags) | flags);
  std::fesetenv(&environment);
}

}  // namespace

CalculationEnvironment::CalculationEnvironment()
    : x87_control_(X87Control()), x87_status_(X87Status()), sse_control_(_mm_getcsr()) {
  if ((x87_control_ & kX87Fields) != kX87Needed)
    SetX87Control(static_cast<std::uint16_t>((x87_control_ & ~kX87Fields) | kX87Needed));
  if ((sse_control_ & ~kSseFlags) != kSseNeeded) _mm_setcsr(kSseNeeded);
}

CalculationEnvironment::~CalculationEnvironment() {
  if (X87Control() != x87_control_) SetX87Control(x87_control_);
  if ((X87Status() & kX87Flags) != (x87_status_ & kX87Flags)) SetX87Flags(x87_status_ & kX87Flags);
  if (_mm_getcsr() != sse_control_) _mm_setcsr(sse_control_);
}

#else

// glibc's default environment is the one the arithmetic needs: round to
// nearest, nothing trapped, no flush to zero.
CalculationEnvironment::CalculationEnvironment() {
  std::fegetenv(&callers_);
  std::fesetenv(FE_DFL_ENV);
}

CalculationEnvironment::~CalculationEnvironment() { std::fesetenv(&callers_); }

#endif

}  // namespace quarnel::library
