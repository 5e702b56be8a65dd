// The 80-bit working format of the calculator's arithmetic: sign, 15-bit
// exponent biased by 16383, 64-bit significand with an explicit integer bit.
// Every operation rounds its exact result once to 64 significant bits, to
// nearest with ties to even. Overflow gives an infinity and an invalid
// operation a NaN, which the fault checks (fault_checks.h) turn into errors.
#pragma once

#include <cfloat>

// The doubles around the extended arithmetic must round to double at every
// operation: a wider evaluation (FLT_EVAL_METHOD 2, the x87 unit on 32-bit
// x86) would move the rounding points of the five-decimal cut.
static_assert(FLT_EVAL_METHOD == 0,
              "Quarnel needs double arithmetic evaluated in double (FLT_EVAL_METHOD 0); on 32-bit x86 "
              "compile with -msse2 -mfpmath=sse, as cmake/FloatEvaluation.cmake does");

#if defined(QUARNEL_SOFT_EXTENDED)
#include "core/soft_extended.h"
#else
#include "core/native_extended.h"
#endif
