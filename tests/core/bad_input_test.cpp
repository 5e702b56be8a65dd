// Texts of any length and any bytes go through every operation and come out
// as a result or as an error of the family that quotes them whole.
#include <gtest/gtest.h>

#include <string>

#include "core/core.h"

namespace quarnel {
namespace {

constexpr std::size_t kMebibyte = std::size_t{1} << 20;

std::string Invalid(const std::string& text) { return "'" + text + "' is not a valid floating point value"; }

// Runs every operation that takes a field text on it; each must fail with
// the conversion error quoting the text, or (the cut) the variant error.
void ExpectRefusedEverywhere(const std::string& text) {
  const std::string message = Invalid(text);
  const auto expect_convert_error = [&](auto&& call) {
    try {
      call();
      ADD_FAILURE() << "accepted";
    } catch (const EConvertError& error) {
      EXPECT_TRUE(error.Message() == message) << "the message does not quote the whole text";
    }
  };
  expect_convert_error([&] { ReadNumber(text, '.'); });
  expect_convert_error([&] { InConversionRange(text, '.'); });
  expect_convert_error([&] { ConvertUnits(UnitDirection::BarToPsi, text, '.'); });
  expect_convert_error([&] { InterpolateDesignStress({text, "1", "2", "3", "4"}, '.'); });
  expect_convert_error([&] { InterpolateDesignStress({"1", "2", "3", "4", text}, '.'); });
  EXPECT_THROW(CutToFiveDecimals(text, '.'), EVariantError);
}

TEST(BadInputTest, OddBytesAreRefusedAndQuotedLiterally) {
  for (const std::string& text :
       {std::string("%s%n%d"), std::string("{}"), std::string("{0}%p"),
        std::string("1\0"
                    "5",
                    3),
        std::string("\0", 1), std::string("5\xB0"), std::string("\xFF\xFE"), std::string("\xC2\xB2"),
        std::string("<b>x</b>"), std::string("1\n"), std::string("\r1")}) {
    SCOPED_TRACE(testing::PrintToString(text));
    ExpectRefusedEverywhere(text);
  }
}

// Texts far longer than a field holds, as pasted or written by a program.
class LongTextTest : public ::testing::TestWithParam<std::size_t> {
 protected:
};

TEST_P(LongTextTest, IsRefusedWhole) {
  const std::size_t length = GetParam();
  ExpectRefusedEverywhere(std::string(length, 'x'));
  ExpectRefusedEverywhere("1" + std::string(length, ' ') + "1");
  ExpectRefusedEverywhere(std::string(length, '9'));  // beyond the extended range
}

TEST_P(LongTextTest, ReadsWhenItIsANumber) {
  const std::size_t length = GetParam();
  EXPECT_EQ(ReadNumber(std::string(length, '0') + "12", '.'), 12);
  EXPECT_EQ(ReadNumber("0." + std::string(length, '0') + "1", '.'), 0);
  EXPECT_EQ(ReadNumber(std::string(length, ' ') + "7" + std::string(length, ' '), '.'), 7);
  EXPECT_FALSE(InConversionRange(std::string(length, ' ') + "-", '.'));
}

INSTANTIATE_TEST_SUITE_P(Lengths, LongTextTest, ::testing::Values(kMebibyte, 100 * kMebibyte),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           return std::to_string(info.param / kMebibyte) + "MiB";
                         });

}  // namespace
}  // namespace quarnel
