// The design stress on the straight line through two temperature/stress
// points, at a design temperature.
#pragma once

#include <string>
#include <string_view>

namespace quarnel {

// The interpolation's five texts in the order they are read, which is not
// the order of the window's fields.
struct InterpolationInputs {
  std::string_view low_stress;
  std::string_view high_stress;
  std::string_view low_temp;
  std::string_view high_temp;
  std::string_view design_temp;
};

// Reads the five texts in their order, each with ReadNumber (with the decimal
// mark `mark`, as the result is rendered) and then rounded to a 32-bit
// float, and returns RenderNumber of
//   (HS − LS) ÷ (HT − LT) × (DT − LT) + LS
// computed in extended from the floats, the quotient formed before the
// product, each operation rounded on its own, the sum rounded to a double.
// Nothing is cut: "20","100","100","137.9","50" (as LT, LS, HT, HS, DT, mark ".")
// gives "114.212497711182", since 137.9 is held as a float.
// Fails, at the first faulty input in reading order, with
//   EConvertError / EOverflow — an unreadable text, or beyond a double;
//   EOverflow    — beyond a 32-bit float ("1E39");
//   EZeroDivide  — equal temperatures (as floats) with unequal stresses;
//   EInvalidOp   — equal temperatures and equal stresses.
std::string InterpolateDesignStress(const InterpolationInputs& inputs, char mark);

// Whether the design temperature lies outside the two points' temperatures
// (each held as a 32-bit float, as above), so that the design stress is
// extrapolated rather than interpolated: temperatures 20 and 100 with the
// design temperature -500 is outside, with 100 it is not. For texts InterpolateDesignStress computed; fails
// as it does on texts it cannot read.
bool DesignTemperatureOutside(const InterpolationInputs& inputs, char mark);

}  // namespace quarnel
