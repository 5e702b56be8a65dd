#include "core/interpolation.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <string>

#include "core/errors.h"
#include "core/unit_conversion.h"
#include "tests/core/expect_error.h"

namespace quarnel {
namespace {

using testing::Describe;
using testing::ErrorOf;

// The five fields as the window shows them, left to right.
struct Fields {
  const char* low_temp;
  const char* low_stress;
  const char* high_temp;
  const char* high_stress;
  const char* design_temp;
};

std::string Interpolate(const Fields& f) {
  return InterpolateDesignStress({.low_stress = f.low_stress,
                                  .high_stress = f.high_stress,
                                  .low_temp = f.low_temp,
                                  .high_temp = f.high_temp,
                                  .design_temp = f.design_temp},
                                 '.');
}

struct InterpolationCase {
  const char* name;
  Fields fields;
  std::string result;  // the design stress, or the error as Describe<…>() gives it
};

class InterpolationTest : public ::testing::TestWithParam<InterpolationCase> {};

TEST_P(InterpolationTest, GivesTheDesignStressOrTheError) {
  std::string result;
  const std::string error = ErrorOf([&] { result = Interpolate(GetParam().fields); });
  EXPECT_EQ(error == "no error" ? result : error, GetParam().result);
}

const std::string kZeroDivide = Describe<EZeroDivide>("Floating point division by zero");
const std::string kInvalidOp = Describe<EInvalidOp>("Invalid floating point operation");
const std::string kOverflow = Describe<EOverflow>("Floating point overflow");

const InterpolationCase kInterpolationCases[] = {
    {"Between", {"40", "118", "100", "115", "65"}, "116.75"},
    {"Falling", {"100", "138", "200", "118", "150"}, "128"},
    {"Thirds", {"0", "0", "3", "1", "1"}, "0.333333333333333"},
    // 137.9 is held as a 32-bit float and shows in the digits.
    {"FloatStress", {"20", "100", "100", "137.9", "50"}, "114.212497711182"},
    {"AtUpperPoint", {"20", "100", "100", "137.9", "100"}, "137.899993896484"},
    {"AtLowerPoint", {"20", "100", "100", "137.9", "20"}, "100"},
    {"ExtrapolatedAbove", {"20", "100", "100", "137.9", "120"}, "147.374992370605"},
    {"ExtrapolatedBelow", {"20", "100", "100", "137.9", "0"}, "90.5250015258789"},
    {"FloatLowStress", {"100", "16.6", "200", "20", "150"}, "18.3000001907349"},
    {"Tenths", {"0", "0.1", "1", "0.2", "0.5"}, "0.150000002235174"},
    {"PointsInEitherOrder", {"100", "137.9", "20", "100", "50"}, "114.212497711182"},
    {"EqualTemperatures", {"100", "100", "100", "137.9", "50"}, kZeroDivide},
    {"EqualPoints", {"100", "100", "100", "100", "50"}, kInvalidOp},
    {"TemperaturesEqualAsFloats", {"100", "100", "100.000001", "137.9", "50"}, kZeroDivide},
    {"EmptyDesignTemperature",
     {"20", "100", "100", "137.9", ""},
     Describe<EConvertError>("'' is not a valid floating point value")},
    // The stresses are read first: the overflow of the lower stress wins
    // over the unreadable upper stress.
    {"FirstFaultyInputDecides", {"20", "1E39", "100", "abc", "50"}, kOverflow},
    {"BeyondFloat", {"1E39", "1", "2", "3", "4"}, kOverflow},
    {"BeyondDouble", {"1", "2", "3", "4", "1E400"}, kOverflow},
    {"UnreadableStress",
     {"1", "2", "3", "x", "5"},
     Describe<EConvertError>("'x' is not a valid floating point value")},
    // Below the float range the inputs become subnormal or zero, no error.
    {"SubnormalInputs", {"0", "1E-40", "1", "1E-46", "1"}, "0"},
    {"SubnormalHeld", {"0", "1E-40", "1", "1E-40", "1"}, "9.99994610111476E-41"},
};

INSTANTIATE_TEST_SUITE_P(WorkedExamples, InterpolationTest, ::testing::ValuesIn(kInterpolationCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Outside means strictly beyond both points' temperatures as 32-bit floats,
// whichever point is the lower; a temperature equal to a point as a float
// is on the line's segment.
TEST(DesignTemperatureOutsideTest, TellsExtrapolationFromInterpolation) {
  struct Case {
    const char *low, *high, *design;
    bool outside;
  };
  for (const Case& c :
       {Case{"20", "100", "50", false}, Case{"20", "100", "20", false}, Case{"20", "100", "100", false},
        Case{"20", "100", "-500", true}, Case{"20", "100", "120", true}, Case{"100", "20", "50", false},
        Case{"100", "20", "10", true}, Case{"20", "100", "100.000001", false},
        Case{"20", "100", "100.00001", true}, Case{"-1E-46", "1", "0", false}}) {
    EXPECT_EQ(DesignTemperatureOutside({"1", "2", c.low, c.high, c.design}, '.'), c.outside)
        << c.low << " " << c.high << " " << c.design;
  }
  EXPECT_THROW(DesignTemperatureOutside({"1", "2", "1E39", "1", "2"}, '.'), EOverflow);
}

// A fault leaves no floating-point status behind: the next calculation
// starts clean and converts as usual.
TEST(FaultRecoveryTest, NextCalculationStartsClean) {
  for (const Fields& faulty :
       {Fields{"100", "100", "100", "137.9", "50"}, Fields{"100", "100", "100", "100", "50"},
        Fields{"1E39", "1", "2", "3", "4"}}) {
    EXPECT_THROW(Interpolate(faulty), EMathError);
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
    EXPECT_EQ(CutToFiveDecimals(ConvertUnits(UnitDirection::CelToFar, "1", '.'), '.'), "33.79999");
  }
}

}  // namespace
}  // namespace quarnel
