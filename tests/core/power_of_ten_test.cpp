// The power-of-ten tables hold the extended values nearest to the exact
// powers. Where long double is the x87 format, the compiler's own reading of
// the decimal literals is the independent source: it rounds each to the
// nearest long double, whose fields every table entry must repeat, with the
// x87 Extended and with the software one alike.
#include "core/power_of_ten.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <cstring>

namespace quarnel {
namespace {

TEST(PowerOfTenTablesTest, ExactPowersAreExact) {
  // 10^27 = 2^27 × 5^27 and 5^27 < 2^63: every product up to it is exact.
  EXPECT_TRUE(power_of_ten::kSmallPowers[0] == WidenInteger(1));
  for (int k = 1; k <= 27; ++k) {
    EXPECT_TRUE(power_of_ten::kSmallPowers[k] == power_of_ten::kSmallPowers[k - 1] * WidenInteger(10))
        << "10^" << k;
  }
}

#if LDBL_MANT_DIG == 64

// The two fields of an x87 value: the significand with its integer bit, and
// the sign with the biased exponent.
struct X87Fields {
  std::uint64_t significand;
  std::uint16_t sign_and_exponent;
};

// A long double as the x87 unit stores it: the significand's eight bytes,
// then the sign and exponent.
X87Fields FieldsOf(long double value) {
  X87Fields fields{};
  std::memcpy(&fields.significand, &value, sizeof fields.significand);
  std::memcpy(&fields.sign_and_exponent, reinterpret_cast<const unsigned char*>(&value) + 8,
              sizeof fields.sign_and_exponent);
  return fields;
}

#if defined(QUARNEL_SOFT_EXTENDED)
X87Fields FieldsOf(SoftExtended value) { return {value.Significand(), value.SignAndExponent()}; }
#endif

void ExpectSameFields(Extended entry, long double literal, const char* table, std::size_t index) {
  const X87Fields want = FieldsOf(literal);
  const X87Fields got = FieldsOf(entry);
  EXPECT_EQ(got.significand, want.significand) << table << " entry " << index;
  EXPECT_EQ(got.sign_and_exponent, want.sign_and_exponent) << table << " entry " << index;
}

template <std::size_t N>
void ExpectTable(const Extended (&table)[N], const long double (&literals)[N], const char* name) {
  for (std::size_t i = 0; i < N; ++i) ExpectSameFields(table[i], literals[i], name, i);
}

constexpr long double kSmall[] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L,
                                  1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L,
                                  1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L};
constexpr long double kMedium[] = {1e32L,  1e64L,  1e96L,  1e128L, 1e160L, 1e192L, 1e224L, 1e256L,
                                   1e288L, 1e320L, 1e352L, 1e384L, 1e416L, 1e448L, 1e480L};
constexpr long double kLarge[] = {1e512L,  1e1024L, 1e1536L, 1e2048L, 1e2560L,
                                  1e3072L, 1e3584L, 1e4096L, 1e4608L};

TEST(PowerOfTenTablesTest, MatchTheCompilersLiterals) {
  ExpectTable(power_of_ten::kSmallPowers, kSmall, "small");
  ExpectTable(power_of_ten::kMediumPowers, kMedium, "medium");
  ExpectTable(power_of_ten::kLargePowers, kLarge, "large");
  ExpectSameFields(power_of_ten::kCutStep, 1e-5L, "cut step", 0);
}

#else

TEST(PowerOfTenTablesTest, MatchTheCompilersLiterals) {
  GTEST_SKIP() << "long double is not the x87 format on this processor, so the compiler's literals "
                  "are no reference; the software Extended's build on x86-64 compares these same "
                  "tables with them";
}

#endif

TEST(ScaleByPowerOfTenTest, EdgesOfTheRange) {
  const Extended three = WidenInteger(3);
  EXPECT_TRUE(ScaleByPowerOfTen(three, 0) == three);
  EXPECT_TRUE(ScaleByPowerOfTen(three, 1) == WidenInteger(30));
  EXPECT_TRUE(ScaleByPowerOfTen(WidenInteger(300), -2) == three);
  // 10^-5120 and below lie beneath every extended value.
  EXPECT_TRUE(ScaleByPowerOfTen(three, -5120) == WidenInteger(0));
  EXPECT_TRUE(ScaleByPowerOfTen(three, -1000000) == WidenInteger(0));
  EXPECT_FALSE(ScaleByPowerOfTen(three, -4940) == WidenInteger(0));
  EXPECT_TRUE(IsInfinite(ScaleByPowerOfTen(WidenInteger(2), 4932)));
  EXPECT_FALSE(IsInfinite(ScaleByPowerOfTen(WidenInteger(1), 4932)));
}

}  // namespace
}  // namespace quarnel
