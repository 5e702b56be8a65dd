#include "core/floating_point_environment.h"

#if defined(__i386__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace quarnel {

#if defined(__i386__) || defined(__x86_64__)

namespace {

// The x87 control word's fields the arithmetic depends on: the exception
// masks (bits 0-5), the precision (bits 8-9) and the rounding (bits 10-11);
// it needs all masks set, 64-bit precision, round to nearest.
constexpr std::uint16_t kX87Fields = 0x0F3F;
constexpr std::uint16_t kX87Needed = 0x033F;
// The whole word loaded at start-up: those fields and the reserved bit 6,
// which the unit holds set whatever is written.
constexpr std::uint16_t kX87Startup = kX87Needed | 0x0040;
static_assert(kX87Startup == 0x037F);
// The x87 status word's exception flags.
constexpr std::uint16_t kX87Flags = 0x003F;
// The SSE control and status register: all masks set (bits 7-12), round to
// nearest (bits 13-14 clear), neither flush to zero (bit 15) nor denormals
// as zero (bit 6); its flags are bits 0-5.
constexpr std::uint32_t kSseNeeded = 0x1F80;
constexpr std::uint32_t kSseFlags = 0x003F;

// What fnstenv stores and fldenv loads in 32-bit and 64-bit mode, as the
// processor's manuals lay it out.
struct X87Environment {
  std::uint16_t control;
  std::uint16_t reserved_1;
  std::uint16_t status;
  std::uint16_t reserved_2;
  std::uint16_t tags;
  std::uint16_t reserved_3;
  std::uint32_t instruction_offset;
  std::uint16_t instruction_selector;
  std::uint16_t opcode;
  std::uint32_t operand_offset;
  std::uint16_t operand_selector;
  std::uint16_t reserved_4;
};
static_assert(sizeof(X87Environment) == 28);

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
// caller had none; else the status word is the only field of the stored
// environment changed, since no instruction sets a flag without raising it.
void SetX87Flags(std::uint16_t flags) {
  if (flags == 0) {
    asm volatile("fnclex");
    return;
  }
  X87Environment environment;
  asm volatile("fnstenv %0" : "=m"(environment));
  environment.status = static_cast<std::uint16_t>((environment.status & ~kX87Flags) | flags);
  asm volatile("fldenv %0" : : "m"(environment));
}

}  // namespace

void LoadStartupFloatingPointEnvironment() {
  asm volatile("fnclex");
  SetX87Control(kX87Startup);
  _mm_setcsr(kSseNeeded);
}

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

// The C library's default environment is the one the arithmetic needs: round
// to nearest, nothing trapped, no flush to zero.
void LoadStartupFloatingPointEnvironment() { std::fesetenv(FE_DFL_ENV); }

CalculationEnvironment::CalculationEnvironment() {
  std::fegetenv(&callers_);
  std::fesetenv(FE_DFL_ENV);
}

CalculationEnvironment::~CalculationEnvironment() { std::fesetenv(&callers_); }

#endif

}  // namespace quarnel
