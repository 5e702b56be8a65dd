/*
 * Checks the conversion core along the path a key release takes: InConversionRange decides whether
 * a typed text is converted at all, ConvertUnits gives the full text, and CutToFiveDecimals gives
 * the text that is finally shown. One table of worked cases runs twice, once with a point as the
 * decimal mark and once with every point turned into a comma. Further tests cover the drift of
 * repeated round trips, the edges of the range gate, the errors that pass through it, and how the
 * cut rounds and fails.
 */
#include "core/unit_conversion.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <string>

#include "core/errors.h"
#include "tests/core/expect_error.h"

namespace quarnel {
namespace {

using testing::Describe;
using testing::ErrorOf;
using enum UnitDirection;

// One worked example: the typed text, the full text ConvertUnits must give, and the final text
// after the cut; name becomes the suffix of the generated test name.
struct ConversionCase {
  const char* name;
  UnitDirection direction;
  const char* typed;
  const char* full_text;
  const char* final_text;
};

class ConversionTest : public ::testing::TestWithParam<ConversionCase> {};

// The whole key-release path: gate, conversion, cut of the full text.
TEST_P(ConversionTest, GivesFullAndFinalText) {
  // The gate is asserted first: this path only converts texts the gate accepts, so a refused text
  // would make the two checks below meaningless.
  const auto& c = GetParam();
  ASSERT_TRUE(InConversionRange(c.typed, '.'));
  const std::string full = ConvertUnits(c.direction, c.typed, '.');
  EXPECT_EQ(full, c.full_text);
  EXPECT_EQ(CutToFiveDecimals(full, '.'), c.final_text);
}

// Swaps every '.' for ','; signs, digits and the exponent letter stay, so "1.45038E-5" becomes
// "1,45038E-5".
std::string WithComma(std::string text) {
  for (char& c : text) c = c == '.' ? ',' : c;
  return text;
}

// No gate here; this only shows that the comma mark changes nothing but the mark, in both the
// input read and the texts written.
TEST_P(ConversionTest, GivesTheSameDigitsWithACommaMark) {
  const auto& c = GetParam();
  const std::string full = ConvertUnits(c.direction, WithComma(c.typed), ',');
  EXPECT_EQ(full, WithComma(c.full_text));
  EXPECT_EQ(CutToFiveDecimals(full, ','), WithComma(c.final_text));
}

// The cut drops digits beyond the fifth decimal toward minus infinity, so negatives move away from
// zero: "-0.0689474482549401" ends as "-0.06895", and a positive 1.45038E-5 ends as "1E-5" while
// 5.55555555731896E-6 ends as "0".
const ConversionCase kConversionCases[] = {
    {"BarOne", BarToPsi, "1", "14.5038", "14.5038"},
    {"BarSmall", BarToPsi, "0.07", "1.015266", "1.01526"},
    {"BarLongerResult", BarToPsi, "123", "1783.9674", "1783.9674"},
    {"BarNearLimit", BarToPsi, "999999.9", "14503798.54962", "14503798.54962"},
    {"BarScientificCut", BarToPsi, "0.000001", "1.45038E-5", "1E-5"},
    {"PsiOne", PsiToBar, "1", "0.0689474482549401", "0.06894"},
    {"PsiMinusOne", PsiToBar, "-1", "-0.0689474482549401", "-0.06895"},
    {"PsiFactor", PsiToBar, "14.5038", "1", "1"},
    // The extended reciprocal shows: a division would give ...822.
    {"PsiReciprocal", PsiToBar, "51409", "3544.51936733821", "3544.51936"},
    {"CelBoiling", CelToFar, "100", "212", "212"},
    {"CelBody", CelToFar, "37", "98.6", "98.6"},
    // 33.8 is held just below itself, so the cut takes a unit off.
    {"CelOne", CelToFar, "1", "33.8", "33.79999"},
    {"CelThree", CelToFar, "3", "37.4", "37.4"},
    {"CelMinusForty", CelToFar, "-40", "-40", "-40"},
    // The product stays in extended before the offset is added.
    {"CelExtendedProduct", CelToFar, "-17.5", "0.499999999999999", "0.49999"},
    {"CelMinusEighteen", CelToFar, "-18", "-0.400000000000001", "-0.40001"},
    {"CelScientificFull", CelToFar, "-17.7778", "-3.99999999992767E-5", "-4E-5"},
    {"CelLoneMark", CelToFar, ".", "32", "32"},
    {"CelLeadingSpace", CelToFar, " 5", "41", "41"},
    {"FarZero", FarToCel, "0", "-17.7777777777778", "-17.77778"},
    {"FarHundred", FarToCel, "100", "37.7777777777778", "37.77777"},
    {"FarBack", FarToCel, "33.8", "0.999999999999998", "0.99999"},
    {"FarCutDrift", FarToCel, "33.79999", "0.999994444444445", "0.99999"},
    {"FarFullTextRoundsUp", FarToCel, "37.4", "3", "3"},
    {"FarTinyPositive", FarToCel, "32.00001", "5.55555555731896E-6", "0"},
    {"FarTinyNegative", FarToCel, "31.99999", "-5.55555555534524E-6", "-1E-5"},
    {"KsiOne", KsiToNewton, "1", "6.894757", "6.89475"},
    {"KsiThirtySix", KsiToNewton, "36", "248.211252", "248.21125"},
    {"NewtonPositive", NewtonToKsi, "250", "36.2594359743208", "36.25943"},
    {"NewtonNegative", NewtonToKsi, "-250", "-36.2594359743208", "-36.25944"},
    {"NewtonFactor", NewtonToKsi, "6.894757", "1", "1"},
};

// The name lambda turns each case's name field into the test name, so a failure reads as
// WorkedExamples/...GivesFullAndFinalText/CelOne.
INSTANTIATE_TEST_SUITE_P(WorkedExamples, ConversionTest, ::testing::ValuesIn(kConversionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each pass through the cut can lose one unit in the fifth decimal: 1 °C gives "33.79999", that
// back gives "0.99999", and that forward again gives "33.79998", not "33.8".
TEST(ConversionDriftTest, BackAndForthDrifts) {
  // "1" in °C, its final text converted back, and that converted again.
  const std::string far = CutToFiveDecimals(ConvertUnits(CelToFar, "1", '.'), '.');
  const std::string cel = CutToFiveDecimals(ConvertUnits(FarToCel, far, '.'), '.');
  EXPECT_EQ(cel, "0.99999");
  EXPECT_EQ(CutToFiveDecimals(ConvertUnits(CelToFar, cel, '.'), '.'), "33.79998");
}

// The limit lies between 999999.98, which is accepted, and 999999.99, which is refused, on both
// signs; exponent notation such as "1E5" and a lone "." are read as numbers here.
TEST(RangeGateTest, AcceptsStrictlyInsideTheLimit) {
  for (const char* text : {"999999.9", "-999999.9", "0", " 5", ".", "1E5", "999999.98"}) {
    EXPECT_TRUE(InConversionRange(text, '.')) << text;
  }
  for (const char* text : {"999999.99", "-999999.99", "1000000", "-1E6", "1E300"}) {
    EXPECT_FALSE(InConversionRange(text, '.')) << text;
  }
}

// Blank texts and a sign with nothing after it give false without throwing, unlike the unreadable
// texts below.
TEST(RangeGateTest, RefusesTextsWithoutANumberInSilence) {
  for (const char* text : {"", " ", "   ", "-", "+", " - ", "  +"}) {
    EXPECT_FALSE(InConversionRange(text, '.')) << '"' << text << '"';
  }
}

// Unreadable texts are not simply refused: the gate throws the reading error, with the text
// quoted. "1E400" is beyond the double range and throws an overflow instead.
TEST(RangeGateTest, LetsReadingErrorsThrough) {
  for (const char* text : {"abc", "1a", "1.2.3", "+-5", "--", "- -"}) {
    EXPECT_EQ(ErrorOf([&] { InConversionRange(text, '.'); }),
              Describe<EConvertError>(std::string("'") + text + "' is not a valid floating point value"));
  }
  EXPECT_EQ(ErrorOf([] { InConversionRange("1E400", '.'); }), Describe<EOverflow>("Floating point overflow"));
}

// Cutting toward minus infinity: "-17.7777777777778" becomes "-17.77778", "-0.00000001" becomes
// "-1E-5", and "-0" is written as "0".
TEST(CutToFiveDecimalsTest, CutsTowardMinusInfinity) {
  const std::pair<const char*, const char*> cases[] = {{"6.894757", "6.89475"},
                                                       {"-17.7777777777778", "-17.77778"},
                                                       {"0.00000999", "0"},
                                                       {"-0.00000001", "-1E-5"},
                                                       {"14503798.54962", "14503798.54962"},
                                                       {"0", "0"},
                                                       {"-0", "0"},
                                                       {"123456789.123456", "123456789.12345"}};
  for (const auto& [full, cut] : cases) EXPECT_EQ(CutToFiveDecimals(full, '.'), cut) << full;
}

// Any text the cut cannot read as a number with the given mark throws the same variant error: an
// empty text, letters, a comma under a point mark, a point under a comma mark, and a text just
// above the largest double.
TEST(CutToFiveDecimalsTest, AnUnreadableTextIsAVariantError) {
  for (const char* text : {"", "abc", "33,8", "1.79769313486232E308"}) {
    EXPECT_EQ(ErrorOf([&] { CutToFiveDecimals(text, '.'); }),
              Describe<EVariantError>("Invalid variant type conversion"))
        << text;
  }
  EXPECT_EQ(ErrorOf([] { CutToFiveDecimals("33.8", ','); }),
            Describe<EVariantError>("Invalid variant type conversion"));
}

// 1E305 reads as a double, but scaling it for five decimals leaves the double range and throws an
// overflow; afterwards no floating-point flag except inexact may still be raised.
TEST(CutToFiveDecimalsTest, ScaledValueBeyondTheDoubleRangeOverflows) {
  EXPECT_EQ(ErrorOf([] { CutToFiveDecimals("1E305", '.'); }), Describe<EOverflow>("Floating point overflow"));
#if defined(FE_INEXACT)  // WebAssembly keeps no floating-point flags
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT & ~FE_INEXACT), 0);
#endif
}

}  // namespace
}  // namespace quarnel
