// The software Extended against the x87 unit, the independent oracle: for
// each operation the core uses, seeded random operands (operand_generator.h)
// go through both, and the results must agree in every bit of the 80-bit
// pattern, NaNs included.
//
// The number of operand sets per operation comes from the environment
// variable QUARNEL_DIFFERENTIAL_OPERANDS (the ctest run uses a short count;
// the long run ten million or more), the seed from QUARNEL_DIFFERENTIAL_SEED.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <ostream>
#include <sstream>
#include <string>

#include "core/soft_extended.h"
#include "tests/extended/operand_generator.h"

namespace quarnel {
namespace {

// Operand sets per operation when the variable is unset or empty.
constexpr std::uint64_t kShortRunOperands = 300'000;
constexpr std::uint64_t kDefaultSeed = 0x51A7E0C0FFEE;
// Only this many disagreements are printed in a failure; all are counted.
constexpr int kExamplesShown = 8;

// strtoull with base 0 accepts decimal, 0x hex and leading-zero octal; a set, non-empty variable
// with no leading digits reads as 0.
std::uint64_t FromEnvironment(const char* name, std::uint64_t fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 0) : fallback;
}

std::uint64_t OperandsPerOperation() {
  return FromEnvironment("QUARNEL_DIFFERENTIAL_OPERANDS", kShortRunOperands);
}
std::uint64_t Seed() { return FromEnvironment("QUARNEL_DIFFERENTIAL_SEED", kDefaultSeed); }

// A 64-bit significand together with a maximum exponent of 16384 is the x87 80-bit extended
// format; anywhere else the fixture skips every test.
bool HardwareIsX87() {
  return std::numeric_limits<long double>::digits == 64 &&
         std::numeric_limits<long double>::max_exponent == 16384;
}

// The x87 unit stores the 64-bit significand first, then sign and exponent.
long double ToHardware(SoftExtended value) {
  // The ten bytes are written over a zeroed long double, so any padding bytes beyond them stay
  // zero.
  long double hardware = 0;
  const std::uint64_t significand = value.Significand();
  const std::uint16_t sign_and_exponent = value.SignAndExponent();
  std::memcpy(&hardware, &significand, sizeof significand);
  std::memcpy(reinterpret_cast<char*>(&hardware) + sizeof significand, &sign_and_exponent,
              sizeof sign_and_exponent);
  return hardware;
}

// Reads back only the significand and the sign-and-exponent bytes, so whatever sits in the padding
// does not affect the comparison.
SoftExtended FromHardware(long double hardware) {
  std::uint64_t significand = 0;
  std::uint16_t sign_and_exponent = 0;
  std::memcpy(&significand, &hardware, sizeof significand);
  std::memcpy(&sign_and_exponent, reinterpret_cast<const char*>(&hardware) + sizeof significand,
              sizeof sign_and_exponent);
  return SoftExtended::FromFields(sign_and_exponent, significand);
}

// Compares fields, not values: +0 and −0 differ, and NaNs agree only when sign and payload match
// bit for bit.
bool SameBits(SoftExtended a, SoftExtended b) {
  return a.SignAndExponent() == b.SignAndExponent() && a.Significand() == b.Significand();
}

// Sign-and-exponent, a colon, then the significand, e.g. 1.0 prints as 3FFF:8000000000000000.
std::string Hex(SoftExtended value) {
  char text[32];
  std::snprintf(text, sizeof text, "%04X:%016llX", value.SignAndExponent(),
                static_cast<unsigned long long>(value.Significand()));
  return text;
}

// Used for double and float patterns alike; a float's 32 bits are widened and printed with leading
// zeros.
std::string Hex(std::uint64_t bits) {
  char text[24];
  std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(bits));
  return text;
}

// Counts disagreements and keeps the first few for the failure message.
class Disagreements {
 public:
  // The count grows on every call, but text is added only for the first kExamplesShown calls.
  void Add(const std::string& operands, const std::string& hardware, const std::string& soft) {
    if (count_++ < kExamplesShown)
      examples_ << "\n  " << operands << ": x87 " << hardware << ", soft " << soft;
  }
  // The seed is printed so a failing run can be repeated with QUARNEL_DIFFERENTIAL_SEED.
  void Expect(const char* operation) const {
    EXPECT_EQ(count_, 0u) << operation << " disagrees with the x87 unit (seed " << Seed() << ")"
                          << examples_.str();
  }

 private:
  std::uint64_t count_ = 0;
  std::ostringstream examples_;
};

class DifferentialTest : public testing::Test {
 protected:
  // Skipping in SetUp prevents the test body from running at all on machines whose long double
  // cannot serve as the oracle.
  void SetUp() override {
    if (!HardwareIsX87())
      GTEST_SKIP() << "long double is not the x87 format here: no hardware to compare with";
  }
  // gtest builds a fresh fixture for each test, so every test draws its operands from the start of
  // the same seeded sequence, whatever order the tests run in.
  OperandGenerator generator_{Seed()};
};

// One arithmetic operation: the generator family that makes its operand pairs, the same operation
// on long double, and on SoftExtended.
struct BinaryOperation {
  const char* name;
  OperandGenerator::Pair (OperandGenerator::*operands)();
  long double (*hardware)(long double, long double);
  SoftExtended (*soft)(SoftExtended, SoftExtended);
};

// Names the operation in gtest's messages instead of dumping its bytes.
void PrintTo(const BinaryOperation& operation, std::ostream* out) { *out << operation.name; }

// Add and Subtract share the sum family, whose ties and near cancellations matter for both.
const BinaryOperation kBinaryOperations[] = {
    {"Add", &OperandGenerator::SumOperands, [](long double a, long double b) { return a + b; },
     [](SoftExtended a, SoftExtended b) { return a + b; }},
    {"Subtract", &OperandGenerator::SumOperands, [](long double a, long double b) { return a - b; },
     [](SoftExtended a, SoftExtended b) { return a - b; }},
    {"Multiply", &OperandGenerator::ProductOperands, [](long double a, long double b) { return a * b; },
     [](SoftExtended a, SoftExtended b) { return a * b; }},
    {"Divide", &OperandGenerator::QuotientOperands, [](long double a, long double b) { return a / b; },
     [](SoftExtended a, SoftExtended b) { return a / b; }},
};

class BinaryOperationTest : public DifferentialTest, public testing::WithParamInterface<BinaryOperation> {};

// Each pair goes to the hardware through ToHardware and its result comes back through
// FromHardware, so both results are compared as 80-bit patterns.
TEST_P(BinaryOperationTest, AgreesWithX87) {
  const BinaryOperation& operation = GetParam();
  Disagreements disagreements;
  for (std::uint64_t i = 0; i < OperandsPerOperation(); ++i) {
    const auto [a, b] = (generator_.*operation.operands)();
    const SoftExtended expected = FromHardware(operation.hardware(ToHardware(a), ToHardware(b)));
    const SoftExtended actual = operation.soft(a, b);
    if (!SameBits(expected, actual)) disagreements.Add(Hex(a) + " " + Hex(b), Hex(expected), Hex(actual));
  }
  disagreements.Expect(operation.name);
}

INSTANTIATE_TEST_SUITE_P(Arithmetic, BinaryOperationTest, testing::ValuesIn(kBinaryOperations),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DifferentialTest, RoundToIntegerAgrees) {
  Disagreements disagreements;
  for (std::uint64_t i = 0; i < OperandsPerOperation(); ++i) {
    const SoftExtended x = generator_.IntegerRoundingOperand();
    // std::rint rounds in the current rounding mode, which is round to nearest, ties to even,
    // unless the program changes it.
    const SoftExtended expected = FromHardware(std::rint(ToHardware(x)));
    const SoftExtended actual = RoundToInteger(x);
    if (!SameBits(expected, actual)) disagreements.Add(Hex(x), Hex(expected), Hex(actual));
  }
  disagreements.Expect("RoundToInteger");
}

TEST_F(DifferentialTest, RoundToDoubleAgrees) {
  Disagreements disagreements;
  for (std::uint64_t i = 0; i < OperandsPerOperation(); ++i) {
    const SoftExtended x = generator_.DoubleRoundingOperand();
    // The hardware narrowing is compared as the double's 64-bit pattern, so signed zeros and NaN
    // payloads count.
    const auto expected = std::bit_cast<std::uint64_t>(static_cast<double>(ToHardware(x)));
    const auto actual = std::bit_cast<std::uint64_t>(RoundToDouble(x));
    if (expected != actual) disagreements.Add(Hex(x), Hex(expected), Hex(actual));
  }
  disagreements.Expect("RoundToDouble");
}

TEST_F(DifferentialTest, ComparisonsAgree) {
  Disagreements disagreements;
  for (std::uint64_t i = 0; i < OperandsPerOperation(); ++i) {
    const auto [a, b] = generator_.ComparisonOperands();
    const long double x = ToHardware(a);
    const long double y = ToHardware(b);
    // One bit per comparison, in the order == != < <= > >=.
    const unsigned expected =
        (x == y) | (x != y) << 1 | (x < y) << 2 | (x <= y) << 3 | (x > y) << 4 | (x >= y) << 5;
    const unsigned actual =
        (a == b) | (a != b) << 1 | (a < b) << 2 | (a <= b) << 3 | (a > b) << 4 | (a >= b) << 5;
    if (expected != actual) {
      disagreements.Add(Hex(a) + " " + Hex(b), "==,!=,<,<=,>,>= " + std::to_string(expected),
                        std::to_string(actual));
    }
  }
  disagreements.Expect("comparison");
}

TEST_F(DifferentialTest, WideningAgrees) {
  Disagreements disagreements;
  for (std::uint64_t i = 0; i < OperandsPerOperation(); ++i) {
    // Passing a double to FromHardware converts it to long double, which the x87 format holds
    // exactly.
    const auto d = std::bit_cast<double>(generator_.DoubleBits());
    if (const SoftExtended expected = FromHardware(d), actual = WidenDouble(d); !SameBits(expected, actual)) {
      disagreements.Add("double " + Hex(std::bit_cast<std::uint64_t>(d)), Hex(expected), Hex(actual));
    }
    const auto f = std::bit_cast<float>(generator_.FloatBits());
    if (const SoftExtended expected = FromHardware(f), actual = WidenFloat(f); !SameBits(expected, actual)) {
      disagreements.Add("float " + Hex(std::bit_cast<std::uint32_t>(f)), Hex(expected), Hex(actual));
    }
    const std::int64_t integer = generator_.Integer64();
    if (const SoftExtended expected = FromHardware(static_cast<long double>(integer)),
        actual = WidenInteger(integer);
        !SameBits(expected, actual)) {
      disagreements.Add("int64 " + std::to_string(integer), Hex(expected), Hex(actual));
    }
    const std::uint64_t unsigned_integer = generator_.Unsigned64();
    if (const SoftExtended expected = FromHardware(static_cast<long double>(unsigned_integer)),
        actual = WidenUnsigned(unsigned_integer);
        !SameBits(expected, actual)) {
      disagreements.Add("uint64 " + std::to_string(unsigned_integer), Hex(expected), Hex(actual));
    }
  }
  disagreements.Expect("widening");
}

// The two read-outs the rendering uses: the binary exponent of any finite
// non-zero value, and the integer held by an integral value below 2^64.
TEST_F(DifferentialTest, ReadOutsAgree) {
  Disagreements disagreements;
  for (std::uint64_t i = 0; i < OperandsPerOperation(); ++i) {
    const SoftExtended x = generator_.NonZeroOperand();
    // std::ilogb gives the exponent of the leading set bit, also for subnormals, which
    // BinaryExponent must match.
    if (const int expected = std::ilogb(ToHardware(x)), actual = BinaryExponent(x); expected != actual) {
      disagreements.Add("exponent of " + Hex(x), std::to_string(expected), std::to_string(actual));
    }
    const std::uint64_t integer = generator_.Unsigned64();
    // Every uint64 converts exactly to the 64-bit significand, so ToUnsignedInteger must return
    // the very same integer.
    const SoftExtended integral = FromHardware(static_cast<long double>(integer));
    if (const std::uint64_t actual = ToUnsignedInteger(integral); actual != integer) {
      disagreements.Add("integer " + Hex(integral), std::to_string(integer), std::to_string(actual));
    }
  }
  disagreements.Expect("read-out");
}

}  // namespace
}  // namespace quarnel
