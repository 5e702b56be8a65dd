#include "core/key_release.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/errors.h"
#include "tests/core/expect_error.h"

namespace quarnel {
namespace {

using testing::Describe;
using testing::ErrorOf;
using enum UnitDirection;

// A paired field that remembers every text written into it.
class RecordingField final : public PairedField {
 public:
  std::string Text() const override { return writes.empty() ? std::string() : writes.back(); }
  void Write(const std::string& text) override { writes.push_back(text); }

  std::vector<std::string> writes;
};

TEST(KeyReleaseTest, WritesTheFullTextThenTheFinalText) {
  RecordingField paired;
  EXPECT_TRUE(ConvertOnKeyRelease(CelToFar, "1", paired, '.'));
  EXPECT_EQ(paired.writes, (std::vector<std::string>{"33.8", "33.79999"}));
}

// The cut reads what the field holds, not what was written into it.
TEST(KeyReleaseTest, CutsTheTextReadBackFromTheField) {
  class RewritingField final : public PairedField {
   public:
    std::string Text() const override { return "-17.7777777777778"; }
    void Write(const std::string& text) override { last = text; }
    std::string last;
  } paired;
  EXPECT_TRUE(ConvertOnKeyRelease(BarToPsi, "1", paired, '.'));
  EXPECT_EQ(paired.last, "-17.77778");
}

// The paired field is left with nothing rather than the conversion of an
// earlier text, such as "1450380" for the "100000" before a seventh key.
TEST(KeyReleaseTest, ARefusedTextEmptiesThePairedField) {
  for (const char* text : {"", " - ", "999999.99", "-999999.99", "1000000"}) {
    RecordingField paired;
    paired.Write("1450380");
    EXPECT_FALSE(ConvertOnKeyRelease(BarToPsi, text, paired, '.')) << text;
    EXPECT_EQ(paired.writes, (std::vector<std::string>{"1450380", ""})) << text;
  }
}

TEST(KeyReleaseTest, AnUnreadableTextFailsBeforeAnyWrite) {
  RecordingField paired;
  EXPECT_EQ(ErrorOf([&] { ConvertOnKeyRelease(PsiToBar, "1a", paired, '.'); }),
            Describe<EConvertError>("'1a' is not a valid floating point value"));
  EXPECT_TRUE(paired.writes.empty());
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
