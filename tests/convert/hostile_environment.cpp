// Loaded into quarnel-convert with LD_PRELOAD by program_test: before the
// program's main runs, it leaves the floating-point environment as a careless
// library could, since a new program always starts in a clean one: the
// other rounding; on x86 also the x87 unit at 24-bit precision with invalid
// operation, division by zero and overflow trapped, and tiny doubles flushed
// to zero and read as zero.
#include <cfenv>

#if defined(__i386__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace {

[[gnu::constructor]] void SpoilTheEnvironment() {
  std::fesetround(FE_TOWARDZERO);
#if defined(__i386__) || defined(__x86_64__)
  // 24-bit precision, toward zero, the invalid, zero-divide and overflow
  // masks clear.
  const unsigned short x87_control = 0x0C72;
  asm volatile("fldcw %0" : : "m"(x87_control));
  // Every exception masked, toward zero, flush to zero, denormals are zero.
  _mm_setcsr(0x1F80 | 0x6000 | 0x8000 | 0x0040);
#endif
}

}  // namespace
