// The command line of quarnel-convert: what it asks for, and its help.
#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel::convert {

// A command line that asks for nothing the program does; the message names
// the problem ("unrecognized option '--x'").
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Invocation {
  enum class Action {
    kHelp,
    kVersion,
    kOne,    // one computation: its name, then its texts
    kTable,  // rows from the files named, or from standard input
  };
  Action action = Action::kTable;
  std::optional<char> decimal_mark = std::nullopt;  // --decimal-mark, checked usable
  bool header = false;                              // --header: each file's first line names the columns
  bool details = false;                             // --details: what each computation did, beside its result
  char separator = '\t';                            // --separator: between a table's columns
  // kOne: the computation's name, then as many texts as it takes.
  // kTable: the files, "-" for standard input; none for standard input alone.
  std::vector<std::string_view> operands = {};
};

// Reads the arguments after the program's name. Options are -h or --help,
// --version, --header, --details, --decimal-mark=CHAR (or --decimal-mark
// CHAR) and --separator=NAME (or --separator NAME, a name of kSeparators),
// anywhere before a "--" argument, after which everything is an operand. When the
// first operand names a computation ("bar", "CelBox", "interpolate"), the
// operands after it are its texts, and a text may begin with "-" ("-40");
// otherwise they are files, and "-" is standard input:
//   {"cel", "-40"} -> kOne {"cel", "-40"}
//   {"--decimal-mark=,", "a.tsv", "-"} -> kTable {"a.tsv", "-"}, mark ','
// Throws UsageError for an unknown option, a decimal mark that cannot be one
// (UsableAsDecimalMark), a separator it does not name, and a computation
// with too few or too many texts.
Invocation ParseCommandLine(std::span<const char* const> arguments);

// What --help and --version print.
std::string HelpText();
std::string VersionText();

}  // namespace quarnel::convert
