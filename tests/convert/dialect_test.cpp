// Tables as spreadsheets export them: tab-separated text padded to the
// widest row and with quoted text cells, comma- and semicolon-separated
// text with quotes as RFC 4180 has them; each comes back in its own dialect.
#include <gtest/gtest.h>

#include <string>

#include "convert/table.h"
#include "tests/convert/capture.h"

namespace quarnel::convert {
namespace {

using testing::CapturedOutput;
using testing::TextInput;

// One table: its text in, the text expected out, the separator and decimal mark given, and what
// Convert should return.
struct DialectCase {
  std::string_view what;
  char separator;
  char mark;
  std::string input;
  std::string output;
  // Convert's return: false when any row is refused, an error or invalid; comment lines and empty
  // rows do not make it false.
  bool all_ok;
};

// The expected outputs show the rules: each row's line end, "\n", "\r\n" or "\r", is kept; status
// and result are added in the row's own separator and quoted, inner quotes doubled, when they hold
// the separator, a quote or a line end; empty columns at a row's end are padding, but a text after
// them makes the row invalid; a quote opens a quoted text only at a column's start, and one never
// closed runs to the input's end; a row that looks split by another separator is invalid with a
// hint naming the option to give.
const DialectCase kCases[] = {
    // Calc pads every row with tabs up to its widest row, here the interpolation's.
    {"tab, padded to the widest row", '\t', '.',
     "bar\t1\t\t\t\t\n"
     "interpolate\t20\t100\t100\t137.9\t50\n"
     "\t\t\t\t\t\n"
     "cel\t\t\t\t\t\n",
     "bar\t1\t\t\t\t\tok\t14.5038\n"
     "interpolate\t20\t100\t100\t137.9\t50\tok\t114.212497711182\n"
     "\t\t\t\t\t\n"
     "cel\t\t\t\t\t\trefused\t\n",
     false},
    {"tab, padding after an interpolation's empty text", '\t', '.', "interpolate\t20\t100\t100\t137.9\t\t\n",
     "interpolate\t20\t100\t100\t137.9\t\t\terror\t'' is not a valid floating point value.\n", false},
    {"tab, a text in the padding", '\t', '.', "bar\t1\t\t5\t\n",
     "bar\t1\t\t5\t\tinvalid\twrong number of columns: bar takes 1 text, the row has 3\n", false},
    {"tab, every text cell quoted", '\t', '.', "\"bar\"\t\"1\"\t\t\t\t\r\n\"# pressure\"\t\t\r\n",
     "\"bar\"\t\"1\"\t\t\t\t\tok\t14.5038\r\n\"# pressure\"\t\t\r\n", true},
    {"tab, a tab and a quote in quotes", '\t', '.', "cel\t\"1\t\"\"5\"\"\"\n",
     "cel\t\"1\t\"\"5\"\"\"\terror\t\"'1\t\"\"5\"\"' is not a valid floating point value.\"\n", false},
    {"tab, a quote inside a column is text", '\t', '.', "bar\t1\"5\n",
     "bar\t1\"5\terror\t\"'1\"\"5' is not a valid floating point value.\"\n", false},
    {"comma", ',', '.', "bar,1\nksi,36,,,,\n", "bar,1,ok,14.5038\nksi,36,,,,,ok,248.21125\n", true},
    {"comma, texts and results holding commas are quoted", ',', '.', "bar,\"1,5\"\ncel,1,5\nbar,1000000\n",
     "bar,\"1,5\",error,\"'1,5' is not a valid floating point value.\"\n"
     "cel,1,5,invalid,\"wrong number of columns: cel takes 1 text, the row has 2\"\n"
     "bar,1000000,refused,\n",
     false},
    {"comma with a decimal comma", ',', ',', "\"cel\",\"1,5\"\ninterpolate,20,100,100,\"137,9\",50\n",
     "\"cel\",\"1,5\",ok,\"34,7\"\ninterpolate,20,100,100,\"137,9\",50,ok,\"114,212497711182\"\n", true},
    {"semicolon, as a German office exports", ';', ',',
     "\xEF\xBB\xBF\"cel\";\"1,5\";;;;\r\n\"interpolate\";20;100;100;137,9;50\r\nfar;\"1;5\"\r\n",
     "\xEF\xBB\xBF\"cel\";\"1,5\";;;;;ok;34,7\r\n\"interpolate\";20;100;100;137,9;50;ok;114,212497711182\r\n"
     "far;\"1;5\";error;\"'1;5' is not a valid floating point value.\"\r\n",
     false},
    {"line ends in quotes belong to the text", ',', '.', "\"cel\",\"1\r\n2\"\r\nbar,1\r\n",
     "\"cel\",\"1\r\n2\",error,\"'1\r\n2' is not a valid floating point value.\"\r\nbar,1,ok,14.5038\r\n",
     false},
    {"a line end in the quotes of an interpolation's text", '\t', '.',
     "interpolate\t\"20\r\"\t100\t100\t137.9\t50\r",
     "interpolate\t\"20\r\"\t100\t100\t137.9\t50\terror\t\"'20\r' is not a valid floating point value.\"\r",
     false},
    {"quotes in a comment are text", ',', '.', "# a,\"b\nbar,1\n\"# c\nd\",\n",
     "# a,\"b\nbar,1,ok,14.5038\n\"# c\nd\",\n", true},
    {"text after a closing quote", '\t', '.', "bar\t\"1\"5\n",
     "bar\t\"1\"5\tinvalid\tcolumn 2 goes on after its closing quote\n", false},
    {"a quote not closed at the end of the input", ',', '.', "bar,1\nbar,\"1\n",
     "bar,1,ok,14.5038\nbar,\"1\n,invalid,the quote that opens column 2 is not closed\n", false},
    {"comma rows read with tabs", '\t', '.', "bar,1\n\"cel\",\"1\"\n",
     "bar,1\tinvalid\tunknown field: the row holds ',' between its columns: give --separator=comma\n"
     "\"cel\",\"1\"\tinvalid\tcolumn 1 goes on after its closing quote: the row holds ',' between its "
     "columns: give --separator=comma\n",
     false},
    {"semicolon rows read with commas", ',', ',', "interpolate;20;100;100;137,9;50\n",
     "interpolate;20;100;100;137,9;50,invalid,unknown field: the row holds ';' between its columns: give "
     "--separator=semicolon\n",
     false},
    {"tab rows read with semicolons", ';', '.', "bar\t1\t\t\n",
     "bar\t1\t\t;invalid;unknown field: the row holds tabs between its columns: give --separator=tab\n",
     false},
};

// A new output and Table for each call, so no case sees another's state; the returned text is
// everything written, after a flush.
std::string Convert(const DialectCase& test, std::size_t piece, const TableOptions& options) {
  CapturedOutput output;
  Table table(output.output(), test.mark, options);
  TextInput input(test.input, piece);
  EXPECT_EQ(table.Convert(input), test.all_ok);
  return output.Text();
}

TEST(DialectTest, EachDialectComesBackInItself) {
  for (const DialectCase& test : kCases) {
    // Reads of 1, 2 and 5 bytes split rows, quotes and "\r\n" at every place; the output must not
    // change with the size.
    for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{5}, std::string::npos}) {
      SCOPED_TRACE(std::string(test.what) + ", reads of " + std::to_string(piece) + " bytes");
      EXPECT_EQ(Convert(test, piece, {.separator = test.separator}), test.output);
    }
  }
}

// A quoted row longer than the longest line, its line ends in quotes
// included, is echoed and invalid; the row after it is read as usual.
TEST(DialectTest, ALongQuotedRowIsOneInvalidRow) {
  // With a longest line of 16 bytes, the quoted row, line ends inside its quotes counted, is
  // longer, so it is echoed whole and invalid, and reading goes on after its closing quote and
  // line end.
  const DialectCase test{"long",
                         ',',
                         '.',
                         "bar,\"1\n2\n3\n4\n5\n6\n7\n8\n9\n\"\"\n\"\nbar,1\n",
                         "bar,\"1\n2\n3\n4\n5\n6\n7\n8\n9\n\"\"\n\",invalid,line longer than 16 bytes\n"
                         "bar,1,ok,14.5038\n",
                         false};
  for (const std::size_t piece : {std::size_t{1}, std::size_t{3}, std::string::npos}) {
    EXPECT_EQ(Convert(test, piece, {.separator = ',', .longest_line = 16}), test.output) << piece;
  }
}

TEST(DialectTest, TheHeaderNamesTheAddedColumnsInTheDialect) {
  // With Header::kFirstLine the first line is echoed with the added column names after it,
  // unquoted since none holds the separator; details adds the computed, kept, reason and note
  // columns before status and result, and the result uses the decimal comma.
  const DialectCase test{
      "header",
      ';',
      ',',
      "\"field\";\"text\"\nbar;1\n",
      "\"field\";\"text\";computed;kept;reason;note;status;result\nbar;1;ok;;;;ok;14,5038\n",
      true};
  EXPECT_EQ(
      Convert(test, std::string::npos, {.separator = ';', .header = Header::kFirstLine, .details = true}),
      test.output);
}

}  // namespace
}  // namespace quarnel::convert
