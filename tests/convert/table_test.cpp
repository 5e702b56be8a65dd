#include "convert/table.h"

#include <gtest/gtest.h>

#include <string>

#include "core/decimal_mark.h"
#include "tests/convert/capture.h"

namespace quarnel::convert {
namespace {

using testing::CapturedOutput;
using testing::TextInput;

struct Converted {
  std::string output;
  bool all_ok;
};

Converted ConvertTable(std::string_view input, std::size_t piece = std::string_view::npos,
                       std::size_t longest_line = kLongestLine, bool terminal = false) {
  SetDecimalMark('.');
  CapturedOutput output(terminal);
  Table table(output.output(), longest_line);
  TextInput text_input(input, piece);
  const bool all_ok = table.Convert(text_input);
  return {output.Text(), all_ok};
}

const std::string kUnknownField =
    "unknown field: the first column must be bar, psi, cel, far, nmm, ksi, a window field's name or "
    "interpolate";

// Every kind of line, and what comes back for it.
const std::string kRows =
    "# pressure\n"
    "bar\t1\n"
    "cel\t 37\n"
    "\n"
    "interpolate\t20\t100\t100\t137.9\t50\r\n"
    "  \t \n"
    "psi\tabc\n"
    "bar\t\n"
    "celsius\t1\n"
    "cel\t 37\t\n"
    "interpolate\t1\t2\n"
    "far\t37.4";
const std::string kConverted =
    "# pressure\n"
    "bar\t1\tok\t14.5038\n"
    "cel\t 37\tok\t98.6\n"
    "\n"
    "interpolate\t20\t100\t100\t137.9\t50\tok\t114.212497711182\r\n"
    "  \t \n"
    "psi\tabc\terror\t'abc' is not a valid floating point value.\n"
    "bar\t\trefused\t\n"
    "celsius\t1\tinvalid\t" +
    kUnknownField +
    "\n"
    "cel\t 37\t\tinvalid\twrong number of columns: cel takes 1 text, the row has 2\n"
    "interpolate\t1\t2\tinvalid\twrong number of columns: interpolate takes 5 texts, the row has 2\n"
    "far\t37.4\tok\t3\n";

TEST(TableTest, WritesEachRowBackWithItsStatusAndResult) {
  const Converted converted = ConvertTable(kRows);
  EXPECT_EQ(converted.output, kConverted);
  EXPECT_FALSE(converted.all_ok);
}

TEST(TableTest, AllOkOnlyWhenEveryRowIs) {
  EXPECT_TRUE(ConvertTable("# only ok rows\nbar\t1\n\nksi\t36\n").all_ok);
  EXPECT_TRUE(ConvertTable("").all_ok);
  EXPECT_FALSE(ConvertTable("bar\t1\nbar\t1000000\n").all_ok);
}

TEST(TableTest, TheSameWhereverTheReadsEnd) {
  for (const std::size_t piece : {1, 2, 3, 7, 64}) {
    EXPECT_EQ(ConvertTable(kRows, piece).output, kConverted) << "reads of " << piece << " bytes";
  }
}

// With a longest line of 16 bytes, rows beyond it are echoed in pieces and
// found invalid; comments and blank lines pass as they are.
TEST(TableTest, LinesLongerThanTheLongestAreEchoedAndInvalid) {
  const std::string long_row = "bar\t" + std::string(40, '1');
  const std::string long_comment = "# " + std::string(40, 'x');
  const std::string long_blank(40, ' ');
  const std::string input = "cel\t000000000001\n" + long_row + "\r\n" + long_comment + "\n" + long_blank +
                            "\n"
                            "bar\t1\n" +
                            long_row;
  const std::string expected = "cel\t000000000001\tok\t33.79999\n" + long_row +
                               "\tinvalid\tline longer than 16 bytes\r\n" + long_comment + "\n" + long_blank +
                               "\n"
                               "bar\t1\tok\t14.5038\n" +
                               long_row + "\tinvalid\tline longer than 16 bytes\n";
  for (const std::size_t piece : {1, 5, 1000}) {
    const Converted converted = ConvertTable(input, piece, 16);
    EXPECT_EQ(converted.output, expected) << "reads of " << piece << " bytes";
    EXPECT_FALSE(converted.all_ok);
  }
}

TEST(TableTest, ACarriageReturnInsideALongLineStaysData) {
  const std::string hashes(20, '#');
  const std::string line = hashes + "\r" + hashes;
  for (const std::size_t piece : {1, 21, 1000}) {
    EXPECT_EQ(ConvertTable(line + "\r", piece, 16).output, line + "\r\n") << "reads of " << piece << " bytes";
    EXPECT_EQ(ConvertTable(line + "\r\n", piece, 16).output, line + "\r\n")
        << "reads of " << piece << " bytes";
  }
}

TEST(TableTest, ATerminalSeesPlaceholdersForControls) {
  const std::string input = "bar\t\x1b[2J\n# \x1b]0;title\x07\n";
  const std::string shown =
      "bar\t<U+001B>[2J\terror\t'<U+001B>[2J' is not a valid floating point value.\n"
      "# <U+001B>]0;title<U+0007>\n";
  EXPECT_EQ(ConvertTable(input, std::string_view::npos, kLongestLine, /*terminal=*/true).output, shown);
  // Into a file or a pipe the bytes pass unchanged.
  EXPECT_EQ(ConvertTable(input).output,
            "bar\t\x1b[2J\terror\t'\x1b[2J' is not a valid floating point value.\n# \x1b]0;title\x07\n");
}

}  // namespace
}  // namespace quarnel::convert
