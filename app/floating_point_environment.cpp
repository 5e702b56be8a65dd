#include "app/floating_point_environment.h"

#include <cfenv>

#if defined(__i386__) || defined(__x86_64__)
#include <fpu_control.h>
#endif

namespace quarnel {

#if defined(__i386__) || defined(__x86_64__)
// 0x037F: the precision field at 64 bits, the rounding field at nearest and
// the six exception masks (invalid, denormal, zero divide, overflow,
// underflow, precision) set.
constexpr fpu_control_t kStartupControlWord = _FPU_EXTENDED | _FPU_RC_NEAREST | _FPU_MASK_IM | _FPU_MASK_DM |
                                              _FPU_MASK_ZM | _FPU_MASK_OM | _FPU_MASK_UM | _FPU_MASK_PM;
#endif

void LoadStartupFloatingPointEnvironment() {
#if defined(__i386__) || defined(__x86_64__)
  fpu_control_t control_word = kStartupControlWord;
  _FPU_SETCW(control_word);
#endif
  // Also the SSE unit, which carries the double arithmetic on x86-64.
  std::fesetround(FE_TONEAREST);
  std::feclearexcept(FE_ALL_EXCEPT);
}

}  // namespace quarnel
