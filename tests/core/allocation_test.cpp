// Results of up to 15 characters live in the string's inline buffer: the
// conversions allocate nothing for them.
#include <gtest/gtest.h>

#include "core/core.h"
#include "tests/allocation_count.h"

namespace quarnel {
namespace {

using testing::AllocationsOf;

TEST(AllocationTest, ShortResultsAllocateNothing) {
  for (const double value : {33.8, -0.06895, 1e300, 123456789012345.0, -4.94065e-5, 0.0}) {
    std::string text;
    EXPECT_EQ(AllocationsOf([&] { text = RenderNumber(value, '.'); }), 0) << text;
    EXPECT_LE(text.size(), 15u);
  }
  EXPECT_EQ(AllocationsOf([] { CutToFiveDecimals(ConvertUnits(UnitDirection::CelToFar, "1", '.'), '.'); }),
            0);
  EXPECT_EQ(AllocationsOf([] { InConversionRange("999999.9", '.'); }), 0);
  EXPECT_EQ(AllocationsOf([] { InterpolateDesignStress({"118", "115", "40", "100", "65"}, '.'); }), 0);
}

TEST(AllocationTest, LongerResultsDoAllocate) {
  // Shows that the counter sees the string's allocations at all.
  std::string text;
  EXPECT_GT(AllocationsOf([&] { text = RenderNumber(-1.23456789012346e-308, '.'); }), 0);
  EXPECT_EQ(text.size(), 22u);
}

}  // namespace
}  // namespace quarnel
