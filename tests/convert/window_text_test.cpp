#include "convert/window_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/decimal_mark.h"

namespace quarnel::convert {
namespace {

struct Row {
  const char* name;
  std::vector<std::string_view> texts;
  Outcome outcome;
  const char* text;
};

std::ostream& operator<<(std::ostream& out, const Row& row) {
  out << row.name;
  for (const std::string_view text : row.texts) out << " '" << text << "'";
  return out;
}

class WindowTextTest : public ::testing::TestWithParam<Row> {
 protected:
  void SetUp() override { SetDecimalMark('.'); }
};

TEST_P(WindowTextTest, ShowsWhatTheWindowShows) {
  const Row& row = GetParam();
  WindowText window_text;
  const std::optional<Computation> computation = FindComputation(row.name);
  ASSERT_TRUE(computation.has_value());
  EXPECT_EQ(window_text.Compute(*computation, row.texts), row.outcome);
  EXPECT_EQ(window_text.Text(), row.text);
}

// Texts the window is known to show for these inputs.
INSTANTIATE_TEST_SUITE_P(
    Rows, WindowTextTest,
    ::testing::Values(
        Row{"bar", {"1"}, Outcome::kOk, "14.5038"}, Row{"CelBox", {"1"}, Outcome::kOk, "33.79999"},
        Row{"FAR", {"0"}, Outcome::kOk, "-17.77778"}, Row{"nmm", {"-250"}, Outcome::kOk, "-36.25944"},
        // Nineteen characters, more than a unit field takes, converted whole.
        Row{"cel", {"0000000000003.00000"}, Outcome::kOk, "37.4"},
        // The five texts in the window's order of the fields: lower
        // temperature and stress, upper temperature and stress, design
        // temperature. Any other order gives another result.
        Row{"interpolate", {"40", "118", "100", "115", "65"}, Outcome::kOk, "116.75"},
        Row{"Interpolate", {"20", "100", "100", "137.9", "50"}, Outcome::kOk, "114.212497711182"},
        // Read in the order lower stress, upper stress: the overflow of the
        // lower stress comes first.
        Row{"interpolate", {"20", "1E39", "100", "abc", "50"}, Outcome::kError, "Floating point overflow."},
        Row{"interpolate",
            {"100", "100", "100", "137.9", "50"},
            Outcome::kError,
            "Floating point division by zero."},
        Row{"interpolate",
            {"20", "100", "100", "137.9", ""},
            Outcome::kError,
            "'' is not a valid floating point value."},
        Row{"psi", {"abc"}, Outcome::kError, "'abc' is not a valid floating point value."},
        Row{"ksi", {"2E308"}, Outcome::kError, "Floating point overflow."},
        Row{"bar", {""}, Outcome::kRefused, ""}, Row{"bar", {" - "}, Outcome::kRefused, ""},
        Row{"bar", {"999999.99"}, Outcome::kRefused, ""},
        Row{"KsiBox", {"-1000000"}, Outcome::kRefused, ""}));

TEST(WindowTextSequenceTest, EachComputationStartsFromAFreshWindow) {
  SetDecimalMark('.');
  WindowText window_text;
  const Computation cel = *FindComputation("cel");
  const std::string_view one[] = {"1"};
  const std::string_view empty[] = {""};
  EXPECT_EQ(window_text.Compute(cel, one), Outcome::kOk);
  EXPECT_EQ(window_text.Compute(cel, empty), Outcome::kRefused);
  EXPECT_EQ(window_text.Text(), "");
}

TEST(FindComputationTest, NamesAUnitFieldOrTheInterpolation) {
  EXPECT_EQ(FindComputation("bar")->texts, 1u);
  EXPECT_EQ(FindComputation("NewtonBox")->field->direction, UnitDirection::NewtonToKsi);
  EXPECT_EQ(FindComputation("INTERPOLATE")->texts, 5u);
  EXPECT_FALSE(FindComputation("interpolate")->field.has_value());
  for (const char* unknown : {"", "celsius", "interpolat", "interpolatee", "bar ", "Bar\t"})
    EXPECT_FALSE(FindComputation(unknown).has_value()) << unknown;
}

}  // namespace
}  // namespace quarnel::convert
