// 128-bit unsigned arithmetic for the software Extended: a significand with
// the bits below it, the full product of two significands, the quotient of
// two. Multiplication and division use the compiler's `unsigned __int128`
// where it has one; elsewhere (or with QUARNEL_NO_INT128 defined, which the
// differential test uses to check this path on x86-64) they are built from
// 32-bit halves. Addition, subtraction and shifts work on the two halves
// directly on every compiler.
#pragma once

#include <bit>
#include <cassert>
#include <cstdint>

#if defined(__SIZEOF_INT128__) && !defined(QUARNEL_NO_INT128)
#define QUARNEL_HAS_INT128 1
#endif

namespace quarnel {

struct Unsigned128 {
  std::uint64_t high;
  std::uint64_t low;
};

constexpr bool operator==(Unsigned128 a, Unsigned128 b) { return a.high == b.high && a.low == b.low; }

constexpr bool IsZero(Unsigned128 value) { return (value.high | value.low) == 0; }

constexpr int LeadingZeros(Unsigned128 value) {
  return value.high != 0 ? std::countl_zero(value.high) : 64 + std::countl_zero(value.low);
}

// a + b; `carry` receives the bit that falls off the top.
constexpr Unsigned128 AddWithCarry(Unsigned128 a, Unsigned128 b, bool& carry) {
  const std::uint64_t low = a.low + b.low;
  const std::uint64_t low_carry = low < a.low ? 1 : 0;
  const std::uint64_t high = a.high + b.high + low_carry;
  carry = high < a.high || (high == a.high && low_carry != 0);
  return {high, low};
}

// a − b for a >= b.
constexpr Unsigned128 Subtract(Unsigned128 a, Unsigned128 b) {
  assert((a.high > b.high || (a.high == b.high && a.low >= b.low)) && "a >= b");
  const std::uint64_t borrow = a.low < b.low ? 1 : 0;
  return {a.high - b.high - borrow, a.low - b.low};
}

// value × 2^shift for shift < 128, dropping what passes the top.
constexpr Unsigned128 ShiftLeft(Unsigned128 value, int shift) {
  assert(shift >= 0 && shift < 128);
  if (shift == 0) return value;
  if (shift >= 64) return {value.low << (shift - 64), 0};
  return {(value.high << shift) | (value.low >> (64 - shift)), value.low << shift};
}

// value ÷ 2^shift with every bit shifted out OR-ed into the lowest bit (the
// sticky bit), so a later rounding above that bit still sees whether
// anything was lost. Any shift >= 0 is allowed.
constexpr Unsigned128 ShiftRightSticky(Unsigned128 value, int shift) {
  assert(shift >= 0);
  if (shift == 0) return value;
  if (shift >= 128) return {0, IsZero(value) ? 0u : 1u};
  Unsigned128 shifted;
  std::uint64_t lost;
  if (shift >= 64) {
    const int inner = shift - 64;
    shifted = {0, inner == 0 ? value.high : value.high >> inner};
    lost = value.low | (inner == 0 ? 0 : value.high << (64 - inner));
  } else {
    shifted = {value.high >> shift, (value.low >> shift) | (value.high << (64 - shift))};
    lost = value.low << (64 - shift);
  }
  if (lost != 0) shifted.low |= 1;
  return shifted;
}

// The full 128-bit product a × b.
constexpr Unsigned128 MultiplyWide(std::uint64_t a, std::uint64_t b) {
#if defined(QUARNEL_HAS_INT128)
  const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
  return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
#else
  constexpr std::uint64_t kLowHalf = 0xFFFFFFFFu;
  const std::uint64_t a_low = a & kLowHalf, a_high = a >> 32;
  const std::uint64_t b_low = b & kLowHalf, b_high = b >> 32;
  const std::uint64_t low_low = a_low * b_low;
  const std::uint64_t low_high = a_low * b_high;
  const std::uint64_t high_low = a_high * b_low;
  const std::uint64_t high_high = a_high * b_high;
  // The middle column: three 32-bit quantities, so no overflow.
  const std::uint64_t middle = (low_low >> 32) + (low_high & kLowHalf) + (high_low & kLowHalf);
  return {high_high + (low_high >> 32) + (high_low >> 32) + (middle >> 32),
          (middle << 32) | (low_low & kLowHalf)};
#endif
}

struct QuotientAndRemainder {
  std::uint64_t quotient;
  std::uint64_t remainder;
};

// dividend ÷ divisor for a divisor with its top bit set (a significand) and
// dividend.high < divisor, so the quotient fits in 64 bits.
constexpr QuotientAndRemainder DivideWide(Unsigned128 dividend, std::uint64_t divisor) {
  assert(divisor >> 63 != 0 && dividend.high < divisor && "a normalised divisor and a 64-bit quotient");
#if defined(QUARNEL_HAS_INT128)
  const unsigned __int128 wide = (static_cast<unsigned __int128>(dividend.high) << 64) | dividend.low;
  return {static_cast<std::uint64_t>(wide / divisor), static_cast<std::uint64_t>(wide % divisor)};
#else
  // Schoolbook division in base 2^32 (Knuth's algorithm D for a two-digit
  // divisor): two quotient digits, each estimated from the top digits and
  // corrected at most twice. The divisor is already normalised.
  constexpr std::uint64_t kDigitBase = std::uint64_t{1} << 32;
  constexpr std::uint64_t kDigitMask = kDigitBase - 1;
  const std::uint64_t divisor_high = divisor >> 32;
  const std::uint64_t divisor_low = divisor & kDigitMask;
  const std::uint64_t dividend_digit1 = dividend.low >> 32;
  const std::uint64_t dividend_digit0 = dividend.low & kDigitMask;

  // One quotient digit of (top × 2^32 + next) ÷ divisor, top < divisor.
  const auto quotient_digit = [&](std::uint64_t top, std::uint64_t next, std::uint64_t& remainder) {
    std::uint64_t digit = top / divisor_high;
    std::uint64_t partial = top - digit * divisor_high;
    while (digit >= kDigitBase || digit * divisor_low > ((partial << 32) | next)) {
      --digit;
      partial += divisor_high;
      if (partial >= kDigitBase) break;
    }
    remainder = ((top << 32) | next) - digit * divisor;
    return digit;
  };

  std::uint64_t middle = 0;
  const std::uint64_t quotient_high = quotient_digit(dividend.high, dividend_digit1, middle);
  std::uint64_t remainder = 0;
  const std::uint64_t quotient_low = quotient_digit(middle, dividend_digit0, remainder);
  return {(quotient_high << 32) | quotient_low, remainder};
#endif
}

}  // namespace quarnel
