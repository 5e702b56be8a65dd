// The 80-bit working format of the calculator's arithmetic: sign, 15-bit
// exponent biased by 16383, 64-bit significand with an explicit integer bit.
// Every operation rounds its exact result once to 64 significant bits, to
// nearest with ties to even. Overflow gives an infinity and an invalid
// operation a NaN, which the fault checks (fault_checks.h) turn into errors.
#pragma once

#if defined(QUARNEL_SOFT_EXTENDED)
#include "core/soft_extended.h"
#else
#include "core/native_extended.h"
#endif
