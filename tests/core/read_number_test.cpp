/*
 * Checks ReadNumber, which reads a text with a given decimal mark into a double or raises an error
 * from the core family. Readable texts are compared bit for bit, and failing texts by the
 * type-and-message string that ErrorOf and Describe build, so both the kind and the wording must
 * match. Further tests cover the comma mark and read back RenderNumber's output for random finite
 * doubles.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "core/errors.h"
#include "core/number_text.h"
#include "tests/core/expect_error.h"

namespace quarnel {
namespace {

using testing::Describe;
using testing::ErrorOf;

struct ReadCase {
  const char* name;
  const char* text;
  double value;
};

class ReadNumberTest : public ::testing::TestWithParam<ReadCase> {};

// Bit for bit, so that the sign of zero and the last unit count.
TEST_P(ReadNumberTest, ReadsTheValue) {
  const double read = ReadNumber(GetParam().text, '.');
  EXPECT_EQ(std::bit_cast<std::uint64_t>(read), std::bit_cast<std::uint64_t>(GetParam().value))
      << "read " << read << ", expected " << GetParam().value;
}

// Together the rows fix the accepted syntax: spaces around the number, one optional sign, digits
// with an optional mark where either side may be empty, and an exponent whose missing digits count
// as zero, so "1E+" reads as 1.
const ReadCase kReadCases[] = {
    {"Plain", "33.8", 33.8},
    {"SurroundingSpaces", " 33.8 ", 33.8},
    {"PlusSign", "+5", 5},
    {"TrailingSpace", "5 ", 5},
    {"LeadingSpace", " 5", 5},
    {"LeadingZeros", "00012", 12},
    {"MinusZero", "-0", -0.0},
    {"MinusZeroWithFraction", "-0.0", -0.0},
    {"OnlyFraction", ".5", 0.5},
    {"EmptyFraction", "5.", 5},
    {"LoneMark", ".", 0.0},
    {"SignAndMark", "-.", -0.0},
    {"MarkAndExponent", ".E5", 0.0},
    {"Exponent", "1E3", 1000},
    {"LowercaseExponent", "1e3", 1000},
    {"SignedExponent", "2.5E+3", 2500},
    {"ExponentLeadingZero", "2.5e+03", 2500},
    {"MarkThenExponent", "1.E5", 100000},
    {"EmptyExponent", "1E", 1},
    {"ExponentSignOnly", "1E+", 1},
    {"NegativeExponentSignOnly", "1E-", 1},
    {"NegativeExponent", "1E-5", 0.00001},
    // M is exact only below 2^64; beyond, each step rounds.
    {"TwentyDigits", "12345678901234567890", 12345678901234567168.0},
    // The extended value lies halfway between two doubles; the tie goes to
    // the even one, one unit above the double nearest to 9.82E-6.
    {"TieThroughExtended", "9.82E-6", std::nextafter(9.82e-6, 1.0)},
    {"TieThroughExtendedFixed", "0.00000982", std::nextafter(9.82e-6, 1.0)},
    {"BelowExtendedRange", "1E-400", 0.0},
    {"BelowHalfSubnormal", "2E-324", 0.0},
    {"SmallestSubnormal", "4E-324", std::numeric_limits<double>::denorm_min()},
    {"LargestDouble", "1.7976931348623158E308", DBL_MAX},
    {"HugeNegativeExponentIsZero", "1E-499", 0.0},
    {"ManyFractionDigits", "0.00000000000000000000000000000000000001", 1e-38},
};

INSTANTIATE_TEST_SUITE_P(Table, ReadNumberTest, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ReadErrorCase {
  const char* name;
  std::string text;
  std::string error;  // as Describe<…>() gives it
};

class ReadNumberErrorTest : public ::testing::TestWithParam<ReadErrorCase> {};

// ErrorOf returns "no error" when the text reads, so a text that wrongly succeeds fails here with
// that string in the report.
TEST_P(ReadNumberErrorTest, Fails) {
  EXPECT_EQ(ErrorOf([&] { ReadNumber(GetParam().text, '.'); }), GetParam().error);
}

ReadErrorCase Overflow(const char* name, const char* text) {
  return {name, text, Describe<EOverflow>("Floating point overflow")};
}

// Takes the text as a string so that generated texts such as 5000 nines also work; the message
// quotes it, so "1,5" expects "'1,5' is not a valid floating point value".
ReadErrorCase Invalid(const char* name, std::string text) {
  return {name, text, Describe<EConvertError>("'" + text + "' is not a valid floating point value")};
}

// Leading zeros in the exponent do not count against it: "1E0500" and "1E00499" still overflow
// like "1E500", while "1E5000" is unreadable.
const ReadErrorCase kReadErrorCases[] = {
    // Beyond the double range, within extended.
    Overflow("RenderedLargestDouble", "1.79769313486232E308"),
    Overflow("RenderedLargestNegativeDouble", "-1.79769313486232E308"),
    Overflow("HalfUnitAboveLargest", "1.7976931348623159E308"),
    Overflow("TwoE308", "2E308"),
    Overflow("TenToThe400", "1E400"),
    Overflow("TenToThe500", "1E500"),
    Overflow("LeadingZeroExponent500", "1E0500"),
    Overflow("LeadingZerosExponent499", "1E00499"),
    // Beyond the extended range.
    Invalid("BeyondExtended", "1E4999"),
    Invalid("ManyDigitsBeyondExtended", std::string(5000, '9')),
    // A digit left over after the exponent reached 500.
    Invalid("ExponentDigitLeftOver", "1E5000"),
    Invalid("ZeroWithExponentLeftOver", "0E5000"),
    Invalid("LongExponent", "1E49999"),
    // Against the syntax.
    Invalid("Empty", ""),
    Invalid("Spaces", "   "),
    Invalid("CommaWhileMarkIsPoint", "1,5"),
    Invalid("InnerSpace", "1 000"),
    Invalid("SpaceAfterSign", "- 5"),
    Invalid("SpaceBeforeExponent", "1 E5"),
    Invalid("SpaceInExponent", "1E 5"),
    Invalid("TwoSigns", "+-5"),
    Invalid("TwoMarks", "1.2.3"),
    Invalid("TwoExponents", "1e5e5"),
    Invalid("Hexadecimal", "0x10"),
    Invalid("ExponentOnly", "E5"),
    Invalid("LoneSign", "-"),
    Invalid("Infinity", "INF"),
    Invalid("NotANumber", "NAN"),
    Invalid("LeadingTab", "\t5"),
    Invalid("TrailingTab", "5\t"),
    Invalid("Letters", "abc"),
};

INSTANTIATE_TEST_SUITE_P(Table, ReadNumberErrorTest, ::testing::ValuesIn(kReadErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadNumberWithCommaTest, OnlyTheGivenMarkSeparatesDecimals) {
  EXPECT_EQ(ReadNumber("33,8", ','), 33.8);
  EXPECT_EQ(ReadNumber("-0,5E1", ','), -5);
  // With ',' as the mark a point is just an unknown character, so even ".E5", which reads as zero
  // with '.', is refused.
  for (const char* text : {"33.8", "-0.0", ".E5"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ErrorOf([&] { ReadNumber(text, ','); }),
              Describe<EConvertError>(std::string("'") + text + "' is not a valid floating point value"));
  }
}

// Every text rendered for a finite double reads back, but for the one text
// of the largest doubles, whose value lies above the double range.
TEST(ReadNumberRoundTripTest, RenderedTextsReadBack) {
  // A fixed seed gives the same 200000 doubles on every run; the multiply-add on an unsigned
  // 64-bit state wraps modulo 2^64.
  std::uint64_t state = 0x9E3779B97F4A7C15u;
  for (int i = 0; i < 200000; ++i) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    // Reinterpreting all 64 bits spreads the samples over every sign and exponent, subnormals
    // included, rather than over one numeric range.
    const double value = std::bit_cast<double>(state);
    // Infinities and NaNs render as INF, -INF or NAN, which ReadNumber refuses, so they have no
    // round trip.
    if (!std::isfinite(value)) continue;
    const std::string text = RenderNumber(value, '.');
    if (text == "1.79769313486232E308" || text == "-1.79769313486232E308") continue;
    double read = 0;
    ASSERT_NO_THROW(read = ReadNumber(text, '.')) << text;
    // The texts are compared, not the doubles: 15 digits may not single out the original value,
    // but the value read must render to the same text.
    EXPECT_EQ(RenderNumber(read, '.'), text);
  }
}

}  // namespace
}  // namespace quarnel
