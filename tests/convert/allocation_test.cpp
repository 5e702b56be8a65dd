// A table streams without allocating per row: once a first pass has sized
// the buffers, rows whose texts are short allocate nothing, quoted or padded.
#include <gtest/gtest.h>

#include <string>

#include "convert/table.h"
#include "tests/allocation_count.h"
#include "tests/convert/capture.h"

namespace quarnel::convert {
namespace {

TEST(AllocationTest, RowsAllocateNothingOnceTheBuffersAreSized) {
  // Results of up to 15 characters, which the core makes without allocating.
  const std::string rows =
      "# short results\n"
      "bar\t1\n"
      "cel\t1\r\n"
      "ksi\t36\n"
      "far\t37.4\n"
      "interpolate\t40\t118\t100\t115\t65\n"
      "bar\t1000000\n"
      "\"bar\"\t\"1\"\t\t\n"
      "\n";
  std::string many;
  for (int i = 0; i < 10000; ++i) many += rows;

  testing::CapturedOutput output;
  Table table(output.output(), '.');
  testing::TextInput first_pass(rows);
  table.Convert(first_pass);

  testing::TextInput input(many);
  EXPECT_EQ(quarnel::testing::AllocationsOf([&] { table.Convert(input); }), 0);
  const std::string converted =
      "# short results\n"
      "bar\t1\tok\t14.5038\n"
      "cel\t1\tok\t33.79999\r\n"
      "ksi\t36\tok\t248.21125\n"
      "far\t37.4\tok\t3\n"
      "interpolate\t40\t118\t100\t115\t65\tok\t116.75\n"
      "bar\t1000000\trefused\t\n"
      "\"bar\"\t\"1\"\t\t\tok\t14.5038\n"
      "\n";
  std::string expected;
  for (int i = 0; i < 10001; ++i) expected += converted;
  EXPECT_EQ(output.Text(), expected);
}

}  // namespace
}  // namespace quarnel::convert
