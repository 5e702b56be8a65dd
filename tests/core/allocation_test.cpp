// Results of up to 15 characters live in the string's inline buffer: the
// conversions allocate nothing for them. Counts every allocation of this
// test program by replacing the global operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "core/core.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace quarnel {
namespace {

template <typename Call>
long AllocationsOf(Call&& call) {
  const long before = allocations.load();
  call();
  return allocations.load() - before;
}

TEST(AllocationTest, ShortResultsAllocateNothing) {
  SetDecimalMark('.');
  for (const double value : {33.8, -0.06895, 1e300, 123456789012345.0, -4.94065e-5, 0.0}) {
    std::string text;
    EXPECT_EQ(AllocationsOf([&] { text = RenderNumber(value); }), 0) << text;
    EXPECT_LE(text.size(), 15u);
  }
  EXPECT_EQ(AllocationsOf([] { CutToFiveDecimals(ConvertUnits(UnitDirection::CelToFar, "1")); }), 0);
  EXPECT_EQ(AllocationsOf([] { InConversionRange("999999.9"); }), 0);
  EXPECT_EQ(AllocationsOf([] { InterpolateDesignStress("118", "115", "40", "100", "65"); }), 0);
}

TEST(AllocationTest, LongerResultsDoAllocate) {
  // Shows that the counter sees the string's allocations at all.
  std::string text;
  EXPECT_GT(AllocationsOf([&] { text = RenderNumber(-1.23456789012346e-308); }), 0);
  EXPECT_EQ(text.size(), 22u);
}

}  // namespace
}  // namespace quarnel
