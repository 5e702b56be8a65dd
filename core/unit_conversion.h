// The paired unit fields: bar/psi, °C/°F, N/mm²/ksi. A key release in a unit
// field runs, on that field's text, each step with the same decimal mark
// (number_text.h):
//   1. InConversionRange(text) — false: stop, nothing is converted;
//   2. full = ConvertUnits(direction, text), the full text;
//   3. CutToFiveDecimals(full), the final text the paired field ends with.
// ConvertOnKeyRelease (key_release.h) runs the three at once, reading the
// typed text once.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quarnel {

enum class UnitDirection { BarToPsi, PsiToBar, CelToFar, FarToCel, NewtonToKsi, KsiToNewton };

// The bound of the range gate: a value converts only when it lies strictly
// between its negative and itself.
inline constexpr double kConversionLimit = 999999.99;

// The range gate. False, without reading and without error, for the empty
// text and a text of only spaces and at most one sign ("-", " + "). Any
// other text is read with ReadNumber, whose errors pass through; the result
// is -kConversionLimit < value < kConversionLimit (strict, between doubles).
bool InConversionRange(std::string_view text, char mark);

// The range gate's reading: the value of a text it accepts, none for a text
// it refuses; the same errors.
std::optional<double> ValueInConversionRange(std::string_view text, char mark);

// The full text: the value read from a gate-accepted text, converted in
// extended with the pair's factor held as a double, rounded once to a
// double and rendered. With the mark ".":
//   BarToPsi "1" -> "14.5038"       PsiToBar "1" -> "0.0689474482549401"
//   CelToFar "-17.5" -> "0.499999999999999"   FarToCel "0" -> "-17.7777777777778"
//   KsiToNewton "1" -> "6.894757"   NewtonToKsi "250" -> "36.2594359743208"
std::string ConvertUnits(UnitDirection direction, std::string_view text, char mark);

// The full text of a value the gate accepted, as ConvertUnits gives it for
// the text that value was read from.
std::string ConvertValue(UnitDirection direction, double value, char mark);

// The final text: the value of a full text cut after its fifth decimal
// toward minus infinity, in three fixed steps, each rounded on its own
// (× 100000 to a double, floor, × the extended 0.00001 to a double); with
// the mark ".":
//   "0.0689474482549401" -> "0.06894"   "-17.7777777777778" -> "-17.77778"
//   "33.8" -> "33.79999" (33.8 is held just below itself)   "-40" -> "-40"
// Fails with EVariantError when the text does not read as a number, and
// with EOverflow when the scaled value leaves the double range; neither
// happens for a full text of an accepted conversion.
std::string CutToFiveDecimals(std::string_view full_text, char mark);

}  // namespace quarnel
