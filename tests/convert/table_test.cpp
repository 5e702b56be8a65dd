/*
 * Checks the tab-separated table conversion through Table, which reads a TextInput and writes each
 * line back with added columns into a CapturedOutput. ConvertTables builds one Table and hands it
 * each input in turn, so anything the table carries between inputs, such as the byte-order mark,
 * shows in one output text. TextInput is given a read size, so the same text is tried split at
 * many points. The tests cover line ends, lines over the longest, the byte-order mark, a header
 * line, the detail columns and placeholders for a terminal.
 */
#include "convert/table.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/convert/capture.h"

namespace quarnel::convert {
namespace {

using testing::CapturedOutput;
using testing::TextInput;

// The captured text and whether every Convert call returned true.
struct Converted {
  std::string output;
  bool all_ok;
};

// The read size for TextInput, the table's options, whether the captured output counts as a
// terminal, and the decimal mark Table is built with.
struct Options {
  std::size_t piece = std::string_view::npos;
  TableOptions table = {};
  bool terminal = false;
  char mark = '.';
};

// The inputs converted in turn by one table.
Converted ConvertTables(std::initializer_list<std::string_view> inputs, const Options& options = {}) {
  CapturedOutput output(options.terminal);
  // One table for all inputs, so later inputs see what earlier ones left, such as a byte-order
  // mark already written.
  Table table(output.output(), options.mark, options.table);
  bool all_ok = true;
  for (const std::string_view input : inputs) {
    TextInput text_input(input, options.piece);
    // Convert comes before the && so every input is converted even after one fails; the other
    // order would skip the rest once all_ok turns false.
    all_ok = table.Convert(text_input) && all_ok;
  }
  return {output.Text(), all_ok};
}

Converted ConvertTable(std::string_view input, const Options& options = {}) {
  return ConvertTables({input}, options);
}

// The reason written for a row whose first column names no field; several tests build expected
// rows from it.
const std::string kUnknownField =
    "unknown field: the first column must be bar, psi, cel, far, nmm, ksi, a window field's name or "
    "interpolate";

// Every kind of line and line end, and what comes back for it.
const std::string kRows =
    "# pressure\n"
    "bar\t1\n"
    "cel\t 37\n"
    "\n"
    "interpolate\t20\t100\t100\t137.9\t50\r\n"
    "  \t \r"
    "psi\tabc\r"
    "bar\t\n"
    "bar\t123456.789\n"
    "cel\t-17.777778\r\n"
    "celsius\t1\n"
    "cel\t 37\t\n"
    "cel\t 37\t5\t\n"
    "interpolate\t1\t2\n"
    "far\t37.4";
// Comments, blank lines and lines of only spaces and tabs come back bare; each line keeps its own
// end; a trailing empty column is allowed, so "cel\t 37\t" is ok while "cel\t 37\t5\t" counts 2
// texts; "bar\t123456.789" is 10 characters, over the field's 8, so it is cut.
const std::string kConverted =
    "# pressure\n"
    "bar\t1\tok\t14.5038\n"
    "cel\t 37\tok\t98.6\n"
    "\n"
    "interpolate\t20\t100\t100\t137.9\t50\tok\t114.212497711182\r\n"
    "  \t \r"
    "psi\tabc\terror\t'abc' is not a valid floating point value.\r"
    "bar\t\trefused\t\n"
    "bar\t123456.789\tcut\t1790591.28546\n"
    "cel\t-17.777778\tcut\t0.00014\r\n"
    "celsius\t1\tinvalid\t" +
    kUnknownField +
    "\n"
    "cel\t 37\t\tok\t98.6\n"
    "cel\t 37\t5\t\tinvalid\twrong number of columns: cel takes 1 text, the row has 2\n"
    "interpolate\t1\t2\tinvalid\twrong number of columns: interpolate takes 5 texts, the row has 2\n"
    "far\t37.4\tok\t3\n";

TEST(TableTest, WritesEachRowBackWithItsStatusAndResult) {
  const Converted converted = ConvertTable(kRows);
  EXPECT_EQ(converted.output, kConverted);
  // The table holds error, refused, cut and invalid rows, so the result is false.
  EXPECT_FALSE(converted.all_ok);
}

TEST(TableTest, AllOkOnlyWhenEveryRowIs) {
  EXPECT_TRUE(ConvertTable("# only ok rows\nbar\t1\n\nksi\t36\n").all_ok);
  // An empty input has no row to fail.
  EXPECT_TRUE(ConvertTable("").all_ok);
  EXPECT_FALSE(ConvertTable("bar\t1\nbar\t1000000\n").all_ok);
  // A cut text is not ok, whatever the window shows for the part it keeps.
  EXPECT_FALSE(ConvertTable("bar\t123456.789\n").all_ok);
}

TEST(TableTest, TheSameWhereverTheReadsEnd) {
  // Reads of 1, 2, 3, 7 and 64 bytes split tabs, "\r\n" pairs and numbers across reads.
  for (const std::size_t piece : {1, 2, 3, 7, 64}) {
    EXPECT_EQ(ConvertTable(kRows, {.piece = piece}).output, kConverted) << "reads of " << piece << " bytes";
  }
}

// A line end never counts toward the longest line: a line of 16 bytes of
// text is whole, whatever ends it.
TEST(TableTest, LinesLongerThanTheLongestAreEchoedAndInvalid) {
  const std::string long_row = "bar\t" + std::string(40, '1');
  const std::string long_comment = "# " + std::string(40, 'x');
  const std::string long_blank(40, ' ');
  // Exactly the 16-byte limit, so it is whole, while long_row at 44 bytes is over it; the long
  // comment and long blank line come back bare, not invalid.
  const std::string longest = "NewtonBox\t250.25";  // 16 bytes
  const std::string input = longest + "\r\n" + long_row + "\r" + long_comment + "\n" + long_blank +
                            "\r\n"
                            "bar\t1\n" +
                            longest + "\r" + long_row;
  const std::string expected = longest + "\tok\t36.29569\r\n" + long_row +
                               "\tinvalid\tline longer than 16 bytes\r" + long_comment + "\n" + long_blank +
                               "\r\n"
                               "bar\t1\tok\t14.5038\n" +
                               longest + "\tok\t36.29569\r" + long_row +
                               "\tinvalid\tline longer than 16 bytes\n";
  for (const std::size_t piece : {1, 5, 17, 1000}) {
    // Reads of 17 and 1000 bytes hold a whole limit-length line, 1 and 5 do not.
    const Converted converted = ConvertTable(input, {.piece = piece, .table = {.longest_line = 16}});
    EXPECT_EQ(converted.output, expected) << "reads of " << piece << " bytes";
    EXPECT_FALSE(converted.all_ok);
  }
}

// "\r", "\r\n" and "\n" each end a line, wherever the reads split them; a
// "\r" at the very end is a line end too.
TEST(TableTest, EachLineKeepsItsOwnLineEnd) {
  const std::string input = "bar\t1\rbar\t1\r\n\r\r\nbar\t1\n\n\rbar\t1\r";
  const std::string row = "bar\t1\tok\t14.5038";
  const std::string expected = row + "\r" + row + "\r\n\r\r\n" + row + "\n\n\r" + row + "\r";
  // With a limit of 4, "bar\t1" is 5 bytes, so each row is invalid while the blank lines and their
  // ends still pass.
  const std::string too_long = "bar\t1\tinvalid\tline longer than 4 bytes";
  const std::string expected_too_long =
      too_long + "\r" + too_long + "\r\n\r\r\n" + too_long + "\n\n\r" + too_long + "\r";
  // Reads of 1 and 6 bytes put a boundary between a "\r" and its "\n", so the end of a line must
  // wait for the next byte.
  for (const std::size_t piece : {1, 2, 6, 1000}) {
    EXPECT_EQ(ConvertTable(input, {.piece = piece}).output, expected) << "reads of " << piece << " bytes";
    EXPECT_EQ(ConvertTable(input, {.piece = piece, .table = {.longest_line = 4}}).output, expected_too_long)
        << "reads of " << piece << " bytes";
  }
}

TEST(TableTest, AByteOrderMarkIsReadPastAndKeptAtTheHead) {
  const std::string mark = "\xEF\xBB\xBF";
  for (const std::size_t piece : {1, 2, 1000}) {
    SCOPED_TRACE(piece);
    const Options options{.piece = piece};
    EXPECT_EQ(ConvertTable(mark + "bar\t1\n", options).output, mark + "bar\t1\tok\t14.5038\n");
    EXPECT_EQ(ConvertTable(mark + "# rows\n", options).output, mark + "# rows\n");
    // A mark with nothing after it still comes back.
    EXPECT_EQ(ConvertTable(mark, options).output, mark);
    // Once, at the head of the output: not again for a second input.
    EXPECT_EQ(ConvertTables({mark + "bar\t1\n", mark + "psi\t1\n"}, options).output,
              mark + "bar\t1\tok\t14.5038\npsi\t1\tok\t0.06894\n");
    // The second input's mark is read past and dropped, since output has already begun without
    // one.
    EXPECT_EQ(ConvertTables({"bar\t1\n", mark + "psi\t1\n"}, options).output,
              "bar\t1\tok\t14.5038\npsi\t1\tok\t0.06894\n");
    // An empty first input writes nothing, so the second input's mark still heads the output.
    EXPECT_EQ(ConvertTables({"", mark + "psi\t1\n"}, options).output, mark + "psi\t1\tok\t0.06894\n");
    // A mark later in the input, or a part of one, is data.
    EXPECT_EQ(ConvertTable("\n" + mark + "bar\t1\n", options).output,
              "\n" + mark + "bar\t1\tinvalid\t" + kUnknownField + "\n");
    // Two of the mark's three bytes are no mark: they are the first column of an invalid row.
    EXPECT_EQ(ConvertTable("\xEF\xBB", options).output, "\xEF\xBB\tinvalid\t" + kUnknownField + "\n");
  }
}

TEST(TableTest, AHeaderLineNamesTheAddedColumns) {
  const std::string mark = "\xEF\xBB\xBF";
  // Each input's first line is treated as the header.
  const Options header{.table = {.header = Header::kFirstLine}};
  EXPECT_EQ(ConvertTable("field\ttext\r\nbar\t1\r\n", header).output,
            "field\ttext\tstatus\tresult\r\nbar\t1\tok\t14.5038\r\n");
  // Each input's first line, whatever it holds; the mark before it.
  const Converted two = ConvertTables({mark + "bar\t1\nbar\t1\n", "# names\n"}, header);
  // "bar\t1" is a header here, not converted, and the mark stays ahead of it.
  EXPECT_EQ(two.output, mark + "bar\t1\tstatus\tresult\nbar\t1\tok\t14.5038\n# names\tstatus\tresult\n");
  EXPECT_TRUE(two.all_ok);
  EXPECT_EQ(ConvertTable("names", header).output, "names\tstatus\tresult\n");
  // No line, so no header names either.
  EXPECT_EQ(ConvertTable("", header).output, "");
  const std::string long_names(40, 'n');
  // A header line over the limit still gets the names, even read 3 bytes at a time.
  EXPECT_EQ(ConvertTable(long_names + "\r\nbar\t1",
                         {.piece = 3, .table = {.header = Header::kFirstLine, .longest_line = 16}})
                .output,
            long_names + "\tstatus\tresult\r\nbar\t1\tok\t14.5038\n");
  // Without the option the first line is a row like any other.
  EXPECT_EQ(ConvertTable("field\ttext\n").output, "field\ttext\tinvalid\t" + kUnknownField + "\n");
}

// With details, four columns before the status: computed, kept, reason, note.
TEST(TableTest, DetailsSayWhatEachComputationDid) {
  // Each row with the columns expected after it: computed, kept, reason and note, then status and
  // result.
  const std::pair<std::string, std::string> rows[] = {
      {"bar\t1", "ok\t\t\t\tok\t14.5038"},
      {"bar\tabc",
       "error\t\t'abc' is not a valid floating point value.\t\terror\t'abc' is not a valid floating point "
       "value."},
      {"Bar\t", "refused\t\tBar: '' holds no number; nothing is converted\t\trefused\t"},
      {"bar\t123456.789", "ok\t123456.7\t\t\tcut\t1790591.28546"},
      {"psi\t12345678x",
       "refused\t12345678\tpsi: '12345678' is not strictly between -999999.99 and 999999.99; nothing is "
       "converted\t\tcut\t"},
      {"far\tabcdefghij",
       "error\tabcdefgh\t'abcdefgh' is not a valid floating point value.\t\tcut\t'abcdefgh' is not a valid "
       "floating point value."},
      {"interpolate\t20\t100\t100\t137.9\t-500", "ok\t\t\textrapolated\tok\t-146.349960327148"},
      {"interpolate\t20\t100\t100\t137.9\t100", "ok\t\t\t\tok\t137.899993896484"},
      {"interpolate\t100\t100\t100\t137.9\t50",
       "error\t\tFloating point division by zero.\t\terror\tFloating point division by zero."},
      {"celsius\t1", "invalid\t\t" + kUnknownField + "\t\tinvalid\t" + kUnknownField},
      {"bar\t1\t2",
       "invalid\t\twrong number of columns: bar takes 1 text, the row has 2\t\tinvalid\twrong number of "
       "columns: bar takes 1 text, the row has 2"},
  };
  for (const auto& [row, added] : rows) {
    const Converted converted = ConvertTable(row + "\n", {.table = {.details = true}});
    EXPECT_EQ(converted.output, row + "\t" + added + "\n");
    // Only rows computed ok with no kept text and no reason count as ok; the extrapolated row's
    // note does not spoil it, a cut row's kept text does.
    EXPECT_EQ(converted.all_ok, added.starts_with("ok\t\t\t"));
  }
  const std::string long_row = "bar\t" + std::string(40, '1');
  EXPECT_EQ(ConvertTable(long_row + "\n", {.table = {.details = true, .longest_line = 16}}).output,
            long_row + "\tinvalid\t\tline longer than 16 bytes\t\tinvalid\tline longer than 16 bytes\n");
  // With details the header names all six added columns.
  EXPECT_EQ(ConvertTable("field\ttext\n", {.table = {.header = Header::kFirstLine, .details = true}}).output,
            "field\ttext\tcomputed\tkept\treason\tnote\tstatus\tresult\n");
}

TEST(TableTest, ATerminalSeesPlaceholdersForControls) {
  // An escape sequence, a byte that is not UTF-8, and a comment holding a terminal title sequence
  // ending in BEL.
  const std::string input = "bar\t\x1b[2J\xff\n# \x1b]0;title\x07\n";
  const std::string shown =
      "bar\t<U+001B>[2J<0xFF>\terror\t'<U+001B>[2J<0xFF>' is not a valid floating point value.\n"
      "# <U+001B>]0;title<U+0007>\n";
  // Placeholders replace these bytes in echoed rows, comments and reasons alike.
  EXPECT_EQ(ConvertTable(input, {.terminal = true}).output, shown);
  // Into a file or a pipe the bytes pass unchanged.
  EXPECT_EQ(
      ConvertTable(input).output,
      "bar\t\x1b[2J\xff\terror\t'\x1b[2J\xff' is not a valid floating point value.\n# \x1b]0;title\x07\n");
}

}  // namespace
}  // namespace quarnel::convert
