// Reading a field text as a number.
#include <cstdint>
#include <limits>

#include "core/errors.h"
#include "core/fault_checks.h"
#include "core/number_text.h"
#include "core/power_of_ten.h"

namespace quarnel {

namespace {

// Exponent digits are taken until the exponent reaches this; a digit after
// the one that got there is left over and makes the text invalid.
constexpr int kExponentStop = 500;

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr int DigitValue(char c) { return c - '0'; }

[[noreturn]] void RaiseConvertError(std::string_view text) {
  ClearFloatingPointStatus();
  throw EConvertError(text);
}

// The integer M formed by every digit of the integer and fraction parts, in
// extended, one digit at a time: M ← M × 10, then M ← M + digit, each
// rounded. While M stays below 2^64 it is exact, so it is gathered in an
// integer first and only the digits beyond that go through extended
// arithmetic; the result is the same bit for bit.
class DigitAccumulator {
 public:
  void Add(int digit) {
    if (!in_extended_) {
      if (exact_ <= (kExactLimit - static_cast<std::uint64_t>(digit)) / 10) {
        exact_ = exact_ * 10 + static_cast<std::uint64_t>(digit);
        return;
      }
      value_ = WidenUnsigned(exact_);
      in_extended_ = true;
    }
    if (IsInfinite(value_)) return;  // beyond the extended range: stays so
    value_ = value_ * power_of_ten::kSmallPowers[1];
    value_ = value_ + WidenInteger(digit);
  }

  Extended Value() const { return in_extended_ ? value_ : WidenUnsigned(exact_); }

 private:
  static constexpr std::uint64_t kExactLimit = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t exact_ = 0;
  Extended value_ = WidenInteger(0);
  bool in_extended_ = false;
};

}  // namespace

double ReadNumber(std::string_view text, char mark) {
  const std::size_t end = text.size();
  std::size_t i = 0;

  while (i < end && text[i] == ' ') ++i;
  bool negative = false;
  if (i < end && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }

  DigitAccumulator mantissa;
  const std::size_t mantissa_start = i;
  for (; i < end && IsDigit(text[i]); ++i) mantissa.Add(DigitValue(text[i]));
  std::int64_t fraction_digits = 0;
  if (i < end && text[i] == mark) {
    for (++i; i < end && IsDigit(text[i]); ++i, ++fraction_digits) mantissa.Add(DigitValue(text[i]));
  }
  if (i == mantissa_start) RaiseConvertError(text);  // neither integer nor fraction part

  int exponent = 0;
  if (i < end && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool negative_exponent = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
      negative_exponent = text[i] == '-';
      ++i;
    }
    while (i < end && IsDigit(text[i]) && exponent < kExponentStop) {
      exponent = exponent * 10 + DigitValue(text[i]);
      ++i;
    }
    if (negative_exponent) exponent = -exponent;
  }
  while (i < end && text[i] == ' ') ++i;
  if (i != end) RaiseConvertError(text);

  const Extended digits = mantissa.Value();
  Extended value = ScaleByPowerOfTen(digits, exponent - fraction_digits);
  if (IsInfinite(digits) || IsInfinite(value)) RaiseConvertError(text);  // beyond extended
  if (negative) value = -value;
  return CheckedToDouble(value);
}

}  // namespace quarnel
