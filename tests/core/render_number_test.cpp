/*
 * Checks RenderNumber, which writes a double with at most 15 significant digits and the given
 * decimal mark. The rows fix the rules: fixed form from 0.0001 up to below 10^15, scientific form
 * otherwise with "E" and no plus sign or leading zeros in the exponent, no trailing zeros, ties
 * rounded away from zero, and INF, -INF or NAN for non-finite values, with negative zero and
 * negative NaN losing their sign.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "core/number_text.h"

namespace quarnel {
namespace {

// One row: the double to render and the exact text expected; name becomes the test's suffix at
// instantiation.
struct RenderCase {
  const char* name;
  double value;
  const char* text;
};

class RenderNumberTest : public ::testing::TestWithParam<RenderCase> {};

// The whole text is compared, so a stray sign, mark or trailing zero fails the row.
TEST_P(RenderNumberTest, RendersGeneralFormWith15Digits) {
  EXPECT_EQ(RenderNumber(GetParam().value, '.'), GetParam().text);
}

constexpr double kInf = std::numeric_limits<double>::infinity();

// The form is chosen after rounding to 15 digits: the double just below 0.0001 rounds to it and
// shows fixed, and 999999999999999.5 carries to 10^15 and shows scientific. Near 10^14 a double's
// step is 1/64, so .25 and .5 are held exactly and those rows test true ties.
const RenderCase kRenderCases[] = {
    {"Plain", 33.8, "33.8"},
    {"Integer", 212, "212"},
    {"NegativeRepeating", -160.0 / 9, "-17.7777777777778"},
    {"BelowLimit", 999999.99, "999999.99"},
    {"NegativeBelowLimit", -999999.99, "-999999.99"},
    {"SmallestFixed", 0.0001, "0.0001"},
    {"RoundsUpIntoFixedForm", std::nextafter(0.0001, 0.0), "0.0001"},
    {"FixedSmall", 0.00015, "0.00015"},
    {"FixedFifteenDigits", 0.000123456789012345678, "0.000123456789012346"},
    {"ScientificJustBelowFixed", 0.00009999, "9.999E-5"},
    {"ScientificPower", 0.00001, "1E-5"},
    {"ScientificSmall", 0.000009999, "9.999E-6"},
    {"TenToThe14", 1e14, "100000000000000"},
    {"QuarterDropped", 100000000000000.25, "100000000000000"},
    {"HalfGoesUp", 100000000000000.5, "100000000000001"},
    {"NegativeHalfGoesAwayFromZero", -100000000000000.5, "-100000000000001"},
    {"FifteenDigitsRounded", 123456789012345.6, "123456789012346"},
    {"FifteenNines", 999999999999999, "999999999999999"},
    {"FifteenNinesAndSomething", 999999999999999.4, "999999999999999"},
    {"NinesCarryIntoScientific", 999999999999999.5, "1E15"},
    {"TenToThe15", 1e15, "1E15"},
    {"SixteenDigits", 1234567890123456.7, "1.23456789012346E15"},
    {"TenToThe16", 1e16, "1E16"},
    {"EighteenDigits", 123456789012345678.0, "1.23456789012346E17"},
    {"LargeShort", 1.25e20, "1.25E20"},
    {"TenToThe300", 1e300, "1E300"},
    {"LargestDouble", DBL_MAX, "1.79769313486232E308"},
    {"TenToTheMinus20", 1e-20, "1E-20"},
    {"SmallestNormal", DBL_MIN, "2.2250738585072E-308"},
    {"SmallestSubnormal", std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
    {"Zero", 0.0, "0"},
    {"NegativeZero", -0.0, "0"},
    {"SumOfTenths", 0.1 + 0.2, "0.3"},
    {"OneThird", 1.0 / 3, "0.333333333333333"},
    {"TwoThirds", 2.0 / 3, "0.666666666666667"},
    {"MinusTwoThirds", -2.0 / 3, "-0.666666666666667"},
    {"PressureTimesThree", 14.5038 * 3, "43.5114"},
    {"EightIntegerDigits", 12345678.9, "12345678.9"},
    {"SmallFactor", 1.45038e-6, "1.45038E-6"},
    {"NegativeScientific", -0.00000015, "-1.5E-7"},
    {"TrailingZerosPadded", 123450000, "123450000"},
    // The estimate of the decimal exponent is one too high here (binary
    // exponent -877 gives -263, where the value lies below 10^-264), and the
    // intermediate is multiplied by ten.
    {"TinyEstimateCorrected", 9.95e-265, "9.95E-265"},
    // The rounded scaling leaves the 18-digit intermediate ending in 500,
    // where exact decimal arithmetic would end in 499 and round down.
    {"ScalingRoundingDecides", 3.250984024187295e-23, "3.2509840241873E-23"},
    {"PlusInfinity", kInf, "INF"},
    {"MinusInfinity", -kInf, "-INF"},
    {"NaN", std::numeric_limits<double>::quiet_NaN(), "NAN"},
    {"NegativeNaN", -std::numeric_limits<double>::quiet_NaN(), "NAN"},
    {"LongestText", -1.23456789012346e-308, "-1.23456789012346E-308"},
};

INSTANTIATE_TEST_SUITE_P(Table, RenderNumberTest, ::testing::ValuesIn(kRenderCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Only the mark changes: exponent, sign and digit count stay as with '.', and a text without
// fraction digits such as "1E-5" carries no mark at all.
TEST(RenderNumberWithCommaTest, UsesTheGivenDecimalMark) {
  EXPECT_EQ(RenderNumber(33.8, ','), "33,8");
  EXPECT_EQ(RenderNumber(999999.99, ','), "999999,99");
  EXPECT_EQ(RenderNumber(1.25e20, ','), "1,25E20");
  EXPECT_EQ(RenderNumber(0.00001, ','), "1E-5");
  EXPECT_EQ(RenderNumber(-0.00015, ','), "-0,00015");
}

}  // namespace
}  // namespace quarnel
