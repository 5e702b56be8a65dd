// Number text: the one way a field text is read as a number and a number is
// rendered as a field text. Each takes the decimal mark it separates decimals
// with, a mark UsableAsDecimalMark: the window passes its own, a command
// line or a library call the mark it was given.
#pragma once

#include <string>
#include <string_view>

namespace quarnel {

// Renders in the general format with 15 significant digits; never fails.
// With the mark ".":
//   33.8 -> "33.8"            -1.0/3 -> "-0.333333333333333"
//   0.0001 -> "0.0001"        0.00009999 -> "9.999E-5"
//   999999999999999.5 -> "1E15" (half-way rounds up)
//   1.25e20 -> "1.25E20"      DBL_MAX -> "1.79769313486232E308"
//   ±0 -> "0"   +inf -> "INF"   -inf -> "-INF"   NaN -> "NAN"
// The fixed form is used for a rounded decimal exponent X (0.d1d2… × 10^X)
// from -3 to 15, the scientific form otherwise. Results of up to 15
// characters fit the string's inline buffer and allocate nothing.
std::string RenderNumber(double value, char mark);

// Reads [spaces][+|-][digits][mark digits][(E|e)[+|-]digits][spaces], where
// the integer and fraction part together are at least one character; with
// the mark ".":
//   " 33.8 " -> 33.8   ".5" -> 0.5   "5." -> 5   "." -> 0   "-0" -> -0
//   "1E" -> 1   "2.5e+03" -> 2500   "9.82E-6" -> 9.820000000000001E-6
// Only the space (32) is skipped. Exponent digits are taken until the
// exponent reaches 500 or more; a digit after that is left over.
// Fails with
//   EConvertError — any other text, or a value beyond the extended range
//                   ("1E4999", "1E5000", "", "1,5" with the mark ".");
//   EOverflow     — a value that fits extended but not a double ("2E308",
//                   "1.79769313486232E308").
// Values below the double range become subnormal or zero without error.
double ReadNumber(std::string_view text, char mark);

}  // namespace quarnel
