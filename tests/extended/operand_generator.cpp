/*
 * Generates the operands for the differential tests, weighting random 80-bit values toward the
 * hard cases: exact ties at half a last place, near cancellation, the overflow and subnormal
 * edges, and zeros, infinities and NaNs. Finite assembles a sign, an unbiased exponent and a
 * 64-bit significand into fields, shifting into the subnormal range when the exponent is too low;
 * Significand and ResultExponent are mixtures of distributions that the operation families
 * combine. The pair families mostly pick the result's exponent first and split it between the two
 * operands. Every draw consumes from the one engine, so for a given seed the whole sequence
 * depends on the order of draws; reordering any call changes all later operands.
 */
#include "tests/extended/operand_generator.h"

#include <algorithm>

namespace quarnel {

namespace {

constexpr int kMaxExponent = SoftExtended::kMaxExponent;
constexpr int kMinNormalExponent = SoftExtended::kMinNormalExponent;
constexpr std::uint64_t kIntegerBit = SoftExtended::kIntegerBit;
constexpr std::uint64_t kQuietBit = SoftExtended::kQuietBit;
constexpr int kSignificandBits = SoftExtended::kSignificandBits;

// Binary64 and binary32 facts the families aim at.
constexpr int kDoubleSignificandBits = 53;
// Exponent range of normal doubles, unbiased.
constexpr int kDoubleMinExponent = -1022;
constexpr int kDoubleMaxExponent = 1023;
// The eleven exponent bits of a double's pattern, bits 52 to 62; the fraction is the 52 bits
// below.
constexpr std::uint64_t kDoubleExponentField = std::uint64_t{0x7FF} << 52;
constexpr std::uint64_t kDoubleFractionMask = (std::uint64_t{1} << 52) - 1;
constexpr std::uint32_t kFloatExponentField = std::uint32_t{0xFF} << 23;
constexpr std::uint32_t kFloatFractionMask = (std::uint32_t{1} << 23) - 1;

}  // namespace

// Both ends are included; a fresh distribution is built per call, drawing from the shared engine.
int OperandGenerator::Uniform(int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(engine_);
}

// True with probability 1/n.
bool OperandGenerator::OneIn(int n) { return Uniform(1, n) == 1; }

bool OperandGenerator::Negative() { return (engine_() & 1) != 0; }

// A significand whose set bits span exactly width top bits: bit 63 and the bit at 64 − width are
// set, with random bits between. Width 3 gives bits 63 and 61 set and bit 62 random; width 1 gives
// only bit 63.
std::uint64_t OperandGenerator::SignificandOfWidth(int width) {
  const std::uint64_t lowest = std::uint64_t{1} << (kSignificandBits - width);
  // Widths 1 and 2 have no inner bits; for width 2 the shift below would be by the full 64 bits.
  if (width <= 2) return kIntegerBit | lowest;
  // width − 2 random bits between the top and the lowest bit.
  const std::uint64_t inner = engine_() >> (kSignificandBits - (width - 2));
  return kIntegerBit | (inner << (kSignificandBits - width + 1)) | lowest;
}

// Every case sets bit 63, so the results are normalized: 4 in 10 fully random, 3 in 10 of random
// width, and the rest near all ones or near a power of two.
std::uint64_t OperandGenerator::Significand() {
  switch (Uniform(0, 9)) {
    case 0:
    case 1:
    case 2:
    case 3:
      return engine_() | kIntegerBit;
    case 4:
    case 5:
    case 6:
      return SignificandOfWidth(Uniform(1, kSignificandBits));
    case 7:
      return ~std::uint64_t{0} - (engine_() >> Uniform(1, 63));  // all ones, less a little
    case 8:
      return kIntegerBit | (engine_() >> Uniform(1, 63));  // a power of two, and a little
    default:
      return Uniform(0, 1) == 0 ? ~std::uint64_t{0} : kIntegerBit;
  }
}

int OperandGenerator::AnyExponent() { return Uniform(kSubnormalExponent, kMaxExponent); }

// One in six each for the overflow edge, the lowest normals, the subnormals and the middle; two in
// six anywhere.
int OperandGenerator::ResultExponent() {
  switch (Uniform(0, 5)) {
    case 0:
      return Uniform(kMaxExponent - 2, kMaxExponent + 2);  // the overflow threshold
    case 1:
      return Uniform(kMinNormalExponent - 66, kMinNormalExponent + 2);  // the lowest normals
    case 2:
      return Uniform(kSubnormalExponent - 3, kMinNormalExponent);  // the subnormals
    case 3:
      return Uniform(-80, 80);
    default:
      return AnyExponent();
  }
}

// Picks the first exponent so that the second, sign_of_second × (result_exponent − first), stays
// in range too; for a product with result 100, first lies in [max(low, 100 − max), min(max, 100 −
// low)] with low the subnormal exponent.
int OperandGenerator::FirstExponentOf(int result_exponent, int sign_of_second) {
  // result = first + sign_of_second × second, both operands in range.
  const int low = std::max(kSubnormalExponent, result_exponent - sign_of_second * kMaxExponent);
  const int high = std::min(kMaxExponent, result_exponent - sign_of_second * kSubnormalExponent);
  const int first_low = std::min(low, high);
  const int first_high = std::max(low, high);
  return Uniform(std::max(first_low, kSubnormalExponent), std::min(first_high, kMaxExponent));
}

// A signed zero, a signed infinity (only the integer bit set), or a NaN; engine_() >> 2 clears the
// top two bits so the integer and quiet bits are set only as written.
SoftExtended OperandGenerator::Special() {
  const std::uint16_t sign = Negative() ? SoftExtended::kSignBit : 0;
  switch (Uniform(0, 3)) {
    case 0:
      return SoftExtended::FromFields(sign, 0);
    case 1:
      return SoftExtended::FromFields(sign | SoftExtended::kExponentMask, kIntegerBit);
    case 2:  // quiet NaN
      return SoftExtended::FromFields(sign | SoftExtended::kExponentMask,
                                      kIntegerBit | kQuietBit | (engine_() >> 2));
    default:  // signalling NaN: quiet bit clear, some other fraction bit set
      return SoftExtended::FromFields(sign | SoftExtended::kExponentMask, kIntegerBit | (engine_() >> 2) | 1);
  }
}

// Exponents above the maximum are clamped, never turned into infinity; below the lowest normal the
// significand is shifted right and the biased exponent is 0, so an exponent three below gives
// significand >> 3, with the shifted-out bits dropped.
SoftExtended OperandGenerator::Finite(bool negative, int exponent, std::uint64_t significand) {
  const std::uint16_t sign = negative ? SoftExtended::kSignBit : 0;
  exponent = std::min(exponent, kMaxExponent);
  if (exponent >= kMinNormalExponent) {
    return SoftExtended::FromFields(sign | static_cast<std::uint16_t>(exponent + SoftExtended::kExponentBias),
                                    significand);
  }
  const int shift = kMinNormalExponent - exponent;
  return SoftExtended::FromFields(sign, shift >= kSignificandBits ? 0 : significand >> shift);
}

// Redraws until nonzero, since a deep subnormal shift can drop every bit.
SoftExtended OperandGenerator::NonZeroOperand() {
  SoftExtended value;
  do {
    value = Finite(Negative(), AnyExponent(), Significand());
  } while (value.IsZero());
  return value;
}

// Specials come in one draw in fifty, paired with a special or a finite value.
OperandGenerator::Pair OperandGenerator::SumOperands() {
  if (OneIn(50)) return {Special(), OneIn(2) ? Special() : Finite(Negative(), AnyExponent(), Significand())};
  const int first = OneIn(3) ? ResultExponent() : AnyExponent();
  const SoftExtended a = Finite(Negative(), first, Significand());
  switch (Uniform(0, 3)) {
    case 0: {
      // b's lowest bit at half a's last place: an exact tie unless a carry
      // or borrow moves a's binade.
      const int width = Uniform(1, kSignificandBits);
      // b's lowest bit lies at (first − 64 + width − 1) − (width − 1) = first − 64, half of a's
      // last place at first − 63.
      return {a, Finite(Negative(), first - kSignificandBits + width - 1, SignificandOfWidth(width))};
    }
    case 1:  // near cancellation
      // Opposite sign and an exponent equal or one lower, so a + b loses most of its leading bits.
      return {a, Finite(!a.IsNegative(), first - Uniform(0, 1), Significand())};
    case 2:
      return {a, Finite(Negative(), first - Uniform(-140, 140), Significand())};
    default:
      return {a, Finite(Negative(), AnyExponent(), Significand())};
  }
}

// Exponents first and result − first add to result, so the product lands at or just above the
// chosen result exponent.
OperandGenerator::Pair OperandGenerator::ProductOperands() {
  if (OneIn(50)) return {Special(), OneIn(2) ? Special() : Finite(Negative(), AnyExponent(), Significand())};
  const int result = ResultExponent();
  const int first = FirstExponentOf(result, 1);
  std::uint64_t first_significand = Significand();
  std::uint64_t second_significand = Significand();
  if (OneIn(3)) {
    // Widths adding up to 65 or 66, both odd: the exact product has one bit
    // too many, often exactly half a last place.
    const int width = Uniform(2, kSignificandBits);
    first_significand = SignificandOfWidth(width);
    second_significand =
        SignificandOfWidth(std::min(kSignificandBits, kSignificandBits + Uniform(1, 2) - width));
  }
  return {Finite(Negative(), first, first_significand),
          Finite(Negative(), result - first, second_significand)};
}

// Exact quotients are built from odd integers: each SignificandOfWidth is shifted down so its
// lowest set bit becomes bit 0.
OperandGenerator::Pair OperandGenerator::QuotientOperands() {
  if (OneIn(50)) return {Special(), OneIn(2) ? Special() : Finite(Negative(), AnyExponent(), Significand())};
  if (OneIn(4)) {
    // An exact quotient q = a ÷ b, placed so that its lowest bit falls at
    // or near half the last place of the subnormals: ties and their
    // neighbours.
    const int quotient_width = Uniform(1, kSignificandBits - 1);
    const int divisor_width = Uniform(1, kSignificandBits - quotient_width);
    const std::uint64_t quotient = SignificandOfWidth(quotient_width) >> (kSignificandBits - quotient_width);
    const std::uint64_t divisor = SignificandOfWidth(divisor_width) >> (kSignificandBits - divisor_width);
    const std::uint64_t dividend = quotient * divisor;  // fits: the widths add up to 64 at most
    // Position of the dividend's highest set bit, counted from bit 0.
    const int dividend_top = 63 - std::countl_zero(dividend);
    // The quotient's lowest bit lands at kSubnormalExponent − 1 plus a shift of −2 to 2.
    const int quotient_exponent = kSubnormalExponent - 1 + quotient_width - 1 + Uniform(-2, 2);
    // Keeps the dividend's exponent, about divisor plus quotient exponent, near or above the
    // lowest normal.
    const int divisor_exponent = Uniform(kMinNormalExponent - quotient_exponent, kMaxExponent);
    const int divisor_lowest = divisor_exponent - (divisor_width - 1);
    // The lowest bits' exponents add to the dividend's lowest bit; adding dividend_top gives its
    // leading bit's exponent.
    const int dividend_exponent = divisor_lowest + (quotient_exponent - (quotient_width - 1)) + dividend_top;
    // Out-of-range dividends are thrown away and a fresh quotient pair is drawn, consuming more
    // from the engine.
    if (dividend_exponent < kMinNormalExponent || dividend_exponent > kMaxExponent) return QuotientOperands();
    // Both integers are shifted so their top bit becomes the integer bit 63.
    return {Finite(Negative(), dividend_exponent, dividend << (63 - dividend_top)),
            Finite(Negative(), divisor_exponent, divisor << (kSignificandBits - divisor_width))};
  }
  const int result = ResultExponent();
  // Second exponent first − result, so first ÷ second lands near the chosen result exponent.
  const int first = FirstExponentOf(result, -1);
  return {Finite(Negative(), first, Significand()), Finite(Negative(), first - result, Significand())};
}

// Equal operands, negations, significand neighbours, unrelated values and the same significand a
// few binades away, with specials in about one draw in twenty.
OperandGenerator::Pair OperandGenerator::ComparisonOperands() {
  const SoftExtended a = OneIn(20) ? Special() : Finite(Negative(), AnyExponent(), Significand());
  switch (Uniform(0, 4)) {
    case 0:
      return {a, a};
    case 1:
      return {a, -a};
    case 2: {  // a neighbour with the same exponent field
      // For biased exponent 0 the integer bit is cleared, otherwise set, so the neighbour keeps
      // the integer bit its exponent field calls for.
      const std::uint64_t significand = a.Significand() + (OneIn(2) ? 1 : -1);
      return {a, SoftExtended::FromFields(a.SignAndExponent(), a.BiasedExponent() == 0
                                                                   ? significand & ~kIntegerBit
                                                                   : significand | kIntegerBit)};
    }
    case 3:
      return {a, OneIn(5) ? Special() : Finite(Negative(), AnyExponent(), Significand())};
    default: {  // the same significand a few binades away
      // Zeros, subnormals and specials have no binade to move within, so an unrelated nonzero
      // value is paired instead.
      if (a.BiasedExponent() == 0 || a.IsSpecial()) return {a, NonZeroOperand()};
      // Clamped to 1 .. kExponentMask − 1 so the moved value stays normal and finite.
      const int biased = std::clamp(a.BiasedExponent() + Uniform(-3, 3), 1, SoftExtended::kExponentMask - 1);
      return {a, SoftExtended::FromFields(
                     (a.SignAndExponent() & SoftExtended::kSignBit) | static_cast<std::uint16_t>(biased),
                     a.Significand())};
    }
  }
}

SoftExtended OperandGenerator::IntegerRoundingOperand() {
  if (OneIn(50)) return Special();
  if (OneIn(3)) {
    // k + 1/2: the lowest bit at 2^−1.
    const int exponent = Uniform(-1, kSignificandBits - 2);
    return Finite(Negative(), exponent, SignificandOfWidth(exponent + 2));
  }
  // Mostly exponents from −4 to 66, where fractions meet the last integer places.
  return Finite(Negative(), OneIn(10) ? AnyExponent() : Uniform(-4, kSignificandBits + 2), Significand());
}

SoftExtended OperandGenerator::DoubleRoundingOperand() {
  if (OneIn(50)) return Special();
  // Mostly exponents from just below the smallest double subnormal to one above the largest double
  // exponent.
  const int exponent = OneIn(10)
                           ? AnyExponent()
                           : Uniform(kDoubleMinExponent - kDoubleSignificandBits - 3, kDoubleMaxExponent + 1);
  switch (Uniform(0, 3)) {
    case 0: {
      // The lowest bit at half a double's last place, normal or subnormal.
      const int kept = kDoubleSignificandBits - std::max(0, kDoubleMinExponent - exponent);
      // Beyond every double subnormal no bits are kept; the random significand below is used
      // instead.
      if (kept < 0) break;
      return Finite(Negative(), exponent, SignificandOfWidth(kept + 1));
    }
    case 1:  // around the largest double and the tie above it
      // Shifting all ones left by 10 sets the top 54 bits, the largest double's 53 and its
      // half-place bit; small random amounts are then added and taken off.
      return Finite(Negative(), kDoubleMaxExponent,
                    (~std::uint64_t{0} << (kSignificandBits - kDoubleSignificandBits - 1)) +
                        (engine_() >> Uniform(55, 63)) - (engine_() >> Uniform(52, 63)));
    default:
      break;
  }
  return Finite(Negative(), exponent, Significand());
}

// Weighted toward subnormals and zeros, infinities and NaNs, and short fractions; shifting by at
// least 12 keeps the short fraction within 52 bits.
std::uint64_t OperandGenerator::DoubleBits() {
  const std::uint64_t bits = engine_();
  switch (Uniform(0, 5)) {
    case 0:
      return bits & ~kDoubleExponentField;  // subnormal or zero
    case 1:
      return bits | kDoubleExponentField;  // infinity or NaN
    case 2:
      return (bits & ~kDoubleFractionMask) | (OneIn(2) ? 0 : bits >> Uniform(12, 63));
    default:
      return bits;
  }
}

// The float version of DoubleBits; shifting by at least 9 keeps the short fraction within 23 bits.
std::uint32_t OperandGenerator::FloatBits() {
  const auto bits = static_cast<std::uint32_t>(engine_());
  switch (Uniform(0, 5)) {
    case 0:
      return bits & ~kFloatExponentField;
    case 1:
      return bits | kFloatExponentField;
    case 2:
      return (bits & ~kFloatFractionMask) | (OneIn(2) ? 0 : bits >> Uniform(9, 31));
    default:
      return bits;
  }
}

// Every bit length from 0 to 64 is equally likely; width 0 is taken apart because shifting by 64
// is undefined.
std::uint64_t OperandGenerator::Unsigned64() {
  const int width = Uniform(0, 64);
  return width == 0 ? 0 : engine_() >> (64 - width);
}

// Halving leaves 63 bits, whose negation fits; INT64_MIN cannot arise that way, so it is returned
// one time in a hundred, after the draw above has already been consumed.
std::int64_t OperandGenerator::Integer64() {
  const std::uint64_t bits = Unsigned64();
  if (OneIn(100)) return INT64_MIN;
  return static_cast<std::int64_t>(Negative() ? 0 - (bits >> 1) : bits >> 1);
}

}  // namespace quarnel
