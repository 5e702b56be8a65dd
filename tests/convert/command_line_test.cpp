/*
 * Checks ParseCommandLine on argument lists without the program's name: which action a list picks,
 * which operands, decimal mark, separator, header and details it keeps, and the message of the
 * UsageError it throws for a wrong usage. Parse and UsageErrorOf wrap the parser for the tests.
 */
#include "convert/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarnel::convert {
namespace {

using Action = Invocation::Action;

using Arguments = std::vector<const char*>;

Invocation Parse(const Arguments& arguments) { return ParseCommandLine(arguments); }

// Any exception other than UsageError escapes and fails the test; a usage that parses gives "no
// usage error", so an expected failure that did not happen shows that text in the comparison.
std::string UsageErrorOf(const Arguments& arguments) {
  try {
    Parse(arguments);
  } catch (const UsageError& error) {
    return error.what();
  }
  return "no usage error";
}

struct Parsed {
  Arguments arguments;
  Action action;
  std::vector<std::string_view> operands;
  std::optional<char> mark;
};

TEST(CommandLineTest, TellsAComputationFromFiles) {
  // From these rows: a text after a field name may begin with "-"; "--" ends the options, so "-h"
  // after it is an operand; --help or -h anywhere drops the operands; the last --decimal-mark
  // wins; --version wins over an unknown option after it.
  const Parsed cases[] = {
      {{"bar", "1"}, Action::kOne, {"bar", "1"}, std::nullopt},
      {{"CelBox", "-40"}, Action::kOne, {"CelBox", "-40"}, std::nullopt},  // a text may begin with "-"
      {{"interpolate", "20", "100", "100", "137.9", "-5"},
       Action::kOne,
       {"interpolate", "20", "100", "100", "137.9", "-5"},
       std::nullopt},
      {{"cel", "--decimal-mark=,", "1,5"}, Action::kOne, {"cel", "1,5"}, ','},
      {{"--decimal-mark", ";", "ksi", "1;5"}, Action::kOne, {"ksi", "1;5"}, ';'},
      {{"--", "cel", "--5"}, Action::kOne, {"cel", "--5"}, std::nullopt},
      {{}, Action::kTable, {}, std::nullopt},
      {{"rows.tsv", "-", "more.tsv"}, Action::kTable, {"rows.tsv", "-", "more.tsv"}, std::nullopt},
      {{"--", "-x.tsv"}, Action::kTable, {"-x.tsv"}, std::nullopt},
      {{"--decimal-mark=.", "--decimal-mark=,"}, Action::kTable, {}, ','},
      {{"bar", "--help"}, Action::kHelp, {}, std::nullopt},
      {{"-h"}, Action::kHelp, {}, std::nullopt},
      {{"cel", "-h"}, Action::kHelp, {}, std::nullopt},
      {{"--", "cel", "-h"}, Action::kOne, {"cel", "-h"}, std::nullopt},
      {{"--header", "rows.tsv"}, Action::kTable, {"rows.tsv"}, std::nullopt},
      {{"--version", "--bogus"}, Action::kVersion, {}, std::nullopt},
  };
  for (const Parsed& expected : cases) {
    const Invocation invocation = Parse(expected.arguments);
    std::string command_line;
    // The arguments are joined into one line only to name the failing row in the message.
    for (const char* argument : expected.arguments) command_line += std::string(" ") + argument;
    EXPECT_EQ(invocation.action, expected.action) << command_line;
    EXPECT_EQ(invocation.operands, expected.operands) << command_line;
    EXPECT_EQ(invocation.decimal_mark, expected.mark) << command_line;
  }
}

TEST(CommandLineTest, HeaderIsAnOption) {
  // --header may stand anywhere among the operands, but after "--" it is one.
  EXPECT_TRUE(Parse({"--header"}).header);
  EXPECT_TRUE(Parse({"a.tsv", "--header", "b.tsv"}).header);
  EXPECT_FALSE(Parse({"a.tsv"}).header);
  EXPECT_EQ(Parse({"--", "--header"}).operands, std::vector<std::string_view>{"--header"});
}

TEST(CommandLineTest, SeparatorAndDetailsAreOptions) {
  // The last --separator wins, and the separator is kept for a single computation too.
  const std::pair<Arguments, char> separators[] = {
      {{}, '\t'},
      {{"--separator=comma"}, ','},
      {{"--separator", "semicolon", "a.csv"}, ';'},
      {{"--separator=comma", "--separator=tab"}, '\t'},
      {{"--separator=semicolon", "cel", "1,5"}, ';'},
  };
  for (const auto& [arguments, separator] : separators) EXPECT_EQ(Parse(arguments).separator, separator);
  // An option's value given as the next argument is not an operand.
  EXPECT_EQ(Parse({"--separator", "comma", "a.csv"}).operands, std::vector<std::string_view>{"a.csv"});
  EXPECT_TRUE(Parse({"--details", "bar", "1"}).details);
  EXPECT_TRUE(Parse({"a.tsv", "--details"}).details);
  EXPECT_FALSE(Parse({"a.tsv"}).details);
}

TEST(CommandLineTest, NamesWhatIsWrongWithAUsage) {
  // Options are matched by their whole name, and only some take a value; "-40" is an option after
  // a file name but a text after a field name; separator names are matched case for case; a
  // missing operand is named by the field, an extra by the first one too many.
  const std::pair<Arguments, std::string> cases[] = {
      {{"--bogus"}, "unrecognized option '--bogus'"},
      {{"-x"}, "unrecognized option '-x'"},
      {{"rows.tsv", "-40"}, "unrecognized option '-40'"},
      {{"cel", "--5"}, "unrecognized option '--5'"},
      {{"--help=x"}, "unrecognized option '--help=x'"},
      {{"--decimal-mark"}, "option '--decimal-mark' requires an argument"},
      {{"--separator"}, "option '--separator' requires an argument"},
      {{"--separator=,"}, "invalid separator ',': tab, comma or semicolon is needed"},
      {{"--separator", "Comma"}, "invalid separator 'Comma': tab, comma or semicolon is needed"},
      {{"--separators=tab"}, "unrecognized option '--separators=tab'"},
      {{"--details=yes"}, "unrecognized option '--details=yes'"},
      {{"bar"}, "bar: missing TEXT"},
      {{"bar", "1", "2"}, "extra operand '2'"},
      {{"interpolate", "20", "100"}, "interpolate: missing UPTEMP"},
      {{"interpolate", "1", "2", "3", "4", "5", "6"}, "extra operand '6'"},
  };
  for (const auto& [arguments, message] : cases) EXPECT_EQ(UsageErrorOf(arguments), message);
}

TEST(CommandLineTest, RefusesADecimalMarkThatCannotBeOne) {
  // An empty mark, two characters, a digit, "e", "-", a space, a tab and a non-ASCII byte pair are
  // each refused; only the start of the message is compared.
  for (const char* argument :
       {"--decimal-mark=", "--decimal-mark=,,", "--decimal-mark=1", "--decimal-mark=e", "--decimal-mark=-",
        "--decimal-mark= ", "--decimal-mark=\t", "--decimal-mark=\xc2\xb7"}) {
    EXPECT_TRUE(UsageErrorOf({argument}).starts_with("invalid decimal mark")) << argument;
  }
}

}  // namespace
}  // namespace quarnel::convert
