// Rendering in the general format with 15 significant digits.
#include <cmath>
#include <cstdint>

#include "core/number_text.h"
#include "core/power_of_ten.h"

namespace quarnel {

namespace {

constexpr int kSignificantDigits = 15;
constexpr int kIntermediateDigits = 18;
constexpr std::uint64_t kDigitsCarry = 1'000'000'000'000'000;            // 10^15: fifteen nines plus one
constexpr std::uint64_t kIntermediateLimit = 1'000'000'000'000'000'000;  // 10^18
constexpr int kFixedFormLowest = -3;                                     // fixed form for X from -3 ...
constexpr int kFixedFormHighest = 15;                                    // ... to 15
// 19728 / 65536 = 0.301025390625 approximates log10(2) from below.
constexpr int kLog10Of2Numerator = 19728;
constexpr int kLog10Of2Shift = 16;

// A finite non-zero |value| as 0.d1d2…dk × 10^exponent, k <= 15, no
// trailing zero.
struct DecimalDigits {
  char digits[kSignificantDigits];
  int count;
  int exponent;
};

DecimalDigits GenerateDigits(double value) {
  using power_of_ten::kSmallPowers;
  // Step 1: the magnitude in extended and its binary exponent e2.
  const Extended magnitude = WidenDouble(std::fabs(value));
  const int e2 = BinaryExponent(magnitude);
  // Step 2: N estimates the decimal exponent X (N is X, X - 1, or for two
  // narrow ranges of tiny values X + 1). The shift floors negative values.
  int exponent = ((e2 * kLog10Of2Numerator) >> kLog10Of2Shift) + 1;
  // Steps 3 and 4: scale to about 18 integer digits, then round to an
  // integer (nearest, ties to even).
  Extended scaled = RoundToInteger(ScaleByPowerOfTen(magnitude, kIntermediateDigits - exponent));
  // Step 5: correct the estimate by one decimal place, each correction
  // rounded to extended; step 6: round to an integer once more.
  if (scaled >= kSmallPowers[kIntermediateDigits]) {
    scaled = scaled / kSmallPowers[1];
    ++exponent;
  } else if (scaled < kSmallPowers[kIntermediateDigits - 1]) {
    scaled = scaled * kSmallPowers[1];
    --exponent;
  }
  std::uint64_t intermediate = ToUnsignedInteger(RoundToInteger(scaled));
  // The second rounding can carry 999…9.5 up to 10^18: the same value as
  // 10^17 one decimal place higher.
  if (intermediate >= kIntermediateLimit) {
    intermediate /= 10;
    ++exponent;
  }
  // Step 7: cut to 15 digits, rounding half up on the 16th digit alone;
  // the 17th and 18th digits are not looked at.
  std::uint64_t significant = intermediate / 1000;
  if ((intermediate / 100) % 10 >= 5) ++significant;
  if (significant == kDigitsCarry) {
    significant /= 10;
    ++exponent;
  }
  // Step 8: drop trailing zeros.
  DecimalDigits result{};
  int count = kSignificantDigits;
  while (significant % 10 == 0) {
    significant /= 10;
    --count;
  }
  for (int i = count - 1; i >= 0; --i) {
    result.digits[i] = static_cast<char>('0' + significant % 10);
    significant /= 10;
  }
  result.count = count;
  result.exponent = exponent;
  return result;
}

// Appends the decimal form of a non-negative integer.
char* WriteUnsigned(char* out, int number) {
  char reversed[12];
  int length = 0;
  do {
    reversed[length++] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number != 0);
  while (length > 0) *out++ = reversed[--length];
  return out;
}

char* WriteFixedForm(char* out, const DecimalDigits& d, char mark) {
  if (d.exponent >= 1) {
    for (int i = 0; i < d.exponent; ++i) *out++ = i < d.count ? d.digits[i] : '0';
    if (d.count > d.exponent) {
      *out++ = mark;
      for (int i = d.exponent; i < d.count; ++i) *out++ = d.digits[i];
    }
    return out;
  }
  *out++ = '0';
  *out++ = mark;
  for (int i = 0; i < -d.exponent; ++i) *out++ = '0';
  for (int i = 0; i < d.count; ++i) *out++ = d.digits[i];
  return out;
}

char* WriteScientificForm(char* out, const DecimalDigits& d, char mark) {
  *out++ = d.digits[0];
  if (d.count > 1) {
    *out++ = mark;
    for (int i = 1; i < d.count; ++i) *out++ = d.digits[i];
  }
  *out++ = 'E';
  const int power = d.exponent - 1;
  if (power < 0) *out++ = '-';
  return WriteUnsigned(out, power < 0 ? -power : power);
}

}  // namespace

std::string RenderNumber(double value, char mark) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0) return "0";

  const DecimalDigits digits = GenerateDigits(value);
  char text[32];  // the longest rendering has 22 characters
  char* out = text;
  if (value < 0) *out++ = '-';
  const bool fixed = digits.exponent >= kFixedFormLowest && digits.exponent <= kFixedFormHighest;
  out = fixed ? WriteFixedForm(out, digits, mark) : WriteScientificForm(out, digits, mark);
  return std::string(text, out);
}

}  // namespace quarnel
