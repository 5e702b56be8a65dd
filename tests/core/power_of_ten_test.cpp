// The power-of-ten tables hold the extended values nearest to the exact
// powers. The compiler's own reading of the decimal literals is the
// independent source: it rounds each to the nearest long double.
#include "core/power_of_ten.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

namespace quarnel {
namespace {

#if defined(QUARNEL_SOFT_EXTENDED)

TEST(PowerOfTenTablesTest, MatchTheCompilersLiterals) {
  GTEST_SKIP() << "the literals are x87 long doubles only where long double is the x87 format; "
                  "the differential test covers the software type";
}

#else

constexpr long double kSmall[] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L,
                                  1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L,
                                  1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L};
constexpr long double kMedium[] = {1e32L,  1e64L,  1e96L,  1e128L, 1e160L, 1e192L, 1e224L, 1e256L,
                                   1e288L, 1e320L, 1e352L, 1e384L, 1e416L, 1e448L, 1e480L};
constexpr long double kLarge[] = {1e512L,  1e1024L, 1e1536L, 1e2048L, 1e2560L,
                                  1e3072L, 1e3584L, 1e4096L, 1e4608L};

template <std::size_t N>
void ExpectTable(const Extended (&table)[N], const long double (&literals)[N]) {
  for (std::size_t i = 0; i < N; ++i) EXPECT_EQ(table[i], literals[i]) << "entry " << i;
}

TEST(PowerOfTenTablesTest, MatchTheCompilersLiterals) {
  ExpectTable(power_of_ten::kSmallPowers, kSmall);
  ExpectTable(power_of_ten::kMediumPowers, kMedium);
  ExpectTable(power_of_ten::kLargePowers, kLarge);
  EXPECT_EQ(power_of_ten::kCutStep, 1e-5L);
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
