// Extended in software, for processors whose `long double` is not the x87
// 80-bit format. The value is held in the x87 fields themselves:
//
//   sign (1 bit) | exponent (15 bits, bias 16383) | significand (64 bits,
//   explicit integer bit)
//
// and every operation gives the bit pattern the x87 unit gives at 64-bit
// precision, rounding to nearest with ties to even and all exceptions
// masked: one rounding of the exact result, gradual underflow to
// subnormals, ±infinity on overflow and on x ÷ 0 for x ≠ 0, and the x87
// "real indefinite" NaN (negative, significand 0xC000000000000000) for an
// invalid operation such as 0 ÷ 0, ∞ − ∞ or 0 × ∞. The fault checks
// (fault_checks.h) read overflow, division by zero and invalid operations
// from these results. NaN operands follow the x87 rules too (a NaN comes
// through quieted; of two, a quiet one before a signalling one, then the
// larger significand, then the positive sign), although the core itself
// only ever asks whether a result is a NaN.
//
// Encodings the x87 unit never produces (unnormals, pseudo-denormals,
// pseudo-infinities and pseudo-NaNs) never arise here either; they are not
// accepted as operands.
#pragma once

#include <bit>
#include <compare>
#include <cstdint>
#include <cstdlib>

namespace quarnel {

class SoftExtended {
 public:
  static constexpr int kExponentBias = 16383;
  static constexpr int kSignificandBits = 64;  // Includes the explicit integer bit.
  static constexpr std::uint16_t kSignBit = 0x8000;
  static constexpr std::uint16_t kExponentMask = 0x7FFF;  // All ones: infinity or NaN.
  static constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
  static constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;  // Set in every NaN produced.
  // The biased exponent of subnormals is 0, but they scale like exponent 1.
  static constexpr int kMinNormalExponent = 1 - kExponentBias;
  static constexpr int kMaxExponent = kExponentMask - 1 - kExponentBias;

  // +0.
  constexpr SoftExtended() = default;

  // The value with the given fields, exactly as the x87 unit stores them.
  static constexpr SoftExtended FromFields(std::uint16_t sign_and_exponent, std::uint64_t significand) {
    SoftExtended value;
    value.sign_and_exponent_ = sign_and_exponent;
    value.significand_ = significand;
    return value;
  }

  constexpr std::uint16_t SignAndExponent() const { return sign_and_exponent_; }
  constexpr std::uint64_t Significand() const { return significand_; }

  constexpr bool IsNegative() const { return (sign_and_exponent_ & kSignBit) != 0; }
  constexpr int BiasedExponent() const { return sign_and_exponent_ & kExponentMask; }
  constexpr bool IsZero() const { return BiasedExponent() == 0 && significand_ == 0; }
  constexpr bool IsSpecial() const { return BiasedExponent() == kExponentMask; }  // Infinity or NaN.
  constexpr bool IsNaN() const { return IsSpecial() && (significand_ << 1) != 0; }
  constexpr bool IsInfinite() const { return IsSpecial() && (significand_ << 1) == 0; }

  constexpr SoftExtended operator-() const { return FromFields(sign_and_exponent_ ^ kSignBit, significand_); }

  friend SoftExtended operator+(SoftExtended a, SoftExtended b);
  friend SoftExtended operator-(SoftExtended a, SoftExtended b);
  friend SoftExtended operator*(SoftExtended a, SoftExtended b);
  friend SoftExtended operator/(SoftExtended dividend, SoftExtended divisor);

  // IEEE comparison: a NaN is unordered with everything (so only != holds),
  // and +0 equals −0.
  friend constexpr std::partial_ordering operator<=>(SoftExtended a, SoftExtended b) {
    if (a.IsNaN() || b.IsNaN()) return std::partial_ordering::unordered;
    if (a.IsZero() && b.IsZero()) return std::partial_ordering::equivalent;
    if (a.IsNegative() != b.IsNegative()) {
      return a.IsNegative() ? std::partial_ordering::less : std::partial_ordering::greater;
    }
    // Same sign: the fields order the magnitudes as integers do, since a
    // subnormal's biased exponent 0 lies below every normal one.
    const std::strong_ordering magnitude = a.BiasedExponent() != b.BiasedExponent()
                                               ? a.BiasedExponent() <=> b.BiasedExponent()
                                               : a.significand_ <=> b.significand_;
    return a.IsNegative() ? 0 <=> magnitude : magnitude <=> 0;
  }
  friend constexpr bool operator==(SoftExtended a, SoftExtended b) { return (a <=> b) == 0; }

 private:
  // The x87 memory layout: significand first, then sign and exponent.
  std::uint64_t significand_ = 0;
  std::uint16_t sign_and_exponent_ = 0;
};

using Extended = SoftExtended;

// significand × 2^(exponent − 63): the value whose top set bit of
// `significand` stands for 2^exponent, normalised. For the constant tables,
// so only normal values are allowed; anything else stops the build (or the
// program, if called at run time).
constexpr Extended ExtendedFromParts(std::uint64_t significand, int exponent) {
  if (significand == 0) return Extended();
  const int leading_zeros = std::countl_zero(significand);
  const int normalized_exponent = exponent - leading_zeros;
  if (normalized_exponent < Extended::kMinNormalExponent || normalized_exponent > Extended::kMaxExponent) {
    std::abort();
  }
  return Extended::FromFields(static_cast<std::uint16_t>(normalized_exponent + Extended::kExponentBias),
                              significand << leading_zeros);
}

// Exact: every double, 32-bit float and 64-bit integer is an Extended value.
Extended WidenDouble(double value);
Extended WidenFloat(float value);
Extended WidenInteger(std::int64_t value);
Extended WidenUnsigned(std::uint64_t value);

// Rounds to the nearest double, ties to even, once: a result below the
// double range becomes a subnormal double or zero, one beyond it an
// infinity, which the fault checks turn into an overflow.
double RoundToDouble(Extended value);

// Rounds to the nearest integer, ties to even; keeps the sign of a zero
// result (−0.3 -> −0).
Extended RoundToInteger(Extended value);

// The integer value of a non-negative integral extended below 2^64.
std::uint64_t ToUnsignedInteger(Extended value);

// e with 2^e <= |value| < 2^(e+1), for a finite non-zero value.
int BinaryExponent(Extended value);

constexpr bool IsNaN(Extended value) { return value.IsNaN(); }
constexpr bool IsInfinite(Extended value) { return value.IsInfinite(); }

}  // namespace quarnel
