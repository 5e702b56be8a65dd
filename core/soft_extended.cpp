#include "core/soft_extended.h"

#include <bit>
#include <cassert>
#include <utility>

#include "core/unsigned_128.h"

namespace quarnel {

namespace {

// The place of a 64-bit significand's top bit, the integer bit.
constexpr int kTopBit = SoftExtended::kSignificandBits - 1;

// The x87 default NaN, "real indefinite", the result of an invalid operation.
constexpr std::uint64_t kIndefiniteSignificand = SoftExtended::kIntegerBit | SoftExtended::kQuietBit;
// The bits below the rounding point of a 64-bit significand, as the low half
// of an Unsigned128: exactly half a unit in the last place.
constexpr std::uint64_t kHalfUnit = std::uint64_t{1} << kTopBit;

// Binary64 fields.
constexpr int kDoubleFractionBits = 52;  // Excludes the hidden bit.
constexpr int kDoubleExponentBias = 1023;
constexpr int kDoubleMinExponent = 1 - kDoubleExponentBias;  // Of the smallest normal double.
constexpr int kDoubleMaxExponent = kDoubleExponentBias;
constexpr std::uint64_t kDoubleSignBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kDoubleExponentField = 0x7FF;  // All ones: infinity or NaN.
constexpr std::uint64_t kDoubleFractionMask = (std::uint64_t{1} << kDoubleFractionBits) - 1;
constexpr std::uint64_t kDoubleInfinity = kDoubleExponentField << kDoubleFractionBits;
constexpr std::uint64_t kDoubleQuietBit = std::uint64_t{1} << (kDoubleFractionBits - 1);
// A 64-bit significand keeps its top 53 bits in a double.
constexpr int kDoubleDroppedBits = SoftExtended::kSignificandBits - (kDoubleFractionBits + 1);

// A finite non-zero value as significand × 2^(exponent − 63), the
// significand's top bit set (subnormals normalised).
struct Unpacked {
  bool negative;
  int exponent;
  std::uint64_t significand;
};

Unpacked Unpack(SoftExtended value) {
  const int leading_zeros = std::countl_zero(value.Significand());
  // A subnormal scales like the smallest normal exponent.
  const int biased = value.BiasedExponent() == 0 ? 1 : value.BiasedExponent();
  return {value.IsNegative(), biased - SoftExtended::kExponentBias - leading_zeros,
          value.Significand() << leading_zeros};
}

constexpr std::uint16_t SignField(bool negative) { return negative ? SoftExtended::kSignBit : 0; }

SoftExtended Zero(bool negative) { return SoftExtended::FromFields(SignField(negative), 0); }

SoftExtended Infinity(bool negative) {
  return SoftExtended::FromFields(SignField(negative) | SoftExtended::kExponentMask,
                                  SoftExtended::kIntegerBit);
}

SoftExtended Indefinite() {
  return SoftExtended::FromFields(SoftExtended::kSignBit | SoftExtended::kExponentMask,
                                  kIndefiniteSignificand);
}

SoftExtended Quieted(SoftExtended nan) {
  return SoftExtended::FromFields(nan.SignAndExponent(), nan.Significand() | SoftExtended::kQuietBit);
}

// The result of an operation with at least one NaN operand, quieted, by
// the x87 rules: a single NaN comes through; of a quiet and a signalling
// NaN the quiet one; of two of a kind the one with the larger significand,
// and on a tie the positive one.
SoftExtended PropagateNaN(SoftExtended a, SoftExtended b) {
  if (!a.IsNaN()) return Quieted(b);
  if (!b.IsNaN()) return Quieted(a);
  const bool a_quiet = (a.Significand() & SoftExtended::kQuietBit) != 0;
  const bool b_quiet = (b.Significand() & SoftExtended::kQuietBit) != 0;
  if (a_quiet != b_quiet) return a_quiet ? a : b;
  if (a.Significand() != b.Significand()) return Quieted(a.Significand() > b.Significand() ? a : b);
  return Quieted(a.IsNegative() ? b : a);
}

// Packs a value already exact in 64 bits: the normalised significand and its
// exponent lie in the normal range.
SoftExtended PackExact(bool negative, int exponent, std::uint64_t significand) {
  return SoftExtended::FromFields(
      SignField(negative) | static_cast<std::uint16_t>(exponent + SoftExtended::kExponentBias), significand);
}

// The one rounding of every arithmetic operation: (wide.high + wide.low /
// 2^64) × 2^(exponent − 63), wide.high's top bit set, to the nearest
// Extended with ties to even. Below the normal range the value is first
// shifted to the subnormals' fixed scale, so it is rounded once, at the
// subnormal's last place (gradual underflow); beyond the range it becomes
// an infinity.
SoftExtended RoundAndPack(bool negative, int exponent, Unsigned128 wide) {
  int biased = exponent + SoftExtended::kExponentBias;
  if (biased < 1) {
    wide = ShiftRightSticky(wide, 1 - biased);
    biased = 0;
  }
  std::uint64_t significand = wide.high;
  // Round to nearest, ties to even, at the significand's last bit.
  if (wide.low > kHalfUnit || (wide.low == kHalfUnit && (significand & 1) != 0)) {
    ++significand;
    if (significand == 0) {  // Carried out of the top: 2^64 is 2^63 one binade up.
      significand = SoftExtended::kIntegerBit;
      ++biased;
    }
  }
  if (biased == 0 && (significand & SoftExtended::kIntegerBit) != 0) biased = 1;  // Rounded up to normal.
  if (biased >= SoftExtended::kExponentMask) return Infinity(negative);
  return SoftExtended::FromFields(SignField(negative) | static_cast<std::uint16_t>(biased), significand);
}

// significand ÷ 2^shift rounded to nearest, ties to even, for shift >= 1.
std::uint64_t ShiftRightRounded(std::uint64_t significand, int shift) {
  if (shift > SoftExtended::kSignificandBits) return 0;  // Below half of the last place.
  const Unsigned128 wide = ShiftRightSticky({significand, 0}, shift);
  const bool round_up = wide.low > kHalfUnit || (wide.low == kHalfUnit && (wide.high & 1) != 0);
  return wide.high + (round_up ? 1 : 0);
}

// |a| + |b| (same_sign) or |a| − |b|, with |a| >= |b|, both finite non-zero.
SoftExtended AddMagnitudes(Unpacked a, Unpacked b, bool same_sign) {
  const Unsigned128 larger{a.significand, 0};
  // The bits of b beyond 128 go into the sticky bit. They only matter when
  // the exponents differ by two or more, and then the result loses at most
  // one leading bit, so the rounding point stays far above the sticky bit.
  const Unsigned128 smaller = ShiftRightSticky({b.significand, 0}, a.exponent - b.exponent);
  if (same_sign) {
    bool carry = false;
    Unsigned128 sum = AddWithCarry(larger, smaller, carry);
    int exponent = a.exponent;
    if (carry) {
      sum = ShiftRightSticky(sum, 1);
      sum.high |= SoftExtended::kIntegerBit;
      ++exponent;
    }
    return RoundAndPack(a.negative, exponent, sum);
  }
  const Unsigned128 difference = Subtract(larger, smaller);
  // Exact cancellation gives +0 when rounding to nearest.
  if (IsZero(difference)) return Zero(false);
  const int leading_zeros = LeadingZeros(difference);
  return RoundAndPack(a.negative, a.exponent - leading_zeros, ShiftLeft(difference, leading_zeros));
}

// The magnitude ordering of two finite non-zero unpacked values.
bool MagnitudeBelow(const Unpacked& a, const Unpacked& b) {
  return a.exponent != b.exponent ? a.exponent < b.exponent : a.significand < b.significand;
}

SoftExtended Add(SoftExtended a, SoftExtended b) {
  if (a.IsSpecial() || b.IsSpecial()) {
    if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
    if (a.IsInfinite() && b.IsInfinite() && a.IsNegative() != b.IsNegative()) return Indefinite();
    return a.IsInfinite() ? a : b;
  }
  if (a.IsZero()) {
    // (−0) + (−0) is −0; a sum of zeros of opposite signs is +0.
    if (b.IsZero()) return Zero(a.IsNegative() && b.IsNegative());
    return b;
  }
  if (b.IsZero()) return a;
  Unpacked x = Unpack(a);
  Unpacked y = Unpack(b);
  if (MagnitudeBelow(x, y)) std::swap(x, y);
  return AddMagnitudes(x, y, x.negative == y.negative);
}

}  // namespace

SoftExtended operator+(SoftExtended a, SoftExtended b) { return Add(a, b); }

SoftExtended operator-(SoftExtended a, SoftExtended b) {
  // A NaN subtrahend comes through with its own sign, as on x87.
  if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
  return Add(a, -b);
}

SoftExtended operator*(SoftExtended a, SoftExtended b) {
  const bool negative = a.IsNegative() != b.IsNegative();
  if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
  if (a.IsInfinite() || b.IsInfinite()) {
    if (a.IsZero() || b.IsZero()) return Indefinite();  // 0 × ∞
    return Infinity(negative);
  }
  if (a.IsZero() || b.IsZero()) return Zero(negative);
  const Unpacked x = Unpack(a);
  const Unpacked y = Unpack(b);
  // The product of two significands in [2^63, 2^64) lies in [2^126, 2^128):
  // its top bit is bit 127 or bit 126.
  const Unsigned128 product = MultiplyWide(x.significand, y.significand);
  const int exponent = x.exponent + y.exponent;
  if ((product.high & SoftExtended::kIntegerBit) != 0) return RoundAndPack(negative, exponent + 1, product);
  return RoundAndPack(negative, exponent, ShiftLeft(product, 1));
}

SoftExtended operator/(SoftExtended dividend, SoftExtended divisor) {
  const bool negative = dividend.IsNegative() != divisor.IsNegative();
  if (dividend.IsNaN() || divisor.IsNaN()) return PropagateNaN(dividend, divisor);
  if (dividend.IsInfinite()) return divisor.IsInfinite() ? Indefinite() : Infinity(negative);
  if (divisor.IsInfinite()) return Zero(negative);
  if (divisor.IsZero()) return dividend.IsZero() ? Indefinite() : Infinity(negative);
  if (dividend.IsZero()) return Zero(negative);
  const Unpacked x = Unpack(dividend);
  const Unpacked y = Unpack(divisor);
  // Scale the dividend so the quotient of the significands lies in
  // [2^63, 2^64): by 2^63 when x >= y (ratio in [1, 2)), by 2^64 otherwise.
  int exponent = x.exponent - y.exponent;
  Unsigned128 numerator{x.significand, 0};
  if (x.significand >= y.significand) {
    numerator = {x.significand >> 1, x.significand << kTopBit};
  } else {
    --exponent;
  }
  const QuotientAndRemainder upper = DivideWide(numerator, y.significand);
  // Another 64 quotient bits for the rounding, in case the result is
  // subnormal and rounds further up; the final remainder is the sticky bit.
  const QuotientAndRemainder lower = DivideWide({upper.remainder, 0}, y.significand);
  const Unsigned128 quotient{upper.quotient, lower.quotient | (lower.remainder != 0 ? 1u : 0u)};
  return RoundAndPack(negative, exponent, quotient);
}

Extended WidenDouble(double value) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
  const bool negative = (bits & kDoubleSignBit) != 0;
  const std::uint64_t exponent_field = (bits >> kDoubleFractionBits) & kDoubleExponentField;
  const std::uint64_t fraction = bits & kDoubleFractionMask;
  if (exponent_field == kDoubleExponentField) {
    if (fraction == 0) return Infinity(negative);
    // A NaN keeps its payload at the top of the significand and is quieted.
    return Quieted(SoftExtended::FromFields(SignField(negative) | SoftExtended::kExponentMask,
                                            SoftExtended::kIntegerBit | (fraction << kDoubleDroppedBits)));
  }
  if (exponent_field == 0) {
    if (fraction == 0) return Zero(negative);
    // A subnormal double is fraction × 2^(kDoubleMinExponent − 52).
    const int leading_zeros = std::countl_zero(fraction);
    return PackExact(negative, kDoubleMinExponent - kDoubleFractionBits + kTopBit - leading_zeros,
                     fraction << leading_zeros);
  }
  return PackExact(negative, static_cast<int>(exponent_field) - kDoubleExponentBias,
                   SoftExtended::kIntegerBit | (fraction << kDoubleDroppedBits));
}

// A float widens exactly to a double (a NaN keeps its payload and is
// quieted on the way, as the x87 load does), and a double exactly to extended.
Extended WidenFloat(float value) { return WidenDouble(static_cast<double>(value)); }

Extended WidenUnsigned(std::uint64_t value) {
  if (value == 0) return Zero(false);
  const int leading_zeros = std::countl_zero(value);
  return PackExact(false, kTopBit - leading_zeros, value << leading_zeros);
}

Extended WidenInteger(std::int64_t value) {
  // The magnitude in unsigned arithmetic, so that −2^63 has one too.
  const auto bits = static_cast<std::uint64_t>(value);
  const std::uint64_t magnitude = value < 0 ? 0 - bits : bits;
  const Extended widened = WidenUnsigned(magnitude);
  return value < 0 ? -widened : widened;
}

double RoundToDouble(Extended value) {
  const std::uint64_t sign = value.IsNegative() ? kDoubleSignBit : 0;
  if (value.IsSpecial()) {
    if (value.IsInfinite()) return std::bit_cast<double>(sign | kDoubleInfinity);
    // A NaN keeps the top of its payload and is quieted.
    const std::uint64_t payload = (value.Significand() & ~SoftExtended::kIntegerBit) >> kDoubleDroppedBits;
    return std::bit_cast<double>(sign | kDoubleInfinity | kDoubleQuietBit | payload);
  }
  if (value.IsZero()) return std::bit_cast<double>(sign);
  const Unpacked x = Unpack(value);
  if (x.exponent > kDoubleMaxExponent) return std::bit_cast<double>(sign | kDoubleInfinity);
  // The one rounding: to 53 bits in the normal range, to fewer below it so a
  // subnormal double is rounded once, at its own last place.
  const bool normal = x.exponent >= kDoubleMinExponent;
  const int shift = kDoubleDroppedBits + (normal ? 0 : kDoubleMinExponent - x.exponent);
  const std::uint64_t mantissa = ShiftRightRounded(x.significand, shift);
  // The mantissa still carries the hidden bit, which adds one to the
  // exponent field; a carry out of the rounding moves into the exponent
  // field the same way, up to infinity at the top and from the largest
  // subnormal to the smallest normal at the bottom.
  const std::uint64_t exponent_base =
      normal ? static_cast<std::uint64_t>(x.exponent + kDoubleExponentBias - 1) << kDoubleFractionBits : 0;
  return std::bit_cast<double>(sign | (exponent_base + mantissa));
}

Extended RoundToInteger(Extended value) {
  if (value.IsNaN()) return Quieted(value);
  if (value.IsInfinite() || value.IsZero()) return value;
  const Unpacked x = Unpack(value);
  // From 2^63 up every value is an integer already.
  if (x.exponent >= SoftExtended::kSignificandBits - 1) return value;
  // Below 1/2 every value rounds to a zero of its own sign.
  if (x.exponent < -1) return Zero(x.negative);
  // Round to nearest, ties to even, at the units bit.
  const std::uint64_t integer =
      ShiftRightRounded(x.significand, SoftExtended::kSignificandBits - 1 - x.exponent);
  if (integer == 0) return Zero(x.negative);
  const Extended magnitude = WidenUnsigned(integer);
  return x.negative ? -magnitude : magnitude;
}

std::uint64_t ToUnsignedInteger(Extended value) {
  assert(!(value < Extended()) && RoundToInteger(value) == value &&
         value < ExtendedFromParts(SoftExtended::kIntegerBit, 64) && "a non-negative integer below 2^64");
  if (value.IsZero()) return 0;
  const Unpacked x = Unpack(value);
  if (x.exponent < 0) return 0;
  return x.significand >> (SoftExtended::kSignificandBits - 1 - x.exponent);
}

int BinaryExponent(Extended value) {
  assert(!value.IsSpecial() && !value.IsZero() && "a finite non-zero value");
  return Unpack(value).exponent;
}

}  // namespace quarnel
