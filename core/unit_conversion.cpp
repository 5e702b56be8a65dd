#include "core/unit_conversion.h"

#include <cmath>

#include "core/errors.h"
#include "core/extended.h"
#include "core/fault_checks.h"
#include "core/number_text.h"
#include "core/power_of_ten.h"

namespace quarnel {

namespace {

// Each pair's factor is held as a double. The multiplying direction widens
// that double exactly; the dividing direction multiplies by its reciprocal,
// computed exactly and rounded once to extended: constants made by
// tools/gen_power_tables.py --reciprocals from these same doubles.
constexpr double kPressureFactor = 14.5038;  // psi per bar
constexpr double kTemperatureFactor = 1.8;   // °F per °C
constexpr double kTemperatureOffset = 32;    // °F at 0 °C
constexpr double kStressFactor = 6.894757;   // N/mm² per ksi
constexpr double kCutScale = 100000;

#include "core/reciprocal_table.inc"

#if !defined(QUARNEL_SOFT_EXTENDED)
// The compiler divides long double constants exactly rounded, as the x87
// unit does: the generated table must agree with the factors above.
static_assert(kPressureReciprocal == 1 / WidenDouble(kPressureFactor));
static_assert(kTemperatureReciprocal == 1 / WidenDouble(kTemperatureFactor));
static_assert(kStressReciprocal == 1 / WidenDouble(kStressFactor));
#endif

// A text with no number in it at all: only spaces and at most one sign.
bool HoldsNoNumber(std::string_view text) {
  bool sign_seen = false;
  for (const char c : text) {
    if (c == ' ') continue;
    if ((c != '+' && c != '-') || sign_seen) return false;
    sign_seen = true;
  }
  return true;
}

// The conversion of x in extended; each operation rounds on its own.
Extended Convert(UnitDirection direction, Extended x) {
  switch (direction) {
    case UnitDirection::BarToPsi:
      return CheckedMultiply(x, WidenDouble(kPressureFactor));
    case UnitDirection::PsiToBar:
      return CheckedMultiply(x, kPressureReciprocal);
    case UnitDirection::CelToFar:
      // The product stays in extended before the offset is added:
      // -17.5 °C gives 0.49999999999999922284, not 0.5.
      return CheckedAdd(CheckedMultiply(x, WidenDouble(kTemperatureFactor)), WidenDouble(kTemperatureOffset));
    case UnitDirection::FarToCel:
      return CheckedMultiply(CheckedSubtract(x, WidenDouble(kTemperatureOffset)), kTemperatureReciprocal);
    case UnitDirection::NewtonToKsi:
      return CheckedMultiply(x, kStressReciprocal);
    case UnitDirection::KsiToNewton:
      return CheckedMultiply(x, WidenDouble(kStressFactor));
  }
  // The switch names every direction; no other value exists.
  __builtin_unreachable();
}

// The cut's reader. A text that does not read is a failed conversion of the
// value, not a malformed field, hence its own error.
double ReadBack(std::string_view text, char mark) {
  try {
    return ReadNumber(text, mark);
  } catch (const Exception&) {
    throw EVariantError();  // ReadNumber has already cleared the status
  }
}

}  // namespace

bool InConversionRange(std::string_view text, char mark) {
  return ValueInConversionRange(text, mark).has_value();
}

std::optional<double> ValueInConversionRange(std::string_view text, char mark) {
  if (HoldsNoNumber(text)) return std::nullopt;
  const double value = ReadNumber(text, mark);
  if (value > -kConversionLimit && value < kConversionLimit) return value;
  return std::nullopt;
}

std::string ConvertUnits(UnitDirection direction, std::string_view text, char mark) {
  return ConvertValue(direction, ReadNumber(text, mark), mark);
}

std::string ConvertValue(UnitDirection direction, double value, char mark) {
  return RenderNumber(CheckedToDouble(Convert(direction, WidenDouble(value))), mark);
}

std::string CutToFiveDecimals(std::string_view full_text, char mark) {
  const double value = ReadBack(full_text, mark);
  const double scaled = CheckedToDouble(CheckedMultiply(WidenDouble(value), WidenDouble(kCutScale)));
  const double whole_steps = std::floor(scaled);
  const double cut = CheckedToDouble(CheckedMultiply(WidenDouble(whole_steps), power_of_ten::kCutStep));
  return RenderNumber(cut, mark);
}

}  // namespace quarnel
