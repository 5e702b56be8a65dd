#include "core/key_release.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <set>
#include <string>

#include "core/errors.h"
#include "tests/core/expect_error.h"

namespace quarnel {
namespace {

using testing::Describe;
using testing::ErrorOf;
using enum UnitDirection;

// What a key release leaves in the paired field, with the mark ".": the
// final text, none for a text the range gate refuses, or the error.
struct Release {
  UnitDirection direction;
  const char* typed;
  std::optional<std::string> final_text;
};

std::ostream& operator<<(std::ostream& out, const Release& release) {
  return out << static_cast<int>(release.direction) << " '" << release.typed << "'";
}

class KeyReleaseTest : public ::testing::TestWithParam<Release> {};

TEST_P(KeyReleaseTest, GivesThePairedFieldsFinalText) {
  const Release& release = GetParam();
  EXPECT_EQ(ConvertOnKeyRelease(release.direction, release.typed, '.'), release.final_text);
}

INSTANTIATE_TEST_SUITE_P(
    FinalTexts, KeyReleaseTest,
    ::testing::Values(
        // The cut of the full text, not of the value: "33.8" is held just
        // below itself, "3" (2.9999999999999991 as a double) is not cut.
        Release{CelToFar, "1", "33.79999"}, Release{CelToFar, "3", "37.4"}, Release{FarToCel, "37.4", "3"},
        Release{PsiToBar, "1", "0.06894"}, Release{PsiToBar, "-1", "-0.06895"},
        Release{CelToFar, "-40", "-40"},
        // Full texts in the scientific form are read back too.
        Release{CelToFar, "-17.7778", "-4E-5"}, Release{BarToPsi, "0.000001", "1E-5"},
        Release{FarToCel, "32.00001", "0"}, Release{FarToCel, "31.99999", "-1E-5"},
        // The gate's edges, and what reads as a number: a lone ".", leading
        // spaces.
        Release{BarToPsi, "999999.9", "14503798.54962"}, Release{BarToPsi, "-999999.9", "-14503798.54962"},
        Release{CelToFar, ".", "32"}, Release{KsiToNewton, " 36", "248.21125"},
        Release{NewtonToKsi, "-250", "-36.25944"},
        // Refused in silence: no number at all, or out of range.
        Release{BarToPsi, "", std::nullopt}, Release{BarToPsi, " - ", std::nullopt},
        Release{CelToFar, "+", std::nullopt}, Release{BarToPsi, "999999.99", std::nullopt},
        Release{BarToPsi, "-999999.99", std::nullopt}, Release{PsiToBar, "1000000", std::nullopt},
        Release{FarToCel, "1E300", std::nullopt}));

TEST(KeyReleaseErrorTest, AnUnreadableTextFailsWithTheReadingsError) {
  EXPECT_EQ(ErrorOf([] { ConvertOnKeyRelease(PsiToBar, "1a", '.'); }),
            Describe<EConvertError>("'1a' is not a valid floating point value"));
  EXPECT_EQ(ErrorOf([] { ConvertOnKeyRelease(BarToPsi, "2E308", '.'); }),
            Describe<EOverflow>("Floating point overflow"));
}

// The same texts with another mark, in what is typed and what is given.
TEST(KeyReleaseMarkTest, ReadsAndWritesWithTheMarkGiven) {
  EXPECT_EQ(ConvertOnKeyRelease(CelToFar, "-17,5", ','), "0,49999");
  EXPECT_EQ(ConvertOnKeyRelease(BarToPsi, "0,000001", ','), "1E-5");
  EXPECT_EQ(ConvertOnKeyRelease(BarToPsi, "999999,99", ','), std::nullopt);
}

// Step by step, as a reader of the design follows it: gate, full text, cut.
TEST(KeyReleaseStepsTest, IsTheGateTheConversionAndTheCut) {
  for (const UnitField& field : kUnitFields) {
    for (const char* typed : {"0", "1", "-1", "0.07", "51409", "-17.5", "999999.9", "-0.00001", "1000000"}) {
      const std::optional<std::string> stepwise =
          InConversionRange(typed, '.')
              ? std::optional(CutToFiveDecimals(ConvertUnits(field.direction, typed, '.'), '.'))
              : std::nullopt;
      EXPECT_EQ(ConvertOnKeyRelease(field.direction, typed, '.'), stepwise) << field.name << " " << typed;
    }
  }
}

TEST(UnitFieldTest, PairsEachFieldWithTheOtherOfItsPair) {
  std::set<UnitDirection> directions;
  for (const UnitField& field : kUnitFields) {
    directions.insert(field.direction);
    const auto paired = FindUnitField(field.paired_name);
    ASSERT_TRUE(paired.has_value()) << field.name;
    EXPECT_EQ(paired->paired_name, field.name);
  }
  EXPECT_EQ(directions.size(), kUnitFields.size());
}

TEST(UnitFieldTest, FindsAFieldByEitherNameInAnyCase) {
  const std::pair<const char*, UnitDirection> found[] = {
      {"bar", BarToPsi},          {"Bar", BarToPsi},    {"PSI", PsiToBar},       {"CelBox", CelToFar},
      {"cel", CelToFar},          {"farbox", FarToCel}, {"Far", FarToCel},       {"nmm", NewtonToKsi},
      {"NewtonBox", NewtonToKsi}, {"KSI", KsiToNewton}, {"KsiBox", KsiToNewton},
  };
  for (const auto& [name, direction] : found) {
    const auto field = FindUnitField(name);
    ASSERT_TRUE(field.has_value()) << name;
    EXPECT_EQ(field->direction, direction) << name;
  }
  for (const char* name : {"", "ba", "bars", "Celsius", "newton", "interpolate", " bar", "b\xC3\xA1r"}) {
    EXPECT_FALSE(FindUnitField(name).has_value()) << name;
  }
}

}  // namespace
}  // namespace quarnel
