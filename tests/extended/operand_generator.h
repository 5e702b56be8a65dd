// Seeded random operands for comparing the software Extended with the x87
// unit. Plain uniform bit patterns would almost never meet the cases where
// an implementation goes wrong, so each operation draws from families aimed
// at them: exact ties, results at the overflow threshold, subnormal operands
// and results, cancellation, zeros of both signs, infinities and NaNs,
// besides values spread over the whole exponent range.
//
// Every value produced is a canonical encoding, one the x87 unit itself can
// produce: biased exponent 0 without the integer bit, any other with it.
#pragma once

#include <cstdint>
#include <random>
#include <utility>

#include "core/soft_extended.h"

namespace quarnel {

// The smallest subnormal is 2^kSubnormalExponent.
inline constexpr int kSubnormalExponent = SoftExtended::kMinNormalExponent - 63;

class OperandGenerator {
 public:
  explicit OperandGenerator(std::uint64_t seed) : engine_(seed) {}

  using Pair = std::pair<SoftExtended, SoftExtended>;

  // Operands of a + b and a − b: exponents mostly close together (carries,
  // cancellation, the smaller operand straddling the rounding point), ties.
  Pair SumOperands();
  // Operands of a × b: the sum of the exponents aimed at every region of
  // the result, significand widths that make exact ties.
  Pair ProductOperands();
  // Operands of a ÷ b: likewise, with exact quotients rounded into the
  // subnormals to make ties.
  Pair QuotientOperands();
  // Operands of the six comparisons: equal values, neighbours, zeros of
  // both signs, NaNs.
  Pair ComparisonOperands();
  // Values around the units bit, halves among them.
  SoftExtended IntegerRoundingOperand();
  // Values around the double range, ties at a double's last place (normal
  // and subnormal) and at the largest double.
  SoftExtended DoubleRoundingOperand();
  // Any finite non-zero value.
  SoftExtended NonZeroOperand();

  // Bit patterns of doubles and floats: every class, subnormals and NaN
  // payloads included.
  std::uint64_t DoubleBits();
  std::uint32_t FloatBits();
  // Integers of every width and both signs.
  std::uint64_t Unsigned64();
  std::int64_t Integer64();

 private:
  int Uniform(int low, int high);
  bool OneIn(int n);
  bool Negative();
  // A significand (top bit set) of a random shape: random, narrow (so
  // that sums and products come out exact or tied), near all ones, or
  // just above a power of two.
  std::uint64_t Significand();
  // Top bit and lowest bit set, `width` bits from one to the other.
  std::uint64_t SignificandOfWidth(int width);
  // An exponent for the top bit anywhere from the smallest subnormal to the
  // largest finite value.
  int AnyExponent();
  // An exponent for a result: anywhere, at the overflow threshold, around
  // the lowest normal exponent, or deep among the subnormals.
  int ResultExponent();
  // Splits a product's or quotient's exponent between two operands that
  // each lie within range.
  int FirstExponentOf(int result_exponent, int sign_of_second);
  // ±0, ±∞ or a quiet or signalling NaN.
  SoftExtended Special();
  // The value significand × 2^(exponent − 63) in the given sign; below the
  // normal range the significand is shifted to the subnormal scale and its
  // lowest bits dropped, so the value may become zero.
  SoftExtended Finite(bool negative, int exponent, std::uint64_t significand);

  std::mt19937_64 engine_;
};

}  // namespace quarnel
