/*
 * Tests WindowText, which runs a named computation on the texts of its fields and keeps an
 * Outcome, the text the window shows, whether an input was cut, and whether an interpolation
 * extrapolated. FindComputation turns a field or button name, in any letter case, into either a
 * unit field with its direction and one text, or the interpolation with five texts. The tests
 * check the shown text for known inputs, the eight-character limit of unit fields, the decimal
 * mark, the wording of refusals and status words, and that each Compute starts from a cleared
 * state.
 */
#include "core/window_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarnel {
namespace {

// One window case: the computation's name as typed (any letter case, with or without Box), the
// texts in field order, and the expected outcome and shown text.
struct Row {
  const char* name;
  std::vector<std::string_view> texts;
  Outcome outcome;
  const char* text;
};

// Lets gtest print a failing row as its name followed by each text in quotes, rather than as raw
// bytes.
std::ostream& operator<<(std::ostream& out, const Row& row) {
  out << row.name;
  for (const std::string_view text : row.texts) out << " '" << text << "'";
  return out;
}

class WindowTextTest : public ::testing::TestWithParam<Row> {};

// Interpolation row check: 40/118 to 100/115 at 65 gives 118 + (115 − 118) × 25 ÷ 60 = 116.75.
// Equal lower and upper temperatures give a division by zero, and a refused unit text leaves the
// shown text empty.
TEST_P(WindowTextTest, ShowsWhatTheWindowShows) {
  const Row& row = GetParam();
  WindowText window_text('.');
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
        Row{"bar", {"1E6"}, Outcome::kRefused, ""}, Row{"KsiBox", {"-1000000"}, Outcome::kRefused, ""}));

// A unit field keeps eight characters of a longer text, and the window
// shows what it shows for those; the interpolation's fields keep any length.
TEST(WindowTextCutTest, ALongerTextIsReadAsTheFieldKeepsIt) {
  // One over-long input: text is what was typed, kept its first eight characters that the unit
  // field holds, and outcome and result are what those eight characters give.
  struct Cut {
    const char* name;
    std::string_view text;
    std::string_view kept;
    Outcome outcome;
    const char* result;
  };
  // Nineteen characters; the field keeps "00000000", which reads as 0 °C, so the window shows 32.
  const std::string long_zeros = "0000000000003.00000";
  // Every text here is longer than eight characters, so each row is cut and the status word is
  // "cut" whatever the outcome.
  for (const Cut& row : {
           // "999999.99" alone would be refused, but its kept "999999.9" passes the gate;
           // "12345678x" keeps "12345678", which is refused as out of range; nine characters of
           // spaces and a sign keep only spaces, which hold no number.
           Cut{"bar", "123456.789", "123456.7", Outcome::kOk, "1790591.28546"},
           Cut{"cel", "-17.777778", "-17.7777", Outcome::kOk, "0.00014"},
           Cut{"bar", "999999.99", "999999.9", Outcome::kOk, "14503798.54962"},
           Cut{"cel", long_zeros, "00000000", Outcome::kOk, "32"},
           Cut{"psi", "12345678x", "12345678", Outcome::kRefused, ""},
           Cut{"ksi", "1.0000000x", "1.000000", Outcome::kOk, "6.89475"},
           Cut{"far", "abcdefghij", "abcdefgh", Outcome::kError,
               "'abcdefgh' is not a valid floating point value."},
           Cut{"nmm", "        -", "        ", Outcome::kRefused, ""},
       }) {
    // Names the row in any failure inside the loop, since the loop has no parameter of its own.
    SCOPED_TRACE(std::string(row.name) + " '" + std::string(row.text) + "'");
    WindowText window_text('.');
    const std::string_view texts[] = {row.text};
    EXPECT_EQ(window_text.Compute(*FindComputation(row.name), texts), row.outcome);
    EXPECT_EQ(window_text.Text(), row.result);
    EXPECT_TRUE(window_text.Cut());
    EXPECT_EQ(window_text.Kept(), row.kept);
    EXPECT_EQ(StatusWord(row.outcome, window_text.Cut()), "cut");
  }

  // Exactly eight characters are not cut and are kept whole; the interpolation's long fifth text
  // is read in full and not cut either.
  WindowText window_text('.');
  const std::string_view fits[] = {"12345678"};
  EXPECT_EQ(window_text.Compute(*FindComputation("bar"), fits), Outcome::kRefused);
  EXPECT_FALSE(window_text.Cut());
  EXPECT_EQ(window_text.Kept(), "12345678");
  const std::string_view interpolation[] = {"20", "100", "100", "137.9", "50.00000000000000000000"};
  EXPECT_EQ(window_text.Compute(*FindComputation("interpolate"), interpolation), Outcome::kOk);
  EXPECT_EQ(window_text.Text(), "114.212497711182");
  EXPECT_FALSE(window_text.Cut());
}

// The mark each computation is given.
TEST(WindowTextMarkTest, ReadsAndWritesWithItsOwnMark) {
  // Each WindowText reads and writes with the mark it was built with: 1,5 °C is 1.5 × 1.8 + 32 =
  // 34.7, shown as "34,7".
  WindowText comma(',');
  const std::string_view one_and_a_half[] = {"1,5"};
  EXPECT_EQ(comma.Compute(*FindComputation("cel"), one_and_a_half), Outcome::kOk);
  EXPECT_EQ(comma.Text(), "34,7");
  const std::string_view interpolation[] = {"20", "100", "100", "137,9", "50"};
  EXPECT_EQ(comma.Compute(*FindComputation("interpolate"), interpolation), Outcome::kOk);
  EXPECT_EQ(comma.Text(), "114,212497711182");

  // The same "1,5" under a point mark is unreadable, so it becomes an error text instead of being
  // converted.
  WindowText point('.');
  EXPECT_EQ(point.Compute(*FindComputation("cel"), one_and_a_half), Outcome::kError);
  EXPECT_EQ(point.Text(), "'1,5' is not a valid floating point value.");
}

// Two wordings: blank or sign-only texts hold no number, while readable out-of-range texts are
// told the limits, written with the caller's mark.
TEST(RefusalReasonTest, SaysWhetherTheTextHoldsANumber) {
  EXPECT_EQ(RefusalReason("bar", "", '.'), "bar: '' holds no number; nothing is converted");
  EXPECT_EQ(RefusalReason("CelBox", " - ", '.'), "CelBox: ' - ' holds no number; nothing is converted");
  EXPECT_EQ(RefusalReason("bar", "1E6", '.'),
            "bar: '1E6' is not strictly between -999999.99 and 999999.99; nothing is converted");
  EXPECT_EQ(RefusalReason("psi", "-1000000", ','),
            "psi: '-1000000' is not strictly between -999999,99 and 999999,99; nothing is converted");
}

// A cut input overrides every outcome in the status word.
TEST(StatusWordTest, NamesTheOutcomeUnlessTheTextWasCut) {
  EXPECT_EQ(StatusWord(Outcome::kOk, false), "ok");
  EXPECT_EQ(StatusWord(Outcome::kError, false), "error");
  EXPECT_EQ(StatusWord(Outcome::kRefused, false), "refused");
  for (const Outcome outcome : {Outcome::kOk, Outcome::kError, Outcome::kRefused})
    EXPECT_EQ(StatusWord(outcome, true), "cut");
}

// A refusal after a success clears the shown text; the earlier "33.79999" is not left on display.
TEST(WindowTextSequenceTest, EachComputationStartsFromAFreshWindow) {
  WindowText window_text('.');
  const Computation cel = *FindComputation("cel");
  const std::string_view one[] = {"1"};
  const std::string_view empty[] = {""};
  EXPECT_EQ(window_text.Compute(cel, one), Outcome::kOk);
  EXPECT_EQ(window_text.Compute(cel, empty), Outcome::kRefused);
  EXPECT_EQ(window_text.Text(), "");
}

// Extrapolation is a note beside unchanged digits, and only on a design
// stress that was computed; each computation starts without it.
TEST(WindowTextExtrapolationTest, NotesADesignTemperatureOutsideThePoints) {
  // -500 lies below the lower point 20, giving 100 + 37.9 × (−520 ÷ 80); the note is cleared by a
  // later inside value, by an error, and by a unit conversion.
  WindowText window_text('.');
  const Computation interpolate = *FindComputation("interpolate");
  const std::string_view outside[] = {"20", "100", "100", "137.9", "-500"};
  EXPECT_EQ(window_text.Compute(interpolate, outside), Outcome::kOk);
  EXPECT_EQ(window_text.Text(), "-146.349960327148");
  EXPECT_TRUE(window_text.Extrapolated());
  const std::string_view inside[] = {"20", "100", "100", "137.9", "50"};
  EXPECT_EQ(window_text.Compute(interpolate, inside), Outcome::kOk);
  EXPECT_FALSE(window_text.Extrapolated());
  const std::string_view faulty[] = {"100", "100", "100", "137.9", "500"};
  EXPECT_EQ(window_text.Compute(interpolate, outside), Outcome::kOk);
  EXPECT_EQ(window_text.Compute(interpolate, faulty), Outcome::kError);
  EXPECT_FALSE(window_text.Extrapolated());
  const std::string_view one[] = {"1"};
  EXPECT_EQ(window_text.Compute(interpolate, outside), Outcome::kOk);
  EXPECT_EQ(window_text.Compute(*FindComputation("bar"), one), Outcome::kOk);
  EXPECT_FALSE(window_text.Extrapolated());
}

// Lookup ignores letter case but nothing else: near misses, trailing whitespace and the empty name
// find nothing; a unit field takes one text, the interpolation five and has no field.
TEST(FindComputationTest, NamesAUnitFieldOrTheInterpolation) {
  EXPECT_EQ(FindComputation("bar")->texts, 1u);
  EXPECT_EQ(FindComputation("NewtonBox")->field->direction, UnitDirection::NewtonToKsi);
  EXPECT_EQ(FindComputation("INTERPOLATE")->texts, 5u);
  EXPECT_FALSE(FindComputation("interpolate")->field.has_value());
  for (const char* unknown : {"", "celsius", "interpolat", "interpolatee", "bar ", "Bar\t"})
    EXPECT_FALSE(FindComputation(unknown).has_value()) << unknown;
}

}  // namespace
}  // namespace quarnel
